/*
 * Edits, compares, searches and streams the keys of a vector curve. InsertItem puts a key at the
 * place its time demands and SetItem goes through it, so the times stay ascending and distinct,
 * which the bisecting in FindSpotBinary relies on. Write and Read mirror each other field by
 * field, so a change to one needs the same change in the other.
 */
#include "engine/components/particles/ts_vectorscale.h"

#include <cstring>
#include <utility>

#include "bedrock/kernel/ts_stream.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_scalestream.h"

namespace
{
    TSU32 const g_u32VectorScaleVersion = 1;
    TSU32 const g_u32VectorKeySize      = 16;
} // namespace

bool eCVectorScale::SItem::operator==(SItem const & a_Other) const
{
    // The four values are copied into plain float arrays so that memcmp sees just their bits,
    // whatever the layout of bCVector is.
    TSF32 const arrMine[4]   = {m_fTime, m_vecVector.GetX(), m_vecVector.GetY(), m_vecVector.GetZ()};
    TSF32 const arrTheirs[4] = {a_Other.m_fTime, a_Other.m_vecVector.GetX(), a_Other.m_vecVector.GetY(),
                                a_Other.m_vecVector.GetZ()};
    return std::memcmp(arrMine, arrTheirs, sizeof(arrMine)) == 0;
}

bool eCVectorScale::operator==(eCVectorScale const & a_Other) const
{
    // The counts must agree first, since the loop indexes both arrays with one counter.
    if (GetItemCount() != a_Other.GetItemCount())
        return false;
    for (TSI32 i = 0; i < GetItemCount(); ++i)
        if (!(m_arrKeys[i] == a_Other.m_arrKeys[i]))
            return false;
    return true;
}

bool eCVectorScale::GetItem(TSI32 a_iIndex, TSF32 & a_fTime, bCVector & a_vecValue) const
{
    if (a_iIndex < 0 || a_iIndex >= GetItemCount())
        return false;
    a_fTime    = m_arrKeys[a_iIndex].m_fTime;
    a_vecValue = m_arrKeys[a_iIndex].m_vecVector;
    return true;
}

TSI32 eCVectorScale::GetItemIndex(SItem const & a_Item) const
{
    for (TSI32 i = GetItemCount() - 1; i >= 0; --i)
        if (m_arrKeys[i] == a_Item)
            return i;
    return -1;
}

TSI32 eCVectorScale::InsertItem(TSF32 a_fTime, bCVector const & a_vecValue)
{
    // The range test is negated on purpose: NaN fails every comparison, so testing for "below 0 or
    // above 1" would let it through.
    if (!(a_fTime >= 0.0f && a_fTime <= 1.0f))
        return -1;
    TSI32 iIndex = 0;
    for (; iIndex < GetItemCount(); ++iIndex)
    {
        if (m_arrKeys[iIndex].m_fTime == a_fTime)
            return -1;
        // The first later key marks the place. With keys at 0, 0.5 and 1, a time of 0.25 passes
        // key 0, stops at key 1 and is inserted there.
        if (m_arrKeys[iIndex].m_fTime > a_fTime)
            break;
    }
    SItem Item;
    Item.m_fTime     = a_fTime;
    Item.m_vecVector = a_vecValue;
    m_arrKeys.insert(m_arrKeys.begin() + iIndex, Item);
    return iIndex;
}

void eCVectorScale::SetItem(TSI32 a_iIndex, SItem const & a_Item)
{
    // a_Item may be a reference into this very array, as GetItem returns one, and erasing would
    // change what it refers to. The new key is placed by its own time, so it may end up at another
    // index than a_iIndex.
    SItem const Copy = a_Item;
    if (a_iIndex >= 0 && a_iIndex < GetItemCount())
        m_arrKeys.erase(m_arrKeys.begin() + a_iIndex);
    InsertItem(Copy.m_fTime, Copy.m_vecVector);
}

bool eCVectorScale::RemoveItem(TSI32 a_iIndex)
{
    if (a_iIndex < 0 || a_iIndex >= GetItemCount())
        return false;
    m_arrKeys.erase(m_arrKeys.begin() + a_iIndex);
    return true;
}

void eCVectorScale::FindSpotBinary(TSF32 a_fTime, SSpot & a_Spot) const
{
    TSI32 const iCount = GetItemCount();
    TSI32       iLow   = 0;
    TSI32       iHigh  = iCount - 1;
    TSI32       iFrom  = 0;
    TSI32       iTo    = 0;
    // Each miss narrows the range and notes the neighbours of the time. With eight keys at 0, 0.1
    // to 0.7 and a time of 0.25, the middles are 3, 1 and 2; the loop ends with iFrom 2 and iTo 3,
    // and the factor becomes 0.05 / 0.1 = 0.5.
    while (iLow <= iHigh)
    {
        TSI32 const iMid     = iLow + (iHigh - iLow) / 2;
        TSF32 const fKeyTime = m_arrKeys[iMid].m_fTime;
        if (fKeyTime == a_fTime)
        {
            a_Spot = SSpot{iMid, 0.0f, false};
            return;
        }
        if (fKeyTime > a_fTime)
        {
            iHigh = iMid - 1;
            iFrom = iMid - 1;
            iTo   = iMid;
        }
        else
        {
            // NaN lands here too and so ends past the last key.
            iLow  = iMid + 1;
            iFrom = iMid;
            iTo   = iMid + 1;
        }
    }
    // The time lies before the first key, as the last step left from key 0 to -1; the first key's
    // vector holds.
    if (iFrom < 0)
    {
        a_Spot = SSpot{0, 0.0f, false};
        return;
    }
    if (iTo >= iCount)
    {
        a_Spot = SSpot{iCount - 1, 0.0f, false};
        return;
    }
    Between(m_arrKeys[iFrom], m_arrKeys[iTo], iFrom, a_fTime, a_Spot);
}

bool eCVectorScale::HasKeyTimesOf(eCVectorScale const & a_Other) const
{
    if (GetItemCount() != a_Other.GetItemCount())
        return false;
    for (TSI32 i = 0; i < GetItemCount(); ++i)
        if (std::memcmp(&m_arrKeys[i].m_fTime, &a_Other.m_arrKeys[i].m_fTime, sizeof(TSF32)) != 0)
            return false;
    return true;
}

void eCVectorScale::Write(bCOStream & a_Stream) const
{
    TSU32 const u32Count = static_cast<TSU32>(GetItemCount());
    a_Stream.Write(g_u32VectorScaleVersion);
    // Three keys give a size of 48, then the count 3 and twelve floats; an empty scale ends after
    // the size 0.
    a_Stream.Write(u32Count * g_u32VectorKeySize);
    if (!u32Count)
        return;
    a_Stream.Write(u32Count);
    for (SItem const & Item : m_arrKeys)
    {
        a_Stream.Write(Item.m_fTime);
        a_Stream.Write(Item.m_vecVector.GetX());
        a_Stream.Write(Item.m_vecVector.GetY());
        a_Stream.Write(Item.m_vecVector.GetZ());
    }
}

bool eCVectorScale::Read(bCIStream & a_Stream)
{
    TSU32              u32Count = 0;
    eEScaleFrame const enuFrame =
        g_ReadScaleFrame(a_Stream, g_u32VectorScaleVersion, g_u32VectorKeySize, ms_u32MaxKeys, u32Count);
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
    // The keys are read into an array of their own and moved in at the end, so a stream that fails
    // midway leaves the present keys alone.
    std::vector<SItem> arrKeys(u32Count);
    for (SItem & Item : arrKeys)
    {
        TSF32 fX = 0.0f, fY = 0.0f, fZ = 0.0f;
        a_Stream.Read(Item.m_fTime);
        a_Stream.Read(fX);
        a_Stream.Read(fY);
        a_Stream.Read(fZ);
        Item.m_vecVector.SetVector(fX, fY, fZ);
    }
    if (a_Stream.IsFailed())
        return false;
    m_arrKeys = std::move(arrKeys);
    return true;
}
