/*
 * Keeps one countdown in a variable private to this file: the frame script lowers it, and the two
 * functions at the end let other code reset and read it.
 */
#include "Scripts/Script_Saga/Script/Engine/Engine_GameScripts/ts_gamescripts.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

namespace
{
    float g_fAutoSaveTimer = g_fAutoSaveInterval;

    // Every frame while the game runs: the autosave countdown, then the
    // world torch.
    std::intptr_t OnGameProcess(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        // Both script handles are static, so they are built on the first call and reused on later
        // frames.
        static gCScriptByName const s_RequestAutosave("RequestAutosave");
        static gCScriptByName const s_OnTorchUpdate("OnTorchUpdate");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        g_fAutoSaveTimer -= Entity::GetLastFrameTimeInSeconds();
        // Exactly 0 does not ask yet. The timer is not reset here; only ResetAutoSaveTimer ends
        // the requests.
        if (g_fAutoSaveTimer < 0.0f)
            s_RequestAutosave(Call.Self, None);
        s_OnTorchUpdate(Entity::GetPlayer(), None);
        return 1;
    }

    gCScriptRegistration const s_RegOnGameProcess("OnGameProcess", &OnGameProcess, __FILE__);
} // namespace

void ResetAutoSaveTimer()
{
    g_fAutoSaveTimer = g_fAutoSaveInterval;
}

float GetAutoSaveTimer()
{
    return g_fAutoSaveTimer;
}
