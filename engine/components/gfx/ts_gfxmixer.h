#ifndef TS_GFXMIXER_H_INCLUDED
#define TS_GFXMIXER_H_INCLUDED

// eCGfxMixerAdmin: the per-frame render interface through which engine code
// draws. Most operations forward one call to the interface device; every
// one of them (the program-register and state-block forwards included)
// needs a device and answers 0 and changes nothing while there is none.
//
// What the mixer adds of its own: immediate draws of caller-owned vertex
// arrays with a fixed set of device states around the draw, debug shapes,
// the software gamma ramp, the user's texture filter and the sampler-state
// placeholder that stands for it, a six-plane clip mask, one place to reach
// the master and active objects of the graphics object classes, the
// switches of their redundant-state elimination and the two counting hooks
// of the gauges.
//
// Immediate draws return the device's draw result. They save and restore
// only lighting and alpha blending; every other state they set stays set
// afterwards (the texture factor, blend factors, alpha test, texture-stage
// operations, material source, programs, fog and depth states): a caller
// that relies on one of those executes it again after the draw.
//
// Debug shapes clamp their slices, stacks, sides and rings to at most 256
// each and refuse a mesh of more than 65,535 vertices. Lines and boxes
// return their line list's draw result; the mesh shapes return 0 when no
// mesh could be made or the temporary visual could not run, and otherwise
// the visual's answer (which does not report a draw the device refuses).

#include "engine/components/gfx/ts_gfxshared.h"
#include "engine_export.h"

#include "bedrock/kernel/ts_objectbase.h"

class bCBox;
class bCMatrix;
class bCSphere;
class bCUnitedRay;
class bCVector;
class bCVector4;
template <typename T> class bTValArray;
typedef struct HWND__ * HWND;

class eCAPIDevice;
class eCGfxCamera;
class eCGfxCameraStates;
class eCGfxEffect;
class eCGfxFog;
class eCGfxImageData;
class eCGfxIndexData;
class eCGfxLight;
class eCGfxMaterial;
class eCGfxPixelProgram;
class eCGfxShader;
class eCGfxTextureBlock;
class eCGfxVertexData;
class eCGfxVertexProgram;
class eCGfxContextAdmin;
class eCGfxGaugeAdmin;

// The vertex records of the immediate draws, laid out as the device reads
// them (single-precision floats, 32-bit ARGB colours).
struct eCGfxShared::eSTLColVertex
{
    TSF32 m_fX, m_fY, m_fZ, m_fRHW;
    TSU32 m_u32Colour;
};
struct eCGfxShared::eSTexVertex
{
    TSF32 m_fX, m_fY, m_fZ;
    TSF32 m_fNX, m_fNY, m_fNZ;
    TSF32 m_fU, m_fV;
};
struct eCGfxShared::eSTLTexVertex
{
    TSF32 m_fX, m_fY, m_fZ, m_fRHW;
    TSF32 m_fU0, m_fV0, m_fU1, m_fV1;
};
struct eCGfxShared::eSTLTexDiffuseVertex
{
    TSF32 m_fX, m_fY, m_fZ, m_fRHW;
    TSU32 m_u32Colour;
    TSF32 m_fU, m_fV, m_fW;
};
static_assert(sizeof(eCGfxShared::eSTLColVertex) == 20, "pre-transformed position and colour");
static_assert(sizeof(eCGfxShared::eSTexVertex) == 32, "position, normal, one coordinate pair");
static_assert(sizeof(eCGfxShared::eSTLTexVertex) == 32, "pre-transformed position, two coordinate pairs");
static_assert(sizeof(eCGfxShared::eSTLTexDiffuseVertex) == 32, "pre-transformed position, colour, three coordinates");

class ENGINE_EXPORT eCGfxMixerAdmin : public bCObjectRefBase
{
public:
    typedef eCGfxShared G;
    // A counting hook of the gauges: no arguments, no result.
    typedef void (*eFRegisterCall)();

    // The fixed-function vertex formats the immediate draws declare.
    enum eEFVF : TSU32
    {
        eEFVF_Position                     = 2,
        eEFVF_Transformed                  = 4,
        eEFVF_TransformedDiffuse           = 68,
        eEFVF_PositionNormalTex1           = 274,
        eEFVF_TransformedTex2              = 516,
        eEFVF_TransformedDiffuseTex1Coord3 = 65860
    };

    // The sampler-state value that stands for the user's texture filter.
    static constexpr TSU32 ms_u32UserFilterPlaceholder = 0xabababab;
    // The most slices, stacks, sides or rings a debug shape is built with,
    // and the most vertices it may have (16-bit indices).
    static constexpr TSU32 ms_u32MaxShapeDivisions = 256;
    static constexpr TSU32 ms_u32MaxShapeVertices  = 65535;

    // The graphics admin's mixer; null when there is no graphics admin.
    static eCGfxMixerAdmin * GetInstance();

public:
    eCGfxMixerAdmin();
    ~eCGfxMixerAdmin() override;

    // Already valid: 1. Otherwise takes the device of the render contexts
    // and runs the base creation.
    bEResult Create() override;
    // Releases the scratch data, resets as Invalidate does, then the base.
    void             Destroy() override;
    virtual bEResult PostInitialize();
    // Every member and static back to the constructor's values; releases
    // nothing.
    void Invalidate();

    eCAPIDevice * GetAPIDevice() const { return m_pAPIDevice; }

    // --- forwards (each needs a device) ---
    bEResult EnableClipping(bool a_bEnable);
    bEResult GetClippingEnables(bool & a_bEnabled);
    bEResult SetScissor(bCRect const & a_Rect);
    bEResult GetScissor(bCRect & a_Rect);
    bEResult EnableScissor(bool a_bEnable);
    bool     IsScissorEnabled();
    bEResult SetViewport(G::eSGfxViewport const & a_Viewport);
    bEResult GetViewport(G::eSGfxViewport & a_Viewport);
    // The viewport-clear hook runs first, when set.
    bEResult ClearViewport(G::eEViewportClear a_enuFlags, TSU32 a_u32Colour, TSF32 a_fDepth, TSU32 a_u32Stencil);
    bEResult SetWorldMatrix(bCMatrix const & a_Matrix);
    bEResult GetWorldMatrix(bCMatrix & a_Matrix);
    bEResult SetViewMatrix(bCMatrix const & a_Matrix);
    bEResult GetViewMatrix(bCMatrix & a_Matrix);
    // The screen-swap hook runs first, when set.
    bEResult SwapScreen(HWND a_hWindow, bCRect const * a_pSource, bCRect const * a_pDestination);
    bEResult BeginScene();
    bEResult EndScene();
    bEResult CreateSpecialDepthBuffer(TSU32 a_u32Width, TSU32 a_u32Height, G::eEDepthFormat a_enuFormat,
                                      void *& a_pBuffer);
    bEResult DestroySpecialDepthBuffer(void * a_pBuffer);
    bEResult SetRenderTargetAt(void * a_pTarget, TSI32 a_iIndex);
    bEResult GetRenderTargetAt(void *& a_pTarget, TSI32 a_iIndex);
    bEResult GetBackBuffer(void *& a_pColour, void *& a_pDepth);
    bEResult SetRenderTarget(void * a_pColour, void * a_pDepth);
    bEResult GetRenderTarget(void *& a_pColour, void *& a_pDepth);
    bEResult GetFVFSize(TSU32 a_u32FVF, TSU32 & a_u32Size);
    // Indices above 5: 0, nothing forwarded.
    bEResult SetClipPlaneData(TSU32 a_u32Index, G::eSGfxPlaneData const & a_Plane);
    bEResult GetClipPlaneData(TSU32 a_u32Index, G::eSGfxPlaneData & a_Plane);
    // Stage and index must both be below 8.
    bEResult SetTextureCoordIndex(TSU32 a_u32Stage, TSU32 a_u32Index);
    // The placeholder value is replaced by the user texture filter.
    bEResult SetSamplerState(TSU32 a_u32Sampler, G::eESamplerState a_enuState, TSU32 a_u32Value);
    bEResult SetTextureNULL(TSU32 a_u32Stage);

    bEResult SetMasterRenderMode(G::eEMasterRenderMode a_enuMode);
    bEResult GetMasterRenderMode(G::eEMasterRenderMode & a_enuMode);
    bEResult SetMasterShadeMode(G::eEMasterShadeMode a_enuMode);
    bEResult GetMasterShadeMode(G::eEMasterShadeMode & a_enuMode);
    bEResult SetMasterCullingMode(G::eEMasterCullingMode a_enuMode);
    bEResult GetMasterCullingMode(G::eEMasterCullingMode & a_enuMode);
    bEResult SetMasterDepthTesting(G::eEMasterCmpFunc a_enuFunc);
    bEResult GetMasterDepthTesting(G::eEMasterCmpFunc & a_enuFunc);
    bEResult SetMasterDepthWrite(G::eEMasterWrite a_enuWrite);
    bEResult GetMasterDepthWrite(G::eEMasterWrite & a_enuWrite);
    bEResult SetMasterDepthBias(bool a_bOn, TSF32 a_fBias, TSF32 a_fSlope);
    bEResult GetMasterDepthBias(bool & a_bOn, TSF32 & a_fBias, TSF32 & a_fSlope);
    bEResult SetMasterStencilTesting(G::eEMasterStencil a_enuStencil, G::eSGfxStencilData const & a_Data);
    bEResult GetMasterStencilTesting(G::eEMasterStencil & a_enuStencil, G::eSGfxStencilData & a_Data);
    bEResult SetMasterBlending(G::eEMasterBlending a_enuSource, G::eEMasterBlending a_enuDestination);
    bEResult GetMasterBlending(G::eEMasterBlending & a_enuSource, G::eEMasterBlending & a_enuDestination);
    bEResult SetMasterAlphaTesting(G::eEMasterAlphaTest a_enuTest, G::eSGfxAlphaTestData const & a_Data);
    bEResult GetMasterAlphaTesting(G::eEMasterAlphaTest & a_enuTest, G::eSGfxAlphaTestData & a_Data);
    bEResult SetMasterLighting(bool a_bOn);
    bEResult GetMasterLighting(bool & a_bOn);
    bEResult SetMasterAlphaBlending(bool a_bOn);
    bEResult GetMasterAlphaBlending(bool & a_bOn);
    bEResult SetMasterColorWriting(bool a_bOn);
    bEResult GetMasterColorWriting(bool & a_bOn);
    bEResult SetMasterAlphaWriting(bool a_bOn);
    bEResult GetMasterAlphaWriting(bool & a_bOn);
    // Mode 0 executes the active fog again afterwards, so that its settings
    // are in force.
    bEResult SetMasterFogging(G::eEMasterFogging a_enuMode);
    // 1 (fog forced off) or 0 (released).
    bEResult GetMasterFogging(G::eEMasterFogging & a_enuMode);
    bEResult SetMasterGammaRamp(bool a_bWithoutCalibration, G::eSGfxGammaRamp const & a_Ramp);
    bEResult GetMasterGammaRamp(G::eSGfxGammaRamp & a_Ramp);
    // Both answer 1 whatever the device answers (the getter stores it).
    bEResult SetForceLowestMipMapLevel(bool a_bForce);
    bEResult GetForceLowestMipMapLevel(bool & a_bForce);
    // Does nothing: 1. The getter answers false and 0 (no device needed).
    bEResult SetMasterZBias(bool a_bOn, TSU32 a_u32Bias);
    bEResult GetMasterZBias(bool & a_bOn, TSU32 & a_u32Bias);

    bEResult SetVertexProgramRegisterF(TSU32 a_u32Start, TSF32 const * a_pfValues, TSU32 a_u32Count);
    bEResult SetVertexProgramRegisterI(TSU32 a_u32Start, TSI32 const * a_piValues, TSU32 a_u32Count);
    bEResult SetVertexProgramRegisterB(TSU32 a_u32Start, TSI32 const * a_piValues, TSU32 a_u32Count);
    bEResult GetVertexProgramRegisterF(TSU32 a_u32Start, TSF32 * a_pfValues, TSU32 a_u32Count);
    bEResult GetVertexProgramRegisterI(TSU32 a_u32Start, TSI32 * a_piValues, TSU32 a_u32Count);
    bEResult GetVertexProgramRegisterB(TSU32 a_u32Start, TSI32 * a_piValues, TSU32 a_u32Count);
    bEResult SetPixelProgramRegisterF(TSU32 a_u32Start, TSF32 const * a_pfValues, TSU32 a_u32Count);
    bEResult SetPixelProgramRegisterI(TSU32 a_u32Start, TSI32 const * a_piValues, TSU32 a_u32Count);
    bEResult SetPixelProgramRegisterB(TSU32 a_u32Start, TSI32 const * a_piValues, TSU32 a_u32Count);
    bEResult GetPixelProgramRegisterF(TSU32 a_u32Start, TSF32 * a_pfValues, TSU32 a_u32Count);
    bEResult GetPixelProgramRegisterI(TSU32 a_u32Start, TSI32 * a_piValues, TSU32 a_u32Count);
    bEResult GetPixelProgramRegisterB(TSU32 a_u32Start, TSI32 * a_piValues, TSU32 a_u32Count);
    // Nothing happens without a device.
    void BeginRenderStateBlock();
    void EndRenderStateBlock();

    // --- clip mask ---
    // Sets or clears plane `a_u32Index` (0..5) and sends the whole mask.
    bEResult SetClipPlane(TSU32 a_u32Index, bool a_bEnable);
    // No device needed; false and 0 for an index above 5.
    bEResult GetClipPlane(TSU32 a_u32Index, bool & a_bEnabled) const;

    // --- user texture filter ---
    // Stores both; levels 1..4 set a maximum anisotropy of 2, 4, 8 or 16
    // (any other level 1) on samplers 0..15. 1 whatever the device answers.
    bEResult SetUserTextureFilter(G::eETexFilter a_enuFilter, TSI32 a_iLevel);
    bEResult GetUserTextureFilter(G::eETexFilter & a_enuFilter, TSI32 & a_iLevel) const;

    // --- gamma: the setters store the value and apply the new ramp ---
    bEResult GetMasterBrightness(TSF32 & a_fValue) const;
    bEResult GetMasterContrast(TSF32 & a_fValue) const;
    bEResult GetMasterRedGamma(TSF32 & a_fValue) const;
    bEResult GetMasterGreenGamma(TSF32 & a_fValue) const;
    bEResult GetMasterBlueGamma(TSF32 & a_fValue) const;
    bEResult GetEffectBrightness(TSF32 & a_fValue) const;
    bEResult GetEffectContrast(TSF32 & a_fValue) const;
    bEResult GetEffectRedGamma(TSF32 & a_fValue) const;
    bEResult GetEffectGreenGamma(TSF32 & a_fValue) const;
    bEResult GetEffectBlueGamma(TSF32 & a_fValue) const;
    bEResult SetMasterBrightness(TSF32 a_fValue);
    bEResult SetMasterContrast(TSF32 a_fValue);
    bEResult SetMasterRedGamma(TSF32 a_fValue);
    bEResult SetMasterGreenGamma(TSF32 a_fValue);
    bEResult SetMasterBlueGamma(TSF32 a_fValue);
    bEResult SetEffectBrightness(TSF32 a_fValue);
    bEResult SetEffectContrast(TSF32 a_fValue);
    bEResult SetEffectRedGamma(TSF32 a_fValue);
    bEResult SetEffectGreenGamma(TSF32 a_fValue);
    bEResult SetEffectBlueGamma(TSF32 a_fValue);

    // --- master objects (no device needed) and active objects ---
    bEResult AttachMasterCamera(eCGfxCamera * a_pObject);
    bEResult AttachMasterCameraStates(eCGfxCameraStates * a_pObject);
    bEResult AttachMasterEffect(eCGfxEffect * a_pObject);
    bEResult AttachMasterFog(eCGfxFog * a_pObject);
    bEResult AttachMasterImageData(TSU32 a_u32Stage, eCGfxImageData * a_pObject);
    bEResult AttachMasterLight(eCGfxLight * a_pObject);
    bEResult AttachMasterMaterial(eCGfxMaterial * a_pObject);
    bEResult AttachMasterPixelProgram(eCGfxPixelProgram * a_pObject);
    bEResult AttachMasterShader(eCGfxShader * a_pObject);
    bEResult AttachMasterTextureBlock(TSU32 a_u32Stage, eCGfxTextureBlock * a_pObject);
    bEResult AttachMasterVertexProgram(eCGfxVertexProgram * a_pObject);
    bEResult GetAttachedMasterCamera(eCGfxCamera *& a_pObject) const;
    bEResult GetAttachedMasterCameraStates(eCGfxCameraStates *& a_pObject) const;
    bEResult GetAttachedMasterEffect(eCGfxEffect *& a_pObject) const;
    bEResult GetAttachedMasterFog(eCGfxFog *& a_pObject) const;
    bEResult GetAttachedMasterImageData(TSU32 a_u32Stage, eCGfxImageData *& a_pObject) const;
    bEResult GetAttachedMasterLight(eCGfxLight *& a_pObject) const;
    bEResult GetAttachedMasterMaterial(eCGfxMaterial *& a_pObject) const;
    bEResult GetAttachedMasterPixelProgram(eCGfxPixelProgram *& a_pObject) const;
    bEResult GetAttachedMasterShader(eCGfxShader *& a_pObject) const;
    bEResult GetAttachedMasterTextureBlock(TSU32 a_u32Stage, eCGfxTextureBlock *& a_pObject) const;
    bEResult GetAttachedMasterVertexProgram(eCGfxVertexProgram *& a_pObject) const;
    bEResult GetActiveCamera(eCGfxCamera *& a_pObject) const;
    bEResult GetActiveCameraStates(eCGfxCameraStates *& a_pObject) const;
    bEResult GetActiveEffect(eCGfxEffect *& a_pObject) const;
    bEResult GetActiveFog(eCGfxFog *& a_pObject) const;
    bEResult GetActiveImageData(TSU32 a_u32Stage, eCGfxImageData *& a_pObject) const;
    bEResult GetActiveLight(eCGfxLight *& a_pObject) const;
    bEResult GetActiveMaterial(eCGfxMaterial *& a_pObject) const;
    bEResult GetActivePixelProgram(eCGfxPixelProgram *& a_pObject) const;
    bEResult GetActiveShader(eCGfxShader *& a_pObject) const;
    bEResult GetActiveTextureBlock(TSU32 a_u32Stage, eCGfxTextureBlock *& a_pObject) const;
    bEResult GetActiveVertexProgram(eCGfxVertexProgram *& a_pObject) const;

    // --- coloured immediate draws in world space ---
    // At least 2 vertices (lines), 1 (points), 3 (triangles) or 3 indices.
    bEResult DrawLineList(bTValArray<bCVector> const & a_arrVertices, TSU32 a_u32Colour, G::eECmpFunc a_enuDepthTest,
                          bool a_bDepthWrite);
    bEResult DrawPointList(bTValArray<bCVector> const & a_arrVertices, TSU32 a_u32Colour, G::eECmpFunc a_enuDepthTest,
                           bool a_bDepthWrite);
    bEResult DrawTriangleList(bTValArray<bCVector> const & a_arrVertices, TSU32 a_u32Colour,
                              G::eECmpFunc a_enuDepthTest, bool a_bDepthWrite);
    bEResult DrawIndexedTriangleList(bTValArray<bCVector> const & a_arrVertices, bTValArray<TSU16> const & a_arrIndices,
                                     TSU32 a_u32Colour, G::eECmpFunc a_enuDepthTest, bool a_bDepthWrite);
    // Depth test true: less-or-equal; false: always.
    bEResult DrawLineList(bTValArray<bCVector> const & a_arrVertices, TSU32 a_u32Colour, bool a_bDepthTest,
                          bool a_bDepthWrite);
    bEResult DrawPointList(bTValArray<bCVector> const & a_arrVertices, TSU32 a_u32Colour, bool a_bDepthTest,
                           bool a_bDepthWrite);
    bEResult DrawTriangleList(bTValArray<bCVector> const & a_arrVertices, TSU32 a_u32Colour, bool a_bDepthTest,
                              bool a_bDepthWrite);
    bEResult DrawIndexedTriangleList(bTValArray<bCVector> const & a_arrVertices, bTValArray<TSU16> const & a_arrIndices,
                                     TSU32 a_u32Colour, bool a_bDepthTest, bool a_bDepthWrite);

    // --- pre-transformed, opaque lines (depth write untouched) ---
    bEResult DrawTLLineList(bTValArray<G::eSTLColVertex> const & a_arrVertices, G::eECmpFunc a_enuDepthTest);
    bEResult DrawTLLineList(bTValArray<bCVector4> const & a_arrVertices, TSU32 a_u32Colour,
                            G::eECmpFunc a_enuDepthTest);
    bEResult DrawTLLineList(bTValArray<G::eSTLColVertex> const & a_arrVertices, bool a_bDepthTest);
    bEResult DrawTLLineList(bTValArray<bCVector4> const & a_arrVertices, TSU32 a_u32Colour, bool a_bDepthTest);

    // --- blended pre-transformed primitives of vertex colours ---
    // Fog is switched off (and stays off).
    bEResult BlendTLTriangleList(bTValArray<G::eSTLColVertex> const & a_arrVertices);
    // Fog untouched.
    bEResult BlendTLIndexedTriangleList(bTValArray<G::eSTLColVertex> const & a_arrVertices,
                                        bTValArray<TSU16> const &            a_arrIndices);
    // Type 1..6 (another type: 0, nothing drawn); a vertex count that makes
    // no primitive draws nothing and answers 1. Fog is switched off.
    bEResult BlendTL(bTValArray<G::eSTLColVertex> const & a_arrVertices, G::eEPrimitiveType a_enuType);

    // --- textured draws: only the programs are set; texture, blending and
    // depth are whatever the caller executed before ---
    bEResult DrawTriangleList(bTValArray<G::eSTexVertex> const & a_arrVertices);
    bEResult DrawIndexedTriangleList(bTValArray<G::eSTexVertex> const & a_arrVertices,
                                     bTValArray<TSU16> const &          a_arrIndices);
    bEResult DrawTriangleFan(bTValArray<G::eSTexVertex> const & a_arrVertices);
    bEResult DrawIndexedTriangleFan(bTValArray<G::eSTexVertex> const & a_arrVertices,
                                    bTValArray<TSU16> const &          a_arrIndices);
    bEResult DrawTriangleStrip(bTValArray<G::eSTexVertex> const & a_arrVertices);
    bEResult DrawIndexedTriangleStrip(bTValArray<G::eSTexVertex> const & a_arrVertices,
                                      bTValArray<TSU16> const &          a_arrIndices);
    // The pixel program is set to none only when the flag is true.
    bEResult DrawTLTriangleList(bTValArray<G::eSTLTexVertex> const & a_arrVertices, bool a_bResetPixelProgram);
    bEResult DrawTLIndexedTriangleList(bTValArray<G::eSTLTexVertex> const & a_arrVertices,
                                       bTValArray<TSU16> const &            a_arrIndices);
    bEResult DrawTLTriangleFan(bTValArray<G::eSTLTexVertex> const & a_arrVertices);
    bEResult DrawTLIndexedTriangleFan(bTValArray<G::eSTLTexVertex> const & a_arrVertices,
                                      bTValArray<TSU16> const &            a_arrIndices);
    bEResult DrawTLTriangleStrip(bTValArray<G::eSTLTexVertex> const & a_arrVertices);
    bEResult DrawTLIndexedTriangleStrip(bTValArray<G::eSTLTexVertex> const & a_arrVertices,
                                        bTValArray<TSU16> const &            a_arrIndices);
    bEResult DrawTLTriangleList(bTValArray<G::eSTLTexDiffuseVertex> const & a_arrVertices);
    bEResult DrawTLIndexedTriangleList(bTValArray<G::eSTLTexDiffuseVertex> const & a_arrVertices,
                                       bTValArray<TSU16> const &                   a_arrIndices);
    bEResult DrawTLTriangleFan(bTValArray<G::eSTLTexDiffuseVertex> const & a_arrVertices);
    bEResult DrawTLIndexedTriangleFan(bTValArray<G::eSTLTexDiffuseVertex> const & a_arrVertices,
                                      bTValArray<TSU16> const &                   a_arrIndices);
    bEResult DrawTLTriangleStrip(bTValArray<G::eSTLTexDiffuseVertex> const & a_arrVertices);
    bEResult DrawTLIndexedTriangleStrip(bTValArray<G::eSTLTexDiffuseVertex> const & a_arrVertices,
                                        bTValArray<TSU16> const &                   a_arrIndices);

    // --- debug shapes: depth test (less-or-equal or always), depth write,
    // and for meshes solid (else wireframe) ---
    bEResult DrawLine(bCVector const & a_vecFrom, bCVector const & a_vecTo, TSU32 a_u32Colour, bool a_bDepthTest,
                      bool a_bDepthWrite);
    // An invalid box: 1, nothing drawn. Twelve edges of the transformed
    // box; the world matrix becomes identity.
    bEResult DrawBox(bCBox const & a_Box, TSU32 a_u32Colour, bCMatrix const & a_matTransform, bool a_bDepthTest,
                     bool a_bDepthWrite, bool a_bSolid);
    // An invalid sphere: 1, nothing drawn.
    bEResult DrawSphere(bCSphere const & a_Sphere, TSU32 a_u32Colour, bCMatrix const & a_matTransform,
                        bool a_bDepthTest, bool a_bDepthWrite, bool a_bSolid);
    bEResult DrawTorus(bCVector const & a_vecCentre, TSF32 a_fInnerRadius, TSF32 a_fOuterRadius,
                       bCVector const & a_vecNormal, TSU32 a_u32Colour, bCMatrix const & a_matTransform,
                       bool a_bDepthTest, bool a_bDepthWrite, bool a_bSolid);
    bEResult DrawCircle(bCVector const & a_vecCentre, TSF32 a_fRadius, bCVector const & a_vecNormal, TSU32 a_u32Colour,
                        bCMatrix const & a_matTransform, bool a_bDepthTest, bool a_bDepthWrite, bool a_bSolid);
    bEResult DrawCylinder(bCVector const & a_vecCentre, TSF32 a_fRadius1, TSF32 a_fRadius2, TSF32 a_fLength,
                          bCVector const & a_vecDirection, TSU32 a_u32Colour, bCMatrix const & a_matTransform,
                          bool a_bDepthTest, bool a_bDepthWrite, bool a_bSolid);
    bEResult DrawCone(bCVector const & a_vecCentre, TSF32 a_fRadius, TSF32 a_fLength, bCVector const & a_vecDirection,
                      TSU32 a_u32Colour, bCMatrix const & a_matTransform, bool a_bDepthTest, bool a_bDepthWrite,
                      bool a_bSolid);
    // Sets the world matrix to identity and draws nothing (1; 0 without a
    // device).
    bEResult DrawRay(bCUnitedRay const & a_Ray, TSU32 a_u32Colour, bCMatrix const & a_matTransform, bool a_bDepthTest,
                     bool a_bDepthWrite);

protected:
    // Redundant-state elimination of the eleven graphics object classes
    // (camera, camera states, effect, fog, image data, light, material,
    // pixel program, shader, texture block, vertex program, in this order).
    // Enabling resets their cached states first.
    static void sEnableOptimization();
    static void sDisableOptimization();
    static void sResetCachedStates();
    static bool sIsOptimizationEnabled() { return ms_bOptimize; }
    // The gauges' counting hooks (null clears).
    static void sSetScreenSwapCallback(eFRegisterCall a_pfnHook) { ms_pRegisterScreenSwapCall = a_pfnHook; }
    static void sSetViewportClearCallback(eFRegisterCall a_pfnHook) { ms_pRegisterViewportClearCall = a_pfnHook; }

    // Computes the ramp of the ten values and applies it without
    // calibration; 0 without a device.
    bEResult UpdateGammaRamp();

    friend class eCGfxContextAdmin;
    friend class eCGfxGaugeAdmin;

private:
    enum eEGamma
    {
        eEGamma_MasterBrightness,
        eEGamma_MasterContrast,
        eEGamma_MasterRed,
        eEGamma_MasterGreen,
        eEGamma_MasterBlue,
        eEGamma_EffectBrightness,
        eEGamma_EffectContrast,
        eEGamma_EffectRed,
        eEGamma_EffectGreen,
        eEGamma_EffectBlue,
        eEGamma_Count
    };

    bEResult GetGamma(eEGamma a_enuValue, TSF32 & a_fValue) const;
    bEResult SetGamma(eEGamma a_enuValue, TSF32 a_fValue);
    // The coloured world-space draws after their count check.
    bEResult DrawColoured(G::eEPrimitiveType a_enuType, TSU32 a_u32Primitives,
                          bTValArray<bCVector> const & a_arrVertices, bTValArray<TSU16> const * a_pIndices,
                          TSU32 a_u32Colour, G::eECmpFunc a_enuDepthTest, bool a_bDepthWrite);
    bEResult DrawBlended(G::eEPrimitiveType a_enuType, TSU32 a_u32Primitives,
                         bTValArray<G::eSTLColVertex> const & a_arrVertices, bTValArray<TSU16> const * a_pIndices,
                         bool a_bFogOff);
    bEResult DrawTransformedLines(TSU32 a_u32FVF, G::eETexArgument a_enuArgument, void const * a_pVertices,
                                  TSI32 a_iCount, TSU32 a_u32Stride, TSU32 a_u32Colour, bool a_bSetColour,
                                  G::eECmpFunc a_enuDepthTest);
    bEResult DrawTextured(TSU32 a_u32FVF, G::eEPrimitiveType a_enuType, void const * a_pVertices, TSI32 a_iVertices,
                          bTValArray<TSU16> const * a_pIndices, bool a_bResetPixelProgram);
    // Builds the stock mesh of a shape into the two data and draws it
    // through a temporary visual.
    struct eSShape;
    bEResult DrawMeshShape(eSShape const & a_Shape, eCGfxVertexData & a_Vertices, eCGfxIndexData & a_Indices,
                           TSU32 a_u32Colour, bool a_bDepthTest, bool a_bDepthWrite, bool a_bSolid);

private:
    eCAPIDevice *     m_pAPIDevice              = nullptr;
    TSU32             m_u32ClipMask             = 0;
    eCGfxVertexData * m_pScratchVertices        = nullptr;
    eCGfxIndexData *  m_pScratchIndices         = nullptr;
    TSF32             m_arrGamma[eEGamma_Count] = {};
    G::eETexFilter    m_enuUserFilter           = G::eETexFilter_Linear;
    TSI32             m_iUserFilterLevel        = 0;

    static bool           ms_bOptimize;
    static eFRegisterCall ms_pRegisterScreenSwapCall;
    static eFRegisterCall ms_pRegisterViewportClearCall;
};

#endif
