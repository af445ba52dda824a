#ifndef TS_NAVPATH_PS_H_INCLUDED
#define TS_NAVPATH_PS_H_INCLUDED

// gCNavPath_PS: a walkable corridor that links two navigation zones
// (type 10). Its points ("Point", local frame; point 0 at zone A, the last
// at zone B) carry one radius each ("Radius"): segment i's area is the
// vertical double cylinder over points i and i+1, and a point counts as on
// the path when it lies in a segment's area and within that segment's
// height band (the lower end minus "BottomToleranz" to the higher end plus
// "TopToleranz"; the LinkInner flags widen it). Near each end the margin
// line where the corridor crosses the zone's border cuts the area, so that
// a point inside zone A or B does not count as on the path.
//
// Points and radii go in pairs: when one list is shorter the path has the
// common length and no radius past the list is read.
//
// Point tests take world points into the local frame with the inverse of
// the owner's world matrix cached when the path enters the world (kept
// fresh on every test while the editor runs); an owner with a singular
// matrix has nothing on its path.
//
// A path that leaves its entity ends the goto of every character that walks
// on it or plans across it (the goto lets go of its paths).
//
// Its own stream data is u16 43 and the 8-byte modification time; the
// engine base's data is not written. Older data is migrated on reading (and
// after it, by the version read): three legacy arrays below 37, tolerances
// and flags below 38, cost 1 below 42, "OnlyPlayerAsTarget" false below 43,
// no time below 40, below 41 the zones of the retired "ZoneAEntityID" and
// "ZoneBEntityID" (kept per object and forgotten when the object's read
// begins), and below 39 the narrow radii of a short flat two-point path.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_datetime.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game/navigation/propertysets/ts_navtestresult.h"
#include "game_export.h"

class bCStretch;
class gCDynamicCollisionCircle_PS;

class GAME_EXPORT gCNavPath_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCNavPath_PS, eCEntityPropertySet, eEPropertySetType_NavPath)

public:
    static constexpr TSU16 ms_u16ClassDataVersion = 43;

public:
    gCNavPath_PS();
    gCNavPath_PS(gCNavPath_PS const & a_Source);
    gCNavPath_PS & operator=(gCNavPath_PS const & a_Source);
    ~gCNavPath_PS() override;

public:
    TSU16                  GetVersion() const override; // 1
    bEDoNotOverwriteMethod Read(bCIStream & a_Stream) override;
    TSBool                 OnRead(bCIStream & a_Stream) override;
    TSBool                 OnWrite(bCOStream & a_Stream) override;
    bEResult               Create() override;
    void                   Destroy() override;
    bEResult               PostInitializeProperties() override;
    TSBool                 HandleDeprecatedProperty(bCString const & a_strName, bCString const & a_strTypeName,
                                                    bCIStream & a_Stream) override;
    TSBool                 OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool                 IsReferencedByTemplate() const override; // false
    TSBool                 IsEntityListener() const override;       // true
    // A cube of each point's radius round every point, local frame.
    void   GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void   OnPostRead() override;
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

public:
    // Whether the world point lies on the path; the segment tried last and
    // the point's position on it (0 to 1) when it does. Both outputs are -1
    // first; either may be null.
    TSBool Test3DPointOnPath(bCVector const & a_vecPoint, TSI32 * a_pSegment = nullptr, TSF32 * a_pPosition = nullptr);
    // Both ends on the path.
    TSBool TestStretchOnPath(bCStretch const & a_Stretch);
    // The segment band from the lower of the two heights minus the bottom
    // tolerance to the higher plus the top one, widened by the flags.
    TSBool   TestSegmentHeight(TSF32 a_fY, TSF32 a_fYA, TSF32 a_fYB);
    bEResult CalcPathHeights();
    TSF32    GetPathTopHeight();
    TSF32    GetPathBottomHeight();
    // The signed distance of the point's height outside the whole path's
    // band (0 inside), whether it is inside and the priority flag.
    TSF32  CalcAbsHeightDiffFlagAndPrioFlag(bCVector const & a_vecPoint, TSBool & a_bInBand, TSBool & a_bPriority);
    TSBool IsPathIllegal(TSBool a_bStrict) const;
    // False when a closed door stands between the two world points.
    TSBool HasOpenWay(bCVector const & a_vecFirst, bCVector const & a_vecSecond);
    // The path points a walk from one world point to the other passes:
    // from a_iFirst to a_iLast (ascending or descending), -1 and -1 for none.
    // Always true.
    TSBool UseNavigationPath(bCVector const & a_vecFrom, bCVector const & a_vecTo, bCMatrix & a_matWorld,
                             TSI32 & a_iFirst, TSI32 & a_iLast);
    // "CostFactor" times the length of the whole path, 0 below two points.
    TSF32 GetCosts() const;
    // "CostFactor" times the way along the path between the two world points
    // (their straight distance within one segment).
    TSF32 GetCosts(bCVector const & a_vecFrom, bCVector const & a_vecTo) const;
    // A point of the corridor near the world point (world coordinates).
    bCVector CalcNearestPathPoint(bCVector const & a_vecPoint) const;
    // False when another character's circle on this path covers the point.
    TSBool   TestPointAgainstDCCs(bCVector const & a_vecPoint, eCEntity const & a_NPC) const;
    bEResult RegisterDCCPS(gCDynamicCollisionCircle_PS * a_pCircle);
    bEResult DeregisterDCCPS(gCDynamicCollisionCircle_PS * a_pCircle);
    bTValArray<gCDynamicCollisionCircle_PS *> const & GetDCCPSs() const { return m_arrDCCs; }

    TSBool     GetOpenStatus() const { return m_bOpenStatus; }
    void       SetOpenStatus(TSBool a_bOpen) { m_bOpenStatus = a_bOpen; }
    eCEntity * GetDoorEntity() const { return m_DoorEntity.GetEntity(); }
    // The door and where it stands on the path (no segment when the position
    // is not on the path).
    void               SetDoorEntity(eCEntity * a_pDoor, bCVector const & a_vecPosition);
    TSI32              GetDoorSegment() const { return m_iDoorSegment; }
    TSF32              GetDoorPositionStart() const { return m_fDoorPositionStart; }
    TSF32              GetDoorPositionEnd() const { return m_fDoorPositionEnd; }
    TSU32              GetNetIndex() const { return m_u32NetIndex; }
    void               SetNetIndex(TSU32 a_u32Index) { m_u32NetIndex = a_u32Index; }
    bCDateTime const & GetLastModificationTime() const { return m_LastModificationTime; }
    TSU16              GetStoredDataVersion() const { return m_u16StoredDataVersion; }

public:
    bTValArray<bCVector> const &                 GetPoint() const { return m_arrPoint; }
    bTValArray<bCVector> &                       AccessPoint() { return m_arrPoint; }
    void                                         SetPoint(bTValArray<bCVector> const & a_arrPoint);
    bTValArray<TSF32> const &                    GetRadius() const { return m_arrRadius; }
    bTValArray<TSF32> &                          AccessRadius() { return m_arrRadius; }
    void                                         SetRadius(bTValArray<TSF32> const & a_arrRadius);
    TSBool const &                               GetUnlimitedHeight() const { return m_bUnlimitedHeight; }
    TSBool &                                     AccessUnlimitedHeight() { return m_bUnlimitedHeight; }
    void                                         SetUnlimitedHeight(TSBool const & a_bValue);
    TSBool const &                               GetOnlyPlayerAsTarget() const { return m_bOnlyPlayerAsTarget; }
    TSBool &                                     AccessOnlyPlayerAsTarget() { return m_bOnlyPlayerAsTarget; }
    void                                         SetOnlyPlayerAsTarget(TSBool const & a_bValue);
    eCEntityProxy const &                        GetZoneAEntityProxy() const { return m_ZoneAEntityProxy; }
    eCEntityProxy &                              AccessZoneAEntityProxy() { return m_ZoneAEntityProxy; }
    void                                         SetZoneAEntityProxy(eCEntityProxy const & a_Proxy);
    eCEntityProxy const &                        GetZoneBEntityProxy() const { return m_ZoneBEntityProxy; }
    eCEntityProxy &                              AccessZoneBEntityProxy() { return m_ZoneBEntityProxy; }
    void                                         SetZoneBEntityProxy(eCEntityProxy const & a_Proxy);
    bCVector const &                             GetZoneAIntersectionMargin1() const { return m_vecZoneAMargin1; }
    bCVector &                                   AccessZoneAIntersectionMargin1() { return m_vecZoneAMargin1; }
    void                                         SetZoneAIntersectionMargin1(bCVector const & a_vecValue);
    bCVector const &                             GetZoneAIntersectionMargin2() const { return m_vecZoneAMargin2; }
    bCVector &                                   AccessZoneAIntersectionMargin2() { return m_vecZoneAMargin2; }
    void                                         SetZoneAIntersectionMargin2(bCVector const & a_vecValue);
    bCVector const &                             GetZoneAIntersectionCenter() const { return m_vecZoneACenter; }
    bCVector &                                   AccessZoneAIntersectionCenter() { return m_vecZoneACenter; }
    void                                         SetZoneAIntersectionCenter(bCVector const & a_vecValue);
    bCVector const &                             GetZoneBIntersectionMargin1() const { return m_vecZoneBMargin1; }
    bCVector &                                   AccessZoneBIntersectionMargin1() { return m_vecZoneBMargin1; }
    void                                         SetZoneBIntersectionMargin1(bCVector const & a_vecValue);
    bCVector const &                             GetZoneBIntersectionMargin2() const { return m_vecZoneBMargin2; }
    bCVector &                                   AccessZoneBIntersectionMargin2() { return m_vecZoneBMargin2; }
    void                                         SetZoneBIntersectionMargin2(bCVector const & a_vecValue);
    bCVector const &                             GetZoneBIntersectionCenter() const { return m_vecZoneBCenter; }
    bCVector &                                   AccessZoneBIntersectionCenter() { return m_vecZoneBCenter; }
    void                                         SetZoneBIntersectionCenter(bCVector const & a_vecValue);
    TSF32 const &                                GetCostFactor() const { return m_fCostFactor; }
    TSF32 &                                      AccessCostFactor() { return m_fCostFactor; }
    void                                         SetCostFactor(TSF32 const & a_fValue);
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
    // The compiler resets every path before a compilation.
    friend class gCNavigationMapCompiler;

    // Every run-time item back to its reset value.
    void Invalidate();
    // As Invalidate, but the heights and the net index stay.
    void GameReset();

private:
    void ApplyDefaults();
    void ApplyMigrationDefaults(TSU16 a_u16Version);
    // Ends the goto of every character whose way uses the path.
    void     ForgetInNavigations();
    void     RefreshInverseWorldMatrix();
    void     EnsureHeights();
    TSI32    Count() const;
    bCVector ToLocal(bCVector const & a_vecWorld) const;
    // Whether the local point lies in segment i's area; the position on it.
    TSBool InSegmentArea(TSI32 a_iSegment, bCVector const & a_vecLocal, TSF32 * a_pPosition) const;
    // The last segment whose area holds the local point, -1 for none.
    TSI32 LastSegmentHolding(bCVector const & a_vecLocal) const;
    // Whether the zone's margin line cuts the local point off.
    TSBool CutByZone(bCVector const & a_vecMargin1, bCVector const & a_vecMargin2, bCVector const & a_vecInner,
                     bCVector const & a_vecLocal) const;

public:
    bTValArray<bCVector> m_arrPoint;
    bTValArray<TSF32>    m_arrRadius;
    TSBool               m_bUnlimitedHeight    = TSFalse;
    TSBool               m_bOnlyPlayerAsTarget = TSFalse;
    eCEntityProxy        m_ZoneAEntityProxy;
    eCEntityProxy        m_ZoneBEntityProxy;
    bCVector             m_vecZoneAMargin1 = bCVector(0.0f, 0.0f, 0.0f);
    bCVector             m_vecZoneAMargin2 = bCVector(0.0f, 0.0f, 0.0f);
    bCVector             m_vecZoneACenter  = bCVector(0.0f, 0.0f, 0.0f);
    bCVector             m_vecZoneBMargin1 = bCVector(0.0f, 0.0f, 0.0f);
    bCVector             m_vecZoneBMargin2 = bCVector(0.0f, 0.0f, 0.0f);
    bCVector             m_vecZoneBCenter  = bCVector(0.0f, 0.0f, 0.0f);
    // The bound defaults; Create and PostInitializeProperties give cost 1,
    // top 150 and bottom 100.
    TSF32                                m_fCostFactor          = 0.0f;
    TSF32                                m_fTopToleranz         = 0.0f;
    TSF32                                m_fBottomToleranz      = 0.0f;
    TSBool                               m_bLinkInnerArea       = TSFalse;
    TSBool                               m_bLinkInnerTopArea    = TSFalse;
    TSBool                               m_bLinkInnerBottomArea = TSFalse;
    bTPropertyContainer<gENavTestResult> m_enuNavTestResult;

private:
    bTValArray<gCDynamicCollisionCircle_PS *> m_arrDCCs;
    TSBool                                    m_bOpenStatus = TSTrue;
    eCEntityProxy                             m_DoorEntity;
    TSI32                                     m_iDoorSegment       = -1;
    TSF32                                     m_fDoorPositionStart = -1.0f;
    TSF32                                     m_fDoorPositionEnd   = -1.0f;
    TSF32                                     m_fMeanHeight        = 0.0f;
    TSF32                                     m_fHeightAboveMean   = -1.0f;
    TSF32                                     m_fHeightBelowMean   = -1.0f;
    TSU32                                     m_u32NetIndex        = 0;
    bCMatrix                                  m_matInverseWorld;
    TSBool                                    m_bInverseValid = TSTrue;
    bCDateTime                                m_LastModificationTime;
    TSU16                                     m_u16StoredDataVersion = ms_u16ClassDataVersion;
    bCPropertyID                              m_RetiredZoneAID;
    bCPropertyID                              m_RetiredZoneBID;
};

#endif
