#ifndef TS_STATEGRAPHACTIONFOLLOWSTATE_H_INCLUDED
#define TS_STATEGRAPHACTIONFOLLOWSTATE_H_INCLUDED

// Two actions that steer their own graph.
//
// gCStateGraphActionFollowState names the state after its own: with event
// type None the default follow state, taken when the state has finished
// (along a path of transitions, else directly after clearing every path);
// with another event type the state the graph heads for once the event has
// come: at the event when InteruptCurrentState is set (one step along a
// path, else directly), otherwise when the state has finished.
//
// gCStateGraphActionStop holds its state for TimeOffset seconds after the
// entry, then drops the graph's path once per visit.

#include "game/stategraph/ts_stategraphaction.h"

class GAME_EXPORT gCStateGraphActionFollowState : public gCStateGraphAction
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphActionFollowState, gCStateGraphAction)

public:
    void GetDescription(bCString & a_strText) const override;
    // "<event> State: <name>".
    void GetActionDescription(bCString & a_strText) const override;
    void OnStateFinished() override;
    void OnEvent(gEStateGraphEventType a_enuType, eCEntity * a_pOther, void * a_pData) override;

    // The graph's state of FollowStateName, looked up on every call.
    virtual gCStateGraphState * GetFollowState() const;
    // Without the change notification.
    virtual void SetFollowState(gCStateGraphState const * a_pState);

    TSBool const &   GetInteruptCurrentState() const { return m_bInteruptCurrentState; }
    TSBool &         AccessInteruptCurrentState() { return m_bInteruptCurrentState; }
    void             SetInteruptCurrentState(TSBool const & a_bValue);
    bCString const & GetFollowStateName() const { return m_strFollowStateName; }
    bCString &       AccessFollowStateName() { return m_strFollowStateName; }
    void             SetFollowStateName(bCString const & a_strName);

private:
    TSBool   m_bInteruptCurrentState = TSFalse;
    bCString m_strFollowStateName;
};

class GAME_EXPORT gCStateGraphActionStop : public gCStateGraphAction
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphActionStop, gCStateGraphAction)

public:
    void   GetDescription(bCString & a_strText) const override;
    void   GetActionDescription(bCString & a_strText) const override; // empty
    void   OnEnter() override;
    TSBool OnProcess() override;

    TSF32 const & GetTimeOffset() const { return m_fTimeOffset; }
    TSF32 &       AccessTimeOffset() { return m_fTimeOffset; }
    void          SetTimeOffset(TSF32 const & a_fSeconds);

private:
    TSF32  m_fTimeOffset = 0.0f;
    TSBool m_bCleared    = TSFalse;
};

// The name of an event type in the actions' summaries: "Follow" for None,
// "Trigger" ... "LastUntouch"; "" past them.
GAME_EXPORT char const * g_GetStateGraphEventName(TSI32 a_iType);

#endif
