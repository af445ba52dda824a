/*
 * Publishes the character component's members as named properties, reads and writes its stream
 * data, answers whether the character is dead or down, and changes its memory through setters. The
 * dead and down answers are not stored here but read from the script routine set of the same
 * entity at each call. The setters share one pattern: announce the change by property name, write
 * the member, announce the end. The names in those calls must therefore match the names registered
 * in the property table.
 */
#include "game/character/ts_npc_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/script/ts_entitynametext.h"
#include "game/script/ts_scriptroutine_ps.h"

// These pair with the extern template lines of the header: other units only refer to the
// containers, and their code is made here. A new property enum of this class needs a line in both
// places, or linking can fail.
template class bTPropertyContainer<gECrime>;
template class bTPropertyContainer<gEComment>;
template class bTPropertyContainer<gEFight>;
template class bTPropertyContainer<gEGuardStatus>;

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCNPC_PS, eCEntityPropertySet)
{
    // Patchable goes to the two text properties only; the memory properties below get the
    // read-only attribute or 0.
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TS_PROPERTY_MEMBER(gCNPC_PS, m_strVoice, "Voice", "Basics", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_strRoleDescription, "RoleDescription", "Basics", "", bEPropertyType_Default,
                       u8Patchable);
    TSU8 const u8ReadOnly = bCPropertyTypeBase::ms_u8AttributeReadOnly;
    // The default belongs to the container type, not to this member, so it holds for every
    // bTPropertyContainer of gECrime.
    bTPropertyContainer<gECrime>::SetDefault(gECrime_None);
    // Read-only is an attribute of the registered property. Game code still changes the value
    // through SetLastPlayerCrime, which writes the member directly.
    TS_PROPERTY_MEMBER(gCNPC_PS, m_enuLastPlayerCrime, "LastPlayerCrime", "Memory", "", bEPropertyType_Default,
                       u8ReadOnly)
        .AddEnumValue("gECrime_None", gECrime_None)
        .AddEnumValue("gECrime_MurderLivestock", gECrime_MurderLivestock)
        .AddEnumValue("gECrime_Theft", gECrime_Theft)
        .AddEnumValue("gECrime_Murder", gECrime_Murder)
        .AddEnumValue("gECrime_Count", gECrime_Count);
    bTPropertyContainer<gEComment>::SetDefault(gEComment_None);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_enuLastPlayerComment, "LastPlayerComment", "Memory", "", bEPropertyType_Default,
                       u8ReadOnly)
        .AddEnumValue("gEComment_None", gEComment_None)
        .AddEnumValue("gEComment_DefeatInquisition", gEComment_DefeatInquisition)
        .AddEnumValue("gEComment_Theft", gEComment_Theft)
        .AddEnumValue("gEComment_Livestock", gEComment_Livestock)
        .AddEnumValue("gEComment_Defeat", gEComment_Defeat)
        .AddEnumValue("gEComment_Count", gEComment_Count);
    bTPropertyContainer<gEFight>::SetDefault(gEFight_None);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_enuLastFightAgainstPlayer, "LastFightAgainstPlayer", "Memory", "",
                       bEPropertyType_Default, u8ReadOnly)
        .AddEnumValue("gEFight_None", gEFight_None)
        .AddEnumValue("gEFight_Lost", gEFight_Lost)
        .AddEnumValue("gEFight_Won", gEFight_Won)
        .AddEnumValue("gEFight_Cancel", gEFight_Cancel)
        .AddEnumValue("gEFight_Running", gEFight_Running);
    TS_PROPERTY_MEMBER_CONV(gCNPC_PS, m_CurrentTargetEntity, gCEntityNameText, "CurrentTargetEntity", "Memory", "",
                            bEPropertyType_Default, u8ReadOnly);
    // The attribute value is 0 here, so unlike the current target above the guard point is not
    // marked read-only.
    TS_PROPERTY_MEMBER_CONV(gCNPC_PS, m_GuardPoint, gCEntityNameText, "GuardPoint", "Memory", "",
                            bEPropertyType_Default, 0);
    bTPropertyContainer<gEGuardStatus>::SetDefault(gEGuardStatus_Active);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_enuGuardStatus, "GuardStatus", "Memory", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEGuardStatus_Active", gEGuardStatus_Active)
        .AddEnumValue("gEGuardStatus_FirstWarnGiven", gEGuardStatus_FirstWarnGiven)
        .AddEnumValue("gEGuardStatus_SecondWarnGiven", gEGuardStatus_SecondWarnGiven)
        .AddEnumValue("gEGuardStatus_Inactive", gEGuardStatus_Inactive)
        .AddEnumValue("gEGuardStatus_Behind", gEGuardStatus_Behind);
    TS_PROPERTY_MEMBER(gCNPC_PS, m_fLastDistToGuardPoint, "LastDistToGuardPoint", "Memory", "", bEPropertyType_Default,
                       u8ReadOnly);
}

namespace
{
    constexpr TSU16 g_u16NPCVersion = 1;

    // Compares the one mode the routine set holds at this moment. Without an entity, or on an
    // entity without a routine set, the answer is false for every mode, so such a character counts
    // as neither dead nor down.
    bool HasAIMode(gCNPC_PS const & a_NPC, gEAIMode a_enuMode)
    {
        eCEntity const * pEntity = a_NPC.GetEntity();
        if (!pEntity)
            return false;
        // The static cast rests on the set type asked for: what is registered under ScriptRoutine
        // is taken to be a gCScriptRoutine_PS. A null result passes through the cast and is caught
        // in the return below.
        auto const * pRoutine =
            static_cast<gCScriptRoutine_PS const *>(pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine));
        return pRoutine && pRoutine->GetAIMode() == a_enuMode;
    }
} // namespace

TSU16 gCNPC_PS::GetVersion() const
{
    return g_u16NPCVersion;
}

// The outcome of the shared helper is handed on as it is; no member is adjusted after reading.
TSBool gCNPC_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool gCNPC_PS::OnWrite(bCOStream & a_Stream)
{
    // The same constant feeds GetVersion, so the number written and the number reported cannot
    // drift apart.
    return WriteOwnVersionAndBase(a_Stream, g_u16NPCVersion);
}

bool gCNPC_PS::IsDead() const
{
    return HasAIMode(*this, gEAIMode_Dead);
}

// The routine has one AI mode at a time, so IsDown is false for a dead character; a caller that
// means either must ask both.
bool gCNPC_PS::IsDown() const
{
    return HasAIMode(*this, gEAIMode_Down);
}

void gCNPC_PS::SetCurrentTargetEntity(eCEntityProxy const & a_Target)
{
    // The Enter and Exit calls must bracket the assignment and carry the same property name.
    // Writing through AccessCurrentTargetEntity skips both announcements.
    NotifyPropertyValueChangedEnterEx("CurrentTargetEntity", TSFalse);
    m_CurrentTargetEntity = a_Target;
    NotifyPropertyValueChangedExitEx("CurrentTargetEntity", TSFalse);
}

void gCNPC_PS::SetVoice(bCString const & a_strVoice)
{
    NotifyPropertyValueChangedEnterEx("Voice", TSFalse);
    m_strVoice = a_strVoice;
    NotifyPropertyValueChangedExitEx("Voice", TSFalse);
}

void gCNPC_PS::SetRoleDescription(bCString const & a_strRoleDescription)
{
    NotifyPropertyValueChangedEnterEx("RoleDescription", TSFalse);
    m_strRoleDescription = a_strRoleDescription;
    NotifyPropertyValueChangedExitEx("RoleDescription", TSFalse);
}

void gCNPC_PS::SetLastPlayerCrime(gECrime a_enuCrime)
{
    NotifyPropertyValueChangedEnterEx("LastPlayerCrime", TSFalse);
    // Enum members sit in a container, so the value goes in through SetValue instead of a plain
    // assignment.
    m_enuLastPlayerCrime.SetValue(a_enuCrime);
    NotifyPropertyValueChangedExitEx("LastPlayerCrime", TSFalse);
}

void gCNPC_PS::SetGuardPoint(eCEntityProxy const & a_GuardPoint)
{
    NotifyPropertyValueChangedEnterEx("GuardPoint", TSFalse);
    m_GuardPoint = a_GuardPoint;
    NotifyPropertyValueChangedExitEx("GuardPoint", TSFalse);
}

// Stores the status without looking at the old one: any status may follow any other, and the order
// of the warnings is up to the caller.
void gCNPC_PS::SetGuardStatus(gEGuardStatus a_enuStatus)
{
    NotifyPropertyValueChangedEnterEx("GuardStatus", TSFalse);
    m_enuGuardStatus.SetValue(a_enuStatus);
    NotifyPropertyValueChangedExitEx("GuardStatus", TSFalse);
}

void gCNPC_PS::SetLastDistToGuardPoint(TSF32 const & a_fDistance)
{
    NotifyPropertyValueChangedEnterEx("LastDistToGuardPoint", TSFalse);
    // The distance is kept as given, with no clamping and no check against the guard point.
    m_fLastDistToGuardPoint = a_fDistance;
    NotifyPropertyValueChangedExitEx("LastDistToGuardPoint", TSFalse);
}

void gCNPC_PS::SetLastPlayerComment(gEComment a_enuComment)
{
    NotifyPropertyValueChangedEnterEx("LastPlayerComment", TSFalse);
    m_enuLastPlayerComment.SetValue(a_enuComment);
    NotifyPropertyValueChangedExitEx("LastPlayerComment", TSFalse);
}

void gCNPC_PS::SetLastFightAgainstPlayer(gEFight a_enuFight)
{
    NotifyPropertyValueChangedEnterEx("LastFightAgainstPlayer", TSFalse);
    m_enuLastFightAgainstPlayer.SetValue(a_enuFight);
    NotifyPropertyValueChangedExitEx("LastFightAgainstPlayer", TSFalse);
}
