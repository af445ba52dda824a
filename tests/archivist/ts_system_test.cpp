/*
 * Drives a CRKVirtualSystem through its public calls: volumes are created, found and removed,
 * files enter and leave the name map, folders are mounted, and a version control provider is set
 * and cleared. Each test builds its own system in a TRef, so no state passes between tests. The
 * file map tests create volume K4 first, because AddFile hangs its nodes below that volume's root;
 * they then call AddToFileMap and read the result back through FindInFileMap and the same-name
 * links. Volumes, map entries and mounts are enumerated alike: a start position goes in, calls
 * advance it, and null marks the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "archivist/ts_physicalfolder.h"
#include "archivist/ts_system.h"
#include "archivist/ts_virtualfolder.h"
#include "ts_vfstestsupport.h"

namespace
{
    // A file node below the volume #K4:'s root folder, so that it belongs
    // to the system; the root folder holds its reference.
    CTestFile * AddFile(CRKSystem & a_System, const char * a_pcName, bool a_bPacked, const char * a_pcFolder = "#K4:")
    {
        // The volume must have been created before this call. Its first child is the root folder
        // that receives the file.
        CRKVolume * pVolume = a_System.FindVolume(a_pcFolder);
        CRKFolder * pRoot   = pVolume->GetFirstChildFolder();
        // The attribute decides which part of a same-name chain the file joins later: packed files
        // stand behind disk files.
        CTestFile * pFile   = g_RKNewObject<CTestFile>(a_pcName, a_bPacked ? RKFILE_ATTRIBUTE_PACKED : 0x20u);
        pFile->AddRef();
        // Files with equal names share a folder here: the map does not care.
        pRoot->AppendChild(pFile);
        // The caller gets a borrowed pointer. It stays usable while the root folder keeps the
        // file, even after the file has left the file map.
        return pFile;
    }

    // Starts at the map's entry for the name and follows the same-name links, so the result is in
    // chain order. The limit of 16 turns a chain that loops back on itself into a failed
    // comparison instead of an endless test.
    std::vector<CRKFile *> Chain(CRKSystem & a_System, const char * a_pcName)
    {
        std::vector<CRKFile *> Files;
        for (CRKFile * pFile = a_System.FindInFileMap(a_pcName); pFile && Files.size() < 16;
             pFile           = pFile->GetNextSameNameFile())
            Files.push_back(pFile);
        return Files;
    }
} // namespace

TEST(RKSystem, CreateVolumeNamesItsRootFolder)
{
    TRef<CRKVirtualSystem> System;
    EXPECT_EQ(System->GetFirstVolumePosition(), nullptr);
    ASSERT_TRUE(System->CreateVolume("K4"));
    EXPECT_FALSE(System->CreateVolume("K4"));
    EXPECT_FALSE(System->CreateVolume("k4")); // names ignore case
    for (const char * pcBad : {"A:B", "", "a/b", "x*"})
        EXPECT_FALSE(System->CreateVolume(pcBad)) << pcBad;
    EXPECT_EQ(System->CountChildren(), 1u); // nothing left behind
    CRKVolume * pVolume = System->FindVolume("#K4:");
    ASSERT_NE(pVolume, nullptr);
    EXPECT_STREQ(pVolume->GetFirstChildFolder()->GetName().GetText(), "#K4:");
    EXPECT_EQ(pVolume->GetAttributes(), 0x10010u);
    // Zeroed first, so that a high part other than zero must have been written by the call.
    SRKFileTime Time{};
    EXPECT_TRUE(pVolume->GetCreationTime(Time));
    EXPECT_NE(Time.HighDateTime, 0u);
    EXPECT_EQ(System->GetFirstVolumePosition(), RK_POSITION_START);
}

TEST(RKSystem, EveryVolumeIsReachableByItsOwnName)
{
    TRef<CRKVirtualSystem> System;
    ASSERT_TRUE(System->CreateVolume("K4"));
    ASSERT_TRUE(System->CreateVolume("Tmp"));
    // FindVolume accepts a whole path and goes by its volume part; no /data folder has been
    // created in either volume.
    CRKVolume * pK4  = System->FindVolume("#K4:/data");
    CRKVolume * pTmp = System->FindVolume("#tmp:/data");
    ASSERT_NE(pTmp, nullptr);
    EXPECT_NE(pK4, pTmp);
    EXPECT_EQ(System->FindVolume("#None:/x"), nullptr);
    EXPECT_EQ(System->FindVolume("no volume"), nullptr);
    // Directories go to the volume the path names.
    EXPECT_TRUE(System->CreateDirectory("#Tmp:/only"));
    EXPECT_EQ(System->GetFileAttributes("#K4:/only"), RK_ATTRIBUTES_UNKNOWN);
    EXPECT_EQ(System->GetFileAttributes("#Tmp:/only"), 0x10010u);
    EXPECT_EQ(System->GetFileAttributes("#TMP:"), 0x10010u);

    // Enumeration in creation order, ending with a null position.
    void *        pPos = System->GetFirstVolumePosition();
    // GetNextVolumeInfo fills Info for the position it is given and moves the position on. With
    // two volumes the second success therefore already leaves null, and a third call has to fail.
    SRKVolumeInfo Info;
    ASSERT_TRUE(System->GetNextVolumeInfo(pPos, Info));
    EXPECT_STREQ(Info.Name.GetText(), "#K4:");
    ASSERT_TRUE(System->GetNextVolumeInfo(pPos, Info));
    EXPECT_STREQ(Info.Name.GetText(), "#Tmp:");
    EXPECT_EQ(pPos, nullptr);
    EXPECT_FALSE(System->GetNextVolumeInfo(pPos, Info));
    void * pBogus = &Info; // a position that names no volume
    EXPECT_FALSE(System->GetNextVolumeInfo(pBogus, Info));

    // From here the calls take the bare name Tmp, while FindVolume above was given the #tmp: form.
    EXPECT_TRUE(System->GetVolumeInfo("Tmp", Info));
    EXPECT_FALSE(System->GetVolumeInfo("Nope", Info));
    EXPECT_TRUE(System->SetCurrentVolume("tmp"));
    // The volume's own spelling comes back, not the caller's: tmp went in, #Tmp: comes out.
    EXPECT_STREQ(System->GetCurrentVolume().GetText(), "#Tmp:");
    // Tmp must still be the current volume at this point, or the next check could not see the
    // current volume being cleared.
    EXPECT_TRUE(System->RemoveVolume("Tmp"));
    EXPECT_STREQ(System->GetCurrentVolume().GetText(), ""); // cleared with the volume
    EXPECT_FALSE(System->RemoveVolume("Tmp"));
    EXPECT_FALSE(System->SetCurrentVolume("Tmp"));
}

TEST(RKSystem, FileMapHasFixedBucketsAndVariantKeys)
{
    TRef<CRKVirtualSystem> System;
    ASSERT_TRUE(System->CreateVolume("K4"));
    EXPECT_EQ(System->GetFileMapBucketCount(), 25013u);
    // The map key ignores case and the % with its digit before the extension. So texture%2.dds is
    // found as TEXTURE.dds and as texture%7.DDS, whereas the extension belongs to the key and
    // plain texture finds nothing.
    CTestFile * pFile = AddFile(*System.Get(), "texture%2.dds", false);
    EXPECT_TRUE(System->AddToFileMap(pFile));
    EXPECT_FALSE(System->AddToFileMap(pFile)); // a file is in its chain once
    EXPECT_EQ(System->FindInFileMap("TEXTURE.dds"), pFile);
    EXPECT_EQ(System->FindInFileMap("texture%7.DDS"), pFile);
    EXPECT_EQ(System->FindInFileMap("texture"), nullptr);
    EXPECT_EQ(System->GetFileMapCount(), 1u);
    bCString strOut;
    // The lookup goes by the key but returns the path with the file's real name, so %2 is back in
    // the result.
    ASSERT_TRUE(System->LookupCachedVirtualPath("texture.dds", strOut));
    EXPECT_STREQ(strOut.GetText(), "#K4:/texture%2.dds");
    EXPECT_FALSE(System->LookupCachedPhysicalPath("missing.dds", strOut));

    // Files outside the system and nameless files are refused.
    TRef<CTestFile> Loose("loose.dds", 0x20u);
    EXPECT_FALSE(System->AddToFileMap(Loose.Get()));
    EXPECT_FALSE(System->AddToFileMap(nullptr));
}

TEST(RKSystem, FileMapChainKeepsEveryPackedFile)
{
    TRef<CRKVirtualSystem> System;
    ASSERT_TRUE(System->CreateVolume("K4"));
    CTestFile * pPacked1 = AddFile(*System.Get(), "a.tex", true);
    CTestFile * pDisk1   = AddFile(*System.Get(), "a.tex", false);
    CTestFile * pDisk2   = AddFile(*System.Get(), "A.TEX", false);
    CTestFile * pPacked2 = AddFile(*System.Get(), "a.tex", true);
    // Traced through the four adds: Packed1 stands alone; Disk1 goes before it; Disk2 goes before
    // Disk1; Packed2 goes behind both disk files but before Packed1. A.TEX joins the same chain
    // because case is ignored.
    for (CTestFile * pFile : {pPacked1, pDisk1, pDisk2, pPacked2})
        ASSERT_TRUE(System->AddToFileMap(pFile));
    // Disk files first, newest first; then packed files, newest first.
    EXPECT_EQ(Chain(*System.Get(), "a.tex"), (std::vector<CRKFile *>{pDisk2, pDisk1, pPacked2, pPacked1}));
    EXPECT_EQ(pDisk2->GetNextSameName(), pDisk1);

    // The older volume's file is still found once the others are gone.
    EXPECT_TRUE(System->RemoveFromFileMap(pDisk1)); // the middle of the chain
    EXPECT_EQ(Chain(*System.Get(), "a.tex"), (std::vector<CRKFile *>{pDisk2, pPacked2, pPacked1}));
    // This removes the head of the chain, so the map's entry itself has to move on to the next
    // file. After Packed2 has gone too, the lookup must arrive at Packed1.
    EXPECT_TRUE(System->RemoveFromFileMap(pDisk2));
    EXPECT_TRUE(System->RemoveFromFileMap(pPacked2));
    EXPECT_EQ(System->FindInFileMap("a.tex"), pPacked1);
    EXPECT_FALSE(System->RemoveFromFileMap(pDisk2)); // not in the chain any more
    // Removing the last file must drop the name as well: the lookup, the count and the start
    // position all report an empty map.
    EXPECT_TRUE(System->RemoveFromFileMap(pPacked1));
    EXPECT_EQ(System->FindInFileMap("a.tex"), nullptr);
    EXPECT_EQ(System->GetFileMapCount(), 0u);
    EXPECT_EQ(System->GetFileMapStartPosition(), nullptr);
}

// Files take and leave a long chain of one name in any order; the chain
// stays what the rule gives (disk files newest first, then packed files
// newest first), and every file is in it once.
TEST(RKSystem, FileMapChainFollowsItsRuleThroughAnyAddsAndRemoves)
{
    TRef<CRKVirtualSystem> System;
    ASSERT_TRUE(System->CreateVolume("K4"));
    std::vector<CTestFile *> Files;
    // Both spellings reduce to one key, so all 60 files compete for a single chain. Every fourth
    // file is packed, which gives 15 packed and 45 disk files.
    for (int i = 0; i < 60; ++i)
        Files.push_back(AddFile(*System.Get(), i % 3 ? "same.dds" : "SAME%1.DDS", i % 4 == 0));
    std::vector<CRKFile *> Disk, Packed; // the model, newest first
    // A fixed seed makes each run repeat the same 2000 steps, so a reported step number can be
    // reproduced.
    std::uint32_t          u32Seed = 3;
    for (int iStep = 0; iStep < 2000; ++iStep)
    {
        u32Seed                        = u32Seed * 1103515245u + 12345u;
        // The file and the action come from higher bits, because the low bits of such a generator
        // repeat after short periods. In step 0 the seed becomes 3310558080: shifted by 8 and
        // taken modulo 60 it picks file 7, a disk file, and bit 20 is set, so the file is added.
        CTestFile *              pFile = Files[(u32Seed >> 8) % Files.size()];
        // This has to be a reference: the insert and erase below must change Disk or Packed
        // itself.
        std::vector<CRKFile *> & Model = pFile->IsPackedFile() ? Packed : Disk;
        // Looked up before the system is called, because it predicts the return value: an add
        // succeeds only for an absent file, a removal only for a present one.
        auto const               it    = std::find(Model.begin(), Model.end(), pFile);
        if ((u32Seed >> 20) % 2)
        {
            EXPECT_EQ(System->AddToFileMap(pFile), it == Model.end());
            if (it == Model.end())
                Model.insert(Model.begin(), pFile);
        }
        else
        {
            EXPECT_EQ(System->RemoveFromFileMap(pFile), it != Model.end());
            if (it != Model.end())
                Model.erase(it);
        }
        std::vector<CRKFile *> Expected = Disk;
        Expected.insert(Expected.end(), Packed.begin(), Packed.end());
        std::vector<CRKFile *> Actual;
        // At most 61 entries are collected, one more than there are files. A looping chain thus
        // ends the walk and fails the comparison.
        for (CRKFile * p = System->FindInFileMap("same.dds"); p && Actual.size() <= Files.size();
             p           = p->GetNextSameNameFile())
            Actual.push_back(p);
        // Stops at the first difference, since all later steps would build on a chain that no
        // longer matches the model.
        ASSERT_EQ(Actual, Expected) << "step " << iStep;
        // The count is of names, not files: up to 60 files in this chain still count as one.
        EXPECT_EQ(System->GetFileMapCount(), Expected.empty() ? 0u : 1u);
    }
}

TEST(RKSystem, FileMapEnumerationVisitsEveryChainOnce)
{
    TRef<CRKVirtualSystem> System;
    ASSERT_TRUE(System->CreateVolume("K4"));
    std::vector<CRKFile *> Added;
    for (int i = 0; i < 300; ++i)
    {
        // The names all differ, so each file forms a chain of its own and the entries can be
        // compared directly with the files added.
        std::string strName = "file" + std::to_string(i) + ".bin";
        CTestFile * pFile   = AddFile(*System.Get(), strName.c_str(), false);
        ASSERT_TRUE(System->AddToFileMap(pFile));
        Added.push_back(pFile);
    }
    std::vector<CRKFile *> Seen;
    void *                 pPos = System->GetFileMapStartPosition();
    ASSERT_EQ(pPos, RK_POSITION_START);
    while (CRKFile * pFile = System->GetNextFileMapEntry(pPos))
        Seen.push_back(pFile);
    EXPECT_EQ(pPos, nullptr);
    // The test asks for no particular order, so both lists are sorted before comparing. A file
    // visited twice or left out still makes them differ.
    std::sort(Seen.begin(), Seen.end());
    std::sort(Added.begin(), Added.end());
    EXPECT_EQ(Seen, Added);
}

TEST(RKSystem, MountPositionsCountFromTwo)
{
    TRef<CRKVirtualSystem> System;
    CDataTree              Tree;
    ASSERT_TRUE(System->CreateVolume("K4"));
    EXPECT_EQ(System->GetFirstMountPosition(), nullptr);
    for (const char * pcName : {"a", "b", "c"})
    {
        ASSERT_TRUE(System->CreateDirectory(bCString("#K4:/") + pcName));
        ASSERT_TRUE(System->MountAt(bCString("#K4:/") + pcName, Tree.Dir(pcName).c_str(), RK_MOUNT_NO_WATCH));
    }
    void *                      pPos = System->GetFirstMountPosition();
    SRKMountInfo                Info;
    std::vector<std::uintptr_t> Positions;
    std::vector<std::string>    Paths;
    // The position is recorded after the call has advanced it. The last mount is therefore
    // returned with the position already null, and it takes one more call to end the loop.
    while (System->GetNextMountInfo(pPos, Info))
    {
        Positions.push_back(reinterpret_cast<std::uintptr_t>(pPos));
        Paths.push_back(Info.VirtualPath.GetText());
    }
    // After mount a the position is 2, after b it is 3, and after c it is null.
    EXPECT_EQ(Positions, (std::vector<std::uintptr_t>{2, 3, 0}));
    EXPECT_EQ(Paths, (std::vector<std::string>{"#K4:/a/", "#K4:/b/", "#K4:/c/"}));
    // Far beyond the three mounts, so the call must refuse it.
    void * pFar = reinterpret_cast<void *>(std::uintptr_t(50));
    EXPECT_FALSE(System->GetNextMountInfo(pFar, Info));
    // Removing the volume takes its mounts out of the list.
    EXPECT_TRUE(System->RemoveVolume("K4"));
    EXPECT_TRUE(System->GetMountList().empty());
}

TEST(RKSystem, VersionControlProviderIsSetOnce)
{
    // Declared before System and so destroyed after it: the system still holds a pointer to Second
    // when the test ends.
    struct CProvider : IRKVersionControlProvider2
    {
        bool HandleVersionControlAction(const SRKVersionControlAction &) override { return true; }
    } First, Second;
    TRef<CRKVirtualSystem> System;
    EXPECT_FALSE(System->SetVersionControlProvider(nullptr));
    EXPECT_TRUE(System->SetVersionControlProvider(&First));
    EXPECT_FALSE(System->SetVersionControlProvider(&Second));
    // Only the provider that is set can clear the slot; afterwards another one may take it.
    EXPECT_FALSE(System->ClearVersionControlProvider(&Second));
    EXPECT_TRUE(System->ClearVersionControlProvider(&First));
    EXPECT_TRUE(System->SetVersionControlProvider(&Second));
    EXPECT_EQ(System->GetVersionControlProvider(), &Second);
}
