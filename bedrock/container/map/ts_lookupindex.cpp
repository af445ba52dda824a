#include "bedrock/container/map/ts_lookupindex.h"

#include <cstring>

#include "bedrock/container/ts_containermemory.h"

namespace
{
    constexpr TSU32 c_u32MinSlots = 64;
    // Half of the slots at most, so that a probe for an absent key ends soon.
    constexpr TSU32 c_u32MaxSlots = 0x40000000u;
} // namespace

bSIndexShape g_GetIndexShape(TSU32 a_u32Buckets)
{
    // Primes about twice apart.
    static constexpr TSU32 c_arrPrimes[] = {
        53u,       97u,       193u,      389u,       769u,       1543u,      3079u,      6151u,      12289u,
        24593u,    49157u,    98317u,    196613u,    393241u,    786433u,    1572869u,   3145739u,   6291469u,
        12582917u, 25165843u, 50331653u, 100663319u, 201326611u, 402653189u, 805306457u, 1610612741u};
    TSU32 u32Buckets = c_arrPrimes[0];
    for (TSU32 u32Prime : c_arrPrimes)
    {
        u32Buckets = u32Prime;
        if (u32Prime >= a_u32Buckets)
            break;
    }
    bSIndexShape Shape;
    Shape.m_u32Buckets = u32Buckets;
    Shape.m_u64Magic   = UINT64_MAX / u32Buckets + 1;
    return Shape;
}

bool bCLookupIndex::Resize(TSU32 a_u32Slots)
{
    bSSlot * pSlots = static_cast<bSSlot *>(bSContainerMemory::Alloc(sizeof(bSSlot), static_cast<TSI32>(a_u32Slots)));
    if (!pSlots)
        return false;
    std::memset(static_cast<void *>(pSlots), 0, sizeof(bSSlot) * a_u32Slots);
    TSU32 const u32Mask = a_u32Slots - 1;
    if (m_pSlots)
    {
        for (TSU32 i = 0; i <= m_u32Mask; ++i)
        {
            bSSlot const & Old = m_pSlots[i];
            if (!Old.m_Entry)
                continue;
            TSU32 j = Old.m_u32Hash & u32Mask;
            while (pSlots[j].m_Entry)
                j = (j + 1) & u32Mask;
            pSlots[j] = Old;
        }
        bSContainerMemory::Free(m_pSlots);
    }
    m_pSlots  = pSlots;
    m_u32Mask = u32Mask;
    return true;
}

bool bCLookupIndex::Reserve(TSU32 a_u32Count)
{
    if (a_u32Count > c_u32MaxSlots / 2)
        return false;
    TSU32 u32Slots = c_u32MinSlots;
    while (u32Slots < a_u32Count * 2)
        u32Slots *= 2;
    if (m_pSlots && u32Slots <= m_u32Mask + 1)
        return true;
    return Resize(u32Slots);
}

bool bCLookupIndex::Insert(TSU32 a_u32Hash, std::uintptr_t a_Entry)
{
    if ((!m_pSlots || (m_u32Count + 1) * 2 > m_u32Mask + 1) && !Reserve(m_u32Count + 1))
        return false;
    TSU32 i = a_u32Hash & m_u32Mask;
    while (m_pSlots[i].m_Entry)
        i = (i + 1) & m_u32Mask;
    m_pSlots[i].m_Entry   = a_Entry;
    m_pSlots[i].m_u32Hash = a_u32Hash;
    ++m_u32Count;
    return true;
}

void bCLookupIndex::Remove(TSU32 a_u32Hash, std::uintptr_t a_Entry)
{
    if (!m_pSlots)
        return;
    TSU32 i = a_u32Hash & m_u32Mask;
    for (;; i = (i + 1) & m_u32Mask)
    {
        if (!m_pSlots[i].m_Entry)
            return;
        if (m_pSlots[i].m_Entry == a_Entry)
            break;
    }
    // Shift back every following slot of the run that may move into the
    // hole: one whose home lies cyclically at or before the hole.
    TSU32 j = i;
    for (;;)
    {
        j = (j + 1) & m_u32Mask;
        if (!m_pSlots[j].m_Entry)
            break;
        TSU32 const u32Home = m_pSlots[j].m_u32Hash & m_u32Mask;
        if (((j - u32Home) & m_u32Mask) >= ((j - i) & m_u32Mask))
        {
            m_pSlots[i] = m_pSlots[j];
            i           = j;
        }
    }
    m_pSlots[i].m_Entry   = 0;
    m_pSlots[i].m_u32Hash = 0;
    --m_u32Count;
}

void bCLookupIndex::Replace(TSU32 a_u32Hash, std::uintptr_t a_Old, std::uintptr_t a_New)
{
    if (!m_pSlots)
        return;
    for (TSU32 i = a_u32Hash & m_u32Mask; m_pSlots[i].m_Entry; i = (i + 1) & m_u32Mask)
        if (m_pSlots[i].m_Entry == a_Old)
        {
            m_pSlots[i].m_Entry = a_New;
            return;
        }
}

void bCLookupIndex::Clear()
{
    bSContainerMemory::Free(m_pSlots);
    m_pSlots   = nullptr;
    m_u32Mask  = 0;
    m_u32Count = 0;
}
