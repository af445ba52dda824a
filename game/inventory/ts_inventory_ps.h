#ifndef TS_INVENTORY_PS_H_INCLUDED
#define TS_INVENTORY_PS_H_INCLUDED

// gCInventory_PS: a character's inventory (type 31). Only what the characters ask of it already is here: the item
// entity held in one of the owner's slots, which is none while the
// inventory holds no stacks, as this one does not yet. The inventory's own
// work completes it.

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

class eCGeometryEntity;

// A place on the owner where an item entity can be linked.
enum gESlot : TSI32
{
    gESlot_None         = 0,
    gESlot_RightHand    = 1,
    gESlot_LeftHand     = 2,
    gESlot_MeleeWeapon  = 3,
    gESlot_MeleeShield  = 4,
    gESlot_RangedWeapon = 5,
    gESlot_RangedAmmo   = 6,
    gESlot_Amulet       = 7,
    gESlot_Ring1        = 8,
    gESlot_Ring2        = 9,
    gESlot_Head         = 10,
    gESlot_Body         = 11,
    gESlot_Helmet       = 12,
    gESlot_Cast         = 13,
    gESlot_Magic        = 14
};

class GAME_EXPORT gCInventory_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCInventory_PS, eCEntityPropertySet, eEPropertySetType_Inventory)

public:
    gCInventory_PS();
    ~gCInventory_PS() override;

    // The item entity held in the slot; null when the slot is empty.
    virtual eCGeometryEntity * GetStackFromSlot(gESlot a_enuSlot) const;
};

#endif
