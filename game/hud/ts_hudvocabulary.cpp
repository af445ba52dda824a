/*
 * Answers the HUD's lookups by number. Names and colours come from constant tables, and the
 * functions that return one entry check the range before they index, so a stored number outside
 * the table gives an empty string or white. The entity lookup reads live game state instead: it
 * asks the session, the focus module, the player's interaction or the info system at each call and
 * keeps nothing.
 */
#include "game/hud/ts_hudvocabulary.h"

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/focus/ts_focusmodule2.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/session/ts_session.h"

bCString const * g_GetStringIDPageTable()
{
    // The position in the list is the page's number: "Inventory" stands third and so answers for
    // 2. A name left out in the middle shifts all later ones, and the array's last entry becomes
    // an empty string without a compile error.
    static bCString const s_arrPages[gEHudPage_Count] = {
        "None",         "Game",        "Inventory",  "Character",  "Log",           "Map",
        "CraftSelect",  "ItemSelect",  "Loot",       "Pickpocket", "Trade",         "Dialog",
        "Talk",         "Menu_Main",   "Menu_Game",  "Menu_Load",  "Menu_Save",     "Menu_Achievement",
        "Menu_Options", "Menu_Video",  "Menu_Audio", "Menu_Input", "Menu_Settings", "Menu_System",
        "Menu_Credits", "Menu_Cheats", "Menu_Back",  "Outro",      "Loading"};
    return s_arrPages;
}

bCString const * g_GetPageModeTable()
{
    static bCString const s_arrModes[gEPageMode_Count] = {"None",    "Panorama", "CutScene", "Dialog",
                                                          "UserMin", "Lockpick", "UserSlot", "UserMax"};
    return s_arrModes;
}

bCFloatAlphaColor const * g_GetLogMessageColors()
{
    // In the order of gELogMessageType: a failure, 1, gives (0.9, 0.2, 0.2), a red.
    static bCFloatAlphaColor const s_arrColors[gELogMessageType_Count] = {
        bCFloatAlphaColor(0.8f, 0.8f, 0.7f, 1.0f), bCFloatAlphaColor(0.9f, 0.2f, 0.2f, 1.0f),
        bCFloatAlphaColor(0.9f, 0.7f, 0.2f, 1.0f), bCFloatAlphaColor(0.0f, 1.0f, 0.0f, 1.0f)};
    return s_arrColors;
}

bCString g_GetPageID(gEHudPage a_enuPage)
{
    // The enumeration can hold any signed number, so both ends are checked: -1 and 29 give an
    // empty string, 28 gives "Loading".
    TSI32 const iPage = static_cast<TSI32>(a_enuPage);
    if (iPage < 0 || iPage >= gEHudPage_Count)
        return bCString();
    return g_GetStringIDPageTable()[iPage];
}

bCString g_GetPageModeName(TSI32 a_iMode)
{
    if (a_iMode < 0 || a_iMode >= gEPageMode_Count)
        return bCString();
    return g_GetPageModeTable()[a_iMode];
}

bCFloatAlphaColor g_GetLogMessageColor(TSI32 a_iType)
{
    if (a_iType < 0 || a_iType >= gELogMessageType_Count)
        return bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f);
    return g_GetLogMessageColors()[a_iType];
}

namespace
{
    // Null as soon as the module, the system or the partner is missing.
    eCEntity * HudDialogPartner()
    {
        gCInfoModule * pModule = gCInfoModule::GetInstance();
        gCInfoSystem * pSystem = pModule ? pModule->GetSystem() : nullptr;
        return pSystem ? pSystem->GetDialogPartnerNPC() : nullptr;
    }
} // namespace

// The pointer stays null unless a whole chain of lookups succeeds; a proxy is returned in every
// case, so callers test the entity in it.
eCEntityProxy g_GetSpecialEntity(gESpecialEntity a_enuWhich)
{
    eCEntity * pEntity = nullptr;
    switch (static_cast<TSI32>(a_enuWhich))
    {
    case gESpecialEntity_Player:
        if (gCSession * pSession = gCSession::GetInstance())
            pEntity = pSession->GetPlayer();
        break;
    case gESpecialEntity_Focus:
        if (gCFocusModule2 * pFocus = gCFocusModule2::GetInstance())
            pEntity = pFocus->GetFocusEntity();
        break;
    case gESpecialEntity_Interact:
        // The target belongs to the player's interaction component, so session, player and
        // component must all exist.
        if (gCSession * pSession = gCSession::GetInstance())
            if (eCEntity * pPlayer = pSession->GetPlayer())
                if (gCInteraction_PS * pInteraction = g_GetInventoryComponent<gCInteraction_PS>(pPlayer))
                    pEntity = pInteraction->GetCurrentTarget();
        break;
    case gESpecialEntity_Trader:
    case gESpecialEntity_DialogNPC:
        pEntity = HudDialogPartner();
        break;
    default:
        break;
    }
    return eCEntityProxy(pEntity);
}
