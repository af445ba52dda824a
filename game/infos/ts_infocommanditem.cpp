/*
 * Implements four dialogue commands that share one pattern: start the common script state, resolve
 * entity names into cached proxies, act, and report through the result of Execute whether the
 * command is finished. Use leaves the action to the script state and waits; Wear, Trigger and
 * TeleportNPC act directly in C++. A missing entity finishes those three without effect, so a bad
 * name does not stall the dialogue. Names and options are registered properties, while the proxies
 * are run-time state that the copy operations carry over separately and ResetProxies empties.
 */
#include "game/infos/ts_infocommanditem.h"

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/physics/ts_rigidbodybase_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandproxies.h"
#include "game/infos/ts_infocommandtarget.h"
#include "game/infos/ts_runtimeinfo.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/quests/ts_questentityid.h"

namespace
{
    // Shared by the four Execute methods, so a change here moves all of these commands to another
    // state.
    char const * const g_pcItemProcessState = "IS_2_Running_ProcessInfo";
} // namespace

// Each registered name is repeated as a literal in the matching setter's notifications; rename
// both together. The proxy is left out because it can be resolved again from "Entity1".
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandUse, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandUse, m_strEntity1, "Entity1", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandUse, m_Item, "Item", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandUse, m_strUseAnimationName, "UseAnimationName", "", "", bEPropertyType_Default, 0);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandWear, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandWear, m_strEntity1, "Entity1", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandWear, m_Item, "Item", "", "", bEPropertyType_Default, 0);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandTrigger, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandTrigger, m_strTargetEntity, "TargetEntity", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandTrigger, m_bDoUntrigger, "DoUntrigger", "", "", bEPropertyType_Default, 0);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandTeleportNPC, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandTeleportNPC, m_strNPC, "NPC", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandTeleportNPC, m_strTarget, "Target", "", "", bEPropertyType_Default, 0);
}

// --- Use ------------------------------------------------------------------------------

gCInfoCommandUse::gCInfoCommandUse() = default;

gCInfoCommandUse::gCInfoCommandUse(gCInfoCommandUse const & a_Source) : gCInfoCommand()
{
    // CopyFrom covers the property side; the cached proxy is not registered and needs its own
    // assignment.
    CopyFrom(a_Source, TSFalse);
    m_Proxy1 = a_Source.m_Proxy1;
}

gCInfoCommandUse & gCInfoCommandUse::operator=(gCInfoCommandUse const & a_Source)
{
    // Self-assignment is skipped, so CopyFrom never gets the object itself as its source.
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_Proxy1 = a_Source.m_Proxy1;
    }
    return *this;
}

gCInfoCommandUse::~gCInfoCommandUse() = default;

gEInfoCommand gCInfoCommandUse::GetCommandType()
{
    return gEInfoCommand_Use;
}

gEInfoCommand gCInfoCommandUse::GetCommandTypeForScript()
{
    return gEInfoCommand_Use;
}

eCEntityProxy & gCInfoCommandUse::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    return g_ResolveInfoCommandProxy(m_Proxy1, m_strEntity1, a_RuntimeInfo);
}

void gCInfoCommandUse::ResetProxies()
{
    Invalidate();
}

void gCInfoCommandUse::Invalidate()
{
    // Drops the cached entity alone; the name, item and animation name remain for the next run.
    m_Proxy1.Clear();
}

bool gCInfoCommandUse::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    // A resumed call must not start the state a second time; it answers false to go on waiting.
    if (a_bResumed)
        return false;
    // The script state carries the use out and completes the command.
    return !StartScriptState(bCString(g_pcItemProcessState));
}

bool gCInfoCommandUse::IsValid(bCString &, gCInfo const &) const
{
    return true;
}

void gCInfoCommandUse::Destroy() {}

void gCInfoCommandUse::SetEntity1(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Entity1", TSFalse);
    m_strEntity1 = a_strValue;
    NotifyPropertyValueChangedExitEx("Entity1", TSFalse);
}

void gCInfoCommandUse::SetItem(eCTemplateEntityProxy const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Item", TSFalse);
    m_Item = a_Value;
    NotifyPropertyValueChangedExitEx("Item", TSFalse);
}

void gCInfoCommandUse::SetUseAnimationName(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("UseAnimationName", TSFalse);
    m_strUseAnimationName = a_strValue;
    NotifyPropertyValueChangedExitEx("UseAnimationName", TSFalse);
}

// --- Wear -----------------------------------------------------------------------------

gCInfoCommandWear::gCInfoCommandWear() = default;

gCInfoCommandWear::gCInfoCommandWear(gCInfoCommandWear const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
    m_Proxy1 = a_Source.m_Proxy1;
}

gCInfoCommandWear & gCInfoCommandWear::operator=(gCInfoCommandWear const & a_Source)
{
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_Proxy1 = a_Source.m_Proxy1;
    }
    return *this;
}

gCInfoCommandWear::~gCInfoCommandWear() = default;

gEInfoCommand gCInfoCommandWear::GetCommandType()
{
    return gEInfoCommand_Wear;
}

eCEntityProxy & gCInfoCommandWear::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    return g_ResolveInfoCommandProxy(m_Proxy1, m_strEntity1, a_RuntimeInfo);
}

void gCInfoCommandWear::ResetProxies()
{
    Invalidate();
}

void gCInfoCommandWear::Invalidate()
{
    m_Proxy1.Clear();
}

bool gCInfoCommandWear::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    // On the first call a failed start ends the command before anything is given or equipped. A
    // resumed call skips the start and does the work.
    if (!a_bResumed && !StartScriptState(bCString(g_pcItemProcessState)))
        return true;
    eCEntity * pNPC = GetEntityProxy1(a_RuntimeInfo).GetEntity();
    if (!pNPC)
        return true;
    // The result is the index of a stack holding at least the 1 item asked for, or -1 if there is
    // none. This has to come before equipping, since EquipStack needs that index.
    TSI32 const iStack =
        a_RuntimeInfo.AssureItems(pNPC, g_GetTemplateEntityID(m_Item.GetEntity()), 1, gEStackType_Normal);
    gCInventory_PS * pInventory = g_InfoCommandComponentOf<gCInventory_PS>(pNPC);
    // Both conditions guard the equip step. If either fails, nothing is put on, yet the command
    // still counts as finished.
    if (iStack != -1 && pInventory)
        pInventory->EquipStack(iStack);
    return true;
}

bool gCInfoCommandWear::IsValid(bCString &, gCInfo const &) const
{
    return true;
}

void gCInfoCommandWear::Destroy() {}

void gCInfoCommandWear::SetEntity1(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Entity1", TSFalse);
    m_strEntity1 = a_strValue;
    NotifyPropertyValueChangedExitEx("Entity1", TSFalse);
}

void gCInfoCommandWear::SetItem(eCTemplateEntityProxy const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Item", TSFalse);
    m_Item = a_Value;
    NotifyPropertyValueChangedExitEx("Item", TSFalse);
}

// --- Trigger --------------------------------------------------------------------------

gCInfoCommandTrigger::gCInfoCommandTrigger() : m_bDoUntrigger(false) {}

gCInfoCommandTrigger::gCInfoCommandTrigger(gCInfoCommandTrigger const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
    m_Proxy1 = a_Source.m_Proxy1;
}

gCInfoCommandTrigger & gCInfoCommandTrigger::operator=(gCInfoCommandTrigger const & a_Source)
{
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_Proxy1 = a_Source.m_Proxy1;
    }
    return *this;
}

gCInfoCommandTrigger::~gCInfoCommandTrigger() = default;

gEInfoCommand gCInfoCommandTrigger::GetCommandType()
{
    return gEInfoCommand_Trigger;
}

eCEntityProxy & gCInfoCommandTrigger::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    return g_ResolveInfoCommandProxy(m_Proxy1, m_strTargetEntity, a_RuntimeInfo);
}

void gCInfoCommandTrigger::ResetProxies()
{
    // Does not call Invalidate, unlike the other commands here: that would also set the untrigger
    // flag to false, and a command meant to untrigger would trigger its target on the next run.
    m_Proxy1.Clear();
}

void gCInfoCommandTrigger::Invalidate()
{
    m_Proxy1.Clear();
    m_bDoUntrigger = false;
}

bool gCInfoCommandTrigger::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    // Resumed calls do get this far, because a target that is not dynamic leaves the command
    // unfinished. They skip the start and repeat the lookup and the test below.
    if (!a_bResumed && !StartScriptState(bCString(g_pcItemProcessState)))
        return true;
    eCEntity * pTarget = GetEntityProxy1(a_RuntimeInfo).GetEntity();
    // No target at all finishes the command, in contrast to a target of the wrong kind, which
    // returns false further down.
    if (!pTarget)
        return true;
    // Only a dynamic entity can be triggered: not finished, tried again.
    eCDynamicEntity * pDynamic = pTarget->QueryDynamicEntity();
    if (!pDynamic)
        return false;
    eCEntity * pOwner = a_RuntimeInfo.GetOwnerEntity();
    if (m_bDoUntrigger)
        pDynamic->OnUntrigger(pOwner, pOwner);
    else
        pDynamic->OnTrigger(pOwner, pOwner);
    return true;
}

bool gCInfoCommandTrigger::IsValid(bCString & a_strMessages, gCInfo const & a_Info) const
{
    // Checks the keyword only, not whether the entity is dynamic; that shows up in Execute. The
    // message is appended, so text from earlier checks is kept.
    if (a_Info.IsValidEntityKeyword(m_strTargetEntity))
        return true;
    a_strMessages +=
        bCString::GetFormattedString("Entity (%s) doesn't exist for command 'Trigger'\n", m_strTargetEntity.GetText());
    return false;
}

void gCInfoCommandTrigger::Destroy() {}

void gCInfoCommandTrigger::SetTargetEntity(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("TargetEntity", TSFalse);
    m_strTargetEntity = a_strValue;
    NotifyPropertyValueChangedExitEx("TargetEntity", TSFalse);
}

void gCInfoCommandTrigger::SetDoUntrigger(bool const & a_bValue)
{
    // The flag is written between the enter and exit notifications, as in the other setters;
    // AccessDoUntrigger hands out a reference and bypasses them.
    NotifyPropertyValueChangedEnterEx("DoUntrigger", TSFalse);
    m_bDoUntrigger = a_bValue;
    NotifyPropertyValueChangedExitEx("DoUntrigger", TSFalse);
}

// --- TeleportNPC ----------------------------------------------------------------------

gCInfoCommandTeleportNPC::gCInfoCommandTeleportNPC() = default;

gCInfoCommandTeleportNPC::gCInfoCommandTeleportNPC(gCInfoCommandTeleportNPC const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
    // Both cached entities are copied, so the copy starts with the same NPC and target already
    // resolved.
    m_Proxy1 = a_Source.m_Proxy1;
    m_Proxy2 = a_Source.m_Proxy2;
}

gCInfoCommandTeleportNPC & gCInfoCommandTeleportNPC::operator=(gCInfoCommandTeleportNPC const & a_Source)
{
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_Proxy1 = a_Source.m_Proxy1;
        m_Proxy2 = a_Source.m_Proxy2;
    }
    return *this;
}

gCInfoCommandTeleportNPC::~gCInfoCommandTeleportNPC() = default;

gEInfoCommand gCInfoCommandTeleportNPC::GetCommandType()
{
    return gEInfoCommand_TeleportNPC;
}

eCEntityProxy & gCInfoCommandTeleportNPC::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    return g_ResolveInfoCommandProxy(m_Proxy1, m_strNPC, a_RuntimeInfo);
}

eCEntityProxy & gCInfoCommandTeleportNPC::GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo)
{
    // Uses the plain resolver for the target too, so there is no fallback to the dialogue partner.
    return g_ResolveInfoCommandProxy(m_Proxy2, m_strTarget, a_RuntimeInfo);
}

void gCInfoCommandTeleportNPC::ResetProxies()
{
    Invalidate();
}

void gCInfoCommandTeleportNPC::Invalidate()
{
    m_Proxy1.Clear();
    m_Proxy2.Clear();
}

bool gCInfoCommandTeleportNPC::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    if (!a_bResumed && !StartScriptState(bCString(g_pcItemProcessState)))
        return true;
    // The move needs a world transform, so both ends are fetched as geometry entities. An entity
    // that is not one counts as missing and finishes the command.
    eCGeometryEntity * pNPC = GetEntityProxy1(a_RuntimeInfo).GetGeometryEntity();
    if (!pNPC)
        return true;
    auto * pRoutine = g_InfoCommandComponentOf<gCScriptRoutine_PS>(pNPC);
    // An NPC without a routine component has no AI mode to test and is moved like a living one.
    if (pRoutine && pRoutine->GetAIMode() == gEAIMode_Dead)
        return true;
    eCGeometryEntity * pTarget = GetEntityProxy2(a_RuntimeInfo).GetGeometryEntity();
    if (!pTarget)
        return true;
    // Built from rotation and position alone, so a scale on the target does not enter the matrix.
    bCMatrix const matWorld(pTarget->GetWorldRotation(), pTarget->GetWorldPosition());
    pNPC->SetToWorldMatrix(matWorld);
    // The body gets the same matrix as the entity; otherwise its pose would still be the one from
    // before the teleport. Like the movement and navigation steps below, this is skipped when the
    // NPC lacks the component.
    if (auto * pBody = g_InfoCommandComponentOf<eCRigidBodyBase_PS>(pNPC))
        pBody->SetPose(matWorld);
    if (auto * pMovement = g_InfoCommandComponentOf<gCCharacterMovement_PS>(pNPC))
    {
        // Movement is stopped and both forms of alignment are cleared, the look-at vector with
        // zeros and the target with null, so the NPC does not go on walking or turning as it did
        // before the move.
        pMovement->StopMovement(TSTrue);
        pMovement->SetAlignmentLookAt(bCVector(0.0f, 0.0f, 0.0f), TSFalse);
        pMovement->SetAlignmentTarget(nullptr, TSTrue);
    }
    if (auto * pNavigation = g_InfoCommandComponentOf<gCNavigation_PS>(pNPC))
        pNavigation->Reset(TSTrue, TSTrue, TSTrue);
    return true;
}

bool gCInfoCommandTeleportNPC::IsValid(bCString &, gCInfo const &) const
{
    // Names that match nothing pass here and are caught in Execute, which then finishes without
    // moving anyone.
    return true;
}

void gCInfoCommandTeleportNPC::Destroy() {}

void gCInfoCommandTeleportNPC::SetNPC(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("NPC", TSFalse);
    m_strNPC = a_strValue;
    NotifyPropertyValueChangedExitEx("NPC", TSFalse);
}

void gCInfoCommandTeleportNPC::SetTarget(bCString const & a_strValue)
{
    // Only the name changes here; a target already cached in the second proxy is not cleared by
    // this setter, ResetProxies does that.
    NotifyPropertyValueChangedEnterEx("Target", TSFalse);
    m_strTarget = a_strValue;
    NotifyPropertyValueChangedExitEx("Target", TSFalse);
}
