#include "game/inventory/ts_inventory_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCInventory_PS, eCEntityPropertySet)

gCInventory_PS::gCInventory_PS() = default;

gCInventory_PS::~gCInventory_PS() = default;

eCGeometryEntity * gCInventory_PS::GetStackFromSlot(gESlot) const
{
    // No stacks: no slot holds an item.
    return nullptr;
}
