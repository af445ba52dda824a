/*
 * Implements the collector base: its two collect methods add no candidates, its raw-file names and
 * loaders serve the whole family, and SetDeferred manages the one counted link to the handle. The
 * handle's pointer back to the document is uncounted, so the destructor has to undo both
 * directions.
 */
#include "game/focus/ts_focuscollector2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "game/focus/ts_focusdeferred2.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCFocusCollector2, gCFocusObject2)

gCFocusCollector2::gCFocusCollector2() = default;

gCFocusCollector2::~gCFocusCollector2()
{
    // Proxies may still reach the handle: it must not keep pointing here.
    if (m_pDeferred && m_pDeferred->GetDocument() == this)
        m_pDeferred->SetDocument(nullptr);
    // This comes last because the release may destroy the handle, so its document pointer has to
    // be cleared while the handle surely exists.
    SetDeferred(nullptr);
}

bCString gCFocusCollector2::GetRawExt() const
{
    return GetClassRawExt();
}

bCString gCFocusCollector2::GetRawPath() const
{
    return GetClassRawPath();
}

void gCFocusCollector2::CollectFocus(gSFocusContext const &, bTObjArray<gSFocusCandidate> &) {}

void gCFocusCollector2::CollectTargets(gSFocusContext const &, bTObjArray<gSTargetCandidate> &) {}

void gCFocusCollector2::SetDeferred(gCDeferredFocusCollector2 * a_pHandle)
{
    if (a_pHandle)
        a_pHandle->AddRef();
    if (m_pDeferred)
        m_pDeferred->Release();
    // Overwritten even with null, so the collector does not keep a handle it has released.
    m_pDeferred = a_pHandle;
}

bCString gCFocusCollector2::GetClassRawExt()
{
    return ".xfoccol";
}

bCString gCFocusCollector2::GetClassRawPath()
{
    return c_pcFocusRawPath;
}

gCFocusCollector2 * gCFocusCollector2::LoadRaw(bCString const & a_strName)
{
    return g_FocusDocumentOnly<gCFocusCollector2>(eCDocObject::LoadRaw(a_strName));
}

gCFocusCollector2 * gCFocusCollector2::LoadBinary(bCIStream & a_Stream)
{
    return g_FocusDocumentOnly<gCFocusCollector2>(eCDocObject::LoadBinary(a_Stream));
}
