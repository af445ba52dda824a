#ifndef TS_NAVZONE_PS_H_INCLUDED
#define TS_NAVZONE_PS_H_INCLUDED

// gCNavZone_PS: walkable ground for non-player characters (type 8). The
// stakes ("Point", local coordinates, closed from the last back to the
// first) give a polygon in the XZ plane; with the height band from the
// lowest stake minus "BottomToleranz" to the highest plus "TopToleranz"
// (world heights) it is a zone. The point test is an angle sum: a point on
// the closing edge or on the first or last stake gets the caller's boundary
// answer, one on any other edge or stake counts as inside; a zone without
// stakes, NaN stakes and an entity with a singular world matrix answer "not
// inside".
//
// The zone lists the negative-zone, collision-circle and preferred-path
// run-time objects and the dynamic collision circles that lie in it, as
// pointers it does not own: registration appends (0 for one already
// listed), deregistration removes the last occurrence keeping the order.
//
// Its own stream data is u16 43 and the 8-byte modification time; the
// engine base's data is not written. Older data is migrated on reading
// (stake list below 37, tolerances below 40 and 41, cost below 43, no time
// below 42); a legacy stake count larger than the bytes left or 65,536
// fails the read without allocating.
//
// The stretch test finds where a stretch crosses the stakes in the ground
// plane (world space) and keeps the first and second crossing; the evasion
// then picks the stake a character should head for so that its way stays
// in the zone. Both keep their working state in the zone: a caller reads
// the crossings before it tests the same zone again. Stored crossings that
// no longer fit the stakes leave the evade point as it was.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_datetime.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game/navigation/propertysets/ts_navtestresult.h"
#include "game_export.h"

class gCNegZone_PSObj;
class gCCollisionCircle_PSObj;
class gCPrefPath_PSObj;
class gCDynamicCollisionCircle_PS;
class gCNavigation_PS;
class eCEntity;

class GAME_EXPORT gCNavZone_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCNavZone_PS, eCEntityPropertySet, eEPropertySetType_NavZone)

public:
    // One crossing of a stretch with an edge: the parameter along the
    // direction from the effective start, and the edge's two stakes.
    struct bSIntersection
    {
        TSF32 m_fT           = -1.0f;
        TSI32 m_iFirstStake  = -1;
        TSI32 m_iSecondStake = -1;
    };

public:
    // The class data version this build writes.
    static constexpr TSU16 ms_u16ClassDataVersion = 43;
    // The most stakes a legacy stake list may hold.
    static constexpr TSU32 ms_u32MaxLegacyStakes = 65536;

public:
    gCNavZone_PS();
    gCNavZone_PS(gCNavZone_PS const & a_Source);
    gCNavZone_PS & operator=(gCNavZone_PS const & a_Source);
    ~gCNavZone_PS() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    bEResult PostInitializeProperties() override;
    TSBool   OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool   IsReferencedByTemplate() const override; // false
    TSBool   IsEntityListener() const override;       // true
    void     GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void     OnPostRead() override;
    TSBool   OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

public:
    // Distance of the two points times "CostFactor".
    TSF32  GetCosts(bCVector const & a_vecFrom, bCVector const & a_vecTo) const;
    TSBool Test3DPointInZone(bCVector const & a_vecPoint, TSBool a_bBoundaryAnswer);

    bEResult CalcZoneHeights();
    TSF32    GetZoneTopHeight();
    TSF32    GetZoneBottomHeight();
    // The signed distance of the point's height outside the band (0 inside),
    // whether it is inside and the priority flag that goes with the answer.
    TSF32 CalcAbsHeightDiffFlagAndPrioFlag(bCVector const & a_vecPoint, TSBool & a_bInBand, TSBool & a_bPriority);
    // Whether the stakes cross themselves; fewer than three stakes answer
    // what the caller passes.
    TSBool IsZoneIllegal(TSBool a_bFewStakesAnswer) const;
    // Centre, radius and winding of the stakes, then the height band.
    void OnStakesChanged();

    // False when the point lies within another character's circle that
    // stands in this zone (enabled, DCC-enabled, not the entity's own):
    // closer than the sum of the two radii in the ground plane. An entity
    // without a circle of its own answers true.
    TSBool TestPointAgainstDCCs(bCVector const & a_vecPoint, eCEntity * a_pEntity) const;

    // True when the point lies in one of the listed negative zones (within
    // its bounding circle and inside its stakes, boundary counting).
    TSBool Test3DPointInInternalNegZone(bCVector const & a_vecPoint) const;
    // True when every listed negative zone lets the point (the stretch)
    // pass; stops at the first that does not.
    TSBool TestPointAgainstNegZones(bCVector const & a_vecPoint, TSBool a_bFlag) const;
    TSBool TestStretchAgainstNegZones(bCStretch const & a_Stretch) const;

    // The listed obstacle circles in order, disabled ones skipped (and the
    // characters' circles on request): false at the first the stretch (the
    // point) does not pass. At a blocking circle the optional flag tells
    // whether its entity has an interaction component.
    TSBool TestStretchAgainstCollCircles(bCStretch const & a_Stretch, TSBool a_bShrink, TSBool a_bIgnoreNPCCircles);
    TSBool TestPointAgainstCollCircles(bCVector const & a_vecPoint, TSBool a_bShrink, TSBool * a_pIsInteraction,
                                       TSBool a_bIgnoreNPCCircles);
    // At the first enabled circle that holds the start point: its poses
    // round it (not for a character's circle).
    void AddCollisionCircleOffset(bTValArray<bCMotion> & a_arrPoses, bCVector const & a_vecFrom,
                                  bCVector const & a_vecTo, TSBool a_bUseFrom);
    // At the first enabled circle that holds the pose: its gateway, when that
    // lies in this zone and in none of its negative zones.
    TSBool DetectCollisionCircleGateway(bCMatrix const & a_matPose, bCVector & a_vecPoint, TSI32 a_iSide);
    // Enabled listed circles that overlap join each other's cluster for this
    // zone. Always 1.
    bEResult BuildClusterLists();
    // A moving circle joins the clusters of every listed circle it overlaps
    // (enabled or not) and the list; detaching takes every occurrence out
    // of both.
    void DynAttachCollisionCirclePSObj(gCCollisionCircle_PSObj * a_pCircle);
    void DynDeattachCollisionCirclePSObj(gCCollisionCircle_PSObj * a_pCircle);

    bEResult RegisterNegZonePSObject(gCNegZone_PSObj * a_pObject);
    bEResult DeregisterNegZonePSObject(gCNegZone_PSObj * a_pObject);
    bEResult RegisterCollisionCirclePSObject(gCCollisionCircle_PSObj * a_pObject);
    bEResult DeregisterCollisionCirclePSObject(gCCollisionCircle_PSObj * a_pObject);
    bEResult RegisterPrefPathPSObject(gCPrefPath_PSObj * a_pObject);
    bEResult DeregisterPrefPathPSObject(gCPrefPath_PSObj * a_pObject);
    // A null circle answers 1 and changes nothing.
    bEResult RegisterDCCPS(gCDynamicCollisionCircle_PS * a_pCircle);
    bEResult DeregisterDCCPS(gCDynamicCollisionCircle_PS * a_pCircle);

    bTValArray<gCNegZone_PSObj *> const &             GetNegZonePSObjects() const { return m_arrNegZoneObjects; }
    bTValArray<gCCollisionCircle_PSObj *> const &     GetCollisionCirclePSObjects() const { return m_arrCircleObjects; }
    bTValArray<gCPrefPath_PSObj *> const &            GetPrefPathPSObjects() const { return m_arrPrefPathObjects; }
    bTValArray<gCDynamicCollisionCircle_PS *> const & GetDCCPSs() const { return m_arrDCCs; }

    void       SetNetIndex(TSU32 a_u32Index) { m_u32NetIndex = a_u32Index; }
    TSU32      GetNetIndex() const { return m_u32NetIndex; }
    bCDateTime GetLastModificationTime() const { return m_LastModificationTime; }
    TSU16      GetStoredDataVersion() const { return m_u16StoredDataVersion; }

    // Whether the stretch crosses the stakes: with first-only the nearest
    // crossing in front of the start, otherwise a leaving and a re-entering
    // crossing. The distance is the first crossing's from the effective
    // start. The navigation component (may be null) is kept for the
    // evasion's own stretch tests.
    TSBool IntersectsStretch(bCStretch const & a_Stretch, TSF32 & a_fDistance, gCNavigation_PS * a_pNavigation,
                             TSBool a_bFirstOnly);
    // True when the full stretch test finds nothing.
    TSBool TestStretchInZone(bCStretch const & a_Stretch);
    // The stake to head for after a full stretch test that answered true
    // (up to four refinements).
    bCVector Get3DEvade();
    // -1, 0 or 1 as the first crossing's parameter is less, equal, greater.
    static TSI32 __SortIntersections(bSIntersection const & a_First, bSIntersection const & a_Second);

    bSIntersection const & GetFirstIntersection() const { return m_FirstIntersection; }
    bSIntersection const & GetSecondIntersection() const { return m_SecondIntersection; }
    bCVector2 const &      GetFirstIntersectionPoint() const { return m_vecFirstIntersection; }
    bCVector2 const &      GetSecondIntersectionPoint() const { return m_vecSecondIntersection; }
    bCVector2 const &      GetEffectiveStart() const { return m_vecEffectiveStart; }
    bCVector const &       GetEvadePoint() const { return m_vecEvade; }

    // Forgets the navigation component and the registered objects; heights,
    // net index and crossings stay.
    void GameReset();

public:
    bTValArray<bCVector> const &                 GetPoint() const { return m_arrPoint; }
    bTValArray<bCVector> &                       AccessPoint() { return m_arrPoint; }
    void                                         SetPoint(bTValArray<bCVector> const & a_arrPoint);
    TSF32 const &                                GetRadius() const { return m_fRadius; }
    TSF32 &                                      AccessRadius() { return m_fRadius; }
    void                                         SetRadius(TSF32 const & a_fRadius);
    bCVector const &                             GetRadiusOffset() const { return m_vecRadiusOffset; }
    bCVector &                                   AccessRadiusOffset() { return m_vecRadiusOffset; }
    void                                         SetRadiusOffset(bCVector const & a_vecOffset);
    TSBool const &                               GetZoneIsCCW() const { return m_bZoneIsCCW; }
    TSBool &                                     AccessZoneIsCCW() { return m_bZoneIsCCW; }
    void                                         SetZoneIsCCW(TSBool const & a_bCCW);
    TSF32 const &                                GetCostFactor() const { return m_fCostFactor; }
    TSF32 &                                      AccessCostFactor() { return m_fCostFactor; }
    void                                         SetCostFactor(TSF32 const & a_fFactor);
    TSF32 const &                                GetTopToleranz() const { return m_fTopToleranz; }
    TSF32 &                                      AccessTopToleranz() { return m_fTopToleranz; }
    void                                         SetTopToleranz(TSF32 const & a_fValue);
    TSF32 const &                                GetBottomToleranz() const { return m_fBottomToleranz; }
    TSF32 &                                      AccessBottomToleranz() { return m_fBottomToleranz; }
    void                                         SetBottomToleranz(TSF32 const & a_fValue);
    TSBool const &                               GetLinkInnerArea() const { return m_bLinkInnerArea; }
    TSBool &                                     AccessLinkInnerArea() { return m_bLinkInnerArea; }
    void                                         SetLinkInnerArea(TSBool const & a_bValue);
    TSBool const &                               GetLinkInnerTopArea() const { return m_bLinkInnerTopArea; }
    TSBool &                                     AccessLinkInnerTopArea() { return m_bLinkInnerTopArea; }
    void                                         SetLinkInnerTopArea(TSBool const & a_bValue);
    TSBool const &                               GetLinkInnerBottomArea() const { return m_bLinkInnerBottomArea; }
    TSBool &                                     AccessLinkInnerBottomArea() { return m_bLinkInnerBottomArea; }
    void                                         SetLinkInnerBottomArea(TSBool const & a_bValue);
    bTPropertyContainer<gENavTestResult> const & GetNavTestResult() const { return m_enuNavTestResult; }
    bTPropertyContainer<gENavTestResult> &       AccessNavTestResult() { return m_enuNavTestResult; }
    void SetNavTestResult(bTPropertyContainer<gENavTestResult> const & a_enuResult);

protected:
    // The winding sums over every stake as a vertex (local matrix); fails
    // with two stakes or fewer or at a zero-length edge.
    bEResult GetAngleSums(TSF32 & a_fLeft, TSF32 & a_fRight) const;
    bEResult AddLeftAndRightAngle(bCVector const & a_vecPrevious, bCVector const & a_vecNext, TSF32 & a_fLeft,
                                  TSF32 & a_fRight) const;
    // Picks the first and second crossing from the crossing list.
    TSBool GetNearestIntersections(bCVector2 const & a_vecStart, bCVector2 const & a_vecDirection, TSF32 a_fLength,
                                   TSF32 a_fNear, bSIntersection & a_First, bSIntersection & a_Second,
                                   TSBool a_bFirstOnly);
    // The XZ evade point (X = world X, Y = world Z).
    bCVector2 GetEvade(TSI32 a_iRemaining);
    // Sets the flag to whether the entry point lies outside the polygon of
    // the exit point and the stakes from the exit stake on to the entry
    // stake; always true.
    TSBool GetInnerZoneEdgeEvadeDirection(bCVector const & a_vecEntry, bCVector const & a_vecExit, TSI32 a_iEntryStake,
                                          TSI32 a_iExitStake, TSBool & a_bFlag);

    // Forgets every run-time item and sets the heights to "not computed".
    void Invalidate();

private:
    void      ApplyDefaults();
    void      ApplyMigrationDefaults(TSU16 a_u16Version);
    void      RefreshInverseWorldMatrix();
    void      EnsureHeights();
    bCVector  GetWorldStake(TSI32 a_iStake) const;
    bCVector2 GetWorldStakeXZ(TSI32 a_iStake) const;

public:
    // The bound defaults; Create and PostInitializeProperties give cost 1,
    // top 150 and bottom 100.
    bTValArray<bCVector>                 m_arrPoint;
    TSF32                                m_fRadius              = 0.0f;
    bCVector                             m_vecRadiusOffset      = bCVector(0.0f, 0.0f, 0.0f);
    TSBool                               m_bZoneIsCCW           = TSFalse;
    TSF32                                m_fCostFactor          = 0.0f;
    TSF32                                m_fTopToleranz         = 0.0f;
    TSF32                                m_fBottomToleranz      = 0.0f;
    TSBool                               m_bLinkInnerArea       = TSFalse;
    TSBool                               m_bLinkInnerTopArea    = TSFalse;
    TSBool                               m_bLinkInnerBottomArea = TSFalse;
    bTPropertyContainer<gENavTestResult> m_enuNavTestResult;

private:
    bTValArray<gCNegZone_PSObj *>             m_arrNegZoneObjects;
    bTValArray<gCCollisionCircle_PSObj *>     m_arrCircleObjects;
    bTValArray<gCPrefPath_PSObj *>            m_arrPrefPathObjects;
    bTValArray<gCDynamicCollisionCircle_PS *> m_arrDCCs;
    gCNavigation_PS *                         m_pNavigation = nullptr;
    bTValArray<TSF32>                         m_arrSideValues;
    bTValArray<bSIntersection>                m_arrIntersections;
    bCStretch                                 m_LastStretch;
    bCVector2                                 m_vecStretchStart   = bCVector2(0.0f, 0.0f);
    bCVector2                                 m_vecEffectiveStart = bCVector2(0.0f, 0.0f);
    bCVector2                                 m_vecStretchEnd     = bCVector2(0.0f, 0.0f);
    bCVector2                                 m_vecDirection      = bCVector2(0.0f, 0.0f);
    bCVector2                                 m_vecNormal         = bCVector2(0.0f, 0.0f);
    bSIntersection                            m_FirstIntersection;
    bSIntersection                            m_SecondIntersection;
    bCVector2                                 m_vecFirstIntersection  = bCVector2(0.0f, 0.0f);
    bCVector2                                 m_vecSecondIntersection = bCVector2(0.0f, 0.0f);
    bCVector                                  m_vecEvade              = bCVector(0.0f, 0.0f, 0.0f);
    bCVector2                                 m_vecEvadeXZ            = bCVector2(0.0f, 0.0f);
    bCMatrix                                  m_matInverseWorld;
    TSBool                                    m_bInverseValid = TSTrue;
    TSF32                                     m_fMeanHeight   = 0.0f;
    TSF32                                     m_fTopExtent    = -1.0f;
    TSF32                                     m_fBottomExtent = -1.0f;
    TSU32                                     m_u32NetIndex   = 0;
    bCDateTime                                m_LastModificationTime;
    TSU16                                     m_u16StoredDataVersion = ms_u16ClassDataVersion;
};

#endif
