// expect: redefinition of .*StaticConstructor
//
// Properties declared in a static constructor of its own, with the plain
// implement macro: the plain macro defines an empty static constructor, so
// the class cannot register without its properties.

#include "bedrock/propertysystem/ts_propertytemplates.h"

class gCDoor : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCDoor, bCObjectRefBase)
public:
    TSI32 m_iLock = 0;
};

TS_IMPLEMENT_PROPERTYOBJECT(gCDoor, bCObjectRefBase)

void gCDoor::StaticConstructor(bCPropertyObjectTypeBase &)
{
    TS_PROPERTY_MEMBER(gCDoor, m_iLock, "Lock");
}
