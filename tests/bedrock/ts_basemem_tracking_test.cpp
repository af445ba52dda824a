/*
 * Pins down what a tracking admin records and prints. Tracked blocks carry 16 guard bytes on each
 * side and have a record, which points to a site shared by allocations from the same function,
 * file and line; statistics are also kept per subsystem. Tests typically build their own
 * TrackingAdmin, so IDs and totals start afresh, then allocate, and compare records, counters or
 * exact report text. Report lines reach the static s_Lines through Collect, while message boxes
 * and debugger text reach the Capture object that is alive. Expected figures follow from 32 guard
 * bytes per block, 816 bytes per site and 36 per record.
 */
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "platform/heap/ts_heap.h"

namespace
{
    // Tracking is chosen in the constructor, so a default-constructed bCMemoryAdmin serves as the
    // untracked counterpart in these tests.
    class TrackingAdmin : public bCMemoryAdmin
    {
    public:
        using bCMemoryAdmin::AllocatePure;
        TrackingAdmin() : bCMemoryAdmin(TSTrue) {}
    };

    // Collects report lines; callbacks are plain functions, so the lines go
    // to one static list that each test clears through a Capture.
    struct Line
    {
        std::string              m_Text;
        // The record is kept by address and not copied, so it may be followed only while its block
        // is still tracked. It is null for lines about no single block, such as the closing
        // warning of ValidateAllAllocationItems.
        bSAllocationItem const * m_pItem;
    };
    std::vector<Line> s_Lines;

    bool Collect(char const * a_pcText, bSAllocationItem const * a_pItem)
    {
        s_Lines.push_back({a_pcText, a_pItem});
        return true;
    }

    // Message boxes and debugger output while alive; clears the report lines.
    class Capture
    {
    public:
        Capture()
        {
            s_Lines.clear();
            m_OldBox   = g_SetMessageBoxSink({&OnBox, this});
            m_OldDebug = g_SetDebugOutputSink({&OnDebug, this});
        }
        // In tests that declare the Capture after the admin, this runs before the admin's
        // destructor, so nothing written by that destructor is collected.
        ~Capture()
        {
            g_SetMessageBoxSink(m_OldBox);
            g_SetDebugOutputSink(m_OldDebug);
            s_Lines.clear();
        }
        std::vector<std::string> m_Boxes;
        std::string              m_Debug;

        // A bar follows each line, so a search text that ends in a bar also proves where the line
        // ends.
        std::string Joined() const
        {
            std::string All;
            for (Line const & L : s_Lines)
                All += L.m_Text + "|";
            return All;
        }
        // Counts lines that contain the text and not occurrences: a line holding it twice still
        // adds one.
        int Count(char const * a_pcPart) const
        {
            int n = 0;
            for (Line const & L : s_Lines)
                n += L.m_Text.find(a_pcPart) != std::string::npos;
            return n;
        }

    private:
        static TSI32 OnBox(void * a_pContext, char const * a_pcText, char const * a_pcCaption, TSU32)
        {
            // Caption and text are joined into one string, which is why the expected boxes begin
            // with "Memory error: ".
            static_cast<Capture *>(a_pContext)->m_Boxes.push_back(std::string(a_pcCaption) + ": " + a_pcText);
            return IDOK;
        }
        static void OnDebug(void * a_pContext, char const * a_pcText)
        {
            static_cast<Capture *>(a_pContext)->m_Debug += a_pcText;
        }
        bSMessageBoxSink  m_OldBox;
        bSDebugOutputSink m_OldDebug;
    };

    class FailRequestsFrom
    {
    public:
        // Works on the process-wide hook, which the destructor clears without restoring an earlier
        // one, so these objects must not be nested.
        explicit FailRequestsFrom(std::size_t a_Size) : m_Size(a_Size) { hpSetFailureHook(&Refuse, this); }
        ~FailRequestsFrom() { hpSetFailureHook(nullptr, nullptr); }

    private:
        static int Refuse(std::size_t a_Size, void * a_pUser)
        {
            return a_Size >= static_cast<FailRequestsFrom *>(a_pUser)->m_Size ? 1 : 0;
        }
        std::size_t m_Size;
    };

    // The bytes are copied because the offset need not be aligned: the upper guard of a 10-byte
    // block starts at offset 10. Negative offsets reach into the lower guard.
    TSU32 Word(void const * a_p, int a_iOffset)
    {
        TSU32 u32 = 0;
        std::memcpy(&u32, static_cast<TSU8 const *>(a_p) + a_iOffset, 4);
        return u32;
    }

    bool SameStatistics(bSMemoryStatistics const & a, bSMemoryStatistics const & b)
    {
        // Comparing raw bytes covers every field, including ones added later. Should the structure
        // ever contain padding, those bytes would take part as well.
        return std::memcmp(&a, &b, sizeof(a)) == 0;
    }
} // namespace

TEST(MemoryTracking, ATrackedBlockIsFramedByGuardWords)
{
    TrackingAdmin Admin;
    auto *        p = static_cast<TSU8 *>(Admin.Malloc(10, "Obj", "Func", "file.cpp", 12));
    ASSERT_NE(nullptr, p);
    bSAllocationItem const * pItem = Admin.FindAllocationItem(p);
    ASSERT_NE(nullptr, pItem);
    // The heap size is 16 + 10 + 16 = 42: lower guard, the caller's bytes, upper guard. The
    // caller's address therefore lies 16 bytes into the heap block.
    EXPECT_EQ(42u, pItem->m_u32HeapSize);
    EXPECT_EQ(10, pItem->m_iPtrSize);
    EXPECT_EQ(p - 16, pItem->m_pHeapAddress);
    EXPECT_EQ(p, pItem->m_pPtrAddress);
    EXPECT_EQ(bEMemoryAllocationType_Malloc, pItem->m_u8AllocationType);
    // Each side has four words, at offsets -16, -12, -8 and -4 below the block and at 10, 14, 18
    // and 22 above it. The upper guard follows the requested size without rounding, so an overrun
    // of one byte is already visible.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(0xBAADF00Du, Word(p, -16 + 4 * i));
        EXPECT_EQ(0xDEADC0DEu, Word(p, 10 + 4 * i));
    }
    EXPECT_EQ(bECheckPtr_Valid, Admin.CheckMemoryBlock(p));
    bSMemoryStatistics const All = Admin.GetMemoryStatistics(bEMemorySubSystem_All);
    EXPECT_EQ(10u, All.m_u32CurrentPtrBytes);
    EXPECT_EQ(42u, All.m_u32CurrentHeapBytes);
    EXPECT_EQ(1u, All.m_u32CurrentCount);
    Admin.Free(p);
    // After the free, p serves only as an address to look up; the memory behind it must not be
    // read.
    EXPECT_EQ(nullptr, Admin.FindAllocationItem(p));
    EXPECT_EQ(0u, Admin.GetMemoryStatistics(bEMemorySubSystem_All).m_u32CurrentCount);
}

TEST(MemoryTracking, CheckMemoryBlockOutcomes)
{
    TrackingAdmin Admin;
    // This admin keeps no records, so its block is a live address that the tracking admin does not
    // know.
    bCMemoryAdmin Untracked;
    void *        p      = Admin.Malloc(8);
    void *        pOther = Untracked.Malloc(8);
    EXPECT_EQ(bECheckPtr_Null, Admin.CheckMemoryBlock(nullptr));
    EXPECT_EQ(bECheckPtr_NotTracked, Admin.CheckMemoryBlock(pOther));
    // Records are found by the exact address handed out; an address inside a block counts as not
    // tracked.
    EXPECT_EQ(bECheckPtr_NotTracked, Admin.CheckMemoryBlock(static_cast<TSU8 *>(p) + 1));
    EXPECT_EQ(bECheckPtr_TrackingOff, Untracked.CheckMemoryBlock(pOther));
    EXPECT_EQ(nullptr, Untracked.FindAllocationItem(pOther));
    // False means here that there was no tracking to validate, and not that damage was found.
    EXPECT_FALSE(Untracked.ValidateAllAllocationItems(&Collect));
    Admin.Free(p);
    Untracked.Free(pOther);
}

TEST(MemoryTracking, DamagedGuardWordsAreReportedOncePerWord)
{
    struct Case
    {
        char const * m_pcName;
        int          m_iFirstByte; // relative to the caller's address
        int          m_iBytes;
        char const * m_pcBound;
        // The number of four-byte guard words that the write touches, which decides how many
        // report lines are expected.
        int          m_iBadWords;
    };
    // Bytes 10 to 25 cover all four upper words, bytes -8 to -1 the two lower words next to the
    // block, and a single byte damages one word.
    Case const arrCases[] = {
        {"one byte past the end", 10, 1, "<corrupted, upperbound>", 1},
        {"one byte before the start", -1, 1, "<corrupted, lowerbound>", 1},
        {"whole upper guard", 10, 16, "<corrupted, upperbound>", 4},
        {"two lower words", -8, 8, "<corrupted, lowerbound>", 2},
    };
    for (Case const & C : arrCases)
    {
        SCOPED_TRACE(C.m_pcName);
        TrackingAdmin Admin;
        Capture       Cap;
        auto *        p = static_cast<TSU8 *>(Admin.Malloc(10, "Obj", "Func", "file.cpp", 7));
        ASSERT_NE(nullptr, p);
        // The value 0x55 occurs in neither guard pattern, so each byte written is certain to
        // change its word.
        std::memset(p + C.m_iFirstByte, 0x55, C.m_iBytes);
        EXPECT_EQ(bECheckPtr_Corrupted, Admin.CheckMemoryBlock(p));
        EXPECT_TRUE(s_Lines.empty()); // CheckMemoryBlock reports nothing
        EXPECT_FALSE(Admin.ValidateAllocationItem(&Collect, Admin.FindAllocationItem(p)));
        // One line per bad word, each followed by the record's text.
        ASSERT_EQ(static_cast<std::size_t>(2 * C.m_iBadWords), s_Lines.size()) << Cap.Joined();
        EXPECT_EQ(C.m_iBadWords, Cap.Count(C.m_pcBound));
        EXPECT_EQ(C.m_iBadWords, Cap.Count(" Ptr Address    : "));
        EXPECT_NE(std::string::npos,
                  s_Lines[0].m_Text.find("| Ptr,HeapSize: 10, 42 bytes | ClsObj: Obj  #7 (file.cpp) | "
                                         "Alloctype: malloc | ID: 1 \n "));
        EXPECT_EQ(Admin.FindAllocationItem(p), s_Lines[0].m_pItem);

        s_Lines.clear();
        // The result says only that the validation ran: it is true although a block is damaged.
        // The damage is told by the last line, which counts blocks and not words, so four bad
        // words still make one item.
        EXPECT_TRUE(Admin.ValidateAllAllocationItems(&Collect));
        EXPECT_EQ("bCMemoryAdmin::ValidateAllAllocationItems - warning: 1 corrupted allocation items were found\n\n",
                  s_Lines.back().m_Text);
        EXPECT_EQ(nullptr, s_Lines.back().m_pItem);
        std::memset(p + C.m_iFirstByte, 0, C.m_iBytes); // keep the free quiet
        // With a callback set, lines from the check in Free go to s_Lines instead of the debugger
        // output, and the Capture clears them at the end of the pass.
        Admin.SetFreeCheckCallback(&Collect);
        Admin.Free(p);
    }
}

TEST(MemoryTracking, ItemTextDescribesTheRecord)
{
    TrackingAdmin Admin;
    Capture       Cap;
    // NewObject takes the function name before the object name, the reverse of Malloc; the
    // expected text shows Obj as the class object.
    void *        p = Admin.NewObject(20, "Func", "Obj", "src/a.cpp", 99);
    Admin.DumpAllocationItem(&Collect, Admin.FindAllocationItem(p));
    ASSERT_EQ(1u, s_Lines.size());
    std::string const & Text = s_Lines[0].m_Text;
    // The address differs from run to run, so only its prefix is checked and the remaining text is
    // searched for separately. The heap size is 20 + 32 = 52, or 0x34.
    EXPECT_EQ(0u, Text.find(" Ptr Address    : 0x"));
    EXPECT_NE(std::string::npos,
              Text.find(" \n PtrBlockSize   : 0x00000014 (20 Bytes) \n HeapBlockSize  : 0x00000034 (52 "
                        "Bytes) \n Classobject    : Obj  #99 (src/a.cpp) \n Allocationtype : new \n "
                        "Allocation ID  : 1"))
        << Text;
    // Nothing without a callback.
    Admin.DumpAllocationItem(nullptr, Admin.FindAllocationItem(p));
    Admin.Free(p);
}

TEST(MemoryTracking, FreeChecksTheGuardsReportsDamageAndStillFrees)
{
    TrackingAdmin Admin;
    Capture       Cap;
    auto *        p = static_cast<TSU8 *>(Admin.Malloc(10, "Obj", "Func", "file.cpp", 3));
    // Offset 10 is the first byte after the block and thus the first of the upper guard.
    p[10]           = 0;
    // Without a callback of its own the lines go to the debugger output.
    Admin.Free(p);
    EXPECT_NE(std::string::npos, Cap.m_Debug.find("<corrupted, upperbound>"));
    // Damage does not stop the free: the record is gone and the live count is back to zero.
    EXPECT_EQ(0u, Admin.GetMemoryStatistics(bEMemorySubSystem_All).m_u32CurrentCount);

    Admin.SetFreeCheckCallback(&Collect);
    p     = static_cast<TSU8 *>(Admin.Malloc(10, "Obj", "Func", "file.cpp", 3));
    // Offset -1 is the last byte of the lower guard, directly before the caller's data.
    p[-1] = 0;
    Admin.Free(p);
    EXPECT_EQ(1, Cap.Count("<corrupted, lowerbound>"));
    // An intact block is freed without a word.
    s_Lines.clear();
    Admin.Free(Admin.Malloc(10));
    EXPECT_TRUE(s_Lines.empty());
}

TEST(MemoryTracking, ForeignAndDoubleFreesChangeNothing)
{
    TrackingAdmin Admin;
    Capture       Cap;
    void *        pKept = Admin.Malloc(24);
    void *        p     = Admin.Malloc(40);
    Admin.Free(p);
    // Taken after the regular free, so the three bad frees that follow must leave every field as
    // it is here, the accumulated ones included.
    bSMemoryStatistics const Before = Admin.GetMemoryStatistics(bEMemorySubSystem_All);
    // The record went away with the first free, so the address is unknown now and the call is
    // ignored without touching the heap.
    Admin.Free(p); // double free
    void * pForeign = std::malloc(16);
    Admin.Free(pForeign); // never handed out by this admin
    // An address inside a live block has no record of its own, so the block around it must stay
    // allocated and intact.
    Admin.Free(static_cast<TSU8 *>(pKept) + 4);
    EXPECT_TRUE(SameStatistics(Before, Admin.GetMemoryStatistics(bEMemorySubSystem_All)));
    EXPECT_EQ(bECheckPtr_Valid, Admin.CheckMemoryBlock(pKept));
    EXPECT_TRUE(Cap.m_Boxes.empty());
    std::free(pForeign);
    Admin.Free(pKept);
}

TEST(MemoryTracking, SitesAreSharedByFunctionFileAndLineAndKeepTheFirstObjectName)
{
    TrackingAdmin Admin;
    void *        a = Admin.Malloc(10, "First", "Func", "file.cpp", 40);
    // The object name is not part of a site's identity: this block joins the site of the first
    // one, which keeps the name "First".
    void *        b = Admin.Malloc(30, "Second", "Func", "file.cpp", 40);
    void *        c = Admin.Malloc(5, "First", "Func", "file.cpp", 41);  // another line
    void *        d = Admin.Malloc(5, "First", "Other", "file.cpp", 40); // another function
    void *        e = Admin.Malloc(5, nullptr, nullptr, nullptr, -1);    // no site information
    ASSERT_EQ(Admin.FindAllocationItem(a)->m_pSummery, Admin.FindAllocationItem(b)->m_pSummery);
    bSAllocationSummery const * pSite = Admin.FindAllocationItem(a)->m_pSummery;
    EXPECT_STREQ("First", pSite->m_acObjectName);
    EXPECT_EQ(2u, pSite->m_u32ItemCount);
    EXPECT_EQ(40u, pSite->m_u32Footprint);
    // Two blocks with 32 guard bytes each: 42 + 62 = 104, against 40 bytes requested by the
    // caller.
    EXPECT_EQ(104u, pSite->m_u32HeapFootprint);
    EXPECT_EQ(2u, pSite->m_u32SmallAllocs);
    EXPECT_NE(pSite, Admin.FindAllocationItem(c)->m_pSummery);
    EXPECT_NE(pSite, Admin.FindAllocationItem(d)->m_pSummery);
    // Chains by line / 4: lines 40 and 41 share chain 10; line -1 is chain 1023.
    int iInChain10 = 0;
    for (bSAllocationSummery const * p = Admin.GetAllocationSummery(10); p; p = p->m_pNext)
        ++iInChain10;
    EXPECT_EQ(3, iInChain10);
    // Taken as unsigned, line -1 is 0xFFFFFFFF; divided by 4 that is 0x3FFFFFFF, whose low ten
    // bits are 1023. Missing names are stored as "-".
    bSAllocationSummery const * pNone = Admin.GetAllocationSummery(1023);
    ASSERT_NE(nullptr, pNone);
    EXPECT_STREQ("-", pNone->m_acSourceFile);
    EXPECT_STREQ("-", pNone->m_acObjectName);
    // Valid chain indexes are 0 to 1023, and anything outside gives null instead of reading past
    // the table.
    EXPECT_EQ(nullptr, Admin.GetAllocationSummery(1024));
    EXPECT_EQ(nullptr, Admin.GetAllocationSummery(-1));
    EXPECT_EQ(1024, Admin.GetAllocationSummeryHashSize());
    // Counts the bytes the callers asked for, without guards: 10 + 30 + 5 + 5 + 5 = 55.
    EXPECT_EQ(55u, Admin.GetTotalNumAllocatedBytes());
    for (void * p : {a, b, c, d, e})
        Admin.Free(p);
    // A site whose blocks are gone stays, with zero counts.
    EXPECT_EQ(0u, pSite->m_u32ItemCount);
    EXPECT_EQ(0u, Admin.GetTotalNumAllocatedBytes());
}

TEST(MemoryTracking, LongSiteTextsAreCutAt254Characters)
{
    TrackingAdmin     Admin;
    std::string const Long(400, 'x');
    void *            a = Admin.Malloc(1, Long.c_str(), Long.c_str(), Long.c_str(), 5);
    // Texts equal in their first 254 characters name the same site.
    std::string const           Other = Long.substr(0, 254) + "yyy";
    void *                      b     = Admin.Malloc(1, "o", Other.c_str(), Other.c_str(), 5);
    bSAllocationSummery const * pSite = Admin.FindAllocationItem(a)->m_pSummery;
    EXPECT_EQ(254u, std::strlen(pSite->m_acSourceFile));
    EXPECT_EQ(254u, std::strlen(pSite->m_acObjectName));
    EXPECT_EQ(pSite, Admin.FindAllocationItem(b)->m_pSummery);
    Admin.Free(a);
    Admin.Free(b);
}

TEST(MemoryTracking, BlocksAreAttributedToTheCurrentSubsystem)
{
    TrackingAdmin Admin;
    void *        pGlobal = Admin.Malloc(10);
    void *        pAudio  = nullptr;
    {
        // The guard names no admin. It tags the current thread, and this local admin reads the
        // same tag when it attributes a block.
        bCMemoryGuard Guard(bEMemorySubSystem_Audio);
        pAudio = Admin.Malloc(100);
    }
    EXPECT_EQ(10u, Admin.GetMemoryStatistics(bEMemorySubSystem_Global).m_u32CurrentPtrBytes);
    EXPECT_EQ(100u, Admin.GetMemoryStatistics(bEMemorySubSystem_Audio).m_u32CurrentPtrBytes);
    // The All entry holds the sum over the subsystems: 10 + 100.
    EXPECT_EQ(110u, Admin.GetMemoryStatistics(bEMemorySubSystem_All).m_u32CurrentPtrBytes);
    EXPECT_EQ(static_cast<TSU32>(bEMemorySubSystem_Audio),
              Admin.FindAllocationItem(pAudio)->m_pSummery->m_u32SubSystem);
    // Out-of-range subsystems give zeros.
    bSMemoryStatistics const Bad = Admin.GetMemoryStatistics(static_cast<bEMemorySubSystem>(16));
    EXPECT_EQ(0u, Bad.m_u32CurrentCount);
    Admin.Free(pAudio);
    // The block was freed after the guard had ended, yet Audio is debited: the subsystem comes
    // from the block's site and not from the tag current at the free.
    EXPECT_EQ(0u, Admin.GetMemoryStatistics(bEMemorySubSystem_Audio).m_u32CurrentPtrBytes);
    EXPECT_EQ(100u, Admin.GetMemoryStatistics(bEMemorySubSystem_Audio).m_u32PeakPtrBytes);
    Admin.Free(pGlobal);
}

TEST(MemoryTracking, ReallocMovesTheRecordAndKeepsTheStatisticsRight)
{
    TrackingAdmin Admin;
    auto *        p = static_cast<TSU8 *>(Admin.Malloc(100, "Obj", "Func", "file.cpp", 8));
    for (int i = 0; i < 100; ++i)
        p[i] = static_cast<TSU8>(i);
    bSAllocationSummery const * pSite = Admin.FindAllocationItem(p)->m_pSummery;
    // The names passed here do not move the block to another site; it stays charged to the place
    // that first allocated it.
    auto *                      q     = static_cast<TSU8 *>(Admin.Realloc(p, 1000, "Other", "Other", "other.cpp", 1));
    ASSERT_NE(nullptr, q);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(static_cast<TSU8>(i), q[i]);
    bSAllocationItem const * pItem = Admin.FindAllocationItem(q);
    ASSERT_NE(nullptr, pItem);
    // The heap may grow the block in place. Then p is still the tracked address, and expecting it
    // to be unknown would be wrong.
    if (q != p)
    {
        EXPECT_EQ(nullptr, Admin.FindAllocationItem(p));
    }
    EXPECT_EQ(1032u, pItem->m_u32HeapSize);
    EXPECT_EQ(bEMemoryAllocationType_Realloc, pItem->m_u8AllocationType);
    // A reallocation takes a fresh ID, so the block counts as newer than others allocated before
    // it.
    EXPECT_EQ(2u, pItem->m_u32AllocationID);
    EXPECT_EQ(pSite, pItem->m_pSummery); // still the site that made it
    EXPECT_EQ(bECheckPtr_Valid, Admin.CheckMemoryBlock(q));
    EXPECT_EQ(1000u, pSite->m_u32Footprint);
    // The size class is counted anew on a resize: at 100 bytes the block was a small allocation,
    // at 1000 it is a free-list one, and the old class must be reduced.
    EXPECT_EQ(0u, pSite->m_u32SmallAllocs);
    EXPECT_EQ(1u, pSite->m_u32FreeListAllocs);
    bSMemoryStatistics const All = Admin.GetMemoryStatistics(bEMemorySubSystem_All);
    EXPECT_EQ(1u, All.m_u32CurrentCount);
    EXPECT_EQ(1000u, All.m_u32CurrentPtrBytes);
    EXPECT_EQ(1032u, All.m_u32CurrentHeapBytes);
    EXPECT_EQ(1000u, All.m_u32AccumulatedPtrBytes); // 100 + the growth of 900
    // A reallocation changes the size of an existing block, so it does not count as another
    // allocation even though it used up an ID.
    EXPECT_EQ(1u, All.m_u32AccumulatedCount);

    // Shrinking lowers the current bytes, keeps the peak and accumulates nothing.
    q = static_cast<TSU8 *>(Admin.Realloc(q, 50));
    ASSERT_NE(nullptr, q);
    EXPECT_EQ(bECheckPtr_Valid, Admin.CheckMemoryBlock(q));
    bSMemoryStatistics const After = Admin.GetMemoryStatistics(bEMemorySubSystem_All);
    EXPECT_EQ(50u, After.m_u32CurrentPtrBytes);
    EXPECT_EQ(1000u, After.m_u32PeakPtrBytes);
    EXPECT_EQ(1000u, After.m_u32AccumulatedPtrBytes);
    // At 50 bytes the block is back in the small class, while the site's maximum footprint keeps
    // the earlier 1000.
    EXPECT_EQ(1u, pSite->m_u32SmallAllocs);
    EXPECT_EQ(1000u, pSite->m_u32MaxFootprint);
    Admin.Free(q);
    // Realloc of null is a tracked allocation.
    void * r = Admin.Realloc(nullptr, 12);
    EXPECT_EQ(bECheckPtr_Valid, Admin.CheckMemoryBlock(r));
    Admin.Free(r);
}

TEST(MemoryTracking, ReallocOfABlockItDidNotMakeFailsAndLeavesItAlone)
{
    TrackingAdmin Admin;
    Capture       Cap;
    auto *        pForeign = static_cast<char *>(std::malloc(32));
    std::strcpy(pForeign, "still here");
    void *                   pKept  = Admin.Malloc(8);
    bSMemoryStatistics const Before = Admin.GetMemoryStatistics(bEMemorySubSystem_All);
    // The address has no record, so its size and origin are unknown. The call must refuse it
    // before touching the memory and leave the block with its owner.
    EXPECT_EQ(nullptr, Admin.Realloc(pForeign, 64));
    ASSERT_EQ(1u, Cap.m_Boxes.size());
    EXPECT_EQ("Memory error: bCMemoryAdmin::ReallocatePure error: bCMemoryAdmin::ReallocPure - Requested memory is not "
              "in internal memory pool",
              Cap.m_Boxes[0]);
    EXPECT_STREQ("still here", pForeign);
    bSMemoryStatistics const After = Admin.GetMemoryStatistics(bEMemorySubSystem_All);
    EXPECT_EQ(Before.m_u32CurrentPtrBytes, After.m_u32CurrentPtrBytes);
    EXPECT_EQ(Before.m_u32CurrentCount, After.m_u32CurrentCount);
    std::free(pForeign);
    Admin.Free(pKept);
}

TEST(MemoryTracking, FailuresReturnNullAndKeepTheOldBlock)
{
    TrackingAdmin Admin;
    Capture       Cap;
    auto *        p = static_cast<TSU8 *>(Admin.Malloc(16, "Obj", "Func", "file.cpp", 4));
    std::memset(p, 0x11, 16);
    bSMemoryStatistics const Before = Admin.GetMemoryStatistics(bEMemorySubSystem_All);
    {
        // Realloc is called before Malloc, which fixes the order of the two boxes examined below.
        FailRequestsFrom Fail(1000);
        EXPECT_EQ(nullptr, Admin.Realloc(p, 5000));
        EXPECT_EQ(nullptr, Admin.Malloc(5000, "Big", "Func", "big.cpp", 9));
    }
    ASSERT_EQ(2u, Cap.m_Boxes.size());
    EXPECT_EQ("Memory error: bCMemoryAdmin::ReallocatePure error: bCMemoryAdmin::ReallocPure - Reallocation failed. "
              "Out of memory.",
              Cap.m_Boxes[0]);
    EXPECT_EQ(
        "Memory error: bCMemoryAdmin::AllocatePure error: bCMemoryAdmin::AllocatePure - Allocation failed. Out of "
        "memory.",
        Cap.m_Boxes[1]);
    // The old block must keep its guards and its record, because the caller still owns it after
    // the failure.
    EXPECT_EQ(bECheckPtr_Valid, Admin.CheckMemoryBlock(p));
    EXPECT_EQ(0x11, p[15]);
    // A failed call must not leave traces even in the peak or accumulated figures, so statistics
    // may change only once the heap has delivered.
    EXPECT_TRUE(SameStatistics(Before, Admin.GetMemoryStatistics(bEMemorySubSystem_All)));
    // The site of the failed allocation stays, with nothing in it.
    bSAllocationSummery const * pSite = Admin.GetAllocationSummery(2);
    ASSERT_NE(nullptr, pSite);
    EXPECT_STREQ("big.cpp", pSite->m_acSourceFile);
    EXPECT_EQ(0u, pSite->m_u32ItemCount);
    // A size that cannot carry its guards fails instead of wrapping.
    EXPECT_EQ(nullptr, Admin.Malloc(0xFFFFFFF0u));
    Admin.Free(p);
}

TEST(MemoryTracking, RecordsComeInBlocksAndAreReused)
{
    TrackingAdmin       Admin;
    std::vector<void *> Blocks;
    // Sizes run from 0 to 6, so blocks of zero bytes are tracked and guarded too. The line numbers
    // 0 to 2 spread the 600 blocks over three sites.
    for (int i = 0; i < 600; ++i)
        Blocks.push_back(Admin.Malloc(static_cast<TSU32>(i % 7), "Obj", "Func", "file.cpp", i % 3));
    for (void * p : Blocks)
        EXPECT_EQ(bECheckPtr_Valid, Admin.CheckMemoryBlock(p));
    EXPECT_EQ(600u, Admin.GetMemoryStatistics(bEMemorySubSystem_All).m_u32CurrentCount);
    // Freeing every other block first removes records from the middle of the set; the remaining
    // ones must still be found and valid.
    for (std::size_t i = 0; i < Blocks.size(); i += 2)
        Admin.Free(Blocks[i]);
    for (std::size_t i = 1; i < Blocks.size(); i += 2)
        EXPECT_EQ(bECheckPtr_Valid, Admin.CheckMemoryBlock(Blocks[i]));
    for (std::size_t i = 1; i < Blocks.size(); i += 2)
        Admin.Free(Blocks[i]);
    bSMemoryStatistics const All = Admin.GetMemoryStatistics(bEMemorySubSystem_All);
    EXPECT_EQ(0u, All.m_u32CurrentCount);
    EXPECT_EQ(0u, All.m_u32CurrentHeapBytes);
    // Peak and accumulated counts are both 600 because no block was freed until all had been
    // allocated.
    EXPECT_EQ(600u, All.m_u32PeakCount);
    EXPECT_EQ(600u, All.m_u32AccumulatedCount);
}

TEST(MemoryTracking, ArrayCountIsMinusOneForATrackedBlockNotMadeAsArray)
{
    TrackingAdmin Admin;
    void *        pArray = Admin.NewObjectArray(16, 3);
    EXPECT_EQ(3, Admin.GetArrayBlockCount(pArray));
    auto * pPlain = static_cast<TSU8 *>(Admin.Malloc(64));
    // GetArrayBlockCount steps back over the array header from the address it is given. Adding the
    // header size first makes it arrive at the start of this plain block, whose record says
    // malloc, so the answer is -1 instead of whatever bytes lie there.
    EXPECT_EQ(-1, Admin.GetArrayBlockCount(pPlain + bCMemoryAdmin::ms_u32ArrayHeaderSize));
    Admin.DeleteObjectArray(pArray);
    Admin.Free(pPlain);
    EXPECT_EQ(0u, Admin.GetMemoryStatistics(bEMemorySubSystem_All).m_u32CurrentCount);
}

TEST(MemoryTracking, HeapStatisticsText)
{
    TrackingAdmin Admin;
    Capture       Cap;
    void *        a = Admin.Malloc(10);
    void *        b = Admin.Malloc(100);
    // With b gone, the current part shows only a: 10 bytes, 42 on the heap and 32 of overhead.
    // Peaks and sums still include b: 10 + 100 = 110 and 42 + 132 = 174.
    Admin.Free(b);
    Admin.DumpHeapStatistics(&Collect);
    // The whole report arrives as a single callback line with embedded line breaks.
    ASSERT_EQ(1u, s_Lines.size());
    EXPECT_EQ("\nCurrent:\nNumber of elements allocated         :    1\nMemory allocated by application      :    10 "
              "bytes\nMemory allocated total (heap)        :    42 bytes\nHeapprofiler overhead                :    "
              "32 bytes\n\nPeaks:\nMaximum of allocated elements        :    2\nMaximum memory allocation            "
              ":    110 bytes\nMaximum heap memory allocation       :    174 bytes\n\nSummary:\nAllocated elements "
              "accumulated       :    2\nMemory allocation accumulated        :    110 bytes\nHeap memory allocation "
              "(accumulated) :    174 bytes\n",
              s_Lines[0].m_Text);
    Admin.Free(a);
}

TEST(MemoryTracking, SubsystemTablePrintsZeroSharesWhenNothingIsLive)
{
    TrackingAdmin Admin;
    Capture       Cap;
    Admin.DumpStatisticsBySubSystem(&Collect);
    ASSERT_EQ(17u, s_Lines.size()); // header, 14 subsystems, totals, DebugHeap
    EXPECT_EQ(0u, s_Lines[0].m_Text.find("SubSystem | Number of elements allocated |"));
    EXPECT_NE(std::string::npos, s_Lines[0].m_Text.find("\nName      | Current | % | Peak |"));
    // With no live blocks each share would be zero divided by zero, so the table must print 0.00%
    // instead. None has no row, which puts Global at index 1.
    EXPECT_EQ("Global|0| 0.00%|0|0|0| 0.00%|0|0|0| 0.00%|0|0|0| 0.00%\n", s_Lines[1].m_Text);
    EXPECT_EQ("GUI v3.0|0| 0.00%|0|0|0| 0.00%|0|0|0| 0.00%|0|0|0| 0.00%\n", s_Lines[14].m_Text);
    EXPECT_EQ("DebugHeap|0|-|-|-|0|-|-|-|0|-|-|-|0|-\n", s_Lines[16].m_Text);
    EXPECT_EQ(std::string::npos, Cap.Joined().find("nan"));
}

TEST(MemoryTracking, SubsystemTableSharesAndBookkeepingCost)
{
    TrackingAdmin Admin;
    Capture       Cap;
    void *        a = Admin.Malloc(30, "A", "F", "a.cpp", 1);
    void *        b = nullptr;
    {
        bCMemoryGuard Guard(bEMemorySubSystem_Mesh);
        b = Admin.Malloc(10, "B", "F", "b.cpp", 2);
    }
    Admin.DumpStatisticsBySubSystem(&Collect);
    ASSERT_EQ(17u, s_Lines.size());
    // The shares are relative to the totals row: 30 of 40 bytes is 75%, 62 of 104 heap bytes is
    // 59.62%, and 32 of 64 overhead bytes is 50%.
    EXPECT_EQ("Global|1|50.00%|1|1|30|75.00%|30|30|62|59.62%|62|62|32|50.00%\n", s_Lines[1].m_Text);
    // Row indexes match the enum values, so Mesh is found at 6.
    EXPECT_EQ("Mesh|1|50.00%|1|1|10|25.00%|10|10|42|40.38%|42|42|32|50.00%\n", s_Lines[6].m_Text);
    // The separator and the totals come as one callback line, which is why the table has 17 lines
    // and not 18.
    EXPECT_EQ("--|--|--|--|--|--|--|--|--|--|--|--|--|--|--\nAll|2|100%|2|2|40|100%|40|40|104|100%|104|104|64|100%\n",
              s_Lines[15].m_Text);
    // Two sites and two records: 816*2 + 36*2 = 1704, plus 16 per entry.
    EXPECT_EQ("DebugHeap|4|-|-|-|1704|-|-|-|1768|-|-|-|64|-\n", s_Lines[16].m_Text);
    Admin.Free(a);
    Admin.Free(b);
}

TEST(MemoryTracking, SiteTableListsLiveSitesOnly)
{
    TrackingAdmin Admin;
    Capture       Cap;
    void *        a = Admin.Malloc(30, "Obj", "Func", "a.cpp", 1);
    // This site stays in the tables with zero counts, but it has no live block and so gets no row.
    Admin.Free(Admin.Malloc(5, "Gone", "Func", "b.cpp", 2));
    Admin.DumpStatisticsByItem(&Collect);
    ASSERT_EQ(2u, s_Lines.size());
    EXPECT_EQ("SubSystem | Object | Function | File | Line | Item count | Ptr size | Heap size | Heap overhead | Debug "
              "heap size \n",
              s_Lines[0].m_Text);
    // The last column adds the bookkeeping to the heap size: 62 + 816 for the site + 36 for one
    // record = 914.
    EXPECT_EQ("Global|Obj|Func|a.cpp|1|1|30|62|32|914 \n", s_Lines[1].m_Text);
    Admin.Free(a);
}

TEST(MemoryTracking, TopTenSortsByValueAndRespectsTheCapacity)
{
    TrackingAdmin       Admin;
    std::vector<void *> Blocks;
    // Sites at lines 1..5 with footprints 100, 5000, 300, 70000 (two blocks), 20.
    Blocks.push_back(Admin.Malloc(100, "o", "f", "src/a.cpp", 1));
    Blocks.push_back(Admin.Malloc(5000, "o", "f", "src/b.cpp", 2));
    Blocks.push_back(Admin.Malloc(300, "o", "f", "lib/c.cpp", 3));
    Blocks.push_back(Admin.Malloc(35000, "o", "f", "src/d.cpp", 4));
    Blocks.push_back(Admin.Malloc(35000, "o", "f", "src/d.cpp", 4));
    Blocks.push_back(Admin.Malloc(20, "o", "f", "lib/e.cpp", 5));

    bSAllocationSummery arrTop[10];
    // The result is the number of entries filled in, five here, so slots beyond it must not be
    // read.
    ASSERT_EQ(5, Admin.GetSummeryFootprintTopTen(arrTop, 10));
    TSU32 const arrExpected[] = {70000, 5000, 300, 100, 20};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(arrExpected[i], arrTop[i].m_u32Footprint) << i;
    // With room for two, only the best two are written, and the order is still right: the site
    // with two blocks comes first.
    ASSERT_EQ(2, Admin.GetSummeryItemCountTopTen(arrTop, 2));
    EXPECT_EQ(2u, arrTop[0].m_u32ItemCount);
    EXPECT_EQ(0, Admin.GetSummeryFootprintTopTen(arrTop, 0));

    // The last argument selects sites by their source file; the two under lib/ come back ordered
    // by footprint, 300 before 20.
    ASSERT_EQ(2, Admin.GetSummeryObservedTopTen(arrTop, 10, "lib/"));
    EXPECT_STREQ("lib/c.cpp", arrTop[0].m_acSourceFile);
    EXPECT_STREQ("lib/e.cpp", arrTop[1].m_acSourceFile);
    bSAllocationSummery Untouched{};
    // A marker value: it shows afterwards that a call without a filter text returned 0 and wrote
    // nothing to the array.
    Untouched.m_u32Footprint = 12345;
    arrTop[0]                = Untouched;
    EXPECT_EQ(0, Admin.GetSummeryObservedTopTen(arrTop, 10, nullptr));
    EXPECT_EQ(12345u, arrTop[0].m_u32Footprint);

    TSU32 u32Small = 0, u32FreeList = 0, u32Heap = 0;
    // All five sites are returned although only three made small allocations, since sites with a
    // zero count still fill free places. The last argument receives the sum over all sites: blocks
    // of 100, 300 and 20 bytes.
    EXPECT_EQ(5, Admin.GetSummerySmallAllocTopTen(arrTop, 10, u32Small));
    EXPECT_EQ(3, Admin.GetSummeryFreeListAllocTopTen(arrTop, 3, u32FreeList));
    EXPECT_EQ(2u, arrTop[0].m_u32FreeListAllocs); // the site with two 35000-byte blocks
    // The total is independent of the capacity: one entry is returned, while the sum stays 0
    // because no block here falls into this class.
    EXPECT_EQ(1, Admin.GetSummeryHeapAllocTopTen(arrTop, 1, u32Heap));
    EXPECT_EQ(3u, u32Small);
    EXPECT_EQ(3u, u32FreeList);
    EXPECT_EQ(0u, u32Heap);

    // Grow keys are net changes: a site that shrank since the snapshot ranks
    // below one that did not change, instead of wrapping to the top.
    Admin.MakeSummeryItemGrowSnapshot();
    Admin.Free(Blocks[1]); // b.cpp: -5000
    // The final loop frees everything in the vector; a null entry is ignored there, whereas the
    // stale address would be a double free.
    Blocks[1] = nullptr;
    Blocks.push_back(Admin.Malloc(10, "o", "f", "src/a.cpp", 1)); // a.cpp: +10
    ASSERT_EQ(5, Admin.GetSummeryFootprintGrowTopTen(arrTop, 10));
    EXPECT_STREQ("src/a.cpp", arrTop[0].m_acSourceFile);
    EXPECT_EQ(10, arrTop[0].m_iGrowSize);
    EXPECT_STREQ("src/b.cpp", arrTop[4].m_acSourceFile);
    // The site has no live blocks left but is still ranked. Sorted as unsigned, -5000 would look
    // like a value above four billion and come first.
    EXPECT_EQ(-5000, arrTop[4].m_iGrowSize);
    ASSERT_EQ(5, Admin.GetSummeryItemCountGrowTopTen(arrTop, 10));
    EXPECT_EQ(-1, arrTop[4].m_iGrowCount);
    ASSERT_EQ(5, Admin.GetSummeryMaxFootprintTopTen(arrTop, 10));
    EXPECT_EQ(70000u, arrTop[0].m_u32MaxFootprint);
    for (void * p : Blocks)
        Admin.Free(p);

    bCMemoryAdmin Untracked;
    EXPECT_EQ(0, Untracked.GetSummeryFootprintTopTen(arrTop, 10));
}

TEST(MemoryTracking, GrowLinesFollowTheSnapshot)
{
    TrackingAdmin Admin;
    Capture       Cap;
    void *        a = Admin.Malloc(64, "Obj", "Func", "file.cpp", 21);
    Admin.DumpGrowSize();
    // Without a snapshot, growth is measured from the start, so the whole 64 bytes appear.
    EXPECT_EQ("file.cpp(21) : Func => Obj [64]\n", Cap.m_Debug);
    Admin.MakeSummeryItemGrowSnapshot();
    Cap.m_Debug.clear();
    Admin.DumpGrowSize();
    // Sites whose footprint is unchanged since the snapshot are left out, so an idle program
    // prints nothing.
    EXPECT_EQ("", Cap.m_Debug);
    Admin.Free(a);
    Admin.DumpGrowSize();
    EXPECT_EQ("file.cpp(21) : Func => Obj [-64]\n", Cap.m_Debug);

    // Resetting one subsystem clears its statistics and its sites only.
    void * b = Admin.Malloc(8, "Obj", "Func", "file.cpp", 21);
    Admin.ResetGrowSizeAndCount(bEMemorySubSystem_Mesh);
    // The snapshot affected only the sites: the subsystem count still includes the first
    // allocation, giving +1 - 1 + 1 = 1. Resetting Mesh has not touched it either.
    EXPECT_EQ(1, Admin.GetMemoryStatistics(bEMemorySubSystem_Global).m_iGrowCount);
    Admin.ResetGrowSizeAndCount(bEMemorySubSystem_Global);
    EXPECT_EQ(0, Admin.GetMemoryStatistics(bEMemorySubSystem_Global).m_iGrowCount);
    // The All entry is kept separately and is not reduced when a single subsystem is reset.
    EXPECT_EQ(1, Admin.GetMemoryStatistics(bEMemorySubSystem_All).m_iGrowCount); // +1 -1 +1
    Cap.m_Debug.clear();
    Admin.DumpGrowSize();
    // The site stood at -64 + 8 = -56 before the reset; an empty output shows that resetting
    // Global cleared its sites as well.
    EXPECT_EQ("", Cap.m_Debug);
    Admin.ResetGrowSizeAndCount(bEMemorySubSystem_All);
    EXPECT_EQ(0, Admin.GetMemoryStatistics(bEMemorySubSystem_All).m_iGrowSize);
    Admin.Free(b);
}

TEST(MemoryTracking, ItemSummaryGroupsBlocksBySite)
{
    TrackingAdmin Admin;
    Capture       Cap;
    auto *        a = static_cast<TSU8 *>(Admin.Malloc(10, "A", "F", "a.cpp", 1));
    void *        b = Admin.Malloc(20, "A", "F", "a.cpp", 1);
    void *        c = Admin.Malloc(5, "C", "F", "c.cpp", 2);
    a[10]           = 0; // damage one block of site a
    ASSERT_TRUE(Admin.CollectItemSummary(&Collect));
    std::string const All = Cap.Joined();
    EXPECT_NE(std::string::npos, All.find("Object: 'A' at line:1 <a.cpp>: |"));
    // Both blocks of the site are summed, the damaged one included: 42 + 52 = 94 heap bytes for 30
    // requested.
    EXPECT_NE(std::string::npos, All.find("  Summary: Allocs: 2, Invalid: 1, Heapsize: 94, Ptrsize: 30 \n|"));
    EXPECT_NE(std::string::npos, All.find("Object: 'C' at line:2 <c.cpp>: |"));
    EXPECT_NE(std::string::npos, All.find("  Summary: Allocs: 1, Invalid: 0, Heapsize: 37, Ptrsize: 5 \n|"));
    EXPECT_EQ(1, Cap.Count("<corrupted, upperbound>"));
    // Checked first because the indexes below count back from the end and would wrap around on a
    // shorter list.
    ASSERT_GE(s_Lines.size(), 4u);
    std::size_t const n = s_Lines.size();
    EXPECT_EQ("\n", s_Lines[n - 4].m_Text);
    EXPECT_EQ("---------------------------------------------------------------------", s_Lines[n - 3].m_Text);
    EXPECT_EQ("Last allocated entries", s_Lines[n - 2].m_Text);
    EXPECT_EQ("\n", s_Lines[n - 1].m_Text);
    EXPECT_FALSE(Admin.CollectItemSummary(nullptr));
    // 0xDE is the lowest byte of 0xDEADC0DE and is stored first on a little-endian machine, so
    // this makes the guard whole again and the free reports nothing.
    a[10] = 0xDE; // repair
    Admin.Free(a);
    Admin.Free(b);
    Admin.Free(c);
}

TEST(MemoryTracking, ItemSummaryDiffReportsOnlyNewerBlocks)
{
    TrackingAdmin Admin;
    Capture       Cap;
    void *        a = Admin.Malloc(10, "A", "F", "a.cpp", 1);
    // The first call starts from allocation count 0 and therefore reports every live block.
    ASSERT_TRUE(Admin.CollectItemSummaryDiff(&Collect));
    EXPECT_EQ(1, Cap.Count("Object: 'A'"));
    EXPECT_EQ(1, Cap.Count("Last allocated entries since AllocCount: 0 "));
    s_Lines.clear();
    // The previous call moved the mark to ID 1, so the still living block is no longer new. Calls
    // thus depend on each other, and each report covers only the time since the one before.
    ASSERT_TRUE(Admin.CollectItemSummaryDiff(&Collect));
    EXPECT_EQ(0, Cap.Count("Object:"));
    EXPECT_EQ(1, Cap.Count("  Summary: Allocs: 0, Invalid: 0, Heapsize: 0, Ptrsize: 0 \n"));
    EXPECT_EQ(1, Cap.Count("Last allocated entries since AllocCount: 1 "));
    void * b = Admin.Malloc(10, "B", "F", "b.cpp", 2);
    s_Lines.clear();
    ASSERT_TRUE(Admin.CollectItemSummaryDiff(&Collect));
    EXPECT_EQ(0, Cap.Count("Object: 'A'"));
    EXPECT_EQ(1, Cap.Count("Object: 'B'"));
    Admin.Free(a);
    Admin.Free(b);
}

TEST(MemoryTracking, LeakReportNamesEveryLiveBlock)
{
    TrackingAdmin Admin;
    Capture       Cap;
    // The leak text goes to the debugger output, so it appears even without a callback.
    Admin.DumpLeakReport(nullptr);
    EXPECT_EQ("bCMemoryAdmin::DumpLeakReport -> No leaks detected!\n", Cap.m_Debug);
    void * a = Admin.Malloc(48, "Leaky", "Make", "leak.cpp", 77);
    Cap.m_Debug.clear();
    Admin.DumpLeakReport(&Collect);
    EXPECT_NE(std::string::npos, Cap.m_Debug.find("leak.cpp(77) : Make => Leaky [48]\n")) << Cap.m_Debug;
    EXPECT_EQ(std::string::npos, Cap.m_Debug.find("No leaks"));
    // The callback given to the leak report receives only the findings about damaged guards, not
    // the list of leaks.
    EXPECT_TRUE(s_Lines.empty()); // the block is intact
    Admin.Free(a);
}

TEST(MemoryTracking, DestroyReportsLeaksAndReleasesTheBookkeeping)
{
    // Declared outside the admin's scope, so it also collects what the admin writes while being
    // destroyed.
    Capture Cap;
    void *  pLeak = nullptr;
    {
        TrackingAdmin Admin;
        pLeak = Admin.Malloc(16, "Leaky", "Make", "leak.cpp", 5);
        Admin.Destroy();
        EXPECT_NE(std::string::npos, Cap.m_Debug.find("leak.cpp(5) : Make => Leaky [16]\n"));
        // After Destroy the admin no longer tracks and its records are gone, so even the address
        // of the leaked block is unknown to it.
        EXPECT_FALSE(Admin.IsTracking());
        EXPECT_EQ(nullptr, Admin.FindAllocationItem(pLeak));
    }
    // The block itself belongs to its owner, who may still give it back.
    std::free(static_cast<TSU8 *>(pLeak) - 16);
}

TEST(MemoryTracking, UntrackedAdminFindsNothing)
{
    bCMemoryAdmin Admin;
    Capture       Cap;
    void *        p = Admin.Malloc(10);
    EXPECT_EQ(0u, Admin.GetMemoryStatistics(bEMemorySubSystem_All).m_u32CurrentCount);
    EXPECT_EQ(0u, Admin.GetTotalNumAllocatedBytes());
    EXPECT_EQ(nullptr, Admin.GetAllocationSummery(0));
    EXPECT_FALSE(Admin.CollectItemSummary(&Collect));
    EXPECT_FALSE(Admin.CollectItemSummaryDiff(&Collect));
    Admin.DumpStatisticsBySubSystem(&Collect);
    Admin.DumpStatisticsByItem(&Collect);
    Admin.DumpHeapStatistics(&Collect);
    EXPECT_TRUE(s_Lines.empty());
    // The block p is still live, yet the report says that nothing leaked: an untracked admin has
    // no records to report from.
    Admin.DumpLeakReport(&Collect);
    EXPECT_EQ("bCMemoryAdmin::DumpLeakReport -> No leaks detected!\n", Cap.m_Debug);
    Admin.Free(p);
}

TEST(MemoryTracking, ToolRunsInSilentLogModeSkipTheLeakReportAtShutDown)
{
    // The mode belongs to the process-wide message admin, so it must be switched off again at the
    // end or later tests would lose their leak reports.
    bCMessageAdmin::GetInstance().EnableSilentLogMode();
    Capture Cap;
    void *  pLeak = nullptr;
    {
        TrackingAdmin Admin;
        pLeak = Admin.Malloc(16, "Leaky", "Make", "leak.cpp", 5);
        Admin.Destroy();
    }
    // Nothing at all is written: neither the line for the leaked block nor the message that there
    // are no leaks.
    EXPECT_EQ("", Cap.m_Debug);
    bCMessageAdmin::GetInstance().DisableSilentLogMode();
    // Destroy leaves leaked blocks allocated, so the test gives this one back itself. The heap
    // block starts at the lower guard, 16 bytes before the address the caller received.
    std::free(static_cast<TSU8 *>(pLeak) - 16);
}
