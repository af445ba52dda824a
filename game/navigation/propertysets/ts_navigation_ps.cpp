#include "game/navigation/propertysets/ts_navigation_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCNavigation_PS, eCEntityPropertySet)

gCNavigation_PS::gCNavigation_PS()
{
    m_LastObstacleID.Invalidate();
    m_ObstacleEvadeSwitch.Clear();
    m_NPCEvadeSwitch.Clear();
}

gCNavigation_PS::~gCNavigation_PS() = default;

void gCNavigation_PS::UpdateInteractObject() {}

void gCNavigation_PS::UpdateZoneIDs(TSBool) {}

void gCNavigation_PS::Reset(TSBool, TSBool a_bUpdateZones, TSBool a_bClearObstacleSwitch)
{
    m_arrCurrentNavPath.RemoveAll();
    m_iLastNegZoneStake      = -1;
    m_pPreferredPathPSObject = nullptr;
    m_pNavigationPath        = nullptr;
    m_bIsOnDestination       = TSFalse;
    SetInteractObject(nullptr);
    m_enuGotoStatus = gEGotoStatus_GotoReset;
    m_LastObstacleID.Invalidate();
    if (a_bClearObstacleSwitch)
        m_ObstacleEvadeSwitch.Clear();
    if (a_bUpdateZones)
        m_NPCEvadeSwitch.Clear();
}
