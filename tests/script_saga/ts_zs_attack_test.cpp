// The fight: the weights of the script-driven moves, the wished hold
// configuration, what self can fight with, and the callbacks that watch a
// fight, an approach or a wait.

#include <string>
#include <vector>

#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/combat/ts_combatenums.h"
#include "game/script/ts_scriptproxyaicallback.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    class Attack : public CReactionWorld
    {
    protected:
        Attack()
            : CReactionWorld({"IsHumanoid", "HasDangerousWeapon", "GetAttitudeToRoomOf", "ContinueRoutine",
                              "AssessEndPlayerFight", "ResumeTask", "StartSayBeginTask", "Interrupt",
                              "AssessNearestTarget"})
        {
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            AnswerFor("IsHumanoid", "", 1);
            ResetVoiceLineMemory();
        }

        // A stack of that use type equipped to the equip slot (held in the
        // hand too when one is given).
        void Equip(Entity const & a_Entity, gEItemUseType a_enuUseType, int a_iEquipSlot,
                   gESlot a_enuHand = gESlot_None)
        {
            gCInventory_PS * pInventory = Get<gCInventory_PS>(a_Entity);
            TSI32 const      iStack = pInventory->CreateItems(MakeItem("It_Kit", a_enuUseType), 1, gEStackType_Normal);
            pInventory->GetStack(iStack)->SetEquipSlot(
                bTPropertyContainer<gEEquipSlot>(static_cast<gEEquipSlot>(a_iEquipSlot)));
            pInventory->GetStack(iStack)->SetSlot(a_enuHand);
        }
        static std::vector<std::string> Lines()
        {
            std::vector<std::string> arrLines;
            for (std::string const & strLine : ScriptLog::Take())
                if (strLine.compare(0, 12, "StartSaySVM:") == 0 ||
                    strLine.compare(0, 20, "RequestActiveStatus:") == 0 ||
                    strLine.compare(0, 21, "DelegateActiveStatus:") == 0 || strLine.compare(0, 11, "StopAIGoto:") == 0)
                    arrLines.push_back(strLine);
            return arrLines;
        }
    };
} // namespace

// The weights (100 or 0) by distance with the fake's range 200: too far
// beyond 200 + offset + 0.2 * 200, too near below 200 + offset - 40.
TEST_F(Attack, MoveWeightsFollowTheRangeTests)
{
    Entity const Self = Fighter("Self");
    struct SCase
    {
        float fDistance;
        bool  bPassive;
        int   iBarred;
        // Wait, GoTo, StormTo, GoFwd, GoBack, GoLeft, GoRight
        TSI32 arrWeights[7];
    };
    SCase const arrCases[] = {
        {100, false, 0, {100, 0, 0, 0, 100, 100, 100}},     {240, false, 0, {100, 100, 0, 100, 100, 100, 100}},
        {260, false, 0, {0, 100, 100, 100, 100, 100, 100}}, {300, false, 0, {0, 100, 100, 100, 100, 0, 0}},
        {400, false, 0, {0, 100, 100, 100, 0, 0, 0}},       {260, true, 0, {0, 0, 0, 100, 100, 100, 100}},
        {260, false, 1, {0, 100, 100, 0, 100, 100, 100}},   {100, false, 2, {100, 0, 0, 0, 0, 100, 100}},
        {100, false, 3, {100, 0, 0, 0, 100, 0, 100}},       {100, false, 4, {100, 0, 0, 0, 100, 100, 0}},
    };
    char const * const arrNames[] = {"OnGetFAIWeight_Wait",   "OnGetFAIWeight_GoTo",   "OnGetFAIWeight_StormTo",
                                     "OnGetFAIWeight_GoFwd",  "OnGetFAIWeight_GoBack", "OnGetFAIWeight_GoLeft",
                                     "OnGetFAIWeight_GoRight"};
    int                iCase      = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Target" + std::to_string(iCase++);
        Entity const      Other =
            Fighter(strName.c_str(), gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, Case.fDistance));
        Target(Self, Other);
        PSCombatSystem::SetFakeFightAIMode(Self, Case.bPassive ? 1 : 0);
        for (int iMove = 1; iMove <= 4; ++iMove)
            PSCombatSystem::SetFakeCanEvade(Self, iMove, iMove != Case.iBarred);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(Call(arrNames[i], Self, Other), Case.arrWeights[i])
                << arrNames[i] << " at " << Case.fDistance << (Case.bPassive ? " passive" : "") << " barred "
                << Case.iBarred;
    }
}

// Melee near and at exactly 700 and 1000, the current hold kept between
// them, magic (a readied spell), then the bow, then melee from afar.
TEST_F(Attack, WishedHoldConfiguration)
{
    Entity const Mage = Fighter("Mage");
    EXPECT_EQ(Call("GetWishedHoldConfigMode", Mage, None), gECombatMode_Melee);
    struct SCase
    {
        float fDistance;
        bool  bBowInHand;
        int   iExpected;
    };
    SCase const arrCases[] = {
        {500, true, gECombatMode_Melee},  {700, true, gECombatMode_Melee},  {850, true, gECombatMode_Ranged},
        {850, false, gECombatMode_Melee}, {1000, true, gECombatMode_Melee}, {1200, false, gECombatMode_Melee},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Archer" + std::to_string(iCase);
        Entity const      Archer  = Fighter(strName.c_str());
        if (Case.bBowInHand)
            Equip(Archer, gEItemUseType_Bow, gEEquipSlot_None, gESlot_LeftHand);
        Entity const Other = Fighter(("Other" + std::to_string(iCase++)).c_str(), gESpecies_Human, gEGuild_None,
                                     gEAIMode_Attack, bCVector(0, 0, Case.fDistance));
        EXPECT_EQ(Call("GetWishedHoldConfigMode", Archer, Other), Case.iExpected) << Case.fDistance;
    }
    // At 1200 a magic user without a readied spell takes the bow, with one
    // the spell; without a magic circle the spell is no use.
    Entity const Far = Fighter("Far", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, 1200));
    Get<gCSkills_PS>(Mage)->SetSkillBaseValue(gESkill_Magic_Circle, 2);
    EXPECT_EQ(Call("IsMagicUser", Mage), 1);
    EXPECT_EQ(Call("GetWishedHoldConfigMode", Mage, Far), gECombatMode_Melee);
    Equip(Mage, gEItemUseType_Bow, gEEquipSlot_RangedWeapon);
    EXPECT_EQ(Call("CanFightWithRanged", Mage), 1);
    EXPECT_EQ(Call("CanFightWithMagic", Mage), 0);
    EXPECT_EQ(Call("GetWishedHoldConfigMode", Mage, Far), gECombatMode_Ranged);
    Equip(Mage, gEItemUseType_MagicFireball, gEEquipSlot_Magic);
    EXPECT_EQ(Call("CanFightWithMagic", Mage), 1);
    EXPECT_EQ(Call("GetWishedHoldConfigMode", Mage, Far), gECombatMode_Magic);
    Get<gCSkills_PS>(Mage)->SetSkillBaseValue(gESkill_Magic_Circle, 0);
    EXPECT_EQ(Call("GetWishedHoldConfigMode", Mage, Far), gECombatMode_Ranged);
}

// The follow time counts in whole seconds while following.
TEST_F(Attack, ElapsedFollowTime)
{
    Entity const Self = Fighter("Self");
    Routine(Self)->GetSPU().AISetTaskTime(3.7f);
    EXPECT_EQ(Call("GetElapsedFollowTime", Self), 0);
    Routine(Self)->SetTaskPosition(2);
    EXPECT_EQ(Call("GetElapsedFollowTime", Self), 3);
}

// A target gone, or without an AI mode, ends the fight: the routine goes
// on.
TEST_F(Attack, FightEndsWithoutATarget)
{
    Entity const Self  = Fighter("Self", gESpecies_Human, gEGuild_None, gEAIMode_Attack);
    Entity const Enemy = Fighter("Enemy", gESpecies_Human, gEGuild_None, gEAIMode_None);
    RunCallback("OnAttack", Self);
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:Self:None:0"});
    Calls();
    Target(Self, Enemy);
    RunCallback("OnAttack", Self);
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:Self:None:0"});
}

// A target out of view keeps the follower longer: each frame lowers the
// task time by 1. No stronger reaction: the combat system is asked for the
// active status.
TEST_F(Attack, TargetOutOfViewLowersTheTaskTime)
{
    Entity const Self  = Fighter("Self", gESpecies_Human, gEGuild_None, gEAIMode_Attack);
    Entity const Enemy = Fighter("Enemy", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, 300));
    Target(Self, Enemy);
    Routine(Self)->SetTaskPosition(2);
    Routine(Self)->GetSPU().AISetTaskTime(4.0f);
    Entity::SetInFOV(Self, Enemy, false);
    RunCallback("OnAttack", Self);
    EXPECT_FLOAT_EQ(Routine(Self)->GetSPU().AIGetTaskTime(), 3.0f);
    Entity::SetInFOV(Self, Enemy, true);
    RunCallback("OnAttack", Self);
    EXPECT_FLOAT_EQ(Routine(Self)->GetSPU().AIGetTaskTime(), 3.0f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"RequestActiveStatus:Self", "RequestActiveStatus:Self"}));
    // Beyond the follow time (5 s for humanoids) the NPC stops, says so and
    // waits for the fleeing target.
    Routine(Self)->GetSPU().AISetTaskTime(5.5f);
    Entity::PlayRandomNumbers({4});
    RunCallback("OnAttack", Self);
    EXPECT_EQ(State(Self), "ZS_Attack_WaitForFlee");
    EXPECT_EQ(Routine(Self)->GetSPU().AIGetTaskCallback(), bCString());
    EXPECT_EQ(Lines(), std::vector<std::string>{"StartSaySVM:Self:Enemy:StandStill01:0:0"});
}

// The provoked player calmed down: out of the room, or the weapon put
// away, the NPC calls him off and observes him.
TEST_F(Attack, TheCalmedPlayerIsCalledOff)
{
    Entity const Player = Hero(bCVector(0, 0, 300));
    Entity const Guard  = Fighter("Guard", gESpecies_Human, gEGuild_Grd, gEAIMode_Attack);
    Target(Guard, Player);
    Reason(Guard, gEReason_PlayerRoom);
    RunCallback("OnAttack", Guard);
    EXPECT_EQ(Routine(Guard)->GetAIMode().GetValue(), gEAIMode_Observe);
    EXPECT_EQ(Npc(Guard)->GetReason().GetValue(), gEReason_None);
    EXPECT_NEAR(Npc(Guard)->GetPlayerWeaponTimestamp(), 1000.0f, 0.01f);
    EXPECT_EQ(Lines(), std::vector<std::string>{"StartSaySVM:Guard:PC_Hero:YesGetLost:0:0"});

    Entity const Other = Fighter("Other", gESpecies_Human, gEGuild_Grd, gEAIMode_Attack);
    Target(Other, Player);
    Reason(Other, gEReason_PlayerWeapon);
    AnswerFor("HasDangerousWeapon", "PC_Hero", 1);
    RunCallback("OnAttack", Other);
    EXPECT_EQ(Routine(Other)->GetAIMode().GetValue(), gEAIMode_Attack) << "the weapon is still dangerous";
    AnswerFor("HasDangerousWeapon", "PC_Hero", 0);
    ResetVoiceLineMemory();
    RunCallback("OnAttack", Other);
    EXPECT_EQ(Routine(Other)->GetAIMode().GetValue(), gEAIMode_Observe);
    EXPECT_EQ(Npc(Other)->GetReason().GetValue(), gEReason_PlayerWeapon);
}

// Waiting for a fleeing target: the first look stores the distance, a
// distance that did not grow restarts the fight, beyond 2000 the fight is
// given up and a running fight with the player counts as cancelled.
TEST_F(Attack, WaitForFleeWatchesTheDistance)
{
    Entity const Player = Hero(bCVector(0, 0, 500));
    Entity const Self   = Fighter("Self", gESpecies_Human, gEGuild_None, gEAIMode_Attack);
    Target(Self, Player);
    RunCallback("OnAttackWaitForFlee", Self);
    EXPECT_FLOAT_EQ(Npc(Self)->GetLastDistToTarget(), 500.0f);
    EXPECT_NE(State(Self), "ZS_Attack");
    RunCallback("OnAttackWaitForFlee", Self);
    EXPECT_EQ(State(Self), "ZS_Attack") << "the distance did not grow";

    Npc(Self)->SetLastFightAgainstPlayer(bTPropertyContainer<gEFight>(gEFight_Running));
    bCMatrix matFar;
    matFar.SetToRotationAxisY(0.0f);
    matFar.ModifyTranslation(bCVector(0, 0, 2500));
    static_cast<eCDynamicEntity *>(Player.GetInstance())->SetWorldMatrix(matFar);
    RunCallback("OnAttackWaitForFlee", Self);
    EXPECT_EQ(Npc(Self)->GetLastFightAgainstPlayer().GetValue(), gEFight_Cancel);
    EXPECT_EQ(Lines(), std::vector<std::string>{"DelegateActiveStatus:Self"});
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:Self:None:0"});
}

// The local callbacks break an approach or a wait off: to the chosen move,
// back to the loop, or not at all.
TEST_F(Attack, LocalCallbacksBreakOff)
{
    Entity const Self  = Fighter("Self", gESpecies_Human, gEGuild_None, gEAIMode_Attack);
    Entity const Enemy = Fighter("Enemy", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, 150));
    Target(Self, Enemy);
    struct SCase
    {
        char const *     pcCallback;
        std::vector<int> arrMoves;
        int              iFightAIMode;
        float            fStateTime;
        char const *     pcState; // nullptr: stays
    };
    SCase const arrCases[] = {
        {"OnAttack_Wait", {9}, 0, 0, "ZS_Attack_CombatMove"},
        {"OnAttack_Wait", {1}, 0, 0, "ZS_Attack_Loop"}, // within melee distance
        {"OnAttack_Wait", {}, 1, 0, "ZS_Attack_Loop"},
        {"OnAttack_GoTo", {3}, 0, 0, "ZS_Attack_CombatMove"},
        {"OnAttack_GoTo", {}, 1, 0, nullptr}, // passive and near
        {"OnAttack_StormTo", {8}, 0, 0, "ZS_Attack_CombatMove"},
        {"OnAttack_StormTo", {8}, 0, 5.5f, "ZS_Attack_Loop"},
        {"OnAttack_FollowTarget", {}, 0, 0, "ZS_Attack_Loop"},
        {"OnAttack_GoBack", {4}, 0, 0, "ZS_Attack_CombatMove"},
        {"OnAttack_Strafe", {}, 0, 0.5f, nullptr},
        {"OnAttack_Strafe", {}, 0, 0.7f, "ZS_Attack_Loop"},
    };
    for (SCase const & Case : arrCases)
    {
        Routine(Self)->GetSPU().SetCurrentAIState(bCString("ZS_Attack_Test"));
        Routine(Self)->GetSPU().AISetStateTime(Case.fStateTime);
        PSCombatSystem::SetFakeNextMoves(Self, Case.arrMoves);
        PSCombatSystem::SetFakeFightAIMode(Self, Case.iFightAIMode);
        RunCallback(Case.pcCallback, Self);
        EXPECT_EQ(State(Self), Case.pcState ? Case.pcState : "ZS_Attack_Test")
            << Case.pcCallback << " moves " << Case.arrMoves.size();
    }
    // A side step ends when the side is barred or the target got away.
    Routine(Self)->GetSPU().SetCurrentAIState(bCString("ZS_Attack_Test"));
    RunCallback("OnAttack_GoLeft", Self);
    EXPECT_EQ(State(Self), "ZS_Attack_Test");
    PSCombatSystem::SetFakeCanEvade(Self, 3, false);
    RunCallback("OnAttack_GoLeft", Self);
    EXPECT_EQ(State(Self), "ZS_Attack_Loop");
    Lines();
}
