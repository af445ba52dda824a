// The script-bound controls and their event-argument objects: the objects'
// defaults and protocol, game and window messages to the controls, what
// each control takes back from its object, the rows a script fills, and
// drags between a script-bound list and a script-bound static.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/window/ts_guidragdrop2.h"
#include "engine/components/gui/resources/window/ts_scriptedit.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "engine/components/gui/resources/window/ts_scriptlistctrl.h"
#include "engine/components/gui/resources/window/ts_scriptprogressbar.h"
#include "engine/components/gui/resources/window/ts_scriptradiobutton.h"
#include "engine/components/gui/resources/window/ts_scriptstatic.h"
#include "engine/components/gui/resources/window/ts_scripttrackbar.h"
#include "engine/core/ts_componenttable.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "platform/wintypes/ts_wincontrols.h"
#include "tests/engine/ts_guicontroltesting.h"
#include "tests/engine/ts_scriptadmintesting.h"
#include "winframe/ts_controls.h"

namespace
{
    // What the test scripts saw and what they answer.
    struct SScriptControlLog
    {
        std::vector<std::string> m_arrSeen;
        std::intptr_t            m_iAnswer  = 0;
        void *                   m_pNewData = nullptr;
        eCGuiWindow2 *           m_pRelease = nullptr;
        IRKGuiWnd2 *             m_pEnterTo = nullptr;
        // Row texts an update script answers, by row; empty: 0.
        std::vector<bCUnicodeString> m_arrRows;
        std::vector<bool>            m_arrRowGiven;
    };
    SScriptControlLog g_ScriptControlLog;

    std::string ScriptControlText(bCUnicodeString const & a_strText)
    {
        return bCString(a_strText).GetText();
    }

    class ScriptControls : public GuiControlTest
    {
    protected:
        void SetUp() override
        {
            GuiControlTest::SetUp();
            m_pAdmin           = new gCScriptAdmin;
            g_ScriptControlLog = SScriptControlLog();
        }
        void TearDown() override
        {
            for (eCGuiWindow2 * pWindow : m_arrOwned)
                pWindow->ReleaseReference();
            m_arrOwned.clear();
            m_arrProxies.clear();
            m_pAdmin->ReleaseReference();
            g_RemoveComponentRows(&gCScriptAdmin::ms_Row);
            GuiControlTest::TearDown();
        }

        // A handler naming the test function under the name.
        eCScriptProxyScript Bound(char const * a_pcName, gCScriptAdmin::eFTestScript a_pfnScript)
        {
            m_arrProxies.push_back(std::make_unique<eCScriptProxyScript>(bCString(a_pcName)));
            eSScriptBase * pEntry   = m_arrProxies.back()->GetScript();
            pEntry->m_pfnFunction   = reinterpret_cast<eSScriptBase::eFScriptFunction>(a_pfnScript);
            pEntry->m_pScriptModule = m_pAdmin;
            return *m_arrProxies.back();
        }

        gCScriptAdmin *                                   m_pAdmin = nullptr;
        std::vector<std::unique_ptr<eCScriptProxyScript>> m_arrProxies;
    };

    // Records the message of the object and answers the chosen value.
    std::intptr_t ScriptControlRecordMessage(std::intptr_t a_iParam)
    {
        auto * pArgs = reinterpret_cast<eCScriptEventArgs *>(a_iParam);
        g_ScriptControlLog.m_arrSeen.push_back(std::to_string(pArgs->GetMsgID()) + " " +
                                               std::to_string(pArgs->GetParamA()) + " " +
                                               std::to_string(pArgs->GetParamB()));
        return g_ScriptControlLog.m_iAnswer;
    }

    // Records the script data the object carries, then replaces it.
    std::intptr_t ScriptControlRecordData(std::intptr_t a_iParam)
    {
        auto * pArgs = reinterpret_cast<eCScriptEventArgs *>(a_iParam);
        g_ScriptControlLog.m_arrSeen.push_back(std::to_string(reinterpret_cast<std::intptr_t>(pArgs->GetScriptData())));
        pArgs->SetScriptData(g_ScriptControlLog.m_pNewData);
        return 0;
    }
} // namespace

// --- event arguments ------------------------------------------------------------------------

TEST_F(ScriptControls, AnObjectForAControlWithoutWindowHoldsTheDefaults)
{
    int iData = 0;
    struct SCase
    {
        char const *                                    m_pcKind;
        std::function<eCScriptEventArgs *(void *)>      m_fnSpawn;
        std::function<std::string(eCScriptEventArgs *)> m_fnKind;
    };
    eCScriptEdit *           pEdit    = MakeDead<eCScriptEdit>();
    eCScriptRadioButton *    pRadio   = MakeDead<eCScriptRadioButton>();
    eCScriptListCtrl *       pList    = MakeDead<eCScriptListCtrl>();
    eCScriptProgressbar *    pBar     = MakeDead<eCScriptProgressbar>();
    eCScriptStatic *         pStatic  = MakeDead<eCScriptStatic>();
    eCScriptTrackbar *       pTrack   = MakeDead<eCScriptTrackbar>();
    std::vector<SCase> const arrCases = {
        {"edit", [&](void * p) { return eCEditEventArgs::Spawn(pEdit, p); },
         [](eCScriptEventArgs * a) { return std::to_string(dynamic_cast<eCEditEventArgs *>(a)->GetFocus()); }},
        {"button", [&](void * p) { return eCButtonEventArgs::Spawn(pRadio, p); },
         [](eCScriptEventArgs * a)
         {
             auto * b = dynamic_cast<eCButtonEventArgs *>(a);
             return std::to_string(b->GetChecked()) + "[" + b->GetImgPushFaceNormal().GetText() +
                    b->GetImgPushFacePushed().GetText() + b->GetImgPushFaceHot().GetText() +
                    b->GetImgPushFaceDisabled().GetText() + b->GetImgOverlay().GetText() + "]";
         }},
        {"list", [&](void * p) { return eCListCtrlEventArgs::Spawn(pList, p); },
         [](eCScriptEventArgs * a)
         {
             auto * l = dynamic_cast<eCListCtrlEventArgs *>(a);
             return std::to_string(l->GetItemCount()) + " " + std::to_string(l->GetKeyCode()) + " " +
                    std::to_string(l->GetItemIndex()) + " " + std::to_string(l->GetItemData() == nullptr) + " " +
                    std::to_string(l->GetUpdateData()) + " " + std::to_string(l->GetDragAction()) + " " +
                    std::to_string(l->GetDropResult()) + " " + std::to_string(l->GetSenderArgs() == nullptr);
         }},
        {"progress", [&](void * p) { return eCProgressbarEventArgs::Spawn(pBar, p); },
         [](eCScriptEventArgs * a)
         {
             auto * b = dynamic_cast<eCProgressbarEventArgs *>(a);
             return std::to_string(b->GetPos()) + " " + std::to_string(b->GetRangeMin()) + " " +
                    std::to_string(b->GetRangeMax()) + " " + std::to_string(b->GetStep());
         }},
        {"static", [&](void * p) { return eCStaticEventArgs::Spawn(pStatic, p); },
         [](eCScriptEventArgs * a)
         {
             auto * s = dynamic_cast<eCStaticEventArgs *>(a);
             return std::to_string(s->GetDragAction()) + " " + std::to_string(s->GetDropResult()) + " [" +
                    s->GetImgBackground().GetText() + "]";
         }},
        {"track", [&](void * p) { return eCTrackbarEventArgs::Spawn(pTrack, p); },
         [](eCScriptEventArgs * a)
         {
             auto * t = dynamic_cast<eCTrackbarEventArgs *>(a);
             return std::to_string(t->GetRangeMin()) + " " + std::to_string(t->GetRangeMax()) + " " +
                    std::to_string(t->GetPos());
         }},
    };
    std::vector<std::string> const arrKinds = {"0", "0[]", "-1 -1 -1 1 0 -1 -1 1", "5 0 10 1", "-1 -1 []", "0 10 5"};
    for (std::size_t i = 0; i < arrCases.size(); ++i)
    {
        SCase const &       Case  = arrCases[i];
        eCScriptEventArgs * pArgs = Case.m_fnSpawn(&iData);
        ASSERT_NE(pArgs, nullptr) << Case.m_pcKind;
        EXPECT_EQ(ScriptControlText(pArgs->GetControlText()), "") << Case.m_pcKind;
        EXPECT_EQ(pArgs->GetWindowID(), 0xFFFFFFFFu) << Case.m_pcKind;
        EXPECT_FALSE(pArgs->GetVisible()) << Case.m_pcKind;
        EXPECT_FALSE(pArgs->GetEnabled()) << Case.m_pcKind;
        EXPECT_EQ(pArgs->GetDlgResult(), -1) << Case.m_pcKind;
        EXPECT_EQ(pArgs->GetScriptData(), &iData) << Case.m_pcKind;
        EXPECT_EQ(pArgs->GetMsgID(), -1) << Case.m_pcKind;
        EXPECT_EQ(pArgs->GetParamA(), 0) << Case.m_pcKind;
        EXPECT_EQ(pArgs->GetParamB(), 0) << Case.m_pcKind;
        EXPECT_EQ(Case.m_fnKind(pArgs), arrKinds[i]) << Case.m_pcKind;
        // The one reference is the caller's.
        EXPECT_EQ(pArgs->Release(), 0u) << Case.m_pcKind;
    }
    // Without any control at all the same defaults.
    eCProgressbarEventArgs * pNone = eCProgressbarEventArgs::Spawn(nullptr, nullptr);
    ASSERT_NE(pNone, nullptr);
    EXPECT_EQ(pNone->GetPos(), 5);
    EXPECT_EQ(pNone->Release(), 0u);
}

TEST_F(ScriptControls, AnObjectReadsItsLiveControl)
{
    eCScriptProgressbar * pBar = MakeLive<eCScriptProgressbar>("bar");
    pBar->SetID(7);
    pBar->SetRangeMin(20);
    pBar->SetRangeMax(40);
    pBar->SetPos(30);
    pBar->SetStep(3);
    pBar->SetDisabled(TSTrue);
    auto * pBarArgs = dynamic_cast<eCProgressbarEventArgs *>(pBar->GenerateEventArgs());
    ASSERT_NE(pBarArgs, nullptr);
    EXPECT_EQ(ScriptControlText(pBarArgs->GetControlText()), "bar");
    EXPECT_EQ(pBarArgs->GetWindowID(), 7u);
    EXPECT_TRUE(pBarArgs->GetVisible());
    EXPECT_FALSE(pBarArgs->GetEnabled());
    EXPECT_EQ(pBarArgs->GetPos(), 30);
    EXPECT_EQ(pBarArgs->GetRangeMin(), 20);
    EXPECT_EQ(pBarArgs->GetRangeMax(), 40);
    EXPECT_EQ(pBarArgs->GetStep(), 3);
    pBarArgs->Release();

    // An indeterminate button reads unchecked; a checked one checked.
    eCScriptRadioButton * pRadio = MakeLive<eCScriptRadioButton>("r");
    for (eECheckState enuState : {eECheckState_Indeterminate, eECheckState_Checked})
    {
        pRadio->SetCheckState(enuState);
        auto * pArgs = dynamic_cast<eCButtonEventArgs *>(pRadio->GenerateEventArgs());
        ASSERT_NE(pArgs, nullptr);
        EXPECT_EQ(pArgs->GetChecked(), enuState == eECheckState_Checked) << enuState;
        pArgs->Release();
    }
}

TEST_F(ScriptControls, AListObjectReadsTheSelectedRowOrTheWindowText)
{
    eCScriptListCtrl * pList = MakeLive<eCScriptListCtrl>("the list");
    std::u16string     strLong(300, u'w');
    std::u16string     strFirst = u"first";
    for (std::u16string const * pText : {&strFirst, &strLong})
    {
        tagUI_LVITEMW Item{};
        Item.mask    = LVIF_TEXT | LVIF_PARAM;
        Item.iItem   = -1;
        Item.pszText = const_cast<TSWChar *>(pText->c_str());
        Item.lParam  = pText == &strFirst ? 0x1234 : 0x5678;
        ASSERT_TRUE(pList->InsertItem(Item));
    }
    struct SCase
    {
        TSI32       m_iSelect;
        std::string m_strText;
        TSI32       m_iIndex;
        void *      m_pData;
    };
    SCase const aCases[] = {
        {-1, "the list", -1, nullptr},
        {0, "first", 0, reinterpret_cast<void *>(0x1234)},
        // At most 255 units of a row.
        {1, std::string(255, 'w'), 1, reinterpret_cast<void *>(0x5678)},
    };
    for (SCase const & Case : aCases)
    {
        pList->SetSelectionIndex(Case.m_iSelect);
        auto * pArgs = dynamic_cast<eCListCtrlEventArgs *>(pList->GenerateEventArgs());
        ASSERT_NE(pArgs, nullptr);
        EXPECT_EQ(ScriptControlText(pArgs->GetControlText()), Case.m_strText) << Case.m_iSelect;
        EXPECT_EQ(pArgs->GetItemIndex(), Case.m_iIndex) << Case.m_iSelect;
        EXPECT_EQ(pArgs->GetItemData(), Case.m_pData) << Case.m_iSelect;
        EXPECT_EQ(pArgs->GetItemCount(), 2) << Case.m_iSelect;
        pArgs->Release();
    }
    // No selection: the window text is cut to 256.
    pList->SetSelectionIndex(-1);
    pList->SetText(bCUnicodeString(strLong.c_str()));
    eCScriptEventArgs * pArgs = pList->GenerateEventArgs();
    EXPECT_EQ(pArgs->GetControlText().GetLength(), 256);
    pArgs->Release();
}

TEST_F(ScriptControls, TheObjectIsADataObjectAndNoResultIsMinusOne)
{
    eCEditEventArgs * pArgs = eCEditEventArgs::Spawn(nullptr, nullptr);
    ASSERT_NE(pArgs, nullptr);
    pArgs->SetDlgResult(0xFFFFFFFF);
    EXPECT_EQ(pArgs->GetDlgResult(), -1);
    pArgs->SetDlgResult(3);
    EXPECT_EQ(pArgs->GetDlgResult(), 3);

    void * pFirst  = nullptr;
    void * pSecond = nullptr;
    EXPECT_EQ(pArgs->QueryInterface(IID_IRKGuiDataObject2, &pFirst), 0x10000000u);
    EXPECT_EQ(pArgs->QueryInterface(IID_IRKGuiDataObject2, &pSecond), 0x10000000u);
    EXPECT_EQ(pFirst, pSecond);
    EXPECT_EQ(pFirst, static_cast<IRKGuiDataObject2 *>(pArgs));
    void * pRoot = nullptr;
    EXPECT_EQ(pArgs->QueryInterface(IID_IRKUnknown, &pRoot), 0x10000000u);
    EXPECT_EQ(pRoot, static_cast<IRKUnknown *>(pArgs));
    void * pOther = &pRoot;
    EXPECT_EQ(pArgs->QueryInterface(IID_IRKGuiDropSource2, &pOther), 0x0FFFFFFFu);
    EXPECT_EQ(pOther, nullptr);
    // Four references: the spawner's and three answered queries.
    EXPECT_EQ(pArgs->Release(), 3u);
    EXPECT_EQ(pArgs->Release(), 2u);
    EXPECT_EQ(pArgs->Release(), 1u);
    EXPECT_EQ(pArgs->Release(), 0u);

    // A checked cast to another kind is null.
    eCScriptEventArgs * pPlain = eCScriptEventArgs::Spawn(nullptr, nullptr);
    EXPECT_EQ(dynamic_cast<eCEditEventArgs *>(pPlain), nullptr);
    EXPECT_EQ(dynamic_cast<eCScriptEventArgs *>(static_cast<IRKGuiDataObject2 *>(pPlain)), pPlain);
    pPlain->Release();
}

// --- game and window messages ----------------------------------------------------------------

TEST_F(ScriptControls, TheInitialisationMessageReachesEveryControlAndIsNeverConsumed)
{
    eCScriptEdit *        pEdit = MakeLive<eCScriptEdit>("e");
    eCScriptProgressbar * pBar  = MakeLive<eCScriptProgressbar>("b");
    eCScriptStatic *      pText = MakeLive<eCScriptStatic>("s");
    // Only the edit runs an OnInit, which replaces the data.
    int iOpener = 0, iReplaced = 0;
    pEdit->SetOnInit(Bound("Test_RecordData", &ScriptControlRecordData));
    g_ScriptControlLog.m_pNewData = &iReplaced;
    EXPECT_FALSE(m_pParent->SendGameMessage(0x8003, reinterpret_cast<std::intptr_t>(&iOpener), 0));
    EXPECT_EQ(g_ScriptControlLog.m_arrSeen,
              std::vector<std::string>{std::to_string(reinterpret_cast<std::intptr_t>(&iOpener))});
    EXPECT_EQ(pEdit->GetScriptData(), &iReplaced);
    EXPECT_EQ(pBar->GetScriptData(), &iOpener);
    EXPECT_EQ(pText->GetScriptData(), &iOpener);
    // The next object carries the new data.
    eCScriptEventArgs * pArgs = pEdit->GenerateEventArgs();
    EXPECT_EQ(pArgs->GetScriptData(), &iReplaced);
    pArgs->Release();
}

TEST_F(ScriptControls, AGameMessageIsConsumedOnlyByAScriptAnsweringNonZero)
{
    struct SCase
    {
        char const *  m_pcWhat;
        bool          m_bBound;
        std::intptr_t m_iAnswer;
        bool          m_bConsumed;
    };
    SCase const aCases[] = {
        {"no handler", false, 1, false},
        {"answer 0", true, 0, false},
        {"answer 1", true, 1, true},
        {"answer -1", true, -1, true},
    };
    for (SCase const & Case : aCases)
    {
        eCScriptTrackbar * pTrack = MakeLive<eCScriptTrackbar>("t");
        if (Case.m_bBound)
            pTrack->SetOnGameMsg(Bound("Test_RecordMessage", &ScriptControlRecordMessage));
        g_ScriptControlLog.m_arrSeen.clear();
        g_ScriptControlLog.m_iAnswer = Case.m_iAnswer;
        EXPECT_EQ(static_cast<bool>(pTrack->SendGameMessage(0x8010, 11, 22)), Case.m_bConsumed) << Case.m_pcWhat;
        EXPECT_EQ(g_ScriptControlLog.m_arrSeen,
                  Case.m_bBound ? std::vector<std::string>{"32784 11 22"} : std::vector<std::string>{})
            << Case.m_pcWhat;
    }
}

TEST_F(ScriptControls, EachKindTakesItsFieldsBackInItsOrder)
{
    // Range and position together: the order decides where the position
    // ends up, as the window keeps it inside the range it has.
    eCScriptProgressbar * pBar = MakeLive<eCScriptProgressbar>("b");
    pBar->SetRangeMin(0);
    pBar->SetRangeMax(100);
    pBar->SetOnPaint(Bound("Test_ProgressApply",
                           [](std::intptr_t a_iParam) -> std::intptr_t
                           {
                               auto * pArgs = dynamic_cast<eCProgressbarEventArgs *>(
                                   reinterpret_cast<eCScriptEventArgs *>(a_iParam));
                               pArgs->SetPos(150);
                               pArgs->SetRangeMin(100);
                               pArgs->SetRangeMax(200);
                               pArgs->SetStep(7);
                               pArgs->SetControlText(bCUnicodeString("half"));
                               return 0;
                           }));
    pBar->GetHandle()->SendMessageW(WM_PAINT, 0, 0);
    // The position came first and was kept at the old maximum.
    EXPECT_EQ(pBar->GetPos(), 100);
    EXPECT_EQ(pBar->GetRangeMin(), 100);
    EXPECT_EQ(pBar->GetRangeMax(), 200);
    EXPECT_EQ(pBar->GetStep(), 7);
    EXPECT_EQ(ScriptControlText(pBar->GetText()), "half");

    // The track bar takes the range first, then the position; not the text.
    eCScriptTrackbar * pTrack = MakeLive<eCScriptTrackbar>("t");
    pTrack->SetOnSelectChange(Bound("Test_TrackApply",
                                    [](std::intptr_t a_iParam) -> std::intptr_t
                                    {
                                        auto * pArgs = dynamic_cast<eCTrackbarEventArgs *>(
                                            reinterpret_cast<eCScriptEventArgs *>(a_iParam));
                                        g_ScriptControlLog.m_arrSeen.push_back(std::to_string(pArgs->GetPos()));
                                        pArgs->SetRangeMin(20);
                                        pArgs->SetRangeMax(40);
                                        pArgs->SetPos(30);
                                        pArgs->SetControlText(bCUnicodeString("ignored"));
                                        return 0;
                                    }));
    // The bar reports the new position to its parent, which hands the
    // report back to the bar: the object carries the position reported.
    pTrack->SetPos(3);
    // What the bar reports while it takes the script's values does not
    // run the script again.
    EXPECT_EQ(g_ScriptControlLog.m_arrSeen, std::vector<std::string>{"3"});
    // The next report from outside does, once.
    m_pParent->GetHandle()->SendMessageW(WM_HSCROLL, 0, reinterpret_cast<LPARAM>(pTrack->GetHandle()));
    EXPECT_EQ(g_ScriptControlLog.m_arrSeen, (std::vector<std::string>{"3", "30"}));
    EXPECT_EQ(pTrack->GetRangeMin(), 20);
    EXPECT_EQ(pTrack->GetRangeMax(), 40);
    EXPECT_EQ(pTrack->GetPos(), 30);
    EXPECT_EQ(ScriptControlText(pTrack->GetText()), "t");
}

TEST_F(ScriptControls, TheRadioButtonTakesOnlyAButtonObject)
{
    eCScriptRadioButton * pRadio = MakeLive<eCScriptRadioButton>("r");
    pRadio->SetVisible(TSTrue);
    eCScriptProxyScript Hide = Bound("Test_RadioHide",
                                     [](std::intptr_t a_iParam) -> std::intptr_t
                                     {
                                         auto * pArgs = reinterpret_cast<eCScriptEventArgs *>(a_iParam);
                                         pArgs->SetVisible(false);
                                         pArgs->SetDlgResult(4);
                                         pArgs->SetControlText(bCUnicodeString("new"));
                                         if (auto * pButton = dynamic_cast<eCButtonEventArgs *>(pArgs))
                                         {
                                             pButton->SetChecked(true);
                                             pButton->SetImgPushFaceHot(bCString("face_hot"));
                                             pButton->SetImgOverlay(bCString("ovl"));
                                         }
                                         return 0;
                                     });
    // A plain object: nothing at all, not even visibility.
    eCScriptEventArgs * pPlain = eCScriptEventArgs::Spawn(pRadio, nullptr);
    EXPECT_TRUE(pRadio->CallScriptEvent(Hide, pPlain, nullptr));
    pPlain->Release();
    EXPECT_TRUE(pRadio->GetVisible());
    EXPECT_EQ(ScriptControlText(pRadio->GetText()), "r");
    // Its own kind: everything.
    eCScriptEventArgs * pOwn = pRadio->GenerateEventArgs();
    EXPECT_TRUE(pRadio->CallScriptEvent(Hide, pOwn, nullptr));
    pOwn->Release();
    EXPECT_FALSE(pRadio->GetVisible());
    EXPECT_EQ(ScriptControlText(pRadio->GetText()), "new");
    EXPECT_EQ(static_cast<eECheckState>(pRadio->GetCheckState()), eECheckState_Checked);
    EXPECT_EQ(std::string(pRadio->GetImgPushFaceHot().GetText()), "face_hot");
    EXPECT_EQ(std::string(pRadio->GetImgOverlay().GetName().GetText()), "ovl");
}

TEST_F(ScriptControls, AChangeTheScriptMakesDuringOnChangeFiresNoSecondOnChange)
{
    static eCScriptEdit * s_pEdit = nullptr;
    s_pEdit                       = MakeLive<eCScriptEdit>("abc");
    s_pEdit->SetOnChange(Bound("Test_EditAppend",
                               [](std::intptr_t a_iParam) -> std::intptr_t
                               {
                                   auto * pArgs = reinterpret_cast<eCScriptEventArgs *>(a_iParam);
                                   g_ScriptControlLog.m_arrSeen.push_back(ScriptControlText(pArgs->GetControlText()));
                                   pArgs->SetVisible(true);
                                   pArgs->SetEnabled(true);
                                   pArgs->SetControlText(pArgs->GetControlText() + bCUnicodeString("x"));
                                   // The change notice again, from inside.
                                   s_pEdit->GetHandle()->SendMessageW(WM_KEYDOWN, VK_RETURN, 0);
                                   return 0;
                               }));
    s_pEdit->GetHandle()->SendMessageW(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(g_ScriptControlLog.m_arrSeen, std::vector<std::string>{"abc"});
    EXPECT_EQ(ScriptControlText(s_pEdit->GetText()), "abcx");
    // The next change from outside fires again, once.
    s_pEdit->GetHandle()->SendMessageW(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(g_ScriptControlLog.m_arrSeen, (std::vector<std::string>{"abc", "abcx"}));
    EXPECT_EQ(ScriptControlText(s_pEdit->GetText()), "abcxx");
}

TEST_F(ScriptControls, AScriptMayReleaseItsControlDuringOnClick)
{
    auto * pRadio = new eCScriptRadioButton;
    ASSERT_TRUE(pRadio->Create("r", bCPoint(0, 0), m_pParent->GetHandle()));
    g_ScriptControlLog.m_pRelease = pRadio;
    pRadio->SetOnClick(Bound("Test_ReleaseSelf",
                             [](std::intptr_t) -> std::intptr_t
                             {
                                 g_ScriptControlLog.m_arrSeen.push_back("click");
                                 g_ScriptControlLog.m_pRelease->DeleteWindow();
                                 g_ScriptControlLog.m_pRelease->ReleaseReference();
                                 return 0;
                             }));
    pRadio->GetHandle()->SendMessageW(BM_CLICK, 0, 0);
    EXPECT_EQ(g_ScriptControlLog.m_arrSeen, std::vector<std::string>{"click"});
}

TEST_F(ScriptControls, ProgressAndTrackBarsAndTheStaticAreMadeOpaque)
{
    eCScriptProgressbar * pBar    = MakeLive<eCScriptProgressbar>("b");
    eCScriptTrackbar *    pTrack  = MakeLive<eCScriptTrackbar>("t");
    eCScriptStatic *      pStatic = MakeLive<eCScriptStatic>("s");
    eCGuiStatic2 *        pPlain  = MakeLive<eCGuiStatic2>("p");
    EXPECT_FALSE(pBar->GetTransparent());
    EXPECT_FALSE(pTrack->GetTransparent());
    EXPECT_FALSE(pStatic->GetTransparent());
    EXPECT_TRUE(pPlain->GetTransparent());
}

TEST_F(ScriptControls, TheEventPropertiesAreRegisteredInOrder)
{
    auto Events = [](std::vector<char const *> const & a_arrNames)
    {
        std::vector<SGuiPropertyRow> arrRows;
        for (char const * pcName : a_arrNames)
            arrRows.push_back({pcName, "Events", "eCScriptProxyScript", bEPropertyType_Category, {}});
        return arrRows;
    };
    ExpectPropertyTable(eCScriptEdit::GetThisType(),
                        Events({"OnInit", "OnDestroy", "OnPaint", "OnChange", "OnGameMsg"}));
    ExpectPropertyTable(eCScriptProgressbar::GetThisType(), Events({"OnInit", "OnDestroy", "OnPaint", "OnGameMsg"}));
    std::vector<SGuiPropertyRow> arrRadio = Events({"OnInit", "OnDestroy", "OnPaint", "OnClick", "OnGameMsg"});
    arrRadio.push_back({"ImgOverlay", "Owner Draw", "eCGuiBitmapProxy2", bEPropertyType_Category, {}});
    ExpectPropertyTable(eCScriptRadioButton::GetThisType(), arrRadio);
    ExpectPropertyTable(eCScriptTrackbar::GetThisType(),
                        Events({"OnInit", "OnDestroy", "OnPaint", "OnGameMsg", "OnSelectChange"}));
    ExpectPropertyTable(eCScriptStatic::GetThisType(),
                        Events({"OnInit", "OnDestroy", "OnPaint", "OnGameMsg", "OnDragAction", "OnDropResult"}));
    ExpectPropertyTable(eCScriptListCtrl::GetThisType(),
                        Events({"OnInit", "OnDestroy", "OnPaint", "OnMouse", "OnGameMsg", "OnItemChanged",
                                "OnItemActivate", "OnKeyDown", "OnDragAction", "OnDropResult", "OnUpdateData"}));
}

// --- the list's rows and mouse ----------------------------------------------------------------

TEST_F(ScriptControls, AnUpdateScriptFillsTheRowsItAnswersFor)
{
    eCScriptListCtrl * pList  = MakeLive<eCScriptListCtrl>("l");
    CFXListCtrl *      pFrame = pList->GetWndAs<CFXListCtrl>();
    ASSERT_NE(pFrame, nullptr);
    for (TSI32 iColumn = 0; iColumn < 3; ++iColumn)
    {
        tagUI_LVCOLUMNW Column{};
        Column.mask     = LVCF_WIDTH | LVCF_TEXT;
        Column.cx       = 50;
        Column.pszText  = const_cast<TSWChar *>(u"c");
        Column.iSubItem = iColumn;
        pFrame->InsertColumn(iColumn, &Column);
    }
    auto Fill = [&]
    {
        pList->SetItemCount(0, 0);
        for (TSI32 iRow = 0; iRow < 3; ++iRow)
        {
            tagUI_LVITEMW Item{};
            Item.mask    = LVIF_TEXT;
            Item.iItem   = iRow;
            Item.pszText = const_cast<TSWChar *>(u"old");
            pList->InsertItem(Item);
            for (TSI32 iColumn = 1; iColumn < 3; ++iColumn)
            {
                std::u16string strText = u"old" + std::u16string(1, static_cast<char16_t>(u'0' + iColumn));
                tagUI_LVITEMW  Sub{};
                Sub.mask     = LVIF_TEXT;
                Sub.iItem    = iRow;
                Sub.iSubItem = iColumn;
                Sub.pszText  = strText.data();
                pList->SetItem(Sub);
            }
        }
    };
    auto Row = [&](TSI32 a_iRow)
    {
        return ScriptControlText(pFrame->GetItemText(a_iRow, 0)) + "," +
               ScriptControlText(pFrame->GetItemText(a_iRow, 1)) + "," +
               ScriptControlText(pFrame->GetItemText(a_iRow, 2));
    };
    g_ScriptControlLog.m_arrRows     = {bCUnicodeString("a|b|c"), bCUnicodeString(), bCUnicodeString("x")};
    g_ScriptControlLog.m_arrRowGiven = {true, false, true};
    pList->SetOnUpdateData(Bound("Test_UpdateRow",
                                 [](std::intptr_t a_iRow) -> std::intptr_t
                                 {
                                     g_ScriptControlLog.m_arrSeen.push_back(std::to_string(a_iRow));
                                     if (!g_ScriptControlLog.m_arrRowGiven[static_cast<std::size_t>(a_iRow)])
                                         return 0;
                                     return reinterpret_cast<std::intptr_t>(
                                         &g_ScriptControlLog.m_arrRows[static_cast<std::size_t>(a_iRow)]);
                                 }));
    struct SCase
    {
        char const *             m_pcWhat;
        bool                     m_bUpdate;
        std::vector<std::string> m_arrCalls;
        std::vector<std::string> m_arrRows;
    };
    SCase const aCases[] = {
        {"update", true, {"0", "1", "2"}, {"a,b,c", "old,old1,old2", "x,old1,old2"}},
        {"no update", false, {}, {"old,old1,old2", "old,old1,old2", "old,old1,old2"}},
    };
    for (SCase const & Case : aCases)
    {
        Fill();
        g_ScriptControlLog.m_arrSeen.clear();
        auto * pArgs = dynamic_cast<eCListCtrlEventArgs *>(pList->GenerateEventArgs());
        ASSERT_NE(pArgs, nullptr);
        pArgs->SetVisible(true);
        pArgs->SetEnabled(true);
        pArgs->SetUpdateData(Case.m_bUpdate);
        pArgs->SetItemCount(3);
        pArgs->SetControlText(bCUnicodeString("shown"));
        pList->OnScriptEvent(pArgs, 0);
        pArgs->Release();
        EXPECT_EQ(g_ScriptControlLog.m_arrSeen, Case.m_arrCalls) << Case.m_pcWhat;
        EXPECT_EQ(pList->GetItemCount(), 3) << Case.m_pcWhat;
        for (TSI32 iRow = 0; iRow < 3; ++iRow)
            EXPECT_EQ(Row(iRow), Case.m_arrRows[static_cast<std::size_t>(iRow)]) << Case.m_pcWhat << " " << iRow;
        // The text is applied either way.
        EXPECT_EQ(ScriptControlText(pList->GetText()), "shown") << Case.m_pcWhat;
    }
}

TEST_F(ScriptControls, AMouseScriptAnsweringMoreThanZeroKeepsThePressFromTheList)
{
    struct SCase
    {
        std::intptr_t m_iAnswer;
        bool          m_bListSees;
    };
    SCase const aCases[] = {{1, false}, {0, true}, {-1, true}};
    for (SCase const & Case : aCases)
    {
        eCScriptListCtrl * pList = MakeLive<eCScriptListCtrl>("l");
        tagUI_LVITEMW      Item{};
        Item.mask    = LVIF_TEXT;
        Item.iItem   = 0;
        Item.pszText = const_cast<TSWChar *>(u"row");
        ASSERT_TRUE(pList->InsertItem(Item));
        pList->SetSelectionIndex(-1);
        pList->SetOnMouse(Bound("Test_Mouse", &ScriptControlRecordMessage));
        g_ScriptControlLog.m_arrSeen.clear();
        g_ScriptControlLog.m_iAnswer = Case.m_iAnswer;
        // A press on the first row selects it unless the script keeps it.
        pList->GetHandle()->SendMessageW(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        EXPECT_EQ(g_ScriptControlLog.m_arrSeen,
                  std::vector<std::string>{std::to_string(WM_LBUTTONDOWN) + " " + std::to_string(MK_LBUTTON) + " " +
                                           std::to_string(MAKELPARAM(5, 5))})
            << Case.m_iAnswer;
        EXPECT_EQ(pList->GetSelectionIndex() == 0, Case.m_bListSees) << Case.m_iAnswer;
    }
}

// --- drag and drop -----------------------------------------------------------------------------

namespace
{
    // What the drag scripts saw, one line per call.
    std::intptr_t ScriptControlRecordDrag(std::intptr_t a_iParam)
    {
        auto *      pArgs = reinterpret_cast<eCScriptEventArgs *>(a_iParam);
        std::string strLine;
        if (auto * pList = dynamic_cast<eCListCtrlEventArgs *>(pArgs))
            strLine = "list " + std::to_string(pList->GetDragAction()) + " " + std::to_string(pList->GetDropResult()) +
                      " item " + std::to_string(pList->GetItemIndex());
        else if (auto * pStatic = dynamic_cast<eCStaticEventArgs *>(pArgs))
        {
            strLine        = "static " + std::to_string(pStatic->GetDragAction());
            auto * pSender = dynamic_cast<eCListCtrlEventArgs *>(pStatic->GetSenderArgs());
            strLine += pSender ? " from item " + std::to_string(pSender->GetItemIndex()) : " from none";
        }
        g_ScriptControlLog.m_arrSeen.push_back(strLine);
        return 1;
    }
} // namespace

TEST_F(ScriptControls, ADragFromAListOntoAStaticCarriesTheListsObject)
{
    struct SCase
    {
        char const *             m_pcWhat;
        bool                     m_bDrop; // else escape
        std::vector<std::string> m_arrSeen;
    };
    SCase const aCases[] = {
        {"dropped", true, {"list 0 -1 item 1", "static 1 from item 1", "static 4 from item 1", "list -1 0 item 1"}},
        {"cancelled", false, {"list 0 -1 item 1", "static 1 from item 1", "list -1 1 item 1"}},
    };
    m_pParent->SetSize(bCPoint(800, 600));
    for (SCase const & Case : aCases)
    {
        eCScriptListCtrl * pList   = MakeLive<eCScriptListCtrl>("l", bCPoint(0, 0));
        eCScriptStatic *   pStatic = MakeLive<eCScriptStatic>("s", bCPoint(450, 0));
        pStatic->SetVisible(TSTrue);
        for (TSI32 iRow = 0; iRow < 2; ++iRow)
        {
            tagUI_LVITEMW Item{};
            Item.mask    = LVIF_TEXT;
            Item.iItem   = iRow;
            Item.pszText = const_cast<TSWChar *>(u"row");
            ASSERT_TRUE(pList->InsertItem(Item));
        }
        pList->SetSelectionIndex(1);
        eCScriptProxyScript Drag = Bound("Test_Drag", &ScriptControlRecordDrag);
        pList->SetOnDragAction(Drag);
        pList->SetOnDropResult(Drag);
        pStatic->SetOnDragAction(Drag);
        // The static takes drops once it has been read.
        bCXMLParserNode Node;
        ASSERT_TRUE(pStatic->Serialize(&Node));
        ASSERT_TRUE(pStatic->OnDeserialize(&Node));
        ASSERT_NE(pStatic->GetDropTarget(), nullptr);

        g_ScriptControlLog.m_arrSeen.clear();
        TSI32 iStep              = 0;
        bool  bDrop              = Case.m_bDrop;
        m_pDevice->m_fnModalStep = [&]
        {
            LRESULT lResult = 0;
            ++iStep;
            if (iStep == 1)
                m_pModule->ProcessMessage(WM_MOUSEMOVE, 0, MAKELPARAM(460, 10), &lResult);
            else if (iStep == 2 && bDrop)
                m_pModule->ProcessMessage(WM_LBUTTONUP, 0, MAKELPARAM(460, 10), &lResult);
            else if (iStep == 2)
                m_pModule->ProcessMessage(WM_KEYDOWN, VK_ESCAPE, 0, &lResult);
            else
                static_cast<IRKModulePanelkit *>(*CFXGui::GetInstance())->CancelDragDrop();
        };
        tagUI_NMLISTVIEW Notice{};
        Notice.hdr.hwndFrom = pList->GetHandle();
        Notice.hdr.code     = LVN_BEGINDRAG;
        Notice.iItem        = 1;
        Notice.ptAction     = tagPOINT{5, 5};
        LRESULT lResult     = 0;
        pList->OnWndNotify(&Notice.hdr, &lResult);
        m_pDevice->m_fnModalStep = nullptr;
        EXPECT_EQ(g_ScriptControlLog.m_arrSeen, Case.m_arrSeen) << Case.m_pcWhat;
    }
}

TEST_F(ScriptControls, ABeginTheScriptRefusesStartsNoDrag)
{
    eCScriptStatic * pStatic     = MakeLive<eCScriptStatic>("s");
    g_ScriptControlLog.m_iAnswer = 0;
    eCScriptProxyScript Drag     = Bound("Test_DragRefused", &ScriptControlRecordMessage);
    pStatic->SetOnDragAction(Drag);
    pStatic->SetOnDropResult(Drag);
    TSI32 iSteps             = 0;
    m_pDevice->m_fnModalStep = [&] { ++iSteps; };
    // Press, then a move below the drag distance, then one at it.
    struct SStep
    {
        TSU32  m_u32Message;
        TSI32  m_iX;
        TSI32  m_iY;
        TSI32  m_iState;
        size_t m_iCalls;
    };
    SStep const aSteps[] = {
        {WM_LBUTTONDOWN, 10, 10, 1, 0}, {WM_MOUSEMOVE, 13, 13, 1, 0}, {WM_MOUSEMOVE, 14, 10, 2, 1},
        {WM_MOUSEMOVE, 30, 30, 2, 1},   {WM_LBUTTONUP, 30, 30, 0, 1}, {WM_LBUTTONDOWN, 30, 30, 1, 1},
        {WM_MOUSEMOVE, 30, 34, 2, 2},
    };
    for (SStep const & Step : aSteps)
    {
        pStatic->GetHandle()->SendMessageW(Step.m_u32Message, 0, MAKELPARAM(Step.m_iX, Step.m_iY));
        EXPECT_EQ(pStatic->GetMouseState(), Step.m_iState) << Step.m_u32Message << " " << Step.m_iX;
        EXPECT_EQ(g_ScriptControlLog.m_arrSeen.size(), Step.m_iCalls) << Step.m_u32Message << " " << Step.m_iX;
    }
    // Each begin was asked once and refused: no drag loop, no result.
    EXPECT_EQ(iSteps, 0);
    m_pDevice->m_fnModalStep = nullptr;
}

// --- documents ---------------------------------------------------------------------------------

TEST_F(ScriptControls, TheHandlersTravelThroughBothDocumentFormsAndReadingMakesTheDropTargets)
{
    eCScriptEdit * pEdit = MakeLive<eCScriptEdit>("e");
    pEdit->SetOnChange(eCScriptProxyScript(bCString("Gui_EditChange")));
    eCScriptRadioButton * pRadio = MakeLive<eCScriptRadioButton>("r", bCPoint(0, 30));
    pRadio->AccessImgOverlay().SetName(bCString("gui_overlay"));
    pRadio->SetOnClick(eCScriptProxyScript(bCString("Gui_Click")));
    eCScriptStatic * pStatic = MakeLive<eCScriptStatic>("s", bCPoint(0, 60));
    pStatic->SetOnDropResult(eCScriptProxyScript(bCString("Gui_Dropped")));
    eCScriptListCtrl * pList = MakeLive<eCScriptListCtrl>("l", bCPoint(0, 90));
    pList->SetOnUpdateData(eCScriptProxyScript(bCString("Gui_Rows")));
    // Made live, not read: no drop target yet.
    EXPECT_EQ(pStatic->GetDropTarget(), nullptr);
    EXPECT_EQ(pList->GetDropTarget(), nullptr);
    for (bool bXml : {true, false})
    {
        eCGuiPanel2 * pRead = bXml ? XmlCopyOfParent() : BinaryCopyOfParent();
        ASSERT_NE(pRead, nullptr) << bXml;
        std::vector<std::string> arrSeen;
        for (eCGuiWindow2 * pChild = pRead->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        {
            if (auto * pE = dynamic_cast<eCScriptEdit *>(pChild))
                arrSeen.push_back(std::string("edit ") + pE->GetOnChange().GetScriptName().GetText());
            else if (auto * pR = dynamic_cast<eCScriptRadioButton *>(pChild))
                arrSeen.push_back(std::string("radio ") + pR->GetOnClick().GetScriptName().GetText() + " " +
                                  pR->GetImgOverlay().GetName().GetText());
            else if (auto * pS = dynamic_cast<eCScriptStatic *>(pChild))
                arrSeen.push_back(std::string("static ") + pS->GetOnDropResult().GetScriptName().GetText() +
                                  (pS->GetDropTarget() ? " target" : " none"));
            else if (auto * pL = dynamic_cast<eCScriptListCtrl *>(pChild))
                arrSeen.push_back(std::string("list ") + pL->GetOnUpdateData().GetScriptName().GetText() +
                                  (pL->GetDropTarget() ? " target" : " none"));
        }
        std::sort(arrSeen.begin(), arrSeen.end());
        EXPECT_EQ(arrSeen, (std::vector<std::string>{"edit Gui_EditChange", "list Gui_Rows target",
                                                     "radio Gui_Click gui_overlay", "static Gui_Dropped target"}))
            << bXml;
    }
}

namespace
{
    // A list whose window cannot be made.
    class CWindowlessScriptList : public eCScriptListCtrl
    {
    protected:
        TSBool PreCreateWindowW(tagUI_CREATESTRUCTW &) override { return TSFalse; }
    };

    std::vector<std::string> & ScriptControlFaults()
    {
        static std::vector<std::string> s_arrLines;
        return s_arrLines;
    }

    TSBool RecordScriptControlFault(bEMessageTypes a_enuType, char const * a_pcText, char const *, std::uintptr_t,
                                    char const *, TSI32, TSI32)
    {
        if (a_enuType == bEMessageTypes_FaultError && a_pcText)
            ScriptControlFaults().push_back(a_pcText);
        return TSTrue;
    }
} // namespace

TEST_F(ScriptControls, AListReadWithoutAWindowFailsWithAFaultReport)
{
    eCScriptListCtrl * pList = MakeLive<eCScriptListCtrl>("l");
    bCMemoryStream     Stream;
    pList->Write(Stream);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    ScriptControlFaults().clear();
    ASSERT_TRUE(
        bCMessageAdmin::GetInstance().RegisterCallback(&RecordScriptControlFault, bEMessageCallbackPriority_Low, 0));
    auto * pRead = new CWindowlessScriptList;
    EXPECT_FALSE(pRead->Read(Stream));
    EXPECT_EQ(pRead->GetDropTarget(), nullptr);
    bCMessageAdmin::GetInstance().UnregisterCallback(&RecordScriptControlFault);
    pRead->ReleaseReference();
    bool bReported = false;
    for (std::string const & strLine : ScriptControlFaults())
        bReported =
            bReported || strLine.find("eCScriptListCtrl - a control read without a window") != std::string::npos;
    EXPECT_TRUE(bReported);
}

TEST_F(ScriptControls, TheStaticConsumesPressAndReleaseButNeverTheMove)
{
    // Logs what reaches the static base.
    class CSeeingStatic : public eCScriptStatic
    {
    public:
        std::vector<TSU32> m_arrBaseSaw;
        TSBool             OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override
        {
            LRESULT      lInner   = -1;
            TSBool const bHandled = eCScriptStatic::OnWndMsg(a_u32Message, a_wParam, a_lParam, &lInner);
            if (!bHandled &&
                (a_u32Message == WM_LBUTTONDOWN || a_u32Message == WM_LBUTTONUP || a_u32Message == WM_MOUSEMOVE))
                m_arrBaseSaw.push_back(a_u32Message);
            *a_pResult = lInner;
            return bHandled;
        }
    };
    CSeeingStatic * pStatic = MakeLive<CSeeingStatic>("s");
    for (TSU32 u32Message : {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_MOUSEMOVE})
        pStatic->GetHandle()->SendMessageW(u32Message, 0, MAKELPARAM(1, 1));
    EXPECT_EQ(pStatic->m_arrBaseSaw, (std::vector<TSU32>{WM_MOUSEMOVE, WM_MOUSEMOVE}));
}

TEST_F(ScriptControls, ADragOfAnotherKindOfPayloadHasNoSenderArguments)
{
    eCScriptStatic * pStatic = MakeLive<eCScriptStatic>("s");
    pStatic->SetOnDragAction(Bound("Test_DropForeign", &ScriptControlRecordDrag));
    eCGuiDropSource2 * pForeign  = eCGuiDropSource2::Spawn(nullptr);
    TSU32              u32Effect = DROPEFFECT_MOVE;
    EXPECT_TRUE(pStatic->OnDragEnter(static_cast<IRKGuiDataObject2 *>(pForeign), 0, tagPOINT{1, 1}, &u32Effect));
    EXPECT_TRUE(pStatic->OnDrop(static_cast<IRKGuiDataObject2 *>(pForeign), 1, tagPOINT{1, 1}, &u32Effect));
    EXPECT_TRUE(pStatic->OnDragLeave());
    pForeign->Release();
    // The effect stays as the caller passed it.
    EXPECT_EQ(u32Effect, DROPEFFECT_MOVE);
    EXPECT_EQ(g_ScriptControlLog.m_arrSeen,
              (std::vector<std::string>{"static 1 from none", "static 4 from none", "static 3 from none"}));
    // Without a handler the window base answers: enter taken, drop refused.
    eCScriptStatic * pPlain = MakeLive<eCScriptStatic>("p");
    EXPECT_EQ(pPlain->OnDragEnter(nullptr, 0, tagPOINT{1, 1}, &u32Effect),
              pPlain->eCGuiStatic2::OnDragEnter(nullptr, 0, tagPOINT{1, 1}, &u32Effect));
    EXPECT_FALSE(pPlain->OnDrop(nullptr, 0, tagPOINT{1, 1}, &u32Effect));
}

TEST_F(ScriptControls, DestroyAndPaintRunTheirScriptsFirst)
{
    eCScriptEdit * pEdit = MakeLive<eCScriptEdit>("e");
    pEdit->SetOnDestroy(Bound("Test_Destroy",
                              [](std::intptr_t a_iParam) -> std::intptr_t
                              {
                                  auto * pArgs = reinterpret_cast<eCScriptEventArgs *>(a_iParam);
                                  // The window still exists while its script runs.
                                  g_ScriptControlLog.m_arrSeen.push_back("destroy " +
                                                                         ScriptControlText(pArgs->GetControlText()));
                                  return 0;
                              }));
    pEdit->DeleteWindow();
    EXPECT_EQ(g_ScriptControlLog.m_arrSeen, std::vector<std::string>{"destroy e"});
}

TEST_F(ScriptControls, ACopyOfAScriptBoundListTakesTheHandlersButNoDropTarget)
{
    eCScriptListCtrl * pList = MakeLive<eCScriptListCtrl>("l");
    int                iData = 0;
    pList->SetScriptData(&iData);
    pList->SetOnKeyDown(eCScriptProxyScript(bCString("Gui_Key")));
    bCXMLParserNode Node;
    ASSERT_TRUE(pList->Serialize(&Node));
    ASSERT_TRUE(pList->OnDeserialize(&Node));
    ASSERT_NE(pList->GetDropTarget(), nullptr);

    auto * pCopy = new eCScriptListCtrl(*pList);
    EXPECT_EQ(pCopy->GetOnKeyDown().GetScriptName(), bCString("Gui_Key"));
    EXPECT_EQ(pCopy->GetScriptData(), &iData);
    EXPECT_EQ(pCopy->GetDropTarget(), nullptr);
    EXPECT_FALSE(pCopy->IsWindow());
    // Assignment leaves each its own drop target.
    eCGuiDropTarget2 * pOwn = pList->GetDropTarget();
    pCopy->SetOnKeyDown(eCScriptProxyScript(bCString("Gui_Other")));
    *pList = *pCopy;
    EXPECT_EQ(pList->GetOnKeyDown().GetScriptName(), bCString("Gui_Other"));
    EXPECT_EQ(pList->GetDropTarget(), pOwn);
    pCopy->ReleaseReference();
}

TEST_F(ScriptControls, ALibraryOutsideTheEngineNarrowsTheObjectByACheckedCast)
{
    char acFolder[4096];
    g_GetModuleFolder(acFolder, sizeof(acFolder));
    std::string const strPath  = std::string(acFolder) + "/libgui_args_fixture.so";
    void *            pLibrary = dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(pLibrary, nullptr) << dlerror();
    using FNarrow      = std::intptr_t (*)(std::intptr_t);
    auto pfnNarrow     = reinterpret_cast<FNarrow>(dlsym(pLibrary, "GuiArgsFixture_NarrowToEdit"));
    auto pfnDragAction = reinterpret_cast<FNarrow>(dlsym(pLibrary, "GuiArgsFixture_DragAction"));
    ASSERT_NE(pfnNarrow, nullptr);
    ASSERT_NE(pfnDragAction, nullptr);

    eCEditEventArgs *     pEdit  = eCEditEventArgs::Spawn(nullptr, nullptr);
    eCTrackbarEventArgs * pTrack = eCTrackbarEventArgs::Spawn(nullptr, nullptr);
    eCListCtrlEventArgs * pList  = eCListCtrlEventArgs::Spawn(nullptr, nullptr);
    pList->SetDragAction(eEDragAction_Drop);
    struct SCase
    {
        char const *        m_pcKind;
        eCScriptEventArgs * m_pArgs;
        std::intptr_t       m_iNarrowed;
        std::intptr_t       m_iDragAction;
    };
    SCase const aCases[] = {
        {"edit", pEdit, 1, -2},
        {"track", pTrack, 0, -2},
        {"list", pList, 0, eEDragAction_Drop},
        {"none", nullptr, -1, -2},
    };
    for (SCase const & Case : aCases)
    {
        EXPECT_EQ(pfnNarrow(reinterpret_cast<std::intptr_t>(Case.m_pArgs)), Case.m_iNarrowed) << Case.m_pcKind;
        EXPECT_EQ(pfnDragAction(reinterpret_cast<std::intptr_t>(Case.m_pArgs)), Case.m_iDragAction) << Case.m_pcKind;
    }
    // The edit's object was changed through the narrowed pointer.
    EXPECT_TRUE(pEdit->GetFocus());
    pEdit->Release();
    pTrack->Release();
    pList->Release();
    dlclose(pLibrary);
}

namespace
{
    // Records the images drawn into a rectangle.
    class CScriptControlDrawingDevice : public eCGuiDevice2
    {
    public:
        using eCGuiDevice2::DrawImage;
        void DrawImage(IRKGuiBitmap2 * a_pBitmap, bCRect const & a_Rect, TSU32 a_u32Colour, TSU32 a_u32Flags) override
        {
            m_arrDrawn.push_back(std::string(a_pBitmap ? a_pBitmap->GetBitmapNameA().GetText() : "<none>") + " " +
                                 std::to_string(a_Rect.GetLeft()) + "," + std::to_string(a_Rect.GetTop()) + "," +
                                 std::to_string(a_Rect.GetRight()) + "," + std::to_string(a_Rect.GetBottom()) + " " +
                                 std::to_string(a_u32Colour) + " " + std::to_string(a_u32Flags));
        }
        std::vector<std::string> m_arrDrawn;
    };
} // namespace

TEST_F(ScriptControls, ARadioButtonThatIsNotUncheckedDrawsItsOverlayOverItself)
{
    m_pEngineModule->SetGuiDevice(nullptr);
    m_pEngineDevice = std::make_unique<CScriptControlDrawingDevice>();
    m_pEngineModule->SetGuiDevice(m_pEngineDevice.get());
    auto & Device = static_cast<CScriptControlDrawingDevice &>(*m_pEngineDevice);
    struct SCase
    {
        eECheckState m_enuState;
        char const * m_pcOverlay;
        bool         m_bDrawn;
        LRESULT      m_lAnswer;
    };
    SCase const aCases[] = {
        {eECheckState_Unchecked, "ovl", false, 0},
        {eECheckState_Checked, "ovl", true, 1},
        {eECheckState_Indeterminate, "ovl", true, 1},
        {eECheckState_Checked, "", false, 1},
    };
    for (SCase const & Case : aCases)
    {
        eCScriptRadioButton * pRadio = MakeLive<eCScriptRadioButton>("r", bCPoint(30, 40));
        pRadio->SetCheckState(Case.m_enuState);
        pRadio->AccessImgOverlay().SetName(bCString(Case.m_pcOverlay));
        Device.m_arrDrawn.clear();
        LRESULT const lAnswer = pRadio->GetHandle()->SendMessageW(WM_PAINT, 0, 0);
        tagRECT       Client{};
        pRadio->GetHandle()->GetClientRect(Client);
        pRadio->GetHandle()->ClientToScreen(Client);
        std::vector<std::string> arrExpected;
        if (Case.m_bDrawn)
            arrExpected.push_back(std::string("ovl ") + std::to_string(Client.left) + "," + std::to_string(Client.top) +
                                  "," + std::to_string(Client.right) + "," + std::to_string(Client.bottom) + " " +
                                  std::to_string(0xFFFFFFFFu) + " 27");
        EXPECT_EQ(Device.m_arrDrawn, arrExpected) << Case.m_enuState << " " << Case.m_pcOverlay;
        if (Case.m_lAnswer == 1)
        {
            EXPECT_EQ(lAnswer, 1) << Case.m_enuState;
        }
    }
}

namespace
{
    // A window whose drop hooks answer as told.
    class CScriptControlDropPanel : public eCGuiPanel2
    {
    public:
        TSBool m_bEnter = TSTrue;
        TSBool m_bDrop  = TSTrue;
        TSBool OnDragEnter(IRKGuiDataObject2 *, TSU32, tagPOINT, TSU32 *) override { return m_bEnter; }
        TSBool OnDrop(IRKGuiDataObject2 *, TSU32, tagPOINT, TSU32 *) override { return m_bDrop; }
    };
} // namespace

TEST_F(ScriptControls, TheDragLoopEndsAsTheDropTargetsAnswer)
{
    m_pParent->SetSize(bCPoint(800, 600));
    struct SCase
    {
        char const * m_pcWhat;
        TSBool       m_bEnter;
        TSBool       m_bDrop;
        TSI32        m_iDropX; // where the button is let go
        TSU32        m_u32Result;
        TSI32        m_iSteps; // turns of the drag loop until it ended
    };
    SCase const aCases[] = {
        {"enter refused", TSFalse, TSTrue, 10, E_UNEXPECTED, 1},
        {"no target there", TSTrue, TSTrue, 310, E_UNEXPECTED, 3},
        {"drop refused", TSTrue, TSFalse, 10, DRAGDROP_S_CANCEL, 3},
        {"dropped", TSTrue, TSTrue, 10, DRAGDROP_S_DROP, 3},
    };
    for (SCase const & Case : aCases)
    {
        auto * pTarget = MakeDead<CScriptControlDropPanel>();
        ASSERT_TRUE(pTarget->Create("t", bCPoint(0, 0), m_pParent->GetHandle()));
        pTarget->SetSize(bCPoint(100, 60));
        pTarget->SetTransparent(TSFalse);
        auto * pOther = MakeDead<CScriptControlDropPanel>();
        ASSERT_TRUE(pOther->Create("o", bCPoint(300, 0), m_pParent->GetHandle()));
        pOther->SetSize(bCPoint(100, 60));
        pOther->SetTransparent(TSFalse);
        pTarget->m_bEnter              = Case.m_bEnter;
        pTarget->m_bDrop               = Case.m_bDrop;
        eCGuiDropTarget2 * pDropTarget = eCGuiDropTarget2::Spawn(pTarget);
        ASSERT_NE(pDropTarget, nullptr);
        eCGuiDropSource2 * pSource = eCGuiDropSource2::Spawn(nullptr);
        TSI32              iStep   = 0;
        m_pDevice->m_fnModalStep   = [&]
        {
            LRESULT lResult = 0;
            ++iStep;
            if (iStep == 1)
                m_pModule->ProcessMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10), &lResult);
            else if (iStep == 2)
                m_pModule->ProcessMessage(WM_MOUSEMOVE, 0, MAKELPARAM(Case.m_iDropX, 10), &lResult);
            else if (iStep == 3)
                m_pModule->ProcessMessage(WM_LBUTTONUP, 0, MAKELPARAM(Case.m_iDropX, 10), &lResult);
            else
                static_cast<IRKModulePanelkit *>(*CFXGui::GetInstance())->CancelDragDrop();
        };
        TSU32 const u32Result =
            m_pEngineModule->DoDragDrop(static_cast<IRKGuiDataObject2 *>(pSource), pSource, DROPEFFECT_MOVE, nullptr);
        m_pDevice->m_fnModalStep = nullptr;
        EXPECT_EQ(u32Result, Case.m_u32Result) << Case.m_pcWhat;
        EXPECT_EQ(iStep, Case.m_iSteps) << Case.m_pcWhat;
        pSource->Release();
        pDropTarget->Release();
        pTarget->DeleteWindow();
        pOther->DeleteWindow();
    }
}

TEST_F(ScriptControls, ListNotificationsFireTheirHandlersWithTheSelectedRowAndTheKey)
{
    eCScriptListCtrl * pList = MakeLive<eCScriptListCtrl>("l");
    for (TSI32 iRow = 0; iRow < 3; ++iRow)
    {
        tagUI_LVITEMW Item{};
        Item.mask    = LVIF_TEXT;
        Item.iItem   = iRow;
        Item.pszText = const_cast<TSWChar *>(u"row");
        ASSERT_TRUE(pList->InsertItem(Item));
    }
    pList->SetSelectionIndex(2);
    auto Recorder = [](std::intptr_t a_iParam) -> std::intptr_t
    {
        auto * pArgs = dynamic_cast<eCListCtrlEventArgs *>(reinterpret_cast<eCScriptEventArgs *>(a_iParam));
        g_ScriptControlLog.m_arrSeen.push_back("item " + std::to_string(pArgs->GetItemIndex()) + " key " +
                                               std::to_string(pArgs->GetKeyCode()));
        return 0;
    };
    pList->SetOnItemChanged(Bound("Test_ItemChanged", Recorder));
    pList->SetOnItemActivate(Bound("Test_ItemActivate", Recorder));
    pList->SetOnKeyDown(Bound("Test_KeyDown", Recorder));
    struct SCase
    {
        TSI32                    m_iCode;
        std::vector<std::string> m_arrSeen;
    };
    std::vector<SCase> const arrCases = {
        {LVN_ITEMCHANGED, {"item 2 key -1"}},
        {LVN_ITEMACTIVATE, {"item 2 key -1"}},
        {LVN_KEYDOWN, {"item 2 key 65"}},
        {LVN_COLUMNCLICK, {}},
    };
    for (SCase const & Case : arrCases)
    {
        g_ScriptControlLog.m_arrSeen.clear();
        tagUI_NMLVKEYDOWN Key{};
        tagUI_NMLISTVIEW  View{};
        tagUI_NMHDR *     pHeader = Case.m_iCode == LVN_KEYDOWN ? &Key.hdr : &View.hdr;
        pHeader->hwndFrom         = pList->GetHandle();
        pHeader->code             = Case.m_iCode;
        Key.wVKey                 = 0x41;
        LRESULT lResult           = 0;
        // The list base answers: every notification handled.
        EXPECT_TRUE(pList->OnWndNotify(pHeader, &lResult)) << Case.m_iCode;
        EXPECT_EQ(g_ScriptControlLog.m_arrSeen, Case.m_arrSeen) << Case.m_iCode;
    }
}
