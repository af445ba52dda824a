#ifndef TS_GFXSHADER_H_INCLUDED
#define TS_GFXSHADER_H_INCLUDED

// The graphics objects that carry the render state a visual draws with:
// eCGfxLight (ambient colour and eight fixed-function lights), eCGfxMaterial
// (material colours, blending, alpha test, colour sources and up to 16
// texture blocks), eCGfxTextureBlock (the sampler and stage settings of one
// texture unit and the image bound there), eCGfxVertexProgram and
// eCGfxPixelProgram (a program of the device and 256 constant registers)
// and eCGfxShader (a material, two programs and two effects: executing it
// executes everything hanging from it).
//
// Each class keeps the class-wide execute statics (master, active object,
// callback, optimisation and reset switches); the texture block keeps them
// per texture unit. Every setter marks its object changed, so that the next
// execute sends it even when it is the active one. Indexes out of range
// (light 8 and above, slot or unit 16 and above, registers past 256) give 0
// and change nothing. Main thread only.

#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxobject.h"

class eCGfxEffect;
class eCGfxImageData;

class ENGINE_EXPORT eCGfxLight : public eCGfxObject
{
    TS_GFX_EXECUTE_STATICS(eCGfxLight, Light)

public:
    typedef eCGfxShared::eSGfxLightData eSLight;
    static constexpr TSU32              ms_u32Lights = 8;

    eCGfxLight();
    eCGfxLight(eCGfxLight const & a_Source);
    ~eCGfxLight() override;

    bEResult SetAmbientLighting(TSU32 a_u32Colour);
    bEResult GetAmbientLighting(TSU32 & a_u32Colour) const;
    bEResult SetVertexLighting(TSU32 a_u32Index, bool a_bOn);
    bEResult GetVertexLighting(TSU32 a_u32Index, bool & a_bOn) const;
    bEResult SetVertexLightingData(TSU32 a_u32Index, eSLight const & a_Light);
    bEResult GetVertexLightingData(TSU32 a_u32Index, eSLight & a_Light) const;

    // The device's SetLights with the ambient colour and all eight lights.
    bEResult Execute() override;
    void     Invalidate();
    void     Destroy() override;
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;

private:
    TSU32   m_u32Ambient = 0;
    bool    m_arrEnabled[ms_u32Lights];
    eSLight m_arrLights[ms_u32Lights];
};

class ENGINE_EXPORT eCGfxTextureBlock : public eCGfxObject
{
public:
    typedef eCGfxShared    G;
    static constexpr TSU32 ms_u32Units = 16;

    // One master per texture unit; a unit of 16 or more is ignored.
    static void                sSetMasterTextureBlock(TSU32 a_u32Unit, eCGfxTextureBlock * a_pMaster);
    static eCGfxTextureBlock * sGetMasterTextureBlock(TSU32 a_u32Unit);
    static eCGfxTextureBlock * sGetActiveTextureBlock(TSU32 a_u32Unit);
    static void                sSetTextureBlockExecuteCallback(eCGfxExecuteState::eFExecuteCallback a_pfnCallback);
    static void                sEnableOptimization();
    static void                sDisableOptimization();
    static void                sResetCachedStates();

    eCGfxTextureBlock();
    eCGfxTextureBlock(eCGfxTextureBlock const & a_Source);
    ~eCGfxTextureBlock() override;

    // Counted.
    bEResult AttachImageData(eCGfxImageData * a_pImage);
    bEResult GetAttachedImageData(eCGfxImageData *& a_pImage) const;

    bEResult SetTextureAdressing(G::eETexAddress a_enuU, G::eETexAddress a_enuV, G::eETexAddress a_enuW);
    bEResult GetTextureAdressing(G::eETexAddress & a_enuU, G::eETexAddress & a_enuV, G::eETexAddress & a_enuW) const;
    bEResult SetTextureFiltering(G::eETexFilter a_enuMin, G::eETexFilter a_enuMag, G::eETexFilter a_enuMip);
    bEResult GetTextureFiltering(G::eETexFilter & a_enuMin, G::eETexFilter & a_enuMag, G::eETexFilter & a_enuMip) const;
    bEResult SetTextureCoordIndex(TSU32 a_u32Index);
    bEResult GetTextureCoordIndex(TSU32 & a_u32Index) const;
    bEResult SetColorCalc(G::eETexOperation a_enuOperation, G::eETexArgument a_enuArg1, G::eETexArgument a_enuArg2);
    bEResult GetColorCalc(G::eETexOperation & a_enuOperation, G::eETexArgument & a_enuArg1,
                          G::eETexArgument & a_enuArg2) const;
    bEResult SetAlphaCalc(G::eETexOperation a_enuOperation, G::eETexArgument a_enuArg1, G::eETexArgument a_enuArg2);
    bEResult GetAlphaCalc(G::eETexOperation & a_enuOperation, G::eETexArgument & a_enuArg1,
                          G::eETexArgument & a_enuArg2) const;
    bEResult SetTextureCoordCalc(G::eETexCoordCalc a_enuCalc);
    bEResult GetTextureCoordCalc(G::eETexCoordCalc & a_enuCalc) const;
    bEResult SetTextureCoordTrafo(TSU32 a_u32Flags);
    bEResult GetTextureCoordTrafo(TSU32 & a_u32Flags) const;
    bEResult SetTextureMatrix(bCMatrix const & a_matTexture);
    bEResult GetTextureMatrix(bCMatrix & a_matTexture) const;
    bEResult SetTextureResultArgument(G::eETexArgument a_enuArgument);
    bEResult GetTextureResultArgument(G::eETexArgument & a_enuArgument) const;
    // 0 above 15; does not mark the block changed.
    bEResult SetUnitNumber(TSU32 a_u32Unit);
    bEResult GetUnitNumber(TSU32 & a_u32Unit) const;

    // The sampler and stage state of the unit, then the image (which is
    // executed even when the block's own state is skipped).
    bEResult Execute() override;
    void     Invalidate();
    void     Destroy() override;
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;

private:
    void SetDefaults();

    eCGfxImageData *  m_pImage = nullptr;
    G::eETexAddress   m_arrAddress[3];
    G::eETexFilter    m_arrFilter[3];
    TSU32             m_u32CoordIndex;
    G::eETexOperation m_enuColorOperation;
    G::eETexArgument  m_arrColorArgs[2];
    G::eETexOperation m_enuAlphaOperation;
    G::eETexArgument  m_arrAlphaArgs[2];
    G::eETexCoordCalc m_enuCoordCalc;
    TSU32             m_u32CoordTrafo;
    bCMatrix          m_matTexture;
    G::eETexArgument  m_enuResultArgument;
};

class ENGINE_EXPORT eCGfxMaterial : public eCGfxObject
{
    TS_GFX_EXECUTE_STATICS(eCGfxMaterial, Material)

public:
    typedef eCGfxShared    G;
    static constexpr TSU32 ms_u32Slots = 16;

    eCGfxMaterial();
    eCGfxMaterial(eCGfxMaterial const & a_Source);
    ~eCGfxMaterial() override;

    // Slots 0..15 (counted); attaching does not mark the material changed.
    bEResult AttachTextureBlock(TSU32 a_u32Index, eCGfxTextureBlock * a_pBlock);
    bEResult GetAttachedTextureBlock(TSU32 a_u32Index, eCGfxTextureBlock *& a_pBlock) const;

    bEResult SetDiffuseReflection(bCFloatAlphaColor const & a_Colour);
    bEResult GetDiffuseReflection(bCFloatAlphaColor & a_Colour) const;
    bEResult SetAmbientReflection(bCFloatAlphaColor const & a_Colour);
    bEResult GetAmbientReflection(bCFloatAlphaColor & a_Colour) const;
    bEResult SetEmission(bCFloatAlphaColor const & a_Colour);
    bEResult GetEmission(bCFloatAlphaColor & a_Colour) const;
    bEResult SetSpecularReflection(bCFloatAlphaColor const & a_Colour, TSF32 a_fPower);
    bEResult GetSpecularReflection(bCFloatAlphaColor & a_Colour, TSF32 & a_fPower) const;
    bEResult SetColorFactor(TSU32 a_u32Colour);
    bEResult GetColorFactor(TSU32 & a_u32Colour) const;
    bEResult SetSpecularEffect(bool a_bOn);
    bEResult GetSpecularEffect(bool & a_bOn) const;
    bEResult SetBlending(G::eEBlending a_enuSource, G::eEBlending a_enuDestination);
    bEResult GetBlending(G::eEBlending & a_enuSource, G::eEBlending & a_enuDestination) const;
    bEResult SetAlphaTesting(G::eEAlphaTest a_enuTest, G::eSGfxAlphaTestData const & a_Data);
    bEResult GetAlphaTesting(G::eEAlphaTest & a_enuTest, G::eSGfxAlphaTestData & a_Data) const;
    bEResult SetAmbientMaterialSrc(G::eEMaterialColorSrc a_enuSource);
    bEResult GetAmbientMaterialSrc(G::eEMaterialColorSrc & a_enuSource) const;
    bEResult SetDiffuseMaterialSrc(G::eEMaterialColorSrc a_enuSource);
    bEResult GetDiffuseMaterialSrc(G::eEMaterialColorSrc & a_enuSource) const;
    bEResult SetSpecularMaterialSrc(G::eEMaterialColorSrc a_enuSource);
    bEResult GetSpecularMaterialSrc(G::eEMaterialColorSrc & a_enuSource) const;
    bEResult SetEmissiveMaterialSrc(G::eEMaterialColorSrc a_enuSource);
    bEResult GetEmissiveMaterialSrc(G::eEMaterialColorSrc & a_enuSource) const;

    // The nine material states (unless skipped), then every block with the
    // unit of its slot.
    bEResult Execute() override;
    void     Invalidate();
    void     Destroy() override;
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;

private:
    void SetDefaults();

    eCGfxTextureBlock *        m_arrBlocks[ms_u32Slots] = {};
    eCAPIDevice::eSAPIMaterial m_Material;
    TSU32                      m_u32ColorFactor;
    bool                       m_bSpecularEffect;
    G::eEBlending              m_enuSourceBlend;
    G::eEBlending              m_enuDestinationBlend;
    G::eEAlphaTest             m_enuAlphaTest;
    G::eSGfxAlphaTestData      m_AlphaTestData;
    G::eEMaterialColorSrc      m_arrSources[4]; // ambient, diffuse, specular, emissive
};

// What vertex and pixel programs share: the program handle of the device
// and 256 constant registers of four floats, each with a set flag.
class ENGINE_EXPORT eCGfxProgram : public eCGfxObject
{
public:
    static constexpr TSU32 ms_u32Registers = 256;

    // Whether [first, first + count) lies within the 256 registers, without
    // an overflow of first + count.
    static bool IsRange(TSU32 a_u32First, TSU32 a_u32Count)
    {
        return a_u32First <= ms_u32Registers && a_u32Count <= ms_u32Registers - a_u32First;
    }

    // Also clears every register's set flag.
    bEResult Create() override;
    // 0 unless first <= 256 and count <= 256 - first (and values are given
    // for a count above 0). Setting marks the registers set, clearing
    // clears their flags (the values stay); both mark the program changed.
    bEResult SetProgramRegister(TSU32 a_u32First, TSF32 const * a_pfValues, TSU32 a_u32Count);
    bEResult GetProgramRegister(TSU32 a_u32First, TSF32 * a_pfValues, TSU32 a_u32Count) const;
    bEResult ClearProgramRegister(TSU32 a_u32First, TSU32 a_u32Count);
    TSU32    GetProgramHandle() const { return m_u32Program; }

    void Invalidate();

protected:
    typedef bEResult (eCAPIDevice::*eFSetRegisters)(TSU32, TSF32 const *, TSU32);

    // Every register whose flag is set, one call each, in ascending order.
    void SendRegisters(eFSetRegisters a_pfnSet) const;

    TSU32 m_u32Program = 0;

private:
    TSF32 m_arrValues[ms_u32Registers][4] = {};
    bool  m_arrSet[ms_u32Registers]       = {};
};

class ENGINE_EXPORT eCGfxVertexProgram : public eCGfxProgram
{
    TS_GFX_EXECUTE_STATICS(eCGfxVertexProgram, VertexProgram)

public:
    eCGfxVertexProgram();
    eCGfxVertexProgram(eCGfxVertexProgram const & a_Source);
    ~eCGfxVertexProgram() override;

    using eCGfxProgram::Create;
    // Create(), then the program from the code.
    bEResult Create(void * a_pCode, bool a_bFlag);
    bEResult CreateDeclarationBuffer(TSU32 a_u32Size);
    bEResult DestroyDeclarationBuffer();
    bEResult GetDeclarationBuffer(void ** a_ppData, TSU32 & a_u32Size) const;

    // The registers that were set, then the program.
    bEResult Execute() override;
    void     Invalidate();
    void     Destroy() override;

protected:
    bEResult CreateProgram(void * a_pCode, bool a_bFlag);
    bEResult DestroyProgram();

private:
    bool   m_bFlag      = false;
    void * m_pDclBuffer = nullptr;
};

class ENGINE_EXPORT eCGfxPixelProgram : public eCGfxProgram
{
    TS_GFX_EXECUTE_STATICS(eCGfxPixelProgram, PixelProgram)

public:
    eCGfxPixelProgram();
    eCGfxPixelProgram(eCGfxPixelProgram const & a_Source);
    ~eCGfxPixelProgram() override;

    using eCGfxProgram::Create;
    // Create(), then the program from the code.
    bEResult Create(void * a_pCode);

    bEResult Execute() override;
    void     Destroy() override;

protected:
    bEResult CreateProgram(void * a_pCode);
    bEResult DestroyProgram();
};

class ENGINE_EXPORT eCGfxShader : public eCGfxObject
{
    TS_GFX_EXECUTE_STATICS(eCGfxShader, Shader)

public:
    eCGfxShader();
    eCGfxShader(eCGfxShader const & a_Source);
    ~eCGfxShader() override;

    // Counted references; attaching does not mark the shader changed. The
    // effects are any graphics objects that execute themselves (effects).
    bEResult AttachFirstEffect(eCGfxEffect * a_pEffect);
    bEResult AttachSecondEffect(eCGfxEffect * a_pEffect);
    bEResult AttachMaterial(eCGfxMaterial * a_pMaterial);
    bEResult AttachVertexProgram(eCGfxVertexProgram * a_pProgram);
    bEResult AttachPixelProgram(eCGfxPixelProgram * a_pProgram);
    bEResult GetAttachedFirstEffect(eCGfxEffect *& a_pEffect) const;
    bEResult GetAttachedSecondEffect(eCGfxEffect *& a_pEffect) const;
    bEResult GetAttachedMaterial(eCGfxMaterial *& a_pMaterial) const;
    bEResult GetAttachedVertexProgram(eCGfxVertexProgram *& a_pProgram) const;
    bEResult GetAttachedPixelProgram(eCGfxPixelProgram *& a_pProgram) const;

    // Material, vertex program, pixel program (or none on the device),
    // first and second effect; 1 whatever they answer, also without a
    // device.
    bEResult Execute() override;
    void     Invalidate();
    void     Destroy() override;
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;

private:
    eCGfxEffect *        m_pFirstEffect   = nullptr;
    eCGfxEffect *        m_pSecondEffect  = nullptr;
    eCGfxMaterial *      m_pMaterial      = nullptr;
    eCGfxVertexProgram * m_pVertexProgram = nullptr;
    eCGfxPixelProgram *  m_pPixelProgram  = nullptr;
};

#endif
