/*
 * Exercises the memory admin, the heap pool beneath it and the subsystem tag stack. Tests mostly
 * go through the process-wide admin from GetInstance, so state left behind by one test is seen by
 * the next; OpenAdmin gives a private admin where a test needs protected calls or its own flags.
 * The heap failure hook, the message box sink and the debugger sink are shared by the process, and
 * small scope objects install and remove them. Tests that destroy the process admin or expect the
 * process to end run their statements inside EXPECT_EXIT and judge the child by its exit code.
 */
#include "bedrock/kernel/ts_basemem.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "platform/heap/ts_heap.h"

namespace
{
    // Makes every heap request of at least `m_Size` bytes fail while alive.
    class FailLargeRequests
    {
    public:
        // The hook keeps a raw pointer to this object, so the object must stay at its address
        // until the destructor has removed the hook.
        explicit FailLargeRequests(std::size_t a_Size) : m_Size(a_Size) { hpSetFailureHook(&Refuse, this); }
        // This clears the hook instead of putting an earlier one back, so two such objects must
        // not be nested: the end of the inner one would also end the outer one's failures.
        ~FailLargeRequests() { hpSetFailureHook(nullptr, nullptr); }

    private:
        // Static because the hook is a plain function plus a user pointer. A result of 1 refuses
        // the request, and the limit is inclusive: with 1000, a request of 1000 bytes fails and
        // one of 999 passes.
        static int Refuse(std::size_t a_Size, void * a_pUser)
        {
            return a_Size >= static_cast<FailLargeRequests *>(a_pUser)->m_Size ? 1 : 0;
        }
        std::size_t m_Size;
    };

    // Captures message boxes and debugger output while alive.
    class CaptureSinks
    {
    public:
        struct Box
        {
            std::string m_Text;
            std::string m_Caption;
            TSU32       m_u32Style;
        };

        CaptureSinks()
        {
            // The setter hands back the sink it replaces. Keeping that value lets the destructor
            // reinstate it, so captures may be nested as long as they end in reverse order.
            m_OldBox   = g_SetMessageBoxSink({&OnBox, this});
            m_OldDebug = g_SetDebugOutputSink({&OnDebug, this});
        }
        ~CaptureSinks()
        {
            g_SetMessageBoxSink(m_OldBox);
            g_SetDebugOutputSink(m_OldDebug);
        }

        std::vector<Box> m_Boxes;
        std::string      m_Debug;

    private:
        static TSI32 OnBox(void * a_pContext, char const * a_pcText, char const * a_pcCaption, TSU32 a_u32Style)
        {
            // The text and caption are copied into strings, so the record does not depend on the
            // caller's buffers after the callback returns.
            static_cast<CaptureSinks *>(a_pContext)->m_Boxes.push_back({a_pcText, a_pcCaption, a_u32Style});
            // Answers as if the user had pressed OK, so the code that raised the box carries on
            // without waiting for anybody.
            return IDOK;
        }
        static void OnDebug(void * a_pContext, char const * a_pcText)
        {
            static_cast<CaptureSinks *>(a_pContext)->m_Debug += a_pcText;
        }
        bSMessageBoxSink  m_OldBox;
        bSDebugOutputSink m_OldDebug;
    };

    bool IsAligned(void const * a_p, std::size_t a_Alignment)
    {
        return reinterpret_cast<std::uintptr_t>(a_p) % a_Alignment == 0;
    }
} // namespace

TEST(MemoryAdmin, InstanceIsCreatedOnceWithItsPool)
{
    bCMemoryAdmin & Admin = bCMemoryAdmin::GetInstance();
    EXPECT_EQ(&Admin, &bCMemoryAdmin::GetInstance());
    EXPECT_TRUE(bCMemoryAdmin::IsMemoryAdminInitialized());
    EXPECT_TRUE(Admin.IsPoolValid());
    // The process admin is expected to run untracked, which is why tests using it find no guard
    // words or allocation records; those need an admin constructed with tracking on.
    EXPECT_FALSE(Admin.IsTracking());
}

TEST(MemoryAdmin, MallocReallocKeepContentsAndFree)
{
    bCMemoryAdmin & Admin = bCMemoryAdmin::GetInstance();
    char *          p     = static_cast<char *>(Admin.Malloc(16, "obj", "func", __FILE__, __LINE__));
    ASSERT_NE(nullptr, p);
    // Sixteen bytes are fifteen characters plus the terminating zero, so the block can be compared
    // as a C string after it grows.
    std::memcpy(p, "0123456789abcde", 16);

    // Growing from 16 to 100000 bytes makes a move likely, and the old pointer is overwritten
    // because it may no longer be used.
    p = static_cast<char *>(Admin.Realloc(p, 100000));
    ASSERT_NE(nullptr, p);
    EXPECT_STREQ("0123456789abcde", p);

    p = static_cast<char *>(Admin.Realloc(p, 4));
    ASSERT_NE(nullptr, p);
    // After shrinking to four bytes the terminator lies outside the block, so the comparison must
    // be limited to those four bytes.
    EXPECT_EQ(0, std::memcmp(p, "0123", 4));
    Admin.Free(p);
}

TEST(MemoryAdmin, ReallocOfNullAllocates)
{
    bCMemoryAdmin & Admin = bCMemoryAdmin::GetInstance();
    void *          p     = Admin.Realloc(nullptr, 64);
    ASSERT_NE(nullptr, p);
    // Filling all 64 bytes shows that the block really has the requested size and is writable.
    std::memset(p, 0xAB, 64);
    Admin.Free(p);
}

TEST(MemoryAdmin, NullFreesDoNothing)
{
    bCMemoryAdmin & Admin = bCMemoryAdmin::GetInstance();
    Admin.Free(nullptr);
    Admin.DeleteObject(nullptr);
    Admin.DeleteObjectArray(nullptr);
    EXPECT_TRUE(Admin.IsPoolValid());
}

TEST(MemoryAdmin, NewObjectAndDelete)
{
    struct Probe
    {
        double m_d;
        void * m_p;
    };
    bCMemoryAdmin & Admin = bCMemoryAdmin::GetInstance();
    void *          p     = Admin.NewObject(sizeof(Probe), "func", "Probe", __FILE__, __LINE__);
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(IsAligned(p, alignof(Probe)));
    // NewObject yields raw storage. The object is constructed in place and destroyed by an
    // explicit destructor call, because DeleteObject receives a void pointer and cannot know which
    // destructor to run.
    Probe * pProbe = new (p) Probe{1.5, p};
    EXPECT_EQ(1.5, pProbe->m_d);
    pProbe->~Probe();
    Admin.DeleteObject(p);
}

TEST(MemoryAdmin, ObjectArrayKeepsItsCountAheadOfTheElements)
{
    bCMemoryAdmin & Admin = bCMemoryAdmin::GetInstance();
    // Here 16 is the payload size in bytes and 3 is merely the count to be recorded; the two are
    // not multiplied, so the fill further down covers 16 bytes and not 48.
    void *          p     = Admin.NewObjectArray(16, 3, "obj", "func", __FILE__, __LINE__);
    ASSERT_NE(nullptr, p);
    TSI32 iStored = 0;
    // The count occupies the four bytes directly before the returned address. Anything that
    // changes the header layout must keep it there, since GetArrayBlockCount has to give the same
    // number.
    std::memcpy(&iStored, static_cast<char *>(p) - 4, 4);
    EXPECT_EQ(3, iStored);
    EXPECT_EQ(3, Admin.GetArrayBlockCount(p));
    // Elements of any type can live behind the count.
    EXPECT_TRUE(IsAligned(p, alignof(std::max_align_t)));
    std::memset(p, 0x5A, 16);
    Admin.DeleteObjectArray(p);
}

TEST(MemoryAdmin, FailedAllocationsReturnNullAndKeepTheOldBlock)
{
    bCMemoryAdmin & Admin = bCMemoryAdmin::GetInstance();
    char *          p     = static_cast<char *>(Admin.Malloc(8));
    ASSERT_NE(nullptr, p);
    std::memcpy(p, "keep me", 8);
    // Declared outside the failure scope so that the boxes raised inside it can still be examined
    // after the hook is gone.
    CaptureSinks Sinks;
    {
        FailLargeRequests Fail(1000);
        EXPECT_EQ(nullptr, Admin.Malloc(1000));
        EXPECT_EQ(nullptr, Admin.NewObject(5000));
        EXPECT_EQ(nullptr, Admin.NewObjectArray(2000, 7));
        EXPECT_EQ(nullptr, Admin.Realloc(p, 1 << 20));
    }
    // A failed Realloc does not consume its argument: p still holds its eight bytes, still belongs
    // to the caller and must still be freed.
    EXPECT_STREQ("keep me", p);
    Admin.Free(p);

    char const * const pcAlloc   = "bCMemoryAdmin::AllocatePure error: "
                                   "bCMemoryAdmin::AllocatePure - Allocation failed. Out of memory.";
    // The prefix says ReallocatePure and the message ReallocPure; both spellings are matched
    // literally. An untracked admin writes "Allocation failed" here, while a tracking admin words
    // the same failure as "Reallocation failed".
    char const * const pcRealloc = "bCMemoryAdmin::ReallocatePure error: "
                                   "bCMemoryAdmin::ReallocPure - Allocation failed. Out of memory.";
    ASSERT_EQ(4u, Sinks.m_Boxes.size());
    for (std::size_t i = 0; i < 4; ++i)
    {
        // Boxes arrive in call order, so indexes 0 to 2 belong to Malloc, NewObject and
        // NewObjectArray, and index 3 to Realloc.
        EXPECT_EQ(i < 3 ? pcAlloc : pcRealloc, Sinks.m_Boxes[i].m_Text) << i;
        EXPECT_EQ("Memory error", Sinks.m_Boxes[i].m_Caption);
        // The mask keeps the icon bits of the style, leaving button and modality flags free to
        // vary.
        EXPECT_EQ(MB_ICONERROR, Sinks.m_Boxes[i].m_u32Style & 0xF0);
    }
}

TEST(MemoryAdmin, ArraySizeNearTheTopOfTheRangeFailsInsteadOfWrapping)
{
    bCMemoryAdmin & Admin = bCMemoryAdmin::GetInstance();
    CaptureSinks    Sinks;
    // Adding the array header to any of these sizes passes the 32-bit limit. With a header of H
    // bytes the sums would wrap to H - 1, H - 4 and 0, tiny requests that the heap would gladly
    // grant. The last value is the smallest size that wraps.
    for (TSU32 u32Size : {UINT32_MAX, UINT32_MAX - 3, UINT32_MAX - bCMemoryAdmin::ms_u32ArrayHeaderSize + 1})
        EXPECT_EQ(nullptr, Admin.NewObjectArray(u32Size, 1)) << u32Size;
    EXPECT_EQ(3u, Sinks.m_Boxes.size());
}

TEST(MemoryAdmin, BlocksMayBeFreedByAnotherThread)
{
    bCMemoryAdmin &     Admin = bCMemoryAdmin::GetInstance();
    std::vector<void *> Blocks;
    std::thread         Maker(
        [&]
        {
            // Only the maker thread touches the vector until the join, so it needs no lock. The
            // sizes run from 8 to 107 bytes.
            for (TSU32 i = 0; i < 100; ++i)
                Blocks.push_back(Admin.Malloc(8 + i));
        });
    Maker.join();
    for (void * p : Blocks)
    {
        ASSERT_NE(nullptr, p);
        Admin.Free(p);
    }
}

TEST(MemoryAdmin, TsNewAllocatesThroughTheAdmin)
{
    // TS_new takes the function name before the object name, as NewObject does, whereas Malloc and
    // NewObjectArray take the object name first. Swapping them compiles without complaint because
    // both are strings.
    void * p = TS_new(24, "func", "obj", __FILE__, __LINE__);
    ASSERT_NE(nullptr, p);
    std::memset(p, 0, 24);
    bCMemoryAdmin::GetInstance().DeleteObject(p);
}

namespace
{
    // An admin of its own, with the protected paths reachable.
    class OpenAdmin : public bCMemoryAdmin
    {
    public:
        using bCMemoryAdmin::AllocatePure;
        using bCMemoryAdmin::bCMemoryAdmin;
    };
} // namespace

TEST(MemoryAdmin, CallocKindClearsTheBlock)
{
    OpenAdmin Admin;
    // Dirty a block and give it back so the next one is likely to reuse it.
    void * pDirty = Admin.Malloc(256);
    ASSERT_NE(nullptr, pDirty);
    std::memset(pDirty, 0xCD, 256);
    Admin.Free(pDirty);

    // AllocatePure takes the file and line first and receives the allocation kind as an argument;
    // the Calloc kind is what must make it clear the memory.
    auto * p =
        static_cast<TSU8 *>(Admin.AllocatePure(__FILE__, __LINE__, "obj", "func", bEMemoryAllocationType_Calloc, 256));
    ASSERT_NE(nullptr, p);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(0, p[i]) << i;
    Admin.Free(p);
}

TEST(MemoryAdmin, KindNames)
{
    // The order must follow the enum values 0 to 7, since the loop casts its index to the enum.
    char const * const arrNames[] = {"malloc", "calloc", "new", "new[]", "realloc", "delete", "delete[]", "free"};
    for (TSI32 i = 0; i < 8; ++i)
        EXPECT_STREQ(arrNames[i], bCMemoryAdmin::GetAllocationTypeName(static_cast<bEMemoryAllocationType>(i)));
    // Values just outside either end give an empty string and not null, which EXPECT_STREQ tells
    // apart, so callers may print the result directly.
    EXPECT_STREQ("", bCMemoryAdmin::GetAllocationTypeName(static_cast<bEMemoryAllocationType>(8)));
    EXPECT_STREQ("", bCMemoryAdmin::GetAllocationTypeName(static_cast<bEMemoryAllocationType>(-1)));
}

TEST(MemoryAdmin, FlagsAndTrackingChoice)
{
    OpenAdmin Plain;
    OpenAdmin Tracking(TSTrue);
    EXPECT_FALSE(Plain.IsTracking());
    EXPECT_TRUE(Tracking.IsTracking());
    EXPECT_TRUE(Tracking.IsPoolValid());
}

TEST(MemoryAdmin, OnlyATrackingAdminSerialisesItsAllocationsOnItsLock)
{
    // Untracked, the heap is thread-safe by itself and the admin's lock is
    // left out of the allocation path; tracking records need it.
    for (TSBool bTracking : {TSFalse, TSTrue})
    {
        OpenAdmin         Admin(bTracking);
        std::atomic<bool> bDone{false};
        // The lock is held before the second thread starts; otherwise that thread could finish its
        // allocation first and the tracked case would prove nothing.
        Admin.GetLock().Acquire();
        std::thread Other(
            [&]
            {
                Admin.Free(Admin.Malloc(64));
                bDone = true;
            });
        // Untracked, the other thread gets through (allow for a loaded
        // machine); tracked, it is still waiting a good while later.
        auto const Wait     = bTracking ? std::chrono::milliseconds(150) : std::chrono::milliseconds(20000);
        auto const Deadline = std::chrono::steady_clock::now() + Wait;
        while (!bDone && std::chrono::steady_clock::now() < Deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(!bTracking, bDone.load()) << "tracking " << bTracking;
        // The lock must be released before the join. In the tracked case the other thread is still
        // blocked on it, and joining first would never return.
        Admin.GetLock().Release();
        Other.join();
        EXPECT_TRUE(bDone.load());
    }
}

// Destroying the process's admin is the last act of a program: these run in
// a child process and report by its exit code.
namespace
{
    // The leak report counts what the whole process still holds: the child
    // is a fresh run of this executable with only the one test, so what the
    // tests before it left in the admin (caches, registries) is not counted.
    class CFreshChildProcess
    {
    public:
        CFreshChildProcess() : m_strStyle(GTEST_FLAG_GET(death_test_style))
        {
            // In this style GoogleTest starts the executable again for the child instead of only
            // forking. The flag is read when the death test begins, so the object must exist
            // before EXPECT_EXIT.
            GTEST_FLAG_SET(death_test_style, "threadsafe");
        }
        ~CFreshChildProcess() { GTEST_FLAG_SET(death_test_style, m_strStyle); }

    private:
        std::string m_strStyle;
    };
} // namespace

TEST(MemoryAdmin, DestroyReportsAndShutsTheProcessAdminDown)
{
    CFreshChildProcess const Fresh;
    // Failed expectations inside the child do not reach the parent by themselves, so the child
    // turns HasFailure into exit code 1 and the parent demands 0. Leaving through std::_Exit skips
    // static destructors and exit handlers, which would otherwise run after the admin has been
    // shut down.
    EXPECT_EXIT(
        {
            bCMemoryAdmin & Admin = bCMemoryAdmin::GetInstance();
            void *          p     = Admin.Malloc(32);
            ASSERT_NE(nullptr, p);
            Admin.Free(p);
            // The default string's buffer goes back while the pool still
            // exists; string destructors after this leave memory alone.
            g_strDefault = "handed out by an accessor";
            ASSERT_FALSE(g_strDefault.IsEmpty());
            {
                CaptureSinks Sinks;
                Admin.Destroy();
                EXPECT_TRUE(g_strDefault.IsEmpty());
                EXPECT_EQ("bCMemoryAdmin::DumpLeakReport -> No leaks detected!\n", Sinks.m_Debug);
                // A second Destroy finds nothing left to do.
                Admin.Destroy();
                EXPECT_EQ("bCMemoryAdmin::DumpLeakReport -> No leaks detected!\n", Sinks.m_Debug);
            }
            EXPECT_FALSE(bCMemoryAdmin::IsMemoryAdminInitialized());
            EXPECT_FALSE(Admin.IsPoolValid());
            EXPECT_FALSE(bCMemPool::IsPoolCreated());
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MemoryAdmin, DestroyWithoutLeakReportWritesNothing)
{
    // No fresh process is requested here: with the report switched off, blocks left over from
    // earlier tests cannot change the expected empty output.
    EXPECT_EXIT(
        {
            bCMemoryAdmin & Admin = bCMemoryAdmin::GetInstance();
            Admin.EnableMemoryLeakReport(TSFalse);
            CaptureSinks Sinks;
            Admin.Destroy();
            EXPECT_EQ("", Sinks.m_Debug);
            EXPECT_FALSE(bCMemoryAdmin::IsMemoryAdminInitialized());
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MemoryAdmin, AnotherAdminLeavesTheProcessStateAlone)
{
    bCMemoryAdmin & Admin = bCMemoryAdmin::GetInstance();
    {
        OpenAdmin Other;
        void *    p = Other.Malloc(16);
        ASSERT_NE(nullptr, p);
        // One pool serves both, so either may free the block.
        Admin.Free(p);
        // Destroy acts on an admin that is not the process instance, so the initialized flag and
        // the shared pool must survive both this call and the destructor that follows.
        Other.Destroy();
    }
    EXPECT_TRUE(bCMemoryAdmin::IsMemoryAdminInitialized());
    EXPECT_TRUE(bCMemPool::IsPoolCreated());
    void * p = Admin.Malloc(16);
    EXPECT_NE(nullptr, p);
    Admin.Free(p);
}

TEST(MemPool, PoolIsCreatedOnceWithItsSettingsAndOutlivesASecondWrapper)
{
    bCMemoryAdmin::GetInstance();
    // The count is taken after GetInstance has made sure that a pool exists, so any increase below
    // could only come from the second wrapper.
    std::uint32_t const u32Pools = hpPoolCreateCount();
    ASSERT_TRUE(bCMemPool::IsPoolCreated());
    {
        bCMemPool Second;
        EXPECT_EQ(u32Pools, hpPoolCreateCount());
        void * p = Second.Allocate(40);
        ASSERT_NE(nullptr, p);
        Second.Free(p);
        Second.Free(nullptr);
    }
    // The second wrapper has been destroyed by now; a pool tied to the lifetime of its wrappers
    // would be gone and would leave the admin without a heap.
    EXPECT_TRUE(bCMemPool::IsPoolCreated());
    EXPECT_TRUE(hpIsInitialized());
}

TEST(MemPool, TheProcessPoolCarriesItsFlagsAndThreshold)
{
    // The class registry's static initialisation may have made the admin
    // already; either way the process holds exactly one pool.
    bCMemoryAdmin::GetInstance();
    EXPECT_EQ(1u, hpPoolCreateCount());
    hpPoolHandle hPool = bCMemPool::GetPoolHandle();
    ASSERT_NE(nullptr, hPool);
    // These are literal settings of the pool and the admin's lock, so a deliberate change to them
    // has to be repeated here.
    EXPECT_EQ(0x8002u, hpPoolGetFlags(hPool));
    EXPECT_EQ(550u, hpPoolGetSmallBlockSize(hPool));
    EXPECT_EQ(4000u, bCMemoryAdmin::GetInstance().GetLock().GetSpinCount());
}

TEST(MemPool, ReallocateFallsBackToMoveAndKeepsTheBlockOnFailure)
{
    bCMemoryAdmin::GetInstance();
    bCMemPool Pool;
    char *    p = static_cast<char *>(Pool.Reallocate(nullptr, 8));
    ASSERT_NE(nullptr, p);
    std::memcpy(p, "abcdefg", 8);
    {
        FailLargeRequests Fail(4096);
        // The request of 8192 bytes is above the limit of 4096 and is refused. The pointer result
        // goes straight into the expectation, so p is not overwritten by null.
        EXPECT_EQ(nullptr, Pool.Reallocate(p, 8192));
    }
    EXPECT_STREQ("abcdefg", p);
    p = static_cast<char *>(Pool.Reallocate(p, 8192));
    ASSERT_NE(nullptr, p);
    EXPECT_STREQ("abcdefg", p);
    Pool.Free(p);
}

// GoogleTest runs suites whose names end in DeathTest ahead of the others, before those have
// started threads of their own.
TEST(MemoryAdminDeathTest, FailedNewEndsTheProcessInsteadOfReturningNull)
{
    bCMemoryAdmin::GetInstance();
    // The hook refuses everything, but it is set inside the child and needs no removal. The parent
    // expects code 100 and the message on stderr; a TS_new that returned would lead to exit code 0
    // and fail. The dot in "couldn.t" stands for the apostrophe in the pattern.
    EXPECT_EXIT(
        {
            hpSetFailureHook([](std::size_t, void *) { return 1; }, nullptr);
            void * p = TS_new(64, "bCFoo::Create", "bCFoo", "foo.cpp", 12);
            // Never reached: the constructor must not see a null block.
            std::printf("returned %p\n", p);
            std::exit(0);
        },
        testing::ExitedWithCode(100),
        "Constructor: bCFoo::Create \\(bCFoo\\) -> couldn.t allocate the specified object using new operator\\. "
        "File: foo\\.cpp - #Line: 12");
}

// ---------------------------------------------------------------------------
// Subsystem tags
// ---------------------------------------------------------------------------

TEST(MemorySubSystemStack, FreshStackIsGlobal)
{
    bCMemorySubSystemStack Stack;
    EXPECT_EQ(bEMemorySubSystem_Global, Stack.GetActualMemorySubSystem());
    EXPECT_TRUE(Stack.IsSubSystemActual(bEMemorySubSystem_Global));
    EXPECT_FALSE(Stack.IsSubSystemActual(bEMemorySubSystem_None));
}

TEST(MemorySubSystemStack, PushPopAndTheBottomEntryStays)
{
    bCMemorySubSystemStack Stack;
    Stack.PushMemorySubSystem(bEMemorySubSystem_Mesh);
    Stack.PushMemorySubSystem(bEMemorySubSystem_Audio);
    EXPECT_EQ(bEMemorySubSystem_Audio, Stack.GetActualMemorySubSystem());
    Stack.PopMemorySubSystem();
    EXPECT_EQ(bEMemorySubSystem_Mesh, Stack.GetActualMemorySubSystem());
    // This pop returns to Global at index 0, and the next one finds nothing above the bottom, so
    // unbalanced pops cannot run below the array.
    Stack.PopMemorySubSystem();
    Stack.PopMemorySubSystem(); // at the bottom: no effect
    EXPECT_EQ(bEMemorySubSystem_Global, Stack.GetActualMemorySubSystem());
}

TEST(MemorySubSystemStack, TheTopIndexWrapsAfter256Pushes)
{
    bCMemorySubSystemStack Stack;
    // The stack starts at index 0 with Global, so 255 pushes fill indexes 1 to 255 and leave the
    // top on the last entry.
    for (int i = 0; i < 255; ++i)
        Stack.PushMemorySubSystem(bEMemorySubSystem_Scene);
    EXPECT_EQ(bEMemorySubSystem_Scene, Stack.GetActualMemorySubSystem());
    // The 256th push lands on index 0 and overwrites the bottom entry.
    Stack.PushMemorySubSystem(bEMemorySubSystem_Physics);
    EXPECT_EQ(bEMemorySubSystem_Physics, Stack.GetActualMemorySubSystem());
    Stack.PopMemorySubSystem(); // index 0 now: unchanged
    EXPECT_EQ(bEMemorySubSystem_Physics, Stack.GetActualMemorySubSystem());
    // Pushing again continues at index 1, which still holds Scene below it.
    Stack.PushMemorySubSystem(bEMemorySubSystem_GUI);
    // GUI replaced Scene at index 1, so this pop goes back to index 0, where Physics now stands in
    // place of Global.
    Stack.PopMemorySubSystem();
    EXPECT_EQ(bEMemorySubSystem_Physics, Stack.GetActualMemorySubSystem());
}

TEST(MemorySubSystemStack, Names)
{
    // The names must stay in the order of the enum values 0 to 15, and the GUI entry carries its
    // version in the text.
    char const * const arrNames[] = {
        "None",    "Global",    "PropertySystem", "FileSystem",    "Material",     "Animation",  "Mesh",     "Audio",
        "Physics", "Rendering", "Scene",          "ResourceCache", "Localization", "Navigation", "GUI v3.0", "All"};
    for (TSI32 i = 0; i < 16; ++i)
        EXPECT_STREQ(arrNames[i], bCMemorySubSystemStack::GetMemorySubSystemName(static_cast<bEMemorySubSystem>(i)));
    EXPECT_STREQ("", bCMemorySubSystemStack::GetMemorySubSystemName(static_cast<bEMemorySubSystem>(16)));
    EXPECT_STREQ("", bCMemorySubSystemStack::GetMemorySubSystemName(static_cast<bEMemorySubSystem>(-1)));
}

TEST(MemoryGuard, PushesOnlyWhenNotCurrentAndPopsWhatItPushed)
{
    bCMemorySubSystemStack & Stack = bCMemoryAdmin::GetInstance().GetMemorySubSystemStack();
    // The expectations below assume that this thread starts with Global on top, so earlier tests
    // must have left their pushes and pops balanced.
    ASSERT_EQ(bEMemorySubSystem_Global, Stack.GetActualMemorySubSystem());
    {
        bCMemoryGuard Outer(bEMemorySubSystem_Rendering);
        EXPECT_EQ(bEMemorySubSystem_Rendering, Outer.GetMemorySubSystem());
        EXPECT_EQ(bEMemorySubSystem_Rendering, Stack.GetActualMemorySubSystem());
        {
            bCMemoryGuard Same(bEMemorySubSystem_Rendering);
            EXPECT_EQ(bEMemorySubSystem_Rendering, Stack.GetActualMemorySubSystem());
        }
        // The inner guard pushed nothing, so it popped nothing.
        EXPECT_EQ(bEMemorySubSystem_Rendering, Stack.GetActualMemorySubSystem());
    }
    EXPECT_EQ(bEMemorySubSystem_Global, Stack.GetActualMemorySubSystem());
    {
        // Already current at the bottom: the pop at the end must not happen.
        bCMemoryGuard Global(bEMemorySubSystem_Global);
    }
    EXPECT_EQ(bEMemorySubSystem_Global, Stack.GetActualMemorySubSystem());
}

TEST(MemoryGuard, EachThreadHasItsOwnStack)
{
    bCMemorySubSystemStack & Stack = bCMemoryAdmin::GetInstance().GetMemorySubSystemStack();
    bCMemoryGuard            Guard(bEMemorySubSystem_Navigation);
    // Starts with a value that differs from the expected one, so a thread that never stored its
    // reading would be noticed.
    bEMemorySubSystem        enuSeen = bEMemorySubSystem_None;
    std::thread              Other(
        [&]
        {
            // The reading comes before the thread's own guard; after it, the answer would be Audio
            // and would say nothing about the starting state.
            enuSeen = bCMemoryAdmin::GetInstance().GetMemorySubSystemStack().GetActualMemorySubSystem();
            bCMemoryGuard OtherGuard(bEMemorySubSystem_Audio);
        });
    Other.join();
    EXPECT_EQ(bEMemorySubSystem_Global, enuSeen);
    // Neither the other thread's Audio push nor its pop may have reached this thread's stack.
    EXPECT_EQ(bEMemorySubSystem_Navigation, Stack.GetActualMemorySubSystem());
}
