#ifndef TS_COLORSRCCAMOBSTACLE_H_INCLUDED
#define TS_COLORSRCCAMOBSTACLE_H_INCLUDED

// eCColorSrcCamObstacle ("CamObstacle"): an opacity that, in the depth
// pass at high shader quality, fades out geometry nearer to the camera
// than its focal range inside an ellipse around the centre of the view, so
// that obstacles between the camera and what it looks at do not hide it.
// In every other pass and at any other quality it is the constant 1. The
// depth pass is told by ("XFX_ZPASS", "true") among the declarations (the
// name exact, the value in any letter case).
//
// One pixel register holds (RadiusMultiply, RadiusMultiply / AspectRatio,
// RadiusAdd); an AspectRatio of 0 gives an infinite y, which the effect
// saturates. Stream form: u16 1, the family form.

#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrc_base.h"

class ENGINE_EXPORT eCColorSrcCamObstacle : public eCColorSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCColorSrcCamObstacle, eCColorSrcBase)

public:
    eCColorSrcCamObstacle();
    eCColorSrcCamObstacle(eCColorSrcCamObstacle const & a_Source);
    eCColorSrcCamObstacle & operator=(eCColorSrcCamObstacle const & a_Source);
    ~eCColorSrcCamObstacle() override;

public:
    TSF32 const & GetRadiusMultiply() const { return m_fRadiusMultiply; }
    TSF32 &       AccessRadiusMultiply() { return m_fRadiusMultiply; }
    void          SetRadiusMultiply(TSF32 const & a_fValue);
    TSF32 const & GetRadiusAdd() const { return m_fRadiusAdd; }
    TSF32 &       AccessRadiusAdd() { return m_fRadiusAdd; }
    void          SetRadiusAdd(TSF32 const & a_fValue);
    TSF32 const & GetAspectRatio() const { return m_fAspectRatio; }
    TSF32 &       AccessAspectRatio() { return m_fAspectRatio; }
    void          SetAspectRatio(TSF32 const & a_fValue);

    // The register's value from the properties, while a register is held.
    void SetShaderConstants();

    bCString const & GetEllementTypeName() const override;
    void             UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                                           eCShaderSamplerPool & a_Samplers) override;
    bool             GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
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
    TSF32      m_fRadiusMultiply = 0.0f;
    TSF32      m_fRadiusAdd      = 0.0f;
    TSF32      m_fAspectRatio    = 0.0f;
    eSRegister m_Register;
};

#endif
