// The arena of the final fight: its plates and the scripts that show, hide
// and highlight them, the plate controller's patterns and their order, the
// routine entries of the Titan and of the controller, the player's entry cut
// scene and defeat, and an arena that is not in the world at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/input/ts_actionadmin.h"
#include "game/ts_combatactortesting.h"
#include "script_saga/ts_animatedbody.h"
#include "script_saga/ts_effectstate.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // Two zero-padded digits each for ring and plate: ring 2, plate 7 gives
    // "Obj_FinalBattle_Ring_0207". The text is copied into the returned string within the return
    // statement, so nothing depends on the formatted bCString afterwards.
    std::string ArenaTestPlateName(int a_iRing, int a_iPlate)
    {
        return bCString::GetFormattedString("Obj_FinalBattle_Ring_%02i%02i", a_iRing, a_iPlate).GetText();
    }

    // The plates of one ring by number, as names.
    std::set<std::string> ArenaTestRing(int a_iRing, std::vector<int> const & a_arrPlates)
    {
        // A set makes the comparisons with Hidden() and Highlighted() exact in content but
        // indifferent to the order in which the plates were switched.
        std::set<std::string> setNames;
        for (int const iPlate : a_arrPlates)
            setNames.insert(ArenaTestPlateName(a_iRing, iPlate));
        return setNames;
    }

    // Union of several rings' plates into one group, for patterns that open holes in all three
    // rings at once. A name that occurs in two parts counts once.
    std::set<std::string> ArenaTestJoin(std::vector<std::set<std::string>> const & a_arrParts)
    {
        std::set<std::string> setAll;
        for (auto const & setPart : a_arrParts)
            setAll.insert(setPart.begin(), setPart.end());
        return setAll;
    }

    // Fixture for the arena tests. A test normally calls BuildArena first, drives a script with
    // Call or a state with Enter and Resume, then compares the plates' real state and the lines of
    // ScriptLog. The arena is not built in SetUp, because one test needs a world without it and
    // another replaces the world before building.
    class TitanArena : public CReactionWorld
    {
    protected:
        // The base class is handed the names of the script calls the tests deal with.
        // "ContinueRoutine" is read back through CallsOf to see when a state hands over to the
        // routine, and the entry cut scene test puts its own answer behind
        // "_AI_HoldInventoryItems".
        TitanArena() : CReactionWorld({"ContinueRoutine", "SendStartDialog", "_AI_HoldInventoryItems", "Interrupt"}) {}

        // Remembers the action key script in force before the test, because the entry cut scene
        // installs "OnTitanHandleInput" in its place.
        void SetUp() override
        {
            CReactionWorld::SetUp();
            m_strActionKeyScript = Input::GetActionKeyScript();
        }
        // Undoes what outlives the single test: the action key script, the game variable that
        // Rtn_Titan_02 sets, and the HUD event left pending by an automatic save or a load. This
        // happens before the base class takes its world down. A new test that changes other global
        // state has to restore it here too.
        void TearDown() override
        {
            Input::SetActionKeyScript(m_strActionKeyScript);
            InfoSystem::RemoveGameVariable(bCString("Player_FightingTitan"));
            gCHUDFileManager::GetInstance().ClearGameEvent();
            CReactionWorld::TearDown();
        }

        // Collision shapes, which rays hit until told otherwise.
        static void AddShapes(eCDynamicEntity * a_pEntity)
        {
            // The reference from CreateObject is given up once the entity has the property set, so
            // from then on the shapes live as long as the entity holds them. IsShown finds them
            // again through the entity.
            auto * pShapes = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
            EXPECT_TRUE(a_pEntity->AddPropertySet(pShapes));
            pShapes->ReleaseReference();
        }
        // The plate controller at the height of the arena, the player on it,
        // the 36 plates and the three bridges, all with collision shapes.
        void BuildArena()
        {
            // Height is the second coordinate. Controller and player both start at 0, so the
            // scripts that compare their heights count the player as standing on the arena until a
            // test moves him.
            m_Controller = Fighter("TitanPlate", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 0));
            m_Player     = Hero(bCVector(0, 0, 500));
            // Ring r, plate p stands at (100 * r, 0, 10 * p), so ring 2, plate 7 is at (200, 0,
            // 70). Every plate has its own place, and the turning test relies on these numbers to
            // see that no plate wanders.
            for (int iRing = 1; iRing <= 3; ++iRing)
                for (int iPlate = 1; iPlate <= 12; ++iPlate)
                    AddShapes(
                        Make(ArenaTestPlateName(iRing, iPlate).c_str(),
                             bCVector(100.0f * static_cast<float>(iRing), 0.0f, 10.0f * static_cast<float>(iPlate))));
            // The two bridge effects are made known before the loop gives the bridges their effect
            // state.
            effectstate::Known({"eff_evt_final_battle_bridge_down", "eff_evt_final_battle_bridge_rumble"});
            for (char const * pcBridge :
                 {"Obj_FinalBattle_Bridge_01", "Obj_FinalBattle_Bridge_02", "Obj_FinalBattle_Bridge_03"})
            {
                eCDynamicEntity * pBridge = Make(pcBridge);
                effectstate::GiveEffects(pBridge);
                AddShapes(pBridge);
            }
            // Throws away the lines that building the arena has logged, so that a test's first
            // Take holds only what the test itself caused.
            ScriptLog::Take();
        }
        // Looks the entity up by name on each call and yields an entity equal to None when the
        // world has none of that name.
        static Entity Named(std::string const & a_strName) { return Entity::GetEntity(bCString(a_strName.c_str())); }
        static Entity Plate(int a_iRing, int a_iPlate) { return Named(ArenaTestPlateName(a_iRing, a_iPlate)); }
        // Drawn, colliding and hit by rays.
        static bool IsShown(Entity const & a_Entity)
        {
            eCEntity *   pEntity = a_Entity.GetInstance();
            auto const * pShapes =
                static_cast<eCCollisionShape_PS const *>(pEntity->GetPropertySet(eEPropertySetType_CollisionShape));
            // All three switches must be on. A plate with only one of them off already counts as
            // hidden, and so does an entity without collision shapes. The entity itself must
            // exist, as its instance is used without a check.
            return pEntity->IsRenderingEnabled() &&
                   pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32CollisionEnabled) && pShapes &&
                   !pShapes->GetIgnoredByTraceRay();
        }
        // The plates that are hidden, and those that are highlighted.
        static std::set<std::string> Plates(bool a_bHighlighted)
        {
            // Walks all 36 names, so BuildArena must have run. The result is read from the
            // entities and not from the log, which shows the state that is left after any number
            // of switches.
            std::set<std::string> setNames;
            for (int iRing = 1; iRing <= 3; ++iRing)
                for (int iPlate = 1; iPlate <= 12; ++iPlate)
                {
                    Entity const Each = Plate(iRing, iPlate);
                    if (a_bHighlighted ? Each.IsHighlighted() : !IsShown(Each))
                        setNames.insert(ArenaTestPlateName(iRing, iPlate));
                }
            return setNames;
        }
        static std::set<std::string> Hidden() { return Plates(false); }
        static std::set<std::string> Highlighted() { return Plates(true); }

        // Runs the state on the entity's unit: entered afresh, or resumed
        // where it stopped with the instruction it waits for cut short.
        // Whether it finished.
        static TSBool Enter(Entity const & a_Self, char const * a_pcState)
        {
            // Only Enter names the entity and the state on the unit; Resume relies on both being
            // there. A state must therefore be entered before it is resumed, and with the same
            // name.
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            Unit.SetCurrentAIState(bCString(a_pcState));
            return gCScriptAdmin::GetInstance()->RunScriptState(bCString(a_pcState), Unit.GetStack(), &Unit);
        }
        static TSBool Resume(Entity const & a_Self, char const * a_pcState)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            // Ends whatever instruction the unit is waiting for, such as a wait of 5000 ms, so the
            // next run of the state goes on behind it. The tests step through long scenes this way
            // without any time passing.
            Unit.AIFullStop(gCScriptProcessingUnit::gEAIInstruction_All);
            return gCScriptAdmin::GetInstance()->RunScriptState(bCString(a_pcState), Unit.GetStack(), &Unit);
        }
        // Entered, then resumed until it finishes (at most that many runs);
        // the number of runs.
        static int RunThrough(Entity const & a_Self, char const * a_pcState, int a_iMaxRuns = 40)
        {
            // The entering run counts as the first. A pattern with one group takes 3 runs:
            // warning, open holes, end. A state that does not finish gives the limit plus one, 41
            // by default, so an upper bound in a test fails instead of the loop running on.
            if (Enter(a_Self, a_pcState))
                return 1;
            for (int iRun = 2; iRun <= a_iMaxRuns; ++iRun)
                if (Resume(a_Self, a_pcState))
                    return iRun;
            return a_iMaxRuns + 1;
        }
        static std::string Task(Entity const & a_Self) { return Routine(a_Self)->GetCurrentTask().GetText(); }
        // The loops of the plate controller use this position as their counter for the next
        // pattern.
        static TSI32       TaskPosition(Entity const & a_Self) { return Routine(a_Self)->GetTaskPosition(); }
        // The stand-in's lines of those operations, in order.
        static std::vector<std::string> Only(std::vector<std::string> const & a_arrLines,
                                             std::vector<std::string> const & a_arrOperations)
        {
            // The colon is part of the comparison, so "Wait" keeps "Wait:TitanPlate:5000" but not
            // a longer operation name that merely begins with Wait. Lines stay in the order of the
            // log, whatever the order of the operations asked for, and so a comparison with a list
            // also checks the sequence across operations.
            std::vector<std::string> arrKept;
            for (std::string const & strLine : a_arrLines)
                for (std::string const & strOperation : a_arrOperations)
                    if (strLine.compare(0, strOperation.size() + 1, strOperation + ":") == 0)
                        arrKept.push_back(strLine);
            return arrKept;
        }

        // Filled by BuildArena; a test that leaves the arena out must make its own entities.
        Entity   m_Controller;
        Entity   m_Player;
        // The action key script as SetUp found it, put back by TearDown.
        bCString m_strActionKeyScript;
    };
} // namespace

// The 36 plates are named by ring and plate, two digits each; the ring
// scripts reach exactly the twelve plates of their ring, and showing a plate
// switches its collision, rendering and trace-ray tests together and clears
// its highlight.
TEST_F(TitanArena, PlatesAreNamedByRingAndPlateAndSwitchAsAWhole)
{
    BuildArena();
    // First and last name are written out here, so the format in ArenaTestPlateName is checked
    // against literal text and not just against itself.
    EXPECT_NE(Named("Obj_FinalBattle_Ring_0101"), None);
    EXPECT_NE(Named("Obj_FinalBattle_Ring_0312"), None);

    // The number at the end is the ring. The return value 1 only says that the script ran; which
    // plates it reached is seen in the sets.
    EXPECT_EQ(Call("TitanHidePlates", m_Controller, None, 2), 1);
    EXPECT_EQ(Hidden(), ArenaTestRing(2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    std::vector<std::string> const arrLog = ScriptLog::Take();
    // Twelve trace-ray lines, beginning with plate 1, and 12 * 3 = 36 lines for the three switches
    // together: each switch is logged once per plate and no other ring is touched.
    EXPECT_EQ(Only(arrLog, {"EnableTraceRay"}).size(), 12u);
    EXPECT_EQ(Only(arrLog, {"EnableTraceRay"}).front(), "EnableTraceRay:Obj_FinalBattle_Ring_0201:0");
    EXPECT_EQ(Only(arrLog, {"EnableCollision", "EnableRendering", "EnableTraceRay"}).size(), 36u);

    EXPECT_EQ(Call("TitanHighlightPlates", m_Controller, None, 3), 1);
    EXPECT_EQ(Highlighted(), ArenaTestRing(3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Plates 4 and 5 lose their highlight in different ways: the first by switching the highlight
    // off, the second by being shown. The rest of ring 3 stays highlighted for the check on
    // showing all plates.
    EXPECT_EQ(Call("TitanHighlightPlate", m_Controller, Plate(3, 4), 0), 1);
    EXPECT_FALSE(Plate(3, 4).IsHighlighted());
    EXPECT_EQ(Call("TitanShowPlate", m_Controller, Plate(3, 5), 1), 1);
    EXPECT_FALSE(Plate(3, 5).IsHighlighted()) << "a plate shown is no longer a warning";

    // At this point ring 2 is hidden and ten plates of ring 3 are highlighted, so both sets have
    // something to lose.
    EXPECT_EQ(Call("TitanShowAllPlates", m_Controller), 1);
    EXPECT_TRUE(Hidden().empty());
    EXPECT_TRUE(Highlighted().empty());
    EXPECT_EQ(Call("TitanHideAllPlates", m_Controller), 1);
    EXPECT_EQ(Hidden().size(), 36u);
    // 36 hidden plates less the twelve of ring 1 leave 24. A ring number of 4 matches no plate:
    // the script still answers 1 and the count stays at 24.
    EXPECT_EQ(Call("TitanShowPlates", m_Controller, None, 1), 1);
    EXPECT_EQ(Hidden().size(), 24u);
    EXPECT_EQ(Call("TitanShowPlates", m_Controller, None, 4), 1) << "no fourth ring";
    EXPECT_EQ(Hidden().size(), 24u);
    // This is the script that the entry cut scene installs for the action keys; called for the
    // player it answers 0.
    EXPECT_EQ(Call("OnTitanHandleInput", m_Player), 0);
}

// A player more than 10 below the controller has fallen off the arena:
// the plates neither appear nor vanish, and keep their highlight.
TEST_F(TitanArena, APlayerWhoFellBelowTheArenaChangesNoPlate)
{
    struct SCase
    {
        float fPlayerHeight;
        bool  bPlatesChange;
    };
    // The controller stands at height 0. Exactly 10 below still counts as on the arena and 10.5
    // below does not, while a player far above it, at 300, changes nothing about the plates'
    // behaviour.
    SCase const arrCases[] = {{0.0f, true}, {-10.0f, true}, {-10.5f, false}, {-400.0f, false}, {300.0f, true}};
    BuildArena();
    for (SCase const & Case : arrCases)
    {
        // The player has to be back at arena height before the plates are reset. If he were left
        // at -10.5 from the case before, showing all plates would do nothing and the old highlight
        // would carry over.
        MoveTo(m_Player, bCVector(0, 0, 500));
        Call("TitanShowAllPlates", m_Controller);
        Call("TitanHighlightPlate", m_Controller, Plate(1, 1), 1);
        MoveTo(m_Player, bCVector(0, Case.fPlayerHeight, 500));
        // The 0 asks for the plate to be hidden, which succeeds only with the player on the arena:
        // one plate hidden then, none otherwise.
        Call("TitanShowPlate", m_Controller, Plate(2, 2), 0);
        EXPECT_EQ(Hidden().size(), Case.bPlatesChange ? 1u : 0u) << Case.fPlayerHeight;
        // On the arena this brings plate 2 of ring 2 back and hides plate 1 of ring 1, so the
        // hidden plate changes while the count stays at one. With the player below, the highlight
        // set earlier has to survive the call.
        Call("TitanHideHighlightedPlates", m_Controller);
        EXPECT_EQ(Hidden(), Case.bPlatesChange ? ArenaTestRing(1, {1}) : std::set<std::string>()) << Case.fPlayerHeight;
        EXPECT_EQ(Plate(1, 1).IsHighlighted(), !Case.bPlatesChange) << Case.fPlayerHeight;
        Call("TitanHideAllPlates", m_Controller);
        EXPECT_EQ(Hidden().size(), Case.bPlatesChange ? 36u : 0u) << Case.fPlayerHeight;
    }
}

// Hiding the highlighted plates also brings back every plate that is not
// highlighted and leaves no highlight behind.
TEST_F(TitanArena, HidingTheHighlightedPlatesShowsAllOthers)
{
    BuildArena();
    // Ring 3 is hidden beforehand without a highlight, so that its return can be seen: twelve
    // hidden plates before the call, only plates 2 and 7 of ring 1 after it.
    Call("TitanHidePlates", m_Controller, None, 3);
    for (int iPlate : {2, 7})
        Call("TitanHighlightPlate", m_Controller, Plate(1, iPlate), 1);
    EXPECT_EQ(Call("TitanHideHighlightedPlates", m_Controller), 1);
    EXPECT_EQ(Hidden(), ArenaTestRing(1, {2, 7}));
    EXPECT_TRUE(Highlighted().empty());
    // The first call used up the highlights, so the second finds none and treats plates 2 and 7
    // like all the others.
    Call("TitanHideHighlightedPlates", m_Controller);
    EXPECT_TRUE(Hidden().empty()) << "nothing highlighted: everything back";
}

// Each pattern shows all plates and lets its groups vanish one after the
// other, 5000 ms warning each; the holes stay open 5000 ms more, then the
// controller's routine goes on. The ring patterns first stop the
// controller's animation channels 2 and 3.
TEST_F(TitanArena, PatternsLetTheirGroupsVanishInTurn)
{
    std::vector<int> const arrAll = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::vector<int> const arrOdd = {1, 3, 5, 7, 9, 11};
    // One pattern and what it should do: whether it stops the controller's channels 2 and 3, and
    // the plates that vanish together, one set for each warning in the order they come.
    struct SCase
    {
        char const *                       pcState;
        bool                               bStopsAnimations;
        std::vector<std::set<std::string>> arrGroups;
    };
    // The groups of one pattern do not add up. In ZS_TitanPlate_Change_04 they hold 9, 9 and 18
    // plates and cover all 36 between them, yet each group comes back when the next one vanishes,
    // so the hidden plates are those of one group at a time.
    std::vector<SCase> const arrCases = {
        {"ZS_TitanPlate_Change_01",
         false,
         {ArenaTestJoin({ArenaTestRing(1, arrOdd), ArenaTestRing(2, {1, 5, 9}), ArenaTestRing(3, {3, 7, 11})})}},
        {"ZS_TitanPlate_Change_02",
         false,
         {ArenaTestJoin({ArenaTestRing(1, {1, 3, 4, 6, 7, 9, 10, 12}), ArenaTestRing(2, {2, 5, 8, 11}),
                         ArenaTestRing(3, {1, 3, 4, 6, 7, 9, 10, 12})})}},
        {"ZS_TitanPlate_Change_03",
         true,
         {ArenaTestRing(1, arrAll), ArenaTestRing(2, arrAll), ArenaTestRing(3, arrAll)}},
        {"ZS_TitanPlate_Change_04",
         true,
         {ArenaTestJoin({ArenaTestRing(1, {1, 5, 9}), ArenaTestRing(2, {1, 5, 9}), ArenaTestRing(3, {1, 5, 9})}),
          ArenaTestJoin({ArenaTestRing(1, {3, 7, 11}), ArenaTestRing(2, {3, 7, 11}), ArenaTestRing(3, {3, 7, 11})}),
          ArenaTestJoin({ArenaTestRing(1, {2, 4, 6, 8, 10, 12}), ArenaTestRing(2, {2, 4, 6, 8, 10, 12}),
                         ArenaTestRing(3, {2, 4, 6, 8, 10, 12})})}},
        {"ZS_TitanPlate_Change_05",
         false,
         {ArenaTestJoin({ArenaTestRing(1, {2, 6, 10}), ArenaTestRing(2, {1, 2, 3, 5, 6, 7, 9, 10, 11}),
                         ArenaTestRing(3, {2, 6, 10})})}},
    };
    BuildArena();
    // The controller's body, whose channels 2 and 3 play before each pattern.
    g_WriteCombatTestActor(m_Game, {{"aniguy_plates", 1.0f}});
    // The body is given after the actor with the motion "aniguy_plates" has been written. Without
    // a body there would be no channels on which to see whether a pattern stops anything.
    g_GiveAnimatedBody(m_Controller);
    for (SCase const & Case : arrCases)
    {
        // Leaves ring 2 hidden, besides the holes of the case before, so that the pattern's first
        // step of showing all plates has a visible effect.
        Call("TitanHidePlates", m_Controller, None, 2);
        // Started anew for each case because the ring patterns stop channels 2 and 3. Channel 1 is
        // the control: it has to play on whatever the pattern does.
        for (int iChannel : {1, 2, 3})
            m_Controller.StartPlayAni(bCString("aniguy_plates"), -1, false, 1.0f, false, iChannel);
        // Calls and log lines of earlier cases are dropped here; the checks below expect exactly
        // one wait per step and exactly one "ContinueRoutine" per pattern.
        Calls();
        ScriptLog::Take();
        // An assertion that ends the test, because resuming makes sense only for a state that is
        // still waiting.
        ASSERT_FALSE(Enter(m_Controller, Case.pcState)) << Case.pcState;
        std::vector<std::string> const arrFirst = ScriptLog::Take();
        // The body numbers its motions one higher than the script's channels: channels 2 and 3
        // appear as Primary3 and Primary4, and channel 1 as Primary2.
        for (eAnimShared::eEMotionType const enuChannel :
             {eAnimShared::eEMotionType_Primary3, eAnimShared::eEMotionType_Primary4})
            EXPECT_EQ(g_BodyMotion(m_Controller, enuChannel), Case.bStopsAnimations ? "none" : "aniguy_plates")
                << Case.pcState << " channel " << enuChannel;
        EXPECT_EQ(g_BodyMotion(m_Controller, eAnimShared::eEMotionType_Primary2), "aniguy_plates") << Case.pcState;
        EXPECT_TRUE(Hidden().empty()) << Case.pcState << ": all plates shown first";
        EXPECT_EQ(Highlighted(), Case.arrGroups[0]) << Case.pcState;
        EXPECT_EQ(Only(arrFirst, {"Wait"}), std::vector<std::string>{"Wait:TitanPlate:5000"}) << Case.pcState;
        // Each turn cuts one wait short. Group i then vanishes, group i + 1 is highlighted if
        // there is one, and the next 5000 ms begin. A pattern with three groups thus takes 5 runs
        // and four waits, 20000 ms in play; one with a single group takes 3 runs and 10000 ms.
        for (std::size_t i = 0; i < Case.arrGroups.size(); ++i)
        {
            ASSERT_FALSE(Resume(m_Controller, Case.pcState)) << Case.pcState;
            EXPECT_EQ(Hidden(), Case.arrGroups[i]) << Case.pcState << " group " << i;
            // After the last group there is nothing left to announce, so the highlights are
            // expected to be empty while its holes stay open.
            EXPECT_EQ(Highlighted(), i + 1 < Case.arrGroups.size() ? Case.arrGroups[i + 1] : std::set<std::string>())
                << Case.pcState << " group " << i;
            EXPECT_EQ(Only(ScriptLog::Take(), {"Wait"}), std::vector<std::string>{"Wait:TitanPlate:5000"});
        }
        EXPECT_TRUE(CallsOf("ContinueRoutine").empty()) << Case.pcState << ": the holes stay open first";
        // Only this run, after the wait with the last holes open, finishes the state. The call to
        // "ContinueRoutine" belongs to it and must not have come earlier.
        ASSERT_TRUE(Resume(m_Controller, Case.pcState)) << Case.pcState;
        EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:TitanPlate:None:0"})
            << Case.pcState;
    }
}

// The loops' callback picks the pattern by the task position and counts on;
// at 5 it only starts the order over, so one update passes without a
// pattern.
TEST_F(TitanArena, PatternOrderOfBothPhasesWithOneIdleTurn)
{
    BuildArena();
    // A loop callback with the states it should choose on seven updates in a row. An empty name
    // stands for an update that chooses none.
    struct SPhase
    {
        char const *             pcCallback;
        std::vector<std::string> arrOrder;
    };
    // Positions 0 to 4 pick the five patterns, each phase in its own order. The sixth update finds
    // 5 and picks nothing, and the seventh begins again with the first pattern.
    SPhase const arrPhases[] = {
        {"OnTitanPlateLoop01",
         {"ZS_TitanPlate_Change_01", "ZS_TitanPlate_Change_02", "ZS_TitanPlate_Change_03", "ZS_TitanPlate_Change_04",
          "ZS_TitanPlate_Change_05", "", "ZS_TitanPlate_Change_01"}},
        {"OnTitanPlateLoop02",
         {"ZS_TitanPlate_Change_04", "ZS_TitanPlate_Change_01", "ZS_TitanPlate_Change_03", "ZS_TitanPlate_Change_05",
          "ZS_TitanPlate_Change_02", "", "ZS_TitanPlate_Change_04"}},
    };
    for (SPhase const & Phase : arrPhases)
    {
        Routine(m_Controller)->SetTaskPosition(0);
        // The counter as each update leaves it: picking a pattern at 0 leaves 1, the idle update
        // at 5 leaves 0.
        std::vector<int> const arrPositions = {1, 2, 3, 4, 5, 0, 1};
        for (std::size_t i = 0; i < Phase.arrOrder.size(); ++i)
        {
            // The state is set to a name that no callback chooses. Without this the idle update
            // would still show the pattern of the update before, and it could not be told from a
            // real choice.
            PSRoutine(m_Controller).AISetState(bCString("Fixture_Idle"));
            RunCallback(Phase.pcCallback, m_Controller);
            EXPECT_EQ(State(m_Controller), Phase.arrOrder[i].empty() ? "Fixture_Idle" : Phase.arrOrder[i])
                << Phase.pcCallback << " turn " << i;
            EXPECT_EQ(TaskPosition(m_Controller), arrPositions[i]) << Phase.pcCallback << " turn " << i;
        }
    }
    // A counter out of any order restarts it as well.
    Routine(m_Controller)->SetTaskPosition(-3);
    // With the counter at -3 the update behaves like the one at 5: no pattern, and the counter
    // back at 0.
    PSRoutine(m_Controller).AISetState(bCString("Fixture_Idle"));
    RunCallback("OnTitanPlateLoop01", m_Controller);
    EXPECT_EQ(State(m_Controller), "Fixture_Idle");
    EXPECT_EQ(TaskPosition(m_Controller), 0);
}

// The controller's phases: the first waits 5000 ms, then the tutorial
// event "bossfight" and the first loop; the second goes to its loop at once.
// A pattern that ends goes back to its phase's loop through the routine
// entry, which keeps the counter; the loops wait 100 ms with their
// callback.
TEST_F(TitanArena, ControllerPhasesReachTheirLoopsAndPatternsReturnToThem)
{
    BuildArena();
    PSRoutine Controller(m_Controller);
    // The entity needs the routine's name as well as the call of its entry, because a pattern that
    // ends goes back through the entry of the routine that is set.
    Controller.SetRoutine(bCString("Rtn_TitanPlate_02"));
    EXPECT_EQ(Call("Rtn_TitanPlate_02", m_Controller), 1);
    EXPECT_EQ(Task(m_Controller), "ZS_TitanPlate_02");
    // A counter of 3 and hidden plates are deliberately wrong starting values. They make it
    // visible that entering the phase sets the counter to 0 and shows all plates.
    Routine(m_Controller)->SetTaskPosition(3);
    Call("TitanHideAllPlates", m_Controller);
    ScriptLog::Take();
    EXPECT_FALSE(Enter(m_Controller, "ZS_TitanPlate_02"));
    EXPECT_EQ(TaskPosition(m_Controller), 0);
    EXPECT_TRUE(Hidden().empty());
    // "StartEvent" is among the operations asked for so that its absence is checked too: the
    // tutorial must not begin before the wait is over.
    EXPECT_EQ(Only(ScriptLog::Take(), {"Wait", "StartEvent"}), std::vector<std::string>{"Wait:TitanPlate:5000"});
    EXPECT_TRUE(Resume(m_Controller, "ZS_TitanPlate_02"));
    // The running event is stopped before "bossfight" starts, and the filter keeps that order.
    // Only then does the phase hand over to its loop.
    EXPECT_EQ(Only(ScriptLog::Take(), {"StopCurrentEvent", "StartEvent"}),
              (std::vector<std::string>{"StopCurrentEvent:None:0", "StartEvent:None:bossfight:0"}));
    EXPECT_EQ(State(m_Controller), "ZS_TitanPlate_Loop_01");

    // The loop does not finish by itself. It waits in steps of 100 ms, and its callback is what
    // leaves it by choosing a pattern.
    EXPECT_FALSE(Enter(m_Controller, "ZS_TitanPlate_Loop_01"));
    EXPECT_EQ(Routine(m_Controller)->GetSPU().AIGetLocalCallback(), bCString("OnTitanPlateLoop01"));
    EXPECT_EQ(Only(ScriptLog::Take(), {"Wait"}), std::vector<std::string>{"Wait:TitanPlate:100"});

    // A pattern picked at position 2 ends: back to the loop, still at 2.
    Routine(m_Controller)->SetTaskPosition(2);
    // Three runs: the warning, the open holes, the end. The end calls the routine entry, which
    // finds ZS_TitanPlate_02 still the task and goes to the loop without the 5000 ms and the reset
    // of entering the phase. The counter stays at 2, so the loop's next choice is
    // ZS_TitanPlate_Change_03.
    EXPECT_EQ(RunThrough(m_Controller, "ZS_TitanPlate_Change_01"), 3);
    EXPECT_EQ(State(m_Controller), "ZS_TitanPlate_Loop_01");
    EXPECT_EQ(Task(m_Controller), "ZS_TitanPlate_02");
    EXPECT_EQ(TaskPosition(m_Controller), 2);

    // Change to the second phase: its entry sets a new task, because the one running belongs to
    // the first.
    Controller.SetRoutine(bCString("Rtn_TitanPlate_03"));
    Call("Rtn_TitanPlate_03", m_Controller);
    EXPECT_EQ(Task(m_Controller), "ZS_TitanPlate_03");
    // Again wrong starting values. This phase has no wait, so a single run resets the counter,
    // shows the plates and finishes in the loop's favour.
    Routine(m_Controller)->SetTaskPosition(4);
    Call("TitanHideAllPlates", m_Controller);
    EXPECT_TRUE(Enter(m_Controller, "ZS_TitanPlate_03"));
    EXPECT_EQ(TaskPosition(m_Controller), 0);
    EXPECT_TRUE(Hidden().empty());
    EXPECT_EQ(State(m_Controller), "ZS_TitanPlate_Loop_02");
    EXPECT_FALSE(Enter(m_Controller, "ZS_TitanPlate_Loop_02"));
    EXPECT_EQ(Routine(m_Controller)->GetSPU().AIGetLocalCallback(), bCString("OnTitanPlateLoop02"));

    // Before and after the fight, and after a stumble hit: all plates, then
    // idle for good.
    for (char const * pcState : {"ZS_TitanPlate_01", "ZS_TitanPlate_StumbleHit_01"})
    {
        Call("TitanHideAllPlates", m_Controller);
        EXPECT_FALSE(Enter(m_Controller, pcState)) << pcState;
        EXPECT_TRUE(Hidden().empty()) << pcState;
        // Hidden a second time after the state was entered. Three more runs leave all 36 hidden,
        // so these states show the plates on entry only and then just idle.
        Call("TitanHideAllPlates", m_Controller);
        for (int iRun = 0; iRun < 3; ++iRun)
            EXPECT_FALSE(Resume(m_Controller, pcState)) << pcState;
        EXPECT_EQ(Hidden().size(), 36u) << pcState << ": shown only once";
    }
}

// The routine entries lock the fighters; the second entry of either phase
// finds its task running and goes straight back to the loop, keeping the
// counter. Rtn_Titan_02 also marks the fight begun and removes the bridges.
TEST_F(TitanArena, RoutineEntriesLockAndReturnToTheRunningLoop)
{
    BuildArena();
    Entity const Titan = Fighter("Titan");
    // One routine entry: the entity it is called for, the task it should set, and the state
    // expected when it is called a second time with that task running.
    struct SCase
    {
        char const * pcEntry;
        Entity       Self;
        char const * pcTask;
        char const * pcAgain;
    };
    // The entries ending in 01 have no loop, so the second call sets the same state again. The
    // others expect the loop of their phase.
    SCase const arrCases[] = {
        {"Rtn_Titan_01", Titan, "ZS_Titan_01", "ZS_Titan_01"},
        {"Rtn_Titan_02", Titan, "ZS_Titan_02", "ZS_Titan_Loop_01"},
        {"Rtn_Titan_03", Titan, "ZS_Titan_03", "ZS_Titan_Loop_02"},
        {"Rtn_TitanPlate_01", m_Controller, "ZS_TitanPlate_01", "ZS_TitanPlate_01"},
        {"Rtn_TitanPlate_02", m_Controller, "ZS_TitanPlate_02", "ZS_TitanPlate_Loop_01"},
        {"Rtn_TitanPlate_03", m_Controller, "ZS_TitanPlate_03", "ZS_TitanPlate_Loop_02"},
    };
    for (SCase const & Case : arrCases)
    {
        // Titan and controller serve three cases each, so mode, lock and attitude are put back
        // every time; otherwise a later case would pass on what an earlier one left. The foreign
        // task "ZS_Elsewhere" makes sure the entry does not take its own task for running.
        Routine(Case.Self)->SetAIMode(gEAIMode_Routine);
        Routine(Case.Self)->SetLockAIResult(false);
        Npc(Case.Self)->SetAttitudeLock(bTPropertyContainer<gEAttitude>(gEAttitude_None));
        PSRoutine(Case.Self).AISetTask(bCString("ZS_Elsewhere"));
        EXPECT_EQ(Call(Case.pcEntry, Case.Self), 1) << Case.pcEntry;
        EXPECT_TRUE(Routine(Case.Self)->GetLockAIResult()) << Case.pcEntry;
        EXPECT_EQ(ModeOf(Case.Self), gEAIMode_Sender) << Case.pcEntry;
        EXPECT_EQ(Npc(Case.Self)->GetAttitudeLock().GetValue(), gEAttitude_Angry) << Case.pcEntry;
        EXPECT_EQ(Task(Case.Self), Case.pcTask) << Case.pcEntry;
        EXPECT_EQ(State(Case.Self), Case.pcTask) << Case.pcEntry;

        // 7 lies outside the 0 to 5 that the loops count through, so finding it afterwards means
        // the counter was left alone.
        Routine(Case.Self)->SetTaskPosition(7);
        EXPECT_EQ(Call(Case.pcEntry, Case.Self), 1) << Case.pcEntry;
        EXPECT_EQ(Task(Case.Self), Case.pcTask) << Case.pcEntry;
        EXPECT_EQ(State(Case.Self), Case.pcAgain) << Case.pcEntry << " again";
        // The left side is made a std::string so that the texts are compared and not the two
        // pointers. Rtn_Titan_02 goes from "ZS_Titan_02" to "ZS_Titan_Loop_01" and keeps the 7;
        // Rtn_Titan_01 comes to "ZS_Titan_01" again, which sets its task afresh with position 0.
        bool const bKeeps = std::string(Case.pcTask) != Case.pcAgain;
        EXPECT_EQ(TaskPosition(Case.Self), bKeeps ? 7 : 0) << Case.pcEntry << " again";
    }
    // Checked once after the loop, as only Rtn_Titan_02 among the cases is responsible for the
    // variable and the missing bridges. TearDown removes the variable again.
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("Player_FightingTitan")), 1);
    for (char const * pcBridge :
         {"Obj_FinalBattle_Bridge_01", "Obj_FinalBattle_Bridge_02", "Obj_FinalBattle_Bridge_03"})
        EXPECT_FALSE(IsShown(Named(pcBridge))) << pcBridge;
}

// The bridges fall one after the other, 1200 ms apart; each one's effect
// stops as the next one falls, the last one's before the routine goes on.
TEST_F(TitanArena, BridgesFallOneAfterTheOther)
{
    BuildArena();
    // Step by step, the bridge whose dust runs: the one that falls, until
    // the next falls; none once the last has.
    std::vector<std::vector<std::string>> arrDust;
    for (int iRun = 1; iRun <= 4; ++iRun)
    {
        // The state waits three times, once per falling bridge, so it takes four runs: one that
        // enters it and three that resume it. Only the fourth finishes.
        bool const bDone = (iRun == 1 ? Enter(m_Controller, "ZS_TitanPlate_Begin_01")
                                      : Resume(m_Controller, "ZS_TitanPlate_Begin_01")) != TSFalse;
        EXPECT_EQ(bDone, iRun == 4) << iRun;
        // Looks at all three bridges after each run, so that dust running on at an earlier bridge
        // would show up as a second entry.
        std::vector<std::string> arrRunning;
        for (int iBridge = 1; iBridge <= 3; ++iBridge)
        {
            std::string const strBridge =
                bCString::GetFormattedString("Obj_FinalBattle_Bridge_%02i", iBridge).GetText();
            for (std::string const & strEffect : effectstate::RunningAt(Named(strBridge)))
                arrRunning.push_back(strBridge + ":" + strEffect);
        }
        arrDust.push_back(arrRunning);
    }
    EXPECT_EQ(arrDust,
              (std::vector<std::vector<std::string>>{{"Obj_FinalBattle_Bridge_01:eff_evt_final_battle_bridge_down"},
                                                     {"Obj_FinalBattle_Bridge_02:eff_evt_final_battle_bridge_down"},
                                                     {"Obj_FinalBattle_Bridge_03:eff_evt_final_battle_bridge_down"},
                                                     {}}));
    // The log expected for all four runs together. Each bridge gives four lines, and three stops
    // come on top, which makes 15.
    std::vector<std::string> arrExpected;
    for (int iBridge = 1; iBridge <= 3; ++iBridge)
    {
        std::string const strBridge = bCString::GetFormattedString("Obj_FinalBattle_Bridge_%02i", iBridge).GetText();
        // From the second bridge on, the dust of the one before stops first, ahead of the new
        // bridge's own lines.
        if (iBridge > 1)
            arrExpected.push_back("StopRuntimeEffect:Obj_FinalBattle_Bridge_0" + std::to_string(iBridge - 1) +
                                  ":eff_evt_final_battle_bridge_down:1");
        arrExpected.push_back("StartRuntimeEffect:" + strBridge + ":eff_evt_final_battle_bridge_down");
        arrExpected.push_back("EnableCollision:" + strBridge + ":0");
        arrExpected.push_back("StartMoverAnimation:" + strBridge + ":FallDown");
        arrExpected.push_back("Wait:TitanPlate:1200");
    }
    // The last bridge has no successor to stop its dust, so this happens after the third wait, in
    // the run that ends the state.
    arrExpected.push_back("StopRuntimeEffect:Obj_FinalBattle_Bridge_03:eff_evt_final_battle_bridge_down:1");
    EXPECT_EQ(Only(ScriptLog::Take(),
                   {"StopRuntimeEffect", "StartRuntimeEffect", "EnableCollision", "StartMoverAnimation", "Wait"}),
              arrExpected);
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:TitanPlate:None:0"});
    // Besides the logged switch, the entity's own flag is read for one bridge, to see that its
    // collision is really off.
    EXPECT_FALSE(
        Named("Obj_FinalBattle_Bridge_02").GetInstance()->GetEntityFlags().Has(eSEntityFlags::ms_u32CollisionEnabled));
}

// The rings turn at 50 degrees a second, the middle one the other way,
// until the state's count of full turns is done; the plates stay where
// they are.
TEST_F(TitanArena, RingsTurnUntilTheirTurnsAreDone)
{
    BuildArena();
    // Entering sets the state position to 5, the number of full turns still due, and installs the
    // callback that moves the rings. As long as the position is not 0, resuming does not finish
    // the state.
    EXPECT_FALSE(Enter(m_Controller, "ZS_TitanPlate_Turn_01"));
    EXPECT_EQ(Routine(m_Controller)->GetStatePosition(), 5);
    EXPECT_EQ(Routine(m_Controller)->GetSPU().AIGetLocalCallback(), bCString("OnTitanPlateTurn01"));
    EXPECT_FALSE(Resume(m_Controller, "ZS_TitanPlate_Turn_01")) << "turns still due";

    struct SCase
    {
        float fStateTime;
        int   iStatePositionAfter;
    };
    // At 50 degrees a second, 1.8 s is a quarter turn (90 degrees) and 10 s is 500 degrees, one
    // turn and 140 more. Five full turns are 1800 degrees: 35.9 s reaches 1795 and is not enough,
    // 36 s is exactly enough and sets the position to 0.
    SCase const arrCases[] = {{1.8f, 5}, {10.0f, 5}, {35.9f, 5}, {36.0f, 0}};
    for (SCase const & Case : arrCases)
    {
        // Each case stands alone: the turns due are put back to 5 and the state time is set by
        // hand, and the callback is then run once without waiting.
        Routine(m_Controller)->SetStatePosition(5);
        PSRoutine(m_Controller).SetStateTime(Case.fStateTime);
        RunCallback("OnTitanPlateTurn01", m_Controller);
        EXPECT_EQ(Routine(m_Controller)->GetStatePosition(), Case.iStatePositionAfter) << Case.fStateTime;
        // The angle expected for the state time: 1.8 s gives 1.8 * 50 = 90 degrees, about 1.5708,
        // where the plate's forward axis has Z near 0 and X near 1 in size.
        float const fRadians = Case.fStateTime * 50.0f * 3.14159265f / 180.0f;
        auto        Forward  = [](int a_iRing)
        { return static_cast<eCDynamicEntity const *>(Plate(a_iRing, 7).GetInstance())->GetWorldMatrix().GetZAxis(); };
        // A turn about the vertical axis by the angle; the middle ring's
        // mirrored.
        EXPECT_NEAR(Forward(1).GetZ(), std::cos(fRadians), 1e-3f) << Case.fStateTime;
        // Only the size of X is compared, so the sense in which the outer rings turn is left open.
        // The lines on rings 2 and 3 then fix the relation: ring 3 goes with ring 1, ring 2 has
        // the opposite X and the same Z.
        EXPECT_NEAR(std::fabs(Forward(1).GetX()), std::fabs(std::sin(fRadians)), 1e-3f) << Case.fStateTime;
        EXPECT_NEAR(Forward(1).GetY(), 0.0f, 1e-4f);
        EXPECT_NEAR(Forward(3).GetX(), Forward(1).GetX(), 1e-4f) << Case.fStateTime;
        EXPECT_NEAR(Forward(2).GetX(), -Forward(1).GetX(), 1e-4f) << Case.fStateTime;
        EXPECT_NEAR(Forward(2).GetZ(), Forward(1).GetZ(), 1e-4f) << Case.fStateTime;
        for (int iRing = 1; iRing <= 3; ++iRing)
        {
            // Plate 7 was built at X = 100 * ring and Z = 70. It has to be there still, which
            // shows that each plate turns about its own centre and does not circle the arena's.
            auto const *   pPlate = static_cast<eCDynamicEntity const *>(Plate(iRing, 7).GetInstance());
            bCVector const vecAt  = pPlate->GetWorldMatrix().GetTranslation();
            EXPECT_FLOAT_EQ(vecAt.GetX(), 100.0f * static_cast<float>(iRing));
            EXPECT_FLOAT_EQ(vecAt.GetZ(), 70.0f);
        }
    }
    // Depends on the last case of the table, which left the state position at 0.
    EXPECT_TRUE(Resume(m_Controller, "ZS_TitanPlate_Turn_01")) << "done once the turns are";
}

// The player's entry: the bridges back, the Titan lord's gear, the eight
// shots of the cut scene with their waits, the plate controller sent to
// drop the bridges, and at the end the Titan's fight routine, the automatic
// save and the player's own routine again.
TEST_F(TitanArena, EntryCutSceneInItsThirteenSteps)
{
    // The old world is destroyed before the new one is made. The assignment alone would build the
    // second while the first still existed.
    m_pWorld.reset();
    m_pWorld = std::make_unique<CTestWorld>(std::vector<std::string>{"Sector_A", "Dungeon_Titan_Story_Titan"});
    ASSERT_TRUE(m_pWorld->IsActivated());
    // The sector is switched off beforehand, so that the check at the end can tell that the scene
    // switched it on.
    m_pWorld->World().SetSectorStatus(bCString("Dungeon_Titan_Story_Titan"), TSFalse);
    ASSERT_FALSE(m_pWorld->World().GetSectorStatus(bCString("Dungeon_Titan_Story_Titan")));
    BuildArena();
    Entity const Titan = Fighter("Titan");
    Make("Hlp_Story_BossFight_01");
    Make("Hlp_Story_BossFight_02");
    // The five items the scene gives the player are made here as templates; the gear checked below
    // consists of exactly these names.
    MakeItem("Hero_Head_Player_Occular", gEItemUseType_None);
    MakeItem("It_Armor_Titanlord", gEItemUseType_Armor);
    MakeItem("It_Shield_Titanlord", gEItemUseType_Shield);
    MakeItem("It_Axe_TitanHammer", gEItemUseType_Axe);
    MakeItem("It_Helmet_Titanlord", gEItemUseType_Helmet);
    std::vector<std::string> arrDrawn;
    // Stands in for the instruction that draws weapons and notes who draws what. It holds a
    // reference to the local list, so it may run only while this test does. The stack numbers are
    // turned into item names at once, in the order left hand, right hand, followed by the flag for
    // putting away silently.
    scriptworld::AIAnswers()["_AI_HoldInventoryItems"] =
        [&arrDrawn](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        auto * pRecord = g_GetAIArgs<gSArgsFor__AI_HoldInventoryItems>(a_Stack);
        if (pRecord)
        {
            PSInventory const Gear(pRecord->Self);
            arrDrawn.push_back(ScriptLog::NameOf(pRecord->Self) + ":" +
                               Gear.GetTemplateItem(pRecord->LeftStack).GetName().GetText() + ":" +
                               Gear.GetTemplateItem(pRecord->RightStack).GetName().GetText() + ":" +
                               (pRecord->SilentPutAway ? "1" : "0"));
        }
        return TSTrue;
    };
    PSSkills Skills(m_Player);
    // 20 of 200 hit points, so that the healing by the scene can be seen.
    Skills.SetMaxHitPoints(200, gESkillModifier_SetToValue);
    Skills.SetHitPoints(20, gESkillModifier_SetToValue);
    Call("TitanHideAllPlates", m_Controller);
    // Takes the collision off the bridges, as falling does, so that the first run has something to
    // bring back.
    for (char const * pcBridge :
         {"Obj_FinalBattle_Bridge_01", "Obj_FinalBattle_Bridge_02", "Obj_FinalBattle_Bridge_03"})
        Named(pcBridge).GetInstance()->QueryGeometryEntity()->EnableCollision(TSFalse);
    ScriptLog::Take();
    Calls();

    EXPECT_FALSE(Enter(m_Player, "PS_Titan_Begin"));
    for (char const * pcBridge :
         {"Obj_FinalBattle_Bridge_01", "Obj_FinalBattle_Bridge_02", "Obj_FinalBattle_Bridge_03"})
        EXPECT_TRUE(IsShown(Named(pcBridge))) << pcBridge;
    EXPECT_EQ(ModeOf(m_Player), gEAIMode_Talk);
    // The key script is checked only where an action administration exists.
    if (gCActionAdmin::GetInstance())
    {
        EXPECT_EQ(Input::GetActionKeyScript(), bCString("OnTitanHandleInput"));
    }
    std::vector<std::string> arrLog = ScriptLog::Take();
    // The first run's log is kept for the joint checks below, but it must not contain the save
    // yet.
    EXPECT_TRUE(Only(arrLog, {"AutoSave"}).empty());
    // Cuts one wait short after the other until the scene ends. The limit of 40 keeps a scene that
    // does not end from hanging the test, and the assertion behind the loop turns that into a
    // failure.
    int iRuns = 1;
    for (; iRuns < 40 && !Resume(m_Player, "PS_Titan_Begin"); ++iRuns)
        EXPECT_TRUE(CallsOf("ContinueRoutine").empty()) << "the player's routine only at the end";
    ASSERT_LT(iRuns, 40);
    std::vector<std::string> const arrRest = ScriptLog::Take();
    arrLog.insert(arrLog.end(), arrRest.begin(), arrRest.end());

    // Eight shots and the return to the normal camera. There are nine camera targets below to
    // match, one for each line here.
    EXPECT_EQ(
        Only(arrLog, {"SetCurrentCameraByName"}),
        (std::vector<std::string>{
            "SetCurrentCameraByName:PC_Hero:cam_CS_Bossfight_01:0",
            "SetCurrentCameraByName:PC_Hero:cam_CS_Bossfight_02:0",
            "SetCurrentCameraByName:PC_Hero:cam_CS_Bossfight_03", "SetCurrentCameraByName:PC_Hero:cam_CS_Bossfight_04",
            "SetCurrentCameraByName:PC_Hero:cam_CS_Bossfight_05", "SetCurrentCameraByName:PC_Hero:cam_CS_Bossfight_06",
            "SetCurrentCameraByName:PC_Hero:cam_CS_Bossfight_07", "SetCurrentCameraByName:PC_Hero:cam_CS_Bossfight_08",
            "SetCurrentCameraByName:PC_Hero:cam_normal:1"}));
    EXPECT_EQ(Only(arrLog, {"SetCameraTarget"}),
              (std::vector<std::string>{"SetCameraTarget:PC_Hero:PC_Hero", "SetCameraTarget:PC_Hero:PC_Hero",
                                        "SetCameraTarget:PC_Hero:Hlp_Story_BossFight_02",
                                        "SetCameraTarget:PC_Hero:PC_Hero", "SetCameraTarget:Titan:PC_Hero",
                                        "SetCameraTarget:Titan:PC_Hero", "SetCameraTarget:PC_Hero:PC_Hero",
                                        "SetCameraTarget:PC_Hero:PC_Hero", "SetCameraTarget:PC_Hero:PC_Hero"}));
    // Nine waits, 18000 ms in all. As each is cut short, only their lengths and order are checked.
    EXPECT_EQ(Only(arrLog, {"Wait"}),
              (std::vector<std::string>{"Wait:PC_Hero:1000", "Wait:PC_Hero:3000", "Wait:PC_Hero:1000",
                                        "Wait:PC_Hero:1000", "Wait:PC_Hero:3000", "Wait:PC_Hero:3000",
                                        "Wait:PC_Hero:4000", "Wait:PC_Hero:1000", "Wait:PC_Hero:1000"}));
    EXPECT_EQ(Only(arrLog, {"Goto"}), (std::vector<std::string>{"Goto:PC_Hero:Hlp_Story_BossFight_01:1:1",
                                                                "Goto:PC_Hero:Hlp_Story_BossFight_02:2:1"}));
    // The filter takes both kinds of effect, so the list also says that no other bridge rumbles
    // and that no dust of a falling bridge belongs to the player's scene.
    EXPECT_EQ(
        Only(arrLog, {"StartEffect", "StartRuntimeEffect"}),
        (std::vector<std::string>{"StartEffect:PC_Hero:eff_evt_earthquake_ambient_02",
                                  "StartRuntimeEffect:Obj_FinalBattle_Bridge_01:eff_evt_final_battle_bridge_rumble"}));
    EXPECT_EQ(effectstate::RunningAt(Named("Obj_FinalBattle_Bridge_01")),
              std::vector<std::string>{"eff_evt_final_battle_bridge_rumble"})
        << "the first bridge rumbles on";
    // The alignment to the first way point is taken back with None before the scene is over.
    EXPECT_EQ(Only(arrLog, {"SetAlignmentTarget"}),
              (std::vector<std::string>{"SetAlignmentTarget:PC_Hero:Hlp_Story_BossFight_01",
                                        "SetAlignmentTarget:PC_Hero:None"}));
    // Only the first line is compared in full. The second restores the setting that was in force
    // before, so its value depends on the user and just its presence is checked.
    std::vector<std::string> const arrModes = Only(arrLog, {"SetPageMode"});
    ASSERT_EQ(arrModes.size(), 2u) << "set, then the user's restored";
    EXPECT_EQ(arrModes.front(), "SetPageMode:None:2:0");
    EXPECT_EQ(Only(arrLog, {"HoldStacks", "AutoSave"}),
              (std::vector<std::string>{"HoldStacks:PC_Hero:-1:-1", "AutoSave:None:AutoSaveTitan"}));
    // As many as the five items made above.
    EXPECT_EQ(Only(arrLog, {"EquipStack"}).size(), 5u);
    // The second walk has replaced the first, so the navigation still names the last way point.
    SScriptGoto Walk;
    ASSERT_TRUE(PSNavigation::GetGoto(m_Player, Walk));
    EXPECT_EQ(ScriptLog::NameOf(Walk.Target), "Hlp_Story_BossFight_02");
    EXPECT_EQ(Walk.iWalkMode, gEWalkMode_Walk);

    PSInventory const                                Inventory(m_Player);
    // Name and stack type of everything the player carries, sorted by name because the order of
    // the stacks does not matter. A surplus or doubled item would make the list differ.
    std::vector<std::pair<std::string, gEStackType>> arrGear;
    for (int i = 0; i < Inventory.GetStackCount(); ++i)
        arrGear.emplace_back(Inventory.GetTemplateItem(i).GetName().GetText(), Inventory.GetStackType(i));
    std::sort(arrGear.begin(), arrGear.end());
    EXPECT_EQ(arrGear,
              (std::vector<std::pair<std::string, gEStackType>>{{"Hero_Head_Player_Occular", gEStackType_Hidden},
                                                                {"It_Armor_Titanlord", gEStackType_Normal},
                                                                {"It_Axe_TitanHammer", gEStackType_Normal},
                                                                {"It_Helmet_Titanlord", gEStackType_Normal},
                                                                {"It_Shield_Titanlord", gEStackType_Normal}}));
    EXPECT_EQ(PSSkills(m_Player).GetHitPoints(), 200);
    EXPECT_EQ(arrDrawn, std::vector<std::string>{"PC_Hero:It_Shield_Titanlord:It_Axe_TitanHammer:0"})
        << "shield and hammer drawn from their slots";

    EXPECT_TRUE(m_pWorld->World().GetSectorStatus(bCString("Dungeon_Titan_Story_Titan")));
    // The controller has only been given the state that drops the bridges; running it is left to
    // the controller's own unit, so the bridges have not fallen in this test.
    EXPECT_EQ(State(m_Controller), "ZS_TitanPlate_Begin_01");
    EXPECT_EQ(Task(Titan), "ZS_Titan_02") << "the Titan's fight routine";
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("Player_FightingTitan")), 1);
    EXPECT_EQ(gCHUDFileManager::GetInstance().GetPendingEvent(), gCHUDFileManager::gEEventID_AutoSave);
    EXPECT_EQ(gCHUDFileManager::GetInstance().GetEventArgument(), bCUnicodeString("AutoSaveTitan"));
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:PC_Hero:None:0"});
}

// A dead player in the fight: his routine becomes the defeat, whose state
// blacks the screen out and loads the save from the start of the fight.
TEST_F(TitanArena, DefeatLoadsTheSaveFromTheStartOfTheFight)
{
    BuildArena();
    EXPECT_EQ(Call("OnPlayerDeadEndBoss", m_Player), 1);
    // The routine is changed as well as the task, so the dead player's routine now leads to the
    // defeat state.
    EXPECT_EQ(Routine(m_Player)->GetRoutine().GetScriptName(), bCString("Rtn_PlayerDeadEndBoss"));
    EXPECT_EQ(Task(m_Player), "PS_Titan_End");
    ScriptLog::Take();
    // The black overlay must be known before the state starts it.
    effectstate::KnownImageEffects({"OverlayBlackScreen"});
    EXPECT_FALSE(Enter(m_Player, "PS_Titan_End"));
    EXPECT_EQ(Only(ScriptLog::Take(), {"StopCurrentEvent", "StartImageEffect", "SetPageMode", "Wait"}),
              (std::vector<std::string>{"StopCurrentEvent:None:0", "StartImageEffect:None:OverlayBlackScreen:0:3:0",
                                        "SetPageMode:None:1:0", "Wait:PC_Hero:5000"}));
    EXPECT_EQ(effectstate::Overlay(), "OverlayBlackScreen");
    // No load is pending while the screen goes black; it is asked for only after the 5000 ms.
    EXPECT_EQ(gCHUDFileManager::GetInstance().GetPendingEvent(), gCHUDFileManager::gEEventID_None);
    // The state asks for the load and waits again instead of finishing, so the player's routine
    // does not go on in the meantime.
    EXPECT_FALSE(Resume(m_Player, "PS_Titan_End"));
    EXPECT_EQ(Only(ScriptLog::Take(), {"LoadGame", "Wait"}),
              (std::vector<std::string>{"LoadGame:None:AutoSaveTitan", "Wait:PC_Hero:5000"}));
    // The script names the save "AutoSaveTitan", as the entry cut scene does when saving, while
    // the HUD receives it with the prefix "HUD2_Savegame_".
    EXPECT_EQ(gCHUDFileManager::GetInstance().GetPendingEvent(), gCHUDFileManager::gEEventID_Load);
    EXPECT_EQ(gCHUDFileManager::GetInstance().GetEventArgument(), bCUnicodeString("HUD2_Savegame_AutoSaveTitan"))
        << "the display name the automatic save was given";
}

// No Titan, no controller, no plates, no bridges, no way points: every
// script and state of the arena runs through without touching anything.
TEST_F(TitanArena, AnArenaMissingFromTheWorldDoesNothing)
{
    // BuildArena is left out on purpose. These two entities take the parts of player and
    // controller, and every lookup of a plate, bridge or way point comes back empty.
    Entity const Player = Hero();
    Entity const Stray  = Fighter("Stray");
    ScriptLog::Take();
    for (char const * pcScript : {"TitanShowAllPlates", "TitanHideAllPlates", "TitanHideHighlightedPlates"})
        EXPECT_EQ(Call(pcScript, Stray), 1) << pcScript;
    for (char const * pcScript : {"TitanShowPlates", "TitanHidePlates", "TitanHighlightPlates"})
        EXPECT_EQ(Call(pcScript, Stray, None, 1), 1) << pcScript;
    // None in place of a plate, which is what a failed lookup would pass on.
    EXPECT_EQ(Call("TitanShowPlate", Stray, None, 1), 1);
    EXPECT_EQ(Call("TitanHighlightPlate", Stray, None, 1), 1);
    // The same number of runs as in a full arena is allowed: 3 for the first pattern, 5 for the
    // fourth with its three groups, 4 for the bridges. The states still wait and finish although
    // there is nothing to switch.
    for (char const * pcState : {"ZS_TitanPlate_Change_01", "ZS_TitanPlate_Change_04", "ZS_TitanPlate_Begin_01"})
        EXPECT_LE(RunThrough(Stray, pcState), 5) << pcState;
    RunCallback("OnTitanPlateTurn01", Stray);
    // The operations by which the arena's scripts change plates and bridges. Waits are left out,
    // since those are expected here too.
    std::vector<std::string> const arrTouched =
        Only(ScriptLog::Take(), {"EnableCollision", "EnableRendering", "EnableTraceRay", "SetPose",
                                 "StartRuntimeEffect", "StopRuntimeEffect", "StartMoverAnimation"});
    EXPECT_TRUE(arrTouched.empty()) << arrTouched.size() << " lines";

    // The entry scene has to reach its end without Titan, controller and way points. It still
    // makes its automatic save.
    EXPECT_LE(RunThrough(Player, "PS_Titan_Begin"), 20);
    std::vector<std::string> const arrLog = ScriptLog::Take();
    EXPECT_TRUE(Only(arrLog, {"StopMover", "StartRuntimeEffect", "EnableTraceRay"}).empty());
    EXPECT_EQ(Only(arrLog, {"AutoSave"}), std::vector<std::string>{"AutoSave:None:AutoSaveTitan"});
    EXPECT_EQ(Call("Rtn_Titan_02", None), 1) << "no Titan to lock";
}
