/*
 * Opens and closes two HUD pages: the craft selection, which nine stations share, and the altar's
 * item selection. Each station's opener hands its log name and station name to one helper, which
 * records the call, sets the filters and then opens the page. No state is kept here; whether a
 * page is being browsed is asked of the HUD each time.
 */
#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/hud/controls/ts_inventorylist.h"
#include "game/hud/ts_hudpage2.h"
#include "game/hud/ts_hudsystem2.h"

namespace
{
    constexpr int g_iPanelkitCraftSelectPage = 6;
    constexpr int g_iPanelkitItemSelectPage  = 7;

    // One page serves every station: before it opens, each inventory list
    // on it is given the filter of the opening station's recipes
    // ("InvFilter_Craft_Forge", ...), so that the anvil lists what the
    // anvil works and not what the station opened before it listed.
    void PanelkitFilterCraftSelect(gCHudSystem2 & a_Hud, char const * a_pcStation)
    {
        gCHudPage2 * pPage = a_Hud.FindPage(static_cast<gEHudPage>(g_iPanelkitCraftSelectPage));
        // Only direct children of the page are visited, so a list nested deeper keeps its filter.
        // Without the page the loop does not run, and the Open that follows decides the answer.
        for (eCGuiWindow2 * pChild = pPage ? pPage->GetFirstChild() : nullptr; pChild;
             pChild                = pChild->GetNextSibling())
            if (auto * pList = dynamic_cast<gCInventoryList *>(pChild))
                pList->AccessCategoryFilter() = eCScriptProxyScript(bCString("InvFilter_Craft_") + a_pcStation);
    }

    // The first name goes to the log, the second completes the filter's name: "OpenAnvil" is
    // recorded while "Anvil" gives "InvFilter_Craft_Anvil". The filter stays on the lists after
    // the page closes, until another opener replaces it.
    bool PanelkitOpenCraftSelect(char const * a_pcOpener, char const * a_pcStation)
    {
        ScriptLog::Record(a_pcOpener, None);
        gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
        if (!pHud)
            return false;
        PanelkitFilterCraftSelect(*pHud, a_pcStation);
        return pHud->Open(static_cast<gEHudPage>(g_iPanelkitCraftSelectPage));
    }
} // namespace

bool Panelkit::OpenForge()
{
    return PanelkitOpenCraftSelect("OpenForge", "Forge");
}

bool Panelkit::OpenAnvil()
{
    return PanelkitOpenCraftSelect("OpenAnvil", "Anvil");
}

bool Panelkit::OpenCoolWeapon()
{
    return PanelkitOpenCraftSelect("OpenCoolWeapon", "CoolWeapon");
}

bool Panelkit::OpenGrindStone()
{
    return PanelkitOpenCraftSelect("OpenGrindStone", "GrindStone");
}

bool Panelkit::OpenGoldsmith()
{
    return PanelkitOpenCraftSelect("OpenGoldsmith", "Goldsmith");
}

bool Panelkit::OpenCooking()
{
    return PanelkitOpenCraftSelect("OpenCooking", "Cooking");
}

bool Panelkit::OpenAlchemy()
{
    return PanelkitOpenCraftSelect("OpenAlchemy", "Alchemy");
}

bool Panelkit::OpenFrying()
{
    return PanelkitOpenCraftSelect("OpenFrying", "Frying");
}

bool Panelkit::OpenWriteScroll()
{
    return PanelkitOpenCraftSelect("OpenWriteScroll", "WriteScroll");
}

bool Panelkit::IsBrowsingCraftSelect()
{
    return IsPageVisible(g_iPanelkitCraftSelectPage);
}

void Panelkit::CloseCraftSelect()
{
    // Goes directly to the HUD and not through Panelkit::Close, so no "Close" entry is recorded.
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
