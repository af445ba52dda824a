#ifndef TS_SCENEITERATOR_H_INCLUDED
#define TS_SCENEITERATOR_H_INCLUDED

// eCIterator: the engine's query of what a ray meets in the scene. A caller
// sets its filters and options, runs one ray query and reads the reports:
// each names an entity, the property set that answered and, after the exact
// test, the collision description with the intersection.
//
// This is the ray side of the iterator: the walks of the scene sphere tree
// (hit sub type bit 0x08, the cached-in entities of the prefetch admin) and
// of the dynamic entity contexts (0x02, used only without 0x08), entity
// flags and boundaries first, then the entity filter, then the property
// sets (by the type list, ended by a value of 106 or more, or by index),
// the property-set filter, and with all bits of 0x2F the set's own
// IntersectsRay. Hit mode 2 (nearest) keeps one report, which each later
// acceptance overwrites, and prunes by the boundary entry distance; mode 1
// ends at the first report; mode 0 keeps them all. Volume queries and
// screen picks are not built.
//
// A report holds one reference on its collision description. The reports
// live until the next query, ClearIteratorReports or the iterator's end.
// Main thread only.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_triangle.h"
#include "engine_export.h"

class bCObjectRefBase;
class bCUnitedRay;
class eCCollisionDesc;
class eCEntity;
class eCEntityPropertySet;
class eCNode;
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
}

class ENGINE_EXPORT eCIteratorReport
{
public:
    eCIteratorReport() = default;
    eCIteratorReport(eCIteratorReport const & a_Source);
    eCIteratorReport & operator=(eCIteratorReport const & a_Source);
    ~eCIteratorReport();

public:
    eCEntity *              GetCollisionEntity() const { return m_pEntity; }
    eCCollisionDesc *       GetCollisionPSReport() const { return m_pDesc; }
    bCObjectRefBase *       GetCollisionPropertySet() const { return m_pPropertySet; }
    eIterator::eEHitSubType GetHitSubType() const { return m_enuHitSubType; }
    void                    Destroy();

protected:
    friend class eCIterator;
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
    typedef bool (*eFEntityFilter)(eCEntity *, eCIterator &);
    typedef bool (*eFPropertySetFilter)(eCEntityPropertySet *, eCIterator &);

    static constexpr TSI32 ms_iStop = 2;

public:
    eCIterator();
    eCIterator(eCIterator const & a_Source);
    eCIterator & operator=(eCIterator const & a_Source);
    ~eCIterator();

public:
    void                    EnableEntityFilter(bool a_bEnable, eFEntityFilter a_pfnFilter);
    void                    EnablePropertysetFilter(bool a_bEnable, eFPropertySetFilter a_pfnFilter);
    void                    SetPolygonBackfaceCulling(bCTriangle::bESides a_enuSides) { m_enuSides = a_enuSides; }
    bCTriangle::bESides     GetPolygonBackfaceCulling() const { return m_enuSides; }
    void                    SetUserData(void * a_pUserData) { m_pUserData = a_pUserData; }
    void *                  GetUserData() const { return m_pUserData; }
    eIterator::eEHitSubType GetHitSubType() const { return m_enuHitSubType; }

    TSI32                    GetIteratorReportCount() const { return m_arrReports.GetCount(); }
    bool                     IsIteratorReportValid(TSI32 a_i) const;
    eCIteratorReport const & GetIteratorReportAtIndex(TSI32 a_i) const { return m_arrReports[a_i]; }
    eCIteratorReport &       AccessIteratorReportAtIndex(TSI32 a_i) { return m_arrReports[a_i]; }
    void                     ClearIteratorReports();

    // The ray query of the record (its hit mode and maximum distance);
    // always true.
    TSBool Collect(eSRayIntersectionDesc & a_Desc, eIterator::eEHitSubType a_enuHitSubType,
                   eEPropertySetType const * a_pTypes);
    // All hits, the first hit, the nearest hit along the ray: true when at
    // least one report was made.
    TSBool TraceRay(bCUnitedRay const & a_Ray, eIterator::eEHitSubType a_enuHitSubType,
                    eEPropertySetType const * a_pTypes, TSF32 a_fMaxDistance);
    TSBool TraceRayFirstHit(bCUnitedRay const & a_Ray, eIterator::eEHitSubType a_enuHitSubType,
                            eEPropertySetType const * a_pTypes, TSF32 a_fMaxDistance);
    TSBool TraceRayNearestHit(bCUnitedRay const & a_Ray, eIterator::eEHitSubType a_enuHitSubType,
                              eEPropertySetType const * a_pTypes, TSF32 a_fMaxDistance);

    // The steps of a ray query; 2 stops the whole query.
    TSI32  CollectEntities(eSRayIntersectionDesc & a_Desc, eCEntity * a_pEntity);
    TSI32  CollectEntity(eSRayIntersectionDesc & a_Desc, eCEntity & a_Entity);
    TSI32  CollectPropertySet(eSRayIntersectionDesc & a_Desc, eCEntity & a_Entity, eCEntityPropertySet & a_Set);
    TSBool AddEntityReport(eCEntity & a_Entity, bCObjectRefBase * a_pSet, eCCollisionDesc * a_pDesc);

private:
    TSBool TraceRayMode(bCUnitedRay const & a_Ray, TSU32 a_u32Mode, eIterator::eEHitSubType a_enuHitSubType,
                        eEPropertySetType const * a_pTypes, TSF32 a_fMaxDistance);
    TSI32  CollectSphereTree(eSRayIntersectionDesc & a_Desc);
    TSI32  CollectGameContexts(eSRayIntersectionDesc & a_Desc);

private:
    bTObjArray<eCIteratorReport> m_arrReports;
    bool                         m_bEntityFilter        = false;
    bool                         m_bPropertySetFilter   = false;
    bool                         m_bFirstHit            = false;
    bool                         m_bSingleReport        = false;
    eFEntityFilter               m_pfnEntityFilter      = nullptr;
    eFPropertySetFilter          m_pfnPropertySetFilter = nullptr;
    eIterator::eEHitSubType      m_enuHitSubType        = eIterator::eEHitSubType_None;
    eEPropertySetType const *    m_pTypes               = nullptr;
    bCTriangle::bESides          m_enuSides             = static_cast<bCTriangle::bESides>(3);
    void *                       m_pUserData            = nullptr;
};

#endif
