/*
 * Keeps a curve's keys in a vector ordered by time, edits them by index and moves them to and from
 * a stream. InsertItem finds a key's place by a linear scan and refuses a time that is out of
 * range or taken; SetItem relies on it for the new key. Read leaves the record's header to
 * g_ReadScaleFrame and acts on its answer.
 */
#include "engine/components/particles/ts_floatscale.h"

#include <cstring>
#include <utility>

#include "bedrock/kernel/ts_stream.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_scalestream.h"

namespace
{
    TSU32 const g_u32FloatScaleVersion = 1;
    TSU32 const g_u32KeySize           = 8;
} // namespace

bool eCFloatScale::SItem::operator==(SItem const & a_Other) const
{
    return std::memcmp(&m_fTime, &a_Other.m_fTime, sizeof(TSF32)) == 0 &&
           std::memcmp(&m_fValue, &a_Other.m_fValue, sizeof(TSF32)) == 0;
}

bool eCFloatScale::operator==(eCFloatScale const & a_Other) const
{
    if (GetItemCount() != a_Other.GetItemCount())
        return false;
    for (TSI32 i = 0; i < GetItemCount(); ++i)
        if (!(m_arrKeys[i] == a_Other.m_arrKeys[i]))
            return false;
    return true;
}

bool eCFloatScale::GetItem(TSI32 a_iIndex, TSF32 & a_fTime, TSF32 & a_fValue) const
{
    if (a_iIndex < 0 || a_iIndex >= GetItemCount())
        return false;
    a_fTime  = m_arrKeys[a_iIndex].m_fTime;
    a_fValue = m_arrKeys[a_iIndex].m_fValue;
    return true;
}

TSI32 eCFloatScale::GetItemIndex(SItem const & a_Item) const
{
    for (TSI32 i = GetItemCount() - 1; i >= 0; --i)
        if (m_arrKeys[i] == a_Item)
            return i;
    return -1;
}

TSI32 eCFloatScale::InsertItem(TSF32 a_fTime, TSF32 a_fValue)
{
    // Written as a negated range test because a NaN fails both comparisons and so is refused as
    // well.
    if (!(a_fTime >= 0.0f && a_fTime <= 1.0f))
        return -1;
    // The scan stops at the first later key: with keys at 0, 0.5 and 1, a time of 0.25 stops at
    // index 1 and the new key goes there.
    TSI32 iIndex = 0;
    for (; iIndex < GetItemCount(); ++iIndex)
    {
        if (m_arrKeys[iIndex].m_fTime == a_fTime)
            return -1;
        if (m_arrKeys[iIndex].m_fTime > a_fTime)
            break;
    }
    SItem Item;
    Item.m_fTime  = a_fTime;
    Item.m_fValue = a_fValue;
    m_arrKeys.insert(m_arrKeys.begin() + iIndex, Item);
    return iIndex;
}

void eCFloatScale::SetItem(TSI32 a_iIndex, SItem const & a_Item)
{
    // The copy is needed because a_Item may refer to an element of m_arrKeys, which the erase
    // below shifts or destroys.
    SItem const Copy = a_Item;
    if (a_iIndex >= 0 && a_iIndex < GetItemCount())
        m_arrKeys.erase(m_arrKeys.begin() + a_iIndex);
    InsertItem(Copy.m_fTime, Copy.m_fValue);
}

bool eCFloatScale::RemoveItem(TSI32 a_iIndex)
{
    if (a_iIndex < 0 || a_iIndex >= GetItemCount())
        return false;
    m_arrKeys.erase(m_arrKeys.begin() + a_iIndex);
    return true;
}

void eCFloatScale::Write(bCOStream & a_Stream) const
{
    TSU32 const u32Count = static_cast<TSU32>(GetItemCount());
    a_Stream.Write(g_u32FloatScaleVersion);
    // The size covers the keys alone, not the count that follows: three keys give 24. An empty
    // scale ends after this field.
    a_Stream.Write(u32Count * g_u32KeySize);
    if (!u32Count)
        return;
    a_Stream.Write(u32Count);
    for (SItem const & Item : m_arrKeys)
    {
        a_Stream.Write(Item.m_fTime);
        a_Stream.Write(Item.m_fValue);
    }
}

bool eCFloatScale::Read(bCIStream & a_Stream)
{
    TSU32              u32Count = 0;
    eEScaleFrame const enuFrame =
        g_ReadScaleFrame(a_Stream, g_u32FloatScaleVersion, g_u32KeySize, ms_u32MaxKeys, u32Count);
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
    // The keys are read into a vector of their own and moved in only after the failure check, so a
    // truncated stream cannot leave a half-read curve.
    std::vector<SItem> arrKeys(u32Count);
    for (SItem & Item : arrKeys)
    {
        a_Stream.Read(Item.m_fTime);
        a_Stream.Read(Item.m_fValue);
    }
    if (a_Stream.IsFailed())
        return false;
    m_arrKeys = std::move(arrKeys);
    return true;
}
