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

    void CalcValue(TSF32 a_fTime, bCVector & a_vecValue) const;

    void Write(bCOStream & a_Stream) const;
    // False, the keys untouched and the stream marked failed, when the
    // stored count does not match the size or the bytes left cannot hold
    // what the record claims.
    bool Read(bCIStream & a_Stream);

protected:
    void CalcValueLinear(TSF32 a_fTime, bCVector & a_vecValue) const;
    void CalcValueBinary(TSF32 a_fTime, bCVector & a_vecValue) const;

private:
    // From + (to - from) f per component.
    static void Mix(SItem const & a_From, SItem const & a_To, TSF32 a_fTime, bCVector & a_vecValue);

private:
    std::vector<SItem> m_arrKeys;
};

#endif
