#ifndef TS_TEXCOORDSRCBUMPOFFSET_H_INCLUDED
#define TS_TEXCOORDSRCBUMPOFFSET_H_INCLUDED

// eCTexCoordSrcBumpOffset ("Bump Offset"): its input coordinate shifted in
// the pixel shader along the tangent-space eye direction by a height (one
// channel of a colour source) times OffsetAmount. The amount sits in one
// pixel register as (a, -a, -a/2, a/2). Only an advanced compile shifts;
// otherwise the input's coordinate passes unchanged. A height link that
// takes the whole value or its rgb is made to take alpha.

#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcproxy.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcproxy.h"

class ENGINE_EXPORT eCTexCoordSrcBumpOffset : public eCTexCoordSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCTexCoordSrcBumpOffset, eCTexCoordSrcBase)

public:
    eCTexCoordSrcBumpOffset();
    eCTexCoordSrcBumpOffset(eCTexCoordSrcBumpOffset const & a_Source);
    eCTexCoordSrcBumpOffset & operator=(eCTexCoordSrcBumpOffset const & a_Source);
    ~eCTexCoordSrcBumpOffset() override;

public:
    TSF32 const &        GetOffsetAmount() const { return m_fOffsetAmount; }
    TSF32 &              AccessOffsetAmount() { return m_fOffsetAmount; }
    void                 SetOffsetAmount(TSF32 const & a_fAmount);
    eCColorSrcProxy &    GetHeightSrc() { return m_Height; }
    eCTexCoordSrcProxy & GetTexCoordSrc() { return m_TexCoord; }
    eSRegister const &   GetRegister() const { return m_Register; }

    TSU16            GetVersion() const override;
    TSBool           OnRead(bCIStream & a_Stream) override;
    TSBool           OnWrite(bCOStream & a_Stream) override;
    bEResult         PostInitializeProperties() override;
    TSBool           OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    bCString const & GetEllementTypeName() const override;
    TSI32            GetProxyCount() const override;
    eCShaderEllementProxy const * GetProxyAt(TSI32 a_iIndex) const override;
    bCString                      GetProxyNameAt(TSI32 a_iIndex) override;
    bool                          IsVertexTexCoordUsed(TSI32 a_iIndex, bool a_bAdvanced) const override;
    bool                          IsVertexDiffuseUsed(bool a_bAdvanced) const override;
    bool                          IsVertexTangentUsed() const override;
    void UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                               eCShaderSamplerPool & a_Samplers) override;
    bool GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                         bool a_bAdvanced) override;
    bool Prefetch(bool a_bAdvanced, TSI32 a_iParam) override;
    bool GetVSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                             TSI32 a_iIndex, bool a_bAdvanced) override;
    bool GetPSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                             TSI32 a_iIndex, bool a_bAdvanced) override;

private:
    void WriteRegister() const;

private:
    TSF32              m_fOffsetAmount = 0.0f;
    eCColorSrcProxy    m_Height;
    eCTexCoordSrcProxy m_TexCoord;
    eSRegister         m_Register;
};

#endif
