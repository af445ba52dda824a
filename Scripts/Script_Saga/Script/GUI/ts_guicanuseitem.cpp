#include <cstdint>
#include <string>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "bedrock/container/array/ts_objarray.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_locstring.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_skills_ps.h"

// Whether the inventory's owner may use the item of a stack: only with the
// skills the item requires. For each skill that is missing, the game log
// tells which and to what value it would have to rise.

namespace
{
    constexpr int s_iCanUseLogType = 2;

    // The localised message with each "XXX" replaced by the skill's name and
    // the required value.
    bCUnicodeString CanUseMissingText(gESkill a_enuSkill, TSI32 a_iRequired)
    {
        bCUnicodeString const strMessage = eCLocString(bCString("HUD2_MagicFail_SkillMissing")).GetText();
        bCUnicodeString       strSkill   = gCSkills_PS::GetSkillName(a_enuSkill).GetText();
        // Appended, not a literal's +, which gcc's optimiser takes for an
        // overlapping copy of unbounded length.
        std::string strValue(1, ' ');
        strValue += std::to_string(a_iRequired);
        strSkill += bCUnicodeString(bCString(strValue.c_str()));
        bCUnicodeString strOut;
        TSI32           iFrom = 0;
        for (;;)
        {
            TSI32 const iAt = strMessage.Find(u"XXX", iFrom);
            if (iAt < 0)
                break;
            strOut += strMessage.Mid(iFrom, iAt - iFrom);
            strOut += strSkill;
            iFrom = iAt + 3;
        }
        strOut += strMessage.Mid(iFrom, strMessage.GetLength() - iFrom);
        return strOut;
    }

    // Self is the inventory's owner, the argument the stack's index. A stack
    // without an item is not usable.
    std::intptr_t GUI_CanUse_Item(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                  std::intptr_t a_iStack)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!Call.Self.GetInstance() || a_iStack < 0 || a_iStack > INT32_MAX)
            return 0;
        Template const           Item      = PSInventory(Call.Self).GetTemplateItem(static_cast<int>(a_iStack));
        eCTemplateEntity const * pTemplate = Item.GetInstance();
        auto const *             pItem =
            pTemplate ? static_cast<gCItem_PS const *>(pTemplate->GetPropertySet(eEPropertySetType_Item)) : nullptr;
        if (!pItem)
            return 0;
        bTObjArray<gSMissingSkill> arrMissing;
        if (pItem->HasRequiredSkills(Call.Self.GetInstance(), arrMissing))
            return 1;
        PSSkills const Skills(Call.Self);
        for (TSI32 i = 0; i < arrMissing.GetCount(); ++i)
        {
            gSMissingSkill const & Missing = arrMissing[i];
            Panelkit::PrintGameLog(
                CanUseMissingText(Missing.m_enuSkill, Skills.GetTotal(Missing.m_enuSkill) + Missing.m_iMissing),
                s_iCanUseLogType, false, nullptr);
        }
        return 0;
    }

    gCScriptRegistration const s_RegGUI_CanUse_Item("GUI_CanUse_Item", &GUI_CanUse_Item, __FILE__);
} // namespace
