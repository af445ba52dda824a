// The device's state caches, render-state blocks, master states and state
// setters, the effect state manager and the occlusion-query table.

#include "engine/components/gfx/dx9/ts_dx9device.h"

#include "bedrock/kernel/ts_wrappers.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace
{
    // Render states carry 32-bit integers, and Direct3D expects float states as their bit pattern.
    // 1.0f becomes 0x3F800000, where a plain cast would give 1. The copy through memcpy keeps
    // within C++'s aliasing rules.
    TSU32 FloatBits(TSF32 a_fValue)
    {
        TSU32 u32Bits;
        std::memcpy(&u32Bits, &a_fValue, sizeof(u32Bits));
        return u32Bits;
    }

    // The exact reverse of FloatBits, so a float read back from the cache equals the one that was
    // set.
    TSF32 BitsFloat(TSU32 a_u32Bits)
    {
        TSF32 fValue;
        std::memcpy(&fValue, &a_u32Bits, sizeof(fValue));
        return fValue;
    }

    // The improper-usage hint of the DirectX 8 style depth offsets.
    void ReportImproperUsage(char const * a_pcMethod, char const * a_pcHint)
    {
        // snprintf cuts longer texts to the buffer and still ends them with a null.
        char acText[256];
        std::snprintf(acText, sizeof(acText), "The method %s detected an improper usage! \nHint:%s ", a_pcMethod,
                      a_pcHint);
        g_OutputDebugString(acText);
    }

    // Direct3D keeps the colour write mask in one state: red 1, green 2, blue 4, alpha 8. The two
    // constants split it so that colour and alpha can be switched separately; together they give
    // 15.
    constexpr TSU32 g_u32ColorWriteAlpha = 8;
    constexpr TSU32 g_u32ColorWriteRGB   = 1 | 2 | 4;

    // The render-state codes Direct3D knows, as runs of consecutive codes.
    // The cache holds 256 entries; asking the device for the other codes
    // only collects refusals.
    struct SStateRun
    {
        // Both ends belong to the run; a single code has the same value in both fields, as
        // D3DRS_RANGEFOGENABLE below.
        D3DRENDERSTATETYPE m_enuFirst;
        D3DRENDERSTATETYPE m_enuLast;
    };
    // The first run covers codes 7 to 9 and the second begins at 14, so 10 to 13 are not asked. A
    // code missing from this table can still be set, but GetCachedRenderStates will not refresh
    // its entry, and the cache could then skip a value the device does not hold.
    constexpr SStateRun g_arrRenderStateRuns[] = {
        {D3DRS_ZENABLE, D3DRS_SHADEMODE},
        {D3DRS_ZWRITEENABLE, D3DRS_LASTPIXEL},
        {D3DRS_SRCBLEND, D3DRS_DESTBLEND},
        {D3DRS_CULLMODE, D3DRS_SPECULARENABLE},
        {D3DRS_FOGCOLOR, D3DRS_FOGDENSITY},
        {D3DRS_RANGEFOGENABLE, D3DRS_RANGEFOGENABLE},
        {D3DRS_STENCILENABLE, D3DRS_TEXTUREFACTOR},
        {D3DRS_WRAP0, D3DRS_LIGHTING},
        {D3DRS_AMBIENT, D3DRS_NORMALIZENORMALS},
        {D3DRS_DIFFUSEMATERIALSOURCE, D3DRS_EMISSIVEMATERIALSOURCE},
        {D3DRS_VERTEXBLEND, D3DRS_CLIPPLANEENABLE},
        {D3DRS_POINTSIZE, D3DRS_PATCHEDGESTYLE},
        {D3DRS_DEBUGMONITORTOKEN, D3DRS_COLORWRITEENABLE},
        {D3DRS_TWEENFACTOR, D3DRS_ANTIALIASEDLINEENABLE},
        {D3DRS_MINTESSELLATIONLEVEL, D3DRS_DEPTHBIAS},
        {D3DRS_WRAP8, D3DRS_BLENDOPALPHA},
    };
} // namespace

// --- cache operations -----------------------------------------------------------------

HRESULT eCDX9Device::SetCachedRenderState(D3DRENDERSTATETYPE a_enuState, TSU32 a_u32Value)
{
    // The cache arrays are indexed by the state code, so the range test must come before any
    // access.
    if (!m_pDevice || a_enuState >= ms_u32RenderStates)
        return D3DERR_INVALIDCALL;
    // A value already cached is not sent. This holds only while render states are changed through
    // this cache: one set directly on the Direct3D device would leave the entry outdated, and a
    // later set could be skipped wrongly.
    if (m_arrRenderStates[a_enuState] == a_u32Value)
        return D3D_OK;
    // The device is asked first and the cache follows on success, so a refused value leaves both
    // the entry and the recording as they were.
    HRESULT const Result = m_pDevice->SetRenderState(a_enuState, a_u32Value);
    if (FAILED(Result))
        return Result;
    // Each word of the record uses just its 8 low bits. State 27 lands in word 3, bit 3, as 27 / 8
    // = 3 and 27 % 8 = 3. EndRenderStateBlock uses the same split; the two have to change
    // together.
    TSU32 &     u32Word = m_arrRecordedStates[a_enuState / 8];
    TSU32 const u32Bit  = 1u << (a_enuState % 8);
    // Only the first change of a state inside a block saves the old value. If a state holds 1 and
    // the block sets 2 and then 3, the saved value stays 1.
    if (m_bRecordingStateBlock && !(u32Word & u32Bit))
    {
        // Has to run before the cache entry is overwritten below, or the new value would be saved
        // as the old one.
        m_arrSavedRenderStates[a_enuState] = m_arrRenderStates[a_enuState];
        u32Word |= u32Bit;
    }
    m_arrRenderStates[a_enuState] = a_u32Value;
    return D3D_OK;
}

HRESULT eCDX9Device::GetCachedRenderState(D3DRENDERSTATETYPE a_enuState, TSU32 * a_pu32Value)
{
    // Answers from the cache alone, so it works without a device and costs no call to Direct3D.
    if (a_enuState >= ms_u32RenderStates || !a_pu32Value)
        return D3DERR_INVALIDCALL;
    *a_pu32Value = m_arrRenderStates[a_enuState];
    return D3D_OK;
}

HRESULT eCDX9Device::SetCachedSamplerState(TSU32 a_u32Sampler, D3DSAMPLERSTATETYPE a_enuType, TSU32 a_u32Value)
{
    if (!m_pDevice || a_u32Sampler >= ms_u32Samplers || a_enuType >= ms_u32SamplerStates)
        return D3DERR_INVALIDCALL;
    // A reference into the table, so that the store below updates the entry itself. It is written
    // on success only; after a refusal the old value stays and the same request is sent again next
    // time.
    TSU32 & u32Cached = m_arrSamplerStates[a_u32Sampler][a_enuType];
    if (u32Cached == a_u32Value)
        return D3D_OK;
    HRESULT const Result = m_pDevice->SetSamplerState(a_u32Sampler, a_enuType, a_u32Value);
    if (SUCCEEDED(Result))
        u32Cached = a_u32Value;
    return Result;
}

HRESULT eCDX9Device::SetCachedTextureStageState(TSU32 a_u32Stage, D3DTEXTURESTAGESTATETYPE a_enuType, TSU32 a_u32Value)
{
    if (!m_pDevice || a_u32Stage >= ms_u32Stages || static_cast<TSU32>(a_enuType) >= ms_u32StageStates)
        return D3DERR_INVALIDCALL;
    // One bit per stage-state type tells whether the cached number is known to be the device's.
    // The constant is 64 bits wide because D3DTSS_CONSTANT is 32, and shifting a 32-bit value by
    // 32 is undefined.
    TSU64 const u64Bit    = TSU64{1} << a_enuType;
    TSU32 &     u32Cached = m_arrStageStates[a_u32Stage][a_enuType];
    // Both tests are needed: after GetCachedStates has cleared the bits, an equal number in the
    // table proves nothing and the value must be sent.
    if ((m_arrKnownStageStates[a_u32Stage] & u64Bit) && u32Cached == a_u32Value)
        return D3D_OK;
    HRESULT const Result = m_pDevice->SetTextureStageState(a_u32Stage, a_enuType, a_u32Value);
    // A refused value leaves the device's state unknown: the next set is
    // sent whatever it is.
    if (SUCCEEDED(Result))
    {
        u32Cached = a_u32Value;
        m_arrKnownStageStates[a_u32Stage] |= u64Bit;
    }
    else
        m_arrKnownStageStates[a_u32Stage] &= ~u64Bit;
    return Result;
}

HRESULT eCDX9Device::SetCachedTexture(TSU32 a_u32Sampler, IDirect3DBaseTexture9 * a_pTexture)
{
    if (!m_pDevice || a_u32Sampler >= ms_u32Samplers)
        return D3DERR_INVALIDCALL;
    // Textures are compared by address. The cache adds no reference of its own; a bound texture is
    // kept alive by the reference Direct3D takes.
    if (m_arrTextures[a_u32Sampler] == a_pTexture)
        return D3D_OK;
    HRESULT const Result = m_pDevice->SetTexture(a_u32Sampler, a_pTexture);
    if (SUCCEEDED(Result))
        m_arrTextures[a_u32Sampler] = a_pTexture;
    return Result;
}

HRESULT eCDX9Device::SetCachedStreamSrcFrequ(TSU32 a_u32Stream, TSU32 a_u32Divider)
{
    if (!m_pDevice || a_u32Stream >= ms_u32Streams)
        return D3DERR_INVALIDCALL;
    // The divider is compared as one number, so any instancing flags in it count as part of the
    // value.
    if (m_arrStreamFrequencies[a_u32Stream] == a_u32Divider)
        return D3D_OK;
    HRESULT const Result = m_pDevice->SetStreamSourceFreq(a_u32Stream, a_u32Divider);
    if (SUCCEEDED(Result))
        m_arrStreamFrequencies[a_u32Stream] = a_u32Divider;
    return Result;
}

HRESULT eCDX9Device::SetCachedStreamSource(TSU32 a_u32Stream, IDirect3DVertexBuffer9 * a_pBuffer, TSU32 a_u32Offset,
                                           TSU32 a_u32Stride)
{
    if (!m_pDevice || a_u32Stream >= ms_u32Streams)
        return D3DERR_INVALIDCALL;
    // Skipped only when buffer, offset and stride all match.
    if (m_arrStreamBuffers[a_u32Stream] == a_pBuffer && m_arrStreamOffsets[a_u32Stream] == a_u32Offset &&
        m_arrStreamStrides[a_u32Stream] == a_u32Stride)
        return D3D_OK;
    HRESULT const Result = m_pDevice->SetStreamSource(a_u32Stream, a_pBuffer, a_u32Offset, a_u32Stride);
    // The three values are stored together and only after success, so the entry describes one
    // accepted call and not a mixture of two.
    if (SUCCEEDED(Result))
    {
        m_arrStreamBuffers[a_u32Stream] = a_pBuffer;
        m_arrStreamOffsets[a_u32Stream] = a_u32Offset;
        m_arrStreamStrides[a_u32Stream] = a_u32Stride;
    }
    return Result;
}

// The pointer caches: the same test, call and store.
#define TS_DX9_POINTER_CACHE(NAME, TYPE, MEMBER, CALL)                                                                 \
    HRESULT eCDX9Device::NAME(TYPE * a_pObject)                                                                        \
    {                                                                                                                  \
        if (!m_pDevice)                                                                                                \
            return D3DERR_INVALIDCALL;                                                                                 \
        if (MEMBER == a_pObject)                                                                                       \
            return D3D_OK;                                                                                             \
        HRESULT const Result = m_pDevice->CALL(a_pObject);                                                             \
        if (SUCCEEDED(Result))                                                                                         \
            MEMBER = a_pObject;                                                                                        \
        return Result;                                                                                                 \
    }

// Null is an ordinary value for these four setters: it unbinds the object and is then cached as
// null. Like the textures, the pointers are held without a reference, which is why DestroyProgram
// has to clear the shader caches itself.
TS_DX9_POINTER_CACHE(SetCachedIndices, IDirect3DIndexBuffer9, m_pIndices, SetIndices)
TS_DX9_POINTER_CACHE(SetCachedVertexDeclaration, IDirect3DVertexDeclaration9, m_pDeclaration, SetVertexDeclaration)
TS_DX9_POINTER_CACHE(SetCachedVertexShader, IDirect3DVertexShader9, m_pVertexShader, SetVertexShader)
TS_DX9_POINTER_CACHE(SetCachedPixelShader, IDirect3DPixelShader9, m_pPixelShader, SetPixelShader)
#undef TS_DX9_POINTER_CACHE

namespace
{
    // A bound object asked of the device: kept as a plain pointer, the
    // reference the question added given back at once.
    template <typename T> T * Unreferenced(T * a_pObject)
    {
        // Direct3D's Get calls add a reference. Giving it back at once leaves the pointer usable
        // as long as the device keeps the object bound, and that is all the caches need for
        // comparing.
        if (a_pObject)
            a_pObject->Release();
        return a_pObject;
    }
} // namespace

HRESULT eCDX9Device::GetCachedStates()
{
    // Brings the caches back in line with the device by asking it. Needed whenever the device's
    // state may have changed without the cached setters. A question the device refuses leaves that
    // entry at its earlier value.
    if (!m_pDevice)
        return D3DERR_INVALIDCALL;
    for (TSU32 i = 0; i < ms_u32Streams; ++i)
    {
        TSU32 u32Divider = 0;
        if (SUCCEEDED(m_pDevice->GetStreamSourceFreq(i, &u32Divider)))
            m_arrStreamFrequencies[i] = u32Divider;
        // Buffer, offset and stride are read by one call and stored together, matching the test in
        // SetCachedStreamSource that compares all three.
        IDirect3DVertexBuffer9 * pBuffer   = nullptr;
        TSU32                    u32Offset = 0, u32Stride = 0;
        if (SUCCEEDED(m_pDevice->GetStreamSource(i, &pBuffer, &u32Offset, &u32Stride)))
        {
            m_arrStreamBuffers[i] = Unreferenced(pBuffer);
            m_arrStreamOffsets[i] = u32Offset;
            m_arrStreamStrides[i] = u32Stride;
        }
    }
    IDirect3DIndexBuffer9 * pIndices = nullptr;
    if (SUCCEEDED(m_pDevice->GetIndices(&pIndices)))
        m_pIndices = Unreferenced(pIndices);
    IDirect3DVertexShader9 * pVertexShader = nullptr;
    if (SUCCEEDED(m_pDevice->GetVertexShader(&pVertexShader)))
        m_pVertexShader = Unreferenced(pVertexShader);
    IDirect3DPixelShader9 * pPixelShader = nullptr;
    if (SUCCEEDED(m_pDevice->GetPixelShader(&pPixelShader)))
        m_pPixelShader = Unreferenced(pPixelShader);
    IDirect3DVertexDeclaration9 * pDeclaration = nullptr;
    if (SUCCEEDED(m_pDevice->GetVertexDeclaration(&pDeclaration)))
        m_pDeclaration = Unreferenced(pDeclaration);
    // The result is not needed: this call and the one at the end fail only without a device, and
    // that was ruled out above. The method thus returns D3D_OK whenever there is a device.
    GetCachedRenderStates();
    // Stage states are not asked: each is sent once before the cache skips it.
    std::memset(m_arrKnownStageStates, 0, sizeof(m_arrKnownStageStates));
    return GetCachedSamplerStates();
}

HRESULT eCDX9Device::GetCachedRenderStates()
{
    if (!m_pDevice)
        return D3DERR_INVALIDCALL;
    // Codes Direct3D does not know are not asked and keep what their
    // entries held.
    for (SStateRun const & Run : g_arrRenderStateRuns)
        for (TSU32 i = Run.m_enuFirst; i <= static_cast<TSU32>(Run.m_enuLast); ++i)
        {
            // Values are written straight into the cache and not recorded, so a refresh inside a
            // render-state block does not add to what the block restores.
            TSU32 u32Value = 0;
            if (SUCCEEDED(m_pDevice->GetRenderState(static_cast<D3DRENDERSTATETYPE>(i), &u32Value)))
                m_arrRenderStates[i] = u32Value;
        }
    return D3D_OK;
}

HRESULT eCDX9Device::GetCachedSamplerStates()
{
    if (!m_pDevice)
        return D3DERR_INVALIDCALL;
    for (TSU32 s = 0; s < ms_u32Samplers; ++s)
    {
        // The bound textures are refreshed here with the sampler states, since both are indexed by
        // sampler.
        IDirect3DBaseTexture9 * pTexture = nullptr;
        if (SUCCEEDED(m_pDevice->GetTexture(s, &pTexture)))
            m_arrTextures[s] = Unreferenced(pTexture);
        // Type 0 names no sampler state; its entry is never asked.
        for (TSU32 t = D3DSAMP_ADDRESSU; t < ms_u32SamplerStates; ++t)
        {
            TSU32 u32Value = 0;
            if (SUCCEEDED(m_pDevice->GetSamplerState(s, static_cast<D3DSAMPLERSTATETYPE>(t), &u32Value)))
                m_arrSamplerStates[s][t] = u32Value;
        }
    }
    return D3D_OK;
}

// --- render-state blocks ----------------------------------------------------------------

void eCDX9Device::BeginRenderStateBlock()
{
    // Starts recording; nothing is copied now. Old values are saved one by one, as
    // SetCachedRenderState first changes them. Blocks do not nest: a second Begin changes nothing,
    // and the first End restores everything recorded.
    m_bRecordingStateBlock = true;
}

void eCDX9Device::EndRenderStateBlock()
{
    // Recording has to stop before the restore, because the restoring sets go through
    // SetCachedRenderState as well and would otherwise take part in the record being read.
    m_bRecordingStateBlock = false;
    // Walks all codes and sends back the saved value of each recorded one. A state that went from
    // 1 to 3 is set to 1 again; one that already returned to its old value is found equal in the
    // cache and costs no device call.
    for (TSU32 i = 0; i < ms_u32RenderStates; ++i)
        if (m_arrRecordedStates[i / 8] & (1u << (i % 8)))
            SetCachedRenderState(static_cast<D3DRENDERSTATETYPE>(i), m_arrSavedRenderStates[i]);
    // Clears the record so that the next block starts empty and saves fresh values.
    std::memset(m_arrRecordedStates, 0, sizeof(m_arrRecordedStates));
}

// --- activations and ordinary setters ----------------------------------------------------

void eCDX9Device::sRenderStateHook()
{
    if (ms_pRegRenderStateSwitch)
        ms_pRegRenderStateSwitch();
}

bool eCDX9Device::SetHookedRenderState(D3DRENDERSTATETYPE a_enuState, TSU32 a_u32Value)
{
    // The hook runs for every request, before it is known whether the value is new or can be set
    // at all. It therefore counts what was asked for and not what reached the device.
    if (ms_pRegRenderStateSwitch)
        ms_pRegRenderStateSwitch();
    // A value the cache holds is answered here, without the exported call.
    if (m_pDevice && a_enuState < ms_u32RenderStates && m_arrRenderStates[a_enuState] == a_u32Value)
        return true;
    // False covers a missing device, a code beyond the cache and a refusal by Direct3D; the
    // callers do not tell them apart.
    return SUCCEEDED(SetCachedRenderState(a_enuState, a_u32Value));
}

bEResult eCDX9Device::ActivateRenderMode(G::eERenderMode a_enuMode)
{
    // The cast without a table means the engine's enumerators have to carry Direct3D's numbers.
    // The same goes for the shade, culling, comparison and blend enumerations used below.
    return SetHookedRenderState(D3DRS_FILLMODE, static_cast<TSU32>(a_enuMode)) ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::ActivateShadeMode(G::eEShadeMode a_enuMode)
{
    return SetHookedRenderState(D3DRS_SHADEMODE, static_cast<TSU32>(a_enuMode)) ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::ActivateCullingMode(G::eECullingMode a_enuMode)
{
    return SetHookedRenderState(D3DRS_CULLMODE, static_cast<TSU32>(a_enuMode)) ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::ActivateDepthTesting(G::eECmpFunc a_enuFunc)
{
    return SetHookedRenderState(D3DRS_ZFUNC, static_cast<TSU32>(a_enuFunc)) ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::ActivateDepthWrite(G::eEWrite a_enuWrite)
{
    // The exception to the plain cast: the enumerator is compared, and anything other than On
    // writes 0.
    return SetHookedRenderState(D3DRS_ZWRITEENABLE, a_enuWrite == G::eEWrite_On ? 1 : 0) ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::ActivateDepthBias(TSF32 a_fBias, TSF32 a_fSlope)
{
    // Both floats travel as bit patterns. The && stops at the first failure, so a refused bias
    // leaves the slope unsent.
    return SetHookedRenderState(D3DRS_DEPTHBIAS, FloatBits(a_fBias)) &&
                   SetHookedRenderState(D3DRS_SLOPESCALEDEPTHBIAS, FloatBits(a_fSlope))
               ? bEResult_Ok
               : bEResult_False;
}

bEResult eCDX9Device::ActivateStencilTesting(G::eEStencil a_enuStencil, G::eSGfxStencilData const & a_Data)
{
    // The switch is sent first. When it is off, the data is ignored and the other stencil states
    // keep their old values, ready for the next time the test is turned on.
    bool const bOn = a_enuStencil == G::eEStencil_On;
    if (!SetHookedRenderState(D3DRS_STENCILENABLE, bOn ? 1 : 0))
        return bEResult_False;
    if (!bOn)
        return bEResult_Ok;
    // The seven states are sent in this order until one fails. Those before it stay in force;
    // nothing is rolled back.
    bool const bSet = SetHookedRenderState(D3DRS_STENCILFAIL, a_Data.m_u32Fail) &&
                      SetHookedRenderState(D3DRS_STENCILZFAIL, a_Data.m_u32DepthFail) &&
                      SetHookedRenderState(D3DRS_STENCILPASS, a_Data.m_u32Pass) &&
                      SetHookedRenderState(D3DRS_STENCILFUNC, a_Data.m_u32Func) &&
                      SetHookedRenderState(D3DRS_STENCILREF, a_Data.m_u32Reference) &&
                      SetHookedRenderState(D3DRS_STENCILMASK, a_Data.m_u32Mask) &&
                      SetHookedRenderState(D3DRS_STENCILWRITEMASK, a_Data.m_u32WriteMask);
    return bSet ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::ActivateBlending(G::eEBlending a_enuSource, G::eEBlending a_enuDestination)
{
    return SetHookedRenderState(D3DRS_SRCBLEND, static_cast<TSU32>(a_enuSource)) &&
                   SetHookedRenderState(D3DRS_DESTBLEND, static_cast<TSU32>(a_enuDestination))
               ? bEResult_Ok
               : bEResult_False;
}

bEResult eCDX9Device::ActivateAlphaTesting(G::eEAlphaTest a_enuTest, G::eSGfxAlphaTestData const & a_Data)
{
    bool const bOn = a_enuTest == G::eEAlphaTest_On;
    // Works like the stencil test: switch first, and reference and comparison follow only when the
    // test is on.
    if (!SetHookedRenderState(D3DRS_ALPHATESTENABLE, bOn ? 1 : 0))
        return bEResult_False;
    if (!bOn)
        return bEResult_Ok;
    return SetHookedRenderState(D3DRS_ALPHAREF, a_Data.m_u32Reference) &&
                   SetHookedRenderState(D3DRS_ALPHAFUNC, a_Data.m_u32Func)
               ? bEResult_Ok
               : bEResult_False;
}

// An ordinary setter: no device, 0; its master in force, 1 and nothing done.
#define TS_DX9_ORDINARY(MASTER, ACTIVATION)                                                                            \
    if (!m_pDevice)                                                                                                    \
        return bEResult_False;                                                                                         \
    if (MASTER)                                                                                                        \
        return bEResult_Ok;                                                                                            \
    return ACTIVATION;

// While the master holds the state, an ordinary setter returns Ok but does nothing and does not
// remember the value. A caller cannot see the difference, and after the master is released the
// value has to be set again to take effect. The other setters built on this macro behave alike.
bEResult eCDX9Device::SetRenderMode(G::eERenderMode a_enuMode){
    TS_DX9_ORDINARY(m_bMasterRenderMode, ActivateRenderMode(a_enuMode))}

bEResult eCDX9Device::SetShadeMode(G::eEShadeMode a_enuMode){
    TS_DX9_ORDINARY(m_bMasterShadeMode, ActivateShadeMode(a_enuMode))}

bEResult eCDX9Device::SetCullingMode(G::eECullingMode a_enuMode){
    TS_DX9_ORDINARY(m_bMasterCullingMode, ActivateCullingMode(a_enuMode))}

bEResult eCDX9Device::SetDepthTesting(G::eECmpFunc a_enuFunc){
    TS_DX9_ORDINARY(m_bMasterDepthTesting, ActivateDepthTesting(a_enuFunc))}

bEResult eCDX9Device::SetDepthWrite(G::eEWrite a_enuWrite){
    TS_DX9_ORDINARY(m_bMasterDepthWrite, ActivateDepthWrite(a_enuWrite))}

bEResult eCDX9Device::SetDepthBias(TSF32 a_fBias, TSF32 a_fSlope){
    // Bias and slope share one master flag, so they are blocked or set as a pair.
    TS_DX9_ORDINARY(m_bMasterDepthBias, ActivateDepthBias(a_fBias, a_fSlope))}

bEResult eCDX9Device::SetStencilTesting(G::eEStencil a_enuStencil, G::eSGfxStencilData const & a_Data){
    // The flag covers the switch and all stencil values together; an ordinary call cannot change
    // just the reference while the master is in force.
    TS_DX9_ORDINARY(m_bMasterStencilTesting, ActivateStencilTesting(a_enuStencil, a_Data))}

bEResult eCDX9Device::SetBlending(G::eEBlending a_enuSource, G::eEBlending a_enuDestination){
    TS_DX9_ORDINARY(m_bMasterBlending, ActivateBlending(a_enuSource, a_enuDestination))}

bEResult eCDX9Device::SetAlphaTesting(G::eEAlphaTest a_enuTest, G::eSGfxAlphaTestData const & a_Data)
{
    TS_DX9_ORDINARY(m_bMasterAlphaTesting, ActivateAlphaTesting(a_enuTest, a_Data))
}
#undef TS_DX9_ORDINARY

// The four ordinary setters of a visual's draw in one body, in their order:
// each skipped while its master is in force, each through the hook, and a
// value the cache holds answered without the exported call.
void eCDX9Device::SetVisualStates(G::eERenderMode a_enuMode, G::eECullingMode a_enuCulling, G::eECmpFunc a_enuDepthTest,
                                  G::eEWrite a_enuDepthWrite)
{
    // Nothing is returned, so neither a missing device nor a refused state is reported to the
    // caller.
    if (!m_pDevice)
        return;
    // The lambda below indexes the cache without a range test. This check at compile time is what
    // allows it for these four states.
    static_assert(D3DRS_FILLMODE < ms_u32RenderStates && D3DRS_CULLMODE < ms_u32RenderStates &&
                      D3DRS_ZFUNC < ms_u32RenderStates && D3DRS_ZWRITEENABLE < ms_u32RenderStates,
                  "the visual's states are cached");
    auto const Set = [this](bool a_bMaster, D3DRENDERSTATETYPE a_enuState, TSU32 a_u32Value)
    {
        if (a_bMaster)
            return;
        // Comes after the master test, as in the ordinary setters, so a blocked state does not run
        // the hook.
        if (ms_pRegRenderStateSwitch)
            ms_pRegRenderStateSwitch();
        // The device was tested at the top, so comparing with the cache is enough to skip the
        // call. A changed value still goes through SetCachedRenderState, which keeps an open
        // render-state block recorded.
        if (m_arrRenderStates[a_enuState] != a_u32Value)
            SetCachedRenderState(a_enuState, a_u32Value);
    };
    Set(m_bMasterRenderMode, D3DRS_FILLMODE, static_cast<TSU32>(a_enuMode));
    Set(m_bMasterCullingMode, D3DRS_CULLMODE, static_cast<TSU32>(a_enuCulling));
    Set(m_bMasterDepthTesting, D3DRS_ZFUNC, static_cast<TSU32>(a_enuDepthTest));
    // Uses the mapping of ActivateDepthWrite, On to 1 and the rest to 0; the two have to stay the
    // same.
    Set(m_bMasterDepthWrite, D3DRS_ZWRITEENABLE, a_enuDepthWrite == G::eEWrite_On ? 1u : 0u);
}

// The setters without a master: one state through the hook and the cache.
#define TS_DX9_PLAIN(NAME, TYPE, STATE, VALUE)                                                                         \
    bEResult eCDX9Device::NAME(TYPE a_Value)                                                                           \
    {                                                                                                                  \
        if (!m_pDevice)                                                                                                \
            return bEResult_False;                                                                                     \
        return SetHookedRenderState(STATE, VALUE) ? bEResult_Ok : bEResult_False;                                      \
    }

// These setters have no master to block them. Colour and alpha writing share one state, so each
// takes the other's bits from the cache and changes its own. From 15, SetColorWriting(false) gives
// 8, as 15 & 8 keeps alpha; SetAlphaWriting(false) then gives 0.
TS_DX9_PLAIN(SetLighting, bool, D3DRS_LIGHTING, a_Value ? 1u : 0u)
TS_DX9_PLAIN(SetAlphaBlending, bool, D3DRS_ALPHABLENDENABLE, a_Value ? 1u : 0u)
TS_DX9_PLAIN(SetSpecularEffect, bool, D3DRS_SPECULARENABLE, a_Value ? 1u : 0u)
TS_DX9_PLAIN(SetColorFactor, TSU32, D3DRS_TEXTUREFACTOR, a_Value)
TS_DX9_PLAIN(SetAmbientMaterialSource, G::eEMaterialColorSrc, D3DRS_AMBIENTMATERIALSOURCE, static_cast<TSU32>(a_Value))
TS_DX9_PLAIN(SetDiffuseMaterialSource, G::eEMaterialColorSrc, D3DRS_DIFFUSEMATERIALSOURCE, static_cast<TSU32>(a_Value))
TS_DX9_PLAIN(SetSpecularMaterialSource, G::eEMaterialColorSrc, D3DRS_SPECULARMATERIALSOURCE,
             static_cast<TSU32>(a_Value))
TS_DX9_PLAIN(SetEmissiveMaterialSource, G::eEMaterialColorSrc, D3DRS_EMISSIVEMATERIALSOURCE,
             static_cast<TSU32>(a_Value))
TS_DX9_PLAIN(SetClipPlane, TSU32, D3DRS_CLIPPLANEENABLE, a_Value)
TS_DX9_PLAIN(SetColorWriting, bool, D3DRS_COLORWRITEENABLE,
             (m_arrRenderStates[D3DRS_COLORWRITEENABLE] & g_u32ColorWriteAlpha) | (a_Value ? g_u32ColorWriteRGB : 0u))
TS_DX9_PLAIN(SetAlphaWriting, bool, D3DRS_COLORWRITEENABLE,
             a_Value ? (m_arrRenderStates[D3DRS_COLORWRITEENABLE] | g_u32ColorWriteAlpha)
                     : (m_arrRenderStates[D3DRS_COLORWRITEENABLE] & ~g_u32ColorWriteAlpha))
#undef TS_DX9_PLAIN

#define TS_DX9_FLAG_GETTER(NAME, TEST)                                                                                 \
    bEResult eCDX9Device::NAME(bool * a_pbOn)                                                                          \
    {                                                                                                                  \
        if (!m_pDevice || !a_pbOn)                                                                                     \
            return bEResult_False;                                                                                     \
        *a_pbOn = (TEST);                                                                                              \
        return bEResult_Ok;                                                                                            \
    }

TS_DX9_FLAG_GETTER(GetLighting, m_arrRenderStates[D3DRS_LIGHTING] != 0)
TS_DX9_FLAG_GETTER(GetAlphaBlending, m_arrRenderStates[D3DRS_ALPHABLENDENABLE] != 0)
TS_DX9_FLAG_GETTER(GetSpecularEffect, m_arrRenderStates[D3DRS_SPECULARENABLE] != 0)
TS_DX9_FLAG_GETTER(GetColorWriting, (m_arrRenderStates[D3DRS_COLORWRITEENABLE] & ~g_u32ColorWriteAlpha) != 0)
TS_DX9_FLAG_GETTER(GetAlphaWriting, (m_arrRenderStates[D3DRS_COLORWRITEENABLE] & g_u32ColorWriteAlpha) != 0)
TS_DX9_FLAG_GETTER(GetMasterFogging, m_bMasterFogging)
#undef TS_DX9_FLAG_GETTER

bEResult eCDX9Device::SetZBias(TSU32)
{
    // The three ZBias methods do nothing but report the misuse and fail, with or without a device.
    // SetDepthBias and SetMasterDepthBias do the work with float values instead.
    ReportImproperUsage("eCDX9Device::SetZBias", "Don't use DirectX 8 style method !!!");
    return bEResult_False;
}

bEResult eCDX9Device::SetMasterZBias(TSU32)
{
    ReportImproperUsage("eCDX9Device::SetMasterZBias", "Don't use DirectX 8 style method !!!");
    return bEResult_False;
}

bEResult eCDX9Device::GetMasterZBias(TSU32 *)
{
    // The caller's pointer is not written to, so its target keeps the value it had.
    ReportImproperUsage("eCDX9Device::GetMasterZBias", "Don't use DirectX 8 style method !!!");
    return bEResult_False;
}

bEResult eCDX9Device::SetFog(G::eSGfxFogData & a_Fog)
{
    if (!m_pDevice)
        return bEResult_False;
    // Runs before the master test, so the hook sees a fog request even while fogging is forced
    // off. Each state set below runs it again.
    sRenderStateHook();
    // This master has one forced value, fog off. While it is in force the request is dropped with
    // an Ok.
    if (m_bMasterFogging)
        return bEResult_Ok;
    // The switch comes first. With fog off the remaining fields are ignored and the device keeps
    // its old fog settings.
    if (!SetHookedRenderState(D3DRS_FOGENABLE, a_Fog.m_bEnabled ? 1 : 0))
        return bEResult_False;
    if (!a_Fog.m_bEnabled)
        return bEResult_Ok;
    if (!SetHookedRenderState(D3DRS_RANGEFOGENABLE, a_Fog.m_bRangeFog ? 1 : 0) ||
        !SetHookedRenderState(D3DRS_FOGCOLOR, a_Fog.m_u32Colour))
        return bEResult_False;
    // Kind 1 selects vertex fog and every other kind table fog. The mode of the kind not in use is
    // set to 0 first, so the two are not meant to be active together.
    if (a_Fog.m_u32Kind == 1)
    {
        // Vertex fog: the table mode off, then the vertex mode.
        if (!SetHookedRenderState(D3DRS_FOGTABLEMODE, 0) || !SetHookedRenderState(D3DRS_FOGVERTEXMODE, a_Fog.m_u32Mode))
            return bEResult_False;
    }
    else
    {
        SetHookedRenderState(D3DRS_FOGVERTEXMODE, 0);
        if (!SetHookedRenderState(D3DRS_FOGTABLEMODE, a_Fog.m_u32Mode))
            return bEResult_False;
    }
    // Mode 3 is linear fog and needs a start and an end; the other modes use the density. Only the
    // values belonging to the mode are sent, as float bit patterns.
    bool const bSet = a_Fog.m_u32Mode == 3 ? SetHookedRenderState(D3DRS_FOGSTART, FloatBits(a_Fog.m_fStart)) &&
                                                 SetHookedRenderState(D3DRS_FOGEND, FloatBits(a_Fog.m_fEnd))
                                           : SetHookedRenderState(D3DRS_FOGDENSITY, FloatBits(a_Fog.m_fDensity));
    return bSet ? bEResult_Ok : bEResult_False;
}

// --- master states ----------------------------------------------------------------------
//
// A master given its releasing value only clears its flag: the forced state
// stays until an ordinary setter changes it. Forcing sets the flag and
// reports whether the state reached the device.

#define TS_DX9_MASTER(NAME, TYPE, FLAG, ACTIVATION, ENUM)                                                              \
    bEResult eCDX9Device::NAME(G::TYPE a_enuValue)                                                                     \
    {                                                                                                                  \
        if (!m_pDevice)                                                                                                \
            return bEResult_False;                                                                                     \
        if (a_enuValue == 0)                                                                                           \
        {                                                                                                              \
            FLAG = false;                                                                                              \
            return bEResult_Ok;                                                                                        \
        }                                                                                                              \
        FLAG = true;                                                                                                   \
        return ACTIVATION(static_cast<G::ENUM>(a_enuValue));                                                           \
    }

// The value is applied through the Activate method and not the ordinary setter, which would see
// the flag just raised and return without doing anything. The cast requires a master enumerator
// other than 0 to have the number of its ordinary counterpart. The flag stays raised even when the
// activation fails, so ordinary setters are blocked from then on.
TS_DX9_MASTER(SetMasterRenderMode, eEMasterRenderMode, m_bMasterRenderMode, ActivateRenderMode, eERenderMode)
TS_DX9_MASTER(SetMasterShadeMode, eEMasterShadeMode, m_bMasterShadeMode, ActivateShadeMode, eEShadeMode)
TS_DX9_MASTER(SetMasterCullingMode, eEMasterCullingMode, m_bMasterCullingMode, ActivateCullingMode, eECullingMode)
TS_DX9_MASTER(SetMasterDepthTesting, eEMasterCmpFunc, m_bMasterDepthTesting, ActivateDepthTesting, eECmpFunc)
TS_DX9_MASTER(SetMasterDepthWrite, eEMasterWrite, m_bMasterDepthWrite, ActivateDepthWrite, eEWrite)
#undef TS_DX9_MASTER

#define TS_DX9_MASTER_GETTER(NAME, TYPE, FLAG, STATE)                                                                  \
    bEResult eCDX9Device::NAME(G::TYPE * a_penuValue)                                                                  \
    {                                                                                                                  \
        if (!m_pDevice || !a_penuValue)                                                                                \
            return bEResult_False;                                                                                     \
        *a_penuValue = static_cast<G::TYPE>(FLAG ? m_arrRenderStates[STATE] : 0);                                      \
        return bEResult_Ok;                                                                                            \
    }

TS_DX9_MASTER_GETTER(GetMasterRenderMode, eEMasterRenderMode, m_bMasterRenderMode, D3DRS_FILLMODE)
TS_DX9_MASTER_GETTER(GetMasterShadeMode, eEMasterShadeMode, m_bMasterShadeMode, D3DRS_SHADEMODE)
TS_DX9_MASTER_GETTER(GetMasterCullingMode, eEMasterCullingMode, m_bMasterCullingMode, D3DRS_CULLMODE)
TS_DX9_MASTER_GETTER(GetMasterDepthTesting, eEMasterCmpFunc, m_bMasterDepthTesting, D3DRS_ZFUNC)
#undef TS_DX9_MASTER_GETTER

bEResult eCDX9Device::GetMasterDepthWrite(G::eEMasterWrite * a_penuWrite)
{
    // This getter cannot use the macro above. ActivateDepthWrite stores 0 for "off", and 0 cast to
    // the master type would be the releasing value, so a forced off would read as no master at
    // all. The flag and the cached state are therefore mapped separately.
    if (!m_pDevice || !a_penuWrite)
        return bEResult_False;
    *a_penuWrite = !m_bMasterDepthWrite                         ? G::eEMasterWrite_None
                   : m_arrRenderStates[D3DRS_ZWRITEENABLE] == 1 ? G::eEMasterWrite_On
                                                                : G::eEMasterWrite_Off;
    return bEResult_Ok;
}

bEResult eCDX9Device::SetMasterDepthBias(bool a_bOn, TSF32 a_fBias, TSF32 a_fSlope)
{
    if (!m_pDevice)
        return bEResult_False;
    // A bool takes the place of the releasing value, since every float is a possible bias.
    // Switching off ignores both floats and leaves the last bias on the device.
    m_bMasterDepthBias = a_bOn;
    return a_bOn ? ActivateDepthBias(a_fBias, a_fSlope) : bEResult_Ok;
}

bEResult eCDX9Device::GetMasterDepthBias(bool * a_pbOn, TSF32 * a_pfBias, TSF32 * a_pfSlope)
{
    // All three pointers are required. Without a master both floats read as 0, even if an ordinary
    // setter has put another bias in force.
    if (!m_pDevice || !a_pbOn || !a_pfBias || !a_pfSlope)
        return bEResult_False;
    *a_pbOn    = m_bMasterDepthBias;
    *a_pfBias  = m_bMasterDepthBias ? BitsFloat(m_arrRenderStates[D3DRS_DEPTHBIAS]) : 0.0f;
    *a_pfSlope = m_bMasterDepthBias ? BitsFloat(m_arrRenderStates[D3DRS_SLOPESCALEDEPTHBIAS]) : 0.0f;
    return bEResult_Ok;
}

bEResult eCDX9Device::SetMasterStencilTesting(G::eEMasterStencil a_enuStencil, G::eSGfxStencilData const & a_Data)
{
    if (!m_pDevice)
        return bEResult_False;
    // None releases; On and Off both force. A forced Off also blocks ordinary setters from turning
    // the test on.
    if (a_enuStencil == G::eEMasterStencil_None)
    {
        m_bMasterStencilTesting = false;
        return bEResult_Ok;
    }
    m_bMasterStencilTesting = true;
    // The cast needs On to have the same number in both enumerations, because
    // ActivateStencilTesting compares with the ordinary one.
    return ActivateStencilTesting(static_cast<G::eEStencil>(a_enuStencil), a_Data);
}

bEResult eCDX9Device::GetMasterStencilTesting(G::eEMasterStencil * a_penuStencil, G::eSGfxStencilData * a_pData)
{
    if (!m_pDevice || !a_penuStencil)
        return bEResult_False;
    // Without a master just the state is reported and `a_pData` is left unwritten, so a caller
    // should look at the state before using the data.
    if (!m_bMasterStencilTesting)
    {
        *a_penuStencil = G::eEMasterStencil_None;
        return bEResult_Ok;
    }
    *a_penuStencil = m_arrRenderStates[D3DRS_STENCILENABLE] == 1 ? G::eEMasterStencil_On : G::eEMasterStencil_Off;
    // The data is optional. It comes from the cache also when the test is forced off; the values
    // are then those of the last activation that sent them.
    if (a_pData)
    {
        a_pData->m_u32Fail      = m_arrRenderStates[D3DRS_STENCILFAIL];
        a_pData->m_u32DepthFail = m_arrRenderStates[D3DRS_STENCILZFAIL];
        a_pData->m_u32Pass      = m_arrRenderStates[D3DRS_STENCILPASS];
        a_pData->m_u32Func      = m_arrRenderStates[D3DRS_STENCILFUNC];
        a_pData->m_u32Reference = m_arrRenderStates[D3DRS_STENCILREF];
        a_pData->m_u32Mask      = m_arrRenderStates[D3DRS_STENCILMASK];
        a_pData->m_u32WriteMask = m_arrRenderStates[D3DRS_STENCILWRITEMASK];
    }
    return bEResult_Ok;
}

bEResult eCDX9Device::SetMasterBlending(G::eEMasterBlending a_enuSource, G::eEMasterBlending a_enuDestination)
{
    if (!m_pDevice)
        return bEResult_False;
    // Both factors are needed to force; either 0 releases.
    if (a_enuSource == 0 || a_enuDestination == 0)
    {
        // Only the flag is cleared; the last forced factors stay on the device until SetBlending
        // changes them.
        m_bMasterBlending = false;
        return bEResult_Ok;
    }
    // Raised before the activation and not taken back if a factor is refused, as with the other
    // masters.
    m_bMasterBlending = true;
    return ActivateBlending(static_cast<G::eEBlending>(a_enuSource), static_cast<G::eEBlending>(a_enuDestination));
}

bEResult eCDX9Device::GetMasterBlending(G::eEMasterBlending * a_penuSource, G::eEMasterBlending * a_penuDestination)
{
    // Without a master both factors read as 0. Handing such a pair back to SetMasterBlending
    // releases it, so reading, forcing and writing back restores the earlier situation, the flag
    // included.
    if (!m_pDevice || !a_penuSource || !a_penuDestination)
        return bEResult_False;
    *a_penuSource      = static_cast<G::eEMasterBlending>(m_bMasterBlending ? m_arrRenderStates[D3DRS_SRCBLEND] : 0);
    *a_penuDestination = static_cast<G::eEMasterBlending>(m_bMasterBlending ? m_arrRenderStates[D3DRS_DESTBLEND] : 0);
    return bEResult_Ok;
}

bEResult eCDX9Device::SetMasterAlphaTesting(G::eEMasterAlphaTest a_enuTest, G::eSGfxAlphaTestData const & a_Data)
{
    if (!m_pDevice)
        return bEResult_False;
    // None clears the flag and ignores the data; the device keeps the last forced test.
    if (a_enuTest == G::eEMasterAlphaTest_None)
    {
        m_bMasterAlphaTesting = false;
        return bEResult_Ok;
    }
    m_bMasterAlphaTesting = true;
    // Relies on On having the same number in both alpha-test enumerations, as ActivateAlphaTesting
    // compares with the ordinary one.
    return ActivateAlphaTesting(static_cast<G::eEAlphaTest>(a_enuTest), a_Data);
}

bEResult eCDX9Device::GetMasterAlphaTesting(G::eEMasterAlphaTest * a_penuTest, G::eSGfxAlphaTestData * a_pData)
{
    if (!m_pDevice || !a_penuTest)
        return bEResult_False;
    // As with the stencil master, the data is left unwritten when no master is in force.
    if (!m_bMasterAlphaTesting)
    {
        *a_penuTest = G::eEMasterAlphaTest_None;
        return bEResult_Ok;
    }
    *a_penuTest = m_arrRenderStates[D3DRS_ALPHATESTENABLE] != 0 ? G::eEMasterAlphaTest_On : G::eEMasterAlphaTest_Off;
    // Reference and comparison come from the cache and not from the master call. When the test is
    // forced off they are left over from the last time it was on.
    if (a_pData)
    {
        a_pData->m_u32Reference = m_arrRenderStates[D3DRS_ALPHAREF];
        a_pData->m_u32Func      = m_arrRenderStates[D3DRS_ALPHAFUNC];
    }
    return bEResult_Ok;
}

bEResult eCDX9Device::SetMasterFogging(G::eEMasterFogging a_enuFogging)
{
    if (!m_pDevice)
        return bEResult_False;
    // This master can force fog off but not on, so every value other than Off releases it.
    if (a_enuFogging != G::eEMasterFogging_Off)
    {
        m_bMasterFogging = false;
        return bEResult_Ok;
    }
    // State first and flag second, the reverse of the other masters: fogging counts as forced only
    // once the device has really switched it off.
    if (!SetHookedRenderState(D3DRS_FOGENABLE, 0))
        return bEResult_False; // the flag stays as it was
    m_bMasterFogging = true;
    return bEResult_Ok;
}

// --- gamma and clip planes ----------------------------------------------------------------

static_assert(sizeof(eCGfxShared::eSGfxGammaRamp) == sizeof(D3DGAMMARAMP), "the engine's ramp is the platform's");

bEResult eCDX9Device::SetGammaRamp(bool a_bNoCalibration, G::eSGfxGammaRamp const * a_pRamp)
{
    // The platform's call gives no result: what can be checked is checked
    // here, and a missing ramp or device is reported, not hidden.
    if (!m_pDevice || !a_pRamp)
        return bEResult_False;
    // The two ramp types are unrelated to the compiler, so the bytes are copied instead of casting
    // the pointer. The size check above keeps the copy within both.
    D3DGAMMARAMP Ramp;
    std::memcpy(&Ramp, a_pRamp, sizeof(Ramp));
    // The ramp goes to swap chain 0. It is not cached, so every call is sent.
    m_pDevice->SetGammaRamp(0, a_bNoCalibration ? D3DSGR_NO_CALIBRATION : D3DSGR_CALIBRATE, &Ramp);
    return bEResult_Ok;
}

bEResult eCDX9Device::GetGammaRamp(G::eSGfxGammaRamp * a_pRamp)
{
    if (!m_pDevice || !a_pRamp)
        return bEResult_False;
    D3DGAMMARAMP Ramp;
    m_pDevice->GetGammaRamp(0, &Ramp);
    // The platform's call gives no result here either; Ok means that device and pointer were
    // present.
    std::memcpy(a_pRamp, &Ramp, sizeof(Ramp));
    return bEResult_Ok;
}

bEResult eCDX9Device::SetClipPlaneData(TSU32 a_u32Index, G::eSGfxPlaneData & a_Plane)
{
    if (!m_pDevice)
        return bEResult_False;
    // Stores the coefficients of one plane and does not switch it on. Which planes clip is decided
    // by the bit mask given to the engine's SetClipPlane: the plane at index 2 needs the bit of
    // value 4.
    TSF32 const arrPlane[4] = {a_Plane.m_fA, a_Plane.m_fB, a_Plane.m_fC, a_Plane.m_fD};
    return SUCCEEDED(m_pDevice->SetClipPlane(a_u32Index, arrPlane)) ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::GetClipPlaneData(TSU32 a_u32Index, G::eSGfxPlaneData & a_Plane)
{
    if (!m_pDevice)
        return bEResult_False;
    // Read into a local array first, so that a refused index leaves the caller's plane as it was.
    TSF32 arrPlane[4];
    if (FAILED(m_pDevice->GetClipPlane(a_u32Index, arrPlane)))
        return bEResult_False;
    a_Plane = {arrPlane[0], arrPlane[1], arrPlane[2], arrPlane[3]};
    return bEResult_Ok;
}

// --- samplers, texture stages and unbinding --------------------------------------------------

namespace
{
    void Hook(eCAPIDevice::eFRegisterCall a_pfnHook)
    {
        if (a_pfnHook)
            a_pfnHook();
    }
} // namespace

bEResult eCDX9Device::SetTextureAdressing(TSU32 a_u32Sampler, G::eETexAddress a_enuU, G::eETexAddress a_enuV,
                                          G::eETexAddress a_enuW)
{
    // The sampler is tested before the loop, so a bad index fails without running the hook.
    if (!m_pDevice || a_u32Sampler >= ms_u32Samplers)
        return bEResult_False;
    D3DSAMPLERSTATETYPE const arrTypes[3] = {D3DSAMP_ADDRESSU, D3DSAMP_ADDRESSV, D3DSAMP_ADDRESSW};
    TSU32 const arrValues[3] = {static_cast<TSU32>(a_enuU), static_cast<TSU32>(a_enuV), static_cast<TSU32>(a_enuW)};
    // The hook runs once per axis, whether or not the cache then skips the value. A refusal ends
    // the loop, with the axes before it already changed.
    for (TSU32 i = 0; i < 3; ++i)
    {
        Hook(ms_pRegSamplerStateSwitch);
        if (FAILED(SetCachedSamplerState(a_u32Sampler, arrTypes[i], arrValues[i])))
            return bEResult_False;
    }
    return bEResult_Ok;
}

bEResult eCDX9Device::SetTextureFiltering(TSU32 a_u32Sampler, G::eETexFilter a_enuMin, G::eETexFilter a_enuMag,
                                          G::eETexFilter a_enuMip)
{
    if (!m_pDevice || a_u32Sampler >= ms_u32Samplers)
        return bEResult_False;
    // Types and values are matched by position, so both arrays have to keep the order
    // minification, magnification, mip.
    D3DSAMPLERSTATETYPE const arrTypes[3]  = {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER};
    TSU32 const               arrValues[3] = {static_cast<TSU32>(a_enuMin), static_cast<TSU32>(a_enuMag),
                                              static_cast<TSU32>(a_enuMip)};
    for (TSU32 i = 0; i < 3; ++i)
    {
        Hook(ms_pRegSamplerStateSwitch);
        if (FAILED(SetCachedSamplerState(a_u32Sampler, arrTypes[i], arrValues[i])))
            return bEResult_False;
    }
    return bEResult_Ok;
}

bEResult eCDX9Device::SetSamplerState(TSU32 a_u32Sampler, G::eESamplerState a_enuState, TSU32 a_u32Value)
{
    // The cast to an unsigned number turns a negative enumerator into a huge one, so this single
    // comparison catches both ends of the range.
    if (!m_pDevice || a_u32Sampler >= ms_u32Samplers || static_cast<TSU32>(a_enuState) >= ms_u32SamplerStates)
        return bEResult_False;
    // Goes straight to the cached setter, without running the sampler hook.
    return SUCCEEDED(SetCachedSamplerState(a_u32Sampler, static_cast<D3DSAMPLERSTATETYPE>(a_enuState), a_u32Value))
               ? bEResult_Ok
               : bEResult_False;
}

// Texture-stage states go through their cache; the hook counts every one
// asked for, sent or not, as it does for render states.
#define TS_DX9_STAGE_STATES(STAGE, ...)                                                                                \
    if (!m_pDevice || (STAGE) >= ms_u32Stages)                                                                         \
        return bEResult_False;                                                                                         \
    struct SStageState                                                                                                 \
    {                                                                                                                  \
        D3DTEXTURESTAGESTATETYPE m_enuType;                                                                            \
        TSU32                    m_u32Value;                                                                           \
    };                                                                                                                 \
    for (SStageState const & State : {__VA_ARGS__})                                                                    \
    {                                                                                                                  \
        Hook(ms_pRegTextureStageStateSwitch);                                                                          \
        if ((m_arrKnownStageStates[STAGE] & (TSU64{1} << State.m_enuType)) &&                                          \
            m_arrStageStates[STAGE][State.m_enuType] == State.m_u32Value)                                              \
            continue;                                                                                                  \
        if (FAILED(SetCachedTextureStageState(STAGE, State.m_enuType, State.m_u32Value)))                              \
            return bEResult_False;                                                                                     \
    }                                                                                                                  \
    return bEResult_Ok;

bEResult eCDX9Device::SetTextureCoordinateIndexAndCalc(TSU32 a_u32Stage, TSU32 a_u32Index, G::eETexCoordCalc a_enuCalc){
    // Direct3D packs two things into this state: the coordinate set in the low bits and the way
    // coordinates are generated in the high ones. Index 1 with a generation value of 0x00020000
    // gives 0x00020001. The index must not reach into the high half, or it would change the
    // generation mode.
    TS_DX9_STAGE_STATES(a_u32Stage, SStageState{D3DTSS_TEXCOORDINDEX, a_u32Index | static_cast<TSU32>(a_enuCalc)})}

bEResult eCDX9Device::SetTextureCoordinateTransform(TSU32 a_u32Stage, TSU32 a_u32Flags){
    // The flags are passed as they are. They tell Direct3D how to use the matrix that
    // SetTextureMatrix sets for the same stage; neither call makes the other.
    TS_DX9_STAGE_STATES(a_u32Stage, SStageState{D3DTSS_TEXTURETRANSFORMFLAGS, a_u32Flags})}

bEResult eCDX9Device::SetResultArgument(TSU32 a_u32Stage, G::eETexArgument a_enuArgument){
    TS_DX9_STAGE_STATES(a_u32Stage, SStageState{D3DTSS_RESULTARG, static_cast<TSU32>(a_enuArgument)})}

bEResult eCDX9Device::SetColorCalc(TSU32 a_u32Stage, G::eETexOperation a_enuOperation, G::eETexArgument a_enuArg1,
                                   G::eETexArgument a_enuArg2){
    // The operation is sent before its two arguments. If one is refused the method stops, and
    // those already sent stay in force.
    TS_DX9_STAGE_STATES(a_u32Stage, SStageState{D3DTSS_COLOROP, static_cast<TSU32>(a_enuOperation)},
                        SStageState{D3DTSS_COLORARG1, static_cast<TSU32>(a_enuArg1)},
                        SStageState{D3DTSS_COLORARG2, static_cast<TSU32>(a_enuArg2)})}

bEResult eCDX9Device::SetAlphaCalc(TSU32 a_u32Stage, G::eETexOperation a_enuOperation, G::eETexArgument a_enuArg1,
                                   G::eETexArgument a_enuArg2){
    // Alpha has its own operation and arguments in Direct3D, so this call leaves what SetColorCalc
    // has set for the stage untouched.
    TS_DX9_STAGE_STATES(a_u32Stage, SStageState{D3DTSS_ALPHAOP, static_cast<TSU32>(a_enuOperation)},
                        SStageState{D3DTSS_ALPHAARG1, static_cast<TSU32>(a_enuArg1)},
                        SStageState{D3DTSS_ALPHAARG2, static_cast<TSU32>(a_enuArg2)})}
#undef TS_DX9_STAGE_STATES

bEResult eCDX9Device::SetTextureMatrix(TSU32 a_u32Stage, bCMatrix const * a_pMatrix)
{
    if (!m_pDevice || a_u32Stage >= ms_u32Stages || !a_pMatrix)
        return bEResult_False;
    // Compares sizes only; the copy also depends on both types storing their elements in the same
    // order.
    static_assert(sizeof(D3DMATRIX) == sizeof(bCMatrix), "both are sixteen floats in rows");
    D3DMATRIX Matrix;
    std::memcpy(&Matrix, a_pMatrix, sizeof(Matrix));
    // The texture transforms have consecutive codes, so the stage is simply added: stage 3 gives
    // 16 + 3 = 19, which is D3DTS_TEXTURE3. Matrices are not cached, and each call reaches the
    // device.
    return SUCCEEDED(m_pDevice->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + a_u32Stage), &Matrix))
               ? bEResult_Ok
               : bEResult_False;
}

bEResult eCDX9Device::SetTextureNULL(TSU32 a_u32Sampler)
{
    if (!m_pDevice || a_u32Sampler >= ms_u32Samplers)
        return bEResult_False;
    // A null entry means nothing is bound, so there is nothing to send. This relies on the cache
    // matching the device.
    if (!m_arrTextures[a_u32Sampler])
        return bEResult_Ok;
    if (FAILED(m_pDevice->SetTexture(a_u32Sampler, nullptr)))
        return bEResult_False;
    // Cleared only after the device has let go of the texture. After a refusal the entry still
    // names it, and a new attempt is sent.
    m_arrTextures[a_u32Sampler] = nullptr;
    return bEResult_Ok;
}

bEResult eCDX9Device::SetIndexDataNULL()
{
    if (!m_pDevice)
        return bEResult_False;
    // Same scheme as SetTextureNULL, for the single index buffer binding.
    if (!m_pIndices)
        return bEResult_Ok;
    if (FAILED(m_pDevice->SetIndices(nullptr)))
        return bEResult_False;
    m_pIndices = nullptr;
    return bEResult_Ok;
}

bEResult eCDX9Device::SetVertexDataNULL(TSU32 a_u32Stream)
{
    if (!m_pDevice)
        return bEResult_False;
    // Offset and stride are set to 0 along with the buffer, so an unbound stream always has the
    // same cache entry and a second call is skipped. The stream number is checked in
    // SetCachedStreamSource.
    return SUCCEEDED(SetCachedStreamSource(a_u32Stream, nullptr, 0, 0)) ? bEResult_Ok : bEResult_False;
}

// --- the effect state manager ----------------------------------------------------------------

eCDX9Device::eCDX9EffectStateManager::eCDX9EffectStateManager(eCDX9Device * a_pDevice) : m_pDevice(a_pDevice) {}

HRESULT eCDX9Device::eCDX9EffectStateManager::QueryInterface(IID const &, void ** a_ppObject)
{
    // No interface is handed out. The pointer is cleared, as COM callers expect when a query
    // fails.
    if (a_ppObject)
        *a_ppObject = nullptr;
    return D3DERR_INVALIDCALL;
}

TSU32 eCDX9Device::eCDX9EffectStateManager::AddRef()
{
    // The manager is not reference counted: both counts are a constant 1, and no Release ever
    // destroys it. It must therefore outlive every effect that still points to it.
    return 1;
}

TSU32 eCDX9Device::eCDX9EffectStateManager::Release()
{
    return 1;
}

// Calls the manager passes on to the Direct3D device.
#define TS_DX9_PASS_ON(NAME, PARAMETERS, ARGUMENTS)                                                                    \
    HRESULT eCDX9Device::eCDX9EffectStateManager::NAME PARAMETERS                                                      \
    {                                                                                                                  \
        IDirect3DDevice9 * pDevice = m_pDevice->GetHandle();                                                           \
        return pDevice ? pDevice->NAME ARGUMENTS : D3DERR_INVALIDCALL;                                                 \
    }

// These calls have no cache, so each one reaches Direct3D. The handle is fetched anew on every
// call instead of being stored, so the manager follows the engine's device if its handle changes,
// and fails cleanly while there is none.
TS_DX9_PASS_ON(SetTransform, (D3DTRANSFORMSTATETYPE a_enuState, D3DMATRIX const * a_pMatrix), (a_enuState, a_pMatrix))
TS_DX9_PASS_ON(SetMaterial, (D3DMATERIAL9 const * a_pMaterial), (a_pMaterial))
TS_DX9_PASS_ON(SetLight, (TSU32 a_u32Index, D3DLIGHT9 const * a_pLight), (a_u32Index, a_pLight))
TS_DX9_PASS_ON(LightEnable, (TSU32 a_u32Index, TSI32 a_iEnable), (a_u32Index, a_iEnable))
TS_DX9_PASS_ON(SetNPatchMode, (TSF32 a_fSegments), (a_fSegments))
TS_DX9_PASS_ON(SetFVF, (TSU32 a_u32FVF), (a_u32FVF))
TS_DX9_PASS_ON(SetVertexShaderConstantF, (TSU32 a_u32Register, TSF32 const * a_pfData, TSU32 a_u32Count),
               (a_u32Register, a_pfData, a_u32Count))
TS_DX9_PASS_ON(SetVertexShaderConstantI, (TSU32 a_u32Register, TSI32 const * a_piData, TSU32 a_u32Count),
               (a_u32Register, a_piData, a_u32Count))
TS_DX9_PASS_ON(SetVertexShaderConstantB, (TSU32 a_u32Register, TSI32 const * a_piData, TSU32 a_u32Count),
               (a_u32Register, a_piData, a_u32Count))
TS_DX9_PASS_ON(SetPixelShaderConstantF, (TSU32 a_u32Register, TSF32 const * a_pfData, TSU32 a_u32Count),
               (a_u32Register, a_pfData, a_u32Count))
TS_DX9_PASS_ON(SetPixelShaderConstantI, (TSU32 a_u32Register, TSI32 const * a_piData, TSU32 a_u32Count),
               (a_u32Register, a_piData, a_u32Count))
TS_DX9_PASS_ON(SetPixelShaderConstantB, (TSU32 a_u32Register, TSI32 const * a_piData, TSU32 a_u32Count),
               (a_u32Register, a_piData, a_u32Count))
#undef TS_DX9_PASS_ON

// An effect's stage states are passed on as they come; the cache learns
// each value the device took (and forgets one it refused), so the device's
// own setters skip only what the device really holds.
HRESULT eCDX9Device::eCDX9EffectStateManager::SetTextureStageState(TSU32 a_u32Stage, D3DTEXTURESTAGESTATETYPE a_enuType,
                                                                   TSU32 a_u32Value)
{
    IDirect3DDevice9 * pDevice = m_pDevice->GetHandle();
    if (!pDevice)
        return D3DERR_INVALIDCALL;
    // Sent without comparing with the cache first, unlike SetCachedTextureStageState.
    HRESULT const Result = pDevice->SetTextureStageState(a_u32Stage, a_enuType, a_u32Value);
    // Direct3D judges the stage and type itself; this test only keeps the two tables from being
    // indexed out of range. A pair beyond them is still sent but not remembered.
    if (a_u32Stage < ms_u32Stages && static_cast<TSU32>(a_enuType) < ms_u32StageStates)
    {
        TSU64 const u64Bit = TSU64{1} << a_enuType;
        // Value and known bit have to change together: the bit alone would vouch for an old
        // number, the number alone would not be trusted.
        if (SUCCEEDED(Result))
        {
            m_pDevice->m_arrStageStates[a_u32Stage][a_enuType] = a_u32Value;
            m_pDevice->m_arrKnownStageStates[a_u32Stage] |= u64Bit;
        }
        else
            m_pDevice->m_arrKnownStageStates[a_u32Stage] &= ~u64Bit;
    }
    return Result;
}

HRESULT eCDX9Device::eCDX9EffectStateManager::SetRenderState(D3DRENDERSTATETYPE a_enuState, TSU32 a_u32Value)
{
    // Through the cache, so an effect's render states are recorded in an open render-state block
    // and undone by EndRenderStateBlock. The switch hook is not run for them.
    return m_pDevice->SetCachedRenderState(a_enuState, a_u32Value);
}

HRESULT eCDX9Device::eCDX9EffectStateManager::SetTexture(TSU32 a_u32Stage, IDirect3DBaseTexture9 * a_pTexture)
{
    // The effect's stage number is used as the sampler index, and numbers beyond the cache are
    // refused there.
    return m_pDevice->SetCachedTexture(a_u32Stage, a_pTexture);
}

HRESULT eCDX9Device::eCDX9EffectStateManager::SetSamplerState(TSU32 a_u32Sampler, D3DSAMPLERSTATETYPE a_enuType,
                                                              TSU32 a_u32Value)
{
    return m_pDevice->SetCachedSamplerState(a_u32Sampler, a_enuType, a_u32Value);
}

HRESULT eCDX9Device::eCDX9EffectStateManager::SetVertexShader(IDirect3DVertexShader9 * a_pShader)
{
    // Effects and the engine's own programs share this cache entry, so each sees what the other
    // has bound.
    return m_pDevice->SetCachedVertexShader(a_pShader);
}

HRESULT eCDX9Device::eCDX9EffectStateManager::SetPixelShader(IDirect3DPixelShader9 * a_pShader)
{
    return m_pDevice->SetCachedPixelShader(a_pShader);
}

// --- occlusion queries ----------------------------------------------------------------------

bEResult eCDX9Device::CreateQuery(void *& a_pQuery)
{
    IDirect3DQuery9 * pQuery = nullptr;
    // Cleared up front, so every failure leaves null. The result is the Direct3D query itself and
    // must go to DestroyQuery; it is not a handle for the occlusion-test methods, which count
    // slots.
    a_pQuery                 = nullptr;
    if (!m_pDevice || FAILED(m_pDevice->CreateQuery(D3DQUERYTYPE_OCCLUSION, &pQuery)) || !pQuery)
        return bEResult_False;
    a_pQuery = pQuery;
    return bEResult_Ok;
}

bEResult eCDX9Device::DestroyQuery(void * a_pQuery)
{
    // `ms_pLostQuery` is a marker and not a real query, so no interface call may go through it;
    // null and the marker are both refused.
    if (!a_pQuery || a_pQuery == ms_pLostQuery)
        return bEResult_False;
    static_cast<IDirect3DQuery9 *>(a_pQuery)->Release();
    return bEResult_Ok;
}

TSI32 eCDX9Device::QuerySlot(void * a_pHandle) const
{
    // A handle is the slot number plus one, carried in a pointer, so that null can mean "no
    // query". In a table of 5 slots, handle 1 gives slot 0, 5 gives 4, and 6 gives -1. The
    // comparison is done at full pointer width, before the narrowing, so a large value cannot be
    // cut down to a valid slot.
    std::uintptr_t const Handle = reinterpret_cast<std::uintptr_t>(a_pHandle);
    if (Handle == 0 || Handle > static_cast<std::uintptr_t>(m_arrOcclusionQueries.GetCount()))
        return -1;
    return static_cast<TSI32>(Handle - 1);
}

bool eCDX9Device::IsLiveQuery(TSI32 a_iSlot) const
{
    // The slot is not checked here; callers have to rule out -1 first. A slot is not live when it
    // is free (null) or holds the marker.
    void * const pQuery = m_arrOcclusionQueries[a_iSlot];
    return pQuery && pQuery != ms_pLostQuery;
}

bEResult eCDX9Device::CreateOcclusionQuery(void *& a_pHandle)
{
    if (!m_pDevice)
        return bEResult_False;
    // The table's limit counts free slots twice (they are slots and on the
    // free stack); kept as it is, it only stops creation early.
    if (m_arrOcclusionQueries.GetCount() + m_arrFreeOcclusionQueries.GetCount() >= 65535)
    {
        // With 65000 slots of which 600 are free, the sum is 65600 and creation stops, although
        // 64400 queries are in use.
        a_pHandle = nullptr;
        return bEResult_False;
    }
    void * pQuery = nullptr;
    // The query is made before a slot is taken, so a failure leaves table and free stack
    // unchanged. The test relies on bEResult_False being zero.
    if (!CreateQuery(pQuery))
        return bEResult_False;
    TSI32 const iFree = m_arrFreeOcclusionQueries.GetCount();
    if (iFree > 0)
    {
        // The stack is last in, first out: the slot freed most recently is used first. If that is
        // slot 3, the new handle is 4, a value an earlier query had too, so handles must not be
        // kept after destruction.
        TSU32 const u32Slot = m_arrFreeOcclusionQueries[iFree - 1];
        m_arrFreeOcclusionQueries.RemoveAt(iFree - 1);
        m_arrOcclusionQueries[static_cast<TSI32>(u32Slot)] = static_cast<IDirect3DQuery9 *>(pQuery);
        a_pHandle = reinterpret_cast<void *>(static_cast<std::uintptr_t>(u32Slot) + 1);
    }
    else
    {
        m_arrOcclusionQueries.Add(static_cast<IDirect3DQuery9 *>(pQuery));
        // After the Add the count is the new slot plus one, which is exactly the handle: the first
        // query gets slot 0 and handle 1.
        a_pHandle = reinterpret_cast<void *>(static_cast<std::uintptr_t>(m_arrOcclusionQueries.GetCount()));
    }
    return bEResult_Ok;
}

bEResult eCDX9Device::DestroyOcclusionQuery(void * a_pHandle)
{
    // A null handle is an error, while one beyond the table counts as already gone and returns Ok.
    if (!m_pDevice || !a_pHandle)
        return bEResult_False;
    TSI32 const iSlot = QuerySlot(a_pHandle);
    if (iSlot < 0)
        return bEResult_Ok; // beyond the table: nothing to do
    // A slot that is already free is passed over. Pushing it a second time would put it on the
    // free stack twice, and two later queries would then share one slot.
    if (m_arrOcclusionQueries[iSlot])
    {
        // A slot holding the marker has no query to release, but it is emptied and freed like any
        // other.
        if (IsLiveQuery(iSlot))
            m_arrOcclusionQueries[iSlot]->Release();
        m_arrOcclusionQueries[iSlot] = nullptr;
        m_arrFreeOcclusionQueries.Add(static_cast<TSU32>(iSlot));
    }
    return bEResult_Ok;
}

bEResult eCDX9Device::BeginOcclusionTest(void * a_pHandle)
{
    // A missing device is turned into slot -1, and the test below stops at it before IsLiveQuery
    // could index the table with it.
    TSI32 const iSlot = m_pDevice ? QuerySlot(a_pHandle) : -1;
    if (iSlot < 0 || !IsLiveQuery(iSlot))
        return bEResult_False;
    // Objects drawn between this call and EndOcclusionTest on the same handle are counted. The
    // number can be fetched once the end has been issued.
    return SUCCEEDED(m_arrOcclusionQueries[iSlot]->Issue(D3DISSUE_BEGIN)) ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::EndOcclusionTest(void * a_pHandle)
{
    TSI32 const iSlot = m_pDevice ? QuerySlot(a_pHandle) : -1;
    if (iSlot < 0 || !IsLiveQuery(iSlot))
        return bEResult_False;
    // Marks the end of the counted draws and returns without waiting; the GPU may finish later,
    // which is why GetOcclusionTestInfo has a waiting mode.
    return SUCCEEDED(m_arrOcclusionQueries[iSlot]->Issue(D3DISSUE_END)) ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::GetOcclusionTestInfo(void * a_pHandle, TSU32 & a_u32Count, bool a_bWait)
{
    if (!m_pDevice || !a_pHandle)
        return bEResult_False;
    TSI32 const iSlot = QuerySlot(a_pHandle);
    if (iSlot < 0)
    {
        // The message shows the zero-based slot and not the handle: handle 9 appears as 8. The
        // active count is the size of the table, free slots included.
        char acText[256];
        std::snprintf(acText, sizeof(acText),
                      "eCDX9Device::GetOcclusionTestInfo - Occlusion query index out of valid range! CurrentQuery: "
                      "%d,  ActiveQueriesCount: %d, FreeQueriesCount: %d",
                      static_cast<TSI32>(reinterpret_cast<std::uintptr_t>(a_pHandle) - 1),
                      m_arrOcclusionQueries.GetCount(), m_arrFreeOcclusionQueries.GetCount());
        g_OutputDebugString(acText);
        // This is the one failure that writes the count. The others leave the caller's number as
        // it was, so the result has to be checked before the count is used.
        a_u32Count = 0xFFFFFFFFu;
        return bEResult_False;
    }
    if (!IsLiveQuery(iSlot))
        return bEResult_False;
    IDirect3DQuery9 * pQuery    = m_arrOcclusionQueries[iSlot];
    // Occlusion queries deliver a 32-bit pixel count, which is the 4 bytes asked for below.
    TSU32             u32Pixels = 0;
    // Without waiting, the flags are 0, so the question does not flush pending commands to the
    // GPU, and an unfinished query answers S_FALSE.
    HRESULT const     Result    = a_bWait ? sWaitForQuery(pQuery, &u32Pixels, 4) : pQuery->GetData(&u32Pixels, 4, 0);
    // Compared with D3D_OK on purpose: S_FALSE passes SUCCEEDED, and an unfinished query would
    // then be reported as 0 visible pixels. For a caller who does not wait, a failure can simply
    // mean "not yet", and asking again later is the normal course.
    if (Result != D3D_OK)
        return bEResult_False;
    a_u32Count = u32Pixels;
    return bEResult_Ok;
}
