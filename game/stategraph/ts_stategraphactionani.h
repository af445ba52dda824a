#ifndef TS_STATEGRAPHACTIONANI_H_INCLUDED
#define TS_STATEGRAPHACTIONANI_H_INCLUDED

// Two actions that drive the named animations of their graph entity's mover
// (eCMover_PS, type 81), looked up by name on every use. Without a mover or
// without an animation of that name they do nothing and never hold the
// state.
//
// gCStateGraphActionPlayAni starts its animation once per visit: at the
// activation when the action waits for an event or its TimeOffset has passed
// already, else in the first frame whose state time reaches TimeOffset; it
// holds the state before TimeOffset and, with Wait, while the animation
// plays (a paused one counts as playing). PauseAnimation sets the pause flag
// right after the start; StopAnimation stops the animation when the state
// is left.
//
// gCStateGraphActionPauseAni holds the state until TimeOffset, then sets the
// animation's pause flag to Pause in every frame it is processed.

#include "bedrock/kernel/ts_string.h"
#include "game/stategraph/ts_stategraphaction.h"

class eCMover_PS;
class eCMoverAnimationBase;

class GAME_EXPORT gCStateGraphActionPlayAni : public gCStateGraphAction
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphActionPlayAni, gCStateGraphAction)

public:
    gCStateGraphActionPlayAni();
    ~gCStateGraphActionPlayAni() override;

public:
    void   GetDescription(bCString & a_strText) const override;
    void   GetActionDescription(bCString & a_strText) const override; // Animation
    void   OnEnter() override;
    TSBool OnProcess() override;
    void   OnExit() override;

    TSF32 const &    GetTimeOffset() const { return m_fTimeOffset; }
    TSF32 &          AccessTimeOffset() { return m_fTimeOffset; }
    void             SetTimeOffset(TSF32 const & a_fSeconds);
    bCString const & GetAnimation() const { return m_strAnimation; }
    bCString &       AccessAnimation() { return m_strAnimation; }
    void             SetAnimation(bCString const & a_strName);
    TSBool const &   GetPauseAnimation() const { return m_bPauseAnimation; }
    TSBool &         AccessPauseAnimation() { return m_bPauseAnimation; }
    void             SetPauseAnimation(TSBool const & a_bPause);
    TSBool const &   GetWait() const { return m_bWait; }
    TSBool &         AccessWait() { return m_bWait; }
    void             SetWait(TSBool const & a_bWait);
    TSBool const &   GetStopAnimation() const { return m_bStopAnimation; }
    TSBool &         AccessStopAnimation() { return m_bStopAnimation; }
    void             SetStopAnimation(TSBool const & a_bStop);

    TSBool IsAnimationStarted() const { return m_bStarted; }

private:
    TSF32    m_fTimeOffset = 0.0f;
    bCString m_strAnimation;
    TSBool   m_bPauseAnimation = TSFalse;
    TSBool   m_bWait           = TSFalse;
    TSBool   m_bStopAnimation  = TSFalse;
    TSBool   m_bStarted        = TSFalse;
};

class GAME_EXPORT gCStateGraphActionPauseAni : public gCStateGraphAction
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphActionPauseAni, gCStateGraphAction)

public:
    gCStateGraphActionPauseAni();
    ~gCStateGraphActionPauseAni() override;

public:
    void   GetDescription(bCString & a_strText) const override;
    void   GetActionDescription(bCString & a_strText) const override; // Animation
    void   OnEnter() override;
    TSBool OnProcess() override;
    void   OnExit() override;

    TSF32 const &    GetTimeOffset() const { return m_fTimeOffset; }
    TSF32 &          AccessTimeOffset() { return m_fTimeOffset; }
    void             SetTimeOffset(TSF32 const & a_fSeconds);
    bCString const & GetAnimation() const { return m_strAnimation; }
    bCString &       AccessAnimation() { return m_strAnimation; }
    void             SetAnimation(bCString const & a_strName);
    TSBool const &   GetPause() const { return m_bPause; }
    TSBool &         AccessPause() { return m_bPause; }
    void             SetPause(TSBool const & a_bPause);

private:
    TSF32    m_fTimeOffset = 0.0f;
    bCString m_strAnimation;
    TSBool   m_bPause = TSFalse;
};

// The mover of the action's graph entity; null without an entity or when its
// type-81 component is of another class.
GAME_EXPORT eCMover_PS * g_GetStateGraphMover(gCStateGraphAction const & a_Action);

#endif
