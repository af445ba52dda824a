/*
 * Checks the property-object stream, whose instances share one static string table and one
 * legacy-mode switch, both tied to the life of the main stream. Out of legacy mode a string is
 * written as a 16-bit index into the table, in legacy mode as length and text. WriteFile puts
 * version, table and body into another stream; ReadFile restores the table first, so that the
 * indices in the body can be resolved. The last tests run the same scenarios on bCPOStream and on
 * an empty derived class and compare the results. A main stream has to be destroyed before another
 * can take its place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/propertysystem/ts_postream.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "ts_faultcapture.h"
#include "ts_propertytestconverter.h"

// Every test runs in a process of its own, so each starts without a main
// stream.

namespace
{
    // Copies the whole stream from offset 0 and then puts the position back, so a test can look at
    // the bytes in the middle of writing or reading.
    std::vector<TSU8> Contents(bCMemoryStream & a_Stream)
    {
        TSI64 const i64Position = a_Stream.GetPosition();
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU32 const  u32Size = static_cast<TSU32>(a_Stream.GetSize());
        TSU8 const * p       = a_Stream.GetBuffer(u32Size);
        a_Stream.Seek(i64Position, bEStreamSeekMode_Begin);
        return std::vector<TSU8>(p, p + u32Size);
    }
} // namespace

// The object the stream tests write: one number and one string, so a record holds both a value
// stored in place and a value that goes through the string table.
class gCPOThing : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCPOThing, bCObjectRefBase)
public:
    TSI32    m_iValue;
    bCString m_strText;
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCPOThing, bCObjectRefBase)
{
    // The names given here, "Value" and "Text", are what ends up in the string table and what a
    // reader matches entries by; the member names play no part.
    TS_PROPERTY_MEMBER_CONV(gCPOThing, m_iValue, bTTestTextConverter<TSI32>, "Value");
    TS_PROPERTY_MEMBER_CONV(gCPOThing, m_strText, bTTestTextConverter<bCString>, "Text");
}

namespace
{
    // Lets unique_ptr give up a reference instead of calling delete, as the objects are reference
    // counted.
    struct Releaser
    {
        void operator()(bCObjectBase * a_pObject) const
        {
            if (a_pObject)
                a_pObject->ReleaseReference();
        }
    };
    using ObjectPtr = std::unique_ptr<bCObjectBase, Releaser>;

    // The returned pointer owns the reference that CreateObject handed out. The casts need no
    // check because the object was created as a gCPOThing just before.
    ObjectPtr NewThing(TSI32 a_iValue, char const * a_pcText)
    {
        ObjectPtr pObject(gCPOThing::CreateObject());
        static_cast<gCPOThing *>(pObject.get())->m_iValue  = a_iValue;
        static_cast<gCPOThing *>(pObject.get())->m_strText = a_pcText;
        return pObject;
    }
} // namespace

TEST(POStream, FirstStreamIsMainAndOwnsTheTable)
{
    EXPECT_TRUE(bCPOStream::IsInLegacyMode());
    EXPECT_EQ(bCPOStream::ms_pMainPOStream, nullptr);
    {
        // The inner scope ends the life of the main stream in the middle of the test, so that the
        // state it leaves behind can be checked.
        bCPOStream Main;
        EXPECT_TRUE(Main.IsMain());
        EXPECT_EQ(bCPOStream::ms_pMainPOStream, &Main);
        bTObjArray<bCString> *  parrStrings = nullptr;
        bTStringValMap<TSI32> * pmapIndices = nullptr;
        bCPOStream::GetStringList(parrStrings, pmapIndices);
        ASSERT_NE(parrStrings, nullptr);
        ASSERT_NE(pmapIndices, nullptr);
        EXPECT_EQ(pmapIndices->GetBucketCount(), 109);

        bCPOStream Other;
        EXPECT_FALSE(Other.IsMain());
        // Being main is a matter of identity and is not copied: a second main would mean two
        // owners of one table.
        bCPOStream Copy(Main);
        EXPECT_FALSE(Copy.IsMain());
        Main.ForceLegacyMode();
        // Assignment takes over the forced legacy flag but leaves the role of the target alone.
        Copy = Main;
        EXPECT_TRUE(Copy.IsForcedLegacyMode());
        EXPECT_FALSE(Copy.IsMain());

        bCPOStream::DisableLegacyMode();
        EXPECT_FALSE(bCPOStream::IsInLegacyMode());
    }
    // Destroying the main stream clears the static pointer and turns legacy mode on again,
    // although it was disabled inside the scope.
    EXPECT_EQ(bCPOStream::ms_pMainPOStream, nullptr);
    EXPECT_TRUE(bCPOStream::IsInLegacyMode());
    bTObjArray<bCString> *  parrStrings = nullptr;
    bTStringValMap<TSI32> * pmapIndices = nullptr;
    bCPOStream::GetStringList(parrStrings, pmapIndices);
    EXPECT_EQ(parrStrings, nullptr);

    bCPOStream Next; // the next one made becomes main
    EXPECT_TRUE(Next.IsMain());
}

TEST(POStream, StringsAreIndicesOutOfLegacyMode)
{
    bCPOStream Main;
    Main.Write(bCString("ab"));
    // A 16-bit length, low byte first, followed by the characters without a terminator.
    EXPECT_EQ(Contents(Main), (std::vector<TSU8>{2, 0, 'a', 'b'})); // legacy: in full
    Main.Clear();

    bCPOStream::DisableLegacyMode();
    bCPOStream Temporary; // shares the table
    // Indices are handed out in order of first use across both streams: "first" gets 0 from Main,
    // "second" gets 1 from Temporary. Main's three strings are therefore 0, 0, 1, two bytes each.
    Main.Write(bCString("first"));
    Temporary.Write(bCString("second"));
    Main.Write(bCString("first"));
    Main.Write(bCString("second"));
    EXPECT_EQ(Contents(Main), (std::vector<TSU8>{0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(Contents(Temporary), (std::vector<TSU8>{1, 0}));
    EXPECT_EQ(bCPOStream::ms_parrStringList->GetCount(), 2);

    // Forcing legacy mode affects this one stream and outlives Clear. The string then takes 2
    // bytes of length and 5 of text, while the table stays as it is.
    Temporary.ForceLegacyMode();
    Temporary.Clear();
    Temporary.Write(bCString("first"));
    EXPECT_EQ(Contents(Temporary).size(), 7u); // in full

    // Reading resolves through the table.
    Main.Seek(0, bEStreamSeekMode_Begin);
    bCString strRead;
    Main.Read(strRead);
    EXPECT_EQ(strRead, "first");
    Main.Read(strRead);
    EXPECT_EQ(strRead, "first");
    Main.Read(strRead);
    EXPECT_EQ(strRead, "second");
    EXPECT_FALSE(Main.IsFailed());
}

TEST(POStream, IndexOutsideTheTableFails)
{
    bCPOStream Main;
    bCPOStream::DisableLegacyMode();
    Main.Write(bCString("only"));
    // A bare number is written where the reader expects a string index. The table holds one
    // string, so index 0 is the last valid one.
    Main.Write(static_cast<TSU16>(1)); // one past the end
    Main.Seek(0, bEStreamSeekMode_Begin);
    bCString strRead;
    Main.Read(strRead);
    EXPECT_EQ(strRead, "only");
    // A failed lookup returns 0, marks the stream as failed and must not touch the target string.
    EXPECT_EQ(Main.Read(strRead), 0u);
    EXPECT_EQ(strRead, "only"); // unchanged
    EXPECT_TRUE(Main.IsFailed());
}

TEST(POStream, TableOverflowRefusesTheWrite)
{
    bCPOStream Main;
    bCPOStream::DisableLegacyMode();
    // Fills the table with distinct strings, the decimal numbers from 0 up, so each write adds one
    // entry and two bytes.
    for (TSI32 i = 0; i < bCPOStream::ms_iMaxStrings; ++i)
        Main.Write(bCString::GetFormattedString("%d", i));
    EXPECT_FALSE(Main.IsWriteFailed());
    TSI64 const i64Size = Main.GetSize();
    EXPECT_EQ(i64Size, 2 * bCPOStream::ms_iMaxStrings);
    // A string already in the table needs no new entry, so a full table still accepts it and the
    // stream grows by two bytes.
    Main.Write(bCString("0")); // known: still fine
    EXPECT_FALSE(Main.IsWriteFailed());

    // Set up just before the refused write, so that the report it causes can be read from
    // g_strReport.
    FaultCapture Capture;
    EXPECT_EQ(Main.Write(bCString("one too many")), 0u);
    EXPECT_TRUE(Main.IsWriteFailed());
    // The two extra bytes belong to the known string; the refused one left neither a partial index
    // nor a table entry.
    EXPECT_EQ(Main.GetSize(), i64Size + 2);
    EXPECT_EQ(bCPOStream::ms_parrStringList->GetCount(), bCPOStream::ms_iMaxStrings);
    EXPECT_NE(g_strReport.find("the string table is full"), std::string::npos);
}

TEST(POStream, FileFormOnlyFromTheMainStream)
{
    bCPOStream     Main;
    bCPOStream     Other;
    bCMemoryStream File;
    // The table belongs to the main stream, so another stream must refuse before it writes a
    // single byte.
    EXPECT_FALSE(Other.WriteFile(File));
    EXPECT_EQ(File.GetSize(), 0);
    // The file starts with the version that ReadFile accepts elsewhere, so the refusal comes from
    // the stream's role. The position staying at 0 shows that not even the version was consumed.
    File.Write(static_cast<TSU16>(1));
    File.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_FALSE(Other.ReadFile(File));
    EXPECT_EQ(File.GetPosition(), 0);
}

TEST(POStream, FileRoundTrip)
{
    bCMemoryStream File;
    {
        // Main must be gone before Reader is made below; otherwise Reader would not be main and
        // could not read the file form. Its table goes with it, so Reader depends on what the file
        // holds.
        bCPOStream Main;
        bCPOStream::DisableLegacyMode();
        ObjectPtr pFirst  = NewThing(1, "shared");
        ObjectPtr pSecond = NewThing(2, "shared");
        bCPropertyObjectTypeBase::WriteObject(Main, pFirst.get());
        bCPropertyObjectTypeBase::WriteObject(Main, pSecond.get());
        ASSERT_TRUE(Main.WriteFile(File));
        // The table: class name, property names, type names, the value once.
        EXPECT_EQ(bCPOStream::ms_parrStringList->GetCount(), 6);
    }
    // The file form field by field: version, table, body size.
    File.Seek(0, bEStreamSeekMode_Begin);
    TSU16 u16Version = 0;
    TSU8  u8Table    = 0;
    TSU32 u32Count   = 0;
    // The plain memory stream has no string table, so the entries below are read with length and
    // text.
    File.Read(u16Version);
    File.Read(u8Table);
    File.Read(u32Count);
    EXPECT_EQ(u16Version, 1);
    EXPECT_EQ(u8Table, 1);
    ASSERT_EQ(u32Count, 6u);
    std::vector<std::string> arrTable;
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        bCString strEntry;
        File.Read(strEntry);
        arrTable.push_back(strEntry.GetText());
    }
    // Order of first use while the first object was written. The indices in the body depend on it,
    // so the file has to keep it.
    EXPECT_EQ(arrTable, (std::vector<std::string>{"gCPOThing", "Value", "long", "Text", "bCString", "shared"}));
    TSU32 u32Body = 0;
    File.Read(u32Body);
    // The body is the last field, so its stated size must match what remains exactly.
    EXPECT_EQ(static_cast<TSI64>(u32Body), File.GetRemainingSize());

    File.Seek(0, bEStreamSeekMode_Begin);
    bCPOStream Reader;
    ASSERT_TRUE(Reader.IsMain());
    ASSERT_TRUE(Reader.ReadFile(File));
    // The file carries a table, so reading it has to switch legacy mode off; otherwise the indices
    // in the body would be taken for string lengths.
    EXPECT_FALSE(bCPOStream::IsInLegacyMode());
    EXPECT_EQ(Reader.GetPosition(), 0);
    for (TSI32 iExpected : {1, 2})
    {
        ObjectPtr pRead(bCPropertyObjectTypeBase::ReadObject(Reader));
        ASSERT_TRUE(pRead);
        ASSERT_TRUE(pRead->IsKindOf(&gCPOThing::GetThisType()));
        EXPECT_EQ(static_cast<gCPOThing *>(pRead.get())->m_iValue, iExpected);
        EXPECT_EQ(static_cast<gCPOThing *>(pRead.get())->m_strText, "shared");
    }
    EXPECT_FALSE(Reader.IsFailed());
}

TEST(POStream, ReadFileRefusesOtherVersionsAndCorruptFiles)
{
    struct Case
    {
        char const *      m_pcName;
        std::vector<TSU8> m_arrBytes;
    };
    // The fields are a 16-bit version, a table byte, a 32-bit string count, the strings, and a
    // 32-bit body size. The first two rows are well formed except for the version. The others
    // promise more than follows: 0x0FFFFFFF strings, 65535 body bytes with 2 present, and a string
    // of 9 characters with 1 present.
    Case const arrCases[] = {
        {"version 2", {2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"version 0", {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"string count beyond the file", {1, 0, 1, 0xFF, 0xFF, 0xFF, 0x0F, 1, 0, 'a'}},
        {"body size beyond the file", {1, 0, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 1, 2}},
        {"short string", {1, 0, 1, 1, 0, 0, 0, 9, 0, 'a'}},
    };
    bCPOStream Main;
    // Content from before the calls, to prove that a refused file replaces nothing. Its bytes are
    // stored low byte first, hence 0D F0 FE CA.
    Main.Write(static_cast<TSU32>(0xCAFEF00D));
    for (Case const & c : arrCases)
    {
        bCMemoryStream File;
        File.Write(c.m_arrBytes.data(), static_cast<TSU32>(c.m_arrBytes.size()));
        File.Seek(0, bEStreamSeekMode_Begin);
        EXPECT_FALSE(Main.ReadFile(File)) << c.m_pcName;
        EXPECT_TRUE(bCPOStream::IsInLegacyMode()) << c.m_pcName;
        // One stream serves all the cases, so content, table and mode must survive each refusal
        // unchanged.
        EXPECT_EQ(Contents(Main), (std::vector<TSU8>{0x0D, 0xF0, 0xFE, 0xCA})) << c.m_pcName;
        EXPECT_EQ(bCPOStream::ms_parrStringList->GetCount(), 0) << c.m_pcName;
    }
}

TEST(POStream, ClearStringHeaderMap)
{
    bCPOStream Main;
    bCPOStream::DisableLegacyMode();
    Main.Write(bCString("a"));
    // List and map are emptied together. If one kept its entries, new strings would get indices
    // that do not fit the list.
    Main.ClearStringHeaderMap();
    EXPECT_EQ(bCPOStream::ms_parrStringList->GetCount(), 0);
    EXPECT_EQ(bCPOStream::ms_pmapStringSaveHashmap->GetCount(), 0);
    // The map is set up anew with 43 buckets, not with the 109 it has when the main stream is
    // created.
    EXPECT_EQ(bCPOStream::ms_pmapStringSaveHashmap->GetBucketCount(), 43);
}

TEST(POStream, NullStreamCountsWhatAnObjectWrites)
{
    ObjectPtr      pThing = NewThing(5, "counted");
    bCMemoryStream Memory;
    bCNullStream   Null;
    bCPropertyObjectTypeBase::WriteObject(Memory, pThing.get());
    bCPropertyObjectTypeBase::WriteObject(Null, pThing.get());
    // The same object goes to a real stream and to the counting one, so the count can be checked
    // against a true size.
    EXPECT_EQ(static_cast<TSI64>(Null.GetBytesWritten()), Memory.GetSize());
    EXPECT_FALSE(Null.IsWriteFailed());
    // The stream keeps a byte count but no data and no position, which is why seeking is refused
    // and reading returns 0. Clear resets the count.
    EXPECT_EQ(Null.GetPosition(), 0);
    EXPECT_FALSE(Null.Seek(0, bEStreamSeekMode_Begin));
    TSU8 arrBuffer[4];
    EXPECT_EQ(Null.Read(arrBuffer, 4), 0u);
    Null.Clear();
    EXPECT_EQ(Null.GetBytesWritten(), 0u);
}

// --- the direct paths of the property-object stream ---------------------------------

// A property-object stream of a derived type: writers and readers treat it
// through the stream interface alone, so it shows what the direct paths of
// the stream itself (remembered table indices, names matched by index,
// numbers framed in one piece) must write and read alike.
namespace
{
    // Has to stay empty: the comparison is meaningful as long as the type is the one difference
    // from bCPOStream.
    class CGenericPOStream : public bCPOStream
    {
    };

    // Everything one run produces, kept as plain bytes and strings so that two runs can be
    // compared after their streams are gone.
    struct SScenarioResult
    {
        std::vector<TSU8>        m_arrFile;
        std::vector<std::string> m_arrTable;
        std::vector<std::string> m_arrRead; // value, text, result and stream state per record
        std::string              m_strReports;
    };

    // Objects written while the table is emptied, handed out, reset and
    // bypassed in between, then the file form read back.
    template <typename STREAM> SScenarioResult RunWriteScenario()
    {
        SScenarioResult Result;
        bCMemoryStream  File;
        {
            // Main lives in its own scope so that the Reader below becomes the main stream.
            STREAM Main;
            bCPOStream::DisableLegacyMode();
            ObjectPtr pA = NewThing(-5, "alpha");
            ObjectPtr pB = NewThing(77, "beta");
            bCPropertyObjectTypeBase::WriteObject(Main, pA.get());
            bCPropertyObjectTypeBase::WriteObject(Main, pB.get());
            // The table is refilled in the same order afterwards: the names at 0 to 4, "alpha" at
            // 5, "beta" at 6. That is why the two records written before this call still resolve.
            Main.ClearStringHeaderMap();
            bCPropertyObjectTypeBase::WriteObject(Main, pA.get());
            bTObjArray<bCString> *  parrStrings = nullptr;
            bTStringValMap<TSI32> * pmapIndices = nullptr;
            bCPOStream::GetStringList(parrStrings, pmapIndices);
            // The same list and map are handed straight back. The contents do not change, but a
            // writer that remembers indices has to cope with the table having been set from
            // outside.
            bCPOStream::SetStringList(parrStrings, pmapIndices);
            bCPropertyObjectTypeBase::WriteObject(Main, pB.get());
            Main.Create(); // the map forgets its strings, the table keeps them
            bCPOStream::DisableLegacyMode();
            // With an empty map the strings count as new and are appended to the list a second
            // time, so this record uses higher indices than the earlier ones.
            bCPropertyObjectTypeBase::WriteObject(Main, pA.get());
            Main.ForceLegacyMode();
            bCPropertyObjectTypeBase::WriteObject(Main, pB.get());
            Main.Invalidate();
            bCPropertyObjectTypeBase::WriteObject(Main, pB.get());
            // The list is copied while Main is alive, because it goes away with the main stream.
            for (bCString const & strEntry : *bCPOStream::ms_parrStringList)
                Result.m_arrTable.push_back(strEntry.GetText());
            // EXPECT is used in these helpers because the ASSERT macros return without a value,
            // which a function with a result does not allow.
            EXPECT_TRUE(Main.WriteFile(File));
        }
        Result.m_arrFile = Contents(File);
        File.Seek(0, bEStreamSeekMode_Begin);
        STREAM Reader;
        EXPECT_TRUE(Reader.ReadFile(File));
        // Seven reads for the seven objects written above.
        for (int i = 0; i < 7; ++i)
        {
            // A fresh target for each record, so a value left from the previous read cannot pass
            // for one that was read.
            ObjectPtr    pTarget = NewThing(0, "");
            TSBool const bRead   = bCPropertyObjectTypeBase::ReadObject(Reader, *pTarget);
            auto const * pThing  = static_cast<gCPOThing *>(pTarget.get());
            // The position is part of the line, so two runs that yield equal values but consume a
            // different number of bytes still differ.
            Result.m_arrRead.push_back(std::to_string(pThing->m_iValue) + " " + pThing->m_strText.GetText() + " " +
                                       std::to_string(bRead) + " " + std::to_string(Reader.GetPosition()) + " " +
                                       std::to_string(Reader.IsFailed()));
        }
        return Result;
    }

    // The second file of a read lists Text and Value, bCString and long the
    // other way round: the same count of strings at other indices.
    TSU16 Permute(TSU16 a_u16Index, bool a_bPermuted)
    {
        // Swaps 1 with 3 and 2 with 4; the class name at 0 stays. It has to match the two
        // std::swap calls in MakeTolerantFile, or the indices in the body would name the wrong
        // strings.
        static TSU16 const s_au16Swap[5] = {0, 3, 4, 1, 2};
        return a_bPermuted && a_u16Index < 5 ? s_au16Swap[a_u16Index] : a_u16Index;
    }

    // A hand-made file: entries reordered, unknown, of another type, of a
    // wrong size and with an index outside the table.
    bCMemoryStream MakeTolerantFile(int a_iKind)
    {
        // The code below refers to strings by their place in this list, 0 to 7, whatever order the
        // file ends up with.
        std::vector<char const *> arrTable = {"gCPOThing", "Text",  "bCString", "Value",
                                              "long",      "Extra", "hello",    "float"};
        // 1: the same strings in another order; 2: "Value" twice, the
        // second one named by an entry.
        bool const a_bPermuted = a_iKind == 1;
        if (a_iKind == 2)
            arrTable.push_back("Value");
        if (a_bPermuted)
        {
            std::swap(arrTable[1], arrTable[3]);
            std::swap(arrTable[2], arrTable[4]);
        }
        // Translates an index from the list's basic order into the order of this file; name, type
        // and class indices all go through it.
        auto const PutIndex = [a_bPermuted](bCMemoryStream & a_Body, TSU16 a_u16Index)
        { a_Body.Write(Permute(a_u16Index, a_bPermuted)); };
        bCMemoryStream Body;
        // Each record: header, body version 201 and size, data version 201,
        // entries, the extra u16 1.
        auto const Record = [&Body, &PutIndex](TSU32 a_u32Entries, auto const & a_Entries)
        {
            Body.Write(static_cast<TSU16>(1));
            Body.Write(true);
            PutIndex(Body, 0);
            Body.Write(static_cast<TSU16>(1));
            Body.Write(false);
            Body.Write(static_cast<TSU16>(1));
            Body.Write(static_cast<TSU16>(201));
            // The size is not known until the entries are written, so its place is remembered and
            // filled with 0 for now.
            TSI64 const i64SizeAt = Body.GetPosition();
            Body.Write(static_cast<TSU32>(0));
            Body.Write(static_cast<TSU16>(201));
            Body.Write(a_u32Entries);
            a_Entries();
            Body.Write(static_cast<TSU16>(1));
            TSI64 const i64End = Body.GetPosition();
            Body.Seek(i64SizeAt, bEStreamSeekMode_Begin);
            // The size does not count its own four bytes. With a single 4-byte entry it is 2 for
            // the version, 4 for the entry count, 14 for the entry and 2 for the closing number,
            // 22 in all.
            Body.Write(static_cast<TSU32>(i64End - i64SizeAt - 4));
            // Back to the end, or the next record would overwrite this one from behind the size
            // field on.
            Body.Seek(i64End, bEStreamSeekMode_Begin);
        };
        // An entry carries its size in front of the value, which lets a reader step over a
        // property it does not know or cannot use.
        auto const Entry = [&Body, &PutIndex](TSU16 a_u16Name, TSU16 a_u16Type, TSU32 a_u32Size, void const * a_pValue)
        {
            PutIndex(Body, a_u16Name);
            PutIndex(Body, a_u16Type);
            Body.Write(static_cast<TSU16>(30));
            Body.Write(a_u32Size);
            Body.Write(a_pValue, a_u32Size);
        };
        TSI32 const iSeven = 7, iFive = 5, iNine = 9;
        // The value of a string property is itself a table index, here of "hello". Permute leaves
        // indices from 5 up alone, so it can be written directly in all three files.
        TSU16 const u16Hello = 6;
        TSU16 const u16Short = 3;
        Record(2,
               [&]
               {
                   Entry(1, 2, 2, &u16Hello); // Text first
                   Entry(3, 4, 4, &iSeven);
               });
        Record(3,
               [&]
               {
                   Entry(5, 4, 4, &iFive); // no such property
                   Entry(3, 7, 4, &iNine); // another type
                   Entry(1, 2, 2, &u16Hello);
               });
        // In file 2 the name "Value" stands at 3 and again at 8. A reader that compares indices
        // alone would miss the second one; the text has to decide.
        Record(1, [&] { Entry(a_iKind == 2 ? 8 : 3, 4, 4, &iNine); }); // its second index in file 2
        Record(1, [&] { Entry(3, 4, 2, &u16Short); });                 // a number of the wrong size
        // The table has 8 or 9 strings, so 40 is out of range for each file.
        Record(1, [&] { Entry(40, 4, 4, &iFive); });                   // an index outside the table
        bCMemoryStream File;
        // The same layout that WriteFile produces: version, table byte, string count, strings,
        // body size, body.
        File.Write(static_cast<TSU16>(1));
        File.Write(static_cast<TSU8>(1));
        File.Write(static_cast<TSU32>(arrTable.size()));
        // The qualified call selects bCOStream's own overload, which writes length and text.
        for (char const * pcEntry : arrTable)
            File.bCOStream::Write(bCString(pcEntry));
        File.Write(static_cast<TSU32>(Body.GetSize()));
        std::vector<TSU8> const arrBody = Contents(Body);
        File.Write(arrBody.data(), static_cast<TSU32>(arrBody.size()));
        return File;
    }

    // Reads three files of five records each through one stream and notes the outcome of every
    // record, including the failing ones.
    template <typename STREAM> SScenarioResult RunReadScenario()
    {
        SScenarioResult Result;
        // Lives through all fifteen reads, so the reports of every record are gathered in one
        // string and can be compared as a whole.
        FaultCapture    Capture;
        STREAM          Reader;
        for (int i = 0; i < 15; ++i)
        {
            // Records 0, 5 and 10 begin a new file, of kind i / 5. File 1 has as many strings as
            // file 0 but at other indices, so anything remembered by index or by count from the
            // file before would pick the wrong name.
            if (i % 5 == 0)
            {
                // The second file goes into the same table.
                bCMemoryStream File = MakeTolerantFile(i / 5);
                File.Seek(0, bEStreamSeekMode_Begin);
                EXPECT_TRUE(Reader.ReadFile(File));
            }
            // Start values that no record contains: "-1" or "unset" in the result means the
            // property was not set.
            ObjectPtr    pTarget = NewThing(-1, "unset");
            TSBool const bRead   = bCPropertyObjectTypeBase::ReadObject(Reader, *pTarget);
            auto const * pThing  = static_cast<gCPOThing *>(pTarget.get());
            Result.m_arrRead.push_back(std::to_string(pThing->m_iValue) + " " + pThing->m_strText.GetText() + " " +
                                       std::to_string(bRead) + " " + std::to_string(Reader.GetPosition()) + " " +
                                       std::to_string(Reader.IsFailed()));
            // A failure must not carry over into the next record; it has already been noted in the
            // line above.
            Reader.ClearFailed();
        }
        Result.m_strReports = g_strReport;
        return Result;
    }
} // namespace

TEST(POStream, DirectPathsWriteTheBytesOfTheStreamInterface)
{
    SScenarioResult const Direct  = RunWriteScenario<bCPOStream>();
    // The streams of the first run are destroyed by now, so the second run starts without a main
    // stream as well.
    SScenarioResult const Generic = RunWriteScenario<CGenericPOStream>();
    EXPECT_EQ(Direct.m_arrFile, Generic.m_arrFile);
    EXPECT_EQ(Direct.m_arrTable, Generic.m_arrTable);
    EXPECT_EQ(Direct.m_arrRead, Generic.m_arrRead);
    // The records up to the one in forced legacy mode read back (that one
    // holds its strings in full, which a reader out of legacy mode cannot
    // know, so the rest is misread alike).
    for (std::size_t i : {0u, 2u, 4u})
        EXPECT_EQ(Direct.m_arrRead[i].substr(0, 9), "-5 alpha ") << i;
    // Only the start of the line is compared with fixed text; position and stream state are
    // covered by comparing the two runs.
    for (std::size_t i : {1u, 3u})
        EXPECT_EQ(Direct.m_arrRead[i].substr(0, 8), "77 beta ") << i;
}

TEST(POStream, DirectPathsReadLikeTheStreamInterface)
{
    SScenarioResult const Direct  = RunReadScenario<bCPOStream>();
    SScenarioResult const Generic = RunReadScenario<CGenericPOStream>();
    EXPECT_EQ(Direct.m_arrRead, Generic.m_arrRead);
    EXPECT_EQ(Direct.m_strReports, Generic.m_strReports);
    ASSERT_EQ(Direct.m_arrRead.size(), 15u);
    // The index of the first record in each file. The expected values are the same for all three,
    // as neither the order of the table nor a doubled name may change what is read. The fourth and
    // fifth records are checked by the comparison above.
    for (std::size_t i : {0u, 5u, 10u})
    {
        EXPECT_EQ(Direct.m_arrRead[i].substr(0, 10), "7 hello 1 ");      // reordered: both read
        EXPECT_EQ(Direct.m_arrRead[i + 1].substr(0, 11), "-1 hello 1 "); // unknown and retyped skipped
        EXPECT_EQ(Direct.m_arrRead[i + 2].substr(0, 10), "9 unset 1 ");  // matched by its text
    }
}
