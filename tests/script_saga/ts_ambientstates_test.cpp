// The states that fill a character's day when its place gives it nothing
// particular to do: animals roaming round their start and sleeping at
// night, watchers, loiterers that sit, stand, smoke or start a smalltalk,
// and workers' breaks.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_scriptactiontimer.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_anchor_ps.h"
#include "game/ts_navmapentities.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // What the AI commands the states call were asked, in order, as
    // "command:self:arguments".
    std::vector<std::string> & AmbientCommands()
    {
        static std::vector<std::string> s_arrCommands;
        return s_arrCommands;
    }

    std::string AmbientName(Entity const & a_Entity)
    {
        return ScriptLog::NameOf(a_Entity);
    }

    TSBool AmbientStubStandUp(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_StandUp>(a_Stack);
        AmbientCommands().push_back("StandUp:" + (pArgs ? AmbientName(pArgs->Self) : std::string("?")));
        return TSTrue;
    }

    TSBool AmbientStubHold(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_HoldInventoryItems>(a_Stack);
        if (pArgs)
            AmbientCommands().push_back("Hold:" + AmbientName(pArgs->Self) + ":" + std::to_string(pArgs->LeftStack) +
                                        ":" + std::to_string(pArgs->RightStack) + ":" +
                                        std::to_string(pArgs->SilentPutAway));
        return TSTrue;
    }

    TSBool AmbientStubAction(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_Action>(a_Stack);
        if (pArgs)
            AmbientCommands().push_back("Action:" + AmbientName(pArgs->Self) + ":" + AmbientName(pArgs->Target) + ":" +
                                        pArgs->Action.GetText() + ":" + std::to_string(pArgs->Time));
        return TSTrue;
    }

    TSBool AmbientStubAniStateAction(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_AniStateAction>(a_Stack);
        if (pArgs)
            AmbientCommands().push_back("AniStateAction:" + AmbientName(pArgs->Self) + ":" +
                                        AmbientName(pArgs->Target) + ":" + pArgs->Action.GetText() + ":" +
                                        std::to_string(pArgs->AniState) + ":" + std::to_string(pArgs->AniStateParam));
        return TSTrue;
    }

    TSBool AmbientStubEnjoy(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        auto * pArgs = g_GetAIArgs<gSArgsFor__AI_Enjoy>(a_Stack);
        if (pArgs)
            AmbientCommands().push_back("Enjoy:" + AmbientName(pArgs->Self) + ":" +
                                        pArgs->LeftItem.GetName().GetText() + ":" +
                                        pArgs->RightItem.GetName().GetText() + ":" + std::to_string(pArgs->EnjoyParam));
        return TSTrue;
    }

    // The smalltalk states, which another part of the library owns.
    TSBool AmbientStubState(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
    {
        return TSTrue;
    }

    // A point whose current user the test sets.
    class CAmbientPoint : public gCInteraction_PS
    {
    public:
        using gCInteraction_PS::SetCurrentUser;
    };

    class AmbientStates : public CReactionWorld
    {
    protected:
        AmbientStates()
            : CReactionWorld({"GetRoutineTime", "IsAmbientCreature", "IsLivestock", "IsSmall", "ContinueRoutine"})
        {
        }
        void SetUp() override
        {
            struct SStub
            {
                char const *             pcName;
                gFScriptRegistryFunction pfnFunction;
                bool                     bState;
            };
            SStub const arrStubs[] = {
                {"_AI_StandUp", reinterpret_cast<gFScriptRegistryFunction>(&AmbientStubStandUp), false},
                {"_AI_HoldInventoryItems", reinterpret_cast<gFScriptRegistryFunction>(&AmbientStubHold), false},
                {"_AI_Action", reinterpret_cast<gFScriptRegistryFunction>(&AmbientStubAction), false},
                {"_AI_AniStateAction", reinterpret_cast<gFScriptRegistryFunction>(&AmbientStubAniStateAction), false},
                {"_AI_Enjoy", reinterpret_cast<gFScriptRegistryFunction>(&AmbientStubEnjoy), false},
                {"ZS_Smalltalk_Leader", reinterpret_cast<gFScriptRegistryFunction>(&AmbientStubState), true},
                {"ZS_Smalltalk_Partner", reinterpret_cast<gFScriptRegistryFunction>(&AmbientStubState), true},
            };
            for (SStub const & Stub : arrStubs)
            {
                gSScriptRegistryEntry Entry;
                Entry.m_strName       = Stub.pcName;
                Entry.m_strSourcePath = __FILE__;
                Entry.m_pfnFunction   = Stub.pfnFunction;
                (Stub.bState ? m_Stubs.m_arrAIStates : m_Stubs.m_arrAIFunctions).Add(Entry);
            }
            CReactionWorld::SetUp();
            AmbientCommands().clear();
            ScriptActionTimer::SetTestMode(false);
            Answer("GetRoutineTime", 1);
            MakeItemTemplate("It_Joint");
            MakeItemTemplate("It_Water");
        }
        void TearDown() override
        {
            ScriptActionTimer::SetTestMode(false);
            CReactionWorld::TearDown();
        }

        static std::vector<std::string> Commands()
        {
            std::vector<std::string> arrCommands;
            arrCommands.swap(AmbientCommands());
            return arrCommands;
        }
        // The state on top of the character's stack runs once more, as the
        // next frame would once its instruction (a goto) ended.
        static void Frame(Entity const & a_Self)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            if (gCScriptProcessingUnit::gFInstruction const pfnRunning = Unit.GetCurrentInstruction())
                pfnRunning(nullptr, &Unit, true);
            ASSERT_GT(Unit.GetStack().GetCount(), 0);
            // A finished state starts again from its first step, as the unit
            // has it.
            if (gCScriptAdmin::GetInstance()->RunScriptState(Unit.GetStack().Top().m_AIState.GetScript(),
                                                             Unit.GetStack(), &Unit) &&
                Unit.GetStack().GetCount() > 0)
                Unit.GetStack().Top().m_iStep = 0;
        }
        // The state set as it is (no task change) and run once.
        static void StartState(Entity const & a_Self, char const * a_pcState)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            Unit.AISetState(bCString(a_pcState));
            Frame(a_Self);
        }
        // Frames until the character runs that state (at most a few: a
        // goto may take one).
        static void RunUntilState(Entity const & a_Self, char const * a_pcState)
        {
            for (int i = 0; i < 4 && Routine(a_Self)->GetCurrentState() != bCString(a_pcState); ++i)
                Frame(a_Self);
        }
        static std::string Task(Entity const & a_Self) { return Routine(a_Self)->GetCurrentTask().GetText(); }
        static std::string Position(bCVector const & a_vecPosition)
        {
            return bCString::GetFormattedString("%g:%g:%g", a_vecPosition.GetX(), a_vecPosition.GetY(),
                                                a_vecPosition.GetZ())
                .GetText();
        }

        // An interaction point of the use type; one that characters can
        // begin to use when bUsable (it carries an NPC interaction).
        Entity Point(char const * a_pcName, gEInteractionUseType a_enuUse, bCVector const & a_vecPosition,
                     bool a_bUsable = false, Entity const & a_Anchor = None)
        {
            eCDynamicEntity * pEntity      = Make(a_pcName, a_vecPosition);
            auto *            pInteraction = Add<CAmbientPoint>(pEntity);
            pInteraction->SetUseType(bTPropertyContainer<gEInteractionUseType>(a_enuUse));
            if (a_bUsable)
            {
                auto * pUse        = static_cast<gCInteraction *>(gCInteraction::CreateObject());
                pUse->AccessType() = gEInteractionType_Interact_NPC;
                pInteraction->AddInteraction(pUse);
                pUse->ReleaseReference();
            }
            if (a_Anchor != None)
                pInteraction->SetAnchorPoint(a_Anchor.GetInstance());
            Entity::ClearEntityLists();
            return Entity(pEntity);
        }
        Entity Anchor(char const * a_pcName)
        {
            eCDynamicEntity * pEntity = Make(a_pcName, bCVector(0.0f, 0.0f, 5000.0f));
            Add<gCAnchor_PS>(pEntity);
            Entity::ClearEntityLists();
            return Entity(pEntity);
        }
        // A character that can use interaction points.
        Entity User(char const * a_pcName, bCVector const & a_vecPosition = bCVector(0.0f))
        {
            Entity const Result = Fighter(a_pcName, gESpecies_Human, gEGuild_None, gEAIMode_Routine, a_vecPosition);
            Add<gCInteraction_PS>(Result);
            Entity::ClearEntityLists();
            return Result;
        }
        static void Use(Entity const & a_Point, Entity const & a_User)
        {
            static_cast<CAmbientPoint *>(a_Point.GetInstance()->GetPropertySet(eEPropertySetType_Interaction))
                ->SetCurrentUser(a_User.GetInstance());
        }
        static std::vector<std::string> Begun()
        {
            std::vector<std::string> arrBegun;
            for (std::string const & strLine : ScriptLog::Take())
                if (strLine.compare(0, 17, "BeginInteraction:") == 0)
                    arrBegun.push_back(strLine);
            return arrBegun;
        }
    };
} // namespace

// An ambient beast: callback, up, hands empty, back to its start (its own
// place the first time, kept from then on) in its travelling walk mode,
// then out into the loop by day or asleep at night.
TEST_F(AmbientStates, AnAmbientBeastGoesBackToItsStartThenRoamsOrSleeps)
{
    Entity const Wolf = Fighter("Wolf", gESpecies_Wolf, gEGuild_None, gEAIMode_Routine, bCVector(300.0f, 0.0f, 40.0f));
    PSNavigation(Wolf).SetStartPosition(bCVector(0.0f));
    ScriptLog::Take();
    StartState(Wolf, "ZS_Ambient");
    RunUntilState(Wolf, "ZS_Ambient_Loop");
    EXPECT_EQ(TaskCallback(Wolf), "OnRoutine");
    EXPECT_EQ(Commands(), (std::vector<std::string>{"StandUp:Wolf", "Hold:Wolf:-1:-1:0"}));
    EXPECT_EQ(Logged("GotoPosition"), std::vector<std::string>{"GotoPosition:Wolf:300:0:40:2:1"}) << "a wolf runs";
    EXPECT_EQ(Position(PSNavigation(Wolf).GetStartPosition()), "300:0:40") << "adopted";
    EXPECT_EQ(State(Wolf), "ZS_Ambient_Loop");

    // Elsewhere now: the start stays where it was adopted.
    MoveTo(Wolf, bCVector(900.0f, 0.0f, 0.0f));
    StartState(Wolf, "ZS_Ambient");
    RunUntilState(Wolf, "ZS_Ambient_Loop");
    EXPECT_EQ(Logged("GotoPosition"), std::vector<std::string>{"GotoPosition:Wolf:300:0:40:2:1"});
    EXPECT_EQ(Position(PSNavigation(Wolf).GetStartPosition()), "300:0:40");

    // At night: asleep in AI mode Sleep.
    Answer("GetRoutineTime", 0);
    StartState(Wolf, "ZS_Ambient");
    RunUntilState(Wolf, "ZS_AmbientSleep");
    EXPECT_EQ(Task(Wolf), "ZS_AmbientSleep");
    EXPECT_EQ(ModeOf(Wolf), gEAIMode_Sleep);
}

// Ambient creatures and livestock keep the callback they have.
TEST_F(AmbientStates, AmbientCreaturesAndLivestockGetNoRoutineCallback)
{
    for (char const * pcKind : {"IsAmbientCreature", "IsLivestock"})
    {
        Entity const Beast = Fighter(pcKind, gESpecies_Cow);
        AnswerFor(pcKind, pcKind, 1);
        Routine(Beast)->GetSPU().AISetTaskCallback(bCString("OnSleep"));
        StartState(Beast, "ZS_Ambient");
        EXPECT_EQ(TaskCallback(Beast), "OnSleep") << pcKind;
    }
}

// Out in the loop: the ambient action (a woman's own for a human woman)
// lasts the timer's ambient duration, shorter for a small creature; a
// dragonfly has none. Then back to ZS_Ambient.
TEST_F(AmbientStates, TheLoopPlaysTheAmbientActionOfItsKind)
{
    struct SCase
    {
        char const * pcName;
        gESpecies    enuSpecies;
        gEGender     enuGender;
        int          iSmall;
        char const * pcExpected;
    };
    // The draws: the roaming distance, then the duration's (3 here).
    SCase const arrCases[] = {
        {"Boar", gESpecies_Boar, gEGender_Male, 0, "Action:Boar:None:Ambient:8"},
        {"Sow", gESpecies_Boar, gEGender_Female, 0, "Action:Sow:None:Ambient:8"},
        {"Woman", gESpecies_Human, gEGender_Female, 0, "Action:Woman:None:BabeAmbient:8"},
        {"Man", gESpecies_Human, gEGender_Male, 0, "Action:Man:None:Ambient:8"},
        {"Chick", gESpecies_Chicken, gEGender_Male, 1, "Action:Chick:None:Ambient:6"},
        {"Dragonfly", gESpecies_Dragonfly, gEGender_Male, 0, ""},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Beast = Fighter(Case.pcName, Case.enuSpecies);
        Npc(Beast)->SetGender(bTPropertyContainer<gEGender>(Case.enuGender));
        AnswerFor("IsSmall", Case.pcName, Case.iSmall);
        Entity::PlayRandomNumbers({0, 3});
        StartState(Beast, "ZS_Ambient_Loop");
        std::vector<std::string> const arrCommands = Commands();
        EXPECT_EQ(arrCommands,
                  Case.pcExpected[0] ? std::vector<std::string>{Case.pcExpected} : std::vector<std::string>{})
            << Case.pcName;
        EXPECT_EQ(State(Beast), "ZS_Ambient") << Case.pcName;
    }
}

// On walkable ground the loop walks out to a point at the roaming distance
// from the start (a boar's: 300 and a draw below 200), at a walk.
TEST_F(AmbientStates, TheLoopWalksOutToTheRoamingDistanceFromTheStart)
{
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    std::vector<eCDynamicEntity *> arrGround;
    g_NavMapAddZone(pAdmin->GetNavigationMap(), arrGround, -3000.0f, -3000.0f, 6000.0f);
    ASSERT_EQ(pAdmin->CompileNavigationScene(TSFalse, bCString(), TSFalse), bEResult_Ok);

    Entity const Boar = Fighter("Boar", gESpecies_Boar);
    PSNavigation(Boar).SetStartPosition(bCVector(100.0f, 0.0f, 100.0f));
    for (int const iDraw : {0, 150})
    {
        Entity::PlayRandomNumbers({iDraw, 0});
        StartState(Boar, "ZS_Ambient_Loop");
        std::vector<std::string> const arrGotos = Logged("GotoPosition");
        ASSERT_EQ(arrGotos.size(), 1u) << iDraw;
        float fX    = 0.0f;
        float fY    = 0.0f;
        float fZ    = 0.0f;
        int   iWalk = -1;
        ASSERT_EQ(std::sscanf(arrGotos[0].c_str(), "GotoPosition:Boar:%f:%f:%f:%d:1", &fX, &fY, &fZ, &iWalk), 4)
            << arrGotos[0];
        EXPECT_NEAR(std::hypot(fX - 100.0f, fZ - 100.0f), 300.0f + static_cast<float>(iDraw), 0.5f) << iDraw;
        EXPECT_EQ(iWalk, static_cast<int>(gEWalkMode_Walk));
        EXPECT_EQ(Commands(), std::vector<std::string>{"Action:Boar:None:Ambient:5"}) << iDraw;
    }
    g_NavMapDestroy(arrGround);
}

// Asleep on the ground; every minute the sleeper looks at the routine
// time: by day it wakes into its routine, at night the minute begins anew.
TEST_F(AmbientStates, ASleeperWakesOnlyByDayAfterAMinute)
{
    Entity const Boar = Fighter("Boar", gESpecies_Boar, gEGuild_None, gEAIMode_Sleep);
    StartState(Boar, "ZS_AmbientSleep");
    EXPECT_EQ(TaskCallback(Boar), "OnAnimalSleep");
    EXPECT_EQ(Commands(), std::vector<std::string>{"AniStateAction:Boar:None:SleepGround:12:12"});
    EXPECT_EQ(State(Boar), "ZS_AmbientSleep_Loop");

    struct SCase
    {
        float        fStateTime;
        int          iRoutineTime;
        bool         bWakes;
        float        fStateTimeAfter;
        char const * pcWhy;
    };
    SCase const arrCases[] = {
        {60.0f, 1, false, 60.0f, "a minute is not yet past"},
        {60.5f, 0, false, 0.0f, "night: another minute"},
        {60.5f, 1, true, 60.5f, "day: awake"},
        {75.0f, 2, true, 75.0f, "evening: awake"},
    };
    for (SCase const & Case : arrCases)
    {
        Answer("GetRoutineTime", Case.iRoutineTime);
        Routine(Boar)->GetSPU().AISetState(bCString("ZS_AmbientSleep_Loop"));
        Routine(Boar)->GetSPU().AISetStateTime(Case.fStateTime);
        Calls();
        Entity::PlayRandomNumbers({2});
        Frame(Boar);
        EXPECT_EQ(Commands(), std::vector<std::string>{"Action:Boar:None:Ambient:7"}) << Case.pcWhy;
        EXPECT_EQ(Resumed().size(), Case.bWakes ? 1u : 0u) << Case.pcWhy;
        EXPECT_FLOAT_EQ(Routine(Boar)->GetSPU().AIGetStateTime(), Case.fStateTimeAfter) << Case.pcWhy;
    }
}

// A watcher: up, hands empty, to its start unless on its destination,
// facing whom it watches, then standing there.
TEST_F(AmbientStates, AWatcherStandsAtItsPlaceFacingWhomItWatches)
{
    Entity const Hero = this->Hero(bCVector(0.0f, 0.0f, 800.0f));
    for (bool const bOnDestination : {false, true})
    {
        std::string const strName = bOnDestination ? "Arrived" : "Away";
        Entity const      Watcher =
            Fighter(strName.c_str(), gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(100.0f, 0.0f, 0.0f));
        PSNavigation(Watcher).SetStartPosition(bCVector(50.0f, 0.0f, 60.0f));
        PSNavigation(Watcher).SetIsOnDestination(bOnDestination);
        StartAIState(Watcher, Hero, gEAIMode_Routine, bCString("ZS_AmbientObserve"));
        Routine(Watcher)->GetSPU().SetSelfEntity(Watcher.GetInstance());
        ScriptLog::Take();
        Frame(Watcher);
        RunUntilState(Watcher, "ZS_AmbientObserve_Loop");
        std::vector<std::string> arrLines;
        for (std::string const & strLine : ScriptLog::Take())
            if (strLine.compare(0, 13, "GotoPosition:") == 0 || strLine.compare(0, 19, "SetAlignmentTarget:") == 0)
                arrLines.push_back(strLine);
        std::vector<std::string> arrExpected;
        if (!bOnDestination)
            arrExpected.push_back("GotoPosition:Away:50:0:60:1:1");
        arrExpected.push_back("SetAlignmentTarget:" + strName + ":PC_Hero");
        EXPECT_EQ(arrLines, arrExpected);
        EXPECT_EQ(Commands(), (std::vector<std::string>{"StandUp:" + strName, "Hold:" + strName + ":-1:-1:0"}));
        EXPECT_EQ(TaskCallback(Watcher), "OnRoutine");
        EXPECT_EQ(State(Watcher), "ZS_AmbientObserve_Loop");
        Frame(Watcher);
        EXPECT_EQ(State(Watcher), "ZS_AmbientObserve_Loop") << "it stays";
        EXPECT_TRUE(ScriptLog::Take().empty()) << "and does nothing else";
    }
}

// A loiterer draws among the seats, standing places and a smalltalk point
// that have a free point within 1000, weight 1 each; a seat it begins to
// use.
TEST_F(AmbientStates, ALoitererTakesADrawnSeatOrStandsAndSmokes)
{
    // One point of each kind, the draw going over the six kinds in the
    // choices' order (a draw of 6 is the first again); Bench_Far is out of
    // reach.
    std::vector<Entity>        arrPoints;
    char const * const         arrNames[] = {"Stool_01", "Waterpipe_01", "Bench_01", "SitGround_01", "Stand_01"};
    gEInteractionUseType const arrUses[]  = {gEInteractionUseType_Stool, gEInteractionUseType_Waterpipe,
                                             gEInteractionUseType_Bench, gEInteractionUseType_SitGround,
                                             gEInteractionUseType_Stand};
    for (int i = 0; i < 5; ++i)
        arrPoints.push_back(
            Point(arrNames[i], arrUses[i], bCVector(100.0f * static_cast<float>(i + 1), 0.0f, 0.0f), true));
    Point("Bench_Far", gEInteractionUseType_Bench, bCVector(0.0f, 0.0f, 1300.0f), true);
    Point("Talk_01", gEInteractionUseType_Smalltalk, bCVector(0.0f, 0.0f, -300.0f));
    struct SCase
    {
        int          iDraw;
        char const * pcBegun;
    };
    SCase const arrCases[] = {{0, "Stool_01"},     {1, "Waterpipe_01"}, {2, "Bench_01"},
                              {3, "SitGround_01"}, {4, "Stand_01"},     {5, ""},
                              {6, "Stool_01"}};
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Loiterer_" + std::to_string(Case.iDraw);
        Entity const      Self    = User(strName.c_str());
        Entity::PlayRandomNumbers({Case.iDraw});
        StartState(Self, "ZS_HangAround");
        std::vector<std::string> const arrBegun = Begun();
        if (Case.pcBegun[0])
        {
            EXPECT_EQ(arrBegun, std::vector<std::string>{"BeginInteraction:" + strName + ":" + Case.pcBegun});
            EXPECT_NE(State(Self), "ZS_HangAround_Stand") << "the place's interaction has it now";
            EXPECT_EQ(TaskCallback(Self), "");
        }
        else
        {
            EXPECT_TRUE(arrBegun.empty()) << "the smalltalk point, nobody to talk to";
            EXPECT_EQ(Routine(Self)->GetStatePosition(), 1);
        }
        for (Entity const & Seat : arrPoints)
            Use(Seat, None);
    }

    // Nothing within reach but a point that cannot be begun: it smokes.
    Entity const Loner = User("Loner", bCVector(0.0f, 0.0f, 20000.0f));
    Point("Stand_Lonely", gEInteractionUseType_Stand, bCVector(0.0f, 0.0f, 20100.0f));
    StartState(Loner, "ZS_HangAround");
    EXPECT_EQ(Begun(), std::vector<std::string>{"BeginInteraction:Loner:Stand_Lonely"});
    EXPECT_EQ(State(Loner), "ZS_HangAround_Stand");
    EXPECT_EQ(TaskCallback(Loner), "OnRoutine");
    Calls();
    Entity::PlayRandomNumbers({0});
    Frame(Loner);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"StandUp:Loner", "Enjoy:Loner::It_Joint:20"}))
        << "a long smoke (the draw gives 0)";
    EXPECT_EQ(Resumed(), std::vector<std::string>{"ContinueRoutine:Loner:None:0"});

    Entity const Nobody = User("Nobody", bCVector(0.0f, 0.0f, -20000.0f));
    StartState(Nobody, "ZS_HangAround");
    EXPECT_EQ(Begun(), std::vector<std::string>{"BeginInteraction:Nobody:None"});
    EXPECT_EQ(State(Nobody), "ZS_HangAround_Stand") << "no place at all";
}

// A smalltalk point drawn, and a loiterer at the other point of the place:
// the partner is taken off what it did and sent to its point, the leader to
// the drawn one. Without a partner the next draws leave smalltalk out,
// until a new state.
TEST_F(AmbientStates, ASmalltalkIsStartedWithAPartnerOrNotOfferedAgain)
{
    Entity const Self  = User("Self");
    Entity const TalkA = Point("Talk_A", gEInteractionUseType_Smalltalk, bCVector(0.0f, 0.0f, 200.0f));
    Entity const TalkB = Point("Talk_B", gEInteractionUseType_Smalltalk, bCVector(0.0f, 0.0f, 400.0f));
    Entity const Stool = Point("Stool_01", gEInteractionUseType_Stool, bCVector(600.0f, 0.0f, 0.0f), true);
    Entity const Bench = Point("Bench_01", gEInteractionUseType_Bench, bCVector(-600.0f, 0.0f, 0.0f), true);
    Entity::ClearEntityLists();

    // No partner: stool, bench, smalltalk (3), a draw of 2 the smalltalk.
    Entity::PlayRandomNumbers({2});
    StartState(Self, "ZS_HangAround");
    EXPECT_EQ(Routine(Self)->GetStatePosition(), 1);
    EXPECT_TRUE(Begun().empty());
    EXPECT_EQ(State(Self), "ZS_HangAround");
    // The next run: stool and bench only, so 2 is the stool.
    Entity::PlayRandomNumbers({2});
    Frame(Self);
    EXPECT_EQ(Begun(), std::vector<std::string>{"BeginInteraction:Self:Stool_01"});
    // A new state offers smalltalk again.
    Entity::PlayRandomNumbers({2});
    StartState(Self, "ZS_HangAround");
    EXPECT_EQ(Routine(Self)->GetStatePosition(), 1) << "tried again";

    // A partner loitering at the place (destination in the same room).
    Use(Stool, None);
    Entity const Partner = User("Partner", bCVector(0.0f, 0.0f, 700.0f));
    Routine(Partner)->SetCurrentTask(bCString("ZS_HangAround"));
    PSNavigation(Partner).SetCurrentDestinationPoint(Bench);
    PSNavigation(Self).SetCurrentDestinationPoint(Stool);
    Entity::PlayRandomNumbers({2});
    StartState(Self, "ZS_HangAround");
    EXPECT_EQ(Task(Partner), "ZS_Smalltalk_Partner");
    EXPECT_EQ(TargetName(Partner), "Self");
    EXPECT_EQ(PSNavigation(Partner).GetCurrentDestinationPoint(), TalkB);
    EXPECT_EQ(Task(Self), "ZS_Smalltalk_Leader");
    EXPECT_EQ(TargetName(Self), "Partner");
    EXPECT_EQ(PSNavigation(Self).GetCurrentDestinationPoint(), TalkA);
    EXPECT_EQ(ModeOf(Self), gEAIMode_Routine);
    EXPECT_EQ(ModeOf(Partner), gEAIMode_Routine);
}

// A break needs the timer out of test mode and a destination that belongs
// to no anchor; else the routine goes on.
TEST_F(AmbientStates, ABreakOnlyAwayFromAnAnchorAndNotInTestMode)
{
    Entity const Yard  = Anchor("Yard");
    Entity const Loose = Point("Anvil_Loose", gEInteractionUseType_Anvil, bCVector(100.0f, 0.0f, 0.0f));
    Entity const Post  = Point("Anvil_Post", gEInteractionUseType_Anvil, bCVector(-100.0f, 0.0f, 0.0f), false, Yard);
    struct SCase
    {
        bool         bTestMode;
        Entity       Destination;
        TSI32        iCan;
        char const * pcWhy;
    };
    SCase const arrCases[] = {
        {false, None, 1, "no destination"}, {false, Loose, 1, "a loose place"}, {false, Post, 0, "an anchored post"},
        {true, None, 0, "test mode"},       {true, Loose, 0, "test mode"},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Worker_" + std::to_string(iCase++);
        Entity const      Worker  = User(strName.c_str());
        PSNavigation(Worker).SetCurrentDestinationPoint(Case.Destination);
        ScriptActionTimer::SetTestMode(Case.bTestMode);
        EXPECT_EQ(Call("CanHaveABreak", Worker), Case.iCan) << Case.pcWhy;
        Calls();
        EXPECT_EQ(Call("HaveABreak", Worker), 1) << Case.pcWhy;
        EXPECT_EQ(Task(Worker), Case.iCan ? "ZS_Break" : "") << Case.pcWhy;
        EXPECT_EQ(Resumed().size(), Case.iCan ? 0u : 1u) << Case.pcWhy;
    }
}

// The break draws by weight among stools, benches and standing places (2
// each), chests (1) and fountains (2) within 1000, also those of an anchor;
// what cannot be begun ends it.
TEST_F(AmbientStates, TheBreakTakesADrawnPlaceAlsoOfAnAnchor)
{
    Entity const Worker = User("Worker");
    Entity const Yard   = Anchor("Yard");
    // One point of each kind (the chest on the anchor): stools, benches and
    // standing places 2 each, the chest 1, the fountain 2, in that order.
    std::vector<Entity> arrPoints = {
        Point("Stool_01", gEInteractionUseType_Stool, bCVector(100.0f, 0.0f, 0.0f), true),
        Point("Bench_01", gEInteractionUseType_Bench, bCVector(200.0f, 0.0f, 0.0f), true),
        Point("Stand_01", gEInteractionUseType_Stand, bCVector(300.0f, 0.0f, 0.0f), true),
        Point("Chest_01", gEInteractionUseType_Chest, bCVector(400.0f, 0.0f, 0.0f), true, Yard),
        Point("Fountain_01", gEInteractionUseType_Fountain, bCVector(0.0f, 0.0f, 400.0f), true)};
    Point("Stand_Far", gEInteractionUseType_Stand, bCVector(0.0f, 0.0f, 1400.0f), true);
    struct SCase
    {
        int          iDraw;
        char const * pcBegun;
    };
    SCase const arrCases[] = {{0, "Stool_01"},    {1, "Stool_01"}, {2, "Bench_01"}, {3, "Bench_01"},
                              {4, "Stand_01"},    {5, "Stand_01"}, {6, "Chest_01"}, {7, "Fountain_01"},
                              {8, "Fountain_01"}, {9, "Stool_01"}};
    for (SCase const & Case : arrCases)
    {
        Entity::PlayRandomNumbers({Case.iDraw});
        StartState(Worker, "ZS_Break");
        EXPECT_EQ(Begun(), std::vector<std::string>{std::string("BeginInteraction:Worker:") + Case.pcBegun})
            << "draw " << Case.iDraw;
        for (Entity const & Place : arrPoints)
            Use(Place, None);
    }
    EXPECT_TRUE(Resumed().empty());

    Entity const Idle = User("Idle", bCVector(0.0f, 0.0f, -30000.0f));
    StartState(Idle, "ZS_Break");
    EXPECT_EQ(Resumed(), std::vector<std::string>{"ContinueRoutine:Idle:None:0"}) << "no place: back to work";
}

// A drink: water enjoyed with the value 5, for the record's self.
TEST_F(AmbientStates, ADrinkIsWaterEnjoyed)
{
    Entity const             Worker = User("Worker");
    gCScriptProcessingUnit & Unit   = Routine(Worker)->GetSPU();
    Unit.SetSelfEntity(Worker.GetInstance());
    EXPECT_TRUE(Unit.CallAIFunction(gCScriptProxyAIFunction(bCString("HaveADrink")),
                                    new gSAIScriptArgs(Worker.GetInstance(), nullptr)));
    EXPECT_EQ(Commands(), std::vector<std::string>{"Enjoy:Worker::It_Water:5"});
}
