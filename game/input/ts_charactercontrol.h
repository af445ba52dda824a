#ifndef TS_CHARACTERCONTROL_H_INCLUDED
#define TS_CHARACTERCONTROL_H_INCLUDED

// gCCharacterControl: turns the player's actions into movement wishes. An
// action goes to the player's movement component (its OnAction), then to
// its combat component. While the session says the player
// cannot move, movement and turn actions are dropped, and so are movement
// actions while the camera type disables character moves and turn actions
// while it disables character rotation (releases always pass). A mouse axis
// amount is scaled by the mouse options' sensitivity ("/Engine/Input/Mouse/
// SensitivityX" for the turns left and right, "...Y" for up and down; the
// default 0.5 leaves it as it is, 1 doubles it). Auto-run keeps the
// player moving forward until it is toggled off or a backward key is
// pressed.

#include "game/movement/ts_movementtypes.h"
#include "game_export.h"

class eCDynamicEntity;

class GAME_EXPORT gCCharacterControl
{
public:
    // The player's movement component's OnAction, then combat; false
    // without a player or when the action was dropped.
    TSBool OnAction(gSAction const & a_Action);
    TSBool OnAction(gSAction const & a_Action, eCDynamicEntity * a_pPlayer);
    // Once a frame: a "held" MoveForward while auto-run is on, and a
    // "released" one in the frame after it ends (unless the key is down).
    void OnFrame(TSF32 a_fSeconds, eCDynamicEntity * a_pPlayer);
    // A movement key's release that the game key script consumed (while
    // the player falls, say) still ends its wish in the movement component,
    // where it would otherwise stay held after the key is up; the combat
    // component hears nothing of it.
    void   EndWish(gSAction const & a_Action, eCDynamicEntity * a_pPlayer);
    void   ToggleAutoRun() { m_bAutoRun = !m_bAutoRun; }
    TSBool IsAutoRunEnabled() const { return m_bAutoRun; }

    static TSBool IsMovementAction(TSU32 a_u32Action);
    // The axis action scaled by the mouse sensitivity of its axis.
    static gSAction ScaleAxis(gSAction const & a_Action);

    static constexpr TSF32 ms_fDefaultSensitivity = 0.5f;

private:
    TSBool m_bAutoRun     = TSFalse;
    TSF32  m_fAutoRunTime = 0.0f;
    TSBool m_bAutoRunSent = TSFalse;
};

#endif
