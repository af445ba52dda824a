#ifndef TS_WINDOWCACHE2_H_INCLUDED
#define TS_WINDOWCACHE2_H_INCLUDED

// gCWindowCache2<T>: the HUD's windows of one class, taken out of a loaded
// window library and kept by file key (the first of a key wins, walking
// the library from its last document to its first). Loading hides every
// window taken. Visiting goes bucket by bucket in the key table, each
// chain newest first: the order every HUD operation sees the windows in.
// Names are found through an index of the keys made at loading (the
// caches never change afterwards), so a look-up lower-cases the name on
// the stack and makes no string of the base library; the visiting order is
// kept as a list made at loading too, so a visit does not walk the empty
// buckets of the key table.

#include <cstddef>

#include "bedrock/container/array/ts_ptrarray.h"
#include "engine/io/archivesystem/ts_docobjectmap.h"
#include "game_export.h"

// The index of the keys, for windows of any class: a hash table of the
// lower-cased keys, built in the game library so that the standard
// containers it uses are not parsed by every file that includes a cache.
class GAME_EXPORT gCWindowKeyIndex
{
public:
    gCWindowKeyIndex();
    ~gCWindowKeyIndex();
    gCWindowKeyIndex(gCWindowKeyIndex const &)             = delete;
    gCWindowKeyIndex & operator=(gCWindowKeyIndex const &) = delete;

    void Clear();
    // Keeps the first window of a key; a later one of the same key is not
    // taken.
    void Add(char const * a_pcKey, void * a_pWindow);
    // The window of the key (a_uLength characters, lower-cased already);
    // null when there is none.
    void * Find(char const * a_pcKey, std::size_t a_uLength) const;

private:
    struct SMap;
    SMap * m_pMap;
};

template <class T> class gCWindowCache2
{
public:
    gCWindowCache2()                                   = default;
    virtual ~gCWindowCache2()                          = default;
    gCWindowCache2(gCWindowCache2 const &)             = delete;
    gCWindowCache2 & operator=(gCWindowCache2 const &) = delete;

public:
    // Takes every document of class T out of the archive; true.
    bool Load(eCDocArchive & a_Archive)
    {
        m_Index.Clear();
        m_arrOrder.RemoveAll();
        m_mapDocs.ReadDocs(a_Archive, true);
        void * pPosition = m_mapDocs.GetFirstDocPos();
        while (pPosition)
            if (T * pWindow = m_mapDocs.GetNextDoc(pPosition))
                m_arrOrder.Add(pWindow);
        ForEach(
            [this](T * a_pWindow)
            {
                a_pWindow->SetVisible(TSFalse);
                m_Index.Add(a_pWindow->GetFileKey().GetText(), a_pWindow);
            });
        return true;
    }
    void Clear()
    {
        m_Index.Clear();
        m_arrOrder.RemoveAll();
        m_mapDocs.ReleaseAll();
    }
    // The window of the name in any case; null when there is none.
    T * FindByName(bCString const & a_strName) const
    {
        char const * pcName = a_strName.GetText();
        char         acKey[128];
        std::size_t  uLength = 0;
        for (char const * pc = pcName ? pcName : ""; *pc; ++pc, ++uLength)
        {
            // Long names and letters beyond ASCII take the map's own
            // lower-casing.
            if (uLength == sizeof(acKey) || static_cast<unsigned char>(*pc) >= 0x80)
                return m_mapDocs.FindDoc(a_strName);
            acKey[uLength] = *pc >= 'A' && *pc <= 'Z' ? static_cast<char>(*pc - 'A' + 'a') : *pc;
        }
        return static_cast<T *>(m_Index.Find(acKey, uLength));
    }
    TSI32 GetCount() const { return m_mapDocs.GetCount(); }

    // The function with each window, in visiting order.
    template <class F> void ForEach(F && a_Function) const
    {
        for (T * pWindow : m_arrOrder)
            a_Function(pWindow);
    }
    // The first window, in visiting order, the predicate holds for.
    template <class F> T * FindFirst(F && a_Predicate) const
    {
        for (T * pWindow : m_arrOrder)
            if (a_Predicate(pWindow))
                return pWindow;
        return nullptr;
    }

    eTDocObjectMap<T> const & GetMap() const { return m_mapDocs; }

private:
    eTDocObjectMap<T> m_mapDocs;
    gCWindowKeyIndex  m_Index;
    bTPtrArray<T *>   m_arrOrder;
};

#endif
