#ifndef TS_SWEEPTESTREPORT_H_INCLUDED
#define TS_SWEEPTESTREPORT_H_INCLUDED

// eCSweepTestReport: the one object the physics scene hands the SDK's
// linear sweeps. It keeps the best hit that passes its filters (ignore
// list, group filter, disabled shapes and actors, the caller's callback); of
// equal fractions the later one wins.

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/resource/ts_shapematerial.h"
#include "platform/physx/ts_physx.h"

class eCGeometryEntity;
class eIPhysicsSweepCallback;

class eCSweepTestReport : public NxUserEntityReport<NxSweepQueryHit>
{
public:
    eCSweepTestReport();

    // Ignore list empty, no group filter or callback, no hit, best fraction
    // 1; the last hit's point, normals and material are kept.
    void Reset();
    void SetIgnoreEntities(bTPtrArray<eCGeometryEntity *> const & a_arrEntities);
    void AddIgnoreEntity(eCGeometryEntity const * a_pEntity);
    void SetGroupFilter(bTValArray<eEShapeGroup> const * a_pGroups) { m_pGroupFilter = a_pGroups; }
    void SetCallback(eIPhysicsSweepCallback * a_pCallback) { m_pCallback = a_pCallback; }

    // Always goes on.
    bool onEvent(NxU32 a_u32Count, NxSweepQueryHit * a_pHits) override;

    // The normal of the hit mesh triangle in world space; zero for any other
    // shape, a face index of -1 or a degenerate triangle.
    static bCVector TriangleNormal(NxShape & a_Shape, NxU32 a_u32InternalFace);

    bTPtrArray<eCGeometryEntity *>   m_arrIgnore;
    eCGeometryEntity *               m_pHitEntity;
    bCVector                         m_vecContactPoint;
    bCVector                         m_vecFaceNormal;
    bCVector                         m_vecNormal;
    eEShapeMaterial                  m_eMaterial;
    bTValArray<eEShapeGroup> const * m_pGroupFilter;
    eIPhysicsSweepCallback *         m_pCallback;
    TSF32                            m_fBestFraction;
};

#endif
