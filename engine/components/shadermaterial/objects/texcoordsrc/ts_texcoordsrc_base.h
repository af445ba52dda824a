#ifndef TS_TEXCOORDSRC_BASE_H_INCLUDED
#define TS_TEXCOORDSRC_BASE_H_INCLUDED

// eCTexCoordSrcBase: the family of texture-coordinate sources. Sources form
// chains that end at an unconnected link (a vertex texture-coordinate set);
// each gives an expression for the vertex shader, which the consumer passes
// through an interpolator, and one for the pixel shader. Sources that need
// numbers keep them in registers of the material's pools, so animating or
// editing them never recompiles the material.
//
// Stream form: u16 1, then the element form. A source's own form is u16 1,
// its links, then this one; readers take any version number.

#include "engine/components/shadermaterial/objects/shader/ts_shaderellement_base.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderregisterreference.h"

class ENGINE_EXPORT eCTexCoordSrcBase : public eCShaderEllementBase
{
    TS_DECLARE_PROPERTYOBJECT(eCTexCoordSrcBase, eCShaderEllementBase)

public:
    TSU16  GetVersion() const override;
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;

    // The vertex-shader expression (a float2) of this source's coordinate;
    // the pixel-shader expression, a_iInterpolator being the interpolator
    // that carries the chain's vertex expression. Both false here, with the
    // code left alone.
    virtual bool GetVSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                                     TSI32 a_iIndex, bool a_bAdvanced);
    virtual bool GetPSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                                     TSI32 a_iIndex, bool a_bAdvanced);

public:
    typedef eSShaderRegisterReference eSRegister;
};

#endif
