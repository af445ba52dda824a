/*
 * Sets up a physics SDK with one scene and gives tests short ways to fill it and advance it. SetUp
 * resets the library's control state, turns on synchronous steps and creates the SDK and then the
 * scene; the actor helpers build descriptors on the stack and pass them to that scene. Step and
 * Run carry a step through to its fetched result. TearDown releases only the SDK, which takes the
 * scene with it, and resets the control state again. The allocator and output stream are members,
 * so they live until after that release.
 */
#ifndef TS_PHYSXTESTHELP_H_INCLUDED
#define TS_PHYSXTESTHELP_H_INCLUDED

// Helpers of the physics stand-in's tests: a counting allocator, an output
// stream that keeps what it is told, a memory stream, and a fixture with an
// SDK and a scene whose steps run synchronously unless a test asks for the
// worker.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/physx/ts_physx.h"
#include "platform/physx/ts_physxcontrol.h"
#include "platform/physx/ts_physxmemorystream.h"

namespace physxtest
{
    // Counts blocks, not bytes. Once the SDK is gone, equal counts mean that each counted block
    // came back.
    class CAllocator : public NxUserAllocator
    {
    public:
        // Forwards to the member malloc, so a debug allocation is counted once like any other.
        void * mallocDEBUG(size_t size, char const *, int) override { return malloc(size); }
        void * malloc(size_t size) override
        {
            ++m_iMallocs;
            // The qualification matters: a plain malloc here would call this method again without
            // end.
            return std::malloc(size);
        }
        // Resizing a block neither adds nor removes one, so both counts stay as they are.
        void * realloc(void * p, size_t size) override { return std::realloc(p, size); }
        void   free(void * p) override
        {
            // Freeing null is allowed but gives nothing back; counting it would upset the balance.
            if (p)
                ++m_iFrees;
            std::free(p);
        }
        int m_iMallocs = 0, m_iFrees = 0;
    };

    // Codes and messages grow together, so the same index in both vectors describes one error.
    class COutput : public NxUserOutputStream
    {
    public:
        void reportError(NxErrorCode code, char const * message, char const *, int) override
        {
            m_arrCodes.push_back(code);
            // Stored as a std::string, a copy that does not depend on the caller's buffer.
            m_arrMessages.push_back(message);
        }
        NxAssertResponse reportAssertViolation(char const *, char const *, int) override { return NX_AR_CONTINUE; }
        void             print(char const *) override {}
        std::vector<int> m_arrCodes;
        std::vector<std::string> m_arrMessages;
    };

    // Bytes with one read position; reads past the end give zeros.
    using CMemoryStream = PhysXMemoryStream;

    // The two-triangle square of half size `half` at height y, facing up.
    inline NxTriangleMesh * MakePlane(NxPhysicsSDK & sdk, NxReal half, NxReal y = 0)
    {
        NxVec3 const       v[4] = {{-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}};
        // Indices 0, 2, 1 make the normal point to +y: (v2 - v0) x (v1 - v0) is (0, 4 * half *
        // half, 0). The order 0, 1, 2 would face down.
        NxU32 const        t[6] = {0, 2, 1, 0, 3, 2};
        NxTriangleMeshDesc d;
        d.numVertices = 4, d.numTriangles = 2, d.points = v, d.triangles = t;
        CMemoryStream s;
        if (!NxCookTriangleMesh(d, s))
            return nullptr;
        // The stream is needed only during this call. The mesh belongs to the SDK, and the caller
        // gets null if either cooking or creation fails.
        return sdk.createTriangleMesh(s);
    }

    class CSceneTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            PhysXTest_Reset();
            PhysXTest_RunSynchronously(true);
            m_pSDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &m_Allocator, &m_Output, NxPhysicsSDKDesc(), nullptr);
            // A fatal failure in SetUp skips the test body but not TearDown, which therefore
            // checks the pointer.
            ASSERT_NE(m_pSDK, nullptr);
            NxSceneDesc d;
            d.gravity     = NxVec3(0, -9.81f, 0);
            d.maxTimestep = 1.0f / 60.0f;
            m_pScene      = m_pSDK->createScene(d);
            ASSERT_NE(m_pScene, nullptr);
        }
        void TearDown() override
        {
            if (m_pSDK)
                m_pSDK->release();
            PhysXTest_Reset();
        }

        // One step of dt, fetched.
        void Step(NxReal dt = 1.0f / 60.0f)
        {
            m_pScene->simulate(dt);
            m_pScene->flushStream();
            // Passing true waits for the step to finish. A failure here ends only Step, not the
            // test that called it.
            ASSERT_TRUE(m_pScene->fetchResults(NX_RIGID_BODY_FINISHED, true));
        }
        void Run(NxReal seconds, NxReal dt = 1.0f / 60.0f)
        {
            // The half rounds to the nearest count. A quotient that lands just below 60 would
            // otherwise be cut to 59 steps.
            int const n = int(seconds / dt + 0.5f);
            for (int i = 0; i < n; ++i)
                Step(dt);
        }

        NxActor * StaticMesh(NxTriangleMesh * mesh, NxU16 group = 0)
        {
            NxTriangleMeshShapeDesc s;
            s.meshData = mesh;
            s.group    = group;
            NxActorDesc a;
            a.pushShape(&s);
            // No body is set, which makes the actor static. A null mesh gives an invalid shape and
            // so a null actor.
            return m_pScene->createActor(a);
        }
        NxActor * StaticBox(NxVec3 const & pos, NxVec3 const & half, NxU32 shapeFlags = NX_SF_VISUALIZATION)
        {
            NxBoxShapeDesc s;
            s.dimensions = half;
            s.shapeFlags = shapeFlags;
            NxActorDesc a;
            a.globalPose.t = pos;
            a.pushShape(&s);
            return m_pScene->createActor(a);
        }
        NxActor * DynamicBox(NxVec3 const & pos, NxVec3 const & half, NxU16 group = 0, NxU32 bodyFlags = 0)
        {
            NxBoxShapeDesc s;
            s.dimensions = half;
            s.group      = group;
            NxBodyDesc b;
            b.flags = bodyFlags;
            NxActorDesc a;
            a.globalPose.t = pos;
            a.body         = &b;
            // With no mass in the body, a density is needed for the descriptor to be valid.
            a.density      = 1;
            a.pushShape(&s);
            return m_pScene->createActor(a);
        }

        CAllocator     m_Allocator;
        COutput        m_Output;
        NxPhysicsSDK * m_pSDK   = nullptr;
        // Owned by the SDK; not to be used once that is released.
        NxScene *      m_pScene = nullptr;
    };
} // namespace physxtest

#endif
