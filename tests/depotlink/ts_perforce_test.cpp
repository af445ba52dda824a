/*
 * Tests the client class TSCPerforce from three sides. With a sandbox connection, operations are
 * run and the API's command log shows what was sent. Without a connection, tags are fed in through
 * AddTag and a Parse method turns them into records, much as a server's answer would be. The
 * callbacks are also called directly, after SetCommand has told the client which command it should
 * believe is running. A client keeps its log, tags, status and success flag between calls, so
 * tests clear the log or take a new client for each case.
 */
#include "depotlink/ts_perforce.h"
#include "tests/depotlink/ts_depotsandbox.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
    using FOperation = std::function<void(TSCPerforce &)>;

    // One row of the argument table: m_fnRun is called on a connected client and must leave a
    // single log entry with this command and these arguments. The name serves failure messages
    // only.
    struct SArgumentCase
    {
        char const *             m_pcName;
        FOperation               m_fnRun;
        std::string              m_strCommand;
        std::vector<std::string> m_arrArgs;
    };

    // Turns a record into one text, so a single comparison covers the command and the number and
    // order of its arguments. The brackets keep arguments apart: {"-c", "12"} gives " [-c] [12]",
    // which a single "-c 12" would not.
    std::string Describe(perforce::SCommandRecord const & a_Record)
    {
        std::string strText = a_Record.m_strCommand;
        for (auto const & strArg : a_Record.m_arrArgs)
            strText += " [" + strArg + "]";
        return strText;
    }
} // namespace

// Each operation sends one command with exactly these arguments.
TEST(DepotlinkClientArguments, EachOperationSendsItsCommandAndArguments)
{
    // The results of the operations are dropped, because only what was sent counts; a.txt need not
    // exist. Change -1 is sent as "default" where a change is named, but leaves -c out of a
    // submit. Revision 5 becomes the suffix "#5", and revision -1 adds none.
    SArgumentCase const arrCases[] = {
        {"add default", [](TSCPerforce & c) { c.AddFile("a.txt", -1); }, "add", {"-c", "default", "a.txt"}},
        {"add 12", [](TSCPerforce & c) { c.AddFile("a.txt", 12); }, "add", {"-c", "12", "a.txt"}},
        {"edit", [](TSCPerforce & c) { c.EditFile("a.txt", 3); }, "edit", {"-c", "3", "a.txt"}},
        {"delete", [](TSCPerforce & c) { c.DelFile("a.txt", -1); }, "delete", {"-c", "default", "a.txt"}},
        {"revert", [](TSCPerforce & c) { c.RevertFile("a.txt"); }, "revert", {"a.txt"}},
        {"sync #5", [](TSCPerforce & c) { c.SyncFile("", 5, false); }, "sync", {"#5"}},
        {"sync -f", [](TSCPerforce & c) { c.SyncFile("a.txt", -1, true); }, "sync", {"-f", "a.txt"}},
        {"sync a.txt#5", [](TSCPerforce & c) { c.SyncFile("a.txt", 5, false); }, "sync", {"a.txt#5"}},
        {"sync all", [](TSCPerforce & c) { c.SyncFile("", -1, false); }, "sync", {}},
        {"resolve mode 0",
         [](TSCPerforce & c) { c.ResolveFile("a.txt", TSEDepotlinkResolveMode_Interactive); },
         "resolve",
         {"a.txt"}},
        {"resolve mode 2",
         [](TSCPerforce & c) { c.ResolveFile("a.txt", TSEDepotlinkResolveMode_Yours); },
         "resolve",
         {"-ay", "a.txt"}},
        {"resolve all merged",
         [](TSCPerforce & c) { c.ResolveFile("", TSEDepotlinkResolveMode_Merged); },
         "resolve",
         {"-am"}},
        {"reopen", [](TSCPerforce & c) { c.MoveFileToChange("a.txt", 7); }, "reopen", {"-c", "7", "a.txt"}},
        {"fstat",
         [](TSCPerforce & c)
         {
             TSSDepotlinkFileInfo i;
             c.GetFileInfo("a.txt", i);
         },
         "fstat",
         {"-Opr", "a.txt"}},
        {"change", [](TSCPerforce & c) { c.CreateChange("x"); }, "change", {}},
        {"change -d", [](TSCPerforce & c) { c.DeleteChange(9); }, "change", {"-d", "9"}},
        {"revert change", [](TSCPerforce & c) { c.RevertChange(4, false); }, "revert", {"-c", "4"}},
        {"revert change unchanged", [](TSCPerforce & c) { c.RevertChange(4, true); }, "revert", {"-c", "4", "-a"}},
        {"submit default", [](TSCPerforce & c) { c.SubmitChange(-1, false); }, "submit", {}},
        {"submit 8 reopen", [](TSCPerforce & c) { c.SubmitChange(8, true); }, "submit", {"-r", "-c", "8"}},
        {"changes submitted long",
         [](TSCPerforce & c)
         {
             // Empty user and client texts and a maximum of -1 drop -u, -c and -m altogether.
             TSSDepotlinkChangesInfo i;
             c.GetChanges("", "", -1, true, TSEDepotlinkChangeStatus_Submitted, i);
         },
         "changes",
         {"-s", "submitted", "-l"}},
        {"changes all fields",
         [](TSCPerforce & c)
         {
             // With every filter set the order is fixed: user, client, maximum, status.
             TSSDepotlinkChangesInfo i;
             c.GetChanges("u", "c", 3, false, TSEDepotlinkChangeStatus_Pending, i);
         },
         "changes",
         {"-u", "u", "-c", "c", "-m", "3", "-s", "pending"}},
        {"changes odd status",
         [](TSCPerforce & c)
         {
             // The cast value 5 has no status text, yet -s is still sent, followed by an empty
             // argument.
             TSSDepotlinkChangesInfo i;
             c.GetChanges("", "", -1, false, static_cast<TSEDepotlinkChangeStatus>(5), i);
         },
         "changes",
         {"-s", ""}},
        {"opened -2",
         [](TSCPerforce & c)
         {
             // -2 means no filter by change, so no argument is sent; compare -1 in the next case.
             TSSDepotlinkOpenedInfo i;
             c.GetOpenedFiles(-2, i);
         },
         "opened",
         {}},
        {"opened -1",
         [](TSCPerforce & c)
         {
             TSSDepotlinkOpenedInfo i;
             c.GetOpenedFiles(-1, i);
         },
         "opened",
         {"-c", "default"}},
        {"opened file",
         [](TSCPerforce & c)
         {
             // The bCString argument selects the overload that takes a file, and that one sends -a
             // instead of -c.
             TSSDepotlinkOpenedInfo i;
             c.GetOpenedFiles(bCString("a.txt"), i);
         },
         "opened",
         {"-a", "a.txt"}},
        {"info", [](TSCPerforce & c) { c.GetRootPath(); }, "info", {}},
    };
    CDepotSandbox Sandbox;
    auto          pClient = Sandbox.Connect("ca");
    for (auto const & Case : arrCases)
    {
        // All cases share one client, so the entries of the connection and of the previous case
        // must go before the count of one can hold.
        pClient->GetApi().ClearLog();
        Case.m_fnRun(*pClient);
        auto const & arrLog = pClient->GetApi().GetLog();
        // Has to stop the test on failure, since arrLog[0] is read next.
        ASSERT_EQ(arrLog.size(), 1u) << Case.m_pcName;
        perforce::SCommandRecord Expected{Case.m_strCommand, Case.m_arrArgs};
        EXPECT_EQ(Describe(arrLog[0]), Describe(Expected)) << Case.m_pcName;
    }
}

// A rename runs integrate, edit and delete; a failed integrate stops it.
TEST(DepotlinkClientArguments, RenameRunsThreeStepsOnlyAfterASuccessfulIntegrate)
{
    CDepotSandbox Sandbox;
    auto          pClient = Sandbox.Connect("ca");
    // There is nothing to integrate from, so the rename ends after its first command. Going on
    // would open a delete for a file that has no new copy.
    EXPECT_FALSE(pClient->RenameFile("missing.txt", "b.txt", -1));
    ASSERT_EQ(pClient->GetApi().GetLog().size(), 1u);
    EXPECT_EQ(pClient->GetApi().GetLog()[0].m_strCommand, "integrate");

    // The rename needs a source the store knows, so a.txt is submitted first.
    Sandbox.Write("ca", "a.txt", "one\n");
    ASSERT_TRUE(pClient->AddFile("a.txt", -1));
    ASSERT_TRUE(pClient->SubmitChange(-1, false));
    // Removes the failed integrate, the add and the submit, leaving the three steps of the rename
    // to be counted.
    pClient->GetApi().ClearLog();
    EXPECT_TRUE(pClient->RenameFile("a.txt", "b.txt", -1)) << pClient->GetStatus().GetText();
    auto const & arrLog = pClient->GetApi().GetLog();
    ASSERT_EQ(arrLog.size(), 3u);
    // The order matters: the target is branched from the source, then opened for edit, and the
    // source is deleted last. All three steps name the same change, so one submit takes them
    // together.
    EXPECT_EQ(Describe(arrLog[0]), "integrate [-c] [default] [-f] [a.txt] [b.txt]");
    EXPECT_EQ(Describe(arrLog[1]), "edit [-c] [default] [b.txt]");
    EXPECT_EQ(Describe(arrLog[2]), "delete [-c] [default] [a.txt]");
    // The steps above only open files; the submit makes the rename final.
    ASSERT_TRUE(pClient->SubmitChange(-1, false)) << pClient->GetStatus().GetText();
    EXPECT_EQ(Sandbox.Read("ca", "b.txt"), "one\n");
    // Read could not show this, as it returns an empty text for a missing file too.
    EXPECT_FALSE(std::filesystem::exists(Sandbox.Root("ca") + "/a.txt"));
}

// An empty name fails before anything is sent, for every operation that
// names one file; resolve and sync take it as the whole workspace.
TEST(DepotlinkClientArguments, EmptyFileNameIsRejectedWithoutACommand)
{
    CDepotSandbox                                          Sandbox;
    auto                                                   pClient  = Sandbox.Connect("ca");
    // The expectation on the return value sits inside each lambda, because FOperation returns
    // nothing. Rename appears twice, since either of its names may be the empty one.
    std::vector<std::pair<char const *, FOperation>> const arrCases = {
        {"add", [](TSCPerforce & c) { EXPECT_FALSE(c.AddFile("", -1)); }},
        {"edit", [](TSCPerforce & c) { EXPECT_FALSE(c.EditFile("", -1)); }},
        {"delete", [](TSCPerforce & c) { EXPECT_FALSE(c.DelFile("", -1)); }},
        {"rename from", [](TSCPerforce & c) { EXPECT_FALSE(c.RenameFile("", "b", -1)); }},
        {"rename to", [](TSCPerforce & c) { EXPECT_FALSE(c.RenameFile("a", "", -1)); }},
        {"revert", [](TSCPerforce & c) { EXPECT_FALSE(c.RevertFile("")); }},
        {"reopen", [](TSCPerforce & c) { EXPECT_FALSE(c.MoveFileToChange("", -1)); }},
        {"fstat",
         [](TSCPerforce & c)
         {
             TSSDepotlinkFileInfo i;
             EXPECT_FALSE(c.GetFileInfo("", i));
         }},
    };
    for (auto const & Case : arrCases)
    {
        // Without this the entries from connecting would make the check for an empty log fail.
        pClient->GetApi().ClearLog();
        Case.second(*pClient);
        EXPECT_TRUE(pClient->GetApi().GetLog().empty()) << Case.first;
        EXPECT_STREQ(pClient->GetStatus().GetText(), "Invalid file name") << Case.first;
    }
}

TEST(DepotlinkClientParsing, FileTypeTexts)
{
    struct SCase
    {
        char const *             m_pcText;
        TSEDepotlinkFileBaseType m_eBase;
        // -1 when the text names no storage; the table has 1 for +D and 2 for both +C and +F.
        TSI32                    m_iStorage;
        char const *             m_pcFlags; // x w k m l S set, in that order
    };
    // The base type is found anywhere in the text, so "xbinary" is binary and "ctext+C" is text.
    // Flag letters count only after the '+': the x of "xbinary" sets nothing, while the one in
    // "text+kx" does. An unknown letter such as q is skipped.
    SCase const arrCases[] = {
        {"text+kx", TSEDepotlinkFileBaseType_Text, -1, "x.k..."},
        {"xbinary", TSEDepotlinkFileBaseType_Binary, -1, "......"},
        {"ctext+C", TSEDepotlinkFileBaseType_Text, 2, "......"},
        {"binary+D", TSEDepotlinkFileBaseType_Binary, 1, "......"},
        {"binary+F", TSEDepotlinkFileBaseType_Binary, 2, "......"},
        {"symlink", TSEDepotlinkFileBaseType_Symlink, -1, "......"},
        {"resource", TSEDepotlinkFileBaseType_Resource, -1, "......"},
        {"apple", TSEDepotlinkFileBaseType_Apple, -1, "......"},
        {"unicode+wmlSq", TSEDepotlinkFileBaseType_Unicode, -1, ".w.mlS"},
        // "text" is looked for before "binary".
        {"binarytext", TSEDepotlinkFileBaseType_Text, -1, "......"},
        {"nothing", TSEDepotlinkFileBaseType_Unknown, -1, "......"},
        {"", TSEDepotlinkFileBaseType_Unknown, -1, "......"},
    };
    for (auto const & Case : arrCases)
    {
        TSSDepotlinkFileType Type;
        TSCPerforce::ParseFileType(Case.m_pcText, Type);
        // The original text is kept even when no base type is recognised.
        EXPECT_STREQ(Type.m_strText.GetText(), Case.m_pcText);
        EXPECT_EQ(Type.m_eBaseType, Case.m_eBase) << Case.m_pcText;
        EXPECT_EQ(Type.m_iStorage, Case.m_iStorage) << Case.m_pcText;
        // Written in a fixed order, whatever the order in the text: "text+kx" still gives
        // "x.k...".
        std::string strFlags;
        strFlags += Type.m_bExecutable ? 'x' : '.';
        strFlags += Type.m_bWritable ? 'w' : '.';
        strFlags += Type.m_bKeywords ? 'k' : '.';
        strFlags += Type.m_bModTime ? 'm' : '.';
        strFlags += Type.m_bExclusive ? 'l' : '.';
        strFlags += Type.m_bSingleRevisions ? 'S' : '.';
        EXPECT_EQ(strFlags, Case.m_pcFlags) << Case.m_pcText;
    }
}

TEST(DepotlinkClientParsing, FileInfoTags)
{
    // Never connected: parsing works on the collected tags alone.
    TSCPerforce Client;
    Client.AddTag("depotFile", "//depot/a.txt");
    Client.AddTag("clientFile", "/ws/a.txt");
    Client.AddTag("headRev", "7");
    Client.AddTag("haveRev", "99999999999"); // out of range: left as it was
    // In a number field the word "default" reads as change -1.
    Client.AddTag("headChange", "default");
    // The largest unsigned 32-bit value; times are read as unsigned, so this fits although it
    // would overflow a TSI32.
    Client.AddTag("headTime", "4294967295");
    Client.AddTag("headAction", "integrate");
    // An action word that is not known becomes None and does not stop the parsing.
    Client.AddTag("action", "unknownword");
    Client.AddTag("change", "12");
    Client.AddTag("headType", "text+x");
    // The presence of the key sets the flag, even with an empty value. No "resolved" tag is added,
    // so that flag stays false.
    Client.AddTag("unresolved", "");
    // The number in the key is the index in the list. Index 2 comes first, so the list must grow
    // to three entries at once, with 0 and 1 holding start values until their own tags arrive.
    Client.AddTag("otherOpen2", "user@client");
    Client.AddTag("otherAction2", "edit");
    // Comes before otherOpen0, so the later tag must fill the same entry without losing the lock.
    Client.AddTag("otherLock0", "");
    // Without an '@' the whole text is the user and the client stays empty.
    Client.AddTag("otherOpen0", "nobody");
    // An index of -1 or 99999999 is ignored: the list keeps its three entries instead of being
    // written before its start or growing without measure.
    Client.AddTag("otherOpen-1", "x@y");
    Client.AddTag("otherOpen99999999", "x@y");
    Client.AddTag("otherOpen", "3");
    TSSDepotlinkFileInfo Info;
    // Sets the start values that remain where a tag is missing or unusable; the -1 expected for
    // m_iHaveRevision comes from here.
    Info.Reset();
    Client.ParseFileInfo(Info);
    EXPECT_STREQ(Info.m_strDepotFile.GetText(), "//depot/a.txt");
    EXPECT_STREQ(Info.m_strClientFile.GetText(), "/ws/a.txt");
    EXPECT_EQ(Info.m_iHeadRevision, 7);
    EXPECT_EQ(Info.m_iHaveRevision, -1);
    EXPECT_EQ(Info.m_iHeadChange, -1);
    EXPECT_EQ(Info.m_uHeadTime, 4294967295u);
    EXPECT_EQ(Info.m_eHeadAction, TSEDepotlinkFileAction_Integrate);
    EXPECT_EQ(Info.m_OwnOpen.m_eAction, TSEDepotlinkFileAction_None);
    EXPECT_EQ(Info.m_OwnOpen.m_iChange, 12);
    EXPECT_EQ(Info.m_HeadType.m_eBaseType, TSEDepotlinkFileBaseType_Text);
    EXPECT_TRUE(Info.m_HeadType.m_bExecutable);
    EXPECT_TRUE(Info.m_bUnresolved);
    EXPECT_FALSE(Info.m_bResolved);
    EXPECT_TRUE(Info.m_bOtherOpened);
    ASSERT_EQ(Info.m_arrOtherOpens.GetCount(), 3);
    EXPECT_STREQ(Info.m_arrOtherOpens[2].m_strUser.GetText(), "user");
    EXPECT_STREQ(Info.m_arrOtherOpens[2].m_strClient.GetText(), "client");
    EXPECT_EQ(Info.m_arrOtherOpens[2].m_eAction, TSEDepotlinkFileAction_Edit);
    EXPECT_STREQ(Info.m_arrOtherOpens[0].m_strUser.GetText(), "nobody");
    EXPECT_STREQ(Info.m_arrOtherOpens[0].m_strClient.GetText(), "");
    EXPECT_TRUE(Info.m_arrOtherOpens[0].m_bLocked);
    // No tag named index 1, so this entry exists only because index 2 does, and its change is
    // still unknown.
    EXPECT_EQ(Info.m_arrOtherOpens[1].m_iChange, TSDepotlinkChange_Unknown);
}

TEST(DepotlinkClientParsing, DecimalFieldsFollowTheDecimalRules)
{
    struct SCase
    {
        char const * m_pcText;
        TSI32        m_iExpected; // starting from 5
    };
    // Leading spaces and a sign are accepted, and reading stops at the first character that is not
    // a digit: "+4x" gives 4, but "x4" has no number at its front and leaves the 5. 2147483647
    // still fits; one more is neither wrapped nor clamped but leaves the old value. The smallest
    // value is written as a subtraction because 2147483648 by itself does not fit an int literal.
    SCase const arrCases[] = {{"12", 12},
                              {"  -3", -3},
                              {"+4x", 4},
                              {"x4", 5},
                              {"", 5},
                              {"2147483647", 2147483647},
                              {"2147483648", 5},
                              {"-2147483648", -2147483647 - 1},
                              {"-2147483649", 5},
                              {"default", -1}};
    for (auto const & Case : arrCases)
    {
        // Records start at -3: write 5 first, then the case.
        TSCPerforce Again;
        // Opens the record; a change tag before it would belong to none and be ignored.
        Again.AddTag("depotFile", "//depot/a");
        Again.AddTag("change", "5");
        // A repeated key overwrites the field only if its value can be read. For "2147483648" the
        // 5 from the tag before therefore survives.
        Again.AddTag("change", Case.m_pcText);
        TSSDepotlinkOpenedInfo Second;
        Again.ParseOpened(Second);
        EXPECT_EQ(Second.m_arrFiles[0].m_iChange, Case.m_iExpected) << Case.m_pcText;
    }
}

TEST(DepotlinkClientParsing, OpenedAndChangesRecordsStartAtTheirKey)
{
    TSCPerforce Client;
    Client.AddTag("rev", "4"); // before the first record: ignored
    Client.AddTag("depotFile", "//depot/a");
    Client.AddTag("rev", "3");
    Client.AddTag("action", "add");
    Client.AddTag("type", "binary");
    Client.AddTag("user", "u");
    Client.AddTag("client", "c");
    // Starts a second record that gets no further tags, so it must show start values, revision 0
    // and an unknown change, and not the 3 of the record before it.
    Client.AddTag("depotFile", "//depot/b");
    TSSDepotlinkOpenedInfo Opened;
    Client.ParseOpened(Opened);
    ASSERT_EQ(Opened.m_arrFiles.GetCount(), 2);
    EXPECT_EQ(Opened.m_arrFiles[0].m_iRevision, 3);
    EXPECT_EQ(Opened.m_arrFiles[0].m_eAction, TSEDepotlinkFileAction_Add);
    EXPECT_EQ(Opened.m_arrFiles[0].m_Type.m_eBaseType, TSEDepotlinkFileBaseType_Binary);
    EXPECT_STREQ(Opened.m_arrFiles[0].m_strClient.GetText(), "c");
    EXPECT_EQ(Opened.m_arrFiles[1].m_iRevision, 0);
    EXPECT_EQ(Opened.m_arrFiles[1].m_iChange, TSDepotlinkChange_Unknown);

    // Here "change" is the key that starts a record, whereas in the opened list it is an ordinary
    // field and depotFile starts one.
    TSCPerforce Changes;
    Changes.AddTag("desc", "ignored");
    Changes.AddTag("change", "9");
    Changes.AddTag("status", "submitted");
    Changes.AddTag("time", "100");
    Changes.AddTag("desc", "first");
    Changes.AddTag("change", "8");
    // A status word that is not known reads as Any, which is also no error.
    Changes.AddTag("status", "odd");
    TSSDepotlinkChangesInfo Info;
    Changes.ParseChanges(Info);
    ASSERT_EQ(Info.m_arrChanges.GetCount(), 2);
    EXPECT_EQ(Info.m_arrChanges[0].m_iNumber, 9);
    EXPECT_EQ(Info.m_arrChanges[0].m_eStatus, TSEDepotlinkChangeStatus_Submitted);
    EXPECT_EQ(Info.m_arrChanges[0].m_uTime, 100u);
    EXPECT_STREQ(Info.m_arrChanges[0].m_strDescription.GetText(), "first");
    EXPECT_EQ(Info.m_arrChanges[1].m_eStatus, TSEDepotlinkChangeStatus_Any);
}

// "otherOpen" gets kind 2. "othe" stops one letter short of "other" and must get kind 1 like
// depotFile, so a key that is merely the beginning of the prefix does not match.
TEST(DepotlinkClientParsing, TagKindsMarkTheOtherKeys)
{
    TSCPerforce Client;
    Client.AddTag("otherOpen", "1");
    Client.AddTag("othe", "x");
    Client.AddTag("depotFile", "y");
    ASSERT_EQ(Client.GetTags().GetCount(), 3);
    EXPECT_EQ(Client.GetTags()[0].m_iKind, 2);
    EXPECT_EQ(Client.GetTags()[1].m_iKind, 1);
    EXPECT_EQ(Client.GetTags()[2].m_iKind, 1);
}

TEST(DepotlinkClientForm, ChangeFormBytes)
{
    // The line break in "a\nb" has to become "\r\n\t", because a form takes only indented lines as
    // part of the field above. Without the tab, "b" would read as a new field.
    bCString strForm = TSCPerforce::MakeChangeForm("c", "u", "a\nb");
    // Built from text and length, so the comparison also covers GetLength and would notice bytes
    // behind an embedded zero.
    EXPECT_EQ(std::string(strForm.GetText(), static_cast<size_t>(strForm.GetLength())),
              "Change:\tnew\r\n\r\nClient:\tc\r\n\r\nUser:\tu\r\n\r\nStatus:\tnew\r\n\r\nDescription:\r\n\ta\r\n\tb"
              "\r\n\r\nFiles:\r\n\t\r\n\r\n");
}

// The edit callback writes only into a file that exists, and says so
// through the error record.
TEST(DepotlinkClientForm, EditCallbackReportsThroughTheErrorRecord)
{
    CDepotSandbox Sandbox;
    TSCPerforce   Client;
    // The edit callback depends on the command: for a new change it writes the change form.
    Client.SetCommand(TSEDepotlinkCommand_CreateChange);
    std::string strFile = Sandbox.Store() + "/form.txt";
    // The unnamed stream is closed at the end of this statement, so the old text is on disk before
    // Edit opens the file.
    std::ofstream(strFile) << "old text that is longer than nothing at all and then some more";
    perforce::Error Result;
    Client.Edit(strFile, &Result);
    // Success is reported through the error record as well, with severity 1; a failure has
    // severity 2. A caller must look at the severity, not at whether the record is filled.
    EXPECT_EQ(Result.GetSeverity(), 1);
    EXPECT_EQ(Result.GetCode(), 0x10000000);
    EXPECT_EQ(Result.GetText(), "response file successfully written");
    EXPECT_EQ(CDepotSandbox::ReadFile(strFile).substr(0, 13), "Change:\tnew\r\n");
    EXPECT_EQ(CDepotSandbox::ReadFile(strFile).find("old text"), std::string::npos);

    // The same Result is used again, so the failure must replace severity, code and text of the
    // success. The folder "missing" does not exist, and the callback must not make it.
    Client.Edit(Sandbox.Store() + "/missing/form.txt", &Result);
    EXPECT_EQ(Result.GetSeverity(), 2);
    EXPECT_EQ(Result.GetCode(), 0x20000000);
    EXPECT_EQ(Result.GetText(), "could not write response file");
    EXPECT_FALSE(std::filesystem::exists(Sandbox.Store() + "/missing/form.txt"));
}

// The informational texts the add, edit and resolve commands treat as a
// failure, and only for their own command.
TEST(DepotlinkClientCallbacks, InformationThatMeansFailure)
{
    struct SCase
    {
        TSEDepotlinkCommand m_eCommand;
        char const *        m_pcText;
        bool                m_bFails;
    };
    // The first two pairs of rows send one text under two commands, and only the command to which
    // it belongs fails. "resolve skipped" likewise fails a resolve but not a sync. The last row is
    // an ordinary message that leaves its command successful.
    SCase const arrCases[] = {
        {TSEDepotlinkCommand_AddFile, "//depot/a - can't add existing file", true},
        {TSEDepotlinkCommand_EditFile, "//depot/a - can't add existing file", false},
        {TSEDepotlinkCommand_EditFile, "//depot/a - can't edit exclusive file already opened", true},
        {TSEDepotlinkCommand_AddFile, "//depot/a - can't edit exclusive file already opened", false},
        {TSEDepotlinkCommand_ResolveFile, "/ws/a - resolve skipped.", true},
        {TSEDepotlinkCommand_SyncFile, "/ws/a - resolve skipped.", false},
        {TSEDepotlinkCommand_AddFile, "//depot/a#1 - opened for add", false},
    };
    for (auto const & Case : arrCases)
    {
        // A new client for every row, so that a failure or status from the row before cannot
        // decide this one.
        TSCPerforce        Client;
        CRecordingListener Listener;
        Client.SetListener(&Listener);
        Client.SetCommand(Case.m_eCommand);
        Client.OutputInfo('0', Case.m_pcText);
        EXPECT_EQ(!Client.GetSuccess(), Case.m_bFails) << Case.m_pcText;
        // The text becomes the status and reaches the listener as information whether or not it
        // counts as a failure.
        EXPECT_STREQ(Client.GetStatus().GetText(), Case.m_pcText);
        ASSERT_EQ(Listener.m_arrInfos.size(), 1u);
        EXPECT_EQ(Listener.m_arrInfos[0], Case.m_pcText);
    }
}

// An error always fails the command and reaches the listener.
TEST(DepotlinkClientCallbacks, ErrorsFailAndReachTheListener)
{
    TSCPerforce        Client;
    CRecordingListener Listener;
    Client.SetListener(&Listener);
    // No SetCommand comes first: unlike the information texts above, an error does not depend on
    // the command.
    Client.OutputError("something broke");
    EXPECT_FALSE(Client.GetSuccess());
    EXPECT_STREQ(Client.GetStatus().GetText(), "something broke");
    ASSERT_EQ(Listener.m_arrErrors.size(), 1u);
    EXPECT_EQ(Listener.m_arrErrors[0], "something broke");
}

TEST(DepotlinkClientCallbacks, PromptAnswersDuringAResolve)
{
    TSCPerforce Client;
    // Starts with a text no prompt gives back, so the empty answer below shows that Prompt wrote
    // to it.
    std::string strAnswer = "unchanged";
    Client.SetCommand(TSEDepotlinkCommand_SyncFile);
    Client.Prompt("Accept(a) [am]: ", strAnswer, false, nullptr);
    EXPECT_EQ(strAnswer, "") << "outside a resolve the default answers";
    Client.SetCommand(TSEDepotlinkCommand_ResolveFile);
    // A question to confirm an accept gets "n" even during a resolve, so it must be told apart
    // from the menu prompt below, which also speaks of accepting.
    Client.Prompt("confirm accept (y/n)? ", strAnswer, false, nullptr);
    EXPECT_EQ(strAnswer, "n");
    // The menu offers both accept and merge; on a new client the merge is chosen, without any
    // earlier call to ask for it.
    Client.Prompt("Accept(a) Merge (m) [am]: ", strAnswer, false, nullptr);
    EXPECT_EQ(strAnswer, "m") << "merge-pending is set from the start";
    EXPECT_EQ(Client.IsAlive(), 1);
}
