#ifndef TS_GFXGAUGE_H_INCLUDED
#define TS_GFXGAUGE_H_INCLUDED

// eCGfxGaugeAdmin: counts what the renderer does, for the statistics
// screens. Depending on its modus it installs its counting functions as
// hooks into the mixer (screen swaps, viewport clears), into the graphics
// object classes (executes) and into the device (creations, locks, state
// and resource switches, draws); the counters are class-wide and the
// statistics pages copy and reset them once per update.
//
// The same class names Direct3D 9 surface formats, shader versions and
// resource usages and sizes mip chains, for memory and resource listings.
//
// Main thread only: the counters are plain integers.

#include "bedrock/kernel/ts_objectbase.h"
#include "engine/components/gfx/ts_gfxshared.h"
#include "engine_export.h"

class bCString;
class eCAPIDevice;
struct bSAllocationItem;

// The 66 gauge values: the modus, then the counters (see eEGaugeValue).
struct eCGfxShared::eSGfxGaugeValues
{
    static constexpr TSU32 ms_u32Count = 66;
    TSU32                  m_arrValues[ms_u32Count];
};

class ENGINE_EXPORT eCGfxGaugeAdmin : public bCObjectRefBase
{
public:
    typedef eCGfxShared G;

    // The index of each value in eSGfxGaugeValues. Per-type slots follow
    // their total: the type's number (1 point list ... 6 triangle fan) is
    // added to the total's index.
    enum eEGaugeValue : TSU32
    {
        eEGaugeValue_Modus                     = 0,
        eEGaugeValue_ScreenSwaps               = 1,
        eEGaugeValue_ViewportClears            = 2,
        eEGaugeValue_CameraExecutes            = 3,
        eEGaugeValue_CameraStatesExecutes      = 4,
        eEGaugeValue_VisualExecutes            = 5,
        eEGaugeValue_LightExecutes             = 6,
        eEGaugeValue_FogExecutes               = 7,
        eEGaugeValue_FontExecutes              = 8,
        eEGaugeValue_VertexDataExecutes        = 9,
        eEGaugeValue_IndexDataExecutes         = 10,
        eEGaugeValue_ShaderExecutes            = 11,
        eEGaugeValue_EffectExecutes            = 12,
        eEGaugeValue_MaterialExecutes          = 13,
        eEGaugeValue_VertexDeclExecutes        = 14,
        eEGaugeValue_VertexProgramExecutes     = 15,
        eEGaugeValue_PixelProgramExecutes      = 16,
        eEGaugeValue_TextureBlockExecutes      = 17,
        eEGaugeValue_ImageDataExecutes         = 18,
        eEGaugeValue_Spare                     = 19,
        eEGaugeValue_EffectCreates             = 20,
        eEGaugeValue_TextureCreates            = 21,
        eEGaugeValue_CubemapCreates            = 22,
        eEGaugeValue_VolumeCreates             = 23,
        eEGaugeValue_VertexBufferCreates       = 24,
        eEGaugeValue_IndexBufferCreates        = 25,
        eEGaugeValue_VertexShaderCreates       = 26,
        eEGaugeValue_PixelShaderCreates        = 27,
        eEGaugeValue_TextureLocks              = 28,
        eEGaugeValue_CubemapLocks              = 29,
        eEGaugeValue_VolumeLocks               = 30,
        eEGaugeValue_VertexBufferLocks         = 31,
        eEGaugeValue_IndexBufferLocks          = 32,
        eEGaugeValue_RenderStateSwitches       = 33,
        eEGaugeValue_TextureStageStateSwitches = 34,
        eEGaugeValue_SamplerStateSwitches      = 35,
        eEGaugeValue_EffectSwitches            = 36,
        eEGaugeValue_TextureSwitches           = 37,
        eEGaugeValue_CubemapSwitches           = 38,
        eEGaugeValue_VolumeSwitches            = 39,
        eEGaugeValue_VertexBufferSwitches      = 40,
        eEGaugeValue_IndexBufferSwitches       = 41,
        eEGaugeValue_VertexShaderSwitches      = 42,
        eEGaugeValue_PixelShaderSwitches       = 43,
        eEGaugeValue_RenderTargetSwitches      = 44,
        eEGaugeValue_DrawCalls                 = 45,
        eEGaugeValue_Primitives                = 52,
        eEGaugeValue_Vertices                  = 59
    };

    eCGfxGaugeAdmin();
    ~eCGfxGaugeAdmin() override;

    // 1 at once when already valid; otherwise takes the render contexts'
    // device and clears the counters. Installs no hook: the modus stays.
    bEResult Create() override;
    // Counters cleared, device dropped, modus 0. Installed hooks stay where
    // they are: they only count.
    void Destroy() override;
    // Device dropped, modus 0 (hooks untouched).
    void Invalidate();

    // Stores the modus and installs the hooks it counts with, cumulatively:
    // 1 swaps and clears, 2 also the object executes, 3 also the device's
    // creations, locks, switches and draws; 4 counts nothing. 1 to 4 also
    // install the device's memory hooks. 0 removes every hook. Counters are
    // left alone; 1.
    bEResult SetModus(G::eEGaugeModus a_enuModus);
    bEResult GetModus(G::eEGaugeModus & a_enuModus) const;
    // All 66 values, modus included; 1.
    bEResult GetValues(G::eSGfxGaugeValues & a_Values) const;
    // The counters to 0; the modus stays. 1.
    bEResult Reset();
    // The draw calls of all types counted so far.
    static TSU32 GetDrawCalls();

    typedef bool (*eFAllocationItemCallback)(char const * a_pcName, bSAllocationItem const * a_pItem);
    typedef bool (*eFMemoryItemCallback)(char * a_pcName, eCGfxShared::eSGfxMemoryData * a_pItem);

    // No graphics memory is tracked: the dumps list nothing.
    void     DumpStatisticsBySubSystem(eFAllocationItemCallback a_pfnCallback) const;
    void     DumpStatisticsByItem(eFAllocationItemCallback a_pfnCallback) const;
    bEResult DumpStatisticsByItem(eFMemoryItemCallback a_pfnCallback) const;

    // Bits per pixel of a Direct3D 9 format code (g_GfxBitsPerPixel); 0 for
    // codes without a fixed size (vertex data, unknown codes).
    static TSU32 GetSizeFromFormat(TSU32 a_u32Format);
    // For the shader memory types the value is a shader version code (the
    // version's index times 256, plus 1 for a pixel shader); otherwise a
    // Direct3D 9 format code. "Unknown format" for anything unnamed.
    static char const * GetNameFromFormat(G::eEGraphicMemoryType a_enuType, TSU32 a_u32Format);
    // The usage flags' names joined by "/"; "-" for none, "UnknownUsage"
    // when no named flag is set.
    static bCString GetNameFromUsage(TSU32 a_u32Usage);
    // Bytes of up to `a_u32Levels` mip levels (buffers and shaders: the
    // width is the byte size), in 64 bits; every level is at least 1 x 1
    // and the chain ends after its 1 x 1 level (g_GfxMipChainBytes).
    static TSU64 GetTotalSizeWithMipmaps(G::eEGraphicMemoryType a_enuType, TSU32 a_u32Width, TSU32 a_u32Height,
                                         TSU32 a_u32Levels, TSU32 a_u32Format);

protected:
    // Each adds 1 to its counter.
    static void sRegisterScreenSwapCall();
    static void sRegisterViewportClearCall();
    static void sRegisterCameraExecuteCall();
    static void sRegisterCameraStatesExecuteCall();
    static void sRegisterLightExecuteCall();
    static void sRegisterFogExecuteCall();
    static void sRegisterShaderExecuteCall();
    static void sRegisterEffectExecuteCall();
    static void sRegisterMaterialExecuteCall();
    static void sRegisterVertexProgramExecuteCall();
    static void sRegisterPixelProgramExecuteCall();
    static void sRegisterTextureBlockExecuteCall();
    static void sRegisterImageDataExecuteCall();
    static void sRegisterEffectCreate();
    static void sRegisterTextureCreate();
    static void sRegisterCubemapCreate();
    static void sRegisterVolumeCreate();
    static void sRegisterVertexBufferCreate();
    static void sRegisterIndexBufferCreate();
    static void sRegisterVertexShaderCreate();
    static void sRegisterPixelShaderCreate();
    static void sRegisterTextureLock();
    static void sRegisterCubemapLock();
    static void sRegisterVolumeLock();
    static void sRegisterVertexBufferLock();
    static void sRegisterIndexBufferLock();
    static void sRegisterRenderStateSwitch();
    static void sRegisterTextureStageStateSwitch();
    static void sRegisterSamplerStateSwitch();
    static void sRegisterEffectSwitch();
    static void sRegisterTextureSwitch();
    static void sRegisterCubemapSwitch();
    static void sRegisterVolumeSwitch();
    // The device has no hook for buffer switches: installed nowhere.
    static void sRegisterVertexBufferSwitch();
    static void sRegisterIndexBufferSwitch();
    static void sRegisterRenderTargetSwitch();
    static void sRegisterVertexShaderSwitch();
    static void sRegisterPixelShaderSwitch();
    // One draw: 1 call, its primitives and vertices, in the totals and in
    // the slots of its type (types outside 1 to 6 count in the totals only).
    static void sRegisterDrawCall(TSU32 a_u32Vertices, TSU32 a_u32Primitives, G::eEPrimitiveType a_enuType);
    // The memory hooks: nothing is tracked.
    static void sRegisterDxMemoryAlloc(TSU32        a_u32Type, TSU32, TSU32, TSU32, TSU32, TSU32, TSU32, TSU32, TSU32,
                                       char const * a_pcText);
    static void sRegisterDxMemoryFree(TSU32 a_u32Type, TSU32 a_u32Value);

    // Same as Reset, without a result.
    void InitializeGauge();

private:
    void ClearCounters();

    eCAPIDevice * m_pAPIDevice = nullptr;

    static G::eSGfxGaugeValues ms_Values;
};

#endif
