/*
 * Counts what the renderer does, such as draw calls, state switches, locks, creations and object
 * executions, in one class-wide array of values. SetModus chooses how much is counted by
 * installing static counting functions as callbacks in the device, the graphics object classes and
 * the mixer, or by removing them. The callbacks then raise their slots, GetValues copies the array
 * out and Reset clears the counters. Create has to run while the device exists if the device's own
 * hooks are wanted, because that is where its pointer is taken. Further helpers turn format,
 * shader version and usage codes into names and sizes.
 */
#include "engine/components/gfx/ts_gfxgauge.h"

#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxapi.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/gfx/ts_gfxeffect.h"
#include "engine/components/gfx/ts_gfxformat.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxshader.h"

#include <algorithm>
#include <cstring>

// Class-wide because the callbacks are static functions without an object to count in. All gauge
// admins therefore share these values, and clearing or destroying one admin clears them for all.
eCGfxShared::eSGfxGaugeValues eCGfxGaugeAdmin::ms_Values = {};

namespace
{
    // Shader versions have a table of their own because their codes are not surface formats. In it
    // the even codes are vertex shader versions and the odd ones pixel shader versions.
    struct SShaderVersion
    {
        TSU32        m_u32Code;
        char const * m_pcName;
    };

    constexpr SShaderVersion s_arrShaderVersions[] = {
        {0, "VS"},        {1, "PS"},        {256, "VS_1_1"},  {257, "PS_1_1"},  {512, "VS_2_0"},
        {513, "PS_1_2"},  {768, "VS_2_a"},  {769, "PS_1_3"},  {1024, "VS_3_0"}, {1025, "PS_1_4"},
        {1281, "PS_2_0"}, {1537, "PS_2_a"}, {1793, "PS_2_b"}, {2049, "PS_3_0"},
    };

    // One usage flag with its name. GetNameFromUsage walks the table and tests each bit on its
    // own.
    struct SUsage
    {
        TSU32        m_u32Bit;
        char const * m_pcName;
    };

    // In the order the names are joined.
    constexpr SUsage s_arrUsages[] = {
        {0x1, "RenderTarget"},        {0x2, "DepthStencil"}, {0x8, "WriteOnly"},
        {0x10, "SoftwareProcessing"}, {0x20, "DoNotClip"},   {0x40, "Points"},
        {0x80, "RTPatches"},          {0x100, "NPatches"},   {0x200, "Dynamic"},
    };

    // Returned in place of null, so callers of GetNameFromFormat can print the result without a
    // test.
    char const * const g_pcUnknownFormat = "Unknown format";
} // namespace

// --- life -------------------------------------------------------------------------------

eCGfxGaugeAdmin::eCGfxGaugeAdmin() = default;

// The values outlive the admin, so they are put back here and a later admin starts from zero with
// the modus off.
eCGfxGaugeAdmin::~eCGfxGaugeAdmin()
{
    ClearCounters();
    m_pAPIDevice                              = nullptr;
    ms_Values.m_arrValues[eEGaugeValue_Modus] = G::eEGaugeModus_Off;
}

bEResult eCGfxGaugeAdmin::Create()
{
    // A second call on a valid admin keeps the device pointer and the running counters.
    if (IsValid())
        return bEResult_Ok;
    // Null when no device exists yet; SetModus then skips all device hooks and still sets those of
    // the object classes and the mixer.
    m_pAPIDevice = eCGfxContextAdmin::sGetAPIDevice();
    ClearCounters();
    return bCObjectRefBase::Create();
}

void eCGfxGaugeAdmin::Destroy()
{
    ClearCounters();
    Invalidate();
    bCObjectRefBase::Destroy();
}

// Changes only the pointer and the recorded modus; no callback is removed here. The device hooks
// are removed through the pointer, so SetModus with the off modus has to come before this call if
// they are to go.
void eCGfxGaugeAdmin::Invalidate()
{
    m_pAPIDevice                              = nullptr;
    ms_Values.m_arrValues[eEGaugeValue_Modus] = G::eEGaugeModus_Off;
}

void eCGfxGaugeAdmin::ClearCounters()
{
    // The fill starts at element 1, so element 0 keeps its value through every clear.
    std::fill(ms_Values.m_arrValues + 1, ms_Values.m_arrValues + G::eSGfxGaugeValues::ms_u32Count, 0u);
}

void eCGfxGaugeAdmin::InitializeGauge()
{
    ClearCounters();
}

// --- modus and values -------------------------------------------------------------------

bEResult eCGfxGaugeAdmin::SetModus(G::eEGaugeModus a_enuModus)
{
    // Stored before any test, so GetModus returns even a value that installs nothing.
    ms_Values.m_arrValues[eEGaugeValue_Modus] = static_cast<TSU32>(a_enuModus);
    eCAPIDevice * pDevice                     = m_pAPIDevice;
    // The flags build on one another: the device modus also sets the execute, frame and memory
    // flags, the execute modus all but the device flag, and the memory modus only its own. Off
    // sets bOff alone.
    bool const    bOff                        = a_enuModus == G::eEGaugeModus_Off;
    bool const    bDevice                     = a_enuModus == G::eEGaugeModus_Device;
    bool const    bExecutes                   = bDevice || a_enuModus == G::eEGaugeModus_Executes;
    bool const    bFrame                      = bExecutes || a_enuModus == G::eEGaugeModus_Frame;
    bool const    bMemory                     = bFrame || a_enuModus == G::eEGaugeModus_Memory;
    if (!bOff && !bMemory)
        return bEResult_Ok; // another value is only stored

    // The device's creation, lock, switch and draw hooks: installed in
    // modus 3, removed in modus 0, left alone otherwise.
    if (pDevice && (bDevice || bOff))
    {
        // Gives the counting function in the device modus and null when switching off, so one list
        // of calls serves both ways and the two cannot drift apart. Stepping down from the device
        // modus to a lower one does not pass here, so these hooks go on counting until the modus
        // is set to off.
        auto Hook = [bDevice](eCAPIDevice::eFRegisterCall a_pfnCount) { return bDevice ? a_pfnCount : nullptr; };
        pDevice->SetEffectCreateCallback(Hook(&sRegisterEffectCreate));
        pDevice->SetTextureCreateCallback(Hook(&sRegisterTextureCreate));
        pDevice->SetCubemapCreateCallback(Hook(&sRegisterCubemapCreate));
        pDevice->SetVolumeCreateCallback(Hook(&sRegisterVolumeCreate));
        pDevice->SetVertexBufferCreateCallback(Hook(&sRegisterVertexBufferCreate));
        pDevice->SetIndexBufferCreateCallback(Hook(&sRegisterIndexBufferCreate));
        pDevice->SetVertexShaderCreateCallback(Hook(&sRegisterVertexShaderCreate));
        pDevice->SetPixelShaderCreateCallback(Hook(&sRegisterPixelShaderCreate));
        pDevice->SetTextureLockCallback(Hook(&sRegisterTextureLock));
        pDevice->SetCubemapLockCallback(Hook(&sRegisterCubemapLock));
        pDevice->SetVolumeLockCallback(Hook(&sRegisterVolumeLock));
        pDevice->SetVertexBufferLockCallback(Hook(&sRegisterVertexBufferLock));
        pDevice->SetIndexBufferLockCallback(Hook(&sRegisterIndexBufferLock));
        pDevice->SetRenderStateActCallback(Hook(&sRegisterRenderStateSwitch));
        pDevice->SetTextureStageStateActCallback(Hook(&sRegisterTextureStageStateSwitch));
        pDevice->SetSamplerStateActCallback(Hook(&sRegisterSamplerStateSwitch));
        pDevice->SetEffectActCallback(Hook(&sRegisterEffectSwitch));
        pDevice->SetTextureActCallback(Hook(&sRegisterTextureSwitch));
        pDevice->SetCubemapActCallback(Hook(&sRegisterCubemapSwitch));
        pDevice->SetVolumeActCallback(Hook(&sRegisterVolumeSwitch));
        pDevice->SetVertexShaderActCallback(Hook(&sRegisterVertexShaderSwitch));
        pDevice->SetPixelShaderActCallback(Hook(&sRegisterPixelShaderSwitch));
        pDevice->SetRenderTargetActCallback(Hook(&sRegisterRenderTargetSwitch));
        // The draw callback takes vertices, primitives and type, so its function type differs from
        // the one Hook accepts.
        pDevice->SetDrawCallback(bDevice ? &sRegisterDrawCall : nullptr);
    }

    // The graphics object classes' execute callbacks: modus 2 and 3 count,
    // 0 removes them.
    if (bExecutes || bOff)
    {
        // Same pattern for the callback type of the object classes. These hooks need no device, so
        // they are set even when the device pointer is null.
        auto Hook = [bExecutes](eCGfxExecuteState::eFExecuteCallback a_pfnCount)
        { return bExecutes ? a_pfnCount : nullptr; };
        eCGfxCamera::sSetCameraExecuteCallback(Hook(&sRegisterCameraExecuteCall));
        eCGfxCameraStates::sSetCameraStatesExecuteCallback(Hook(&sRegisterCameraStatesExecuteCall));
        eCGfxEffect::sSetEffectExecuteCallback(Hook(&sRegisterEffectExecuteCall));
        eCGfxFog::sSetFogExecuteCallback(Hook(&sRegisterFogExecuteCall));
        eCGfxImageData::sSetImageDataExecuteCallback(Hook(&sRegisterImageDataExecuteCall));
        eCGfxLight::sSetLightExecuteCallback(Hook(&sRegisterLightExecuteCall));
        eCGfxMaterial::sSetMaterialExecuteCallback(Hook(&sRegisterMaterialExecuteCall));
        eCGfxPixelProgram::sSetPixelProgramExecuteCallback(Hook(&sRegisterPixelProgramExecuteCall));
        eCGfxShader::sSetShaderExecuteCallback(Hook(&sRegisterShaderExecuteCall));
        eCGfxTextureBlock::sSetTextureBlockExecuteCallback(Hook(&sRegisterTextureBlockExecuteCall));
        eCGfxVertexProgram::sSetVertexProgramExecuteCallback(Hook(&sRegisterVertexProgramExecuteCall));
    }

    // The mixer's screen-swap and viewport-clear hooks: modus 1 to 3 count,
    // 0 removes them.
    if (bFrame || bOff)
    {
        // Both setters are static members of the mixer's class, so no mixer object is needed here.
        eCGfxMixerAdmin::sSetScreenSwapCallback(bFrame ? &sRegisterScreenSwapCall : nullptr);
        eCGfxMixerAdmin::sSetViewportClearCallback(bFrame ? &sRegisterViewportClearCall : nullptr);
    }

    // The device's memory hooks: every modus but 0 installs them.
    if (pDevice)
    {
        // Every value but off that gets this far has bMemory set, so null is passed only when
        // switching off.
        pDevice->SetMemoryAllocCallback(bMemory ? &sRegisterDxMemoryAlloc : nullptr);
        pDevice->SetMemoryFreeCallback(bMemory ? &sRegisterDxMemoryFree : nullptr);
    }
    return bEResult_Ok;
}

bEResult eCGfxGaugeAdmin::GetModus(G::eEGaugeModus & a_enuModus) const
{
    a_enuModus = static_cast<G::eEGaugeModus>(ms_Values.m_arrValues[eEGaugeValue_Modus]);
    return bEResult_Ok;
}

// Hands out a copy of the whole array, the modus included; the counters run on and are not cleared
// by reading.
bEResult eCGfxGaugeAdmin::GetValues(G::eSGfxGaugeValues & a_Values) const
{
    a_Values = ms_Values;
    return bEResult_Ok;
}

// Clears the counters only. The installed callbacks stay, so counting goes on from zero.
bEResult eCGfxGaugeAdmin::Reset()
{
    ClearCounters();
    return bEResult_Ok;
}

TSU32 eCGfxGaugeAdmin::GetDrawCalls()
{
    return ms_Values.m_arrValues[eEGaugeValue_DrawCalls];
}

void eCGfxGaugeAdmin::DumpStatisticsBySubSystem(eFAllocationItemCallback) const {}

void eCGfxGaugeAdmin::DumpStatisticsByItem(eFAllocationItemCallback) const {}

bEResult eCGfxGaugeAdmin::DumpStatisticsByItem(eFMemoryItemCallback) const
{
    return bEResult_Ok;
}

// --- counting ---------------------------------------------------------------------------

#define TS_GAUGE_COUNTER(NAME, INDEX)                                                                                  \
    void eCGfxGaugeAdmin::NAME()                                                                                       \
    {                                                                                                                  \
        ++ms_Values.m_arrValues[INDEX];                                                                                \
    }

// None of these functions looks at the modus: whether something is counted depends only on whether
// its callback is installed. A new counter therefore needs a slot, a line here and an entry in the
// matching hook list of SetModus.
TS_GAUGE_COUNTER(sRegisterScreenSwapCall, eEGaugeValue_ScreenSwaps)
TS_GAUGE_COUNTER(sRegisterViewportClearCall, eEGaugeValue_ViewportClears)
TS_GAUGE_COUNTER(sRegisterCameraExecuteCall, eEGaugeValue_CameraExecutes)
TS_GAUGE_COUNTER(sRegisterCameraStatesExecuteCall, eEGaugeValue_CameraStatesExecutes)
TS_GAUGE_COUNTER(sRegisterLightExecuteCall, eEGaugeValue_LightExecutes)
TS_GAUGE_COUNTER(sRegisterFogExecuteCall, eEGaugeValue_FogExecutes)
TS_GAUGE_COUNTER(sRegisterShaderExecuteCall, eEGaugeValue_ShaderExecutes)
TS_GAUGE_COUNTER(sRegisterEffectExecuteCall, eEGaugeValue_EffectExecutes)
TS_GAUGE_COUNTER(sRegisterMaterialExecuteCall, eEGaugeValue_MaterialExecutes)
TS_GAUGE_COUNTER(sRegisterVertexProgramExecuteCall, eEGaugeValue_VertexProgramExecutes)
TS_GAUGE_COUNTER(sRegisterPixelProgramExecuteCall, eEGaugeValue_PixelProgramExecutes)
TS_GAUGE_COUNTER(sRegisterTextureBlockExecuteCall, eEGaugeValue_TextureBlockExecutes)
TS_GAUGE_COUNTER(sRegisterImageDataExecuteCall, eEGaugeValue_ImageDataExecutes)
TS_GAUGE_COUNTER(sRegisterEffectCreate, eEGaugeValue_EffectCreates)
TS_GAUGE_COUNTER(sRegisterTextureCreate, eEGaugeValue_TextureCreates)
TS_GAUGE_COUNTER(sRegisterCubemapCreate, eEGaugeValue_CubemapCreates)
TS_GAUGE_COUNTER(sRegisterVolumeCreate, eEGaugeValue_VolumeCreates)
TS_GAUGE_COUNTER(sRegisterVertexBufferCreate, eEGaugeValue_VertexBufferCreates)
TS_GAUGE_COUNTER(sRegisterIndexBufferCreate, eEGaugeValue_IndexBufferCreates)
TS_GAUGE_COUNTER(sRegisterVertexShaderCreate, eEGaugeValue_VertexShaderCreates)
TS_GAUGE_COUNTER(sRegisterPixelShaderCreate, eEGaugeValue_PixelShaderCreates)
TS_GAUGE_COUNTER(sRegisterTextureLock, eEGaugeValue_TextureLocks)
TS_GAUGE_COUNTER(sRegisterCubemapLock, eEGaugeValue_CubemapLocks)
TS_GAUGE_COUNTER(sRegisterVolumeLock, eEGaugeValue_VolumeLocks)
TS_GAUGE_COUNTER(sRegisterVertexBufferLock, eEGaugeValue_VertexBufferLocks)
TS_GAUGE_COUNTER(sRegisterIndexBufferLock, eEGaugeValue_IndexBufferLocks)
TS_GAUGE_COUNTER(sRegisterRenderStateSwitch, eEGaugeValue_RenderStateSwitches)
TS_GAUGE_COUNTER(sRegisterTextureStageStateSwitch, eEGaugeValue_TextureStageStateSwitches)
TS_GAUGE_COUNTER(sRegisterSamplerStateSwitch, eEGaugeValue_SamplerStateSwitches)
TS_GAUGE_COUNTER(sRegisterEffectSwitch, eEGaugeValue_EffectSwitches)
TS_GAUGE_COUNTER(sRegisterTextureSwitch, eEGaugeValue_TextureSwitches)
TS_GAUGE_COUNTER(sRegisterCubemapSwitch, eEGaugeValue_CubemapSwitches)
TS_GAUGE_COUNTER(sRegisterVolumeSwitch, eEGaugeValue_VolumeSwitches)
TS_GAUGE_COUNTER(sRegisterVertexBufferSwitch, eEGaugeValue_VertexBufferSwitches)
TS_GAUGE_COUNTER(sRegisterIndexBufferSwitch, eEGaugeValue_IndexBufferSwitches)
TS_GAUGE_COUNTER(sRegisterRenderTargetSwitch, eEGaugeValue_RenderTargetSwitches)
TS_GAUGE_COUNTER(sRegisterVertexShaderSwitch, eEGaugeValue_VertexShaderSwitches)
TS_GAUGE_COUNTER(sRegisterPixelShaderSwitch, eEGaugeValue_PixelShaderSwitches)

#undef TS_GAUGE_COUNTER

void eCGfxGaugeAdmin::sRegisterDrawCall(TSU32 a_u32Vertices, TSU32 a_u32Primitives, G::eEPrimitiveType a_enuType)
{
    // For a draw of 300 vertices and 100 primitives, the three totals grow by 1, 100 and 300, and
    // the three slots of its primitive type by the same amounts.
    TSU32 * pValues = ms_Values.m_arrValues;
    // The totals are raised before the type is tested, so a draw of an unexpected type still
    // counts in them.
    ++pValues[eEGaugeValue_DrawCalls];
    pValues[eEGaugeValue_Primitives] += a_u32Primitives;
    pValues[eEGaugeValue_Vertices] += a_u32Vertices;
    // The per-type slots lie between the totals: another type would count
    // in a neighbouring total.
    if (a_enuType < G::eEPrimitiveType_PointList || a_enuType > G::eEPrimitiveType_TriangleFan)
        return;
    // The type's value is the distance from a total to its own slot. The value indices must
    // therefore keep one slot per primitive type, in the order of the type codes, right behind
    // each of the three totals.
    TSU32 const u32Type = static_cast<TSU32>(a_enuType);
    ++pValues[eEGaugeValue_DrawCalls + u32Type];
    pValues[eEGaugeValue_Primitives + u32Type] += a_u32Primitives;
    pValues[eEGaugeValue_Vertices + u32Type] += a_u32Vertices;
}

void eCGfxGaugeAdmin::sRegisterDxMemoryAlloc(TSU32, TSU32, TSU32, TSU32, TSU32, TSU32, TSU32, TSU32, TSU32,
                                             char const *)
{
}

void eCGfxGaugeAdmin::sRegisterDxMemoryFree(TSU32, TSU32) {}

// --- names and sizes --------------------------------------------------------------------

TSU32 eCGfxGaugeAdmin::GetSizeFromFormat(TSU32 a_u32Format)
{
    // The answer is in bits, not bytes: 32 for A8R8G8B8, 4 for DXT1 and 0 for an unknown code.
    return g_GfxBitsPerPixel(a_u32Format);
}

char const * eCGfxGaugeAdmin::GetNameFromFormat(G::eEGraphicMemoryType a_enuType, TSU32 a_u32Format)
{
    // The memory type decides which table the code is looked up in; for the two shader types the
    // code is a shader version.
    if (a_enuType == G::eEGraphicMemoryType_VertexShader || a_enuType == G::eEGraphicMemoryType_PixelShader)
    {
        for (SShaderVersion const & Version : s_arrShaderVersions)
            if (Version.m_u32Code == a_u32Format)
                return Version.m_pcName;
        return g_pcUnknownFormat;
    }
    char const * const pcName = g_GfxFormatName(a_u32Format);
    return pcName ? pcName : g_pcUnknownFormat;
}

// Joins the names of the set bits in table order: 0x208 gives "WriteOnly/Dynamic". Bits without an
// entry are passed over, so 0x5 gives just "RenderTarget".
bCString eCGfxGaugeAdmin::GetNameFromUsage(TSU32 a_u32Usage)
{
    if (a_u32Usage == 0)
        return "-";
    bCString strName;
    for (SUsage const & Usage : s_arrUsages)
    {
        if (!(a_u32Usage & Usage.m_u32Bit))
            continue;
        // The separator goes before each name except the first, so none is left at the end.
        if (!strName.IsEmpty())
            strName += "/";
        strName += Usage.m_pcName;
    }
    // Still empty means that bits were set but none of them is in the table, 0x4 for example; a
    // usage of 0 has already returned "-" above.
    return strName.IsEmpty() ? bCString("UnknownUsage") : strName;
}

TSU64 eCGfxGaugeAdmin::GetTotalSizeWithMipmaps(G::eEGraphicMemoryType a_enuType, TSU32 a_u32Width, TSU32 a_u32Height,
                                               TSU32 a_u32Levels, TSU32 a_u32Format)
{
    // For buffers and shaders the width argument is returned as the size, and height, levels and
    // format are ignored. The test is a range, so the buffer and shader types must stay next to
    // one another in the enumeration.
    if (a_enuType >= G::eEGraphicMemoryType_VertexBuffer && a_enuType <= G::eEGraphicMemoryType_PixelShader)
        return a_u32Width;
    // Depth 0 asks for a flat image and first level 0 for the whole chain. A 256 x 256 DXT1
    // texture with nine levels gives 43704 bytes, of which level 0 takes 32768.
    return g_GfxMipChainBytes(a_u32Format, a_u32Width, a_u32Height, 0, a_u32Levels, 0);
}
