/*
 * Checks a tagged value type in memory and in its stream form. In memory the tag selects how the
 * value area is used, and a text is a copy owned by the variant; on a stream the tag comes first
 * and decides how many bytes follow. The stream tests use two helpers, one that dumps everything a
 * stream holds and one that fills a stream with chosen bytes and rewinds it. Malformed input is
 * expected to leave a variant that yields neither an address nor a text it did not receive.
 */
#include "bedrock/kernel/ts_variant.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_string.h"

namespace
{
    typedef std::vector<TSU8> bytes;

    // Reads from a copy, so the position of the caller's stream does not move. An empty stream
    // skips the read, as data() of an empty vector may be null.
    bytes AllBytes(bCMemoryStream const & a_Stream)
    {
        bCMemoryStream Copy(a_Stream);
        Copy.SetPosition(0, bEStreamSeekMode_Begin);
        bytes Result(static_cast<size_t>(Copy.GetSize()));
        if (!Result.empty())
            Copy.Read(Result.data(), static_cast<TSU32>(Result.size()));
        return Result;
    }

    // Rewinds after writing; otherwise the next read would start behind the last byte and find
    // nothing.
    void Load(bCMemoryStream & a_Stream, bytes const & a_Bytes)
    {
        a_Stream.Clear();
        if (!a_Bytes.empty())
            a_Stream.Write(a_Bytes.data(), static_cast<TSU32>(a_Bytes.size()));
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
    }
} // namespace

TEST(VariantTest, EachKindKeepsItsTagAndValueThroughACopy)
{
    TSI32 iTarget = 0;
    struct Case
    {
        bCVariant         Variant;
        bCVariant::bEType enuType;
        // Narrow kinds leave the upper bytes zero and are not sign-extended: TSI8(-1) reads back
        // as 0xFF, not as eight 0xFF bytes.
        TSU64             u64Bits; // the value area as read back
    };
    // Set through SetInt because the TSI32 constructor yields the tag bEType_I32, while this case
    // needs bEType_Int.
    bCVariant Int;
    Int.SetInt(-2);
    Case const arrCases[] = {
        {bCVariant(TSU8(0xAB)), bCVariant::bEType_U8, 0xAB},
        {bCVariant(TSI8(-1)), bCVariant::bEType_I8, 0xFF},
        {bCVariant(TSU16(0x1234)), bCVariant::bEType_U16, 0x1234},
        {bCVariant(TSI16(-2)), bCVariant::bEType_I16, 0xFFFE},
        {bCVariant(TSU32(0xDEADBEEF)), bCVariant::bEType_U32, 0xDEADBEEF},
        {bCVariant(TSI32(-3)), bCVariant::bEType_I32, 0xFFFFFFFD},
        {Int, bCVariant::bEType_Int, 0xFFFFFFFE},
        {bCVariant(TSU64(0x0102030405060708ULL)), bCVariant::bEType_U64, 0x0102030405060708ULL},
        {bCVariant(TSI64(-1)), bCVariant::bEType_I64, 0xFFFFFFFFFFFFFFFFULL},
        {bCVariant(true), bCVariant::bEType_Bool, 1},
        {bCVariant(1.0f), bCVariant::bEType_Float, 0x3F800000},
        {bCVariant(1.0), bCVariant::bEType_Double, 0x3FF0000000000000ULL},
    };
    for (Case const & C : arrCases)
    {
        bCVariant Copy(C.Variant);
        EXPECT_EQ(Copy.GetType(), C.enuType);
        EXPECT_EQ(Copy.GetU64(), C.u64Bits) << C.enuType;
        bCVariant Assigned;
        Assigned = C.Variant;
        EXPECT_EQ(Assigned.GetType(), C.enuType);
        EXPECT_EQ(Assigned.GetU64(), C.u64Bits) << C.enuType;
    }
    // Kept out of the table because the expected bits are an address that is known only at run
    // time.
    bCVariant Pointer(static_cast<void const *>(&iTarget));
    bCVariant PointerCopy(Pointer);
    EXPECT_EQ(PointerCopy.GetType(), bCVariant::bEType_VoidPointer);
    EXPECT_EQ(PointerCopy.GetVoidPointer(), &iTarget);

    bCVariant Minus(TSI64(-1));
    bCVariant MinusCopy;
    Minus.CopyTo(MinusCopy);
    EXPECT_EQ(MinusCopy.GetType(), bCVariant::bEType_I64);
    EXPECT_EQ(MinusCopy.GetI64(), -1);
}

TEST(VariantTest, ScalarGettersReinterpretButPointerGettersCheckTheTag)
{
    bCVariant Variant(TSU16(0x1234));
    // The getter reads the low byte of the value area, so 0x1234 gives 0x34 without any check
    // against the U16 tag.
    EXPECT_EQ(Variant.GetU8(), 0x34);
    TSU8 u8Value = 0;
    Variant.GetData(u8Value);
    EXPECT_EQ(u8Value, 0x34);

    // A number is never handed out as an address or a text.
    bCVariant Number(TSU64(0x0000000012345678ULL));
    EXPECT_EQ(Number.GetVoidPointer(), nullptr);
    EXPECT_EQ(Number.GetString(), nullptr);
    bCVariant Text("abc");
    EXPECT_EQ(Text.GetVoidPointer(), nullptr);
    int       iTarget = 0;
    bCVariant Pointer(static_cast<void const *>(&iTarget));
    EXPECT_EQ(Pointer.GetString(), nullptr);
    // Starts out non-null to show that a tag mismatch overwrites the output with null instead of
    // leaving it alone.
    char const * pcOut = "x";
    Pointer.GetData(pcOut);
    EXPECT_EQ(pcOut, nullptr);

    // The references write through.
    Variant.GetU16() = 0x5678;
    EXPECT_EQ(Variant.GetU16(), 0x5678);
}

TEST(VariantTest, TextsAreOwnedCopies)
{
    char      arrText[] = "hello";
    bCVariant Variant(static_cast<char const *>(arrText));
    // Changing the source after construction would show up in the variant if it had kept only the
    // pointer.
    arrText[0] = 'j';
    EXPECT_EQ(Variant.GetType(), bCVariant::bEType_String);
    EXPECT_STREQ(Variant.GetString(), "hello");

    bCVariant Copy(Variant);
    // Two variants sharing one buffer would release it twice, so the copy must have an address of
    // its own.
    EXPECT_NE(Copy.GetString(), Variant.GetString());
    Variant.Clear();
    EXPECT_EQ(Variant.GetType(), bCVariant::bEType_None);
    EXPECT_STREQ(Copy.GetString(), "hello");

    // Setting a number releases the text (the sanitizer sees a leak otherwise).
    Copy = 1.0f;
    EXPECT_EQ(Copy.GetType(), bCVariant::bEType_Float);
    EXPECT_EQ(Copy.GetString(), nullptr);

    bCVariant Empty;
    Empty.SetData("");
    EXPECT_EQ(Empty.GetType(), bCVariant::bEType_String);
    EXPECT_STREQ(Empty.GetString(), "");

    // A null pointer empties the variant, whereas the empty text above still counts as a text.
    Empty.SetData(static_cast<char const *>(nullptr));
    EXPECT_EQ(Empty.GetType(), bCVariant::bEType_None);

    // A variant set from its own text, and copied onto itself, keeps it.
    bCVariant Self("self");
    // The argument points into the buffer that is about to be replaced, so the new copy has to be
    // made before the old text is released.
    Self.SetData(Self.GetString());
    EXPECT_STREQ(Self.GetString(), "self");
    bCVariant & Alias = Self;
    Self              = Alias;
    EXPECT_STREQ(Self.GetString(), "self");
}

TEST(VariantTest, StreamFormsOfTheKinds)
{
    // Each form starts with a four-byte little-endian tag. Numbers, addresses and the empty
    // variant add eight value bytes, 12 in total. A text adds a two-byte length and its characters
    // without a terminator, so "ab" takes 4 + 2 + 2 = 8 bytes.
    struct Case
    {
        bCVariant Variant;
        bytes     Expected;
    };
    int        iTarget    = 0;
    Case const arrCases[] = {
        {bCVariant(1.0f), {0x0B, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0}},
        {bCVariant("ab"), {0x0E, 0, 0, 0, 0x02, 0x00, 0x61, 0x62}},
        {bCVariant(""), {0x0E, 0, 0, 0, 0x00, 0x00}},
        {bCVariant(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {bCVariant(TSI64(-2)), {0x09, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {bCVariant(true), {0x0A, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        // An address is written as 0.
        {bCVariant(static_cast<void const *>(&iTarget)), {0x0D, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (Case const & C : arrCases)
    {
        bCMemoryStream Stream;
        EXPECT_EQ(Stream.Write(C.Variant), C.Expected.size());
        EXPECT_EQ(AllBytes(Stream), C.Expected) << C.Variant.GetType();
    }
}

TEST(VariantTest, StreamRoundTrip)
{
    bCMemoryStream Stream;
    // The four records take 12, 10, 12 and 6 bytes, which are the counts the reads below return.
    Stream << bCVariant(TSU16(0xBEEF)) << bCVariant("text") << bCVariant(2.5) << bCVariant("");
    Stream.SetPosition(0, bEStreamSeekMode_Begin);

    bCVariant Read("old text"); // released by the first read
    EXPECT_EQ(Stream.Read(Read), 12u);
    EXPECT_EQ(Read.GetType(), bCVariant::bEType_U16);
    EXPECT_EQ(Read.GetU16(), 0xBEEF);
    EXPECT_EQ(Stream.Read(Read), 10u);
    EXPECT_STREQ(Read.GetString(), "text");
    Stream >> Read;
    EXPECT_EQ(Read.GetType(), bCVariant::bEType_Double);
    EXPECT_EQ(Read.GetDouble(), 2.5);
    EXPECT_EQ(Stream.Read(Read), 6u);
    // An empty text does not survive the round trip: it is written with the text tag but comes
    // back as None.
    EXPECT_EQ(Read.GetType(), bCVariant::bEType_None);
    EXPECT_FALSE(Stream.IsFailed());
}

TEST(VariantTest, UntrustedStreamInput)
{
    // The result counts the bytes consumed, including those of a record that breaks off. For "a
    // value cut short" that is 4 tag bytes plus 2 value bytes, and the bytes that never arrived
    // read as zero, giving 0x2211.
    struct Case
    {
        char const *      pcWhat;
        bytes             Input;
        TSU32             u32Result;
        TSBool            bFailed;
        bCVariant::bEType enuType;
        TSU64             u64Bits;
    };
    Case const arrCases[] = {
        {"a stored address reads as null",
         {0x0D, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0},
         12,
         TSFalse,
         bCVariant::bEType_VoidPointer,
         0},
        {"an unknown tag is kept with its bytes",
         {0x20, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8},
         12,
         TSFalse,
         static_cast<bCVariant::bEType>(0x20),
         0x0807060504030201ULL},
        {"a negative tag is kept too",
         {0xFF, 0xFF, 0xFF, 0xFF, 9, 0, 0, 0, 0, 0, 0, 0},
         12,
         TSFalse,
         static_cast<bCVariant::bEType>(-1),
         9},
        {"a value cut short", {0x05, 0, 0, 0, 0x11, 0x22}, 6, TSTrue, bCVariant::bEType_U32, 0x2211},
        {"a tag cut short", {0x05, 0}, 2, TSTrue, bCVariant::bEType_None, 0},
        {"nothing at all", {}, 0, TSTrue, bCVariant::bEType_None, 0},
        {"a text that starts with NUL is empty", {0x0E, 0, 0, 0, 2, 0, 0, 'x'}, 8, TSFalse, bCVariant::bEType_None, 0},
    };
    for (Case const & C : arrCases)
    {
        bCMemoryStream Stream;
        Load(Stream, C.Input);
        // Begins with a text, so each case also shows that the old content is gone even when the
        // read fails.
        bCVariant Variant("previous");
        EXPECT_EQ(Stream.Read(Variant), C.u32Result) << C.pcWhat;
        EXPECT_EQ(Stream.IsFailed(), C.bFailed) << C.pcWhat;
        EXPECT_EQ(Variant.GetType(), C.enuType) << C.pcWhat;
        if (C.enuType != bCVariant::bEType_None)
        {
            EXPECT_EQ(Variant.GetU64(), C.u64Bits) << C.pcWhat;
        }
        // Holds for the VoidPointer case because the stored address is dropped, and for the others
        // because their tag does not match.
        EXPECT_EQ(Variant.GetVoidPointer(), nullptr) << C.pcWhat;
        EXPECT_EQ(Variant.GetString(), nullptr) << C.pcWhat;
    }

    // A text cut short keeps what arrived and fails the stream.
    bCMemoryStream Stream;
    // The length announces 100 characters but only 3 follow, so the read consumes 4 + 2 + 3 = 9
    // bytes.
    Load(Stream, {0x0E, 0, 0, 0, 100, 0, 'a', 'b', 'c'});
    bCVariant Variant;
    EXPECT_EQ(Stream.Read(Variant), 9u);
    EXPECT_TRUE(Stream.IsFailed());
    EXPECT_STREQ(Variant.GetString(), "abc");
}

TEST(VariantTest, UnknownTagsAreNotCopiedAndClearToEmpty)
{
    bCMemoryStream Stream;
    Load(Stream, {0x0F, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    bCVariant Unknown;
    Stream.Read(Unknown);
    // An assertion, since the rest of the test means nothing unless the variant really carries the
    // unknown tag.
    ASSERT_EQ(Unknown.GetType(), static_cast<bCVariant::bEType>(15));

    bCVariant Target(TSU8(7));
    // The assignment leaves the target entirely as it was; it neither takes over the tag nor
    // clears the old value.
    Target = Unknown;
    EXPECT_EQ(Target.GetType(), bCVariant::bEType_U8);
    EXPECT_EQ(Target.GetU8(), 7);

    Unknown.Clear();
    EXPECT_EQ(Unknown.GetType(), bCVariant::bEType_None);
}
