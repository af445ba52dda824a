#ifndef TS_OBJMAP_H_INCLUDED
#define TS_OBJMAP_H_INCLUDED

// bTObjMap<K, V>: a hash map of objects, each streamed in its own form.

#include "bedrock/container/map/ts_hashmap.h"

template <typename K, typename V> class bTObjMap : public bTHashMap<K, V, false>
{
public:
    using bTHashMap<K, V, false>::bTHashMap;
};

#endif
