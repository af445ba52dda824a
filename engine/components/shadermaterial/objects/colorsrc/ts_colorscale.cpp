/*
 * Keeps a gradient's keys in ascending time, evaluates positions beyond its ends and streams it.
 * InsertItem places a key by its time and SetItem goes through it, because the inline CalcChannels
 * walks forward to find the neighbouring pair and relies on that order. CalcChannels deals with an
 * empty scale and with positions among the keys itself, and passes the rest to CalcOutside, which
 * therefore needs at least one key.
 */
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorscale.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "bedrock/kernel/ts_stream.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_scalestream.h"

namespace
{
    TSU32 const g_u32ColorScaleTag = 1;
    TSU32 const g_u32KeySize       = 20;

    // Folds a value onto one turn of the gradient. fmod keeps the sign, so -0.25 stays -0.25 and
    // the added 1 makes it 0.75.
    TSF32 Wrapped(TSF32 a_fValue)
    {
        TSF32 const fValue = std::fmod(a_fValue, 1.0f);
        return fValue < 0.0f ? fValue + 1.0f : fValue;
    }
} // namespace

bool eCColorScale::SItem::operator==(SItem const & a_Other) const
{
    return std::memcmp(&m_fTime, &a_Other.m_fTime, sizeof(TSF32)) == 0 &&
           std::memcmp(&m_fRed, &a_Other.m_fRed, sizeof(TSF32)) == 0 &&
           std::memcmp(&m_fGreen, &a_Other.m_fGreen, sizeof(TSF32)) == 0 &&
           std::memcmp(&m_fBlue, &a_Other.m_fBlue, sizeof(TSF32)) == 0 &&
           std::memcmp(&m_fAlpha, &a_Other.m_fAlpha, sizeof(TSF32)) == 0;
}

bool eCColorScale::operator==(eCColorScale const & a_Other) const
{
    if (GetItemCount() != a_Other.GetItemCount())
        return false;
    for (TSI32 i = 0; i < GetItemCount(); ++i)
        if (!(m_arrKeys[i] == a_Other.m_arrKeys[i]))
            return false;
    return true;
}

TSI32 eCColorScale::InsertItem(TSF32 a_fPosition, bCFloatAlphaColor const & a_Color)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(a_fPosition >= 0.0f && a_fPosition <= 1.0f))
        return -1;
    TSI32 iIndex = 0;
    for (; iIndex < GetItemCount(); ++iIndex)
    {
        if (m_arrKeys[iIndex].m_fTime == a_fPosition)
            return -1;
        // The first later key marks the insertion point: 0.25 into keys at 0, 0.5 and 1 gets index
        // 1.
        if (m_arrKeys[iIndex].m_fTime > a_fPosition)
            break;
    }
    SItem Key;
    Key.m_fTime  = a_fPosition;
    Key.m_fRed   = a_Color.GetRed();
    Key.m_fGreen = a_Color.GetGreen();
    Key.m_fBlue  = a_Color.GetBlue();
    Key.m_fAlpha = a_Color.GetAlpha();
    m_arrKeys.insert(m_arrKeys.begin() + iIndex, Key);
    return iIndex;
}

bool eCColorScale::GetItem(TSI32 a_iIndex, TSF32 & a_fTime, bCFloatAlphaColor & a_Color) const
{
    if (a_iIndex < 0 || a_iIndex >= GetItemCount())
        return false;
    a_fTime = m_arrKeys[a_iIndex].m_fTime;
    a_Color = m_arrKeys[a_iIndex].GetColor();
    return true;
}

TSI32 eCColorScale::GetItemIndex(SItem const & a_Item) const
{
    for (TSI32 i = GetItemCount() - 1; i >= 0; --i)
        if (m_arrKeys[i] == a_Item)
            return i;
    return -1;
}

void eCColorScale::SetItem(TSI32 a_iIndex, SItem const & a_Item)
{
    // The copy is needed because a_Item may refer to a key in this very list, as GetItem returns
    // one, and the erase would shift or destroy it.
    SItem const Copy = a_Item;
    if (a_iIndex >= 0 && a_iIndex < GetItemCount())
        m_arrKeys.erase(m_arrKeys.begin() + a_iIndex);
    InsertItem(Copy.m_fTime, Copy.GetColor());
}

bool eCColorScale::RemoveItem(TSI32 a_iIndex)
{
    if (a_iIndex < 0 || a_iIndex >= GetItemCount())
        return false;
    m_arrKeys.erase(m_arrKeys.begin() + a_iIndex);
    return true;
}

void eCColorScale::CalcOutside(TSF32 a_fPosition, TSF32 (&a_arrChannels)[4]) const
{
    SItem const & First = m_arrKeys.front();
    SItem const & Last  = m_arrKeys.back();
    if (m_enuWrapMode != eEWrapMode_Repeat || a_fPosition != a_fPosition)
    {
        // NaN is not greater than the last time, so it takes the first key in either mode.
        KeyChannels(a_fPosition > Last.m_fTime ? Last : First, a_arrChannels);
        return;
    }
    // From the last key across 1 to the first.
    TSF32 const fSpan = Wrapped(First.m_fTime - Last.m_fTime);
    // A single key, or keys at exactly 0 and 1, leave no gap to cross; the division below would be
    // by zero.
    if (fSpan == 0.0f)
    {
        KeyChannels(Last, a_arrChannels);
        return;
    }
    // With keys at 0.25 and 0.75 the span is 0.5: position 0.875 gives 0.125 / 0.5 = 0.25, and
    // position 0.125 wraps from -0.625 to 0.375 and gives 0.75.
    MixChannels(Last, First, Wrapped(a_fPosition - Last.m_fTime) / fSpan, a_arrChannels);
}

void eCColorScale::Write(bCOStream & a_Stream) const
{
    TSU32 const u32Count = static_cast<TSU32>(GetItemCount());
    a_Stream.Write(g_u32ColorScaleTag);
    // The size covers the keys alone, not the count that follows: three keys store 60.
    a_Stream.Write(u32Count * g_u32KeySize);
    if (!u32Count)
        return;
    a_Stream.Write(u32Count);
    for (TSI32 i = 0; i < GetItemCount(); ++i)
    {
        SItem const & Key = m_arrKeys[i];
        a_Stream.Write(Key.m_fTime);
        a_Stream.Write(Key.m_fRed);
        a_Stream.Write(Key.m_fGreen);
        a_Stream.Write(Key.m_fBlue);
        a_Stream.Write(Key.m_fAlpha);
    }
}

bool eCColorScale::Read(bCIStream & a_Stream)
{
    TSU32              u32Count = 0;
    eEScaleFrame const enuFrame = g_ReadScaleFrame(a_Stream, g_u32ColorScaleTag, g_u32KeySize, ms_u32MaxKeys, u32Count);
    if (enuFrame == eEScaleFrame::Failed)
        return false;
    if (enuFrame == eEScaleFrame::Skipped)
    {
        // Another version or a count that does not fit: its bytes were
        // passed over and the keys go.
        m_arrKeys.clear();
        return true;
    }
    if (enuFrame == eEScaleFrame::Empty)
        return true;
    // Filled apart from m_arrKeys, so a stream that fails midway leaves the held keys as they
    // were.
    std::vector<SItem> arrKeys(u32Count);
    for (SItem & Key : arrKeys)
    {
        a_Stream.Read(Key.m_fTime);
        a_Stream.Read(Key.m_fRed);
        a_Stream.Read(Key.m_fGreen);
        a_Stream.Read(Key.m_fBlue);
        a_Stream.Read(Key.m_fAlpha);
    }
    if (a_Stream.IsFailed())
        return false;
    m_arrKeys = std::move(arrKeys);
    return true;
}
