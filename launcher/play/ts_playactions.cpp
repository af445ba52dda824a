/*
 * Turns the lines of a play script into steps and carries them out on the running game as a
 * player's input would. A reader first fills a step from the words of its line, then a resolver,
 * for the actions that have one, checks the names against the started game, and the run acts in
 * the step's frame. The order matters: the key resolver writes the key code that the runs of
 * press, release and tap later post. The step's fields are shared by all actions, so a reader and
 * its run must agree on what m_iValue, m_strValue and m_arrValues hold. Resolvers and runs answer
 * with a string that is empty on success and otherwise gives the reason. The table at the end ties
 * a word to its functions, and the lookups below it search that table.
 */
#include "launcher/play/ts_playactions.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/app/ts_application.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/environment/ts_weatherenvironment.h"
#include "engine/components/gui/resources/window/ts_console2.h"
#include "engine/components/gui/resources/window/ts_guilistctrl2.h"
#include "engine/components/gui/resources/window/ts_guitrackbar2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_configadmin.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/hud/controls/ts_dialoglistctrl2.h"
#include "game/hud/controls/ts_inventorylist.h"
#include "game/hud/ts_basedropdata.h"
#include "game/hud/ts_huddialog2.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudpage2.h"
#include "game/hud/ts_hudrecords.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/input/ts_actionadmin.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/session/ts_savegamemanager.h"
#include "game/session/ts_session.h"
#include "launcher/play/ts_playexpect.h"
#include "launcher/play/ts_playfinders.h"
#include "launcher/play/ts_playparse.h"
#include "panelkit/ts_listctrl.h"
#include "platform/winsys/ts_winsys.h"
#include "winframe/ts_controls.h"
#include "winframe/ts_wnd.h"

// Puts the frame in front of a reason, so that in frame 120 "no open dialogue page" becomes "frame
// 120: no open dialogue page".
std::string aSPlayRun::AtFrame(std::string const & a_strWhy) const
{
    return "frame " + std::to_string(m_u32Frame) + ": " + a_strWhy;
}

namespace
{
    // The input: keys through the window system's queue.

    // The action of the name, or of "Move" and the name; the key bound to
    // it first (use index 0, then 1); 0 when none.
    TSU32 PlayKeyOfAction(std::string const & a_strName, TSBool & a_bKnown)
    {
        // The name as written is tried first; the "Move" form is tried only when the admin answers
        // with the count value, which stands for no such action.
        gEActionKey enuAction = gCActionAdmin::GetActionKey(bCString(a_strName.c_str()));
        if (enuAction == gEActionKey_Count)
            enuAction = gCActionAdmin::GetActionKey(bCString(("Move" + a_strName).c_str()));
        // Known is kept apart from the key code because both an unknown action and an unbound one
        // give 0, and PlayResolveKey words the two cases differently.
        a_bKnown = enuAction != gEActionKey_Count && enuAction != gEActionKey_Undefined;
        if (!a_bKnown)
            return 0;
        // Index 0 wins whenever it holds a key; index 1 is returned even when it is 0 as well,
        // which then means unbound.
        TSU32 const u32Primary = gCActionAdmin::GetScanCode(static_cast<TSU32>(enuAction), 0);
        return u32Primary != 0 ? u32Primary : gCActionAdmin::GetScanCode(static_cast<TSU32>(enuAction), 1);
    }

    // The key of the debug-key script of the name
    // ("/Game/Controls/DebugKeys/<name>"), when it is bound to a key of its
    // own; 0 for a script bound to none, or with a modifier key.
    TSU32 PlayKeyOfDebugScript(std::string const & a_strName)
    {
        // Three cases end in 0: no configuration value, an empty one, or one with a '+' in it. A
        // combination such as "Ctrl+F5" would need two keys, while a step holds a single key code.
        bCString strKey;
        if (!eCConfigAdmin::GetInstance().GetValue<bCString>(
                bCString(("/Game/Controls/DebugKeys/" + a_strName).c_str()), strKey, bCString()) ||
            strKey.IsEmpty() || std::strchr(strKey.GetText(), '+'))
            return 0;
        return gCActionAdmin::GetScanCodeByName(strKey);
    }

    // The virtual key a keyboard of the US layout sends with a scan code
    // (bit 8 the extended flag), as a real key message carries both: the
    // HUD reads the virtual key (the menu key leaves a page), the input
    // admin the scan code. 0 for a code without one here.
    UINT PlayVirtualKeyOfScanCode(TSU32 a_u32Key)
    {
        // The four rows stand in scan code order, so the distance from a row's first code is the
        // index into its string. The virtual keys of digits and capital letters equal their ASCII
        // codes, so the character itself can be returned.
        static char const s_acRow1[] = "1234567890";
        static char const s_acRow2[] = "QWERTYUIOP";
        static char const s_acRow3[] = "ASDFGHJKL";
        static char const s_acRow4[] = "ZXCVBNM";
        // The low byte is the scan code proper; the extended flag in bit 8 is tested apart from
        // it.
        TSU32 const       u32Scan    = a_u32Key & 0xFF;
        if ((a_u32Key & 0x100) != 0)
        {
            // Extended keys need their own switch because they share the low byte with other keys:
            // 0x1D is the left control key, and with the flag set, 0x11D, the right one. Both give
            // the same virtual key here, but 0x148 is the up arrow, while plain 0x48 finds no
            // entry below and gives 0.
            switch (u32Scan)
            {
            case 0x1C:
                return 0x0D; // the keypad's enter
            case 0x1D:
                return 0x11; // right control
            case 0x38:
                return 0x12; // right alt
            case 0x47:
                return 0x24; // home
            case 0x48:
                return 0x26; // up
            case 0x49:
                return 0x21; // page up
            case 0x4B:
                return 0x25; // left
            case 0x4D:
                return 0x27; // right
            case 0x4F:
                return 0x23; // end
            case 0x50:
                return 0x28; // down
            case 0x51:
                return 0x22; // page down
            case 0x52:
                return 0x2D; // insert
            case 0x53:
                return 0x2E; // delete
            default:
                return 0;
            }
        }
        // Ten codes for ten characters: 0x02 gives '1' and 0x0B gives '0', which stands last in
        // the row as on the keyboard.
        if (u32Scan >= 0x02 && u32Scan <= 0x0B)
            return static_cast<UINT>(s_acRow1[u32Scan - 0x02]);
        // Code 0x11 gives index 1, the 'W', returned as virtual key 0x57.
        if (u32Scan >= 0x10 && u32Scan <= 0x19)
            return static_cast<UINT>(s_acRow2[u32Scan - 0x10]);
        // Nine codes, 0x1E to 0x26, matching the nine letters; a wider range would read past the
        // row.
        if (u32Scan >= 0x1E && u32Scan <= 0x26)
            return static_cast<UINT>(s_acRow3[u32Scan - 0x1E]);
        // Seven codes, 0x2C to 0x32, for the seven letters of the bottom row.
        if (u32Scan >= 0x2C && u32Scan <= 0x32)
            return static_cast<UINT>(s_acRow4[u32Scan - 0x2C]);
        // F1 to F10 are consecutive in both numberings: 0x3F is 4 past 0x3B and gives 0x74, F5.
        // F11 and F12 do not follow on in scan codes and are found in the switch below.
        if (u32Scan >= 0x3B && u32Scan <= 0x44)
            return 0x70 + (u32Scan - 0x3B); // F1 to F10
        // The single keys that belong to no run of codes. Both shift keys give the common shift
        // key 0x10, so only the scan code tells left from right.
        switch (u32Scan)
        {
        case 0x01:
            return 0x1B; // escape
        case 0x0E:
            return 0x08; // backspace
        case 0x0F:
            return 0x09; // tab
        case 0x1C:
            return 0x0D; // enter
        case 0x1D:
            return 0x11; // control
        case 0x2A:
            return 0x10; // left shift
        case 0x36:
            return 0x10; // right shift
        case 0x38:
            return 0x12; // alt
        case 0x39:
            return 0x20; // space
        case 0x57:
            return 0x7A; // F11
        case 0x58:
            return 0x7B; // F12
        default:
            return 0;
        }
    }

    // A key code of the input admin through the window's queue: a keyboard
    // key as its scan code (bit 8 the extended flag) with its virtual key, a
    // mouse button as its message, a wheel notch as a turn of the wheel
    // (down alone turns it).
    void PlayPostKey(HWND a_hWindow, TSU32 a_u32Key, TSBool a_bDown)
    {
        // Codes below 512 are keyboard keys and those from 512 on belong to the mouse, with 517
        // and 518 taken out for the two directions of the wheel.
        constexpr TSU32 u32MouseLeft = 512, u32WheelForward = 517, u32WheelBackward = 518;
        if (a_u32Key < u32MouseLeft)
        {
            // The code is split into its scan code and its flag again, since the post functions
            // take them apart. A key without a virtual key here is still posted, with 0 in its
            // place, and its scan code goes out unchanged.
            UINT const   uScan     = a_u32Key & 0xFF;
            UINT const   uVirtual  = PlayVirtualKeyOfScanCode(a_u32Key);
            TSBool const bExtended = (a_u32Key & 0x100) != 0;
            if (a_bDown)
                winsys::PostKeyDown(a_hWindow, uVirtual, uScan, bExtended);
            else
                winsys::PostKeyUp(a_hWindow, uVirtual, uScan, bExtended);
            return;
        }
        // The wheel must be handled before the buttons: with 512 taken off, 517 and 518 would
        // otherwise go out as buttons 5 and 6.
        if (a_u32Key == u32WheelForward || a_u32Key == u32WheelBackward)
        {
            // 120 is one notch of the wheel in Windows, positive for forward. The up half posts
            // nothing, so a tap turns the wheel by one notch, not two.
            if (a_bDown)
                winsys::PostMouseWheel(a_hWindow, a_u32Key == u32WheelForward ? 120 : -120, 0, 0);
            return;
        }
        // The button's number is its distance from 512, so code 513 becomes button value 1; the
        // values of EMouseButton must keep that order.
        winsys::PostMouseButton(a_hWindow, static_cast<winsys::EMouseButton>(a_u32Key - u32MouseLeft),
                                a_bDown ? winsys::EMouseAction_Down : winsys::EMouseAction_Up, 0, 0);
    }

    // The player's stack of the template clicked in the inventory list of
    // the open Inventory page, as a player's click on its row reaches the
    // game: the list's click script with the list's owner and the stack.
    // Empty when the script was called, else why not.
    std::string PlayUse(std::string const & a_strTemplate)
    {
        // Each condition for a click on the row is checked in turn, so that the reason returned
        // names the first thing that is missing.
        gCHudSystem2 * const pHud     = gCHudModule2::GetSystem();
        gCSession * const    pSession = gCSession::GetInstance();
        eCDynamicEntity *    pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
        // The page must already be open; this function does not open it, so a script needs a page
        // step or a key before it.
        if (!pHud || !pHud->IsVisible(gEHudPage_Inventory))
            return "the Inventory page is not open";
        gCInventoryList * pList = PlayFindInventoryList(pHud->FindPage(gEHudPage_Inventory));
        // The list's owner is compared with the player, because the click script is called with
        // the player as owner and the list's stacks must be his.
        if (!pList || !pPlayer || pList->GetBoundOwner() != pPlayer)
            return "the Inventory page has no list of the player's items";
        gCInventory_PS const * pInventory = pList->GetBoundInventory();
        // A missing inventory is folded into -1, the same answer as for a player without such an
        // item, so one test below covers both.
        TSI32 const            iStack =
            pInventory ? PlayFirstStackOf(*pInventory, pSession->GetTemplate(bCString(a_strTemplate.c_str()))) : -1;
        if (iStack < 0)
            return "the player carries no \"" + a_strTemplate + "\" to use";
        // Carrying the stack is not enough: the list must have a row for it at this moment, as a
        // player can click only what is shown.
        if (pList->GetRowOfStack(iStack) < 0)
            return "the list shows no row of \"" + a_strTemplate + "\"";
        // Checked beforehand, so that a list without a script is reported and does not pass for a
        // click that worked.
        if (!pList->AccessOnItemClick().IsScriptValid())
            return "the list names no click script";
        // The script is called directly and has finished when this returns. Its result is not
        // looked at, so success here means only that the script was called.
        pList->AccessOnItemClick().CallScript(pPlayer, nullptr, iStack);
        return std::string();
    }

    // The player's stack of the template handed to the game's quick-slot
    // script, as the quick bar's drop hands it: slot 0 (melee) or, for a
    // ranged weapon or its ammunition, slot 1. Empty when the game took it,
    // else why not.
    std::string PlayEquip(std::string const & a_strTemplate)
    {
        // Unlike PlayUse this needs no open page: it takes the inventory from the player's own
        // property set and goes straight to the quick-slot script.
        gCSession *       pSession = gCSession::GetInstance();
        eCDynamicEntity * pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
        auto *            pInventory =
            pPlayer ? static_cast<gCInventory_PS *>(pPlayer->GetPropertySet(eEPropertySetType_Inventory)) : nullptr;
        eCTemplateEntity const * pTemplate =
            pSession ? pSession->GetTemplate(bCString(a_strTemplate.c_str())) : nullptr;
        // A template that the session does not find ends here too, with the same reason as a
        // missing player or inventory.
        if (!pInventory || !pTemplate)
            return "no player with an inventory to equip \"" + a_strTemplate + "\" from";
        TSI32 const iStack = PlayFirstStackOf(*pInventory, pTemplate);
        if (iStack < 0)
            return "the player carries no \"" + a_strTemplate + "\" to equip";
        // The const_cast is there only to call GetPropertySet on the template; the set it gives
        // back is just read.
        eCEntityPropertySet * pSet = const_cast<eCTemplateEntity *>(pTemplate)->GetPropertySet(eEPropertySetType_Item);
        // The type is tested before the static_cast, so a set of another kind counts as no item.
        gCItem_PS const *     pItem =
            pSet && pSet->IsKindOf(&gCItem_PS::GetThisType()) ? static_cast<gCItem_PS const *>(pSet) : nullptr;
        // A template without an item set gets the use type None, which is not ranged and therefore
        // goes to slot 0.
        gEItemUseType const enuUse  = pItem ? pItem->GetUseType().GetValue() : gEItemUseType_None;
        // Ammunition counts as ranged along with its weapon: bow and arrow, crossbow and bolt all
        // go to slot 1, and any other use type goes to slot 0.
        bool const          bRanged = enuUse == gEItemUseType_Bow || enuUse == gEItemUseType_CrossBow ||
                             enuUse == gEItemUseType_Arrow || enuUse == gEItemUseType_Bolt;
        // The record is a local handed over by its address, packed into an integer argument. It is
        // valid only until this function returns, so the script must be done with it by the end of
        // the call.
        gSStackSlotArg      Record{iStack, bRanged ? 1 : 0};
        std::intptr_t const iTaken = eCScriptProxyScript(bCString("OnPlayerAssignStackKey"))
                                         .CallScript(pPlayer, pPlayer, reinterpret_cast<std::intptr_t>(&Record));
        // Only a positive result counts as taken; 0 and negative results are refusals.
        return iTaken > 0 ? std::string() : "the game did not equip \"" + a_strTemplate + "\"";
    }

    // The player's stack of the template put on the quick bar's slot as the
    // inventory page's number keys put it there, through the game's
    // quick-slot script (which takes only what has a quick use). Empty when
    // the game took it, else why not.
    std::string PlayQuickSlot(std::string const & a_strTemplate, TSI32 a_iSlot)
    {
        // Works like PlayEquip, but the slot comes from the script's line and is not derived from
        // the item's use type.
        gCSession *              pSession   = gCSession::GetInstance();
        eCDynamicEntity *        pPlayer    = pSession ? pSession->GetPlayer() : nullptr;
        gCInventory_PS const *   pInventory = PlayPlayerInventory();
        eCTemplateEntity const * pTemplate =
            pSession ? pSession->GetTemplate(bCString(a_strTemplate.c_str())) : nullptr;
        if (!pInventory || !pTemplate)
            return "no player with an inventory to put \"" + a_strTemplate + "\" on the quick bar from";
        TSI32 const iStack = PlayFirstStackOf(*pInventory, pTemplate);
        if (iStack < 0)
            return "the player carries no \"" + a_strTemplate + "\" to put on the quick bar";
        // The slot is passed on unchanged; its range, 2 to 9, was checked by PlayReadQuickslot.
        gSStackSlotArg      Record{iStack, a_iSlot};
        std::intptr_t const iTaken = eCScriptProxyScript(bCString("OnPlayerAssignStackKey"))
                                         .CallScript(pPlayer, pPlayer, reinterpret_cast<std::intptr_t>(&Record));
        // The same rule as in PlayEquip: a result above 0 is a success, and a refusal names both
        // the item and the slot.
        return iTaken > 0 ? std::string()
                          : "the game did not put \"" + a_strTemplate + "\" on quick slot " + std::to_string(a_iSlot);
    }

    // The HUD: clicks through the GUI's queue.

    // Empty when the click of the control was posted, else why not.
    std::string PlayClick(std::string const & a_strWindow, std::string const & a_strControl)
    {
        // A player clicks only what is in front of him: the dialog whose loop
        // runs, or else an open page.
        gCHudSystem2 * const pHud    = gCHudModule2::GetSystem();
        // Stays null until a window has been found that a player could really click, so the test
        // further down catches every name that led nowhere.
        eCGuiWindow2 *       pWindow = nullptr;
        // The dialog is compared first and by its name without regard to case, so a dialog wins
        // over a page of the same name.
        gCHudDialog2 * const pModal  = pHud ? pHud->GetModalDialog() : nullptr;
        if (pModal && bCString(a_strWindow.c_str()).CompareNoCase(pModal->GetName()) == 0)
            pWindow = pModal;
        else if (gCHudPage2 * pPage = pHud ? pHud->GetPages().FindByName(bCString(a_strWindow.c_str())) : nullptr)
        {
            // A page can be known to the HUD and still be closed; only a visible one can be
            // clicked.
            if (!pHud->IsVisible(static_cast<gEHudPage>(pPage->GetPageID().GetValue())))
                return "the HUD page \"" + a_strWindow + "\" is not open";
            // With a dialog running, an open page is refused even though it is visible, because
            // the dialog has the input.
            if (pModal)
                return "the dialog \"" + std::string(pModal->GetName().GetText()) +
                       "\" stands in front of the page \"" + a_strWindow + "\"";
            pWindow = pPage;
        }
        // Reached with null when the name is neither the running dialog nor a known page, or when
        // there is no HUD at all.
        if (!pWindow)
            return "no open HUD page or dialog \"" + a_strWindow + "\"";
        eCGuiWindow2 * const pControl = PlayFindControl(pWindow, a_strControl);
        // A control without a window of its own is treated as missing, since the click below is
        // posted to that window.
        if (!pControl || !pControl->GetWnd())
            return "no control \"" + a_strControl + "\" on \"" + a_strWindow + "\"";
        // Posting would go through for a hidden or disabled control as well, so a click that no
        // player could make has to be refused here.
        if (!pControl->IsVisible() || !pControl->GetWnd()->IsWindowEnabled())
            return "the control \"" + a_strControl + "\" on \"" + a_strWindow + "\" is hidden or disabled";
        // The framework tells a clicked button so through its own queue, as a
        // command with its ID and the click's code (0): the button's handling
        // (its script, a dialog's result) runs when the GUI next delivers its
        // messages, within the frame, not inside the play script's step.
        pControl->GetWnd()->PostMessageW(WM_COMMAND, static_cast<WPARAM>(pControl->GetID()), 0);
        return std::string();
    }

    // A row of an inventory list of an open HUD page clicked; empty when
    // the click went to the list, else why it could not.
    std::string PlayPick(std::string const & a_strPage, TSI32 a_iList, TSI32 a_iRow)
    {
        // Filled by PlayPageInFront with the reason when it returns no page.
        std::string        strWhy;
        gCHudPage2 * const pPage = PlayPageInFront(a_strPage, strWhy);
        if (!pPage)
            return strWhy;
        // A copy goes into the search, so that a_iList keeps the number written in the script for
        // the reasons below.
        TSI32             iLeft = a_iList;
        gCInventoryList * pList = PlayFindListAt<gCInventoryList>(pPage, iLeft);
        // The three tests share one reason: no such list, a list without a window, or a hidden
        // one.
        if (!pList || !pList->GetWnd() || !pList->IsVisible())
            return "no inventory list " + std::to_string(a_iList) + " shown on \"" + a_strPage + "\"";
        // Rows count from 1 in the script, so a row equal to the item count is the last one and
        // still valid. An unfilled list gets its own wording, which tells a step that came too
        // early from a wrong row number.
        if (!pList->IsPopulated() || a_iRow > pList->GetItemCount())
            return "the inventory list " + std::to_string(a_iList) + " on \"" + a_strPage + "\" shows " +
                   (pList->IsPopulated() ? std::to_string(pList->GetItemCount()) + " rows"
                                         : std::string("no rows yet"));
        // The button goes down and up a little inside the row's place, through
        // the GUI's queue: the list selects the row under the pointer, and the
        // release runs its click script, within the frame.
        auto const * const pControl = pList->GetWndAs<CFXListCtrl>();
        // Receives the row's place; row 1 of the script is item 0 of the control.
        tagPOINT           At{0, 0};
        if (!pControl || !pControl->GetItemPosition(a_iRow - 1, &At))
            return "the row " + std::to_string(a_iRow) + " has no place in its list";
        // Mouse messages carry y in the high word and x in the low word. A row at x 10, y 50 is
        // clicked at 14, 54 and packs to 0x0036000E. The masks keep a negative coordinate from
        // spilling into the other half.
        TSU32 const u32Packed =
            ((static_cast<TSU32>(At.y + 4) & 0xFFFFu) << 16) | (static_cast<TSU32>(At.x + 4) & 0xFFFFu);
        // Down must be posted before up: the first selects the row and the second runs the click
        // script on it. Both are only queued here, so nothing has happened yet when the function
        // returns.
        pList->GetWnd()->PostMessageW(WM_LBUTTONDOWN, MK_LBUTTON, static_cast<LPARAM>(u32Packed));
        pList->GetWnd()->PostMessageW(WM_LBUTTONUP, 0, static_cast<LPARAM>(u32Packed));
        return std::string();
    }

    // A row of an inventory list of an open HUD page dragged onto an
    // inventory list of an open page (the same or another), as the GUI's
    // drag hands its payload to the list under the pointer: the source
    // list's payload (the row's stack, the list as sender, its owner), the
    // target's drag entry and then, when it offers a move, its drop. Empty
    // when the drag reached the target, taken or refused; else why not.
    std::string PlayDrop(std::string const & a_strFrom, TSI32 a_iFromList, TSI32 a_iRow, std::string const & a_strTo,
                         TSI32 a_iToList)
    {
        // Holds the reason of whichever page fails first; the target page is not looked for when
        // the source page is missing.
        std::string        strWhy;
        gCHudPage2 * const pFrom = PlayPageInFront(a_strFrom, strWhy);
        gCHudPage2 * const pTo   = pFrom ? PlayPageInFront(a_strTo, strWhy) : nullptr;
        if (!pTo)
            return strWhy;
        // Copies for the two searches, as in PlayPick, since the reasons still name the numbers
        // from the script.
        TSI32             iFromLeft = a_iFromList;
        TSI32             iToLeft   = a_iToList;
        gCInventoryList * pSource   = PlayFindListAt<gCInventoryList>(pFrom, iFromLeft);
        gCInventoryList * pTarget   = PlayFindListAt<gCInventoryList>(pTo, iToLeft);
        if (!pSource || !pSource->GetWnd() || !pSource->IsVisible())
            return "no inventory list " + std::to_string(a_iFromList) + " shown on \"" + a_strFrom + "\"";
        if (!pTarget || !pTarget->GetWnd() || !pTarget->IsVisible())
            return "no inventory list " + std::to_string(a_iToList) + " shown on \"" + a_strTo + "\"";
        // Two different numbers or page names could not lead here, but a line naming the same list
        // twice would; it is reported, not passed off as a drag that worked.
        if (pSource == pTarget)
            return "a drag onto the list it starts from moves nothing";
        // The list's own drag switch is honoured, because the payload is made by hand here and
        // would otherwise get past it.
        if (!pSource->GetEnableDragDrop())
            return "the inventory list " + std::to_string(a_iFromList) + " on \"" + a_strFrom +
                   "\" lets nothing be dragged";
        if (!pSource->IsPopulated() || a_iRow > pSource->GetItemCount())
            return "the inventory list " + std::to_string(a_iFromList) + " on \"" + a_strFrom + "\" shows " +
                   (pSource->IsPopulated() ? std::to_string(pSource->GetItemCount()) + " rows"
                                           : std::string("no rows yet"));
        // The shown row, counted from 1, is translated into the index of the stack in the
        // inventory, since the payload names the stack and not the row.
        TSI32 const iStack = pSource->GetRowStackIndex(a_iRow - 1);
        if (iStack < 0)
            return "the row " + std::to_string(a_iRow) + " names no stack";
        // The payload is held through a raw pointer, so each path from here on has to reach the
        // Release below.
        gCBaseDropData * pData = gCBaseDropData::Spawn(iStack, pSource, eCEntityProxy(pSource->GetBoundOwner()));
        if (!pData)
            return "no payload for the drag";
        // Starts at 0, which means no move, so a target that leaves it untouched counts as
        // refusing.
        TSU32 u32Effect = 0;
        // The drop follows only when the target both accepts the drag and names an effect. A
        // refusal is not a failure of the step; a script that cares has to check the outcome with
        // an expect step.
        if (pTarget->OnDragEnter(pData, 0, tagPOINT{0, 0}, &u32Effect) && u32Effect != 0)
            pTarget->OnDrop(pData, 0, tagPOINT{0, 0}, &u32Effect);
        // Runs whether the target took the drop or refused it, and only after the last use of the
        // payload.
        pData->Release();
        return std::string();
    }

    // A cell of a list of an open HUD page double-clicked; empty when the
    // clicks went to the list, else why they could not.
    std::string PlayActivate(std::string const & a_strPage, TSI32 a_iList, TSI32 a_iRow, TSI32 a_iColumn)
    {
        // Works on the wider class eCGuiListCtrl2, so the list's number counts lists of that class
        // and need not equal the number that pick uses for the same list.
        std::string        strWhy;
        gCHudPage2 * const pPage = PlayPageInFront(a_strPage, strWhy);
        if (!pPage)
            return strWhy;
        TSI32                  iLeft    = a_iList;
        eCGuiListCtrl2 * const pList    = PlayFindListAt<eCGuiListCtrl2>(pPage, iLeft);
        // Null for a missing list and for a hidden one, which gives both the same reason below.
        CFXListCtrl * const    pControl = pList && pList->IsVisible() ? pList->GetWndAs<CFXListCtrl>() : nullptr;
        // Built once because four of the reasons below name the list in the same words.
        std::string const      strList  = "the list " + std::to_string(a_iList) + " on \"" + a_strPage + "\"";
        if (!pControl)
            return "no list " + std::to_string(a_iList) + " shown on \"" + a_strPage + "\"";
        if (!pList->GetWnd()->IsWindowEnabled())
            return strList + " is disabled";
        // The count is asked of the control itself; rows count from 1, so a row equal to the count
        // is the last one.
        if (a_iRow > pControl->GetItemCount())
            return strList + " shows " + std::to_string(pControl->GetItemCount()) + " rows";
        // The cell's place: its row's, past the columns before it; the list's
        // own hit test must find the cell there (a row scrolled away or a
        // column the list does not have is not shown).
        tagPOINT At{0, 0};
        if (!pControl->GetItemPosition(a_iRow - 1, &At))
            return "the row " + std::to_string(a_iRow) + " has no place in " + strList;
        // Adds the widths of the columns to the left of the wanted one: for column 3 those of
        // columns 0 and 1, for column 1 none.
        for (TSI32 i = 0; i + 1 < a_iColumn; ++i)
            At.x += pControl->GetColumnWidth(i);
        // Four pixels into the cell in both directions, so that the point does not lie on the
        // border to a neighbour.
        At.x += 4;
        At.y += 4;
        // Cleared first; the hit test fills in the cell it finds at the point.
        tagUI_LVHITTESTINFO Hit{};
        Hit.pt = At;
        // The hit test counts from 0 and the script from 1: for row 2, column 3 it has to answer
        // row 1 with subitem 2. Without this test, a point outside the visible part would send the
        // clicks to another cell or to none.
        if (pControl->SubItemHitTest(&Hit) != a_iRow - 1 || Hit.iSubItem != a_iColumn - 1)
            return "the cell " + std::to_string(a_iRow) + ", " + std::to_string(a_iColumn) + " of " + strList +
                   " is not shown";
        // A double click as the framework delivers one: down and up (the row
        // selected), then the double click (the cell activated) and its
        // release, through the GUI's queue, within the frame.
        TSU32 const  u32Packed = ((static_cast<TSU32>(At.y) & 0xFFFFu) << 16) | (static_cast<TSU32>(At.x) & 0xFFFFu);
        // All four messages use this one point, since a double click belongs to a single place.
        LPARAM const lPoint    = static_cast<LPARAM>(u32Packed);
        // The order of the four is the order a real double click has; the row must be selected by
        // the first pair before the third message activates the cell.
        pList->GetWnd()->PostMessageW(WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
        pList->GetWnd()->PostMessageW(WM_LBUTTONUP, 0, lPoint);
        pList->GetWnd()->PostMessageW(WM_LBUTTONDBLCLK, MK_LBUTTON, lPoint);
        pList->GetWnd()->PostMessageW(WM_LBUTTONUP, 0, lPoint);
        return std::string();
    }

    // The readers: the words of a line (the frame [0], the action [1]) into
    // its step; false with the reason.

    // Exactly that many words after the action, else the reason what the
    // action takes.
    TSBool PlayNeeds(std::vector<std::string> const & a_arrWords, std::string & a_strError, std::size_t a_uCount,
                     char const * a_pcForm)
    {
        // The frame and the action take two words, so a line "120 press Jump" has three and leaves
        // 1. The list must hold at least those two, because the subtraction is unsigned and would
        // wrap round below that.
        if (a_arrWords.size() - 2 == a_uCount)
            return TSTrue;
        // Gives for example "press takes one action name"; the step itself is left untouched.
        a_strError = a_arrWords[1] + " takes " + a_pcForm;
        return TSFalse;
    }

    // press, release and tap: the action's name (its key is looked for by
    // the resolver).
    TSBool PlayReadKey(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                       std::string & a_strError)
    {
        if (!PlayNeeds(a_arrWords, a_strError, 1, "one action name"))
            return TSFalse;
        // Kept as text at this point; PlayResolveKey puts the key code into m_iValue once the
        // game's bindings can be asked.
        a_Step.m_strName = a_arrWords[2];
        return TSTrue;
    }

    // Reads a turn in whole mouse counts, positive or negative. The limit of 100000 keeps the
    // value well inside 32 bits, so the cast loses nothing, and 0 is refused because it would turn
    // nothing.
    TSBool PlayReadTurn(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                        std::string & a_strError)
    {
        TSI64 i64Amount = 0;
        if (!PlayNeeds(a_arrWords, a_strError, 1, "one amount (mouse counts)"))
            return TSFalse;
        if (!PlayParseInteger(a_arrWords[2], -100000, 100000, i64Amount) || i64Amount == 0)
        {
            a_strError = "turn by \"" + a_arrWords[2] +
                         "\": not a whole number of counts from -100000 to 100000 "
                         "other than 0";
            return TSFalse;
        }
        a_Step.m_iValue = static_cast<TSI32>(i64Amount);
        return TSTrue;
    }

    // Takes the entity's name as it stands. The action has no resolver, so a wrong name shows up
    // only when the step runs.
    TSBool PlayReadSpray(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                         std::string & a_strError)
    {
        if (!PlayNeeds(a_arrWords, a_strError, 1, "one entity name"))
            return TSFalse;
        a_Step.m_strName = a_arrWords[2];
        return TSTrue;
    }

    // Only checks that nothing follows the word; the step has nothing to store and is left
    // unnamed.
    TSBool PlayReadWait(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep &, std::string & a_strError)
    {
        return PlayNeeds(a_arrWords, a_strError, 0, "no arguments");
    }

    // Checks the name's characters while the script is being read, so that a bad name is reported
    // then and not in the middle of a run.
    TSBool PlayReadSave(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                        std::string & a_strError)
    {
        if (!PlayNeeds(a_arrWords, a_strError, 1, "one save name"))
            return TSFalse;
        if (!gCSaveGameManager::IsValidFileName(bCString(a_arrWords[2].c_str())))
        {
            a_strError = "\"" + a_arrWords[2] + "\" is no save name (holding # ? \\ / : < > \")";
            return TSFalse;
        }
        a_Step.m_strName = a_arrWords[2];
        return TSTrue;
    }

    // Keeps the name of the state without checking it; PlayRunWeather asks the weather admin for
    // it in the step's frame.
    TSBool PlayReadWeather(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                           std::string & a_strError)
    {
        if (!PlayNeeds(a_arrWords, a_strError, 1, "the name of a weather state"))
            return TSFalse;
        a_Step.m_strName = a_arrWords[2];
        return TSTrue;
    }

    // Reads the template into m_strName and the distance into m_arrValues[0]. The distance is
    // written before it is checked, so a step whose reading failed must not be used.
    TSBool PlayReadSpawn(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                         std::string & a_strError)
    {
        if (!PlayNeeds(a_arrWords, a_strError, 2, "a template name and a distance"))
            return TSFalse;
        // The lower limit is written as a negated comparison so that a value that is not a number
        // is refused as well; a plain "less than 0" would be false for it and let it through.
        if (!PlayParseFloat(a_arrWords[3], a_Step.m_arrValues[0]) || !(a_Step.m_arrValues[0] >= 0.0f) ||
            a_Step.m_arrValues[0] > 100000.0f)
        {
            a_strError = "spawn at \"" + a_arrWords[3] + "\": not a distance from 0 to 100000";
            return TSFalse;
        }
        a_Step.m_strName = a_arrWords[2];
        return TSTrue;
    }

    // Takes any number of words from one up and joins them again with single spaces, so "give",
    // "Sword" and "2" become the line "give Sword 2".
    TSBool PlayReadConsole(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                           std::string & a_strError)
    {
        std::size_t const uArgs = a_arrWords.size() - 2;
        if (uArgs == 0)
        {
            a_strError = "console takes the words of a console line";
            return TSFalse;
        }
        // Appends to m_strName and does not assign, so the step has to arrive with that field
        // empty. The space goes in front of each word but the first.
        for (std::size_t i = 2; i < a_arrWords.size(); ++i)
            a_Step.m_strName += (i > 2 ? " " : "") + a_arrWords[i];
        return TSTrue;
    }

    // Keeps the page's name; PlayRunPage looks it up when the step runs.
    TSBool PlayReadPage(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                        std::string & a_strError)
    {
        if (!PlayNeeds(a_arrWords, a_strError, 1, "the name of a HUD page"))
            return TSFalse;
        a_Step.m_strName = a_arrWords[2];
        return TSTrue;
    }

    // Reads a page, the number of a slider on it and a position. The position goes into m_iValue
    // and the number into m_arrValues[0]; a float holds whole numbers up to 1000 exactly, so the
    // run gets the same number back.
    TSBool PlayReadSlide(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                         std::string & a_strError)
    {
        TSI64 i64Index    = 0;
        TSI64 i64Position = 0;
        if (!PlayNeeds(a_arrWords, a_strError, 3, "a page, the slider's number on it and a position"))
            return TSFalse;
        if (!PlayParseInteger(a_arrWords[3], 1, 1000, i64Index) ||
            !PlayParseInteger(a_arrWords[4], -32768, 32767, i64Position))
        {
            a_strError = "slide takes a slider number from 1 and a position from -32768 to 32767";
            return TSFalse;
        }
        a_Step.m_strName      = a_arrWords[2];
        a_Step.m_iValue       = static_cast<TSI32>(i64Position);
        a_Step.m_arrValues[0] = static_cast<TSF32>(i64Index);
        return TSTrue;
    }

    // Accepts only a short name of plain characters, so that it can hold no path separator, dot or
    // space.
    TSBool PlayReadShot(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                        std::string & a_strError)
    {
        if (!PlayNeeds(a_arrWords, a_strError, 1, "the name of the picture"))
            return TSFalse;
        std::string const & strName = a_arrWords[2];
        // An empty name must be refused here, since the loop below would find nothing wrong with
        // it.
        bool                bPlain  = !strName.empty() && strName.size() <= 64;
        // The cast matters: a char may be negative for letters outside ASCII, and passing that to
        // isalnum is undefined. Once a character has failed, the flag stays false for the rest.
        for (char const c : strName)
            bPlain = bPlain && (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-');
        if (!bPlain)
        {
            a_strError = "a picture's name is up to 64 letters, digits, '_' and '-'";
            return TSFalse;
        }
        a_Step.m_strName = strName;
        return TSTrue;
    }

    // Splits a line into the window, one word, and the control, all words after it. A line "120
    // click Main New game" gives m_strName "Main" and m_strValue "New game".
    TSBool PlayReadClick(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                         std::string & a_strError)
    {
        std::size_t const uArgs = a_arrWords.size() - 2;
        // The control's text may hold spaces ("New game"): the words after
        // the page are its name.
        if (uArgs < 2)
        {
            a_strError = "click takes a page (or a dialog) and its control's text or number";
            return TSFalse;
        }
        a_Step.m_strName = a_arrWords[2];
        // Starts at the fourth word and appends to m_strValue, which must be empty to begin with.
        for (std::size_t i = 3; i < a_arrWords.size(); ++i)
            a_Step.m_strValue += (i > 3 ? " " : "") + a_arrWords[i];
        return TSTrue;
    }

    // Reads a row number from 1 to 1000. Whether the list has that many rows is known only when
    // the step runs.
    TSBool PlayReadChoose(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                          std::string & a_strError)
    {
        std::size_t const uArgs  = a_arrWords.size() - 2;
        TSI64             i64Row = 0;
        // The word count is tested first, so the third word is read only when it exists; one
        // reason serves both a wrong count and a wrong number.
        if (uArgs != 1 || !PlayParseUnsigned(a_arrWords[2], 1, 1000, i64Row))
        {
            a_strError = "choose takes the number of a row of the dialogue's choice list, from 1";
            return TSFalse;
        }
        a_Step.m_iValue = static_cast<TSI32>(i64Row);
        return TSTrue;
    }

    // Keeps the template's name for PlayResolveItem and PlayRunEquip; the slot is not part of the
    // line because PlayEquip derives it from the item.
    TSBool PlayReadEquip(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                         std::string & a_strError)
    {
        if (!PlayNeeds(a_arrWords, a_strError, 1, "an item template"))
            return TSFalse;
        a_Step.m_strName = a_arrWords[2];
        return TSTrue;
    }

    // Reads a template and a slot. Slots 0 and 1 are left out of the range because they are the
    // ones PlayEquip fills.
    TSBool PlayReadQuickslot(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                             std::string & a_strError)
    {
        std::size_t const uArgs   = a_arrWords.size() - 2;
        TSI64             i64Slot = 0;
        if (uArgs != 2 || !PlayParseUnsigned(a_arrWords[3], 2, 9, i64Slot))
        {
            a_strError = "quickslot takes an item template and a slot of the quick bar, from 2 to 9";
            return TSFalse;
        }
        a_Step.m_strName = a_arrWords[2];
        a_Step.m_iValue  = static_cast<TSI32>(i64Slot);
        return TSTrue;
    }

    // Keeps the template's name; that the Inventory page is open is checked only in the step's
    // frame.
    TSBool PlayReadUse(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                       std::string & a_strError)
    {
        if (!PlayNeeds(a_arrWords, a_strError, 1, "an item template"))
            return TSFalse;
        a_Step.m_strName = a_arrWords[2];
        return TSTrue;
    }

    // Reads page, list and row, in that order. The row goes into m_iValue and the list's number
    // into m_arrValues[0], where PlayRunPick takes them from.
    TSBool PlayReadPick(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                        std::string & a_strError)
    {
        std::size_t const uArgs   = a_arrWords.size() - 2;
        TSI64             i64List = 0;
        TSI64             i64Row  = 0;
        if (uArgs != 3 || !PlayParseUnsigned(a_arrWords[3], 1, 1000, i64List) ||
            !PlayParseUnsigned(a_arrWords[4], 1, 100000, i64Row))
        {
            a_strError = "pick takes a HUD page, the number of its inventory list and of the list's row, from 1";
            return TSFalse;
        }
        a_Step.m_strName      = a_arrWords[2];
        a_Step.m_iValue       = static_cast<TSI32>(i64Row);
        a_Step.m_arrValues[0] = static_cast<TSF32>(i64List);
        return TSTrue;
    }

    // Reads the source as page, list and row and the target as page and list. In "50 drop
    // Inventory 1 3 Trade 2" row 3 goes into m_iValue, the lists 1 and 2 into m_arrValues[0] and
    // [1], and "Trade" into m_strValue.
    TSBool PlayReadDrop(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                        std::string & a_strError)
    {
        std::size_t const uArgs     = a_arrWords.size() - 2;
        TSI64             i64From   = 0;
        TSI64             i64Row    = 0;
        TSI64             i64ToList = 0;
        // The count comes first so that the words up to index 6 exist before they are parsed.
        if (uArgs != 5 || !PlayParseUnsigned(a_arrWords[3], 1, 1000, i64From) ||
            !PlayParseUnsigned(a_arrWords[4], 1, 100000, i64Row) ||
            !PlayParseUnsigned(a_arrWords[6], 1, 1000, i64ToList))
        {
            a_strError = "drop takes a HUD page, the number of its inventory list and of the list's row, then the "
                         "HUD page and the number of the inventory list it is dropped on, from 1";
            return TSFalse;
        }
        a_Step.m_strName      = a_arrWords[2];
        a_Step.m_strValue     = a_arrWords[5];
        a_Step.m_iValue       = static_cast<TSI32>(i64Row);
        a_Step.m_arrValues[0] = static_cast<TSF32>(i64From);
        a_Step.m_arrValues[1] = static_cast<TSF32>(i64ToList);
        return TSTrue;
    }

    // Reads page, list, row and column, all numbers from 1. The row goes into m_iValue, the list
    // and the column into m_arrValues[0] and [1]; both are at most 1000 and exact as floats.
    TSBool PlayReadActivate(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                            std::string & a_strError)
    {
        std::size_t const uArgs     = a_arrWords.size() - 2;
        TSI64             i64List   = 0;
        TSI64             i64Row    = 0;
        TSI64             i64Column = 0;
        if (uArgs != 4 || !PlayParseUnsigned(a_arrWords[3], 1, 1000, i64List) ||
            !PlayParseUnsigned(a_arrWords[4], 1, 100000, i64Row) ||
            !PlayParseUnsigned(a_arrWords[5], 1, 1000, i64Column))
        {
            a_strError = "activate takes a HUD page, the number of its list and the row and column of the "
                         "list's cell, from 1";
            return TSFalse;
        }
        a_Step.m_strName      = a_arrWords[2];
        a_Step.m_iValue       = static_cast<TSI32>(i64Row);
        a_Step.m_arrValues[0] = static_cast<TSF32>(i64List);
        a_Step.m_arrValues[1] = static_cast<TSF32>(i64Column);
        return TSTrue;
    }

    // The resolvers: the names against the started game.

    // The key bound to the action, or to the debug key's script.
    std::string PlayResolveKey(aCPlayScript::SStep & a_Step)
    {
        TSBool bKnown   = TSFalse;
        // Replaces the step's value by the key code that PlayRunPress, PlayRunRelease and
        // PlayRunTap post. The key is fixed from here on, so a binding changed later does not
        // affect the step.
        a_Step.m_iValue = static_cast<TSI32>(PlayKeyOfAction(a_Step.m_strName, bKnown));
        // Only a name that is no action is tried as a debug script, and only when its first seven
        // characters are "OnDebug"; other unknown names fall through to the reason below.
        if (!bKnown && a_Step.m_strName.compare(0, 7, "OnDebug") == 0)
        {
            // A debug key, by the script it is bound to.
            a_Step.m_iValue = static_cast<TSI32>(PlayKeyOfDebugScript(a_Step.m_strName));
            if (a_Step.m_iValue == 0)
                return "the debug script \"" + a_Step.m_strName + "\" is bound to no key of its own";
            return std::string();
        }
        if (!bKnown)
            return "no action \"" + a_Step.m_strName + "\"";
        // The action exists but both of its bindings are empty, so there is no key to post.
        if (a_Step.m_iValue == 0)
            return "the action \"" + a_Step.m_strName + "\" is bound to no key";
        return std::string();
    }

    // Looks for the template's file by its name and the template extension. Whether the player
    // carries such an item is asked only when the step runs, since a script may give it to him on
    // the way.
    std::string PlayResolveItem(aCPlayScript::SStep & a_Step)
    {
        if (!eCArchiveManager::GetInstance()
                 .GetFile(bCString(a_Step.m_strName.c_str()) + eCTemplateEntity::GetFileExt())
                 .IsValid())
            return "no item template \"" + a_Step.m_strName + "\"";
        return std::string();
    }

    // The same look-up for spawn as PlayResolveItem makes, with a reason that does not speak of an
    // item.
    std::string PlayResolveTemplate(aCPlayScript::SStep & a_Step)
    {
        if (!eCArchiveManager::GetInstance()
                 .GetFile(bCString(a_Step.m_strName.c_str()) + eCTemplateEntity::GetFileExt())
                 .IsValid())
            return "no template \"" + a_Step.m_strName + "\"";
        return std::string();
    }

    // The runs: each step in its frame; empty when done, else why not (a
    // reason of the frame through a_Run.AtFrame).

    std::string PlayRunPress(aCPlayScript::SStep const & a_Step, aSPlayRun & a_Run)
    {
        // Posts only the down half, so the key stays pressed for the game until a release step of
        // the same action.
        PlayPostKey(static_cast<HWND>(a_Run.m_pWindow), static_cast<TSU32>(a_Step.m_iValue), TSTrue);
        return std::string();
    }

    // Posts the up half of the key. For a wheel action this does nothing, as PlayPostKey turns the
    // wheel on down alone.
    std::string PlayRunRelease(aCPlayScript::SStep const & a_Step, aSPlayRun & a_Run)
    {
        PlayPostKey(static_cast<HWND>(a_Run.m_pWindow), static_cast<TSU32>(a_Step.m_iValue), TSFalse);
        return std::string();
    }

    // Posts down and up one after the other in the same frame, in that order. An action that must
    // be held over several frames needs press and release.
    std::string PlayRunTap(aCPlayScript::SStep const & a_Step, aSPlayRun & a_Run)
    {
        PlayPostKey(static_cast<HWND>(a_Run.m_pWindow), static_cast<TSU32>(a_Step.m_iValue), TSTrue);
        PlayPostKey(static_cast<HWND>(a_Run.m_pWindow), static_cast<TSU32>(a_Step.m_iValue), TSFalse);
        return std::string();
    }

    // Moves the mouse sideways only; the vertical amount is fixed at 0.
    std::string PlayRunTurn(aCPlayScript::SStep const & a_Step, aSPlayRun & a_Run)
    {
        winsys::PostRawMouse(static_cast<HWND>(a_Run.m_pWindow), a_Step.m_iValue, 0);
        return std::string();
    }

    // Does nothing and cannot fail; the step only has its place at a frame.
    std::string PlayRunWait(aCPlayScript::SStep const &, aSPlayRun &)
    {
        return std::string();
    }

    // Triggers the particle set of a named entity. A missing scene, entity or set is passed along
    // as null, so all three end in the same reason.
    std::string PlayRunSpray(aCPlayScript::SStep const & a_Step, aSPlayRun & a_Run)
    {
        eCSceneAdmin * const  pScene  = eCSceneAdmin::GetInstance();
        eCEntity * const      pEntity = pScene ? pScene->GetEntityByName(bCString(a_Step.m_strName.c_str())) : nullptr;
        eCEntityPropertySet * pSet    = pEntity ? pEntity->GetPropertySet(eEPropertySetType_Particle) : nullptr;
        if (!pSet)
            return a_Run.AtFrame("no particle emitter on an entity \"" + a_Step.m_strName + "\"");
        // The entity triggers itself, with no other entity given.
        pSet->OnTrigger(pEntity, nullptr);
        return std::string();
    }

    // PlayUse gives a reason without a frame; the frame is added here, and only to a real reason,
    // as an empty string must stay empty to count as success.
    std::string PlayRunUse(aCPlayScript::SStep const & a_Step, aSPlayRun & a_Run)
    {
        std::string const strRefused = PlayUse(a_Step.m_strName);
        return strRefused.empty() ? strRefused : a_Run.AtFrame(strRefused);
    }

    // Leaves the choice of slot to PlayEquip and adds the frame to its refusal.
    std::string PlayRunEquip(aCPlayScript::SStep const & a_Step, aSPlayRun & a_Run)
    {
        std::string const strRefused = PlayEquip(a_Step.m_strName);
        return strRefused.empty() ? strRefused : a_Run.AtFrame(strRefused);
    }

    // Passes the slot from m_iValue on and adds the frame to a refusal.
    std::string PlayRunQuickSlot(aCPlayScript::SStep const & a_Step, aSPlayRun & a_Run)
    {
        std::string const strRefused = PlayQuickSlot(a_Step.m_strName, a_Step.m_iValue);
        return strRefused.empty() ? strRefused : a_Run.AtFrame(strRefused);
    }

    // Opens the page, finds the slider by its number among the page's direct children and sets its
    // position. The page is opened even if the slider is then not found.
    std::string PlayRunSlide(aCPlayScript::SStep const & a_Step, aSPlayRun & a_Run)
    {
        gCHudSystem2 * const pHud  = gCHudSystem2::GetInstance();
        gCHudPage2 * const   pPage = pHud ? pHud->GetPages().FindByName(bCString(a_Step.m_strName.c_str())) : nullptr;
        if (pPage)
            pHud->Open(static_cast<gEHudPage>(pPage->GetPageID().GetValue()));
        eCGuiTrackBar2 * pSlider = nullptr;
        // Counts down only on track bars, as the test for the type stands before the decrement.
        // For slider 2 the first bar leaves 1 and the second reaches 0 and is taken; a slider
        // nested in another control is not counted.
        TSI32            iLeft   = static_cast<TSI32>(a_Step.m_arrValues[0]);
        for (eCGuiWindow2 * pChild = pPage ? pPage->GetFirstChild() : nullptr; pChild && !pSlider;
             pChild                = pChild->GetNextSibling())
            if (auto * pBar = dynamic_cast<eCGuiTrackBar2 *>(pChild); pBar && --iLeft == 0)
                pSlider = pBar;
        // One test for both failures; pPage tells which of the two reasons applies.
        if (!pSlider)
            return a_Run.AtFrame(pPage ? "no slider " + std::to_string(static_cast<TSI32>(a_Step.m_arrValues[0])) +
                                             " on the page \"" + a_Step.m_strName + "\""
                                       : "no HUD page \"" + a_Step.m_strName + "\"");
        pSlider->SetPos(a_Step.m_iValue);
        return std::string();
    }

    // Picks a row of the open dialogue by calling the list's own notification handler, not by
    // posting clicks, so the choice has been handled when this returns.
    std::string PlayRunChoose(aCPlayScript::SStep const & a_Step, aSPlayRun & a_Run)
    {
        // What the list does when a player double-clicks a row: the row
        // selected, then its activation notified with the row's info.
        gCDialogListCtrl2 * pList  = PlayDialogChoices();
        TSI32 const         iCount = pList ? pList->GetItemCount() : 0;
        // Without a list the count is 0, and the reader lets through no row below 1, so a null
        // list always ends here and is not used below.
        if (a_Step.m_iValue > iCount)
            return a_Run.AtFrame(pList ? "no choice " + std::to_string(a_Step.m_iValue) + " of " +
                                             std::to_string(iCount) + " on the dialogue page"
                                       : std::string("no open dialogue page"));
        // The selection is set before the notification, in case the handler asks the list for the
        // selected row; the script's row 1 is index 0.
        pList->SetSelectionIndex(a_Step.m_iValue - 1);
        tagUI_LVITEMW Row{};
        // Asks only for the row's attached value, which GetItem puts into lParam and which the
        // notification has to carry.
        Row.mask  = LVIF_PARAM;
        Row.iItem = a_Step.m_iValue - 1;
        pList->GetItem(Row);
        tagUI_NMLISTVIEW Record{};
        Record.hdr.hwndFrom = pList->GetHandle();
        // The code that the Windows list view sends when an item is activated.
        Record.hdr.code     = LVN_ITEMACTIVATE;
        Record.iItem        = a_Step.m_iValue - 1;
        Record.lParam       = Row.lParam;
        // The handler wants a place for its result; nothing here reads it.
        LRESULT iResult     = 0;
        pList->OnWndNotify(&Record.hdr, &iResult);
        return std::string();
    }

    // Saves through aCPlayScript::SaveGame, which also reports a size that is not needed here. The
    // reason goes back without a frame.
    std::string PlayRunSave(aCPlayScript::SStep const & a_Step, aSPlayRun &)
    {
        TSU64 u64Size = 0;
        if (!aCPlayScript::SaveGame(a_Step.m_strName, u64Size))
            return "the game could not be saved as \"" + a_Step.m_strName + "\"";
        return std::string();
    }

    // Sets the state as the start state of the listed environments and of the default one and
    // resets them. The name is checked first, so an unknown state changes nothing.
    std::string PlayRunWeather(aCPlayScript::SStep const & a_Step, aSPlayRun &)
    {
        eCWeatherAdmin * const pWeather = eCWeatherAdmin::GetInstance();
        bCString const         strState(a_Step.m_strName.c_str());
        if (!pWeather || !pWeather->GetWeatherStatesByName(strState))
            return "no weather state \"" + a_Step.m_strName + "\"";
        for (TSI32 i = 0; i < pWeather->GetWeatherEnvironmentCount(); ++i)
            if (eCWeatherEnvironment * pEnvironment = pWeather->GetWeatherEnvironmentAt(i))
            {
                // The start state has to be in place before the reset that follows it.
                pEnvironment->SetStartWeatherState(strState);
                pEnvironment->Reset();
            }
        // The default environment is reached through its own accessor and gets the same two calls
        // in the same order.
        pWeather->GetDefaultEnvironment().SetStartWeatherState(strState);
        pWeather->GetDefaultEnvironment().Reset();
        return std::string();
    }

    // Spawns an entity in front of the player, facing him, and gives it an identifier that is the
    // same in every run of the script.
    std::string PlayRunSpawn(aCPlayScript::SStep const & a_Step, aSPlayRun & a_Run)
    {

        // Ahead of the player along his facing, turned half round (the
        // facing and the side axis reversed) so that it looks at him.
        gCSession *       pSession = gCSession::GetInstance();
        eCDynamicEntity * pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
        eCDynamicEntity * pSpawned = nullptr;
        if (pPlayer)
        {
            // A copy of the player's pose, so the changes below do not move the player.
            bCMatrix       matPose   = pPlayer->GetWorldMatrix();
            // Saved before the axes are changed, since both the new place and the reversed axis
            // are worked out from the player's own facing.
            bCVector const vecFacing = matPose.GetZAxis();
            // With a distance of 300 the entity stands 300 units along the facing, taking the axis
            // as one unit long; with 0 it stands where the player is.
            matPose.AccessTranslation() += vecFacing * a_Step.m_arrValues[0];
            // Two axes have to be reversed together: that is a half turn about the third one,
            // while reversing a single axis would mirror the entity.
            matPose.SetXAxis(-matPose.GetXAxis());
            matPose.SetZAxis(-vecFacing);
            pSpawned = pSession->SpawnEntity(bCString(a_Step.m_strName.c_str()), &matPose, TSFalse);
        }
        // Kept in the saves: an identifier made from the step, not a
        // random one, so that two runs save the same bytes (one that an
        // entity already has, from a save this run loaded, gets a
        // number more).
        eCSceneAdmin * const pScene = eCSceneAdmin::GetInstance();
        if (pSpawned && pScene)
        {
            std::string const strBase =
                "play script spawn " + a_Step.m_strName + " line " + std::to_string(a_Step.m_iLine);
            bCPropertyID ID;
            ID.CreateFromString(bCString(strBase.c_str()));
            // Tries the plain text first, then " #2", " #3" and so on up to " #999" until no
            // entity has the identifier. The limit makes sure the loop ends.
            for (TSI32 i = 2; pScene->GetEntity(ID, eEEntityType_Node) && i < 1000; ++i)
                ID.CreateFromString(bCString((strBase + " #" + std::to_string(i)).c_str()));
            // Asked again because the loop may also have ended at its limit; in that case the
            // entity keeps the identifier it was spawned with, so no two share one.
            if (!pScene->GetEntity(ID, eEEntityType_Node))
                pSpawned->SetID(ID);
        }
        // Reported last, after the blocks above have been skipped; the player tells whether the
        // spawning failed or there was nobody to spawn in front of.
        if (!pSpawned)
            return a_Run.AtFrame(pPlayer ? "no entity of the template \"" + a_Step.m_strName + "\" could be spawned"
                                         : std::string("no player to spawn \"") + a_Step.m_strName + "\" in front of");
        return std::string();
    }

    // Puts the line into the console's edit field and sends it the enter key. What the console
    // makes of the command is not looked at, so an unknown command does not fail the step.
    std::string PlayRunConsole(aCPlayScript::SStep const & a_Step, aSPlayRun &)
    {
        // Through the input line's own rules, as typed.
        eCApplication *  pApplication = eCApplication::GetInstance();
        eCConsoleEdit2 * pEdit        = pApplication ? pApplication->GetConsole2().GetEdit() : nullptr;
        if (!pEdit)
            return "no console to type \"" + a_Step.m_strName + "\" into";
        // Replaces whatever stood in the field, so a half typed line does not get mixed into the
        // command.
        pEdit->SetText(bCUnicodeString(bCString(a_Step.m_strName.c_str())));
        // 13 is the virtual key of enter. The message is sent, not posted, so the line has been
        // handled when the call returns and the next step of the frame already sees its effect.
        pEdit->SendMessageW(WM_KEYDOWN, 13, 0);
        return std::string();
    }

    // Opens a page by name. The name must give a page number that is not negative, and the HUD
    // must have that page, before the number is used as a gEHudPage.
    std::string PlayRunPage(aCPlayScript::SStep const & a_Step, aSPlayRun &)
    {
        gCHudSystem2 * pHud  = gCHudModule2::GetSystem();
        TSI32 const    iPage = PlayPageOfName(a_Step.m_strName);
        if (!pHud || iPage < 0 || !pHud->FindPage(static_cast<gEHudPage>(iPage)))
            return "no HUD page \"" + a_Step.m_strName + "\"";
        pHud->Open(static_cast<gEHudPage>(iPage));
        return std::string();
    }

    // Only adds the name to the run's list of pictures; no picture is taken at this point.
    // m_pShots has to point to a list for the whole run.
    std::string PlayRunShot(aCPlayScript::SStep const & a_Step, aSPlayRun & a_Run)
    {
        a_Run.m_pShots->push_back(a_Step.m_strName);
        return std::string();
    }

    // Passes the window and the control's text or number to PlayClick and adds the frame to a
    // fault.
    std::string PlayRunClick(aCPlayScript::SStep const & a_Step, aSPlayRun & a_Run)
    {
        std::string const strFault = PlayClick(a_Step.m_strName, a_Step.m_strValue);
        return strFault.empty() ? strFault : a_Run.AtFrame(strFault);
    }

    // Turns the list's number back from float to integer; m_iValue holds the row, as PlayReadPick
    // stored it.
    std::string PlayRunPick(aCPlayScript::SStep const & a_Step, aSPlayRun & a_Run)
    {
        std::string const strFault =
            PlayPick(a_Step.m_strName, static_cast<TSI32>(a_Step.m_arrValues[0]), a_Step.m_iValue);
        return strFault.empty() ? strFault : a_Run.AtFrame(strFault);
    }

    // Hands over the source as page, list and row, then the target as page and list, in the places
    // where PlayReadDrop stored them.
    std::string PlayRunDrop(aCPlayScript::SStep const & a_Step, aSPlayRun & a_Run)
    {
        std::string const strFault =
            PlayDrop(a_Step.m_strName, static_cast<TSI32>(a_Step.m_arrValues[0]), a_Step.m_iValue, a_Step.m_strValue,
                     static_cast<TSI32>(a_Step.m_arrValues[1]));
        return strFault.empty() ? strFault : a_Run.AtFrame(strFault);
    }

    // The list's number comes from m_arrValues[0] and the column from m_arrValues[1]; swapping
    // them would still compile and click the wrong cell.
    std::string PlayRunActivate(aCPlayScript::SStep const & a_Step, aSPlayRun & a_Run)
    {
        std::string const strFault = PlayActivate(a_Step.m_strName, static_cast<TSI32>(a_Step.m_arrValues[0]),
                                                  a_Step.m_iValue, static_cast<TSI32>(a_Step.m_arrValues[1]));
        return strFault.empty() ? strFault : a_Run.AtFrame(strFault);
    }

    // expect: the kind's reader, resolver and check (ts_playexpect.h); a
    // failed expectation ends the run with exit code 3.
    TSBool PlayReadExpect(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                          std::string & a_strError)
    {
        return PlayReadExpectation(a_arrWords, a_Step, a_strError);
    }

    // Some kinds of expectation have nothing to resolve and leave the function out, which counts
    // as success. m_pExpect must have been set by the reader before this is called.
    std::string PlayResolveExpect(aCPlayScript::SStep & a_Step)
    {
        return a_Step.m_pExpect->m_pfnResolve ? a_Step.m_pExpect->m_pfnResolve(a_Step) : std::string();
    }

    // The check returns what it found instead, or an empty string when the expectation holds, and
    // reads the game's state from the run's frame.
    std::string PlayRunExpect(aCPlayScript::SStep const & a_Step, aSPlayRun & a_Run)
    {
        std::string const strFound = a_Step.m_pExpect->m_pfnCheck(a_Step, *a_Run.m_pFrame);
        if (strFound.empty())
            return strFound;
        // Set only on a failed expectation, which tells it apart from the steps that merely could
        // not be carried out; those leave the exit code alone.
        a_Run.m_iExitCode = 3;
        // The reason names both sides, in the form "frame 300: expected", the kind's word and the
        // wanted value, then ", found" and what the check saw.
        return a_Run.AtFrame("expected " + std::string(a_Step.m_pExpect->m_pcWord) + " " +
                             a_Step.m_pExpect->m_pfnExpected(a_Step) + ", found " + strFound);
    }

    // The actions, in the order the reason for an unknown one names them.
    using EAction                         = aCPlayScript::EAction;
    // A row holds the word, the number, the reader and the run, and a resolver where names can be
    // checked before the steps run. A new action needs its row here to be found by any of the
    // functions below. Words and numbers must not repeat, since the searches stop at the first
    // match.
    aSPlayAction const g_arrPlayActions[] = {
        {"press", EAction::EAction_Press, PlayReadKey, PlayRunPress, PlayResolveKey},
        {"release", EAction::EAction_Release, PlayReadKey, PlayRunRelease, PlayResolveKey},
        {"tap", EAction::EAction_Tap, PlayReadKey, PlayRunTap, PlayResolveKey},
        {"turn", EAction::EAction_Turn, PlayReadTurn, PlayRunTurn},
        {"wait", EAction::EAction_Wait, PlayReadWait, PlayRunWait},
        {"save", EAction::EAction_Save, PlayReadSave, PlayRunSave},
        {"spray", EAction::EAction_Spray, PlayReadSpray, PlayRunSpray},
        {"weather", EAction::EAction_Weather, PlayReadWeather, PlayRunWeather},
        {"spawn", EAction::EAction_Spawn, PlayReadSpawn, PlayRunSpawn, PlayResolveTemplate},
        {"console", EAction::EAction_Console, PlayReadConsole, PlayRunConsole},
        {"page", EAction::EAction_Page, PlayReadPage, PlayRunPage},
        {"slide", EAction::EAction_Slide, PlayReadSlide, PlayRunSlide},
        {"shot", EAction::EAction_Shot, PlayReadShot, PlayRunShot},
        {"click", EAction::EAction_Click, PlayReadClick, PlayRunClick},
        {"choose", EAction::EAction_Choose, PlayReadChoose, PlayRunChoose},
        {"equip", EAction::EAction_Equip, PlayReadEquip, PlayRunEquip, PlayResolveItem},
        {"quickslot", EAction::EAction_QuickSlot, PlayReadQuickslot, PlayRunQuickSlot, PlayResolveItem},
        {"use", EAction::EAction_Use, PlayReadUse, PlayRunUse, PlayResolveItem},
        {"pick", EAction::EAction_Pick, PlayReadPick, PlayRunPick},
        {"activate", EAction::EAction_Activate, PlayReadActivate, PlayRunActivate},
        {"drop", EAction::EAction_Drop, PlayReadDrop, PlayRunDrop},
        {"expect", EAction::EAction_Expect, PlayReadExpect, PlayRunExpect, PlayResolveExpect}};
} // namespace

// Finds an action by its word, compared exactly and with regard to case, so "Press" is not found.
// The result points into the table and stays valid for the whole program; null means an unknown
// word.
aSPlayAction const * PlayFindAction(std::string const & a_strWord)
{
    for (aSPlayAction const & Action : g_arrPlayActions)
        if (a_strWord == Action.m_pcWord)
            return &Action;
    return nullptr;
}

// The same search by the number that a step keeps, which leads from the step back to its
// functions; null when no row has it.
aSPlayAction const * PlayActionOf(aCPlayScript::EAction a_enuAction)
{
    for (aSPlayAction const & Action : g_arrPlayActions)
        if (Action.m_enuAction == a_enuAction)
            return &Action;
    return nullptr;
}

// Joins the words for the reason given for an unknown action: commas between them and " or "
// before the last, so the text runs from "press, release, tap" to "activate, drop or expect".
std::string PlayActionWords()
{
    std::string       strWords;
    std::size_t const uCount = std::size(g_arrPlayActions);
    // The first word gets nothing in front of it; the last is recognised by u + 1 being the count,
    // so the text follows the table when rows are added.
    for (std::size_t u = 0; u < uCount; ++u)
        strWords += (u == 0 ? "" : u + 1 == uCount ? " or " : ", ") + std::string(g_arrPlayActions[u].m_pcWord);
    return strWords;
}
