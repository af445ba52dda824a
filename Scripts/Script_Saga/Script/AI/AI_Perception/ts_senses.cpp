/*
 * Decides whether one character notices another, from distance, facing, line of sight, movement
 * and shared room. The registered scripts are thin wrappers that mostly combine the plain
 * functions further down with fixed ranges. PerceptionCanSee is the base of nearly all of them,
 * and PerceiveInRange adds the current target and the shared room to it. No result is cached, so
 * each call measures anew.
 */
#include <cmath>

#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/AI/AI_Perception/ts_perception.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"

// The senses and the perception tests. Distances are those of the
// scripting library (centimetres, in three dimensions).

namespace
{
    // Humanoids look ahead, except while attacking; everything else sees
    // all around.
    bool SensesSee360Degrees(Entity const & a_Self)
    {
        // True makes PerceptionCanSee skip the field of view test; the line of sight is still
        // required.
        return !AIIs(g_AIIsHumanoid, a_Self) || AIModeOf(a_Self) == gEAIMode_Attack;
    }

    bool SensesSameRoom(Entity const & a_First, Entity const & a_Second)
    {
        // Plain equality: two entities for which GetRoom gives the same empty result also count as
        // being together.
        return a_First.GetRoom() == a_Second.GetRoom();
    }

    TSI32 SensesResult(bool a_bValue)
    {
        return a_bValue ? 1 : 0;
    }

// Here NAME is both the entry point's own name and the registered script name, which is why the
// plain functions are called differently, such as PerceptionCanSee behind CanSee.
#define TS_SENSES_TEST(NAME, EXPRESSION)                                                                               \
    std::intptr_t NAME(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)               \
    {                                                                                                                  \
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);                                                           \
        Entity const &     Self  = Call.Self;                                                                          \
        Entity const &     Other = Call.Other;                                                                         \
        (void)Self;                                                                                                    \
        (void)Other;                                                                                                   \
        return SensesResult(EXPRESSION);                                                                               \
    }                                                                                                                  \
    gCScriptRegistration const s_Reg##NAME(#NAME, &NAME, __FILE__);

    // Limits are inclusive: a distance of exactly 700 passes a 700 test. The _Near variants halve
    // both ranges, from 2000 and 1000 to 1000 and 500. PerceiveFighter demands that the fighter
    // and his opponent are both perceived, whereas PerceiveVictim is content with either the
    // victim or his attacker. PerceiveFrost measures to the player and ignores Other. PerceiveItem
    // asks for distance alone, with no sight needed.
    TS_SENSES_TEST(CanSee, PerceptionCanSee(Self, Other))
    TS_SENSES_TEST(CanSee360Degrees, SensesSee360Degrees(Self))
    TS_SENSES_TEST(CanHear, PerceptionCanHear(Self, Other))
    TS_SENSES_TEST(PerceiveActive, PerceptionActive(Self, Other))
    TS_SENSES_TEST(PerceiveActive_See, PerceptionActiveSee(Self, Other))
    TS_SENSES_TEST(PerceiveActive_SeeNear, Self.GetDistanceTo(Other) <= 700.0f && PerceptionCanSee(Self, Other))
    TS_SENSES_TEST(PerceiveLastFightAgainstPlayer,
                   Self.GetDistanceTo(Other) <= 1000.0f &&
                       (PerceptionCanSee(Self, Other) || PerceptionCanHear(Self, Other)))
    TS_SENSES_TEST(PerceiveRunningFightAgainstPlayer, PerceiveInRange(Self, Other, 2000.0f, 1000.0f))
    TS_SENSES_TEST(PerceiveAgressor, PerceiveInRange(Self, Other, 2000.0f, 1000.0f))
    TS_SENSES_TEST(PerceiveAgressor_Near, PerceiveInRange(Self, Other, 1000.0f, 500.0f))
    TS_SENSES_TEST(PerceiveFighter, PerceiveInRange(Self, Other, 2000.0f, 1000.0f) &&
                                        PerceiveInRange(Self, PerceptionOpponentOf(Other), 2000.0f, 1000.0f))
    TS_SENSES_TEST(PerceiveFighter_Near, PerceiveInRange(Self, Other, 1000.0f, 500.0f) &&
                                             PerceiveInRange(Self, PerceptionOpponentOf(Other), 1000.0f, 500.0f))
    TS_SENSES_TEST(PerceiveVictim, PerceptionVictim(Self, Other))
    TS_SENSES_TEST(PerceiveWarning,
                   Self.GetDistanceTo(AITargetOf(Other)) <= 700.0f &&
                       (Self.GetRoom() == Other.GetRoom() || Self.GetRoom() == AITargetOf(Other).GetRoom()))
    TS_SENSES_TEST(PerceiveNearBody, Self.GetDistanceTo(Other) <= 700.0f && PerceptionCanSee(Self, Other))
    TS_SENSES_TEST(PerceiveItem, Self.GetDistanceTo(Other) <= 1000.0f)
    TS_SENSES_TEST(PerceiveIllusionBegin, Self.GetDistanceTo(Other) <= 1000.0f && Self.IsFreeLOS(Other, false))
    TS_SENSES_TEST(PerceiveIllusion, PerceptionActive(Self, Other))
    TS_SENSES_TEST(PerceiveFrost, Self.GetDistanceTo(Entity::GetPlayer()) <= 1000.0f)
    TS_SENSES_TEST(ForcePerception, true)

#undef TS_SENSES_TEST
} // namespace

bool PerceptionCanSee(Entity const & a_Self, Entity const & a_Other)
{
    // Sleep comes first and blocks sight altogether, including the tracking of a target at the
    // end.
    if (AIModeOf(a_Self) == gEAIMode_Sleep)
        return false;
    // A failed field of view test is final, so a humanoid that is not attacking does not track
    // even its own target behind its back.
    if (!SensesSee360Degrees(a_Self) && !a_Self.HasInFOV(a_Other))
        return false;
    // A blocked line is not yet a no: the rule below can still accept the current target. With a
    // distance of 400 and a Y part of 100 it passes, with a Y part of -300 it fails, since fabs
    // limits both directions alike.
    if (a_Other.IsFreeLOS(a_Self, false))
        return true;
    // At home an NPC keeps track of its target without sight.
    return a_Other == AITargetOf(a_Self) && AIAttitudeToRoomOf(a_Self, a_Other) == gEAttitude_Friendly &&
           std::fabs(a_Self.GetDirectionTo(a_Other).GetY()) < 250.0f && a_Self.GetDistanceTo(a_Other) < 500.0f;
}

bool PerceptionCanHear(Entity const & a_Self, Entity const & a_Other)
{
    // Being heard depends on what a_Other does: sneaking, standing, climbing or falling makes no
    // sound here. The listener's own mode is not asked, so a sleeper can hear. There is no
    // distance limit either; callers that need one must add it, as PerceptionActive does with 500.
    return PSRoutine(a_Other).PropertyAniState != gEAniState_Sneak && !a_Other.IsStanding() && !a_Other.IsClimbing() &&
           !a_Other.IsFalling() && SensesSameRoom(a_Self, a_Other);
}

bool PerceptionActive(Entity const & a_Self, Entity const & a_Other)
{
    // At 800 sight alone can succeed; at 400 hearing is enough, even from behind or asleep. Beyond
    // 1000 neither counts.
    float const fDistance = a_Self.GetDistanceTo(a_Other);
    return (fDistance <= 1000.0f && PerceptionCanSee(a_Self, a_Other)) ||
           (fDistance <= 500.0f && PerceptionCanHear(a_Self, a_Other));
}

bool PerceptionActiveSee(Entity const & a_Self, Entity const & a_Other)
{
    // The distance is compared first, which spares the sight test for anything too far away.
    return a_Self.GetDistanceTo(a_Other) <= 1000.0f && PerceptionCanSee(a_Self, a_Other);
}

bool PerceptionVictim(Entity const & a_Self, Entity const & a_Victim)
{
    // Noticing the attacker is enough even if the victim is out of sight and range. The attacker
    // is looked up just when the victim was not perceived.
    return PerceiveInRangeFar(a_Self, a_Victim) || PerceiveInRangeFar(a_Self, AIAttackerOf(a_Victim));
}

Entity PerceptionOpponentOf(Entity const & a_Fighter)
{
    // The result can be empty if nobody is fighting back; the None check in PerceiveInRange keeps
    // that from counting as the NPC's target.
    return a_Fighter.IsPlayer() ? FindNearestAttacker(a_Fighter) : AITargetOf(a_Fighter);
}

bool PerceiveInRange(Entity const & a_Self, Entity const & a_Other, float a_fSeeRange, float a_fRoomRange)
{
    // Without the None check an NPC with no target would match an empty a_Other and perceive it at
    // once.
    if (a_Other == AITargetOf(a_Self) && a_Other != None)
        return true;
    float const fDistance = a_Self.GetDistanceTo(a_Other);
    // This limit also caps the room rule, so a room range larger than the see range gains nothing.
    if (fDistance > a_fSeeRange)
        return false;
    // Sight is asked before the room range because it reaches further. With 2000 and 1000,
    // something seen at 1500 counts, something unseen at 1500 does not, and something unseen at
    // 900 counts if it is in the same room.
    if (PerceptionCanSee(a_Self, a_Other))
        return true;
    if (fDistance > a_fRoomRange)
        return false;
    return SensesSameRoom(a_Self, a_Other);
}

bool PerceiveInRangeFar(Entity const & a_Self, Entity const & a_Other)
{
    // PerceiveAgressor, PerceiveFighter and PerceiveRunningFightAgainstPlayer spell out the same
    // two numbers instead of calling this, so a change here does not reach them.
    return PerceiveInRange(a_Self, a_Other, 2000.0f, 1000.0f);
}
