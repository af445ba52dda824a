#include "game/interaction/ts_door_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/admin/ts_navselfregistration.h"

template class bTPropertyContainer<gEDoorStatus>;

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCDoor_PS, eCEntityPropertySet)
{
    bTPropertyContainer<gEDoorStatus>::SetDefault(gEDoorStatus_Open);
    TS_PROPERTY_MEMBER(gCDoor_PS, m_enuStatus, "Status")
        .AddEnumValue("gEDoorStatus_Open", gEDoorStatus_Open)
        .AddEnumValue("gEDoorStatus_Closed", gEDoorStatus_Closed);
}

gCDoor_PS::gCDoor_PS() = default;

gCDoor_PS::gCDoor_PS(gCDoor_PS const & a_Source) : eCEntityPropertySet(a_Source) {}

gCDoor_PS::~gCDoor_PS() = default;

TSU16 gCDoor_PS::GetVersion() const
{
    return 1;
}

TSBool gCDoor_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool gCDoor_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, 1);
}

TSBool gCDoor_PS::IsEntityListener() const
{
    return TSTrue;
}

TSBool gCDoor_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    return g_NavRegisterOnOwnEvent(
        *this, a_Event, [this](gCNavigationAdmin & a_Admin) { a_Admin.RegisterDoorPS(this); },
        [this](gCNavigationAdmin & a_Admin) { a_Admin.DeregisterDoorPS(this); });
}

void gCDoor_PS::SetStatus(bTPropertyContainer<gEDoorStatus> const & a_enuStatus)
{
    NotifyPropertyValueChangedEnterEx("Status", TSFalse);
    m_enuStatus = a_enuStatus;
    NotifyPropertyValueChangedExitEx("Status", TSFalse);
}
