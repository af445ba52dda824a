/*
 * Finds the map component of an entity or a template at construction and forwards the queries to
 * it, with a null pointer cutting each one short.
 */
#include "Scripts/Script/ts_psmap.h"

#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/inventory/ts_item_ps.h"
#include "game/inventory/ts_map_ps.h"

PSMap::PSMap(Entity const & a_Entity) : m_pComponent(g_GetInventoryComponent<gCMap_PS>(a_Entity.GetInstance())) {}

PSMap::PSMap(Template const & a_Template)
    : m_pComponent(g_GetInventoryComponent<gCMap_PS>(static_cast<eCEntity const *>(a_Template.GetInstance())))
{
}

bool PSMap::CanUse() const
{
    return m_pComponent && m_pComponent->CanUse();
}

bool PSMap::ContainsEntity(bCString const & a_strName) const
{
    return m_pComponent && m_pComponent->ContainsEntity(a_strName);
}

bool PSMap::ContainsQuest(bCString const & a_strQuest) const
{
    return m_pComponent && m_pComponent->ContainsQuest(a_strQuest);
}

int PSMap::PropertyPriority() const
{
    if (!m_pComponent)
        return 0;
    // The unsigned priority is capped at the largest int, so 0x80000000 reads as 0x7fffffff and
    // does not turn negative.
    TSU32 const u32Priority = m_pComponent->GetPriority();
    return u32Priority > 0x7fffffffu ? 0x7fffffff : static_cast<int>(u32Priority);
}
