#ifndef TS_FOCUSMAPS2_H_INCLUDED
#define TS_FOCUSMAPS2_H_INCLUDED

// gCFocusCollectorMap2 and gCFocusIndicatorMap2: the loaded collector
// (indicator) documents by key, and the table of deferred handles through
// which modes reach them by name. A handle outlives its document's stay in
// the map only with a null document: whenever a document leaves (a failed
// reload, the library read again, Clear, the map's end), the handles that
// named it forget it. Clear keeps the handles.
//
// gCFocusModeMap2: the mode documents and the current mode (not counted),
// chosen by name. The current mode never outlives its stay in the map: a
// mode that leaves while current is deactivated first (Clear, the map's
// end, a reload that fails), so that its indicators let go of what they
// hold. Reading the library anew drops the current mode without
// Deactivate. A reload of the current mode deactivates it before and
// activates it again after. Main thread only.

#include "engine/io/archivesystem/ts_docobjectmap.h"
#include "game/focus/ts_focuscollector2.h"
#include "game/focus/ts_focusdeferred2.h"
#include "game/focus/ts_focusindicator2.h"
#include "game/focus/ts_focusmode2.h"
#include "game_export.h"

class eCDocArchive;

template <typename TDocument, typename THandle> class gTFocusHandleMap
{
public:
    gTFocusHandleMap() = default;
    virtual ~gTFocusHandleMap() { Clear(); }
    gTFocusHandleMap(gTFocusHandleMap const &)             = delete;
    gTFocusHandleMap & operator=(gTFocusHandleMap const &) = delete;

public:
    // The handle of the name with one reference for the caller; null for an
    // empty name.
    THandle * GetDeferred(bCString const & a_strName) { return m_Handles.GetDeferred(a_strName); }
    // Removes and destroys the very handle.
    void CacheOut(THandle const * a_pHandle) { m_Handles.CacheOut(a_pHandle); }
    // Binds every stored document to the handle of its key.
    void BindDeferred();
    // The documents of the family in the archive (the last of one key wins),
    // then bound.
    void ReadFromArchive(eCDocArchive const & a_Archive);
    // Reads the raw file of the title again into its document, making a
    // document of the family base when none has the title. False (and the
    // document removed) when the file does not read.
    bool OnFileChanged(bCString const & a_strTitle);
    void Clear();

    TDocument *                         FindDoc(bCString const & a_strName) const;
    eTDocObjectMap<TDocument> const &   GetDocuments() const { return m_Documents; }
    gTFocusHandleTable<THandle> const & GetHandles() const { return m_Handles; }

private:
    bool AddDoc(TDocument * a_pDocument);
    void RemoveDoc(TDocument * a_pDocument);

private:
    eTDocObjectMap<TDocument>   m_Documents;
    gTFocusHandleTable<THandle> m_Handles;
};

extern template class GAME_EXPORT gTFocusHandleMap<gCFocusCollector2, gCDeferredFocusCollector2>;
extern template class GAME_EXPORT gTFocusHandleMap<gCFocusIndicator2, gCDeferredFocusIndicator2>;

class GAME_EXPORT gCFocusCollectorMap2 : public gTFocusHandleMap<gCFocusCollector2, gCDeferredFocusCollector2>
{
public:
    ~gCFocusCollectorMap2() override;
};

class GAME_EXPORT gCFocusIndicatorMap2 : public gTFocusHandleMap<gCFocusIndicator2, gCDeferredFocusIndicator2>
{
public:
    ~gCFocusIndicatorMap2() override;
};

class GAME_EXPORT gCFocusModeMap2
{
public:
    gCFocusModeMap2();
    virtual ~gCFocusModeMap2();
    gCFocusModeMap2(gCFocusModeMap2 const &)             = delete;
    gCFocusModeMap2 & operator=(gCFocusModeMap2 const &) = delete;

public:
    // The current mode's key; "" without one.
    bCString GetFocusMode() const;
    // False for an unknown name (the current mode stays); true and nothing
    // else for the current one; otherwise the old mode is deactivated and
    // the new one activated.
    bool           SetFocusMode(bCString const & a_strName);
    gCFocusMode2 * GetCurrentMode() const { return m_pCurrent; }
    // No mode current any more; the one that was is deactivated first.
    void ResetCurrentMode();

    void CollectFocus(gSFocusContext const & a_Context, bTObjArray<gSFocusCandidate> & a_arrCandidates);
    void CollectTargets(gSFocusContext const & a_Context, bTObjArray<gSTargetCandidate> & a_arrCandidates);
    void SetFocusCandidate(gSFocusCandidate const & a_Candidate);
    void SetTargetCandidate(gSTargetCandidate const & a_Candidate);
    void OnPostRender();

    void ReadFromArchive(eCDocArchive const & a_Archive);
    bool OnFileChanged(bCString const & a_strTitle);
    void Clear();

    gCFocusMode2 *                       FindDoc(bCString const & a_strName) const;
    eTDocObjectMap<gCFocusMode2> const & GetDocuments() const { return m_Documents; }

private:
    gCFocusMode2 *               m_pCurrent = nullptr;
    eTDocObjectMap<gCFocusMode2> m_Documents;
};

#endif
