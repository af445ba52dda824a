#ifndef TS_ARRAYMAP_H_INCLUDED
#define TS_ARRAYMAP_H_INCLUDED

// bTArrayMap<K, V>: a map kept as one array of (key, value) pairs. New keys
// are appended and the pairs are sorted by key lazily, before the next find,
// lookup or removal, so a batch of insertions costs one sort. Callers may
// walk the pairs by index: insertion order until a search, key order after.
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
        TSI32 const iIndex = m_bUnsorted ? SearchLinear(a_Key) : SearchSorted(a_Key);
        if (iIndex >= 0)
            return m_arrPairs[iIndex].m_Value;
        bSPair & Pair = m_arrPairs.AddNew();
        Pair.m_Key    = a_Key;
        m_bUnsorted   = m_arrPairs.GetCount() > 1;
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
        return TSTrue;
    }
    void RemoveAll()
    {
        m_arrPairs.RemoveAll();
        m_bUnsorted = TSFalse;
    }

    // Sorts the pairs by key when they are out of order. The order of the
    // pairs is not part of the map's value, so a const map sorts too.
    void Sort() const
    {
        if (!m_bUnsorted)
            return;
        if (m_arrPairs.GetCount() > 1)
            std::sort(m_arrPairs.begin(), m_arrPairs.end(),
                      [](bSPair const & a_Left, bSPair const & a_Right)
                      { return g_CompareMapKeys(a_Left.m_Key, a_Right.m_Key) < 0; });
        m_bUnsorted = TSFalse;
    }

private:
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

    mutable bTObjArray<bSPair> m_arrPairs;
    mutable TSBool             m_bUnsorted = TSFalse;
};

#endif
