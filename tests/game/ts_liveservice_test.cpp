// The live-service entry points over the achievement admin: the record
// layouts, the counter reads with their sizes, types and results, the
// writes that only a matching size reaches, the achievements, the
// achievements screen, and the answers without an admin or with missing
// caller memory.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "game/admin/ts_gamecomponents.h"
#include "game/combat/ts_liveservice.h"
#include "game/music/ts_achievementadmin.h"
#include "ts_gametesting.h"

namespace
{
    // An achievement admin registered under its name while it lives: typed
    // counters and the achievements it was told of, in order.
    class LiveTestAdmin : public gCAchievementAdmin
    {
    public:
        // GetInstance finds an admin by this registered name, so constructing the object is enough
        // to make it the one the entry points use. SetUp asserts that before a test relies on it.
        LiveTestAdmin() { g_RegisterGameComponent(*this, "gCAchievementAdmin"); }

        // An identifier missing from m_mapTypes answers Unknown. No overload below asks for that
        // type, so reads and writes of such an identifier are both refused.
        gEPropertyType GetPropertyType(TSU32 a_u32Identifier) const override
        {
            auto const it = m_mapTypes.find(a_u32Identifier);
            return it == m_mapTypes.end() ? gEPropertyType_Unknown : it->second;
        }
        // The overloads differ only in the type they demand, and nothing is converted between
        // types: reading 0x30, a Float in the fixture, through this one returns TSFalse.
        TSBool GetProperty(TSU32 a_u32Identifier, TSI32 & a_iValue) const override
        {
            return Get(a_u32Identifier, gEPropertyType_Int32, a_iValue);
        }
        TSBool GetProperty(TSU32 a_u32Identifier, TSI64 & a_i64Value) const override
        {
            return Get(a_u32Identifier, gEPropertyType_Int64, a_i64Value);
        }
        TSBool GetProperty(TSU32 a_u32Identifier, TSF32 & a_fValue) const override
        {
            return Get(a_u32Identifier, gEPropertyType_Float, a_fValue);
        }
        TSBool GetProperty(TSU32 a_u32Identifier, TSF64 & a_dValue) const override
        {
            return Get(a_u32Identifier, gEPropertyType_Double, a_dValue);
        }
        TSBool SetProperty(TSU32 a_u32Identifier, TSI32 a_iValue) override
        {
            return Set(a_u32Identifier, gEPropertyType_Int32, a_iValue);
        }
        TSBool SetProperty(TSU32 a_u32Identifier, TSI64 a_i64Value) override
        {
            return Set(a_u32Identifier, gEPropertyType_Int64, a_i64Value);
        }
        TSBool SetProperty(TSU32 a_u32Identifier, TSF32 a_fValue) override
        {
            return Set(a_u32Identifier, gEPropertyType_Float, a_fValue);
        }
        TSBool SetProperty(TSU32 a_u32Identifier, TSF64 a_dValue) override
        {
            return Set(a_u32Identifier, gEPropertyType_Double, a_dValue);
        }
        // Nothing is merged here, so a repeated achievement shows up twice and the test can check
        // order and repeats.
        void   SetAchieved(TSU32 a_u32Identifier) override { m_arrAchieved.push_back(a_u32Identifier); }
        TSBool ShowAchievementsUI() override { return m_bScreen; }

        // This map decides which counters exist; a value alone in m_mapValues would stay
        // unreachable.
        std::map<TSU32, gEPropertyType> m_mapTypes;
        // All four types share TSF64 storage. The 64-bit values used here, 5000000000 and 1 << 40,
        // are exact in it; integers beyond 2^53 might not be.
        std::map<TSU32, TSF64>          m_mapValues;
        std::vector<TSU32>              m_arrAchieved;
        // Counts only writes that passed the type check, which tells an ignored write from one
        // that stores an equal value.
        int                             m_iWrites = 0;
        bool                            m_bScreen = false;

    private:
        // On a type mismatch a_Value keeps what it held. A counter with a type but no stored value
        // reads as zero and still succeeds.
        template <typename T> TSBool Get(TSU32 a_u32Identifier, gEPropertyType a_enuType, T & a_Value) const
        {
            if (GetPropertyType(a_u32Identifier) != a_enuType)
                return TSFalse;
            auto const it = m_mapValues.find(a_u32Identifier);
            a_Value       = it == m_mapValues.end() ? T{} : static_cast<T>(it->second);
            return TSTrue;
        }
        // The type check comes before the count and the store, so a refused write leaves no trace
        // in either.
        template <typename T> TSBool Set(TSU32 a_u32Identifier, gEPropertyType a_enuType, T a_Value)
        {
            if (GetPropertyType(a_u32Identifier) != a_enuType)
                return TSFalse;
            ++m_iWrites;
            m_mapValues[a_u32Identifier] = static_cast<TSF64>(a_Value);
            return TSTrue;
        }
    };

    // Stands for the caller's asynchronous record; only its address is used.
    _XOVERLAPPED * LiveOverlapped()
    {
        // Static, so that each call returns the same address and the later XGetOverlappedResult
        // refers to the same record as the read before it.
        static TSU8 s_arrBytes[32] = {};
        return reinterpret_cast<_XOVERLAPPED *>(s_arrBytes);
    }

    class LiveService : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            m_pOwned = std::make_unique<LiveTestAdmin>();
            m_pAdmin = m_pOwned.get();
            ASSERT_EQ(gCAchievementAdmin::GetInstance(), m_pAdmin);
            // One counter for each type. 0x99 is left out on purpose of both maps and serves the
            // tests as the unknown identifier.
            m_pAdmin->m_mapTypes  = {{0x10, gEPropertyType_Int32},
                                     {0x20, gEPropertyType_Int64},
                                     {0x30, gEPropertyType_Float},
                                     {0x40, gEPropertyType_Double}};
            // 5000000000 does not fit into 32 bits, so a truncated read would show. 2.5 and 0.125
            // are exact in binary, which allows comparing with EXPECT_EQ.
            m_pAdmin->m_mapValues = {{0x10, -7.0}, {0x20, 5000000000.0}, {0x30, 2.5}, {0x40, 0.125}};
        }
        void TearDown() override
        {
            m_pOwned.reset(); // leaves the registry
            m_Game.Stop();
        }

        // Declared first and therefore destroyed last, after the admin's owner.
        CGameSandbox                   m_Game;
        std::unique_ptr<LiveTestAdmin> m_pOwned;
        // A plain view of what m_pOwned holds; it dangles once TearDown has reset the owner.
        LiveTestAdmin *                m_pAdmin = nullptr;
    };
} // namespace

TEST(LiveServiceRecords, TheRecordsHaveTheirWireLayout)
{
    // Callers hand these records over as raw memory, so a changed size or offset would break them
    // without a compile error.
    EXPECT_EQ(sizeof(XUSER_ACHIEVEMENT), 8u);
    EXPECT_EQ(offsetof(XUSER_ACHIEVEMENT, dwAchievementId), 4u);
    EXPECT_EQ(sizeof(_XUSER_PROPERTY), 24u);
    EXPECT_EQ(offsetof(_XUSER_PROPERTY, dwPropertyId), 0u);
    // The type byte at 8 is followed by padding up to 16, and 16 plus 8 value bytes gives the 24
    // that the reads demand as size.
    EXPECT_EQ(offsetof(_XUSER_PROPERTY, bType), 8u);
    EXPECT_EQ(offsetof(_XUSER_PROPERTY, abValue), 16u);
}

TEST(LiveServiceRecords, WithoutAnAdminReadsFailWritesDoNothingAndAchievementsAreDone)
{
    // The precondition of the whole test: with an admin still registered, the answers below would
    // come from it.
    ASSERT_EQ(gCAchievementAdmin::GetInstance(), nullptr);
    TSU32           u32Size = 24;
    _XUSER_PROPERTY Property{};
    // The size of 24 is large enough, so the failure comes from the missing admin. It also sets
    // the size to 0.
    EXPECT_EQ(XUserGetProperty(0, &u32Size, &Property, nullptr), 1u);
    EXPECT_EQ(u32Size, 0u);
    XUSER_ACHIEVEMENT const Record{0, 5};
    EXPECT_EQ(XUserWriteAchievements(1, &Record, nullptr), 0u);
    // The same successful call answers 997 instead of 0 as soon as an overlapped record is passed.
    EXPECT_EQ(XUserWriteAchievements(1, &Record, LiveOverlapped()), 997u);
    TSI32 const iValue = 3;
    XUserSetProperty(0, 0x10, 4, &iValue);
    EXPECT_EQ(XUserSetPropertyEx(0, 0x10, 4, &iValue, nullptr), 0u);
    EXPECT_EQ(XShowAchievementsUI(0), 1u);
}

TEST_F(LiveService, ACounterIsReadWithItsTypeByteOnceTheSizeFits)
{
    struct SCase
    {
        TSU32 m_u32Identifier;
        // The type byte expected in the record. The bytes do not follow the order of the
        // identifiers: Float gives 5 and Double gives 3.
        TSU8  m_u8Type;
    };
    for (SCase const & Case : {SCase{0x10, 1}, SCase{0x20, 2}, SCase{0x30, 5}, SCase{0x40, 3}})
    {
        _XUSER_PROPERTY Property;
        // A pattern that none of the expected type bytes equals, so a record written too early
        // would be noticed.
        std::memset(&Property, 0xEE, sizeof(Property));
        // Must follow the memset, which would overwrite it; the call takes the identifier from the
        // record itself.
        Property.dwPropertyId = Case.m_u32Identifier;
        // One byte short of 24. The refused call stores the needed size here, so the second call
        // succeeds with the same variable.
        TSU32 u32Size         = 23;
        EXPECT_EQ(XUserGetProperty(0, &u32Size, &Property, nullptr), 122u);
        EXPECT_EQ(u32Size, 24u) << "the size needed";
        EXPECT_EQ(Property.bType, 0xEE) << "the record untouched";
        EXPECT_EQ(XUserGetProperty(0, &u32Size, &Property, nullptr), 0u);
        EXPECT_EQ(u32Size, 24u) << "the size keeps its value";
        EXPECT_EQ(Property.bType, Case.m_u8Type);
    }
    _XUSER_PROPERTY Property{};
    TSU32           u32Size = 24;
    Property.dwPropertyId   = 0x30;
    ASSERT_EQ(XUserGetProperty(0, &u32Size, &Property, nullptr), 0u);
    TSF32 fValue = 0.0f;
    // abValue is a byte array, so the value is copied out rather than read through a cast pointer.
    std::memcpy(&fValue, Property.abValue, 4);
    EXPECT_EQ(fValue, 2.5f) << "the float in the first four value bytes";
    Property.dwPropertyId = 0x20;
    ASSERT_EQ(XUserGetProperty(0, &u32Size, &Property, LiveOverlapped()), 997u) << "already read, reported pending";
    TSI64 i64Value = 0;
    std::memcpy(&i64Value, Property.abValue, 8);
    EXPECT_EQ(i64Value, 5000000000);
    TSU32 u32Result = 0x1234;
    EXPECT_EQ(XGetOverlappedResult(LiveOverlapped(), &u32Result, 1), 0u);
    EXPECT_EQ(u32Result, 0x1234u) << "the result is not written";

    Property.dwPropertyId = 0x99;
    // The size is still 24 from the reads above, so only the identifier can be the cause.
    EXPECT_EQ(XUserGetProperty(0, &u32Size, &Property, nullptr), 1u) << "unknown";
    EXPECT_EQ(u32Size, 0u);
    EXPECT_EQ(XUserGetProperty(0, nullptr, &Property, nullptr), 1u);
    // The unknown identifier set the size to 0; it is restored so that the null record is the only
    // fault in the next call.
    u32Size = 24;
    EXPECT_EQ(XUserGetProperty(0, &u32Size, nullptr, nullptr), 1u);
    EXPECT_EQ(u32Size, 24u) << "nothing written";
}

TEST_F(LiveService, AWriteReachesTheCounterOnlyWithTheSizeOfItsType)
{
    TSF32 const fValue = 4.5f;
    TSF64 const dValue = 4.5;
    // The value is a valid 4.5, but its 8 bytes do not match the Float counter's 4.
    XUserSetProperty(0, 0x30, 8, &dValue);
    EXPECT_EQ(m_pAdmin->m_iWrites, 0) << "a float written with 8 bytes is ignored";
    XUserSetProperty(0, 0x30, 4, &fValue);
    EXPECT_EQ(m_pAdmin->m_mapValues[0x30], 4.5);
    TSI32 const iValue = -3;
    EXPECT_EQ(XUserSetPropertyEx(0, 0x10, 4, &iValue, LiveOverlapped()), 997u);
    EXPECT_EQ(m_pAdmin->m_mapValues[0x10], -3.0);
    // Needs more than 32 bits, so a write cut to 4 bytes would store 0.
    TSI64 const i64Value = 1LL << 40;
    XUserSetProperty(0, 0x20, 8, &i64Value);
    XUserSetProperty(0, 0x40, 8, &dValue);
    XUserSetProperty(0, 0x99, 4, &iValue);
    XUserSetProperty(0, 0x10, 4, nullptr);
    // The four are 0x30, 0x10, 0x20 and 0x40. The 8-byte float, the unknown 0x99 and the null
    // value add nothing.
    EXPECT_EQ(m_pAdmin->m_iWrites, 4);
    EXPECT_EQ(m_pAdmin->m_mapValues[0x20], static_cast<TSF64>(1LL << 40));
}

TEST_F(LiveService, AchievementsAreSetInOrderAndTheScreenNeedsTheHud)
{
    // The first field differs between the records, yet all three identifiers reach the admin, the
    // repeated 7 included.
    XUSER_ACHIEVEMENT const arrRecords[] = {{0, 7}, {3, 9}, {0, 7}};
    EXPECT_EQ(XUserWriteAchievements(3, arrRecords, LiveOverlapped()), 997u) << "the achievements already set";
    EXPECT_EQ(m_pAdmin->m_arrAchieved, (std::vector<TSU32>{7, 9, 7}));
    EXPECT_EQ(XUserWriteAchievements(0, arrRecords, nullptr), 0u);
    EXPECT_EQ(XUserWriteAchievements(2, nullptr, nullptr), 0u) << "no records: nothing achieved";
    // Still the three from the first call: neither a count of 0 nor null records added one.
    EXPECT_EQ(m_pAdmin->m_arrAchieved.size(), 3u);
    EXPECT_EQ(XShowAchievementsUI(0), 1u) << "without the screen";
    // The admin's answer is turned round: TSTrue from ShowAchievementsUI becomes 0, TSFalse
    // becomes 1.
    m_pAdmin->m_bScreen = true;
    EXPECT_EQ(XShowAchievementsUI(0), 0u);
}
