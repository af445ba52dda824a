/*
 * Feeds ini text to eCConfigFile through memory streams and sandbox files, checks what is stored
 * and what is written, and does the same more briefly for the UTF-16 class eCUnicodeConfigFile.
 * Text mostly goes in through ReadText, is looked at with Value or a getter, and comes out through
 * WrittenText; input may mix line ends, while written lines end in CR LF. Getters that take a
 * default add missing keys, so the order of calls inside a test decides the text compared at its
 * end. The write-back tests also depend on process-wide state: the application's initialised flag,
 * the message filter and the message callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "../bedrock/ts_faultcapture.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "engine/io/physical/ts_configfile.h"
#include "engine/io/physical/ts_unicodeconfigfile.h"
#include "ts_enginetesting.h"
#include "ts_filesandbox.h"

namespace
{
    // A failing ASSERT leaves just this helper, not the calling test. The caller then goes on with
    // whatever the file holds, so the first failure in the log is the one to look at.
    void ReadText(eCConfigFile & a_File, std::string const & a_strText)
    {
        bCMemoryStream Stream;
        Stream.Write(a_strText.data(), static_cast<TSU32>(a_strText.size()));
        // The read has to start at the first byte and not where Write stopped.
        Stream.Seek(0, bEStreamSeekMode_Begin);
        ASSERT_TRUE(a_File.ReadFile(Stream));
    }

    // Takes the size before rewinding, then copies exactly that many bytes, so NULs and line ends
    // stay visible to the comparison. An empty result is returned without asking the stream for a
    // buffer.
    std::string WrittenText(eCConfigFile const & a_File)
    {
        bCMemoryStream Stream;
        a_File.WriteContent(Stream);
        TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
        Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pData = u32Size ? Stream.GetBuffer(u32Size) : nullptr;
        return pData ? std::string(reinterpret_cast<char const *>(pData), u32Size) : std::string();
    }

    std::string Value(eCConfigFile const & a_File, char const * a_pcSection, char const * a_pcKey)
    {
        bCString const * pValue = a_File.FindValue(bCString(a_pcSection), bCString(a_pcKey));
        return pValue ? pValue->GetText() : "<none>";
    }

    bCString S(char const * a_pcText)
    {
        return bCString(a_pcText);
    }
} // namespace

TEST(ConfigFile, ReadsCommentsEmptyLinesAndKeysAndWritesThemBack)
{
    eCConfigFile File;
    ReadText(File, ";top\n\n[A]\nx = 1\n");
    // The lines before the first header get a section of their own, which comes first, so this
    // text gives two sections although it has one header.
    ASSERT_EQ(File.GetSectionArray().GetCount(), 2);
    eCConfigFile_SectionObject const & Pseudo = File.GetSectionArray()[0];
    EXPECT_STREQ(Pseudo.GetSectionName().GetText(), "DummySectionTessel");
    ASSERT_EQ(Pseudo.GetKeyCount(), 2);
    EXPECT_TRUE(Pseudo.GetKeyObject(0)->IsComment());
    EXPECT_STREQ(Pseudo.GetKeyObject(0)->GetComment().GetText(), "top");
    EXPECT_TRUE(Pseudo.GetKeyObject(1)->IsEmpty());
    EXPECT_EQ(Value(File, "a", "X"), "1"); // names without regard to case
    EXPECT_FALSE(File.IsModified());
    // Neither the pseudo-section's name nor the blanks around '=' are written, and every "\n" has
    // become "\r\n".
    EXPECT_EQ(WrittenText(File), ";top\r\n\r\n[A]\r\nx=1\r\n");
    bTObjArray<bCString> arrNames;
    // The list of names leaves the pseudo-section out: one name here against two entries in the
    // section array.
    File.GetSections(arrNames);
    ASSERT_EQ(arrNames.GetCount(), 1);
    EXPECT_STREQ(arrNames[0].GetText(), "A");
}

// Each case puts one line below "[S]" and checks how it splits and how it is written again.
// Reading is not fully reversible: "empty=" and "lonely" are both written without '=', and "=x"
// comes back as an empty line.
TEST(ConfigFile, LineGrammar)
{
    struct SCase
    {
        char const * m_pcLine;
        char const * m_pcKey;
        char const * m_pcValue;
        char const * m_pcWritten;
    };
    SCase const arrCases[] = {
        {"a=b=c", "a", "b=c", "a=b=c"}, // the value is everything after the first '='
        {"  key  =  spaced value  ", "key", "spaced value", "key=spaced value"},
        {"lonely", "lonely", "", "lonely"}, // a key without value
        {"=x", "", "", ""},                 // no key: read as an empty line
        {"[open", "[open", "", "[open"},    // a header without ']' is a key
        {"url=http://h/p;q", "url", "http://h/p;q", "url=http://h/p;q"},
        {"empty=", "empty", "", "empty"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcLine);
        // A new file for every case; with a shared one the lines would pile up in S and the key
        // count of 1 would fail.
        eCConfigFile File;
        ReadText(File, std::string("[S]\n") + Case.m_pcLine + "\n");
        eCConfigFile_SectionObject const * pSection = File.GetSection(S("S"));
        ASSERT_NE(pSection, nullptr);
        ASSERT_EQ(pSection->GetKeyCount(), 1);
        EXPECT_STREQ(pSection->GetKeyObject(0)->GetKey().GetText(), Case.m_pcKey);
        EXPECT_STREQ(pSection->GetKeyObject(0)->GetValue().GetText(), Case.m_pcValue);
        EXPECT_EQ(WrittenText(File), std::string("[S]\r\n") + Case.m_pcWritten + "\r\n");
    }
}

TEST(ConfigFile, LinesWithNulCharactersKeepEveryByteTheStringRulesKeep)
{
    // A NUL ends what the trims and the search for '=' read, as in a string
    // of the line; the bytes after it stay in the key or value.
    struct SCase
    {
        // Held as std::string with explicit lengths, because a plain char pointer would end at the
        // NUL. When adding a case, count the bytes by hand and do not put an octal digit right
        // after "\0", or the compiler reads both as one escape.
        std::string m_strLine;
        std::string m_strKey;
        std::string m_strValue;
        std::string m_strComment;
    };
    // In "k\0x=v" the search for '=' ends at the NUL, so all five bytes become the key. In "k=v\0w
    // " the trim sees just "v" and finds nothing to cut, so the two blanks at the end survive and
    // the value has five bytes. In "k = v \0w" the trim does cut the blank before the NUL, and the
    // NUL and the "w" go with it.
    SCase const arrCases[] = {
        {std::string("k\0x=v", 5), std::string("k\0x=v", 5), "", ""},
        {std::string("k=v\0w  ", 7), "k", std::string("v\0w  ", 5), ""},
        {std::string("k = v \0w", 8), "k", "v", ""},
        {std::string(" \0k=v", 5), std::string("\0k=v", 4), "", ""},
        {std::string(";c\0d ", 5), "", "", std::string("c\0d ", 4)},
        {"\t k\t=\t v \t", "k", "v", ""},
        {"k=  ", "k", "", ""},
        {";", "", "", ""},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_strKey + "|" + Case.m_strValue);
        eCConfigFile File;
        // The second line proves that a NUL does not upset the split into lines, and having no
        // line end it also shows that the last line counts without one.
        ReadText(File, "[S]\n" + Case.m_strLine + "\nnext=1");
        eCConfigFile_SectionObject const * pSection = File.GetSection(S("S"));
        ASSERT_NE(pSection, nullptr);
        ASSERT_EQ(pSection->GetKeyCount(), 2);
        eCConfigFile_KeyObject const & Line = *pSection->GetKeyObject(0);
        // Builds the string from pointer and length, since a comparison of C strings would stop at
        // the first NUL and miss the bytes this test is about.
        auto const Bytes = [](bCString const & a_str) { return std::string(a_str.GetText(), a_str.GetLength()); };
        EXPECT_EQ(Bytes(Line.GetKey()), Case.m_strKey);
        EXPECT_EQ(Bytes(Line.GetValue()), Case.m_strValue);
        EXPECT_EQ(Bytes(Line.GetComment()), Case.m_strComment);
        EXPECT_EQ(Value(File, "S", "next"), "1");
    }
}

// A header has to begin in the first column, because the test for '[' comes before the line is
// trimmed. The name between the brackets is trimmed, and a name seen before, in whatever case,
// adds its lines to the section that already exists.
TEST(ConfigFile, HeadersAreRecognisedBeforeTrimmingAndContinueTheirSection)
{
    eCConfigFile File;
    ReadText(File, "[ S ]\na=1\n[T]\nb=2\n[s]\nc=3\n [U]\n");
    // "[ S ]" is found as "S": the blanks inside the brackets are not part of the name.
    EXPECT_EQ(Value(File, "S", "a"), "1");
    EXPECT_EQ(Value(File, "S", "c"), "3");                     // "[s]" continued "[ S ]"
    EXPECT_EQ(Value(File, "S", "[U]"), "");                    // " [U]" is no header ...
    EXPECT_NE(File.GetSection(S("S"))->FindKey(S("[U]")), -1); // ... but a key of the section before it
    EXPECT_FALSE(File.Contains(S("U")));
}

TEST(ConfigFile, LineEndsOfEveryKindEndLines)
{
    eCConfigFile File;
    // "\r\n" counts as one line end, but "\n\r" counts as two with an empty line between them. The
    // section therefore holds a, b, c, the empty line and d, which makes five entries.
    ReadText(File, "[A]\ra=1\r\nb=2\rc=3\n\rd=4");
    EXPECT_EQ(Value(File, "A", "a"), "1");
    EXPECT_EQ(Value(File, "A", "b"), "2");
    EXPECT_EQ(Value(File, "A", "c"), "3");
    EXPECT_EQ(Value(File, "A", "d"), "4");
    EXPECT_EQ(File.GetSection(S("A"))->GetKeyCount(), 5); // the empty line between "\n" and "\r"
}

// Getters with a default are not plain reads: a missing section or key is added, and the file then
// counts as modified. An existing key is left as it is.
TEST(ConfigFile, GettersWithADefaultAddMissingKeys)
{
    eCConfigFile File;
    ReadText(File, "[A]\nx=1\n");
    EXPECT_EQ(File.GetInt(S("S"), S("k"), 5), 5);
    EXPECT_EQ(File.GetU32(S("S"), S("u"), 7u), 7u);
    // 0.5 has an exact binary form and an exact six-digit text, so comparing with EXPECT_EQ is
    // sound here and the line is written as "f=0.500000".
    EXPECT_EQ(File.GetFloat(S("S"), S("f"), 0.5f), 0.5f);
    EXPECT_TRUE(File.GetBool(S("S"), S("b"), true));
    EXPECT_EQ(File.GetI8(S("A"), S("x"), 9), 1); // an existing key keeps its value
    EXPECT_TRUE(File.IsModified());
    // New sections follow the existing ones and new keys stand in the order of the calls, so
    // moving a getter call above changes this text.
    EXPECT_EQ(WrittenText(File), "[A]\r\nx=1\r\n[S]\r\nk=5\r\nu\r\nf=0.500000\r\nb=true\r\n");

    // The text is read by the rules of each type.
    eCConfigFile Typed;
    // One key for each conversion rule: sign, too large for the type, digits followed by letters,
    // no digits, upper case truth, a digit as truth, and a fraction.
    ReadText(Typed, "[T]\nn=-3\nbig=70000\nu=12abc\nbad=abc\nyes=TRUE\nno=1\nd=2.25\n");
    EXPECT_EQ(Typed.GetI32(S("T"), S("n"), 0), -3);
    // 70000 is 65536 + 4464, so a 16-bit result keeps 4464. The value is cut to the type, neither
    // limited to its maximum nor replaced by the default.
    EXPECT_EQ(Typed.GetI16(S("T"), S("big"), 0), static_cast<TSI16>(70000 & 0xFFFF)); // the low bits
    // Digits count up to the first other character, so "12abc" gives 12; "abc" has none to begin
    // with and falls back to the default.
    EXPECT_EQ(Typed.GetU32(S("T"), S("u"), 1u), 12u);
    EXPECT_EQ(Typed.GetU32(S("T"), S("bad"), 1u), 1u); // no number: the default stays
    EXPECT_TRUE(Typed.GetBool(S("T"), S("yes"), false));
    EXPECT_FALSE(Typed.GetBool(S("T"), S("no"), true)); // only "true" is true
    TSF64 dValue = 0;
    EXPECT_TRUE(Typed.GetValue(S("T"), S("d"), dValue));
    EXPECT_EQ(dValue, 2.25);
}

// This form has no default, so a missing key is created empty. What comes back is a reference to
// the stored value itself: the assignment below is seen by a fresh look-up without a call to
// SetValue.
TEST(ConfigFile, GetValueAddsAnEmptyKeyAndReturnsTheStoredValue)
{
    eCConfigFile File;
    bCString &   strValue = File.GetValue(S("S"), S("k"));
    EXPECT_TRUE(strValue.IsEmpty());
    strValue = "set through the reference";
    EXPECT_EQ(Value(File, "S", "k"), "set through the reference");
}

TEST(ConfigFile, GetStringReturnsAValueOfItsOwn)
{
    eCConfigFile File;
    ReadText(File, "[S]\na=first\nb=second\n");
    // Both results are held at the same time on purpose. If GetString handed out one shared
    // buffer, strA would read "second" after the next call.
    bCString const strA = File.GetString(S("S"), S("a"), S(""));
    bCString const strB = File.GetString(S("S"), S("b"), S(""));
    EXPECT_STREQ(strA.GetText(), "first"); // not overwritten by the next call
    EXPECT_STREQ(strB.GetText(), "second");
    EXPECT_STREQ(File.GetString(S("S"), S("c"), S("dflt")).GetText(), "dflt");
    // The default is stored as well as returned, as with the number getters.
    EXPECT_EQ(Value(File, "S", "c"), "dflt");
}

// Without a default argument a getter changes nothing: it reports a fault that names the method,
// the section and the key, and answers zero, false or an empty string.
TEST(ConfigFile, StrictGettersReportAMissingKeyAndAnswerTheDefault)
{
    // Has to exist before the first strict call, since it collects the reports the checks below
    // search for.
    FaultCapture Capture;
    eCConfigFile File;
    ReadText(File, "[S]\nk=12\n");
    EXPECT_EQ(File.GetInt(S("S"), S("k")), 12);
    EXPECT_EQ(File.GetInt(S("S"), S("missing")), 0);
    EXPECT_TRUE(Capture.Reported("eCConfigFile::GetInt: ini file  : section or value does not exists [S]: missing"));
    EXPECT_TRUE(File.GetString(S("X"), S("y")).IsEmpty());
    EXPECT_TRUE(Capture.Reported("eCConfigFile::GetString: ini file  : section or value does not exists [X]: y"));
    EXPECT_FALSE(File.GetBool(S("X"), S("y")));
    EXPECT_FALSE(File.Contains(S("X"))); // nothing was added
    // A missing key is reported but must not put the error administration into its panic state,
    // which is shared by the whole process.
    EXPECT_FALSE(bCErrorAdmin::GetInstance().IsInPanicState());
}

// Tells three edits apart: SetValue with an empty text keeps the key, RemoveValue empties the
// value and keeps the key, and RemoveKey takes the whole line out.
TEST(ConfigFile, SetValueRemoveValueAndRemoveKey)
{
    eCConfigFile File;
    ReadText(File, "[S]\nk=1\n");
    File.SetValue(S("S"), S("k"), S(""));
    EXPECT_TRUE(File.Contains(S("S"), S("k")));
    EXPECT_EQ(WrittenText(File), "[S]\r\nk\r\n"); // the key stays, written without '='
    File.SetValue(S("S"), S("n"), 17);
    // The largest unsigned 16-bit number; converted as a signed one it would be written as -1.
    File.SetValue(S("S"), S("u"), static_cast<TSU16>(65535));
    File.SetValue(S("S"), S("b"), false);
    // A literal must arrive as text and not be converted to a truth value, which the line "t=text"
    // confirms.
    File.SetValue(S("S"), S("t"), "text");
    File.SetValue(S("New"), S("f"), 1.5);
    EXPECT_EQ(WrittenText(File), "[S]\r\nk\r\nn=17\r\nu=65535\r\nb=false\r\nt=text\r\n[New]\r\nf=1.500000\r\n");
    // A line break inside a value would split the line: it is left out.
    eCConfigFile Broken;
    Broken.SetValue(S("S"), S("k"), S("one\r\ntwo"));
    EXPECT_EQ(WrittenText(Broken), "[S]\r\nk=onetwo\r\n");
    EXPECT_TRUE(File.RemoveValue(S("S"), S("n")));
    EXPECT_FALSE(File.RemoveValue(S("S"), S("missing")));
    EXPECT_FALSE(File.RemoveValue(S("Missing"), S("n")));
    EXPECT_TRUE(File.RemoveKey(S("S"), S("u")));
    EXPECT_FALSE(File.RemoveKey(S("S"), S("u")));
    // "n" is still there without its value after RemoveValue, "u" is gone after RemoveKey, and the
    // order of the others has not moved.
    EXPECT_EQ(WrittenText(File), "[S]\r\nk\r\nn\r\nb=false\r\nt=text\r\n[New]\r\nf=1.500000\r\n");
}

TEST(ConfigFile, SectionsCommentsEmptyLinesAndSorting)
{
    eCConfigFile File;
    ReadText(File, "; before\nfree=1\n[b]\nz=1\na=2\n; note\n[a]\nq=1\n");
    // The result tells whether something changed. "A" already exists as "a", so nothing is added.
    EXPECT_FALSE(File.SetSection(S("A")));
    EXPECT_TRUE(File.SetSection(S("c")));
    // Renaming to the identical name changes nothing and gives false, while "c" to "C" counts as a
    // change: here the case of the letters matters although look-ups ignore it.
    EXPECT_FALSE(File.SetSection(S("c"), S("c")));
    EXPECT_TRUE(File.SetSection(S("c"), S("C")));
    // An empty name does not select the unnamed lines for removal.
    EXPECT_FALSE(File.RemoveSection(S("")));
    EXPECT_TRUE(File.AddComment(S("; added")));
    EXPECT_TRUE(File.AddEmptyLine());
    bTObjArray<bCString> arrNames;
    File.GetSections(arrNames);
    EXPECT_EQ(arrNames.GetCount(), 5); // b, a, C and the two unnamed ones
    // Sections and keys are ordered with upper case ahead of lower case, so "C" comes before "a".
    // Inside "b" the comment has no key name and moves ahead of a and z, although it was read
    // after both.
    EXPECT_TRUE(File.Sort());
    // The lines before the first header stay first: they have no header.
    EXPECT_EQ(WrittenText(File),
              "; before\r\nfree=1\r\n; added\r\n \r\n[C]\r\n[a]\r\nq=1\r\n[b]\r\n; note\r\na=2\r\nz=1\r\n");
    eCConfigFile Again;
    // Reading the sorted text again shows that the unnamed lines still come before the first
    // header; placed later they would fall into a named section.
    ReadText(Again, WrittenText(File));
    EXPECT_EQ(Value(Again, "DummySectionTessel", "free"), "1");
    EXPECT_EQ(Value(Again, "b", "z"), "1");
}

// A block lists key lines, with or without a value, and skips comments and empty lines: four lines
// in S give two entries. An entry holds pointers into the file, so it must not be used after the
// file is gone.
TEST(ConfigFile, SectionBlocksHoldTheKeyLinesOfASection)
{
    eCConfigFile File;
    ReadText(File, "[S]\n; note\n\na=1\nb\n[T]\nc=3\n");
    bTObjArray<eCConfigFile::eSConfigValue> arrValues;
    EXPECT_FALSE(File.GetSectionBlock(S("missing"), arrValues));
    EXPECT_TRUE(File.GetSectionBlock(S("s"), arrValues));
    ASSERT_EQ(arrValues.GetCount(), 2);
    EXPECT_STREQ(arrValues[0].m_pKey->GetText(), "a");
    EXPECT_STREQ(arrValues[1].m_pKey->GetText(), "b");
    *arrValues[0].m_pValue = "changed"; // the values are the stored ones
    EXPECT_EQ(Value(File, "S", "a"), "changed");
}

TEST(ConfigFile, LookupsFindTheFirstMatchAndFollowEdits)
{
    eCConfigFile File;
    std::string  strText = "[Big]\n";
    // 2000 keys make a section large enough for a look-up that loses track of entries after an
    // edit to show up in the checks below.
    for (int i = 0; i < 2000; ++i)
        strText += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    // Same name as Key5 when case is ignored, but stored as a second line. The first one answers
    // until it is removed.
    strText += "KEY5=duplicate\n";
    ReadText(File, strText);
    EXPECT_EQ(Value(File, "big", "key5"), "5");
    EXPECT_EQ(Value(File, "BIG", "kEy1999"), "1999");
    EXPECT_TRUE(File.RemoveKey(S("Big"), S("key5")));
    // RemoveKey took out one line, not every line of that name, so the duplicate now becomes the
    // first match.
    EXPECT_EQ(Value(File, "Big", "key5"), "duplicate");
    File.SetValue(S("Big"), S("added"), S("x"));
    EXPECT_EQ(Value(File, "Big", "ADDED"), "x");
    EXPECT_EQ(Value(File, "Big", ""), "<none>"); // an empty key names no line
}

TEST(ConfigFile, WritingAndReadingFiles)
{
    CEngineFileSandbox Sandbox;
    bCString const     strPath = Sandbox.PathText("bin/settings.ini");
    {
        eCConfigFile File;
        File.SetValue(S("Video"), S("Width"), 800);
        EXPECT_TRUE(File.WriteFile(strPath));
        // A successful write clears the modified flag, so there is nothing left to write when the
        // file is dropped.
        EXPECT_FALSE(File.IsModified());
    }
    EXPECT_EQ(Sandbox.Read("bin/settings.ini"), "[Video]\r\nWidth=800\r\n");
    eCConfigFile File(strPath);
    EXPECT_EQ(File.GetInt(S("Video"), S("Width"), 0), 800);
    EXPECT_TRUE(File.ReadFile(strPath)); // the same path: nothing is read again
    Sandbox.Write("bin/settings.ini", "[Video]\nWidth=1024\n");
    // Changing the file on disk does not reach an object that has already read it: 800 stays until
    // Update reads the path again.
    EXPECT_EQ(File.GetInt(S("Video"), S("Width"), 0), 800);
    EXPECT_TRUE(File.Update());
    EXPECT_EQ(File.GetInt(S("Video"), S("Width"), 0), 1024);

    EXPECT_FALSE(File.ReadFile(Sandbox.PathText("bin/missing.ini")));
    eCConfigFile Empty;
    // Nothing was ever read or written here, so there is no path to read again.
    EXPECT_FALSE(Empty.Update());

    // A file holding only the pseudo-section is not written.
    eCConfigFile Bare;
    ReadText(Bare, "loose=1\n");
    // Success is reported although no file appears, so the return value alone does not prove that
    // there is one on disk.
    EXPECT_TRUE(Bare.WriteFile(Sandbox.PathText("bin/bare.ini")));
    EXPECT_FALSE(Sandbox.Exists("bin/bare.ini"));

    // A read-only file is not replaced.
    Sandbox.Write("bin/locked.ini", "[L]\nv=1\n");
    ::chmod(Sandbox.Path("bin/locked.ini").c_str(), 0444);
    eCConfigFile Locked(Sandbox.PathText("bin/locked.ini"));
    Locked.SetValue(S("L"), S("v"), 2);
    EXPECT_FALSE(Locked.WriteFile());
    // A failed write must leave the flag set, or the change would be taken for saved.
    EXPECT_TRUE(Locked.IsModified());
    // The bare "\n" line ends show that these are the old bytes; anything written by the class
    // would have "\r\n".
    EXPECT_EQ(Sandbox.Read("bin/locked.ini"), "[L]\nv=1\n");
}

namespace
{
    // Kept outside the test because the callback is a plain function and has no object to store
    // lines in.
    std::string g_strLowLines;
    // Collects the text of messages of type 1, one per line, and takes a null text as an empty
    // one.
    TSBool RecordLow(bEMessageTypes a_enuType, char const * a_pcText, char const *, std::uintptr_t, char const *, TSI32,
                     TSI32)
    {
        if (a_enuType == static_cast<bEMessageTypes>(1))
            g_strLowLines += std::string(a_pcText ? a_pcText : "") + "\n";
        return TSTrue;
    }
} // namespace

TEST(ConfigFile, AModifiedFileIsWrittenBackWhenDroppedOnlyWhileTheApplicationIsInitialised)
{
    // The first file is dropped while no application is initialised, and
    // that state is process-wide: a fixture of another test that stops its
    // application without clearing the flag must not decide this one.
    eCTestApplication::SetInitialised(TSFalse);
    CEngineFileSandbox Sandbox;
    Sandbox.Write("bin/a.ini", "[S]\nk=1\n");
    Sandbox.Write("bin/b.ini", "[S]\nk=1\n");
    // Every message passes and the low ones are recorded until the test's
    // end, which puts the filter back.
    struct SRecordLow
    {
        // Members are initialised before the constructor's body runs, so this holds the old filter
        // before PassAll replaces it.
        bEMessageFilterTypes const m_enuFilter = bCMessageAdmin::GetInstance().GetFilterType();
        SRecordLow()
        {
            g_strLowLines.clear();
            bCMessageAdmin::GetInstance().SetFilterType(bEMessageFilterTypes_PassAll);
            bCMessageAdmin::GetInstance().RegisterCallback(&RecordLow, bEMessageCallbackPriority_Low, 0);
        }
        // Runs on every way out of the test, including a failed ASSERT. Without it the callback
        // would stay registered and the PassAll filter would carry over into later tests.
        ~SRecordLow()
        {
            bCMessageAdmin::GetInstance().UnregisterCallback(&RecordLow);
            bCMessageAdmin::GetInstance().SetFilterType(m_enuFilter);
        }
    } const Recording;
    {
        eCConfigFile File(Sandbox.PathText("bin/a.ini"));
        File.GetInt(S("S"), S("added"), 3); // a getter turns a read into a change
    }
    // The getter did change the object, yet the old bytes are still there, bare "\n" included:
    // with the flag off the change is dropped silently.
    EXPECT_EQ(Sandbox.Read("bin/a.ini"), "[S]\nk=1\n");
    EXPECT_TRUE(g_strLowLines.empty());
    {
        eCTestApplication Application;
        // Set after the application object exists and before the file is dropped, since the flag
        // decides at that moment whether a change is written.
        eCTestApplication::SetInitialised(TSTrue);
        eCConfigFile File(Sandbox.PathText("bin/b.ini"));
        File.GetInt(S("S"), S("added"), 3);
        // Dropped by hand and not at the end of the scope, so that the file can be read while the
        // application is still alive.
        File.Destroy();
        EXPECT_EQ(Sandbox.Read("bin/b.ini"), "[S]\r\nk=1\r\nadded=3\r\n");
        EXPECT_NE(g_strLowLines.find("bin/b.ini is written back"), std::string::npos) << g_strLowLines;

        // A file inside a packed volume is never written.
        ASSERT_TRUE(Sandbox.WritePack("data/packs.pak", {{"packed.ini", "[P]\r\nv=1\r\n"}}));
        ASSERT_TRUE(Sandbox.Mount("[Root]\nRootPath=..\nNoWatch=true\n[Packed]\npacks=data/packs\n"));
        // Opened by its bare name, so it is found through the mounted pack and not through a path
        // in the sandbox.
        eCConfigFile Packed(S("packed.ini"));
        EXPECT_EQ(Packed.GetInt(S("P"), S("v"), 0), 1);
        Packed.SetValue(S("P"), S("v"), 2);
        Packed.Destroy();
        EXPECT_NE(g_strLowLines.find("packed.ini is inside a packed volume and is not written back"), std::string::npos)
            << g_strLowLines;
        // A second object reads the pack afresh and gets 1, so the 2 lived just in the dropped
        // object.
        eCConfigFile Again(S("packed.ini"));
        EXPECT_EQ(Again.GetInt(S("P"), S("v"), 0), 1);
    }
}

// --- the UTF-16 twin --------------------------------------------------------------------

namespace
{
    // Writes the low byte of each unit first whatever the machine's own byte order is: U+20AC
    // becomes AC 20.
    std::string Utf16(std::u16string const & a_strText)
    {
        std::string strBytes;
        for (char16_t cUnit : a_strText)
        {
            strBytes += static_cast<char>(cUnit & 0xFF);
            strBytes += static_cast<char>(cUnit >> 8);
        }
        return strBytes;
    }

    bCUnicodeString W(char16_t const * a_pText)
    {
        return bCUnicodeString(a_pText);
    }
} // namespace

// Reading requires the bytes FF FE at the start and fails without them. Writing puts them back and
// ends lines with CR LF units, whatever mix of line ends was read.
TEST(UnicodeConfigFile, NeedsTheByteOrderMarkAndWritesUnitsWithCrLf)
{
    CEngineFileSandbox Sandbox;
    Sandbox.Write("bin/narrow.ini", "[S]\nk=v\n");
    eCUnicodeConfigFile Narrow;
    EXPECT_FALSE(Narrow.ReadFile(Sandbox.PathText("bin/narrow.ini")));

    // A last odd byte is half a unit and is left out.
    Sandbox.Write("bin/wide.ini", "\xFF\xFE" + Utf16(u"[Sekt\u00E4]\r\nschl\u00FCssel=\u20AC wert\n[x]\r") + "!");
    eCUnicodeConfigFile     Wide(Sandbox.PathText("bin/wide.ini"));
    // The ASCII letters differ in case from the header while the umlaut is the same on both sides,
    // so this does not show how case is treated outside ASCII.
    bCUnicodeString const * pValue = Wide.FindValue(W(u"SEKT\u00E4"), W(u"schl\u00FCssel"));
    ASSERT_NE(pValue, nullptr);
    EXPECT_TRUE(*pValue == W(u"\u20AC wert"));
    EXPECT_TRUE(Wide.Contains(W(u"x")));

    // Adds n to section x, as the narrow class does, which is why "n=-4" appears in the written
    // file below.
    EXPECT_EQ(Wide.GetInt(W(u"x"), W(u"n"), -4), -4);
    EXPECT_TRUE(Wide.WriteFile(Sandbox.PathText("bin/out.ini")));
    EXPECT_EQ(Sandbox.Read("bin/out.ini"),
              "\xFF\xFE" + Utf16(u"[Sekt\u00E4]\r\nschl\u00FCssel=\u20AC wert\r\n[x]\r\nn=-4\r\n"));
    eCUnicodeConfigFile Again(Sandbox.PathText("bin/out.ini"));
    EXPECT_EQ(Again.GetInt(W(u"X"), W(u"N"), 0), -4);

    FaultCapture Capture;
    EXPECT_EQ(Again.GetU16(W(u"x"), W(u"gone")), 0);
    EXPECT_TRUE(Capture.Reported("eCUnicodeConfigFile::GetU16: ini file"));
}

// Unlike the narrow class above, this one writes its change back with no application created: the
// end of the inner scope is enough.
TEST(UnicodeConfigFile, AModifiedFileIsWrittenBackWhenDroppedEvenBeforeTheApplicationStarts)
{
    CEngineFileSandbox Sandbox;
    Sandbox.Write("bin/w.ini", "\xFF\xFE" + Utf16(u"[S]\r\n"));
    {
        eCUnicodeConfigFile File(Sandbox.PathText("bin/w.ini"));
        File.SetValue(W(u"S"), W(u"k"), W(u"v"));
    }
    EXPECT_EQ(Sandbox.Read("bin/w.ini"), "\xFF\xFE" + Utf16(u"[S]\r\nk=v\r\n"));
}
