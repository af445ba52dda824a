#include "engine/components/illumination/ts_lightmapbatcher.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
    TSI32 BatcherClampSize(TSI32 a_iValue)
    {
        return a_iValue < 0 ? 0 : a_iValue;
    }

    TSBool BatcherRowIsEmpty(eCLightmapBatcher::eSHorizonRow const & a_Row)
    {
        return a_Row.m_u16Start >= a_Row.m_u16End;
    }

    // The first row from a_iRow on (a_iEnd when none) whose horizon lies
    // above a_u16Limit (a_bAbove) or not above it (!a_bAbove); eight rows
    // at a time with SSE2.
    TSI32 BatcherNextRow(TSU16 const * a_pHorizon, TSI32 a_iRow, TSI32 a_iEnd, TSU16 a_u16Limit, bool a_bAbove)
    {
#if defined(__SSE2__)
        __m128i const Limit = _mm_set1_epi16(static_cast<short>(a_u16Limit));
        __m128i const Zero  = _mm_setzero_si128();
        for (; a_iRow + 8 <= a_iEnd; a_iRow += 8)
        {
            __m128i const Rows = _mm_loadu_si128(reinterpret_cast<__m128i const *>(a_pHorizon + a_iRow));
            // A lane is 0xFFFF where the horizon is not above the limit.
            int const iNotAbove = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(Rows, Limit), Zero));
            int const iHits     = a_bAbove ? (~iNotAbove & 0xFFFF) : iNotAbove;
            if (iHits)
                return a_iRow + __builtin_ctz(static_cast<unsigned>(iHits)) / 2;
        }
#endif
        for (; a_iRow < a_iEnd; ++a_iRow)
            if ((a_pHorizon[a_iRow] > a_u16Limit) == a_bAbove)
                return a_iRow;
        return a_iEnd;
    }

    // Bit j set where row a_iFirst + j (of the a_iCount from a_iFirst, at
    // most 64) starts a new horizon: it differs from the row before it.
    // Row 0 starts none. Sixteen rows at a time with SSE2.
    TSU64 BatcherStretchStarts(TSU16 const * a_pHorizon, TSI32 a_iRows, TSI32 a_iFirst, TSI32 a_iCount)
    {
        TSU64 u64Starts = 0;
        TSI32 j         = 0;
#if defined(__SSE2__)
        for (; j + 16 <= a_iCount; j += 16)
        {
            TSU16 const * const pRow = a_pHorizon + a_iFirst + j;
            __m128i const       Rows = _mm_loadu_si128(reinterpret_cast<__m128i const *>(pRow));
            // Row 0 has no row before it: it is compared with itself.
            __m128i const  Before = a_iFirst + j == 0 ? _mm_or_si128(_mm_slli_si128(Rows, 2),
                                                                     _mm_and_si128(Rows, _mm_cvtsi32_si128(0xFFFF)))
                                                      : _mm_loadu_si128(reinterpret_cast<__m128i const *>(pRow - 1));
            __m128i const  Same0  = _mm_cmpeq_epi16(Rows, Before);
            __m128i const  Same1  = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<__m128i const *>(pRow + 8)),
                                                    _mm_loadu_si128(reinterpret_cast<__m128i const *>(pRow + 7)));
            unsigned const uSame  = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(Same0, Same1)));
            u64Starts |= static_cast<TSU64>(~uSame & 0xFFFFu) << j;
        }
#endif
        for (; j < a_iCount; ++j)
        {
            TSI32 const iRow = a_iFirst + j;
            if (iRow > 0 && iRow < a_iRows && a_pHorizon[iRow] != a_pHorizon[iRow - 1])
                u64Starts |= TSU64(1) << j;
        }
        return u64Starts;
    }
} // namespace

eCLightmapBatcher::eCLightmapBatcher(TSI32 a_iWidth, TSI32 a_iHeight, TSI32 a_iAlignment)
{
    Init(a_iWidth, a_iHeight, a_iAlignment);
    Clear(TSTrue);
}

eCLightmapBatcher::eCLightmapBatcher(eCLightmapBatcher const & a_Other) = default;

eCLightmapBatcher & eCLightmapBatcher::operator=(eCLightmapBatcher const & a_Other) = default;

eCLightmapBatcher::~eCLightmapBatcher() = default;

void eCLightmapBatcher::Init(TSI32 a_iWidth, TSI32 a_iHeight, TSI32 a_iAlignment)
{
    // The horizon holds columns in 16 bits.
    m_iWidth  = BatcherClampSize(a_iWidth) > 0xFFFF ? 0xFFFF : BatcherClampSize(a_iWidth);
    m_iHeight = BatcherClampSize(a_iHeight);
    // An alignment below 1 would never step to the next row.
    m_iAlignment     = a_iAlignment < 1 ? 1 : a_iAlignment;
    TSI32 const iOld = m_arrHorizon.GetCount();
    m_arrHorizon.SetCount(m_iHeight);
    for (TSI32 i = iOld; i < m_iHeight; ++i)
        m_arrHorizon[i] = 0;
    RebuildStarts();
}

void eCLightmapBatcher::Clear(TSBool a_bReserveFirst)
{
    for (TSI32 i = 0; i < m_arrHorizon.GetCount(); ++i)
        m_arrHorizon[i] = 0;
    if (a_bReserveFirst && m_arrHorizon.GetCount() > 0)
        m_arrHorizon[0] = 1;
    RebuildStarts();
}

void eCLightmapBatcher::RebuildStarts()
{
    TSI32 const iRows = m_arrHorizon.GetCount();
    m_arrStarts.SetCount((iRows + 63) / 64);
    for (TSI32 iChunk = 0; iChunk < iRows; iChunk += 64)
        m_arrStarts[iChunk / 64] = BatcherStretchStarts(iRows > 0 ? &m_arrHorizon[0] : nullptr, iRows, iChunk,
                                                        iRows - iChunk < 64 ? iRows - iChunk : 64);
}

void eCLightmapBatcher::RefreshStart(TSI32 a_iRow)
{
    TSU64 const u64Bit  = TSU64(1) << (a_iRow & 63);
    TSU64 &     u64Word = m_arrStarts[a_iRow >> 6];
    if (a_iRow > 0 && m_arrHorizon[a_iRow] != m_arrHorizon[a_iRow - 1])
        u64Word |= u64Bit;
    else
        u64Word &= ~u64Bit;
}

TSI32 eCLightmapBatcher::GetFreePixelCount() const
{
    TSI32 iFree = 0;
    for (TSI32 i = 0; i < m_arrHorizon.GetCount(); ++i)
        iFree += m_iWidth - TSI32(m_arrHorizon[i]);
    return iFree;
}

TSI32 eCLightmapBatcher::AlignUp(TSI32 a_iValue) const
{
    TSI32 const iRest = a_iValue % m_iAlignment;
    if (iRest != 0)
        a_iValue += m_iAlignment - iRest;
    return a_iValue > 0xFFFF ? 0xFFFF : a_iValue;
}

TSBool eCLightmapBatcher::FindPlace(TSI32 a_iWidth, TSI32 a_iHeight, TSI32 & a_iX, TSI32 & a_iY,
                                    eSHorizonRow const * a_pRows, TSI32 * a_piWaste)
{
    if (a_iWidth <= 0 || a_iHeight <= 0 || m_iHeight - a_iHeight < 0)
        return TSFalse;
    TSI64 iBestWaste = TSI64(m_iWidth) * TSI64(m_iHeight);
    TSI32 iBestX     = -1;
    TSI32 iBestY     = -1;
    if (!a_pRows)
    {
        // A rectangle starts at the largest horizon of its rows and wastes
        // height × x − (the sum of those horizons); a row whose horizon
        // lies beyond the page's width less the chart's blocks every place
        // that covers it. The free runs between blocking rows are found
        // eight rows at a time, and within a run both the largest horizon
        // and the sum slide with the candidate row: the maximum through a
        // queue of rows whose horizons fall from front to back, the sum by
        // adding and dropping rows. The candidates are tried in the same
        // order as one row after another, so the same place wins; a page
        // filled from the top skips its full rows at a fraction of the cost.
        TSI32 const iLimit = m_iWidth - a_iWidth;
        if (iLimit >= 0)
        {
            TSU16 const * pHorizon = &m_arrHorizon[0];
            TSU16 const   u16Limit = TSU16(iLimit);
            TSBool        bDone    = TSFalse;
            // A place without waste, where the chart's rows share one
            // horizon that leaves room for it, beats every other, and the
            // first of them in the candidates' order wins a tie: it is the
            // first aligned row that starts such rows in a stretch of rows
            // of one horizon. The stretches' starts are kept as bits, sixty-
            // four rows a word, by Insert as it changes the rows (finding
            // them again each call was half of the search; a branch per
            // stretch was a mispredict each), and only a page without such
            // a place takes the slide below.
            // A stretch [iStretch, iStretchEnd) of one horizon holds such a
            // place when it has room and its first aligned row leaves the
            // chart's height in it.
            auto const HoldsPlace = [&](TSI32 a_iStretch, TSI32 a_iStretchEnd)
            {
                if (a_iStretchEnd - a_iStretch < a_iHeight || pHorizon[a_iStretch] > u16Limit)
                    return false;
                TSI32 const iY = (a_iStretch + m_iAlignment - 1) / m_iAlignment * m_iAlignment;
                if (iY + a_iHeight > a_iStretchEnd)
                    return false;
                iBestWaste = 0;
                iBestX     = pHorizon[a_iStretch];
                iBestY     = iY;
                return true;
            };
            TSI32 iStretch = 0;
            for (TSI32 iChunk = 0; !bDone && iChunk < m_iHeight; iChunk += 64)
            {
                TSU64 u64Starts = m_arrStarts[iChunk >> 6];
                for (; u64Starts && !bDone; u64Starts &= u64Starts - 1)
                {
                    TSI32 const iStretchEnd = iChunk + __builtin_ctzll(u64Starts);
                    bDone                   = HoldsPlace(iStretch, iStretchEnd);
                    iStretch                = iStretchEnd;
                }
            }
            if (!bDone)
                bDone = HoldsPlace(iStretch, m_iHeight);
            // The queue's rows, kept between calls: a fresh zeroed block a
            // call cost a sixth of the search (and the thread's block is
            // looked up only for a slide).
            TSI32 * pQueue = nullptr;
            if (!bDone)
            {
                thread_local std::vector<TSI32> s_arrQueue;
                if (s_arrQueue.size() < static_cast<std::size_t>(m_iHeight))
                    s_arrQueue.resize(static_cast<std::size_t>(m_iHeight));
                pQueue = s_arrQueue.data();
            }
            for (TSI32 iRun = 0; !bDone && iRun < m_iHeight;)
            {
                iRun = BatcherNextRow(pHorizon, iRun, m_iHeight, u16Limit, false);
                if (iRun >= m_iHeight)
                    break;
                TSI32 const iRunEnd = BatcherNextRow(pHorizon, iRun, m_iHeight, u16Limit, true);
                TSI32 const iFirst  = (iRun + m_iAlignment - 1) / m_iAlignment * m_iAlignment;
                TSI32       iFront = 0, iBack = 0; // the queue is pQueue[iFront, iBack)
                TSI64       iSum = 0;
                TSI32       iEnd = iFirst; // rows [iLow, iEnd) are summed and queued
                TSI32       iLow = iFirst;
                for (TSI32 iY = iFirst; iY + a_iHeight <= iRunEnd; iY += m_iAlignment)
                {
                    for (; iEnd < iY + a_iHeight; ++iEnd)
                    {
                        TSI32 const iHorizon = pHorizon[iEnd];
                        while (iBack > iFront && TSI32(pHorizon[pQueue[iBack - 1]]) <= iHorizon)
                            --iBack;
                        pQueue[iBack++] = iEnd;
                        iSum += iHorizon;
                    }
                    for (; iLow < iY; ++iLow)
                        iSum -= pHorizon[iLow];
                    while (pQueue[iFront] < iY)
                        ++iFront;
                    TSI32 const iX     = pHorizon[pQueue[iFront]];
                    TSI64 const iWaste = TSI64(a_iHeight) * iX - iSum;
                    if (iWaste < iBestWaste)
                    {
                        iBestWaste = iWaste;
                        iBestX     = iX;
                        iBestY     = iY;
                        // No waste is below none, and a later row cannot win a tie.
                        if (iWaste == 0)
                        {
                            bDone = TSTrue;
                            break;
                        }
                    }
                }
                iRun = iRunEnd;
            }
        }
    }
    else
        for (TSI32 iY = 0; iY <= m_iHeight - a_iHeight; iY += m_iAlignment)
        {
            TSI32  iX     = 0;
            TSBool bFits  = TSTrue;
            TSI64  iWaste = 0;
            for (TSI32 i = 0; i < a_iHeight; ++i)
            {
                if (BatcherRowIsEmpty(a_pRows[i]))
                    continue;
                TSI32 const iShift = TSI32(m_arrHorizon[iY + i]) - TSI32(a_pRows[i].m_u16Start);
                if (iShift + TSI32(a_pRows[i].m_u16End) > m_iWidth)
                {
                    bFits = TSFalse;
                    break;
                }
                if (iShift > iX)
                    iX = iShift;
            }
            for (TSI32 i = 0; i < a_iHeight && bFits; ++i)
            {
                if (BatcherRowIsEmpty(a_pRows[i]))
                    continue;
                if (iX + TSI32(a_pRows[i].m_u16End) > m_iWidth)
                    bFits = TSFalse;
                iWaste += TSI32(a_pRows[i].m_u16Start) + iX - TSI32(m_arrHorizon[iY + i]);
            }
            if (bFits && iWaste < iBestWaste)
            {
                iBestWaste = iWaste;
                iBestX     = iX;
                iBestY     = iY;
                if (iWaste == 0)
                    break;
            }
        }
    if (iBestY < 0)
        return TSFalse;
    Insert(a_iWidth, a_iHeight, iBestX, iBestY, a_pRows);
    a_iX = iBestX;
    a_iY = iBestY;
    if (a_piWaste)
        *a_piWaste = TSI32(iBestWaste);
    return TSTrue;
}

TSBool eCLightmapBatcher::Insert(TSI32 a_iWidth, TSI32 a_iHeight, TSI32 a_iX, TSI32 a_iY, eSHorizonRow const * a_pRows)
{
    // AlignUp's rounding, inline: a call a row was a tenth of a search.
    auto const Rounded = [this](TSI32 a_iEnd)
    {
        TSI32       iAligned = a_iEnd < 0 ? 0 : a_iEnd;
        TSI32 const iRest    = iAligned % m_iAlignment;
        if (iRest != 0)
            iAligned += m_iAlignment - iRest;
        return TSU16(iAligned > 0xFFFF ? 0xFFFF : iAligned);
    };
    // A rectangle ends at the same column on every row.
    if (!a_pRows)
    {
        // The rows of the page it covers, filled in one pass.
        TSI64 const iFirst = a_iY < 0 ? 0 : a_iY;
        TSI64 const iEnd   = std::min<TSI64>(TSI64(a_iY) + (a_iHeight < 0 ? 0 : a_iHeight), m_arrHorizon.GetCount());
        if (iFirst < iEnd)
        {
            TSI32 const iLow  = TSI32(iFirst);
            TSI32 const iHigh = TSI32(iEnd);
            std::fill(&m_arrHorizon[iLow], &m_arrHorizon[iLow] + (iHigh - iLow), Rounded(a_iX + a_iWidth));
            // Rows (iLow, iHigh) now equal the row before them: their bits
            // go, a word at a time; the first row and the one after the
            // last are compared again.
            for (TSI32 iRow = iLow + 1; iRow < iHigh;)
            {
                TSI32 const iBit    = iRow & 63;
                TSI32 const iCount  = std::min(64 - iBit, iHigh - iRow);
                TSU64 const u64Mask = (iCount == 64 ? ~TSU64(0) : ((TSU64(1) << iCount) - 1)) << iBit;
                m_arrStarts[iRow >> 6] &= ~u64Mask;
                iRow += iCount;
            }
            RefreshStart(iLow);
            if (iHigh < m_arrHorizon.GetCount())
                RefreshStart(iHigh);
        }
        return TSTrue;
    }
    for (TSI32 i = 0; i < a_iHeight; ++i)
    {
        TSI32 const iRow = a_iY + i;
        if (iRow < 0 || iRow >= m_arrHorizon.GetCount())
            continue;
        if (BatcherRowIsEmpty(a_pRows[i]))
            continue;
        m_arrHorizon[iRow] = Rounded(a_iX + TSI32(a_pRows[i].m_u16End));
        RefreshStart(iRow);
        if (iRow + 1 < m_arrHorizon.GetCount())
            RefreshStart(iRow + 1);
    }
    return TSTrue;
}
