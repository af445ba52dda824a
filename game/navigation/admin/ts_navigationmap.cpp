#include "game/navigation/admin/ts_navigationmap.h"

#include <unordered_set>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/propertysets/ts_aihelper_freepoint_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"

#include "game/navigation/admin/ts_navregistrationlist.h"

namespace
{
    enum EList
    {
        EList_Zones,
        EList_Paths,
        EList_NegZones,
        EList_Circles,
        EList_PrefPaths,
        EList_FreePoints,
        EList_Offsets,
        EList_Interactions,
        EList_Count
    };
} // namespace

// The registered pointers of each list, for the duplicate check.
struct gCNavigationMap::SIndex
{
    std::unordered_set<void const *> m_arrSets[EList_Count];
};

gCNavigationMap::gCNavigationMap() : m_pIndex(new SIndex) {}

gCNavigationMap::~gCNavigationMap()
{
    delete m_pIndex;
}

template <typename T> bEResult gCNavigationMap::Register(TSI32 a_iList, bTValArray<T *> & a_arrList, T * a_pObject)
{
    if (!m_pIndex->m_arrSets[a_iList].insert(a_pObject).second)
        return bEResult_False;
    a_arrList.Add(a_pObject);
    return bEResult_Ok;
}

template <typename T> bEResult gCNavigationMap::Deregister(TSI32 a_iList, bTValArray<T *> & a_arrList, T * a_pObject)
{
    if (m_pIndex->m_arrSets[a_iList].erase(a_pObject) == 0)
        return bEResult_False;
    return g_NavListDeregister(a_arrList, a_pObject);
}

#define TS_NAVMAP_REGISTRATION(NAME, TYPE, LIST, INDEX)                                                                \
    bEResult gCNavigationMap::Register##NAME(TYPE * a_pObject)                                                         \
    {                                                                                                                  \
        return Register(INDEX, LIST, a_pObject);                                                                       \
    }                                                                                                                  \
    bEResult gCNavigationMap::Deregister##NAME(TYPE * a_pObject)                                                       \
    {                                                                                                                  \
        return Deregister(INDEX, LIST, a_pObject);                                                                     \
    }

TS_NAVMAP_REGISTRATION(NavZonePS, gCNavZone_PS, m_arrZones, EList_Zones)
TS_NAVMAP_REGISTRATION(NavPathPS, gCNavPath_PS, m_arrPaths, EList_Paths)
TS_NAVMAP_REGISTRATION(NegZonePS, gCNegZone_PS, m_arrNegZones, EList_NegZones)
TS_NAVMAP_REGISTRATION(CollisionCirclePS, gCCollisionCircle_PS, m_arrCircles, EList_Circles)
TS_NAVMAP_REGISTRATION(PrefPathPS, gCPrefPath_PS, m_arrPrefPaths, EList_PrefPaths)
TS_NAVMAP_REGISTRATION(FreePointPS, gCAIHelper_FreePoint_PS, m_arrFreePoints, EList_FreePoints)
TS_NAVMAP_REGISTRATION(NavOffsetPS, gCNavOffset_PS, m_arrOffsets, EList_Offsets)

bEResult gCNavigationMap::RegisterInteractionPS(gCInteraction_PS * a_pInteraction)
{
    return Register(EList_Interactions, m_arrInteractions, a_pInteraction);
}

bEResult gCNavigationMap::DeregisterInteractionPS(gCInteraction_PS * a_pInteraction)
{
    bEResult const enuResult = Deregister(EList_Interactions, m_arrInteractions, a_pInteraction);
    g_NavListDeregister(m_arrFlee, a_pInteraction);
    return enuResult;
}

TSBool gCNavigationMap::TestPointAgainstFreepoints(bCVector const & a_vecPoint, eCEntity const * a_pArea,
                                                   TSF32 a_fDistance) const
{
    if (!a_pArea)
        return TSTrue;
    for (gCAIHelper_FreePoint_PS * const pPoint : m_arrFreePoints)
    {
        eCGeometryEntity const * const pEntity = pPoint ? pPoint->GetGeometryEntity() : nullptr;
        if (!pEntity)
            continue;
        gCInteraction_PS const * const pInteraction =
            static_cast<gCInteraction_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Interaction));
        if (!pInteraction || pInteraction->GetNavigationZone() != a_pArea)
            continue;
        bCVector const & vecPoint = pEntity->GetWorldPosition();
        TSF32 const      fX       = vecPoint.GetX() - a_vecPoint.GetX();
        TSF32 const      fZ       = vecPoint.GetZ() - a_vecPoint.GetZ();
        if (fX * fX + fZ * fZ < a_fDistance * a_fDistance)
            return TSFalse;
    }
    return TSTrue;
}

bEResult gCNavigationMap::GetZone(bCVector const &, bCPropertyID &, bool &, bool, bool, float) const
{
    // Without a compiled quad grid no cell lists a zone.
    return bEResult_False;
}

bEResult gCNavigationMap::GetZoneFromLists(bTValArray<gCNavZone_PS *> const & a_arrZones,
                                           bTValArray<gCNavPath_PS *> const &, bCVector const & a_vecPoint,
                                           bCPropertyID & a_Area, bool & a_bIsPath, bool a_bZonesOnly,
                                           bool a_bRejectInternalNegZones, float a_fMinimumRadius) const
{
    a_Area                         = bCPropertyID();
    gCNavZone_PS * pBest           = nullptr;
    TSF32          fBestRadius     = -1.0f;
    TSBool         bBestIsPriority = TSFalse;
    for (TSI32 i = 0; i < a_arrZones.GetCount(); ++i)
    {
        gCNavZone_PS * const pZone = a_arrZones[i];
        if (!pZone)
            continue;
        TSF32 const fRadius = pZone->GetRadius();
        if (a_fMinimumRadius > 0.0f && a_fMinimumRadius >= fRadius)
            continue;
        TSBool bInBand   = TSFalse;
        TSBool bPriority = TSFalse;
        pZone->CalcAbsHeightDiffFlagAndPrioFlag(a_vecPoint, bInBand, bPriority);
        if (!bPriority && !(bInBand && !bBestIsPriority))
            continue;
        // The smaller zone wins; of two equal radii the earlier one stays.
        if (pBest && fBestRadius <= fRadius)
            continue;
        bCVector vecCentre = pZone->GetRadiusOffset();
        if (eCGeometryEntity const * const pGeometry = pZone->GetGeometryEntity())
            vecCentre = pGeometry->GetWorldMatrix() * vecCentre;
        TSF32 const fDX = a_vecPoint.GetX() - vecCentre.GetX();
        TSF32 const fDZ = a_vecPoint.GetZ() - vecCentre.GetZ();
        if (fDX * fDX + fDZ * fDZ > fRadius * fRadius)
            continue;
        if (!pZone->Test3DPointInZone(a_vecPoint, TSTrue))
            continue;
        eCEntity const * const pEntity = pZone->GetEntity();
        pBest                          = pZone;
        a_Area                         = pEntity ? pEntity->GetID() : bCPropertyID();
        bBestIsPriority                = bPriority;
        fBestRadius                    = fRadius;
    }
    TSBool bInInternalNegZone = TSFalse;
    if (!a_bZonesOnly && pBest)
        bInInternalNegZone = pBest->Test3DPointInInternalNegZone(a_vecPoint);
    // Paths take over here when their components exist; none can be
    // registered yet, so the path list is always empty.
    if (a_bRejectInternalNegZones && pBest &&
        (bInInternalNegZone || (a_bZonesOnly && pBest->Test3DPointInInternalNegZone(a_vecPoint))))
        a_Area = bCPropertyID();
    if (pBest)
        a_bIsPath = false;
    return bEResult_Ok;
}
