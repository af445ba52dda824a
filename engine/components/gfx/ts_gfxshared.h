#ifndef TS_GFXSHARED_H_INCLUDED
#define TS_GFXSHARED_H_INCLUDED

// eCGfxShared: the render device's shared records and enumerations. The
// enumerations carry the Direct3D 9 codes of the same meaning, so the back
// end passes them through unchanged; a value without a name here is still a
// value (the enumerations are 32-bit and take any code).
//
// Records that later parts of the render device lay out (image layers,
// buffers, declarations, lights, draw calls, effects, shaders, meshes,
// gauges) are declared here and defined with their classes.

#include "bedrock/kernel/ts_result.h"
#include "bedrock/kernel/ts_types.h"
#include "bedrock/math/ts_rect.h"

class eCGfxShared
{
public:
    // The rendering interface: 0 none, 3 Direct3D 9.
    enum eEAPIType : TSI32
    {
        eEAPIType_None = 0,
        eEAPIType_DX9  = 3
    };

    enum eEPrimitiveType : TSI32
    {
        eEPrimitiveType_PointList     = 1,
        eEPrimitiveType_LineList      = 2,
        eEPrimitiveType_LineStrip     = 3,
        eEPrimitiveType_TriangleList  = 4,
        eEPrimitiveType_TriangleStrip = 5,
        eEPrimitiveType_TriangleFan   = 6
    };

    // Fill, shade and cull modes, comparison functions and blend factors:
    // the Direct3D codes.
    enum eERenderMode : TSI32
    {
        eERenderMode_Point     = 1,
        eERenderMode_Wireframe = 2,
        eERenderMode_Solid     = 3
    };
    enum eEShadeMode : TSI32
    {
        eEShadeMode_Flat    = 1,
        eEShadeMode_Gouraud = 2
    };
    enum eECullingMode : TSI32
    {
        eECullingMode_None = 1,
        eECullingMode_CW   = 2,
        eECullingMode_CCW  = 3
    };
    enum eECmpFunc : TSI32
    {
        eECmpFunc_Never        = 1,
        eECmpFunc_Less         = 2,
        eECmpFunc_Equal        = 3,
        eECmpFunc_LessEqual    = 4,
        eECmpFunc_Greater      = 5,
        eECmpFunc_NotEqual     = 6,
        eECmpFunc_GreaterEqual = 7,
        eECmpFunc_Always       = 8
    };
    enum eEBlending : TSI32
    {
        eEBlending_Zero        = 1,
        eEBlending_One         = 2,
        eEBlending_SrcAlpha    = 5,
        eEBlending_InvSrcAlpha = 6
    };
    // 2 switches on; any other value off.
    enum eEWrite : TSI32
    {
        eEWrite_Off = 1,
        eEWrite_On  = 2
    };
    enum eEStencil : TSI32
    {
        eEStencil_Off = 1,
        eEStencil_On  = 2
    };
    enum eEAlphaTest : TSI32
    {
        eEAlphaTest_Off = 1,
        eEAlphaTest_On  = 2
    };

    // Master states: 0 releases the master; any other value is the code to
    // force. The write, stencil and alpha-test masters force 2 on and 1
    // off; the fogging master forces fog off with 1 and releases with any
    // other value.
    enum eEMasterRenderMode : TSI32
    {
        eEMasterRenderMode_None = 0
    };
    enum eEMasterShadeMode : TSI32
    {
        eEMasterShadeMode_None = 0
    };
    enum eEMasterCullingMode : TSI32
    {
        eEMasterCullingMode_None = 0
    };
    enum eEMasterCmpFunc : TSI32
    {
        eEMasterCmpFunc_None = 0
    };
    enum eEMasterBlending : TSI32
    {
        eEMasterBlending_None = 0
    };
    enum eEMasterWrite : TSI32
    {
        eEMasterWrite_None = 0,
        eEMasterWrite_Off  = 1,
        eEMasterWrite_On   = 2
    };
    enum eEMasterStencil : TSI32
    {
        eEMasterStencil_None = 0,
        eEMasterStencil_Off  = 1,
        eEMasterStencil_On   = 2
    };
    enum eEMasterAlphaTest : TSI32
    {
        eEMasterAlphaTest_None = 0,
        eEMasterAlphaTest_Off  = 1,
        eEMasterAlphaTest_On   = 2
    };
    enum eEMasterFogging : TSI32
    {
        eEMasterFogging_None = 0,
        eEMasterFogging_Off  = 1
    };

    // Texture addressing, filters, stage operations and arguments,
    // coordinate generation, material colour sources and sampler states:
    // the Direct3D codes.
    enum eETexAddress : TSI32
    {
        eETexAddress_Wrap   = 1,
        eETexAddress_Mirror = 2,
        eETexAddress_Clamp  = 3
    };
    enum eETexFilter : TSI32
    {
        eETexFilter_None        = 0,
        eETexFilter_Point       = 1,
        eETexFilter_Linear      = 2,
        eETexFilter_Anisotropic = 3
    };
    enum eETexOperation : TSI32
    {
        eETexOperation_Disable    = 1,
        eETexOperation_SelectArg1 = 2,
        eETexOperation_SelectArg2 = 3,
        eETexOperation_Modulate   = 4
    };
    enum eETexArgument : TSI32
    {
        eETexArgument_Diffuse = 0,
        eETexArgument_Current = 1,
        eETexArgument_Texture = 2,
        eETexArgument_TFactor = 3
    };
    enum eETexCoordCalc : TSI32
    {
        eETexCoordCalc_PassThru                 = 0x00000,
        eETexCoordCalc_CameraSpaceNormal        = 0x10000,
        eETexCoordCalc_CameraSpacePosition      = 0x20000,
        eETexCoordCalc_CameraSpaceReflectionVec = 0x30000
    };
    enum eEMaterialColorSrc : TSI32
    {
        eEMaterialColorSrc_Material = 0,
        eEMaterialColorSrc_Color1   = 1,
        eEMaterialColorSrc_Color2   = 2
    };
    enum eESamplerState : TSI32
    {
        eESamplerState_MaxAnisotropy = 10
    };

    // Clear flags: 1 target, 2 depth buffer, 4 stencil.
    enum eEViewportClear : TSI32
    {
        eEViewportClear_Target  = 1,
        eEViewportClear_Depth   = 2,
        eEViewportClear_Stencil = 4
    };
    // Depth formats, multisample counts and device-creation behaviour flags
    // as Direct3D defines them.
    enum eEDepthFormat : TSI32
    {
        eEDepthFormat_D16   = 80,
        eEDepthFormat_D24S8 = 75,
        eEDepthFormat_D24X8 = 77
    };
    enum eEMultiSample : TSI32
    {
        eEMultiSample_None = 0
    };
    enum eEContextCreate : TSI32
    {
        eEContextCreate_HardwareVertexProcessing = 0x40
    };
    // The Direct3D pools: 0 device memory, 1 managed, 2 system memory, 3
    // scratch (memory the device never sees).
    enum eEPoolType : TSI32
    {
        eEPoolType_Default = 0,
        eEPoolType_Managed = 1,
        eEPoolType_System  = 2,
        eEPoolType_Scratch = 3
    };

    // Image formats: the Direct3D format codes, the compressed ones by their
    // four-character codes; 0 is unknown (when loading: the file's format).
    enum eEColorFormat : TSI32
    {
        eEColorFormat_Unknown       = 0,
        eEColorFormat_R8G8B8        = 20,
        eEColorFormat_A8R8G8B8      = 21,
        eEColorFormat_X8R8G8B8      = 22,
        eEColorFormat_R5G6B5        = 23,
        eEColorFormat_X1R5G5B5      = 24,
        eEColorFormat_A1R5G5B5      = 25,
        eEColorFormat_A4R4G4B4      = 26,
        eEColorFormat_R3G3B2        = 27,
        eEColorFormat_A8            = 28,
        eEColorFormat_A8R3G3B2      = 29,
        eEColorFormat_X4R4G4B4      = 30,
        eEColorFormat_A2B10G10R10   = 31,
        eEColorFormat_A8B8G8R8      = 32,
        eEColorFormat_X8B8G8R8      = 33,
        eEColorFormat_G16R16        = 34,
        eEColorFormat_A2R10G10B10   = 35,
        eEColorFormat_A16B16G16R16  = 36,
        eEColorFormat_A8P8          = 40,
        eEColorFormat_P8            = 41,
        eEColorFormat_L8            = 50,
        eEColorFormat_A8L8          = 51,
        eEColorFormat_A4L4          = 52,
        eEColorFormat_V8U8          = 60,
        eEColorFormat_L6V5U5        = 61,
        eEColorFormat_X8L8V8U8      = 62,
        eEColorFormat_Q8W8V8U8      = 63,
        eEColorFormat_V16U16        = 64,
        eEColorFormat_A2W10V10U10   = 67,
        eEColorFormat_L16           = 81,
        eEColorFormat_Q16W16V16U16  = 110,
        eEColorFormat_R16F          = 111,
        eEColorFormat_G16R16F       = 112,
        eEColorFormat_A16B16G16R16F = 113,
        eEColorFormat_R32F          = 114,
        eEColorFormat_G32R32F       = 115,
        eEColorFormat_A32B32G32R32F = 116,
        eEColorFormat_CxV8U8        = 117,
        eEColorFormat_UYVY          = 0x59565955, // "UYVY"
        eEColorFormat_YUY2          = 0x32595559, // "YUY2"
        eEColorFormat_DXT1          = 0x31545844, // "DXT1"
        eEColorFormat_DXT2          = 0x32545844,
        eEColorFormat_DXT3          = 0x33545844,
        eEColorFormat_DXT4          = 0x34545844,
        eEColorFormat_DXT5          = 0x35545844
    };

    // What the gauges count: 0 nothing, 1 screen swaps and viewport
    // clears, 2 also object executes, 3 also device creations, locks,
    // switches and draws, 4 nothing but the device's memory hooks.
    enum eEGaugeModus : TSI32
    {
        eEGaugeModus_Off      = 0,
        eEGaugeModus_Frame    = 1,
        eEGaugeModus_Executes = 2,
        eEGaugeModus_Device   = 3,
        eEGaugeModus_Memory   = 4
    };
    // The kind of a graphics memory item: images (0, 1) are sized from
    // their format; buffers (2, 3) and shaders (4, 5) by their bytes.
    enum eEGraphicMemoryType : TSI32
    {
        eEGraphicMemoryType_Texture      = 0,
        eEGraphicMemoryType_CubeMap      = 1,
        eEGraphicMemoryType_VertexBuffer = 2,
        eEGraphicMemoryType_IndexBuffer  = 3,
        eEGraphicMemoryType_VertexShader = 4,
        eEGraphicMemoryType_PixelShader  = 5
    };
    // The render contexts' internal optimisation: bit 0 the graphics
    // object classes' redundant-state elimination, bit 1 the device's own.
    enum eEITLOptimization : TSI32
    {
        eEITLOptimization_None    = 0,
        eEITLOptimization_Objects = 1,
        eEITLOptimization_Device  = 2,
        eEITLOptimization_All     = 3
    };

    // The faces of a cube map; 6 stands for an image that is not one.
    enum eECubeMapFace : TSI32
    {
        eECubeMapFace_PositiveX = 0,
        eECubeMapFace_NegativeX = 1,
        eECubeMapFace_PositiveY = 2,
        eECubeMapFace_NegativeY = 3,
        eECubeMapFace_PositiveZ = 4,
        eECubeMapFace_NegativeZ = 5,
        eECubeMapFace_None      = 6
    };

    // The D3DX filters of copies and mip generation.
    enum eECopyFilter : TSI32
    {
        eECopyFilter_None     = 1,
        eECopyFilter_Point    = 2,
        eECopyFilter_Linear   = 3,
        eECopyFilter_Triangle = 4,
        eECopyFilter_Box      = 5
    };

    // The D3DX normal-map flags and height channels.
    enum eENormalMapGen : TSI32
    {
        eENormalMapGen_None       = 0,
        eENormalMapGen_MirrorU    = 0x10000,
        eENormalMapGen_MirrorV    = 0x20000,
        eENormalMapGen_Mirror     = 0x30000,
        eENormalMapGen_InvertSign = 0x80000
    };
    enum eEChannel : TSI32
    {
        eEChannel_Red       = 1,
        eEChannel_Blue      = 2,
        eEChannel_Green     = 4,
        eEChannel_Alpha     = 8,
        eEChannel_Luminance = 16
    };
    // The D3DX sprite flags.
    enum eESpriteRenderOpt : TSI32
    {
        eESpriteRenderOpt_None = 0
    };

    // The Direct3D 9 capability record of an adapter from its capability
    // flags on (the device type and the adapter number are not kept).
    struct eSGfxDeviceCaps
    {
        TSU32 Caps;
        TSU32 Caps2;
        TSU32 Caps3;
        TSU32 PresentationIntervals;
        TSU32 CursorCaps;
        TSU32 DevCaps;
        TSU32 PrimitiveMiscCaps;
        TSU32 RasterCaps;
        TSU32 ZCmpCaps;
        TSU32 SrcBlendCaps;
        TSU32 DestBlendCaps;
        TSU32 AlphaCmpCaps;
        TSU32 ShadeCaps;
        TSU32 TextureCaps;
        TSU32 TextureFilterCaps;
        TSU32 CubeTextureFilterCaps;
        TSU32 VolumeTextureFilterCaps;
        TSU32 TextureAddressCaps;
        TSU32 VolumeTextureAddressCaps;
        TSU32 LineCaps;
        TSU32 MaxTextureWidth;
        TSU32 MaxTextureHeight;
        TSU32 MaxVolumeExtent;
        TSU32 MaxTextureRepeat;
        TSU32 MaxTextureAspectRatio;
        TSU32 MaxAnisotropy;
        TSF32 MaxVertexW;
        TSF32 GuardBandLeft;
        TSF32 GuardBandTop;
        TSF32 GuardBandRight;
        TSF32 GuardBandBottom;
        TSF32 ExtentsAdjust;
        TSU32 StencilCaps;
        TSU32 FVFCaps;
        TSU32 TextureOpCaps;
        TSU32 MaxTextureBlendStages;
        TSU32 MaxSimultaneousTextures;
        TSU32 VertexProcessingCaps;
        TSU32 MaxActiveLights;
        TSU32 MaxUserClipPlanes;
        TSU32 MaxVertexBlendMatrices;
        TSU32 MaxVertexBlendMatrixIndex;
        TSF32 MaxPointSize;
        TSU32 MaxPrimitiveCount;
        TSU32 MaxVertexIndex;
        TSU32 MaxStreams;
        TSU32 MaxStreamStride;
        TSU32 VertexShaderVersion;
        TSU32 MaxVertexShaderConst;
        // Bits 8-15: the major version; the application refuses to start
        // below 3.
        TSU32 PixelShaderVersion;
        TSF32 PixelShader1xMaxValue;
        TSU32 DevCaps2;
        TSF32 MaxNpatchTessellationLevel;
        TSU32 Reserved5;
        TSU32 MasterAdapterOrdinal;
        TSU32 AdapterOrdinalInGroup;
        TSU32 NumberOfAdaptersInGroup;
        TSU32 DeclTypes;
        TSU32 NumSimultaneousRTs;
        TSU32 StretchRectFilterCaps;
        TSU32 VS20Caps[4];
        TSU32 PS20Caps[5];
        TSU32 VertexTextureFilterCaps;
        TSU32 MaxVShaderInstructionsExecuted;
        TSU32 MaxPShaderInstructionsExecuted;
        TSU32 MaxVertexShader30InstructionSlots;
        TSU32 MaxPixelShader30InstructionSlots;
    };
    static_assert(sizeof(eSGfxDeviceCaps) == 296, "the capability record after the device type and adapter number");

    // One adapter.
    struct eSGfxAdapterDesc
    {
        char            m_acDriver[512];
        char            m_acDescription[512];
        TSU32           m_u32DriverVersionLow;
        TSU32           m_u32DriverVersionHigh;
        TSU32           m_u32VendorID;
        TSU32           m_u32DeviceID;
        TSU32           m_u32SubSysID;
        TSU32           m_u32Revision;
        eSGfxDeviceCaps m_DeviceCaps;
        // The leading integer of the display-memory text of the adapter's
        // diagnostics (megabytes in practice); 0 when not found.
        TSU32 m_u32VideoMemory;
    };

    // One display mode: the format is a Direct3D format code.
    struct eSGfxModeDesc
    {
        TSU32 m_u32Width;
        TSU32 m_u32Height;
        TSU32 m_u32RefreshRate;
        TSU32 m_u32Format;
    };

    // One adapter in one display mode.
    struct eSGfxContextDesc
    {
        TSU32            m_u32Adapter;
        eSGfxAdapterDesc m_AdapterDesc;
        TSU32            m_u32Mode;
        eSGfxModeDesc    m_ModeDesc;
    };

    struct eSGfxViewport
    {
        bCRect m_Rect;
        TSF32  m_fMinZ;
        TSF32  m_fMaxZ;
    };

    // Direct3D stencil codes and values.
    struct eSGfxStencilData
    {
        TSU32 m_u32Fail;
        TSU32 m_u32DepthFail;
        TSU32 m_u32Pass;
        TSU32 m_u32Func;
        TSU32 m_u32Reference;
        TSU32 m_u32Mask;
        TSU32 m_u32WriteMask;
    };

    struct eSGfxAlphaTestData
    {
        TSU32 m_u32Reference;
        TSU32 m_u32Func;
    };

    // Fog: kind 1 vertex fog, any other pixel fog; mode the Direct3D fog
    // mode (1 exponential, 2 squared exponential, 3 linear).
    struct eSGfxFogData
    {
        bool  m_bEnabled  = false;
        bool  m_bRangeFog = false;
        TSU32 m_u32Colour = 0;
        TSU32 m_u32Kind   = 0;
        TSU32 m_u32Mode   = 0;
        TSF32 m_fStart    = 0.0f;
        TSF32 m_fEnd      = 0.0f;
        TSF32 m_fDensity  = 0.0f;
    };

    struct eSGfxGammaRamp
    {
        TSU16 m_arrRed[256];
        TSU16 m_arrGreen[256];
        TSU16 m_arrBlue[256];
    };

    struct eSGfxPlaneData
    {
        TSF32 m_fA;
        TSF32 m_fB;
        TSF32 m_fC;
        TSF32 m_fD;
    };

    // The vertex records of the mixer's immediate draws (ts_gfxmixer.h).
    struct eSTLColVertex;
    struct eSTexVertex;
    struct eSTLTexVertex;
    struct eSTLTexDiffuseVertex;

    // One flag per method of the assistant: whether the device supports it.
    struct eSGfxAssistantMethods
    {
        bool m_arrSupported[20];
    };

    // The assistant's auxiliary buffers: the messages and the output of the
    // last assembly or effect compilation.
    enum eEAuxBufferType : TSI32
    {
        eEAuxBufferType_Message = 2,
        eEAuxBufferType_Code    = 3
    };

    // Laid out in ts_gfxrecords.h (images, buffers, draws, fonts, sprites)
    // or with their classes.
    struct eSGfxLayersDesc;
    struct eSSpriteDesc;
    struct eSGfxLockedRect;
    struct eSGfxVertexBufDesc;
    struct eSGfxIndexBufDesc;
    struct eSGfxDclElement;
    struct eSGfxLightData;
    struct eSGfxDrawCallDesc;
    struct eSGfxImageInfo;
    struct eSFontDesc;
    struct eSGfxEffectSource;
    struct eSGfxEffectFileSource;
    struct eSGfxMacro;
    struct eSGfxHLSLShaderSrc;
    struct eSGfxHLSLConstantDesc;

    // Bit 0 tells the kind (1 pixel, 0 vertex), the next byte numbers the
    // version within the kind; 0 for a profile the compiler does not know.
    enum eEGfxHLSLShaderType : TSU32
    {
        eEGfxHLSLShaderType_None = 0
    };
    struct eSGfxAttributeWeigths;
    struct eSGfxBoxData;
    struct eSGfxCylinderData;
    struct eSGfxPolygonData;
    struct eSGfxSphereData;
    struct eSGfxTorusData;
    struct eSGfxTextData;
    struct eSGfxGaugeValues;
    struct eSGfxMemoryData;
};

#endif
