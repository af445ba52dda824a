#ifndef TS_STRINGMAP_H_INCLUDED
#define TS_STRINGMAP_H_INCLUDED

// bTStringObjMap<V> and bTStringValMap<V>: hash maps keyed by bCString.
// Keys compare byte for byte and case-sensitively; the hash is the 8-bit
// text hash (hash * 33 + signed byte). Streamed keys use the string form.

#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/kernel/ts_string.h"

template <typename V> class bTStringObjMap : public bTObjMap<bCString, V>
{
public:
    using bTObjMap<bCString, V>::bTObjMap;
};

template <typename V> class bTStringValMap : public bTValMap<bCString, V>
{
public:
    using bTValMap<bCString, V>::bTValMap;
};

#endif
