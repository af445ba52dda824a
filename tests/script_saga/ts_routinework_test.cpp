// The work and species states: which interaction point each chooses round
// the character, how the states that count their visits go on from one run
// to the next, and which state a character falls back to when it cannot
// begin the interaction.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_scriptactiontimer.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/propertysets/ts_anchor_ps.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // Shared fixture for the work and species states. A test places a character and points on the
    // x axis, runs one state at a time with Run, and then reads three results: the point asked
    // for, the visit count kept in the task position, and the task the character is left with.
    class RoutineWork : public CReactionWorld
    {
    protected:
        explicit RoutineWork(std::vector<std::string> a_arrStubs = {"GetRoutineTime", "ContinueRoutine", "HaveABreak"})
            : CReactionWorld(std::move(a_arrStubs))
        {
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            // Routine time 1 is a working hour for these states. The night cases need 0 and set it
            // themselves before they run the state.
            Answer("GetRoutineTime", 1);
        }

        // A character that can use interaction points.
        Entity Worker(char const * a_pcName, gESpecies a_enuSpecies = gESpecies_Human, float a_fAt = 0.0f)
        {
            Entity const Result =
                Fighter(a_pcName, a_enuSpecies, gEGuild_None, gEAIMode_Routine, bCVector(a_fAt, 0.0f, 0.0f));
            // The interaction property set is added on top of what Fighter builds, so characters
            // and points both carry one.
            Add<gCInteraction_PS>(Result);
            return Result;
        }
        // Points that name the same anchor are each other's alternatives: a state can ask for the
        // one after its destination. They also drop out of the search for points nearby, so a test
        // gives an anchor only to points it wants reached that way.
        Entity Anchor(char const * a_pcName)
        {
            eCDynamicEntity * pEntity = Make(a_pcName);
            Add<gCAnchor_PS>(pEntity)->SetAnchorType(bTPropertyContainer<gEAnchorType>(gEAnchorType_Local));
            return Entity(pEntity);
        }
        // An interaction point of the use type at that place on the x axis
        // (the workers stand at the origin unless a test says otherwise), on the anchor when one is given.
        // A usable point lets a character begin its interaction; another
        // refuses every character.
        Entity Spot(char const * a_pcName, gEInteractionUseType a_enuUse, float a_fDistance = 100.0f,
                    Entity const & a_Anchor = None, bool a_bUsable = true)
        {
            // The distance is a plain x coordinate, not an offset from a worker. For a character
            // at 10000 a point 100 away is written as 10100.
            eCDynamicEntity * pEntity      = Make(a_pcName, bCVector(a_fDistance, 0.0f, 0.0f));
            auto *            pInteraction = Add<gCInteraction_PS>(pEntity);
            pInteraction->SetUseType(bTPropertyContainer<gEInteractionUseType>(a_enuUse));
            if (a_Anchor != None)
                pInteraction->SetAnchorPoint(a_Anchor.GetInstance());
            // Without an interaction of the NPC type the point can still be found and chosen, but
            // the character cannot begin there. That is how a test tells a refusal from a point
            // out of reach.
            if (a_bUsable)
            {
                // The local reference is released last, once the point has the interaction,
                // because pUse is still written to and passed on before that.
                auto * pUse        = static_cast<gCInteraction *>(gCInteraction::CreateObject());
                pUse->AccessType() = gEInteractionType_Interact_NPC;
                pInteraction->AddInteraction(pUse);
                pUse->ReleaseReference();
            }
            // Some tests add points between two runs, such as Forge_Locked after the smith's first
            // try. The entity lists are therefore cleared after each new point, once its use type,
            // anchor and interaction are in place.
            Entity::ClearEntityLists();
            return Entity(pEntity);
        }
        static void SetDestination(Entity const & a_Self, Entity const & a_Point)
        {
            // Sets the destination directly, without going through the routine, so a test can
            // start a state at a point of its choice.
            PSNavigation(a_Self).SetCurrentDestinationPoint(a_Point);
        }

        // Runs the state once as the character's task, as the unit does
        // when the state comes round again; the point whose interaction the
        // character began ("" for none).
        std::string Run(Entity const & a_Self, char const * a_pcState)
        {
            // Self, task and state must all be set before the script runs. The task position is
            // left alone, which is what lets a count carry over from one Run to the next. Because
            // the task is set to the state here, a different task afterwards is the state's own
            // doing.
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            Routine(a_Self)->SetCurrentTask(bCString(a_pcState));
            Unit.SetCurrentAIState(bCString(a_pcState));
            // Empties the log, so that the entries read below come from this run alone.
            ScriptLog::Take();
            gCScriptAdmin::GetInstance()->RunScriptState(bCString(a_pcState), Unit.GetStack(), &Unit);
            // An attempt that the point refuses is logged as well: a locked forge still comes back
            // as "Forge_Locked". Check Task to learn whether the character stayed at its work or
            // fell back.
            std::vector<std::string> const arrBegun = Logged("BeginInteraction");
            EXPECT_LE(arrBegun.size(), 1u) << a_pcState;
            if (arrBegun.empty())
                return "";
            // An entry reads "BeginInteraction:Smith:Forge_01". With the prefix
            // "BeginInteraction:Smith:" checked and cut off, "Forge_01" is returned. The checks
            // are EXPECT because the ASSERT macros cannot be used in a function that returns a
            // value.
            std::string const strPrefix = "BeginInteraction:" + ScriptLog::NameOf(a_Self) + ":";
            EXPECT_EQ(arrBegun[0].compare(0, strPrefix.size(), strPrefix), 0) << arrBegun[0];
            return arrBegun[0].substr(strPrefix.size());
        }
        // The states keep their visit count in the task position, so reading or setting it puts a
        // character at a chosen step of its round.
        static TSI32 Counter(Entity const & a_Self) { return Routine(a_Self)->GetTaskPosition(); }
        static void  SetCounter(Entity const & a_Self, TSI32 a_iCounter)
        {
            Routine(a_Self)->SetTaskPosition(a_iCounter);
        }
        static std::string Task(Entity const & a_Self) { return Routine(a_Self)->GetCurrentTask().GetText(); }
    };
} // namespace

TEST_F(RoutineWork, TheSmithGoesFromTheForgeToTheGrindStoneAndThenHasABreak)
{
    Entity const Smith = Worker("Smith");
    // The points are created out of working order, and the second forge at 900 is within reach but
    // farther than the one at 100. The sequence must therefore come from the count, and the forge
    // from its distance.
    Spot("GrindStone_01", gEInteractionUseType_GrindStone, 400.0f);
    Spot("Anvil_01", gEInteractionUseType_Anvil, 200.0f);
    Spot("Forge_Far", gEInteractionUseType_Forge, 900.0f);
    Spot("Forge_01", gEInteractionUseType_Forge, 100.0f);
    Spot("CoolWeapon_01", gEInteractionUseType_CoolWeapon, 300.0f);

    // Counts 0 to 3 give forge, anvil, cooling and grindstone, each adding one. At 4 he asks for a
    // break and the count stays there, so run 6 repeats run 5 and does not start a new round.
    std::vector<std::string> const arrWanted = {"Forge_01", "Anvil_01", "CoolWeapon_01", "GrindStone_01", "", ""};
    for (std::size_t i = 0; i < arrWanted.size(); ++i)
    {
        // Drops the calls of the run before. Otherwise run 6 would find two breaks in the log
        // instead of one.
        Calls();
        EXPECT_EQ(Run(Smith, "ZS_Smith"), arrWanted[i]) << "run " << i + 1;
        EXPECT_EQ(Counter(Smith), i < 4 ? static_cast<TSI32>(i) + 1 : 4) << "run " << i + 1;
        EXPECT_EQ(CallsOf("HaveABreak").size(), i < 4 ? 0u : 1u) << "run " << i + 1;
        EXPECT_EQ(Task(Smith), "ZS_Smith");
    }
    EXPECT_TRUE(CallsOf("ContinueRoutine").empty()) << "the break decides";

    // A count below 0 (only a damaged save game holds one) starts a new
    // round.
    SetCounter(Smith, -7);
    // The count of -7 is treated as 0 and not just raised to -6: he gets the forge and the count
    // afterwards is 1.
    EXPECT_EQ(Run(Smith, "ZS_Smith"), "Forge_01");
    EXPECT_EQ(Counter(Smith), 1);
}

TEST_F(RoutineWork, ASmithWithoutAUsableForgeHangsAround)
{
    // Out of range, then in range but refusing him.
    Entity const Smith = Worker("Smith");
    Spot("Forge_Far", gEInteractionUseType_Forge, 1500.0f);
    // The anvil is in reach, yet he does not skip ahead to it. At count 0 a smith looks for a
    // forge and gives up his round if there is none.
    Spot("Anvil_01", gEInteractionUseType_Anvil, 100.0f);
    EXPECT_EQ(Run(Smith, "ZS_Smith"), "");
    EXPECT_EQ(Task(Smith), "ZS_HangAround");
    EXPECT_EQ(ModeOf(Smith), gEAIMode_Routine);
    EXPECT_EQ(Counter(Smith), 0) << "the new task counts from 0";

    Spot("Forge_Locked", gEInteractionUseType_Forge, 100.0f, None, false);
    // Now a forge is near enough to be chosen, so its name is returned, but the refusal leads to
    // the same fallback as finding none.
    EXPECT_EQ(Run(Smith, "ZS_Smith"), "Forge_Locked");
    EXPECT_EQ(Task(Smith), "ZS_HangAround");

    // Further on in the round a missing point ends it the same way.
    SetCounter(Smith, 2);
    Routine(Smith)->SetCurrentTask(bCString("ZS_Smith"));
    EXPECT_EQ(Run(Smith, "ZS_Smith"), "");
    EXPECT_EQ(Task(Smith), "ZS_HangAround");
}

TEST_F(RoutineWork, TheHousewifeCooksOnceTakesABreakAndPastThatDoesNothing)
{
    Entity const Wife = Worker("Wife");
    Spot("Stove_01", gEInteractionUseType_Stove);
    // The bench is nearer than the stove, 50 against 100, but it is not a kind of point this state
    // asks for.
    Spot("Bench_01", gEInteractionUseType_Bench, 50.0f);

    EXPECT_EQ(Run(Wife, "ZS_Housewife"), "Stove_01");
    EXPECT_EQ(Counter(Wife), 1);
    EXPECT_TRUE(CallsOf("HaveABreak").empty());

    Calls();
    EXPECT_EQ(Run(Wife, "ZS_Housewife"), "");
    // The logged call holds the function, the character, no second entity and the number 0. It is
    // the only break, made at count 1, and it does not raise the count.
    EXPECT_EQ(CallsOf("HaveABreak"), std::vector<std::string>{"HaveABreak:Wife:None:0"});
    EXPECT_EQ(Counter(Wife), 1);

    // Kept as it is: with the count past 1 the state does nothing at all,
    // neither a point nor a break nor the routine.
    SetCounter(Wife, 2);
    Calls();
    EXPECT_EQ(Run(Wife, "ZS_Housewife"), "");
    // Calls was emptied just before the run, so an empty list here means that none of the stubbed
    // functions was called, not even GetRoutineTime.
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Counter(Wife), 2);
    EXPECT_EQ(Task(Wife), "ZS_Housewife");
}

TEST_F(RoutineWork, AHousewifeWithNothingToDoHasNoFallback)
{
    Entity const Wife = Worker("Wife");
    Spot("SweepFloor_Far", gEInteractionUseType_SweepFloor, 1500.0f);
    EXPECT_EQ(Run(Wife, "ZS_Housewife"), "");
    EXPECT_EQ(Task(Wife), "ZS_Housewife");
    EXPECT_EQ(Counter(Wife), 1) << "counted all the same: her next run is the break";

    Spot("SweepFloor_01", gEInteractionUseType_SweepFloor);
    // The failed run already moved the count to 1. Without this reset the next run would be her
    // break and SweepFloor_01 would never be tried.
    SetCounter(Wife, 0);
    EXPECT_EQ(Run(Wife, "ZS_Housewife"), "SweepFloor_01");
}

TEST_F(RoutineWork, AMonsterWithoutAPointRoams)
{
    Entity const Wolf = Worker("Wolf", gESpecies_Wolf);
    // The point is only 100 away and of the right kind, but at count 0 a monster goes to its
    // destination and nothing else. This wolf has none, so it falls back at once.
    Spot("Roam_01", gEInteractionUseType_Roam);
    EXPECT_EQ(Run(Wolf, "ZS_Monster"), "");
    EXPECT_EQ(Task(Wolf), "ZS_Ambient");
    EXPECT_EQ(ModeOf(Wolf), gEAIMode_Routine);
}

TEST_F(RoutineWork, GnomesAndOgresSleepOnTheGroundAtNightWhereThereIsGround)
{
    // One character's night or day. pcBegun is the ending of the expected point's name, or empty
    // when no point is to be begun; pcTask is the task left after the run.
    struct SCase
    {
        char const * pcState;
        TSI32        iRoutineTime;
        bool         bSleepGround;
        char const * pcBegun;
        char const * pcTask;
    };
    // Time 0 is the night and 1 and 2 count as day. At night without sleeping ground the two
    // species differ: the gnome takes the standing point, while the ogre ignores it and falls back
    // to ZS_Ambient.
    SCase const arrCases[] = {
        {"ZS_Gnome", 0, true, "SleepGround", "ZS_Gnome"},
        {"ZS_Gnome", 0, false, "Stand", "ZS_Gnome"}, // its day choices
        {"ZS_Gnome", 1, true, "Stand", "ZS_Gnome"},
        {"ZS_Ogre", 0, true, "SleepGround", "ZS_Ogre"},
        {"ZS_Ogre", 0, false, "", "ZS_Ambient"}, // not its day choices
        {"ZS_Ogre", 2, true, "Stand", "ZS_Ogre"},
    };
    int i = 0;
    for (SCase const & Case : arrCases)
    {
        // The number is raised here, before the position is worked out from it: Case_0 stands at
        // 5000 and Case_5 at 30000. The gap of 5000 keeps neighbouring cases out of each other's
        // reach.
        std::string const strName = "Case_" + std::to_string(i++);
        // Each case's character and points lie apart from the others'.
        float const  fAt = 5000.0f * static_cast<float>(i);
        Entity const Self =
            Worker(strName.c_str(), std::string(Case.pcState) == "ZS_Gnome" ? gESpecies_Gnome : gESpecies_Ogre, fAt);
        std::string const strStand = strName + "_Stand";
        std::string const strSleep = strName + "_SleepGround";
        // The standing point is always there and nearer than the sleeping ground, 300 against 600.
        // Sleep chosen at night is thus a matter of preference and not of distance.
        Spot(strStand.c_str(), gEInteractionUseType_Stand, fAt + 300.0f);
        if (Case.bSleepGround)
            Spot(strSleep.c_str(), gEInteractionUseType_SleepGround, fAt + 600.0f);
        Answer("GetRoutineTime", Case.iRoutineTime);
        std::string const strWanted = *Case.pcBegun ? strName + "_" + Case.pcBegun : "";
        EXPECT_EQ(Run(Self, Case.pcState), strWanted) << strName;
        EXPECT_EQ(Task(Self), Case.pcTask) << strName;
    }
}

TEST_F(RoutineWork, TheStatesDrawAmongTheirKindsOfPointByWeight)
{
    // The weight is the number of equal shares a kind holds in the draw.
    struct SKind
    {
        char const *         pcLabel;
        gEInteractionUseType enuUse;
        int                  iWeight;
    };
    struct SCase
    {
        char const *       pcState;
        gESpecies          enuSpecies;
        float              fDistance; // of the points from the character
        std::vector<SKind> arrKinds;  // in the order the state adds them
    };
    // The order of the kinds matters as much as their weights, because draws are numbered through
    // the list. For ZS_Alchemy the weights 2, 1, 1 make draws 0 and 1 Alchemy, 2 Bookstand and 3
    // Cauldron.
    std::vector<SCase> const arrCases = {
        {"ZS_Alchemy",
         gESpecies_Human,
         100.0f,
         {{"Alchemy", gEInteractionUseType_Alchemy, 2},
          {"Bookstand", gEInteractionUseType_Bookstand, 1},
          {"Cauldron", gEInteractionUseType_Cauldron, 1}}},
        {"ZS_Trader",
         gESpecies_Human,
         900.0f,
         {{"Trader", gEInteractionUseType_Trader, 3},
          {"Bookstand", gEInteractionUseType_Bookstand, 1},
          {"LookAt", gEInteractionUseType_LookAt, 1},
          {"Chest", gEInteractionUseType_Chest, 1}}},
        // Looters look four times as far.
        {"ZS_Plunder",
         gESpecies_Human,
         3900.0f,
         {{"Plunder", gEInteractionUseType_Plunder, 1},
          {"DigGround", gEInteractionUseType_DigGround, 1},
          {"PickGround", gEInteractionUseType_PickGround, 1},
          {"Chest", gEInteractionUseType_Chest, 1},
          {"Cupboard", gEInteractionUseType_Cupboard, 1},
          {"Bookstand", gEInteractionUseType_Bookstand, 1},
          {"LizardBook", gEInteractionUseType_LizardBook, 1},
          {"LookAt", gEInteractionUseType_LookAt, 1}}},
        {"ZS_Lizard",
         gESpecies_Lizard,
         100.0f,
         {{"Stand", gEInteractionUseType_Stand, 1},
          {"SitGround", gEInteractionUseType_SitGround, 1},
          {"Bench", gEInteractionUseType_Bench, 1}}},
        {"ZS_LizardPriest",
         gESpecies_Lizard,
         100.0f,
         {{"PracticeMagic", gEInteractionUseType_PracticeMagic, 3},
          {"LizardBook", gEInteractionUseType_LizardBook, 3},
          {"Stand", gEInteractionUseType_Stand, 1},
          {"SitGround", gEInteractionUseType_SitGround, 1},
          {"Bench", gEInteractionUseType_Bench, 1}}},
        {"ZS_Gnome",
         gESpecies_Gnome,
         100.0f,
         {{"Stand", gEInteractionUseType_Stand, 1},
          {"SitGround", gEInteractionUseType_SitGround, 1},
          {"Plunder", gEInteractionUseType_Plunder, 1},
          {"Chest", gEInteractionUseType_Chest, 1}}},
        {"ZS_Ogre",
         gESpecies_Ogre,
         100.0f,
         {{"Stand", gEInteractionUseType_Stand, 1}, {"SitGround", gEInteractionUseType_SitGround, 1}}},
        {"ZS_Boss",
         gESpecies_Human,
         100.0f,
         {{"Throne", gEInteractionUseType_Throne, 1},
          {"Boss", gEInteractionUseType_Boss, 1},
          {"Pace", gEInteractionUseType_Pace, 1}}},
        {"ZS_Housewife",
         gESpecies_Human,
         100.0f,
         {{"Stove", gEInteractionUseType_Stove, 1}, {"SweepFloor", gEInteractionUseType_SweepFloor, 1}}},
    };
    float fAt = 0.0f;
    for (SCase const & Case : arrCases)
    {
        // Each case far from the others.
        fAt += 20000.0f;
        std::string const        strState = Case.pcState;
        Entity const             Self     = Worker(strState.c_str(), Case.enuSpecies, fAt);
        std::vector<std::string> arrWanted;
        std::vector<std::string> arrBegun;
        float                    fOffset = 0.0f;
        for (SKind const & Kind : Case.arrKinds)
        {
            std::string const strPoint = strState + "_" + Kind.pcLabel;
            Spot(strPoint.c_str(), Kind.enuUse, fAt + Case.fDistance + fOffset);
            // Each later kind stands 10 nearer than the one before, so the trader's points lie at
            // 900, 890, 880 and 870. A state that simply took the nearest point would begin the
            // last kind each time and fail the comparison.
            fOffset -= 10.0f;
            for (int i = 0; i < Kind.iWeight; ++i)
                arrWanted.push_back(strPoint);
        }
        // A kind of point the state does not ask for, nearer than any.
        Spot((strState + "_Other").c_str(), gEInteractionUseType_Fountain, fAt + 10.0f);
        // One run for each share: the trader's weights 3, 1, 1, 1 make six draws, the lizard
        // priest's nine. Together they cover the whole range of the draw once.
        for (std::size_t iDraw = 0; iDraw < arrWanted.size(); ++iDraw)
        {
            // Some of these states count their visits. A housewife left at 1 after her first draw
            // would take a break on the second instead of drawing again.
            SetCounter(Self, 0);
            // Replaces chance with one fixed number for the coming run, so that draw 2 picks the
            // third share of the list.
            Entity::PlayRandomNumbers({static_cast<int>(iDraw)});
            arrBegun.push_back(Run(Self, Case.pcState));
        }
        EXPECT_EQ(arrBegun, arrWanted) << strState;
    }
}

TEST_F(RoutineWork, WithNothingInReachEachStateFallsBackOrGoesOn)
{
    struct SCase
    {
        char const * pcState;
        char const * pcTask; // the task afterwards
        bool         bContinues;
    };
    // Three states keep their task here: ZS_Circle, which hands over to the routine at once, and
    // ZS_Housewife and ZS_Study, which just end the run. The others change to ZS_HangAround or
    // ZS_Ambient.
    SCase const arrCases[] = {
        {"ZS_Alchemy", "ZS_HangAround", false},   {"ZS_Boss", "ZS_HangAround", false},
        {"ZS_Circle", "ZS_Circle", true},         {"ZS_Gnome", "ZS_Ambient", false},
        {"ZS_Housewife", "ZS_Housewife", false},  {"ZS_Lizard", "ZS_Ambient", false},
        {"ZS_LizardPriest", "ZS_Ambient", false}, {"ZS_Monster", "ZS_Ambient", false},
        {"ZS_Ogre", "ZS_Ambient", false},         {"ZS_Plunder", "ZS_HangAround", false},
        {"ZS_Sleep", "ZS_HangAround", false},     {"ZS_Smith", "ZS_HangAround", false},
        {"ZS_Study", "ZS_Study", false},          {"ZS_Trader", "ZS_HangAround", false},
    };
    // Every kind of point there is, out of every state's reach.
    for (TSI32 iUse = gEInteractionUseType_Roam; iUse < gEInteractionUseType_Count; ++iUse)
        Spot(("Far_" + std::to_string(iUse)).c_str(), static_cast<gEInteractionUseType>(iUse), 4500.0f);
    for (SCase const & Case : arrCases)
    {
        // A fresh character for each state starts at count 0 with no destination. All stand at the
        // origin, so 4500 is out of reach even for ZS_Plunder, which finds points at 3900.
        Entity const Self = Worker(Case.pcState);
        // Needed for the count of ContinueRoutine below: the call made by ZS_Circle must not be
        // counted again for ZS_Gnome, the next case.
        Calls();
        EXPECT_EQ(Run(Self, Case.pcState), "") << Case.pcState;
        EXPECT_EQ(Task(Self), Case.pcTask) << Case.pcState;
        EXPECT_EQ(ModeOf(Self), gEAIMode_Routine) << Case.pcState;
        EXPECT_EQ(CallsOf("ContinueRoutine").size(), Case.bContinues ? 1u : 0u) << Case.pcState;
    }
}

TEST_F(RoutineWork, ASleeperTakesItsDestinationElseTheFirstBedElseTheGround)
{
    Entity const Sleeper = Worker("Sleeper");
    Spot("SleepGround_01", gEInteractionUseType_SleepGround, 100.0f);
    Spot("Bed_01", gEInteractionUseType_Bed, 800.0f);
    EXPECT_EQ(Run(Sleeper, "ZS_Sleep"), "Bed_01") << "the bed first, though farther";

    // At 10000 the camper is far from Bed_01, so only the sleeping ground beside him is left.
    Entity const Camper = Worker("Camper", gESpecies_Human, 10000.0f);
    Spot("SleepGround_02", gEInteractionUseType_SleepGround, 10100.0f);
    EXPECT_EQ(Run(Camper, "ZS_Sleep"), "SleepGround_02");

    // The destination is taken whatever it is.
    Entity const Guest = Worker("Guest");
    // The bench is no bed and lies 2000 away, while Bed_01 is in reach at 800. The guest still
    // goes to the bench, so a destination is checked neither for kind nor for distance.
    Entity const Bench = Spot("Bench_01", gEInteractionUseType_Bench, 2000.0f);
    SetDestination(Guest, Bench);
    EXPECT_EQ(Run(Guest, "ZS_Sleep"), "Bench_01");
}

TEST_F(RoutineWork, AMonsterCyclesOneAnchorAlternativeAndTwoNearbyOnes)
{
    Entity const Den  = Anchor("Den");
    // Den_A and Den_B are nearer than the field points. If points of an anchor counted as nearby,
    // they would turn up in place of Field_Near.
    Entity const DenA = Spot("Den_A", gEInteractionUseType_Roam, 100.0f, Den);
    Entity const DenB = Spot("Den_B", gEInteractionUseType_Roam, 200.0f, Den);
    Entity const Wolf = Worker("Wolf", gESpecies_Wolf);
    Spot("Field_Near", gEInteractionUseType_Roam, 300.0f);
    Spot("Field_Far", gEInteractionUseType_Roam, 600.0f);
    SetDestination(Wolf, DenA);

    // The destination itself, then rounds of the anchor's next point and
    // two of the kind nearby (points of an anchor are not among those).
    std::vector<std::string> const arrWanted  = {"Den_A", "Den_B",      "Field_Near", "Field_Near",
                                                 "Den_B", "Field_Near", "Field_Near"};
    // Count 0 occurs once, for the destination. After that the count runs 1, 2, 3 and back to 1:
    // at 1 the anchor's next point, at 2 and 3 the nearest free one. Run 5 gives Den_B again, so
    // the next point is still reckoned from Den_A.
    std::vector<TSI32> const       arrCounter = {1, 2, 3, 1, 2, 3, 1};
    for (std::size_t i = 0; i < arrWanted.size(); ++i)
    {
        EXPECT_EQ(Run(Wolf, "ZS_Monster"), arrWanted[i]) << "run " << i + 1;
        EXPECT_EQ(Counter(Wolf), arrCounter[i]) << "run " << i + 1;
        EXPECT_EQ(Task(Wolf), "ZS_Monster") << "run " << i + 1;
    }

    // An alternative it cannot use: roaming instead.
    Entity const Rat = Worker("Rat", gESpecies_Stingrat);
    SetDestination(Rat, DenB);
    // Count 1 skips the visit to the destination and goes straight to the anchor's next point.
    // After Den_B, the last one, that is Den_A.
    SetCounter(Rat, 1);
    Calls();
    EXPECT_EQ(Run(Rat, "ZS_Monster"), "Den_A") << "the next point of the anchor, round to its start";
    EXPECT_EQ(Task(Rat), "ZS_Monster");
    Entity const Lone = Worker("Lone", gESpecies_Stingrat);
    SetDestination(Lone, Spot("Lone_A", gEInteractionUseType_Roam, 100.0f, Anchor("Lair")));
    SetCounter(Lone, 1);
    EXPECT_EQ(Run(Lone, "ZS_Monster"), "");
    EXPECT_EQ(Task(Lone), "ZS_Ambient") << "an anchor of one point has no next";
    (void)DenB;
}

TEST_F(RoutineWork, ACircleVisitsThePointItsNextAndOneNearbyThenGoesOn)
{
    Entity const Watch = Anchor("Watch");
    Entity const Post  = Spot("Post_A", gEInteractionUseType_Guard, 100.0f, Watch);
    Spot("Post_B", gEInteractionUseType_Guard, 200.0f, Watch);
    // Stands farther off than both posts but belongs to no anchor, which makes it the one nearby
    // point for the third visit.
    Spot("Tower", gEInteractionUseType_Guard, 400.0f);
    Entity const Guard = Worker("Guard");
    SetDestination(Guard, Post);
    for (char const * pcWanted : {"Post_A", "Post_B", "Tower"})
        EXPECT_EQ(Run(Guard, "ZS_Circle"), pcWanted);
    EXPECT_EQ(Counter(Guard), 3);
    Calls();
    // After three visits the circle is closed: the run begins nothing, asks the routine to go on
    // and leaves the count at 3.
    EXPECT_EQ(Run(Guard, "ZS_Circle"), "");
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:Guard:None:0"});
    EXPECT_EQ(Counter(Guard), 3);

    // A point that will not have him: hanging around.
    Entity const Other = Worker("Other");
    // Created only after the guard's runs. It belongs to no anchor and is nearer than Tower, 100
    // against 400, so earlier it would have been his third visit.
    SetDestination(Other, Spot("Post_Locked", gEInteractionUseType_Guard, 100.0f, None, false));
    EXPECT_EQ(Run(Other, "ZS_Circle"), "Post_Locked");
    // A refused point changes the task, unlike having no destination at all, where ZS_Circle keeps
    // its task and asks the routine to continue.
    EXPECT_EQ(Task(Other), "ZS_HangAround");
}

TEST_F(RoutineWork, AScholarStudiesFourPlacesThenGoesOnWithoutFallingBack)
{
    Entity const Library = Anchor("Library");
    Entity const Desk    = Spot("Desk_A", gEInteractionUseType_Bookstand, 100.0f, Library);
    Spot("Desk_B", gEInteractionUseType_Bookstand, 150.0f, Library);
    Spot("Lectern", gEInteractionUseType_Bookstand, 300.0f);
    Spot("Map", gEInteractionUseType_LookAt, 500.0f);
    Entity const Scholar = Worker("Scholar");
    SetDestination(Scholar, Desk);
    std::vector<std::string> arrBegun;
    for (int i = 0; i < 4; ++i)
        arrBegun.push_back(Run(Scholar, "ZS_Study"));
    // Unlike the circle, the scholar does not start at the destination itself: Desk_A gives
    // Desk_B, the anchor's next point. Then come two visits to the nearest free bookstand and one
    // to something to look at.
    EXPECT_EQ(arrBegun, (std::vector<std::string>{"Desk_B", "Lectern", "Lectern", "Map"}));
    EXPECT_EQ(Counter(Scholar), 4);
    Calls();
    EXPECT_EQ(Run(Scholar, "ZS_Study"), "");
    EXPECT_EQ(CallsOf("ContinueRoutine").size(), 1u);

    // Nowhere to go: the count goes on, the task stays.
    Entity const Pupil = Worker("Pupil", gESpecies_Human, 20000.0f);
    for (TSI32 i = 1; i <= 4; ++i)
    {
        EXPECT_EQ(Run(Pupil, "ZS_Study"), "");
        EXPECT_EQ(Counter(Pupil), i);
        EXPECT_EQ(Task(Pupil), "ZS_Study");
    }
}

TEST_F(RoutineWork, ABossCountsOnlyAPaceAndThenAsksForAnotherPlace)
{
    Entity const King = Worker("King");
    Spot("Throne_01", gEInteractionUseType_Throne);
    EXPECT_EQ(Run(King, "ZS_Boss"), "Throne_01");
    EXPECT_EQ(Counter(King), 0) << "sitting is no pacing";

    // Placed 10000 away so that the throne is out of his reach and pacing is the only choice left
    // to him.
    Entity const Chief = Worker("Chief", gESpecies_Human, 10000.0f);
    Spot("Pace_01", gEInteractionUseType_Pace, 10100.0f);
    EXPECT_EQ(Run(Chief, "ZS_Boss"), "Pace_01");
    EXPECT_EQ(Counter(Chief), 1);
    // Further on he asks for the alternative of no point, which there never
    // is: back to the routine, and so also past five paces.
    for (TSI32 iCounter : {1, 6})
    {
        // Pace_01 is still in reach, but from count 1 on it is no longer asked for. Counts 1 and 6
        // both end in one ContinueRoutine and leave the count as it was.
        SetCounter(Chief, iCounter);
        Calls();
        EXPECT_EQ(Run(Chief, "ZS_Boss"), "") << iCounter;
        EXPECT_EQ(CallsOf("ContinueRoutine").size(), 1u) << iCounter;
        EXPECT_EQ(Counter(Chief), iCounter) << iCounter;
    }
}

namespace
{
    // The whole road: the routine picks the destination and the task, and
    // the task's state takes it from there.
    class RoutineWorkRoad : public RoutineWork
    {
    protected:
        // ContinueRoutine is missing from this list on purpose, so the real one runs and picks
        // destination and task. GetRoutineTime stays stubbed and answers 1, the time whose point
        // SetWorkingPoint fills in.
        RoutineWorkRoad()
            : RoutineWork({"GetRoutineTime", "HaveABreak", "IsInPlayerParty", "PerceiveItem", "AssessWeaponOwner",
                           "EquipBestWeapons", "Reset", "OnProcessRoutine"})
        {
        }
        // Its routine's working point (the routine point of routine time 1).
        static void SetWorkingPoint(Entity const & a_Self, Entity const & a_Point)
        {
            auto * pNavigation =
                static_cast<gCNavigation_PS *>(a_Self.GetInstance()->GetPropertySet(eEPropertySetType_Navigation));
            // The routine entry is added and made current before the point is set, so that there
            // is a routine to hold it. Index 0 is the new entry only if the list was empty, so
            // call this once for each character.
            pNavigation->AccessRoutines().Add(gCNavigation_PS::gSRoutine());
            pNavigation->AccessCurrentRoutine() = 0;
            PSNavigation(a_Self).SetWorkingPoint(a_Point);
        }
    };
} // namespace

TEST_F(RoutineWorkRoad, TheRoutineSendsTheSmithToHisForgeAndTheWolfToItsDen)
{
    Entity const Smith = Worker("Smith");
    Entity const Forge = Spot("Forge_01", gEInteractionUseType_Forge);
    // A leftover count from an earlier round. If the routine did not reset it, the smith would go
    // on at the grindstone step and not at the forge.
    Routine(Smith)->SetTaskPosition(3);
    gCInteraction_PS * pForge =
        static_cast<gCInteraction_PS *>(Forge.GetInstance()->GetPropertySet(eEPropertySetType_Interaction));
    // The forge names the task for whoever is sent to it. The wolf's den below names none, and the
    // wolf still gets ZS_Monster.
    pForge->SetRoutineTask(gCScriptProxyAIState(bCString("ZS_Smith")));
    SetWorkingPoint(Smith, Forge);
    EXPECT_EQ(Call("ContinueRoutine", Smith), 1);
    EXPECT_EQ(PSNavigation(Smith).GetCurrentDestinationPoint(), Forge);
    // Task and count must be checked before Run, which sets the task itself and raises the count.
    EXPECT_EQ(Task(Smith), "ZS_Smith");
    EXPECT_EQ(Counter(Smith), 0) << "a new round";
    EXPECT_EQ(Run(Smith, "ZS_Smith"), "Forge_01");
    EXPECT_EQ(Counter(Smith), 1);

    Entity const Wolf = Worker("Wolf", gESpecies_Wolf);
    Entity const Den  = Spot("Den_01", gEInteractionUseType_Roam, 300.0f);
    SetWorkingPoint(Wolf, Den);
    EXPECT_EQ(Call("ContinueRoutine", Wolf), 1);
    EXPECT_EQ(Task(Wolf), "ZS_Monster");
    EXPECT_EQ(Run(Wolf, "ZS_Monster"), "Den_01");
    EXPECT_EQ(Counter(Wolf), 1);
}

namespace
{
    // The break as the library takes it.
    class RoutineWorkBreak : public RoutineWork
    {
    protected:
        // HaveABreak is not stubbed here, so the real one decides between the task ZS_Break and a
        // call to ContinueRoutine, which is still only logged.
        RoutineWorkBreak() : RoutineWork({"GetRoutineTime", "ContinueRoutine"}) {}
        void SetUp() override
        {
            RoutineWork::SetUp();
            ScriptActionTimer::SetTestMode(false);
        }
        void TearDown() override
        {
            // Test mode is static and outlives a single test. GoogleTest calls TearDown after a
            // failed test too, so a mode switched on for the maid does not leak into whatever runs
            // next.
            ScriptActionTimer::SetTestMode(false);
            RoutineWork::TearDown();
        }
    };
} // namespace

TEST_F(RoutineWorkBreak, AfterHerWorkAHousewifeBreaksUnlessHerPlaceBelongsToAnAnchor)
{
    Entity const Wife  = Worker("Wife");
    Entity const Stove = Spot("Stove_01", gEInteractionUseType_Stove);
    // The stove belongs to no anchor, and that is what allows the break on her second run.
    SetDestination(Wife, Stove);
    EXPECT_EQ(Run(Wife, "ZS_Housewife"), "Stove_01");
    EXPECT_EQ(Run(Wife, "ZS_Housewife"), "");
    EXPECT_EQ(Task(Wife), "ZS_Break");

    Entity const Cook    = Worker("Cook", gESpecies_Human, 10000.0f);
    Entity const Kitchen = Anchor("Kitchen");
    // The anchored stove is the cook's destination but not one of her choices, since points of an
    // anchor are left out of the search nearby. Her work is therefore SweepFloor_02, while the
    // break still looks at the anchored destination.
    SetDestination(Cook, Spot("Stove_02", gEInteractionUseType_Stove, 10100.0f, Kitchen));
    Spot("SweepFloor_02", gEInteractionUseType_SweepFloor, 10200.0f);
    EXPECT_EQ(Run(Cook, "ZS_Housewife"), "SweepFloor_02");
    Calls();
    EXPECT_EQ(Run(Cook, "ZS_Housewife"), "");
    EXPECT_EQ(CallsOf("ContinueRoutine").size(), 1u) << "no break at an anchored place";
    EXPECT_EQ(Task(Cook), "ZS_Housewife");

    // Nor while the action timer is in test mode.
    Entity const Maid = Worker("Maid", gESpecies_Human, 20000.0f);
    // Count 1 goes straight to the break, with no point needed. Having no destination does not
    // prevent a break, as the smith in the next test shows, so it is test mode that sends her back
    // to the routine.
    SetCounter(Maid, 1);
    ScriptActionTimer::SetTestMode(true);
    Calls();
    EXPECT_EQ(Run(Maid, "ZS_Housewife"), "");
    EXPECT_EQ(CallsOf("ContinueRoutine").size(), 1u);
    EXPECT_EQ(Task(Maid), "ZS_Housewife");
}

TEST_F(RoutineWorkBreak, AfterHisRoundTheSmithBreaks)
{
    Entity const Smith = Worker("Smith");
    // Count 4 is the end of the round, so no points are needed. With the real HaveABreak the
    // smith's task changes, where the stubbed one left it at ZS_Smith.
    SetCounter(Smith, 4);
    EXPECT_EQ(Run(Smith, "ZS_Smith"), "");
    EXPECT_EQ(Task(Smith), "ZS_Break");
}
