/*
 * Answers the small questions the NPC AI scripts keep asking about an entity, and bundles the few
 * calls they repeat when a reaction starts, moves on or ends. The questions read live state
 * through PSRoutine and PSNpc or run a script by name, so nothing is cached between calls. The
 * script objects come first because the attitude helpers call through them. The remaining helpers
 * change the AI state of the entity they are given and report back only where a reaction may fail
 * to start.
 */
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"

#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"

// The header's extern declarations give these const objects external linkage; without that include
// each would be local to this file and other users would fail to link.
gCScriptByName const g_AIIsHumanoid("IsHumanoid");
gCScriptByName const g_AIIsBrave("IsBrave");
gCScriptByName const g_AIIsUpset("IsUpset");
gCScriptByName const g_AIIsSmall("IsSmall");
gCScriptByName const g_AIIsInPlayerParty("IsInPlayerParty");
gCScriptByName const g_AIIsLivestock("IsLivestock");
gCScriptByName const g_AIIsAmbientCreature("IsAmbientCreature");
gCScriptByName const g_AIIsCriminal("IsCriminal");
gCScriptByName const g_AIIsGreedy("IsGreedy");
gCScriptByName const g_AICanRoar("CanRoar");
gCScriptByName const g_AIWantToEat("WantToEat");
gCScriptByName const g_AIHasDangerousWeapon("HasDangerousWeapon");
gCScriptByName const g_AIGetAttitude("GetAttitude");
gCScriptByName const g_AIGetAttitudeToRoomOf("GetAttitudeToRoomOf");
gCScriptByName const g_AIIsFighter("IsFighter");
gCScriptByName const g_AIStartSayComment("StartSayComment");

gEAIMode AIModeOf(Entity const & a_Entity)
{
    return PSRoutine::GetAIModeOf(a_Entity);
}

gEReason AIReasonOf(Entity const & a_Entity)
{
    return PSNpc(a_Entity).PropertyReason;
}

Entity AITargetOf(Entity const & a_Entity)
{
    return PSNpc(a_Entity).GetCurrentTarget();
}

Entity AIAttackerOf(Entity const & a_Entity)
{
    // The attacker is kept as a proxy and resolved at each call, so a caller should not assume two
    // calls yield the same entity.
    return Entity(static_cast<eCEntityProxy>(PSNpc(a_Entity).PropertyCurrentAttackerEntity).GetEntity());
}

Entity AILastAttackerOf(Entity const & a_Entity)
{
    return Entity(static_cast<eCEntityProxy>(PSNpc(a_Entity).PropertyLastAttackerEntity).GetEntity());
}

gEAttitude AIAttitude(Entity const & a_Self, Entity const & a_Other)
{
    // The script's integer answer is cast unchecked, so GetAttitude must return gEAttitude values.
    return static_cast<gEAttitude>(g_AIGetAttitude(a_Self, a_Other));
}

gEAttitude AIAttitudeToRoomOf(Entity const & a_Self, Entity const & a_Other)
{
    return static_cast<gEAttitude>(g_AIGetAttitudeToRoomOf(a_Self, a_Other));
}

bool AIIsDownOrDead(Entity const & a_Entity)
{
    gEAIMode const enuMode = AIModeOf(a_Entity);
    return enuMode == gEAIMode_Down || enuMode == gEAIMode_Dead;
}

Entity AIUnitSelf(gCScriptProcessingUnit * a_pUnit)
{
    // A null unit gives an Entity built from nullptr instead of a dereference.
    return Entity(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
}

Entity AIUnitTarget(gCScriptProcessingUnit * a_pUnit)
{
    return Entity(a_pUnit ? a_pUnit->GetTargetEntity() : nullptr);
}

bool AIReperceive(Entity const & a_Self)
{
    return gSAIReaction::GetCurrent().TryStartAmongNPCs(a_Self, g_ScriptOf("AssessActive"));
}

void AIAlignTo(Entity const & a_Self, Entity const & a_Target)
{
    // The setter is called on a copy because the parameter is const; the copy stands for the same
    // game entity.
    Entity Self = a_Self;
    Self.SetAlignmentTarget(a_Target);
    PSNavigation(a_Self).SetIsOnDestination(false);
}

void AIResume(Entity const & a_Self)
{
    PSRoutine(a_Self).AIContinueRoutine();
}

void AIStopGoto(Entity const & a_Self)
{
    PSRoutine Routine(a_Self);
    Routine.AISetLocalCallback(bCString());
    Routine.StopAIGoto(true);
}

void AIGoOn(Entity const & a_Self, char const * a_pcTaskCallback, char const * a_pcState)
{
    PSRoutine Routine(a_Self);
    Routine.AISetTaskCallback(bCString(a_pcTaskCallback));
    Routine.AISetState(bCString(a_pcState));
}

void AILetGo(Entity const & a_Self, Entity const & a_Target, gEReason a_enuReason)
{
    // The line takes its slot from the Reason self has now, so it is requested before the new
    // reaction starts. Its result is ignored: self observes the target either way.
    SaySVMLimitedByReasonSingle(a_Self, a_Target, bCString("YesGetLost"), 7, 3.0f);
    StartAIReactionDefault(a_Self, a_Target, gEAIMode_Observe, a_enuReason);
}
