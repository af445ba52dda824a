#ifndef TS_DOCOBJECTMAP_H_INCLUDED
#define TS_DOCOBJECTMAP_H_INCLUDED

// eTDocObjectMap<T>: documents (eCDocObject or derived) by their file key,
// the file title in lower case. The map holds one reference on each entry
// and keeps the order in which the entries were added (the library's
// order). Adding a document whose key is taken replaces that entry in its
// place; a document without a key is refused. Finding is by the lower-case
// key as given (callers lower-case what they look up). Main thread only.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "bedrock/kernel/ts_string.h"

template <typename T> class eTDocObjectMap
{
public:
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
        std::string const Key(strKey.GetText());
        auto const        It = m_mapIndex.find(Key);
        if (It != m_mapIndex.end())
        {
            T *& pSlot = m_arrDocuments[It->second];
            pSlot->ReleaseReference();
            pSlot = a_pDocument;
            return true;
        }
        m_mapIndex.emplace(Key, m_arrDocuments.size());
        m_arrDocuments.push_back(a_pDocument);
        return true;
    }
    // Releases the entry of the key; false when there is none.
    bool Remove(bCString const & a_strKey)
    {
        auto const It = m_mapIndex.find(std::string(a_strKey.GetText()));
        if (It == m_mapIndex.end())
            return false;
        std::size_t const iIndex    = It->second;
        T *               pDocument = m_arrDocuments[iIndex];
        m_mapIndex.erase(It);
        m_arrDocuments.erase(m_arrDocuments.begin() + static_cast<std::ptrdiff_t>(iIndex));
        for (auto & Entry : m_mapIndex)
            if (Entry.second > iIndex)
                --Entry.second;
        pDocument->ReleaseReference();
        return true;
    }
    void RemoveAll()
    {
        std::vector<T *> arrDocuments;
        arrDocuments.swap(m_arrDocuments);
        m_mapIndex.clear();
        for (T * pDocument : arrDocuments)
            pDocument->ReleaseReference();
    }
    T * Find(bCString const & a_strKey) const
    {
        if (m_arrDocuments.empty())
            return nullptr;
        auto const It = m_mapIndex.find(std::string(a_strKey.GetText()));
        return It == m_mapIndex.end() ? nullptr : m_arrDocuments[It->second];
    }
    TSI32 GetCount() const { return static_cast<TSI32>(m_arrDocuments.size()); }
    bool  IsEmpty() const { return m_arrDocuments.empty(); }
    // In the order of adding; null out of range.
    T * GetAt(TSI32 a_iIndex) const
    {
        if (a_iIndex < 0 || a_iIndex >= GetCount())
            return nullptr;
        return m_arrDocuments[static_cast<std::size_t>(a_iIndex)];
    }
    typename std::vector<T *>::const_iterator begin() const { return m_arrDocuments.begin(); }
    typename std::vector<T *>::const_iterator end() const { return m_arrDocuments.end(); }

private:
    std::vector<T *>                             m_arrDocuments;
    std::unordered_map<std::string, std::size_t> m_mapIndex;
};

#endif
