#include <cstdint>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptachievement.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

// The player's skills and inventory report their changes here, with the
// address of a change record as the integer argument (a null address
// reports nothing); the achievements count them.

namespace
{
    // {skill, old base value, new base value}
    struct SChangeSkillBase
    {
        TSI32 m_iSkill;
        TSI32 m_iOld;
        TSI32 m_iNew;
    };

    // {stack index, change}
    struct SChangeItemAmount
    {
        TSI32 m_iStack;
        TSI32 m_iChange;
    };

    std::intptr_t OnPlayer_Change_SkillBase(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        auto const * pChange = reinterpret_cast<SChangeSkillBase const *>(a_iArgument);
        if (pChange)
            Achievement::OnHandleSkillBaseChange(pChange->m_iSkill, pChange->m_iOld, pChange->m_iNew);
        return 0;
    }

    std::intptr_t OnPlayer_Change_ItemAmount(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                             std::intptr_t a_iArgument)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        auto const *       pChange = reinterpret_cast<SChangeItemAmount const *>(a_iArgument);
        if (!pChange)
            return 0;
        PSInventory const Inventory(Call.Self);
        Achievement::OnHandleItemAmountChange(Inventory.GetTemplateItem(pChange->m_iStack).GetName(),
                                              Inventory.GetUseType(pChange->m_iStack), pChange->m_iChange,
                                              Inventory.GetAmount(pChange->m_iStack));
        return 0;
    }

    gCScriptRegistration const s_RegOnPlayer_Change_SkillBase("OnPlayer_Change_SkillBase", &OnPlayer_Change_SkillBase,
                                                              __FILE__);
    gCScriptRegistration const s_RegOnPlayer_Change_ItemAmount("OnPlayer_Change_ItemAmount",
                                                               &OnPlayer_Change_ItemAmount, __FILE__);
} // namespace
