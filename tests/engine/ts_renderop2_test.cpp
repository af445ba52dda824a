/*
 * Checks how a render operation builds its 64-bit sort id, how it hands a pass on to its context,
 * and how the static sort orders a list. The sort tests give each operation of a list its own
 * descriptor and read the result back as a list of descriptors, so the order stays visible even
 * between operations whose keys are equal. The expected orders are written out by hand for short
 * lists and taken from std::stable_sort for long ones. The pass test uses a context that logs its
 * calls instead of drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/components/visibility/ts_rendercontext.h"
#include "engine/components/visibility/ts_renderop2.h"

namespace
{
    // Records which pass drew which op.
    class eCRecordingContext : public eCRenderContext
    {
    public:
        void Render(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Db) override { Log("solid", a_Op, a_Db); }
        void RenderAlpha(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Db) override { Log("alpha", a_Op, a_Db); }
        void RenderRefracted(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Db) override { Log("refracted", a_Op, a_Db); }
        void RenderZPass(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Db) override { Log("zpass", a_Op, a_Db); }
        void RenderPrePass(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Db) override { Log("prepass", a_Op, a_Db); }
        // The pass number goes into the log text, so a call that reached the right method with
        // another number still fails: -1 with descriptor 4 must give "radiosity -1 4".
        void RenderRadiosityPass(eCRenderOp2 & a_Op, TSI32 a_iPass, eCFrustumDatabase & a_Db) override
        {
            Log("radiosity " + std::to_string(a_iPass), a_Op, a_Db);
        }
        // Appends to both lists in one call, so the entries at the same index describe the same
        // pass. The descriptor is read from the operation received, which shows that the operation
        // passed itself along.
        void Log(std::string const & a_strPass, eCRenderOp2 const & a_Op, eCFrustumDatabase & a_Db)
        {
            m_arrLog.push_back(a_strPass + " " + std::to_string(a_Op.GetRenderContextDesc()));
            m_arrDatabases.push_back(&a_Db);
        }
        std::vector<std::string>         m_arrLog;
        std::vector<eCFrustumDatabase *> m_arrDatabases;
    };

    // Builds an operation without a context, which is enough for lists that are sorted and never
    // drawn. The shader flag must be set: without it Create leaves the priority out of the sort
    // id, and the priorities given here would be lost. Create takes the descriptor before the
    // depth, the reverse of this helper.
    eCRenderOp2 Op(TSU32 a_u32Priority, TSU32 a_u32Material, TSU32 a_u32Depth, TSU32 a_u32Descriptor)
    {
        eSMaterialSortKey Key;
        Key.m_u32MaterialID     = a_u32Material;
        Key.m_bHasShader        = TSTrue;
        Key.m_u32RenderPriority = a_u32Priority;
        eCRenderOp2 Result;
        Result.Create(&Key, nullptr, a_u32Descriptor, a_u32Depth);
        return Result;
    }

    std::vector<TSU32> Descriptors(std::vector<eCRenderOp2> const & a_arrOps)
    {
        std::vector<TSU32> arrResult;
        for (eCRenderOp2 const & Op : a_arrOps)
            arrResult.push_back(Op.GetRenderContextDesc());
        return arrResult;
    }
} // namespace

// The high word holds the material id in bits 0 to 11, the additional id in bits 12 to 19 and the
// priority from bit 20 up; the low word is the depth. With 0x123, 0x45 and 7 the high word is
// 0x00745123. Without a shader the last two are left out, and without a material the whole high
// word is 0.
TEST(RenderOpTest, TheSortIdPacksMaterialAdditionalIdAndPriorityAboveTheDepth)
{
    struct SCase
    {
        char const * m_pcWhat;
        TSBool       m_bMaterial;
        TSBool       m_bShader;
        TSU32        m_u32Material;
        TSU8         m_u8Additional;
        TSU32        m_u32Priority;
        TSU32        m_u32High;
    } const arrCases[] = {
        {"no material", TSFalse, TSTrue, 0x123, 0x45, 7, 0},
        {"material without shader", TSTrue, TSFalse, 0x123, 0x45, 7, 0x123},
        {"material id beyond 12 bits", TSTrue, TSFalse, 0xABCDE, 0, 0, 0xCDE},
        {"all three", TSTrue, TSTrue, 0x123, 0x45, 7, 0x123 | (0x45 << 12) | (7u << 20)},
        {"largest priority", TSTrue, TSTrue, 0xFFF, 0xFF, 0xFFF, 0xFFFFFFFF},
    };
    for (SCase const & Case : arrCases)
    {
        eSMaterialSortKey Key;
        Key.m_u32MaterialID      = Case.m_u32Material;
        Key.m_bHasShader         = Case.m_bShader;
        Key.m_u8AdditionalSortID = Case.m_u8Additional;
        Key.m_u32RenderPriority  = Case.m_u32Priority;
        eCRecordingContext Context;
        eCRenderOp2        Op;
        // Set to something other than 1 before Create, so the check for 1.0 below proves that
        // Create resets the fade value.
        Op.SetFadeOutValue(0.25f);
        Op.Create(Case.m_bMaterial ? &Key : nullptr, &Context, 9, 0x00ABCDEF);
        EXPECT_EQ(Op.GetSortID().GetHigh(), Case.m_u32High) << Case.m_pcWhat;
        EXPECT_EQ(Op.GetSortID().GetLow(), 0x00ABCDEFu) << Case.m_pcWhat;
        EXPECT_EQ(Op.GetSortID().GetValue(), (static_cast<TSU64>(Case.m_u32High) << 32) | 0x00ABCDEF) << Case.m_pcWhat;
        EXPECT_EQ(Op.GetFadeOutValue(), 1.0f) << Case.m_pcWhat;
        EXPECT_EQ(Op.GetRenderContext(), &Context) << Case.m_pcWhat;
        EXPECT_EQ(Op.GetRenderContextDesc(), 9u) << Case.m_pcWhat;
    }
}

TEST(RenderOpTest, EachRenderCallReachesTheSameNamedPassOfItsContext)
{
    eCRecordingContext Context;
    eCRenderOp2        Op;
    Op.Create(nullptr, &Context, 4, 0);
    // The recording context only keeps the database's address.
    alignas(16) unsigned char arrStorage[16] = {};
    eCFrustumDatabase &       Database       = *reinterpret_cast<eCFrustumDatabase *>(arrStorage);
    Op.Render(Database);
    Op.RenderAlpha(Database);
    Op.RenderRefracted(Database);
    Op.RenderZPass(Database);
    Op.RenderPrePass(Database);
    Op.RenderRadiosityPass(Database, -1);
    // The whole log is compared, so a call that led to no entry, to two entries or to another pass
    // is noticed.
    EXPECT_EQ(Context.m_arrLog, (std::vector<std::string>{"solid 4", "alpha 4", "refracted 4", "zpass 4", "prepass 4",
                                                          "radiosity -1 4"}));
    EXPECT_EQ(Context.m_arrDatabases, std::vector<eCFrustumDatabase *>(6, &Database));
}

// In the solid order 5, 9 and 1 share the high word of material 2 and are told apart by the depths
// 100, 100 and 900. In the alpha order 6 and 3 share priority 1000 and depth 50, so material 1
// goes before material 3. Operation 2 has priority 999, just below the limit, and comes behind 5
// and 9 at the same depth because its high word is greater.
TEST(RenderOpTest, TheThreeOrdersSortTheirLists)
{
    // (priority, material, depth, descriptor)
    std::vector<eCRenderOp2> const arrOps = {
        Op(0, 5, 300, 0), Op(0, 2, 900, 1),   Op(999, 1, 100, 2), Op(1000, 3, 50, 3),  Op(2000, 3, 10, 4),
        Op(0, 2, 100, 5), Op(1000, 1, 50, 6), Op(0, 9, 900, 7),   Op(1500, 4, 700, 8), Op(0, 2, 100, 9),
    };
    struct SCase
    {
        eCRenderOp2::eESortOrder m_enuOrder;
        std::vector<TSU32>       m_arrExpected;
    } const arrCases[] = {
        // Ascending high word (priority above material), then depth; equal
        // ops (5 and 9) keep their order.
        {eCRenderOp2::eESortOrder_Solid, {5, 9, 1, 0, 7, 2, 6, 3, 8, 4}},
        // Near to far only; equal depths keep their order.
        {eCRenderOp2::eESortOrder_Depth, {4, 3, 6, 2, 5, 9, 0, 8, 1, 7}},
        // Priorities of 1000 and more first, greater first, whatever their
        // depth; below 1000 the priority plays no part: far to near, then
        // the smaller high word.
        {eCRenderOp2::eESortOrder_Alpha, {4, 8, 6, 3, 1, 7, 0, 5, 9, 2}},
    };
    for (SCase const & Case : arrCases)
    {
        // A fresh copy for each order, because equal operations keep the order they had on entry;
        // a list already sorted another way could give a different result.
        std::vector<eCRenderOp2> arrSorted = arrOps;
        eCRenderOp2::Sort(arrSorted.data(), static_cast<TSI32>(arrSorted.size()), Case.m_enuOrder);
        EXPECT_EQ(Descriptors(arrSorted), Case.m_arrExpected) << Case.m_enuOrder;
    }
    // Nothing happens to an empty list or a null one.
    eCRenderOp2::Sort(nullptr, 0, eCRenderOp2::eESortOrder_Solid);
    // Here the pointer is valid and the count negative, so the count alone must stop the sort.
    std::vector<eCRenderOp2> arrOne = {Op(0, 1, 1, 42)};
    eCRenderOp2::Sort(arrOne.data(), -3, eCRenderOp2::eESortOrder_Alpha);
    EXPECT_EQ(arrOne[0].GetRenderContextDesc(), 42u);
}

// Operation 0 has the high word 0xFFF00000 and operation 1 the depth 0x80000001. A signed
// comparison would put them first in the solid and the depth order, where as unsigned words they
// belong last.
TEST(RenderOpTest, DepthsAndHighWordsCompareAsUnsignedWords)
{
    // 0x80000000 and up would be negative as signed words.
    std::vector<eCRenderOp2> arrOps = {Op(0xFFF, 0, 0, 0), Op(0, 0, 0x80000001u, 1), Op(1, 0, 5, 2)};
    eCRenderOp2::Sort(arrOps.data(), 3, eCRenderOp2::eESortOrder_Depth);
    EXPECT_EQ(Descriptors(arrOps), (std::vector<TSU32>{0, 2, 1}));
    eCRenderOp2::Sort(arrOps.data(), 3, eCRenderOp2::eESortOrder_Solid);
    EXPECT_EQ(Descriptors(arrOps), (std::vector<TSU32>{1, 2, 0}));
}

TEST(RenderOpTest, ListsNearlySortedOrNotSortLikeAStableSort)
{
    // Frame-to-frame lists are sorted but for a few neighbours swapped;
    // others are reversed or shuffled. Depths repeat, so equal ops show
    // whether their request order is kept.
    std::vector<eCRenderOp2> arrSorted;
    // Depth i / 4 makes groups of four equal depths, such as operations 0 to 3 at depth 0. The
    // list is therefore already in depth order and full of ties for it, but not in solid or alpha
    // order, because priority and material change along the list.
    for (TSU32 i = 0; i < 5000; ++i)
        arrSorted.push_back(Op(i % 3 == 0 ? 1200 : 0, i % 7, i / 4, i));
    std::vector<eCRenderOp2> arrNearly = arrSorted;
    // Some swaps exchange a tie and others break the depth order: 10 and 11 both have depth 2,
    // while 107 and 108 have the depths 26 and 27.
    for (std::size_t i = 10; i + 1 < arrNearly.size(); i += 97)
        std::swap(arrNearly[i], arrNearly[i + 1]);
    std::vector<eCRenderOp2> arrReversed(arrSorted.rbegin(), arrSorted.rend());
    std::vector<eCRenderOp2> arrShuffled = arrSorted;
    std::mt19937             Random(7);
    std::shuffle(arrShuffled.begin(), arrShuffled.end(), Random);
    // One op far from its place: a long move the budget allows.
    std::vector<eCRenderOp2> arrOneFar = arrSorted;
    // Moves the last operation to the front. In depth order operation 4999, with depth 1249, must
    // then pass the 4996 operations of smaller depth and stop before its equals 4996 to 4998,
    // since it now precedes them in the input.
    std::rotate(arrOneFar.begin(), arrOneFar.end() - 1, arrOneFar.end());

    struct SOrder
    {
        eCRenderOp2::eESortOrder m_enuOrder;
        // The order's own comparison drives the reference sort, so this test checks the algorithm
        // and its stability; whether the comparisons themselves are right is left to the
        // hand-written lists above.
        TSBool (*m_pBefore)(eCRenderOp2 const &, eCRenderOp2 const &);
    } const arrOrders[] = {{eCRenderOp2::eESortOrder_Solid, &eCRenderOp2::IsBeforeSolid},
                           {eCRenderOp2::eESortOrder_Depth, &eCRenderOp2::IsBeforeDepth},
                           {eCRenderOp2::eESortOrder_Alpha, &eCRenderOp2::IsBeforeAlpha}};
    struct SInput
    {
        char const *                     m_pcWhat;
        std::vector<eCRenderOp2> const * m_pOps;
    } const arrInputs[] = {{"sorted", &arrSorted},
                           {"nearly sorted", &arrNearly},
                           {"reversed", &arrReversed},
                           {"shuffled", &arrShuffled},
                           {"one op far off", &arrOneFar}};
    for (SInput const & Input : arrInputs)
        for (SOrder const & Order : arrOrders)
        {
            std::vector<eCRenderOp2> arrOurs = *Input.m_pOps;
            std::vector<eCRenderOp2> arrStd  = *Input.m_pOps;
            eCRenderOp2::Sort(arrOurs.data(), static_cast<TSI32>(arrOurs.size()), Order.m_enuOrder);
            std::stable_sort(arrStd.begin(), arrStd.end(), Order.m_pBefore);
            EXPECT_EQ(Descriptors(arrOurs), Descriptors(arrStd)) << Input.m_pcWhat << ", order " << Order.m_enuOrder;
        }
}
