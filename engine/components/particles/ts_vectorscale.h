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

    // Where a time falls among the keys: without keys nowhere (the value
    // (1, 1, 1)), else at one key (its vector) or between a key and the
    // next by a factor. The spot depends on the key times alone, so scales
    // whose key times are the same bits find the same spot for a time, and
    // a spot found in one gives each of them its value.
    struct SSpot
    {
        TSI32 m_iKey    = -1;
        TSF32 m_fFactor = 0.0f;
        bool  m_bMix    = false;
    };

    // Inline: the particles evaluate it several times per particle and tick.
    void CalcValue(TSF32 a_fTime, bCVector & a_vecValue) const
    {
        SSpot Spot;
        FindSpot(a_fTime, Spot);
        CalcValueAt(Spot, a_vecValue);
    }
    void FindSpot(TSF32 a_fTime, SSpot & a_Spot) const
    {
        TSI32 const iCount = GetItemCount();
        if (iCount == 0)
            a_Spot = SSpot();
        else if (iCount == 1)
            a_Spot = SSpot{0, 0.0f, false};
        else if (iCount < ms_iBinarySearchKeys)
            FindSpotLinear(a_fTime, a_Spot);
        else
            FindSpotBinary(a_fTime, a_Spot);
    }
    // The value at a spot this scale or one with the same key times found:
    // from + (to - from) f per component between two keys.
    void CalcValueAt(SSpot const & a_Spot, bCVector & a_vecValue) const
    {
        if (a_Spot.m_iKey < 0)
        {
            a_vecValue.SetVector(1.0f, 1.0f, 1.0f);
            return;
        }
        SItem const * const pKeys   = m_arrKeys.data();
        bCVector const &    vecFrom = pKeys[a_Spot.m_iKey].m_vecVector;
        if (!a_Spot.m_bMix)
        {
            a_vecValue = vecFrom;
            return;
        }
        bCVector const & vecTo   = pKeys[a_Spot.m_iKey + 1].m_vecVector;
        TSF32 const      fFactor = a_Spot.m_fFactor;
        a_vecValue.SetVector(vecFrom.GetX() + (vecTo.GetX() - vecFrom.GetX()) * fFactor,
                             vecFrom.GetY() + (vecTo.GetY() - vecFrom.GetY()) * fFactor,
                             vecFrom.GetZ() + (vecTo.GetZ() - vecFrom.GetZ()) * fFactor);
    }
    // The same count of keys at the same times, bit for bit.
    bool HasKeyTimesOf(eCVectorScale const & a_Other) const;

    void Write(bCOStream & a_Stream) const;
    // False, the keys untouched and the stream marked failed, when the
    // stored count does not match the size or the bytes left cannot hold
    // what the record claims.
    bool Read(bCIStream & a_Stream);

protected:
    void FindSpotLinear(TSF32 a_fTime, SSpot & a_Spot) const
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
                a_Spot = SSpot{iTo, 0.0f, false};
                return;
            }
            ++iTo;
        }
        if (iTo == 0 || iTo == iCount)
        {
            a_Spot = SSpot{iTo == 0 ? 0 : iCount - 1, 0.0f, false};
            return;
        }
        Between(pKeys[iTo - 1], pKeys[iTo], iTo - 1, a_fTime, a_Spot);
    }
    void FindSpotBinary(TSF32 a_fTime, SSpot & a_Spot) const;

private:
    // Between key a_iFrom and the next; keys at one time give the first.
    static void Between(SItem const & a_From, SItem const & a_To, TSI32 a_iFrom, TSF32 a_fTime, SSpot & a_Spot)
    {
        TSF32 const fSpan = a_To.m_fTime - a_From.m_fTime;
        if (fSpan == 0.0f)
            a_Spot = SSpot{a_iFrom, 0.0f, false};
        else
            a_Spot = SSpot{a_iFrom, (a_fTime - a_From.m_fTime) / fSpan, true};
    }

private:
    std::vector<SItem> m_arrKeys;
};

#endif
