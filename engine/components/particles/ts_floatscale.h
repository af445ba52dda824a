#ifndef TS_FLOATSCALE_H_INCLUDED
#define TS_FLOATSCALE_H_INCLUDED

// eCFloatScale: a float curve over [0, 1]. Keys (time, value) are kept
// sorted by strictly ascending time by every operation that adds keys; a
// value between two keys is interpolated linearly. Outside the keys the
// clamping mode gives the nearer end key's value, the repeating mode runs
// from the last key to the first across 1. Without keys the value is 1.
//
// Stream form: u32 version 1, u32 byte size (8 per key), then, when the
// size is not 0, u32 key count and the keys as two floats each. The wrap
// mode is not streamed. A stored size of 0 leaves the keys held before; a
// stream of another version empties the scale and its payload is passed
// over.

#include <vector>

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class bCIStream;
class bCOStream;

class ENGINE_EXPORT eCFloatScale
{
public:
    enum eEWrapMode : TSI32
    {
        eEWrapMode_Clamp  = 0,
        eEWrapMode_Repeat = 1
    };

    struct SItem
    {
        TSF32 m_fTime  = 0.0f;
        TSF32 m_fValue = 0.0f;

        // Byte for byte: -0 and 0 differ, one NaN pattern equals itself.
        bool operator==(SItem const & a_Other) const;
    };

    // Keys a stream may hold; a count above it is refused.
    static TSU32 const ms_u32MaxKeys = 65536;

public:
    eCFloatScale()                                 = default;
    eCFloatScale(eCFloatScale const &)             = default;
    eCFloatScale & operator=(eCFloatScale const &) = default;
    ~eCFloatScale()                                = default;

    // Same keys byte for byte; the wrap mode takes no part.
    bool operator==(eCFloatScale const & a_Other) const;
    bool operator!=(eCFloatScale const & a_Other) const { return !(*this == a_Other); }

public:
    TSI32         GetItemCount() const { return static_cast<TSI32>(m_arrKeys.size()); }
    SItem const & GetItem(TSI32 a_iIndex) const { return m_arrKeys[a_iIndex]; }
    bool          GetItem(TSI32 a_iIndex, TSF32 & a_fTime, TSF32 & a_fValue) const;
    // The last key equal to a_Item, or -1.
    TSI32 GetItemIndex(SItem const & a_Item) const;
    // The index of the new key, or -1 when the time lies outside [0, 1]
    // (NaN included) or a key already sits exactly there.
    TSI32 InsertItem(TSF32 a_fTime, TSF32 a_fValue);
    // Removes the key at a_iIndex (when there is one), then inserts a_Item.
    void SetItem(TSI32 a_iIndex, SItem const & a_Item);
    bool RemoveItem(TSI32 a_iIndex);
    void RemoveAllItems() { m_arrKeys.clear(); }

    eEWrapMode GetWrapMode() const { return m_enuWrapMode; }
    void       SetWrapMode(eEWrapMode a_enuMode) { m_enuWrapMode = a_enuMode; }

    // Inline: the weather evaluates some 700 curves a frame.
    void CalcValue(TSF32 a_fTime, TSF32 & a_fValue) const;

    void Write(bCOStream & a_Stream) const;
    // False, the keys untouched and the stream marked failed, when the
    // stored count does not match the size or the bytes left cannot hold
    // what the record claims.
    bool Read(bCIStream & a_Stream);

private:
    std::vector<SItem> m_arrKeys;
    eEWrapMode         m_enuWrapMode = eEWrapMode_Clamp;
};

inline void eCFloatScale::CalcValue(TSF32 a_fTime, TSF32 & a_fValue) const
{
    TSI32 const iCount = GetItemCount();
    if (iCount == 0)
    {
        a_fValue = 1.0f;
        return;
    }
    TSI32               iFrom = m_enuWrapMode == eEWrapMode_Repeat ? iCount - 1 : 0;
    TSI32               iTo   = iCount;
    SItem const * const pKeys = m_arrKeys.data();
    for (TSI32 i = 0; i < iCount; ++i)
    {
        // One comparison for every key before the time (a NaN on either
        // side counts as before, as it always did).
        TSF32 const fKeyTime = pKeys[i].m_fTime;
        if (!(fKeyTime >= a_fTime))
        {
            iFrom = i;
            continue;
        }
        if (fKeyTime == a_fTime)
            iFrom = i;
        iTo = i;
        break;
    }
    if (iTo == iCount)
        iTo = m_enuWrapMode == eEWrapMode_Repeat ? 0 : iFrom;
    SItem const & From  = pKeys[iFrom];
    SItem const & To    = pKeys[iTo];
    TSF32         fSpan = To.m_fTime - From.m_fTime;
    if (fSpan < 0.0f)
        fSpan += 1.0f;
    if (iFrom == iTo || fSpan == 0.0f)
    {
        a_fValue = From.m_fValue;
        return;
    }
    TSF32 fOffset = a_fTime - From.m_fTime;
    if (fOffset < 0.0f)
        fOffset += 1.0f;
    a_fValue = From.m_fValue + (To.m_fValue - From.m_fValue) * (fOffset / fSpan);
}

#endif
