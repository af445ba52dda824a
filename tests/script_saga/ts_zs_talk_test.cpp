// Conversations with the player: the comment on his recent deeds, the
// NPC's side that opens the dialogue and waits for its end, and the
// player's side that steps back, lets the comment be skipped and hands the
// camera and routine back.

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/input/ts_actionadmin.h"
#include "script_saga/ts_reactiontesting.h"
#include "script_saga/ts_voicerecordings.h"

namespace
{
    // Stages conversations between an NPC and the player and checks both sides step by step. The
    // NPC runs ZS_Talk and then ZS_Talk_Loop, the player PS_Talk, if need be PS_Talk_GoBack, and
    // PS_Talk_Loop; a state names its successor, and the test runs that one itself. AI commands
    // such as speaking and walking are replaced by handlers in AIAnswers that note their arguments
    // and decide whether the command is finished. Those handlers, the focus, the voice line memory
    // and the logs are shared, so they are reset around each test and emptied between steps.
    class Talk : public CReactionWorld
    {
    protected:
        Talk()
            : CReactionWorld({"IsHumanoid", "ContinueRoutine", "AssessPlayerRoom", "_AI_StandUp",
                              "_AI_HoldInventoryItems", "_AI_SaySVM", "_AI_TransferItem", "_AI_Goto_Ext"})
        {
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            AnswerFor("IsHumanoid", "", 1);
            ResetVoiceLineMemory();
            Focus::Forget();
            // Ages are subtracted from this time, so it has to be larger than the oldest one used.
            // An age of 600 gives the timestamp 4400; starting near zero it would turn negative.
            SetPlayingTime(5000.0);
            // Stands in for the spoken line. It notes target, line, gesture and the two flags, the
            // flags without a separator, as in "PC_Hero:CommentFightWon:Ambient:11". A call
            // without a record counts as finished and is not noted.
            scriptworld::AIAnswers()["_AI_SaySVM"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
            {
                auto * pRecord = g_GetAIArgs<gSArgsFor__AI_SaySVM>(a_Stack);
                if (!pRecord)
                    return TSTrue;
                m_arrSaid.push_back(ScriptLog::NameOf(pRecord->Target) + ":" + pRecord->SvmName.GetText() + ":" +
                                    pRecord->Gesture.GetText() + ":" + (pRecord->ShowTalk ? "1" : "0") +
                                    (pRecord->OutputType3 ? "1" : "0"));
                // The line lasts: a wait the NPC's full stop ends.
                return m_bLongLines && !g_AIWait(a_pUnit, pRecord->Self, 5000) ? TSFalse : TSTrue;
            };
            scriptworld::AIAnswers()["_AI_Goto_Ext"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                auto * pRecord = g_GetAIArgs<gSArgsFor__AI_Goto_Ext>(a_Stack);
                if (pRecord)
                    m_arrGotos.push_back(ScriptLog::NameOf(pRecord->Target) + ":" + std::to_string(pRecord->WalkMode) +
                                         ":" + std::to_string(pRecord->GotoKind));
                // The walk never finishes by itself, so what ends the step back has to be the
                // callback and the distance it measures, not an arrival.
                return TSFalse;
            };
        }
        void TearDown() override
        {
            Focus::Forget();
            ResetVoiceLineMemory();
            // The handlers hold the fixture's this pointer, and some tests add ones that hold
            // references to their local vectors. They must be gone before those objects are used
            // again through a later command.
            scriptworld::AIAnswers().clear();
            CReactionWorld::TearDown();
        }
        // Enters the state and runs it once, as a frame would.
        static void RunState(Entity const & a_Self, Entity const & a_Target, char const * a_pcState)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            // The target is how the partner reaches the state: RunScriptState is given only the
            // state's name, the stack and the unit. It therefore has to be set before the run.
            Target(a_Self, a_Target);
            Unit.SetCurrentAIState(bCString(a_pcState));
            gCScriptAdmin::GetInstance()->RunScriptState(bCString(a_pcState), Unit.GetStack(), &Unit);
        }
        // Takes ages in seconds and stores them as points in time: at 5000, an age of 10 becomes
        // 4990. All five values are written on every call, so nothing from an earlier call
        // remains; without a reason the fight counts as no sporting one.
        static void Remember(Entity const & a_Npc, gEFight a_enuFight, float a_fFightAge, gEComment a_enuComment,
                             float a_fCommentAge, gEReason a_enuReason = gEReason_None)
        {
            float const fNow = Entity::GetPlayingTimeInSeconds();
            Npc(a_Npc)->SetLastFightAgainstPlayer(bTPropertyContainer<gEFight>(a_enuFight));
            Npc(a_Npc)->SetLastFightTimestamp(fNow - a_fFightAge);
            Npc(a_Npc)->SetLastPlayerComment(bTPropertyContainer<gEComment>(a_enuComment));
            Npc(a_Npc)->SetLastCommentTimestamp(fNow - a_fCommentAge);
            Npc(a_Npc)->SetLastPlayerAR(bTPropertyContainer<gEReason>(a_enuReason));
        }
        // True only when both the fight and the comment are cleared. The timestamps are not looked
        // at, so they may keep their old values.
        static bool Forgotten(Entity const & a_Npc)
        {
            return Npc(a_Npc)->GetLastFightAgainstPlayer().GetValue() == gEFight_None &&
                   Npc(a_Npc)->GetLastPlayerComment().GetValue() == gEComment_None;
        }
        // Plays a full key stroke over two rounds of processing, one with the key down and one
        // with it up. The release matters: without it, a second Press of the same key would not be
        // a fresh stroke.
        static void Press(gEActionKey a_enuKey)
        {
            gCActionAdmin * pKeys = gCActionAdmin::GetInstance();
            pKeys->KeyPressed(a_enuKey);
            pKeys->PreProcess(0.0f);
            pKeys->PostProcess();
            pKeys->KeyReleased(a_enuKey);
            pKeys->PreProcess(0.0f);
            pKeys->PostProcess();
        }

        // One entry for each line spoken through the AI command, in order. Lines that go through
        // StartSaySVM, such as the wake-up line, land in the script log instead.
        std::vector<std::string> m_arrSaid;
        // Target, walk mode and kind of each walk that was begun, joined by colons.
        std::vector<std::string> m_arrGotos;
        // Makes a spoken line last until it is stopped. It has to be set before the state runs, as
        // the handler reads it when the line begins.
        bool                     m_bLongLines = false;
    };
} // namespace

// The line by fight outcome, stored comment and their ages; a sporting
// fight gets none, a defeat comes first, the Inquisition passes over its
// own defeat to the fight.
TEST_F(Talk, CommentLineByDeedAndAge)
{
    struct SCase
    {
        gEFight      enuFight;
        float        fFightAge;
        gEComment    enuComment;
        float        fCommentAge;
        gEReason     enuReason;
        gEGuild      enuGuild;
        char const * pcLine;
    };
    // Read together, the rows give an order: a fresh defeat, then a fresh stored comment, then a
    // fight won or cancelled. Fresh means less than 600 seconds old, so 599 still gives a line and
    // 600 none. Each part ages on its own: a defeat of 600 seconds gives way to a theft of 10, and
    // a livestock comment of 600 gives way to the cancelled fight of 10.
    SCase const arrCases[] = {
        {gEFight_Lost, 10, gEComment_None, 0, gEReason_Duel, gEGuild_None, ""},
        {gEFight_Won, 10, gEComment_Theft, 10, gEReason_Arena, gEGuild_None, ""},
        {gEFight_Lost, 10, gEComment_Theft, 10, gEReason_None, gEGuild_None, "CommentFightLost"},
        {gEFight_Lost, 600, gEComment_Theft, 10, gEReason_None, gEGuild_None, "CommentTheft"},
        {gEFight_Won, 10, gEComment_DefeatInquisition, 10, gEReason_None, gEGuild_Inq, "CommentFightWon"},
        {gEFight_None, 10, gEComment_DefeatInquisition, 10, gEReason_None, gEGuild_Inq, ""},
        {gEFight_Won, 10, gEComment_DefeatInquisition, 10, gEReason_None, gEGuild_None, "CommentDefeatInquisition"},
        {gEFight_Cancel, 10, gEComment_Livestock, 10, gEReason_None, gEGuild_None, "CommentLivestock"},
        {gEFight_Cancel, 10, gEComment_Livestock, 600, gEReason_None, gEGuild_None, "CommentFightCancel"},
        {gEFight_Won, 599, gEComment_None, 0, gEReason_None, gEGuild_None, "CommentFightWon"},
        {gEFight_Won, 600, gEComment_None, 0, gEReason_None, gEGuild_None, ""},
        {gEFight_Running, 10, gEComment_Defeat, 10, gEReason_Duel, gEGuild_None, ""},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        // A new NPC for each row, so that no memory is carried from one case into the next.
        std::string const strName = "Npc" + std::to_string(iCase++);
        Entity const      Self    = Fighter(strName.c_str(), gESpecies_Human, Case.enuGuild);
        Remember(Self, Case.enuFight, Case.fFightAge, Case.enuComment, Case.fCommentAge, Case.enuReason);
        EXPECT_EQ(std::string(GetCommentLine(Self).GetText()), Case.pcLine) << strName;
    }
}

// Spoken through the limiter, the NPC forgets the deed (1); with nothing
// to say it answers 0 and says nothing.
TEST_F(Talk, StartSayCommentForgetsWhatItSaid)
{
    Entity const Player = Hero(bCVector(0, 0, 300));
    Entity const Self   = Fighter("Self");
    Remember(Self, gEFight_Lost, 10, gEComment_Theft, 10);
    EXPECT_EQ(Call("StartSayComment", Self, Player), 1);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"Self:PC_Hero:CommentFightLost:0:0"});
    EXPECT_TRUE(Forgotten(Self));
    // The theft was fresh too but is not saved up for the next talk: speaking about the defeat
    // cleared both, so the second call finds nothing.
    EXPECT_EQ(Call("StartSayComment", Self, Player), 0);
    EXPECT_TRUE(Spoken().empty());
}

// The NPC's side: the memory of the fight cleared for the talk, woken up,
// hands emptied, stood up, turned to the player, the comment for a talk
// the player began, then the dialogue and its loop until the dialogue ends.
TEST_F(Talk, NpcOpensTheDialogueAfterTheComment)
{
    Entity const Player = Hero(bCVector(0, 0, 300));
    Entity const Self   = Fighter("Self", gESpecies_Human, gEGuild_None, gEAIMode_Talk);
    // Set beforehand so that the check after the run proves that the state clears it.
    Routine(Self)->SetLockAIResult(true);
    // Having slept last is what brings on the wake-up line. It is spoken through the limiter and
    // so shows up in the log, apart from the comment in m_arrSaid.
    Routine(Self)->SetLastAIMode(bTPropertyContainer<gEAIMode>(gEAIMode_Sleep));
    Reason(Self, gEReason_PlayerTalk);
    Remember(Self, gEFight_Won, 10, gEComment_None, 0);
    // Without a voice of its own the NPC is heard in the common one.
    g_RecordVoiceLine(m_Game, "NPC", "WakeUp");
    RunState(Self, Player, "ZS_Talk");
    EXPECT_TRUE(Routine(Self)->GetSPU().IsOutputPlaying()) << "the wake-up line is heard";
    EXPECT_FALSE(Routine(Self)->GetLockAIResult());
    std::vector<std::string> const arrLog = ScriptLog::Take();
    // Looks only for the presence of a line. The order of waking, emptying the hands and opening
    // the dialogue is not checked by this test.
    auto const                     Has    = [&arrLog](std::string const & a_strLine)
    { return std::find(arrLog.begin(), arrLog.end(), a_strLine) != arrLog.end(); };
    EXPECT_TRUE(Has("StartSaySVM:Self:PC_Hero:WakeUp:0:0"));
    EXPECT_TRUE(Has("HoldStacks:Self:-1:-1"));
    EXPECT_TRUE(Has("StartInfoSystem:Self:PC_Hero"));
    EXPECT_EQ(m_arrSaid, std::vector<std::string>{"PC_Hero:CommentFightWon:Ambient:11"});
    EXPECT_TRUE(Forgotten(Self));
    std::vector<std::string> const & arrCalls = scriptworld::CallLog();
    EXPECT_NE(std::find(arrCalls.begin(), arrCalls.end(), "_AI_StandUp"), arrCalls.end()) << "not seated";
    EXPECT_EQ(State(Self), "ZS_Talk_Loop");
    Calls();

    // The dialogue is switched by hand here. While it runs, a pass through the loop must leave the
    // routine alone; the first pass after its end hands it back.
    InfoSystem::SetRunning(true);
    RunState(Self, Player, "ZS_Talk_Loop");
    EXPECT_TRUE(CallsOf("ContinueRoutine").empty());
    InfoSystem::SetRunning(false);
    RunState(Self, Player, "ZS_Talk_Loop");
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:Self:None:0"});
}

// An info the NPC has for the player keeps the comment unsaid, but the
// deed is forgotten all the same; a talk the player did not begin has no
// comment at all.
TEST_F(Talk, SuppressedCommentIsStillForgotten)
{
    Entity const       Player     = Hero(bCVector(0, 0, 300));
    char const * const arrKinds[] = {"important", "news", "refuse"};
    for (int iKind = 0; iKind < 3; ++iKind)
    {
        std::string const strName = std::string("Npc_") + arrKinds[iKind];
        Entity const      Self    = Fighter(strName.c_str(), gESpecies_Human, gEGuild_None, gEAIMode_Talk);
        Reason(Self, gEReason_PlayerTalk);
        Remember(Self, gEFight_Lost, 10, gEComment_Theft, 10);
        // Exactly one of the three kinds is set in each round, which shows that each is enough by
        // itself to hold the comment back.
        InfoSystem::SetInfoKinds(Self, iKind == 0, iKind == 1, iKind == 2);
        RunState(Self, Player, "ZS_Talk");
        EXPECT_TRUE(m_arrSaid.empty()) << arrKinds[iKind];
        EXPECT_TRUE(Forgotten(Self)) << arrKinds[iKind];
        EXPECT_EQ(State(Self), "ZS_Talk_Loop");
    }
    Entity const Asked = Fighter("Asked", gESpecies_Human, gEGuild_None, gEAIMode_Talk);
    // Memory and ages are the same as above; only the reason for the talk differs. Here the deed
    // has to stay remembered, so the NPC can still speak of it in a talk the player begins.
    Reason(Asked, gEReason_Nuisance);
    Remember(Asked, gEFight_Lost, 10, gEComment_Theft, 10);
    RunState(Asked, Player, "ZS_Talk");
    EXPECT_TRUE(m_arrSaid.empty());
    EXPECT_FALSE(Forgotten(Asked));
}

// The skip key pressed while the comment is spoken stops the NPC; pressed
// later in the dialogue it does nothing; another key never.
TEST_F(Talk, SkipKeyStopsOnlyTheComment)
{
    Entity const Player = Hero(bCVector(0, 0, 300));
    Entity const Self   = Fighter("Self", gESpecies_Human, gEGuild_None, gEAIMode_Talk);
    // The input script is called with the player alone, so his target is what leads it to the NPC
    // whose line is to be stopped.
    Target(Player, Self);
    Input::SetActionKeyScript(bCString("OnTalkHandleInput"));
    Reason(Self, gEReason_PlayerTalk);
    Remember(Self, gEFight_Lost, 10, gEComment_None, 0);
    m_bLongLines = true;
    RunState(Self, Player, "ZS_Talk");
    ASSERT_EQ(m_arrSaid.size(), 1u);
    gCScriptProcessingUnit & Unit = Routine(Self)->GetSPU();
    // Without this the test could pass for nothing: if no wait were running, the instruction would
    // be null before the key was ever pressed.
    ASSERT_NE(Unit.GetCurrentInstruction(), nullptr) << "the comment is being spoken";
    // The two numbers matter only by their effect: 16 must leave the wait running, 17 must end it.
    Press(static_cast<gEActionKey>(16));
    EXPECT_NE(Unit.GetCurrentInstruction(), nullptr) << "another key";
    Press(static_cast<gEActionKey>(17));
    EXPECT_EQ(Unit.GetCurrentInstruction(), nullptr);
    // Later, in the dialogue: the key does nothing to the NPC.
    EXPECT_TRUE(g_AIWait(&Unit, Self, 5000) == false);
    Press(static_cast<gEActionKey>(17));
    EXPECT_NE(Unit.GetCurrentInstruction(), nullptr);
    EXPECT_EQ(Call("OnTalkHandleInput", Player), 1);
}

// The player's side: only a torch kept, stopped, focus on nothing; he
// steps back from 180 or closer until beyond 200, never from a target that
// does not navigate.
TEST_F(Talk, PlayerStepsBackWhenTooClose)
{
    struct SCase
    {
        float        fDistance;
        bool         bNavigating;
        char const * pcState;
    };
    // The limit for starting is inclusive: 180 steps back, 181 does not. The last row is well
    // inside it and stays put only because the target does not navigate.
    SCase const arrCases[] = {
        {180, true, "PS_Talk_GoBack"},
        {181, true, "PS_Talk_Loop"},
        {100, false, "PS_Talk_Loop"},
    };
    Entity const Player = Hero();
    int          iCase  = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Npc" + std::to_string(iCase++);
        Entity            Other   = None;
        if (Case.bNavigating)
            Other =
                Fighter(strName.c_str(), gESpecies_Human, gEGuild_None, gEAIMode_Talk, bCVector(0, 0, Case.fDistance));
        else
        {
            // Built by hand because Fighter gives the body that can navigate. It still gets a
            // routine in Talk mode, as its partners in the other rows have.
            Other = Entity(Make(strName.c_str(), bCVector(0, 0, Case.fDistance)));
            Add<gCScriptRoutine_PS>(Other)->SetAIMode(gEAIMode_Talk);
        }
        RunState(Player, Other, "PS_Talk");
        // Only the successor is checked; PS_Talk_GoBack itself is not run in this loop. That is
        // why the list of walks further down holds a single entry.
        EXPECT_EQ(State(Player), Case.pcState) << Case.fDistance;
        EXPECT_EQ(std::string(Focus::GetFocusMode().GetText()), "interact");
        EXPECT_EQ(Focus::GetFocusEntity(), None);
        std::vector<std::string> const arrLog = ScriptLog::Take();
        EXPECT_NE(std::find(arrLog.begin(), arrLog.end(), "StopMovement:PC_Hero"), arrLog.end());
        Calls();
    }
    EXPECT_EQ(gCActionAdmin::GetInstance()->GetActionKeyScript().GetScriptName(), bCString("OnTalkHandleInput"));

    // The step back: a walk straight away, ended beyond 200.
    Entity const Close = Fighter("Close", gESpecies_Human, gEGuild_None, gEAIMode_Talk, bCVector(0, 0, 150));
    // The step back begins at 180 or less but ends only beyond 200. At exactly 200 the player
    // keeps walking, at 201 he goes into the loop. The gap keeps him from switching to and fro
    // when he stands near one limit.
    RunState(Player, Close, "PS_Talk_GoBack");
    EXPECT_EQ(m_arrGotos, std::vector<std::string>{"Close:1:2"});
    EXPECT_EQ(Routine(Player)->GetSPU().AIGetLocalCallback(), bCString("OnTalk_GoBack"));
    MoveTo(Close, bCVector(0, 0, 200));
    RunCallback("OnTalk_GoBack", Player);
    EXPECT_EQ(State(Player), "PS_Talk_GoBack");
    MoveTo(Close, bCVector(0, 0, 201));
    RunCallback("OnTalk_GoBack", Player);
    EXPECT_EQ(State(Player), "PS_Talk_Loop");
    EXPECT_EQ(Routine(Player)->GetSPU().AIGetLocalCallback(), bCString());
}

// Only a torch in the left hand stays in the player's hand.
TEST_F(Talk, PlayerKeepsOnlyATorch)
{
    std::vector<std::string> arrHeld;
    // Replaces the command for this test only and notes the left and right stack it was asked to
    // hold, with -1 for an empty hand.
    scriptworld::AIAnswers()["_AI_HoldInventoryItems"] =
        [&arrHeld](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        auto * pRecord = g_GetAIArgs<gSArgsFor__AI_HoldInventoryItems>(a_Stack);
        if (pRecord)
            arrHeld.push_back(std::to_string(pRecord->LeftStack) + "," + std::to_string(pRecord->RightStack));
        return TSTrue;
    };
    Entity const     Player     = Hero();
    Entity const     Other      = Fighter("Other", gESpecies_Human, gEGuild_None, gEAIMode_Talk, bCVector(0, 0, 500));
    gCInventory_PS * pInventory = Get<gCInventory_PS>(Player);
    TSI32 const      iSword = pInventory->CreateItems(MakeItem("It_Sword", gEItemUseType_1H), 1, gEStackType_Normal);
    pInventory->GetStack(iSword)->SetSlot(gESlot_LeftHand);
    RunState(Player, Other, "PS_Talk");
    // Frees the left hand before the torch takes it, so the second run finds the torch there and
    // not two items in one slot.
    pInventory->GetStack(iSword)->SetSlot(gESlot_None);
    TSI32 const iTorch = pInventory->CreateItems(MakeItem("It_Torch", gEItemUseType_Torch), 1, gEStackType_Normal);
    pInventory->GetStack(iTorch)->SetSlot(gESlot_LeftHand);
    RunState(Player, Other, "PS_Talk");
    // The sword run gives "-1,-1" and the torch run its own stack index on the left, so the item's
    // use type decides and not merely that the hand is full.
    EXPECT_EQ(arrHeld, (std::vector<std::string>{"-1,-1", std::to_string(iTorch) + ",-1"}));
}

// Once the NPC leaves Talk: the camera back on the player, the NPC checks
// the player's place, and the player's routine goes on; while it talks
// nothing changes.
TEST_F(Talk, PlayerGetsCameraAndRoutineBack)
{
    Entity const Player = Hero();
    Entity const Other  = Fighter("Other", gESpecies_Human, gEGuild_None, gEAIMode_Talk, bCVector(0, 0, 300));
    RunState(Player, Other, "PS_Talk_Loop");
    EXPECT_TRUE(Logged("SetCameraTarget").empty());
    // The partner's mode is the signal that the talk is over. The player's loop has no other
    // change to go by between the two runs.
    Routine(Other)->SetAIMode(gEAIMode_Routine);
    RunState(Player, Other, "PS_Talk_Loop");
    std::vector<std::string> const arrLog = ScriptLog::Take();
    EXPECT_NE(std::find(arrLog.begin(), arrLog.end(), "SetCameraTarget:PC_Hero:PC_Hero"), arrLog.end());
    EXPECT_NE(std::find(arrLog.begin(), arrLog.end(), "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1"), arrLog.end());
    // The NPC is self in this call and the player the other one: the check of the place is made
    // from the NPC's side, though the player's state sets it off.
    EXPECT_EQ(CallsOf("AssessPlayerRoom"), std::vector<std::string>{"AssessPlayerRoom:Other:PC_Hero:0"});
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:PC_Hero:None:0"});
}

// The NPC's hands: a staff or a load in the left hand stays; a staff in
// the right hand is taken over; anything else is put away.
TEST_F(Talk, NpcHandRules)
{
    std::vector<std::string> arrTransfers;
    scriptworld::AIAnswers()["_AI_TransferItem"] =
        [&arrTransfers](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        auto * pRecord = g_GetAIArgs<gSArgsFor__AI_TransferItem>(a_Stack);
        if (pRecord)
            arrTransfers.push_back(ScriptLog::NameOf(pRecord->Self) + ":" + std::to_string(pRecord->Stack));
        return TSTrue;
    };
    struct SCase
    {
        gEItemUseType enuLeft;
        gEItemUseType enuRight;
        bool          bPutAway;
        bool          bTransfer;
    };
    // The left hand is decided first: with a load there, the weapon on the right is left alone as
    // well. Empty hands still log a HoldStacks. A torch is put away here, unlike the player's,
    // which he keeps.
    SCase const arrCases[] = {
        {gEItemUseType_None, gEItemUseType_None, true, false},
        {gEItemUseType_Staff, gEItemUseType_None, false, false},
        {gEItemUseType_CarryFront, gEItemUseType_1H, false, false},
        {gEItemUseType_None, gEItemUseType_Staff, false, true},
        {gEItemUseType_Torch, gEItemUseType_1H, true, false},
    };
    Entity const Player = Hero(bCVector(0, 0, 300));
    int          iCase  = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName    = "Npc" + std::to_string(iCase++);
        Entity const      Self       = Fighter(strName.c_str(), gESpecies_Human, gEGuild_None, gEAIMode_Talk);
        gCInventory_PS *  pInventory = Get<gCInventory_PS>(Self);
        // Stays -1 unless the right hand is filled; the transfer row needs the real index for its
        // comparison.
        TSI32             iRight     = -1;
        if (Case.enuLeft != gEItemUseType_None)
            pInventory->GetStack(pInventory->CreateItems(MakeItem("It_Left", Case.enuLeft), 1, gEStackType_Normal))
                ->SetSlot(gESlot_LeftHand);
        if (Case.enuRight != gEItemUseType_None)
        {
            iRight = pInventory->CreateItems(MakeItem("It_Right", Case.enuRight), 1, gEStackType_Normal);
            pInventory->GetStack(iRight)->SetSlot(gESlot_RightHand);
        }
        ScriptLog::Take();
        RunState(Self, Player, "ZS_Talk");
        EXPECT_EQ(Logged("HoldStacks").size(), Case.bPutAway ? 1u : 0u) << strName;
        // A staff on the right is moved by its stack index and not put away first, so that row has
        // one transfer and no HoldStacks.
        EXPECT_EQ(arrTransfers, Case.bTransfer ? std::vector<std::string>{strName + ":" + std::to_string(iRight)}
                                               : std::vector<std::string>{})
            << strName;
        // The vector is shared by the whole loop, so a transfer left in it would be counted
        // against the next NPC.
        arrTransfers.clear();
    }
}
