/*
 * Reads a spell's cast information, found on a spell entity or on the spell's template, and
 * handles its mana cost for a caster. The ammunition and fail stacks come from the caster's
 * inventory, not from the spell. Consume does not check the mana itself, so a caller that needs
 * the check asks CanCast first.
 */
#include "Scripts/Script/ts_pscastinfo.h"

#include <string>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/interaction/ts_castinfo_ps.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_skillvalue.h"

// The const_cast lets both constructors fill the same non-const member; the methods here call only
// getters on it.
PSCastInfo::PSCastInfo(Entity const & a_Entity)
    : m_Entity(a_Entity),
      m_pComponent(const_cast<gCCastInfo_PS *>(g_GetInventoryComponent<gCCastInfo_PS>(a_Entity.GetInstance())))
{
}

PSCastInfo::PSCastInfo(Template const & a_Spell)
{
    eCTemplateEntity *    pTemplate = a_Spell.GetInstance();
    eCEntityPropertySet * pSet      = pTemplate ? pTemplate->GetPropertySet(eEPropertySetType_CastInfo) : nullptr;
    // The type is checked before the static_cast, which makes no check of its own at run time.
    // m_Entity stays default-made when the spell is given as a template.
    m_pComponent = pSet && pSet->IsKindOf(&gCCastInfo_PS::GetThisType()) ? static_cast<gCCastInfo_PS *>(pSet) : nullptr;
}

Template PSCastInfo::GetCastItem() const
{
    return m_pComponent ? Template(m_pComponent->GetCastItem().GetEntity()) : Template();
}

bCString PSCastInfo::GetStartTask() const
{
    return m_pComponent ? m_pComponent->GetStartTask() : bCString();
}

bCString PSCastInfo::GetCastInfo() const
{
    return m_pComponent ? m_pComponent->GetCastInfo() : bCString();
}

bCString PSCastInfo::GetFocusMode() const
{
    return m_pComponent ? m_pComponent->GetFocusMode() : bCString();
}

namespace
{
    int CastInfoStack(Entity const & a_Caster, eCTemplateEntityProxy const & a_Item)
    {
        eCTemplateEntity const * pItem = a_Item.GetEntity();
        if (!pItem)
            return -1;
        // Asks for one item as a hidden stack, so a call can add to the caster's inventory
        // although the methods that lead here are const.
        return PSInventory(a_Caster).AssureItems(Template(pItem), 1, gEStackType_Hidden);
    }
} // namespace

int PSCastInfo::GetAmmoStack(Entity const & a_Caster) const
{
    return m_pComponent ? CastInfoStack(a_Caster, m_pComponent->GetCastAmmo()) : -1;
}

int PSCastInfo::GetFailStack(Entity const & a_Caster) const
{
    return m_pComponent ? CastInfoStack(a_Caster, m_pComponent->GetCastFail()) : -1;
}

bool PSCastInfo::CanCast(Entity const & a_Caster) const
{
    if (!m_pComponent || !a_Caster.GetInstance())
        return false;
    PSSkills const Skills(a_Caster);
    // Mana equal to the cost is enough: with a cost of 10, a caster with 10 can cast and one with
    // 9 cannot.
    return !Skills.IsValid() || Skills.GetTotal(gESkill_Atrib_MP) >= m_pComponent->GetManaCost();
}

void PSCastInfo::Consume(Entity const & a_Caster, int a_iSpellStack) const
{
    if (!m_pComponent || !a_Caster.GetInstance())
        return;
    ScriptLog::Record("Consume", a_Caster, {std::to_string(a_iSpellStack)});
    // A cost of 10 is added as -10. The cast to int comes before the minus sign, since negating an
    // unsigned cost would wrap round to a huge value. The spell stack is only logged; using up an
    // item is left to ConsumeStack.
    PSSkills(a_Caster).Modify(gESkill_Atrib_MP, -static_cast<int>(m_pComponent->GetManaCost()),
                              gESkillModifier_AddValue);
}
