/*
 * Drives the depotlink client through real store operations, from add, submit and sync to resolve
 * and delete, and checks returned values, status texts and the files left on disk. Most tests
 * build a sandbox with one or two connected workspaces, bring them into a known state through the
 * same client calls they test, and then look at one behaviour. Status is read straight after the
 * call it belongs to. Listeners and the process launcher are installed from outside and must be
 * taken out again, because the launcher is shared by the whole process and a listener is only a
 * raw pointer to a local object.
 */
#include "depotlink/ts_perforce.h"
#include "tests/depotlink/ts_depotsandbox.h"

#include <gtest/gtest.h>

namespace
{
    // Two workspaces of one store: "ca" adds and submits a.txt, "cb" syncs it.
    struct SDepotPair
    {
        // Must stay the first member: both clients are initialised from it in declaration order,
        // and they are destroyed before it.
        CDepotSandbox                m_Sandbox;
        std::unique_ptr<TSCPerforce> m_pA = m_Sandbox.Connect("ca", "anna");
        std::unique_ptr<TSCPerforce> m_pB = m_Sandbox.Connect("cb", "bert");

        // ASSERT_TRUE returns only from this helper, so after a failure here the calling test
        // still goes on with its next statement.
        void Start(std::string const & a_strText)
        {
            m_Sandbox.Write("ca", "a.txt", a_strText);
            ASSERT_TRUE(m_pA->AddFile("a.txt", -1)) << m_pA->GetStatus().GetText();
            ASSERT_TRUE(m_pA->SubmitChange(-1, false)) << m_pA->GetStatus().GetText();
            // The empty path means the whole workspace: "cb" receives a.txt without naming it.
            ASSERT_TRUE(m_pB->SyncFile("", -1, false)) << m_pB->GetStatus().GetText();
        }
        // "cb" submits a new revision while "ca" edits its own copy.
        void Diverge(std::string const & a_strTheirs, std::string const & a_strYours)
        {
            // The order makes the conflict. "cb" starts from revision 1 and submits revision 2
            // while "ca" still has revision 1. "ca" must open the file before it syncs: an
            // unopened file would simply be overwritten by the sync, whereas an opened one keeps
            // its text and gets a pending resolve.
            ASSERT_TRUE(m_pB->EditFile("a.txt", -1));
            m_Sandbox.Write("cb", "a.txt", a_strTheirs);
            ASSERT_TRUE(m_pB->SubmitChange(-1, false)) << m_pB->GetStatus().GetText();
            ASSERT_TRUE(m_pA->EditFile("a.txt", -1));
            m_Sandbox.Write("ca", "a.txt", a_strYours);
            ASSERT_TRUE(m_pA->SyncFile("a.txt", -1, false)) << m_pA->GetStatus().GetText();
        }
    };

    struct SLauncherCall
    {
        std::string              m_strProgram;
        std::vector<std::string> m_arrArgs;
    };

    // Installs a launcher that records its call and answers an exit code.
    class CFakeLauncher
    {
    public:
        explicit CFakeLauncher(int a_iExit)
        {
            // The stored function captures this, so the object must stay where it was built for as
            // long as it is installed. The launcher is set globally and not per client, so two of
            // these must not overlap: the later one replaces the earlier, and the first destructor
            // to run clears whatever is installed.
            perforce::SetProcessLauncher(
                [this, a_iExit](std::string const & a_strProgram, std::vector<std::string> const & a_arrArgs)
                {
                    m_arrCalls.push_back({a_strProgram, a_arrArgs});
                    return a_iExit;
                });
        }
        ~CFakeLauncher() { perforce::SetProcessLauncher(nullptr); }
        std::vector<SLauncherCall> m_arrCalls;
    };
} // namespace

TEST(DepotlinkStore, AddSubmitSyncAndEditAcrossTwoClients)
{
    SDepotPair Pair;
    Pair.Start("first\n");
    EXPECT_EQ(Pair.m_Sandbox.Read("cb", "a.txt"), "first\n");

    // "cb" holds the file open while "ca" asks, so the answer must keep the two apart: no open of
    // its own for "ca", and one entry in the list of other opens. Head and have revision are both
    // 1, since only the submit from Start has happened.
    TSSDepotlinkFileInfo Info;
    ASSERT_TRUE(Pair.m_pB->EditFile("a.txt", -1));
    ASSERT_TRUE(Pair.m_pA->GetFileInfo("a.txt", Info)) << Pair.m_pA->GetStatus().GetText();
    EXPECT_STREQ(Info.m_strDepotFile.GetText(), "//depot/a.txt");
    EXPECT_EQ(Info.m_strClientFile.GetText(), Pair.m_Sandbox.Root("ca") + "/a.txt");
    EXPECT_EQ(Info.m_iHeadRevision, 1);
    EXPECT_EQ(Info.m_iHaveRevision, 1);
    EXPECT_EQ(Info.m_iHeadChange, 1);
    EXPECT_GT(Info.m_uHeadTime, 0u);
    EXPECT_EQ(Info.m_eHeadAction, TSEDepotlinkFileAction_Add);
    EXPECT_EQ(Info.m_HeadType.m_eBaseType, TSEDepotlinkFileBaseType_Text);
    EXPECT_EQ(Info.m_OwnOpen.m_eAction, TSEDepotlinkFileAction_None);
    EXPECT_TRUE(Info.m_bOtherOpened);
    ASSERT_EQ(Info.m_arrOtherOpens.GetCount(), 1);
    EXPECT_STREQ(Info.m_arrOtherOpens[0].m_strUser.GetText(), "bert");
    EXPECT_STREQ(Info.m_arrOtherOpens[0].m_strClient.GetText(), "cb");
    EXPECT_EQ(Info.m_arrOtherOpens[0].m_eAction, TSEDepotlinkFileAction_Edit);

    // Adding it again is refused by the server's message.
    EXPECT_FALSE(Pair.m_pA->AddFile("a.txt", -1));
    EXPECT_NE(std::string(Pair.m_pA->GetStatus().GetText()).find("can't add"), std::string::npos);

    // "ca" has nothing open here, so its sync replaces the text instead of scheduling a resolve.
    Pair.m_Sandbox.Write("cb", "a.txt", "second\n");
    ASSERT_TRUE(Pair.m_pB->SubmitChange(-1, false));
    EXPECT_TRUE(Pair.m_pA->SyncFile("a.txt", -1, false));
    EXPECT_EQ(Pair.m_Sandbox.Read("ca", "a.txt"), "second\n");
    // An older revision on request, and back with force.
    EXPECT_TRUE(Pair.m_pA->SyncFile("a.txt", 1, false));
    EXPECT_EQ(Pair.m_Sandbox.Read("ca", "a.txt"), "first\n");
    // Revision 2 is given together with the empty path, so a revision can apply to the whole
    // workspace as well as to one file.
    EXPECT_TRUE(Pair.m_pA->SyncFile("", 2, true));
    EXPECT_EQ(Pair.m_Sandbox.Read("ca", "a.txt"), "second\n");

    TSSDepotlinkOpenedInfo Opened;
    ASSERT_TRUE(Pair.m_pA->EditFile("a.txt", -1));
    ASSERT_TRUE(Pair.m_pA->GetOpenedFiles(-1, Opened));
    ASSERT_EQ(Opened.m_arrFiles.GetCount(), 1);
    EXPECT_STREQ(Opened.m_arrFiles[0].m_strDepotFile.GetText(), "//depot/a.txt");
    EXPECT_EQ(Opened.m_arrFiles[0].m_iChange, TSDepotlinkChange_Default);
    // The revision that was opened, which is the one synced last: 2.
    EXPECT_EQ(Opened.m_arrFiles[0].m_iRevision, 2);
    EXPECT_STREQ(Opened.m_arrFiles[0].m_strUser.GetText(), "anna");
    EXPECT_TRUE(Pair.m_pA->RevertFile("a.txt"));
    // With nothing open the call returns false, and it also empties the list: Opened still held
    // one entry from the call above. GetChanges behaves differently and appends.
    EXPECT_FALSE(Pair.m_pA->GetOpenedFiles(-1, Opened));
    EXPECT_EQ(Opened.m_arrFiles.GetCount(), 0);
}

TEST(DepotlinkStore, ChangesAreCreatedListedMovedAndDeleted)
{
    SDepotPair Pair;
    Pair.Start("x\n");
    TSI32 iChange = Pair.m_pA->CreateChange("line one\nline two");
    // The submit in Start used number 1, so the next change is 2.
    ASSERT_EQ(iChange, 2) << Pair.m_pA->GetStatus().GetText();
    EXPECT_STREQ(Pair.m_pA->GetStatus().GetText(), "Change 2 created.");
    ASSERT_TRUE(Pair.m_pA->EditFile("a.txt", -1));
    ASSERT_TRUE(Pair.m_pA->MoveFileToChange("a.txt", iChange)) << Pair.m_pA->GetStatus().GetText();
    EXPECT_FALSE(Pair.m_pA->DeleteChange(iChange)) << "a change with files is kept";

    TSSDepotlinkChangesInfo Changes;
    ASSERT_TRUE(Pair.m_pA->GetChanges("", "", -1, true, TSEDepotlinkChangeStatus_Pending, Changes));
    ASSERT_EQ(Changes.m_arrChanges.GetCount(), 1);
    EXPECT_EQ(Changes.m_arrChanges[0].m_iNumber, 2);
    // The description comes back with a closing newline that was not in the text passed to
    // CreateChange.
    EXPECT_STREQ(Changes.m_arrChanges[0].m_strDescription.GetText(), "line one\nline two\n");
    EXPECT_STREQ(Changes.m_arrChanges[0].m_strUser.GetText(), "anna");
    EXPECT_EQ(Changes.m_arrChanges[0].m_eStatus, TSEDepotlinkChangeStatus_Pending);
    // The parse appends: a second call yields the change twice.
    ASSERT_TRUE(Pair.m_pA->GetChanges("", "", -1, true, TSEDepotlinkChangeStatus_Pending, Changes));
    EXPECT_EQ(Changes.m_arrChanges.GetCount(), 2);

    // With true the file stays open after the submit. It has left change 2 and is found in the
    // default change, still opened for edit.
    ASSERT_TRUE(Pair.m_pA->SubmitChange(iChange, true)) << Pair.m_pA->GetStatus().GetText();
    EXPECT_STREQ(Pair.m_pA->GetStatus().GetText(), "Change 2 submitted.");
    TSSDepotlinkOpenedInfo Opened;
    ASSERT_TRUE(Pair.m_pA->GetOpenedFiles(-1, Opened)) << "reopened in the default change";
    ASSERT_EQ(Opened.m_arrFiles.GetCount(), 1);
    EXPECT_EQ(Opened.m_arrFiles[0].m_eAction, TSEDepotlinkFileAction_Edit);
    // This takes number 3. The file is moved there with its submitted text untouched, so the
    // revert limited to unchanged files picks it up, and the change is then empty and can be
    // deleted.
    TSI32 iAgain = Pair.m_pA->CreateChange("again");
    ASSERT_TRUE(Pair.m_pA->MoveFileToChange("a.txt", iAgain));
    EXPECT_TRUE(Pair.m_pA->RevertChange(iAgain, true)) << "unchanged: reverted";
    EXPECT_FALSE(Pair.m_pA->GetOpenedFiles(-1, Opened));
    EXPECT_TRUE(Pair.m_pA->DeleteChange(iAgain));

    TSSDepotlinkChangesInfo Latest;
    // Changes 1 and 2 are both submitted by "anna". A limit of 1 returns number 2, so the newest
    // comes first.
    ASSERT_TRUE(Pair.m_pA->GetChanges("anna", "", 1, false, TSEDepotlinkChangeStatus_Submitted, Latest));
    ASSERT_EQ(Latest.m_arrChanges.GetCount(), 1);
    EXPECT_EQ(Latest.m_arrChanges[0].m_iNumber, 2);

    TSI32 iEmpty = Pair.m_pA->CreateChange("nothing");
    // Number 3 was deleted but is not handed out again: the counter goes on to 4.
    ASSERT_EQ(iEmpty, 4);
    EXPECT_TRUE(Pair.m_pA->DeleteChange(iEmpty));
    EXPECT_FALSE(Pair.m_pA->DeleteChange(iEmpty));
}

// "Change N created." is read from the server's reply; without it the
// result is the unknown change.
TEST(DepotlinkStore, CreateChangeReadsTheNumberFromTheReply)
{
    CDepotSandbox Sandbox;
    // The temporary stream is closed at the end of the statement, so the counter is on disk before
    // the client connects. The first created change takes the stored number itself, 4711.
    std::ofstream(Sandbox.Store() + "/changes.txt") << "next\t4711\n";
    auto pClient = Sandbox.Connect("ca");
    EXPECT_EQ(pClient->CreateChange("numbered"), 4711);
    // The form must carry a description: an empty one creates nothing.
    EXPECT_EQ(pClient->CreateChange(""), TSDepotlinkChange_Unknown);
    EXPECT_FALSE(pClient->GetSuccess());
}

TEST(DepotlinkStore, ResolveModes)
{
    struct SCase
    {
        TSEDepotlinkResolveMode m_eMode;
        char const *            m_pcTheirs;
        char const *            m_pcYours;
        bool                    m_bResolved;
        // Text of a.txt in the workspace of "ca" after the resolve. Where the resolve fails this
        // is the user's own text, untouched.
        char const *            m_pcResult;
    };
    SCase const arrCases[] = {
        {TSEDepotlinkResolveMode_Yours, "theirs\n", "yours\n", true, "yours\n"},
        {TSEDepotlinkResolveMode_Theirs, "theirs\n", "yours\n", true, "theirs\n"},
        // Only one side changed: merged without asking.
        {TSEDepotlinkResolveMode_Merged, "theirs\n", "base\n", true, "theirs\n"},
        {TSEDepotlinkResolveMode_Merged, "base\n", "yours\n", true, "yours\n"},
        // Both changed, no listener: the default merge has no tool.
        {TSEDepotlinkResolveMode_Merged, "theirs\n", "yours\n", false, "yours\n"},
        {TSEDepotlinkResolveMode_Interactive, "theirs\n", "yours\n", false, "yours\n"},
    };
    for (auto const & Case : arrCases)
    {
        // Each row gets its own store, so no revision, open file or pending resolve carries over
        // to the next.
        SDepotPair Pair;
        Pair.Start("base\n");
        // The row with "base\n" as their text still submits a second revision, equal to the first.
        // A resolve is therefore pending in every row, even where one side did not change.
        Pair.Diverge(Case.m_pcTheirs, Case.m_pcYours);
        TSSDepotlinkFileInfo Info;
        ASSERT_TRUE(Pair.m_pA->GetFileInfo("a.txt", Info));
        EXPECT_TRUE(Info.m_bUnresolved);
        EXPECT_FALSE(Pair.m_pA->SubmitChange(-1, false)) << "a pending resolve blocks the submit";
        EXPECT_EQ(Pair.m_pA->ResolveFile("a.txt", Case.m_eMode), Case.m_bResolved)
            << Case.m_eMode << " " << Pair.m_pA->GetStatus().GetText();
        EXPECT_EQ(Pair.m_Sandbox.Read("ca", "a.txt"), Case.m_pcResult) << Case.m_eMode;
        // A failed resolve stays pending and goes on blocking the submit, so both results must
        // match.
        EXPECT_EQ(Pair.m_pA->SubmitChange(-1, false), Case.m_bResolved) << Pair.m_pA->GetStatus().GetText();
    }
}

// The interactive resolve asks for a merge first, then accepts or skips on
// what the listener said.
TEST(DepotlinkStore, InteractiveResolveFollowsTheListener)
{
    struct SCase
    {
        // What the listener replies when asked to merge. 1 accepts without starting a tool, 2
        // skips the file, and 0 hands the decision to the merge tool, whose exit code then counts.
        TSI32        m_iAnswer;
        int          m_iExit; // of the merge tool (answer 0)
        bool         m_bResolved;
        char const * m_pcStatus; // a part of it
    };
    SCase const arrCases[] = {
        {1, 0, true, "merge from"},
        {2, 0, false, "Could not merge files."},
        // The tool's exit code counts as merged when it is not 0.
        {0, 1, true, "merge from"},
        {0, 0, false, "Could not merge files."},
    };
    for (auto const & Case : arrCases)
    {
        SDepotPair Pair;
        Pair.Start("base\n");
        Pair.Diverge("theirs\n", "yours\n");
        CRecordingListener Listener;
        Listener.m_iAnswer       = Case.m_iAnswer;
        // The fake launcher writes no file, so in the row with answer 0 and exit code 1 the
        // "merged\n" found in the workspace comes from this text and not from the tool.
        Listener.m_strMergedText = "merged\n";
        Pair.m_pA->SetListener(&Listener);
        // Needed for the rows with answer 0: without a configured tool the launcher would not be
        // reached.
        Pair.m_pA->GetApi().SetSetting("mergetool", "/usr/bin/kalder-merge");
        CFakeLauncher Launcher(Case.m_iExit);
        EXPECT_EQ(Pair.m_pA->ResolveFile("a.txt", TSEDepotlinkResolveMode_Interactive), Case.m_bResolved)
            << Case.m_iAnswer << " " << Pair.m_pA->GetStatus().GetText();
        EXPECT_NE(std::string(Pair.m_pA->GetStatus().GetText()).find(Case.m_pcStatus), std::string::npos)
            << Pair.m_pA->GetStatus().GetText();
        ASSERT_EQ(Listener.m_iMerges, 1);
        ASSERT_EQ(Listener.m_arrMerge.size(), 5u);
        EXPECT_EQ(Listener.m_arrMerge[4], "a.txt");
        // The second input handed to the listener is the workspace's side.
        EXPECT_NE(Listener.m_arrMerge[1].find(".yours"), std::string::npos);
        // The listener gets yours before theirs, while the merge tool is given theirs before
        // yours. Mixing up the two orders would swap the sides of a merge.
        EXPECT_NE(Listener.m_arrMerge[2].find(".theirs"), std::string::npos);
        EXPECT_EQ(Launcher.m_arrCalls.size(), Case.m_iAnswer == 0 ? 1u : 0u);
        EXPECT_EQ(Pair.m_Sandbox.Read("ca", "a.txt"), Case.m_bResolved ? "merged\n" : "yours\n");
        // Listener is declared after Pair and is destroyed first, so the client must let go of it
        // here.
        Pair.m_pA->SetListener(nullptr);
    }
}

TEST(DepotlinkStore, MergeToolGetsOneArgumentPerFileAndNeedsToBeConfigured)
{
    SDepotPair  Pair;
    // A quote and a space in the name: a command line joined into one string would split or garble
    // it, while a list of arguments carries it whole.
    std::string strName = "it\"s here.txt";
    Pair.m_Sandbox.Write("ca", strName, "base\n");
    ASSERT_TRUE(Pair.m_pA->AddFile(strName.c_str(), -1));
    ASSERT_TRUE(Pair.m_pA->SubmitChange(-1, false));
    ASSERT_TRUE(Pair.m_pB->SyncFile("", -1, false));
    ASSERT_TRUE(Pair.m_pB->EditFile(strName.c_str(), -1));
    Pair.m_Sandbox.Write("cb", strName, "theirs\n");
    ASSERT_TRUE(Pair.m_pB->SubmitChange(-1, false));
    // The same order as in Diverge, open first and sync afterwards, so that this file too ends up
    // with a pending resolve.
    ASSERT_TRUE(Pair.m_pA->EditFile(strName.c_str(), -1));
    Pair.m_Sandbox.Write("ca", strName, "yours\n");
    ASSERT_TRUE(Pair.m_pA->SyncFile("", -1, false));

    CRecordingListener Listener;
    Listener.m_iAnswer = 0;
    Pair.m_pA->SetListener(&Listener);
    {
        // No tool named anywhere: not merged, and the status says why.
        unsetenv("KALDER_MERGE_TOOL");
        // Exit code 1 would count as merged, so the false result below can come only from the
        // missing tool. The inner scope ends this launcher before the next one is installed;
        // otherwise its destructor would clear the second.
        CFakeLauncher Launcher(1);
        EXPECT_FALSE(Pair.m_pA->ResolveFile(strName.c_str(), TSEDepotlinkResolveMode_Merged));
        EXPECT_STREQ(Pair.m_pA->GetStatus().GetText(), "no merge tool");
        EXPECT_TRUE(Launcher.m_arrCalls.empty());
    }
    // The space belongs to the program's name: the whole setting is passed on as one program and
    // is not split into a name and an argument.
    Pair.m_pA->GetApi().SetSetting("mergetool", "merge tool");
    CFakeLauncher Launcher(1);
    // The failed attempt above left the resolve pending, so the same file can be resolved again.
    EXPECT_TRUE(Pair.m_pA->ResolveFile(strName.c_str(), TSEDepotlinkResolveMode_Merged))
        << Pair.m_pA->GetStatus().GetText();
    ASSERT_EQ(Launcher.m_arrCalls.size(), 1u);
    EXPECT_EQ(Launcher.m_arrCalls[0].m_strProgram, "merge tool");
    ASSERT_EQ(Launcher.m_arrCalls[0].m_arrArgs.size(), 4u);
    char const * apcEnds[] = {".base", ".theirs", ".yours", ".result"};
    for (size_t i = 0; i < 4; ++i)
    {
        std::string const & strArg = Launcher.m_arrCalls[0].m_arrArgs[i];
        // Name and ending are searched as one piece: the third argument, for example, must contain
        // it"s here.txt.yours without a break.
        EXPECT_NE(strArg.find("it\"s here.txt" + std::string(apcEnds[i])), std::string::npos) << strArg;
    }
    Pair.m_pA->SetListener(nullptr);
}

// The real launcher starts a program without a shell and reads its exit code.
TEST(DepotlinkStore, DefaultLauncherRunsTheProgram)
{
    EXPECT_EQ(perforce::LaunchProcess("/bin/sh", {"-c", "exit 3"}), 3);
    EXPECT_EQ(perforce::LaunchProcess("/bin/sh", {"-c", "exit 0"}), 0);
    // A program that cannot be started, or an empty name, gives -1, which lies outside the 0 to
    // 255 an exiting program can report.
    EXPECT_EQ(perforce::LaunchProcess("/nonexistent/program", {}), -1);
    EXPECT_EQ(perforce::LaunchProcess("", {}), -1);
}

TEST(DepotlinkStore, DamagedTablesFailWithSeverityThree)
{
    struct SCase
    {
        // Path relative to the store's directory. The status repeats it, followed by the number of
        // the first bad line, counted from 1.
        char const * m_pcFile;
        char const * m_pcText;
        char const * m_pcStatus;
    };
    // Each row breaks one rule. Among them are a line without its fields, a negative revision, one
    // too large for 32 bits, an unknown escape, a change numbered 7 although the next number is 3,
    // and an unknown change state. The last row damages the table of another client, which still
    // fails a command run by "ca".
    SCase const arrCases[] = {
        {"files.txt", "a.txt\t1\tadd\ttext\t5\t1\nbroken line\n", "store damaged: files.txt:2"},
        {"files.txt", "a.txt\t-1\tadd\ttext\t5\t1\n", "store damaged: files.txt:1"},
        {"files.txt", "a.txt\t99999999999999\tadd\ttext\t5\t1\n", "store damaged: files.txt:1"},
        {"files.txt", "a\\q.txt\t1\tadd\ttext\t5\t1\n", "store damaged: files.txt:1"},
        {"changes.txt", "next\tx\n", "store damaged: changes.txt:1"},
        {"changes.txt", "next\t3\n7\tpending\tu\tc\t0\td\n", "store damaged: changes.txt:2"},
        {"changes.txt", "next\t3\n1\twhatever\tu\tc\t0\td\n", "store damaged: changes.txt:2"},
        {"clients/ca.txt", "user\tu\nhave\ta.txt\n", "store damaged: clients/ca.txt:2"},
        {"clients/ca.txt", "open\ta.txt\tedit\t0\ttext\t1\t0\t0\t0\n", "store damaged: clients/ca.txt:1"},
        {"clients/other.txt", "\n", "store damaged: clients/other.txt:1"},
    };
    for (auto const & Case : arrCases)
    {
        CDepotSandbox Sandbox;
        auto          pClient = Sandbox.Connect("ca");
        // Written after the connect, so the damage is met by the sync itself. Binary mode keeps
        // the bytes exact for the comparison at the end of the loop.
        std::ofstream(Sandbox.Store() + "/" + Case.m_pcFile, std::ios::binary) << Case.m_pcText;
        EXPECT_FALSE(pClient->SyncFile("", -1, false)) << Case.m_pcFile;
        EXPECT_STREQ(pClient->GetStatus().GetText(), Case.m_pcStatus);
        EXPECT_EQ(pClient->GetApi().GetCommandError().GetSeverity(), 3);
        // The damaged table is left as it was.
        EXPECT_EQ(CDepotSandbox::ReadFile(Sandbox.Store() + "/" + Case.m_pcFile), Case.m_pcText);
    }
}

TEST(DepotlinkStore, PathsOutsideTheWorkspaceAreRefused)
{
    CDepotSandbox Sandbox;
    auto          pClient = Sandbox.Connect("ca");
    // Not all of these leave the workspace: "a//b" and "./a" would stay inside, but an empty or
    // dot component is refused as well. "//depot/" names the depot without any file in it.
    for (char const * pcName : {"../escape.txt", "a/../../b", "/etc/passwd", "//depot/", "a//b", "./a"})
    {
        EXPECT_FALSE(pClient->AddFile(pcName, -1)) << pcName;
        EXPECT_NE(std::string(pClient->GetStatus().GetText()).find("not in client view"), std::string::npos) << pcName;
    }
}

TEST(DepotlinkStore, MissingStoreCannotConnect)
{
    CDepotSandbox Sandbox;
    TSCPerforce   Client;
    // The client is built by hand here because the store's path has to be wrong before Connect is
    // called.
    Client.GetApi().SetSetting("store", (Sandbox.Store() + "/missing").c_str());
    EXPECT_FALSE(Client.Connect());
    EXPECT_STREQ(Client.GetStatus().GetText(), "Could not connect to server!");
    EXPECT_FALSE(Client.AddFile("a.txt", -1));
}

TEST(DepotlinkStore, InfoGivesTheWorkspaceRoot)
{
    CDepotSandbox Sandbox;
    auto          pClient = Sandbox.Connect("ca");
    EXPECT_EQ(pClient->GetRootPath().GetText(), Sandbox.Root("ca"));
    pClient->SetUser("zoe");
    pClient->SetClient("cz");
    EXPECT_STREQ(pClient->GetUser().GetText(), "zoe");
    EXPECT_STREQ(pClient->GetClient().GetText(), "cz");
}

// A file opened for delete goes from the workspace; its submit makes a
// deleting revision that a second workspace syncs away.
TEST(DepotlinkStore, DeleteAndSyncAway)
{
    SDepotPair Pair;
    Pair.Start("x\n");
    // The workspace file disappears as soon as it is opened for delete, before anything is
    // submitted.
    ASSERT_TRUE(Pair.m_pA->DelFile("a.txt", -1));
    EXPECT_FALSE(std::filesystem::exists(Pair.m_Sandbox.Root("ca") + "/a.txt"));
    ASSERT_TRUE(Pair.m_pA->SubmitChange(-1, false));
    ASSERT_TRUE(Pair.m_pB->SyncFile("", -1, false));
    EXPECT_FALSE(std::filesystem::exists(Pair.m_Sandbox.Root("cb") + "/a.txt"));
    // The deletion is revision 2, so revision 1 can still be fetched. Afterwards "cb" has 1 while
    // the head is 2, which the file information must report as two separate numbers.
    ASSERT_TRUE(Pair.m_pB->SyncFile("a.txt", 1, false));
    EXPECT_EQ(Pair.m_Sandbox.Read("cb", "a.txt"), "x\n");
    TSSDepotlinkFileInfo Info;
    ASSERT_TRUE(Pair.m_pB->GetFileInfo("a.txt", Info));
    EXPECT_EQ(Info.m_eHeadAction, TSEDepotlinkFileAction_Delete);
    EXPECT_EQ(Info.m_iHeadRevision, 2);
    EXPECT_EQ(Info.m_iHaveRevision, 1);
}

namespace
{
    // Starts another command from inside a message of the running one.
    class CNestingListener : public CRecordingListener
    {
    public:
        explicit CNestingListener(TSCPerforce & a_Client) : m_Client(a_Client) {}
        void OnInfo(char a_cLevel, bCString const & a_strMessage) override
        {
            CRecordingListener::OnInfo(a_cLevel, a_strMessage);
            if (m_bNested)
                return;
            // Set before the nested run, because a message sent by that run would come back into
            // this method and start yet another one.
            m_bNested = true;
            m_Client.GetApi().SetArgv({});
            m_Client.GetApi().Run("info", nullptr);
            // Read inside the callback, while the outer command is still unfinished, so the value
            // belongs to the nested run.
            m_iNestedSeverity = m_Client.GetApi().GetCommandError().GetSeverity();
        }
        TSCPerforce & m_Client;
        bool          m_bNested         = false;
        int           m_iNestedSeverity = 0;
    };
} // namespace

// A command started from a callback of a running one is refused instead of
// waiting for the store the running one holds.
TEST(DepotlinkStore, ACommandFromInsideACommandIsRefused)
{
    CDepotSandbox Sandbox;
    auto          pClient = Sandbox.Connect("ca");
    Sandbox.Write("ca", "a.txt", "a\n");
    CNestingListener Listener(*pClient);
    pClient->SetListener(&Listener);
    EXPECT_TRUE(pClient->AddFile("a.txt", -1));
    // Shows that the callback really ran; without a message from the add, the severity below would
    // still be the initial 0.
    EXPECT_TRUE(Listener.m_bNested);
    EXPECT_EQ(Listener.m_iNestedSeverity, 3);
    // Detached before the next command, so that the following call runs without the nesting
    // callback. Its success shows that the refused command neither spoiled the add nor left the
    // store held.
    pClient->SetListener(nullptr);
    TSSDepotlinkOpenedInfo Opened;
    EXPECT_TRUE(pClient->GetOpenedFiles(-1, Opened));
    EXPECT_EQ(Opened.m_arrFiles.GetCount(), 1);
}
