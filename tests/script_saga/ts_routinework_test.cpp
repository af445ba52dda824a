// The work and species states: which interaction point each chooses round
// the character, how the states that count their visits go on from one run
// to the next, and which state a character falls back to when it cannot
// begin the interaction.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/scene/entity/ts_entity.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/propertysets/ts_anchor_ps.h"
#include "platform/script/ts_psnavigation.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    class RoutineWork : public CReactionWorld
    {
    protected:
        RoutineWork() : CReactionWorld({"GetRoutineTime", "ContinueRoutine", "HaveABreak"}) {}
        void SetUp() override
        {
            CReactionWorld::SetUp();
            Answer("GetRoutineTime", 1);
        }

        // A character that can use interaction points.
        Entity Worker(char const * a_pcName, gESpecies a_enuSpecies = gESpecies_Human, float a_fAt = 0.0f)
        {
            Entity const Result =
                Fighter(a_pcName, a_enuSpecies, gEGuild_None, gEAIMode_Routine, bCVector(a_fAt, 0.0f, 0.0f));
            Add<gCInteraction_PS>(Result);
            return Result;
        }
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
            eCDynamicEntity * pEntity      = Make(a_pcName, bCVector(a_fDistance, 0.0f, 0.0f));
            auto *            pInteraction = Add<gCInteraction_PS>(pEntity);
            pInteraction->SetUseType(bTPropertyContainer<gEInteractionUseType>(a_enuUse));
            if (a_Anchor != None)
                pInteraction->SetAnchorPoint(a_Anchor.GetInstance());
            if (a_bUsable)
            {
                auto * pUse        = static_cast<gCInteraction *>(gCInteraction::CreateObject());
                pUse->AccessType() = gEInteractionType_Interact_NPC;
                pInteraction->AddInteraction(pUse);
                pUse->ReleaseReference();
            }
            Entity::ClearEntityLists();
            return Entity(pEntity);
        }
        static void SetDestination(Entity const & a_Self, Entity const & a_Point)
        {
            PSNavigation(a_Self).SetCurrentDestinationPoint(a_Point);
        }

        // Runs the state once as the character's task, as the unit does
        // when the state comes round again; the point whose interaction the
        // character began ("" for none).
        std::string Run(Entity const & a_Self, char const * a_pcState)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            Routine(a_Self)->SetCurrentTask(bCString(a_pcState));
            Unit.SetCurrentAIState(bCString(a_pcState));
            ScriptLog::Take();
            gCScriptAdmin::GetInstance()->RunScriptState(bCString(a_pcState), Unit.GetStack(), &Unit);
            std::vector<std::string> const arrBegun = Logged("BeginInteraction");
            EXPECT_LE(arrBegun.size(), 1u) << a_pcState;
            if (arrBegun.empty())
                return "";
            std::string const strPrefix = "BeginInteraction:" + ScriptLog::NameOf(a_Self) + ":";
            EXPECT_EQ(arrBegun[0].compare(0, strPrefix.size(), strPrefix), 0) << arrBegun[0];
            return arrBegun[0].substr(strPrefix.size());
        }
        static TSI32       Counter(Entity const & a_Self) { return Routine(a_Self)->GetTaskPosition(); }
        static void        SetCounter(Entity const & a_Self, TSI32 a_iCounter) { Routine(a_Self)->SetTaskPosition(a_iCounter); }
        static std::string Task(Entity const & a_Self) { return Routine(a_Self)->GetCurrentTask().GetText(); }
    };
} // namespace

TEST_F(RoutineWork, TheSmithGoesFromTheForgeToTheGrindStoneAndThenHasABreak)
{
    Entity const Smith = Worker("Smith");
    Spot("GrindStone_01", gEInteractionUseType_GrindStone, 400.0f);
    Spot("Anvil_01", gEInteractionUseType_Anvil, 200.0f);
    Spot("Forge_Far", gEInteractionUseType_Forge, 900.0f);
    Spot("Forge_01", gEInteractionUseType_Forge, 100.0f);
    Spot("CoolWeapon_01", gEInteractionUseType_CoolWeapon, 300.0f);

    std::vector<std::string> const arrWanted = {"Forge_01", "Anvil_01", "CoolWeapon_01", "GrindStone_01", "", ""};
    for (std::size_t i = 0; i < arrWanted.size(); ++i)
    {
        Calls();
        EXPECT_EQ(Run(Smith, "ZS_Smith"), arrWanted[i]) << "run " << i + 1;
        EXPECT_EQ(Counter(Smith), i < 4 ? static_cast<TSI32>(i) + 1 : 4) << "run " << i + 1;
        EXPECT_EQ(CallsOf("HaveABreak").size(), i < 4 ? 0u : 1u) << "run " << i + 1;
        EXPECT_EQ(Task(Smith), "ZS_Smith");
    }
    EXPECT_TRUE(CallsOf("ContinueRoutine").empty()) << "the break decides";
}

TEST_F(RoutineWork, ASmithWithoutAUsableForgeHangsAround)
{
    // Out of range, then in range but refusing him.
    Entity const Smith = Worker("Smith");
    Spot("Forge_Far", gEInteractionUseType_Forge, 1500.0f);
    Spot("Anvil_01", gEInteractionUseType_Anvil, 100.0f);
    EXPECT_EQ(Run(Smith, "ZS_Smith"), "");
    EXPECT_EQ(Task(Smith), "ZS_HangAround");
    EXPECT_EQ(ModeOf(Smith), gEAIMode_Routine);
    EXPECT_EQ(Counter(Smith), 0) << "the new task counts from 0";

    Spot("Forge_Locked", gEInteractionUseType_Forge, 100.0f, None, false);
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
    Spot("Bench_01", gEInteractionUseType_Bench, 50.0f);

    EXPECT_EQ(Run(Wife, "ZS_Housewife"), "Stove_01");
    EXPECT_EQ(Counter(Wife), 1);
    EXPECT_TRUE(CallsOf("HaveABreak").empty());

    Calls();
    EXPECT_EQ(Run(Wife, "ZS_Housewife"), "");
    EXPECT_EQ(CallsOf("HaveABreak"), std::vector<std::string>{"HaveABreak:Wife:None:0"});
    EXPECT_EQ(Counter(Wife), 1);

    // Kept as it is: with the count past 1 the state does nothing at all,
    // neither a point nor a break nor the routine.
    SetCounter(Wife, 2);
    Calls();
    EXPECT_EQ(Run(Wife, "ZS_Housewife"), "");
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
    SetCounter(Wife, 0);
    EXPECT_EQ(Run(Wife, "ZS_Housewife"), "SweepFloor_01");
}

TEST_F(RoutineWork, AMonsterWithoutAPointRoams)
{
    Entity const Wolf = Worker("Wolf", gESpecies_Wolf);
    Spot("Roam_01", gEInteractionUseType_Roam);
    EXPECT_EQ(Run(Wolf, "ZS_Monster"), "");
    EXPECT_EQ(Task(Wolf), "ZS_Ambient");
    EXPECT_EQ(ModeOf(Wolf), gEAIMode_Routine);
}

TEST_F(RoutineWork, GnomesAndOgresSleepOnTheGroundAtNightWhereThereIsGround)
{
    struct SCase
    {
        char const * pcState;
        TSI32        iRoutineTime;
        bool         bSleepGround;
        char const * pcBegun;
        char const * pcTask;
    };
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
        std::string const strName = "Case_" + std::to_string(i++);
        // Each case's character and points lie apart from the others'.
        float const       fAt  = 5000.0f * static_cast<float>(i);
        Entity const      Self = Worker(strName.c_str(),
                                        std::string(Case.pcState) == "ZS_Gnome" ? gESpecies_Gnome : gESpecies_Ogre, fAt);
        std::string const strStand = strName + "_Stand";
        std::string const strSleep = strName + "_SleepGround";
        Spot(strStand.c_str(), gEInteractionUseType_Stand, fAt + 300.0f);
        if (Case.bSleepGround)
            Spot(strSleep.c_str(), gEInteractionUseType_SleepGround, fAt + 600.0f);
        Answer("GetRoutineTime", Case.iRoutineTime);
        std::string const strWanted = *Case.pcBegun ? strName + "_" + Case.pcBegun : "";
        EXPECT_EQ(Run(Self, Case.pcState), strWanted) << strName;
        EXPECT_EQ(Task(Self), Case.pcTask) << strName;
    }
}
