/*
 * Builds, queries and streams a regular lattice of light entries over a box. Create and OnRead
 * both empty the grid first and both derive their counts through IlluminationGridLattice, so a
 * stored grid is accepted only if building it anew would give the same counts. Box, spacing,
 * counts and entry array describe one lattice and must change together, because index lookups
 * multiply by the counts and the nearest search divides by the spacing. OnWrite and OnRead must
 * keep the same field order.
 */
#include "engine/components/illumination/ts_illuminationgrid.h"

#include <algorithm>
#include <cmath>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCIlluminationGrid, bCObjectRefBase)

namespace
{
    constexpr char const * g_pcIlluminationGridSource   = "engine/components/illumination/ts_illuminationgrid";
    // Written first by OnWrite, and the only value OnRead accepts, so a change to the stored
    // layout needs a new number here and a reader for the old one.
    constexpr TSU16        g_u16IlluminationGridVersion = 1;
    // One stored entry: position, harmonics, outdoor factor, filled.
    constexpr TSI64 g_i64IlluminationGridEntryBytes = 3 * 4 + eCIlluminationGrid::ms_iSHVectorCount * 4 * 4 + 4 + 1;

    // Marks the stream as failed before reporting. It does not end the read: the caller still has
    // to return TSFalse itself.
    void IlluminationGridFault(bCIStream & a_Stream, char const * a_pcText)
    {
        a_Stream.SetFailed();
        bCErrorAdmin::GetInstance().CallFaultError(a_pcText, g_pcIlluminationGridSource, __LINE__);
    }

    // Lattice points along an axis of the size: one for a flat axis, 0 when
    // they would pass the cap (or the size is not a finite number).
    TSU32 IlluminationGridAxisCount(TSF32 a_fSize, TSF32 a_fSpacing)
    {
        // The negated comparison also catches NaN, for which every ordered comparison is false.
        if (!(a_fSize >= 0.0f) || !std::isfinite(a_fSize))
            return 0;
        // A size of 10 at spacing 4 gives floor(2.5) = 2 steps, hence 3 points at offsets 0, 4 and
        // 8.
        TSF32 const fSteps = std::floor(a_fSize / a_fSpacing);
        // Compared while still a float, so that the cast below only sees values under 65536; NaN
        // and infinity are refused here too.
        if (!(fSteps < static_cast<TSF32>(eCIlluminationGrid::ms_u32MaxEntries)))
            return 0;
        return static_cast<TSU32>(fSteps) + 1;
    }

    TSBool IlluminationGridCountsFit(TSU32 const (&a_arrCounts)[3])
    {
        TSU64 u64Entries = 1;
        for (TSU32 u32Count : a_arrCounts)
        {
            if (u32Count == 0)
                return TSFalse;
            // The product is at most 65536 before each multiplication by a 32-bit count, so it
            // stays within 48 bits and cannot wrap before the cap is tested.
            u64Entries *= u32Count;
            if (u64Entries > eCIlluminationGrid::ms_u32MaxEntries)
                return TSFalse;
        }
        return TSTrue;
    }

    // The lattice's counts for the box and spacing; false when there is no
    // lattice (invalid box, spacing not a positive number, too many entries).
    TSBool IlluminationGridLattice(bCBox const & a_Box, TSF32 a_fSpacing, TSU32 (&a_arrCounts)[3])
    {
        if (!a_Box.IsValid() || !(a_fSpacing > 0.0f) || !std::isfinite(a_fSpacing))
            return TSFalse;
        // Axes are not checked one by one here: an axis that was refused yields 0, which
        // IlluminationGridCountsFit turns into TSFalse.
        bCVector const vecSize = a_Box.GetMax() - a_Box.GetMin();
        for (TSI32 i = 0; i < 3; ++i)
            a_arrCounts[i] = IlluminationGridAxisCount(vecSize[i], a_fSpacing);
        return IlluminationGridCountsFit(a_arrCounts);
    }
} // namespace

eCIlluminationGrid::eSIlluminationGridEntry::eSIlluminationGridEntry() : m_vecPosition(0.0f, 0.0f, 0.0f)
{
    for (bCVector4 & vecSH : m_arrSH)
        vecSH = bCVector4(0.0f);
}

eCIlluminationGrid::eCIlluminationGrid()
{
    // Gives a new grid the same empty state that Destroy leaves behind.
    m_Box.Invalidate();
}

eCIlluminationGrid::~eCIlluminationGrid()
{
    Destroy();
}

TSU16 eCIlluminationGrid::GetVersion() const
{
    return g_u16IlluminationGridVersion;
}

bEResult eCIlluminationGrid::Create()
{
    // Builds no lattice and leaves the grid as it is; entries come from the overload with a box
    // and spacing, or from OnRead.
    return bEResult_Ok;
}

void eCIlluminationGrid::Destroy()
{
    m_arrEntries.RemoveAll();
    m_Box.Invalidate();
    m_fSpacing = 0.0f;
    for (TSU32 & u32Count : m_arrCounts)
        u32Count = 0;
}

TSBool eCIlluminationGrid::Create(bCBox const & a_Box, TSF32 a_fSpacing)
{
    // Emptying first means a refused box or spacing leaves no trace of the previous lattice.
    Destroy();
    TSU32 arrCounts[3] = {0, 0, 0};
    if (!IlluminationGridLattice(a_Box, a_fSpacing, arrCounts))
        return TSFalse;
    m_Box      = a_Box;
    m_fSpacing = a_fSpacing;
    for (TSI32 i = 0; i < 3; ++i)
        m_arrCounts[i] = arrCounts[i];
    // The 32-bit product cannot overflow, since the lattice check has capped it at 65536.
    m_arrEntries.SetCount(static_cast<TSI32>(arrCounts[0] * arrCounts[1] * arrCounts[2]));
    TSI32 iIndex = 0;
    // The nesting, x innermost, must match CellIndex. With counts 3, 2, 2 the point (1, 1, 1) is
    // index (1 * 2 + 1) * 3 + 1 = 10. Each position is multiplied out from the minimum corner, so
    // rounding errors do not add up along an axis.
    for (TSU32 z = 0; z < arrCounts[2]; ++z)
        for (TSU32 y = 0; y < arrCounts[1]; ++y)
            for (TSU32 x = 0; x < arrCounts[0]; ++x)
                m_arrEntries[iIndex++].m_vecPosition =
                    bCVector(a_Box.GetMin().GetX() + static_cast<TSF32>(x) * a_fSpacing,
                             a_Box.GetMin().GetY() + static_cast<TSF32>(y) * a_fSpacing,
                             a_Box.GetMin().GetZ() + static_cast<TSF32>(z) * a_fSpacing);
    return TSTrue;
}

eCIlluminationGrid::eSIlluminationGridEntry * eCIlluminationGrid::GetEntry(TSI32 a_iIndex)
{
    return a_iIndex >= 0 && a_iIndex < m_arrEntries.GetCount() ? &m_arrEntries[a_iIndex] : nullptr;
}

eCIlluminationGrid::eSIlluminationGridEntry const * eCIlluminationGrid::GetEntry(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < m_arrEntries.GetCount() ? &m_arrEntries[a_iIndex] : nullptr;
}

eCIlluminationGrid::eSIlluminationGridEntry * eCIlluminationGrid::GetEntryAt(TSU32 a_u32X, TSU32 a_u32Y, TSU32 a_u32Z)
{
    // Each axis is tested on its own because the flat index alone would hide an overrun: with 3
    // points along x, (3, 0, 0) would land on the entry of (0, 1, 0).
    if (a_u32X >= m_arrCounts[0] || a_u32Y >= m_arrCounts[1] || a_u32Z >= m_arrCounts[2])
        return nullptr;
    return GetEntry(CellIndex(a_u32X, a_u32Y, a_u32Z));
}

eCIlluminationGrid::eSIlluminationGridEntry const *
eCIlluminationGrid::FindNearestEntry(bCVector const & a_vecPosition) const
{
    // Also protects the code below, where an empty grid would divide by a zero spacing and take 1
    // from a zero count.
    if (m_arrEntries.IsEmpty())
        return nullptr;
    TSU32 arrCell[3];
    for (TSI32 i = 0; i < 3; ++i)
    {
        // Adding a half before the floor rounds to the nearest point, ties going up: with minimum
        // 0 and spacing 2, position 2.9 gives floor(1.95) = 1 and position 3 gives 2.
        TSF32 const fSteps = std::floor((a_vecPosition[i] - m_Box.GetMin()[i]) / m_fSpacing + 0.5f);
        // A position off the box (or not a number) takes the nearest side.
        TSF32 const fLast = static_cast<TSF32>(m_arrCounts[i] - 1);
        // NaN and negative steps fail the comparison and become 0; large or infinite ones are cut
        // to the last point before the cast, which keeps the conversion in range.
        arrCell[i]        = fSteps > 0.0f ? static_cast<TSU32>(std::min(fSteps, fLast)) : 0u;
    }
    return GetEntry(CellIndex(arrCell[0], arrCell[1], arrCell[2]));
}

TSI32 eCIlluminationGrid::ForEachEntry(eFEntryUpdate a_pfnUpdate, void * a_pData)
{
    if (!a_pfnUpdate)
        return 0;
    TSI32 iChanged = 0;
    // The callback edits the entry in place, and its return value affects only the count, not
    // whether the walk goes on.
    for (TSI32 i = 0; i < m_arrEntries.GetCount(); ++i)
        if (a_pfnUpdate(m_arrEntries[i], a_pData))
            ++iChanged;
    return iChanged;
}

TSBool eCIlluminationGrid::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16IlluminationGridVersion);
    for (bCVector const & vecCorner : {m_Box.GetMin(), m_Box.GetMax()})
        for (TSI32 i = 0; i < 3; ++i)
            a_Stream.Write(vecCorner[i]);
    a_Stream.Write(m_fSpacing);
    // An empty grid writes three zeros here and no entries, which is how OnRead recognises it.
    for (TSU32 u32Count : m_arrCounts)
        a_Stream.Write(u32Count);
    for (TSI32 k = 0; k < m_arrEntries.GetCount(); ++k)
    {
        eSIlluminationGridEntry const & Entry = m_arrEntries[k];
        for (TSI32 i = 0; i < 3; ++i)
            a_Stream.Write(Entry.m_vecPosition[i]);
        for (bCVector4 const & vecSH : Entry.m_arrSH)
            for (TSI32 c = 0; c < 4; ++c)
                a_Stream.Write(vecSH[c]);
        a_Stream.Write(Entry.m_fOutdoorFactor);
        // Stored as exactly one byte, the final 1 in g_i64IlluminationGridEntryBytes, which must
        // follow any change to the fields written here.
        a_Stream.Write(TSU8(Entry.m_bFilled ? 1 : 0));
    }
    return TSTrue;
}

TSBool eCIlluminationGrid::OnRead(bCIStream & a_Stream)
{
    // Every early return below therefore leaves an empty grid. The header goes into locals and
    // reaches the members only once everything has been read.
    Destroy();
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    TSF32 arrCorners[6] = {};
    for (TSF32 & f : arrCorners)
        a_Stream.Read(f);
    TSF32 fSpacing = 0.0f;
    a_Stream.Read(fSpacing);
    TSU32 arrCounts[3] = {0, 0, 0};
    for (TSU32 & u32Count : arrCounts)
        a_Stream.Read(u32Count);
    // Tested before the version, so that a truncated header is reported as such and not as an
    // unknown version.
    if (a_Stream.IsFailed())
    {
        IlluminationGridFault(a_Stream, "eCIlluminationGrid::OnRead - the stream ends inside the grid's header");
        return TSFalse;
    }
    if (u16Version != g_u16IlluminationGridVersion)
    {
        IlluminationGridFault(a_Stream, "eCIlluminationGrid::OnRead - unknown grid version");
        return TSFalse;
    }
    // An empty grid is stored with zero counts.
    if (arrCounts[0] == 0 && arrCounts[1] == 0 && arrCounts[2] == 0)
        return TSTrue;
    bCBox const Box(bCVector(arrCorners[0], arrCorners[1], arrCorners[2]),
                    bCVector(arrCorners[3], arrCorners[4], arrCorners[5]));
    // Only three zeros mean an empty grid; a mix such as 0, 5, 5 is refused here. The cap also
    // bounds the products below.
    if (!IlluminationGridCountsFit(arrCounts))
    {
        IlluminationGridFault(a_Stream, "eCIlluminationGrid::OnRead - the grid's entry counts are out of range");
        return TSFalse;
    }
    TSI64 const i64Entries = TSI64(arrCounts[0]) * arrCounts[1] * arrCounts[2];
    TSI64 const i64Left    = a_Stream.GetRemainingSize();
    // An entry takes 12 + 112 + 4 + 1 = 129 bytes, so a 3 x 2 x 2 grid needs 1548. A negative
    // remaining size skips this test, leaving a short stream to the check after the loop.
    if (i64Left >= 0 && i64Entries * g_i64IlluminationGridEntryBytes > i64Left)
    {
        IlluminationGridFault(a_Stream, "eCIlluminationGrid::OnRead - the stream is shorter than the grid's entries");
        return TSFalse;
    }
    // The lattice the header describes must be the one its box and spacing
    // make; anything else is a damaged record.
    TSU32 arrLattice[3] = {0, 0, 0};
    // Also rejects an invalid box or a spacing that is not positive, which FindNearestEntry relies
    // on when it divides.
    if (!IlluminationGridLattice(Box, fSpacing, arrLattice) || arrLattice[0] != arrCounts[0] ||
        arrLattice[1] != arrCounts[1] || arrLattice[2] != arrCounts[2])
    {
        IlluminationGridFault(a_Stream, "eCIlluminationGrid::OnRead - the grid's counts do not fit its box");
        return TSFalse;
    }
    m_arrEntries.SetCount(static_cast<TSI32>(i64Entries));
    for (TSI32 k = 0; k < m_arrEntries.GetCount(); ++k)
    {
        eSIlluminationGridEntry & Entry = m_arrEntries[k];
        TSF32                     arrPosition[3];
        for (TSF32 & f : arrPosition)
            a_Stream.Read(f);
        Entry.m_vecPosition = bCVector(arrPosition[0], arrPosition[1], arrPosition[2]);
        for (bCVector4 & vecSH : Entry.m_arrSH)
            for (TSI32 c = 0; c < 4; ++c)
            {
                TSF32 f = 0.0f;
                a_Stream.Read(f);
                vecSH[c] = f;
            }
        a_Stream.Read(Entry.m_fOutdoorFactor);
        TSU8 u8Filled = 0;
        a_Stream.Read(u8Filled);
        Entry.m_bFilled = u8Filled != 0;
    }
    if (a_Stream.IsFailed())
    {
        // Box, spacing and counts have not been assigned yet, so dropping the entries is enough to
        // make the grid empty again.
        m_arrEntries.RemoveAll();
        IlluminationGridFault(a_Stream, "eCIlluminationGrid::OnRead - the stream ends inside the grid's entries");
        return TSFalse;
    }
    m_Box      = Box;
    m_fSpacing = fSpacing;
    for (TSI32 i = 0; i < 3; ++i)
        m_arrCounts[i] = arrCounts[i];
    return TSTrue;
}
