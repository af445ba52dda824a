/*
 * Holds an ordered list of image filters, runs them through a schedule, and stores the connections
 * between them. In memory a filter points directly at the filters that feed it; CollectLinks turns
 * these pointers into list positions for saving, and ApplyLinks turns positions back into
 * pointers. OnWrite and OnRead carry the links in binary form, OnSerialize and OnDeserialize as
 * XML elements. The filter list must be complete and in its stored order before links are applied,
 * because a link means nothing without the positions. Both reading paths call CheckFilters before
 * they touch the links.
 */
#include "engine/components/imagefilter/ts_imageeffect.h"

#include "bedrock/container/ts_containerstream.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/propertysystem/types/ts_propertytype.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/imagefilter/ts_imagefilterbase.h"
#include "engine/components/imagefilter/ts_imagefiltereffect.h"

namespace
{
    TSU16 const g_u16ImageEffectDataVersion = 1;
    TSU8 const  g_u8ImageEffectLinkVersion  = 1;
    // Four 32-bit integers for each link, 4 x 4 = 16, so a count of 3 needs 48 more bytes in the
    // stream. It has to follow the fields that OnWrite and OnRead exchange.
    TSU32 const g_u32ImageEffectLinkBytes   = 16;

    // Narrows a loaded document to this class. Null passes through. A document of another class is
    // released here, because the caller gets null and could no longer give the reference back. On
    // success the loader's reference passes to the caller.
    eCImageEffect * ImageEffectOnly(eCDocObject * a_pDocument)
    {
        if (a_pDocument && !a_pDocument->IsKindOf(&eCImageEffect::GetThisType()))
        {
            a_pDocument->ReleaseReference();
            return nullptr;
        }
        return static_cast<eCImageEffect *>(a_pDocument);
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCImageEffect, eCDocObject)
{
    // The same name appears in SetImageFilter and KeepUnreadFilterEntries; a rename has to cover
    // them too.
    TS_PROPERTY_MEMBER(eCImageEffect, m_arrImageFilter, "ImageFilter");
}

eCImageEffect::eCImageEffect() = default;

// The base is default constructed, so the title is carried over by hand. The schedule is not
// copied and starts out fresh.
eCImageEffect::eCImageEffect(eCImageEffect const & a_Source)
    : eCDocObject(), m_arrImageFilter(a_Source.m_arrImageFilter)
{
    SetFileTitleA(a_Source.GetFileTitleA());
}

eCImageEffect & eCImageEffect::operator=(eCImageEffect const & a_Source)
{
    if (this != &a_Source)
    {
        SetFileTitleA(a_Source.GetFileTitleA());
        m_arrImageFilter = a_Source.m_arrImageFilter;
        // What the schedule has kept belongs to the filters just replaced. The self-assignment
        // test above spares an unchanged effect this reset.
        m_Schedule.Clear();
    }
    return *this;
}

eCImageEffect::~eCImageEffect() = default;

// Independent of g_u16ImageEffectDataVersion, the number that OnWrite puts in front of the links;
// both are 1.
TSU16 eCImageEffect::GetVersion() const
{
    return 1;
}

bCString eCImageEffect::GetClassRawExt()
{
    return bCString(".xieff");
}

bCString eCImageEffect::GetClassRawPath()
{
    return bCString("#K4:/data/raw/library/imageeffects/");
}

bCString eCImageEffect::GetRawExt() const
{
    return GetClassRawExt();
}

bCString eCImageEffect::GetRawPath() const
{
    return GetClassRawPath();
}

// Gives null both when nothing was loaded and when the file holds a document of another class.
eCImageEffect * eCImageEffect::LoadRaw(bCString const & a_strPath)
{
    return ImageEffectOnly(eCDocObject::LoadRaw(a_strPath));
}

eCImageEffect * eCImageEffect::LoadBinary(bCIStream & a_Stream)
{
    return ImageEffectOnly(eCDocObject::LoadBinary(a_Stream));
}

void eCImageEffect::SetImageFilter(eCFilterArray const & a_arrFilters)
{
    // The enter and exit notifications have to enclose the assignment. TSFalse marks the change as
    // one that does not come from a stream.
    NotifyPropertyValueChangedEnterEx("ImageFilter", TSFalse);
    m_arrImageFilter = a_arrFilters;
    NotifyPropertyValueChangedExitEx("ImageFilter", TSFalse);
}

TSBool eCImageEffect::OnResetResources(TSBool a_bFlag)
{
    // The list can hold empty entries, for example those kept by KeepUnreadFilterEntries, so each
    // pointer is tested before use.
    for (TSI32 i = 0; i < m_arrImageFilter.GetCount(); ++i)
        if (eCImageFilterBase * const pFilter = m_arrImageFilter[i])
            pFilter->OnResetResources(a_bFlag);
    return TSTrue;
}

TSBool eCImageEffect::OnRestoreResources(TSBool a_bFlag)
{
    for (TSI32 i = 0; i < m_arrImageFilter.GetCount(); ++i)
        if (eCImageFilterBase * const pFilter = m_arrImageFilter[i])
            pFilter->OnRestoreResources(a_bFlag);
    return TSTrue;
}

TSBool eCImageEffect::Execute()
{
    // The list is handed over as it stands, empty entries included.
    return m_Schedule.Execute(m_arrImageFilter.GetArray(), m_arrImageFilter.GetCount());
}

// --- links ------------------------------------------------------------------------------------

TSBool eCImageEffect::CollectLinks(eCLinkArray & a_arrLinks) const
{
    // Adds one link for each connected input, in the order source, source output, destination,
    // destination input. If input 0 of filter 2 is fed by output 1 of filter 0, the link is {0, 1,
    // 2, 0}. Links are appended, so callers pass an empty array.
    TSI32 const iCount = m_arrImageFilter.GetCount();
    for (TSI32 i = 0; i < iCount; ++i)
    {
        eCImageFilterBase * const pFilter = m_arrImageFilter[i];
        if (!pFilter)
            continue;
        for (TSI32 j = 0; j < pFilter->GetInputCount(); ++j)
        {
            eCImageFilterBase::eSInput Input;
            if (!pFilter->GetInputAt(j, Input) || !Input.GetSource())
                continue;
            // From the end: of a filter present twice the higher index wins.
            TSI32 iSource = iCount - 1;
            // Ends at -1 when the source is not in this effect's list. The link is still recorded,
            // and ApplyLinks later reads -1 as no source.
            while (iSource >= 0 && m_arrImageFilter[iSource] != Input.GetSource())
                --iSource;
            a_arrLinks.Add(eSImageFilterLink{iSource, Input.m_iOutputIndex, i, j});
        }
    }
    return TSTrue;
}

TSBool eCImageEffect::ApplyLinks(eCLinkArray const & a_arrLinks)
{
    // Unsigned, so that one comparison rejects both negative and too large positions: -1 becomes
    // 4294967295, which is never below the count.
    TSU32 const u32Count = static_cast<TSU32>(m_arrImageFilter.GetCount());
    for (TSI32 i = 0; i < a_arrLinks.GetCount(); ++i)
    {
        eSImageFilterLink const & Link = a_arrLinks[i];
        eCImageFilterBase * const pSource =
            static_cast<TSU32>(Link.m_iSource) < u32Count ? m_arrImageFilter[Link.m_iSource] : nullptr;
        // A link without a valid destination is dropped, whereas one without a valid source still
        // goes through and sets that input to null.
        if (static_cast<TSU32>(Link.m_iDest) >= u32Count)
            continue;
        if (eCImageFilterBase * const pDest = m_arrImageFilter[Link.m_iDest])
            pDest->SetInputAt(Link.m_iDestIndex, pSource, Link.m_iSourceIndex);
    }
    return TSTrue;
}

// --- stored forms -----------------------------------------------------------------------------

TSBool eCImageEffect::OnWrite(bCOStream & a_Stream)
{
    eCLinkArray arrLinks;
    CollectLinks(arrLinks);
    // The block takes 2 + 1 + 4 bytes and then 16 for each link, so two links make 39 bytes.
    // OnRead depends on this exact order and these widths.
    a_Stream.Write(g_u16ImageEffectDataVersion);
    a_Stream.Write(g_u8ImageEffectLinkVersion);
    a_Stream.Write(static_cast<TSU32>(arrLinks.GetCount()));
    for (TSI32 i = 0; i < arrLinks.GetCount(); ++i)
    {
        a_Stream.Write(arrLinks[i].m_iSource);
        a_Stream.Write(arrLinks[i].m_iSourceIndex);
        a_Stream.Write(arrLinks[i].m_iDest);
        a_Stream.Write(arrLinks[i].m_iDestIndex);
    }
    return TSTrue;
}

TSBool eCImageEffect::CheckFilters() const
{
    // A raw document gets its title only once it is read (its loader names
    // the file).
    bCString const strTitle = GetFileTitleA();
    bCString const strWhere = strTitle.IsEmpty()
                                  ? bCString("an image effect being read")
                                  : bCString::GetFormattedString("the image effect \"%s\"", strTitle.GetText());
    for (TSI32 i = 0; i < m_arrImageFilter.GetCount(); ++i)
    {
        // Only filters of class eCImageFilterEffect have a tile count to check; others and empty
        // entries pass. The first failure decides the result for the whole effect.
        eCImageFilterBase const * const pFilter = m_arrImageFilter[i];
        if (pFilter && pFilter->IsKindOf(&eCImageFilterEffect::GetThisType()) &&
            !static_cast<eCImageFilterEffect const *>(pFilter)->CheckTileCount(strWhere.GetText()))
            return TSFalse;
    }
    return TSTrue;
}

TSBool eCImageEffect::OnRead(bCIStream & a_Stream)
{
    // The filters are read before this block: a document with a filter that
    // cannot be drawn is refused whole.
    if (!CheckFilters())
    {
        // The stream is marked as well as the result, so code that looks at the stream alone also
        // notices the refusal.
        a_Stream.SetFailed();
        return TSFalse;
    }
    TSU16 u16Version    = 0;
    TSU8  u8LinkVersion = 0;
    TSU32 u32Count      = 0;
    a_Stream.Read(u16Version);
    a_Stream.Read(u8LinkVersion);
    // The number of bytes read is compared because the count starts at 0: a stream that ends early
    // could otherwise pass for an effect without links.
    if (a_Stream.Read(u32Count) != sizeof(u32Count))
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    // The count is outside data: nothing is allocated from it before it
    // fits the cap and the bytes that are left.
    if (u32Count > ms_u32MaxLinks || !bSContainerStream::FitsRemaining(a_Stream, u32Count, g_u32ImageEffectLinkBytes))
    {
        bCString strText;
        strText.Format("eCImageEffect::OnRead - the effect \"%s\" counts %u links, more than its data holds; it "
                       "is kept without links",
                       GetFileTitleA().GetText(), u32Count);
        g_RKReportDataFault(strText.GetText(), "engine/components/imagefilter/ts_imageeffect", __LINE__);
        a_Stream.SetFailed();
        return TSFalse;
    }
    // Links are gathered first and applied after the last one was read, so a stream that fails
    // halfway leaves the filters' inputs untouched.
    eCLinkArray arrLinks;
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        eSImageFilterLink Link{0, 0, 0, 0};
        a_Stream.Read(Link.m_iSource);
        a_Stream.Read(Link.m_iSourceIndex);
        a_Stream.Read(Link.m_iDest);
        a_Stream.Read(Link.m_iDestIndex);
        if (a_Stream.IsFailed())
            return TSFalse;
        arrLinks.Add(Link);
    }
    return ApplyLinks(arrLinks);
}

TSBool eCImageEffect::OnSerialize(bCXMLParserNode * a_pNode)
{
    // Without a node there is nowhere to write to, which counts as success.
    if (!a_pNode)
        return TSTrue;
    eCLinkArray arrLinks;
    CollectLinks(arrLinks);
    // The XML form leaves empty entries out of "ImageFilter": the links name
    // the positions the written filters take.
    TSI32 iEmpty = 0;
    for (TSI32 i = 0; i < m_arrImageFilter.GetCount(); ++i)
        iEmpty += m_arrImageFilter[i] ? 0 : 1;
    if (iEmpty)
    {
        // Maps list positions to written positions. For the entries A, empty, B it holds 0, -1, 1,
        // so a link from position 2 is written as coming from 1. A source of -1 is no position and
        // must not be used as an index here, so it stays -1.
        bTValArray<TSI32> arrWritten;
        TSI32             iNext = 0;
        for (TSI32 i = 0; i < m_arrImageFilter.GetCount(); ++i)
            arrWritten.Add(m_arrImageFilter[i] ? iNext++ : -1);
        for (TSI32 i = 0; i < arrLinks.GetCount(); ++i)
        {
            // Neither end of a link is an empty entry.
            if (arrLinks[i].m_iSource >= 0)
                arrLinks[i].m_iSource = arrWritten[arrLinks[i].m_iSource];
            arrLinks[i].m_iDest = arrWritten[arrLinks[i].m_iDest];
        }
    }
    for (TSI32 i = 0; i < arrLinks.GetCount(); ++i)
    {
        bCXMLParserNode * const pLink = a_pNode->InsertChild();
        if (!pLink)
            break;
        pLink->SetTag(bCString("Link"));
        // OnDeserialize looks up the tag and these four attribute names literally, so both sides
        // have to change together.
        pLink->SetAttribute(bCString("Source"), arrLinks[i].m_iSource);
        pLink->SetAttribute(bCString("SourceIndex"), arrLinks[i].m_iSourceIndex);
        pLink->SetAttribute(bCString("Dest"), arrLinks[i].m_iDest);
        pLink->SetAttribute(bCString("DestIndex"), arrLinks[i].m_iDestIndex);
    }
    return TSTrue;
}

void eCImageEffect::KeepUnreadFilterEntries(bCXMLParserNode const & a_Node)
{
    // Links name filters by their position: an item whose filter could not
    // be made (an unknown class) keeps its place as an empty entry, so the
    // links after it still reach the filters they name.
    bCXMLParserNode const * const pArray = bCPropertyTemplateSupport::FindArrayNode(&a_Node, bCString("ImageFilter"));
    if (!pArray)
        return;
    // Equal numbers of stored items and read filters mean that no item was dropped, and the list
    // can stay. With three items of which the middle one is unknown, the list holds two filters,
    // and a link to position 2 would miss its target.
    TSI32 iItems = 0;
    for (bCXMLParserNode * pItem = bCPropertyTemplateSupport::NextArrayObjectItem(pArray, nullptr); pItem;
         pItem                   = bCPropertyTemplateSupport::NextArrayObjectItem(pArray, pItem))
        ++iItems;
    if (iItems == m_arrImageFilter.GetCount())
        return;
    eCFilterArray arrFilters;
    for (bCXMLParserNode * pItem = bCPropertyTemplateSupport::NextArrayObjectItem(pArray, nullptr); pItem;
         pItem                   = bCPropertyTemplateSupport::NextArrayObjectItem(pArray, pItem))
    {
        bCObjectBase * const pObject =
            bCPropertyTemplateSupport::ReadArrayObjectReference(pItem, eCImageFilterBase::GetThisType());
        // A null object is added on purpose: it is the empty entry that holds the place.
        arrFilters.Add(static_cast<eCImageFilterBase *>(pObject));
        // Gives up the reference obtained from reading; the list keeps the filter from here on.
        if (pObject)
            pObject->ReleaseReference();
    }
    // The previous list moves into the local array and goes away with it when the method returns.
    m_arrImageFilter.Swap(arrFilters);
}

TSBool eCImageEffect::OnDeserialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSTrue;
    // Has to come first: it may replace the whole list, so checks or links applied earlier would
    // concern filters that are then discarded.
    KeepUnreadFilterEntries(*a_pNode);
    if (!CheckFilters())
        return TSFalse;
    eCLinkArray arrLinks;
    for (bCXMLParserNode * pChild = a_pNode->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        // The node has other children too, such as the stored filter list, so anything but a link
        // is passed over.
        if (!(pChild->GetTag() == "Link"))
            continue;
        // The count of elements is bounded by the parsed document itself.
        eSImageFilterLink Link{0, 0, 0, 0};
        pChild->GetAttribute(bCString("Source"), Link.m_iSource);
        pChild->GetAttribute(bCString("SourceIndex"), Link.m_iSourceIndex);
        pChild->GetAttribute(bCString("Dest"), Link.m_iDest);
        pChild->GetAttribute(bCString("DestIndex"), Link.m_iDestIndex);
        arrLinks.Add(Link);
    }
    // Applied in one go after the walk over the children, in the same way as in OnRead.
    return ApplyLinks(arrLinks);
}
