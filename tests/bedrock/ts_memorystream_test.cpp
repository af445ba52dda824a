/*
 * Tests a growing byte stream in memory: what reads, writes, seeks and size changes return, and
 * what they do to content, size and position. AllBytes and TenBytes supply the content checks and
 * a common starting stream for many of the tests. Later tests compare typed transfers made
 * directly on the stream with the same ones made through its base interfaces, which must agree
 * byte for byte. The last test mixes the members at random and follows them with a plain vector
 * and an index. Several expected values rely on a little-endian machine.
 */
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_string.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace
{
    // Reads from a copy, so the position and the flags of the stream under test stay as they were.
    // The checks built on it therefore also depend on the copy constructor.
    std::vector<TSU8> AllBytes(bCMemoryStream const & a_Stream)
    {
        bCMemoryStream Copy(a_Stream);
        Copy.SetPosition(0, bEStreamSeekMode_Begin);
        std::vector<TSU8> Bytes(static_cast<size_t>(Copy.GetSize()));
        // There is nothing to read from an empty stream, and data() of an empty vector may be
        // null.
        if (!Bytes.empty())
            Copy.Read(Bytes.data(), static_cast<TSU32>(Bytes.size()));
        return Bytes;
    }

    // A stream of ten bytes 0 ... 9 with the position at the end.
    bCMemoryStream TenBytes()
    {
        bCMemoryStream Stream;
        for (TSU8 i = 0; i < 10; ++i)
            Stream.Write(&i, 1);
        return Stream;
    }
} // namespace

TEST(MemoryStream, NewStreamIsEmpty)
{
    bCMemoryStream Stream;
    EXPECT_EQ(0, Stream.GetSize());
    EXPECT_EQ(0, Stream.GetPosition());
    EXPECT_EQ(0, Stream.GetStreamVersion());
    char c = 0;
    // Reading at the end is no error here: Read reports 0 bytes and GetBuffer gives null.
    EXPECT_EQ(0u, Stream.Read(&c, 1));
    EXPECT_EQ(nullptr, Stream.GetBuffer(1));
}

TEST(MemoryStream, WriteThenReadBack)
{
    bCMemoryStream Stream;
    EXPECT_EQ(3u, Stream.Write("abc", 3));
    EXPECT_EQ(3, Stream.GetSize());
    EXPECT_EQ(3, Stream.GetPosition());
    EXPECT_TRUE(Stream.SetPosition(0, bEStreamSeekMode_Begin));
    char arrBuffer[10] = {};
    // Read delivers what is left when asked for more: 3 of the 10 bytes, and 0 on the next call.
    EXPECT_EQ(3u, Stream.Read(arrBuffer, 10));
    EXPECT_EQ(0, std::memcmp(arrBuffer, "abc", 3));
    EXPECT_EQ(3, Stream.GetPosition());
    EXPECT_EQ(0u, Stream.Read(arrBuffer, 10));
}

TEST(MemoryStream, SetPositionByMode)
{
    // One seek on a ten-byte stream: the position before it, the offset and mode, the expected
    // result, and the position afterwards. A refused seek must leave the position at i64Start.
    struct Case
    {
        TSI64            i64Start;
        TSI64            i64Offset;
        bEStreamSeekMode enuMode;
        TSBool           bMoved;
        TSI64            i64Position;
    };
    // Valid positions run from 0 to 10, the end included. From the end the target is size minus
    // offset: offset 1 gives 10 - 1 = 9, while -1 gives 11 and is refused. The rows with INT64_MIN
    // and INT64_MAX would overflow in a plain sum or negation and must be refused as well.
    Case const arrCases[] = {
        {0, 1, bEStreamSeekMode_End, true, 9}, // the end offset counts backwards
        {0, 0, bEStreamSeekMode_End, true, 10},
        {0, 10, bEStreamSeekMode_End, true, 0},
        {4, -1, bEStreamSeekMode_End, false, 4}, // beyond the end
        {4, 11, bEStreamSeekMode_End, false, 4},
        {4, 10, bEStreamSeekMode_Begin, true, 10},
        {4, 11, bEStreamSeekMode_Begin, false, 4},
        {4, -1, bEStreamSeekMode_Begin, false, 4},
        {5, -3, bEStreamSeekMode_Current, true, 2},
        {5, 5, bEStreamSeekMode_Current, true, 10},
        {5, 6, bEStreamSeekMode_Current, false, 5},
        {5, -6, bEStreamSeekMode_Current, false, 5},
        {5, 3, static_cast<bEStreamSeekMode>(7), true, 5}, // unknown mode: stays
        {5, INT64_MIN, bEStreamSeekMode_End, false, 5},
        {5, INT64_MAX, bEStreamSeekMode_Current, false, 5},
        {5, INT64_MIN, bEStreamSeekMode_Current, false, 5},
    };
    for (Case const & c : arrCases)
    {
        bCMemoryStream Stream = TenBytes();
        ASSERT_TRUE(Stream.SetPosition(c.i64Start, bEStreamSeekMode_Begin));
        EXPECT_EQ(c.bMoved, Stream.SetPosition(c.i64Offset, c.enuMode)) << c.i64Offset << " mode " << c.enuMode;
        EXPECT_EQ(c.i64Position, Stream.GetPosition()) << c.i64Offset << " mode " << c.enuMode;
        // Starts at -1, which is no valid position, so the check shows that the overload really
        // stored a value.
        TSI64 i64Out = -1;
        EXPECT_TRUE(Stream.GetPosition(i64Out));
        EXPECT_EQ(c.i64Position, i64Out);
    }
}

TEST(MemoryStream, SeekReportsWhetherItMoved)
{
    bCMemoryStream Stream = TenBytes();
    ASSERT_TRUE(Stream.Seek(4, bEStreamSeekMode_Begin));
    EXPECT_FALSE(Stream.Seek(11, bEStreamSeekMode_Begin));
    EXPECT_EQ(4, Stream.GetPosition());
    // Counts from 4, since the refused seek to 11 moved nothing: 4 + 2 = 6.
    EXPECT_TRUE(Stream.Seek(2, bEStreamSeekMode_Current));
    EXPECT_EQ(6, Stream.GetPosition());
}

TEST(MemoryStream, WritingInsideOverwritesAndExtendsOnlyPastTheEnd)
{
    bCMemoryStream Stream = TenBytes();
    ASSERT_TRUE(Stream.SetPosition(2, bEStreamSeekMode_Begin));
    // Positions 2 to 4 lie inside the content, so the size stays 10.
    EXPECT_EQ(3u, Stream.Write("xyz", 3));
    EXPECT_EQ(10, Stream.GetSize());
    EXPECT_EQ(5, Stream.GetPosition());
    ASSERT_TRUE(Stream.SetPosition(8, bEStreamSeekMode_Begin));
    // Straddles the end: 'A' and 'B' replace bytes 8 and 9, 'C' and 'D' are appended, and the size
    // becomes 8 + 4 = 12.
    EXPECT_EQ(4u, Stream.Write("ABCD", 4));
    EXPECT_EQ(12, Stream.GetSize());
    std::vector<TSU8> const Expected = {0, 1, 'x', 'y', 'z', 5, 6, 7, 'A', 'B', 'C', 'D'};
    EXPECT_EQ(Expected, AllBytes(Stream));
}

TEST(MemoryStream, ManySmallWritesKeepTheExactSize)
{
    bCMemoryStream Stream;
    for (TSI32 i = 0; i < 5000; ++i)
    {
        TSU8 u8Byte = static_cast<TSU8>(i * 7);
        ASSERT_EQ(1u, Stream.Write(&u8Byte, 1));
        // The size must count the bytes written, not the room reserved for them, also right after
        // the block has grown.
        ASSERT_EQ(i + 1, Stream.GetSize());
    }
    std::vector<TSU8> Bytes = AllBytes(Stream);
    for (TSI32 i = 0; i < 5000; ++i)
        ASSERT_EQ(static_cast<TSU8>(i * 7), Bytes[static_cast<size_t>(i)]) << i;
}

TEST(MemoryStream, ReservationsThatReachTwoGigabytesFail)
{
    bCMemoryStream Stream = TenBytes();
    // 10 + (0x80000000 - 10) is exactly 0x80000000, one more than a signed 32-bit size can hold.
    EXPECT_EQ(nullptr, Stream.AccessBuffer(0x80000000u - 10u));
    // In 32 bits 10 + 0xFFFFFFFF would wrap to 9 and look like a small request, so the limit has
    // to be tested without that wrap.
    EXPECT_EQ(nullptr, Stream.AccessBuffer(0xFFFFFFFFu));
    // The source is never touched: the write is refused before any copy.
    EXPECT_EQ(0u, Stream.Write("x", 0x80000000u));
    // A refused reservation or write leaves size, position and content untouched.
    EXPECT_EQ(10, Stream.GetSize());
    EXPECT_EQ(10, Stream.GetPosition());
    EXPECT_EQ(std::vector<TSU8>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), AllBytes(Stream));
}

TEST(MemoryStream, AccessBufferWritesInPlace)
{
    bCMemoryStream Stream;
    // The call itself extends the stream and moves the position past the four bytes. The pointer
    // refers to their start, and the caller fills them in afterwards.
    TSU8 *         pBytes = Stream.AccessBuffer(4);
    ASSERT_NE(nullptr, pBytes);
    std::memcpy(pBytes, "\x01\x02\x03\x04", 4);
    EXPECT_EQ(4, Stream.GetSize());
    EXPECT_EQ(4, Stream.GetPosition());
    EXPECT_EQ(std::vector<TSU8>({1, 2, 3, 4}), AllBytes(Stream));
}

TEST(MemoryStream, GetBufferReadsInPlace)
{
    bCMemoryStream Stream = TenBytes();
    ASSERT_TRUE(Stream.SetPosition(7, bEStreamSeekMode_Begin));
    // Unlike Read, GetBuffer gives all or nothing: 4 bytes are asked for with 3 left, so it
    // returns null and the position stays at 7.
    EXPECT_EQ(nullptr, Stream.GetBuffer(4));
    EXPECT_EQ(7, Stream.GetPosition());
    TSU8 const * pBytes = Stream.GetBuffer(3);
    ASSERT_NE(nullptr, pBytes);
    EXPECT_EQ(7, pBytes[0]);
    EXPECT_EQ(9, pBytes[2]);
    EXPECT_EQ(10, Stream.GetPosition());
    // The position is 10 now, and a 32-bit sum with this count would wrap to 9, which lies inside
    // the stream. The request must still fail.
    EXPECT_EQ(nullptr, Stream.GetBuffer(0xFFFFFFFFu));
}

TEST(MemoryStream, SetCountShrinksAndGrows)
{
    bCMemoryStream Stream = TenBytes();
    ASSERT_TRUE(Stream.SetPosition(5, bEStreamSeekMode_Begin));
    // The position 5 would lie outside the two remaining bytes, so it is pulled back to the new
    // end.
    Stream.SetCount(2);
    EXPECT_EQ(2, Stream.GetSize());
    EXPECT_EQ(2, Stream.GetPosition());
    // Growing adds bytes behind the position and does not move it.
    Stream.SetCount(5);
    EXPECT_EQ(5, Stream.GetSize());
    EXPECT_EQ(2, Stream.GetPosition());
    // Bytes that return after a shrink are zero, not the old content.
    EXPECT_EQ(std::vector<TSU8>({0, 1, 0, 0, 0}), AllBytes(Stream));
}

TEST(MemoryStream, ClearAndDestroyEmptyTheStream)
{
    // The first round uses Clear, the second Destroy. After either one the stream must accept new
    // writes from position 0.
    for (int iDestroy = 0; iDestroy < 2; ++iDestroy)
    {
        bCMemoryStream Stream = TenBytes();
        if (iDestroy)
            Stream.Destroy();
        else
            Stream.Clear();
        EXPECT_EQ(0, Stream.GetSize());
        EXPECT_EQ(0, Stream.GetPosition());
        EXPECT_EQ(2u, Stream.Write("ab", 2));
        EXPECT_EQ(std::vector<TSU8>({'a', 'b'}), AllBytes(Stream));
    }
}

TEST(MemoryStream, CopyHasItsOwnBlock)
{
    bCMemoryStream Stream = TenBytes();
    ASSERT_TRUE(Stream.SetPosition(3, bEStreamSeekMode_Begin));
    bCMemoryStream Copy(Stream);
    EXPECT_EQ(10, Copy.GetSize());
    EXPECT_EQ(3, Copy.GetPosition());
    EXPECT_EQ(AllBytes(Stream), AllBytes(Copy));
    // The copy took over position 3, so this replaces its byte 3 and leaves its position at 4. The
    // original must keep the value 3 there.
    Copy.Write("Q", 1);
    EXPECT_EQ(3, AllBytes(Stream)[3]);
    EXPECT_EQ('Q', AllBytes(Copy)[3]);

    bCMemoryStream Assigned;
    // Gives the target some content of its own, which the assignment has to replace together with
    // the position.
    Assigned.Write("zz", 2);
    Assigned = Copy;
    EXPECT_EQ(AllBytes(Copy), AllBytes(Assigned));
    EXPECT_EQ(4, Assigned.GetPosition());
    // Assigning a stream to itself must not lose the content it is copying from.
    Assigned = Assigned;
    EXPECT_EQ(10, Assigned.GetSize());
}

TEST(MemoryStream, RemainingSizeFollowsThePosition)
{
    bCMemoryStream Stream = TenBytes();
    EXPECT_EQ(0, Stream.GetRemainingSize());
    ASSERT_TRUE(Stream.SetPosition(4, bEStreamSeekMode_Begin));
    EXPECT_EQ(6, Stream.GetRemainingSize());
}

TEST(MemoryStream, ScramblerKnownBytes)
{
    // Offset 0 (i = 1): 0 xor 1 = 1, rotated left by 1 = 2, plus 1 = 3.
    // Offset 1 (i = 2): 0 xor 2 = 2, rotated left by 2 = 8, plus 2 = 10.
    // Offset 8 (i = 9): 0x80 xor 9 = 0x89, rotated left by 1 = 0x13, plus 9 = 0x1C.
    TSU8 arrBytes[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0x80};
    // Works in place on a plain array, without a stream. Offset 8 is the telling one: the rotation
    // is back at 1 while the number mixed in goes on to 9, and the top bit of 0x89 comes round to
    // the bottom.
    EXPECT_TRUE(bCMemoryStream::Encrypt(arrBytes, 9));
    EXPECT_EQ(3, arrBytes[0]);
    EXPECT_EQ(10, arrBytes[1]);
    EXPECT_EQ(0x1C, arrBytes[8]);
    EXPECT_TRUE(bCMemoryStream::Decrypt(arrBytes, 9));
    EXPECT_EQ(0, arrBytes[0]);
    EXPECT_EQ(0, arrBytes[1]);
    EXPECT_EQ(0x80, arrBytes[8]);
}

TEST(MemoryStream, DecryptUndoesEncryptOverTheWholeContent)
{
    bCMemoryStream Stream;
    for (TSI32 i = 0; i < 1000; ++i)
    {
        // The shifted part keeps the pattern from repeating after 256 bytes: i = 0 gives 0, i =
        // 256 gives 32. A scrambler that lost its place by a whole 256 bytes would be noticed.
        TSU8 u8Byte = static_cast<TSU8>((i * 131) ^ (i >> 3));
        Stream.Write(&u8Byte, 1);
    }
    std::vector<TSU8> const Original = AllBytes(Stream);
    // The position is at the end after the writes, and the content must be scrambled without a
    // seek to the start.
    EXPECT_TRUE(Stream.Encrypt());
    std::vector<TSU8> const Scrambled = AllBytes(Stream);
    EXPECT_NE(Original, Scrambled);
    EXPECT_EQ(Original.size(), Scrambled.size());
    EXPECT_TRUE(Stream.Decrypt());
    EXPECT_EQ(Original, AllBytes(Stream));

    bCMemoryStream Empty;
    // Having no bytes to scramble counts as success.
    EXPECT_TRUE(Empty.Encrypt());
    EXPECT_EQ(0, Empty.GetSize());
}

// A memory stream copies its typed values inline; the same values written
// and read through the base stream interfaces (one virtual transfer per
// value) must give the same bytes, sizes, positions, results and flags.
TEST(MemoryStream, TypedTransfersMatchTheBaseStreamForms)
{
    bCMemoryStream Inline;
    bCMemoryStream Virtual;
    bCOStream &    Base = Virtual;
    // Writes one value by both routes and compares the byte counts. The parameter type picks the
    // overload, which is why the calls below cast their values.
    auto           Both = [&](auto a_Value) { EXPECT_EQ(Inline.Write(a_Value), Base.Write(a_Value)); };
    for (int i = 0; i < 3000; ++i) // past several block growths
    {
        Both(static_cast<TSU8>(i));
        Both(static_cast<TSI16>(-i));
        // The unsigned product wraps round, so the values soon use all four bytes.
        Both(static_cast<TSU32>(i * 2654435761u));
        Both(static_cast<TSF32>(i) / 3.0f);
        Both(static_cast<TSI64>(i) << 40);
        Both(static_cast<TSF64>(i) * 1.5);
        Both(i % 3 == 0);
        Both(static_cast<char>('a' + i % 26));
    }
    ASSERT_EQ(Inline.GetSize(), Virtual.GetSize());
    // One round writes 29 bytes, a bool and a char taking one byte each, which makes 87000 in all.
    EXPECT_EQ(Inline.GetSize(), 3000 * (1 + 2 + 4 + 4 + 8 + 8 + 1 + 1));
    EXPECT_EQ(Inline.GetPosition(), Inline.GetSize());
    EXPECT_EQ(AllBytes(Inline), AllBytes(Virtual));

    // Writing inside overwrites and leaves the size; the stream operators
    // take the same path.
    Inline.SetPosition(4, bEStreamSeekMode_Begin);
    Inline << TSU32(0xA1B2C3D4u) << TSU8(7);
    // Four bytes and one byte written from position 4 end at 9.
    EXPECT_EQ(Inline.GetPosition(), 9);
    EXPECT_EQ(Inline.GetSize(), Virtual.GetSize());
    Virtual.SetPosition(4, bEStreamSeekMode_Begin);
    Base << TSU32(0xA1B2C3D4u) << TSU8(7);
    EXPECT_EQ(AllBytes(Inline), AllBytes(Virtual));

    // Reading back, inline and through the base.
    Inline.SetPosition(0, bEStreamSeekMode_Begin);
    Virtual.SetPosition(0, bEStreamSeekMode_Begin);
    bCIStream & BaseIn = Virtual;
    for (int i = 0; i < 3000; ++i)
    {
        TSU8  u8A = 0, u8B = 0;
        TSI16 i16A = 0, i16B = 0;
        TSU32 u32A = 0, u32B = 0;
        TSF32 fA = 0, fB = 0;
        TSI64 i64A = 0, i64B = 0;
        TSF64 dA = 0, dB = 0;
        bool  bA = false, bB = false;
        char  cA = 0, cB = 0;
        // The types must come in the order in which they were written, since the stream holds bare
        // values and the type alone decides how many bytes are taken.
        Inline >> u8A >> i16A >> u32A >> fA >> i64A >> dA >> bA >> cA;
        BaseIn >> u8B >> i16B >> u32B >> fB >> i64B >> dB >> bB >> cB;
        // Exact comparison suits the floating-point values too, as both sides decode the same
        // bytes and none of them is a NaN.
        ASSERT_TRUE(u8A == u8B && i16A == i16B && u32A == u32B && fA == fB && i64A == i64B && dA == dB && bA == bB &&
                    cA == cB)
            << i;
    }
    EXPECT_FALSE(Inline.IsFailed());
    // Nothing left over means that the reads took exactly as many bytes as the writes had put in.
    EXPECT_EQ(Inline.GetRemainingSize(), 0);
}

TEST(MemoryStream, ShortTypedReadsSetTheFailFlagAndKeepTheRestOfTheValue)
{
    bCMemoryStream Stream;
    // The stream holds the bytes AA BB, two fewer than the read below asks for.
    Stream.Write(TSU16(0xBBAA));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    TSU32 u32Value = 0x11223344u;
    EXPECT_EQ(2u, Stream.Read(u32Value));
    EXPECT_TRUE(Stream.IsFailed());
    // The two bytes that were there replace the low half 0x3344, and the high half 0x1122 keeps
    // its old value.
    EXPECT_EQ(0x1122BBAAu, u32Value);
    // Without this the flag would still be set from the first short read, and the check after the
    // second would prove nothing.
    Stream.ClearFailed();
    EXPECT_EQ(0u, Stream.Read(u32Value));
    EXPECT_TRUE(Stream.IsFailed());

    // Any byte other than 0 reads as true.
    bCMemoryStream Bools;
    Bools.Write(TSU8(0));
    Bools.Write(TSU8(2));
    Bools.SetPosition(0, bEStreamSeekMode_Begin);
    // Both start as the opposite of what is expected, so a read that stores nothing is noticed.
    bool bFirst  = true;
    bool bSecond = false;
    Bools >> bFirst >> bSecond;
    EXPECT_FALSE(bFirst);
    EXPECT_TRUE(bSecond);
    EXPECT_FALSE(Bools.IsFailed());
}

// Typed writes that extend the stream leave its size to be settled by the
// next member that looks at it: every one of them must see the full size.
TEST(MemoryStream, EveryMemberSeesTheSizeThatTypedWritesReached)
{
    // Ten values of four bytes give 40 bytes with the position at the end. The size is not asked
    // for in here, so the blocks below can begin with the member they test.
    auto Written = []
    {
        bCMemoryStream Stream;
        for (TSU32 i = 0; i < 10; ++i)
            Stream.Write(i);
        return Stream;
    };
    EXPECT_EQ(Written().GetSize(), 40);
    EXPECT_EQ(Written().GetRemainingSize(), 0);
    {
        bCMemoryStream Stream = Written();
        // The target depends on the full size: 40 - 8 = 32, where the ninth value, 8, begins.
        EXPECT_TRUE(Stream.SetPosition(8, bEStreamSeekMode_End));
        EXPECT_EQ(Stream.GetPosition(), 32);
        TSU32 u32Value = 0;
        EXPECT_EQ(4u, Stream.Read(&u32Value, 4));
        EXPECT_EQ(u32Value, 8u);
        EXPECT_EQ(Stream.GetSize(), 40);
    }
    {
        bCMemoryStream Stream = Written();
        // Once the position is back at 0 it no longer tells how far the writes went, so the 40
        // must have been settled by then.
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        EXPECT_EQ(Stream.GetSize(), 40);
        ASSERT_NE(Stream.GetBuffer(40), nullptr);
    }
    {
        bCMemoryStream Stream = Written();
        // Grows from 40 to 44. Had the size been taken as smaller, the last value in bytes 36 to
        // 39 could be cleared along with the four new bytes.
        Stream.SetCount(44);
        EXPECT_EQ(Stream.GetSize(), 44);
        EXPECT_EQ(AllBytes(Stream)[39], 0u); // the high byte of 9
        EXPECT_EQ(AllBytes(Stream)[36], 9u);
        EXPECT_EQ(AllBytes(Stream)[43], 0u);
    }
    {
        bCMemoryStream Stream = Written();
        bCMemoryStream Assigned;
        // The source has not been asked for its size yet, and the assignment must still take all
        // 40 bytes.
        Assigned = Stream;
        EXPECT_EQ(Assigned.GetSize(), 40);
        EXPECT_EQ(Assigned.GetPosition(), 40);
    }
    {
        bCMemoryStream Stream = Written();
        Stream.Write(TSU8(1));
        // Raw bytes follow typed ones directly and must go behind them: 40 + 1 + 2 = 43, with 'y'
        // at offset 42.
        Stream.Write("xy", 2);
        EXPECT_EQ(Stream.GetSize(), 43);
        Stream.Encrypt();
        Stream.Decrypt();
        EXPECT_EQ(AllBytes(Stream)[42], 'y');
    }
}

// The block is the window of the base streams' typed transfers, one
// direction at a time. Typed reads and writes through the base interfaces,
// raw transfers, seeks and every in-place member interleaved at random must
// keep the bytes, the position, the size and the results of a plain model.
TEST(MemoryStream, TypedTransfersThroughTheWindowFollowEveryOtherMember)
{
    bCMemoryStream    Stream;
    // Both references name the same object, so typed reads and writes share one position and one
    // content.
    bCIStream &       In  = Stream;
    bCOStream &       Out = Stream;
    // The model: arrModel holds the expected bytes and uPosition the expected position. Each step
    // below applies its change to the stream and to these two.
    std::vector<TSU8> arrModel;
    std::size_t       uPosition = 0;
    std::size_t       uLargest  = 0;
    // A fixed seed makes every run take the same steps, so the step number in a failure message
    // can be reproduced.
    std::uint32_t     u32Seed   = 2024;
    // Returns a number from 0 to a_u32Range - 1, so the range must not be 0. The low eight bits
    // are dropped because they repeat after few steps in a generator of this kind.
    auto const        Next      = [&u32Seed](std::uint32_t a_u32Range)
    {
        u32Seed = u32Seed * 1664525u + 1013904223u;
        return (u32Seed >> 8) % a_u32Range;
    };
    // Overwrites inside the model and extends it past the end, as the stream does: 4 bytes at
    // position 8 of 10 make it 12 long.
    auto const ModelWrite = [&](void const * a_pBytes, std::size_t a_uCount)
    {
        if (uPosition + a_uCount > arrModel.size())
            arrModel.resize(uPosition + a_uCount);
        std::memcpy(arrModel.data() + uPosition, a_pBytes, a_uCount);
        uPosition += a_uCount;
    };
    for (int iStep = 0; iStep < 20000; ++iStep)
    {
        // Cannot wrap below zero, because each case leaves uPosition at or before the end of the
        // model.
        std::size_t const uLeft = arrModel.size() - uPosition;
        switch (Next(9))
        {
        case 0:
        case 1: // a typed write through the base
        {
            TSU32 const u32Value = u32Seed;
            ASSERT_EQ(Out.Write(u32Value), 4u);
            ModelWrite(&u32Value, 4);
            break;
        }
        case 2: // a typed read through the base, short ones included
        {
            // The filler shows which bytes a short read left alone: with one byte 0x33 remaining,
            // the value becomes 0xEE33.
            TSU16       u16Value = 0xEEEE;
            TSU32 const u32Read  = In.Read(u16Value);
            ASSERT_EQ(u32Read, uLeft < 2 ? uLeft : 2u) << iStep;
            TSU16 u16Expected = 0xEEEE;
            std::memcpy(&u16Expected, arrModel.data() + uPosition, u32Read);
            ASSERT_EQ(u16Value, u16Expected) << iStep;
            ASSERT_EQ(In.IsFailed(), u32Read < 2);
            // The flag must be down again, or the next full read would seem to have failed.
            In.ClearFailed();
            uPosition += u32Read;
            break;
        }
        case 3: // the string form through the base, then read back
        {
            bCString const strText("window");
            // A length of two bytes and six characters make 8.
            ASSERT_EQ(Out.Write(strText), 8u);
            TSU16 const u16Length = 6;
            ModelWrite(&u16Length, 2);
            ModelWrite("window", 6);
            // Steps back over the string just written. Reading it returns the position to where
            // ModelWrite has left uPosition, so the model needs no further change.
            ASSERT_TRUE(Stream.Seek(-8, bEStreamSeekMode_Current));
            bCString strRead;
            ASSERT_EQ(In.Read(strRead), 8u);
            ASSERT_EQ(strRead, strText);
            break;
        }
        case 4: // raw transfers
        {
            TSU8 abBytes[3] = {static_cast<TSU8>(iStep), 0x5A, 0xA5};
            if (Next(2))
            {
                ASSERT_EQ(Stream.Write(abBytes, 3), 3u);
                ModelWrite(abBytes, 3);
            }
            else
            {
                // A raw read near the end returns fewer bytes, and the comparison and the position
                // use that count rather than 3.
                TSU32 const u32Read = Stream.Read(abBytes, 3);
                ASSERT_EQ(u32Read, uLeft < 3 ? uLeft : 3u);
                ASSERT_EQ(std::memcmp(abBytes, arrModel.data() + uPosition, u32Read), 0);
                uPosition += u32Read;
            }
            break;
        }
        case 5: // a seek anywhere inside
            // The + 1 lets the end itself be chosen, and keeps the range above 0 while the model
            // is empty.
            uPosition = Next(static_cast<std::uint32_t>(arrModel.size()) + 1);
            ASSERT_TRUE(Stream.Seek(static_cast<TSI64>(uPosition), bEStreamSeekMode_Begin));
            break;
        case 6: // in place: reading and writing
            // With fewer than two bytes left GetBuffer would return null, so the step writes
            // instead.
            if (Next(2) && uLeft >= 2)
            {
                TSU8 const * pBytes = Stream.GetBuffer(2);
                ASSERT_NE(pBytes, nullptr);
                ASSERT_EQ(std::memcmp(pBytes, arrModel.data() + uPosition, 2), 0);
                uPosition += 2;
            }
            else
            {
                TSU8 * pBytes = Stream.AccessBuffer(5);
                ASSERT_NE(pBytes, nullptr);
                // Must fill all five bytes, since the model is given the same five below.
                std::memset(pBytes, 0x33, 5);
                TSU8 const abFive[5] = {0x33, 0x33, 0x33, 0x33, 0x33};
                ModelWrite(abFive, 5);
            }
            break;
        case 7: // the size set, shrinking now and then
        {
            // About one time in 32 the size is halved, otherwise it grows by 0 to 8 bytes. Regrown
            // bytes must read as zero, as they do in the model.
            std::size_t const uCount = Next(32) ? arrModel.size() + Next(9) : arrModel.size() / 2;
            Stream.SetCount(static_cast<TSU32>(uCount));
            arrModel.resize(uCount, 0);
            // A shrink that cuts off the position moves it to the new end, in the stream as in the
            // model.
            if (uPosition > uCount)
                uPosition = uCount;
            break;
        }
        // Taken for the number 8.
        default: // a copy mid-stream carries the same state
        {
            bCMemoryStream Copy(Stream);
            ASSERT_EQ(Copy.GetPosition(), static_cast<TSI64>(uPosition));
            ASSERT_EQ(AllBytes(Copy), arrModel);
            break;
        }
        }
        // These run after every step, while the whole content is compared just in the copy case
        // and at the end. A wrong byte may therefore show up some steps after the one that caused
        // it.
        ASSERT_EQ(Stream.GetPosition(), static_cast<TSI64>(uPosition)) << iStep;
        ASSERT_EQ(Stream.GetSize(), static_cast<TSI64>(arrModel.size())) << iStep;
        ASSERT_EQ(Stream.GetRemainingSize(), static_cast<TSI64>(arrModel.size() - uPosition)) << iStep;
        // The size goes down as well as up, so the largest one is kept to prove that the block
        // really had to grow.
        uLargest = std::max(uLargest, arrModel.size());
    }
    EXPECT_GT(uLargest, 512u); // past several block growths from the first 64 bytes
    EXPECT_EQ(AllBytes(Stream), arrModel);
}
