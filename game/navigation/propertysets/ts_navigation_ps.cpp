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
