// The render-debug context: its one debug operation per request, and what
// it draws for an entity: the components' debug output, the axes and the
// links to the children.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/components/visibility/ts_rendercontextdebug.h"
#include "engine/components/visibility/ts_renderop2.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "ts_geometrytesting.h"

namespace
{
    // Probes that write "<label>:OnRenderDebug" to the scene log, under two
    // types so that one entity holds both.
    class gCDebugProbeA_PS : public gCProbe_PS
    {
        TS_DECLARE_PROPERTYSET(gCDebugProbeA_PS, gCProbe_PS, eEPropertySetType_NavZone)

    public:
        void OnRenderDebug() override { Log("OnRenderDebug"); }
    };

    class gCDebugProbeB_PS : public gCProbe_PS
    {
        TS_DECLARE_PROPERTYSET(gCDebugProbeB_PS, gCProbe_PS, eEPropertySetType_NavHelper)

    public:
        void OnRenderDebug() override { Log("OnRenderDebug"); }
    };

    class DebugRenderContext : public DynamicTest
    {
    protected:
        void TearDown() override
        {
            for (eCDynamicEntity * pChild : m_arrChildren)
            {
                m_pEntity->DetachChild(pChild);
                pChild->ReleaseReference();
            }
            if (m_pEntity)
                m_pEntity->ReleaseReference();
            DynamicTest::TearDown();
        }

        // The entity at (100, 0, 0) with two probes, and its children at
        // (100, 50, 0) and (100, 0, 70).
        void MakeFamily()
        {
            m_pEntity = NewEntity("parent");
            AttachProbe<gCDebugProbeA_PS>(*m_pEntity, "a");
            AttachProbe<gCDebugProbeB_PS>(*m_pEntity, "b");
            for (bCVector const & vecOffset : {bCVector(0.0f, 50.0f, 0.0f), bCVector(0.0f, 0.0f, 70.0f)})
            {
                eCDynamicEntity * pChild = NewEntity("child");
                pChild->SetLocalMatrix(g_Translation(vecOffset.GetX(), vecOffset.GetY(), vecOffset.GetZ()));
                m_pEntity->AttachChild(pChild);
                m_arrChildren.push_back(pChild);
            }
            m_pEntity->SetLocalMatrix(g_Translation(100.0f, 0.0f, 0.0f));
            ASSERT_EQ(m_arrChildren[1]->GetWorldPosition(), bCVector(100.0f, 0.0f, 70.0f));
            m_Context.Create(m_pEntity, nullptr);
        }

        // The kinds and colours the sink was given.
        std::vector<std::string> Drawn() const
        {
            std::vector<std::string> arrDrawn;
            for (eCRecordingDebugSink::SCall const & Call : m_Sink.m_arrCalls)
            {
                char acColour[16];
                std::snprintf(acColour, sizeof(acColour), "%08X", Call.m_u32Colour);
                arrDrawn.push_back(Call.m_strKind == "world identity" || Call.m_strKind == "world other"
                                       ? Call.m_strKind
                                       : Call.m_strKind + " " + acColour);
            }
            return arrDrawn;
        }

        void Render()
        {
            eCRenderOp2 Op;
            Op.Create(nullptr, &m_Context, 0, 0);
            m_Context.Render(Op, m_Database);
        }

        eCFrustumDatabase              m_Database;
        eCRenderContextDebug           m_Context;
        eCRecordingDebugSink           m_Sink;
        eCDynamicEntity *              m_pEntity = nullptr;
        std::vector<eCDynamicEntity *> m_arrChildren;
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT(gCDebugProbeA_PS, gCProbe_PS)
TS_IMPLEMENT_PROPERTYOBJECT(gCDebugProbeB_PS, gCProbe_PS)

TEST_F(DebugRenderContext, AnswersOnlyTheDebugBitWithOneOperationAndTakesTheDatabasesSwitches)
{
    EXPECT_EQ(m_Context.GetPassMask(), 0x140);
    eSCaps & Caps           = m_Database.GetCaps();
    Caps.ShowChildLinks     = true;
    Caps.ShowCoordinateAxes = true;
    // Without the debug bit nothing is asked and nothing taken over.
    m_Context.RequestRenderOps(m_Database, 0.5f, 0x040 | 0x002 | 0x004);
    EXPECT_EQ(m_Database.GetDebugOutputObjects().GetCount(), 0);
    EXPECT_FALSE(m_Context.GetShowChildLinks() || m_Context.GetShowCoordinateAxes());

    m_Context.RequestRenderOps(m_Database, 0.5f, 0x140);
    ASSERT_EQ(m_Database.GetDebugOutputObjects().GetCount(), 1);
    eCRenderOp2 const & Op = m_Database.GetDebugOutputObjects()[0];
    EXPECT_EQ(Op.GetRenderContext(), &m_Context);
    EXPECT_EQ(Op.GetRenderContextDesc(), 0u);
    EXPECT_EQ(Op.GetSortID().GetValue(), 0u);
    EXPECT_EQ(Op.GetFadeOutValue(), 0.5f);
    EXPECT_TRUE(m_Context.GetShowChildLinks());
    EXPECT_TRUE(m_Context.GetShowCoordinateAxes());
    // Every request takes the switches as they are now.
    Caps.ShowChildLinks = false;
    m_Context.RequestRenderOps(m_Database, 1.0f, 0x100);
    EXPECT_EQ(m_Database.GetDebugOutputObjects().GetCount(), 2);
    EXPECT_FALSE(m_Context.GetShowChildLinks());
    EXPECT_TRUE(m_Context.GetShowCoordinateAxes());
}

TEST_F(DebugRenderContext, DrawsTheComponentsLastToFirstThenAxesAndLinksByTheSwitches)
{
    MakeFamily();
    std::vector<std::string> arrExpectedLog;
    for (TSI32 i = m_pEntity->GetPropertySetCount() - 1; i >= 0; --i)
        arrExpectedLog.push_back(static_cast<gCProbe_PS *>(m_pEntity->GetPropertySetAt(i))->m_strLabel +
                                 ":OnRenderDebug");
    ASSERT_EQ(arrExpectedLog.size(), 2u);

    // Coordinate axes: three arrows (Y, Z, X) for the entity and for each
    // child, at size 100; child links: one list of two lines.
    std::vector<std::string> const arrAxes  = {"world identity", "lines FF00FF00", "lines FF0000FF", "lines FFFF0000"};
    std::vector<std::string> const arrLinks = {"world identity", "lines FF90FF20"};
    struct SCase
    {
        char const *             m_pcName;
        bool                     m_bLinks, m_bAxes;
        std::vector<std::string> m_arrDrawn;
    };
    std::vector<std::string> arrAll;
    for (int i = 0; i < 3; ++i)
        arrAll.insert(arrAll.end(), arrAxes.begin(), arrAxes.end());
    std::vector<std::string> arrAllAndLinks = arrAll;
    arrAllAndLinks.insert(arrAllAndLinks.end(), arrLinks.begin(), arrLinks.end());
    SCase const arrCases[] = {
        {"nothing", false, false, {}},
        {"child links", true, false, arrLinks},
        {"coordinate axes", false, true, arrAll},
        {"both", true, true, arrAllAndLinks},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        m_Database.GetCaps().ShowChildLinks     = Case.m_bLinks;
        m_Database.GetCaps().ShowCoordinateAxes = Case.m_bAxes;
        m_Context.RequestRenderOps(m_Database, 1.0f, 0x100);
        g_SceneLog().clear();
        m_Sink.m_arrCalls.clear();
        Render();
        EXPECT_EQ(g_SceneLog(), arrExpectedLog);
        EXPECT_EQ(Drawn(), Case.m_arrDrawn);
    }
    // The links run from the entity to each child.
    ASSERT_FALSE(m_Sink.m_arrCalls.empty());
    std::vector<bCVector> const & arrPoints = m_Sink.m_arrCalls.back().m_arrPoints;
    ASSERT_EQ(arrPoints.size(), 4u);
    EXPECT_EQ(arrPoints[0], bCVector(100.0f, 0.0f, 0.0f));
    EXPECT_EQ(arrPoints[1], bCVector(100.0f, 50.0f, 0.0f));
    EXPECT_EQ(arrPoints[2], bCVector(100.0f, 0.0f, 0.0f));
    EXPECT_EQ(arrPoints[3], bCVector(100.0f, 0.0f, 70.0f));
    // The arrows are of size 100: the first shaft ends 100 above the entity
    // (the axes are normalised approximately).
    EXPECT_NEAR(m_Sink.m_arrCalls[1].m_arrPoints[1].GetY(), 100.0f, 0.5f);
}

// A dynamic entity's visualised axes are drawn in place of the plain axes:
// translation axes as cones, rotation axes as highlighted arrows.
TEST_F(DebugRenderContext, VisualisedAxesOfADynamicEntityReplaceThePlainAxes)
{
    MakeFamily();
    m_Database.GetCaps().ShowCoordinateAxes = true;
    m_Context.RequestRenderOps(m_Database, 1.0f, 0x100);
    struct SCase
    {
        TSU16                    m_u16Trans, m_u16Rot;
        std::vector<std::string> m_arrDrawn;
    };
    SCase const arrCases[] = {
        // X of the translation axes: one cone, 70 long.
        {2, 0, {"cone FFFF0000"}},
        // Y of the rotation axes highlighted, the others in their colours.
        {0, 0x20, {"world identity", "lines 0FFFFFFF", "lines FF0000FF", "lines FFFF0000"}},
        // A translation value of 1 selects no axis but counts as set.
        {1, 0, {}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(testing::Message() << Case.m_u16Trans << "/" << Case.m_u16Rot);
        m_pEntity->SetVisualizedTransAxes(Case.m_u16Trans);
        m_pEntity->SetVisualizedRotAxes(Case.m_u16Rot);
        m_Sink.m_arrCalls.clear();
        Render();
        EXPECT_EQ(Drawn(), Case.m_arrDrawn);
        if (Case.m_u16Trans == 2)
        {
            EXPECT_EQ(m_Sink.m_arrCalls[0].m_fLength, 70.0f);
        }
    }
}

// While render debug is on, every entity cached in gets a debug context;
// with it off, none.
TEST_F(DebugRenderContext, CachingInGivesADebugContextOnlyWhileRenderDebugIsOn)
{
    eCRenderSystemAdmin * pAdmin = eCRenderSystemAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    TSBool const bBefore = pAdmin->GetEnableRenderDebug();
    for (bool bOn : {false, true})
    {
        SCOPED_TRACE(bOn);
        pAdmin->SetEnableRenderDebug(bOn);
        eCDynamicEntity * pEntity = NewEntity("cached");
        pEntity->OnCacheIn();
        eCFrustumElementItem & Item     = pEntity->GetFrustumElementItem();
        eCRenderContext *      pContext = Item.GetRenderContexts();
        if (bOn)
        {
            ASSERT_NE(dynamic_cast<eCRenderContextDebug *>(pContext), nullptr);
            EXPECT_EQ(pContext->GetEntity(), pEntity);
            EXPECT_EQ(Item.GetPassMask() & 0x140, 0x140);
        }
        else
            EXPECT_EQ(pContext, nullptr);
        pEntity->OnCacheOut();
        pEntity->ReleaseReference();
    }
    pAdmin->SetEnableRenderDebug(bBefore);
}
