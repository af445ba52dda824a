#include <string>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "ts_guitesting.h"
#include "winframe/ts_controls.h"

namespace
{
    constexpr TSU32 WM_TEST_PING = WM_USER + 1;

    // A wrapper that counts what reaches the default procedure and what its
    // life's hooks see.
    class CCountingWnd : public CFXWnd
    {
    public:
        LRESULT DefWindowProcW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override
        {
            m_arrDefault.push_back(a_u32Message);
            return CFXWnd::DefWindowProcW(a_u32Message, a_wParam, a_lParam);
        }
        bool PreCreateWindow(tagUI_CREATESTRUCTW & a_Create) override
        {
            m_iPreCreateID = static_cast<TSI32>(reinterpret_cast<std::intptr_t>(a_Create.hMenu));
            return m_bAllowCreate;
        }
        void PostNcDestroy() override { ++m_iPostNcDestroy; }

        std::vector<TSU32> m_arrDefault;
        bool               m_bAllowCreate   = true;
        TSI32              m_iPreCreateID   = -1;
        TSI32              m_iPostNcDestroy = 0;
    };

    // Three levels of maps: CBaseWnd handles WM_SIZE and a command range,
    // CMiddleWnd a notification, CLeafWnd a user message and nothing else.
    class CBaseWnd : public CCountingWnd
    {
        RKX_DECLARE_MESSAGE_MAP()
    public:
        void OnSizeHandler(TSU32 a_u32Type, TSI32 a_iWidth, TSI32 a_iHeight)
        {
            m_arrCalls.push_back("size " + std::to_string(a_u32Type) + " " + std::to_string(a_iWidth) + " " +
                                 std::to_string(a_iHeight));
        }
        void OnCommandRange(TSU32 a_u32ID) { m_arrCalls.push_back("command " + std::to_string(a_u32ID)); }

        std::vector<std::string> m_arrCalls;
    };

    class CMiddleWnd : public CBaseWnd
    {
        RKX_DECLARE_MESSAGE_MAP()
    public:
        void OnClickNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult)
        {
            m_arrCalls.push_back("notify " + std::to_string(a_pHeader->code));
            *a_pResult = 77;
        }
    };

    class CLeafWnd : public CMiddleWnd
    {
        RKX_DECLARE_MESSAGE_MAP()
    public:
        void OnPing(TSU32 a_u32Code, TSI32 a_iX, TSI32 a_iY)
        {
            m_arrCalls.push_back("ping " + std::to_string(a_u32Code) + " " + std::to_string(a_iX) + " " +
                                 std::to_string(a_iY));
            if (m_pForward)
            {
                // A nested message: the state must be the inner one during it
                // and the outer one again afterwards.
                m_pForward->SendMessageW(WM_TEST_PING, 9, 0);
                SFXGuiState const * pState = CFXGui::GetInstance()->GetState();
                m_arrCalls.push_back("after inner " + std::to_string(pState->m_u32Message) + " " +
                                     std::to_string(pState->m_wParam));
            }
        }

        CFXWnd * m_pForward = nullptr;
    };

    constexpr TSU32 ID_FIRST = 100;
    constexpr TSU32 ID_LAST  = 110;
    constexpr TSI32 NM_TEST  = -2;
} // namespace

RKX_BEGIN_MESSAGE_MAP(CBaseWnd, CFXWnd)
RKX_ON_MESSAGE(WM_SIZE, EFXGuiSig_MoveSize, OnSizeHandler)
RKX_ON_COMMAND_RANGE(ID_FIRST, ID_LAST, OnCommandRange)
RKX_END_MESSAGE_MAP()

RKX_BEGIN_MESSAGE_MAP(CMiddleWnd, CBaseWnd)
RKX_ON_NOTIFY(NM_TEST, 5, OnClickNotify)
RKX_END_MESSAGE_MAP()

RKX_BEGIN_MESSAGE_MAP(CLeafWnd, CMiddleWnd)
RKX_ON_MESSAGE(WM_TEST_PING, EFXGuiSig_MoveSize, OnPing)
RKX_END_MESSAGE_MAP()

using WndMapTest = CWinframeGuiTest;

TEST_F(WndMapTest, AWindowMadeOutsideTheFrameworkGetsOneTemporaryWrapperOfItsClassKind)
{
    IRKGuiWnd2 * pPlain  = MakeModuleWindow();
    IRKGuiWnd2 * pButton = MakeModuleWindow(nullptr, 0, u"Button");
    CFXWnd *     pFirst  = CFXWnd::FromHandle(pPlain);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(CFXWnd::FromHandle(pPlain), pFirst);
    EXPECT_EQ(pFirst->GetSafeHandle(), pPlain);
    EXPECT_EQ(CFXWnd::FromHandlePermanent(pPlain), nullptr);
    EXPECT_NE(g_FXWndCast<CFXStatic>(pFirst), nullptr);
    EXPECT_NE(g_FXWndCast<CFXButton>(CFXWnd::FromHandle(pButton)), nullptr);
    EXPECT_EQ(CFXWnd::FromHandle(nullptr), nullptr);
    m_pModule->DestroyWnd(pPlain);
    m_pModule->DestroyWnd(pButton);
}

TEST_F(WndMapTest, AStaleOrMadeUpWindowPointerGetsNoWrapper)
{
    IRKGuiWnd2 * pWnd = MakeModuleWindow();
    m_pModule->DestroyWnd(pWnd);
    EXPECT_EQ(CFXWnd::FromHandle(pWnd), nullptr);
    int iNotAWindow = 0;
    EXPECT_EQ(CFXWnd::FromHandle(reinterpret_cast<IRKGuiWnd2 *>(&iNotAWindow)), nullptr);
}

TEST_F(WndMapTest, TheEndOfAWindowDropsItsTemporaryWrapperSoTheMapDoesNotGrow)
{
    CFXWndMap * pMap = CFXGui::GetInstance()->GetWndMap();
    for (int i = 0; i < 200; ++i)
    {
        IRKGuiWnd2 * pWnd     = MakeModuleWindow();
        CFXWnd *     pWrapper = CFXWnd::FromHandle(pWnd);
        ASSERT_NE(pWrapper, nullptr);
        m_pModule->DestroyWnd(pWnd);
        // The wrapper taken before stays usable, inert, until the framework's
        // current message (none here) ends.
        EXPECT_FALSE(pWrapper->IsWindow());
        EXPECT_EQ(pWrapper->SendMessageW(WM_TEST_PING), 0);
        EXPECT_EQ(pMap->LookupTemporary(pWnd), nullptr);
    }
    EXPECT_EQ(pMap->GetTemporaryCount(), 0);
    EXPECT_EQ(pMap->GetRetiredCount(), 200);
    // The end of the next outermost framework message frees them.
    CFXWnd Wnd;
    ASSERT_TRUE(Wnd.CreateWnd(u"Static", u"", 0, Rect(0, 0, 10, 10), nullptr, 1));
    EXPECT_EQ(pMap->GetRetiredCount(), 0);
}

// The module's notice of a window's end, then the same address in use again
// (here the live window stands in for a later one at that address): the
// later window gets a wrapper of its own, and the old one serves nothing.
TEST_F(WndMapTest, AnAddressUsedAgainAfterItsWindowEndedGetsAFreshWrapper)
{
    CFXWndMap *  pMap = CFXGui::GetInstance()->GetWndMap();
    IRKGuiWnd2 * pWnd = MakeModuleWindow();
    CFXWnd *     pOld = CFXWnd::FromHandle(pWnd);
    ASSERT_NE(pOld, nullptr);
    pMap->OnWndDestroyed(pWnd);
    EXPECT_FALSE(pOld->IsWindow());
    CFXWnd * pNew = CFXWnd::FromHandle(pWnd);
    ASSERT_NE(pNew, nullptr);
    EXPECT_NE(pNew, pOld);
    EXPECT_EQ(pNew->GetSafeHandle(), pWnd);
    EXPECT_EQ(pMap->GetTemporaryCount(), 1);
    m_pModule->DestroyWnd(pWnd);
    EXPECT_EQ(pMap->GetTemporaryCount(), 0);
}

TEST_F(WndMapTest, AWindowAttachedWithoutItsProcedureIsLetGoWhenItEnds)
{
    IRKGuiWnd2 * pWnd = MakeModuleWindow();
    CFXWnd       Wrapper;
    ASSERT_TRUE(Wrapper.Attach(pWnd));
    EXPECT_FALSE(Wrapper.Attach(pWnd));
    EXPECT_EQ(CFXWnd::FromHandle(pWnd), &Wrapper);
    m_pModule->DestroyWnd(pWnd);
    // It heard no WM_NCDESTROY; the module's notice cut it loose, so its
    // destructor destroys nothing that may come next at the address.
    EXPECT_FALSE(Wrapper.IsWindow());
    EXPECT_EQ(CFXWnd::FromHandlePermanent(pWnd), nullptr);
}

TEST_F(WndMapTest, WithoutAModuleEveryForwarderAnswersNothing)
{
    CFXGui Gui;
    ASSERT_NE(static_cast<IRKModulePanelkit *>(Gui), nullptr);
    Gui.Destroy();
    EXPECT_EQ(Gui.operator->(), nullptr);
    EXPECT_EQ(Gui.GetDesktopWindow(), nullptr);
    EXPECT_EQ(Gui.GetFocusWindow(), nullptr);
    EXPECT_EQ(Gui.GetActiveWindow(), nullptr);
    EXPECT_EQ(Gui.CreateWindowExW(nullptr, 0, u"Static", u"", 0, 0, 0, 1, 1, nullptr, 0, nullptr, 0), nullptr);
    EXPECT_FALSE(Gui.DestroyWnd(Desktop()));
    EXPECT_EQ(Gui.SendMessageW(Desktop(), WM_TEST_PING, 0, 0), 0);
    EXPECT_EQ(Gui.DefMsgProcW(Desktop(), WM_TEST_PING, 0, 0), 0);
    EXPECT_EQ(Gui.GetWndMap(), nullptr);
    EXPECT_EQ(Gui.GetDCMap(), nullptr);
    EXPECT_EQ(Gui.GetState(), nullptr);
}

using WndTest = CWinframeGuiTest;

TEST_F(WndTest, CreationAttachesAtNcCreateAndWmNcDestroyDetachesThenRunsPostNcDestroyOnce)
{
    CCountingWnd Wnd;
    ASSERT_TRUE(Wnd.CreateWnd(u"Static", u"hello", WS_VISIBLE, Rect(1, 2, 30, 40), nullptr, 42));
    IRKGuiWnd2 * pWnd = Wnd.GetSafeHandle();
    ASSERT_NE(pWnd, nullptr);
    EXPECT_EQ(Wnd.m_iPreCreateID, 42);
    EXPECT_EQ(pWnd->GetMsgProc(), static_cast<IRKGuiMsgProc2 *>(&Wnd));
    EXPECT_EQ(CFXWnd::FromHandlePermanent(pWnd), &Wnd);
    EXPECT_EQ(Wnd.GetDlgCtrlID(), 42u);
    EXPECT_EQ(Wnd.GetWindowTextW(), bCUnicodeString(u"hello"));
    EXPECT_EQ(Wnd.GetSize(), bCPoint(30, 40));
    // WM_NCCREATE came through the map's OnNcCreate to the default procedure.
    ASSERT_FALSE(Wnd.m_arrDefault.empty());
    EXPECT_EQ(Wnd.m_arrDefault.front(), WM_NCCREATE);

    EXPECT_TRUE(Wnd.DestroyWindow());
    EXPECT_FALSE(Wnd.IsWindow());
    EXPECT_EQ(Wnd.m_iPostNcDestroy, 1);
    EXPECT_EQ(CFXWnd::FromHandlePermanent(pWnd), nullptr);
    EXPECT_FALSE(Wnd.DestroyWindow());
}

TEST_F(WndTest, ARefusedCreationRunsPostNcDestroyOnceAndMakesNoWindow)
{
    CCountingWnd Wnd;
    Wnd.m_bAllowCreate = false;
    EXPECT_FALSE(Wnd.CreateWnd(u"Static", u"", 0, Rect(0, 0, 10, 10), nullptr, 1));
    EXPECT_EQ(Wnd.m_iPostNcDestroy, 1);
    EXPECT_FALSE(Wnd.IsWindow());

    CCountingWnd Unknown;
    EXPECT_FALSE(Unknown.CreateWnd(u"NoSuchClass", u"", 0, Rect(0, 0, 10, 10), nullptr, 1));
    EXPECT_EQ(Unknown.m_iPostNcDestroy, 1);
}

TEST_F(WndTest, AWrapperThatGoesBeforeItsWindowLeavesTheWindowAndTheMap)
{
    CCountingWnd * pWrapper = new CCountingWnd;
    ASSERT_TRUE(pWrapper->CreateWnd(u"Static", u"", 0, Rect(0, 0, 10, 10), nullptr, 1));
    IRKGuiWnd2 * pWnd = pWrapper->GetSafeHandle();
    pWnd->AddRef(); // someone else keeps the window
    delete pWrapper;
    EXPECT_EQ(pWnd->GetMsgProc(), nullptr);
    EXPECT_EQ(CFXWnd::FromHandlePermanent(pWnd), nullptr);
    // Messages of the window reach no freed wrapper.
    EXPECT_NO_FATAL_FAILURE(m_pModule->SendMessageW(pWnd, WM_TEST_PING, 0, 0));
    pWnd->Release();
}

TEST_F(WndTest, SubclassingRefusesAWindowWithAProcedureAndLeavesBothAlone)
{
    CFXWnd Owner;
    ASSERT_TRUE(Owner.CreateWnd(u"Static", u"", 0, Rect(0, 0, 10, 10), nullptr, 1));
    CFXWnd Other;
    EXPECT_FALSE(Other.SubclassWindow(Owner.GetSafeHandle()));
    EXPECT_FALSE(Other.IsWindow());
    EXPECT_EQ(Owner.GetSafeHandle()->GetMsgProc(), static_cast<IRKGuiMsgProc2 *>(&Owner));
    EXPECT_EQ(CFXWnd::FromHandlePermanent(Owner.GetSafeHandle()), &Owner);

    IRKGuiWnd2 * pPlain = MakeModuleWindow(Owner.GetSafeHandle(), 7);
    EXPECT_TRUE(Other.SubclassDlgItem(&Owner, 7));
    EXPECT_EQ(pPlain->GetMsgProc(), static_cast<IRKGuiMsgProc2 *>(&Other));
    EXPECT_FALSE(Other.SubclassWindow(pPlain)); // already holds a window
    EXPECT_EQ(Other.UnsubclassWindow(), pPlain);
    EXPECT_EQ(pPlain->GetMsgProc(), nullptr);
    EXPECT_EQ(CFXWnd::FromHandlePermanent(pPlain), nullptr);
}

TEST_F(WndTest, MessagesFindTheirHandlersThroughThreeMapsAndOthersReachTheDefaultProcedure)
{
    CLeafWnd Wnd;
    ASSERT_TRUE(Wnd.CreateWnd(u"Static", u"", 0, Rect(0, 0, 10, 10), nullptr, 1));
    Wnd.m_arrDefault.clear();
    Wnd.m_arrCalls.clear(); // the WM_SIZE of the creation
    // Twice each: the second look-up comes from the cache.
    for (int i = 0; i < 2; ++i)
    {
        Wnd.SendMessageW(WM_SIZE, 3, static_cast<LPARAM>((TSU32(0xFFFE) << 16) | 0x0010));
        Wnd.SendMessageW(WM_TEST_PING, 1, 0x00020003);
        Wnd.SendMessageW(WM_COMMAND, ID_LAST, 0);
        Wnd.SendMessageW(WM_TEST_PING + 1, 0, 0);
    }
    EXPECT_EQ(Wnd.m_arrCalls, (std::vector<std::string>{"size 3 16 -2", "ping 1 3 2", "command 110", "size 3 16 -2",
                                                        "ping 1 3 2", "command 110"}));
    // Handled messages with no Default reach no default procedure; unknown
    // ones do, every time.
    EXPECT_EQ(Wnd.m_arrDefault, (std::vector<TSU32>{WM_TEST_PING + 1, WM_TEST_PING + 1}));
    // A command outside the range is not handled.
    Wnd.SendMessageW(WM_COMMAND, ID_LAST + 1, 0);
    EXPECT_EQ(Wnd.m_arrCalls.size(), 6u);
}

TEST_F(WndTest, TheMapsBelowTheBaseTellWhichMessagesTheWrapperHandles)
{
    // The base's own handlers hand a message to the default procedure, so
    // only an entry of a map below it, or the command routing, handles one.
    CLeafWnd Wnd;
    struct SCase
    {
        TSU32 m_u32Message;
        bool  m_bHandled;
    };
    SCase const aCases[] = {
        {WM_SIZE, true},           {WM_TEST_PING, true},      {WM_COMMAND, true},       {WM_NOTIFY, true},
        {WM_TEST_PING + 1, false}, {WM_GETMINMAXINFO, false}, {WM_PARENTNOTIFY, false}, {WM_WINDOWPOSCHANGING, false},
    };
    for (SCase const & Case : aCases)
        EXPECT_EQ(Wnd.MapHandlesMessage(Case.m_u32Message), Case.m_bHandled) << std::hex << Case.m_u32Message;
    // A wrapper without a map of its own handles nothing itself but the
    // commands.
    CCountingWnd Plain;
    EXPECT_FALSE(Plain.MapHandlesMessage(WM_SIZE));
    EXPECT_TRUE(Plain.MapHandlesMessage(WM_COMMAND));
}

TEST_F(WndTest, CFXWndsOwnHandlersHandTheSameMessageToTheDefaultProcedure)
{
    CCountingWnd Wnd;
    ASSERT_TRUE(Wnd.CreateWnd(u"Static", u"", 0, Rect(0, 0, 10, 10), nullptr, 1));
    Wnd.m_arrDefault.clear();
    Wnd.SendMessageW(WM_KEYDOWN, 'A', 0x00010001);
    Wnd.SendMessageW(WM_MOUSEMOVE, 0, 0x00050005);
    Wnd.SendMessageW(WM_SIZING, 0, 0);
    EXPECT_EQ(Wnd.m_arrDefault, (std::vector<TSU32>{WM_KEYDOWN, WM_MOUSEMOVE, WM_SIZING}));
}

namespace
{
    // A wrapper that may answer a message by the base's shortcut before its
    // own procedure (as the engine's hosts do), and whose default procedure
    // records the message and answers a set value without a module default.
    template <class TBase> class CShortcutWnd : public TBase
    {
    public:
        LRESULT WindowProcW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override
        {
            LRESULT lAnswer = -1;
            if (m_bShortcut && this->AnswerByOwnDefault(a_u32Message, lAnswer))
            {
                m_arrTaken.push_back(a_u32Message);
                return lAnswer;
            }
            return CFXWnd::WindowProcW(a_u32Message, a_wParam, a_lParam);
        }
        LRESULT DefWindowProcW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override
        {
            if (!m_bFakeDefault)
                return TBase::DefWindowProcW(a_u32Message, a_wParam, a_lParam);
            m_arrHeard.push_back(a_u32Message);
            return m_lDefaultAnswer;
        }

        bool               m_bShortcut      = false;
        bool               m_bFakeDefault   = false;
        LRESULT            m_lDefaultAnswer = 0;
        std::vector<TSU32> m_arrTaken;
        std::vector<TSU32> m_arrHeard;
    };
} // namespace

TEST_F(WndTest, TheBaseShortcutAnswersWhatItsOwnEntriesWouldAndLeavesEveryOtherMessage)
{
    CShortcutWnd<CCountingWnd> Wnd;
    ASSERT_TRUE(Wnd.CreateWnd(u"Static", u"", 0, Rect(0, 0, 10, 10), nullptr, 1));
    Wnd.m_bFakeDefault = true;
    // Each message once by the map and once by the shortcut: the same
    // answer from the same default procedure. The default's answer has
    // bits above 32 and a low word that is not 0, so each entry's own way
    // of making its answer shows.
    struct SCase
    {
        TSU32   m_u32Message;
        LRESULT m_lExpected;
    };
    LRESULT const lDefault = static_cast<LRESULT>(0x700000005ll);
    SCase const   aCases[] = {
          {WM_MOVE, 0},
          {WM_SIZE, 0},
          {WM_DESTROY, 0},
          {WM_NCCALCSIZE, 0},
          {WM_WINDOWPOSCHANGED, 0},
          {WM_WINDOWPOSCHANGING, 0},
          {WM_GETMINMAXINFO, 0},
          {WM_CREATE, 5},
          {WM_NCCREATE, 1},
    };
    for (SCase const & Case : aCases)
    {
        Wnd.m_lDefaultAnswer = lDefault;
        Wnd.m_arrHeard.clear();
        Wnd.m_arrTaken.clear();
        Wnd.m_bShortcut         = false;
        LRESULT const lByTheMap = Wnd.SendMessageW(Case.m_u32Message, 0, 0);
        Wnd.m_bShortcut         = true;
        LRESULT const lByItself = Wnd.SendMessageW(Case.m_u32Message, 0, 0);
        EXPECT_EQ(lByTheMap, Case.m_lExpected) << std::hex << Case.m_u32Message;
        EXPECT_EQ(lByItself, Case.m_lExpected) << std::hex << Case.m_u32Message;
        EXPECT_EQ(Wnd.m_arrHeard, (std::vector<TSU32>{Case.m_u32Message, Case.m_u32Message}))
            << std::hex << Case.m_u32Message;
        EXPECT_EQ(Wnd.m_arrTaken, (std::vector<TSU32>{Case.m_u32Message})) << std::hex << Case.m_u32Message;
    }
    // A default of 0 makes the creation's answers 0 too.
    Wnd.m_lDefaultAnswer = 0;
    EXPECT_EQ(Wnd.SendMessageW(WM_NCCREATE, 0, 0), 0);
    EXPECT_EQ(Wnd.SendMessageW(WM_CREATE, 0, 0), 0);
    // Messages whose own entries do more (the end detaches the wrapper) or
    // whose answers come otherwise go by the map.
    Wnd.m_arrTaken.clear();
    Wnd.m_arrHeard.clear();
    for (TSU32 u32Message : {TSU32(WM_KEYDOWN), TSU32(WM_MOUSEMOVE), TSU32(WM_NCHITTEST), TSU32(WM_TEST_PING)})
        Wnd.SendMessageW(u32Message, 0, 0);
    EXPECT_TRUE(Wnd.m_arrTaken.empty());
    EXPECT_EQ(Wnd.m_arrHeard, (std::vector<TSU32>{WM_KEYDOWN, WM_MOUSEMOVE, WM_NCHITTEST, WM_TEST_PING}));
    LRESULT lUntouched = 99;
    EXPECT_FALSE(Wnd.AnswerByOwnDefault(WM_NCDESTROY, lUntouched));
    EXPECT_EQ(lUntouched, 99);
    EXPECT_EQ(Wnd.m_arrHeard.size(), 4u);
    Wnd.m_bFakeDefault = false;
}

TEST_F(WndTest, TheBaseShortcutIsNotTakenForAMessageThatAMapBelowTheBaseHandles)
{
    // CBaseWnd's map hears WM_SIZE: its handler gets every one, and the
    // shortcut answers only the moves, which no map below the base hears.
    CShortcutWnd<CLeafWnd> Wnd;
    ASSERT_TRUE(Wnd.CreateWnd(u"Static", u"", 0, Rect(0, 0, 10, 10), nullptr, 1));
    Wnd.m_arrCalls.clear();
    Wnd.m_bShortcut    = true;
    Wnd.m_bFakeDefault = true;
    Wnd.SendMessageW(WM_SIZE, 2, 0x00070006);
    Wnd.SendMessageW(WM_MOVE, 0, 0x00040003);
    Wnd.SendMessageW(WM_SIZE, 1, 0x00090008);
    EXPECT_EQ(Wnd.m_arrCalls, (std::vector<std::string>{"size 2 6 7", "size 1 8 9"}));
    EXPECT_EQ(Wnd.m_arrTaken, (std::vector<TSU32>{WM_MOVE}));
    // The handler calls no Default: only the move reached the default.
    EXPECT_EQ(Wnd.m_arrHeard, (std::vector<TSU32>{WM_MOVE}));
    LRESULT lUntouched = 99;
    EXPECT_FALSE(Wnd.AnswerByOwnDefault(WM_SIZE, lUntouched));
    EXPECT_EQ(lUntouched, 99);
    // What a host keeps of the class: every message of the shortcut but the
    // one the map hears.
    EXPECT_EQ(Wnd.OwnDefaultsUnmapped(), 0x1FFu & ~(1u << CFXWnd::OwnDefaultIndex(WM_SIZE)));
    CShortcutWnd<CCountingWnd> Plain;
    EXPECT_EQ(Plain.OwnDefaultsUnmapped(), 0x1FFu);
    Wnd.m_bFakeDefault = false;
}

TEST_F(WndTest, NotificationsAskTheSenderItsIdentifierAndBadHeadersAreNotHandled)
{
    CLeafWnd Wnd;
    ASSERT_TRUE(Wnd.CreateWnd(u"Static", u"", 0, Rect(0, 0, 10, 10), nullptr, 1));
    IRKGuiWnd2 * pSender = MakeModuleWindow(Wnd.GetSafeHandle(), 5);
    Wnd.m_arrCalls.clear();

    // The header's identifier is not looked at: the sender's is.
    tagUI_NMHDR Header{pSender, 999, NM_TEST};
    EXPECT_EQ(Wnd.SendMessageW(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&Header)), 77);
    EXPECT_EQ(Wnd.m_arrCalls, (std::vector<std::string>{"notify -2"}));

    Wnd.m_arrDefault.clear();
    tagUI_NMHDR NoSender{nullptr, 5, NM_TEST};
    int         iGarbage = 0;
    tagUI_NMHDR BadSender{reinterpret_cast<IRKGuiWnd2 *>(&iGarbage), 5, NM_TEST};
    Wnd.SendMessageW(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&NoSender));
    Wnd.SendMessageW(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&BadSender));
    Wnd.SendMessageW(WM_NOTIFY, 0, 0);
    EXPECT_EQ(Wnd.m_arrCalls.size(), 1u);
    EXPECT_EQ(Wnd.m_arrDefault, (std::vector<TSU32>{WM_NOTIFY, WM_NOTIFY, WM_NOTIFY}));
}

TEST_F(WndTest, OnCmdMsgWithAHandlerRecordNamesTheHandlerWithoutCallingIt)
{
    CLeafWnd         Wnd;
    SFXGuiCmdHandler Info{nullptr, nullptr};
    EXPECT_TRUE(Wnd.OnCmdMsg(ID_FIRST + 2, 0, nullptr, &Info));
    EXPECT_EQ(Info.m_pTarget, static_cast<CFXCmdTarget *>(&Wnd));
    EXPECT_NE(Info.m_pfnHandler, nullptr);
    EXPECT_TRUE(Wnd.m_arrCalls.empty());
    EXPECT_FALSE(Wnd.OnCmdMsg(ID_FIRST - 1, 0, nullptr, &Info));
    // The notification code carries WM_NOTIFY in its high word.
    EXPECT_TRUE(Wnd.OnCmdMsg(5, static_cast<TSI32>((WM_NOTIFY << 16) | (NM_TEST & 0xFFFF)), nullptr, &Info));
    EXPECT_FALSE(Wnd.OnCmdMsg(5, NM_TEST & 0xFFFF, nullptr, &Info)); // as WM_COMMAND
}

TEST_F(WndTest, ANestedMessageSeesItsOwnStateAndTheOuterOneComesBack)
{
    CLeafWnd Outer;
    CLeafWnd Inner;
    ASSERT_TRUE(Outer.CreateWnd(u"Static", u"", 0, Rect(0, 0, 10, 10), nullptr, 1));
    ASSERT_TRUE(Inner.CreateWnd(u"Static", u"", 0, Rect(0, 0, 10, 10), nullptr, 2));
    Outer.m_arrCalls.clear();
    Inner.m_arrCalls.clear();
    Outer.m_pForward = &Inner;
    Outer.SendMessageW(WM_TEST_PING, 4, 0);
    EXPECT_EQ(Inner.m_arrCalls, (std::vector<std::string>{"ping 9 0 0"}));
    EXPECT_EQ(Outer.m_arrCalls,
              (std::vector<std::string>{"ping 4 0 0", "after inner " + std::to_string(WM_TEST_PING) + " 4"}));
    // Outside every message the state is empty again.
    EXPECT_EQ(CFXGui::GetInstance()->GetState()->m_u32Message, 0u);
}

TEST_F(WndTest, AMessageOfAnotherWindowGoesToThatWindowsDefaultProcedure)
{
    CCountingWnd Wnd;
    ASSERT_TRUE(Wnd.CreateWnd(u"Static", u"", 0, Rect(0, 0, 10, 10), nullptr, 1));
    IRKGuiWnd2 * pOther = MakeModuleWindow();
    Wnd.m_arrDefault.clear();
    EXPECT_EQ(Wnd.MsgProcW(pOther, WM_GETICON, 0, 0), m_pModule->DefMsgProcW(pOther, WM_GETICON, 0, 0));
    EXPECT_TRUE(Wnd.m_arrDefault.empty());
    m_pModule->DestroyWnd(pOther);
}

// A GUI ending its modal loops (the program is ending) ends a running loop
// after its current step with the refused result, and refuses a new one.
TEST_F(WndTest, RunModalLoopEndsWhenTheGuiEndsItsModalLoops)
{
    CFXWnd Wnd;
    ASSERT_TRUE(Wnd.CreateWnd(u"Static", u"", WS_VISIBLE, Rect(0, 0, 10, 10), nullptr, 1));
    CFXGui * pGui            = CFXGui::GetInstance();
    int      iSteps          = 0;
    m_pDevice->m_fnModalStep = [&]
    {
        ++iSteps;
        pGui->SetEndingModals(true);
    };
    EXPECT_EQ(Wnd.RunModalLoop(), CFXWnd::ms_iModalRefused);
    EXPECT_EQ(iSteps, 1);
    EXPECT_EQ(Wnd.GetFlags() & 0x18u, 0u) << "no longer modal";
    EXPECT_EQ(Wnd.RunModalLoop(), CFXWnd::ms_iModalRefused);
    EXPECT_EQ(iSteps, 1) << "a new loop takes no step";
    pGui->SetEndingModals(false);
}

TEST_F(WndTest, RunModalLoopEndsWithTheResultAndRefusesNestingAndAMissingDevice)
{
    CFXWnd Wnd;
    EXPECT_EQ(Wnd.RunModalLoop(), CFXWnd::ms_iModalRefused); // no window
    ASSERT_TRUE(Wnd.CreateWnd(u"Static", u"", WS_VISIBLE, Rect(0, 0, 10, 10), nullptr, 1));

    int   iSteps             = 0;
    TSI32 iNested            = 0;
    m_pDevice->m_fnModalStep = [&]
    {
        ++iSteps;
        if (iSteps == 1)
            iNested = Wnd.RunModalLoop();
        if (iSteps == 3)
            Wnd.EndModalLoop(7);
    };
    EXPECT_EQ(Wnd.RunModalLoop(), 7);
    EXPECT_EQ(iSteps, 3);
    EXPECT_EQ(iNested, CFXWnd::ms_iModalRefused);
    EXPECT_EQ(Wnd.GetFlags() & 0x18u, 0u);

    m_pModule->SetDevice(nullptr);
    EXPECT_EQ(Wnd.RunModalLoop(), CFXWnd::ms_iModalRefused);
    m_pModule->SetDevice(m_pDevice);
}

TEST_F(WndTest, RunModalLoopEndsWhenTheWindowEndsDuringAStep)
{
    CCountingWnd Wnd;
    ASSERT_TRUE(Wnd.CreateWnd(u"Static", u"", WS_VISIBLE, Rect(0, 0, 10, 10), nullptr, 1));
    int iSteps               = 0;
    m_pDevice->m_fnModalStep = [&]
    {
        if (++iSteps == 2)
            Wnd.DestroyWindow();
        ASSERT_LT(iSteps, 10);
    };
    Wnd.RunModalLoop();
    EXPECT_EQ(iSteps, 2);
    EXPECT_FALSE(Wnd.IsWindow());
}

TEST_F(WndTest, AWrapperWithoutWindowAnswersItsDocumentedDefaults)
{
    CFXWnd Wnd;
    EXPECT_EQ(Wnd.GetDlgCtrlID(), 0xFFFFu);
    EXPECT_TRUE(Wnd.HasStyle(0));
    EXPECT_FALSE(Wnd.HasStyle(WS_VISIBLE));
    EXPECT_TRUE(Wnd.HasExStyle(0));
    EXPECT_EQ(Wnd.GetPosition(), bCPoint(0, 0));
    EXPECT_EQ(Wnd.GetSize(), bCPoint(0, 0));
    EXPECT_EQ(Wnd.GetParent(), nullptr);
    EXPECT_EQ(Wnd.SendMessageW(WM_TEST_PING), 0);
    EXPECT_FALSE(Wnd.ModifyExStyle(0, 1, 0));
    EXPECT_FALSE(Wnd.CenterWindow());
    EXPECT_EQ(Wnd.GetUserData(), nullptr);
    EXPECT_EQ(CFXWnd::GetSafeHandle(nullptr), nullptr);
    EXPECT_FALSE(Wnd.ReleaseDC(nullptr));
}

TEST_F(WndTest, TreeAndGeometryHelpers)
{
    CFXWnd Parent, Child, Grandchild;
    ASSERT_TRUE(Parent.CreateWnd(u"Static", u"", WS_VISIBLE, Rect(100, 50, 200, 200), nullptr, 1));
    ASSERT_TRUE(Child.CreateWnd(u"Static", u"", WS_VISIBLE | WS_CHILD, Rect(10, 20, 50, 50), &Parent, 2));
    ASSERT_TRUE(Grandchild.CreateWnd(u"Static", u"", WS_VISIBLE | WS_CHILD, Rect(1, 1, 5, 5), &Child, 3));
    EXPECT_TRUE(Parent.IsChild(&Child));
    EXPECT_FALSE(Parent.IsChild(&Grandchild));
    EXPECT_FALSE(Child.IsChild(&Parent));
    EXPECT_EQ(Child.GetParent(), &Parent);
    EXPECT_EQ(Parent.GetDlgItem(2), &Child);
    EXPECT_EQ(Child.GetPosition(), bCPoint(10, 20));
    EXPECT_EQ(Parent.GetPosition(), bCPoint(100, 50));
    Child.OffsetWindow(5, -5);
    EXPECT_EQ(Child.GetPosition(), bCPoint(15, 15));
    Child.SetSize(bCPoint(30, 40));
    EXPECT_EQ(Child.GetSize(), bCPoint(30, 40));
    EXPECT_EQ(Child.GetPosition(), bCPoint(15, 15));

    int iData = 0;
    Child.SetUserData(&iData);
    EXPECT_EQ(Child.GetUserData(), &iData);
    EXPECT_TRUE(Child.ModifyExStyle(0, WS_EX_TOPMOST, 0));
    EXPECT_TRUE(Child.HasExStyle(WS_EX_TOPMOST));
    EXPECT_TRUE(Child.EnableExStyle(WS_EX_TOPMOST, false));
    EXPECT_FALSE(Child.HasExStyle(WS_EX_TOPMOST));
}

TEST_F(WndTest, WindowFromPointWalksDownWithTheSamePointAndStopsAtAWindowThatAnswersItself)
{
    CFXWnd Parent, Child, Grandchild;
    ASSERT_TRUE(Parent.CreateWnd(u"Static", u"", WS_VISIBLE, Rect(0, 0, 200, 200), nullptr, 1));
    ASSERT_TRUE(Child.CreateWnd(u"Static", u"", WS_VISIBLE | WS_CHILD, Rect(10, 20, 50, 50), &Parent, 2));
    ASSERT_TRUE(Grandchild.CreateWnd(u"Static", u"", WS_VISIBLE | WS_CHILD, Rect(1, 1, 4, 4), &Child, 3));
    // The module answers the window itself where no child lies: the walk
    // ends there instead of asking it again for ever.
    EXPECT_EQ(CFXWnd::WindowFromPoint(bCPoint(12, 22)), &Child);
    EXPECT_EQ(CFXWnd::WindowFromPoint(bCPoint(150, 150)), &Parent);
    EXPECT_EQ(CFXWnd::WindowFromPoint(bCPoint(2, 2)), &Parent);
}

TEST(MessageNames, KnownUnknownAndUserMessages)
{
    struct SCase
    {
        TSU32        m_u32Message;
        char const * m_pcName;
    } const arrCases[] = {
        {WM_PAINT, "WM_PAINT"},        {WM_NCXBUTTONUP, "WM_NCXBUTTONUP"}, {WM_MOUSELEAVE, "WM_MOUSELEAVE"},
        {0x3FF, "<unknown>"},          {WM_GETICON, "<unknown>"},          {0x400, "WM_USER + 00000000"},
        {0x405, "WM_USER + 00000005"}, {0xFFFFFFFF, "WM_USER + FFFFFBFF"},
    };
    for (SCase const & Case : arrCases)
    {
        EXPECT_STREQ(g_FXGetMessageName(Case.m_u32Message).GetText(), Case.m_pcName) << Case.m_u32Message;
        EXPECT_EQ(g_FXGetMessageNameW(Case.m_u32Message), bCUnicodeString(Case.m_pcName));
    }
}
