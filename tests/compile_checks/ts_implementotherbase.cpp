// expect: gCDoor names another base in TS_DECLARE_PROPERTYOBJECT
//
// The implement macro and the declaration disagree on the base.

#include "bedrock/propertysystem/ts_propertytemplates.h"

class gCDoor : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCDoor, bCObjectRefBase)
};

TS_IMPLEMENT_PROPERTYOBJECT(gCDoor, bCObjectBase)
