#ifndef TS_LOOKUPINDEX_H_INCLUDED
#define TS_LOOKUPINDEX_H_INCLUDED

// The look-up indexes maps add once they hold more than a few dozen
// entries. An index finds an entry by a 32-bit hash of the whole key in O(1)
// on average, and nothing else: the map's own structure (its buckets and
// their order, or its pairs) stays what decides the order of a walk and of
// the stream form.
//
// bSIndexShape: the size of the hash maps' index (an open-addressed table of
// node slots; a hash's bucket is the slot its probe starts at). The bucket
// count is a prime, so keys that are plain integers (hashed as themselves)
// spread evenly whatever their stride, and the bucket of a hash is taken
// with two multiplications instead of a division.
//
// bCLookupIndex: an open-addressing table for entries that are not nodes
// (the array map's positions), with linear probing, a power-of-two size and
// at most half of its slots used; its hashes must be well mixed. A slot
// holds the entry (a non-zero word) and the entry's hash, so a probe
// compares hashes before it looks at an entry. Removal shifts the following
// slots back, so the table needs no markers for removed entries.

#include <cstdint>

#include "bedrock/kernel/ts_types.h"

struct bSIndexShape
{
    TSU32 m_u32Buckets = 0;
    TSU64 m_u64Magic   = 0; // 2^64 / buckets, rounded up

    // The hash modulo the bucket count.
    TSU32 GetBucket(TSU32 a_u32Hash) const
    {
        return static_cast<TSU32>((static_cast<unsigned __int128>(m_u64Magic * a_u32Hash) * m_u32Buckets) >> 64);
    }
};
// The smallest shape of at least a_u32Buckets buckets (at most about 2^31).
BEDROCK_EXPORT bSIndexShape g_GetIndexShape(TSU32 a_u32Buckets);

class BEDROCK_EXPORT bCLookupIndex
{
public:
    struct bSSlot
    {
        std::uintptr_t m_Entry; // 0: free
        TSU32          m_u32Hash;
    };

public:
    bCLookupIndex() = default;
    ~bCLookupIndex() { Clear(); }
    bCLookupIndex(bCLookupIndex const &)             = delete;
    bCLookupIndex & operator=(bCLookupIndex const &) = delete;

public:
    TSI32 GetCount() const { return static_cast<TSI32>(m_u32Count); }

    // The first entry of that hash for which a_Match(entry) is true, or 0.
    template <typename Match> std::uintptr_t Find(TSU32 a_u32Hash, Match && a_Match) const
    {
        if (!m_pSlots)
            return 0;
        for (TSU32 i = a_u32Hash & m_u32Mask;; i = (i + 1) & m_u32Mask)
        {
            bSSlot const & Slot = m_pSlots[i];
            if (!Slot.m_Entry)
                return 0;
            if (Slot.m_u32Hash == a_u32Hash && a_Match(Slot.m_Entry))
                return Slot.m_Entry;
        }
    }

    // Rewrites every entry as a_Remap(entry) (not 0; the hashes stay), for
    // entries that are positions when the positions move.
    template <typename Remap> void RemapEntries(Remap && a_Remap)
    {
        if (!m_pSlots)
            return;
        for (TSU32 i = 0; i <= m_u32Mask; ++i)
            if (m_pSlots[i].m_Entry)
                m_pSlots[i].m_Entry = a_Remap(m_pSlots[i].m_Entry);
    }

    // Adds an entry (not 0), growing the table as needed. False when memory
    // is short; the index is unchanged then.
    bool Insert(TSU32 a_u32Hash, std::uintptr_t a_Entry);
    // Makes room for a_u32Count entries at once. False when memory is short.
    bool Reserve(TSU32 a_u32Count);
    // Removes that entry (found by hash and identity); nothing when absent.
    void Remove(TSU32 a_u32Hash, std::uintptr_t a_Entry);
    // Replaces an entry by another one of the same hash.
    void Replace(TSU32 a_u32Hash, std::uintptr_t a_Old, std::uintptr_t a_New);
    // Forgets every entry and frees the table.
    void Clear();

private:
    bool Resize(TSU32 a_u32Slots);

    bSSlot * m_pSlots   = nullptr;
    TSU32    m_u32Mask  = 0;
    TSU32    m_u32Count = 0;
};

#endif
