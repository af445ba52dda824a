// Paths and file operations of the engine's file system, on a volume built
// from a small mount list (one process per test).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bedrock/kernel/ts_commandline.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "support/ts_headlessmountlist.h"
#include "ts_filesandbox.h"

namespace
{
    eCVirtualFileSystem & Vfs()
    {
        return eCVirtualFileSystem::GetInstance();
    }

    // MakeAbsVirtualPath rewrites its argument in place, so the helper hands it a local copy. A
    // refusal comes back as "<false>", which keeps it apart from a path that was merely emptied.
    std::string AbsVirtual(char const * a_pcPath)
    {
        bCString strPath(a_pcPath);
        if (!Vfs().MakeAbsVirtualPath(strPath))
            return "<false>";
        return strPath.GetText();
    }

    std::string AbsPhysical(char const * a_pcPath)
    {
        bCString strPath(a_pcPath);
        if (!Vfs().MakeAbsPhysicalPath(strPath))
            return "<false>";
        return strPath.GetText();
    }

    // Puts ";" after each name, so one string comparison checks names, count and order together:
    // notes.txt and x.xml give "notes.txt;x.xml;", and an empty list gives "".
    std::string Joined(bTObjArray<bCString> const & a_arrNames)
    {
        std::string strText;
        for (bCString const & strName : a_arrNames)
            strText += std::string(strName.GetText()) + ";";
        return strText;
    }

    // A volume with the sandbox's "data" folder at #K4:/data and its "ini"
    // folder at #K4:/ini.
    class VirtualFileSystem : public ::testing::Test
    {
    protected:
        // The tree is written before the volume is mounted. The assertion is fatal, and googletest
        // skips the test body after a fatal failure in SetUp, so no test runs on a volume that was
        // not built.
        void SetUp() override
        {
            m_Sandbox.Write("data/raw/x.xml", "<x/>");
            // The mixed case is deliberate test data: searches for "deep.xml" and ".xml" have to
            // find this file and return its stored spelling.
            m_Sandbox.Write("data/raw/sub/Deep.XML", "<d/>");
            m_Sandbox.Write("data/raw/notes.txt", "n");
            m_Sandbox.Write("ini/a.ini", "[A]");
            // ".." is the sandbox root as seen from "bin", the folder that holds mountlist.ini.
            ASSERT_TRUE(m_Sandbox.Mount(g_HeadlessMountList("..", {"data", "ini"})));
        }
        // googletest makes a new fixture object for each test, so each one starts with a sandbox
        // of its own.
        CEngineFileSandbox m_Sandbox;
    };
} // namespace

TEST(VirtualFileSystemPaths, KindsOfPaths)
{
    // One path with the expected answer of both predicates. A path may be neither kind, as
    // "data/x" is, but no row is both.
    struct SCase
    {
        char const * m_pcPath;
        bool         m_bAbsPhysical;
        bool         m_bAbsVirtual;
    };
    // A drive needs a letter and then a colon: "C" lacks the colon, "1:" the letter, and "K4:/x"
    // has its colon too late. A leading slash makes a path physical, a leading backslash does not.
    // A virtual path needs "#" in front and a colon, so "#:" passes and "#K4" fails.
    SCase const arrCases[] = {
        {"C:", true, false},      {"C", false, false},        {"c:\\x\\y.bin", true, false},
        {"1:", false, false},     {"/home/x", true, false},   {"\\data\\x.xml", false, false},
        {"data/x", false, false}, {"#K4:/data", false, true}, {"#K4", false, false},
        {"", false, false},       {"#:", false, true},        {"K4:/x", false, false},
    };
    for (SCase const & Case : arrCases)
    {
        // Names the path in a failure message, since all rows share the same two expectations.
        SCOPED_TRACE(Case.m_pcPath);
        EXPECT_EQ(eCVirtualFileSystem::IsAbsPhysical(bCString(Case.m_pcPath)), Case.m_bAbsPhysical);
        EXPECT_EQ(eCVirtualFileSystem::IsAbsVirtual(bCString(Case.m_pcPath)), Case.m_bAbsVirtual);
    }
}

// A program back at its menu shuts the volume down and builds it again from
// the mount list, in the same process.
TEST_F(VirtualFileSystem, StartsAgainAfterShutdownFromTheMountList)
{
    eCVirtualFileSystem & System = Vfs();
    // Shows that the file is reachable first; otherwise the failed lookups after Shutdown would
    // prove nothing.
    ASSERT_TRUE(System.ExistsFile(bCString("data/raw/x.xml")));
    EXPECT_FALSE(System.Initialize(bCCommandLine(bCString("")))); // built already
    System.Shutdown();
    EXPECT_TRUE(System.GetVirtualRootPath().IsEmpty());
    EXPECT_EQ(System.GetMounts().GetCount(), 0);
    EXPECT_FALSE(System.ExistsFile(bCString("data/raw/x.xml")));
    // Asks the lower layer directly with an absolute path, so a mount left behind there would show
    // even if the engine's own layer already refuses.
    EXPECT_FALSE(CFXVirtualFileSystem::GetInstance().PathExists(bCString("#K4:/data/raw/x.xml")));

    // The second start reads its own list: only "ini" this time.
    m_Sandbox.Write("bin/mountlist.ini", g_HeadlessMountList("..", {"ini"}));
    // The empty command line names no list, so start-up takes bin/mountlist.ini, which was
    // rewritten just above.
    ASSERT_TRUE(System.Initialize(bCCommandLine(bCString(""))));
    EXPECT_EQ(System.GetVirtualRootPath(), bCString("#K4:/"));
    // Fatal, because the next line reads entry 0.
    ASSERT_EQ(System.GetMounts().GetCount(), 1);
    EXPECT_EQ(System.GetMounts()[0].m_strVirtualPath, bCString("#K4:/ini"));
    EXPECT_TRUE(System.ExistsFile(bCString("ini/a.ini")));
    // The file is still on disk; it is out of reach only because the new list does not mount
    // "data".
    EXPECT_FALSE(System.ExistsFile(bCString("data/raw/x.xml")));
    bCString strFound;
    // A lookup by bare name shows that the second start filled the name cache again.
    EXPECT_TRUE(CFXVirtualFileSystem::GetInstance().LookupCachedVirtualPath(bCString("a.ini"), strFound));
}

// The search for the mount list that start-up reads, which the program
// also asks before it starts: the named file, then the two usual places.
TEST_F(VirtualFileSystem, TheMountListIsTheNamedFileElseTheUsualPlacesElseNone)
{
    std::string const strBin = m_Sandbox.Path("bin/");
    // These lists are only searched for here; no volume is built from them, so a bare section is
    // enough.
    m_Sandbox.Write("bin/mountlist_packed.ini", "[Root]");
    m_Sandbox.Write("bin/lists/other.ini", "[Root]");
    // Names are resolved against "bin", and a backslash comes back as a slash. A name that is
    // missing on disk and an empty name both fall back to bin/mountlist.ini, which is there since
    // SetUp mounted the volume.
    struct
    {
        char const * m_pcName;
        std::string  m_strExpected;
    } const arrCases[] = {
        {"mountlist_packed.ini", strBin + "mountlist_packed.ini"},
        {"lists\\other.ini", strBin + "lists/other.ini"},
        {"missing.ini", strBin + "mountlist.ini"},
        {"", strBin + "mountlist.ini"},
    };
    for (auto const & Case : arrCases)
    {
        // The old text must be replaced, not appended to or left standing.
        bCString strPath("stale");
        EXPECT_TRUE(eCVirtualFileSystem::FindMountList(bCString(Case.m_pcName), strPath)) << Case.m_pcName;
        EXPECT_EQ(std::string(strPath.GetText()), Case.m_strExpected) << Case.m_pcName;
    }
    bCString strPath;
    // An absolute name is used as it is and not joined to the working folder.
    ASSERT_TRUE(eCVirtualFileSystem::FindMountList(m_Sandbox.PathText("bin/lists/other.ini"), strPath));
    EXPECT_EQ(std::string(strPath.GetText()), strBin + "lists/other.ini");

    // Without the working folder's list, its "ini" folder's; without both,
    // none (the built-in list), and the path is emptied.
    std::filesystem::remove(m_Sandbox.Path("bin/mountlist.ini"));
    m_Sandbox.Write("bin/ini/mountlist.ini", "[Root]");
    ASSERT_TRUE(eCVirtualFileSystem::FindMountList(bCString("missing.ini"), strPath));
    EXPECT_EQ(std::string(strPath.GetText()), strBin + "ini/mountlist.ini");
    std::filesystem::remove(m_Sandbox.Path("bin/ini/mountlist.ini"));
    // Filled again so that the check for an empty path below can tell a cleared result from an
    // untouched one.
    strPath = "stale";
    EXPECT_FALSE(eCVirtualFileSystem::FindMountList(bCString("missing.ini"), strPath));
    EXPECT_TRUE(strPath.IsEmpty());
    EXPECT_FALSE(eCVirtualFileSystem::FindMountList(bCString(""), strPath));
}

TEST_F(VirtualFileSystem, MakeAbsVirtualPath)
{
    // Backslashes become slashes, repeated separators shrink to one and the root "#K4:/" is put in
    // front. No y.xml was written, so the conversion does not need the file to exist.
    EXPECT_EQ(AbsVirtual("\\data\\raw\\x.xml"), "#K4:/data/raw/x.xml");
    EXPECT_EQ(AbsVirtual("data/raw//y.xml"), "#K4:/data/raw/y.xml");
    EXPECT_EQ(AbsVirtual("#K4://data\\\\raw"), "#K4:/data/raw");
    // A bare name is found wherever it lies; an unknown one is under the root.
    EXPECT_EQ(AbsVirtual("deep.xml"), "#K4:/data/raw/sub/Deep.XML");
    // A single name behind a separator is still treated as a bare name and looked up, which leads
    // to data/raw and not to the root.
    EXPECT_EQ(AbsVirtual("/x.xml"), "#K4:/data/raw/x.xml");
    EXPECT_EQ(AbsVirtual("unknown.xml"), "#K4:/unknown.xml");
    EXPECT_EQ(AbsVirtual(""), "<false>");
}

TEST_F(VirtualFileSystem, MakeAbsPhysicalPath)
{
    std::string const strRoot = m_Sandbox.Root();
    EXPECT_EQ(AbsPhysical("#K4:/ini/a.ini"), strRoot + "/ini/a.ini");
    // new.bin does not exist; the mount's folder alone decides the result, so a path for a file
    // yet to be written can be made.
    EXPECT_EQ(AbsPhysical("#K4:/data/raw/new.bin"), strRoot + "/data/raw/new.bin");
    // Any path that is not physical asks the cache for its file name first.
    EXPECT_EQ(AbsPhysical("elsewhere/x.xml"), strRoot + "/data/raw/x.xml");
    // new.txt is not in the cache, so the given folders are kept and placed under the volume's
    // root folder. A path that no mount covers, as in the next line, ends up there as well.
    EXPECT_EQ(AbsPhysical("\\\\some\\new.txt"), strRoot + "/some/new.txt");
    EXPECT_EQ(AbsPhysical("#K4:/nomount/z.txt"), strRoot + "/nomount/z.txt");
    // The leading slash makes this path physical already, so the cache is not asked and only the
    // separators are tidied. That is also why "//" below gives "/", while two backslashes leave
    // nothing to convert.
    EXPECT_EQ(AbsPhysical("/abs//path\\f.txt"), "/abs/path/f.txt");
    EXPECT_EQ(AbsPhysical("\\\\"), "<false>"); // separators only
    EXPECT_EQ(AbsPhysical("//"), "/");         // the root of this system
    EXPECT_EQ(AbsPhysical(""), "<false>");
}

// The steps build on each other: what one call creates is the source or the target of a later one,
// so their order matters. Results are checked through the sandbox, which looks at the real folder
// and not at the volume.
TEST_F(VirtualFileSystem, FileOperationsForwardWithAbsolutePaths)
{
    EXPECT_TRUE(Vfs().ExistsFile(bCString("data/raw/x.xml")));
    EXPECT_FALSE(Vfs().ExistsFile(bCString("data/raw/none.xml")));
    EXPECT_TRUE(Vfs().MakeDir(bCString("data/made/deeper")));
    EXPECT_TRUE(m_Sandbox.Exists("data/made/deeper"));
    EXPECT_TRUE(Vfs().CopyFileA(bCString("data/raw/notes.txt"), bCString("#K4:/data/made/copy.txt")));
    EXPECT_EQ(m_Sandbox.Read("data/made/copy.txt"), "n");
    m_Sandbox.Write("data/made/other.txt", "other");
    EXPECT_TRUE(Vfs().CopyFileA(bCString("data/made/other.txt"), bCString("data/made/copy.txt"))); // replaces
    EXPECT_EQ(m_Sandbox.Read("data/made/copy.txt"), "other");
    // Unlike CopyFileA, MoveFileA does not replace an existing target. The source has to survive
    // the refusal, because the next line moves it to a free name.
    EXPECT_FALSE(Vfs().MoveFileA(bCString("data/made/other.txt"), bCString("data/made/copy.txt"))); // refuses
    EXPECT_TRUE(Vfs().MoveFileA(bCString("data/made/other.txt"), bCString("data/made/moved.txt")));
    EXPECT_FALSE(m_Sandbox.Exists("data/made/other.txt"));
    EXPECT_TRUE(Vfs().DeleteFileA(bCString("data/made/moved.txt")));
    EXPECT_FALSE(m_Sandbox.Exists("data/made/moved.txt"));
    // Refused although the source exists and the target name is free; the folder stays for
    // DeleteDir.
    EXPECT_FALSE(Vfs().MoveDir(bCString("data/made"), bCString("data/elsewhere")));
    // The folder still holds "deeper" and copy.txt, so the deletion covers contents too.
    EXPECT_TRUE(Vfs().DeleteDir(bCString("data/made")));
    EXPECT_FALSE(m_Sandbox.Exists("data/made"));
    EXPECT_FALSE(Vfs().DeleteDir(bCString("data"))); // a mount point is not deleted
}

TEST_F(VirtualFileSystem, FindsListNamesNotPaths)
{
    bTObjArray<bCString> arrNames;
    // Only the files of the folder itself are listed: neither "sub" nor the file inside it
    // appears.
    EXPECT_TRUE(Vfs().FindFiles(bCString("data/raw"), arrNames));
    EXPECT_EQ(Joined(arrNames), "notes.txt;x.xml;");
    // Emptied by hand before each search, so no expectation rests on whether a search clears the
    // array or appends to it.
    arrNames.RemoveAll();
    EXPECT_TRUE(Vfs().FindFiles(bCString("#K4:/data/raw/"), bCString("*.txt"), arrNames));
    EXPECT_EQ(Joined(arrNames), "notes.txt;");
    arrNames.RemoveAll();
    // This search does go into subfolders and ignores case: from "data" it reaches
    // raw/sub/Deep.XML as well as raw/x.xml.
    EXPECT_TRUE(Vfs().FindFilesWithExt(bCString("data"), bCString(".xml"), arrNames));
    EXPECT_EQ(Joined(arrNames), "Deep.XML;x.xml;");
    arrNames.RemoveAll();
    EXPECT_TRUE(Vfs().FindDirectories(bCString("data/raw"), arrNames));
    EXPECT_EQ(Joined(arrNames), "sub;");
    arrNames.RemoveAll();
    // A missing folder counts as an empty result, not as an error.
    EXPECT_TRUE(Vfs().FindFiles(bCString("data/none"), arrNames));
    EXPECT_EQ(arrNames.GetCount(), 0);
}

// Uses no fixture, since this layer takes physical paths and needs no mounted volume.
TEST(PhysicalFileSystem, OperationsOnPhysicalPaths)
{
    CEngineFileSandbox     Sandbox;
    eCPhysicalFileSystem & System = eCPhysicalFileSystem::GetInstance();
    EXPECT_TRUE(System.MakeDir(Sandbox.PathText("p/q/r")));
    EXPECT_TRUE(Sandbox.Exists("p/q/r"));
    Sandbox.Write("p/q/r/f.txt", "f");
    EXPECT_TRUE(System.ExistsFile(Sandbox.PathText("p/q/r/f.txt")));
    EXPECT_TRUE(System.CopyFileA(Sandbox.PathText("p/q/r/f.txt"), Sandbox.PathText("p/g.txt")));
    // The same copy a second time fails because p/g.txt now exists; the virtual layer's CopyFileA
    // replaces its target instead.
    EXPECT_FALSE(System.CopyFileA(Sandbox.PathText("p/q/r/f.txt"), Sandbox.PathText("p/g.txt")));
    EXPECT_TRUE(System.DeleteFileA(Sandbox.PathText("p/g.txt")));
    // The trailing slash is accepted, and the folder goes although q/r/f.txt is still in it.
    EXPECT_TRUE(System.DeleteDir(Sandbox.PathText("p/")));
    EXPECT_FALSE(Sandbox.Exists("p"));
    EXPECT_FALSE(System.DeleteDir(bCString("/")));

    // Parts are whole however long they are.
    std::string const strLong(300, 'n');
    bCString          strDrive, strDir, strName, strExt;
    // The directory keeps both its slashes and the extension its dot, so joining the parts gives
    // the path again.
    EXPECT_TRUE(System.SplitPath(bCString(("/" + strLong + "/" + strLong + ".ext").c_str()), strDrive, strDir, strName,
                                 strExt));
    EXPECT_TRUE(strDrive.IsEmpty());
    EXPECT_EQ(std::string(strDir.GetText()), "/" + strLong + "/");
    EXPECT_EQ(std::string(strName.GetText()), strLong);
    EXPECT_STREQ(strExt.GetText(), ".ext");
    // The overload with pointers takes null for parts that are not wanted. The drive includes its
    // colon.
    EXPECT_TRUE(System.SplitPath(bCString("C:\\a\\b.c"), &strDrive, nullptr, nullptr, nullptr));
    EXPECT_STREQ(strDrive.GetText(), "C:");
}
