/*
 * Passes the resolution and refresh rate lists and the player's pending choices straight to the
 * one resolution manager, and keeps no state of its own. A refresh rate is found by two indices:
 * the resolution's, then the rate's within that resolution.
 */
#include "Scripts/Script/ts_panelkit.h"
#include "game/hud/ts_hudresolutionmanager2.h"

int Panelkit::GetNumResolutions()
{
    return gCHudResolutionManager2::GetInstance().GetNumResolutions();
}

bCPoint Panelkit::GetResolution(int a_iIndex)
{
    return gCHudResolutionManager2::GetInstance().GetResolution(a_iIndex);
}

int Panelkit::GetNumRefreshRates(int a_iResolution)
{
    return gCHudResolutionManager2::GetInstance().GetNumRefreshRates(a_iResolution);
}

int Panelkit::GetRefreshRate(int a_iResolution, int a_iRate)
{
    return static_cast<int>(gCHudResolutionManager2::GetInstance().GetRefreshRate(a_iResolution, a_iRate));
}

int Panelkit::GetPendingResolution()
{
    return gCHudResolutionManager2::GetInstance().GetSelectedResolution();
}

// Changes only the manager's selection; Panelkit::ApplyResolution is the separate call that asks
// the manager to apply it.
void Panelkit::SetPendingResolution(int a_iIndex)
{
    gCHudResolutionManager2::GetInstance().SelectResolution(a_iIndex);
}

int Panelkit::GetPendingRefreshRate()
{
    return gCHudResolutionManager2::GetInstance().GetSelectedRefreshRate();
}

void Panelkit::SetPendingRefreshRate(int a_iRate)
{
    gCHudResolutionManager2::GetInstance().SelectRefreshRate(a_iRate);
}
