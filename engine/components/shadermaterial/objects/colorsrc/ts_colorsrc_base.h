#ifndef TS_COLORSRC_BASE_H_INCLUDED
#define TS_COLORSRC_BASE_H_INCLUDED

// eCColorSrcBase: the family of colour sources, the elements that give a
// material input one value for the pixel shader as an expression. A source
// that needs numbers keeps them in one register of the material's pixel
// pool and names that register in its expression, so editing, animating or
// switching the numbers never recompiles the material.
//
// Stream form: u16 1, then the element form. A source's own form is u16 1,
// its native data, then this one; readers take any version number.

#include "engine/components/shadermaterial/objects/shader/ts_shaderellement_base.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderregisterreference.h"

class ENGINE_EXPORT eCColorSrcBase : public eCShaderEllementBase
{
    TS_DECLARE_PROPERTYOBJECT(eCColorSrcBase, eCShaderEllementBase)

public:
    TSU16  GetVersion() const override;
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;

    // Adds the source's definitions and leaves the code alone. True.
    virtual bool GetImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                                   bool a_bAdvanced);

public:
    // The pixel register a source keeps its numbers in.
    typedef eSShaderRegisterReference eSRegister;
};

#endif
