#ifndef TS_D3D9_H_INCLUDED
#define TS_D3D9_H_INCLUDED

// The Direct3D 9 interfaces the render device calls, declared with their
// platform names: the Direct3D object (adapters, modes, capabilities, device
// creation), the device (states, resources, scenes, presentation, draws,
// queries) and its resources. Our own declaration of the subset the engine
// uses; methods keep the platform's names and meanings, not its slot order.
//
// The implementation behind them (ts_d3d9device.cpp and its neighbours) is a
// memory-backed recording device: every resource has real memory, the
// device holds the full state with the documented defaults, checks its
// arguments the way the platform's debug runtime does (a bad argument gives
// D3DERR_INVALIDCALL and counts an invalid call), counts every call and keeps
// a bounded call log. It draws no pixels but Clear's. The test side
// (ts_d3d9control.h) configures adapters and faults.
//
// Reference counting is the platform's: creation hands out one reference,
// each Get... that returns an interface adds one, and every resource keeps
// its device alive until it is released.

#include "bedrock/kernel/ts_types.h"
#include "d3d9_export.h"
#include "ts_d3d9types.h"

struct bSGuidData;
typedef bSGuidData IID;

struct IDirect3DDevice9;

struct IUnknown
{
    virtual HRESULT QueryInterface(IID const & a_Iid, void ** a_ppObject) = 0;
    virtual TSU32   AddRef()                                              = 0;
    virtual TSU32   Release()                                             = 0;

protected:
    virtual ~IUnknown() = default;
};

struct IDirect3DResource9 : IUnknown
{
    virtual HRESULT         GetDevice(IDirect3DDevice9 ** a_ppDevice) = 0;
    virtual D3DRESOURCETYPE GetType()                                 = 0;
};

struct IDirect3DSurface9 : IDirect3DResource9
{
    virtual HRESULT GetDesc(D3DSURFACE_DESC * a_pDesc)                                              = 0;
    virtual HRESULT LockRect(D3DLOCKED_RECT * a_pLocked, tagRECT const * a_pRect, TSU32 a_u32Flags) = 0;
    virtual HRESULT UnlockRect()                                                                    = 0;
};

struct IDirect3DBaseTexture9 : IDirect3DResource9
{
    // The most detailed level the device samples; the previous value back.
    // Only managed textures keep it: other pools answer 0.
    virtual TSU32 SetLOD(TSU32 a_u32Lod) = 0;
    virtual TSU32 GetLOD()               = 0;
    virtual TSU32 GetLevelCount()        = 0;
};

struct IDirect3DTexture9 : IDirect3DBaseTexture9
{
    virtual HRESULT GetLevelDesc(TSU32 a_u32Level, D3DSURFACE_DESC * a_pDesc)           = 0;
    virtual HRESULT GetSurfaceLevel(TSU32 a_u32Level, IDirect3DSurface9 ** a_ppSurface) = 0;
    virtual HRESULT LockRect(TSU32 a_u32Level, D3DLOCKED_RECT * a_pLocked, tagRECT const * a_pRect,
                             TSU32 a_u32Flags)                                          = 0;
    virtual HRESULT UnlockRect(TSU32 a_u32Level)                                        = 0;
};

struct IDirect3DCubeTexture9 : IDirect3DBaseTexture9
{
    virtual HRESULT GetLevelDesc(TSU32 a_u32Level, D3DSURFACE_DESC * a_pDesc) = 0;
    virtual HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES a_enuFace, TSU32 a_u32Level,
                                      IDirect3DSurface9 ** a_ppSurface)       = 0;
    virtual HRESULT LockRect(D3DCUBEMAP_FACES a_enuFace, TSU32 a_u32Level, D3DLOCKED_RECT * a_pLocked,
                             tagRECT const * a_pRect, TSU32 a_u32Flags)       = 0;
    virtual HRESULT UnlockRect(D3DCUBEMAP_FACES a_enuFace, TSU32 a_u32Level)  = 0;
};

struct IDirect3DVolumeTexture9 : IDirect3DBaseTexture9
{
    virtual HRESULT GetLevelDesc(TSU32 a_u32Level, D3DVOLUME_DESC * a_pDesc)                                      = 0;
    virtual HRESULT LockBox(TSU32 a_u32Level, D3DLOCKED_BOX * a_pLocked, D3DBOX const * a_pBox, TSU32 a_u32Flags) = 0;
    virtual HRESULT UnlockBox(TSU32 a_u32Level)                                                                   = 0;
};

struct IDirect3DVertexBuffer9 : IDirect3DResource9
{
    virtual HRESULT Lock(TSU32 a_u32Offset, TSU32 a_u32Size, void ** a_ppData, TSU32 a_u32Flags) = 0;
    virtual HRESULT Unlock()                                                                     = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC * a_pDesc)                                      = 0;
};

struct IDirect3DIndexBuffer9 : IDirect3DResource9
{
    virtual HRESULT Lock(TSU32 a_u32Offset, TSU32 a_u32Size, void ** a_ppData, TSU32 a_u32Flags) = 0;
    virtual HRESULT Unlock()                                                                     = 0;
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC * a_pDesc)                                       = 0;
};

struct IDirect3DVertexDeclaration9 : IUnknown
{
    virtual HRESULT GetDevice(IDirect3DDevice9 ** a_ppDevice)                            = 0;
    virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9 * a_pElements, TSU32 * a_pu32Count) = 0;
};

struct IDirect3DVertexShader9 : IUnknown
{
    virtual HRESULT GetDevice(IDirect3DDevice9 ** a_ppDevice)            = 0;
    virtual HRESULT GetFunction(void * a_pData, TSU32 * a_pu32SizeBytes) = 0;
};

struct IDirect3DPixelShader9 : IUnknown
{
    virtual HRESULT GetDevice(IDirect3DDevice9 ** a_ppDevice)            = 0;
    virtual HRESULT GetFunction(void * a_pData, TSU32 * a_pu32SizeBytes) = 0;
};

struct IDirect3DQuery9 : IUnknown
{
    virtual HRESULT      GetDevice(IDirect3DDevice9 ** a_ppDevice) = 0;
    virtual D3DQUERYTYPE GetType()                                 = 0;
    virtual TSU32        GetDataSize()                             = 0;
    virtual HRESULT      Issue(TSU32 a_u32Flags)                   = 0;
    // S_OK with the result, S_FALSE while the result is not there yet.
    virtual HRESULT GetData(void * a_pData, TSU32 a_u32Size, TSU32 a_u32Flags) = 0;
};

struct IDirect3D9;

struct IDirect3DDevice9 : IUnknown
{
    // --- device ---
    virtual HRESULT TestCooperativeLevel()                                                             = 0;
    virtual TSU32   GetAvailableTextureMem()                                                           = 0;
    virtual HRESULT GetDirect3D(IDirect3D9 ** a_ppDirect3D)                                            = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS9 * a_pCaps)                                                  = 0;
    virtual HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS * a_pParameters)               = 0;
    virtual HRESULT GetDisplayMode(TSU32 a_u32SwapChain, D3DDISPLAYMODE * a_pMode)                     = 0;
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS * a_pParameters)                                       = 0;
    virtual HRESULT Present(tagRECT const * a_pSource, tagRECT const * a_pDestination, struct HWND__ * a_hWindow,
                            void const * a_pDirtyRegion)                                               = 0;
    virtual HRESULT GetBackBuffer(TSU32 a_u32SwapChain, TSU32 a_u32Buffer, D3DBACKBUFFER_TYPE a_enuType,
                                  IDirect3DSurface9 ** a_ppSurface)                                    = 0;
    virtual void    SetGammaRamp(TSU32 a_u32SwapChain, TSU32 a_u32Flags, D3DGAMMARAMP const * a_pRamp) = 0;
    virtual void    GetGammaRamp(TSU32 a_u32SwapChain, D3DGAMMARAMP * a_pRamp)                         = 0;

    // --- resources ---
    virtual HRESULT CreateTexture(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Levels, TSU32 a_u32Usage,
                                  D3DFORMAT a_enuFormat, D3DPOOL a_enuPool, IDirect3DTexture9 ** a_ppTexture,
                                  void * a_pSharedHandle)                                               = 0;
    virtual HRESULT CreateCubeTexture(TSU32 a_u32EdgeLength, TSU32 a_u32Levels, TSU32 a_u32Usage, D3DFORMAT a_enuFormat,
                                      D3DPOOL a_enuPool, IDirect3DCubeTexture9 ** a_ppTexture,
                                      void * a_pSharedHandle)                                           = 0;
    virtual HRESULT CreateVolumeTexture(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Depth, TSU32 a_u32Levels,
                                        TSU32 a_u32Usage, D3DFORMAT a_enuFormat, D3DPOOL a_enuPool,
                                        IDirect3DVolumeTexture9 ** a_ppTexture, void * a_pSharedHandle) = 0;
    virtual HRESULT CreateVertexBuffer(TSU32 a_u32Length, TSU32 a_u32Usage, TSU32 a_u32FVF, D3DPOOL a_enuPool,
                                       IDirect3DVertexBuffer9 ** a_ppBuffer, void * a_pSharedHandle)    = 0;
    virtual HRESULT CreateIndexBuffer(TSU32 a_u32Length, TSU32 a_u32Usage, D3DFORMAT a_enuFormat, D3DPOOL a_enuPool,
                                      IDirect3DIndexBuffer9 ** a_ppBuffer, void * a_pSharedHandle)      = 0;
    virtual HRESULT CreateRenderTarget(TSU32 a_u32Width, TSU32 a_u32Height, D3DFORMAT a_enuFormat,
                                       D3DMULTISAMPLE_TYPE a_enuMultiSample, TSU32 a_u32Quality, TSI32 a_iLockable,
                                       IDirect3DSurface9 ** a_ppSurface, void * a_pSharedHandle)        = 0;
    virtual HRESULT CreateDepthStencilSurface(TSU32 a_u32Width, TSU32 a_u32Height, D3DFORMAT a_enuFormat,
                                              D3DMULTISAMPLE_TYPE a_enuMultiSample, TSU32 a_u32Quality,
                                              TSI32 a_iDiscard, IDirect3DSurface9 ** a_ppSurface,
                                              void * a_pSharedHandle)                                   = 0;
    virtual HRESULT CreateOffscreenPlainSurface(TSU32 a_u32Width, TSU32 a_u32Height, D3DFORMAT a_enuFormat,
                                                D3DPOOL a_enuPool, IDirect3DSurface9 ** a_ppSurface,
                                                void * a_pSharedHandle)                                 = 0;
    virtual HRESULT SetRenderTarget(TSU32 a_u32Index, IDirect3DSurface9 * a_pSurface)                   = 0;
    virtual HRESULT GetRenderTarget(TSU32 a_u32Index, IDirect3DSurface9 ** a_ppSurface)                 = 0;
    virtual HRESULT SetDepthStencilSurface(IDirect3DSurface9 * a_pSurface)                              = 0;
    virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9 ** a_ppSurface)                            = 0;
    // Copies (and scales, with a point or linear filter) between surfaces in
    // device memory; the target is a render target or a plain surface.
    virtual HRESULT StretchRect(IDirect3DSurface9 * a_pSource, tagRECT const * a_pSourceRect,
                                IDirect3DSurface9 * a_pTarget, tagRECT const * a_pTargetRect, TSU32 a_u32Filter) = 0;
    // Copies a render target into a surface of the same size and format in
    // system memory.
    virtual HRESULT GetRenderTargetData(IDirect3DSurface9 * a_pRenderTarget, IDirect3DSurface9 * a_pTarget) = 0;
    // Copies a rectangle of a system-memory surface to a point of a surface
    // in device memory of the same format (a whole surface without them).
    virtual HRESULT UpdateSurface(IDirect3DSurface9 * a_pSource, tagRECT const * a_pSourceRect,
                                  IDirect3DSurface9 * a_pTarget, tagPOINT const * a_pTargetPoint) = 0;
    // Copies the levels of a system-memory texture to the levels of the same
    // sizes of a texture in device memory of the same format.
    virtual HRESULT UpdateTexture(IDirect3DBaseTexture9 * a_pSource, IDirect3DBaseTexture9 * a_pTarget) = 0;
    // Fills a rectangle (the whole surface without one) of a render target
    // or a plain surface in device memory with a colour.
    virtual HRESULT ColorFill(IDirect3DSurface9 * a_pSurface, tagRECT const * a_pRect, TSU32 a_u32Colour) = 0;

    // --- scene ---
    virtual HRESULT BeginScene()              = 0;
    virtual HRESULT EndScene()                = 0;
    virtual HRESULT Clear(TSU32 a_u32Count, tagRECT const * a_pRects, TSU32 a_u32Flags, TSU32 a_u32Colour, TSF32 a_fZ,
                          TSU32 a_u32Stencil) = 0;

    // --- fixed-function state ---
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE a_enuState, D3DMATRIX const * a_pMatrix)                     = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE a_enuState, D3DMATRIX * a_pMatrix)                           = 0;
    virtual HRESULT SetViewport(D3DVIEWPORT9 const * a_pViewport)                                                   = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT9 * a_pViewport)                                                         = 0;
    virtual HRESULT SetMaterial(D3DMATERIAL9 const * a_pMaterial)                                                   = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL9 * a_pMaterial)                                                         = 0;
    virtual HRESULT SetLight(TSU32 a_u32Index, D3DLIGHT9 const * a_pLight)                                          = 0;
    virtual HRESULT GetLight(TSU32 a_u32Index, D3DLIGHT9 * a_pLight)                                                = 0;
    virtual HRESULT LightEnable(TSU32 a_u32Index, TSI32 a_iEnable)                                                  = 0;
    virtual HRESULT GetLightEnable(TSU32 a_u32Index, TSI32 * a_piEnable)                                            = 0;
    virtual HRESULT SetClipPlane(TSU32 a_u32Index, TSF32 const * a_pfPlane)                                         = 0;
    virtual HRESULT GetClipPlane(TSU32 a_u32Index, TSF32 * a_pfPlane)                                               = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE a_enuState, TSU32 a_u32Value)                                 = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE a_enuState, TSU32 * a_pu32Value)                              = 0;
    virtual HRESULT SetTexture(TSU32 a_u32Sampler, IDirect3DBaseTexture9 * a_pTexture)                              = 0;
    virtual HRESULT GetTexture(TSU32 a_u32Sampler, IDirect3DBaseTexture9 ** a_ppTexture)                            = 0;
    virtual HRESULT SetTextureStageState(TSU32 a_u32Stage, D3DTEXTURESTAGESTATETYPE a_enuType, TSU32 a_u32Value)    = 0;
    virtual HRESULT GetTextureStageState(TSU32 a_u32Stage, D3DTEXTURESTAGESTATETYPE a_enuType, TSU32 * a_pu32Value) = 0;
    virtual HRESULT SetSamplerState(TSU32 a_u32Sampler, D3DSAMPLERSTATETYPE a_enuType, TSU32 a_u32Value)            = 0;
    virtual HRESULT GetSamplerState(TSU32 a_u32Sampler, D3DSAMPLERSTATETYPE a_enuType, TSU32 * a_pu32Value)         = 0;
    virtual HRESULT SetScissorRect(tagRECT const * a_pRect)                                                         = 0;
    virtual HRESULT GetScissorRect(tagRECT * a_pRect)                                                               = 0;
    virtual HRESULT SetNPatchMode(TSF32 a_fSegments)                                                                = 0;
    virtual TSF32   GetNPatchMode()                                                                                 = 0;

    // --- draws ---
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE a_enuType, TSU32 a_u32StartVertex, TSU32 a_u32PrimitiveCount)    = 0;
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE a_enuType, TSI32 a_iBaseVertex, TSU32 a_u32MinIndex,
                                         TSU32 a_u32VertexCount, TSU32 a_u32StartIndex, TSU32 a_u32PrimitiveCount)  = 0;
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE a_enuType, TSU32 a_u32PrimitiveCount, void const * a_pVertices,
                                    TSU32 a_u32Stride)                                                              = 0;
    virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE a_enuType, TSU32 a_u32MinIndex, TSU32 a_u32VertexCount,
                                           TSU32 a_u32PrimitiveCount, void const * a_pIndices,
                                           D3DFORMAT a_enuIndexFormat, void const * a_pVertices, TSU32 a_u32Stride) = 0;

    // --- vertex input and shaders ---
    virtual HRESULT CreateVertexDeclaration(D3DVERTEXELEMENT9 const *      a_pElements,
                                            IDirect3DVertexDeclaration9 ** a_ppDeclaration)               = 0;
    virtual HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9 * a_pDeclaration)                    = 0;
    virtual HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9 ** a_ppDeclaration)                  = 0;
    virtual HRESULT SetFVF(TSU32 a_u32FVF)                                                                = 0;
    virtual HRESULT GetFVF(TSU32 * a_pu32FVF)                                                             = 0;
    virtual HRESULT CreateVertexShader(TSU32 const * a_pFunction, IDirect3DVertexShader9 ** a_ppShader)   = 0;
    virtual HRESULT SetVertexShader(IDirect3DVertexShader9 * a_pShader)                                   = 0;
    virtual HRESULT GetVertexShader(IDirect3DVertexShader9 ** a_ppShader)                                 = 0;
    virtual HRESULT SetVertexShaderConstantF(TSU32 a_u32Start, TSF32 const * a_pfData, TSU32 a_u32Count4) = 0;
    virtual HRESULT GetVertexShaderConstantF(TSU32 a_u32Start, TSF32 * a_pfData, TSU32 a_u32Count4)       = 0;
    virtual HRESULT SetVertexShaderConstantI(TSU32 a_u32Start, TSI32 const * a_piData, TSU32 a_u32Count4) = 0;
    virtual HRESULT GetVertexShaderConstantI(TSU32 a_u32Start, TSI32 * a_piData, TSU32 a_u32Count4)       = 0;
    virtual HRESULT SetVertexShaderConstantB(TSU32 a_u32Start, TSI32 const * a_piData, TSU32 a_u32Count)  = 0;
    virtual HRESULT GetVertexShaderConstantB(TSU32 a_u32Start, TSI32 * a_piData, TSU32 a_u32Count)        = 0;
    virtual HRESULT SetStreamSource(TSU32 a_u32Stream, IDirect3DVertexBuffer9 * a_pBuffer, TSU32 a_u32Offset,
                                    TSU32 a_u32Stride)                                                    = 0;
    virtual HRESULT GetStreamSource(TSU32 a_u32Stream, IDirect3DVertexBuffer9 ** a_ppBuffer, TSU32 * a_pu32Offset,
                                    TSU32 * a_pu32Stride)                                                 = 0;
    virtual HRESULT SetStreamSourceFreq(TSU32 a_u32Stream, TSU32 a_u32Divider)                            = 0;
    virtual HRESULT GetStreamSourceFreq(TSU32 a_u32Stream, TSU32 * a_pu32Divider)                         = 0;
    virtual HRESULT SetIndices(IDirect3DIndexBuffer9 * a_pBuffer)                                         = 0;
    virtual HRESULT GetIndices(IDirect3DIndexBuffer9 ** a_ppBuffer)                                       = 0;
    virtual HRESULT CreatePixelShader(TSU32 const * a_pFunction, IDirect3DPixelShader9 ** a_ppShader)     = 0;
    virtual HRESULT SetPixelShader(IDirect3DPixelShader9 * a_pShader)                                     = 0;
    virtual HRESULT GetPixelShader(IDirect3DPixelShader9 ** a_ppShader)                                   = 0;
    virtual HRESULT SetPixelShaderConstantF(TSU32 a_u32Start, TSF32 const * a_pfData, TSU32 a_u32Count4)  = 0;
    virtual HRESULT GetPixelShaderConstantF(TSU32 a_u32Start, TSF32 * a_pfData, TSU32 a_u32Count4)        = 0;
    virtual HRESULT SetPixelShaderConstantI(TSU32 a_u32Start, TSI32 const * a_piData, TSU32 a_u32Count4)  = 0;
    virtual HRESULT GetPixelShaderConstantI(TSU32 a_u32Start, TSI32 * a_piData, TSU32 a_u32Count4)        = 0;
    virtual HRESULT SetPixelShaderConstantB(TSU32 a_u32Start, TSI32 const * a_piData, TSU32 a_u32Count)   = 0;
    virtual HRESULT GetPixelShaderConstantB(TSU32 a_u32Start, TSI32 * a_piData, TSU32 a_u32Count)         = 0;

    // --- queries ---
    // A null out pointer only asks whether the type is supported.
    virtual HRESULT CreateQuery(D3DQUERYTYPE a_enuType, IDirect3DQuery9 ** a_ppQuery) = 0;
};

struct IDirect3D9 : IUnknown
{
    virtual TSU32   GetAdapterCount()                                                                          = 0;
    virtual HRESULT GetAdapterIdentifier(TSU32 a_u32Adapter, TSU32 a_u32Flags, D3DADAPTER_IDENTIFIER9 * a_pId) = 0;
    virtual TSU32   GetAdapterModeCount(TSU32 a_u32Adapter, D3DFORMAT a_enuFormat)                             = 0;
    virtual HRESULT EnumAdapterModes(TSU32 a_u32Adapter, D3DFORMAT a_enuFormat, TSU32 a_u32Mode,
                                     D3DDISPLAYMODE * a_pMode)                                                 = 0;
    virtual HRESULT GetAdapterDisplayMode(TSU32 a_u32Adapter, D3DDISPLAYMODE * a_pMode)                        = 0;
    virtual HRESULT CheckDeviceFormat(TSU32 a_u32Adapter, D3DDEVTYPE a_enuDeviceType, D3DFORMAT a_enuAdapterFormat,
                                      TSU32 a_u32Usage, D3DRESOURCETYPE a_enuResourceType,
                                      D3DFORMAT a_enuCheckFormat)                                              = 0;
    virtual HRESULT GetDeviceCaps(TSU32 a_u32Adapter, D3DDEVTYPE a_enuDeviceType, D3DCAPS9 * a_pCaps)          = 0;
    virtual HRESULT CreateDevice(TSU32 a_u32Adapter, D3DDEVTYPE a_enuDeviceType, struct HWND__ * a_hFocusWindow,
                                 TSU32 a_u32BehaviourFlags, D3DPRESENT_PARAMETERS * a_pParameters,
                                 IDirect3DDevice9 ** a_ppDevice)                                               = 0;
};

// The Direct3D object; null for another SDK version or while the test side
// has switched Direct3D off.
extern "C" D3D9_EXPORT IDirect3D9 * Direct3DCreate9(TSU32 a_u32SdkVersion);

#endif
