#ifndef TS_PHYSICQUERYREPORT_H_INCLUDED
#define TS_PHYSICQUERYREPORT_H_INCLUDED

// eCPhysicQueryReport: what the physics scene's queries leave behind. Every
// query overwrites it, so a caller copies what it needs before the next one.
// The all-hits arrays are aligned by index: element i of the entities and
// the materials (always filled) and of every array whose trace flag was set
// belong to the same hit.

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/resource/ts_shapematerial.h"
#include "engine_export.h"

class eCCollisionShape;
class eCGeometryEntity;
class NxActor;

class ENGINE_EXPORT eCPhysicQueryReport
{
public:
    eCPhysicQueryReport();
    ~eCPhysicQueryReport();
    eCPhysicQueryReport(eCPhysicQueryReport const &)             = delete;
    eCPhysicQueryReport & operator=(eCPhysicQueryReport const &) = delete;

public:
    // No hit: pointers null, material 0, impact and normals zero, the arrays
    // emptied. The distance and the sweep normal are kept.
    void Reset();
    // Everything zero, null or empty, the arrays' storage freed.
    void Invalidate();
    void Destroy();

    TSBool                         m_bHit;
    eCGeometryEntity *             m_pEntity;
    eCCollisionShape *             m_pShape;
    NxActor *                      m_pActor;
    bTPtrArray<eCGeometryEntity *> m_arrEntities;
    bTPtrArray<eCCollisionShape *> m_arrShapes;
    bTValArray<bCVector>           m_arrImpacts;
    bTValArray<eEShapeMaterial>    m_arrMaterials;
    bTValArray<bCVector>           m_arrFaceNormals;
    bTValArray<bCVector>           m_arrNormals;
    bTValArray<TSF32>              m_arrDistances;
    eEShapeMaterial                m_eMaterial;
    bCVector                       m_vecImpact;
    bCVector                       m_vecFaceNormal;
    bCVector                       m_vecNormal;
    bCVector                       m_vecSweepNormal;
    TSF32                          m_fDistance;
};

#endif
