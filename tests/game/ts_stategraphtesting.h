#ifndef TS_STATEGRAPHTESTING_H_INCLUDED
#define TS_STATEGRAPHTESTING_H_INCLUDED

// Test actions and filters of the state graph, registered under names
// derived from the bases (so the "New:" entry offers them), recording their
// calls in one shared log in order.

#include <string>
#include <vector>

#include "game/stategraph/ts_stategraph_ps.h"

// The calls in order: "<tag>:<call>" entries.
std::vector<std::string> & g_StateGraphLog();

// Records OnEnter, OnEvent (with the event type), OnProcess (with the state
// time), OnStateFinished and OnExit. "Hold" makes OnProcess answer true.
class gCStateGraphActionTestLog : public gCStateGraphAction
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphActionTestLog, gCStateGraphAction)

public:
    void   GetDescription(bCString & a_strText) const override;
    void   GetActionDescription(bCString & a_strText) const override;
    void   OnEnter() override;
    TSBool OnProcess() override;
    void   OnStateFinished() override;
    void   OnExit() override;
    void   OnEvent(gEStateGraphEventType a_enuType, eCEntity * a_pOther, void * a_pData) override;

    // Runs inside OnProcess (after the log entry), once per call.
    static void (*ms_pfnOnProcess)(gCStateGraphActionTestLog & a_Action);

public:
    bCString m_strTag;
    TSBool   m_bHold = TSFalse;
};

// Sees every event that reaches its state ("<tag>:Saw<type>") and never
// takes one.
class gCStateGraphActionTestSpy : public gCStateGraphAction
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphActionTestSpy, gCStateGraphAction)

public:
    TSBool FilterEvent(gEStateGraphEventType a_enuType, eCEntity * a_pOther, void * a_pData) override;

public:
    bCString m_strTag;
};

// Answers "Pass" and records "Gate<type>".
class gCStateGraphEventFilterTestGate : public gCStateGraphEventFilter
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphEventFilterTestGate, gCStateGraphEventFilter)

public:
    TSBool FilterEvent(gEStateGraphEventType a_enuType, eCEntity * a_pSelf, eCEntity * a_pOther,
                       void * a_pData) override;

public:
    TSBool m_bPass = TSFalse;
};

gCStateGraphActionTestLog * g_AddTestLog(gCStateGraphState * a_pState, char const * a_pcTag,
                                         gEStateGraphEventType a_enuType = gEStateGraphEventType_None,
                                         TSBool                a_bHold   = TSFalse);
gCStateGraphActionTestSpy * g_AddTestSpy(gCStateGraphState * a_pState, char const * a_pcTag);

#endif
