// The physics scene's debug drawing through the graphics module on the
// Direct3D stand-in: what reaches the device for the SDK's points and lines
// and for the scene's own line lists, with and without the depth test.

#include <gtest/gtest.h>

#include <vector>

#include "bedrock/container/array/ts_valarray.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_timer.h"
#include "platform/physx/ts_physx.h"
#include "platform/physx/ts_physxcontrol.h"
#include "tests/engine/ts_gfxadmintesting.h"

namespace
{
    // One line-list draw as the device received it, with the colour and
    // depth states the device held.
    struct SLineDraw
    {
        TSU32 m_u32Primitives = 0;
        TSU32 m_u32Colour     = 0;
        TSU32 m_u32ZFunc      = 0;
        TSU32 m_u32ZWrite     = 0;
        bool  operator==(SLineDraw const & o) const
        {
            return m_u32Primitives == o.m_u32Primitives && m_u32Colour == o.m_u32Colour && m_u32ZFunc == o.m_u32ZFunc &&
                   m_u32ZWrite == o.m_u32ZWrite;
        }
    };

    void PrintTo(SLineDraw const & d, std::ostream * os)
    {
        *os << "{" << d.m_u32Primitives << " lines, colour " << std::hex << d.m_u32Colour << std::dec << ", zfunc "
            << d.m_u32ZFunc << ", zwrite " << d.m_u32ZWrite << "}";
    }

    class PhysicsSceneDrawing : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            PhysXTest_Reset();
            PhysXTest_RunSynchronously(true);
            eCTimer::GetInstance().SetMinFPS(0);
            eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
            ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, bCString("/Engine/Physics/Disabled"),
                                                              bCString("false")));
            CreateDevice();
            ASSERT_EQ(m_Scene.Initialize(), bEResult_Ok);
            ASSERT_NE(m_Scene.GetScene(), nullptr);
        }
        void TearDown() override
        {
            m_Scene.Shutdown();
            eCPhysicsScene::SetDebugRenderZTest(TSTrue);
            eCConfigAdmin::GetInstance().DropLayers();
            PhysXTest_Reset();
            GfxAdminTest::TearDown();
        }

        // A ground box and a box resting on it, stepped once so that the
        // two touch.
        void BuildTouchingBoxes()
        {
            NxScene &      Scene = *m_Scene.GetScene();
            NxBoxShapeDesc Ground;
            Ground.dimensions = NxVec3(5, 0.5f, 5);
            NxActorDesc GroundActor;
            GroundActor.pushShape(&Ground);
            ASSERT_NE(Scene.createActor(GroundActor), nullptr);
            NxBoxShapeDesc Box;
            Box.dimensions = NxVec3(0.5f);
            NxBodyDesc  Body;
            NxActorDesc BoxActor;
            BoxActor.globalPose.t = NxVec3(0, 0.995f, 0);
            BoxActor.body         = &Body;
            BoxActor.density      = 1;
            BoxActor.pushShape(&Box);
            ASSERT_NE(Scene.createActor(BoxActor), nullptr);
            Scene.simulate(1.0f / 60.0f);
            Scene.flushStream();
            ASSERT_TRUE(Scene.fetchResults(NX_RIGID_BODY_FINISHED, true));
        }

        // DebugRender inside a scene of the device, and the line lists the
        // device received.
        std::vector<SLineDraw> Draw()
        {
            TSU32 u32Colour = 0, u32ZFunc = 0, u32ZWrite = 0;
            m_pD3D->GetRenderState(D3DRS_TEXTUREFACTOR, &u32Colour);
            m_pD3D->GetRenderState(D3DRS_ZFUNC, &u32ZFunc);
            m_pD3D->GetRenderState(D3DRS_ZWRITEENABLE, &u32ZWrite);
            m_pD3D->BeginScene();
            d3d9::ClearCalls();
            m_Scene.DebugRender();
            std::vector<SLineDraw> arrDraws;
            for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
            {
                d3d9::SCallRecord const r = d3d9::GetCallLogEntry(i);
                if (r.m_enuCall == d3d9::ECall::SetRenderState && r.m_Result == D3D_OK)
                {
                    if (r.m_arrArgs[0] == D3DRS_TEXTUREFACTOR)
                        u32Colour = TSU32(r.m_arrArgs[1]);
                    else if (r.m_arrArgs[0] == D3DRS_ZFUNC)
                        u32ZFunc = TSU32(r.m_arrArgs[1]);
                    else if (r.m_arrArgs[0] == D3DRS_ZWRITEENABLE)
                        u32ZWrite = TSU32(r.m_arrArgs[1]);
                }
                else if (r.m_enuCall == d3d9::ECall::DrawPrimitiveUP)
                {
                    EXPECT_EQ(r.m_Result, D3D_OK);
                    EXPECT_EQ(r.m_arrArgs[0], std::uintptr_t(D3DPT_LINELIST));
                    EXPECT_EQ(r.m_arrArgs[3], 12u); // three floats a vertex
                    arrDraws.push_back(SLineDraw{TSU32(r.m_arrArgs[1]), u32Colour, u32ZFunc, u32ZWrite});
                }
            }
            m_pD3D->EndScene();
            return arrDraws;
        }

        eCPhysicsScene m_Scene;
    };
} // namespace

TEST_F(PhysicsSceneDrawing, PointsLinesAndTheScenesOwnListsReachTheDeviceInTheirColours)
{
    BuildTouchingBoxes();
    m_Scene.EnableRenderDebug(TSTrue);
    // What the SDK gives to draw: contact points and shape edges.
    NxDebugRenderable const * pRenderable = m_Scene.GetScene()->getDebugRenderable();
    ASSERT_NE(pRenderable, nullptr);
    ASSERT_GT(pRenderable->getNbPoints(), 0u);
    ASSERT_GE(pRenderable->getNbLines(), 24u); // both boxes' edges
    // The scene's own lists: two white lines and one red.
    bCVector const a(0, 0, 0), b(100, 0, 0);
    for (int i = 0; i < 2; ++i)
        m_Scene.AccessDebugLines(0).Add(a), m_Scene.AccessDebugLines(0).Add(b);
    m_Scene.AccessDebugLines(1).Add(a), m_Scene.AccessDebugLines(1).Add(b);

    for (TSBool bZTest : {TSTrue, TSFalse})
    {
        SCOPED_TRACE(bZTest ? "depth test on" : "depth test off");
        eCPhysicsScene::SetDebugRenderZTest(bZTest);
        TSU32 const u32ZFunc  = bZTest ? D3DCMP_LESSEQUAL : D3DCMP_ALWAYS;
        TSU32 const u32ZWrite = bZTest ? 1 : 0;
        // Each point as four segments in its own colour, then the lines in
        // runs of one colour made opaque.
        std::vector<SLineDraw> arrExpected;
        for (NxU32 i = 0; i < pRenderable->getNbPoints(); ++i)
            arrExpected.push_back(SLineDraw{4, pRenderable->getPoints()[i].color, u32ZFunc, u32ZWrite});
        for (NxU32 i = 0; i < pRenderable->getNbLines(); ++i)
        {
            TSU32 const u32Colour = pRenderable->getLines()[i].color | 0xFF000000u;
            if (i > 0 && arrExpected.back().m_u32Colour == u32Colour)
                ++arrExpected.back().m_u32Primitives;
            else
                arrExpected.push_back(SLineDraw{1, u32Colour, u32ZFunc, u32ZWrite});
        }
        if (bZTest)
        {
            arrExpected.push_back(SLineDraw{2, 0xFFFFFFFFu, u32ZFunc, u32ZWrite});
            arrExpected.push_back(SLineDraw{1, 0xFFFF0000u, u32ZFunc, u32ZWrite});
        }
        EXPECT_EQ(Draw(), arrExpected);
        // The scene's own lists are drawn once and emptied.
        EXPECT_EQ(m_Scene.AccessDebugLines(0).GetCount(), 0);
        EXPECT_EQ(m_Scene.AccessDebugLines(1).GetCount(), 0);
        pRenderable = m_Scene.GetScene()->getDebugRenderable();
        ASSERT_NE(pRenderable, nullptr);
    }
}

TEST_F(PhysicsSceneDrawing, WithTheShapesSwitchedOffOnlyTheScenesOwnListsAreDrawn)
{
    BuildTouchingBoxes();
    m_Scene.EnableRenderDebug(TSFalse);
    m_Scene.AccessDebugLines(1).Add(bCVector(0, 0, 0)), m_Scene.AccessDebugLines(1).Add(bCVector(0, 100, 0));
    std::vector<SLineDraw> const arrExpected = {SLineDraw{1, 0xFFFF0000u, D3DCMP_LESSEQUAL, 1}};
    EXPECT_EQ(Draw(), arrExpected);
    EXPECT_EQ(Draw(), std::vector<SLineDraw>());
}
