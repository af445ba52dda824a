// Books, letters and map information: their class facts and own blocks,
// the texts stored under the older type name, the document keys generated
// with the kind's prefix, and the defaults of map information.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_postream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "engine/ts_loctesting.h"
#include "game/inventory/ts_book_ps.h"
#include "game/inventory/ts_mapinfo_ps.h"
#include "ts_propertytable.h"

namespace
{
    // Copies the whole stream, whatever its current position: the size is taken first, then the
    // stream is rewound so that the buffer begins at the first byte. A null buffer gives an empty
    // vector, so no range is ever built from a null pointer.
    std::vector<TSU8> BookBytes(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = a_Stream.GetBuffer(u32Size);
        return pBytes ? std::vector<TSU8>(pBytes, pBytes + u32Size) : std::vector<TSU8>();
    }

    // Records the change notifications of a letter.
    class BookNotedLetter : public gCLetter_PS
    {
    public:
        // Logs "enter <name>", with " stream" added when the change comes from a stream, so one
        // string tells both the phase and the origin. It returns TSTrue so that the setter goes on
        // to its exit call.
        TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            m_arrNames.push_back(std::string("enter ") + a_pcName + (a_bFromStream ? " stream" : ""));
            return TSTrue;
        }
        TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            m_arrNames.push_back(std::string("exit ") + a_pcName + (a_bFromStream ? " stream" : ""));
            return TSTrue;
        }
        // The notifications in the order they came. Nothing clears the list, so a test that
        // compares it whole needs a letter that has not been changed before.
        std::vector<std::string> m_arrNames;
    };

    // Replaces the UTC clock with one fixed second, so that the time part of a generated key is
    // the same in each run and two keys made in one test must differ by their counter.
    TSI64 BookClock()
    {
        return 1715938200; // 2024-05-17 09:30:00 UTC
    }
} // namespace

TEST(Book, ClassFactsPropertiesAndOwnBlocks)
{
    g_ExpectProperties(gCBook_PS::GetThisType(), {{"Header", "", "", 0, "gCBookLocString"},
                                                  {"LeftText", "", "", 0, "gCBookLocString"},
                                                  {"RightText", "", "", 0, "gCBookLocString"}});
    g_ExpectProperties(gCLetter_PS::GetThisType(),
                       {{"Header", "", "", 0, "gCLetterLocString"}, {"Text", "", "", 0, "gCLetterLocString"}});
    g_ExpectProperties(gCMapInfo_PS::GetThisType(), {{"MapImage", "Setup", "", 0, "eCGuiBitmapProxy2"},
                                                     {"ToolTip", "Setup", "", 0, "eCLocString"},
                                                     {"CalcRotation", "Setup", "", 0, "bool"}});
    // Each CreateObject hands over one counted reference; the three ReleaseReference calls at the
    // end of the test give them back.
    auto * pBook   = static_cast<gCBook_PS *>(gCBook_PS::CreateObject());
    auto * pLetter = static_cast<gCLetter_PS *>(gCLetter_PS::CreateObject());
    auto * pInfo   = static_cast<gCMapInfo_PS *>(gCMapInfo_PS::CreateObject());
    EXPECT_EQ(pBook->GetPropertySetType(), eEPropertySetType_Book);
    EXPECT_EQ(pLetter->GetPropertySetType(), eEPropertySetType_Letter);
    EXPECT_EQ(pInfo->GetPropertySetType(), eEPropertySetType_MapInfo);
    // A new object has texts with empty keys; a key comes only from a setter, a read or a stored
    // text.
    EXPECT_TRUE(pBook->GetHeader().GetID().IsEmpty() && pBook->GetLeftText().GetID().IsEmpty() &&
                pBook->GetRightText().GetID().IsEmpty());
    EXPECT_TRUE(pLetter->GetHeader().GetID().IsEmpty() && pLetter->GetText().GetID().IsEmpty());
    EXPECT_TRUE(pInfo->GetMapImage().GetName().IsEmpty());
    EXPECT_TRUE(pInfo->GetToolTip().GetID().IsEmpty());
    EXPECT_FALSE(pInfo->GetCalcRotation());
    for (eCEntityPropertySet * pSet : std::vector<eCEntityPropertySet *>{pBook, pLetter, pInfo})
    {
        EXPECT_EQ(pSet->GetVersion(), 1);
        bCMemoryStream Own;
        EXPECT_TRUE(pSet->OnWrite(Own));
        // The own block is just the 16-bit version, low byte first: version 1 is {1, 0}. The texts
        // are properties and are not part of it, so a third byte here would change the stored
        // layout.
        EXPECT_EQ(BookBytes(Own), (std::vector<TSU8>{1, 0})) << pSet->GetObjectType()->GetClassName().GetText();
        // Any version is read.
        bCMemoryStream Newer;
        // Version 7 stands alone in the stream, with no data behind it. The read has to accept a
        // number other than the 1 it writes itself, and must not ask for more bytes.
        Newer.Write(static_cast<TSU16>(7));
        Newer.Seek(0, bEStreamSeekMode_Begin);
        EXPECT_TRUE(pSet->OnRead(Newer));
    }
    // A prefix has two parts: "document:" names the string table and "BOOK_" begins the key. GetID
    // returns the key without the table, while ExistsID is asked with it.
    EXPECT_STREQ(gCBookLocString().GetPrefix().GetText(), "document:BOOK_");
    EXPECT_STREQ(gCLetterLocString().GetPrefix().GetText(), "document:LETTER_");
    EXPECT_STREQ(gCMapLocString().GetPrefix().GetText(), "document:MAP_");
    pBook->ReleaseReference();
    pLetter->ReleaseReference();
    pInfo->ReleaseReference();
}

TEST(Book, ATextUnderTheOlderTypeNameIsReadIntoItsMemberAndOtherTypesAreSkipped)
{
    struct SCase
    {
        char const * m_pcName;
        char const * m_pcType;
        char const * m_pcHeader;
        char const * m_pcRight;
        // Whether the handler reports the value as taken. When it does not, both expected keys in
        // the row are empty, so a refused value must leave no trace in the book.
        bool         m_bTaken;
    };
    // The first two rows show that the property name picks the member. The others fail one
    // condition each: a different type, the right type in the wrong letter case, and a name the
    // book does not have.
    SCase const arrCases[] = {{"Header", "eCLocString", "BOOK_Old", "", true},
                              {"RightText", "eCLocString", "", "BOOK_Old", true},
                              {"Header", "bCString", "", "", false},
                              {"Header", "eclocstring", "", "", false},
                              {"Footer", "eCLocString", "", "", false}};
    for (SCase const & Case : arrCases)
    {
        // A new book and a new stream for each row: a key left by an earlier row would otherwise
        // pass for a result of this one.
        gCBook_PS      Book;
        bCMemoryStream Value;
        // The older form of a text is its key as a plain string. The stream is rewound after
        // writing, since the handler reads from the current position.
        Value << bCString("BOOK_Old");
        Value.Seek(0, bEStreamSeekMode_Begin);
        EXPECT_EQ(Book.HandleDeprecatedProperty(bCString(Case.m_pcName), bCString(Case.m_pcType), Value) != 0,
                  Case.m_bTaken)
            << Case.m_pcName << " as " << Case.m_pcType;
        EXPECT_STREQ(Book.GetHeader().GetID().GetText(), Case.m_pcHeader);
        EXPECT_STREQ(Book.GetRightText().GetID().GetText(), Case.m_pcRight);
    }
    gCLetter_PS    Letter;
    bCMemoryStream Value;
    Value << bCString("LETTER_Old");
    Value.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(Letter.HandleDeprecatedProperty(bCString("Text"), bCString("eCLocString"), Value));
    EXPECT_STREQ(Letter.GetText().GetID().GetText(), "LETTER_Old");
}

TEST(Book, SettersAnnounceTheChangeUnderThePropertysName)
{
    BookNotedLetter Letter;
    Letter.SetHeader(gCLetterLocString(bCString("LETTER_A")));
    Letter.SetText(gCLetterLocString(bCString("LETTER_B")));
    // One enter and exit pair per setter, in call order. The missing " stream" ending shows that a
    // setter reports its change as not coming from a stream.
    EXPECT_EQ(Letter.m_arrNames, (std::vector<std::string>{"enter Header", "exit Header", "enter Text", "exit Text"}));
    EXPECT_STREQ(Letter.GetText().GetID().GetText(), "LETTER_B");
}

namespace
{
    // Gives its tests a mounted "document" table, a fixed clock and the computer name, which
    // together decide what a generated key looks like. The table, the clock and the language are
    // shared by the whole process, so TearDown takes them back for the tests that expect no table.
    class BookKeys : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The table has its heading row and no texts, so the first key of each kind ends in
            // "_00". If the mount fails, the assert ends SetUp and the test body is not run.
            ASSERT_TRUE(g_MountLocSandbox(m_Sandbox, g_LocIni("document"), "ID|English_Text\r\n"));
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
            eCLocString::SetUtcClock(&BookClock);
            // The computer name is part of each generated key and differs between machines, so the
            // expected keys are put together at run time.
            m_strHost = eCLocString::GetComputerName().GetText();
        }
        void TearDown() override
        {
            // Without this the fixed second would stay in force for later tests of the same
            // process.
            eCLocString::SetUtcClock(nullptr);
            eCLocAdmin2::Shutdown();
        }
        CEngineFileSandbox m_Sandbox;
        std::string        m_strHost;
    };
} // namespace

TEST_F(BookKeys, ANewTextOfAFreshDocumentGetsAKeyWithItsKindsPrefix)
{
    gCBook_PS   Book;
    gCLetter_PS Letter;
    ASSERT_TRUE(Book.AccessLeftText().InsertText(bCString("Once upon a time")));
    EXPECT_STREQ(Book.GetLeftText().GetID().GetText(), ("BOOK_" + m_strHost + "_2024-05-17_09-30-00_00").c_str());
    EXPECT_STREQ(bCString(Book.GetLeftText().GetPlainText()).GetText(), "Once upon a time");
    // The clock has not moved, so the right text would get the same key as the left one. "_00" is
    // taken, and the counter goes on to "_01".
    ASSERT_TRUE(Book.AccessRightText().InsertText(bCString("and then")));
    EXPECT_STREQ(Book.GetRightText().GetID().GetText(), ("BOOK_" + m_strHost + "_2024-05-17_09-30-00_01").c_str())
        << "the counter counts up to the first free key";
    // The prefix is part of the key that must be free: "LETTER_..._00" is unused although
    // "BOOK_..._00" exists, so the letter starts at "_00" again.
    ASSERT_TRUE(Letter.AccessText().InsertText(bCString("Dear friend")));
    EXPECT_STREQ(Letter.GetText().GetID().GetText(), ("LETTER_" + m_strHost + "_2024-05-17_09-30-00_00").c_str());
    EXPECT_TRUE(eCLocAdmin2::GetInstance().ExistsID(
        bCString(("document:LETTER_" + m_strHost + "_2024-05-17_09-30-00_00").c_str())));
}

// The editor's text form of a document text is its words: a fresh text is
// stored under a new key with the kind's prefix, a text with a key keeps it;
// the "ID" sub-property is the key; streams and the XML form keep the key.
TEST_F(BookKeys, TheEditorsTextFormIsTheWordsAndTheIDSubPropertyIsTheKey)
{
    std::string const          strBookKey = "BOOK_" + m_strHost + "_2024-05-17_09-30-00_00";
    gCBook_PS                  Book;
    // The template describes the member for the whole class and is not tied to one book. The
    // object is passed with each call, which is why the same pLeft serves Book here and Read
    // further down.
    bCPropertyTypeBase const * pLeft = gCBook_PS::GetThisType().FindPropertyTemplate(bCString("LeftText"));
    ASSERT_NE(pLeft, nullptr);
    ASSERT_TRUE(pLeft->SetValueFromText(&Book, bCString("Once upon a time")));
    EXPECT_STREQ(Book.GetLeftText().GetID().GetText(), strBookKey.c_str());
    EXPECT_TRUE(eCLocAdmin2::GetInstance().ExistsID(bCString(("document:" + strBookKey).c_str())));
    bCString strText;
    ASSERT_TRUE(pLeft->GetValueAsText(&Book, strText));
    EXPECT_STREQ(strText.GetText(), "Once upon a time");
    // The text now has a key that the table knows, so the new words replace the old ones under it.
    // A second key ending in "_01" would leave the first text behind as an orphan.
    ASSERT_TRUE(pLeft->SetValueFromText(&Book, bCString("Twice upon a time")));
    EXPECT_STREQ(Book.GetLeftText().GetID().GetText(), strBookKey.c_str()) << "a key that exists keeps the text";
    EXPECT_STREQ(bCString(Book.GetLeftText().GetPlainText()).GetText(), "Twice upon a time");
    EXPECT_TRUE(Book.GetHeader().GetID().IsEmpty()) << "the other texts are untouched";

    // The XML form holds the key, and reading it sets the key.
    bCXMLParserNode Node;
    // The attribute carries the property's name. What is written is the key and not the words,
    // unlike GetValueAsText on the same template.
    ASSERT_TRUE(pLeft->WriteXML(&Book, &Node));
    ASSERT_TRUE(Node.GetAttribute(bCString("LeftText"), strText));
    EXPECT_STREQ(strText.GetText(), strBookKey.c_str());
    gCBook_PS Read;
    ASSERT_TRUE(pLeft->ReadXML(&Read, &Node));
    EXPECT_STREQ(Read.GetLeftText().GetID().GetText(), strBookKey.c_str());

    // The letter through the editor's converter, with the change announced.
    BookNotedLetter                  Letter;
    bCPropertyTypeBase const * const pTextTemplate = gCLetter_PS::GetThisType().FindPropertyTemplate(bCString("Text"));
    ASSERT_NE(pTextTemplate, nullptr);
    // Unlike the template, a converter is bound to one object: the calls below take no letter, yet
    // they change this one and raise its notifications.
    bCPropertyConverterPtr const pText = pTextTemplate->GetConverter(&Letter);
    ASSERT_TRUE(pText.IsValid());
    ASSERT_TRUE(pText->SetValueFromString(bCString("Dear friend")));
    std::string const strLetterKey = "LETTER_" + m_strHost + "_2024-05-17_09-30-00_00";
    EXPECT_STREQ(Letter.GetText().GetID().GetText(), strLetterKey.c_str());
    // Storing the words also sets a new key, but both count as one change of "Text" and give a
    // single pair.
    EXPECT_EQ(Letter.m_arrNames, (std::vector<std::string>{"enter Text", "exit Text"}));
    ASSERT_TRUE(pText->GetValueAsString(strText));
    EXPECT_STREQ(strText.GetText(), "Dear friend");

    // The key is the only child. An index past the end gives an invalid pointer, which a caller
    // has to test before using it.
    ASSERT_EQ(pText->GetChildCount(), 1);
    EXPECT_FALSE(pText->GetChild(1).IsValid());
    bCPropertyConverterPtr const pID = pText->GetChild(0);
    ASSERT_TRUE(pID.IsValid());
    EXPECT_STREQ(pID->GetPropertyName().GetText(), "ID");
    EXPECT_TRUE(pID->IsChild());
    ASSERT_TRUE(pID->GetValueAsString(strText));
    EXPECT_STREQ(strText.GetText(), strLetterKey.c_str());
    // Writing the child swaps the key and stores nothing in the table. Reading the words
    // afterwards still succeeds, with an empty text, because "LETTER_Other" has no entry.
    ASSERT_TRUE(pID->SetValueFromString(bCString("LETTER_Other")));
    EXPECT_STREQ(Letter.GetText().GetID().GetText(), "LETTER_Other");
    ASSERT_TRUE(pText->GetValueAsString(strText));
    EXPECT_TRUE(strText.IsEmpty()) << "no words under that key";
}

// Without a string table that takes a key, a written text cannot be stored:
// the write fails and the property keeps its key.
TEST(Book, ATextThatCannotBeStoredLeavesThePropertyAsItWas)
{
    gCBook_PS Book;
    // Setting a key needs no table, so the book can hold one that nothing can resolve.
    Book.AccessRightText().SetID(bCString("BOOK_Kept"));
    bCPropertyTypeBase const * pRight = gCBook_PS::GetThisType().FindPropertyTemplate(bCString("RightText"));
    ASSERT_NE(pRight, nullptr);
    // The template and the converter are separate ways to write a text, so the failure is checked
    // on both. Neither may replace "BOOK_Kept" before the words are stored.
    EXPECT_FALSE(pRight->SetValueFromText(&Book, bCString("lost words")));
    EXPECT_STREQ(Book.GetRightText().GetID().GetText(), "BOOK_Kept");
    bCPropertyConverterPtr const pConverter = pRight->GetConverter(&Book);
    ASSERT_TRUE(pConverter.IsValid());
    EXPECT_FALSE(pConverter->SetValueFromString(bCString("lost words")));
    EXPECT_STREQ(Book.GetRightText().GetID().GetText(), "BOOK_Kept");
    // The words it already shows (none) store nothing and make no key.
    EXPECT_TRUE(pRight->SetValueFromText(&Book, bCString("")));
    EXPECT_STREQ(Book.GetRightText().GetID().GetText(), "BOOK_Kept");
    // The same empty write on a book without a key: it succeeds, and no key is generated for it.
    gCBook_PS Fresh;
    EXPECT_TRUE(pRight->SetValueFromText(&Fresh, bCString("")));
    EXPECT_TRUE(Fresh.GetRightText().GetID().IsEmpty());
}

// A whole book record whose header was stored under the older type name
// reads back with the header's key; the same record under "bCString" reads
// with an empty header, the other texts kept either way.
TEST(Book, ARecordWithTheHeaderUnderTheOlderTypeReadsItsKey)
{
    gCBook_PS Book;
    // Two texts get keys, so that the test can tell a header that was skipped from a record that
    // went out of step: the left text has to survive in both cases.
    Book.AccessHeader().SetID(bCString("BOOK_OldHeader"));
    Book.AccessLeftText().SetID(bCString("BOOK_Left"));
    bCMemoryStream Out;
    bCPropertyObjectTypeBase::WriteObject(Out, &Book);
    std::vector<TSU8> const arrBytes = BookBytes(Out);
    std::string const       strWritten(arrBytes.begin(), arrBytes.end());
    // A type name is stored behind its 16-bit length, low byte first: 0x0F is 15, the length of
    // "gCBookLocString". The explicit count of 2 keeps the zero byte, which would otherwise end
    // the literal.
    std::string const       strNew = std::string("\x0F\x00", 2) + "gCBookLocString";
    ASSERT_NE(strWritten.find(strNew), std::string::npos);
    for (char const * pcType : {"eCLocString", "bCString"})
    {
        // The header's type name replaced; the body's frame counts the
        // bytes the shorter name saves fewer.
        std::string const strOld(pcType);
        std::string       strBytes(strWritten);
        // Only the first match is replaced. The header is the first property of the book, so the
        // left and right texts keep the newer type name.
        std::size_t const uAt = strBytes.find(strNew);
        strBytes.replace(uAt, strNew.size(),
                         std::string(1, static_cast<char>(strOld.size())) + std::string(1, '\0') + strOld);
        // The record's body frame: after the record head, the class name, the
        // object header and the body version.
        std::size_t const uFrame  = 3 + 2 + std::string("gCBook_PS").size() + 5 + 2;
        TSU32             u32Size = 0;
        // Copied byte by byte, because offset 21 is not aligned for a 32-bit value.
        std::memcpy(&u32Size, strBytes.data() + uFrame, sizeof(u32Size));
        // strNew includes its two length bytes and strOld does not, hence the extra 2. For
        // "eCLocString" the body shrinks by 17 - 11 - 2 = 4 bytes, for "bCString" by 17 - 8 - 2 =
        // 7.
        u32Size -= static_cast<TSU32>(strNew.size() - strOld.size() - 2);
        std::memcpy(strBytes.data() + uFrame, &u32Size, sizeof(u32Size));

        bCMemoryStream In;
        In.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        In.Seek(0, bEStreamSeekMode_Begin);
        // Returns a new object that the test owns and gives back through DiscardObject. The null
        // check has to come before the cast and the calls on it.
        bCObjectBase * pRead = bCPropertyObjectTypeBase::ReadObject(In);
        ASSERT_NE(pRead, nullptr) << pcType;
        EXPECT_FALSE(In.IsFailed()) << pcType;
        auto * pBook = static_cast<gCBook_PS *>(pRead);
        EXPECT_STREQ(pBook->GetHeader().GetID().GetText(), std::string(pcType) == "eCLocString" ? "BOOK_OldHeader" : "")
            << pcType;
        EXPECT_STREQ(pBook->GetLeftText().GetID().GetText(), "BOOK_Left") << pcType;
        bCObjectBase::DiscardObject(pRead);
    }
}
