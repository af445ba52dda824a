/*
 * Drives eCGuiToolTipCtrl2 through window messages and checks its creation values, background
 * image, hooks, text data and tools. The fixture mounts the string table before a test creates its
 * tip and tool under the shared parent; the test then sends the tip a message and reads counters,
 * texts or sizes back. Tooltip text travels as a reference-counted data object: the tool creates
 * it, the tip hands its text to its text controls, and the creator releases it.
 */
#include <gtest/gtest.h>

#include "engine/components/gui/resources/window/ts_guitooltipctrl2.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "platform/wintypes/ts_wincontrols.h"
#include "tests/engine/ts_guicontroltesting.h"
#include "tests/engine/ts_loctesting.h"
#include "winframe/ts_controls.h"

namespace
{
    // Counts its hooks and vetoes the placing on demand.
    class CHookedToolTip : public eCGuiToolTipCtrl2
    {
    public:
        void OnPopUp() override { ++m_iPopUps; }
        // The flag is written only for a veto; without one the caller's own value decides whether
        // the move goes on.
        void OnTrack(TSBool & a_bPassOn) override
        {
            ++m_iTracks;
            if (m_bVeto)
                a_bPassOn = TSFalse;
        }
        TSI32  m_iPopUps = 0;
        TSI32  m_iTracks = 0;
        TSBool m_bVeto   = TSFalse;
    };

    // The string table "doc" with the key "doc:Hello" ("Hi") beside the GUI.
    class GuiToolTip : public GuiControlTest
    {
    protected:
        void SetUp() override
        {
            // The base SetUp comes first because the sizing below works on m_pParent. At 1000 by
            // 1000 the parent has room for a 400 by 300 tip moved to (55, 65), which reaches to
            // (455, 365).
            GuiControlTest::SetUp();
            ASSERT_TRUE(g_MountLocSandbox(m_Sandbox));
            eCLocAdmin2::GetInstance();
            m_pParent->SetSize(bCPoint(1000, 1000));
        }

        // A panel under the parent whose tooltip text has the key.
        eCGuiPanel2 * MakeTool(char const * a_pcKey)
        {
            eCGuiPanel2 *  pTool = MakeLive<eCGuiPanel2>("tool");
            eCTipLocString Text;
            Text.SetID(bCString(a_pcKey));
            pTool->SetToolTipText(Text);
            return pTool;
        }

        // Sends the tip its own show notification. The header is a local, so its address is good
        // only until the call returns.
        static LRESULT Shown(eCGuiToolTipCtrl2 & a_Tip)
        {
            tagUI_NMHDR Header{};
            Header.hwndFrom = a_Tip.GetHandle();
            Header.code     = TTN_SHOW;
            return a_Tip.SendMessageW(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&Header));
        }

        CEngineFileSandbox m_Sandbox;
    };
} // namespace

TEST_F(GuiToolTip, CreateMakesAVisibleBalloonChildOf400By300)
{
    auto *                     pTip   = MakeLive<CRecordingControl<eCGuiToolTipCtrl2>>("tip", bCPoint(5, 7));
    SGuiCreationRecord const & Record = pTip->m_Record;
    ASSERT_TRUE(Record.m_bSeen);
    EXPECT_TRUE(Record.m_strClass == u"ToolTip");
    EXPECT_TRUE(Record.m_strName == u"tip");
    EXPECT_EQ(Record.m_u32Style, 0x50000040u);
    EXPECT_EQ(Record.m_u32ExStyle, 0u);
    EXPECT_EQ(Record.m_iX, 5);
    EXPECT_EQ(Record.m_iY, 7);
    EXPECT_EQ(Record.m_iWidth, 400);
    EXPECT_EQ(Record.m_iHeight, 300);
    EXPECT_EQ(Record.m_pParent, m_pParent->GetHandle());
    EXPECT_EQ(Record.m_uID, 0xFFFFu);
    ASSERT_NE(pTip->GetToolTipCtrl(), nullptr);
    EXPECT_EQ(ClassName(pTip->GetHandle()), "ToolTip");
    EXPECT_FALSE(pTip->IsDefaultTip());
    // An object whose window was never created has no control to give.
    EXPECT_EQ(MakeDead<eCGuiToolTipCtrl2>()->GetToolTipCtrl(), nullptr);
}

TEST_F(GuiToolTip, TheBackgroundIsElementEight)
{
    eCGuiToolTipCtrl2 * pTip = MakeLive<eCGuiToolTipCtrl2>("tip");
    pTip->SetImgBackground("tip_back");
    EXPECT_EQ(ElementImage(pTip->GetHandle(), 8, 0), "tip_back");
    EXPECT_EQ(pTip->GetImgBackground(), bCString("tip_back"));
    pTip->SetImgBackground("");
    EXPECT_EQ(ElementImage(pTip->GetHandle(), 8, 0), "");
    EXPECT_EQ(pTip->GetImgBackground(), bCString());
    std::vector<SGuiPropertyRow> const aRows = {{"ImgBackground", "Images", "bCString", bEPropertyType_Default, {}}};
    ExpectPropertyTable(eCGuiToolTipCtrl2::GetThisType(), aRows);
}

TEST_F(GuiToolTip, TheShownNotificationCallsOnPopUpOnceAndKeepsTheSize)
{
    CHookedToolTip * pTip = MakeLive<CHookedToolTip>("tip");
    // A tool with a short text: the module would fit the tip to it.
    CFXToolTipCtrl * pCtrl = pTip->GetToolTipCtrl();
    ASSERT_NE(pCtrl, nullptr);
    eCGuiPanel2 * pTool = MakeTool("doc:Hello");
    ASSERT_TRUE(pCtrl->AddToolW(pTool->GetWnd(), u"Hi", nullptr, 0));
    // Read before the notification, so the checks below tell a resized tip from one that never had
    // 400 by 300.
    bCPoint const Before = pTip->GetSize();
    EXPECT_EQ(Shown(*pTip), 0);
    EXPECT_EQ(pTip->m_iPopUps, 1);
    EXPECT_EQ(pTip->GetSize(), Before);
    EXPECT_EQ(Before, bCPoint(400, 300));
}

TEST_F(GuiToolTip, AVetoingOnTrackKeepsTheTipWhereItIs)
{
    struct SCase
    {
        TSBool  m_bVeto;
        bCPoint m_Expected;
    };
    SCase const aCases[] = {{TSTrue, bCPoint(0, 0)}, {TSFalse, bCPoint(55, 65)}};
    for (SCase const & Case : aCases)
    {
        // A fresh tip for each case starts at (0, 0) with its counter at 0. Passed on, the track
        // position (40, 50) puts the tip at (55, 65), 15 further on both axes; vetoed, it stays at
        // (0, 0).
        CHookedToolTip * pTip = MakeLive<CHookedToolTip>("tip");
        pTip->m_bVeto         = Case.m_bVeto;
        pTip->SendMessageW(TTM_TRACKPOSITION, 0, MAKELPARAM(40, 50));
        EXPECT_EQ(pTip->m_iTracks, 1);
        EXPECT_EQ(pTip->GetPosition(), Case.m_Expected) << Case.m_bVeto;
    }
}

TEST_F(GuiToolTip, TheTooltipDataMessageGivesEveryTextControlTheToolsText)
{
    eCGuiToolTipCtrl2 *     pTip = MakeLive<eCGuiToolTipCtrl2>("tip");
    eCGuiTooltipTextCtrl2 * apTexts[2];
    for (eCGuiTooltipTextCtrl2 *& pText : apTexts)
    {
        pText = new eCGuiTooltipTextCtrl2;
        // Listed with the fixture before Create is checked, since a failed ASSERT leaves the test
        // at once.
        m_arrOwned.push_back(pText);
        ASSERT_TRUE(pText->Create("old", bCPoint(0, 0), pTip->GetHandle()));
    }
    eCGuiPanel2 *       pTool = MakeTool("doc:Hello");
    IRKGuiDataObject2 * pData = pTool->CreateToolTipData();
    ASSERT_NE(pData, nullptr);
    eCScriptEventArgs * pOther = eCScriptEventArgs::Spawn(pTool, nullptr);
    ASSERT_NE(pOther, nullptr);

    // Nothing, and nothing of another kind, changes nothing.
    EXPECT_FALSE(pTip->SendGameMessage(0x8016, 0, 0));
    // The message carries a plain integer, so the object is first converted to the interface
    // pointer the receiver expects; with several bases that address can differ from the object's
    // own.
    EXPECT_FALSE(
        pTip->SendGameMessage(0x8016, reinterpret_cast<std::intptr_t>(static_cast<IRKGuiDataObject2 *>(pOther)), 0));
    for (eCGuiTooltipTextCtrl2 * pText : apTexts)
    {
        EXPECT_EQ(bCString(pText->GetText()), bCString("old"));
        EXPECT_EQ(pText->GetSize(), bCPoint(100, 60));
    }
    // The data is never consumed: both controls take the text and fit it.
    EXPECT_FALSE(pTip->SendGameMessage(0x8016, reinterpret_cast<std::intptr_t>(pData), 0));
    for (eCGuiTooltipTextCtrl2 * pText : apTexts)
    {
        EXPECT_EQ(bCString(pText->GetText()), bCString("Hi"));
        EXPECT_NE(pText->GetSize(), bCPoint(100, 60));
    }
    pOther->Release();
    // A count of 0 shows that neither the tip nor its text controls kept a reference.
    EXPECT_EQ(pData->Release(), 0u);
}

TEST_F(GuiToolTip, TheDataObjectCountsItsReferencesAndLeavesTheToolAlone)
{
    EXPECT_EQ(eCGuiTooltipData2::Spawn(nullptr), nullptr);
    eCGuiPanel2 *       pTool = MakeTool("doc:Hello");
    eCGuiTooltipData2 * pData = eCGuiTooltipData2::Spawn(pTool);
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pData->GetToolWindow(), pTool);
    // Spawn hands over one reference and each QueryInterface adds one, so the count stands at 3
    // and the releases answer 2, 1 and 0.
    void * pSame = nullptr;
    EXPECT_EQ(pData->QueryInterface(IID_IRKGuiDataObject2, &pSame), RK_S_OK);
    EXPECT_EQ(pData->QueryInterface(IID_IRKGuiDataObject2, &pSame), RK_S_OK);
    EXPECT_EQ(pData->Release(), 2u);
    EXPECT_EQ(pData->Release(), 1u);
    EXPECT_EQ(pData->Release(), 0u);
    EXPECT_TRUE(pTool->IsWindow());
    // A tool without a tooltip text gives no data.
    EXPECT_EQ(MakeTool("")->CreateToolTipData(), nullptr);
}

TEST_F(GuiToolTip, ATipWithAnEmptyNameServesEveryWindowWithAnEmptyToolTip)
{
    eCGuiToolTipCtrl2 * pTip  = MakeLive<eCGuiToolTipCtrl2>("");
    CFXToolTipCtrl *    pCtrl = pTip->GetToolTipCtrl();
    ASSERT_NE(pCtrl, nullptr);
    eCGuiPanel2 * pPlain = MakeTool("");
    eCGuiPanel2 * pNamed = MakeTool("");
    // This sets the tooltip's name, not its text key. The empty name of pPlain equals the tip's
    // and "other" does not, so only one of the two attachments adds a tool.
    pNamed->SetToolTip(bCString("other"));
    pPlain->AttachToolTip(pTip);
    pNamed->AttachToolTip(pTip);
    EXPECT_EQ(pCtrl->GetToolCount(), 1);
}
