/*
 * Exercises the property descriptor base and its identifier: names, attribute bits, stream form,
 * text form and exchange with GUIDs. A stub subclass makes the descriptor constructible, and a
 * small helper hashes text into identifiers, which serve both as expected values and as
 * recognisable starting values. The stream tests write first, seek back to the start and then
 * read, and finally read past the end to see the fail flag. Refused input is checked by starting
 * from a known identifier and comparing it afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_md5.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "ts_faultcapture.h"

namespace
{
    // The descriptor alone: the value operations are not used here.
    class bCBareProperty : public bCPropertyTypeBase
    {
    public:
        using bCPropertyTypeBase::bCPropertyTypeBase;
        // The overrides return constants and use none of their arguments, so the tests below see
        // the behaviour of the base alone.
        TSU32                       GetValueSize() const override { return 0; }
        // Returned by reference, so the string has to outlive the call; a local or temporary
        // string here would dangle.
        bCString const &            GetOwnerClassName() const override { return g_strDefault; }
        bCString const &            GetValueTypeName() const override { return g_strDefault; }
        bCPropertyObjectTypeBase *  GetOwnerType() const override { return nullptr; }
        void                        SetDefaultValue(bCObjectBase *) const override {}
        TSBool                      IsEnum() const override { return TSFalse; }
        TSI32                       GetEnumCount() const override { return -1; }
        bSPropertyEnumValue const * GetEnumEntry(TSI32) const override { return nullptr; }
        TSBool SetValueFromText(bCObjectBase *, bCString const &) const override { return TSFalse; }
        TSBool GetValueAsText(bCObjectBase const *, bCString &) const override { return TSFalse; }
        TSBool CopyValue(bCObjectBase *, bCObjectBase const *) const override { return TSFalse; }
        TSBool PropertyWrite(bCOStream &, bCObjectBase const *) const override { return TSFalse; }
        TSBool PropertyRead(bCIStream &, bCObjectBase *) const override { return TSFalse; }
        TSBool ReadXML(bCObjectBase *, bCXMLParserNode *) const override { return TSFalse; }
        TSBool WriteXML(bCObjectBase const *, bCXMLParserNode *) const override { return TSFalse; }
    };

    // Hashes the text, so equal text gives equal identifiers. Tests that expect a refused call to
    // change nothing fill their target this way first.
    bCPropertyID IDFromText(char const * a_pcText)
    {
        bCPropertyID ID;
        ID.CreateFromString(a_pcText);
        return ID;
    }
} // namespace

TEST(PropertyTypeBase, DescriptorFieldsAndAttributeBits)
{
    bCBareProperty Default;
    EXPECT_EQ(Default.GetPropertyType(), bEPropertyType_Default);
    EXPECT_EQ(Default.GetAttributes(), 0);

    // The short constructor takes only name and type; category and description stay empty.
    bCBareProperty Short("Size", bEPropertyType_Normal);
    EXPECT_EQ(Short.GetPropertyName(), "Size");
    EXPECT_TRUE(Short.GetPropertyCategory().IsEmpty());
    EXPECT_TRUE(Short.GetPropertyDescription().IsEmpty());
    EXPECT_EQ(Short.GetPropertyType(), bEPropertyType_Normal);

    struct Case
    {
        TSU8   m_u8Attributes;
        TSBool m_bReadOnly, m_bPatchable, m_bStreamed;
    };
    // Bit 1 sets read-only, bit 2 sets patchable, and bit 4 turns streaming off, so streaming is
    // on by default. The last row has all three: 7 = 1 + 2 + 4.
    Case const arrCases[] = {
        {0, TSFalse, TSFalse, TSTrue},  {1, TSTrue, TSFalse, TSTrue}, {2, TSFalse, TSTrue, TSTrue},
        {4, TSFalse, TSFalse, TSFalse}, {7, TSTrue, TSTrue, TSFalse},
    };
    for (Case const & c : arrCases)
    {
        bCBareProperty Property("Name", "Category", "Description", bEPropertyType_Category, c.m_u8Attributes);
        EXPECT_EQ(Property.GetPropertyCategory(), "Category");
        EXPECT_EQ(Property.GetPropertyDescription(), "Description");
        // The cast makes a failure print the number; an eight-bit value would be printed as a
        // character.
        EXPECT_EQ(Property.IsReadOnly(), c.m_bReadOnly) << int(c.m_u8Attributes);
        EXPECT_EQ(Property.IsPatchable(), c.m_bPatchable) << int(c.m_u8Attributes);
        EXPECT_EQ(Property.IsNonPatchable(), !c.m_bPatchable) << int(c.m_u8Attributes);
        EXPECT_EQ(Property.IsStreamed(), c.m_bStreamed) << int(c.m_u8Attributes);
    }
}

TEST(PropertyTypeBase, IdentifierIsTheDigestOfTheName)
{
    bCBareProperty Property("Position", bEPropertyType_Default);
    // The descriptor's identifier depends on its name alone, hashed byte for byte, so a change of
    // case gives another identifier.
    EXPECT_EQ(Property.GetID(), IDFromText("Position"));
    EXPECT_NE(Property.GetID(), IDFromText("position"));
}

TEST(PropertyTypeBase, VersionIsWrittenAndReadBack)
{
    bCBareProperty Property("Size", bEPropertyType_Default);
    bCMemoryStream Stream;
    Property.Write(Stream);
    // The record is just a two-byte version. The assertion is fatal because the reads below depend
    // on that size.
    ASSERT_EQ(Stream.GetSize(), 2);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    // Read returns the version and moves past both bytes, so the second call finds the stream at
    // its end, returns 0 and leaves the fail flag set.
    EXPECT_EQ(Property.Read(Stream), 30);
    EXPECT_EQ(Property.Read(Stream), 0); // nothing left
    EXPECT_TRUE(Stream.IsFailed());
}

TEST(PropertyTypeBase, StreamOperatorsWriteAndReadTheVersion)
{
    bCBareProperty Property("Size", bEPropertyType_Default);
    bCMemoryStream Stream;
    // The arrows run opposite to the usual stream notation: with the property on the left, >>
    // writes it to the stream and << reads it back. Both return the stream itself, hence the
    // comparison of addresses.
    EXPECT_EQ(&(Property >> Stream), &Stream);
    ASSERT_EQ(Stream.GetSize(), 2);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    // Starts at 0 so that a read that stores nothing cannot pass for the expected 30.
    TSU16 u16Version = 0;
    Stream.Read(u16Version);
    EXPECT_EQ(u16Version, 30);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_EQ(&(Property << Stream), &Stream);
    EXPECT_EQ(Stream.GetPosition(), 2);
    EXPECT_FALSE(Stream.IsFailed());
    Property << Stream; // nothing left
    EXPECT_TRUE(Stream.IsFailed());
}

TEST(PropertyTypeBase, WritingAnUnnamedPropertyIsAFaultAndStillWritesTheVersion)
{
    // In place before the write, whose fault report is then looked up in g_strReport.
    FaultCapture   Capture;
    bCBareProperty Property(bCString(), bEPropertyType_Default);
    bCMemoryStream Stream;
    Property.Write(Stream);
    // The fault does not stop the write: both version bytes are still there, as for a named
    // property.
    EXPECT_EQ(Stream.GetSize(), 2);
    // The report is searched for separate pieces: the method, the literal text of the condition,
    // the source path without its extension, and a number. Rewording the condition in Write would
    // therefore fail this test even if its behaviour stayed the same.
    EXPECT_NE(g_strReport.find("bCPropertyTypeBase::Write"), std::string::npos) << g_strReport;
    EXPECT_NE(g_strReport.find("TSFalse == (TSFalse == this->m_strPropertyName.IsEmpty())"), std::string::npos)
        << g_strReport;
    EXPECT_NE(g_strReport.find("bedrock/propertysystem/types/ts_propertytypebase"), std::string::npos) << g_strReport;
    EXPECT_NE(g_strReport.find("452"), std::string::npos) << g_strReport;
}

TEST(PropertyTypeBase, DescriptorsAreNeitherClonedNorCopied)
{
    bCBareProperty Source("A", bEPropertyType_Default);
    bCBareProperty Target("B", bEPropertyType_Default);
    // Clone returns null here, so code holding a descriptor cannot count on getting a copy.
    EXPECT_EQ(Source.Clone(), nullptr);
    // Assignment and CopyTo both compile and run but leave the name of the target at "B", so
    // neither can be used to duplicate a descriptor.
    Target = Source;
    Source.CopyTo(Target);
    EXPECT_EQ(Target.GetPropertyName(), "B");
}

TEST(PropertyID, FreshIdentifierIsInvalidAndZero)
{
    bCPropertyID ID;
    EXPECT_FALSE(ID.IsValid());
    EXPECT_EQ(ID.GetCount(), 0u);
    EXPECT_EQ(ID.GetText(), "{00000000-0000-0000-0000-000000000000}");
    // The extended text adds a colon and the count to the braced form; the short text is eight
    // digits without braces.
    EXPECT_EQ(ID.GetTextEx(), "{00000000-0000-0000-0000-000000000000}:0");
    EXPECT_EQ(ID.GetShortText(), "00000000");
}

TEST(PropertyID, CreateFromStringIsTheDigestOfTheBytes)
{
    bCPropertyID Empty = IDFromText("");
    // The digest of no bytes, d41d8cd9 8f00 b204 e980 0998ecf8427e, read as
    // a GUID in its memory layout.
    EXPECT_EQ(Empty.GetText(), "{d98c1dd4-008f-04b2-e980-0998ecf8427e}");
    EXPECT_TRUE(Empty.IsValid());
    EXPECT_EQ(IDFromText("Name"), IDFromText("Name"));
    // Nothing is trimmed before hashing: the trailing space counts as a byte.
    EXPECT_NE(IDFromText("Name"), IDFromText("Name "));

    // The same digest made step by step. The length 4 leaves out the terminating zero, and Finish
    // has to come before the digest is handed over.
    bCMd5 Md5;
    Md5.Create();
    Md5.Append("Name", 4);
    Md5.Finish();
    bCPropertyID FromDigest;
    EXPECT_TRUE(FromDigest.CreateFromMd5(Md5));
    EXPECT_EQ(FromDigest, IDFromText("Name"));
}

TEST(PropertyID, CountTakesNoPartAndStaysZero)
{
    bCPropertyID A  = IDFromText("x");
    bCPropertyID B  = A;
    // Writes 5 straight into the count through the returned reference, so the two identifiers
    // differ there and still compare equal.
    B.AccessCount() = 5;
    EXPECT_EQ(A, B); // the count takes no part
    B.SetCount(9);
    // Neither the 9 just passed nor the 5 written through the reference is reported.
    EXPECT_EQ(B.GetCount(), 0u);
}

TEST(PropertyID, TextForms)
{
    bCPropertyID ID;
    struct Case
    {
        char const * m_pcText;
        TSBool       m_bAccepted;
    };
    // Braces are required, hexadecimal digits may be in either case, and the text must hold
    // exactly one GUID: the last row would pass if trailing characters were ignored.
    Case const arrCases[] = {
        {"{01234567-89AB-CDEF-0123-456789ABCDEF}", TSTrue},
        {"{01234567-89ab-cdef-0123-456789abcdef}", TSTrue},
        {"01234567-89ab-cdef-0123-456789abcdef", TSFalse},
        {"{01234567-89ab-cdef-0123-456789abcdeg}", TSFalse},
        {"", TSFalse},
        {"{01234567-89ab-cdef-0123-456789abcdef}{01234567-89ab-cdef-0123-456789abcdef}", TSFalse},
    };
    for (Case const & c : arrCases)
    {
        bCPropertyID Target = IDFromText("before");
        EXPECT_EQ(Target.SetText(c.m_pcText), c.m_bAccepted) << c.m_pcText;
        // Output is lower case whatever the case of the input, so both accepted rows share one
        // expected text.
        if (c.m_bAccepted)
            EXPECT_EQ(Target.GetText(), "{01234567-89ab-cdef-0123-456789abcdef}");
        else
            EXPECT_EQ(Target, IDFromText("before")) << c.m_pcText;
    }
    // The extended form must parse with its count, but the 17 is dropped and the text comes back
    // with 0.
    EXPECT_TRUE(ID.SetTextEx("{01234567-89ab-cdef-0123-456789abcdef}:17"));
    EXPECT_EQ(ID.GetTextEx(), "{01234567-89ab-cdef-0123-456789abcdef}:0");
    EXPECT_EQ(ID.GetCore().m_arrBytes[0], 0x67); // Data1 little-endian in memory
}

TEST(PropertyID, GuidsWithTheirValidFlag)
{
    bSGuidData const Bytes{0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
    bCGuid const     Valid(Bytes);
    bCGuid           InvalidWithBytes(Bytes);
    InvalidWithBytes.MakeInvalidGuid();
    bCGuid InvalidZero;
    // Zeroes the bytes first and drops the valid flag second, which gives the pair of states that
    // the plain null GUID below does not cover.
    InvalidZero.MakeNullGuid();
    InvalidZero.MakeInvalidGuid();
    bCGuid Null;
    Null.MakeNullGuid();
    bCGuid const LastByte(bSGuidData{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}});
    bCGuid const Parsed(bCString("{01234567-89ab-CDEF-0123-456789ABCDEF}"));

    struct Case
    {
        char const *   m_pcName;
        // Bound by reference, so the GUIDs above must live as long as the table.
        bCGuid const & m_Guid;
        TSBool         m_bTaken;
        char const *   m_pcText; // the identifier's text when taken
    };
    // A GUID is taken only if it is flagged valid and has at least one nonzero byte. Bytes without
    // the flag are refused, and so is the flag without bytes; a single 1 in the last byte is
    // enough.
    Case const arrCases[] = {
        {"valid", Valid, TSTrue, "{11223344-5566-7788-0102-030405060708}"},
        {"invalid, bytes set", InvalidWithBytes, TSFalse, nullptr},
        {"invalid, bytes zero", InvalidZero, TSFalse, nullptr},
        {"default (invalid)", bCGuid::GetInvalidGuid(), TSFalse, nullptr},
        {"null", Null, TSFalse, nullptr},
        {"one byte set", LastByte, TSTrue, "{00000000-0000-0000-0000-000000000001}"},
        {"parsed", Parsed, TSTrue, "{01234567-89ab-cdef-0123-456789abcdef}"},
    };
    bCPropertyID const Kept = IDFromText("kept");
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcName);
        bCPropertyID Set = Kept;
        EXPECT_EQ(Set.SetGuid(c.m_Guid), c.m_bTaken);
        // A constructor cannot report refusal, so it shows as an invalid identifier, while SetGuid
        // returns false and keeps the old value.
        bCPropertyID Made(c.m_Guid);
        EXPECT_EQ(Made.IsValid(), c.m_bTaken);
        // Refused rows carry a null text, so the loop must move on before the comparisons that use
        // it.
        if (!c.m_bTaken)
        {
            EXPECT_EQ(Set, Kept); // refused: unchanged
            continue;
        }
        EXPECT_EQ(Set.GetText(), c.m_pcText);
        EXPECT_EQ(Made, Set);
        EXPECT_EQ(Set.GetCount(), 0u);
        // Extracted into a fresh GUID: valid, the same bytes and text.
        bCGuid Out;
        // Makes sure the valid flag seen after the extraction comes from ExtractGuid and was not
        // set before.
        ASSERT_FALSE(Out.IsValid());
        Set.ExtractGuid(Out);
        EXPECT_TRUE(Out.IsValid());
        EXPECT_EQ(Out, c.m_Guid);
        bCString strUpper(c.m_pcText);
        // A GUID prints its digits in upper case and an identifier in lower case, so the expected
        // text is converted.
        strUpper.MakeUpper();
        EXPECT_EQ(Out.GetText(), strUpper);
    }

    // The core of a fresh identifier extracts as the null GUID, valid.
    bCGuid Out;
    bCPropertyID().ExtractGuid(Out);
    EXPECT_TRUE(Out.IsNull());

    bCPropertyID A, B;
    EXPECT_TRUE(A.CreateRandom());
    EXPECT_TRUE(B.CreateRandom());
    EXPECT_TRUE(A.IsValid());
    EXPECT_NE(A, B);
    A.Invalidate();
    EXPECT_FALSE(A.IsValid());
}

TEST(PropertyID, StreamFormIsTheCoreAndAZeroCount)
{
    bCPropertyID   ID = IDFromText("Stream");
    bCMemoryStream Stream;
    Stream << ID;
    // Sixteen bytes of core followed by a 32-bit count: 16 + 4 = 20, which puts the count at
    // offset 16.
    ASSERT_EQ(Stream.GetSize(), 20);
    // A stored count other than zero reads back as zero.
    Stream.Seek(16, bEStreamSeekMode_Begin);
    Stream.Write(static_cast<TSU32>(77));
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCPropertyID Read;
    Stream >> Read;
    EXPECT_EQ(Read, ID);
    EXPECT_EQ(Read.GetCount(), 0u);
    EXPECT_FALSE(Stream.IsFailed());

    // A cut record sets the fail flag and leaves the identifier.
    bCMemoryStream Cut;
    // Ten of the sixteen core bytes, so the record ends inside the core and a reader that stored
    // what it got would leave a mixed identifier.
    Cut.Write(ID.GetCore().m_arrBytes, 10);
    Cut.Seek(0, bEStreamSeekMode_Begin);
    bCPropertyID Untouched = IDFromText("untouched");
    Cut >> Untouched;
    EXPECT_TRUE(Cut.IsFailed());
    EXPECT_EQ(Untouched, IDFromText("untouched"));
}
