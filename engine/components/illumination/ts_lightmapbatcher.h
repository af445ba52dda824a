#ifndef TS_LIGHTMAPBATCHER_H_INCLUDED
#define TS_LIGHTMAPBATCHER_H_INCLUDED

// eCLightmapBatcher: places rectangles (charts) into a page one at a time
// by a per-row horizon, the first free column of every row. The first pixel
// of a page is never handed out. Rows are tried in steps of the alignment
// and every horizon is rounded up to a multiple of it; among the places
// that fit, the one wasting the fewest pixels left of the chart wins, the
// lowest row on ties. Packing a chart costs O(page height), the rows too
// full for it passed over eight at a time.
//
// Row spans (a shaped bitmap's covered columns per row) may be passed to
// FindPlace and Insert; a row a shaped bitmap leaves empty (first column at
// or past its end column) wastes nothing and leaves the page's horizon as
// it is. Horizons are 16-bit: pages are at most 65535 pixels wide.

#include "bedrock/container/array/ts_valarray.h"
#include "engine_export.h"

class ENGINE_EXPORT eCLightmapBatcher
{
public:
    // The covered span of one bitmap row: first covered column and one past
    // the last; an empty row has first = width and end = 0.
    struct eSHorizonRow
    {
        TSU16 m_u16Start;
        TSU16 m_u16End;
    };

public:
    // The horizon gets a_iHeight entries, all 0 but the first row's, 1.
    eCLightmapBatcher(TSI32 a_iWidth, TSI32 a_iHeight, TSI32 a_iAlignment);
    eCLightmapBatcher(eCLightmapBatcher const & a_Other);
    eCLightmapBatcher & operator=(eCLightmapBatcher const & a_Other);
    ~eCLightmapBatcher();

public:
    // Sets the sizes and resizes the horizon without clearing it (new
    // entries are 0); callers call Clear afterwards.
    void Init(TSI32 a_iWidth, TSI32 a_iHeight, TSI32 a_iAlignment);
    // Every row free; with a_bReserveFirst the page's first pixel is kept.
    void Clear(TSBool a_bReserveFirst);
    // The sum over the rows of (page width − horizon).
    TSI32 GetFreePixelCount() const;
    // Finds the least wasteful place for a_iWidth × a_iHeight pixels (with
    // the row spans when given), takes it and reports its top-left corner
    // and, when a_piWaste is given, the pixels wasted left of it. False
    // (nothing changed) when it fits nowhere or its size is not positive.
    TSBool FindPlace(TSI32 a_iWidth, TSI32 a_iHeight, TSI32 & a_iX, TSI32 & a_iY, eSHorizonRow const * a_pRows,
                     TSI32 * a_piWaste);
    // Marks the rectangle (or shaped bitmap) at (x, y) as used; rows outside
    // the page are ignored. Always true.
    TSBool Insert(TSI32 a_iWidth, TSI32 a_iHeight, TSI32 a_iX, TSI32 a_iY, eSHorizonRow const * a_pRows);

    TSI32                     GetWidth() const { return m_iWidth; }
    TSI32                     GetHeight() const { return m_iHeight; }
    TSI32                     GetAlignment() const { return m_iAlignment; }
    bTValArray<TSU16> const & GetHorizon() const { return m_arrHorizon; }

private:
    TSI32 AlignUp(TSI32 a_iValue) const;
    // Recomputes every row's bit in m_arrStarts from the horizon.
    void RebuildStarts();
    // Recomputes the bit of row a_iRow (a row of the page).
    void RefreshStart(TSI32 a_iRow);

private:
    TSI32             m_iWidth     = 0;
    TSI32             m_iHeight    = 0;
    TSI32             m_iAlignment = 1;
    bTValArray<TSU16> m_arrHorizon;
    // Bit r % 64 of word r / 64 set where row r's horizon differs from row
    // r − 1's (row 0 never): the starts of the stretches of one horizon,
    // kept as the rows change so that a search need not find them again.
    bTValArray<TSU64> m_arrStarts;
};

#endif
