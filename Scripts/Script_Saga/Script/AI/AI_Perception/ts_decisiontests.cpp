/*
 * Answers yes-or-no questions about how one character wants to treat another, and exposes each
 * answer to the script system under a registered name. Most answers live in plain functions that
 * C++ callers can use directly, while the registered entry points merely unpack the two entities
 * and turn the result into 1 or 0. The functions build on each other: ransacking first asks about
 * observing, and finishing and enslaving share the raider test. Nothing is stored here; guild,
 * species, attitude, target and AI mode are read from the entities on every call, so an answer
 * holds for that moment.
 */
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/AI/AI_Perception/ts_perception.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/inventory/ts_item_ps.h"

// The decision tests of perception: what an NPC wants to do about a body,
// a victim or a hit, and a few questions about a character or an item.

namespace
{
    bool DecisionFriendlyOrNeutral(gEAttitude a_enuAttitude)
    {
        return a_enuAttitude == gEAttitude_Friendly || a_enuAttitude == gEAttitude_Neutral;
    }

    // Without an NPC component the species falls back to the enum's zero value, and the comparison
    // decides from that, so no null pointer is followed.
    bool DecisionHumanOrGnome(Entity const & a_Entity)
    {
        gCNPC_PS const * const pNpc       = PSNpc::ComponentOf(a_Entity);
        gESpecies const        enuSpecies = pNpc ? pNpc->GetSpecies().GetValue() : gESpecies();
        return enuSpecies == gESpecies_Human || enuSpecies == gESpecies_Gnome;
    }

    bool DecisionIsGateGuard(Entity const & a_Self)
    {
        // Asked of every perceiving NPC: the component is read in place,
        // without the wrapper and without a copy of the point's reference;
        // an empty reference (most NPCs guard nothing) is not resolved.
        gCNPC_PS const * const pNpc = PSNpc::ComponentOf(a_Self);
        // An inactive guard status settles the answer before the guard point is looked at.
        if (!pNpc || pNpc->GetGuardStatus().GetValue() == gEGuardStatus_Inactive)
            return false;
        eCEntityProxy const & Point = pNpc->GetGuardPoint();
        // The ID is tested first, so GetEntity runs just for a valid ID. A valid ID that resolves
        // to no entity still gives false.
        return Point.IsEntityIDValid() && Point.GetEntity() != nullptr;
    }

// Builds an entry point and a static registration object that enters it during static
// initialisation. The Script_ prefix keeps the entry point apart from the plain function of the
// same name that the expression calls, while #NAME registers the name without the prefix. The
// (void) lines quiet unused warnings for tests that need just one entity. Commas in an expression
// must stay inside parentheses, or the preprocessor splits it into extra arguments.
#define TS_DECISION_TEST(NAME, EXPRESSION)                                                                             \
    std::intptr_t Script_##NAME(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)      \
    {                                                                                                                  \
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);                                                           \
        Entity const &     Self  = Call.Self;                                                                          \
        Entity const &     Other = Call.Other;                                                                         \
        (void)Self;                                                                                                    \
        (void)Other;                                                                                                   \
        return (EXPRESSION) ? 1 : 0;                                                                                   \
    }                                                                                                                  \
    gCScriptRegistration const s_Reg##NAME(#NAME, &Script_##NAME, __FILE__);

    // The meaning of Self and Other changes with the test: for WantToIgnoreHit Self is the victim
    // and Other the attacker, for HasFairlyDefeated Self is the winner, and for IsWeapon Self is
    // the item. The last three ignore Other.
    TS_DECISION_TEST(WantToIgnoreHit, WantToIgnoreHit(Self, Other))
    TS_DECISION_TEST(WantToInspect, WantToInspect(Self, Other))
    TS_DECISION_TEST(WantToRansack, WantToRansack(Self, Other))
    TS_DECISION_TEST(WantToObserveWhileDown, WantToObserveWhileDown(Self, Other))
    TS_DECISION_TEST(WantToFinish, WantToFinish(Self, Other))
    TS_DECISION_TEST(WantToEnslave, WantToEnslave(Self, Other))
    TS_DECISION_TEST(HasReasonToKill, HasReasonToKill(Self, Other))
    TS_DECISION_TEST(HasFairlyDefeated, HasFairlyDefeated(Self, Other))
    TS_DECISION_TEST(IsBotheredByRaider, IsBotheredByRaider(Self, Other))
    TS_DECISION_TEST(IsWeapon, IsWeapon(Self))
    TS_DECISION_TEST(IsWannabeNormal, IsWannabeNormal(Self))
    TS_DECISION_TEST(IsGateGuard, DecisionIsGateGuard(Self))

#undef TS_DECISION_TEST
} // namespace

// A hit the victim lets pass: an NPC's stray hit (aimed at someone else);
// the player's hit on a friend that fights someone else or has just left
// a fight (2 seconds).
bool WantToIgnoreHit(Entity const & a_Victim, Entity const & a_Attacker)
{
    // For an attacker other than the player this line is final: attitude and fight times are not
    // asked, and an attacker whose target is anything but the victim counts as stray.
    if (!a_Attacker.IsPlayer())
        return AITargetOf(a_Attacker) != a_Victim;
    // Neutral is not enough here; the player's hit is forgiven by friends alone.
    if (AIAttitude(a_Victim, a_Attacker) != gEAttitude_Friendly)
        return false;
    // A friend already attacking the player does not pass here, but can still pass by the time
    // test below.
    if (AIModeOf(a_Victim) == gEAIMode_Attack && AITargetOf(a_Victim) != a_Attacker)
        return true;
    // Zero stands for no recorded end of a fight. Without that check a playing time of 1.5 would
    // give 1.5 - 0 < 2 and look like a fresh fight. With an end at 100, a hit at 101.5 is ignored
    // and one at 102 is not.
    float const fEnd = PSRoutine(a_Victim).PropertyEndAttackTimestamp;
    return fEnd != 0.0f && Entity::GetPlayingTimeInSeconds() - fEnd < 2.0f;
}

bool WantToInspect(Entity const & a_Self, Entity const & a_Body)
{
    // The ransacked flag is read from the body, so once it is set no NPC wants to inspect that
    // body.
    return !PSNpc(a_Body).PropertyRansacked && AIIs(g_AIIsHumanoid, a_Self) && AIIs(g_AIIsHumanoid, a_Body) &&
           DecisionFriendlyOrNeutral(AIAttitude(a_Self, a_Body));
}

bool WantToRansack(Entity const & a_Self, Entity const & a_Victim)
{
    if (PSNpc(a_Victim).PropertyRansacked || !DecisionHumanOrGnome(a_Self) || !DecisionHumanOrGnome(a_Victim))
        return false;
    // These two guilds refuse before greed is considered, so a greedy member does not ransack
    // either.
    gEGuild const enuGuild = PSNpc(a_Self).PropertyGuild;
    if (enuGuild == gEGuild_Inq || enuGuild == gEGuild_Mag)
        return false;
    // Greed lifts two bars: the one against robbing a friend and the one against a victim whose
    // attacker is the player. For a neutral victim struck down by the player, a greedy NPC gets
    // true and any other false.
    bool const bGreedy = AIIs(g_AIIsGreedy, a_Self);
    if (AIAttitude(a_Self, a_Victim) == gEAttitude_Friendly && !bGreedy)
        return false;
    // Observing takes precedence over ransacking, even for the greedy.
    if (WantToObserveWhileDown(a_Self, a_Victim))
        return false;
    return !AIAttackerOf(a_Victim).IsPlayer() || bGreedy;
}

bool WantToObserveWhileDown(Entity const & a_Self, Entity const & a_Victim)
{
    // The attitude comes from AIAttitudeToRoomOf, not AIAttitude, so what the NPC thinks of the
    // victim himself plays no part.
    return AIModeOf(a_Victim) == gEAIMode_Down && EvaluateStoryLocation(a_Victim) > 1 &&
           AIAttitudeToRoomOf(a_Self, a_Victim) == gEAttitude_Friendly;
}

bool WantToFinish(Entity const & a_Self, Entity const & a_Victim)
{
    // Either ground is enough, and both apply to the player as well as to NPCs.
    if (HasReasonToKill(a_Self, a_Victim) || AIAttitude(a_Self, a_Victim) == gEAttitude_Hostile)
        return true;
    // The raider ground leaves out the player, whom WantToEnslave covers with the same test. For a
    // hostile player both functions can still be true, so the order in which a caller asks them
    // matters.
    return !a_Victim.IsPlayer() && IsBotheredByRaider(a_Self, a_Victim);
}

bool WantToEnslave(Entity const & a_Self, Entity const & a_Other)
{
    return a_Other.IsPlayer() && IsBotheredByRaider(a_Self, a_Other);
}

bool HasReasonToKill(Entity const & a_Self, Entity const & a_Other)
{
    // The reason belongs to the NPC's current business, so it counts against its current target
    // alone. The None check keeps an empty a_Other from matching an empty target.
    gEReason const enuReason = AIReasonOf(a_Self);
    return a_Other != None && a_Other == AITargetOf(a_Self) &&
           (enuReason == gEReason_Enemy || enuReason == gEReason_Murder || enuReason == gEReason_Kill);
}

bool HasFairlyDefeated(Entity const & a_Winner, Entity const & a_Loser)
{
    // The reason is read from the NPC's side: from the loser if the player won, otherwise from the
    // winner, even when both are NPCs. A Kill reason counts as fair too.
    gEReason const enuReason = PSNpc(a_Winner.IsPlayer() ? a_Loser : a_Winner).PropertyLastPlayerAR;
    return enuReason == gEReason_Duel || enuReason == gEReason_Arena || enuReason == gEReason_Kill;
}

bool IsBotheredByRaider(Entity const & a_Self, Entity const & a_Other)
{
    // Permission comes in two ways: the area where a_Other stands, not a_Self, or the mere
    // existence of the game variable, whatever its value. Either one ends the bother.
    return PSNpc(a_Self).PropertyGuild == gEGuild_Inq && AIIs(g_AIIsHumanoid, a_Other) &&
           AIAttitude(a_Self, a_Other) != gEAttitude_Friendly && !a_Other.IsInAreaWithProperty(bCString("Permitted")) &&
           !InfoSystem::ExistsGameVariable(bCString("PERMITTED"));
}

bool IsWeapon(Entity const & a_Item)
{
    // Shields and staffs count as weapons. A use type missing from this list falls to the default
    // and gives false, so a new weapon type must be added here.
    switch (PSItem(a_Item).GetUseType())
    {
    case gEItemUseType_1H:
    case gEItemUseType_2H:
    case gEItemUseType_BS:
    case gEItemUseType_Bow:
    case gEItemUseType_CrossBow:
    case gEItemUseType_Shield:
    case gEItemUseType_Staff:
    case gEItemUseType_Axe:
        return true;
    default:
        return false;
    }
}

bool IsWannabeNormal(Entity const & a_Self)
{
    // Decided by species alone; attitude and guild do not matter.
    gESpecies const enuSpecies = PSNpc(a_Self).PropertySpecies;
    return enuSpecies == gESpecies_Wolf_Tame || enuSpecies == gESpecies_Ogre_Tame;
}
