#include "ts_heap.h"

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

// The heap is process-wide and the memory admin of every other test lives on
// it: each test here starts and shuts down the heap in a child process of its
// own, so that the pools it makes and its shut-down never reach the others.
TEST(HeapPoolDeathTest, PoolNeedsInitialisationAndRecordsItsSettings)
{
    EXPECT_EXIT(
        {
            EXPECT_NE(0, hpInitialize());
            hpPoolHandle hPool = hpPoolCreate(0x8002);
            EXPECT_NE(nullptr, hPool);
            if (hPool)
            {
                EXPECT_EQ(0x8002u, hpPoolGetFlags(hPool));
                EXPECT_NE(0, hpPoolSetSmallBlockSize(hPool, 550));
                EXPECT_EQ(550u, hpPoolGetSmallBlockSize(hPool));
                EXPECT_NE(0, hpPoolFree(hPool));
            }
            EXPECT_NE(0, hpShutdown());
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace
{
    void ResizeKeepsContentsAndFailureLeavesTheBlock()
    {
        hpInitialize();
        hpPoolHandle hPool = hpPoolCreate(0);
        char *       p     = static_cast<char *>(hpAlloc(hPool, 8, 0));
        ASSERT_NE(nullptr, p);
        std::memcpy(p, "abcdefg", 8);
        EXPECT_GE(hpSize(p), 8u);

        p = static_cast<char *>(hpRealloc(p, 4096, 0));
        ASSERT_NE(nullptr, p);
        EXPECT_STREQ("abcdefg", p);

        hpSetFailureHook([](std::size_t a_Size, void *) { return a_Size > 10000 ? 1 : 0; }, nullptr);
        EXPECT_EQ(nullptr, hpRealloc(p, 20000, 0));
        EXPECT_EQ(nullptr, hpAlloc(hPool, 20000, 0));
        EXPECT_STREQ("abcdefg", p);
        hpSetFailureHook(nullptr, nullptr);

        EXPECT_EQ(0u, hpSize(nullptr));
        EXPECT_EQ(0, hpFree(nullptr));
        EXPECT_NE(0, hpFree(p));
        hpPoolFree(hPool);
        hpShutdown();
    }
} // namespace

TEST(HeapPoolDeathTest, ResizeKeepsContentsAndFailureLeavesTheBlock)
{
    EXPECT_EXIT(
        {
            ResizeKeepsContentsAndFailureLeavesTheBlock();
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}
