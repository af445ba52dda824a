/*
 * Checks how eCGfxBufferAdmin carves vertex and index blocks out of larger Direct3D buffers: where
 * a block is placed, how released space merges, what is refused, and how blocks are locked and
 * drawn. A test builds its own admin, allocates blocks, and reaches the underlying buffer through
 * a block's m_pBuffer. Two helpers carry most of the checking: Tiles walks one buffer and verifies
 * its block chain and free list, and Values flattens the admin's statistics into an array that can
 * be compared with literals. A block record may be merged away on release, so tests that use a
 * block after releasing it first arrange used neighbours. Tests that take the device away put it
 * back before they end.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "engine/components/gfx/ts_gfxbufferadmin.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "tests/engine/ts_gfxtesting.h"

namespace
{
    typedef eCGfxBufferAdmin::eSBlock eSBlock;
    typedef eCGfxShared               G;

    // (start, size, used) of every block of a buffer in address order.
    typedef std::tuple<TSU32, TSU32, bool> STile;

    class GfxBufferAdminTest : public GfxObjectTest
    {
    protected:
        // The blocks of the buffer, after checking that they tile it, that no
        // two free blocks lie side by side and that the buffer's counts agree
        // with its blocks and its free list.
        static std::vector<STile> Tiles(eCGfxBufferAdmin::eCBuffer const & a_Buffer)
        {
            std::vector<STile> arrTiles;
            // u32Next is the address at which the next block must begin. For blocks of 300, 200,
            // 124 and 376 bytes it runs 0, 300, 500, 624 and ends at 1000, so a hole or an overlap
            // shows up as a wrong start.
            TSU32              u32Next = 0, u32Free = 0, u32FreeBlocks = 0, u32Used = 0;
            bool               bPreviousFree = false;
            eSBlock const *    pPrevious     = nullptr;
            for (eSBlock const * p = a_Buffer.GetFirstBlock(); p; p = p->m_pNext)
            {
                EXPECT_EQ(p->m_u32Start, u32Next);
                // The back link is checked at each step because a merge has to mend both
                // directions of the chain; a forward walk alone would not notice a stale
                // m_pPrevious.
                EXPECT_EQ(p->m_pPrevious, pPrevious);
                EXPECT_EQ(p->m_pBuffer, &a_Buffer);
                EXPECT_FALSE(bPreviousFree && !p->m_u32Used) << "free neighbours at " << p->m_u32Start;
                // Records m_u32Start and the full size, not the aligned start, so an alignment gap
                // counts as part of its block in the expected tiles.
                arrTiles.emplace_back(p->m_u32Start, p->m_u32Size, p->m_u32Used != 0);
                u32Next += p->m_u32Size;
                if (p->m_u32Used)
                    ++u32Used;
                else
                {
                    u32Free += p->m_u32Size;
                    ++u32FreeBlocks;
                }
                bPreviousFree = !p->m_u32Used;
                pPrevious     = p;
            }
            // After the walk u32Next is the sum of the block sizes, so equality with the capacity
            // shows that the tail is covered as well.
            EXPECT_EQ(u32Next, a_Buffer.GetCapacity());
            EXPECT_EQ(u32Free, a_Buffer.GetFreeBytes());
            EXPECT_EQ(u32FreeBlocks, a_Buffer.GetFreeBlockCount());
            EXPECT_EQ(u32Used, a_Buffer.GetUsedBlockCount());
            // The free list is walked on its own because it is linked separately from the address
            // chain. A freed block that was not listed, or a block left on the list after it was
            // merged away, makes the two counts differ.
            TSU32 u32Listed = 0;
            for (eSBlock const * p = a_Buffer.GetFirstFreeBlock(); p; p = p->m_pNextFree)
            {
                EXPECT_FALSE(p->m_u32Used);
                ++u32Listed;
            }
            EXPECT_EQ(u32Listed, u32FreeBlocks);
            return arrTiles;
        }

        // The order is fixed and the literals in the tests depend on it: vertex used bytes, free
        // bytes, used blocks, free blocks, buffers, then the same five for indices. {500, 500, 2,
        // 1, 1, 0, 0, 0, 0, 0} thus means two used vertex blocks and one free one sharing a single
        // 1000-byte buffer.
        static std::array<TSU32, 10> Values(eCGfxBufferAdmin::eSStatistics const & a_Statistics)
        {
            return {a_Statistics.m_u32VertexUsedBytes,  a_Statistics.m_u32VertexFreeBytes,
                    a_Statistics.m_u32VertexUsedBlocks, a_Statistics.m_u32VertexFreeBlocks,
                    a_Statistics.m_u32VertexBuffers,    a_Statistics.m_u32IndexUsedBytes,
                    a_Statistics.m_u32IndexFreeBytes,   a_Statistics.m_u32IndexUsedBlocks,
                    a_Statistics.m_u32IndexFreeBlocks,  a_Statistics.m_u32IndexBuffers};
        }

        // A visual of positions (three floats) at stream 0 drawing triangle
        // lists, with nothing attached.
        static eCGfxVisual * MakeVisual()
        {
            // The caller owns the reference created here and has to give it back with
            // ReleaseReference, as the drawing tests do at their end.
            eCGfxVisual * pVisual = new eCGfxVisual;
            pVisual->Create();
            eCGfxVertexDecl *  pDecl         = new eCGfxVertexDecl;
            G::eSGfxDclElement arrElements[] = {{0, 0, 2, 0, 0, 0}, g_EndDclElement};
            pDecl->Create(arrElements);
            pVisual->AttachVertexDecl(pDecl);
            pDecl->ReleaseReference();
            pVisual->AccessDrawCallDescription().m_enuPrimitiveType = G::eEPrimitiveType_TriangleList;
            return pVisual;
        }

        // Writes an array into a block through the admin's lock. The size is not compared with the
        // block, so the caller has to pass data that fits, such as six 16-bit indices for a block
        // of 12 bytes.
        template <typename T> static void Fill(eCGfxBufferAdmin & a_Admin, eSBlock * a_pBlock, std::vector<T> a_arr)
        {
            TSU8 * pBytes = a_Admin.LockBlock(a_pBlock);
            // A fatal assertion leaves only this helper, not the test that called it; the copy is
            // skipped, and the test carries on with a recorded failure.
            ASSERT_NE(pBytes, nullptr);
            std::memcpy(pBytes, a_arr.data(), a_arr.size() * sizeof(T));
            EXPECT_TRUE(a_Admin.UnlockBlock(a_pBlock));
        }
    };
} // namespace

TEST_F(GfxBufferAdminTest, ReleasedBlocksMergeBackIntoOneFreeBlockInEveryOrder)
{
    // Three blocks (the third with a gap of 4 to reach a multiple of 12) and
    // the free tail; every order of release must end with
    // the whole buffer as one free block, never leaving free blocks side by
    // side on the way.
    std::array<TSI32, 3> arrOrder = {0, 1, 2};
    // The array starts sorted, so next_permutation yields all six orders and returns false when it
    // wraps round. A round needs a fresh admin, since the expected starts hold for an empty
    // buffer.
    do
    {
        eCGfxBufferAdmin Admin(1000, 1000, TSFalse);
        // The third request shows the gap: it would start at 500, the next multiple of 12 is 504,
        // so the block takes 4 + 120 = 124 bytes and the tail begins at 624.
        eSBlock *        arrBlocks[3] = {Admin.AllocateVertexBlock(300, 12), Admin.AllocateVertexBlock(200, 12),
                                         Admin.AllocateVertexBlock(120, 12)};
        ASSERT_TRUE(arrBlocks[0] && arrBlocks[1] && arrBlocks[2]);
        // The reference is taken before the first release because the block record may vanish in a
        // merge. The buffer itself outlives its last block, as the admin was built with TSFalse
        // for releasing empty buffers.
        eCGfxBufferAdmin::eCBuffer const & Buffer = *arrBlocks[0]->m_pBuffer;
        EXPECT_EQ(Tiles(Buffer),
                  (std::vector<STile>{{0, 300, true}, {300, 200, true}, {500, 124, true}, {624, 376, false}}));
        for (TSI32 iIndex : arrOrder)
        {
            EXPECT_TRUE(Admin.ReleaseVertexBlock(arrBlocks[iIndex]));
            // Called for its built-in checks; the returned tiles are not needed until the last
            // block is gone.
            Tiles(Buffer);
        }
        EXPECT_EQ(Tiles(Buffer), (std::vector<STile>{{0, 1000, false}})) << arrOrder[0] << arrOrder[1] << arrOrder[2];
        // The one remaining block must also be the head of the free list, so the merge has to
        // leave no stale entry in front of it.
        EXPECT_EQ(Buffer.GetFirstFreeBlock(), Buffer.GetFirstBlock());
    } while (std::next_permutation(arrOrder.begin(), arrOrder.end()));
}

TEST_F(GfxBufferAdminTest, FirstAndSecondBlockReleasedInOrderLeaveTheWholeBuffer)
{
    eCGfxBufferAdmin Admin(1000, 1000, TSFalse);
    eSBlock *        pFirst  = Admin.AllocateVertexBlock(300, 12);
    eSBlock *        pSecond = Admin.AllocateVertexBlock(200, 12);
    ASSERT_TRUE(pFirst && pSecond);
    EXPECT_EQ(pFirst->m_u32Start, 0u);
    EXPECT_EQ(pSecond->m_u32Start, 300u);
    EXPECT_EQ(Values(Admin.GetStatistics()), (std::array<TSU32, 10>{500, 500, 2, 1, 1, 0, 0, 0, 0, 0}));
    eCGfxBufferAdmin::eCBuffer const & Buffer = *pFirst->m_pBuffer;
    // The block at 300 is still used, so nothing can merge: the 300 bytes at the front and the 500
    // at the tail stay two separate free blocks.
    Admin.ReleaseVertexBlock(pFirst);
    EXPECT_EQ(Tiles(Buffer), (std::vector<STile>{{0, 300, false}, {300, 200, true}, {500, 500, false}}));
    EXPECT_EQ(Values(Admin.GetStatistics()), (std::array<TSU32, 10>{200, 800, 1, 2, 1, 0, 0, 0, 0, 0}));
    // This release has a free neighbour on both sides, so three records must become one: 300 + 200
    // + 500 = 1000.
    Admin.ReleaseVertexBlock(pSecond);
    EXPECT_EQ(Tiles(Buffer), (std::vector<STile>{{0, 1000, false}}));
    EXPECT_EQ(Values(Admin.GetStatistics()), (std::array<TSU32, 10>{0, 1000, 0, 1, 1, 0, 0, 0, 0, 0}));
}

TEST_F(GfxBufferAdminTest, AlignmentGapBelongsToTheBlockAndLocksSkipIt)
{
    eCGfxBufferAdmin Admin(1000, 1000, TSFalse);
    eSBlock *        pFront = Admin.AllocateVertexBlock(36, 12);
    // The 36 bytes in front force a gap. The next multiple of 32 after 36 is 64, which leaves 28
    // bytes unused, so the block's size is 28 + 32 = 60 and the buffer's used bytes are 36 + 60 =
    // 96.
    eSBlock *        pBlock = Admin.AllocateVertexBlock(32, 32);
    ASSERT_TRUE(pFront && pBlock);
    EXPECT_EQ(pBlock->m_u32Start, 36u);
    EXPECT_EQ(pBlock->m_u32AlignedStart, 64u);
    EXPECT_EQ(pBlock->m_u32Size, 60u);
    EXPECT_EQ(pBlock->m_u32Stride, 32u);
    EXPECT_EQ(Admin.GetStatistics().m_u32VertexUsedBytes, 96u);

    // The block's bytes are the 32 from the aligned start.
    std::vector<TSU8> arrPattern(32);
    for (TSU32 i = 0; i < 32; ++i)
        arrPattern[i] = static_cast<TSU8>(0xA0 + i);
    // The pattern runs from 0xA0 to 0xBF and holds no zero, so a byte written into the gap by
    // mistake can be told from the zeros expected there.
    Fill(Admin, pBlock, arrPattern);
    // m_pBuffer is typed as the common base; the cast is valid because this block came from
    // AllocateVertexBlock.
    eCGfxVertexData * pData = static_cast<eCGfxBufferAdmin::eCVertexBuffer *>(pBlock->m_pBuffer)->GetVertexData();
    TSU8 *            pAll  = nullptr;
    ASSERT_EQ(pData->LockBuffer(0, 0, 0, &pAll), bEResult_Ok);
    EXPECT_EQ(std::memcmp(pAll + 64, arrPattern.data(), 32), 0);
    // Byte 63 is the last one of the gap, directly before the aligned start; it shows that the
    // lock pointer did not begin too early.
    EXPECT_EQ(pAll[63], 0);
    pData->UnlockBuffer();

    // Released, the gap goes back with it.
    EXPECT_TRUE(Admin.ReleaseVertexBlock(pBlock));
    // The free tail began at 96 and held 904 bytes; with the released 60 it becomes 964, starting
    // at 36 and not at the aligned 64.
    EXPECT_EQ(Tiles(*pFront->m_pBuffer), (std::vector<STile>{{0, 36, true}, {36, 964, false}}));
}

TEST_F(GfxBufferAdminTest, BestFitPicksTheSmallestLeftoverAndTheFrontOfTheFreeListOnTies)
{
    // Blocks A 100 @0, B 60 @100, C 200 @160, D 60 @360, E 60 @420, free
    // tail 520 @480; some are released (in the order given, each going to
    // the front of the free list), then one request is placed.
    struct SCase
    {
        char const *       pcName;
        std::vector<TSI32> arrReleased;
        TSU32              u32Size;
        TSU32              u32Stride;
        TSU32              u32Start;
        TSU32              u32AlignedStart;
    };
    // The leftover is the free size minus gap and request. For 80 bytes with A and C free it is
    // 20, 120 or 440 in the tail, so A wins. With stride 8 the gap from 100 to 104 makes 4 + 56 =
    // 60, an exact fit in B. With stride 16 the aligned start would be 112, and 12 + 64 = 76 no
    // longer fits in 60, so the request goes to the tail at 480.
    SCase const arrCases[] = {
        {"smaller leftover wins over the front of the list", {0, 2}, 80, 4, 0, 0},
        {"an exact fit", {0, 2}, 200, 4, 160, 160},
        {"tie: the block released last is at the front", {1, 3}, 60, 4, 360, 360},
        {"tie the other way round", {3, 1}, 60, 4, 100, 100},
        {"tie with leftovers", {1, 3}, 40, 4, 360, 360},
        {"the gap makes an exact fit", {1}, 56, 8, 100, 104},
        {"the gap keeps the request out", {1}, 64, 16, 480, 480},
        {"nothing released: the tail", {}, 60, 4, 480, 480},
    };
    for (SCase const & Case : arrCases)
    {
        eCGfxBufferAdmin       Admin(1000, 1000, TSFalse);
        std::vector<eSBlock *> arrBlocks;
        // The sizes are multiples of the stride 4, so no block has a gap and the starts are simply
        // the running sums 0, 100, 160, 360 and 420.
        for (TSU32 u32Size : {100u, 60u, 200u, 60u, 60u})
            arrBlocks.push_back(Admin.AllocateVertexBlock(u32Size, 4));
        // No case releases two neighbouring blocks, and the last block stays used, so nothing
        // merges and the free list holds exactly the released blocks and the tail.
        for (TSI32 i : Case.arrReleased)
            Admin.ReleaseVertexBlock(arrBlocks[static_cast<std::size_t>(i)]);
        eSBlock * pBlock = Admin.AllocateVertexBlock(Case.u32Size, Case.u32Stride);
        ASSERT_NE(pBlock, nullptr) << Case.pcName;
        EXPECT_EQ(pBlock->m_u32Start, Case.u32Start) << Case.pcName;
        EXPECT_EQ(pBlock->m_u32AlignedStart, Case.u32AlignedStart) << Case.pcName;
        // The request must be met from the existing buffer; a second buffer would also offer a
        // start of 0 and could hide a wrong choice.
        EXPECT_EQ(pBlock->m_pBuffer, arrBlocks[0]->m_pBuffer) << Case.pcName;
        Tiles(*pBlock->m_pBuffer);
    }
}

TEST_F(GfxBufferAdminTest, RequestsGoToTheFirstBufferWithRoomElseToANewOne)
{
    eCGfxBufferAdmin Admin(1000, 1000, TSFalse);
    eSBlock *        pA = Admin.AllocateVertexBlock(600, 4);
    // The first buffer has 400 bytes left, too few for 600, so a second buffer is opened and its
    // first block starts at 0 again.
    eSBlock *        pB = Admin.AllocateVertexBlock(600, 4);
    ASSERT_TRUE(pA && pB);
    EXPECT_NE(pA->m_pBuffer, pB->m_pBuffer);
    EXPECT_EQ(pB->m_u32Start, 0u);
    // 400 left in the first, 400 in the second: the first wins.
    eSBlock * pC = Admin.AllocateVertexBlock(300, 4);
    ASSERT_NE(pC, nullptr);
    EXPECT_EQ(pC->m_pBuffer, pA->m_pBuffer);
    // 100 left in the first: the second.
    eSBlock * pD = Admin.AllocateVertexBlock(350, 4);
    ASSERT_NE(pD, nullptr);
    EXPECT_EQ(pD->m_pBuffer, pB->m_pBuffer);
    // A request of exactly the buffer size takes a buffer of its own.
    eSBlock * pE = Admin.AllocateVertexBlock(1000, 4);
    ASSERT_NE(pE, nullptr);
    EXPECT_EQ(Tiles(*pE->m_pBuffer), (std::vector<STile>{{0, 1000, true}}));
    // Used are 600 + 600 + 300 + 350 + 1000 = 2850 bytes in five blocks. Free are 100 in the first
    // buffer and 50 in the second; the third is full and adds no free block.
    EXPECT_EQ(Values(Admin.GetStatistics()), (std::array<TSU32, 10>{2850, 150, 5, 2, 3, 0, 0, 0, 0, 0}));
}

TEST_F(GfxBufferAdminTest, RequestsNoBufferCanHoldAreRefusedBeforeABufferIsMade)
{
    struct SCase
    {
        bool         bIndex;
        TSU32        u32Size;
        TSU32        u32Stride; // or index size
        // A piece of the debug text that the refusal must print, so a case fails if the request is
        // turned down for a different reason.
        char const * pcReason;
    };
    // 0xFFFFFFF0 plus a stride of 16 wraps round to 0 in 32 bits, so a limit check made on such a
    // sum would let the request through. 6 bytes at 4 per index would be one and a half indices.
    SCase const arrCases[] = {
        {false, 1004, 4, "larger than the configured buffer size"},
        {false, 0xFFFFFFF0u, 16, "larger than the configured buffer size"},
        {false, 0, 12, "empty block"},
        {false, 24, 0, "stride of 0"},
        {true, 1004, 2, "larger than the configured buffer size"},
        {true, 8, 3, "2 or 4 bytes"},
        {true, 8, 8, "2 or 4 bytes"},
        {true, 6, 4, "not a whole number of indices"},
        {true, 0, 2, "empty block"},
    };
    // The cases run once against an empty admin and once with a vertex and an index buffer that
    // have room, so neither searching existing buffers nor making a new one may come before the
    // checks.
    for (bool bWithBuffers : {false, true})
    {
        eCGfxBufferAdmin Admin(1000, 1000, TSFalse);
        if (bWithBuffers)
        {
            ASSERT_NE(Admin.AllocateVertexBlock(12, 12), nullptr);
            ASSERT_NE(Admin.AllocateIndexBlock(12, 2), nullptr);
        }
        auto const Before = Values(Admin.GetStatistics());
        // Cleared after the set-up allocations, which do create buffers in the second round; the
        // counts below then cover the refused requests alone.
        d3d9::ClearCalls();
        for (SCase const & Case : arrCases)
        {
            // A new capture for each case keeps the message of an earlier refusal from satisfying
            // a later one.
            CDebugCapture   Capture;
            eSBlock const * pBlock = Case.bIndex ? Admin.AllocateIndexBlock(Case.u32Size, Case.u32Stride)
                                                 : Admin.AllocateVertexBlock(Case.u32Size, Case.u32Stride);
            EXPECT_EQ(pBlock, nullptr) << Case.u32Size << "/" << Case.u32Stride;
            EXPECT_NE(Capture.Text().find(Case.pcReason), std::string::npos) << Capture.Text();
        }
        // Nothing was made: no buffer, and no call of the device.
        EXPECT_EQ(Values(Admin.GetStatistics()), Before);
        EXPECT_EQ(Calls(d3d9::ECall::CreateVertexBuffer), 0u);
        EXPECT_EQ(Calls(d3d9::ECall::CreateIndexBuffer), 0u);
    }
    // A buffer size the block records cannot describe.
    eCGfxBufferAdmin Huge(0x80000000u, 0x80000000u, TSFalse);
    // The request itself is small and well formed; it is the configured buffer size that makes
    // both kinds of allocation fail.
    EXPECT_EQ(Huge.AllocateVertexBlock(16, 4), nullptr);
    EXPECT_EQ(Huge.AllocateIndexBlock(16, 4), nullptr);
    EXPECT_EQ(Values(Huge.GetStatistics()), (std::array<TSU32, 10>{}));
}

TEST_F(GfxBufferAdminTest, ReleaseEmptyDestroysABufferWithItsLastBlock)
{
    for (TSBool bReleaseEmpty : {TSFalse, TSTrue})
    {
        eCGfxBufferAdmin Admin(1000, 1000, bReleaseEmpty);
        eSBlock *        pA     = Admin.AllocateVertexBlock(100, 4);
        eSBlock *        pB     = Admin.AllocateVertexBlock(100, 4);
        eSBlock *        pIndex = Admin.AllocateIndexBlock(100, 2);
        ASSERT_TRUE(pA && pB && pIndex);
        // Counted while both buffers exist, so the later comparison shows exactly what the
        // releases did to the device objects.
        TSU32 const u32Live = d3d9::GetLiveObjectCount();
        EXPECT_TRUE(Admin.ReleaseVertexBlock(pA));
        // Holds for both settings: pB still occupies the buffer, so even an admin that drops empty
        // buffers has to keep it.
        EXPECT_EQ(Admin.GetStatistics().m_u32VertexBuffers, 1u) << "a used block is left";
        EXPECT_TRUE(Admin.ReleaseVertexBlock(pB));
        EXPECT_TRUE(Admin.ReleaseIndexBlock(pIndex));
        auto const Statistics = Values(Admin.GetStatistics());
        if (bReleaseEmpty)
        {
            EXPECT_EQ(Statistics, (std::array<TSU32, 10>{}));
            EXPECT_EQ(d3d9::GetLiveObjectCount(), u32Live - 2) << "both Direct3D buffers were released";
        }
        else
        {
            // Without the setting both buffers stay, with their space merged back into one free
            // block of 1000 bytes each.
            EXPECT_EQ(Statistics, (std::array<TSU32, 10>{0, 1000, 0, 1, 1, 0, 1000, 0, 1, 1}));
            EXPECT_EQ(d3d9::GetLiveObjectCount(), u32Live);
        }
        // The admin still places blocks afterwards.
        EXPECT_NE(Admin.AllocateVertexBlock(100, 4), nullptr);
    }
}

TEST_F(GfxBufferAdminTest, ReleaseRefusesBlocksThatAreNotUsedBlocksOfThatList)
{
    eCGfxBufferAdmin Admin(1000, 1000, TSTrue);
    eCGfxBufferAdmin Other(1000, 1000, TSTrue);
    eSBlock *        pVertex  = Admin.AllocateVertexBlock(100, 4);
    // pKept has two jobs: it keeps the buffer from being destroyed when pVertex is released, since
    // this admin drops empty buffers, and it separates pVertex from the free tail so that the
    // record is not merged away.
    eSBlock *        pKept    = Admin.AllocateVertexBlock(100, 4);
    eSBlock *        pIndex   = Admin.AllocateIndexBlock(100, 2);
    eSBlock *        pForeign = Other.AllocateVertexBlock(100, 4);
    ASSERT_TRUE(pVertex && pKept && pIndex && pForeign);
    // The first block stays a record of its own after release: its
    // neighbour is used.
    ASSERT_TRUE(Admin.ReleaseVertexBlock(pVertex));
    auto const Before = Values(Admin.GetStatistics());
    EXPECT_FALSE(Admin.ReleaseVertexBlock(nullptr));
    EXPECT_FALSE(Admin.ReleaseVertexBlock(pVertex)) << "released twice";
    // The kind matters as well as the owner: an index block of the same admin is refused by the
    // vertex release, and a vertex block by the index release below.
    EXPECT_FALSE(Admin.ReleaseVertexBlock(pIndex));
    EXPECT_FALSE(Admin.ReleaseIndexBlock(pKept));
    EXPECT_FALSE(Admin.ReleaseVertexBlock(pForeign));
    EXPECT_FALSE(Admin.ReleaseIndexBlock(nullptr));
    EXPECT_EQ(Values(Admin.GetStatistics()), Before);
    // Entry 2 is the number of used vertex blocks, so the foreign block is still in use in its own
    // admin.
    EXPECT_EQ(Values(Other.GetStatistics())[2], 1u);
    EXPECT_EQ(Admin.LockBlock(pVertex), nullptr) << "a free block is not locked";
    EXPECT_FALSE(Admin.UnlockBlock(pForeign));
}

TEST_F(GfxBufferAdminTest, BuffersAreManagedWriteOnlyAndIndexBuffersKeepTheirIndexSize)
{
    // The two sizes differ so that the descriptions below can show which one went to vertex
    // buffers and which to index buffers.
    eCGfxBufferAdmin Admin(960, 480, TSFalse);
    eSBlock *        pVertex = Admin.AllocateVertexBlock(96, 24);
    eSBlock *        p16     = Admin.AllocateIndexBlock(12, 2);
    eSBlock *        p32     = Admin.AllocateIndexBlock(12, 4);
    // Asked for after the 32-bit block, yet it must go behind p16 at byte 12: buffers are matched
    // by index size, not by which was made last.
    eSBlock *        p16b    = Admin.AllocateIndexBlock(12, 2);
    ASSERT_TRUE(pVertex && p16 && p32 && p16b);
    EXPECT_NE(p16->m_pBuffer, p32->m_pBuffer);
    EXPECT_EQ(p16b->m_pBuffer, p16->m_pBuffer);
    EXPECT_EQ(p16b->m_u32Start, 12u);
    EXPECT_EQ(Admin.GetStatistics().m_u32IndexBuffers, 2u);

    G::eSGfxVertexBufDesc VertexDesc;
    static_cast<eCGfxBufferAdmin::eCVertexBuffer *>(pVertex->m_pBuffer)
        ->GetVertexData()
        ->GetBufferDescription(VertexDesc);
    EXPECT_EQ(VertexDesc.m_u32Size, 960u);
    EXPECT_EQ(VertexDesc.m_u32Usage, 8u);
    EXPECT_EQ(VertexDesc.m_u32FVF, 0u);
    EXPECT_EQ(VertexDesc.m_enuPool, G::eEPoolType_Managed);
    for (eSBlock * pBlock : {p16, p32})
    {
        eCGfxBufferAdmin::eCIndexBuffer * pBuffer = static_cast<eCGfxBufferAdmin::eCIndexBuffer *>(pBlock->m_pBuffer);
        G::eSGfxIndexBufDesc              IndexDesc;
        pBuffer->GetIndexData()->GetBufferDescription(IndexDesc);
        EXPECT_EQ(IndexDesc.m_u32Size, 480u);
        EXPECT_EQ(IndexDesc.m_u32Usage, 8u);
        // 101 and 102 are the Direct3D formats for 16-bit and 32-bit indices, so the format has to
        // follow the index size of the buffer.
        EXPECT_EQ(IndexDesc.m_u32Format, pBuffer->GetIndexSize() == 4 ? 102u : 101u);
        EXPECT_EQ(IndexDesc.m_enuPool, G::eEPoolType_Managed);
        EXPECT_EQ(pBlock->m_u32Stride, pBuffer->GetIndexSize());
    }
    // An index block locks from its start for its whole size.
    Fill(Admin, p16b, std::vector<TSU16>{7, 8, 9, 10, 11, 12});
    TSU8 *           pAll  = nullptr;
    eCGfxIndexData * pData = static_cast<eCGfxBufferAdmin::eCIndexBuffer *>(p16b->m_pBuffer)->GetIndexData();
    ASSERT_EQ(pData->LockBuffer(0, 0, 0, &pAll), bEResult_Ok);
    TSU16 arrRead[6];
    // p16 fills the first 12 bytes, so the six indices written through p16b have to appear from
    // byte 12 of the whole buffer.
    std::memcpy(arrRead, pAll + 12, sizeof(arrRead));
    pData->UnlockBuffer();
    EXPECT_EQ(std::vector<TSU16>(arrRead, arrRead + 6), (std::vector<TSU16>{7, 8, 9, 10, 11, 12}));
}

TEST_F(GfxBufferAdminTest, DrawSendsTheBlocksThroughTheVisualAndDetachesThem)
{
    struct SCase
    {
        bool        bIndexed;
        TSU32       u32Primitives;
        TSU32       u32FirstIndex;
        d3d9::ECall enuCall;
        // The draw's arguments as the stand-in logs them.
        std::vector<std::uintptr_t> arrArgs;
    };
    // Vertices at element 3 of their buffer (a 36-byte block lies in
    // front), indices at index 6 of theirs.
    SCase const arrCases[] = {
        {true, 2, 0, d3d9::ECall::DrawIndexedPrimitive, {4, 3, 6, 2}},
        {true, 1, 3, d3d9::ECall::DrawIndexedPrimitive, {4, 3, 9, 1}},
        {false, 1, 0, d3d9::ECall::DrawPrimitive, {4, 3, 1}},
    };
    eCGfxBufferAdmin Admin(1200, 600, TSFalse);
    // These blocks are never drawn. They push the drawn ones away from offset 0, where a forgotten
    // offset would go unnoticed.
    ASSERT_NE(Admin.AllocateVertexBlock(36, 12), nullptr);
    ASSERT_NE(Admin.AllocateIndexBlock(12, 2), nullptr);
    eSBlock * pVertices = Admin.AllocateVertexBlock(48, 12);
    eSBlock * pIndices  = Admin.AllocateIndexBlock(12, 2);
    ASSERT_TRUE(pVertices && pIndices);
    Fill(Admin, pVertices, std::vector<TSF32>{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0});
    Fill(Admin, pIndices, std::vector<TSU16>{0, 1, 2, 2, 1, 3});
    eCGfxVisual * pVisual = MakeVisual();
    for (SCase const & Case : arrCases)
    {
        d3d9::ClearCalls();
        EXPECT_TRUE(
            Admin.Draw(pVisual, Case.u32Primitives, pVertices, Case.bIndexed ? pIndices : nullptr, Case.u32FirstIndex));
        ASSERT_EQ(Calls(Case.enuCall), 1u);
        EXPECT_EQ(d3d9::GetInvalidCallCount(), 0u) << "the draw stays inside the bound buffers";
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        {
            d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
            if (Record.m_enuCall == Case.enuCall)
            {
                // Compares as many arguments as the case lists, four for the indexed draw and
                // three for the plain one.
                EXPECT_EQ(std::vector<std::uintptr_t>(Record.m_arrArgs, Record.m_arrArgs + Case.arrArgs.size()),
                          Case.arrArgs);
            }
        }
        G::eSGfxDrawCallDesc Desc;
        pVisual->GetDrawCallDescription(Desc);
        EXPECT_EQ(Desc.m_u32DrawKind, Case.bIndexed ? 1u : 0u);
        if (Case.bIndexed)
        {
            // The vertex count comes from the block, 48 / 12 = 4, and does not shrink when just
            // one triangle is drawn.
            EXPECT_EQ(Desc.m_u32VertexCount, 4u);
            EXPECT_EQ(Desc.m_u32MinVertexIndex, 0u);
        }
        EXPECT_EQ(pVisual->GetStreamStride(0), 12u);
        // Both pointers start at a value that is not null and is never dereferenced, so the null
        // checked below must have been written by the getters.
        eCGfxVertexData * pAttached = reinterpret_cast<eCGfxVertexData *>(1);
        eCGfxIndexData *  pIndexed  = reinterpret_cast<eCGfxIndexData *>(1);
        pVisual->GetAttachedVertexData(0, pAttached);
        pVisual->GetAttachedIndexData(pIndexed);
        EXPECT_EQ(pAttached, nullptr);
        EXPECT_EQ(pIndexed, nullptr);
    }
    pVisual->ReleaseReference();
}

TEST_F(GfxBufferAdminTest, DrawRefusesWhatIsNotAVertexAndAnIndexBlock)
{
    eCGfxBufferAdmin Admin(1200, 600, TSFalse);
    eSBlock *        pVertices = Admin.AllocateVertexBlock(48, 12);
    eSBlock *        pIndices  = Admin.AllocateIndexBlock(12, 2);
    // Allocated between two blocks that stay used, so after its release the record still exists
    // and can be passed to Draw as a free block.
    eSBlock *        pReleased = Admin.AllocateVertexBlock(48, 12);
    eSBlock *        pKeep     = Admin.AllocateVertexBlock(48, 12);
    ASSERT_TRUE(pVertices && pIndices && pReleased && pKeep);
    ASSERT_TRUE(Admin.ReleaseVertexBlock(pReleased));
    eCGfxVisual * pVisual = MakeVisual();
    d3d9::ClearCalls();
    EXPECT_FALSE(Admin.Draw(nullptr, 2, pVertices, pIndices, 0));
    EXPECT_FALSE(Admin.Draw(pVisual, 2, nullptr, pIndices, 0));
    EXPECT_FALSE(Admin.Draw(pVisual, 2, pIndices, pIndices, 0));
    EXPECT_FALSE(Admin.Draw(pVisual, 2, pVertices, pVertices, 0));
    EXPECT_FALSE(Admin.Draw(pVisual, 2, pReleased, pIndices, 0));
    EXPECT_EQ(Calls(d3d9::ECall::DrawIndexedPrimitive) + Calls(d3d9::ECall::DrawPrimitive), 0u);
    // Without a device the visual does not execute: false.
    eCTestContextAdmin::SetDevice(nullptr);
    // Created while the device is gone, unlike pVisual, so it has none to draw with even though
    // both blocks are valid.
    eCGfxVisual * pDeviceless = new eCGfxVisual;
    pDeviceless->Create();
    EXPECT_FALSE(Admin.Draw(pDeviceless, 2, pVertices, pIndices, 0));
    pDeviceless->ReleaseReference();
    // Put back before pVisual is released and before the fixture tears down, so both run with the
    // device they started with.
    eCTestContextAdmin::SetDevice(m_pDevice);
    pVisual->ReleaseReference();
}

TEST_F(GfxBufferAdminTest, WithoutADeviceNoBufferIsKept)
{
    eCTestContextAdmin::SetDevice(nullptr);
    eCGfxBufferAdmin Admin(1000, 1000, TSFalse);
    CDebugCapture    Capture;
    EXPECT_EQ(Admin.AllocateVertexBlock(12, 12), nullptr);
    EXPECT_EQ(Admin.AllocateIndexBlock(12, 2), nullptr);
    EXPECT_NE(Capture.Text().find("the device made no buffer"), std::string::npos);
    // The zeros show that the failed attempts left no empty buffer entry behind, neither for
    // vertices nor for indices.
    EXPECT_EQ(Values(Admin.GetStatistics()), (std::array<TSU32, 10>{}));
    eCTestContextAdmin::SetDevice(m_pDevice);
}
