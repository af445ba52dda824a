/*
 * Interns index maps, so that arrays with the same combination of property-set types get the same
 * eSPSIndexMap. GetIndexMap turns the array into a bit mask of its types and looks that up in an
 * unordered_map; on a miss InsertAfter builds the map in a new node and enters it in both the
 * sorted list and the index. The list owns the nodes and the index merely points at them, so the
 * two must change together.
 */
#include "engine/components/scene/entity/ts_psmap.h"

#include <cstring>
#include <unordered_map>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"

namespace
{
    struct SHashKey
    {
        TSU64 m_u64Low;
        TSU64 m_u64High;

        bool operator==(SHashKey const & a_Other) const
        {
            return m_u64Low == a_Other.m_u64Low && m_u64High == a_Other.m_u64High;
        }
    };

    struct SHashKeyHasher
    {
        std::size_t operator()(SHashKey const & a_Key) const
        {
            // Without the first multiplication every key with equal halves would mix to 0.
            TSU64 const u64Mixed = (a_Key.m_u64Low ^ (a_Key.m_u64High * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
            return static_cast<std::size_t>(u64Mixed ^ (u64Mixed >> 31));
        }
    };

    typedef std::unordered_map<SHashKey, eCPSMap::SNode *, SHashKeyHasher> bCNodeIndex;

    SHashKey MakeKey(eCPSMap::SHash const & a_Hash)
    {
        SHashKey Key;
        std::memcpy(&Key, a_Hash.m_arrWords, sizeof(Key));
        return Key;
    }

    bCNodeIndex & Index(void * a_pIndex)
    {
        return *static_cast<bCNodeIndex *>(a_pIndex);
    }
} // namespace

eCPSMap & eCPSMap::GetInstance()
{
    static eCPSMap * const s_pMap = new eCPSMap;
    return *s_pMap;
}

eCPSMap::eCPSMap() : m_pHead(nullptr), m_pIndex(new bCNodeIndex) {}

eCPSMap::~eCPSMap()
{
    while (m_pHead)
    {
        SNode * const pNext = m_pHead->m_pNext;
        delete m_pHead;
        m_pHead = pNext;
    }
    // The member is a void pointer; the cast is what makes the map's destructor run.
    delete &Index(m_pIndex);
}

TSI32 eCPSMap::GetMapCount() const
{
    return static_cast<TSI32>(Index(m_pIndex).size());
}

// Type 37 sets bit 5 of word 1. The mask forgets order, so arrays must come sorted by type: {3, 7}
// and {7, 3} would share whichever map was built first.
void eCPSMap::BuildHash(bTValArray<eCEntityPropertySet *> const & a_arrSets, SHash & a_Hash) const
{
    std::memset(&a_Hash, 0, sizeof(a_Hash));
    for (TSI32 i = 0; i < a_arrSets.GetCount(); ++i)
    {
        TSI32 const iType = a_arrSets[i]->GetPropertySetType();
        if (g_IsValidPropertySetType(iType))
            a_Hash.m_arrWords[iType / 32] |= 1u << (iType % 32);
    }
}

// For an array of types {3, 7} byte 0 is 2, byte 4 is 0, byte 8 is 1 and the other bytes are 0xFF.
void eCPSMap::BuildIndexMap(bTValArray<eCEntityPropertySet *> const & a_arrSets, eSPSIndexMap & a_Map) const
{
    a_Map.m_arrBytes[0] = static_cast<TSU8>(a_arrSets.GetCount());
    std::memset(a_Map.m_arrBytes + 1, eSPSIndexMap::ms_u8None, eEPropertySetType_Count);
    for (TSI32 i = 0; i < a_arrSets.GetCount(); ++i)
    {
        TSI32 const iType = a_arrSets[i]->GetPropertySetType();
        if (g_IsValidPropertySetType(iType))
            a_Map.m_arrBytes[1 + iType] = static_cast<TSU8>(i);
    }
}

eSPSIndexMap * eCPSMap::GetIndexMap(bTValArray<eCEntityPropertySet *> const & a_arrSets, bCString const & a_strName)
{
    SHash Hash;
    BuildHash(a_arrSets, Hash);
    return GetIndexMap(Hash, a_arrSets, a_strName);
}

eSPSIndexMap * eCPSMap::GetIndexMap(SHash const & a_Hash, bTValArray<eCEntityPropertySet *> const & a_arrSets,
                                    bCString const & a_strName)
{
    bCNodeIndex::const_iterator const itFound = Index(m_pIndex).find(MakeKey(a_Hash));
    if (itFound != Index(m_pIndex).end())
        return &itFound->second->m_Map;
    // A new combination: its place in the list, ordered as memcmp orders the
    // hashes.
    SNode * pPrevious = nullptr;
    // Stops at the first greater hash, leaving pPrevious on the node before it, or null when the
    // new one belongs at the head. Byte order is not numeric order: on a little-endian machine
    // type 8 alone (00 01) sorts before type 0 alone (01 00).
    for (SNode * pNode = m_pHead; pNode; pPrevious = pNode, pNode = pNode->m_pNext)
        if (std::memcmp(&pNode->m_Hash, &a_Hash, sizeof(SHash)) > 0)
            break;
    return InsertAfter(pPrevious, a_Hash, a_arrSets, a_strName);
}

eSPSIndexMap * eCPSMap::InsertAfter(SNode * a_pPrevious, SHash const & a_Hash,
                                    bTValArray<eCEntityPropertySet *> const & a_arrSets, bCString const &)
{
    SNode * const pNode = new SNode;
    pNode->m_Hash       = a_Hash;
    BuildIndexMap(a_arrSets, pNode->m_Map);
    if (a_pPrevious)
    {
        pNode->m_pNext       = a_pPrevious->m_pNext;
        a_pPrevious->m_pNext = pNode;
    }
    else
    {
        pNode->m_pNext = m_pHead;
        m_pHead        = pNode;
    }
    // Reached only after a failed find, so list and index keep one node per hash.
    Index(m_pIndex).emplace(MakeKey(a_Hash), pNode);
    return &pNode->m_Map;
}
