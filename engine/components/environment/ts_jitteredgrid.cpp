/*
 * Draws tables of random floats from a seed and uses them to scatter points over a plane, one
 * point per grid cell. eCJitteredGrid::Create has its eCRandomTable draw two offsets per table
 * cell, and GetPoints wraps a cell's coordinates into that table to shift the cell's corner.
 * Tables are drawn through a single cache shared by the whole process and guarded by a mutex.
 * Create has to succeed before GetPoints yields anything, while the seed may be set before or
 * after it.
 */
#include "engine/components/environment/ts_jitteredgrid.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <vector>

#include "corekit/ts_rkthread.h"

eCRandomTable::eCRandomTable(eCRandomTable const & a_Source)
{
    CopyFrom(a_Source);
}

eCRandomTable & eCRandomTable::operator=(eCRandomTable const & a_Source)
{
    // Self-assignment is skipped, so the value array is never assigned from itself.
    if (&a_Source != this)
        CopyFrom(a_Source);
    return *this;
}

eCRandomTable::~eCRandomTable() = default;

bool eCRandomTable::Create(TSF32 a_fMinimum, TSF32 a_fMaximum, TSI32 a_iCount)
{
    Destroy();
    if (a_iCount < 1)
    {
        g_RKReportDataFault("eCRandomTable::Create - a table needs at least one value", __FILE__, __LINE__);
        return false;
    }
    // The count must be set before Generate, which fills as many values as the array already
    // holds.
    m_arrValues.SetCount(a_iCount);
    m_fMinimum = a_fMinimum;
    m_fMaximum = a_fMaximum;
    return Generate();
}

void eCRandomTable::Destroy()
{
    m_arrValues.RemoveAll();
}

bool eCRandomTable::CopyFrom(eCRandomTable const & a_Source)
{
    m_arrValues = a_Source.m_arrValues;
    return true;
}

namespace
{
    // The last table drawn, by its seed, range and count. Every vegetation
    // brush draws the same 131,072 offsets from the same seed when it is
    // made (a read entity with a brush too); drawing them was nearly all of
    // a brush's making, copying them is a small part of it.
    struct SLastTable
    {
        std::mutex         Lock;
        TSI32              iSeed    = 0;
        TSF32              fMinimum = 0.0f;
        TSF32              fMaximum = 0.0f;
        std::vector<TSF32> arrValues;
    };

    SLastTable & LastTable()
    {
        static SLastTable s_Table;
        return s_Table;
    }
} // namespace

bool eCRandomTable::Generate()
{
    // The standard library's generator hears of the seed as it always
    // has; the values come from a generator of the table's own, so the
    // same seed gives the same table in every run.
    std::srand(static_cast<unsigned>(m_iSeed));
    TSI32 const iCount = m_arrValues.GetCount();
    // With no values yet, SetSeed merely stores the seed; a later Create then draws with it.
    if (iCount < 1)
        return true;
    SLastTable &                      Last = LastTable();
    // Held until the copy at the end is done, since another thread could otherwise resize or
    // refill the shared values meanwhile.
    std::lock_guard<std::mutex> const Guard(Last.Lock);
    // The range is compared bit by bit, so 0.0 and -0.0 count as different and a NaN bound still
    // matches itself.
    bool const bSame = Last.arrValues.size() == static_cast<std::size_t>(iCount) && Last.iSeed == m_iSeed &&
                       std::memcmp(&Last.fMinimum, &m_fMinimum, sizeof(TSF32)) == 0 &&
                       std::memcmp(&Last.fMaximum, &m_fMaximum, sizeof(TSF32)) == 0;
    if (!bSame)
    {
        std::mt19937                          Engine(static_cast<std::mt19937::result_type>(m_iSeed));
        std::uniform_real_distribution<TSF32> Draw(0.0f, 1.0f);
        Last.arrValues.resize(static_cast<std::size_t>(iCount));
        // Maps a draw from 0 to 1 onto the range: for -1 to 1, a draw of 0.25 gives -0.5.
        for (TSI32 i = 0; i < iCount; ++i)
            Last.arrValues[static_cast<std::size_t>(i)] = m_fMinimum + (m_fMaximum - m_fMinimum) * Draw(Engine);
        Last.iSeed    = m_iSeed;
        Last.fMinimum = m_fMinimum;
        Last.fMaximum = m_fMaximum;
    }
    std::memcpy(&m_arrValues[0], Last.arrValues.data(), sizeof(TSF32) * static_cast<std::size_t>(iCount));
    return true;
}

void eCRandomTable::SetSeed(TSI32 a_iSeed)
{
    // m_bSeeded lets the first call through even when its seed equals the initial 0.
    if (m_bSeeded && a_iSeed == m_iSeed)
        return;
    m_iSeed   = a_iSeed;
    m_bSeeded = true;
    Generate();
}

eCJitteredGrid::eCJitteredGrid(eCJitteredGrid const &) {}

eCJitteredGrid & eCJitteredGrid::operator=(eCJitteredGrid const & a_Source)
{
    CopyFrom(a_Source);
    return *this;
}

eCJitteredGrid::~eCJitteredGrid() = default;

bool eCJitteredGrid::Create(TSF32 a_fCellSize, TSI32 a_iTableSize, TSF32 a_fJitter)
{
    Destroy();
    m_fCellSize  = a_fCellSize;
    m_iTableSize = a_iTableSize;
    m_fJitter    = a_fJitter;
    // The upper limit also keeps 2 * n * n within 32 bits: 2,048 a side gives 8,388,608 values.
    if (a_iTableSize < 1 || a_iTableSize > ms_iMaxTableSize)
    {
        g_RKReportDataFault("eCJitteredGrid::Create - the table size must lie between 1 and 2,048", __FILE__, __LINE__);
        // A size of 0 makes GetPoints return false, even if m_Table still holds values from an
        // earlier Create.
        m_iTableSize = 0;
        return false;
    }
    return m_Table.Create(-1.0f, 1.0f, 2 * a_iTableSize * a_iTableSize);
}

void eCJitteredGrid::Destroy() {}

bool eCJitteredGrid::CopyFrom(eCJitteredGrid const &)
{
    return true;
}

bool eCJitteredGrid::GetPoints(bCVector2 const & a_vecMinimum, bCVector2 const & a_vecMaximum,
                               bTValArray<bCVector2> & a_arrPoints) const
{
    TSF32 const s = m_fCellSize;
    TSI32 const n = m_iTableSize;
    // Written as a negated comparison so that a NaN cell size is refused too.
    if (!(s > 0.0f) || !std::isfinite(s) || n < 1 || m_Table.GetCount() < 2 * n * n)
        return false;
    // Truncation toward zero, so -1.5 gives -1.
    TSI64 const   i64FirstRow    = g_TruncToI32(static_cast<TSF64>(a_vecMinimum.GetY() / s));
    // Both ends are included: with cells of 4, a span from 0 to 10 covers rows 0, 1 and 2.
    TSI64 const   i64LastRow     = g_TruncToI32(static_cast<TSF64>(a_vecMaximum.GetY() / s));
    TSI64 const   i64FirstColumn = g_TruncToI32(static_cast<TSF64>(a_vecMinimum.GetX() / s));
    TSI64 const   i64LastColumn  = g_TruncToI32(static_cast<TSF64>(a_vecMaximum.GetX() / s));
    TSF32 const   a              = m_fJitter * s;
    TSF32 const * pValues        = m_Table.GetValues();
    TSI64         i64Added       = 0;
    for (TSI64 r = i64FirstRow; r <= i64LastRow; ++r)
        for (TSI64 c = i64FirstColumn; c <= i64LastColumn; ++c)
        {
            // Counts the points of this call, not those already in the array; reaching the cap
            // still returns true.
            if (i64Added >= ms_iMaxPoints)
            {
                g_RKReportDataFault("eCJitteredGrid::GetPoints - more than 1,000,000 points asked for; the rest "
                                    "are left out",
                                    __FILE__, __LINE__);
                return true;
            }
            // The remainder keeps the sign of c, so with n = 4 column -1 gives -1 and is lifted to
            // 3 below.
            TSI64 iColumn = c % n;
            TSI64 iRow    = r % n;
            if (iColumn < 0)
                iColumn += n;
            if (iRow < 0)
                iRow += n;
            // Offsets lie in pairs, row by row: with n = 4, column 3 of row 2 reads values 22 and
            // 23.
            TSI64 const k = 2 * (iColumn + n * iRow);
            // Jitter is a fraction of the cell size: cell 3 of size 2 with jitter 0.5 and offset
            // 0.5 lands at 6.5.
            a_arrPoints.Add(
                bCVector2(static_cast<TSF32>(c) * s + pValues[k] * a, pValues[k + 1] * a + static_cast<TSF32>(r) * s));
            ++i64Added;
        }
    return true;
}
