#ifndef TS_SCENEITERATOR_H_INCLUDED
#define TS_SCENEITERATOR_H_INCLUDED

// eCIterator: the engine's one query of what lies where. A caller sets its
// filters and options, runs one query (a volume, a ray in one of three hit
// modes, a screen point or a screen rectangle, or the whole scene) and reads
// the ordered reports: each names an entity, optionally the property set
// that answered and, after the exact ray test, the collision description
// with the intersection.
//
// Sources: the scene sphere tree of the prefetch admin (hit sub type bit
// 0x08) or the graphs of the dynamic entity contexts (0x02, only without
// 0x08); neither collects nothing. Cheap tests first: entity flags and
// boundaries, then the entity filter, then the property sets (by the type
// list, ended by a value of 106 or more, or by index), the property-set
// filter, and only with all bits of 0x2F the set's own IntersectsRay or
// IntersectsVolume. Bit 0x04 alone reports property sets without a geometry
// test; otherwise whole entities are reported.
//
// Hit modes of a ray query: 0 keeps every report, 1 ends at the first, 2
// (nearest) keeps one report that each later acceptance overwrites (on equal
// distance the later one in walk order wins) and prunes by the boundary
// entry distance; a whole-entity report lowers the limit to its box
// distance, the exact test to its hit, a coarse property-set report not at
// all. A maximum distance other than the largest float, and a volume query's
// range other than -1, also make a range box (a cube around the ray's origin
// or the volume's centre) that contexts and entity subtrees must meet. The
// sphere-tree path applies neither the range box nor the killed flag.
//
// A query before the scene admin exists makes no report: Collect answers
// true, the traces and PickScene false. The sphere-tree walk visits at most
// as many nodes as the tree holds, so a broken child or sibling chain ends.
//
// A report holds one reference on its collision description. The reports
// live until the next query entry, ClearIteratorReports, Create, Destroy or
// the iterator's end; the step functions append to them. Main thread only.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_triangle.h"
#include "engine_export.h"

class bCObjectRefBase;
class bCPoint;
class bCRect;
class bCUnitedRay;
class bCVolume;
class eCCameraBase;
class eCCollisionDesc;
class eCContextBase;
class eCEntity;
class eCEntityPropertySet;
class eCFrustumElementItem;
class eCResourceEntity;
class eCSphereTreeBase;
struct eSRayIntersectionDesc;
enum eEPropertySetType : TSI32;

namespace eIterator
{
    enum eEHitSubType : TSI32
    {
        eEHitSubType_None        = 0,
        eEHitSubType_Contexts    = 0x02,
        eEHitSubType_PropertySet = 0x04,
        eEHitSubType_SphereTree  = 0x08,
        eEHitSubType_Exact       = 0x2F
    };

    // Stored, copied and handed back; no query of the iterator reads it.
    enum eAlphaMaterialCollision : TSI32
    {
        eAlphaMaterialCollision_None = 0
    };
} // namespace eIterator

class ENGINE_EXPORT eCIteratorReport
{
public:
    eCIteratorReport() = default;
    eCIteratorReport(eCIteratorReport const & a_Source);
    eCIteratorReport & operator=(eCIteratorReport const & a_Source);
    ~eCIteratorReport();

public:
    eCEntity *              GetCollisionEntity() { return m_pEntity; }
    eCEntity const *        GetCollisionEntity() const { return m_pEntity; }
    eCCollisionDesc *       GetCollisionPSReport() { return m_pDesc; }
    eCCollisionDesc const * GetCollisionPSReport() const { return m_pDesc; }
    bCObjectRefBase *       GetCollisionPropertySet() const { return m_pPropertySet; }
    eIterator::eEHitSubType GetHitSubType() const { return m_enuHitSubType; }
    // Both release the description and clear the report.
    void Create();
    void Destroy();

protected:
    friend class eCIterator;
    // Forgets the fields without releasing (for fresh storage).
    void Invalidate();
    void SetCollisionEntity(eCEntity * a_pEntity) { m_pEntity = a_pEntity; }
    void SetCollisionPropertySet(bCObjectRefBase * a_pSet) { m_pPropertySet = a_pSet; }
    // Takes a reference on the new description before it releases the old.
    void SetCollisionPSReport(eCCollisionDesc * a_pDesc);

private:
    eCEntity *              m_pEntity       = nullptr;
    eCCollisionDesc *       m_pDesc         = nullptr;
    bCObjectRefBase *       m_pPropertySet  = nullptr;
    eIterator::eEHitSubType m_enuHitSubType = eIterator::eEHitSubType_None;
};

class ENGINE_EXPORT eCIterator
{
public:
    // Only the low bit of a filter's answer counts: set accepts.
    typedef bool (*eFContextFilter)(eCContextBase *, eCIterator &);
    typedef bool (*eFEntityFilter)(eCEntity *, eCIterator &);
    typedef bool (*eFPropertySetFilter)(eCEntityPropertySet *, eCIterator &);
    typedef bool (*eFMaterialFilter)(bCObjectRefBase *, eCResourceEntity *, eCIterator &);
    typedef bool (*eFRenderStateFilter)(eCFrustumElementItem *, eCIterator &);

    // What a step answers: 2 stops the whole query; 0 and 1 go on (1 where
    // a candidate was rejected or handled at entity level; in the sphere
    // walk 1 also descends into the node).
    enum eEIteratorResult : TSI32
    {
        eEIteratorResult_Continue = 0,
        eEIteratorResult_Skip     = 1,
        eEIteratorResult_Stop     = 2
    };

    static constexpr TSI32 ms_iStop = eEIteratorResult_Stop;

    // The mode flags, one word.
    static constexpr TSU16 ms_u16ContextFilter     = 0x01;
    static constexpr TSU16 ms_u16EntityFilter      = 0x02;
    static constexpr TSU16 ms_u16PropertySetFilter = 0x04;
    static constexpr TSU16 ms_u16MaterialFilter    = 0x08;
    static constexpr TSU16 ms_u16RenderStateFilter = 0x10;
    static constexpr TSU16 ms_u16FirstHit          = 0x20;
    static constexpr TSU16 ms_u16RangeBox          = 0x40;
    static constexpr TSU16 ms_u16SingleReport      = 0x80;

public:
    eCIterator();
    eCIterator(eCIterator const & a_Source);
    eCIterator & operator=(eCIterator const & a_Source);
    ~eCIterator();

public:
    // Both release the reports and their storage, then reset as Invalidate.
    void Create();
    void Destroy();

    void EnableContextFilter(bool a_bEnable, eFContextFilter a_pfnFilter);
    void EnableEntityFilter(bool a_bEnable, eFEntityFilter a_pfnFilter);
    void EnablePropertysetFilter(bool a_bEnable, eFPropertySetFilter a_pfnFilter);
    void EnableMaterialFilter(bool a_bEnable, eFMaterialFilter a_pfnFilter);
    void EnableRenderstateFilter(bool a_bEnable, eFRenderStateFilter a_pfnFilter);

    void                SetPolygonBackfaceCulling(bCTriangle::bESides a_enuSides) { m_enuSides = a_enuSides; }
    bCTriangle::bESides GetPolygonBackfaceCulling() const { return m_enuSides; }
    void                SetAlphaMaterialCollision(eIterator::eAlphaMaterialCollision a_enuValue)
    {
        m_enuAlphaMaterialCollision = a_enuValue;
    }
    eIterator::eAlphaMaterialCollision GetAlphaMaterialCollision() const { return m_enuAlphaMaterialCollision; }
    void                               SetCamera(eCCameraBase * a_pCamera) { m_pCamera = a_pCamera; }
    eCCameraBase *                     GetCamera() const { return m_pCamera; }
    void                               SetUserData(void * a_pUserData) { m_pUserData = a_pUserData; }
    void *                             GetUserData() const { return m_pUserData; }
    eIterator::eEHitSubType            GetHitSubType() const { return m_enuHitSubType; }
    TSU16                              GetModeFlags() const { return m_u16Flags; }
    bCBox const &                      GetRangeBox() const { return m_RangeBox; }

    TSI32 GetIteratorReportCount() const { return m_arrReports.GetCount(); }
    bool  IsIteratorReportValid(TSI32 a_i) const;
    // No bounds test in release builds: callers test the count first.
    eCIteratorReport const & GetIteratorReportAtIndex(TSI32 a_i) const;
    eCIteratorReport &       AccessIteratorReportAtIndex(TSI32 a_i);
    eCIteratorReport const & operator[](TSI32 a_i) const;
    void                     ClearIteratorReports();
    // Always true.
    TSBool AddEntityReport(eCEntity const & a_Entity, bCObjectRefBase const * a_pSet, eCCollisionDesc * a_pDesc);

    // The volume query: every report (first only: at most one); a range
    // other than -1 limits the context path to a cube of that half size
    // around the volume's centre. Always true.
    TSBool Collect(bCVolume & a_Volume, eIterator::eEHitSubType a_enuHitSubType, eEPropertySetType const * a_pTypes,
                   bool a_bFirstOnly, TSF32 a_fRange);
    // The ray query of the record (its hit mode and maximum distance);
    // always true.
    TSBool Collect(eSRayIntersectionDesc & a_Desc, eIterator::eEHitSubType a_enuHitSubType,
                   eEPropertySetType const * a_pTypes);
    // The whole scene; always true.
    TSBool Collect(eIterator::eEHitSubType a_enuHitSubType, eEPropertySetType const * a_pTypes);
    // All hits, the first hit, the nearest hit along the ray: true when at
    // least one report was made.
    TSBool TraceRay(bCUnitedRay const & a_Ray, eIterator::eEHitSubType a_enuHitSubType,
                    eEPropertySetType const * a_pTypes, TSF32 a_fMaxDistance);
    TSBool TraceRayFirstHit(bCUnitedRay const & a_Ray, eIterator::eEHitSubType a_enuHitSubType,
                            eEPropertySetType const * a_pTypes, TSF32 a_fMaxDistance);
    TSBool TraceRayNearestHit(bCUnitedRay const & a_Ray, eIterator::eEHitSubType a_enuHitSubType,
                              eEPropertySetType const * a_pTypes, TSF32 a_fMaxDistance);
    // All hits of the open ray through the screen point of the iterator's
    // camera (else the application's current one); the ray carries the
    // camera, so line primitives can be hit. Without any camera the reports
    // are released and the answer is false.
    TSBool PickScene(bCPoint const & a_Point, eIterator::eEHitSubType a_enuHitSubType,
                     eEPropertySetType const * a_pTypes, TSF32 a_fMaxDistance);
    // The volume query of the frustum under the screen rectangle of the
    // iterator's camera; false without a camera (the reports stay).
    TSBool CollectScreenRect(bCRect & a_Rect, eIterator::eEHitSubType a_enuHitSubType,
                             eEPropertySetType const * a_pTypes, bool a_bFirstOnly, TSF32 a_fRange);

    // The steps of the queries, usable alone; they append to the reports.
    eEIteratorResult CollectGameContexts(bCVolume & a_Volume);
    eEIteratorResult CollectGameContexts(eSRayIntersectionDesc & a_Desc);
    eEIteratorResult CollectEntities(bCVolume & a_Volume, eCEntity const * a_pEntity);
    eEIteratorResult CollectEntities(eSRayIntersectionDesc & a_Desc, eCEntity const * a_pEntity);
    eEIteratorResult CollectEntity(bCVolume & a_Volume, eCEntity const & a_Entity);
    eEIteratorResult CollectEntity(eSRayIntersectionDesc & a_Desc, eCEntity const & a_Entity);
    eEIteratorResult CollectPropertySet(bCVolume & a_Volume, eCEntity const & a_Entity, eCEntityPropertySet & a_Set);
    eEIteratorResult CollectPropertySet(eSRayIntersectionDesc & a_Desc, eCEntity const & a_Entity,
                                        eCEntityPropertySet & a_Set);
    // CollectEntity on the entity of each report of the other iterator, in
    // report order, until one stops; 2 or 0.
    eEIteratorResult CollectIteratorEntries(bCVolume & a_Volume, eCIterator const & a_Other);
    eEIteratorResult CollectIteratorEntries(eSRayIntersectionDesc & a_Desc, eCIterator const & a_Other);

protected:
    // Clears the flags, the filters, the hit sub type, the alpha material
    // collision and the camera; backface culling back to 3. The reports stay.
    void Invalidate();

private:
    template <typename Q> eEIteratorResult CollectSphereTree(Q & a_Query);
    void             BeginQuery(eIterator::eEHitSubType a_enuHitSubType, eEPropertySetType const * a_pTypes);
    TSBool           TraceRayMode(bCUnitedRay const & a_Ray, TSU32 a_u32Mode, eIterator::eEHitSubType a_enuHitSubType,
                                  eEPropertySetType const * a_pTypes, TSF32 a_fMaxDistance);
    eEIteratorResult CollectPropertySets(eSRayIntersectionDesc * a_pDesc, bCVolume * a_pVolume,
                                         eCEntity const & a_Entity);
    bool             Has(TSU16 a_u16Flag) const { return (m_u16Flags & a_u16Flag) != 0; }
    void             SetFlag(TSU16 a_u16Flag, bool a_bOn);

private:
    bTObjArray<eCIteratorReport>       m_arrReports;
    TSU16                              m_u16Flags                  = 0;
    eFContextFilter                    m_pfnContextFilter          = nullptr;
    eFEntityFilter                     m_pfnEntityFilter           = nullptr;
    eFPropertySetFilter                m_pfnPropertySetFilter      = nullptr;
    eFMaterialFilter                   m_pfnMaterialFilter         = nullptr;
    eFRenderStateFilter                m_pfnRenderStateFilter      = nullptr;
    eIterator::eAlphaMaterialCollision m_enuAlphaMaterialCollision = eIterator::eAlphaMaterialCollision_None;
    eCCameraBase *                     m_pCamera                   = nullptr;
    eIterator::eEHitSubType            m_enuHitSubType             = eIterator::eEHitSubType_None;
    bCBox                              m_RangeBox;
    eEPropertySetType const *          m_pTypes    = nullptr;
    bCTriangle::bESides                m_enuSides  = static_cast<bCTriangle::bESides>(3);
    void *                             m_pUserData = nullptr;
};

#endif
