#ifndef TS_D3D9POINTERMAP_H_INCLUDED
#define TS_D3D9POINTERMAP_H_INCLUDED

// A map from pointers to small values for the stand-in's lookups on every
// call (its live objects, an effect's handles): open addressing over a
// power-of-two table with linear probing, kept at most half full, so that a
// lookup is a multiply, a shift and usually one compare. Null is no key.
// A value's address holds until the next insertion or erasure.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace d3d9
{
    template <typename V> class TPointerMap
    {
    public:
        V const * Find(void const * a_pKey) const
        {
            if (!a_pKey || m_arrSlots.empty())
                return nullptr;
            for (std::size_t i = Home(a_pKey);; i = (i + 1) & m_Mask)
            {
                SSlot const & Slot = m_arrSlots[i];
                if (Slot.m_pKey == a_pKey)
                    return &Slot.m_Value;
                if (!Slot.m_pKey)
                    return nullptr;
            }
        }
        V * Find(void const * a_pKey) { return const_cast<V *>(std::as_const(*this).Find(a_pKey)); }

        // Adds the key with its value; false (and nothing changed) when the
        // key is null or already there.
        bool Insert(void const * a_pKey, V const & a_Value)
        {
            if (!a_pKey || Find(a_pKey))
                return false;
            if (2 * (m_Size + 1) > m_arrSlots.size())
                Grow();
            Place(a_pKey, a_Value);
            ++m_Size;
            return true;
        }

        bool Erase(void const * a_pKey)
        {
            if (!a_pKey || m_arrSlots.empty())
                return false;
            std::size_t i = Home(a_pKey);
            while (m_arrSlots[i].m_pKey != a_pKey)
            {
                if (!m_arrSlots[i].m_pKey)
                    return false;
                i = (i + 1) & m_Mask;
            }
            // Shifts the following keys of the run back over the hole, so
            // that no lookup stops early at it.
            for (std::size_t j = (i + 1) & m_Mask; m_arrSlots[j].m_pKey; j = (j + 1) & m_Mask)
            {
                std::size_t const Want = Home(m_arrSlots[j].m_pKey);
                // The key at j may fill the hole at i when its home does not
                // lie in the cyclic range (i, j].
                if (((j - Want) & m_Mask) >= ((j - i) & m_Mask))
                {
                    m_arrSlots[i] = std::move(m_arrSlots[j]);
                    i             = j;
                }
            }
            m_arrSlots[i] = SSlot();
            --m_Size;
            return true;
        }

        std::size_t Size() const { return m_Size; }

    private:
        struct SSlot
        {
            void const * m_pKey = nullptr;
            V            m_Value{};
        };

        std::size_t Home(void const * a_pKey) const
        {
            // Fibonacci hashing: the product's high bits mix all the
            // pointer's bits, its low ones being alignment.
            std::uint64_t const u64Hash =
                static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(a_pKey)) * 0x9E3779B97F4A7C15ull;
            return static_cast<std::size_t>(u64Hash >> m_u32Shift);
        }

        void Place(void const * a_pKey, V const & a_Value)
        {
            std::size_t i = Home(a_pKey);
            while (m_arrSlots[i].m_pKey)
                i = (i + 1) & m_Mask;
            m_arrSlots[i].m_pKey  = a_pKey;
            m_arrSlots[i].m_Value = a_Value;
        }

        void Grow()
        {
            std::vector<SSlot> arrOld = std::move(m_arrSlots);
            std::size_t const  Count  = arrOld.empty() ? 16 : 2 * arrOld.size();
            m_arrSlots.assign(Count, SSlot());
            m_Mask     = Count - 1;
            m_u32Shift = 64;
            for (std::size_t n = Count; n > 1; n >>= 1)
                --m_u32Shift;
            for (SSlot const & Slot : arrOld)
                if (Slot.m_pKey)
                    Place(Slot.m_pKey, Slot.m_Value);
        }

        std::vector<SSlot> m_arrSlots;
        std::size_t        m_Mask     = 0;
        std::size_t        m_Size     = 0;
        std::uint32_t      m_u32Shift = 64;
    };
} // namespace d3d9

#endif
