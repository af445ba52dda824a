// The shared script functions: the quick slot variable, key timing, the
// player's action buffer and movement mode, voice lines with their
// limiter, and the searches of the world.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_timer.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/input/ts_actionadmin.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "tests/game/hud/ts_hudtestpages.h"
#include "ts_scriptworld.h"

namespace
{
    // Fixture that gives the tests a script world and clears what the shared functions remember
    // between calls: the voice lines spoken, the player's pending action and the focus. That state
    // is reached without an object, so it is reset both before and after a test. The tests steer
    // the functions with Answer for script replies, Tap and the key calls for input,
    // SetPlayingTime for the clock and PlayRandomNumbers for the draws. They then read the result
    // from the entities, from the recorded script calls or, through Lines, from the script log.
    class SharedFunctions : public CScriptWorld
    {
    protected:
        // The five script names that get an Answer in this file are all in this list. The two
        // event names at its end get none.
        SharedFunctions()
            : CScriptWorld({"IsHumanoid", "CanSneak", "Fixture_TestA", "Fixture_TestB", "Fixture_Yes",
                            "OnMovementModeChanged", "OnPlayerGameKeyPressed"})
        {
        }
        void SetUp() override
        {
            // The base comes first here and last in TearDown, so the answers and the resets happen
            // while the script world is up.
            CScriptWorld::SetUp();
            Answer("IsHumanoid", 1);
            Answer("Fixture_Yes", 1);
            ResetVoiceLineMemory();
            gSPlayerActionBuffer::Reset();
            Focus::Forget();
        }
        void TearDown() override
        {
            ResetVoiceLineMemory();
            gSPlayerActionBuffer::Reset();
            Focus::Forget();
            CScriptWorld::TearDown();
        }
        // The voice lines started since the last look.
        static std::vector<std::string> Lines()
        {
            // Taking the log empties it, so entries of other kinds are thrown away here too. A
            // test that wants to see targets or other calls must take the log itself before it
            // asks for lines.
            std::vector<std::string> arrLines;
            // The 12 is the length of "StartSaySVM:" with its colon. An entry shorter than that
            // simply compares unequal and is skipped.
            for (std::string const & strLine : ScriptLog::Take())
                if (strLine.compare(0, 12, "StartSaySVM:") == 0)
                    arrLines.push_back(strLine);
            return arrLines;
        }
        // The key held for that long, then released.
        static void Tap(gCActionAdmin & a_Admin, gEActionKey a_enuKey, float a_fHeld)
        {
            // Three frames: the press with no time passing, then the whole hold in one step, then
            // the release with no time passing. The zero steps matter: the hold measures exactly
            // a_fHeld, and the release is 0 s old when the helper returns, which the timing tests
            // count from.
            a_Admin.KeyPressed(a_enuKey);
            a_Admin.PreProcess(0.0f);
            a_Admin.PostProcess();
            a_Admin.PreProcess(a_fHeld);
            a_Admin.PostProcess();
            a_Admin.KeyReleased(a_enuKey);
            a_Admin.PreProcess(0.0f);
            a_Admin.PostProcess();
        }
    };
} // namespace

// The slot is kept as a game variable, so a value set through the script must come back from the
// getter script and straight from InfoSystem. An unset variable reads as 0, and the setter answers
// 1.
TEST_F(SharedFunctions, QuickSlotGameVariable)
{
    Entity const Hero = Player();
    EXPECT_EQ(Call("GetCurrentHoldQuickSlot", Hero), 0);
    EXPECT_EQ(Call("SetCurrentHoldQuickSlot", Hero, None, 7), 1);
    EXPECT_EQ(Call("GetCurrentHoldQuickSlot", Hero), 7);
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("CurrentHoldQuickSlot")), 7);
}

// A double tap: a press of the key just released, both the hold before and
// the pause between under 0.2 s. Held or just released: held, or released
// under 0.1 s ago; only presses are asked.
TEST_F(SharedFunctions, KeyTiming)
{
    gCActionAdmin * pAdmin = gCActionAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    Tap(*pAdmin, gEActionKey_Walk, 0.1f);
    // For a press, the third value is the pause since the key was last released. Here the hold of
    // 0.1 s and the pause of 0.15 s both stay under 0.2 s.
    gSAction const Quick(gEActionKey_Walk, gEActionKind_Pressed, 0.15f);
    EXPECT_TRUE(IsActionKeyDoubleTap(Quick));
    // The limit itself is already too long: a pause of exactly 0.2 s fails, so the comparison is
    // strict.
    EXPECT_FALSE(IsActionKeyDoubleTap(gSAction(gEActionKey_Walk, gEActionKind_Pressed, 0.2f))) << "paused too long";
    EXPECT_FALSE(IsActionKeyDoubleTap(gSAction(gEActionKey_Walk, gEActionKind_Released, 0.1f)));
    EXPECT_FALSE(IsActionKeyDoubleTap(gSAction(gEActionKey_Map, gEActionKind_Pressed, 0.1f))) << "another key";
    // The same action as before now fails. The hold before it is read from the action admin and
    // not from the action, so a tap of 0.3 s spoils it although the pause is still 0.15 s.
    Tap(*pAdmin, gEActionKey_Walk, 0.3f);
    EXPECT_FALSE(IsActionKeyDoubleTap(Quick)) << "held too long before";

    EXPECT_TRUE(IsActionKeyHeldOrJustReleased(Quick, gEActionKey_Walk)) << "released just now";
    // PreProcess alone ages the release: 0.05 s is still under 0.1 s, and the further 0.06 s makes
    // 0.11 s, which is over.
    pAdmin->PreProcess(0.05f);
    EXPECT_TRUE(IsActionKeyHeldOrJustReleased(Quick, gEActionKey_Walk));
    pAdmin->PreProcess(0.06f);
    EXPECT_FALSE(IsActionKeyHeldOrJustReleased(Quick, gEActionKey_Walk)) << "released 0.11 s ago";
    EXPECT_FALSE(IsActionKeyHeldOrJustReleased(Quick, gEActionKey_Map)) << "never touched";
    // A key counts as held as soon as it is pressed, before a frame has been processed.
    pAdmin->KeyPressed(gEActionKey_Map);
    EXPECT_TRUE(IsActionKeyHeldOrJustReleased(Quick, gEActionKey_Map));
    // The Map key is still down here, so it is the kind of the action, Held instead of Pressed,
    // that makes the answer false.
    EXPECT_FALSE(IsActionKeyHeldOrJustReleased(gSAction(gEActionKey_Map, gEActionKind_Held, 1.0f), gEActionKey_Map));
    // The admin is a shared instance. The key is let go and one frame run so that it does not stay
    // down for whatever uses the admin next.
    pAdmin->KeyReleased(gEActionKey_Map);
    pAdmin->PreProcess(0.0f);
    pAdmin->PostProcess();

    EXPECT_TRUE(IsOpenContainerAction(bCString("OpenChest")));
    EXPECT_TRUE(IsOpenContainerAction(bCString("OpenCupboard")));
    // The water barrel counts as a container action although its name does not begin with "Open",
    // so a test on that prefix would not be enough.
    EXPECT_TRUE(IsOpenContainerAction(bCString("DrinkWaterBarrel")));
    EXPECT_FALSE(IsOpenContainerAction(bCString("SweepFloor")));
}

// The action buffer: empty answers, one request at most, the pending
// fields back at their defaults after queuing, removal only for the
// player.
TEST_F(SharedFunctions, PlayerActionBuffer)
{
    Entity const Hero  = Player();
    Entity const Guard = Character("Guard", gEAIMode_Routine);
    // These are the answers of an empty buffer. The first parameter is the odd one out with -1,
    // while the action and the second parameter give 0.
    EXPECT_EQ(gSPlayerActionBuffer::GetAction(Hero), 0);
    EXPECT_EQ(gSPlayerActionBuffer::GetActionParam(Hero), -1);
    EXPECT_EQ(gSPlayerActionBuffer::GetActionSecondParam(Hero), 0);
    EXPECT_EQ(gSPlayerActionBuffer::GetActionTarget(Hero), None);
    gSPlayerActionBuffer::SetAction(Hero, 0);
    EXPECT_EQ(gSPlayerActionBuffer::GetAction(Hero), 0) << "action 0 changes nothing";

    // The 9 lands in the second parameter. The first was not given and keeps its default of -1.
    gSPlayerActionBuffer::SetActionWithTarget(Hero, 5, 9, Guard);
    EXPECT_EQ(gSPlayerActionBuffer::GetAction(Hero), 5);
    EXPECT_EQ(gSPlayerActionBuffer::GetActionParam(Hero), -1);
    EXPECT_EQ(gSPlayerActionBuffer::GetActionSecondParam(Hero), 9);
    EXPECT_EQ(gSPlayerActionBuffer::GetActionTarget(Hero), Guard);
    // The first parameter is set and nothing else. If the 9 and the Guard of the request before
    // were still pending, they would show up in this one.
    gSPlayerActionBuffer::SetActionWithFirstParameter(Hero, 6, 3);
    EXPECT_EQ(gSPlayerActionBuffer::GetAction(Hero), 6) << "the new request replaces the old";
    EXPECT_EQ(gSPlayerActionBuffer::GetActionParam(Hero), 3);
    EXPECT_EQ(gSPlayerActionBuffer::GetActionSecondParam(Hero), 0) << "the pending fields were reset";
    EXPECT_EQ(gSPlayerActionBuffer::GetActionTarget(Hero), None);
    gSPlayerActionBuffer::SetAction(Hero, 7);
    EXPECT_EQ(gSPlayerActionBuffer::GetActionParam(Hero), -1);

    // Both calls name the Guard, so the Hero's request must survive them.
    gSPlayerActionBuffer::RemoveFirst(Guard);
    gSPlayerActionBuffer::Clear(Guard);
    EXPECT_EQ(gSPlayerActionBuffer::GetAction(Hero), 7) << "only the player removes";
    gSPlayerActionBuffer::RemoveFirst(Hero);
    EXPECT_EQ(gSPlayerActionBuffer::GetAction(Hero), 0);
    // Removing from a buffer that is already empty must do no harm. The Replace that follows shows
    // that a whole request can also be put into an empty buffer.
    gSPlayerActionBuffer::RemoveFirst(Hero);
    gSPlayerActionBuffer::Replace(Hero, gSPlayerActionRequest{8, 1, 2, Guard});
    EXPECT_EQ(gSPlayerActionBuffer::GetActionTarget(Hero), Guard);
    gSPlayerActionBuffer::Clear(Hero);
    EXPECT_EQ(gSPlayerActionBuffer::GetAction(Hero), 0);
}

// The focus is kept when asked and present, else refreshed; it becomes the
// player's target and, when aligning, his alignment target. The movement
// mode follows the keys held, a stance stays, and a pending action leaves
// everything as it is.
TEST_F(SharedFunctions, PlayerFocusAndMovementMode)
{
    Entity const Hero  = Player();
    Entity const Guard = Character("Guard", gEAIMode_Routine);
    Entity const Smith = Character("Smith", gEAIMode_Routine);
    auto *       pMove = Add<gCCharacterMovement_PS>(Hero);
    // Drops what building the characters has logged, because the log is compared as a whole
    // further down.
    ScriptLog::Take();

    Focus::SetRefreshResult(Guard);
    // The second argument asks for alignment and the third for keeping the focus. Nothing is in
    // focus yet, so there is nothing to keep and the refresh supplies the Guard.
    UpdatePlayerFocusTarget(Hero, true, true);
    EXPECT_EQ(Focus::GetFocusEntity(), Guard);
    EXPECT_EQ(PSNpc(Hero).GetCurrentTarget(), Guard);
    Focus::SetRefreshResult(Smith);
    // A refresh would now give Smith, so a focus that is still the Guard proves that no refresh
    // took place.
    UpdatePlayerFocusTarget(Hero, false, true);
    EXPECT_EQ(Focus::GetFocusEntity(), Guard) << "kept";
    UpdatePlayerFocusTarget(Hero, true, false);
    EXPECT_EQ(Focus::GetFocusEntity(), Smith) << "refreshed";
    // Two entries for each of the three calls, the target before the alignment target. The call
    // that does not align still writes an alignment target, None, and so clears the one set
    // earlier.
    EXPECT_EQ(ScriptLog::Take(),
              (std::vector<std::string>{"SetCurrentTarget:PC_Hero:Guard", "SetAlignmentTarget:PC_Hero:Guard",
                                        "SetCurrentTarget:PC_Hero:Guard", "SetAlignmentTarget:PC_Hero:None",
                                        "SetCurrentTarget:PC_Hero:Smith", "SetAlignmentTarget:PC_Hero:Smith"}));

    gCActionAdmin * pKeys = gCActionAdmin::GetInstance();
    ASSERT_NE(pKeys, nullptr);
    // With no key held the player runs, standing upright.
    UpdatePlayerMovementMode(Hero, false, true);
    EXPECT_EQ(pMove->GetMovementMode(), gECharMovementMode_Run);
    EXPECT_EQ(Routine(Hero)->GetAniState().GetValue(), gEAniState_Stand);
    pKeys->KeyPressed(gEActionKey_Walk);
    UpdatePlayerMovementMode(Hero, false, true);
    EXPECT_EQ(pMove->GetMovementMode(), gECharMovementMode_Walk);
    // The Walk key stays down as well. With both keys held sneaking wins if CanSneak allows it,
    // and otherwise the mode is the one the Walk key gives.
    pKeys->KeyPressed(gEActionKey_MoveDown);
    Answer("CanSneak", 0);
    UpdatePlayerMovementMode(Hero, false, true);
    EXPECT_EQ(pMove->GetMovementMode(), gECharMovementMode_Walk) << "cannot sneak";
    Answer("CanSneak", 1);
    UpdatePlayerMovementMode(Hero, false, true);
    EXPECT_EQ(pMove->GetMovementMode(), gECharMovementMode_Sneak);
    EXPECT_EQ(Routine(Hero)->GetAniState().GetValue(), gEAniState_Sneak);
    // Sneaking changes the animation state but not the fallback state, which stays at Stand.
    EXPECT_EQ(Routine(Hero)->GetFallbackAniState().GetValue(), gEAniState_Stand);

    // Letting go of MoveDown would now bring the mode back to Walk. That it stays at Sneak shows
    // the pending request stopping the update.
    gSPlayerActionBuffer::SetAction(Hero, 4);
    pKeys->KeyReleased(gEActionKey_MoveDown);
    UpdatePlayerMovementMode(Hero, false, true);
    EXPECT_EQ(pMove->GetMovementMode(), gECharMovementMode_Sneak) << "an action is pending";
    gSPlayerActionBuffer::Clear(Hero);
    // The Walk key is still held, yet the stance is kept. The update is not skipped altogether,
    // though: the animation state left over from sneaking goes back to Stand.
    pMove->SetMovementMode(gECharMovementMode_Stance);
    UpdatePlayerMovementMode(Hero, false, true);
    EXPECT_EQ(pMove->GetMovementMode(), gECharMovementMode_Stance);
    EXPECT_EQ(Routine(Hero)->GetAniState().GetValue(), gEAniState_Stand);
    // MoveDown was let go earlier without a frame being run. This frame takes in both releases and
    // leaves the shared admin with these keys up.
    pKeys->KeyReleased(gEActionKey_Walk);
    pKeys->PreProcess(0.0f);
    pKeys->PostProcess();

    // Only the player.
    auto * pGuardMove = Add<gCCharacterMovement_PS>(Guard);
    // Walk is chosen because the keys are up by now: an update that also worked on the Guard would
    // turn him to Run, and the test would see it.
    pGuardMove->SetMovementMode(gECharMovementMode_Walk);
    UpdatePlayerMovementMode(Guard, false, true);
    EXPECT_EQ(pGuardMove->GetMovementMode(), gECharMovementMode_Walk);
}

// The player's lines: variants never the same twice running; the same name
// not again within a second, another at once; the text in the game log when
// the voice speaks another language.
TEST_F(SharedFunctions, PlayerVoiceLines)
{
    Entity const Hero = Player();
    Npc(Hero)->SetVoice(bCString("Hero"));
    Entity::PlayRandomNumbers({1, 1, 0});
    // The draws are 1, 1, 0 for two variants. The first gives Hello01. The second repeats 1, so it
    // moves to 2 and wraps to Hello00. The third draws 0, which was the last, so it moves on to
    // Hello01.
    EXPECT_TRUE(PlayerSaySVM(bCString("Hello"), 2));
    // Two seconds on, so that the wait of one second for the same name does not refuse the line.
    SetPlayingTime(1002.0);
    EXPECT_TRUE(PlayerSaySVM(bCString("Hello"), 2));
    SetPlayingTime(1004.0);
    EXPECT_TRUE(PlayerSaySVM(bCString("Hello"), 2));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"StartSaySVM:PC_Hero:PC_Hero:Hello01:0:0",
                                                 "StartSaySVM:PC_Hero:PC_Hero:Hello00:0:0",
                                                 "StartSaySVM:PC_Hero:PC_Hero:Hello01:0:0"}))
        << "a draw of the last variant moves on and wraps";

    // The clock still stands at 1004. The last line was Hello01, but the name handed in is the
    // same, so it is the bare name that is remembered for the wait, not the numbered variant.
    EXPECT_FALSE(PlayerSaySVM(bCString("Hello"), 1)) << "again within a second";
    EXPECT_TRUE(PlayerSaySVMLine(bCString("Bye")));
    EXPECT_EQ(Lines(), std::vector<std::string>{"StartSaySVM:PC_Hero:PC_Hero:Bye:0:0"});

    eCLocAdmin2 &  Loc         = eCLocAdmin2::GetInstance();
    // The voice language belongs to a shared instance, so the old value is remembered here and put
    // back further down.
    bCString const strVoiceWas = Loc.GetVoiceLanguage();
    Loc.SetVoiceLanguage(bCString("Klingon"));
    // The game has no HUD module yet: the test gives it one.
    auto * pHudModule = new gCHudModule2;
    ASSERT_EQ(pHudModule->Initialize(), bEResult_Ok);
    gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
    ASSERT_NE(pHud, nullptr);
    CHudTestPages Pages(*pHud);
    // The count before the line is also the index the new entry will have, so the check of its
    // type below reads the right one.
    TSI32 const   iLines = HudLogLines(*pHud).GetCount();
    // Six seconds after the last "Bye", so the wait for a repeated name is over and the text is
    // the one thing in question.
    SetPlayingTime(1010.0);
    EXPECT_TRUE(PlayerSaySVMLine(bCString("Bye")));
    ASSERT_EQ(HudLogLines(*pHud).GetCount(), iLines + 1);
    EXPECT_EQ(HudLogLines(*pHud)[iLines].m_enuType, gELogMessageType(2));
    // With the old voice language back, the line is still spoken but adds nothing to the game log,
    // so the count stays at the one entry from before.
    Loc.SetVoiceLanguage(strVoiceWas);
    SetPlayingTime(1020.0);
    EXPECT_TRUE(PlayerSaySVMLine(bCString("Bye")));
    EXPECT_EQ(HudLogLines(*pHud).GetCount(), iLines + 1) << "one language: no text";
    // The test made the module itself, so it shuts it down and then gives up its own reference.
    pHudModule->Shutdown();
    pHudModule->ReleaseReference();
}

// The limiter: nothing for an empty name or a non-humanoid; silence but
// success in the first second after a dialogue; within a slot's interval
// only an outranking line (or 4 to 6 over a 7); slot 2 always open; a
// reason outside the slots says nothing.
TEST_F(SharedFunctions, VoiceLineLimiter)
{
    Entity const  Hero    = Player();
    Entity const  Guard   = Character("Guard", gEAIMode_Routine);
    gCDialog_PS * pDialog = Add<gCDialog_PS>(Hero);

    // After the two entities and the name come the priority, the interval in seconds, the number
    // of variants, the slot and a flag. The flag is the last number in the logged line.
    EXPECT_FALSE(SaySVMLimited(Guard, Hero, bCString(), 1, 5.0f, 1, 4, false));
    pDialog->SetEndDialogTimestamp(999.5f);
    EXPECT_TRUE(SaySVMLimited(Guard, Hero, bCString("Hi"), 1, 5.0f, 1, 4, false));
    EXPECT_TRUE(Lines().empty()) << "the first second after a dialogue";
    // Moves the end of the dialogue far into the past, so that its silence cannot hide the reason
    // for the refusals below.
    pDialog->SetEndDialogTimestamp(0.0f);
    Answer("IsHumanoid", 0);
    EXPECT_FALSE(SaySVMLimited(Guard, Hero, bCString("Hi"), 1, 5.0f, 1, 4, false));
    Answer("IsHumanoid", 1);

    // Opens slot 5 with a priority of 7. The calls that follow come at the same moment and inside
    // the 10 s, so priority alone decides them.
    EXPECT_TRUE(SaySVMLimited(Guard, Hero, bCString("Alarm"), 7, 10.0f, 1, 5, true));
    EXPECT_EQ(Lines(), std::vector<std::string>{"StartSaySVM:Guard:PC_Hero:Alarm:0:1"});
    EXPECT_TRUE(SaySVMLimited(Guard, Hero, bCString("Alarm"), 5, 10.0f, 1, 5, false)) << "4 to 6 over a 7";
    EXPECT_FALSE(SaySVMLimited(Guard, Hero, bCString("Alarm"), 5, 10.0f, 1, 5, false)) << "5 over a 5";
    // The last line to pass had a priority of 5, so that is what the slot now holds and 7 outranks
    // it. An equal priority is refused, as the next call shows, while 8 passes over 7.
    EXPECT_TRUE(SaySVMLimited(Guard, Hero, bCString("Alarm"), 7, 10.0f, 1, 5, false));
    EXPECT_FALSE(SaySVMLimited(Guard, Hero, bCString("Alarm"), 7, 10.0f, 1, 5, false)) << "7 over a 7";
    EXPECT_TRUE(SaySVMLimited(Guard, Hero, bCString("Alarm"), 8, 10.0f, 1, 5, false));
    SetPlayingTime(1010.0);
    // Priority 0 outranks nothing, so it can pass only because the interval is over.
    EXPECT_TRUE(SaySVMLimited(Guard, Hero, bCString("Alarm"), 0, 10.0f, 1, 5, false)) << "the interval passed";
    // Throws away the alarm lines, so that the count of six below covers just the slot calls.
    Lines();

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SaySVMLimitedSlot2Single(Guard, Hero, bCString("Ambient")));
    EXPECT_TRUE(SaySVMLimitedSlot1Single(Guard, Hero, bCString("Greet")));
    EXPECT_FALSE(SaySVMLimitedSlot1Single(Guard, Hero, bCString("Greet"))) << "slot 1 waits 3 s";
    EXPECT_TRUE(SaySVMLimitedSlot3Single(Guard, Hero, bCString("Party")));
    // One second is enough for slot 3 but not for slot 1. That makes six lines in all: three in
    // slot 2, one in slot 1 and two in slot 3.
    SetPlayingTime(1011.0);
    EXPECT_TRUE(SaySVMLimitedSlot3Single(Guard, Hero, bCString("Party"))) << "slot 3 waits 1 s";
    EXPECT_FALSE(SaySVMLimitedSlot1Single(Guard, Hero, bCString("Greet")));
    EXPECT_EQ(Lines().size(), 6u);

    // The variant memory of the limiter: last 1, a draw of 1 wraps to 0,
    // and a draw of 0 after a 1 stays.
    Entity::PlayRandomNumbers({1, 1, 0});
    // The clock need not move between these three calls, since slot 2 has no wait.
    EXPECT_TRUE(SaySVMLimitedSlot2(Guard, Hero, bCString("Cheer"), 2));
    EXPECT_TRUE(SaySVMLimitedSlot2(Guard, Hero, bCString("Cheer"), 2));
    EXPECT_TRUE(SaySVMLimitedSlot2(Guard, Hero, bCString("Cheer"), 2));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"StartSaySVM:Guard:PC_Hero:Cheer01:0:0",
                                                 "StartSaySVM:Guard:PC_Hero:Cheer00:0:0",
                                                 "StartSaySVM:Guard:PC_Hero:Cheer01:0:0"}));

    // The slot of a reason.
    SetPlayingTime(1100.0);
    Npc(Guard)->SetReason(bTPropertyContainer<gEReason>(gEReason_Theft));
    // The flagged and the plain call share the slot of the speaker's reason: the second, with the
    // same priority of 3, is refused, and the third gets through with 4.
    EXPECT_TRUE(SaySVMLimitedByReasonFlaggedSingle(Guard, Hero, bCString("Thief"), 3, 5.0f));
    EXPECT_FALSE(SaySVMLimitedByReasonSingle(Guard, Hero, bCString("Thief"), 3, 5.0f));
    EXPECT_TRUE(SaySVMLimitedByReason(Guard, Hero, bCString("Thief"), 4, 5.0f, 1));
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"StartSaySVM:Guard:PC_Hero:Thief:0:1", "StartSaySVM:Guard:PC_Hero:Thief:0:0"}));
    // Priority 9 and an interval of 0 leave nothing else that could refuse the line, so the slot
    // number must be the cause. 32 is already out of range, both as a reason and when given
    // directly as a slot.
    for (int iOdd : {32, -1, 4000})
    {
        Npc(Guard)->SetReason(bTPropertyContainer<gEReason>(static_cast<gEReason>(iOdd)));
        EXPECT_FALSE(SaySVMLimitedByReasonFlagged(Guard, Hero, bCString("Thief"), 9, 0.0f, 1)) << iOdd;
    }
    EXPECT_FALSE(SaySVMLimited(Guard, Hero, bCString("Thief"), 9, 0.0f, 1, 32, false));
    EXPECT_TRUE(Lines().empty());
}

// The nearest item both tests accept; the nearest NPC attacking someone;
// the player's attacker.
TEST_F(SharedFunctions, NearestItemAndAttacker)
{
    Entity const Hero  = Player();
    Entity const Guard = Character("Guard", gEAIMode_Attack, bCVector(300.0f, 0.0f, 0.0f));
    Entity const Thief = Character("Thief", gEAIMode_Attack, bCVector(100.0f, 0.0f, 0.0f));
    Entity const Far(Make("Sword_Far", bCVector(900.0f, 0.0f, 0.0f)));
    Entity const Near(Make("Sword_Near", bCVector(50.0f, 0.0f, 0.0f)));
    // The rock is the nearest thing of all but has no item property set. The first test accepts
    // whatever it is asked about, so a rock taken for an item would show up in the calls of the
    // second.
    Make("Rock", bCVector(10.0f, 0.0f, 0.0f));
    Add<gCItem_PS>(Far);
    Add<gCItem_PS>(Near);
    Answer("Fixture_TestA", 1);
    Answer("Fixture_TestB",
           [&Near](Entity const &, Entity const & a_Item, std::intptr_t) { return a_Item == Near ? 0 : 1; });
    EXPECT_EQ(FindNearestItem(Guard, bCString("Fixture_TestA"), Hero, bCString("Fixture_TestB")), Far);
    // The nearer sword is asked about first and refused, and only then the farther one. The third
    // argument of the search, the Hero, is handed to the second test.
    EXPECT_EQ(CallsOf("Fixture_TestB"),
              (std::vector<std::string>{"Fixture_TestB:PC_Hero:Sword_Near:0", "Fixture_TestB:PC_Hero:Sword_Far:0"}));
    Answer("Fixture_TestA", 0);
    EXPECT_EQ(FindNearestItem(Guard, bCString("Fixture_TestA"), Hero, bCString("Fixture_TestB")), None);

    // Both characters are in attack mode, but nobody has the Hero as a target yet.
    EXPECT_EQ(FindNearestAttacker(Hero), None);
    PSNpc(Guard).SetCurrentTarget(Hero);
    // The Thief is in attack mode too but aims at the Guard, so he must be passed over for the
    // Hero's attacker.
    PSNpc(Thief).SetCurrentTarget(Guard);
    EXPECT_EQ(FindNearestAttacker(Hero), Guard);
    PSNpc(Thief).SetCurrentTarget(Hero);
    EXPECT_EQ(GetPlayerAttackerOrSelf(Hero), Thief) << "the nearer";
    // By now the Thief aims at the Hero and nobody at the Guard, so the Guard gets himself back.
    EXPECT_EQ(GetPlayerAttackerOrSelf(Guard), Guard);
    EXPECT_EQ(FindNearestNPCInAIModeTargeting(gEAIMode_Threaten, Hero), None);
    Routine(Guard)->SetAIMode(gEAIMode_Threaten);
    EXPECT_EQ(FindNearestNPCInAIModeTargeting(gEAIMode_Threaten, Hero), Guard);
}

namespace
{
    // A point whose user the test sets, as an interaction would.
    class SharedUsablePoint : public gCInteraction_PS
    {
    public:
        using gCInteraction_PS::SetCurrentUser;
    };
} // namespace

// A smalltalk partner: the nearest free smalltalk point of the place's
// anchor, then the nearest human in routine hanging around at the place.
TEST_F(SharedFunctions, SmalltalkPartner)
{
    Entity const Hero = Player(bCVector(0.0f, 0.0f, 50.0f));
    Entity const Self = Character("Self", gEAIMode_Routine);
    Entity const Place(Make("Place"));
    Entity const Anchor(Make("Anchor"));
    Entity const Point(Make("Point", bCVector(200.0f, 0.0f, 0.0f)));
    Entity const Other(Make("OtherPoint", bCVector(400.0f, 0.0f, 0.0f)));
    auto *       pPlace = Add<gCInteraction_PS>(Place);
    // The derived class is needed here because the test later sets the user of this point, which
    // the base class does not offer publicly.
    auto *       pPoint = new SharedUsablePoint;
    ASSERT_TRUE(Point.GetInstance()->AddPropertySet(pPoint));
    // The entity keeps the property set alive from here on, and pPoint stays usable through it.
    pPoint->ReleaseReference();
    auto * pOther = Add<gCInteraction_PS>(Other);
    // The place and the first point share an anchor. The other point is of the smalltalk kind too
    // but gets no anchor, so the anchor is all that rules it out.
    pPlace->SetAnchorPoint(Anchor.GetInstance());
    pPoint->SetAnchorPoint(Anchor.GetInstance());
    pPoint->SetUseType(bTPropertyContainer<gEInteractionUseType>(gEInteractionUseType_Smalltalk));
    pOther->SetUseType(bTPropertyContainer<gEInteractionUseType>(gEInteractionUseType_Smalltalk));

    // Builds a character who meets the conditions for a partner: human, in routine mode and
    // heading for the shared point. The task is left to the caller, so that one condition can be
    // broken alone.
    auto Partner = [&](char const * a_pcName, float a_fX, char const * a_pcTask)
    {
        Entity const Talker = Character(a_pcName, gEAIMode_Routine, bCVector(a_fX, 0.0f, 0.0f));
        Npc(Talker)->SetSpecies(bTPropertyContainer<gESpecies>(gESpecies_Human));
        Routine(Talker)->SetCurrentTask(bCString(a_pcTask));
        static_cast<gCNavigation_PS *>(Talker.GetInstance()->GetPropertySet(eEPropertySetType_Navigation))
            ->SetCurrentDestinationPointProxy(eCEntityProxy(Point.GetInstance()));
        return Talker;
    };
    Entity FoundPartner;
    Entity FoundPoint;
    EXPECT_FALSE(FindSmalltalkPartner(Self, Place, FoundPartner, FoundPoint)) << "nobody to talk to";
    Partner("Busy", 150.0f, "ZS_Sleep");
    Entity const Nearer  = Partner("Nearer", 250.0f, "ZS_HangAround");
    Entity const Further = Partner("Further", 600.0f, "ZS_HangAround");
    // The Hero gets the species and the task of a partner but no destination point, and he must
    // not be picked.
    Npc(Hero)->SetSpecies(bTPropertyContainer<gESpecies>(gESpecies_Human));
    Routine(Hero)->SetCurrentTask(bCString("ZS_HangAround"));
    ASSERT_TRUE(FindSmalltalkPartner(Self, Place, FoundPartner, FoundPoint));
    EXPECT_EQ(FoundPartner, Nearer);
    EXPECT_EQ(FoundPoint, Point) << "the other point has another anchor";
    // Leaving routine mode is enough to rule out the first choice, so the search goes on to the
    // next character.
    Routine(Nearer)->SetAIMode(gEAIMode_Observe);
    ASSERT_TRUE(FindSmalltalkPartner(Self, Place, FoundPartner, FoundPoint));
    EXPECT_EQ(FoundPartner, Further);

    // Further would still do as a partner, so the failure comes from the point alone.
    pPoint->SetCurrentUser(Further.GetInstance());
    EXPECT_FALSE(FindSmalltalkPartner(Self, Place, FoundPartner, FoundPoint)) << "the point is in use";
}

// The nearest NPC in a mode targeting someone, against the whole walk it
// replaced (the first of the nearest in the list's order): on a random
// village of 60 characters on a coarse lattice (many equally far), in
// random modes and targets, before and after random moves, for three
// targets and three modes.
TEST_F(SharedFunctions, NearestInModeTargetingAsTheWholeWalk)
{
    eCTimer::GetInstance().IncreaseMasterFrameCounter();
    // A fixed seed makes the village and its moves the same on each run, so a failing round can be
    // repeated.
    std::uint32_t uSeed = 7u;
    auto          Next  = [&uSeed](std::uint32_t a_uBound)
    {
        // Unsigned arithmetic wraps at 2^32 by definition. The low 8 bits are dropped because they
        // repeat after few steps. From seed 7 the first step gives 1025555898, shifted 4006077,
        // and modulo 40 that is 37, so the coordinate is 37 * 250 - 5000 = 4250.
        uSeed = uSeed * 1664525u + 1013904223u;
        return (uSeed >> 8) % a_uBound;
    };
    auto Lattice = [&Next]()
    {
        // Coordinates run from -5000 to 4750 in steps of 250. The coarse steps are wanted: they
        // make equal distances likely, and with them the order among equals gets tested.
        return bCVector(static_cast<float>(Next(40)) * 250.0f - 5000.0f, 0.0f,
                        static_cast<float>(Next(40)) * 250.0f - 5000.0f);
    };
    gEAIMode const      arrModes[] = {gEAIMode_Attack, gEAIMode_Threaten, gEAIMode_Observe};
    std::vector<Entity> arrTargets = {Player(Lattice()), Character("Target_A", gEAIMode_Routine, Lattice()),
                                      Character("Target_B", gEAIMode_Routine, Lattice())};
    std::vector<Entity> arrVillagers;
    for (int i = 0; i < 60; ++i)
    {
        Entity const Villager =
            Character(bCString::GetFormattedString("Villager_%02d", i).GetText(), arrModes[Next(3)], Lattice());
        PSNpc(Villager).SetCurrentTarget(arrTargets[Next(3)]);
        arrVillagers.push_back(Villager);
    }
    // The plain answer to compare with: look at all NPCs, in the order of the list, and keep the
    // best one.
    auto Walk = [](TSI32 a_iMode, Entity const & a_Target)
    {
        Entity const *   pNearest = nullptr;
        float            fNearest = 0.0f;
        EntityList const arrNPCs  = Entity::GetNPCs();
        for (Entity const & Npc : arrNPCs)
        {
            if (static_cast<TSI32>(static_cast<gEAIMode>(PSRoutine(Npc).PropertyAIMode)) != a_iMode ||
                PSNpc(Npc).GetCurrentTarget() != a_Target)
                continue;
            float const fDistance = a_Target.GetDistanceTo(Npc);
            // Strictly less, so the first of several equally near characters stays. The search
            // under test must settle ties the same way.
            if (!pNearest || fDistance < fNearest)
            {
                pNearest = &Npc;
                fNearest = fDistance;
            }
        }
        // pNearest points into arrNPCs, so the entity is copied out before the list goes away.
        return pNearest ? *pNearest : None;
    };
    int iFound = 0;
    for (int iRound = 0; iRound < 12; ++iRound)
    {
        for (Entity const & Target : arrTargets)
            for (gEAIMode const enuMode : arrModes)
            {
                Entity const Expected = Walk(enuMode, Target);
                EXPECT_EQ(FindNearestNPCInAIModeTargeting(enuMode, Target), Expected)
                    << "round " << iRound << ", mode " << enuMode;
                iFound += Expected != None ? 1 : 0;
            }
        // Fifteen moves a round, three of them (i = 0, 5 and 10) with a new mode as well. The test
        // does not advance the frame counter between rounds, so the search must take in these
        // changes without that.
        for (int i = 0; i < 15; ++i)
        {
            Entity const & Villager = arrVillagers[Next(60)];
            static_cast<eCGeometryEntity *>(Villager.GetInstance())->SetWorldPosition(Lattice());
            if (i % 5 == 0)
                Routine(Villager)->SetAIMode(arrModes[Next(3)]);
        }
        static_cast<eCGeometryEntity *>(arrTargets[Next(3)].GetInstance())->SetWorldPosition(Lattice());
    }
    // There are 12 * 3 * 3 = 108 questions. Without this bound the test could pass with None on
    // both sides throughout.
    EXPECT_GT(iFound, 50) << "most questions have an answer";
}

// The nearest item both tests accept, with the grid of the kept lists
// against the whole walk (the grid switched off): on a random spread of 60
// items on a coarse lattice (many equally far) wider than the first rings,
// one item far out beyond the grid and entities that are no items; the
// tests accept random items, fewer each round, down to none. Both the
// answer and the tests' calls (each item at most once, nearest first,
// equally near ones in the list's order) are the walk's.
TEST_F(SharedFunctions, NearestItemAsTheWholeWalk)
{
    eCTimer::GetInstance().IncreaseMasterFrameCounter();
    std::uint32_t uSeed = 5u;
    auto          Next  = [&uSeed](std::uint32_t a_uBound)
    {
        uSeed = uSeed * 1664525u + 1013904223u;
        return (uSeed >> 8) % a_uBound;
    };
    auto Lattice = [&Next]()
    {
        return bCVector(static_cast<float>(Next(40)) * 250.0f - 5000.0f, 0.0f,
                        static_cast<float>(Next(40)) * 250.0f - 5000.0f);
    };
    Entity const        Hero  = Player(Lattice());
    Entity const        Guard = Character("Guard", gEAIMode_Routine, Lattice());
    std::vector<Entity> arrItems;
    for (int i = 0; i < 60; ++i)
    {
        Entity const Item(Make(bCString::GetFormattedString("Item_%02d", i).GetText(), Lattice()));
        Add<gCItem_PS>(Item);
        arrItems.push_back(Item);
        // As many rocks as items, made in turn with them, so that entities without an item
        // property set lie among the items in place and in order.
        Make(bCString::GetFormattedString("Rock_%02d", i).GetText(), Lattice());
    }
    Entity const Beyond(Make("Item_Beyond", bCVector(3.0e9f, 0.0f, 0.0f)));
    Add<gCItem_PS>(Beyond);
    // Added last, at index 60. The moves at the end of a round draw from 0 to 59, so this item
    // stays where it is.
    arrItems.push_back(Beyond);
    std::vector<Entity> arrAcceptA, arrAcceptB;
    auto const          Accepts = [](std::vector<Entity> const & a_arrAccept, Entity const & a_Item)
    { return std::find(a_arrAccept.begin(), a_arrAccept.end(), a_Item) != a_arrAccept.end() ? 1 : 0; };
    // The lists are captured by reference, so refilling them each round changes the answers
    // without setting the scripts again.
    Answer("Fixture_TestA",
           [&](Entity const &, Entity const & a_Item, std::intptr_t) { return Accepts(arrAcceptA, a_Item); });
    Answer("Fixture_TestB",
           [&](Entity const &, Entity const & a_Item, std::intptr_t) { return Accepts(arrAcceptB, a_Item); });
    int iFound = 0;
    for (int iRound = 0; iRound < 16; ++iRound)
    {
        // Fewer accepted each round; the last rounds accept only the item
        // beyond the grid, then nothing.
        arrAcceptA.clear();
        arrAcceptB.clear();
        // The first test accepts about one item in uShare: one in 2 in round 0, one in 14 in round
        // 12. The second accepts about half throughout, so both agree on roughly a quarter at
        // first and one in 28 at the end.
        std::uint32_t const uShare = static_cast<std::uint32_t>(iRound) + 2u;
        for (Entity const & Item : arrItems)
        {
            if (iRound < 13 && Next(uShare) == 0)
                arrAcceptA.push_back(Item);
            if (iRound < 13 && Next(2) == 0)
                arrAcceptB.push_back(Item);
        }
        if (iRound == 13)
            arrAcceptA = arrAcceptB = {Beyond};
        Entity const & Searcher = iRound % 2 == 0 ? Guard : Hero;
        // Empties the record of calls, so that what is taken after the first search belongs to
        // that search alone.
        Calls();
        EntityList::EnableNearQuestions(false);
        Entity const Walk = FindNearestItem(Guard, bCString("Fixture_TestA"), Searcher, bCString("Fixture_TestB"));
        std::vector<std::string> const arrWalked = Calls();
        // Nothing is moved between the two searches, so they face the same world. The switch then
        // stays on, also when the test ends.
        EntityList::EnableNearQuestions(true);
        Entity const Grid = FindNearestItem(Guard, bCString("Fixture_TestA"), Searcher, bCString("Fixture_TestB"));
        EXPECT_EQ(Grid, Walk) << "round " << iRound;
        // Comparing the calls catches a search that finds the right item but asks in another
        // order, asks twice or asks about items the walk never reached.
        EXPECT_EQ(Calls(), arrWalked) << "round " << iRound;
        if (iRound == 13)
        {
            EXPECT_EQ(Walk, Beyond);
        }
        if (iRound >= 14)
        {
            EXPECT_EQ(Walk, None);
        }
        iFound += Walk != None ? 1 : 0;
        for (int i = 0; i < 10; ++i)
            static_cast<eCGeometryEntity *>(arrItems[Next(60)].GetInstance())->SetWorldPosition(Lattice());
        static_cast<eCGeometryEntity *>(Searcher.GetInstance())->SetWorldPosition(Lattice());
    }
    // Rounds 14 and 15 accept nothing, so at most 14 of the 16 rounds can find an item.
    EXPECT_GT(iFound, 10) << "most rounds find an item";
}

// The smalltalk search with the grid of the kept lists against the whole
// walk (the grid switched off) on a random village: 40 points of three
// anchors and two kinds on a coarse lattice, 50 characters of two species
// and modes hanging around or asleep, each heading for a random point; for
// each of twelve places of the three anchors, before and after random
// moves and changes of use.
TEST_F(SharedFunctions, SmalltalkPartnerAsTheWholeWalk)
{
    eCTimer::GetInstance().IncreaseMasterFrameCounter();
    std::uint32_t uSeed = 11u;
    auto          Next  = [&uSeed](std::uint32_t a_uBound)
    {
        uSeed = uSeed * 1664525u + 1013904223u;
        return (uSeed >> 8) % a_uBound;
    };
    auto Lattice = [&Next]()
    {
        // A smaller field than in the tests above, from -1200 to 1100 in steps of 100, with 24 *
        // 24 = 576 spots for points and characters to share.
        return bCVector(static_cast<float>(Next(24)) * 100.0f - 1200.0f, 0.0f,
                        static_cast<float>(Next(24)) * 100.0f - 1200.0f);
    };
    Entity const        Hero = Player(Lattice());
    Entity const        Self = Character("Self", gEAIMode_Routine, Lattice());
    std::vector<Entity> arrAnchors;
    for (int a = 0; a < 3; ++a)
        arrAnchors.emplace_back(Make(bCString::GetFormattedString("Anchor_%d", a).GetText()));
    std::vector<Entity> arrPlaces;
    for (int p = 0; p < 12; ++p)
    {
        Entity const Place(Make(bCString::GetFormattedString("Place_%02d", p).GetText(), Lattice()));
        // The anchors are dealt out in turn, so each of the three serves four places.
        Add<gCInteraction_PS>(Place)->SetAnchorPoint(arrAnchors[static_cast<std::size_t>(p % 3)].GetInstance());
        arrPlaces.push_back(Place);
    }
    std::vector<Entity>              arrPoints;
    std::vector<SharedUsablePoint *> arrUsable;
    for (int p = 0; p < 40; ++p)
    {
        Entity const Point(Make(bCString::GetFormattedString("Point_%02d", p).GetText(), Lattice()));
        auto *       pPoint = new SharedUsablePoint;
        ASSERT_TRUE(Point.GetInstance()->AddPropertySet(pPoint));
        pPoint->ReleaseReference();
        pPoint->SetAnchorPoint(arrAnchors[Next(3)].GetInstance());
        pPoint->SetUseType(bTPropertyContainer<gEInteractionUseType>(Next(4) == 0 ? gEInteractionUseType_Bench
                                                                                  : gEInteractionUseType_Smalltalk));
        arrPoints.push_back(Point);
        // Kept at the same index as the point's entity. The pointers own nothing, as the entities
        // hold the property sets.
        arrUsable.push_back(pPoint);
    }
    std::vector<Entity> arrTalkers;
    for (int i = 0; i < 50; ++i)
    {
        // Four in five are in routine mode, five in six are human and three in four hang around,
        // so about half of the 50 characters meet all three conditions.
        Entity const Talker = Character(bCString::GetFormattedString("Talker_%02d", i).GetText(),
                                        Next(5) == 0 ? gEAIMode_Observe : gEAIMode_Routine, Lattice());
        Npc(Talker)->SetSpecies(bTPropertyContainer<gESpecies>(Next(6) == 0 ? gESpecies_Ogre : gESpecies_Human));
        Routine(Talker)->SetCurrentTask(bCString(Next(4) == 0 ? "ZS_Sleep" : "ZS_HangAround"));
        static_cast<gCNavigation_PS *>(Talker.GetInstance()->GetPropertySet(eEPropertySetType_Navigation))
            ->SetCurrentDestinationPointProxy(eCEntityProxy(arrPoints[Next(40)].GetInstance()));
        arrTalkers.push_back(Talker);
    }
    int iFound = 0;
    for (int iRound = 0; iRound < 8; ++iRound)
    {
        for (Entity const & Place : arrPlaces)
        {
            // Separate results for the two searches, fresh for each place, so that nothing left by
            // one can pass for an answer of the other.
            Entity WalkPartner, WalkPoint, GridPartner, GridPoint;
            EntityList::EnableNearQuestions(false);
            bool const bWalk = FindSmalltalkPartner(Self, Place, WalkPartner, WalkPoint);
            EntityList::EnableNearQuestions(true);
            bool const bGrid = FindSmalltalkPartner(Self, Place, GridPartner, GridPoint);
            EXPECT_EQ(bGrid, bWalk) << "round " << iRound;
            // The partner and the point are compared even when both searches fail, so what they
            // leave in the results must agree then too.
            EXPECT_EQ(GridPartner, WalkPartner) << "round " << iRound;
            EXPECT_EQ(GridPoint, WalkPoint) << "round " << iRound;
            iFound += bWalk ? 1 : 0;
        }
        for (int i = 0; i < 12; ++i)
        {
            static_cast<eCGeometryEntity *>(arrTalkers[Next(50)].GetInstance())->SetWorldPosition(Lattice());
            static_cast<eCGeometryEntity *>(arrPoints[Next(40)].GetInstance())->SetWorldPosition(Lattice());
        }
        static_cast<eCGeometryEntity *>(arrPlaces[Next(12)].GetInstance())->SetWorldPosition(Lattice());
        // Even rounds give a random point to the Hero and odd rounds free a random one, which need
        // not be the same. Points in use can therefore add up, to four at most over the eight
        // rounds.
        arrUsable[Next(40)]->SetCurrentUser(iRound % 2 == 0 ? Hero.GetInstance() : nullptr);
    }
    // Out of 8 * 12 = 96 questions, more than 10 must find a partner, or the comparison would show
    // little.
    EXPECT_GT(iFound, 10) << "many places find a partner";
}
