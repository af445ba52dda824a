// The physics stand-in against Bullet used directly: one step of 500 boxes
// resting on a 20,000-triangle mesh (the stand-in steps on its worker and is
// polled, and builds its contact events), and a 100,000-triangle cooked mesh
// read back against building the same Bullet mesh from arrays in memory.
// The boxes never sleep on either side, so every step does the same work.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "platform/physx/ts_physx.h"

namespace
{
    class CAllocator : public NxUserAllocator
    {
    public:
        void * mallocDEBUG(size_t size, char const *, int) override { return std::malloc(size); }
        void * malloc(size_t size) override { return std::malloc(size); }
        void * realloc(void * p, size_t size) override { return std::realloc(p, size); }
        void   free(void * p) override { std::free(p); }
    };

    // One growing buffer: stores append at its end, reads advance m_u32Read from its front. The
    // typed calls all go through the two buffer calls, so values lie unpadded in the machine's own
    // byte order.
    class CBytes : public NxStream
    {
    public:
        NxU8 readByte() const override
        {
            NxU8 v = 0;
            readBuffer(&v, 1);
            return v;
        }
        NxU16 readWord() const override
        {
            NxU16 v = 0;
            readBuffer(&v, 2);
            return v;
        }
        NxU32 readDword() const override
        {
            NxU32 v = 0;
            readBuffer(&v, 4);
            return v;
        }
        NxF32 readFloat() const override
        {
            NxF32 v = 0;
            readBuffer(&v, 4);
            return v;
        }
        NxF64 readDouble() const override
        {
            NxF64 v = 0;
            readBuffer(&v, 8);
            return v;
        }
        void readBuffer(void * p, NxU32 n) const override
        {
            // A read past the end copies just the bytes left. With 3 bytes remaining, a request
            // for 4 copies 3 and advances by 3; the typed readers start from zero, so the byte not
            // reached stays zero.
            NxU32 const k = m_u32Read + n <= m_arrBytes.size() ? n : NxU32(m_arrBytes.size() - m_u32Read);
            std::memcpy(p, m_arrBytes.data() + m_u32Read, k);
            m_u32Read += k;
        }
        NxStream & storeByte(NxU8 v) override { return storeBuffer(&v, 1); }
        NxStream & storeWord(NxU16 v) override { return storeBuffer(&v, 2); }
        NxStream & storeDword(NxU32 v) override { return storeBuffer(&v, 4); }
        NxStream & storeFloat(NxF32 v) override { return storeBuffer(&v, 4); }
        NxStream & storeDouble(NxF64 v) override { return storeBuffer(&v, 8); }
        NxStream & storeBuffer(void const * p, NxU32 n) override
        {
            m_arrBytes.insert(m_arrBytes.end(), static_cast<NxU8 const *>(p), static_cast<NxU8 const *>(p) + n);
            return *this;
        }
        NxU32 getRemaining() const override { return NxU32(m_arrBytes.size() - m_u32Read); }

        std::vector<NxU8> m_arrBytes;
        mutable NxU32     m_u32Read = 0;
    };

    // A square grid of n x n cells, two triangles each, 1 m per cell.
    void Grid(int n, std::vector<NxVec3> & a_arrVertices, std::vector<NxU32> & a_arrIndices)
    {
        NxReal const half = NxReal(n) * 0.5f;
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x)
                a_arrVertices.push_back(NxVec3(NxReal(x) - half, 0, NxReal(z) - half));
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
            {
                // a and b are neighbours in a row of n + 1 vertices, c and d lie one row further
                // along z. For n = 2, the cell x = 1, z = 0 has a = 1, b = 2, c = 4, d = 5. The
                // orders a, c, b and b, c, d both turn the normal to +y, towards the boxes.
                NxU32 const a = NxU32(z * (n + 1) + x), b = a + 1, c = a + NxU32(n + 1), d = c + 1;
                a_arrIndices.insert(a_arrIndices.end(), {a, c, b, b, c, d});
            }
    }

    void Cook(int n, CBytes & a_Out)
    {
        std::vector<NxVec3> v;
        std::vector<NxU32>  t;
        Grid(n, v, t);
        NxTriangleMeshDesc d;
        d.numVertices = NxU32(v.size()), d.numTriangles = NxU32(t.size() / 3), d.points = v.data(),
        d.triangles = t.data();
        NxCookTriangleMesh(d, a_Out);
    }

    // 500 boxes (20 x 25) just above the mesh's middle.
    template <typename F> void Boxes(F a_fnAdd)
    {
        // Centres are 2 m apart, so x runs from -19 to 19 and z from -24 to 24, inside the 100 m
        // grid. With a half height of 0.5 the boxes start 0.01 above the mesh.
        for (int i = 0; i < 500; ++i)
            a_fnAdd(NxReal(i % 20) * 2.0f - 19.0f, 0.51f, NxReal(i / 20) * 2.0f - 24.0f);
    }
} // namespace

static void BM_PhysX_Step500BoxesOnMesh(benchmark::State & a_State)
{
    CAllocator     Allocator;
    NxPhysicsSDK * pSDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &Allocator, nullptr, NxPhysicsSDKDesc(), nullptr);
    NxSceneDesc    Desc;
    Desc.gravity     = NxVec3(0, -9.81f, 0);
    NxScene * pScene = pSDK->createScene(Desc);
    pScene->setActorGroupPairFlags(0, 0, NX_NOTIFY_ALL);
    CBytes Bytes;
    Cook(100, Bytes); // 20,000 triangles
    NxTriangleMeshShapeDesc Mesh;
    Mesh.meshData = pSDK->createTriangleMesh(Bytes);
    NxActorDesc Ground;
    Ground.pushShape(&Mesh);
    pScene->createActor(Ground);
    Boxes(
        [pScene](NxReal x, NxReal y, NxReal z)
        {
            NxBoxShapeDesc Box;
            Box.dimensions = NxVec3(0.5f);
            NxBodyDesc  Body;
            NxActorDesc a;
            a.globalPose.t = NxVec3(x, y, z);
            a.body         = &Body;
            // Density 1 over a box of 1 cubic metre gives a mass of 1, the mass the Bullet boxes
            // are built with.
            a.density      = 1;
            a.pushShape(&Box);
            pScene->createActor(a);
        });
    for (auto _ : a_State)
    {
        pScene->simulate(1.0f / 60.0f);
        // With false, fetchResults returns at once instead of blocking. The step has to be fetched
        // before the next simulate, so the loop yields until it is done.
        while (!pScene->fetchResults(NX_RIGID_BODY_FINISHED, false))
            std::this_thread::yield();
    }
    pSDK->release();
}
// Wall time, because the step runs on a worker whose work the calling thread's CPU time would
// miss.
BENCHMARK(BM_PhysX_Step500BoxesOnMesh)->Unit(benchmark::kMicrosecond)->UseRealTime();

static void BM_Baseline_BulletStep500BoxesOnMesh(benchmark::State & a_State)
{
    gDeactivationTime = 0.4f;
    btDefaultCollisionConfiguration Configuration;
    Configuration.setConvexConvexMultipointIterations(3, 3);
    btCollisionDispatcher               Dispatcher(&Configuration);
    btDbvtBroadphase                    Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld             World(&Dispatcher, &Broadphase, &Solver, &Configuration);
    World.setGravity(btVector3(0, -9.81f, 0));
    std::vector<NxVec3> v;
    std::vector<NxU32>  t;
    Grid(100, v, t);
    // Bullet keeps pointers into t and v instead of copying them, so both have to outlive the
    // shape. 12 is the stride of a triangle: three 4-byte indices.
    btTriangleIndexVertexArray Array(int(t.size() / 3), reinterpret_cast<int *>(t.data()), 12, int(v.size()), &v[0].x,
                                     sizeof(NxVec3));
    btBvhTriangleMeshShape     MeshShape(&Array, true, true);
    btCollisionObject          Ground;
    Ground.setCollisionShape(&MeshShape);
    World.addCollisionObject(&Ground, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    btBoxShape                                Box(btVector3(0.5f, 0.5f, 0.5f));
    std::vector<std::unique_ptr<btRigidBody>> arrBodies;
    Boxes(
        [&](NxReal x, NxReal y, NxReal z)
        {
            btVector3 Inertia;
            Box.calculateLocalInertia(1, Inertia);
            btRigidBody::btRigidBodyConstructionInfo Info(1, nullptr, &Box, Inertia);
            Info.m_startWorldTransform.setIdentity();
            Info.m_startWorldTransform.setOrigin(btVector3(x, y, z));
            arrBodies.emplace_back(new btRigidBody(Info));
            // Bullet lets a body rest only while its speed is below the threshold, and no speed is
            // below 0.
            arrBodies.back()->setSleepingThresholds(0, 0);
            World.addRigidBody(arrBodies.back().get());
        });
    // Zero substeps selects Bullet's variable step: the call makes exactly one step of the given
    // length and carries no time over.
    for (auto _ : a_State)
        World.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    // The bodies and Ground are declared after World and so are destroyed before it. They have to
    // leave it first, or its destructor would touch dead objects.
    for (auto & p : arrBodies)
        World.removeRigidBody(p.get());
    World.removeCollisionObject(&Ground);
}
BENCHMARK(BM_Baseline_BulletStep500BoxesOnMesh)->Unit(benchmark::kMicrosecond)->UseRealTime();

static void BM_PhysX_LoadCookedMesh100k(benchmark::State & a_State)
{
    CAllocator     Allocator;
    NxPhysicsSDK * pSDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &Allocator, nullptr, NxPhysicsSDKDesc(), nullptr);
    CBytes         Bytes;
    Cook(224, Bytes); // 100,352 triangles
    for (auto _ : a_State)
    {
        // Rewinds the stream; otherwise the second pass would start at the end and find no bytes.
        Bytes.m_u32Read    = 0;
        NxTriangleMesh * p = pSDK->createTriangleMesh(Bytes);
        benchmark::DoNotOptimize(p);
        pSDK->releaseTriangleMesh(*p);
    }
    pSDK->release();
}
BENCHMARK(BM_PhysX_LoadCookedMesh100k)->Unit(benchmark::kMillisecond);

static void BM_Baseline_BulletBvhMesh100k(benchmark::State & a_State)
{
    std::vector<NxVec3> v;
    std::vector<NxU32>  t;
    Grid(224, v, t);
    // The arrays are made once, outside the timing. Each pass covers building the tree and
    // destroying the shape, as the loading benchmark covers its release.
    for (auto _ : a_State)
    {
        btTriangleIndexVertexArray Array(int(t.size() / 3), reinterpret_cast<int *>(t.data()), 12, int(v.size()),
                                         &v[0].x, sizeof(NxVec3));
        btBvhTriangleMeshShape     Shape(&Array, true, true);
        benchmark::DoNotOptimize(&Shape);
    }
}
BENCHMARK(BM_Baseline_BulletBvhMesh100k)->Unit(benchmark::kMillisecond);
