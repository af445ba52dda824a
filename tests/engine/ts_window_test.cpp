#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/ts_window.h"
#include "platform/winsys/ts_winsys.h"

namespace
{
    // A window that records which handler each message reached.
    class eCRecordingWindow : public eCWindow
    {
    public:
        std::vector<std::string> m_arrHandled;
        int                      m_iIdle        = 0;
        UINT                     m_uTerminateOn = 0; // a user message that ends the loop
        UINT                     m_uDestroyOn   = 0; // a user message that destroys the window

        using eCWindow::Create;

        LRESULT OnIdle(WPARAM, LPARAM) override
        {
            ++m_iIdle;
            return 0;
        }
        LRESULT OnUser(UINT a_uMessage, WPARAM, LPARAM) override
        {
            m_arrHandled.push_back("OnUser");
            if (a_uMessage == m_uTerminateOn)
                Terminate(TSTrue);
            if (a_uMessage == m_uDestroyOn)
                Destroy();
            return 0;
        }
        LRESULT OnEngine(UINT, WPARAM, LPARAM) override { return Note("OnEngine"); }
        LRESULT OnGameApplication(UINT, WPARAM, LPARAM) override { return Note("OnGameApplication"); }
        LRESULT OnActivate(WPARAM w, LPARAM l) override
        {
            Note("OnActivate");
            return eCWindow::OnActivate(w, l);
        }
        LRESULT OnQuit(WPARAM w, LPARAM l) override
        {
            Note("OnQuit");
            return eCWindow::OnQuit(w, l);
        }
        LRESULT OnPaint(WPARAM w, LPARAM l) override
        {
            Note("OnPaint");
            return eCWindow::OnPaint(w, l);
        }
        LRESULT OnSettingChange(WPARAM, LPARAM) override { return Note("OnSettingChange"); }
        LRESULT OnNcAvtivate(WPARAM, LPARAM) override { return Note("OnNcAvtivate"); }
        LRESULT OnMouseButtonLeftClickDouble(WPARAM, LPARAM) override { return Note("OnMouseButtonLeftClickDouble"); }
        LRESULT OnNcMouseButtonRightUp(WPARAM, LPARAM) override { return Note("OnNcMouseButtonRightUp"); }
        LRESULT OnMouseWheel(WPARAM, LPARAM) override { return Note("OnMouseWheel"); }
        LRESULT OnKeyDown(WPARAM, LPARAM) override { return Note("OnKeyDown"); }
        LRESULT OnSysKeyUp(WPARAM, LPARAM) override { return Note("OnSysKeyUp"); }
        LRESULT OnHotKey(WPARAM, LPARAM) override { return Note("OnHotKey"); }
        LRESULT OnHorizontalScrollClipBoard(WPARAM, LPARAM) override { return Note("OnHorizontalScrollClipBoard"); }
        LRESULT OnAskClipBoardFormatName(WPARAM, LPARAM) override { return Note("OnAskClipBoardFormatName"); }
        LRESULT OnCopyData(WPARAM, LPARAM) override { return Note("OnCopyData"); }
        LRESULT OnTimer(WPARAM, LPARAM) override { return Note("OnTimer"); }
        LRESULT OnInitMenuPopUp(WPARAM, LPARAM) override { return Note("OnInitMenuPopUp"); }
        LRESULT OnCaptureChanged(WPARAM, LPARAM) override { return Note("OnCaptureChanged"); }

    private:
        LRESULT Note(char const * a_pcHandler)
        {
            m_arrHandled.push_back(a_pcHandler);
            return 0;
        }
    };

    class WindowTest : public ::testing::Test
    {
    protected:
        void SetUp() override { winsys::Reset(); }
        void TearDown() override { winsys::Reset(); }

        // Posts a message from another thread after a short while.
        static std::thread PostLater(HWND a_hWnd, UINT a_uMessage)
        {
            return std::thread(
                [=]
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    PostMessageA(a_hWnd, a_uMessage, 0, 0);
                });
        }
    };

    TSU32 Style(HWND a_hWnd)
    {
        return static_cast<TSU32>(GetWindowLongA(a_hWnd, GWL_STYLE));
    }
} // namespace

TEST_F(WindowTest, MessagesGoToTheHandlerOfTheirNumber)
{
    eCRecordingWindow Window;
    struct Case
    {
        UINT         uMessage;
        char const * pcExpected; // null: the default window procedure
    };
    // Numbers as the platform gives them.
    Case const arrCases[] = {
        {1024, "OnUser"},
        {1500, "OnUser"},
        {2023, "OnUser"},
        {2024, "OnEngine"},
        {2500, "OnEngine"},
        {3023, "OnEngine"},
        {3024, "OnGameApplication"},
        {0xC123, "OnGameApplication"},
        {0x0006, "OnActivate"},
        {0x001A, "OnSettingChange"},
        {0x0086, "OnNcAvtivate"},
        {0x0203, "OnMouseButtonLeftClickDouble"},
        {0x00A5, "OnNcMouseButtonRightUp"},
        {0x020A, "OnMouseWheel"},
        {0x0100, "OnKeyDown"},
        {0x0105, "OnSysKeyUp"},
        {0x0312, "OnHotKey"},
        {0x030E, "OnHorizontalScrollClipBoard"},
        {0x030C, "OnAskClipBoardFormatName"},
        {0x004A, "OnCopyData"},
        {0x0113, "OnTimer"},
        {0x0117, "OnInitMenuPopUp"},
        {0x0215, "OnCaptureChanged"},
        {0x0012, "OnQuit"},
        {0x00FF, nullptr}, // raw input: not a handler of the list
        {0x020B, nullptr}, // extra mouse button
        {0x0212, nullptr}, // menu loop left
        {0x03FF, nullptr},
    };
    for (Case const & c : arrCases)
    {
        Window.m_arrHandled.clear();
        Window.Terminate(TSFalse);
        Window.OnMessage(c.uMessage, 0, 0);
        std::vector<std::string> const Expected =
            c.pcExpected ? std::vector<std::string>{c.pcExpected} : std::vector<std::string>{};
        EXPECT_EQ(Window.m_arrHandled, Expected) << "message " << c.uMessage;
    }
}

TEST_F(WindowTest, CreationRegistersTheEngineClassAndMakesAFramedCentredWindow)
{
    eCRecordingWindow  Window;
    eCWindow::eSCreate Record;
    Record.m_hInstance = GetModuleHandleA(nullptr);
    ASSERT_TRUE(Window.Create(Record));
    HWND hWnd = Window.GetHandle();
    ASSERT_TRUE(IsWindow(hWnd));
    EXPECT_TRUE(Window.IsCreated());
    EXPECT_FALSE(Window.IsAttached());
    EXPECT_FALSE(Window.IsSubClassed());

    WNDCLASSEXA Class{};
    ASSERT_TRUE(GetClassInfoExA(Record.m_hInstance, "Engine", &Class));
    EXPECT_EQ(Class.style, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
    EXPECT_EQ(Class.hIcon, LoadIconA(Record.m_hInstance, MAKEINTRESOURCE(32512)));
    EXPECT_EQ(Class.hCursor, LoadCursorA(nullptr, MAKEINTRESOURCE(IDC_ARROW)));
    EXPECT_EQ(Class.hbrBackground, GetStockObject(BLACK_BRUSH));
    EXPECT_STREQ(Class.lpszMenuName, "Engine");
    EXPECT_EQ(Class.lpfnWndProc, &eCWindow::Receive);

    char acCaption[32];
    GetWindowTextA(hWnd, acCaption, sizeof(acCaption));
    EXPECT_STREQ(acCaption, "Untitled");
    EXPECT_EQ(Style(hWnd), 0xCF0000u);
    EXPECT_EQ(Window.GetWindowMode(), eCWindow::eEWindowMode_Framed);
    EXPECT_FALSE(Window.IsTopMost());
    EXPECT_FALSE(Window.IsVisible());
    EXPECT_EQ(Window.GetClientWidth(), 640);
    EXPECT_EQ(Window.GetClientHeight(), 480);
    // Centred on the 1920 x 1080 desktop.
    bCRect const rcWindow = Window.GetPosition();
    EXPECT_EQ(rcWindow.GetLeft(), 640);
    EXPECT_EQ(rcWindow.GetTop(), 300);
    EXPECT_EQ(winsys::GetCursorShowCount(), 0);

    // The class exists now: a second engine window cannot register it.
    eCRecordingWindow Second;
    EXPECT_FALSE(Second.Create(Record));
    EXPECT_FALSE(Second.IsCreated());
}

TEST_F(WindowTest, AFullScreenWindowIsTopMostAndHidesTheCursorUntilItLeavesThatMode)
{
    eCRecordingWindow  Window;
    eCWindow::eSCreate Record;
    Record.m_enuWindowMode = eCWindow::eEWindowMode_FullScreen;
    Record.m_rcWindow      = bCRect(100, 100, 900, 700);
    ASSERT_TRUE(Window.Create(Record));
    HWND hWnd = Window.GetHandle();
    EXPECT_EQ(Style(hWnd), 0x90000000u);
    EXPECT_TRUE(Window.IsVisible());
    EXPECT_TRUE(Window.IsTopMost());
    EXPECT_EQ(winsys::GetCursorShowCount(), -1);
    EXPECT_EQ(Window.GetWindowMode(), eCWindow::eEWindowMode_FullScreen);
    EXPECT_EQ(Window.GetClientWidth(), 800);

    Window.SetWindowMode(eCWindow::eEWindowMode_Fixed);
    EXPECT_EQ(Window.GetWindowMode(), eCWindow::eEWindowMode_Fixed);
    EXPECT_EQ(Style(hWnd) & 0xFFFF0000u, 0xC80000u | WS_VISIBLE) << "shown again as it was visible";
    EXPECT_FALSE(Window.IsTopMost());
    EXPECT_EQ(winsys::GetCursorShowCount(), 0);
    EXPECT_EQ(Window.GetClientWidth(), 800);

    Window.SetWindowMode(eCWindow::eEWindowMode_Framed);
    EXPECT_EQ(Window.GetWindowMode(), eCWindow::eEWindowMode_Framed);
    EXPECT_EQ(winsys::GetCursorShowCount(), 0) << "only leaving full screen shows it";
    Window.SetWindowMode(eCWindow::eEWindowMode_FullScreen);
    EXPECT_TRUE(Window.IsTopMost());
    EXPECT_EQ(winsys::GetCursorShowCount(), -1);
}

TEST_F(WindowTest, ModeFollowsTheStyleAndFallsBackToTheStoredOne)
{
    eCRecordingWindow Window;
    EXPECT_EQ(Window.GetWindowMode(), eCWindow::eEWindowMode_Framed) << "no window";
    eCWindow::eSCreate Record;
    Record.m_enuWindowMode = eCWindow::eEWindowMode_Fixed;
    ASSERT_TRUE(Window.Create(Record));
    HWND hWnd = Window.GetHandle();
    EXPECT_EQ(Window.GetWindowMode(), eCWindow::eEWindowMode_Fixed);
    SetWindowLongA(hWnd, GWL_STYLE, static_cast<TSI32>(WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    EXPECT_EQ(Window.GetWindowMode(), eCWindow::eEWindowMode_Framed);
    SetWindowLongA(hWnd, GWL_STYLE, static_cast<TSI32>(WS_POPUP));
    EXPECT_EQ(Window.GetWindowMode(), eCWindow::eEWindowMode_Fixed) << "the stored mode";
}

TEST_F(WindowTest, SizesAndPositions)
{
    eCRecordingWindow Window;
    EXPECT_EQ(Window.GetWindowWidth(), -1);
    EXPECT_EQ(Window.GetClientHeight(), -1);
    EXPECT_FALSE(Window.SetClientSize(10, 10, TSTrue));
    EXPECT_FALSE(Window.SetWindowSize(10, 10, TSTrue));
    EXPECT_FALSE(Window.Center());
    EXPECT_EQ(Window.SendMessageA(WM_USER, 0, 0), 0);

    eCWindow::eSCreate Record;
    Record.m_bCenter = TSFalse;
    ASSERT_TRUE(Window.Create(Record));
    EXPECT_EQ(Window.GetPosition().GetLeft(), 0);
    ASSERT_TRUE(Window.SetClientSize(1280, 720, TSTrue));
    EXPECT_EQ(Window.GetWindowWidth(), 1280);
    EXPECT_EQ(Window.GetPosition().GetLeft(), 320);
    EXPECT_EQ(Window.GetPosition().GetTop(), 180);
    ASSERT_TRUE(Window.SetWindowSize(800, 600, TSFalse));
    EXPECT_EQ(Window.GetPosition().GetLeft(), 320) << "not moved";
    EXPECT_EQ(Window.GetClientHeight(), 600);
    ASSERT_TRUE(Window.SetPosition(bCRect(10, 20, 110, 220)));
    EXPECT_EQ(Window.GetWindowWidth(), 100);
    EXPECT_EQ(Window.GetPosition().GetTop(), 20);
    Window.SetTopMost(TSTrue);
    EXPECT_TRUE(Window.IsTopMost());
    EXPECT_EQ(Window.GetPosition().GetTop(), 20) << "top-most keeps size and position";
    Window.SetTopMost(TSFalse);
    EXPECT_FALSE(Window.IsTopMost());
    ASSERT_TRUE(Window.SetCaption("Kalder"));
    char acCaption[16];
    GetWindowTextA(Window.GetHandle(), acCaption, sizeof(acCaption));
    EXPECT_STREQ(acCaption, "Kalder");
}

TEST_F(WindowTest, TheLoopIdlesWhileNothingWaitsAndDoesNotEndOnQuit)
{
    eCRecordingWindow Window;
    ASSERT_TRUE(Window.Create(eCWindow::eSCreate{}));
    HWND hWnd = Window.GetHandle();
    EXPECT_FALSE(Window.ProcessNextMessage());
    EXPECT_EQ(Window.m_iIdle, 1);

    Window.m_uTerminateOn = WM_USER + 7;
    PostQuitMessage(3);
    PostMessageA(hWnd, WM_USER + 1, 0, 0);
    PostMessageA(hWnd, WM_USER + 7, 0, 0);
    PostMessageA(hWnd, WM_USER + 2, 0, 0);
    EXPECT_EQ(Window.LoopMessages(), 0);
    EXPECT_EQ(Window.m_arrHandled, (std::vector<std::string>{"OnUser", "OnUser"}))
        << "WM_QUIT is fetched but not handled, and the loop ends only on the terminate flag";
    EXPECT_EQ(winsys::GetQueueLength(), 1);
}

TEST_F(WindowTest, ADisabledHandlerWaitsForMessagesWithoutIdlingAndHandlesNone)
{
    eCRecordingWindow Window;
    ASSERT_TRUE(Window.Create(eCWindow::eSCreate{}));
    HWND hWnd = Window.GetHandle();
    Window.Enable(TSFalse);
    std::thread Poster = PostLater(hWnd, WM_USER + 1);
    EXPECT_FALSE(Window.ProcessNextMessage()) << "nothing was waiting: it waited";
    Poster.join();
    EXPECT_EQ(winsys::GetQueueLength(), 1);
    EXPECT_TRUE(Window.ProcessNextMessage());
    EXPECT_EQ(Window.m_iIdle, 0);
    EXPECT_TRUE(Window.m_arrHandled.empty());
    EXPECT_EQ(Window.OnMessage(WM_USER + 1, 0, 0), 0);
    EXPECT_TRUE(Window.m_arrHandled.empty());

    // With idle processing off an enabled handler waits too.
    Window.Enable(TSTrue);
    Window.ActivateIdle(TSFalse);
    Poster = PostLater(hWnd, WM_USER + 2);
    EXPECT_FALSE(Window.ProcessNextMessage());
    Poster.join();
    EXPECT_TRUE(Window.ProcessNextMessage());
    EXPECT_EQ(Window.m_iIdle, 0);
    EXPECT_EQ(Window.m_arrHandled, (std::vector<std::string>{"OnUser"}));
}

TEST_F(WindowTest, DestroyingTheWindowEndsTheLoopAfterTheCurrentMessage)
{
    eCRecordingWindow Window;
    ASSERT_TRUE(Window.Create(eCWindow::eSCreate{}));
    HWND hWnd           = Window.GetHandle();
    Window.m_uDestroyOn = WM_USER + 5;
    PostMessageA(hWnd, WM_USER + 5, 0, 0);
    PostMessageA(hWnd, WM_USER + 6, 0, 0);
    EXPECT_EQ(Window.LoopMessages(), 0);
    EXPECT_EQ(Window.m_arrHandled, (std::vector<std::string>{"OnUser", "OnQuit"}));
    EXPECT_TRUE(Window.IsTerminated());
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(Window.GetHandle(), nullptr);
    EXPECT_FALSE(Window.IsCreated());
    EXPECT_EQ(Window.GetInstance(), nullptr);
    EXPECT_EQ(Window.GetWindowMode(), eCWindow::eEWindowMode_Framed);
    EXPECT_EQ(winsys::GetQueueLength(), 1) << "the message after it stays";
}

TEST_F(WindowTest, AnAttachedWindowsDestructionDoesNotEndTheLoop)
{
    eCRecordingWindow Owner;
    ASSERT_TRUE(Owner.Create(eCWindow::eSCreate{}));
    eCRecordingWindow  Attached;
    eCWindow::eSCreate Record;
    Record.m_hWnd = Owner.GetHandle();
    ASSERT_TRUE(Attached.Create(Record));
    EXPECT_TRUE(Attached.IsAttached());
    EXPECT_FALSE(Attached.IsCreated());
    EXPECT_EQ(Attached.GetHandle(), Owner.GetHandle());
    Attached.OnDestroy(0, 0);
    EXPECT_FALSE(Attached.IsTerminated());

    eCRecordingWindow ByContext;
    EXPECT_TRUE(ByContext.AttachTo(nullptr, Owner.GetDeviceContext()));
    EXPECT_EQ(ByContext.GetHandle(), Owner.GetHandle());
    EXPECT_FALSE(ByContext.AttachTo(nullptr, static_cast<HDC>(nullptr)));
}

TEST_F(WindowTest, ActivationSetsTheActiveAndMinimisedFlags)
{
    eCRecordingWindow Window;
    ASSERT_TRUE(Window.Create(eCWindow::eSCreate{}));
    winsys::SimulateActivation(Window.GetHandle(), TSTrue, TSFalse);
    EXPECT_TRUE(Window.IsActive());
    EXPECT_FALSE(Window.IsMinimized());
    winsys::SimulateActivation(Window.GetHandle(), TSFalse, TSTrue);
    EXPECT_FALSE(Window.IsActive());
    EXPECT_TRUE(Window.IsMinimized());
    EXPECT_EQ(Window.m_arrHandled, (std::vector<std::string>{"OnActivate", "OnActivate"}));
}

TEST_F(WindowTest, PaintingValidatesTheWindow)
{
    eCRecordingWindow Window;
    ASSERT_TRUE(Window.Create(eCWindow::eSCreate{}));
    Window.SetVisible(TSTrue);
    EXPECT_TRUE(GetUpdateRect(Window.GetHandle(), nullptr, TSFalse));
    EXPECT_TRUE(Window.ProcessNextMessage());
    EXPECT_EQ(Window.m_arrHandled, (std::vector<std::string>{"OnPaint"}));
    EXPECT_FALSE(GetUpdateRect(Window.GetHandle(), nullptr, TSFalse));
    EXPECT_FALSE(Window.ProcessNextMessage()) << "nothing more to paint";
    Window.Invalidate();
    EXPECT_TRUE(GetUpdateRect(Window.GetHandle(), nullptr, TSFalse));
    Window.Validate();
    EXPECT_FALSE(GetUpdateRect(Window.GetHandle(), nullptr, TSFalse));
}

TEST_F(WindowTest, AWindowThatDiesLeavesTheHandleMap)
{
    HWND hWnd = nullptr;
    {
        eCRecordingWindow Window;
        ASSERT_TRUE(Window.Create(eCWindow::eSCreate{}));
        hWnd = Window.GetHandle();
    }
    // Its messages now reach the default procedure only.
    EXPECT_EQ(SendMessageA(hWnd, WM_USER + 1, 0, 0), 0);
    EXPECT_EQ(SendMessageA(hWnd, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(IsWindow(hWnd));
}
