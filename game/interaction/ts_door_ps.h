#ifndef TS_DOOR_PS_H_INCLUDED
#define TS_DOOR_PS_H_INCLUDED

// gCDoor_PS: the component of a door (type 57), open or closed ("Status",
// new doors are closed). Scripts set the status; the component never
// changes it on its own. While a geometry entity of the world carries it,
// the door is registered with the navigation admin, which gives it the
// entity of the navigation path through it and closes that path while the
// door is closed. The path is not stored, not saved and not copied by the
// copy constructor (assignment copies it).
//
// Its own stream data: u16 1, read back and ignored. A save game holds the
// whole component.

#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

enum gEDoorStatus : TSI32
{
    gEDoorStatus_Open   = 0,
    gEDoorStatus_Closed = 1
};
TS_DECLARE_PROPERTY_ENUM(gEDoorStatus)
extern template class GAME_EXPORT bTPropertyContainer<gEDoorStatus>;

class GAME_EXPORT gCDoor_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCDoor_PS, eCEntityPropertySet, eEPropertySetType_Door)

public:
    gCDoor_PS();
    // The declared properties only: the copy has no path.
    gCDoor_PS(gCDoor_PS const & a_Source);
    // The base part, the status and the path.
    gCDoor_PS & operator=(gCDoor_PS const & a_Source);
    // Leaves the navigation admin's list when still in it.
    ~gCDoor_PS() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // Leaves the navigation admin's list when still in it, then the base.
    void                  Destroy() override;
    bEResult              PostInitializeProperties() override;
    TSBool                IsEntityListener() const override; // true
    eEPSSaveGameRelevance GetSaveGameRelevance() override;   // the whole component
    // Registers on its own arrival at a geometry entity, deregisters on its
    // own removal; another component's arrival or removal answers false.
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

    // Open or closed, without change notifications.
    virtual void SetIsOpen(TSBool a_bOpen);

public:
    bTPropertyContainer<gEDoorStatus> const & GetStatus() const { return m_enuStatus; }
    bTPropertyContainer<gEDoorStatus> &       AccessStatus() { return m_enuStatus; }
    void                                      SetStatus(bTPropertyContainer<gEDoorStatus> const & a_enuStatus);
    eCEntityProxy const &                     GetNavPathEntityProxy() const { return m_NavPathEntityProxy; }
    eCEntityProxy &                           GetNavPathEntityProxy() { return m_NavPathEntityProxy; }
    void SetNavPathEntityProxy(eCEntityProxy const & a_Proxy) { m_NavPathEntityProxy = a_Proxy; }

public:
    bTPropertyContainer<gEDoorStatus> m_enuStatus;

private:
    void LeaveNavigation();

private:
    eCEntityProxy m_NavPathEntityProxy;
    TSBool        m_bNavigationRegistered = TSFalse;
};

#endif
