#ifndef TS_INVENTORYDROPDATACRAFT_H_INCLUDED
#define TS_INVENTORYDROPDATACRAFT_H_INCLUDED

// gCInventoryDropDataCraft: an inventory payload that looks through a
// recipe: for a recipe item the template names what the recipe makes and
// the recipe names the recipe item itself; for any other item the template
// stays the item's and the recipe is none. It is not copied.

#include "game/hud/ts_inventorydropdata.h"

class GAME_EXPORT gCInventoryDropDataCraft : public gCInventoryDropData
{
public:
    gCInventoryDropDataCraft(TSI32 a_iStack, eCEntity * a_pInventory, eCGuiWindow2 * a_pSourceWindow);
    gCInventoryDropDataCraft(gCInventoryDropDataCraft const &)             = delete;
    gCInventoryDropDataCraft & operator=(gCInventoryDropDataCraft const &) = delete;
    ~gCInventoryDropDataCraft() override;

    static gCInventoryDropDataCraft * Spawn(TSI32 a_iStack, eCEntity * a_pInventory, eCGuiWindow2 * a_pSourceWindow);
    // Null for any other payload.
    static gCInventoryDropDataCraft * FromDataObject(IRKGuiDataObject2 * a_pData);

    gEDropDataKind GetDropDataKind() const override;
    eCEntity *     GetRecipe() const { return m_Recipe.GetEntity(); }

private:
    eCEntityProxy m_Recipe;
};

#endif
