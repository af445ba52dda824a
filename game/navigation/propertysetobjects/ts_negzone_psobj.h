#ifndef TS_NEGZONE_PSOBJ_H_INCLUDED
#define TS_NEGZONE_PSOBJ_H_INCLUDED

// gCNegZone_PSObj: the navigation map's own record of a negative zone, a
// hole of stakes in world coordinates inside a navigation zone where
// characters must not walk. The negative-zone component makes it for the
// compiler; zones list it and test points and stretches against it, and the
// obstacle handling asks it which point a character must head for to get
// round the hole.
//
// Every test starts with the bounding circle (the mean of the stakes and the
// largest distance from it). The point test is the angle sum of the
// navigation zone over the world stakes: a point on the first or last stake
// or on the closing edge gets the caller's boundary answer, one on any other
// edge counts as inside; a hole without stakes holds nothing.
//
// The record keeps the state of its last stretch test (side values, entry
// and exit crossings, the asking character's navigation component); the
// evasion reads that state and overwrites it with its own tests. It also
// writes the stake it sent the character to into the character's
// navigation component and leaves that stake out of the next evasion while
// the component's last obstacle is this hole. Evasions that would call one
// another without end stop after a few rounds with the point they have.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_result.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "game/navigation/propertysets/ts_navtestresult.h"
#include "game_export.h"

class bCInfCylinder;
class gCNavigation_PS;

class GAME_EXPORT gCNegZone_PSObj
{
public:
    gCNegZone_PSObj();
    // The same default record; nothing is copied.
    gCNegZone_PSObj(gCNegZone_PSObj const & a_Source);
    gCNegZone_PSObj & operator=(gCNegZone_PSObj const &) = delete;
    virtual ~gCNegZone_PSObj();

public:
    // Copies nothing and reports success.
    bEResult CopyFrom(gCNegZone_PSObj const & a_Source);
    // Drops the bounding cylinder, the navigation component and the side
    // values.
    void Destroy();

    void                         SetRegIndex(TSI32 a_iIndex) { m_iRegIndex = a_iIndex; }
    TSI32                        GetRegIndex() const { return m_iRegIndex; }
    void                         SetEntityID(bCPropertyID const & a_ID) { m_EntityID = a_ID; }
    bCPropertyID const &         GetEntityID() const { return m_EntityID; }
    void                         SetWorldPoint(bTValArray<bCVector> const & a_arrPoints);
    bTValArray<bCVector> const & GetWorldPoint() const { return m_arrWorldPoints; }
    void                         SetRadius(TSF32 a_fRadius);
    TSF32 const &                GetRadius() const { return m_fRadius; }
    void                         SetWorldRadiusOffset(bCVector const & a_vecCentre);
    bCVector const &             GetWorldRadiusOffset() const { return m_vecWorldRadiusOffset; }
    void                         SetZoneIsCCW(TSBool a_bCCW) { m_bZoneIsCCW = a_bCCW; }
    TSBool const &               GetZoneIsCCW() const { return m_bZoneIsCCW; }
    void                         SetNavZoneEntityID(bCPropertyID const & a_ID) { m_NavZoneEntityID = a_ID; }
    bCPropertyID const &         GetNavZoneEntityID() const { return m_NavZoneEntityID; }
    bCPropertyID &               AccessNavZoneEntityID() { return m_NavZoneEntityID; }
    void                         SetNavTestResult(gENavTestResult a_enuResult) { m_enuNavTestResult = a_enuResult; }
    gENavTestResult const &      GetNavTestResult() const { return m_enuNavTestResult; }
    gENavTestResult &            AccessNavTestResult() { return m_enuNavTestResult; }

public:
    // The 3D distance from the bounding centre is below radius + r.
    TSBool IntersectsArea(bCVector const & a_vecCentre, TSF32 a_fRadius) const;
    // Inside the bounding circle and inside the stakes.
    TSBool IntersectsPoint(bCVector const & a_vecPoint, TSBool a_bOnBorder);
    TSBool TestPoint(bCVector const & a_vecPoint, TSBool a_bOnBorder)
    {
        return !IntersectsPoint(a_vecPoint, a_bOnBorder);
    }
    TSBool Test3DPointInZone(bCVector const & a_vecPoint, TSBool a_bOnBorder) const;
    // Whether the stretch enters the hole; the distance is that of the
    // entry from the start. The navigation component (may be null) is kept
    // for the evasion.
    TSBool IntersectsStretch(bCStretch const & a_Stretch, TSF32 & a_fDistance, gCNavigation_PS * a_pNavigation,
                             TSBool a_bFirstHit);
    TSBool TestStretch(bCStretch const & a_Stretch);
    // The point to head for after a stretch test that answered true.
    bCVector2 const & GetEvade();
    bCVector const &  Get3DEvade();

    // Bounding centre, radius and winding from the world stakes.
    void OnStakesChanged();
    // Whether the stakes cross themselves (false with fewer than three).
    TSBool IsZoneIllegal() const;

    // The tests over a list of stakes, shared with the negative-zone
    // component: the angle-sum point test, the crossing test and the winding
    // sums (each stake a vertex, the last one first; fewer than three stakes
    // or a zero-length edge fail). The angle step normalises its two edge
    // vectors in place.
    static TSBool   StakesContain(bTValArray<bCVector> const & a_arrStakes, bCVector const & a_vecPoint,
                                  TSBool a_bOnBorder);
    static TSBool   StakesCross(bTValArray<bCVector> const & a_arrStakes);
    static bEResult StakeAngleSums(bTValArray<bCVector> const & a_arrStakes, TSF32 & a_fFirst, TSF32 & a_fSecond);
    static bEResult AddLeftAndRightAngle(bCVector & a_vecA, bCVector & a_vecB, TSF32 & a_fFirst, TSF32 & a_fSecond);

public:
    // The state of the last stretch test, for the obstacle handling and its
    // tests.
    bTValArray<TSF32> const & GetSideValues() const { return m_arrSideValues; }
    TSF32                     GetEntryParameter() const { return m_fEntry; }
    TSF32                     GetExitParameter() const { return m_fExit; }
    TSI32                     GetEntryStakeA() const { return m_iEntryA; }
    TSI32                     GetEntryStakeB() const { return m_iEntryB; }
    TSI32                     GetExitStakeA() const { return m_iExitA; }
    TSI32                     GetExitStakeB() const { return m_iExitB; }
    gCNavigation_PS *         GetNavigation() const { return m_pNavigation; }

protected:
    TSBool   TestRealIntersection(bCStretch const & a_Stretch, TSF32 & a_fDistance, TSBool a_bFirstHit);
    TSBool   SetFirstIntersection(TSF32 & a_fDistance);
    bEResult TestNPCAndTargetLocation(TSBool & a_bNPCInZone, TSBool & a_bTargetInZone);
    // The largest running angle sum walking round the hole as seen from the
    // start, and the stake where it was reached.
    TSF32    CalcAngleSumStakeA(TSI32 & a_iStake) const;
    TSF32    CalcAngleSumStakeB(TSI32 & a_iStake) const;
    bEResult GetAngleSums(TSF32 & a_fFirst, TSF32 & a_fSecond) const;
    void     RunNPCInZoneNavigation();
    void     RunTargetInZoneNavigation();
    void     RunTargetBehindZoneNavigation();
    void     Invalidate();

private:
    TSBool    IsLeftOut(TSI32 a_iStake) const;
    TSBool    IsStake(TSI32 a_iStake) const { return a_iStake >= 0 && a_iStake < m_arrWorldPoints.GetCount(); }
    bCVector2 StakeXZ(TSI32 a_iStake) const;
    TSF32     AngleSum(TSI32 a_iFrom, TSI32 a_iTo, TSI32 a_iStep, TSBool a_bReversed, TSI32 & a_iStake) const;
    void      SetEvadeStake(TSI32 a_iStake);
    TSBool    TestFlatStretchTo(bCVector2 const & a_vecEnd, TSF32 a_fShorten);
    void      RunEvasion();

private:
    TSI32                m_iRegIndex = -1;
    bCPropertyID         m_EntityID;
    bTValArray<bCVector> m_arrWorldPoints;
    TSF32                m_fRadius              = 0.0f;
    bCVector             m_vecWorldRadiusOffset = bCVector(0.0f, 0.0f, 0.0f);
    TSBool               m_bZoneIsCCW           = TSFalse;
    bCPropertyID         m_NavZoneEntityID;
    gENavTestResult      m_enuNavTestResult = gENavTestResult_Succeeded;
    bCInfCylinder *      m_pBoundary        = nullptr;
    bTValArray<TSF32>    m_arrSideValues;
    bCVector2            m_vecEvade   = bCVector2(0.0f, 0.0f);
    bCVector             m_vecEvade3D = bCVector(0.0f, 0.0f, 0.0f);
    bCStretch            m_Stretch;
    bCVector2            m_vecStart     = bCVector2(0.0f, 0.0f);
    bCVector2            m_vecEnd       = bCVector2(0.0f, 0.0f);
    bCVector2            m_vecDirection = bCVector2(0.0f, 0.0f);
    bCVector2            m_vecNormal    = bCVector2(0.0f, 0.0f);
    TSF32                m_fEntry       = 1.0f;
    bCVector2            m_vecEntry     = bCVector2(0.0f, 0.0f);
    TSI32                m_iEntryA      = -1;
    TSI32                m_iEntryB      = -1;
    TSF32                m_fExit        = -0.00001f;
    bCVector2            m_vecExit      = bCVector2(0.0f, 0.0f);
    TSI32                m_iExitA       = -1;
    TSI32                m_iExitB       = -1;
    gCNavigation_PS *    m_pNavigation  = nullptr;
    TSI32                m_iEvadeDepth  = 0;
};

#endif
