#ifndef TS_RAYCASTREPORT_H_INCLUDED
#define TS_RAYCASTREPORT_H_INCLUDED

// eCRayCastReport: the one object the physics scene hands the SDK's
// all-hits ray cast. It filters each hit (shape group, entity, creator,
// NPC/item components, property-set filter, ignore list, water, entity
// pairs, the caller's filter callback) and collects what the trace's flags
// ask for, aligned by index. In first-hit mode it stops the SDK after the
// first hit it accepts.

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/resource/ts_shapematerial.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "platform/physx/ts_physx.h"

class eCCollisionShape;
class eCGeometryEntity;
class eCPhysicsScene;

class eCRayCastReport : public NxUserRaycastReport
{
public:
    typedef bool (*eFFilter)(eCGeometryEntity *, eCCollisionShape *);

    eCRayCastReport() { Reset(); }

    // Lists and options back to the start: everything empty, false or null,
    // except that impacts, face normals and distances are collected.
    void Reset();
    // The ignore list becomes a copy of the array; Add appends one entity
    // (null is not appended).
    void SetIgnoreEntities(bTPtrArray<eCGeometryEntity *> const & a_arrEntities);
    void AddIgnoreEntity(eCGeometryEntity const * a_pEntity);
    // The options a trace's flags select.
    void SetOptions(TSU32 a_u32Flags);

    bool onHit(NxRaycastHit const & a_Hit) override;

    void GetEntities(bTPtrArray<eCGeometryEntity *> & a_arrOut) const { a_arrOut = m_arrEntities; }
    void GetShapes(bTPtrArray<eCCollisionShape *> & a_arrOut) const { a_arrOut = m_arrShapes; }
    void GetImpacts(bTValArray<bCVector> & a_arrOut) const { a_arrOut = m_arrImpacts; }
    void GetNormals(bTValArray<bCVector> & a_arrOut) const { a_arrOut = m_arrNormals; }
    void GetFaceNormals(bTValArray<bCVector> & a_arrOut) const { a_arrOut = m_arrFaceNormals; }
    void GetDistances(bTValArray<TSF32> & a_arrOut) const { a_arrOut = m_arrDistances; }
    void GetMaterials(bTValArray<eEShapeMaterial> & a_arrOut) const { a_arrOut = m_arrMaterials; }

    bTPtrArray<eCGeometryEntity *> m_arrIgnore;
    eEPropertySetType              m_enuPropertySetFilter;
    TSBool                         m_bFirstHitMode;
    bTPtrArray<eCGeometryEntity *> m_arrEntities;
    bTPtrArray<eCCollisionShape *> m_arrShapes;
    bTValArray<bCVector>           m_arrImpacts;
    bTValArray<bCVector>           m_arrNormals;
    bTValArray<bCVector>           m_arrFaceNormals;
    bTValArray<TSF32>              m_arrDistances;
    bTValArray<eEShapeMaterial>    m_arrMaterials;
    TSBool                         m_bCollectImpacts;
    TSBool                         m_bCollectNormals;
    TSBool                         m_bCollectFaceNormals;
    TSBool                         m_bCollectDistances;
    TSBool                         m_bReportMaterial;
    TSBool                         m_bIgnoreNPCsAndEquipment;
    TSBool                         m_bIgnoreNPCs;
    TSBool                         m_bIgnoreItems;
    TSBool                         m_bStaticSkipsPairTest;
    TSBool                         m_bAcceptWater;
    TSBool                         m_bAcceptCameraObstacles;
    eCGeometryEntity const *       m_pPairEntity;
    TSBool                         m_bCollectShapes;
    TSBool                         m_bIgnoreCreated;
    eFFilter                       m_pfnFilter;
    // The scene whose pair tests apply (set by the trace).
    eCPhysicsScene const * m_pScene = nullptr;
};

#endif
