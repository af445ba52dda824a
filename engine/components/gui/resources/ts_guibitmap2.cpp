/*
 * Lets a name stand for a bitmap before, while and after a drawable of that name is loaded. A
 * proxy resolves its name through the device to a counted deferred bitmap; a drawable cached as
 * transient or permanent takes a reference to the deferred bitmap of its own name and is entered
 * there as image or texture. Drawing through the deferred bitmap goes to whichever drawable is
 * bound at that moment. The pointers back to the drawables are not counted, so a drawable has to
 * detach before it dies.
 */
#include "engine/components/gui/resources/ts_guibitmap2.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/gui/resources/ts_guibitmapcache2.h"
#include "engine/components/gui/resources/ts_guiimage2.h"
#include "engine/components/gui/resources/ts_guitexture2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCGuiBaseBitmap2, eCGuiResource2)
TS_IMPLEMENT_PROPERTYOBJECT(eCGuiBitmap2, eCGuiBaseBitmap2)
TS_IMPLEMENT_PROPERTYOBJECT(eCDeferredGuiBitmap2, eCGuiBaseBitmap2)

// --- eCGuiBaseBitmap2 --------------------------------------------------------------------------

eCGuiBaseBitmap2::eCGuiBaseBitmap2() = default;

eCGuiBaseBitmap2::eCGuiBaseBitmap2(eCGuiBaseBitmap2 const & a_Source) : eCGuiResource2(a_Source) {}

eCGuiBaseBitmap2 & eCGuiBaseBitmap2::operator=(eCGuiBaseBitmap2 const & a_Source)
{
    eCGuiResource2::operator=(a_Source);
    return *this;
}

eCGuiBaseBitmap2::~eCGuiBaseBitmap2() = default;

// The cast to the interface asked for comes before the conversion to void *, because the two
// interface subobjects can lie at different addresses. A null a_ppOut skips both tests and goes to
// the base.
TSU32 eCGuiBaseBitmap2::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKGuiBitmap2)
        return g_RKAnswerInterface(static_cast<IRKGuiBitmap2 *>(this), a_ppOut);
    if (a_ppOut && a_ID == IID_eIGuiBitmap2)
        return g_RKAnswerInterface(static_cast<eIGuiBitmap2 *>(this), a_ppOut);
    return eCGuiResource2::QueryInterface(a_ID, a_ppOut);
}

bCString eCGuiBaseBitmap2::GetBitmapNameA()
{
    return bCString();
}

bCUnicodeString eCGuiBaseBitmap2::GetBitmapNameW()
{
    return bCUnicodeString();
}

bool eCGuiBaseBitmap2::Draw(eCSprite *, tagRECT const *, tagRECT const &, TSU32, TSU32, TSF32)
{
    return false;
}

bool eCGuiBaseBitmap2::GetBitmapRect(tagRECT &) const
{
    return false;
}

// --- eCGuiBitmap2 ------------------------------------------------------------------------------

eCGuiBitmap2::eCGuiBitmap2() = default;

eCGuiBitmap2::eCGuiBitmap2(eCGuiBitmap2 const & a_Source)
    : eCGuiBaseBitmap2(a_Source), m_pDeferredBitmap(a_Source.m_pDeferredBitmap), m_pCache(a_Source.m_pCache),
      m_enuCacheType(a_Source.m_enuCacheType)
{
    if (m_pDeferredBitmap)
        m_pDeferredBitmap->AddRef();
}

eCGuiBitmap2 & eCGuiBitmap2::operator=(eCGuiBitmap2 const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCGuiBaseBitmap2::operator=(a_Source);
    if (a_Source.m_pDeferredBitmap)
        a_Source.m_pDeferredBitmap->AddRef();
    if (m_pDeferredBitmap)
        m_pDeferredBitmap->Release();
    m_pDeferredBitmap = a_Source.m_pDeferredBitmap;
    m_pCache          = a_Source.m_pCache;
    m_enuCacheType    = a_Source.m_enuCacheType;
    return *this;
}

eCGuiBitmap2::~eCGuiBitmap2()
{
    // The deferred bitmap points here without a reference, so a drawable that went without
    // detaching would leave it a dangling pointer. The call is direct because OnCacheOut overrides
    // of derived classes can no longer be reached from this destructor.
    DetachDeferredBitmap();
}

TSU32 eCGuiBitmap2::Release()
{
    // A count of 2 means the cache's reference and the one now being dropped. RemoveBitmap runs
    // CacheOut, which sets the type to None, so the Release inside it fails this test and only
    // takes the count from 2 to 1; the call below then takes it from 1 to 0.
    if (GetReferenceCount() == 2 && m_enuCacheType == eEGuiCache_Transient && m_pCache)
        m_pCache->RemoveBitmap(this);
    return eCGuiResource2::Release();
}

void eCGuiBitmap2::CacheIn(eCGuiBitmapCache2 * a_pCache, eEGuiCache a_enuType)
{
    // Both fields are set before the hook runs, since AttachDeferredBitmap reads them; with type
    // None it binds nothing.
    m_pCache       = a_pCache;
    m_enuCacheType = a_enuType;
    if (m_pCache)
        OnCacheIn();
}

void eCGuiBitmap2::CacheOut()
{
    if (m_pCache)
        OnCacheOut();
    m_enuCacheType = eEGuiCache_None;
    m_pCache       = nullptr;
}

void eCGuiBitmap2::OnCacheIn()
{
    AttachDeferredBitmap();
}

void eCGuiBitmap2::OnCacheOut()
{
    DetachDeferredBitmap();
}

void eCGuiBitmap2::AttachDeferredBitmap()
{
    if (m_pCache && m_enuCacheType != eEGuiCache_None)
        m_pCache->BindDeferredBitmap(this);
}

void eCGuiBitmap2::DetachDeferredBitmap()
{
    if (!m_pDeferredBitmap)
        return;
    // The member is cleared first and a local carries the pointer, so a second call finds nothing
    // to do. Detach must come before Release, which destroys the deferred bitmap if this was its
    // last reference.
    eCDeferredGuiBitmap2 * pDeferred = m_pDeferredBitmap;
    m_pDeferredBitmap                = nullptr;
    pDeferred->Detach(this);
    pDeferred->Release();
}

// --- eCDeferredGuiBitmap2 ----------------------------------------------------------------------

eCDeferredGuiBitmap2::eCDeferredGuiBitmap2() = default;

eCDeferredGuiBitmap2::eCDeferredGuiBitmap2(eCDeferredGuiBitmap2 const & a_Source)
    : eCGuiBaseBitmap2(a_Source), m_pImage(a_Source.m_pImage), m_pTexture(a_Source.m_pTexture),
      m_pCache(a_Source.m_pCache), m_strName(a_Source.m_strName)
{
}

eCDeferredGuiBitmap2 & eCDeferredGuiBitmap2::operator=(eCDeferredGuiBitmap2 const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCGuiBaseBitmap2::operator=(a_Source);
    m_pImage   = a_Source.m_pImage;
    m_pTexture = a_Source.m_pTexture;
    m_pCache   = a_Source.m_pCache;
    m_strName  = a_Source.m_strName;
    return *this;
}

eCDeferredGuiBitmap2::~eCDeferredGuiBitmap2() = default;

TSU32 eCDeferredGuiBitmap2::Release()
{
    // While other holders remain this is a plain decrement. The cache's map holds no reference of
    // its own, so the last one has to go through the cache, or the map would keep a pointer to a
    // freed object.
    if (GetReferenceCount() > 1)
        return eCGuiResource2::Release();
    if (m_pCache)
    {
        // The cache removes the entry and destroys this object.
        m_pCache->ReleaseDeferredBitmap(this);
        // The cache has cleared m_pCache and called Release again, which then took the last line
        // of this function; no member may be read from here on.
        return 0;
    }
    return eCGuiResource2::Release();
}

eCGuiBitmap2 * eCDeferredGuiBitmap2::GetBitmap() const
{
    if (m_pImage)
        return m_pImage;
    return m_pTexture;
}

bool eCDeferredGuiBitmap2::SetImageData(eCGfxImageData * a_pData)
{
    if (m_pTexture)
        return m_pTexture->SetImageData(a_pData);
    if (m_pImage)
        return static_cast<eCGuiImage2 *>(m_pImage)->SetImageData(a_pData);
    return false;
}

bool eCDeferredGuiBitmap2::Attach(eCGuiBitmap2 * a_pBitmap)
{
    if (!a_pBitmap)
    {
        m_pImage   = nullptr;
        m_pTexture = nullptr;
        return false;
    }
    // The slots take no reference: the drawable already holds one to this object, and counting in
    // both directions would keep the pair alive for good. A drawable bound earlier in the same
    // slot is simply replaced.
    if (a_pBitmap->IsKindOf(&eCGuiImage2::GetThisType()))
        m_pImage = a_pBitmap;
    else if (a_pBitmap->IsKindOf(&eCGuiTexture2::GetThisType()))
        m_pTexture = static_cast<eCGuiTexture2 *>(a_pBitmap);
    return true;
}

bool eCDeferredGuiBitmap2::Detach(eCGuiBitmap2 * a_pBitmap)
{
    if (a_pBitmap && m_pImage == a_pBitmap)
    {
        m_pImage = nullptr;
        return true;
    }
    if (a_pBitmap && m_pTexture == a_pBitmap)
    {
        m_pTexture = nullptr;
        return true;
    }
    m_pImage   = nullptr;
    m_pTexture = nullptr;
    return false;
}

bCString eCDeferredGuiBitmap2::GetBitmapNameA()
{
    return m_strName;
}

bCUnicodeString eCDeferredGuiBitmap2::GetBitmapNameW()
{
    return m_strName.GetUnicodeText();
}

bool eCDeferredGuiBitmap2::Draw(eCSprite * a_pSprite, tagRECT const * a_pSource, tagRECT const & a_Target,
                                TSU32 a_u32Colour, TSU32 a_u32Flags, TSF32 a_fAngle)
{
    eCGuiBitmap2 * pBitmap = GetBitmap();
    return pBitmap && static_cast<eIGuiBitmap2 *>(pBitmap)->Draw(a_pSprite, a_pSource, a_Target, a_u32Colour,
                                                                 a_u32Flags, a_fAngle);
}

bool eCDeferredGuiBitmap2::GetBitmapRect(tagRECT & a_Out) const
{
    eCGuiBitmap2 * pBitmap = GetBitmap();
    return pBitmap && static_cast<eIGuiBitmap2 const *>(pBitmap)->GetBitmapRect(a_Out);
}

void eCDeferredGuiBitmap2::CacheOut()
{
    if (m_pCache)
        m_pCache->ReleaseDeferredBitmap(this);
}

// --- eCGuiBitmapProxy2 -------------------------------------------------------------------------

eCGuiBitmapProxy2::eCGuiBitmapProxy2() = default;

eCGuiBitmapProxy2::eCGuiBitmapProxy2(bCString const & a_strName)
{
    Resolve(a_strName);
}

eCGuiBitmapProxy2::eCGuiBitmapProxy2(eCGuiBitmapProxy2 const & a_Source) : m_strName(a_Source.m_strName)
{
    SetBitmap(a_Source.m_pBitmap);
}

eCGuiBitmapProxy2 & eCGuiBitmapProxy2::operator=(eCGuiBitmapProxy2 const & a_Source)
{
    SetBitmap(a_Source.m_pBitmap);
    m_strName = a_Source.m_strName;
    return *this;
}

eCGuiBitmapProxy2::~eCGuiBitmapProxy2()
{
    SetBitmap(nullptr);
}

bCString eCGuiBitmapProxy2::GetName() const
{
    return m_strName;
}

bool eCGuiBitmapProxy2::SetImageData(eCGfxImageData * a_pData)
{
    return m_pBitmap && m_pBitmap->SetImageData(a_pData);
}

bool eCGuiBitmapProxy2::operator==(eCGuiBitmapProxy2 const & a_Other) const
{
    // If only one side is resolved the two differ, even with equal names. If both are, names that
    // differ just in case can still be equal, since the look-up leads them to one deferred bitmap.
    if (m_pBitmap || a_Other.m_pBitmap)
        return m_pBitmap == a_Other.m_pBitmap;
    return m_strName == a_Other.m_strName;
}

void eCGuiBitmapProxy2::SetBitmap(eCDeferredGuiBitmap2 * a_pBitmap)
{
    // Setting the bitmap already held takes a count of 1 to 2 and back to 1; released first, it
    // would reach 0 and be destroyed before being stored again.
    if (a_pBitmap)
        a_pBitmap->AddRef();
    if (m_pBitmap)
        m_pBitmap->Release();
    m_pBitmap = a_pBitmap;
}

void eCGuiBitmapProxy2::Resolve(bCString const & a_strName)
{
    // The name is kept as given (case and folder included): the device looks
    // it up by its lower-cased file name, but what is stored and shown is
    // what the document said.
    bCString const         strName = a_strName;
    // QueryBitmapA hands over a reference of its own. It is given back only after SetBitmap has
    // taken the proxy's, otherwise a deferred bitmap made by this very call would end at once.
    // With no device the proxy drops any bitmap it held and keeps just the name.
    eCGuiDevice2 *         pDevice = eCGuiModule2::GetDevice();
    eCDeferredGuiBitmap2 * pBitmap = pDevice ? pDevice->QueryBitmapA(strName.GetText()) : nullptr;
    SetBitmap(pBitmap);
    if (pBitmap)
        pBitmap->Release();
    m_strName = strName;
}

void eCGuiBitmapProxy2::Read(bCIStream & a_Stream)
{
    bCString strName;
    a_Stream.Read(strName);
    // A failed read leaves the proxy with its former name and bitmap.
    if (!a_Stream.IsFailed())
        Resolve(strName);
}

void eCGuiBitmapProxy2::Write(bCOStream & a_Stream) const
{
    a_Stream.Write(GetName());
}

bool g_ReadGuiBitmapProxyListHeader(bCIStream & a_Stream, TSI32 & a_iCount)
{
    TSU32 u32Stored = 0;
    // The 2 is the least number of bytes a stored name takes: with 150 bytes left, a count of 100
    // would need 200 and is refused. A failure that leaves u32Stored at 0 is returned without a
    // report.
    if (bSContainerStream::ReadCappedHeader(a_Stream, 2, c_u32GuiBitmapProxyListCap, a_iCount, u32Stored))
        return true;
    if (u32Stored != 0)
        g_RKReportDataFault(bCString::GetFormattedString("eCGuiBitmapList2: a stored bitmap list counts %u names, more "
                                                         "than its bytes or the limit of %u allow",
                                                         u32Stored, c_u32GuiBitmapProxyListCap),
                            "engine/components/gui/resources/ts_guibitmap2", __LINE__);
    return false;
}
