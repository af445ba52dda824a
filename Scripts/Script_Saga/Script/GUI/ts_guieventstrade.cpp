/*
 * Turns clicks and drops on the trade lists, and the page's buttons, into changes of the selection
 * counts that each party's PSInventory keeps per stack. Those counts are the state the handlers
 * share: the list handlers raise or lower them, the reset clears both sides to their minimum, and
 * the trade handler prices and moves what they mark. Until that last handler runs, neither goods
 * nor gold move. The handlers are reached by name, through the registration objects at the end.
 */
#include <cstdint>

#include "Scripts/Script/ts_psdialog.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_scriptevents.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script_Saga/Script/GUI/ts_guiinventory.h"
#include "Scripts/Script_Saga/Script/Player/Player_Interface/ts_gui_pagecontrol.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"

// The trade page: both parties' lists show what is not yet offered and
// what is; a click or a drop within one list offers items or takes them
// back, and the trade button asks the player before the goods and the gold
// change hands (not with a character who does not trade, nor when he
// cannot pay or the goods would not fit).

namespace
{
    // Looks at the stack's template item, so the answer is the same whatever the amount or
    // selection. The click and drag handlers use it to keep mission items out of an offer.
    bool TradeIsMission(PSInventory const & a_Inventory, int a_iStack)
    {
        return PSItem(a_Inventory.GetTemplateItem(a_iStack)).IsMissionItem();
    }

    // Answers 0 whether or not anything was marked; the amount to add is left to GuiSelectMore.
    // The index is resolved first, because a negative one must not reach the template lookup.
    std::intptr_t InvEvent_OnClick_IncreaseSelection(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void *,
                                                     std::intptr_t a_iStack)
    {
        PSInventory Inventory(GuiSelf(a_pUnit, a_pSelf));
        int const   iStack = GuiStackOf(Inventory, a_iStack);
        if (iStack >= 0 && !TradeIsMission(Inventory, iStack))
            GuiSelectMore(Inventory, iStack);
        return 0;
    }

    std::intptr_t InvEvent_OnClick_DecreaseSelection(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void *,
                                                     std::intptr_t a_iStack)
    {
        PSInventory Inventory(GuiSelf(a_pUnit, a_pSelf));
        int const   iStack     = GuiStackOf(Inventory, a_iStack);
        // An index that names no stack counts as nothing selected, so the one test below covers
        // both cases.
        int const   iSelection = iStack >= 0 ? Inventory.GetSelection(iStack) : 0;
        if (iSelection < 1)
            return 0;
        // One item goes back per click unless more than the slider threshold are offered; then the
        // player is asked, and a refusal leaves the selection alone. With 5 offered and 3 chosen,
        // 2 stay offered.
        int iTake = 1;
        if (iSelection > Panelkit::GetSliderThreshold() && !GuiAskStackAmount(Inventory, iStack, iSelection, iTake))
            return 0;
        Inventory.SetSelection(iStack, iSelection - iTake);
        return 0;
    }

    // Answers 1 when the drop may take place, else 0. Source and target must belong to the same
    // entity, so goods can be moved between offered and not offered but not dropped on the other
    // party. Both drop handlers repeat this test before they change anything.
    std::intptr_t InvEvent_OnDragEnter(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                       std::intptr_t a_iStack)
    {
        Entity const Self  = GuiSelf(a_pUnit, a_pSelf);
        Entity const Other = GuiOther(a_pUnit, a_pOther);
        PSInventory  Inventory(Self);
        int const    iStack = GuiStackOf(Inventory, a_iStack);
        return Self == Other && iStack >= 0 && !TradeIsMission(Inventory, iStack) ? 1 : 0;
    }

    // The name must match the one InvEvent_OnDragEnter is registered under below, since the drop
    // handlers call it by that string.
    gCScriptByName const s_TradeDragEnter("InvEvent_OnDragEnter");

    // Answers 1 only when the selection was changed; each refusal or cancelled question answers 0.
    std::intptr_t InvEvent_OnDrop_IncreaseSelection(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                    std::intptr_t a_iStack)
    {
        Entity const Self = GuiSelf(a_pUnit, a_pSelf);
        if (s_TradeDragEnter(Self, GuiOther(a_pUnit, a_pOther), a_iStack) == 0)
            return 0;
        PSInventory Inventory(Self);
        // The plain cast relies on the drag test above, which has already turned down an index
        // that names no stack.
        int const   iStack     = static_cast<int>(a_iStack);
        int         iSelection = Inventory.GetSelection(iStack) + 1;
        // Nothing left to offer: the drop offers nothing.
        if (Inventory.GetSelectRemain(iStack) < 1)
            return 0;
        // The question is asked only when one more item would still stay below the limit. With a
        // limit of 5 and 4 offered, 4 + 1 reaches 5 and the last item is added unasked; with 2
        // offered, the player chooses how many of the rest to add, and choosing 2 makes it 4.
        if (iSelection < Inventory.GetSelectLimit(iStack))
        {
            int iAmount = 0;
            if (!GuiAskStackAmount(Inventory, iStack, Inventory.GetSelectRemain(iStack), iAmount))
                return 0;
            iSelection = Inventory.GetSelection(iStack) + iAmount;
        }
        Inventory.SetSelection(iStack, iSelection);
        return 1;
    }

    // The counterpart of the drop above, with the same drag test and the same answers. Unlike the
    // click, it does not look at the slider threshold.
    std::intptr_t InvEvent_OnDrop_DecreaseSelection(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                    std::intptr_t a_iStack)
    {
        Entity const Self = GuiSelf(a_pUnit, a_pSelf);
        if (s_TradeDragEnter(Self, GuiOther(a_pUnit, a_pOther), a_iStack) == 0)
            return 0;
        PSInventory Inventory(Self);
        int const   iStack   = static_cast<int>(a_iStack);
        int const   iCurrent = Inventory.GetSelection(iStack);
        // Nothing offered: nothing to take back.
        if (iCurrent < 1)
            return 0;
        // A single offered item goes back without a question, leaving 0. From 2 upward the player
        // is asked, so 6 offered with 4 chosen leaves 2.
        int iSelection = iCurrent - 1;
        if (iCurrent >= 2)
        {
            int iAmount = 0;
            if (!GuiAskStackAmount(Inventory, iStack, iCurrent, iAmount))
                return 0;
            iSelection = iCurrent - iAmount;
        }
        Inventory.SetSelection(iStack, iSelection);
        return 1;
    }

    // Both parties are reset together, since the balance of a trade is worked out from the
    // selections on both sides.
    std::intptr_t BtnEvent_OnClick_ResetTradeSelection(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        PSInventory(Entity::GetPlayer()).SetMinSelection();
        PSInventory(World::GetTrader()).SetMinSelection();
        return 0;
    }

    // Runs its checks in order and changes gold and goods only after the last one passes. The
    // argument must be a button event; any other kind is ignored.
    std::intptr_t BtnEvent_OnClick_Trade(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        auto * pArgs = reinterpret_cast<eCScriptEventArgs *>(a_iArg);
        if (!pArgs || !dynamic_cast<eCButtonEventArgs *>(pArgs))
            return 0;
        Entity const Player = Entity::GetPlayer();
        Entity const Trader = World::GetTrader();
        PSInventory  Inventory(Player);
        if (!Inventory.IsValid() || !PSInventory(Trader).IsValid())
            return 0;
        // A character whose dialogue says he does not trade (any more)
        // deals nothing, even with his page open.
        PSDialog const TraderDialog(Trader);
        // A trader without a valid dialogue component is not stopped here; only one whose dialogue
        // has trading switched off is.
        if (TraderDialog.IsValid() && !TraderDialog.PropertyTradeEnabled.Get())
            return 0;
        float const fMoney   = Inventory.GetMoneyAmount();
        // Positive when the player earns, negative when he pays. Selling for 30 and buying for 100
        // gives -70: with 50 gold the check below refuses, as 70 is more than 50, and with 80 gold
        // he keeps 10.
        float const fBalance = Inventory.GetSaleAmount(Trader) - Inventory.GetPurchaseAmount(Trader);
        int         iResult  = -1;
        bool const  bShown   = Panelkit::DoModal(bCString("MOD_ACCEPTTRADE"), iResult, nullptr);
        // An answer below 1 counts as a refusal, and so does the starting value of -1 if the
        // dialog leaves it unset. The answer counts only if the dialog was shown; otherwise the
        // trade goes on to the checks below.
        if (bShown && iResult < 1)
            return 0;
        Tutorial::StopEvent(bCString("tradebuy"), true);
        // What the player cannot pay, or goods that would not all fit into
        // the stacks they join (those beyond a full stack would be paid for
        // and lost), leave everything as it was.
        if (-fBalance > fMoney || !Inventory.CanTradeSelections(Trader))
            return 0;
        // The balance was taken while the goods were still marked, so the gold does not depend on
        // what TradeSelections leaves selected.
        Inventory.SetMoneyAmount(g_TruncToI32(fMoney + fBalance));
        Inventory.TradeSelections(Trader);
        EffectSystem::StartEffect(bCString("eff_ui_trade_01"), Player);
        return 0;
    }

    // The page's close button: leaves as the menu key does.
    std::intptr_t BtnEvent_OnClick_LeaveTrade(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        // As with the trade button, only a button event acts; a null argument or another kind of
        // event does nothing.
        auto * pArgs = reinterpret_cast<eCScriptEventArgs *>(a_iArg);
        if (pArgs && dynamic_cast<eCButtonEventArgs *>(pArgs))
            g_LeaveTradePage();
        return 0;
    }

    // Nothing refers to these objects by name; constructing them is what ties each script name to
    // its function. A handler that is renamed needs its string kept as callers know it.
    gCScriptRegistration const s_RegInvEventOnClickIncreaseSelection("InvEvent_OnClick_IncreaseSelection",
                                                                     &InvEvent_OnClick_IncreaseSelection, __FILE__);
    gCScriptRegistration const s_RegInvEventOnClickDecreaseSelection("InvEvent_OnClick_DecreaseSelection",
                                                                     &InvEvent_OnClick_DecreaseSelection, __FILE__);
    gCScriptRegistration const s_RegInvEventOnDragEnter("InvEvent_OnDragEnter", &InvEvent_OnDragEnter, __FILE__);
    gCScriptRegistration const s_RegInvEventOnDropIncreaseSelection("InvEvent_OnDrop_IncreaseSelection",
                                                                    &InvEvent_OnDrop_IncreaseSelection, __FILE__);
    gCScriptRegistration const s_RegInvEventOnDropDecreaseSelection("InvEvent_OnDrop_DecreaseSelection",
                                                                    &InvEvent_OnDrop_DecreaseSelection, __FILE__);
    gCScriptRegistration const s_RegBtnEventOnClickResetTradeSelection("BtnEvent_OnClick_ResetTradeSelection",
                                                                       &BtnEvent_OnClick_ResetTradeSelection, __FILE__);
    gCScriptRegistration const s_RegBtnEventOnClickTrade("BtnEvent_OnClick_Trade", &BtnEvent_OnClick_Trade, __FILE__);
    gCScriptRegistration const s_RegBtnEventOnClickLeaveTrade("BtnEvent_OnClick_LeaveTrade",
                                                              &BtnEvent_OnClick_LeaveTrade, __FILE__);
} // namespace
