/*
 * Picks the voice line that fits an NPC's AI mode, its reason and its relation to the other
 * entity, and hands it to the voice-line limiter. Scripts reach the lines through the functions
 * registered at the end, and StartSayBeginTask branches by mode into the same helpers that the
 * attack and observe scripts call directly. A situation without a fitting line is answered with 0
 * before the limiter is asked. The one state kept between calls is the NPC that last refused the
 * player for a crime.
 */
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/combat/ts_combatenums.h"
#include "game/npc/ts_party_ps.h"

// The standard voice lines an NPC says when a reaction begins or ends, while
// it watches a fight, and when it refuses to talk. Every line goes through
// the voice-line limiter; the scripts answer what the limiter answered
// unless said otherwise.

namespace
{
    // A guide counts as the player's side by its member type alone, even when the party script
    // does not answer 1.
    bool LinesIsPlayerSide(Entity const & a_Self)
    {
        return PSParty(a_Self).PropertyPartyMemberType == gEPartyMemberType_PlayerGuide ||
               g_AIIsInPlayerParty(a_Self, None) == 1;
    }

    bool LinesIsHumanoid(Entity const & a_Entity)
    {
        return g_AIIsHumanoid(a_Entity, None) == 1;
    }

    // What a watcher says of the fight its target is in.
    bCString LinesWatchFight(Entity const & a_Self)
    {
        // The opponent is the fighter's own target, not the watcher's, so both sides of the fight
        // are known even though the watcher targets one entity.
        Entity const Fighter  = GetPlayerAttackerOrSelf(AITargetOf(a_Self));
        Entity const Opponent = AITargetOf(Fighter);
        // Tested first: as soon as one side is not humanoid, guild, courage and attitude no longer
        // matter.
        if (!AIIs(g_AIIsHumanoid, Fighter) || !AIIs(g_AIIsHumanoid, Opponent))
            return bCString("WatchFightFriend");
        if (Opponent.IsPlayer() && AIAttitude(a_Self, Opponent) == gEAttitude_Friendly)
        {
            // With a friendly player as the opponent, dislike of the other fighter decides. If
            // self is neutral to that fighter, the choice falls through to guild and courage
            // below.
            gEAttitude const enuToFighter = AIAttitude(a_Self, Fighter);
            if (enuToFighter == gEAttitude_Angry || enuToFighter == gEAttitude_Hostile)
                return bCString("WatchFightFriend");
        }
        // Mages ask for the fight to stop however brave they are, so this must come before the
        // courage test.
        if (PSNpc(a_Self).PropertyGuild == gEGuild_Mag)
            return bCString("StopFight");
        return bCString(AIIs(g_AIIsBrave, a_Self) ? "WatchFight" : "StopFight");
    }

    // Turns the limiter's bool into the 1 or 0 that scripts expect.
    TSI32 LinesSaid(bool a_bSaid)
    {
        return a_bSaid ? 1 : 0;
    }

    // Answers 1 for a humanoid self even when the limiter held the line back; 0 means only that
    // self is not humanoid.
    std::intptr_t CheerFight(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        if (!AIIs(g_AIIsHumanoid, Call.Self))
            return 0;
        // The line name goes out bare here, while StartSayBeginTask appends "Begin" to the same
        // names for the start of watching.
        SaySVMLimitedByReason(Call.Self, Call.Other, LinesWatchFight(Call.Self), 3, 5.0f, 5);
        return 1;
    }

    // The stop flag picks the lines by which an NPC ends a fight instead of
    // starting one.
    TSI32 LinesBeginAttack(Entity const & a_Self, Entity const & a_Target, bool a_bStop)
    {
        char const * pcLine    = nullptr;
        int          iVariants = 1;
        bool const   bHumanoid = LinesIsHumanoid(a_Target);
        // Being upset with the target overrides both the reason and the stop flag.
        if (g_AIIsUpset(a_Self, a_Target) == 1)
            pcLine = "Upset";
        else
            switch (AIReasonOf(a_Self))
            {
            case gEReason_PlayerWeapon:
            case gEReason_PlayerRoom:
            case gEReason_GateGuard:
                pcLine = a_bStop ? "StopFighter" : "YouAskedForIt";
                break;
            case gEReason_Attacker:
            case gEReason_Nuisance:
            case gEReason_Enemy:
            case gEReason_Kill:
                // Three variants hold for the party line and the stop line; the plain attack lines
                // set the count back to 1. With reason Kill, a party member gets "PartyAttack"
                // with 3, an outsider with the stop flag "StopEnemy" with 3, and an outsider
                // without it "AttackEnemy" or "AttackMonster" with 1.
                iVariants = 3;
                if (LinesIsPlayerSide(a_Self))
                    pcLine = "PartyAttack";
                else if (a_bStop)
                    pcLine = "StopEnemy";
                else
                {
                    pcLine    = bHumanoid ? "AttackEnemy" : "AttackMonster";
                    iVariants = 1;
                }
                break;
            case gEReason_Frost:
                pcLine = a_bStop ? "StopFighter" : "NowWait";
                break;
            case gEReason_Damage:
                // "YouDareHitMe" takes both a brave self and a target in melee mode. A timid NPC,
                // or one hit by an arrow or a spell, says "NowWait".
                if (a_bStop)
                    pcLine = "StopFighter";
                else
                    pcLine = AIIs(g_AIIsBrave, a_Self) && PSCombatSystem(a_Target).GetCombatMode() == gECombatMode_Melee
                                 ? "YouDareHitMe"
                                 : "NowWait";
                break;
            case gEReason_DamageLivestock:
            case gEReason_MurderLivestock:
                // The test for a humanoid comes before the stop flag, so a monster gets
                // "AttackMonster" even when the fight is being ended.
                pcLine = !bHumanoid ? "AttackMonster" : (a_bStop ? "StopFighter" : "AttackSlaughter");
                break;
            case gEReason_Theft:
                pcLine = a_bStop ? "StopThief" : "AttackThief";
                break;
            case gEReason_Defeat:
                // A defeat has a line for ending the fight but none for starting one.
                if (!a_bStop)
                    return 0;
                pcLine = "StopFighter";
                break;
            case gEReason_Raider:
                pcLine = a_bStop ? "StopFighter" : "AttackRaider";
                break;
            case gEReason_Murder:
                pcLine = !bHumanoid ? "AttackMonster" : (a_bStop ? "StopMurderer" : "AttackMurderer");
                break;
            case gEReason_Duel:
            case gEReason_Arena:
                // The stop flag has no effect in duels and arena fights.
                pcLine = "AttackDuel";
                break;
            default:
                // Leaves before the limiter call, since pcLine is still null here and could not be
                // made into a string.
                return 0;
            }
        return LinesSaid(SaySVMLimitedByReason(a_Self, a_Target, bCString(pcLine), 6, 3.0f, iVariants));
    }

    // The script argument is the stop flag: 0 picks the starting lines, any other value the ending
    // ones.
    std::intptr_t StartSayBeginAttack(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                      std::intptr_t a_iStop)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        return LinesBeginAttack(Call.Self, Call.Other, a_iStop != 0);
    }

    TSI32 LinesBeginObserve(Entity const & a_Self, Entity const & a_Target)
    {
        char const * pcLine    = nullptr;
        float        fInterval = 3.0f;
        switch (AIReasonOf(a_Self))
        {
        case gEReason_PlayerSneaking:
        {
            // Two NPCs are exempt by name and stay silent about a sneaking player.
            bCString const strName = a_Self.GetName();
            if (strName == "Zur" || strName == "Ruzided")
                return 0;
            pcLine = "ObserveSneaker";
            break;
        }
        case gEReason_PlayerWeapon:
        {
            int const iMode = PSCombatSystem(a_Target).GetCombatMode();
            pcLine = iMode == gECombatMode_Magic || iMode == gECombatMode_Cast ? "ObserveMagic" : "ObserveWeapon";
            break;
        }
        case gEReason_PlayerUseBed:
        {
            Entity const Bed = PSNavigation(a_Self).GetSleepingPoint();
            // "ObserveBed" means that the player's target is the very bed self sleeps in. The test
            // against None keeps an NPC without a sleeping point from matching a player without a
            // target; both would be None and compare equal.
            pcLine           = Bed != None && AITargetOf(Entity::GetPlayer()) == Bed ? "ObserveBed" : "ObserveBedOther";
            break;
        }
        case gEReason_Damage:
            pcLine = "WhatTheHell";
            break;
        case gEReason_MurderLivestock:
            pcLine    = "WhatTheHell";
            // Slaughtered livestock uses the same line as damage but passes an interval of 10
            // instead of 3.
            fInterval = 10.0f;
            break;
        case gEReason_Theft:
            pcLine = "ObserveCrime";
            break;
        default:
            return 0;
        }
        return LinesSaid(SaySVMLimitedByReason(a_Self, a_Target, bCString(pcLine), 1, fInterval, 1));
    }

    std::intptr_t StartSayBeginObserve(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        return LinesBeginObserve(Call.Self, Call.Other);
    }

    std::intptr_t StartSayBeginTask(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                    std::intptr_t a_iSayArgument)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSRoutine const    Routine(Call.Self);
        gEAIMode const     enuMode = Routine.PropertyAIMode;
        gEAIMode const     enuLast = Routine.PropertyLastAIMode;
        // Entering Attack or Watch again from the same mode is no new beginning, so nothing is
        // said. Other modes may speak again on re-entry.
        if (enuMode == enuLast && (enuMode == gEAIMode_Attack || enuMode == gEAIMode_Watch))
            return 0;
        bCString       strLine;
        int            iPriority = 0;
        gEReason const enuReason = AIReasonOf(Call.Self);
        switch (enuMode)
        {
        case gEAIMode_Observe:
            // Observe and Attack return straight from their helpers, which bring their own
            // priority, interval and variants; the shared call at the end serves the remaining
            // modes.
            return LinesBeginObserve(Call.Self, Call.Other);
        case gEAIMode_GotoBody:
            if (enuReason != gEReason_Inspect)
                return 0;
            strLine   = "Discover";
            iPriority = 2;
            break;
        case gEAIMode_Watch:
            // A fight in the arena gets the plain watching line, without weighing who is friend or
            // foe.
            if (AIReasonOf(GetPlayerAttackerOrSelf(Call.Other)) == gEReason_Arena)
                strLine = "WatchFightBegin";
            else
            {
                // Builds the name in two parts: "StopFight" becomes "StopFightBegin",
                // "WatchFightFriend" becomes "WatchFightFriendBegin".
                strLine = LinesWatchFight(Call.Self);
                strLine += "Begin";
            }
            iPriority = 3;
            break;
        case gEAIMode_Avoid:
            // Avoiding has a line for three reasons only: a nuisance, by whether it is humanoid,
            // then frost and damage. Any other reason is silent.
            if (enuReason == gEReason_Nuisance)
                strLine = LinesIsHumanoid(Call.Other) ? "LeaveMeAlone" : "LeaveMeMonster";
            else if (enuReason == gEReason_Frost)
                strLine = "WhatTheHell";
            else if (enuReason == gEReason_Damage)
                strLine = "StopThat";
            else
                return 0;
            iPriority = 4;
            break;
        case gEAIMode_Threaten:
            if (enuReason != gEReason_PlayerWeapon)
                return 0;
            strLine   = PSCombatSystem(Call.Other).GetCombatMode() == gECombatMode_Magic ? "MagicDown" : "WeaponDown";
            iPriority = 4;
            break;
        case gEAIMode_Attack:
            // The only mode that uses the say argument; it becomes the stop flag.
            return LinesBeginAttack(Call.Self, Call.Other, a_iSayArgument != 0);
        default:
            return 0;
        }
        return LinesSaid(SaySVMLimitedByReason(Call.Self, Call.Other, strLine, iPriority, 3.0f, 1));
    }

    // When the opponent of an attacker goes down or dies.
    std::intptr_t StartSayEndAttack(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // Only the attacker on record speaks, and only while still in Attack mode. The last test
        // rules out an empty self, which would otherwise match a victim that has no attacker.
        if (AIModeOf(Call.Self) != gEAIMode_Attack || AIAttackerOf(Call.Other) != Call.Self || Call.Self == None)
            return 0;
        char const * pcLine    = nullptr;
        int          iVariants = 1;
        int          iSlot     = 0;
        switch (AIModeOf(Call.Other))
        {
        case gEAIMode_Down:
            switch (AIReasonOf(Call.Self))
            {
            case gEReason_Enemy:
            case gEReason_Murder:
            case gEReason_Kill:
                pcLine    = "KilledEnemy";
                iVariants = 3;
                break;
            case gEReason_Raider:
            case gEReason_Duel:
            case gEReason_Arena:
                // Merely bringing down a raider, a duellist or an arena opponent passes without
                // comment; if the opponent is dead, the outer Dead case speaks whatever the
                // reason.
                return 0;
            default:
                // Below Raider or beyond Kill.
                pcLine = "YouLearnedALesson";
                break;
            }
            // The slot follows how the opponent ended, Defeat for down and Murder for dead, and
            // not the reason self was fighting for.
            iSlot = gEReason_Defeat;
            break;
        case gEAIMode_Dead:
            pcLine    = "KilledEnemy";
            iVariants = 3;
            iSlot     = gEReason_Murder;
            break;
        default:
            return 0;
        }
        return LinesSaid(SaySVMLimited(Call.Self, Call.Other, bCString(pcLine), 7, 3.0f, iVariants, iSlot, false));
    }

    std::intptr_t StartSayObserveDefeatOrMurder(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        Entity const &     Victim    = Call.Other;
        bool const         bFemale   = PSNpc(Victim).PropertyGender == gEGender_Female;
        char const *       pcLine    = nullptr;
        float              fInterval = 1.5f;
        int                iVariants = 1;
        switch (AIReasonOf(Call.Self))
        {
        case gEReason_Defeat:
            // The one who brought the victim down is no observer; StartSayEndAttack has the lines
            // for that side.
            if (AIAttackerOf(Victim) == Call.Self)
                return 0;
            // Anger at the victim decides before guild and courage. An angry observer approves,
            // though for a female victim the line is only neutral; otherwise brave observers who
            // are not mages stay neutral and the rest use "ObserveDefeat".
            if (AIAttitude(Call.Self, Victim) == gEAttitude_Angry)
                pcLine = bFemale ? "ObserveDefeatNeutral" : "ObserveDefeatGood";
            else if (PSNpc(Call.Self).PropertyGuild != gEGuild_Mag && AIIs(g_AIIsBrave, Call.Self))
                pcLine = "ObserveDefeatNeutral";
            else
                pcLine = "ObserveDefeat";
            break;
        case gEReason_Murder:
            if (AIAttackerOf(Victim) == Call.Self)
                return 0;
            if (LinesIsHumanoid(Victim))
            {
                bool const bAngry = AIAttitude(Call.Self, Victim) == gEAttitude_Angry;
                // A humanoid that died with no attacker on record gets "Stupid", or silence if
                // female. The lines about murder need an attacker.
                if (AIAttackerOf(Victim) == None)
                {
                    if (bFemale)
                        return 0;
                    pcLine = "Stupid";
                }
                else if (bFemale)
                    pcLine = bAngry ? "WhatTheHell" : "ObserveMurderFemale";
                else
                    pcLine = bAngry ? "ObserveMurderGood" : "ObserveMurder";
            }
            else if (g_AIIsLivestock(Victim, None) == 1)
            {
                // Livestock is tested before ambient creatures, and what is neither counts as a
                // monster. The longer interval of 10 is the one LinesBeginObserve uses for
                // livestock too.
                pcLine    = "WhatTheHell";
                fInterval = 10.0f;
            }
            else if (g_AIIsAmbientCreature(Victim, None) == 1)
                return 0;
            else
            {
                pcLine    = "ObserveMurderMonster";
                iVariants = 3;
            }
            break;
        default:
            return 0;
        }
        return LinesSaid(SaySVMLimitedByReason(Call.Self, Victim, bCString(pcLine), 1, fInterval, iVariants));
    }

    // 1 whenever self has nothing to tell other, spoken or not.
    std::intptr_t StartSayRefuseTalk(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // With something to tell there is no refusal, and 0 lets the caller see that.
        if (Call.Self.HasInfo(Call.Other))
            return 0;
        // Sleep comes first. Otherwise the comment script gets the first chance, and the refusal
        // line follows only if that script did not answer 1.
        if (AIModeOf(Call.Self) == gEAIMode_Sleep)
            SaySVMLimitedByReasonSingle(Call.Self, Call.Other, bCString("RefuseSleep"), 0, 0.0f);
        else if (g_AIStartSayComment(Call.Self, Call.Other) != 1)
            SaySVMLimitedByReason(
                Call.Self, Call.Other,
                bCString(AIAttitude(Call.Self, Call.Other) == gEAttitude_Friendly ? "RefuseFriendly" : "Refuse"), 0,
                0.0f, 3);
        return 1;
    }

    // The NPC that refused the player last for a crime; none at start.
    Entity & LinesLastCrimeRefuser()
    {
        // Made on the first call and kept for the rest of the run, so the returned reference stays
        // valid. It is one handle shared by all NPCs, not one per NPC.
        static Entity * const s_pRefuser = new Entity;
        return *s_pRefuser;
    }

    std::intptr_t StartSayCrimeRefuse(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSNpc const        Npc(Call.Self);
        // Speaks only to the player, about a crime self remembers. Ghosts and NPCs with a locked
        // AI result stay silent, and the refuser on record is left untouched.
        if (Npc.PropertyLastPlayerCrime == gECrime_None || PSRoutine(Call.Self).PropertyLockAIResult ||
            Npc.PropertySpecies == gESpecies_Ghost || !Call.Other.IsPlayer())
            return 0;
        char const * pcLine = nullptr;
        switch (Npc.PropertyLastPlayerCrime.Get())
        {
        case gECrime_Murder:
            pcLine = "RefuseMurder";
            break;
        case gECrime_Theft:
            pcLine = "RefuseTheft";
            break;
        case gECrime_MurderLivestock:
            pcLine = "RefuseSlaughter";
            break;
        default:
            return 0;
        }
        // The same NPC alternates: asked three times after a theft it picks "RefuseTheft",
        // "RefuseGetLost", "RefuseTheft", because the second refusal clears the record. Another
        // NPC refusing in between takes the record over, so the first starts again with its crime
        // line. The record changes even if the limiter then holds the line back.
        Entity & Refuser = LinesLastCrimeRefuser();
        if (Refuser == Call.Self)
        {
            pcLine  = "RefuseGetLost";
            Refuser = None;
        }
        else
            Refuser = Call.Self;
        return LinesSaid(SaySVMLimitedByReasonSingle(Call.Self, Call.Other, bCString(pcLine), 0, 0.0f));
    }

    // The strings are the names other scripts call these functions by, so renaming a function must
    // leave its string as it is.
    gCScriptRegistration const s_RegStartSayBeginTask("StartSayBeginTask", &StartSayBeginTask, __FILE__);
    gCScriptRegistration const s_RegStartSayBeginAttack("StartSayBeginAttack", &StartSayBeginAttack, __FILE__);
    gCScriptRegistration const s_RegStartSayEndAttack("StartSayEndAttack", &StartSayEndAttack, __FILE__);
    gCScriptRegistration const s_RegStartSayBeginObserve("StartSayBeginObserve", &StartSayBeginObserve, __FILE__);
    gCScriptRegistration const s_RegStartSayObserveDefeatOrMurder("StartSayObserveDefeatOrMurder",
                                                                  &StartSayObserveDefeatOrMurder, __FILE__);
    gCScriptRegistration const s_RegStartSayRefuseTalk("StartSayRefuseTalk", &StartSayRefuseTalk, __FILE__);
    gCScriptRegistration const s_RegStartSayCrimeRefuse("StartSayCrimeRefuse", &StartSayCrimeRefuse, __FILE__);
    gCScriptRegistration const s_RegCheerFight("CheerFight", &CheerFight, __FILE__);
} // namespace
