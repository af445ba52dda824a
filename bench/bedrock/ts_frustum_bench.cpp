// Frustum culling of boxes through bCFrustum::Cull(bCBox) against the same
// plane-box test written inline on raw floats.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/ts_benchscale.h"

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"

namespace
{
    // Times bCFrustum::Cull and ReferenceCull over the same boxes, one pass over all of them per
    // iteration. GetScene sets up the frustum once, copies its six planes and every box into plain
    // floats, and hands the same scene to the check and to both benchmarks. RequireSameResults
    // runs before the library version is timed and aborts if any box gets a different answer or if
    // the share of survivors is off.
    constexpr int c_iBoxes = 1000000 / c_iSizeScale;

    struct RawBox
    {
        float arrMin[3];
        float arrMax[3];
    };

    struct Scene
    {
        bCFrustum           Frustum;
        float               arrPlanes[6][4];
        std::vector<bCBox>  arrBoxes;
        std::vector<RawBox> arrRawBoxes;
    };

    float Next(unsigned & a_uState)
    {
        // Wraps modulo 2^32 and keeps the upper 24 bits, which a float holds exactly, so the
        // result lies in [0, 1) and repeats from run to run.
        a_uState = a_uState * 1664525u + 1013904223u;
        return static_cast<float>(a_uState >> 8) / 16777216.0f;
    }

    // A perspective view along +z (near 1, far 100, 90 degrees) and boxes
    // scattered around it, about a third of them surviving.
    Scene const & GetScene()
    {
        static Scene const s_Scene = []
        {
            Scene       scene;
            // The two fractions are (far + near) / (far - near) and -2 * far * near / (far -
            // near). Depth 1 gives (101 - 200) / 99 = -1, and depth 100 gives (10100 - 200) / 99 =
            // 100, which is 1 after division by the depth.
            TSF32 const arrElements[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 101.0f / 99.0f, 1, 0, 0, -200.0f / 99.0f, 0};
            scene.Frustum.SetFrustum(bCMatrix(arrElements));
            for (int i = 0; i < 6; ++i)
            {
                // The planes come from the frustum itself, after SetFrustum, so the reference
                // works with the same coefficients and doesn't derive its own.
                bCPlane const & Plane = scene.Frustum.GetClippingPlane(i);
                scene.arrPlanes[i][0] = Plane.GetNormal().GetX();
                scene.arrPlanes[i][1] = Plane.GetNormal().GetY();
                scene.arrPlanes[i][2] = Plane.GetNormal().GetZ();
                scene.arrPlanes[i][3] = Plane.GetDistance();
            }
            unsigned uState = 99u;
            for (int i = 0; i < c_iBoxes; ++i)
            {
                // Centres span -100..100 in x and y and -20..110 in z, so some boxes lie behind
                // the viewer and some beyond the far plane.
                bCVector const vecCenter(200.0f * Next(uState) - 100.0f, 200.0f * Next(uState) - 100.0f,
                                         130.0f * Next(uState) - 20.0f);
                bCVector const vecHalf(0.5f + 3.0f * Next(uState), 0.5f + 3.0f * Next(uState),
                                       0.5f + 3.0f * Next(uState));
                bCBox const    box(vecCenter - vecHalf, vecCenter + vecHalf);
                scene.arrBoxes.push_back(box);
                scene.arrRawBoxes.push_back({{box.GetMin().GetX(), box.GetMin().GetY(), box.GetMin().GetZ()},
                                             {box.GetMax().GetX(), box.GetMax().GetY(), box.GetMax().GetZ()}});
            }
            return scene;
        }();
        return s_Scene;
    }

    // The same test inline: centre and half-size, then planes 5 down to 0.
    inline bool ReferenceCull(float const (&a_arrPlanes)[6][4], RawBox const & a_Box)
    {
        // Returns true for a box that survives. A box near an edge of the frustum can pass all six
        // planes and still lie outside, since each plane is tested alone.
        float c[3], h[3];
        for (int k = 0; k < 3; ++k)
        {
            c[k] = (a_Box.arrMin[k] + a_Box.arrMax[k]) * 0.5f;
            h[k] = (a_Box.arrMax[k] - a_Box.arrMin[k]) * 0.5f;
        }
        // The order can't change the answer, but it decides how many planes a rejected box costs,
        // so it matters for the timing.
        for (int i = 5; i >= 0; --i)
        {
            // Signed distance of the corner furthest along the normal. For normal (0, 0, 1) and
            // distance -1, a box from z -2 to 0.5 has centre -0.75 and half-size 1.25, giving
            // -0.75 - 1 + 1.25 = -0.5: wholly behind the plane. Regrouping the sum can change its
            // rounding and flip a box that just touches.
            float const * n = a_arrPlanes[i];
            float const   m = (n[0] * c[0] + n[1] * c[1] + n[2] * c[2] + n[3]) + std::fabs(n[0] * h[0]) +
                            std::fabs(n[1] * h[1]) + std::fabs(n[2] * h[2]);
            // Written as a negation so that NaN is rejected too; a distance of exactly 0 survives.
            if (!(m >= 0.0f))
                return false;
        }
        return true;
    }

    void RequireSameResults()
    {
        Scene const & scene     = GetScene();
        int           iSurvived = 0;
        for (int i = 0; i < c_iBoxes; ++i)
        {
            bool const bOurs = scene.Frustum.Cull(scene.arrBoxes[i]);
            if (bOurs != ReferenceCull(scene.arrPlanes, scene.arrRawBoxes[i]))
            {
                std::fprintf(stderr, "box %d culls differently from the reference\n", i);
                std::abort();
            }
            iSurvived += bOurs ? 1 : 0;
        }
        // Rejected boxes can leave the plane loop early and survivors go through all six, so the
        // share of survivors sets the cost. Between a tenth and a half is accepted.
        if (iSurvived < c_iBoxes / 10 || iSurvived > c_iBoxes / 2)
        {
            std::fprintf(stderr, "%d of %d boxes survive: not the intended mix\n", iSurvived, c_iBoxes);
            std::abort();
        }
    }

    void BM_Frustum_CullBox(benchmark::State & a_State)
    {
        // Done before the loop, so the check and the building of the scene stay out of the
        // measured time.
        RequireSameResults();
        Scene const & scene = GetScene();
        for (auto _ : a_State)
        {
            int iSurvived = 0;
            for (bCBox const & box : scene.arrBoxes)
                iSurvived += scene.Frustum.Cull(box) ? 1 : 0;
            benchmark::DoNotOptimize(iSurvived);
        }
        // Counts boxes, not iterations, so the reported rate is boxes per second.
        a_State.SetItemsProcessed(static_cast<int64_t>(a_State.iterations()) * c_iBoxes);
    }
    BENCHMARK(BM_Frustum_CullBox)->Unit(benchmark::kMillisecond);

    void BM_Baseline_InlinePlaneBoxLoop(benchmark::State & a_State)
    {
        Scene const & scene = GetScene();
        for (auto _ : a_State)
        {
            int iSurvived = 0;
            for (RawBox const & box : scene.arrRawBoxes)
                iSurvived += ReferenceCull(scene.arrPlanes, box) ? 1 : 0;
            // Keeps the count observable; otherwise the compiler could remove the inlined loop.
            benchmark::DoNotOptimize(iSurvived);
        }
        a_State.SetItemsProcessed(static_cast<int64_t>(a_State.iterations()) * c_iBoxes);
    }
    BENCHMARK(BM_Baseline_InlinePlaneBoxLoop)->Unit(benchmark::kMillisecond);
} // namespace
