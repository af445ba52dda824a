#include "Scripts/Script/ts_pseffect.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

namespace
{
    // Runs after a new game, right after OnGameInit: the kept entity lists
    // are emptied, the first chapter
    // begins (with its volcano effects), the game is saved, the keys go to
    // the game's start and the traders get their goods; the player's focus
    // is found by the default focus mode. A game started for statistics
    // gives the player their routine.
    std::intptr_t OnGameStart(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                              std::intptr_t a_iArgument)
    {
        static gCScriptByName const s_RequestAutosave("RequestAutosave");
        static gCScriptByName const s_GiveTradeInv("OnChapterChange_GiveTradeInv");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        Entity::ClearEntityLists();
        InfoSystem::SetGameVariable(bCString("NONE"), 1);
        Entity::SetCurrentChapter(1);
        s_RequestAutosave(Call.Self, Call.Other, a_iArgument);
        Input::SetActionKeyScript(bCString("OnGameStartHandleInput"));
        s_GiveTradeInv(None, None);
        Focus::SetFocusMode(bCString("Default"));
        if (World::GetCommandLineA().Contains("-statistics"))
            PSRoutine(Entity::GetPlayer()).SetRoutine(bCString("Routine_Statistics"));
        for (char const * pcName : {"EFX_Kap1_Vulcan_Perm", "EFX_Kap1_Vulcan_Random"})
            PSEffect(Entity::GetEntity(bCString(pcName))).Start();
        for (char const * pcName : {"EFX_Kap2_Vulcan_Perm", "EFX_Kap3_Vulcan_Perm", "EFX_Kap4_Vulcan_Perm",
                                    "EFX_Kap2_Vulcan_Random", "EFX_Kap3_Vulcan_Random", "EFX_Kap4_Vulcan_Random"})
            PSEffect(Entity::GetEntity(bCString(pcName))).Stop();
        return 1;
    }

    gCScriptRegistration const s_RegOnGameStart("OnGameStart", &OnGameStart, __FILE__);
} // namespace
