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
// one of a sorted map keeps the run whole.
//
// Keys are ordered by their three-way Compare member where they have one
// (bCString), else by operator<.

#include <algorithm>

#include "bedrock/container/array/ts_objarray.h"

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

template <typename K, typename V> class bTArrayMap
{
public:
    struct bSPair
    {
        K m_Key{};
        V m_Value{};

        K const & GetKey() const { return m_Key; }
        V &       GetValue() { return m_Value; }
        V const & GetValue() const { return m_Value; }
    };

    TSI32  GetCount() const { return m_arrPairs.GetCount(); }
    TSBool IsEmpty() const { return m_arrPairs.IsEmpty(); }
    TSBool IsSorted() const { return !m_bUnsorted; }
    // The pair at the index (0 .. count - 1); no range check.
    bSPair &       GetAt(TSI32 a_iIndex) { return m_arrPairs[a_iIndex]; }
    bSPair const & GetAt(TSI32 a_iIndex) const { return m_arrPairs[a_iIndex]; }
    bSPair *       begin() { return m_arrPairs.begin(); }
    bSPair *       end() { return m_arrPairs.end(); }
    bSPair const * begin() const { return m_arrPairs.begin(); }
    bSPair const * end() const { return m_arrPairs.end(); }

    // Sorts when needed, then searches by halving: the pair or null.
    bSPair const * Find(K const & a_Key) const
    {
        Sort();
        TSI32 const iIndex = SearchSorted(a_Key);
        return iIndex < 0 ? nullptr : &m_arrPairs[iIndex];
    }
    bSPair * Find(K const & a_Key) { return const_cast<bSPair *>(static_cast<bTArrayMap const *>(this)->Find(a_Key)); }

    TSBool Lookup(K const & a_Key, V & a_Value) const
    {
        bSPair const * pPair = Find(a_Key);
        if (!pPair)
            return TSFalse;
        a_Value = pPair->m_Value;
        return TSTrue;
    }

    // The value of the key; when absent a pair is appended and the map is
    // marked unsorted. Lookups during a batch of insertions walk the
    // unsorted pairs instead of sorting after every one.
    V & AccessAt(K const & a_Key)
    {
        TSI32 const iCount = m_arrPairs.GetCount();
        // A key behind the last one of a wholly sorted run is new, and the
        // run stays whole when it is appended.
        TSBool const bInOrder =
            m_iSortedCount == iCount && (iCount == 0 || g_CompareMapKeys(m_arrPairs[iCount - 1].m_Key, a_Key) < 0);
        if (!bInOrder)
        {
            TSI32 iIndex = SearchSorted(a_Key);
            if (iIndex < 0)
                iIndex = SearchLinear(a_Key);
            if (iIndex >= 0)
                return m_arrPairs[iIndex].m_Value;
        }
        bSPair & Pair = m_arrPairs.AddNew();
        Pair.m_Key    = a_Key;
        m_bUnsorted   = m_arrPairs.GetCount() > 1;
        if (bInOrder)
            m_iSortedCount = iCount + 1;
        return Pair.m_Value;
    }
    V & operator[](K const & a_Key) { return AccessAt(a_Key); }

    // Removes the key's pair, keeping the order of the others.
    TSBool Remove(K const & a_Key)
    {
        Sort();
        TSI32 const iIndex = SearchSorted(a_Key);
        if (iIndex < 0)
            return TSFalse;
        m_arrPairs.RemoveAt(iIndex);
        m_iSortedCount = m_arrPairs.GetCount();
        return TSTrue;
    }
    // Room for a_iCount pairs, so that a batch of insertions moves the pairs
    // at most once.
    void Reserve(TSI32 a_iCount) { m_arrPairs.Reserve(a_iCount); }
    void RemoveAll()
    {
        m_arrPairs.RemoveAll();
        m_bUnsorted    = TSFalse;
        m_iSortedCount = 0;
    }

    // Sorts the pairs by key when they are out of order. The order of the
    // pairs is not part of the map's value, so a const map sorts too.
    void Sort() const
    {
        if (!m_bUnsorted)
            return;
        TSI32 const iCount  = m_arrPairs.GetCount();
        TSI32 const iSorted = m_iSortedCount < iCount ? m_iSortedCount : iCount;
        auto const  IsLess  = [](bSPair const & a_Left, bSPair const & a_Right)
        { return g_CompareMapKeys(a_Left.m_Key, a_Right.m_Key) < 0; };
        bSPair * const pBegin = m_arrPairs.begin();
        bSPair * const pEnd   = m_arrPairs.end();
        if (iCount - iSorted == 1)
        {
            // One pair behind the sorted run: its place by halving, the pairs
            // behind that place moved up by one.
            bSPair * pPlace = std::upper_bound(pBegin, pEnd - 1, pEnd[-1], IsLess);
            std::rotate(pPlace, pEnd - 1, pEnd);
        }
        else if (iCount - iSorted > 1)
        {
            std::sort(pBegin + iSorted, pEnd, IsLess);
            std::inplace_merge(pBegin, pBegin + iSorted, pEnd, IsLess);
        }
        m_iSortedCount = iCount;
        m_bUnsorted    = TSFalse;
    }

private:
    // The key's index within the sorted run at the front, or -1.
    TSI32 SearchSorted(K const & a_Key) const
    {
        TSI32 iLow  = 0;
        TSI32 iHigh = (m_iSortedCount < m_arrPairs.GetCount() ? m_iSortedCount : m_arrPairs.GetCount()) - 1;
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
    // The key's index among the pairs behind the sorted run, or -1.
    TSI32 SearchLinear(K const & a_Key) const
    {
        for (TSI32 i = m_iSortedCount; i < m_arrPairs.GetCount(); ++i)
            if (g_CompareMapKeys(a_Key, m_arrPairs[i].m_Key) == 0)
                return i;
        return -1;
    }

    mutable bTObjArray<bSPair> m_arrPairs;
    mutable TSBool             m_bUnsorted = TSFalse;
    // The pairs [0, m_iSortedCount) are in key order.
    mutable TSI32 m_iSortedCount = 0;
};

#endif
