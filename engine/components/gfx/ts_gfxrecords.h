#ifndef TS_GFXRECORDS_H_INCLUDED
#define TS_GFXRECORDS_H_INCLUDED

// The records the interface objects and their owners exchange: the
// description of an image (also stored in the image stream), the locked
// rectangle, the descriptions of vertex and index buffers, the draw-call
// description of a primitive, image information, and the font and sprite
// descriptions. Values are the Direct3D 9 codes of the same meaning.
//
// The labels are references to static texts naming the code that made an
// object, for diagnostics only: they mean nothing outside the running
// process and are never stored.

#include "bedrock/kernel/ts_unicodestring.h"
#include "engine/components/gfx/ts_gfxapi.h"

struct eCGfxShared::eSGfxLayersDesc
{
    TSU32         m_u32Width        = 0; // 0 when loading: the file's
    TSU32         m_u32Height       = 0;
    TSU32         m_u32Depth        = 0; // not 0: a volume
    TSU8          m_u8CubeMap       = 0; // 1: a cube map
    TSU8          m_arrReserved[3]  = {0, 0, 0};
    TSU32         m_u32MipLevels    = 0; // 0 asks for the whole chain; after creation the real count
    TSU32         m_u32Usage        = 0;
    eEColorFormat m_enuFormat       = eEColorFormat_Unknown;
    eEPoolType    m_enuPool         = eEPoolType_Managed;
    TSU32         m_u32CompleteSize = 0; // the bytes of all levels and faces
    char const *  m_pcLabel         = nullptr;
};

// The platform's locked rectangle: bytes between rows, and the first byte.
struct eCGfxShared::eSGfxLockedRect
{
    TSI32  m_iPitch = 0;
    void * m_pBits  = nullptr;
};

struct eCGfxShared::eSGfxVertexBufDesc
{
    TSU32        m_u32Size   = 0;
    TSU32        m_u32Usage  = 0; // for example 520: write-only 8 and dynamic 512
    TSU32        m_u32FVF    = 0; // 0 when a declaration describes the vertices
    eEPoolType   m_enuPool   = eEPoolType_Default;
    TSU32        m_u32Stride = 0;
    char const * m_pcLabel   = nullptr;
};

struct eCGfxShared::eSGfxIndexBufDesc
{
    TSU32        m_u32Size   = 0;
    TSU32        m_u32Usage  = 0;
    TSU32        m_u32Format = 101; // 101 16-bit, 102 32-bit indices
    eEPoolType   m_enuPool   = eEPoolType_Default;
    char const * m_pcLabel   = nullptr;
};

// One draw: kind 1 (any non-zero low byte) draws indexed primitives.
struct eCGfxShared::eSGfxDrawCallDesc
{
    TSU32           m_u32DrawKind       = 0;
    eEPrimitiveType m_enuPrimitiveType  = static_cast<eEPrimitiveType>(0);
    TSU32           m_u32PrimitiveCount = 0;
    TSU32           m_u32StartVertex    = 0;
    TSU32           m_u32MinVertexIndex = 0;
    TSU32           m_u32VertexCount    = 0;
    TSU32           m_u32StartIndex     = 0;
    TSI32           m_iBaseVertexIndex  = 0;
};
static_assert(sizeof(eCGfxShared::eSGfxDrawCallDesc) == 32, "eight 32-bit fields");

// The seven values of an image file's information, in order.
struct eCGfxShared::eSGfxImageInfo
{
    TSU32 m_u32Width        = 0;
    TSU32 m_u32Height       = 0;
    TSU32 m_u32Depth        = 0;
    TSU32 m_u32MipLevels    = 0;
    TSU32 m_u32Format       = 0;
    TSU32 m_u32ResourceType = 0; // 3 texture, 4 volume, 5 cube map
    TSU32 m_u32FileFormat   = 0; // BMP 0, JPG 1, TGA 2, PNG 3, DDS 4
};

struct eCAPIDevice::eSImageInfo
{
    TSU32 m_u32Width     = 0;
    TSU32 m_u32Height    = 0;
    TSU32 m_u32Depth     = 0;
    TSU32 m_u32MipLevels = 0;
    TSU32 m_u32Format    = 0;
    bool  m_bIsCubeMap   = false;
    bool  m_bIsVolume    = false;
};

struct eCGfxShared::eSFontDesc
{
    TSI32           m_iHeight            = 0; // above 0 the cell, below 0 the characters
    TSU32           m_u32Width           = 0;
    TSU32           m_u32Weight          = 0;
    TSU32           m_u32MipLevels       = 0;
    TSU32           m_u32Italic          = 0;
    TSU32           m_u32CharSet         = 0;
    TSU32           m_u32OutputPrecision = 0;
    TSU32           m_u32Quality         = 0;
    TSU32           m_u32PitchAndFamily  = 0;
    bCUnicodeString m_strFaceName;
};

// Nothing the Direct3D 9 sprite reads.
struct eCGfxShared::eSSpriteDesc
{
};

#endif
