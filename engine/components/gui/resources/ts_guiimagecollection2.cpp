/*
 * Presents several image lists, stacked as layers, through one image-list interface with one
 * continuous run of indices. A call with a collection index goes through SplitImageRange or
 * SplitImageIndex, which turn it into a layer and a local index, and then to that layer's own
 * function. The split relies on a table of first indices that is rebuilt when the layer array
 * changes or when eCGuiImageList2's global count stamp moves. Layers enter through AppendLayer and
 * leave through RemoveLayer, which keep the references, the cache state and the table's validity
 * in step.
 */
#include "engine/components/gui/resources/ts_guiimagecollection2.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/gui/resources/ts_guiimagelist2.h"
#include "engine/io/archivesystem/ts_xmlfile.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiImageCollection2, eCGuiResource2)
{
    TS_PROPERTY_MEMBER(eCGuiImageCollection2, m_strImageCollectionName, "ImageCollectionName", "Collection", "",
                       bEPropertyType_Category, bCPropertyTypeBase::ms_u8AttributeReadOnly);
    TS_PROPERTY_MEMBER(eCGuiImageCollection2, m_ptImageSize, "ImageSize", "Appearance",
                       "The default dispalay size of a single icon.", bEPropertyType_Category, 0);
}

eCGuiImageCollection2 * eCGuiImageCollection2::LoadRaw(bCString const & a_strName)
{
    eCDocObject * pDoc = eCDocObject::LoadRaw(a_strName);
    if (!pDoc)
        return nullptr;
    // The base loader can return a document of another class, so the type is checked before the
    // downcast below.
    if (!pDoc->IsKindOf(&eCGuiImageCollection2::GetThisType()))
    {
        g_RKReportDataFault(bCString::GetFormattedString(
                                "eCGuiImageCollection2::LoadRaw - the document %s is no image collection (it is a %s)",
                                a_strName.GetText(), pDoc->GetClassName().GetText()),
                            "engine/components/gui/resources/ts_guiimagecollection2", __LINE__);
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<eCGuiImageCollection2 *>(pDoc);
}

eCGuiImageCollection2 * eCGuiImageCollection2::LoadBinary(bCIStream & a_Stream)
{
    eCDocObject * pDoc = eCDocObject::LoadBinary(a_Stream);
    if (!pDoc)
        return nullptr;
    if (!pDoc->IsKindOf(&eCGuiImageCollection2::GetThisType()))
    {
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<eCGuiImageCollection2 *>(pDoc);
}

eCGuiImageCollection2::eCGuiImageCollection2() : m_ptImageSize(0, 0) {}

// The layers and the cache members stay at their defaults. A collection holds one counted
// reference to each layer, so copying the bare pointers would make both collections release the
// same reference.
eCGuiImageCollection2::eCGuiImageCollection2(eCGuiImageCollection2 const & a_Source)
    : eCGuiResource2(a_Source), m_strImageCollectionName(a_Source.m_strImageCollectionName),
      m_ptImageSize(a_Source.m_ptImageSize)
{
}

eCGuiImageCollection2 & eCGuiImageCollection2::operator=(eCGuiImageCollection2 const & a_Source)
{
    if (this != &a_Source)
    {
        eCGuiResource2::operator=(a_Source);
        m_strImageCollectionName = a_Source.m_strImageCollectionName;
        m_ptImageSize            = a_Source.m_ptImageSize;
    }
    return *this;
}

eCGuiImageCollection2::~eCGuiImageCollection2()
{
    ReleaseAllLayers();
}

TSU32 eCGuiImageCollection2::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    // Each interface is a separate base subobject, so the cast picks the pointer that belongs to
    // the identifier. A null a_ppOut falls through to the base.
    if (a_ppOut && a_ID == IID_IRKGuiImageList2)
        return g_RKAnswerInterface(static_cast<IRKGuiImageList2 *>(this), a_ppOut);
    if (a_ppOut && a_ID == IID_eIGuiImageList2)
        return g_RKAnswerInterface(static_cast<eIGuiImageList2 *>(this), a_ppOut);
    return eCGuiResource2::QueryInterface(a_ID, a_ppOut);
}

void eCGuiImageCollection2::SetImageCollectionName(bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx("ImageCollectionName", TSFalse);
    m_strImageCollectionName = a_strName;
    NotifyPropertyValueChangedExitEx("ImageCollectionName", TSFalse);
}

void eCGuiImageCollection2::SetImageSize(bCPoint const & a_Size)
{
    NotifyPropertyValueChangedEnterEx("ImageSize", TSFalse);
    m_ptImageSize = a_Size;
    NotifyPropertyValueChangedExitEx("ImageSize", TSFalse);
}

bCUnicodeString eCGuiImageCollection2::GetImageCollectionNameW() const
{
    return bCUnicodeString(m_strImageCollectionName);
}

// --- caching -----------------------------------------------------------------------------------

void eCGuiImageCollection2::CacheIn(eCGuiBitmapCache2 * a_pCache, eEGuiCache a_enuType)
{
    // Stored first, because OnCacheIn reads the cache and type from the members and takes no
    // arguments.
    m_pCache       = a_pCache;
    m_enuCacheType = a_enuType;
    if (m_pCache)
        OnCacheIn();
}

void eCGuiImageCollection2::CacheOut()
{
    // The layers are cached out while m_pCache is still set; clearing it first would skip them. A
    // second call finds null and leaves the layers alone.
    if (m_pCache)
        OnCacheOut();
    m_enuCacheType = eEGuiCache_None;
    m_pCache       = nullptr;
}

void eCGuiImageCollection2::OnCacheIn()
{
    for (TSI32 i = 0; i < m_arrLayers.GetCount(); ++i)
        if (m_arrLayers[i])
            m_arrLayers[i]->CacheIn(m_pCache, m_enuCacheType);
}

void eCGuiImageCollection2::OnCacheOut()
{
    for (TSI32 i = 0; i < m_arrLayers.GetCount(); ++i)
        if (m_arrLayers[i])
            m_arrLayers[i]->CacheOut();
}

// --- layers ------------------------------------------------------------------------------------

eCGuiImageList2 * eCGuiImageCollection2::GetLayer(TSI32 a_iIndex) const
{
    // One unsigned comparison covers both ends: -1 becomes 4294967295, which is above the count of
    // any array.
    if (static_cast<TSU32>(a_iIndex) >= static_cast<TSU32>(m_arrLayers.GetCount()))
        return nullptr;
    return m_arrLayers[a_iIndex];
}

TSI32 eCGuiImageCollection2::FindLayerIndex(eCGuiImageList2 const * a_pLayer) const
{
    for (TSI32 i = m_arrLayers.GetCount() - 1; i >= 0; --i)
        if (m_arrLayers[i] == a_pLayer)
            return i;
    return -1;
}

void eCGuiImageCollection2::AppendLayer(eCGuiImageList2 * a_pLayer)
{
    // A layer added late gets the same cache and type that OnCacheIn gave the earlier ones. There
    // is no AddRef: the caller's reference becomes the collection's, and RemoveLayer releases it.
    a_pLayer->CacheIn(m_pCache, m_enuCacheType);
    m_arrLayers.Add(a_pLayer);
    // The stamp follows image counts and not the layer array, so adding a layer has to mark the
    // table stale itself.
    m_bLayerStartsValid = false;
}

TSI32 eCGuiImageCollection2::AddLayer()
{
    AppendLayer(new eCGuiImageList2);
    return m_arrLayers.GetCount() - 1;
}

bool eCGuiImageCollection2::RemoveLayer(TSI32 a_iIndex)
{
    if (static_cast<TSU32>(a_iIndex) >= static_cast<TSU32>(m_arrLayers.GetCount()))
        return false;
    // The pointer is kept aside and its slot removed first, so the array does not hold a layer
    // that Release may have destroyed. The first indices of later layers drop by this layer's
    // image count, hence the stale mark.
    eCGuiImageList2 * pLayer = m_arrLayers[a_iIndex];
    m_arrLayers.RemoveAt(a_iIndex);
    m_bLayerStartsValid = false;
    if (pLayer)
    {
        pLayer->CacheOut();
        pLayer->Release();
    }
    return true;
}

void eCGuiImageCollection2::ReleaseAllLayers()
{
    while (m_arrLayers.GetCount() > 0)
        RemoveLayer(m_arrLayers.GetCount() - 1);
}

// --- images ------------------------------------------------------------------------------------

bool eCGuiImageCollection2::SplitImageRange(TSI32 a_iIndex, TSI32 & a_iLayer, TSI32 & a_iLocal) const
{
    // Each draw names its image by collection index: the layers' first
    // indices are kept in one array instead of walking every layer before
    // the one that holds the image. An empty (or missing) layer takes none.
    TSU32 const u32Stamp = eCGuiImageList2::GetImageCountStamp();
    TSI32 const iLayers  = m_arrLayers.GetCount();
    // The table holds for one layer array and one stamp value. The stamp is shared by all image
    // lists, so a change in an unrelated list also causes a rebuild, which costs time but gives
    // the same table.
    if (!m_bLayerStartsValid || m_u32LayerStartsStamp != u32Stamp)
    {
        // One entry more than there are layers, so that pStarts[i + 1] is the end of layer i even
        // for the last one. Layers with 3, 0 and 2 images give 0, 3, 3, 5.
        m_arrLayerStarts.resize(static_cast<std::size_t>(iLayers) + 1);
        TSI32 iStart = 0;
        for (TSI32 i = 0; i < iLayers; ++i)
        {
            m_arrLayerStarts[static_cast<std::size_t>(i)] = iStart;
            if (m_arrLayers[i])
                iStart += m_arrLayers[i]->eCGuiImageList2::GetImageCount();
        }
        m_arrLayerStarts[static_cast<std::size_t>(iLayers)] = iStart;
        m_u32LayerStartsStamp                               = u32Stamp;
        m_bLayerStartsValid                                 = true;
    }
    // The last entry is the total count. Without layers it is 0, so every index stops here before
    // pStarts[i + 1] is read.
    if (a_iIndex < 0 || a_iIndex >= m_arrLayerStarts[static_cast<std::size_t>(iLayers)])
        return false;
    // The first layer whose end lies beyond the index holds it; the last
    // layer found is that one when the index lies within it (the layers
    // before it end at or before its start).
    TSI32 const * pStarts = m_arrLayerStarts.data();
    TSI32         i       = m_iLastLayer;
    // m_iLastLayer is not reset when layers go, hence the check against iLayers. An empty layer
    // cannot match, since its start equals its end.
    if (i >= iLayers || a_iIndex < pStarts[i] || a_iIndex >= pStarts[i + 1])
    {
        // The search runs over the layer ends and takes the first one above the index. With ends
        // 3, 3, 5, index 3 passes both 3s and stops at position 2: layer 2, local index 0. Index 2
        // stops at position 0: layer 0, local index 2. The range check above guarantees a hit.
        i = static_cast<TSI32>(std::upper_bound(pStarts + 1, pStarts + iLayers + 1, a_iIndex) - (pStarts + 1));
        m_iLastLayer = i;
    }
    a_iLayer = i;
    a_iLocal = a_iIndex - pStarts[i];
    return true;
}

bool eCGuiImageCollection2::SplitImageIndex(TSI32 a_iIndex, TSI32 & a_iLayer, TSI32 & a_iLocal) const
{
    TSI32 iLayer = 0, iLocal = 0;
    // A layer chosen by SplitImageRange covers at least one index, so its pointer is not null. The
    // local variables keep the caller's values untouched on failure.
    if (!SplitImageRange(a_iIndex, iLayer, iLocal) || !m_arrLayers[iLayer]->GetImage(iLocal))
        return false;
    a_iLayer = iLayer;
    a_iLocal = iLocal;
    return true;
}

TSI32 eCGuiImageCollection2::GetImageCount()
{
    TSI32 iCount = 0;
    for (TSI32 i = 0; i < m_arrLayers.GetCount(); ++i)
        if (m_arrLayers[i])
            iCount += m_arrLayers[i]->GetImageCount();
    return iCount;
}

bool eCGuiImageCollection2::GetImageInfo(TSI32 a_iIndex, tagUI_IMAGEINFO * a_pOut)
{
    TSI32 iLayer = 0, iLocal = 0;
    return SplitImageIndex(a_iIndex, iLayer, iLocal) && m_arrLayers[iLayer]->GetImageInfo(iLocal, a_pOut);
}

bool eCGuiImageCollection2::GetImageRect(TSI32 a_iIndex, tagRECT & a_Out)
{
    TSI32 iLayer = 0, iLocal = 0;
    return SplitImageIndex(a_iIndex, iLayer, iLocal) && m_arrLayers[iLayer]->GetImageRect(iLocal, a_Out);
}

bool eCGuiImageCollection2::Draw(eCSprite * a_pSprite, TSI32 a_iIndex, tagRECT const & a_Target, TSU32 a_u32Colour,
                                 TSU32 a_u32Flags, TSF32 a_fAngle)
{
    // The layer's draw draws nothing where it has no image.
    TSI32 iLayer = 0, iLocal = 0;
    if (!SplitImageRange(a_iIndex, iLayer, iLocal))
        return false;
    // The cast selects the image-list interface, whose Draw takes an image index; the layer is a
    // texture too, and bitmaps have a Draw with other arguments.
    return static_cast<eIGuiImageList2 *>(m_arrLayers[iLayer])
        ->Draw(a_pSprite, iLocal, a_Target, a_u32Colour, a_u32Flags, a_fAngle);
}

// The layer's RemoveImage moves the global stamp, so the next lookup rebuilds the table without a
// flag set here. With layers of 3 and 2 images, removing index 1 turns the old index 3 into 2.
bool eCGuiImageCollection2::RemoveImage(TSI32 a_iIndex)
{
    TSI32 iLayer = 0, iLocal = 0;
    return SplitImageIndex(a_iIndex, iLayer, iLocal) && m_arrLayers[iLayer]->RemoveImage(iLocal);
}

void eCGuiImageCollection2::RemoveAllImages()
{
    for (TSI32 i = 0; i < m_arrLayers.GetCount(); ++i)
        if (m_arrLayers[i])
            m_arrLayers[i]->RemoveAllImages();
}

bool eCGuiImageCollection2::SetIconSize(bCPoint const & a_Size)
{
    m_ptImageSize = a_Size;
    return true;
}

// --- documents ---------------------------------------------------------------------------------

TSBool eCGuiImageCollection2::OnSerialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSFalse;
    a_pNode->SetTag(bCString("ImageCollection"));
    bCXMLParserNode * pLayers = a_pNode->InsertChild();
    pLayers->SetTag(bCString("ImageLayers"));
    // A layer that does not write leaves its element as far as it got; the
    // collection still writes.
    for (TSI32 i = 0; i < m_arrLayers.GetCount(); ++i)
        if (m_arrLayers[i])
            m_arrLayers[i]->Serialize(pLayers->InsertChild());
    return eCGuiResource2::OnSerialize(a_pNode);
}

TSBool eCGuiImageCollection2::OnDeserialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode || a_pNode->GetTag() != "ImageCollection")
        return TSFalse;
    ReleaseAllLayers();
    for (bCXMLParserNode * pLayers = a_pNode->GetFirstChild(); pLayers; pLayers = pLayers->GetNextSibling())
    {
        if (pLayers->GetTag() != "ImageLayers")
            continue;
        for (bCXMLParserNode * pChild = pLayers->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        {
            eCGuiImageList2 * pLayer = new eCGuiImageList2;
            // Each child counts as a layer whatever its tag, and the first that fails ends the
            // read. It is not in the array yet, so ReleaseAllLayers would not reach it and its
            // reference is released here.
            if (!pLayer->Deserialize(pChild))
            {
                pLayer->Release();
                return TSFalse;
            }
            AppendLayer(pLayer);
        }
    }
    return TSTrue;
}

TSBool eCGuiImageCollection2::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSI32>(m_arrLayers.GetCount()));
    for (TSI32 i = 0; i < m_arrLayers.GetCount(); ++i)
        bCPropertyObjectTypeBase::WriteObject(a_Stream, m_arrLayers[i]);
    a_Stream.Write(static_cast<TSU16>(1));
    return TSTrue;
}

TSBool eCGuiImageCollection2::OnRead(bCIStream & a_Stream)
{
    ReleaseAllLayers();
    TSI32 iCount = 0;
    a_Stream.Read(iCount);
    if (a_Stream.IsFailed())
        return TSFalse;
    // Each layer record takes more than one byte: a count beyond the bytes
    // left (or the cap) is corrupt.
    TSI64 const i64Left = a_Stream.GetRemainingSize();
    // For example, 500 layers with 120 bytes left fail, and so do 70,000 with plenty left. A
    // negative remaining size switches off the byte test and leaves the cap.
    if (iCount > ms_iMaxLayers || (i64Left >= 0 && iCount > i64Left))
    {
        char acText[160];
        std::snprintf(acText, sizeof(acText),
                      "eCGuiImageCollection2::OnRead - %d layers stored, %" PRId64 " bytes left", iCount,
                      static_cast<std::int64_t>(i64Left));
        bCErrorAdmin::GetInstance().CallFaultError(acText, "engine/components/gui/resources/ts_guiimagecollection2",
                                                   __LINE__);
        a_Stream.SetFailed();
        return TSFalse;
    }
    for (TSI32 i = 0; i < iCount && !a_Stream.IsFailed(); ++i)
    {
        bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(a_Stream);
        if (!pObject)
            continue;
        if (!pObject->IsKindOf(&eCGuiImageList2::GetThisType()) || a_Stream.IsFailed())
        {
            bCObjectBase::DiscardObject(pObject);
            continue;
        }
        AppendLayer(static_cast<eCGuiImageList2 *>(pObject));
    }
    // Consumes the value that OnWrite puts after the layers and detects a record cut short there.
    // Layers read before a failure stay in the collection.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return a_Stream.IsFailed() ? TSFalse : TSTrue;
}

bool eCGuiImageCollection2::SaveImageCollection()
{
    if (m_strImageCollectionName.IsEmpty())
        return false;
    return SaveXml((GetRawFilePath() + m_strImageCollectionName + GetRawFileExt()).GetText());
}

bool eCGuiImageCollection2::SaveXml(char const * a_pcPath)
{
    bCXMLParserNode Root;
    // The whole tree is built in memory first, so a failed Serialize leaves no partly written
    // file.
    if (!Serialize(&Root))
        return false;
    return eCXMLFile::Save(bCString(a_pcPath), &Root);
}
