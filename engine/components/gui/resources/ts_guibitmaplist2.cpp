/*
 * Keeps an ordered list of bitmap proxies with an icon size, a name and an overlay table, and
 * draws or measures an entry through the deferred bitmap its proxy holds. Each lookup asks the
 * proxy for its bitmap at that moment, so the list stores no pixels or rectangles of its own. The
 * three registered properties are what gets serialized; saving builds an XML tree from them and
 * then writes it to the raw folder under the list's name.
 */
#include "engine/components/gui/resources/ts_guibitmaplist2.h"

#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/io/archivesystem/ts_xmlfile.h"

// The quoted property names are repeated in the setters' enter and exit notifications, so a rename
// has to be made in both places. The overlay map has no entry here and is therefore not stored.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiBitmapList2, eCGuiResource2)
{
    TS_PROPERTY_MEMBER(eCGuiBitmapList2, m_arrBitmaps, "Bitmaps", "Items", "The list of bitmaps.",
                       bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(eCGuiBitmapList2, m_ptImageSize, "ImageSize", "Appearance",
                       "The default dispalay size of a single icon.", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(eCGuiBitmapList2, m_strName, "BitmapListName", "Resource",
                       "The unique name of this bitmap list.", bEPropertyType_Category, 0);
}

eCGuiBitmapList2::eCGuiBitmapList2() : m_ptImageSize(0, 0) {}

eCGuiBitmapList2::eCGuiBitmapList2(eCGuiBitmapList2 const & a_Source)
    : eCGuiResource2(a_Source), m_arrBitmaps(a_Source.m_arrBitmaps), m_ptImageSize(a_Source.m_ptImageSize),
      m_strName(a_Source.m_strName), m_mapOverlays(a_Source.m_mapOverlays)
{
}

eCGuiBitmapList2 & eCGuiBitmapList2::operator=(eCGuiBitmapList2 const & a_Source)
{
    if (this != &a_Source)
    {
        eCGuiResource2::operator=(a_Source);
        m_arrBitmaps  = a_Source.m_arrBitmaps;
        m_ptImageSize = a_Source.m_ptImageSize;
        m_strName     = a_Source.m_strName;
        m_mapOverlays = a_Source.m_mapOverlays;
    }
    return *this;
}

eCGuiBitmapList2::~eCGuiBitmapList2()
{
    RemoveAllImages();
    m_mapOverlays.RemoveAll();
}

TSU32 eCGuiBitmapList2::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    // The cast picks the base whose identifier was asked for, so the pointer handed out fits that
    // interface. With a null a_ppOut both tests fail and the resource class decides the answer.
    if (a_ppOut && a_ID == IID_IRKGuiImageList2)
        return g_RKAnswerInterface(static_cast<IRKGuiImageList2 *>(this), a_ppOut);
    if (a_ppOut && a_ID == IID_eIGuiImageList2)
        return g_RKAnswerInterface(static_cast<eIGuiImageList2 *>(this), a_ppOut);
    return eCGuiResource2::QueryInterface(a_ID, a_ppOut);
}

void eCGuiBitmapList2::SetBitmaps(bTObjArray<eCGuiBitmapProxy2> const & a_arrBitmaps)
{
    NotifyPropertyValueChangedEnterEx("Bitmaps", TSFalse);
    // Passing the list's own array, as AccessBitmaps returns it, skips the copy; both
    // notifications are still sent.
    if (&a_arrBitmaps != &m_arrBitmaps)
    {
        m_arrBitmaps.SetCount(a_arrBitmaps.GetCount());
        for (TSI32 i = 0; i < a_arrBitmaps.GetCount(); ++i)
            m_arrBitmaps[i] = a_arrBitmaps[i];
    }
    NotifyPropertyValueChangedExitEx("Bitmaps", TSFalse);
}

void eCGuiBitmapList2::SetImageSize(bCPoint const & a_Size)
{
    NotifyPropertyValueChangedEnterEx("ImageSize", TSFalse);
    m_ptImageSize = a_Size;
    NotifyPropertyValueChangedExitEx("ImageSize", TSFalse);
}

void eCGuiBitmapList2::SetBitmapListName(bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx("BitmapListName", TSFalse);
    m_strName = a_strName;
    NotifyPropertyValueChangedExitEx("BitmapListName", TSFalse);
}

bool eCGuiBitmapList2::RemoveImage(TSI32 a_iIndex)
{
    if (static_cast<TSU32>(a_iIndex) >= static_cast<TSU32>(m_arrBitmaps.GetCount()))
        return false;
    m_arrBitmaps.RemoveAt(a_iIndex);
    return true;
}

void eCGuiBitmapList2::RemoveAllImages()
{
    m_arrBitmaps.RemoveAll();
}

bool eCGuiBitmapList2::GetImageInfo(TSI32 a_iIndex, tagUI_IMAGEINFO * a_pOut)
{
    if (!a_pOut || static_cast<TSU32>(a_iIndex) >= static_cast<TSU32>(m_arrBitmaps.GetCount()))
        return false;
    eCDeferredGuiBitmap2 * pBitmap = m_arrBitmaps[a_iIndex].GetBitmap();
    if (!pBitmap)
        return false;
    *a_pOut        = tagUI_IMAGEINFO{};
    a_pOut->pImage = static_cast<IRKGuiBitmap2 *>(pBitmap);
    // The result can be ignored because the record was cleared above: without a rectangle rcImage
    // stays zero and the call still succeeds.
    pBitmap->GetBitmapRect(a_pOut->rcImage);
    return true;
}

bool eCGuiBitmapList2::GetImageRect(TSI32 a_iIndex, tagRECT & a_Out)
{
    if (static_cast<TSU32>(a_iIndex) >= static_cast<TSU32>(m_arrBitmaps.GetCount()))
        return false;
    if (eCDeferredGuiBitmap2 * pBitmap = m_arrBitmaps[a_iIndex].GetBitmap())
    {
        // The rectangle is fetched into a local first, so a failed query cannot disturb what the
        // caller had in a_Out.
        tagRECT Rect;
        if (pBitmap->GetBitmapRect(Rect))
            a_Out = Rect;
    }
    return true;
}

TSI32 eCGuiBitmapList2::GetOverlayImage(TSI32 a_iOverlay)
{
    TSI32 iImage = -1;
    // A stored image index of -1 cannot be told apart from an overlay that was never set.
    return m_mapOverlays.Lookup(a_iOverlay, iImage) ? iImage : -1;
}

void eCGuiBitmapList2::SetOverlayImage(TSI32 a_iImage, TSI32 a_iOverlay)
{
    // The overlay is the key although it is the second argument. The image index is stored
    // unchecked; GetImageInfo, GetImageRect and Draw test it when it is used.
    m_mapOverlays.SetAt(a_iOverlay, a_iImage);
}

bool eCGuiBitmapList2::SetIconSize(bCPoint const & a_Size)
{
    m_ptImageSize = a_Size;
    return true;
}

bool eCGuiBitmapList2::Draw(eCSprite * a_pSprite, TSI32 a_iIndex, tagRECT const & a_Target, TSU32 a_u32Colour,
                            TSU32 a_u32Flags, TSF32 a_fAngle)
{
    if (static_cast<TSU32>(a_iIndex) >= static_cast<TSU32>(m_arrBitmaps.GetCount()))
        return false;
    eCDeferredGuiBitmap2 * pBitmap = m_arrBitmaps[a_iIndex].GetBitmap();
    // The null source asks for the whole drawable. An entry without a deferred bitmap returns
    // false before anything is drawn.
    return pBitmap &&
           static_cast<eIGuiBitmap2 *>(pBitmap)->Draw(a_pSprite, nullptr, a_Target, a_u32Colour, a_u32Flags, a_fAngle);
}

TSBool eCGuiBitmapList2::OnSerialize(bCXMLParserNode * a_pNode)
{
    // The root gets a tag, so that the saved file is well-formed XML.
    if (a_pNode && a_pNode->GetTag().IsEmpty())
        a_pNode->SetTag(bCString("BitmapList"));
    return TSTrue;
}

TSBool eCGuiBitmapList2::OnDeserialize(bCXMLParserNode *)
{
    return TSTrue;
}

bool eCGuiBitmapList2::SaveImageList()
{
    // The name is the file's stem, so without one there is no path to write to.
    if (m_strName.IsEmpty())
        return false;
    return SaveXml((GetRawFilePath() + m_strName + GetRawFileExt()).GetText());
}

bool eCGuiBitmapList2::SaveXml(char const * a_pcPath)
{
    bCXMLParserNode Root;
    // The whole tree is built before the file is touched, so a failed serialization leaves an
    // earlier file as it was.
    if (!Serialize(&Root))
        return false;
    return eCXMLFile::Save(bCString(a_pcPath), &Root);
}
