#include "game/navigation/admin/ts_navigationmap.h"

#include "game/navigation/admin/ts_navregistrationlist.h"

gCNavigationMap::gCNavigationMap()  = default;
gCNavigationMap::~gCNavigationMap() = default;

#define TS_NAVMAP_REGISTRATION(NAME, TYPE, LIST)                                                                       \
    bEResult gCNavigationMap::Register##NAME(TYPE * a_pObject)                                                         \
    {                                                                                                                  \
        return g_NavListRegister(LIST, a_pObject);                                                                     \
    }                                                                                                                  \
    bEResult gCNavigationMap::Deregister##NAME(TYPE * a_pObject)                                                       \
    {                                                                                                                  \
        return g_NavListDeregister(LIST, a_pObject);                                                                   \
    }

TS_NAVMAP_REGISTRATION(NavZonePS, gCNavZone_PS, m_arrZones)
TS_NAVMAP_REGISTRATION(NavPathPS, gCNavPath_PS, m_arrPaths)
TS_NAVMAP_REGISTRATION(NegZonePS, gCNegZone_PS, m_arrNegZones)
TS_NAVMAP_REGISTRATION(CollisionCirclePS, gCCollisionCircle_PS, m_arrCircles)
TS_NAVMAP_REGISTRATION(PrefPathPS, gCPrefPath_PS, m_arrPrefPaths)
TS_NAVMAP_REGISTRATION(FreePointPS, gCAIHelper_FreePoint_PS, m_arrFreePoints)
TS_NAVMAP_REGISTRATION(NavOffsetPS, gCNavOffset_PS, m_arrOffsets)

bEResult gCNavigationMap::RegisterInteractionPS(gCInteraction_PS * a_pInteraction)
{
    return g_NavListRegister(m_arrInteractions, a_pInteraction);
}

bEResult gCNavigationMap::DeregisterInteractionPS(gCInteraction_PS * a_pInteraction)
{
    bEResult const enuResult = g_NavListDeregister(m_arrInteractions, a_pInteraction);
    g_NavListDeregister(m_arrFlee, a_pInteraction);
    return enuResult;
}

bEResult gCNavigationMap::GetZone(bCVector const &, bCPropertyID &, bool &, bool, bool, float) const
{
    // Without a compiled quad grid no cell lists a zone.
    return bEResult_False;
}
