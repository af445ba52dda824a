/*
 * Runs the info commands that switch a character's routine, set its relaxing, sleeping or working
 * point, or let time pass. On a first run Execute starts a script state shared by these commands;
 * with a_bResumed set it skips that start. Its result says whether the command is finished, so
 * false keeps it pending. Entities are given by name and reached through proxies held in the
 * command, which ResetProxies and Invalidate empty. The three point commands come from one macro
 * and differ only in the point's name and the command type.
 */
#include "game/infos/ts_infocommandroutine.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/infos/ts_infocommandproxies.h"
#include "game/infos/ts_infocommandtarget.h"
#include "game/infos/ts_runtimeinfo.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"

namespace
{
    // The commands here start the same script state, so a change of this name affects SetRoutine,
    // the three point commands and Sleep together. It has to match the name of an existing state,
    // or the start fails.
    char const * const g_pcRoutineProcessState = "IS_2_Running_ProcessInfo";
} // namespace

// --- SetRoutine -----------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandSetRoutine, gCInfoCommand)
{
    // Only the two names are registered as properties. The proxy is working data and stays out of
    // this list, which is why the copy operations below handle it separately.
    TS_PROPERTY_MEMBER(gCInfoCommandSetRoutine, m_strEntity1, "Entity1", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandSetRoutine, m_strRoutineName, "RoutineName", "", "", bEPropertyType_Default, 0);
}

gCInfoCommandSetRoutine::gCInfoCommandSetRoutine() = default;

gCInfoCommandSetRoutine::gCInfoCommandSetRoutine(gCInfoCommandSetRoutine const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
    // The proxy is not a registered property, so it is copied by hand after the properties. A new
    // unregistered member needs a line both here and in the assignment operator, or copies would
    // lose it.
    m_Proxy1 = a_Source.m_Proxy1;
}

gCInfoCommandSetRoutine & gCInfoCommandSetRoutine::operator=(gCInfoCommandSetRoutine const & a_Source)
{
    // Self-assignment is skipped, so the properties are never copied onto themselves. Otherwise
    // the steps are those of the copy constructor and must be kept in line with it.
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_Proxy1 = a_Source.m_Proxy1;
    }
    return *this;
}

gCInfoCommandSetRoutine::~gCInfoCommandSetRoutine() = default;

gEInfoCommand gCInfoCommandSetRoutine::GetCommandType()
{
    return gEInfoCommand_SetRoutine;
}

// Finds the entity named by "Entity1". The member proxy goes to the resolver together with the
// name and the runtime info, so the lookup can depend on the running info. The caller gets a
// reference to a proxy, not an entity, and must still test GetEntity for null.
eCEntityProxy & gCInfoCommandSetRoutine::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    return g_ResolveInfoCommandProxy(m_Proxy1, m_strEntity1, a_RuntimeInfo);
}

// Does the same as Invalidate, so both entry points leave the command without a resolved entity.
void gCInfoCommandSetRoutine::ResetProxies()
{
    Invalidate();
}

// Empties the proxy but keeps the entity name, so the next call of GetEntityProxy1 can resolve it
// anew.
void gCInfoCommandSetRoutine::Invalidate()
{
    m_Proxy1.Clear();
}

// Switches the entity's routine and restarts its AI. The result is true when the work is done or
// cannot be done at all (no script state, no entity), and false only when the navigation refuses
// the routine name. In that case the AI restart at the end is not reached, so it happens only
// after a name has been accepted or when there is no navigation component.
bool gCInfoCommandSetRoutine::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    // The order of the two conditions matters: on a resumed run the first one is false and
    // StartScriptState is not called a second time. If the state cannot be started on a first run,
    // the command ends without touching the entity.
    if (!a_bResumed && !StartScriptState(bCString(g_pcRoutineProcessState)))
        return true;
    // A name that leads to no entity ends the command; it is not kept pending until the entity
    // appears.
    eCEntity * pEntity = GetEntityProxy1(a_RuntimeInfo).GetEntity();
    if (!pEntity)
        return true;
    // Fetched before the navigation because both blocks below need it. It may be null, and each
    // use tests for that, so an entity with navigation but no script routine still gets its new
    // routine name.
    auto * pRoutine = g_InfoCommandComponentOf<gCScriptRoutine_PS>(pEntity);
    // An entity without navigation skips the name entirely, but its AI is still restarted below if
    // it has a script routine.
    if (auto * pNavigation = g_InfoCommandComponentOf<gCNavigation_PS>(pEntity))
    {
        // The comparison has to come before SetRoutine, which may replace the name that GetRoutine
        // returns. With "Work" current and "Guard" requested the change is flagged; with "Guard"
        // already current it is not, though SetRoutine is called in both cases.
        if (m_strRoutineName != pNavigation->GetRoutine() && pRoutine)
            pRoutine->SetRoutineChanged(true);
        // An unknown name: not finished, tried again on the next step.
        if (!pNavigation->SetRoutine(m_strRoutineName))
            return false;
    }
    // A character in talk mode is left alone, so its conversation is not cut off by the restart.
    // In another mode the restart happens even if the requested routine was already the current
    // one, because this test does not look at the names.
    if (pRoutine && pRoutine->GetAIMode() != gEAIMode_Talk)
    {
        // The stop comes first so that the routine is continued from a halted AI and not on top of
        // what it was doing.
        pRoutine->AIFullStop();
        pRoutine->AIContinueRoutine();
    }
    return true;
}

bool gCInfoCommandSetRoutine::IsValid(bCString & a_strMessages, gCInfo const & a_Info) const
{
    // The result is stored and not returned at once, so the routine name is checked too. A command
    // lacking both a usable entity and a routine name reports both in one call.
    bool bValid = g_InfoCommandCheckEntity1(a_strMessages, a_Info, m_strEntity1, "SetRoutine");
    // Only an empty name is caught here. Whether the name is known shows up later, when Execute
    // passes it to the navigation.
    if (m_strRoutineName.IsEmpty())
    {
        a_strMessages += "'SetRoutine' requires a routine to be inserted\n";
        bValid = false;
    }
    return bValid;
}

void gCInfoCommandSetRoutine::Destroy() {}

void gCInfoCommandSetRoutine::SetEntity1(bCString const & a_strValue)
{
    // The enter and exit notifications have to surround the assignment, with the name under which
    // the property is registered. The text is stored as it is; looking up the entity is left to
    // GetEntityProxy1.
    NotifyPropertyValueChangedEnterEx("Entity1", TSFalse);
    m_strEntity1 = a_strValue;
    NotifyPropertyValueChangedExitEx("Entity1", TSFalse);
}

void gCInfoCommandSetRoutine::SetRoutineName(bCString const & a_strValue)
{
    // Storing the name does not switch the routine. That happens when Execute next hands the name
    // to the navigation component.
    NotifyPropertyValueChangedEnterEx("RoutineName", TSFalse);
    m_strRoutineName = a_strValue;
    NotifyPropertyValueChangedExitEx("RoutineName", TSFalse);
}

// --- the routine points ---------------------------------------------------------------

#define TS_IMPLEMENT_INFOCOMMAND_ROUTINEPOINT(POINT, TYPE)                                                             \
    TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandSet##POINT##Point, gCInfoCommand)                              \
    {                                                                                                                  \
        TS_PROPERTY_MEMBER(gCInfoCommandSet##POINT##Point, m_strEntity1, "Entity1", "", "", bEPropertyType_Default,    \
                           0);                                                                                         \
        TS_PROPERTY_MEMBER(gCInfoCommandSet##POINT##Point, m_strEntity2, "Entity2", "", "", bEPropertyType_Default,    \
                           0);                                                                                         \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommandSet##POINT##Point::gCInfoCommandSet##POINT##Point() = default;                                        \
                                                                                                                       \
    gCInfoCommandSet##POINT##Point::gCInfoCommandSet##POINT##Point(gCInfoCommandSet##POINT##Point const & a_Source)    \
        : gCInfoCommand()                                                                                              \
    {                                                                                                                  \
        CopyFrom(a_Source, TSFalse);                                                                                   \
        m_Proxy1 = a_Source.m_Proxy1;                                                                                  \
        m_Proxy2 = a_Source.m_Proxy2;                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommandSet##POINT##Point & gCInfoCommandSet##POINT##Point::operator=(                                        \
        gCInfoCommandSet##POINT##Point const & a_Source)                                                               \
    {                                                                                                                  \
        if (this != &a_Source)                                                                                         \
        {                                                                                                              \
            CopyFrom(a_Source, TSFalse);                                                                               \
            m_Proxy1 = a_Source.m_Proxy1;                                                                              \
            m_Proxy2 = a_Source.m_Proxy2;                                                                              \
        }                                                                                                              \
        return *this;                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommandSet##POINT##Point::~gCInfoCommandSet##POINT##Point() = default;                                       \
                                                                                                                       \
    gEInfoCommand gCInfoCommandSet##POINT##Point::GetCommandType()                                                     \
    {                                                                                                                  \
        return TYPE;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    eCEntityProxy & gCInfoCommandSet##POINT##Point::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)                     \
    {                                                                                                                  \
        return g_ResolveInfoCommandProxy(m_Proxy1, m_strEntity1, a_RuntimeInfo);                                       \
    }                                                                                                                  \
                                                                                                                       \
    eCEntityProxy & gCInfoCommandSet##POINT##Point::GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo)                     \
    {                                                                                                                  \
        if (m_Proxy2.GetEntity())                                                                                      \
            return m_Proxy2;                                                                                           \
        return g_ResolveInfoCommandPartnerProxy(m_Proxy2, m_strEntity2, GetEntityProxy1(a_RuntimeInfo).GetEntity(),    \
                                                a_RuntimeInfo);                                                        \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommandSet##POINT##Point::ResetProxies()                                                                \
    {                                                                                                                  \
        Invalidate();                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommandSet##POINT##Point::Invalidate()                                                                  \
    {                                                                                                                  \
        m_Proxy1.Clear();                                                                                              \
        m_Proxy2.Clear();                                                                                              \
    }                                                                                                                  \
                                                                                                                       \
    bool gCInfoCommandSet##POINT##Point::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)                       \
    {                                                                                                                  \
        if (!a_bResumed && !StartScriptState(bCString(g_pcRoutineProcessState)))                                       \
            return true;                                                                                               \
        auto * pNavigation = g_InfoCommandComponentOf<gCNavigation_PS>(GetEntityProxy1(a_RuntimeInfo).GetEntity());    \
        if (!pNavigation)                                                                                              \
            return true;                                                                                               \
        /* Without a current routine: not finished, tried again. */                                                    \
        return pNavigation->SetCurrent##POINT##Point(GetEntityProxy2(a_RuntimeInfo).GetEntity()) != TSFalse;           \
    }                                                                                                                  \
                                                                                                                       \
    bool gCInfoCommandSet##POINT##Point::IsValid(bCString & a_strMessages, gCInfo const & a_Info) const                \
    {                                                                                                                  \
        bool const bFirst  = g_InfoCommandCheckEntity1(a_strMessages, a_Info, m_strEntity1, "Set" #POINT "Point");     \
        bool const bSecond = g_InfoCommandCheckEntity2(a_strMessages, a_Info, m_strEntity2, "Set" #POINT "Point");     \
        return bFirst && bSecond;                                                                                      \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommandSet##POINT##Point::Destroy() {}                                                                  \
                                                                                                                       \
    void gCInfoCommandSet##POINT##Point::SetEntity1(bCString const & a_strValue)                                       \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx("Entity1", TSFalse);                                                         \
        m_strEntity1 = a_strValue;                                                                                     \
        NotifyPropertyValueChangedExitEx("Entity1", TSFalse);                                                          \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommandSet##POINT##Point::SetEntity2(bCString const & a_strValue)                                       \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx("Entity2", TSFalse);                                                         \
        m_strEntity2 = a_strValue;                                                                                     \
        NotifyPropertyValueChangedExitEx("Entity2", TSFalse);                                                          \
    }

// This line generates gCInfoCommandSetRelaxingPoint, whose Execute calls SetCurrentRelaxingPoint;
// the first argument is pasted into class, method and message names, so it must match them
// exactly. Entity1 owns the navigation and Entity2 is the point given to it. GetEntityProxy2
// reuses its proxy while that still yields an entity and otherwise resolves the name with the
// first entity as partner. Missing navigation ends the command, while a refused point keeps it
// pending. IsValid stores both check results before combining them, so a failure of the first does
// not suppress the message of the second.
TS_IMPLEMENT_INFOCOMMAND_ROUTINEPOINT(Relaxing, gEInfoCommand_SetRelaxingPoint)
TS_IMPLEMENT_INFOCOMMAND_ROUTINEPOINT(Sleeping, gEInfoCommand_SetSleepingPoint)
TS_IMPLEMENT_INFOCOMMAND_ROUTINEPOINT(Working, gEInfoCommand_SetWorkingPoint)

#undef TS_IMPLEMENT_INFOCOMMAND_ROUTINEPOINT

// --- Sleep ----------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandSleep, gCInfoCommand)
{
    // Execute reads neither of these two properties itself; it only starts the script state.
    TS_PROPERTY_MEMBER(gCInfoCommandSleep, m_strEntity1, "Entity1", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandSleep, m_u32TargetHour, "TargetHour", "", "", bEPropertyType_Default, 0);
}

gCInfoCommandSleep::gCInfoCommandSleep() = default;

gCInfoCommandSleep::gCInfoCommandSleep(gCInfoCommandSleep const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
    // As in SetRoutine, the proxy is outside the registered properties and needs its own copy
    // step, here and in the assignment operator.
    m_Proxy1 = a_Source.m_Proxy1;
}

gCInfoCommandSleep & gCInfoCommandSleep::operator=(gCInfoCommandSleep const & a_Source)
{
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_Proxy1 = a_Source.m_Proxy1;
    }
    return *this;
}

gCInfoCommandSleep::~gCInfoCommandSleep() = default;

gEInfoCommand gCInfoCommandSleep::GetCommandType()
{
    return gEInfoCommand_Sleep;
}

// Gives the same answer as GetCommandType, and the two should be changed together. The other
// commands in this group do not define this method.
gEInfoCommand gCInfoCommandSleep::GetCommandTypeForScript()
{
    return gEInfoCommand_Sleep;
}

// Resolves "Entity1" in the same way as SetRoutine does. Execute does not call it, so starting the
// command does not depend on the entity being found.
eCEntityProxy & gCInfoCommandSleep::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    return g_ResolveInfoCommandProxy(m_Proxy1, m_strEntity1, a_RuntimeInfo);
}

void gCInfoCommandSleep::ResetProxies()
{
    Invalidate();
}

void gCInfoCommandSleep::Invalidate()
{
    // Sleep holds a single proxy; the entity name and the target hour stay untouched.
    m_Proxy1.Clear();
}

// Starts the script state and then waits for it, unlike the other commands, which go on to do
// their work in the same call. A successful start gives !true, so the result is false and the
// command stays pending. A failed start gives !false, so it counts as finished at once and does
// not wait for a state that is not running.
bool gCInfoCommandSleep::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    // A resumed run neither starts the state again nor reports completion. Returning true here
    // would end the command before the state has done its part.
    if (a_bResumed)
        return false;
    // The script state lets the time pass and completes the command.
    return !StartScriptState(bCString(g_pcRoutineProcessState));
}

// Accepts whatever is set and adds no message, so an empty entity name does not make the command
// invalid, in contrast to SetRoutine and the point commands, which run checks on their entities.
bool gCInfoCommandSleep::IsValid(bCString &, gCInfo const &) const
{
    return true;
}

void gCInfoCommandSleep::Destroy() {}

void gCInfoCommandSleep::SetEntity1(bCString const & a_strValue)
{
    // Same bracket of notifications as in the other setters; the name must stay equal to the
    // registered "Entity1".
    NotifyPropertyValueChangedEnterEx("Entity1", TSFalse);
    m_strEntity1 = a_strValue;
    NotifyPropertyValueChangedExitEx("Entity1", TSFalse);
}

void gCInfoCommandSleep::SetTargetHour(TSU32 const & a_u32Value)
{
    NotifyPropertyValueChangedEnterEx("TargetHour", TSFalse);
    // The hour is stored as given, without conversion or limit, and setting it does not start any
    // waiting.
    m_u32TargetHour = a_u32Value;
    NotifyPropertyValueChangedExitEx("TargetHour", TSFalse);
}
