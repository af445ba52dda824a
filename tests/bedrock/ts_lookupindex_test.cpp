// The look-up index of the maps changes how an entry is found, never what a
// walk or a stream form sees. Each map kind runs the same random mix of
// insertions, assignments and removals against a plain model of the
// documented structure (43 buckets, chains newest first; for the array map,
// appended pairs sorted before a search), at sizes below and above the
// threshold at which the index is built, and the walk, the stream bytes and
// every look-up must agree with the model.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bedrock/container/map/ts_arraymap.h"
#include "bedrock/container/map/ts_lookupindex.h"
#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/container/map/ts_stringmap.h"
#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "ts_containerteststreams.h"

namespace
{
    // --- keys and values of the map kinds --------------------------------------

    // Integers in runs of 16 that share their bucket hash, spread far apart.
    TSI32 IntKey(int a_i)
    {
        return (a_i / 16) * 1000003 + a_i % 16;
    }
    bCString StringKey(int a_i)
    {
        return bCString(("key/" + std::to_string(a_i)).c_str());
    }
    bCGuid GuidKey(int a_i)
    {
        bSGuidData Data{};
        Data.m_u32Data1    = static_cast<TSU32>(a_i) * 2654435761u;
        Data.m_u16Data2    = static_cast<TSU16>(a_i);
        Data.m_arrData4[7] = static_cast<TSU8>(a_i >> 16);
        return bCGuid(Data);
    }
    bCUnicodeString WideKey(int a_i)
    {
        return bCUnicodeString(("wide/" + std::to_string(a_i)).c_str());
    }

    struct IntValMap
    {
        using Map                   = bTValMap<TSI32, TSI32>;
        static constexpr bool s_Raw = true;
        static TSI32          Key(int a_i) { return IntKey(a_i); }
        static TSI32          Value(int a_i) { return a_i * 3; }
    };
    struct GuidObjMap
    {
        using Map                   = bTObjMap<bCGuid, bCString>;
        static constexpr bool s_Raw = false;
        static bCGuid         Key(int a_i) { return GuidKey(a_i); }
        static bCString       Value(int a_i) { return StringKey(a_i * 7); }
    };
    struct StringObjMap
    {
        using Map                   = bTStringObjMap<bCString>;
        static constexpr bool s_Raw = false;
        static bCString       Key(int a_i) { return StringKey(a_i); }
        static bCString       Value(int a_i) { return StringKey(a_i + 5); }
    };
    struct StringValMap
    {
        using Map                   = bTStringValMap<TSI32>;
        static constexpr bool s_Raw = true;
        static bCString       Key(int a_i) { return StringKey(a_i); }
        static TSI32          Value(int a_i) { return a_i - 100; }
    };
    struct WideObjMap
    {
        using Map                    = bTObjMap<bCUnicodeString, bCString>;
        static constexpr bool  s_Raw = false;
        static bCUnicodeString Key(int a_i) { return WideKey(a_i); }
        static bCString        Value(int a_i) { return StringKey(a_i); }
    };

    // --- the model of a hash map: its buckets, each newest first ----------------

    template <typename K, typename V> class BucketModel
    {
    public:
        explicit BucketModel(TSI32 a_iBuckets = 43) : m_arrBuckets(static_cast<std::size_t>(a_iBuckets)) {}

        V & Access(K const & a_Key)
        {
            auto & Chain = ChainOf(a_Key);
            for (auto & Entry : Chain)
                if (Entry.first == a_Key)
                    return Entry.second;
            Chain.insert(Chain.begin(), {a_Key, V()});
            return Chain.front().second;
        }
        bool Remove(K const & a_Key)
        {
            auto & Chain = ChainOf(a_Key);
            for (auto it = Chain.begin(); it != Chain.end(); ++it)
                if (it->first == a_Key)
                {
                    Chain.erase(it);
                    return true;
                }
            return false;
        }
        V const * Find(K const & a_Key) const
        {
            for (auto const & Entry : m_arrBuckets[Bucket(a_Key)])
                if (Entry.first == a_Key)
                    return &Entry.second;
            return nullptr;
        }
        std::vector<std::pair<K, V>> Walk() const
        {
            std::vector<std::pair<K, V>> Entries;
            for (auto const & Chain : m_arrBuckets)
                Entries.insert(Entries.end(), Chain.begin(), Chain.end());
            return Entries;
        }

    private:
        std::size_t Bucket(K const & a_Key) const
        {
            return g_GetHashValue<K>(a_Key) % static_cast<TSU32>(m_arrBuckets.size());
        }
        std::vector<std::pair<K, V>> & ChainOf(K const & a_Key) { return m_arrBuckets[Bucket(a_Key)]; }

        std::vector<std::vector<std::pair<K, V>>> m_arrBuckets;
    };

    template <typename Map> auto WalkOf(Map const & a_Map)
    {
        using K = std::decay_t<decltype(a_Map.begin()->m_Key)>;
        using V = std::decay_t<decltype(a_Map.begin()->m_Value)>;
        std::vector<std::pair<K, V>> Entries;
        for (auto const & Node : a_Map)
            Entries.emplace_back(Node.GetKey(), Node.GetValue());
        return Entries;
    }

    // The stream form written field by field from the model's walk.
    template <bool t_bRaw, typename K, typename V>
    std::vector<TSU8> StreamOf(std::vector<std::pair<K, V>> const & a_Entries)
    {
        ByteWriter Writer;
        Writer.Write(TSU8(1));
        Writer.Write(static_cast<TSU32>(a_Entries.size()));
        for (auto const & [Key, Value] : a_Entries)
        {
            Key >> Writer;
            if constexpr (t_bRaw)
                Writer.Write(&Value, static_cast<TSU32>(sizeof(V)));
            else
                Value >> Writer;
        }
        return Writer.m_Bytes;
    }
} // namespace

template <typename Kind> class MapIndexOrder : public ::testing::Test
{
};
using MapKinds = ::testing::Types<IntValMap, GuidObjMap, StringObjMap, StringValMap, WideObjMap>;
TYPED_TEST_SUITE(MapIndexOrder, MapKinds);

TYPED_TEST(MapIndexOrder, WalkStreamAndLookupsMatchThePlainBuckets)
{
    using Map = typename TypeParam::Map;
    using K   = std::decay_t<decltype(TypeParam::Key(0))>;
    using V   = std::decay_t<decltype(TypeParam::Value(0))>;
    for (int iKeys : {8, 32, 33, 120, 1500})
    {
        SCOPED_TRACE("keys " + std::to_string(iKeys));
        std::mt19937      Random(static_cast<unsigned>(iKeys));
        Map               Subject;
        BucketModel<K, V> Model;
        TSI32             iPeak = 0;
        for (int iStep = 0; iStep < iKeys * 4; ++iStep)
        {
            int const iKey = static_cast<int>(Random() % static_cast<unsigned>(iKeys));
            if (Random() % 4 == 0)
                ASSERT_EQ(Subject.Remove(TypeParam::Key(iKey)), Model.Remove(TypeParam::Key(iKey)));
            else
            {
                Subject[TypeParam::Key(iKey)]      = TypeParam::Value(iStep);
                Model.Access(TypeParam::Key(iKey)) = TypeParam::Value(iStep);
            }
            iPeak = std::max(iPeak, Subject.GetCount());
        }
        EXPECT_EQ(Subject.HasLookupIndex(), iPeak > Map::LookupIndexThreshold);

        auto const Expected = Model.Walk();
        ASSERT_EQ(Subject.GetCount(), static_cast<TSI32>(Expected.size()));
        EXPECT_TRUE(WalkOf(Subject) == Expected);
        ByteWriter Writer;
        Subject >> Writer;
        EXPECT_EQ(Writer.m_Bytes, (StreamOf<TypeParam::s_Raw>(Expected)));
        for (int i = 0; i < iKeys; ++i)
        {
            auto const * pNode  = Subject.Find(TypeParam::Key(i));
            V const *    pValue = Model.Find(TypeParam::Key(i));
            ASSERT_EQ(pNode != nullptr, pValue != nullptr) << i;
            if (pNode)
            {
                EXPECT_TRUE(pNode->m_Value == *pValue) << i;
                EXPECT_EQ(pNode->m_u32Bucket, Subject.GetBucketIndex(TypeParam::Key(i)));
            }
        }

        // A copy is filled in walk order into fresh buckets, and so is the
        // model of it.
        Map               Copy(Subject);
        BucketModel<K, V> CopyModel;
        for (auto const & [Key, Value] : Expected)
            CopyModel.Access(Key) = Value;
        EXPECT_TRUE(WalkOf(Copy) == CopyModel.Walk());

        // Moving hands the index over; the moved-to map keeps finding and
        // removing every entry.
        Map Moved(std::move(Subject));
        for (auto const & [Key, Value] : Expected)
            ASSERT_TRUE(Moved.Remove(Key));
        EXPECT_EQ(Moved.GetCount(), 0);
        EXPECT_EQ(Moved.Begin(), Moved.End());
    }
}

TYPED_TEST(MapIndexOrder, ResizedBucketsKeepEveryEntryReachable)
{
    typename TypeParam::Map Map;
    for (int i = 0; i < 200; ++i)
        Map[TypeParam::Key(i)] = TypeParam::Value(i);
    ASSERT_TRUE(Map.HasLookupIndex());
    Map.SetSize(109);
    EXPECT_EQ(Map.GetCount(), 200);
    TSI32 iWalked = 0;
    for (auto const & Node : Map)
    {
        EXPECT_EQ(Node.m_u32Bucket, Map.GetBucketIndex(Node.m_Key));
        ++iWalked;
    }
    EXPECT_EQ(iWalked, 200);
    for (int i = 199; i >= 0; i -= 2)
        ASSERT_TRUE(Map.Remove(TypeParam::Key(i))) << i;
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(Map.Find(TypeParam::Key(i)) != nullptr, i % 2 == 0) << i;
    Map.RemoveAll();
    EXPECT_FALSE(Map.HasLookupIndex());
    EXPECT_EQ(Map.GetBucketCount(), 43);
}

// Property identifiers compare by their 16 bytes while their bucket hash
// adds the count. Two identifiers that differ only in the count therefore
// live in two buckets as two entries, with the index as without it.
TEST(MapIndex, AKeyIsFoundOnlyInItsOwnBucket)
{
    for (int iOthers : {0, 100})
    {
        bTValMap<bCPropertyID, TSI32> Map;
        for (int i = 0; i < iOthers; ++i)
        {
            bSGuidData Data         = GuidKey(i + 1).GetGuid();
            Map[bCPropertyID(Data)] = i;
        }
        bSGuidData const Data = GuidKey(100000).GetGuid();
        bCPropertyID     First(Data);
        bCPropertyID     Second(Data);
        Second.AccessCount() = 1;
        ASSERT_TRUE(First == Second);
        ASSERT_NE(Map.GetBucketIndex(First), Map.GetBucketIndex(Second));
        Map[First]  = -1;
        Map[Second] = -2;
        EXPECT_EQ(Map.HasLookupIndex(), iOthers > 0);
        EXPECT_EQ(Map.GetCount(), iOthers + 2);
        EXPECT_EQ(Map.Find(First)->m_Value, -1);
        EXPECT_EQ(Map.Find(Second)->m_Value, -2);
        EXPECT_TRUE(Map.Remove(Second));
        EXPECT_EQ(Map.Find(Second), nullptr);
        EXPECT_EQ(Map.Find(First)->m_Value, -1);
    }
}

// The hash map's index is open-addressed over a prime number of slots, and
// an integer key starts its probe at its value modulo that prime. With 100
// to 193 entries the index has 389 slots: keys of one home at the last slot
// run over the end into the first slots, where keys of an early home queue
// behind them. Removals from both runs must shift the later keys back
// across the end without losing one; the walk stays the documented one.
TEST(MapIndex, RunsOverTheIndexEndSurviveRemovals)
{
    constexpr TSI32        c_iSlots = 389;
    bTValMap<TSI32, TSI32> Map;
    std::vector<TSI32>     arrKeys;
    for (TSI32 i = 0; i < 60; ++i)
        arrKeys.push_back(100 + i); // homes 100..159
    for (TSI32 i = 1; i <= 30; ++i)
        arrKeys.push_back(c_iSlots - 1 + c_iSlots * i); // home 388, running on to 0..28
    for (TSI32 i = 1; i <= 20; ++i)
        arrKeys.push_back(3 + c_iSlots * i); // home 3, queued behind that run
    for (std::size_t i = 0; i < arrKeys.size(); ++i)
        Map[arrKeys[i]] = static_cast<TSI32>(i);
    ASSERT_TRUE(Map.HasLookupIndex());
    std::vector<bool> arrRemoved(arrKeys.size(), false);
    // Every third key of the two runs first, then the rest of the first run.
    for (std::size_t i = 60; i < arrKeys.size(); i += 3)
    {
        ASSERT_TRUE(Map.Remove(arrKeys[i])) << arrKeys[i];
        arrRemoved[i] = true;
        for (std::size_t j = 0; j < arrKeys.size(); ++j)
            ASSERT_EQ(Map.Find(arrKeys[j]) != nullptr, !arrRemoved[j]) << "after " << arrKeys[i] << ": " << arrKeys[j];
    }
    for (std::size_t i = 60; i < 90; ++i)
        if (!arrRemoved[i])
        {
            ASSERT_TRUE(Map.Remove(arrKeys[i])) << arrKeys[i];
            arrRemoved[i] = true;
        }
    TSI32 iLeft = 0;
    for (std::size_t j = 0; j < arrKeys.size(); ++j)
    {
        auto const * pNode = Map.Find(arrKeys[j]);
        ASSERT_EQ(pNode != nullptr, !arrRemoved[j]) << arrKeys[j];
        if (pNode)
        {
            EXPECT_EQ(pNode->m_Value, static_cast<TSI32>(j));
            ++iLeft;
        }
    }
    EXPECT_EQ(Map.GetCount(), iLeft);
    TSI32 iWalked = 0;
    for (auto const & Node : Map)
    {
        EXPECT_EQ(Map.Find(Node.m_Key), &Node);
        ++iWalked;
    }
    EXPECT_EQ(iWalked, iLeft);
}

TEST(MapIndex, IndexFindsAfterRemovalsShiftEntriesBack)
{
    // Many keys of one index home: removal must move the later ones back so
    // that none is lost behind a freed slot.
    bCLookupIndex Index;
    for (std::uintptr_t i = 1; i <= 40; ++i)
        ASSERT_TRUE(Index.Insert(i % 4 == 0 ? 7u : static_cast<TSU32>(i * 64 + 7), i));
    for (std::uintptr_t i = 4; i <= 40; i += 8)
        Index.Remove(7u, i);
    EXPECT_EQ(Index.GetCount(), 35);
    for (std::uintptr_t i = 1; i <= 40; ++i)
    {
        TSU32 const          u32Hash = i % 4 == 0 ? 7u : static_cast<TSU32>(i * 64 + 7);
        std::uintptr_t const Found   = Index.Find(u32Hash, [i](std::uintptr_t a_Entry) { return a_Entry == i; });
        EXPECT_EQ(Found, (i % 8 == 4) ? 0u : i) << i;
    }
}

// --- the array map ---------------------------------------------------------------

namespace
{
    // The array map as documented: appended pairs stay in insertion order
    // until a find, lookup, removal or sort sorts them all.
    template <typename K, typename V> class PairModel
    {
    public:
        V & Access(K const & a_Key)
        {
            for (auto & Pair : m_arrPairs)
                if (g_CompareMapKeys(Pair.first, a_Key) == 0)
                    return Pair.second;
            m_arrPairs.push_back({a_Key, V()});
            m_bUnsorted = m_arrPairs.size() > 1;
            return m_arrPairs.back().second;
        }
        V const * Find(K const & a_Key)
        {
            Sort();
            for (auto const & Pair : m_arrPairs)
                if (g_CompareMapKeys(Pair.first, a_Key) == 0)
                    return &Pair.second;
            return nullptr;
        }
        bool Remove(K const & a_Key)
        {
            Sort();
            for (auto it = m_arrPairs.begin(); it != m_arrPairs.end(); ++it)
                if (g_CompareMapKeys(it->first, a_Key) == 0)
                {
                    m_arrPairs.erase(it);
                    return true;
                }
            return false;
        }
        void Sort()
        {
            if (m_bUnsorted)
                std::sort(m_arrPairs.begin(), m_arrPairs.end(),
                          [](auto const & a_Left, auto const & a_Right)
                          { return g_CompareMapKeys(a_Left.first, a_Right.first) < 0; });
            m_bUnsorted = false;
        }
        std::vector<std::pair<K, V>> const & Pairs() const { return m_arrPairs; }
        bool                                 IsSorted() const { return !m_bUnsorted; }

    private:
        std::vector<std::pair<K, V>> m_arrPairs;
        bool                         m_bUnsorted = false;
    };

    template <typename Map> auto PairsOf(Map const & a_Map)
    {
        using K = std::decay_t<decltype(a_Map.GetAt(0).m_Key)>;
        using V = std::decay_t<decltype(a_Map.GetAt(0).m_Value)>;
        std::vector<std::pair<K, V>> Pairs;
        for (TSI32 i = 0; i < a_Map.GetCount(); ++i)
            Pairs.emplace_back(a_Map.GetAt(i).m_Key, a_Map.GetAt(i).m_Value);
        return Pairs;
    }

    // Keys that the string order finds equal: its compare stops at a NUL.
    bCString NulKey(int a_i)
    {
        std::string strKey = "n";
        strKey += std::to_string(a_i % 50);
        strKey += '\0';
        strKey += std::to_string(a_i);
        return bCString(strKey.data(), static_cast<TSI32>(strKey.size()));
    }

    struct IntArrayMap
    {
        static TSI32 Key(int a_i) { return IntKey(a_i); }
    };
    struct StringArrayMap
    {
        static bCString Key(int a_i) { return StringKey(a_i * 7919 % 100003); }
    };
    struct NulStringArrayMap
    {
        static bCString Key(int a_i) { return NulKey(a_i); }
    };
    struct GuidArrayMap
    {
        static bCGuid Key(int a_i) { return GuidKey(a_i); }
    };
} // namespace

template <typename Kind> class ArrayMapIndexOrder : public ::testing::Test
{
};
using ArrayMapKinds = ::testing::Types<IntArrayMap, StringArrayMap, NulStringArrayMap, GuidArrayMap>;
TYPED_TEST_SUITE(ArrayMapIndexOrder, ArrayMapKinds);

// Random runs of appends, finds, lookups, removals and walks: the pairs by
// index after every step that shows them must be the model's.
TYPED_TEST(ArrayMapIndexOrder, PairsMatchTheDocumentedOrderAtEveryStep)
{
    using K = std::decay_t<decltype(TypeParam::Key(0))>;
    for (int iKeys : {8, 32, 33, 120, 400})
    {
        SCOPED_TRACE("keys " + std::to_string(iKeys));
        std::mt19937         Random(static_cast<unsigned>(iKeys) + 11);
        bTArrayMap<K, TSI32> Subject;
        PairModel<K, TSI32>  Model;
        TSI32                iPeak = 0;
        for (int iStep = 0; iStep < iKeys * 6; ++iStep)
        {
            int const      iKey = static_cast<int>(Random() % static_cast<unsigned>(iKeys));
            K const        Key  = TypeParam::Key(iKey);
            unsigned const uOp  = Random() % 16;
            if (uOp < 8)
                Subject[Key] = Model.Access(Key) = iStep;
            else if (uOp < 10)
            {
                auto const *  pPair  = Subject.Find(Key);
                TSI32 const * pValue = Model.Find(Key);
                ASSERT_EQ(pPair != nullptr, pValue != nullptr);
                if (pPair)
                {
                    EXPECT_EQ(pPair->m_Value, *pValue);
                }
            }
            else if (uOp < 11)
            {
                TSI32 iValue = -1;
                Model.Sort();
                TSI32 const * pValue = Model.Find(Key);
                ASSERT_EQ(Subject.Lookup(Key, iValue), pValue != nullptr);
                if (pValue)
                {
                    EXPECT_EQ(iValue, *pValue);
                }
            }
            else if (uOp < 14)
                ASSERT_EQ(Subject.Remove(Key), Model.Remove(Key));
            else
            {
                EXPECT_EQ(Subject.IsSorted(), Model.IsSorted());
                ASSERT_TRUE(PairsOf(Subject) == Model.Pairs()) << "step " << iStep;
            }
            iPeak = std::max(iPeak, Subject.GetCount());
            ASSERT_EQ(Subject.GetCount(), static_cast<TSI32>(Model.Pairs().size()));
        }
        using Map = bTArrayMap<K, TSI32>;
        EXPECT_EQ(Subject.HasLookupIndex(), iPeak > Map::LookupIndexThreshold);
        EXPECT_TRUE(PairsOf(Subject) == Model.Pairs());
        Subject.Sort();
        Model.Sort();
        EXPECT_TRUE(PairsOf(Subject) == Model.Pairs());
    }
}

TEST(ArrayMapIndex, BatchesOfInsertionsAndRemovalsKeepTheOrder)
{
    bTArrayMap<bCString, TSI32> Map;
    PairModel<bCString, TSI32>  Model;
    // A large batch of appends, then one search: the whole tail is sorted
    // and merged into the sorted front.
    for (int i = 0; i < 500; ++i)
        Map[StringKey(i)] = Model.Access(StringKey(i)) = i;
    EXPECT_TRUE(PairsOf(Map) == Model.Pairs());
    ASSERT_NE(Map.Find(StringKey(7)), nullptr);
    Model.Find(StringKey(7));
    EXPECT_TRUE(PairsOf(Map) == Model.Pairs());
    for (int iRound = 0; iRound < 3; ++iRound)
    {
        // A few appends are placed one by one, a run of removals closes its
        // gaps once; both against the model.
        for (int i = 0; i < 3; ++i)
            Map[StringKey(1000 + iRound * 10 + i)] = Model.Access(StringKey(1000 + iRound * 10 + i)) = i;
        EXPECT_TRUE(PairsOf(Map) == Model.Pairs());
        for (int i = iRound; i < 500; i += 5)
            ASSERT_EQ(Map.Remove(StringKey(i)), Model.Remove(StringKey(i)));
        EXPECT_EQ(Map.GetCount(), static_cast<TSI32>(Model.Pairs().size()));
        EXPECT_TRUE(PairsOf(Map) == Model.Pairs());
        for (int i = 0; i < 520; ++i)
            ASSERT_EQ(Map.Find(StringKey(i)) != nullptr, Model.Find(StringKey(i)) != nullptr) << i;
    }

    // A copy and a move carry the pairs and their order.
    bTArrayMap<bCString, TSI32> Copy(Map);
    EXPECT_TRUE(PairsOf(Copy) == Model.Pairs());
    bTArrayMap<bCString, TSI32> Moved(std::move(Copy));
    EXPECT_TRUE(PairsOf(Moved) == Model.Pairs());
    for (auto const & Pair : Model.Pairs())
        ASSERT_TRUE(Moved.Remove(Pair.first));
    EXPECT_TRUE(Moved.IsEmpty());
    EXPECT_EQ(Moved.begin(), Moved.end());
}
