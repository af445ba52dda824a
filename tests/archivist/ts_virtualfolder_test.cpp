/*
 * Checks a volume's virtual folder tree against real directories on disk. A fixture makes volume
 * K4 in a fresh system and hands out its root folder, on which the tests create, mount, list and
 * remove. A folder either gets subfolders in memory or has a directory mounted, after which
 * directory and file calls act on the disk. The expectations build on each other within a test, so
 * the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "archivist/ts_findfile.h"
#include "archivist/ts_physicalfolder.h"
#include "archivist/ts_system.h"
#include "archivist/ts_virtualfolder.h"
#include "ts_vfstestsupport.h"

namespace
{
    // Root is a plain pointer into the tree held by System and takes no reference here, so it must
    // not be used after the fixture is gone.
    struct SFixture
    {
        SFixture()
        {
            // The volume is created as "K4" but looked up as "#K4:", and its first child folder
            // serves as the root.
            EXPECT_TRUE(System->CreateVolume("K4"));
            Root = static_cast<CRKVirtualFolder *>(System->FindVolume("#K4:")->GetFirstChildFolder());
        }
        TRef<CRKVirtualSystem> System;
        CRKVirtualFolder *     Root = nullptr;
        CDataTree              Tree;
    };

    // FindFirst already fills Find with the first hit, hence the do loop that stores a name before
    // asking for the next. A null handle means no match and gives an empty list with nothing to
    // close. The limit of 100 names ends the loop even if FindNext keeps succeeding.
    std::vector<std::string> ListAll(CRKFolder * a_pFolder, const char * a_pcPattern)
    {
        std::vector<std::string> Names;
        SRKFileFind              Find;
        CRKFindFile *            pFind = a_pFolder->FindFirst(a_pcPattern, Find, nullptr);
        if (!pFind)
            return Names;
        do
            Names.push_back(Find.FileName.GetText());
        while (a_pFolder->FindNext(pFind, Find) && Names.size() < 100);
        a_pFolder->FindClose(pFind);
        return Names;
    }
} // namespace

TEST(RKVirtualFolder, CreateSubfolderRules)
{
    SFixture F;
    ASSERT_TRUE(F.Root->CreateDirectory("a"));
    CRKNode * pA = F.Root->FindChild("a");
    ASSERT_NE(pA, nullptr);
    EXPECT_EQ(pA->GetAttributes(), 0x10010u);
    SRKFileTime Time{};
    EXPECT_TRUE(pA->GetCreationTime(Time));
    EXPECT_NE(Time.HighDateTime, 0u);
    EXPECT_FALSE(F.Root->CreateDirectory("a"));
    EXPECT_FALSE(F.Root->CreateDirectory("A"));
    EXPECT_FALSE(F.Root->CreateDirectory("a/b")); // one name only
    EXPECT_FALSE(F.Root->CreateDirectory("c:"));
    ASSERT_TRUE(F.Root->CreateDirectory("b"));
    EXPECT_EQ(F.Root->GetFirstChildNode()->GetName(), bCString("b")); // newest first
    // A folder with subfolders takes no mount; a folder with a mount takes
    // no new subfolder.
    EXPECT_FALSE(F.Root->Mount(F.Tree.Dir("m").c_str(), 0));
    // Despite its name, pB is the folder "a" seen as a folder. The sibling "b" stays unmounted and
    // is removed at the end.
    CRKFolder * pB = pA->AsFolder();
    ASSERT_TRUE(pB->Mount(F.Tree.Dir("m").c_str(), RK_MOUNT_NO_WATCH));
    EXPECT_FALSE(pB->Mount(F.Tree.Dir("m2").c_str(), 0)); // a second mount
    EXPECT_FALSE(static_cast<CRKVirtualFolder *>(pB)->CreateSubfolder("x"));
    // After the mount, directories are made on disk.
    EXPECT_TRUE(pB->CreateDirectory("ondisk"));
    EXPECT_TRUE(F.Tree.Exists("m/ondisk"));
    // The directory exists on disk, yet the mounted folder gets no child node for it.
    EXPECT_EQ(pB->FindChild("ondisk"), nullptr);
    EXPECT_FALSE(pB->CreateDirectory("ondisk")); // the disk refuses, no virtual folder either
    EXPECT_TRUE(pB->RemoveDirectory("ondisk"));
    EXPECT_FALSE(F.Tree.Exists("m/ondisk"));
    EXPECT_TRUE(F.Root->RemoveDirectory("b"));
    EXPECT_EQ(F.Root->FindChild("b"), nullptr);
    EXPECT_FALSE(F.Root->RemoveDirectory("b"));
}

TEST(RKVirtualFolder, AttributesKeepVirtualAndDirectory)
{
    TRef<CRKVirtualFolder> Folder;
    ASSERT_TRUE(Folder->InitFolder("x", 0));
    EXPECT_TRUE(Folder->SetAttributes(0x20001));
    // Setting replaces the low bits but 0x10010 survives: 0x20001 leaves 0x10011, and 0x40002 then
    // gives 0x10012, so the 1 of the first call is gone and the high bits passed in are dropped.
    EXPECT_EQ(Folder->GetAttributes(), 0x10011u);
    EXPECT_TRUE(Folder->SetAttributes(0x40002));
    EXPECT_EQ(Folder->GetAttributes(), 0x10012u);
    SRKFileFind Find;
    Find.Reserved0 = 77;
    ASSERT_TRUE(Folder->GetFindData(Find));
    EXPECT_STREQ(Find.FileName.GetText(), "x");
    EXPECT_EQ(Find.FileSizeLow, 0u);
    EXPECT_EQ(Find.Reserved0, 77u); // left as it was
    EXPECT_FALSE(Folder->InitFolder("a:b", 0));
}

TEST(RKVirtualFolder, MountRefusalsAndUnmountIgnoringCase)
{
    SFixture F;
    ASSERT_TRUE(F.Root->CreateDirectory("data"));
    CRKFolder * pData   = F.Root->FindChildFolder("data");
    std::string strFile = F.Tree.File("plain.txt");
    EXPECT_FALSE(pData->Mount(strFile.c_str(), 0));                // a file
    EXPECT_FALSE(pData->Mount(F.Tree.Path("missing").c_str(), 0)); // no such directory
    std::string strDir = F.Tree.Dir("Dir");
    ASSERT_TRUE(pData->Mount(strDir.c_str(), RK_MOUNT_NO_WATCH));
    // The same directory is mounted once in the whole tree.
    ASSERT_TRUE(F.Root->CreateDirectory("other"));
    // The folder "other" is empty and could take a mount. The refusal comes from the directory
    // already being mounted under "data", and the mount list stays at one entry.
    EXPECT_FALSE(F.Root->FindChildFolder("other")->Mount(strDir.c_str(), 0));
    EXPECT_EQ(F.System->GetMountList().size(), 1u);

    std::string strUpper = strDir;
    std::transform(strUpper.begin(), strUpper.end(), strUpper.begin(), ::toupper);
    // A path that is not the mounted one is refused and leaves the mount in place, which the next
    // call needs. That call passes the whole path in upper case and still matches.
    EXPECT_FALSE(pData->Unmount(F.Tree.Path("else").c_str()));
    EXPECT_TRUE(pData->Unmount(strUpper.c_str()));
    EXPECT_EQ(static_cast<CRKVirtualFolder *>(pData)->GetMount(), nullptr);
    EXPECT_TRUE(F.System->GetMountList().empty());
    // A volume file that does not exist is not mounted.
    EXPECT_FALSE(pData->MountPack(F.Tree.Path("x.pak").c_str(), 0));
}

TEST(RKVirtualFolder, ListingGivesSubfoldersNewestFirstThenTheMount)
{
    SFixture F;
    ASSERT_TRUE(F.Root->CreateDirectory("data"));
    CRKFolder * pData = F.Root->FindChildFolder("data");
    ASSERT_TRUE(pData->CreateDirectory("one"));
    ASSERT_TRUE(pData->CreateDirectory("two"));
    // Mount below the subfolders by hand: the listing order is the child
    // order (virtual subfolders, then the mount).
    F.Tree.Dir("m");
    F.Tree.File("m/x.tex");
    // Mount refuses a folder that has subfolders, so the mounted folder is built directly and
    // appended as a child.
    CRKMountedFolder * pMount = g_RKNewObject<CRKMountedFolder>(F.Tree.Path("m").c_str(), RK_MOUNT_NO_WATCH);
    pMount->AddRef();
    ASSERT_TRUE(pData->AppendChild(pMount));
    // "*.*" also matches names without a dot, such as "two". The "." and ".." entries come from
    // the mounted directory, after the subfolders.
    EXPECT_EQ(ListAll(pData, "*.*"), (std::vector<std::string>{"two", "one", ".", "..", "x.tex"}));
    EXPECT_EQ(ListAll(pData, "*.tex"), (std::vector<std::string>{"x.tex"}));
    EXPECT_EQ(ListAll(pData, "o*"), (std::vector<std::string>{"one"}));
    EXPECT_TRUE(ListAll(pData, "nothing*").empty());
}

TEST(RKVirtualFolder, FileOperationsGoToTheMount)
{
    SFixture F;
    ASSERT_TRUE(F.Root->CreateDirectory("data"));
    CRKFolder * pData = F.Root->FindChildFolder("data");
    // With no mount there is nowhere to put a file, so creating, deleting and querying all fail.
    EXPECT_EQ(pData->CreateFile("a.txt", ERKFileCreate_CreateAlways, ERKFileAccess_Write, 0, 0, false), nullptr);
    EXPECT_FALSE(pData->DeleteFile("a.txt"));
    EXPECT_EQ(pData->GetFileAttributes("a.txt"), RK_ATTRIBUTES_UNKNOWN);
    ASSERT_TRUE(pData->Mount(F.Tree.Dir("m").c_str(), RK_MOUNT_NO_WATCH));
    IRKFileStream2 * pStream = pData->CreateFile("a.txt", ERKFileCreate_CreateAlways, ERKFileAccess_Write, 0, 0, false);
    ASSERT_NE(pStream, nullptr);
    // The stream is released before the file is looked for on disk and deleted.
    pStream->Release();
    EXPECT_TRUE(F.Tree.Exists("m/a.txt"));
    EXPECT_NE(pData->GetFileAttributes("A.TXT"), RK_ATTRIBUTES_UNKNOWN);
    EXPECT_TRUE(pData->DeleteFile("a.txt"));
    EXPECT_FALSE(F.Tree.Exists("m/a.txt"));
    // The physical path ends in a separator and uses backslashes throughout, so the expected text
    // is converted as a whole.
    std::string strExpected = F.Tree.Path("m") + "/";
    std::replace(strExpected.begin(), strExpected.end(), '/', '\\');
    EXPECT_STREQ(pData->GetPhysicalPath().GetText(), strExpected.c_str());
}
