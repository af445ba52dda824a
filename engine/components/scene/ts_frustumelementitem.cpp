#include "engine/components/scene/ts_frustumelementitem.h"

#include "engine/components/scene/entity/ts_geometryentity2.h"

eCFrustumElementItem::eCFrustumElementItem() : m_pEntity(nullptr), m_pPortalRoom(nullptr) {}

eCFrustumElementItem::~eCFrustumElementItem() = default;

void eCFrustumElementItem::SetEntity(eCGeometryEntity * a_pEntity)
{
    m_pEntity = a_pEntity;
}

void eCFrustumElementItem::CacheIn() {}

void eCFrustumElementItem::CacheOut() {}

void eCFrustumElementItem::Destroy()
{
    m_pEntity     = nullptr;
    m_pPortalRoom = nullptr;
}

void eCFrustumElementItem::SetPortalRoom(eCEntity * a_pRoom)
{
    if (a_pRoom == m_pPortalRoom)
        return;
    m_pPortalRoom = a_pRoom;
    if (m_pEntity)
        m_pEntity->OnPortalRoomChanged(a_pRoom);
}

void eCFrustumElementItem::UpdatePortalRoom() {}
