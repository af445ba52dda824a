// The navigation path's point test.
//
// BM_NavPath_Test3DPointOnPath: 1,000,000 points against a path of 32
// points (a zig-zag with radii from 100 to 150) whose zones A and B are
// named, so that the margin cuts at both ends are tested: the cached
// inverse matrix, each segment's double cylinder and height band in turn
// until one holds the point. Baseline: a plain loop of point-to-segment
// distance tests in float over the same 31 segments.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bench/game/ts_benchgameenv.h"
#include "bench/ts_benchscale.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"

namespace
{
    // 32 points give 31 segments. Both benchmarks read this count, so the path and the float
    // baseline keep the same length.
    constexpr int s_iNavPathPoints  = 32;
    // The division is in integers. The result also feeds the items-per-second figure, so it must
    // equal the size of arrQueries.
    constexpr int s_iNavPathQueries = 1000000 / c_iSizeScale;

    struct SNavPathSetup
    {
        SNavPathSetup()
        {
            g_BenchGameEnvironment();
            for (int i = 0; i < s_iNavPathPoints; ++i)
            {
                // Even points lie at Z = 0 and odd ones at Z = 150, so each segment is 250 long:
                // the root of 200² + 150².
                arrPoints.push_back(bCVector(200.0f * static_cast<float>(i), 0.0f, (i % 2) ? 150.0f : 0.0f));
                // Radii climb from 100 to 150 and start over every six points: point 5 has 150,
                // point 6 has 100 again. Segments therefore widen gently or narrow sharply.
                arrRadii.push_back(100.0f + static_cast<float>(i % 6) * 10.0f);
            }
            pEntity = new eCDynamicEntity;
            pEntity->Create();
            pPath = new gCNavPath_PS;
            pPath->Create();
            // Point i and radius i go in together, so that the path's two lists keep matching
            // indices.
            for (int i = 0; i < s_iNavPathPoints; ++i)
            {
                pPath->AccessPoint().Add(arrPoints[i]);
                pPath->AccessRadius().Add(arrRadii[i]);
            }
            bCPropertyID ZoneA, ZoneB;
            ZoneA.CreateRandom();
            // Random identifiers are enough here, as the setup makes no zone entities; they only
            // have to count as valid.
            ZoneB.CreateRandom();
            pPath->AccessZoneAEntityProxy().SetEntity(ZoneA);
            pPath->AccessZoneBEntityProxy().SetEntity(ZoneB);
            // This margin runs from X = 40 to X = 60 and cuts the first segment near (54, 40.5) in
            // X and Z.
            pPath->AccessZoneAIntersectionMargin1() = bCVector(40.0f, 0.0f, -100.0f);
            pPath->AccessZoneAIntersectionMargin2() = bCVector(60.0f, 0.0f, 100.0f);
            float const fEnd                        = 200.0f * static_cast<float>(s_iNavPathPoints - 1);
            // fEnd is 6200, so this margin stands at X = 6150. The last segment passes there at Z
            // = 112.5, between the margin's ends at 50 and 250.
            pPath->AccessZoneBIntersectionMargin1() = bCVector(fEnd - 50.0f, 0.0f, 50.0f);
            pPath->AccessZoneBIntersectionMargin2() = bCVector(fEnd - 50.0f, 0.0f, 250.0f);
            pEntity->AddPropertySet(pPath);
            // Only the creating reference is dropped. pPath is still used by the benchmark, so the
            // entity must go on holding the property set.
            pPath->ReleaseReference();

            std::mt19937                          Random(5);
            // The ranges reach past both ends and both sides of the zig-zag, so that hits and
            // misses both occur.
            std::uniform_real_distribution<float> X(-150.0f, fEnd + 150.0f);
            std::uniform_real_distribution<float> Y(-120.0f, 170.0f);
            std::uniform_real_distribution<float> Z(-200.0f, 350.0f);
            arrQueries.reserve(s_iNavPathQueries);
            for (int i = 0; i < s_iNavPathQueries; ++i)
                arrQueries.push_back(bCVector(X(Random), Y(Random), Z(Random)));
        }
        std::vector<bCVector> arrPoints;
        std::vector<float>    arrRadii;
        std::vector<bCVector> arrQueries;
        eCDynamicEntity *     pEntity = nullptr;
        gCNavPath_PS *        pPath   = nullptr;
    };

    SNavPathSetup & NavPathSetup()
    {
        // Built on the first call and shared by both benchmarks, so they test the same points. It
        // is never deleted, so no engine object is torn down at exit.
        static SNavPathSetup * s_pSetup = new SNavPathSetup;
        return *s_pSetup;
    }

    void BM_NavPath_Test3DPointOnPath(benchmark::State & a_State)
    {
        SNavPathSetup & Setup = NavPathSetup();
        // Only zone A is checked; zone B is named in the same way in the setup.
        if (!Setup.pPath->GetZoneAEntityProxy().IsEntityIDValid())
        {
            a_State.SkipWithError("the zones are not named: no cut would be tested");
            return;
        }
        for (auto _ : a_State)
        {
            int iOnPath = 0;
            for (bCVector const & vecPoint : Setup.arrQueries)
                iOnPath += Setup.pPath->Test3DPointOnPath(vecPoint) ? 1 : 0;
            benchmark::DoNotOptimize(iOnPath);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iNavPathQueries);
    }
    BENCHMARK(BM_NavPath_Test3DPointOnPath)->Unit(benchmark::kMillisecond);

    void BM_Baseline_PointSegmentDistance(benchmark::State & a_State)
    {
        SNavPathSetup & Setup = NavPathSetup();
        for (auto _ : a_State)
        {
            int iOnPath = 0;
            for (bCVector const & vecPoint : Setup.arrQueries)
            {
                float const fX = vecPoint.GetX(), fZ = vecPoint.GetZ();
                for (int i = 0; i + 1 < s_iNavPathPoints; ++i)
                {
                    float const fAx = Setup.arrPoints[i].GetX(), fAz = Setup.arrPoints[i].GetZ();
                    float const fDx = Setup.arrPoints[i + 1].GetX() - fAx, fDz = Setup.arrPoints[i + 1].GetZ() - fAz;
                    // Projects the point onto the segment in X and Z; height is ignored. The
                    // divisor is 62500 for each segment, never zero. Point (100, 0) on segment 0
                    // gives 20000 / 62500 = 0.32, so the nearest spot is (64, 48), 60 away.
                    float       fT      = ((fX - fAx) * fDx + (fZ - fAz) * fDz) / (fDx * fDx + fDz * fDz);
                    // Without the clamp the segment would act as an endless line; with it, the
                    // ends become round caps.
                    fT                  = fT < 0.0f ? 0.0f : (fT > 1.0f ? 1.0f : fT);
                    float const fEx     = fAx + fT * fDx - fX;
                    float const fEz     = fAz + fT * fDz - fZ;
                    // The radius is blended along the segment: 0.32 between 100 and 110 gives
                    // 103.2, so a point 60 away is on the path.
                    float const fRadius = Setup.arrRadii[i] + fT * (Setup.arrRadii[i + 1] - Setup.arrRadii[i]);
                    if (fEx * fEx + fEz * fEz <= fRadius * fRadius)
                    {
                        ++iOnPath;
                        // Neighbouring segments overlap at their joint, and leaving at the first
                        // hit counts a point once.
                        break;
                    }
                }
            }
            benchmark::DoNotOptimize(iOnPath);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iNavPathQueries);
    }
    BENCHMARK(BM_Baseline_PointSegmentDistance)->Unit(benchmark::kMillisecond);
} // namespace
