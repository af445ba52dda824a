// expect: gCDoor, gCThing\): gCThing is not the nearest reflective base
//
// A class that names a base further up than its nearest reflective base:
// the record of gCDoor would skip gCPortal and its properties.

#include "bedrock/propertysystem/ts_propertytemplates.h"

class gCThing : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCThing, bCObjectRefBase)
};

class gCPortal : public gCThing
{
    TS_DECLARE_PROPERTYOBJECT(gCPortal, gCThing)
};

class gCDoor : public gCPortal
{
    TS_DECLARE_PROPERTYOBJECT(gCDoor, gCThing)
};
