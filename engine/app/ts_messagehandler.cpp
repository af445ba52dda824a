/*
 * Pumps the thread's message queue and routes what arrives for one window to virtual handlers,
 * with the default window procedure as the fallback. Control passes through here twice:
 * ProcessNextMessage hands a fetched message to Windows, and it comes back through HandleMessage
 * and OnMessage once a window procedure forwards it. The enabled and terminate flags are read
 * afresh at each stage, so a handler that changes them affects the very next step. The handler
 * list is expanded twice below, once into the switch cases and once into the default handler
 * bodies.
 */
#include "engine/app/ts_messagehandler.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "platform/winsys/ts_winsys.h"

TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT(eCMessageHandler, bCObjectRefBase)

eCMessageHandler::eCMessageHandler()
    : m_bEnabled(TSTrue), m_bIdleActive(TSTrue), m_bRedirect(TSTrue), m_bTerminate(TSFalse), m_hWnd(nullptr)
{
}

// Copies the handle value, not the window: afterwards both objects name the same window.
eCMessageHandler::eCMessageHandler(eCMessageHandler const & a_Source)
    : bCObjectRefBase(a_Source), m_bEnabled(a_Source.m_bEnabled), m_bIdleActive(a_Source.m_bIdleActive),
      m_bRedirect(a_Source.m_bRedirect), m_bTerminate(a_Source.m_bTerminate), m_hWnd(a_Source.m_hWnd)
{
}

eCMessageHandler & eCMessageHandler::operator=(eCMessageHandler const & a_Source)
{
    if (this == &a_Source)
        return *this;
    bCObjectRefBase::operator=(a_Source);
    m_bEnabled    = a_Source.m_bEnabled;
    m_bIdleActive = a_Source.m_bIdleActive;
    m_bRedirect   = a_Source.m_bRedirect;
    m_bTerminate  = a_Source.m_bTerminate;
    m_hWnd        = a_Source.m_hWnd;
    return *this;
}

eCMessageHandler::~eCMessageHandler() = default;

HWND eCMessageHandler::GetWindowHandle() const
{
    return m_hWnd;
}

void eCMessageHandler::SetWindowHandle(HWND a_hWnd)
{
    m_hWnd = a_hWnd;
}

LRESULT eCMessageHandler::DefaultProc(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam) const
{
    return DefWindowProcA(GetWindowHandle(), a_uMessage, a_wParam, a_lParam);
}

// --- the loop -------------------------------------------------------------------------------------

void eCMessageHandler::Idle()
{
    // Peeking can deliver sent messages, and one of them may have set the flag just before this
    // call. Returning here lets LoopMessages see the flag instead of blocking in WaitMessage.
    if (m_bTerminate)
        return;
    // Disabled, nothing is handled: wait for the next message rather than
    // ask for one again at once.
    if (!m_bEnabled || !m_bIdleActive)
    {
        WaitMessage();
        return;
    }
    OnIdle(0, 0);
}

TSI32 eCMessageHandler::LoopMessages()
{
    // The flag is tested between steps, so the message at hand is always finished first. A handler
    // that is already terminated returns without fetching anything.
    while (!m_bTerminate)
        ProcessNextMessage();
    return 0;
}

void eCMessageHandler::ProcessNextMessage(MSG & a_Msg, TSBool & a_bGot, TSBool & a_bNotQuit, TSBool a_bRemove)
{
    a_bGot = PeekMessageA(&a_Msg, nullptr, 0, 0, a_bRemove ? PM_REMOVE : PM_NOREMOVE);
    if (!a_bGot)
        return;
    // A removed message is the one at hand; otherwise fetch the one peeked.
    if (!a_bRemove)
        GetMessageA(&a_Msg, nullptr, 0, 0);
    // The quit message belongs to no window, so it is neither translated nor dispatched.
    // a_bNotQuit is only ever cleared here; the caller must set it to true beforehand.
    if (a_Msg.message == WM_QUIT)
    {
        a_bNotQuit = TSFalse;
        return;
    }
    // Translation posts the character message that belongs to a key press, and needs the key
    // message before it is dispatched.
    TranslateMessage(&a_Msg);
    DispatchMessageA(&a_Msg);
}

TSBool eCMessageHandler::ProcessNextMessage()
{
    MSG    Msg{};
    TSBool bGot     = TSFalse;
    TSBool bNotQuit = TSTrue;
    ProcessNextMessage(Msg, bGot, bNotQuit, TSFalse);
    // A fetched WM_QUIT also counts as got, so it leads to a true answer and no idle step.
    if (!bGot)
        Idle();
    return bGot;
}

// --- dispatch ---------------------------------------------------------------------------------------

LRESULT eCMessageHandler::HandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    return OnMessage(a_uMessage, a_wParam, a_lParam);
}

LRESULT eCMessageHandler::HandleMessage(HWND a_hWnd, UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    // A message for another window is answered with that window's own handle, not with this
    // handler's.
    if (!m_bTerminate && m_bEnabled && a_hWnd == GetWindowHandle())
        return OnMessage(a_uMessage, a_wParam, a_lParam);
    return DefWindowProcA(a_hWnd, a_uMessage, a_wParam, a_lParam);
}

LRESULT eCMessageHandler::OnMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    // Tested again because the HandleMessage without a window comes here unchecked.
    if (m_bTerminate || !m_bEnabled)
        return DefaultProc(a_uMessage, a_wParam, a_lParam);
    // The ranges must be tested from the highest down, since a higher number also passes every
    // lower test. Message 2100 fails 3024, passes 2024 and goes to OnEngine; with WM_USER tested
    // first it would end in OnUser.
    if (a_uMessage >= ms_uFirstGameMessage)
        return OnGameApplication(a_uMessage, a_wParam, a_lParam);
    if (a_uMessage >= ms_uFirstEngineMessage)
        return OnEngine(a_uMessage, a_wParam, a_lParam);
    if (a_uMessage >= WM_USER)
        return OnUser(a_uMessage, a_wParam, a_lParam);
    switch (a_uMessage)
    {
// Each list entry becomes one case, so listing the same message twice does not compile.
#define TS_DISPATCH_MESSAGE_HANDLER(HANDLER, MESSAGE)                                                                  \
    case MESSAGE:                                                                                                      \
        return HANDLER(a_wParam, a_lParam);
        TS_ENGINE_MESSAGE_HANDLERS(TS_DISPATCH_MESSAGE_HANDLER)
#undef TS_DISPATCH_MESSAGE_HANDLER
    default:
        return DefaultProc(a_uMessage, a_wParam, a_lParam);
    }
}

LRESULT eCMessageHandler::OnIdle(WPARAM, LPARAM)
{
    return 0;
}

LRESULT eCMessageHandler::OnUser(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    return DefaultProc(a_uMessage, a_wParam, a_lParam);
}

LRESULT eCMessageHandler::OnEngine(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    return DefaultProc(a_uMessage, a_wParam, a_lParam);
}

LRESULT eCMessageHandler::OnGameApplication(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    return DefaultProc(a_uMessage, a_wParam, a_lParam);
}

// Handlers are not told their message number, so each generated body passes on the constant from
// its list entry.
#define TS_DEFINE_MESSAGE_HANDLER(HANDLER, MESSAGE)                                                                    \
    LRESULT eCMessageHandler::HANDLER(WPARAM a_wParam, LPARAM a_lParam)                                                \
    {                                                                                                                  \
        return DefaultProc(MESSAGE, a_wParam, a_lParam);                                                               \
    }
TS_ENGINE_MESSAGE_HANDLERS(TS_DEFINE_MESSAGE_HANDLER)
#undef TS_DEFINE_MESSAGE_HANDLER
