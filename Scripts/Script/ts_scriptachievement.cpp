#include "Scripts/Script/ts_scriptachievement.h"

#include <string>

#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "game/music/ts_achievementadmin.h"

// The sample's achievement library names what the hooks count.
char const * const Achievement::ms_pcMonstersKilled = "PROPERTY_MONSTERS_KILLED";
char const * const Achievement::ms_pcFirstKill      = "FirstKill";
char const * const Achievement::ms_pcQuestsSolved   = "PROPERTY_QUESTS_SOLVED";
char const * const Achievement::ms_pcFirstQuest     = "FirstQuest";
char const * const Achievement::ms_pcLocksPicked    = "PROPERTY_LOCKS_PICKED";
char const * const Achievement::ms_pcLocksmith      = "Locksmith";

char const * const Achievement::ms_pcPocketsPicked   = "PROPERTY_POCKETS_PICKED";
char const * const Achievement::ms_pcPickpocket      = "Pickpocket";
char const * const Achievement::ms_pcFatalFalls      = "PROPERTY_FATAL_FALLS";
char const * const Achievement::ms_pcFreefall        = "Freefall";
char const * const Achievement::ms_pcLeversThrown    = "PROPERTY_LEVERS_THROWN";
char const * const Achievement::ms_pcLeverhand       = "Leverhand";
char const * const Achievement::ms_pcTidewormMeals   = "PROPERTY_TIDEWORM_MEALS";
char const * const Achievement::ms_pcWormfood        = "Wormfood";
char const * const Achievement::ms_pcJokesCast       = "PROPERTY_JOKES_CAST";
char const * const Achievement::ms_pcPrankster       = "Prankster";
char const * const Achievement::ms_pcSkillsRaised    = "PROPERTY_SKILLS_RAISED";
char const * const Achievement::ms_pcFirstLesson     = "FirstLesson";
char const * const Achievement::ms_pcItemsGained     = "PROPERTY_ITEMS_GAINED";
char const * const Achievement::ms_pcCollector       = "Collector";
char const * const Achievement::ms_pcWeaponsForged   = "PROPERTY_WEAPONS_FORGED";
char const * const Achievement::ms_pcWeaponsmith     = "Weaponsmith";
char const * const Achievement::ms_pcTreasuresRaised = "PROPERTY_TREASURES_RAISED";
char const * const Achievement::ms_pcTreasureHunter  = "TreasureHunter";
char const * const Achievement::ms_pcInfosHeard      = "PROPERTY_INFOS_HEARD";
char const * const Achievement::ms_pcListener        = "Listener";

namespace
{
    // One more in the counter; its first achieves the achievement.
    void CountFirst(char const * a_pcCounter, char const * a_pcAchievement)
    {
        if (gCAchievementAdmin * const pAdmin = gCAchievementAdmin::GetInstance())
            pAdmin->CountUp(bCString(a_pcCounter), bCString(a_pcAchievement), 1);
    }
} // namespace

void Achievement::OnHandlePickpocket(Entity const & a_Thief)
{
    ScriptLog::Record("OnHandlePickpocket", a_Thief);
    CountFirst(ms_pcPocketsPicked, ms_pcPickpocket);
}

void Achievement::OnHandleDeadByFall()
{
    ScriptLog::Record("OnHandleDeadByFall", None);
    CountFirst(ms_pcFatalFalls, ms_pcFreefall);
}

void Achievement::OnHandleLeverInteract(bool a_bDown, bCString const & a_strRoom)
{
    ScriptLog::Record("OnHandleLeverInteract", None, {a_bDown ? "1" : "0", a_strRoom.GetText()});
    CountFirst(ms_pcLeversThrown, ms_pcLeverhand);
}

void Achievement::OnHandleDeadByTideworm()
{
    ScriptLog::Record("OnHandleDeadByTideworm", None);
    CountFirst(ms_pcTidewormMeals, ms_pcWormfood);
}

void Achievement::OnHandleJokeSpell(Entity const & a_Target)
{
    ScriptLog::Record("OnHandleJokeSpell", a_Target);
    CountFirst(ms_pcJokesCast, ms_pcPrankster);
}

void Achievement::OnHandleSkillBaseChange(int a_iSkill, int a_iOldValue, int a_iNewValue)
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("OnHandleSkillBaseChange", None,
                          {std::to_string(a_iSkill), std::to_string(a_iOldValue), std::to_string(a_iNewValue)});
    if (a_iNewValue > a_iOldValue)
        CountFirst(ms_pcSkillsRaised, ms_pcFirstLesson);
}

void Achievement::OnHandleItemAmountChange(bCString const & a_strTemplate, int a_iUseType, int a_iChange, int a_iAmount)
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("OnHandleItemAmountChange", None,
                          {a_strTemplate.GetText(), std::to_string(a_iUseType), std::to_string(a_iChange),
                           std::to_string(a_iAmount)});
    if (a_iChange > 0)
        CountFirst(ms_pcItemsGained, ms_pcCollector);
}

void Achievement::OnHandleNPCKilled(Entity const & a_Victim)
{
    ScriptLog::Record("OnHandleNPCKilled", a_Victim);
    if (a_Victim == None || PSNpc(a_Victim).PropertyDamageCalculationType.Get() != gEDamageCalculationType_Monster)
        return;
    CountFirst(ms_pcMonstersKilled, ms_pcFirstKill);
}

void Achievement::OnHandleForgeWeapon()
{
    ScriptLog::Record("OnHandleForgeWeapon", None);
    CountFirst(ms_pcWeaponsForged, ms_pcWeaponsmith);
}

void Achievement::OnHandleLockpick()
{
    ScriptLog::Record("OnHandleLockpick", None);
    CountFirst(ms_pcLocksPicked, ms_pcLocksmith);
}

void Achievement::OnHandleRaiseTreasure()
{
    ScriptLog::Record("OnHandleRaiseTreasure", None);
    CountFirst(ms_pcTreasuresRaised, ms_pcTreasureHunter);
}

void Achievement::OnHandleQuestSuccess(bCString const & a_strQuest)
{
    ScriptLog::Record("OnHandleQuestSuccess", None, {a_strQuest.GetText()});
    CountFirst(ms_pcQuestsSolved, ms_pcFirstQuest);
}

void Achievement::OnHandleDialogInfo(bCString const & a_strInfo)
{
    ScriptLog::Record("OnHandleDialogInfo", None, {a_strInfo.GetText()});
    CountFirst(ms_pcInfosHeard, ms_pcListener);
}

bool Achievement::IsGameLogEnable()
{
    gCAchievementAdmin * const pAdmin = gCAchievementAdmin::GetInstance();
    return pAdmin && pAdmin->IsGameLogEnable();
}

void Achievement::EnableGameLog(bool a_bOn)
{
    if (gCAchievementAdmin * const pAdmin = gCAchievementAdmin::GetInstance())
        pAdmin->EnableGameLog(a_bOn);
}
