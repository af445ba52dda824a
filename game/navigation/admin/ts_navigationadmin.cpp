#include "game/navigation/admin/ts_navigationadmin.h"

#include <cstdint>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_moduleaccess.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/navigation/admin/ts_navigationmaptester.h"
#include "game/navigation/admin/ts_navregistrationlist.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_waterzone_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCNavigationAdmin, eCEngineComponentBase)

TSI32 g_NavScriptDepth(TSF32 a_fDepth)
{
    // Cut toward zero; a value no 32-bit integer holds (NaN included) gives
    // the smallest one, as the scripts have always been handed.
    if (!(a_fDepth > -2147483648.0f && a_fDepth < 2147483648.0f))
        return INT32_MIN;
    return static_cast<TSI32>(a_fDepth);
}

gCNavigationAdmin * gCNavigationAdmin::GetInstance()
{
    static eTModuleAccessor<gCNavigationAdmin> s_Accessor("gCNavigationAdmin");
    return s_Accessor.Get();
}

gCNavigationAdmin::gCNavigationAdmin() : m_pTester(new gCNavigationMapTester(m_Map))
{
    g_RegisterGameComponent(*this, "gCNavigationAdmin");
}

gCNavigationAdmin::~gCNavigationAdmin()
{
    delete m_pTester;
}

TSU16 gCNavigationAdmin::GetVersion() const
{
    return 1;
}

TSI32 gCNavigationAdmin::CompileNavigationScene(TSBool, bCString const &, TSBool)
{
    return 0;
}

bEResult gCNavigationAdmin::RegisterWaterZonePS(gCWaterZone_PS * a_pZone)
{
    return g_NavListRegister(m_arrWaterZones, a_pZone);
}

bEResult gCNavigationAdmin::DeregisterWaterZonePS(gCWaterZone_PS * a_pZone)
{
    return g_NavListDeregister(m_arrWaterZones, a_pZone);
}

bEResult gCNavigationAdmin::RegisterDoorPS(gCDoor_PS * a_pDoor)
{
    return g_NavListRegister(m_arrDoors, a_pDoor);
}

bEResult gCNavigationAdmin::DeregisterDoorPS(gCDoor_PS * a_pDoor)
{
    return g_NavListDeregister(m_arrDoors, a_pDoor);
}

bEResult gCNavigationAdmin::RegisterAnchorPS(gCAnchor_PS * a_pAnchor)
{
    return g_NavListRegister(m_arrAnchors, a_pAnchor);
}

bEResult gCNavigationAdmin::DeregisterAnchorPS(gCAnchor_PS * a_pAnchor)
{
    return g_NavListDeregister(m_arrAnchors, a_pAnchor);
}

bEResult gCNavigationAdmin::RegisterNavigationPS(gCNavigation_PS * a_pNavigation)
{
    // The zone look-up that follows while a game runs comes with the
    // navigation component's zone properties; the map cannot answer it
    // before its first compilation anyway.
    return g_NavListRegister(m_arrNavigations, a_pNavigation);
}

bEResult gCNavigationAdmin::DeregisterNavigationPS(gCNavigation_PS * a_pNavigation)
{
    return g_NavListDeregister(m_arrNavigations, a_pNavigation);
}

bEResult gCNavigationAdmin::RegisterNavigationPSInROI(gCNavigation_PS * a_pNavigation)
{
    return g_NavListRegister(m_arrInRange, a_pNavigation);
}

bEResult gCNavigationAdmin::DeregisterNavigationPSInROI(gCNavigation_PS * a_pNavigation)
{
    return g_NavListDeregister(m_arrInRange, a_pNavigation);
}

TSBool gCNavigationAdmin::DetectWaterContact(gCNavigation_PS * a_pNavigation, bCVector const & a_vecPosition,
                                             TSF32 * a_pDepth)
{
    for (TSI32 i = 0; i < m_arrWaterZones.GetCount(); ++i)
    {
        gCWaterZone_PS * pZone = m_arrWaterZones[i];
        if (!pZone)
            continue;
        for (TSI32 iSub = 0; iSub < pZone->GetSubZoneCount(); ++iSub)
        {
            if (!pZone->Test3DPointInWaterAABBox(iSub, a_vecPosition) ||
                !pZone->Test3DPointInWaterRadius(iSub, a_vecPosition))
                continue;
            TSF32 const fDepth = pZone->GetUnderWaterDepth(iSub, a_vecPosition);
            if (!(fDepth < 0.0f) || !(pZone->GetDepthRange() > -fDepth) ||
                !pZone->Test3DPointInCoveringZone(iSub, a_vecPosition))
                continue;
            if (a_pNavigation)
            {
                a_pNavigation->SetUnderWaterDepth(fDepth);
                a_pNavigation->SetLastWaterContactEntityProxy(eCEntityProxy(pZone->GetEntity()));
                if (pZone->GetOnContact().IsValid())
                {
                    eCEntity * const pCharacter = a_pNavigation->GetEntity();
                    pZone->GetOnContact().CallScript(pCharacter, pCharacter, g_NavScriptDepth(fDepth));
                }
            }
            if (a_pDepth)
                *a_pDepth = fDepth;
            return TSTrue;
        }
    }
    if (a_pNavigation)
        a_pNavigation->SetUnderWaterDepth(0.0f);
    if (a_pDepth)
        *a_pDepth = 0.0f;
    return TSFalse;
}
