#ifndef TS_HASHMAP_H_INCLUDED
#define TS_HASHMAP_H_INCLUDED

// The hash map behind bTValMap, bTObjMap and the string maps: separate
// chaining over a fixed number of buckets (43 unless set otherwise), never
// rehashed. A key's bucket is g_GetHashValue(key) modulo the bucket count;
// new nodes go to the front of their chain, so a walk visits the buckets in
// order and each chain newest first. The stream form is written in that
// order, which is why the bucket count and the hashes never change.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/container/map/ts_hash.h"
#include "bedrock/container/ts_containermemory.h"
#include "bedrock/container/ts_containerstream.h"

class bCIStream;
class bCOStream;

// t_bRawValue: values are plain bytes (value maps: streamed as raw bytes) or
// objects with their own stream form (object maps).
template <typename K, typename V, bool t_bRawValue> class bTHashMap
{
public:
    static constexpr TSI32 DefaultBucketCount = 43;

    struct bSNode
    {
        K        m_Key;
        V        m_Value;
        TSU32    m_u32Bucket;
        bSNode * m_pNext;

        K const & GetKey() const { return m_Key; }
        V &       GetValue() { return m_Value; }
        V const & GetValue() const { return m_Value; }
    };

    // A walk position: the map, the bucket index and the node (null at the
    // end). The end position is (map, bucket count, null). Removing the
    // entry at a position makes that position unusable.
    template <typename Map, typename Node> class bTPosition
    {
    public:
        bTPosition() = default;
        bTPosition(Map * a_pMap, TSI32 a_iBucket, Node * a_pNode)
            : m_pMap(a_pMap), m_iBucket(a_iBucket), m_pNode(a_pNode)
        {
        }
        // Positions of a mutable map convert to read-only ones.
        template <typename M2, typename N2>
        bTPosition(bTPosition<M2, N2> const & a_Other)
            : m_pMap(a_Other.GetMap()), m_iBucket(a_Other.GetBucket()), m_pNode(a_Other.GetNode())
        {
        }

        Map *  GetMap() const { return m_pMap; }
        TSI32  GetBucket() const { return m_iBucket; }
        Node * GetNode() const { return m_pNode; }
        auto & GetKey() const { return m_pNode->m_Key; }
        auto & GetValue() const { return m_pNode->m_Value; }
        Node & operator*() const { return *m_pNode; }
        Node * operator->() const { return m_pNode; }

        bTPosition & operator++()
        {
            *this = m_pMap->Advance(*this);
            return *this;
        }
        bool operator==(bTPosition const & a_Other) const
        {
            return m_pMap == a_Other.m_pMap && m_iBucket == a_Other.m_iBucket && m_pNode == a_Other.m_pNode;
        }
        bool operator!=(bTPosition const & a_Other) const { return !(*this == a_Other); }

    private:
        Map *  m_pMap    = nullptr;
        TSI32  m_iBucket = 0;
        Node * m_pNode   = nullptr;
    };
    using bCIterator      = bTPosition<bTHashMap, bSNode>;
    using bCConstIterator = bTPosition<bTHashMap const, bSNode const>;

public:
    bTHashMap() { SetSize(DefaultBucketCount); }
    bTHashMap(bTHashMap const & a_Other) : bTHashMap() { CopyFrom(a_Other); }
    bTHashMap(bTHashMap && a_Other) noexcept
    {
        m_arrBuckets.Swap(a_Other.m_arrBuckets);
        m_i32Count         = a_Other.m_i32Count;
        a_Other.m_i32Count = 0;
    }
    ~bTHashMap() { FreeNodes(); }

    bTHashMap & operator=(bTHashMap const & a_Other)
    {
        if (this != &a_Other)
            CopyFrom(a_Other);
        return *this;
    }
    bTHashMap & operator=(bTHashMap && a_Other) noexcept
    {
        if (this != &a_Other)
        {
            FreeNodes();
            m_arrBuckets.RemoveAll();
            m_arrBuckets.Swap(a_Other.m_arrBuckets);
            m_i32Count         = a_Other.m_i32Count;
            a_Other.m_i32Count = 0;
        }
        return *this;
    }

    TSI32  GetCount() const { return m_i32Count; }
    TSBool IsEmpty() const { return m_i32Count == 0; }
    TSI32  GetBucketCount() const { return m_arrBuckets.GetCount(); }

    // The bucket a key lands in with the current bucket count (at least 1).
    TSU32 GetBucketIndex(K const & a_Key) const
    {
        return g_GetHashValue<K>(a_Key) % static_cast<TSU32>(m_arrBuckets.GetCount());
    }

    // The node of the key, or null.
    bSNode * Find(K const & a_Key)
    {
        if (m_arrBuckets.IsEmpty())
            return nullptr;
        return FindNode(a_Key, GetBucketIndex(a_Key));
    }
    bSNode const * Find(K const & a_Key) const { return const_cast<bTHashMap *>(this)->Find(a_Key); }
    // True and a copy of the value when the key is present.
    TSBool Lookup(K const & a_Key, V & a_Value) const
    {
        bSNode const * pNode = Find(a_Key);
        if (!pNode)
            return TSFalse;
        a_Value = pNode->m_Value;
        return TSTrue;
    }
    TSBool Contains(K const & a_Key) const { return Find(a_Key) != nullptr; }

    // The value of the key; a new entry (default value) when it is absent.
    V & AccessAt(K const & a_Key)
    {
        if (m_arrBuckets.IsEmpty()) // moved from
            SetSize(DefaultBucketCount);
        TSU32 const u32Bucket = GetBucketIndex(a_Key);
        if (bSNode * pNode = FindNode(a_Key, u32Bucket))
            return pNode->m_Value;
        return NewNode(a_Key, u32Bucket)->m_Value;
    }
    V & operator[](K const & a_Key) { return AccessAt(a_Key); }
    // Sets the value of the key, adding the entry when it is absent.
    V & SetAt(K const & a_Key, V const & a_Value) { return AccessAt(a_Key) = a_Value; }

    // True when the key was present and its entry is gone.
    TSBool Remove(K const & a_Key)
    {
        if (m_arrBuckets.IsEmpty())
            return TSFalse;
        TSU32 const u32Bucket = GetBucketIndex(a_Key);
        bSNode **   ppLink    = &m_arrBuckets[static_cast<TSI32>(u32Bucket)];
        while (*ppLink && !((*ppLink)->m_Key == a_Key))
            ppLink = &(*ppLink)->m_pNext;
        bSNode * pNode = *ppLink;
        if (!pNode)
            return TSFalse;
        *ppLink = pNode->m_pNext;
        DeleteNode(pNode);
        --m_i32Count;
        return TSTrue;
    }

    // Destroys every entry and starts again with 43 empty buckets.
    void RemoveAll()
    {
        FreeNodes();
        m_arrBuckets.RemoveAll();
        SetSize(DefaultBucketCount);
    }

    // Sets the number of buckets (at least 1). Entries already in the map
    // are linked into their new buckets, so none is lost.
    void SetSize(TSI32 a_iBucketCount)
    {
        if (a_iBucketCount < 1)
            a_iBucketCount = 1;
        bSNode * pAll = nullptr;
        for (bSNode * pHead : m_arrBuckets)
            while (pHead)
            {
                bSNode * pNext = pHead->m_pNext;
                pHead->m_pNext = pAll;
                pAll           = pHead;
                pHead          = pNext;
            }
        m_arrBuckets.SetCountExact(a_iBucketCount);
        for (bSNode *& pHead : m_arrBuckets)
            pHead = nullptr;
        while (pAll)
        {
            bSNode * pNext                                      = pAll->m_pNext;
            pAll->m_u32Bucket                                   = GetBucketIndex(pAll->m_Key);
            pAll->m_pNext                                       = m_arrBuckets[static_cast<TSI32>(pAll->m_u32Bucket)];
            m_arrBuckets[static_cast<TSI32>(pAll->m_u32Bucket)] = pAll;
            pAll                                                = pNext;
        }
    }

    // Walking: bucket by bucket, each chain newest first.
    bCIterator      Begin() { return First<bCIterator>(this); }
    bCConstIterator Begin() const { return First<bCConstIterator>(this); }
    bCIterator      End() { return bCIterator(this, GetBucketCount(), nullptr); }
    bCConstIterator End() const { return bCConstIterator(this, GetBucketCount(), nullptr); }
    bCIterator      begin() { return Begin(); }
    bCIterator      end() { return End(); }
    bCConstIterator begin() const { return Begin(); }
    bCConstIterator end() const { return End(); }

    template <typename Position> Position Advance(Position const & a_Position) const
    {
        if (!a_Position.GetNode())
            return a_Position;
        if (a_Position.GetNode()->m_pNext)
            return Position(a_Position.GetMap(), a_Position.GetBucket(), a_Position.GetNode()->m_pNext);
        return Next<Position>(a_Position.GetMap(), a_Position.GetBucket() + 1);
    }

    // Stream form: u8 version 1, u32 entry count, then every entry in walk
    // order as the key in its stream form and the value (value maps: its raw
    // bytes; object maps: its own stream form).
    void Write(bCOStream & a_Stream) const
    {
        bSContainerStream::WriteHeader(a_Stream, m_i32Count);
        for (bSNode const & Node : *this)
        {
            Node.m_Key >> a_Stream;
            if constexpr (t_bRawValue)
                bSContainerStream::WriteRaw(a_Stream, &Node.m_Value, sizeof(V));
            else
                Node.m_Value >> a_Stream;
        }
    }
    // Reads the stream form into an emptied map with 43 buckets; a key that
    // occurs twice keeps its last value. A count the stream cannot hold or a
    // short entry leaves the map empty and the stream failed.
    TSBool Read(bCIStream & a_Stream)
    {
        RemoveAll();
        TSI32 iCount = 0;
        if (!bSContainerStream::ReadHeader(a_Stream, t_bRawValue ? sizeof(V) + 1 : 1, iCount))
            return TSFalse;
        for (TSI32 i = 0; i < iCount; ++i)
        {
            K Key{};
            V Value{};
            Key << a_Stream;
            if constexpr (t_bRawValue)
                bSContainerStream::ReadRaw(a_Stream, &Value, sizeof(V));
            else
                Value << a_Stream;
            if (bSContainerStream::IsFailed(a_Stream))
            {
                RemoveAll();
                return TSFalse;
            }
            AccessAt(Key) = std::move(Value);
        }
        return TSTrue;
    }
    bCOStream & operator>>(bCOStream & a_Stream) const
    {
        Write(a_Stream);
        return a_Stream;
    }
    bCIStream & operator<<(bCIStream & a_Stream)
    {
        Read(a_Stream);
        return a_Stream;
    }

private:
    bSNode * FindNode(K const & a_Key, TSU32 a_u32Bucket) const
    {
        for (bSNode * pNode = m_arrBuckets[static_cast<TSI32>(a_u32Bucket)]; pNode; pNode = pNode->m_pNext)
            if (pNode->m_Key == a_Key)
                return pNode;
        return nullptr;
    }

    bSNode * NewNode(K const & a_Key, TSU32 a_u32Bucket)
    {
        void * pMemory = bSContainerMemory::Alloc(sizeof(bSNode), 1);
        if (!pMemory)
            bSContainerMemory::ThrowOutOfMemory();
        bSNode * pNode = ::new (pMemory) bSNode{a_Key, V(), a_u32Bucket, m_arrBuckets[static_cast<TSI32>(a_u32Bucket)]};
        m_arrBuckets[static_cast<TSI32>(a_u32Bucket)] = pNode;
        ++m_i32Count;
        return pNode;
    }

    static void DeleteNode(bSNode * a_pNode)
    {
        a_pNode->~bSNode();
        bSContainerMemory::Free(a_pNode);
    }

    void FreeNodes()
    {
        for (bSNode *& pHead : m_arrBuckets)
        {
            while (pHead)
            {
                bSNode * pNext = pHead->m_pNext;
                DeleteNode(pHead);
                pHead = pNext;
            }
        }
        m_i32Count = 0;
    }

    template <typename Position, typename Map> static Position Next(Map * a_pMap, TSI32 a_iBucket)
    {
        TSI32 const iBuckets = a_pMap->GetBucketCount();
        for (; a_iBucket < iBuckets; ++a_iBucket)
            if (bSNode * pHead = a_pMap->m_arrBuckets[a_iBucket])
                return Position(a_pMap, a_iBucket, pHead);
        return Position(a_pMap, iBuckets, nullptr);
    }
    template <typename Position, typename Map> static Position First(Map * a_pMap)
    {
        if (a_pMap->m_i32Count == 0)
            return Position(a_pMap, a_pMap->GetBucketCount(), nullptr);
        return Next<Position>(a_pMap, 0);
    }

    // Copies entry by entry in walk order, into 43 fresh buckets.
    void CopyFrom(bTHashMap const & a_Other)
    {
        RemoveAll();
        for (bSNode const & Node : a_Other)
            AccessAt(Node.m_Key) = Node.m_Value;
    }

    bTValArray<bSNode *> m_arrBuckets;
    TSI32                m_i32Count = 0;
};

#endif
