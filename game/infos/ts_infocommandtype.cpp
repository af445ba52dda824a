/*
 * Keeps one constant table that pairs a command id with its script name and answers three
 * questions from it: the whole list, the id behind a name, and whether an id can be created. The
 * lookups are plain linear scans that change nothing, so they can be called in any order. An id of
 * gEInfoCommand without a row, such as gEInfoCommand_Teach (60), can be neither found by name nor
 * created; adding a row opens both ways at once.
 */
#include "game/infos/ts_infocommandtype.h"

#include <iterator>

namespace
{
    // Constant data, so it exists before any start-up code asks for it.
    constexpr gSInfoCommandName g_arrNames[] = {
        {gEInfoCommand_Back, "Back"},
        {gEInfoCommand_End, "End"},
        {gEInfoCommand_Description, "Description"},
        {gEInfoCommand_Say, "Say"},
        {gEInfoCommand_SaySVM, "SaySVM"},
        {gEInfoCommand_SaySound, "SaySound"},
        {gEInfoCommand_SayKeepItUp, "SayKeepItUp"},
        {gEInfoCommand_SayConfirm, "SayConfirm"},
        {gEInfoCommand_SayHoldingPosition, "SayHoldingPosition"},
        {gEInfoCommand_PickPocket, "PickPocket"},
        {gEInfoCommand_Attack, "Attack"},
        {gEInfoCommand_GiveXP, "GiveXP"},
        {gEInfoCommand_Give, "Give"},
        {gEInfoCommand_Wear, "Wear"},
        {gEInfoCommand_Use, "Use"},
        {gEInfoCommand_Heal, "Heal"},
        {gEInfoCommand_Sleep, "Sleep"},
        {gEInfoCommand_SetTeachEnabled, "SetTeachEnabled"},
        {gEInfoCommand_SetTradeEnabled, "SetTradeEnabled"},
        {gEInfoCommand_SetPartyEnabled, "SetPartyEnabled"},
        {gEInfoCommand_SetMobEnabled, "SetMobEnabled"},
        {gEInfoCommand_SetSlaveryEnabled, "SetSlaveryEnabled"},
        {gEInfoCommand_SetSleepingPoint, "SetSleepingPoint"},
        {gEInfoCommand_SetWorkingPoint, "SetWorkingPoint"},
        {gEInfoCommand_SetRelaxingPoint, "SetRelaxingPoint"},
        {gEInfoCommand_FullStop, "FullStop"},
        {gEInfoCommand_SetRoutine, "SetRoutine"},
        {gEInfoCommand_SetGuardStatus, "SetGuardStatus"},
        {gEInfoCommand_SetGameEvent, "SetGameEvent"},
        {gEInfoCommand_ClearGameEvent, "ClearGameEvent"},
        {gEInfoCommand_MoveTo, "MoveTo"},
        {gEInfoCommand_SetSectorStatus, "SetSectorStatus"},
        {gEInfoCommand_RunQuest, "RunQuest"},
        {gEInfoCommand_CloseQuest, "CloseQuest"},
        {gEInfoCommand_SucceedQuest, "SucceedQuest"},
        {gEInfoCommand_StartEffect, "StartEffect"},
        {gEInfoCommand_DoTrade, "DoTrade"},
        {gEInfoCommand_DoLoot, "DoLoot"},
        {gEInfoCommand_ShowPicture, "ShowPicture"},
        {gEInfoCommand_ShowSubtitle, "ShowSubtitle"},
        {gEInfoCommand_PlayMusic, "PlayMusic"},
        {gEInfoCommand_InfoWait, "InfoWait"},
        {gEInfoCommand_EndGame, "EndGame"},
        {gEInfoCommand_BoostAttribs, "BoostAttribs"},
        {gEInfoCommand_Trigger, "Trigger"},
        {gEInfoCommand_RunInfo, "RunInfo"},
        {gEInfoCommand_RunAIScript, "RunAIScript"},
        {gEInfoCommand_AddInfoSystemEndScript, "AddInfoSystemEndScript"},
        {gEInfoCommand_StartTutorial, "StartTutorial"},
    };
} // namespace

// The pointer leads to the static table itself, so the caller must not free it. a_iCount is
// overwritten whatever it held before.
gSInfoCommandName const * g_GetInfoCommandNames(TSI32 & a_iCount)
{
    // Taken from the array, so the count follows when a row is added.
    a_iCount = static_cast<TSI32>(std::size(g_arrNames));
    return g_arrNames;
}

TSI32 g_FindInfoCommandByName(bCString const & a_strName)
{
    // No row has an empty name, so without this test an empty string would run through the loop
    // and end at -1.
    if (a_strName.IsEmpty())
        return gEInfoCommand_Say;
    // "saysvm" matches the SaySVM row and gives 32; "Teach" matches nothing, although the enum has
    // that id.
    for (gSInfoCommandName const & Pair : g_arrNames)
        if (a_strName.CompareNoCase(Pair.m_pcName) == 0)
            return Pair.m_Type;
    // Callers must test for a negative result and not for zero, since 0 is
    // gEInfoCommand_AddLogText.
    return -1;
}

TSBool g_IsCreatableInfoCommand(TSI32 a_iType)
{
    // 27 (Say) is found; 60 (Teach) and the -1 of a failed name lookup run through to TSFalse.
    for (gSInfoCommandName const & Pair : g_arrNames)
        if (Pair.m_Type == a_iType)
            return TSTrue;
    return TSFalse;
}
