#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bedrock/container/map/ts_arraymap.h"
#include "bedrock/container/map/ts_hash.h"
#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/container/map/ts_valmap.h"

namespace
{
template <typename Map>
std::vector<std::pair<typename std::decay_t<decltype(std::declval<Map>().begin()->m_Key)>,
                      typename std::decay_t<decltype(std::declval<Map>().begin()->m_Value)>>>
Walk(Map const & a_Map)
{
    std::vector<std::pair<typename std::decay_t<decltype(a_Map.begin()->m_Key)>,
                          typename std::decay_t<decltype(a_Map.begin()->m_Value)>>>
        Entries;
    for (auto const & Node : a_Map)
        Entries.emplace_back(Node.GetKey(), Node.GetValue());
    return Entries;
}
} // namespace

// --- hashes --------------------------------------------------------------

TEST(Hash, IntegersAndPointersDropTheLowFourBits)
{
    struct Case
    {
        TSU32 u32Got;
        TSU32 u32Expected;
    };
    Case const aCases[] = {
        {g_GetHashValue(0), 0},
        {g_GetHashValue(15), 0},
        {g_GetHashValue(16), 1},
        {g_GetHashValue(31), 1},
        {g_GetHashValue(-1), 0x0FFFFFFFu},
        {g_GetHashValue(static_cast<TSU16>(0xFFFF)), 0xFFFu},
        {g_GetHashValue(static_cast<TSI16>(-1)), 0xFFFu}, // 16-bit keys widen without sign
        {g_GetHashValue(reinterpret_cast<int *>(0x1230)), 0x123u},
    };
    for (std::size_t i = 0; i < std::size(aCases); ++i)
        EXPECT_EQ(aCases[i].u32Got, aCases[i].u32Expected) << "case " << i;
}

TEST(Hash, TextsMultiplyBy33OverSignedBytes)
{
    char const * const pcNull = nullptr;
    EXPECT_EQ(g_GetHashValue<char const *>("ab"), 3299u);
    EXPECT_EQ(g_GetHashValue<char const *>("ab") % 43, 31u);
    EXPECT_EQ(g_GetHashValue<char const *>(""), 0u);
    EXPECT_EQ(g_GetHashValue<char const *>(pcNull), 0u);
    EXPECT_EQ(g_GetHashValue<char const *>("\xE9"), 0xFFFFFFE9u); // a byte above 127 counts as negative
    EXPECT_EQ(g_GetHashValue<char const *>("a\xE9"), 97u * 33u - 23u);
    EXPECT_EQ(g_GetTextHashValue("ab\0c", 4), ((97u * 33u + 98u) * 33u + 0u) * 33u + 99u);
    // Wide text counts its code units as unsigned numbers.
    TSWChar const aWide[] = {u'a', static_cast<TSWChar>(0x8000)};
    EXPECT_EQ(g_GetTextHashValue(aWide, 2), 97u * 33u + 0x8000u);
    // 32-bit arithmetic wraps.
    EXPECT_EQ(g_GetHashValue<char const *>("zzzzzzzzzzzz"), [] {
        TSU32 u32Hash = 0;
        for (int i = 0; i < 12; ++i)
            u32Hash = u32Hash * 33u + 122u;
        return u32Hash;
    }());
}

// --- hash maps -----------------------------------------------------------

TEST(HashMap, NewMapHas43EmptyBucketsAndWalksToTheEndAtOnce)
{
    bTObjMap<int, std::string> Map;
    EXPECT_EQ(Map.GetBucketCount(), 43);
    EXPECT_EQ(Map.GetCount(), 0);
    EXPECT_EQ(Map.Begin(), Map.End());
    EXPECT_EQ(Map.End().GetBucket(), 43);
    EXPECT_EQ(Map.Find(3), nullptr);
    EXPECT_FALSE(Map.Remove(3));
}

TEST(HashMap, AccessCreatesOneEntryPerKey)
{
    bTObjMap<int, std::string> Map;
    Map.AccessAt(7) = "seven";
    Map[7] += "!";
    EXPECT_EQ(Map.GetCount(), 1);
    std::string strValue;
    EXPECT_TRUE(Map.Lookup(7, strValue));
    EXPECT_EQ(strValue, "seven!");
    EXPECT_FALSE(Map.Lookup(8, strValue));
    EXPECT_EQ(strValue, "seven!");
    EXPECT_EQ(Map.GetCount(), 1); // lookups never insert
    EXPECT_EQ(Map.Find(7)->m_u32Bucket, 0u);
}

TEST(HashMap, WalkRunsBucketByBucketAndEachChainNewestFirst)
{
    bTValMap<int, int> Map;
    // 640 and 80 land in buckets 40 and 5; 0, 688 and 1376 all in bucket 0.
    for (int iKey : {640, 0, 80, 688, 1376})
        Map[iKey] = iKey / 16;
    EXPECT_EQ(Walk(Map), (std::vector<std::pair<int, int>>{{1376, 86}, {688, 43}, {0, 0}, {80, 5}, {640, 40}}));
    auto Position = Map.Begin();
    EXPECT_EQ(Position.GetBucket(), 0);
    for (int i = 0; i < 3; ++i)
        ++Position;
    EXPECT_EQ(Position.GetBucket(), 5);
    ++Position;
    ++Position;
    EXPECT_EQ(Position, Map.End());
    ++Position; // advancing the end stays at the end
    EXPECT_EQ(Position, Map.End());
}

TEST(HashMap, RemovingFromAChainKeepsTheOthersReachable)
{
    struct Case
    {
        char const * pcName;
        int          iRemoved;
    };
    for (Case const & C : {Case{"head", 1376}, Case{"middle", 688}, Case{"tail", 0}})
    {
        bTValMap<int, int> Map;
        for (int iKey : {0, 688, 1376})
            Map[iKey] = iKey + 1;
        EXPECT_TRUE(Map.Remove(C.iRemoved)) << C.pcName;
        EXPECT_FALSE(Map.Remove(C.iRemoved)) << C.pcName;
        EXPECT_EQ(Map.GetCount(), 2) << C.pcName;
        for (int iKey : {0, 688, 1376})
        {
            if (iKey == C.iRemoved)
                continue;
            ASSERT_NE(Map.Find(iKey), nullptr) << C.pcName << " " << iKey;
            EXPECT_EQ(Map.Find(iKey)->GetValue(), iKey + 1);
        }
        EXPECT_EQ(Walk(Map).size(), 2u) << C.pcName;
    }
}

TEST(HashMap, CopyWalksTheSourceIntoFresh43Buckets)
{
    bTObjMap<int, std::string> Source;
    Source.SetSize(109);
    for (int iKey : {0, 688, 1376, 5000})
        Source[iKey] = std::to_string(iKey);
    bTObjMap<int, std::string> Copy(Source);
    EXPECT_EQ(Copy.GetBucketCount(), 43);
    EXPECT_EQ(Copy.GetCount(), 4);
    for (int iKey : {0, 688, 1376, 5000})
        EXPECT_EQ(Copy[iKey], std::to_string(iKey));
    Copy[0] = "changed";
    EXPECT_EQ(Source[0], "0");

    // Within a chain the copy holds the source's walk order reversed: each
    // entry is inserted at the head in turn.
    bTValMap<int, int> Chain;
    for (int iKey : {0, 688, 1376})
        Chain[iKey] = 1;
    bTValMap<int, int> ChainCopy;
    ChainCopy[1] = 1;
    ChainCopy = Chain;
    EXPECT_EQ(Walk(ChainCopy), (std::vector<std::pair<int, int>>{{0, 1}, {688, 1}, {1376, 1}}));
    ChainCopy = ChainCopy;
    EXPECT_EQ(ChainCopy.GetCount(), 3);
}

TEST(HashMap, SetSizeKeepsEntriesAndNeverGoesBelowOneBucket)
{
    bTObjMap<int, std::string> Map;
    for (int i = 0; i < 50; ++i)
        Map[i * 7] = std::to_string(i);
    Map.SetSize(109);
    EXPECT_EQ(Map.GetBucketCount(), 109);
    EXPECT_EQ(Map.GetCount(), 50);
    EXPECT_EQ(Walk(Map).size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Map.Find(i * 7)->m_u32Bucket, g_GetHashValue(i * 7) % 109u);
    Map.SetSize(0);
    EXPECT_EQ(Map.GetBucketCount(), 1);
    EXPECT_EQ(Map[49 * 7], "49");
    Map.RemoveAll();
    EXPECT_EQ(Map.GetBucketCount(), 43);
    EXPECT_EQ(Map.GetCount(), 0);
}

TEST(HashMap, MovedFromMapStaysUsable)
{
    bTObjMap<int, std::string> Source;
    Source[1] = "one";
    bTObjMap<int, std::string> Target(std::move(Source));
    EXPECT_EQ(Target[1], "one");
    EXPECT_EQ(Source.GetCount(), 0);
    EXPECT_EQ(Source.Find(1), nullptr);
    EXPECT_FALSE(Source.Remove(1));
    EXPECT_EQ(Source.Begin(), Source.End());
    Source[2] = "two";
    EXPECT_EQ(Source.GetBucketCount(), 43);
    EXPECT_EQ(Source[2], "two");
}

TEST(HashMap, AgreesWithAStandardMapUnderRandomEdits)
{
    std::mt19937 Random(3);
    bTObjMap<int, std::string> Map;
    std::unordered_map<int, std::string> Reference;
    for (int i = 0; i < 5000; ++i)
    {
        int const iKey = static_cast<int>(Random() % 600) - 300;
        switch (Random() % 3)
        {
        case 0:
            Map[iKey] = std::to_string(i);
            Reference[iKey] = std::to_string(i);
            break;
        case 1:
            ASSERT_EQ(Map.Remove(iKey), Reference.erase(iKey) == 1) << i;
            break;
        default:
        {
            std::string strValue;
            ASSERT_EQ(Map.Lookup(iKey, strValue), Reference.count(iKey) == 1) << i;
            if (Reference.count(iKey))
            {
                ASSERT_EQ(strValue, Reference[iKey]);
            }
        }
        }
        ASSERT_EQ(Map.GetCount(), static_cast<TSI32>(Reference.size()));
    }
    EXPECT_EQ(Walk(Map).size(), Reference.size());
}

TEST(HashMap, PointerKeysShareABucketWhenOnlyTheLowBitsDiffer)
{
    alignas(16) TSU8 au8Block[32];
    bTValMap<TSU8 *, int> Map;
    Map[au8Block] = 1;
    Map[au8Block + 15] = 2;
    Map[au8Block + 16] = 3;
    EXPECT_EQ(Map.Find(au8Block)->m_u32Bucket, Map.Find(au8Block + 15)->m_u32Bucket);
    EXPECT_NE(Map.Find(au8Block)->m_u32Bucket, Map.Find(au8Block + 16)->m_u32Bucket);
    EXPECT_EQ(Map.GetCount(), 3);
}

// --- array maps ----------------------------------------------------------

TEST(ArrayMap, KeepsInsertionOrderUntilASearchSortsIt)
{
    bTArrayMap<std::string, int> Map;
    Map["c"] = 3;
    Map["a"] = 1;
    Map["b"] = 2;
    Map["a"] += 10; // an existing key: no new pair, still unsorted
    auto Keys = [&Map] {
        std::vector<std::string> Result;
        for (auto const & Pair : Map)
            Result.push_back(Pair.GetKey());
        return Result;
    };
    EXPECT_EQ(Keys(), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_FALSE(Map.IsSorted());

    ASSERT_NE(Map.Find("b"), nullptr);
    EXPECT_EQ(Map.Find("b")->GetValue(), 2);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"a", "b", "c"}));
    int iValue = 0;
    EXPECT_TRUE(Map.Lookup("a", iValue));
    EXPECT_EQ(iValue, 11);
    EXPECT_FALSE(Map.Lookup("z", iValue));

    EXPECT_TRUE(Map.Remove("b"));
    EXPECT_EQ(Keys(), (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(Map.Remove("b"));
    EXPECT_EQ(Map.GetCount(), 2);

    bTArrayMap<std::string, int> Copy(Map);
    Copy["0"] = 0;
    EXPECT_FALSE(Copy.IsSorted());
    EXPECT_TRUE(Map.IsSorted());
    EXPECT_EQ(Copy.GetAt(2).GetKey(), "0");
    EXPECT_EQ(Map.GetCount(), 2);
}

TEST(ArrayMap, AgreesWithAnOrderedMap)
{
    std::mt19937 Random(5);
    bTArrayMap<int, int> Map;
    std::map<int, int> Reference;
    for (int i = 0; i < 3000; ++i)
    {
        int const iKey = static_cast<int>(Random() % 200);
        if (Random() % 4 == 0)
            ASSERT_EQ(Map.Remove(iKey), Reference.erase(iKey) == 1);
        else
        {
            Map[iKey] = i;
            Reference[iKey] = i;
        }
    }
    Map.Sort();
    ASSERT_EQ(Map.GetCount(), static_cast<TSI32>(Reference.size()));
    TSI32 iIndex = 0;
    for (auto const & [iKey, iValue] : Reference)
    {
        EXPECT_EQ(Map.GetAt(iIndex).GetKey(), iKey);
        EXPECT_EQ(Map.GetAt(iIndex).GetValue(), iValue);
        ++iIndex;
    }
}
