/*
 * Owns the pixels and row spans of one lightmap chart, measures how much detail the chart holds
 * and shrinks it when that is little. Create drops old storage and sets the sizes, Alloc then
 * gives zeroed pixels, and the filling and measuring steps work on those. The measures use one
 * colour per position summed over the layers, while the alpha of layer 0 alone decides which
 * positions count. A reduction swaps in a smaller pixel array and drops the row spans, so those
 * have to be built again afterwards. The stream operators carry the description without pixels.
 */
#include "engine/components/illumination/ts_lightmapbitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_vector.h"

namespace
{
    // More pixels than this (a 16384² page of four layers) are refused.
    constexpr TSU64 g_u64MaxLightmapPixels = TSU64(16384) * 16384 * 4;

    // Comparing the whole pixel tests the alpha byte, because alpha sits in the top eight bits:
    // 0x01000000 is covered, while 0x00FFFFFF, white with alpha 0, is not.
    TSBool BitmapIsCovered(TSU32 a_u32Pixel)
    {
        return a_u32Pixel > 0x00FFFFFFu;
    }

    TSF32 BitmapLargestDifference(bCVector const & a_vecA, bCVector const & a_vecB)
    {
        // The result is the largest single component difference, not a distance: (0.2, 0.5, 0.1)
        // against (0.3, 0.1, 0.1) gives 0.4.
        TSF32 fLargest = 0.0f;
        for (TSI32 c = 0; c < 3; ++c)
            fLargest = std::max(fLargest, std::fabs(a_vecA[c] - a_vecB[c]));
        return fLargest;
    }
} // namespace

eCLightmapBitmap::eCLightmapBitmap(eCLightmapBitmap const & a_Other)
{
    *this = a_Other;
}

eCLightmapBitmap::eCLightmapBitmap(eCLightmapBitmap && a_Other) noexcept
{
    *this               = static_cast<eCLightmapBitmap const &>(a_Other);
    // The copy assignment above has just made both objects point at the same arrays. Clearing the
    // source's pointers leaves one owner; otherwise both destructors would delete them.
    a_Other.m_pBitmap   = nullptr;
    a_Other.m_pYHorizon = nullptr;
}

eCLightmapBitmap & eCLightmapBitmap::operator=(eCLightmapBitmap && a_Other) noexcept
{
    // Without this test a move onto itself would free the very pixels it is meant to keep.
    if (this != &a_Other)
    {
        // The old arrays go first, since the copy assignment overwrites the pointers without
        // freeing what they held.
        Free();
        *this               = static_cast<eCLightmapBitmap const &>(a_Other);
        a_Other.m_pBitmap   = nullptr;
        a_Other.m_pYHorizon = nullptr;
    }
    return *this;
}

eCLightmapBitmap::~eCLightmapBitmap()
{
    Free();
}

eCLightmapBitmap & eCLightmapBitmap::operator=(eCLightmapBitmap const & a_Other)
{
    m_iOffsetX    = a_Other.m_iOffsetX;
    m_iOffsetY    = a_Other.m_iOffsetY;
    m_iWidth      = a_Other.m_iWidth;
    m_iHeight     = a_Other.m_iHeight;
    m_iLayerCount = a_Other.m_iLayerCount;
    m_fScale      = a_Other.m_fScale;
    m_pBitmap     = a_Other.m_pBitmap;
    m_pYHorizon   = a_Other.m_pYHorizon;
    return *this;
}

TSU64 eCLightmapBitmap::GetPixelCount() const
{
    // Each factor is widened before multiplying: 50000 × 50000 is already beyond a signed 32-bit
    // product, and Alloc needs the true count to compare it with its limit.
    return TSU64(m_iLayerCount) * TSU64(m_iHeight) * TSU64(m_iWidth);
}

TSU32 eCLightmapBitmap::GetBitmapSize() const
{
    return TSU32(GetPixelCount() * 4);
}

TSU32 * eCLightmapBitmap::GetBitmap(TSI32 a_iLayer)
{
    return m_pBitmap + std::size_t(a_iLayer) * std::size_t(m_iHeight) * std::size_t(m_iWidth);
}

TSU32 const * eCLightmapBitmap::GetBitmap(TSI32 a_iLayer) const
{
    return m_pBitmap + std::size_t(a_iLayer) * std::size_t(m_iHeight) * std::size_t(m_iWidth);
}

void eCLightmapBitmap::Create(TSI32 a_iWidth, TSI32 a_iHeight, TSI32 a_iLayerCount)
{
    Free();
    m_iWidth      = std::max(a_iWidth, 0);
    m_iHeight     = std::max(a_iHeight, 0);
    m_iLayerCount = std::max(a_iLayerCount, 0);
}

void eCLightmapBitmap::Alloc()
{
    // Existing pixels are kept with their content, so a repeated call costs nothing. To get an
    // array for new sizes, Create has to run first, because it frees the old one.
    if (m_pBitmap)
        return;
    TSU64 const u64Count = GetPixelCount();
    if (u64Count == 0 || u64Count > g_u64MaxLightmapPixels)
        return;
    // The empty parentheses zero the array, so every new pixel starts uncovered. A failed
    // allocation gives null instead of an exception, which HasPixels then reports.
    m_pBitmap = new (std::nothrow) TSU32[std::size_t(u64Count)]();
}

void eCLightmapBitmap::Free()
{
    delete[] m_pBitmap;
    m_pBitmap = nullptr;
    delete[] m_pYHorizon;
    m_pYHorizon = nullptr;
}

TSBool eCLightmapBitmap::CreateYHorizon()
{
    // An existing array is returned as it is, so it has to belong to the present height; Create
    // and Free drop it for that reason. A height of 0 gives no array and a false result.
    if (!m_pYHorizon && m_iHeight > 0)
        m_pYHorizon = new (std::nothrow) eCLightmapBatcher::eSHorizonRow[std::size_t(m_iHeight)];
    return m_pYHorizon != nullptr;
}

TSBool eCLightmapBitmap::CreateYHorizonFromBitmap()
{
    if (!m_pBitmap || !CreateYHorizon())
        return TSFalse;
    for (TSI32 y = 0; y < m_iHeight; ++y)
    {
        TSU32 const * const pRow   = GetBitmap(0) + std::size_t(y) * std::size_t(m_iWidth);
        // The start values are those of an empty row and stay when nothing is covered. In a row of
        // width 8 with pixels 2 and 5 covered, the span becomes 2 to 6; uncovered pixels in
        // between belong to it.
        TSI32               iStart = m_iWidth;
        TSI32               iEnd   = 0;
        for (TSI32 x = 0; x < m_iWidth; ++x)
            if (BitmapIsCovered(pRow[x]))
            {
                iEnd   = std::max(iEnd, x + 1);
                iStart = std::min(iStart, x);
            }
        m_pYHorizon[y].m_u16Start = TSU16(iStart);
        m_pYHorizon[y].m_u16End   = TSU16(iEnd);
    }
    return TSTrue;
}

void eCLightmapBitmap::FillDebug()
{
    if (!m_pBitmap)
        return;
    TSU64 const u64Count = GetPixelCount();
    // The marker has alpha 0, so marked pixels still count as uncovered and the spans of
    // CreateYHorizonFromBitmap do not change.
    for (TSU64 i = 0; i < u64Count; ++i)
        if (!BitmapIsCovered(m_pBitmap[i]))
            m_pBitmap[i] = 0x00FF0000u;
}

void eCLightmapBitmap::FillBitmapEdges(TSU32 a_u32Empty)
{
    if (!m_pBitmap)
        return;
    // The averages are read from this copy. Reading the array being written would carry finished
    // averages into the next pixels and smear colours to the right and down.
    std::vector<TSU32> const arrCopy(m_pBitmap, m_pBitmap + GetPixelCount());
    std::size_t const        uLayerSize = std::size_t(m_iWidth) * std::size_t(m_iHeight);
    for (TSI32 l = 0; l < m_iLayerCount; ++l)
    {
        TSU32 const * const pSource = arrCopy.data() + std::size_t(l) * uLayerSize;
        TSU32 * const       pTarget = GetBitmap(l);
        for (TSI32 y = 0; y < m_iHeight; ++y)
            for (TSI32 x = 0; x < m_iWidth; ++x)
            {
                TSU32 arrSum[4] = {0, 0, 0, 0};
                TSU32 u32Count  = 0;
                for (TSI32 dy = -1; dy <= 1; ++dy)
                    for (TSI32 dx = -1; dx <= 1; ++dx)
                    {
                        TSI32 const iX = x + dx;
                        TSI32 const iY = y + dy;
                        if (iX < 0 || iY < 0 || iX >= m_iWidth || iY >= m_iHeight)
                            continue;
                        TSU32 const u32Pixel = pSource[std::size_t(iY) * std::size_t(m_iWidth) + std::size_t(iX)];
                        if (u32Pixel == a_u32Empty)
                            continue;
                        // The four bytes are summed apart so that no channel carries into another;
                        // nine times 255 fits easily. The later division rounds down: 10, 20 and
                        // 25 give 55 / 3 = 18.
                        for (TSI32 b = 0; b < 4; ++b)
                            arrSum[b] += (u32Pixel >> (8 * b)) & 0xFFu;
                        ++u32Count;
                    }
                // With no usable neighbour the pixel keeps its value, and the division below never
                // sees a count of 0.
                if (u32Count == 0)
                    continue;
                TSU32 u32Average = 0;
                for (TSI32 b = 0; b < 4; ++b)
                    u32Average |= (arrSum[b] / u32Count) << (8 * b);
                pTarget[std::size_t(y) * std::size_t(m_iWidth) + std::size_t(x)] = u32Average;
            }
    }
}

void eCLightmapBitmap::FreeEmpty(TSU32 a_u32Mask)
{
    if (!m_pBitmap)
        return;
    // One pixel with one bit of the mask keeps the whole bitmap, all layers included. With
    // 0x00FFFFFF a bitmap that is black everywhere is freed whatever its alpha; with 0xFF000000
    // one without coverage is.
    TSU64 const u64Count = GetPixelCount();
    for (TSU64 i = 0; i < u64Count; ++i)
        if (m_pBitmap[i] & a_u32Mask)
            return;
    Free();
}

void eCLightmapBitmap::BuildColors(bCVector * a_pColors) const
{
    std::size_t const uLayerSize = std::size_t(m_iWidth) * std::size_t(m_iHeight);
    for (std::size_t i = 0; i < uLayerSize; ++i)
    {
        // The sums are not limited to 1: a position that is white in three layers gives 3.0 per
        // component. Pixels must exist, which the callers check before they come here.
        TSF32 arrSum[3] = {0.0f, 0.0f, 0.0f};
        for (TSI32 l = 0; l < m_iLayerCount; ++l)
        {
            TSU32 const u32Pixel = m_pBitmap[std::size_t(l) * uLayerSize + i];
            arrSum[0] += TSF32((u32Pixel >> 16) & 0xFFu) / 255.0f;
            arrSum[1] += TSF32((u32Pixel >> 8) & 0xFFu) / 255.0f;
            arrSum[2] += TSF32(u32Pixel & 0xFFu) / 255.0f;
        }
        a_pColors[i] = bCVector(arrSum[0], arrSum[1], arrSum[2]);
    }
}

TSF32 eCLightmapBitmap::GetMaxGradiant()
{
    if (!m_pBitmap)
        return 0.0f;
    std::size_t const     uLayerSize = std::size_t(m_iWidth) * std::size_t(m_iHeight);
    std::vector<bCVector> arrColors(uLayerSize, bCVector(0.0f));
    BuildColors(arrColors.data());
    // The power is applied to the sum of the layers, not to each layer: two white layers give 2.0,
    // which becomes about 4.59.
    for (bCVector & vecColor : arrColors)
        for (TSI32 c = 0; c < 3; ++c)
            vecColor[c] = powf(vecColor[c], 2.2f);
    TSU32 const * const pLayer0  = GetBitmap(0);
    TSF32               fLargest = 0.0f;
    // The outermost ring is never a centre, so the 3 × 3 neighbourhood stays inside the image
    // without further checks. An image narrower or lower than 3 gives 0.
    for (TSI32 y = 1; y < m_iHeight - 1; ++y)
        for (TSI32 x = 1; x < m_iWidth - 1; ++x)
        {
            std::size_t const uCentre = std::size_t(y) * std::size_t(m_iWidth) + std::size_t(x);
            if (!BitmapIsCovered(pLayer0[uCentre]))
                continue;
            for (TSI32 dy = -1; dy <= 1; ++dy)
                for (TSI32 dx = -1; dx <= 1; ++dx)
                {
                    std::size_t const uOther = std::size_t(y + dy) * std::size_t(m_iWidth) + std::size_t(x + dx);
                    if (BitmapIsCovered(pLayer0[uOther]))
                        fLargest = std::max(fLargest, BitmapLargestDifference(arrColors[uCentre], arrColors[uOther]));
                }
        }
    return fLargest;
}

TSF32 eCLightmapBitmap::GetFrequ(TSI32 a_iStep, bCVector * a_pColors)
{
    if (!m_pBitmap || !a_pColors || a_iStep < 1)
        return 0.0f;
    TSU32 const * const pLayer0  = GetBitmap(0);
    TSI32 const         iHalf    = a_iStep / 2;
    TSF32               fLargest = 0.0f;
    // Each window reaches half a step to both sides of its centre, clipped to the image. Step 2
    // has centres 1, 3, 5 and 3 × 3 windows that share a column or row; step 4 has its first
    // window from 0 to 3.
    for (TSI32 iCY = 1; iCY < m_iHeight - 1; iCY += a_iStep)
        for (TSI32 iCX = 1; iCX < m_iWidth - 1; iCX += a_iStep)
        {
            TSI32 const iX0 = std::max(iCX - iHalf, 0);
            TSI32 const iX1 = std::min(iCX + iHalf, m_iWidth - 1);
            TSI32 const iY0 = std::max(iCY - iHalf, 0);
            TSI32 const iY1 = std::min(iCY + iHalf, m_iHeight - 1);
            bCVector    vecMean(0.0f);
            TSI32       iCovered = 0;
            for (TSI32 y = iY0; y <= iY1; ++y)
                for (TSI32 x = iX0; x <= iX1; ++x)
                {
                    std::size_t const u = std::size_t(y) * std::size_t(m_iWidth) + std::size_t(x);
                    if (!BitmapIsCovered(pLayer0[u]))
                        continue;
                    vecMean += a_pColors[u];
                    ++iCovered;
                }
            // A window without covered pixels has no mean; skipping it also avoids a division by
            // 0.
            if (iCovered == 0)
                continue;
            vecMean /= TSF32(iCovered);
            for (TSI32 y = iY0; y <= iY1; ++y)
                for (TSI32 x = iX0; x <= iX1; ++x)
                {
                    std::size_t const u = std::size_t(y) * std::size_t(m_iWidth) + std::size_t(x);
                    if (BitmapIsCovered(pLayer0[u]))
                        fLargest = std::max(fLargest, BitmapLargestDifference(a_pColors[u], vecMean));
                }
        }
    return fLargest;
}

TSBool eCLightmapBitmap::FilterDownByFrequ()
{
    if (!m_pBitmap)
        return TSFalse;
    std::size_t const     uLayerSize = std::size_t(m_iWidth) * std::size_t(m_iHeight);
    std::vector<bCVector> arrColors(uLayerSize, bCVector(0.0f));
    BuildColors(arrColors.data());
    TSI32 iStep      = 2;
    TSI32 iNewWidth  = m_iWidth;
    TSI32 iNewHeight = m_iHeight;
    // Each round tests a coarser step against the original colours, not against an already reduced
    // image. The sizes computed inside belong to the step just accepted, which is doubled only
    // afterwards.
    while (GetFrequ(iStep, arrColors.data()) < 0.06f)
    {
        // The one-pixel border is kept apart and only the interior shrinks, rounded up. Width 34
        // at step 2 gives (34 + 2 - 3) / 2 = 16, and 18 with the border; at step 4 it gives 8, and
        // 10.
        iNewWidth  = std::max((m_iWidth + iStep - 3) / iStep, 1) + 2;
        iNewHeight = std::max((m_iHeight + iStep - 3) / iStep, 1) + 2;
        iStep *= 2;
        if (iNewWidth <= 3 || iNewHeight <= 3)
            break;
    }
    // The loop leaves the step one doubling ahead, so half of it is the last accepted one. A first
    // test that fails leaves step 2 and factor 1, which means no reduction.
    TSI32 const iFactor = iStep / 2;
    if (iFactor == 1)
        return TSFalse;
    std::size_t const uNewLayer = std::size_t(iNewWidth) * std::size_t(iNewHeight);
    TSU32 * const     pNew      = new (std::nothrow) TSU32[uNewLayer * std::size_t(m_iLayerCount)]();
    if (!pNew)
        return TSFalse;
    for (TSI32 l = 0; l < m_iLayerCount; ++l)
    {
        TSU32 const * const pSource = GetBitmap(l);
        TSU32 * const       pTarget = pNew + std::size_t(l) * uNewLayer;
        for (TSI32 y = 1; y <= iNewHeight - 2; ++y)
            for (TSI32 x = 1; x <= iNewWidth - 2; ++x)
            {
                TSU32 arrSum[3] = {0, 0, 0};
                TSU32 u32Count  = 0;
                // Target column x gathers the source columns from 1 + (x - 1) × factor on,
                // skipping the border: at factor 2, column 1 takes 1 and 2, column 2 takes 3 and
                // 4. The last block may run past the image, hence the check inside.
                for (TSI32 sy = 1 + (y - 1) * iFactor; sy < 1 + y * iFactor; ++sy)
                    for (TSI32 sx = 1 + (x - 1) * iFactor; sx < 1 + x * iFactor; ++sx)
                    {
                        if (sx >= m_iWidth || sy >= m_iHeight)
                            continue;
                        TSU32 const u32Pixel = pSource[std::size_t(sy) * std::size_t(m_iWidth) + std::size_t(sx)];
                        // Uncovered pixels are left out of sum and count, so they do not darken
                        // the edge of the chart. A block without covered pixels stays 0, as does
                        // the new border ring.
                        if ((u32Pixel >> 24) == 0)
                            continue;
                        for (TSI32 b = 0; b < 3; ++b)
                            arrSum[b] += (u32Pixel >> (8 * b)) & 0xFFu;
                        ++u32Count;
                    }
                if (u32Count == 0)
                    continue;
                pTarget[std::size_t(y) * std::size_t(iNewWidth) + std::size_t(x)] =
                    0xFF000000u | ((arrSum[2] / u32Count) << 16) | ((arrSum[1] / u32Count) << 8) |
                    (arrSum[0] / u32Count);
            }
    }
    // The new array was filled from the old one, so the old pixels can go only now. Free drops the
    // row spans too, as they describe the former height.
    Free();
    m_pBitmap = pNew;
    m_iWidth  = iNewWidth;
    m_iHeight = iNewHeight;
    // The scale is multiplied down with every reduction: factor 4 turns 1.0 into 0.25.
    m_fScale /= TSF32(iFactor);
    return TSTrue;
}

bCIStream & eCLightmapBitmap::operator<<(bCIStream & a_Stream)
{
    TSI32 arrFields[5] = {0, 0, 0, 0, 0};
    for (TSI32 & iField : arrFields)
        a_Stream.Read(iField);
    TSF32 fScale = 0.0f;
    a_Stream.Read(fScale);
    // All values are read into locals first, so a stream that fails leaves the bitmap, its pixels
    // included, as it was.
    if (a_Stream.IsFailed())
        return a_Stream;
    // The description only: pixels of another size would not fit.
    Free();
    m_iOffsetX    = arrFields[0];
    m_iOffsetY    = arrFields[1];
    m_iWidth      = std::max(arrFields[2], 0);
    m_iHeight     = std::max(arrFields[3], 0);
    m_iLayerCount = std::max(arrFields[4], 0);
    m_fScale      = fScale;
    return a_Stream;
}

bCOStream & eCLightmapBitmap::operator>>(bCOStream & a_Stream) const
{
    a_Stream.Write(m_iOffsetX);
    a_Stream.Write(m_iOffsetY);
    a_Stream.Write(m_iWidth);
    a_Stream.Write(m_iHeight);
    a_Stream.Write(m_iLayerCount);
    a_Stream.Write(m_fScale);
    return a_Stream;
}
