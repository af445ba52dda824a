#ifndef TS_STATEGRAPHACTIONWAIT_H_INCLUDED
#define TS_STATEGRAPHACTIONWAIT_H_INCLUDED

// Three actions that decide how long a state lasts as much as what it does.
//
// gCStateGraphActionUnTrigger untriggers its graph's trigger targets (index
// below 0: all in list order; a valid index: that one; beyond the list:
// none) once per activation, at the first frame whose state time reaches
// TimeOffset, and triggers them again when the state is left if
// TriggerOnExit is set (not stored; false unless a caller sets it).
//
// gCStateGraphActionVisibility fades its graph entity's render alpha
// linearly from the alpha it has at the first frame past TimeOffset to
// Alpha over FadeTime seconds (at once when FadeTime is 0 or less), renders
// the entity exactly while the alpha is above 0, and holds the state until
// the alpha is within 0.00001 of Alpha. Single precision throughout.
//
// gCStateGraphActionWait holds the state for WaitTime seconds and, with its
// flags, while anything touches or triggers the graph's entity.

#include "game/stategraph/ts_stategraphaction.h"

class GAME_EXPORT gCStateGraphActionUnTrigger : public gCStateGraphAction
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphActionUnTrigger, gCStateGraphAction)

public:
    gCStateGraphActionUnTrigger();
    ~gCStateGraphActionUnTrigger() override;

public:
    bEResult PostInitializeProperties() override;
    void     GetDescription(bCString & a_strText) const override;
    void     GetActionDescription(bCString & a_strText) const override; // the index, "%d"
    void     OnEnter() override;
    TSBool   OnProcess() override;
    void     OnExit() override;

    TSF32 const &  GetTimeOffset() const { return m_fTimeOffset; }
    TSF32 &        AccessTimeOffset() { return m_fTimeOffset; }
    void           SetTimeOffset(TSF32 const & a_fSeconds);
    TSI32 const &  GetTriggerTargetIndex() const { return m_iTriggerTargetIndex; }
    TSI32 &        AccessTriggerTargetIndex() { return m_iTriggerTargetIndex; }
    void           SetTriggerTargetIndex(TSI32 const & a_iIndex);
    TSBool const & GetTriggerOnExit() const { return m_bTriggerOnExit; }
    TSBool &       AccessTriggerOnExit() { return m_bTriggerOnExit; }
    void           SetTriggerOnExit(TSBool const & a_bValue);

    TSBool IsUntriggerSent() const { return m_bSent; }

protected:
    void Invalidate() {}

private:
    TSF32  m_fTimeOffset         = 0.0f;
    TSI32  m_iTriggerTargetIndex = -1;
    TSBool m_bTriggerOnExit      = TSFalse;
    TSBool m_bSent               = TSFalse;
};

class GAME_EXPORT gCStateGraphActionVisibility : public gCStateGraphAction
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphActionVisibility, gCStateGraphAction)

public:
    gCStateGraphActionVisibility();
    ~gCStateGraphActionVisibility() override;

public:
    void   GetDescription(bCString & a_strText) const override;
    void   GetActionDescription(bCString & a_strText) const override; // "%g" alpha, blank, fade time
    void   OnEnter() override;
    TSBool OnProcess() override;

    TSF32 const & GetTimeOffset() const { return m_fTimeOffset; }
    TSF32 &       AccessTimeOffset() { return m_fTimeOffset; }
    void          SetTimeOffset(TSF32 const & a_fSeconds);
    TSF32 const & GetAlpha() const { return m_fAlpha; }
    TSF32 &       AccessAlpha() { return m_fAlpha; }
    void          SetAlpha(TSF32 const & a_fAlpha);
    TSF32 const & GetFadeTime() const { return m_fFadeTime; }
    TSF32 &       AccessFadeTime() { return m_fFadeTime; }
    void          SetFadeTime(TSF32 const & a_fSeconds);

    // The state time at which the fade began; below 0 before it began.
    TSF32 GetFadeStart() const { return m_fFadeStart; }

protected:
    void Invalidate() {}

private:
    TSF32 m_fTimeOffset     = 0.0f;
    TSF32 m_fAlpha          = 0.0f;
    TSF32 m_fFadeTime       = 0.0f;
    TSF32 m_fFadeStart      = -1.0f;
    TSF32 m_fFadeStartAlpha = 0.0f;
};

class GAME_EXPORT gCStateGraphActionWait : public gCStateGraphAction
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphActionWait, gCStateGraphAction)

public:
    gCStateGraphActionWait();
    ~gCStateGraphActionWait() override;

public:
    bEResult PostInitializeProperties() override;
    void     GetDescription(bCString & a_strText) const override;
    void     GetActionDescription(bCString & a_strText) const override; // the time text
    TSBool   OnProcess() override;

    TSF32 const &  GetWaitTime() const { return m_fWaitTime; }
    TSF32 &        AccessWaitTime() { return m_fWaitTime; }
    void           SetWaitTime(TSF32 const & a_fSeconds);
    TSBool const & GetWaitWhileTouching() const { return m_bWaitWhileTouching; }
    TSBool &       AccessWaitWhileTouching() { return m_bWaitWhileTouching; }
    void           SetWaitWhileTouching(TSBool const & a_bValue);
    TSBool const & GetWaitWhileTriggered() const { return m_bWaitWhileTriggered; }
    TSBool &       AccessWaitWhileTriggered() { return m_bWaitWhileTriggered; }
    void           SetWaitWhileTriggered(TSBool const & a_bValue);

protected:
    void Invalidate() {}

private:
    TSF32  m_fWaitTime           = 0.0f;
    TSBool m_bWaitWhileTouching  = TSFalse;
    TSBool m_bWaitWhileTriggered = TSFalse;
};

#endif
