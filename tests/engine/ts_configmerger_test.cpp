/*
 * Checks how eCConfigMerger compares two ini files and how it merges two edited files against
 * their common base. The in-memory tests load texts into eCConfigFile objects, run Diff or Merge
 * and turn the outcome into one string, so that order and content are compared together. The file
 * tests add that a failed merge leaves an earlier result file alone. Dump is checked through the
 * process-wide debug output sink, which has to be put back afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "engine/io/physical/ts_configfile.h"
#include "engine/io/physical/ts_configmerger.h"
#include "ts_filesandbox.h"

namespace
{
    void Load(eCConfigFile & a_File, std::string const & a_strText)
    {
        bCMemoryStream Stream;
        Stream.Write(a_strText.data(), static_cast<TSU32>(a_strText.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        a_File.ReadFile(Stream);
    }

    // Returns the text as it would be written, with CR LF line ends, which is why inputs use "\n"
    // and expected texts "\r\n".
    std::string Text(eCConfigFile const & a_File)
    {
        bCMemoryStream Stream;
        a_File.WriteContent(Stream);
        TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
        Stream.Seek(0, bEStreamSeekMode_Begin);
        return u32Size ? std::string(reinterpret_cast<char const *>(Stream.GetBuffer(u32Size)), u32Size) : "";
    }

    // Gives each change as "type [section] key=value; ", with the type as its number: 0 for added,
    // 1 for removed, 2 for changed. Removed entries show no value.
    std::string Describe(bTObjArray<eCConfigMerger::SDiff> const & a_arrChanges)
    {
        std::string strText;
        for (eCConfigMerger::SDiff const & Change : a_arrChanges)
            strText += std::to_string(Change.m_iType) + " [" + Change.m_strSection.GetText() + "] " +
                       Change.m_strKey.GetText() + "=" + Change.m_strValue.GetText() + "; ";
        return strText;
    }

    // Merges three texts in memory: "conflict" or the merged text.
    std::string MergeTexts(std::string const & a_strBase, std::string const & a_strMine,
                           std::string const & a_strTheirs)
    {
        eCConfigFile Base, Mine, Theirs, Out;
        Load(Base, a_strBase);
        Load(Mine, a_strMine);
        Load(Theirs, a_strTheirs);
        // Content that is in none of the three inputs. A merge that succeeds must replace it and
        // one that fails must leave it, so the returned text shows both.
        Load(Out, "[Untouched]\nleft=alone\n");
        if (!eCConfigMerger().Merge(Base, Mine, Theirs, Out))
            return "conflict: " + Text(Out);
        return Text(Out);
    }
} // namespace

// The order is part of the result: removed sections, then added sections with their keys, then the
// sections found in both. Within those, changes and removals follow the base's order and added
// keys come last. Keys that merely moved are not listed, nor is the comment in New.
TEST(ConfigMerger, DiffListsRemovedAddedAndChangedSectionsAndKeys)
{
    eCConfigFile Base, Other;
    // dup appears twice here and once in the other file. The first pair matches, so one removal is
    // left over.
    Load(Base, "[Gone]\nx=1\n[Both]\nsame=1\nchanged=old\nremoved=1\ndup=a\ndup=b\n");
    Load(Other, "[Both]\nadded=new\ndup=a\nchanged=new\nsame=1\n[New]\n;comment\nk=v\n");
    bTObjArray<eCConfigMerger::SDiff> arrChanges;
    EXPECT_TRUE(eCConfigMerger().Diff(Base, Other, arrChanges));
    EXPECT_EQ(Describe(arrChanges), "1 [Gone] =; "
                                    "0 [New] =; 0 [New] k=v; "
                                    "2 [Both] changed=new; 1 [Both] removed=; 1 [Both] dup=; 0 [Both] added=new; ");
}

TEST(ConfigMerger, MergeCases)
{
    struct SCase
    {
        char const * m_pcName;
        char const * m_pcBase;
        char const * m_pcMine;
        char const * m_pcTheirs;
        char const * m_pcResult;
    };
    // A key changed on both sides is a conflict unless both made the same change; 1 to 2 against 1
    // to 3 fails, and so does a removal against a change. In the sorted case y=2 comes from mine,
    // z=9 and section a from theirs, and the result is ordered by name.
    SCase const arrCases[] = {
        {"same change twice", "[S]\nk=1\n", "[S]\nk=2\n", "[S]\nk=2\n", "[S]\r\nk=2\r\n"},
        {"different changes", "[S]\nk=1\n", "[S]\nk=2\n", "[S]\nk=3\n", "conflict: [Untouched]\r\nleft=alone\r\n"},
        {"removed and changed", "[S]\nk=1\n", "[S]\n", "[S]\nk=3\n", "conflict: [Untouched]\r\nleft=alone\r\n"},
        {"a section added", "[S]\nk=1\n", "[S]\nk=1\n[T]\nx=1\n", "[S]\nk=1\n", "[S]\r\nk=1\r\n[T]\r\nx=1\r\n"},
        {"both sides apply, sorted", "[b]\nz=1\n", "[b]\nz=1\ny=2\n", "[b]\nz=9\n[a]\nq=1\n",
         "[a]\r\nq=1\r\n[b]\r\ny=2\r\nz=9\r\n"},
        // Names are compared exactly here: "s" is another section than "S",
        // so the base's S is removed and s added.
        {"names compared exactly", "[S]\nk=1\n", "[s]\nk=1\n", "[S]\nk=1\n", "[s]\r\nk=1\r\n"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        EXPECT_EQ(MergeTexts(Case.m_pcBase, Case.m_pcMine, Case.m_pcTheirs), Case.m_pcResult);
    }
}

TEST(ConfigMerger, MergingFilesWritesTheResultAndRefusesMissingInputs)
{
    CEngineFileSandbox Sandbox;
    Sandbox.Write("bin/base.ini", "[S]\nk=1\nm=1\n");
    Sandbox.Write("bin/mine.ini", "[S]\nk=2\nm=1\n");
    Sandbox.Write("bin/theirs.ini", "[S]\nk=1\nm=1\nn=5\n");
    eCConfigMerger const Merger;
    // Mine changes k from 1 to 2 and theirs adds n=5, while m is the same everywhere, so both
    // edits fit together.
    EXPECT_TRUE(Merger.Merge(Sandbox.PathText("bin/base.ini"), Sandbox.PathText("bin/mine.ini"),
                             Sandbox.PathText("bin/theirs.ini"), Sandbox.PathText("bin/out.ini")));
    EXPECT_EQ(Sandbox.Read("bin/out.ini"), "[S]\r\nk=2\r\nm=1\r\nn=5\r\n");

    // A missing input would read as every section removed.
    EXPECT_FALSE(Merger.Merge(Sandbox.PathText("bin/base.ini"), Sandbox.PathText("bin/none.ini"),
                              Sandbox.PathText("bin/theirs.ini"), Sandbox.PathText("bin/out.ini")));
    EXPECT_EQ(Sandbox.Read("bin/out.ini"), "[S]\r\nk=2\r\nm=1\r\nn=5\r\n");

    // A conflict writes nothing.
    Sandbox.Write("bin/theirs.ini", "[S]\nk=3\nm=1\n");
    EXPECT_FALSE(Merger.Merge(Sandbox.PathText("bin/base.ini"), Sandbox.PathText("bin/mine.ini"),
                              Sandbox.PathText("bin/theirs.ini"), Sandbox.PathText("bin/out.ini")));
    EXPECT_EQ(Sandbox.Read("bin/out.ini"), "[S]\r\nk=2\r\nm=1\r\nn=5\r\n");
}

namespace
{
    std::string g_strDebugOutput;
    // The first parameter is the context registered along with the function; it is null here, so
    // the text goes to the global above.
    void        RecordDebugOutput(void *, char const * a_pcText)
    {
        g_strDebugOutput += a_pcText;
    }
} // namespace

TEST(ConfigMerger, DumpWritesOneLinePerChange)
{
    bTObjArray<eCConfigMerger::SDiff> arrChanges;
    arrChanges.AddNew() = {eCConfigMerger::EDiffType_Add, "S", "k", "v"};
    arrChanges.AddNew() = {eCConfigMerger::EDiffType_Remove, "S", "", ""};
    arrChanges.AddNew() = {eCConfigMerger::EDiffType_Change, "T", "x", "2"};
    g_strDebugOutput.clear();
    // The sink serves the whole process, so the previous one is kept and put back before the text
    // is compared. EXPECT does not leave the test, so a false result from Dump still reaches that
    // line.
    bSDebugOutputSink const Previous = g_SetDebugOutputSink({&RecordDebugOutput, nullptr});
    EXPECT_TRUE(eCConfigMerger().Dump(arrChanges));
    g_SetDebugOutputSink(Previous);
    // A removed section has neither key nor value, but the line keeps its fixed form, hence the
    // two blanks before '='.
    EXPECT_EQ(g_strDebugOutput, "Add: [S] k = v\nRem: [S]  = \nChg: [T] x = 2\n");
}
