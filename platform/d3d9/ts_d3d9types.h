/*
 * Supplies compile-time constants, plain records and small constexpr helpers for talking to
 * Direct3D 9; nothing here owns memory or runs by itself. Results come back as signed 32-bit codes
 * that are sorted into success and failure by sign. The enums fix their underlying type to 32
 * bits, so they fill exactly one slot inside the records and can also carry codes that have no
 * named member. The records cross the device interface as raw memory, so field order, width and
 * padding are part of the contract, while field names are not. Capability words read from a device
 * are meant to be compared with the packed values the helpers build.
 */
#ifndef TS_D3D9TYPES_H_INCLUDED
#define TS_D3D9TYPES_H_INCLUDED

// The values and records of the Direct3D 9 interface that the render device
// speaks: result codes, formats, state codes, pools, usages, lock flags and
// the records passed through the device calls. Every number is the one the
// platform gives it, so that values the engine passes through unchanged
// (formats, render-state codes, clear flags, behaviour flags) mean the same
// here. This is our own declaration of the subset the engine uses; a caller
// that needs more adds it here, with the platform's value.

#include "bedrock/kernel/ts_types.h"
#include "bedrock/kernel/ts_windows.h"

// --- results -------------------------------------------------------------------

typedef TSI32 HRESULT;

// The codes are written as unsigned hex because a literal such as 0x8876086C does not fit a signed
// 32-bit integer. The cast keeps the bit pattern, so that code becomes -2005530516, and the set
// top bit is what makes it a failure.
constexpr HRESULT g_MakeD3DResult(TSU32 a_u32Code)
{
    return static_cast<HRESULT>(a_u32Code);
}

constexpr HRESULT S_OK                       = 0;
// Same value as S_OK, so a switch over results cannot have a case label for both.
constexpr HRESULT D3D_OK                     = 0;
// A success code, although its name suggests otherwise: SUCCEEDED(S_FALSE) is true. Code that must
// tell it from S_OK, such as polling a query whose data is not ready yet, has to compare the value
// itself.
constexpr HRESULT S_FALSE                    = 1;
constexpr HRESULT E_FAIL                     = g_MakeD3DResult(0x80004005u);
constexpr HRESULT E_NOTIMPL                  = g_MakeD3DResult(0x80004001u);
constexpr HRESULT E_NOINTERFACE              = g_MakeD3DResult(0x80004002u);
constexpr HRESULT E_POINTER                  = g_MakeD3DResult(0x80004003u);
// The 0x8007 prefix wraps a Win32 error number in the low 16 bits: 0x57 is error 87, and 0x0E in
// the next code is error 14.
constexpr HRESULT E_INVALIDARG               = g_MakeD3DResult(0x80070057u);
constexpr HRESULT E_OUTOFMEMORY              = g_MakeD3DResult(0x8007000Eu);
constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT  = g_MakeD3DResult(0x88760818u);
constexpr HRESULT D3DERR_DRIVERINTERNALERROR = g_MakeD3DResult(0x88760827u);
constexpr HRESULT D3DERR_NOTFOUND            = g_MakeD3DResult(0x88760866u);
constexpr HRESULT D3DERR_MOREDATA            = g_MakeD3DResult(0x88760867u);
// This code and the next call for different reactions. While the device is lost the caller can
// just wait and ask again; once it reports not reset, the caller can release its default-pool
// resources and reset it.
constexpr HRESULT D3DERR_DEVICELOST          = g_MakeD3DResult(0x88760868u);
constexpr HRESULT D3DERR_DEVICENOTRESET      = g_MakeD3DResult(0x88760869u);
constexpr HRESULT D3DERR_NOTAVAILABLE        = g_MakeD3DResult(0x8876086Au);
constexpr HRESULT D3DERR_INVALIDDEVICE       = g_MakeD3DResult(0x8876086Bu);
constexpr HRESULT D3DERR_INVALIDCALL         = g_MakeD3DResult(0x8876086Cu);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY    = g_MakeD3DResult(0x8876017Cu);
constexpr HRESULT D3DXERR_INVALIDDATA        = g_MakeD3DResult(0x88760B59u);

// Tests the sign rather than equality with zero, so positive codes such as S_FALSE count as
// success. Together with FAILED it splits the whole range: exactly one of the two is true for a
// given value.
constexpr bool SUCCEEDED(HRESULT a_Result)
{
    return a_Result >= 0;
}
constexpr bool FAILED(HRESULT a_Result)
{
    return a_Result < 0;
}

// Handed to Direct3DCreate9, which returns null when it does not accept the version, so this is
// not a number to raise freely.
constexpr TSU32 D3D_SDK_VERSION    = 32;
constexpr TSU32 D3DADAPTER_DEFAULT = 0;

// --- formats -------------------------------------------------------------------

constexpr TSU32 g_MakeFourCC(char a_c0, char a_c1, char a_c2, char a_c3)
{
    // The first character lands in the lowest byte, so on a little-endian machine the code reads
    // in order in memory: 'D','X','T','1' gives 0x31545844. Each char goes through TSU8 first
    // because plain char may be signed; a character above 0x7F would otherwise sign-extend and
    // overwrite the bytes above it.
    return static_cast<TSU32>(static_cast<TSU8>(a_c0)) | (static_cast<TSU32>(static_cast<TSU8>(a_c1)) << 8) |
           (static_cast<TSU32>(static_cast<TSU8>(a_c2)) << 16) | (static_cast<TSU32>(static_cast<TSU8>(a_c3)) << 24);
}

// Two kinds of number share this enum: small platform indices and four-character codes that use
// all 32 bits, so a value cannot serve as a direct table index. The uncompressed colour names list
// channels from the highest bits to the lowest; A8R8G8B8 therefore lies in little-endian memory as
// blue, green, red, alpha.
enum D3DFORMAT : TSU32
{
    D3DFMT_UNKNOWN       = 0,
    D3DFMT_R8G8B8        = 20,
    D3DFMT_A8R8G8B8      = 21,
    D3DFMT_X8R8G8B8      = 22,
    D3DFMT_R5G6B5        = 23,
    D3DFMT_X1R5G5B5      = 24,
    D3DFMT_A1R5G5B5      = 25,
    D3DFMT_A4R4G4B4      = 26,
    D3DFMT_R3G3B2        = 27,
    D3DFMT_A8            = 28,
    D3DFMT_A8R3G3B2      = 29,
    D3DFMT_X4R4G4B4      = 30,
    D3DFMT_A2B10G10R10   = 31,
    D3DFMT_A8B8G8R8      = 32,
    D3DFMT_X8B8G8R8      = 33,
    D3DFMT_G16R16        = 34,
    D3DFMT_A2R10G10B10   = 35,
    D3DFMT_A16B16G16R16  = 36,
    D3DFMT_A8P8          = 40,
    D3DFMT_P8            = 41,
    D3DFMT_L8            = 50,
    D3DFMT_A8L8          = 51,
    D3DFMT_A4L4          = 52,
    D3DFMT_V8U8          = 60,
    D3DFMT_L6V5U5        = 61,
    D3DFMT_X8L8V8U8      = 62,
    D3DFMT_Q8W8V8U8      = 63,
    D3DFMT_V16U16        = 64,
    D3DFMT_A2W10V10U10   = 67,
    D3DFMT_UYVY          = g_MakeFourCC('U', 'Y', 'V', 'Y'),
    D3DFMT_R8G8_B8G8     = g_MakeFourCC('R', 'G', 'B', 'G'),
    D3DFMT_YUY2          = g_MakeFourCC('Y', 'U', 'Y', '2'),
    D3DFMT_G8R8_G8B8     = g_MakeFourCC('G', 'R', 'G', 'B'),
    D3DFMT_DXT1          = g_MakeFourCC('D', 'X', 'T', '1'),
    // Compare with INDEX16 when turning a byte size into an index count: 1200 bytes hold 600
    // 16-bit indices but 300 32-bit ones.
    D3DFMT_DXT2          = g_MakeFourCC('D', 'X', 'T', '2'),
    D3DFMT_DXT3          = g_MakeFourCC('D', 'X', 'T', '3'),
    D3DFMT_DXT4          = g_MakeFourCC('D', 'X', 'T', '4'),
    D3DFMT_DXT5          = g_MakeFourCC('D', 'X', 'T', '5'),
    D3DFMT_D16_LOCKABLE  = 70,
    D3DFMT_D32           = 71,
    D3DFMT_D15S1         = 73,
    D3DFMT_D24S8         = 75,
    D3DFMT_D24X8         = 77,
    D3DFMT_D24X4S4       = 79,
    D3DFMT_D16           = 80,
    D3DFMT_L16           = 81,
    D3DFMT_D32F_LOCKABLE = 82,
    D3DFMT_D24FS8        = 83,
    D3DFMT_VERTEXDATA    = 100,
    D3DFMT_INDEX16       = 101,
    D3DFMT_INDEX32       = 102,
    D3DFMT_Q16W16V16U16  = 110,
    D3DFMT_R16F          = 111,
    D3DFMT_G16R16F       = 112,
    D3DFMT_A16B16G16R16F = 113,
    D3DFMT_R32F          = 114,
    D3DFMT_G32R32F       = 115,
    D3DFMT_A32B32G32R32F = 116,
    D3DFMT_CxV8U8        = 117
};

// --- device and presentation ---------------------------------------------------

enum D3DDEVTYPE : TSU32
{
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
    D3DDEVTYPE_SW  = 3
};

// Apart from 0 and 1 the value is the sample count itself. NONMASKABLE is not one sample: there
// the accompanying quality level selects the actual mode.
enum D3DMULTISAMPLE_TYPE : TSU32
{
    D3DMULTISAMPLE_NONE        = 0,
    D3DMULTISAMPLE_NONMASKABLE = 1,
    D3DMULTISAMPLE_2_SAMPLES   = 2,
    D3DMULTISAMPLE_4_SAMPLES   = 4,
    D3DMULTISAMPLE_16_SAMPLES  = 16
};

enum D3DSWAPEFFECT : TSU32
{
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP    = 2,
    D3DSWAPEFFECT_COPY    = 3
};

constexpr TSU32 D3DPRESENT_INTERVAL_DEFAULT   = 0;
constexpr TSU32 D3DPRESENT_INTERVAL_ONE       = 1;
// The top bit alone, not a large count, so intervals must not be ordered by size: this one means
// no waiting, yet it compares greater than INTERVAL_ONE.
constexpr TSU32 D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

// Independent bits to be joined with OR, except that software, hardware and mixed vertex
// processing are alternatives, of which a device creation names one. PUREDEVICE goes with hardware
// processing.
constexpr TSU32 D3DCREATE_FPU_PRESERVE              = 0x00000002u;
constexpr TSU32 D3DCREATE_MULTITHREADED             = 0x00000004u;
constexpr TSU32 D3DCREATE_PUREDEVICE                = 0x00000010u;
constexpr TSU32 D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x00000020u;
constexpr TSU32 D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x00000040u;
constexpr TSU32 D3DCREATE_MIXED_VERTEXPROCESSING    = 0x00000080u;

enum D3DBACKBUFFER_TYPE : TSU32
{
    D3DBACKBUFFER_TYPE_MONO = 0
};

// Gamma ramp flags.
constexpr TSU32 D3DSGR_NO_CALIBRATION = 0;
constexpr TSU32 D3DSGR_CALIBRATE      = 1;

// Read by the platform by offset, so new fields cannot be inserted. The window pointer is the one
// member whose size depends on the build: the record takes 56 bytes with 32-bit pointers and 64
// with 64-bit ones, where four bytes of padding precede the pointer.
struct D3DPRESENT_PARAMETERS
{
    TSU32               BackBufferWidth;
    TSU32               BackBufferHeight;
    D3DFORMAT           BackBufferFormat;
    TSU32               BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    TSU32               MultiSampleQuality;
    D3DSWAPEFFECT       SwapEffect;
    // Spelled as a pointer to a struct tag, which needs no definition of that struct here.
    struct HWND__ *     hDeviceWindow;
    // A 32-bit integer used as a truth value, as is the next field. Changing either to bool would
    // shift the fields behind it.
    TSI32               Windowed;
    TSI32               EnableAutoDepthStencil;
    D3DFORMAT           AutoDepthStencilFormat;
    TSU32               Flags;
    TSU32               FullScreen_RefreshRateInHz;
    TSU32               PresentationInterval;
};

struct D3DDISPLAYMODE
{
    TSU32     Width;
    TSU32     Height;
    TSU32     RefreshRate;
    D3DFORMAT Format;
};

struct D3DADAPTER_IDENTIFIER9
{
    char  Driver[512];
    char  Description[512];
    char  DeviceName[32];
    // Rebuild the full number as (high << 32) | low, widening the high half to 64 bits before the
    // shift. Each half in turn packs two 16-bit parts of the four-part version.
    TSU32 DriverVersionLowPart; // the 64-bit driver version, low half first
    TSU32 DriverVersionHighPart;
    TSU32 VendorId;
    TSU32 DeviceId;
    TSU32 SubSysId;
    TSU32 Revision;
    TSU8  DeviceIdentifier[16];
    TSU32 WHQLLevel;
};

struct D3DVSHADERCAPS2_0
{
    TSU32 Caps;
    TSI32 DynamicFlowControlDepth;
    TSI32 NumTemps;
    TSI32 StaticFlowControlDepth;
};

struct D3DPSHADERCAPS2_0
{
    TSU32 Caps;
    TSI32 DynamicFlowControlDepth;
    TSI32 NumTemps;
    TSI32 StaticFlowControlDepth;
    TSI32 NumInstructionSlots;
};

// The shader version words: bits 8-15 the major, bits 0-7 the minor version.
constexpr TSU32 D3DPS_VERSION(TSU32 a_u32Major, TSU32 a_u32Minor)
{
    // The upper 16 bits tag the word as a pixel shader version, while vertex shader versions carry
    // 0xFFFE. D3DPS_VERSION(3, 0) is 0xFFFF0300. With equal tags, a plain >= orders versions
    // correctly; comparing a pixel word with a vertex word is meaningless, since the tag decides.
    // The arguments are not masked, so each must stay below 256 or it spills into its neighbour.
    return 0xFFFF0000u | (a_u32Major << 8) | a_u32Minor;
}
constexpr TSU32 D3DVS_VERSION(TSU32 a_u32Major, TSU32 a_u32Minor)
{
    return 0xFFFE0000u | (a_u32Major << 8) | a_u32Minor;
}
constexpr TSU32 D3DSHADER_VERSION_MAJOR(TSU32 a_u32Version)
{
    // The mask drops the tag, so this works for both shader kinds: 0xFFFE0300 shifted by 8 is
    // 0x00FFFE03, and its low byte is 3.
    return (a_u32Version >> 8) & 0xFF;
}

// Filled in by the platform as one block. The first two fields take 8 bytes, so the part beginning
// at Caps is 296 of the 304 bytes; a copy that starts there must use that smaller size.
struct D3DCAPS9
{
    D3DDEVTYPE        DeviceType;
    TSU32             AdapterOrdinal;
    TSU32             Caps; // the record the engine keeps starts here
    TSU32             Caps2;
    TSU32             Caps3;
    TSU32             PresentationIntervals;
    TSU32             CursorCaps;
    TSU32             DevCaps;
    TSU32             PrimitiveMiscCaps;
    TSU32             RasterCaps;
    TSU32             ZCmpCaps;
    TSU32             SrcBlendCaps;
    TSU32             DestBlendCaps;
    TSU32             AlphaCmpCaps;
    TSU32             ShadeCaps;
    TSU32             TextureCaps;
    TSU32             TextureFilterCaps;
    TSU32             CubeTextureFilterCaps;
    TSU32             VolumeTextureFilterCaps;
    TSU32             TextureAddressCaps;
    TSU32             VolumeTextureAddressCaps;
    TSU32             LineCaps;
    TSU32             MaxTextureWidth;
    TSU32             MaxTextureHeight;
    TSU32             MaxVolumeExtent;
    TSU32             MaxTextureRepeat;
    TSU32             MaxTextureAspectRatio;
    TSU32             MaxAnisotropy;
    TSF32             MaxVertexW;
    TSF32             GuardBandLeft;
    TSF32             GuardBandTop;
    TSF32             GuardBandRight;
    TSF32             GuardBandBottom;
    TSF32             ExtentsAdjust;
    TSU32             StencilCaps;
    TSU32             FVFCaps;
    TSU32             TextureOpCaps;
    TSU32             MaxTextureBlendStages;
    TSU32             MaxSimultaneousTextures;
    TSU32             VertexProcessingCaps;
    TSU32             MaxActiveLights;
    TSU32             MaxUserClipPlanes;
    TSU32             MaxVertexBlendMatrices;
    TSU32             MaxVertexBlendMatrixIndex;
    TSF32             MaxPointSize;
    TSU32             MaxPrimitiveCount;
    // Also tells whether 32-bit indices are usable: a value above 0xFFFF means the device can
    // address more vertices than a 16-bit index reaches.
    TSU32             MaxVertexIndex;
    TSU32             MaxStreams;
    TSU32             MaxStreamStride;
    // Compare with D3DVS_VERSION words, and PixelShaderVersion with D3DPS_VERSION words, because
    // the tags in the upper halves differ.
    TSU32             VertexShaderVersion;
    TSU32             MaxVertexShaderConst;
    TSU32             PixelShaderVersion;
    TSF32             PixelShader1xMaxValue;
    TSU32             DevCaps2;
    TSF32             MaxNpatchTessellationLevel;
    TSU32             Reserved5;
    TSU32             MasterAdapterOrdinal;
    TSU32             AdapterOrdinalInGroup;
    TSU32             NumberOfAdaptersInGroup;
    TSU32             DeclTypes;
    TSU32             NumSimultaneousRTs;
    TSU32             StretchRectFilterCaps;
    D3DVSHADERCAPS2_0 VS20Caps;
    D3DPSHADERCAPS2_0 PS20Caps;
    TSU32             VertexTextureFilterCaps;
    TSU32             MaxVShaderInstructionsExecuted;
    TSU32             MaxPShaderInstructionsExecuted;
    TSU32             MaxVertexShader30InstructionSlots;
    TSU32             MaxPixelShader30InstructionSlots;
};
// Catches a field that was added, dropped or resized: 62 four-byte fields make 248 bytes, the two
// shader records add 16 and 20, and the last five fields add 20. It does not notice two fields of
// equal size being swapped.
static_assert(sizeof(D3DCAPS9) == 304, "the capability record keeps the platform's size");

// --- state codes ---------------------------------------------------------------

enum D3DRENDERSTATETYPE : TSU32
{
    D3DRS_ZENABLE                    = 7,
    D3DRS_FILLMODE                   = 8,
    D3DRS_SHADEMODE                  = 9,
    D3DRS_ZWRITEENABLE               = 14,
    D3DRS_ALPHATESTENABLE            = 15,
    D3DRS_LASTPIXEL                  = 16,
    D3DRS_SRCBLEND                   = 19,
    D3DRS_DESTBLEND                  = 20,
    D3DRS_CULLMODE                   = 22,
    D3DRS_ZFUNC                      = 23,
    D3DRS_ALPHAREF                   = 24,
    D3DRS_ALPHAFUNC                  = 25,
    D3DRS_DITHERENABLE               = 26,
    D3DRS_ALPHABLENDENABLE           = 27,
    D3DRS_FOGENABLE                  = 28,
    D3DRS_SPECULARENABLE             = 29,
    D3DRS_FOGCOLOR                   = 34,
    D3DRS_FOGTABLEMODE               = 35,
    D3DRS_FOGSTART                   = 36,
    D3DRS_FOGEND                     = 37,
    D3DRS_FOGDENSITY                 = 38,
    D3DRS_RANGEFOGENABLE             = 48,
    D3DRS_STENCILENABLE              = 52,
    D3DRS_STENCILFAIL                = 53,
    D3DRS_STENCILZFAIL               = 54,
    D3DRS_STENCILPASS                = 55,
    D3DRS_STENCILFUNC                = 56,
    D3DRS_STENCILREF                 = 57,
    D3DRS_STENCILMASK                = 58,
    D3DRS_STENCILWRITEMASK           = 59,
    D3DRS_TEXTUREFACTOR              = 60,
    D3DRS_WRAP0                      = 128,
    D3DRS_WRAP7                      = 135,
    D3DRS_CLIPPING                   = 136,
    D3DRS_LIGHTING                   = 137,
    D3DRS_AMBIENT                    = 139,
    D3DRS_FOGVERTEXMODE              = 140,
    D3DRS_COLORVERTEX                = 141,
    D3DRS_LOCALVIEWER                = 142,
    D3DRS_NORMALIZENORMALS           = 143,
    D3DRS_DIFFUSEMATERIALSOURCE      = 145,
    D3DRS_SPECULARMATERIALSOURCE     = 146,
    D3DRS_AMBIENTMATERIALSOURCE      = 147,
    D3DRS_EMISSIVEMATERIALSOURCE     = 148,
    D3DRS_VERTEXBLEND                = 151,
    D3DRS_CLIPPLANEENABLE            = 152,
    D3DRS_POINTSIZE                  = 154,
    D3DRS_POINTSIZE_MIN              = 155,
    D3DRS_POINTSPRITEENABLE          = 156,
    D3DRS_POINTSCALEENABLE           = 157,
    D3DRS_POINTSCALE_A               = 158,
    D3DRS_POINTSCALE_B               = 159,
    D3DRS_POINTSCALE_C               = 160,
    D3DRS_MULTISAMPLEANTIALIAS       = 161,
    D3DRS_MULTISAMPLEMASK            = 162,
    D3DRS_PATCHEDGESTYLE             = 163,
    D3DRS_DEBUGMONITORTOKEN          = 165,
    D3DRS_POINTSIZE_MAX              = 166,
    D3DRS_INDEXEDVERTEXBLENDENABLE   = 167,
    D3DRS_COLORWRITEENABLE           = 168,
    D3DRS_TWEENFACTOR                = 170,
    D3DRS_BLENDOP                    = 171,
    D3DRS_POSITIONDEGREE             = 172,
    D3DRS_NORMALDEGREE               = 173,
    D3DRS_SCISSORTESTENABLE          = 174,
    D3DRS_SLOPESCALEDEPTHBIAS        = 175,
    D3DRS_ANTIALIASEDLINEENABLE      = 176,
    D3DRS_MINTESSELLATIONLEVEL       = 178,
    D3DRS_MAXTESSELLATIONLEVEL       = 179,
    D3DRS_ADAPTIVETESS_X             = 180,
    D3DRS_ADAPTIVETESS_Y             = 181,
    D3DRS_ADAPTIVETESS_Z             = 182,
    D3DRS_ADAPTIVETESS_W             = 183,
    D3DRS_ENABLEADAPTIVETESSELLATION = 184,
    D3DRS_TWOSIDEDSTENCILMODE        = 185,
    D3DRS_CCW_STENCILFAIL            = 186,
    D3DRS_CCW_STENCILZFAIL           = 187,
    D3DRS_CCW_STENCILPASS            = 188,
    D3DRS_CCW_STENCILFUNC            = 189,
    // Write masks are not contiguous across render targets: target 0 uses code 168, while targets
    // 1 to 3 use 189 plus the target number.
    D3DRS_COLORWRITEENABLE1          = 190,
    D3DRS_COLORWRITEENABLE2          = 191,
    D3DRS_COLORWRITEENABLE3          = 192,
    D3DRS_BLENDFACTOR                = 193,
    D3DRS_SRGBWRITEENABLE            = 194,
    D3DRS_DEPTHBIAS                  = 195,
    // The wrap states come in two runs. Sets 0 to 7 are 128 + n, but sets 8 to 15 are 190 + n, so
    // counting on from WRAP7 would hit CLIPPING at 136.
    D3DRS_WRAP8                      = 198,
    D3DRS_WRAP15                     = 205,
    // Switches on the three states that follow; while it is off, alpha blends with the same
    // factors and operation as colour.
    D3DRS_SEPARATEALPHABLENDENABLE   = 206,
    D3DRS_SRCBLENDALPHA              = 207,
    D3DRS_DESTBLENDALPHA             = 208,
    D3DRS_BLENDOPALPHA               = 209
};

enum D3DSAMPLERSTATETYPE : TSU32
{
    D3DSAMP_ADDRESSU      = 1,
    D3DSAMP_ADDRESSV      = 2,
    D3DSAMP_ADDRESSW      = 3,
    D3DSAMP_BORDERCOLOR   = 4,
    D3DSAMP_MAGFILTER     = 5,
    D3DSAMP_MINFILTER     = 6,
    D3DSAMP_MIPFILTER     = 7,
    D3DSAMP_MIPMAPLODBIAS = 8,
    D3DSAMP_MAXMIPLEVEL   = 9,
    D3DSAMP_MAXANISOTROPY = 10,
    D3DSAMP_SRGBTEXTURE   = 11,
    D3DSAMP_ELEMENTINDEX  = 12,
    D3DSAMP_DMAPOFFSET    = 13
};

// Codes in this enum, the sampler enum and the render-state enum overlap; 7 is BUMPENVMAT00 here,
// MIPFILTER for samplers and ZENABLE for render states. A cache must keep the three kinds apart.
enum D3DTEXTURESTAGESTATETYPE : TSU32
{
    D3DTSS_COLOROP               = 1,
    D3DTSS_COLORARG1             = 2,
    D3DTSS_COLORARG2             = 3,
    D3DTSS_ALPHAOP               = 4,
    D3DTSS_ALPHAARG1             = 5,
    D3DTSS_ALPHAARG2             = 6,
    D3DTSS_BUMPENVMAT00          = 7,
    D3DTSS_BUMPENVMAT01          = 8,
    D3DTSS_BUMPENVMAT10          = 9,
    D3DTSS_BUMPENVMAT11          = 10,
    D3DTSS_TEXCOORDINDEX         = 11,
    D3DTSS_BUMPENVLSCALE         = 22,
    D3DTSS_BUMPENVLOFFSET        = 23,
    D3DTSS_TEXTURETRANSFORMFLAGS = 24,
    D3DTSS_COLORARG0             = 26,
    D3DTSS_ALPHAARG0             = 27,
    D3DTSS_RESULTARG             = 28,
    D3DTSS_CONSTANT              = 32
};

// Sparse on purpose of the interface: texture matrices occupy 16 to 23 and world matrices start at
// 256, so the raw code makes a wasteful array index.
enum D3DTRANSFORMSTATETYPE : TSU32
{
    D3DTS_VIEW       = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_TEXTURE0   = 16,
    D3DTS_TEXTURE7   = 23,
    D3DTS_WORLD      = 256
};
constexpr D3DTRANSFORMSTATETYPE D3DTS_WORLDMATRIX(TSU32 a_u32Index)
{
    // Index 0 gives D3DTS_WORLD itself and index 3 gives 259. Results past 256 have no enumerator,
    // which is still well defined because the enum has a fixed 32-bit underlying type. The index
    // is not checked against the device's MaxVertexBlendMatrixIndex.
    return static_cast<D3DTRANSFORMSTATETYPE>(256 + a_u32Index);
}

// Values of a few states.
constexpr TSU32 D3DFILL_POINT        = 1;
constexpr TSU32 D3DFILL_WIREFRAME    = 2;
constexpr TSU32 D3DFILL_SOLID        = 3;
constexpr TSU32 D3DSHADE_FLAT        = 1;
constexpr TSU32 D3DSHADE_GOURAUD     = 2;
constexpr TSU32 D3DCULL_NONE         = 1;
constexpr TSU32 D3DCULL_CW           = 2;
constexpr TSU32 D3DCULL_CCW          = 3;
// Comparison codes are a three-bit mask plus one, with less = 1, equal = 2 and greater = 4. NEVER
// is 0 + 1, LESSEQUAL is 3 + 1 and ALWAYS is 7 + 1. Zero is therefore no valid comparison.
constexpr TSU32 D3DCMP_NEVER         = 1;
constexpr TSU32 D3DCMP_LESSEQUAL     = 4;
constexpr TSU32 D3DCMP_ALWAYS        = 8;
constexpr TSU32 D3DBLEND_ZERO        = 1;
constexpr TSU32 D3DBLEND_ONE         = 2;
constexpr TSU32 D3DBLEND_SRCALPHA    = 5;
constexpr TSU32 D3DBLEND_INVSRCALPHA = 6;
constexpr TSU32 D3DSTENCILOP_KEEP    = 1;
// Ends the texture stage chain: stages after the first one with this colour operation are not
// evaluated.
constexpr TSU32 D3DTOP_DISABLE       = 1;
constexpr TSU32 D3DTOP_SELECTARG1    = 2;
constexpr TSU32 D3DTOP_MODULATE      = 4;
constexpr TSU32 D3DTA_CURRENT        = 1;
constexpr TSU32 D3DTA_TEXTURE        = 2;
constexpr TSU32 D3DTADDRESS_WRAP     = 1;
constexpr TSU32 D3DTEXF_NONE         = 0;
constexpr TSU32 D3DTEXF_POINT        = 1;
constexpr TSU32 D3DTEXF_LINEAR       = 2;
constexpr TSU32 D3DTEXF_ANISOTROPIC  = 3;
constexpr TSU32 D3DMCS_MATERIAL      = 0;
constexpr TSU32 D3DMCS_COLOR1        = 1;
constexpr TSU32 D3DMCS_COLOR2        = 2;
constexpr TSU32 D3DBLENDOP_ADD       = 1;

// --- resources -----------------------------------------------------------------

enum D3DPOOL : TSU32
{
    D3DPOOL_DEFAULT   = 0,
    D3DPOOL_MANAGED   = 1,
    D3DPOOL_SYSTEMMEM = 2,
    D3DPOOL_SCRATCH   = 3
};

enum D3DRESOURCETYPE : TSU32
{
    D3DRTYPE_SURFACE       = 1,
    D3DRTYPE_VOLUME        = 2,
    D3DRTYPE_TEXTURE       = 3,
    D3DRTYPE_VOLUMETEXTURE = 4,
    D3DRTYPE_CUBETEXTURE   = 5,
    D3DRTYPE_VERTEXBUFFER  = 6,
    D3DRTYPE_INDEXBUFFER   = 7
};

constexpr TSU32 D3DUSAGE_RENDERTARGET  = 0x00000001u;
constexpr TSU32 D3DUSAGE_DEPTHSTENCIL  = 0x00000002u;
constexpr TSU32 D3DUSAGE_WRITEONLY     = 0x00000008u;
// Goes with the DISCARD and NOOVERWRITE lock flags below, and cannot be combined with the managed
// pool.
constexpr TSU32 D3DUSAGE_DYNAMIC       = 0x00000200u;
constexpr TSU32 D3DUSAGE_AUTOGENMIPMAP = 0x00000400u;

constexpr TSU32 D3DLOCK_READONLY    = 0x00000010u;
constexpr TSU32 D3DLOCK_NOSYSLOCK   = 0x00000800u;
// A promise by the caller not to touch data that earlier draws may still read, so the lock need
// not wait. The usual streaming pattern appends with this flag and, when the buffer is full,
// starts again at offset 0 with DISCARD, which gives up the old contents.
constexpr TSU32 D3DLOCK_NOOVERWRITE = 0x00001000u;
constexpr TSU32 D3DLOCK_DISCARD     = 0x00002000u;

constexpr TSU32 D3DCLEAR_TARGET  = 0x00000001u;
constexpr TSU32 D3DCLEAR_ZBUFFER = 0x00000002u;
constexpr TSU32 D3DCLEAR_STENCIL = 0x00000004u;

// Stream frequency dividers: bit 30 marks the indexed geometry stream, bit 31
// a stream of instance data.
constexpr TSU32 D3DSTREAMSOURCE_INDEXEDDATA  = 0x40000000u;
// The marker bit is joined with a number in the low bits: the instance count on the geometry
// stream, the step rate on the instance stream. For 100 instances these are 0x40000064 and
// 0x80000001. The setting stays on the stream, so it has to be put back to 1 before ordinary
// draws.
constexpr TSU32 D3DSTREAMSOURCE_INSTANCEDATA = 0x80000000u;

// Draw calls count primitives, not vertices: n triangles need 3n vertices or indices as a list but
// n + 2 as a strip or fan.
enum D3DPRIMITIVETYPE : TSU32
{
    D3DPT_POINTLIST     = 1,
    D3DPT_LINELIST      = 2,
    D3DPT_LINESTRIP     = 3,
    D3DPT_TRIANGLELIST  = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN   = 6
};

enum D3DQUERYTYPE : TSU32
{
    D3DQUERYTYPE_EVENT     = 8,
    D3DQUERYTYPE_OCCLUSION = 9
};

// END closes a query and BEGIN opens one. An occlusion query needs both around the draws it
// counts, while an event query takes END alone. GETDATA_FLUSH has the same value as END but
// belongs to the call that fetches the result.
constexpr TSU32 D3DISSUE_END     = 1u << 0;
constexpr TSU32 D3DISSUE_BEGIN   = 1u << 1;
constexpr TSU32 D3DGETDATA_FLUSH = 1u << 0;

// Flexible vertex format bits.
constexpr TSU32 D3DFVF_XYZ               = 0x002u;
constexpr TSU32 D3DFVF_XYZRHW            = 0x004u;
constexpr TSU32 D3DFVF_XYZB1             = 0x006u;
constexpr TSU32 D3DFVF_XYZB5             = 0x00Eu;
constexpr TSU32 D3DFVF_XYZW              = 0x4002u;
// Position types are codes within this mask, not separate flags. XYZB1 (0x006) contains the bits
// of both XYZ (0x002) and XYZRHW (0x004), so mask first and compare for equality. From XYZB1 to
// XYZB5 the number of blend weights is (code - 4) / 2, giving 1 for 0x006 and 5 for 0x00E.
constexpr TSU32 D3DFVF_POSITION_MASK     = 0x400Eu;
constexpr TSU32 D3DFVF_NORMAL            = 0x010u;
constexpr TSU32 D3DFVF_PSIZE             = 0x020u;
constexpr TSU32 D3DFVF_DIFFUSE           = 0x040u;
constexpr TSU32 D3DFVF_SPECULAR          = 0x080u;
constexpr TSU32 D3DFVF_TEXCOUNT_MASK     = 0xF00u;
// Mask with TEXCOUNT_MASK and then shift: 0x112 holds a position, a normal and one texture set,
// which makes 12 + 12 + 8 = 32 bytes per vertex with two-float coordinates.
constexpr TSU32 D3DFVF_TEXCOUNT_SHIFT    = 8;
constexpr TSU32 D3DFVF_LASTBETA_UBYTE4   = 0x1000u;
constexpr TSU32 D3DFVF_LASTBETA_D3DCOLOR = 0x8000u;
// The two bits of texture set i at bit 16 + 2i: 0 two floats, 1 three, 2
// four, 3 one.
constexpr TSU32 D3DFVF_TEXTUREFORMAT1 = 3;
constexpr TSU32 D3DFVF_TEXTUREFORMAT2 = 0;
constexpr TSU32 D3DFVF_TEXTUREFORMAT3 = 1;
constexpr TSU32 D3DFVF_TEXTUREFORMAT4 = 2;
constexpr TSU32 D3DFVF_TEXCOORDSIZE(TSU32 a_u32Format, TSU32 a_u32Set)
{
    // Format 3 (one float) for set 1 gives 3 << 18, or 0xC0000. Two-float sets contribute zero
    // bits, so they may be left out of the OR. The set must be 0 to 7: set 8 would shift a 32-bit
    // value by 32, which is undefined.
    return a_u32Format << (16 + 2 * a_u32Set);
}

// --- records -------------------------------------------------------------------

struct D3DVECTOR
{
    TSF32 x;
    TSF32 y;
    TSF32 z;
};

struct D3DCOLORVALUE
{
    TSF32 r;
    TSF32 g;
    TSF32 b;
    TSF32 a;
};

// First index is the row. Direct3D's fixed pipeline multiplies row vectors from the left, so a
// translation sits in m[3][0] to m[3][2]; matrices built for column vectors must be transposed.
struct D3DMATRIX
{
    TSF32 m[4][4];
};

struct D3DVIEWPORT9
{
    TSU32 X;
    TSU32 Y;
    TSU32 Width;
    TSU32 Height;
    TSF32 MinZ;
    TSF32 MaxZ;
};

struct D3DMATERIAL9
{
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    TSF32         Power;
};

enum D3DLIGHTTYPE : TSU32
{
    D3DLIGHT_POINT       = 1,
    D3DLIGHT_SPOT        = 2,
    D3DLIGHT_DIRECTIONAL = 3
};

// The colours run diffuse, specular, ambient here but diffuse, ambient, specular in D3DMATERIAL9,
// so colours must be copied by name, never as a block. Type decides which of the later fields
// matter: a directional light has no use for Position or Range, and Theta and Phi serve spot
// lights.
struct D3DLIGHT9
{
    D3DLIGHTTYPE  Type;
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Ambient;
    D3DVECTOR     Position;
    D3DVECTOR     Direction;
    TSF32         Range;
    TSF32         Falloff;
    // The three factors form 1 / (A0 + A1 * d + A2 * d * d): with 1, 0 and 0.25 at distance 2 the
    // light is halved. All three at zero would divide by zero.
    TSF32         Attenuation0;
    TSF32         Attenuation1;
    TSF32         Attenuation2;
    TSF32         Theta;
    TSF32         Phi;
};

// Entries use the full 16-bit range, so an unchanged ramp is i * 257, which takes 255 to 65535;
// storing i itself would leave the screen almost black.
struct D3DGAMMARAMP
{
    TSU16 red[256];
    TSU16 green[256];
    TSU16 blue[256];
};

struct D3DLOCKED_RECT
{
    // Bytes from one row to the next, which may exceed width times pixel size. Step rows by Pitch,
    // and copy a whole image in one go only when both pitches match. For DXT formats a step covers
    // one row of 4x4 blocks.
    TSI32  Pitch;
    void * pBits;
};

struct D3DSURFACE_DESC
{
    D3DFORMAT           Format;
    D3DRESOURCETYPE     Type;
    TSU32               Usage;
    D3DPOOL             Pool;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    TSU32               MultiSampleQuality;
    TSU32               Width;
    TSU32               Height;
};

struct D3DVERTEXBUFFER_DESC
{
    D3DFORMAT       Format;
    D3DRESOURCETYPE Type;
    TSU32           Usage;
    D3DPOOL         Pool;
    TSU32           Size;
    // Zero when the buffer was created without a flexible vertex format, so its layout must then
    // come from a vertex declaration.
    TSU32           FVF;
};

struct D3DINDEXBUFFER_DESC
{
    D3DFORMAT       Format;
    D3DRESOURCETYPE Type;
    TSU32           Usage;
    D3DPOOL         Pool;
    TSU32           Size;
};

// Eight bytes without padding. Offset counts bytes from the start of the vertex within its own
// stream, so elements of different streams may share an offset.
struct D3DVERTEXELEMENT9
{
    TSU16 Stream; // 0xFF ends the list
    TSU16 Offset;
    TSU8  Type;
    TSU8  Method;
    TSU8  Usage;
    TSU8  UsageIndex;
};
constexpr TSU8              D3DDECLTYPE_UNUSED = 17;
// Must be the last entry of an element array, because the device receives a pointer without a
// count and reads on until it meets stream 0xFF.
constexpr D3DVERTEXELEMENT9 D3DDECL_END        = {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0};

#endif
