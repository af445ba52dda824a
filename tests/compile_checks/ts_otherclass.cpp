// expect: TS_DECLARE_PROPERTYOBJECT\(gCDoor, \.\.\.\) stands in another class
//
// A declaration copied from another class and not renamed.

#include "bedrock/propertysystem/ts_propertytemplates.h"

class gCDoor : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCDoor, bCObjectRefBase)
};

class gCGate : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCDoor, bCObjectRefBase)
};
