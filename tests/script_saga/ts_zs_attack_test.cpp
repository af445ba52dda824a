// The fight: the weights of the script-driven moves, the wished hold
// configuration, what self can fight with, and the callbacks that watch a
// fight, an approach or a wait.

#include <limits>
#include <string>
#include <vector>

#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/combat/ts_combatenums.h"
#include "game/navigation/propertysets/ts_arena_ps.h"
#include "game/script/ts_scriptproxyaicallback.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    class Attack : public CReactionWorld
    {
    protected:
        Attack()
            : CReactionWorld({"IsHumanoid", "HasDangerousWeapon", "GetAttitudeToRoomOf", "ContinueRoutine",
                              "AssessEndPlayerFight", "ResumeTask", "StartSayBeginTask", "Interrupt",
                              "AssessNearestTarget", "SL_Forbidden"})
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

namespace
{
    // The fight's states and moves, with the AI commands of other parts as
    // stubs that finish at once.
    class AttackStates : public CReactionWorld
    {
    protected:
        AttackStates()
            : CReactionWorld(
                  {"IsHumanoid", "ContinueRoutine", "CanRoar", "_AI_Delay", "_AI_StandUp", "_AI_HoldInventoryItems"})
        {
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            AnswerFor("IsHumanoid", "", 1);
            scriptworld::AIAnswers()["_AI_HoldInventoryItems"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                auto * pRecord = g_GetAIArgs<gSArgsFor__AI_HoldInventoryItems>(a_Stack);
                if (pRecord)
                    m_arrHeld.push_back(std::to_string(pRecord->LeftStack) + "," + std::to_string(pRecord->RightStack));
                return TSTrue;
            };
        }
        void TearDown() override
        {
            scriptworld::AIAnswers().clear();
            CReactionWorld::TearDown();
        }
        // Enters the state and runs it once, as a frame would.
        static void RunState(Entity const & a_Self, char const * a_pcState)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            Unit.SetCurrentAIState(bCString(a_pcState));
            gCScriptAdmin::GetInstance()->RunScriptState(bCString(a_pcState), Unit.GetStack(), &Unit);
        }
        // Runs the move as the combat system does: on top of the stack with
        // the (self, combat target) record.
        static void RunMove(Entity const & a_Self, char const * a_pcMove)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            Unit.CallAIFunction(gCScriptProxyAIFunction(bCString(a_pcMove)),
                                new gSAIScriptArgs(a_Self.GetInstance(), AITarget(a_Self).GetInstance()));
        }
        static Entity AITarget(Entity const & a_Self)
        {
            return Entity(Npc(a_Self)->GetCurrentTargetEntity().GetEntity());
        }
        static std::vector<std::string> Instructions()
        {
            std::vector<std::string> arrLines;
            for (std::string const & strLine : ScriptLog::Take())
                if (strLine.compare(0, 5, "Goto:") == 0 || strLine.compare(0, 5, "Wait:") == 0 ||
                    strLine.compare(0, 8, "PlayAni:") == 0 || strLine.compare(0, 11, "CombatMove:") == 0)
                    arrLines.push_back(strLine);
            return arrLines;
        }
        void Equip(Entity const & a_Entity, gEItemUseType a_enuUseType, gEEquipSlot a_enuSlot,
                   gESlot a_enuHand = gESlot_None)
        {
            gCInventory_PS * pInventory = Get<gCInventory_PS>(a_Entity);
            TSI32 const      iStack = pInventory->CreateItems(MakeItem("It_Kit", a_enuUseType), 1, gEStackType_Normal);
            pInventory->GetStack(iStack)->SetEquipSlot(bTPropertyContainer<gEEquipSlot>(a_enuSlot));
            pInventory->GetStack(iStack)->SetSlot(a_enuHand);
        }

        std::vector<std::string> m_arrHeld;
    };
} // namespace

// The fight begins: a fight with the player is remembered as running, the
// NPC stands up, and OnAttack watches the loop.
TEST_F(AttackStates, AttackStartsTheLoop)
{
    Entity const Player = Hero(bCVector(0, 0, 300));
    Entity const Self   = Fighter("Self", gESpecies_Human, gEGuild_None, gEAIMode_Attack);
    Target(Self, Player);
    RunState(Self, "ZS_Attack");
    EXPECT_EQ(Npc(Self)->GetLastFightAgainstPlayer().GetValue(), gEFight_Running);
    EXPECT_EQ(Routine(Self)->GetSPU().AIGetTaskCallback(), bCString("OnAttack"));
    EXPECT_EQ(State(Self), "ZS_Attack_Loop");
}

// The loop: no target in the fight ends it; otherwise the weapon is
// chosen and the move the fight AI picks is made, or the NPC waits.
TEST_F(AttackStates, LoopChoosesWeaponThenMoveOrWait)
{
    Entity const Self  = Fighter("Self", gESpecies_Human, gEGuild_None, gEAIMode_Attack);
    Entity const Enemy = Fighter("Enemy", gESpecies_Human, gEGuild_None, gEAIMode_None, bCVector(0, 0, 90));
    Target(Self, Enemy);
    RunState(Self, "ZS_Attack_Loop");
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:Self:None:0"});
    Calls();

    Routine(Enemy)->SetAIMode(gEAIMode_Attack);
    Equip(Self, gEItemUseType_1H, gEEquipSlot_MeleeWeapon);
    PSCombatSystem::SetFakeNextMoves(Self, {9});
    RunState(Self, "ZS_Attack_Loop");
    EXPECT_EQ(m_arrHeld, std::vector<std::string>{"-1,0"}) << "the melee weapon, no shield nor fist";
    EXPECT_EQ(Routine(Self)->GetTaskPosition(), 1);
    EXPECT_EQ(State(Self), "ZS_Attack_CombatMove");
    RunState(Self, "ZS_Attack_CombatMove");
    EXPECT_EQ(Instructions(), std::vector<std::string>{"CombatMove:Self:9"});
    RunState(Self, "ZS_Attack_Loop");
    EXPECT_EQ(State(Self), "ZS_Attack_Wait") << "no move chosen";
    RunState(Self, "ZS_Attack_Wait");
    EXPECT_EQ(Instructions(), std::vector<std::string>{"Wait:Self:100"});
    EXPECT_EQ(Routine(Self)->GetSPU().AIGetLocalCallback(), bCString("OnAttack_Wait"));
    // Out of reach the wait becomes a chase, counting the follow time.
    MoveTo(Enemy, bCVector(0, 0, 400));
    RunState(Self, "ZS_Attack_Wait");
    EXPECT_EQ(State(Self), "ZS_Attack_FollowTarget");
    Routine(Self)->GetSPU().AISetTaskTime(7.0f);
    RunState(Self, "ZS_Attack_FollowTarget");
    EXPECT_EQ(Routine(Self)->GetTaskPosition(), 2);
    EXPECT_FLOAT_EQ(Routine(Self)->GetSPU().AIGetTaskTime(), 0.0f);
    EXPECT_EQ(Instructions(), std::vector<std::string>{"Goto:Self:Enemy:2:1"});
}

// The weapon for the distance: a magic user at 1200 without a readied
// spell takes the bow, without a bow its melee weapon; the fists when the
// hands would give no melee; in the wished mode nothing is done.
TEST_F(AttackStates, SelectWeaponByTheWishedHold)
{
    Entity const Mage = Fighter("Mage");
    Entity const Far  = Fighter("Far", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, 1200));
    Target(Mage, Far);
    Get<gCSkills_PS>(Mage)->SetSkillBaseValue(gESkill_Magic_Circle, 1);
    Template const LeftFist(MakeItem("It_LeftFist", gEItemUseType_Fist));
    Template const RightFist(MakeItem("It_RightFist", gEItemUseType_Fist));
    PSCombatSystem::SetFakeFistItems(Mage, LeftFist, RightFist);
    RunMove(Mage, "SelectWeapon");
    EXPECT_EQ(m_arrHeld, std::vector<std::string>{"0,1"}) << "no melee weapon: both fists";
    m_arrHeld.clear();
    Equip(Mage, gEItemUseType_Bow, gEEquipSlot_RangedWeapon); // 2
    RunMove(Mage, "SelectWeapon");
    EXPECT_EQ(m_arrHeld, std::vector<std::string>{"2,-1"});
    m_arrHeld.clear();
    Equip(Mage, gEItemUseType_MagicFireball, gEEquipSlot_Magic); // 3
    RunMove(Mage, "SelectWeapon");
    EXPECT_EQ(m_arrHeld, std::vector<std::string>{"3,-1"});
    m_arrHeld.clear();
    Get<gCInventory_PS>(Mage)->GetStack(3)->SetSlot(gESlot_LeftHand);
    RunMove(Mage, "SelectWeapon");
    EXPECT_TRUE(m_arrHeld.empty()) << "already in magic mode";
    // Near: a staff in the left hand is taken to the right, the fist left.
    Entity const Monk = Fighter("Monk");
    Entity const Near = Fighter("Near", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, 200));
    Target(Monk, Near);
    PSCombatSystem::SetFakeFistItems(Monk, LeftFist, RightFist);
    Equip(Monk, gEItemUseType_Staff, gEEquipSlot_None, gESlot_LeftHand); // 0
    RunMove(Monk, "SelectWeapon");
    EXPECT_EQ(m_arrHeld, std::vector<std::string>{"1,0"});
}

// The moves: each sets its task position, callback and goto; the timed
// ones limit the goto to the next walk duration, none when that duration
// gives no time (negative, zero or not a number).
TEST_F(AttackStates, MovesAndTheirTimeLimits)
{
    Entity const Self  = Fighter("Self", gESpecies_Human, gEGuild_None, gEAIMode_Attack);
    Entity const Enemy = Fighter("Enemy", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, 300));
    Target(Self, Enemy);
    struct SCase
    {
        char const * pcMove;
        float        fDuration;
        char const * pcCallback;
        int          iPosition;
        char const * pcInstruction;
    };
    float const fNaN       = std::numeric_limits<float>::quiet_NaN();
    SCase const arrCases[] = {
        {"Attack_Wait", 1.5f, "OnAttack_Wait", 1, "Wait:Self:500"},
        {"Attack_GoTo", 1.5f, "OnAttack_GoTo", 2, "Goto:Self:Enemy:2:1"},
        {"Attack_StormTo", 1.5f, "OnAttack_StormTo", 2, "Goto:Self:Enemy:2:1"},
        {"Attack_GoFwd", 1.5f, "OnAttack_GoFwd", 2, "Goto:Self:Enemy:1:1:1500"},
        {"Attack_GoBack", 0.2509f, "OnAttack_GoBack", 1, "Goto:Self:Enemy:2:2:250"},
        {"Attack_GoLeft", -1.0f, "OnAttack_GoLeft", 1, "Goto:Self:Enemy:1:3"},
        {"Attack_GoRight", fNaN, "OnAttack_GoRight", 1, "Goto:Self:Enemy:1:4"},
        {"Attack_StrafeLeft", 1.5f, "OnAttack_Strafe", 1, "Goto:Self:Enemy:2:7"},
        {"Attack_StrafeRight", 1.5f, "OnAttack_Strafe", 1, "Goto:Self:Enemy:2:8"},
    };
    for (SCase const & Case : arrCases)
    {
        Routine(Self)->SetTaskPosition(0);
        Routine(Self)->GetSPU().AISetStateTime(3.0f);
        PSCombatSystem::SetFakeWalk(Self, 1, Case.fDuration);
        RunMove(Self, Case.pcMove);
        EXPECT_EQ(Instructions(), std::vector<std::string>{Case.pcInstruction}) << Case.pcMove;
        // A goto here ends at once (the game has no way to walk), and the
        // move goes back to the loop; a wait stays with its callback.
        if (Case.pcInstruction[0] == 'W')
            EXPECT_EQ(Routine(Self)->GetSPU().AIGetLocalCallback(), bCString(Case.pcCallback)) << Case.pcMove;
        else
            EXPECT_EQ(State(Self), "ZS_Attack_Loop") << Case.pcMove;
        EXPECT_EQ(Routine(Self)->GetTaskPosition(), Case.iPosition) << Case.pcMove;
        Routine(Self)->GetSPU().AIFullStop(gCScriptProcessingUnit::gEAIInstruction_All);
        Routine(Self)->GetSPU().SetCurrentAIState(bCString("ZS_Attack_Test"));
    }
    // Near, the approach walks in the combat walk mode.
    MoveTo(Enemy, bCVector(0, 0, 150));
    RunMove(Self, "Attack_GoTo");
    EXPECT_EQ(Instructions(), std::vector<std::string>{"Goto:Self:Enemy:1:1"});
}

// Waiting for a fleeing target: position 3, the distance forgotten, the
// flight watched; a beast that can roar warns.
TEST_F(AttackStates, WaitForFleeSetsUpTheWatch)
{
    Entity const Wolf  = Fighter("Wolf", gESpecies_Wolf, gEGuild_None, gEAIMode_Attack);
    Entity const Enemy = Fighter("Enemy", gESpecies_Human, gEGuild_None, gEAIMode_Attack, bCVector(0, 0, 900));
    Target(Wolf, Enemy);
    Npc(Wolf)->SetLastDistToTarget(700.0f);
    AnswerFor("CanRoar", "Wolf", 1);
    RunState(Wolf, "ZS_Attack_WaitForFlee");
    EXPECT_EQ(Routine(Wolf)->GetTaskPosition(), 3);
    EXPECT_FLOAT_EQ(Npc(Wolf)->GetLastDistToTarget(), 0.0f);
    EXPECT_EQ(Routine(Wolf)->GetSPU().AIGetTaskCallback(), bCString("OnAttackWaitForFlee"));
    std::vector<std::string> const arrInstructions = Instructions();
    ASSERT_EQ(arrInstructions.size(), 1u);
    EXPECT_EQ(arrInstructions[0].compare(0, 22, "PlayAni:Wolf:Ani_Warn_"), 0) << arrInstructions[0];
    EXPECT_EQ(State(Wolf), "ZS_Attack_WaitForFlee_Loop");
}

// The player at home in a forbidden place among friends of the place: no
// calling off and no giving up the chase, only the search for a nearer
// target. A player's arena fight ends when the arena no longer runs.
TEST_F(Attack, ForbiddenPlaceAndArena)
{
    Entity const Player = Hero(bCVector(0, 0, 300));
    Entity::SetListOfPropertyNames(Player, {bCString("SL_Forbidden")});
    Answer("SL_Forbidden", gESecurityLevel_Forbidden);
    Entity const Guard = Fighter("Guard", gESpecies_Human, gEGuild_Grd, gEAIMode_Attack);
    Target(Guard, Player);
    Reason(Guard, gEReason_PlayerRoom);
    AnswerFor("GetAttitudeToRoomOf", "Guard", gEAttitude_Friendly);
    Routine(Guard)->SetTaskPosition(2);
    Routine(Guard)->GetSPU().AISetTaskTime(9.0f);
    RunCallback("OnAttack", Guard);
    EXPECT_EQ(Routine(Guard)->GetAIMode().GetValue(), gEAIMode_Attack);
    EXPECT_NE(State(Guard), "ZS_Attack_WaitForFlee");
    EXPECT_EQ(Lines(), std::vector<std::string>{"RequestActiveStatus:Guard"});

    Entity const Fighter2 = Fighter("Duelist", gESpecies_Human, gEGuild_None, gEAIMode_Attack);
    Target(Fighter2, Player);
    Reason(Fighter2, gEReason_Arena);
    Entity const Arena  = Make("Arena");
    auto *       pArena = Add<gCArena_PS>(Arena);
    pArena->SetStatus(bTPropertyContainer<gEArenaStatus>(gEArenaStatus_Running));
    Get<gCNavigation_PS>(Fighter2)->SetCurrentDestinationPointProxy(eCEntityProxy(Arena.GetInstance()));
    Calls();
    RunCallback("OnAttack", Fighter2);
    EXPECT_TRUE(CallsOf("ContinueRoutine").empty()) << "the arena runs";
    pArena->SetStatus(bTPropertyContainer<gEArenaStatus>(gEArenaStatus_None));
    RunCallback("OnAttack", Fighter2);
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:Duelist:None:0"});
}
