#ifndef TS_FOCUSDEFERRED2_H_INCLUDED
#define TS_FOCUSDEFERRED2_H_INCLUDED

// The deferred handles through which focus documents reach each other by
// name: a handle lives in its map's handle table under its lower-case name
// and points at the loaded document of that name (null until the library
// binds it, and again once the document leaves its map). Its count is the
// number of holders; the document pointer is not counted. When the last
// holder releases it, the handle is handed to the focus module, which
// removes and destroys it; without a focus module it stays in its table
// with the count 0.
//
// gTFocusHandleTable: the handle table, 43 fixed buckets chosen by the hash
// of the key, a new node at the head of its chain; each node keeps its
// key's whole hash, so that a look-up compares the text of only the nodes
// whose hash is the key's. Main thread only.

#include <array>

#include "bedrock/container/map/ts_hash.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"
#include "game_export.h"

class gCFocusCollector2;
class gCFocusIndicator2;

template <typename TDocument> class gTFocusDeferred
{
public:
    explicit gTFocusDeferred(bCString const & a_strName) : m_strName(a_strName) {}
    virtual ~gTFocusDeferred()                           = default;
    gTFocusDeferred(gTFocusDeferred const &)             = delete;
    gTFocusDeferred & operator=(gTFocusDeferred const &) = delete;

public:
    // The new count.
    TSI32            AddRef() { return ++m_iReferences; }
    TSI32            GetRefCount() const { return m_iReferences; }
    TDocument *      GetDocument() const { return m_pDocument; }
    void             SetDocument(TDocument * a_pDocument) { m_pDocument = a_pDocument; }
    bCString const & GetName() const { return m_strName; }

protected:
    // True when this release took the last holder (the count is then 0).
    bool DropReference()
    {
        if (m_iReferences == 1)
        {
            m_iReferences = 0;
            return true;
        }
        --m_iReferences;
        return false;
    }

private:
    TDocument * m_pDocument   = nullptr;
    TSI32       m_iReferences = 0;
    bCString    m_strName;
};

class GAME_EXPORT gCDeferredFocusCollector2 : public gTFocusDeferred<gCFocusCollector2>
{
public:
    using gTFocusDeferred::gTFocusDeferred;
    ~gCDeferredFocusCollector2() override;
    // At the last holder: hands this handle to the focus module's CacheOut,
    // which may destroy it.
    void Release();
};

class GAME_EXPORT gCDeferredFocusIndicator2 : public gTFocusDeferred<gCFocusIndicator2>
{
public:
    using gTFocusDeferred::gTFocusDeferred;
    ~gCDeferredFocusIndicator2() override;
    void Release();
};

template <typename THandle> class gTFocusHandleTable
{
public:
    static constexpr TSU32 ms_u32BucketCount = 43;

    gTFocusHandleTable() { m_arrBuckets.fill(nullptr); }
    ~gTFocusHandleTable() { RemoveAll(); }
    gTFocusHandleTable(gTFocusHandleTable const &)             = delete;
    gTFocusHandleTable & operator=(gTFocusHandleTable const &) = delete;

public:
    static TSU32 GetBucket(bCString const & a_strKey) { return g_GetHashValue<bCString>(a_strKey) % ms_u32BucketCount; }

    // The handle of the name (lower-cased), made without a document when
    // there is none, with one reference added for the caller; null for an
    // empty name.
    THandle * GetDeferred(bCString const & a_strName)
    {
        if (a_strName.IsEmpty())
            return nullptr;
        bCString strKey(a_strName);
        strKey.MakeLower();
        TSU32 const u32Hash   = g_GetHashValue<bCString>(strKey);
        TSU32 const u32Bucket = u32Hash % ms_u32BucketCount;
        SNode *     pNode     = m_arrBuckets[u32Bucket];
        while (pNode && (pNode->m_u32Hash != u32Hash || pNode->m_strKey != strKey))
            pNode = pNode->m_pNext;
        if (!pNode)
        {
            pNode                   = new SNode{strKey, THandle(strKey), u32Hash, m_arrBuckets[u32Bucket]};
            m_arrBuckets[u32Bucket] = pNode;
            ++m_iCount;
        }
        pNode->m_Handle.AddRef();
        return &pNode->m_Handle;
    }
    // The handle of the name (lower-cased) without adding a reference.
    THandle * Find(bCString const & a_strName) const
    {
        bCString strKey(a_strName);
        strKey.MakeLower();
        TSU32 const u32Hash = g_GetHashValue<bCString>(strKey);
        for (SNode * pNode = m_arrBuckets[u32Hash % ms_u32BucketCount]; pNode; pNode = pNode->m_pNext)
            if (pNode->m_u32Hash == u32Hash && pNode->m_strKey == strKey)
                return &pNode->m_Handle;
        return nullptr;
    }
    // Removes and destroys the node that embeds this very handle; false when
    // no node does.
    bool CacheOut(THandle const * a_pHandle)
    {
        if (!a_pHandle)
            return false;
        SNode ** ppLink = &m_arrBuckets[GetBucket(a_pHandle->GetName())];
        for (; *ppLink; ppLink = &(*ppLink)->m_pNext)
        {
            if (&(*ppLink)->m_Handle != a_pHandle)
                continue;
            SNode * pNode = *ppLink;
            *ppLink       = pNode->m_pNext;
            --m_iCount;
            delete pNode;
            return true;
        }
        return false;
    }
    // Every handle whose document is this one loses it (the document leaves
    // its map).
    template <typename TDocument> void ForgetDocument(TDocument const * a_pDocument)
    {
        ForEach(
            [a_pDocument](THandle & a_Handle)
            {
                if (a_Handle.GetDocument() == a_pDocument)
                    a_Handle.SetDocument(nullptr);
            });
    }
    // In bucket order, each chain from its head.
    template <typename TFunction> void ForEach(TFunction && a_Function) const
    {
        for (SNode * pHead : m_arrBuckets)
            for (SNode * pNode = pHead; pNode; pNode = pNode->m_pNext)
                a_Function(pNode->m_Handle);
    }
    TSI32 GetCount() const { return m_iCount; }
    void  RemoveAll()
    {
        for (SNode *& pHead : m_arrBuckets)
        {
            while (pHead)
            {
                SNode * pNode = pHead;
                pHead         = pNode->m_pNext;
                delete pNode;
            }
        }
        m_iCount = 0;
    }

private:
    struct SNode
    {
        bCString m_strKey;
        THandle  m_Handle;
        TSU32    m_u32Hash;
        SNode *  m_pNext;
    };

    std::array<SNode *, ms_u32BucketCount> m_arrBuckets;
    TSI32                                  m_iCount = 0;
};

#endif
