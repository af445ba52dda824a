/*
 * Looks up a spell's cast information once, at construction, and answers from the pointer kept
 * then, which both methods here test first.
 */
#include "platform/script/ts_pscastinfo.h"

#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/interaction/ts_castinfo_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "platform/script/ts_psskills.h"

PSCastInfo::PSCastInfo(Entity const & a_Entity)
    : m_Entity(a_Entity), m_pComponent(g_GetInventoryComponent<gCCastInfo_PS>(a_Entity.GetInstance()))
{
}

PSCastInfo::PSCastInfo(Template const & a_Template)
    : m_pComponent(g_GetInventoryComponent<gCCastInfo_PS>(a_Template.GetInstance()))
{
}

bool PSCastInfo::CanCast(Entity const & a_Caster) const
{
    // The null test must come first, since the cost is read through the pointer. Equality is
    // enough: 10 mana pays a cost of 10, 9 does not.
    return m_pComponent && PSSkills(a_Caster).GetManaPoints() >= static_cast<int>(m_pComponent->GetManaCost());
}

Template PSCastInfo::GetCastItem() const
{
    return m_pComponent ? Template(m_pComponent->GetCastItem().GetEntity()) : Template();
}
