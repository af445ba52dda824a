/*
 * Registers small processibles with a processor, runs Process with a state mask and compares the
 * order of calls with the expected names. Each test processible appends its name to a shared log
 * and may then run a hook, which is how the tests change the registrations in the middle of a
 * walk. The cases cover bucket order, mask selection, leaving, moving and dying during a call,
 * suspension, and the lifetimes of processor and processible. Several also compare the log with
 * the linked list reached through FindHead and GetNext, since both must give the same order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ts_processor.h"

namespace
{
    // Shared by the whole file. SetUp empties it before each fixture test, and a test that walks
    // more than once clears it itself when it wants just the latest walk.
    std::vector<std::string> g_arrCalled;

    class eCTestProcessible : public eCProcessible
    {
    public:
        eCTestProcessible(std::string a_strName, TSU8 a_u8Priority, TSU32 a_u32Mask)
            : m_strName(std::move(a_strName)), m_u8Priority(a_u8Priority), m_u32Mask(a_u32Mask)
        {
        }

        TSU8  GetProcessingPriority() const override { return m_u8Priority; }
        TSU32 GetProcessingMask() const override { return m_u32Mask; }
        void  OnProcess() override
        {
            // The name is logged before the hook runs, because the hook may delete this object.
            // For the same reason nothing touches a member after the hook returns.
            g_arrCalled.push_back(m_strName);
            if (m_fnDuringCall)
                m_fnDuringCall();
        }

        std::string           m_strName;
        TSU8                  m_u8Priority;
        TSU32                 m_u32Mask;
        std::function<void()> m_fnDuringCall;
    };

    using Names = std::vector<std::string>;

    class ProcessorTest : public ::testing::Test
    {
    protected:
        void        SetUp() override { g_arrCalled.clear(); }
        eCProcessor m_Processor;
    };
} // namespace

TEST_F(ProcessorTest, BucketsRunFromLowToHighAndTheLastRegisteredFirstWithinABucket)
{
    // Priorities 0x00 and 0xFF are the two ends of the TSU8 range. A and B share bucket 0x42, and
    // B, registered after A, is called before it.
    eCTestProcessible A("A", 0x42, 0x10), B("B", 0x42, 0x10), Low("Low", 0x00, 0x10), High("High", 0xFF, 0x10);
    for (eCTestProcessible * p : {&High, &A, &B, &Low})
        m_Processor.Register(p);
    m_Processor.Process(0x10);
    EXPECT_EQ(g_arrCalled, (Names{"Low", "B", "A", "High"}));
    EXPECT_EQ(m_Processor.GetProcessMask(), 0x10u);
    EXPECT_EQ(m_Processor.FindHead(0x42), &B);
    EXPECT_EQ(m_Processor.GetCount(0x42), 2);
    // One past each end of the range 0 to 255: FindHead answers null there instead of reading
    // outside its buckets.
    EXPECT_EQ(m_Processor.FindHead(256), nullptr);
    EXPECT_EQ(m_Processor.FindHead(-1), nullptr);
}

TEST_F(ProcessorTest, TheStateMaskSelectsWhoRuns)
{
    // The masks the system's processibles use.
    eCTestProcessible Event("NotWhileLoadingDone", 0x00, 0xFFFFFFEF), Game("Game", 0x30, 0x10),
        Always("Always", 0x30, 0xFFFFFFFF), Camera("Camera", 0x55, 0x08);
    for (eCTestProcessible * p : {&Event, &Game, &Always, &Camera})
        m_Processor.Register(p);
    struct Case
    {
        TSU32 u32State;
        Names arrExpected;
    };
    Case const arrCases[] = {
        {0, {"NotWhileLoadingDone", "Always", "Game", "Camera"}}, // running: everyone
        {1, {"NotWhileLoadingDone", "Always"}},                   // paused
        {2, {"NotWhileLoadingDone", "Always"}},                   // loading
        {8, {"NotWhileLoadingDone", "Always", "Camera"}},         // time frozen
        {16, {"Always", "Game"}},                                 // loading finished
    };
    for (Case const & c : arrCases)
    {
        g_arrCalled.clear();
        m_Processor.Process(c.u32State);
        EXPECT_EQ(g_arrCalled, c.arrExpected) << "state " << c.u32State;
    }
}

TEST_F(ProcessorTest, RegisteringTwiceUnregisteringAStrangerAndNullChangeNothing)
{
    eCTestProcessible A("A", 5, 1), B("B", 5, 1), Stranger("Stranger", 5, 1);
    m_Processor.Register(&A);
    m_Processor.Register(&B);
    // The second registration must not move A to the front either: the order stays B, A, where a
    // fresh insertion would give A, B.
    m_Processor.Register(&A);
    m_Processor.Register(nullptr);
    m_Processor.Unregister(&Stranger);
    m_Processor.Unregister(nullptr);
    EXPECT_EQ(m_Processor.GetCount(5), 2);
    // State 0 calls everyone whatever the masks say, so this shows the plain order of the bucket.
    m_Processor.Process(0);
    EXPECT_EQ(g_arrCalled, (Names{"B", "A"}));

    eCProcessor Other;
    Other.Unregister(&A); // registered with another processor
    EXPECT_TRUE(A.IsRegistered());
    g_arrCalled.clear();
    m_Processor.Process(0);
    EXPECT_EQ(g_arrCalled, (Names{"B", "A"}));
}

TEST_F(ProcessorTest, AProcessibleThatLeavesDuringItsCallLetsTheWalkGoOnWithItsSuccessor)
{
    eCTestProcessible First("First", 7, 1), Second("Second", 7, 1), Third("Third", 7, 1), Later("Later", 9, 1);
    // Registered back to front, because the latest comes first: the walk then meets First, Second,
    // Third, and Later in bucket 9.
    for (eCTestProcessible * p : {&Third, &Second, &First, &Later})
        m_Processor.Register(p);
    Second.m_fnDuringCall = [&] { m_Processor.Unregister(&Second); };
    m_Processor.Process(1);
    EXPECT_EQ(g_arrCalled, (Names{"First", "Second", "Third", "Later"}));
    EXPECT_FALSE(Second.IsRegistered());
    EXPECT_EQ(Second.GetNext(), &Third) << "its own links stay as they were";

    g_arrCalled.clear();
    m_Processor.Process(1);
    EXPECT_EQ(g_arrCalled, (Names{"First", "Third", "Later"}));
}

TEST_F(ProcessorTest, AProcessibleMayDestroyItselfOrMoveToAnotherBucketDuringItsCall)
{
    auto *            pDoomed = new eCTestProcessible("Doomed", 7, 1);
    eCTestProcessible Mover("Mover", 7, 1), Rest("Rest", 7, 1);
    m_Processor.Register(&Rest);
    m_Processor.Register(&Mover);
    m_Processor.Register(pDoomed);
    // No Unregister here: the destructor has to take the object out of its bucket, and the walk
    // must go on to Mover without reading the deleted one.
    pDoomed->m_fnDuringCall = [pDoomed] { delete pDoomed; };
    Mover.m_fnDuringCall    = [&]
    {
        // Leave, change the priority, then register again: the bucket is chosen at registration.
        // Bucket 3 was passed before the walk came to 7, so Mover is logged once.
        m_Processor.Unregister(&Mover);
        Mover.m_u8Priority = 3; // an earlier bucket: not walked again now
        m_Processor.Register(&Mover);
    };
    m_Processor.Process(1);
    EXPECT_EQ(g_arrCalled, (Names{"Doomed", "Mover", "Rest"}));
    EXPECT_EQ(m_Processor.GetCount(7), 1);
    EXPECT_EQ(m_Processor.FindHead(3), &Mover);
}

TEST_F(ProcessorTest, UnregisteringTheNextOneDuringACallSkipsItSafely)
{
    eCTestProcessible A("A", 7, 1), B("B", 7, 1), C("C", 7, 1);
    for (eCTestProcessible * p : {&C, &B, &A})
        m_Processor.Register(p);
    // B is the successor of A when A is called. A walk that had fetched its next target before the
    // call would still run B.
    A.m_fnDuringCall = [&] { m_Processor.Unregister(&B); };
    m_Processor.Process(1);
    EXPECT_EQ(g_arrCalled, (Names{"A", "C"}));
}

TEST_F(ProcessorTest, APriorityChangedWhileRegisteredLeavesTheBucketItWasPutIn)
{
    eCTestProcessible A("A", 10, 1), B("B", 20, 1);
    m_Processor.Register(&A);
    m_Processor.Register(&B);
    // Changing the value moves nothing: A still sits in bucket 10. Unregister must go by the
    // bucket A was put in, as following the new priority would search bucket 20 and leave A behind
    // in 10.
    A.m_u8Priority = 20;
    m_Processor.Unregister(&A);
    EXPECT_EQ(m_Processor.GetCount(10), 0);
    EXPECT_EQ(m_Processor.FindHead(10), nullptr);
    EXPECT_EQ(m_Processor.GetCount(20), 1);
    EXPECT_EQ(m_Processor.FindHead(20), &B);
}

TEST_F(ProcessorTest, CopiesAreNotRegisteredAndTheDeadLeaveTheirBucket)
{
    eCTestProcessible A("A", 4, 1);
    m_Processor.Register(&A);
    {
        // Copying takes over the name, priority and mask but not the registration or the links,
        // which belong to the object at the original address.
        eCTestProcessible Copy(A);
        EXPECT_FALSE(Copy.IsRegistered());
        EXPECT_EQ(Copy.GetNext(), nullptr);
        m_Processor.Unregister(&Copy); // must not unlink A
        auto * pTemporary = new eCTestProcessible("Temporary", 4, 1);
        m_Processor.Register(pTemporary);
        // The destructor unregisters it. Otherwise the count below would be 2 and the walk would
        // reach freed memory.
        delete pTemporary;
    }
    EXPECT_EQ(m_Processor.GetCount(4), 1);
    m_Processor.Process(0);
    EXPECT_EQ(g_arrCalled, (Names{"A"}));
}

TEST_F(ProcessorTest, AProcessorThatDiesFirstLetsItsProcessiblesGo)
{
    eCTestProcessible A("A", 4, 1);
    {
        // Dies at the end of the block, before A. It has to clear the registration of A, or A
        // would keep pointing to a dead processor and could not join another one.
        eCProcessor Short;
        Short.Register(&A);
        EXPECT_TRUE(A.IsRegistered());
    }
    EXPECT_FALSE(A.IsRegistered());
    m_Processor.Register(&A);
    EXPECT_EQ(m_Processor.GetCount(4), 1);
}

namespace
{
    // Not derived from eCProcessible: it just offers an OnProcess for eTOwnedProcessible to
    // forward to.
    struct eCOwner
    {
        int  iProcessed = 0;
        void OnProcess() { ++iProcessed; }
    };
} // namespace

TEST_F(ProcessorTest, AnOwnedProcessibleForwardsToItsOwnerWhileTheSwitchIsOn)
{
    eCOwner                     Owner, Other;
    eTOwnedProcessible<eCOwner> Nested(0x30, 0x10);
    EXPECT_FALSE(Nested.IsRegistered());
    Nested.SetOwner(&Owner, m_Processor);
    // The new owner replaces the old one, so the single call below reaches Other and leaves Owner
    // at 0.
    Nested.SetOwner(&Other, m_Processor); // re-registers once
    EXPECT_EQ(m_Processor.GetCount(0x30), 1);
    EXPECT_EQ(Nested.GetProcessingMask(), 0x10u);
    m_Processor.Process(0x10);
    EXPECT_EQ(Owner.iProcessed, 0);
    EXPECT_EQ(Other.iProcessed, 1);

    // The switch is static, shared by every eTOwnedProcessible of this owner type, so it is turned
    // on again right after the walk. Nested stays registered meanwhile, but its call is not
    // forwarded.
    eTOwnedProcessible<eCOwner>::EnableProcessing(TSFalse);
    m_Processor.Process(0x10);
    eTOwnedProcessible<eCOwner>::EnableProcessing(TSTrue);
    EXPECT_EQ(Other.iProcessed, 1);
    m_Processor.Process(1); // the mask does not match
    EXPECT_EQ(Other.iProcessed, 1);
}

TEST(Processor, TheProcessWideProcessorIsOne)
{
    EXPECT_EQ(&eCProcessor::GetInstance(), &eCProcessor::GetInstance());
}

TEST_F(ProcessorTest, ManyLeavingProcessiblesKeepTheOrderOfTheRest)
{
    // Holding pointers keeps the registered addresses valid while the vector grows. The items die
    // before the processor of the fixture and unregister themselves then.
    std::vector<std::unique_ptr<eCTestProcessible>> arrItems;
    for (int i = 0; i < 100; ++i)
    {
        arrItems.push_back(std::make_unique<eCTestProcessible>(std::to_string(i), 5, 1));
        m_Processor.Register(arrItems.back().get());
    }
    // The first one called sends 70 others away, ahead of the walk.
    arrItems[99]->m_fnDuringCall = [&]
    {
        for (int i = 0; i < 100; ++i)
            if (i % 10 != 0 && i != 99 && i < 80)
                m_Processor.Unregister(arrItems[static_cast<std::size_t>(i)].get());
    };
    m_Processor.Process(1);
    Names Expected{"99"};
    for (int i = 98; i >= 80; --i)
        Expected.push_back(std::to_string(i));
    for (int i = 70; i >= 0; i -= 10)
        Expected.push_back(std::to_string(i));
    EXPECT_EQ(g_arrCalled, Expected);
    EXPECT_EQ(m_Processor.GetCount(5), 28);

    // After the walk, newcomers still come first and the list agrees.
    arrItems[99]->m_fnDuringCall = nullptr;
    eCTestProcessible Newcomer("new", 5, 1);
    m_Processor.Register(&Newcomer);
    // Item 0 was registered first and so is called last; removing it matches the pop_back on the
    // expected names.
    m_Processor.Unregister(arrItems[0].get());
    g_arrCalled.clear();
    m_Processor.Process(1);
    Expected.insert(Expected.begin(), "new");
    Expected.pop_back();
    EXPECT_EQ(g_arrCalled, Expected);
    Names Linked;
    // Follows the links from the head, to show that they agree with the order Process used after
    // so many removals.
    for (eCProcessible * p = m_Processor.FindHead(5); p; p = p->GetNext())
        Linked.push_back(static_cast<eCTestProcessible *>(p)->m_strName);
    EXPECT_EQ(Linked, Expected);
}

// 150 processibles over three words of places, every other one suspended:
// the walk calls the rest in their order; one resumed ahead of the walk runs
// in it, one behind from the next walk on; IsAhead tells which is which; a
// compaction and an unregistration keep the suspensions they should.
TEST_F(ProcessorTest, SuspendedProcessiblesArePassedOverInTheOrderOfTheRest)
{
    std::vector<std::unique_ptr<eCTestProcessible>> arrItems;
    for (int i = 0; i < 150; ++i)
    {
        arrItems.push_back(std::make_unique<eCTestProcessible>(std::to_string(i), 7, 1));
        m_Processor.Register(arrItems.back().get());
    }
    // Suspends the even numbers, which leaves 75 odd ones awake.
    for (int i = 0; i < 150; i += 2)
        m_Processor.Suspend(arrItems[static_cast<std::size_t>(i)].get());
    EXPECT_TRUE(arrItems[0]->IsSuspended());
    EXPECT_FALSE(arrItems[1]->IsSuspended());
    EXPECT_EQ(m_Processor.GetCount(7), 150) << "a suspended processible stays registered";

    std::vector<TSBool> arrAhead;
    // 101 is called before 99 (the last registered first): it resumes 98,
    // still ahead, and 140, which the walk has passed.
    arrItems[101]->m_fnDuringCall = [&]
    {
        // The walk goes from 149 down to 0. At 101, item 98 is still to come and 140 is behind;
        // the item being called does not count as ahead of itself.
        arrAhead = {m_Processor.IsAhead(arrItems[98].get()), m_Processor.IsAhead(arrItems[140].get()),
                    m_Processor.IsAhead(arrItems[101].get())};
        m_Processor.Resume(arrItems[98].get());
        m_Processor.Resume(arrItems[140].get());
    };
    m_Processor.Process(1);
    Names Expected;
    for (int i = 149; i >= 0; --i)
        if (i % 2 == 1 || i == 98)
            Expected.push_back(std::to_string(i));
    EXPECT_EQ(g_arrCalled, Expected);
    EXPECT_EQ(arrAhead, (std::vector<TSBool>{TSTrue, TSFalse, TSFalse}));
    EXPECT_FALSE(m_Processor.IsAhead(arrItems[98].get())) << "no walk under way";

    // All awake ones but 149 leave, and a suspended one: the array is closed
    // up; the suspended one comes back awake.
    arrItems[101]->m_fnDuringCall = nullptr;
    // Takes out 1, 3, up to 147, which is 74 items. The even ones keep their suspension, except 98
    // and 140, resumed earlier.
    for (int i = 1; i < 149; i += 2)
        m_Processor.Unregister(arrItems[static_cast<std::size_t>(i)].get());
    m_Processor.Unregister(arrItems[4].get());
    EXPECT_FALSE(arrItems[4]->IsSuspended());
    // Unregistering dropped the suspension of item 4, and registering puts it at the front as the
    // newest, hence "4" ahead of "149".
    m_Processor.Register(arrItems[4].get());
    g_arrCalled.clear();
    m_Processor.Process(1);
    EXPECT_EQ(g_arrCalled, (Names{"4", "149", "140", "98"}));

    // Resuming every one brings the whole order back.
    for (auto & pItem : arrItems)
        m_Processor.Resume(pItem.get());
    g_arrCalled.clear();
    m_Processor.Process(1);
    Names Linked;
    for (eCProcessible * p = m_Processor.FindHead(7); p; p = p->GetNext())
        Linked.push_back(static_cast<eCTestProcessible *>(p)->m_strName);
    EXPECT_EQ(g_arrCalled, Linked);
    // The 75 even items and 149: the 74 odd ones that left stay out.
    EXPECT_EQ(g_arrCalled.size(), 76u);
}
