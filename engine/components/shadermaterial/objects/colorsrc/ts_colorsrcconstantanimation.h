#ifndef TS_COLORSRCCONSTANTANIMATION_H_INCLUDED
#define TS_COLORSRCCONSTANTANIMATION_H_INCLUDED

// eCColorSrcConstantAnimation ("Color Constant Animation"): a colour with
// alpha running through a gradient once every AnimationLength seconds. The
// source is timed: each frame's game time picks the gradient position
// fmod(t / AnimationLength, 1), whose colour goes into the source's pixel
// register. An update only takes the register; the colour follows at the
// next time. A length that is not a positive finite number writes nothing.
//
// Native data: the gradient (offered to the editor as the native property
// "Colors"), streamed between the source's version and the family form.

#include "engine/components/shadermaterial/objects/colorsrc/ts_colorscale.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrc_base.h"

class ENGINE_EXPORT eCColorSrcConstantAnimation : public eCColorSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCColorSrcConstantAnimation, eCColorSrcBase)

public:
    eCColorSrcConstantAnimation();
    eCColorSrcConstantAnimation(eCColorSrcConstantAnimation const & a_Source);
    eCColorSrcConstantAnimation & operator=(eCColorSrcConstantAnimation const & a_Source);
    ~eCColorSrcConstantAnimation() override;

public:
    TSF32 const & GetAnimationLength() const { return m_fAnimationLength; }
    TSF32 &       AccessAnimationLength() { return m_fAnimationLength; }
    void          SetAnimationLength(TSF32 const & a_fLength);

    eCColorScale const & GetColorScale() const { return m_ColorScale; }
    eCColorScale &       AccessColorScale() { return m_ColorScale; }

    bCString const & GetEllementTypeName() const override;
    void             SetTime(TSF32 a_fSeconds) override;
    void             UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                                           eCShaderSamplerPool & a_Samplers) override;
    bool             GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                                     bool a_bAdvanced) override;
    bool     GetImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                               bool a_bAdvanced) override;
    bEResult PostInitializeProperties() override;
    TSI32    GetNativePropertyCount() const override;
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;
    TSU16                  GetVersion() const override;
    TSBool                 OnRead(bCIStream & a_Stream) override;
    TSBool                 OnWrite(bCOStream & a_Stream) override;

    eSRegister const & GetRegister() const { return m_Register; }

private:
    TSF32        m_fAnimationLength = 0.0f;
    eCColorScale m_ColorScale;
    eSRegister   m_Register;
};

#endif
