#ifndef TS_WINDOWCACHE2_H_INCLUDED
#define TS_WINDOWCACHE2_H_INCLUDED

// gCWindowCache2<T>: the HUD's windows of one class, taken out of a loaded
// window library and kept by file key (the first of a key wins, walking
// the library from its last document to its first). Loading hides every
// window taken. Visiting goes bucket by bucket in the key table, each
// chain newest first: the order every HUD operation sees the windows in.

#include "engine/io/archivesystem/ts_docobjectmap.h"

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
        m_mapDocs.ReadDocs(a_Archive, true);
        ForEach([](T * a_pWindow) { a_pWindow->SetVisible(TSFalse); });
        return true;
    }
    void  Clear() { m_mapDocs.ReleaseAll(); }
    T *   FindByName(bCString const & a_strName) const { return m_mapDocs.FindDoc(a_strName); }
    TSI32 GetCount() const { return m_mapDocs.GetCount(); }

    // The function with each window, in visiting order.
    template <class F> void ForEach(F && a_Function) const
    {
        void * pPosition = m_mapDocs.GetFirstDocPos();
        while (pPosition)
            if (T * pWindow = m_mapDocs.GetNextDoc(pPosition))
                a_Function(pWindow);
    }
    // The first window, in visiting order, the predicate holds for.
    template <class F> T * FindFirst(F && a_Predicate) const
    {
        void * pPosition = m_mapDocs.GetFirstDocPos();
        while (pPosition)
            if (T * pWindow = m_mapDocs.GetNextDoc(pPosition); pWindow && a_Predicate(pWindow))
                return pWindow;
        return nullptr;
    }

    eTDocObjectMap<T> &       AccessMap() { return m_mapDocs; }
    eTDocObjectMap<T> const & GetMap() const { return m_mapDocs; }

private:
    eTDocObjectMap<T> m_mapDocs;
};

#endif
