/*
 * Looks for the recipe property set on the item template itself and keeps it only if its class
 * fits, so that the cast holds. GetCraft turns the component's enum value into a plain number for
 * scripts.
 */
#include "platform/script/ts_psrecipe.h"

#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/inventory/ts_recipe_ps.h"

PSRecipe::PSRecipe(Template const & a_Item) : m_pComponent(nullptr)
{
    eCTemplateEntity *    pItem = a_Item.GetInstance();
    eCEntityPropertySet * pSet  = pItem ? pItem->GetPropertySet(eEPropertySetType_Recipe) : nullptr;
    if (pSet && pSet->IsKindOf(&gCRecipe_PS::GetThisType()))
        m_pComponent = static_cast<gCRecipe_PS *>(pSet);
}

int PSRecipe::GetCraft() const
{
    return m_pComponent ? static_cast<int>(m_pComponent->GetCraft().GetValue()) : -1;
}
