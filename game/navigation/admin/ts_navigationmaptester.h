#ifndef TS_NAVIGATIONMAPTESTER_H_INCLUDED
#define TS_NAVIGATIONMAPTESTER_H_INCLUDED

// gCNavigationMapTester: checks the navigation objects that level designers
// place for build errors and answers a gENavTestResult for each; the
// compiler and the editor store the answer in the object's "NavTestResult".
// It holds the map it was made with and nothing else.
//
// Zones and negative zones are tested here: a zone whose stakes cross is
// illegal, a zone whose walkable area (its polygon less its own negative
// zones) overlaps another's is in conflict; a negative zone whose stakes
// cross is illegal, one that lies in no zone or sticks out of its zone is an
// outsider. A free point's verdict follows the zone or path at its
// entity's position: none (12), a hole of its zone (13), an enabled circle
// of its zone that is no character's (15 when the circle's entity is an
// interactive object, else 14), otherwise 0. The other objects (paths,
// preferred paths, offsets) are tested when their components exist.
//
// The neighbours of a zone are the zones and negative zones registered with
// the map whose stakes meet the zone's search box (its stakes' extent, in
// height its band). Which zone a negative zone belongs to is the zone
// look-up at its entity's position: in the editor (no game running) the
// map's choice among the registered zones whose extent holds the point,
// since the map may not be compiled there; otherwise the map's own look-up,
// which finds none in a map that was never compiled.

#include <cstddef>

#include "bedrock/kernel/ts_result.h"
#include "game/navigation/propertysets/ts_navtestresult.h"
#include "game_export.h"

class bCPropertyID;
class bCVector;
class gCNavigationMap;
class gCAIHelper_FreePoint_PS;
class gCNavOffset_PS;
class gCNavPath_PS;
class gCPrefPath_PS;
class gCNavZone_PS;
class gCNegZone_PS;
class gCPolygon2D;

class GAME_EXPORT gCNavigationMapTester
{
public:
    explicit gCNavigationMapTester(gCNavigationMap & a_Map);
    virtual ~gCNavigationMapTester();
    // From the memory admin; no block is a fatal error (ts_navallocation.h).
    static void * operator new(std::size_t a_Size) noexcept;
    static void * operator new(std::size_t a_Size, char const * a_pcTypeName, char const * a_pcObjectName,
                               char const * a_pcFile, TSI32 a_iLine) noexcept;
    static void   operator delete(void * a_pBlock) noexcept;
    static void   operator delete(void * a_pBlock, char const *, char const *, char const *, TSI32) noexcept;
    gCNavigationMapTester(gCNavigationMapTester const &)             = delete;
    gCNavigationMapTester & operator=(gCNavigationMapTester const &) = delete;

public:
    gENavTestResult TestNavZone(gCNavZone_PS const & a_Zone);
    // Also answers the zone the negative zone belongs to (may be null).
    gENavTestResult TestNegZone(gCNegZone_PS const & a_NegZone, bCPropertyID * a_pZoneID);
    // Also answers the zone or path found and which it is (either may be
    // null).
    gENavTestResult TestFreePoint(gCAIHelper_FreePoint_PS const & a_Point, bCPropertyID * a_pZoneID, bool * a_pIsPath);

    // 4 for an illegal build; else 1 or 2 for one or two dead ends, 3 for a
    // path a collision circle blocks (only in the editor), 0. Also answers
    // the zones found at the two ends.
    gENavTestResult TestNavPath(gCNavPath_PS const & a_Path, bCPropertyID * a_pZoneA, bCPropertyID * a_pZoneB);
    // 7 for an illegal build, 5 without a zone at its position (also
    // answered), 6 when blocked (only in the editor), else 0.
    gENavTestResult TestPrefPath(gCPrefPath_PS const & a_Path, bCPropertyID * a_pZone);
    // 16 when no pose (or, for a circle, the entity's position) lies in a
    // zone or path, else 0 with the area found.
    gENavTestResult TestNavOffset(gCNavOffset_PS const & a_Offset, bCPropertyID * a_pArea, bool * a_pIsPath);

protected:
    TSI32    CountNavPathDeadEnds(gCNavPath_PS const & a_Path, bCPropertyID * a_pZoneA, bCPropertyID * a_pZoneB);
    TSBool   IsNavPathBlocked(gCNavPath_PS const & a_Path);
    TSBool   IsPrefPathBlocked(gCPrefPath_PS const & a_Path);
    TSBool   IsNavOffsetOutsider(gCNavOffset_PS const & a_Offset, bCPropertyID * a_pArea, bool * a_pIsPath);
    bEResult GetZone(bCVector const & a_vecPoint, bCPropertyID & a_Area, bool & a_bIsPath, bool a_bZonesOnly,
                     bool a_bNegZonesOutside, float a_fMaxDistance) const;
    TSBool   IsNavZoneInConflict(gCNavZone_PS const & a_Zone);
    TSBool   IsNegZoneOutsider(gCNegZone_PS const & a_NegZone, bCPropertyID * a_pZoneID);

private:
    // The zone's walkable area: its polygon less its own negative zones.
    void WalkableArea(gCNavZone_PS const & a_Zone, gCPolygon2D & a_Area);
    // Whether the negative zone belongs to the zone (the zone found at its
    // position within its radius).
    TSBool BelongsTo(gCNegZone_PS const & a_NegZone, gCNavZone_PS const & a_Zone) const;

    gCNavigationMap & m_Map;
};

#endif
