#ifndef TS_SCEWRITER_H_INCLUDED
#define TS_SCEWRITER_H_INCLUDED

// Our own writer of navigation test scenes (SCE text) from a scene in
// memory: the header, the four flag fields, zones (navigation zones and
// negative zones of the three shapes) and paths (navigation and preferred
// paths), every value as "key = value" and points as "(x;y;z)" in the
// file's axes (Z up).

#include <array>
#include <string>
#include <vector>

namespace scewriter
{
    typedef std::array<float, 3> Vec3;

    struct SZone
    {
        std::string       m_strName;
        std::string       m_strKind = "ZONE_POSITIVE"; // or "ZONE_NEGATIVE"
        std::string       m_strParent;                 // negative zones
        std::string       m_strShape        = "*NGON"; // negative zones: "*CYLINDER", "*NCYLINDER", "*NGON"
        Vec3              m_vecLocation     = {0, 0, 0};
        float             m_fRadius         = 100.0f;
        Vec3              m_vecSecondCentre = {0, 0, 0}; // "*NCYLINDER"
        float             m_fSecondRadius   = 50.0f;
        int               m_iClockwise      = 1;
        std::vector<Vec3> m_arrPoints; // relative to the location
    };

    struct SPath
    {
        std::string        m_strName;
        std::string        m_strKind = "PATH_STANDARD"; // or "PATH_PREFERRED"
        std::string        m_strFromZone;
        std::string        m_strToZone; // standard paths
        std::vector<Vec3>  m_arrPoints; // absolute
        std::vector<float> m_arrRadii;
    };

    struct SScene
    {
        bool               m_bFlags            = true;
        Vec3               m_vecStart          = {0, 0, 0};
        Vec3               m_vecStartDir       = {0, 1, 0};
        Vec3               m_vecDestination    = {500, 0, 0};
        Vec3               m_vecDestinationDir = {1, 0, 0};
        std::vector<SZone> m_arrZones;
        std::vector<SPath> m_arrPaths;
        bool               m_bPathsFirst = false; // every path record before the zones
    };

    std::string Write(SScene const & a_Scene);

    // The import tool's sample scene: two zones, one negative zone, a path
    // of four points, a preferred path, the four flag fields.
    SScene MakeNavTestScene();
    // A scene of the given zones of the given points each (the benchmarks').
    SScene MakeZoneField(int a_iZones, int a_iPoints);
} // namespace scewriter

#endif
