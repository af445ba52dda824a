/*
 * Puts one front on the graphics device: callers set and read render states, registers, targets
 * and viewport through a mixer, which passes each call to the device pointer fetched in `Create`.
 * Beside the forwards it keeps a little state of its own: the clip plane mask, the user's texture
 * filter and the gamma settings, from which it builds the whole ramp anew on every change. Master
 * and active objects are not stored here; those calls go to static functions of the object
 * classes. The optimization switches are static too and run through the same classes. Without a
 * device the forwards answer 0, so `Create` has to run once the device exists.
 */
#include "engine/components/gfx/ts_gfxmixer.h"

#include <cmath>

#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxapi.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/gfx/ts_gfxeffect.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxshader.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"

// The flag and both callbacks are static, so they are shared by every mixer object, yet
// `Invalidate` resets them: making or destroying a mixer clears them for all.
bool                            eCGfxMixerAdmin::ms_bOptimize                  = false;
// Null means no callback. A registered one runs just before the device swaps the screen or clears
// the viewport, and has to be registered again after a `Destroy`.
eCGfxMixerAdmin::eFRegisterCall eCGfxMixerAdmin::ms_pRegisterScreenSwapCall    = nullptr;
eCGfxMixerAdmin::eFRegisterCall eCGfxMixerAdmin::ms_pRegisterViewportClearCall = nullptr;

namespace
{
    // Valid plane indices are 0 to 5. The bound also keeps the shift `1u << index` of the clip
    // mask within its 32 bits.
    constexpr TSU32 g_u32ClipPlanes     = 6;
    // Limits both the stage and the coordinate index of `SetTextureCoordIndex` to 0 to 7.
    constexpr TSU32 g_u32TexCoordStages = 8;
    // `SetUserTextureFilter` writes the anisotropy to samplers 0 to 15; `SetSamplerState` does not
    // check its sampler against this number.
    constexpr TSU32 g_u32FilterSamplers = 16;
    // The highest level that raises the anisotropy: 1 << 4 is 16.
    constexpr TSI32 g_iMaxFilterLevel   = 4;
    // The largest value of a 16-bit entry, and exactly what full intensity gives: 255 * 257 =
    // 65535.
    constexpr TSF32 g_fRampEntryMaximum = 65535.0f;
    // Entries per colour channel. The last index, 255, divided by 255 gives 1, so the curve covers
    // 0 to 1 with both ends included.
    constexpr TSU32 g_u32RampEntries    = 256;
    // The value sent for a level outside 1 to 4; it equals 1 << 0, so it continues the row 2, 4,
    // 8, 16 downwards.
    constexpr TSU32 g_u32NoAnisotropy   = 1;

    // The ramp of one channel: v = x^g * 255, spread by the contrast around
    // 127, lifted by the brightness, times 257, truncated and clamped. Each
    // step rounds to single precision; the brightness stays double.
    void FillRampChannel(TSU16 * a_pEntries, TSF32 a_fExponent, TSF32 a_fContrast, TSF64 a_dBrightness)
    {
        // With exponent 1, contrast 1 and brightness 0 the ramp is the identity: entry 0 is 0,
        // entry 128 about 128 * 257 = 32896, entry 255 is 65535. With contrast 2, entry 128
        // becomes 127 + 1 * 2 = 129, about 33153, while entry 0 falls to -127 and is clamped to 0
        // and entry 255 rises to 383 and is clamped to 65535.
        for (TSU32 i = 0; i < g_u32RampEntries; ++i)
        {
            TSF32 const fX     = static_cast<TSF32>(i) / 255.0f;
            // The base lies in 0 to 1, so an exponent below 1 lifts the middle tones and one above
            // 1 lowers them, while 0 and 1 stay fixed for a positive exponent. An input of 0.25
            // with exponent 0.5 gives 0.5.
            TSF32       fV     = static_cast<TSF32>(std::pow(static_cast<TSF64>(fX), static_cast<TSF64>(a_fExponent)));
            fV                 = fV * 255.0f;
            // 127 is the pivot of the contrast: a value of 127 becomes 0 here, is unchanged by the
            // factor and comes back as 127. Values on either side move away from it for a factor
            // above 1 and towards it for one below 1.
            fV                 = fV - 127.0f;
            fV                 = fV * a_fContrast;
            fV                 = fV + 127.0f;
            // The sum is formed in double and rounded to single once. Adding a brightness already
            // rounded to single could change the last bit and so the truncated entry.
            fV                 = static_cast<TSF32>(static_cast<TSF64>(fV) + a_dBrightness);
            // 257 is 0x101, so it repeats an 8-bit value in both bytes of the entry: 0x80 becomes
            // 0x8080 and 0xFF becomes 0xFFFF.
            TSF32 const fEntry = fV * 257.0f;
            // Clamped before the conversion, so that no value (an infinity
            // or NaN of extreme settings included) converts out of range;
            // a NaN gives 0.
            if (fEntry >= g_fRampEntryMaximum)
                a_pEntries[i] = 0xFFFF;
            else if (fEntry > 0.0f)
                a_pEntries[i] = static_cast<TSU16>(fEntry);
            else
                a_pEntries[i] = 0;
        }
    }
} // namespace

// --- life --------------------------------------------------------------------------------

eCGfxMixerAdmin * eCGfxMixerAdmin::GetInstance()
{
    // The mixer belongs to the graphics admin, so its lifetime is that of the admin. Callers must
    // allow for null when there is no admin.
    eCGfxAdmin * pAdmin = eCGfxAdmin::GetInstance();
    return pAdmin ? &pAdmin->GetAccessToMixer() : nullptr;
}

// The members need their defaults before anything else looks at them, above all the two scratch
// pointers, which `Destroy` releases when they are not null.
eCGfxMixerAdmin::eCGfxMixerAdmin()
{
    Invalidate();
}

// Releases what is still held if the owner did not call `Destroy`. After an earlier `Destroy` the
// scratch pointers are null, so nothing is released twice.
eCGfxMixerAdmin::~eCGfxMixerAdmin()
{
    Destroy();
}

// A second call on a valid mixer changes nothing and answers 1; it does not fetch the device
// again.
bEResult eCGfxMixerAdmin::Create()
{
    if (IsValid())
        return bEResult_Ok;
    // The pointer is taken as it is, with no reference added here, and may be null: creation still
    // goes on, and the forwards then answer 0. A valid mixer is therefore no proof of a device.
    m_pAPIDevice = eCGfxContextAdmin::sGetAPIDevice();
    return bCObjectRefBase::Create();
}

// The order counts: `Invalidate` only overwrites the pointers, so the scratch buffers have to be
// released before it or their references would be lost.
void eCGfxMixerAdmin::Destroy()
{
    // Each buffer is tested for itself, since one may exist without the other. The mixer gives up
    // its own reference; another holder keeps the buffer alive.
    if (m_pScratchIndices)
        m_pScratchIndices->ReleaseReference();
    if (m_pScratchVertices)
        m_pScratchVertices->ReleaseReference();
    m_pScratchIndices  = nullptr;
    m_pScratchVertices = nullptr;
    // Also forgets the device, so from here on the forwards answer 0, and drops the static
    // callbacks.
    Invalidate();
    bCObjectRefBase::Destroy();
}

// Has no work to do and needs no device; the answer is success in every case.
bEResult eCGfxMixerAdmin::PostInitialize()
{
    return bEResult_Ok;
}

// Writes the defaults and releases nothing, so it may run on a new object or after `Destroy` has
// let go of the buffers. Called on a mixer in use it would leak the scratch buffers.
void eCGfxMixerAdmin::Invalidate()
{
    m_pAPIDevice       = nullptr;
    m_u32ClipMask      = 0;
    m_pScratchVertices = nullptr;
    m_pScratchIndices  = nullptr;
    // All zero is the neutral setting: the exponents and the contrast become exp(0) = 1 and the
    // brightness 0, which gives the identity ramp. The device is not told here; the ramp in force
    // stays until the next gamma setter.
    for (TSF32 & fValue : m_arrGamma)
        fValue = 0.0f;
    m_enuUserFilter               = G::eETexFilter_Linear;
    m_iUserFilterLevel            = 0;
    // Changes the mixer's flag alone. The switches inside the object classes are turned by
    // `sEnableOptimization` and `sDisableOptimization`.
    ms_bOptimize                  = false;
    ms_pRegisterScreenSwapCall    = nullptr;
    ms_pRegisterViewportClearCall = nullptr;
}

// --- forwards ----------------------------------------------------------------------------

// Each forward: 0 without a device, otherwise the device's answer.
#define TS_MIXER_FORWARD(SIGNATURE, CALL)                                                                              \
    bEResult eCGfxMixerAdmin::SIGNATURE                                                                                \
    {                                                                                                                  \
        if (!m_pAPIDevice)                                                                                             \
            return bEResult_False;                                                                                     \
        return m_pAPIDevice->CALL;                                                                                     \
    }

// The first argument is the method's signature, the second the device call made from it; commas
// inside their parentheses do not split the macro arguments. Many getters take a reference from
// the caller and hand the device its address. When the answer is 0 for want of a device, output
// parameters are left untouched, so callers must test the result before using them.
TS_MIXER_FORWARD(EnableClipping(bool a_bEnable), EnableClipping(a_bEnable))
TS_MIXER_FORWARD(GetClippingEnables(bool & a_bEnabled), GetClippingEnables(a_bEnabled))
TS_MIXER_FORWARD(SetScissor(bCRect const & a_Rect), SetScissor(a_Rect))
TS_MIXER_FORWARD(GetScissor(bCRect & a_Rect), GetScissor(a_Rect))
TS_MIXER_FORWARD(EnableScissor(bool a_bEnable), EnableScissor(a_bEnable))
TS_MIXER_FORWARD(SetViewport(G::eSGfxViewport const & a_Viewport), SetViewport(a_Viewport))
TS_MIXER_FORWARD(GetViewport(G::eSGfxViewport & a_Viewport), GetViewport(a_Viewport))
TS_MIXER_FORWARD(SetWorldMatrix(bCMatrix const & a_Matrix), SetWorldMatrix(&a_Matrix))
TS_MIXER_FORWARD(GetWorldMatrix(bCMatrix & a_Matrix), GetWorldMatrix(&a_Matrix))
TS_MIXER_FORWARD(SetViewMatrix(bCMatrix const & a_Matrix), SetViewMatrix(&a_Matrix))
TS_MIXER_FORWARD(GetViewMatrix(bCMatrix & a_Matrix), GetViewMatrix(&a_Matrix))
TS_MIXER_FORWARD(BeginScene(), BeginScene())
TS_MIXER_FORWARD(EndScene(), EndScene())
TS_MIXER_FORWARD(CreateSpecialDepthBuffer(TSU32 a_u32Width, TSU32 a_u32Height, G::eEDepthFormat a_enuFormat,
                                          void *& a_pBuffer),
                 CreateDepthBuffer(a_u32Width, a_u32Height, a_enuFormat, &a_pBuffer))
TS_MIXER_FORWARD(DestroySpecialDepthBuffer(void * a_pBuffer), DestroyDepthBuffer(a_pBuffer))
TS_MIXER_FORWARD(SetRenderTargetAt(void * a_pTarget, TSI32 a_iIndex), SetRenderTargetAt(a_pTarget, a_iIndex))
TS_MIXER_FORWARD(GetRenderTargetAt(void *& a_pTarget, TSI32 a_iIndex), GetRenderTargetAt(&a_pTarget, a_iIndex))
TS_MIXER_FORWARD(GetBackBuffer(void *& a_pColour, void *& a_pDepth), GetBackBuffer(&a_pColour, &a_pDepth))
TS_MIXER_FORWARD(SetRenderTarget(void * a_pColour, void * a_pDepth), SetRenderTarget(a_pColour, a_pDepth))
TS_MIXER_FORWARD(GetRenderTarget(void *& a_pColour, void *& a_pDepth), GetRenderTarget(&a_pColour, &a_pDepth))
TS_MIXER_FORWARD(GetFVFSize(TSU32 a_u32FVF, TSU32 & a_u32Size), GetFVFSize(a_u32FVF, &a_u32Size))
TS_MIXER_FORWARD(SetTextureNULL(TSU32 a_u32Stage), SetTextureNULL(a_u32Stage))

TS_MIXER_FORWARD(SetMasterRenderMode(G::eEMasterRenderMode a_enuMode), SetMasterRenderMode(a_enuMode))
TS_MIXER_FORWARD(GetMasterRenderMode(G::eEMasterRenderMode & a_enuMode), GetMasterRenderMode(&a_enuMode))
TS_MIXER_FORWARD(SetMasterShadeMode(G::eEMasterShadeMode a_enuMode), SetMasterShadeMode(a_enuMode))
TS_MIXER_FORWARD(GetMasterShadeMode(G::eEMasterShadeMode & a_enuMode), GetMasterShadeMode(&a_enuMode))
TS_MIXER_FORWARD(SetMasterCullingMode(G::eEMasterCullingMode a_enuMode), SetMasterCullingMode(a_enuMode))
TS_MIXER_FORWARD(GetMasterCullingMode(G::eEMasterCullingMode & a_enuMode), GetMasterCullingMode(&a_enuMode))
TS_MIXER_FORWARD(SetMasterDepthTesting(G::eEMasterCmpFunc a_enuFunc), SetMasterDepthTesting(a_enuFunc))
TS_MIXER_FORWARD(GetMasterDepthTesting(G::eEMasterCmpFunc & a_enuFunc), GetMasterDepthTesting(&a_enuFunc))
TS_MIXER_FORWARD(SetMasterDepthWrite(G::eEMasterWrite a_enuWrite), SetMasterDepthWrite(a_enuWrite))
TS_MIXER_FORWARD(GetMasterDepthWrite(G::eEMasterWrite & a_enuWrite), GetMasterDepthWrite(&a_enuWrite))
TS_MIXER_FORWARD(SetMasterDepthBias(bool a_bOn, TSF32 a_fBias, TSF32 a_fSlope),
                 SetMasterDepthBias(a_bOn, a_fBias, a_fSlope))
TS_MIXER_FORWARD(GetMasterDepthBias(bool & a_bOn, TSF32 & a_fBias, TSF32 & a_fSlope),
                 GetMasterDepthBias(&a_bOn, &a_fBias, &a_fSlope))
TS_MIXER_FORWARD(SetMasterStencilTesting(G::eEMasterStencil a_enuStencil, G::eSGfxStencilData const & a_Data),
                 SetMasterStencilTesting(a_enuStencil, a_Data))
TS_MIXER_FORWARD(GetMasterStencilTesting(G::eEMasterStencil & a_enuStencil, G::eSGfxStencilData & a_Data),
                 GetMasterStencilTesting(&a_enuStencil, &a_Data))
TS_MIXER_FORWARD(SetMasterBlending(G::eEMasterBlending a_enuSource, G::eEMasterBlending a_enuDestination),
                 SetMasterBlending(a_enuSource, a_enuDestination))
TS_MIXER_FORWARD(GetMasterBlending(G::eEMasterBlending & a_enuSource, G::eEMasterBlending & a_enuDestination),
                 GetMasterBlending(&a_enuSource, &a_enuDestination))
TS_MIXER_FORWARD(SetMasterAlphaTesting(G::eEMasterAlphaTest a_enuTest, G::eSGfxAlphaTestData const & a_Data),
                 SetMasterAlphaTesting(a_enuTest, a_Data))
TS_MIXER_FORWARD(GetMasterAlphaTesting(G::eEMasterAlphaTest & a_enuTest, G::eSGfxAlphaTestData & a_Data),
                 GetMasterAlphaTesting(&a_enuTest, &a_Data))
TS_MIXER_FORWARD(SetMasterLighting(bool a_bOn), SetLighting(a_bOn))
TS_MIXER_FORWARD(GetMasterLighting(bool & a_bOn), GetLighting(&a_bOn))
TS_MIXER_FORWARD(SetMasterAlphaBlending(bool a_bOn), SetAlphaBlending(a_bOn))
TS_MIXER_FORWARD(GetMasterAlphaBlending(bool & a_bOn), GetAlphaBlending(&a_bOn))
TS_MIXER_FORWARD(SetMasterColorWriting(bool a_bOn), SetColorWriting(a_bOn))
TS_MIXER_FORWARD(GetMasterColorWriting(bool & a_bOn), GetColorWriting(&a_bOn))
TS_MIXER_FORWARD(SetMasterAlphaWriting(bool a_bOn), SetAlphaWriting(a_bOn))
TS_MIXER_FORWARD(GetMasterAlphaWriting(bool & a_bOn), GetAlphaWriting(&a_bOn))
TS_MIXER_FORWARD(SetMasterGammaRamp(bool a_bWithoutCalibration, G::eSGfxGammaRamp const & a_Ramp),
                 SetGammaRamp(a_bWithoutCalibration, &a_Ramp))
TS_MIXER_FORWARD(GetMasterGammaRamp(G::eSGfxGammaRamp & a_Ramp), GetGammaRamp(&a_Ramp))

// The register and state-block forwards check for a device like every
// other forward: a call before the device exists or after it is gone
// answers 0 instead of reaching through a null pointer.
TS_MIXER_FORWARD(SetVertexProgramRegisterF(TSU32 a_u32Start, TSF32 const * a_pfValues, TSU32 a_u32Count),
                 SetVertexProgramRegisterF(a_u32Start, a_pfValues, a_u32Count))
TS_MIXER_FORWARD(SetVertexProgramRegisterI(TSU32 a_u32Start, TSI32 const * a_piValues, TSU32 a_u32Count),
                 SetVertexProgramRegisterI(a_u32Start, a_piValues, a_u32Count))
TS_MIXER_FORWARD(SetVertexProgramRegisterB(TSU32 a_u32Start, TSI32 const * a_piValues, TSU32 a_u32Count),
                 SetVertexProgramRegisterB(a_u32Start, a_piValues, a_u32Count))
TS_MIXER_FORWARD(GetVertexProgramRegisterF(TSU32 a_u32Start, TSF32 * a_pfValues, TSU32 a_u32Count),
                 GetVertexProgramRegisterF(a_u32Start, a_pfValues, a_u32Count))
TS_MIXER_FORWARD(GetVertexProgramRegisterI(TSU32 a_u32Start, TSI32 * a_piValues, TSU32 a_u32Count),
                 GetVertexProgramRegisterI(a_u32Start, a_piValues, a_u32Count))
TS_MIXER_FORWARD(GetVertexProgramRegisterB(TSU32 a_u32Start, TSI32 * a_piValues, TSU32 a_u32Count),
                 GetVertexProgramRegisterB(a_u32Start, a_piValues, a_u32Count))
TS_MIXER_FORWARD(SetPixelProgramRegisterF(TSU32 a_u32Start, TSF32 const * a_pfValues, TSU32 a_u32Count),
                 SetPixelProgramRegisterF(a_u32Start, a_pfValues, a_u32Count))
TS_MIXER_FORWARD(SetPixelProgramRegisterI(TSU32 a_u32Start, TSI32 const * a_piValues, TSU32 a_u32Count),
                 SetPixelProgramRegisterI(a_u32Start, a_piValues, a_u32Count))
TS_MIXER_FORWARD(SetPixelProgramRegisterB(TSU32 a_u32Start, TSI32 const * a_piValues, TSU32 a_u32Count),
                 SetPixelProgramRegisterB(a_u32Start, a_piValues, a_u32Count))
TS_MIXER_FORWARD(GetPixelProgramRegisterF(TSU32 a_u32Start, TSF32 * a_pfValues, TSU32 a_u32Count),
                 GetPixelProgramRegisterF(a_u32Start, a_pfValues, a_u32Count))
TS_MIXER_FORWARD(GetPixelProgramRegisterI(TSU32 a_u32Start, TSI32 * a_piValues, TSU32 a_u32Count),
                 GetPixelProgramRegisterI(a_u32Start, a_piValues, a_u32Count))
TS_MIXER_FORWARD(GetPixelProgramRegisterB(TSU32 a_u32Start, TSI32 * a_piValues, TSU32 a_u32Count),
                 GetPixelProgramRegisterB(a_u32Start, a_piValues, a_u32Count))
#undef TS_MIXER_FORWARD

void eCGfxMixerAdmin::BeginRenderStateBlock()
{
    // There is no result to return, so without a device the call is dropped and the caller gets no
    // sign of it. The same holds for the end of the block.
    if (m_pAPIDevice)
        m_pAPIDevice->BeginRenderStateBlock();
}

void eCGfxMixerAdmin::EndRenderStateBlock()
{
    if (m_pAPIDevice)
        m_pAPIDevice->EndRenderStateBlock();
}

// False has two meanings here: the scissor test is off, or there is no device. The null test comes
// first, so the device is asked only when it exists.
bool eCGfxMixerAdmin::IsScissorEnabled()
{
    return m_pAPIDevice && m_pAPIDevice->IsScissorEnabled();
}

bEResult eCGfxMixerAdmin::ClearViewport(G::eEViewportClear a_enuFlags, TSU32 a_u32Colour, TSF32 a_fDepth,
                                        TSU32 a_u32Stencil)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    // Runs before the clear, while the old contents of the viewport are still there, and whatever
    // flags are given. Without a device the method has already returned, so the callback is not
    // called.
    if (ms_pRegisterViewportClearCall)
        ms_pRegisterViewportClearCall();
    return m_pAPIDevice->ClearViewport(a_enuFlags, a_u32Colour, a_fDepth, a_u32Stencil);
}

bEResult eCGfxMixerAdmin::SwapScreen(HWND a_hWindow, bCRect const * a_pSource, bCRect const * a_pDestination)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    // Runs before the device presents, so the callback still comes ahead of the swap. It is called
    // whether or not the swap then succeeds.
    if (ms_pRegisterScreenSwapCall)
        ms_pRegisterScreenSwapCall();
    return m_pAPIDevice->SwapScreen(a_hWindow, a_pSource, a_pDestination);
}

// Sets the plane's values only; whether the plane takes part in clipping is decided by its bit in
// `SetClipPlane`. An index above 5 answers 0 and does not reach the device.
bEResult eCGfxMixerAdmin::SetClipPlaneData(TSU32 a_u32Index, G::eSGfxPlaneData const & a_Plane)
{
    if (!m_pAPIDevice || a_u32Index >= g_u32ClipPlanes)
        return bEResult_False;
    // The device takes the plane by a modifiable reference; it gets a copy.
    G::eSGfxPlaneData Plane = a_Plane;
    // Whatever the device writes into the plane ends with this local copy, so the caller's
    // constant object keeps its values.
    return m_pAPIDevice->SetClipPlaneData(a_u32Index, Plane);
}

// Reads from the device, unlike `GetClipPlane`, which reads the mask kept here. On a 0 from the
// check the caller's plane is unchanged.
bEResult eCGfxMixerAdmin::GetClipPlaneData(TSU32 a_u32Index, G::eSGfxPlaneData & a_Plane)
{
    if (!m_pAPIDevice || a_u32Index >= g_u32ClipPlanes)
        return bEResult_False;
    return m_pAPIDevice->GetClipPlaneData(a_u32Index, a_Plane);
}

// Both numbers must be below 8: stage 7 with index 0 is passed on, stage 0 with index 8 answers 0.
// The device function sets index and calculation together, so each call also puts the stage back
// to pass-through coordinates.
bEResult eCGfxMixerAdmin::SetTextureCoordIndex(TSU32 a_u32Stage, TSU32 a_u32Index)
{
    if (!m_pAPIDevice || a_u32Stage >= g_u32TexCoordStages || a_u32Index >= g_u32TexCoordStages)
        return bEResult_False;
    return m_pAPIDevice->SetTextureCoordinateIndexAndCalc(a_u32Stage, a_u32Index, G::eETexCoordCalc_PassThru);
}

bEResult eCGfxMixerAdmin::SetSamplerState(TSU32 a_u32Sampler, G::eESamplerState a_enuState, TSU32 a_u32Value)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    // The placeholder lets callers ask for the user's filter without knowing it. The comparison
    // looks at the value alone and not at the state, so the number is replaced for any sampler
    // state. The filter is looked up at the time of the call: a later `SetUserTextureFilter` does
    // not change samplers set before, which have to be set again.
    if (a_u32Value == ms_u32UserFilterPlaceholder)
        a_u32Value = static_cast<TSU32>(m_enuUserFilter);
    return m_pAPIDevice->SetSamplerState(a_u32Sampler, a_enuState, a_u32Value);
}

bEResult eCGfxMixerAdmin::SetMasterFogging(G::eEMasterFogging a_enuMode)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    // The device must leave the forced mode before the fog is executed below, so that the fog's
    // settings come last. The result is kept because it, and not the fog's, is what the caller
    // gets.
    bEResult const enuResult = m_pAPIDevice->SetMasterFogging(a_enuMode);
    // Released: the active fog's own settings are put back in force.
    if (a_enuMode == G::eEMasterFogging_None)
    {
        // There may be no active fog, and then nothing is put back. The fog is executed even if
        // the device reported a failure.
        if (eCGfxFog * pFog = eCGfxFog::sGetActiveFog())
            pFog->Execute();
    }
    return enuResult;
}

// The device knows only forced or not forced, so the answer is one of two modes, off or none,
// whatever mode was set before.
bEResult eCGfxMixerAdmin::GetMasterFogging(G::eEMasterFogging & a_enuMode)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    // Starts as false, so if the device fails without writing it, the mode reads as none. The mode
    // is written in that case too; only a missing device leaves it untouched.
    bool           bForced   = false;
    bEResult const enuResult = m_pAPIDevice->GetMasterFogging(&bForced);
    a_enuMode                = bForced ? G::eEMasterFogging_Off : G::eEMasterFogging_None;
    return enuResult;
}

// The answer tells only whether there was a device to call; nothing the device may report is
// passed on.
bEResult eCGfxMixerAdmin::SetForceLowestMipMapLevel(bool a_bForce)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    m_pAPIDevice->SetForceLowestMipMapLevel(a_bForce);
    return bEResult_Ok;
}

bEResult eCGfxMixerAdmin::GetForceLowestMipMapLevel(bool & a_bForce)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    // The device writes straight into the caller's flag, which stays as it was when there is no
    // device.
    m_pAPIDevice->GetForceLowestMipMapLevel(a_bForce);
    return bEResult_Ok;
}

// The arguments are unnamed because nothing is done with them. Callers get success even without a
// device; the bias that takes effect is set by `SetMasterDepthBias`.
bEResult eCGfxMixerAdmin::SetMasterZBias(bool, TSU32)
{
    return bEResult_Ok;
}

// Matches the setter that stores nothing: the answer is off with a bias of 0, also right after a
// call that asked for something else.
bEResult eCGfxMixerAdmin::GetMasterZBias(bool & a_bOn, TSU32 & a_u32Bias)
{
    a_bOn     = false;
    a_u32Bias = 0;
    return bEResult_Ok;
}

// --- clip mask and user texture filter ---------------------------------------------------

bEResult eCGfxMixerAdmin::SetClipPlane(TSU32 a_u32Index, bool a_bEnable)
{
    if (!m_pAPIDevice || a_u32Index >= g_u32ClipPlanes)
        return bEResult_False;
    // One bit per plane, and the other planes keep theirs. With planes 0 and 2 on the mask is 5;
    // enabling plane 1 makes it 7, and then disabling plane 0 makes it 6. Repeating a call leaves
    // the mask as it is.
    if (a_bEnable)
        m_u32ClipMask |= 1u << a_u32Index;
    else
        m_u32ClipMask &= ~(1u << a_u32Index);
    // The device takes the whole mask and not a single plane, which is why the mask is remembered
    // here. It is already changed at this point and stays so if the device fails.
    return m_pAPIDevice->SetClipPlane(m_u32ClipMask);
}

// Answers from the remembered mask and so works without a device. The flag is cleared first, so a
// bad index gives a defined false together with the 0.
bEResult eCGfxMixerAdmin::GetClipPlane(TSU32 a_u32Index, bool & a_bEnabled) const
{
    a_bEnabled = false;
    if (a_u32Index >= g_u32ClipPlanes)
        return bEResult_False;
    a_bEnabled = (m_u32ClipMask & (1u << a_u32Index)) != 0;
    return bEResult_Ok;
}

// The two settings take different ways: the level goes to the samplers at once as anisotropy,
// while the filter is only stored and reaches a sampler when `SetSamplerState` meets the
// placeholder. Without a device neither is stored.
bEResult eCGfxMixerAdmin::SetUserTextureFilter(G::eETexFilter a_enuFilter, TSI32 a_iLevel)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    m_enuUserFilter    = a_enuFilter;
    // Stored as given, even outside 0 to 4, so `GetUserTextureFilter` returns the caller's number
    // and not the one that took effect.
    m_iUserFilterLevel = a_iLevel;
    // Levels 1..4: a maximum anisotropy of 2, 4, 8, 16.
    TSU32 const u32Anisotropy = (a_iLevel >= 1 && a_iLevel <= g_iMaxFilterLevel) ? (1u << a_iLevel) : g_u32NoAnisotropy;
    // Level 3 sends 1 << 3 = 8 to all sixteen samplers; levels 0, 5 and -1 send 1. The device's
    // answers are not looked at, so the method reports success even if a sampler refused the
    // value.
    for (TSU32 u32Sampler = 0; u32Sampler < g_u32FilterSamplers; ++u32Sampler)
        m_pAPIDevice->SetSamplerState(u32Sampler, G::eESamplerState_MaxAnisotropy, u32Anisotropy);
    return bEResult_Ok;
}

// Gives back the stored pair without asking the device; before any setter this is linear filtering
// and level 0.
bEResult eCGfxMixerAdmin::GetUserTextureFilter(G::eETexFilter & a_enuFilter, TSI32 & a_iLevel) const
{
    a_enuFilter = m_enuUserFilter;
    a_iLevel    = m_iUserFilterLevel;
    return bEResult_Ok;
}

// --- gamma -------------------------------------------------------------------------------

bEResult eCGfxMixerAdmin::GetGamma(eEGamma a_enuValue, TSF32 & a_fValue) const
{
    if (!m_pAPIDevice)
        return bEResult_False;
    // The value indexes the array directly and is not checked, so it must be one of the ten
    // settings used below. This is the raw setting, not the exponent or factor derived from it.
    a_fValue = m_arrGamma[a_enuValue];
    return bEResult_Ok;
}

// One change recomputes all three channels, because brightness and contrast act on each of them.
// Without a device the value is not stored, so settings made too early are lost and must be made
// again.
bEResult eCGfxMixerAdmin::SetGamma(eEGamma a_enuValue, TSF32 a_fValue)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    // Stored before the update, which reads the array. The new value stays even when the device
    // then refuses the ramp, and is used again at the next change.
    m_arrGamma[a_enuValue] = a_fValue;
    return UpdateGammaRamp();
}

// Makes a getter and a setter for one setting, so that each has its own method name but shares the
// device check and the update of `GetGamma` and `SetGamma`.
#define TS_MIXER_GAMMA(NAME, VALUE)                                                                                    \
    bEResult eCGfxMixerAdmin::Get##NAME(TSF32 & a_fValue) const                                                        \
    {                                                                                                                  \
        return GetGamma(VALUE, a_fValue);                                                                              \
    }                                                                                                                  \
    bEResult eCGfxMixerAdmin::Set##NAME(TSF32 a_fValue)                                                                \
    {                                                                                                                  \
        return SetGamma(VALUE, a_fValue);                                                                              \
    }
// Five settings exist twice, as master and as effect, and `UpdateGammaRamp` adds the two halves.
// An effect can so shift the picture and go back to 0 without touching the master values. Each
// setter sends a ramp of its own: setting all ten sends ten.
TS_MIXER_GAMMA(MasterBrightness, eEGamma_MasterBrightness)
TS_MIXER_GAMMA(MasterContrast, eEGamma_MasterContrast)
TS_MIXER_GAMMA(MasterRedGamma, eEGamma_MasterRed)
TS_MIXER_GAMMA(MasterGreenGamma, eEGamma_MasterGreen)
TS_MIXER_GAMMA(MasterBlueGamma, eEGamma_MasterBlue)
TS_MIXER_GAMMA(EffectBrightness, eEGamma_EffectBrightness)
TS_MIXER_GAMMA(EffectContrast, eEGamma_EffectContrast)
TS_MIXER_GAMMA(EffectRedGamma, eEGamma_EffectRed)
TS_MIXER_GAMMA(EffectGreenGamma, eEGamma_EffectGreen)
TS_MIXER_GAMMA(EffectBlueGamma, eEGamma_EffectBlue)
#undef TS_MIXER_GAMMA

bEResult eCGfxMixerAdmin::UpdateGammaRamp()
{
    // The halves are added before the exponential, so they act as factors multiplied together, and
    // opposite values cancel: a master of 0.2 with an effect of -0.2 is neutral.
    auto const Sum = [this](eEGamma a_enuMaster, eEGamma a_enuEffect)
    { return m_arrGamma[a_enuMaster] + m_arrGamma[a_enuEffect]; };
    // The exponential turns a setting centred on 0 into a factor centred on 1 that cannot be
    // negative, so the contrast does not turn the ramp upside down. It is computed in double and
    // rounded once.
    auto const Exponent = [](TSF32 a_fSum, TSF64 a_dFactor)
    { return static_cast<TSF32>(std::exp(a_dFactor * static_cast<TSF64>(a_fSum))); };
    // The minus sign makes a higher setting brighter: a sum of 0.1 gives exp(-0.3), about 0.74,
    // and a middle input of 0.5 rises to about 0.60. A sum of -0.1 gives about 1.35 and lowers it
    // to about 0.39.
    TSF32 const fRed        = Exponent(Sum(eEGamma_MasterRed, eEGamma_EffectRed), -3.0);
    TSF32 const fGreen      = Exponent(Sum(eEGamma_MasterGreen, eEGamma_EffectGreen), -3.0);
    TSF32 const fBlue       = Exponent(Sum(eEGamma_MasterBlue, eEGamma_EffectBlue), -3.0);
    // Here a higher setting means a steeper ramp: a sum of 0.1 gives about 1.35, so a value of
    // 177, which is 50 above the pivot, moves to about 194.
    TSF32 const fContrast   = Exponent(Sum(eEGamma_MasterContrast, eEGamma_EffectContrast), 3.0);
    // The setting is a share of the full range: 0.1 adds 25.5 to every value on the 0 to 255
    // scale, or about 6553 to the entry. It is added after the contrast and so is not scaled by
    // it.
    TSF64 const dBrightness = 255.0 * static_cast<TSF64>(Sum(eEGamma_MasterBrightness, eEGamma_EffectBrightness));

    G::eSGfxGammaRamp Ramp;
    // The channels differ in the exponent alone; contrast and brightness are shared, so these two
    // do not favour a colour by themselves.
    FillRampChannel(Ramp.m_arrRed, fRed, fContrast, dBrightness);
    FillRampChannel(Ramp.m_arrGreen, fGreen, fContrast, dBrightness);
    FillRampChannel(Ramp.m_arrBlue, fBlue, fContrast, dBrightness);
    if (!m_pAPIDevice)
        return bEResult_False;
    // Replaces the device's ramp as a whole, including one set through `SetMasterGammaRamp`, which
    // does not change the settings kept here. The flag is the one that method lets its caller
    // choose; here it is always true.
    return m_pAPIDevice->SetGammaRamp(true, &Ramp);
}

// --- master and active objects -----------------------------------------------------------

#define TS_MIXER_OBJECT(NAME, CLASS)                                                                                   \
    bEResult eCGfxMixerAdmin::AttachMaster##NAME(CLASS * a_pObject)                                                    \
    {                                                                                                                  \
        CLASS::sSetMaster##NAME(a_pObject);                                                                            \
        return bEResult_Ok;                                                                                            \
    }                                                                                                                  \
    bEResult eCGfxMixerAdmin::GetAttachedMaster##NAME(CLASS *& a_pObject) const                                        \
    {                                                                                                                  \
        a_pObject = CLASS::sGetMaster##NAME();                                                                         \
        return bEResult_Ok;                                                                                            \
    }                                                                                                                  \
    bEResult eCGfxMixerAdmin::GetActive##NAME(CLASS *& a_pObject) const                                                \
    {                                                                                                                  \
        if (!m_pAPIDevice)                                                                                             \
            return bEResult_False;                                                                                     \
        a_pObject = CLASS::sGetActive##NAME();                                                                         \
        return bEResult_Ok;                                                                                            \
    }
// Attaching and reading a master work without a device, since they only reach static functions of
// the class. Reading the active object needs one, and without it the caller's pointer is left
// unchanged, so the result has to be tested first. The two classes bound to texture units follow
// the same pattern; their stage is handed on unchecked.
TS_MIXER_OBJECT(Camera, eCGfxCamera)
TS_MIXER_OBJECT(CameraStates, eCGfxCameraStates)
TS_MIXER_OBJECT(Effect, eCGfxEffect)
TS_MIXER_OBJECT(Fog, eCGfxFog)
TS_MIXER_OBJECT(Light, eCGfxLight)
TS_MIXER_OBJECT(Material, eCGfxMaterial)
TS_MIXER_OBJECT(PixelProgram, eCGfxPixelProgram)
TS_MIXER_OBJECT(Shader, eCGfxShader)
TS_MIXER_OBJECT(VertexProgram, eCGfxVertexProgram)
#undef TS_MIXER_OBJECT

// The classes bound to a texture unit: one master and active object per
// stage.
#define TS_MIXER_UNIT_OBJECT(NAME, CLASS)                                                                              \
    bEResult eCGfxMixerAdmin::AttachMaster##NAME(TSU32 a_u32Stage, CLASS * a_pObject)                                  \
    {                                                                                                                  \
        CLASS::sSetMaster##NAME(a_u32Stage, a_pObject);                                                                \
        return bEResult_Ok;                                                                                            \
    }                                                                                                                  \
    bEResult eCGfxMixerAdmin::GetAttachedMaster##NAME(TSU32 a_u32Stage, CLASS *& a_pObject) const                      \
    {                                                                                                                  \
        a_pObject = CLASS::sGetMaster##NAME(a_u32Stage);                                                               \
        return bEResult_Ok;                                                                                            \
    }                                                                                                                  \
    bEResult eCGfxMixerAdmin::GetActive##NAME(TSU32 a_u32Stage, CLASS *& a_pObject) const                              \
    {                                                                                                                  \
        if (!m_pAPIDevice)                                                                                             \
            return bEResult_False;                                                                                     \
        a_pObject = CLASS::sGetActive##NAME(a_u32Stage);                                                               \
        return bEResult_Ok;                                                                                            \
    }
TS_MIXER_UNIT_OBJECT(ImageData, eCGfxImageData)
TS_MIXER_UNIT_OBJECT(TextureBlock, eCGfxTextureBlock)
#undef TS_MIXER_UNIT_OBJECT

// --- switches of the object classes ------------------------------------------------------

// The eleven classes in their fixed order.
#define TS_MIXER_FOR_EACH_CLASS(CALL)                                                                                  \
    eCGfxCamera::CALL();                                                                                               \
    eCGfxCameraStates::CALL();                                                                                         \
    eCGfxEffect::CALL();                                                                                               \
    eCGfxFog::CALL();                                                                                                  \
    eCGfxImageData::CALL();                                                                                            \
    eCGfxLight::CALL();                                                                                                \
    eCGfxMaterial::CALL();                                                                                             \
    eCGfxPixelProgram::CALL();                                                                                         \
    eCGfxShader::CALL();                                                                                               \
    eCGfxTextureBlock::CALL();                                                                                         \
    eCGfxVertexProgram::CALL();

void eCGfxMixerAdmin::sEnableOptimization()
{
    // Two full passes follow: every class is reset before the first one is switched on. The list
    // macro ends its own statements, so its uses carry no semicolon, and as several statements it
    // must not be the body of an `if` without braces.
    ms_bOptimize = true;
    // Reset first, so that every class applies its next object in full once.
    TS_MIXER_FOR_EACH_CLASS(sResetCachedStates)
    TS_MIXER_FOR_EACH_CLASS(sEnableOptimization)
}

void eCGfxMixerAdmin::sDisableOptimization()
{
    // The cached states are not reset here; that happens at the next `sEnableOptimization`, so
    // what was cached before does not carry over into it.
    ms_bOptimize = false;
    TS_MIXER_FOR_EACH_CLASS(sDisableOptimization)
}

// Makes the classes forget what they applied last but leaves the optimization flag and switches as
// they are. It is static and does not use the mixer's device pointer.
void eCGfxMixerAdmin::sResetCachedStates()
{
    TS_MIXER_FOR_EACH_CLASS(sResetCachedStates)
}
#undef TS_MIXER_FOR_EACH_CLASS
