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
#include "platform/wintypes/ts_wintypes.h"
#include "ts_d3d9.h"
#include "ts_d3dxmath.h"

constexpr TSU32 D3DX_DEFAULT         = 0xFFFFFFFFu;
constexpr TSU32 D3DX_DEFAULT_NONPOW2 = 0xFFFFFFFEu;
constexpr TSU32 D3DX_FROM_FILE       = 0xFFFFFFFDu;

// The glyph indices of text in the font selected into a font's device
// context (ID3DXFont::GetDC): printable ASCII and Latin-1 have glyphs; other
// characters give 0xFFFF with GGI_MARK_NONEXISTING_GLYPHS, else glyph 0. The
// count converted, or GDI_ERROR for a context that is no font's.
constexpr TSU32              GGI_MARK_NONEXISTING_GLYPHS = 1;
constexpr TSU32              GDI_ERROR                   = 0xFFFFFFFFu;
extern "C" D3D9_EXPORT TSU32 GetGlyphIndicesW(HDC a_hDC, TSWChar const * a_pText, TSI32 a_iCount, TSU16 * a_pIndices,
                                              TSU32 a_u32Flags);
extern "C" D3D9_EXPORT TSU32 GetGlyphIndicesA(HDC a_hDC, char const * a_pcText, TSI32 a_iCount, TSU16 * a_pIndices,
                                              TSU32 a_u32Flags);

// --- images -------------------------------------------------------------------

enum D3DXIMAGE_FILEFORMAT : TSU32
{
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4
};

struct D3DXIMAGE_INFO
{
    TSU32                Width;
    TSU32                Height;
    TSU32                Depth;
    TSU32                MipLevels;
    D3DFORMAT            Format;
    D3DRESOURCETYPE      ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

struct PALETTEENTRY
{
    TSU8 peRed;
    TSU8 peGreen;
    TSU8 peBlue;
    TSU8 peFlags;
};

// Filters (the low byte) and flags of the image and mip filters.
constexpr TSU32 D3DX_FILTER_NONE     = 1;
constexpr TSU32 D3DX_FILTER_POINT    = 2;
constexpr TSU32 D3DX_FILTER_LINEAR   = 3;
constexpr TSU32 D3DX_FILTER_TRIANGLE = 4;
constexpr TSU32 D3DX_FILTER_BOX      = 5;
constexpr TSU32 D3DX_FILTER_DITHER   = 0x00080000u;
// The top levels of a DDS file a loader skips, in bits 26-30 of its mip
// filter.
constexpr TSU32 D3DX_SKIP_DDS_MIP_LEVELS_MASK  = 0x1F;
constexpr TSU32 D3DX_SKIP_DDS_MIP_LEVELS_SHIFT = 26;
constexpr TSU32 D3DX_SKIP_DDS_MIP_LEVELS(TSU32 a_u32Levels, TSU32 a_u32Filter)
{
    return ((a_u32Levels & D3DX_SKIP_DDS_MIP_LEVELS_MASK) << D3DX_SKIP_DDS_MIP_LEVELS_SHIFT) | a_u32Filter;
}

// The channel a normal map reads its heights from.
constexpr TSU32 D3DX_CHANNEL_RED          = 1;
constexpr TSU32 D3DX_CHANNEL_BLUE         = 2;
constexpr TSU32 D3DX_CHANNEL_GREEN        = 4;
constexpr TSU32 D3DX_CHANNEL_ALPHA        = 8;
constexpr TSU32 D3DX_CHANNEL_LUMINANCE    = 16;
constexpr TSU32 D3DX_NORMALMAP_MIRROR_U   = 0x10000u;
constexpr TSU32 D3DX_NORMALMAP_MIRROR_V   = 0x20000u;
constexpr TSU32 D3DX_NORMALMAP_MIRROR     = 0x30000u;
constexpr TSU32 D3DX_NORMALMAP_INVERTSIGN = 0x80000u;

struct ID3DXBuffer : IUnknown
{
    virtual void * GetBufferPointer() = 0;
    virtual TSU32  GetBufferSize()    = 0;
};

// What a font was made with, and what it reports it is.
struct D3DXFONT_DESCW
{
    TSI32   Height; // above 0 the cell height, below 0 the character height
    TSU32   Width;
    TSU32   Weight;
    TSU32   MipLevels;
    TSI32   Italic;
    TSU8    CharSet;
    TSU8    OutputPrecision;
    TSU8    Quality;
    TSU8    PitchAndFamily;
    TSWChar FaceName[32];
};

struct ID3DXSprite;

// The font of the stand-in is a monospace bitmap font of built-in glyphs:
// its metrics follow from the height it was made with (see
// D3DXCreateFontW); the glyphs are kept on sheets, A8R8G8B8 textures of the
// managed pool that the font owns.
struct ID3DXFont : IUnknown
{
    virtual HRESULT GetDevice(IDirect3DDevice9 ** a_ppDevice) = 0;
    virtual HRESULT OnLostDevice()                            = 0;
    virtual HRESULT OnResetDevice()                           = 0;
    virtual HRESULT GetDescW(D3DXFONT_DESCW * a_pDesc)        = 0;
    // True (1) when the metrics were written.
    virtual TSI32 GetTextMetricsW(TEXTMETRICW * a_pMetrics) = 0;
    // The font's device context, for the glyph-index query.
    virtual HDC GetDC() = 0;
    // Makes sure the glyphs are on their sheets.
    virtual HRESULT PreloadGlyphs(TSU32 a_u32First, TSU32 a_u32Last) = 0;
    // The sheet of a glyph (the font's: no reference is added), the
    // glyph's black box on it and its advance (x) and offset from the top
    // of the cell (y).
    virtual HRESULT GetGlyphData(TSU32 a_u32Glyph, IDirect3DTexture9 ** a_ppSheet, tagRECT * a_pBlackBox,
                                 tagPOINT * a_pCellIncrement) = 0;
    // Draws (records) or, with DT_CALCRECT, measures text: a count below 0
    // takes the text up to its end. Returns the height of the text, 0 on
    // failure.
    virtual TSI32 DrawTextA(ID3DXSprite * a_pSprite, char const * a_pcText, TSI32 a_iCount, tagRECT * a_pRect,
                            TSU32 a_u32Format, TSU32 a_u32Colour) = 0;
    virtual TSI32 DrawTextW(ID3DXSprite * a_pSprite, TSWChar const * a_pText, TSI32 a_iCount, tagRECT * a_pRect,
                            TSU32 a_u32Format, TSU32 a_u32Colour) = 0;
};

// A sprite of the stand-in records what it is asked to draw between Begin
// and End (ts_d3d9control.h hands the records out).
struct ID3DXSprite : IUnknown
{
    virtual HRESULT GetDevice(IDirect3DDevice9 ** a_ppDevice)                             = 0;
    virtual HRESULT OnLostDevice()                                                        = 0;
    virtual HRESULT OnResetDevice()                                                       = 0;
    virtual HRESULT Begin(TSU32 a_u32Flags)                                               = 0;
    virtual HRESULT Draw(IDirect3DTexture9 * a_pTexture, tagRECT const * a_pSource, D3DVECTOR const * a_pCentre,
                         D3DVECTOR const * a_pPosition, TSU32 a_u32Colour)                = 0;
    virtual HRESULT Flush()                                                               = 0;
    virtual HRESULT End()                                                                 = 0;
    virtual HRESULT GetTransform(D3DMATRIX * a_pMatrix)                                   = 0;
    virtual HRESULT SetTransform(D3DMATRIX const * a_pMatrix)                             = 0;
    virtual HRESULT SetWorldViewLH(D3DMATRIX const * a_pWorld, D3DMATRIX const * a_pView) = 0;
    virtual HRESULT SetWorldViewRH(D3DMATRIX const * a_pWorld, D3DMATRIX const * a_pView) = 0;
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

// A left-handed orthographic projection of the box (left, right) x (bottom,
// top) x (near, far) for row vectors: x and y to -1..1, z to 0..1. Null out
// answers null; the out matrix is written whole.
extern "C" D3D9_EXPORT D3DMATRIX * D3DXMatrixOrthoOffCenterLH(D3DMATRIX * a_pOut, TSF32 a_fLeft, TSF32 a_fRight,
                                                              TSF32 a_fBottom, TSF32 a_fTop, TSF32 a_fNear,
                                                              TSF32 a_fFar);

// What an image file holds: the five file formats of the stand-in's own
// codecs (BMP 0, JPEG 1, TGA 2, PNG 3, DDS 4). Bad files give
// D3DXERR_INVALIDDATA; a file that cannot be read D3DERR_NOTFOUND.
extern "C" D3D9_EXPORT HRESULT D3DXGetImageInfoFromFileA(char const * a_pcPath, D3DXIMAGE_INFO * a_pInfo);
extern "C" D3D9_EXPORT HRESULT D3DXGetImageInfoFromFileInMemory(void const * a_pData, TSU32 a_u32Size,
                                                                D3DXIMAGE_INFO * a_pInfo);

// A texture (or cube texture) from an image. Width and height 0 or
// D3DX_DEFAULT take the file's, rounded up to a power of two
// (D3DX_DEFAULT_NONPOW2 keeps them); levels 0 or D3DX_DEFAULT make the full
// chain, D3DX_FROM_FILE the file's; format 0, D3DX_DEFAULT or D3DX_FROM_FILE
// the file's (24-bit pixels become X8R8G8B8). The mip filter's bits 26-30
// skip top levels of a DDS file; other files ignore them. A level the file
// does not hold is filtered from the one above.
extern "C" D3D9_EXPORT HRESULT D3DXCreateTextureFromFileExA(
    IDirect3DDevice9 * a_pDevice, char const * a_pcPath, TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32MipLevels,
    TSU32 a_u32Usage, D3DFORMAT a_enuFormat, D3DPOOL a_enuPool, TSU32 a_u32Filter, TSU32 a_u32MipFilter,
    TSU32 a_u32ColourKey, D3DXIMAGE_INFO * a_pInfo, PALETTEENTRY * a_pPalette, IDirect3DTexture9 ** a_ppTexture);
extern "C" D3D9_EXPORT HRESULT D3DXCreateTextureFromFileInMemoryEx(
    IDirect3DDevice9 * a_pDevice, void const * a_pData, TSU32 a_u32Size, TSU32 a_u32Width, TSU32 a_u32Height,
    TSU32 a_u32MipLevels, TSU32 a_u32Usage, D3DFORMAT a_enuFormat, D3DPOOL a_enuPool, TSU32 a_u32Filter,
    TSU32 a_u32MipFilter, TSU32 a_u32ColourKey, D3DXIMAGE_INFO * a_pInfo, PALETTEENTRY * a_pPalette,
    IDirect3DTexture9 ** a_ppTexture);
// The same for a cube map from a DDS cube file; `a_u32Size` is the edge.
extern "C" D3D9_EXPORT HRESULT D3DXCreateCubeTextureFromFileExA(
    IDirect3DDevice9 * a_pDevice, char const * a_pcPath, TSU32 a_u32Size, TSU32 a_u32MipLevels, TSU32 a_u32Usage,
    D3DFORMAT a_enuFormat, D3DPOOL a_enuPool, TSU32 a_u32Filter, TSU32 a_u32MipFilter, TSU32 a_u32ColourKey,
    D3DXIMAGE_INFO * a_pInfo, PALETTEENTRY * a_pPalette, IDirect3DCubeTexture9 ** a_ppTexture);
extern "C" D3D9_EXPORT HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(
    IDirect3DDevice9 * a_pDevice, void const * a_pData, TSU32 a_u32DataSize, TSU32 a_u32Size, TSU32 a_u32MipLevels,
    TSU32 a_u32Usage, D3DFORMAT a_enuFormat, D3DPOOL a_enuPool, TSU32 a_u32Filter, TSU32 a_u32MipFilter,
    TSU32 a_u32ColourKey, D3DXIMAGE_INFO * a_pInfo, PALETTEENTRY * a_pPalette, IDirect3DCubeTexture9 ** a_ppTexture);

// Copies a rectangle of one surface into one of another (null: the whole
// surface), converting the format and scaling with the filter; pixels equal
// to a colour key other than 0 become transparent black. Compressed
// rectangles lie on whole blocks.
extern "C" D3D9_EXPORT HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9 *  a_pTarget,
                                                          PALETTEENTRY const * a_pTargetPalette,
                                                          tagRECT const * a_pTargetRect, IDirect3DSurface9 * a_pSource,
                                                          PALETTEENTRY const * a_pSourcePalette,
                                                          tagRECT const * a_pSourceRect, TSU32 a_u32Filter,
                                                          TSU32 a_u32ColourKey);
// Makes every level below `a_u32SourceLevel` from the one above it (every
// face of a cube, the slices of a volume).
extern "C" D3D9_EXPORT HRESULT D3DXFilterTexture(IDirect3DBaseTexture9 * a_pTexture, PALETTEENTRY const * a_pPalette,
                                                 TSU32 a_u32SourceLevel, TSU32 a_u32Filter);
// The normal map of the source's first level into the target's first level
// of the same size.
extern "C" D3D9_EXPORT HRESULT D3DXComputeNormalMap(IDirect3DTexture9 * a_pTarget, IDirect3DTexture9 * a_pSource,
                                                    PALETTEENTRY const * a_pPalette, TSU32 a_u32Flags,
                                                    TSU32 a_u32Channel, TSF32 a_fAmplitude);
// A file of the format in a new buffer: DDS keeps every level, face and
// slice in the texture's format; the others write the first level (of the
// first face).
extern "C" D3D9_EXPORT HRESULT D3DXSaveTextureToFileInMemory(ID3DXBuffer **          a_ppBuffer,
                                                             D3DXIMAGE_FILEFORMAT    a_enuFormat,
                                                             IDirect3DBaseTexture9 * a_pTexture,
                                                             PALETTEENTRY const *    a_pPalette);
extern "C" D3D9_EXPORT HRESULT D3DXSaveSurfaceToFileInMemory(ID3DXBuffer **       a_ppBuffer,
                                                             D3DXIMAGE_FILEFORMAT a_enuFormat,
                                                             IDirect3DSurface9 *  a_pSurface,
                                                             PALETTEENTRY const * a_pPalette, tagRECT const * a_pRect);

// A buffer of `a_u32Size` zeroed bytes.
extern "C" D3D9_EXPORT HRESULT D3DXCreateBuffer(TSU32 a_u32Size, ID3DXBuffer ** a_ppBuffer);

extern "C" D3D9_EXPORT HRESULT D3DXCreateFontA(IDirect3DDevice9 * a_pDevice, TSI32 a_iHeight, TSU32 a_u32Width,
                                               TSU32 a_u32Weight, TSU32 a_u32MipLevels, TSI32 a_iItalic,
                                               TSU32 a_u32CharSet, TSU32 a_u32OutputPrecision, TSU32 a_u32Quality,
                                               TSU32 a_u32PitchAndFamily, char const * a_pcFaceName,
                                               ID3DXFont ** a_ppFont);
// The font's metrics: a height of 0 is a cell of 16 pixels; a positive
// height is the cell, a negative one the characters, whose cell adds an
// internal leading of a seventh (rounded up); otherwise the leading is an
// eighth of the cell. The ascent is four fifths of the cell (rounded), each
// character advances by the width asked for or half the cell (at least 1),
// one more when the weight is 700 or above. A weight of 0 reports 400, mip
// levels other than 1 report 1, an empty face name "Kalder Mono". Heights
// and widths beyond 256 are refused.
extern "C" D3D9_EXPORT HRESULT D3DXCreateFontW(IDirect3DDevice9 * a_pDevice, TSI32 a_iHeight, TSU32 a_u32Width,
                                               TSU32 a_u32Weight, TSU32 a_u32MipLevels, TSI32 a_iItalic,
                                               TSU32 a_u32CharSet, TSU32 a_u32OutputPrecision, TSU32 a_u32Quality,
                                               TSU32 a_u32PitchAndFamily, TSWChar const * a_pFaceName,
                                               ID3DXFont ** a_ppFont);
extern "C" D3D9_EXPORT HRESULT D3DXCreateSprite(IDirect3DDevice9 * a_pDevice, ID3DXSprite ** a_ppSprite);
extern "C" D3D9_EXPORT HRESULT D3DXCreateEffectPool(ID3DXEffectPool ** a_ppPool);

// The bytes of one vertex of a flexible vertex format; 0 for a format
// without a position.
extern "C" D3D9_EXPORT TSU32 D3DXGetFVFVertexSize(TSU32 a_u32FVF);

// The name of a result code ("D3DERR_INVALIDCALL"), "Unknown" for a code
// without one.
extern "C" D3D9_EXPORT char const * DXGetErrorString9A(HRESULT a_Result);

// --- meshes -------------------------------------------------------------------
//
// A mesh holds one vertex and one index buffer of its device (16-bit
// indices unless made with D3DXMESH_32BIT; in system memory with
// D3DXMESH_SYSTEMMEM, managed otherwise) and the layout of its vertices.
// The stock meshes have positions and normals (D3DFVF_XYZ | D3DFVF_NORMAL)
// with the platform's vertex and face counts; the teapot is a stand-in of
// our own, a body of revolution with a lid knob (482 vertices, 960 faces),
// and 3D text is one box per glyph of the bitmap font selected into the
// context. Adjacency lists three entries per face (the face across each
// edge, 0xFFFFFFFF for none).

constexpr TSU32   D3DXMESH_32BIT           = 0x001u;
constexpr TSU32   D3DXMESH_SYSTEMMEM       = 0x110u;
constexpr TSU32   D3DXMESH_MANAGED         = 0x220u;
constexpr TSU32   D3DXCLEAN_SIMPLIFICATION = 3;
constexpr TSU32   D3DXMESHSIMP_VERTEX      = 1;
constexpr TSU32   D3DXMESHSIMP_FACE        = 2;
constexpr TSU32   MAX_FVF_DECL_SIZE        = 65;
constexpr HRESULT D3DXERR_INVALIDMESH      = g_MakeD3DResult(0x88760B55u);

struct D3DXATTRIBUTEWEIGHTS
{
    TSF32 Position;
    TSF32 Boundary;
    TSF32 Normal;
    TSF32 Diffuse;
    TSF32 Specular;
    TSF32 Texcoord[8];
    TSF32 Tangent;
    TSF32 Binormal;
};

struct ID3DXMesh : IUnknown
{
    virtual TSU32   GetNumFaces()                                         = 0;
    virtual TSU32   GetNumVertices()                                      = 0;
    virtual TSU32   GetFVF()                                              = 0;
    virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9 * a_pElements)       = 0; // MAX_FVF_DECL_SIZE entries
    virtual TSU32   GetNumBytesPerVertex()                                = 0;
    virtual TSU32   GetOptions()                                          = 0;
    virtual HRESULT GetDevice(IDirect3DDevice9 ** a_ppDevice)             = 0;
    virtual HRESULT GetVertexBuffer(IDirect3DVertexBuffer9 ** a_ppBuffer) = 0;
    virtual HRESULT GetIndexBuffer(IDirect3DIndexBuffer9 ** a_ppBuffer)   = 0;
    virtual HRESULT LockVertexBuffer(TSU32 a_u32Flags, void ** a_ppData)  = 0;
    virtual HRESULT UnlockVertexBuffer()                                  = 0;
    virtual HRESULT LockIndexBuffer(TSU32 a_u32Flags, void ** a_ppData)   = 0;
    virtual HRESULT UnlockIndexBuffer()                                   = 0;
    // Faces across each edge; vertices whose positions lie within epsilon
    // count as one.
    virtual HRESULT GenerateAdjacency(TSF32 a_fEpsilon, TSU32 * a_pu32Adjacency) = 0;
};

// 0 or a failure when the percentage done may not go on.
typedef HRESULT (*LPD3DXUVATLASCB)(TSF32 a_fPercentDone, void * a_pUser);

extern "C" D3D9_EXPORT HRESULT D3DXCreateMesh(TSU32 a_u32Faces, TSU32 a_u32Vertices, TSU32 a_u32Options,
                                              D3DVERTEXELEMENT9 const * a_pDeclaration, IDirect3DDevice9 * a_pDevice,
                                              ID3DXMesh ** a_ppMesh);
extern "C" D3D9_EXPORT HRESULT D3DXCreateMeshFVF(TSU32 a_u32Faces, TSU32 a_u32Vertices, TSU32 a_u32Options,
                                                 TSU32 a_u32FVF, IDirect3DDevice9 * a_pDevice, ID3DXMesh ** a_ppMesh);
extern "C" D3D9_EXPORT HRESULT D3DXCreateBox(IDirect3DDevice9 * a_pDevice, TSF32 a_fWidth, TSF32 a_fHeight,
                                             TSF32 a_fDepth, ID3DXMesh ** a_ppMesh, ID3DXBuffer ** a_ppAdjacency);
extern "C" D3D9_EXPORT HRESULT D3DXCreateCylinder(IDirect3DDevice9 * a_pDevice, TSF32 a_fRadius1, TSF32 a_fRadius2,
                                                  TSF32 a_fLength, TSU32 a_u32Slices, TSU32 a_u32Stacks,
                                                  ID3DXMesh ** a_ppMesh, ID3DXBuffer ** a_ppAdjacency);
extern "C" D3D9_EXPORT HRESULT D3DXCreatePolygon(IDirect3DDevice9 * a_pDevice, TSF32 a_fLength, TSU32 a_u32Sides,
                                                 ID3DXMesh ** a_ppMesh, ID3DXBuffer ** a_ppAdjacency);
extern "C" D3D9_EXPORT HRESULT D3DXCreateSphere(IDirect3DDevice9 * a_pDevice, TSF32 a_fRadius, TSU32 a_u32Slices,
                                                TSU32 a_u32Stacks, ID3DXMesh ** a_ppMesh, ID3DXBuffer ** a_ppAdjacency);
extern "C" D3D9_EXPORT HRESULT D3DXCreateTorus(IDirect3DDevice9 * a_pDevice, TSF32 a_fInnerRadius, TSF32 a_fOuterRadius,
                                               TSU32 a_u32Sides, TSU32 a_u32Rings, ID3DXMesh ** a_ppMesh,
                                               ID3DXBuffer ** a_ppAdjacency);
extern "C" D3D9_EXPORT HRESULT D3DXCreateTeapot(IDirect3DDevice9 * a_pDevice, ID3DXMesh ** a_ppMesh,
                                                ID3DXBuffer ** a_ppAdjacency);
// Fails for a context that is no font's and for text without a glyph to
// show; the glyph metrics are not produced (null only).
extern "C" D3D9_EXPORT HRESULT D3DXCreateTextA(IDirect3DDevice9 * a_pDevice, HDC a_hDC, char const * a_pcText,
                                               TSF32 a_fDeviation, TSF32 a_fExtrusion, ID3DXMesh ** a_ppMesh,
                                               ID3DXBuffer ** a_ppAdjacency, void * a_pGlyphMetrics);

// D3DXERR_INVALIDMESH with a report (text, one line per problem) when an
// index lies outside the vertices, a face repeats a vertex or the adjacency
// names a face that is not there or does not name the face back.
extern "C" D3D9_EXPORT HRESULT D3DXValidMesh(ID3DXMesh * a_pMesh, TSU32 const * a_pu32Adjacency,
                                             ID3DXBuffer ** a_ppErrors);
// A copy without the faces that repeat a vertex or index outside the
// vertices, its adjacency, and a report of what was dropped.
extern "C" D3D9_EXPORT HRESULT D3DXCleanMesh(TSU32 a_u32CleanType, ID3DXMesh * a_pMesh, TSU32 const * a_pu32Adjacency,
                                             ID3DXMesh ** a_ppCleanMesh, TSU32 * a_pu32AdjacencyOut,
                                             ID3DXBuffer ** a_ppErrors);
// Collapses the shortest edges first until the mesh has at most the given
// faces (D3DXMESHSIMP_FACE) or vertices (D3DXMESHSIMP_VERTEX), or no edge
// is left; one end of an edge is kept as it is. The attribute and vertex
// weights are taken but not used by the stand-in.
extern "C" D3D9_EXPORT HRESULT D3DXSimplifyMesh(ID3DXMesh * a_pMesh, TSU32 const * a_pu32Adjacency,
                                                D3DXATTRIBUTEWEIGHTS const * a_pWeights,
                                                TSF32 const * a_pfVertexWeights, TSU32 a_u32MinValue,
                                                TSU32 a_u32Options, ID3DXMesh ** a_ppMesh);
// Charts: faces connected through the adjacency whose normals lie within
// 60 degrees of the normal of the chart's first face; each chart is
// projected along the main axis of its summed normal and scaled into the
// unit square. Vertices on chart seams are duplicated: the vertex remap
// names the input vertex of each output vertex, the face partitioning the
// chart of each face. The chart limit, stretch, false edges and metric
// tensors are taken but not used; the stretch reported is 0.
extern "C" D3D9_EXPORT HRESULT D3DXUVAtlasPartition(ID3DXMesh * a_pMesh, TSU32 a_u32MaxChartNumber, TSF32 a_fMaxStretch,
                                                    TSU32 a_u32TextureIndex, TSU32 const * a_pu32Adjacency,
                                                    TSU32 const * a_pu32FalseEdges, TSF32 const * a_pfIMTArray,
                                                    LPD3DXUVATLASCB a_pfnStatusCallback, TSF32 a_fCallbackFrequency,
                                                    void * a_pUserContext, ID3DXMesh ** a_ppMeshOut,
                                                    ID3DXBuffer ** a_ppFacePartitioning, ID3DXBuffer ** a_ppVertexRemap,
                                                    ID3DXBuffer ** a_ppPartitionAdjacency, TSF32 * a_pfMaxStretchOut,
                                                    TSU32 * a_pu32NumChartsOut);

// --- shaders ---------------------------------------------------------------------------------

// One macro for the shader tools: a name and its definition text. An array
// of them ends with a pair of nulls; a null definition defines the name as 1.
struct D3DXMACRO
{
    char const * Name;
    char const * Definition;
};

enum D3DXINCLUDE_TYPE : TSU32
{
    D3DXINC_LOCAL  = 0,
    D3DXINC_SYSTEM = 1
};

// What serves the files an #include line names. Open hands out the whole
// file; every successful Open is paired with one Close of its data.
struct ID3DXInclude
{
    virtual HRESULT Open(D3DXINCLUDE_TYPE a_enuType, char const * a_pcFileName, void const * a_pParentData,
                         void const ** a_ppData, TSU32 * a_pu32Bytes) = 0;
    virtual HRESULT Close(void const * a_pData)                       = 0;

protected:
    ~ID3DXInclude() = default;
};

// The C-style preprocessor of the shader tools: #include through the include
// handler (none given: an include fails), object- and function-like #define
// with # and ##, #undef, #if/#ifdef/#ifndef/#elif/#else/#endif with
// `defined` and integer expressions, #error; #pragma and #line lines pass
// through. Comments become one space; a directive line, a skipped line and a
// continued line leave an empty line, so that the lines of the source keep
// their numbers in the output. The output is zero-terminated text. On any
// error: E_FAIL, no output, and the errors as lines "name(line): error:
// message", the name being "(source)" or the include's name as written.
extern "C" D3D9_EXPORT HRESULT D3DXPreprocessShader(char const * a_pcSource, TSU32 a_u32SourceLength,
                                                    D3DXMACRO const * a_pDefines, ID3DXInclude * a_pInclude,
                                                    ID3DXBuffer ** a_ppShaderText, ID3DXBuffer ** a_ppErrors);

// The version token of a compiled shader function, and its size in bytes up
// to and including its end token; 0 for both when it is not a well-formed
// function.
extern "C" D3D9_EXPORT TSU32 D3DXGetShaderVersion(TSU32 const * a_pFunction);
extern "C" D3D9_EXPORT TSU32 D3DXGetShaderSize(TSU32 const * a_pFunction);

#endif
