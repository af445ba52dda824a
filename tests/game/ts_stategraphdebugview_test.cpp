// The state graph's debug view: nothing while the class-wide switch is off;
// the trigger lines and one arrow per target that is a geometry entity, each
// drawn with less-or-equal depth, depth writing and full alpha; the label's
// text, placement and colour; a cycle of next states that ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/editor/ts_debugprimitives.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/hud/ts_guientityrenderer.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "ts_gametesting.h"

namespace
{
    // An entity with boundaries of its own choosing.
    class CSGDebugEntity : public eCDynamicEntity
    {
    public:
        bCBox const & GetLocalNodeBoundary() const override { return m_Local; }
        bCBox const & GetWorldNodeBoundary() const override { return m_World; }

        bCBox m_Local = bCBox(bCVector(0.0f), bCVector(0.0f));
        bCBox m_World = bCBox(bCVector(0.0f), bCVector(0.0f));
    };

    // What reaches the device: the primitive, the matrix, the depth compare
    // function, depth writing and the alpha.
    struct SSGDebugDraw
    {
        eCIteratorPrimitive *  pPrimitive;
        bCMatrix               matWorld;
        eCGfxShared::eECmpFunc enuZFunc;
        bool                   bZWrite;
        TSU8                   u8Alpha;
    };

    class CSGDebugGraph : public gCStateGraph_PS
    {
    public:
        std::vector<SSGDebugDraw> m_arrDraws;

    protected:
        void RenderDebugPrimitive(eCIteratorPrimitive & a_Primitive, bCMatrix const & a_matWorld,
                                  eCGfxShared::eECmpFunc a_enuZFunc, bool a_bZWrite, TSU8 a_u8Alpha) override
        {
            m_arrDraws.push_back({&a_Primitive, a_matWorld, a_enuZFunc, a_bZWrite, a_u8Alpha});
            gCStateGraph_PS::RenderDebugPrimitive(a_Primitive, a_matWorld, a_enuZFunc, a_bZWrite, a_u8Alpha);
        }
    };

    class StateGraphDebugView : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            m_pEntity          = Keep(new CSGDebugEntity);
            m_pEntity->m_Local = bCBox(bCVector(-40.0f, 0.0f, -10.0f), bCVector(40.0f, 200.0f, 10.0f));
            m_pEntity->m_World = bCBox(bCVector(-10.0f, 0.0f, -10.0f), bCVector(10.0f, 20.0f, 10.0f));
            m_pGraph           = new CSGDebugGraph;
            ASSERT_TRUE(m_pEntity->AddPropertySet(m_pGraph));
            m_pRenderer = gCGUIEntityRenderer::GetInstance();
            m_pRenderer->BeginFrame();
            gCStateGraph_PS::SetRenderDebug(TSTrue);
        }
        void TearDown() override
        {
            gCStateGraph_PS::SetRenderDebug(TSFalse);
            m_pRenderer->SetRenderEntityNames(TSTrue);
            m_pRenderer->BeginFrame();
            m_pGraph->ReleaseReference();
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
        }
        template <typename T> T * Keep(T * a_pEntity)
        {
            a_pEntity->Create();
            m_arrEntities.push_back(a_pEntity);
            return a_pEntity;
        }
        gCStateGraphState * State(char const * a_pcName)
        {
            gCStateGraphState * pState = m_pGraph->GetStateByName(bCString(a_pcName));
            return pState ? pState : m_pGraph->InsertNewState(bCString(a_pcName));
        }
        // The labels queued by one draw.
        std::vector<gCGUIEntityRenderer::gSScreenMessage> Draw()
        {
            m_pRenderer->BeginFrame();
            m_pGraph->m_arrDraws.clear();
            m_pGraph->OnRenderDebug();
            return m_pRenderer->GetQueuedMessages();
        }
        std::string Label() { return m_pGraph->GetDebugLabel().GetText(); }

        CGameSandbox                   m_Game;
        std::vector<eCDynamicEntity *> m_arrEntities;
        CSGDebugEntity *               m_pEntity   = nullptr;
        CSGDebugGraph *                m_pGraph    = nullptr;
        gCGUIEntityRenderer *          m_pRenderer = nullptr;
    };
} // namespace

TEST_F(StateGraphDebugView, NothingWhileTheSwitchIsOff)
{
    gCStateGraph_PS::SetRenderDebug(TSFalse);
    EXPECT_FALSE(gCStateGraph_PS::GetRenderDebug());
    EXPECT_TRUE(Draw().empty());
    EXPECT_TRUE(m_pGraph->m_arrDraws.empty());
}

// Lines to every target that is a geometry entity; an arrow at each one's
// centre pointing away from the owner; the label in yellow.
TEST_F(StateGraphDebugView, LinesArrowsAndTheLabel)
{
    CSGDebugEntity * pEast  = Keep(new CSGDebugEntity);
    CSGDebugEntity * pNorth = Keep(new CSGDebugEntity);
    pEast->m_World          = bCBox(bCVector(90.0f, 0.0f, -10.0f), bCVector(110.0f, 20.0f, 10.0f));
    pNorth->m_World         = bCBox(bCVector(-10.0f, 0.0f, 190.0f), bCVector(10.0f, 20.0f, 210.0f));
    bTObjArray<eCEntityProxy> arrTargets;
    arrTargets.Add(eCEntityProxy(pEast));
    arrTargets.Add(eCEntityProxy());
    arrTargets.Add(eCEntityProxy(pNorth));
    m_pGraph->SetTriggerTargets(arrTargets);

    std::vector<gCGUIEntityRenderer::gSScreenMessage> const arrLabels = Draw();
    std::vector<SSGDebugDraw> const &                       arrDraws  = m_pGraph->m_arrDraws;
    ASSERT_EQ(arrDraws.size(), 3u) << "the lines, then one arrow per geometry target";
    EXPECT_EQ(arrDraws[0].pPrimitive, &gCStateGraph_PS::GetStateGraphLine());
    EXPECT_TRUE(arrDraws[0].matWorld == bCMatrix::GetIdentity());
    for (SSGDebugDraw const & Drawn : arrDraws)
    {
        EXPECT_EQ(Drawn.enuZFunc, eCGfxShared::eECmpFunc_LessEqual);
        EXPECT_EQ(static_cast<int>(Drawn.enuZFunc), 4);
        EXPECT_TRUE(Drawn.bZWrite);
        EXPECT_EQ(Drawn.u8Alpha, 255);
    }
    bTValArray<bCVector> const & arrLines = gCStateGraph_PS::GetStateGraphLine().GetLineList();
    ASSERT_EQ(arrLines.GetCount(), 4);
    EXPECT_EQ(arrLines[0], bCVector(0.0f, 10.0f, 0.0f));
    EXPECT_EQ(arrLines[1], bCVector(100.0f, 10.0f, 0.0f));
    EXPECT_EQ(arrLines[3], bCVector(0.0f, 10.0f, 200.0f));
    EXPECT_EQ(gCStateGraph_PS::GetStateGraphLine().GetColor(), 0xFF00FF00u);
    EXPECT_EQ(gCStateGraph_PS::GetStateGraphArrow().GetColor(), 0xFF00FF00u);

    // The arrows: at the target's centre, forward along the line.
    struct SArrow
    {
        bCVector vecCentre;
        bCVector vecForward;
    };
    SArrow const arrArrows[] = {{bCVector(100.0f, 10.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f)},
                                {bCVector(0.0f, 10.0f, 200.0f), bCVector(0.0f, 0.0f, 1.0f)}};
    for (int i = 0; i < 2; ++i)
    {
        SSGDebugDraw const & Drawn = arrDraws[1 + i];
        EXPECT_EQ(Drawn.pPrimitive, &gCStateGraph_PS::GetStateGraphArrow());
        EXPECT_EQ(Drawn.matWorld.GetTranslation(), arrArrows[i].vecCentre) << i;
        EXPECT_NEAR((Drawn.matWorld.GetZAxis() - arrArrows[i].vecForward).GetMagnitude(), 0.0f, 1e-5f) << i;
        // The tip of the pyramid sits at the target's centre, its base
        // 20 back along the line.
        eCPrimitiveStateGraphArrow const & Arrow = gCStateGraph_PS::GetStateGraphArrow();
        ASSERT_EQ(Arrow.GetTriangleList().GetCount(), 24);
        EXPECT_EQ(Arrow.GetTriangleList()[0], bCVector(0.0f));
        EXPECT_EQ(Arrow.GetTriangleList()[1].GetZ(), -20.0f);
    }

    // The label: at the local boundary's centre, offset (0, 30, -m/2 - 50)
    // with m the larger of width (80) and depth (20); yellow, factor 1.
    ASSERT_EQ(arrLabels.size(), 1u);
    gCGUIEntityRenderer::gSScreenMessage const & Label = arrLabels[0];
    EXPECT_EQ(Label.m_pEntity, m_pEntity);
    EXPECT_EQ(Label.m_vecPoint, bCVector(0.0f, 100.0f, 0.0f));
    EXPECT_EQ(Label.m_vecOffset, bCVector(0.0f, 30.0f, -90.0f));
    EXPECT_TRUE(Label.m_strText == bCUnicodeString("State: -"));
    EXPECT_FALSE(Label.m_bFlag);
    EXPECT_EQ(Label.m_u32Color, 0xFFFFFF00u);
    EXPECT_EQ(Label.m_fAlpha, 1.0f);

    // No targets: no arrows, but the (empty) lines and the label still.
    m_pGraph->SetTriggerTargets(bTObjArray<eCEntityProxy>());
    EXPECT_EQ(Draw().size(), 1u);
    EXPECT_EQ(m_pGraph->m_arrDraws.size(), 1u);
    EXPECT_EQ(gCStateGraph_PS::GetStateGraphLine().GetLineList().GetCount(), 0);

    // The renderer switched off drops the label.
    m_pRenderer->SetRenderEntityNames(TSFalse);
    EXPECT_TRUE(Draw().empty());
}

// The label's lines: State, Next (when its name is not empty) and Target,
// the end of the chain of next states; a cycle ends; the text is widened
// byte for byte.
TEST_F(StateGraphDebugView, TheLabelNamesTheStatesOnThePath)
{
    EXPECT_EQ(Label(), "State: -");
    gCStateGraphState * pA = State("A");
    gCStateGraphState * pB = State("B");
    gCStateGraphState * pC = State("C");
    pA->AddTransition(pB);
    pB->AddTransition(pC);
    m_pGraph->SetCurrentState(pA);
    EXPECT_EQ(Label(), "State: A");
    ASSERT_TRUE(m_pGraph->GoToState(pC));
    EXPECT_EQ(Label(), "State: A\nNext: B\nTarget: C");
    ASSERT_TRUE(m_pGraph->GoToState(pB));
    EXPECT_EQ(Label(), "State: A\nNext: B\nTarget: B");

    // A cycle of next states ends at the first state seen twice.
    pB->SetNextState(pC);
    pC->SetNextState(pB);
    EXPECT_EQ(Label(), "State: A\nNext: B\nTarget: C");

    // A next state without a name: no Next line, still a Target line.
    pC->SetNextState(nullptr);
    pB->SetName(bCString(""));
    EXPECT_EQ(Label(), "State: A\nTarget: C");

    pA->SetName(bCString("Tor\xE9"));
    std::vector<gCGUIEntityRenderer::gSScreenMessage> const arrLabels = Draw();
    ASSERT_EQ(arrLabels.size(), 1u);
    bCUnicodeString const & strText = arrLabels[0].m_strText;
    ASSERT_GE(strText.GetLength(), 11);
    EXPECT_EQ(static_cast<TSU32>(strText.GetText()[10]), 0xE9u) << "byte for byte";
}
