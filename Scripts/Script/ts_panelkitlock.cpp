#include <string>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "game/hud/controls/ts_lockpickstatic2.h"
#include "game/hud/ts_hudrecords.h"
#include "game/hud/ts_hudsystem2.h"

namespace
{
    constexpr int g_iPanelkitLootPage = 8;

    bool & PanelkitLockpickAnswer()
    {
        static bool s_bAccepted = true;
        return s_bAccepted;
    }
} // namespace

bool Panelkit::SendLockpickInfo(Entity const & a_Lock, int a_iPosition, int a_iMove)
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("SendLockpickInfo", a_Lock, {std::to_string(a_iPosition), std::to_string(a_iMove)});
    if (!PanelkitLockpickAnswer())
        return false;
    // The display on the "Game" page shows the try and answers whether it
    // takes it (not during its lock-out after a wrong move). Without a HUD
    // or a display nothing waits for one: the picking goes on unseen.
    gCHudSystem2 *      pHud     = gCHudSystem2::GetInstance();
    gCLockpickStatic2 * pDisplay = pHud ? pHud->FindLockpickDisplay() : nullptr;
    if (!pDisplay)
        return true;
    gSLockpickInfo Info{a_Lock.GetInstance(), a_iPosition, a_iMove};
    return pDisplay->OnGameMessage(gCLockpickStatic2::ms_iLockpickMessage, reinterpret_cast<std::intptr_t>(&Info), 0) !=
           TSFalse;
}

void Panelkit::SetLockpickInfoAnswer(bool a_bAccepted)
{
    PanelkitLockpickAnswer() = a_bAccepted;
}

bool Panelkit::OpenLoot()
{
    ScriptLog::Record("OpenLoot", None);
    gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
    return pHud && pHud->Open(static_cast<gEHudPage>(g_iPanelkitLootPage));
}

bool Panelkit::IsBrowsingLoot()
{
    return IsPageVisible(g_iPanelkitLootPage);
}

void Panelkit::CloseLoot()
{
    if (gCHudSystem2 * pHud = gCHudSystem2::GetInstance())
        pHud->Close(static_cast<gEHudPage>(g_iPanelkitLootPage));
}
