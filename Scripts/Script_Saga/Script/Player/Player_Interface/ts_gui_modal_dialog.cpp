#include <cstdint>

#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "platform/script/ts_panelkit.h"

// The stack-amount dialog: its caption and its slider show the record the
// opener passed, and the slider writes the amount chosen back into it.

namespace
{
    gSStackAmountRecord * StackAmountOf(eCScriptEventArgs const * a_pArgs)
    {
        return a_pArgs ? static_cast<gSStackAmountRecord *>(a_pArgs->GetScriptData()) : nullptr;
    }

    std::intptr_t Mod_OnInit_StackAmountCaption(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        auto * pArgs = reinterpret_cast<eCScriptEventArgs *>(a_iArg);
        if (gSStackAmountRecord const * pRecord = StackAmountOf(pArgs))
            pArgs->SetControlText(pRecord->m_strCaption);
        return 0;
    }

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
            pArgs->SetRangeMin(pRecord->m_iMinimum);
            pArgs->SetRangeMax(pRecord->m_iMaximum);
            pArgs->SetPos(pRecord->m_iValue);
        }
        return 0;
    }

    std::intptr_t Mod_OnSelectChange_StackAmountSlider(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        eCTrackbarEventArgs * pArgs = StackAmountSlider(a_iArg);
        if (gSStackAmountRecord * pRecord = StackAmountOf(pArgs))
            pRecord->m_iValue = pArgs->GetPos();
        return 0;
    }

    gCScriptRegistration const s_RegModOnInitStackAmountCaption("Mod_OnInit_StackAmountCaption",
                                                                &Mod_OnInit_StackAmountCaption, __FILE__);
    gCScriptRegistration const s_RegModOnInitStackAmountSlider("Mod_OnInit_StackAmountSlider",
                                                               &Mod_OnInit_StackAmountSlider, __FILE__);
    gCScriptRegistration const s_RegModOnSelectChangeStackAmountSlider("Mod_OnSelectChange_StackAmountSlider",
                                                                       &Mod_OnSelectChange_StackAmountSlider, __FILE__);
} // namespace
