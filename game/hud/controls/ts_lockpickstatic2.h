#ifndef TS_LOCKPICKSTATIC2_H_INCLUDED
#define TS_LOCKPICKSTATIC2_H_INCLUDED

// gCLockpickStatic2: the lock's combination as a row of square slots
// centred at the top of the screen while the player picks a lock. Solved
// steps show their direction, the step being tried the direction just
// tried (its failure form when wrong). A wrong try freezes the row for a
// second and then fades the shown directions out right to left over one
// more; meanwhile lockpick messages are refused, which doubles as the
// lock-out after a failure. A step beyond the combination shows nothing.
// The two seconds run on the game clock (the engine timer's game time,
// which stands while the game is paused): a message and a paint first
// catch the timer up to the clock, so the lock-out ends on time whether
// the row is drawn or not.

#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/hud/controls/ts_lockpicktimer.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game_export.h"

class IRKGuiBitmap2;
class gCLock_PS;

class GAME_EXPORT gCLockpickStatic2 : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(gCLockpickStatic2, eCGuiStatic2)

public:
    // The message that carries a try (a gSLockpickInfo).
    static constexpr TSI32 ms_iLockpickMessage = 0x803E;

    // Where the display reads the game clock from (milliseconds); null:
    // the engine timer's game time.
    typedef TSU32 (*FClockMilliseconds)();
    static void SetClockSource(FClockMilliseconds a_pfnSource);

    gCLockpickStatic2();
    gCLockpickStatic2(gCLockpickStatic2 const &)             = delete;
    gCLockpickStatic2 & operator=(gCLockpickStatic2 const &) = delete;
    ~gCLockpickStatic2() override;

public:
    bEResult     PostInitializeProperties() override;
    TSBool       OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    LRESULT      MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    virtual void OnDrawItem(void const * a_pDrawRecord);
    virtual void OnDestroyWindow();

    eCEntityProxy GetEntity() const { return m_Entity; }
    void          SetEntity(eCEntityProxy const & a_Entity);
    // 0 without a lock component.
    TSI32 GetCombinationCount() const;
    // The picture of a slot, null for none.
    IRKGuiBitmap2 * GetStepBitmap(TSI32 a_iSlot) const;
    bool            IsWrongInput() const;

    gCLockpickTimer const &                 GetTimer() const { return m_Timer; }
    TSI32                                   GetStep() const { return m_iStep; }
    TSI32                                   GetDirection() const { return m_iDirection; }
    TSU32                                   GetImgSize() const { return m_u32ImgSize; }
    void                                    SetImgSize(TSU32 a_u32Size) { m_u32ImgSize = a_u32Size; }
    bTPropertyContainer<gEPageMode> const & GetVisibleMode() const { return m_enuVisibleMode; }
    void                                    SetVisibleMode(gEPageMode a_enuMode) { m_enuVisibleMode = a_enuMode; }

    eCGuiBitmapProxy2 const & GetImgLeft() const { return m_ImgLeft; }
    eCGuiBitmapProxy2 const & GetImgLeftFail() const { return m_ImgLeftFail; }
    eCGuiBitmapProxy2 const & GetImgRight() const { return m_ImgRight; }
    eCGuiBitmapProxy2 const & GetImgRightFail() const { return m_ImgRightFail; }
    eCGuiBitmapProxy2 const & GetImgEmpty() const { return m_ImgEmpty; }

    // The row's place for n slots on a desktop whose right edge is given:
    // left = (right - n * size) / 2 truncated toward zero, top = size,
    // computed in 64 bits and kept inside the 32-bit range.
    static void CalcRowPlace(TSI64 a_i64DesktopRight, TSI32 a_iSlots, TSU32 a_u32Size, bCPoint & a_Position,
                             bCPoint & a_Size);

protected:
    TSBool PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override;

private:
    gCLock_PS * FindLock() const;

private:
    eCEntityProxy                   m_Entity;
    eCGuiBitmapProxy2               m_ImgLeft;
    eCGuiBitmapProxy2               m_ImgLeftFail;
    eCGuiBitmapProxy2               m_ImgRight;
    eCGuiBitmapProxy2               m_ImgRightFail;
    eCGuiBitmapProxy2               m_ImgEmpty;
    TSU32                           m_u32ImgSize = 40;
    bTPropertyContainer<gEPageMode> m_enuVisibleMode;
    TSI32                           m_iStep      = -1;
    TSI32                           m_iDirection = -1;
    gCLockpickTimer                 m_Timer;
    TSU32                           m_u32ClockSeen = 0;
    bool                            m_bClockSeen   = false;

    // Advances the timer by the game time since the clock was last read.
    void CatchUpWithClock();
};

#endif
