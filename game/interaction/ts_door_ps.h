#ifndef TS_DOOR_PS_H_INCLUDED
#define TS_DOOR_PS_H_INCLUDED

// gCDoor_PS: the component of a door (type 57). Only what the navigation
// reads is here so far: "Status" (open or closed), the navigation path the
// door blocks, and the registration with the navigation admin while a
// geometry entity carries it. The doors' own work completes the class in
// place.
//
// Its own stream data so far: u16 1, then the base's.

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
    gCDoor_PS(gCDoor_PS const & a_Source);
    ~gCDoor_PS() override;

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
    TSBool IsEntityListener() const override; // true
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

public:
    bTPropertyContainer<gEDoorStatus> const & GetStatus() const { return m_enuStatus; }
    bTPropertyContainer<gEDoorStatus> &       AccessStatus() { return m_enuStatus; }
    void                                      SetStatus(bTPropertyContainer<gEDoorStatus> const & a_enuStatus);
    eCEntityProxy const &                     GetNavPathEntityProxy() const { return m_NavPathEntityProxy; }
    void SetNavPathEntityProxy(eCEntityProxy const & a_Proxy) { m_NavPathEntityProxy = a_Proxy; }

public:
    bTPropertyContainer<gEDoorStatus> m_enuStatus;

private:
    eCEntityProxy m_NavPathEntityProxy;
};

#endif
