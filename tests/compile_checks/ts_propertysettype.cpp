// expect: the property-set type lies outside the index map
//
// A component class that states a type the entity's index map cannot hold:
// the last type is 105.

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"

class gCLantern_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCLantern_PS, eCEntityPropertySet, static_cast<eEPropertySetType>(106))
};
