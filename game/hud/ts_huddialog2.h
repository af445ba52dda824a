#ifndef TS_HUDDIALOG2_H_INCLUDED
#define TS_HUDDIALOG2_H_INCLUDED

// gCHudDialog2: a HUD window that runs modally (a question, a
// confirmation, a message that closes itself after a time). Dialogs are
// templates; the HUD system runs a fresh copy of one and returns the copy's
// result. Its behaviour is in scripts: the start (0x8003, which also brings
// the caller's user data), Escape (0x802E) and right click (0x802D), key
// presses and mouse buttons. A valid button or key script takes the window
// message (both event parameters carry lParam) and the base never sees it;
// the extra buttons past the second are swallowed always. A time-out ends
// the running dialog by itself with a fixed result while a child counts
// the remaining time down ("mm:ss", minutes modulo 60), on every paint.

#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/core/ts_scriptproxy.h"
#include "game_export.h"

class GAME_EXPORT gCHudDialog2 : public eCGuiFrame2
{
    TS_DECLARE_PROPERTYOBJECT(gCHudDialog2, eCGuiFrame2)

public:
    // Where the time-out takes the length of the last frame from
    // (milliseconds); null: the engine timer.
    typedef TSF32 (*FFrameTime)();
    static void SetFrameTimeSource(FFrameTime a_pfnSource);

    gCHudDialog2();
    ~gCHudDialog2() override;

public:
    static gCHudDialog2 * LoadRaw(bCString const & a_strPath);
    static gCHudDialog2 * LoadBinary(bCIStream & a_Stream);

    // "TimeOut" 0, "TimeOutResult" 0, "TimeOutStatic" 0xFFFF, then the
    // base's.
    bEResult PostInitializeProperties() override;
    // The elapsed time starts anew.
    void                OnEnterModal() override;
    TSBool              OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    eCScriptEventArgs * GenerateEventArgs() override;
    LRESULT             MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    void * GetUserData() const { return m_pUserData; }
    TSF32  GetElapsedTime() const { return m_fElapsed; }

#define TS_HUDDIALOG2_SCRIPT(NAME)                                                                                     \
    eCScriptProxyScript const & Get##NAME() const                                                                      \
    {                                                                                                                  \
        return m_##NAME;                                                                                               \
    }                                                                                                                  \
    eCScriptProxyScript & Access##NAME()                                                                               \
    {                                                                                                                  \
        return m_##NAME;                                                                                               \
    }                                                                                                                  \
    void Set##NAME(eCScriptProxyScript const & a_Script);
    TS_HUDDIALOG2_SCRIPT(OnInit)
    TS_HUDDIALOG2_SCRIPT(OnAbort)
    TS_HUDDIALOG2_SCRIPT(OnEscape)
    TS_HUDDIALOG2_SCRIPT(OnKeyDown)
    TS_HUDDIALOG2_SCRIPT(OnLButtonDown)
    TS_HUDDIALOG2_SCRIPT(OnMButtonDown)
    TS_HUDDIALOG2_SCRIPT(OnRButtonDown)
    TS_HUDDIALOG2_SCRIPT(OnX1ButtonDown)
    TS_HUDDIALOG2_SCRIPT(OnX2ButtonDown)
    TS_HUDDIALOG2_SCRIPT(OnWheelDown)
    TS_HUDDIALOG2_SCRIPT(OnWheelUp)
#undef TS_HUDDIALOG2_SCRIPT

    TSU32 GetTimeOut() const
    {
        return m_u32TimeOut;
    }
    TSU32 & AccessTimeOut()
    {
        return m_u32TimeOut;
    }
    void  SetTimeOut(TSU32 const & a_u32TimeOut);
    TSI32 GetTimeOutResult() const
    {
        return m_iTimeOutResult;
    }
    TSI32 & AccessTimeOutResult()
    {
        return m_iTimeOutResult;
    }
    void  SetTimeOutResult(TSI32 const & a_iResult);
    TSU16 GetTimeOutStatic() const
    {
        return m_u16TimeOutStatic;
    }
    TSU16 & AccessTimeOutStatic()
    {
        return m_u16TimeOutStatic;
    }
    void SetTimeOutStatic(TSU16 const & a_u16ID);

    // The count-down text for a remaining time in milliseconds: whole
    // seconds (toward zero) as "%02d:%02d" of minutes modulo 60 and seconds.
    static bCUnicodeString FormatCountDown(TSF32 a_fRemaining);

private:
    // Runs the script with fresh arguments (message and parameters when
    // a_iMsgID is not -1); false when it has no script.
    TSBool RunScriptEvent(eCScriptProxyScript & a_Script, TSI32 a_iMsgID, std::intptr_t a_iParamA,
                          std::intptr_t a_iParamB, TSI32 * a_pResult);
    void   OnTimeOutPaint();

private:
    eCScriptProxyScript m_OnInit;
    eCScriptProxyScript m_OnAbort;
    eCScriptProxyScript m_OnEscape;
    eCScriptProxyScript m_OnKeyDown;
    eCScriptProxyScript m_OnLButtonDown;
    eCScriptProxyScript m_OnMButtonDown;
    eCScriptProxyScript m_OnRButtonDown;
    eCScriptProxyScript m_OnX1ButtonDown;
    eCScriptProxyScript m_OnX2ButtonDown;
    eCScriptProxyScript m_OnWheelDown;
    eCScriptProxyScript m_OnWheelUp;
    TSU32               m_u32TimeOut       = 0;
    TSI32               m_iTimeOutResult   = 0;
    TSU16               m_u16TimeOutStatic = 0xFFFF;
    void *              m_pUserData        = nullptr;
    TSF32               m_fElapsed         = 0.0f;
};

#endif
