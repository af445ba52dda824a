/*
 * Checks a GUID value class that pairs 16 bytes of data with a separate validity flag. The tests
 * follow a GUID through its text form, its 20-byte stream form, its ordering and its use as a map
 * key, and check at each stage what becomes of the bytes and of the flag. Equality and order look
 * at the bytes alone, so tests that care about validity ask for it explicitly. The helpers build
 * raw GUIDs from their fields and move plain byte vectors in and out of memory streams.
 */
#include "bedrock/kernel/ts_guid.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_string.h"

namespace
{
    typedef std::vector<TSU8> bytes;

    // Data4 bytes missing from the list stay zero, because Guid is value-initialised: {6} gives 6
    // followed by seven zeros. The loop does not check the length, so a list may hold at most
    // eight bytes.
    _GUID MakeGuid(TSU32 a_u32Data1, TSU16 a_u16Data2, TSU16 a_u16Data3, std::initializer_list<TSU8> a_Data4 = {})
    {
        _GUID Guid{};
        Guid.m_u32Data1 = a_u32Data1;
        Guid.m_u16Data2 = a_u16Data2;
        Guid.m_u16Data3 = a_u16Data3;
        TSI32 i         = 0;
        for (TSU8 u8Byte : a_Data4)
            Guid.m_arrData4[i++] = u8Byte;
        return Guid;
    }

    _GUID const s_Sample = MakeGuid(0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF});

    bytes AllBytes(bCMemoryStream const & a_Stream)
    {
        // Seeking and reading happen on a copy, so the position of the caller's stream does not
        // change.
        bCMemoryStream Copy(a_Stream);
        Copy.SetPosition(0, bEStreamSeekMode_Begin);
        bytes Result(static_cast<size_t>(Copy.GetSize()));
        if (!Result.empty())
            Copy.Read(Result.data(), static_cast<TSU32>(Result.size()));
        return Result;
    }

    void Load(bCMemoryStream & a_Stream, bytes const & a_Bytes)
    {
        a_Stream.Clear();
        if (!a_Bytes.empty())
            a_Stream.Write(a_Bytes.data(), static_cast<TSU32>(a_Bytes.size()));
        // Writing leaves the position behind the last byte. Without the seek back, the next read
        // would start at the end and find nothing.
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
    }
} // namespace

TEST(GuidTest, NewGuidIsInvalidAndNullGuidIsValidZero)
{
    bCGuid Guid;
    EXPECT_FALSE(Guid.IsValid());
    EXPECT_FALSE(Guid.IsNull());
    EXPECT_EQ(static_cast<_GUID const *>(Guid), nullptr);

    Guid.MakeNullGuid();
    EXPECT_TRUE(Guid.IsValid());
    EXPECT_TRUE(Guid.IsNull());
    // The pointer conversion doubles as a validity test: it gives null for an invalid GUID, as
    // above, and the address of the object's own bytes for a valid one. The pointer must therefore
    // not outlive the GUID.
    EXPECT_EQ(static_cast<_GUID const *>(Guid), &Guid.GetGuid());

    // The bytes stay zero, but an invalid GUID is never the null GUID.
    Guid.MakeInvalidGuid();
    EXPECT_FALSE(Guid.IsNull());
    EXPECT_EQ(Guid.GetGuid().m_u32Data1, 0u);

    EXPECT_TRUE(bCGuid::GetNullGuid().IsNull());
    EXPECT_FALSE(bCGuid::GetInvalidGuid().IsValid());
    EXPECT_EQ(&bCGuid::GetNullGuid(), &bCGuid::GetNullGuid());
}

TEST(GuidTest, SetFromPointerAndReference)
{
    bCGuid Guid(&s_Sample);
    EXPECT_TRUE(Guid.IsValid());
    EXPECT_EQ(std::memcmp(&Guid.GetGuid(), &s_Sample, sizeof(_GUID)), 0);

    Guid = static_cast<_GUID const *>(nullptr);
    EXPECT_FALSE(Guid.IsValid());
    // Invalidating keeps the bytes.
    EXPECT_EQ(Guid.GetGuid().m_u32Data1, 0x12345678u);

    bCGuid Other;
    Other = s_Sample;
    EXPECT_TRUE(Other.IsValid());
    bCGuid Copy(Other);
    EXPECT_TRUE(Copy.IsValid());
    EXPECT_TRUE(Copy == Other);
    bCGuid Target;
    // Guid is invalid here but still holds the sample's bytes. Since equality disregards the flag,
    // the last check proves that CopyTo carries the bytes of an invalid GUID too.
    Guid.CopyTo(Target);
    EXPECT_FALSE(Target.IsValid());
    EXPECT_TRUE(Target == Guid);
}

TEST(GuidTest, TextForms)
{
    bCGuid Guid(s_Sample);
    EXPECT_STREQ(Guid.GetText().GetText(), "{12345678-9ABC-DEF0-0123-456789ABCDEF}");
    // 32 hex digits, 4 hyphens and 2 braces make 38 characters. Data1 to Data3 are printed as
    // numbers and Data4 byte by byte, with a hyphen after its second byte.
    EXPECT_EQ(Guid.GetText().GetLength(), 38);

    EXPECT_STREQ(bCGuid::GetNullGuid().GetText().GetText(), "{00000000-0000-0000-0000-000000000000}");
    EXPECT_STREQ(bCGuid().GetText().GetText(), "{}");
}

TEST(GuidTest, SetTextAcceptsEitherCaseAndTheEmptyBraces)
{
    bCGuid Guid;
    EXPECT_TRUE(Guid.SetText("{12345678-9abc-DEF0-0123-456789abcdef}"));
    EXPECT_TRUE(Guid.IsValid());
    EXPECT_TRUE(Guid == bCGuid(s_Sample));

    // "{}" is the text of an invalid GUID: accepted, and the GUID is invalid.
    EXPECT_TRUE(Guid.SetText("{}"));
    EXPECT_FALSE(Guid.IsValid());

    // Round trip through the constructor and the assignment.
    bCGuid FromText(bCString("{12345678-9ABC-DEF0-0123-456789ABCDEF}"));
    EXPECT_TRUE(FromText.IsValid());
    EXPECT_TRUE(FromText == bCGuid(s_Sample));
    bCGuid Assigned;
    Assigned = FromText.GetText();
    EXPECT_TRUE(Assigned.IsValid());
    EXPECT_TRUE(Assigned == FromText);
}

TEST(GuidTest, MalformedTextIsRefusedAndLeavesTheGuidInvalid)
{
    char const * const arrBad[] = {
        "",
        "{",
        "12345678-9ABC-DEF0-0123-456789ABCDEF",    // no braces
        "{12345678-9ABC-DEF0-0123-456789ABCDE}",   // one digit short
        "{12345678-9ABC-DEF0-0123-456789ABCDEF0}", // one digit too many
        "{12345678-9ABC-DEF0-0123-456789ABCDEG}",  // not a hex digit
        "{123456789ABC-DEF0-0123-456789ABCDEF-}",  // hyphen in the wrong place
        " {12345678-9ABC-DEF0-0123-456789ABCDEF}", // text before
        "{12345678-9ABC-DEF0-0123-456789ABCDEF} ", // text after
        "{ }",
    };
    for (char const * pcText : arrBad)
    {
        // The GUID starts out valid, so the check after SetText proves that refused text actively
        // invalidates it and does not leave the former value standing.
        bCGuid Guid(s_Sample);
        EXPECT_FALSE(Guid.SetText(pcText)) << pcText;
        EXPECT_FALSE(Guid.IsValid()) << pcText;
    }

    // A NUL inside the text does not let a valid prefix through.
    bCString strWithNul("{12345678-9ABC-DEF0-0123-456789ABCDEF}");
    // The literal is a NUL followed by 'x'. The explicit length 2 is needed because a plain C
    // string would end at the NUL and append nothing. The text is then 40 characters long, of
    // which the first 38 alone would be valid.
    strWithNul += bCString("\0x", 2);
    bCGuid Guid(s_Sample);
    EXPECT_FALSE(Guid.SetText(strWithNul));
    EXPECT_FALSE(Guid.IsValid());
}

TEST(GuidTest, EqualityIgnoresTheFlag)
{
    bCGuid Valid(s_Sample);
    bCGuid Invalid(s_Sample);
    Invalid.MakeInvalidGuid();
    EXPECT_TRUE(Valid == Invalid);
    EXPECT_FALSE(Valid != Invalid);

    bCGuid OtherInvalid(MakeGuid(1, 2, 3));
    OtherInvalid.MakeInvalidGuid();
    EXPECT_TRUE(OtherInvalid != Invalid);
}

// The 16 bytes compare as four unsigned little-endian 32-bit words. Data2 and Data3 share the
// second word with Data3 in its upper half, so Data2 0xFFFF with Data3 1 is 0x0001FFFF and sorts
// below Data2 0 with Data3 2, which is 0x00020000. A bytewise memcmp would give another order, and
// a signed compare would put 0x80000000 before 0x7FFFFFFF.
TEST(GuidTest, OrderIsByLittleEndianWordsWithData3BeforeData2)
{
    struct Case
    {
        char const * pcWhat;
        _GUID        Less;
        _GUID        Greater;
    };
    Case const arrCases[] = {
        {"Data1 decides first", MakeGuid(1, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
         MakeGuid(2, 0, 0)},
        {"Data3 decides before Data2", MakeGuid(7, 0xFFFF, 1), MakeGuid(7, 0, 2)},
        {"Data2 with equal Data1 and Data3", MakeGuid(7, 1, 5), MakeGuid(7, 0xFFFF, 5)},
        // Data4 bytes 0-3 are one little-endian word: byte 3 is the most significant.
        {"Data4 byte 3 outweighs byte 0", MakeGuid(7, 1, 1, {0xFF, 0, 0, 0}), MakeGuid(7, 1, 1, {0, 0, 0, 1})},
        {"Data4 bytes 0-3 before 4-7", MakeGuid(7, 1, 1, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}),
         MakeGuid(7, 1, 1, {1, 0, 0, 0})},
        {"words compare unsigned", MakeGuid(0x7FFFFFFF, 0, 0), MakeGuid(0x80000000, 0, 0)},
    };
    for (Case const & C : arrCases)
    {
        bCGuid Less(C.Less);
        bCGuid Greater(C.Greater);
        EXPECT_TRUE(Less < Greater) << C.pcWhat;
        EXPECT_FALSE(Greater < Less) << C.pcWhat;
        EXPECT_TRUE(Less <= Greater) << C.pcWhat;
        EXPECT_TRUE(Greater > Less) << C.pcWhat;
        EXPECT_TRUE(Greater >= Less) << C.pcWhat;
        EXPECT_FALSE(Less >= Greater) << C.pcWhat;
    }
    // The flag plays no part in the order.
    bCGuid Valid(s_Sample);
    bCGuid Invalid(s_Sample);
    Invalid.MakeInvalidGuid();
    EXPECT_FALSE(Valid < Invalid);
    EXPECT_FALSE(Invalid < Valid);
    EXPECT_TRUE(Valid <= Invalid);
    EXPECT_TRUE(Valid >= Invalid);
}

TEST(GuidTest, GenerateGivesDistinctVersion4Identifiers)
{
    std::set<std::string> Seen;
    for (TSI32 i = 0; i < 64; ++i)
    {
        bCGuid Guid;
        Guid.Generate();
        ASSERT_TRUE(Guid.IsValid());
        // The top four bits of Data3 hold the version, 4 for random GUIDs, and the top two bits of
        // the first Data4 byte hold the variant, binary 10. The other bits are free to vary.
        EXPECT_EQ(Guid.GetGuid().m_u16Data3 >> 12, 4);
        EXPECT_EQ(Guid.GetGuid().m_arrData4[0] & 0xC0, 0x80);
        // insert reports false in second when the text is already in the set, so a repeat among
        // the 64 identifiers fails here.
        EXPECT_TRUE(Seen.insert(Guid.GetText().GetText()).second);
    }
}

TEST(GuidTest, HashIsZeroForEveryGuid)
{
    bCGuid Generated;
    Generated.Generate();
    EXPECT_EQ(g_GetHashValue(Generated), 0u);
    EXPECT_EQ(g_GetHashValue(bCGuid(s_Sample)), 0u);
    EXPECT_EQ(g_GetHashValue(bCGuid()), 0u);

    // So a GUID-keyed map keeps all keys in bucket 0 and still finds each.
    bTObjMap<bCGuid, TSI32> Map;
    Map[bCGuid(MakeGuid(1, 0, 0))] = 1;
    Map[bCGuid(MakeGuid(2, 0, 0))] = 2;
    Map[bCGuid(MakeGuid(3, 0, 0))] = 3;
    EXPECT_EQ(Map.GetCount(), 3);
    EXPECT_EQ(Map.Begin().GetBucket(), 0);
    TSI32 iValue = 0;
    // With all hashes equal, the lookup has to tell the keys apart by comparing them. The key
    // asked for is the second of three, neither first nor last inserted.
    EXPECT_TRUE(Map.Lookup(bCGuid(MakeGuid(2, 0, 0)), iValue));
    EXPECT_EQ(iValue, 2);
}

TEST(GuidTest, StreamFormIsTwentyBytes)
{
    bCMemoryStream Stream;
    bCGuid         Guid(s_Sample);
    EXPECT_EQ(Stream.Write(Guid), 20u);
    // Data1 to Data3 are stored low byte first, so 0x12345678 becomes 78 56 34 12, while Data4
    // keeps its byte order. Byte 16 is the validity flag, and three filler bytes round the record
    // up to 20.
    bytes const Expected = {0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE, 0x01, 0x23,
                            0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(AllBytes(Stream), Expected);

    Stream.Clear();
    Guid.MakeInvalidGuid();
    Stream << Guid;
    bytes Invalid = Expected;
    Invalid[16]   = 0;
    EXPECT_EQ(AllBytes(Stream), Invalid);
}

TEST(GuidTest, StreamRoundTripKeepsBytesAndFlag)
{
    bCMemoryStream Stream;
    bCGuid         Valid(s_Sample);
    bCGuid         Invalid(MakeGuid(9, 8, 7, {6}));
    Invalid.MakeInvalidGuid();
    Stream << Valid << Invalid;
    Stream.SetPosition(0, bEStreamSeekMode_Begin);

    bCGuid ReadValid;
    // This target starts valid and with other bytes, so both its flag and its data must be
    // overwritten by the second record, which begins at byte 20.
    bCGuid ReadInvalid(s_Sample);
    EXPECT_EQ(Stream.Read(ReadValid), 20u);
    Stream >> ReadInvalid;
    EXPECT_FALSE(Stream.IsFailed());
    EXPECT_TRUE(ReadValid.IsValid());
    EXPECT_TRUE(ReadValid == Valid);
    EXPECT_FALSE(ReadInvalid.IsValid());
    EXPECT_TRUE(ReadInvalid == Invalid);
}

TEST(GuidTest, ShortStreamFailsAndGivesAnInvalidGuid)
{
    bCMemoryStream Stream;
    bytes          Cut(17, 0x11); // validity byte present, unused bytes missing
    Load(Stream, Cut);
    bCGuid Guid(s_Sample);
    // The 16 data bytes and a non-zero flag byte are all there, yet the three missing filler bytes
    // are enough to make the read fail. The return value still counts the 17 bytes that were read.
    EXPECT_EQ(Stream.Read(Guid), 17u);
    EXPECT_TRUE(Stream.IsFailed());
    EXPECT_FALSE(Guid.IsValid());
}
