/*
 * Tests the collector of I/O statistics: Register gives out a handle, the Record calls and Close
 * update that pending record, Flush appends the pending ones to a binary file, and Collect joins
 * file and memory. A handle is the number of records already flushed plus an index among the
 * pending, so a record can be changed only until its flush. The collector finds its file through a
 * resolver, which the fixture points into a temporary folder. The layout is checked by decoding
 * raw bytes, and damaged files are built by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "archivist/ts_iostatistics.h"
#include "ts_pakbytes.h"
#include "ts_testsupport.h"

namespace
{
    // Kept outside the fixture because the resolver is a plain function and cannot reach the
    // fixture's members. It is read at the time of the call, so a test may change it after SetUp.
    std::string s_strStatisticsPath;

    bool ResolveToTestFile(const bCString & a_strVirtual, bCString & a_strPhysical)
    {
        // Another virtual name gets no path, so the flush tests also prove that the collector asks
        // for exactly this one.
        if (std::strcmp(a_strVirtual.GetText(), "#K4:/statistics/FSStatistics.dat") != 0)
            return false;
        a_strPhysical = s_strStatisticsPath.c_str();
        return true;
    }

    std::vector<TSU8> ReadWholeFile(const std::string & a_strPath)
    {
        std::ifstream In(a_strPath, std::ios::binary);
        return std::vector<TSU8>(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }

    // Puts the number together from its lowest byte up, whatever the byte order of the machine: 2,
    // 0, 0, 0 gives 2. The casts come before the shifts so that a high top byte does not shift
    // into the sign of an int. The caller makes sure that 4 bytes are there.
    TSU32 U32At(const std::vector<TSU8> & a_Bytes, std::size_t a_Offset)
    {
        return static_cast<TSU32>(a_Bytes[a_Offset]) | static_cast<TSU32>(a_Bytes[a_Offset + 1]) << 8 |
               static_cast<TSU32>(a_Bytes[a_Offset + 2]) << 16 | static_cast<TSU32>(a_Bytes[a_Offset + 3]) << 24;
    }

    class RKIOStatistics : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            s_strStatisticsPath = Folder.Path("FSStatistics.dat");
            Stats.SetPathResolver(&ResolveToTestFile);
        }

        CTempFolder     Folder;
        CRKIOStatistics Stats;
    };
} // namespace

TEST_F(RKIOStatistics, HandlesAreBasePlusPendingIndex)
{
    EXPECT_EQ(Stats.Register("a", 0), 0u);
    EXPECT_EQ(Stats.Register("b", 1), 1u);
    EXPECT_EQ(Stats.Register("c", 2), 2u);
    // 9998 more records on top of the 3 above make 10001.
    for (TSU32 i = 3; i < 10001; ++i)
        Stats.Register("x", 0);
    EXPECT_EQ(Stats.GetPendingCount(), 10001u);
    // Closing with more than 10000 pending flushes them all.
    Stats.Close(10000);
    EXPECT_EQ(Stats.GetPendingCount(), 0u);
    // The base moves on by the number of records written, so the next handle is 10001 + 0 and none
    // is given out twice.
    EXPECT_EQ(Stats.GetBase(), 10001u);
    EXPECT_EQ(Stats.Register("next", 0), 10001u);
    // Handles of flushed records are ignored.
    Stats.RecordRead(5, 10, 1.0f);
    Stats.Close(5);
    RKIOStatisticsArray Records;
    Stats.Collect(Records);
    // 10001 records read from the file and the one still pending.
    ASSERT_EQ(static_cast<TSI32>(Records.size()), 10002);
    EXPECT_EQ(Records[5].ReadCount, 0u);
    EXPECT_EQ(Records[5].Closed, 0);
    // Handle 5 is below the base, so the late read and close could not reach the record; it stays
    // as it was written, still open.
    EXPECT_EQ(Records[5].OpenAtFlush, 1);
    // The close that set off the flush was entered in the record first, so it went to the file as
    // closed.
    EXPECT_EQ(Records[10000].Closed, 1);
    EXPECT_EQ(Records[10000].OpenAtFlush, 0);
    EXPECT_STREQ(Records[1].StreamKind.GetText(), "Packed / Buffered stream");
    EXPECT_STREQ(Records[10001].PhysicalPath.GetText(), "next");
}

TEST_F(RKIOStatistics, FileLayoutFieldByField)
{
    TSU32 Handle = Stats.Register("data/a.bin", 2);
    // The two reads add up to 120 bytes, 2.0 seconds and a count of 2. These times have exact
    // binary forms, so the sums can be compared for equality.
    Stats.RecordRead(Handle, 100, 1.5f);
    Stats.RecordRead(Handle, 20, 0.5f);
    Stats.RecordSeek(Handle, 0.25f);
    Stats.RecordWrite(Handle, 7, 3.0f);
    Stats.Close(Handle);
    Stats.Register("open", 9); // unknown kind: empty text; still open
    ASSERT_TRUE(Stats.Flush());

    std::vector<TSU8> Bytes = ReadWholeFile(s_strStatisticsPath);
    ASSERT_GE(Bytes.size(), 4u);
    EXPECT_EQ(U32At(Bytes, 0), 2u);
    std::size_t Pos    = 4;
    // Reads one string and moves Pos behind it: a 4-byte length, the characters, then a NUL the
    // length does not count. "data/a.bin" takes 4 + 10 + 1 = 15 bytes. Length 0 has no NUL. The
    // calls must follow the order in the file.
    auto        String = [&](std::string & a_strOut)
    {
        TSU32 Length = U32At(Bytes, Pos);
        Pos += 4;
        a_strOut.clear();
        if (Length)
        {
            a_strOut.assign(reinterpret_cast<const char *>(&Bytes[Pos]), Length);
            EXPECT_EQ(Bytes[Pos + Length], 0);
            Pos += Length + 1;
        }
    };
    std::string strFlush, strKind, strOpen, strPath;
    String(strFlush);
    String(strKind);
    String(strOpen);
    String(strPath);
    EXPECT_EQ(strFlush.size(), 8u); // "HH:MM:SS"
    EXPECT_EQ(strKind, "Packed / Direct stream");
    EXPECT_EQ(strOpen.size(), 8u);
    EXPECT_EQ(strPath, "data/a.bin");
    // After the strings comes a block of 40 bytes. Checking that it is there first keeps the fixed
    // offsets below inside the vector.
    ASSERT_GE(Bytes.size(), Pos + 40);
    EXPECT_EQ(Bytes[Pos], 1);     // closed
    EXPECT_EQ(Bytes[Pos + 1], 0); // not open at the flush
    EXPECT_EQ(U32At(Bytes, Pos + 4), 120u);
    EXPECT_EQ(U32At(Bytes, Pos + 8), 7u);
    TSF32 fDuration, fRead, fSeek, fWrite;
    // Copied rather than read through a float pointer, since strings of varying length leave Pos
    // at no particular alignment.
    std::memcpy(&fDuration, &Bytes[Pos + 12], 4);
    std::memcpy(&fRead, &Bytes[Pos + 16], 4);
    std::memcpy(&fSeek, &Bytes[Pos + 24], 4);
    std::memcpy(&fWrite, &Bytes[Pos + 32], 4);
    // The duration depends on the clock, so only its sign can be checked.
    EXPECT_GE(fDuration, 0.0f);
    EXPECT_EQ(fRead, 2.0f);
    EXPECT_EQ(U32At(Bytes, Pos + 20), 2u);
    EXPECT_EQ(fSeek, 0.25f);
    EXPECT_EQ(U32At(Bytes, Pos + 28), 1u);
    EXPECT_EQ(fWrite, 3.0f);
    EXPECT_EQ(U32At(Bytes, Pos + 36), 1u);
    Pos += 40;
    String(strFlush);
    // A string of length 0 is its count alone.
    EXPECT_EQ(U32At(Bytes, Pos), 0u);
    Pos += 4;
    String(strOpen);
    String(strPath);
    EXPECT_EQ(strPath, "open");
    EXPECT_EQ(Bytes[Pos], 0);
    EXPECT_EQ(Bytes[Pos + 1], 1);
    TSF32 fOpenDuration;
    std::memcpy(&fOpenDuration, &Bytes[Pos + 12], 4);
    // -1 marks a record that has not been closed, as a real duration is not negative.
    EXPECT_EQ(fOpenDuration, -1.0f);
    // Nothing follows the last block: the file ends with it.
    EXPECT_EQ(Bytes.size(), Pos + 40);
}

TEST_F(RKIOStatistics, CollectBeforeAnyFlushGivesThePendingOnly)
{
    // An older file from another run is not read before this run's flush.
    Folder.Write("FSStatistics.dat", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Stats.Register("a", 0);
    Stats.Register("b", 0);
    RKIOStatisticsArray Records;
    Stats.Collect(Records);
    ASSERT_EQ(static_cast<TSI32>(Records.size()), 2);
    EXPECT_STREQ(Records[0].PhysicalPath.GetText(), "a");
    EXPECT_EQ(Records[0].OpenDuration, -1.0f);
}

TEST_F(RKIOStatistics, FlushesAppendAndCollectJoinsFileAndPending)
{
    Stats.Register("one", 0);
    ASSERT_TRUE(Stats.Flush());
    Stats.Register("two", 0);
    ASSERT_TRUE(Stats.Flush());
    Stats.Register("three", 1);
    RKIOStatisticsArray Records;
    Stats.Collect(Records);
    ASSERT_EQ(static_cast<TSI32>(Records.size()), 3);
    EXPECT_STREQ(Records[0].PhysicalPath.GetText(), "one");
    EXPECT_STREQ(Records[1].PhysicalPath.GetText(), "two");
    EXPECT_STREQ(Records[2].PhysicalPath.GetText(), "three");
    // The time of the flush is set when a record is written; one that is still pending has none.
    EXPECT_EQ(Records[1].FlushTime.GetLength(), 8);
    EXPECT_EQ(Records[2].FlushTime.GetLength(), 0);
    // The second flush added its record behind the first and also raised the count at the start of
    // the file from 1 to 2, or a reader would stop after "one".
    EXPECT_EQ(U32At(ReadWholeFile(s_strStatisticsPath), 0), 2u);
    EXPECT_EQ(Stats.GetBase(), 2u);
    Stats.DropPending();
    EXPECT_EQ(Stats.GetPendingCount(), 0u);
}

TEST_F(RKIOStatistics, WithoutAFileFlushFailsAndKeepsThePending)
{
    CRKIOStatistics Other; // no path resolver
    Other.Register("a", 0);
    // With no resolver there is no file to write. The record must stay pending, so that a later
    // flush can still save it.
    EXPECT_FALSE(Other.Flush());
    EXPECT_EQ(Other.GetPendingCount(), 1u);
    // Here the resolver does give a path, but its folder does not exist, so the failure comes from
    // opening the file.
    s_strStatisticsPath = Folder.Path("missing/dir/FSStatistics.dat");
    Stats.Register("a", 0);
    EXPECT_FALSE(Stats.Flush());
    EXPECT_EQ(Stats.GetPendingCount(), 1u);
}

TEST_F(RKIOStatistics, CorruptFileAddsNothing)
{
    // A file is not read before this run has flushed once, so without this step the cases below
    // could come back empty for the wrong reason.
    Stats.Register("a", 0);
    ASSERT_TRUE(Stats.Flush());
    struct SCase
    {
        const char *      Name;
        std::vector<TSU8> Bytes;
    };
    std::vector<SCase> Cases;
    Cases.push_back({"empty", {}});
    Cases.push_back({"huge count", CPakBytes().U32(0xFFFFFFFFu).Bytes});
    Cases.push_back(
        {"string longer than the file", CPakBytes().U32(1).U32(0x7FFFFFF0u).Raw(std::vector<TSU8>(60, 0)).Bytes});
    // Adding 1 for the closing NUL to 0xFFFFFFFF wraps to 0 in 32 bits, which a check on the sum
    // would let through.
    Cases.push_back({"length all ones", CPakBytes().U32(1).U32(0xFFFFFFFFu).Raw(std::vector<TSU8>(60, 0)).Bytes});
    // Four empty strings are in order, but the block has 39 of its 40 bytes. The sound file at the
    // end differs by that one byte, which pins the limit from both sides.
    Cases.push_back(
        {"block cut short", CPakBytes().U32(1).U32(0).U32(0).U32(0).U32(0).Raw(std::vector<TSU8>(39, 0)).Bytes});
    for (const SCase & Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Folder.Write("FSStatistics.dat", Case.Bytes);
        RKIOStatisticsArray Records;
        Stats.ReadBack(Records);
        EXPECT_EQ(static_cast<TSI32>(Records.size()), 0);
    }
    // A sound file of one record with empty strings reads.
    Folder.Write("FSStatistics.dat",
                 CPakBytes().U32(1).U32(0).U32(0).U32(0).U32(0).Raw(std::vector<TSU8>(40, 0)).Bytes);
    RKIOStatisticsArray Records;
    Stats.ReadBack(Records);
    EXPECT_EQ(static_cast<TSI32>(Records.size()), 1);
}
