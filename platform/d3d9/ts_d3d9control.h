#ifndef TS_D3D9CONTROL_H_INCLUDED
#define TS_D3D9CONTROL_H_INCLUDED

// The test side of the Direct3D 9 stand-in: what the system looks like
// (adapters, modes, capabilities, display memory, or no Direct3D at all),
// which calls fail next, device loss, how queries answer, and what was
// called. Everything here is process-wide and for the main thread.
//
// Every method of every stand-in object is counted under its own ECall and
// appended to a call log that keeps the newest g_u32CallLogCapacity entries.
// An argument the platform's debug runtime rejects (a sampler, stage, state,
// stream or register out of range, a lock of a missing level, a draw beyond
// the bound buffers or with indices outside [min, min + count), a scene
// bracket out of order) gives D3DERR_INVALIDCALL and counts an invalid call.

#include "d3d9_export.h"
#include "ts_d3d9.h"

#include <cstdint>
#include <string>
#include <vector>

namespace d3d9
{
    // One name per counted method, grouped by object.
#define TS_D3D9_CALLS(X)                                                                                               \
    X(Direct3DCreate9)                                                                                                 \
    X(D3D_GetAdapterCount)                                                                                             \
    X(D3D_GetAdapterIdentifier)                                                                                        \
    X(D3D_GetAdapterModeCount)                                                                                         \
    X(D3D_EnumAdapterModes)                                                                                            \
    X(D3D_GetAdapterDisplayMode)                                                                                       \
    X(D3D_CheckDeviceFormat)                                                                                           \
    X(D3D_GetDeviceCaps)                                                                                               \
    X(D3D_CreateDevice)                                                                                                \
    X(TestCooperativeLevel)                                                                                            \
    X(GetAvailableTextureMem)                                                                                          \
    X(GetDirect3D)                                                                                                     \
    X(GetDeviceCaps)                                                                                                   \
    X(GetCreationParameters)                                                                                           \
    X(GetDisplayMode)                                                                                                  \
    X(Reset)                                                                                                           \
    X(Present)                                                                                                         \
    X(GetBackBuffer)                                                                                                   \
    X(SetGammaRamp)                                                                                                    \
    X(GetGammaRamp)                                                                                                    \
    X(CreateTexture)                                                                                                   \
    X(CreateCubeTexture)                                                                                               \
    X(CreateVolumeTexture)                                                                                             \
    X(CreateVertexBuffer)                                                                                              \
    X(CreateIndexBuffer)                                                                                               \
    X(CreateRenderTarget)                                                                                              \
    X(CreateDepthStencilSurface)                                                                                       \
    X(CreateOffscreenPlainSurface)                                                                                     \
    X(SetRenderTarget)                                                                                                 \
    X(GetRenderTarget)                                                                                                 \
    X(SetDepthStencilSurface)                                                                                          \
    X(GetDepthStencilSurface)                                                                                          \
    X(StretchRect)                                                                                                     \
    X(GetRenderTargetData)                                                                                             \
    X(UpdateSurface)                                                                                                   \
    X(UpdateTexture)                                                                                                   \
    X(ColorFill)                                                                                                       \
    X(BeginScene)                                                                                                      \
    X(EndScene)                                                                                                        \
    X(Clear)                                                                                                           \
    X(SetTransform)                                                                                                    \
    X(GetTransform)                                                                                                    \
    X(SetViewport)                                                                                                     \
    X(GetViewport)                                                                                                     \
    X(SetMaterial)                                                                                                     \
    X(GetMaterial)                                                                                                     \
    X(SetLight)                                                                                                        \
    X(GetLight)                                                                                                        \
    X(LightEnable)                                                                                                     \
    X(GetLightEnable)                                                                                                  \
    X(SetClipPlane)                                                                                                    \
    X(GetClipPlane)                                                                                                    \
    X(SetRenderState)                                                                                                  \
    X(GetRenderState)                                                                                                  \
    X(SetTexture)                                                                                                      \
    X(GetTexture)                                                                                                      \
    X(SetTextureStageState)                                                                                            \
    X(GetTextureStageState)                                                                                            \
    X(SetSamplerState)                                                                                                 \
    X(GetSamplerState)                                                                                                 \
    X(SetScissorRect)                                                                                                  \
    X(GetScissorRect)                                                                                                  \
    X(SetNPatchMode)                                                                                                   \
    X(GetNPatchMode)                                                                                                   \
    X(DrawPrimitive)                                                                                                   \
    X(DrawIndexedPrimitive)                                                                                            \
    X(DrawPrimitiveUP)                                                                                                 \
    X(DrawIndexedPrimitiveUP)                                                                                          \
    X(CreateVertexDeclaration)                                                                                         \
    X(SetVertexDeclaration)                                                                                            \
    X(GetVertexDeclaration)                                                                                            \
    X(SetFVF)                                                                                                          \
    X(GetFVF)                                                                                                          \
    X(CreateVertexShader)                                                                                              \
    X(SetVertexShader)                                                                                                 \
    X(GetVertexShader)                                                                                                 \
    X(SetVertexShaderConstantF)                                                                                        \
    X(GetVertexShaderConstantF)                                                                                        \
    X(SetVertexShaderConstantI)                                                                                        \
    X(GetVertexShaderConstantI)                                                                                        \
    X(SetVertexShaderConstantB)                                                                                        \
    X(GetVertexShaderConstantB)                                                                                        \
    X(SetStreamSource)                                                                                                 \
    X(GetStreamSource)                                                                                                 \
    X(SetStreamSourceFreq)                                                                                             \
    X(GetStreamSourceFreq)                                                                                             \
    X(SetIndices)                                                                                                      \
    X(GetIndices)                                                                                                      \
    X(CreatePixelShader)                                                                                               \
    X(SetPixelShader)                                                                                                  \
    X(GetPixelShader)                                                                                                  \
    X(SetPixelShaderConstantF)                                                                                         \
    X(GetPixelShaderConstantF)                                                                                         \
    X(SetPixelShaderConstantI)                                                                                         \
    X(GetPixelShaderConstantI)                                                                                         \
    X(SetPixelShaderConstantB)                                                                                         \
    X(GetPixelShaderConstantB)                                                                                         \
    X(CreateQuery)                                                                                                     \
    X(Surface_GetDesc)                                                                                                 \
    X(Surface_LockRect)                                                                                                \
    X(Surface_UnlockRect)                                                                                              \
    X(Texture_SetLOD)                                                                                                  \
    X(Texture_GetLevelDesc)                                                                                            \
    X(Texture_GetSurfaceLevel)                                                                                         \
    X(Texture_LockRect)                                                                                                \
    X(Texture_UnlockRect)                                                                                              \
    X(CubeTexture_GetLevelDesc)                                                                                        \
    X(CubeTexture_GetCubeMapSurface)                                                                                   \
    X(CubeTexture_LockRect)                                                                                            \
    X(CubeTexture_UnlockRect)                                                                                          \
    X(VolumeTexture_GetLevelDesc)                                                                                      \
    X(VolumeTexture_LockBox)                                                                                           \
    X(VolumeTexture_UnlockBox)                                                                                         \
    X(VertexBuffer_Lock)                                                                                               \
    X(VertexBuffer_Unlock)                                                                                             \
    X(IndexBuffer_Lock)                                                                                                \
    X(IndexBuffer_Unlock)                                                                                              \
    X(Query_Issue)                                                                                                     \
    X(Query_GetData)                                                                                                   \
    X(D3DXCreateBuffer)                                                                                                \
    X(D3DXCreateFont)                                                                                                  \
    X(D3DXCreateSprite)                                                                                                \
    X(D3DXCreateEffectPool)                                                                                            \
    X(D3DXCreateEffect)                                                                                                \
    X(D3DXCreateEffectCompiler)                                                                                        \
    X(EffectCompiler_CompileEffect)                                                                                    \
    X(Effect_SetTechnique)                                                                                             \
    X(Effect_ValidateTechnique)                                                                                        \
    X(Effect_Begin)                                                                                                    \
    X(Effect_BeginPass)                                                                                                \
    X(Effect_CommitChanges)                                                                                            \
    X(Effect_EndPass)                                                                                                  \
    X(Effect_End)                                                                                                      \
    X(Effect_SetValue)                                                                                                 \
    X(Effect_GetValue)                                                                                                 \
    X(Effect_SetTexture)                                                                                               \
    X(Effect_OnLostDevice)                                                                                             \
    X(Effect_OnResetDevice)                                                                                            \
    X(Font_OnLostDevice)                                                                                               \
    X(Font_OnResetDevice)                                                                                              \
    X(Sprite_OnLostDevice)                                                                                             \
    X(Sprite_OnResetDevice)                                                                                            \
    X(D3DXGetImageInfo)                                                                                                \
    X(D3DXCreateTextureFromFile)                                                                                       \
    X(D3DXCreateCubeTextureFromFile)                                                                                   \
    X(D3DXLoadSurfaceFromSurface)                                                                                      \
    X(D3DXFilterTexture)                                                                                               \
    X(D3DXComputeNormalMap)                                                                                            \
    X(D3DXSaveTextureToFile)                                                                                           \
    X(D3DXSaveSurfaceToFile)                                                                                           \
    X(Font_GetGlyphData)                                                                                               \
    X(Font_DrawText)                                                                                                   \
    X(Sprite_Begin)                                                                                                    \
    X(Sprite_Draw)                                                                                                     \
    X(Sprite_Flush)                                                                                                    \
    X(Sprite_End)                                                                                                      \
    X(Sprite_SetTransform)                                                                                             \
    X(Sprite_SetWorldView)                                                                                             \
    X(GetGlyphIndices)                                                                                                 \
    X(D3DXCreateMesh)                                                                                                  \
    X(D3DXCreateStockMesh)                                                                                             \
    X(Mesh_GenerateAdjacency)                                                                                          \
    X(D3DXValidMesh)                                                                                                   \
    X(D3DXCleanMesh)                                                                                                   \
    X(D3DXSimplifyMesh)                                                                                                \
    X(D3DXUVAtlasPartition)                                                                                            \
    X(D3DXPreprocessShader)                                                                                            \
    X(D3DXCompileShader)                                                                                               \
    X(D3DXAssembleShader)                                                                                              \
    X(D3DXGetShaderConstantTable)                                                                                      \
    X(ConstantTable_Set)                                                                                               \
    X(DxDiag_CreateProvider)

    enum class ECall : TSU32
    {
#define TS_D3D9_CALL_ENUM(NAME) NAME,
        TS_D3D9_CALLS(TS_D3D9_CALL_ENUM)
#undef TS_D3D9_CALL_ENUM
            Count
    };

    // "SetRenderState", "D3D_CreateDevice", ...; "?" out of range.
    D3D9_EXPORT char const * GetCallName(ECall a_enuCall);

    // --- the system ---

    // Back to the start: Direct3D and diagnostics available, one adapter
    // (DefaultIdentifier, DefaultCaps: pixel shader 3.0) with the modes
    // 640x480, 800x600, 1024x768 and 1280x1024 at 60 Hz in X8R8G8B8 and
    // 800x600 at 60 Hz in R5G6B5, display memory "256 MB"; no injected
    // failure, counters and call log cleared, queries answer at once, the
    // occlusion queries counting drawn pixels. Objects still alive are left alone.
    D3D9_EXPORT void ResetSystem();

    D3D9_EXPORT D3DADAPTER_IDENTIFIER9 DefaultIdentifier();
    D3D9_EXPORT D3DCAPS9               DefaultCaps();

    // Direct3DCreate9 answers null while Direct3D is off.
    D3D9_EXPORT void SetDirect3DAvailable(bool a_bAvailable);
    // CoCreateInstance of the provider fails while diagnostics are off.
    D3D9_EXPORT void SetDxDiagAvailable(bool a_bAvailable);
    // CheckDeviceFormat of that format as that resource type answers
    // D3D_OK (supported) or D3DERR_NOTAVAILABLE from now on, whatever the
    // format is, until ResetSystem or ClearFormatAnswers; an unlisted pair
    // is answered from the format's layout.
    D3D9_EXPORT void SetFormatAnswer(D3DFORMAT a_enuFormat, D3DRESOURCETYPE a_enuType, bool a_bSupported);
    D3D9_EXPORT void ClearFormatAnswers();

    // Removes every adapter; AddAdapter appends one without modes and
    // returns its number. A null memory text leaves the adapter without
    // "szDisplayMemoryLocalized".
    D3D9_EXPORT void  ClearAdapters();
    D3D9_EXPORT TSU32 AddAdapter(D3DADAPTER_IDENTIFIER9 const & a_Identifier, D3DCAPS9 const & a_Caps,
                                 char const * a_pcDisplayMemory);
    D3D9_EXPORT void  AddMode(TSU32 a_u32Adapter, D3DDISPLAYMODE const & a_Mode);
    D3D9_EXPORT TSU32 GetAdapterCount();

    // --- faults ---

    // The next `a_u32Times` calls of the method fail with `a_Result` before
    // doing anything (also where the platform's method returns no result:
    // such a call then does nothing).
    D3D9_EXPORT void FailNext(ECall a_enuCall, HRESULT a_Result, TSU32 a_u32Times = 1);

    // --- the device ---

    // The device made last and not yet destroyed (no reference added), or
    // null.
    D3D9_EXPORT IDirect3DDevice9 * GetLiveDevice();
    // Loses the live device: TestCooperativeLevel and Present answer
    // D3DERR_DEVICELOST and Reset fails with it, until AllowReset, after
    // which TestCooperativeLevel answers D3DERR_DEVICENOTRESET and Reset
    // may succeed.
    D3D9_EXPORT void LoseDevice();
    D3D9_EXPORT void AllowReset();
    // Whether Reset refuses while objects of the default pool are still
    // held by the application (on at the start, as on the platform).
    D3D9_EXPORT void  SetResetRefusedWithDefaultPool(bool a_bRefuse);
    D3D9_EXPORT TSU32 GetDefaultPoolObjectCount();
    // Presentations and completed scenes of the live device; and those of
    // them that were drawn in software (presented while IsRasterising).
    D3D9_EXPORT TSU32 GetPresentCount();
    D3D9_EXPORT TSU32 GetDrawnPresentCount();
    // The live device's front buffer (the last presented image) as RGB
    // colours, one 0x00RRGGBB a pixel row after row, with its sizes; empty
    // before the first Present. And the same written as a PNG file.
    D3D9_EXPORT std::vector<TSU32> GetFrontBuffer(TSU32 * a_pu32Width, TSU32 * a_pu32Height);
    D3D9_EXPORT bool               WriteFrontBufferPNG(char const * a_pcPath);
    // Whether draw calls are drawn into their targets in software (on
    // unless KALDER_RASTER=0), and the switch for tests.
    D3D9_EXPORT bool IsRasterising();
    D3D9_EXPORT void SetRasterising(bool a_bOn);
    // Whether a surface copy (StretchRect) leaves its pixels alone while
    // nothing is drawn: a frame that is only recorded has nothing worth
    // copying. Off unless the program asks for it for such frames.
    D3D9_EXPORT bool IsSkippingCopies();
    D3D9_EXPORT void SetSkippingCopies(bool a_bOn);
    // The threads that share a draw call's vertex batches and screen tiles
    // (the picture is the same bytes for any count); 0 asks for the default:
    // KALDER_RASTER_THREADS, or the machine's cores up to 8 (one in a tree
    // built with the fuzzer's coverage counters). Get gives the count in use.
    D3D9_EXPORT void  SetRasterThreads(TSU32 a_u32Threads);
    D3D9_EXPORT TSU32 GetRasterThreads();
    // Whether the scan interpolates a quad's four lanes in one register of
    // four doubles (where the processor has AVX; on by default there): the
    // same bytes either way, the switch for tests that check it.
    D3D9_EXPORT void SetRasterWideInterpolation(bool a_bOn);
    D3D9_EXPORT bool IsRasterWideInterpolation();
    // Whether the scan visits, on each row of quads, only the run of quads
    // where every edge can have a lane inside (on by default): the same
    // bytes either way, the switch for tests that check it.
    D3D9_EXPORT void SetRasterRowRuns(bool a_bOn);
    D3D9_EXPORT bool IsRasterRowRuns();
    // Whether a batch's depth test takes a quad's four lanes at once (the
    // four-byte depth layouts of 24 bits, a quad inside its tile; on by
    // default): the same bytes either way, the switch for tests that check it.
    D3D9_EXPORT void SetRasterQuadDepth(bool a_bOn);
    D3D9_EXPORT bool IsRasterQuadDepth();

    // Event queries answer S_FALSE this many times after each end marker
    // before they answer S_OK; occlusion queries likewise. An occlusion
    // query counts the pixels the rasteriser drew between its begin and end
    // markers (those that passed the alpha, stencil and depth tests, colour
    // writes or not; none while rasterising is off), unless
    // SetOcclusionPixelCount fixed the answer; CountOcclusionPixels (and
    // ResetSystem) goes back to counting.
    D3D9_EXPORT void SetEventQueryNotYet(TSU32 a_u32Times);
    D3D9_EXPORT void SetOcclusionQueryNotYet(TSU32 a_u32Times);
    D3D9_EXPORT void SetOcclusionPixelCount(TSU32 a_u32Pixels);
    D3D9_EXPORT void CountOcclusionPixels();

    // Objects of the stand-in still alive (devices, resources, queries,
    // declarations, shaders, D3DX objects); 0 when everything was released.
    D3D9_EXPORT TSU32 GetLiveObjectCount();

    // Writes made through a lock taken read-only, found when the lock is
    // given back (a managed resource's device copy would miss them).
    D3D9_EXPORT TSU64 GetReadOnlyWriteCount();

    // The loss and reset notifications a D3DX font or sprite has had.
    D3D9_EXPORT TSU32 GetLostDeviceCalls(IUnknown * a_pObject);
    D3D9_EXPORT TSU32 GetResetDeviceCalls(IUnknown * a_pObject);

    // What a sprite recorded since its last Begin (a texture drawn, or text
    // a font drew through it), and what a font drew without a sprite.
    struct SSpriteRecord
    {
        bool           m_bText     = false;
        void *         m_pObject   = nullptr;      // the texture, or the font
        tagRECT        m_Rect      = {0, 0, 0, 0}; // the source, or the text's rectangle
        D3DVECTOR      m_Centre    = {0, 0, 0};
        D3DVECTOR      m_Position  = {0, 0, 0};
        TSU32          m_u32Colour = 0;
        TSU32          m_u32Format = 0;
        std::u16string m_strText;
        D3DMATRIX      m_Transform = {};
    };
    D3D9_EXPORT TSU32         GetSpriteRecordCount(IUnknown * a_pSprite);
    D3D9_EXPORT SSpriteRecord GetSpriteRecord(IUnknown * a_pSprite, TSU32 a_u32Index);
    // Flushes and ends, each a batch handed to the device.
    D3D9_EXPORT TSU32         GetSpriteBatchCount(IUnknown * a_pSprite);
    D3D9_EXPORT TSU32         GetFontDrawCount(IUnknown * a_pFont);
    D3D9_EXPORT SSpriteRecord GetFontDraw(IUnknown * a_pFont, TSU32 a_u32Index);
    // The sheets a font has made so far.
    D3D9_EXPORT TSU32 GetFontSheetCount(IUnknown * a_pFont);

    // --- counters and the call log ---

    constexpr TSU32 g_u32CallLogCapacity = 4096;

    struct SCallRecord
    {
        ECall          m_enuCall;
        HRESULT        m_Result;
        std::uintptr_t m_arrArgs[4];
    };

    D3D9_EXPORT TSU64 GetCallCount(ECall a_enuCall);
    D3D9_EXPORT TSU64 GetInvalidCallCount();
    // Counters to 0 and the log emptied.
    D3D9_EXPORT void ClearCalls();
    // Entries in the log, oldest first.
    D3D9_EXPORT TSU32       GetCallLogSize();
    D3D9_EXPORT SCallRecord GetCallLogEntry(TSU32 a_u32Index);
} // namespace d3d9

#endif
