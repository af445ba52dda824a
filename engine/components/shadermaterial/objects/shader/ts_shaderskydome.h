#ifndef TS_SHADERSKYDOME_H_INCLUDED
#define TS_SHADERSKYDOME_H_INCLUDED

// eCShaderSkyDome ("Shader SkyDome"): the material of the world's sky dome,
// drawn unlit in one pass. Its colours and sun direction are constants of
// its own, its "Clouds" and "Absorbation" inputs colour sources. It exists
// in shader model 2_0 only (eCShaderVersionSkyDome_2_0, from
// "ts_skydome_2_0.fx"), with a variant pair for sun occlusion off and on.
//
// Its own registers sit below its elements' in its pools ("g_vShaderData"
// c31 to c54, elements from c38; "g_ShaderData" c6 to c15, elements from
// c8): vertex c31 (SunNormal, 1), c32 SunColor, c33 SkyColor, c34
// HazeColor, c35-c37 the world matrix; pixel c6 CloudColor, c7 SunColor
// (colours as r, g, b, 1). The exit notification of every property change
// writes them (not the world matrix), so does a setter; a write through an
// Access accessor shows at the next notification.
//
// Stream form: u16 1, the Clouds and Absorbation links, then the material
// base's form.

#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcproxy.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"

class ENGINE_EXPORT eCShaderSkyDome : public eCShaderBase
{
    TS_DECLARE_PROPERTYOBJECT(eCShaderSkyDome, eCShaderBase)

public:
    eCShaderSkyDome();
    eCShaderSkyDome(eCShaderSkyDome const & a_Source);
    eCShaderSkyDome & operator=(eCShaderSkyDome const & a_Source);
    ~eCShaderSkyDome() override;

public:
    bCFloatColor const &      GetSkyColor() const { return m_SkyColor; }
    bCFloatColor &            AccessSkyColor() { return m_SkyColor; }
    void                      SetSkyColor(bCFloatColor const & a_Color);
    bCFloatColor const &      GetSunColor() const { return m_SunColor; }
    bCFloatColor &            AccessSunColor() { return m_SunColor; }
    void                      SetSunColor(bCFloatColor const & a_Color);
    bCFloatColor const &      GetHazeColor() const { return m_HazeColor; }
    bCFloatColor &            AccessHazeColor() { return m_HazeColor; }
    void                      SetHazeColor(bCFloatColor const & a_Color);
    bCFloatAlphaColor const & GetCloudColor() const { return m_CloudColor; }
    bCFloatAlphaColor &       AccessCloudColor() { return m_CloudColor; }
    void                      SetCloudColor(bCFloatAlphaColor const & a_Color);
    bCVector const &          GetSunNormal() const { return m_vecSunNormal; }
    bCVector &                AccessSunNormal() { return m_vecSunNormal; }
    void                      SetSunNormal(bCVector const & a_vecNormal);
    bool const &              GetSunOcclusion() const { return m_bSunOcclusion; }
    bool &                    AccessSunOcclusion() { return m_bSunOcclusion; }
    void                      SetSunOcclusion(bool const & a_bOcclusion);
    eCColorSrcProxy &         GetColorSrcClouds() { return m_Clouds; }
    eCColorSrcProxy &         GetColorSrcAbsorbation() { return m_Absorbation; }

    TSU16            GetVersion() const override;
    TSBool           OnRead(bCIStream & a_Stream) override;
    TSBool           OnWrite(bCOStream & a_Stream) override;
    bEResult         Create() override;
    bEResult         PostInitializeProperties() override;
    TSBool           OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    bCString const & GetEllementTypeName() const override;
    TSI32            GetProxyCount() const override;
    eCShaderEllementProxy const * GetProxyAt(TSI32 a_iIndex) const override;
    bCString                      GetProxyNameAt(TSI32 a_iIndex) override;
    bool                          HasOpacity() const override;
    bool                          IsEditorRelevant() const override;
    bool                          IsVertexDiffuseUsed(bool a_bFlag) const override;
    bool                          IsVertexTexCoordUsed(TSI32 a_iIndex, bool a_bFlag) const override;
    void                          SetWorldMatrix(bCMatrix const & a_matWorld, TSI32 a_iSlot) override;
    // ("XFX_SUN_OCCLUSION_BILLBOARD", "1") with sun occlusion, the inputs as
    // "XFX_PS_CLOUDS" and "XFX_PS_ABSORBATION", then the material base's.
    bool GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                         bool a_bAdvanced) override;
    bool CreateShaderVersion(eEShaderMaterialVersion a_enuVersion) override;

protected:
    void CreatePools() override;

private:
    void WriteConstants();

private:
    bCFloatColor      m_SkyColor;
    bCFloatColor      m_SunColor;
    bCFloatColor      m_HazeColor;
    bCFloatAlphaColor m_CloudColor    = bCFloatAlphaColor(0.0f, 0.0f, 0.0f, 0.0f);
    bCVector          m_vecSunNormal  = bCVector(0.0f, 0.0f, 0.0f);
    bool              m_bSunOcclusion = false;
    eCColorSrcProxy   m_Clouds;
    eCColorSrcProxy   m_Absorbation;
};

#endif
