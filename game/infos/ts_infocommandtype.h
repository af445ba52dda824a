#ifndef TS_INFOCOMMANDTYPE_H_INCLUDED
#define TS_INFOCOMMANDTYPE_H_INCLUDED

// gEInfoCommand: the type id of every info command class, and the table of
// script names that commands are created by (the class name without
// "gCInfoCommand"). No class uses 36 or 59; 61 is the script-handling id for
// which the dialogue script state does nothing.

#include "bedrock/kernel/ts_string.h"
#include "game_export.h"

enum gEInfoCommand : TSI32
{
    gEInfoCommand_AddLogText             = 0,
    gEInfoCommand_Attack                 = 1,
    gEInfoCommand_Back                   = 2,
    gEInfoCommand_BoostAttribs           = 3,
    gEInfoCommand_ClearGameEvent         = 4,
    gEInfoCommand_CloseQuest             = 5,
    gEInfoCommand_CreateItem             = 6,
    gEInfoCommand_Description            = 7,
    gEInfoCommand_DestroyItem            = 8,
    gEInfoCommand_DoLoot                 = 9,
    gEInfoCommand_DoTrade                = 10,
    gEInfoCommand_End                    = 11,
    gEInfoCommand_EndGame                = 12,
    gEInfoCommand_FullStop               = 13,
    gEInfoCommand_Give                   = 14,
    gEInfoCommand_GiveXP                 = 15,
    gEInfoCommand_Heal                   = 16,
    gEInfoCommand_InfoWait               = 17,
    gEInfoCommand_KillNPC                = 18,
    gEInfoCommand_AddNPCInfo             = 19,
    gEInfoCommand_RemoveNPCInfo          = 20,
    gEInfoCommand_MoveTo                 = 21,
    gEInfoCommand_PickPocket             = 22,
    gEInfoCommand_PlayMusic              = 23,
    gEInfoCommand_RemoveNPC              = 24,
    gEInfoCommand_RunQuest               = 25,
    gEInfoCommand_RunScript              = 26,
    gEInfoCommand_Say                    = 27,
    gEInfoCommand_SayConfirm             = 28,
    gEInfoCommand_SayHoldingPosition     = 29,
    gEInfoCommand_SayKeepItUp            = 30,
    gEInfoCommand_SaySound               = 31,
    gEInfoCommand_SaySVM                 = 32,
    gEInfoCommand_SetGameEvent           = 33,
    gEInfoCommand_SetGuardStatus         = 34,
    gEInfoCommand_SetMobEnabled          = 35,
    gEInfoCommand_SetPartyEnabled        = 37,
    gEInfoCommand_SetRelaxingPoint       = 38,
    gEInfoCommand_SetRoutine             = 39,
    gEInfoCommand_SetSlaveryEnabled      = 40,
    gEInfoCommand_SetSleepingPoint       = 41,
    gEInfoCommand_SetSectorStatus        = 42,
    gEInfoCommand_SetTeachEnabled        = 43,
    gEInfoCommand_SetTradeEnabled        = 44,
    gEInfoCommand_SetWorkingPoint        = 45,
    gEInfoCommand_ShowPicture            = 46,
    gEInfoCommand_ShowSubtitle           = 47,
    gEInfoCommand_Sleep                  = 48,
    gEInfoCommand_StartEffect            = 49,
    gEInfoCommand_SucceedQuest           = 50,
    gEInfoCommand_Use                    = 51,
    gEInfoCommand_Wear                   = 52,
    gEInfoCommand_TeleportNPC            = 53,
    gEInfoCommand_Think                  = 54,
    gEInfoCommand_Trigger                = 55,
    gEInfoCommand_RunInfo                = 56,
    gEInfoCommand_StartFixCamera         = 57,
    gEInfoCommand_StopFixCamera          = 58,
    gEInfoCommand_Teach                  = 60,
    gEInfoCommand_None                   = 61,
    gEInfoCommand_AddQuestActor          = 62,
    gEInfoCommand_RemoveQuestActor       = 63,
    gEInfoCommand_RunAIScript            = 64,
    gEInfoCommand_AddInfoSystemEndScript = 65,
    gEInfoCommand_StartTutorial          = 66
};

// The template name of the gold item (the info system gives gold as stacks
// of it and an info's gold cost is taken from the player in it), and the
// two fixed entity keywords of the commands.
inline constexpr char const * g_pcInfoGoldItem = "It_Gold";
inline constexpr char const * g_pcInfoPlayer   = "player";
inline constexpr char const * g_pcInfoNPC      = "npc";

// One pair of the command-name table.
struct gSInfoCommandName
{
    gEInfoCommand m_Type;
    char const *  m_pcName;
};

// The 49 pairs in table order; the same ids, and no others, are the ones a
// command can be created from by its id.
GAME_EXPORT gSInfoCommandName const * g_GetInfoCommandNames(TSI32 & a_iCount);

// The id of the first pair whose name equals a_strName ignoring case; -1
// when there is none. The empty name is Say (27).
GAME_EXPORT TSI32 g_FindInfoCommandByName(bCString const & a_strName);

// Whether a command can be created from this id (one of the table's).
GAME_EXPORT TSBool g_IsCreatableInfoCommand(TSI32 a_iType);

#endif
