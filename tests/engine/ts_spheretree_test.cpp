/*
 * Exercises a tree that files leaf spheres below inner nodes, at levels that follow from the
 * radius, and answers standing queries through numbered slots. The tests add, move and remove
 * leaves, run the recompute and integration queues, then check the links or compare the answers
 * with a direct test of the leaf spheres. A walk of a slot reports changes through callbacks that
 * a query object records, so repeating it on an unchanged tree must add nothing. The full
 * structure check belongs after both queues have run, because waiting nodes carry flags and a
 * waiting leaf need not fit the level below the root.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "engine/components/scene/ts_spheretree.h"

namespace
{
    typedef eTSphereTree<TSI32> eCTree;

    // Input that the tree has to refuse as a radius or a coordinate. Infinity has a second use as
    // a right answer: it is the expected radius of level 0, the root's level.
    TSF32 const g_fNaN = std::numeric_limits<TSF32>::quiet_NaN();
    TSF32 const g_fInf = std::numeric_limits<TSF32>::infinity();

    // Puts the centre in the plane z = 0, so the distances worked out in the tests need just x and
    // y. A case that wants a bad z coordinate has to build its bCSphere directly.
    bCSphere Sphere(TSF32 a_fX, TSF32 a_fY, TSF32 a_fRadius)
    {
        return bCSphere(bCVector(a_fX, a_fY, 0.0f), a_fRadius);
    }

    // A standing query: the leaves whose sphere holds the point; enter and
    // exit calls are recorded per slot.
    struct SQuery
    {
        // Set by Attach and read by Test, so a walk of the slot needs Attach to have run first.
        eCTree *               m_pTree = nullptr;
        bCVector               m_vecPoint{0.0f, 0.0f, 0.0f};
        // A multiset keeps repeats: a leaf entered twice without need appears twice and fails the
        // comparison with the expected list. A plain set would hide the second call.
        std::multiset<TSI32>   m_setEntered;
        std::multiset<TSI32>   m_setExited;
        std::vector<TSI32>     m_arrCalls; // +1 enter, -1 exit per node
        // Enters minus exits per node index. A leaf that entered, left and entered again stands at
        // 1, while one that left stays in the map at 0, which is why Inside looks at the count and
        // not at the key alone.
        std::map<TSI32, TSI32> m_mapInside;

        // The slot takes plain function pointers and an untyped pointer, so the callbacks are
        // static and cast their way back to the query; the pointer registered with them must be an
        // SQuery. The sphere and the point are read at the time of the call, so a test may change
        // m_vecPoint after Attach and the next walk uses the new place.
        static TSBool Test(TSI32 a_iNode, void * a_pQuery)
        {
            SQuery & Query = *static_cast<SQuery *>(a_pQuery);
            return Query.m_pTree->GetSphere(a_iNode).Contains(Query.m_vecPoint);
        }
        static void Enter(TSI32 a_iNode, void * a_pQuery)
        {
            SQuery & Query = *static_cast<SQuery *>(a_pQuery);
            Query.m_setEntered.insert(a_iNode);
            ++Query.m_mapInside[a_iNode];
        }
        static void Exit(TSI32 a_iNode, void * a_pQuery)
        {
            SQuery & Query = *static_cast<SQuery *>(a_pQuery);
            Query.m_setExited.insert(a_iNode);
            --Query.m_mapInside[a_iNode];
        }
        // Registers this object's own address with the slot. The query therefore has to stay alive
        // and in place while the slot can call back; a copy would not receive the calls, they
        // would still go to the first object.
        void Attach(eCTree & a_Tree, TSI32 a_iSlot)
        {
            m_pTree = &a_Tree;
            a_Tree.SetSlot(a_iSlot, &Enter, &Exit, &Test, this);
        }
        std::set<TSI32> Inside() const
        {
            std::set<TSI32> setInside;
            for (auto const & Entry : m_mapInside)
                if (Entry.second > 0)
                    setInside.insert(Entry.first);
            return setInside;
        }
    };

    // Runs one full pass. The refits come first, while new and moved leaves still hang under the
    // root, so an inner node that such a move emptied is dealt with before the leaves are placed
    // again. After the pass the tests expect no child to carry a queue flag, which is the state
    // CheckIntegrity asks for.
    void Process(eCTree & a_Tree)
    {
        a_Tree.ProcessRecomputeQueue();
        a_Tree.ProcessIntegrationQueue();
    }

    // The structure holds together: links, counts, levels, free list, and
    // every inner node holds its children's spheres. Returns the leaves
    // reachable from the root.
    std::set<TSI32> CheckIntegrity(eCTree const & a_Tree)
    {
        // Walks down from the root with an explicit stack and records each index it meets. An
        // index met a second time means that a node hangs in two child lists, or twice in one.
        std::set<TSI32>    setReached;
        std::set<TSI32>    setLeaves;
        std::vector<TSI32> arrStack{a_Tree.GetRoot()};
        while (!arrStack.empty())
        {
            TSI32 const iNode = arrStack.back();
            arrStack.pop_back();
            EXPECT_TRUE(setReached.insert(iNode).second) << "node " << iNode << " reached twice";
            eCSphereTreeBase::SNode const & Node = a_Tree.GetNode(iNode);
            EXPECT_TRUE(a_Tree.IsInUse(iNode));
            TSI32 iCount    = 0;
            // The first child of a list must have -1 as its previous link; after that the link
            // must name the sibling just passed. This checks the backward links while following
            // the forward ones.
            TSI32 iPrevious = -1;
            for (TSI32 iChild = Node.m_iFirstChild; iChild != -1; iChild = a_Tree.GetNode(iChild).m_iNext)
            {
                eCSphereTreeBase::SNode const & Child = a_Tree.GetNode(iChild);
                EXPECT_EQ(Child.m_iParent, iNode);
                EXPECT_EQ(Child.m_iPrevious, iPrevious);
                // Levels rise by exactly one per step, so a leaf at level 8 has inner nodes at
                // levels 1 to 7 above it. A leaf still waiting under the root at level 8 would
                // fail here, as it would on the flag test that follows.
                EXPECT_EQ(Child.m_u8Level, Node.m_u8Level + 1) << "child " << iChild << " of " << iNode;
                EXPECT_EQ(Child.m_u8Flags &
                              (eCSphereTreeBase::eENodeFlag_Integrate | eCSphereTreeBase::eENodeFlag_Recompute),
                          0);
                // The root is left out of the containment test: its children may lie anywhere, and
                // a queued leaf is hung there whatever its place.
                if (iNode != a_Tree.GetRoot())
                {
                    bCSphere const & Outer     = Node.m_Sphere;
                    bCSphere const & Inner     = Child.m_Sphere;
                    // A child lies inside when the distance of the centres plus its own radius
                    // does not pass the outer radius. For an outer radius of 3500 the slack
                    // allowed is 0.35 + 0.01 = 0.36 units.
                    TSF32 const      fDistance = (Outer.GetPosition() - Inner.GetPosition()).GetMagnitude();
                    // A little slack for the rounding of the merged spheres.
                    EXPECT_LE(fDistance + Inner.GetRadius(), Outer.GetRadius() * 1.0001f + 0.01f)
                        << "node " << iNode << " does not hold " << iChild;
                }
                // A leaf has no children and sits at the level its present radius gives, so a
                // radius changed without a change of level shows up here. An inner node must have
                // at least one child; the root is not tested for it, because a tree without leaves
                // is valid.
                if (Child.m_u8Flags & eCSphereTreeBase::eENodeFlag_Leaf)
                {
                    EXPECT_EQ(Child.m_iFirstChild, -1);
                    EXPECT_EQ(Child.m_u8Level, a_Tree.GetLevelOfRadius(Child.m_Sphere.GetRadius()));
                    setLeaves.insert(iChild);
                }
                else
                    EXPECT_GT(Child.m_iChildCount, 0) << "empty inner node " << iChild;
                arrStack.push_back(iChild);
                iPrevious = iChild;
                ++iCount;
            }
            EXPECT_EQ(iCount, Node.m_iChildCount);
        }
        // The count includes the root. A node in use that no list reaches makes the reached set
        // smaller than the tree's own count, so a lost node is found even though the walk never
        // meets it.
        EXPECT_EQ(static_cast<TSI32>(setReached.size()), a_Tree.GetNodeCount());
        TSI32 iFree = 0;
        for (TSI32 i = 0; i < a_Tree.GetNodeArraySize(); ++i)
            if (!a_Tree.IsInUse(i))
                ++iFree;
        // Used and unused entries must add up to the array, which catches a node count that has
        // drifted from the in-use marks.
        EXPECT_EQ(iFree + a_Tree.GetNodeCount(), a_Tree.GetNodeArraySize());
        return setLeaves;
    }

    class SphereTreeTest : public testing::Test
    {
    protected:
        // The margin is 500, the smallest level radius 2048 and the largest 262144. The level
        // radii halve from 262144 at level 1 to 2048 at level 8, so the worked figures in the
        // tests below depend on these three values.
        void SetUp() override { m_Tree.Create(500.0f, 2048.0f, 262144.0f); }

        eCTree m_Tree;
    };
} // namespace

TEST(SphereTree, TheLevelOfARadiusFollowsTheFormulaInSinglePrecision)
{
    struct Case
    {
        TSF32 fMargin, fMin, fMax, fRadius;
        TSU8  u8Level;
    };
    // The largest floats below two of the level limits. The base-two logarithm of fBelowMax is
    // less than a ten-millionth under 18 and rounds to 18 in single precision, yet the expected
    // level is 2 and not 1: the limit itself belongs to the upper band, the next smaller float
    // does not.
    TSF32 const fBelowMax  = std::nextafter(262144.0f, 0.0f);
    TSF32 const fBelowHalf = std::nextafter(131072.0f, 0.0f);
    // A band runs from its level radius up to just below twice that radius. With a maximum of
    // 262144, level 6 covers 8192 to below 16384, so 10000 gives 6, and 4096 is the lowest radius
    // of level 7. Radii above the maximum stay at level 1 and those below the minimum stay at the
    // deepest level, so 0.5 still gives 8.
    for (Case const & Test : {
             // The prefetch tree's figures: leaf levels 1 to 8.
             Case{500, 2048, 262144, 1.0e9f, 1},
             Case{500, 2048, 262144, 262144.0f, 1},
             Case{500, 2048, 262144, fBelowMax, 2},
             Case{500, 2048, 262144, 131072.0f, 2},
             Case{500, 2048, 262144, fBelowHalf, 3},
             Case{500, 2048, 262144, 100000.0f, 3},
             Case{500, 2048, 262144, 10000.0f, 6},
             Case{500, 2048, 262144, 4096.0f, 7},
             Case{500, 2048, 262144, 2049.0f, 8},
             Case{500, 2048, 262144, 2048.0f, 8},
             Case{500, 2048, 262144, 0.5f, 8},
             // The scene tree's figures: leaf levels 1 to 6.
             Case{100, 512, 16384, 16384.0f, 1},
             Case{100, 512, 16384, 16000.0f, 2},
             Case{100, 512, 16384, 1024.0f, 5},
             Case{100, 512, 16384, 1000.0f, 6},
             Case{100, 512, 16384, 512.0f, 6},
             Case{100, 512, 16384, 1.0f, 6},
         })
    {
        eCTree Tree;
        Tree.Create(Test.fMargin, Test.fMin, Test.fMax);
        EXPECT_EQ(Tree.GetLevelOfRadius(Test.fRadius), Test.u8Level) << Test.fMax << " / " << Test.fRadius;
    }
    eCTree Tree;
    Tree.Create(500.0f, 2048.0f, 262144.0f);
    EXPECT_EQ(Tree.GetLevelRadius(0), g_fInf);
    EXPECT_EQ(Tree.GetLevelRadius(1), 262144.0f);
    EXPECT_EQ(Tree.GetLevelRadius(2), 131072.0f);
    EXPECT_EQ(Tree.GetLevelRadius(8), 2048.0f);
    // Halving once more would give 1024; the expected value shows the clamp to the minimum.
    EXPECT_EQ(Tree.GetLevelRadius(9), 2048.0f); // never below the minimum
}

TEST_F(SphereTreeTest, ASphereWithoutAPositiveFiniteRadiusOrAFiniteCentreIsNotPlaced)
{
    // One well-formed leaf serves as the target of the refused updates, so that the test can show
    // its stored sphere survives them unchanged.
    TSI32 const iGood = m_Tree.Add(Sphere(0, 0, 3000), 7);
    Process(m_Tree);
    TSI32 const iNodes = m_Tree.GetNodeCount();
    // NaN compares false with every number, so a test such as "radius <= 0" alone would let it
    // pass; the infinities and negative zero probe the other edges. The bad centres come with a
    // good radius of 100, so it must be the centre that gets them refused.
    for (bCSphere const & Bad : {Sphere(0, 0, g_fNaN), Sphere(0, 0, g_fInf), Sphere(0, 0, -g_fInf), Sphere(0, 0, -5.0f),
                                 Sphere(0, 0, 0.0f), Sphere(0, 0, -0.0f), Sphere(g_fNaN, 0, 100.0f),
                                 Sphere(0, g_fInf, 100.0f), bCSphere(bCVector(0.0f, 0.0f, -g_fInf), 100.0f)})
    {
        EXPECT_EQ(m_Tree.Add(Bad, 1), -1);
        EXPECT_FALSE(m_Tree.Update(iGood, Bad));
        EXPECT_EQ(m_Tree.GetSphere(iGood), Sphere(0, 0, 3000));
    }
    Process(m_Tree);
    // Compared after a pass of the queues, so a refused sphere that had been queued anyway would
    // show as an extra node.
    EXPECT_EQ(m_Tree.GetNodeCount(), iNodes);
    // Indices the tree does not hold, and the root, are refused too.
    for (TSI32 iBad : {-1, m_Tree.GetRoot(), m_Tree.GetNodeArraySize(), 100000})
    {
        // The sphere is a valid one here, so the refusal must come from the index.
        // GetNodeArraySize() is the first index past the end.
        EXPECT_FALSE(m_Tree.Update(iBad, Sphere(0, 0, 10)));
        EXPECT_FALSE(m_Tree.Remove(iBad));
    }
    CheckIntegrity(m_Tree);
}

// A new or moved leaf hangs under the root until the integration queue
// places it: a walk and a visit find it meanwhile.
TEST_F(SphereTreeTest, ALeafHangsUnderTheRootUntilTheIntegrationQueueRuns)
{
    SQuery Query;
    Query.Attach(m_Tree, 2);
    TSI32 const iLeaf = m_Tree.Add(Sphere(0, 0, 5000), 42);
    EXPECT_EQ(m_Tree.GetObject(iLeaf), 42);
    EXPECT_EQ(m_Tree.GetNode(iLeaf).m_iParent, m_Tree.GetRoot());
    EXPECT_EQ(m_Tree.GetFlags(iLeaf), eCSphereTreeBase::eENodeFlag_Leaf | eCSphereTreeBase::eENodeFlag_Integrate);
    std::vector<TSI32> arrVisited;
    // Expecting just the leaf also shows that a visit does not report the root itself.
    m_Tree.Visit(
        [](TSI32 a_iNode, void * a_pVisited) -> TSI32
        {
            static_cast<std::vector<TSI32> *>(a_pVisited)->push_back(a_iNode);
            return eCSphereTreeBase::eEVisitResult_Enter;
        },
        &arrVisited);
    EXPECT_EQ(arrVisited, std::vector<TSI32>{iLeaf}) << "a visit finds the new leaf";
    m_Tree.Walk(2);
    EXPECT_EQ(Query.m_setEntered, std::multiset<TSI32>{iLeaf}) << "a walk finds it too";
    // Update only stores the sphere (and its level) of a queued leaf.
    EXPECT_TRUE(m_Tree.Update(iLeaf, Sphere(10, 0, 200000)));
    EXPECT_EQ(m_Tree.GetNode(iLeaf).m_iParent, m_Tree.GetRoot());
    // 200000 lies between 131072 and 262144, hence level 2. Its parent after the pass must then be
    // at level 1, directly below the root.
    EXPECT_EQ(m_Tree.GetLevel(iLeaf), 2);

    Process(m_Tree);
    TSI32 const iParent = m_Tree.GetNode(iLeaf).m_iParent;
    ASSERT_NE(iParent, m_Tree.GetRoot()) << "placed below an inner node";
    EXPECT_EQ(m_Tree.GetLevel(iParent), 1);
    CheckIntegrity(m_Tree);
    // Moved out of its parent, it hangs under the root again until placed.
    EXPECT_TRUE(m_Tree.Update(iLeaf, Sphere(500000, 0, 200000)));
    EXPECT_EQ(m_Tree.GetNode(iLeaf).m_iParent, m_Tree.GetRoot());
    // The query point moves along with the leaf. If the walk missed leaves that wait under the
    // root, it would report an exit here although the leaf still holds the point.
    Query.m_vecPoint = bCVector(500000.0f, 0.0f, 0.0f);
    m_Tree.Walk(2);
    EXPECT_TRUE(Query.m_setExited.empty()) << "still found at its new place";
    Process(m_Tree);
    EXPECT_NE(m_Tree.GetNode(iLeaf).m_iParent, m_Tree.GetRoot());
    CheckIntegrity(m_Tree);
}

TEST_F(SphereTreeTest, AWalkReportsEachLeafOnceWhenItComesInsideAndOnceWhenItLeaves)
{
    SQuery Query;
    Query.Attach(m_Tree, 0);
    // On the x axis the near leaf covers -3000 to 3000, the far one 97000 to 103000 and the big
    // one -10000 to 110000. The point at 0 is therefore in near and big, and the point at 100000
    // in far and big.
    TSI32 const iNear = m_Tree.Add(Sphere(0, 0, 3000), 1);
    TSI32 const iFar  = m_Tree.Add(Sphere(100000, 0, 3000), 2);
    TSI32 const iBig  = m_Tree.Add(Sphere(50000, 0, 60000), 3);
    Process(m_Tree);

    m_Tree.Walk(0);
    // The second walk finds nothing changed. Were it to enter the leaves again, the multiset would
    // hold them twice.
    m_Tree.Walk(0);
    EXPECT_EQ(Query.m_setEntered, (std::multiset<TSI32>{iNear, iBig}));
    EXPECT_TRUE(Query.m_setExited.empty());
    EXPECT_TRUE(m_Tree.IsSlotSet(iNear, 0));
    EXPECT_FALSE(m_Tree.IsSlotSet(iFar, 0));

    Query.m_vecPoint = bCVector(100000.0f, 0.0f, 0.0f);
    m_Tree.Walk(0);
    m_Tree.Walk(0);
    // The big leaf holds both points, so it stays listed once: a leaf that remains inside gets
    // neither an exit nor a new enter.
    EXPECT_EQ(Query.m_setEntered, (std::multiset<TSI32>{iNear, iBig, iFar}));
    EXPECT_EQ(Query.m_setExited, (std::multiset<TSI32>{iNear}));
    EXPECT_EQ(Query.Inside(), (std::set<TSI32>{iFar, iBig}));
    // Another slot's bits are not touched.
    EXPECT_FALSE(m_Tree.IsSlotSet(iFar, 1));
}

TEST_F(SphereTreeTest, RemovingALeafCallsTheExitOfEverySlotItIsInside)
{
    SQuery One;
    SQuery Three;
    SQuery Five;
    One.Attach(m_Tree, 1);
    Three.Attach(m_Tree, 3);
    Five.Attach(m_Tree, 5);
    // Far outside the leaf, so slot 5 never enters it. The removal must then call exit for slots 1
    // and 3 and leave slot 5 silent.
    Five.m_vecPoint   = bCVector(1.0e7f, 0.0f, 0.0f);
    TSI32 const iLeaf = m_Tree.Add(Sphere(0, 0, 3000), 1);
    Process(m_Tree);
    m_Tree.Walk(1);
    m_Tree.Walk(3);
    m_Tree.Walk(5);
    EXPECT_TRUE(m_Tree.Remove(iLeaf));
    EXPECT_EQ(One.m_setExited, std::multiset<TSI32>{iLeaf});
    EXPECT_EQ(Three.m_setExited, std::multiset<TSI32>{iLeaf});
    EXPECT_TRUE(Five.m_setExited.empty());
    EXPECT_FALSE(m_Tree.IsInUse(iLeaf));
    EXPECT_FALSE(m_Tree.Remove(iLeaf)); // once
    Process(m_Tree);
    // Only the root is left. The leaf of radius 3000 sat at level 8, so the refit had a whole
    // chain of seven inner nodes to free, each emptied by the loss of the one below.
    EXPECT_EQ(m_Tree.GetNodeCount(), 1); // the emptied inner nodes went too
    CheckIntegrity(m_Tree);
}

TEST_F(SphereTreeTest, SlotBitsSetAndClearedByHandCallTheLeafCallbacksOnChangeOnly)
{
    SQuery Query;
    Query.Attach(m_Tree, 4);
    TSI32 const iLeaf = m_Tree.Add(Sphere(0, 0, 3000), 1);
    Process(m_Tree);
    // The second set and the second clear find the bit already in the wanted state, so each kind
    // of callback runs once.
    m_Tree.SetSlotBit(iLeaf, 4);
    m_Tree.SetSlotBit(iLeaf, 4);
    m_Tree.ClearSlotBit(iLeaf, 4);
    m_Tree.ClearSlotBit(iLeaf, 4);
    EXPECT_EQ(Query.m_setEntered.size(), 1u);
    EXPECT_EQ(Query.m_setExited.size(), 1u);
    // Slots beyond the sixteen are ignored.
    for (TSI32 iSlot : {-1, 16, 99})
    {
        // Valid slots are 0 to 15, one for each bit of the 16-bit mask. Real callbacks are passed
        // on purpose: if an index outside the range reached some slot after all, the recorded
        // enters or the mask checked below would change.
        m_Tree.SetSlot(iSlot, &SQuery::Enter, &SQuery::Exit, &SQuery::Test, &Query);
        m_Tree.SetSlotBit(iLeaf, iSlot);
        m_Tree.Walk(iSlot);
        m_Tree.ClearSlot(iSlot);
        EXPECT_FALSE(m_Tree.IsSlotSet(iLeaf, iSlot));
    }
    EXPECT_EQ(Query.m_setEntered.size(), 1u);
    EXPECT_EQ(m_Tree.GetNode(iLeaf).m_u16SlotMask, 0);
}

TEST_F(SphereTreeTest, GrowingALeafAcrossItsLevelRequeuesItAndItsBitsFollowToTheNewAncestors)
{
    SQuery Query;
    Query.Attach(m_Tree, 6);
    // Both leaves hold the query point at the origin, so the walk enters two; that is the count
    // expected again at the end.
    TSI32 const iLeaf  = m_Tree.Add(Sphere(0, 0, 3000), 1);
    TSI32 const iOther = m_Tree.Add(Sphere(1000, 0, 3000), 2);
    Process(m_Tree);
    m_Tree.Walk(6);
    EXPECT_EQ(m_Tree.GetLevel(iLeaf), 8);

    // 3000 belongs to level 8 and 70000 to level 3, the band from 65536 to below 131072. The leaf
    // cannot stay under a level-7 parent, so it goes back to the root and into the integration
    // queue.
    EXPECT_TRUE(m_Tree.Update(iLeaf, Sphere(0, 0, 70000)));
    EXPECT_EQ(m_Tree.GetLevel(iLeaf), 3);
    EXPECT_NE(m_Tree.GetFlags(iLeaf) & eCSphereTreeBase::eENodeFlag_Integrate, 0);
    EXPECT_EQ(m_Tree.GetNode(iLeaf).m_iParent, m_Tree.GetRoot());
    Process(m_Tree);
    TSI32 iDepth = 0;
    for (TSI32 iNode = m_Tree.GetNode(iLeaf).m_iParent; iNode != -1; iNode = m_Tree.GetNode(iNode).m_iParent)
    {
        // The leaf kept its slot bit while it moved, and the inner nodes it now hangs under must
        // carry the bit as well. The root is exempt from this rule.
        EXPECT_TRUE(m_Tree.IsSlotSet(iNode, 6) || iNode == m_Tree.GetRoot());
        ++iDepth;
    }
    // A leaf of level 3 has two inner nodes above it, at levels 2 and 1, and then the root.
    EXPECT_EQ(iDepth, 3);
    // Nothing changed for the query: no new enter or exit.
    m_Tree.Walk(6);
    EXPECT_EQ(Query.m_setEntered.size(), 2u);
    EXPECT_TRUE(Query.m_setExited.empty());
    EXPECT_EQ(CheckIntegrity(m_Tree), (std::set<TSI32>{iLeaf, iOther}));
}

TEST_F(SphereTreeTest, AMoveInsideTheParentOnlyRefitsItAndRefittingOnlyShrinks)
{
    TSI32 const iLeaf = m_Tree.Add(Sphere(0, 0, 3000), 1);
    Process(m_Tree);
    TSI32 const    iParent = m_Tree.GetNode(iLeaf).m_iParent;
    bCSphere const Before  = m_Tree.GetSphere(iParent);
    EXPECT_EQ(Before, Sphere(0, 0, 3500)); // the leaf grown by the margin

    // 100 + 3000 = 3100 stays within the parent's 3500, so the leaf keeps its place and just the
    // parent is queued.
    m_Tree.Update(iLeaf, Sphere(100, 0, 3000)); // still inside: refit only
    EXPECT_EQ(m_Tree.GetNode(iLeaf).m_iParent, iParent);
    EXPECT_NE(m_Tree.GetFlags(iParent) & eCSphereTreeBase::eENodeFlag_Recompute, 0);
    Process(m_Tree);
    // The fitted sphere (3500 around x = 100) does not lie inside the
    // current one: it stays.
    EXPECT_EQ(m_Tree.GetSphere(iParent), Before);

    // 600 + 3000 = 3600 passes the 3500 of the parent, which did not follow the leaf to x = 100,
    // so the leaf has to be placed anew although its level is the same.
    m_Tree.Update(iLeaf, Sphere(600, 0, 3000)); // pokes out: integrated again
    EXPECT_NE(m_Tree.GetFlags(iLeaf) & eCSphereTreeBase::eENodeFlag_Integrate, 0);
    EXPECT_EQ(m_Tree.GetNode(iLeaf).m_iParent, m_Tree.GetRoot());
    Process(m_Tree);
    TSI32 const iNewParent = m_Tree.GetNode(iLeaf).m_iParent;
    EXPECT_EQ(m_Tree.GetSphere(iNewParent), Sphere(600, 0, 3500));
    // The radius of 2500 still gives level 8. The fitted sphere is 2500 + 500 = 3000 around the
    // same centre; it lies inside the current 3500 and so replaces it, unlike the fit around x =
    // 100 above.
    m_Tree.Update(iLeaf, Sphere(600, 0, 2500)); // same level, inside: refit
    EXPECT_EQ(m_Tree.GetNode(iLeaf).m_iParent, iNewParent);
    EXPECT_NE(m_Tree.GetFlags(iNewParent) & eCSphereTreeBase::eENodeFlag_Recompute, 0);
    TSF32 const fBefore = m_Tree.GetSphere(iNewParent).GetRadius();
    Process(m_Tree);
    EXPECT_LT(m_Tree.GetSphere(iNewParent).GetRadius(), fBefore);
    EXPECT_EQ(m_Tree.GetSphere(iNewParent).GetRadius(), 3000.0f);
    CheckIntegrity(m_Tree);
}

TEST_F(SphereTreeTest, AnInnerNodeThatLosesItsLastChildIsFreedByTheNextRefitAndItsParentRefitted)
{
    // Two smallest leaves too far apart to share their level-7 parent.
    TSI32 const iA = m_Tree.Add(Sphere(0, 0, 2048), 1);
    TSI32 const iB = m_Tree.Add(Sphere(20000, 0, 2048), 2);
    Process(m_Tree);
    TSI32 const iNodes   = m_Tree.GetNodeCount();
    TSI32 const iParentA = m_Tree.GetNode(iA).m_iParent;
    ASSERT_NE(iParentA, m_Tree.GetNode(iB).m_iParent);
    m_Tree.Remove(iA);
    EXPECT_TRUE(m_Tree.IsInUse(iParentA)); // until the refit
    EXPECT_NE(m_Tree.GetFlags(iParentA) & eCSphereTreeBase::eENodeFlag_Recompute, 0);
    Process(m_Tree);
    // The removal itself takes away one node. A count below iNodes - 1 means that the refit freed
    // at least one inner node besides the leaf.
    EXPECT_LT(m_Tree.GetNodeCount(), iNodes - 1);
    EXPECT_EQ(CheckIntegrity(m_Tree), std::set<TSI32>{iB});
    // Freed nodes are reused before the array grows.
    TSI32 const iArray = m_Tree.GetNodeArraySize();
    // The same sphere as the removed leaf needs the same inner nodes again, and the free entries
    // must cover them all.
    m_Tree.Add(Sphere(0, 0, 2048), 3);
    Process(m_Tree);
    EXPECT_EQ(m_Tree.GetNodeArraySize(), iArray);
}

TEST_F(SphereTreeTest, ClearingASlotCallsExitForItsLeavesAndTheNextWalkEntersThemAgain)
{
    SQuery Query;
    Query.Attach(m_Tree, 0);
    std::vector<TSI32> arrLeaves;
    for (TSI32 i = 0; i < 20; ++i)
        arrLeaves.push_back(m_Tree.Add(Sphere(static_cast<TSF32>(i * 1000), 0, 15000), i));
    Process(m_Tree);
    m_Tree.Walk(0);
    std::set<TSI32> const setInside = Query.Inside();
    // The leaf at exactly 15000 has the point on its surface and does not count as inside, so the
    // centres 0 to 14000 remain, which makes 15.
    EXPECT_EQ(setInside.size(), 15u); // centres below 15000
    m_Tree.ClearSlot(0);
    EXPECT_TRUE(Query.Inside().empty());
    EXPECT_EQ(Query.m_setExited.size(), 15u);
    // Runs over the whole array and not just the leaves, because inner nodes carry slot bits too
    // and a stale one would remain unseen by the callbacks.
    for (TSI32 i = 0; i < m_Tree.GetNodeArraySize(); ++i)
        EXPECT_FALSE(m_Tree.IsSlotSet(i, 0));
    m_Tree.Walk(0);
    EXPECT_EQ(Query.Inside(), setInside);
    // 15 enters from the first walk and 15 more after the clearing.
    EXPECT_EQ(Query.m_setEntered.size(), 30u);
}

TEST_F(SphereTreeTest, ResetRebuildsFromTheLeavesKeepingTheirBits)
{
    SQuery Query;
    Query.Attach(m_Tree, 9);
    // The seed is fixed, but the standard leaves the distributions' algorithm to the library, so
    // the figures may differ between platforms. The expected sets are therefore computed from the
    // tree's own leaves and not written down as constants.
    std::mt19937                          Random(7);
    std::uniform_real_distribution<TSF32> Place(-200000.0f, 200000.0f);
    std::uniform_real_distribution<TSF32> Size(100.0f, 40000.0f);
    for (TSI32 i = 0; i < 300; ++i)
        m_Tree.Add(Sphere(Place(Random), Place(Random), Size(Random)), i);
    Process(m_Tree);
    m_Tree.Walk(9);
    std::set<TSI32> const setInside = Query.Inside();
    std::set<TSI32> const setLeaves = CheckIntegrity(m_Tree);
    ASSERT_FALSE(setInside.empty());

    m_Tree.Reset();
    // The 300 leaves and the root: the inner nodes are gone until the next pass builds them again.
    // The leaves keep their indices, which lets the sets gathered before the reset be compared
    // afterwards.
    EXPECT_EQ(m_Tree.GetNodeCount(), 301);
    for (TSI32 iLeaf : setInside)
        EXPECT_TRUE(m_Tree.IsSlotSet(iLeaf, 9));
    Process(m_Tree);
    EXPECT_EQ(CheckIntegrity(m_Tree), setLeaves);
    // The same answers, without a single change reported.
    m_Tree.Walk(9);
    // Still the number of the first walk. Had the reset dropped the leaves' bits, this walk would
    // have entered them a second time.
    EXPECT_EQ(Query.m_setEntered.size(), setInside.size());
    EXPECT_TRUE(Query.m_setExited.empty());
    Query.m_vecPoint = bCVector(150000.0f, -150000.0f, 0.0f);
    m_Tree.Walk(9);
    std::set<TSI32> setExpected;
    for (TSI32 iLeaf : setLeaves)
        if (m_Tree.GetSphere(iLeaf).Contains(Query.m_vecPoint))
            setExpected.insert(iLeaf);
    EXPECT_EQ(Query.Inside(), setExpected);
}

TEST_F(SphereTreeTest, AVisitEntersOnOneStopsOnTwoAndSkipsOnAnythingElse)
{
    for (TSI32 i = 0; i < 50; ++i)
        m_Tree.Add(Sphere(static_cast<TSF32>(i * 3000), 0, 2500), i);
    Process(m_Tree);
    struct SVisit
    {
        TSI32              m_iAnswer;
        // With -1 the visit never stops early, since the number of seen nodes cannot equal it.
        TSI32              m_iStopAfter;
        std::vector<TSI32> m_arrSeen;
    };
    // Captures nothing, so it converts to the plain function pointer that Visit takes. Its state
    // travels in the SVisit behind the pointer.
    auto pfnVisit = [](TSI32 a_iNode, void * a_pVisit) -> TSI32
    {
        SVisit & Visit = *static_cast<SVisit *>(a_pVisit);
        Visit.m_arrSeen.push_back(a_iNode);
        if (static_cast<TSI32>(Visit.m_arrSeen.size()) == Visit.m_iStopAfter)
            return 2;
        return Visit.m_iAnswer;
    };
    SVisit All{1, -1, {}};
    m_Tree.Visit(pfnVisit, &All);
    // An answer of 1 goes down everywhere and meets all nodes but the root. The answers 0 and 7
    // below skip the children, so they meet the root's direct children and no more.
    EXPECT_EQ(static_cast<TSI32>(All.m_arrSeen.size()), m_Tree.GetNodeCount() - 1);
    SVisit Top{0, -1, {}};
    m_Tree.Visit(pfnVisit, &Top);
    EXPECT_EQ(static_cast<TSI32>(Top.m_arrSeen.size()), m_Tree.GetNode(m_Tree.GetRoot()).m_iChildCount);
    SVisit Other{7, -1, {}};
    m_Tree.Visit(pfnVisit, &Other);
    EXPECT_EQ(Other.m_arrSeen, Top.m_arrSeen);
    SVisit Stop{1, 5, {}};
    m_Tree.Visit(pfnVisit, &Stop);
    EXPECT_EQ(Stop.m_arrSeen.size(), 5u);
    // The inline visitor meets the nodes in the same order and stops alike.
    for (SVisit const * pExpected : {&All, &Top, &Stop})
    {
        SVisit Inline{pExpected->m_iAnswer, pExpected->m_iStopAfter, {}};
        m_Tree.VisitInline([&](TSI32 a_iNode) { return pfnVisit(a_iNode, &Inline); });
        EXPECT_EQ(Inline.m_arrSeen, pExpected->m_arrSeen);
    }
    // A visit leaves the slot masks alone.
    SQuery Query;
    Query.Attach(m_Tree, 0);
    m_Tree.Walk(0);
    std::vector<TSU16> arrMasks;
    for (TSI32 i = 0; i < m_Tree.GetNodeArraySize(); ++i)
        arrMasks.push_back(m_Tree.GetNode(i).m_u16SlotMask);
    // Guards the comparison below: with all masks at zero it would pass without proving anything.
    ASSERT_NE(std::count(arrMasks.begin(), arrMasks.end(), 0), static_cast<std::ptrdiff_t>(arrMasks.size()));
    m_Tree.Visit(pfnVisit, &All);
    for (TSI32 i = 0; i < m_Tree.GetNodeArraySize(); ++i)
    {
        EXPECT_EQ(m_Tree.GetNode(i).m_u16SlotMask, arrMasks[i]);
    }
}

TEST_F(SphereTreeTest, ManyAddsMovesAndRemovesKeepTheTreeWholeAndItsAnswersRight)
{
    SQuery Query;
    Query.Attach(m_Tree, 1);
    std::mt19937                          Random(1234);
    std::uniform_real_distribution<TSF32> Place(-500000.0f, 500000.0f);
    std::uniform_real_distribution<TSF32> Size(10.0f, 300000.0f);
    std::uniform_real_distribution<TSF32> Step(-5000.0f, 5000.0f);
    std::uniform_int_distribution<TSI32>  Choice(0, 9);
    std::vector<TSI32>                    arrLive;
    for (TSI32 iRound = 0; iRound < 40; ++iRound)
    {
        for (TSI32 iOp = 0; iOp < 250; ++iOp)
        {
            // Of the ten choices 0 to 3 add, 4 to 7 move and 8 to 9 remove, so about 100 of 250
            // operations add and 50 remove, and the tree grows by some 50 leaves a round. An empty
            // list forces an add, which also keeps the modulo below from dividing by zero.
            TSI32 const iChoice = Choice(Random);
            if (iChoice < 4 || arrLive.empty())
                arrLive.push_back(m_Tree.Add(Sphere(Place(Random), Place(Random), Size(Random)), iOp));
            else if (iChoice < 8)
            {
                TSI32 const      iLeaf = arrLive[Random() % arrLive.size()];
                bCSphere const & Old   = m_Tree.GetSphere(iLeaf);
                // Small steps mostly, now and then a jump or a new size.
                bCSphere New(Old.GetPosition() + bCVector(Step(Random), Step(Random), 0.0f), Old.GetRadius());
                if (iChoice == 7)
                    New = Sphere(Place(Random), Place(Random), Size(Random));
                EXPECT_TRUE(m_Tree.Update(iLeaf, New));
            }
            else
            {
                std::size_t const uIndex = Random() % arrLive.size();
                EXPECT_TRUE(m_Tree.Remove(arrLive[uIndex]));
                arrLive.erase(arrLive.begin() + static_cast<std::ptrdiff_t>(uIndex));
            }
        }
        Process(m_Tree);
        std::set<TSI32> const setLeaves = CheckIntegrity(m_Tree);
        EXPECT_EQ(setLeaves, std::set<TSI32>(arrLive.begin(), arrLive.end()));
        // A new point per round makes the walk report both enters and exits. The bits it leaves
        // must match a direct test of all leaves, although many of them moved or came new since
        // the last walk.
        Query.m_vecPoint = bCVector(Place(Random), Place(Random), 0.0f);
        m_Tree.Walk(1);
        std::set<TSI32> setExpected;
        for (TSI32 iLeaf : setLeaves)
            if (m_Tree.GetSphere(iLeaf).Contains(Query.m_vecPoint))
                setExpected.insert(iLeaf);
        std::set<TSI32> setInside;
        for (TSI32 iLeaf : setLeaves)
            if (m_Tree.IsSlotSet(iLeaf, 1))
                setInside.insert(iLeaf);
        EXPECT_EQ(setInside, setExpected) << "round " << iRound;
        // Later rounds build on the same tree, so after a first failure they would just repeat it.
        if (HasFailure())
            return;
    }
}

TEST_F(SphereTreeTest, ANodeFreedWhileQueuedLeavesAHoleThatTheQueuesPassOver)
{
    TSI32 const iKept = m_Tree.Add(Sphere(0, 0, 3000), 1);
    TSI32 const iGone = m_Tree.Add(Sphere(50000, 0, 3000), 2);
    EXPECT_TRUE(m_Tree.Remove(iGone)); // queued for integration
    // The index now has two entries in the integration queue's history: the one made before the
    // removal and the new one. The pass must place the leaf once and with the new object, 3.
    TSI32 const iReused = m_Tree.Add(Sphere(90000, 0, 3000), 3);
    EXPECT_EQ(iReused, iGone); // the freed index comes back first
    Process(m_Tree);
    EXPECT_EQ(CheckIntegrity(m_Tree), (std::set<TSI32>{iKept, iReused}));
    EXPECT_EQ(m_Tree.GetObject(iReused), 3);

    // A parent queued for a refit that loses its last child meanwhile is
    // freed by the refit.
    TSI32 const iParent = m_Tree.GetNode(iKept).m_iParent;
    // 10 + 2900 = 2910 lies inside the parent's 3500 and the level stays 8, so the parent is
    // queued and the leaf is not.
    m_Tree.Update(iKept, Sphere(10, 0, 2900));
    EXPECT_NE(m_Tree.GetFlags(iParent) & eCSphereTreeBase::eENodeFlag_Recompute, 0);
    m_Tree.Remove(iKept);
    Process(m_Tree);
    EXPECT_FALSE(m_Tree.IsInUse(iParent));
    EXPECT_EQ(CheckIntegrity(m_Tree), std::set<TSI32>{iReused});
}

// Many leaves freed while they wait in the integration queue, out of queue
// order: each leaves the hole at its own latest entry, also when its index
// comes back and is queued again, or when a leaf that was placed is queued
// again by a move across its level band.
TEST_F(SphereTreeTest, ManyLeavesFreedWhileQueuedEachLeaveTheirOwnEntryAsAHole)
{
    constexpr TSI32                       s_iCount = 20000;
    std::mt19937                          Random(77);
    std::uniform_real_distribution<TSF32> Place(-2000000.0f, 2000000.0f);
    std::vector<TSI32>                    arrLeaves;
    for (TSI32 i = 0; i < s_iCount; ++i)
        arrLeaves.push_back(m_Tree.Add(Sphere(Place(Random), Place(Random), 3000.0f), i));
    std::set<TSI32> setLive(arrLeaves.begin(), arrLeaves.end());
    // Goes from 19999 down to 1 in steps of three and removes 6667 leaves, so the holes fall all
    // over the queue and not at its end.
    for (TSI32 i = s_iCount - 1; i >= 0; i -= 3)
    {
        EXPECT_TRUE(m_Tree.Remove(arrLeaves[i]));
        setLive.erase(arrLeaves[i]);
    }
    // The freed indices come back, queued at the end; every other goes again.
    for (TSI32 i = 0; i < s_iCount / 3; ++i)
    {
        TSI32 const iLeaf = m_Tree.Add(Sphere(Place(Random), Place(Random), 3000.0f), -i);
        // An index handed out while its leaf is still live would mean that one entry serves two
        // leaves.
        EXPECT_EQ(setLive.count(iLeaf), 0u);
        setLive.insert(iLeaf);
        if (i % 2 == 0)
        {
            EXPECT_TRUE(m_Tree.Remove(iLeaf));
            setLive.erase(iLeaf);
        }
    }
    Process(m_Tree);
    ASSERT_EQ(CheckIntegrity(m_Tree), setLive);

    // Placed leaves grown into another level band are queued again (and
    // their parents for a refit); every other of them goes before the pass.
    std::vector<TSI32> const arrPlaced(setLive.begin(), setLive.end());
    for (std::size_t i = 0; i < arrPlaced.size(); i += 2)
    {
        TSI32 const iLeaf = arrPlaced[i];
        // The centre stays and the radius grows from 3000 to 100000, from level 8 to level 3,
        // which forces the leaf back into the queue whatever its parent's sphere.
        EXPECT_TRUE(m_Tree.Update(iLeaf, bCSphere(m_Tree.GetSphere(iLeaf).GetPosition(), 100000.0f)));
        EXPECT_NE(m_Tree.GetFlags(iLeaf) & eCSphereTreeBase::eENodeFlag_Integrate, 0);
        if (i % 4 == 0)
        {
            EXPECT_TRUE(m_Tree.Remove(iLeaf));
            setLive.erase(iLeaf);
        }
    }
    Process(m_Tree);
    EXPECT_EQ(CheckIntegrity(m_Tree), setLive);
}

// Every change of the nodes moves the stamp on to a number no state of any
// tree had; queries and queues with nothing in them leave it.
TEST_F(SphereTreeTest, EveryChangeOfTheNodesMovesTheStampOnAndQueriesLeaveIt)
{
    // Holds all stamps met so far, of both trees. An insert that fails means the number was used
    // before, which is stricter than comparing with the previous stamp alone.
    std::set<TSU64> setSeen{m_Tree.GetChangeStamp()};
    eCTree          Other;
    Other.Create(500.0f, 2048.0f, 262144.0f);
    EXPECT_TRUE(setSeen.insert(Other.GetChangeStamp()).second) << "another tree's stamp";
    TSI32 iFirst = -1, iSecond = -1;
    struct SStep
    {
        char const *          m_pcWhat;
        bool                  m_bChanges;
        std::function<void()> m_fnStep;
    };
    SQuery Query;
    Query.Attach(m_Tree, 0);
    // The order matters: the steps capture iFirst and iSecond by reference and rely on the adds
    // before them, and the empty queues are only empty because the step before ran them. The walk
    // enters the first leaf and sets its slot bit, yet the stamp must stay, so slot bits do not
    // count as a change of the nodes.
    std::vector<SStep> const arrSteps = {
        {"a leaf added", true, [&] { iFirst = m_Tree.Add(Sphere(0, 0, 3000), 1); }},
        {"a second leaf added", true, [&] { iSecond = m_Tree.Add(Sphere(90000, 0, 3000), 2); }},
        {"the integration queue", true, [&] { Process(m_Tree); }},
        {"empty queues", false, [&] { Process(m_Tree); }},
        {"a visit", false, [&] { m_Tree.Visit([](TSI32, void *) -> TSI32 { return 1; }, nullptr); }},
        {"a walk", false, [&] { m_Tree.Walk(0); }},
        {"a leaf moved inside its parent", true, [&] { m_Tree.Update(iFirst, Sphere(10, 0, 3000)); }},
        {"a leaf moved far", true, [&] { m_Tree.Update(iSecond, Sphere(-900000, 0, 3000)); }},
        {"its integration", true, [&] { Process(m_Tree); }},
        {"a leaf's object written", true, [&] { m_Tree.AccessObject(iFirst) = 7; }},
        {"a sphere the tree refuses", false, [&] { m_Tree.Update(iFirst, Sphere(0, 0, g_fNaN)); }},
        {"a leaf removed", true, [&] { m_Tree.Remove(iSecond); }},
        {"the reset", true, [&] { m_Tree.Reset(); }},
        {"created anew", true, [&] { m_Tree.Create(500.0f, 2048.0f, 262144.0f); }},
    };
    for (SStep const & Step : arrSteps)
    {
        TSU64 const u64Before = m_Tree.GetChangeStamp();
        Step.m_fnStep();
        if (Step.m_bChanges)
            EXPECT_TRUE(setSeen.insert(m_Tree.GetChangeStamp()).second) << Step.m_pcWhat;
        else
            EXPECT_EQ(m_Tree.GetChangeStamp(), u64Before) << Step.m_pcWhat;
    }
}
