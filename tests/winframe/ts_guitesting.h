#ifndef TS_WINFRAME_GUITESTING_H_INCLUDED
#define TS_WINFRAME_GUITESTING_H_INCLUDED

// The fixture of the framework's window tests: the GUI module with a
// recording device (whose modal step a test may set), and a fresh framework
// GUI instance per test. A wrapper class that logs the messages it receives
// and lets a test answer them stands in for controls when a test checks what
// a wrapper sends.

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "panelkit/ts_guimodule.h"
#include "tests/panelkit/ts_recordingdevice.h"
#include "winframe/ts_gui.h"
#include "winframe/ts_wnd.h"

struct SSentMessage
{
    TSU32  m_u32Message;
    WPARAM m_wParam;
    LPARAM m_lParam;

    bool operator==(SSentMessage const & a_Other) const
    {
        return m_u32Message == a_Other.m_u32Message && m_wParam == a_Other.m_wParam && m_lParam == a_Other.m_lParam;
    }
};

inline std::ostream & operator<<(std::ostream & a_Out, SSentMessage const & a_Msg)
{
    return a_Out << "{0x" << std::hex << a_Msg.m_u32Message << ", " << std::dec << a_Msg.m_wParam << ", "
                 << a_Msg.m_lParam << "}";
}

// T with a log of the messages of the user and control ranges (from WM_USER
// on, and the button, scroll-bar and static-image messages below it); an answer of the
// hook stops the message there, otherwise it goes on to T.
template <class T> class CLogged : public T
{
public:
    LRESULT WindowProcW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override
    {
        if ((a_u32Message >= 0xE0 && a_u32Message <= 0xF5) || (a_u32Message >= 0x170 && a_u32Message <= 0x173) ||
            a_u32Message >= WM_USER)
            m_arrSent.push_back({a_u32Message, a_wParam, a_lParam});
        if (m_fnAnswer)
            if (std::optional<LRESULT> Answer = m_fnAnswer(a_u32Message, a_wParam, a_lParam))
                return *Answer;
        return T::WindowProcW(a_u32Message, a_wParam, a_lParam);
    }

    std::vector<SSentMessage>                                    m_arrSent;
    std::function<std::optional<LRESULT>(TSU32, WPARAM, LPARAM)> m_fnAnswer;
};

class CWinframeGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pModule = RKPanelkit_QueryModule();
        ASSERT_NE(m_pModule, nullptr);
        m_pDevice = g_RKNewObject<CRecordingDevice>();
        m_pDevice->AddRef();
        m_pModule->SetDevice(m_pDevice);
        ASSERT_NE(CFXGui::GetInstance()->GetWndMap(), nullptr);
    }

    void TearDown() override
    {
        m_pDevice->m_fnModalStep = nullptr;
        CFXGui::DestroyInstance();
        m_pModule->SetDevice(nullptr);
        m_pModule->Release();
        m_pDevice->Release();
    }

    IRKGuiWnd2 * Desktop() const { return m_pModule->GetDesktopWindow(); }

    // A plain window of the module made outside the framework (no procedure).
    IRKGuiWnd2 * MakeModuleWindow(IRKGuiWnd2 * a_pParent = nullptr, TSU32 a_u32ID = 0,
                                  TSWChar const * a_pClass = u"Static")
    {
        return m_pModule->CreateWindowExW(nullptr, 0, a_pClass, u"", WS_VISIBLE, 0, 0, 50, 20, a_pParent,
                                          static_cast<TSI32>(a_u32ID), nullptr, 0);
    }

    static tagRECT Rect(TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight)
    {
        return tagRECT{a_iX, a_iY, a_iX + a_iWidth, a_iY + a_iHeight};
    }

    IRKModulePanelkit * m_pModule = nullptr;
    CRecordingDevice *  m_pDevice = nullptr;
};

#endif
