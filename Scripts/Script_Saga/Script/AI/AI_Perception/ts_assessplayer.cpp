/*
 * Turns what the player does into a proposed reaction of an NPC, through functions registered as
 * scripts under their own names. An assessment tests a pair of NPC and other; it returns 0, or it
 * writes a perception test, a target, a mode and a reason into the one current gSAIReaction record
 * and returns 1. AssessPlayer runs several assessments over that shared record, gathers what they
 * leave in a list and lets SelectFromList decide; PlayerSelectBeforeTalk does the same in front of
 * a talk. The perception tests are named in the record by string, so a test and the assessment
 * that names it must be changed together. SendStartDialog and ZS_WaitForDialog form a separate
 * pair that parks NPCs during a conversation.
 */
#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptquestmanager.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/AI_Perception/ts_perception.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/combat/ts_combatenums.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/npc/ts_party_ps.h"

// How NPCs judge what the player does: the security level of places, the
// perception tests of the player's deeds, and the assessments of where he
// stands, what he carries, how he moves, what he takes, whether he comes
// to a gate, and whether the NPC has something important to tell him;
// and how NPCs reacting to someone wait while he talks.

namespace
{
    // These scripts are reached by name, not by a C++ call, so the text here must match the name
    // each one is registered under. IsGateGuard is asked through AIIs; the others are called
    // directly with a pair.
    gCScriptByName const s_PlayerIsGateGuard("IsGateGuard");
    gCScriptByName const s_PlayerWantToToleratePlayerWeapon("WantToToleratePlayerWeapon");
    gCScriptByName const s_PlayerStartSayCrimeRefuse("StartSayCrimeRefuse");
    gCScriptByName const s_PlayerStartSayRefuseTalk("StartSayRefuseTalk");
    gCScriptByName const s_PlayerEquipBestWeapons("EquipBestWeapons");
    gCScriptByName const s_PlayerResumeTask("ResumeTask");

    TSI32 PlayerResult(bool a_bValue)
    {
        return a_bValue ? 1 : 0;
    }

    // Gives a reference, not a copy: all assessments write to the same record. Whoever wants to
    // keep one result has to put it in a list before the next candidate runs, as
    // PlayerSelectBeforeTalk does.
    gSAIReaction & PlayerRecord()
    {
        return gSAIReaction::GetCurrent();
    }

    // The perception test is looked up by name and handed to the record; it is not run here. The
    // result is a constant 1 so that an assessment can end with "return PlayerSet(...)".
    TSI32 PlayerSet(char const * a_pcTest, Entity const & a_Self, Entity const & a_Other, gEAIMode a_enuMode,
                    gEReason a_enuReason)
    {
        PlayerRecord().Set(g_ScriptOf(a_pcTest), a_Self, a_Other, a_enuMode, a_enuReason);
        return 1;
    }

    // The player, not down or dead. Every candidate asks it first: the
    // mode is read here, without a call.
    bool PlayerIsUp(Entity const & a_Other)
    {
        if (!a_Other.IsPlayer())
            return false;
        gEAIMode const enuMode = PSRoutine::GetAIModeOf(a_Other);
        return enuMode != gEAIMode_Down && enuMode != gEAIMode_Dead;
    }

    bool PlayerIsSneaking(Entity const & a_Player)
    {
        return PSRoutine(a_Player).PropertyAniState.Get() == gEAniState_Sneak;
    }

    bool PlayerSeeNear(Entity const & a_Self, Entity const & a_Other)
    {
        // The limit is inclusive, and the distance is compared first, so sight is checked only for
        // pairs within 700.
        return a_Self.GetDistanceTo(a_Other) <= 700.0f && PerceptionCanSee(a_Self, a_Other);
    }

    bool PlayerIsHuman(Entity const & a_Entity)
    {
        gCNPC_PS const * const pNpc = PSNpc::ComponentOf(a_Entity);
        // An entity without the NPC component counts as not human.
        return pNpc && pNpc->GetSpecies().GetValue() == gESpecies_Human;
    }

    // One property of the character component, read without the wrapper
    // (the candidates ask them of every perceiving NPC).
    gEAttitude NpcAttitudeLock(Entity const & a_Entity)
    {
        gCNPC_PS const * const pNpc = PSNpc::ComponentOf(a_Entity);
        // Without the component the result is the zero value of the enumeration, so callers always
        // get something they can compare.
        return pNpc ? pNpc->GetAttitudeLock().GetValue() : gEAttitude();
    }

    bCString NpcGroup(Entity const & a_Entity)
    {
        gCNPC_PS const * const pNpc = PSNpc::ComponentOf(a_Entity);
        // Without the component the group is an empty string, which cannot match the "Peasant"
        // that AssessPlayerAtCowsHead looks for.
        return pNpc ? pNpc->GetGroup() : bCString();
    }

    // Not a guide of the player, nor one whose attitude is locked Friendly.
    bool PlayerMayJudge(Entity const & a_Self)
    {
        // Both halves must hold. The room and sneaking assessments ask this; the weapon assessment
        // looks at the attitude towards the player instead.
        return PSParty(a_Self).PropertyPartyMemberType.Get() != gEPartyMemberType_PlayerGuide &&
               NpcAttitudeLock(a_Self) != gEAttitude_Friendly;
    }

    // --- security levels -----------------------------------------------------------------------------------

    // A missing NPC is neither.
    bool PlayerIsInactiveOrDead(char const * a_pcName)
    {
        Entity const Npc = Entity::GetEntity(bCString(a_pcName));
        // Because a missing NPC gives false, the place keeps its stricter level: if
        // Inq_Guard_Temple does not exist, SL_Temple stays Forbidden.
        if (Npc == None)
            return false;
        // Either condition is enough: a living guard whose status is Inactive lowers the level
        // just as a dead one does.
        return PSNpc(Npc).PropertyGuardStatus.Get() == gEGuardStatus_Inactive || AIModeOf(Npc) == gEAIMode_Dead;
    }

    bool PlayerIsMageOrInquisitor()
    {
        // The guild is read afresh at every call, so a player who changes guild gets the new level
        // at the next query.
        gEGuild const enuGuild = PSNpc(Entity::GetPlayer()).PropertyGuild.Get();
        return enuGuild == gEGuild_Mag || enuGuild == gEGuild_Inq;
    }

    bool PlayerVariable(char const * a_pcName)
    {
        // What counts is that the variable exists; its value is not looked at here.
        return InfoSystem::ExistsGameVariable(bCString(a_pcName));
    }

// The expression is evaluated at each call, so a change in the story shows at once. The script
// arguments stay unnamed because a level depends on the player and the story, not on who asks.
// NAME serves as function name and registered script name alike, so renaming an entry renames the
// script.
#define TS_SECURITY_LEVEL(NAME, EXPRESSION)                                                                            \
    std::intptr_t NAME(gCScriptProcessingUnit *, void *, void *, std::intptr_t)                                        \
    {                                                                                                                  \
        return EXPRESSION;                                                                                             \
    }                                                                                                                  \
    gCScriptRegistration const s_Reg##NAME(#NAME, &NAME, __FILE__);

    // Where conditions are chained, the first that holds wins. In SL_DonHouseHarbour the variable
    // MON gives None even while Dudozavav is alive and active; without it, his being dead or
    // inactive gives Public, and otherwise the house is Forbidden. The lowered level matters:
    // AssessTheft lets the taking pass at None but still judges it at Public, and AssessPlayerRoom
    // still minds sneaking at Public.
    TS_SECURITY_LEVEL(SL_Public, gESecurityLevel_Public)
    TS_SECURITY_LEVEL(SL_Watched, gESecurityLevel_Watched)
    TS_SECURITY_LEVEL(SL_Forbidden, gESecurityLevel_Forbidden)
    TS_SECURITY_LEVEL(SL_Inquisition, PlayerIsMageOrInquisitor() ? gESecurityLevel_Public : gESecurityLevel_Inquisition)
    TS_SECURITY_LEVEL(SL_MageRoom, PlayerIsMageOrInquisitor() ? gESecurityLevel_Public : gESecurityLevel_Forbidden)
    TS_SECURITY_LEVEL(SL_NoviceRoom, PlayerIsMageOrInquisitor() ? gESecurityLevel_Public : gESecurityLevel_Watched)
    TS_SECURITY_LEVEL(SL_Graveyard, PlayerIsInactiveOrDead("Zoru") ? gESecurityLevel_None : gESecurityLevel_Inquisition)
    TS_SECURITY_LEVEL(SL_Vulcan, PlayerIsInactiveOrDead("Inq_Sentinel_GateGuard") ? gESecurityLevel_None
                                                                                  : gESecurityLevel_Inquisition)
    TS_SECURITY_LEVEL(SL_Casern, PlayerIsInactiveOrDead("Inq_Guard_HarbourCasern") ? gESecurityLevel_None
                                                                                   : gESecurityLevel_Inquisition)
    TS_SECURITY_LEVEL(SL_Temple,
                      PlayerIsInactiveOrDead("Inq_Guard_Temple") ? gESecurityLevel_Public : gESecurityLevel_Forbidden)
    TS_SECURITY_LEVEL(SL_DonHouseHarbour, PlayerVariable("MON")                 ? gESecurityLevel_None
                                          : PlayerIsInactiveOrDead("Dudozavav") ? gESecurityLevel_Public
                                                                                : gESecurityLevel_Forbidden)
    TS_SECURITY_LEVEL(SL_DonTemple,
                      QuestManager::IsSucceeded(bCString("Don_WantsBackHisHarbour")) || PlayerVariable("CAP")
                          ? gESecurityLevel_None
                          : (PlayerVariable("DonTemple_Public") ? gESecurityLevel_Public : gESecurityLevel_Forbidden))
    TS_SECURITY_LEVEL(SL_DonPrivateRoom,
                      PlayerVariable("DonPrivateRoom_Public") ? gESecurityLevel_None : gESecurityLevel_Forbidden)
    TS_SECURITY_LEVEL(SL_BrogarsHut, PlayerVariable("BrogarsHut_None") ? gESecurityLevel_None : gESecurityLevel_Watched)

#undef TS_SECURITY_LEVEL

    // --- perception tests ----------------------------------------------------------------------------------

    // Heard: not sneaking, not standing still, not climbing, not falling.
    bool PlayerIsAudible(Entity const & a_Player)
    {
        return !PlayerIsSneaking(a_Player) && !a_Player.IsStanding() && !a_Player.IsClimbing() && !a_Player.IsFalling();
    }

    bool PlayerPerceiveRoom(Entity const & a_Self)
    {
        // The player is fetched here, so the result does not depend on the Other the script was
        // called with.
        Entity const Player    = Entity::GetPlayer();
        float const  fDistance = a_Self.GetDistanceTo(Player);
        // Sight within 1000 settles it, however quiet the player is.
        if (fDistance <= 1000.0f && PerceptionCanSee(a_Self, Player))
            return true;
        // From here on only hearing can succeed, so a player who sneaks or stands still out of
        // sight goes unnoticed even in the same room.
        if (!PlayerIsAudible(Player))
            return false;
        Entity const Room = a_Self.GetRoom();
        // An NPC outside any room hears by distance alone: steps at 900 behind a wall are noticed,
        // at 1100 they are not.
        if (Room == None)
            return fDistance <= 1000.0f;
        Entity const PlayerRoom = Player.GetRoom();
        // Inside a room there is no distance limit; sharing the room is enough.
        if (Room == PlayerRoom)
            return true;
        bCString const strGroup = Room.GetAIZoneGroup();
        // Neighbouring rooms count as one when their zone groups match. The empty check is needed
        // because two rooms without a group would otherwise compare equal and be taken as
        // connected.
        return !strGroup.IsEmpty() && strGroup == PlayerRoom.GetAIZoneGroup();
    }

    bool PlayerPerceiveImportantInfo(Entity const & a_Self, Entity const & a_Other)
    {
        if (a_Self.GetDistanceTo(a_Other) > 500.0f)
            return false;
        float const fGround = PSCharacterMovement(a_Other).GetDistanceToGround();
        // The player may be up to 200 above the ground, and a negative distance passes as well; at
        // 250 the test fails before sight is checked. AssessPlayerAtGate uses the same height
        // limit.
        return (fGround < 0.0f || fGround <= 200.0f) && PerceptionCanSee(a_Self, a_Other);
    }

    // The object of a theft is what the player handles now (his current
    // interaction target); without one only the player counts.
    bool PlayerPerceiveTheft(Entity const & a_Self)
    {
        Entity const Player = Entity::GetPlayer();
        Entity const Object = PSInteraction(Player).GetCurrentTarget();
        // Nearness and sight need not come from the same thing: an NPC 600 from the chest that can
        // see the player 900 away perceives the theft.
        bool const   bNear  = a_Self.GetDistanceTo(Player) <= 700.0f || a_Self.GetDistanceTo(Object) <= 700.0f;
        return bNear && (PerceptionCanSee(a_Self, Player) || (Object != None && PerceptionCanSee(a_Self, Object)));
    }

// Self and Other are the names the expressions below are written with; they refer into Call, which
// lives until the function returns. The cast to void keeps tests that do not use Other free of a
// warning.
#define TS_PLAYER_TEST(NAME, EXPRESSION)                                                                               \
    std::intptr_t NAME(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)               \
    {                                                                                                                  \
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);                                                           \
        Entity const &     Self  = Call.Self;                                                                          \
        Entity const &     Other = Call.Other;                                                                         \
        (void)Other;                                                                                                   \
        return PlayerResult(EXPRESSION);                                                                               \
    }                                                                                                                  \
    gCScriptRegistration const s_Reg##NAME(#NAME, &NAME, __FILE__);

    // PerceiveTarget accepts the NPC's current target at any distance and unseen; anyone else must
    // be seen within 700. PerceivePlayerOnAnimalSleep is the one that turns humanoids away, and it
    // goes by hearing within 500 instead of sight.
    TS_PLAYER_TEST(PerceivePlayerRoom, PlayerPerceiveRoom(Self))
    TS_PLAYER_TEST(PerceiveTarget, Other == AITargetOf(Self) || PlayerSeeNear(Self, Other))
    TS_PLAYER_TEST(PerceivePlayerAtGate,
                   Other.IsPlayer() && Self.GetDistanceTo(Other) <= 500.0f && PerceptionCanSee(Self, Other))
    TS_PLAYER_TEST(PerceiveImportantInfo, PlayerPerceiveImportantInfo(Self, Other))
    TS_PLAYER_TEST(PerceivePlayerOnAnimalSleep,
                   !AIIs(g_AIIsHumanoid, Self) && PerceptionCanHear(Self, Other) && Self.GetDistanceTo(Other) <= 500.0f)
    TS_PLAYER_TEST(PerceiveTheft, PlayerPerceiveTheft(Self))

#undef TS_PLAYER_TEST

    // The right hand's item, else the left hand's; not while carrying.
    std::intptr_t HasDangerousWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // While the combat mode is Carry the answer is 0, whatever the hands hold.
        if (PSCombatSystem(Call.Self).GetCombatMode() == gECombatMode_Carry)
            return 0;
        PSInventory const Inventory(Call.Self);
        int               iStack = Inventory.GetRightHoldStack();
        // An index below 0 stands for an empty hand, and a right-hand stack without a valid item
        // also leads on to the left. A valid but harmless item on the right ends the search: the
        // answer is then 0 even with a weapon on the left.
        if (iStack < 0 || !PSItem(Inventory.GetTemplateItem(iStack)).IsValid())
            iStack = Inventory.GetLeftHoldStack();
        if (iStack < 0)
            return 0;
        PSItem const Held(Inventory.GetTemplateItem(iStack));
        return PlayerResult(Held.IsValid() && Held.IsDangerousWeapon());
    }

    // Answers 1 without reading its arguments; the player's presence in a room is judged in
    // AssessPlayerRoom.
    std::intptr_t OnPlayerChangedRoom(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    // --- assessments ---------------------------------------------------------------------------------------

#define TS_PLAYER_ASSESSMENT(NAME)                                                                                     \
    TSI32         NAME##Of(Entity const & a_Self, Entity const & a_Other);                                             \
    std::intptr_t NAME(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)               \
    {                                                                                                                  \
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);                                                           \
        return NAME##Of(Call.Self, Call.Other);                                                                        \
    }                                                                                                                  \
    gCScriptRegistration const s_Reg##NAME(#NAME, &NAME, __FILE__);                                                    \
    TSI32                      NAME##Of(Entity const & a_Self, Entity const & a_Other)

    // By the level at the player: threatened where forbidden, observed
    // where watched, and in a public place only while he sneaks.
    TS_PLAYER_ASSESSMENT(AssessPlayerRoom)
    {
        // Only a humanoid outside the player's party that is friendly to the room minds who is in
        // it. The level is evaluated after these tests, for NPCs that could react at all.
        if (!PlayerIsUp(a_Other) || !AIIs(g_AIIsHumanoid, a_Self) || AIIs(g_AIIsInPlayerParty, a_Self) ||
            !PlayerMayJudge(a_Self) || AIAttitudeToRoomOf(a_Self, a_Other) != gEAttitude_Friendly)
            return 0;
        gESecurityLevel const enuLevel = EvaluateStoryLocation(a_Other);
        // The comparison also takes in levels ordered above Forbidden, while Watched and Public
        // are matched exactly. A level that meets none of the three conditions gives 0 and leaves
        // the record unset.
        if (enuLevel >= gESecurityLevel_Forbidden)
            return PlayerSet("PerceivePlayerRoom", a_Self, a_Other, gEAIMode_Threaten, gEReason_PlayerRoom);
        if (enuLevel == gESecurityLevel_Watched)
            return PlayerSet("PerceivePlayerRoom", a_Self, a_Other, gEAIMode_Observe, gEReason_PlayerRoom);
        // A different test is named here: PerceiveTarget needs sight within 700, or the player as
        // the current target, and hearing plays no part in it.
        if (enuLevel == gESecurityLevel_Public && PlayerIsSneaking(a_Other))
            return PlayerSet("PerceiveTarget", a_Self, a_Other, gEAIMode_Observe, gEReason_PlayerRoom);
        return 0;
    }

    // Other is the bed; its own sleeping point the NPC notices anywhere,
    // another bed only in a watched room it is friendly to.
    TS_PLAYER_ASSESSMENT(AssessPlayerUseBed)
    {
        Entity const Player = Entity::GetPlayer();
        // Player == None has to be tested as well: with nobody on the bed and no player, both
        // sides of the first comparison would be None and equal. The room comparison likewise
        // holds when neither of them is in a room, so an own bed outdoors still counts.
        if (PSInteraction(a_Other).GetCurrentUser() != Player || Player == None || AIIs(g_AIIsInPlayerParty, a_Self) ||
            !AIIs(g_AIIsHumanoid, a_Self) || AIIsDownOrDead(Player) || a_Self.GetRoom() != Player.GetRoom())
            return 0;
        bool const bOwnBed = PSNavigation(a_Self).GetSleepingPoint() == a_Other;
        // For another bed the player must really be in a room, since the comparison above also
        // passes when both rooms are None. The level is taken at the bed, not at the player.
        if (!bOwnBed && (Player.GetRoom() == None || AIAttitudeToRoomOf(a_Self, a_Other) != gEAttitude_Friendly ||
                         EvaluateStoryLocation(a_Other) != gESecurityLevel_Watched))
            return 0;
        // The record is aimed at the player, although the script was called with the bed as Other.
        return PlayerSet("ForcePerception", a_Self, Player, gEAIMode_Observe, gEReason_PlayerUseBed);
    }

    TS_PLAYER_ASSESSMENT(AssessPlayerWeapon)
    {
        // The weapon is looked for on the player, all the other traits but IsFighter on the NPC. A
        // Friendly attitude, or an answer of exactly 1 from the tolerance script, makes the NPC
        // overlook it.
        if (!PlayerIsUp(a_Other) || !AIIs(g_AIIsHumanoid, a_Self) || AIIs(s_PlayerIsGateGuard, a_Self) ||
            !AIIs(g_AIHasDangerousWeapon, a_Other) || AIAttitude(a_Self, a_Other) == gEAttitude_Friendly ||
            s_PlayerWantToToleratePlayerWeapon(a_Self, None) == 1 || AIIs(g_AIIsFighter, a_Other))
            return 0;
        // Bravery decides the strength: a brave NPC threatens, any other one just observes.
        return PlayerSet("PerceiveActive_SeeNear", a_Self, a_Other,
                         AIIs(g_AIIsBrave, a_Self) ? gEAIMode_Threaten : gEAIMode_Observe, gEReason_PlayerWeapon);
    }

    TS_PLAYER_ASSESSMENT(AssessPlayerSneaking)
    {
        // Neither the security level nor the attitude to the room is asked, so this applies in any
        // place. In a Public one AssessPlayerRoom can propose Observe for the same sneaking, but
        // with the reason PlayerRoom.
        if (!a_Other.IsPlayer() || !AIIs(g_AIIsHumanoid, a_Self) || AIIs(s_PlayerIsGateGuard, a_Self) ||
            AIIsDownOrDead(a_Other) || !PlayerIsSneaking(a_Other) || !PlayerMayJudge(a_Self) ||
            AIIs(g_AIIsInPlayerParty, a_Self))
            return 0;
        return PlayerSet("PerceiveActive_SeeNear", a_Self, a_Other, gEAIMode_Observe, gEReason_PlayerSneaking);
    }

    // Other is the object taken: a dropped item is nobody's, and a place
    // without security has no owner to mind.
    TS_PLAYER_ASSESSMENT(AssessTheft)
    {
        if (AIIs(g_AIIsInPlayerParty, a_Self) || !AIIs(g_AIIsHumanoid, a_Self))
            return 0;
        PSItem const Item(a_Other);
        // Other may be a container passed on by AssessPlayerLooting, so IsDropped is asked only
        // when the entity really is an item.
        if ((Item.IsValid() && Item.IsDropped()) || EvaluateStoryLocation(a_Other) == gESecurityLevel_None)
            return 0;
        Entity const Player = Entity::GetPlayer();
        // An NPC that is not friendly to the room, or whose attitude is locked Friendly, only
        // watches the theft; the others attack and note a crime. For example, a visitor in someone
        // else's house observes, while an inhabitant friendly to the room attacks.
        if (AIAttitudeToRoomOf(a_Self, a_Other) != gEAttitude_Friendly ||
            NpcAttitudeLock(a_Self) == gEAttitude_Friendly)
        {
            PlayerSet("PerceiveTheft", a_Self, Player, gEAIMode_Observe, gEReason_Theft);
            // A criminal observes without a comment; the result is 1 either way, because the
            // record is already filled.
            if (!AIIs(g_AIIsCriminal, a_Self))
                PlayerRecord().SetPlayerComment(a_Self, Player, gEComment_Theft);
            return 1;
        }
        PlayerSet("PerceiveTheft", a_Self, Player, gEAIMode_Attack, gEReason_Theft);
        // The crime is noted in the same record as the attack; it is not written to the NPC here.
        PlayerRecord().SetPlayerCrime(a_Self, Player, gECrime_Theft);
        return 1;
    }

    TS_PLAYER_ASSESSMENT(AssessPlayerLooting)
    {
        if (!PlayerIsUp(a_Other))
            return 0;
        Entity const Container = PSInteraction(a_Other).GetCurrentTarget();
        // Without an interaction target there is nothing to loot.
        if (Container == None)
            return 0;
        int const iUse = PSInteraction(Container).GetUseType();
        // Only chests and cupboards count, and only once the player is on his destination: a chest
        // he has targeted but not yet reached is no theft.
        if ((iUse != gEInteractionUseType_Chest && iUse != gEInteractionUseType_Cupboard) ||
            !PSNavigation(a_Other).IsOnDestination())
            return 0;
        // Calls the theft assessment directly with the container as Other, so the security level
        // and the attitude to the room are those at the container. What it writes to the record
        // stands as the result of this one.
        return AssessTheftOf(a_Self, Container);
    }

    TS_PLAYER_ASSESSMENT(AssessPlayerOnAnimalSleep)
    {
        // There is no test for humanoids here; the perception test named below rejects them.
        if (!PlayerIsUp(a_Other) || AIIs(g_AIIsInPlayerParty, a_Self))
            return 0;
        gEAttitude const enuAttitude = AIAttitude(a_Self, a_Other);
        // Hostile leads to an attack and Angry to a threat; every other attitude leaves the
        // sleeper alone.
        if (enuAttitude == gEAttitude_Hostile)
            return PlayerSet("PerceivePlayerOnAnimalSleep", a_Self, a_Other, gEAIMode_Attack, gEReason_Enemy);
        if (enuAttitude == gEAttitude_Angry)
            return PlayerSet("PerceivePlayerOnAnimalSleep", a_Self, a_Other, gEAIMode_Threaten, gEReason_Nuisance);
        return 0;
    }

    TS_PLAYER_ASSESSMENT(AssessEndPlayerFight)
    {
        (void)a_Other;
        // Only NPCs of the player's party are sent back to their routine, with no target; the
        // player himself is turned away first, whatever the party test would say of him.
        if (a_Self.IsPlayer() || !AIIs(g_AIIsInPlayerParty, a_Self))
            return 0;
        PlayerRecord().SetForce(true);
        return PlayerSet("ForcePerception", a_Self, None, gEAIMode_Routine, gEReason_None);
    }

    // A refusal line, when one is said, ends the assessment.
    TS_PLAYER_ASSESSMENT(AssessTalk)
    {
        // These conditions refuse silently: the NPC says nothing through the two refusal scripts
        // below.
        if (!a_Other.IsPlayer() || g_AIIsUpset(a_Self, a_Other) == 1 ||
            AIAttitude(a_Self, a_Other) == gEAttitude_Hostile || IsBotheredByRaider(a_Self, a_Other))
            return 0;
        gEAIMode const enuMode = AIModeOf(a_Self);
        // The two refusal scripts come last because calling them can make the NPC speak. The short
        // circuit keeps it to one line: once the crime refusal has answered 1, the second script
        // is not called.
        if (enuMode == gEAIMode_Threaten || enuMode == gEAIMode_Attack ||
            s_PlayerStartSayCrimeRefuse(a_Self, a_Other) == 1 || s_PlayerStartSayRefuseTalk(a_Self, a_Other) == 1)
            return 0;
        PlayerRecord().SetForce(true);
        return PlayerSet("ForcePerception", a_Self, a_Other, gEAIMode_Talk, gEReason_PlayerTalk);
    }

    // The hostile candidates an NPC weighs before talking to the player,
    // then the talk itself.
    TSI32 PlayerSelectBeforeTalk(Entity const & a_Self, Entity const & a_Player, char const * a_pcTest,
                                 gEReason a_enuReason)
    {
        // Resolved once and kept as addresses, so g_ScriptOf has to return references that outlive
        // the call.
        static eCScriptProxyScript const * const s_arrCandidates[] = {
            &g_ScriptOf("AssessLastFightAgainstPlayer"), &g_ScriptOf("AssessEnemy"), &g_ScriptOf("AssessRaider"),
            &g_ScriptOf("AssessFighter")};
        // The list is local, so this selection can run inside the one of AssessPlayer without
        // mixing the two lists.
        gSAIReaction::CList arrCandidates;
        for (eCScriptProxyScript const * pCandidate : s_arrCandidates)
            PlayerRecord().CollectIfPossible(arrCandidates, a_Self, a_Player, *pCandidate);
        // The talk is written only after the loop, because the candidates use the same record and
        // would overwrite it. It is then appended whether or not a hostile candidate was
        // collected.
        PlayerSet(a_pcTest, a_Self, a_Player, gEAIMode_Talk, a_enuReason);
        PlayerRecord().AppendTo(arrCandidates);
        return PlayerResult(PlayerRecord().SelectFromList(arrCandidates));
    }

    TS_PLAYER_ASSESSMENT(AssessImportantInfo)
    {
        if (!PlayerIsUp(a_Other) || AIIs(s_PlayerIsGateGuard, a_Self))
            return 0;
        gCNPC_PS const * const pNpc     = PSNpc::ComponentOf(a_Self);
        // Any one of the three is enough. An NPC that holds a crime against the player stays
        // silent unless its AI result is locked or it is a ghost; without a component the crime is
        // the zero value of its enumeration.
        bool const             bMayTell = (pNpc ? pNpc->GetLastPlayerCrime().GetValue() : gECrime()) == gECrime_None ||
                              PSRoutine(a_Self).PropertyLockAIResult.Get() ||
                              (pNpc && pNpc->GetSpecies().GetValue() == gESpecies_Ghost);
        // This check reaches to 700, while the PerceiveImportantInfo test named in the record
        // stops at 500 and also limits the height. A player seen at 600 passes here but would not
        // pass that test.
        if (!bMayTell || !PlayerIsHuman(a_Other) || !PlayerSeeNear(a_Self, a_Other) ||
            !a_Self.HasImportantInfo(a_Other))
            return 0;
        return PlayerSelectBeforeTalk(a_Self, a_Other, "PerceiveImportantInfo", gEReason_ImportantInfo);
    }

    // The guard's state moves on with the player's approach; a warning is
    // repeated only when the player has come more than 80 closer to the
    // guard point than at the last one.
    TS_PLAYER_ASSESSMENT(AssessPlayerAtGate)
    {
        PSNpc        Guard(a_Self);
        Entity const Point(static_cast<eCEntityProxy>(Guard.PropertyGuardPoint).GetEntity());
        if (!PlayerIsUp(a_Other) || !PlayerIsHuman(a_Other) ||
            Guard.PropertyGuardStatus.Get() == gEGuardStatus_Inactive || Point == None)
            return 0;
        // Beyond 500 the guard starts afresh, whatever warnings were given. The changes of status
        // here and below are written to the NPC and remain even when the assessment returns 0.
        if (a_Other.GetDistanceTo(a_Self) > 500.0f)
            Guard.PropertyGuardStatus = gEGuardStatus_Active;
        // The player has got past when he is nearer to the guard point than the guard: guard at
        // 300, player at 250 gives Behind. This has to follow the reset above, so that a player
        // who is far away but already past ends up Behind in the same call.
        if (Guard.PropertyGuardStatus.Get() == gEGuardStatus_Active &&
            a_Self.GetDistanceTo(Point) > a_Other.GetDistanceTo(Point))
            Guard.PropertyGuardStatus = gEGuardStatus_Behind;
        // Read again, since both steps above may have changed it.
        gEGuardStatus const enuStatus = Guard.PropertyGuardStatus.Get();
        if (enuStatus == gEGuardStatus_Behind || PSCharacterMovement(a_Other).GetDistanceToGround() > 200.0f)
            return 0;
        if (enuStatus == gEGuardStatus_Active)
            return PlayerSelectBeforeTalk(a_Self, a_Other, "PerceivePlayerAtGate", gEReason_GateGuard);
        // Inactive, Behind and Active have returned by now: after a first warning the guard talks
        // again, and any status left over means attack.
        gEAIMode const enuMode = enuStatus == gEGuardStatus_FirstWarnGiven ? gEAIMode_Talk : gEAIMode_Attack;
        // With a last distance of 400, a player now at 330 has gained 70 and is left alone; at 310
        // he has gained 90 and the guard reacts. The stored distance is only read here.
        if (Guard.PropertyLastDistToGuardPoint.Get() - a_Other.GetDistanceTo(Point) <= 80.0f)
            return 0;
        return PlayerSet("PerceivePlayerAtGate", a_Self, a_Other, enuMode, gEReason_GateGuard);
    }

    // A story event, once: a peasant who sees the player at Berta's skull
    // raises the village.
    TS_PLAYER_ASSESSMENT(AssessPlayerAtCowsHead)
    {
        // Made once and kept to the end, as the library's other fixed names.
        static bCString const * const s_pPeasant = new bCString("Peasant");
        // The cheap tests on the pair come before the lookup of the skull and the sight checks.
        if (!PlayerIsUp(a_Other) || !PlayerIsHuman(a_Other) || !AIIs(g_AIIsHumanoid, a_Self) ||
            NpcGroup(a_Self) != *s_pPeasant)
            return 0;
        Entity const Skull = Entity::GetEntity(bCString("It_Skull_Berta"));
        // The peasant must see the player, but a free line to the skull from either of them is
        // enough. Without a skull the function returns before the variable is set, so the event
        // stays open.
        if (Skull == None || !PerceptionCanSee(a_Self, a_Other) ||
            !(a_Other.IsFreeLOS(Skull, false) || a_Self.IsFreeLOS(Skull, false)))
            return 0;
        bCString const strDone("CowsHead_Attack");
        if (InfoSystem::ExistsGameVariable(strDone))
            return 0;
        // This marks the event as done as soon as the conditions hold, not when the reaction is
        // chosen: if SelectFromList later prefers another candidate, the event does not come back.
        InfoSystem::SetGameVariable(strDone, 1);
        Entity const Zudedi = Entity::GetEntity(bCString("Zudedi"));
        // These two are not the NPC being assessed, so their grievance is written to them directly
        // and not through the record. Either may be missing without stopping the rest.
        if (Zudedi != None)
            PSNpc(Zudedi).PropertyLastPlayerCrime = gECrime_MurderLivestock;
        Entity const Townswoman = Entity::GetEntity(bCString("Townswoman_Rich_03"));
        if (Townswoman != None)
        {
            PSNpc Npc(Townswoman);
            Npc.PropertyLastPlayerCrime = gECrime_MurderLivestock;
            Npc.PropertyBraveryOverride = gEBraveryOverride_Brave;
            // The club has to be in the inventory before EquipBestWeapons runs, or it could not be
            // among the weapons to choose from.
            PSInventory(Townswoman).AssureItems(Template(bCString("It_1H_Club")), 1, gEStackType_Normal);
            s_PlayerEquipBestWeapons(Townswoman, None);
        }
        return PlayerSet("ForcePerception", a_Self, a_Other, gEAIMode_Attack, gEReason_MurderLivestock);
    }

    // The candidates' proxies are resolved once, on the first call. The
    // candidates read the pair, fill the record and may write game
    // variables, other NPCs' crimes and inventories, but change nothing the
    // perception rule (CanPerceive) reads (modes, navigation, the player,
    // the cheat): the rule is asked once for the pair instead of before
    // each of them. A pair it refuses leaves the record cleared, as each
    // refused candidate does.
    TS_PLAYER_ASSESSMENT(AssessPlayer)
    {
        static eCScriptProxyScript const * const s_arrFirst[] = {
            &g_ScriptOf("AssessPlayerRoom"), &g_ScriptOf("AssessPlayerLooting"), &g_ScriptOf("AssessPlayerAtCowsHead")};
        static eCScriptProxyScript const &       s_ImportantInfo    = g_ScriptOf("AssessImportantInfo");
        static eCScriptProxyScript const * const s_arrWithoutInfo[] = {&g_ScriptOf("AssessPlayerWeapon"),
                                                                       &g_ScriptOf("AssessPlayerSneaking")};
        gSAIReaction &                           Record             = PlayerRecord();
        gSAIReaction::CList                      arrCandidates;
        // One candidate is enough to have the pair refused and the record cleared, so the others
        // are not tried.
        if (!CanPerceive(a_Self, a_Other))
            Record.CollectIfPossible(arrCandidates, a_Self, a_Other, *s_arrFirst[0]);
        else
        {
            // CollectIfPerceived belongs in this branch only: it relies on the rule having been
            // asked above.
            for (eCScriptProxyScript const * pCandidate : s_arrFirst)
                Record.CollectIfPerceived(arrCandidates, a_Self, a_Other, *pCandidate);
            // An NPC with something important to tell overlooks a drawn weapon and sneaking, but
            // not the room, looting or the skull, which have been collected already.
            if (!Record.CollectIfPerceived(arrCandidates, a_Self, a_Other, s_ImportantInfo))
                for (eCScriptProxyScript const * pCandidate : s_arrWithoutInfo)
                    Record.CollectIfPerceived(arrCandidates, a_Self, a_Other, *pCandidate);
        }
        return PlayerResult(Record.SelectFromList(arrCandidates));
    }

#undef TS_PLAYER_ASSESSMENT

    // --- dialogue start ------------------------------------------------------------------------------------

    // Those who were reacting to self wait while it talks: the ones with a
    // grievance (a theft, the room, the bed, a fight) until it has done,
    // the others go back to what they did.
    std::intptr_t SendStartDialog(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        for (Entity const & Npc : Entity::GetNPCs())
        {
            // Only NPCs whose current target is the one starting to talk, and who can perceive
            // him, are touched; all others carry on.
            if (Npc.IsPlayer() || AITargetOf(Npc) != Call.Self || !CanPerceive(Npc, Call.Self))
                continue;
            gEReason const enuReason = AIReasonOf(Npc);
            PSRoutine      Routine(Npc);
            Routine.AIFullStop();
            // An attacker waits whatever its reason. For example, an NPC observing because of a
            // theft waits, while one observing a drawn weapon goes back to its routine.
            if (enuReason == gEReason_Theft || enuReason == gEReason_PlayerRoom || enuReason == gEReason_PlayerUseBed ||
                AIModeOf(Npc) == gEAIMode_Attack)
                Routine.AISetTask(bCString("ZS_WaitForDialog"));
            else
                Routine.AIContinueRoutine();
        }
        return 1;
    }

    TSBool ZS_WaitForDialog(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        // The waiting NPC watches the mode of its target: nothing happens while that is Talk, and
        // any other mode makes it resume its task.
        if (AIModeOf(AIUnitTarget(a_pUnit)) != gEAIMode_Talk)
            s_PlayerResumeTask(AIUnitSelf(a_pUnit), None);
        return TSTrue;
    }

    gCScriptRegistration const        s_RegHasDangerousWeapon("HasDangerousWeapon", &HasDangerousWeapon, __FILE__);
    gCScriptRegistration const        s_RegOnPlayerChangedRoom("OnPlayerChangedRoom", &OnPlayerChangedRoom, __FILE__);
    gCScriptRegistration const        s_RegSendStartDialog("SendStartDialog", &SendStartDialog, __FILE__);
    // The name must stay the same as the text SendStartDialog passes to AISetTask. A state has
    // another signature than a plain script and therefore its own registration type.
    gCScriptAIStateRegistration const s_RegZS_WaitForDialog("ZS_WaitForDialog", &ZS_WaitForDialog, __FILE__);
} // namespace
