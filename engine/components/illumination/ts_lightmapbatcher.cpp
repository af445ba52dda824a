#include "engine/components/illumination/ts_lightmapbatcher.h"

#include <algorithm>
#include <vector>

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
}

void eCLightmapBatcher::Clear(TSBool a_bReserveFirst)
{
    for (TSI32 i = 0; i < m_arrHorizon.GetCount(); ++i)
        m_arrHorizon[i] = 0;
    if (a_bReserveFirst && m_arrHorizon.GetCount() > 0)
        m_arrHorizon[0] = 1;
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
        // height × x − (the sum of those horizons). Both slide with the
        // candidate row: the maximum through a queue of rows whose horizons
        // fall from front to back, the sum by adding and dropping rows, so
        // a search costs O(page height) rather than O(page height × chart
        // height).
        std::vector<TSI32> arrQueue(static_cast<std::size_t>(m_iHeight));
        TSI32              iFront = 0, iBack = 0; // the queue is arrQueue[iFront, iBack)
        TSI64              iSum = 0;
        TSI32              iEnd = 0; // rows [iLow, iEnd) are summed, rows below iEnd queued
        TSI32              iLow = 0;
        for (TSI32 iY = 0; iY <= m_iHeight - a_iHeight; iY += m_iAlignment)
        {
            for (; iEnd < iY + a_iHeight; ++iEnd)
            {
                TSI32 const iHorizon = m_arrHorizon[iEnd];
                while (iBack > iFront && TSI32(m_arrHorizon[arrQueue[std::size_t(iBack - 1)]]) <= iHorizon)
                    --iBack;
                arrQueue[std::size_t(iBack++)] = iEnd;
                iSum += iHorizon;
            }
            for (; iLow < iY; ++iLow)
                iSum -= m_arrHorizon[iLow];
            while (arrQueue[std::size_t(iFront)] < iY)
                ++iFront;
            TSI32 const iX = m_arrHorizon[arrQueue[std::size_t(iFront)]];
            if (iX + a_iWidth > m_iWidth)
                continue;
            TSI64 const iWaste = TSI64(a_iHeight) * iX - iSum;
            if (iWaste < iBestWaste)
            {
                iBestWaste = iWaste;
                iBestX     = iX;
                iBestY     = iY;
                // No waste is below none, and a later row cannot win a tie.
                if (iWaste == 0)
                    break;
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
    for (TSI32 i = 0; i < a_iHeight; ++i)
    {
        TSI32 const iRow = a_iY + i;
        if (iRow < 0 || iRow >= m_arrHorizon.GetCount())
            continue;
        TSI32 iEnd = a_iX + a_iWidth;
        if (a_pRows)
        {
            if (BatcherRowIsEmpty(a_pRows[i]))
                continue;
            iEnd = a_iX + TSI32(a_pRows[i].m_u16End);
        }
        m_arrHorizon[iRow] = TSU16(AlignUp(iEnd < 0 ? 0 : iEnd));
    }
    return TSTrue;
}
