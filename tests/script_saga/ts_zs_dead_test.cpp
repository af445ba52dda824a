// The end of a fight for the loser: what Kill and Defeat record, the
// experience given once, the player's game over, and the dying, lying
// dead and unconscious states.

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptachievement.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/music/ts_achievementadmin.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    class Death : public CReactionWorld
    {
    protected:
        Death()
            : CReactionWorld({"IsHumanoid", "IsInPlayerParty", "Interrupt", "RemoveNonCombatItems", "GiveXP",
                              "SetCurrentDestinationPoint", "OnPlayerDeadEndBoss"})
        {
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            AnswerFor("IsHumanoid", "", 1);
            ResetVoiceLineMemory();
            Focus::Forget();
        }
        void TearDown() override
        {
            Focus::Forget();
            ResetVoiceLineMemory();
            CReactionWorld::TearDown();
        }
        static void RunState(Entity const & a_Self, char const * a_pcState)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            Unit.SetCurrentAIState(bCString(a_pcState));
            gCScriptAdmin::GetInstance()->RunScriptState(bCString(a_pcState), Unit.GetStack(), &Unit);
        }
        static void Attacker(Entity const & a_Self, Entity const & a_Attacker)
        {
            Npc(a_Self)->SetCurrentAttackerEntity(eCEntityProxy(a_Attacker.GetInstance()));
        }
        Entity Victim(char const * a_pcName, gESpecies a_enuSpecies = gESpecies_Human)
        {
            Entity const Result = Fighter(a_pcName, a_enuSpecies);
            Get<gCSkills_PS>(Result)->SetSkillBaseValue(gESkill_Stat_HP, 200);
            PSSkills(Result).Modify(gESkill_Atrib_HP, 100, gESkillModifier_SetToValue);
            return Result;
        }
        static bool Has(std::vector<std::string> const & a_arrLog, std::string const & a_strLine)
        {
            return std::find(a_arrLog.begin(), a_arrLog.end(), a_strLine) != a_arrLog.end();
        }
    };
} // namespace

// A kill by the player: the last word said (so no death effect), hit
// points 0, dead, the time kept, the victim out of its party, experience
// once, the achievement; a beast killed by an NPC gets its death effect
// and gives no experience.
TEST_F(Death, KillRecordsTheDeath)
{
    Entity const Player = Hero(bCVector(0, 0, 300));
    Entity const Self   = Victim("Victim");
    SetPlayingTime(2000.0);
    EXPECT_EQ(Call("Kill", Player, Self), 1);
    EXPECT_EQ(PSSkills(Self).GetTotal(gESkill_Atrib_HP), 0);
    EXPECT_EQ(ModeOf(Self), gEAIMode_Dead);
    EXPECT_FLOAT_EQ(Npc(Self)->GetLastFightTimestamp(), 2000.0f);
    EXPECT_TRUE(Npc(Self)->GetDefeatedByPlayer());
    std::vector<std::string> const arrLog = ScriptLog::Take();
    EXPECT_TRUE(Has(arrLog, "StartSaySVM:Victim:None:Dead:0:0"));
    EXPECT_TRUE(std::none_of(arrLog.begin(), arrLog.end(),
                             [](std::string const & a_strLine)
                             { return a_strLine.compare(0, 12, "StartEffect:") == 0; }));
    EXPECT_TRUE(Has(arrLog, "StartEvent:None:lowerweapon:0"));
    EXPECT_TRUE(Has(arrLog, "OnHandleNPCKilled:Victim"));
    EXPECT_EQ(CallsOf("GiveXP"), std::vector<std::string>{"GiveXP:Victim:PC_Hero:-1"});
    EXPECT_EQ(CallsOf("Interrupt"), std::vector<std::string>{"Interrupt:Victim:None:0"});
    EXPECT_EQ(CallsOf("SetCurrentDestinationPoint"),
              std::vector<std::string>{"SetCurrentDestinationPoint:Victim:None:0"});
    Calls();
    EXPECT_EQ(Call("Kill", Player, Self), 1);
    EXPECT_TRUE(CallsOf("GiveXP").empty()) << "experience once";

    Entity const Wolf   = Victim("Wolf", gESpecies_Wolf);
    Entity const Hunter = Fighter("Hunter");
    AnswerFor("IsHumanoid", "Wolf", 0);
    Npc(Wolf)->SetEffectSpecies(bCString("Wolf"));
    Calls();
    ScriptLog::Take();
    EXPECT_EQ(Call("Kill", Hunter, Wolf), 1);
    EXPECT_EQ(Logged("StartEffect"), std::vector<std::string>{"StartEffect:Wolf:eff_creature_Wolf_die_01"});
    EXPECT_TRUE(CallsOf("GiveXP").empty()) << "not the player's side";
    EXPECT_FALSE(Npc(Wolf)->GetDefeatedByPlayer());
}

// The achievements count the monsters the player kills: a human he kills,
// or a monster another kills, leaves the counter alone; his first monster
// counts one and achieves the first kill.
TEST_F(Death, APlayersKillOfAMonsterCountsForTheAchievements)
{
    class CKillAchievements : public gCAchievementAdmin
    {
    public:
        CKillAchievements()
        {
            gCAchievement & Record          = m_mapAchievements[4];
            Record.AccessID()               = 4;
            Record.AccessFriendlyName()     = Achievement::ms_pcFirstKill;
            gSAchievementProperty & Counter = m_mapProperties[0x10000003];
            Counter.m_u32ID                 = 0x10000003;
            Counter.m_enuType               = gEPropertyType_Int32;
            Counter.m_strFriendlyName       = Achievement::ms_pcMonstersKilled;
        }
        TSI32 Kills() const
        {
            TSI32 iKills = -1;
            GetProperty(0x10000003, iKills);
            return iKills;
        }
    };
    auto * pAdmin = new CKillAchievements;
    ASSERT_EQ(gCAchievementAdmin::GetInstance(), pAdmin);
    Entity const Player = Hero(bCVector(0, 0, 300));
    Entity const Hunter = Fighter("Hunter");
    Entity const Human  = Victim("Victim");
    Entity const Bones  = Victim("Bones", gESpecies_Skeleton);
    Entity const Other  = Victim("Other", gESpecies_Skeleton);
    for (Entity const & Monster : {Bones, Other})
        Npc(Monster)->AccessDamageCalculationType() = gEDamageCalculationType_Monster;

    EXPECT_EQ(Call("Kill", Player, Human), 1);
    EXPECT_EQ(Call("Kill", Hunter, Other), 1);
    EXPECT_EQ(pAdmin->Kills(), 0) << "a human, and a monster killed by another";
    EXPECT_FALSE(pAdmin->GetAchieved(4));
    EXPECT_EQ(Call("Kill", Player, Bones), 1);
    EXPECT_EQ(pAdmin->Kills(), 1);
    EXPECT_TRUE(pAdmin->GetAchieved(4));
    pAdmin->ReleaseReference();
}

// Defeated by the player: 5 % of the maximum back, down, experience and
// the lost fight remembered; the kill that follows gives no experience;
// a running fight the player did not win is forgotten.
TEST_F(Death, DefeatThenKillGivesExperienceOnce)
{
    Entity const Player = Hero(bCVector(0, 0, 300));
    Entity const Self   = Victim("Victim");
    PSSkills(Self).Modify(gESkill_Atrib_HP, 0, gESkillModifier_SetToValue);
    EXPECT_EQ(Call("Defeat", Player, Self), 1);
    EXPECT_EQ(PSSkills(Self).GetTotal(gESkill_Atrib_HP), 10);
    EXPECT_EQ(ModeOf(Self), gEAIMode_Down);
    EXPECT_EQ(Npc(Self)->GetLastFightAgainstPlayer().GetValue(), gEFight_Lost);
    EXPECT_EQ(CallsOf("GiveXP").size(), 1u);
    Calls();
    EXPECT_EQ(Call("Kill", Player, Self), 1);
    EXPECT_TRUE(CallsOf("GiveXP").empty());

    Entity const Brawler = Victim("Brawler");
    Entity const Other   = Fighter("Other");
    Npc(Brawler)->SetLastFightAgainstPlayer(bTPropertyContainer<gEFight>(gEFight_Running));
    EXPECT_EQ(Call("Defeat", Other, Brawler), 1);
    EXPECT_EQ(Npc(Brawler)->GetLastFightAgainstPlayer().GetValue(), gEFight_None);
    EXPECT_FALSE(Npc(Brawler)->GetDefeatedByPlayer());
}

// The player's death: the game page, the free camera on him, nothing in
// focus, the game-over line, and his party dissolved.
TEST_F(Death, PlayerGameOver)
{
    Entity const Player    = Hero();
    Entity const Companion = Fighter("Companion", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 200));
    ASSERT_TRUE(PSParty(Player).AddToParty(Companion));
    Get<gCParty_PS>(Companion)->SetPartyMemberType(bTPropertyContainer<gEPartyMemberType>(gEPartyMemberType_Party));
    Get<gCParty_PS>(Companion)->SetWaiting(true);
    Entity const Killer = Fighter("Killer");
    ScriptLog::Take();
    EXPECT_EQ(Call("Kill", Killer, Player), 1);
    std::vector<std::string> const arrLog = ScriptLog::Take();
    EXPECT_TRUE(Has(arrLog, "Open:None:1"));
    EXPECT_TRUE(Has(arrLog, "SetCameraTarget:PC_Hero:None"));
    EXPECT_TRUE(Has(arrLog, "SetCurrentCameraByName:PC_Hero:cam_free:0"));
    EXPECT_FALSE(Has(arrLog, "StartEvent:None:lowerweapon:0")) << "no tutorial for the player";
    EXPECT_EQ(std::string(Focus::GetFocusMode().GetText()), "none");
    EXPECT_EQ(Focus::GetFocusEntity(), None);
    EXPECT_EQ(HudLogLines(m_Hud).GetCount(), 1);
    EXPECT_EQ(Get<gCParty_PS>(Companion)->GetPartyMemberType().GetValue(), gEPartyMemberType_None);
    EXPECT_FALSE(Get<gCParty_PS>(Companion)->GetWaiting());
}

// Entered for a body already dead, the state neither kills again nor
// plays the death move; otherwise the kill comes first. Both lie in the
// dead loop, watched by OnDead.
TEST_F(Death, DeadStateKillsOnlyTheLiving)
{
    Entity const Killer = Fighter("Killer");
    Entity const Corpse = Victim("Corpse");
    Routine(Corpse)->SetAIMode(gEAIMode_Dead);
    Attacker(Corpse, Killer);
    RunState(Corpse, "ZS_Dead");
    EXPECT_TRUE(CallsOf("Interrupt").empty()) << "no second kill";
    EXPECT_EQ(PSSkills(Corpse).GetTotal(gESkill_Atrib_HP), 100);
    EXPECT_EQ(Logged("SetCurrentAniDirection"), std::vector<std::string>{"SetCurrentAniDirection:Corpse:1"});
    EXPECT_EQ(Routine(Corpse)->GetAniState().GetValue(), gEAniState_Dead);
    EXPECT_EQ(State(Corpse), "ZS_Dead_Loop");
    EXPECT_EQ(Routine(Corpse)->GetSPU().AIGetTaskCallback(), bCString("OnDead"));

    Entity const Living = Victim("Living");
    Attacker(Living, Killer);
    RunState(Living, "ZS_Dead");
    EXPECT_EQ(ModeOf(Living), gEAIMode_Dead);
    EXPECT_EQ(PSSkills(Living).GetTotal(gESkill_Atrib_HP), 0);
    std::vector<std::string> const arrInterrupts = CallsOf("Interrupt");
    EXPECT_EQ(std::count(arrInterrupts.begin(), arrInterrupts.end(), "Interrupt:Living:None:0"), 1);
}

// The player's menus open ten seconds after he lies dead, and only once
// however often the state runs again.
TEST_F(Death, GameOverMenusOpenOnce)
{
    Entity const             Player = Hero();
    gCScriptProcessingUnit & Unit   = Routine(Player)->GetSPU();
    RunState(Player, "ZS_Dead_LoopPlayer");
    EXPECT_EQ(Logged("Wait"), std::vector<std::string>{"Wait:PC_Hero:10000"});
    EXPECT_TRUE(Logged("Open").empty()) << "not before the wait";
    for (int iRun = 0; iRun < 3; ++iRun)
    {
        Unit.AIFullStop(gCScriptProcessingUnit::gEAIInstruction_All);
        gCScriptAdmin::GetInstance()->RunScriptState(bCString("ZS_Dead_LoopPlayer"), Unit.GetStack(), &Unit);
    }
    std::vector<std::string> const arrOpened = Logged("Open");
    EXPECT_EQ(arrOpened, (std::vector<std::string>{"Open:None:13", "Open:None:14", "Open:None:15"}));
}

// OnDead lets the others notice the body; for the player the HUD turns to
// the dialogue look and a lost boss fight ends.
TEST_F(Death, OnDeadForThePlayer)
{
    Entity const Player = Hero();
    ScriptLog::Take();
    RunCallback("OnDead", Player);
    EXPECT_EQ(Logged("SetPageMode"), std::vector<std::string>{"SetPageMode:None:3:0"});
    EXPECT_TRUE(CallsOf("OnPlayerDeadEndBoss").empty());
    InfoSystem::SetGameVariable(bCString("Player_FightingTitan"), 1);
    RunCallback("OnDead", Player);
    EXPECT_EQ(CallsOf("OnPlayerDeadEndBoss"), std::vector<std::string>{"OnPlayerDeadEndBoss:PC_Hero:None:0"});
    InfoSystem::RemoveGameVariable(bCString("Player_FightingTitan"));
}

// Knocked unconscious: the defeat, then the lying loop watched by OnDown.
TEST_F(Death, UnconsciousAfterTheDefeat)
{
    Entity const Player = Hero(bCVector(0, 0, 300));
    Entity const Self   = Victim("Self");
    Attacker(Self, Player);
    RunState(Self, "ZS_Unconscious");
    EXPECT_EQ(ModeOf(Self), gEAIMode_Down);
    EXPECT_EQ(CallsOf("GiveXP").size(), 1u);
    EXPECT_EQ(State(Self), "ZS_Unconscious_Loop");
    EXPECT_EQ(Routine(Self)->GetSPU().AIGetTaskCallback(), bCString("OnDown"));
}

// The rag doll: killed, its collision off and its body handed to the AI;
// the splatter: killed with the material's effect and no longer shown.
TEST_F(Death, RagDollAndSplatter)
{
    Entity const           Killer = Fighter("Killer");
    Entity const           Doll   = Victim("Doll");
    eCRigidBody_PS * const pBody  = LiveBody(Doll);
    NxActor * const        pActor = ActorOf(Doll);
    ASSERT_NE(pBody, nullptr);
    ASSERT_FALSE(pActor->readBodyFlag(NX_BF_FROZEN_POS_Y));
    ScriptLog::Take();
    EXPECT_EQ(Call("RagDollKill", Killer, Doll), 1);
    EXPECT_EQ(ModeOf(Doll), gEAIMode_Dead);
    EXPECT_EQ(Logged("SetDCCEnabled"), std::vector<std::string>{"SetDCCEnabled:Doll:0"});
    // The body is the AI's: held still on every axis, without response.
    EXPECT_TRUE(pBody->IsMovementControledByAI());
    for (NxBodyFlag enuFlag : {NX_BF_FROZEN_POS_X, NX_BF_FROZEN_POS_Y, NX_BF_FROZEN_POS_Z, NX_BF_FROZEN_ROT_X,
                               NX_BF_FROZEN_ROT_Y, NX_BF_FROZEN_ROT_Z, NX_BF_DISABLE_GRAVITY})
        EXPECT_TRUE(pActor->readBodyFlag(enuFlag)) << enuFlag;
    EXPECT_TRUE(pActor->readActorFlag(NX_AF_DISABLE_RESPONSE));
    Calls();
    EXPECT_EQ(Call("RagDollKill", Killer, Doll), 1) << "a second kill of the dead";
    EXPECT_TRUE(pBody->IsMovementControledByAI());

    Entity const Splat = Victim("Splat");
    Npc(Splat)->SetEffectMaterial(bCString("Flesh"));
    Attacker(Splat, Killer);
    ScriptLog::Take();
    RunState(Splat, "ZS_Splatter");
    EXPECT_EQ(ModeOf(Splat), gEAIMode_Dead);
    EXPECT_EQ(Logged("StartEffect"), std::vector<std::string>{"StartEffect:Splat:eff_splatter_Flesh_01"});
    EXPECT_EQ(State(Splat), "ZS_Dead_Loop");
}
