// expect: compiles
//
// The control of ts_propertysettype.cpp: the last type an index map holds.

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"

class gCLantern_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCLantern_PS, eCEntityPropertySet, eEPropertySetType_SpeedTreeBBMesh)
};
