#include "engine/components/gui/resources/font/ts_guifont2.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/gui/resources/font/ts_guifontcache2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCGuiBaseFont2, eCGuiResource2)
TS_IMPLEMENT_PROPERTYOBJECT(eCGuiFont2, eCGuiBaseFont2)
TS_IMPLEMENT_PROPERTYOBJECT(eCDeferredGuiFont2, eCGuiBaseFont2)

// --- eCGuiBaseFont2 ----------------------------------------------------------------------------

eCGuiBaseFont2::eCGuiBaseFont2() = default;

eCGuiBaseFont2::eCGuiBaseFont2(eCGuiBaseFont2 const & a_Source) : eCGuiResource2(a_Source) {}

eCGuiBaseFont2 & eCGuiBaseFont2::operator=(eCGuiBaseFont2 const & a_Source)
{
    eCGuiResource2::operator=(a_Source);
    return *this;
}

eCGuiBaseFont2::~eCGuiBaseFont2() = default;

// Each interface is a base of its own, and a void pointer loses the type, so the cast to the exact
// interface must come before the pointer is handed out. Other IDs, and a null a_ppOut, go to the
// base.
TSU32 eCGuiBaseFont2::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKGuiFont2)
        return g_RKAnswerInterface(static_cast<IRKGuiFont2 *>(this), a_ppOut);
    if (a_ppOut && a_ID == IID_eIGuiFont2)
        return g_RKAnswerInterface(static_cast<eIGuiFont2 *>(this), a_ppOut);
    return eCGuiResource2::QueryInterface(a_ID, a_ppOut);
}

bCString eCGuiBaseFont2::GetFontNameA()
{
    // A plain base font has no name; derived fonts supply one.
    return bCString();
}

bCUnicodeString eCGuiBaseFont2::GetFontNameW()
{
    return bCUnicodeString();
}

bool eCGuiBaseFont2::DrawTextA(eCSprite *, char const *, TSI32, tagRECT *, TSU32, TSU32, TSU32, eFGuiTextTagCallback,
                               void *)
{
    // Drawing nothing counts as done, so the base answers true, while the measuring calls below
    // answer false.
    return true;
}

bool eCGuiBaseFont2::DrawTextW(eCSprite *, TSWChar const *, TSI32, tagRECT *, TSU32, TSU32, TSU32, eFGuiTextTagCallback,
                               void *)
{
    return true;
}

bool eCGuiBaseFont2::CalcTextRectA(char const *, TSI32, tagRECT *, TSU32, TSI32 &, eFGuiTextTagCallback, void *)
{
    // False tells the caller that the output was not written; the arguments are left as they came.
    return false;
}

bool eCGuiBaseFont2::CalcTextRectW(TSWChar const *, TSI32, tagRECT *, TSU32, TSI32 &, eFGuiTextTagCallback, void *)
{
    return false;
}

bool eCGuiBaseFont2::CalcFontHeight(TSI32 &, TSU32)
{
    return false;
}

bool eCGuiBaseFont2::CalcCharWidth(TSI32 &, TSU32)
{
    return false;
}

bool eCGuiBaseFont2::Analyze(TSWChar const *, void *&)
{
    return false;
}

// --- eCGuiFont2 --------------------------------------------------------------------------------

eCGuiFont2::eCGuiFont2() = default;

eCGuiFont2::eCGuiFont2(eCGuiFontCache2 * a_pCache) : m_pCache(a_pCache) {}

// m_pDeferred is not copied: the binding belongs to the source font, and with a copied one both
// destructors would release the same deferred font.
eCGuiFont2::eCGuiFont2(eCGuiFont2 const & a_Source) : eCGuiBaseFont2(a_Source), m_pCache(a_Source.m_pCache) {}

eCGuiFont2 & eCGuiFont2::operator=(eCGuiFont2 const & a_Source)
{
    if (this != &a_Source)
    {
        eCGuiBaseFont2::operator=(a_Source);
        // Only the cache pointer is taken over; this font stays bound to the name it had.
        m_pCache = a_Source.m_pCache;
    }
    return *this;
}

eCGuiFont2::~eCGuiFont2()
{
    // A font that is still bound when it ends lets its name go.
    if (m_pDeferred)
    {
        // The member is cleared and the back pointer cut before the release, because Release may
        // destroy the deferred font and it cannot be touched afterwards.
        eCDeferredGuiFont2 * pDeferred = m_pDeferred;
        m_pDeferred                    = nullptr;
        // The name may have been bound to another font in the meantime; that newer binding has to
        // stay.
        if (pDeferred->m_pFont == this)
            pDeferred->m_pFont = nullptr;
        pDeferred->Release();
    }
}

eCGuiFont2 * eCGuiFont2::LoadRaw(bCString const & a_strPath)
{
    eCDocObject * pDoc = eCDocObject::LoadRaw(a_strPath);
    if (!pDoc)
        return nullptr;
    // Accepts derived types too, such as the bitmap fonts, and is what makes the static_cast at
    // the end valid.
    if (!pDoc->IsKindOf(&eCGuiFont2::GetThisType()))
    {
        g_RKReportDataFault(
            bCString::GetFormattedString("eCGuiFont2::LoadRaw - the document %s is no font (it is a %s)",
                                         a_strPath.GetText(), pDoc->GetClassName().GetText()),
            "engine/components/gui/resources/font/ts_guifont2", __LINE__);
        // The loaded document belongs to this function until it is returned, so a wrong type has
        // to be released here. On success the reference passes to the caller.
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<eCGuiFont2 *>(pDoc);
}

eCGuiFont2 * eCGuiFont2::LoadBinary(bCIStream & a_Stream)
{
    eCDocObject * pDoc = eCDocObject::LoadBinary(a_Stream);
    if (!pDoc)
        return nullptr;
    // The same check as in LoadRaw, but a document of another type is turned away without a
    // report.
    if (!pDoc->IsKindOf(&eCGuiFont2::GetThisType()))
    {
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<eCGuiFont2 *>(pDoc);
}

bCString eCGuiFont2::GetFontNameA()
{
    // The font has no name field of its own: the document's file title is the name, and
    // SetFontNameA changes that title.
    return GetFileTitleA();
}

bCUnicodeString eCGuiFont2::GetFontNameW()
{
    return GetFileTitleA().GetUnicodeText();
}

void eCGuiFont2::SetFontNameA(bCString const & a_strName)
{
    SetFileTitleA(a_strName);
}

bool eCGuiFont2::SaveFont()
{
    return SaveRaw();
}

TSBool eCGuiFont2::OnSerialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSFalse;
    // OnDeserialize accepts only this tag, so the two strings must stay equal or saved fonts can
    // no longer be read.
    a_pNode->SetTag(bCString("Font"));
    return TSTrue;
}

TSBool eCGuiFont2::OnDeserialize(bCXMLParserNode * a_pNode)
{
    // The null test comes first, so a missing node is refused like one with a wrong tag.
    return a_pNode && a_pNode->GetTag() == "Font";
}

// --- eCDeferredGuiFont2 ------------------------------------------------------------------------

eCDeferredGuiFont2::eCDeferredGuiFont2() = default;

// Stores just the cache and the name; no font is loaded by this.
eCDeferredGuiFont2::eCDeferredGuiFont2(eCGuiFontCache2 * a_pCache, bCString const & a_strName)
    : m_pCache(a_pCache), m_strName(a_strName)
{
}

eCDeferredGuiFont2::eCDeferredGuiFont2(eCDeferredGuiFont2 const & a_Source)
    : eCGuiBaseFont2(a_Source), m_pFont(a_Source.m_pFont), m_pCache(a_Source.m_pCache), m_strName(a_Source.m_strName)
{
}

eCDeferredGuiFont2 & eCDeferredGuiFont2::operator=(eCDeferredGuiFont2 const & a_Source)
{
    if (this != &a_Source)
    {
        eCGuiBaseFont2::operator=(a_Source);
        m_pFont   = a_Source.m_pFont;
        m_pCache  = a_Source.m_pCache;
        m_strName = a_Source.m_strName;
    }
    return *this;
}

eCDeferredGuiFont2::~eCDeferredGuiFont2() = default;

TSU32 eCDeferredGuiFont2::Release()
{
    // With a count of 2 the base takes it down to 1 as usual. Only the last reference takes the
    // way through the cache, which would otherwise keep an entry for a destroyed object.
    if (GetReferenceCount() > 1)
        return eCGuiResource2::Release();
    if (m_pCache)
    {
        // The cache removes the entry and destroys this object.
        m_pCache->ForgetDeferredFont(this);
        // No member may be read after the call above, so the count is answered as a constant.
        return 0;
    }
    return eCGuiResource2::Release();
}

// Unlike Release, this goes to the cache without looking at the reference count.
void eCDeferredGuiFont2::CacheOut()
{
    if (m_pCache)
        m_pCache->ForgetDeferredFont(this);
}

bCString eCDeferredGuiFont2::GetFontNameA()
{
    // The name it was asked for, not that of the bound font, so it is known before any font is
    // bound.
    return m_strName;
}

bCUnicodeString eCDeferredGuiFont2::GetFontNameW()
{
    return m_strName.GetUnicodeText();
}

// Null while no font is bound. The forwarding methods ask on each call, so a font bound or
// replaced between two calls is used by the next one.
eIGuiFont2 * eCDeferredGuiFont2::GetBound() const
{
    return m_pFont ? static_cast<eIGuiFont2 *>(m_pFont) : nullptr;
}

bool eCDeferredGuiFont2::DrawTextA(eCSprite * a_pSprite, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                                   TSU32 a_u32Format, TSU32 a_u32Colour, TSU32 a_u32AltColour,
                                   eFGuiTextTagCallback a_pfnTag, void * a_pContext)
{
    eIGuiFont2 * pFont = GetBound();
    // The bound font's own answer is passed on: false can mean that no font is bound or that the
    // font could not draw yet, as with a bitmap font whose data is not there.
    return pFont && pFont->DrawTextA(a_pSprite, a_pcText, a_iLength, a_pRect, a_u32Format, a_u32Colour, a_u32AltColour,
                                     a_pfnTag, a_pContext);
}

bool eCDeferredGuiFont2::DrawTextW(eCSprite * a_pSprite, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                                   TSU32 a_u32Format, TSU32 a_u32Colour, TSU32 a_u32AltColour,
                                   eFGuiTextTagCallback a_pfnTag, void * a_pContext)
{
    eIGuiFont2 * pFont = GetBound();
    return pFont && pFont->DrawTextW(a_pSprite, a_pText, a_iLength, a_pRect, a_u32Format, a_u32Colour, a_u32AltColour,
                                     a_pfnTag, a_pContext);
}

bool eCDeferredGuiFont2::CalcTextRectA(char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format,
                                       TSI32 & a_iOut, eFGuiTextTagCallback a_pfnTag, void * a_pContext)
{
    eIGuiFont2 * pFont = GetBound();
    if (!pFont)
        return false;
    // The inner result is ignored: true means only that a font was bound. If that font answers
    // false as the base class does, a_iOut keeps the caller's value.
    pFont->CalcTextRectA(a_pcText, a_iLength, a_pRect, a_u32Format, a_iOut, a_pfnTag, a_pContext);
    return true;
}

bool eCDeferredGuiFont2::CalcTextRectW(TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format,
                                       TSI32 & a_iOut, eFGuiTextTagCallback a_pfnTag, void * a_pContext)
{
    eIGuiFont2 * pFont = GetBound();
    if (!pFont)
        return false;
    pFont->CalcTextRectW(a_pText, a_iLength, a_pRect, a_u32Format, a_iOut, a_pfnTag, a_pContext);
    return true;
}

bool eCDeferredGuiFont2::CalcFontHeight(TSI32 & a_iOut, TSU32 a_u32Format)
{
    eIGuiFont2 * pFont = GetBound();
    if (!pFont)
        return false;
    // As with the text rectangles, the answer reports the binding and not the success of the call.
    pFont->CalcFontHeight(a_iOut, a_u32Format);
    return true;
}

bool eCDeferredGuiFont2::CalcCharWidth(TSI32 & a_iOut, TSU32 a_u32Character)
{
    eIGuiFont2 * pFont = GetBound();
    if (!pFont)
        return false;
    pFont->CalcCharWidth(a_iOut, a_u32Character);
    return true;
}

bool eCDeferredGuiFont2::Analyze(TSWChar const * a_pText, void *& a_pAnalysis)
{
    eIGuiFont2 * pFont = GetBound();
    if (!pFont)
        return false;
    // Passes the analysis pointer by reference, so what the bound font stores in it reaches the
    // caller directly.
    pFont->Analyze(a_pText, a_pAnalysis);
    return true;
}

// --- eCGuiFontProxy2 ---------------------------------------------------------------------------

eCGuiFontProxy2::eCGuiFontProxy2() = default;

eCGuiFontProxy2::eCGuiFontProxy2(bCString const & a_strName)
{
    Resolve(a_strName);
}

eCGuiFontProxy2::eCGuiFontProxy2(eCGuiFontProxy2 const & a_Source) : m_strName(a_Source.m_strName)
{
    // Goes through SetFont so that the copy holds a reference of its own.
    SetFont(a_Source.m_pFont);
}

eCGuiFontProxy2 & eCGuiFontProxy2::operator=(eCGuiFontProxy2 const & a_Source)
{
    // Self-assignment needs no test, since SetFont adds the new reference before it releases the
    // old one.
    SetFont(a_Source.m_pFont);
    m_strName = a_Source.m_strName;
    return *this;
}

eCGuiFontProxy2::~eCGuiFontProxy2()
{
    SetFont(nullptr);
}

bCString eCGuiFontProxy2::GetName() const
{
    // The name has one source at a time: the font once there is one, m_strName before that. The
    // cast picks the interface whose GetFontNameA is meant.
    if (m_pFont)
        return static_cast<IRKGuiFont2 *>(m_pFont)->GetFontNameA();
    return m_strName;
}

bool eCGuiFontProxy2::operator==(eCGuiFontProxy2 const & a_Other) const
{
    // If either side has a font, the pointers decide. A resolved and an unresolved proxy are
    // therefore unequal even when their names match; names count only between two unresolved ones.
    if (m_pFont || a_Other.m_pFont)
        return m_pFont == a_Other.m_pFont;
    return m_strName == a_Other.m_strName;
}

void eCGuiFontProxy2::SetFont(eCDeferredGuiFont2 * a_pFont)
{
    // Adding first matters when both are the same font: a count of 1 goes to 2 and back to 1,
    // whereas releasing first would destroy the font about to be stored.
    if (a_pFont)
        a_pFont->AddRef();
    if (m_pFont)
        m_pFont->Release();
    m_pFont = a_pFont;
}

void eCGuiFontProxy2::Resolve(bCString const & a_strName)
{
    eCGuiDevice2 * pDevice = eCGuiModule2::GetDevice();
    // Without a device nothing can be looked up. The name is kept so that GetName and Write still
    // give it.
    if (!pDevice)
    {
        SetFont(nullptr);
        m_strName = a_strName;
        return;
    }
    eCDeferredGuiFont2 * pFont = pDevice->QueryFontA(a_strName.GetText());
    SetFont(pFont);
    // QueryFontA hands over a reference and SetFont has added the proxy's own, so the query's goes
    // back. Released before SetFont, it could have been the last one.
    if (pFont)
        pFont->Release();
    // From here on a resolved proxy takes its name from the font.
    m_strName.Clear();
}

void eCGuiFontProxy2::Read(bCIStream & a_Stream)
{
    bCString strName;
    a_Stream.Read(strName);
    // After a failed read the proxy keeps the font and name it had.
    if (!a_Stream.IsFailed())
        Resolve(strName);
}

void eCGuiFontProxy2::Write(bCOStream & a_Stream) const
{
    // Only the name is stored. Because GetName also covers the unresolved case, a proxy read
    // without a device writes the same name back.
    a_Stream.Write(GetName());
}
