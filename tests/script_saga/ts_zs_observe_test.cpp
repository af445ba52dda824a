// Observe, threaten, avoid and watch: the task that carries a reaction, the
// sitting tests, and the callbacks that decide by distance and time whether
// a reaction goes on, escalates or ends.

#include <string>
#include <vector>

#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/camera/ts_dialogcamerastate.h"
#include "game/combat/ts_combatenums.h"
#include "game/interaction/ts_interaction_ps.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // Fixture for the task callbacks. A test sets mode, target, reason, distance and task time
    // itself and then calls one callback directly, so each decision is checked without running the
    // state around it.
    class Observe : public CReactionWorld
    {
    protected:
        Observe()
            : CReactionWorld({"IsHumanoid", "HasDangerousWeapon", "GetAttitudeToRoomOf", "ContinueRoutine",
                              "StartSayBeginTask", "Interrupt", "AssessActive", "WantToEat", "IsInPlayerParty",
                              "AssessPlayerRoom", "SL_Watched", "SL_Forbidden"})
        {
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            // This answer also serves as the switch for speech: a test sets it to 0 for one
            // fighter to have that fighter's lines refused.
            AnswerFor("IsHumanoid", "", 1);
            ResetVoiceLineMemory();
        }
        // Once and Never build the whole expected list, so a comparison fails on an extra entry as
        // well as on a missing one.
        static std::vector<std::string> Once(std::string const & a_strCall) { return {a_strCall}; }
        static std::vector<std::string> Never() { return {}; }
        // The callbacks use the task position as their step counter: 0 before the first line, 1
        // after it, and in the room ladder 2 after the second warning.
        static void Position(Entity const & a_Self, int a_iPosition) { Routine(a_Self)->SetTaskPosition(a_iPosition); }
        static int  PositionOf(Entity const & a_Self) { return Routine(a_Self)->GetTaskPosition(); }
        // The place of the entity rated by its marker.
        static void Marker(Entity const & a_Entity, char const * a_pcMarker, int a_iLevel)
        {
            // Replaces the whole list of property names, so an entity has one marker at a time.
            // Setting an empty list takes the entity out of the marked place again.
            Entity::SetListOfPropertyNames(a_Entity, {bCString(a_pcMarker)});
            Answer(a_pcMarker, a_iLevel);
        }
        void Hold(Entity const & a_Entity, gEItemUseType a_enuUseType)
        {
            gCInventory_PS * pInventory = Get<gCInventory_PS>(a_Entity);
            // CreateItems returns the index of the new stack, and that stack is then put into the
            // left hand. The entity therefore needs an inventory.
            TSI32 const      iStack = pInventory->CreateItems(MakeItem("It_Held", a_enuUseType), 1, gEStackType_Normal);
            pInventory->GetStack(iStack)->SetSlot(gESlot_LeftHand);
        }
    };
} // namespace

// The AI mode becomes the task; Talk starts a conversation with the player;
// any other mode resumes the routine.
TEST_F(Observe, ResumeTaskMapsTheModeToItsTask)
{
    // This local name hides the Npc() accessor used in other tests, so the routine is reached
    // through Routine(Npc) here.
    Entity const Npc = Fighter("Npc");
    struct SCase
    {
        gEAIMode     enuMode;
        char const * pcTask;
    };
    SCase const arrCases[] = {{gEAIMode_Observe, "ZS_Observe"},   {gEAIMode_GotoBody, "ZS_GotoBody"},
                              {gEAIMode_Watch, "ZS_Watch"},       {gEAIMode_Avoid, "ZS_Avoid"},
                              {gEAIMode_Threaten, "ZS_Threaten"}, {gEAIMode_Attack, "ZS_Attack"}};
    for (SCase const & Case : arrCases)
    {
        Routine(Npc)->SetAIMode(Case.enuMode);
        // Locked before each call, so that finding it unlocked afterwards proves ResumeTask
        // released it.
        Routine(Npc)->SetLockAIInterrupt(true);
        EXPECT_EQ(Call("ResumeTask", Npc), 1);
        EXPECT_STREQ(Routine(Npc)->GetCurrentTask().GetText(), Case.pcTask);
        EXPECT_FALSE(Routine(Npc)->GetLockAIInterrupt());
    }
    // Checked once for all the mapped modes together: none of them may have fallen through to the
    // routine.
    EXPECT_EQ(Resumed(), Never());
    Routine(Npc)->SetAIMode(gEAIMode_Routine);
    EXPECT_EQ(Call("ResumeTask", Npc), 1);
    EXPECT_EQ(Resumed(), Once("ContinueRoutine:Npc:None:0"));

    Entity const  Player = Hero();
    // ResumeTask is given just the NPC, yet it starts the conversation on this camera admin, so
    // the object has to exist before the call.
    gCCameraAdmin Camera;
    Routine(Npc)->SetAIMode(gEAIMode_Talk);
    EXPECT_EQ(Call("ResumeTask", Npc), 1);
    // The camera turns to the conversation: its start-up shot, the NPC
    // speaking first.
    EXPECT_TRUE(Camera.IsDialogCameraActive());
    EXPECT_TRUE(Camera.AccessDialogue().StartupShown);
    // The conversation is stopped while the local admin is still alive.
    Camera.AccessDialogue().Stop(&Camera);
    EXPECT_STREQ(Routine(Npc)->GetCurrentTask().GetText(), "ZS_Talk");
    EXPECT_EQ(Routine(Npc)->GetAmbientAction().GetValue(), gEAmbientAction_Listen);
    EXPECT_EQ(Routine(Player)->GetAmbientAction().GetValue(), gEAmbientAction_Listen);
    EXPECT_EQ(ModeOf(Player), gEAIMode_Talk);
    EXPECT_STREQ(Routine(Player)->GetCurrentTask().GetText(), "PS_Talk");
    std::vector<std::string> arrTalk;
    // Keeps just the placing, stopping and camera entries, in their order. The lengths 12, 13 and
    // 18 are those of the three prefixes with their colons.
    for (std::string const & strLine : ScriptLog::Take())
        if (strLine.compare(0, 12, "PutToGround:") == 0 || strLine.compare(0, 13, "StopMovement:") == 0 ||
            strLine.compare(0, 18, "StartDialogCamera:") == 0)
            arrTalk.push_back(strLine);
    // Both off their destinations and the player standing: both placed on
    // the ground, the player stopped, and placed again after his state.
    EXPECT_EQ(arrTalk, (std::vector<std::string>{"PutToGround:Npc", "PutToGround:PC_Hero", "StopMovement:PC_Hero",
                                                 "PutToGround:PC_Hero", "StartDialogCamera:PC_Hero:Npc"}));
}

// Sitting is one of the four seats; a sitter observes only what it sees.
TEST_F(Observe, SittingAndObservingSeated)
{
    Entity const Npc   = Fighter("Npc");
    Entity const Ahead = Fighter("Ahead", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 300));
    // Runs past both ends of the seats: 6 and 11 have to answer 0, while 7 to 10 answer 1.
    for (int iState = 0; iState <= 13; ++iState)
    {
        Routine(Npc)->SetAniState(bTPropertyContainer<gEAniState>(static_cast<gEAniState>(iState)));
        EXPECT_EQ(Call("IsSitting", Npc), iState >= 7 && iState <= 10 ? 1 : 0) << iState;
    }
    Routine(Npc)->SetAniState(bTPropertyContainer<gEAniState>(gEAniState_SitBench));
    EXPECT_EQ(Call("CanObserveSitting", Npc, Ahead), 1);
    // Position and seat stay as they were, so the lost view alone changes the answer.
    Entity::SetInFOV(Npc, Ahead, false);
    EXPECT_EQ(Call("CanObserveSitting", Npc, Ahead), 0);
}

// A threatening beast turns to an old body it wants to eat, forced.
TEST_F(Observe, OldBodyToEat)
{
    Entity const Wolf = Fighter("Wolf", gESpecies_Wolf);
    Entity const Body = Fighter("Body", gESpecies_Human, gEGuild_None, gEAIMode_Dead, bCVector(0, 0, 300));
    // AssessOldBody reports through the shared current record. Clearing it first makes sure the
    // fields read below were written by this test's calls.
    gSAIReaction::GetCurrent().Reset();
    EXPECT_EQ(Call("AssessOldBody", Wolf, Body), 0) << "not hungry";
    AnswerFor("WantToEat", "Wolf", 1);
    EXPECT_EQ(Call("AssessOldBody", Wolf, Body), 1);
    gSAIReaction const & Record = gSAIReaction::GetCurrent();
    EXPECT_EQ(Record.m_enuAIMode, gEAIMode_GotoBody);
    EXPECT_EQ(Record.m_enuReason, gEReason_Eat);
    EXPECT_EQ(Record.m_enuFollowerMode, gEAIMode_Observe);
    EXPECT_EQ(Record.m_u8Force, 1);
    EXPECT_EQ(Record.m_Script.GetScriptName(), bCString("PerceiveActive_See"));
    // The wolf is still hungry and the body still near; being merely down is enough to refuse it.
    Routine(Body)->SetAIMode(gEAIMode_Down);
    EXPECT_EQ(Call("AssessOldBody", Wolf, Body), 0);
}

// A drawn dangerous weapon keeps resetting the observation: it ends only
// beyond 700. Without the weapon it ends after 5 seconds.
TEST_F(Observe, WeaponObservationEndsByDistanceOrTime)
{
    Entity const Player = Hero(bCVector(0, 0, 500));
    Entity const Npc    = Fighter("Npc", gESpecies_Human, gEGuild_None, gEAIMode_Observe);
    Target(Npc, Player);
    AnswerFor("HasDangerousWeapon", "PC_Hero", 1);
    // Nine seconds is past the limit of 5. That the observation survives and its time returns to 0
    // shows the weapon is looked at before the time.
    SetTaskTime(Npc, 9.0f);
    RunCallback("OnObserveWeapon", Npc);
    EXPECT_FLOAT_EQ(TaskTime(Npc), 0.0f);
    EXPECT_EQ(Resumed(), Never());
    // The weapon is still drawn, so this end comes from the distance: 800 is more than 700.
    MoveTo(Player, bCVector(0, 0, 800));
    RunCallback("OnObserveWeapon", Npc);
    EXPECT_EQ(Resumed(), Once("ContinueRoutine:Npc:None:0"));
    // Back within range and without a weapon, which leaves the time as the one thing that can end
    // it.
    MoveTo(Player, bCVector(0, 0, 500));
    AnswerFor("HasDangerousWeapon", "PC_Hero", 0);
    SetTaskTime(Npc, 5.0f);
    RunCallback("OnObserveWeapon", Npc);
    EXPECT_EQ(Resumed(), Never()) << "not more than 5 s";
    SetTaskTime(Npc, 5.1f);
    RunCallback("OnObserveWeapon", Npc);
    EXPECT_EQ(Resumed(), Once("ContinueRoutine:Npc:None:0"));

    // Sneaking likewise, by the sneak state and 1000.
    Routine(Player)->SetAniState(bTPropertyContainer<gEAniState>(gEAniState_Sneak));
    // The task time is still the 5.1 seconds set above, so the 0 found afterwards comes from the
    // sneaking player at 500.
    RunCallback("OnObserveSneaking", Npc);
    EXPECT_FLOAT_EQ(TaskTime(Npc), 0.0f);
    // One unit beyond the sneaking limit; the sneak state itself has not changed.
    MoveTo(Player, bCVector(0, 0, 1001));
    RunCallback("OnObserveSneaking", Npc);
    EXPECT_EQ(Resumed(), Once("ContinueRoutine:Npc:None:0"));
}

// The plain observation comments once and lasts 5 seconds, 2 for the
// player's guides and party.
TEST_F(Observe, ObservationTimeAndGuides)
{
    Entity const Victim = Fighter("Victim", gESpecies_Human, gEGuild_None, gEAIMode_Down, bCVector(0, 0, 300));
    Entity const Thug   = Fighter("Thug", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, 400));
    // The defeat has a winner: the thug is recorded on the victim as his attacker before the
    // comment is asked for.
    Npc(Victim)->SetCurrentAttackerEntity(eCEntityProxy(Thug.GetInstance()));
    for (bool bGuide : {false, true})
    {
        std::string const strName = bGuide ? "Guide" : "Local";
        Entity const      Self    = Fighter(strName.c_str(), gESpecies_Human, gEGuild_None, gEAIMode_Observe);
        if (bGuide)
            Get<gCParty_PS>(Self)->SetPartyMemberType(
                bTPropertyContainer<gEPartyMemberType>(gEPartyMemberType_PlayerGuide));
        Target(Self, Victim);
        Reason(Self, gEReason_Defeat);
        // Between the two limits: 2.5 seconds is over for a guide, whose limit is 2, and not for a
        // local, whose limit is 5.
        SetTaskTime(Self, 2.5f);
        // Cleared for each observer, so that the comment of the first cannot hold back that of the
        // second.
        ResetVoiceLineMemory();
        RunCallback("OnObserveTime", Self);
        EXPECT_EQ(PositionOf(Self), 1) << strName << ": the comment";
        EXPECT_EQ(Spoken().size(), 1u) << strName;
        EXPECT_EQ(Resumed(), bGuide ? Once("ContinueRoutine:Guide:None:0") : Never()) << strName;
        // Past both limits. The guide resumes a second time because ContinueRoutine is a stub here
        // and does not end his observation.
        SetTaskTime(Self, 5.5f);
        RunCallback("OnObserveTime", Self);
        EXPECT_EQ(Spoken().size(), 0u) << strName << ": once";
        EXPECT_EQ(Resumed().size(), 1u) << strName;
    }
}

// A room keeper speaks "ObserveRoom" once, when near and on its level, and
// lets the player go when he left the guarded place; a line the limiter
// refuses is tried again.
TEST_F(Observe, RoomObservation)
{
    Entity const Player = Hero(bCVector(0, 0, 400));
    Entity const Keeper = Fighter("Keeper", gESpecies_Human, gEGuild_None, gEAIMode_Observe);
    Target(Keeper, Player);
    Reason(Keeper, gEReason_PlayerRoom);
    // The player carries no marker yet, so he is in no guarded place and the keeper gives up at
    // once.
    RunCallback("OnObservePlayerRoom", Keeper);
    EXPECT_EQ(Resumed(), Once("ContinueRoutine:Keeper:None:0")) << "not a guarded place";
    // Letting the player go also writes the weapon timestamp on the keeper.
    EXPECT_NEAR(Npc(Keeper)->GetPlayerWeaponTimestamp(), 1000.0f, 0.01f);

    Marker(Player, "SL_Forbidden", gESecurityLevel_Forbidden);
    AnswerFor("IsHumanoid", "Keeper", 0); // the limiter refuses
    // The refused line leaves the position at 0, and that is what allows the next call to try it
    // again.
    RunCallback("OnObservePlayerRoom", Keeper);
    EXPECT_EQ(PositionOf(Keeper), 0);
    AnswerFor("IsHumanoid", "Keeper", 1);
    // Feeds the random draw, so that the run ends in the same variant, ObserveRoom01, each time.
    Entity::PlayRandomNumbers({4});
    // A time other than 0, so that the reset after the spoken line can be seen.
    SetTaskTime(Keeper, 3.0f);
    RunCallback("OnObservePlayerRoom", Keeper);
    EXPECT_EQ(PositionOf(Keeper), 1);
    EXPECT_FLOAT_EQ(TaskTime(Keeper), 0.0f);
    EXPECT_EQ(Spoken(), Once("Keeper:PC_Hero:ObserveRoom01:0:0"));
    // With the memory cleared the limiter has no reason to refuse, so the silence that follows
    // comes from position 1.
    ResetVoiceLineMemory();
    RunCallback("OnObservePlayerRoom", Keeper);
    EXPECT_EQ(Spoken(), Never());
    // Too far, or on another floor: nothing said.
    Position(Keeper, 0);
    // The straight distance is about 424, inside the 500 allowed. The height of 300 is therefore
    // what silences the keeper.
    MoveTo(Player, bCVector(0, 300, 300));
    RunCallback("OnObservePlayerRoom", Keeper);
    // On the keeper's level again, but one unit too far.
    MoveTo(Player, bCVector(0, 0, 501));
    RunCallback("OnObservePlayerRoom", Keeper);
    EXPECT_EQ(Spoken(), Never());
    EXPECT_EQ(PositionOf(Keeper), 0);
}

// The weapon ladder: one warning after 4 s (counted even when refused),
// the attack 4 s later; beyond 1000 the player is let go with "YesGetLost"
// and observed for his weapon; with the weapon away "WiseMove" below the
// watched level, then Observe with no reason.
TEST_F(Observe, ThreatenPlayerWeaponLadder)
{
    Entity const Player = Hero(bCVector(0, 0, 600));
    AnswerFor("HasDangerousWeapon", "PC_Hero", 1);
    Entity const Guard = Fighter("Guard", gESpecies_Human, gEGuild_Grd, gEAIMode_Threaten);
    Target(Guard, Player);
    Reason(Guard, gEReason_PlayerWeapon);
    // The limit is strict: at exactly 4 seconds nothing happens yet.
    SetTaskTime(Guard, 4.0f);
    RunCallback("OnThreaten_PlayerWeapon", Guard);
    EXPECT_EQ(PositionOf(Guard), 0) << "not more than 4 s";
    AnswerFor("IsHumanoid", "Guard", 0); // the warning is refused
    // The refused warning still moves the position to 1 and sets the time back to 0, so a guard
    // who cannot speak also reaches the attack.
    SetTaskTime(Guard, 4.5f);
    RunCallback("OnThreaten_PlayerWeapon", Guard);
    EXPECT_EQ(PositionOf(Guard), 1);
    EXPECT_FLOAT_EQ(TaskTime(Guard), 0.0f);
    EXPECT_EQ(Spoken(), Never());
    // A second full wait is needed: the first 4.5 seconds were used up by the warning, and
    // position 1 turns this one into the attack.
    SetTaskTime(Guard, 4.5f);
    RunCallback("OnThreaten_PlayerWeapon", Guard);
    EXPECT_EQ(ModeOf(Guard), gEAIMode_Attack);
    EXPECT_EQ(ReasonOf(Guard), gEReason_PlayerWeapon);
    Routine(Guard)->SetAIMode(gEAIMode_Routine); // no longer fighting the player

    AnswerFor("IsHumanoid", "Guard", 1);
    Entity const Mage = Fighter("Mage", gESpecies_Human, gEGuild_Mag, gEAIMode_Threaten);
    Target(Mage, Player);
    Reason(Mage, gEReason_PlayerWeapon);
    // The threatened player now holds a spell in his left hand, and the mage's warning speaks of
    // magic instead of a weapon.
    Hold(Player, gEItemUseType_MagicFireball);
    SetTaskTime(Mage, 4.5f);
    RunCallback("OnThreaten_PlayerWeapon", Mage);
    EXPECT_EQ(Spoken(), Once("Mage:PC_Hero:MagicDownNow:0:0"));

    // The guard stands at -500 and the player at 600, which makes 1100, just over the limit of
    // 1000.
    Entity const Far = Fighter("Far", gESpecies_Human, gEGuild_Grd, gEAIMode_Threaten, bCVector(0, 0, -500));
    Target(Far, Player);
    Reason(Far, gEReason_PlayerWeapon);
    // No task time is set for this guard: the distance lets the player go before any warning is
    // due.
    RunCallback("OnThreaten_PlayerWeapon", Far);
    EXPECT_EQ(ModeOf(Far), gEAIMode_Observe);
    EXPECT_EQ(ReasonOf(Far), gEReason_PlayerWeapon);
    EXPECT_EQ(Spoken(), Once("Far:PC_Hero:YesGetLost:0:0"));

    // From here on the weapon is away, which ends the threat without regard to time.
    AnswerFor("HasDangerousWeapon", "PC_Hero", 0);
    // One level below the watched one and the watched level itself, the two sides of the rule for
    // WiseMove.
    for (int iLevel : {gESecurityLevel_None, gESecurityLevel_Watched})
    {
        std::string const strName = "Calm" + std::to_string(iLevel);
        Entity const      Calm    = Fighter(strName.c_str(), gESpecies_Human, gEGuild_Grd, gEAIMode_Threaten);
        Target(Calm, Player);
        Reason(Calm, gEReason_PlayerWeapon);
        // Without a level the player gets no marker at all, so the first pass runs in an unmarked
        // place.
        if (iLevel)
            Marker(Player, "SL_Watched", iLevel);
        // Needed so that the silence at the watched level cannot be put down to the line of the
        // first pass.
        ResetVoiceLineMemory();
        RunCallback("OnThreaten_PlayerWeapon", Calm);
        EXPECT_EQ(ModeOf(Calm), gEAIMode_Observe) << iLevel;
        // The weapon is gone, so no reason is carried over. The guard left behind by distance kept
        // gEReason_PlayerWeapon, since that player was still armed.
        EXPECT_EQ(ReasonOf(Calm), gEReason_None) << iLevel;
        EXPECT_EQ(Spoken(), iLevel < gESecurityLevel_Watched ? Once(strName + ":PC_Hero:WiseMove:0:0") : Never())
            << iLevel;
    }
}

// The room ladder: "GetOut" (or "GetOutAfterDefeat" to a player who just
// stood up), "GetOutNow" after 4 s, the attack 4 s later; a refused line
// does not advance it; outside the forbidden place the player is let go.
TEST_F(Observe, ThreatenPlayerRoomLadder)
{
    Entity const Player = Hero(bCVector(0, 0, 400));
    Marker(Player, "SL_Forbidden", gESecurityLevel_Forbidden);
    Entity const Guard = Fighter("Guard", gESpecies_Human, gEGuild_Grd, gEAIMode_Threaten);
    // The guard is on good terms with the room's owner, which gives him cause to throw the player
    // out.
    AnswerFor("GetAttitudeToRoomOf", "Guard", gEAttitude_Friendly);
    Target(Guard, Player);
    Reason(Guard, gEReason_PlayerRoom);
    // Last task and task time of the player together tell that he has just stood up: 9 seconds
    // still counts, 11 further down does not.
    Routine(Player)->SetLastTask(bCString("ZS_StandUp"));
    SetTaskTime(Player, 9.0f);
    // The first line needs no wait, so the guard's own task time is left alone.
    RunCallback("OnThreaten_PlayerRoom", Guard);
    EXPECT_EQ(Spoken(), Once("Guard:PC_Hero:GetOutAfterDefeat:0:0"));
    EXPECT_EQ(PositionOf(Guard), 1);
    // Set once for two calls. The refused line must not reset it, or the GetOutNow two calls later
    // would not be due.
    SetTaskTime(Guard, 4.5f);
    AnswerFor("IsHumanoid", "Guard", 0);
    RunCallback("OnThreaten_PlayerRoom", Guard);
    EXPECT_EQ(PositionOf(Guard), 1) << "refused: tried again";
    AnswerFor("IsHumanoid", "Guard", 1);
    RunCallback("OnThreaten_PlayerRoom", Guard);
    EXPECT_EQ(Spoken(), Once("Guard:PC_Hero:GetOutNow:0:0"));
    EXPECT_EQ(PositionOf(Guard), 2);
    // GetOutNow started the wait anew, so another time beyond 4 seconds is needed for the attack.
    SetTaskTime(Guard, 4.5f);
    RunCallback("OnThreaten_PlayerRoom", Guard);
    EXPECT_EQ(ModeOf(Guard), gEAIMode_Attack);
    EXPECT_EQ(ReasonOf(Guard), gEReason_PlayerRoom);

    Entity const Other = Fighter("Other", gESpecies_Human, gEGuild_Grd, gEAIMode_Threaten);
    AnswerFor("GetAttitudeToRoomOf", "Other", gEAttitude_Friendly);
    Target(Other, Player);
    Reason(Other, gEReason_PlayerRoom);
    // The last task is still ZS_StandUp. The longer time alone changes the line from
    // GetOutAfterDefeat to GetOut.
    SetTaskTime(Player, 11.0f);
    ResetVoiceLineMemory();
    RunCallback("OnThreaten_PlayerRoom", Other);
    EXPECT_EQ(Spoken(), Once("Other:PC_Hero:GetOut:0:0")) << "stood up too long ago";
    // Takes the marker away, so the player no longer stands in a forbidden place although he has
    // not moved.
    Entity::SetListOfPropertyNames(Player, {});
    RunCallback("OnThreaten_PlayerRoom", Other);
    EXPECT_EQ(ModeOf(Other), gEAIMode_Observe);
    // No reason is left to watch him for, so the observation starts without one.
    EXPECT_EQ(ReasonOf(Other), gEReason_None);
    EXPECT_EQ(Spoken(), Once("Other:PC_Hero:YesGetLost:0:0"));
}

// A nuisance near is attacked, far away only observed, after 8 s attacked;
// an eater attacks after 8 s and gives up beyond 1000.
TEST_F(Observe, ThreatenNuisanceAndEat)
{
    struct SCase
    {
        float    fDistance;
        float    fTaskTime;
        gEAIMode enuMode;
    };
    // Both limits are strict. 499 is attacked at once while 500 is still threatened, and at 700
    // the attack comes at 8.5 seconds but not at 8. At 1001 the time of 9 seconds is over as well,
    // yet the distance wins and the pest is merely observed.
    SCase const arrCases[] = {{499, 0, gEAIMode_Attack},
                              {1001, 9, gEAIMode_Observe},
                              {700, 8.5f, gEAIMode_Attack},
                              {700, 8, gEAIMode_Threaten},
                              {500, 0, gEAIMode_Threaten}};
    int         iCase      = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Pest" + std::to_string(iCase++);
        Entity const      Pest =
            Fighter(strName.c_str(), gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, Case.fDistance));
        Entity const Self = Fighter(("Self" + strName).c_str(), gESpecies_Wolf, gEGuild_None, gEAIMode_Threaten);
        Target(Self, Pest);
        SetTaskTime(Self, Case.fTaskTime);
        RunCallback("OnThreaten_Nuisance", Self);
        EXPECT_EQ(ModeOf(Self), Case.enuMode) << Case.fDistance << " " << Case.fTaskTime;
        // While the threat goes on the callback has decided nothing, and the test gave no reason
        // to compare with.
        if (Case.enuMode != gEAIMode_Threaten)
        {
            EXPECT_EQ(ReasonOf(Self), gEReason_Nuisance);
        }
    }
    Entity const Rival = Fighter("Rival", gESpecies_Wolf, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 600));
    Entity const Eater = Fighter("Eater", gESpecies_Wolf, gEGuild_None, gEAIMode_Threaten);
    Target(Eater, Rival);
    // The rival stands at 600, neither near nor beyond 1000, so the time is what leads to the
    // attack.
    SetTaskTime(Eater, 8.5f);
    RunCallback("OnThreaten_Eat", Eater);
    EXPECT_EQ(ModeOf(Eater), gEAIMode_Attack);
    EXPECT_EQ(ReasonOf(Eater), gEReason_Eat);
    // The attack changed the mode, so the eater is put back into the threat before the second rule
    // is tried.
    Routine(Eater)->SetAIMode(gEAIMode_Threaten);
    MoveTo(Rival, bCVector(0, 0, 1200));
    // Drops the calls of the attack part, so the one resume expected below comes from the rival's
    // leaving.
    Calls();
    RunCallback("OnThreaten_Eat", Eater);
    // WantToEat has no yes here and no dead body lies around, so nothing diverts the eater from
    // its routine.
    EXPECT_EQ(Resumed(), Once("ContinueRoutine:Eater:None:0")) << "no old body to eat";
}

// Avoiding: one warning after 4 s, counted even when refused; a nuisance
// that fights someone else is watched, one that fights self is not; beyond
// 1000 the nuisance is let go and observed.
TEST_F(Observe, AvoidNuisanceWarnsOnce)
{
    Entity const Pest = Fighter("Pest", gESpecies_Wolf, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 500));
    Entity const Self = Fighter("Self", gESpecies_Human, gEGuild_None, gEAIMode_Avoid);
    // Overrides the general answer of the fixture, and the warning becomes the one for monsters,
    // LeaveMeMonsterNow.
    AnswerFor("IsHumanoid", "Pest", 0);
    Target(Self, Pest);
    Reason(Self, gEReason_Nuisance);
    // Exactly 4 seconds is not yet enough; 4.5 below is.
    SetTaskTime(Self, 4.0f);
    RunCallback("OnAvoidNuisance", Self);
    EXPECT_EQ(PositionOf(Self), 0);
    SetTaskTime(Self, 4.5f);
    Entity::PlayRandomNumbers({4});
    RunCallback("OnAvoidNuisance", Self);
    EXPECT_EQ(PositionOf(Self), 1);
    EXPECT_EQ(Spoken(), Once("Self:Pest:LeaveMeMonsterNow:0:0"));
    // Clearing the memory proves that the position, now 1, keeps the warning from being said
    // twice.
    ResetVoiceLineMemory();
    RunCallback("OnAvoidNuisance", Self);
    EXPECT_EQ(Spoken(), Never()) << "once";

    Entity const Shy = Fighter("Shy", gESpecies_Human, gEGuild_None, gEAIMode_Avoid);
    // Shy cannot speak, yet his position moves to 1 like that of a speaker, so he does not try
    // again on each tick.
    AnswerFor("IsHumanoid", "Shy", 0);
    Target(Shy, Pest);
    SetTaskTime(Shy, 5.0f);
    RunCallback("OnAvoidNuisance", Shy);
    EXPECT_EQ(PositionOf(Shy), 1) << "refused, counted";

    // The nuisance fights self: no watching.
    Routine(Pest)->SetAIMode(gEAIMode_Attack);
    Target(Pest, Self);
    // The warning counts as given, so this call is left with the question of whether the pest
    // fights someone else.
    Position(Self, 1);
    RunCallback("OnAvoidNuisance", Self);
    EXPECT_EQ(ModeOf(Self), gEAIMode_Avoid);
    Entity const Other = Fighter("Other", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 900));
    // The pest attacks as before; with its target changed from the avoider to another, there is a
    // fight to watch.
    Target(Pest, Other);
    RunCallback("OnAvoidNuisance", Self);
    EXPECT_EQ(ModeOf(Self), gEAIMode_Watch);
    EXPECT_EQ(ReasonOf(Self), gEReason_Fighter);

    // Beyond the limit of 1000, so Shy can let the pest go. Its fight with the other no longer
    // matters at that distance.
    MoveTo(Pest, bCVector(0, 0, 1100));
    Routine(Shy)->SetAIMode(gEAIMode_Avoid);
    // Shy may speak again, or the farewell line would be refused.
    AnswerFor("IsHumanoid", "Shy", 1);
    RunCallback("OnAvoidNuisance", Shy);
    EXPECT_EQ(ModeOf(Shy), gEAIMode_Observe);
    // The test gave Shy no reason, so this one was set by the callback.
    EXPECT_EQ(ReasonOf(Shy), gEReason_Nuisance);
    EXPECT_EQ(Spoken(), Once("Shy:Pest:YesGetLost:0:0"));
}

// Avoiding damage ends beyond 1000 from a melee fighter, or after 5 s
// (which a drawn dangerous weapon keeps from running out).
TEST_F(Observe, AvoidDamageEnds)
{
    Entity const Thug = Fighter("Thug", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, 1100));
    Entity const Self = Fighter("Self", gESpecies_Human, gEGuild_None, gEAIMode_Avoid);
    Target(Self, Thug);
    // Already 1100 away, but the distance rule asks for a melee weapon in the other's hands and he
    // has none yet.
    RunCallback("OnAvoidDamage", Self);
    EXPECT_EQ(Resumed(), Never()) << "no melee weapon";
    // An item without a use in the left hand is not enough to make a melee fighter; the sword put
    // into the right hand below is.
    Hold(Thug, gEItemUseType_None);
    gCInventory_PS * pInventory = Get<gCInventory_PS>(Thug);
    TSI32 const      iSword = pInventory->CreateItems(MakeItem("It_Sword", gEItemUseType_1H), 1, gEStackType_Normal);
    pInventory->GetStack(iSword)->SetSlot(gESlot_RightHand);
    RunCallback("OnAvoidDamage", Self);
    EXPECT_EQ(Resumed(), Once("ContinueRoutine:Self:None:0"));
    // Close again, which takes the distance rule out and leaves weapon and time.
    MoveTo(Thug, bCVector(0, 0, 300));
    AnswerFor("HasDangerousWeapon", "Thug", 1);
    // Past the 5 seconds, so the missing resume shows that the drawn weapon keeps the time from
    // running out.
    SetTaskTime(Self, 6.0f);
    RunCallback("OnAvoidDamage", Self);
    EXPECT_EQ(Resumed(), Never());
    AnswerFor("HasDangerousWeapon", "Thug", 0);
    // The same situation without the danger: 5.5 seconds now ends it.
    SetTaskTime(Self, 5.5f);
    RunCallback("OnAvoidDamage", Self);
    EXPECT_EQ(Resumed(), Once("ContinueRoutine:Self:None:0"));
}

// Watching: the first wait for a fleeing fighter stores the distance, a
// distance that did not grow watches again, beyond 1000 the watch ends; a
// follow of more than 5 s gives up into the wait; a fight over ends it.
TEST_F(Observe, WatchFollowsAndWaits)
{
    Entity const Red  = Fighter("Red", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, 800));
    Entity const Blue = Fighter("Blue", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, 900));
    // Each targets the other and both are attacking, which makes them a running fight.
    Target(Red, Blue);
    Target(Blue, Red);
    Entity const Self = Fighter("Self", gESpecies_Human, gEGuild_None, gEAIMode_Watch);
    Target(Self, Red);
    // No distance is stored yet, so this call cannot compare. It keeps the 800 and stays in the
    // wait.
    RunCallback("OnWatchWaitForFlee", Self);
    EXPECT_FLOAT_EQ(Npc(Self)->GetLastDistToTarget(), 800.0f);
    EXPECT_NE(State(Self), "ZS_Watch");
    // Still 800 against the stored 800: the fighter has not got farther away, so watching starts
    // again.
    RunCallback("OnWatchWaitForFlee", Self);
    EXPECT_EQ(State(Self), "ZS_Watch");
    // Farther than the stored 800 and also beyond 1000, so the watch ends instead of waiting on.
    MoveTo(Red, bCVector(0, 0, 1001));
    RunCallback("OnWatchWaitForFlee", Self);
    EXPECT_EQ(Resumed(), Once("ContinueRoutine:Self:None:0"));

    // Over the 5 seconds a follow may take, so the watcher stops walking and waits.
    SetTaskTime(Self, 5.5f);
    RunCallback("OnWatch_Goto", Self);
    EXPECT_EQ(State(Self), "ZS_Watch_WaitForFlee");
    // The callback of the walk has to be gone, or it would go on judging a walk that has ended.
    EXPECT_EQ(Routine(Self)->GetSPU().AIGetTaskCallback(), bCString());

    // Cheering while the fight is young; the fight over ends the watch.
    MoveTo(Red, bCVector(0, 0, 800));
    ResetVoiceLineMemory();
    RunCallback("OnWatchFighter", Self);
    // Just the number of lines is checked, since the text of the cheer is not fixed by the test.
    EXPECT_EQ(Spoken().size(), 1u);
    // The watcher reads the fighter's own task position: at 3 the fighter is waiting for one who
    // flees, and nobody cheers.
    Routine(Red)->SetTaskPosition(3);
    ResetVoiceLineMemory();
    RunCallback("OnWatchFighter", Self);
    EXPECT_EQ(Spoken(), Never()) << "waiting for a fleeing fighter";
    // Red is still attacking; one fighter going down is enough to end the fight.
    Routine(Blue)->SetAIMode(gEAIMode_Down);
    RunCallback("OnWatchFighter", Self);
    EXPECT_EQ(Resumed(), Once("ContinueRoutine:Self:None:0"));
}

namespace
{
    // The reaction states, with the AI commands of other parts as stubs
    // that finish at once.
    class ReactionStates : public CReactionWorld
    {
    protected:
        // Besides the script calls the list holds the AI commands the states issue. As stubs they
        // finish at once, so a state gets past them within one run.
        ReactionStates()
            : CReactionWorld({"IsHumanoid", "IsLivestock", "ContinueRoutine", "AssessActive", "AssessThreat", "EndGoto",
                              "CanRoar", "SL_Forbidden", "_AI_Delay", "_AI_StandUp", "_AI_HoldInventoryItems",
                              "_AI_Goto_Ext"})
        {
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            AnswerFor("IsHumanoid", "", 1);
            // The walk command gets an answer of its own, because its target and kind matter and
            // the log holds bare names. The function captures this fixture, so it must be removed
            // before the fixture goes.
            scriptworld::AIAnswers()["_AI_Goto_Ext"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                // The arguments are read from the state's stack; when there are none the walk is
                // not recorded, but the command still ends.
                auto * pRecord = g_GetAIArgs<gSArgsFor__AI_Goto_Ext>(a_Stack);
                if (pRecord)
                    m_arrGotos.push_back(ScriptLog::NameOf(pRecord->Target) + ":" + std::to_string(pRecord->WalkMode) +
                                         ":" + std::to_string(pRecord->GotoKind));
                // True reports the command as finished, so the state goes on behind the walk in
                // the same run.
                return TSTrue;
            };
        }
        void TearDown() override
        {
            // Cleared before the base is torn down: the table is shared, and the answer stored
            // there still points at this fixture.
            scriptworld::AIAnswers().clear();
            CReactionWorld::TearDown();
        }
        // Runs the state once and ends no instructions. The target has to be set by the test
        // beforehand.
        static void RunState(Entity const & a_Self, char const * a_pcState)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            Unit.SetCurrentAIState(bCString(a_pcState));
            gCScriptAdmin::GetInstance()->RunScriptState(bCString(a_pcState), Unit.GetStack(), &Unit);
        }
        static void Marker(Entity const & a_Entity, char const * a_pcMarker, int a_iLevel)
        {
            // As in the other fixture, the list is replaced, so an earlier marker of the entity is
            // lost.
            Entity::SetListOfPropertyNames(a_Entity, {bCString(a_pcMarker)});
            Answer(a_pcMarker, a_iLevel);
        }
        // The stub calls of the AI commands (bare names), in order.
        static std::vector<std::string> Commands()
        {
            std::vector<std::string> arrCommands;
            // Reading the calls also empties the log, so each use reports the commands since the
            // previous read.
            for (std::string const & strCall : Calls())
                if (strCall.compare(0, 4, "_AI_") == 0)
                    arrCommands.push_back(strCall);
            return arrCommands;
        }

        // One entry for each walk as target, walk mode and goto kind, such as "Pest:1:2". Kind 1
        // goes to the target and kind 2 backs away from it.
        std::vector<std::string> m_arrGotos;
    };
} // namespace

// The observation's sub-state and task callback by reason; a bed counts as
// the room with its comment said, so "ObserveRoom" is never said for it.
TEST_F(ReactionStates, ObserveChoosesByReason)
{
    Entity const Player = Hero(bCVector(0, 0, 400));
    struct SCase
    {
        gEReason     enuReason;
        char const * pcCallback;
        char const * pcState;
    };
    // Several reasons share a callback: a fighter and damaged livestock are judged by the weapon,
    // a defeat and a theft by time alone. The bed is the one case here that leaves the common
    // loop.
    SCase const arrCases[] = {
        {gEReason_PlayerSneaking, "OnObserveSneaking", "ZS_Observe_Loop"},
        {gEReason_Fighter, "OnObserveWeapon", "ZS_Observe_Loop"},
        {gEReason_DamageLivestock, "OnObserveWeapon", "ZS_Observe_Loop"},
        {gEReason_PlayerUseBed, "OnObservePlayerRoom", "ZS_Observe_PlayerRoom"},
        {gEReason_Nuisance, "OnObserveNuisance", "ZS_Observe_Loop"},
        {gEReason_Illusion, "OnObserveIllusion", "ZS_Observe_Loop"},
        {gEReason_Defeat, "OnObserveTime", "ZS_Observe_Loop"},
        {gEReason_Theft, "OnObserveTime", "ZS_Observe_Loop"},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Observer" + std::to_string(iCase++);
        Entity const      Self    = Fighter(strName.c_str(), gESpecies_Human, gEGuild_None, gEAIMode_Observe);
        Target(Self, Player);
        Reason(Self, Case.enuReason);
        RunState(Self, "ZS_Observe");
        EXPECT_EQ(TaskCallback(Self), Case.pcCallback) << Case.enuReason;
        EXPECT_EQ(State(Self), Case.pcState) << Case.enuReason;
        if (Case.enuReason == gEReason_PlayerUseBed)
        {
            // The state rewrites the reason, so from here on the bed is handled by the room rules.
            // Position 1 marks the room comment as already given.
            EXPECT_EQ(ReasonOf(Self), gEReason_PlayerRoom);
            EXPECT_EQ(Routine(Self)->GetTaskPosition(), 1);
            // Keeps the player in a guarded place at 400, where the comment would be due, so the
            // silence comes from the position.
            Marker(Player, "SL_Forbidden", gESecurityLevel_Forbidden);
            RunCallback("OnObservePlayerRoom", Self);
            EXPECT_TRUE(Spoken().empty()) << "no ObserveRoom for a bed";
        }
    }
}

// A seated observer that sees its target stays seated and looks at it;
// once it lost sight of it the one-second tick starts the observation
// again, and then it stands up.
TEST_F(ReactionStates, SeatedObserverStandsUpWhenTheTargetLeavesItsView)
{
    Entity const Player = Hero(bCVector(0, 0, 400));
    Entity const Self   = Fighter("Self", gESpecies_Human, gEGuild_None, gEAIMode_Observe);
    Target(Self, Player);
    Reason(Self, gEReason_Theft);
    Routine(Self)->SetAniState(bTPropertyContainer<gEAniState>(gEAniState_SitBench));
    // Empties the log, so that the exact command list below holds this run's commands alone.
    Calls();
    RunState(Self, "ZS_Observe");
    EXPECT_EQ(Commands(), (std::vector<std::string>{"_AI_Delay", "_AI_HoldInventoryItems"})) << "no stand-up";
    EXPECT_EQ(Logged("SetLookAtTarget"), std::vector<std::string>{"SetLookAtTarget:Self:PC_Hero"});
    Entity::SetInFOV(Self, Player, false);
    // Done by hand and not with RunState, which sets the state again right before running it. The
    // state time has to be set after the state and before the run.
    Routine(Self)->GetSPU().SetCurrentAIState(bCString("ZS_Observe_Loop"));
    // Just under the one-second tick: the lost view must not be noticed yet.
    Routine(Self)->GetSPU().AISetStateTime(0.9f);
    gCScriptAdmin::GetInstance()->RunScriptState(bCString("ZS_Observe_Loop"), Routine(Self)->GetSPU().GetStack(),
                                                 &Routine(Self)->GetSPU());
    EXPECT_STRNE(Routine(Self)->GetCurrentTask().GetText(), "ZS_Observe") << "within the second";
    Routine(Self)->GetSPU().SetCurrentAIState(bCString("ZS_Observe_Loop")); // the loop starts again
    // Just over the second, so this run checks the view and sets the observation task again.
    Routine(Self)->GetSPU().AISetStateTime(1.1f);
    gCScriptAdmin::GetInstance()->RunScriptState(bCString("ZS_Observe_Loop"), Routine(Self)->GetSPU().GetStack(),
                                                 &Routine(Self)->GetSPU());
    EXPECT_STREQ(Routine(Self)->GetCurrentTask().GetText(), "ZS_Observe");
    // The new task is not run by itself; running it shows the one difference to the first time,
    // the stand-up at the end.
    RunState(Self, "ZS_Observe");
    EXPECT_EQ(Commands(), (std::vector<std::string>{"_AI_Delay", "_AI_HoldInventoryItems", "_AI_StandUp"}));
}

// The threat's sub-state by reason; any other reason lets the threatened
// one perceive the threat first.
TEST_F(ReactionStates, ThreatenChoosesByReason)
{
    Entity const Pest = Fighter("Pest", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 700));
    struct SCase
    {
        gEReason     enuReason;
        char const * pcState;
    };
    SCase const arrCases[] = {{gEReason_PlayerWeapon, "ZS_Threaten_PlayerWeapon"},
                              {gEReason_PlayerRoom, "ZS_Threaten_PlayerRoom"},
                              {gEReason_Eat, "ZS_Threaten_Eat"},
                              {gEReason_Enemy, "ZS_Threaten_Enemy"},
                              {gEReason_Nuisance, "ZS_Threaten_Nuisance"}};
    int         iCase      = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Guard" + std::to_string(iCase++);
        Entity const      Self    = Fighter(strName.c_str(), gESpecies_Human, gEGuild_None, gEAIMode_Threaten);
        Target(Self, Pest);
        Reason(Self, Case.enuReason);
        // Any time other than 0 will do: the 0 expected below shows that the threat starts its own
        // count.
        Routine(Self)->GetSPU().AISetTaskTime(3.0f);
        Calls();
        RunState(Self, "ZS_Threaten");
        EXPECT_EQ(State(Self), Case.pcState) << Case.enuReason;
        // Skips the 12 characters of "ZS_Threaten_", so "ZS_Threaten_Eat" has to go with the
        // callback "OnThreaten_Eat".
        EXPECT_EQ(TaskCallback(Self), std::string("OnThreaten_") + (Case.pcState + 12)) << Case.enuReason;
        EXPECT_FLOAT_EQ(Routine(Self)->GetSPU().AIGetTaskTime(), 0.0f);
        // Nuisance stands for the reasons without a rule of their own, and it alone calls
        // AssessThreat here.
        EXPECT_EQ(CallsOf("AssessThreat").size(), Case.enuReason == gEReason_Nuisance ? 1u : 0u) << Case.enuReason;
    }
    // The enemy state roars, then attacks.
    Entity const Ogre = Fighter("Ogre", gESpecies_Ogre, gEGuild_None, gEAIMode_Threaten);
    Target(Ogre, Pest);
    ScriptLog::Take();
    // The sub-state is run directly. The test set no reason, so the one read below was given by
    // the state.
    RunState(Ogre, "ZS_Threaten_Enemy");
    EXPECT_EQ(ModeOf(Ogre), gEAIMode_Attack);
    EXPECT_EQ(ReasonOf(Ogre), gEReason_Enemy);
}

// Avoiding: livestock neither turns nor draws, others turn and choose a
// weapon; it backs away from a target closer than 400.
TEST_F(ReactionStates, AvoidTurnsOnlyThoseThatCanFight)
{
    // At 300 the pest is closer than the 400 an avoider wants, so the standing state has cause to
    // back away.
    Entity const Pest = Fighter("Pest", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 300));
    Entity const Cow  = Fighter("Cow", gESpecies_Cow, gEGuild_None, gEAIMode_Avoid);
    AnswerFor("IsLivestock", "Cow", 1);
    Target(Cow, Pest);
    Reason(Cow, gEReason_Damage);
    ScriptLog::Take();
    RunState(Cow, "ZS_Avoid");
    // An avoider that turns leaves such an entry in the log, as the man does below.
    EXPECT_TRUE(Logged("SetAlignmentTarget").empty());
    EXPECT_EQ(TaskCallback(Cow), "OnAvoidDamage");
    EXPECT_EQ(State(Cow), "ZS_Avoid_Stand");
    Entity const Man = Fighter("Man", gESpecies_Human, gEGuild_None, gEAIMode_Avoid);
    Target(Man, Pest);
    Reason(Man, gEReason_Nuisance);
    // Same mode and target as the cow, but no livestock, and with a nuisance as reason he also
    // gets the other callback.
    RunState(Man, "ZS_Avoid");
    EXPECT_EQ(Logged("SetAlignmentTarget"), std::vector<std::string>{"SetAlignmentTarget:Man:Pest"});
    EXPECT_EQ(TaskCallback(Man), "OnAvoidNuisance");
    RunState(Man, "ZS_Avoid_Stand");
    // Walk mode 1 and kind 2: away from the pest.
    EXPECT_EQ(m_arrGotos, std::vector<std::string>{"Pest:1:2"});
}

// Watching keeps 500 to 700 away; an arena watcher without a free place
// faces the fight where it stands, with one it sprints there.
TEST_F(ReactionStates, WatchKeepsItsDistanceAndFindsASeat)
{
    Entity const Red  = Fighter("Red", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, 800));
    Entity const Self = Fighter("Self", gESpecies_Human, gEGuild_None, gEAIMode_Watch);
    Target(Self, Red);
    RunState(Self, "ZS_Watch");
    EXPECT_EQ(State(Self), "ZS_Watch_Loop");
    EXPECT_EQ(TaskCallback(Self), "OnWatchFighter");
    // At 800 the watcher is farther than 700 and walks closer. This is the first of the two walks
    // expected below.
    RunState(Self, "ZS_Watch_Loop");
    MoveTo(Red, bCVector(0, 0, 600));
    // At 600 it stands between 500 and 700, so this run must add no walk.
    RunState(Self, "ZS_Watch_Loop");
    MoveTo(Red, bCVector(0, 0, 400));
    // At 400 it is too close and backs off, which gives the second entry, now of kind 2.
    RunState(Self, "ZS_Watch_Loop");
    EXPECT_EQ(m_arrGotos, (std::vector<std::string>{"Red:2:1", "Red:1:2"}));
    // The walks of the open fight are dropped, so the arena part starts with an empty list.
    m_arrGotos.clear();

    // The reason is set on the fighter: the watcher learns from its target that this is an arena
    // fight.
    Reason(Red, gEReason_Arena);
    RunState(Self, "ZS_Watch");
    EXPECT_EQ(State(Self), "ZS_Watch_Arena");
    ScriptLog::Take();
    RunState(Self, "ZS_Watch_Arena");
    EXPECT_EQ(State(Self), "ZS_Watch_Arena_Loop") << "no spectator place";
    EXPECT_EQ(Logged("SetAlignmentTarget"), std::vector<std::string>{"SetAlignmentTarget:Self:Red"});
    // Nowhere to go, so no walk may have been started before the loop.
    EXPECT_TRUE(m_arrGotos.empty());
    Entity const Seat = Make("Seat", bCVector(0, 0, -300));
    // The interaction with this use type is what makes the seat a place the watcher can pick.
    Add<gCInteraction_PS>(Seat)->SetUseType(
        bTPropertyContainer<gEInteractionUseType>(static_cast<gEInteractionUseType>(41)));
    // Reports the walk as having ended at its goal.
    AnswerFor("EndGoto", "Self", 1);
    RunState(Self, "ZS_Watch_Arena");
    // Walk mode 3 and kind 1, towards the seat and not towards the fighter.
    EXPECT_EQ(m_arrGotos, std::vector<std::string>{"Seat:3:1"});
    EXPECT_EQ(State(Self), "ZS_Watch_Arena_Loop");
}

// The room keepers' and avoiders' gotos stop at their distance: to the
// target at 400 or less, back from it beyond 400, an avoider beyond 600.
TEST_F(Observe, GotosStopAtTheirDistance)
{
    Entity const Player = Hero(bCVector(0, 0, 450));
    Entity const Self   = Fighter("Self", gESpecies_Human, gEGuild_None, gEAIMode_Observe);
    Target(Self, Player);
    struct SCase
    {
        char const * pcCallback;
        float        fDistance;
        bool         bStops;
    };
    // The pairs show both sides of each limit. At 350 a walk to the target is done, since 350 is
    // not more than 400, while a walk back goes on for the same reason. An avoider still backs off
    // at 600 and stops at 601.
    SCase const arrCases[] = {{"OnObserve_Goto", 401, false},   {"OnObserve_Goto", 400, true},
                              {"OnObserve_GoBack", 400, false}, {"OnObserve_GoBack", 401, true},
                              {"OnThreaten_Goto", 350, true},   {"OnThreaten_GoBack", 350, false},
                              {"OnAvoid_GoBack", 600, false},   {"OnAvoid_GoBack", 601, true},
                              {"OnWatch_GoBack", 601, true},    {"OnWatch_Goto", 600, true}};
    for (SCase const & Case : arrCases)
    {
        // One player and one walker serve all the cases; the distance is set anew each time, so
        // the starting place does not matter.
        MoveTo(Player, bCVector(0, 0, Case.fDistance));
        // Empties the log, so a stop from the previous case is not counted for this one.
        ScriptLog::Take();
        RunCallback(Case.pcCallback, Self);
        EXPECT_EQ(Logged("StopAIGoto"), Case.bStops ? Once("StopAIGoto:Self:1") : Never())
            << Case.pcCallback << " at " << Case.fDistance;
    }
}
