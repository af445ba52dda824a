#ifndef TS_GUICURSORCACHE2_H_INCLUDED
#define TS_GUICURSORCACHE2_H_INCLUDED

// eCGuiCursorCache2: the device's cache of GUI cursors. It lists cursor
// documents by their file key (one reference each) and keeps the deferred
// cursor of every lower-cased name asked for; a cursor cached with a
// sharing type is bound to the deferred cursor of its CursorName. Both maps
// have 43 buckets; a cursor that leaves the list (removed, replaced by the
// library, or emptied out) leaves the cache first.
//
// The library "compiled_cursors" in "#K4:/data/compiled/library/" holds the
// raw ".xcur" documents of "#K4:/data/raw/panelkit/cursors/"; a missing one
// leaves the cache with what is loaded on demand.
//
// The cache's destructor empties it; deferred cursors still held elsewhere
// lose their cache and binding and free themselves with their last
// release, and cursors still held elsewhere forget the cache.

#include <unordered_set>

#include "bedrock/container/map/ts_stringmap.h"
#include "engine/components/gui/resources/cursor/ts_guicursor2.h"
#include "engine/io/archivesystem/ts_docobjectmap.h"

class ENGINE_EXPORT eCGuiCursorCache2
{
public:
    eCGuiCursorCache2();
    eCGuiCursorCache2(eCGuiCursorCache2 const &)             = delete;
    eCGuiCursorCache2 & operator=(eCGuiCursorCache2 const &) = delete;
    virtual ~eCGuiCursorCache2();

public:
    // The deferred cursor of the lower-cased name with a new reference,
    // made when absent; null for an empty name.
    eCDeferredGuiCursor2 * QueryCursor(char const * a_pcName);
    eCDeferredGuiCursor2 * QueryCursor(TSWChar const * a_pName);
    // Unless the type is None, the listed cursor of the name; else the raw
    // document name + ".xcur", listed with a sharing type (null when the
    // list refuses it); with a reference.
    eCGuiCursor2 * LoadCursor(char const * a_pcName, eEGuiCache a_enuType);
    eCGuiCursor2 * LoadCursor(TSWChar const * a_pName, eEGuiCache a_enuType);
    // Into the list (which takes a reference) and cached in; false for null,
    // an empty key or a key present.
    bool AddCursor(eCGuiCursor2 * a_pCursor, eEGuiCache a_enuType);
    // Cached out and out of the list; false when the list does not hold it.
    bool UnloadCursor(eCGuiCursor2 * a_pCursor);
    // The listed cursor of the name; no new reference.
    eCGuiCursor2 * FindCursor(char const * a_pcName) const;
    eCGuiCursor2 * FindCursor(TSWChar const * a_pName) const;
    // Lists the raw cursor of the name as permanent unless it is listed.
    void PreloadCursor(char const * a_pcName);
    void PreloadCursor(TSWChar const * a_pName);
    // Unbinds it and removes its entry; it ends here at its last reference.
    bool  RemoveDeferredCursor(eCDeferredGuiCursor2 * a_pDeferred);
    TSI32 GetCursorCount() const { return m_mapCursors.GetCount(); }
    TSI32 GetDeferredCursorCount() const { return m_mapDeferred.GetCount(); }

    // The library: the list refilled from it (last document first), every
    // cursor cached in as permanent. False, and the list as it was, when the
    // library does not load.
    bool LoadResources();
    // Every listed cursor's raw document.
    void SaveResources();
    // Empties the list.
    void UnloadResources();

private:
    friend class eCGuiCursor2;

    eTDocObjectMap<eCGuiCursor2>           m_mapCursors;
    bTStringValMap<eCDeferredGuiCursor2 *> m_mapDeferred;
    // Every cursor cached in here, listed or not: a cache that goes first
    // makes them forget it.
    std::unordered_set<eCGuiCursor2 *> m_setCachedIn;
};

#endif
