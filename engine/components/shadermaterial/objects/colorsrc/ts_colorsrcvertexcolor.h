#ifndef TS_COLORSRCVERTEXCOLOR_H_INCLUDED
#define TS_COLORSRCVERTEXCOLOR_H_INCLUDED

// eCColorSrcVertexColor ("Vertex Color"): the colour the mesh's vertices
// carry, as the material's effect hands it to the pixel shader
// (XFX_PS_VERTEXCOLOR). A material linking it reports that it needs the
// vertices' colour.
//
// Stream form: u16 1, the family form.

#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrc_base.h"

class ENGINE_EXPORT eCColorSrcVertexColor : public eCColorSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCColorSrcVertexColor, eCColorSrcBase)

public:
    // A new eCColorSrcVertexColor through the element allocator (see
    // eCShaderEllementBase::NewEllement).
    static eCColorSrcVertexColor * NewObject(char const * a_pcTypeName = nullptr, char const * a_pcObjectName = nullptr,
                                             char const * a_pcFile = nullptr, TSI32 a_iLine = -1)
    {
        return NewEllement<eCColorSrcVertexColor>(a_pcTypeName, a_pcObjectName, a_pcFile, a_iLine);
    }

public:
    bCString const & GetEllementTypeName() const override;
    // True whatever is asked.
    bool   IsVertexDiffuseUsed(bool a_bFlag) const override;
    bool   GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                           bool a_bAdvanced) override;
    bool   GetImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                             bool a_bAdvanced) override;
    TSU16  GetVersion() const override;
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
};

#endif
