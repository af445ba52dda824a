// The daily routine of the world's characters: where they go next (routine
// points, anchors that roam, patrol or fill up), which AI state they run
// there, and how they come back to routine life after an interruption.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psskills.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/propertysets/ts_anchor_ps.h"
#include "game/navigation/propertysets/ts_arena_ps.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // A point whose current user the test sets.
    class CRoutinePoint : public gCInteraction_PS
    {
    public:
        using gCInteraction_PS::SetCurrentUser;
    };

    // Does nothing and reports true. The tests only look for the state's name as the current task,
    // so being registered is all that counts.
    TSBool RoutineStubState(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
    {
        return TSTrue;
    }

    // The tests set up a character's routine point, destination, mode and party, then call one
    // selection script and compare its result, the destination and the task. The routine point is
    // where the routine wants the character; the destination is where its way leads now.
    // SelectRoutineDestination brings the second in line with the first, and SelectRoutineTask
    // picks the state from both.
    class RoutineSelection : public CReactionWorld
    {
    protected:
        // Calls of these scripts are recorded, and the tests set their answers with Answer or
        // AnswerFor. ContinueRoutine and the selection scripts are not in the list, because they
        // are what is tested here.
        RoutineSelection()
            : CReactionWorld({"IsInPlayerParty", "GetRoutineTime", "PerceiveItem", "AssessWeaponOwner",
                              "EquipBestWeapons", "Reset", "OnProcessRoutine"})
        {
        }
        void SetUp() override
        {
            // AI states a point may name, as a later library provides them.
            AddStubState("ZS_Work", &RoutineStubState);
            AddStubState("ZS_Rest", &RoutineStubState);
            CReactionWorld::SetUp();
            // Routine time 1 holds for every test that does not change it, so the working point
            // counts as the routine point.
            Answer("GetRoutineTime", 1);
        }

        // A character with one routine, whose working point is the routine
        // point of routine time 1.
        Entity Walker(char const * a_pcName, gESpecies a_enuSpecies = gESpecies_Human,
                      gEAIMode a_enuMode = gEAIMode_Routine)
        {
            Entity const Result = Fighter(a_pcName, a_enuSpecies, gEGuild_None, a_enuMode);
            auto *       pNavigation =
                static_cast<gCNavigation_PS *>(Result.GetInstance()->GetPropertySet(eEPropertySetType_Navigation));
            // The routine must exist and be the current one, index 0, before a working or relaxing
            // point is set on the character.
            pNavigation->AccessRoutines().Add(gCNavigation_PS::gSRoutine());
            pNavigation->AccessCurrentRoutine() = 0;
            return Result;
        }
        // Every call makes a new entity, also for a name already in use; roam and patrol anchors
        // belong together through such equal names. A patrol post is chosen even with the default
        // of 0 users, so the limit matters only for the local and roam anchors of these tests.
        Entity Anchor(char const * a_pcName, gEAnchorType a_enuType, TSU32 a_u32MaxUsers = 0, TSU32 a_u32Index = 0)
        {
            eCDynamicEntity * pEntity = Make(a_pcName);
            auto *            pAnchor = Add<gCAnchor_PS>(pEntity);
            pAnchor->SetAnchorType(bTPropertyContainer<gEAnchorType>(a_enuType));
            pAnchor->SetMaxUsers(a_u32MaxUsers);
            pAnchor->SetPatrolIndex(a_u32Index);
            return Entity(pEntity);
        }
        // An interaction point of the use type, on the anchor when one is
        // given.
        Entity Point(char const * a_pcName, gEInteractionUseType a_enuUse, Entity const & a_Anchor = None,
                     char const * a_pcTask = "")
        {
            eCDynamicEntity * pEntity      = Make(a_pcName);
            auto *            pInteraction = Add<CRoutinePoint>(pEntity);
            pInteraction->SetUseType(bTPropertyContainer<gEInteractionUseType>(a_enuUse));
            pInteraction->SetRoutineTask(gCScriptProxyAIState(bCString(a_pcTask)));
            // Without an anchor the point is a plain routine point, which is selected by other
            // rules than one that belongs to an anchor.
            if (a_Anchor != None)
                pInteraction->SetAnchorPoint(a_Anchor.GetInstance());
            // Done after the use type, task and anchor are set, so that a later search by the
            // scripts starts from fresh entity lists.
            Entity::ClearEntityLists();
            return Entity(pEntity);
        }
        // The cast holds only for entities made by Point, which adds a CRoutinePoint. None as the
        // user frees the point again.
        static void Use(Entity const & a_Point, Entity const & a_User)
        {
            static_cast<CRoutinePoint *>(a_Point.GetInstance()->GetPropertySet(eEPropertySetType_Interaction))
                ->SetCurrentUser(a_User.GetInstance());
        }
        // This is the routine point only while the routine time is 1; at time 2 the relaxing point
        // takes over.
        static void SetRoutinePoint(Entity const & a_Self, Entity const & a_Point)
        {
            PSNavigation(a_Self).SetWorkingPoint(a_Point);
        }
        static Entity Destination(Entity const & a_Self) { return PSNavigation(a_Self).GetCurrentDestinationPoint(); }
        static void   SetDestination(Entity const & a_Self, Entity const & a_Point)
        {
            PSNavigation(a_Self).SetCurrentDestinationPoint(a_Point);
        }
        static gCParty_PS * Party(Entity const & a_Entity)
        {
            return static_cast<gCParty_PS *>(a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_Party));
        }
        static std::string Task(Entity const & a_Self) { return Routine(a_Self)->GetCurrentTask().GetText(); }
        static std::string TargetName(Entity const & a_Self)
        {
            return ScriptLog::NameOf(
                Entity(static_cast<eCEntityProxy>(Npc(a_Self)->GetCurrentTargetEntity()).GetEntity()));
        }
        // Hit points out of a maximum of 100.
        static void SetHealth(Entity const & a_Self, TSI32 a_iHitPoints)
        {
            // With a maximum of 100 the value is also the percentage: in these tests 40 counts as
            // wounded and 100 does not.
            PSSkills Skills(a_Self);
            Skills.SetMaxHitPoints(100, gESkillModifier_SetToValue);
            Skills.SetHitPoints(a_iHitPoints, gESkillModifier_SetToValue);
        }
        // Only the flag is switched, so a test that sets it has to clear it again before the
        // entity goes.
        static void InRange(Entity const & a_Self, bool a_bIn)
        {
            a_Self.GetInstance()->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, a_bIn);
        }
    };
} // namespace

// The free bench is there as something that could be chosen. Both scripts must answer 0 and leave
// the hero without a destination and with the task he had.
TEST_F(RoutineSelection, ThePlayerGetsNeitherDestinationNorTask)
{
    Entity const Hero  = this->Hero();
    Entity const Bench = Point("Bench_01", gEInteractionUseType_Bench);
    Routine(Hero)->SetCurrentTask(bCString("PS_Normal"));
    EXPECT_EQ(Call("SelectRoutineDestination", Hero), 0);
    EXPECT_EQ(Call("SelectRoutineTask", Hero), 0);
    EXPECT_EQ(Destination(Hero), None);
    EXPECT_EQ(Task(Hero), "PS_Normal");
    (void)Bench;
}

TEST_F(RoutineSelection, TheAIModeDecidesWhetherATaskIsGiven)
{
    struct SCase
    {
        gEAIMode enuMode;
        bool     bInRange;
        TSI32    iResult;
    };
    // Four modes refuse a task outright. Down depends on the range: inside it the character keeps
    // its task, outside it gets a new one. Routine and Attack accept a task even in range.
    SCase const arrCases[] = {
        {gEAIMode_None, false, 0}, {gEAIMode_Sender, false, 0}, {gEAIMode_Talk, false, 0},   {gEAIMode_Dead, false, 0},
        {gEAIMode_Down, true, 0},  {gEAIMode_Down, false, 1},   {gEAIMode_Routine, true, 1}, {gEAIMode_Attack, true, 1},
    };
    int i = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Npc_" + std::to_string(i++);
        Entity const      Npc     = Walker(strName.c_str(), gESpecies_Human, Case.enuMode);
        InRange(Npc, Case.bInRange);
        // A marker that the selection does not give out itself, so any write to the task would
        // show.
        Routine(Npc)->SetCurrentTask(bCString("ZS_Kept"));
        EXPECT_EQ(Call("SelectRoutineTask", Npc), Case.iResult) << strName;
        EXPECT_EQ(Task(Npc), Case.iResult ? "ZS_HangAround" : "ZS_Kept") << strName;
        // An entity leaves the range before it goes.
        InRange(Npc, false);
    }
}

TEST_F(RoutineSelection, EachSpeciesPicksItsStateFromTheDestination)
{
    struct SCase
    {
        gESpecies            enuSpecies;
        gEInteractionUseType enuUse;
        char const *         pcTask;
    };
    // The same use type leads to different states: at a bench a lizard gets ZS_Lizard, a gnome
    // ZS_Gnome, an ogre ZS_Ambient, and a human or a ghost ZS_Interact. The book and magic
    // practice turn a lizard into a priest, while roaming is ambient for the lizard but ZS_Monster
    // for the wolf.
    SCase const arrCases[] = {
        {gESpecies_Lizard, gEInteractionUseType_Bench, "ZS_Lizard"},
        {gESpecies_Lizard, gEInteractionUseType_SitGround, "ZS_Lizard"},
        {gESpecies_Lizard, gEInteractionUseType_Stand, "ZS_Lizard"},
        {gESpecies_Lizard, gEInteractionUseType_LizardBook, "ZS_LizardPriest"},
        {gESpecies_Lizard, gEInteractionUseType_PracticeMagic, "ZS_LizardPriest"},
        {gESpecies_Lizard, gEInteractionUseType_Roam, "ZS_Ambient"},
        {gESpecies_Gnome, gEInteractionUseType_Bench, "ZS_Gnome"},
        {gESpecies_Ogre, gEInteractionUseType_SitGround, "ZS_Ogre"},
        {gESpecies_Ogre_Tame, gEInteractionUseType_Stand, "ZS_Ogre"},
        {gESpecies_Ogre, gEInteractionUseType_Bench, "ZS_Ambient"},
        {gESpecies_Wolf, gEInteractionUseType_Roam, "ZS_Monster"},
        {gESpecies_Dragonfly, gEInteractionUseType_Stand, "ZS_Ambient"},
        {gESpecies_Ghost, gEInteractionUseType_Bench, "ZS_Interact"},
        {gESpecies_Human, gEInteractionUseType_Bench, "ZS_Interact"},
    };
    int i = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Npc_" + std::to_string(i++);
        Entity const      Npc     = Walker(strName.c_str(), Case.enuSpecies);
        Entity const      Place   = Point((strName + "_Point").c_str(), Case.enuUse);
        // The place is set as the destination only. There is no routine point and the place names
        // no task, so species and use type alone decide.
        SetDestination(Npc, Place);
        EXPECT_EQ(Call("SelectRoutineTask", Npc), 1) << strName;
        EXPECT_EQ(Task(Npc), Case.pcTask) << strName;
        EXPECT_EQ(static_cast<gEAIMode>(Routine(Npc)->GetAIMode()), gEAIMode_Routine) << strName;
    }
}

// The steps take away one source of the state after the other: first the routine point's own
// state, then the destination's, then plain use of the destination, and at last hanging around.
TEST_F(RoutineSelection, AHumanRunsTheStateItsPointNames)
{
    Entity const Npc   = Walker("Smith");
    Entity const Anvil = Point("Anvil_01", gEInteractionUseType_Anvil, None, "ZS_Work");
    Entity const Bench = Point("Bench_01", gEInteractionUseType_Bench, None, "ZS_NotThere");

    // The routine point's registered state comes first.
    SetRoutinePoint(Npc, Anvil);
    // Now both points name a state. ZS_Work was registered in SetUp and belongs to the routine
    // point, so it beats whatever the destination names.
    SetDestination(Npc, Bench);
    EXPECT_EQ(Call("SelectRoutineTask", Npc), 1);
    EXPECT_EQ(Task(Npc), "ZS_Work");

    // A state nobody registers: the point is used as it is.
    SetRoutinePoint(Npc, None);
    EXPECT_EQ(Call("SelectRoutineTask", Npc), 1);
    EXPECT_EQ(Task(Npc), "ZS_Interact");
    // ZS_Interact needs to know what to use, so the destination also becomes the target.
    EXPECT_EQ(TargetName(Npc), "Bench_01");

    // With no routine point, a registered state named by the destination is taken just as well.
    SetDestination(Npc, Anvil);
    EXPECT_EQ(Call("SelectRoutineTask", Npc), 1);
    EXPECT_EQ(Task(Npc), "ZS_Work");

    SetDestination(Npc, None);
    EXPECT_EQ(Call("SelectRoutineTask", Npc), 1);
    EXPECT_EQ(Task(Npc), "ZS_HangAround");
}

TEST_F(RoutineSelection, CompanionsAndArenaFightersGetTheirOwnStates)
{
    Entity const Hero  = this->Hero();
    Entity const Guide = Walker("Guide");
    // The guide is recognised by the member type in its party component alone, without an answer
    // from IsInPlayerParty.
    Party(Guide)->SetPartyMemberType(bTPropertyContainer<gEPartyMemberType>(gEPartyMemberType_PlayerGuide));
    EXPECT_EQ(Call("SelectRoutineTask", Guide), 1);
    EXPECT_EQ(Task(Guide), "ZS_GuidePlayer");
    EXPECT_EQ(TargetName(Guide), "PC_Hero");

    Entity const Friend = Walker("Friend");
    AnswerFor("IsInPlayerParty", "Friend", 1);
    EXPECT_EQ(Call("SelectRoutineTask", Friend), 1);
    EXPECT_EQ(Task(Friend), "ZS_FollowPlayer");
    // The same companion changes from following to waiting through this flag; it still counts as a
    // party member.
    Party(Friend)->SetWaiting(true);
    EXPECT_EQ(Call("SelectRoutineTask", Friend), 1);
    EXPECT_EQ(Task(Friend), "ZS_WaitForPlayer");

    Entity const      Fighter = Walker("Fighter");
    eCDynamicEntity * pArena  = Make("Arena_01");
    auto *            pStatus = Add<gCArena_PS>(pArena);
    SetDestination(Fighter, Entity(pArena));
    // The destination is an arena in both calls and only the status changes, from None to Running,
    // so the status is what decides.
    pStatus->SetStatus(bTPropertyContainer<gEArenaStatus>(gEArenaStatus_None));
    EXPECT_EQ(Call("SelectRoutineTask", Fighter), 1);
    EXPECT_EQ(Task(Fighter), "ZS_HangAround") << "an arena without a fight is no place to fight";
    pStatus->SetStatus(bTPropertyContainer<gEArenaStatus>(gEArenaStatus_Running));
    EXPECT_EQ(Call("SelectRoutineTask", Fighter), 1);
    EXPECT_EQ(Task(Fighter), "ZS_Arena");
    // Sender is one of the modes in which SelectRoutineTask gives no task, so a routine selection
    // does not replace the fight.
    EXPECT_EQ(static_cast<gEAIMode>(Routine(Fighter)->GetAIMode()), gEAIMode_Sender);
    // The destination stays while the fight runs.
    EXPECT_EQ(Call("SelectRoutineDestination", Fighter), 1);
    EXPECT_EQ(Destination(Fighter), Entity(pArena));
    (void)Hero;
}

// The result needs care: 0 means there was nothing to choose, but 1 is returned both when the
// point was taken and when somebody else stands on it. Only the destination tells these two apart.
TEST_F(RoutineSelection, APlainRoutinePointIsTakenWhenItIsNewAndFree)
{
    Entity const Npc   = Walker("Farmer");
    Entity const Field = Point("Field_01", gEInteractionUseType_Stand);
    EXPECT_EQ(Call("SelectRoutineDestination", Npc), 0) << "no routine point";

    SetRoutinePoint(Npc, Field);
    Routine(Npc)->SetRoutineChanged(true);
    EXPECT_EQ(Call("SelectRoutineDestination", Npc), 1);
    EXPECT_EQ(Destination(Npc), Field);
    // Taking the point uses up the change mark, so the next call finds nothing new and answers 0.
    EXPECT_FALSE(Routine(Npc)->GetRoutineChanged());
    EXPECT_EQ(Call("SelectRoutineDestination", Npc), 0) << "already there";

    // Somebody else on the new point: 1, and the way stays as it was.
    Entity const Other = Character("Other", gEAIMode_Routine);
    Entity const Barn  = Point("Barn_01", gEInteractionUseType_Stand);
    Use(Barn, Other);
    SetRoutinePoint(Npc, Barn);
    // The farmer's destination is still the field, because the barn has a user; the result is 1
    // all the same.
    EXPECT_EQ(Call("SelectRoutineDestination", Npc), 1);
    EXPECT_EQ(Destination(Npc), Field);

    // Companions and travellers keep their way.
    AnswerFor("IsInPlayerParty", "Farmer", 1);
    // The barn is freed so that its user cannot be the reason for staying. Being a companion is
    // now the only thing that holds the farmer back.
    Use(Barn, None);
    EXPECT_EQ(Call("SelectRoutineDestination", Npc), 0);
    EXPECT_EQ(Destination(Npc), Field);
}

TEST_F(RoutineSelection, SomebodyCarryingSomethingKeepsItsWayAfterADialogue)
{
    Entity const Npc   = Walker("Porter");
    Entity const Crate = Point("Crate_01", gEInteractionUseType_TakeCarryable);
    Entity const Stand = Point("Stand_01", gEInteractionUseType_Stand);
    // Carrying is told from the destination: a TakeCarryable point stands for the load on its way.
    SetDestination(Npc, Crate);
    SetRoutinePoint(Npc, Stand);
    // Both modes count as a dialogue that has just ended. The routine point differs from the
    // destination, so without this rule the porter would turn to the stand.
    for (gEAIMode enuLast : {gEAIMode_Talk, gEAIMode_Observe})
    {
        Routine(Npc)->SetLastAIMode(bTPropertyContainer<gEAIMode>(enuLast));
        EXPECT_EQ(Call("SelectRoutineDestination", Npc), 0);
        EXPECT_EQ(Destination(Npc), Crate);
    }
    // A changed routine wins.
    Routine(Npc)->SetRoutineChanged(true);
    // The last mode is still Observe here, so it is the change mark that overrules the load.
    EXPECT_EQ(Call("SelectRoutineDestination", Npc), 1);
    EXPECT_EQ(Destination(Npc), Stand);

    // Not carrying anything: the way is chosen anew.
    Entity const Other = Walker("Listener");
    SetDestination(Other, Stand);
    Entity const Bench = Point("Bench_01", gEInteractionUseType_Bench);
    SetRoutinePoint(Other, Bench);
    // The same last mode as the porter had, but the old destination is a Stand point, so the
    // exception does not apply.
    Routine(Other)->SetLastAIMode(bTPropertyContainer<gEAIMode>(gEAIMode_Talk));
    EXPECT_EQ(Call("SelectRoutineDestination", Other), 1);
    EXPECT_EQ(Destination(Other), Bench);
}

// Two limits work together here: a single point must be free, and the anchor as a whole must have
// fewer users than its maximum.
TEST_F(RoutineSelection, ALocalAnchorTakesTheFirstFreePointWhileItHasRoom)
{
    Entity const Tavern  = Anchor("Tavern", gEAnchorType_Local, 2);
    Entity const Chair1  = Point("Chair_01", gEInteractionUseType_Stool, Tavern);
    Entity const Chair2  = Point("Chair_02", gEInteractionUseType_Stool, Tavern);
    Entity const Chair3  = Point("Chair_03", gEInteractionUseType_Stool, Tavern);
    Entity const Drinker = Walker("Drinker");
    Entity const Guest   = Walker("Guest");
    // One of two places is taken. The drinker may still come in, skips Chair_01 and gets Chair_02,
    // although its routine point is Chair_03.
    Use(Chair1, Guest);
    SetRoutinePoint(Drinker, Chair3);
    EXPECT_EQ(Call("SelectRoutineDestination", Drinker), 1);
    EXPECT_EQ(Destination(Drinker), Chair2) << "the anchor's first free point, not the routine point";
    EXPECT_EQ(Call("SelectRoutineDestination", Drinker), 0) << "already at that anchor";

    // Full at two users.
    Entity const Late = Walker("Late");
    // Choosing a destination does not occupy it, so the drinker is seated by hand. That makes two
    // users of two, and Late is turned away although Chair_03 itself is free.
    Use(Chair2, Drinker);
    SetRoutinePoint(Late, Chair3);
    EXPECT_EQ(Call("SelectRoutineDestination", Late), 0);
    EXPECT_EQ(Destination(Late), None);
}

// Candidates must have the name of the routine point's anchor, must not be the anchor of the
// current destination and must have room. Each anchor here holds one user, so a single rival fills
// it.
TEST_F(RoutineSelection, ARoamAnchorHandsOnToAnotherOfItsNameWithRoom)
{
    Entity const RoamA  = Anchor("Roam_Woods", gEAnchorType_Roam, 1);
    Entity const PointA = Point("Woods_A", gEInteractionUseType_Roam, RoamA);
    Entity const RoamB  = Anchor("Roam_Woods", gEAnchorType_Roam, 1);
    Entity const PointB = Point("Woods_B", gEInteractionUseType_Roam, RoamB);
    Entity const Other  = Anchor("Roam_Lake", gEAnchorType_Roam, 1);
    Entity const PointC = Point("Lake_A", gEInteractionUseType_Roam, Other);
    Entity const Wolf   = Walker("Wolf", gESpecies_Wolf);
    Entity const Rival  = Walker("Rival", gESpecies_Wolf);

    SetRoutinePoint(Wolf, PointA);
    // Starting on A makes A the current anchor, which leaves only B to go to.
    SetDestination(Wolf, PointA);
    EXPECT_EQ(Call("SelectRoutineDestination", Wolf), 1);
    EXPECT_EQ(Destination(Wolf), PointB) << "the current anchor is left out";

    // Back on A with B full: A is the current anchor and B has no room.
    SetDestination(Wolf, PointA);
    Use(PointB, Rival);
    EXPECT_EQ(Call("SelectRoutineDestination", Wolf), 0);
    // With no candidate left the wolf keeps its destination and the result is 0.
    EXPECT_EQ(Destination(Wolf), PointA);

    // Among the anchors with room the generator picks: C or D (B is full,
    // A the current one, the lake of another name); the two draws give the
    // two of them.
    Entity const             RoamC  = Anchor("Roam_Woods", gEAnchorType_Roam, 1);
    Entity const             PointD = Point("Woods_C", gEInteractionUseType_Roam, RoamC);
    Entity const             RoamD  = Anchor("Roam_Woods", gEAnchorType_Roam, 1);
    Entity const             PointE = Point("Woods_D", gEInteractionUseType_Roam, RoamD);
    std::vector<std::string> arrPicked;
    for (int iDraw : {0, 1})
    {
        // The way is put back to A before each draw. Otherwise the anchor picked in the first pass
        // would be the current one in the second, and A would become a candidate in its place.
        SetDestination(Wolf, PointA);
        // The random number is fixed to the draw, so with two candidates 0 and 1 pick a different
        // one each time.
        Entity::PlayRandomNumbers({iDraw});
        EXPECT_EQ(Call("SelectRoutineDestination", Wolf), 1);
        arrPicked.push_back(ScriptLog::NameOf(Destination(Wolf)));
    }
    // Which of the two belongs to draw 0 depends on the order of the search, which the test leaves
    // open; sorting makes the comparison independent of it.
    std::sort(arrPicked.begin(), arrPicked.end());
    EXPECT_EQ(arrPicked, (std::vector<std::string>{"Woods_C", "Woods_D"}));
    (void)PointC;
    (void)PointD;
    (void)PointE;
}

TEST_F(RoutineSelection, APatrolAdvancesOnlyAlongItsOwnRoute)
{
    // A route consists of the patrol anchors with one name, ordered by patrol index. Patrol_Gate
    // also has an index 0, but its other name keeps it out of this route.
    Entity const Post0  = Anchor("Patrol_Wall", gEAnchorType_Patrol, 0, 0);
    Entity const Point0 = Point("Wall_0", gEInteractionUseType_Guard, Post0);
    Entity const Post1  = Anchor("Patrol_Wall", gEAnchorType_Patrol, 0, 1);
    Entity const Point1 = Point("Wall_1", gEInteractionUseType_Guard, Post1);
    Entity const Gate   = Anchor("Patrol_Gate", gEAnchorType_Patrol, 0, 0);
    Entity const PointG = Point("Gate_0", gEInteractionUseType_Guard, Gate);
    Entity const Guard  = Walker("Guard");

    // From another route: the routine point's own anchor.
    SetDestination(Guard, PointG);
    // The guard comes from the gate, so there is no current post on the wall to count from, and
    // the routine point gives the entry.
    SetRoutinePoint(Guard, Point0);
    EXPECT_EQ(Call("SelectRoutineDestination", Guard), 1);
    EXPECT_EQ(Destination(Guard), Point0);
    // On the route: the next post, then round to the first.
    EXPECT_EQ(Call("SelectRoutineDestination", Guard), 1);
    // The routine point stays Wall_0 throughout; the next post follows from the destination. From
    // index 0 the way goes to 1, and since there is no index 2, the call after that leads back to
    // 0.
    EXPECT_EQ(Destination(Guard), Point1);
    EXPECT_EQ(Call("SelectRoutineDestination", Guard), 1);
    EXPECT_EQ(Destination(Guard), Point0);
}

// Two effects are kept apart here: the destination is set in either case, while the restart of the
// routine and the result 1 depend on the mode.
TEST_F(RoutineSelection, SendToArenaRestartsTheRoutineUnlessItIsSent)
{
    eCDynamicEntity * pArena  = Make("Arena_01");
    Entity const      Arena   = Entity(pArena);
    Entity const      Fighter = Walker("Fighter");
    Add<gCArena_PS>(pArena);
    EXPECT_EQ(Call("SendToArena", Fighter, Arena), 1);
    EXPECT_EQ(Destination(Fighter), Arena);
    EXPECT_EQ(CallsOf("OnProcessRoutine"), std::vector<std::string>{"OnProcessRoutine:Fighter:Arena_01:0"})
        << "outside the processing range (the calling unit's other goes along)";

    // In mode Sender the character is already under orders, so its routine is not started again.
    Entity const Sent = Walker("Sent", gESpecies_Human, gEAIMode_Sender);
    // Clears the restart recorded for Fighter, which would otherwise make the check for an empty
    // list fail.
    Calls();
    EXPECT_EQ(Call("SendToArena", Sent, Arena), 0);
    EXPECT_EQ(Destination(Sent), Arena) << "the destination is set all the same";
    EXPECT_TRUE(CallsOf("OnProcessRoutine").empty());
}

// The result tells the caller whether the routine may go on: 0 when the character was given a
// state of its own, such as standing up or healing, and 1 when it was armed, reset and put back
// into routine mode.
TEST_F(RoutineSelection, ContinueRoutineBaseHandlesTheDeadTheDownAndTheWounded)
{
    Entity const Dead = Walker("Dead", gESpecies_Human, gEAIMode_Dead);
    EXPECT_EQ(Call("ContinueRoutine_Base", Dead), 0);
    EXPECT_EQ(Task(Dead), "ZS_Dead");

    Entity const Down = Walker("Down", gESpecies_Human, gEAIMode_Down);
    // The lock is set beforehand to show that standing up releases it again.
    Routine(Down)->SetLockAIInterrupt(true);
    EXPECT_EQ(Call("ContinueRoutine_Base", Down), 0);
    EXPECT_EQ(Task(Down), "ZS_StandUp");
    EXPECT_EQ(static_cast<gEAIMode>(Routine(Down)->GetAIMode()), gEAIMode_Sender);
    EXPECT_FALSE(Routine(Down)->GetLockAIInterrupt());

    Entity const Friend = Walker("Friend");
    AnswerFor("IsInPlayerParty", "Friend", 1);
    SetHealth(Friend, 40);
    EXPECT_EQ(Call("ContinueRoutine_Base", Friend), 0);
    EXPECT_EQ(Task(Friend), "ZS_HealSelf");

    // Not a companion: wounds do not matter.
    Entity const Stranger = Walker("Stranger", gESpecies_Human, gEAIMode_Attack);
    // The same 40 hit points sent the companion to heal; here they are ignored, so the party
    // decides and not the wound.
    SetHealth(Stranger, 40);
    // Marked as ransacked first, so that the false below shows the return to routine life clearing
    // it.
    Npc(Stranger)->SetRansacked(true);
    Calls();
    EXPECT_EQ(Call("ContinueRoutine_Base", Stranger), 1);
    EXPECT_EQ(static_cast<gEAIMode>(Routine(Stranger)->GetAIMode()), gEAIMode_Routine);
    // The mode left behind is kept as the last one. SelectRoutineDestination looks at it
    // afterwards to see whether a dialogue has just ended.
    EXPECT_EQ(static_cast<gEAIMode>(Routine(Stranger)->GetLastAIMode()), gEAIMode_Attack);
    EXPECT_FALSE(Npc(Stranger)->GetRansacked());
    EXPECT_EQ(CallsOf("EquipBestWeapons"), std::vector<std::string>{"EquipBestWeapons:Stranger:None:0"});
    EXPECT_EQ(CallsOf("Reset"), std::vector<std::string>{"Reset:Stranger:None:0"});
}

// Three steps run in one call: the base brings the character back, then the destination is chosen
// and then the task. The farmer goes through all of them and ends at the field with the field's
// own state.
TEST_F(RoutineSelection, ContinueRoutineGivesARestartedCharacterItsWayAndTask)
{
    Entity const Npc   = Walker("Farmer");
    Entity const Field = Point("Field_01", gEInteractionUseType_Stand, None, "ZS_Work");
    SetRoutinePoint(Npc, Field);
    EXPECT_EQ(Call("ContinueRoutine", Npc), 1);
    EXPECT_EQ(Destination(Npc), Field);
    EXPECT_EQ(Task(Npc), "ZS_Work");

    Entity const Dead = Walker("Dead", gESpecies_Human, gEAIMode_Dead);
    // The dead one also gets a routine point. That its destination remains None shows the
    // selection being skipped once the base has answered 0.
    SetRoutinePoint(Dead, Field);
    EXPECT_EQ(Call("ContinueRoutine", Dead), 1) << "always 1";
    EXPECT_EQ(Destination(Dead), None);
    EXPECT_EQ(Task(Dead), "ZS_Dead");
}

// The routine time picks the point: the day's working point and its task
// while it is 1, the evening's relaxing point and its task once it is 2 and
// the routine goes on again, and back the next day; a routine that goes on
// within the same time keeps its way.
TEST_F(RoutineSelection, TheHourLeadsTheRoutineFromTheDayToTheEvening)
{
    Entity const Npc    = Walker("Scribe");
    Entity const Desk   = Point("Desk_01", gEInteractionUseType_Bookstand, None, "ZS_Work");
    Entity const Tavern = Point("Tavern_01", gEInteractionUseType_Smalltalk, None, "ZS_Rest");
    SetRoutinePoint(Npc, Desk);
    // Both points are set from the start, so from here on only the routine time decides between
    // them.
    PSNavigation(Npc).SetRelaxingPoint(Tavern);

    EXPECT_EQ(Call("ContinueRoutine", Npc), 1);
    EXPECT_EQ(Destination(Npc), Desk);
    EXPECT_EQ(Task(Npc), "ZS_Work");
    EXPECT_EQ(Call("SelectRoutineDestination", Npc), 0) << "the same hour: already there";

    // Only the time changes, and the test sets no change mark. The next ContinueRoutine finds
    // another routine point than the current destination and moves on to it.
    Answer("GetRoutineTime", 2);
    EXPECT_EQ(Call("ContinueRoutine", Npc), 1);
    EXPECT_EQ(Destination(Npc), Tavern);
    EXPECT_EQ(Task(Npc), "ZS_Rest");

    Answer("GetRoutineTime", 1);
    EXPECT_EQ(Call("ContinueRoutine", Npc), 1);
    EXPECT_EQ(Destination(Npc), Desk);
    EXPECT_EQ(Task(Npc), "ZS_Work");
}

namespace
{
    // The healing state on its own, with the routine's continuation
    // recorded.
    class RoutineHealSelf : public CReactionWorld
    {
    protected:
        // ContinueRoutine is recorded here, so the call itself serves as the sign that the healing
        // state is finished.
        RoutineHealSelf() : CReactionWorld({"IsInPlayerParty", "ContinueRoutine"}) {}

        // Runs the state as frames would until it hands back to the
        // routine; the number of runs it took, 0 when it never did.
        static int RunUntilContinued(Entity const & a_Self, char const * a_pcState)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            // Set once before the loop, and the unit's own stack is passed to every run, so each
            // run carries on where the last one stopped.
            Unit.SetCurrentAIState(bCString(a_pcState));
            // The limit keeps a state that never finishes from hanging the test; the caller sees a
            // 0 instead.
            for (int i = 1; i <= 50; ++i)
            {
                gCScriptAdmin::GetInstance()->RunScriptState(bCString(a_pcState), Unit.GetStack(), &Unit);
                // A ContinueRoutine call already on record would end the loop after the first run,
                // so nothing may be recorded before this is used.
                if (!CallsOf("ContinueRoutine").empty())
                    return i;
            }
            return 0;
        }
    };
} // namespace

TEST_F(RoutineHealSelf, AWoundedCompanionDrinksAPotionToTheFull)
{
    eCTemplateEntity * pPotion = MakeItem("It_Po_Health_02", gEItemUseType_None);
    // The material becomes part of the effect's name, so Glass leads to the eff_item_Glass_use_01
    // expected below.
    static_cast<gCItem_PS *>(pPotion->GetPropertySet(eEPropertySetType_Item))->SetEffectMaterial(bCString("Glass"));
    Entity const Friend = Fighter("Friend");
    PSSkills     Skills(Friend);
    Skills.SetMaxHitPoints(100, gESkillModifier_SetToValue);
    Skills.SetHitPoints(30, gESkillModifier_SetToValue);
    // Drops what the setup has logged, so that the sequence below can only come from the healing
    // state.
    ScriptLog::Take();
    EXPECT_GT(RunUntilContinued(Friend, "ZS_HealSelf"), 0);
    EXPECT_EQ(Skills.GetHitPoints(), 100);
    // Potion in the right hand, drunk with its effect, hands emptied, in
    // that order.
    std::vector<std::string> const arrLog    = ScriptLog::Take();
    std::vector<std::string> const arrWanted = {
        "HoldStacks:Friend:-1:0", "PlayAni:Friend:OverlayAni_ConsumePotion_Begin_L0_P0:None:0:1:1:0",
        "StartEffect:Friend:eff_item_Glass_use_01", "PlayAni:Friend:OverlayAni_ConsumePotion_End_L0_P0:None:0:1:1:0",
        "HoldStacks:Friend:-1:-1"};
    // Every search starts at the last match, which checks the order and still allows other entries
    // in between. Once one is missing, the position is at the end and the later ones are reported
    // too.
    auto It = arrLog.begin();
    for (std::string const & strWanted : arrWanted)
    {
        It = std::find(It, arrLog.end(), strWanted);
        EXPECT_NE(It, arrLog.end()) << strWanted;
    }
}

// Back from an interruption a character first fetches a weapon it
// perceives and may take (both perception scripts accept it), the nearest
// one; only a wounded companion drinks first. Without such a weapon it
// arms itself and lives on.
TEST_F(RoutineSelection, ContinueRoutineBaseFetchesAPerceivedWeaponFirst)
{
    // The sword at 150 is much nearer than the axe at 900, so distance alone would choose the
    // sword.
    Entity const Near = Entity(Make("Sword", bCVector(0, 0, 150)));
    Add<gCItem_PS>(Near);
    Entity const Far = Entity(Make("Axe", bCVector(0, 0, 900)));
    Add<gCItem_PS>(Far);
    Entity::ClearEntityLists();
    Entity const Npc = Walker("Robber");
    AnswerFor("PerceiveItem", "", 1);
    // The key names the character and the item. Both items are perceived, but the owner check
    // refuses the sword, so the robber goes for the axe.
    AnswerFor("AssessWeaponOwner", "Robber>Sword", 0);
    AnswerFor("AssessWeaponOwner", "Robber>Axe", 1);
    Calls();
    EXPECT_EQ(Call("ContinueRoutine_Base", Npc), 0);
    EXPECT_EQ(Task(Npc), "ZS_FetchItem");
    EXPECT_EQ(TargetName(Npc), "Axe") << "the nearest one both scripts accept";
    EXPECT_EQ(static_cast<gEAIMode>(Routine(Npc)->GetAIMode()), gEAIMode_Routine);
    // Fetching ends the base with 0 before the character is armed and reset; that waits until the
    // routine is continued again.
    EXPECT_TRUE(CallsOf("EquipBestWeapons").empty());
    EXPECT_TRUE(CallsOf("Reset").empty());

    // A wounded companion heals before it fetches anything.
    Entity const Friend = Walker("Friend");
    AnswerFor("IsInPlayerParty", "Friend", 1);
    AnswerFor("AssessWeaponOwner", "Friend", 1);
    // Both reasons to stop apply to this companion at once, the wound and the weapon, which is
    // what shows their order.
    SetHealth(Friend, 40);
    EXPECT_EQ(Call("ContinueRoutine_Base", Friend), 0);
    EXPECT_EQ(Task(Friend), "ZS_HealSelf");
    SetHealth(Friend, 100);
    EXPECT_EQ(Call("ContinueRoutine_Base", Friend), 0);
    EXPECT_EQ(Task(Friend), "ZS_FetchItem") << "unwounded, the weapon comes next";

    // Nothing it may take: armed and reset.
    AnswerFor("PerceiveItem", "", 0);
    // The owner check would still accept the axe, so it is the missing perception alone that now
    // lets the robber go on to be armed.
    Calls();
    EXPECT_EQ(Call("ContinueRoutine_Base", Npc), 1);
    EXPECT_EQ(CallsOf("EquipBestWeapons"), std::vector<std::string>{"EquipBestWeapons:Robber:None:0"});
}
