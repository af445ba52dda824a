// The skeletal-motion wrapper: an empty handle whatever is done to it, and
// its own new, which reports an exhausted memory admin under its own module
// path and line before it ends the process.
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3skeletalmotion.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "platform/heap/ts_heap.h"

TEST(SkeletalMotionWrapper, HoldsNoMotionWhetherMadeCopiedOrCreated)
{
    auto * pWrapper = new ("eCWrapper_emfx3SkeletalMotion", "Motion", __FILE__, __LINE__) eCWrapper_emfx3SkeletalMotion;
    ASSERT_NE(pWrapper, nullptr);
    EXPECT_EQ(pWrapper->GetVersion(), 1);
    EXPECT_EQ(pWrapper->GetMotionResource(), nullptr);
    EXPECT_EQ(pWrapper->GetMotion(), nullptr);
    EXPECT_FALSE(pWrapper->IsMotionUsed());
    EXPECT_EQ(pWrapper->Create(), bEResult_Ok);
    eCWrapper_emfx3SkeletalMotion Copy(*pWrapper);
    EXPECT_EQ(Copy.GetMotion(), nullptr);
    Copy = *pWrapper;
    EXPECT_EQ(Copy.GetMotionResource(), nullptr);
    delete pWrapper;
}

TEST(SkeletalMotionWrapperDeathTest, FailedNewIsAFatalErrorUnderTheWrappersModulePath)
{
    bCMemoryAdmin::GetInstance();
    EXPECT_EXIT(
        {
            bCErrorAdmin::GetInstance();
            hpSetFailureHook([](std::size_t, void *) { return 1; }, nullptr);
            auto * pWrapper =
                new ("eCWrapper_emfx3SkeletalMotion", "Motion", "anim.cpp", 7) eCWrapper_emfx3SkeletalMotion;
            // Never reached: no constructor runs on a null block.
            std::exit(pWrapper ? 0 : 3);
        },
        testing::ExitedWithCode(100),
        "Module: Constructor: Motion \\(eCWrapper_emfx3SkeletalMotion\\) -> couldn.t allocate the specified object "
        "using new operator\\. File: anim\\.cpp - #Line: 7 --> \\(Critical memory error\\)\n.*"
        "Filename:<engine.components.animation2.wrapper.ts_wrapper_emfx3SkeletalMotion>, Line:#83");
}
