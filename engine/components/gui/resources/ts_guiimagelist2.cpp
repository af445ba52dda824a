/*
 * Keeps images as rectangles on one texture, reachable by index and drawn one at a time. Images
 * come from the Add functions, from a grid over the texture, from XML or from a binary stream;
 * each is cached in with the list's cache and type and then goes through AddToImages. RemoveImage
 * takes an image out and drops the list's reference. Both move a global stamp, which
 * eCGuiImageCollection2 compares to learn that its index table may be stale. Reading ends by
 * loading the texture that the list names.
 */
#include "engine/components/gui/resources/ts_guiimagelist2.h"

#include <atomic>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/io/archivesystem/ts_xmlfile.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiImageList2, eCGuiTexture2)
{
    TS_PROPERTY_MEMBER(eCGuiImageList2, m_ptImageSize, "ImageSize", "Appearance",
                       "The default dispalay size of a single icon.", bEPropertyType_Category, 0);
}

namespace
{
    // Shared by all image lists, so one comparison tells a collection whether a layer's count may
    // have changed, without asking each layer.
    std::atomic<TSU32> s_u32ImageCountStamp{0};
} // namespace

TSU32 eCGuiImageList2::GetImageCountStamp()
{
    // Relaxed order makes the counter itself atomic but orders no other memory, so the stamp does
    // not guard m_arrImages between threads.
    return s_u32ImageCountStamp.load(std::memory_order_relaxed);
}

void eCGuiImageList2::AddToImages(eCGuiImage2 * a_pImage)
{
    // Images join through this function so that the stamp moves with the count; adding to
    // m_arrImages directly would leave a collection's index table stale.
    m_arrImages.Add(a_pImage);
    s_u32ImageCountStamp.fetch_add(1, std::memory_order_relaxed);
}

eCGuiImageList2::eCGuiImageList2() : m_ptImageSize(0, 0) {}

// The copy starts without images: an image is made with a pointer to its list, and the list holds
// a reference to it.
eCGuiImageList2::eCGuiImageList2(eCGuiImageList2 const & a_Source)
    : eCGuiTexture2(a_Source), m_ptImageSize(a_Source.m_ptImageSize)
{
}

eCGuiImageList2 & eCGuiImageList2::operator=(eCGuiImageList2 const & a_Source)
{
    if (this != &a_Source)
    {
        eCGuiTexture2::operator=(a_Source);
        m_ptImageSize = a_Source.m_ptImageSize;
    }
    return *this;
}

eCGuiImageList2::~eCGuiImageList2()
{
    RemoveAllImages();
}

TSU32 eCGuiImageList2::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKGuiImageList2)
        return g_RKAnswerInterface(static_cast<IRKGuiImageList2 *>(this), a_ppOut);
    if (a_ppOut && a_ID == IID_eIGuiImageList2)
        return g_RKAnswerInterface(static_cast<eIGuiImageList2 *>(this), a_ppOut);
    return eCGuiTexture2::QueryInterface(a_ID, a_ppOut);
}

void eCGuiImageList2::SetImageSize(bCPoint const & a_Size)
{
    NotifyPropertyValueChangedEnterEx("ImageSize", TSFalse);
    m_ptImageSize = a_Size;
    NotifyPropertyValueChangedExitEx("ImageSize", TSFalse);
}

eCGuiImage2 * eCGuiImageList2::GetImage(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= m_arrImages.GetCount())
        return nullptr;
    return m_arrImages[a_iIndex];
}

TSI32 eCGuiImageList2::FindImageIndex(eCGuiImage2 const * a_pImage) const
{
    for (TSI32 i = m_arrImages.GetCount() - 1; i >= 0; --i)
        if (m_arrImages[i] == a_pImage)
            return i;
    return -1;
}

TSI32 eCGuiImageList2::Append(eCGuiImage2 * a_pImage, tagRECT const & a_Rect)
{
    // The rectangle is set and the image cached in before it becomes reachable by index. The list
    // takes over the reference from new, with no AddRef.
    a_pImage->AccessRectOnTexture() = bCRect(a_Rect);
    a_pImage->CacheIn(GetBitmapCache(), GetCacheType());
    AddToImages(a_pImage);
    return m_arrImages.GetCount() - 1;
}

TSI32 eCGuiImageList2::AddImage(tagRECT const & a_Rect)
{
    return Append(new eCGuiImage2(this), a_Rect);
}

TSI32 eCGuiImageList2::AddAnimImage(tagRECT const & a_Rect)
{
    return Append(new eCGuiAnimImage2(this), a_Rect);
}

TSI32 eCGuiImageList2::AddSplitImage(tagRECT const & a_Rect)
{
    return Append(new eCGuiSplitImage2(this), a_Rect);
}

TSI32 eCGuiImageList2::AddLayeredImage(tagRECT const & a_Rect)
{
    return Append(new eCGuiLayeredImage2(this), a_Rect);
}

void eCGuiImageList2::GenerateImages(tagPOINT const & a_Cell)
{
    tagRECT rctTexture;
    if (!GetTextureRect(rctTexture) || a_Cell.x <= 0 || a_Cell.y <= 0)
        return;
    // Whole cells count: a 70 x 32 texture with 16 x 16 cells gives 70 / 16 = 4 columns and 2
    // rows, and the last 6 pixels of width get no image. The check above also keeps a zero cell
    // size from dividing here.
    TSI32 const iColumns = (rctTexture.right - rctTexture.left) / a_Cell.x;
    TSI32 const iRows    = (rctTexture.bottom - rctTexture.top) / a_Cell.y;
    // Columns form the outer loop, so indices run downwards first: in a list that was empty, with
    // 2 rows, index 1 lies below index 0 and index 2 starts the next column. Images already in the
    // list stay in front.
    for (TSI32 c = 0; c < iColumns; ++c)
        for (TSI32 r = 0; r < iRows; ++r)
            AddImage(tagRECT{c * a_Cell.x, r * a_Cell.y, (c + 1) * a_Cell.x, (r + 1) * a_Cell.y});
}

bool eCGuiImageList2::RemoveImage(TSI32 a_iIndex)
{
    if (static_cast<TSU32>(a_iIndex) >= static_cast<TSU32>(m_arrImages.GetCount()))
        return false;
    // The slot goes and the stamp moves before CacheOut and Release, so array and stamp already
    // agree if either call leads back into the list. Release comes last, as it may destroy the
    // image.
    eCGuiImage2 * pImage = m_arrImages[a_iIndex];
    m_arrImages.RemoveAt(a_iIndex);
    s_u32ImageCountStamp.fetch_add(1, std::memory_order_relaxed);
    if (pImage)
    {
        pImage->CacheOut();
        pImage->Release();
    }
    return true;
}

void eCGuiImageList2::RemoveAllImages()
{
    while (m_arrImages.GetCount() > 0)
        RemoveImage(m_arrImages.GetCount() - 1);
}

bool eCGuiImageList2::GetImageInfo(TSI32 a_iIndex, tagUI_IMAGEINFO * a_pOut)
{
    if (!a_pOut || static_cast<TSU32>(a_iIndex) >= static_cast<TSU32>(m_arrImages.GetCount()))
        return false;
    *a_pOut         = tagUI_IMAGEINFO{};
    // The bitmap given out is the list itself, being the texture; rcImage tells where on it the
    // image lies.
    a_pOut->pImage  = static_cast<IRKGuiBitmap2 *>(this);
    a_pOut->rcImage = m_arrImages[a_iIndex]->GetRectOnTexture();
    return true;
}

bool eCGuiImageList2::GetImageRect(TSI32 a_iIndex, tagRECT & a_Out)
{
    if (static_cast<TSU32>(a_iIndex) >= static_cast<TSU32>(m_arrImages.GetCount()))
        return false;
    a_Out = m_arrImages[a_iIndex]->GetRectOnTexture();
    return true;
}

bool eCGuiImageList2::SetIconSize(bCPoint const & a_Size)
{
    m_ptImageSize = a_Size;
    return true;
}

bool eCGuiImageList2::Draw(eCSprite * a_pSprite, TSI32 a_iIndex, tagRECT const & a_Target, TSU32 a_u32Colour,
                           TSU32 a_u32Flags, TSF32 a_fAngle)
{
    eCGuiImage2 * pImage = GetImage(a_iIndex);
    // A missing image gives false here, which lets the collection's Draw pass a local index on
    // without looking the image up first.
    return pImage &&
           static_cast<eIGuiBitmap2 *>(pImage)->Draw(a_pSprite, nullptr, a_Target, a_u32Colour, a_u32Flags, a_fAngle);
}

void eCGuiImageList2::OnCacheIn()
{
    // The texture is cached in before the images that lie on it; OnCacheOut runs in the reverse
    // order.
    eCGuiTexture2::OnCacheIn();
    for (TSI32 i = 0; i < m_arrImages.GetCount(); ++i)
        m_arrImages[i]->CacheIn(GetBitmapCache(), GetCacheType());
}

void eCGuiImageList2::OnCacheOut()
{
    for (TSI32 i = 0; i < m_arrImages.GetCount(); ++i)
        m_arrImages[i]->CacheOut();
    eCGuiTexture2::OnCacheOut();
}

eCGuiImage2 * eCGuiImageList2::NewImageOfTag(bCString const & a_strTag)
{
    if (a_strTag == "Image")
        return new eCGuiImage2(this);
    if (a_strTag == "SplitImage")
        return new eCGuiSplitImage2(this);
    if (a_strTag == "AnimImage")
        return new eCGuiAnimImage2(this);
    if (a_strTag == "LayeredImage")
        return new eCGuiLayeredImage2(this);
    return nullptr;
}

TSBool eCGuiImageList2::OnSerialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSFalse;
    a_pNode->SetTag(bCString("ImageList"));
    bCXMLParserNode * pImages = a_pNode->InsertChild();
    pImages->SetTag(bCString("Images"));
    // One image that does not write fails the whole list, whereas the collection carries on past a
    // failed layer.
    for (TSI32 i = 0; i < m_arrImages.GetCount(); ++i)
        if (!m_arrImages[i]->Serialize(pImages->InsertChild()))
            return TSFalse;
    return eCGuiTexture2::OnSerialize(a_pNode);
}

TSBool eCGuiImageList2::OnDeserialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode || a_pNode->GetTag() != "ImageList")
        return TSFalse;
    RemoveAllImages();
    for (bCXMLParserNode * pImages = a_pNode->GetFirstChild(); pImages; pImages = pImages->GetNextSibling())
    {
        if (pImages->GetTag() != "Images")
            continue;
        for (bCXMLParserNode * pChild = pImages->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        {
            // An unknown tag is skipped, while a known one that does not read fails the list. That
            // image is released here because the array does not hold it yet.
            eCGuiImage2 * pImage = NewImageOfTag(pChild->GetTag());
            if (!pImage)
                continue;
            if (!pImage->Deserialize(pChild))
            {
                pImage->Release();
                return TSFalse;
            }
            pImage->CacheIn(GetBitmapCache(), GetCacheType());
            AddToImages(pImage);
        }
    }
    return LoadNamedTexture();
}

TSBool eCGuiImageList2::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU16>(1));
    a_Stream.Write(static_cast<TSI32>(m_arrImages.GetCount()));
    for (TSI32 i = 0; i < m_arrImages.GetCount(); ++i)
        bCPropertyObjectTypeBase::WriteObject(a_Stream, m_arrImages[i]);
    return TSTrue;
}

TSBool eCGuiImageList2::OnRead(bCIStream & a_Stream)
{
    RemoveAllImages();
    TSU16 u16Version = 0;
    TSI32 iCount     = 0;
    a_Stream.Read(u16Version);
    a_Stream.Read(iCount);
    if (a_Stream.IsFailed())
        return TSFalse;
    // Each image record takes more than one byte: a count beyond the bytes
    // left (or the cap) is corrupt.
    TSI64 const i64Left = a_Stream.GetRemainingSize();
    // For example, 1,000 images with 300 bytes left fail before one is made. A negative remaining
    // size leaves just the cap to test.
    if (iCount > ms_iMaxImages || (i64Left >= 0 && iCount > i64Left))
    {
        char acText[160];
        std::snprintf(acText, sizeof(acText), "eCGuiImageList2::OnRead - %d images stored, %" PRId64 " bytes left",
                      iCount, static_cast<std::int64_t>(i64Left));
        bCErrorAdmin::GetInstance().CallFaultError(acText, "engine/components/gui/resources/ts_guiimagelist2",
                                                   __LINE__);
        a_Stream.SetFailed();
        return TSFalse;
    }
    for (TSI32 i = 0; i < iCount && !a_Stream.IsFailed(); ++i)
    {
        bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(a_Stream);
        if (!pObject)
            continue;
        if (!pObject->IsKindOf(&eCGuiImage2::GetThisType()) || a_Stream.IsFailed())
        {
            bCObjectBase::DiscardObject(pObject);
            continue;
        }
        eCGuiImage2 * pImage = static_cast<eCGuiImage2 *>(pObject);
        // ReadObject is given no list, so the image is tied to this one before it is cached in and
        // becomes reachable.
        pImage->SetImageList(this);
        pImage->CacheIn(GetBitmapCache(), GetCacheType());
        AddToImages(pImage);
    }
    // Images read before the failure stay in the list, but the texture is not loaded.
    if (a_Stream.IsFailed())
        return TSFalse;
    return LoadNamedTexture();
}

TSBool eCGuiImageList2::LoadNamedTexture()
{
    // A list that names no texture has none to miss: it reads (and draws
    // nothing); a named texture that is not found fails the read.
    if (GetTextureName().IsEmpty())
        return TSTrue;
    return ReloadTexture() ? TSTrue : TSFalse;
}

bool eCGuiImageList2::SaveImageList()
{
    if (GetTextureName().IsEmpty())
        return false;
    // The file takes its name from the texture, so lists with the same texture name share one
    // file.
    return SaveXml((GetRawFilePath() + GetTextureName() + GetRawFileExt()).GetText());
}

bool eCGuiImageList2::SaveXml(char const * a_pcPath)
{
    bCXMLParserNode Root;
    if (!Serialize(&Root))
        return false;
    return eCXMLFile::Save(bCString(a_pcPath), &Root);
}
