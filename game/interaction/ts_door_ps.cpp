/*
 * Holds a door's status as an enum property and keeps the component in step with the navigation
 * admin's list of doors. Entity events reach OnListenEntityEvent, whose two callbacks register or
 * deregister the door and set m_bNavigationRegistered to match. Destroy and the destructor both go
 * through LeaveNavigation, which acts on that flag, so a door already taken out by its own event
 * is not taken out twice.
 */
#include "game/interaction/ts_door_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/admin/ts_navselfregistration.h"

// The header declares this instantiation extern, so the container's members are emitted here;
// without this line its users would not link.
template class bTPropertyContainer<gEDoorStatus>;

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCDoor_PS, eCEntityPropertySet)
{
    bTPropertyContainer<gEDoorStatus>::SetDefault(gEDoorStatus_Closed);
    TS_PROPERTY_MEMBER(gCDoor_PS, m_enuStatus, "Status", "Common", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEDoorStatus_Open", gEDoorStatus_Open)
        .AddEnumValue("gEDoorStatus_Closed", gEDoorStatus_Closed);
}

namespace
{
    constexpr TSU16 g_u16DoorVersion = 1;
} // namespace

gCDoor_PS::gCDoor_PS() : m_enuStatus(gEDoorStatus_Closed) {}

gCDoor_PS::gCDoor_PS(gCDoor_PS const & a_Source) : eCEntityPropertySet(), m_enuStatus(gEDoorStatus_Closed)
{
    CopyFrom(a_Source, TSFalse);
}

gCDoor_PS & gCDoor_PS::operator=(gCDoor_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    // The registration flag is left out of the assignment: it tells whether this object's own
    // pointer is in the admin's list, and copying another door does not change that.
    eCEntityPropertySet::operator=(a_Source);
    m_enuStatus          = a_Source.m_enuStatus;
    m_NavPathEntityProxy = a_Source.m_NavPathEntityProxy;
    return *this;
}

gCDoor_PS::~gCDoor_PS()
{
    LeaveNavigation();
}

TSU16 gCDoor_PS::GetVersion() const
{
    return g_u16DoorVersion;
}

TSBool gCDoor_PS::OnRead(bCIStream & a_Stream)
{
    // Any version word is taken.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool gCDoor_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16DoorVersion);
    return TSTrue;
}

bEResult gCDoor_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCDoor_PS::Destroy()
{
    // The admin's list holds a raw pointer: a door that goes without its
    // removal event must not stay in it.
    LeaveNavigation();
    eCEntityPropertySet::Destroy();
}

bEResult gCDoor_PS::PostInitializeProperties()
{
    return eCEntityPropertySet::PostInitializeProperties();
}

TSBool gCDoor_PS::IsEntityListener() const
{
    return TSTrue;
}

eCEntityPropertySet::eEPSSaveGameRelevance gCDoor_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_Object;
}

TSBool gCDoor_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    return g_NavRegisterOnOwnEvent(
        *this, a_Event,
        [this](gCNavigationAdmin & a_Admin)
        {
            a_Admin.RegisterDoorPS(this);
            m_bNavigationRegistered = TSTrue;
        },
        [this](gCNavigationAdmin & a_Admin)
        {
            a_Admin.DeregisterDoorPS(this);
            m_bNavigationRegistered = TSFalse;
        });
}

void gCDoor_PS::SetIsOpen(TSBool a_bOpen)
{
    m_enuStatus = a_bOpen ? gEDoorStatus_Open : gEDoorStatus_Closed;
}

void gCDoor_PS::SetStatus(bTPropertyContainer<gEDoorStatus> const & a_enuStatus)
{
    // The two calls bracket the change and must use the name under which the property is
    // registered above.
    NotifyPropertyValueChangedEnterEx("Status", TSFalse);
    m_enuStatus = a_enuStatus;
    NotifyPropertyValueChangedExitEx("Status", TSFalse);
}

void gCDoor_PS::LeaveNavigation()
{
    if (!m_bNavigationRegistered)
        return;
    // Cleared before the call, so a destructor that follows Destroy returns at the test above.
    // Without an admin there is no list to leave.
    m_bNavigationRegistered = TSFalse;
    if (gCNavigationAdmin * pAdmin = gCNavigationAdmin::GetInstance())
        pAdmin->DeregisterDoorPS(this);
}
