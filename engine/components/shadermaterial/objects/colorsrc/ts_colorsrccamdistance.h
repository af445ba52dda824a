#ifndef TS_COLORSRCCAMDISTANCE_H_INCLUDED
#define TS_COLORSRCCAMDISTANCE_H_INCLUDED

// eCColorSrcCamDistance ("CamDistance"): a distance mapped through scale,
// bias and power for fading by distance: (d x Scale + Bias) ^ Power, with d
// the pixel's distance from the camera (Src), the scene's depth behind it
// (Dest) or the gap between the two (Delta). Scale, Bias and Power sit in
// x, y and z of one pixel register (w is left alone), written on every
// update and every property change, so editing them never recompiles; the
// distance type changes the text. A stored type outside the table gives an
// empty distance term.
//
// Stream form: u16 1, the family form; the properties travel with the
// property part.

#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrc_base.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"

class ENGINE_EXPORT eCColorSrcCamDistance : public eCColorSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCColorSrcCamDistance, eCColorSrcBase)

public:
    eCColorSrcCamDistance();
    eCColorSrcCamDistance(eCColorSrcCamDistance const & a_Source);
    eCColorSrcCamDistance & operator=(eCColorSrcCamDistance const & a_Source);
    ~eCColorSrcCamDistance() override;

public:
    bTPropertyContainer<eEDistanceType> const & GetDistanceType() const { return m_enuDistanceType; }
    bTPropertyContainer<eEDistanceType> &       AccessDistanceType() { return m_enuDistanceType; }
    void                                        SetDistanceType(bTPropertyContainer<eEDistanceType> const & a_enuType);
    TSF32 const &                               GetBias() const { return m_fBias; }
    TSF32 &                                     AccessBias() { return m_fBias; }
    void                                        SetBias(TSF32 const & a_fBias);
    TSF32 const &                               GetScale() const { return m_fScale; }
    TSF32 &                                     AccessScale() { return m_fScale; }
    void                                        SetScale(TSF32 const & a_fScale);
    TSF32 const &                               GetPower() const { return m_fPower; }
    TSF32 &                                     AccessPower() { return m_fPower; }
    void                                        SetPower(TSF32 const & a_fPower);

    bCString const & GetEllementTypeName() const override;
    void             UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                                           eCShaderSamplerPool & a_Samplers) override;
    // ("XFX_SCENEDEPTH", "1") for the scene-depth types. True.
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
    bTPropertyContainer<eEDistanceType> m_enuDistanceType;
    TSF32                               m_fBias  = 0.0f;
    TSF32                               m_fScale = 0.0f;
    TSF32                               m_fPower = 0.0f;
    eSRegister                          m_Register;
};

#endif
