// The navigation zone's point test and the navigation map's registration.
//
// BM_NavZone_Test3DPointInZone: 1,000,000 points against a concave zone of
// 64 stakes (a star of alternating radii), the angle sum with one arc
// cosine per edge. Baseline: a crossing-number test in float over the same
// 64 edges.
//
// BM_NavZone_IntersectsStretch: 100,000 stretches through the same zone in
// the full mode (side values, crossings, the choice of the pair).
// Baseline: a plain segment-segment test of each stretch against all 64
// edges.
//
// BM_NavigationMap_Register20000: 20,000 zones registered with the map and
// then deregistered in a shuffled order; the duplicate check scans the
// list. Baseline: std::vector push_back and erase-by-find of the same
// pointers.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "bedrock/math/ts_line.h"
#include "bench/ts_benchscale.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"

namespace
{
    // The count must stay even: only then do long and short radii still alternate across the
    // closing edge from the last stake to the first.
    constexpr int s_iStakes    = 64;
    constexpr int s_iPoints    = 1000000 / c_iSizeScale;
    constexpr int s_iZones     = 20000 / c_iSizeScale;
    constexpr int s_iStretches = 100000 / c_iSizeScale;

    // Returns the stakes in order of angle, made once on the first call. Zones and baselines all
    // take their outline from here, which keeps the edges equal on both sides of a comparison.
    std::vector<bCVector> const & Star()
    {
        static std::vector<bCVector> const s_arrStakes = []
        {
            std::vector<bCVector> arrStakes;
            for (int i = 0; i < s_iStakes; ++i)
            {
                // One step is 360 / 64 = 5.625 degrees. Stake 0 lies at (1000, 0), and stake 1
                // lies at radius 400, 5.625 degrees further on.
                float const fAngle  = 2.0f * 3.14159265f * static_cast<float>(i) / s_iStakes;
                float const fRadius = (i % 2 == 0) ? 1000.0f : 400.0f;
                arrStakes.push_back(bCVector(fRadius * std::cos(fAngle), 0.0f, fRadius * std::sin(fAngle)));
            }
            return arrStakes;
        }();
        return s_arrStakes;
    }

    // Points are spread over a square of side 2200 around the star. The star covers about 1.25 of
    // the square's 4.84 million square units, so roughly a quarter of the points fall inside.
    std::vector<bCVector> const & Points()
    {
        static std::vector<bCVector> const s_arrPoints = []
        {
            // The seed is constant, so each run of a build tests the same points.
            std::mt19937                          Random(7);
            std::uniform_real_distribution<float> Coordinate(-1100.0f, 1100.0f);
            std::vector<bCVector>                 arrPoints;
            arrPoints.reserve(s_iPoints);
            for (int i = 0; i < s_iPoints; ++i)
                arrPoints.push_back(bCVector(Coordinate(Random), 0.0f, Coordinate(Random)));
            return arrPoints;
        }();
        return s_arrPoints;
    }

    void BM_NavZone_Test3DPointInZone(benchmark::State & a_State)
    {
        // The zone is filled before the timed loop, so adding the stakes is not measured. It
        // belongs to this function, which gives up its reference at the end.
        gCNavZone_PS * const pZone = new gCNavZone_PS;
        for (bCVector const & vecStake : Star())
            pZone->AccessPoint().Add(vecStake);
        std::vector<bCVector> const & arrPoints = Points();
        for (auto _ : a_State)
        {
            int iInside = 0;
            for (bCVector const & vecPoint : arrPoints)
                iInside += pZone->Test3DPointInZone(vecPoint, TSTrue) ? 1 : 0;
            // Handing the count to the library keeps the compiler from dropping the tests as
            // unused work.
            benchmark::DoNotOptimize(iInside);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iPoints);
        pZone->ReleaseReference();
    }
    BENCHMARK(BM_NavZone_Test3DPointInZone)->Unit(benchmark::kMillisecond);

    void BM_Baseline_CrossingNumber(benchmark::State & a_State)
    {
        std::vector<bCVector> const & arrStakes = Star();
        std::vector<bCVector> const & arrPoints = Points();
        for (auto _ : a_State)
        {
            int iInside = 0;
            for (bCVector const & vecPoint : arrPoints)
            {
                bool        bIn = false;
                float const fX = vecPoint.GetX(), fZ = vecPoint.GetZ();
                // j trails i by one stake. It starts at 63, so the first edge tested is the
                // closing one from stake 63 to stake 0.
                for (int i = 0, j = s_iStakes - 1; i < s_iStakes; j = i++)
                {
                    float const fXi = arrStakes[i].GetX(), fZi = arrStakes[i].GetZ();
                    float const fXj = arrStakes[j].GetX(), fZj = arrStakes[j].GetZ();
                    // The first half holds only if the edge's ends lie on different sides of fZ,
                    // which also rules out a zero divisor. The second asks whether the crossing
                    // lies at a greater X than the point. For an edge from (500, -100) to (700,
                    // 100) and the point (550, 0), the crossing is at X = 600, so bIn flips. An
                    // odd number of flips means inside.
                    if ((fZi > fZ) != (fZj > fZ) && fX < (fXj - fXi) * (fZ - fZi) / (fZj - fZi) + fXi)
                        bIn = !bIn;
                }
                iInside += bIn ? 1 : 0;
            }
            benchmark::DoNotOptimize(iInside);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iPoints);
    }
    BENCHMARK(BM_Baseline_CrossingNumber)->Unit(benchmark::kMillisecond);

    // Both ends of a stretch are drawn from the same square as the points, so stretches may miss
    // the star, end inside it or cross several of its spikes.
    std::vector<bCStretch> const & Stretches()
    {
        static std::vector<bCStretch> const s_arrStretches = []
        {
            std::mt19937                          Random(9);
            std::uniform_real_distribution<float> Coordinate(-1100.0f, 1100.0f);
            std::vector<bCStretch>                arrStretches;
            arrStretches.reserve(s_iStretches);
            for (int i = 0; i < s_iStretches; ++i)
            {
                // Start and end are drawn in separate statements, so the start always takes its
                // numbers first.
                bCVector const vecStart(Coordinate(Random), 0.0f, Coordinate(Random));
                bCVector const vecEnd(Coordinate(Random), 0.0f, Coordinate(Random));
                arrStretches.push_back(bCStretch(vecStart, vecEnd));
            }
            return arrStretches;
        }();
        return s_arrStretches;
    }

    void BM_NavZone_IntersectsStretch(benchmark::State & a_State)
    {
        gCNavZone_PS * const pZone = new gCNavZone_PS;
        for (bCVector const & vecStake : Star())
            pZone->AccessPoint().Add(vecStake);
        std::vector<bCStretch> const & arrStretches = Stretches();
        for (auto _ : a_State)
        {
            int   iCrossed  = 0;
            // The call needs a variable for the distance, but the benchmark does not read it; only
            // the returned yes or no is counted.
            float fDistance = 0.0f;
            for (bCStretch const & Stretch : arrStretches)
                iCrossed += pZone->IntersectsStretch(Stretch, fDistance, nullptr, TSFalse) ? 1 : 0;
            benchmark::DoNotOptimize(iCrossed);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iStretches);
        pZone->ReleaseReference();
    }
    BENCHMARK(BM_NavZone_IntersectsStretch)->Unit(benchmark::kMillisecond);

    void BM_Baseline_SegmentTests(benchmark::State & a_State)
    {
        std::vector<bCVector> const &  arrStakes    = Star();
        std::vector<bCStretch> const & arrStretches = Stretches();
        for (auto _ : a_State)
        {
            int iCrossed = 0;
            for (bCStretch const & Stretch : arrStretches)
            {
                // The stretch is kept as its start A and direction D, so that a position on it is
                // A + t * D with t from 0 to 1.
                float const fAx = Stretch.GetStart().GetX(), fAz = Stretch.GetStart().GetZ();
                float const fDx = Stretch.GetEnd().GetX() - fAx, fDz = Stretch.GetEnd().GetZ() - fAz;
                int         iHits = 0;
                for (int i = 0, j = s_iStakes - 1; i < s_iStakes; j = i++)
                {
                    float const fBx = arrStakes[j].GetX(), fBz = arrStakes[j].GetZ();
                    float const fCx = arrStakes[i].GetX() - fBx, fCz = arrStakes[i].GetZ() - fBz;
                    // This is the cross product of the two directions. It is zero for parallel
                    // lines, which have no single crossing, and the skip below avoids dividing by
                    // it.
                    float const fDenominator = fDx * fCz - fDz * fCx;
                    if (fDenominator == 0.0f)
                        continue;
                    // fT is the position along the stretch and fU the one along the edge. With A
                    // (0, 0), D (10, 0), B (5, -5) and C (0, 10) the denominator is 100, and both
                    // come out as 0.5: the lines meet at (5, 0).
                    float const fT = ((fBx - fAx) * fCz - (fBz - fAz) * fCx) / fDenominator;
                    float const fU = ((fBx - fAx) * fDz - (fBz - fAz) * fDx) / fDenominator;
                    // Both ends are included, so a stretch that passes exactly through a stake can
                    // score on both edges that share it.
                    if (fT >= 0.0f && fT <= 1.0f && fU >= 0.0f && fU <= 1.0f)
                        ++iHits;
                }
                // Two hits stand for a way in and a way out. A stretch that starts outside and
                // stops inside normally hits one edge and is not counted.
                iCrossed += iHits >= 2 ? 1 : 0;
            }
            benchmark::DoNotOptimize(iCrossed);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iStretches);
    }
    BENCHMARK(BM_Baseline_SegmentTests)->Unit(benchmark::kMillisecond);

    // Distinct addresses standing for zones, and a shuffled order to remove
    // them in.
    struct SZones
    {
        // One byte per zone gives each its own address. The vector must not grow after the
        // constructor, or the pointers would dangle; a copied SZones would still point into the
        // original's bytes.
        std::vector<char>           m_arrStorage = std::vector<char>(s_iZones);
        std::vector<gCNavZone_PS *> m_arrZones;
        std::vector<gCNavZone_PS *> m_arrRemoval;
        SZones()
        {
            // No zone objects exist behind these pointers. Whatever receives them may store and
            // compare them but must not dereference them.
            for (int i = 0; i < s_iZones; ++i)
                m_arrZones.push_back(reinterpret_cast<gCNavZone_PS *>(&m_arrStorage[i]));
            m_arrRemoval = m_arrZones;
            // The constant seed gives both registration benchmarks the same removal order, in
            // which each pointer occurs exactly once.
            std::shuffle(m_arrRemoval.begin(), m_arrRemoval.end(), std::mt19937(11));
        }
    };

    void BM_NavigationMap_Register20000(benchmark::State & a_State)
    {
        SZones const Zones;
        for (auto _ : a_State)
        {
            // A new map in each iteration starts the registration from an empty list; making and
            // destroying it is part of the measured time.
            gCNavigationMap Map;
            for (gCNavZone_PS * pZone : Zones.m_arrZones)
                Map.RegisterNavZonePS(pZone);
            for (gCNavZone_PS * pZone : Zones.m_arrRemoval)
                Map.DeregisterNavZonePS(pZone);
            benchmark::DoNotOptimize(Map.GetNavZonePSList().GetCount());
        }
    }
    BENCHMARK(BM_NavigationMap_Register20000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_VectorRegister20000(benchmark::State & a_State)
    {
        SZones const Zones;
        for (auto _ : a_State)
        {
            std::vector<gCNavZone_PS *> arrList;
            for (gCNavZone_PS * pZone : Zones.m_arrZones)
                arrList.push_back(pZone);
            // Each pointer is in the list once, so find never returns end(), which erase could not
            // take. Finding and closing the gap together touch the whole remaining list: for
            // 20,000 zones that adds up to 200,010,000 pointers read or moved.
            for (gCNavZone_PS * pZone : Zones.m_arrRemoval)
                arrList.erase(std::find(arrList.begin(), arrList.end(), pZone));
            benchmark::DoNotOptimize(arrList.size());
        }
    }
    BENCHMARK(BM_Baseline_VectorRegister20000)->Unit(benchmark::kMillisecond);
} // namespace
