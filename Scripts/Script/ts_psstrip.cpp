#include "Scripts/Script/ts_psstrip.h"

#include "engine/components/scene/entity/ts_entity.h"
#include "game/inventory/ts_item_ps.h"

PSStrip::PSStrip(Entity const & a_Entity) : m_pComponent(g_GetInventoryComponent<eCStrip_PS>(a_Entity.GetInstance())) {}
