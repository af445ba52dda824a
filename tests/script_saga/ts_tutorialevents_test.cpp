// The tutorial events' condition and completion scripts with the player
// as self: the lockpicking lessons by the game variables of the running
// picking, the fight lessons by the player's task, state and the seconds
// elapsed (strictly more than five), the pages they watch, and the lower-
// weapon lesson that looks for anyone attacking the player.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "game/tutorial/ts_tutorialadmin.h"
#include "game/tutorial/ts_tutorialevent.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // A variable the test leaves unset.
    constexpr int g_iUnset = -99;

    class TutorialEvents : public CReactionWorld
    {
    protected:
        TutorialEvents() : CReactionWorld({"GetAttitude"})
        {
            m_Game.Files().Write("data/raw/library/tutorial/events/lockpickfinished.xcs",
                                 "<Document ClassName=\"gCTutorialEvent\" AutoTrigger=\"False\" IsPermanent=\"False\" "
                                 "Duration=\"7\"/>\n");
            m_Game.Files().Write("data/raw/library/tutorial/events/levitateend.xcs",
                                 "<Document ClassName=\"gCTutorialEvent\" AutoTrigger=\"False\" IsPermanent=\"False\" "
                                 "Duration=\"3\"/>\n");
            m_Game.MountRawLibraries();
            m_Game.App().m_bTutorialAdmin = TSTrue;
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            m_Player = Hero();
            Focus::SetFocusEntity(None);
        }
        void TearDown() override
        {
            Focus::SetFocusEntity(None);
            CReactionWorld::TearDown();
        }
        static void Variable(char const * a_pcName, int a_iValue)
        {
            if (a_iValue == g_iUnset)
                InfoSystem::RemoveGameVariable(bCString(a_pcName));
            else
                InfoSystem::SetGameVariable(bCString(a_pcName), a_iValue);
        }
        void Lockpicking(int a_iSuccess, int a_iFailed)
        {
            Variable("TE_Lockpick_Success", a_iSuccess);
            Variable("TE_Lockpick_Failed", a_iFailed);
        }
        void TaskAndState(char const * a_pcTask, char const * a_pcState)
        {
            Routine(m_Player)->SetCurrentTask(bCString(a_pcTask));
            Routine(m_Player)->SetCurrentState(bCString(a_pcState));
        }
        TSI32 Condition(char const * a_pcEvent)
        {
            return CallWith((std::string("TE_Condition_") + a_pcEvent).c_str(), m_Player, None, 0);
        }
        TSI32 Completed(char const * a_pcEvent, float a_fElapsed)
        {
            float fElapsed = a_fElapsed;
            return CallWith((std::string("TE_Completed_") + a_pcEvent).c_str(), m_Player, None,
                            reinterpret_cast<std::intptr_t>(&fElapsed));
        }
        void Skill(gESkill a_enuSkill, int a_iValue)
        {
            PSSkills(m_Player).Modify(a_enuSkill, a_iValue, gESkillModifier_SetToValue);
        }
        static gCTutorialEvent * Event(char const * a_pcName)
        {
            gCTutorialAdmin * pAdmin = gCTutorialAdmin::GetInstance();
            return pAdmin ? pAdmin->GetEvent(bCString(a_pcName)) : nullptr;
        }

        Entity m_Player;
    };
} // namespace

// The start of the lockpicking lesson: only for a first-level picker while
// a picking runs (the success count is 0 or more; -1 and unset mean none
// runs) and only until the whole lesson was completed once.
TEST_F(TutorialEvents, TheLockpickLessonStartsForAFirstLevelPickerWhilePicking)
{
    ASSERT_NE(Event("lockpickfinished"), nullptr);
    struct SCase
    {
        char const * m_pcName;
        int          m_iSkill;
        int          m_iSuccess;
        bool         m_bFinished;
        TSI32        m_iResult;
    } const arrCases[] = {
        {"picking begins", 1, 0, false, 1},
        {"a step solved", 1, 2, false, 1},
        {"no picking", 1, -1, false, 0},
        {"never set", 1, g_iUnset, false, 0},
        {"skilled beyond the lesson", 2, 0, false, 0},
        {"unskilled", 0, 0, false, 0},
        {"the lesson was completed", 1, 0, true, 0},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        Skill(gESkill_Misc_Lockpick, Case.m_iSkill);
        Lockpicking(Case.m_iSuccess, 0);
        Event("lockpickfinished")->SetIsCompleted(Case.m_bFinished);
        EXPECT_EQ(Condition("Lockpick_Start"), Case.m_iResult);
    }
}

// Each step of the lesson is done at its own count of solved steps, and
// abandoned after a broken pick or when no picking runs, unless its count
// was reached.
TEST_F(TutorialEvents, EachLockpickStepIsDoneAtItsCountAndAbandonedByABrokenPick)
{
    struct SCase
    {
        int   m_iSuccess;
        int   m_iFailed;
        TSI32 m_arrResults[4]; // Lockpick_Start, Success1, Success2, Success3
    } const arrCases[] = {
        {0, 0, {0, 0, 0, 0}},      {1, 0, {1, 0, 0, 0}},
        {2, 0, {0, 1, 0, 0}},      {3, 0, {0, 0, 1, 0}},
        {4, 0, {0, 0, 0, 1}},      {5, 0, {0, 0, 0, 0}},
        {1, 1, {1, -1, -1, -1}},   {3, 1, {-1, -1, 1, -1}},
        {-1, 0, {-1, -1, -1, -1}}, {g_iUnset, g_iUnset, {0, 0, 0, 0}},
        {0, 2, {0, 0, 0, 0}},
    };
    char const * const arrEvents[] = {"Lockpick_Start", "Lockpick_Success1", "Lockpick_Success2", "Lockpick_Success3"};
    for (SCase const & Case : arrCases)
    {
        Lockpicking(Case.m_iSuccess, Case.m_iFailed);
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(std::string(arrEvents[i]) + " success " + std::to_string(Case.m_iSuccess) + " failed " +
                         std::to_string(Case.m_iFailed));
            EXPECT_EQ(Completed(arrEvents[i], 0.0f), Case.m_arrResults[i]);
        }
    }
    // A broken pick starts its own lesson, which ends only by its duration;
    // the finishing lesson ends completed once its own duration passed.
    Lockpicking(0, 1);
    EXPECT_EQ(Condition("Lockpick_Failed"), 1);
    EXPECT_EQ(Completed("Lockpick_Failed", 100.0f), 0);
    Lockpicking(0, 0);
    EXPECT_EQ(Condition("Lockpick_Failed"), 0);
    EXPECT_EQ(Completed("Lockpick_Finished", 7.0f), 0);
    EXPECT_EQ(Completed("Lockpick_Finished", 7.5f), 1);
}

// The fight lessons by task, state, elapsed seconds and the counters: the
// goal first, then leaving the melee task (or browsing a page) abandons.
TEST_F(TutorialEvents, TheFightLessonsEndByTheirGoalBeforeTheirTask)
{
    struct SCase
    {
        char const * m_pcEvent;
        char const * m_pcTask;
        char const * m_pcState;
        float        m_fElapsed;
        int          m_iAttackCount;
        bool         m_bInventoryOpen;
        TSI32        m_iResult;
    } const arrCases[] = {
        {"Fight_Start", "PS_Melee", "PS_Melee_Loop", 5.0f, 0, false, 0},
        {"Fight_Start", "PS_Melee", "PS_Melee_Loop", 5.01f, 0, false, 1},
        {"Fight_Start", "PS_Normal", "PS_Normal_Loop", 5.01f, 0, false, 1},
        {"Fight_Start", "PS_Normal", "PS_Normal_Loop", 1.0f, 0, false, -1},
        {"Fight_ComboDone", "PS_Melee", "PS_Melee_Loop", 6.0f, 0, false, 1},
        {"Fight_End", "PS_Normal", "PS_Normal_Loop", 1.0f, 0, false, 0},
        {"Fight_End", "PS_Normal", "PS_Normal_Loop", 5.5f, 0, false, 1},
        {"Fight_Parade", "PS_Melee", "PS_Melee_Parade", 0.0f, 0, false, 1},
        {"Fight_Parade", "PS_Normal", "PS_Melee_Parade", 0.0f, 0, false, 1},
        {"Fight_Parade", "PS_Melee", "PS_Melee_Loop", 0.0f, 0, false, 0},
        {"Fight_Parade", "PS_Normal", "PS_Normal_Loop", 0.0f, 0, false, -1},
        {"Fight_Attack1", "PS_Melee", "PS_Melee_Loop", 0.0f, g_iUnset, false, 0},
        {"Fight_Attack1", "PS_Melee", "PS_Melee_Loop", 0.0f, 1, false, 1},
        {"Fight_Attack2", "PS_Melee", "PS_Melee_Loop", 0.0f, 1, false, 0},
        {"Fight_Attack2", "PS_Melee", "PS_Melee_Loop", 0.0f, 2, false, 1},
        {"Fight_Attack2", "PS_Normal", "PS_Normal_Loop", 0.0f, 1, false, -1},
        {"Fight_AttackLeft", "PS_Melee", "PS_Melee_AttackLeft", 0.0f, 0, false, 1},
        {"Fight_AttackLeft", "PS_Melee", "PS_Melee_AttackRight", 0.0f, 0, false, 0},
        {"Fight_AttackRight", "PS_Melee", "PS_Melee_AttackRight", 0.0f, 0, false, 1},
        {"Fight_AttackRight", "PS_Cast", "PS_Melee_AttackLeft", 0.0f, 0, false, -1},
        {"Fight_AttackLast", "PS_Melee", "PS_Melee_Attack", 0.0f, 0, false, 0},
        {"Fight_AttackLast", "PS_Normal", "PS_Melee_Attack", 0.0f, 0, false, -1},
        {"Parade", "PS_Melee", "PS_Melee_Parade", 0.0f, 0, true, 1},
        {"Parade", "PS_Melee", "PS_Melee_Loop", 0.0f, 0, true, -1},
        {"Parade", "PS_Melee", "PS_Melee_Loop", 0.0f, 0, false, 0},
        {"Combo", "PS_Melee", "PS_Melee_Attack", 0.0f, 0, false, 0},
        {"Combo", "PS_Melee", "PS_Melee_Loop", 0.0f, 0, false, -1},
        {"Combo_End", "PS_Melee", "PS_Melee_Loop", 5.5f, 0, true, 1},
        {"Combo_End", "PS_Melee", "PS_Melee_Loop", 1.0f, 0, true, -1},
        {"AdvancedAttack_End", "PS_Melee", "PS_Melee_Loop", 1.0f, 0, false, 0},
        {"AdvancedAttack_End", "PS_Melee", "PS_Melee_Loop", 1.0f, 0, true, -1},
        {"LeavingDemoArea", "PS_Normal", "PS_Normal_Loop", 0.0f, 0, false, 1},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string(Case.m_pcEvent) + " " + Case.m_pcTask + " " + Case.m_pcState + " " +
                     std::to_string(Case.m_fElapsed) + (Case.m_bInventoryOpen ? " inventory" : ""));
        TaskAndState(Case.m_pcTask, Case.m_pcState);
        Variable("TE_AttackCount", Case.m_iAttackCount);
        m_Hud.Close(gEHudPage_Inventory);
        if (Case.m_bInventoryOpen)
            m_Hud.Open(gEHudPage_Inventory);
        EXPECT_EQ(Completed(Case.m_pcEvent, Case.m_fElapsed), Case.m_iResult);
        // These lessons never start by themselves.
        EXPECT_EQ(Condition(Case.m_pcEvent), 0);
    }

    // The advanced attack waits for exactly fifteen combos.
    TaskAndState("PS_Melee", "PS_Melee_Loop");
    for (int iCount : {14, 15, 16})
    {
        Variable("TE_AdvancedAttack_ComboCount", iCount);
        EXPECT_EQ(Completed("AdvancedAttack", 0.0f), iCount == 15 ? 1 : 0) << iCount;
    }
    // A lesson that reads the seconds is given none: it runs on.
    TaskAndState("PS_Normal", "PS_Normal_Loop");
    EXPECT_EQ(CallWith("TE_Completed_Fight_Start", m_Player, None, 0), 0);
    EXPECT_EQ(CallWith("TE_Completed_Fight_Parade", m_Player, None, 0), -1) << "reads no seconds";
}

// Lessons of the player's task and state outside a fight: drawing and
// attacking, levitation, transformation, summoning.
TEST_F(TutorialEvents, TheTaskLessonsFollowThePlayersTaskAndState)
{
    struct SCase
    {
        char const * m_pcScript;
        char const * m_pcTask;
        char const * m_pcState;
        char const * m_pcFocusMode;
        TSI32        m_iResult;
    } const arrCases[] = {
        {"TE_Condition_DrawWeapon", "PS_Normal", "", "", 1},
        {"TE_Completed_DrawWeapon", "PS_Normal", "", "", 0},
        {"TE_Completed_DrawWeapon", "PS_Melee", "", "", 1},
        {"TE_Condition_Attack", "PS_Melee", "", "", 1},
        {"TE_Condition_Attack", "PS_Normal", "", "", 0},
        {"TE_Completed_Attack", "PS_Melee", "", "", 0},
        {"TE_Completed_Attack", "PS_Normal", "", "", -1},
        // No melee style: none of the special attacks is taught.
        {"TE_Condition_CounterAttack", "PS_Melee", "", "", 0},
        {"TE_Condition_SideAttack", "PS_Melee", "", "", 0},
        {"TE_Condition_PowerAttack", "PS_Melee", "", "", 0},
        {"TE_Condition_Levitate_Up", "PS_Levitate", "", "", 1},
        {"TE_Condition_Levitate_Up", "PS_Normal", "", "", 0},
        {"TE_Completed_Levitate_Up", "PS_Normal", "", "", -1},
        {"TE_Completed_Levitate_Up", "PS_Levitate", "", "", 0},
        {"TE_Completed_Levitate_End", "PS_Levitate", "", "", 0},
        {"TE_Completed_Levitate_End", "PS_Normal", "", "", -1},
        {"TE_Condition_Transform", "PS_Nautilus", "", "", 1},
        {"TE_Condition_Transform", "PS_Beast", "", "", 1},
        {"TE_Condition_Transform", "PS_Normal", "", "", 0},
        // No status effect lasts: the transformation is over.
        {"TE_Completed_Transform", "PS_Beast", "", "", 1},
        {"TE_Condition_Summon", "PS_Cast", "", "cast_skeleton", 1},
        {"TE_Condition_Summon", "PS_Cast", "", "cast_illusion", 1},
        {"TE_Condition_Summon", "PS_Cast", "", "cast_fireball", 0},
        {"TE_Condition_Summon", "PS_Normal", "", "cast_skeleton", 0},
        {"TE_Completed_Summon", "PS_Normal", "PS_Summon_Inferno", "", 1},
        {"TE_Completed_Summon", "PS_Cast", "PS_Summon_Skeleton", "", 1},
        {"TE_Completed_Summon", "PS_Cast", "PS_Cast_Loop", "", 0},
        {"TE_Completed_Summon", "PS_Normal", "PS_Normal_Loop", "", -1},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string(Case.m_pcScript) + " " + Case.m_pcTask + " " + Case.m_pcState + " " +
                     Case.m_pcFocusMode);
        TaskAndState(Case.m_pcTask, Case.m_pcState);
        Focus::SetFocusMode(bCString(Case.m_pcFocusMode));
        float fElapsed = 0.0f;
        EXPECT_EQ(CallWith(Case.m_pcScript, m_Player, None, reinterpret_cast<std::intptr_t>(&fElapsed)),
                  Case.m_iResult);
    }
    // The levitation lesson is not shown again once its end was completed.
    ASSERT_NE(Event("levitateend"), nullptr);
    TaskAndState("PS_Levitate", "");
    Event("levitateend")->SetIsCompleted(true);
    EXPECT_EQ(Condition("Levitate_Up"), 0);
}

// The page lessons: the inventory shown and closed, the pickpocket screen,
// and equipping a weapon while the inventory is open.
TEST_F(TutorialEvents, ThePageLessonsWatchTheirPages)
{
    struct SCase
    {
        char const * m_pcScript;
        gEHudPage    m_enuOpen;
        TSI32        m_iResult;
    } const arrCases[] = {
        {"TE_Condition_CloseInventory", gEHudPage_Inventory, 1}, {"TE_Condition_CloseInventory", gEHudPage_None, 0},
        {"TE_Completed_CloseInventory", gEHudPage_Inventory, 0}, {"TE_Completed_CloseInventory", gEHudPage_None, 1},
        {"TE_Completed_EquipWeapon", gEHudPage_Inventory, 0},    {"TE_Completed_EquipWeapon", gEHudPage_None, -1},
        {"TE_Condition_Pickpocket", gEHudPage_Pickpocket, 1},    {"TE_Condition_Pickpocket", gEHudPage_Inventory, 0},
        {"TE_Completed_Pickpocket", gEHudPage_Pickpocket, 0},    {"TE_Completed_Pickpocket", gEHudPage_None, 1},
        {"TE_Condition_CraftItem", gEHudPage_None, 0},           {"TE_Completed_CraftItem", gEHudPage_None, -1},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string(Case.m_pcScript) + " " + std::to_string(Case.m_enuOpen));
        m_Hud.Close(gEHudPage_Inventory);
        m_Hud.Close(gEHudPage_Pickpocket);
        if (Case.m_enuOpen != gEHudPage_None)
            m_Hud.Open(Case.m_enuOpen);
        float fElapsed = 0.0f;
        EXPECT_EQ(CallWith(Case.m_pcScript, m_Player, None, reinterpret_cast<std::intptr_t>(&fElapsed)),
                  Case.m_iResult);
    }

    // Equipping is taught to a player carrying a one-handed weapon or a
    // staff, not a bow.
    struct SWeapon
    {
        char const *  m_pcName;
        gEItemUseType m_enuUseType;
        TSI32         m_iResult;
    } const arrWeapons[] = {
        {"It_Bow", gEItemUseType_Bow, 0},
        {"It_Sword", gEItemUseType_1H, 1},
        {"It_Staff", gEItemUseType_Staff, 1},
    };
    EXPECT_EQ(Condition("EquipWeapon"), 0) << "nothing carried";
    for (SWeapon const & Weapon : arrWeapons)
    {
        SCOPED_TRACE(Weapon.m_pcName);
        MakeItem(Weapon.m_pcName, Weapon.m_enuUseType);
        ASSERT_GE(PSInventory(m_Player).AssureItems(Template(bCString(Weapon.m_pcName)), 1, gEStackType_Normal), 0);
        EXPECT_EQ(Condition("EquipWeapon"), Weapon.m_iResult);
    }
}

// Lowering the weapon is taught once no one attacks or threatens the
// player; the lesson ends done when the weapon is lowered and abandoned
// when an attacker turns on the player meanwhile.
TEST_F(TutorialEvents, LoweringTheWeaponWaitsUntilNoOneTargetsThePlayer)
{
    Entity const Wolf    = Fighter("Wolf", gESpecies_Wolf, gEGuild_None, gEAIMode_Attack);
    Entity const Bandit  = Fighter("Bandit", gESpecies_Human, gEGuild_None, gEAIMode_Threaten);
    Entity const Citizen = Fighter("Citizen", gESpecies_Human, gEGuild_None, gEAIMode_Routine);
    // An enemy's own target is friendly to the player only when it is the
    // player himself.
    AnswerFor("GetAttitude", "PC_Hero", "PC_Hero", 1);
    AnswerFor("GetAttitude", "Citizen", "PC_Hero", 2);
    struct SCase
    {
        char const * m_pcName;
        Entity       m_WolfTarget;
        Entity       m_BanditTarget;
        Entity       m_CitizenTarget;
        TSI32        m_iCondition;
    } const arrCases[] = {
        {"no one targets anyone", None, None, None, 1},
        {"an attacker targets the player", m_Player, None, None, 0},
        {"a threatener targets the player", None, m_Player, None, 0},
        {"the attacker targets someone else", Citizen, None, None, 1},
        {"a bystander targets the player", None, None, m_Player, 1},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        Target(Wolf, Case.m_WolfTarget);
        Target(Bandit, Case.m_BanditTarget);
        Target(Citizen, Case.m_CitizenTarget);
        Entity::ClearEntityLists();
        EXPECT_EQ(Condition("LowerWeapon"), Case.m_iCondition);
        TaskAndState("PS_Melee", "PS_Melee_Loop");
        EXPECT_EQ(Completed("LowerWeapon", 0.0f), Case.m_iCondition == 1 ? 0 : -1);
        TaskAndState("PS_Normal", "PS_Normal_Loop");
        EXPECT_EQ(Completed("LowerWeapon", 0.0f), 1) << "the weapon is down";
    }
}

// Taking and looting: the focus decides, and leaving the interaction
// abandons the lesson.
TEST_F(TutorialEvents, TakingAndLootingFollowTheFocusAndTheInteraction)
{
    Entity const Dead = Fighter("Corpse", gESpecies_Human, gEGuild_None, gEAIMode_Dead);
    Entity const Live = Fighter("Walker", gESpecies_Human, gEGuild_None, gEAIMode_Routine);
    struct SCase
    {
        char const * m_pcName;
        Entity       m_Focus;
        char const * m_pcTask;
        char const * m_pcState;
        TSI32        m_iCondition;
        TSI32        m_iCompleted;
    } const arrCases[] = {
        {"a dead body in focus", Dead, "PS_Normal", "PS_Normal_Loop", 1, 0},
        {"a dead body while fighting", Dead, "PS_Melee", "PS_Melee_Loop", 0, -1},
        {"the body's interaction runs", Live, "PS_Normal", "ZS_Interact_Interact", 0, 0},
        {"just before the interaction", None, "PS_Normal", "ZS_Interact_PreInteract", 0, 0},
        {"walked away", Live, "PS_Normal", "PS_Normal_Loop", 0, -1},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        Focus::SetFocusEntity(Case.m_Focus);
        TaskAndState(Case.m_pcTask, Case.m_pcState);
        EXPECT_EQ(Condition("Loot"), Case.m_iCondition);
        EXPECT_EQ(Completed("Loot", 0.0f), Case.m_iCompleted);
        // No item is in focus: the taking lesson waits on the interaction.
        EXPECT_EQ(Condition("TakeItem"), 0);
        EXPECT_EQ(Completed("TakeItem", 0.0f), std::string(Case.m_pcState).rfind("ZS_Interact", 0) == 0 ? 0 : -1);
    }
}
