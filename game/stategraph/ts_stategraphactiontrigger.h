#ifndef TS_STATEGRAPHACTIONTRIGGER_H_INCLUDED
#define TS_STATEGRAPHACTIONTRIGGER_H_INCLUDED

// Three actions that reach the entities of their graph's TriggerTargets
// (an index below 0 selects all in list order, a valid index one, a larger
// one none; entries that resolve to no dynamic entity are skipped).
//
// gCStateGraphActionTrigger triggers the targets once per visit, at the
// first frame whose state time reaches TimeOffset, and untriggers them when
// the state is left (UnTriggerOnExit). gCStateGraphActionTriggerState sends
// the targets' own state graphs toward TriggerStateName.
// gCStateGraphActionEventDispatcher passes the events of its state on to
// the targets, synchronously; a dispatcher refuses to dispatch while it is
// dispatching already, so two graphs dispatching to each other end after
// one round. Dispatched touches and damage carry a fresh invalid contact
// iterator per call; damage passes its two integers unchanged.

#include "game/stategraph/ts_stategraphaction.h"

class eCDynamicEntity;

class GAME_EXPORT gCStateGraphActionTrigger : public gCStateGraphAction
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphActionTrigger, gCStateGraphAction)

public:
    gCStateGraphActionTrigger();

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
    TSBool const & GetUnTriggerOnExit() const { return m_bUnTriggerOnExit; }
    TSBool &       AccessUnTriggerOnExit() { return m_bUnTriggerOnExit; }
    void           SetUnTriggerOnExit(TSBool const & a_bValue);

private:
    TSF32  m_fTimeOffset         = 0.0f;
    TSI32  m_iTriggerTargetIndex = -1;
    TSBool m_bUnTriggerOnExit    = TSTrue;
    TSBool m_bTriggered          = TSFalse;
};

class GAME_EXPORT gCStateGraphActionTriggerState : public gCStateGraphAction
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphActionTriggerState, gCStateGraphAction)

public:
    gCStateGraphActionTriggerState();

public:
    bEResult PostInitializeProperties() override;
    void     GetDescription(bCString & a_strText) const override;
    void     GetActionDescription(bCString & a_strText) const override;
    void     OnEnter() override;
    TSBool   OnProcess() override;
    void     OnExit() override;

    TSF32 const &    GetTimeOffset() const { return m_fTimeOffset; }
    TSF32 &          AccessTimeOffset() { return m_fTimeOffset; }
    void             SetTimeOffset(TSF32 const & a_fSeconds);
    TSI32 const &    GetTriggerStateTargetIndex() const { return m_iTriggerStateTargetIndex; }
    TSI32 &          AccessTriggerStateTargetIndex() { return m_iTriggerStateTargetIndex; }
    void             SetTriggerStateTargetIndex(TSI32 const & a_iIndex);
    bCString const & GetTriggerStateName() const { return m_strTriggerStateName; }
    bCString &       AccessTriggerStateName() { return m_strTriggerStateName; }
    void             SetTriggerStateName(bCString const & a_strName);

protected:
    void TriggerState(eCDynamicEntity * a_pTarget);

private:
    TSF32    m_fTimeOffset              = 0.0f;
    TSI32    m_iTriggerStateTargetIndex = -1;
    bCString m_strTriggerStateName;
    TSBool   m_bTriggered = TSFalse;
};

class GAME_EXPORT gCStateGraphActionEventDispatcher : public gCStateGraphAction
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphActionEventDispatcher, gCStateGraphAction)

public:
    gCStateGraphActionEventDispatcher();

public:
    bEResult PostInitializeProperties() override;
    void     GetDescription(bCString & a_strText) const override;
    void     GetActionDescription(bCString & a_strText) const override;
    // Event type None: every event that reaches the state; else the base's.
    TSBool FilterEvent(gEStateGraphEventType a_enuType, eCEntity * a_pOther, void * a_pData) override;
    // Inactive again right after each dispatch.
    void OnEnter() override;
    void OnEvent(gEStateGraphEventType a_enuType, eCEntity * a_pOther, void * a_pData) override;

    TSI32 const &  GetTriggerTargetIndex() const { return m_iTriggerTargetIndex; }
    TSI32 &        AccessTriggerTargetIndex() { return m_iTriggerTargetIndex; }
    void           SetTriggerTargetIndex(TSI32 const & a_iIndex);
    TSBool const & GetDispatchEventSource() const { return m_bDispatchEventSource; }
    TSBool &       AccessDispatchEventSource() { return m_bDispatchEventSource; }
    void           SetDispatchEventSource(TSBool const & a_bValue);

protected:
    void DispatchEvent(eCDynamicEntity * a_pTarget, gEStateGraphEventType a_enuType, eCEntity * a_pSource,
                       void * a_pData);

private:
    TSI32  m_iTriggerTargetIndex  = -1;
    TSBool m_bDispatchEventSource = TSFalse;
    TSBool m_bDispatching         = TSFalse;
};

#endif
