/*
 * Tests folders mounted from disk into a virtual tree: file operations, searches and caching
 * through CRKMountedFolder and CRKVirtualSystem. SMounted sets up a temporary tree with two mounts
 * that share one recording listener, so a test can act on a mount and compare the reported changes
 * in order. Operations are checked on disk through the tree as well as through their return
 * values. The caching tests follow files into the system's file map and out again when caching
 * stops or the mount goes away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include "archivist/ts_cachedfolder.h"
#include "archivist/ts_filestream.h"
#include "archivist/ts_findfile.h"
#include "archivist/ts_physicalfolder.h"
#include "archivist/ts_system.h"
#include "archivist/ts_virtualfolder.h"
#include "ts_vfstestsupport.h"

namespace
{
    // #K4:/data mounted on <tree>/data, #K4:/other on <tree>/other, and a
    // virtual folder #K4:/empty without a mount.
    struct SMounted
    {
        // The virtual folders are created before something is mounted on them, and the listener is
        // added last, so it records what the tests do and not the setup. EXPECT macros are used
        // because the ASSERT ones contain a return statement that a constructor does not allow.
        SMounted()
        {
            Tree.Dir("data");
            Tree.Dir("other");
            EXPECT_TRUE(System->CreateVolume("K4"));
            for (const char * pcName : {"data", "other", "empty"})
                EXPECT_TRUE(System->CreateDirectory(bCString("#K4:/") + pcName));
            // Without a watcher, the recorded changes come from the operations themselves, which
            // keeps their number and order predictable.
            EXPECT_TRUE(System->MountAt("#K4:/data", Tree.Path("data").c_str(), RK_MOUNT_NO_WATCH));
            EXPECT_TRUE(System->MountAt("#K4:/other", Tree.Path("other").c_str(), RK_MOUNT_NO_WATCH));
            // The mount list is in the order of mounting. The fixture keeps plain pointers to its
            // entries and does not release them.
            Data  = System->GetMountList()[0];
            Other = System->GetMountList()[1];
            Data->AddListener(&Listener);
            Other->AddListener(&Listener);
        }
        CDataTree              Tree;
        TRef<CRKVirtualSystem> System;
        CRKMountedFolder *     Data  = nullptr;
        CRKMountedFolder *     Other = nullptr;
        CRecordingListener     Listener;
    };

    // Keeps a copy of each action, so a test can inspect it after the call that caused it has
    // returned.
    struct CProvider : IRKVersionControlProvider2
    {
        bool HandleVersionControlAction(const SRKVersionControlAction & a_Action) override
        {
            Actions.push_back(a_Action);
            return false; // the answer never stops an open
        }
        std::vector<SRKVersionControlAction> Actions;
    };
} // namespace

TEST(RKPhysicalFolder, OperationsReportTheirChanges)
{
    SMounted M;
    ASSERT_TRUE(M.Data->CreateDirectory("sub"));
    ASSERT_TRUE(M.Data->RemoveDirectory("sub"));
    IRKFileStream2 * pStream = M.Data->CreateFile("new.txt", ERKFileCreate_CreateNew, ERKFileAccess_Write, 0, 0, false);
    ASSERT_NE(pStream, nullptr);
    pStream->Release();
    // Opening an existing file reports nothing.
    pStream = M.Data->CreateFile("NEW.TXT", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, false);
    ASSERT_NE(pStream, nullptr);
    pStream->Release();
    ASSERT_TRUE(M.Data->DeleteFile("new.txt"));
    EXPECT_FALSE(M.Data->DeleteFile("new.txt")); // a failure reports nothing
    std::vector<SRecordedChange> Changes = M.Listener.Changes();
    ASSERT_EQ(Changes.size(), 4u);
    // Action 1 is an addition and 2 a removal. Six steps leave four changes, since opening the
    // existing file and deleting the missing one add nothing.
    const std::pair<TSU32, const char *> Expected[] = {{1, "sub"}, {2, "sub"}, {1, "new.txt"}, {2, "new.txt"}};
    for (std::size_t i = 0; i < Changes.size(); ++i)
    {
        EXPECT_EQ(Changes[i].Action, Expected[i].first);
        EXPECT_EQ(Changes[i].Name, Expected[i].second);
        EXPECT_EQ(Changes[i].NewName, "");
        EXPECT_EQ(Changes[i].VirtualFolder, "#K4:/data/");
    }
}

TEST(RKPhysicalFolder, RelativePathsCannotLeaveTheMount)
{
    SMounted M;
    M.Tree.File("outside.txt");
    // The list mixes steps out of the mount, absolute paths, an empty component and names with a
    // colon. Backslashes have to count as separators too, or sub\..\..\outside.txt would pass as a
    // single odd name.
    const char * Bad[] = {"../outside.txt",           "..", ".", "a/../../outside.txt", "/etc/passwd", "a//b", "C:\\x",
                          "sub\\..\\..\\outside.txt", "x:y"};
    for (const char * pcPath : Bad)
    {
        EXPECT_EQ(M.Data->CreateFile(pcPath, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, false), nullptr)
            << pcPath;
        EXPECT_FALSE(M.Data->DeleteFile(pcPath)) << pcPath;
        EXPECT_FALSE(M.Data->CreateDirectory(pcPath)) << pcPath;
        EXPECT_EQ(M.Data->GetFileAttributes(pcPath), RK_ATTRIBUTES_UNKNOWN) << pcPath;
        SRKFileFind Find;
        EXPECT_EQ(M.Data->FindFirst(bCString(pcPath) + "/*", Find, nullptr), nullptr) << pcPath;
    }
    // The explicit length 3 keeps the zero inside the string. A plain C string would end at "a"
    // and test a different, valid name.
    std::string strNul("a\0b", 3);
    EXPECT_EQ(M.Data->GetFileAttributes(bCString(strNul.c_str(), 3)), RK_ATTRIBUTES_UNKNOWN);
    EXPECT_TRUE(M.Tree.Exists("outside.txt"));
}

TEST(RKPhysicalFolder, VersionControlActions)
{
    SMounted  M;
    CProvider Provider;
    ASSERT_TRUE(M.System->SetVersionControlProvider(&Provider));
    std::string strLocked = M.Tree.File("data/locked.txt");
    ::chmod(strLocked.c_str(), 0444);
    // A read-only file opened for writing: action 0 before the open (which
    // then fails, the file being read-only; the provider could have made it
    // writable).
    IRKFileStream2 * pStream =
        M.Data->CreateFile("locked.txt", ERKFileCreate_OpenExisting, ERKFileAccess_Write, 0, 0, false);
    // The stream may be null here, and both outcomes are accepted; what counts is that the
    // provider was asked once.
    if (pStream)
        pStream->Release(); // running as a user who may write anyway
    ASSERT_EQ(Provider.Actions.size(), 1u);
    EXPECT_EQ(Provider.Actions[0].Action, 0u);
    EXPECT_STREQ(Provider.Actions[0].FileName.GetText(), "locked.txt");
    EXPECT_STREQ(Provider.Actions[0].VirtualFolder.GetText(), "#K4:/data/");
    // Read access asks nothing; a new file is action 1.
    pStream = M.Data->CreateFile("locked.txt", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, false);
    ASSERT_NE(pStream, nullptr);
    pStream->Release();
    EXPECT_EQ(Provider.Actions.size(), 1u);
    pStream = M.Data->CreateFile("fresh.txt", ERKFileCreate_CreateAlways, ERKFileAccess_Write, 0, 0, false);
    ASSERT_NE(pStream, nullptr);
    pStream->Release();
    // The file did not exist, so creating it is reported as action 1, even though it was opened
    // for writing like the locked one.
    ASSERT_EQ(Provider.Actions.size(), 2u);
    EXPECT_EQ(Provider.Actions[1].Action, 1u);
    EXPECT_STREQ(Provider.Actions[1].FileName.GetText(), "fresh.txt");
}

TEST(RKPhysicalFolder, CopyAndMoveAcrossMounts)
{
    SMounted M;
    M.Tree.File("data/a.txt", "A");
    ASSERT_TRUE(M.Data->CopyFile("a.txt", "#K4:/other/b.txt", false));
    EXPECT_TRUE(M.Tree.Exists("other/b.txt"));
    EXPECT_FALSE(M.Data->CopyFile("a.txt", "#K4:/other/b.txt", true)); // fail if it exists
    // The target is written in another case and must still resolve to the mount at #K4:/other.
    ASSERT_TRUE(M.Data->MoveFile("a.txt", "#k4:/OTHER/c.txt", false));
    EXPECT_FALSE(M.Tree.Exists("data/a.txt"));
    EXPECT_TRUE(M.Tree.Exists("other/c.txt"));
    std::vector<SRecordedChange> Changes = M.Listener.Changes();
    // One change for the copy and two for the move; the copy refused because of the existing
    // target reports nothing.
    ASSERT_EQ(Changes.size(), 3u);
    EXPECT_EQ(Changes[0].Action, 1u);
    EXPECT_EQ(Changes[0].VirtualFolder, "#K4:/other/");
    EXPECT_EQ(Changes[1].Action, 2u); // the move: removed from data first
    EXPECT_EQ(Changes[1].Name, "a.txt");
    EXPECT_EQ(Changes[1].VirtualFolder, "#K4:/data/");
    EXPECT_EQ(Changes[2].Action, 1u);
    EXPECT_EQ(Changes[2].Name, "c.txt");

    // Targets without a place on disk, or outside the target mount, touch
    // nothing.
    M.Tree.File("data/d.txt");
    // In turn: a folder without a mount, a folder that does not exist, an unknown volume, a step
    // out of the mount, and two targets that name no file inside a mount.
    for (const char * pcTarget :
         {"#K4:/empty/d.txt", "#K4:/missing/d.txt", "#K5:/d.txt", "#K4:/other/../d.txt", "#K4:/other/", "#K4:/other"})
        EXPECT_FALSE(M.Data->CopyFile("d.txt", pcTarget, false)) << pcTarget;
    // This is where #K4:/other/../d.txt would have landed on disk.
    EXPECT_FALSE(M.Tree.Exists("d.txt"));
    EXPECT_FALSE(M.Data->MoveFile("../d.txt", "#K4:/other/e.txt", false));
    EXPECT_EQ(M.Listener.Changes().size(), 3u);
}

TEST(RKPhysicalFolder, FindPhysicalPathsFollowThePatternDirectory)
{
    SMounted M;
    M.Tree.Dir("data/sub");
    M.Tree.Dir("data/a");
    M.Tree.Dir("data/a/b");
    M.Tree.File("data/sub/one.tex");
    M.Tree.File("data/a/b/two.tex");
    std::string strData = M.Tree.Path("data");
    // Physical paths are reported with backslashes, so the expected prefix is converted to match.
    std::replace(strData.begin(), strData.end(), '/', '\\');
    const struct
    {
        const char * Pattern;
        std::string  Expected;
    } Cases[] = {{"sub/*.tex", strData + "\\sub\\one.tex"}, {"a/b/*.tex", strData + "\\a\\b\\two.tex"}};
    for (const auto & Case : Cases)
    {
        SRKFileFind   Find;
        CRKFindFile * pFind = M.Data->FindFirst(Case.Pattern, Find, nullptr);
        // Passing null as the last argument yields a new find object; passing an existing one
        // further down must return that same object.
        ASSERT_NE(pFind, nullptr) << Case.Pattern;
        // The directory part of the pattern has to appear in the path. Without it the result would
        // point to one.tex directly under data, where no such file exists.
        EXPECT_EQ(std::string(Find.PhysicalPath.GetText()), Case.Expected);
        EXPECT_FALSE(M.Data->FindNext(pFind, Find));
        // Reuse closes the running system find and starts again.
        ASSERT_EQ(M.Data->FindFirst(Case.Pattern, Find, pFind), pFind);
        EXPECT_EQ(std::string(Find.PhysicalPath.GetText()), Case.Expected);
        M.Data->FindClose(pFind);
    }
}

TEST(RKPhysicalFolder, AFindReleasedWhileItsSystemFindRunsClosesIt)
{
    // The find stops after its first entry, its system enumeration still
    // open; releasing the object closes that enumeration (the sanitizer
    // build's leak check reports it otherwise).
    SMounted M;
    // Three matches, so the enumeration still has entries left after the first and also after the
    // second.
    for (const char * pcName : {"data/a.tex", "data/b.tex", "data/c.tex"})
        M.Tree.File(pcName);
    SRKFileFind   Find;
    CRKFindFile * pFind = M.Data->FindFirst("*.tex", Find, nullptr);
    ASSERT_NE(pFind, nullptr);
    EXPECT_TRUE(g_RKIsValidFindHandle(pFind->GetSystemFind()));
    EXPECT_STREQ(Find.FileName.GetText(), "a.tex");
    pFind->Release();

    // The same through the module's find handle: closed before the end.
    pFind = M.Data->FindFirst("*.tex", Find, nullptr);
    ASSERT_NE(pFind, nullptr);
    ASSERT_TRUE(M.Data->FindNext(pFind, Find));
    EXPECT_TRUE(g_RKIsValidFindHandle(pFind->GetSystemFind()));
    EXPECT_TRUE(M.Data->FindClose(pFind));
}

TEST(RKMountedFolder, CachingBuildsOneCachedChild)
{
    SMounted M;
    M.Tree.File("data/a.tex");
    EXPECT_FALSE(M.Data->SyncCache("")); // no cached child yet
    EXPECT_FALSE(M.Data->Resync());
    ASSERT_TRUE(M.Data->EnableCaching());
    // Enabling twice must succeed both times without adding a second cached child.
    ASSERT_TRUE(M.Data->EnableCaching());
    EXPECT_EQ(M.Data->CountChildren(), 1u);
    ASSERT_NE(M.Data->GetCachedChild(), nullptr);
    EXPECT_FALSE(M.Data->IsWatching()); // flag 0x4
    // The map refers to the cached child's own entry, not to a copy. That is why disabling the
    // cache has to take the name out of the map as well.
    EXPECT_EQ(M.System->FindInFileMap("a.tex"), M.Data->GetCachedChild()->FindChild("a.tex"));
    EXPECT_TRUE(M.Data->SyncCache(""));
    EXPECT_TRUE(M.Data->DisableCaching());
    EXPECT_EQ(M.Data->GetCachedChild(), nullptr);
    EXPECT_EQ(M.System->FindInFileMap("a.tex"), nullptr);
    // Disabling a cache that is already gone counts as success.
    EXPECT_TRUE(M.Data->DisableCaching());
}

TEST(RKMountedFolder, CacheSwitchReachesNewMounts)
{
    CDataTree              Tree;
    TRef<CRKVirtualSystem> System;
    Tree.Dir("d");
    Tree.File("d/x.bin");
    ASSERT_TRUE(System->CreateVolume("K4"));
    ASSERT_TRUE(System->CreateDirectory("#K4:/d"));
    // Switched on before the mount exists, so the new mount has to pick the setting up by itself;
    // the test makes no EnableCaching call.
    System->SetCacheEnabled(true);
    ASSERT_TRUE(System->MountAt("#K4:/d", Tree.Path("d").c_str(), RK_MOUNT_NO_WATCH));
    bCString strPath;
    // The lookup ignores case, and the path comes back with the spelling found on disk.
    ASSERT_TRUE(System->LookupCachedVirtualPath("X.BIN", strPath));
    EXPECT_STREQ(strPath.GetText(), "#K4:/d/x.bin");
    ASSERT_TRUE(System->LookupCachedPhysicalPath("x.bin", strPath));
    // Converts strPath in place, because the tree gives its paths with forward slashes.
    g_RKPathMakeUnix(strPath);
    EXPECT_EQ(std::string(strPath.GetText()), Tree.Path("d/x.bin"));
    // Switching off must empty the lookups for a folder already mounted, and switching on again
    // must bring them back without a new mount.
    System->SetCacheEnabled(false);
    EXPECT_FALSE(System->LookupCachedVirtualPath("x.bin", strPath));
    System->SetCacheEnabled(true);
    EXPECT_TRUE(System->LookupCachedVirtualPath("x.bin", strPath));
    // Unmounting takes the files out of the map.
    ASSERT_TRUE(System->UnmountAllAt("#K4:/d"));
    EXPECT_FALSE(System->LookupCachedVirtualPath("x.bin", strPath));
    EXPECT_EQ(System->GetFileMapCount(), 0u);
}
