#ifndef TS_MESSAGEHANDLER_H_INCLUDED
#define TS_MESSAGEHANDLER_H_INCLUDED

// eCMessageHandler: the engine's message loop and the dispatch of every
// window message to one virtual handler per message.
//
// The loop runs until the terminate flag is set; fetching WM_QUIT does not
// end it. When no message is waiting it idles: OnIdle (where the
// application runs a frame) while idle processing is on, else it waits for
// the next message. A disabled handler also waits instead of spinning, and
// no message reaches its handlers: they all go to the default window
// procedure.
//
// Dispatch (OnMessage): messages from 3024 up go to OnGameApplication, from
// 2024 to 3023 to OnEngine, from 1024 (WM_USER) to 2023 to OnUser; below
// 1024 each message of the handler list goes to its handler, and every other
// one to the default window procedure. Every base handler answers what the
// default window procedure answers for its window and message.
//
// Main thread only.

#include "bedrock/kernel/ts_objectbase.h"
#include "engine/app/ts_messagehandlerlist.h"
#include "engine_export.h"
#include "platform/wintypes/ts_wintypes.h"

class ENGINE_EXPORT eCMessageHandler : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCMessageHandler, bCObjectRefBase)

public:
    // The first message numbers of the engine's and the game's own ranges.
    static constexpr UINT ms_uFirstEngineMessage = 2024;
    static constexpr UINT ms_uFirstGameMessage   = 3024;

public:
    // Enabled, idle processing on, redirect on, not terminated, no window.
    eCMessageHandler();
    eCMessageHandler(eCMessageHandler const & a_Source);
    eCMessageHandler & operator=(eCMessageHandler const & a_Source);
    ~eCMessageHandler() override;

public:
    virtual HWND GetWindowHandle() const;
    virtual void SetWindowHandle(HWND a_hWnd);
    // Nothing when terminated; waits for a message when disabled or when idle
    // processing is off; else OnIdle(0, 0).
    virtual void Idle();
    // ProcessNextMessage until the terminate flag is set; answers 0.
    virtual TSI32 LoopMessages();
    // Peeks for a message of any window (removing it only when asked); a
    // waiting message is fetched, translated and dispatched, or clears
    // a_bNotQuit when it is WM_QUIT. a_bGot tells whether one was waiting.
    virtual void ProcessNextMessage(MSG & a_Msg, TSBool & a_bGot, TSBool & a_bNotQuit, TSBool a_bRemove);
    // One step of the loop: the next message, or Idle when none waits.
    // True when a message was handled.
    virtual TSBool  ProcessNextMessage();
    virtual LRESULT HandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);
    // OnMessage when not terminated, enabled and the window is this
    // handler's own; else the default window procedure.
    virtual LRESULT HandleMessage(HWND a_hWnd, UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);
    virtual LRESULT OnMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);
    virtual LRESULT OnIdle(WPARAM a_wParam, LPARAM a_lParam); // 0
    virtual LRESULT OnUser(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);
    virtual LRESULT OnEngine(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);
    virtual LRESULT OnGameApplication(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);

#define TS_DECLARE_MESSAGE_HANDLER(HANDLER, MESSAGE) virtual LRESULT HANDLER(WPARAM a_wParam, LPARAM a_lParam);
    TS_ENGINE_MESSAGE_HANDLERS(TS_DECLARE_MESSAGE_HANDLER)
#undef TS_DECLARE_MESSAGE_HANDLER

public:
    void Enable(TSBool a_bEnable)
    {
        m_bEnabled = a_bEnable;
    }
    void ActivateIdle(TSBool a_bActive)
    {
        m_bIdleActive = a_bActive;
    }
    void Redirect(TSBool a_bRedirect)
    {
        m_bRedirect = a_bRedirect;
    }
    void Terminate(TSBool a_bTerminate)
    {
        m_bTerminate = a_bTerminate;
    }
    TSBool IsEnabled() const
    {
        return m_bEnabled;
    }
    TSBool IsIdleActive() const
    {
        return m_bIdleActive;
    }
    TSBool IsRedirected() const
    {
        return m_bRedirect;
    }
    TSBool IsTerminated() const
    {
        return m_bTerminate;
    }

protected:
    // The default window procedure for this handler's window.
    LRESULT DefaultProc(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam) const;

private:
    TSBool m_bEnabled;
    TSBool m_bIdleActive;
    TSBool m_bRedirect; // stored and copied; the loop does not read it
    TSBool m_bTerminate;
    HWND   m_hWnd;
};

#endif
