#ifndef TS_FRUSTUMELEMENTITEM_H_INCLUDED
#define TS_FRUSTUMELEMENTITEM_H_INCLUDED

// eCFrustumElementItem: a geometry entity's record in the visibility
// database, embedded in the entity. It owns the entity's render contexts
// while the entity is cached in and knows the portal room the entity lies
// in.
//
// For now only what the geometry and dynamic entities ask of it exists: it
// knows its entity and the portal room, and tells the entity when the room
// changes. Render contexts, culling, fading and the room search come with
// the visibility system's full build; until then caching in and out and the
// room update change nothing.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class eCEntity;
class eCGeometryEntity;

class ENGINE_EXPORT eCFrustumElementItem
{
public:
    eCFrustumElementItem();
    ~eCFrustumElementItem();
    eCFrustumElementItem(eCFrustumElementItem const &)             = delete;
    eCFrustumElementItem & operator=(eCFrustumElementItem const &) = delete;

public:
    void               SetEntity(eCGeometryEntity * a_pEntity);
    eCGeometryEntity * GetEntity() const { return m_pEntity; }
    void               CacheIn();
    void               CacheOut();
    // Forgets the entity and the room.
    void Destroy();

    eCEntity * GetPortalRoom() const { return m_pPortalRoom; }
    // A new room is stored and the entity hears of it (OnPortalRoomChanged).
    void SetPortalRoom(eCEntity * a_pRoom);
    // Recomputes the room after the entity moved.
    void UpdatePortalRoom();

private:
    eCGeometryEntity * m_pEntity;
    eCEntity *         m_pPortalRoom;
};

#endif
