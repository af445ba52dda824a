#ifndef TS_NAVMAPENTITIES_H_INCLUDED
#define TS_NAVMAPENTITIES_H_INCLUDED

// Navigation objects on entities for the map's tests, fuzz targets and
// benchmarks: square zones and straight paths on entities at the origin,
// each with a random identifier, registered with a map. The entities need
// a scene admin (a started application). The caller keeps the entities it
// is handed and destroys them when it is done.

#include <initializer_list>
#include <string>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"

// The stakes of a square of the corner and side given.
inline bTValArray<bCVector> g_NavMapSquare(TSF32 a_fX, TSF32 a_fZ, TSF32 a_fSide)
{
    bTValArray<bCVector> arrStakes;
    arrStakes.Add(bCVector(a_fX, 0, a_fZ));
    arrStakes.Add(bCVector(a_fX + a_fSide, 0, a_fZ));
    arrStakes.Add(bCVector(a_fX + a_fSide, 0, a_fZ + a_fSide));
    arrStakes.Add(bCVector(a_fX, 0, a_fZ + a_fSide));
    return arrStakes;
}

// A new entity at the origin that carries the component (its reference
// passes to the entity).
inline eCDynamicEntity * g_NavMapAttach(eCEntityPropertySet * a_pSet)
{
    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    bCMatrix matWorld;
    matWorld.SetIdentity();
    pEntity->SetWorldMatrix(matWorld);
    bCPropertyID ID;
    ID.CreateRandom();
    pEntity->SetID(ID);
    pEntity->AddPropertySet(a_pSet);
    a_pSet->ReleaseReference();
    return pEntity;
}

inline gCNavZone_PS & g_NavMapAddZone(gCNavigationMap & a_Map, std::vector<eCDynamicEntity *> & a_arrEntities,
                                      TSF32 a_fX, TSF32 a_fZ, TSF32 a_fSide)
{
    gCNavZone_PS * const pZone = new gCNavZone_PS;
    pZone->PostInitializeProperties();
    pZone->AccessPoint() = g_NavMapSquare(a_fX, a_fZ, a_fSide);
    a_arrEntities.push_back(g_NavMapAttach(pZone));
    pZone->OnStakesChanged();
    a_Map.RegisterNavZonePS(pZone);
    return *pZone;
}

// A path through the points, each of the radius given, whose ends name the
// zones (either may be null).
inline gCNavPath_PS & g_NavMapAddPath(gCNavigationMap & a_Map, std::vector<eCDynamicEntity *> & a_arrEntities,
                                      std::vector<bCVector> const & a_arrPoints, TSF32 a_fRadius,
                                      gCNavZone_PS * a_pZoneA, gCNavZone_PS * a_pZoneB)
{
    gCNavPath_PS * const pPath = new gCNavPath_PS;
    pPath->PostInitializeProperties();
    for (bCVector const & vecPoint : a_arrPoints)
    {
        pPath->AccessPoint().Add(vecPoint);
        pPath->AccessRadius().Add(a_fRadius);
    }
    a_arrEntities.push_back(g_NavMapAttach(pPath));
    if (a_pZoneA)
        pPath->AccessZoneAEntityProxy().SetEntity(a_pZoneA->GetEntity());
    if (a_pZoneB)
        pPath->AccessZoneBEntityProxy().SetEntity(a_pZoneB->GetEntity());
    a_Map.RegisterNavPathPS(pPath);
    return *pPath;
}

// A new entity at the position (its local and world matrix, as updates of
// the entity start from the local one) that carries the components (their
// references pass to the entity).
inline eCDynamicEntity * g_NavMapPlace(std::vector<eCDynamicEntity *> & a_arrEntities, bCVector const & a_vecPosition,
                                       std::initializer_list<eCEntityPropertySet *> a_arrSets)
{
    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    bCMatrix matWorld;
    matWorld.SetIdentity();
    matWorld.AccessTranslation() = a_vecPosition;
    pEntity->SetLocalMatrix(matWorld);
    pEntity->SetWorldMatrix(matWorld);
    bCPropertyID ID;
    ID.CreateRandom();
    pEntity->SetID(ID);
    for (eCEntityPropertySet * pSet : a_arrSets)
    {
        pEntity->AddPropertySet(pSet);
        pSet->ReleaseReference();
    }
    a_arrEntities.push_back(pEntity);
    return pEntity;
}

// The text of a navigation report of the test world, read back string by
// string, each piece after a "|"; "<no report>" when there is none.
inline std::string g_NavMapReport(char const * a_pcSuffix)
{
    eCArchiveFile File;
    std::string   strText;
    if (!eCArchiveManager::GetInstance().GetFile(bCString((std::string("_TestWorld") + a_pcSuffix).c_str()), File) ||
        !File.Open(bEArchiveFileAccessMode_Read))
        return "<no report>";
    while (File.GetRemainingSize() > 0 && !File.IsFailed())
    {
        // The body holds the pieces; the string table follows it.
        bCString strPiece;
        File.Read(strPiece);
        if (strPiece.IsEmpty())
            break;
        strText += std::string("|") + strPiece.GetText();
    }
    File.Close();
    return strText;
}

inline void g_NavMapDestroy(std::vector<eCDynamicEntity *> & a_arrEntities)
{
    for (eCDynamicEntity * pEntity : a_arrEntities)
    {
        pEntity->Destroy();
        pEntity->ReleaseReference();
    }
    a_arrEntities.clear();
}

#endif
