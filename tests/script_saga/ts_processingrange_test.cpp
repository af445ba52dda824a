// Entering and leaving the processing range, the cheats that kill or
// defeat a character, the focus priorities and the first-person camera.

#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psstategraph.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_interactionslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "ts_scriptworld.h"

namespace
{
    class ProcessingRange : public CScriptWorld
    {
    protected:
        ProcessingRange() : CScriptWorld({"InvFilter_Loot", "Interrupt", "RagDollKill"}) {}
        // A character of 100 hit points with 40 left.
        Entity Hurt(char const * a_pcName, gEAIMode a_enuMode)
        {
            Entity const  Npc     = Character(a_pcName, a_enuMode);
            gCSkills_PS * pSkills = Add<gCSkills_PS>(Npc);
            pSkills->SetSkillBaseValue(gESkill_Stat_HP, 100);
            pSkills->SetSkillBaseValue(gESkill_Atrib_HP, 40);
            return Npc;
        }
        static int HitPoints(Entity const & a_Npc)
        {
            return static_cast<gCSkills_PS *>(a_Npc.GetInstance()->GetPropertySet(eEPropertySetType_Skills))
                ->GetSkillValue(gESkill_Atrib_HP);
        }
        // A stack of that type in the entity's inventory.
        void GiveStack(Entity const & a_Entity, gEStackType a_enuType)
        {
            eCTemplateEntity * pTemplate = MakeItemTemplate("It_Sword", gEItemUseType_1H);
            auto *             pInventory =
                static_cast<gCInventory_PS *>(a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_Inventory));
            if (!pInventory)
                pInventory = Add<gCInventory_PS>(a_Entity);
            EXPECT_GE(pInventory->CreateItems(pTemplate, 1, a_enuType), 0);
        }
        static std::vector<std::string> LogOf(std::string const & a_strOperation)
        {
            std::vector<std::string> arrLines;
            for (std::string const & strLine : ScriptLog::Take())
                if (strLine.compare(0, a_strOperation.size() + 1, a_strOperation + ":") == 0)
                    arrLines.push_back(strLine);
            return arrLines;
        }
    };
} // namespace

// A character coming into range: a downed one stands up into its routine,
// one off its destination stands, the others are healed and wait up to a
// second before their routine goes on; an attacker whose target is still
// in the fight attacks again (not healed), one whose target is down or
// talking does not.
TEST_F(ProcessingRange, EnteringTakesUpTheRoutineOrTheFight)
{
    Entity const Hero   = Player();
    Entity const Downed = Hurt("Downed", gEAIMode_Down);
    auto * const pNavigation =
        static_cast<gCNavigation_PS *>(Downed.GetInstance()->GetPropertySet(eEPropertySetType_Navigation));
    ASSERT_NE(pNavigation, nullptr);
    pNavigation->SetCurrentAniDirection(gEDirection_Left);
    EXPECT_EQ(Call("OnEnterProcessingRange", Downed), 1);
    EXPECT_EQ(static_cast<gEAIMode>(Routine(Downed)->GetAIMode()), gEAIMode_Routine);
    EXPECT_EQ(HitPoints(Downed), 100);
    EXPECT_GE(Routine(Downed)->GetAIDelay(), 0);
    EXPECT_LT(Routine(Downed)->GetAIDelay(), 1000);
    EXPECT_EQ(pNavigation->GetCurrentAniDirection(), gEDirection_Forward) << "not on its destination";
    EXPECT_EQ(static_cast<gEAniState>(Routine(Downed)->GetAniState()), gEAniState_Stand);
    pNavigation->SetCurrentAniDirection(gEDirection_Left);
    PSNavigation(Downed).SetIsOnDestination(true);
    Call("OnEnterProcessingRange", Downed);
    EXPECT_EQ(pNavigation->GetCurrentAniDirection(), gEDirection_Left) << "on its destination";

    for (gEAIMode const enuTargetMode : {gEAIMode_Down, gEAIMode_Talk, gEAIMode_Dead})
    {
        SCOPED_TRACE(static_cast<int>(enuTargetMode));
        Entity const Attacker = Hurt("Attacker", gEAIMode_Attack);
        Entity const Target   = Character("Target", enuTargetMode);
        Npc(Attacker)->SetCurrentTargetEntity(eCEntityProxy(Target.GetInstance()));
        Call("OnEnterProcessingRange", Attacker);
        EXPECT_EQ(HitPoints(Attacker), 100);
        EXPECT_NE(Routine(Attacker)->GetCurrentTask(), bCString("ZS_Attack"));
    }
    Entity const Attacker = Hurt("Fighter", gEAIMode_Attack);
    Entity const Target   = Character("Enemy", gEAIMode_Attack);
    Npc(Attacker)->SetCurrentTargetEntity(eCEntityProxy(Target.GetInstance()));
    Call("OnEnterProcessingRange", Attacker);
    EXPECT_EQ(Routine(Attacker)->GetCurrentTask(), bCString("ZS_Attack"));
    EXPECT_EQ(HitPoints(Attacker), 40) << "an attacker is not healed";

    // The player at the end of a transformation stops there; a stone is
    // no character.
    Routine(Hero)->SetCurrentState(bCString("PS_Beast_End"));
    Routine(Hero)->SetAIDelay(-5);
    EXPECT_EQ(Call("OnEnterProcessingRange", Hero), 1);
    EXPECT_EQ(Routine(Hero)->GetAIDelay(), -5);
    Entity const Stone(Make("Stone"));
    ScriptLog::Take();
    EXPECT_EQ(Call("OnEnterProcessingRange", Stone), 1);
    EXPECT_TRUE(ScriptLog::Take().empty());
}

// Leaving: a fight with the player is called off; an object without a
// character or item resets its use animation; a body that fell fast is
// looted for the player; a body the player cannot loot, or with nothing
// left, is moved out of the world, while the player's own body with a
// normal stack stays.
TEST_F(ProcessingRange, LeavingEndsFightsAndClearsBodies)
{
    Entity const Hero  = Player();
    Entity const Rival = Character("Rival", gEAIMode_Routine);
    Npc(Rival)->SetLastFightAgainstPlayer(bTPropertyContainer<gEFight>(gEFight_Running));
    SetPlayingTime(1234.0);
    EXPECT_EQ(Call("OnExitProcessingRange", Rival), 1);
    EXPECT_EQ(static_cast<gEFight>(Npc(Rival)->GetLastFightAgainstPlayer()), gEFight_Cancel);
    Entity const Chest(Make("Chest"));
    ScriptLog::Take();
    Call("OnExitProcessingRange", Chest);
    EXPECT_EQ(ScriptLog::Take(), std::vector<std::string>{"ResetInteractAnimation:Chest:0.2:0.5"});

    Entity const Body = Character("Body", gEAIMode_Dead);
    GiveStack(Body, gEStackType_Normal);
    ScriptLog::Take();
    Call("OnExitProcessingRange", Body);
    EXPECT_EQ(LogOf("SetPose"), std::vector<std::string>{"SetPose:Body:-1e+06:-1e+06:-100000"})
        << "the player cannot loot it";
    EXPECT_TRUE(Calls().empty()) << "no fast fall";

    Routine(Hero)->SetAIMode(bTPropertyContainer<gEAIMode>(gEAIMode_Dead));
    GiveStack(Hero, gEStackType_Normal);
    Call("OnExitProcessingRange", Hero);
    EXPECT_TRUE(LogOf("SetPose").empty()) << "the player's body with a normal stack stays";
    Entity const Bare = Character("Bare", gEAIMode_Dead);
    Call("OnExitProcessingRange", Bare);
    EXPECT_EQ(LogOf("SetPose").size(), 1u);
}

// The cheats: only on a character that is not the player; the player
// becomes its attacker, the one before is remembered; a kill leaves it
// dead as a rag doll, a defeat interrupts it and leaves it unconscious.
TEST_F(ProcessingRange, CheatsKillOrDefeatAsThePlayer)
{
    Entity const Hero = Player();
    Entity const Wolf = Character("Wolf", gEAIMode_Routine);
    Entity const Stone(Make("Stone"));
    EXPECT_EQ(Call("OnCheatKill", Hero, Hero), 0);
    EXPECT_EQ(Call("OnCheatKill", Hero, Stone), 0);
    EXPECT_EQ(Call("OnCheatDefeat", Hero, Hero), 0);
    EXPECT_TRUE(Calls().empty());

    Entity const Victim = Character("Victim", gEAIMode_Routine);
    Npc(Victim)->SetCurrentAttackerEntity(eCEntityProxy(Wolf.GetInstance()));
    EXPECT_EQ(Call("OnCheatKill", Hero, Victim), 1);
    EXPECT_EQ(Npc(Victim)->GetLastAttackerEntity().GetEntity(), Wolf.GetInstance());
    EXPECT_EQ(Npc(Victim)->GetCurrentAttackerEntity().GetEntity(), Hero.GetInstance());
    EXPECT_EQ(Calls(), std::vector<std::string>{"RagDollKill:PC_Hero:Victim:0"});
    EXPECT_EQ(static_cast<gEAIMode>(Routine(Victim)->GetAIMode()), gEAIMode_Dead);
    EXPECT_EQ(Routine(Victim)->GetCurrentTask(), bCString("ZS_RagDollDead"));

    Entity const Loser = Character("Loser", gEAIMode_Routine);
    EXPECT_EQ(Call("OnCheatDefeat", Hero, Loser), 1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Interrupt:Loser:None:0"});
    EXPECT_EQ(static_cast<gEAIMode>(Routine(Loser)->GetAIMode()), gEAIMode_Down);
    EXPECT_EQ(Routine(Loser)->GetCurrentTask(), bCString("ZS_Unconscious"));
}

// Focus priorities and the first-person camera by AI mode.
TEST_F(ProcessingRange, FocusPrioritiesAndFirstPersonCamera)
{
    Player();
    Entity const Stone(Make("Stone"));
    EXPECT_EQ(Call("GetFocusEntityPriority", Stone), 3);
    EXPECT_EQ(Call("GetFocusCanInteractPriority", Stone), 0) << "nothing the player can use";
    EXPECT_EQ(Call("OnTouchZone", Stone), 1);
    EXPECT_EQ(Call("GetFocusDestroyedPriority", Stone), 3);
    Entity::SetStateGraphState(Stone, bCString("Destroyed"));
    EXPECT_EQ(Call("GetFocusDestroyedPriority", Stone), 0);
    Entity::SetStateGraphState(Stone, bCString("Destroyed_Not"));
    EXPECT_EQ(Call("GetFocusDestroyedPriority", Stone), 3) << "the state's whole name";
    // An entity with a state graph answers its current state.
    Entity const Crate(Make("Crate"));
    auto *       pGraph = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
    pGraph->InsertNewState(bCString("Whole"));
    pGraph->InsertNewState(bCString("Destroyed"));
    ASSERT_TRUE(Crate.GetInstance()->AddPropertySet(pGraph));
    pGraph->ReleaseReference();
    Entity::SetStateGraphState(Crate, bCString("Destroyed"));
    EXPECT_EQ(Call("GetFocusDestroyedPriority", Crate), 3) << "no current state: the component's empty name";
    pGraph->SetDefaultState(bCString("Destroyed"));
    EXPECT_EQ(Call("GetFocusDestroyedPriority", Crate), 0);
    pGraph->SetCurrentState(pGraph->GetStateByName(bCString("Whole")));
    EXPECT_EQ(Call("GetFocusDestroyedPriority", Crate), 3);
    // The scripts' wrapper of the component.
    PSStateGraph const Graph(Crate);
    ASSERT_TRUE(Graph.IsValid());
    EXPECT_TRUE(Graph.IsInState(bCString("Whole")));
    EXPECT_FALSE(Graph.CanGoToState(bCString("Destroyed"))) << "no transition leads there";
    EXPECT_FALSE(Graph.GoToState(bCString("Destroyed")));
    pGraph->GetStateByName(bCString("Whole"))->AddTransition(pGraph->GetStateByName(bCString("Destroyed")));
    EXPECT_TRUE(Graph.CanGoToState(bCString("Destroyed")));
    EXPECT_TRUE(Graph.GoToState(bCString("Destroyed")));
    EXPECT_TRUE(Graph.IsInState(bCString("Whole"))) << "it moves on when its actions are done";
    EXPECT_FALSE(Graph.GoToState(bCString("Missing")));
    EXPECT_FALSE(PSStateGraph(Stone).IsValid());
    EXPECT_FALSE(PSStateGraph(Stone).IsInState(bCString("")));
    for (auto const & [enuMode, iAllowed] : {std::pair{gEAIMode_Routine, 1}, std::pair{gEAIMode_Attack, 1},
                                             std::pair{gEAIMode_Down, 0}, std::pair{gEAIMode_Dead, 0}})
        EXPECT_EQ(Call("IsFirstPersonCameraAllowed", Character("Someone", enuMode)), iAllowed)
            << static_cast<int>(enuMode);
    ScriptLog::Take();
    EXPECT_EQ(Call("DestroyEntity", Stone), 1);
    EXPECT_EQ(ScriptLog::Take(), std::vector<std::string>{"Kill:Stone"});
}

// An altar whose slot is free gets the bust once (dropped, the counter
// at 1) and ranks as a focus while a slot is free.
TEST_F(ProcessingRange, AltarGetsItsBustOnce)
{
    Player();
    MakeItemTemplate("It_Bust_BD_Vulcan_Left", gEItemUseType_None);

    Entity const                  Altar(Make("Altar"));
    gCInteraction_PS *            pAltar = Add<gCInteraction_PS>(Altar);
    bTObjArray<gCInteractionSlot> arrSlots;
    arrSlots.Add(gCInteractionSlot());
    pAltar->SetSlots(arrSlots);
    EXPECT_EQ(Call("GetFocusAltarPriority", Altar), 3);
    EXPECT_EQ(Call("OnEnterProcessingRange_AltarWithStatue", Altar), 1);
    eCEntity * pAttached = pAltar->GetSlots()[0].GetItem().GetEntity();
    ASSERT_NE(pAttached, nullptr);
    EXPECT_TRUE(static_cast<gCItem_PS *>(pAttached->GetPropertySet(eEPropertySetType_Item))->GetDropped());
    EXPECT_EQ(pAltar->GetInteractionCounter().GetValue(), 1);
    EXPECT_EQ(Call("GetFocusAltarPriority", Altar), 0) << "no slot free";
    pAltar->AccessSlots().Add(gCInteractionSlot());
    EXPECT_EQ(Call("OnEnterProcessingRange_AltarWithStatue", Altar), 1);
    EXPECT_EQ(pAltar->GetSlots()[1].GetItem().GetEntity(), nullptr) << "only once";
}
