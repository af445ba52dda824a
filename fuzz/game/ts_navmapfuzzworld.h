#ifndef TS_NAVMAPFUZZWORLD_H_INCLUDED
#define TS_NAVMAPFUZZWORLD_H_INCLUDED

// The small world the compiled navigation map targets read into: three
// zones, two paths, a negative zone, a collision circle, a preferred path
// and two free points of interactions on entities, registered with one map
// and compiled in memory once.
// Its seeds are files the writer makes for an empty world and for it, an
// old version and a truncated file.

#include <string>
#include <vector>

#include "bedrock/kernel/ts_stream.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/admin/ts_navigationmap_compiler.h"
#include "game/navigation/admin/ts_navigationmaptester.h"
#include "game/navigation/propertysets/ts_aihelper_freepoint_ps.h"
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_negzone_ps.h"
#include "game/navigation/propertysets/ts_prefpath_ps.h"
#include "tests/game/ts_navmapentities.h"
#include "winframe/ts_memorystream.h"

class CNavMapFuzzWorld
{
public:
    explicit CNavMapFuzzWorld(TSBool a_bEmpty) : m_Tester(m_Map), m_Compiler(m_Map)
    {
        m_Compiler.SetNavigationTester(&m_Tester);
        if (!a_bEmpty)
        {
            gCNavZone_PS & West  = g_NavMapAddZone(m_Map, m_arrEntities, 0, 0, 1000);
            gCNavZone_PS & East  = g_NavMapAddZone(m_Map, m_arrEntities, 30000, 0, 1000);
            gCNavZone_PS & North = g_NavMapAddZone(m_Map, m_arrEntities, 0, 30000, 1000);
            g_NavMapAddPath(m_Map, m_arrEntities, {bCVector(500, 0, 500), bCVector(30500, 0, 500)}, 50.0f, &West,
                            &East);
            g_NavMapAddPath(m_Map, m_arrEntities, {bCVector(500, 0, 500), bCVector(500, 0, 30500)}, 50.0f, &West,
                            &North);
            gCNegZone_PS * const pNegZone = new gCNegZone_PS;
            pNegZone->AccessPoint()       = g_NavMapSquare(300, 300, 100);
            m_arrEntities.push_back(g_NavMapAttach(pNegZone));
            pNegZone->OnStakesChanged();
            m_Map.RegisterNegZonePS(pNegZone);
            gCCollisionCircle_PS * const pCircle = new gCCollisionCircle_PS;
            pCircle->PostInitializeProperties();
            pCircle->AccessOffset().Add(bCVector(700, 0, 700));
            pCircle->AccessRadius().Add(50.0f);
            m_arrEntities.push_back(g_NavMapAttach(pCircle));
            pCircle->AccessZoneEntityProxies().AddNew().SetEntity(West.GetEntity());
            m_Map.RegisterCollisionCirclePS(pCircle);
            gCPrefPath_PS * const pPrefPath = new gCPrefPath_PS;
            pPrefPath->AccessPoint().Add(bCVector(100, 0, 100));
            pPrefPath->AccessPoint().Add(bCVector(900, 0, 100));
            pPrefPath->AccessPointRadius().Add(40.0f);
            pPrefPath->AccessPointRadius().Add(40.0f);
            m_arrEntities.push_back(g_NavMapAttach(pPrefPath));
            pPrefPath->AccessZoneEntityProxy().SetEntity(West.GetEntity());
            m_Map.RegisterPrefPathPS(pPrefPath);
            // A bench in the west zone with a free point beside it, and a
            // free point outside every area.
            for (bCVector const & vecAt : {bCVector(400, 0, 800), bCVector(5000, 0, 5000)})
            {
                gCInteraction_PS * const        pInteraction = new gCInteraction_PS;
                gCAIHelper_FreePoint_PS * const pPoint       = new gCAIHelper_FreePoint_PS;
                g_NavMapPlace(m_arrEntities, vecAt, {pInteraction, pPoint});
                m_Map.RegisterInteractionPS(pInteraction);
                m_Map.RegisterFreePointPS(pPoint);
            }
        }
        m_Compiler.CompileStaticNavigationScene(TSFalse, bCString(), TSTrue);
    }

    // The archive the writer makes of the map.
    std::string Written()
    {
        CFXMemoryStream Content;
        eCArchiveFile   File;
        if (File.OpenFromStream(Content, bEArchiveFileAccessMode_Write))
        {
            m_Compiler.WriteListsTo(File, bCDateTime());
            File.Close();
        }
        return std::string(reinterpret_cast<char const *>(Content.GetData()), Content.GetSize());
    }

    gCNavigationMap &         Map() { return m_Map; }
    gCNavigationMapCompiler & Compiler() { return m_Compiler; }

private:
    // The entities live as long as the process.
    std::vector<eCDynamicEntity *> m_arrEntities;
    gCNavigationMap                m_Map;
    gCNavigationMapTester          m_Tester;
    gCNavigationMapCompiler        m_Compiler;
};

// The small world of the process, made on first use.
inline CNavMapFuzzWorld & g_NavMapFuzzWorld()
{
    static CNavMapFuzzWorld * const s_pWorld = new CNavMapFuzzWorld(TSFalse);
    return *s_pWorld;
}

inline void g_WriteNavMapSeeds(char const * a_pcFolder, CNavMapFuzzWorld & a_World)
{
    CNavMapFuzzWorld  Empty(TSTrue);
    std::string const strSmall = a_World.Written();
    g_WriteFuzzSeed(a_pcFolder, "empty", Empty.Written());
    g_WriteFuzzSeed(a_pcFolder, "small", strSmall);
    std::string       strOld = strSmall;
    std::size_t const uBody  = strOld.find("TS3-NAV-MAP");
    if (uBody != std::string::npos)
    {
        strOld[uBody + 11] = 5;
        g_WriteFuzzSeed(a_pcFolder, "version5", strOld);
    }
    g_WriteFuzzSeed(a_pcFolder, "truncated", strSmall.substr(0, strSmall.size() / 2));
}

// An archive of the fuzz bytes, read by the function given.
template <typename F> void g_ReadNavMapArchive(std::uint8_t const * a_pData, std::size_t a_Size, F const & a_Read)
{
    CFXMemoryStream Content(a_pData, static_cast<TSU32>(a_Size));
    eCArchiveFile   File;
    if (!File.OpenFromStream(Content, bEArchiveFileAccessMode_Read))
        return;
    a_Read(File);
    File.Close();
}

#endif
