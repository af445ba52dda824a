/*
 * Turns a stack whose item is a recipe into a payload that names the crafted result. The base
 * constructor finds the stack's template first; this one then moves it to the recipe field and
 * puts the result in its place.
 */
#include "game/hud/ts_inventorydropdatacraft.h"

#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/inventory/ts_recipe_ps.h"

gCInventoryDropDataCraft::gCInventoryDropDataCraft(TSI32 a_iStack, eCEntity * a_pInventory,
                                                   eCGuiWindow2 * a_pSourceWindow)
    : gCInventoryDropData(static_cast<TSU32>(a_iStack), a_pInventory, a_pSourceWindow)
{
    eCEntity * pTemplate = GetTemplate();
    auto *     pRecipe =
        pTemplate ? static_cast<gCRecipe_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Recipe)) : nullptr;
    // Without a recipe the template remains the stack's own item and m_Recipe stays empty, yet the
    // kind is still the craft kind.
    if (!pRecipe)
        return;
    m_Recipe.SetEntity(pTemplate);
    SetTemplate(pRecipe->GetResultItem().GetEntity());
}

gCInventoryDropDataCraft::~gCInventoryDropDataCraft() = default;

gCInventoryDropDataCraft * gCInventoryDropDataCraft::Spawn(TSI32 a_iStack, eCEntity * a_pInventory,
                                                           eCGuiWindow2 * a_pSourceWindow)
{
    return g_SpawnDropData<gCInventoryDropDataCraft>(a_iStack, a_pInventory, a_pSourceWindow);
}

gCInventoryDropDataCraft * gCInventoryDropDataCraft::FromDataObject(IRKGuiDataObject2 * a_pData)
{
    gCBaseDropData * pBase = gCBaseDropData::FromDataObject(a_pData);
    // Stricter than the base class's version: a plain inventory payload gives null.
    return pBase && pBase->GetDropDataKind() == gEDropDataKind_InventoryCraft
               ? static_cast<gCInventoryDropDataCraft *>(pBase)
               : nullptr;
}

gEDropDataKind gCInventoryDropDataCraft::GetDropDataKind() const
{
    return gEDropDataKind_InventoryCraft;
}
