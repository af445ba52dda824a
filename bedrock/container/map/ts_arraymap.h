#ifndef TS_ARRAYMAP_H_INCLUDED
#define TS_ARRAYMAP_H_INCLUDED

// bTArrayMap<K, V>: a map kept as one array of (key, value) pairs. New keys
// are appended and the pairs are sorted by key lazily, before the next find,
// lookup or removal, so a batch of insertions costs one sort. Callers may
// walk the pairs by index: insertion order until a search, key order after.
//
// The map knows how long the sorted run at the front is: a sort orders only
// the pairs appended behind it and merges them in (one pair appended between
// lookups is placed by a binary search), and a key appended behind the last
// one of a sorted map keeps the map sorted.
//
// Keys are ordered by their three-way Compare member where they have one
// (bCString), else by operator<.
//
// Once the map holds more than LookupIndexThreshold pairs (and its key type
// has a look-up hash that agrees with that order: integers, enumerations,
// pointers, bCString, bCUnicodeString, bCGuid) it also keeps a look-up index
// from key to position. Access, find and removal then take O(1) on average
// instead of a walk of the unsorted pairs or a search by halving; the pairs
// themselves, and so the order a walk by index sees, stay exactly as the
// sorting rule above makes them:
//   - a sort after a few appends places each new pair by halving instead of
//     sorting the whole array;
//   - a removal clears its pair at once but closes the gap only before the
//     map is next used in another way, so a run of removals moves the other
//     pairs once, not once per removal.

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/container/map/ts_hash.h"
#include "bedrock/container/map/ts_lookupindex.h"

template <typename K> int g_CompareMapKeys(K const & a_Left, K const & a_Right)
{
    if constexpr (requires { a_Left.Compare(a_Right); })
    {
        int const iOrder = a_Left.Compare(a_Right);
        return iOrder < 0 ? -1 : (iOrder > 0 ? 1 : 0);
    }
    else
        return a_Left < a_Right ? -1 : (a_Right < a_Left ? 1 : 0);
}

// The look-up hash an array map files a key under: keys that its order
// finds equal must hash alike. Key types without one keep the search by
// halving and the walk of unsorted pairs.
template <typename K> struct bTArrayMapKeyHash
{
    static constexpr bool ms_bAvailable = false;
    static TSU32          Get(K const &) { return 0; }
};
template <typename K>
requires(std::is_integral_v<K> || std::is_enum_v<K> || std::is_pointer_v<K>) struct bTArrayMapKeyHash<K>
{
    static constexpr bool ms_bAvailable = true;
    static TSU32          Get(K const & a_Key) { return g_MixLookupHash(g_GetLookupHash<K>(a_Key)); }
};
// bCString orders by Compare, which stops at the first NUL character.
template <> struct bTArrayMapKeyHash<bCString>
{
    static constexpr bool ms_bAvailable = true;
    static TSU32          Get(bCString const & a_strKey) { return g_GetLookupHashUpToNul(a_strKey); }
};
template <> struct bTArrayMapKeyHash<bCUnicodeString>
{
    static constexpr bool ms_bAvailable = true;
    static TSU32          Get(bCUnicodeString const & a_strKey) { return g_GetLookupHash<bCUnicodeString>(a_strKey); }
};
template <> struct bTArrayMapKeyHash<bCGuid>
{
    static constexpr bool ms_bAvailable = true;
    static TSU32          Get(bCGuid const & a_Key) { return g_GetLookupHash<bCGuid>(a_Key); }
};

template <typename K, typename V> class bTArrayMap
{
    using bTKeyHash = bTArrayMapKeyHash<K>;

public:
    // Maps with more pairs than this find them through the look-up index.
    static constexpr TSI32 LookupIndexThreshold = 32;

    struct bSPair
    {
        K m_Key{};
        V m_Value{};

        K const & GetKey() const { return m_Key; }
        V &       GetValue() { return m_Value; }
        V const & GetValue() const { return m_Value; }
    };

public:
    bTArrayMap() = default;
    bTArrayMap(bTArrayMap const & a_Other) { CopyFrom(a_Other); }
    bTArrayMap(bTArrayMap && a_Other) noexcept
        : m_arrPairs(std::move(a_Other.m_arrPairs)), m_bUnsorted(a_Other.m_bUnsorted),
          m_iSortedCount(a_Other.m_iSortedCount), m_pLookup(a_Other.m_pLookup)
    {
        a_Other.m_bUnsorted    = TSFalse;
        a_Other.m_iSortedCount = 0;
        a_Other.m_pLookup      = nullptr;
    }
    ~bTArrayMap() { FreeLookup(); }

    bTArrayMap & operator=(bTArrayMap const & a_Other)
    {
        if (this != &a_Other)
            CopyFrom(a_Other);
        return *this;
    }
    bTArrayMap & operator=(bTArrayMap && a_Other) noexcept
    {
        if (this != &a_Other)
        {
            FreeLookup();
            m_arrPairs             = std::move(a_Other.m_arrPairs);
            m_bUnsorted            = a_Other.m_bUnsorted;
            m_iSortedCount         = a_Other.m_iSortedCount;
            m_pLookup              = a_Other.m_pLookup;
            a_Other.m_bUnsorted    = TSFalse;
            a_Other.m_iSortedCount = 0;
            a_Other.m_pLookup      = nullptr;
        }
        return *this;
    }

    TSI32  GetCount() const { return m_arrPairs.GetCount() - (m_pLookup ? m_pLookup->m_arrHoles.GetCount() : 0); }
    TSBool IsEmpty() const { return GetCount() == 0; }
    TSBool IsSorted() const { return !m_bUnsorted; }
    // True while the map finds its pairs through the look-up index.
    TSBool HasLookupIndex() const { return m_pLookup != nullptr; }
    // The pair at the index (0 .. count - 1); no range check.
    bSPair & GetAt(TSI32 a_iIndex)
    {
        CloseGaps();
        return m_arrPairs[a_iIndex];
    }
    bSPair const & GetAt(TSI32 a_iIndex) const
    {
        CloseGaps();
        return m_arrPairs[a_iIndex];
    }
    bSPair * begin()
    {
        CloseGaps();
        return m_arrPairs.begin();
    }
    bSPair * end()
    {
        CloseGaps();
        return m_arrPairs.end();
    }
    bSPair const * begin() const
    {
        CloseGaps();
        return m_arrPairs.begin();
    }
    bSPair const * end() const
    {
        CloseGaps();
        return m_arrPairs.end();
    }

    // Sorts when needed, then searches: the pair or null.
    bSPair const * Find(K const & a_Key) const
    {
        Sort();
        TSI32 const iIndex = Search(a_Key);
        return iIndex < 0 ? nullptr : &m_arrPairs[iIndex];
    }
    bSPair * Find(K const & a_Key) { return const_cast<bSPair *>(static_cast<bTArrayMap const *>(this)->Find(a_Key)); }

    TSBool Lookup(K const & a_Key, V & a_Value) const
    {
        if (m_bUnsorted)
            Sort();
        TSI32 const iIndex = Search(a_Key);
        if (iIndex < 0)
            return TSFalse;
        a_Value = m_arrPairs[iIndex].m_Value;
        return TSTrue;
    }

    // The value of the key; when absent a pair is appended and the map is
    // marked unsorted. Lookups during a batch of insertions do not sort.
    V & AccessAt(K const & a_Key)
    {
        CloseGaps();
        TSI32 const iCount = m_arrPairs.GetCount();
        // A key behind the last one of a wholly sorted map is new, and the
        // sorted run stays whole when it is appended (the map still counts as
        // unsorted until its next sort, as every append makes it).
        TSBool const bInOrder =
            !m_bUnsorted && (iCount == 0 || g_CompareMapKeys(m_arrPairs[iCount - 1].m_Key, a_Key) < 0);
        if (!bInOrder)
        {
            TSI32 const iIndex = Search(a_Key);
            if (iIndex >= 0)
                return m_arrPairs[iIndex].m_Value;
        }
        bSPair & Pair = m_arrPairs.AddNew();
        Pair.m_Key    = a_Key;
        if (!m_bUnsorted)
            m_iSortedCount = m_arrPairs.GetCount() - 1;
        m_bUnsorted = m_arrPairs.GetCount() > 1;
        if (bInOrder) // still wholly in key order: the next sort has nothing to move
            m_iSortedCount = m_arrPairs.GetCount();
        if (m_pLookup &&
            !m_pLookup->m_Index.Insert(bTKeyHash::Get(Pair.m_Key), static_cast<std::uintptr_t>(m_arrPairs.GetCount())))
            DropIndex(); // short of memory: the pairs alone still find every key
        return Pair.m_Value;
    }
    V & operator[](K const & a_Key) { return AccessAt(a_Key); }

    // Removes the key's pair, keeping the order of the others.
    TSBool Remove(K const & a_Key)
    {
        if (m_bUnsorted)
            Sort();
        TSI32 const iIndex = Search(a_Key);
        if (iIndex < 0)
            return TSFalse;
        if (!m_pLookup)
        {
            m_arrPairs.RemoveAt(iIndex);
            m_iSortedCount = m_arrPairs.GetCount();
            return TSTrue;
        }
        // The pair lets go of its key and value now; the gap closes later.
        m_pLookup->m_Index.Remove(bTKeyHash::Get(m_arrPairs[iIndex].m_Key), static_cast<std::uintptr_t>(iIndex) + 1);
        m_arrPairs[iIndex] = bSPair();
        m_pLookup->m_arrHoles.Add(iIndex);
        return TSTrue;
    }
    // Room for a_iCount pairs, so that a batch of insertions moves the pairs
    // at most once.
    void Reserve(TSI32 a_iCount) { m_arrPairs.Reserve(a_iCount); }
    void RemoveAll()
    {
        FreeLookup();
        m_arrPairs.RemoveAll();
        m_bUnsorted    = TSFalse;
        m_iSortedCount = 0;
    }

    // Sorts the pairs by key when they are out of order. The order of the
    // pairs is not part of the map's value, so a const map sorts too.
    void Sort() const
    {
        CloseGaps();
        if (!m_bUnsorted)
            return;
        m_bUnsorted        = TSFalse;
        TSI32 const iCount = m_arrPairs.GetCount();
        if (iCount > 1)
        {
            if (m_pLookup && iCount - m_iSortedCount <= c_iInsertSortLimit)
                InsertUnsortedPairs();
            else
            {
                // The sorted front stays; only the appended pairs are sorted
                // and then merged into it (one pair is placed by halving).
                bSPair *    pPairs  = m_arrPairs.GetArray();
                TSI32 const iSorted = m_iSortedCount < iCount ? m_iSortedCount : iCount;
                if (iCount - iSorted == 1)
                    std::rotate(std::upper_bound(pPairs, pPairs + iSorted, pPairs[iSorted], LessByKey),
                                pPairs + iSorted, pPairs + iCount);
                else if (iCount - iSorted > 1)
                {
                    std::sort(pPairs + iSorted, pPairs + iCount, LessByKey);
                    std::inplace_merge(pPairs, pPairs + iSorted, pPairs + iCount, LessByKey);
                }
                if (m_pLookup)
                    RebuildIndex();
            }
        }
        m_iSortedCount = iCount;
    }

private:
    // Up to this many appended pairs are placed one by one when sorting.
    static constexpr TSI32 c_iInsertSortLimit = 4;

    struct bSLookup
    {
        bCLookupIndex     m_Index;    // key hash -> position + 1
        bTValArray<TSI32> m_arrHoles; // positions of removed pairs whose gap is still open
    };

    static bool LessByKey(bSPair const & a_Left, bSPair const & a_Right)
    {
        return g_CompareMapKeys(a_Left.m_Key, a_Right.m_Key) < 0;
    }

    // The position of the key among the pairs, or -1: through the index, by
    // halving when sorted, else by walking them.
    TSI32 Search(K const & a_Key) const
    {
        if (!m_pLookup)
        {
            if constexpr (bTKeyHash::ms_bAvailable)
                if (m_arrPairs.GetCount() > LookupIndexThreshold)
                    BuildIndex();
        }
        if (m_pLookup)
        {
            std::uintptr_t const Entry = m_pLookup->m_Index.Find(
                bTKeyHash::Get(a_Key), [&](std::uintptr_t a_Entry)
                { return g_CompareMapKeys(a_Key, m_arrPairs[static_cast<TSI32>(a_Entry) - 1].m_Key) == 0; });
            return static_cast<TSI32>(Entry) - 1;
        }
        return m_bUnsorted ? SearchLinear(a_Key) : SearchSorted(a_Key);
    }
    TSI32 SearchSorted(K const & a_Key) const
    {
        TSI32 iLow  = 0;
        TSI32 iHigh = m_arrPairs.GetCount() - 1;
        while (iLow <= iHigh)
        {
            TSI32 const iMid   = iLow + (iHigh - iLow) / 2;
            int const   iOrder = g_CompareMapKeys(a_Key, m_arrPairs[iMid].m_Key);
            if (iOrder == 0)
                return iMid;
            if (iOrder < 0)
                iHigh = iMid - 1;
            else
                iLow = iMid + 1;
        }
        return -1;
    }
    TSI32 SearchLinear(K const & a_Key) const
    {
        for (TSI32 i = 0; i < m_arrPairs.GetCount(); ++i)
            if (g_CompareMapKeys(a_Key, m_arrPairs[i].m_Key) == 0)
                return i;
        return -1;
    }

    // Moves each appended pair into its place in the sorted front, the
    // index following every pair that moves.
    void InsertUnsortedPairs() const
    {
        bSPair * pPairs = m_arrPairs.GetArray();
        for (TSI32 iFrom = m_iSortedCount; iFrom < m_arrPairs.GetCount(); ++iFrom)
        {
            TSI32 const iTo =
                static_cast<TSI32>(std::upper_bound(pPairs, pPairs + iFrom, pPairs[iFrom], LessByKey) - pPairs);
            if (iTo == iFrom)
                continue;
            std::rotate(pPairs + iTo, pPairs + iFrom, pPairs + iFrom + 1);
            std::uintptr_t const First = static_cast<std::uintptr_t>(iTo) + 1;
            std::uintptr_t const Moved = static_cast<std::uintptr_t>(iFrom) + 1;
            m_pLookup->m_Index.RemapEntries(
                [First, Moved](std::uintptr_t a_Entry)
                {
                    if (a_Entry == Moved)
                        return First;
                    return a_Entry >= First && a_Entry < Moved ? a_Entry + 1 : a_Entry;
                });
        }
    }

    // Closes the gaps that removals left, keeping the order of the pairs.
    void CloseGaps() const
    {
        if (!m_pLookup || m_pLookup->m_arrHoles.IsEmpty())
            return;
        bTValArray<TSI32> & arrHoles = m_pLookup->m_arrHoles;
        std::sort(arrHoles.begin(), arrHoles.end());
        bSPair *    pPairs  = m_arrPairs.GetArray();
        TSI32 const iCount  = m_arrPairs.GetCount();
        TSI32       iTarget = arrHoles[0];
        TSI32       iHole   = 0;
        for (TSI32 iSource = arrHoles[0]; iSource < iCount; ++iSource)
        {
            if (iHole < arrHoles.GetCount() && arrHoles[iHole] == iSource)
            {
                ++iHole;
                continue;
            }
            pPairs[iTarget++] = std::move(pPairs[iSource]);
        }
        m_arrPairs.SetCount(iTarget);
        m_pLookup->m_Index.RemapEntries(
            [&arrHoles](std::uintptr_t a_Entry)
            {
                TSI32 const iBefore = static_cast<TSI32>(
                    std::lower_bound(arrHoles.begin(), arrHoles.end(), static_cast<TSI32>(a_Entry) - 1) -
                    arrHoles.begin());
                return a_Entry - static_cast<std::uintptr_t>(iBefore);
            });
        arrHoles.SetCount(0);
        m_iSortedCount = iTarget;
    }

    void BuildIndex() const
    {
        void * pMemory = bSContainerMemory::Alloc(sizeof(bSLookup), 1);
        if (!pMemory)
            return;
        m_pLookup = ::new (pMemory) bSLookup;
        RebuildIndex();
    }
    void RebuildIndex() const
    {
        bCLookupIndex & Index = m_pLookup->m_Index;
        Index.Clear();
        bool bBuilt = Index.Reserve(static_cast<TSU32>(m_arrPairs.GetCount()));
        for (TSI32 i = 0; bBuilt && i < m_arrPairs.GetCount(); ++i)
            bBuilt = Index.Insert(bTKeyHash::Get(m_arrPairs[i].m_Key), static_cast<std::uintptr_t>(i) + 1);
        if (!bBuilt)
            DropIndex();
    }
    // Goes on without the index (short of memory); gaps close first.
    void DropIndex() const
    {
        CloseGaps();
        FreeLookup();
    }
    void FreeLookup() const
    {
        if (!m_pLookup)
            return;
        m_pLookup->~bSLookup();
        bSContainerMemory::Free(m_pLookup);
        m_pLookup = nullptr;
    }

    void CopyFrom(bTArrayMap const & a_Other)
    {
        a_Other.CloseGaps();
        FreeLookup();
        m_arrPairs     = a_Other.m_arrPairs;
        m_bUnsorted    = a_Other.m_bUnsorted;
        m_iSortedCount = a_Other.m_iSortedCount;
    }

    mutable bTObjArray<bSPair> m_arrPairs;
    mutable TSBool             m_bUnsorted    = TSFalse;
    mutable TSI32              m_iSortedCount = 0; // the leading pairs in key order when unsorted
    mutable bSLookup *         m_pLookup      = nullptr;
};

#endif
