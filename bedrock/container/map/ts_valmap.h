#ifndef TS_VALMAP_H_INCLUDED
#define TS_VALMAP_H_INCLUDED

// bTValMap<K, V>: a hash map of plain values, streamed as their raw bytes.

#include "bedrock/container/map/ts_hashmap.h"

template <typename K, typename V> class bTValMap : public bTHashMap<K, V, true>
{
    static_assert(std::is_trivially_copyable_v<V>, "bTValMap holds trivially copyable values; use bTObjMap");

public:
    using bTHashMap<K, V, true>::bTHashMap;
};

#endif
