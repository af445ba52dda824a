// The stand-in's pointer map against a reference map: insertions and
// erasures over keys that collide in the table (runs that wrap around its
// end, holes closed by erasure), growth, null and repeated keys.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "platform/d3d9/ts_d3d9pointermap.h"

namespace
{
    void const * Key(std::uintptr_t a_Index)
    {
        return reinterpret_cast<void const *>(0x10000 + 16 * a_Index);
    }

    void ExpectSame(d3d9::TPointerMap<int> const & a_Map, std::unordered_map<void const *, int> const & a_mapReference,
                    std::uintptr_t a_KeyCount)
    {
        ASSERT_EQ(a_Map.Size(), a_mapReference.size());
        for (std::uintptr_t i = 0; i < a_KeyCount; ++i)
        {
            auto const  It     = a_mapReference.find(Key(i));
            int const * pValue = a_Map.Find(Key(i));
            if (It == a_mapReference.end())
                EXPECT_EQ(pValue, nullptr) << "key " << i;
            else
            {
                ASSERT_NE(pValue, nullptr) << "key " << i;
                EXPECT_EQ(*pValue, It->second) << "key " << i;
            }
        }
    }

    TEST(D3D9PointerMap, FollowsAReferenceMapThroughInsertionsAndErasures)
    {
        // Few keys against many operations, so that the table is often
        // near half full and erasures fall inside runs of probes.
        struct SCase
        {
            std::uintptr_t m_KeyCount;
            int            m_iOperations;
            unsigned       m_uSeed;
        };
        for (SCase const & Case : {SCase{8, 400, 1}, SCase{40, 3000, 2}, SCase{700, 20000, 3}})
        {
            d3d9::TPointerMap<int>                Map;
            std::unordered_map<void const *, int> mapReference;
            std::mt19937                          Random(Case.m_uSeed);
            for (int n = 0; n < Case.m_iOperations; ++n)
            {
                void const * pKey = Key(Random() % Case.m_KeyCount);
                if (Random() % 3 != 0)
                    EXPECT_EQ(Map.Insert(pKey, n), mapReference.emplace(pKey, n).second);
                else
                    EXPECT_EQ(Map.Erase(pKey), mapReference.erase(pKey) == 1);
                if (n % 37 == 0)
                    ExpectSame(Map, mapReference, Case.m_KeyCount);
            }
            ExpectSame(Map, mapReference, Case.m_KeyCount);
            // Emptied again, every key is gone.
            for (std::uintptr_t i = 0; i < Case.m_KeyCount; ++i)
                Map.Erase(Key(i));
            mapReference.clear();
            ExpectSame(Map, mapReference, Case.m_KeyCount);
        }
    }

    TEST(D3D9PointerMap, RefusesNullAndRepeatedKeys)
    {
        d3d9::TPointerMap<int> Map;
        EXPECT_EQ(Map.Find(nullptr), nullptr);
        EXPECT_FALSE(Map.Erase(Key(1)));
        EXPECT_FALSE(Map.Insert(nullptr, 1));
        EXPECT_TRUE(Map.Insert(Key(1), 5));
        EXPECT_FALSE(Map.Insert(Key(1), 6));
        ASSERT_NE(Map.Find(Key(1)), nullptr);
        EXPECT_EQ(*Map.Find(Key(1)), 5);
        EXPECT_EQ(Map.Find(nullptr), nullptr);
        EXPECT_FALSE(Map.Erase(nullptr));
        EXPECT_EQ(Map.Size(), 1u);
    }
} // namespace
