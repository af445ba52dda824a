#ifndef TS_DOCOBJECTMAP_H_INCLUDED
#define TS_DOCOBJECTMAP_H_INCLUDED

// eTDocObjectMap<T>: documents (eCDocObject or derived) by their file key,
// the file title in lower case. The map holds one reference on each entry.
// Main thread only.
//
// One container, two views of the same entries:
// - the key table: 43 buckets (the key's text hash modulo 43), a new entry
//   at the front of its bucket's chain, never rehashed; positions
//   (GetFirstDocPos / GetNextDoc, "all bits set" before the first entry)
//   walk it bucket by bucket, each chain newest first;
// - the order of adding, which begin/end and GetAt walk (a library's
//   order).
//
// Two sets of operations share them. Add replaces the entry of a taken key
// in its place and Find takes the key as given (callers lower-case it);
// AddDoc refuses a taken key and FindDoc lower-cases the name. RemoveDoc,
// a failed ReloadDoc and ReleaseAll tell the leave hook, when one is set,
// about every document before the map's reference goes, so that whatever
// points at a document can let go of it.

#include <cstddef>
#include <cstdint>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/map/ts_stringmap.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/io/archivesystem/ts_docarchive.h"

template <typename T> class eTDocObjectMap
{
public:
    // Called with a document that leaves the map, while it still holds it.
    typedef void (*FLeaveHook)(T * a_pDocument, void * a_pContext);

    eTDocObjectMap() = default;
    ~eTDocObjectMap() { RemoveAll(); }
    eTDocObjectMap(eTDocObjectMap const &)             = delete;
    eTDocObjectMap & operator=(eTDocObjectMap const &) = delete;

public:
    // Takes a reference; false for null or an empty key.
    bool Add(T * a_pDocument)
    {
        if (!a_pDocument)
            return false;
        bCString const strKey = a_pDocument->GetFileKey();
        if (strKey.IsEmpty())
            return false;
        a_pDocument->AddReference();
        T *& pSlot = m_mapKeys.AccessAt(strKey);
        if (pSlot)
        {
            for (T *& pListed : m_arrDocuments)
                if (pListed == pSlot)
                    pListed = a_pDocument;
            T * pOld = pSlot;
            pSlot    = a_pDocument;
            pOld->ReleaseReference();
            return true;
        }
        pSlot = a_pDocument;
        m_arrDocuments.Add(a_pDocument);
        return true;
    }
    // Releases the entry of the key; false when there is none.
    bool Remove(bCString const & a_strKey)
    {
        T * pDocument = nullptr;
        if (!m_mapKeys.Lookup(a_strKey, pDocument))
            return false;
        Unlist(a_strKey, pDocument);
        pDocument->ReleaseReference();
        return true;
    }
    void RemoveAll()
    {
        bTPtrArray<T *> arrDocuments;
        arrDocuments.Swap(m_arrDocuments);
        m_mapKeys.RemoveAll();
        for (T * pDocument : arrDocuments)
            pDocument->ReleaseReference();
    }
    T * Find(bCString const & a_strKey) const
    {
        T * pDocument = nullptr;
        return m_mapKeys.Lookup(a_strKey, pDocument) ? pDocument : nullptr;
    }
    TSI32 GetCount() const { return m_arrDocuments.GetCount(); }
    bool  IsEmpty() const { return m_arrDocuments.IsEmpty(); }
    // In the order of adding; null out of range.
    T * GetAt(TSI32 a_iIndex) const
    {
        if (a_iIndex < 0 || a_iIndex >= GetCount())
            return nullptr;
        return m_arrDocuments[a_iIndex];
    }
    T * const * begin() const { return m_arrDocuments.begin(); }
    T * const * end() const { return m_arrDocuments.end(); }

public:
    // Takes a reference; false for null, an empty key or a key present.
    bool AddDoc(T * a_pDocument)
    {
        if (!a_pDocument)
            return false;
        bCString const strKey = a_pDocument->GetFileKey();
        if (strKey.IsEmpty() || m_mapKeys.Contains(strKey))
            return false;
        a_pDocument->AddReference();
        m_mapKeys.SetAt(strKey, a_pDocument);
        m_arrDocuments.Add(a_pDocument);
        return true;
    }
    // Releases the map's reference; false for null, an empty key, or a key
    // that is absent or holds another document (which stays).
    bool RemoveDoc(T * a_pDocument)
    {
        if (!a_pDocument)
            return false;
        bCString const strKey  = a_pDocument->GetFileKey();
        T *            pListed = nullptr;
        if (strKey.IsEmpty() || !m_mapKeys.Lookup(strKey, pListed) || pListed != a_pDocument)
            return false;
        Leave(a_pDocument);
        Unlist(strKey, a_pDocument);
        a_pDocument->ReleaseReference();
        return true;
    }
    // The document of the name, lower-cased; no new reference.
    T * FindDoc(bCString const & a_strName) const
    {
        bCString strKey(a_strName);
        strKey.MakeLower();
        return Find(strKey);
    }
    // Empties the map, then offers every document of the archive that is a
    // T to AddDoc, from the last to the first (so of several documents of
    // one key the last is kept); with a_bTake each of them also leaves the
    // archive's list.
    void ReadDocs(eCDocArchive & a_Archive, bool a_bTake)
    {
        ReleaseAll();
        bTRefPropertyArray<eCDocObject *> & arrDocuments = a_Archive.GetDocuments();
        for (TSI32 i = arrDocuments.GetCount() - 1; i >= 0; --i)
        {
            eCDocObject * pDocument = arrDocuments[i];
            if (!pDocument || !pDocument->IsKindOf(&T::GetThisType()))
                continue;
            AddDoc(static_cast<T *>(pDocument));
            if (a_bTake)
                arrDocuments.RemoveAt(i);
        }
    }
    // Reads the raw file of the title into its document, made as a plain T
    // and added when the map has none; the document keeps its identity. A
    // failed read removes the document; false then, and for an empty title.
    bool ReloadDoc(bCString const & a_strTitle)
    {
        if (a_strTitle.IsEmpty())
            return false;
        T * pDocument = FindDoc(a_strTitle);
        if (!pDocument)
        {
            pDocument = static_cast<T *>(T::CreateObject());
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
        if (T * pFailed = FindDoc(a_strTitle))
            RemoveDoc(pFailed);
        return false;
    }
    // Releases every document; 43 empty buckets remain.
    void ReleaseAll()
    {
        bTPtrArray<T *> arrDocuments;
        arrDocuments.Swap(m_arrDocuments);
        m_mapKeys.RemoveAll();
        for (T * pDocument : arrDocuments)
            Leave(pDocument);
        for (T * pDocument : arrDocuments)
            pDocument->ReleaseReference();
    }

    void SetLeaveHook(FLeaveHook a_pfnHook, void * a_pContext)
    {
        m_pfnLeave      = a_pfnHook;
        m_pLeaveContext = a_pContext;
    }

    // All bits set (before the first entry) when there are documents, else
    // null.
    void * GetFirstDocPos() const { return m_mapKeys.IsEmpty() ? nullptr : BeforeFirst(); }
    // The document at the position in bucket order (null for a null
    // position); the position moves on, and is null after the last.
    T * GetNextDoc(void *& a_pPosition) const
    {
        if (!a_pPosition)
            return nullptr;
        typename bCKeyMap::bCConstIterator It = m_mapKeys.Begin();
        if (a_pPosition != BeforeFirst())
        {
            auto const * pNode = static_cast<typename bCKeyMap::bSNode const *>(a_pPosition);
            It = typename bCKeyMap::bCConstIterator(&m_mapKeys, static_cast<TSI32>(pNode->m_u32Bucket), pNode);
        }
        if (It == m_mapKeys.End())
        {
            a_pPosition = nullptr;
            return nullptr;
        }
        T * pDocument = It->GetValue();
        ++It;
        a_pPosition = It == m_mapKeys.End() ? nullptr : const_cast<void *>(static_cast<void const *>(It.GetNode()));
        return pDocument;
    }
    TSI32 GetBucketCount() const { return m_mapKeys.GetBucketCount(); }
    // The bucket a key falls into.
    TSU32 GetBucketIndex(bCString const & a_strKey) const { return m_mapKeys.GetBucketIndex(a_strKey); }

private:
    typedef bTStringValMap<T *> bCKeyMap;

    static void * BeforeFirst() { return reinterpret_cast<void *>(UINTPTR_MAX); }
    void          Leave(T * a_pDocument)
    {
        if (m_pfnLeave)
            m_pfnLeave(a_pDocument, m_pLeaveContext);
    }
    void Unlist(bCString const & a_strKey, T * a_pDocument)
    {
        m_mapKeys.Remove(a_strKey);
        m_arrDocuments.Remove(a_pDocument);
    }

    bCKeyMap        m_mapKeys;
    bTPtrArray<T *> m_arrDocuments;
    FLeaveHook      m_pfnLeave      = nullptr;
    void *          m_pLeaveContext = nullptr;
};

#endif
