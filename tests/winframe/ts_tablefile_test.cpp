/*
 * Checks how a table is written as separated text, in UTF-16 or 8-bit form, and as a binary file,
 * and how each is read back. The helpers build expected files byte by byte, so the tests pin the
 * layout itself and not just that writer and reader agree. Text that would read back differently
 * makes the write fail instead of being altered. A reader given a broken body leaves an empty
 * table, while a refused binary header leaves the old contents alone. After a text read column 1
 * is selected, after a binary read none is, and the tests use this to tell the two apart.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bedrock/kernel/ts_string.h"
#include "winframe/ts_tabletesting.h"
#include "winframe/ts_testfolder.h"

namespace
{
    bCUnicodeString U(const char16_t * a_pText)
    {
        return bCUnicodeString(a_pText);
    }

    // Low byte first: 0x0102 becomes the bytes 02 01.
    std::string U16(TSU16 a_Value)
    {
        return std::string{static_cast<char>(a_Value & 0xFF), static_cast<char>(a_Value >> 8)};
    }
    std::string I32(TSI32 a_iValue)
    {
        // Shifts the unsigned value so that negative counts come out as two's complement: -5 gives
        // FB FF FF FF.
        TSU32       Value = static_cast<TSU32>(a_iValue);
        std::string strBytes;
        for (int i = 0; i < 4; ++i)
            strBytes.push_back(static_cast<char>((Value >> (8 * i)) & 0xFF));
        return strBytes;
    }
    // The count is in 16-bit units, not bytes, and no byte-order mark follows it: "k1" is 02 00 6B
    // 00 31 00.
    std::string Counted(const std::u16string & a_strText)
    {
        return U16(static_cast<TSU16>(a_strText.size())) + Utf16(a_strText, false);
    }
    // Sixteen bytes: four of signature, two version words and two 32-bit values, which match what
    // the Binary helper writes by default.
    std::string Header(TSU16 a_Version2 = 1)
    {
        return std::string("TAB0") + U16(1) + U16(a_Version2) + I32(0x11223344) + I32(0x55667788);
    }
    // One column record: flag byte 1, record version 1, label, item count, then the cells. The
    // flag is built with an explicit length, as is the 0 flag used further down, which a plain
    // literal would lose.
    std::string Entry(const std::u16string & a_strLabel, std::initializer_list<std::u16string> a_Cells)
    {
        std::string strBytes =
            std::string("\x01", 1) + U16(1) + Counted(a_strLabel) + I32(static_cast<TSI32>(a_Cells.size()));
        for (const std::u16string & strCell : a_Cells)
            strBytes += Counted(strCell);
        return strBytes;
    }
} // namespace

TEST(FXTableCsv, UnicodeFormIsExact)
{
    CTestTable Table({u"English", u"German"}, {{u"k1", u"one", u"eins"}, {u"k2", u"line\nbreak\ttab"}});
    // Line breaks and tabs inside a cell are written as a backslash and a letter, so a record
    // stays on one line. The unset German cell of k2 still gets its separator.
    EXPECT_EQ(Table.Unicode(), Utf16(u"Key|English|German\r\n"
                                     u"k1|one|eins\r\n"
                                     u"k2|line\\nbreak\\ttab|\r\n"));
    EXPECT_FALSE(Table.IsModified());
    EXPECT_EQ(Table.Ascii(), "Key|English|German\r\nk1|one|eins\r\nk2|line\\nbreak\\ttab|\r\n");
}

TEST(FXTableCsv, ShortColumnsWriteEmptyFields)
{
    CTestTable Table({u"A", u"B"}, {{u"k1", u"a1", u"b1"}, {u"k2", u"a2", u"b2"}});
    Table.GetColumn(1)->Items.SetCount(1);
    // The missing cell becomes an empty field. Without it "b2" would move into column A when read
    // back.
    EXPECT_EQ(Table.Ascii(), "Key|A|B\r\nk1|a1|b1\r\nk2||b2\r\n");
}

TEST(FXTableCsv, EmptyTableWritesNothingButTheMark)
{
    CTestTable Table;
    EXPECT_EQ(Table.Ascii(), "");
    EXPECT_EQ(Table.Unicode(), "\xFF\xFE");
    // The 16-byte header and a 4-byte column count of 0.
    EXPECT_EQ(Table.Binary().size(), 20u);
}

TEST(FXTableCsv, ReadsUnicodeWithTheColumnFilter)
{
    std::string strFile = Utf16(u"Key|English|German\r\nhello|Hello|Hallo\r\nbye|Bye|Tsch\u00fcss\r\n");
    CTestTable  All;
    ASSERT_TRUE(All.ReadCsvFrom(strFile));
    EXPECT_EQ(All.GetColumnCount(), 3);
    // A text read selects the first value column, so the short lookups work right away.
    EXPECT_EQ(All.GetSelectedColumn(), 1);
    EXPECT_FALSE(All.IsModified());
    EXPECT_EQ(All.FindColumnIndex(U(u"key")), 0);

    CTestTable German;
    // The filter keeps the key column and the value column with this label, compared without
    // regard to case. German moves from column 2 to 1.
    ASSERT_TRUE(German.ReadCsvFrom(strFile, u"german"));
    EXPECT_EQ(German.GetColumnCount(), 2);
    EXPECT_EQ(German.Label(0), u"Key");
    EXPECT_EQ(German.Label(1), u"German");
    EXPECT_EQ(German.GetSelectedColumn(), 1);
    EXPECT_EQ(German.Value(1, u"BYE"), u"Tsch\u00fcss");

    // The binary cache of the full table, read with the same filter.
    CTestTable FromBinary;
    ASSERT_TRUE(FromBinary.ReadBinaryFrom(All.Binary(), u"GERMAN"));
    EXPECT_EQ(FromBinary.GetColumnCount(), 2);
    EXPECT_EQ(FromBinary.Label(1), u"German");
    // The filter works the same on binary data, but no column is selected afterwards, unlike after
    // the text read above.
    EXPECT_EQ(FromBinary.GetSelectedColumn(), -1);
    EXPECT_EQ(FromBinary.Value(1, u"hello"), u"Hallo");
}

TEST(FXTableCsv, EightBitTextIsLatin1WhateverTheLocale)
{
    CTestTable Table;
    // Each byte stands for the character of the same number, E9 for U+00E9. The last line ends in
    // a bare line feed, which is accepted and written back as carriage return and line feed.
    ASSERT_TRUE(Table.ReadCsvFrom("Key|Text\r\ncaf\xE9|\xFC\xDF\n"));
    EXPECT_EQ(Table.Value(1, u"CAF\u00c9"), u"\u00fc\u00df");
    EXPECT_EQ(Table.Ascii(), "Key|Text\r\ncaf\xE9|\xFC\xDF\r\n");
}

TEST(FXTableCsv, CellsThatWouldReadBackDifferentlyFailTheWrite)
{
    // A cell and whether each of the two text forms can hold it. They differ just for characters
    // beyond the 8-bit range.
    struct SCase
    {
        const char16_t * Cell;
        bool             Unicode;
        bool             Ascii;
    };
    const SCase Cases[] = {
        {u"a|b", false, false},                             // the separator
        {u"a\\nb", false, false},                           // backslash and n would become a line break
        {u"C:\\data", true, true},                          // other backslashes are fine
        {u"C:\\temp", false, false},                        // backslash and t would become a tab
        {u"tail\\", true, true},     {u"\\\n", true, true}, // a backslash before a real line break
        {u"\u20ac", true, false},                           // no 8-bit form
        {u"a\r\nb", true, true},
    };
    for (const SCase & Case : Cases)
    {
        CTestTable  Table({u"V"}, {{u"k", Case.Cell}});
        bool        bOk        = false;
        // A refused write reports through the flag and returns no bytes, not even the byte-order
        // mark.
        std::string strUnicode = Table.Unicode(&bOk);
        EXPECT_EQ(bOk, Case.Unicode) << std::string(bCUnicodeString(Case.Cell).GetAnsiText().GetText());
        if (bOk)
        {
            // A successful write has to give back exactly the same cell, which is the rule that
            // decides what is refused.
            CTestTable Back;
            ASSERT_TRUE(Back.ReadCsvFrom(strUnicode));
            EXPECT_EQ(Back.Value(1, u"k"), Case.Cell);
        }
        else
            EXPECT_EQ(strUnicode, "");
        Table.Ascii(&bOk);
        EXPECT_EQ(bOk, Case.Ascii);
    }
    // A one-column row whose key is empty would come back as a skipped line.
    CTestTable Lonely;
    // The key makes its own column in the empty table, so the record has no separator and would be
    // an empty line.
    Lonely.InsertKey(U(u""));
    bool bOk = true;
    Lonely.Unicode(&bOk);
    EXPECT_FALSE(bOk);
    // A label with the separator.
    CTestTable Label({u"a|b"});
    Label.Unicode(&bOk);
    EXPECT_FALSE(bOk);
}

TEST(FXTableCsv, OddInput)
{
    CTestTable Table;
    // Rows with fewer and more fields than the header; a duplicate key; an
    // empty key; an empty line.
    ASSERT_TRUE(Table.ReadCsvFrom("Key|A|B\r\nk1|a1\r\nk2|a2|b2|extra\r\n\r\nK1|again|x\r\n|empty|key\r\n"));
    // Rows are k1, k2, K1 and the empty key; the empty line adds none. The short first row is
    // padded in column B, which therefore also has 4 items.
    EXPECT_EQ(Table.GetKeyCount(), 4);
    EXPECT_EQ(Table.GetColumn(2)->Items.GetCount(), 4);
    EXPECT_EQ(Table.Value(2, u"k2"), u"b2");    // not shifted by the short row before it
    // Both spellings keep their own row, 0 and 2, but a lookup reaches the later one.
    EXPECT_EQ(Table.FindRowIndex(U(u"k1")), 2); // the later duplicate
    EXPECT_EQ(Table.KeyAt(0), u"k1");
    EXPECT_EQ(Table.Value(1, u""), u"empty");

    // Byte-order marks.
    EXPECT_FALSE(Table.ReadCsvFrom(std::string("\xFE\xFF\0K\0e\0y", 8)));
    // The big-endian mark is refused, and the contents of the earlier read are gone as well.
    EXPECT_EQ(Table.GetColumnCount(), 0);
    ASSERT_TRUE(Table.ReadCsvFrom("\xEF\xBB\xBFKey|Text\r\nk|gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xFF\r\n"));
    // The mark was skipped: left in the text, it would be part of the first label and "key" would
    // not be found.
    EXPECT_EQ(Table.FindColumnIndex(U(u"key")), 0);
    // The multi-byte sequences are decoded, and the byte FF, which UTF-8 never uses, is taken as
    // the character U+00FF.
    EXPECT_EQ(Table.Value(1, u"k"), u"gr\u00fc\u00df \u20ac \u00ff");
    // An odd byte count: the stray byte is no unit.
    ASSERT_TRUE(Table.ReadCsvFrom(Utf16(u"Key\r\nk") + "x"));
    EXPECT_EQ(Table.KeyAt(0), u"k");
    // Empty files are tables without columns.
    ASSERT_TRUE(Table.ReadCsvFrom(""));
    EXPECT_EQ(Table.GetColumnCount(), 0);
    ASSERT_TRUE(Table.ReadCsvFrom("\xFF\xFE"));
    EXPECT_EQ(Table.GetColumnCount(), 0);
}

TEST(FXTableCsv, IndexIsSizedAfterARead)
{
    std::string strFile = "Key|V\r\n";
    for (int i = 0; i < 5000; ++i)
        strFile += "key" + std::to_string(i) + "|v\r\n";
    CTestTable Table;
    ASSERT_TRUE(Table.ReadCsvFrom(strFile));
    // Reading leaves at least as many buckets as rows, so lookups do not run through long chains.
    EXPECT_GE(Table.GetRowBucketCount(), 5000);
    EXPECT_EQ(Table.FindRowIndex(U(u"KEY4999")), 4999);
}

TEST(FXTableBinary, LayoutIsExact)
{
    CTestTable  Table({u"V"}, {{u"k1", u"v"}, {u"k2"}});
    // The unset cell of k2 is written as a string with count 0, so both columns carry 2 items.
    std::string strExpected = Header() + I32(2) + Entry(u"Key", {u"k1", u"k2"}) + Entry(u"V", {u"v", u""});
    EXPECT_EQ(Table.Binary(), strExpected);
    EXPECT_EQ(CTestTable().Binary(), Header() + I32(0));
}

TEST(FXTableBinary, RoundTripAndHeaderChecks)
{
    CTestTable Table({u"A", u"B"}, {{u"x", u"1", u"2"}, {u"y", u"3", u"4"}});
    CTestTable Back;
    ASSERT_TRUE(Back.ReadBinaryFrom(Table.Binary()));
    EXPECT_EQ(Back.GetColumnCount(), 3);
    EXPECT_EQ(Back.Value(2, u"Y"), u"4");
    EXPECT_FALSE(Back.IsModified());
    EXPECT_EQ(Back.GetSelectedColumn(), -1);

    // Version words 1 and 2 are refused and leave the table alone.
    std::string strFile = Table.Binary();
    // Offset 6 is the second version word, behind the 4-byte signature and the first word.
    strFile.replace(6, 2, U16(2));
    EXPECT_FALSE(Back.ReadBinaryFrom(strFile));
    // The header is checked before the table is cleared, so both old keys are still there.
    EXPECT_EQ(Back.GetKeyCount(), 2);
    CFXTable::SBinaryHeader Checked;
    CFXMemoryStream         Stream(strFile.data(), static_cast<TSU32>(strFile.size()));
    EXPECT_FALSE(Back.ReadBinaryHeader(Stream, Checked));
}

TEST(FXTableBinary, TruncatedFilesFailAtEveryCut)
{
    CTestTable  Table({u"A"}, {{u"x", u"1"}, {u"y", u"22"}});
    std::string strFile = Table.Binary();
    // Starts at 16, where the header is complete: from there on a failure must leave no columns,
    // not the old ones. The file has 64 bytes, so the cuts run from 16 to 63.
    for (std::size_t uCut = 16; uCut < strFile.size(); ++uCut)
    {
        CTestTable Back({u"Old"}, {{u"old"}});
        EXPECT_FALSE(Back.ReadBinaryFrom(strFile.substr(0, uCut))) << uCut;
        EXPECT_EQ(Back.GetColumnCount(), 0) << uCut;
    }
}

TEST(FXTableBinary, CorruptCountsAndRecordsFail)
{
    // Each case breaks one field and leaves those before it valid, so the reader gets as far as
    // that field. The huge counts claim far more than the data holds and have to fail when it runs
    // out.
    const std::string Cases[] = {
        Header() + I32(-1),
        Header() + I32(0x7FFFFFFF),
        Header() + I32(1) + std::string("\x01", 1) + U16(2) + Counted(u"Key") + I32(0),  // record version 2
        Header() + I32(1) + std::string("\x02", 1),                                      // no such flag
        Header() + I32(1) + std::string("\x01", 1) + U16(1) + Counted(u"Key") + I32(-5), // negative item count
        Header() + I32(1) + std::string("\x01", 1) + U16(1) + Counted(u"Key") + I32(0x7FFFFFFF) + Counted(u"a"),
        Header() + I32(1) + std::string("\x01", 1) + U16(1) + U16(500) + "ab", // label past the end
    };
    for (const std::string & strFile : Cases)
    {
        CTestTable Back;
        EXPECT_FALSE(Back.ReadBinaryFrom(strFile));
        EXPECT_EQ(Back.GetColumnCount(), 0);
    }
    // An empty slot is kept as one.
    CTestTable Slots;
    // A column with flag 0 is that single byte, with no version, label or items behind it. It
    // still takes up an index, but the text form leaves it out.
    ASSERT_TRUE(Slots.ReadBinaryFrom(Header() + I32(2) + Entry(u"Key", {u"k"}) + std::string("\0", 1)));
    EXPECT_EQ(Slots.GetColumnCount(), 2);
    EXPECT_EQ(Slots.Label(1), u"<none>");
    EXPECT_EQ(Slots.Ascii(), "Key\r\nk\r\n");
}

TEST(FXTableBinary, StringsBeyondTheCountRefuseTheWrite)
{
    CTestTable Table({u"V"}, {{u"k"}});
    // The count before a string has 16 bits, so 65535 units is the longest that fits; 65536 would
    // wrap to 0.
    Table.SetValue(1, 0, bCUnicodeString(u'x', 65536));
    bool bOk = true;
    EXPECT_EQ(Table.Binary(0, 0, &bOk), "");
    EXPECT_FALSE(bOk);
    Table.SetValue(1, 0, bCUnicodeString(u'x', 65535));
    // Header, column count, the key column with "k" in 19 bytes, and the value column with 13
    // bytes around its 131070 bytes of text: 131122 in all.
    EXPECT_EQ(Table.Binary(0, 0, &bOk).size(), 16u + 4 + (1 + 2 + 8 + 4 + 4) + (1 + 2 + 4 + 4 + 2 + 2 * 65535));
    EXPECT_TRUE(bOk);
}

TEST(FXTableRead, BinaryFirstThenCsv)
{
    CTestTable Table;
    EXPECT_TRUE(Table.ReadFrom(""));
    EXPECT_EQ(Table.GetColumnCount(), 0);
    ASSERT_TRUE(Table.ReadFrom("Key|V\r\nk|v\r\n"));
    EXPECT_EQ(Table.Value(1, u"k"), u"v");
    // The selection shows which reader took the data: 1 after text, -1 after the binary form
    // below.
    EXPECT_EQ(Table.GetSelectedColumn(), 1);
    CTestTable Source({u"V"}, {{u"b", u"bin"}});
    ASSERT_TRUE(Table.ReadFrom(Source.Binary()));
    EXPECT_EQ(Table.Value(1, u"b"), u"bin");
    EXPECT_EQ(Table.GetSelectedColumn(), -1);
}

TEST(FXTableFiles, PathsWriteAndReadBack)
{
    CWFTestFolder Folder;
    CTestTable    Table({u"English"}, {{u"k", u"hello"}});
    // 2 is no known encoding, so the call fails.
    EXPECT_FALSE(Table.WriteCsv(Folder.Path("t.csv"), static_cast<CFXTable::EEncoding>(2)));
    ASSERT_TRUE(Table.WriteCsv(Folder.Path("t.csv"), CFXTable::EEncoding_Unicode));
    CFXTable::SWrite Options{SRKFileTime{1, 2}};
    ASSERT_TRUE(Table.WriteBinary(Folder.Path("t.bin"), &Options));
    // No file with the added .new ending is left behind after a successful write.
    EXPECT_EQ(Folder.Read("t.csv.new"), "<missing>");

    CFXTable::SBinaryHeader Stamp{};
    // The stamp can be read without loading the table; {1, 2} fills the low and then the high
    // word.
    ASSERT_TRUE(Table.ReadBinaryHeader(Folder.Path("t.bin"), Stamp));
    EXPECT_EQ(Stamp.Time.LowDateTime, 1u);
    EXPECT_EQ(Stamp.Time.HighDateTime, 2u);

    CTestTable      FromCsv, FromBinary, Either;
    CFXTable::SRead English{U(u"english")};
    ASSERT_TRUE(FromCsv.ReadCsv(Folder.Path("t.csv"), &English));
    ASSERT_TRUE(FromBinary.ReadBinary(Folder.Path("t.bin"), nullptr));
    ASSERT_TRUE(Either.Read(Folder.Path("t.csv"), nullptr));
    EXPECT_EQ(FromCsv.Value(1, u"k"), u"hello");
    EXPECT_EQ(FromBinary.Value(1, u"k"), u"hello");
    EXPECT_EQ(Either.Value(1, u"k"), u"hello");
    EXPECT_FALSE(Either.ReadCsv(Folder.Path("missing.csv"), nullptr));
    EXPECT_FALSE(Either.ReadBinaryHeader(Folder.Path("missing.bin"), Stamp));

    // A refused write leaves the old file in place.
    std::string strBefore = Folder.Read("t.csv");
    Table.SetValue(1, 0, U(u"a|b"));
    EXPECT_FALSE(Table.WriteCsv(Folder.Path("t.csv"), CFXTable::EEncoding_Unicode));
    EXPECT_EQ(Folder.Read("t.csv"), strBefore);
    // The folder does not exist, so the write fails.
    EXPECT_FALSE(Table.WriteBinary(Folder.Path("no_folder/t.bin"), nullptr));
}
