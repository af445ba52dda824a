#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bedrock/container/map/ts_arraymap.h"
#include "bedrock/container/map/ts_hash.h"
#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/container/map/ts_stringmap.h"
#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "ts_containerteststreams.h"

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
    EXPECT_EQ(g_GetHashValue<char const *>("zzzzzzzzzzzz"),
              []
              {
                  TSU32 u32Hash = 0;
                  for (int i = 0; i < 12; ++i)
                      u32Hash = u32Hash * 33u + 122u;
                  return u32Hash;
              }());
}

TEST(Hash, PropertyIdentifierTakesItsFirstWordShiftedAndItsCount)
{
    bCPropertyID         ID;
    bCPropertyID::bSCore Core{};
    Core.m_arrBytes[0]  = 0x78;
    Core.m_arrBytes[1]  = 0x56;
    Core.m_arrBytes[2]  = 0x34;
    Core.m_arrBytes[3]  = 0x12;
    Core.m_arrBytes[15] = 0xFF; // only the first word counts
    ID.SetCore(Core);
    EXPECT_EQ(g_GetHashValue(ID), 0x12345678u >> 3);
    ID.AccessCount() = 5;
    EXPECT_EQ(g_GetHashValue(ID), (0x12345678u >> 3) + 5u);

    bTObjMap<bCPropertyID, TSI32> Map;
    Map[ID] = 1;
    EXPECT_EQ(Map.Find(ID)->m_u32Bucket, ((0x12345678u >> 3) + 5u) % 43u);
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
    ChainCopy    = Chain;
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
    std::mt19937                         Random(3);
    bTObjMap<int, std::string>           Map;
    std::unordered_map<int, std::string> Reference;
    for (int i = 0; i < 5000; ++i)
    {
        int const iKey = static_cast<int>(Random() % 600) - 300;
        switch (Random() % 3)
        {
        case 0:
            Map[iKey]       = std::to_string(i);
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
    alignas(16) TSU8      au8Block[32];
    bTValMap<TSU8 *, int> Map;
    Map[au8Block]      = 1;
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
    auto Keys = [&Map]
    {
        std::vector<std::string> Result;
        for (auto const & Pair : Map)
            Result.push_back(Pair.GetKey());
        return Result;
    };
    EXPECT_EQ(Keys(), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_FALSE(Map.IsSorted());

    bTArrayMap<std::string, int> const & ConstMap = Map; // a const map sorts as well
    ASSERT_NE(ConstMap.Find("b"), nullptr);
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

// The pairs stand exactly where a whole sort before every search would put
// them, whichever mix of appends, searches and removals came before.
TEST(ArrayMap, PairOrderMatchesAFullSortBeforeEverySearch)
{
    std::mt19937                             Random(11);
    bTArrayMap<std::string, int>             Map;
    std::vector<std::pair<std::string, int>> Model;
    bool                                     bModelUnsorted = false;
    auto const                               SortModel      = [&]
    {
        if (bModelUnsorted)
            std::sort(Model.begin(), Model.end(),
                      [](auto const & a_Left, auto const & a_Right) { return a_Left.first < a_Right.first; });
        bModelUnsorted = false;
    };
    auto const FindModel = [&](std::string const & a_strKey)
    { return std::find_if(Model.begin(), Model.end(), [&](auto const & a_Pair) { return a_Pair.first == a_strKey; }); };
    for (int i = 0; i < 4000; ++i)
    {
        // Runs of appends in and out of order between the searches.
        std::string const strKey = "k" + std::to_string(Random() % (i < 2000 ? 300 : 3000));
        switch (Random() % 6)
        {
        case 0:
        case 1:
        case 2:
        {
            Map[strKey] = i;
            auto it     = FindModel(strKey);
            if (it != Model.end())
                it->second = i;
            else
            {
                Model.emplace_back(strKey, i);
                bModelUnsorted = Model.size() > 1;
            }
            break;
        }
        case 3:
        {
            SortModel();
            auto const * pPair = Map.Find(strKey);
            auto         it    = FindModel(strKey);
            ASSERT_EQ(pPair != nullptr, it != Model.end());
            if (pPair)
            {
                EXPECT_EQ(pPair->GetValue(), it->second);
            }
            break;
        }
        case 4:
        {
            SortModel();
            auto it = FindModel(strKey);
            EXPECT_EQ(Map.Remove(strKey), it != Model.end());
            if (it != Model.end())
                Model.erase(it);
            break;
        }
        default:
            if (Random() % 50 == 0)
            {
                Map.RemoveAll();
                Model.clear();
                bModelUnsorted = false;
            }
            break;
        }
        ASSERT_EQ(Map.GetCount(), static_cast<TSI32>(Model.size()));
        EXPECT_EQ(Map.IsSorted(), !bModelUnsorted);
        for (TSI32 j = 0; j < Map.GetCount(); ++j)
        {
            ASSERT_EQ(Map.GetAt(j).GetKey(), Model[static_cast<std::size_t>(j)].first) << "step " << i;
            ASSERT_EQ(Map.GetAt(j).GetValue(), Model[static_cast<std::size_t>(j)].second);
        }
    }
}

TEST(ArrayMap, AgreesWithAnOrderedMap)
{
    std::mt19937         Random(5);
    bTArrayMap<int, int> Map;
    std::map<int, int>   Reference;
    for (int i = 0; i < 3000; ++i)
    {
        int const iKey = static_cast<int>(Random() % 200);
        if (Random() % 4 == 0)
        {
            ASSERT_EQ(Map.Remove(iKey), Reference.erase(iKey) == 1);
        }
        else
        {
            Map[iKey]       = i;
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

// --- string maps ---------------------------------------------------------

TEST(StringMap, HashAndBucketOfAString)
{
    EXPECT_EQ(g_GetHashValue(bCString("ab")), 3299u);
    EXPECT_EQ(g_GetHashValue(bCString()), 0u);
    EXPECT_EQ(g_GetHashValue(bCString("\xE9")), 0xFFFFFFE9u);
    bTStringObjMap<bCString> Map;
    Map["ab"] = "x";
    EXPECT_EQ(Map.Find("ab")->m_u32Bucket, 31u);
    EXPECT_EQ(Map.Begin().GetBucket(), 31);
}

TEST(StringMap, KeysAreCaseSensitiveAndByteExact)
{
    bTStringValMap<TSI32> Map;
    Map["Key"]                 = 1;
    Map["key"]                 = 2;
    Map[bCString("key\0x", 5)] = 3;
    Map["key"]                 = 4;
    EXPECT_EQ(Map.GetCount(), 3);
    TSI32 iValue = 0;
    EXPECT_TRUE(Map.Lookup("Key", iValue));
    EXPECT_EQ(iValue, 1);
    EXPECT_TRUE(Map.Lookup("key", iValue));
    EXPECT_EQ(iValue, 4);
    EXPECT_TRUE(Map.Lookup(bCString("key\0x", 5), iValue));
    EXPECT_EQ(iValue, 3);
    EXPECT_FALSE(Map.Lookup("KEY", iValue));
}

TEST(StringMap, ArrayMapOrdersStringKeysByCompare)
{
    bTArrayMap<bCString, TSI32> Map;
    for (char const * pcKey : {"b", "", "B", "ab"})
        Map[pcKey] = 1;
    Map.Sort();
    std::vector<std::string> Keys;
    for (auto const & Pair : Map)
        Keys.emplace_back(Pair.GetKey().GetText());
    EXPECT_EQ(Keys, (std::vector<std::string>{"", "B", "ab", "b"}));
}

// --- stream forms --------------------------------------------------------

TEST(MapStream, ValueMapWritesEntriesInWalkOrderWithRawValues)
{
    bTValMap<TSI32, TSU16> Map;
    for (TSI32 iKey : {640, 0, 688})
        Map[iKey] = static_cast<TSU16>(iKey + 1);
    ByteWriter Writer;
    Map >> Writer;
    std::vector<TSU8> Expected;
    AppendU8(Expected, 1);
    AppendU32(Expected, 3);
    for (TSI32 iKey : {688, 0, 640}) // bucket 0 newest first, then bucket 40
    {
        AppendU32(Expected, static_cast<TSU32>(iKey));
        AppendU16(Expected, static_cast<TSU16>(iKey + 1));
    }
    EXPECT_EQ(Writer.m_Bytes, Expected);

    bTValMap<TSI32, TSU16> Read;
    Read[5] = 5;
    ByteReader Reader(Writer.m_Bytes);
    EXPECT_TRUE(Read.Read(Reader));
    EXPECT_FALSE(Reader.IsFailed());
    // Entries are inserted again in stream order, so a chain comes back
    // reversed: 0 now stands before 688.
    EXPECT_EQ(Walk(Read), (std::vector<std::pair<TSI32, TSU16>>{{0, 1}, {688, 689}, {640, 641}}));
}

TEST(MapStream, StringObjectMapRoundTripsIntoFresh43Buckets)
{
    bTStringObjMap<bCString> Map;
    Map.SetSize(109);
    Map["ab"]  = "value of ab";
    Map["key"] = "";
    Map[""]    = "empty key";
    ByteWriter Writer;
    Map.Write(Writer);
    EXPECT_EQ(Writer.m_Bytes.size(), 1u + 4u + (4 + 13) + (5 + 2) + (2 + 11));

    bTStringObjMap<bCString> Read;
    ByteReader               Reader(Writer.m_Bytes);
    ASSERT_TRUE(Read.Read(Reader));
    EXPECT_EQ(Read.GetBucketCount(), 43);
    EXPECT_EQ(Read.GetCount(), 3);
    EXPECT_EQ(Read["ab"], bCString("value of ab"));
    EXPECT_EQ(Read[""], bCString("empty key"));
    EXPECT_TRUE(Read["key"].IsEmpty());
    EXPECT_EQ(Read.Find("ab")->m_u32Bucket, 31u);
}

TEST(MapStream, ADuplicateKeyKeepsItsLastValueAndAnyVersionIsRead)
{
    for (TSU8 u8Version : {0, 1, 9, 0xFF})
    {
        std::vector<TSU8> Bytes;
        AppendU8(Bytes, u8Version);
        AppendU32(Bytes, 3);
        for (auto [pcKey, pcValue] : {std::pair{"k", "first"}, std::pair{"j", "other"}, std::pair{"k", "last"}})
        {
            AppendU16(Bytes, static_cast<TSU16>(std::strlen(pcKey)));
            Bytes.insert(Bytes.end(), pcKey, pcKey + std::strlen(pcKey));
            AppendU16(Bytes, static_cast<TSU16>(std::strlen(pcValue)));
            Bytes.insert(Bytes.end(), pcValue, pcValue + std::strlen(pcValue));
        }
        bTStringObjMap<bCString> Map;
        ByteReader               Reader(Bytes);
        EXPECT_TRUE(Map.Read(Reader)) << int(u8Version);
        EXPECT_EQ(Map.GetCount(), 2) << int(u8Version);
        EXPECT_EQ(Map["k"], bCString("last")) << int(u8Version);
    }
}

TEST(MapStream, WideStringKeysUseTheirStreamForm)
{
    bTObjMap<bCUnicodeString, TSI32> Map;
    TSWChar const                    aKey[] = {u'a', static_cast<TSWChar>(0x8001), 0};
    Map[bCUnicodeString(aKey)]              = 7;
    EXPECT_EQ(Map.Find(bCUnicodeString(aKey))->m_u32Bucket, (97u * 33u + 0x8001u) % 43u);
    ByteWriter Writer;
    Map >> Writer;
    std::vector<TSU8> Expected;
    AppendU8(Expected, 1);
    AppendU32(Expected, 1);
    AppendU16(Expected, 4);
    AppendBytes(Expected, {0x61, 0x00, 0x01, 0x80});
    AppendU32(Expected, 7);
    EXPECT_EQ(Writer.m_Bytes, Expected);
    bTObjMap<bCUnicodeString, TSI32> Read;
    ByteReader                       Reader(Writer.m_Bytes);
    ASSERT_TRUE(Read.Read(Reader));
    EXPECT_EQ(Read[bCUnicodeString(aKey)], 7);
}

struct BadMapCase
{
    char const * pcName;
    TSU32        u32Count;
    TSU32        u32EntriesPresent;
    TSU32        u32ExtraBytes;
    bool         bKnowsSize;
};

class MapStreamBadInput : public testing::TestWithParam<BadMapCase>
{
};

TEST_P(MapStreamBadInput, FailsAndLeavesTheMapEmpty)
{
    BadMapCase const & Case = GetParam();
    std::vector<TSU8>  Bytes;
    AppendU8(Bytes, 1);
    AppendU32(Bytes, Case.u32Count);
    for (TSU32 i = 0; i < Case.u32EntriesPresent; ++i)
    {
        AppendU32(Bytes, i);
        AppendU32(Bytes, i * 2);
    }
    for (TSU32 i = 0; i < Case.u32ExtraBytes; ++i)
        AppendU8(Bytes, 0xAA);

    bTValMap<TSI32, TSI32> Values;
    Values[1] = 1;
    ByteReader ValueReader(Bytes, Case.bKnowsSize);
    EXPECT_FALSE(Values.Read(ValueReader));
    EXPECT_TRUE(ValueReader.IsFailed());
    EXPECT_EQ(Values.GetCount(), 0);
    EXPECT_EQ(Values.Begin(), Values.End());
    EXPECT_EQ(Values.GetBucketCount(), 43);

    bTObjMap<TSI32, TSI32> Objects;
    Objects[1] = 1;
    ByteReader ObjectReader(Bytes, Case.bKnowsSize);
    EXPECT_FALSE(Objects.Read(ObjectReader));
    EXPECT_TRUE(ObjectReader.IsFailed());
    EXPECT_EQ(Objects.GetCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MapStreamBadInput,
                         testing::Values(BadMapCase{"AllOnes", 0xFFFFFFFFu, 1, 0, true},
                                         BadMapCase{"AboveInt32", 0x80000000u, 1, 0, true},
                                         BadMapCase{"MoreThanTheBytesLeft", 50, 2, 0, true},
                                         BadMapCase{"TruncatedEntry", 3, 2, 5, true},
                                         BadMapCase{"HugeWithUnknownSize", 0x7FFFFFFFu, 3, 0, false}),
                         [](testing::TestParamInfo<BadMapCase> const & a_Info) { return a_Info.param.pcName; });

TEST(MapStream, EmptyFormClearsTheMapAndATruncatedHeaderFails)
{
    bTStringObjMap<bCString> Map;
    Map["a"] = "b";
    ByteReader Empty(std::vector<TSU8>{1, 0, 0, 0, 0});
    EXPECT_TRUE(Map.Read(Empty));
    EXPECT_EQ(Map.GetCount(), 0);

    Map["a"] = "b";
    ByteReader Truncated(std::vector<TSU8>{1, 0, 0});
    EXPECT_FALSE(Map.Read(Truncated));
    EXPECT_TRUE(Truncated.IsFailed());
    EXPECT_EQ(Map.GetCount(), 0);
}

TEST(GuidMap, EveryGuidSharesBucketZeroNewestFirst)
{
    bTObjMap<bCGuid, TSI32> Map;
    std::vector<bCGuid>     Keys;
    for (TSU32 i = 1; i <= 3; ++i)
    {
        bSGuidData Data{};
        Data.m_u32Data1 = i * 0x01010101u;
        Keys.emplace_back(Data);
        Map[Keys.back()] = static_cast<TSI32>(i);
    }
    EXPECT_EQ(g_GetHashValue(Keys[0]), 0u);
    std::vector<TSI32> Order;
    for (auto const & Node : Map)
    {
        EXPECT_EQ(Node.m_u32Bucket, 0u);
        Order.push_back(Node.GetValue());
    }
    EXPECT_EQ(Order, (std::vector<TSI32>{3, 2, 1}));

    // Keys take their 20-byte form in the stream.
    ByteWriter Writer;
    Map >> Writer;
    EXPECT_EQ(Writer.m_Bytes.size(), 1u + 4u + 3u * (20u + 4u));
    bTObjMap<bCGuid, TSI32> Read;
    ByteReader              Reader(Writer.m_Bytes);
    ASSERT_TRUE(Read.Read(Reader));
    for (TSU32 i = 0; i < 3; ++i)
        EXPECT_EQ(Read[Keys[i]], static_cast<TSI32>(i + 1));
}
