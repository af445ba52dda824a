/*
 * Instantiates once the three property containers that the header declares as extern templates.
 */
#include "game/hud/controls/ts_slotmodes.h"

#include "bedrock/propertysystem/ts_propertytemplates.h"

template class bTPropertyContainer<gESlotViewMode>;
template class bTPropertyContainer<gESlotPageMode>;
template class bTPropertyContainer<gESlotEquipSlot>;
