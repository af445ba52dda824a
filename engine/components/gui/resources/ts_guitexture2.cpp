/*
 * Ties a texture name to an image resource and draws that image through the sprite batch. The
 * shared state is m_pResource: either null or an image on which this object holds one lock, which
 * DropResource gives back. Loading happens on demand, so const queries and Draw may fill the slot
 * from m_strTextureName. CreateBitmap and SetImageData fill it from memory instead and leave the
 * name alone, so name and image need not belong together.
 */
#include "engine/components/gui/resources/ts_guitexture2.h"

#include <cstring>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gui/ts_sprite.h"
#include "engine/components/resource/ts_imageresource2.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiTexture2, eCGuiBitmap2)
{
    TS_PROPERTY_MEMBER(eCGuiTexture2, m_strTextureName, "TextureName", "Texture", "", bEPropertyType_Category,
                       bCPropertyTypeBase::ms_u8AttributeReadOnly);
}

eCGuiTexture2::eCGuiTexture2() = default;

eCGuiTexture2::eCGuiTexture2(eCGuiTexture2 const & a_Source)
    : eCGuiBitmap2(a_Source), m_strTextureName(a_Source.m_strTextureName)
{
}

eCGuiTexture2 & eCGuiTexture2::operator=(eCGuiTexture2 const & a_Source)
{
    if (this != &a_Source)
    {
        eCGuiBitmap2::operator=(a_Source);
        // EnsureTexture loads only into an empty slot, so an image kept here would go on being
        // used under the new name.
        DropResource();
        m_strTextureName = a_Source.m_strTextureName;
    }
    return *this;
}

eCGuiTexture2::~eCGuiTexture2()
{
    DropResource();
}

void eCGuiTexture2::SetTextureName(bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx("TextureName", TSFalse);
    m_strTextureName = a_strName;
    NotifyPropertyValueChangedExitEx("TextureName", TSFalse);
}

bool g_GuiLockImage(eCImageResource2 *& a_pSlot, bCString const & a_strName, eEResourceLoadMode a_enuMode)
{
    // The old image goes first, so each failure below leaves the slot null; a failed reload does
    // not keep the previous image.
    g_GuiUnlockImage(a_pSlot);
    if (a_strName.IsEmpty())
        return false;
    // A name the resource system has no file of gives a failed resource:
    // that is no image either.
    eCImageResource2 * pImage = eCResource2::GetImage(a_strName);
    if (!pImage || !pImage->Exists())
        return false;
    // Only the failed state is refused. An image whose data is still on its way is locked too, so
    // a filled slot does not promise image data.
    if (pImage->RequestData(a_enuMode) == eEResourceState_Failed)
        return false;
    pImage->Lock();
    a_pSlot = pImage;
    return true;
}

void g_GuiUnlockImage(eCImageResource2 *& a_pSlot)
{
    if (!a_pSlot)
        return;
    a_pSlot->Unlock();
    a_pSlot = nullptr;
}

void eCGuiTexture2::DropResource() const
{
    g_GuiUnlockImage(m_pResource);
}

bool eCGuiTexture2::ReloadTexture() const
{
    return g_GuiLockImage(m_pResource, m_strTextureName, eEResourceLoadMode_Direct);
}

void eCGuiTexture2::DeleteTexture()
{
    DropResource();
}

bool eCGuiTexture2::EnsureTexture() const
{
    // A failed load is not remembered: the slot stays null and the next call looks the name up
    // again.
    return m_pResource || ReloadTexture();
}

bool eCGuiTexture2::LoadBitmapA(char const * a_pcName)
{
    // Detached while the old name and image are still in place, and attached again only once the
    // new image is locked. After a failed load the new name stays stored and the bitmap stays
    // detached.
    DetachDeferredBitmap();
    m_strTextureName = a_pcName ? a_pcName : "";
    if (!ReloadTexture())
    {
        DropResource();
        return false;
    }
    AttachDeferredBitmap();
    return true;
}

bool eCGuiTexture2::LoadBitmapW(TSWChar const * a_pName)
{
    bCString const strName = a_pName ? bCString(a_pName) : bCString();
    return LoadBitmapA(strName.GetText());
}

bool eCGuiTexture2::ColorFill(eCGfxImageData * a_pData, TSU32 a_u32Colour)
{
    if (!a_pData)
        return false;
    eCGfxShared::eSGfxLayersDesc Desc;
    if (a_pData->GetLayersDescription(Desc) != bEResult_Ok)
        return false;
    TSI32  iPitch      = 0;
    TSI32  iSlicePitch = 0;
    void * pBits       = nullptr;
    if (a_pData->LockLayer(0, eCGfxShared::eECubeMapFace_None, 0, iPitch, iSlicePitch, &pBits) != bEResult_Ok ||
        !pBits || iPitch < 0)
        return false;
    // The pitch is in bytes and includes any row padding, which is filled as well: pitch 1024 and
    // height 64 give 65,536 bytes, or 16,384 words. This counts on 32-bit pixels, as CreateBitmap
    // requests.
    std::size_t const uWords = static_cast<std::size_t>(iPitch) * Desc.m_u32Height / 4;
    TSU32 *           pWords = static_cast<TSU32 *>(pBits);
    for (std::size_t i = 0; i < uWords; ++i)
        pWords[i] = a_u32Colour;
    a_pData->UnlockLayer(eCGfxShared::eECubeMapFace_None, 0);
    return true;
}

bool eCGuiTexture2::CreateBitmap(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Colour)
{
    // Dropped before anything is made, so a failure below leaves no image, and the next draw tries
    // the texture name again.
    DropResource();
    eCImageResource2 * pImage = eCResource2::CreateImage();
    if (!pImage)
        return false;
    eCGfxShared::eSGfxLayersDesc Desc;
    Desc.m_u32Width        = a_u32Width;
    Desc.m_u32Height       = a_u32Height;
    Desc.m_u32MipLevels    = 1;
    Desc.m_enuFormat       = eCGfxShared::eEColorFormat_A8R8G8B8;
    Desc.m_enuPool         = eCGfxShared::eEPoolType_Managed;
    Desc.m_pcLabel         = "eCGuiTexture2::CreateBitmap";
    eCGfxImageData * pData = new eCGfxImageData;
    if (!pData || pData->Create(Desc) != bEResult_Ok || !ColorFill(pData, a_u32Colour))
    {
        if (pData)
            pData->ReleaseReference();
        eCResource2::ReleaseResource(pImage);
        return false;
    }
    pImage->Lock();
    pImage->SetImageData(pData);
    // Gives back the creator's reference; from here on the data lives by the image resource's hold
    // on it.
    pData->ReleaseReference();
    m_pResource = pImage;
    return true;
}

bool eCGuiTexture2::SetImageData(eCGfxImageData * a_pData)
{
    // Only a static image is refilled in place. One loaded by name is given up for a new image, so
    // the caller's data does not replace the contents of the named resource.
    if (m_pResource && m_pResource->GetResourceState() != eEResourceState_Static)
        DropResource();
    if (!m_pResource)
    {
        eCImageResource2 * pImage = eCResource2::CreateImage();
        if (!pImage)
            return false;
        // The lock every drop gives back.
        pImage->Lock();
        m_pResource = pImage;
    }
    m_pResource->SetImageData(a_pData);
    return true;
}

eCGfxImageData * eCGuiTexture2::QueryImageData(bool a_bImmediate) const
{
    if (!EnsureTexture())
        return nullptr;
    // The lazy mode may leave the data absent, so callers must expect null. It applies only to an
    // image already in the slot: EnsureTexture fills an empty one in direct mode.
    m_pResource->RequestData(a_bImmediate ? eEResourceLoadMode_Direct : eEResourceLoadMode_Lazy);
    return m_pResource->GetImageData();
}

bool eCGuiTexture2::GetTextureRect(tagRECT & a_Rect) const
{
    // The size is needed now, hence the immediate request. On false a_Rect is left untouched; a
    // 256 by 128 image gives 0, 0, 256, 128.
    eCGfxImageData * pData = QueryImageData(true);
    if (!pData)
        return false;
    eCGfxShared::eSGfxLayersDesc const & Desc = pData->GetLayersDescription();
    a_Rect.left                               = 0;
    a_Rect.top                                = 0;
    a_Rect.right                              = static_cast<TSI32>(Desc.m_u32Width);
    a_Rect.bottom                             = static_cast<TSI32>(Desc.m_u32Height);
    return true;
}

bCString eCGuiTexture2::GetBitmapNameA()
{
    return m_strTextureName;
}

bCUnicodeString eCGuiTexture2::GetBitmapNameW()
{
    return m_strTextureName.GetUnicodeText();
}

bool eCGuiTexture2::Draw(eCSprite * a_pSprite, tagRECT const * a_pSource, tagRECT const & a_Target, TSU32 a_u32Colour,
                         TSU32 a_u32Flags, TSF32 a_fAngle)
{
    if (!a_pSprite)
        return false;
    if (!m_pResource && !ReloadTexture())
        return false;
    // A static image (one made in memory) has nothing to load, and the
    // request would leave it as it is.
    if (!m_pResource->IsStatic())
        m_pResource->RequestData(eEResourceLoadMode_Lazy);
    eCGfxImageData * pData = m_pResource->GetImageData();
    if (!pData)
        return false;
    // Exactly zero takes the fitted path without a transform; any other angle, however small, goes
    // through the rotation matrix and DrawQuad.
    if (a_fAngle == 0.0f)
    {
        a_pSprite->SetTransform(nullptr);
        a_pSprite->DrawFittedQuad(pData, a_pSource, a_Target, a_u32Colour, a_u32Flags);
        return true;
    }
    bCMatrix matRotation;
    matRotation.SetToRotationAxisZ(a_fAngle);
    a_pSprite->SetTransform(&matRotation);
    a_pSprite->DrawQuad(pData, a_pSource, a_Target, a_u32Colour, a_u32Flags);
    // The sprite is shared with later draws, which would otherwise inherit this rotation.
    a_pSprite->SetTransform(nullptr);
    return true;
}

TSBool eCGuiTexture2::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // A name set by a stream does not load here; it goes to the base handler, and the image comes
    // with a later explicit load or first use.
    if (a_pcName && std::strcmp(a_pcName, "TextureName") == 0 && !a_bFromStream)
    {
        OnTextureChanged();
        return TSTrue;
    }
    return eCGuiBitmap2::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

void eCGuiTexture2::OnTextureChanged()
{
    // The new name is already stored at this point, so ReloadTexture picks it up.
    DetachDeferredBitmap();
    if (ReloadTexture())
        AttachDeferredBitmap();
}
