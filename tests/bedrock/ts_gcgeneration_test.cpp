/*
 * Exercises the garbage-collected block store at two levels: a single generation of 20000 bytes,
 * and the store that chains several of them. When GCNew finds too little room in generation 0, the
 * live blocks are copied into older generations and the request is served from an emptied
 * generation 0. Callers hold descriptors, which stay at their address while the move rewrites
 * their memory pointer, generation and index. Fill and Holds write a byte pattern into a block and
 * look for it again after such a move.
 */
#include "bedrock/kernel/ts_gcgeneration.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_erroradmin.h"

namespace
{
    TSI32 s_iErrors = 0;

    TSBool CountError(bEErrorType, std::uintptr_t)
    {
        ++s_iErrors;
        return TSTrue;
    }

    // Byte i becomes a_u8Seed + 7 * i modulo 256, so seed 1 gives 1, 8, 15. As 7 and 256 share no
    // factor, 256 neighbouring bytes all differ, and a block copied from a wrong offset fails
    // Holds unless the error is a multiple of 256.
    void Fill(bCGCMem::bSGCRootDesc * a_pDescriptor, TSU8 a_u8Seed)
    {
        TSU8 * pBytes = static_cast<TSU8 *>(a_pDescriptor->m_pMemory);
        for (TSU32 i = 0; i < a_pDescriptor->m_u16Size; ++i)
            pBytes[i] = static_cast<TSU8>(a_u8Seed + i * 7);
    }

    bool Holds(bCGCMem::bSGCRootDesc const * a_pDescriptor, TSU8 a_u8Seed)
    {
        TSU8 const * pBytes = static_cast<TSU8 const *>(a_pDescriptor->m_pMemory);
        for (TSU32 i = 0; i < a_pDescriptor->m_u16Size; ++i)
            if (pBytes[i] != static_cast<TSU8>(a_u8Seed + i * 7))
                return false;
        return true;
    }
} // namespace

TEST(GCGenerationTest, AllocateTakesFromTheTop)
{
    bCGCMemGeneration Generation(3);
    EXPECT_EQ(Generation.GetRemainingMemory(), 20000u);
    EXPECT_EQ(Generation.GetTotalMemory(), 20000u);
    bCGCMemGeneration::bSGCRootDesc * pFirst = Generation.Allocate(100);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(Generation.GetRemainingMemory(), 19900u);
    // 100 + 19900 fills the generation to its last byte, so an exact fit has to succeed. The
    // address check below also shows that no header or padding lies between two blocks.
    bCGCMemGeneration::bSGCRootDesc * pSecond = Generation.Allocate(19900);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(Generation.GetRemainingMemory(), 0u);
    EXPECT_EQ(static_cast<TSU8 *>(pSecond->m_pMemory), static_cast<TSU8 *>(pFirst->m_pMemory) + 100);
    EXPECT_EQ(pSecond->m_u16Generation, 3);
    EXPECT_EQ(pFirst->m_u16Index, 0);
    EXPECT_EQ(pSecond->m_u16Index, 1);
    EXPECT_EQ(pSecond->m_u16Size, 19900);
}

TEST(GCGenerationTest, AllocateBeyondTheHeapIsFatal)
{
    // The statement runs in a child process, because 15000 + 5001 is one byte too many and
    // Allocate then ends the process with code 100. GCNew, tested further down, answers an
    // impossible size with null instead.
    EXPECT_EXIT(
        {
            bCGCMemGeneration Generation;
            Generation.Allocate(15000);
            Generation.Allocate(5001);
        },
        testing::ExitedWithCode(100), "");
}

TEST(GCGenerationTest, SecondLargeBlockMovesTheFirstToGenerationOne)
{
    bCGCMem Mem;
    EXPECT_EQ(Mem.GetMaxGeneration(), 0);
    bCGCMem::bSGCRootDesc * pFirst = Mem.GCNew(12000);
    ASSERT_NE(pFirst, nullptr);
    Fill(pFirst, 1);
    // A raw address goes stale when a later GCNew moves the block. It is kept here just to prove
    // that the descriptor was given a new one.
    void * pOldAddress = pFirst->m_pMemory;

    bCGCMem::bSGCRootDesc * pSecond = Mem.GCNew(12000);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(Mem.GetGenerationCount(), 2);
    EXPECT_EQ(Mem.GetMaxGeneration(), 1);
    // The caller's descriptor followed its block.
    EXPECT_EQ(pFirst->m_u16Generation, 1);
    EXPECT_EQ(pFirst->m_u16Index, 0);
    EXPECT_EQ(pFirst->m_u16Size, 12000);
    EXPECT_NE(pFirst->m_pMemory, pOldAddress);
    EXPECT_TRUE(Holds(pFirst, 1));
    EXPECT_EQ(Mem.GetGeneration(1)->GetDescriptor(0), pFirst);
    // The new block lives in the fresh generation 0.
    EXPECT_EQ(pSecond->m_u16Generation, 0);
    EXPECT_EQ(pSecond->m_u16Index, 0);
    EXPECT_EQ(Mem.GetGeneration(0)->GetRemainingMemory(), 8000u);
    EXPECT_EQ(Mem.GetTotalBytesAllocated(), 24000u);
}

TEST(GCGenerationTest, ReleasedBlocksVanishAndLiveOnesAreCompacted)
{
    bCGCMem                 Mem;
    bCGCMem::bSGCRootDesc * pA = Mem.GCNew(8000);
    bCGCMem::bSGCRootDesc * pB = Mem.GCNew(8000);
    Fill(pA, 10);
    Fill(pB, 20);
    pA->m_pMemory              = nullptr; // released: its bytes are not copied
    // 16000 of 20000 bytes are taken, so 8000 more force a compaction. B is the one live block: it
    // lands at index 0 of generation 1 and leaves 20000 - 8000 = 12000 bytes there.
    bCGCMem::bSGCRootDesc * pC = Mem.GCNew(8000);
    ASSERT_NE(pC, nullptr);
    EXPECT_EQ(pB->m_u16Generation, 1);
    EXPECT_EQ(pB->m_u16Index, 0);
    EXPECT_TRUE(Holds(pB, 20));
    EXPECT_EQ(Mem.GetGeneration(1)->GetDescriptorCount(), 1);
    EXPECT_EQ(Mem.GetGeneration(1)->GetRemainingMemory(), 12000u);

    // Generations are compacted in order, generation 0 first; blocks that
    // do not fit the target spill into the next one.
    Fill(pC, 30);
    bCGCMem::bSGCRootDesc * pD = Mem.GCNew(13000);
    ASSERT_NE(pD, nullptr);
    EXPECT_EQ(Mem.GetGenerationCount(), 2);
    EXPECT_EQ(pC->m_u16Generation, 1);
    EXPECT_EQ(pC->m_u16Index, 0);
    EXPECT_EQ(pB->m_u16Generation, 1);
    EXPECT_EQ(pB->m_u16Index, 1);
    EXPECT_TRUE(Holds(pB, 20));
    EXPECT_TRUE(Holds(pC, 30));
    EXPECT_EQ(Mem.GetGeneration(1)->GetRemainingMemory(), 4000u);

    Fill(pD, 40);
    // D's 13000 bytes leave 7000 in generation 1, too few for C's 8000. C and then B therefore
    // spill into a new generation 2, in the order they had before.
    bCGCMem::bSGCRootDesc * pE = Mem.GCNew(19000);
    ASSERT_NE(pE, nullptr);
    EXPECT_EQ(Mem.GetGenerationCount(), 3);
    EXPECT_EQ(Mem.GetMaxGeneration(), 2);
    EXPECT_EQ(pD->m_u16Generation, 1);
    EXPECT_EQ(pC->m_u16Generation, 2);
    EXPECT_EQ(pC->m_u16Index, 0);
    EXPECT_EQ(pB->m_u16Generation, 2);
    EXPECT_EQ(pB->m_u16Index, 1);
    EXPECT_TRUE(Holds(pB, 20));
    EXPECT_TRUE(Holds(pC, 30));
    EXPECT_TRUE(Holds(pD, 40));
    EXPECT_EQ(pE->m_u16Generation, 0);
}

TEST(GCGenerationTest, OversizedRequestIsRefusedWithAFaultReport)
{
    bCErrorAdmin & Admin = bCErrorAdmin::GetInstance();
    Admin.Create();
    ASSERT_TRUE(Admin.RegisterCallback(&CountError, bEErrorPositionHandling_Before, 0));
    bCGCMem Mem;
    ASSERT_NE(Mem.GCNew(100), nullptr);
    // The counter is shared by the whole process, so it is cleared right before the request whose
    // single report is to be counted.
    s_iErrors = 0;
    EXPECT_EQ(Mem.GCNew(20001), nullptr);
    EXPECT_EQ(s_iErrors, 1);
    EXPECT_EQ(Mem.GetTotalBytesAllocated(), 100u);
    // A whole generation still fits.
    bCGCMem::bSGCRootDesc * pWhole = Mem.GCNew(20000);
    ASSERT_NE(pWhole, nullptr);
    EXPECT_EQ(pWhole->m_u16Size, 20000);
    EXPECT_EQ(s_iErrors, 1);
    // The admin is a singleton that outlives this test. Left registered, the callback would go on
    // counting errors raised by other tests.
    Admin.UnregisterCallback(&CountError);
}

TEST(GCGenerationTest, InstanceIsProcessWide)
{
    EXPECT_EQ(&bCGCMem::GetInstance(), &bCGCMem::GetInstance());
    bCGCMem::bSGCRootDesc * pBlock = bCGCMem::GetInstance().GCNew(16);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_GE(bCGCMem::GetInstance().GetTotalBytesAllocated(), 16u);
}
