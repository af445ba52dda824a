#ifndef TS_HASHMAP_H_INCLUDED
#define TS_HASHMAP_H_INCLUDED

// The hash map behind bTValMap, bTObjMap and the string maps: separate
// chaining over a fixed number of buckets (43 unless set otherwise), never
// rehashed. A key's bucket is g_GetHashValue(key) modulo the bucket count;
// new nodes go to the front of their chain, so a walk visits the buckets in
// order and each chain newest first. The stream form is written in that
// order, which is why the bucket count and the hashes never change.
//
// With few buckets and many entries the chains grow long, so once a map
// holds more than LookupIndexThreshold entries it also files its nodes in a
// look-up index: a private open-addressed table over a prime number of
// slots (at least two per entry, growing with the map), keyed by a hash of
// the whole key (g_GetLookupHash). A slot holds the node and its hash, so a
// probe passes other keys without touching their nodes, and growing the
// index moves slots only (the nodes, spread over the heap, are not visited
// again). The documented chains are doubly linked, so a node leaves its
// chain in O(1). Insert, look-up and removal are then O(1) on average, while
// the buckets, the order within them, and with them every walk and stream
// form stay exactly what the chains alone give.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/container/map/ts_hash.h"
#include "bedrock/container/map/ts_lookupindex.h"

#include "bedrock/container/ts_containermemory.h"
#include "bedrock/container/ts_containerstream.h"
#include <cstring>
#include <type_traits>

class bCIStream;
class bCOStream;

// t_bRawValue: values are plain bytes (value maps: streamed as raw bytes) or
// objects with their own stream form (object maps).
template <typename K, typename V, bool t_bRawValue> class bTHashMap
{
public:
    static constexpr TSI32 DefaultBucketCount = 43;
    // Maps with more entries than this find them through the look-up index.
    static constexpr TSI32 LookupIndexThreshold = 32;
    // Keys that compare equal have equal bytes, so the same bucket: the
    // index then finds a key without its bucket (one hash of the text, not
    // two). Other keys may compare equal across buckets (a property
    // identifier's bucket adds its count), so their bucket is compared too.
    static constexpr bool KeyDecidesBucket = std::is_same_v<K, bCString>;

    struct bSNode
    {
        K        m_Key;
        V        m_Value;
        TSU32    m_u32Bucket;
        TSU32    m_u32IndexHash; // the key's look-up hash, while the map has an index
        bSNode * m_pNext;
        bSNode * m_pPrevious; // the node before in the chain; null at the head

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
        m_pIndex           = a_Other.m_pIndex;
        a_Other.m_i32Count = 0;
        a_Other.m_pIndex   = nullptr;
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
            m_pIndex           = a_Other.m_pIndex;
            a_Other.m_i32Count = 0;
            a_Other.m_pIndex   = nullptr;
        }
        return *this;
    }

    TSI32  GetCount() const { return m_i32Count; }
    TSBool IsEmpty() const { return m_i32Count == 0; }
    TSI32  GetBucketCount() const { return m_arrBuckets.GetCount(); }
    // True while the map finds its entries through the look-up index.
    TSBool HasLookupIndex() const { return m_pIndex != nullptr; }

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
        if constexpr (KeyDecidesBucket)
            if (m_pIndex)
                return FindNode(a_Key, 0, g_GetLookupHash<K>(a_Key));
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
        if constexpr (KeyDecidesBucket)
            if (m_pIndex)
            {
                TSU32 const u32Hash = g_GetLookupHash<K>(a_Key);
                if (bSNode * pNode = FindNode(a_Key, 0, u32Hash))
                    return pNode->m_Value;
                return NewNode(a_Key, GetBucketIndex(a_Key), u32Hash)->m_Value;
            }
        TSU32 const u32Bucket = GetBucketIndex(a_Key);
        TSU32 const u32Hash   = m_pIndex ? g_GetLookupHash<K>(a_Key) : 0;
        if (bSNode * pNode = FindNode(a_Key, u32Bucket, u32Hash))
            return pNode->m_Value;
        return NewNode(a_Key, u32Bucket, u32Hash)->m_Value;
    }
    V & operator[](K const & a_Key) { return AccessAt(a_Key); }
    // Sets the value of the key, adding the entry when it is absent.
    V & SetAt(K const & a_Key, V const & a_Value) { return AccessAt(a_Key) = a_Value; }

    // True when the key was present and its entry is gone.
    TSBool Remove(K const & a_Key)
    {
        if (m_arrBuckets.IsEmpty())
            return TSFalse;
        bSNode * pNode = Find(a_Key);
        if (!pNode)
            return TSFalse;
        Unlink(pNode);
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
            bSNode * pNext    = pAll->m_pNext;
            pAll->m_u32Bucket = GetBucketIndex(pAll->m_Key);
            LinkAtHead(pAll);
            pAll = pNext;
        }
    }

    // Sets the bucket count as SetSize does. It is meant for emptied maps
    // (the admin's working pool map gets 257 this way); entries already in
    // the map are linked into their new buckets, so every look-up still
    // finds them.
    void ResizeBuckets(TSI32 a_iBucketCount) { SetSize(a_iBucketCount); }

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
            AccessAt(Key) = static_cast<V &&>(Value); // std::move, without <utility>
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
    // The node of the key in that bucket: through the index when the map
    // has one (a_u32Hash is then the key's look-up hash; the bucket is not
    // compared where the key decides it), else along the chain. Both find
    // exactly the node the chain walk finds.
    bSNode * FindNode(K const & a_Key, TSU32 a_u32Bucket, TSU32 a_u32Hash) const
    {
        if (m_pIndex)
        {
            bSIndexSlot const * pSlots = IndexSlots();
            TSU32 const         u32End = m_pIndex->m_u32Buckets;
            for (TSU32 i = m_pIndex->GetBucket(a_u32Hash);; i = i + 1 == u32End ? 0 : i + 1)
            {
                bSNode * pNode = pSlots[i].m_pNode;
                if (!pNode)
                    return nullptr;
                if (pSlots[i].m_u32Hash == a_u32Hash && (KeyDecidesBucket || pNode->m_u32Bucket == a_u32Bucket) &&
                    pNode->m_Key == a_Key)
                    return pNode;
            }
        }
        for (bSNode * pNode = m_arrBuckets[static_cast<TSI32>(a_u32Bucket)]; pNode; pNode = pNode->m_pNext)
            if (pNode->m_Key == a_Key)
                return pNode;
        return nullptr;
    }
    bSNode * FindNode(K const & a_Key, TSU32 a_u32Bucket) const
    {
        return FindNode(a_Key, a_u32Bucket, m_pIndex ? g_GetLookupHash<K>(a_Key) : 0);
    }

    // Puts the node at the front of the chain of its bucket.
    void LinkAtHead(bSNode * a_pNode)
    {
        bSNode *& pHead      = m_arrBuckets[static_cast<TSI32>(a_pNode->m_u32Bucket)];
        a_pNode->m_pNext     = pHead;
        a_pNode->m_pPrevious = nullptr;
        if (pHead)
            pHead->m_pPrevious = a_pNode;
        pHead = a_pNode;
    }
    void Unlink(bSNode * a_pNode)
    {
        if (a_pNode->m_pPrevious)
            a_pNode->m_pPrevious->m_pNext = a_pNode->m_pNext;
        else
            m_arrBuckets[static_cast<TSI32>(a_pNode->m_u32Bucket)] = a_pNode->m_pNext;
        if (a_pNode->m_pNext)
            a_pNode->m_pNext->m_pPrevious = a_pNode->m_pPrevious;
        if (m_pIndex)
            IndexUnlink(a_pNode);
    }

    bSNode * NewNode(K const & a_Key, TSU32 a_u32Bucket, TSU32 a_u32Hash)
    {
        void * pMemory = bSContainerMemory::Alloc(sizeof(bSNode), 1);
        if (!pMemory)
            bSContainerMemory::ThrowOutOfMemory();
        bSNode * pNode = ::new (pMemory) bSNode{a_Key, V(), a_u32Bucket, a_u32Hash, nullptr, nullptr};
        LinkAtHead(pNode);
        ++m_i32Count;
        if (m_pIndex)
        {
            // At most half of the slots are used, so that a probe for an
            // absent key ends soon; an index that cannot grow (memory short)
            // still keeps a free slot for every probe to end at.
            if (static_cast<TSU32>(m_i32Count) * 2 > m_pIndex->m_u32Buckets)
                Reindex(TSTrue);
            if (static_cast<TSU32>(m_i32Count) < m_pIndex->m_u32Buckets)
                IndexLink(pNode);
            else
                DropIndex();
        }
        else if (m_i32Count > LookupIndexThreshold)
            Reindex(TSFalse);
        return pNode;
    }

    // One slot of the index: a node (null: free) and its look-up hash.
    struct bSIndexSlot
    {
        bSNode * m_pNode;
        TSU32    m_u32Hash;
    };
    // The index's slots, behind its shape in one block.
    bSIndexSlot * IndexSlots() const { return reinterpret_cast<bSIndexSlot *>(m_pIndex + 1); }
    // Files the node in the first free slot from its hash's home on.
    static void IndexPut(bSIndexShape const & a_Shape, bSIndexSlot * a_pSlots, bSNode * a_pNode, TSU32 a_u32Hash)
    {
        TSU32 i = a_Shape.GetBucket(a_u32Hash);
        while (a_pSlots[i].m_pNode)
            i = i + 1 == a_Shape.m_u32Buckets ? 0 : i + 1;
        a_pSlots[i] = bSIndexSlot{a_pNode, a_u32Hash};
    }
    void IndexLink(bSNode * a_pNode) { IndexPut(*m_pIndex, IndexSlots(), a_pNode, a_pNode->m_u32IndexHash); }
    // Frees the node's slot and shifts back each following slot of the run
    // that may move into the hole (one whose home lies cyclically at or
    // before it), so that no probe stops short of its node.
    void IndexUnlink(bSNode * a_pNode)
    {
        bSIndexSlot * pSlots = IndexSlots();
        TSU32 const   u32End = m_pIndex->m_u32Buckets;
        TSU32         i      = m_pIndex->GetBucket(a_pNode->m_u32IndexHash);
        while (pSlots[i].m_pNode != a_pNode)
            i = i + 1 == u32End ? 0 : i + 1;
        for (TSU32 j = i;;)
        {
            j = j + 1 == u32End ? 0 : j + 1;
            if (!pSlots[j].m_pNode)
                break;
            TSU32 const u32Home = m_pIndex->GetBucket(pSlots[j].m_u32Hash);
            // Distances along the probe order, from the home and the hole.
            TSU32 const u32FromHome = j >= u32Home ? j - u32Home : j + u32End - u32Home;
            TSU32 const u32FromHole = j >= i ? j - i : j + u32End - i;
            if (u32FromHome >= u32FromHole)
            {
                pSlots[i] = pSlots[j];
                i         = j;
            }
        }
        pSlots[i].m_pNode = nullptr;
    }
    // Files every node in a new index of two to four slots per entry (the
    // next prime above twice the count, about twice the last one): the first
    // one (the nodes' hashes are made now, walking the chains), or a larger
    // one the slots of the old index move to as the map grows, without a
    // visit to their nodes. Without memory the map goes on as it was: with
    // its chains alone, or with the index it has.
    void Reindex(TSBool a_bHashed)
    {
        static_assert(sizeof(bSIndexShape) % alignof(bSIndexSlot) == 0, "the slots follow the shape");
        static_assert(sizeof(bSIndexSlot) % sizeof(bSNode *) == 0, "a slot is a whole number of words");
        constexpr TSI32    iShapeWords = static_cast<TSI32>(sizeof(bSIndexShape) / sizeof(bSNode *));
        constexpr TSI32    iSlotWords  = static_cast<TSI32>(sizeof(bSIndexSlot) / sizeof(bSNode *));
        bSIndexShape const Shape       = g_GetIndexShape(2 * static_cast<TSU32>(m_i32Count) + 1);
        if (m_pIndex && Shape.m_u32Buckets <= m_pIndex->m_u32Buckets)
            return;
        void * pBlock = bSContainerMemory::Alloc(sizeof(bSNode *),
                                                 static_cast<TSI32>(Shape.m_u32Buckets) * iSlotWords + iShapeWords);
        if (!pBlock)
            return;
        bSIndexShape * pNew   = ::new (pBlock) bSIndexShape(Shape);
        bSIndexSlot *  pSlots = reinterpret_cast<bSIndexSlot *>(pNew + 1);
        std::memset(static_cast<void *>(pSlots), 0, sizeof(bSIndexSlot) * Shape.m_u32Buckets);
        if (m_pIndex)
        {
            bSIndexSlot const * pOld = IndexSlots();
            for (TSU32 i = 0; i < m_pIndex->m_u32Buckets; ++i)
                if (pOld[i].m_pNode)
                    IndexPut(Shape, pSlots, pOld[i].m_pNode, pOld[i].m_u32Hash);
        }
        else
        {
            for (bSNode * pHead : m_arrBuckets)
                for (bSNode * pNode = pHead; pNode; pNode = pNode->m_pNext)
                {
                    if (!a_bHashed)
                        pNode->m_u32IndexHash = g_GetLookupHash<K>(pNode->m_Key);
                    IndexPut(Shape, pSlots, pNode, pNode->m_u32IndexHash);
                }
        }
        bSContainerMemory::Free(m_pIndex);
        m_pIndex = pNew;
    }
    void DropIndex()
    {
        bSContainerMemory::Free(m_pIndex);
        m_pIndex = nullptr;
    }

    static void DeleteNode(bSNode * a_pNode)
    {
        a_pNode->~bSNode();
        bSContainerMemory::Free(a_pNode);
    }

    void FreeNodes()
    {
        DropIndex();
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
    bSIndexShape *       m_pIndex   = nullptr; // the index's shape and then its slots, or null
};

#endif
