/*
 * Checks two bit field types through one shared set of typed tests, then covers the running count
 * of bCTrackBitField and the stream format separately. Fields are built from a bit count, changed
 * by single-bit, whole-field, shift or combining calls, and then read back as a list of set
 * indices and as a count. Comparing both views matters because a tracked count can drift from the
 * bits. The stream tests write a field, compare the exact bytes, read it back, and feed in damaged
 * input.
 */
#include "bedrock/kernel/ts_bitfield.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace
{
    // Walks the field with its own iterator, which lives inside the field even when it is const. A
    // call therefore moves the position that a later GetNextEnabled continues from; here it ends
    // after the last set bit.
    template <class TField> std::vector<TSI32> EnabledBits(TField const & a_Field)
    {
        std::vector<TSI32> Result;
        for (TSI32 i = a_Field.GetFirstEnabled(); i != -1; i = a_Field.GetNextEnabled())
            Result.push_back(i);
        return Result;
    }
} // namespace

template <class TField> class BitFieldTest : public ::testing::Test
{
};
using BitFieldTypes = ::testing::Types<bCBitField, bCTrackBitField>;
// Every TYPED_TEST below runs once per listed type, so its body may use only what both types
// offer.
TYPED_TEST_SUITE(BitFieldTest, BitFieldTypes);

TYPED_TEST(BitFieldTest, SlotsFollowTheBitCount)
{
    // The slot count is the bit count / 32 + 1, so an exact multiple still gets a spare slot: 64 /
    // 32 + 1 = 3 slots, or 96 bits of capacity.
    TypeParam Field(64);
    EXPECT_EQ(3u, Field.GetSlotCount());
    EXPECT_EQ(96, Field.GetCapacity());
    EXPECT_EQ(63, Field.GetUpperBound());
    EXPECT_FALSE(Field.IsAnyEnabled());

    TypeParam Empty(0);
    // One slot exists even for zero bits, yet no index is valid, so both searches must give -1
    // despite the zero bits in that slot.
    EXPECT_EQ(1u, Empty.GetSlotCount());
    EXPECT_EQ(-1, Empty.GetFirstEnabled());
    EXPECT_EQ(-1, Empty.GetFirstDisabled());

    Field.Enable(40);
    Field.SetCount(200); // bits of existing slots keep their values, new slots are zero
    EXPECT_EQ(7u, Field.GetSlotCount());
    EXPECT_EQ(std::vector<TSI32>{40}, EnabledBits(Field));

    TypeParam Negative(-5); // taken as 0
    EXPECT_EQ(0, Negative.GetCount());
}

TYPED_TEST(BitFieldTest, OutOfRangeIndicesReadFalseAndWriteNothing)
{
    TypeParam Field(10);
    // Indices 10, 11 and 31 fall inside the allocated slot but past the count, while 32 is the
    // first index past the slot itself. The limit is the bit count, not the capacity.
    for (TSI32 iIndex : {-1, 10, 11, 31, 32, INT32_MAX, INT32_MIN})
    {
        Field.Enable(iIndex);
        EXPECT_FALSE(Field.GetAt(iIndex)) << iIndex;
        // IsDisabled is not the negation of GetAt: outside the range both are false.
        EXPECT_FALSE(Field.IsDisabled(iIndex)) << iIndex;
    }
    EXPECT_EQ(0, Field.GetCountEnabled());
    EXPECT_FALSE(Field.IsAnyEnabled());
}

TYPED_TEST(BitFieldTest, CountsAfterSettingEveryBit)
{
    TypeParam Field(64);
    for (TSI32 i = 0; i < 64; ++i)
        Field.Enable(i);
    // The third slot is entirely spare and still zero, so the search for a disabled bit has to
    // stop at the count.
    EXPECT_FALSE(Field.IsAnyDisabled());
    EXPECT_TRUE(Field.IsAnyEnabled());
    EXPECT_EQ(64, Field.GetCountEnabled());
    EXPECT_EQ(0, Field.GetCountDisabled());

    TypeParam Forty(40);
    Forty.EnableAll();
    EXPECT_EQ(40, Forty.GetCountEnabled());
    // Whole slots are filled: bits 8 to 31 of slot 1 are set although only 0 to 7 belong to the 40
    // bits. Counting has to leave them out.
    EXPECT_EQ(0xFFFFFFFFu, Forty.AccessBitField()[1]);
    Forty.Toggle(3);
    EXPECT_EQ(39, Forty.GetCountEnabled());
    Forty.Invert();
    EXPECT_EQ(1, Forty.GetCountEnabled());
    EXPECT_EQ(std::vector<TSI32>{3}, EnabledBits(Forty));
}

TYPED_TEST(BitFieldTest, Shifts)
{
    struct Case
    {
        TSI32              iShiftLeft;
        std::vector<TSI32> Expected;
    };
    // Bits 0 and 32 are set in a 40-bit field. A shift by 10 moves 32 to 42, which still fits slot
    // 1 but exceeds index 39, so it is dropped. A negative value shifts the other way: -3 loses
    // bit 0 and moves 32 to 29. INT32_MIN is listed because its negation does not fit in 32 bits.
    Case const cases[] = {
        {3, {3, 35}}, {-3, {29}}, {0, {0, 32}}, {10, {10}}, {39, {39}}, {40, {}}, {INT32_MIN, {}}, {INT32_MAX, {}},
    };
    for (Case const & c : cases)
    {
        TypeParam Field(40);
        Field.Enable(0);
        Field.Enable(32);
        Field.ShiftLeft(c.iShiftLeft);
        EXPECT_EQ(c.Expected, EnabledBits(Field)) << c.iShiftLeft;
        EXPECT_EQ(static_cast<TSI32>(c.Expected.size()), Field.GetCountEnabled()) << c.iShiftLeft;
    }

    TypeParam Field(64);
    Field.Enable(0);
    Field.ShiftLeft(3);
    EXPECT_EQ(std::vector<TSI32>{3}, EnabledBits(Field));
    Field.ShiftRight(3);
    EXPECT_EQ(std::vector<TSI32>{0}, EnabledBits(Field));
    Field.ShiftRight(-3);
    EXPECT_EQ(std::vector<TSI32>{3}, EnabledBits(Field));

    TypeParam Ten(10);
    Ten.EnableAll();
    // EnableAll also set bits 10 to 31 of the slot. Unless they are masked off, this shift would
    // bring them down into the valid range.
    Ten.ShiftRight(10);
    EXPECT_FALSE(Ten.IsAnyEnabled());
}

TYPED_TEST(BitFieldTest, IterationStopsAtTheEnd)
{
    TypeParam Field(70);
    Field.Enable(5);
    Field.Enable(69);
    EXPECT_EQ(5, Field.GetFirstEnabled());
    EXPECT_EQ(69, Field.GetNextEnabled());
    EXPECT_EQ(-1, Field.GetNextEnabled());
    // Once the end is reached, further calls keep giving -1 instead of starting over.
    EXPECT_EQ(-1, Field.GetNextEnabled());

    EXPECT_EQ(0, Field.GetFirstDisabled());
    EXPECT_EQ(1, Field.GetNextDisabled());
}

TYPED_TEST(BitFieldTest, CombiningOnlyTouchesCommonSlots)
{
    TypeParam Long(96);
    Long.Enable(1);
    Long.Enable(70);
    TypeParam Short(10);
    Short.Enable(1);
    Short.Enable(2);

    TypeParam AndResult(Long);
    AndResult.And(Short); // slots beyond the shorter field are cleared
    EXPECT_EQ(std::vector<TSI32>{1}, EnabledBits(AndResult));

    TypeParam OrResult(Long);
    OrResult.Or(Short);
    EXPECT_EQ((std::vector<TSI32>{1, 2, 70}), EnabledBits(OrResult));

    TypeParam Grown(Short);
    Grown.Or(Long); // bit 70 lies beyond the short field and is ignored
    EXPECT_EQ((std::vector<TSI32>{1, 2}), EnabledBits(Grown));
    // The field grows to 96 bits first, so bit 70 now has a slot. Bit 1 is set in both fields and
    // cancels out, leaving 2 and 70.
    Grown.ExpandXor(Long);
    EXPECT_EQ(96, Grown.GetCount());
    EXPECT_EQ((std::vector<TSI32>{2, 70}), EnabledBits(Grown));
    EXPECT_EQ(2, Grown.GetCountEnabled());
}

TYPED_TEST(BitFieldTest, ResultOperatorsGiveNewFields)
{
    TypeParam a(8), b(8), c(8);
    a.Enable(1);
    b.Enable(2);
    c.Enable(3);
    // Both results are held at the same time: if the operators shared one result buffer, First
    // would read 1, 3 after the second call.
    TypeParam const & First  = a | b;
    TypeParam const & Second = a | c;
    EXPECT_EQ((std::vector<TSI32>{1, 2}), EnabledBits(First));
    EXPECT_EQ((std::vector<TSI32>{1, 3}), EnabledBits(Second));
    EXPECT_EQ(2, Second.GetCountEnabled());
    EXPECT_EQ(std::vector<TSI32>{1}, EnabledBits(a)); // the operands are untouched
    EXPECT_EQ(std::vector<TSI32>{1}, EnabledBits(a & (a | b)));
    EXPECT_EQ(std::vector<TSI32>{2}, EnabledBits(a ^ (a | b)));

    // The result has the left operand's bit count.
    TypeParam Wide(70);
    Wide.Enable(69);
    EXPECT_EQ(8, (a | Wide).GetCount());
    EXPECT_EQ(70, (Wide | a).GetCount());

    EXPECT_EQ(std::vector<TSI32>{3}, EnabledBits(a << 2));
    EXPECT_EQ(std::vector<TSI32>{0}, EnabledBits(a >> 1));
    TypeParam const Inverted = ~a;
    EXPECT_TRUE(Inverted.IsEnabled(0));
    EXPECT_FALSE(Inverted.IsEnabled(1));
    EXPECT_EQ(7, Inverted.GetCountEnabled());
}

TYPED_TEST(BitFieldTest, ResultOperatorsAreSafeOnSeveralThreads)
{
    // Each thread combines its own fields; no result is shared between them.
    auto Work = [](TSI32 a_iBit, bool * a_pOk)
    {
        // The threads use bits in different slots, 10 and 11 against 60 and 61, so any mixing of
        // results shows up in the list. A mismatch ends the loop and is reported through the
        // thread's own flag.
        TypeParam Left(100), Right(100);
        Left.Enable(a_iBit);
        Right.Enable(a_iBit + 1);
        for (int i = 0; i < 2000 && *a_pOk; ++i)
        {
            TypeParam Result = (Left | Right) << 1;
            *a_pOk           = EnabledBits(Result) == (std::vector<TSI32>{a_iBit + 1, a_iBit + 2});
        }
    };
    bool        bFirst = true, bSecond = true;
    std::thread First(Work, 10, &bFirst);
    std::thread Second(Work, 60, &bSecond);
    // The flags may be read only after both joins.
    First.join();
    Second.join();
    EXPECT_TRUE(bFirst);
    EXPECT_TRUE(bSecond);
}

TEST(TrackBitField, CountChangesOnlyWhenABitChanges)
{
    bCTrackBitField Field(32);
    Field.Enable(4);
    // Enabling a set bit again must not raise the count, just as disabling a clear one must not
    // lower it.
    Field.Enable(4);
    EXPECT_EQ(1, Field.GetCountEnabled());
    Field.Disable(5);
    EXPECT_EQ(1, Field.GetCountEnabled());
    Field.SetAt(4, TSFalse);
    EXPECT_EQ(0, Field.GetCountEnabled());

    bCTrackBitField One(32);
    One.Enable(7);
    Field.Or(One);
    EXPECT_EQ(1, Field.GetCountEnabled());
}

TEST(TrackBitField, CountStaysWithinTheBitCountAfterCombining)
{
    // EnableAll also sets the bits above the count; counting them would make
    // the field claim more set bits than it has.
    bCTrackBitField Field(40);
    Field.EnableAll();
    bCTrackBitField Other(40);
    Field.Or(Other);
    // Two slots hold 64 set bits here, so a recount over whole slots would give 64 instead of 40.
    EXPECT_EQ(40, Field.GetCountEnabled());
    EXPECT_FALSE(Field.IsAnyDisabled());
}

#include "bedrock/kernel/ts_memorystream.h"

namespace
{
    std::vector<TSU8> BytesOf(bCMemoryStream & a_Stream)
    {
        std::vector<TSU8> Bytes(static_cast<size_t>(a_Stream.GetSize()));
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        a_Stream.Read(Bytes.data(), static_cast<TSU32>(Bytes.size()));
        // Rewinds so the caller can still read the stream from its start.
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        return Bytes;
    }

    // Appends the lowest byte first: 40 becomes 28 00 00 00 in hex.
    void PutU32(std::vector<TSU8> & a_Bytes, TSU32 a_u32Value)
    {
        for (int i = 0; i < 4; ++i)
            a_Bytes.push_back(static_cast<TSU8>(a_u32Value >> (8 * i)));
    }
} // namespace

TEST(BitFieldStream, LayoutAndRoundTrip)
{
    bCTrackBitField Field(40);
    Field.Enable(0);
    Field.Enable(33);
    EXPECT_EQ(0, Field.GetFirstEnabled()); // iterator at 0
    bCMemoryStream Stream;
    Field >> Stream;

    std::vector<TSU8> Expected = {1};
    PutU32(Expected, 2);          // slot count
    PutU32(Expected, 0x00000001); // slot 0
    // Index 33 is bit 1 of slot 1, hence the value 2.
    PutU32(Expected, 0x00000002); // slot 1
    PutU32(Expected, 40);         // bit count
    PutU32(Expected, 2);          // enabled count
    PutU32(Expected, 0);          // iterator
    EXPECT_EQ(Expected, BytesOf(Stream));

    bCTrackBitField Read(3);
    // The field stands on the left both ways: >> writes it to the stream and << reads it back,
    // replacing the 3-bit content.
    Read << Stream;
    EXPECT_FALSE(Stream.IsFailed());
    EXPECT_TRUE(Read == Field);
    EXPECT_EQ(40, Read.GetCount());
    EXPECT_EQ(2, Read.GetCountEnabled());
    // Continues from the restored iterator position 0, without a GetFirstEnabled call.
    EXPECT_EQ(33, Read.GetNextEnabled());

    bCBitField Plain(70);
    Plain.Enable(69);
    bCMemoryStream PlainStream;
    Plain >> PlainStream;
    // 70 bits take 3 slots, and a plain field writes no enabled count, which gives 25 bytes.
    EXPECT_EQ(1u + 4 + 3 * 4 + 4 + 4, BytesOf(PlainStream).size());
    bCBitField PlainRead;
    PlainRead << PlainStream;
    EXPECT_TRUE(PlainRead == Plain);
}

TEST(BitFieldStream, CorruptFieldsAreRefused)
{
    struct Case
    {
        char const *      pcName;
        std::vector<TSU8> Bytes;
    };
    // Claimed and written slot numbers are separate so that the header can disagree with the data.
    auto Make = [](TSU32 a_u32Slots, TSU32 a_u32SlotsWritten, TSU32 a_u32Count, TSU32 a_u32Iterator)
    {
        std::vector<TSU8> Bytes = {1};
        PutU32(Bytes, a_u32Slots);
        for (TSU32 i = 0; i < a_u32SlotsWritten; ++i)
            PutU32(Bytes, 0xFFFFFFFFu);
        PutU32(Bytes, a_u32Count);
        PutU32(Bytes, a_u32Iterator);
        return Bytes;
    };
    // 0x40000000 slots of 4 bytes make 2^32 bytes, which wraps to 0 in 32 bits. 0xFFFFFFF0 is -16
    // when read as signed.
    Case const cases[] = {
        {"huge slot count", Make(0x40000000u, 1, 10, 0)},    {"no slots", Make(0, 0, 10, 0)},
        {"bit count beyond the slots", Make(1, 1, 1000, 0)}, {"negative bit count", Make(1, 1, 0xFFFFFFF0u, 0)},
        {"iterator beyond the bits", Make(1, 1, 10, 11)},    {"truncated", std::vector<TSU8>{1, 2, 0, 0, 0, 0xFF}},
    };
    for (Case const & c : cases)
    {
        bCMemoryStream Stream;
        Stream.Write(c.Bytes.data(), static_cast<TSU32>(c.Bytes.size()));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        // Starts with known content, since a refused read must leave count and bits as they were;
        // values can be stored only after all checks pass.
        bCBitField Field(5);
        Field.Enable(2);
        Field << Stream;
        EXPECT_TRUE(Stream.IsFailed()) << c.pcName;
        EXPECT_EQ(5, Field.GetCount()) << c.pcName;
        EXPECT_EQ(std::vector<TSI32>{2}, EnabledBits(Field)) << c.pcName;
    }
}
