/*
 * Exercises an octree that stores pointers to boxed entries: adding, moving and removing them,
 * growing the root, traversing by point, box or planes, and refusing bad boxes. The callbacks are
 * plain functions, so what they see goes into globals, which have to be cleared before a traversal
 * is checked. An entry that crosses cell borders can sit in several nodes and is then visited once
 * per node, which is why the tests count visits. Entries must leave the tree before it dies,
 * through RemoveEntry or their own destructor, or the tree reports an error.
 */
#include "bedrock/math/3d/ts_octtree.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/math/ts_plane.h"
#include "support/ts_scopedenv.h"

namespace
{
    // The id lets a test recognise an entry after a callback hands it back as a base pointer.
    // FullRoot numbers its fillers from 100, so ids below that belong to the test's own entries.
    struct Entry : public bCOctTreeEntryBase
    {
        explicit Entry(bCBox const & a_Box, TSI32 a_iId = 0) : bCOctTreeEntryBase(a_Box), id(a_iId) {}
        TSI32 id;
    };

    bCBox Box(TSF32 a_fMinX, TSF32 a_fMinY, TSF32 a_fMinZ, TSF32 a_fMaxX, TSF32 a_fMaxY, TSF32 a_fMaxZ)
    {
        return bCBox(bCVector(a_fMinX, a_fMinY, a_fMinZ), bCVector(a_fMaxX, a_fMaxY, a_fMaxZ));
    }

    bCBox Cube(TSF32 a_fMin, TSF32 a_fMax)
    {
        return Box(a_fMin, a_fMin, a_fMin, a_fMax, a_fMax, a_fMax);
    }

    // What the plain-function callbacks saw.
    std::vector<bCOctTreeEntryBase *> g_Visited;
    // Appends on every visit without removing duplicates, so CountOf can tell one visit from
    // eight.
    void                              Collect(bCOctTreeEntryBase * a_pEntry)
    {
        g_Visited.push_back(a_pEntry);
    }

    TSI32 CountOf(bCOctTreeEntryBase const * a_pEntry)
    {
        TSI32 iCount = 0;
        for (bCOctTreeEntryBase * p : g_Visited)
            iCount += p == a_pEntry;
        return iCount;
    }

    struct Touch
    {
        bCOctTreeEntryBase * a;
        bCOctTreeEntryBase * b;
        bool                 flag;
    };
    std::vector<Touch> g_Touches;
    // Keeps the two entries in the order received, because that order differs between adding or
    // removing and moving.
    void               RecordTouch(bCOctTreeEntryBase * a_pA, bCOctTreeEntryBase * a_pB, TSBool a_bFlag)
    {
        g_Touches.push_back({a_pA, a_pB, a_bFlag});
    }

    // Walks the nodes directly instead of using Traverse, so it also finds an entry stored in a
    // node that a query would not reach. A null child ends the recursion with 0.
    TSI32 TreeSlots(bCOctTreeNode const * a_pNode, bCOctTreeEntryBase const * a_pEntry)
    {
        if (!a_pNode)
            return 0;
        TSI32 iCount = 0;
        for (TSI32 i = 0; i < a_pNode->GetEntryCount(); ++i)
            iCount += a_pNode->GetEntry(i) == a_pEntry;
        for (TSI32 i = 0; i < 8; ++i)
            iCount += TreeSlots(a_pNode->GetChild(i), a_pEntry);
        return iCount;
    }

    // Reference overlap test: the boxes are apart if one starts beyond the other's end on some
    // axis. The comparison is strict, so touching counts as meeting: for [0, 1] and [1, 2], 1 > 1
    // is false and the result is true.
    bool Meet(bCBox const & a_A, bCBox const & a_B)
    {
        for (TSI32 i = 0; i < 3; ++i)
            if (a_A.GetMin()[i] > a_B.GetMax()[i] || a_B.GetMin()[i] > a_A.GetMax()[i])
                return false;
        return true;
    }

    // Counts the given node too, so a lone root gives 1 and a root with all eight children gives
    // 9.
    TSI32 NodeCount(bCOctTreeNode const * a_pNode)
    {
        if (!a_pNode)
            return 0;
        TSI32 iCount = 1;
        for (TSI32 i = 0; i < 8; ++i)
            iCount += NodeCount(a_pNode->GetChild(i));
        return iCount;
    }

    // Fills the root with ten entries spanning the whole cell [0, 16]³:
    // nothing smaller can displace them, so later entries go down.
    struct FullRoot
    {
        // The tree has to be declared before the entries. Members are destroyed in reverse order,
        // so the entries go first and can still take themselves out of a living tree.
        bCOctTree                           tree{Cube(0.0f, 16.0f)};
        std::vector<std::unique_ptr<Entry>> big;
        FullRoot()
        {
            for (TSI32 i = 0; i < 10; ++i)
            {
                // The tree keeps the entry's address. Allocating each one separately keeps that
                // address valid when the vector grows.
                big.push_back(std::make_unique<Entry>(Cube(0.0f, 16.0f), 100 + i));
                tree.AddEntry(big.back().get());
            }
        }
    };
} // namespace

static_assert(!std::is_copy_constructible_v<bCOctTree> && !std::is_copy_assignable_v<bCOctTree>,
              "a tree owns its nodes");

TEST(OctTreeTest, FirstTenEntriesStayInTheRootWhateverTheirSize)
{
    bCOctTree                           Tree(Cube(0.0f, 16.0f));
    std::vector<std::unique_ptr<Entry>> arrEntries;
    for (TSI32 i = 0; i < 10; ++i)
    {
        // Even rounds give a box from 0.5 to 15.5, odd ones a box from 0.5 to 0.51. The tiny ones
        // would fit far deeper, yet they stay in the root while it has a free slot.
        TSF32 const fSize = i % 2 ? 0.01f : 15.0f;
        arrEntries.push_back(std::make_unique<Entry>(Cube(0.5f, 0.5f + fSize), i));
        Tree.AddEntry(arrEntries.back().get());
        EXPECT_EQ(&Tree, arrEntries.back()->GetOwner());
    }
    EXPECT_EQ(10, Tree.GetRoot()->GetEntryCount());
    EXPECT_EQ(1, NodeCount(Tree.GetRoot()));
    for (TSI32 i = 0; i < 10; ++i)
        EXPECT_EQ(arrEntries[i].get(), Tree.GetRoot()->GetEntry(i));
}

TEST(OctTreeTest, RootDoublesTowardsTheEntry)
{
    bCOctTree             Tree(Cube(0.0f, 1.0f));
    Entry                 Below(Box(-0.5f, 0.2f, 0.2f, -0.4f, 0.3f, 0.3f));
    bCOctTreeNode const * pOldRoot = Tree.GetRoot();
    Tree.AddEntry(&Below);
    // One doubling towards −x: the old root is child 1 (x bit set).
    EXPECT_EQ(Box(-1.0f, 0.0f, 0.0f, 1.0f, 2.0f, 2.0f), Tree.GetRoot()->GetBox());
    // Growing puts a new node above the old root instead of rebuilding it, so the old pointer
    // stays valid and is now a child.
    EXPECT_EQ(pOldRoot, Tree.GetRoot()->GetChild(1));
    EXPECT_EQ(Tree.GetRoot(), pOldRoot->GetParent());

    // Far above: several doublings upwards until it is inside.
    Entry Far(Cube(5.0f, 5.5f));
    Tree.AddEntry(&Far);
    // The edge doubles from 2 to 4, which reaches only 3 on x and 4 on y and z, then to 8, which
    // contains 5.5. The minimum corner stays at (-1, 0, 0) because the entry lies above.
    EXPECT_EQ(Box(-1.0f, 0.0f, 0.0f, 7.0f, 8.0f, 8.0f), Tree.GetRoot()->GetBox());
    g_Visited.clear();
    Tree.Traverse(&Collect, bCVector(5.2f, 5.2f, 5.2f));
    EXPECT_EQ(1, CountOf(&Far));
    Tree.RemoveEntry(&Far);
    Tree.RemoveEntry(&Below);
}

// The box has no height and lies exactly at y = 0, the root's minimum. A point query on that face
// must still find it, unlike a box query that merely ends there.
TEST(OctTreeTest, FlatEntryOnTheRootsLowerFaceIsStoredAndFound)
{
    bCOctTree Tree(Cube(0.0f, 8.0f));
    Entry     Flat(Box(1.0f, 0.0f, 1.0f, 2.0f, 0.0f, 2.0f));
    Tree.AddEntry(&Flat);
    EXPECT_EQ(1, TreeSlots(Tree.GetRoot(), &Flat));
    g_Visited.clear();
    Tree.Traverse(&Collect, bCVector(1.5f, 0.0f, 1.5f));
    EXPECT_EQ(1, CountOf(&Flat));
    Tree.RemoveEntry(&Flat);
    EXPECT_EQ(0, TreeSlots(Tree.GetRoot(), &Flat));
}

// The cell's midpoint is 8 on each axis and the box runs from 7.5 to 8.5, so it falls on both
// sides three times: 2 * 2 * 2 = 8 children. The query crosses the same midpoints and reports the
// entry once per child, while a root entry is reported once.
TEST(OctTreeTest, EntryAcrossEveryMidpointGoesToAllEightChildren)
{
    FullRoot Full;
    Entry    Middle(Cube(7.5f, 8.5f), 1);
    Full.tree.AddEntry(&Middle);
    for (TSI32 i = 0; i < 8; ++i)
    {
        ASSERT_NE(nullptr, Full.tree.GetRoot()->GetChild(i)) << i;
        EXPECT_EQ(&Middle, Full.tree.GetRoot()->GetChild(i)->GetEntry(0)) << i;
    }
    g_Visited.clear();
    Full.tree.Traverse(&Collect, Cube(7.9f, 8.1f));
    EXPECT_EQ(8, CountOf(&Middle));
    EXPECT_EQ(1, CountOf(Full.big[0].get()));
    Full.tree.RemoveEntry(&Middle);
    EXPECT_EQ(0, TreeSlots(Full.tree.GetRoot(), &Middle));
    for (auto & p : Full.big)
        Full.tree.RemoveEntry(p.get());
}

// All eleven boxes lie inside child 0, the cell [0, 8]³. Only Wide crosses that cell's own
// midpoint at x = 4; the other ten end at 2.9 or below.
TEST(OctTreeTest, SmallerEntryDisplacesOneThatSpansFewerChildren)
{
    bCOctTree                           Tree(Cube(0.0f, 16.0f));
    std::vector<std::unique_ptr<Entry>> arrEntries;
    // Ten entries in one child each (count 1 at the children's scale).
    for (TSI32 i = 0; i < 10; ++i)
    {
        arrEntries.push_back(std::make_unique<Entry>(Cube(1.0f + 0.1f * i, 2.0f + 0.1f * i), i));
        Tree.AddEntry(arrEntries.back().get());
    }
    // Spans four sub-cells of the root: it may stay, and takes slot 0 (ties
    // go to the lowest slot); the entry there goes down.
    Entry Wide(Box(3.5f, 1.0f, 1.0f, 4.5f, 2.0f, 2.0f), 50);
    Tree.AddEntry(&Wide);
    EXPECT_EQ(&Wide, Tree.GetRoot()->GetEntry(0));
    EXPECT_EQ(1, Tree.GetRoot()->GetThreshold());
    ASSERT_NE(nullptr, Tree.GetRoot()->GetChild(0));
    // Child 0 did not exist before, so the displaced entry also shows that the node was created
    // and that its first slot was filled.
    EXPECT_EQ(arrEntries[0].get(), Tree.GetRoot()->GetChild(0)->GetEntry(0));
    Tree.RemoveEntry(&Wide);
    for (auto & p : arrEntries)
        Tree.RemoveEntry(p.get());
}

TEST(OctTreeTest, BoxTraversalAtTheRootFaces)
{
    bCOctTree Tree(Cube(0.0f, 8.0f));
    Entry     Low(Cube(0.0f, 1.0f));
    Entry     High(Cube(7.0f, 8.0f));
    Tree.AddEntry(&Low);
    Tree.AddEntry(&High);
    // Each row gives the expected visits to Low and High. Low starts at x = 0, so Meet would count
    // the first query as touching it, but the tree reports nothing. The upper face behaves the
    // other way, and High is found at x = 8.
    struct
    {
        bCBox query;
        TSI32 low, high;
    } const arrCases[] = {
        {Box(-2.0f, 0.0f, 0.0f, 0.0f, 8.0f, 8.0f), 0, 0}, // max on the root's min face: nothing
        {Box(8.0f, 0.0f, 0.0f, 9.0f, 8.0f, 8.0f), 0, 1},  // min on the root's max face: traversed
        {Box(-2.0f, -2.0f, -2.0f, 0.5f, 0.5f, 0.5f), 1, 0},
        {Cube(-1.0f, 9.0f), 1, 1},
    };
    for (auto const & c : arrCases)
    {
        g_Visited.clear();
        Tree.Traverse(&Collect, c.query);
        EXPECT_EQ(c.low, CountOf(&Low));
        EXPECT_EQ(c.high, CountOf(&High));
    }
    Tree.RemoveEntry(&Low);
    Tree.RemoveEntry(&High);
}

TEST(OctTreeTest, PlaneTraversalVisitsOctantsFrontToBack)
{
    FullRoot                            Full;
    std::vector<std::unique_ptr<Entry>> arrOctants;
    for (TSI32 i = 0; i < 8; ++i)
    {
        // Bit 0 of the child index selects the upper half on x, bit 1 on y and bit 2 on z. Index
        // 5, for example, has bits 0 and 2 set and gives the corner (10, 2, 10).
        TSF32 const fX = (i & 1) ? 10.0f : 2.0f;
        TSF32 const fY = (i & 2) ? 10.0f : 2.0f;
        TSF32 const fZ = (i & 4) ? 10.0f : 2.0f;
        arrOctants.push_back(std::make_unique<Entry>(Box(fX, fY, fZ, fX + 1, fY + 1, fZ + 1), i));
        Full.tree.AddEntry(arrOctants.back().get());
        ASSERT_EQ(1, TreeSlots(Full.tree.GetRoot()->GetChild(i), arrOctants.back().get()));
    }
    // The ten root entries are visited as well, so the ids from 100 up are dropped and only the
    // order of the octants remains. A null view selects the overload without a view plane.
    auto Order = [&](bCPlane const * a_pView)
    {
        g_Visited.clear();
        if (a_pView)
            Full.tree.Traverse(&Collect, nullptr, 0, *a_pView);
        else
            Full.tree.Traverse(&Collect, nullptr, 0);
        std::vector<TSI32> arrIds;
        for (bCOctTreeEntryBase * p : g_Visited)
            if (static_cast<Entry *>(p)->id < 100)
                arrIds.push_back(static_cast<Entry *>(p)->id);
        return arrIds;
    };
    bCPlane const ViewAll(-1.0f, -1.0f, -1.0f, 0.0f);
    // The expected order is the counting order with a bit flipped for each negative component of
    // the normal. Here all three are negative, so 0 becomes 7, 1 becomes 6 and so on. ViewX is
    // negative on x only, which flips bit 0 and swaps each pair: 1, 0, 3, 2.
    EXPECT_EQ(std::vector<TSI32>({7, 6, 5, 4, 3, 2, 1, 0}), Order(&ViewAll));
    bCPlane const ViewX(-1.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(std::vector<TSI32>({1, 0, 3, 2, 5, 4, 7, 6}), Order(&ViewX));
    EXPECT_EQ(std::vector<TSI32>({0, 1, 2, 3, 4, 5, 6, 7}), Order(nullptr));

    // Planes cull: x > 8 keeps the odd octants only.
    bCPlane const HalfX(1.0f, 0.0f, 0.0f, -8.0f);
    g_Visited.clear();
    Full.tree.Traverse(&Collect, &HalfX, 1);
    // The x bit is also the expected count: octants starting at x = 10 lie in front of the plane,
    // those from 2 to 3 behind it.
    for (TSI32 i = 0; i < 8; ++i)
        EXPECT_EQ(i & 1, CountOf(arrOctants[i].get())) << i;
    EXPECT_EQ(1, CountOf(Full.big[0].get())); // straddling the plane: partly inside, reported
    for (auto & p : arrOctants)
        Full.tree.RemoveEntry(p.get());
    for (auto & p : Full.big)
        Full.tree.RemoveEntry(p.get());
}

namespace
{
    TSI32                    g_iCullCalls = 0;
    // Splits space at x = 8. A box that ends exactly there is outside and one that starts there is
    // inside, so child 0 with x from 0 to 8 is dropped whole and child 1 accepted whole. The root,
    // from 0 to 16, is partial.
    bCOctTree::bEOctTreeCull CullUpperX(bCBox const & a_Box)
    {
        ++g_iCullCalls;
        if (a_Box.GetMax().GetX() <= 8.0f)
            return bCOctTree::bEOctTreeCull_Outside;
        return a_Box.GetMin().GetX() >= 8.0f ? bCOctTree::bEOctTreeCull_Inside : bCOctTree::bEOctTreeCull_Partial;
    }
} // namespace

TEST(OctTreeTest, ClientCullingPrunesSubtrees)
{
    FullRoot Full;
    Entry    Left(Cube(2.0f, 3.0f), 1);
    Entry    Right(Box(10.0f, 2.0f, 2.0f, 11.0f, 3.0f, 3.0f), 2);
    Full.tree.AddEntry(&Left);
    Full.tree.AddEntry(&Right);
    // The setter returns the callback it replaces, which also shows that a new tree starts with
    // AcceptAll.
    EXPECT_EQ(&bCOctTree::AcceptAll, Full.tree.SetCullingCallback(&CullUpperX));
    g_Visited.clear();
    g_iCullCalls = 0;
    // The count separates pruning from plain filtering: 1 + 10 + 1 + 1 = 13. Testing Left and
    // Right as well would give the same visits but 15 calls.
    Full.tree.Traverse(&Collect, Cube(0.0f, 16.0f));
    EXPECT_EQ(0, CountOf(&Left));
    EXPECT_EQ(1, CountOf(&Right));
    EXPECT_EQ(1, CountOf(Full.big[0].get())); // partly inside
    // Root cell, the ten root entries, child 0 (outside) and child 1 (inside:
    // its entry is accepted untested).
    EXPECT_EQ(13, g_iCullCalls);
    Full.tree.SetCullingCallback(&bCOctTree::AcceptAll);
    Full.tree.RemoveEntry(&Left);
    Full.tree.RemoveEntry(&Right);
    for (auto & p : Full.big)
        Full.tree.RemoveEntry(p.get());
}

TEST(OctTreeTest, TouchCallbackOnAddRemoveAndMove)
{
    bCOctTree Tree(Cube(0.0f, 16.0f));
    EXPECT_EQ(nullptr, Tree.SetTouchCallback(&RecordTouch));
    Entry Other(Cube(4.0f, 8.0f), 1);
    Entry Subject(Cube(5.0f, 6.0f), 2);
    g_Touches.clear();
    Tree.AddEntry(&Other);
    EXPECT_TRUE(g_Touches.empty());
    Tree.AddEntry(&Subject);
    ASSERT_EQ(1u, g_Touches.size());
    EXPECT_EQ(&Other, g_Touches[0].a); // (other, subject, added)
    EXPECT_EQ(&Subject, g_Touches[0].b);
    EXPECT_TRUE(g_Touches[0].flag);

    // Each row starts where the previous one ended, so the order matters. A move is reported only
    // when the overlap with Other, which spans 4 to 8, changes: 6 to 7 still overlaps and gives no
    // call, 10 to 11 ends the overlap, and returning to 5 to 6 starts it again.
    struct
    {
        bCBox  to;
        size_t calls;
        bool   flag;
    } const arrMoves[] = {
        {Cube(6.0f, 7.0f), 0, false},   // within the other's box
        {Cube(10.0f, 11.0f), 1, false}, // away
        {Cube(12.0f, 13.0f), 0, false}, // still away
        {Cube(5.0f, 6.0f), 1, true},    // back
    };
    for (auto const & m : arrMoves)
    {
        g_Touches.clear();
        Subject.SetBox(m.to); // through MoveEntry
        EXPECT_EQ(m.to, Subject.GetBox());
        // This has to stop the test on a mismatch, because g_Touches[0] is read next and would not
        // exist in an empty list.
        ASSERT_EQ(m.calls, g_Touches.size());
        if (m.calls)
        {
            EXPECT_EQ(&Subject, g_Touches[0].a); // (subject, other, overlapping now)
            EXPECT_EQ(&Other, g_Touches[0].b);
            EXPECT_EQ(m.flag, g_Touches[0].flag);
        }
        g_Visited.clear();
        Tree.Traverse(&Collect, m.to);
        EXPECT_EQ(1, CountOf(&Subject));
    }

    g_Touches.clear();
    Tree.RemoveEntry(&Subject);
    ASSERT_EQ(1u, g_Touches.size());
    EXPECT_EQ(&Other, g_Touches[0].a);
    EXPECT_EQ(&Subject, g_Touches[0].b);
    EXPECT_FALSE(g_Touches[0].flag);
    // Removal clears the owner, so the entry's destructor has no tree left to leave.
    EXPECT_EQ(nullptr, Subject.GetOwner());
    EXPECT_EQ(&RecordTouch, Tree.SetTouchCallback(nullptr));
    Tree.RemoveEntry(&Other);
}

// The move goes from child 0 to child 7, which has to be created on the way. One slot afterwards
// means the entry was neither lost nor left behind in its old cell; the two point queries confirm
// both ends.
TEST(OctTreeTest, MoveIntoAChildThatDidNotExistKeepsTheEntry)
{
    FullRoot Full;
    Entry    Mover(Cube(1.0f, 2.0f), 1);
    Full.tree.AddEntry(&Mover);
    ASSERT_NE(nullptr, Full.tree.GetRoot()->GetChild(0));
    ASSERT_EQ(nullptr, Full.tree.GetRoot()->GetChild(7));
    Full.tree.MoveEntry(&Mover, Cube(13.0f, 14.0f));
    EXPECT_EQ(1, TreeSlots(Full.tree.GetRoot(), &Mover));
    g_Visited.clear();
    Full.tree.Traverse(&Collect, bCVector(13.5f, 13.5f, 13.5f));
    EXPECT_EQ(1, CountOf(&Mover));
    g_Visited.clear();
    Full.tree.Traverse(&Collect, bCVector(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(0, CountOf(&Mover));
    Full.tree.RemoveEntry(&Mover);
    EXPECT_EQ(0, TreeSlots(Full.tree.GetRoot(), &Mover));
    for (auto & p : Full.big)
        Full.tree.RemoveEntry(p.get());
}

TEST(OctTreeTest, RandomMovesMatchALinearScan)
{
    bCOctTree                           Tree(Cube(0.0f, 64.0f));
    std::vector<std::unique_ptr<Entry>> arrEntries;
    TSU32                               u32State = 12345;
    // The seed is fixed, so a failure can be repeated. The shift drops the low 8 bits and leaves
    // 24, and dividing by 2^24 = 16777216 gives a value from 0 up to but not including 1, scaled
    // to the range.
    auto                                Next     = [&u32State](TSF32 a_fRange)
    {
        u32State = u32State * 1664525u + 1013904223u;
        return static_cast<TSF32>(u32State >> 8) / 16777216.0f * a_fRange;
    };
    auto RandomBox = [&]()
    {
        // Corners start between -3 and 67 and extents stay within 6, so some boxes leave the cell
        // [0, 64]³ and make the root grow. C++ does not fix the order in which these arguments are
        // evaluated, so the boxes may differ between compilers.
        bCVector const vecMin(Next(70.0f) - 3.0f, Next(70.0f) - 3.0f, Next(70.0f) - 3.0f);
        return bCBox(vecMin, vecMin + bCVector(Next(6.0f), Next(6.0f), Next(6.0f)));
    };
    for (TSI32 i = 0; i < 400; ++i)
    {
        arrEntries.push_back(std::make_unique<Entry>(RandomBox(), i));
        Tree.AddEntry(arrEntries.back().get());
    }
    for (TSI32 iRound = 0; iRound < 600; ++iRound)
    {
        // The modulo keeps the index valid even if the scaled value were rounded up to 400.
        Entry & Mover = *arrEntries[static_cast<size_t>(Next(400.0f)) % arrEntries.size()];
        Mover.SetBox(RandomBox());
        // Reorganising between moves, in rounds 0, 50, 100 and so on, must not change what a query
        // finds.
        if (iRound % 50 == 0)
            Tree.CleanUp();
        bCBox const Query = RandomBox();
        g_Visited.clear();
        Tree.Traverse(&Collect, Query);
        // Only presence is compared, since an entry stored in several cells may be visited more
        // than once.
        for (auto const & p : arrEntries)
            ASSERT_EQ(Meet(p->GetBox(), Query), CountOf(p.get()) > 0) << "round " << iRound << " entry " << p->id;
    }
    for (auto & p : arrEntries)
        Tree.RemoveEntry(p.get());
    Tree.CleanUp();
    EXPECT_EQ(1, NodeCount(Tree.GetRoot()));
}

TEST(OctTreeTest, CleanUpAfterEverythingWasRemovedLeavesOnlyTheRoot)
{
    FullRoot Full;
    Entry    Middle(Cube(7.5f, 8.5f));
    Full.tree.AddEntry(&Middle);
    // The root plus the eight children that Middle needed.
    ASSERT_EQ(9, NodeCount(Full.tree.GetRoot()));
    Full.tree.RemoveEntry(&Middle);
    for (auto & p : Full.big)
        Full.tree.RemoveEntry(p.get());
    Full.tree.CleanUp();
    EXPECT_EQ(1, NodeCount(Full.tree.GetRoot()));
    EXPECT_EQ(0, Full.tree.GetRoot()->GetEntryCount());
}

// Adding leaves the small box in the root because slots are free; CleanUp is what pushes it down.
// It goes one level only, into child 0, although a box from 1 to 1.5 would also fit that child's
// own lower half, 0 to 4.
TEST(OctTreeTest, CleanUpMovesSmallEntriesDownAndLargeOnesUp)
{
    bCOctTree Tree(Cube(0.0f, 16.0f));
    Entry     Small(Cube(1.0f, 1.5f), 1);
    Tree.AddEntry(&Small); // stays in the root (nothing below yet)
    EXPECT_EQ(&Small, Tree.GetRoot()->GetEntry(0));
    Tree.CleanUp();
    EXPECT_EQ(0, Tree.GetRoot()->GetEntryCount());
    ASSERT_NE(nullptr, Tree.GetRoot()->GetChild(0));
    EXPECT_EQ(&Small, Tree.GetRoot()->GetChild(0)->GetEntry(0));
    Tree.RemoveEntry(&Small);
    Tree.CleanUp();
    EXPECT_EQ(1, NodeCount(Tree.GetRoot()));
}

TEST(OctTreeTest, EntryDestructorRemovesItFromItsTree)
{
    bCOctTree Tree(Cube(0.0f, 8.0f));
    {
        // The inner scope ends this entry's life while the tree still exists.
        Entry Temporary(Cube(1.0f, 2.0f));
        Tree.AddEntry(&Temporary);
        EXPECT_EQ(1, Tree.GetRoot()->GetEntryCount());
    }
    EXPECT_EQ(0, Tree.GetRoot()->GetEntryCount());
    // A copy of an entry is in no tree.
    Entry Original(Cube(1.0f, 2.0f));
    Tree.AddEntry(&Original);
    // The copy takes the box but not the membership. If it kept the owner, its destructor would
    // try to leave a tree that never stored it.
    Entry Copy(Original);
    EXPECT_EQ(nullptr, Copy.GetOwner());
    EXPECT_EQ(Original.GetBox(), Copy.GetBox());
    Tree.RemoveEntry(&Original);
}

namespace
{
    // A traversal of one tree from inside the visit of another: each
    // operation keeps its own state.
    bCOctTree *      g_pInner = nullptr;
    std::vector<int> g_InnerCounts;
    TSI32            g_iInnerCount = 0;
    void             CountInner(bCOctTreeEntryBase *)
    {
        ++g_iInnerCount;
    }
    // Runs a complete traversal of the other tree during each visit and stores its total. The
    // counter has to be reset first, and g_pInner has to be set before the outer traversal starts.
    void VisitOuter(bCOctTreeEntryBase * a_pEntry)
    {
        g_Visited.push_back(a_pEntry);
        g_iInnerCount = 0;
        g_pInner->Traverse(&CountInner, Cube(0.0f, 4.0f));
        g_InnerCounts.push_back(g_iInnerCount);
    }
} // namespace

TEST(OctTreeTest, OperationsOfDifferentTreesDoNotShareState)
{
    FullRoot  Outer;
    bCOctTree Inner(Cube(0.0f, 16.0f));
    Entry     InnerA(Cube(1.0f, 2.0f)), InnerB(Cube(3.0f, 3.5f)), InnerFar(Cube(10.0f, 11.0f));
    Inner.AddEntry(&InnerA);
    Inner.AddEntry(&InnerB);
    Inner.AddEntry(&InnerFar);
    Entry Middle(Cube(7.5f, 8.5f));
    Outer.tree.AddEntry(&Middle);
    // The inner traversals use box mode with their own query; the outer one
    // is a plane traversal that must still reach all eight children.
    bCPlane const View(-1.0f, -1.0f, -1.0f, 0.0f);
    g_pInner = &Inner;
    g_Visited.clear();
    g_InnerCounts.clear();
    Outer.tree.Traverse(&VisitOuter, nullptr, 0, View);
    EXPECT_EQ(8, CountOf(&Middle));
    // Ten root entries plus eight visits to Middle make 18. Each inner query over [0, 4]³ finds
    // InnerA and InnerB but not InnerFar, so all 18 totals must be 2.
    EXPECT_EQ(18u, g_Visited.size());
    EXPECT_EQ(std::vector<int>(18, 2), g_InnerCounts);
    Outer.tree.RemoveEntry(&Middle);
    for (auto & p : Outer.big)
        Outer.tree.RemoveEntry(p.get());
    Inner.RemoveEntry(&InnerA);
    Inner.RemoveEntry(&InnerB);
    Inner.RemoveEntry(&InnerFar);
}

// Bad input

namespace
{
    TSI32  s_iFaults = 0;
    TSBool CountFault(bEErrorType, std::uintptr_t)
    {
        ++s_iFaults;
        return TSTrue;
    }

    // Counts reported errors for as long as it lives. Declare it before the tree, so that errors
    // from the tree's constructor are counted too. The error admin is shared by the whole program,
    // so the destructor has to take the callback out again.
    struct FaultCounter
    {
        FaultCounter()
        {
            bCErrorAdmin::GetInstance().Create();
            s_iFaults = 0;
            bCErrorAdmin::GetInstance().RegisterCallback(&CountFault, bEErrorPositionHandling_Before, 0);
        }
        ~FaultCounter() { bCErrorAdmin::GetInstance().UnregisterCallback(&CountFault); }
    };
} // namespace

TEST(OctTreeTest, NonFiniteBoxesAreRefusedAndLeaveTheTreeUnchanged)
{
    FaultCounter Faults;
    bCOctTree    Tree(Cube(0.0f, 8.0f));
    TSF32 const  fNaN = std::numeric_limits<TSF32>::quiet_NaN();
    TSF32 const  fInf = std::numeric_limits<TSF32>::infinity();
    // Covers NaN and both infinities. Ordered comparisons with NaN are false, so a plain
    // minimum-against-maximum test can miss it.
    for (bCBox const & Bad : {Box(fNaN, 0, 0, 1, 1, 1), Box(0, 0, 0, 1, fInf, 1), Box(-fInf, 0, 0, 1, 1, 1)})
    {
        Entry Refused(Bad);
        Tree.AddEntry(&Refused);
        EXPECT_EQ(nullptr, Refused.GetOwner());
        EXPECT_EQ(Cube(0.0f, 8.0f), Tree.GetRoot()->GetBox());
        EXPECT_EQ(0, Tree.GetRoot()->GetEntryCount());
        EXPECT_FALSE(Tree.IncludeBox(Bad));
    }
    // Three boxes, each refused once by AddEntry and once by IncludeBox.
    EXPECT_EQ(6, s_iFaults);

    Entry Kept(Cube(1.0f, 2.0f));
    Tree.AddEntry(&Kept);
    // A refused move must leave the entry as it was: still stored, with its old box, and found at
    // its old place.
    Tree.MoveEntry(&Kept, Box(1, 1, 1, fInf, 2, 2));
    EXPECT_EQ(7, s_iFaults);
    EXPECT_EQ(Cube(1.0f, 2.0f), Kept.GetBox());
    EXPECT_EQ(Cube(0.0f, 8.0f), Tree.GetRoot()->GetBox());
    g_Visited.clear();
    Tree.Traverse(&Collect, bCVector(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(1, CountOf(&Kept));
    Tree.RemoveEntry(&Kept);
}

// Each bound is finite, but the width of 6e38 exceeds the float maximum of about 3.4e38 and
// becomes infinite. Growing has to end even when such sizes overflow.
TEST(OctTreeTest, HugeFiniteBoxGrowsTheRootAndEnds)
{
    bCOctTree Tree(Cube(0.0f, 1.0f));
    Entry     Huge(Box(-3e38f, -3e38f, -3e38f, 3e38f, 3e38f, 3e38f));
    Tree.AddEntry(&Huge);
    g_Visited.clear();
    Tree.Traverse(&Collect, bCVector(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(1, CountOf(&Huge));
    Tree.RemoveEntry(&Huge);
}

TEST(OctTreeTest, RootBoxWithoutExtentIsReportedAndReplaced)
{
    FaultCounter Faults;
    // A cell with no extent stays empty however often it is doubled, so it could never reach an
    // entry. The constructor reports it and uses the cube from -1 to 1 instead.
    bCOctTree    Tree(Cube(2.0f, 2.0f));
    EXPECT_EQ(1, s_iFaults);
    EXPECT_EQ(Cube(-1.0f, 1.0f), Tree.GetRoot()->GetBox());
    Entry Far(Cube(100.0f, 101.0f));
    Tree.AddEntry(&Far); // grows; does not loop for ever
    EXPECT_EQ(&Tree, Far.GetOwner());
    Tree.RemoveEntry(&Far);
}

namespace
{
    std::vector<std::string> g_ErrorLines;
    TSBool RecordLine(bEMessageTypes, char const * a_pcText, char const *, std::uintptr_t, char const *, TSI32, TSI32)
    {
        // Building a std::string from a null pointer is undefined, so missing text is stored as an
        // empty line.
        g_ErrorLines.push_back(a_pcText ? a_pcText : "");
        return TSTrue;
    }
} // namespace

TEST(OctTreeTest, TreeDestroyedWithEntriesReportsEachSlotAndClearsOwners)
{
    CScopedEnvironment const Environment{"KALDER_DIALOG_ANSWER"};
    // With this answer the program carries on after each error; the death test below shows the
    // same situation ending the process. The last argument overwrites a value that is already set.
    setenv("KALDER_DIALOG_ANSWER", "continue", 1);
    ASSERT_TRUE(bCMessageAdmin::GetInstance().RegisterCallback(&RecordLine, bEMessageCallbackPriority_Low, 0));
    // The entries outlive the tree.
    std::vector<std::unique_ptr<Entry>> arrBig;
    for (TSI32 i = 0; i < 10; ++i)
        arrBig.push_back(std::make_unique<Entry>(Cube(0.0f, 16.0f)));
    std::unique_ptr<Entry> pMiddle = std::make_unique<Entry>(Cube(7.5f, 8.5f));
    {
        bCOctTree Tree(Cube(0.0f, 16.0f));
        for (auto & p : arrBig)
            Tree.AddEntry(p.get());   // the ten root slots
        Tree.AddEntry(pMiddle.get()); // all eight children
        ASSERT_EQ(8, TreeSlots(Tree.GetRoot(), pMiddle.get()));
        // The tree is destroyed at the closing brace, so capturing starts and the list is emptied
        // just before it. Only messages from the destructor are then counted.
        testing::internal::CaptureStderr();
        g_ErrorLines.clear();
    }
    testing::internal::GetCapturedStderr();
    bCMessageAdmin::GetInstance().UnregisterCallback(&RecordLine);
    unsetenv("KALDER_DIALOG_ANSWER");
    TSI32 iReports = 0;
    for (std::string const & s : g_ErrorLines)
        iReports += s == "Module: OctTree deleted, but had still entries! --> (bCOctTreeNode::~bCOctTreeNode())";
    // Reports are per slot, not per entry: eleven entries occupy ten root slots and eight child
    // slots.
    EXPECT_EQ(10 + 8, iReports);
    TSI32 iFileLines = 0;
    // Each report is expected to bring its own position line, so this count is 18 as well.
    for (std::string const & s : g_ErrorLines)
        iFileLines += s == "Filename:<bedrock/math/3d/ts_octtree>, Line:#951";
    EXPECT_EQ(18, iFileLines);
    EXPECT_EQ(nullptr, pMiddle->GetOwner());
    for (auto & p : arrBig)
        EXPECT_EQ(nullptr, p->GetOwner());
    // Destroying them now touches no freed tree (AddressSanitizer watches).
    pMiddle.reset();
    arrBig.clear();
}

TEST(OctTreeDeathTest, TreeDestroyedWithEntriesIsFatal)
{
    // The entry is declared before the tree, so the tree is destroyed first, while the entry is
    // still in it. The block runs in a child process and must end with exit code 100; the empty
    // pattern accepts whatever is printed.
    EXPECT_EXIT(
        {
            Entry     Left(Cube(1.0f, 2.0f));
            bCOctTree Tree(Cube(0.0f, 8.0f));
            Tree.AddEntry(&Left);
        },
        testing::ExitedWithCode(100), "");
}
