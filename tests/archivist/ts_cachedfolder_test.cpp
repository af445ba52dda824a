#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "archivist/ts_cachedfolder.h"
#include "archivist/ts_findfile.h"
#include "archivist/ts_system.h"
#include "ts_vfstestsupport.h"

namespace
{
    // #K4:/data mounted on <tree>/data with caching and without watching.
    struct SCached
    {
        explicit SCached(bool a_bLayout = true)
        {
            Tree.Dir("data");
            if (a_bLayout)
            {
                Tree.Dir("data/sub");
                Tree.File("data/a.txt", "a");
                Tree.File("data/sub/inner.txt", "i");
            }
            EXPECT_TRUE(System->CreateVolume("K4"));
            EXPECT_TRUE(System->CreateDirectory("#K4:/data"));
            EXPECT_TRUE(System->MountAt("#K4:/data", Tree.Path("data").c_str(), RK_MOUNT_NO_WATCH));
            Mount = System->GetMountList()[0];
            EXPECT_TRUE(Mount->EnableCaching());
            Top = Mount->GetCachedChild();
        }

        std::vector<std::pair<TSU32, std::string>> Collect()
        {
            std::vector<SRKFileChange> Changes;
            Top->CollectChanges(Changes, "");
            std::vector<std::pair<TSU32, std::string>> Out;
            for (const SRKFileChange & Change : Changes)
            {
                EXPECT_TRUE(Change.NewName.IsEmpty());
                Out.emplace_back(Change.Action, Change.Name.GetText());
            }
            return Out;
        }

        CDataTree              Tree;
        TRef<CRKVirtualSystem> System;
        CRKMountedFolder *     Mount = nullptr;
        CRKCachedFolder *      Top   = nullptr;
    };

    using Records = std::vector<std::pair<TSU32, std::string>>;
} // namespace

TEST(RKCachedFolder, MirrorsTheDiskTree)
{
    SCached C;
    ASSERT_NE(C.Top, nullptr);
    EXPECT_EQ(C.Top->GetName(), bCString(""));
    CRKNode * pSub = C.Top->FindChild("sub");
    ASSERT_NE(pSub, nullptr);
    ASSERT_NE(pSub->AsFolder(), nullptr);
    EXPECT_NE(C.Top->FindChildFile("a.txt"), nullptr);
    EXPECT_NE(pSub->FindChild("inner.txt"), nullptr);
    EXPECT_TRUE(g_RKAttrIsCached(pSub->GetAttributes()));
    EXPECT_TRUE(g_RKAttrIsDirectory(pSub->GetAttributes()));
    CRKNode * pInner = pSub->FindChild("inner.txt");
    EXPECT_EQ(pInner->GetAttributes() & (RKFILE_ATTRIBUTE_CACHED | FILE_ATTRIBUTE_DIRECTORY), RKFILE_ATTRIBUTE_CACHED);
    bCString strPhysical = pInner->GetPhysicalPath();
    g_RKPathMakeUnix(strPhysical);
    EXPECT_EQ(std::string(strPhysical.GetText()), C.Tree.Path("data/sub/inner.txt"));
    EXPECT_STREQ(pInner->GetPath().GetText(), "#K4:/data/sub/inner.txt");
    SRKFileFind Find;
    ASSERT_TRUE(pInner->GetFindData(Find));
    EXPECT_EQ(Find.FileSizeLow, 1u);
    EXPECT_TRUE(Find.Attributes & RKFILE_ATTRIBUTE_CACHED);
    EXPECT_EQ(C.System->FindInFileMap("inner.txt"), pInner);
    EXPECT_TRUE(C.Collect().empty());
}

TEST(RKCachedFolder, AccessTimeIsNoChangeButContentIs)
{
    SCached         C;
    struct timespec Times[2] = {{12345, 0}, {0, UTIME_OMIT}};
    ASSERT_EQ(::utimensat(AT_FDCWD, C.Tree.Path("data/a.txt").c_str(), Times, 0), 0);
    EXPECT_TRUE(C.Collect().empty());
    C.Tree.File("data/a.txt", "longer content");
    EXPECT_EQ(C.Collect(), (Records{{3, "a.txt"}}));
    EXPECT_TRUE(C.Top->OnFileChange(SRKFileChange{3, "a.txt", ""}));
    EXPECT_TRUE(C.Collect().empty());
}

TEST(RKCachedFolder, FileReplacedByDirectory)
{
    SCached C;
    ASSERT_EQ(::unlink(C.Tree.Path("data/a.txt").c_str()), 0);
    C.Tree.Dir("data/a.txt");
    Records Changes = C.Collect();
    EXPECT_EQ(Changes, (Records{{2, "a.txt"}, {1, "a.txt"}}));
    // Applying them leaves a folder in the file's place.
    for (const auto & Change : Changes)
        EXPECT_TRUE(C.Mount->OnFileChange(SRKFileChange{Change.first, Change.second.c_str(), ""}));
    ASSERT_NE(C.Top->FindChild("a.txt"), nullptr);
    EXPECT_NE(C.Top->FindChild("a.txt")->AsFolder(), nullptr);
    EXPECT_EQ(C.System->FindInFileMap("a.txt"), nullptr);
}

TEST(RKCachedFolder, RemovedSubdirectoryIsOneRecord)
{
    SCached         C;
    std::error_code Error;
    ASSERT_GT(std::filesystem::remove_all(C.Tree.Path("data/sub"), Error), 0U) << Error.message();
    Records Changes = C.Collect();
    // The folder's own time changed as well: a modification of the top
    // folder's content shows only as the removal.
    EXPECT_EQ(Changes, (Records{{2, "sub"}}));
    EXPECT_TRUE(C.Mount->Resync());
    EXPECT_EQ(C.Top->FindChild("sub"), nullptr);
    EXPECT_EQ(C.System->FindInFileMap("inner.txt"), nullptr);
}

TEST(RKCachedFolder, ChangeRecordsApplyToTheTree)
{
    SCached C;
    C.Tree.File("data/sub/new.txt");
    EXPECT_TRUE(C.Top->OnFileChange(SRKFileChange{1, "sub\\new.txt", ""}));
    EXPECT_NE(C.System->FindInFileMap("new.txt"), nullptr);
    EXPECT_FALSE(C.Top->OnFileChange(SRKFileChange{1, "sub\\new.txt", ""})); // already there
    EXPECT_FALSE(C.Top->OnFileChange(SRKFileChange{1, "a/b/c", ""}));        // unknown intermediate folder
    EXPECT_FALSE(C.Top->OnFileChange(SRKFileChange{1, "a.txt/x", ""}));      // a file is no folder
    EXPECT_FALSE(C.Top->OnFileChange(SRKFileChange{9, "a.txt", ""}));        // unknown action
    EXPECT_FALSE(C.Top->OnFileChange(SRKFileChange{1, "sub/gone.txt", ""})); // not on disk

    // A rename in place keeps the node.
    ASSERT_EQ(::rename(C.Tree.Path("data/sub/new.txt").c_str(), C.Tree.Path("data/sub/renamed.txt").c_str()), 0);
    CRKNode * pNode = C.Top->FindChild("sub")->FindChild("new.txt");
    EXPECT_TRUE(C.Top->OnFileChange(SRKFileChange{4, "sub/new.txt", "sub/renamed.txt"}));
    EXPECT_EQ(C.Top->FindChild("sub")->FindChild("renamed.txt"), pNode);
    EXPECT_EQ(C.System->FindInFileMap("new.txt"), nullptr);
    EXPECT_EQ(C.System->FindInFileMap("renamed.txt"), pNode);

    // A rename across folders leaves one and enters the other.
    ASSERT_EQ(::rename(C.Tree.Path("data/sub/renamed.txt").c_str(), C.Tree.Path("data/moved.txt").c_str()), 0);
    EXPECT_TRUE(C.Top->OnFileChange(SRKFileChange{4, "sub/renamed.txt", "moved.txt"}));
    EXPECT_EQ(C.Top->FindChild("sub")->FindChild("renamed.txt"), nullptr);
    EXPECT_NE(C.Top->FindChild("moved.txt"), nullptr);

    // An old name that is not cached: the new name is read from the disk.
    C.Tree.File("data/fresh.txt");
    EXPECT_TRUE(C.Top->RenameEntry("never.txt", "fresh.txt"));
    EXPECT_NE(C.Top->FindChild("fresh.txt"), nullptr);
    EXPECT_FALSE(C.Top->RenameEntry("never.txt", "absent.txt"));
}

TEST(RKCachedFolder, FailedRenameIsReportedAndRepaired)
{
    SCached C;
    // Renamed over an existing file: the name is taken in the tree, so the
    // old node goes and the existing one is brought up to date.
    ASSERT_EQ(::rename(C.Tree.Path("data/sub/inner.txt").c_str(), C.Tree.Path("data/sub/over.txt").c_str()), 0);
    C.Tree.File("data/sub/over.txt", "replaced");
    ASSERT_TRUE(C.Top->OnFileChange(SRKFileChange{1, "sub/over.txt", ""}));
    EXPECT_TRUE(C.Top->OnFileChange(SRKFileChange{4, "sub/inner.txt", "sub/over.txt"}));
    CRKNode * pSub = C.Top->FindChild("sub");
    EXPECT_EQ(pSub->FindChild("inner.txt"), nullptr);
    EXPECT_NE(pSub->FindChild("over.txt"), nullptr);
    EXPECT_EQ(pSub->CountChildren(), 1u);

    // A new name the tree cannot hold: the result says so, and the stale
    // entry is gone.
    EXPECT_FALSE(C.Top->RenameEntry("a.txt", "bad:name"));
    EXPECT_EQ(C.Top->FindChild("a.txt"), nullptr);
    EXPECT_EQ(C.System->FindInFileMap("a.txt"), nullptr);
}

TEST(RKCachedFolder, FindHoldsTheNodesItWalks)
{
    SCached C;
    C.Tree.File("data/b.txt");
    C.Tree.File("data/c.txt");
    ASSERT_TRUE(C.Mount->DisableCaching());
    ASSERT_TRUE(C.Mount->EnableCaching());
    C.Top = C.Mount->GetCachedChild();
    SRKFileFind   Find;
    CRKFindFile * pFind = C.Top->FindFirst("*.txt", Find, nullptr);
    ASSERT_NE(pFind, nullptr);
    std::vector<std::string> Names{Find.FileName.GetText()};
    // The whole cached tree goes while the find is open.
    ASSERT_TRUE(C.Mount->DisableCaching());
    while (C.Top->FindNext(pFind, Find))
        Names.push_back(Find.FileName.GetText());
    EXPECT_GE(Names.size(), 1u);
    EXPECT_LE(Names.size(), 3u);
    pFind->Release();
}

TEST(RKCachedFolder, ALinkBackUpStaysEmptyAndALinkElsewhereIsMirrored)
{
    SCached C;
    C.Tree.Dir("elsewhere");
    C.Tree.File("elsewhere/far.txt", "f");
    // A link from inside the tree to its top (a cycle: mirrored, it would
    // hold the tree again and again), and one to a folder outside.
    ASSERT_EQ(::symlink("..", C.Tree.Path("data/sub/up").c_str()), 0);
    ASSERT_EQ(::symlink(C.Tree.Path("elsewhere").c_str(), C.Tree.Path("data/far").c_str()), 0);
    ASSERT_TRUE(C.Mount->DisableCaching());
    ASSERT_TRUE(C.Mount->EnableCaching());
    C.Top = C.Mount->GetCachedChild();
    ASSERT_NE(C.Top, nullptr);
    CRKNode * pSub = C.Top->FindChild("sub");
    ASSERT_NE(pSub, nullptr);
    CRKNode * pUp = pSub->FindChild("up");
    ASSERT_NE(pUp, nullptr);
    ASSERT_NE(pUp->AsFolder(), nullptr);
    EXPECT_EQ(pUp->GetFirstChildNode(), nullptr);
    // Nothing can be added under it, and no poll reports its entries.
    EXPECT_FALSE(pUp->AsFolder()->AddEntry("a.txt"));
    EXPECT_EQ(pUp->GetFirstChildNode(), nullptr);
    EXPECT_TRUE(C.Collect().empty());
    // The tree's files are each there once.
    EXPECT_EQ(C.System->FindInFileMap("inner.txt"), pSub->FindChild("inner.txt"));
    EXPECT_EQ(C.System->FindInFileMap("a.txt"), C.Top->FindChild("a.txt"));
    CRKNode * pFar = C.Top->FindChild("far");
    ASSERT_NE(pFar, nullptr);
    ASSERT_NE(pFar->FindChild("far.txt"), nullptr);
    EXPECT_EQ(C.System->FindInFileMap("far.txt"), pFar->FindChild("far.txt"));
}
