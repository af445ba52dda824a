/*
 * Runs a character's script unit each frame and exposes its task, state and AI mode as named
 * properties that can be streamed and saved. Entering the processing range registers a small
 * processor object, whose callback reaches OnProcess on the owning component, which hands its
 * entity to the unit and runs the script. Loading goes the other way: the stream fills the
 * properties, then GameReset pushes them into the unit. Beside this, one list shared by the
 * components holds the possible fighters, and KeepFighterIndex must run after any new way of
 * writing the AI mode. The last part expands an actor name and the collision materials into effect
 * names for dependency collection.
 */
#include "game/npc/ts_scriptroutine_ps.h"

#include <cstring>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_timer.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include <string>

#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/resource/ts_shapematerial.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_effectmodulebase.h"
#include "engine/core/ts_effectsystembase.h"
#include "game/script/ts_entitynametext.h"
#include "game/script/ts_scriptadmin.h"

// These explicit instantiations are the counterpart of the extern template declarations in the
// header. Code that includes the header does not instantiate the containers itself, so removing
// one here would leave its users without a definition at link time.
template class bTPropertyContainer<gEAniState>;
template class bTPropertyContainer<gEAmbientAction>;
template class bTPropertyContainer<gEAIMode>;
template class bTPropertyContainer<gEHitDirection>;

// Indexed by the enum value, so the order must follow gEAniState. The array size comes from
// gEAniState_Count: an entry too many fails to compile, but an entry too few compiles and leaves a
// null pointer at the end.
char const * const g_pstrAniStateString[gEAniState_Count] = {
    "Dummy0",        "Dummy1",       "Stand",     "Sneak",         "Attack",       "Parade",
    "Kneel",         "SitGround",    "SitStool",  "SitBench",      "SitThrone",    "SleepBed",
    "SleepGround",   "SitBathtub",   "Down",      "DownBack",      "Dead",         "DeadBack",
    "Finished",      "FinishedBack", "TalkStand", "TalkSitGround", "TalkSitStool", "TalkSitBench",
    "TalkSitThrone", "Wade",         "Swim",      "Dive",          "Stumble",      "Levitate"};

char const * const g_pstrAmbientActionString[gEAmbientAction_Count] = {"Ambient", "Listen", "EMPTY"};

// Both ends are checked because the value may come straight from a stream. For example, 2 gives
// "Stand", while -1 and 30 give the empty string instead of reading outside the table.
char const * g_GetAniStateString(TSI32 a_iValue)
{
    return a_iValue >= 0 && a_iValue < gEAniState_Count ? g_pstrAniStateString[a_iValue] : "";
}

char const * g_GetAmbientActionString(TSI32 a_iValue)
{
    return a_iValue >= 0 && a_iValue < gEAmbientAction_Count ? g_pstrAmbientActionString[a_iValue] : "";
}

char const * const gCScriptRoutine_PS::ms_pcDefaultRoutine = "ContinueRoutine";
// One switch shared by the components of this class, not a setting of a single character.
TSBool             gCScriptRoutine_PS::ms_bClassProcessing = TSTrue;

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCScriptRoutine_PS, eCEntityPropertySet)
{
    // Just two properties below are patchable, Routine and LockAIResult; the others are registered
    // as read-only. The name strings are also the keys used in change notifications, so "AIMode"
    // must stay equal to the text that SetAIMode passes and OnNotifyPropertyValueChangedExitEx
    // compares.
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TSU8 const u8ReadOnly  = bCPropertyTypeBase::ms_u8AttributeReadOnly;
    TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_Routine, "Routine", "Routine", "The start routine script",
                       bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_strCurrentTask, "CurrentTask", "Intern", "", bEPropertyType_Default,
                       u8ReadOnly);
    TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_fTaskTime, "TaskTime", "Intern", "", bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_iTaskPosition, "TaskPosition", "Intern", "", bEPropertyType_Default,
                       u8ReadOnly);
    TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_fStateTime, "StateTime", "Intern", "", bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_iStatePosition, "StatePosition", "Intern", "", bEPropertyType_Default,
                       u8ReadOnly);
    TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_iCommandTime, "CommandTime", "Intern", "", bEPropertyType_Default,
                       u8ReadOnly);
    TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_bLockAIInterrupt, "LockAIInterrupt", "Intern", "", bEPropertyType_Default,
                       u8ReadOnly);
    TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_bLockAIResult, "LockAIResult", "Intern", "AI result can only be Talk",
                       bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_iAIDelay, "AIDelay", "Intern", "", bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_strLastTask, "LastTask", "Intern", "", bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_strCurrentState, "CurrentState", "Intern", "", bEPropertyType_Default,
                       u8ReadOnly);
    TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_iCurrentBreakBlock, "CurrentBreakBlock", "Intern", "",
                       bEPropertyType_Default, u8ReadOnly);
    // The default belongs to the container type, not to one member, so AniState and
    // FallbackAniState share it.
    bTPropertyContainer<gEAniState>::SetDefault(gEAniState_Stand);
    auto & AniState         = TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_enuAniState, "AniState", "Intern", "",
                                                 bEPropertyType_Default, u8ReadOnly);
    auto & FallbackAniState = TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_enuFallbackAniState, "FallbackAniState",
                                                 "Intern", "", bEPropertyType_Default, u8ReadOnly);
    // The full enum names are built from the short table, so index 2 becomes "gEAniState_Stand"
    // with value 2. Both properties get the same set, and a wrong order in the table would attach
    // names to the wrong values here too.
    for (TSI32 i = 0; i < gEAniState_Count; ++i)
    {
        bCString const strName = bCString("gEAniState_") + g_pstrAniStateString[i];
        AniState.AddEnumValue(strName.GetText(), static_cast<gEAniState>(i));
        FallbackAniState.AddEnumValue(strName.GetText(), static_cast<gEAniState>(i));
    }
    TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_strActionString, "ActionString", "Intern", "", bEPropertyType_Default,
                       u8ReadOnly);
    TS_PROPERTY_MEMBER_CONV(gCScriptRoutine_PS, m_ActionTarget, gCEntityNameText, "ActionTarget", "Intern", "",
                            bEPropertyType_Default, u8ReadOnly);
    bTPropertyContainer<gEAmbientAction>::SetDefault(gEAmbientAction_Ambient);
    TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_enuAmbientAction, "AmbientAction", "Intern", "", bEPropertyType_Default,
                       u8ReadOnly)
        .AddEnumValue("gEAmbientAction_Ambient", gEAmbientAction_Ambient)
        .AddEnumValue("gEAmbientAction_Listen", gEAmbientAction_Listen)
        .AddEnumValue("gEAmbientAction_EMPTY", gEAmbientAction_EMPTY);
    bTPropertyContainer<gEAIMode>::SetDefault(gEAIMode_None);
    // The position in this list is the enum value given to the name: "gEAIMode_Avoid" is at 8 and
    // "gEAIMode_Attack" at 10. A new mode has to be inserted at the same position here as in
    // gEAIMode.
    char const * const arrModes[gEAIMode_Count] = {
        "gEAIMode_None",   "gEAIMode_Sender",   "gEAIMode_Routine", "gEAIMode_Sleep", "gEAIMode_Observe",
        "gEAIMode_Talk",   "gEAIMode_GotoBody", "gEAIMode_Watch",   "gEAIMode_Avoid", "gEAIMode_Threaten",
        "gEAIMode_Attack", "gEAIMode_Down",     "gEAIMode_Dead"};
    auto & AIMode =
        TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_enuAIMode, "AIMode", "Intern", "", bEPropertyType_Default, u8ReadOnly);
    auto & LastAIMode = TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_enuLastAIMode, "LastAIMode", "Intern", "",
                                           bEPropertyType_Default, u8ReadOnly);
    for (TSI32 i = 0; i < gEAIMode_Count; ++i)
    {
        AIMode.AddEnumValue(arrModes[i], static_cast<gEAIMode>(i));
        LastAIMode.AddEnumValue(arrModes[i], static_cast<gEAIMode>(i));
    }
    TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_fEndAttackTimestamp, "EndAttackTimestamp", "Intern", "",
                       bEPropertyType_Default, u8ReadOnly);
    bTPropertyContainer<gEHitDirection>::SetDefault(gEHitDirection_Left);
    TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_enuHitDirection, "HitDirection", "Intern", "", bEPropertyType_Default,
                       u8ReadOnly)
        .AddEnumValue("gEHitDirection_Left", gEHitDirection_Left)
        .AddEnumValue("gEHitDirection_Right", gEHitDirection_Right);
    TS_PROPERTY_MEMBER(gCScriptRoutine_PS, m_bRoutineChanged, "RoutineChanged", "Intern", "", bEPropertyType_Default,
                       u8ReadOnly);
}

namespace
{
    constexpr TSU16 g_u16ScriptRoutineVersion = 1;
} // namespace

// --- the processible -------------------------------------------------------------------------------------

gCScriptRoutine_PS::CProcessor::~CProcessor()
{
    // Covers a processor that is destroyed while still registered, so that the global processor
    // does not keep a pointer to a dead object. The owning component normally unregisters it
    // earlier, and the check makes the second attempt do nothing.
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
}

void gCScriptRoutine_PS::CProcessor::OnProcess()
{
    // The class switch is tested at each call, not at registration. Turning processing off
    // therefore pauses registered components at once, and turning it on resumes them without a new
    // registration. A processor that has not been given an owner does nothing.
    if (ms_bClassProcessing && m_pOwner)
        m_pOwner->OnProcess();
}

TSBool gCScriptRoutine_PS::IsClassProcessingEnabled() const
{
    return ms_bClassProcessing;
}

void gCScriptRoutine_PS::EnableClassProcessing(TSBool a_bEnable)
{
    ms_bClassProcessing = a_bEnable;
}

// --- life ------------------------------------------------------------------------------------------------

gCScriptRoutine_PS::gCScriptRoutine_PS()
    : m_enuAniState(gEAniState_Stand), m_enuFallbackAniState(gEAniState_Stand),
      m_enuAmbientAction(gEAmbientAction_Ambient), m_enuAIMode(gEAIMode_None), m_enuLastAIMode(gEAIMode_None),
      m_enuHitDirection(gEHitDirection_Left)
{
    // As the class registry's binding leaves a new object.
    gCScriptRoutine_PS::PostInitializeProperties();
}

// The fighters' index and the global processor both hold raw pointers to this object or its
// member, so both must be left before the members go. Either step does nothing when the component
// is not entered there.
gCScriptRoutine_PS::~gCScriptRoutine_PS()
{
    LeaveFighterIndex();
    if (m_Processor.IsRegistered())
        eCProcessor::GetInstance().Unregister(&m_Processor);
}

TSU16 gCScriptRoutine_PS::GetVersion() const
{
    return g_u16ScriptRoutineVersion;
}

TSBool gCScriptRoutine_PS::OnRead(bCIStream & a_Stream)
{
    // The index is brought up to date whether or not the read succeeded, since a read that fails
    // late may already have changed the mode. The read's own result is still what the caller gets.
    TSBool const bRead = ReadOwnVersionAndBase(a_Stream);
    KeepFighterIndex();
    return bRead;
}

TSBool gCScriptRoutine_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16ScriptRoutineVersion);
}

bEResult gCScriptRoutine_PS::Create()
{
    return eCEntityPropertySet::Create();
}

void gCScriptRoutine_PS::Destroy()
{
    m_bDebugging = false;
    eCEntityPropertySet::Destroy();
}

// The constructor calls this, so a component made directly starts with the same values as one made
// by the class registry. A later call overwrites the routine, the action string and the changed
// flag again.
bEResult gCScriptRoutine_PS::PostInitializeProperties()
{
    m_Routine.SetScript(bCString(ms_pcDefaultRoutine));
    m_strActionString = "None";
    m_bRoutineChanged = false;
    return eCEntityPropertySet::PostInitializeProperties();
}

// --- per frame -------------------------------------------------------------------------------------------

void gCScriptRoutine_PS::EnterProcessingRange()
{
    // Entering twice without an exit in between must not register the processor twice, so an
    // existing registration is dropped first. The owner is set before registering because a
    // callback without an owner is ignored.
    eCProcessor & Processor = eCProcessor::GetInstance();
    if (m_Processor.IsRegistered())
        Processor.Unregister(&m_Processor);
    m_Processor.SetOwner(this);
    Processor.Register(&m_Processor);
    eCEntityPropertySet::EnterProcessingRange();
}

void gCScriptRoutine_PS::ExitProcessingRange()
{
    if (m_Processor.IsRegistered())
        eCProcessor::GetInstance().Unregister(&m_Processor);
    eCEntityPropertySet::ExitProcessingRange();
}

void gCScriptRoutine_PS::OnProcess()
{
    // The unit is given its entity before the base class runs and again afterwards, so
    // ProcessScript works with the entity as it stands at that moment, even if the base step
    // changed it.
    m_Unit.SetSelfEntity(GetEntity());
    TSU32 const u32Start = bCTimer::GetTimeStamp();
    eCEntityPropertySet::OnProcess();
    m_Unit.SetSelfEntity(GetEntity());
    m_Unit.ProcessScript();
    // The measured span covers the base class step as well as the script. The subtraction is
    // unsigned, so it stays right when the timer wraps once: a start of 0xFFFFFFF0 and an end of
    // 0x10 give 0x20 ticks. Without a script admin the time is dropped.
    if (gCScriptAdmin * pAdmin = gCScriptAdmin::GetInstance())
        pAdmin->AddProfileTicks(bCTimer::GetTimeStamp() - u32Start);
}

void gCScriptRoutine_PS::AIContinueRoutine()
{
    // This can be called outside OnProcess, when the unit may not yet have been given the current
    // entity.
    m_Unit.SetSelfEntity(GetEntity());
    m_Unit.AIContinueRoutine();
}

// --- rebuilding the unit ---------------------------------------------------------------------------------

void gCScriptRoutine_PS::GameReset()
{
    m_bDebugging = false;
    // The position and time within the state are zeroed, while the task's name, position and time
    // are left alone. A loaded character therefore starts its current state from the beginning.
    // This matches the save record, which holds the task's time and position but not those of the
    // state.
    SetStatePosition(0);
    SetStateTime(0.0f);
    SetCommandTime(0);
    SetCurrentBreakBlock(0);
    SetRoutineChanged(false);
    m_Unit.GameReset();
    // The unit is cleared before the saved values are handed over, because a reset afterwards
    // would throw them away. The names are passed as fresh strings: the unit mirrors its task and
    // state back into these same properties, and a reference to them could change while the unit
    // is still using it.
    m_Unit.AISetTask(bCString(m_strCurrentTask), false);
    m_Unit.AISetTaskPosition(m_iTaskPosition);
    m_Unit.AISetTaskTime(m_fTaskTime);
    m_Unit.AISetTaskCallback(bCString("NULL"));
    m_Unit.AISetState(bCString(m_strCurrentState));
    m_Unit.AISetStatePosition(m_iStatePosition);
    m_Unit.AISetStateTime(m_fStateTime);
    m_Unit.AISetLocalCallback(bCString("NULL"));
}

void gCScriptRoutine_PS::OnPostRead()
{
    // The properties have just been replaced by the stream, so the index is matched to the new
    // mode before the unit is rebuilt.
    KeepFighterIndex();
    GameReset();
    eCEntityPropertySet::OnPostRead();
}

void gCScriptRoutine_PS::OnSaveGameEntityPostRead()
{
    // No index call is needed here, since ReadSaveGame updates the index as soon as it has taken
    // the AI mode.
    GameReset();
    eCEntityPropertySet::OnSaveGameEntityPostRead();
}

void gCScriptRoutine_PS::OnPostCopy(eCEntityPropertySet const & a_Source)
{
    // A copy must not carry on in the middle of the source's task, so the names, times and
    // positions of task and state are cleared. The routine and the AI mode are not cleared. A copy
    // made in Attack mode is thus a fighter itself and needs its own place in the index, which
    // KeepFighterIndex gives it.
    SetCurrentTask(bCString());
    SetLastTask(bCString());
    SetCurrentState(bCString());
    SetTaskTime(0.0f);
    SetTaskPosition(0);
    SetStateTime(0.0f);
    SetStatePosition(0);
    SetRoutineChanged(false);
    KeepFighterIndex();
    eCEntityPropertySet::OnPostCopy(a_Source);
}

// --- the fighters' index --------------------------------------------------------------------------------

namespace
{
    std::vector<gCScriptRoutine_PS *> & RoutineFighters()
    {
        // The vector is created on first use and deliberately not deleted. Components destroyed
        // during static destruction at program end can then still take themselves out of it,
        // whatever the order of destruction.
        static auto * const s_pFighters = new std::vector<gCScriptRoutine_PS *>;
        return *s_pFighters;
    }

    bool RoutineIsFighterMode(gEAIMode a_enuMode)
    {
        return a_enuMode == gEAIMode_Attack || a_enuMode == gEAIMode_Avoid;
    }
} // namespace

// Callers get the live list, not a copy. Changing an AI mode, calling AccessAIMode or destroying a
// component while looping over it can move entries or reallocate the storage, so collect the
// components first and change them afterwards. An entry's mode must still be checked, since the
// list may hold some that are not fighting.
std::vector<gCScriptRoutine_PS *> const & gCScriptRoutine_PS::GetFighters()
{
    return RoutineFighters();
}

// Keeps one rule: a component with a slot is found at exactly that position in the list, and one
// without a slot, marked by ~0, is not in it. Calling this repeatedly with an unchanged mode
// changes nothing, which lets the setters, hooks and notifications call it freely.
void gCScriptRoutine_PS::KeepFighterIndex(bool a_bMaybe)
{
    if (!a_bMaybe && !RoutineIsFighterMode(m_enuAIMode.GetValue()))
    {
        LeaveFighterIndex();
        return;
    }
    // Already entered, so a second entry is refused. A duplicate would survive LeaveFighterIndex,
    // which removes a single position, and would then dangle after the component is destroyed.
    if (m_u32FighterSlot != ~TSU32(0))
        return;
    std::vector<gCScriptRoutine_PS *> & arrFighters = RoutineFighters();
    // The size before the push is the index of the new element: with three fighters in the list,
    // this one gets slot 3.
    m_u32FighterSlot                                = static_cast<TSU32>(arrFighters.size());
    arrFighters.push_back(this);
}

// Removes in constant time by moving the last entry into the gap. With A, B, C and D in slots 0 to
// 3, B leaving puts D into slot 1, sets D's slot to 1 and drops the old last place, giving A, D,
// C.
void gCScriptRoutine_PS::LeaveFighterIndex()
{
    if (m_u32FighterSlot == ~TSU32(0))
        return;
    std::vector<gCScriptRoutine_PS *> & arrFighters = RoutineFighters();
    gCScriptRoutine_PS * const          pLast       = arrFighters.back();
    arrFighters[m_u32FighterSlot]                   = pLast;
    pLast->m_u32FighterSlot                         = m_u32FighterSlot;
    arrFighters.pop_back();
    // This must stay the last step. When the component is itself the last entry, pLast is this
    // object, and the assignment above has just written its old slot back.
    m_u32FighterSlot = ~TSU32(0);
}

bTPropertyContainer<gEAIMode> & gCScriptRoutine_PS::AccessAIMode()
{
    // The caller may write through the returned reference later without any notification, so the
    // component is entered in advance. It then stays listed, even in a mode such as Talk, until
    // KeepFighterIndex next runs without the flag.
    KeepFighterIndex(true);
    return m_enuAIMode;
}

// The assignment sits between the enter and exit notifications. The exit normally updates the
// index through OnNotifyPropertyValueChangedExitEx, in which case the call at the end finds
// nothing left to do.
void gCScriptRoutine_PS::SetAIMode(bTPropertyContainer<gEAIMode> const & a_enuMode)
{
    NotifyPropertyValueChangedEnterEx("AIMode", TSFalse);
    m_enuAIMode = a_enuMode;
    NotifyPropertyValueChangedExitEx("AIMode", TSFalse);
    // Also when a class below overrides the notification.
    KeepFighterIndex();
}

TSBool gCScriptRoutine_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // The name is compared by content, as callers may pass a different copy of the text, and a
    // null name is skipped because strcmp may not be given one. Changes to other properties do not
    // touch the index.
    if (a_pcName && std::strcmp(a_pcName, "AIMode") == 0)
        KeepFighterIndex();
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TSBool gCScriptRoutine_PS::OnCopyFrom(bCObjectBase const & a_Source)
{
    KeepFighterIndex();
    return eCEntityPropertySet::OnCopyFrom(a_Source);
}

TSBool gCScriptRoutine_PS::OnCopyPatchableOnly(bCObjectBase const & a_Source)
{
    KeepFighterIndex();
    return eCEntityPropertySet::OnCopyPatchableOnly(a_Source);
}

// --- save games ------------------------------------------------------------------------------------------

eCEntityPropertySet::eEPSSaveGameRelevance gCScriptRoutine_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_Data;
}

// The fields are written one after another with no names or lengths of this class between them, so
// ReadSaveGame must take them in exactly this order. Adding, removing or moving a field here
// shifts what follows and makes existing saves unreadable unless the reader can tell the forms
// apart.
bEResult gCScriptRoutine_PS::WriteSaveGame(bCOStream & a_Stream)
{
    m_Routine.Write(a_Stream);
    a_Stream << m_strCurrentTask;
    a_Stream.Write(m_fTaskTime);
    a_Stream.Write(m_iTaskPosition);
    a_Stream << m_strLastTask << m_strCurrentState;
    m_enuAniState.Write(a_Stream);
    m_enuFallbackAniState.Write(a_Stream);
    m_enuAmbientAction.Write(a_Stream);
    m_enuAIMode.Write(a_Stream);
    m_enuLastAIMode.Write(a_Stream);
    // Written as an explicit single byte, 0 or 1, so the record does not depend on how a compiler
    // stores a bool.
    a_Stream.Write(static_cast<TSU8>(m_bLockAIResult ? 1 : 0));
    a_Stream << m_strActionString;
    m_ActionTarget.Write(a_Stream);
    // Failure is asked for once, after the last field, so the result covers the whole record.
    return a_Stream.IsWriteFailed() ? bEResult_False : bEResult_Ok;
}

bEResult gCScriptRoutine_PS::ReadSaveGame(bCIStream & a_Stream)
{
    // Each field is taken only when the stream still holds it whole; a cut
    // record leaves the rest as it was and fails the stream.
    auto                Good = [&a_Stream]() { return !a_Stream.IsFailed(); };
    // Read into a local first, so that a routine cut short does not replace the current one. The
    // stream is marked as failed too, since the proxy can report an error without the stream
    // having failed.
    eCScriptProxyScript Routine;
    if (Routine.Read(a_Stream) != bEResult_Ok || !Good())
    {
        a_Stream.SetFailed();
        return bEResult_False;
    }
    m_Routine = Routine;
    bCString strText;
    a_Stream >> strText;
    if (!Good())
        return bEResult_False;
    m_strCurrentTask    = strText;
    TSF32 fTaskTime     = 0.0f;
    TSI32 iTaskPosition = 0;
    // Time and position share one check, so they are taken together or not at all: a stream ending
    // after the time leaves both members unchanged.
    a_Stream.Read(fTaskTime);
    a_Stream.Read(iTaskPosition);
    if (!Good())
        return bEResult_False;
    m_fTaskTime     = fTaskTime;
    m_iTaskPosition = iTaskPosition;
    // The order of this list is the order in the record, LastTask before CurrentState.
    for (bCString * pTarget : {&m_strLastTask, &m_strCurrentState})
    {
        a_Stream >> strText;
        if (!Good())
            return bEResult_False;
        *pTarget = strText;
    }
    {
        bTPropertyContainer<gEAniState> AniState;
        AniState.Read(a_Stream);
        if (!Good())
            return bEResult_False;
        m_enuAniState = AniState;
        bTPropertyContainer<gEAniState> Fallback;
        Fallback.Read(a_Stream);
        if (!Good())
            return bEResult_False;
        m_enuFallbackAniState = Fallback;
        bTPropertyContainer<gEAmbientAction> Ambient;
        Ambient.Read(a_Stream);
        if (!Good())
            return bEResult_False;
        m_enuAmbientAction = Ambient;
        bTPropertyContainer<gEAIMode> Mode;
        Mode.Read(a_Stream);
        if (!Good())
            return bEResult_False;
        m_enuAIMode = Mode;
        // Done right after the mode is taken and not at the end, because a later field may still
        // fail and return early. If the record stops here, the new mode stays in place, LastAIMode
        // keeps its old value, the result is bEResult_False, and the index is still correct.
        KeepFighterIndex();
        bTPropertyContainer<gEAIMode> LastMode;
        LastMode.Read(a_Stream);
        if (!Good())
            return bEResult_False;
        m_enuLastAIMode = LastMode;
    }
    TSU8 u8Lock = 0;
    a_Stream.Read(u8Lock);
    if (!Good())
        return bEResult_False;
    // Any byte other than 0 counts as locked.
    m_bLockAIResult = u8Lock != 0;
    a_Stream >> strText;
    if (!Good())
        return bEResult_False;
    m_strActionString = strText;
    eCEntityProxy Target;
    // The proxy's own result and the stream's state are both checked, and either failure leaves
    // the present target untouched and fails the stream for the caller.
    if (!Target.Read(a_Stream) || !Good())
    {
        a_Stream.SetFailed();
        return bEResult_False;
    }
    m_ActionTarget = Target;
    return bEResult_Ok;
}

// --- dependencies ----------------------------------------------------------------------------------------

void gCScriptRoutine_PS::AddEffectDependencies(bCString const & a_strActorName, TSBool a_bHasAnimation,
                                               bTObjArray<bCString> & a_arrNames)
{
    if (a_bHasAnimation)
    {
        std::string const strActor(a_strActorName.GetText());
        // Takes the part before the first underscore: "Wolf_Body" gives "Wolf" and so
        // "eff_creature_Wolf_die_01". Without an underscore, find returns npos and substr keeps
        // the whole name.
        std::string const strWord = strActor.substr(0, strActor.find('_'));
        a_arrNames.Add(bCString(("eff_creature_" + strWord + "_die_01").c_str()));
        a_arrNames.Add(bCString(("eff_creature_" + strWord + "_stumble_01").c_str()));
    }
    char const * const arrFixed[] = {"eff_magicparade",     "eff_col_wh_01_me_me",   "eff_col_wh_02_me_me",
                                     "eff_col_wh_03_me_me", "eff_col_wh_01_me_fl",   "eff_col_wh_02_me_fl",
                                     "eff_col_wh_03_me_fl", "eff_col_arrow_earth_01"};
    for (char const * pcName : arrFixed)
        a_arrNames.Add(bCString(pcName));
    // Used as the bound for casts to eEShapeMaterial, so it has to fit the range of that
    // enumeration. The loops add 23 * 23 * 2 + 23 = 1081 names; with the eight fixed ones that
    // makes 1089, or 1091 with an animation.
    constexpr TSI32 iMaterials = 23;
    for (TSI32 i = 0; i < iMaterials; ++i)
    {
        bCString const strFirst = eCCollisionShape::GetMaterialName(static_cast<eEShapeMaterial>(i));
        // The inner loop starts at 0 and not at i, because the order of the two materials is part
        // of the name: first_second and second_first are different effects.
        for (TSI32 j = 0; j < iMaterials; ++j)
        {
            bCString const strSecond = eCCollisionShape::GetMaterialName(static_cast<eEShapeMaterial>(j));
            a_arrNames.Add(bCString("eff_col_weaponhitsweapon_") + strFirst + "_" + strSecond + "_01");
            a_arrNames.Add(bCString("eff_col_weaponhitslevel_") + strFirst + "_" + strSecond + "_01");
        }
        a_arrNames.Add(bCString("eff_col_arrow_") + strFirst + "_01");
    }
}

void gCScriptRoutine_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    // The effect system is what turns names into resources, files and templates. If the module or
    // its system is absent, the three arrays are left as they were.
    eCEffectModuleBase * pModule = eCEffectModuleBase::Find();
    eCEffectSystemBase * pSystem = pModule ? pModule->GetSystemBase() : nullptr;
    if (!pSystem)
        return;
    eCEntity *             pEntity = GetEntity();
    // The cast relies on the property set type: what is registered under
    // eEPropertySetType_Animation is taken to be an eCAnimation_PS. A component without an entity,
    // or an entity without an animation, gives null.
    eCAnimation_PS const * pAnimation =
        pEntity ? static_cast<eCAnimation_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Animation)) : nullptr;
    bTObjArray<bCString> arrEffects;
    // Without an animation the empty actor name is not used, since the flag skips the creature
    // effects; the fixed and material effects are still collected.
    AddEffectDependencies(pAnimation ? pAnimation->GetActorWrapper().GetActorName() : bCString(), pAnimation != nullptr,
                          arrEffects);
    for (TSI32 i = 0; i < arrEffects.GetCount(); ++i)
        pSystem->GetEffectDependencies(arrEffects[i], a_arrResources, a_arrFiles, a_arrTemplates);
}
