/*
 * Finds the recipe component through the same inventory lookup for a template and for an entity,
 * so both constructors end in one pointer and the readers need not know which was given.
 */
#include "Scripts/Script/ts_psrecipe.h"

#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/inventory/ts_item_ps.h"

PSRecipe::PSRecipe(Template const & a_Template)
    : m_pComponent(g_GetInventoryComponent<gCRecipe_PS>(a_Template.GetInstance()))
{
}

PSRecipe::PSRecipe(Entity const & a_Entity) : m_pComponent(g_GetInventoryComponent<gCRecipe_PS>(a_Entity.GetInstance()))
{
}

int PSRecipe::GetCraft() const
{
    return m_pComponent ? static_cast<int>(m_pComponent->GetCraft().GetValue()) : -1;
}

Template PSRecipe::GetResultItem() const
{
    return m_pComponent ? Template(m_pComponent->GetResultItem().GetEntity()) : Template();
}
