/*
 * Tests the depot link module, a process-wide singleton, and the command line tool, both against
 * stores in temporary folders. The module tests put store, root, client and user into the
 * process-wide default settings, call Create and then use the connection through the module. The
 * tool tests run the tool inside this process and judge it by its exit code and by what it wrote
 * to two temporary streams. Settings and singleton outlive a test, so the module tests undo them
 * in the destructor of CDefaultSettings and the session test clears the defaults itself.
 */
#include "depotlink/tool/ts_depottool.h"
#include "depotlink/ts_depotlinkmodule.h"
#include "tests/depotlink/ts_depotsandbox.h"

#include <gtest/gtest.h>

namespace
{
    // Points the process-wide settings at a sandbox and back.
    class CDefaultSettings
    {
    public:
        // The sandbox has already made the store folder, so just the client's root is still to be
        // made here.
        CDefaultSettings(CDepotSandbox const & a_Sandbox, std::string const & a_strClient)
        {
            std::filesystem::create_directories(a_Sandbox.Root(a_strClient));
            perforce::SetDefaultSetting("store", a_Sandbox.Store().c_str());
            perforce::SetDefaultSetting("root", a_Sandbox.Root(a_strClient).c_str());
            perforce::SetDefaultSetting("client", a_strClient.c_str());
            perforce::SetDefaultSetting("user", "tool");
        }
        // Runs even when an ASSERT leaves the test early, so the next test starts without a
        // connection. Declare the object after its sandbox: it is then destroyed first, and the
        // module lets go of the store before the folder goes.
        ~CDefaultSettings()
        {
            TSCDepotlinkModule::GetInstance().Destroy();
            perforce::ClearDefaultSettings();
        }
    };

    // Runs the tool and keeps what it printed.
    struct SToolRun
    {
        // None of the tests expects -1, so a result that was never filled in cannot pass for a
        // real exit code.
        int         m_iExit = -1;
        std::string m_strOut;
        std::string m_strErr;
    };

    // Takes over the stream: it is closed on return and must not be used again.
    std::string ReadBack(std::FILE * a_pFile)
    {
        std::fflush(a_pFile);
        // Writing left the position at the end, so without this the loop would read nothing.
        std::rewind(a_pFile);
        std::string strText;
        char        acBuffer[4096];
        size_t      uRead = 0;
        // Appending by count keeps a short last block right: 5000 bytes arrive as 4096 and then
        // 904.
        while ((uRead = std::fread(acBuffer, 1, sizeof(acBuffer), a_pFile)) > 0)
            strText.append(acBuffer, uRead);
        std::fclose(a_pFile);
        return strText;
    }

    // Output and errors go to separate streams, so a test can tell printed records from a status
    // message.
    SToolRun RunTool(std::vector<std::string> const & a_arrArgs)
    {
        SToolRun    Run;
        std::FILE * pOut = std::tmpfile();
        std::FILE * pErr = std::tmpfile();
        Run.m_iExit      = RunDepotTool(a_arrArgs, pOut, pErr);
        Run.m_strOut     = ReadBack(pOut);
        Run.m_strErr     = ReadBack(pErr);
        return Run;
    }
} // namespace

TEST(DepotlinkModule, ConnectsOnCreateAndFailsCleanlyWithoutAClient)
{
    CDepotSandbox        Sandbox;
    CDefaultSettings     Settings(Sandbox, "cm");
    TSCDepotlinkModule & Module = TSCDepotlinkModule::GetInstance();
    ASSERT_TRUE(Module.Create());
    EXPECT_TRUE(Module.Login());
    EXPECT_STREQ(Module.GetUser().GetText(), "tool");
    EXPECT_STREQ(Module.GetClient().GetText(), "cm");
    EXPECT_EQ(Module.GetRootPath().GetText(), Sandbox.Root("cm"));
    // An empty name is refused before a command is sent, which is why the log below still holds a
    // single entry.
    EXPECT_FALSE(Module.AddFile("", -1));
    EXPECT_STREQ(Module.GetStatus().GetText(), "Invalid file name");
    ASSERT_NE(Module.GetDepotlink(), nullptr);
    EXPECT_TRUE(Module.GetDepotlink()->GetApi().GetLog().size() == 1u) << "only the info command ran";

    CRecordingListener Listener;
    Module.SetListener(&Listener);
    EXPECT_EQ(Module.GetListener(), &Listener);
    Sandbox.Write("cm", "m.txt", "m\n");
    EXPECT_TRUE(Module.AddFile("m.txt", -1));
    EXPECT_FALSE(Listener.m_arrInfos.empty());

    // From here the module has no client, yet its calls still answer: with a failure value, or
    // true for Login, and with a fixed status text.
    Module.Destroy();
    EXPECT_EQ(Module.GetDepotlink(), nullptr);
    EXPECT_TRUE(Module.Login()) << "login never fails";
    EXPECT_FALSE(Module.AddFile("m.txt", -1));
    EXPECT_EQ(Module.CreateChange("x"), TSDepotlinkChange_Unknown);
    EXPECT_STREQ(Module.GetStatus().GetText(), "Could not connect to server!");
    Module.Destroy(); // a second time does nothing

    // Reconnected: the opened file is still the store's.
    ASSERT_TRUE(Module.Create());
    TSSDepotlinkOpenedInfo Opened;
    // -1 asks for the default change, the one m.txt was added to above.
    EXPECT_TRUE(Module.GetOpenedFiles(-1, Opened));
    EXPECT_EQ(Opened.m_arrFiles.GetCount(), 1);
    EXPECT_EQ(Module.GetListener(), nullptr) << "a new client has no listener";
}

TEST(DepotlinkModule, UnreachableStoreLeavesTheClientWithTheStatus)
{
    CDepotSandbox    Sandbox;
    CDefaultSettings Settings(Sandbox, "cm");
    // Replaces the good store path set by the constructor, so the store is the one setting that is
    // wrong. The folder "none" is never made.
    perforce::SetDefaultSetting("store", (Sandbox.Store() + "/none").c_str());
    TSCDepotlinkModule & Module = TSCDepotlinkModule::GetInstance();
    EXPECT_FALSE(Module.Create());
    EXPECT_NE(Module.GetDepotlink(), nullptr);
    EXPECT_STREQ(Module.GetStatus().GetText(), "Could not connect to server!");
    EXPECT_TRUE(Module.Login());
}

// The parser must refuse every row with a message, and the tool must turn that into exit code 2,
// apart from the 1 it gives when a command was understood but failed.
TEST(DepotlinkTool, BadCommandLinesAreRefused)
{
    std::vector<std::vector<std::string>> const arrCases = {
        {},
        {"add", "a.txt"},
        {"--store"},
        {"--store", ""},
        {"--store", "/s"},
        {"--store", "/s", "frobnicate"},
        {"--store", "/s", "add"},
        {"--store", "/s", "add", "a", "b"},
        {"--store", "/s", "add", "-c", "x", "a"},
        {"--store", "/s", "add", "-c"},
        {"--store", "/s", "revert"},
        {"--store", "/s", "fstat"},
        {"--store", "/s", "sync", "a#x"},
        {"--store", "/s", "sync", "a#-1"},
        {"--store", "/s", "sync", "a", "b"},
        {"--store", "/s", "opened", "-c"},
        {"--store", "/s", "changes", "-s", "odd"},
        {"--store", "/s", "changes", "-m", "-4"},
        {"--store", "/s", "changes", "-x"},
        {"--store", "/s", "change"},
        {"--store", "/s", "change", ""},
        {"--store", "/s", "submit", "zero"},
        {"--store", "/s", "submit", "0"},
        {"--store", "/s", "submit", "99999999999"},
        {"--store", "/s", "resolve", "-ax", "a"},
        {"--store", "/s", "--root", "/r", "--client"},
    };
    for (auto const & arrArgs : arrCases)
    {
        SDepotToolArgs Args;
        std::string    strError;
        std::string    strLine;
        // The brackets make empty arguments visible in a failure message: {"--store", ""} prints
        // as [--store][].
        for (auto const & strArg : arrArgs)
            strLine += "[" + strArg + "]";
        EXPECT_FALSE(ParseDepotToolArgs(arrArgs, Args, strError)) << strLine;
        EXPECT_FALSE(strError.empty()) << strLine;
        EXPECT_EQ(RunTool(arrArgs).m_iExit, 2) << strLine;
    }
}

TEST(DepotlinkTool, GoodCommandLinesAreRead)
{
    // The same Args serves all the calls, so the empty m_strFile expected after "resolve -at" also
    // shows that no file name stays behind from an earlier parse.
    SDepotToolArgs Args;
    std::string    strError;
    ASSERT_TRUE(ParseDepotToolArgs({"--store", "/s", "--user", "u", "sync", "-f", "dir/a.txt#4"}, Args, strError));
    EXPECT_EQ(Args.m_strUser, "u");
    // "dir/a.txt#4" is split at the '#' into the file and revision 4.
    EXPECT_EQ(Args.m_strFile, "dir/a.txt");
    EXPECT_EQ(Args.m_iRevision, 4);
    EXPECT_TRUE(Args.m_bForce);
    ASSERT_TRUE(ParseDepotToolArgs({"--store", "/s", "changes", "-s", "pending", "-l", "-m", "3"}, Args, strError));
    EXPECT_EQ(Args.m_iStatus, 0);
    EXPECT_TRUE(Args.m_bLong);
    EXPECT_EQ(Args.m_iMaximum, 3);
    ASSERT_TRUE(ParseDepotToolArgs({"--store", "/s", "resolve", "-at"}, Args, strError));
    EXPECT_EQ(Args.m_iMode, 3);
    EXPECT_EQ(Args.m_strFile, "");
    ASSERT_TRUE(ParseDepotToolArgs({"--store", "/s", "opened"}, Args, strError));
    // No -c gives -2, while "-c default" below gives -1; the two must stay apart, since one lists
    // all changes and the other just the default one.
    EXPECT_EQ(Args.m_iChange, -2);
    ASSERT_TRUE(ParseDepotToolArgs({"--store", "/s", "edit", "-c", "default", "a"}, Args, strError));
    EXPECT_EQ(Args.m_iChange, -1);
}

// A session of the tool: exit 0 and the records on success, 1 and the
// status on standard error on failure.
TEST(DepotlinkTool, SessionPrintsRecordsAndStatus)
{
    CDepotSandbox Sandbox;
    std::filesystem::create_directories(Sandbox.Root("one"));
    std::filesystem::create_directories(Sandbox.Root("two"));
    Sandbox.Write("one", "t.txt", "text\n");
    // Every call is a complete run with its own settings, so state passes between calls through
    // the store and the workspaces alone. The user is "u" plus the client name, hence "uone@one"
    // below.
    auto Tool = [&](std::string const & a_strClient, std::vector<std::string> a_arrRest)
    {
        std::vector<std::string> arrArgs = {"--store",  Sandbox.Store(), "--root", Sandbox.Root(a_strClient),
                                            "--client", a_strClient,     "--user", "u" + a_strClient};
        arrArgs.insert(arrArgs.end(), a_arrRest.begin(), a_arrRest.end());
        return RunTool(arrArgs);
    };
    EXPECT_EQ(Tool("one", {"add", "t.txt"}).m_iExit, 0);
    SToolRun Submit = Tool("one", {"submit"});
    EXPECT_EQ(Submit.m_iExit, 0);
    EXPECT_NE(Submit.m_strOut.find("status: Change 1 submitted."), std::string::npos) << Submit.m_strOut;
    // Workspace two starts empty; the sync brings it t.txt, which the edit then opens.
    EXPECT_EQ(Tool("two", {"sync"}).m_iExit, 0);
    EXPECT_EQ(Tool("two", {"edit", "t.txt"}).m_iExit, 0);
    // Asked from client one, so that the edit by client two counts as somebody else's.
    SToolRun Fstat = Tool("one", {"fstat", "t.txt"});
    EXPECT_EQ(Fstat.m_iExit, 0);
    EXPECT_NE(Fstat.m_strOut.find("otherOpen0: utwo@two edit"), std::string::npos) << Fstat.m_strOut;
    SToolRun Change = Tool("one", {"change", "a change"});
    EXPECT_EQ(Change.m_iExit, 0);
    // Number 1 went to the submit above, so the new change gets 2.
    EXPECT_NE(Change.m_strOut.find("change: 2"), std::string::npos) << Change.m_strOut;
    SToolRun Changes = Tool("one", {"changes", "-s", "submitted"});
    EXPECT_NE(Changes.m_strOut.find("change: 1 submitted by uone@one"), std::string::npos) << Changes.m_strOut;

    SToolRun Missing = Tool("one", {"add", "missing.txt"});
    EXPECT_EQ(Missing.m_iExit, 1);
    EXPECT_NE(Missing.m_strErr.find("not found"), std::string::npos) << Missing.m_strErr;
    SToolRun Empty = Tool("one", {"resolve", "-ay"});
    EXPECT_EQ(Empty.m_iExit, 1);
    EXPECT_NE(Empty.m_strErr.find("No file(s) to resolve."), std::string::npos) << Empty.m_strErr;

    SToolRun NoStore = RunTool({"--store", Sandbox.Store() + "/none", "opened"});
    EXPECT_EQ(NoStore.m_iExit, 1);
    EXPECT_NE(NoStore.m_strErr.find("Could not connect to server!"), std::string::npos) << NoStore.m_strErr;
    // No CDefaultSettings object guards this test, and the tool ran in this process, so the
    // defaults are cleared by hand.
    perforce::ClearDefaultSettings();
}
