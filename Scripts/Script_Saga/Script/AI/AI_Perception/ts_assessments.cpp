/*
 * Decides whether and how an NPC reacts to another entity: a single assessment checks its
 * conditions, then writes target, mode, reason and the perception test to use into the one shared
 * reaction record. The combined assessments gather several such candidates in a list and let the
 * record select from it, either by asking other assessments through their script proxies or by
 * filling and appending the record themselves. Because the record is shared, a candidate has to be
 * appended before the next one is filled in. Some assessments also write to the NPC itself or
 * continue its routine, so asking them is not free of side effects.
 */
#include <cstddef>

#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/AI/AI_Perception/ts_perception.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_item_ps.h"

// The assessments: candidate scripts that decide what an NPC would do about
// another entity. One that applies fills the library's current reaction
// record and answers non-zero; the combined ones collect candidates and
// answer whether one of them is still perceived.

namespace
{
    // One record serves all assessments; what it holds after a call that answered 0 is not a
    // reaction to act on.
    gSAIReaction & AssessRecord()
    {
        return gSAIReaction::GetCurrent();
    }

    bool AssessFriendlyOrNeutral(gEAttitude a_enuAttitude)
    {
        return a_enuAttitude == gEAttitude_Friendly || a_enuAttitude == gEAttitude_Neutral;
    }

    bool AssessAngryOrHostile(gEAttitude a_enuAttitude)
    {
        return a_enuAttitude == gEAttitude_Angry || a_enuAttitude == gEAttitude_Hostile;
    }

    // Fills the record; answers 1.
    TSI32 AssessSet(char const * a_pcTest, Entity const & a_Self, Entity const & a_Other, gEAIMode a_enuMode,
                    gEReason a_enuReason)
    {
        // The first argument names the perception script stored with the reaction. The fixed
        // answer 1 lets an assessment fill the record and report success in one return statement.
        AssessRecord().Set(g_ScriptOf(a_pcTest), a_Self, a_Other, a_enuMode, a_enuReason);
        return 1;
    }

// Declares the worker NAMEOf, defines and registers the script NAME that unpacks the call and
// forwards to it, and ends with the head of the worker's definition. The braces that follow each
// use are therefore the worker's body, and its a_Self and a_Other come from the macro.
#define TS_ASSESSMENT(NAME)                                                                                            \
    TSI32         NAME##Of(Entity const & a_Self, Entity const & a_Other);                                             \
    std::intptr_t NAME(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)               \
    {                                                                                                                  \
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);                                                           \
        return NAME##Of(Call.Self, Call.Other);                                                                        \
    }                                                                                                                  \
    gCScriptRegistration const s_Reg##NAME(#NAME, &NAME, __FILE__);                                                    \
    TSI32                      NAME##Of(Entity const & a_Self, Entity const & a_Other)

    TS_ASSESSMENT(AssessAttacker)
    {
        // Livestock and ambient creatures need tests of their own, because the IsBrave script
        // answers 1 for whatever is not humanoid: a cow under attack would otherwise fight back
        // here. The player as attacker is left to the other assessments.
        if (a_Other.IsPlayer() || AITargetOf(a_Other) != a_Self || AIModeOf(a_Other) != gEAIMode_Attack ||
            !AIIs(g_AIIsBrave, a_Self) || AIIs(g_AIIsLivestock, a_Self) || AIIs(g_AIIsAmbientCreature, a_Self))
            return 0;
        return AssessSet("PerceiveActive", a_Self, a_Other, gEAIMode_Attack, gEReason_Attacker);
    }

    TS_ASSESSMENT(AssessLastFightAgainstPlayer)
    {
        // There is no test for the player, since IsUpset already answers 0 when other is someone
        // else.
        if (AIIsDownOrDead(a_Other) || !AIIs(g_AIIsUpset, a_Self, a_Other))
            return 0;
        return AssessSet("PerceiveLastFightAgainstPlayer", a_Self, a_Other, gEAIMode_Attack,
                         PSNpc(a_Self).PropertyLastPlayerAR);
    }

    TS_ASSESSMENT(AssessRunningFightAgainstPlayer)
    {
        // Complements the assessment above: IsUpset wants a cancelled fight, this one a fight that
        // is still running.
        if (!a_Other.IsPlayer() || AIIsDownOrDead(a_Other) ||
            PSNpc(a_Self).PropertyLastFightAgainstPlayer != gEFight_Running)
            return 0;
        return AssessSet("PerceiveRunningFightAgainstPlayer", a_Self, a_Other, gEAIMode_Attack,
                         PSNpc(a_Self).PropertyLastPlayerAR);
    }

    TS_ASSESSMENT(AssessEnemy)
    {
        if (AIIsDownOrDead(a_Other) || AIAttitude(a_Self, a_Other) != gEAttitude_Hostile ||
            AIIs(g_AIIsInPlayerParty, a_Self))
            return 0;
        // An NPC that can roar threatens first, unless it is already attacking and would fall back
        // a step. A Wolf in its routine gets Threaten, the same Wolf in a fight gets Attack, and a
        // Lizard, which is not in the CanRoar list, gets Attack at once.
        bool const bRoar = g_AICanRoar(a_Self, None) == 1 && AIModeOf(a_Self) != gEAIMode_Attack;
        return AssessSet("PerceiveActive", a_Self, a_Other, bRoar ? gEAIMode_Threaten : gEAIMode_Attack,
                         gEReason_Enemy);
    }

    TS_ASSESSMENT(AssessRaider)
    {
        // The attitude is not asked here; whether a raider bothers self is left entirely to
        // IsBotheredByRaider.
        if (AIIsDownOrDead(a_Other) || !IsBotheredByRaider(a_Self, a_Other))
            return 0;
        return AssessSet("PerceiveActive", a_Self, a_Other, gEAIMode_Attack, gEReason_Raider);
    }

    TS_ASSESSMENT(AssessNuisance)
    {
        if (AIIsDownOrDead(a_Other) || AIAttitude(a_Self, a_Other) != gEAttitude_Angry ||
            AIIs(g_AIIsInPlayerParty, a_Self))
            return 0;
        // Humanoids overlook an angering other that is fighting, is human, or is an NPC with a
        // target other than self. The player gets past this while he is not fighting and his
        // species is not Human. Creatures that are not humanoid skip these exceptions.
        bool const bHumanoid = AIIs(g_AIIsHumanoid, a_Self);
        if (bHumanoid && (AIIs(g_AIIsFighter, a_Other) || PSNpc(a_Other).PropertySpecies == gESpecies_Human ||
                          (!a_Other.IsPlayer() && AITargetOf(a_Other) != a_Self)))
            return 0;
        // Bravery is asked for humanoids alone: a brave one attacks, another avoids, and a
        // creature threatens.
        gEAIMode const enuMode =
            !bHumanoid ? gEAIMode_Threaten : (AIIs(g_AIIsBrave, a_Self) ? gEAIMode_Attack : gEAIMode_Avoid);
        return AssessSet("PerceiveActive", a_Self, a_Other, enuMode, gEReason_Nuisance);
    }

    TS_ASSESSMENT(AssessThreat)
    {
        // Neither the attitude nor the state of other is checked, so whoever asks this has already
        // decided that other is a threat.
        if (!AIIs(g_AIIsHumanoid, a_Self) || AIIs(g_AIIsInPlayerParty, a_Self))
            return 0;
        return AssessSet("ForcePerception", a_Self, a_Other,
                         AIIs(g_AIIsBrave, a_Self) ? gEAIMode_Attack : gEAIMode_Avoid, gEReason_Nuisance);
    }

    // Joins a fight on one side, watches it, or stays out.
    TS_ASSESSMENT(AssessFighter)
    {
        if (AIIs(g_AIIsLivestock, a_Self) || AIIs(g_AIIsAmbientCreature, a_Self) || AIIsDownOrDead(a_Other) ||
            !AIIs(g_AIIsFighter, a_Other))
            return 0;
        // The reason for a fight is read from an NPC. When other is the player, his opponent is
        // therefore examined instead; otherwise it is other himself. Examined is a reference to
        // one of the two, so Opponent has to live as long as it is used.
        Entity const   Opponent  = PerceptionOpponentOf(a_Other);
        Entity const & Examined  = a_Other.IsPlayer() ? Opponent : a_Other;
        gEReason const enuReason = AIReasonOf(Examined);
        // An opponent equal to self means that self is already part of this fight and cannot join
        // it as a third party.
        if (PSRoutine(Examined).PropertyTaskPosition == 3 || Opponent == a_Self)
            return 0;
        // A fight over the player's room concerns a witness under two conditions: the player's
        // story location still has the value tested here, and the examined fighter is friendly
        // toward the room the player is in.
        if (enuReason == gEReason_PlayerRoom)
        {
            Entity const Player = Entity::GetPlayer();
            if (EvaluateStoryLocation(Player) != 3 || AIAttitudeToRoomOf(Examined, Player) != gEAttitude_Friendly)
                return 0;
        }
        // A fight over the player's weapon no longer concerns others once he holds no dangerous
        // one.
        if (enuReason == gEReason_PlayerWeapon && !AIIs(g_AIHasDangerousWeapon, Entity::GetPlayer()))
            return 0;
        bool const bHumanoid = AIIs(g_AIIsHumanoid, a_Self);
        // Duels, arena fights and fights for the reason Kill get no helpers; a humanoid may still
        // watch them further down.
        if (AIIs(g_AIIsBrave, a_Self) && enuReason != gEReason_Duel && enuReason != gEReason_Arena &&
            enuReason != gEReason_Kill)
        {
            gEAttitude const enuToOther    = AIAttitude(a_Self, a_Other);
            gEAttitude const enuToOpponent = AIAttitude(a_Self, Opponent);
            bool const       bOther        = AIIs(g_AIIsHumanoid, a_Other);
            bool const       bOpponent     = AIIs(g_AIIsHumanoid, Opponent);
            // Side is the one to be attacked, not the one to be helped. A humanoid first sides
            // with a humanoid against a creature, for which Neutral is enough: a brave Mag,
            // neutral to a Grd, helps him against a beast it is hostile to. Otherwise self must be
            // friendly to exactly one of the two. Friendly to both or to neither leaves Side
            // empty.
            Entity           Side;
            if (bHumanoid && bOther && !bOpponent && AssessFriendlyOrNeutral(enuToOther) &&
                AssessAngryOrHostile(enuToOpponent))
                Side = Opponent;
            else if (bHumanoid && !bOther && bOpponent && AssessFriendlyOrNeutral(enuToOpponent) &&
                     AssessAngryOrHostile(enuToOther))
                Side = a_Other;
            else if (enuToOther == gEAttitude_Friendly && enuToOpponent != gEAttitude_Friendly)
                Side = Opponent;
            else if (enuToOther != gEAttitude_Friendly && enuToOpponent == gEAttitude_Friendly)
                Side = a_Other;
            if (Side != None)
            {
                // The helper takes over the reason of the fight it joins, so later witnesses who
                // read its reason judge it by the same rules.
                AssessSet("PerceiveFighter", a_Self, Side, gEAIMode_Attack, enuReason);
                AssessRecord().SetSayArgument(1);
                return 1;
            }
        }
        // A creature that takes no side stays out; a humanoid becomes a spectator.
        if (!bHumanoid)
            return 0;
        return AssessSet("PerceiveFighter_Near", a_Self, a_Other, gEAIMode_Watch, gEReason_Fighter);
    }

    TS_ASSESSMENT(AssessAvoider)
    {
        if (AIModeOf(a_Other) != gEAIMode_Avoid || !AIIs(g_AIIsHumanoid, a_Self) ||
            AIIs(g_AIIsAmbientCreature, a_Other))
            return 0;
        // Other is running away, so the interest is in whom it runs from: both reactions below aim
        // at that target, not at other.
        Entity const Target = AITargetOf(a_Other);
        // Self helps when it is friendly to the one who flees and not to the pursuer; in every
        // other combination it just observes the pursuer.
        if (AIAttitude(a_Self, a_Other) != gEAttitude_Friendly || AIAttitude(a_Self, Target) == gEAttitude_Friendly)
            return AssessSet("PerceiveAgressor_Near", a_Self, Target, gEAIMode_Observe, gEReason_Fighter);
        // Fleeing livestock carries its own reason; for others the reason of the one who flees is
        // passed on.
        AssessSet("PerceiveAgressor", a_Self, Target, gEAIMode_Attack,
                  AIIs(g_AIIsLivestock, a_Other) ? gEReason_DamageLivestock : AIReasonOf(a_Other));
        AssessRecord().SetSayArgument(1);
        return 1;
    }

    TS_ASSESSMENT(AssessNearBody)
    {
        // Threatens a disliked other that comes near the body; one who is down or dead is no
        // rival.
        if (AIIsDownOrDead(a_Other) || !AssessAngryOrHostile(AIAttitude(a_Self, a_Other)))
            return 0;
        return AssessSet("PerceiveNearBody", a_Self, a_Other, gEAIMode_Threaten, gEReason_Eat);
    }

    // Self is the one hurt, other who hurt it.
    TS_ASSESSMENT(AssessDamage)
    {
        if (a_Self.IsPlayer() || WantToIgnoreHit(a_Self, a_Other) || AIIs(g_AIIsAmbientCreature, a_Self))
            return 0;
        // Has to come before the bravery test below, where livestock would count as brave and
        // strike back.
        if (AIIs(g_AIIsLivestock, a_Self))
            return AssessSet("ForcePerception", a_Self, a_Other, gEAIMode_Avoid, gEReason_Damage);
        // A hit from the last recorded attacker is taken more seriously: it can turn a running
        // fight around, and it rules out avoiding.
        bool const bLastAttacker = a_Other == AILastAttackerOf(a_Self);
        if (AIModeOf(a_Self) == gEAIMode_Attack)
        {
            // In a fight, a hit from the present target changes nothing. A hit from someone else
            // is overlooked too, unless he is the last recorded attacker or self fights in the
            // Passive mode; then self turns on him, and the force flag is set for that switch.
            if (a_Other == AITargetOf(a_Self) ||
                (!bLastAttacker && PSCombatSystem(a_Self).GetFightAIMode() != gECombatFightAIMode_Passive))
                return 0;
            AssessRecord().SetForce(true);
            return AssessSet("ForcePerception", a_Self, a_Other, gEAIMode_Attack, gEReason_Damage);
        }
        // Outside a fight self backs off from a newcomer when it is watching, not brave or
        // friendly to him. A brave NPC in its routine that is hit by a neutral other attacks.
        bool const bAvoid = !bLastAttacker && (AIModeOf(a_Self) == gEAIMode_Watch || !AIIs(g_AIIsBrave, a_Self) ||
                                               AIAttitude(a_Self, a_Other) == gEAttitude_Friendly);
        return AssessSet("ForcePerception", a_Self, a_Other, bAvoid ? gEAIMode_Avoid : gEAIMode_Attack,
                         gEReason_Damage);
    }

    // Self saw the victim (other) being hurt by the victim's attacker.
    TS_ASSESSMENT(AssessOtherDamage)
    {
        // The call names the victim; the attacker is looked up from it and becomes the target of
        // the reaction.
        Entity const Attacker = AIAttackerOf(a_Other);
        if (WantToIgnoreHit(a_Other, Attacker) || AIIs(g_AIIsAmbientCreature, a_Other) ||
            AIIs(g_AIIsAmbientCreature, a_Self) || AIIs(g_AIIsLivestock, a_Self) ||
            (Attacker.IsPlayer() && AIIs(g_AIIsInPlayerParty, a_Self)))
            return 0;
        bool const      bLivestock = AIIs(g_AIIsLivestock, a_Other);
        gEReason const  enuReason  = bLivestock ? gEReason_DamageLivestock : gEReason_Damage;
        gEComment const enuComment = bLivestock ? gEComment_Livestock : gEComment_None;
        // Kept in a variable because both branches below depend on it; a witness who perceived
        // nothing ends with 0.
        bool const      bPerceived = PerceptionVictim(a_Self, a_Other);
        if (AIAttitude(a_Self, a_Other) == gEAttitude_Friendly && AIAttitude(a_Self, Attacker) != gEAttitude_Friendly &&
            bPerceived)
        {
            // Friendly to the victim but not to the attacker: self steps in. For livestock the say
            // argument is left as it is.
            AssessSet("ForcePerception", a_Self, Attacker, gEAIMode_Attack, enuReason);
            if (!bLivestock)
                AssessRecord().SetSayArgument(1);
        }
        else if (bPerceived)
        {
            // A witness who takes no side just observes. A criminal one returns early, so no
            // comment on the player is recorded for it.
            AssessSet("ForcePerception", a_Self, Attacker, gEAIMode_Observe, enuReason);
            AssessRecord().SetSayArgument(1);
            if (AIIs(g_AIIsCriminal, a_Self))
                return 1;
        }
        else
            return 0;
        AssessRecord().SetPlayerComment(a_Self, Attacker, enuComment);
        return 1;
    }

    // Follows the rules of AssessDamage for an NPC outside a fight, but has no branch for one that
    // is already attacking, and leaves out the player and attackers who are down or dead.
    TS_ASSESSMENT(AssessFrost)
    {
        if (a_Self.IsPlayer() || AIIsDownOrDead(a_Other) || AIIs(g_AIIsAmbientCreature, a_Self))
            return 0;
        gEAIMode enuMode = gEAIMode_Attack;
        if (AIIs(g_AIIsLivestock, a_Self))
            enuMode = gEAIMode_Avoid;
        else if (a_Other != AILastAttackerOf(a_Self) &&
                 (AIModeOf(a_Self) == gEAIMode_Watch || !AIIs(g_AIIsBrave, a_Self) ||
                  AIAttitude(a_Self, a_Other) == gEAttitude_Friendly))
            enuMode = gEAIMode_Avoid;
        return AssessSet("PerceiveFrost", a_Self, a_Other, enuMode, gEReason_Frost);
    }

    // NPCs that targeted the transformed player keep after him.
    TS_ASSESSMENT(AssessTransform)
    {
        // Without the test for None, an NPC that has no target would match an empty other and be
        // sent after the player.
        if (a_Other == None || a_Other != AITargetOf(a_Self))
            return 0;
        AssessRecord().SetForce(true);
        // Mode and reason are read from self and written back unchanged, so just the target moves
        // to the player.
        return AssessSet("ForcePerception", a_Self, Entity::GetPlayer(), AIModeOf(a_Self), AIReasonOf(a_Self));
    }

    TSI32 AssessIllusionWith(char const * a_pcTest, Entity const & a_Self, Entity const & a_Other)
    {
        // Illusions work on humans outside the player's party. Female NPCs observe from where they
        // are; the others walk up to the illusion, with Observe as the mode for those who join.
        if (PSNpc(a_Self).PropertySpecies != gESpecies_Human || AIIs(g_AIIsInPlayerParty, a_Self))
            return 0;
        if (PSNpc(a_Self).PropertyGender == gEGender_Female)
            return AssessSet(a_pcTest, a_Self, a_Other, gEAIMode_Observe, gEReason_Illusion);
        AssessRecord().SetFields(g_ScriptOf(a_pcTest), a_Self, a_Other, gEAIMode_GotoBody, gEReason_Illusion,
                                 gEAIMode_Observe);
        return 1;
    }

    TS_ASSESSMENT(AssessIllusionBegin)
    {
        return AssessIllusionWith("PerceiveIllusionBegin", a_Self, a_Other);
    }

    TS_ASSESSMENT(AssessIllusion)
    {
        return AssessIllusionWith("PerceiveIllusion", a_Self, a_Other);
    }

    TS_ASSESSMENT(AssessIllusionEnd)
    {
        (void)a_Other;
        // An NPC busy with something else by now is left alone.
        if (AIReasonOf(a_Self) != gEReason_Illusion)
            return 0;
        // An observer goes straight back to its routine. This answers 1 without filling the
        // record, because the routine has already been continued here.
        if (AIModeOf(a_Self) != gEAIMode_GotoBody)
        {
            PSRoutine(a_Self).AIContinueRoutine();
            return 1;
        }
        SaySVMLimitedByReason(a_Self, None, bCString("IllusionGone"), 2, 3.0f, 3);
        // An NPC on its way to the illusion has lost its goal, so it is switched to observing with
        // no target and no reason.
        AssessRecord().SetForce(true);
        return AssessSet("ForcePerception", a_Self, None, gEAIMode_Observe, gEReason_None);
    }

    TS_ASSESSMENT(AssessStandUp)
    {
        // The test for None keeps an NPC without a target from matching an empty other.
        if (a_Other == None || a_Other != AITargetOf(a_Self))
            return 0;
        // An NPC that was not walking to the body checks whether it can react under the
        // player-room assessment instead; one that was walking there returns to its routine, as
        // there is no body left to reach.
        if (AIModeOf(a_Self) != gEAIMode_GotoBody)
            return AssessRecord().CanReact(a_Self, a_Other, g_ScriptOf("AssessPlayerRoom")) ? 1 : 0;
        AssessRecord().SetForce(true);
        return AssessSet("ForcePerception", a_Self, None, gEAIMode_Routine, gEReason_None);
    }

    // A filter for item searches: a weapon self dropped (not a mission
    // item); the record is left alone.
    TS_ASSESSMENT(AssessWeaponOwner)
    {
        // The null test has to stand first, since the owner is read through this pointer.
        // Comparing instances alone would let an item without an owner match an empty self, which
        // the test for None prevents.
        auto const * pInteraction = g_GetInventoryComponent<gCInteraction_PS>(a_Other.GetInstance());
        PSItem const Item(a_Other);
        if (!pInteraction || pInteraction->GetOwner().GetEntity() != a_Self.GetInstance() || a_Self == None ||
            !Item.IsDropped() || Item.IsMissionItem() || !IsWeapon(a_Other))
            return 0;
        return 1;
    }

    // --- combined assessments ---------------------------------------------------------------------------

    // The candidates' proxies are resolved once, on the first call. The
    // single assessments read the pair and fill the record, and change
    // nothing the perception rule (CanPerceive) reads: the rule is asked
    // once for the pair instead of before each of them. A pair it refuses
    // leaves the record cleared, as each refused candidate does.
    template <std::size_t N>
    TSI32 AssessCollect(Entity const & a_Self, Entity const & a_Other,
                        eCScriptProxyScript const * const (&a_arrCandidates)[N])
    {
        gSAIReaction &      Record = AssessRecord();
        gSAIReaction::CList arrCandidates;
        // A refused pair is passed on with one candidate, which is enough to clear the record.
        // Index 0 exists because an array cannot have length zero.
        if (!CanPerceive(a_Self, a_Other))
            Record.CollectIfPossible(arrCandidates, a_Self, a_Other, *a_arrCandidates[0]);
        else
            for (eCScriptProxyScript const * pCandidate : a_arrCandidates)
                Record.CollectIfPerceived(arrCandidates, a_Self, a_Other, *pCandidate);
        return Record.SelectFromList(arrCandidates) ? 1 : 0;
    }

    TS_ASSESSMENT(AssessActive)
    {
        // What an NPC may do about someone it perceives in general. The entries are script names,
        // so each has to match a registered assessment.
        static eCScriptProxyScript const * const s_arrCandidates[] = {
            &g_ScriptOf("AssessAttacker"), &g_ScriptOf("AssessLastFightAgainstPlayer"),
            &g_ScriptOf("AssessEnemy"),    &g_ScriptOf("AssessRaider"),
            &g_ScriptOf("AssessNuisance"), &g_ScriptOf("AssessFighter"),
            &g_ScriptOf("AssessAvoider")};
        return AssessCollect(a_Self, a_Other, s_arrCandidates);
    }

    TS_ASSESSMENT(AssessNearestTarget)
    {
        // Differs from the list in AssessActive by one entry: the running fight against the player
        // is included, and AssessAvoider is left out.
        static eCScriptProxyScript const * const s_arrCandidates[] = {&g_ScriptOf("AssessAttacker"),
                                                                      &g_ScriptOf("AssessLastFightAgainstPlayer"),
                                                                      &g_ScriptOf("AssessRunningFightAgainstPlayer"),
                                                                      &g_ScriptOf("AssessEnemy"),
                                                                      &g_ScriptOf("AssessRaider"),
                                                                      &g_ScriptOf("AssessNuisance"),
                                                                      &g_ScriptOf("AssessFighter")};
        return AssessCollect(a_Self, a_Other, s_arrCandidates);
    }

    // A body-walk candidate: to the body, the others join as observers.
    void AssessAppendGotoBody(gSAIReaction::CList & a_arrList, char const * a_pcTest, Entity const & a_Self,
                              Entity const & a_Body, gEReason a_enuReason)
    {
        // Fill and append belong together: the next candidate overwrites the shared record.
        AssessRecord().SetFields(g_ScriptOf(a_pcTest), a_Self, a_Body, gEAIMode_GotoBody, a_enuReason,
                                 gEAIMode_Observe);
        AssessRecord().AppendTo(a_arrList);
    }

    TS_ASSESSMENT(AssessDead)
    {
        // The wishes do not exclude each other, so up to three candidates compete for the same
        // body and the selection picks between them.
        gSAIReaction::CList arrCandidates;
        if (WantToInspect(a_Self, a_Other))
            AssessAppendGotoBody(arrCandidates, "PerceiveActive_See", a_Self, a_Other, gEReason_Inspect);
        if (WantToRansack(a_Self, a_Other))
            AssessAppendGotoBody(arrCandidates, "PerceiveActive_See", a_Self, a_Other, gEReason_Ransack);
        if (AIIs(g_AIWantToEat, a_Self, a_Other))
            AssessAppendGotoBody(arrCandidates, "PerceiveActive_See", a_Self, a_Other, gEReason_Eat);
        return AssessRecord().SelectFromList(arrCandidates) ? 1 : 0;
    }

    TS_ASSESSMENT(AssessDown)
    {
        // As with the dead, but for a body that is still alive: enslaving and finishing take the
        // place of inspecting and eating.
        gSAIReaction::CList arrCandidates;
        if (WantToEnslave(a_Self, a_Other))
            AssessAppendGotoBody(arrCandidates, "PerceiveActive_See", a_Self, a_Other, gEReason_Raider);
        if (WantToFinish(a_Self, a_Other))
            AssessAppendGotoBody(arrCandidates, "PerceiveActive_See", a_Self, a_Other, gEReason_Finish);
        if (WantToRansack(a_Self, a_Other))
            AssessAppendGotoBody(arrCandidates, "PerceiveActive_See", a_Self, a_Other, gEReason_Ransack);
        return AssessRecord().SelectFromList(arrCandidates) ? 1 : 0;
    }

    // What defeat and murder share: the witness near the player accepts his
    // weapon for a while, and one who fought the winner or the loser goes
    // on with a fight it finds.
    void AssessJoinFights(gSAIReaction::CList & a_arrList, Entity const & a_Self, Entity const & a_Victim,
                          Entity const & a_Winner)
    {
        // The stamp is what WantToToleratePlayerWeapon reads, so the witness accepts the weapon
        // for the next 10 seconds. It is written even when no reaction comes of the assessment.
        if (a_Self.GetDistanceTo(Entity::GetPlayer()) <= 1000.0f)
            PSNpc(a_Self).PropertyPlayerWeaponTimestamp = Entity::GetPlayingTimeInSeconds();
        // Self was after the winner: it looks for a fight to join, and the force flag is set when
        // it is not attacking yet.
        if (a_Winner != None && a_Winner == AITargetOf(a_Self))
        {
            if (AIModeOf(a_Self) != gEAIMode_Attack)
                AssessRecord().SetForce(true);
            if (AssessRecord().FindAmongNPCs(a_Self, g_ScriptOf("AssessFighter")))
                AssessRecord().AppendTo(a_arrList);
        }
        // Self was after the loser, who is now out of the fight, so it looks for its next target
        // among all the reasons that AssessNearestTarget covers.
        if (a_Victim != None && a_Victim == AITargetOf(a_Self))
        {
            AssessRecord().SetForce(true);
            if (AssessRecord().FindAmongNPCs(a_Self, g_ScriptOf("AssessNearestTarget")))
                AssessRecord().AppendTo(a_arrList);
        }
    }

    TS_ASSESSMENT(AssessDefeat)
    {
        Entity const    Winner = AIAttackerOf(a_Other);
        gEComment const enuComment =
            PSNpc(a_Other).PropertyGuild == gEGuild_Inq ? gEComment_DefeatInquisition : gEComment_Defeat;
        gSAIReaction::CList arrCandidates;
        // Runs first because it uses the shared record for its own search; the candidates below
        // refill it afterwards.
        AssessJoinFights(arrCandidates, a_Self, a_Other, Winner);
        gEAttitude const enuToLoser = AIAttitude(a_Self, a_Other);
        // Avenging the loser takes all of these: self is friendly to him but not to the winner,
        // the defeat was not fair, the hits were not to be ignored, and self perceived the victim.
        if (enuToLoser == gEAttitude_Friendly && AIAttitude(a_Self, Winner) != gEAttitude_Friendly &&
            !HasFairlyDefeated(Winner, a_Other) && !WantToIgnoreHit(a_Other, Winner) &&
            PerceptionVictim(a_Self, a_Other))
        {
            AssessSet("ForcePerception", a_Self, Winner, gEAIMode_Attack, gEReason_Defeat);
            AssessRecord().AppendTo(arrCandidates);
        }
        if (WantToEnslave(a_Self, a_Other))
            AssessAppendGotoBody(arrCandidates, "PerceiveVictim", a_Self, a_Other, gEReason_Raider);
        if (WantToFinish(a_Self, a_Other))
            AssessAppendGotoBody(arrCandidates, "PerceiveVictim", a_Self, a_Other, gEReason_Finish);
        if (WantToRansack(a_Self, a_Other))
            AssessAppendGotoBody(arrCandidates, "PerceiveVictim", a_Self, a_Other, gEReason_Ransack);
        // Besides any attack or walk to the body, a witness who does not dislike the loser can
        // simply observe. The comment on the player goes into the record before it is appended, so
        // that it belongs to this candidate.
        if (AssessFriendlyOrNeutral(enuToLoser))
        {
            AssessSet("PerceiveVictim", a_Self, a_Other, gEAIMode_Observe, gEReason_Defeat);
            AssessRecord().SetPlayerComment(a_Self, Winner, enuComment);
            AssessRecord().AppendTo(arrCandidates);
        }
        return AssessRecord().SelectFromList(arrCandidates) ? 1 : 0;
    }

    TS_ASSESSMENT(AssessMurder)
    {
        Entity const     Murderer = AIAttackerOf(a_Other);
        PSNpc            Victim(a_Other);
        gEAttitude const enuToVictim = AIAttitude(a_Self, a_Other);
        // A friendly or neutral witness who sees the victim sets this flag, so a true value does
        // not prove that anything was taken from the body.
        if (!Victim.PropertyRansacked && AssessFriendlyOrNeutral(enuToVictim) && PerceptionActiveSee(a_Self, a_Other))
            Victim.PropertyRansacked = true;
        gSAIReaction::CList arrCandidates;
        AssessJoinFights(arrCandidates, a_Self, a_Other, Murderer);

        bool const bLivestock = AIIs(g_AIIsLivestock, a_Other);
        // Crime and reason are kept apart: for an ambient creature the crime becomes None while
        // the reason stays Murder, and livestock changes both.
        gECrime    enuCrime   = gECrime_Murder;
        gEReason   enuReason  = gEReason_Murder;
        if (bLivestock)
        {
            enuCrime  = gECrime_MurderLivestock;
            enuReason = gEReason_MurderLivestock;
        }
        else if (AIIs(g_AIIsAmbientCreature, a_Other))
            enuCrime = gECrime_None;
        // The deed is excused when the hit was to be ignored, when either side counts for
        // IsWannabeNormal, when the witness belongs to the murdering player's party, or when a
        // Kill reason toward the player is on record. That record is read from the victim if the
        // player is the murderer, otherwise from the murderer.
        bool const bExcused = WantToIgnoreHit(a_Other, Murderer) || IsWannabeNormal(a_Other) ||
                              IsWannabeNormal(Murderer) || (Murderer.IsPlayer() && AIIs(g_AIIsInPlayerParty, a_Self)) ||
                              PSNpc(Murderer.IsPlayer() ? a_Other : Murderer).PropertyLastPlayerAR == gEReason_Kill;
        // A lock toward the player (Friendly) keeps a witness from blaming him.
        bool const bBlames = !Murderer.IsPlayer() || PSNpc(a_Self).PropertyAttitudeLock != gEAttitude_Friendly;

        // Cowards stay out of a murder, but for livestock even a witness who is not brave attacks.
        // A neutral witness does not get here.
        if (enuToVictim == gEAttitude_Friendly && bBlames && !bExcused &&
            (AIIs(g_AIIsBrave, a_Self) || enuReason == gEReason_MurderLivestock) && PerceptionVictim(a_Self, a_Other))
        {
            AssessSet("ForcePerception", a_Self, Murderer, gEAIMode_Attack, enuReason);
            AssessRecord().SetPlayerCrime(a_Self, Murderer, enuCrime);
            AssessRecord().AppendTo(arrCandidates);
        }
        if (WantToRansack(a_Self, a_Other))
            AssessAppendGotoBody(arrCandidates, "PerceiveVictim", a_Self, a_Other, gEReason_Ransack);
        if (AIIs(g_AIWantToEat, a_Self, a_Other))
            AssessAppendGotoBody(arrCandidates, "PerceiveVictim", a_Self, a_Other, gEReason_Eat);
        // This candidate has no condition, so the list holds at least one entry when the selection
        // runs.
        AssessSet("PerceiveVictim", a_Self, a_Other, gEAIMode_Observe, enuReason);
        if (bLivestock)
        {
            // Criminals do not comment on killed livestock.
            if (!AIIs(g_AIIsCriminal, a_Self))
                AssessRecord().SetPlayerComment(a_Self, Murderer, gEComment_Livestock);
        }
        else if (AssessFriendlyOrNeutral(enuToVictim) && bBlames && !bExcused)
            AssessRecord().SetPlayerCrime(a_Self, Murderer, enuCrime);
        AssessRecord().AppendTo(arrCandidates);
        return AssessRecord().SelectFromList(arrCandidates) ? 1 : 0;
    }

#undef TS_ASSESSMENT
} // namespace
