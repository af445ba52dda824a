#ifndef TS_TEXCOORDSRC_BASE_H_INCLUDED
#define TS_TEXCOORDSRC_BASE_H_INCLUDED

// eCTexCoordSrcBase: the family of texture-coordinate sources, which give
// code for the vertex shader and the pixel shader. The family's own sources
// and stream form come with those sources; here it is the family the typed
// links check against, with code operations that have nothing to give.

#include "engine/components/shadermaterial/objects/shader/ts_shaderellement_base.h"

class ENGINE_EXPORT eCTexCoordSrcBase : public eCShaderEllementBase
{
    TS_DECLARE_PROPERTYOBJECT(eCTexCoordSrcBase, eCShaderEllementBase)

public:
    // False: no code.
    virtual bool GetVSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                                     TSI32 a_iIndex, bool a_bAdvanced);
    virtual bool GetPSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                                     TSI32 a_iIndex, bool a_bAdvanced);
};

#endif
