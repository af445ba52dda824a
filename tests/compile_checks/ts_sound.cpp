// expect: compiles
//
// The forms that must compile, with the flags of the checks above: a chain
// of reflective classes, a class below a base without record of its own
// (bCEvent answers with the record of bCObjectRefBase), each implement
// macro, and properties.

#include "bedrock/propertysystem/ts_propertytemplates.h"

enum gEDoorState : TSI32
{
    gEDoorState_Shut = 0,
    gEDoorState_Open = 1
};
TS_DECLARE_PROPERTY_ENUM(gEDoorState)

class gCThing : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCThing, bCObjectRefBase)
public:
    ~gCThing() override = 0;
};
gCThing::~gCThing() = default;
TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT(gCThing, bCObjectRefBase)

class gCPortal : public gCThing
{
    TS_DECLARE_PROPERTYOBJECT(gCPortal, gCThing)
public:
    TSI32 m_iWidth = 0;
};
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCPortal, gCThing)
{
    TS_PROPERTY_MEMBER(gCPortal, m_iWidth, "Width");
}

class gCDoor : public gCPortal
{
    TS_DECLARE_PROPERTYOBJECT(gCDoor, gCPortal)
public:
    bTPropertyContainer<gEDoorState> m_enuState;

private:
    gCDoor() = default; // the record reaches it all the same
};
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES_EX(gCDoor, gCPortal, 0, "Door", "A door")
{
    TS_PROPERTY_MEMBER(gCDoor, m_enuState, "State")
        .AddEnumValue("gEDoorState_Shut", gEDoorState_Shut)
        .AddEnumValue("gEDoorState_Open", gEDoorState_Open);
}

class gCKnock : public bCEvent
{
    TS_DECLARE_PROPERTYOBJECT(gCKnock, bCEvent)
};
TS_IMPLEMENT_PROPERTYOBJECT(gCKnock, bCEvent)

class gCFrame : public gCPortal
{
    TS_DECLARE_PROPERTYOBJECT(gCFrame, gCPortal)
};
TS_IMPLEMENT_PROPERTYOBJECT_EX(gCFrame, gCPortal, bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming, nullptr,
                               nullptr)

class gCHinge : public gCThing
{
    TS_DECLARE_PROPERTYOBJECT(gCHinge, gCThing)
public:
    ~gCHinge() override = 0;
    TSF32 m_fAngle      = 0.0f;
};
gCHinge::~gCHinge() = default;
TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT_PROPERTIES(gCHinge, gCThing)
{
    TS_PROPERTY_MEMBER(gCHinge, m_fAngle, "Angle");
}
