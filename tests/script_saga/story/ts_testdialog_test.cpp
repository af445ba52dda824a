#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_psnpc.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    class TestFights : public CInteractionWorld
    {
    protected:
        TestFights() : CInteractionWorld({"ContinueRoutine", "EquipBestMeleeWeapon"}) {}
        // The player targeting a fighter with a combat system.
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            m_pSword   = MakeItem("It_1H_Sword", gEItemUseType_1H);
            m_Player   = Hero();
            m_Opponent = Fighter("Trainer");
            Add<gCCombatSystem_PS>(m_Opponent);
            PSNpc(m_Player).SetCurrentTarget(m_Opponent);
        }
        static TSI32 Skill(Entity const & a_Fighter, gESkill a_enuSkill)
        {
            return Get<gCSkills_PS>(a_Fighter)->GetSkillBaseValue(a_enuSkill);
        }
        static std::string FightAI(Entity const & a_Fighter)
        {
            return Get<gCCombatSystem_PS>(a_Fighter)->GetActiveFightAI().GetText();
        }

        eCTemplateEntity * m_pSword = nullptr;
        Entity             m_Player, m_Opponent;
    };
} // namespace

// The difficulty picks the opponent's combat AI; any other number changes
// nothing and still answers 1.
TEST_F(TestFights, TheDifficultyPicksTheOpponentsCombatAI)
{
    struct SCase
    {
        TSI32        m_iDifficulty;
        char const * m_pcAI;
    } const arrCases[] = {{2, "Middle_Active"}, {0, "Middle_Active"}, {1, "Easy_Active"},
                          {4, "Easy_Active"},   {3, "Hard_Active"},   {-1, "Hard_Active"}};
    for (SCase const & Case : arrCases)
    {
        EXPECT_EQ(Call("SetCombatAI", None, None, Case.m_iDifficulty), 1) << Case.m_iDifficulty;
        EXPECT_EQ(FightAI(m_Opponent), Case.m_pcAI) << Case.m_iDifficulty;
    }
}

// A fight arms both with a sword, gives both 20 strength and 500 full hit
// points, equips the opponent, and the player only when he wields nothing;
// then the opponent attacks the player.
TEST_F(TestFights, StartingAFightArmsAndLevelsBoth)
{
    EXPECT_EQ(Call("StartTestFight", None), 1);
    for (Entity const & Fighter : {m_Opponent, m_Player})
    {
        std::string const strName = ScriptLog::NameOf(Fighter);
        EXPECT_EQ(Held(Fighter, m_pSword), 1) << strName;
        EXPECT_EQ(Skill(Fighter, gESkill_Stat_STR), 20) << strName;
        EXPECT_EQ(Skill(Fighter, gESkill_Atrib_HP), 500) << strName;
        EXPECT_EQ(Skill(Fighter, gESkill_Stat_HP), 500) << strName;
    }
    EXPECT_EQ(CallsOf("EquipBestMeleeWeapon"),
              (std::vector<std::string>{"EquipBestMeleeWeapon:Trainer:None:0", "EquipBestMeleeWeapon:PC_Hero:None:0"}));
    EXPECT_EQ(Routine(m_Opponent)->GetAIMode().GetValue(), gEAIMode_Attack);

    // Wielding a weapon already: the player keeps it, and a second fight
    // adds no second sword.
    Calls();
    Get<gCInventory_PS>(m_Player)->EquipStackToSlot(0, gEEquipSlot_MeleeWeapon);
    EXPECT_EQ(Call("StartTestFight", None), 1);
    EXPECT_EQ(CallsOf("EquipBestMeleeWeapon"), std::vector<std::string>{"EquipBestMeleeWeapon:Trainer:None:0"});
    EXPECT_EQ(Held(m_Player, m_pSword), 1);
}

// The sword skill goes to the opponent, at least 1; with the player as self
// to the player; another fighter named gets the same once more.
TEST_F(TestFights, CombatSkillsGoToTheOpponentOrThePlayer)
{
    struct SCase
    {
        TSI32 m_iArgument;
        TSI32 m_iSkill;
    } const arrCases[] = {{7, 7}, {0, 1}, {-3, 1}, {1, 1}};
    for (SCase const & Case : arrCases)
    {
        EXPECT_EQ(Call("SetCombatSkills", None, None, Case.m_iArgument), 1);
        EXPECT_EQ(Skill(m_Opponent, gESkill_Combat_Sword), Case.m_iSkill) << Case.m_iArgument;
    }
    EXPECT_EQ(Held(m_Player, m_pSword), 1) << "the player is armed";
    EXPECT_EQ(Call("SetCombatSkills", m_Player, None, 5), 1);
    EXPECT_EQ(Skill(m_Player, gESkill_Combat_Sword), 5) << "self is the player";
    EXPECT_EQ(Skill(m_Opponent, gESkill_Combat_Sword), 1);
    EXPECT_EQ(Call("SetCombatSkills", m_Player, m_Opponent, 6), 1);
    EXPECT_EQ(Skill(m_Player, gESkill_Combat_Sword), 6);
    EXPECT_EQ(Skill(m_Opponent, gESkill_Combat_Sword), 6) << "the second fighter";
}

// Without a target nothing is set and every script still answers 1.
TEST_F(TestFights, WithoutATargetNothingHappens)
{
    PSNpc(m_Player).SetCurrentTarget(None);
    EXPECT_EQ(Call("SetCombatAI", None, None, 3), 1);
    EXPECT_EQ(Call("SetCombatSkills", None, None, 4), 1);
    EXPECT_EQ(Call("StartTestFight", None), 1);
    EXPECT_EQ(FightAI(m_Opponent), "");
    EXPECT_EQ(Skill(m_Opponent, gESkill_Stat_STR), Skill(Fighter("Fresh"), gESkill_Stat_STR));
}
