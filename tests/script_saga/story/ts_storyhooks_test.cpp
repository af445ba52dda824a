#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptachievement.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "engine/components/environment/ts_weatherzone_ps.h"
#include "game/music/ts_achievementadmin.h"
#include "game/quests/ts_quest.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    class StoryHooks : public CInteractionWorld
    {
    protected:
        StoryHooks() : CInteractionWorld({"ContinueRoutine"}) {}
        // A script called with an address in its integer.
        static std::intptr_t CallWith(char const * a_pcName, void const * a_pAddress)
        {
            return eCScriptProxyScript(bCString(a_pcName))(nullptr, nullptr,
                                                           reinterpret_cast<std::intptr_t>(a_pAddress));
        }
        static TSI32 Strength(Entity const & a_Npc)
        {
            return Get<gCSkills_PS>(a_Npc)->GetSkillBaseValue(gESkill_Stat_STR);
        }
        // The achievement reports of the script log since the last take.
        static std::vector<std::string> Reports(char const * a_pcKind)
        {
            std::vector<std::string> arrReports;
            for (std::string const & strLine : ScriptLog::Take())
                if (strLine.rfind(a_pcKind, 0) == 0)
                    arrReports.push_back(strLine);
            return arrReports;
        }
    };
} // namespace

// Each test holds where the room at the position names its kind of dungeon,
// case-sensitively; "Dungeons_Caves" is a dungeon too; no room, or no
// position, holds for none.
TEST_F(StoryHooks, DungeonWeatherZonesByTheRoomAtThePosition)
{
    char const * const arrTests[] = {"IsDungeonWeatherZone",          "IsDungeonBlueWeatherZone",
                                     "IsDungeonDruidjailWeatherZone", "IsDungeonLizardWeatherZone",
                                     "IsDungeonOldMineWeatherZone",   "IsDungeonCaveWeatherZone",
                                     "IsDungeonTempleWeatherZone"};
    struct SCase
    {
        char const * m_pcRoom;
        char const * m_pcHolds; // one digit per test, in the order above
    } const arrCases[] = {
        {"Dungeon_Blue_01", "1100000"},       {"Dungeon_Druidjail", "1010000"}, {"Cave_Dungeon_Lizard", "1001000"},
        {"Dungeon_OldMine_Shaft", "1000100"}, {"Dungeons_Caves_A", "1000010"},  {"Temple_Dungeon", "1000001"},
        {"dungeon_blue", "0000000"},          {"DUNGEON", "0000000"},           {"Harbour_Tavern", "0000000"},
    };
    int iRoom = 0;
    for (SCase const & Case : arrCases)
    {
        bCVector const vecAt(10000.0f * static_cast<float>(++iRoom), 0.0f, 0.0f);
        Entity const   Room = Entity(Make(Case.m_pcRoom, vecAt));
        Entity::SetRoomArea(Room, vecAt, 100.0f);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(CallWith(arrTests[i], &vecAt), Case.m_pcHolds[i] - '0') << Case.m_pcRoom << " " << arrTests[i];
    }
    bCVector const vecNowhere(-5000.0f, 0.0f, 0.0f);
    for (char const * pcTest : arrTests)
    {
        EXPECT_EQ(CallWith(pcTest, &vecNowhere), 0) << "outside every room: " << pcTest;
        EXPECT_EQ(CallWith(pcTest, nullptr), 0) << "no position: " << pcTest;
    }
}

// A weather zone naming a test keeps its weather to the positions inside
// such rooms: the zone hands the script the position it is asked about.
TEST_F(StoryHooks, AWeatherZoneNamingADungeonTestHoldsOnlyInsideSuchRooms)
{
    Entity const Blue = Entity(Make("Dungeon_Blue_Hall", bCVector(0.0f)));
    Entity const Mine = Entity(Make("Dungeon_OldMine", bCVector(5000.0f, 0.0f, 0.0f)));
    Entity::SetRoomArea(Blue, bCVector(0.0f), 1000.0f);
    Entity::SetRoomArea(Mine, bCVector(5000.0f, 0.0f, 0.0f), 1000.0f);
    eCDynamicEntity * pZoneEntity = Make("BlueFog");
    auto *            pZone       = Add<eCWeatherZone_PS>(pZoneEntity);
    EXPECT_TRUE(pZone->IsAllowedByScript(bCVector(0.0f))) << "no test: everywhere";
    pZone->SetInZoneScript(eCScriptProxyScript(bCString("IsDungeonBlueWeatherZone")));
    EXPECT_TRUE(pZone->IsAllowedByScript(bCVector(100.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(pZone->IsAllowedByScript(bCVector(5000.0f, 0.0f, 0.0f))) << "another dungeon";
    EXPECT_FALSE(pZone->IsAllowedByScript(bCVector(2500.0f, 0.0f, 0.0f))) << "between the rooms";
}

// The three places' fighters get the table's strength, set again on every
// run whatever raised it meanwhile; the chapter runs the harbour, the
// monastery and the Don camp; a fighter missing from the world is passed
// over.
TEST_F(StoryHooks, TuningSetsTheTablesStrengths)
{
    struct SCase
    {
        char const * m_pcName;
        TSI32        m_iStrength;
    } const arrCases[] = {{"Brogar", 50}, {"Clay", 40},   {"Lorenzo", 35}, {"Bronco", 80},
                          {"Tucker", 25}, {"Scordo", 80}, {"Ingvar", 25},  {"Vasili", 40}};
    std::vector<Entity> arrNpcs;
    for (SCase const & Case : arrCases)
        arrNpcs.push_back(Fighter(Case.m_pcName));
    EXPECT_EQ(Call("TuneUpNPCs_Chapter1", None), 1);
    for (size_t i = 0; i < arrNpcs.size(); ++i)
        EXPECT_EQ(Strength(arrNpcs[i]), arrCases[i].m_iStrength) << arrCases[i].m_pcName;
    Get<gCSkills_PS>(arrNpcs[0])->SetSkillBaseValue(gESkill_Stat_STR, 120);
    EXPECT_EQ(Call("TuneUpNPCs_DonCamp", None), 1);
    EXPECT_EQ(Strength(arrNpcs[0]), 50) << "set back to the table's value";
    Entity const Other   = Fighter("Kato_Twin");
    TSI32 const  iBefore = Strength(Other);
    EXPECT_EQ(Call("TuneUpNPCs_Monastery", None), 1) << "Kato, William and Ash are missing";
    EXPECT_EQ(Strength(Other), iBefore);
}

// A quest reports to the achievements only when it succeeds, once; every
// played info is reported; no record or name calls nothing and answers as
// usual.
TEST_F(StoryHooks, QuestAndInfoHooksReportToTheAchievements)
{
    ScriptLog::Take();
    struct SCase
    {
        gEQuestStatus m_enuOld, m_enuNew;
        size_t        m_uReports;
    } const arrCases[] = {{gEQuestStatus_Running, gEQuestStatus_Failed, 0},
                          {gEQuestStatus_Running, gEQuestStatus_Success, 1},
                          {gEQuestStatus_Open, gEQuestStatus_Running, 0},
                          {gEQuestStatus_Success, gEQuestStatus_Obsolete, 0}};
    for (SCase const & Case : arrCases)
    {
        gSQuestChange const Change{bCString("Fincher_KillRudolf"), Case.m_enuNew, Case.m_enuOld};
        EXPECT_EQ(CallWith("OnQuestChange", &Change), 0);
        std::vector<std::string> const arrReports = Reports("OnHandleQuestSuccess");
        ASSERT_EQ(arrReports.size(), Case.m_uReports) << Case.m_enuOld << " to " << Case.m_enuNew;
        if (Case.m_uReports)
        {
            EXPECT_EQ(arrReports[0], "OnHandleQuestSuccess:None:Fincher_KillRudolf");
        }
    }
    gSQuestChange const Unnamed{bCString(), gEQuestStatus_Success, gEQuestStatus_Running};
    EXPECT_EQ(CallWith("OnQuestChange", &Unnamed), 0);
    EXPECT_EQ(Reports("OnHandleQuestSuccess"), std::vector<std::string>{"OnHandleQuestSuccess:None:"});
    EXPECT_EQ(CallWith("OnQuestChange", nullptr), 0);
    bCString const strInfo("Info_Brogar_Hello");
    EXPECT_EQ(CallWith("OnInfo", &strInfo), 1);
    EXPECT_EQ(CallWith("OnInfo", nullptr), 1);
    EXPECT_EQ(Reports("OnHandle"), std::vector<std::string>{"OnHandleDialogInfo:None:Info_Brogar_Hello"});
}

// A quest that succeeds counts for the achievements, its first achieving
// the first quest, and a lock picked open counts the same way for the
// locksmith; a failed quest counts nothing.
TEST_F(StoryHooks, SolvedQuestsAndPickedLocksCountForTheAchievements)
{
    class CStoryAchievements : public gCAchievementAdmin
    {
    public:
        CStoryAchievements()
        {
            for (auto const & [u32ID, pcName] :
                 {std::pair{5u, Achievement::ms_pcFirstQuest}, std::pair{6u, Achievement::ms_pcLocksmith}})
            {
                m_mapAchievements[u32ID].AccessID()           = u32ID;
                m_mapAchievements[u32ID].AccessFriendlyName() = pcName;
            }
            for (auto const & [u32ID, pcName] : {std::pair{0x10000004u, Achievement::ms_pcQuestsSolved},
                                                 std::pair{0x10000005u, Achievement::ms_pcLocksPicked}})
            {
                gSAchievementProperty & Counter = m_mapProperties[u32ID];
                Counter.m_u32ID                 = u32ID;
                Counter.m_enuType               = gEPropertyType_Int32;
                Counter.m_strFriendlyName       = pcName;
            }
        }
        TSI32 Count(TSU32 a_u32ID) const
        {
            TSI32 iCount = -1;
            GetProperty(a_u32ID, iCount);
            return iCount;
        }
    };
    auto * pAdmin = new CStoryAchievements;
    ASSERT_EQ(gCAchievementAdmin::GetInstance(), pAdmin);
    gSQuestChange const Failed{bCString("Sample_Lost"), gEQuestStatus_Failed, gEQuestStatus_Running};
    EXPECT_EQ(CallWith("OnQuestChange", &Failed), 0);
    EXPECT_EQ(pAdmin->Count(0x10000004u), 0);
    EXPECT_FALSE(pAdmin->GetAchieved(5));
    gSQuestChange const Solved{bCString("Sample_Won"), gEQuestStatus_Success, gEQuestStatus_Running};
    EXPECT_EQ(CallWith("OnQuestChange", &Solved), 0);
    EXPECT_EQ(pAdmin->Count(0x10000004u), 1);
    EXPECT_TRUE(pAdmin->GetAchieved(5));
    EXPECT_EQ(CallWith("OnQuestChange", &Solved), 0);
    EXPECT_EQ(pAdmin->Count(0x10000004u), 2);
    EXPECT_EQ(pAdmin->Count(0x10000005u), 0) << "no lock picked";
    EXPECT_FALSE(pAdmin->GetAchieved(6));
    Achievement::OnHandleLockpick();
    EXPECT_EQ(pAdmin->Count(0x10000005u), 1);
    EXPECT_TRUE(pAdmin->GetAchieved(6));
    pAdmin->ReleaseReference();
}

// The quest itself runs the hook on its status changes.
TEST_F(StoryHooks, AQuestThatSucceedsReachesTheAchievementsThroughTheHook)
{
    auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
    pQuest->SetFileTitleA(bCString("Sample_Quest"));
    ScriptLog::Take();
    EXPECT_TRUE(pQuest->SetStatus(gEQuestStatus_Running, false, true));
    EXPECT_TRUE(Reports("OnHandleQuestSuccess").empty());
    EXPECT_TRUE(pQuest->SetStatus(gEQuestStatus_Success, false, true));
    EXPECT_EQ(Reports("OnHandleQuestSuccess"), std::vector<std::string>{"OnHandleQuestSuccess:None:Sample_Quest"});
    pQuest->ReleaseReference();
}
