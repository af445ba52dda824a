#ifndef TS_FRUSTUMELEMENTITEM_H_INCLUDED
#define TS_FRUSTUMELEMENTITEM_H_INCLUDED

// eCFrustumElementItem: a geometry entity's record in the visibility
// system, embedded in the entity. While the entity is cached in it owns the
// entity's render contexts (one per component that makes one, plus a debug
// context while render debug is on) and knows the portal room the entity
// stands in; it answers the per-entity cull and fade tests of a frustum
// database and passes render requests on to its contexts.
//
// Stamps: the extraction stamp keeps an entity from being extracted twice
// in one pass; the visible stamp is the database time stamp of the last
// request that asked for it (WasVisibleLastFrame).
//
// Fading: over the last tenth of the (scaled) view range the entity's
// render alpha falls linearly to 0; beyond the range the fade is 0. A view
// range that is negative counts as none (no distance cull, no fade).
//
// The portal room: none for an entity forced outdoors, else the first
// registered room whose hull holds the centre of the entity's world node
// sphere. A change is announced to the entity (OnPortalRoomChanged, with
// the previous room's entity), the rooms' entity lists follow, and the
// entity's scene-tree object flags get bit 0x2 exactly while it has a room,
// unless the entity is a portal room itself (bit 0x4), whose flags stay.
//
// Copies take the entity pointer alone. Main thread only.

#include "bedrock/kernel/ts_types.h"
#include "engine/components/visibility/ts_frustumfilter.h"
#include "engine_export.h"

class eCEntity;
class eCFrustumDatabase;
class eCGeometryEntity;
class eCIlluminated_PS;
class eCPortalRoom_PS;
class eCRenderContext;

class ENGINE_EXPORT eCFrustumElementItem
{
public:
    // Makes the debug render context of an entity (null: none).
    typedef eCRenderContext * (*eFCreateDebugRenderContext)(eCGeometryEntity & a_Entity);

    // The share of the view range after which the entity fades out.
    static constexpr TSF32 ms_fFadeStart = 0.9f;

public:
    eCFrustumElementItem();
    // The entity pointer alone.
    eCFrustumElementItem(eCFrustumElementItem const & a_Source);
    eCFrustumElementItem & operator=(eCFrustumElementItem const & a_Source);
    ~eCFrustumElementItem();

public:
    TSBool Create(); // true
    void   CopyFrom(eCFrustumElementItem const & a_Source);
    // Everything cleared (pointers null, stamps and mask 0); frees nothing.
    void Invalidate();
    // CacheOut, then forgets the entity.
    void Destroy();

    void               SetEntity(eCGeometryEntity * a_pEntity);
    eCGeometryEntity * GetEntity() const { return m_pEntity; }
    // Entity flag 0x20000.
    TSBool IsDynamic() const;

    // Contexts from the entity's property sets (last to first, each pushed
    // at the head, pass masks ORed), the debug context when render debug is
    // on, then the portal room.
    void CacheIn();
    // Pass mask 0, no room, every context deleted.
    void CacheOut();

    // The cull test of the world node boundary (0 without a valid one) with
    // the view range scaled by the database, respectively of the world tree
    // boundary with the unscaled range; no range when the database ignores
    // view ranges.
    eCFrustumFilter::eECullStatus CullNode(eCFrustumDatabase & a_Database) const;
    eCFrustumFilter::eECullStatus CullTree(eCFrustumDatabase & a_Database) const;
    // The render alpha, faded over the last tenth of the scaled view range.
    TSF32 CalculateFadeOut(eCFrustumDatabase & a_Database) const;
    // The screen share of the world node sphere (else the world tree sphere,
    // else the node sphere).
    TSF32 CalculateObjectSize(eCFrustumDatabase & a_Database) const;
    // Passes the request to the contexts whose pass masks meet the mask;
    // true.
    TSBool Request(eCFrustumDatabase & a_Database, TSU16 a_u16Mask, TSF32 a_fFade);
    // Asks the processor's cache for what a request of this item reads
    // first (the entity's flags and matrix, the first context, the
    // illumination component), so that a walk over many items waits for
    // memory less often; changes nothing else.
    void PrefetchRequestData() const;
    // Asks the cache for the memory at that address (any object; null is
    // allowed); changes nothing else.
    static void Prefetch(void const * a_pAddress);
    // Only with pass-mask bit 0x400: every context's RequestPrePasses.
    void RequestPrePasses(eCFrustumDatabase & a_Database);

    TSU32  GetExtractionStamp() const { return m_u32ExtractionStamp; }
    void   SetExtractionStamp(TSU32 a_u32Stamp) { m_u32ExtractionStamp = a_u32Stamp; }
    TSU32  GetVisibleStamp() const { return m_u32VisibleStamp; }
    TSBool WasVisibleLastFrame(eCFrustumDatabase const & a_Database) const;
    TSU16  GetPassMask() const { return m_u16PassMask; }
    TSBool HasRenderContexts() const { return m_pRenderContexts != nullptr; }
    // The head of the context list.
    eCRenderContext * GetRenderContexts() const { return m_pRenderContexts; }

    void               SetIlluminationPS(eCIlluminated_PS * a_pIlluminated) { m_pIlluminated = a_pIlluminated; }
    eCIlluminated_PS * GetIlluminationPS() const { return m_pIlluminated; }

    // The stored room while the entity is cached in or forced outdoors,
    // else a fresh look-up.
    eCPortalRoom_PS * GetPortalRoom() const;
    // The same for a search that asks it of many entities and has asked
    // the portal admin once whether it holds a room: without one the
    // look-up finds none.
    eCPortalRoom_PS * GetPortalRoom(TSBool a_bAnyRoom) const;
    void              SetPortalRoom(eCPortalRoom_PS * a_pRoom);
    // UpdatePortalRoom(cached in and not killed).
    void UpdatePortalRoom();
    // True (and not forced outdoors): looks the room up and sets it; else
    // sets none.
    void UpdatePortalRoom(TSBool a_bLookUp);

    // What Request calls on the illuminated component for an illumination
    // request. The lighting sits above the visibility and installs it;
    // without one nothing is updated.
    typedef void (*eFUpdateIllumination)(eCIlluminated_PS & a_Illuminated);
    static void SetIlluminationUpdate(eFUpdateIllumination a_pfnUpdate);

    // The debug context maker CacheIn uses while render debug is on.
    static void                       SetDebugRenderContextCreator(eFCreateDebugRenderContext a_pCreate);
    static eFCreateDebugRenderContext GetDebugRenderContextCreator();

private:
    void PushRenderContext(eCRenderContext * a_pContext);
    void DeleteRenderContexts();
    // The room holding the world node sphere's centre; none when forced
    // outdoors.
    eCPortalRoom_PS * FindPortalRoom() const;

    eCGeometryEntity * m_pEntity;
    TSU32              m_u32ExtractionStamp;
    TSU32              m_u32VisibleStamp;
    TSU16              m_u16PassMask;
    eCRenderContext *  m_pRenderContexts;
    eCIlluminated_PS * m_pIlluminated;
    eCPortalRoom_PS *  m_pPortalRoom;
};

#endif
