#ifndef TS_COLORSCALE_H_INCLUDED
#define TS_COLORSCALE_H_INCLUDED

// eCColorScale: a colour gradient over [0, 1]. Keys (time, red, green,
// blue, alpha) are kept sorted by time; a colour between two keys is
// interpolated channel by channel. Outside the keys the clamping mode gives
// the nearer end key's colour, the repeating mode runs from the last key to
// the first across 1. Without keys the colour is opaque white.
//
// Two scales are equal when their keys are equal byte for byte (-0 and 0
// differ); the wrap mode takes no part.
//
// Stream form: u32 format tag 1, u32 byte size (20 per key), then, when the
// size is not 0, u32 key count and the keys as five floats each. The wrap
// mode is not streamed. A stored size of 0 leaves the keys held before; a
// stream of another version empties the scale and its payload is passed
// over.

#include <vector>

#include "bedrock/math/ts_color.h"
#include "engine_export.h"

class bCIStream;
class bCOStream;

class ENGINE_EXPORT eCColorScale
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
        TSF32 m_fRed   = 0.0f;
        TSF32 m_fGreen = 0.0f;
        TSF32 m_fBlue  = 0.0f;
        TSF32 m_fAlpha = 0.0f;

        bCFloatAlphaColor GetColor() const { return bCFloatAlphaColor(m_fRed, m_fGreen, m_fBlue, m_fAlpha); }
        void              SetColor(bCFloatAlphaColor const & a_Color)
        {
            m_fRed   = a_Color.GetRed();
            m_fGreen = a_Color.GetGreen();
            m_fBlue  = a_Color.GetBlue();
            m_fAlpha = a_Color.GetAlpha();
        }
        // Byte for byte: -0 and 0 differ, one NaN pattern equals itself.
        bool operator==(SItem const & a_Other) const;
    };

    // Keys a stream may hold; a count above it is refused.
    static TSU32 const ms_u32MaxKeys = 65536;

public:
    eCColorScale()                                 = default;
    eCColorScale(eCColorScale const &)             = default;
    eCColorScale & operator=(eCColorScale const &) = default;
    ~eCColorScale()                                = default;

    bool operator==(eCColorScale const & a_Other) const;
    bool operator!=(eCColorScale const & a_Other) const { return !(*this == a_Other); }

public:
    // The index of the new key, or -1 when the time lies outside [0, 1]
    // (NaN included) or a key already sits exactly there.
    TSI32         InsertItem(TSF32 a_fTime, bCFloatAlphaColor const & a_Color);
    TSI32         GetItemCount() const { return static_cast<TSI32>(m_arrKeys.size()); }
    SItem const & GetItem(TSI32 a_iIndex) const { return m_arrKeys[a_iIndex]; }
    bool          GetItem(TSI32 a_iIndex, TSF32 & a_fTime, bCFloatAlphaColor & a_Color) const;
    // The last key equal to a_Item, or -1.
    TSI32 GetItemIndex(SItem const & a_Item) const;
    // Removes the key at a_iIndex (when there is one), then inserts a_Item.
    void SetItem(TSI32 a_iIndex, SItem const & a_Item);
    bool RemoveItem(TSI32 a_iIndex);
    void RemoveAllItems() { m_arrKeys.clear(); }

    eEWrapMode GetWrapMode() const { return m_enuWrapMode; }
    void       SetWrapMode(eEWrapMode a_enuMode) { m_enuWrapMode = a_enuMode; }

    // White without keys.
    // Inline and written in place: the particles evaluate it per particle
    // and tick.
    void CalcValue(TSF32 a_fPosition, bCFloatAlphaColor & a_Color) const
    {
        TSF32 arrChannels[4];
        CalcChannels(a_fPosition, arrChannels);
        a_Color.AccessRed()   = arrChannels[0];
        a_Color.AccessGreen() = arrChannels[1];
        a_Color.AccessBlue()  = arrChannels[2];
        a_Color.AccessAlpha() = arrChannels[3];
    }
    // The same value's red, green and blue (the alpha dropped), written in
    // place: no colour is made on the way.
    void CalcValue(TSF32 a_fPosition, bCFloatColor & a_Color) const
    {
        TSF32 arrChannels[4];
        CalcChannels(a_fPosition, arrChannels);
        a_Color.AccessRed()   = arrChannels[0];
        a_Color.AccessGreen() = arrChannels[1];
        a_Color.AccessBlue()  = arrChannels[2];
    }
    // The colour between key a_iKey and the next by a factor, as a position
    // between those two keys mixes it: for a position whose keys and factor
    // were found among the same key times elsewhere.
    void CalcValueBetween(TSI32 a_iKey, TSF32 a_fFactor, bCFloatAlphaColor & a_Color) const
    {
        TSF32 arrChannels[4];
        MixChannels(m_arrKeys[a_iKey], m_arrKeys[a_iKey + 1], a_fFactor, arrChannels);
        a_Color.AccessRed()   = arrChannels[0];
        a_Color.AccessGreen() = arrChannels[1];
        a_Color.AccessBlue()  = arrChannels[2];
        a_Color.AccessAlpha() = arrChannels[3];
    }

    void Write(bCOStream & a_Stream) const;
    // False, the keys untouched and the stream marked failed, when the
    // stored count does not match the size or the bytes left cannot hold
    // what the record claims.
    bool Read(bCIStream & a_Stream);

private:
    // The value's channels: red, green, blue, alpha. Inline: the weather
    // evaluates some 300 colour curves a frame; a position before the first
    // or after the last key (or NaN) goes to CalcOutside.
    void        CalcChannels(TSF32 a_fPosition, TSF32 (&a_arrChannels)[4]) const;
    void        CalcOutside(TSF32 a_fPosition, TSF32 (&a_arrChannels)[4]) const;
    static void SetChannels(TSF32 (&a_arrChannels)[4], TSF32 a_fRed, TSF32 a_fGreen, TSF32 a_fBlue, TSF32 a_fAlpha)
    {
        a_arrChannels[0] = a_fRed;
        a_arrChannels[1] = a_fGreen;
        a_arrChannels[2] = a_fBlue;
        a_arrChannels[3] = a_fAlpha;
    }
    static void KeyChannels(SItem const & a_Key, TSF32 (&a_arrChannels)[4])
    {
        SetChannels(a_arrChannels, a_Key.m_fRed, a_Key.m_fGreen, a_Key.m_fBlue, a_Key.m_fAlpha);
    }
    static void MixChannels(SItem const & a_A, SItem const & a_B, TSF32 a_fFactor, TSF32 (&a_arrChannels)[4])
    {
        SetChannels(a_arrChannels, a_A.m_fRed + (a_B.m_fRed - a_A.m_fRed) * a_fFactor,
                    a_A.m_fGreen + (a_B.m_fGreen - a_A.m_fGreen) * a_fFactor,
                    a_A.m_fBlue + (a_B.m_fBlue - a_A.m_fBlue) * a_fFactor,
                    a_A.m_fAlpha + (a_B.m_fAlpha - a_A.m_fAlpha) * a_fFactor);
    }

private:
    std::vector<SItem> m_arrKeys;
    eEWrapMode         m_enuWrapMode = eEWrapMode_Clamp;
};

inline void eCColorScale::CalcChannels(TSF32 a_fPosition, TSF32 (&a_arrChannels)[4]) const
{
    TSI32 const iCount = GetItemCount();
    if (iCount == 0)
    {
        SetChannels(a_arrChannels, 1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }
    SItem const * const pKeys = m_arrKeys.data();
    if (a_fPosition < pKeys[0].m_fTime || a_fPosition > pKeys[iCount - 1].m_fTime || a_fPosition != a_fPosition)
    {
        CalcOutside(a_fPosition, a_arrChannels);
        return;
    }
    // The last key at or below the position, and the next.
    TSI32 iLow = 0;
    while (iLow + 1 < iCount && pKeys[iLow + 1].m_fTime <= a_fPosition)
        ++iLow;
    SItem const & Low = pKeys[iLow];
    if (Low.m_fTime == a_fPosition || iLow + 1 == iCount)
    {
        KeyChannels(Low, a_arrChannels);
        return;
    }
    SItem const & High  = pKeys[iLow + 1];
    TSF32 const   fSpan = High.m_fTime - Low.m_fTime;
    if (fSpan == 0.0f)
        KeyChannels(Low, a_arrChannels);
    else
        MixChannels(Low, High, (a_fPosition - Low.m_fTime) / fSpan, a_arrChannels);
}

#endif
