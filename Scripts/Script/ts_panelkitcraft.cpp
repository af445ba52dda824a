#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "game/hud/ts_hudsystem2.h"

namespace
{
    constexpr int g_iPanelkitCraftSelectPage = 6;
    constexpr int g_iPanelkitItemSelectPage  = 7;

    bool PanelkitOpenCraftSelect(char const * a_pcOpener)
    {
        ScriptLog::Record(a_pcOpener, None);
        gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
        return pHud && pHud->Open(static_cast<gEHudPage>(g_iPanelkitCraftSelectPage));
    }
} // namespace

bool Panelkit::OpenForge()
{
    return PanelkitOpenCraftSelect("OpenForge");
}

bool Panelkit::OpenAnvil()
{
    return PanelkitOpenCraftSelect("OpenAnvil");
}

bool Panelkit::OpenCoolWeapon()
{
    return PanelkitOpenCraftSelect("OpenCoolWeapon");
}

bool Panelkit::OpenGrindStone()
{
    return PanelkitOpenCraftSelect("OpenGrindStone");
}

bool Panelkit::OpenGoldsmith()
{
    return PanelkitOpenCraftSelect("OpenGoldsmith");
}

bool Panelkit::OpenCooking()
{
    return PanelkitOpenCraftSelect("OpenCooking");
}

bool Panelkit::OpenAlchemy()
{
    return PanelkitOpenCraftSelect("OpenAlchemy");
}

bool Panelkit::OpenFrying()
{
    return PanelkitOpenCraftSelect("OpenFrying");
}

bool Panelkit::OpenWriteScroll()
{
    return PanelkitOpenCraftSelect("OpenWriteScroll");
}

bool Panelkit::IsBrowsingCraftSelect()
{
    return IsPageVisible(g_iPanelkitCraftSelectPage);
}

void Panelkit::CloseCraftSelect()
{
    if (gCHudSystem2 * pHud = gCHudSystem2::GetInstance())
        pHud->Close(static_cast<gEHudPage>(g_iPanelkitCraftSelectPage));
}

bool Panelkit::OpenAltar()
{
    ScriptLog::Record("OpenAltar", None);
    gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
    return pHud && pHud->Open(static_cast<gEHudPage>(g_iPanelkitItemSelectPage));
}

bool Panelkit::IsBrowsingItemSelect()
{
    return IsPageVisible(g_iPanelkitItemSelectPage);
}

void Panelkit::CloseItemSelect()
{
    if (gCHudSystem2 * pHud = gCHudSystem2::GetInstance())
        pHud->Close(static_cast<gEHudPage>(g_iPanelkitItemSelectPage));
}
