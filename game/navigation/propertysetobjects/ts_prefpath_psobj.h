#ifndef TS_PREFPATH_PSOBJ_H_INCLUDED
#define TS_PREFPATH_PSOBJ_H_INCLUDED

// gCPrefPath_PSObj: the navigation map's own record of a preferred path, a
// chain of points with radii inside a navigation zone along which
// characters prefer to walk. The character's navigation asks it whether
// following the path is worth it for a way, and where to join and leave
// it. Geometry is in the ground plane except distances, which are 3D.
//
// Points and radii go in pairs: when one list is shorter the path has the
// common length. The entry and exit points and the first and last point
// to pass belong to the last test that answered true (indices -1 before
// any, after Invalidate and Destroy).

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_result.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "game/navigation/propertysets/ts_navtestresult.h"
#include "game_export.h"

class bCStretch;

class GAME_EXPORT gCPrefPath_PSObj
{
public:
    gCPrefPath_PSObj();
    // The same default record; nothing is copied.
    gCPrefPath_PSObj(gCPrefPath_PSObj const & a_Source);
    gCPrefPath_PSObj & operator=(gCPrefPath_PSObj const &) = delete;
    virtual ~gCPrefPath_PSObj();

public:
    bEResult CopyFrom(gCPrefPath_PSObj const & a_Source);
    void     Destroy();

    void                         SetRegIndex(TSI32 a_iIndex) { m_iRegIndex = a_iIndex; }
    TSI32 const &                GetRegIndex() const { return m_iRegIndex; }
    void                         SetEntityID(bCPropertyID const & a_ID) { m_EntityID = a_ID; }
    bCPropertyID const &         GetEntityID() const { return m_EntityID; }
    void                         SetWorldPoint(bTValArray<bCVector> const & a_arrPoints);
    bTValArray<bCVector> const & GetWorldPoint() const { return m_arrWorldPoints; }
    void                         SetPointRadius(bTValArray<TSF32> const & a_arrRadii);
    bTValArray<TSF32> const &    GetPointRadius() const { return m_arrPointRadii; }
    void                         SetRadius(TSF32 a_fRadius) { m_fRadius = a_fRadius; }
    TSF32 const &                GetRadius() const { return m_fRadius; }
    void                    SetWorldRadiusOffset(bCVector const & a_vecCentre) { m_vecWorldRadiusOffset = a_vecCentre; }
    bCVector const &        GetWorldRadiusOffset() const { return m_vecWorldRadiusOffset; }
    void                    SetNavZoneEntityID(bCPropertyID const & a_ID) { m_NavZoneEntityID = a_ID; }
    bCPropertyID const &    GetNavZoneEntityID() const { return m_NavZoneEntityID; }
    bCPropertyID &          AccessNavZoneEntityID() { return m_NavZoneEntityID; }
    void                    SetNavTestResult(gENavTestResult a_enuResult) { m_enuNavTestResult = a_enuResult; }
    gENavTestResult const & GetNavTestResult() const { return m_enuNavTestResult; }
    gENavTestResult &       AccessNavTestResult() { return m_enuNavTestResult; }

public:
    // The 3D distance from the bounding centre is below radius + r.
    TSBool IntersectsArea(bCVector const & a_vecCentre, TSF32 a_fRadius) const;
    // Inside the corridor of the points (one point: its circle).
    TSBool ContainsPosition(bCVector const & a_vecPoint) const;
    // Whether the way from the stretch's start to the target should follow
    // the path; the detour is the distance to the entry plus the distance
    // from the exit to the target.
    TSBool TestPreferredPathUse(bCStretch const & a_Way, TSF32 & a_fDistance, bCVector const & a_vecTarget);
    // What the last test that answered true found. Always true.
    TSBool UsePreferredPath(bCVector & a_vecEntry, bCVector & a_vecExit, TSI32 & a_iFirst, TSI32 & a_iLast) const;

protected:
    void Invalidate();

private:
    TSI32 Count() const;

private:
    TSI32                m_iRegIndex = -1;
    bCPropertyID         m_EntityID;
    bTValArray<bCVector> m_arrWorldPoints;
    bTValArray<TSF32>    m_arrPointRadii;
    TSF32                m_fRadius              = 0.0f;
    bCVector             m_vecWorldRadiusOffset = bCVector(0.0f, 0.0f, 0.0f);
    bCPropertyID         m_NavZoneEntityID;
    gENavTestResult      m_enuNavTestResult = gENavTestResult_Succeeded;
    TSI32                m_iFirstPoint      = -1;
    TSI32                m_iLastPoint       = -1;
    bCVector             m_vecEntry         = bCVector(0.0f, 0.0f, 0.0f);
    bCVector             m_vecExit          = bCVector(0.0f, 0.0f, 0.0f);
};

#endif
