#ifndef TS_PREFETCHADMIN_H_INCLUDED
#define TS_PREFETCHADMIN_H_INCLUDED

// eCPrefetchAdmin: decides around one point of interest (the camera) which
// geometry entities are prefetched, which are cached in and which are in
// the processing range. Held by value in the scene admin; each frame the
// entity admin moves the processing range to the camera and the
// application's pre-render step calls CacheEntities with the camera's
// position.
//
// Two sphere trees carry the decisions, and both only report changes:
// - the prefetch tree holds every enabled geometry entity that takes part
//   (entity flags 0x8000 and 0x4) as the sphere of its cache-in range.
//   Slot 0 is the prefetch query (the leaf meets the prefetch sphere),
//   slots 1 to 15 are cache-in queries (the leaf holds the query position):
//   an entity is cached in while some cache-in query is inside its sphere;
// - the scene tree holds every cached-in entity as its world sphere. Slot 0
//   is the processing-range query (the leaf meets the processing-range
//   sphere). Entities flagged "IgnoreProcessingRange" (0x200) enter the
//   range when cached in and leave it when cached out, wherever they are.
//
// A sphere that is not a positive finite radius around a finite centre is
// not placed in a tree: such an entity takes no part until it gives a
// sound sphere. CacheEntities refuses a slot above 14 (its cache-in query
// would lie outside the tree's sixteen slots).

#include "bedrock/math/ts_sphere.h"
#include "engine/components/scene/ts_spheretree.h"
#include "engine_export.h"

class bCVector;
class eCEntityPropertySet;
class eCGeometryEntity;

class ENGINE_EXPORT eCPrefetchAdmin
{
public:
    struct eSPrefetchTreeObject
    {
        eCGeometryEntity * m_pEntity        = nullptr;
        TSI32              m_iSceneTreeID   = -1; // the scene-tree leaf while cached in
        TSU8               m_u8CacheInCount = 0;  // cache-in queries inside the leaf
    };

    // Scene flags, computed when an entity is cached in: visual (its
    // visibility record has render contexts), portal room or else inside
    // one, and for an entity with an illuminated component that flag with
    // the component's four shadow-caster answers.
    enum eESceneFlag : TSU32
    {
        eESceneFlag_Visual                      = 0x1,
        eESceneFlag_InPortalRoom                = 0x2,
        eESceneFlag_PortalRoom                  = 0x4,
        eESceneFlag_DirLightDetailShadowCaster  = 0x8,
        eESceneFlag_DirLightTerrainShadowCaster = 0x10,
        eESceneFlag_PntLightShadowCaster        = 0x20,
        eESceneFlag_StaticShadowCaster          = 0x40,
        eESceneFlag_Illuminated                 = 0x80
    };

    struct eSSceneTreeObject
    {
        eCGeometryEntity * m_pEntity       = nullptr;
        TSU32              m_u32SceneFlags = 0;
    };

    // The scene flags an entity's illuminated component adds to
    // eESceneFlag_Illuminated (its shadow-caster answers). The lighting sits
    // above the scene and installs the query; without one only
    // eESceneFlag_Illuminated is set.
    typedef TSU32 (*eFIlluminationFlags)(eCEntityPropertySet const & a_Illuminated);
    static void SetIlluminationFlagsQuery(eFIlluminationFlags a_pfnQuery);

    typedef eTSphereTree<eSPrefetchTreeObject> eCPrefetchTree;
    typedef eTSphereTree<eSSceneTreeObject>    eCSceneTree;

    // Performance-counter ticks of the last CacheEntities.
    struct eSTimings
    {
        TSU64 m_u64Prefetch;           // the whole call
        TSU64 m_u64UpdatePrefetchTree; // the prefetch tree's queues
        TSU64 m_u64PrefetchScene;      // the prefetch query
        TSU64 m_u64CacheInOutScene;    // the cache-in query
        TSU64 m_u64UpdateSceneTree;    // the scene tree's queues
    };

    static constexpr TSF32 ms_fDefaultPrefetchRange  = 1000.0f;
    static constexpr TSF32 ms_fDefaultCacheInRange   = 10000.0f;
    static constexpr TSF32 ms_fPrefetchTreeMargin    = 500.0f;
    static constexpr TSF32 ms_fPrefetchTreeMinRadius = 2048.0f;
    static constexpr TSF32 ms_fPrefetchTreeMaxRadius = 262144.0f;
    static constexpr TSF32 ms_fSceneTreeMargin       = 100.0f;
    static constexpr TSF32 ms_fSceneTreeMinRadius    = 512.0f;
    static constexpr TSF32 ms_fSceneTreeMaxRadius    = 16384.0f;
    static constexpr TSU8  ms_u8MaxCacheInSlot       = 14;

public:
    // Spheres, counters and timings zeroed, then Create.
    eCPrefetchAdmin();
    virtual ~eCPrefetchAdmin();
    eCPrefetchAdmin(eCPrefetchAdmin const &)             = delete;
    eCPrefetchAdmin & operator=(eCPrefetchAdmin const &) = delete;

public:
    // Prefetch sphere at the origin with radius 1000, default cache-in
    // range 10000, both trees made anew with their standing queries.
    void Create();
    // The prefetch sphere and the default cache-in range as Create sets them.
    void Destroy();
    void Invalidate();

    bCSphere const & GetROISphere() const { return m_ROISphere; }
    // Stores the sphere, then SetDefaultCacheInRange with its radius.
    void             SetROISphere(bCSphere const & a_Sphere);
    TSF32            GetPrefetchRange() const { return m_PrefetchSphere.GetRadius(); }
    void             SetPrefetchRange(TSF32 a_fRange);
    bCSphere const & GetPrefetchSphere() const { return m_PrefetchSphere; }
    TSF32            GetDefaultCacheInRange() const { return m_fDefaultCacheInRange; }
    // Every leaf in use whose entity's prefetch sphere changes with the new
    // range is updated; nothing for the same value.
    void SetDefaultCacheInRange(TSF32 a_fRange);

    // False unless the entity has flags 0x8000 and 0x4. The centre is the
    // world node sphere's; the radius the cache-in range, or when that is
    // not positive the world radius plus the view range (when positive) or
    // plus the default cache-in range.
    TSBool GetPrefetchSphere(eCGeometryEntity * a_pEntity, bCSphere & a_Sphere) const;

    // The notifications of geometry entities.
    void AddEntity(eCGeometryEntity * a_pEntity);
    void UpdateEntity(eCGeometryEntity * a_pEntity);
    void RemoveEntity(eCGeometryEntity * a_pEntity);
    // Clears the leaf's cache-in bits (slots 1 to 15) with their exit
    // callbacks. An entity cached in outside the cache-in queries is cached
    // out at once.
    void CacheOutEntity(eCGeometryEntity * a_pEntity);
    void OnEntityCachedIn(eCGeometryEntity * a_pEntity);
    void OnEntityCachedOut(eCGeometryEntity * a_pEntity);
    // The entity's scene-tree leaf, or 0xFFFFFFFF.
    TSU32 GetSceneTreeID(eCGeometryEntity * a_pEntity) const;

    // Moves the processing-range sphere and runs its query.
    void UpdateProcessingRange(bCVector const & a_vecPosition);
    // The per-frame step: the prefetch tree's queues, the prefetch query
    // (a_bPrefetch), the cache-in query of slot a_u8Slot + 1 and the scene
    // tree's queues (a_bCacheIn). A slot above 14 is reported as a fault
    // and nothing else happens.
    void CacheEntities(bCVector const & a_vecPosition, TSU8 a_u8Slot, TSBool a_bPrefetch, TSBool a_bCacheIn);
    // The prefetch query once around the position; the prefetch sphere
    // stays where it was.
    void Prefetch(bCVector const & a_vecPosition);
    // The next prefetch query prefetches every entity in range again.
    void ClearPrefetchCoherence();
    // Every prefetch leaf is integrated again by the next CacheEntities.
    void Reset();

    eCPrefetchTree &       AccessPrefetchTree() { return m_PrefetchTree; }
    eCPrefetchTree const & GetPrefetchTree() const { return m_PrefetchTree; }
    eCSceneTree &          AccessSceneTree() { return m_SceneTree; }
    eCSceneTree const &    GetSceneTree() const { return m_SceneTree; }

    TSI32             GetCachedInEntityCount() const { return m_iCachedInEntities; }
    TSI32             GetPrefetchTreeEntityCount() const { return m_iPrefetchTreeEntities; }
    TSI32             GetSceneTreeEntityCount() const { return m_iSceneTreeEntities; }
    TSI32             GetSceneTreeVisualEntityCount() const { return m_iSceneTreeVisualEntities; }
    TSI32             GetProcessingRangeEntityCount() const { return m_iProcessingRangeEntities; }
    TSI32             GetPrefetchTreeNodeCount() const { return m_PrefetchTree.GetNodeCount(); }
    TSI32             GetSceneTreeNodeCount() const { return m_SceneTree.GetNodeCount(); }
    eSTimings const & GetTimings() const { return m_Timings; }

public:
    static void   OnPrefetch(TSI32 a_iNode, void * a_pAdmin);
    static TSBool OnTestPrefetchRange(TSI32 a_iNode, void * a_pAdmin);
    static void   OnCacheIn(TSI32 a_iNode, void * a_pAdmin);
    static void   OnCacheOut(TSI32 a_iNode, void * a_pAdmin);
    static TSBool OnTestCacheInPos(TSI32 a_iNode, void * a_pAdmin);
    static void   OnEnterProcessingRange(TSI32 a_iNode, void * a_pAdmin);
    static void   OnExitProcessingRange(TSI32 a_iNode, void * a_pAdmin);
    static TSBool OnTestProcessingRange(TSI32 a_iNode, void * a_pAdmin);

private:
    // The entity's prefetch leaf when it has one in use.
    TSI32 GetPrefetchLeaf(eCGeometryEntity const * a_pEntity) const;
    TSU32 ComputeSceneFlags(eCGeometryEntity & a_Entity) const;
    void  ResetSpheres();

    bCSphere       m_ROISphere;
    bCSphere       m_PrefetchSphere;
    TSF32          m_fDefaultCacheInRange;
    eCPrefetchTree m_PrefetchTree;
    eCSceneTree    m_SceneTree;
    TSI32          m_iCachedInEntities;
    TSI32          m_iPrefetchTreeEntities;
    TSI32          m_iSceneTreeEntities;
    TSI32          m_iSceneTreeVisualEntities;
    TSI32          m_iProcessingRangeEntities;
    eSTimings      m_Timings;
};

#endif
