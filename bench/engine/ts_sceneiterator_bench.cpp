// The scene iterator's queries and the triangle primitive's ray test:
// - a nearest-hit trace over 10,000 entities in the scene sphere tree,
//   10,000 rays; baseline: every entity's box against each ray, keeping the
//   nearest;
// - a box volume holding 1 % of 10,000 entities of one context (a root,
//   100 groups of 100 entities), collected on the context path; baseline:
//   every entity's box against the volume;
// - the triangle list's ray test on a 10,000-triangle list; baseline: a plain
//   Moeller-Trumbore loop over the same triangles.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_volume.h"
#include "bench/engine/ts_benchapplication.h"
#include "bench/ts_benchscale.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/editor/ts_iteratorprimitive.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneiterator.h"

namespace
{
    constexpr int s_iIteratorEntities = 10000 / c_iSizeScale;
    constexpr int s_iIteratorRays     = 10000 / c_iSizeScale;
    // A smaller run keeps the density: the side shrinks by the square root
    // of the scale. About 9 % of the rays meet a box.
    constexpr float s_fIteratorSide    = c_iSizeScale == 1 ? 100000.0f : 100000.0f / 3.1622777f;
    // Boxes are 300 wide, so seen from above 10,000 of them cover 10,000 * 300 * 300 / (100,000 *
    // 100,000) = 0.09 of the square, overlaps aside. That is the share of rays that hit, and a
    // tenth of the boxes on a tenth of the area keeps it.
    constexpr float s_fIteratorHalfBox = 150.0f;

    // A geometry entity with a box of its own.
    class BenchBoxEntity : public eCBenchGeometry
    {
    public:
        // Returns the box as it was set, in world coordinates, so an entity is placed by its m_Box
        // alone and needs no matrix.
        bCBox const & GetWorldNodeBoundary() const override { return m_Box; }
        bCBox         m_Box;
    };

    // The entities of the sphere tree, placed once on a square in the x-z
    // plane, at heights up to 1,000; the rays come straight down at random
    // points of the square.
    struct STreeScene
    {
        // Made first, so that it goes after the scene's entities.
        eCBenchEngine                 m_Engine;
        std::vector<BenchBoxEntity *> m_arrEntities;
        std::vector<bCUnitedRay>      m_arrRays;

        STreeScene()
        {
            eCPrefetchAdmin::eCSceneTree &        Tree = m_Engine.Scene().GetPrefetchAdmin().AccessSceneTree();
            // A fixed seed, so that the traced scene and the baseline's have the same boxes and
            // the same rays.
            std::mt19937                          Random(2026);
            std::uniform_real_distribution<float> Place(0.0f, s_fIteratorSide);
            std::uniform_real_distribution<float> Height(0.0f, 1000.0f);
            for (int i = 0; i < s_iIteratorEntities; ++i)
            {
                bCVector const vecCentre(Place(Random), Height(Random), Place(Random));
                auto * const   pEntity = new BenchBoxEntity;
                pEntity->Create();
                pEntity->m_Box =
                    bCBox(vecCentre - bCVector(s_fIteratorHalfBox), vecCentre + bCVector(s_fIteratorHalfBox));
                eCPrefetchAdmin::eSSceneTreeObject Object;
                Object.m_pEntity = pEntity;
                // The sphere reaches the corners of the box: 150 times the square root of 3 is
                // about 259.8. With a smaller one the tree could pass over a ray that meets the
                // box near a corner.
                Tree.Add(bCSphere(vecCentre, s_fIteratorHalfBox * 1.7320508f), Object);
                m_arrEntities.push_back(pEntity);
            }
            // Called once, after the last Add and before the first trace, so that the timed
            // queries run on a finished tree.
            Tree.ProcessIntegrationQueue();
            // The rays start at height 5,000, above any box, whose top is at most 1,000 + 150.
            // Pointing straight down, they meet whatever lies under their point of the square.
            for (int i = 0; i < s_iIteratorRays; ++i)
                m_arrRays.emplace_back(bCVector(Place(Random), 5000.0f, Place(Random)), bCVector(0.0f, -1.0f, 0.0f),
                                       bCUnitedRay::bERayExtension_Positive);
        }
        // The entities were made with new by the constructor and are let go here, while the engine
        // member still exists.
        ~STreeScene()
        {
            for (BenchBoxEntity * pEntity : m_arrEntities)
                g_BenchReleaseEntity(pEntity);
        }
    };

    void BM_Iterator_TraceRayNearestHit(benchmark::State & a_State)
    {
        STreeScene Scene;
        eCIterator Iterator;
        long long  llHits = 0;
        // One pass traces all rays, and the infinite range rules out no hit by distance. The
        // results are summed so that the "hits" counter can be held against the baseline's.
        for (auto _ : a_State)
            for (bCUnitedRay const & Ray : Scene.m_arrRays)
                llHits += Iterator.TraceRayNearestHit(Ray, eIterator::eEHitSubType_SphereTree, nullptr, g_fPosInfinity);
        benchmark::DoNotOptimize(llHits);
        a_State.counters["hits"] = benchmark::Counter(static_cast<double>(llHits), benchmark::Counter::kAvgIterations);
    }
    BENCHMARK(BM_Iterator_TraceRayNearestHit)->Unit(benchmark::kMillisecond);

    void BM_Baseline_NearestBoxLoop(benchmark::State & a_State)
    {
        STreeScene Scene;
        long long  llHits = 0;
        for (auto _ : a_State)
            for (bCUnitedRay const & Ray : Scene.m_arrRays)
            {
                BenchBoxEntity const * pNearest = nullptr;
                // Starts at infinity, so that the first box hit is taken whatever its distance.
                TSF32                  fNearest = g_fPosInfinity;
                for (BenchBoxEntity const * pEntity : Scene.m_arrEntities)
                {
                    TSF32 fDistance = 0.0f;
                    // Intersects fills fDistance, so it has to stand before the comparison. At
                    // equal distance the later entity wins, which does not alter the count of
                    // hits.
                    if (Ray.Intersects(pEntity->m_Box, fDistance) && fDistance <= fNearest)
                    {
                        fNearest = fDistance;
                        pNearest = pEntity;
                    }
                }
                // Adds 1 for a ray that met at least one box, however many lay under it.
                llHits += pNearest != nullptr;
            }
        benchmark::DoNotOptimize(llHits);
        a_State.counters["hits"] = benchmark::Counter(static_cast<double>(llHits), benchmark::Counter::kAvgIterations);
    }
    BENCHMARK(BM_Baseline_NearestBoxLoop)->Unit(benchmark::kMillisecond);

    // One context: a root, 100 groups in a row along x, 100 entities each
    // in a square around their group; the query box holds 100 entities.
    struct SContextScene
    {
        // Made first, so that it goes after the scene's entities.
        eCBenchEngine                  m_Engine;
        eCEntityDynamicContext *       m_pContext = nullptr;
        std::vector<eCDynamicEntity *> m_arrEntities;
        bCBox                          m_Query;

        // Builds the tree from the top down: context, root, groups, entities. Nodes are attached
        // before they are given their world matrix, and positions are in world coordinates
        // throughout.
        SContextScene()
        {
            m_pContext = static_cast<eCEntityDynamicContext *>(eCEntityDynamicContext::CreateObject());
            eCEntityDynamicContext * const pContext = m_pContext;
            pContext->Create();
            auto * const pRoot = new eCDynamicEntity;
            pRoot->Create();
            pContext->SetGraph(pRoot);
            // The maker's own reference is given up only once the context has the root; in the
            // reverse order nothing would hold the node in between. Groups and entities are handed
            // to their parents in the same way.
            pRoot->ReleaseReference();
            // A scaled run has 10 groups in place of 100. With a scale of 10 that is 1,000 / 10 =
            // 100 entities in a group, as at full size, so the query still finds 100.
            int const   iGroups   = 100 / (c_iSizeScale == 1 ? 1 : 10);
            int const   iPerGroup = s_iIteratorEntities / iGroups;
            int const   iGridSide = 10;
            float const fSpacing  = 200.0f;
            for (int g = 0; g < iGroups; ++g)
            {
                auto * const pGroup = new eCDynamicEntity;
                pGroup->Create();
                pRoot->AttachChild(pGroup);
                pGroup->ReleaseReference();
                bCMatrix matGroup;
                // Groups stand 5,000 apart while their entities span 9 * 200 = 1,800 plus the
                // boxes, so neighbouring groups do not touch.
                matGroup.SetToTranslation(bCVector(static_cast<float>(g) * 5000.0f, 0.0f, 0.0f));
                pGroup->SetToWorldMatrix(matGroup);
                for (int i = 0; i < iPerGroup; ++i)
                {
                    auto * const pEntity = new eCDynamicEntity;
                    pEntity->Create();
                    pGroup->AttachChild(pEntity);
                    pEntity->ReleaseReference();
                    bCMatrix matPlace;
                    // Ten entities to a row along x, the rows following along z. Entity 37 of
                    // group 3 stands at x = 15,000 + 7 * 200 = 16,400 and z = 3 * 200 = 600.
                    matPlace.SetToTranslation(
                        bCVector(static_cast<float>(g) * 5000.0f + static_cast<float>(i % iGridSide) * fSpacing, 1.0f,
                                 static_cast<float>(i / iGridSide) * fSpacing));
                    pEntity->SetToWorldMatrix(matPlace);
                    // Given around the entity's own origin; the world boundary that the baseline
                    // tests follows from this box and the matrix set above.
                    pEntity->SetLocalNodeBoundary(bCBox(bCVector(-50.0f), bCVector(50.0f)));
                    m_arrEntities.push_back(pEntity);
                }
            }
            // The whole of group 3.
            bCVector const vecGroup(3.0f * 5000.0f, 0.0f, 0.0f);
            // Spans x from 14,900 to 17,000 and z from -100 to 2,000. The boxes of group 3 lie
            // within it, from 14,950 to 16,850 in x; group 2 ends at 11,850 and group 4 begins at
            // 19,950. The query needs at least four groups to find anything.
            m_Query = bCBox(vecGroup - bCVector(100.0f),
                            vecGroup + bCVector(fSpacing * static_cast<float>(iGridSide), 100.0f,
                                                fSpacing * static_cast<float>(iPerGroup / iGridSide)));
        }
        // The context holds the tree.
        ~SContextScene()
        {
            // These pointers hold no reference of their own, so the entities have to be visited
            // before Destroy takes the tree down.
            for (eCDynamicEntity * pEntity : m_arrEntities)
                g_BenchPrepareToGo(*pEntity);
            m_pContext->Destroy();
            // Gives up the reference from CreateObject, as the last step, since Destroy still
            // needs the object.
            m_pContext->ReleaseReference();
        }
    };

    void BM_Iterator_CollectBoxContexts(benchmark::State & a_State)
    {
        SContextScene Scene;
        eCIterator    Iterator;
        long long     llFound = 0;
        for (auto _ : a_State)
        {
            // Made anew in each pass, here and in the baseline, so its cost is in both times.
            bTVolume<bCBox> Volume(Scene.m_Query);
            Iterator.Collect(Volume, eIterator::eEHitSubType_Contexts, nullptr, false, -1.0f);
            // Read right after Collect, because the iterator is reused and the next pass makes a
            // new report.
            llFound += Iterator.GetIteratorReportCount();
        }
        benchmark::DoNotOptimize(llFound);
        a_State.counters["found"] =
            benchmark::Counter(static_cast<double>(llFound), benchmark::Counter::kAvgIterations);
    }
    BENCHMARK(BM_Iterator_CollectBoxContexts)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_BoxLoop(benchmark::State & a_State)
    {
        SContextScene                 Scene;
        std::vector<eCEntity const *> arrFound;
        long long                     llFound = 0;
        for (auto _ : a_State)
        {
            // clear() keeps the capacity, so the vector grows in the first pass and later ones
            // allocate nothing.
            arrFound.clear();
            bTVolume<bCBox> Volume(Scene.m_Query);
            for (eCDynamicEntity const * pEntity : Scene.m_arrEntities)
                if (Volume.Intersects(pEntity->GetWorldNodeBoundary()))
                    arrFound.push_back(pEntity);
            llFound += static_cast<long long>(arrFound.size());
        }
        benchmark::DoNotOptimize(llFound);
        a_State.counters["found"] =
            benchmark::Counter(static_cast<double>(llFound), benchmark::Counter::kAvgIterations);
    }
    BENCHMARK(BM_Baseline_BoxLoop)->Unit(benchmark::kMicrosecond);

    // 10,000 triangles facing a ray along +z, each farther than the one
    // before, the nearest last.
    struct STriangles
    {
        eCIteratorPrimitiveTriangleList m_List;
        eSRayIntersectionDesc           m_Desc;

        // Both benchmarks share one object, made on the first call and kept to the end of the
        // process, so references to its list and ray stay valid.
        static STriangles & Get()
        {
            static STriangles * const s_pTriangles = new STriangles;
            return *s_pTriangles;
        }

    private:
        STriangles()
        {
            bTValArray<bCVector> arrVertices;
            for (int i = 0; i < s_iIteratorEntities; ++i)
            {
                // The depth falls from 10,001 for the first triangle to 2 for the last at full
                // size. Each one is nearer than those before it, so a search for the nearest hit
                // has to update its best every time and cannot profit from an early near hit.
                float const fZ = static_cast<float>(s_iIteratorEntities - i) + 1.0f;
                arrVertices.Add(bCVector(-1.0f, -1.0f, fZ));
                arrVertices.Add(bCVector(1.0f, -1.0f, fZ));
                arrVertices.Add(bCVector(0.0f, 1.0f, fZ));
            }
            m_List.SetTriangleList(arrVertices);
            // At y = 0 the triangles reach from x = -0.5 to 0.5, so a ray at x = 0.1 passes
            // through the inside of each one, clear of edges and corners.
            m_Desc.m_WorldRay = bCUnitedRay(bCVector(0.1f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 1.0f),
                                            bCUnitedRay::bERayExtension_Positive);
        }
    };

    void BM_TriangleList_IntersectsRay(benchmark::State & a_State)
    {
        STriangles & Triangles = STriangles::Get();
        long long    llHits    = 0;
        for (auto _ : a_State)
        {
            // A fresh copy for each pass, so that anything a test writes into the description does
            // not carry over to the next.
            eSRayIntersectionDesc      Desc       = Triangles.m_Desc;
            eCPrimitiveCollisionDesc * pCollision = nullptr;
            // The identity matrix leaves the triangles where they are, matching the baseline,
            // which applies no matrix.
            llHits += Triangles.m_List.IntersectsRay(Desc, bCMatrix::GetIdentity(), &pCollision);
            // The collision description handed out comes with a reference to give back; without
            // this, each pass that hits would leave an object behind.
            if (pCollision)
                pCollision->ReleaseReference();
        }
        benchmark::DoNotOptimize(llHits);
    }
    BENCHMARK(BM_TriangleList_IntersectsRay)->Unit(benchmark::kMicrosecond);

    // The plain loop: edges, determinant, barycentric bounds, both sides.
    void BM_Baseline_MoellerTrumbore(benchmark::State & a_State)
    {
        STriangles &                 Triangles   = STriangles::Get();
        // The very vertices of the list under test, three in a row to a triangle, so both loops
        // work on the same data.
        bTValArray<bCVector> const & arrVertices = Triangles.m_List.GetTriangleList();
        bCVector const               vecOrigin   = Triangles.m_Desc.m_WorldRay.GetOrigin();
        bCVector const               vecDir      = Triangles.m_Desc.m_WorldRay.GetDirection();
        long long                    llHits      = 0;
        for (auto _ : a_State)
        {
            float fBest = g_fPosInfinity;
            bool  bHit  = false;
            for (int k = 0; k < arrVertices.GetCount() / 3; ++k)
            {
                bCVector const & A  = arrVertices[3 * k];
                bCVector const   E1 = arrVertices[3 * k + 1] - A;
                bCVector const   E2 = arrVertices[3 * k + 2] - A;
                // For the last triangle, at depth 2, E1 is (2, 0, 0) and E2 is (1, 2, 0). That
                // gives P = (-2, 1, 0) and fD = -4, then fU = 0.3, fV = 0.5 and fT = 2, the depth
                // of the triangle.
                bCVector const   P  = vecDir.GetCrossProduct(E2);
                float const      fD = E1.GetDotProduct(P);
                // A determinant near zero means the ray runs along the triangle's plane, and
                // dividing by it would give useless values. Both signs pass, so triangles count
                // from either side.
                if (fD > -1e-7f && fD < 1e-7f)
                    continue;
                float const    fInv = 1.0f / fD;
                bCVector const T    = vecOrigin - A;
                float const    fU   = T.GetDotProduct(P) * fInv;
                if (fU < 0.0f || fU > 1.0f)
                    continue;
                bCVector const Q  = T.GetCrossProduct(E1);
                float const    fV = vecDir.GetDotProduct(Q) * fInv;
                // With fU and fV not negative, a sum of at most 1 bounds both, so fV needs no
                // upper test of its own.
                if (fV < 0.0f || fU + fV > 1.0f)
                    continue;
                float const fT = E2.GetDotProduct(Q) * fInv;
                // A negative fT lies behind the origin and is dropped. The strict comparison keeps
                // the earlier triangle at equal distance.
                if (fT >= 0.0f && fBest > fT)
                {
                    fBest = fT;
                    bHit  = true;
                }
            }
            // Adds at most 1 per pass, for the nearest hit and not for each triangle met.
            llHits += bHit;
        }
        benchmark::DoNotOptimize(llHits);
    }
    BENCHMARK(BM_Baseline_MoellerTrumbore)->Unit(benchmark::kMicrosecond);
} // namespace
