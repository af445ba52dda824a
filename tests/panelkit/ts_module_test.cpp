// The module object, its query entry and its operations as the host sees
// them: the desktop, the class table, window creation and destruction by the
// module, messages to checked windows, the device and the cursor.

#include <set>
#include <string>
#include <utility>

#include "bedrock/container/map/ts_hash.h"
#include "panelkit/ts_desktop.h"
#include "panelkit/ts_gdidevice.h"
#include "panelkit/ts_gdiimage.h"
#include "panelkit/ts_wndclass.h"
#include "ts_guitestsupport.h"

namespace
{
    std::string Narrow(bCUnicodeString const & a_strText)
    {
        return std::string(a_strText.GetAnsiText().GetText());
    }

    std::string TextOf(IRKGuiWnd2 * a_pWnd)
    {
        bCUnicodeString strText;
        a_pWnd->GetWindowTextW(strText);
        return Narrow(strText);
    }

    std::string ClassOf(IRKGuiWnd2 * a_pWnd)
    {
        bCString strName;
        a_pWnd->GetClassNameA(strName);
        return strName.GetText();
    }

    tagRECT RectOf(IRKGuiWnd2 * a_pWnd)
    {
        tagRECT Rect;
        a_pWnd->GetWindowRect(Rect);
        return Rect;
    }

    bool operator==(tagRECT const & a_Left, tagRECT const & a_Right)
    {
        return a_Left.left == a_Right.left && a_Left.top == a_Right.top && a_Left.right == a_Right.right &&
               a_Left.bottom == a_Right.bottom;
    }

    // A value that is not a window: a stack address, a small integer and an
    // all-ones word.
    std::vector<IRKGuiWnd2 *> Garbage()
    {
        static int s_iSomething = 0;
        return {reinterpret_cast<IRKGuiWnd2 *>(&s_iSomething), reinterpret_cast<IRKGuiWnd2 *>(0x1234),
                reinterpret_cast<IRKGuiWnd2 *>(~std::uintptr_t(0))};
    }

    constexpr char const * s_apcClassNames[] = {"Frame",       "Button",  "Header", "ListCtrl",  "TrackBar", "Static",
                                                "ProgressBar", "ToolTip", "Edit",   "ScrollBar", "Desktop"};
} // namespace

using ModuleTest = CGuiTest;

TEST_F(ModuleTest, EveryQueryAddsOneReferenceToTheOneModule)
{
    TSU32               u32Before = Module()->GetRefCount();
    IRKModulePanelkit * pSecond   = RKPanelkit_QueryModule();
    EXPECT_EQ(pSecond, m_pModule);
    EXPECT_EQ(Module()->GetRefCount(), u32Before + 1);
    pSecond->Release();
    EXPECT_NE(CRKGuiModule2::GetInstance(), nullptr);

    void * pOut = nullptr;
    EXPECT_EQ(m_pModule->QueryInterface(IID_IRKModulePanelkit, &pOut), RK_S_OK);
    static_cast<IRKModulePanelkit *>(pOut)->Release();
    EXPECT_EQ(m_pModule->QueryInterface(IID_IRKGuiWnd2, &pOut), RK_E_NOINTERFACE);
    EXPECT_EQ(pOut, nullptr);
}

TEST_F(ModuleTest, ModuleMadeAgainAfterTheLastReleaseHasItsClassesAndDesktop)
{
    m_pModule->Release();
    ASSERT_EQ(CRKGuiModule2::GetInstance(), nullptr);
    m_pModule = RKPanelkit_QueryModule();
    ASSERT_NE(m_pModule, nullptr);
    m_pLog = std::make_unique<CMessageLog>(m_pModule);

    ASSERT_NE(Desktop(), nullptr);
    EXPECT_EQ(TextOf(Desktop()), "Primary Desktop");
    EXPECT_NE(m_pModule->GetClassWindow(u"Button"), nullptr);
    IRKGuiWnd2 * pWnd = Make("w", nullptr, 10, 10, 50, 50);
    ASSERT_NE(pWnd, nullptr);
    EXPECT_EQ(pWnd->GetParent(), Desktop());
    // The first module's device reference went with it.
    EXPECT_EQ(m_pDevice->GetRefCount(), 1u);
}

TEST_F(ModuleTest, DesktopIsTheVisibleRootOfEveryWindowMadeWithoutParent)
{
    IRKGuiWnd2 * pDesktop = Desktop();
    ASSERT_NE(pDesktop, nullptr);
    EXPECT_EQ(TextOf(pDesktop), "Primary Desktop");
    EXPECT_EQ(ClassOf(pDesktop), "Desktop");
    EXPECT_EQ(pDesktop->GetStyle(), WS_VISIBLE);
    EXPECT_EQ(pDesktop->GetParent(), nullptr);
    EXPECT_TRUE(RectOf(pDesktop) == (tagRECT{0, 0, 1024, 768}));
    EXPECT_EQ(pDesktop->GetElementCount(), CRKDesktop::ElementCount);

    IRKGuiWnd2 * pTop = Make("top", nullptr, 5, 5, 100, 100);
    ASSERT_NE(pTop, nullptr);
    EXPECT_EQ(pTop->GetParent(), pDesktop);
    // A parent that is not a live window of this module counts as none.
    for (IRKGuiWnd2 * pBad : Garbage())
    {
        IRKGuiWnd2 * pWnd = Make("g", pBad, 0, 0, 10, 10);
        ASSERT_NE(pWnd, nullptr);
        EXPECT_EQ(pWnd->GetParent(), pDesktop);
    }
}

TEST_F(ModuleTest, CreationNeedsAKnownClassNameSpelledExactly)
{
    IRKGuiWnd2 * pFirst = Desktop()->GetFirstChild();
    for (TSWChar const * pClass : {u"frame", u"FRAME", u"Nothing", static_cast<TSWChar const *>(nullptr)})
        EXPECT_EQ(m_pModule->CreateWindowExW(nullptr, 0, pClass, u"x", 0, 0, 0, 10, 10, nullptr, 0, nullptr, 0),
                  nullptr);
    EXPECT_EQ(Desktop()->GetFirstChild(), pFirst);

    IRKGuiWnd2 * pWnd =
        m_pModule->CreateWindowExW(nullptr, 0, u"Frame", nullptr, 0, 0, 0, 10, 10, nullptr, 7, nullptr, 0);
    ASSERT_NE(pWnd, nullptr);
    EXPECT_EQ(TextOf(pWnd), "");
    EXPECT_EQ(ClassOf(pWnd), "Frame");
    EXPECT_EQ(pWnd->GetDlgCtrlID(), 7u);

    // A name is looked up as its narrow form holds it: its units up to the
    // first one above 0xFF, one byte each, however long the name.
    std::u16string const strLong = u"Frame" + std::u16string(70, u'x');
    std::u16string const strCut  = std::u16string(u"Frame") + char16_t(0x0100) + u"xyz";
    struct SCase
    {
        TSWChar const * m_pName;
        char const *    m_pcClass; // null: no such class
    };
    SCase const aCases[] = {
        {u"Static", "Static"},      {u"Button", "Button"}, {strCut.c_str(), "Frame"},        {u"Fram\u00e9", nullptr},
        {strLong.c_str(), nullptr}, {u"", nullptr},        {u"StaticStaticStatic", nullptr},
    };
    for (SCase const & Case : aCases)
    {
        CRKWndClass * pClass = Module()->FindClass(Case.m_pName);
        if (!Case.m_pcClass)
        {
            EXPECT_EQ(pClass, nullptr) << bCString(Case.m_pName).GetText();
            continue;
        }
        ASSERT_NE(pClass, nullptr) << Case.m_pcClass;
        EXPECT_EQ(pClass->GetName(), bCString(Case.m_pcClass));
    }
}

TEST_F(ModuleTest, ClassEnumerationYieldsEachNameOnceInBucketOrder)
{
    // Bucket order by the text hash modulo 43, the later registration first
    // within a bucket.
    std::vector<std::pair<TSU32, TSI32>> arrOrder;
    for (TSI32 i = 0; i < 11; ++i)
        arrOrder.push_back({g_GetHashValue(bCString(s_apcClassNames[i])) % 43, -i});
    std::sort(arrOrder.begin(), arrOrder.end());
    std::vector<std::string> arrExpected;
    for (auto const & Entry : arrOrder)
        arrExpected.push_back(s_apcClassNames[-Entry.second]);

    TSI32 iPosition = m_pModule->GetFirstClassPosition();
    EXPECT_EQ(iPosition, -1);
    std::vector<std::string> arrNames;
    bCUnicodeString          strName;
    while (m_pModule->GetNextClassName(iPosition, strName))
        arrNames.push_back(Narrow(strName));
    EXPECT_EQ(arrNames, arrExpected);
    EXPECT_EQ(iPosition, 0);
    EXPECT_FALSE(m_pModule->GetNextClassName(iPosition, strName));

    // Positions the table never handed out are refused.
    for (TSI32 iBad : {-7, 12345, 0x7FFFFFFF, (42 << 16) + 100})
    {
        TSI32 iPos = iBad;
        EXPECT_FALSE(m_pModule->GetNextClassName(iPos, strName)) << iBad;
    }
}

TEST_F(ModuleTest, ClassPrototypesAreUnparentedWindowsOfTheirClass)
{
    IRKGuiWnd2 * pDesktopLook = m_pModule->GetClassWindow(u"Desktop");
    ASSERT_NE(pDesktopLook, nullptr);
    EXPECT_NE(pDesktopLook, Desktop());
    EXPECT_EQ(pDesktopLook->GetParent(), nullptr);
    EXPECT_EQ(TextOf(pDesktopLook), "Desktop");
    EXPECT_TRUE(RectOf(pDesktopLook) == (tagRECT{0, 0, 800, 600}));
    EXPECT_EQ(pDesktopLook->GetDlgCtrlID(), RK_NO_CONTROL_ID);

    for (char const * pcName : s_apcClassNames)
    {
        if (std::string(pcName) == "Desktop")
            continue;
        bCUnicodeString strName(pcName);
        IRKGuiWnd2 *    pLook = m_pModule->GetClassWindow(strName.GetText());
        ASSERT_NE(pLook, nullptr) << pcName;
        EXPECT_EQ(TextOf(pLook), pcName);
        EXPECT_EQ(ClassOf(pLook), pcName);
        EXPECT_TRUE(RectOf(pLook) == (tagRECT{0, 0, 200, 100})) << pcName;
        EXPECT_EQ(pLook->GetParent(), nullptr);
    }
    EXPECT_EQ(m_pModule->GetClassWindow(u"button"), nullptr);
    EXPECT_EQ(m_pModule->GetClassWindow(nullptr), nullptr);
}

TEST_F(ModuleTest, DestroyWndTakesOnlyLiveWindows)
{
    EXPECT_FALSE(m_pModule->DestroyWnd(nullptr));
    for (IRKGuiWnd2 * pBad : Garbage())
    {
        EXPECT_FALSE(m_pModule->DestroyWnd(pBad));
        EXPECT_EQ(m_pModule->SendMessageW(pBad, WM_NCHITTEST, 0, 0), -1);
        EXPECT_EQ(m_pModule->DefMsgProcW(pBad, WM_NCHITTEST, 0, 0), -1);
        EXPECT_EQ(m_pModule->GetDCEx(pBad, DCX_CACHE), nullptr);
        EXPECT_FALSE(m_pModule->RegisterDragDrop(pBad, nullptr));
        EXPECT_FALSE(m_pModule->RevokeDragDrop(pBad));
        // Drawing a window that is none draws the desktop.
        m_pDevice->Clear();
        EXPECT_TRUE(m_pModule->Draw(pBad));
        EXPECT_EQ(m_pDevice->Ops().front(), "BeginFrame");
    }
    EXPECT_EQ(m_pModule->SendMessageW(nullptr, WM_NCHITTEST, 0, 0), -1);
    EXPECT_EQ(m_pModule->DefMsgProcW(nullptr, WM_NCHITTEST, 0, 0), -1);

    IRKGuiWnd2 * pWnd = Make("w", nullptr, 0, 0, 10, 10);
    ASSERT_NE(pWnd, nullptr);
    EXPECT_TRUE(m_pModule->DestroyWnd(pWnd));
    EXPECT_EQ(g_FirstClientChild(Desktop()), nullptr);
    // Gone: a second release would free it twice.
    EXPECT_FALSE(m_pModule->DestroyWnd(pWnd));
    EXPECT_EQ(m_pModule->SendMessageW(pWnd, WM_NCHITTEST, 0, 0), -1);
}

TEST_F(ModuleTest, TheDefaultProcedureFindsEachWindowInTurnAndNoneOnceItIsGone)
{
    IRKGuiWnd2 * pNear = Make("near", nullptr, 0, 0, 10, 10);
    IRKGuiWnd2 * pFar  = Make("far", nullptr, 100, 100, 10, 10);
    ASSERT_NE(pNear, nullptr);
    ASSERT_NE(pFar, nullptr);
    LPARAM const lPoint = MAKELPARAM(5, 5);
    // Runs of one window and changes between them: each answer is the
    // window's own.
    for (IRKGuiWnd2 * pWnd : {pNear, pNear, pFar, pNear, pFar, pFar, pNear})
        EXPECT_EQ(m_pModule->DefMsgProcW(pWnd, WM_NCHITTEST, 0, lPoint), pWnd == pNear ? HTCLIENT : HTNOWHERE);
    // The window asked last goes; its handle names no window any more.
    ASSERT_TRUE(m_pModule->DestroyWnd(pNear));
    EXPECT_EQ(m_pModule->DefMsgProcW(pNear, WM_NCHITTEST, 0, lPoint), -1);
    EXPECT_FALSE(m_pModule->DestroyWnd(pNear));
    EXPECT_EQ(m_pModule->DefMsgProcW(pFar, WM_NCHITTEST, 0, lPoint), HTNOWHERE);
}

TEST_F(ModuleTest, DestroyingTheDesktopOrAPrototypeLeavesNoDanglingState)
{
    IRKGuiWnd2 * pLook = m_pModule->GetClassWindow(u"Button");
    ASSERT_TRUE(m_pModule->DestroyWnd(pLook));
    EXPECT_EQ(m_pModule->GetClassWindow(u"Button"), nullptr);
    // Windows of the class are still made, without a look to copy.
    IRKGuiWnd2 * pButton = Make("b", nullptr, 0, 0, 10, 10, WS_VISIBLE, 0, true, u"Button");
    ASSERT_NE(pButton, nullptr);
    EXPECT_EQ(pButton->GetElementCount(), 0);

    ASSERT_TRUE(m_pModule->DestroyWnd(Desktop()));
    EXPECT_EQ(Desktop(), nullptr);
    EXPECT_FALSE(m_pModule->Draw(nullptr));
    LRESULT lResult = -1;
    EXPECT_FALSE(m_pModule->ProcessMessage(WM_KEYDOWN, VK_ESCAPE, 0, &lResult));
}

TEST_F(ModuleTest, GdiDeviceIsOnlyAskedForByItsIdentifier)
{
    IRKGuiGdiDevice * pOut = reinterpret_cast<IRKGuiGdiDevice *>(0x1);
    EXPECT_FALSE(m_pModule->CreateGdiDevice(IID_IRKGuiDevice2, &pOut));
    EXPECT_EQ(pOut, reinterpret_cast<IRKGuiGdiDevice *>(0x1));
    EXPECT_FALSE(m_pModule->CreateGdiDevice(IID_IRKGuiGdiDevice, nullptr));
    ASSERT_TRUE(m_pModule->CreateGdiDevice(IID_IRKGuiGdiDevice, &pOut));
    ASSERT_NE(pOut, nullptr);
    EXPECT_EQ(static_cast<CRKUnknown *>(dynamic_cast<CRKGdiDevice *>(pOut))->GetRefCount(), 1u);
    pOut->Release();
}

TEST_F(ModuleTest, CursorIsReplacedWithItsReferencesAndShownFromCounterOne)
{
    CTestCursor * pFirst  = g_RKNewObject<CTestCursor>();
    CTestCursor * pSecond = g_RKNewObject<CTestCursor>();
    pFirst->AddRef();
    pSecond->AddRef();

    EXPECT_EQ(m_pModule->SetCursor(pFirst), nullptr);
    EXPECT_EQ(pFirst->GetRefCount(), 2u);
    // The same cursor again changes nothing and answers it.
    EXPECT_EQ(m_pModule->SetCursor(pFirst), static_cast<IRKGuiCursor2 *>(pFirst));
    EXPECT_EQ(pFirst->GetRefCount(), 2u);
    // The previous pointer comes back after its reference went: compare only.
    EXPECT_EQ(m_pModule->SetCursor(pSecond), static_cast<IRKGuiCursor2 *>(pFirst));
    EXPECT_EQ(pFirst->GetRefCount(), 1u);
    EXPECT_EQ(pSecond->GetRefCount(), 2u);
    EXPECT_EQ(m_pModule->GetCursor(), static_cast<IRKGuiCursor2 *>(pSecond));

    EXPECT_TRUE(m_pModule->SetCursorPos(300, 200));
    tagPOINT Pos;
    EXPECT_TRUE(m_pModule->GetCursorPos(Pos));
    EXPECT_EQ(Pos.x, 300);
    EXPECT_EQ(Pos.y, 200);

    auto CursorDraws = [&]
    {
        m_pDevice->Clear();
        EXPECT_TRUE(m_pModule->Draw(nullptr));
        return m_pDevice->Calls("DrawImage", "cursor").size();
    };
    EXPECT_EQ(CursorDraws(), 0u);
    EXPECT_EQ(m_pModule->ShowCursor(false), -1);
    EXPECT_EQ(m_pModule->ShowCursor(false), -2);
    EXPECT_EQ(m_pModule->ShowCursor(true), -1);
    EXPECT_EQ(CursorDraws(), 0u);
    EXPECT_EQ(m_pModule->ShowCursor(true), 0);
    EXPECT_EQ(m_pModule->ShowCursor(true), 1);
    ASSERT_EQ(CursorDraws(), 1u);
    SDeviceCall Call = m_pDevice->Calls("DrawImage", "cursor")[0];
    EXPECT_EQ(Call.m_pObject, static_cast<IRKGuiCursor2 *>(pSecond));
    EXPECT_EQ(Call.m_Point.GetX(), 300);
    EXPECT_EQ(Call.m_Point.GetY(), 200);
    EXPECT_EQ(Call.m_u32Colour, RK_UNTINTED);
    EXPECT_EQ(Call.m_u32Flags, RK_DEFAULT_DRAW_FLAGS);

    m_pModule->SetCursor(nullptr);
    EXPECT_EQ(pSecond->GetRefCount(), 1u);
    pFirst->Release();
    pSecond->Release();
}

TEST_F(ModuleTest, WithoutDeviceDrawAnswersFalseButStillDeliversPostedMessages)
{
    IRKGuiWnd2 * pWnd = Make("w", nullptr, 0, 0, 10, 10);
    ASSERT_NE(pWnd, nullptr);
    EXPECT_TRUE(m_pModule->SetDevice(nullptr));
    EXPECT_EQ(m_pModule->GetDevice(), nullptr);
    EXPECT_EQ(m_pDevice->GetRefCount(), 1u);

    m_pLog->Clear();
    EXPECT_TRUE(m_pModule->PostMessageW(pWnd, WM_USER + 1, 0, 0));
    EXPECT_FALSE(m_pModule->Draw(nullptr));
    EXPECT_EQ(m_pLog->Trace(), (std::vector<std::string>{"w:0x401"}));
}

TEST_F(ModuleTest, DefaultLooksReachPrototypesAndEveryWindowCopiesItsClassLookAgain)
{
    IRKGuiWnd2 * pWnd = Make("w", nullptr, 0, 0, 50, 50, WS_VISIBLE | WS_BORDER, 0, true, u"Button");
    ASSERT_NE(pWnd, nullptr);
    CRKWnd * pLook = static_cast<CRKWnd *>(m_pModule->GetClassWindow(u"Button"));
    ASSERT_EQ(pWnd->GetElementCount(), pLook->GetElementCount());
    EXPECT_EQ(pLook->GetElementAt(0)->GetStateImage(0), nullptr);

    // Kind 3 touches no prototype, but windows copy the look again: a change
    // of the window's own is undone.
    Impl(pWnd)->GetElementAt(0)->SetSize(9, 9);
    m_pModule->LoadDefaultLooks(3);
    EXPECT_EQ(pLook->GetElementAt(0)->GetStateImage(0), nullptr);
    EXPECT_EQ(Impl(pWnd)->GetElementAt(0)->GetWidth(), 1);

    m_pModule->LoadDefaultLooks(1);
    IRKGuiBitmap2 * pImage = pLook->GetElementAt(0)->GetStateImage(0);
    ASSERT_NE(pImage, nullptr);
    EXPECT_NE(dynamic_cast<CRKGdiFrameRect *>(pImage), nullptr);
    EXPECT_EQ(Impl(pWnd)->GetElementAt(0)->GetStateImage(0), pImage);
    // The desktop's client background is the system background colour.
    auto * pFill = dynamic_cast<CRKGdiFillRect *>(
        Impl(Desktop())->GetElementAt(CRKDesktop::ElementClientBackground)->GetStateImage(0));
    ASSERT_NE(pFill, nullptr);
    EXPECT_EQ(pFill->GetColourIndex(), COLOR_BACKGROUND);
}

TEST_F(ModuleTest, WindowsHeldPastTheModuleStopReachingIt)
{
    IRKGuiWnd2 * pWnd = Make("w", nullptr, 0, 0, 10, 10, WS_VISIBLE, 0, false);
    ASSERT_NE(pWnd, nullptr);
    pWnd->AddRef();
    IRKGuiDC2 * pDC = m_pModule->GetDCEx(pWnd, 0);
    ASSERT_NE(pDC, nullptr);

    m_pModule->Release();
    m_pModule = nullptr;
    ASSERT_EQ(CRKGuiModule2::GetInstance(), nullptr);

    // Unlinked, without module: module-wide operations fail quietly.
    EXPECT_EQ(pWnd->GetParent(), nullptr);
    EXPECT_EQ(pWnd->SetFocus(), nullptr);
    EXPECT_EQ(pWnd->GetDCEx(DCX_CACHE), nullptr);
    EXPECT_FALSE(pWnd->PostMessageW(WM_USER, 0, 0));
    EXPECT_EQ(pDC->GetDevice(), nullptr);
    EXPECT_FALSE(pDC->DrawRect(nullptr, 0));
    pDC->Release();
    pWnd->Release();
}

namespace
{
    // Records the windows it is told of; may remove a listener while told.
    class CWndEndLog : public IRKGuiWndListener2
    {
    public:
        void OnWndDestroyed(IRKGuiWnd2 * a_pWnd) override
        {
            m_arrEnded.push_back(a_pWnd);
            // The window is no longer live while it is reported.
            m_arrLiveWhenTold.push_back(m_pRegistry->IsWindow(a_pWnd));
            if (m_pRemove)
                m_pRegistry->RemoveWndListener(std::exchange(m_pRemove, nullptr));
        }
        IRKGuiWndRegistry2 *      m_pRegistry = nullptr;
        IRKGuiWndListener2 *      m_pRemove   = nullptr;
        std::vector<IRKGuiWnd2 *> m_arrEnded;
        std::vector<bool>         m_arrLiveWhenTold;
    };
} // namespace

TEST_F(ModuleTest, WindowRegistryAnswersLiveWindowsAndReportsEachWindowsEndOnce)
{
    IRKGuiWndRegistry2 * pRegistry = nullptr;
    ASSERT_EQ(m_pModule->QueryInterface(IID_IRKGuiWndRegistry2, reinterpret_cast<void **>(&pRegistry)), RK_S_OK);
    ASSERT_NE(pRegistry, nullptr);

    IRKGuiWnd2 * pParent = Make("p", nullptr, 0, 0, 50, 50);
    IRKGuiWnd2 * pChild  = Make("c", pParent, 0, 0, 10, 10);
    ASSERT_TRUE(pParent && pChild);
    EXPECT_TRUE(pRegistry->IsWindow(pParent));
    EXPECT_TRUE(pRegistry->IsWindow(Desktop()));
    EXPECT_FALSE(pRegistry->IsWindow(nullptr));
    for (IRKGuiWnd2 * pBad : Garbage())
        EXPECT_FALSE(pRegistry->IsWindow(pBad));

    CWndEndLog First, Second;
    First.m_pRegistry = Second.m_pRegistry = pRegistry;
    EXPECT_FALSE(pRegistry->AddWndListener(nullptr));
    EXPECT_TRUE(pRegistry->AddWndListener(&First));
    EXPECT_FALSE(pRegistry->AddWndListener(&First));
    EXPECT_TRUE(pRegistry->AddWndListener(&Second));
    // The first one told takes the second one off before its turn.
    First.m_pRemove = &Second;

    ASSERT_TRUE(m_pModule->DestroyWnd(pParent));
    EXPECT_EQ(First.m_arrEnded, (std::vector<IRKGuiWnd2 *>{pChild, pParent}));
    EXPECT_EQ(First.m_arrLiveWhenTold, (std::vector<bool>{false, false}));
    EXPECT_TRUE(Second.m_arrEnded.empty());
    EXPECT_FALSE(pRegistry->IsWindow(pParent));
    EXPECT_FALSE(pRegistry->RemoveWndListener(&Second));
    EXPECT_TRUE(pRegistry->RemoveWndListener(&First));

    IRKGuiWnd2 * pLater = Make("l", nullptr, 0, 0, 10, 10);
    ASSERT_TRUE(m_pModule->DestroyWnd(pLater));
    EXPECT_EQ(First.m_arrEnded.size(), 2u);
    pRegistry->Release();
}

namespace
{
    // An identifier from its text form, field by field.
    RKGUID FromText(std::string const & a_strText)
    {
        auto Hex = [&](std::size_t a_Pos, std::size_t a_Len)
        { return static_cast<TSU32>(std::stoul(a_strText.substr(a_Pos, a_Len), nullptr, 16)); };
        RKGUID Guid   = {Hex(1, 8), static_cast<TSU16>(Hex(10, 4)), static_cast<TSU16>(Hex(15, 4)), {}};
        Guid.Data4[0] = static_cast<TSU8>(Hex(20, 2));
        Guid.Data4[1] = static_cast<TSU8>(Hex(22, 2));
        for (std::size_t i = 0; i < 6; ++i)
            Guid.Data4[2 + i] = static_cast<TSU8>(Hex(25 + 2 * i, 2));
        return Guid;
    }
} // namespace

TEST(PanelkitIdentifierTest, InterfaceIdentifiersMatchTheirTextForms)
{
    struct SCase
    {
        char const * m_pcText;
        RKGUID       m_Guid;
    };
    for (SCase const & Case : {SCase{"{296AEF86-6007-4A4B-823F-D3BEF3FC3E5A}", IID_IRKGuiDevice2},
                               SCase{"{70DE707E-8C4D-4292-B992-033BE6610FCF}", IID_IRKGuiGdiDevice},
                               SCase{"{FB7D2FE1-A600-43AF-BF99-0349B793E315}", IID_IRKGuiDC2},
                               SCase{"{780E9922-CB53-4E76-A109-ADA7E0DC5ABA}", IID_IRKGuiBitmap2},
                               SCase{"{4BB61C96-D3FB-4DD4-9ADA-68271D74300F}", IID_IRKGuiFont2},
                               SCase{"{56090068-A7A0-4A6F-A457-D356F424ADEF}", IID_IRKGuiCursor2},
                               SCase{"{7D1F86B6-0EBC-4D73-B1E8-F7A213C0D033}", IID_IRKGuiImageList2},
                               SCase{"{A2DDEC67-B717-45CE-BE08-6567BD9CB264}", IID_IRKGuiDropTarget2},
                               SCase{"{31197178-901A-465C-B5FA-3B0A1DB427A0}", IID_IRKGuiDropSource2},
                               SCase{"{1FAC7850-5319-4E7D-A4EB-B89855B4B907}", IID_IRKModulePanelkit},
                               SCase{"{232ED316-CA7F-4160-B793-D19430ACDD66}", IID_IRKGuiWnd2}})
        EXPECT_TRUE(FromText(Case.m_pcText) == Case.m_Guid) << Case.m_pcText;
}
