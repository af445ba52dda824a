#ifndef TS_DEMOSET_H_INCLUDED
#define TS_DEMOSET_H_INCLUDED

// iTDemoSet: one of the demo builder's sets (resources, files, templates).
// Its entries are visited by bucket, 43 buckets by (insertion number / 16)
// mod 43, newest first in each, so that a build logs its copies in the same
// order on every run; an index beside the entries keeps insertion and
// look-up constant time.

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "bedrock/kernel/ts_types.h"

template <typename K> class iTDemoSet
{
public:
    struct SEntry
    {
        K      m_Key;
        TSU32  m_u32Sequence;
        TSBool m_bProcessed;
    };

    // False, with nothing changed, for a key the set holds.
    TSBool Insert(K const & a_Key)
    {
        auto const Result = m_mapIndex.try_emplace(a_Key, m_arrEntries.size());
        if (!Result.second)
            return TSFalse;
        m_arrEntries.push_back(SEntry{a_Key, m_u32Next++, TSFalse});
        return TSTrue;
    }
    TSBool      Contains(K const & a_Key) const { return m_mapIndex.count(a_Key) != 0; }
    std::size_t GetCount() const { return m_arrEntries.size(); }
    // The indices of the unprocessed entries in bucket order.
    std::vector<std::size_t> Unprocessed() const
    {
        std::vector<std::size_t> arrOrder;
        for (std::size_t i = 0; i < m_arrEntries.size(); ++i)
            if (!m_arrEntries[i].m_bProcessed)
                arrOrder.push_back(i);
        std::stable_sort(arrOrder.begin(), arrOrder.end(),
                         [this](std::size_t a_uLeft, std::size_t a_uRight)
                         {
                             TSU32 const u32Left  = (m_arrEntries[a_uLeft].m_u32Sequence / 16) % 43;
                             TSU32 const u32Right = (m_arrEntries[a_uRight].m_u32Sequence / 16) % 43;
                             if (u32Left != u32Right)
                                 return u32Left < u32Right;
                             return m_arrEntries[a_uLeft].m_u32Sequence > m_arrEntries[a_uRight].m_u32Sequence;
                         });
        return arrOrder;
    }
    SEntry & At(std::size_t a_uIndex) { return m_arrEntries[a_uIndex]; }
    void     Clear()
    {
        m_arrEntries.clear();
        m_mapIndex.clear();
        m_u32Next = 0;
    }

private:
    std::vector<SEntry>                m_arrEntries;
    std::unordered_map<K, std::size_t> m_mapIndex;
    TSU32                              m_u32Next = 0;
};

#endif
