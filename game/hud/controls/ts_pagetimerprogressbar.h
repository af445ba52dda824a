#ifndef TS_PAGETIMERPROGRESSBAR_H_INCLUDED
#define TS_PAGETIMERPROGRESSBAR_H_INCLUDED

// gCPageTimerProgressBar: the time limit of a HUD page. Each showing of
// the page fills the bar and starts counting "Timer" milliseconds down;
// the count advances by the last frame's length at every paint of the bar
// and, once it has run out, asks the HUD system to close "HudPage", again
// at every paint until the page is gone. Game messages 0x804B (first: a
// new time, second: a window ID) and 0x804C (first: the address of a
// 32-bit integer that receives "Timer", second: a window ID) address a bar
// by its window ID.

#include "engine/components/gui/resources/window/ts_guiprogressbar2.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game_export.h"

class GAME_EXPORT gCPageTimerProgressBar : public eCGuiProgressBar2
{
    TS_DECLARE_PROPERTYOBJECT(gCPageTimerProgressBar, eCGuiProgressBar2)

public:
    static constexpr TSI32 ms_iMessageSetTime = 0x804B;
    static constexpr TSI32 ms_iMessageGetTime = 0x804C;

    // Where the countdown takes the last frame's length from (seconds);
    // null: the engine timer.
    typedef TSF32 (*FFrameSeconds)();
    static void SetFrameTimeSource(FFrameSeconds a_pfnSource);

    gCPageTimerProgressBar();
    ~gCPageTimerProgressBar() override;

public:
    // 10000 ms and the pickpocket page, then the window's defaults.
    bEResult PostInitializeProperties() override;
    // 0x8039 restarts (the message goes on); 0x804B and 0x804C with the
    // bar's ID are answered and end there.
    TSBool  OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    void    OnPopulate() override;
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    // Full range 0 to "Timer", the bar full, the count at "Timer".
    void Restart();

    TSU32                                  GetTimer() const { return m_u32Timer; }
    void                                   SetTimer(TSU32 a_u32Timer) { m_u32Timer = a_u32Timer; }
    bTPropertyContainer<gEHudPage> const & GetHudPage() const { return m_enuHudPage; }
    void                                   SetHudPage(gEHudPage a_enuPage) { m_enuHudPage = a_enuPage; }
    TSF32                                  GetRemaining() const { return m_fRemaining; }

private:
    TSU32                          m_u32Timer = 10000;
    bTPropertyContainer<gEHudPage> m_enuHudPage;
    TSF32                          m_fRemaining = 0.0f;
};

#endif
