/*
 * Loads cursor documents on demand or from a compiled library and gives each requested name a
 * stable placeholder that documents can hold. Two maps work side by side: the list owns a
 * reference to its cursors, while the deferred map holds bare pointers that callers keep alive.
 * Caching a cursor in, after it is listed, ties the two together, so a placeholder may be handed
 * out before its cursor is loaded.
 */
#include "engine/components/gui/resources/cursor/ts_guicursorcache2.h"

#include <vector>

#include "engine/io/archivesystem/ts_docarchive.h"

eCGuiCursorCache2::eCGuiCursorCache2() = default;

eCGuiCursorCache2::~eCGuiCursorCache2()
{
    // The list goes first, while the cache is still whole; what remains in the set afterwards is
    // held from outside. The loops below write the fields directly, so neither container changes
    // while it is walked.
    UnloadResources();
    // Cursors and deferred cursors held elsewhere outlive the cache: they
    // forget it (and their bindings) and free themselves with their last
    // release.
    for (eCGuiCursor2 * pCursor : m_setCachedIn)
    {
        pCursor->m_pCache       = nullptr;
        pCursor->m_enuCacheType = eEGuiCache_None;
    }
    m_setCachedIn.clear();
    for (auto & Node : m_mapDeferred)
    {
        eCDeferredGuiCursor2 * pDeferred = Node.GetValue();
        pDeferred->m_pCursor             = nullptr;
        pDeferred->m_pCache              = nullptr;
    }
    m_mapDeferred.RemoveAll();
}

// --- deferred cursors --------------------------------------------------------------------------

eCDeferredGuiCursor2 * eCGuiCursorCache2::QueryCursor(char const * a_pcName)
{
    if (!a_pcName || !*a_pcName)
        return nullptr;
    bCString strKey(a_pcName);
    strKey.MakeLower();
    // A reference to the map's own slot: a new name yields a null slot, filled below. "Arrow" and
    // "ARROW" both reach the slot "arrow" and share one object.
    eCDeferredGuiCursor2 *& pEntry = m_mapDeferred.AccessAt(strKey);
    if (pEntry)
    {
        pEntry->AddRef();
        return pEntry;
    }
    // The first reference belongs to the caller; the map takes none, so the object's life depends
    // on its users alone.
    pEntry = new eCDeferredGuiCursor2(this, strKey);
    return pEntry;
}

eCDeferredGuiCursor2 * eCGuiCursorCache2::QueryCursor(TSWChar const * a_pName)
{
    return a_pName ? QueryCursor(bCString(a_pName).GetText()) : nullptr;
}

bool eCGuiCursorCache2::RemoveDeferredCursor(eCDeferredGuiCursor2 * a_pDeferred)
{
    if (!a_pDeferred)
        return false;
    eCGuiCursor2 * pCursor = a_pDeferred->m_pCursor;
    a_pDeferred->m_pCursor = nullptr;
    if (pCursor && pCursor->m_pDeferred == a_pDeferred)
        pCursor->m_pDeferred = nullptr;
    eCDeferredGuiCursor2 * pListed = nullptr;
    // The entry is removed only if it is this very object, not another one listed under the same
    // name.
    bool const             bFound  = m_mapDeferred.Lookup(a_pDeferred->m_strName, pListed) && pListed == a_pDeferred;
    if (bFound)
        m_mapDeferred.Remove(a_pDeferred->m_strName);
    a_pDeferred->m_pCache = nullptr;
    // At its last reference it ends here; one still held elsewhere frees
    // itself with its last release.
    if (a_pDeferred->GetReferenceCount() <= 1)
        a_pDeferred->Release();
    return bFound;
}

// --- cursors -----------------------------------------------------------------------------------

eCGuiCursor2 * eCGuiCursorCache2::FindCursor(char const * a_pcName) const
{
    if (!a_pcName || !*a_pcName)
        return nullptr;
    return m_mapCursors.FindDoc(bCString(a_pcName));
}

eCGuiCursor2 * eCGuiCursorCache2::FindCursor(TSWChar const * a_pName) const
{
    return a_pName ? FindCursor(bCString(a_pName).GetText()) : nullptr;
}

bool eCGuiCursorCache2::AddCursor(eCGuiCursor2 * a_pCursor, eEGuiCache a_enuType)
{
    // Listing comes first, so a refused cursor is never cached in; null is refused here too,
    // before the pointer is used.
    if (!m_mapCursors.AddDoc(a_pCursor))
        return false;
    a_pCursor->CacheIn(this, a_enuType);
    return true;
}

bool eCGuiCursorCache2::UnloadCursor(eCGuiCursor2 * a_pCursor)
{
    if (!a_pCursor)
        return false;
    // Must precede RemoveDoc, which may drop the last reference. An unlisted cursor is cached out
    // as well, though the result is false.
    a_pCursor->CacheOut();
    return m_mapCursors.RemoveDoc(a_pCursor);
}

eCGuiCursor2 * eCGuiCursorCache2::LoadCursor(char const * a_pcName, eEGuiCache a_enuType)
{
    if (!a_pcName || !*a_pcName)
        return nullptr;
    // With None the list is bypassed and each call reads a separate document. A listed cursor
    // keeps the cache type it already has; the requested one is ignored.
    if (a_enuType != eEGuiCache_None)
        if (eCGuiCursor2 * pListed = FindCursor(a_pcName))
        {
            pListed->AddRef();
            return pListed;
        }
    eCGuiCursor2 * pCursor = eCGuiCursor2::LoadRaw(bCString(a_pcName) + eCGuiCursor2::GetRawFileExt());
    if (!pCursor || a_enuType == eEGuiCache_None)
        return pCursor;
    if (!AddCursor(pCursor, a_enuType))
    {
        pCursor->Release();
        return nullptr;
    }
    // A newly listed cursor has two references here, the caller's and the list's.
    return pCursor;
}

eCGuiCursor2 * eCGuiCursorCache2::LoadCursor(TSWChar const * a_pName, eEGuiCache a_enuType)
{
    bCString const strName = a_pName ? bCString(a_pName) : bCString();
    return LoadCursor(strName.GetText(), a_enuType);
}

void eCGuiCursorCache2::PreloadCursor(char const * a_pcName)
{
    if (!a_pcName || !*a_pcName || FindCursor(a_pcName))
        return;
    eCGuiCursor2 * pCursor = LoadCursor(a_pcName, eEGuiCache_Permanent);
    // Gives back the load's reference; the list's own keeps the cursor.
    if (pCursor)
        pCursor->Release();
}

void eCGuiCursorCache2::PreloadCursor(TSWChar const * a_pName)
{
    bCString const strName = a_pName ? bCString(a_pName) : bCString();
    PreloadCursor(strName.GetText());
}

// --- resources ---------------------------------------------------------------------------------

bool eCGuiCursorCache2::LoadResources()
{
    eSDocArchiveConfig Config;
    Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
    Config.m_strCompiledName   = "compiled_cursors";
    Config.m_strCompiledExt    = ".bin";
    Config.m_strRawFolder      = "#K4:/data/raw/panelkit/cursors/";
    Config.m_arrRawExts.Add(eCGuiCursor2::GetClassRawExt());
    eCDocArchive Archive;
    Archive.Create(Config);
    if (!Archive.Load())
        return false;
    m_mapCursors.ReadDocs(Archive, false);
    // Walks a copy, so a change to the list during CacheIn cannot invalidate the loop.
    std::vector<eCGuiCursor2 *> arrCursors(m_mapCursors.begin(), m_mapCursors.end());
    for (eCGuiCursor2 * pCursor : arrCursors)
        pCursor->CacheIn(this, eEGuiCache_Permanent);
    return true;
}

void eCGuiCursorCache2::SaveResources()
{
    for (eCGuiCursor2 * pCursor : m_mapCursors)
        pCursor->SaveCursor();
}

void eCGuiCursorCache2::UnloadResources()
{
    // Placeholders stay in their map, so names already handed out can be bound again by a later
    // load.
    m_mapCursors.ReleaseAll();
}
