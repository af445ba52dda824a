#include "game/focus/ts_focusmaps2.h"

#include "engine/io/archivesystem/ts_docarchive.h"

template <typename TDocument, typename THandle>
TDocument * gTFocusHandleMap<TDocument, THandle>::FindDoc(bCString const & a_strName) const
{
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
    if (strKey.IsEmpty() || m_Documents.Find(strKey))
        return false;
    return m_Documents.Add(a_pDocument);
}

template <typename TDocument, typename THandle>
void gTFocusHandleMap<TDocument, THandle>::RemoveDoc(TDocument * a_pDocument)
{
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
        pDocument->SetDeferred(pHandle);
        pHandle->SetDocument(pDocument);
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
        pDocument->ReleaseReference();
        if (!bAdded)
            return false;
    }
    if (pDocument->ReloadRaw())
        return true;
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

template class gTFocusHandleMap<gCFocusCollector2, gCDeferredFocusCollector2>;
template class gTFocusHandleMap<gCFocusIndicator2, gCDeferredFocusIndicator2>;

gCFocusCollectorMap2::~gCFocusCollectorMap2() = default;

gCFocusIndicatorMap2::~gCFocusIndicatorMap2() = default;
