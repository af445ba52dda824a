/*
 * Calls story script commands by name and checks both the integer each one answers and the state
 * it leaves in skills, playing time, guild, routine or screen overlay. Most tests walk a local
 * table of cases, with the expected values written out beside the input. Where a table runs
 * against one shared entity, the order of its rows matters, because each row starts from what the
 * row before it left. Calls made with None check the answer when there is nobody to act on.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "script_saga/ts_effectstate.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    class StoryCommands : public CInteractionWorld
    {
    protected:
        // SettersByName later expects this same name back as the routine that
        // SetRoutineContinueRoutine leaves on a fighter.
        StoryCommands() : CInteractionWorld({"ContinueRoutine"}) {}
        void TearDown() override
        {
            // The world time is injected through a static call, so it does not go away with the
            // fixture object. Putting -1 back here, before the base class tears the world down,
            // keeps the last hour of the clock test from reaching whatever runs next.
            Entity::InjectWorldTime(-1.0f);
            CInteractionWorld::TearDown();
        }
        // Reads the stored base value from the skills component. The component is used without a
        // check, so the entity passed must carry one.
        static TSI32 Skill(Entity const & a_Entity, gESkill a_enuSkill)
        {
            return Get<gCSkills_PS>(a_Entity)->GetSkillBaseValue(a_enuSkill);
        }
    };
} // namespace

// A level sets hit points to 30 per level, dexterity and strength to 5,
// the six protections to 4 per level, and the eight fighting and magic
// skills to the level's tier. Levels outside 1 to 1000 count as the
// nearest of them.
TEST_F(StoryCommands, SetSkillsToLevelByTier)
{
    struct SCase
    {
        TSI32 iArgument;
        TSI32 iLevel;
        TSI32 iTier;
    };
    // The rows sit on both sides of each tier edge: up to level 4 is tier 2, 5 to 8 is 4, 9 to 16
    // is 6, 17 to 24 is 8, and from 25 on it is 10. The last three rows lie outside the range: -5
    // and 0 become level 1, INT_MAX becomes 1000.
    SCase const   arrCases[]       = {{4, 4, 2},   {5, 5, 4},    {8, 8, 4},  {9, 9, 6}, {16, 16, 6},        {17, 17, 8},
                                      {24, 24, 8}, {25, 25, 10}, {-5, 1, 2}, {0, 1, 2}, {INT_MAX, 1000, 10}};
    gESkill const arrTiered[]      = {gESkill_Combat_Axe,    gESkill_Combat_Bow,   gESkill_Combat_CrossBow,
                                      gESkill_Combat_Staff,  gESkill_Combat_Sword, gESkill_Magic_Fireball,
                                      gESkill_Magic_Missile, gESkill_Magic_Frost};
    gESkill const arrProtections[] = {gESkill_Prot_Blunt, gESkill_Prot_Edge,  gESkill_Prot_Fire,
                                      gESkill_Prot_Ice,   gESkill_Prot_Magic, gESkill_Prot_Point};
    for (SCase const & Case : arrCases)
    {
        Entity const Npc = Fighter("Brogar");
        EXPECT_EQ(Call("SetSkillsToLevel", Npc, None, Case.iArgument), 1);
        EXPECT_EQ(Skill(Npc, gESkill_Stat_LV), Case.iLevel) << Case.iArgument;
        // The maximum and the current hit points must both move, so a fighter raised to level 24
        // stands at 720 of 720.
        EXPECT_EQ(Skill(Npc, gESkill_Stat_HP), 30 * Case.iLevel) << Case.iArgument;
        EXPECT_EQ(Skill(Npc, gESkill_Atrib_HP), 30 * Case.iLevel) << Case.iArgument;
        // The skills component bounds the attributes themselves.
        TSI32 const iAttribute = 5 * Case.iLevel < 200 ? 5 * Case.iLevel : 200;
        // Level 25 gives 125, while level 1000 would give 5000 and is expected at the bound of
        // 200.
        EXPECT_EQ(Skill(Npc, gESkill_Stat_DEX), iAttribute) << Case.iArgument;
        EXPECT_EQ(Skill(Npc, gESkill_Stat_STR), iAttribute) << Case.iArgument;
        for (gESkill const enuSkill : arrTiered)
            EXPECT_EQ(Skill(Npc, enuSkill), Case.iTier) << Case.iArgument << " skill " << enuSkill;
        // No such bound is expected for protections: level 1000 gives 4000.
        for (gESkill const enuSkill : arrProtections)
            EXPECT_EQ(Skill(Npc, enuSkill), 4 * Case.iLevel) << Case.iArgument << " skill " << enuSkill;
    }
    EXPECT_EQ(Call("SetSkillsToLevel", None, None, 24), 1) << "nobody to raise";
}

// The clock moves on to the hour asked, the next day when that hour has
// come already; the player is refilled. Hours from data outside the day
// wrap around it, negative ones count as midnight.
TEST_F(StoryCommands, JumpPlayerTimeToTheHour)
{
    Entity const Player = Hero();
    struct SCase
    {
        float fNow;
        TSI32 iHour;
        float fJump;
    };
    // From 22 to 8 the jump is 8 - 22 + 24 = 10 hours, and from 8 to 8 a full 24. Hour 32 wraps to
    // 8, so 6 to 32 is 2 hours. Both -3 and 24 mean midnight, 18 hours after 6.
    SCase const arrCases[] = {{6.0f, 8, 2.0f},  {8.0f, 8, 24.0f},  {22.0f, 8, 10.0f},
                              {6.0f, 32, 2.0f}, {6.0f, -3, 18.0f}, {6.0f, 24, 18.0f}};
    for (SCase const & Case : arrCases)
    {
        // The previous case moved the playing time on, so each one starts again from the same
        // value and only the difference is compared.
        SetPlayingTime(3600.0);
        Entity::InjectWorldTime(Case.fNow);
        // Current hit points and mana are put below their maxima in each case, since the call
        // before has refilled them and a missing refill would otherwise go unnoticed.
        SetSkill(Player, gESkill_Stat_HP, 200);
        SetSkill(Player, gESkill_Atrib_HP, 10);
        SetSkill(Player, gESkill_Stat_MP, 50);
        SetSkill(Player, gESkill_Atrib_MP, 1);
        float const fBefore = Entity::GetPlayingTime();
        EXPECT_EQ(Call("JumpPlayerTime", None, None, Case.iHour), 1);
        EXPECT_NEAR(Entity::GetPlayingTime() - fBefore, Case.fJump, 0.01f) << Case.fNow << " to " << Case.iHour;
        EXPECT_EQ(Skill(Player, gESkill_Atrib_HP), 200);
        EXPECT_EQ(Skill(Player, gESkill_Atrib_MP), 50);
    }
}

// Further than 500 apart, not at exactly 500.
TEST_F(StoryCommands, IsNotNearEntityBeyond500)
{
    Entity const Self = Fighter("Self");
    struct SCase
    {
        float fDistance;
        TSI32 iResult;
    };
    SCase const arrCases[] = {{0.0f, 0}, {500.0f, 0}, {500.1f, 1}, {3000.0f, 1}};
    for (SCase const & Case : arrCases)
    {
        // The offset lies along z alone, so fDistance is the true separation as long as Self
        // stands at the origin.
        Entity const Other =
            Fighter("Other", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0.0f, 0.0f, Case.fDistance));
        EXPECT_EQ(Call("IsNot_NearEntity", Self, Other), Case.iResult) << Case.fDistance;
    }
}

// Two hints by number; any other number starts nothing and answers 0.
TEST_F(StoryCommands, StartInfoTutorialByNumber)
{
    struct SCase
    {
        TSI32        iArgument;
        TSI32        iResult;
        char const * pcLine;
    };
    SCase const arrCases[] = {{1, 1, "StartEvent:None:openinventory:1"},
                              {2, 1, "StartEvent:None:drawweapon:1"},
                              {0, 0, nullptr},
                              {3, 0, nullptr},
                              {-1, 0, nullptr}};
    for (SCase const & Case : arrCases)
    {
        // Empties the log first, so that the lines taken after the call belong to this case alone.
        ScriptLog::Take();
        EXPECT_EQ(Call("StartInfoTutorial", None, None, Case.iArgument), Case.iResult) << Case.iArgument;
        std::vector<std::string> const arrStarted = Of(ScriptLog::Take(), "StartEvent");
        // The whole list is compared, so a second event fails the case as well as a wrong one. A
        // null pcLine stands for an empty list and is tested first, because a std::string must not
        // be built from null.
        EXPECT_EQ(arrStarted, Case.pcLine ? std::vector<std::string>{Case.pcLine} : std::vector<std::string>{})
            << Case.iArgument;
    }
}

// Guilds, attitude locks and damage calculation by name.
TEST_F(StoryCommands, SettersByName)
{
    Entity const Rhobar = Fighter("Rhobar");
    struct SGuild
    {
        char const * pcScript;
        gEGuild      enuGuild;
    };
    SGuild const arrGuilds[] = {{"SetGuild_Don", gEGuild_Don},
                                {"SetGuild_Inq", gEGuild_Inq},
                                {"SetGuild_Mag", gEGuild_Mag},
                                {"SetGuild_Pir", gEGuild_Pir}};
    for (SGuild const & Case : arrGuilds)
    {
        EXPECT_EQ(Call(Case.pcScript, Rhobar), 1);
        EXPECT_EQ(Npc(Rhobar)->GetGuild().GetValue(), Case.enuGuild) << Case.pcScript;
    }
    // The friendly lock goes first, so that the None expected afterwards shows a lock being
    // cleared. The spelling "Attidude" is part of the name the script is called by.
    EXPECT_EQ(Call("OnQuest_SetAttidudeLock_Friend", Rhobar), 1);
    EXPECT_EQ(Npc(Rhobar)->GetAttitudeLock().GetValue(), gEAttitude_Friendly);
    EXPECT_EQ(Call("OnQuest_SetAttidudeLock_None", Rhobar), 1);
    EXPECT_EQ(Npc(Rhobar)->GetAttitudeLock().GetValue(), gEAttitude_None);
    struct SDamage
    {
        char const *            pcScript;
        gEDamageCalculationType enuType;
    };
    // Normal comes last, so it has to replace Immortal and cannot pass merely by being there
    // already.
    SDamage const arrDamage[] = {{"OnQuest_SetDamageCalculationType_Monster", gEDamageCalculationType_Monster},
                                 {"OnQuest_SetDamageCalculationType_Immortal", gEDamageCalculationType_Immortal},
                                 {"OnQuest_SetDamageCalculationType_Normal", gEDamageCalculationType_Normal}};
    for (SDamage const & Case : arrDamage)
    {
        EXPECT_EQ(Call(Case.pcScript, Rhobar), 1);
        EXPECT_EQ(Npc(Rhobar)->GetDamageCalculationType().GetValue(), Case.enuType) << Case.pcScript;
    }
    EXPECT_EQ(Call("SetRoutineContinueRoutine", Rhobar), 1);
    EXPECT_EQ(PSRoutine(Rhobar).GetRoutine(), bCString("ContinueRoutine"));
    EXPECT_EQ(Call("EndOfStory_Demo", None), 1);
}

// The outcome of the last fight against the player, only when it was a
// duel.
TEST_F(StoryCommands, DuelOutcomes)
{
    Entity const Duelist = Fighter("Duelist");
    struct SCase
    {
        gEReason enuReason;
        gEFight  enuFight;
        TSI32    iLost, iWon, iCancel, iNotWon;
    };
    // NotWon is not the opposite of Won: a lost or cancelled duel answers 1, but with no fight or
    // one still running both answer 0. The last row is a lost fight that was no duel, and all four
    // answer 0.
    SCase const arrCases[] = {
        {gEReason_Duel, gEFight_Lost, 1, 0, 0, 1},    {gEReason_Duel, gEFight_Won, 0, 1, 0, 0},
        {gEReason_Duel, gEFight_Cancel, 0, 0, 1, 1},  {gEReason_Duel, gEFight_None, 0, 0, 0, 0},
        {gEReason_Duel, gEFight_Running, 0, 0, 0, 0}, {gEReason_None, gEFight_Lost, 0, 0, 0, 0},
    };
    for (SCase const & Case : arrCases)
    {
        Npc(Duelist)->SetLastPlayerAR(bTPropertyContainer<gEReason>(Case.enuReason));
        Npc(Duelist)->SetLastFightAgainstPlayer(bTPropertyContainer<gEFight>(Case.enuFight));
        EXPECT_EQ(Call("IsDuel_Lost", Duelist), Case.iLost) << Case.enuReason << "/" << Case.enuFight;
        EXPECT_EQ(Call("IsDuel_Won", Duelist), Case.iWon) << Case.enuReason << "/" << Case.enuFight;
        EXPECT_EQ(Call("IsDuel_Cancel", Duelist), Case.iCancel) << Case.enuReason << "/" << Case.enuFight;
        EXPECT_EQ(Call("IsDuel_NotWon", Duelist), Case.iNotWon) << Case.enuReason << "/" << Case.enuFight;
    }
    // The last row left the fight as Lost, so the None read next can only come from this call.
    EXPECT_EQ(Call("OnQuest_ClearNPCmemory", Duelist), 1);
    EXPECT_EQ(Npc(Duelist)->GetLastFightAgainstPlayer().GetValue(), gEFight_None);
    EXPECT_EQ(Call("IsDuel_NotWon", None), 0) << "nobody";
}

// The AI result lock: 0 and 1 set it, other values change nothing.
TEST_F(StoryCommands, LockAIResultOnlyForZeroAndOne)
{
    Entity const Locked = Fighter("Locked");
    struct SCase
    {
        TSI32 iArgument;
        TSI32 iResult;
        bool  bLocked;
    };
    // The order carries the test: 2 follows 1 and must leave the lock on, -1 follows 0 and must
    // leave it off. Both refused values answer 0.
    SCase const arrCases[] = {{1, 1, true}, {2, 0, true}, {0, 1, false}, {-1, 0, false}, {1, 1, true}};
    for (SCase const & Case : arrCases)
    {
        EXPECT_EQ(Call("OnQuest_LockAIResult", Locked, None, Case.iArgument), Case.iResult) << Case.iArgument;
        EXPECT_EQ(Routine(Locked)->GetLockAIResult(), Case.bLocked) << Case.iArgument;
    }
}

// The black screen blends in over a second and stays until it is stopped;
// then it blends out over a second, or, started abruptly ending, is gone at
// once.
TEST_F(StoryCommands, BlackScreen)
{
    effectstate::KnownImageEffects({"OverlayBlackScreen"});
    eCImageFilterAdmin const * pAdmin = eCImageFilterAdmin::GetInstance();
    // An assertion that ends the test, because the pointer is dereferenced below.
    ASSERT_NE(pAdmin, nullptr);
    struct SCase
    {
        char const * pcStart;
        char const * pcAfterStop;
    };
    for (SCase const & Case :
         {SCase{"StartBlackScreen", "OverlayBlackScreen"}, SCase{"StartBlackScreen_AbruptBlendOut", ""}})
    {
        EXPECT_EQ(Call(Case.pcStart, None), 1) << Case.pcStart;
        // Half of the one-second blend has passed, hence the blend value of 0.5.
        effectstate::AdvanceOverlay(0.5f);
        EXPECT_EQ(effectstate::Overlay(), "OverlayBlackScreen") << Case.pcStart;
        EXPECT_NEAR(pAdmin->GetOverlayBlendValue(), 0.5f, 1e-5f) << Case.pcStart;
        effectstate::AdvanceOverlay(30.0f);
        EXPECT_EQ(effectstate::Overlay(), "OverlayBlackScreen") << Case.pcStart;
        EXPECT_EQ(Call("StopBlackScreen", None), 1);
        // Read before time advances again, which is what tells the two starts apart: the plain one
        // still shows its overlay while blending out, the abrupt one shows none.
        EXPECT_EQ(effectstate::Overlay(), Case.pcAfterStop) << Case.pcStart;
        // Slightly more than the one-second blend-out, so the plain overlay is gone too and the
        // next case starts with an empty screen.
        effectstate::AdvanceOverlay(1.1f);
        EXPECT_EQ(effectstate::Overlay(), "") << Case.pcStart;
    }
}
