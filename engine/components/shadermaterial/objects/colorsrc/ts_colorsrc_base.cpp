#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrc_base.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCColorSrcBase, eCShaderEllementBase)

bool eCColorSrcBase::GetImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString &, bool)
{
    return true;
}
