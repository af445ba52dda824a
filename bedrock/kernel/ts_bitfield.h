#ifndef TS_BITFIELD_H_INCLUDED
#define TS_BITFIELD_H_INCLUDED

#include "bedrock/kernel/ts_types.h"

class bCIStream;
class bCOStream;

// A resizable set of numbered flags in 32-bit slots: bit i lives in slot
// i / 32 at position i % 32. A field of n bits always has n / 32 + 1 slots.
//
// One field is not for use from several threads at once: the iteration
// queries keep their position in the object. The operators that give a
// result (~, &, |, ^, << and >> with a count) return a new field each time.
class BEDROCK_EXPORT bCBitField
{
public:
    enum : TSU32
    {
        bEBits_All = 0xFFFFFFFFu
    };

public:
    explicit bCBitField(TSI32 a_iCount = 64);
    bCBitField(bCBitField const & a_Source);
    bCBitField & operator=(bCBitField const & a_Source);
    ~bCBitField();

public:
    void CopyFrom(bCBitField const & a_Source);
    void CopyTo(bCBitField & a_Dest) const;

    // A negative count is taken as 0.
    void    SetCount(TSI32 a_iCount);
    TSI32   GetCount() const { return m_iCount; }
    TSI32   GetUpperBound() const { return m_iCount - 1; }
    TSI32   GetCapacity() const { return static_cast<TSI32>(m_u32SlotCapacity * 32); }
    TSBool  IsEmpty() const { return m_u32SlotCount == 0; }
    TSBool  IsValidIndex(TSI32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < m_iCount; }
    TSU32 * AccessBitField() { return m_pSlots; }
    TSU32   GetSlotCount() const { return m_u32SlotCount; }

    // Reading or writing a bit outside [0, count) reads false and writes nothing.
    TSBool GetAt(TSI32 a_iIndex) const;
    TSBool IsEnabled(TSI32 a_iIndex) const { return GetAt(a_iIndex); }
    TSBool IsDisabled(TSI32 a_iIndex) const { return IsValidIndex(a_iIndex) && !GetAt(a_iIndex); }
    TSBool operator[](TSI32 a_iIndex) const { return GetAt(a_iIndex); }
    void   SetAt(TSI32 a_iIndex, TSBool a_bValue);
    void   Enable(TSI32 a_iIndex) { SetAt(a_iIndex, TSTrue); }
    void   Disable(TSI32 a_iIndex) { SetAt(a_iIndex, TSFalse); }
    void   Toggle(TSI32 a_iIndex) { SetAt(a_iIndex, !GetAt(a_iIndex)); }

    // These change every bit of every slot, also those above the count.
    void EnableAll();
    void DisableAll();
    void Invert();

    TSBool IsAnyEnabled() const;
    TSBool IsAnyDisabled() const;
    TSI32  GetCountEnabled() const;
    TSI32  GetCountDisabled() const { return m_iCount - GetCountEnabled(); }

    // Iteration; -1 at the end. The position belongs to the object.
    TSI32 GetFirstEnabled() const;
    TSI32 GetNextEnabled() const;
    TSI32 GetFirstDisabled() const;
    TSI32 GetNextDisabled() const;

    // Slot by slot for the slots both fields have; And clears the rest of
    // this field. The Expand forms first grow this field to the other's count.
    void         And(bCBitField const & a_Other);
    void         Or(bCBitField const & a_Other);
    void         Xor(bCBitField const & a_Other);
    void         ExpandAnd(bCBitField const & a_Other);
    void         ExpandOr(bCBitField const & a_Other);
    void         ExpandXor(bCBitField const & a_Other);
    bCBitField & operator&=(bCBitField const & a_Other);
    bCBitField & operator|=(bCBitField const & a_Other);
    bCBitField & operator^=(bCBitField const & a_Other);

    // A negative count shifts the other way; the count or more clears the field.
    void         ShiftLeft(TSI32 a_iShift);
    void         ShiftRight(TSI32 a_iShift);
    bCBitField & operator<<=(TSI32 a_iShift);
    bCBitField & operator>>=(TSI32 a_iShift);

    TSBool operator==(bCBitField const & a_Other) const;
    TSBool operator!=(bCBitField const & a_Other) const { return !(*this == a_Other); }

    // Each gives a new field: a copy of this one with the operation applied.
    bCBitField operator~() const;
    bCBitField operator&(bCBitField const & a_Other) const;
    bCBitField operator|(bCBitField const & a_Other) const;
    bCBitField operator^(bCBitField const & a_Other) const;
    bCBitField operator<<(TSI32 a_iShift) const;
    bCBitField operator>>(TSI32 a_iShift) const;

    // Stream form: version byte 1, slot count, slots, bit count, iterator
    // (u32 each). A stored field whose counts do not agree, or that does not
    // fit in the bytes left, is refused: the stream is marked failed and the
    // field keeps its value.
    bCOStream & operator>>(bCOStream & a_Stream) const;
    bCIStream & operator<<(bCIStream & a_Stream);

protected:
    static TSI32 GetSlotIndex(TSI32 a_iIndex) { return a_iIndex / 32; }
    static TSI32 GetOffset(TSI32 a_iIndex) { return a_iIndex % 32; }
    static TSU32 GetMask(TSI32 a_iIndex) { return 1u << GetOffset(a_iIndex); }

private:
    friend class bCTrackBitField;

    // Writes a bit; returns whether it changed.
    TSBool WriteBit(TSI32 a_iIndex, TSBool a_bValue);
    // Moves bits; returns the change of the number of set valid bits.
    TSI32  Shift(TSI32 a_iShift);
    void   Combine(bCBitField const & a_Other, TSI32 a_iOperation);
    TSI32  FindFrom(TSI32 a_iStart, TSBool a_bEnabled) const;
    TSBool ResizeSlots(TSU32 a_u32SlotCount);
    // The stream form, with the enabled count of the tracking field when one is given.
    void   WriteTo(bCOStream & a_Stream, TSI32 const * a_pEnabledCount) const;
    TSBool ReadFrom(bCIStream & a_Stream, TSI32 * a_pEnabledCount);

    TSU32 *       m_pSlots;
    TSU32         m_u32SlotCount;
    TSU32         m_u32SlotCapacity;
    TSI32         m_iCount;
    mutable TSI32 m_iIterator;
};

// The same set of flags with a running count of the set bits, so counting
// and asking whether any bit is set cost nothing.
class BEDROCK_EXPORT bCTrackBitField
{
public:
    enum : TSU32
    {
        bEBits_All = 0xFFFFFFFFu
    };

public:
    explicit bCTrackBitField(TSI32 a_iCount = 64);
    bCTrackBitField(bCTrackBitField const & a_Source)             = default;
    bCTrackBitField & operator=(bCTrackBitField const & a_Source) = default;
    ~bCTrackBitField()                                            = default;

public:
    void CopyFrom(bCTrackBitField const & a_Source) { *this = a_Source; }
    void CopyTo(bCTrackBitField & a_Dest) const { a_Dest = *this; }

    void    SetCount(TSI32 a_iCount);
    TSI32   GetCount() const { return m_Bits.GetCount(); }
    TSI32   GetUpperBound() const { return m_Bits.GetUpperBound(); }
    TSI32   GetCapacity() const { return m_Bits.GetCapacity(); }
    TSBool  IsEmpty() const { return m_Bits.IsEmpty(); }
    TSBool  IsValidIndex(TSI32 a_iIndex) const { return m_Bits.IsValidIndex(a_iIndex); }
    TSU32 * AccessBitField() { return m_Bits.AccessBitField(); }
    TSU32   GetSlotCount() const { return m_Bits.GetSlotCount(); }

    TSBool GetAt(TSI32 a_iIndex) const { return m_Bits.GetAt(a_iIndex); }
    TSBool IsEnabled(TSI32 a_iIndex) const { return m_Bits.GetAt(a_iIndex); }
    TSBool IsDisabled(TSI32 a_iIndex) const { return m_Bits.IsDisabled(a_iIndex); }
    TSBool operator[](TSI32 a_iIndex) const { return m_Bits.GetAt(a_iIndex); }
    void   SetAt(TSI32 a_iIndex, TSBool a_bValue);
    void   Enable(TSI32 a_iIndex) { SetAt(a_iIndex, TSTrue); }
    void   Disable(TSI32 a_iIndex) { SetAt(a_iIndex, TSFalse); }
    void   Toggle(TSI32 a_iIndex) { SetAt(a_iIndex, !GetAt(a_iIndex)); }

    void EnableAll();
    void DisableAll();
    void Invert();

    TSBool IsAnyEnabled() const { return m_iEnabledCount != 0; }
    TSBool IsAnyDisabled() const { return m_iEnabledCount != GetCount(); }
    TSI32  GetCountEnabled() const { return m_iEnabledCount; }
    TSI32  GetCountDisabled() const { return GetCount() - m_iEnabledCount; }

    TSI32 GetFirstEnabled() const { return m_Bits.GetFirstEnabled(); }
    TSI32 GetNextEnabled() const { return m_Bits.GetNextEnabled(); }
    TSI32 GetFirstDisabled() const { return m_Bits.GetFirstDisabled(); }
    TSI32 GetNextDisabled() const { return m_Bits.GetNextDisabled(); }

    // After combining, the set valid bits are counted again.
    void              And(bCTrackBitField const & a_Other);
    void              Or(bCTrackBitField const & a_Other);
    void              Xor(bCTrackBitField const & a_Other);
    void              ExpandAnd(bCTrackBitField const & a_Other);
    void              ExpandOr(bCTrackBitField const & a_Other);
    void              ExpandXor(bCTrackBitField const & a_Other);
    bCTrackBitField & operator&=(bCTrackBitField const & a_Other);
    bCTrackBitField & operator|=(bCTrackBitField const & a_Other);
    bCTrackBitField & operator^=(bCTrackBitField const & a_Other);

    void              ShiftLeft(TSI32 a_iShift);
    void              ShiftRight(TSI32 a_iShift);
    bCTrackBitField & operator<<=(TSI32 a_iShift);
    bCTrackBitField & operator>>=(TSI32 a_iShift);

    TSBool operator==(bCTrackBitField const & a_Other) const;
    TSBool operator!=(bCTrackBitField const & a_Other) const { return !(*this == a_Other); }

    bCTrackBitField operator~() const;
    bCTrackBitField operator&(bCTrackBitField const & a_Other) const;
    bCTrackBitField operator|(bCTrackBitField const & a_Other) const;
    bCTrackBitField operator^(bCTrackBitField const & a_Other) const;
    bCTrackBitField operator<<(TSI32 a_iShift) const;
    bCTrackBitField operator>>(TSI32 a_iShift) const;

    // Stream form: version byte 1, slot count, slots, bit count, enabled count, iterator
    // (u32 each). A stored field whose counts do not agree, or that does not
    // fit in the bytes left, is refused: the stream is marked failed and the
    // field keeps its value.
    bCOStream & operator>>(bCOStream & a_Stream) const;
    bCIStream & operator<<(bCIStream & a_Stream);

private:
    bCBitField m_Bits;
    TSI32      m_iEnabledCount;
};

#endif
