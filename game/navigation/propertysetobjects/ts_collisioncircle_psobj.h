#ifndef TS_COLLISIONCIRCLE_PSOBJ_H_INCLUDED
#define TS_COLLISIONCIRCLE_PSOBJ_H_INCLUDED

// gCCollisionCircle_PSObj: the navigation map's own record of an obstacle
// circle, the static circles of an entity (one circle, or two joined into
// one hull) or the moving circle of a character. All its tests are in the
// ground plane.
//
// The shape (a vertical cylinder for one centre, a double cylinder for two,
// centres at height 0) is built on first use and kept until Destroy:
// centres and radii set later do not change it. A record with no centre or
// more than two has no shape and hits nothing. Centres and radii go in
// pairs: when one list is shorter, the shape takes the common length.
//
// Per navigation zone the record keeps the list of circles that overlap it
// there (its cluster). Destroy takes the record out of every zone of the
// navigation admin that lists it, with its clusters, so no zone keeps a
// pointer to a deleted record.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_result.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "game/navigation/propertysets/ts_navtestresult.h"
#include "game_export.h"

class bCInfCylinder;
class bCInfDoubleCylinder;
class bCStretch;

class GAME_EXPORT gCCollisionCircle_PSObj
{
public:
    // An empty list, answered for zones without a cluster.
    static bTValArray<gCCollisionCircle_PSObj *> s_arrDummyCollisionCircle;

public:
    gCCollisionCircle_PSObj();
    // The same default record; nothing is copied.
    gCCollisionCircle_PSObj(gCCollisionCircle_PSObj const & a_Source);
    gCCollisionCircle_PSObj & operator=(gCCollisionCircle_PSObj const &) = delete;
    virtual ~gCCollisionCircle_PSObj();

public:
    bEResult CopyFrom(gCCollisionCircle_PSObj const & a_Source);
    void     Destroy();

    void                         SetRegIndex(TSI32 a_iIndex) { m_iRegIndex = a_iIndex; }
    TSI32                        GetRegIndex() const { return m_iRegIndex; }
    void                         SetEntityID(bCPropertyID const & a_ID) { m_EntityID = a_ID; }
    bCPropertyID const &         GetEntityID() const { return m_EntityID; }
    void                         SetWorldPositionY(TSF32 a_fY) { m_fWorldPositionY = a_fY; }
    TSF32                        GetWorldPositionY() const { return m_fWorldPositionY; }
    void                         SetWorldOffset(bTValArray<bCVector> const & a_arrCentres);
    bTValArray<bCVector> const & GetWorldOffset() const { return m_arrWorldOffsets; }
    // Every radius times the scale.
    void                             SetRadius(bTValArray<TSF32> const & a_arrRadii, TSF32 a_fScale);
    bTValArray<TSF32> const &        GetRadius() const { return m_arrRadii; }
    void                             SetNavObstacleType(gENavObstacleType a_enuType) { m_enuType = a_enuType; }
    gENavObstacleType const &        GetNavObstacleType() const { return m_enuType; }
    void                             SetNavZoneEntityIDs(bTObjArray<bCPropertyID> const & a_arrIDs);
    bTObjArray<bCPropertyID> const & GetNavZoneEntityIDs() const { return m_arrNavZoneIDs; }
    bTObjArray<bCPropertyID> &       AccessNavZoneEntityIDs() { return m_arrNavZoneIDs; }
    void                             SetNPCCircle(TSBool a_bNPC) { m_bNPCCircle = a_bNPC; }
    TSBool                           GetNPCCircle() const { return m_bNPCCircle; }
    void                             SetEnabled(TSBool a_bEnabled) { m_bEnabled = a_bEnabled; }
    TSBool                           GetEnabled() const { return m_bEnabled; }
    bCVector2 const &                GetEvade() const { return m_vecEvade; }

public:
    TSBool Intersects(bCInfCylinder * a_pCylinder);
    TSBool Intersects(bCInfDoubleCylinder * a_pCylinder);
    TSBool Intersects(gCCollisionCircle_PSObj * a_pOther);
    TSBool IntersectsStretch(bCStretch const & a_Stretch, TSF32 & a_fDistance, TSBool a_bShrink);
    TSBool TestStretch(bCStretch const & a_Stretch, TSBool a_bShrink);
    TSBool IntersectsPoint(bCVector const & a_vecPoint, TSBool a_bShrink);
    TSBool TestPoint(bCVector const & a_vecPoint, TSBool a_bShrink) { return !IntersectsPoint(a_vecPoint, a_bShrink); }
    TSBool IntersectsArea(bCVector const & a_vecCentre, TSF32 a_fRadius);
    // A point beside the circle for a character walking the stretch, on the
    // side's outer centre; read with GetEvade. Always success.
    bEResult CalculateEvade(bCStretch const & a_Stretch, TSF32 a_fSide, TSI32 a_iIndex);
    // The point by which a character at the pose leaves the circle: side -1
    // and 1 turn (one centre) or pick the end circle (two centres).
    TSBool DetectCollisionCircleGateway(bCMatrix const & a_matPose, bCVector & a_vecPoint, TSI32 a_iSide);
    // Appends a pose just outside the circle, facing it.
    void AddCollisionCircleOffset(bTValArray<bCMotion> & a_arrPoses, bCVector const & a_vecPreferred,
                                  bCVector const & a_vecOther, TSBool a_bUsePreferred);

    // The circles that overlap this one in the zone.
    bTValArray<gCCollisionCircle_PSObj *> & AddAndAccessClusteredCollisionCirclePSObj(bCPropertyID const & a_Zone);
    bTValArray<gCCollisionCircle_PSObj *> * AccessClusteredCollisionCirclePSObj(bCPropertyID const & a_Zone);
    bTValArray<gCCollisionCircle_PSObj *> const & GetClusteredCollisionCirclePSObj(bCPropertyID const & a_Zone) const;
    // The cluster lists in the order they were added, for the compiled map
    // file: their number, the zone and the list of each.
    TSI32                                         GetClusterCount() const { return m_arrClusters.GetCount(); }
    bCPropertyID const &                          GetClusterZone(TSI32 a_iIndex) const;
    bTValArray<gCCollisionCircle_PSObj *> const & GetClusterList(TSI32 a_iIndex) const;
    void                                          RemoveAllClusters();

protected:
    // No shape, NPC circle false, enabled true, clusters freed.
    void Invalidate();

private:
    struct SCluster;
    void   BuildShape();
    TSF32  RadiusAt(TSI32 a_iIndex) const;
    TSBool ShapeHitsStretch(bCStretch const & a_Stretch, TSF32 & a_fDistance, bCVector2 & a_vecPoint) const;
    TSBool ShapeContains(bCVector const & a_vecPoint, TSBool a_bShrink) const;
    // The point of the spine nearest to the point, its parameter and the
    // way out from there.
    bCVector OutsidePoint(bCVector const & a_vecFrom, bCVector const & a_vecFallback, TSF32 a_fExtra) const;

private:
    TSI32                    m_iRegIndex = -1;
    bCPropertyID             m_EntityID;
    TSF32                    m_fWorldPositionY = 0.0f;
    bTValArray<bCVector>     m_arrWorldOffsets;
    bTValArray<TSF32>        m_arrRadii;
    gENavObstacleType        m_enuType = gENavObstacleType_Obstacle;
    bTObjArray<bCPropertyID> m_arrNavZoneIDs;
    bCInfCylinder *          m_pCylinder       = nullptr;
    bCInfDoubleCylinder *    m_pDoubleCylinder = nullptr;
    TSBool                   m_bShapeBuilt     = TSFalse;
    bCVector2                m_vecEvade        = bCVector2(0.0f, 0.0f);
    TSBool                   m_bNPCCircle      = TSFalse;
    TSBool                   m_bEnabled        = TSTrue;
    bTValArray<SCluster *>   m_arrClusters;
};

#endif
