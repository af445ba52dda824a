#include "bedrock/kernel/ts_basemem.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/heap/ts_heap.h"

namespace
{
    // Makes every heap request of at least `m_Size` bytes fail while alive.
    class FailLargeRequests
    {
    public:
        explicit FailLargeRequests(std::size_t a_Size)
            : m_Size(a_Size)
        {
            hpSetFailureHook(&Refuse, this);
        }
        ~FailLargeRequests() { hpSetFailureHook(nullptr, nullptr); }

    private:
        static int Refuse(std::size_t a_Size, void * a_pUser)
        {
            return a_Size >= static_cast<FailLargeRequests *>(a_pUser)->m_Size ? 1 : 0;
        }
        std::size_t m_Size;
    };

    bool IsAligned(void const * a_p, std::size_t a_Alignment)
    {
        return reinterpret_cast<std::uintptr_t>(a_p) % a_Alignment == 0;
    }
}

TEST(MemoryAdmin, InstanceIsCreatedOnceWithItsPool)
{
    bCMemoryAdmin & Admin = bCMemoryAdmin::GetInstance();
    EXPECT_EQ(&Admin, &bCMemoryAdmin::GetInstance());
    EXPECT_TRUE(bCMemoryAdmin::IsMemoryAdminInitialized());
    EXPECT_TRUE(Admin.IsPoolValid());
    EXPECT_FALSE(Admin.IsTracking());
}

TEST(MemoryAdmin, MallocReallocKeepContentsAndFree)
{
    bCMemoryAdmin & Admin = bCMemoryAdmin::GetInstance();
    char *          p     = static_cast<char *>(Admin.Malloc(16, "obj", "func", __FILE__, __LINE__));
    ASSERT_NE(nullptr, p);
    std::memcpy(p, "0123456789abcde", 16);

    p = static_cast<char *>(Admin.Realloc(p, 100000));
    ASSERT_NE(nullptr, p);
    EXPECT_STREQ("0123456789abcde", p);

    p = static_cast<char *>(Admin.Realloc(p, 4));
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0, std::memcmp(p, "0123", 4));
    Admin.Free(p);
}

TEST(MemoryAdmin, ReallocOfNullAllocates)
{
    bCMemoryAdmin & Admin = bCMemoryAdmin::GetInstance();
    void *          p     = Admin.Realloc(nullptr, 64);
    ASSERT_NE(nullptr, p);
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
    Probe * pProbe = new (p) Probe{1.5, p};
    EXPECT_EQ(1.5, pProbe->m_d);
    pProbe->~Probe();
    Admin.DeleteObject(p);
}

TEST(MemoryAdmin, ObjectArrayKeepsItsCountAheadOfTheElements)
{
    bCMemoryAdmin & Admin = bCMemoryAdmin::GetInstance();
    void *          p     = Admin.NewObjectArray(16, 3, "obj", "func", __FILE__, __LINE__);
    ASSERT_NE(nullptr, p);
    TSI32 iStored = 0;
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
    {
        FailLargeRequests Fail(1000);
        testing::internal::CaptureStderr();
        EXPECT_EQ(nullptr, Admin.Malloc(1000));
        EXPECT_EQ(nullptr, Admin.NewObject(5000));
        EXPECT_EQ(nullptr, Admin.NewObjectArray(2000, 7));
        EXPECT_EQ(nullptr, Admin.Realloc(p, 1 << 20));
        std::string Out = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, Out.find("bCMemoryAdmin::AllocatePure error: "
                                               "bCMemoryAdmin::AllocatePure - Allocation failed. Out of memory."));
        EXPECT_NE(std::string::npos, Out.find("bCMemoryAdmin::ReallocatePure error: "
                                               "bCMemoryAdmin::ReallocPure - Allocation failed. Out of memory."));
    }
    EXPECT_STREQ("keep me", p);
    Admin.Free(p);
}

TEST(MemoryAdmin, ArraySizeNearTheTopOfTheRangeFailsInsteadOfWrapping)
{
    bCMemoryAdmin & Admin = bCMemoryAdmin::GetInstance();
    testing::internal::CaptureStderr();
    for (TSU32 u32Size : {UINT32_MAX, UINT32_MAX - 3, UINT32_MAX - bCMemoryAdmin::ms_u32ArrayHeaderSize + 1})
        EXPECT_EQ(nullptr, Admin.NewObjectArray(u32Size, 1)) << u32Size;
    testing::internal::GetCapturedStderr();
}

TEST(MemoryAdmin, BlocksMayBeFreedByAnotherThread)
{
    bCMemoryAdmin &      Admin = bCMemoryAdmin::GetInstance();
    std::vector<void *>  Blocks;
    std::thread          Maker([&] {
        for (TSU32 i = 0; i < 100; ++i)
            Blocks.push_back(Admin.Malloc(8 + i));
    });
    Maker.join();
    for (void * p : Blocks) {
        ASSERT_NE(nullptr, p);
        Admin.Free(p);
    }
}

TEST(MemoryAdmin, TsNewAllocatesThroughTheAdmin)
{
    void * p = TS_new(24, "func", "obj", __FILE__, __LINE__);
    ASSERT_NE(nullptr, p);
    std::memset(p, 0, 24);
    bCMemoryAdmin::GetInstance().DeleteObject(p);
}
