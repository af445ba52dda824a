#ifndef TS_PSMAP_H_INCLUDED
#define TS_PSMAP_H_INCLUDED

// The process-wide table of property-set index maps. An entity keeps its
// property sets sorted by type, one per type, and finds the set of a type
// through an index map: a byte table from type to array position. All
// entities with the same combination of types share one map, which lives
// until the process ends (entities keep plain pointers to it); an empty
// array has its map too.
//
// eSPSIndexMap, 107 bytes: byte 0 the number of sets of the array it was
// built from (low 8 bits); byte 1 + t the array index of the set of type t,
// 0xFF when the array has none.
//
// The interned maps form a list sorted by the hash of their type sets (four
// 32-bit words, type t setting bit t mod 32 of word t div 32, compared as 16
// bytes in memory order); beside it an index finds a hash's map without
// walking the list. One thread at a time; no lock.

#include "bedrock/kernel/ts_types.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine_export.h"

class bCString;
class eCEntityPropertySet;
template <typename T> class bTValArray;

struct eSPSIndexMap
{
    static constexpr TSU8 ms_u8None = 0xFF;

    TSU8 m_arrBytes[1 + eEPropertySetType_Count];

    TSU8 GetCount() const { return m_arrBytes[0]; }
    // The array index of the set of the type, or 0xFF; the type must be valid.
    TSU8 GetIndex(TSI32 a_iType) const { return m_arrBytes[1 + a_iType]; }
};
static_assert(sizeof(eSPSIndexMap) == 107, "an index map is 107 bytes: a count and one byte per property-set type");
static_assert(eEPropertySetType_Count <= 128, "the type-set hash holds types 0 to 127");

class ENGINE_EXPORT eCPSMap
{
public:
    struct SHash
    {
        TSU32 m_arrWords[4];
    };

    struct SNode
    {
        SNode *      m_pNext;
        SHash        m_Hash;
        eSPSIndexMap m_Map;
    };

public:
    // Made on first use and never destroyed: entities anywhere may hold its
    // maps until the process ends.
    static eCPSMap & GetInstance();

    // The shared map of the array's combination of types. The name (the
    // entity's) is not used. Sets of a type outside the index map take no
    // part (an entity never attaches them).
    eSPSIndexMap * GetIndexMap(bTValArray<eCEntityPropertySet *> const & a_arrSets, bCString const & a_strName);

    // The number of interned maps, and the first node of the sorted list.
    TSI32         GetMapCount() const;
    SNode const * GetHead() const { return m_pHead; }

    eCPSMap(eCPSMap const &)             = delete;
    eCPSMap & operator=(eCPSMap const &) = delete;

private:
    eCPSMap();
    ~eCPSMap();

    void           BuildHash(bTValArray<eCEntityPropertySet *> const & a_arrSets, SHash & a_Hash) const;
    void           BuildIndexMap(bTValArray<eCEntityPropertySet *> const & a_arrSets, eSPSIndexMap & a_Map) const;
    eSPSIndexMap * GetIndexMap(SHash const & a_Hash, bTValArray<eCEntityPropertySet *> const & a_arrSets,
                               bCString const & a_strName);
    eSPSIndexMap * InsertAfter(SNode * a_pPrevious, SHash const & a_Hash,
                               bTValArray<eCEntityPropertySet *> const & a_arrSets, bCString const & a_strName);

    SNode * m_pHead;
    void *  m_pIndex; // hash -> node, beside the list
};

#endif
