#ifndef TS_GUITESTSUPPORT_H_INCLUDED
#define TS_GUITESTSUPPORT_H_INCLUDED

// The fixture of the GUI module's tests: private platform services with a
// fake clock, the module with a recording device, and a message procedure
// that logs what windows receive (names instead of pointers) and lets a test
// answer single messages itself; everything else goes to the default
// procedure.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "panelkit/ts_desktop.h"
#include "panelkit/ts_guimodule.h"
#include "panelkit/ts_module.h"
#include "panelkit/ts_wnd.h"
#include "platform/softgdi/ts_platformservices.h"
#include "ts_recordingdevice.h"

struct SLoggedMessage
{
    std::string m_strWnd;
    TSU32       m_u32Message;
    WPARAM      m_wParam;
    LPARAM      m_lParam;
};

class CMessageLog : public IRKGuiMsgProc2
{
public:
    explicit CMessageLog(IRKModulePanelkit * a_pModule) : m_pModule(a_pModule) {}
    virtual ~CMessageLog() = default;

    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override
    {
        m_arrLog.push_back({Name(a_pWnd), a_u32Message, a_wParam, a_lParam});
        if (m_fnHook)
            if (std::optional<LRESULT> Answer = m_fnHook(a_pWnd, a_u32Message, a_wParam, a_lParam))
                return *Answer;
        return m_pModule->DefMsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    }

    void        SetName(IRKGuiWnd2 * a_pWnd, std::string const & a_strName) { m_mapNames[a_pWnd] = a_strName; }
    std::string Name(IRKGuiWnd2 * a_pWnd) const
    {
        auto It = m_mapNames.find(a_pWnd);
        return It == m_mapNames.end() ? std::string("?") : It->second;
    }
    // "name:0xNN" for each logged message of the given numbers (all when
    // empty), in order.
    std::vector<std::string> Trace(std::vector<TSU32> const & a_arrOnly = {}) const
    {
        std::vector<std::string> arrOut;
        for (SLoggedMessage const & Msg : m_arrLog)
        {
            if (!a_arrOnly.empty() &&
                std::find(a_arrOnly.begin(), a_arrOnly.end(), Msg.m_u32Message) == a_arrOnly.end())
                continue;
            char acBuffer[16];
            std::snprintf(acBuffer, sizeof(acBuffer), ":0x%X", static_cast<unsigned>(Msg.m_u32Message));
            arrOut.push_back(Msg.m_strWnd + acBuffer);
        }
        return arrOut;
    }
    std::vector<SLoggedMessage> Of(TSU32 a_u32Message) const
    {
        std::vector<SLoggedMessage> arrOut;
        for (SLoggedMessage const & Msg : m_arrLog)
            if (Msg.m_u32Message == a_u32Message)
                arrOut.push_back(Msg);
        return arrOut;
    }
    void Clear() { m_arrLog.clear(); }

    std::vector<SLoggedMessage> m_arrLog;
    // An answer stops the message there; no answer passes it to the default.
    std::function<std::optional<LRESULT>(IRKGuiWnd2 *, TSU32, WPARAM, LPARAM)> m_fnHook;

private:
    IRKModulePanelkit *                 m_pModule;
    std::map<IRKGuiWnd2 *, std::string> m_mapNames;
};

// A window of the window base alone, of the tests' own class "TestWindow":
// what the tests of the window base make. The class is not in the module's
// table, so the module keeps exactly its own classes; its prototype (the
// look every test window copies, also on WM_THEMECHANGED) comes and goes
// with the fixture.
class CTestWnd : public CRKWnd
{
public:
    static CRKWndClass * GetTestClass();
    CRKWndClass *        GetWndClass() override { return GetTestClass(); }
};

class CTestWndClass : public CRKWndClass
{
public:
    CRKWnd * CreateObject() override { return g_RKNewObject<CTestWnd>(); }
    bCString GetName() override { return bCString("TestWindow"); }
};

inline CRKWndClass * CTestWnd::GetTestClass()
{
    static CTestWndClass s_Class;
    return &s_Class;
}

// The children of a window, front to back.
inline std::vector<IRKGuiWnd2 *> g_Children(IRKGuiWnd2 * a_pParent)
{
    std::vector<IRKGuiWnd2 *> arrOut;
    for (IRKGuiWnd2 * pChild = a_pParent->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        arrOut.push_back(pChild);
    return arrOut;
}

// The front child that is not part of the parent's frame (a frame's scroll
// bars are children too); null when there is none.
inline IRKGuiWnd2 * g_FirstClientChild(IRKGuiWnd2 * a_pParent)
{
    for (IRKGuiWnd2 * pChild = a_pParent->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        if (!static_cast<CRKWnd *>(pChild)->IsNonClientChild())
            return pChild;
    return nullptr;
}

inline TSU32 g_TestClock(void * a_pUser)
{
    return *static_cast<TSU32 *>(a_pUser);
}

class CGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_SetPlatformServices(&m_Services);
        m_Services.SetClock(&g_TestClock, &m_u32Now);
        m_pModule = RKPanelkit_QueryModule();
        ASSERT_NE(m_pModule, nullptr);
        m_pDevice = g_RKNewObject<CRecordingDevice>();
        m_pDevice->AddRef();
        m_pModule->SetDevice(m_pDevice);
        m_pLog = std::make_unique<CMessageLog>(m_pModule);
        CTestWnd::GetTestClass()->MakeZuviverid();
    }

    void TearDown() override
    {
        // The test's hook may refer to the test's locals, which are gone now.
        if (m_pLog)
            m_pLog->m_fnHook = nullptr;
        CTestWnd::GetTestClass()->ReleaseZuviverid();
        if (m_pModule)
        {
            m_pModule->Release();
            // Every reference the test took came back: the module is gone.
            EXPECT_EQ(CRKGuiModule2::GetInstance(), nullptr);
        }
        if (m_pDevice)
        {
            EXPECT_EQ(m_pDevice->GetRefCount(), 1u);
            m_pDevice->Release();
        }
        g_SetPlatformServices(nullptr);
    }

    CRKGuiModule2 * Module() const { return CRKGuiModule2::GetInstance(); }
    IRKGuiWnd2 *    Desktop() const { return m_pModule->GetDesktopWindow(); }

    // A window with the logging procedure (unless told otherwise), named in
    // the log; the creator's reference stays with the module's tree unless
    // the test gives it back. Without a class name a test window, made as the
    // module's CreateWindowExW makes windows of its classes.
    IRKGuiWnd2 * Make(std::string const & a_strName, IRKGuiWnd2 * a_pParent, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth,
                      TSI32 a_iHeight, TSU32 a_u32Style = WS_VISIBLE, TSU32 a_u32ExStyle = 0, bool a_bLog = true,
                      TSWChar const * a_pClass = nullptr)
    {
        bCUnicodeString  strText(a_strName.c_str());
        IRKGuiMsgProc2 * pProc = a_bLog ? m_pLog.get() : nullptr;
        IRKGuiWnd2 *     pWnd =
            a_pClass ? m_pModule->CreateWindowExW(pProc, a_u32ExStyle, a_pClass, strText.GetText(), a_u32Style, a_iX,
                                                      a_iY, a_iWidth, a_iHeight, a_pParent, 0, nullptr, 0)
                         : MakeTestWindow(pProc, a_u32ExStyle, strText.GetText(), a_u32Style, a_iX, a_iY, a_iWidth,
                                          a_iHeight, a_pParent);
        if (pWnd)
            m_pLog->SetName(pWnd, a_strName);
        return pWnd;
    }

    // One input message of the host; whether a window consumed it.
    bool Input(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult = nullptr)
    {
        LRESULT lResult = -1;
        return m_pModule->ProcessMessage(a_u32Message, a_wParam, a_lParam, a_pResult ? a_pResult : &lResult);
    }
    // A mouse message at a screen point.
    bool Mouse(TSU32 a_u32Message, TSI32 a_iX, TSI32 a_iY, WPARAM a_wParam = 0)
    {
        return Input(a_u32Message, a_wParam, MAKELPARAM(a_iX, a_iY));
    }
    static tagRECT WindowRect(IRKGuiWnd2 * a_pWnd)
    {
        tagRECT Rect;
        a_pWnd->GetWindowRect(Rect);
        return Rect;
    }

    IRKGuiWnd2 * MakeTestWindow(IRKGuiMsgProc2 * a_pProc, TSU32 a_u32ExStyle, TSWChar const * a_pText, TSU32 a_u32Style,
                                TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight, IRKGuiWnd2 * a_pParent)
    {
        CRKWnd * pParent = Module()->LookupWindow(a_pParent);
        if (!pParent)
            pParent = Module()->GetDesktop();
        CRKWnd * pNew = CTestWnd::GetTestClass()->CreateObject();
        pNew->CopyLookFrom(CTestWnd::GetTestClass()->GetZuviverid());
        pNew->AddRef();
        CRKWndHold Hold(pNew);
        if (pNew->Create(a_pProc, a_u32ExStyle, u"TestWindow", a_pText, a_u32Style, a_iX, a_iY, a_iWidth, a_iHeight,
                         pParent, 0, nullptr, 0, false) &&
            !pNew->IsCreatorReferenceReleased())
            return pNew;
        pNew->ReleaseCreatorReference();
        return nullptr;
    }

    static CRKWnd * Impl(IRKGuiWnd2 * a_pWnd) { return static_cast<CRKWnd *>(a_pWnd); }
    static LPARAM   AsParam(IRKGuiWnd2 * a_pWnd) { return reinterpret_cast<LPARAM>(a_pWnd); }

    PlatformServices             m_Services;
    TSU32                        m_u32Now  = 1000;
    IRKModulePanelkit *          m_pModule = nullptr;
    CRecordingDevice *           m_pDevice = nullptr;
    std::unique_ptr<CMessageLog> m_pLog;
};

#endif
