/*
 * Checks that ini text survives reading and writing, and that lookups and changes touch just what
 * they name. Text goes through memory streams: it is read into sections of parsed lines, queried
 * or changed, and written back to be compared byte for byte. Reading keeps lines it cannot
 * interpret, while writing ends lines with CR LF and refuses content that would read back
 * differently. Later tests cover typed values, real files and copies.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "winframe/ts_inifile.h"
#include "winframe/ts_memorystream.h"
#include "winframe/ts_testfolder.h"

namespace
{
    CFXIniFile ReadText(const std::string & a_strText)
    {
        // Read adds to what an object already holds, so each text gets a new one.
        CFXIniFile      Ini;
        CFXMemoryStream Stream(a_strText.data(), static_cast<TSU32>(a_strText.size()));
        EXPECT_TRUE(Ini.Read(Stream));
        return Ini;
    }

    // With a_pbOk the caller judges the result, as tests of refused writes need; without it a
    // failed write is itself a test failure.
    std::string WriteText(const CFXIniFile & a_Ini, bool * a_pbOk = nullptr)
    {
        CFXMemoryStream Stream;
        bool            bOk = a_Ini.Write(Stream);
        if (a_pbOk)
            *a_pbOk = bOk;
        else
            EXPECT_TRUE(bOk);
        // Built from pointer and size, because the data may hold NUL bytes.
        return std::string(reinterpret_cast<const char *>(Stream.GetData()), Stream.GetSize());
    }

    std::string Value(const CFXIniFile & a_Ini, const char * a_pcSection, const char * a_pcKey)
    {
        bCString strValue("<none>");
        a_Ini.GetValue(bCString(a_pcSection), bCString(a_pcKey), strValue);
        return std::string(strValue.GetText(), static_cast<std::size_t>(strValue.GetLength()));
    }
} // namespace

// One line and the parts it must split into. Joined in the order key, equals sign, value, spacing,
// comment, the parts give the line again.
struct SGrammarCase
{
    const char * Line;
    const char * Key;
    const char * Value;
    const char * Spacing;
    const char * Comment;
};

// Found by GoogleTest through the argument's type, so it has to be in the same namespace as the
// struct; otherwise a failure would show the raw bytes of the pointers.
void PrintTo(const SGrammarCase & a_Case, std::ostream * a_pOut)
{
    *a_pOut << '"' << a_Case.Line << '"';
}

class FXIniGrammar : public ::testing::TestWithParam<SGrammarCase>
{
};

// Blanks are not trimmed but kept in the parts: "k = v ;c" gives "k ", " v", " " and ";c". Without
// that the line could not be composed back exactly.
TEST_P(FXIniGrammar, ParsesAndComposesBackUnchanged)
{
    const SGrammarCase & Case = GetParam();
    CFXIniFile::SLine    Line;
    CFXIniFile::ParseLine(bCString(Case.Line), Line);
    EXPECT_EQ(Line.Key, bCString(Case.Key));
    EXPECT_EQ(Line.Value, bCString(Case.Value));
    EXPECT_EQ(Line.Spacing, bCString(Case.Spacing));
    EXPECT_EQ(Line.Comment, bCString(Case.Comment));
    EXPECT_EQ(CFXIniFile::ComposeLine(Line), bCString(Case.Line));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FXIniGrammar,
    ::testing::Values(SGrammarCase{"k=v", "k", "v", "", ""}, SGrammarCase{"k= v", "k", " v", "", ""},
                      SGrammarCase{"k=v ;c", "k", "v", " ", ";c"}, SGrammarCase{"k = v ;c", "k ", " v", " ", ";c"},
                      SGrammarCase{"k=", "k", "", "", ""}, SGrammarCase{"k=;c", "k", "", "", ";c"},
                      SGrammarCase{"url=http://a.b/c;d=e", "url", "http://a.b/c;d=e", "", ""},
                      SGrammarCase{"k=a=b", "k", "a=b", "", ""},
                      SGrammarCase{"; just a comment", "", "", "", "; just a comment"},
                      SGrammarCase{"no equals here", "", "", "", "no equals here"},
                      SGrammarCase{"=orphan", "", "", "", "=orphan"}, SGrammarCase{"", "", "", "", ""}));

TEST(FXIniFile, RoundTripKeepsEveryLineAsItWas)
{
    // Besides ordinary lines this holds a key given twice in different case, a line without an
    // equals sign, and "[]x" and "[x", which must stay lines and open no section.
    std::string strText = "top=1\r\n"
                          "; header comment\r\n"
                          "\r\n"
                          "[Sec]\r\n"
                          "k = v ;c\r\n"
                          "empty=\r\n"
                          "a=1\r\n"
                          "A=2\r\n"
                          "garbage line\r\n"
                          "[]x\r\n"
                          "[x\r\n";
    CFXIniFile  Ini     = ReadText(strText);
    EXPECT_EQ(WriteText(Ini), strText);
    // The blank before the equals sign belongs to the key, so the lookup has to include it.
    EXPECT_EQ(Value(Ini, "Sec", "k "), " v");
    EXPECT_EQ(Value(Ini, "sec", "EMPTY"), "");
    EXPECT_EQ(Value(Ini, "SEC", "a"), "2");     // the later key wins, in any case
    EXPECT_EQ(Value(Ini, "", "top"), "<none>"); // the default section has no name to look up
    ASSERT_NE(Ini.GetSectionAt(0), nullptr);
    EXPECT_TRUE(Ini.GetSectionAt(0)->Name.IsEmpty());
    // The key, the comment and the blank line before the first header each count as a line.
    EXPECT_EQ(Ini.GetSectionAt(0)->Lines.GetCount(), 3);
    EXPECT_EQ(Ini.GetSectionCount(), 2);
}

TEST(FXIniFile, HeaderTailIsDroppedAndOddLineEndsAreLines)
{
    // No trailing newline, a lone CR between lines, an overlong line.
    std::string strLong(3000, 'z');
    // The CR ends the header line and "tail" is lost. The last line has no end in the input but
    // gets one when written.
    CFXIniFile  Ini = ReadText("[Sec]tail\rk=v\nlong=" + strLong);
    EXPECT_EQ(Value(Ini, "Sec", "k"), "v");
    EXPECT_EQ(Value(Ini, "Sec", "long"), strLong);
    EXPECT_EQ(WriteText(Ini), "[Sec]\r\nk=v\r\nlong=" + strLong + "\r\n");
}

// Files are read in blocks of 64 KiB: a line end split over two blocks (CR
// at the end of one, LF at the start of the next), a lone CR or LF at either
// side of the edge, and lines longer than a block must give the lines of a
// file read whole. Parts that repeat from line to line may share their text;
// changing one line's part leaves the other's as it was.
TEST(FXIniFile, LinesAcrossTheReadBlocksComeBackWhole)
{
    // Places the end of the first line at a chosen distance from the 65536-byte edge.
    struct SCase
    {
        std::size_t  m_uFirst; // the first line's length: where its end lands
        const char * m_pcEnd;
    };
    // With 65535 and CR LF, the CR is the last byte of the first block and the LF opens the
    // second; read apart, they would make an extra blank line. With 65534 the pair just fits the
    // first block, and with 65536 the line end starts the second.
    for (const SCase & Case : {SCase{65535, "\r\n"}, SCase{65535, "\r"}, SCase{65536, "\n"}, SCase{65534, "\r\n"},
                               SCase{65535, "\n"}, SCase{65536, "\r\n"}})
    {
        SCOPED_TRACE(std::to_string(Case.m_uFirst) + (Case.m_pcEnd[0] == '\r' ? " CR" : " LF"));
        // Longer than one block, so this line crosses an edge wherever it starts.
        const std::string              strLong  = std::string(70000, 'y');
        // The semicolon counts towards m_uFirst, hence the minus one. It also makes the filler a
        // comment, so the first line adds no key.
        const std::vector<std::string> arrLines = {
            ";" + std::string(Case.m_uFirst - 1, 'x'), "k=v ;c", "[S]", "long=" + strLong + " ;c", "k=w ;c", "last=1"};
        std::string strText = arrLines[0] + Case.m_pcEnd;
        std::string strExpected;
        for (std::size_t i = 0; i < arrLines.size(); ++i)
        {
            // The first line already has the end under test. The others get CR LF except the last,
            // which stays open, while the expected text ends every line.
            if (i > 0)
                strText += arrLines[i] + (i + 1 < arrLines.size() ? "\r\n" : "");
            strExpected += arrLines[i] + "\r\n";
        }
        CFXIniFile Ini = ReadText(strText);
        EXPECT_EQ(WriteText(Ini), strExpected);
        EXPECT_EQ(Value(Ini, "S", "long"), strLong);
        EXPECT_EQ(Value(Ini, "S", "k"), "w");
        EXPECT_EQ(Value(Ini, "S", "last"), "1");
        ASSERT_EQ(Ini.GetSectionCount(), 2);
        ASSERT_EQ(Ini.GetSectionAt(0)->Lines.GetCount(), 2);
        EXPECT_EQ(Ini.GetSectionAt(0)->Lines[1].Value, bCString("v"));
        CFXIniFile::SSection & Section = *Ini.GetSectionAt(1);
        // Both lines of the section have ";c" as their comment, so a change made in shared text
        // would show in the first line too.
        Section.Lines[1].Comment.MakeUpper();
        EXPECT_EQ(Section.Lines[0].Comment, bCString(";c"));
        EXPECT_EQ(Section.Lines[1].Comment, bCString(";C"));
        EXPECT_EQ(Section.Lines[0].Spacing, bCString(" "));
    }
}

TEST(FXIniFile, Utf8MarkIsSetAsideAndWrittenBack)
{
    std::string strText = "\xEF\xBB\xBFkey=1\r\n[S]\r\nx=2\r\n";
    CFXIniFile  Ini     = ReadText(strText);
    // The mark must not become part of the first key, or the key would not compare equal to "key".
    EXPECT_EQ(Ini.GetDefaultSection()->Lines[0].Key, bCString("key"));
    EXPECT_EQ(WriteText(Ini), strText);
}

TEST(FXIniFile, NulBytesStayInTheirLines)
{
    // The explicit length of 7 is needed, as a plain C string would end at the NUL after "a".
    std::string strText("k=a\0b\r\n", 7);
    CFXIniFile  Ini = ReadText(strText);
    EXPECT_EQ(Value(Ini, "", "k"), "<none>");
    // Counts "a", the NUL and "b".
    EXPECT_EQ(Ini.GetDefaultSection()->Lines[0].Value.GetLength(), 3);
    EXPECT_EQ(WriteText(Ini), strText);
}

TEST(FXIniFile, TypedValues)
{
    CFXIniFile Ini   = ReadText("[T]\nyes=TRUE\nalso=True\none=1\nnum= -42xyz\nbad=abc\nf=1.5\n");
    bool       bFlag = false;
    EXPECT_TRUE(Ini.GetValue(bCString("T"), bCString("yes"), bFlag));
    EXPECT_TRUE(bFlag);
    EXPECT_TRUE(Ini.GetValue(bCString("T"), bCString("also"), bFlag));
    EXPECT_TRUE(bFlag);
    EXPECT_TRUE(Ini.GetValue(bCString("T"), bCString("one"), bFlag));
    // The key is found, so the call answers true, but "1" does not read as true: the flag goes
    // from true to false.
    EXPECT_FALSE(bFlag);
    TSI32 iValue = 7;
    EXPECT_TRUE(Ini.GetValue(bCString("T"), bCString("num"), iValue));
    // The leading blank is skipped and scanning stops at "x".
    EXPECT_EQ(iValue, -42);
    EXPECT_TRUE(Ini.GetValue(bCString("T"), bCString("bad"), iValue)); // the key exists
    EXPECT_EQ(iValue, -42);                                            // nothing to scan
    EXPECT_FALSE(Ini.GetValue(bCString("T"), bCString("missing"), iValue));
    EXPECT_FALSE(Ini.GetValue(bCString("Nope"), bCString("num"), iValue));
    TSF32 fValue = 0;
    EXPECT_TRUE(Ini.GetValue(bCString("T"), bCString("f"), fValue));
    EXPECT_EQ(fValue, 1.5f);

    Ini.SetValue(bCString("T"), bCString("out"), true);
    // The cast selects the TSI32 overload.
    Ini.SetValue(bCString("T"), bCString("n"), static_cast<TSI32>(-7));
    Ini.SetValue(bCString("T"), bCString("f"), 1.5f);
    EXPECT_EQ(Value(Ini, "T", "out"), "true");
    EXPECT_EQ(Value(Ini, "T", "n"), "-7");
    EXPECT_EQ(Value(Ini, "T", "f"), "1.500000");
}

TEST(FXIniFile, NumbersIgnoreTheProcessLocale)
{
    // A locale with a decimal comma, when the machine has one.
    const char * pcOld     = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    std::string  strOld    = pcOld ? pcOld : "C";
    // The second locale is tried if the first is not installed. With neither, the test still runs
    // under the old locale, and the message below tells which case it was.
    bool         bSwitched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    CFXIniFile   Ini;
    Ini.SetValue(bCString("S"), bCString("f"), 2.25f);
    TSF32 fValue = 0;
    Ini.GetValue(bCString("S"), bCString("f"), fValue);
    // Restored before the expectations, so that the decimal comma reaches no other test.
    std::setlocale(LC_NUMERIC, strOld.c_str());
    EXPECT_EQ(Value(Ini, "S", "f"), "2.250000") << "locale switched: " << bSwitched;
    EXPECT_EQ(fValue, 2.25f);
}

TEST(FXIniFile, SetValueReplacesTheValueOnlyAndAppendsNewKeys)
{
    CFXIniFile Ini = ReadText("[S]\nk=old ;keep me\n");
    // Section and key match in any case, and the file keeps its own spelling: the line is still
    // "k", with its spacing and comment.
    Ini.SetValue(bCString("s"), bCString("K"), bCString("new"));
    Ini.SetValue(bCString("S"), bCString("added"), bCString(""));
    Ini.SetValue(bCString("Other"), bCString("x"), bCString("1"));
    EXPECT_EQ(WriteText(Ini), "[S]\r\nk=new ;keep me\r\nadded=\r\n[Other]\r\nx=1\r\n");
}

TEST(FXIniFile, DefaultSectionIsMadeAtPositionZero)
{
    CFXIniFile             Ini      = ReadText("[A]\nk=1\n");
    CFXIniFile::SSection * pDefault = Ini.GetDefaultSection();
    ASSERT_NE(pDefault, nullptr);
    EXPECT_EQ(Ini.GetSectionCount(), 2);
    EXPECT_EQ(Ini.GetSectionAt(0), pDefault);
    // Inserting at position zero moves section A from 0 to 1, so a name index left alone would now
    // return the wrong section.
    EXPECT_EQ(Ini.LookupSection(bCString("a")), Ini.GetSectionAt(1)); // the index moved along
    EXPECT_EQ(Ini.GetDefaultSection(), pDefault);
    EXPECT_EQ(Ini.GetSectionAt(-1), nullptr);
    EXPECT_EQ(Ini.GetSectionAt(2), nullptr);

    // Reading lines before a header into a file that has sections.
    CFXIniFile      Second = ReadText("[B]\nb=1\n");
    // The 16 bytes are 8 for "early=1", 4 for "[C]" and 4 for "c=2", line ends included; the
    // terminating NUL is left out.
    CFXMemoryStream More("early=1\n[C]\nc=2\n", 16);
    EXPECT_TRUE(Second.Read(More));
    // Lines before a header go to the default section in front of B and are not appended to the
    // section read last.
    EXPECT_EQ(WriteText(Second), "early=1\r\n[B]\r\nb=1\r\n[C]\r\nc=2\r\n");
    EXPECT_EQ(Value(Second, "B", "b"), "1");
    EXPECT_EQ(Value(Second, "C", "c"), "2");
}

TEST(FXIniFile, GetDefaultStoresTheCallersValueWhenMissing)
{
    CFXIniFile Ini   = ReadText("[S]\nhave=5\n");
    TSI32      iHave = 1, iMissing = 9;
    // An existing key overwrites the variable. A missing one leaves it and is stored with its
    // value, along with its section if that is new.
    Ini.GetDefault(bCString("S"), bCString("have"), iHave);
    Ini.GetDefault(bCString("New"), bCString("missing"), iMissing);
    EXPECT_EQ(iHave, 5);
    EXPECT_EQ(iMissing, 9);
    EXPECT_EQ(WriteText(Ini), "[S]\r\nhave=5\r\n[New]\r\nmissing=9\r\n");
}

TEST(FXIniFile, ValuesThatWouldReadBackDifferentlyRefuseTheWrite)
{
    // Written out, "a\nb" would become two lines, "a ;b" the value "a" with a comment, and the CR
    // of "x\r" a line end of its own.
    for (const char * pcValue : {"a\nb", "a ;b", "x\r"})
    {
        CFXIniFile Ini;
        Ini.SetValue(bCString("S"), bCString("k"), bCString(pcValue));
        // Starts as true, so that the false expected below can come from the write alone.
        bool bOk = true;
        // A refused write must put nothing into the stream, not even the section header.
        EXPECT_EQ(WriteText(Ini, &bOk), "") << pcValue;
        EXPECT_FALSE(bOk) << pcValue;
    }
    CFXIniFile Header;
    // The line "[k]=v" would read back as the header of a section k, its tail dropped.
    Header.SetValue(bCString("S"), bCString("[k]"), bCString("v"));
    bool bOk = true;
    WriteText(Header, &bOk);
    EXPECT_FALSE(bOk);
}

TEST(FXIniFile, FileReadAndReplacingWrite)
{
    CWFTestFolder Folder;
    CFXIniFile    Ini;
    EXPECT_FALSE(Ini.Read(Folder.Path("missing.ini")));
    Folder.Write("game.ini", "[Video]\nwidth=800\n");
    ASSERT_TRUE(Ini.Read(Folder.Path("game.ini")));
    Ini.SetValue(bCString("Video"), bCString("width"), static_cast<TSI32>(1024));
    ASSERT_TRUE(Ini.Write(Folder.Path("game.ini")));
    EXPECT_EQ(Folder.Read("game.ini"), "[Video]\r\nwidth=1024\r\n");
    // No file of this name may be left beside the target after a successful write.
    EXPECT_EQ(Folder.Read("game.ini.new"), "<missing>");

    // A failed write leaves the old file as it was.
    Ini.SetValue(bCString("Video"), bCString("width"), bCString("1\n2"));
    // The line feed in the value makes the write fail. The old content must survive, so the target
    // may not be emptied before the new text is known to be good.
    EXPECT_FALSE(Ini.Write(Folder.Path("game.ini")));
    EXPECT_EQ(Folder.Read("game.ini"), "[Video]\r\nwidth=1024\r\n");
    EXPECT_FALSE(Ini.Write(Folder.Path("no_such_folder/x.ini")));
}

TEST(FXIniFile, CopiesAreDeep)
{
    CFXIniFile Ini = ReadText("[S]\nk=1\n");
    // Changing the copy must not reach the lines of the original, though both came from the same
    // text.
    CFXIniFile Copy(Ini);
    Copy.SetValue(bCString("S"), bCString("k"), bCString("2"));
    EXPECT_EQ(Value(Ini, "S", "k"), "1");
    EXPECT_EQ(Value(Copy, "S", "k"), "2");
}
