// The player's tick: the music of his place by day and night and as loud
// as the fight around him; the reports of his skills and inventory; and
// his reset.

#include <algorithm>

#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "ts_scriptworld.h"

namespace
{
    class PlayerTick : public CScriptWorld
    {
    protected:
        PlayerTick() : CScriptWorld({"IsInPlayerParty"}) {}

        static void SetHour(int a_iHour, int a_iMinute)
        {
            Entity const World = Entity::GetEntity(bCString("World_MCP"));
            auto * pClock = static_cast<gCClock_PS *>(World.GetInstance()->GetPropertySet(eEPropertySetType_Clock));
            pClock->SetHour(a_iHour);
            pClock->SetMinute(a_iMinute);
        }
        // The music the tick asked for, "location:night:intensity".
        static std::string Tick(Entity const & a_Player)
        {
            ScriptLog::Take();
            EXPECT_EQ(Call("OnPlayerTick", a_Player), 1);
            std::vector<std::string> const arrLog = ScriptLog::Take();
            std::string const              strPrefix("Music.Request:None:");
            for (std::string const & strLine : arrLog)
                if (strLine.compare(0, strPrefix.size(), strPrefix) == 0)
                    return strLine.substr(strPrefix.size());
            return "nothing";
        }
        static void Fights(Entity const & a_Npc, gEAIMode a_enuMode, Entity const & a_Target)
        {
            Routine(a_Npc)->SetAIMode(bTPropertyContainer<gEAIMode>(a_enuMode));
            Npc(a_Npc)->SetCurrentTargetEntity(eCEntityProxy(a_Target.GetInstance()));
        }
    };
} // namespace

// Night from 22:00 to 5:00 (both included), day in between; the place by
// the room's dungeon name (a boss fight first), else by the player's
// marker names; only the player ticks.
TEST_F(PlayerTick, MusicByHourAndPlace)
{
    Entity const Hero = Player();
    struct SHour
    {
        int  m_iHour;
        int  m_iMinute;
        char m_cNight;
    };
    for (SHour const Case : {SHour{5, 0, '1'}, SHour{5, 1, '0'}, SHour{12, 0, '0'}, SHour{21, 59, '0'},
                             SHour{22, 0, '1'}, SHour{0, 0, '1'}})
    {
        SetHour(Case.m_iHour, Case.m_iMinute);
        EXPECT_EQ(Tick(Hero), std::string("world:") + Case.m_cNight + ":0") << Case.m_iHour << ":" << Case.m_iMinute;
    }
    SetHour(12, 0);

    struct SPlace
    {
        char const *          m_pcRoom;
        std::vector<bCString> m_arrNames;
        char const *          m_pcLocation;
    };
    SPlace const arrPlaces[] = {
        {"Harbour__Dungeon_Tunnels_2", {}, "harbour"},
        {"Monastery__Dungeon_Library", {bCString("Swamp")}, "Monastery_Hall"},
        {"Cave_Dungeon_Lizard", {}, "Dungeon_Lizards"},
        {"Dungeon_Druidjail", {}, "Dungeon_Lizards"},
        {"Old_Dungeon", {bCString("Harbour")}, "dungeon"},
        {"", {bCString("Harbour"), bCString("Monastery")}, "harbour"},
        {"Monastery_Church_Inside", {bCString("Monastery")}, "Monastery_Hall"},
        {"", {bCString("Swamp"), bCString("Monastery")}, "monastery"},
        {"", {bCString("DonCamp")}, "doncamp"},
        {"", {bCString("GameStart_Music")}, "gameStart_music"},
        {"", {bCString("GyrgerIsland_Music")}, "Gyrger"},
        {"", {bCString("Harbour_Outskirts")}, "world"},
    };
    for (SPlace const & Place : arrPlaces)
    {
        SCOPED_TRACE(Place.m_pcLocation);
        Entity::SetRoom(Hero, *Place.m_pcRoom ? Entity(Make(Place.m_pcRoom)) : None);
        Entity::SetListOfPropertyNames(Hero, Place.m_arrNames);
        EXPECT_EQ(Tick(Hero), std::string(Place.m_pcLocation) + ":0:0");
    }
    Entity::SetRoom(Hero, Entity(Make("Dungeon_Blue")));
    InfoSystem::SetGameVariable(bCString("Player_FightingTitan"), 0);
    EXPECT_EQ(Tick(Hero), "Bossfight:0:0") << "the variable exists, whatever its value";
    InfoSystem::RemoveGameVariable(bCString("Player_FightingTitan"));
    EXPECT_EQ(Tick(Hero), "Dungeon_Ruins:0:0");

    Entity const Other = Character("Other", gEAIMode_Routine);
    EXPECT_EQ(Tick(Other), "nothing") << "not the player";
}

// 100 for an attack on the player's side, a companion's attack or a fight
// the player started and that still runs; 50 for a threat to his side;
// the player himself and fights among others do not count.
TEST_F(PlayerTick, FightSituation)
{
    Entity const Hero      = Player();
    Entity const Companion = Character("Companion", gEAIMode_Routine);
    Entity const Bandit    = Character("Bandit", gEAIMode_Routine);
    Entity const Wolf      = Character("Wolf", gEAIMode_Routine);
    Entity const Sheep     = Character("Sheep", gEAIMode_Routine);
    Answer("IsInPlayerParty",
           [Companion](Entity const & a_Self, Entity const &, std::intptr_t) { return a_Self == Companion ? 1 : 0; });
    EXPECT_EQ(Call("GetFightSituation", None), 0);

    Fights(Wolf, gEAIMode_Attack, Sheep);
    Fights(Hero, gEAIMode_Attack, Bandit);
    EXPECT_EQ(Call("GetFightSituation", None), 0) << "others' fights and the player's own mode";
    Fights(Bandit, gEAIMode_Threaten, Hero);
    EXPECT_EQ(Call("GetFightSituation", None), 50);
    Fights(Bandit, gEAIMode_Threaten, Companion);
    EXPECT_EQ(Call("GetFightSituation", None), 50) << "a threat to a companion";
    Fights(Wolf, gEAIMode_Attack, Companion);
    EXPECT_EQ(Call("GetFightSituation", None), 100) << "an attack on a companion, whatever else threatens";
    Fights(Wolf, gEAIMode_Attack, Sheep);
    Fights(Companion, gEAIMode_Attack, Wolf);
    EXPECT_EQ(Call("GetFightSituation", None), 100) << "a companion fights";
    Fights(Companion, gEAIMode_Routine, None);
    Fights(Bandit, gEAIMode_Attack, None);
    EXPECT_EQ(Call("GetFightSituation", None), 0);
    Npc(Bandit)->SetLastFightAgainstPlayer(bTPropertyContainer<gEFight>(gEFight_Running));
    EXPECT_EQ(Call("GetFightSituation", None), 100) << "the fight with the player runs";

    SetHour(12, 0);
    EXPECT_EQ(Tick(Hero), "world:0:1");
}

// The skills report a change of the player's base value through the
// address of {skill, old, new}; the inventory its {stack, change}; a null
// address reports nothing, and both answer 0.
TEST_F(PlayerTick, ChangeHooksReachTheAchievements)
{
    Entity const  Hero    = Player();
    gCSkills_PS * pSkills = Add<gCSkills_PS>(Hero);
    pSkills->SetSkillBaseValue(gESkill_Stat_STR, 12);
    ScriptLog::Take();
    pSkills->SetSkillBaseValue(gESkill_Stat_STR, 15);
    EXPECT_EQ(ScriptLog::Take(), std::vector<std::string>{"OnHandleSkillBaseChange:None:7:12:15"});

    EXPECT_EQ(Call("OnPlayer_Change_SkillBase", Hero), 0);
    EXPECT_EQ(Call("OnPlayer_Change_ItemAmount", Hero), 0);
    EXPECT_TRUE(ScriptLog::Take().empty());
    TSI32 arrChange[2] = {3, -2};
    EXPECT_EQ(eCScriptProxyScript(bCString("OnPlayer_Change_ItemAmount"))
                  .CallScript(Hero.GetInstance(), nullptr, reinterpret_cast<std::intptr_t>(arrChange)),
              0);
    EXPECT_EQ(ScriptLog::Take(), std::vector<std::string>{"OnHandleItemAmountChange:None::0:-2:0"})
        << "a stack the inventory does not have";

    // Torches the player takes from a chest: its template's name, use
    // type, the change and the amount after it.
    eCTemplateEntity * pTorch = MakeItemTemplate("It_Torch", gEItemUseType_Torch);
    gCInventory_PS *   pChest = Add<gCInventory_PS>(Entity(Make("Chest")));
    Add<gCInventory_PS>(Hero);
    TSI32 const iStack = pChest->CreateItems(pTorch, 3, gEStackType_Normal);
    ASSERT_GE(iStack, 0);
    EXPECT_TRUE(ScriptLog::Take().empty()) << "not the player's";
    ASSERT_TRUE(pChest->TransferItemsTo(
        static_cast<gCInventory_PS *>(Hero.GetInstance()->GetPropertySet(eEPropertySetType_Inventory)), iStack, 2,
        gEStackType_Normal));
    EXPECT_EQ(ScriptLog::Take(), std::vector<std::string>{"OnHandleItemAmountChange:None:It_Torch:16:2:2"});
}

// The player set back on his feet: whole, in his routine, running, his
// turns and steps his own again, with his own camera and routine.
TEST_F(PlayerTick, ResetPlayer)
{
    Entity const  Hero    = Player();
    gCSkills_PS * pSkills = Add<gCSkills_PS>(Hero);
    pSkills->SetSkillBaseValue(gESkill_Stat_HP, 120);
    pSkills->SetSkillBaseValue(gESkill_Stat_MP, 30);
    pSkills->SetSkillBaseValue(gESkill_Atrib_HP, 0);
    pSkills->SetSkillBaseValue(gESkill_Atrib_MP, 5);
    auto * pMovement = Add<gCCharacterMovement_PS>(Hero);
    pMovement->SetDisableRotation(TSTrue);
    pMovement->SetDisableTranslation(TSTrue);
    pMovement->SetForceGroundAlignment(TSTrue);
    Routine(Hero)->SetAIMode(bTPropertyContainer<gEAIMode>(gEAIMode_Dead));
    // A game past its opening scene: the routine resumes the player.
    InfoSystem::SetGameVariable(bCString("Gamestart"), 1);
    // His body was the AI's (a scene's, a death's): the reset gives it back.
    eCRigidBody_PS * const pBody = LiveBody(Hero);
    ASSERT_NE(pBody, nullptr);
    pBody->EnableMovementControlByAI(true, false, false);
    ASSERT_TRUE(ActorOf(Hero)->readBodyFlag(NX_BF_FROZEN_POS_X));
    ScriptLog::Take();
    EXPECT_EQ(Call("OnResetPlayer", Hero), 1);
    EXPECT_FALSE(pBody->IsMovementControledByAI());
    EXPECT_FALSE(ActorOf(Hero)->readBodyFlag(NX_BF_FROZEN_POS_X));
    EXPECT_FALSE(ActorOf(Hero)->readActorFlag(NX_AF_DISABLE_RESPONSE));
    EXPECT_EQ(pSkills->GetSkillValue(gESkill_Atrib_HP), 120);
    EXPECT_EQ(pSkills->GetSkillValue(gESkill_Atrib_MP), 30);
    EXPECT_EQ(static_cast<gEAIMode>(Routine(Hero)->GetAIMode()), gEAIMode_Routine);
    EXPECT_EQ(pMovement->GetMovementMode(), gECharMovementMode_Run);
    EXPECT_FALSE(pMovement->GetDisableTranslation());
    EXPECT_FALSE(pMovement->GetDisableRotation());
    EXPECT_FALSE(pMovement->GetForceGroundAlignment());
    EXPECT_EQ(Routine(Hero)->GetRoutine().GetScriptName(), bCString("Rtn_Player"));
    EXPECT_EQ(Routine(Hero)->GetCurrentTask(), bCString("PS_Routine"));
    std::vector<std::string> const arrLog = ScriptLog::Take();
    for (char const * pcLine :
         {"EnableCollision:PC_Hero:1", "SetForceGroundAlignment:PC_Hero:0", "Reactivate:PC_Hero",
          "SetDCCEnabled:PC_Hero:1", "SetCameraTarget:PC_Hero:PC_Hero", "SetCurrentCameraByName:PC_Hero:cam_normal"})
        EXPECT_NE(std::find(arrLog.begin(), arrLog.end(), pcLine), arrLog.end()) << pcLine;
    EXPECT_EQ(std::find(arrLog.begin(), arrLog.end(), "StopFixCam:PC_Hero"), arrLog.end()) << "no fixed camera to stop";
}

// The tick records a music request every frame and the running game takes
// none of them: the log stays bounded, keeping the newest lines.
TEST(ScriptLogBound, KeepsTheNewestLinesWhenFull)
{
    ScriptLog::Take();
    for (std::size_t i = 0; i <= ScriptLog::ms_uMaxLines; ++i)
        ScriptLog::Record("Line" + std::to_string(i));
    std::vector<std::string> const arrLines = ScriptLog::Take();
    ASSERT_LE(arrLines.size(), ScriptLog::ms_uMaxLines);
    EXPECT_GT(arrLines.size(), ScriptLog::ms_uMaxLines / 2);
    EXPECT_EQ(arrLines.back(), "Line" + std::to_string(ScriptLog::ms_uMaxLines));
    EXPECT_EQ(arrLines.front(), "Line" + std::to_string(ScriptLog::ms_uMaxLines / 2));
    // The lines kept after the older half went are whole and in order.
    for (std::size_t i = 0; i < arrLines.size(); ++i)
        ASSERT_EQ(arrLines[i], "Line" + std::to_string(ScriptLog::ms_uMaxLines / 2 + i)) << i;
}

// Lines of every length, the empty one too, come back as recorded after the
// older half went, in both forms of a line.
TEST(ScriptLogBound, LinesOfEveryLengthSurviveTheDrop)
{
    ScriptLog::Take();
    for (std::size_t i = 0; i < ScriptLog::ms_uMaxLines; ++i)
        ScriptLog::Record(std::string(i % 7, static_cast<char>('a' + i % 26)));
    ScriptLog::Record("Op", None, {"x", ""});
    ScriptLog::Record(std::string());
    std::vector<std::string> const arrLines = ScriptLog::Take();
    std::size_t const              uKept    = ScriptLog::ms_uMaxLines / 2;
    ASSERT_EQ(arrLines.size(), uKept + 2);
    for (std::size_t i = 0; i < uKept; ++i)
    {
        std::size_t const uLine = ScriptLog::ms_uMaxLines / 2 + i;
        ASSERT_EQ(arrLines[i], std::string(uLine % 7, static_cast<char>('a' + uLine % 26))) << i;
    }
    EXPECT_EQ(arrLines[uKept], "Op:None:x:");
    EXPECT_EQ(arrLines[uKept + 1], "");
    EXPECT_TRUE(ScriptLog::Take().empty()) << "a taken log is empty";
}

// A caller that reads nothing turns the log off: nothing is kept while it
// is off, what was kept before stays, and the lines written once it is on
// again are the same as before.
TEST(ScriptLogBound, OffKeepsNothingAndOnWritesTheSameLines)
{
    ScriptLog::Take();
    ASSERT_TRUE(ScriptLog::IsRecording());
    ScriptLog::Record("Kept");
    ScriptLog::Record("Output", None, {"Title", "3"});
    ScriptLog::SetRecording(false);
    EXPECT_FALSE(ScriptLog::IsRecording());
    ScriptLog::Record("Dropped");
    ScriptLog::Record("Output", None, {"Dropped", "4"});
    ScriptLog::Record("Wait", None);
    ScriptLog::SetRecording(true);
    ScriptLog::Record("Output", None, {"Title", "3"});
    ScriptLog::Record("Wait", None);
    std::vector<std::string> const arrExpected{"Kept", "Output:None:Title:3", "Output:None:Title:3", "Wait:None"};
    EXPECT_EQ(ScriptLog::Take(), arrExpected);
}
