/*
 * Reads item properties from an entity or a template through the item component found at
 * construction. Without that component the getters answer defaults and SetDropped does nothing.
 */
#include "Scripts/Script/ts_psitem.h"

#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/combat/ts_damage_ps.h"
#include "game/inventory/ts_item_ps.h"

// The component is looked up from m_pEntity, and members are initialised in the order the class
// declares them, so m_pEntity must stay declared before m_pComponent.
PSItem::PSItem(Entity const & a_Entity)
    : m_pEntity(a_Entity.GetInstance()), m_pComponent(g_GetInventoryComponent<gCItem_PS>(m_pEntity))
{
}

PSItem::PSItem(Template const & a_Template)
    : m_pEntity(a_Template.GetInstance()), m_pComponent(g_GetInventoryComponent<gCItem_PS>(m_pEntity))
{
}

gEItemUseType PSItem::GetUseType() const
{
    return m_pComponent ? m_pComponent->GetUseType().GetValue() : gEItemUseType_None;
}

bTObjArray<gCModifySkill> const & PSItem::GetModSkills() const
{
    // Never destroyed: callers may hold the reference to the end.
    static bTObjArray<gCModifySkill> const * const s_pEmpty = new bTObjArray<gCModifySkill>;
    // The caller gets a reference, not a copy, so a list taken from the component must not be used
    // after that component is gone.
    return m_pComponent ? m_pComponent->GetModifySkills() : *s_pEmpty;
}

int PSItem::GetDamageAmount() const
{
    // Damage sits in its own component, fetched on each call, so this works for an entity that has
    // no item component.
    auto const * pDamage = g_GetInventoryComponent<gCDamage_PS>(m_pEntity);
    return pDamage ? pDamage->GetDamageAmount() : 0;
}

bool PSItem::IsMissionItem() const
{
    return m_pComponent && m_pComponent->GetMissionItem();
}

bCString PSItem::GetEffectMaterial() const
{
    return m_pComponent ? m_pComponent->GetEffectMaterial() : bCString();
}

bool PSItem::IsDropped() const
{
    return m_pComponent && m_pComponent->GetDropped();
}

void PSItem::SetDropped(bool a_bDropped)
{
    if (m_pComponent)
        m_pComponent->SetDropped(a_bDropped);
}

bool PSItem::IsDangerousWeapon() const
{
    return m_pComponent && m_pComponent->GetIsDangerousWeapon();
}

Entity PSItem::GetEquipOwner() const
{
    return m_pComponent ? Entity(m_pComponent->GetEquipOwner()) : None;
}
