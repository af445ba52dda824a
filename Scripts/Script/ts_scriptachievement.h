#ifndef TS_SCRIPTACHIEVEMENT_H_INCLUDED
#define TS_SCRIPTACHIEVEMENT_H_INCLUDED

// Achievement: the scripting library's hooks of the achievements. Each
// hook counts one more in a whole-number counter of the achievement admin,
// and the counter's first achieves its achievement (the names below, which
// the sample's achievement library holds): a monster the player kills
// ("PROPERTY_MONSTERS_KILLED", "FirstKill"), a quest that succeeds
// ("PROPERTY_QUESTS_SOLVED", "FirstQuest"), a lock picked open
// ("PROPERTY_LOCKS_PICKED", "Locksmith"), a pocket picked, a fatal fall, a
// lever thrown by hand (either way), the tideworm's victim, the joke spell
// cast, a skill's base value raised (not lowered), items gained (not lost,
// one count per change), a weapon forged, a treasure raised and a dialogue
// info heard. What an achievement library without them lacks is not
// counted, and nothing is without an achievement admin. Each hook is also
// logged ("OnHandlePickpocket:thief", "OnHandleDeadByFall:None",
// "OnHandleNPCKilled:victim", "OnHandleSkillBaseChange:None:skill:old:new",
// "OnHandleItemAmountChange:None:template:use type:change:amount") for
// whoever reads them back.

#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/kernel/ts_string.h"
#include "script_export.h"

class SCRIPT_EXPORT Achievement
{
public:
    static char const * const ms_pcMonstersKilled;
    static char const * const ms_pcFirstKill;
    static char const * const ms_pcQuestsSolved;
    static char const * const ms_pcFirstQuest;
    static char const * const ms_pcLocksPicked;
    static char const * const ms_pcLocksmith;
    static char const * const ms_pcPocketsPicked;
    static char const * const ms_pcPickpocket;
    static char const * const ms_pcFatalFalls;
    static char const * const ms_pcFreefall;
    static char const * const ms_pcLeversThrown;
    static char const * const ms_pcLeverhand;
    static char const * const ms_pcTidewormMeals;
    static char const * const ms_pcWormfood;
    static char const * const ms_pcJokesCast;
    static char const * const ms_pcPrankster;
    static char const * const ms_pcSkillsRaised;
    static char const * const ms_pcFirstLesson;
    static char const * const ms_pcItemsGained;
    static char const * const ms_pcCollector;
    static char const * const ms_pcWeaponsForged;
    static char const * const ms_pcWeaponsmith;
    static char const * const ms_pcTreasuresRaised;
    static char const * const ms_pcTreasureHunter;
    static char const * const ms_pcInfosHeard;
    static char const * const ms_pcListener;

    // Opens the HUD's achievements page (logged "ShowAchievementsUI:None:
    // user"); false without an achievement admin or HUD.
    static bool ShowAchievementsUI(int a_iUser);
    static void OnHandlePickpocket(Entity const & a_Thief);
    static void OnHandleDeadByFall();
    // A lever worked by hand: whether it went down, and the name of the
    // player's room ("OnHandleLeverInteract:None:0|1:room").
    static void OnHandleLeverInteract(bool a_bDown, bCString const & a_strRoom);
    // The joke spell cast on a character (logged "OnHandleJokeSpell:target").
    static void OnHandleJokeSpell(Entity const & a_Target);
    // The player swallowed by the tideworm (logged "OnHandleDeadByTideworm").
    static void OnHandleDeadByTideworm();
    static void OnHandleSkillBaseChange(int a_iSkill, int a_iOldValue, int a_iNewValue);
    static void OnHandleItemAmountChange(bCString const & a_strTemplate, int a_iUseType, int a_iChange, int a_iAmount);
    // The player killed the victim: a monster (its damage is calculated as
    // a monster's) counts.
    static void OnHandleNPCKilled(Entity const & a_Victim);
    // A finished forged weapon ("OnHandleForgeWeapon:None").
    static void OnHandleForgeWeapon();
    // A lock picked open ("OnHandleLockpick:None"); a buried treasure
    // raised ("OnHandleRaiseTreasure:None").
    static void OnHandleLockpick();
    static void OnHandleRaiseTreasure();
    // A quest that succeeded ("OnHandleQuestSuccess:None:quest") and a
    // dialogue info played ("OnHandleDialogInfo:None:info").
    static void OnHandleQuestSuccess(bCString const & a_strQuest);
    static void OnHandleDialogInfo(bCString const & a_strInfo);
    // Whether gained achievements are told in the game log; false and
    // nothing stored without an achievement admin.
    static bool IsGameLogEnable();
    static void EnableGameLog(bool a_bOn);
};

#endif
