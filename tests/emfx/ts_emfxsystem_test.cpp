// The kit's start and stop with the host's memory functions, its test
// control, and the actor and event managers.
#include "ts_emfxtesting.h"

#include <cstdlib>

using namespace emfxtest;

namespace
{
    // These counters run for the whole process, and other tests use the same host functions, so a
    // test that compares them sets them to 0 first.
    int g_iHostAllocs   = 0;
    int g_iHostReallocs = 0;
    int g_iHostFrees    = 0;

    void * HostAllocate(std::size_t a_Size)
    {
        ++g_iHostAllocs;
        return std::malloc(a_Size);
    }
    void * HostReallocate(void * a_pBlock, std::size_t a_Size)
    {
        ++g_iHostReallocs;
        return std::realloc(a_pBlock, a_Size);
    }
    void HostFree(void * a_pBlock)
    {
        ++g_iHostFrees;
        std::free(a_pBlock);
    }

    int g_iCallBackDeleted = 0;
    // Records the instances it is called for and counts its own deletions. Without a list in
    // m_pSeen it only counts, which is enough for the ownership checks.
    struct CountingCallBack : ActorUpdateCallBack
    {
        // Not owned: the list has to live as long as updates can reach this callback.
        std::vector<ActorInstance *> * m_pSeen = nullptr;
        ~CountingCallBack() override { ++g_iCallBackDeleted; }
        void OnUpdate(ActorInstance * a_pInstance, float) override
        {
            if (m_pSeen)
                m_pSeen->push_back(a_pInstance);
        }
    };

    std::vector<std::string> g_arrTraces;
    void                     CaptureTrace(char const * a_pcText)
    {
        // Stores a copy of the text, so the list does not depend on how long the kit keeps the
        // string.
        g_arrTraces.emplace_back(a_pcText);
    }
} // namespace

TEST(EmfxCore, EveryAllocationGoesThroughTheHostFunctionsAndEachBlockReturnsToItsOwnHeap)
{
    g_iHostAllocs = g_iHostReallocs = g_iHostFrees = 0;
    void * pBefore                                 = Allocate(32); // C heap: the core is not started
    ASSERT_NE(pBefore, nullptr);
    ASSERT_TRUE(CoreStart(&HostAllocate, &HostReallocate, &HostFree));
    EXPECT_FALSE(CoreStart(&HostAllocate, &HostReallocate, &HostFree)) << "a second start";
    // The system starts after the core, so the managers it creates are already allocated through
    // the host functions and take part in the count.
    ASSERT_TRUE(SystemStart());
    Actor * pActor = New<Actor>(MemoryCategory_Default);
    pActor->AddNode("root", -1, Vec3());
    ASSERT_TRUE(pActor->Finalize());
    ActorInstance * pInstance = GetActorManager()->CreateActorInstance(pActor, 0);
    ASSERT_NE(pInstance, nullptr);
    EXPECT_GT(g_iHostAllocs, 3);
    // Instance, actor and system are taken down in this order before the counters are compared; a
    // block still held at that point would make the two numbers differ.
    GetActorManager()->DestroyActorInstance(pInstance);
    Delete(pActor);
    SystemShutdown();
    int const iAllocs = g_iHostAllocs;
    EXPECT_EQ(g_iHostFrees, iAllocs) << "every block made through the host went back through it";
    // Adds one allocation, one reallocation and later one free. The growth itself counts neither
    // as an allocation nor as a free, so the free counter ends at iAllocs + 1.
    void * pGrown = Reallocate(Allocate(8), 4096);
    EXPECT_EQ(g_iHostReallocs, 1);
    Free(pGrown);
    CoreShutdown();
    Free(pBefore); // back to the C heap, not through HostFree
    // Still one more and not two: pBefore was freed without reaching HostFree, even though it was
    // made before the core started and freed after it stopped.
    EXPECT_EQ(g_iHostFrees, iAllocs + 1);
    EXPECT_EQ(TestControl::GetLiveBlocks(), 0u);
}

TEST(EmfxCore, AllocationRefusesBadAlignmentsAndCountsCategories)
{
    // Sets the category counts to 0, so that the exact numbers at the end belong to this test
    // alone.
    TestControl::ResetCounters();
    struct Case
    {
        std::size_t   size;
        std::uint32_t alignment;
        // Alignments 4 and 16 are accepted. Refused are 32, 3 (no power of two), 0, and a size of
        // 0 even with a good alignment.
        bool          ok;
    } const aCases[] = {{16, 4, true}, {16, 16, true}, {16, 32, false}, {16, 3, false}, {16, 0, false}, {0, 4, false}};
    for (Case const & c : aCases)
    {
        void * p = Allocate(c.size, MemoryCategory_UpdateCallBack, c.alignment);
        EXPECT_EQ(p != nullptr, c.ok) << c.size << " / " << c.alignment;
        if (p)
        {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % c.alignment, 0u);
        }
        // For the refused cases this passes null, which Free has to accept.
        Free(p);
    }
    // Both blocks are free again by now, so the category count tells how many were made and not
    // how many are live.
    EXPECT_EQ(TestControl::GetCategoryCount(MemoryCategory_UpdateCallBack), 2u) << "the blocks made with the category";
    EXPECT_EQ(TestControl::GetCategoryCount(MemoryCategory_ManagerSupport), 0u);
}

TEST(EmfxCore, TheTestControlFailsTheNextStartOnce)
{
    TestControl::FailNextCoreStart();
    EXPECT_FALSE(CoreStart(&HostAllocate, &HostReallocate, &HostFree));
    EXPECT_FALSE(IsCoreStarted());
    // The same call now succeeds: the failure was used up by one start and left nothing half
    // started behind.
    EXPECT_TRUE(CoreStart(&HostAllocate, &HostReallocate, &HostFree));
    CoreShutdown();
    TestControl::FailNextSystemStart();
    EXPECT_FALSE(SystemStart());
    // A failed system start leaves no actor manager, and the start after it works without a
    // shutdown in between.
    EXPECT_EQ(GetActorManager(), nullptr);
    EXPECT_TRUE(SystemStart());
    EXPECT_FALSE(SystemStart()) << "running already";
    SystemShutdown();
    EXPECT_FALSE(IsSystemStarted());
}

class EmfxManagers : public KitTest
{
};

TEST_F(EmfxManagers, RegisteredActorsAreFoundAndUnknownOnesAnswerMinusOne)
{
    Actor *        pA      = Chain(2);
    Actor *        pB      = Chain(3);
    ActorManager & Manager = *GetActorManager();
    EXPECT_EQ(Manager.FindActorIndex(pA), -1);
    EXPECT_TRUE(Manager.RegisterActor(pA, 7));
    // A refused registration changes nothing: the copy count checked below is still 7 and not 1.
    EXPECT_FALSE(Manager.RegisterActor(pA, 1)) << "known already";
    EXPECT_FALSE(Manager.RegisterActor(nullptr, 1));
    EXPECT_TRUE(Manager.RegisterActor(pB, 0));
    EXPECT_EQ(Manager.FindActorIndex(pA), 0);
    EXPECT_EQ(Manager.FindActorIndex(pB), 1);
    EXPECT_EQ(Manager.GetCopyCount(pA), 7);
    // The later actors move up, so pB goes from index 1 to 0 and an index kept from before is
    // stale. The actor itself is not deleted here; the fixture still does that.
    Manager.UnregisterActor(pA);
    EXPECT_EQ(Manager.FindActorIndex(pA), -1);
    EXPECT_EQ(Manager.FindActorIndex(pB), 0);
}

TEST_F(EmfxManagers, AnInstanceIsMadeOnlyForAFinalizedActorAndCarriesItsFlagAndSerial)
{
    Actor * pActor = Chain(2);
    // Chain leaves the actor unfinalized and Instance() finalizes it, so this check has to come
    // before the first Instance().
    EXPECT_EQ(GetActorManager()->CreateActorInstance(pActor, 1), nullptr) << "not finalized";
    EXPECT_EQ(GetActorManager()->CreateActorInstance(nullptr, 1), nullptr);
    ActorInstance * pFirst  = Instance(pActor);
    ActorInstance * pSecond = Instance(pActor);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->GetCreateFlag(), 1);
    EXPECT_EQ(pFirst->GetFlags(), ActorInstance::ms_u8InitialFlags);
    EXPECT_NE(pFirst->GetSerial(), pSecond->GetSerial());
    // Read before the destruction, since the address alone must not be trusted afterwards.
    std::uint64_t const u64Serial = pFirst->GetSerial();
    EXPECT_TRUE(GetActorManager()->IsListed(pFirst, u64Serial));
    GetActorManager()->DestroyActorInstance(pFirst);
    EXPECT_FALSE(GetActorManager()->IsListed(pFirst, u64Serial));
    EXPECT_EQ(GetActorManager()->GetNumActorInstances(), 1u);
}

TEST_F(EmfxManagers, UpdateAllCallsTheCallBackForEachEnabledInstanceAndTheUpdateListIsIdempotent)
{
    Actor *                      pActor = Chain(1);
    ActorInstance *              pA     = Instance(pActor);
    ActorInstance *              pB     = Instance(pActor);
    // Declared outside the callback and filled through its pointer; it outlives the callback,
    // which is replaced further down.
    std::vector<ActorInstance *> arrSeen;
    auto *                       pCallBack = New<CountingCallBack>(MemoryCategory_UpdateCallBack);
    pCallBack->m_pSeen                     = &arrSeen;
    ActorManager & Manager                 = *GetActorManager();
    Manager.SetCallBack(pCallBack);
    // Disabling twice and enabling pB, which is already in the list, must neither fail nor add a
    // second entry: pB is seen exactly once.
    Manager.SetEnabledInUpdateList(pA, false);
    Manager.SetEnabledInUpdateList(pA, false);
    Manager.SetEnabledInUpdateList(pB, true);
    Manager.UpdateAll(0.1f);
    EXPECT_EQ(arrSeen, std::vector<ActorInstance *>{pB});
    Manager.SetEnabledInUpdateList(pA, true);
    Manager.SetEnabledInUpdateList(pA, true);
    arrSeen.clear();
    Manager.UpdateAll(0.1f);
    // An instance that is enabled again goes to the end of the list, so the order turns from pA,
    // pB into pB, pA.
    EXPECT_EQ(arrSeen, (std::vector<ActorInstance *>{pB, pA}));
    g_iCallBackDeleted = 0;
    Manager.SetCallBack(New<CountingCallBack>(MemoryCategory_UpdateCallBack));
    EXPECT_EQ(g_iCallBackDeleted, 1) << "the replaced callback is deleted";
    SystemShutdown();
    EXPECT_EQ(g_iCallBackDeleted, 2) << "the manager owns the installed one";
    // Started again so that the shutdown in TearDown finds a running system.
    ASSERT_TRUE(SystemStart());
}

TEST_F(EmfxManagers, TheKitsOwnCallBackTracesThatADerivedOneIsWanted)
{
    g_arrTraces.clear();
    TestControl::SetTraceSink(&CaptureTrace);
    // The base class itself is installed here, and its OnUpdate writes the trace text.
    GetActorManager()->SetCallBack(New<ActorUpdateCallBack>(MemoryCategory_UpdateCallBack));
    Instance(Chain(1));
    GetActorManager()->UpdateAll(0.0f);
    // Without a sink the next trace is dropped, so the list stays at one entry. It also keeps the
    // global sink from reaching into later tests.
    TestControl::SetTraceSink(nullptr);
    GetActorManager()->UpdateAll(0.0f); // discarded
    ASSERT_EQ(g_arrTraces.size(), 1u);
    EXPECT_EQ(g_arrTraces[0], "AnimKit: install an actor update callback of your own to get OnUpdate");
}

TEST_F(EmfxManagers, EventTypesAreRegisteredOnceByNameAndId)
{
    EventManager & Events = *GetEventManager();
    EXPECT_TRUE(Events.RegisterEventType("EFFECT", 0));
    EXPECT_FALSE(Events.RegisterEventType("EFFECT", 3)) << "name taken";
    EXPECT_FALSE(Events.RegisterEventType("SOUND", 0)) << "id taken";
    // The name SOUND was refused a moment ago because of its id and is still free, so a refused
    // call leaves no trace of either part.
    EXPECT_TRUE(Events.RegisterEventType("SOUND", 1));
    EXPECT_STREQ(Events.GetEventTypeName(0), "EFFECT");
    EXPECT_STREQ(Events.GetEventTypeName(1), "SOUND");
    EXPECT_EQ(Events.GetEventTypeName(2), nullptr);
}
