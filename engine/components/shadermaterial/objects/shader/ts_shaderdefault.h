#ifndef TS_SHADERDEFAULT_H_INCLUDED
#define TS_SHADERDEFAULT_H_INCLUDED

// eCShaderDefault: the lit material of almost every surface. Eight colour
// inputs, a vertex transformation type, lighting and shadow switches and a
// lighting model become the definitions its effect file
// "ts_default_phong.fx" is compiled with. It exists in shader model 3_0
// only (eCShaderVersionDefault_3_0).
//
// The per-object vertex registers (world matrices, global alpha, ...) live
// in one constant set shared by every default material: vertex registers 31
// to 231, made by the first material and freed with the last. The
// material's own pools are "g_vShaderData" (vertex 232 to 251),
// "g_ShaderData" (pixel 6 to 13) and "g_SamplerData" (samplers 9 to 15).
//
// Stream form (version 5): the eight input links, then the material base's
// form.

#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcproxy.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"

class bCVector4;

class ENGINE_EXPORT eCShaderDefault : public eCShaderBase
{
    TS_DECLARE_PROPERTYOBJECT(eCShaderDefault, eCShaderBase)

public:
    // A new eCShaderDefault through the element allocator (see
    // eCShaderEllementBase::NewEllement).
    static eCShaderDefault * NewObject(char const * a_pcTypeName = nullptr, char const * a_pcObjectName = nullptr,
                                       char const * a_pcFile = nullptr, TSI32 a_iLine = -1)
    {
        return NewEllement<eCShaderDefault>(a_pcTypeName, a_pcObjectName, a_pcFile, a_iLine);
    }

public:
    enum EInput
    {
        EInput_Diffuse,
        EInput_Opacity,
        EInput_SelfIllumination,
        EInput_Specular,
        EInput_SpecularPower,
        EInput_Normal,
        EInput_Distortion,
        EInput_LightEmission,
        EInput_Count
    };
    static TSI32 const ms_iMaxInstances = 50;

public:
    eCShaderDefault();
    // The shader base's copy (shared elements, no versions, unregistered),
    // the properties and the eight inputs' tokens (resolved again by
    // ResolveAll).
    eCShaderDefault(eCShaderDefault const & a_Source);
    eCShaderDefault & operator=(eCShaderDefault const & a_Source);
    ~eCShaderDefault() override;

public:
    TSU16                         GetVersion() const override;
    TSBool                        OnRead(bCIStream & a_Stream) override;
    TSBool                        OnWrite(bCOStream & a_Stream) override;
    bEResult                      Create() override;
    bEResult                      PostInitializeProperties() override;
    bCString const &              GetEllementTypeName() const override;
    TSI32                         GetProxyCount() const override;
    eCShaderEllementProxy const * GetProxyAt(TSI32 a_iIndex) const override;
    bCString                      GetProxyNameAt(TSI32 a_iIndex) override;
    bool GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                         bool a_bAdvanced) override;
    bool CreateShaderVersion(eEShaderMaterialVersion a_enuVersion) override;
    bool HasOpacity() const override;
    bool IsRefracted() const override;
    eCShaderConstantsBase * GetGlobalShaderConstants() override;
    TSU8                    GetMaxInstanceCount() const override;
    // The option of the depth pass compiles the instanced variant, except
    // for tree billboards, whose option picks the billboards' half instead.
    bool HasInstancedSpecialPass() const override;
    // Diffuse, Opacity, SelfIllumination and Specular prefetch in the form
    // of the version a draw takes (advanced from 2_0 on); from 2_0 on
    // SpecularPower, Normal and Distortion too (advanced). LightEmission
    // does not. True.
    bool Prefetch(TSI32 a_iParam) override;
    using eCShaderBase::Prefetch;
    // World matrix of instance a_iSlot at vertex register 33 + 4 x slot;
    // global alpha in w of 32 + 4 x slot. Slots outside 0 to 49 are ignored.
    void  SetWorldMatrix(bCMatrix const & a_matWorld, TSI32 a_iSlot) override;
    void  SetGlobalAlpha(TSF32 a_fAlpha, TSI32 a_iSlot) override;
    TSF32 GetGlobalAlpha(TSI32 a_iSlot) const override;
    // 66 bones, bone b at vertex register 33 + 3 x b; others are ignored.
    TSI32 GetMaxBoneMatrixCount() const override;
    void  SetBoneMatrix(TSI32 a_iBone, bCMatrix const & a_matBone) override;
    // x, y and z of register 31.
    void SetMorphTargetWeights(bCVector const & a_vecWeights) override;
    // x and y of register 32 + 4 x slot (slots 0 to 49), unless both hold
    // them already.
    void SetSpeedTreeInstanceData(bCVector2 const & a_vecData, TSI32 a_iSlot) override;
    // Register 32 + a_iIndex whole; outside the set it is ignored.
    void SetSpeedTreeBillboardTexCoords(bCVector4 const & a_vecCoords, TSI32 a_iIndex);
    // The fade of vegetation between two distances: with m = MaskReference
    // / 256 and s = (far - near) / (1 - m), register 31 gets x = -1 / s and
    // y = (near + s) / s, so that x * distance + y falls from 1 at near to
    // m at far; an empty or unusable range (near = far, not finite) writes
    // nothing there. Instance 0's global alpha becomes 1 either way.
    void SetVegationAlpha(TSF32 a_fNear, TSF32 a_fFar) override;

    virtual bCString GetShaderFileName() const;

    // The eight inputs by name.
    eCColorSrcProxy & GetColorSrcDiffuse() { return m_arrInputs[EInput_Diffuse]; }
    eCColorSrcProxy & GetColorSrcOpacity() { return m_arrInputs[EInput_Opacity]; }
    eCColorSrcProxy & GetColorSrcSelfIllumination() { return m_arrInputs[EInput_SelfIllumination]; }
    eCColorSrcProxy & GetColorSrcSpecular() { return m_arrInputs[EInput_Specular]; }
    eCColorSrcProxy & GetColorSrcSpecularPower() { return m_arrInputs[EInput_SpecularPower]; }
    eCColorSrcProxy & GetColorSrcNormal() { return m_arrInputs[EInput_Normal]; }
    eCColorSrcProxy & GetColorSrcDistortion() { return m_arrInputs[EInput_Distortion]; }
    eCColorSrcProxy & GetColorSrcLightEmission() { return m_arrInputs[EInput_LightEmission]; }
    // The link of one input; null outside the table.
    eCColorSrcProxy *       AccessInput(TSI32 a_iInput);
    eCColorSrcProxy const * GetInput(TSI32 a_iInput) const;

public:
    // Each setter brackets the write with the change notifications under
    // the property's name; the Access forms write without them.
    eEShaderMaterialTransformation GetTransformationType() const { return m_enuTransformationType; }
    bTPropertyContainer<eEShaderMaterialTransformation> & AccessTransformationType() { return m_enuTransformationType; }
    void                                            SetTransformationType(eEShaderMaterialTransformation a_enuType);
    eEShaderMaterialBRDFType                        GetBRDFLightingType() const { return m_enuBRDFLightingType; }
    bTPropertyContainer<eEShaderMaterialBRDFType> & AccessBRDFLightingType() { return m_enuBRDFLightingType; }
    void                                            SetBRDFLightingType(eEShaderMaterialBRDFType a_enuType);
    bool const &                                    GetEnableSpecular() const { return m_bEnableSpecular; }
    bool &                                          AccessEnableSpecular() { return m_bEnableSpecular; }
    void                                            SetEnableSpecular(bool const & a_bValue);
    bool const &                                    GetDisableLighting() const { return m_bDisableLighting; }
    bool &                                          AccessDisableLighting() { return m_bDisableLighting; }
    void                                            SetDisableLighting(bool const & a_bValue);
    bool const &                                    GetDisableFog() const { return m_bDisableFog; }
    bool &                                          AccessDisableFog() { return m_bDisableFog; }
    void                                            SetDisableFog(bool const & a_bValue);
    bool const & GetDisableDirLightShadows() const { return m_bDisableDirLightShadows; }
    bool &       AccessDisableDirLightShadows() { return m_bDisableDirLightShadows; }
    void         SetDisableDirLightShadows(bool const & a_bValue);
    bool const & GetDisablePntLightShadows() const { return m_bDisablePntLightShadows; }
    bool &       AccessDisablePntLightShadows() { return m_bDisablePntLightShadows; }
    void         SetDisablePntLightShadows(bool const & a_bValue);
    bool const & GetDisableAmbientOcclusion() const { return m_bDisableAmbientOcclusion; }
    bool &       AccessDisableAmbientOcclusion() { return m_bDisableAmbientOcclusion; }
    void         SetDisableAmbientOcclusion(bool const & a_bValue);
    bool const & GetCompressedNormalMap() const { return m_bCompressedNormalMap; }
    bool &       AccessCompressedNormalMap() { return m_bCompressedNormalMap; }
    void         SetCompressedNormalMap(bool const & a_bValue);
    bool const & GetEnableAlphaZWrite() const { return m_bEnableAlphaZWrite; }
    bool &       AccessEnableAlphaZWrite() { return m_bEnableAlphaZWrite; }
    void         SetEnableAlphaZWrite(bool const & a_bValue);
    bool const & GetDoubleSided() const { return m_bDoubleSided; }
    bool &       AccessDoubleSided() { return m_bDoubleSided; }
    void         SetDoubleSided(bool const & a_bValue);

protected:
    // "g_vShaderData" (vertex 232 to 251), "g_ShaderData" (pixel 6 to 13),
    // "g_SamplerData" (samplers 9 to 15).
    void CreatePools() override;

private:
    void CopyDefaultFrom(eCShaderDefault const & a_Source);

private:
    bTPropertyContainer<eEShaderMaterialTransformation> m_enuTransformationType =
        eEShaderMaterialTransformation_Default;
    // The switches bind false; PostInitializeProperties gives the defaults.
    bool                                          m_bEnableSpecular          = false;
    bool                                          m_bDisableLighting         = false;
    bool                                          m_bDisableFog              = false;
    bool                                          m_bDisableDirLightShadows  = false;
    bool                                          m_bDisablePntLightShadows  = false;
    bool                                          m_bDisableAmbientOcclusion = false;
    bool                                          m_bCompressedNormalMap     = false;
    bTPropertyContainer<eEShaderMaterialBRDFType> m_enuBRDFLightingType      = eEShaderMaterialBRDFType_Complex;
    // Neither construction nor the defaults set it; false.
    bool            m_bEnableAlphaZWrite = false;
    bool            m_bDoubleSided       = false;
    eCColorSrcProxy m_arrInputs[EInput_Count];
};

#endif
