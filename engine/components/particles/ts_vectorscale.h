#ifndef TS_VECTORSCALE_H_INCLUDED
#define TS_VECTORSCALE_H_INCLUDED

// eCVectorScale: a vector curve over [0, 1]. Keys (time, vector) are kept
// sorted by strictly ascending time by every operation that adds keys; a
// value between two keys is interpolated linearly, component by component.
// It always clamps: before the first key the first key's vector, after the
// last key the last key's. Without keys the value is (1, 1, 1).
//
// Below eight keys the look-up walks the keys; from eight keys on it
// bisects. Both find the same pair of keys, so they give the same values.
//
// Stream form: u32 version 1, u32 byte size (16 per key), then, when the
// size is not 0, u32 key count and the keys as four floats each. A stored
// size of 0 leaves the keys held before; a stream of another version
// empties the scale and its payload is passed over.

#include <vector>

#include "bedrock/kernel/ts_types.h"
#include "bedrock/math/ts_vector.h"
#include "engine_export.h"

class bCIStream;
class bCOStream;

class ENGINE_EXPORT eCVectorScale
{
public:
    struct SItem
    {
        TSF32    m_fTime = 0.0f;
        bCVector m_vecVector{0.0f, 0.0f, 0.0f};

        // Byte for byte: -0 and 0 differ, one NaN pattern equals itself.
        bool operator==(SItem const & a_Other) const;
    };

    // Keys a stream may hold; a count above it is refused.
    static TSU32 const ms_u32MaxKeys = 65536;
    // From this many keys on, the look-up bisects.
    static TSI32 const ms_iBinarySearchKeys = 8;

public:
    eCVectorScale()                                  = default;
    eCVectorScale(eCVectorScale const &)             = default;
    eCVectorScale & operator=(eCVectorScale const &) = default;
    ~eCVectorScale()                                 = default;

    bool operator==(eCVectorScale const & a_Other) const;
    bool operator!=(eCVectorScale const & a_Other) const { return !(*this == a_Other); }

public:
    TSI32         GetItemCount() const { return static_cast<TSI32>(m_arrKeys.size()); }
    SItem const & GetItem(TSI32 a_iIndex) const { return m_arrKeys[a_iIndex]; }
    bool          GetItem(TSI32 a_iIndex, TSF32 & a_fTime, bCVector & a_vecValue) const;
    // The last key equal to a_Item, or -1.
    TSI32 GetItemIndex(SItem const & a_Item) const;
    // The index of the new key, or -1 when the time lies outside [0, 1]
    // (NaN included) or a key already sits exactly there.
    TSI32 InsertItem(TSF32 a_fTime, bCVector const & a_vecValue);
    // Removes the key at a_iIndex (when there is one), then inserts a_Item.
    void SetItem(TSI32 a_iIndex, SItem const & a_Item);
    bool RemoveItem(TSI32 a_iIndex);
    void RemoveAllItems() { m_arrKeys.clear(); }

    // Inline: the particles evaluate it several times per particle and tick.
    void CalcValue(TSF32 a_fTime, bCVector & a_vecValue) const
    {
        TSI32 const iCount = GetItemCount();
        if (iCount == 0)
            a_vecValue.SetVector(1.0f, 1.0f, 1.0f);
        else if (iCount == 1)
            a_vecValue = m_arrKeys[0].m_vecVector;
        else if (iCount < ms_iBinarySearchKeys)
            CalcValueLinear(a_fTime, a_vecValue);
        else
            CalcValueBinary(a_fTime, a_vecValue);
    }

    void Write(bCOStream & a_Stream) const;
    // False, the keys untouched and the stream marked failed, when the
    // stored count does not match the size or the bytes left cannot hold
    // what the record claims.
    bool Read(bCIStream & a_Stream);

protected:
    void CalcValueLinear(TSF32 a_fTime, bCVector & a_vecValue) const
    {
        TSI32 const         iCount = GetItemCount();
        SItem const * const pKeys  = m_arrKeys.data();
        // The first key after the time; a time on a key, before the first
        // key or past the last (or NaN) gives that key's vector.
        TSI32 iTo = 0;
        while (iTo < iCount && !(pKeys[iTo].m_fTime > a_fTime))
        {
            if (pKeys[iTo].m_fTime == a_fTime)
            {
                a_vecValue = pKeys[iTo].m_vecVector;
                return;
            }
            ++iTo;
        }
        if (iTo == 0 || iTo == iCount)
        {
            a_vecValue = pKeys[iTo == 0 ? 0 : iCount - 1].m_vecVector;
            return;
        }
        Mix(pKeys[iTo - 1], pKeys[iTo], a_fTime, a_vecValue);
    }
    void CalcValueBinary(TSF32 a_fTime, bCVector & a_vecValue) const;

private:
    // From + (to - from) f per component.
    static void Mix(SItem const & a_From, SItem const & a_To, TSF32 a_fTime, bCVector & a_vecValue)
    {
        TSF32 const fSpan = a_To.m_fTime - a_From.m_fTime;
        if (fSpan == 0.0f)
        {
            a_vecValue = a_From.m_vecVector;
            return;
        }
        TSF32 const      fFactor = (a_fTime - a_From.m_fTime) / fSpan;
        bCVector const & vecFrom = a_From.m_vecVector;
        bCVector const & vecTo   = a_To.m_vecVector;
        a_vecValue.SetVector(vecFrom.GetX() + (vecTo.GetX() - vecFrom.GetX()) * fFactor,
                             vecFrom.GetY() + (vecTo.GetY() - vecFrom.GetY()) * fFactor,
                             vecFrom.GetZ() + (vecTo.GetZ() - vecFrom.GetZ()) * fFactor);
    }

private:
    std::vector<SItem> m_arrKeys;
};

#endif
