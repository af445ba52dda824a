/*
 * Stores numbered flags in 32-bit slots, and wraps that storage in a second kind of field that
 * carries a running count of its set bits. Slot storage changes go through ResizeSlots, single-bit
 * writes through WriteBit, and And, Or and Xor through Combine. Bits at or above the count can
 * hold leftovers, so counting masks them off. WriteBit and Shift report what they changed, which
 * lets the tracking field adjust its count; elsewhere it recounts or derives the number. The First
 * and Next queries share one mutable position, so a First call has to come before the Next calls.
 */
#include "bedrock/kernel/ts_bitfield.h"

#include <bit>
#include <cstring>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_stream.h"

namespace
{
    // Selects the operation in Combine, which tests for And and Or and treats whatever else it
    // gets as Xor. A new value needs its own branch there.
    enum : TSI32
    {
        EOperationAnd,
        EOperationOr,
        EOperationXor
    };

    // The division rounds down before one is added: counts 0 and 31 give 1 slot, 32 gives 2 and 64
    // gives 3. At a multiple of 32 the last slot therefore holds no valid bit.
    TSU32 SlotCountFor(TSI32 a_iCount)
    {
        return static_cast<TSU32>(a_iCount / 32 + 1);
    }
} // namespace

// ---------------------------------------------------------------------------
// bCBitField

bCBitField::bCBitField(TSI32 a_iCount)
    : m_pSlots(nullptr), m_u32SlotCount(0), m_u32SlotCapacity(0), m_iCount(0), m_iIterator(0)
{
    // SetCount reads the slot members through ResizeSlots, so they must be zero by now. If the
    // allocation fails, the field stays at count 0 without slots.
    SetCount(a_iCount);
}

bCBitField::bCBitField(bCBitField const & a_Source)
    : m_pSlots(nullptr), m_u32SlotCount(0), m_u32SlotCapacity(0), m_iCount(0), m_iIterator(0)
{
    CopyFrom(a_Source);
}

bCBitField & bCBitField::operator=(bCBitField const & a_Source)
{
    CopyFrom(a_Source);
    return *this;
}

bCBitField::~bCBitField()
{
    // The block is handed back only while the memory admin is initialized, so a field destroyed
    // outside that time does not call into it.
    if (m_pSlots && bCMemoryAdmin::IsMemoryAdminInitialized())
        bCMemoryAdmin::GetInstance().Free(m_pSlots);
}

// Reuses the present block when its capacity is enough. If it cannot grow, the old bits, count and
// iterator stay. The iterator is copied as well, so a copy continues an iteration from the same
// place.
void bCBitField::CopyFrom(bCBitField const & a_Source)
{
    if (this == &a_Source)
        return;
    if (!ResizeSlots(a_Source.m_u32SlotCount))
        return;
    // A source that never got slots has a null pointer, which must not be passed to memcpy even
    // for zero bytes.
    if (m_u32SlotCount)
        std::memcpy(m_pSlots, a_Source.m_pSlots, m_u32SlotCount * sizeof(TSU32));
    m_iCount    = a_Source.m_iCount;
    m_iIterator = a_Source.m_iIterator;
}

void bCBitField::CopyTo(bCBitField & a_Dest) const
{
    a_Dest.CopyFrom(*this);
}

// Changes the slot count but not the bit count, which callers set themselves after success.
// Shrinking keeps the block and its capacity for later growth.
TSBool bCBitField::ResizeSlots(TSU32 a_u32SlotCount)
{
    if (a_u32SlotCount > m_u32SlotCapacity)
    {
        void * pSlots = bCMemoryAdmin::GetInstance().Realloc(m_pSlots, a_u32SlotCount * sizeof(TSU32), "bCBitField",
                                                             "bCBitField::ResizeSlots", __FILE__, __LINE__);
        if (!pSlots)
            return TSFalse;
        // Assigned only after the request succeeded, so on failure the pointer, the capacity and
        // both counts stay as they were.
        m_pSlots          = static_cast<TSU32 *>(pSlots);
        m_u32SlotCapacity = a_u32SlotCount;
    }
    // Slots coming into use are cleared, whether they are new memory or were used at an earlier,
    // larger size. Going from 64 bits to 10 and back takes the slots from 3 to 1 to 3: slots 1 and
    // 2 return as zero, while bits 10 to 31 of slot 0 keep their values.
    if (a_u32SlotCount > m_u32SlotCount)
        std::memset(m_pSlots + m_u32SlotCount, 0, (a_u32SlotCount - m_u32SlotCount) * sizeof(TSU32));
    m_u32SlotCount = a_u32SlotCount;
    return TSTrue;
}

void bCBitField::SetCount(TSI32 a_iCount)
{
    if (a_iCount < 0)
        a_iCount = 0;
    // The count follows only when the slots exist; otherwise IsValidIndex would accept indices
    // beyond the allocated memory.
    if (ResizeSlots(SlotCountFor(a_iCount)))
        m_iCount = a_iCount;
}

TSBool bCBitField::GetAt(TSI32 a_iIndex) const
{
    if (!IsValidIndex(a_iIndex))
        return TSFalse;
    // Index 37, for example, tests slot 1 with the mask 1 << 5.
    return (m_pSlots[GetSlotIndex(a_iIndex)] & GetMask(a_iIndex)) != 0;
}

// The result is false both for an index out of range and for a bit that already had the value. The
// tracking field relies on this to count real changes only.
TSBool bCBitField::WriteBit(TSI32 a_iIndex, TSBool a_bValue)
{
    if (!IsValidIndex(a_iIndex))
        return TSFalse;
    TSU32 &      u32Slot = m_pSlots[GetSlotIndex(a_iIndex)];
    TSU32 const  u32Mask = GetMask(a_iIndex);
    TSBool const bWas    = (u32Slot & u32Mask) != 0;
    if (a_bValue)
        u32Slot |= u32Mask;
    else
        u32Slot &= ~u32Mask;
    return bWas != a_bValue;
}

void bCBitField::SetAt(TSI32 a_iIndex, TSBool a_bValue)
{
    WriteBit(a_iIndex, a_bValue);
}

void bCBitField::EnableAll()
{
    for (TSU32 i = 0; i < m_u32SlotCount; ++i)
        m_pSlots[i] = bEBits_All;
}

void bCBitField::DisableAll()
{
    for (TSU32 i = 0; i < m_u32SlotCount; ++i)
        m_pSlots[i] = 0;
}

void bCBitField::Invert()
{
    for (TSU32 i = 0; i < m_u32SlotCount; ++i)
        m_pSlots[i] = ~m_pSlots[i];
}

TSBool bCBitField::IsAnyEnabled() const
{
    for (TSU32 i = 0; i < m_u32SlotCount; ++i)
        if (m_pSlots[i])
            return TSTrue;
    return TSFalse;
}

TSBool bCBitField::IsAnyDisabled() const
{
    return GetCountEnabled() != m_iCount;
}

// With a count of 40, slot 0 is counted whole and slot 1 through the mask 0xFF, which keeps its
// low 8 bits. With a count of 64 the rest is 0, so the third slot is not read.
TSI32 bCBitField::GetCountEnabled() const
{
    TSI32       iCount     = 0;
    TSI32 const iFullSlots = m_iCount / 32;
    for (TSI32 i = 0; i < iFullSlots; ++i)
        iCount += std::popcount(m_pSlots[i]);
    if (TSI32 const iRest = m_iCount % 32)
        iCount += std::popcount(m_pSlots[iFullSlots] & ((1u << iRest) - 1u));
    return iCount;
}

// Steps bit by bit and leaves the position on the hit, or on the count when there is none. With
// bits 3 and 5 set out of 8, First gives 3, Next starts at 4 and gives 5, and the following Next
// stops at 8 and gives -1.
TSI32 bCBitField::FindFrom(TSI32 a_iStart, TSBool a_bEnabled) const
{
    // Limiting the start to the count keeps further Next calls after the end at -1.
    m_iIterator = a_iStart < m_iCount ? a_iStart : m_iCount;
    while (m_iIterator < m_iCount && GetAt(m_iIterator) != a_bEnabled)
        ++m_iIterator;
    return m_iIterator < m_iCount ? m_iIterator : -1;
}

TSI32 bCBitField::GetFirstEnabled() const
{
    return FindFrom(0, TSTrue);
}
// Starts one past the stored position. A new field has position 0, so without a First call bit 0
// would be skipped.
TSI32 bCBitField::GetNextEnabled() const
{
    return FindFrom(m_iIterator + 1, TSTrue);
}
TSI32 bCBitField::GetFirstDisabled() const
{
    return FindFrom(0, TSFalse);
}
// Uses the same position as the enabled queries, so two interleaved walks would disturb each
// other.
TSI32 bCBitField::GetNextDisabled() const
{
    return FindFrom(m_iIterator + 1, TSFalse);
}

void bCBitField::Combine(bCBitField const & a_Other, TSI32 a_iOperation)
{
    TSU32 const u32Common = m_u32SlotCount < a_Other.m_u32SlotCount ? m_u32SlotCount : a_Other.m_u32SlotCount;
    for (TSU32 i = 0; i < u32Common; ++i)
    {
        if (a_iOperation == EOperationAnd)
            m_pSlots[i] &= a_Other.m_pSlots[i];
        else if (a_iOperation == EOperationOr)
            m_pSlots[i] |= a_Other.m_pSlots[i];
        else
            m_pSlots[i] ^= a_Other.m_pSlots[i];
    }
    // Slots that the other field lacks act as zeros. And must therefore clear them, while Or and
    // Xor with zero change nothing and need no loop. A 64-bit field combined with a 32-bit one
    // shares 2 slots, and And clears the third.
    if (a_iOperation == EOperationAnd)
        for (TSU32 i = u32Common; i < m_u32SlotCount; ++i)
            m_pSlots[i] = 0;
}

void bCBitField::And(bCBitField const & a_Other)
{
    Combine(a_Other, EOperationAnd);
}
void bCBitField::Or(bCBitField const & a_Other)
{
    Combine(a_Other, EOperationOr);
}
void bCBitField::Xor(bCBitField const & a_Other)
{
    Combine(a_Other, EOperationXor);
}

void bCBitField::ExpandAnd(bCBitField const & a_Other)
{
    if (a_Other.m_iCount > m_iCount)
        SetCount(a_Other.m_iCount);
    And(a_Other);
}
// Growing first keeps bits that Or alone would drop. With 10 bits here and bit 35 set in a 40-bit
// field, Or reaches only slot 0; after growth to 40 bits, slot 1 takes part too.
void bCBitField::ExpandOr(bCBitField const & a_Other)
{
    if (a_Other.m_iCount > m_iCount)
        SetCount(a_Other.m_iCount);
    Or(a_Other);
}
void bCBitField::ExpandXor(bCBitField const & a_Other)
{
    if (a_Other.m_iCount > m_iCount)
        SetCount(a_Other.m_iCount);
    Xor(a_Other);
}

bCBitField & bCBitField::operator&=(bCBitField const & a_Other)
{
    And(a_Other);
    return *this;
}
bCBitField & bCBitField::operator|=(bCBitField const & a_Other)
{
    Or(a_Other);
    return *this;
}
bCBitField & bCBitField::operator^=(bCBitField const & a_Other)
{
    Xor(a_Other);
    return *this;
}

TSI32 bCBitField::Shift(TSI32 a_iShift)
{
    // Positive: towards higher indices. The count is taken in 64 bits so
    // that the magnitude of the most negative count does not overflow.
    TSI64 const iShift = a_iShift;
    if (iShift == 0)
        return 0;
    TSI32 const iBefore    = GetCountEnabled();
    TSI64 const iMagnitude = iShift < 0 ? -iShift : iShift;
    // This also covers a count of 0. Past this point the magnitude is below the count, so it fits
    // 32 bits and the loops stay in range.
    if (iMagnitude >= m_iCount)
    {
        DisableAll();
        return -iBefore;
    }
    TSI32 const n = static_cast<TSI32>(iMagnitude);
    if (iShift > 0)
    {
        // Runs from the top down because the move is in place: each source bit is read before it
        // is overwritten. With 8 bits and a shift of 3, bits 7 to 3 take bits 4 to 0, then bits 0
        // to 2 are cleared.
        for (TSI32 i = m_iCount - 1; i >= n; --i)
            WriteBit(i, GetAt(i - n));
        for (TSI32 i = 0; i < n; ++i)
            WriteBit(i, TSFalse);
    }
    else
    {
        // The mirror case runs upwards for the same reason. With 8 bits and a shift of -3, bits 0
        // to 4 take bits 3 to 7, then bits 5 to 7 are cleared.
        for (TSI32 i = 0; i + n < m_iCount; ++i)
            WriteBit(i, GetAt(i + n));
        for (TSI32 i = m_iCount - n; i < m_iCount; ++i)
            WriteBit(i, TSFalse);
    }
    return GetCountEnabled() - iBefore;
}

void bCBitField::ShiftLeft(TSI32 a_iShift)
{
    Shift(a_iShift);
}
void bCBitField::ShiftRight(TSI32 a_iShift)
{
    // Negating INT32_MIN would overflow. INT32_MAX serves instead, since no count is larger and
    // the field is cleared either way.
    Shift(a_iShift == INT32_MIN ? INT32_MAX : -a_iShift);
}

bCBitField & bCBitField::operator<<=(TSI32 a_iShift)
{
    ShiftLeft(a_iShift);
    return *this;
}
bCBitField & bCBitField::operator>>=(TSI32 a_iShift)
{
    ShiftRight(a_iShift);
    return *this;
}

TSBool bCBitField::operator==(bCBitField const & a_Other) const
{
    if (m_iCount != a_Other.m_iCount || m_u32SlotCount != a_Other.m_u32SlotCount)
        return TSFalse;
    // The slot test keeps null pointers away from memcmp. The iterator and the capacity take no
    // part in equality.
    return m_u32SlotCount == 0 || std::memcmp(m_pSlots, a_Other.m_pSlots, m_u32SlotCount * sizeof(TSU32)) == 0;
}

// The operators that give a result make a new field each time, so that
// callers on several threads never share one.
bCBitField bCBitField::operator~() const
{
    bCBitField Result(*this);
    Result.Invert();
    return Result;
}
bCBitField bCBitField::operator&(bCBitField const & a_Other) const
{
    bCBitField Result(*this);
    Result.And(a_Other);
    return Result;
}
bCBitField bCBitField::operator|(bCBitField const & a_Other) const
{
    bCBitField Result(*this);
    Result.Or(a_Other);
    return Result;
}
bCBitField bCBitField::operator^(bCBitField const & a_Other) const
{
    bCBitField Result(*this);
    Result.Xor(a_Other);
    return Result;
}
bCBitField bCBitField::operator<<(TSI32 a_iShift) const
{
    bCBitField Result(*this);
    Result.ShiftLeft(a_iShift);
    return Result;
}
bCBitField bCBitField::operator>>(TSI32 a_iShift) const
{
    bCBitField Result(*this);
    Result.ShiftRight(a_iShift);
    return Result;
}

// The order must match ReadFrom. A 64-bit field has 3 slots and takes 1 + 4 + 12 + 4 + 4 = 25
// bytes, or 29 with the enabled count.
void bCBitField::WriteTo(bCOStream & a_Stream, TSI32 const * a_pEnabledCount) const
{
    a_Stream.Write(static_cast<TSU8>(1));
    a_Stream.Write(m_u32SlotCount);
    for (TSU32 i = 0; i < m_u32SlotCount; ++i)
        a_Stream.Write(m_pSlots[i]);
    a_Stream.Write(static_cast<TSU32>(m_iCount));
    if (a_pEnabledCount)
        a_Stream.Write(static_cast<TSU32>(*a_pEnabledCount));
    a_Stream.Write(static_cast<TSU32>(m_iIterator));
}

TSBool bCBitField::ReadFrom(bCIStream & a_Stream, TSI32 * a_pEnabledCount)
{
    // The version byte is taken as it is. Every count is checked before it is
    // used: the slot count against the bytes left, the bit count against the
    // slot count, so that no stored field can make a bit index run past its
    // slots. A refused field leaves this one as it was.
    TSU8  u8Version    = 0;
    TSU32 u32SlotCount = 0;
    a_Stream.Read(u8Version);
    a_Stream.Read(u32SlotCount);
    TSI64 const iRemaining = a_Stream.GetRemainingSize();
    // Bytes that must follow the slots: bit count and iterator, plus the enabled count when one is
    // expected.
    TSU32 const u32Trailer = a_pEnabledCount ? 12u : 8u;
    // The upper limit is 67108864, the slot count for INT32_MAX bits. The byte size is computed in
    // 64 bits so it cannot wrap, and a negative remaining size skips that comparison.
    if (a_Stream.IsFailed() || u32SlotCount == 0 || u32SlotCount > static_cast<TSU32>(INT32_MAX / 32 + 1) ||
        (iRemaining >= 0 && static_cast<TSI64>(u32SlotCount) * 4 + u32Trailer > iRemaining))
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    // Reading goes into a temporary field, so a failure halfway through does not touch this one.
    bCBitField Read(0);
    if (!Read.ResizeSlots(u32SlotCount))
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    for (TSU32 i = 0; i < u32SlotCount; ++i)
        a_Stream.Read(Read.m_pSlots[i]);
    TSU32 u32Count = 0, u32Enabled = 0, u32Iterator = 0;
    a_Stream.Read(u32Count);
    if (a_pEnabledCount)
        a_Stream.Read(u32Enabled);
    a_Stream.Read(u32Iterator);
    // The range test has to precede the cast, which could otherwise give a negative count. The
    // slot count must match exactly: 64 bits with 2 slots is refused, because 64 needs 3.
    if (a_Stream.IsFailed() || u32Count > static_cast<TSU32>(INT32_MAX) ||
        SlotCountFor(static_cast<TSI32>(u32Count)) != u32SlotCount || u32Iterator > u32Count || u32Enabled > u32Count)
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    Read.m_iCount    = static_cast<TSI32>(u32Count);
    Read.m_iIterator = static_cast<TSI32>(u32Iterator);
    CopyFrom(Read);
    if (a_pEnabledCount)
        *a_pEnabledCount = static_cast<TSI32>(u32Enabled);
    return TSTrue;
}

// With a stream on the right, >> writes the field and << reads it; with a number the same
// operators shift.
bCOStream & bCBitField::operator>>(bCOStream & a_Stream) const
{
    WriteTo(a_Stream, nullptr);
    return a_Stream;
}

bCIStream & bCBitField::operator<<(bCIStream & a_Stream)
{
    ReadFrom(a_Stream, nullptr);
    return a_Stream;
}

// ---------------------------------------------------------------------------
// bCTrackBitField

bCTrackBitField::bCTrackBitField(TSI32 a_iCount) : m_Bits(a_iCount), m_iEnabledCount(0) {}

void bCTrackBitField::SetCount(TSI32 a_iCount)
{
    m_Bits.SetCount(a_iCount);
    // Bits beyond a smaller count are no longer valid; bits that come back
    // into range with a larger count are zero or kept as they were.
    m_iEnabledCount = m_Bits.GetCountEnabled();
}

// Adjusts the count only when the bit really changed, so enabling a bit twice adds 1 once and an
// invalid index adds nothing.
void bCTrackBitField::SetAt(TSI32 a_iIndex, TSBool a_bValue)
{
    if (m_Bits.WriteBit(a_iIndex, a_bValue))
        m_iEnabledCount += a_bValue ? 1 : -1;
}

void bCTrackBitField::EnableAll()
{
    m_Bits.EnableAll();
    // Taken from the bit count, not the slots: 64 bits occupy 3 slots, or 96 raw bits, of which
    // only 64 are valid.
    m_iEnabledCount = GetCount();
}

void bCTrackBitField::DisableAll()
{
    m_Bits.DisableAll();
    m_iEnabledCount = 0;
}

// The new count follows without a scan, since each valid bit flips: 10 set out of 64 become 54.
void bCTrackBitField::Invert()
{
    m_Bits.Invert();
    m_iEnabledCount = GetCount() - m_iEnabledCount;
}

// After combining, the set bits are counted again. Only valid bits count:
// bits above the count (which EnableAll and Invert also set) would
// otherwise make the enabled count exceed the bit count.
void bCTrackBitField::And(bCTrackBitField const & a_Other)
{
    // The result cannot be derived from the two old counts because the overlap is unknown: Or of
    // two fields with 3 bits each can give 3 to 6.
    m_Bits.And(a_Other.m_Bits);
    m_iEnabledCount = m_Bits.GetCountEnabled();
}
void bCTrackBitField::Or(bCTrackBitField const & a_Other)
{
    m_Bits.Or(a_Other.m_Bits);
    m_iEnabledCount = m_Bits.GetCountEnabled();
}
void bCTrackBitField::Xor(bCTrackBitField const & a_Other)
{
    m_Bits.Xor(a_Other.m_Bits);
    m_iEnabledCount = m_Bits.GetCountEnabled();
}
void bCTrackBitField::ExpandAnd(bCTrackBitField const & a_Other)
{
    if (a_Other.GetCount() > GetCount())
        SetCount(a_Other.GetCount());
    And(a_Other);
}
void bCTrackBitField::ExpandOr(bCTrackBitField const & a_Other)
{
    if (a_Other.GetCount() > GetCount())
        SetCount(a_Other.GetCount());
    Or(a_Other);
}
void bCTrackBitField::ExpandXor(bCTrackBitField const & a_Other)
{
    if (a_Other.GetCount() > GetCount())
        SetCount(a_Other.GetCount());
    Xor(a_Other);
}

bCTrackBitField & bCTrackBitField::operator&=(bCTrackBitField const & a_Other)
{
    And(a_Other);
    return *this;
}
bCTrackBitField & bCTrackBitField::operator|=(bCTrackBitField const & a_Other)
{
    Or(a_Other);
    return *this;
}
bCTrackBitField & bCTrackBitField::operator^=(bCTrackBitField const & a_Other)
{
    Xor(a_Other);
    return *this;
}

// A shift by the whole count or more clears the field here; a smaller one adds the change that
// Shift returns, which is zero or negative as bits drop off the end.
void bCTrackBitField::ShiftLeft(TSI32 a_iShift)
{
    if (a_iShift != 0 && (a_iShift >= GetCount() || a_iShift <= -GetCount()))
    {
        m_Bits.DisableAll();
        m_iEnabledCount = 0;
        return;
    }
    m_iEnabledCount += m_Bits.Shift(a_iShift);
}
void bCTrackBitField::ShiftRight(TSI32 a_iShift)
{
    ShiftLeft(a_iShift == INT32_MIN ? INT32_MAX : -a_iShift);
}

bCTrackBitField & bCTrackBitField::operator<<=(TSI32 a_iShift)
{
    ShiftLeft(a_iShift);
    return *this;
}
bCTrackBitField & bCTrackBitField::operator>>=(TSI32 a_iShift)
{
    ShiftRight(a_iShift);
    return *this;
}

TSBool bCTrackBitField::operator==(bCTrackBitField const & a_Other) const
{
    if (m_iEnabledCount != a_Other.m_iEnabledCount || GetSlotCount() != a_Other.GetSlotCount())
        return TSFalse;
    return GetSlotCount() == 0 ||
           std::memcmp(m_Bits.m_pSlots, a_Other.m_Bits.m_pSlots, GetSlotCount() * sizeof(TSU32)) == 0;
}

bCTrackBitField bCTrackBitField::operator~() const
{
    bCTrackBitField Result(*this);
    Result.Invert();
    return Result;
}
bCTrackBitField bCTrackBitField::operator&(bCTrackBitField const & a_Other) const
{
    bCTrackBitField Result(*this);
    Result.And(a_Other);
    return Result;
}
bCTrackBitField bCTrackBitField::operator|(bCTrackBitField const & a_Other) const
{
    bCTrackBitField Result(*this);
    Result.Or(a_Other);
    return Result;
}
bCTrackBitField bCTrackBitField::operator^(bCTrackBitField const & a_Other) const
{
    bCTrackBitField Result(*this);
    Result.Xor(a_Other);
    return Result;
}
bCTrackBitField bCTrackBitField::operator<<(TSI32 a_iShift) const
{
    bCTrackBitField Result(*this);
    Result.ShiftLeft(a_iShift);
    return Result;
}
bCTrackBitField bCTrackBitField::operator>>(TSI32 a_iShift) const
{
    bCTrackBitField Result(*this);
    Result.ShiftRight(a_iShift);
    return Result;
}

// The enabled count adds a value to the stream, so a field written here has to be read by the
// tracking field too.
bCOStream & bCTrackBitField::operator>>(bCOStream & a_Stream) const
{
    m_Bits.WriteTo(a_Stream, &m_iEnabledCount);
    return a_Stream;
}

// ReadFrom sets the enabled count only after accepting the stored field, so a refused one leaves
// bits and count unchanged.
bCIStream & bCTrackBitField::operator<<(bCIStream & a_Stream)
{
    m_Bits.ReadFrom(a_Stream, &m_iEnabledCount);
    return a_Stream;
}
