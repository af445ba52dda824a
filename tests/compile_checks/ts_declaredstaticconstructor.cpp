// expect: (gCDoor::StaticConstructor.*cannot be overloaded|class member cannot be redeclared)
//
// A static constructor declared by hand: the declaration macro declares it
// already, and an implement macro defines it.

#include "bedrock/propertysystem/ts_propertytemplates.h"

class gCDoor : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCDoor, bCObjectRefBase)
public:
    static void StaticConstructor(bCPropertyObjectTypeBase & a_Type);
    TSI32       m_iLock = 0;
};
