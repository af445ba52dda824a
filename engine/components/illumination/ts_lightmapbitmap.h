#ifndef TS_LIGHTMAPBITMAP_H_INCLUDED
#define TS_LIGHTMAPBITMAP_H_INCLUDED

// eCLightmapBitmap: one rectangular chart image of a lightmap: Width ×
// Height 0xAARRGGBB pixels in one or more layers (layer l, row y, column x
// at (l × Height + y) × Width + x), where it sits in its page (−1 while
// unplaced) and by how much its content was reduced (Scale). A pixel is
// covered when its alpha byte is not zero.
//
// Assignment copies the members, the pixel and horizon pointers included:
// of two bitmaps sharing pixels only one may free them, so only bitmaps
// without pixels are assigned. The stream form is the description alone,
// 24 bytes little-endian: OffsetX, OffsetY, Width, Height, layer count
// (i32 each), Scale (f32).

#include "engine/components/illumination/ts_lightmapbatcher.h"
#include "engine_export.h"

class bCIStream;
class bCOStream;
class bCVector;

class ENGINE_EXPORT eCLightmapBitmap
{
public:
    eCLightmapBitmap() = default;
    eCLightmapBitmap(eCLightmapBitmap const & a_Other);
    // Moving hands the pixels over: the source is left without them, so a
    // container may relocate bitmaps that hold pixels.
    eCLightmapBitmap(eCLightmapBitmap && a_Other) noexcept;
    ~eCLightmapBitmap();
    eCLightmapBitmap & operator=(eCLightmapBitmap const & a_Other);
    eCLightmapBitmap & operator=(eCLightmapBitmap && a_Other) noexcept;

public:
    TSI32   GetWidth() const { return m_iWidth; }
    TSI32   GetHeight() const { return m_iHeight; }
    TSI32   GetOffsetX() const { return m_iOffsetX; }
    TSI32   GetOffsetY() const { return m_iOffsetY; }
    TSI32   GetLayerCount() const { return m_iLayerCount; }
    TSF32   GetScale() const { return m_fScale; }
    TSI32 & AccessOffsetX() { return m_iOffsetX; }
    TSI32 & AccessOffsetY() { return m_iOffsetY; }
    // Layer count × Height × Width × 4 bytes.
    TSU32 GetBitmapSize() const;
    // The first pixel of a layer; no check that pixels exist.
    TSU32 *                                 GetBitmap(TSI32 a_iLayer);
    TSU32 const *                           GetBitmap(TSI32 a_iLayer) const;
    eCLightmapBatcher::eSHorizonRow *       GetYHorizon() { return m_pYHorizon; }
    eCLightmapBatcher::eSHorizonRow const * GetYHorizon() const { return m_pYHorizon; }
    TSBool                                  HasPixels() const { return m_pBitmap != nullptr; }

    // Frees pixels and row horizon, then takes the sizes (negative ones as
    // 0); allocates nothing.
    void Create(TSI32 a_iWidth, TSI32 a_iHeight, TSI32 a_iLayerCount);
    // Zeroed pixels when there are none; a size too large to address
    // leaves the bitmap without pixels.
    void Alloc();
    void Free();
    void Destroy() { Free(); }
    // A row horizon of Height entries (unfilled) when there is none.
    TSBool CreateYHorizon();
    // The covered span of every row of layer 0; false without pixels.
    TSBool CreateYHorizonFromBitmap();
    // Every pixel that is not covered becomes 0x00FF0000.
    void FillDebug();
    // Every pixel becomes the per-byte average of the pixels of its 3 × 3
    // neighbourhood (inside the bitmap) that differ from a_u32Empty.
    void FillBitmapEdges(TSU32 a_u32Empty);
    // Frees pixels and horizon when no pixel has a bit of the mask.
    void FreeEmpty(TSU32 a_u32Mask);
    // The largest per-component difference of covered neighbours, the
    // colours summed over the layers and raised to the power 2.2.
    TSF32 GetMaxGradiant();
    // The largest per-component deviation from its window's mean, over
    // windows a_iStep apart; a_pColors holds one colour per pixel position.
    TSF32 GetFrequ(TSI32 a_iStep, bCVector * a_pColors);
    // Halves the bitmap as long as its content has little detail; false
    // (unchanged) when it does not reduce at all.
    TSBool FilterDownByFrequ();

    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

private:
    TSU64 GetPixelCount() const;
    // One colour per pixel position: (r, g, b) / 255 summed over the layers.
    void BuildColors(bCVector * a_pColors) const;

private:
    TSI32                             m_iOffsetX    = -1;
    TSI32                             m_iOffsetY    = -1;
    TSI32                             m_iWidth      = 0;
    TSI32                             m_iHeight     = 0;
    TSI32                             m_iLayerCount = 1;
    TSF32                             m_fScale      = 1.0f;
    TSU32 *                           m_pBitmap     = nullptr;
    eCLightmapBatcher::eSHorizonRow * m_pYHorizon   = nullptr;
};

#endif
