/*
 * Implements a colour source that adds no declarations and no links, and answers with the name of
 * a value the effect already provides.
 */
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcvertexcolor.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcversion1.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCColorSrcVertexColor, eCColorSrcBase)

bCString const & eCColorSrcVertexColor::GetEllementTypeName() const
{
    static bCString const s_strName("Vertex Color");
    return s_strName;
}

bool eCColorSrcVertexColor::IsVertexDiffuseUsed(bool) const
{
    return true;
}

bool eCColorSrcVertexColor::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> &, TSI32 &, bool)
{
    return true;
}

bool eCColorSrcVertexColor::GetImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString & a_strCode, bool)
{
    // Replaces whatever a_strCode held; the declarations are left alone because the name needs
    // none here.
    a_strCode = "XFX_PS_VERTEXCOLOR";
    return true;
}

TS_COLORSRC_VERSION1_STREAM(eCColorSrcVertexColor)
