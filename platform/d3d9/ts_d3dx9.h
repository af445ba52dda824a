#ifndef TS_D3DX9_H_INCLUDED
#define TS_D3DX9_H_INCLUDED

// The D3DX 9 helpers the render device calls, with their platform names:
// memory buffers, the font, sprite and effect-pool objects a device keeps,
// the effect state manager interface, vertex-format sizes and the names of
// result codes. Our own declaration of the subset in use.
//
// The font, sprite and effect pool here are counted shells: they hold their
// device, count the loss and reset notifications they get, and a font or
// sprite that has not been told of a loss keeps a default-pool object of the
// device alive, so that a device reset fails until the owner has handed the
// loss on, as on the platform.

#include "d3d9_export.h"
#include "ts_d3d9.h"

constexpr TSU32 D3DX_DEFAULT   = 0xFFFFFFFFu;
constexpr TSU32 D3DX_FROM_FILE = 0xFFFFFFFDu;

struct ID3DXBuffer : IUnknown
{
    virtual void * GetBufferPointer() = 0;
    virtual TSU32  GetBufferSize()    = 0;
};

struct ID3DXFont : IUnknown
{
    virtual HRESULT GetDevice(IDirect3DDevice9 ** a_ppDevice) = 0;
    virtual HRESULT OnLostDevice()                            = 0;
    virtual HRESULT OnResetDevice()                           = 0;
};

struct ID3DXSprite : IUnknown
{
    virtual HRESULT GetDevice(IDirect3DDevice9 ** a_ppDevice) = 0;
    virtual HRESULT OnLostDevice()                            = 0;
    virtual HRESULT OnResetDevice()                           = 0;
};

struct ID3DXEffectPool : IUnknown
{
};

// What an effect calls instead of the device when it changes state.
struct ID3DXEffectStateManager : IUnknown
{
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE a_enuState, D3DMATRIX const * a_pMatrix)                  = 0;
    virtual HRESULT SetMaterial(D3DMATERIAL9 const * a_pMaterial)                                                = 0;
    virtual HRESULT SetLight(TSU32 a_u32Index, D3DLIGHT9 const * a_pLight)                                       = 0;
    virtual HRESULT LightEnable(TSU32 a_u32Index, TSI32 a_iEnable)                                               = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE a_enuState, TSU32 a_u32Value)                              = 0;
    virtual HRESULT SetTexture(TSU32 a_u32Stage, IDirect3DBaseTexture9 * a_pTexture)                             = 0;
    virtual HRESULT SetTextureStageState(TSU32 a_u32Stage, D3DTEXTURESTAGESTATETYPE a_enuType, TSU32 a_u32Value) = 0;
    virtual HRESULT SetSamplerState(TSU32 a_u32Sampler, D3DSAMPLERSTATETYPE a_enuType, TSU32 a_u32Value)         = 0;
    virtual HRESULT SetNPatchMode(TSF32 a_fSegments)                                                             = 0;
    virtual HRESULT SetFVF(TSU32 a_u32FVF)                                                                       = 0;
    virtual HRESULT SetVertexShader(IDirect3DVertexShader9 * a_pShader)                                          = 0;
    virtual HRESULT SetVertexShaderConstantF(TSU32 a_u32Register, TSF32 const * a_pfData, TSU32 a_u32Count)      = 0;
    virtual HRESULT SetVertexShaderConstantI(TSU32 a_u32Register, TSI32 const * a_piData, TSU32 a_u32Count)      = 0;
    virtual HRESULT SetVertexShaderConstantB(TSU32 a_u32Register, TSI32 const * a_piData, TSU32 a_u32Count)      = 0;
    virtual HRESULT SetPixelShader(IDirect3DPixelShader9 * a_pShader)                                            = 0;
    virtual HRESULT SetPixelShaderConstantF(TSU32 a_u32Register, TSF32 const * a_pfData, TSU32 a_u32Count)       = 0;
    virtual HRESULT SetPixelShaderConstantI(TSU32 a_u32Register, TSI32 const * a_piData, TSU32 a_u32Count)       = 0;
    virtual HRESULT SetPixelShaderConstantB(TSU32 a_u32Register, TSI32 const * a_piData, TSU32 a_u32Count)       = 0;
};

// A buffer of `a_u32Size` zeroed bytes.
extern "C" D3D9_EXPORT HRESULT D3DXCreateBuffer(TSU32 a_u32Size, ID3DXBuffer ** a_ppBuffer);

extern "C" D3D9_EXPORT HRESULT D3DXCreateFontA(IDirect3DDevice9 * a_pDevice, TSI32 a_iHeight, TSU32 a_u32Width,
                                               TSU32 a_u32Weight, TSU32 a_u32MipLevels, TSI32 a_iItalic,
                                               TSU32 a_u32CharSet, TSU32 a_u32OutputPrecision, TSU32 a_u32Quality,
                                               TSU32 a_u32PitchAndFamily, char const * a_pcFaceName,
                                               ID3DXFont ** a_ppFont);
extern "C" D3D9_EXPORT HRESULT D3DXCreateSprite(IDirect3DDevice9 * a_pDevice, ID3DXSprite ** a_ppSprite);
extern "C" D3D9_EXPORT HRESULT D3DXCreateEffectPool(ID3DXEffectPool ** a_ppPool);

// The bytes of one vertex of a flexible vertex format; 0 for a format
// without a position.
extern "C" D3D9_EXPORT TSU32 D3DXGetFVFVertexSize(TSU32 a_u32FVF);

// The name of a result code ("D3DERR_INVALIDCALL"), "Unknown" for a code
// without one.
extern "C" D3D9_EXPORT char const * DXGetErrorString9A(HRESULT a_Result);

#endif
