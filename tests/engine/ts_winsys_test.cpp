#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/winsys/ts_winsys.h"

namespace
{
    std::vector<std::string> g_arrSeen;

    LRESULT RecordingProc(HWND a_hWnd, UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
    {
        g_arrSeen.push_back(std::to_string(a_uMessage));
        return DefWindowProcA(a_hWnd, a_uMessage, a_wParam, a_lParam);
    }

    class WinSysTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            winsys::Reset();
            g_arrSeen.clear();
            WNDCLASSEXA Class{};
            Class.cbSize        = sizeof(Class);
            Class.lpfnWndProc   = &RecordingProc;
            Class.lpszClassName = "TestClass";
            ASSERT_NE(RegisterClassExA(&Class), 0);
        }
        void TearDown() override { winsys::Reset(); }

        HWND Make(TSU32 a_u32Style = 0)
        {
            return CreateWindowExA(0, "testclass", "Title", a_u32Style, 10, 20, 300, 200, nullptr, nullptr, nullptr,
                                   nullptr);
        }
        static std::string Num(UINT a_uMessage) { return std::to_string(a_uMessage); }
    };
} // namespace

TEST_F(WinSysTest, ClassesAreFoundWithoutRegardToCaseAndRegisteredOnce)
{
    WNDCLASSEXA Class{};
    Class.lpfnWndProc   = &RecordingProc;
    Class.lpszClassName = "TESTCLASS";
    EXPECT_EQ(RegisterClassExA(&Class), 0);
    Class.lpszClassName = nullptr;
    EXPECT_EQ(RegisterClassExA(&Class), 0);
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    HWND hWnd = Make();
    EXPECT_FALSE(UnregisterClassA("TestClass", nullptr)) << "a window of it lives";
    DestroyWindow(hWnd);
    EXPECT_TRUE(UnregisterClassA("TestClass", nullptr));
    EXPECT_FALSE(UnregisterClassA("TestClass", nullptr));
}

TEST_F(WinSysTest, CreationAndDestructionSendTheirMessagesAndHandlesAreNotReused)
{
    HWND hWnd = Make();
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(g_arrSeen, (std::vector<std::string>{Num(WM_NCCREATE), Num(WM_CREATE)}));
    tagRECT rc;
    ASSERT_TRUE(GetWindowRect(hWnd, &rc));
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.bottom, 220);
    ASSERT_TRUE(GetClientRect(hWnd, &rc));
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.right, 300);
    g_arrSeen.clear();
    EXPECT_EQ(SendMessageA(hWnd, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(g_arrSeen, (std::vector<std::string>{Num(WM_CLOSE), Num(WM_DESTROY), Num(WM_NCDESTROY)}));
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_FALSE(DestroyWindow(hWnd));
    HWND hNext = Make();
    EXPECT_NE(hNext, hWnd);
    EXPECT_EQ(SendMessageA(hWnd, WM_USER, 0, 0), 0) << "a dead handle reaches nobody";
}

TEST_F(WinSysTest, TheQueueIsFirstInFirstOutAndFiltersByWindowAndRange)
{
    HWND hA = Make();
    HWND hB = Make();
    PostMessageA(hA, WM_USER + 1, 1, 0);
    PostMessageA(hB, WM_USER + 2, 2, 0);
    PostMessageA(hA, WM_USER + 3, 3, 0);
    MSG Msg{};
    ASSERT_TRUE(PeekMessageA(&Msg, hB, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(Msg.message, WM_USER + 2);
    ASSERT_TRUE(PeekMessageA(&Msg, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(Msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&Msg, nullptr, WM_USER + 3, WM_USER + 9, PM_REMOVE));
    ASSERT_TRUE(GetMessageA(&Msg, nullptr, 0, 0));
    EXPECT_EQ(Msg.message, WM_USER + 1);
    EXPECT_EQ(Msg.hwnd, hA);
    g_arrSeen.clear();
    DispatchMessageA(&Msg);
    EXPECT_EQ(g_arrSeen, (std::vector<std::string>{Num(WM_USER + 1)}));
    PostQuitMessage(9);
    ASSERT_TRUE(GetMessageA(&Msg, nullptr, 0, 0));
    EXPECT_EQ(Msg.message, WM_USER + 2);
    EXPECT_FALSE(GetMessageA(&Msg, nullptr, 0, 0)) << "WM_QUIT";
    EXPECT_EQ(Msg.wParam, 9u);
    EXPECT_EQ(winsys::GetQueueLength(), 0);
}

TEST_F(WinSysTest, WaitingEndsWhenAnotherThreadPosts)
{
    HWND        hWnd = Make();
    std::thread Poster(
        [hWnd]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            for (int i = 0; i < 100; ++i)
                PostMessageA(hWnd, WM_USER + i, 0, 0);
        });
    EXPECT_TRUE(WaitMessage());
    MSG Msg{};
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_TRUE(GetMessageA(&Msg, nullptr, 0, 0));
        EXPECT_EQ(Msg.message, static_cast<UINT>(WM_USER + i));
    }
    Poster.join();
}

TEST_F(WinSysTest, AVisibleWindowNeedingPaintGetsWmPaintUntilValidated)
{
    HWND hWnd = Make();
    MSG  Msg{};
    EXPECT_FALSE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) << "hidden windows are not painted";
    g_arrSeen.clear();
    EXPECT_FALSE(ShowWindow(hWnd, SW_SHOW));
    EXPECT_EQ(g_arrSeen, (std::vector<std::string>{Num(WM_SHOWWINDOW)}));
    EXPECT_TRUE(IsWindowVisible(hWnd));
    ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Msg.message, WM_PAINT);
    ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) << "it stays until validated";
    DispatchMessageA(&Msg); // the default procedure validates
    EXPECT_FALSE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
    InvalidateRect(nullptr, nullptr, TSFalse);
    EXPECT_TRUE(GetUpdateRect(hWnd, nullptr, TSFalse));
    EXPECT_TRUE(WaitMessage()) << "a due paint ends the wait at once";
}

TEST_F(WinSysTest, PositionsStylesAndTopMost)
{
    HWND hWnd = Make(WS_OVERLAPPEDWINDOW);
    g_arrSeen.clear();
    ASSERT_TRUE(SetWindowPos(hWnd, reinterpret_cast<HWND>(HWND_TOPMOST), 5, 6, 0, 0, SWP_NOSIZE));
    EXPECT_EQ(g_arrSeen, (std::vector<std::string>{Num(WM_MOVE)}));
    EXPECT_EQ(static_cast<TSU32>(GetWindowLongA(hWnd, GWL_EXSTYLE)) & WS_EX_TOPMOST, WS_EX_TOPMOST);
    g_arrSeen.clear();
    ASSERT_TRUE(SetWindowPos(hWnd, reinterpret_cast<HWND>(HWND_NOTOPMOST), 0, 0, 64, 48, SWP_NOMOVE));
    EXPECT_EQ(g_arrSeen, (std::vector<std::string>{Num(WM_SIZE)}));
    EXPECT_EQ(GetWindowLongA(hWnd, GWL_EXSTYLE), 0);
    tagRECT rc;
    GetWindowRect(hWnd, &rc);
    EXPECT_EQ(rc.left, 5);
    EXPECT_EQ(rc.right, 69);
    EXPECT_EQ(SetWindowLongA(hWnd, GWL_STYLE, static_cast<TSI32>(WS_POPUP | WS_VISIBLE)),
              static_cast<TSI32>(WS_OVERLAPPEDWINDOW));
    EXPECT_TRUE(IsWindowVisible(hWnd));
    tagRECT rcAdjusted{1, 2, 3, 4};
    EXPECT_TRUE(AdjustWindowRectEx(&rcAdjusted, WS_OVERLAPPEDWINDOW, TSFalse, WS_EX_TOPMOST));
    EXPECT_EQ(rcAdjusted.right, 3) << "no frame";
    EXPECT_FALSE(SetWindowPos(nullptr, nullptr, 0, 0, 0, 0, 0));
    EXPECT_EQ(GetWindowLongA(nullptr, GWL_STYLE), 0);
}

TEST_F(WinSysTest, DesktopCursorAndFocus)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 1080);
    winsys::SetDesktopSize(800, 600);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(ShowCursor(TSFalse), -1);
    EXPECT_EQ(ShowCursor(TSFalse), -2);
    EXPECT_EQ(ShowCursor(TSTrue), -1);
    tagRECT rcClip{10, 10, 20, 20};
    ClipCursor(&rcClip);
    EXPECT_TRUE(winsys::IsCursorClipped());
    SetCursorPos(500, 0);
    tagPOINT pt;
    GetCursorPos(&pt);
    EXPECT_EQ(pt.x, 19);
    EXPECT_EQ(pt.y, 10);
    ClipCursor(nullptr);
    GetClipCursor(&rcClip);
    EXPECT_EQ(rcClip.right, 800);

    HWND hA = Make();
    HWND hB = Make();
    g_arrSeen.clear();
    EXPECT_EQ(SetFocus(hA), nullptr);
    EXPECT_EQ(SetFocus(hB), hA);
    EXPECT_EQ(GetFocus(), hB);
    EXPECT_EQ(g_arrSeen, (std::vector<std::string>{Num(WM_SETFOCUS), Num(WM_KILLFOCUS), Num(WM_SETFOCUS)}));
    DestroyWindow(hB);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WinSysTest, InjectedKeysCarryTheBitLayoutOfThePlatform)
{
    EXPECT_EQ(winsys::MakeKeyLParam(0x1E, TSFalse, TSFalse, TSFalse), 0x001E0001);
    EXPECT_EQ(winsys::MakeKeyLParam(0x1C, TSTrue, TSFalse, TSFalse), 0x011C0001);
    EXPECT_EQ(winsys::MakeKeyLParam(0x1E, TSFalse, TSTrue, TSFalse), 0x401E0001);
    EXPECT_EQ(static_cast<TSU32>(winsys::MakeKeyLParam(0x1E, TSFalse, TSFalse, TSTrue)), 0xC01E0001u);
    HWND hWnd = Make();
    winsys::PostKeyDown(hWnd, 'A', 0x1E, TSFalse, TSFalse, TSTrue);
    winsys::PostMouseWheel(hWnd, -120, 3, 4);
    winsys::PostMouseButton(hWnd, winsys::EMouseButton_X1, winsys::EMouseAction_DoubleClick, 7, 8);
    MSG Msg{};
    ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Msg.message, WM_SYSKEYDOWN);
    EXPECT_EQ(Msg.wParam, static_cast<WPARAM>('A'));
    ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Msg.message, WM_MOUSEWHEEL);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(Msg.wParam), -120);
    EXPECT_EQ(GET_X_LPARAM(Msg.lParam), 3);
    ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Msg.message, WM_XBUTTONDBLCLK);
    EXPECT_EQ(GET_XBUTTON_WPARAM(Msg.wParam), XBUTTON1);
    EXPECT_EQ(Msg.pt.x, 7) << "the cursor moved there before the post";
}

TEST_F(WinSysTest, RawInputRecordsAreReadByHandle)
{
    HRAWINPUT hRaw = winsys::PostRawMouse(nullptr, -3, 4, TSTrue);
    MSG       Msg{};
    ASSERT_TRUE(PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Msg.message, WM_INPUT);
    EXPECT_EQ(reinterpret_cast<HRAWINPUT>(Msg.lParam), hRaw);
    UINT uSize = 0;
    EXPECT_EQ(GetRawInputData(hRaw, RID_INPUT, nullptr, &uSize, 16), 0u) << "the header size does not matter";
    EXPECT_EQ(uSize, sizeof(RAWINPUTHEADER) + sizeof(RAWMOUSE));
    RAWINPUT Record{};
    UINT     uSmall = 4;
    EXPECT_EQ(GetRawInputData(hRaw, RID_INPUT, &Record, &uSmall, sizeof(RAWINPUTHEADER)), static_cast<UINT>(-1));
    EXPECT_EQ(GetRawInputData(hRaw, RID_INPUT, &Record, &uSize, sizeof(RAWINPUTHEADER)), uSize);
    EXPECT_EQ(Record.header.dwType, RIM_TYPEMOUSE);
    EXPECT_EQ(Record.data.mouse.usFlags, MOUSE_MOVE_ABSOLUTE);
    EXPECT_EQ(Record.data.mouse.lLastX, -3);
    EXPECT_EQ(Record.data.mouse.lLastY, 4);
    UINT uUnknown = 0;
    EXPECT_EQ(GetRawInputData(reinterpret_cast<HRAWINPUT>(0x1234), RID_INPUT, nullptr, &uUnknown, 24),
              static_cast<UINT>(-1));
    EXPECT_EQ(uUnknown, 0u);
    // Old records are let go.
    for (int i = 0; i < 5000; ++i)
        winsys::StoreRawInput(Record);
    EXPECT_EQ(GetRawInputData(hRaw, RID_INPUT, nullptr, &uUnknown, 24), static_cast<UINT>(-1));

    RAWINPUTDEVICE Remove{1, 2, RIDEV_REMOVE, nullptr}, Mouse{1, 2, 0, nullptr};
    EXPECT_TRUE(RegisterRawInputDevices(&Mouse, 1, sizeof(Mouse)));
    EXPECT_TRUE(RegisterRawInputDevices(&Mouse, 1, sizeof(Mouse)));
    UINT uCount = 0;
    EXPECT_EQ(GetRegisteredRawInputDevices(nullptr, &uCount, sizeof(Mouse)), static_cast<UINT>(-1));
    EXPECT_EQ(uCount, 1u);
    EXPECT_TRUE(RegisterRawInputDevices(&Remove, 1, sizeof(Remove)));
    EXPECT_EQ(GetRegisteredRawInputDevices(nullptr, &uCount, sizeof(Mouse)), 0u);
}

TEST_F(WinSysTest, BitmapHeadersOfEveryLength)
{
    // Every prefix of a valid header: only the whole header gives a size.
    std::vector<TSU8> arrHeader(54, 0);
    arrHeader[0]  = 'B';
    arrHeader[1]  = 'M';
    arrHeader[14] = 40;
    arrHeader[18] = 3;
    arrHeader[22] = 2;
    for (std::size_t u = 0; u <= arrHeader.size(); ++u)
    {
        TSI32        iWidth = -1, iHeight = -1;
        TSBool const bOk = winsys::ParseBitmapHeader(arrHeader.data(), static_cast<TSU32>(u), &iWidth, &iHeight);
        EXPECT_EQ(bOk, u >= 30) << u;
        if (bOk)
        {
            EXPECT_EQ(iWidth, 3);
            EXPECT_EQ(iHeight, 2);
        }
    }
    EXPECT_FALSE(winsys::ParseBitmapHeader(nullptr, 100, nullptr, nullptr));
}

TEST(WinSysKeyNames, NamesFollowTheScanCodeAndTheExtendedFlagAndFitTheBuffer)
{
    auto Name = [](UINT a_uScan, TSBool a_bExtended, TSI32 a_iSize, TSI32 * a_pCount = nullptr)
    {
        TSWChar arrBuffer[64];
        std::fill(std::begin(arrBuffer), std::end(arrBuffer), static_cast<TSWChar>('#'));
        TSI32 const iLParam = static_cast<TSI32>(winsys::MakeKeyLParam(a_uScan, a_bExtended, TSFalse, TSFalse));
        TSI32 const iCount  = GetKeyNameTextW(iLParam, arrBuffer, a_iSize);
        if (a_pCount)
            *a_pCount = iCount;
        std::string strName;
        for (TSI32 i = 0; i < iCount; ++i)
            strName += static_cast<char>(arrBuffer[i]);
        EXPECT_EQ(arrBuffer[iCount], 0) << "terminated";
        return strName;
    };
    struct SCase
    {
        UINT         m_uScan;
        TSBool       m_bExtended;
        char const * m_pcName;
    };
    for (SCase const & Case :
         {SCase{0x11, TSFalse, "W"}, SCase{0x48, TSFalse, "Num 8"}, SCase{0x48, TSTrue, "Up"},
          SCase{0x1D, TSFalse, "Ctrl"}, SCase{0x1D, TSTrue, "Right Ctrl"}, SCase{0x58, TSFalse, "F12"},
          SCase{0x00, TSFalse, ""}, SCase{0x59, TSFalse, ""}, SCase{0x11, TSTrue, ""}})
        EXPECT_EQ(Name(Case.m_uScan, Case.m_bExtended, 64), Case.m_pcName) << Case.m_uScan << " " << Case.m_bExtended;
    TSI32 iCount = -1;
    EXPECT_EQ(Name(0x39, TSFalse, 3, &iCount), "Sp") << "cut to the buffer, with its zero";
    EXPECT_EQ(iCount, 2);
    TSWChar cUnused = 'x';
    EXPECT_EQ(GetKeyNameTextW(0x110000, &cUnused, 0), 0) << "no room";
    EXPECT_EQ(cUnused, 'x');
    EXPECT_EQ(GetKeyNameTextW(0x110000, nullptr, 16), 0);
}
