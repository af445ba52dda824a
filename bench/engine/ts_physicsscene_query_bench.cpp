// The physics scene's queries against a 50,000-triangle ground mesh with 200
// boxes standing on it: the direct nearest-hit trace (flags 0x1083) against
// the stand-in's closest-hit cast of the same rays; the filtered trace (one
// ignore entity, flags 0x1087) against the direct one; the overlap listing
// of a sphere against its yes/no test. 100,000 rays from above, cycled.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "bedrock/math/ts_sphere.h"
#include "bench/engine/ts_benchapplication.h"
#include "engine/components/physics/admin/ts_novodexmeshdatastream.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "platform/physx/ts_physx.h"

namespace
{
    constexpr int g_iGrid  = 158; // 158 x 158 quads: 49,928 triangles
    constexpr int g_iBoxes = 200;
    constexpr int g_iRays  = 100000;

    // The scene, the rays, and the entities of the boxes and the ground (the
    // last), released after the scene.
    struct SQueryWorld
    {
        // The actors' userData holds plain entity pointers, so the scene is shut down and deleted
        // before the entities are released. The failure returns in MakeWorld also pass through
        // here, with a scene that may be only partly filled.
        ~SQueryWorld()
        {
            if (m_pScene)
                m_pScene->Shutdown();
            m_pScene.reset();
            for (eCDynamicEntity * p : m_arrEntities)
                p->ReleaseReference();
        }
        // Dynamic entities register with the scene admin.
        eCBenchEngine                   m_Engine;
        // Declared after m_Engine, so that even without the explicit reset the scene would be
        // destroyed before the engine.
        std::unique_ptr<eCPhysicsScene> m_pScene;
        std::vector<bCVector>           m_arrOrigins;
        std::vector<eCDynamicEntity *>  m_arrEntities;
    };

    // The ground spans 0..158 m in x and z at y = 0; the boxes (1 m) stand
    // on a 20 x 10 lattice. The rays start 10 m up and point down 20 m.
    std::unique_ptr<SQueryWorld> MakeWorld()
    {
        auto pWorld = std::make_unique<SQueryWorld>();
        // The bound is inclusive and gives 201 entities: 0 to 199 for the boxes and 200 for the
        // ground.
        for (int i = 0; i <= g_iBoxes; ++i)
        {
            pWorld->m_arrEntities.push_back(new eCDynamicEntity);
            pWorld->m_arrEntities.back()->Create();
        }
        pWorld->m_pScene.reset(new eCPhysicsScene);
        eCPhysicsScene & Scene = *pWorld->m_pScene;
        Scene.Create();
        Scene.Initialize();
        if (!Scene.GetScene())
            return nullptr;
        // The grid has 159 x 159 = 25,281 points, one more per side than it has quads. These are
        // SDK coordinates in metres, while the ray origins below are in centimetres.
        std::vector<NxVec3> arrPoints;
        std::vector<NxU32>  arrIndices;
        for (int z = 0; z <= g_iGrid; ++z)
            for (int x = 0; x <= g_iGrid; ++x)
                arrPoints.emplace_back(NxReal(x), 0.0f, NxReal(z));
        for (int z = 0; z < g_iGrid; ++z)
            for (int x = 0; x < g_iGrid; ++x)
            {
                // Points are stored row by row, 159 to a row. For x = 2 and z = 1 the corners are
                // a = 161, b = 162, c = 320 and d = 321, giving the triangles (161, 320, 162) and
                // (162, 320, 321). This winding turns both normals up, towards the rays; swapping
                // two indices would turn a triangle's face down.
                NxU32 const a = NxU32(z * (g_iGrid + 1) + x), b = a + 1, c = a + g_iGrid + 1, d = c + 1;
                arrIndices.insert(arrIndices.end(), {a, c, b, b, c, d});
            }
        NxTriangleMeshDesc Desc;
        Desc.numVertices         = NxU32(arrPoints.size());
        // Three indices make a triangle: 149,784 / 3 = 49,928.
        Desc.numTriangles        = NxU32(arrIndices.size() / 3);
        Desc.pointStrideBytes    = sizeof(NxVec3);
        Desc.triangleStrideBytes = 3 * sizeof(NxU32);
        // The description points into the two vectors without copying them, so they must stay
        // alive and unchanged until cooking is done.
        Desc.points              = arrPoints.data();
        Desc.triangles           = arrIndices.data();
        eCNovodexMeshDataStream Stream;
        if (!NxCookTriangleMesh(Desc, Stream))
            return nullptr;
        // Cooking has written the mesh into the stream; reading it back has to begin at the start.
        Stream.Rewind();
        NxTriangleMesh * pMesh = Scene.CreateTriangleMesh(Stream);
        if (!pMesh)
            return nullptr;
        NxTriangleMeshShapeDesc Ground;
        Ground.meshData = pMesh;
        // No body description is set here or for the boxes, so the SDK makes static actors and the
        // world stays the same for all queries.
        NxActorDesc GroundActor;
        GroundActor.userData = pWorld->m_arrEntities[g_iBoxes];
        GroundActor.pushShape(&Ground);
        Scene.CreateActor(GroundActor);
        for (int i = 0; i < g_iBoxes; ++i)
        {
            NxBoxShapeDesc Box;
            // The SDK takes half extents, so 0.5 makes a 1 m box, and a centre at y = 0.5 puts its
            // underside on the ground.
            Box.dimensions = NxVec3(0.5f);
            NxActorDesc Actor;
            // Twenty boxes to a row, 7.5 m apart in x, with rows 15 m apart in z. Box 47 is in
            // column 7 of row 2 and stands at x = 56.5, z = 34.
            Actor.globalPose.t = NxVec3(NxReal(i % 20) * 7.5f + 4.0f, 0.5f, NxReal(i / 20) * 15.0f + 4.0f);
            Actor.userData     = pWorld->m_arrEntities[i];
            Actor.pushShape(&Box);
            Scene.CreateActor(Actor);
        }
        // The fixed seed gives the benchmarks of one build the same rays, so an engine query and
        // its baseline do the same work.
        std::mt19937                          Random(17);
        // 158 m is 15,800 cm, so the origins cover the whole ground and none starts beside it.
        std::uniform_real_distribution<float> Place(0.0f, NxReal(g_iGrid) * 100.0f);
        for (int i = 0; i < g_iRays; ++i)
            pWorld->m_arrOrigins.emplace_back(Place(Random), 1000.0f, Place(Random));
        return pWorld;
    }

    bCVector const g_vecDown(0.0f, -1.0f, 0.0f);
} // namespace

static void BM_PhysicsScene_TraceRayNearestHitDirect(benchmark::State & a_State)
{
    std::unique_ptr<SQueryWorld> pWorld = MakeWorld();
    if (!pWorld)
    {
        a_State.SkipWithError("no physics scene");
        return;
    }
    // The world is built before the loop and destroyed after it, so neither cooking nor teardown
    // is timed.
    eCPhysicsScene & Scene = *pWorld->m_pScene;
    size_t           i     = 0;
    for (auto _ : a_State)
    {
        benchmark::DoNotOptimize(Scene.TraceRayNearestHit(pWorld->m_arrOrigins[i], g_vecDown, nullptr, 0x1083, nullptr,
                                                          eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
        // The benchmark may run more iterations than there are rays; after ray 99,999 the index
        // goes back to 0.
        i = (i + 1) % pWorld->m_arrOrigins.size();
    }
}
BENCHMARK(BM_PhysicsScene_TraceRayNearestHitDirect)->Unit(benchmark::kMicrosecond);

static void BM_Baseline_PhysXRaycastClosest(benchmark::State & a_State)
{
    std::unique_ptr<SQueryWorld> pWorld = MakeWorld();
    if (!pWorld)
    {
        a_State.SkipWithError("no physics scene");
        return;
    }
    eCPhysicsScene & Scene = *pWorld->m_pScene;
    NxScene &        SDK   = *Scene.GetScene();
    size_t           i     = 0;
    for (auto _ : a_State)
    {
        bCVector const & o = pWorld->m_arrOrigins[i];
        NxRaycastHit     Hit;
        // The SDK is called directly, so the origin has to be scaled to metres here: 1000 becomes
        // 10. The group mask has all 32 bits set, and the distance is the largest finite float, so
        // neither limits the cast.
        benchmark::DoNotOptimize(SDK.raycastClosestShape(
            NxRay(NxVec3(o.GetX() * 0.01f, o.GetY() * 0.01f, o.GetZ() * 0.01f), NxVec3(0, -1, 0)), NX_ALL_SHAPES, Hit,
            0xFFFFFFFFu, 3.4028235e38f, 1 | 2));
        i = (i + 1) % pWorld->m_arrOrigins.size();
    }
}
BENCHMARK(BM_Baseline_PhysXRaycastClosest)->Unit(benchmark::kMicrosecond);

static void BM_PhysicsScene_TraceRayNearestHitFiltered(benchmark::State & a_State)
{
    std::unique_ptr<SQueryWorld> pWorld = MakeWorld();
    if (!pWorld)
    {
        a_State.SkipWithError("no physics scene");
        return;
    }
    eCPhysicsScene &               Scene   = *pWorld->m_pScene;
    // The entity of the first box, which stands at x = 4, z = 4. Besides this argument, the call
    // differs from the direct trace in one flag bit, 0x4.
    eCGeometryEntity const * const pIgnore = pWorld->m_arrEntities[0];
    size_t                         i       = 0;
    for (auto _ : a_State)
    {
        benchmark::DoNotOptimize(Scene.TraceRayNearestHit(pWorld->m_arrOrigins[i], g_vecDown, pIgnore, 0x1087, nullptr,
                                                          eEPropertySetType_StaticLight, eEShapeGroup_Undefined));
        i = (i + 1) % pWorld->m_arrOrigins.size();
    }
}
BENCHMARK(BM_PhysicsScene_TraceRayNearestHitFiltered)->Unit(benchmark::kMicrosecond);

static void BM_PhysicsScene_CollectEntitiesInSphereListing(benchmark::State & a_State)
{
    std::unique_ptr<SQueryWorld> pWorld = MakeWorld();
    if (!pWorld)
    {
        a_State.SkipWithError("no physics scene");
        return;
    }
    eCPhysicsScene &               Scene = *pWorld->m_pScene;
    // Kept outside the loop so that the same array serves all iterations.
    bTPtrArray<eCGeometryEntity *> arrOut;
    size_t                         i = 0;
    for (auto _ : a_State)
    {
        bCVector const & o = pWorld->m_arrOrigins[i];
        // Without this, entries from the previous sphere could still be in the array when the next
        // query starts.
        arrOut.SetCount(0);
        // The sphere has a radius of 3 m and its centre 0.5 m above the ground, so it always
        // reaches the ground. Neighbouring boxes leave a gap of at least 6.5 m, wider than its 6 m
        // diameter, so it touches one box at most.
        benchmark::DoNotOptimize(Scene.CollectEntitiesInSphere(bCSphere(bCVector(o.GetX(), 50.0f, o.GetZ()), 300.0f),
                                                               TSFalse, nullptr, &arrOut, 3, TSFalse,
                                                               eEPropertySetType_StaticLight, 0));
        i = (i + 1) % pWorld->m_arrOrigins.size();
    }
}
BENCHMARK(BM_PhysicsScene_CollectEntitiesInSphereListing)->Unit(benchmark::kMicrosecond);

static void BM_Baseline_CollectEntitiesInSphereYesNo(benchmark::State & a_State)
{
    std::unique_ptr<SQueryWorld> pWorld = MakeWorld();
    if (!pWorld)
    {
        a_State.SkipWithError("no physics scene");
        return;
    }
    eCPhysicsScene & Scene = *pWorld->m_pScene;
    size_t           i     = 0;
    for (auto _ : a_State)
    {
        bCVector const & o = pWorld->m_arrOrigins[i];
        // The spheres and arguments match the listing benchmark except for the null output array,
        // so the difference in time is the cost of listing. Keep the two calls in step when
        // changing either.
        benchmark::DoNotOptimize(Scene.CollectEntitiesInSphere(bCSphere(bCVector(o.GetX(), 50.0f, o.GetZ()), 300.0f),
                                                               TSFalse, nullptr, nullptr, 3, TSFalse,
                                                               eEPropertySetType_StaticLight, 0));
        i = (i + 1) % pWorld->m_arrOrigins.size();
    }
}
BENCHMARK(BM_Baseline_CollectEntitiesInSphereYesNo)->Unit(benchmark::kMicrosecond);
