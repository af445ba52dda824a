/*
 * Keeps the loaded focus documents findable by key and ties them to the handles or the
 * current-mode pointer that refer to them. Reading an archive fills a map from scratch, and a
 * changed file reloads one document in place or drops it when the reload fails. Neither kind of
 * reference may outlast the document's place in the map, so each path that removes documents first
 * clears what points at them. The mode map also passes the per-frame calls on to the current mode.
 */
#include "game/focus/ts_focusmaps2.h"

#include "engine/io/archivesystem/ts_docarchive.h"

template <typename TDocument, typename THandle>
TDocument * gTFocusHandleMap<TDocument, THandle>::FindDoc(bCString const & a_strName) const
{
    // Only the name asked for is lowered. AddDoc stores under GetFileKey as it comes, so the
    // lookup relies on those keys being lower-case.
    bCString strKey(a_strName);
    strKey.MakeLower();
    return m_Documents.Find(strKey);
}

template <typename TDocument, typename THandle>
bool gTFocusHandleMap<TDocument, THandle>::AddDoc(TDocument * a_pDocument)
{
    if (!a_pDocument)
        return false;
    bCString const strKey = a_pDocument->GetFileKey();
    // An empty or taken key is refused and the stored document stays. ReadFromArchive builds on
    // this: with keys x, y, x it adds index 2, then 1, and index 0 is turned away.
    if (strKey.IsEmpty() || m_Documents.Find(strKey))
        return false;
    return m_Documents.Add(a_pDocument);
}

template <typename TDocument, typename THandle>
void gTFocusHandleMap<TDocument, THandle>::RemoveDoc(TDocument * a_pDocument)
{
    // The handles must forget the document before the map lets go of it, since that may end its
    // life and leave them pointing at nothing.
    m_Handles.ForgetDocument(a_pDocument);
    m_Documents.Remove(a_pDocument->GetFileKey());
}

template <typename TDocument, typename THandle> void gTFocusHandleMap<TDocument, THandle>::BindDeferred()
{
    for (TDocument * pDocument : m_Documents)
    {
        THandle * pHandle = m_Handles.GetDeferred(pDocument->GetFileKey());
        if (!pHandle)
            continue;
        // The link is made in both directions: the document learns its handle and the handle its
        // document.
        pDocument->SetDeferred(pHandle);
        pHandle->SetDocument(pDocument);
        // Gives back the reference that GetDeferred handed to the caller; without this, each
        // binding would leave one reference too many on the handle.
        pHandle->Release();
    }
}

template <typename TDocument, typename THandle>
void gTFocusHandleMap<TDocument, THandle>::ReadFromArchive(eCDocArchive const & a_Archive)
{
    Clear();
    bTRefPropertyArray<eCDocObject *> const & arrDocuments = a_Archive.GetDocuments();
    // From the last: a key already taken is a later document's.
    for (TSI32 i = arrDocuments.GetCount(); i-- > 0;)
    {
        eCDocObject * pDocument = arrDocuments[i];
        // An archive can hold documents of several families, so the type test has to come before
        // the cast.
        if (pDocument && pDocument->IsKindOf(&TDocument::GetThisType()))
            AddDoc(static_cast<TDocument *>(pDocument));
    }
    BindDeferred();
}

template <typename TDocument, typename THandle>
bool gTFocusHandleMap<TDocument, THandle>::OnFileChanged(bCString const & a_strTitle)
{
    TDocument * pDocument = FindDoc(a_strTitle);
    if (!pDocument)
    {
        pDocument = static_cast<TDocument *>(TDocument::CreateObject());
        if (!pDocument)
            return false;
        pDocument->SetFileTitleA(a_strTitle);
        bool const bAdded = AddDoc(pDocument);
        // Gives up the reference from creation. After a successful add the map keeps the document
        // alive for the reload below; after a failed one the pointer is not used again.
        pDocument->ReleaseReference();
        if (!bAdded)
            return false;
    }
    if (pDocument->ReloadRaw())
        return true;
    // The title is looked up afresh, so the removal acts on what the map holds now and not on the
    // pointer taken before the reload.
    if (TDocument * pFound = FindDoc(a_strTitle))
        RemoveDoc(pFound);
    return false;
}

template <typename TDocument, typename THandle> void gTFocusHandleMap<TDocument, THandle>::Clear()
{
    for (TDocument * pDocument : m_Documents)
        m_Handles.ForgetDocument(pDocument);
    m_Documents.RemoveAll();
}

// The template bodies live in this file and the header declares these two instantiations extern,
// so a further document and handle pair needs its own line here.
template class gTFocusHandleMap<gCFocusCollector2, gCDeferredFocusCollector2>;
template class gTFocusHandleMap<gCFocusIndicator2, gCDeferredFocusIndicator2>;

gCFocusCollectorMap2::~gCFocusCollectorMap2() = default;

gCFocusIndicatorMap2::~gCFocusIndicatorMap2() = default;

gCFocusModeMap2::gCFocusModeMap2() = default;

gCFocusModeMap2::~gCFocusModeMap2()
{
    // Runs while the documents still exist, because the current mode is deactivated through its
    // pointer.
    Clear();
}

bCString gCFocusModeMap2::GetFocusMode() const
{
    return m_pCurrent ? m_pCurrent->GetFileKey() : bCString();
}

gCFocusMode2 * gCFocusModeMap2::FindDoc(bCString const & a_strName) const
{
    bCString strKey(a_strName);
    strKey.MakeLower();
    return m_Documents.Find(strKey);
}

bool gCFocusModeMap2::SetFocusMode(bCString const & a_strName)
{
    gCFocusMode2 * pMode = FindDoc(a_strName);
    if (!pMode)
        return false;
    // Documents are compared, not names, so asking for the current mode in different letter case
    // does not restart its indicators.
    if (pMode == m_pCurrent)
        return true;
    if (m_pCurrent)
        m_pCurrent->Deactivate();
    m_pCurrent = pMode;
    m_pCurrent->Activate();
    return true;
}

void gCFocusModeMap2::CollectFocus(gSFocusContext const & a_Context, bTObjArray<gSFocusCandidate> & a_arrCandidates)
{
    // Without a current mode the caller's array is left as it was passed in, not emptied.
    if (m_pCurrent)
        m_pCurrent->CollectFocus(a_Context, a_arrCandidates);
}

void gCFocusModeMap2::CollectTargets(gSFocusContext const & a_Context, bTObjArray<gSTargetCandidate> & a_arrCandidates)
{
    if (m_pCurrent)
        m_pCurrent->CollectTargets(a_Context, a_arrCandidates);
}

void gCFocusModeMap2::SetFocusCandidate(gSFocusCandidate const & a_Candidate)
{
    if (m_pCurrent)
        m_pCurrent->SetFocusCandidate(a_Candidate);
}

void gCFocusModeMap2::SetTargetCandidate(gSTargetCandidate const & a_Candidate)
{
    if (m_pCurrent)
        m_pCurrent->SetTargetCandidate(a_Candidate);
}

void gCFocusModeMap2::OnPostRender()
{
    if (m_pCurrent)
        m_pCurrent->OnPostRender();
}

void gCFocusModeMap2::ReadFromArchive(eCDocArchive const & a_Archive)
{
    // The pointer holds no reference, so it is cleared before RemoveAll can destroy the mode it
    // names.
    m_pCurrent = nullptr;
    m_Documents.RemoveAll();
    bTRefPropertyArray<eCDocObject *> const & arrDocuments = a_Archive.GetDocuments();
    // From the last: a key already taken is a later document's.
    for (TSI32 i = arrDocuments.GetCount(); i-- > 0;)
    {
        eCDocObject * pDocument = arrDocuments[i];
        if (!pDocument || !pDocument->IsKindOf(&gCFocusMode2::GetThisType()))
            continue;
        bCString const strKey = pDocument->GetFileKey();
        if (!strKey.IsEmpty() && !m_Documents.Find(strKey))
            m_Documents.Add(static_cast<gCFocusMode2 *>(pDocument));
    }
}

bool gCFocusModeMap2::OnFileChanged(bCString const & a_strTitle)
{
    gCFocusMode2 * pMode = FindDoc(a_strTitle);
    if (!pMode)
    {
        pMode = static_cast<gCFocusMode2 *>(gCFocusMode2::CreateObject());
        if (!pMode)
            return false;
        pMode->SetFileTitleA(a_strTitle);
        // FindDoc has just found nothing under this title, so only the empty key is tested before
        // the add.
        bool const bAdded = !pMode->GetFileKey().IsEmpty() && m_Documents.Add(pMode);
        pMode->ReleaseReference();
        if (!bAdded)
            return false;
    }
    // The reload replaces the lists: the indicators of the old lists let go,
    // those of the new ones start.
    bool const bCurrent = pMode == m_pCurrent;
    if (bCurrent)
        pMode->Deactivate();
    if (pMode->ReloadRaw())
    {
        if (bCurrent)
            pMode->Activate();
        return true;
    }
    if (gCFocusMode2 * pFound = FindDoc(a_strTitle))
    {
        // The mode was already deactivated before the reload, so clearing the pointer is enough
        // here.
        if (pFound == m_pCurrent)
            m_pCurrent = nullptr;
        m_Documents.Remove(pFound->GetFileKey());
    }
    return false;
}

void gCFocusModeMap2::ResetCurrentMode()
{
    if (gCFocusMode2 * pCurrent = m_pCurrent)
    {
        // Cleared first, so that code reached from Deactivate already sees no current mode and a
        // nested reset does nothing.
        m_pCurrent = nullptr;
        pCurrent->Deactivate();
    }
}

void gCFocusModeMap2::Clear()
{
    ResetCurrentMode();
    m_Documents.RemoveAll();
}
