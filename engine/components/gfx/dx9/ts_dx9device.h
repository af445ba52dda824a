#ifndef TS_DX9DEVICE_H_INCLUDED
#define TS_DX9DEVICE_H_INCLUDED

// eCDX9Device: the Direct3D 9 render device, the only implementation of
// eCAPIDevice. It owns one Direct3D device, a default font, sprite and effect
// pool (two references each), keeps a shadow of the pipeline state so that a
// value already set never reaches Direct3D again, layers the master states
// and render-state blocks over it, routes effects' state changes through the
// same caches, keeps the occlusion-query table whose handles survive resets,
// and handles loss, reset, mode switches, scenes and presentation.
//
// Every operation returns 1 for success and 0 for failure (the cache
// operations return the Direct3D code); without a Direct3D device an
// operation returns 0 and changes nothing. A failed Direct3D call leaves the
// cache entry it concerns unchanged (a stage state's entry becomes unknown,
// so that the next set is sent). Sampler, stage, stream and state numbers
// outside the caches are refused with a failure and never index past them.
//
// The process has at most one device: the Direct3D object, the presentation
// record and the statistics hooks are class-wide.
//
// The operations that create textures, cube maps, volumes, buffers, fonts,
// sprites and primitives, read image information, check formats and save the
// back buffer are in ts_dx9deviceresources.cpp; the state caches, blocks and
// setters in ts_dx9devicestates.cpp; the draws, transforms, lights and text
// in ts_dx9devicedraw.cpp; the shader services in ts_dx9deviceshaders.cpp;
// the effect factory and compiler in ts_dx9effect.cpp; the mesh operations
// in ts_dx9devicemesh.cpp.

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/gfx/ts_gfxapi.h"
#include "platform/d3d9/ts_d3dx9.h"

// What the device tells a font or sprite wrapper living on it when the
// Direct3D device is lost and when it was reset. The wrappers register
// themselves with their device.
class ENGINE_EXPORT eCDX9DeviceResource
{
public:
    virtual ~eCDX9DeviceResource();
    virtual bEResult OnLostDevice()  = 0;
    virtual bEResult OnResetDevice() = 0;
};

class ENGINE_EXPORT eCDX9Device : public eCAPIDevice
{
public:
    // The state manager every effect made by the device is given: state
    // changes go through the device's caches (so an open render-state block
    // records them); stage states go straight to Direct3D and the stage
    // cache records what it took; everything else straight to Direct3D. Not
    // counted; it lives as long as its device.
    class ENGINE_EXPORT eCDX9EffectStateManager : public ID3DXEffectStateManager
    {
    public:
        explicit eCDX9EffectStateManager(eCDX9Device * a_pDevice);

        HRESULT QueryInterface(IID const & a_Iid, void ** a_ppObject) override;
        TSU32   AddRef() override;
        TSU32   Release() override;
        HRESULT SetTransform(D3DTRANSFORMSTATETYPE a_enuState, D3DMATRIX const * a_pMatrix) override;
        HRESULT SetMaterial(D3DMATERIAL9 const * a_pMaterial) override;
        HRESULT SetLight(TSU32 a_u32Index, D3DLIGHT9 const * a_pLight) override;
        HRESULT LightEnable(TSU32 a_u32Index, TSI32 a_iEnable) override;
        HRESULT SetRenderState(D3DRENDERSTATETYPE a_enuState, TSU32 a_u32Value) override;
        HRESULT SetTexture(TSU32 a_u32Stage, IDirect3DBaseTexture9 * a_pTexture) override;
        HRESULT SetTextureStageState(TSU32 a_u32Stage, D3DTEXTURESTAGESTATETYPE a_enuType, TSU32 a_u32Value) override;
        HRESULT SetSamplerState(TSU32 a_u32Sampler, D3DSAMPLERSTATETYPE a_enuType, TSU32 a_u32Value) override;
        HRESULT SetNPatchMode(TSF32 a_fSegments) override;
        HRESULT SetFVF(TSU32 a_u32FVF) override;
        HRESULT SetVertexShader(IDirect3DVertexShader9 * a_pShader) override;
        HRESULT SetVertexShaderConstantF(TSU32 a_u32Register, TSF32 const * a_pfData, TSU32 a_u32Count) override;
        HRESULT SetVertexShaderConstantI(TSU32 a_u32Register, TSI32 const * a_piData, TSU32 a_u32Count) override;
        HRESULT SetVertexShaderConstantB(TSU32 a_u32Register, TSI32 const * a_piData, TSU32 a_u32Count) override;
        HRESULT SetPixelShader(IDirect3DPixelShader9 * a_pShader) override;
        HRESULT SetPixelShaderConstantF(TSU32 a_u32Register, TSF32 const * a_pfData, TSU32 a_u32Count) override;
        HRESULT SetPixelShaderConstantI(TSU32 a_u32Register, TSI32 const * a_piData, TSU32 a_u32Count) override;
        HRESULT SetPixelShaderConstantB(TSU32 a_u32Register, TSI32 const * a_piData, TSU32 a_u32Count) override;

    private:
        eCDX9Device * m_pDevice;
    };

    // Sizes of the caches.
    static constexpr TSU32 ms_u32RenderStates  = 256;
    static constexpr TSU32 ms_u32Samplers      = 16;
    static constexpr TSU32 ms_u32SamplerStates = 14;
    static constexpr TSU32 ms_u32Streams       = 8;
    static constexpr TSU32 ms_u32Stages        = 8;
    static constexpr TSU32 ms_u32StageStates   = 33; // the stage-state types, 0 unused
    // The slot mark of an occlusion query lost with the device.
    static void * const ms_pLostQuery;

public:
    // Takes over the Direct3D device's reference; makes the default font,
    // sprite and effect pool, fills the caches from the device and makes the
    // event query that paces the frames.
    explicit eCDX9Device(IDirect3DDevice9 * a_pDevice);
    ~eCDX9Device() override;

    // --- eCAPIDevice ---
    bEResult CreatePrimititve(eCAPIPrimitive ** a_ppPrimitive) override;
    bEResult CreateIndexData(G::eSGfxIndexBufDesc const & a_Desc, eCAPIIndexData ** a_ppData) override;
    bEResult CreateVertexData(G::eSGfxVertexBufDesc const & a_Desc, eCAPIVertexData ** a_ppData) override;
    bEResult CreateEffect(void const * a_pData, TSU32 a_u32Size, eCAPIEffect ** a_ppEffect) override;
    bEResult PreprocessShader(G::eSGfxHLSLShaderSrc const & a_Source, bCString & a_strResult) override;
    bEResult CreateHLSLShader(eCAPIHLSLShader ** a_ppShader) override;
    bEResult CreateTexture(G::eSGfxLayersDesc const & a_Desc, eCAPITexture ** a_ppTexture) override;
    bEResult CreateTextureFromFile(G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, char * a_pcPath,
                                   eCAPITexture ** a_ppTexture) override;
    bEResult CreateCubeMapFromFile(G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, char * a_pcPath,
                                   eCAPICubeMap ** a_ppCubeMap) override;
    bEResult CreateTextureFromMemory(G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, void * a_pData, TSU32 a_u32Size,
                                     eCAPITexture ** a_ppTexture) override;
    bEResult CreateCubeMapFromMemory(G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, void * a_pData, TSU32 a_u32Size,
                                     eCAPICubeMap ** a_ppCubeMap) override;
    bEResult CreateImageFromMemory(G::eEPoolType a_enuPool, TSI32 a_iMipLevels, TSU8 a_u8Skip, void const * a_pData,
                                   TSU32 a_u32Size, G::eSGfxLayersDesc & a_Desc, void *& a_pObject) override;
    bEResult CreateCubeMap(G::eSGfxLayersDesc const & a_Desc, eCAPICubeMap ** a_ppCubeMap) override;
    bEResult CreateVolume(G::eSGfxLayersDesc const & a_Desc, eCAPIVolume ** a_ppVolume) override;
    bEResult CreateFontA(G::eSFontDesc & a_Desc, eCAPIFont ** a_ppFont) override;
    bEResult CreateSprite(eCAPISprite ** a_ppSprite) override;
    bEResult GetImageInfoFromFile(bCString const & a_strPath, eSImageInfo & a_Info) override;
    bEResult GetImageInfoFromMemory(void const * a_pData, TSU32 a_u32Size, G::eSGfxImageInfo & a_Info) override;
    bEResult CheckDeviceFormat(G::eSGfxLayersDesc const & a_Desc, bool a_bBlending) override;
    bEResult ToggleNewMode(eSAPIModeParameters const & a_Mode) override;
    bEResult IsResetNecessary(bool * a_pbAnswer) override;
    bEResult IsResetNeeded(bool * a_pbAnswer) override;
    bEResult IsDeviceNotReset(bool * a_pbAnswer) override;
    bEResult Reset() override;
    bEResult EnableClipping(bool a_bEnable) override;
    bEResult GetClippingEnables(bool & a_bEnabled) override;
    bEResult SetScissor(bCRect const & a_Rect) override;
    bEResult GetScissor(bCRect & a_Rect) override;
    bEResult EnableScissor(bool a_bEnable) override;
    bool     IsScissorEnabled() override;
    bEResult SetViewport(G::eSGfxViewport const & a_Viewport) override;
    bEResult GetViewport(G::eSGfxViewport & a_Viewport) override;
    bEResult ClearViewport(G::eEViewportClear a_enuFlags, TSU32 a_u32Colour, TSF32 a_fDepth,
                           TSU32 a_u32Stencil) override;
    bEResult SwapScreen(HWND a_hWindow, bCRect const * a_pSource, bCRect const * a_pDestination) override;
    bEResult BeginScene() override;
    bEResult EndScene() override;
    bEResult SetMasterRenderMode(G::eEMasterRenderMode a_enuMode) override;
    bEResult GetMasterRenderMode(G::eEMasterRenderMode * a_penuMode) override;
    bEResult SetMasterShadeMode(G::eEMasterShadeMode a_enuMode) override;
    bEResult GetMasterShadeMode(G::eEMasterShadeMode * a_penuMode) override;
    bEResult SetMasterCullingMode(G::eEMasterCullingMode a_enuMode) override;
    bEResult GetMasterCullingMode(G::eEMasterCullingMode * a_penuMode) override;
    bEResult SetMasterDepthTesting(G::eEMasterCmpFunc a_enuFunc) override;
    bEResult GetMasterDepthTesting(G::eEMasterCmpFunc * a_penuFunc) override;
    bEResult SetMasterDepthWrite(G::eEMasterWrite a_enuWrite) override;
    bEResult GetMasterDepthWrite(G::eEMasterWrite * a_penuWrite) override;
    bEResult SetMasterDepthBias(bool a_bOn, TSF32 a_fBias, TSF32 a_fSlope) override;
    bEResult GetMasterDepthBias(bool * a_pbOn, TSF32 * a_pfBias, TSF32 * a_pfSlope) override;
    bEResult SetMasterZBias(TSU32 a_u32Bias) override;
    bEResult GetMasterZBias(TSU32 * a_pu32Bias) override;
    bEResult SetMasterStencilTesting(G::eEMasterStencil a_enuStencil, G::eSGfxStencilData const & a_Data) override;
    bEResult GetMasterStencilTesting(G::eEMasterStencil * a_penuStencil, G::eSGfxStencilData * a_pData) override;
    bEResult SetMasterBlending(G::eEMasterBlending a_enuSource, G::eEMasterBlending a_enuDestination) override;
    bEResult GetMasterBlending(G::eEMasterBlending * a_penuSource, G::eEMasterBlending * a_penuDestination) override;
    bEResult SetMasterAlphaTesting(G::eEMasterAlphaTest a_enuTest, G::eSGfxAlphaTestData const & a_Data) override;
    bEResult GetMasterAlphaTesting(G::eEMasterAlphaTest * a_penuTest, G::eSGfxAlphaTestData * a_pData) override;
    bEResult SetMasterFogging(G::eEMasterFogging a_enuFogging) override;
    bEResult GetMasterFogging(bool * a_pbForced) override;
    bEResult SetLighting(bool a_bOn) override;
    bEResult GetLighting(bool * a_pbOn) override;
    bEResult SetAlphaBlending(bool a_bOn) override;
    bEResult GetAlphaBlending(bool * a_pbOn) override;
    bEResult SetColorWriting(bool a_bOn) override;
    bEResult GetColorWriting(bool * a_pbOn) override;
    bEResult SetAlphaWriting(bool a_bOn) override;
    bEResult GetAlphaWriting(bool * a_pbOn) override;
    bEResult SetSpecularEffect(bool a_bOn) override;
    bEResult GetSpecularEffect(bool * a_pbOn) override;
    bEResult SetGammaRamp(bool a_bNoCalibration, G::eSGfxGammaRamp const * a_pRamp) override;
    bEResult GetGammaRamp(G::eSGfxGammaRamp * a_pRamp) override;
    bEResult SetRenderMode(G::eERenderMode a_enuMode) override;
    bEResult SetShadeMode(G::eEShadeMode a_enuMode) override;
    bEResult SetCullingMode(G::eECullingMode a_enuMode) override;
    bEResult SetDepthTesting(G::eECmpFunc a_enuFunc) override;
    bEResult SetDepthWrite(G::eEWrite a_enuWrite) override;
    bEResult SetDepthBias(TSF32 a_fBias, TSF32 a_fSlope) override;
    bEResult SetZBias(TSU32 a_u32Bias) override;
    bEResult SetStencilTesting(G::eEStencil a_enuStencil, G::eSGfxStencilData const & a_Data) override;
    void     SetVisualStates(G::eERenderMode a_enuMode, G::eECullingMode a_enuCulling, G::eECmpFunc a_enuDepthTest,
                             G::eEWrite a_enuDepthWrite) override;
    bEResult SetViewAndProjectionMatrices(bCMatrix const * a_pView, bCMatrix const * a_pProjection) override;
    bEResult SetWorldMatrix(bCMatrix const * a_pMatrix) override;
    bEResult GetWorldMatrix(bCMatrix * a_pMatrix) override;
    bEResult SetViewMatrix(bCMatrix const * a_pMatrix) override;
    bEResult GetViewMatrix(bCMatrix * a_pMatrix) override;
    bEResult Draw(G::eSGfxDrawCallDesc const & a_Desc) override;
    bEResult DrawUP(G::eEPrimitiveType a_enuType, TSU32 a_u32PrimitiveCount, void * a_pVertices,
                    TSU32 a_u32Stride) override;
    bEResult DrawIndexedUP(G::eEPrimitiveType a_enuType, TSU32 a_u32MinIndex, TSU32 a_u32VertexCount,
                           TSU32 a_u32PrimitiveCount, void * a_pIndices, void * a_pVertices,
                           TSU32 a_u32Stride) override;
    bEResult SetLights(TSU32 a_u32Ambient, TSU32 a_u32Count, bool const * a_pbEnabled,
                       G::eSGfxLightData const * a_pLights) override;
    bEResult SetFog(G::eSGfxFogData & a_Fog) override;
    bEResult SetMaterial(eSAPIMaterial const * a_pMaterial) override;
    bEResult SetColorFactor(TSU32 a_u32Colour) override;
    bEResult SetBlending(G::eEBlending a_enuSource, G::eEBlending a_enuDestination) override;
    bEResult SetAlphaTesting(G::eEAlphaTest a_enuTest, G::eSGfxAlphaTestData const & a_Data) override;
    bEResult SetAmbientMaterialSource(G::eEMaterialColorSrc a_enuSource) override;
    bEResult SetDiffuseMaterialSource(G::eEMaterialColorSrc a_enuSource) override;
    bEResult SetSpecularMaterialSource(G::eEMaterialColorSrc a_enuSource) override;
    bEResult SetEmissiveMaterialSource(G::eEMaterialColorSrc a_enuSource) override;
    bEResult CreateVertexDeclaration(G::eSGfxDclElement const * a_pElements, void ** a_ppDeclaration) override;
    bEResult DestroyVertexDeclaration(void * a_pDeclaration) override;
    bEResult GetVertexDeclarationData(void * a_pDeclaration, G::eSGfxDclElement * a_pElements,
                                      TSU32 * a_pu32Count) override;
    bEResult SetVertexDeclaration(void * a_pDeclaration) override;
    bEResult CreateVertexProgram(void * a_pDeclaration, void * a_pCode, TSU32 * a_pu32Program, bool a_bFlag) override;
    bEResult DestroyVertexProgram(TSU32 a_u32Program) override;
    bEResult GetVertexProgramData(TSU32 a_u32Program, void * a_pData, TSU32 * a_pu32Size) override;
    bEResult SetVertexProgramRegisterF(TSU32 a_u32Start, TSF32 const * a_pfValues, TSU32 a_u32Count) override;
    bEResult SetVertexProgramRegisterI(TSU32 a_u32Start, TSI32 const * a_piValues, TSU32 a_u32Count) override;
    bEResult SetVertexProgramRegisterB(TSU32 a_u32Start, TSI32 const * a_piValues, TSU32 a_u32Count) override;
    bEResult GetVertexProgramRegisterF(TSU32 a_u32Start, TSF32 * a_pfValues, TSU32 a_u32Count) override;
    bEResult GetVertexProgramRegisterI(TSU32 a_u32Start, TSI32 * a_piValues, TSU32 a_u32Count) override;
    bEResult GetVertexProgramRegisterB(TSU32 a_u32Start, TSI32 * a_piValues, TSU32 a_u32Count) override;
    bEResult SetVertexProgram(TSU32 a_u32ProgramOrFormat, bool a_bIsFormat, bool a_bSetFormat) override;
    bEResult CreatePixelProgram(void * a_pCode, TSU32 * a_pu32Program) override;
    bEResult DestroyPixelProgram(TSU32 a_u32Program) override;
    bEResult GetPixelProgramData(TSU32 a_u32Program, void * a_pData, TSU32 * a_pu32Size) override;
    bEResult SetPixelProgramRegisterF(TSU32 a_u32Start, TSF32 const * a_pfValues, TSU32 a_u32Count) override;
    bEResult SetPixelProgramRegisterI(TSU32 a_u32Start, TSI32 const * a_piValues, TSU32 a_u32Count) override;
    bEResult SetPixelProgramRegisterB(TSU32 a_u32Start, TSI32 const * a_piValues, TSU32 a_u32Count) override;
    bEResult GetPixelProgramRegisterF(TSU32 a_u32Start, TSF32 * a_pfValues, TSU32 a_u32Count) override;
    bEResult GetPixelProgramRegisterI(TSU32 a_u32Start, TSI32 * a_piValues, TSU32 a_u32Count) override;
    bEResult GetPixelProgramRegisterB(TSU32 a_u32Start, TSI32 * a_piValues, TSU32 a_u32Count) override;
    bEResult SetPixelProgram(TSU32 a_u32Program) override;
    bEResult AssembleShaderProgram(char * a_pcText, TSU32 a_u32Length, G::eSGfxMacro * a_pMacros, void ** a_ppErrors,
                                   void ** a_ppCode) override;
    bEResult AssembleShaderProgramFromFile(char const * a_pcPath, G::eSGfxMacro * a_pMacros, void ** a_ppErrors,
                                           void ** a_ppCode) override;
    bEResult CompileEffect(G::eSGfxEffectSource const & a_Source, void ** a_ppErrors, void ** a_ppCompiled) override;
    bEResult CompileEffectFromFile(G::eSGfxEffectFileSource const & a_Source, void ** a_ppErrors,
                                   void ** a_ppCompiled) override;
    bEResult CreateAuxBuffer(TSU32 a_u32Size, void ** a_ppBuffer) override;
    bEResult DestroyAuxBuffer(void * a_pBuffer) override;
    bEResult GetAuxBuffer(void * a_pBuffer, void ** a_ppData, TSU32 * a_pu32Size) override;
    bEResult SetTextureAdressing(TSU32 a_u32Sampler, G::eETexAddress a_enuU, G::eETexAddress a_enuV,
                                 G::eETexAddress a_enuW) override;
    bEResult SetTextureFiltering(TSU32 a_u32Sampler, G::eETexFilter a_enuMin, G::eETexFilter a_enuMag,
                                 G::eETexFilter a_enuMip) override;
    bEResult SetTextureCoordinateIndexAndCalc(TSU32 a_u32Stage, TSU32 a_u32Index, G::eETexCoordCalc a_enuCalc) override;
    bEResult SetSamplerState(TSU32 a_u32Sampler, G::eESamplerState a_enuState, TSU32 a_u32Value) override;
    bEResult SetTextureCoordinateTransform(TSU32 a_u32Stage, TSU32 a_u32Flags) override;
    bEResult SetTextureMatrix(TSU32 a_u32Stage, bCMatrix const * a_pMatrix) override;
    bEResult SetResultArgument(TSU32 a_u32Stage, G::eETexArgument a_enuArgument) override;
    bEResult SetColorCalc(TSU32 a_u32Stage, G::eETexOperation a_enuOperation, G::eETexArgument a_enuArg1,
                          G::eETexArgument a_enuArg2) override;
    bEResult SetAlphaCalc(TSU32 a_u32Stage, G::eETexOperation a_enuOperation, G::eETexArgument a_enuArg1,
                          G::eETexArgument a_enuArg2) override;
    bEResult CreateDepthBuffer(TSU32 a_u32Width, TSU32 a_u32Height, G::eEDepthFormat a_enuFormat,
                               void ** a_ppSurface) override;
    bEResult DestroyDepthBuffer(void * a_pSurface) override;
    bEResult SetRenderTargetAt(void * a_pSurface, TSI32 a_iIndex) override;
    bEResult GetRenderTargetAt(void ** a_ppSurface, TSI32 a_iIndex) override;
    bEResult SetRenderTarget(void * a_pSurface, void * a_pDepth) override;
    bEResult GetRenderTarget(void ** a_ppSurface, void ** a_ppDepth) override;
    bEResult GetBackBuffer(void ** a_ppSurface, void ** a_ppDepth) override;
    bEResult GetFVFSize(TSU32 a_u32FVF, TSU32 * a_pu32Size) override;
    bEResult SetClipPlane(TSU32 a_u32Mask) override;
    bEResult SetClipPlaneData(TSU32 a_u32Index, G::eSGfxPlaneData & a_Plane) override;
    bEResult GetClipPlaneData(TSU32 a_u32Index, G::eSGfxPlaneData & a_Plane) override;
    bEResult SetTextureNULL(TSU32 a_u32Sampler) override;
    bEResult SetIndexDataNULL() override;
    bEResult SetVertexDataNULL(TSU32 a_u32Stream) override;
    bEResult GetMethodSupport(G::eSGfxAssistantMethods * a_pMethods) override;
    bEResult GenerateLODMesh(eCAPIVertexData * a_pVertices, eCAPIIndexData * a_pIndices,
                             G::eSGfxAttributeWeigths const & a_Weights, bTValArray<TSF32> const * a_pVertexWeights,
                             TSU32 a_u32MinimumFaces, eCAPIVertexData ** a_ppNewVertices,
                             eCAPIIndexData ** a_ppNewIndices, bool a_bFlag) override;
    bEResult CreateBox(G::eSGfxBoxData const & a_Data, eCAPIVertexData ** a_ppVertices,
                       eCAPIIndexData ** a_ppIndices) override;
    bEResult CreateCylinder(G::eSGfxCylinderData const & a_Data, eCAPIVertexData ** a_ppVertices,
                            eCAPIIndexData ** a_ppIndices) override;
    bEResult CreatePolygon(G::eSGfxPolygonData const & a_Data, eCAPIVertexData ** a_ppVertices,
                           eCAPIIndexData ** a_ppIndices) override;
    bEResult CreateSphere(G::eSGfxSphereData const & a_Data, eCAPIVertexData ** a_ppVertices,
                          eCAPIIndexData ** a_ppIndices) override;
    bEResult CreateTeapot(eCAPIVertexData ** a_ppVertices, eCAPIIndexData ** a_ppIndices) override;
    bEResult CreateText(G::eSGfxTextData const & a_Data, eCAPIVertexData ** a_ppVertices,
                        eCAPIIndexData ** a_ppIndices) override;
    bEResult CreateTorus(G::eSGfxTorusData const & a_Data, eCAPIVertexData ** a_ppVertices,
                         eCAPIIndexData ** a_ppIndices) override;
    bEResult SaveBackbufferToFile(char * a_pcPath) override;
    bEResult SaveBackbufferToMemory(bCMemoryStream & a_Stream) override;
    bEResult DrawTextA(char const * a_pcText, TSU32 a_u32Colour, bCRect const & a_Rect) override;
    bEResult CreateOcclusionQuery(void *& a_pHandle) override;
    bEResult DestroyOcclusionQuery(void * a_pHandle) override;
    bEResult BeginOcclusionTest(void * a_pHandle) override;
    bEResult EndOcclusionTest(void * a_pHandle) override;
    bEResult GetOcclusionTestInfo(void * a_pHandle, TSU32 & a_u32Count, bool a_bWait) override;
    bEResult EnableOptimization() override;
    bEResult DisableOptimization() override;
    bEResult SetForceLowestMipMapLevel(bool a_bForce) override;
    bEResult GetForceLowestMipMapLevel(bool & a_bForce) override;
    bEResult BeginSpriteList(G::eESpriteRenderOpt a_enuFlags) override;
    bEResult EndSpriteList() override;
    bEResult FlushSpriteList() override;
    bEResult SetSpriteListTransform(bCMatrix const & a_Matrix) override;
    bEResult GetSpriteListTransform(bCMatrix & a_Matrix) override;
    bEResult AddSpriteToSpriteList(eCAPITexture * a_pTexture, bCRect const * a_pSource, bCVector const * a_pCentre,
                                   bCVector const * a_pPosition, TSU32 a_u32Colour) override;
    TSI32    CalcTextRect(eCAPIFont * a_pFont, char16_t const * a_pText, TSI32 a_iCount, bCRect & a_Rect,
                          TSU32 a_u32Format) override;
    TSI32    CalcTextRect(eCAPIFont * a_pFont, char const * a_pcText, TSI32 a_iCount, bCRect & a_Rect,
                          TSU32 a_u32Format) override;
    TSI32    DrawTextViaSpriteList(eCAPIFont * a_pFont, bCUnicodeString const & a_strText, TSI32 a_iCount,
                                   bCRect const * a_pRect, TSU32 a_u32Format, TSU32 a_u32Colour) override;
    TSI32 DrawTextViaSpriteList(eCAPIFont * a_pFont, bCString const & a_strText, TSI32 a_iCount, bCRect const * a_pRect,
                                TSU32 a_u32Format, TSU32 a_u32Colour) override;
    bEResult SetEffectCreateCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetTextureCreateCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetCubemapCreateCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetVolumeCreateCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetVertexBufferCreateCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetIndexBufferCreateCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetVertexShaderCreateCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetPixelShaderCreateCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetTextureLockCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetCubemapLockCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetVolumeLockCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetVertexBufferLockCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetIndexBufferLockCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetRenderStateActCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetTextureStageStateActCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetSamplerStateActCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetEffectActCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetTextureActCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetCubemapActCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetVolumeActCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetVertexShaderActCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetPixelShaderActCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetRenderTargetActCallback(eFRegisterCall a_pfnHook) override;
    bEResult SetDrawCallback(eFRegisterDrawCall a_pfnHook) override;
    bEResult SetMemoryAllocCallback(eFRegisterMemoryAlloc a_pfnHook) override;
    bEResult SetMemoryFreeCallback(eFRegisterMemoryFree a_pfnHook) override;
    bEResult CreateUVAtlas(bTValArray<bCVector> const & a_arrPositions, bTValArray<TSU32> & a_arrIndices,
                           bTValArray<bCVector2> & a_arrUVs, bTValArray<TSU32> & a_arrVertexRemap,
                           bTValArray<TSU32> & a_arrFacePartitioning, TSF32 a_fMaximumStretch) override;
    void     BeginRenderStateBlock() override;
    void     EndRenderStateBlock() override;

    virtual bEResult SetFontCreateCallback(eFRegisterCall a_pfnHook);
    virtual bEResult SetSpriteCreateCallback(eFRegisterCall a_pfnHook);

public:
    // The Direct3D device, no reference added.
    IDirect3DDevice9 *        GetHandle() const { return m_pDevice; }
    ID3DXEffectStateManager * GetEffectStateManager() { return &m_EffectStateManager; }

    // Cache operations: the Direct3D result (0 success, negative failure);
    // a value equal to the cached one does not reach Direct3D. A number
    // outside the caches gives D3DERR_INVALIDCALL without a call.
    HRESULT SetCachedRenderState(D3DRENDERSTATETYPE a_enuState, TSU32 a_u32Value);
    HRESULT GetCachedRenderState(D3DRENDERSTATETYPE a_enuState, TSU32 * a_pu32Value);
    HRESULT SetCachedSamplerState(TSU32 a_u32Sampler, D3DSAMPLERSTATETYPE a_enuType, TSU32 a_u32Value);
    // A stage state is skipped only once the cache knows it: after the
    // device is made or reset every stage state is unknown until it is set.
    HRESULT SetCachedTextureStageState(TSU32 a_u32Stage, D3DTEXTURESTAGESTATETYPE a_enuType, TSU32 a_u32Value);
    HRESULT SetCachedTexture(TSU32 a_u32Sampler, IDirect3DBaseTexture9 * a_pTexture);
    HRESULT SetCachedStreamSrcFrequ(TSU32 a_u32Stream, TSU32 a_u32Divider);
    // Whether the stream's cache already holds this binding (and frequency):
    // a primitive drawn again skips the two calls.
    bool HoldsCachedStream(TSU32 a_u32Stream, IDirect3DVertexBuffer9 * a_pBuffer, TSU32 a_u32Offset, TSU32 a_u32Stride,
                           TSU32 a_u32Divider) const
    {
        return m_pDevice && a_u32Stream < ms_u32Streams && m_arrStreamBuffers[a_u32Stream] == a_pBuffer &&
               m_arrStreamOffsets[a_u32Stream] == a_u32Offset && m_arrStreamStrides[a_u32Stream] == a_u32Stride &&
               m_arrStreamFrequencies[a_u32Stream] == a_u32Divider;
    }
    bool HoldsNoCachedStream(TSU32 a_u32Stream) const
    {
        return m_pDevice && a_u32Stream < ms_u32Streams && !m_arrStreamBuffers[a_u32Stream] &&
               m_arrStreamOffsets[a_u32Stream] == 0 && m_arrStreamStrides[a_u32Stream] == 0;
    }
    HRESULT SetCachedStreamSource(TSU32 a_u32Stream, IDirect3DVertexBuffer9 * a_pBuffer, TSU32 a_u32Offset,
                                  TSU32 a_u32Stride);
    // Whether the cache holds these already: a set of them would send
    // nothing.
    bool HoldsCachedIndices(IDirect3DIndexBuffer9 * a_pBuffer) const { return m_pDevice && m_pIndices == a_pBuffer; }
    bool HoldsCachedVertexDeclaration(IDirect3DVertexDeclaration9 * a_pDeclaration) const
    {
        return m_pDevice && m_pDeclaration == a_pDeclaration;
    }
    HRESULT SetCachedIndices(IDirect3DIndexBuffer9 * a_pBuffer);
    HRESULT SetCachedVertexDeclaration(IDirect3DVertexDeclaration9 * a_pDeclaration);
    HRESULT SetCachedVertexShader(IDirect3DVertexShader9 * a_pShader);
    HRESULT SetCachedPixelShader(IDirect3DPixelShader9 * a_pShader);
    // Refill the caches from the device.
    HRESULT GetCachedStates();
    HRESULT GetCachedRenderStates();
    HRESULT GetCachedSamplerStates();

    // The default D3DX objects (null when their creation failed).
    ID3DXFont *       GetDefaultFont() const { return m_pDefaultFont; }
    ID3DXSprite *     GetDefaultSprite() const { return m_pDefaultSprite; }
    ID3DXEffectPool * GetEffectPool() const { return m_pEffectPool; }

    // How long a wait for the graphics hardware may take (the frame pacing
    // at BeginScene, an occlusion result asked with waiting) before the
    // device gives up waiting: 2000 ms unless set.
    static void  sSetQueryWaitLimit(TSU32 a_u32Milliseconds);
    static TSU32 sGetQueryWaitLimit();

    // The display memory Direct3D's diagnostics report for an adapter: the
    // leading integer of its "szDisplayMemoryLocalized", 0 when none is
    // found. The graphics admin reads it the same way.
    static TSU32 sReadVideoMemory(TSU32 a_u32Adapter);
    // Fills an adapter record from Direct3D's identifier and capabilities;
    // the video memory is set to 0.
    static void sFillAdapterDesc(D3DADAPTER_IDENTIFIER9 const & a_Identifier, D3DCAPS9 const & a_Caps,
                                 G::eSGfxAdapterDesc & a_Desc);

protected:
    friend class eCDX9Instance;
    friend class eCDX9Font;
    friend class eCDX9Sprite;
    friend class eCDX9Primitive;

    // Draw's work: the draw counts for the gauges (an indexed draw, any
    // non-zero low byte of the draw kind, with its own vertex count, any
    // other with three vertices per primitive), then goes to Direct3D unless
    // a_bIssue is false (the primitive's switch that ignores draws).
    bEResult CountAndDraw(G::eSGfxDrawCallDesc const & a_Desc, bool a_bIssue);

    // The process's Direct3D object and the adapter queries (the interface
    // instance forwards to them).
    static void     sInit();
    static void     sFinit();
    static bEResult sGetAdapterCount(TSU32 * a_pu32Count);
    static bEResult sGetModeCount(TSU32 a_u32Adapter, TSU32 * a_pu32Count);
    static bEResult sGetAdapterDesc(TSU32 a_u32Adapter, G::eSGfxAdapterDesc * a_pDesc);
    static bEResult sGetModeDesc(TSU32 a_u32Adapter, TSU32 a_u32Mode, G::eSGfxModeDesc * a_pDesc);
    static bEResult sCreateDevice(TSU32 a_u32Adapter, eSAPIStartParameters const & a_Parameters,
                                  eCAPIDevice ** a_ppDevice);

    bool IsInBeginScene() const { return m_iSceneDepth != 0; }
    // Hands out vertex and index data around the buffers of a mesh made by
    // D3DX (the mesh itself is released): 1, or 0 when there is no mesh.
    bEResult HandOutMesh(ID3DXMesh * a_pMesh, eCAPIVertexData ** a_ppVertices, eCAPIIndexData ** a_ppIndices);
    void     AddFontWrapper(eCDX9DeviceResource * a_pFont);
    void     RemoveFontWrapper(eCDX9DeviceResource * a_pFont);
    void     AddSpriteWrapper(eCDX9DeviceResource * a_pSprite);
    void     RemoveSpriteWrapper(eCDX9DeviceResource * a_pSprite);
    bEResult CreateQuery(void *& a_pQuery);
    bEResult DestroyQuery(void * a_pQuery);

    bEResult ActivateRenderMode(G::eERenderMode a_enuMode);
    bEResult ActivateShadeMode(G::eEShadeMode a_enuMode);
    bEResult ActivateCullingMode(G::eECullingMode a_enuMode);
    bEResult ActivateDepthTesting(G::eECmpFunc a_enuFunc);
    bEResult ActivateDepthWrite(G::eEWrite a_enuWrite);
    bEResult ActivateDepthBias(TSF32 a_fBias, TSF32 a_fSlope);
    bEResult ActivateStencilTesting(G::eEStencil a_enuStencil, G::eSGfxStencilData const & a_Data);
    bEResult ActivateBlending(G::eEBlending a_enuSource, G::eEBlending a_enuDestination);
    bEResult ActivateAlphaTesting(G::eEAlphaTest a_enuTest, G::eSGfxAlphaTestData const & a_Data);

    static IDirect3D9 *          ms_p3DBase;
    static D3DPRESENT_PARAMETERS ms_PresentationParameters;

    static eFRegisterCall        ms_pRegEffectCreate;
    static eFRegisterCall        ms_pRegTextureCreate;
    static eFRegisterCall        ms_pRegCubemapCreate;
    static eFRegisterCall        ms_pRegVolumeCreate;
    static eFRegisterCall        ms_pRegFontCreate;
    static eFRegisterCall        ms_pRegSpriteCreate;
    static eFRegisterCall        ms_pRegVertexBufferCreate;
    static eFRegisterCall        ms_pRegIndexBufferCreate;
    static eFRegisterCall        ms_pRegVertexShaderCreate;
    static eFRegisterCall        ms_pRegPixelShaderCreate;
    static eFRegisterCall        ms_pRegRenderStateSwitch;
    static eFRegisterCall        ms_pRegTextureStageStateSwitch;
    static eFRegisterCall        ms_pRegSamplerStateSwitch;
    static eFRegisterCall        ms_pRegVertexShaderSwitch;
    static eFRegisterCall        ms_pRegPixelShaderSwitch;
    static eFRegisterCall        ms_pRegRenderTargetSwitch;
    static eFRegisterDrawCall    ms_pRegDrawCall;
    static eFRegisterMemoryAlloc ms_pRegDxMemoryAlloc;
    static eFRegisterMemoryFree  ms_pRegDxMemoryFree;

private:
    // The render-state hook, when installed.
    static void sRenderStateHook();
    // Fills the presentation record from a mode by the creation table.
    static void sFillPresentation(bool a_bWindowed, TSU32 a_u32MultiSample, TSU32 a_u32Width, TSU32 a_u32Height,
                                  TSU32 a_u32RefreshRate, TSU32 a_u32BackBufferFormat, TSU32 a_u32DepthFormat);
    // Polls a query with the flush flag until it answers, within the wait
    // limit; the last answer.
    static HRESULT sWaitForQuery(IDirect3DQuery9 * a_pQuery, void * a_pData, TSU32 a_u32Size);

    // The steps a reset and a mode switch share.
    void LoseDeviceObjects(bool a_bFontsFirst);
    // Order 0: index buffer, shaders, streams, textures (reset); 1: index
    // buffer, streams, textures, shaders (mode switch).
    void     UnbindCachedObjects(TSU32 a_u32Order);
    bEResult ResetAndRestore();
    void     FetchOwnSurfaces();
    // A render-state set of an ordinary setter or an activation: the hook,
    // then the cache.
    bool SetHookedRenderState(D3DRENDERSTATETYPE a_enuState, TSU32 a_u32Value);
    // The slot of an occlusion handle, or -1.
    TSI32 QuerySlot(void * a_pHandle) const;
    bool  IsLiveQuery(TSI32 a_iSlot) const;

    IDirect3DDevice9 * m_pDevice;
    ID3DXFont *        m_pDefaultFont   = nullptr;
    ID3DXSprite *      m_pDefaultSprite = nullptr;
    ID3DXEffectPool *  m_pEffectPool    = nullptr;

    bool m_bMasterRenderMode     = false;
    bool m_bMasterShadeMode      = false;
    bool m_bMasterCullingMode    = false;
    bool m_bMasterDepthTesting   = false;
    bool m_bMasterDepthWrite     = false;
    bool m_bMasterDepthBias      = false;
    bool m_bMasterStencilTesting = true;
    bool m_bMasterBlending       = false;
    bool m_bMasterAlphaTesting   = false;
    bool m_bMasterFogging        = false;
    bool m_bOptimization         = false;

    bTPtrArray<eCDX9DeviceResource *> m_arrSpriteWrappers;
    bTPtrArray<eCDX9DeviceResource *> m_arrFontWrappers;
    bTPtrArray<IDirect3DQuery9 *>     m_arrOcclusionQueries;
    bTValArray<TSU32>                 m_arrFreeOcclusionQueries;

    TSI32                   m_iSceneDepth = 0;
    eCDX9EffectStateManager m_EffectStateManager;

    TSU32                         m_arrRenderStates[ms_u32RenderStates];
    bool                          m_bRecordingStateBlock = false;
    TSU32                         m_arrSavedRenderStates[ms_u32RenderStates];
    TSU32                         m_arrRecordedStates[32]; // state s: bit s % 8 of word s / 8
    TSU32                         m_arrSamplerStates[ms_u32Samplers][ms_u32SamplerStates];
    TSU32                         m_arrStageStates[ms_u32Stages][ms_u32StageStates];
    TSU64                         m_arrKnownStageStates[ms_u32Stages] = {}; // type t: bit t
    IDirect3DBaseTexture9 *       m_arrTextures[ms_u32Samplers];
    IDirect3DIndexBuffer9 *       m_pIndices = nullptr;
    TSU32                         m_arrStreamFrequencies[ms_u32Streams];
    IDirect3DVertexBuffer9 *      m_arrStreamBuffers[ms_u32Streams];
    TSU32                         m_arrStreamStrides[ms_u32Streams];
    TSU32                         m_arrStreamOffsets[ms_u32Streams];
    IDirect3DVertexDeclaration9 * m_pDeclaration  = nullptr;
    IDirect3DVertexShader9 *      m_pVertexShader = nullptr;
    IDirect3DPixelShader9 *       m_pPixelShader  = nullptr;

    // Raw programs by handle: handle n is slot n - 1, 0 no program; a
    // destroyed program's slot is taken again by the next one.
    bTPtrArray<IDirect3DVertexShader9 *> m_arrVertexPrograms;
    bTPtrArray<IDirect3DPixelShader9 *>  m_arrPixelPrograms;

    bCMatrix m_matView;

    IDirect3DSurface9 * m_pBackBuffer   = nullptr;
    IDirect3DSurface9 * m_pDepthStencil = nullptr;

    TSU32             m_u32FramePresented = 0;
    IDirect3DQuery9 * m_pEventQuery       = nullptr;
};

#endif
