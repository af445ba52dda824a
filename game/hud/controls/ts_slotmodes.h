#ifndef TS_SLOTMODES_H_INCLUDED
#define TS_SLOTMODES_H_INCLUDED

// The view modes, page modes and equip slots the quick and equipment slots
// offer in their documents. Each offers only some values of its
// enumeration, none of them 0, and an enumeration's unset value has to be
// one of the names a property offers. These types hold the same numbers,
// are stored and converted under the same names (documents cannot tell
// them apart), and start at a value the slots offer: the icon view, the
// least user mode and the melee weapon.

#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "game_export.h"

enum gESlotViewMode : TSI32
{
};
enum gESlotPageMode : TSI32
{
};
enum gESlotEquipSlot : TSI32
{
};

TS_DECLARE_PROPERTY_TYPENAME(gESlotViewMode, "enum gEViewMode")
TS_DECLARE_PROPERTY_TYPENAME(bTPropertyContainer<gESlotViewMode>, "class bTPropertyContainer<enum gEViewMode>")
TS_DECLARE_PROPERTY_TYPENAME(gESlotPageMode, "enum gEPageMode")
TS_DECLARE_PROPERTY_TYPENAME(bTPropertyContainer<gESlotPageMode>, "class bTPropertyContainer<enum gEPageMode>")
TS_DECLARE_PROPERTY_TYPENAME(gESlotEquipSlot, "enum gEEquipSlot")
TS_DECLARE_PROPERTY_TYPENAME(bTPropertyContainer<gESlotEquipSlot>, "class bTPropertyContainer<enum gEEquipSlot>")

extern template class GAME_EXPORT bTPropertyContainer<gESlotViewMode>;
extern template class GAME_EXPORT bTPropertyContainer<gESlotPageMode>;
extern template class GAME_EXPORT bTPropertyContainer<gESlotEquipSlot>;

// The number a property holds.
template <class ENUM> TSI32 g_SlotModeValue(bTPropertyContainer<ENUM> const & a_enuValue)
{
    return static_cast<TSI32>(a_enuValue.GetValue());
}

#endif
