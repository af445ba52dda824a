#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrc_base.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCTexCoordSrcBase, eCShaderEllementBase)

bool eCTexCoordSrcBase::GetVSImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString &, TSI32, bool)
{
    return false;
}

bool eCTexCoordSrcBase::GetPSImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString &, TSI32, bool)
{
    return false;
}
