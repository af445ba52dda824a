#ifndef TS_NAVIGATIONMAP_COMPILER_H_INCLUDED
#define TS_NAVIGATIONMAP_COMPILER_H_INCLUDED

// gCNavigationMapCompiler: turns the navigation objects registered with a
// navigation map into the map's compiled part. It stores the tester's
// verdicts on the objects, attaches negative zones, collision circles and
// preferred paths to their zones, computes where each path enters its
// zones, builds the quad grid and the link graph and numbers the connected
// nets of zones and paths.
//
// The compiler holds the map it was made for and the tester (not owned,
// null until SetNavigationTester); nothing else lasts between calls.

#include <cstddef>

#include "bedrock/kernel/ts_datetime.h"
#include "bedrock/kernel/ts_result.h"
#include "bedrock/kernel/ts_string.h"
#include "game_export.h"

class eCArchiveFile;
class eCEntity;
class eCEntityPropertySet;
class gCNavigationMap;
class gCNavigationMapTester;
class gCNavPath_PS;
class gCNavZone_PS;
template <typename T> class bTObjArray;

class GAME_EXPORT gCNavigationMapCompiler
{
public:
    explicit gCNavigationMapCompiler(gCNavigationMap & a_Map);
    gCNavigationMapCompiler(gCNavigationMapCompiler const & a_Source) = default;
    virtual ~gCNavigationMapCompiler();
    // From the memory admin; no block is a fatal error (ts_navallocation.h).
    static void * operator new(std::size_t a_Size) noexcept;
    static void * operator new(std::size_t a_Size, char const * a_pcTypeName, char const * a_pcObjectName,
                               char const * a_pcFile, TSI32 a_iLine) noexcept;
    static void   operator delete(void * a_pBlock) noexcept;
    static void   operator delete(void * a_pBlock, char const *, char const *, char const *, TSI32) noexcept;
    gCNavigationMapCompiler & operator=(gCNavigationMapCompiler const &) = delete;

public:
    bEResult SetNavigationTester(gCNavigationMapTester * a_pTester);
    // Reads the compiled map file unless a recompilation is forced (or,
    // without skipStaleCheck, the file is stale); compiles in memory when
    // that read fails. The map's identifier map and flee list are rebuilt
    // either way. Success, except when a recompilation was asked for and
    // could not run (no tester).
    bEResult CompileStaticNavigationScene(TSBool a_bForceRecompile, bCString const & a_strFolder,
                                          TSBool a_bSkipStaleCheck);
    // The compiled map file's name: "compiled_navigation_" + the current
    // project's active world + ".xnav".
    static bCString GetCompiledFileName();
    // The body of the compiled map file into an archive open for writing.
    bEResult WriteListsTo(eCArchiveFile & a_File, bCDateTime const & a_Time);
    // Reads a compiled map from an archive open for reading. The whole body
    // is read and checked first; a file that is damaged anywhere leaves the
    // map and its objects as they were (failure, with a fault report naming
    // the file). A wrong magic fails silently; a version below 6 shows the
    // message box first.
    bEResult ReadListsFrom(eCArchiveFile & a_File);
    // Whether the header of the archive differs from what the map would be
    // compiled to (magic, version, modification time, six counts).
    TSBool RecompilationNeededFor(eCArchiveFile & a_File, bCDateTime const & a_Time);

    // The three points of one end of a path where it enters the zone, in
    // the path's local frame.
    bEResult RunIntersectionDetection(TSBool a_bZoneA, gCNavPath_PS * a_pPath, gCNavZone_PS * a_pZone);

    // A report line: the start given, the entity's position cut to integers,
    // its sector's file base name ("N/A" without one), optionally its name,
    // and its identifier; names are appended as plain text.
    static bCString ReportLine(char const * a_pcStart, eCEntityPropertySet const & a_Set, TSBool a_bWithName);
    static bCString SectorName(eCEntity const * a_pEntity);

protected:
    bEResult   CreatePSObjects();
    bCDateTime GetLatestModificationTime();
    TSBool     RecompilationNeeded(bCString const & a_strFolder, bCDateTime const & a_Time);
    // The compiled map file under "Data/Compiled/Navigation/": written to a
    // new file that replaces the old one only when complete.
    bEResult ReadLists();
    bEResult WriteLists(bCString const & a_strFolder, bCDateTime const & a_Time);
    bEResult RecompileStaticNavigationScene(TSBool a_bWriteFile, bCString const & a_strFolder,
                                            bCDateTime const & a_Time);
    bEResult RunQuadDetection();
    bEResult RunZoneDetectionForAllNegZones(bTObjArray<bCString> & a_arrCritical, bTObjArray<bCString> & a_arrIllegal);
    bEResult RunZoneDetectionForAllNavPaths(bTObjArray<bCString> & a_arrCritical, bTObjArray<bCString> & a_arrIllegal);
    bEResult RunZoneDetectionForAllPrefPaths(bTObjArray<bCString> & a_arrCritical, bTObjArray<bCString> & a_arrIllegal);
    bEResult RunZoneDetectionForAllCCs();
    // The navigation zone of every interaction that stands still: free
    // points and offsets by their verdicts (free points report the critical
    // ones), other objects by the entity look-up; NPCs and items are left
    // alone.
    bEResult RunZoneDetectionForAllInteracts(bTObjArray<bCString> & a_arrCriticalFreePoints);
    bEResult ResetLists();
    bEResult BuildLists(bTObjArray<bCString> & a_arrCriticalCircles, bTObjArray<bCString> & a_arrTouchedPaths);
    bEResult RegisterAllNavHelpers(bTObjArray<bCString> & a_arrCriticalCircles,
                                   bTObjArray<bCString> & a_arrTouchedPaths);
    bEResult CalculatePathZoneIntersections();
    bEResult BuildMap();
    // Numbers the nets; the cluster report is written when asked for.
    bEResult DetectNetIndices(bCString const & a_strFolder, TSBool a_bWriteReport = TSTrue);
    bEResult
             WriteCriticalNavObjects(bCString & a_strFolder, bTObjArray<bCString> & a_arrCriticalPaths,
                                     bTObjArray<bCString> & a_arrIllegalPaths, bTObjArray<bCString> & a_arrCriticalNegZones,
                                     bTObjArray<bCString> & a_arrIllegalNegZones, bTObjArray<bCString> & a_arrCriticalPrefPaths,
                                     bTObjArray<bCString> & a_arrIllegalPrefPaths,
                                     bTObjArray<bCString> & a_arrCriticalFreePoints, bTObjArray<bCString> & a_arrCriticalCircles,
                                     bTObjArray<bCString> & a_arrTouchedPaths, bTObjArray<bCString> & a_arrIllegalZones);
    bEResult WriteNavZoneObjects(bCString & a_strFolder, bTObjArray<bCString> & a_arrClusters);

    gCNavigationMap &       AccessMap() { return m_Map; }
    gCNavigationMapTester * GetTester() const { return m_pTester; }

private:
    gCNavigationMap &       m_Map;
    gCNavigationMapTester * m_pTester;
};

#endif
