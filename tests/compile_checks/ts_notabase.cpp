// expect: gCDoor, gCPortal\): gCPortal is not a base of gCDoor
//
// A class that names a reflective class it does not derive from.

#include "bedrock/propertysystem/ts_propertytemplates.h"

class gCPortal : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCPortal, bCObjectRefBase)
};

class gCDoor : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCDoor, gCPortal)
};
