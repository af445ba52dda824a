/*
 * Implements GUI cursors in three layers: a cursor that holds the images and draws them, a
 * deferred cursor that stands for a name, and a proxy that keeps a counted reference to a deferred
 * cursor. When a cursor enters a cache, it asks the cache for the deferred cursor of its name and
 * attaches itself there. A proxy resolves a name through the GUI device, and drawing or measuring
 * a deferred cursor is passed on to the attached cursor. Reference counts tie the layers together,
 * so the order of AddRef, Detach and Release matters throughout.
 */
#include "engine/components/gui/resources/cursor/ts_guicursor2.h"

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/gui/resources/cursor/ts_guicursorcache2.h"
#include "engine/components/gui/resources/ts_guiimage2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/io/archivesystem/ts_xmlfile.h"
#include "platform/winsys/ts_winsys.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCGuiBaseCursor2, eCGuiResource2)
TS_IMPLEMENT_PROPERTYOBJECT(eCDeferredGuiCursor2, eCGuiBaseCursor2)

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiCursor2, eCGuiBaseCursor2)
{
    typedef eCGuiCursor2 C;
    // Sets the default of the enum's property container before the properties are registered
    // below.
    bTPropertyContainer<eEGuiCursorSize>::SetDefault(eEGuiCursorSize_FromSystem);
    // The setters pass these same property names to the change notifications, so a renamed
    // property has to be renamed there too.
    TS_PROPERTY_MEMBER(C, m_strCursorName, "CursorName", "Resource", "", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(C, m_ptHotSpot, "HotSpot", "Appearance",
                       "The point within the image where the actual mouse cooridnate maps to.", bEPropertyType_Category,
                       0);
    TS_PROPERTY_MEMBER(C, m_ptIconSize, "IconSize", "Appearance",
                       "The size of the cursor when displayed on screen (when set to eEGuiCursorSize_Independent).",
                       bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(C, m_enuCursorSize, "CursorSize", "Appearance",
                       "Specified how to calculate the screen size of the cursor.", bEPropertyType_Category, 0)
        .AddEnumValue("eEGuiCursorSize_FromSystem", eEGuiCursorSize_FromSystem)
        .AddEnumValue("eEGuiCursorSize_FromImage", eEGuiCursorSize_FromImage)
        .AddEnumValue("eEGuiCursorSize_Independent", eEGuiCursorSize_Independent);
    // Both images go through accessors and a bitmap type converter instead of being registered as
    // plain members.
    TS_PROPERTY_FUNC_CONV(C, GetImgImage, SetImgImage, eCGuiBitmapTypeConverter, "ImgImage", "Appearance",
                          "The cursor image.", bEPropertyType_Category, 0);
    TS_PROPERTY_FUNC_CONV(C, GetImgOverlay, SetImgOverlay, eCGuiBitmapTypeConverter, "ImgOverlay", "Appearance",
                          "The cursor image.", bEPropertyType_Category, 0);
}

// --- eCGuiBaseCursor2 --------------------------------------------------------------------------

eCGuiBaseCursor2::eCGuiBaseCursor2() = default;

eCGuiBaseCursor2::eCGuiBaseCursor2(eCGuiBaseCursor2 const & a_Source) : eCGuiResource2(a_Source) {}

eCGuiBaseCursor2 & eCGuiBaseCursor2::operator=(eCGuiBaseCursor2 const & a_Source)
{
    eCGuiResource2::operator=(a_Source);
    return *this;
}

eCGuiBaseCursor2::~eCGuiBaseCursor2() = default;

TSU32 eCGuiBaseCursor2::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    // The cast picks the matching base before the pointer leaves as void, since each interface
    // base can lie at a different address within the object. A null a_ppOut skips both tests and
    // is left to the base class.
    if (a_ppOut && a_ID == IID_IRKGuiCursor2)
        return g_RKAnswerInterface(static_cast<IRKGuiCursor2 *>(this), a_ppOut);
    if (a_ppOut && a_ID == IID_eIGuiCursor2)
        return g_RKAnswerInterface(static_cast<eIGuiCursor2 *>(this), a_ppOut);
    return eCGuiResource2::QueryInterface(a_ID, a_ppOut);
}

// The base class has no size or picture: it answers false and leaves the rectangle untouched.
bool eCGuiBaseCursor2::GetCursorRect(tagRECT &) const
{
    return false;
}

bCString eCGuiBaseCursor2::GetCursorNameA()
{
    return bCString();
}

bCUnicodeString eCGuiBaseCursor2::GetCursorNameW()
{
    return bCUnicodeString();
}

bool eCGuiBaseCursor2::Draw(eCSprite *, tagPOINT const &, TSU32, TSU32)
{
    return false;
}

// --- eCGuiCursor2 ------------------------------------------------------------------------------

eCGuiCursor2 * eCGuiCursor2::LoadRaw(bCString const & a_strPath)
{
    // The loader accepts documents of other kinds, so the kind is checked before the cast. On a
    // mismatch the loaded reference is given back here; on success it passes to the caller.
    eCDocObject * pDoc = eCDocObject::LoadRaw(a_strPath);
    if (!pDoc)
        return nullptr;
    if (!pDoc->IsKindOf(&eCGuiCursor2::GetThisType()))
    {
        g_RKReportDataFault(
            bCString::GetFormattedString("eCGuiCursor2::LoadRaw - the document %s is no cursor (it is a %s)",
                                         a_strPath.GetText(), pDoc->GetClassName().GetText()),
            "engine/components/gui/resources/cursor/ts_guicursor2", __LINE__);
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<eCGuiCursor2 *>(pDoc);
}

eCGuiCursor2 * eCGuiCursor2::LoadBinary(bCIStream & a_Stream)
{
    eCDocObject * pDoc = eCDocObject::LoadBinary(a_Stream);
    if (!pDoc)
        return nullptr;
    // The same check as in LoadRaw, but a wrong kind is turned away without a report.
    if (!pDoc->IsKindOf(&eCGuiCursor2::GetThisType()))
    {
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<eCGuiCursor2 *>(pDoc);
}

// Asks Windows on each call, so cursors sized from the system follow its current metrics, while
// m_ptIconSize keeps the value it was given.
bCPoint eCGuiCursor2::GetSystemCursorSize()
{
    return bCPoint(GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR));
}

eCGuiCursor2::eCGuiCursor2()
    : m_ptHotSpot(0, 0), m_ptIconSize(GetSystemCursorSize()), m_enuCursorSize(eEGuiCursorSize_FromSystem)
{
}

// The copy shares the deferred cursor, but that one stays attached to the source. Detaching the
// copy therefore does not break the source's link.
eCGuiCursor2::eCGuiCursor2(eCGuiCursor2 const & a_Source)
    : eCGuiBaseCursor2(a_Source), m_strCursorName(a_Source.m_strCursorName), m_ptHotSpot(a_Source.m_ptHotSpot),
      m_ptIconSize(a_Source.m_ptIconSize), m_enuCursorSize(a_Source.m_enuCursorSize), m_Image(a_Source.m_Image),
      m_Overlay(a_Source.m_Overlay), m_pDeferred(a_Source.m_pDeferred)
{
    // Its own reference to the deferred cursor; no cache.
    if (m_pDeferred)
        m_pDeferred->AddRef();
}

eCGuiCursor2 & eCGuiCursor2::operator=(eCGuiCursor2 const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCGuiBaseCursor2::operator=(a_Source);
    m_strCursorName = a_Source.m_strCursorName;
    m_ptHotSpot     = a_Source.m_ptHotSpot;
    m_ptIconSize    = a_Source.m_ptIconSize;
    m_enuCursorSize = a_Source.m_enuCursorSize;
    m_Image         = a_Source.m_Image;
    m_Overlay       = a_Source.m_Overlay;
    // The new reference is taken before the old one is dropped. If both cursors share one deferred
    // cursor, releasing first could remove its last reference and leave a dangling pointer to
    // store. Cache and cache type are not assigned: the target stays in the cache it was in.
    if (a_Source.m_pDeferred)
        a_Source.m_pDeferred->AddRef();
    DetachDeferredCursor();
    m_pDeferred = a_Source.m_pDeferred;
    return *this;
}

eCGuiCursor2::~eCGuiCursor2()
{
    // The deferred cursor and the cache's set both hold a plain pointer to this object, so both
    // links must be cut before it goes.
    DetachDeferredCursor();
    if (m_pCache)
        m_pCache->m_setCachedIn.erase(this);
}

TSU32 eCGuiCursor2::Release()
{
    // At a count of 2, one reference would remain after this call. For a transient cursor the
    // cache is asked to unload it at that point, before the caller's own reference is given up.
    // After CacheOut the type is none and the cache null, so this test no longer holds.
    if (GetReferenceCount() == 2 && m_enuCacheType == eEGuiCache_Transient && m_pCache)
        m_pCache->UnloadCursor(this);
    return eCGuiResource2::Release();
}

bEResult eCGuiCursor2::PostInitializeProperties()
{
    bEResult const enuResult = eCGuiBaseCursor2::PostInitializeProperties();
    // Set after the base call, so the system size replaces whatever icon size the base step left.
    // The base result is returned unchanged.
    m_ptIconSize             = GetSystemCursorSize();
    return enuResult;
}

void eCGuiCursor2::SetCursorName(bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx("CursorName", TSFalse);
    m_strCursorName = a_strName;
    NotifyPropertyValueChangedExitEx("CursorName", TSFalse);
}

void eCGuiCursor2::SetHotSpot(bCPoint const & a_Point)
{
    NotifyPropertyValueChangedEnterEx("HotSpot", TSFalse);
    m_ptHotSpot = a_Point;
    NotifyPropertyValueChangedExitEx("HotSpot", TSFalse);
}

void eCGuiCursor2::SetIconSize(bCPoint const & a_Size)
{
    NotifyPropertyValueChangedEnterEx("IconSize", TSFalse);
    m_ptIconSize = a_Size;
    NotifyPropertyValueChangedExitEx("IconSize", TSFalse);
}

void eCGuiCursor2::SetCursorSize(bTPropertyContainer<eEGuiCursorSize> const & a_enuSize)
{
    NotifyPropertyValueChangedEnterEx("CursorSize", TSFalse);
    m_enuCursorSize = static_cast<eEGuiCursorSize>(a_enuSize);
    NotifyPropertyValueChangedExitEx("CursorSize", TSFalse);
}

// Returns true in each mode, even when FromImage has no image and nothing was written. Callers
// must therefore fill a_Out beforehand, as Draw does.
bool eCGuiCursor2::GetCursorRect(tagRECT & a_Out) const
{
    switch (static_cast<eEGuiCursorSize>(m_enuCursorSize))
    {
    case eEGuiCursorSize_FromImage:
        // Left as it is without an image.
        if (eCDeferredGuiBitmap2 * pImage = m_Image.GetBitmap())
            static_cast<eIGuiBitmap2 *>(pImage)->GetBitmapRect(a_Out);
        break;
    case eEGuiCursorSize_Independent:
        a_Out = tagRECT{0, 0, m_ptIconSize.GetX(), m_ptIconSize.GetY()};
        break;
    // Covers FromSystem and also values outside the enum.
    default:
    {
        bCPoint const Size = GetSystemCursorSize();
        a_Out              = tagRECT{0, 0, Size.GetX(), Size.GetY()};
        break;
    }
    }
    return true;
}

bool eCGuiCursor2::Draw(eCSprite * a_pSprite, tagPOINT const & a_Position, TSU32 a_u32Colour, TSU32 a_u32Flags)
{
    eCDeferredGuiBitmap2 * pImage   = m_Image.GetBitmap();
    eCDeferredGuiBitmap2 * pOverlay = m_Overlay.GetBitmap();
    if (!pImage && !pOverlay)
        return false;
    // From the image with only an overlay named: no size.
    tagRECT Size = {0, 0, 0, 0};
    if (static_cast<eEGuiCursorSize>(m_enuCursorSize) != eEGuiCursorSize_FromImage || pImage)
        GetCursorRect(Size);
    // The hot spot, not the corner, lands on the given position. For position (100, 80), hot spot
    // (4, 2) and a size of 32 by 32, the target is left 96, top 78, right 128, bottom 110.
    TSI32 const   iLeft  = a_Position.x - m_ptHotSpot.GetX();
    TSI32 const   iTop   = a_Position.y - m_ptHotSpot.GetY();
    tagRECT const Target = {iLeft, iTop, iLeft + (Size.right - Size.left), iTop + (Size.bottom - Size.top)};
    // The order matters: the overlay is drawn second, on top of the image, and into the same
    // rectangle.
    for (eCDeferredGuiBitmap2 * pBitmap : {pImage, pOverlay})
        if (pBitmap)
            static_cast<eIGuiBitmap2 *>(pBitmap)->Draw(a_pSprite, nullptr, Target, a_u32Colour, a_u32Flags, 0.0f);
    return true;
}

void eCGuiCursor2::CacheIn(eCGuiCursorCache2 * a_pCache, eEGuiCache a_enuType)
{
    // A cursor belongs to one cache at a time, so it leaves the old set before joining another.
    // Caching in the same cache again only updates the type and attaches anew.
    if (m_pCache && m_pCache != a_pCache)
        m_pCache->m_setCachedIn.erase(this);
    // Both fields must be set before OnCacheIn, which reads the type and queries the cache.
    m_pCache       = a_pCache;
    m_enuCacheType = a_enuType;
    if (m_pCache)
    {
        m_pCache->m_setCachedIn.insert(this);
        OnCacheIn();
    }
}

void eCGuiCursor2::CacheOut()
{
    if (m_pCache)
    {
        // Runs while m_pCache is still set, so the deferred cursor is let go before the cursor
        // leaves its cache.
        OnCacheOut();
        m_pCache->m_setCachedIn.erase(this);
    }
    m_enuCacheType = eEGuiCache_None;
    m_pCache       = nullptr;
}

void eCGuiCursor2::OnCacheIn()
{
    if (m_enuCacheType != eEGuiCache_None)
        AttachDeferredCursor();
}

void eCGuiCursor2::OnCacheOut()
{
    DetachDeferredCursor();
}

void eCGuiCursor2::AttachDeferredCursor()
{
    if (!m_pCache)
        return;
    // The new deferred cursor is queried before the old one is released. When the name is
    // unchanged both can be the same object, and the fresh reference keeps it alive through the
    // detach. QueryCursor's reference is kept in m_pDeferred without another AddRef;
    // DetachDeferredCursor gives it back.
    eCDeferredGuiCursor2 * pDeferred = m_pCache->QueryCursor(m_strCursorName.GetText());
    DetachDeferredCursor();
    m_pDeferred = pDeferred;
    // Has to follow the detach, which would otherwise clear the link just made if both are the
    // same object.
    if (m_pDeferred)
        m_pDeferred->Attach(this);
}

void eCGuiCursor2::DetachDeferredCursor()
{
    // The member is cleared first, so a nested call finds nothing left to release.
    eCDeferredGuiCursor2 * pDeferred = m_pDeferred;
    m_pDeferred                      = nullptr;
    if (!pDeferred)
        return;
    // Detach comes before Release, because the release may destroy the deferred cursor.
    pDeferred->Detach(this);
    pDeferred->Release();
}

bool eCGuiCursor2::SaveCursor()
{
    // The name serves as the file name, so a cursor without one cannot be saved.
    if (m_strCursorName.IsEmpty())
        return false;
    return SaveXml((GetRawFilePath() + m_strCursorName + GetRawFileExt()).GetText());
}

bool eCGuiCursor2::SaveXml(char const * a_pcPath)
{
    bCXMLParserNode Root;
    // A failed serialization returns before the file is written.
    if (!Serialize(&Root))
        return false;
    return eCXMLFile::Save(bCString(a_pcPath), &Root);
}

TSBool eCGuiCursor2::OnSerialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSFalse;
    // OnDeserialize accepts only this tag, so the two must change together.
    a_pNode->SetTag(bCString("Cursor"));
    return TSTrue;
}

TSBool eCGuiCursor2::OnDeserialize(bCXMLParserNode * a_pNode)
{
    return a_pNode && a_pNode->GetTag() == "Cursor";
}

// --- eCDeferredGuiCursor2 ----------------------------------------------------------------------

eCDeferredGuiCursor2::eCDeferredGuiCursor2() = default;

eCDeferredGuiCursor2::eCDeferredGuiCursor2(eCGuiCursorCache2 * a_pCache, bCString const & a_strName)
    : m_pCache(a_pCache), m_strName(a_strName)
{
}

eCDeferredGuiCursor2::eCDeferredGuiCursor2(eCDeferredGuiCursor2 const & a_Source)
    : eCGuiBaseCursor2(a_Source), m_pCursor(a_Source.m_pCursor), m_pCache(a_Source.m_pCache),
      m_strName(a_Source.m_strName)
{
}

eCDeferredGuiCursor2 & eCDeferredGuiCursor2::operator=(eCDeferredGuiCursor2 const & a_Source)
{
    if (this != &a_Source)
    {
        eCGuiBaseCursor2::operator=(a_Source);
        m_pCursor = a_Source.m_pCursor;
        m_pCache  = a_Source.m_pCache;
        m_strName = a_Source.m_strName;
    }
    return *this;
}

eCDeferredGuiCursor2::~eCDeferredGuiCursor2() = default;

TSU32 eCDeferredGuiCursor2::Release()
{
    // Ordinary releases just count down. The last reference of a cached object is not counted down
    // here but handed to the cache.
    if (GetReferenceCount() > 1 || !m_pCache)
        return eCGuiResource2::Release();
    // The cache removes the entry and destroys this object.
    m_pCache->RemoveDeferredCursor(this);
    // No member may be read after the removal, so the result is a constant.
    return 0;
}

void eCDeferredGuiCursor2::CacheOut()
{
    if (m_pCache)
        m_pCache->RemoveDeferredCursor(this);
}

bool eCDeferredGuiCursor2::Attach(eCGuiCursor2 * a_pCursor)
{
    // The latest cursor replaces an earlier one without notice, and null clears the link. No
    // AddRef is called on the cursor; it detaches itself before it is destroyed.
    m_pCursor = a_pCursor;
    return a_pCursor != nullptr;
}

bool eCDeferredGuiCursor2::Detach(eCGuiCursor2 * a_pCursor)
{
    // Only the attached cursor can clear the link, so a replaced cursor or a copy that detaches
    // late does not disturb the current one.
    bool const bWasIt = m_pCursor == a_pCursor && a_pCursor;
    if (bWasIt)
        m_pCursor = nullptr;
    return bWasIt;
}

bool eCDeferredGuiCursor2::GetCursorRect(tagRECT & a_Out) const
{
    // Until a cursor is attached, the answer is false and a_Out stays untouched, so a name can be
    // held before its cursor is there.
    return m_pCursor && m_pCursor->GetCursorRect(a_Out);
}

bool eCDeferredGuiCursor2::Draw(eCSprite * a_pSprite, tagPOINT const & a_Position, TSU32 a_u32Colour, TSU32 a_u32Flags)
{
    return m_pCursor && m_pCursor->Draw(a_pSprite, a_Position, a_u32Colour, a_u32Flags);
}

// --- eCGuiCursorProxy2 -------------------------------------------------------------------------

eCGuiCursorProxy2::eCGuiCursorProxy2() = default;

eCGuiCursorProxy2::eCGuiCursorProxy2(bCString const & a_strName)
{
    Resolve(a_strName);
}

eCGuiCursorProxy2::eCGuiCursorProxy2(eCGuiCursorProxy2 const & a_Source)
{
    SetCursor(a_Source.m_pCursor);
}

eCGuiCursorProxy2 & eCGuiCursorProxy2::operator=(eCGuiCursorProxy2 const & a_Source)
{
    SetCursor(a_Source.m_pCursor);
    return *this;
}

eCGuiCursorProxy2::~eCGuiCursorProxy2()
{
    SetCursor(nullptr);
}

bCString eCGuiCursorProxy2::GetName() const
{
    return m_pCursor ? m_pCursor->GetCursorNameA() : bCString();
}

void eCGuiCursorProxy2::SetCursor(eCDeferredGuiCursor2 * a_pCursor)
{
    // AddRef comes before Release so that setting the same cursor again is harmless: a count of 1
    // goes to 2 and back to 1 instead of reaching 0. This is also why the assignment operator
    // needs no self test.
    if (a_pCursor)
        a_pCursor->AddRef();
    if (m_pCursor)
        m_pCursor->Release();
    m_pCursor = a_pCursor;
}

void eCGuiCursorProxy2::Resolve(bCString const & a_strName)
{
    eCGuiDevice2 *         pDevice = eCGuiModule2::GetDevice();
    // Without a device the result is null, and the proxy then drops the cursor it held.
    eCDeferredGuiCursor2 * pCursor = pDevice ? pDevice->QueryCursorA(a_strName.GetText()) : nullptr;
    SetCursor(pCursor);
    // The query's reference is given back once SetCursor has taken its own, leaving the proxy with
    // exactly one.
    if (pCursor)
        pCursor->Release();
}

void eCGuiCursorProxy2::Read(bCIStream & a_Stream)
{
    bCString strName;
    a_Stream.Read(strName);
    // A failed read leaves the proxy on its current cursor.
    if (!a_Stream.IsFailed())
        Resolve(strName);
}

void eCGuiCursorProxy2::Write(bCOStream & a_Stream) const
{
    // Only the name is stored, and Read looks it up again through the device. A proxy without a
    // cursor writes an empty name.
    a_Stream.Write(GetName());
}

bCOStream & operator<<(bCOStream & a_Stream, eCGuiCursorProxy2 const & a_Proxy)
{
    a_Proxy.Write(a_Stream);
    return a_Stream;
}

bCIStream & operator>>(bCIStream & a_Stream, eCGuiCursorProxy2 & a_Proxy)
{
    a_Proxy.Read(a_Stream);
    return a_Stream;
}
