/*
 * Decides how the game's pages react to one another and to the player's keys. A page script wraps
 * its integer argument in gCPageControlCall, leaves with 0 when that holds no record, and then
 * switches on the message. For a query, 1 vetoes the opening; for an opening or closing, Hide or
 * Answer writes the own page's new visibility and returns 1, while 0 leaves the answer untouched.
 * The key scripts at the end open and close pages through Panelkit. Pages also share state through
 * the page mode, the pause of the world and the tutorial events.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_scriptevents.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/Player/Player_Interface/ts_gui_pagecontrol.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "bedrock/math/ts_vector.h"
#include "game/npc/ts_scriptroutine_ps.h"

// The page-control scripts of the game's own pages and the page toggles of
// the player's keys. Each page's script decides, for its page, what a right
// click and Escape do, which openings it vetoes and whether it stays
// visible when another page opens or closes.

namespace
{
    // These two scripts are called by their registered names, so the strings must match the names
    // used at registration.
    gCScriptByName const s_PageIsPlayerTransformed("IsPlayerTransformed");
    gCScriptByName const s_PageInterrupt("Interrupt");

    bool PlayerTransformed()
    {
        // The script is asked anew at each call and nothing is cached, so a change of form counts
        // from the next query on.
        return s_PageIsPlayerTransformed(None, None, 0) != 0;
    }

    // Game: no menu while a cut scene or the lock picking runs, or while the
    // player is in the air; the menu hides it, and it keeps the sounds and
    // the session running only while it is shown.
    std::intptr_t OnControl_Game(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gCPageControlCall Call(a_iArg);
        if (!Call.IsValid())
            return 0;
        switch (Call.Message())
        {
        // The braces give the two constants their own scope; without them the later case labels
        // would jump past their initialisation, which C++ rejects.
        case g_iPageMsgQueryOpen:
        {
            // Only menu pages are judged here. For any other page this script has no objection,
            // even during a cut scene.
            if (!IsMenuPage(Call.Page()))
                return 0;
            int const                 iMode = Panelkit::GetPageMode();
            PSCharacterMovement const Movement(Entity::GetPlayer());
            return iMode == g_iPageModeCutScene || iMode == g_iPageModeLockpick || Movement.IsJumping() ||
                           Movement.IsFalling()
                       ? 1
                       : 0;
        }
        case g_iPageMsgOpening:
            // Only the main menu hides the game page. The inventory, log and other pages open on
            // top of it, so they do not trigger the muting and pausing below.
            return Call.Page() == gEHudPage_Menu_Main ? Call.Hide() : 0;
        case g_iPageMsgShown:
            // Undoes what the hidden case did: the same three channel groups are muted there and
            // the world is paused. Keep both lists equal, or a group stays silent after the menu
            // closes.
            for (int iGroup : {g_iPageGroupFX, g_iPageGroupVoice, g_iPageGroupAmbient})
                Panelkit::MuteChannelGroup(iGroup, false);
            World::Resume();
            return 0;
        case g_iPageMsgHidden:
            for (int iGroup : {g_iPageGroupFX, g_iPageGroupVoice, g_iPageGroupAmbient})
                Panelkit::MuteChannelGroup(iGroup, true);
            // The screenshot is refreshed before the world is paused and after the game page has
            // gone.
            World::UpdateScreenShot();
            World::Pause();
            return 0;
        default:
            return 0;
        }
    }

    std::intptr_t OnControl_Inventory(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gCPageControlCall Call(a_iArg);
        if (!Call.IsValid())
            return 0;
        switch (Call.Message())
        {
        case g_iPageMsgRightClick:
        case g_iPageMsgEscape:
            // With the loot open beside it, the loot page takes the key.
            return Panelkit::IsPageVisible(gEHudPage_Loot) ? 0 : CloseOwnPage(gEHudPage_Inventory);
        case g_iPageMsgQueryOpen:
            // The query arrives for other pages too, so the page is compared first; a transformed
            // player is refused the inventory, but this script blocks nothing else.
            return Call.Page() == gEHudPage_Inventory && PlayerTransformed() ? 1 : 0;
        case g_iPageMsgOpening:
            // The inventory stays beside the loot page when the interaction target is not a valid
            // NPC, and gives way when it is one.
            if (Call.Page() == gEHudPage_Loot)
                return Call.Answer(!PSNpc(World::GetInteract()).IsValid());
            // Pages outside this list get 0, which leaves the inventory's visibility as it was.
            return IsOneOf(Call.Page(),
                           {gEHudPage_Game, gEHudPage_Character, gEHudPage_Log, gEHudPage_Dialog, gEHudPage_Talk})
                       ? Call.Hide()
                       : 0;
        case g_iPageMsgClosing:
            // The two pages end together: when the loot page closes, an inventory still standing
            // beside it is hidden as well.
            return Call.Page() == gEHudPage_Loot ? Call.Hide() : 0;
        case g_iPageMsgShown:
            // Showing the inventory switches to the slot mode for as long as it is up; the hidden
            // case brings the user's own mode back.
            Panelkit::SetPageMode(g_iPageModeUserSlot, false);
            return 0;
        case g_iPageMsgHidden:
            // Ends the tutorial event that OnAction_Inventory starts. Doing it on the hidden
            // message covers every way the page can go, not just the key.
            Tutorial::StopEvent(bCString("closeinventory"), true);
            Panelkit::RestoreUserPageMode();
            return 0;
        default:
            return 0;
        }
    }

    // Same pattern as the inventory: it refuses only its own opening while the player is
    // transformed, and it hides when the game page or one of its sibling pages opens.
    std::intptr_t OnControl_Character(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gCPageControlCall Call(a_iArg);
        if (!Call.IsValid())
            return 0;
        switch (Call.Message())
        {
        case g_iPageMsgRightClick:
        case g_iPageMsgEscape:
            return CloseOwnPage(gEHudPage_Character);
        case g_iPageMsgQueryOpen:
            return Call.Page() == gEHudPage_Character && PlayerTransformed() ? 1 : 0;
        case g_iPageMsgOpening:
            return IsOneOf(Call.Page(),
                           {gEHudPage_Game, gEHudPage_Inventory, gEHudPage_Log, gEHudPage_Dialog, gEHudPage_Talk})
                       ? Call.Hide()
                       : 0;
        default:
            return 0;
        }
    }

    // The log pauses the game while it is read.
    std::intptr_t OnControl_Log(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gCPageControlCall Call(a_iArg);
        if (!Call.IsValid())
            return 0;
        switch (Call.Message())
        {
        case g_iPageMsgRightClick:
        case g_iPageMsgEscape:
            return CloseOwnPage(gEHudPage_Log);
        case g_iPageMsgQueryOpen:
            return Call.Page() == gEHudPage_Log && PlayerTransformed() ? 1 : 0;
        case g_iPageMsgOpening:
            return IsOneOf(Call.Page(),
                           {gEHudPage_Game, gEHudPage_Inventory, gEHudPage_Character, gEHudPage_Dialog, gEHudPage_Talk})
                       ? Call.Hide()
                       : 0;
        // Pause and resume are tied to the shown and hidden messages rather than to the key, so
        // closing the log by Escape, a right click or a sibling page also resumes the world.
        case g_iPageMsgShown:
            World::Pause();
            return 0;
        case g_iPageMsgHidden:
            World::Resume();
            return 0;
        default:
            return 0;
        }
    }

    std::intptr_t OnControl_Map(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gCPageControlCall Call(a_iArg);
        if (!Call.IsValid())
            return 0;
        switch (Call.Message())
        {
        // The map answers Escape but not a right click, which falls through to the default and
        // returns 0. It also has no query case, so it raises no veto for a transformed player.
        case g_iPageMsgEscape:
            return CloseOwnPage(gEHudPage_Map);
        case g_iPageMsgOpening:
            // Unlike the lists of the inventory, character and log scripts, this one leaves out
            // the game page, so the map stays when that page opens.
            return IsOneOf(Call.Page(),
                           {gEHudPage_Inventory, gEHudPage_Character, gEHudPage_Log, gEHudPage_Dialog, gEHudPage_Talk})
                       ? Call.Hide()
                       : 0;
        default:
            return 0;
        }
    }

    // Leaving the craft selection ends the crafting and gives the player the
    // normal camera back.
    std::intptr_t EndCrafting()
    {
        // Leaving early keeps a stray Escape or right click from interrupting the player or moving
        // the camera when no craft selection is open.
        if (!Panelkit::IsPageVisible(gEHudPage_CraftSelect))
            return 0;
        Entity Player = Entity::GetPlayer();
        // The running action is interrupted first, then the camera is aimed at the player again,
        // and the page closes last.
        s_PageInterrupt.CallWithoutOther(Player, 0);
        Entity::SetCameraTarget(Player, Player, false, bCVector(0.0f, 200.0f, 0.0f), false, None, -1.0f);
        Player.SetCurrentCameraByName(bCString("cam_normal"), true);
        Panelkit::Close(gEHudPage_CraftSelect);
        return 1;
    }

    std::intptr_t OnControl_CraftSelect(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gCPageControlCall Call(a_iArg);
        if (!Call.IsValid())
            return 0;
        switch (Call.Message())
        {
        case g_iPageMsgRightClick:
        case g_iPageMsgEscape:
            return EndCrafting();
        case g_iPageMsgQueryOpen:
            // Blocks the whole run of pages from inventory to map while the selection is up. The
            // test relies on the order of the page constants, so a page inserted between those two
            // is blocked too.
            return Call.Page() >= gEHudPage_Inventory && Call.Page() <= gEHudPage_Map &&
                           Panelkit::IsPageVisible(gEHudPage_CraftSelect)
                       ? 1
                       : 0;
        case g_iPageMsgOpening:
            return Call.Page() == gEHudPage_Game ? Call.Hide() : 0;
        default:
            return 0;
        }
    }

    // Follows the craft selection in its veto and its hiding, but closing it is a plain
    // CloseOwnPage with no crafting or camera to undo.
    std::intptr_t OnControl_ItemSelect(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gCPageControlCall Call(a_iArg);
        if (!Call.IsValid())
            return 0;
        switch (Call.Message())
        {
        case g_iPageMsgRightClick:
        case g_iPageMsgEscape:
            return CloseOwnPage(gEHudPage_ItemSelect);
        case g_iPageMsgQueryOpen:
            return Call.Page() >= gEHudPage_Inventory && Call.Page() <= gEHudPage_Map &&
                           Panelkit::IsPageVisible(gEHudPage_ItemSelect)
                       ? 1
                       : 0;
        case g_iPageMsgOpening:
            return Call.Page() == gEHudPage_Game ? Call.Hide() : 0;
        default:
            return 0;
        }
    }

    // Pickpocket and loot veto every opening but the dialogue's and the
    // talk's while the pickpocket screen is up.
    std::intptr_t PickpocketVeto(int a_iPage)
    {
        // The two exceptions are let through before visibility is looked at, so a conversation can
        // still open during pickpocketing.
        if (a_iPage == gEHudPage_Dialog || a_iPage == gEHudPage_Talk)
            return 0;
        return Panelkit::IsPageVisible(gEHudPage_Pickpocket) ? 1 : 0;
    }

    std::intptr_t OnControl_Loot(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gCPageControlCall Call(a_iArg);
        if (!Call.IsValid())
            return 0;
        switch (Call.Message())
        {
        case g_iPageMsgRightClick:
        case g_iPageMsgEscape:
            return CloseOwnPage(gEHudPage_Loot);
        case g_iPageMsgQueryOpen:
            // The loot script asks about the pickpocket page, not its own: an open loot page by
            // itself vetoes nothing.
            return PickpocketVeto(Call.Page());
        case g_iPageMsgOpening:
            return Call.Page() == gEHudPage_Game ? Call.Hide() : 0;
        default:
            return 0;
        }
    }

    std::intptr_t OnControl_Pickpocket(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gCPageControlCall Call(a_iArg);
        if (!Call.IsValid())
            return 0;
        switch (Call.Message())
        {
        case g_iPageMsgRightClick:
        case g_iPageMsgEscape:
            // The check is written out instead of using CloseOwnPage because the game variable may
            // only be set when the page really is up. It is set before the page closes, so it
            // already holds its value when the closing takes effect.
            if (!Panelkit::IsPageVisible(gEHudPage_Pickpocket))
                return 0;
            InfoSystem::SetGameVariable(bCString("PickPocketResult"), 1);
            Panelkit::Close(gEHudPage_Pickpocket);
            return 1;
        case g_iPageMsgQueryOpen:
            return PickpocketVeto(Call.Page());
        case g_iPageMsgOpening:
            return Call.Page() == gEHudPage_Game ? Call.Hide() : 0;
        default:
            return 0;
        }
    }

    // True as soon as one stack has a selected amount above zero. An entity without an instance,
    // such as an absent trader, counts as having nothing selected, and so does an empty inventory.
    bool AnyStackSelected(Entity const & a_Owner)
    {
        if (!a_Owner.GetInstance())
            return false;
        PSInventory const Inventory(a_Owner);
        int const         iCount = Inventory.GetStackCount();
        for (int i = 0; i < iCount; ++i)
            if (Inventory.GetSelection(i) > 0)
                return true;
        return false;
    }
} // namespace

// Leaving the trade with anything chosen on either side asks first.
std::intptr_t g_LeaveTradePage()
{
    // This function stands outside the unnamed namespace because the header declares it for use by
    // other files.
    if (!Panelkit::IsPageVisible(gEHudPage_Trade))
        return 0;
    bool const bChosen = AnyStackSelected(World::GetTrader()) || AnyStackSelected(Entity::GetPlayer());
    // The question is asked only when something is chosen, as the left side of the test decides
    // otherwise. A result of zero or less keeps the page open.
    if (!bChosen || Panelkit::ModalClosePage(gEHudPage_Trade) > 0)
        Panelkit::Close(gEHudPage_Trade);
    // The return is 1 even if the player chose to stay, because the key has been dealt with and
    // should not count as unhandled.
    return 1;
}

namespace
{
    std::intptr_t OnControl_Trade(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gCPageControlCall Call(a_iArg);
        if (!Call.IsValid())
            return 0;
        switch (Call.Message())
        {
        case g_iPageMsgRightClick:
        case g_iPageMsgEscape:
            return g_LeaveTradePage();
        case g_iPageMsgOpening:
            // The trade script raises no vetoes of its own and yields only to the game page.
            return Call.Page() == gEHudPage_Game ? Call.Hide() : 0;
        default:
            return 0;
        }
    }

    // The dialogue steps aside for the trade and comes back after it.
    std::intptr_t OnControl_Dialog(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gCPageControlCall Call(a_iArg);
        if (!Call.IsValid())
            return 0;
        switch (Call.Message())
        {
        case g_iPageMsgQueryOpen:
            // Refuses pages whose constant lies above the talk page while the dialogue is visible.
            // The talk page and those before it pass, so this too depends on the order of the
            // constants.
            return Call.Page() > gEHudPage_Talk && Panelkit::IsPageVisible(gEHudPage_Dialog) ? 1 : 0;
        case g_iPageMsgOpening:
            // Answer(false) hides the dialogue when the trade opens, and Answer(true) below shows
            // it again when the trade closes. Changing one without the other would leave the
            // dialogue gone or standing behind the trade.
            return Call.Page() == gEHudPage_Trade ? Call.Answer(false) : 0;
        case g_iPageMsgClosing:
            return Call.Page() == gEHudPage_Trade ? Call.Answer(true) : 0;
        default:
            return 0;
        }
    }

    std::intptr_t OnControl_Talk(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gCPageControlCall Call(a_iArg);
        if (!Call.IsValid())
            return 0;
        // Applies the dialogue's veto with the talk page's own visibility, and leaves the other
        // messages unanswered.
        if (Call.Message() == g_iPageMsgQueryOpen)
            return Call.Page() > gEHudPage_Talk && Panelkit::IsPageVisible(gEHudPage_Talk) ? 1 : 0;
        return 0;
    }

    std::intptr_t OnControl_Loading(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gCPageControlCall Call(a_iArg);
        if (!Call.IsValid())
            return 0;
        // The user's tutorial configuration is read when the loading page appears and written when
        // it goes.
        if (Call.Message() == g_iPageMsgShown)
            Tutorial::ReadConfigUser();
        else if (Call.Message() == g_iPageMsgHidden)
            Tutorial::WriteConfigUser();
        return 0;
    }

    // --- the page toggles ---

    std::intptr_t OnAction_Inventory(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (Panelkit::IsPageVisible(gEHudPage_Inventory))
            Panelkit::Close(gEHudPage_Inventory);
        else if (Panelkit::Open(gEHudPage_Inventory))
        {
            Tutorial::StartEvent(bCString("closeinventory"), true);
            StartAIState(Call.Self, None, gEAIMode_Routine, bCString("PS_Inventory"));
        }
        return 1;
    }

    std::intptr_t OnAction_Equipment(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (Panelkit::IsPageVisible(gEHudPage_Character))
            Panelkit::Close(gEHudPage_Character);
        else
        {
            Panelkit::Open(gEHudPage_Character);
            StartAIState(Call.Self, None, gEAIMode_Talk, bCString("PS_Equipment"));
        }
        return 1;
    }

    // Returns 1 without looking at the result of Open, so a refused page still counts as a handled
    // key.
    std::intptr_t TogglePage(int a_iPage)
    {
        if (Panelkit::IsPageVisible(a_iPage))
            Panelkit::Close(a_iPage);
        else
            Panelkit::Open(a_iPage);
        return 1;
    }

    std::intptr_t OnAction_Log(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return TogglePage(gEHudPage_Log);
    }

    std::intptr_t OnAction_Map(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return TogglePage(gEHudPage_Map);
    }

    // The quick bar key steps through the user's three amounts of HUD.
    std::intptr_t OnAction_Quickbar(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // The cycle runs from minimum to maximum, then to slot, then back to minimum: 4, 7, 6, 4.
        switch (Panelkit::GetPageMode())
        {
        case g_iPageModeUserMin:
            Panelkit::SetPageMode(g_iPageModeUserMax, true);
            break;
        case g_iPageModeUserSlot:
            Panelkit::SetPageMode(g_iPageModeUserMin, true);
            break;
        case g_iPageModeUserMax:
            Panelkit::SetPageMode(g_iPageModeUserSlot, true);
            break;
        // Modes the user did not choose, such as the cut scene's or the lock picking's, are left
        // alone, so the key cannot break out of them.
        default:
            break;
        }
        return 0;
    }

    // Each entry ties a script name to its function. The names are plain strings the compiler
    // cannot check against their users, so a new page script needs its entry here and a renamed
    // one needs its users changed too.
    gCScriptRegistration const s_RegOnControlGame("OnControl_Game", &OnControl_Game, __FILE__);
    gCScriptRegistration const s_RegOnControlInventory("OnControl_Inventory", &OnControl_Inventory, __FILE__);
    gCScriptRegistration const s_RegOnControlCharacter("OnControl_Character", &OnControl_Character, __FILE__);
    gCScriptRegistration const s_RegOnControlLog("OnControl_Log", &OnControl_Log, __FILE__);
    gCScriptRegistration const s_RegOnControlMap("OnControl_Map", &OnControl_Map, __FILE__);
    gCScriptRegistration const s_RegOnControlCraftSelect("OnControl_CraftSelect", &OnControl_CraftSelect, __FILE__);
    gCScriptRegistration const s_RegOnControlItemSelect("OnControl_ItemSelect", &OnControl_ItemSelect, __FILE__);
    gCScriptRegistration const s_RegOnControlLoot("OnControl_Loot", &OnControl_Loot, __FILE__);
    gCScriptRegistration const s_RegOnControlPickpocket("OnControl_Pickpocket", &OnControl_Pickpocket, __FILE__);
    gCScriptRegistration const s_RegOnControlTrade("OnControl_Trade", &OnControl_Trade, __FILE__);
    gCScriptRegistration const s_RegOnControlDialog("OnControl_Dialog", &OnControl_Dialog, __FILE__);
    gCScriptRegistration const s_RegOnControlTalk("OnControl_Talk", &OnControl_Talk, __FILE__);
    gCScriptRegistration const s_RegOnControlLoading("OnControl_Loading", &OnControl_Loading, __FILE__);
    gCScriptRegistration const s_RegOnActionInventory("OnAction_Inventory", &OnAction_Inventory, __FILE__);
    gCScriptRegistration const s_RegOnActionEquipment("OnAction_Equipment", &OnAction_Equipment, __FILE__);
    gCScriptRegistration const s_RegOnActionLog("OnAction_Log", &OnAction_Log, __FILE__);
    gCScriptRegistration const s_RegOnActionMap("OnAction_Map", &OnAction_Map, __FILE__);
    gCScriptRegistration const s_RegOnActionQuickbar("OnAction_Quickbar", &OnAction_Quickbar, __FILE__);
} // namespace
