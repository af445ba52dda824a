/*
 * Initialises the controls of two dialogs, the stack amount and the trade confirmation. The stack
 * scripts share one record that travels in the event's script data: the caption and slider read it
 * at the start, and each slider change writes the new position back for the opener to read. The
 * trade script takes no record; it works out the balance from the player's inventory and the
 * current trader when its control is initialised. All of them return 0, whether or not they set
 * anything.
 */
#include <cmath>
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "engine/core/ts_locstring.h"

// The trade's confirmation names who pays how much, or that the player
// cannot pay.
// The stack-amount dialog: its caption and its slider show the record the
// opener passed, and the slider writes the amount chosen back into it.

namespace
{
    // Accepts null, so callers can pass the result of a failed cast straight in. The data is cast
    // without a type check, so the opener must pass a gSStackAmountRecord.
    gSStackAmountRecord * StackAmountOf(eCScriptEventArgs const * a_pArgs)
    {
        return a_pArgs ? static_cast<gSStackAmountRecord *>(a_pArgs->GetScriptData()) : nullptr;
    }

    std::intptr_t Mod_OnInit_StackAmountCaption(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        auto * pArgs = reinterpret_cast<eCScriptEventArgs *>(a_iArg);
        // A record can only come from a non-null event, so this one test also covers the use of
        // pArgs below.
        if (gSStackAmountRecord const * pRecord = StackAmountOf(pArgs))
            pArgs->SetControlText(pRecord->m_strCaption);
        return 0;
    }

    // Gives null for a null event or one that is not a trackbar's; both slider scripts then find
    // no record and leave everything unchanged.
    eCTrackbarEventArgs * StackAmountSlider(std::intptr_t a_iArg)
    {
        auto * pBase = reinterpret_cast<eCScriptEventArgs *>(a_iArg);
        return pBase ? dynamic_cast<eCTrackbarEventArgs *>(pBase) : nullptr;
    }

    std::intptr_t Mod_OnInit_StackAmountSlider(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        eCTrackbarEventArgs * pArgs = StackAmountSlider(a_iArg);
        if (gSStackAmountRecord const * pRecord = StackAmountOf(pArgs))
        {
            // The limits go in before the position, so the start value is placed in its own range:
            // with 1, 20 and 5 the slider runs from 1 to 20 and starts at 5.
            pArgs->SetRangeMin(pRecord->m_iMinimum);
            pArgs->SetRangeMax(pRecord->m_iMaximum);
            pArgs->SetPos(pRecord->m_iValue);
        }
        return 0;
    }

    std::intptr_t Mod_OnSelectChange_StackAmountSlider(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        eCTrackbarEventArgs * pArgs = StackAmountSlider(a_iArg);
        // The write goes directly into the opener's record, so that record must stay alive for as
        // long as the slider can send changes.
        if (gSStackAmountRecord * pRecord = StackAmountOf(pArgs))
            pRecord->m_iValue = pArgs->GetPos();
        return 0;
    }

    // Whole amounts without a fraction, others with one decimal.
    bCString TradeAmountText(float a_fAmount)
    {
        float const fFraction = a_fAmount - std::floor(a_fAmount);
        // An amount of 29.5 gives "29.5", while 29.05 has a fraction below 0.1 and gives "29".
        if (fFraction >= 0.1f)
            return bCString::GetFormattedString("%.1f", static_cast<double>(a_fAmount));
        return bCString::GetFormattedString("%i", static_cast<int>(g_TruncToI32(a_fAmount)));
    }

    std::intptr_t DlgEvent_OnInit_TradeAccept(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        auto * pBase = reinterpret_cast<eCScriptEventArgs *>(a_iArg);
        auto * pArgs = pBase ? dynamic_cast<eCStaticEventArgs *>(pBase) : nullptr;
        if (!pArgs)
            return 0;
        Entity const Trader = World::GetTrader();
        PSInventory  Inventory(Entity::GetPlayer());
        float const  fMoney    = Inventory.GetMoneyAmount();
        // Both totals are made whole before they are compared, while the player's money keeps its
        // fraction. A balance is therefore whole, and only the missing amount can show a decimal.
        int const    iSale     = g_TruncToI32(Inventory.GetSaleAmount(Trader));
        int const    iPurchase = g_TruncToI32(Inventory.GetPurchaseAmount(Trader));
        // Two zero totals mean an empty trade. Two equal totals above zero are a real trade
        // without payment and go on to the defaults below.
        if (iSale == 0 && iPurchase == 0)
        {
            pArgs->SetControlText(eCLocString(bCString("HUD2_Trade_NoItems")).GetText());
            return 0;
        }
        // Whole numbers both; their difference taken in 64 bits cannot overflow.
        float const  fBalance = static_cast<float>(static_cast<TSI64>(iSale) - iPurchase);
        // These defaults serve a balance of exactly zero, for example a sale of 80 against a
        // purchase of 80.
        char const * pcTitle  = "HUD2_Trade_NoPay";
        char const * pcLine   = "HUD2_Trade_NoGoldTransfer";
        float        fAmount  = 0.0f;
        if (fBalance < 0.0f)
        {
            pcTitle = "HUD2_Trade_PlayerPay";
            // With a sale of 100 and a purchase of 250 the balance is -150. Money of 120 leaves
            // -30, so the line names the missing 30; money of 200 covers it, and the line names
            // the full 150. Having exactly 150 also counts as enough.
            if (fBalance + fMoney < 0.0f)
            {
                pcLine  = "HUD2_Trade_PlayerNotAfford";
                fAmount = -(fBalance + fMoney);
            }
            else
            {
                pcLine  = "HUD2_Trade_PlayerGoldTransfer";
                fAmount = -fBalance;
            }
        }
        else if (fBalance > 0.0f)
        {
            pcTitle = "HUD2_Trade_TraderPay";
            pcLine  = "HUD2_Trade_TraderGoldTransfer";
            fAmount = fBalance;
        }
        bCUnicodeString strLine = eCLocString(bCString(pcLine)).GetText();
        // The amount replaces the placeholder in the localised line before the title is joined on,
        // so the title is never searched for it.
        strLine.Replace(bCString("XXX").GetUnicodeText().GetText(),
                        TradeAmountText(fAmount).GetUnicodeText().GetText());
        bCUnicodeString strText = eCLocString(bCString(pcTitle)).GetText();
        strText += bCString("\n\n").GetUnicodeText();
        strText += strLine;
        pArgs->SetControlText(strText);
        return 0;
    }

    // The dialog functions have internal linkage; registering them under these names is what makes
    // them reachable from outside, so a renamed string breaks its callers.
    gCScriptRegistration const s_RegDlgEventOnInitTradeAccept("DlgEvent_OnInit_TradeAccept",
                                                              &DlgEvent_OnInit_TradeAccept, __FILE__);
    gCScriptRegistration const s_RegModOnInitStackAmountCaption("Mod_OnInit_StackAmountCaption",
                                                                &Mod_OnInit_StackAmountCaption, __FILE__);
    gCScriptRegistration const s_RegModOnInitStackAmountSlider("Mod_OnInit_StackAmountSlider",
                                                               &Mod_OnInit_StackAmountSlider, __FILE__);
    gCScriptRegistration const s_RegModOnSelectChangeStackAmountSlider("Mod_OnSelectChange_StackAmountSlider",
                                                                       &Mod_OnSelectChange_StackAmountSlider, __FILE__);
} // namespace
