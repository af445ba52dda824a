/*
 * Moves a state graph on to another state, or drops the path it is following. The follow action
 * stores only the name of its target and resolves it through the graph on each use, so an unknown
 * name makes it do nothing. Its work is split between OnEvent and OnStateFinished, with
 * m_bInteruptCurrentState deciding which of the two acts for a real event. Both ask the graph for
 * a path with GoToState first and set the state directly only if that fails. The stop action works
 * in OnProcess, with a flag that OnEnter resets.
 */
#include "game/stategraph/ts_stategraphactionfollowstate.h"

#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/stategraph/ts_stategraph_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphActionFollowState, gCStateGraphAction)
{
    TS_PROPERTY_MEMBER(gCStateGraphActionFollowState, m_bInteruptCurrentState, "InteruptCurrentState", "Event",
                       "Determines weather the current state should be interupted", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributePatchable);
    // Read-only is set in addition to patchable here, unlike the other properties;
    // SetFollowStateName and SetFollowState still write the member.
    TS_PROPERTY_MEMBER(gCStateGraphActionFollowState, m_strFollowStateName, "FollowStateName", "Action",
                       "The state to change to", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributePatchable | bCPropertyTypeBase::ms_u8AttributeReadOnly);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphActionStop, gCStateGraphAction)
{
    TS_PROPERTY_MEMBER_CONV(gCStateGraphActionStop, m_fTimeOffset, bCPropertyTypeConverterTimeInSec, "TimeOffset",
                            "Time", "The time offset for this action", bEPropertyType_Default,
                            bCPropertyTypeBase::ms_u8AttributePatchable);
}

// The array order has to follow the numeric values of the event types, as the value is used as the
// index: 5 gives "Damage", while -1 and 10 fall outside the ten names and give "". The result is
// never null, so it can go straight into a %s format.
char const * g_GetStateGraphEventName(TSI32 a_iType)
{
    static char const * const s_arrNames[] = {"Follow", "Trigger",      "Untrigger",     "Touch",      "Untouch",
                                              "Damage", "FirstTrigger", "LastUntrigger", "FirstTouch", "LastUntouch"};
    if (a_iType < 0 || a_iType >= static_cast<TSI32>(sizeof(s_arrNames) / sizeof(s_arrNames[0])))
        return "";
    return s_arrNames[a_iType];
}

// --- FollowState ---------------------------------------------------------

void gCStateGraphActionFollowState::GetDescription(bCString & a_strText) const
{
    a_strText = "This action allows you to trigger an other state if an event occures. If event type is none the "
                "state is the default follow state.";
}

void gCStateGraphActionFollowState::GetActionDescription(bCString & a_strText) const
{
    a_strText.Format("%s State: %s", g_GetStateGraphEventName(GetEventType().GetValue()),
                     m_strFollowStateName.GetText());
}

gCStateGraphState * gCStateGraphActionFollowState::GetFollowState() const
{
    gCStateGraph_PS * pGraph = GetGraph();
    return pGraph ? pGraph->GetStateByName(m_strFollowStateName) : nullptr;
}

// Only the name is kept, not the pointer, so the state may go away later without leaving a
// dangling reference. Null clears the name.
void gCStateGraphActionFollowState::SetFollowState(gCStateGraphState const * a_pState)
{
    if (a_pState)
        m_strFollowStateName = a_pState->GetName();
    else
        m_strFollowStateName.Clear();
}

void gCStateGraphActionFollowState::SetInteruptCurrentState(TSBool const & a_bValue)
{
    NotifyPropertyValueChangedEnterEx("InteruptCurrentState", TSFalse);
    m_bInteruptCurrentState = a_bValue;
    NotifyPropertyValueChangedExitEx("InteruptCurrentState", TSFalse);
}

void gCStateGraphActionFollowState::SetFollowStateName(bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx("FollowStateName", TSFalse);
    m_strFollowStateName = a_strName;
    NotifyPropertyValueChangedExitEx("FollowStateName", TSFalse);
}

void gCStateGraphActionFollowState::OnEvent(gEStateGraphEventType, eCEntity *, void *)
{
    if (!m_bInteruptCurrentState)
        return;
    gCStateGraphState * pFollow = GetFollowState();
    gCStateGraph_PS *   pGraph  = GetGraph();
    if (!pFollow || !pGraph)
        return;
    if (pGraph->GoToState(pFollow))
    {
        // One step along the path, without waiting for the other actions.
        gCStateGraphState * pOwn = GetState();
        // The next state is read after GoToState has succeeded. For a path from A over B to C, the
        // graph enters B at once, not C. If there is no next state, the current one stays.
        if (pOwn && pOwn->GetNextState())
            pGraph->SetCurrentState(pOwn->GetNextState());
        return;
    }
    pGraph->SetCurrentState(pFollow);
}

void gCStateGraphActionFollowState::OnStateFinished()
{
    gCStateGraphState * pFollow = GetFollowState();
    gCStateGraph_PS *   pGraph  = GetGraph();
    if (!pFollow || !pGraph)
        return;
    if (GetEventType().GetValue() == gEStateGraphEventType_None)
    {
        gCStateGraphState * pOwn = GetState();
        // A next state means a path is already being followed, and the default follow state must
        // not divert the graph from it.
        if (pOwn && pOwn->GetNextState())
            return;
        if (pGraph->GoToState(pFollow))
            return;
        // Dropped before the direct jump, so that no older path is still in force when the follow
        // state is entered.
        pGraph->ClearPath();
        pGraph->SetCurrentState(pFollow);
        return;
    }
    // OnEvent has already acted in this case; going on would direct the graph to the follow state
    // a second time.
    if (m_bInteruptCurrentState)
        return;
    if (!pGraph->GoToState(pFollow))
        pGraph->SetCurrentState(pFollow);
}

// --- Stop ----------------------------------------------------------------

void gCStateGraphActionStop::GetDescription(bCString & a_strText) const
{
    a_strText = "This action stops the state graphs current state way.";
}

void gCStateGraphActionStop::GetActionDescription(bCString & a_strText) const
{
    a_strText.Clear();
}

void gCStateGraphActionStop::SetTimeOffset(TSF32 const & a_fSeconds)
{
    NotifyPropertyValueChangedEnterEx("TimeOffset", TSFalse);
    m_fTimeOffset = a_fSeconds;
    NotifyPropertyValueChangedExitEx("TimeOffset", TSFalse);
}

void gCStateGraphActionStop::OnEnter()
{
    m_bCleared = TSFalse;
}

TSBool gCStateGraphActionStop::OnProcess()
{
    gCStateGraphState * pOwn = GetState();
    if (pOwn && m_fTimeOffset > pOwn->GetStateTime())
        return TSTrue;
    if (!m_bCleared)
    {
        if (gCStateGraph_PS * pGraph = GetGraph())
            pGraph->ClearPath();
        m_bCleared = TSTrue;
    }
    return TSFalse;
}
