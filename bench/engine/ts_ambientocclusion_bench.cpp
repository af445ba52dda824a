// Ambient occlusion of a disk mesh against itself, at the size a baked
// level holds.
//
// Compute of 20,000 disks (a rolling surface of 200 × 100 cells, one disk
// each, normals along the surface) through the six orientation trees:
// baseline the brute-force double loop over a 2,000-disk subset (every
// tenth disk), each receiver against each occluder with the same disk
// kernel and harmonics record, run 100 times so that it does the pairs of
// all 20,000 (2,000² × 100 = 20,000²).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/ts_benchscale.h"
#include "engine/components/illumination/ts_ambientocclusionpreprocessor.h"

namespace
{
    typedef eCAmbientOcclusionPreprocessor::eSOrientedDisk eSBenchAODisk;

    // Only the columns are divided by the scale, so the disk count shrinks in proportion to it. At
    // a scale of 1 the surface has 200 × 100 = 20,000 disks.
    TSI32 const s_iColumns = 200 / c_iSizeScale;
    TSI32 const s_iRows    = 100;

    // Heights of a rolling surface and their normals, one disk per cell.
    bTValArray<eSBenchAODisk> MakeRollingDisks()
    {
        bTValArray<eSBenchAODisk> arrDisks;
        // Rows run fastest, so the disk of cell (i, j) has index i * s_iRows + j. The subset taken
        // by the baseline depends on this order.
        for (TSI32 i = 0; i < s_iColumns; ++i)
            for (TSI32 j = 0; j < s_iRows; ++j)
            {
                TSF32 const   x = static_cast<TSF32>(i), y = static_cast<TSF32>(j);
                TSF32 const   fHeight = 3.0f * std::sin(x * 0.21f) * std::cos(y * 0.17f);
                // The exact partial derivatives of the height in x and y. They have to change
                // together with the height formula, or the normals no longer fit the surface.
                TSF32 const   fDx     = 3.0f * 0.21f * std::cos(x * 0.21f) * std::cos(y * 0.17f);
                TSF32 const   fDy     = -3.0f * 0.17f * std::sin(x * 0.21f) * std::sin(y * 0.17f);
                eSBenchAODisk Disk;
                Disk.m_vecPosition = bCVector(x, y, fHeight);
                // A height field has the normal (-dx, -dy, 1), here brought to unit length because
                // the kernel reads dot products as cosines.
                Disk.m_vecNormal   = bCVector(-fDx, -fDy, 1.0f).GetNormalized();
                // With this area, pi times the area is 1, which is the value fPiA takes in the
                // baseline.
                Disk.m_fArea       = 1.0f / g_fPI;
                arrDisks.Add(Disk);
            }
        return arrDisks;
    }

    void BM_AmbientOcclusion_Compute20k(benchmark::State & a_State)
    {
        eCAmbientOcclusionPreprocessor Preprocessor;
        auto * const                   pMesh = new eCAmbientOcclusionPreprocessor::eCAOCustomMesh;
        pMesh->Create(TSFalse, MakeRollingDisks());
        Preprocessor.AddMesh(pMesh);
        for (auto _ : a_State)
        {
            Preprocessor.Compute();
            benchmark::DoNotOptimize(pMesh->GetDisks()[0].m_fOcclusion);
        }
        TSF32 fSum = 0.0f;
        for (TSI32 i = 0; i < pMesh->GetDisks().GetCount(); ++i)
            fSum += pMesh->GetDisks()[i].m_fOcclusion;
        // The values are open fractions, where 1 means unoccluded, so a sum equal to the disk
        // count means no effect. The negated comparison also catches a NaN sum.
        if (!(fSum < static_cast<TSF32>(pMesh->GetDisks().GetCount())))
            a_State.SkipWithError("nothing was occluded");
    }
    BENCHMARK(BM_AmbientOcclusion_Compute20k)->Unit(benchmark::kMillisecond);

    void BM_Baseline_AmbientOcclusionBruteForce2kScaled(benchmark::State & a_State)
    {
        bTValArray<eSBenchAODisk> const arrAll = MakeRollingDisks();
        std::vector<eSBenchAODisk>      arrSubset;
        // With 100 rows per column, a step of 10 picks rows 0, 10 and so on to 90 of each column,
        // so the subset still spans the whole surface.
        for (TSI32 i = 0; i < arrAll.GetCount(); i += 10)
            arrSubset.push_back(arrAll[i]);
        std::vector<TSF32> arrOcclusion(arrSubset.size(), 1.0f);
        for (auto _ : a_State)
        {
            // A tenth of the disks squared, times 100, equals the full count squared at any scale.
            // Each repeat recomputes the same values.
            for (TSI32 iRepeat = 0; iRepeat < 100; ++iRepeat)
                for (std::size_t r = 0; r < arrSubset.size(); ++r)
                {
                    eSBenchAODisk const &                         Receiver = arrSubset[r];
                    // The record is new for each receiver and gathers the occluders met so far.
                    eCAmbientOcclusionPreprocessor::bTOcclusionSH SH;
                    for (eSBenchAODisk const & Occluder : arrSubset)
                    {
                        bCVector    v  = Occluder.m_vecPosition - Receiver.m_vecPosition;
                        TSF32 const d2 = v.GetSquareMagnitude();
                        // Skips the receiver itself, which is also in the subset, and prevents a
                        // division by zero in the scaling below.
                        if (d2 < g_fEpsilon)
                            continue;
                        v.Scale(1.0f / std::sqrt(d2));
                        TSF32 fCosR = Receiver.m_vecNormal.GetDotProduct(v);
                        // Occluders behind the receiver's plane cannot cover its hemisphere.
                        if (fCosR < 0.0f)
                            continue;
                        // Rounding can lift the dot product of two unit vectors slightly above 1.
                        fCosR             = fCosR > 1.0f ? 1.0f : fCosR;
                        // The absolute value makes occluders two-sided: a disk blocks equally from
                        // its front and its back.
                        TSF32 const fCosE = std::fabs(Occluder.m_vecNormal.GetDotProduct(v));
                        TSF32 const fPiA  = g_fPI * Occluder.m_fArea;
                        // Disk-to-point coverage that stays finite at short range. With fPiA = 1
                        // and both cosines 1, a distance of 1 gives 1 / (1 + 9.42), about 0.096,
                        // and a distance of 10 about 0.001.
                        TSF32 const f     = fPiA * fCosE * fCosR / (fPiA + 3.0f * g_fPI * d2);
                        // A direction that is already covered adds less, so overlapping disks are
                        // not counted in full twice. This makes the result depend on the order of
                        // the occluders.
                        TSF32       fOpen = 1.0f - bNAmbientOcclusion::Evaluate(SH, v);
                        fOpen             = fOpen < 0.0f ? 0.0f : (fOpen > 1.0f ? 1.0f : fOpen);
                        SH.AddDirectionalLight(v, f * fOpen);
                    }
                    // Turns the gathered first coefficient into an open fraction, clamped because
                    // the scaled sum can leave the range 0 to 1.
                    TSF32 const fValue = 1.0f - SH[0] * 2.5f;
                    arrOcclusion[r]    = fValue < 0.0f ? 0.0f : (fValue > 1.0f ? 1.0f : fValue);
                }
            benchmark::DoNotOptimize(arrOcclusion.data());
        }
    }
    BENCHMARK(BM_Baseline_AmbientOcclusionBruteForce2kScaled)->Unit(benchmark::kMillisecond);
} // namespace
