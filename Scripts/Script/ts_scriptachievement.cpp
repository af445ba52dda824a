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
}

void Achievement::OnHandleDeadByFall()
{
    ScriptLog::Record("OnHandleDeadByFall", None);
}

void Achievement::OnHandleLeverInteract(bool a_bDown, bCString const & a_strRoom)
{
    ScriptLog::Record("OnHandleLeverInteract", None, {a_bDown ? "1" : "0", a_strRoom.GetText()});
}

void Achievement::OnHandleDeadByTideworm()
{
    ScriptLog::Record("OnHandleDeadByTideworm", None);
}

void Achievement::OnHandleJokeSpell(Entity const & a_Target)
{
    ScriptLog::Record("OnHandleJokeSpell", a_Target);
}

void Achievement::OnHandleSkillBaseChange(int a_iSkill, int a_iOldValue, int a_iNewValue)
{
    ScriptLog::Record("OnHandleSkillBaseChange", None,
                      {std::to_string(a_iSkill), std::to_string(a_iOldValue), std::to_string(a_iNewValue)});
}

void Achievement::OnHandleItemAmountChange(bCString const & a_strTemplate, int a_iUseType, int a_iChange, int a_iAmount)
{
    ScriptLog::Record(
        "OnHandleItemAmountChange", None,
        {a_strTemplate.GetText(), std::to_string(a_iUseType), std::to_string(a_iChange), std::to_string(a_iAmount)});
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
}

void Achievement::OnHandleLockpick()
{
    ScriptLog::Record("OnHandleLockpick", None);
    CountFirst(ms_pcLocksPicked, ms_pcLocksmith);
}

void Achievement::OnHandleRaiseTreasure()
{
    ScriptLog::Record("OnHandleRaiseTreasure", None);
}

void Achievement::OnHandleQuestSuccess(bCString const & a_strQuest)
{
    ScriptLog::Record("OnHandleQuestSuccess", None, {a_strQuest.GetText()});
    CountFirst(ms_pcQuestsSolved, ms_pcFirstQuest);
}

void Achievement::OnHandleDialogInfo(bCString const & a_strInfo)
{
    ScriptLog::Record("OnHandleDialogInfo", None, {a_strInfo.GetText()});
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
