// Ray-triangle tests through bCUnitedRay::Intersects against the same
// Moeller-Trumbore test written inline on raw floats.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_triangle.h"
#include "bench/ts_benchscale.h"

namespace
{
    // Must stay a power of two, because the timed loops pick a pair with n & (c_iPairs - 1): test
    // 4097 uses pair 1 again.
    constexpr int c_iPairs = 4096;
    constexpr int c_iTests = 10000000 / c_iSizeScale; // per iteration

    // The direction is not of unit length, so t counts multiples of the direction vector, not
    // distance.
    struct RawRay
    {
        float arrOrigin[3];
        float arrDirection[3];
    };

    struct RawTriangle
    {
        float arrA[3];
        float arrB[3];
        float arrC[3];
    };

    // The four arrays run in parallel: index i is the same ray and the same triangle in both
    // representations, which the comparison and both benchmarks rely on.
    struct Scene
    {
        std::vector<bCUnitedRay> arrRays;
        std::vector<bCTriangle>  arrTriangles;
        std::vector<RawRay>      arrRawRays;
        std::vector<RawTriangle> arrRawTriangles;
    };

    // Advances the caller's state, which wraps modulo 2^32, and maps its top 24 bits to [-1, 1). A
    // float holds 24 bits exactly, so no value rounds up to 1. From state 0 the next state is
    // 1013904223, its top bits are 3960563 and the result is about -0.528.
    float Next(unsigned & a_uState)
    {
        a_uState = a_uState * 1664525u + 1013904223u;
        return static_cast<float>(a_uState >> 8) / 16777216.0f * 2.0f - 1.0f;
    }

    // Rays towards triangles scattered about the origin: roughly half hit.
    Scene const & GetScene()
    {
        // Built on the first call and then shared. The fixed seed gives repeated runs of one build
        // the same scene, so their timings can be compared.
        static Scene const s_Scene = []
        {
            Scene    scene;
            unsigned uState = 2026u;
            for (int i = 0; i < c_iPairs; ++i)
            {
                bCVector const vecA(Next(uState), Next(uState), Next(uState));
                bCVector const vecB = vecA + bCVector(Next(uState), Next(uState), 0.5f * Next(uState));
                bCVector const vecC = vecA + bCVector(Next(uState), 0.5f * Next(uState), Next(uState));
                // The origins lie at z = -5 and the triangles between z = -2 and 2, so the rays
                // start in front of the triangles and point towards them.
                bCVector const vecO(4.0f * Next(uState), 4.0f * Next(uState), -5.0f);
                // A weight of 0.3 on both edges gives a point inside the triangle, since 0.3 + 0.3
                // stays below 1. The x and y offset added to the direction is what makes some rays
                // miss.
                bCVector const vecAim = vecA + ((vecB - vecA) + (vecC - vecA)) * 0.3f;
                bCVector const vecD   = (vecAim - vecO) + bCVector(0.4f * Next(uState), 0.4f * Next(uState), 0.0f);
                scene.arrTriangles.emplace_back(vecA, vecB, vecC);
                scene.arrRays.emplace_back(vecO, vecD, bCUnitedRay::bERayExtension_Positive);
                // The raw copies are read back from the vectors instead of being drawn again, so
                // both tests start from identical floats.
                scene.arrRawRays.push_back(
                    {{vecO.GetX(), vecO.GetY(), vecO.GetZ()}, {vecD.GetX(), vecD.GetY(), vecD.GetZ()}});
                scene.arrRawTriangles.push_back({{vecA.GetX(), vecA.GetY(), vecA.GetZ()},
                                                 {vecB.GetX(), vecB.GetY(), vecB.GetZ()},
                                                 {vecC.GetX(), vecC.GetY(), vecC.GetZ()}});
            }
            return scene;
        }();
        return s_Scene;
    }

    // The same test on raw floats, in the same rounding order, for a ray
    // (t >= 0) and both sides.
    inline bool ReferenceIntersects(RawRay const & a_Ray, RawTriangle const & a_Tri, float & a_fT)
    {
        float const   e1[3] = {a_Tri.arrB[0] - a_Tri.arrA[0], a_Tri.arrB[1] - a_Tri.arrA[1],
                               a_Tri.arrB[2] - a_Tri.arrA[2]};
        float const   e2[3] = {a_Tri.arrC[0] - a_Tri.arrA[0], a_Tri.arrC[1] - a_Tri.arrA[1],
                               a_Tri.arrC[2] - a_Tri.arrA[2]};
        float const * d     = a_Ray.arrDirection;
        // p is d x e2, and its dot product with e1 is the determinant. That nears zero when the
        // ray runs parallel to the triangle's plane or the triangle has no area.
        float const   p[3]  = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
        float const   fDet  = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
        // NaN needs its own test because it fails both comparisons. Determinants of either sign
        // pass, which is what lets both sides of the triangle be hit.
        if (std::isnan(fDet) || (fDet > -1.1920929e-7f && fDet < 1.1920929e-7f))
            return false;
        float const fInv = 1.0f / fDet;
        float const s[3] = {a_Ray.arrOrigin[0] - a_Tri.arrA[0], a_Ray.arrOrigin[1] - a_Tri.arrA[1],
                            a_Ray.arrOrigin[2] - a_Tri.arrA[2]};
        float const fU   = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) * fInv;
        // The negated range also rejects NaN, which a plain fU < 0 || fU > 1 would let through.
        if (!(fU >= 0.0f && fU <= 1.0f))
            return false;
        float const q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
        float const fV   = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) * fInv;
        // fV needs no upper limit of its own: with fU >= 0, fU + fV <= 1 already keeps it at or
        // below 1.
        if (!(fV >= 0.0f && fU + fV <= 1.0f))
            return false;
        float const fT = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) * fInv;
        // Also written when t is negative and the function returns false; the earlier exits leave
        // a_fT untouched. Callers may use it only after true.
        a_fT           = fT;
        return !std::isnan(fT) && fT >= 0.0f;
    }

    void RequireSameResults()
    {
        Scene const & scene = GetScene();
        int           iHits = 0;
        for (int i = 0; i < c_iPairs; ++i)
        {
            float      fOurs = -1.0f, fReference = -1.0f;
            bool const bOurs = scene.arrRays[i].Intersects(scene.arrTriangles[i], fOurs);
            bool const bRef  = ReferenceIntersects(scene.arrRawRays[i], scene.arrRawTriangles[i], fReference);
            // t is compared exactly, without a tolerance, and only on a hit, since a miss gives it
            // no meaning.
            if (bOurs != bRef || (bOurs && fOurs != fReference))
            {
                std::fprintf(stderr, "ray-triangle pair %d differs from the reference\n", i);
                std::abort();
            }
            iHits += bOurs ? 1 : 0;
        }
        // With 4096 pairs, 512 to 3584 hits are accepted. Outside that range nearly all tests
        // would take the same branch, and the timing would say little about the other one.
        if (iHits < c_iPairs / 8 || iHits > c_iPairs - c_iPairs / 8)
        {
            std::fprintf(stderr, "ray-triangle scene has %d hits of %d: not a mixed workload\n", iHits, c_iPairs);
            std::abort();
        }
    }

    void BM_UnitedRay_IntersectsTriangle(benchmark::State & a_State)
    {
        // Stands before the timed loop, so the comparison costs no measured time and a mismatch
        // ends the program before a result is printed.
        RequireSameResults();
        Scene const & scene = GetScene();
        for (auto _ : a_State)
        {
            int   iHits = 0;
            float fSum  = 0.0f;
            for (int n = 0; n < c_iTests; ++n)
            {
                int const i  = n & (c_iPairs - 1);
                float     fT = 0.0f;
                if (scene.arrRays[i].Intersects(scene.arrTriangles[i], fT))
                {
                    ++iHits;
                    // Summing t makes the distance part of the result; otherwise the compiler
                    // could drop its computation in code it can inline.
                    fSum += fT;
                }
            }
            benchmark::DoNotOptimize(iHits);
            benchmark::DoNotOptimize(fSum);
        }
        // Counts single ray-triangle tests, so the reported rate does not depend on how many tests
        // one iteration holds.
        a_State.SetItemsProcessed(static_cast<int64_t>(a_State.iterations()) * c_iTests);
    }
    BENCHMARK(BM_UnitedRay_IntersectsTriangle)->Unit(benchmark::kMillisecond);

    // Has to keep the same loop, indexing and sums as the benchmark above, so that the
    // intersection test and its data types are the only difference.
    void BM_Baseline_InlineRayTriangle(benchmark::State & a_State)
    {
        Scene const & scene = GetScene();
        for (auto _ : a_State)
        {
            int   iHits = 0;
            float fSum  = 0.0f;
            for (int n = 0; n < c_iTests; ++n)
            {
                int const i  = n & (c_iPairs - 1);
                float     fT = 0.0f;
                if (ReferenceIntersects(scene.arrRawRays[i], scene.arrRawTriangles[i], fT))
                {
                    ++iHits;
                    fSum += fT;
                }
            }
            benchmark::DoNotOptimize(iHits);
            benchmark::DoNotOptimize(fSum);
        }
        a_State.SetItemsProcessed(static_cast<int64_t>(a_State.iterations()) * c_iTests);
    }
    BENCHMARK(BM_Baseline_InlineRayTriangle)->Unit(benchmark::kMillisecond);
} // namespace
