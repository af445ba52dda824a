/*
 * Test actions and a test filter write their calls as text into one shared log, so that a test can
 * compare the order in which a state graph drives them. The properties registered here set the tag
 * in an entry and the answer given to the graph. Two helpers create an action, fill it in and add
 * it to a state. The log is not cleared here, so entries add up until a caller empties it.
 */
#include "ts_stategraphtesting.h"

#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphActionTestLog, gCStateGraphAction)
{
    TS_PROPERTY_MEMBER(gCStateGraphActionTestLog, m_strTag, "Tag");
    TS_PROPERTY_MEMBER(gCStateGraphActionTestLog, m_bHold, "Hold");
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphActionTestSpy, gCStateGraphAction)
{
    TS_PROPERTY_MEMBER(gCStateGraphActionTestSpy, m_strTag, "Tag");
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphEventFilterTestGate, gCStateGraphEventFilter)
{
    TS_PROPERTY_MEMBER(gCStateGraphEventFilterTestGate, m_bPass, "Pass");
}

// One hook serves all log actions; null means none. It stays set until a caller resets it.
void (*gCStateGraphActionTestLog::ms_pfnOnProcess)(gCStateGraphActionTestLog &) = nullptr;

std::vector<std::string> & g_StateGraphLog()
{
    // Built on first use, so it can be called during static initialisation.
    static std::vector<std::string> s_arrLog;
    return s_arrLog;
}

namespace
{
    void StateGraphTestLog(bCString const & a_strTag, std::string const & a_strCall)
    {
        g_StateGraphLog().push_back(std::string(a_strTag.GetText()) + ":" + a_strCall);
    }
} // namespace

void gCStateGraphActionTestLog::GetDescription(bCString & a_strText) const
{
    a_strText = "This action logs its calls.";
}

void gCStateGraphActionTestLog::GetActionDescription(bCString & a_strText) const
{
    a_strText = m_strTag;
}

void gCStateGraphActionTestLog::OnEnter()
{
    StateGraphTestLog(m_strTag, "Enter");
}

TSBool gCStateGraphActionTestLog::OnProcess()
{
    gCStateGraphState * pState = GetState();
    // Four characters are kept: 1.25 gives "1.25" from "1.250000", and no state gives "-1.0".
    StateGraphTestLog(m_strTag, "Process@" + std::to_string(pState ? pState->GetStateTime() : -1.0f).substr(0, 4));
    // The hook runs before m_bHold is read, so it can still change the answer of this call.
    if (ms_pfnOnProcess)
        ms_pfnOnProcess(*this);
    return m_bHold;
}

void gCStateGraphActionTestLog::OnStateFinished()
{
    StateGraphTestLog(m_strTag, "Finished");
}

void gCStateGraphActionTestLog::OnExit()
{
    StateGraphTestLog(m_strTag, "Exit");
}

void gCStateGraphActionTestLog::OnEvent(gEStateGraphEventType a_enuType, eCEntity *, void *)
{
    StateGraphTestLog(m_strTag, "Event" + std::to_string(static_cast<int>(a_enuType)));
}

TSBool gCStateGraphActionTestSpy::FilterEvent(gEStateGraphEventType a_enuType, eCEntity *, void *)
{
    StateGraphTestLog(m_strTag, "Saw" + std::to_string(static_cast<int>(a_enuType)));
    // The event is noted and always refused.
    return TSFalse;
}

TSBool gCStateGraphEventFilterTestGate::FilterEvent(gEStateGraphEventType a_enuType, eCEntity *, eCEntity *, void *)
{
    // Without a tag: type 3 gives "Gate3".
    g_StateGraphLog().push_back("Gate" + std::to_string(static_cast<int>(a_enuType)));
    return m_bPass;
}

gCStateGraphActionTestLog * g_AddTestLog(gCStateGraphState * a_pState, char const * a_pcTag,
                                         gEStateGraphEventType a_enuType, TSBool a_bHold)
{
    auto * pAction             = static_cast<gCStateGraphActionTestLog *>(gCStateGraphActionTestLog::CreateObject());
    pAction->m_strTag          = a_pcTag;
    pAction->m_bHold           = a_bHold;
    pAction->AccessEventType() = a_enuType;
    a_pState->AddAction(pAction);
    // The state holds the action now; the returned pointer is borrowed and lasts only as long as
    // the action does.
    pAction->ReleaseReference();
    return pAction;
}

gCStateGraphActionTestSpy * g_AddTestSpy(gCStateGraphState * a_pState, char const * a_pcTag)
{
    auto * pAction    = static_cast<gCStateGraphActionTestSpy *>(gCStateGraphActionTestSpy::CreateObject());
    pAction->m_strTag = a_pcTag;
    // Inactive on entry, so that every event is put to its test.
    pAction->AccessEventType() = gEStateGraphEventType_Damage;
    a_pState->AddAction(pAction);
    pAction->ReleaseReference();
    return pAction;
}
