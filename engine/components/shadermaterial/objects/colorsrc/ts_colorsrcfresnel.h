#ifndef TS_COLORSRCFRESNEL_H_INCLUDED
#define TS_COLORSRCFRESNEL_H_INCLUDED

// eCColorSrcFresnel ("Fresnel"): Bias + Scale x a curve of one minus the
// Fresnel term the material's effect computes per pixel (XFX_PS_FRESNEL,
// offered under ("XFX_FRESNEL", "1")): the term itself (Simple), its square
// (Quadric, what a new source takes) or its Power-th power. (Bias, Scale,
// Power, 1) sit in one pixel register, rewritten on every property change;
// the curve changes the text. A stored curve outside the table leaves the
// curve empty; without a register the text names none, and the compile
// fails.
//
// Stream form: u16 1, the family form.

#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrc_base.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"

class ENGINE_EXPORT eCColorSrcFresnel : public eCColorSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCColorSrcFresnel, eCColorSrcBase)

public:
    eCColorSrcFresnel();
    eCColorSrcFresnel(eCColorSrcFresnel const & a_Source);
    eCColorSrcFresnel & operator=(eCColorSrcFresnel const & a_Source);
    ~eCColorSrcFresnel() override;

public:
    bTPropertyContainer<eEFresnelTerm> const & GetTerm() const { return m_enuTerm; }
    bTPropertyContainer<eEFresnelTerm> &       AccessTerm() { return m_enuTerm; }
    void                                       SetTerm(bTPropertyContainer<eEFresnelTerm> const & a_enuTerm);
    TSF32 const &                              GetBias() const { return m_fBias; }
    TSF32 &                                    AccessBias() { return m_fBias; }
    void                                       SetBias(TSF32 const & a_fBias);
    TSF32 const &                              GetScale() const { return m_fScale; }
    TSF32 &                                    AccessScale() { return m_fScale; }
    void                                       SetScale(TSF32 const & a_fScale);
    TSF32 const &                              GetPower() const { return m_fPower; }
    TSF32 &                                    AccessPower() { return m_fPower; }
    void                                       SetPower(TSF32 const & a_fPower);

    bCString const & GetEllementTypeName() const override;
    void             UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                                           eCShaderSamplerPool & a_Samplers) override;
    // ("XFX_FRESNEL", "1"), from every Fresnel source. True.
    bool     GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                             bool a_bAdvanced) override;
    bool     GetImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                               bool a_bAdvanced) override;
    bEResult PostInitializeProperties() override;
    TSBool   OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSU16    GetVersion() const override;
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;

    eSRegister const & GetRegister() const { return m_Register; }

private:
    void WriteRegister() const;

private:
    bTPropertyContainer<eEFresnelTerm> m_enuTerm;
    TSF32                              m_fBias  = 0.0f;
    TSF32                              m_fScale = 0.0f;
    TSF32                              m_fPower = 0.0f;
    eSRegister                         m_Register;
};

#endif
