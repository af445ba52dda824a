/*
 * Drives the archivist module through its public interface: reference counts, path handling,
 * mounts, finds, the name cache, queued file access and statistics. Many tests build an SModule,
 * which takes a reference from RKArchivist_QueryModule, mounts a temporary tree at #K4:/data and
 * gives the reference back in its destructor. The process has one module object while a reference
 * is held, so a test that kept one would pass its volumes and mounts on to the next. The
 * file-access manager and the statistics are process-wide as well, hence the Shutdown and
 * DropPending calls around some tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>
#include <unistd.h>

#include "archivist/ts_fileaccess.h"
#include "archivist/ts_filestream.h"
#include "archivist/ts_findfile.h"
#include "archivist/ts_iostatistics.h"
#include "archivist/ts_module.h"
#include "archivist/ts_packedvolume.h"
#include "archivist/ts_physicalfolder.h"
#include "archivist/ts_virtualfolder.h"
#include "support/ts_scopedenv.h"
#include "support/ts_threads.h"
#include "ts_vfstestsupport.h"

namespace
{
    // The module of this test process with #K4:/data mounted on
    // <tree>/data (unwatched) and #K4:/virt a plain virtual folder.
    struct SModule
    {
        // The order matters: the volume has to exist before its directories, and the mount needs
        // both the virtual directory and the folder on disk. EXPECT is used because the ASSERT
        // macros return from the function, which a constructor does not allow.
        SModule()
        {
            Module = RKArchivist_QueryModule();
            EXPECT_NE(Module, nullptr);
            Tree.Dir("data");
            EXPECT_TRUE(Module->CreateVolume("K4"));
            EXPECT_TRUE(Module->CreateDirectoryA("#K4:/data"));
            EXPECT_TRUE(Module->CreateDirectoryA("#K4:\\virt"));
            // Without a watcher, changes made on disk directly stay unseen until a sync;
            // CacheMapThroughTheModule depends on that.
            EXPECT_TRUE(Module->MountDirectory("#K4:/data", Tree.Path("data").c_str(), RK_MOUNT_NO_WATCH));
        }
        // The body runs before the members are destroyed, so the module lets go of the mount while
        // the folder of Tree still exists.
        ~SModule() { Module->Release(); }
        // The form in which the module reports the mounted folder: backslashes throughout and one
        // at the end. A tree at /tmp/t gives "\tmp\t\data\".
        std::string PhysicalData() const
        {
            std::string strPath = Tree.Path("data") + "/";
            std::replace(strPath.begin(), strPath.end(), '/', '\\');
            return strPath;
        }
        CDataTree            Tree;
        IRKModuleArchivist * Module = nullptr;
    };

    // Records how an asynchronous request was answered. The members are atomic because the
    // file-access thread writes them while the test thread polls. The descriptor carries the raw
    // address of the log, so the log must outlive its request.
    struct SReadLog
    {
        std::atomic<int>  Calls{0};
        std::atomic<bool> bGotStream{false};

        static void OnRead(IRKFileStream2 * a_pStream, std::uintptr_t a_UserData, const bCString &)
        {
            SReadLog * pLog = reinterpret_cast<SReadLog *>(a_UserData);
            // Stored before the count is raised, so a thread that has seen the new count also sees
            // the matching bGotStream.
            pLog->bGotStream.store(a_pStream != nullptr);
            pLog->Calls.fetch_add(1);
        }
        SRKAsynFileReadDesc Desc()
        {
            SRKAsynFileReadDesc Desc;
            Desc.ReadCallback = &SReadLog::OnRead;
            Desc.UserData     = reinterpret_cast<std::uintptr_t>(this);
            return Desc;
        }
    };

    // Reads once, at most 63 bytes, and builds the string from the returned count, so an empty or
    // short file gives just its own bytes. Longer content is cut.
    std::string Text(IRKFileStream2 * a_pStream)
    {
        char  acBuffer[64] = {};
        TSU32 Read         = a_pStream->Read(acBuffer, sizeof(acBuffer) - 1);
        return std::string(acBuffer, Read);
    }
} // namespace

TEST(RKModule, QueryReturnsOneObjectWithAReferencePerCall)
{
    // Each query adds a reference to the same object: two queries make 2, AddRef answers 3 and
    // Release answers 2 again.
    IRKModuleArchivist * pFirst  = RKArchivist_QueryModule();
    IRKModuleArchivist * pSecond = RKArchivist_QueryModule();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst, pSecond);
    EXPECT_EQ(pFirst->AddRef(), 3u);
    EXPECT_EQ(pFirst->Release(), 2u);

    void * pOut = nullptr;
    // A successful QueryInterface adds a reference, which the Release after it gives back. The
    // refused request further down adds none and clears pOut.
    EXPECT_EQ(pFirst->QueryInterface(IID_IRKModuleArchivist, &pOut), 0x10000000u);
    EXPECT_EQ(pOut, pFirst);
    pFirst->Release();
    EXPECT_EQ(pFirst->QueryInterface(IID_IRKUnknown, &pOut), 0x10000000u);
    pFirst->Release();
    EXPECT_EQ(pFirst->QueryInterface(IID_IRKFileSystemNode2, &pOut), 0x0FFFFFFFu);
    EXPECT_EQ(pOut, nullptr);
    // The root answers the node interface.
    IRKFileSystemNode2 * pRoot = pFirst->GetRootNode();
    ASSERT_NE(pRoot, nullptr);
    EXPECT_EQ(pRoot->GetAttributes(), 0x10010u);
    // The answer 1 also proves the balance so far: the two interface queries were paid back, and
    // GetRootNode did not raise the module's count.
    EXPECT_EQ(pSecond->Release(), 1u);
    EXPECT_EQ(pFirst->Release(), 0u);
    // A query after the module ended makes a new one.
    IRKModuleArchivist * pThird = RKArchivist_QueryModule();
    ASSERT_NE(pThird, nullptr);
    EXPECT_EQ(pThird->Release(), 0u);
}

TEST(RKModule, InterfaceIdentifiersHaveTheirWindowsLayout)
{
    const struct
    {
        RKGUID ID;
        TSU8   Bytes[16];
    } Cases[] = {
        {IID_IRKUnknown,
         {0x57, 0xC6, 0xF9, 0x69, 0x5E, 0xE2, 0x8F, 0x45, 0xB9, 0x95, 0x29, 0x4B, 0x2D, 0x9A, 0x55, 0x29}},
        {IID_IRKFileSystemNode2,
         {0x4C, 0xF3, 0xB8, 0x60, 0x47, 0x18, 0x4B, 0x41, 0x80, 0x72, 0xE8, 0x88, 0x34, 0xB3, 0xAD, 0x08}},
        {IID_IRKModuleArchivist,
         {0xAF, 0x0A, 0x2E, 0x84, 0x83, 0xC8, 0x09, 0x4B, 0xBF, 0x9F, 0x58, 0x1C, 0x13, 0x4B, 0x04, 0x7E}},
    };
    for (const auto & Case : Cases)
    {
        TSU8 Bytes[16];
        // The raw memory is compared, not the field values, so field order, padding and the byte
        // order of the integer fields all count. Code that exchanges identifiers as 16 bytes
        // depends on this layout.
        std::memcpy(Bytes, &Case.ID, 16);
        EXPECT_EQ(std::memcmp(Bytes, Case.Bytes, 16), 0) << std::hex << Case.ID.Data1;
    }
}

TEST(RKModule, VolumesAndPositions)
{
    IRKModuleArchivist * pModule = RKArchivist_QueryModule();
    // A null position means there is nothing to walk; callers test for it before asking for the
    // first entry.
    EXPECT_EQ(pModule->GetFirstVolumePosition(), nullptr);
    EXPECT_EQ(pModule->GetFirstMountPosition(), nullptr);
    EXPECT_STREQ(pModule->GetCurrentVolume().GetText(), "");
    ASSERT_TRUE(pModule->CreateVolume("K4"));
    EXPECT_FALSE(pModule->CreateVolume("K4"));
    // The colon ends the volume name in a path such as "#K4:/data", so a name cannot contain one.
    EXPECT_FALSE(pModule->CreateVolume("A:B"));
    EXPECT_EQ(pModule->GetFirstVolumePosition(), RK_POSITION_START);
    SRKVolumeInfo Info;
    // The preset text shows that GetVolumeInfo can succeed without writing the name; a caller must
    // not expect to find it filled in.
    Info.Name = "untouched";
    EXPECT_TRUE(pModule->GetVolumeInfo("K4", Info));
    EXPECT_STREQ(Info.Name.GetText(), "untouched");
    // Only the volume part of the path is used. "anything" does not exist, the call still
    // succeeds, and what is kept is "#K4:" with its marks.
    EXPECT_TRUE(pModule->SetCurrentVolume("#K4:/anything"));
    EXPECT_STREQ(pModule->GetCurrentVolume().GetText(), "#K4:");
    EXPECT_TRUE(pModule->RemoveVolume("K4"));
    EXPECT_EQ(pModule->GetFirstVolumePosition(), nullptr);
    pModule->Release();
}

TEST(RKModule, TraversalIsRefusedEverywhere)
{
    SModule M;
    // This file lies beside the mounted folder, one level above it. It has to exist, or a ".."
    // that took effect would look the same as a missing file. in.txt does the same for the paths
    // that stay inside the mount.
    M.Tree.File("secret.txt", "secret");
    M.Tree.File("data/in.txt", "in");
    // The forms covered are a parent step, alone, at the end or behind a folder name, a "." step,
    // an empty step after a folder or right after the volume, and a colon inside a name, with or
    // without a backslash after it.
    const char * Bad[] = {
        "#K4:/data/../secret.txt",        "#K4:/data/./in.txt", "#K4:/data//in.txt", "#K4:/data/C:\\x",
        "#K4:/data/sub/../../secret.txt", "#K4:/data/..",       "#K4://data/in.txt", "#K4:/data/a:b"};
    for (const char * pcPath : Bad)
    {
        SCOPED_TRACE(pcPath);
        EXPECT_EQ(M.Module->CreateFileA(pcPath, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr),
                  nullptr);
        EXPECT_EQ(M.Module->CreateFileA(pcPath, ERKFileCreate_CreateAlways, ERKFileAccess_Write, 0, 0, nullptr),
                  nullptr);
        EXPECT_EQ(M.Module->GetFileAttributesA(pcPath), RK_ATTRIBUTES_UNKNOWN);
        EXPECT_FALSE(M.Module->PathExists(pcPath));
        EXPECT_FALSE(M.Module->DeleteFileA(pcPath));
        EXPECT_FALSE(M.Module->CreateDirectoryA(pcPath));
        EXPECT_FALSE(M.Module->RemoveDirectoryA(pcPath));
        // The source here and the target of the move below are sound paths, so the bad path is
        // what the refusal must come from.
        EXPECT_FALSE(M.Module->CopyFileA("#K4:/data/in.txt", pcPath, false));
        EXPECT_FALSE(M.Module->MoveFileA(pcPath, "#K4:/data/moved.txt", false));
        bCString strOut;
        EXPECT_FALSE(M.Module->VirtualToPhysicalPath(pcPath, strOut));
        SRKFileFind Find;
        EXPECT_EQ(M.Module->FindFirstFileA(bCString(pcPath) + "/*", Find), nullptr);
    }
    // The path has 16 characters, then a NUL, then "/x", which makes 19. The length is given here
    // and again in the next line because a plain C string would end at the NUL and name in.txt,
    // which exists.
    std::string strNul("#K4:/data/in.txt\0/x", 19);
    EXPECT_EQ(M.Module->GetFileAttributesA(bCString(strNul.c_str(), 19)), RK_ATTRIBUTES_UNKNOWN);
    // The calls above included deletes, moves and overwriting creates, so the disk is checked as
    // well as the return values.
    EXPECT_TRUE(M.Tree.Exists("secret.txt"));
    EXPECT_TRUE(M.Tree.Exists("data/in.txt"));
    EXPECT_FALSE(M.Tree.Exists("data/moved.txt"));
    // The sound path still works, in either separator and with one trailing
    // separator.
    EXPECT_NE(M.Module->GetFileAttributesA("#K4:\\data\\in.txt"), RK_ATTRIBUTES_UNKNOWN);
    EXPECT_TRUE(M.Module->PathExists("#K4:/data/"));
    EXPECT_TRUE(M.Module->PathExists("#K4:"));
}

TEST(RKModule, CreateFileFallbackOrder)
{
    SModule M;
    M.Tree.File("data/a.txt", "virtual");
    std::string strAbsolute = M.Tree.File("abs.txt", "absolute");

    // The virtual path is in upper case and the file on disk in lower case: names below a mount
    // are matched without regard to case.
    IRKFileStream2 * pStream =
        M.Module->CreateFileA("#K4:/DATA/A.TXT", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr);
    ASSERT_NE(pStream, nullptr);
    EXPECT_EQ(Text(pStream), "virtual");
    pStream->Release();
    // An absolute physical path opens the file directly.
    pStream = M.Module->CreateFileA(strAbsolute.c_str(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr);
    ASSERT_NE(pStream, nullptr);
    EXPECT_EQ(Text(pStream), "absolute");
    pStream->Release();

    // A relative path of the working folder that no volume holds is opened
    // physically; a path of the tree never is.
    // The working folder is the process's again when the test ends, before
    // the tree goes.
    CScopedCurrentFolder const Current;
    // Relative physical paths are resolved against the working folder, so the files below are
    // reachable by their bare names from here on.
    ASSERT_EQ(::chdir(M.Tree.Path("").c_str()), 0);
    M.Tree.File("rel.txt", "relative");
    // Real folders named like volumes are laid in the working folder. If a virtual path fell
    // through to the physical open, "#K4:/virt/x.txt" would be found there and read "escaped". K4
    // is a volume without that file, K9 is no volume at all, and both must give null.
    M.Tree.Dir("#K4:");
    M.Tree.Dir("#K4:/virt");
    M.Tree.File("#K4:/virt/x.txt", "escaped");
    M.Tree.Dir("#K9:");
    M.Tree.File("#K9:/x.txt", "escaped");
    pStream = M.Module->CreateFileA("rel.txt", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr);
    ASSERT_NE(pStream, nullptr);
    EXPECT_EQ(Text(pStream), "relative");
    pStream->Release();
    EXPECT_EQ(M.Module->CreateFileA("#K9:/x.txt", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr),
              nullptr);
    EXPECT_EQ(M.Module->CreateFileA("#K4:/virt/x.txt", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr),
              nullptr);
    EXPECT_EQ(M.Module->CreateFileA("missing.txt", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr),
              nullptr);

    // The packed-volume code lends its services: an asynchronous request
    // gets a lazy stream at once, and pack files can be built.
    SRKAsynFileReadDesc Desc;
    IRKFileStream2 *    pLazy =
        M.Module->CreateFileA("#K4:/data/a.txt", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, &Desc);
    EXPECT_NE(pLazy, nullptr);
    if (pLazy)
        pLazy->Release();
    // The asynchronous request brings up the file-access thread, so it is stopped here, before the
    // tree is removed and the working folder restored.
    CRKFileAccessManager::Shutdown();
    IRKPackedVolume2 * pPack = M.Module->CreatePackFile();
    EXPECT_NE(pPack, nullptr);
    if (pPack)
        pPack->Release();
    EXPECT_FALSE(M.Module->MountPackFile("#K4:/virt", M.Tree.Path("x.pak").c_str(), 0));
}

TEST(RKModule, SplitAndMakeVirtualPaths)
{
    SModule  M;
    bCString strVolume, strDir, strName, strExt;
    // The parts keep their marks: the volume its "#" and ":", the folder both slashes, the
    // extension its dot. Joined without anything between them they give the path again, which is
    // what MakeVirtualPath does below.
    M.Module->SplitVirtualPath("#K4:/data/raw/a.tex", &strVolume, &strDir, &strName, &strExt);
    EXPECT_STREQ(strVolume.GetText(), "#K4:");
    EXPECT_STREQ(strDir.GetText(), "/data/raw/");
    EXPECT_STREQ(strName.GetText(), "a");
    EXPECT_STREQ(strExt.GetText(), ".tex");
    // Null skips a part. strDir still holds "/data/raw/" from the call above, so this also shows
    // that a part the path lacks is emptied.
    M.Module->SplitVirtualPath("noext", nullptr, &strDir, &strName, nullptr);
    EXPECT_STREQ(strDir.GetText(), "");
    EXPECT_STREQ(strName.GetText(), "noext");
    strName = "kept";
    // An empty path, in contrast, leaves the outputs as they were.
    M.Module->SplitVirtualPath("", nullptr, nullptr, &strName, nullptr);
    EXPECT_STREQ(strName.GetText(), "kept");

    bCString strOut;
    bCString strV("#K4:"), strD("/data/raw/"), strN("a"), strE(".tex");
    M.Module->MakeVirtualPath(strOut, &strV, &strD, &strN, &strE);
    EXPECT_STREQ(strOut.GetText(), "#K4:/data/raw/a.tex");
    M.Module->MakeVirtualPath(strOut, nullptr, nullptr, &strN, &strE);
    EXPECT_STREQ(strOut.GetText(), "a.tex");

    // The steps are resolved as text; neither x nor y exists on disk. The module's file calls
    // refuse such a path, so a caller that accepts them has to canonicalize first.
    M.Module->PathCanonicalize("#K4:/data/x/../y/./z.tex", strOut);
    EXPECT_STREQ(strOut.GetText(), "#K4:/data/y/z.tex");
    bCString strPath("a\\b/");
    // The folder form has forward slashes and one at the end; the physical file form has
    // backslashes and none at the end. The two calls turn "a\b/" into "a/b/" and then into "a\b".
    M.Module->PathMakeVirtualDirectory(strPath);
    EXPECT_STREQ(strPath.GetText(), "a/b/");
    M.Module->PathMakePhysicalFile(strPath);
    EXPECT_STREQ(strPath.GetText(), "a\\b");
}

TEST(RKModule, PhysicalAndVirtualPathsOfMounts)
{
    SModule  M;
    bCString strOut;
    // The mounted folder comes back with a trailing slash whether or not the input had one.
    ASSERT_TRUE(M.Module->PhysicalToVirtualPath(M.Tree.Path("data").c_str(), strOut));
    EXPECT_STREQ(strOut.GetText(), "#K4:/data/");
    ASSERT_TRUE(M.Module->PhysicalToVirtualPath((M.Tree.Path("data") + "/").c_str(), strOut));
    EXPECT_STREQ(strOut.GetText(), "#K4:/data/");
    // The mount is matched without regard to case and comes out in its virtual spelling,
    // "#K4:/data". The rest is carried over as text; sub/x.tex does not exist.
    ASSERT_TRUE(M.Module->PhysicalToVirtualPath(M.Tree.Path("DATA/sub/x.tex").c_str(), strOut));
    EXPECT_STREQ(strOut.GetText(), "#K4:/data/sub/x.tex");
    // "database" begins with "data", but a mount matches only up to a separator. A bare prefix
    // comparison would accept this path.
    EXPECT_FALSE(M.Module->PhysicalToVirtualPath(M.Tree.Path("database/x").c_str(), strOut));
    EXPECT_FALSE(M.Module->PhysicalToVirtualPath("/elsewhere", strOut));

    ASSERT_TRUE(M.Module->VirtualToPhysicalPath("#K4:/data/sub/x.tex", strOut));
    EXPECT_EQ(std::string(strOut.GetText()), M.PhysicalData() + "sub\\x.tex");
    EXPECT_FALSE(M.Module->VirtualToPhysicalPath("#K4:/virt/x.tex", strOut)); // no place on disk
    EXPECT_FALSE(M.Module->VirtualToPhysicalPath("#K7:/x", strOut));

    SRKMountInfo Info;
    ASSERT_TRUE(M.Module->GetMountInfo("#K4:/data", Info));
    // No trailing slash here, while the walk over the mounts below reports the same mount as
    // "#K4:/data/". Code that compares the two must allow for that.
    EXPECT_STREQ(Info.VirtualPath.GetText(), "#K4:/data");
    EXPECT_EQ(std::string(Info.PhysicalPath.GetText()), M.PhysicalData());
    EXPECT_FALSE(M.Module->GetMountInfo("#K4:/nothing", Info));
    void * pPos = M.Module->GetFirstMountPosition();
    ASSERT_TRUE(M.Module->GetNextMountInfo(pPos, Info));
    EXPECT_STREQ(Info.VirtualPath.GetText(), "#K4:/data/");
    // The walk moves the position on and sets it to null after the last mount, which ends a
    // caller's loop.
    EXPECT_EQ(pPos, nullptr);

    // Unmounting with the other separator form.
    EXPECT_TRUE(M.Module->UnmountDirectory("#K4:\\data"));
    EXPECT_EQ(M.Module->GetFirstMountPosition(), nullptr);
    EXPECT_FALSE(M.Module->PhysicalToVirtualPath(M.Tree.Path("data").c_str(), strOut));
}

TEST(RKModule, FindsListTheMountAndSurviveUnmounting)
{
    SModule M;
    // b is made first and a is still expected first, so the find does not follow the order of
    // creation.
    M.Tree.File("data/b.tex");
    M.Tree.File("data/a.tex");
    SRKFileFind   Find;
    CRKFindFile * pFind = M.Module->FindFirstFileA("#K4:/data/*.tex", Find);
    ASSERT_NE(pFind, nullptr);
    EXPECT_STREQ(Find.FileName.GetText(), "a.tex");
    EXPECT_EQ(std::string(Find.PhysicalPath.GetText()), M.PhysicalData() + "a.tex");
    // The tree changes under the find: it holds on to what it walks.
    EXPECT_TRUE(M.Module->UnmountDirectory("#K4:/data"));
    EXPECT_TRUE(M.Module->FindNextFileA(pFind, Find));
    EXPECT_STREQ(Find.FileName.GetText(), "b.tex");
    EXPECT_FALSE(M.Module->FindNextFileA(pFind, Find));
    // A find that has run out still has to be closed, and closing it succeeds although its mount
    // is gone.
    EXPECT_TRUE(M.Module->FindClose(pFind));
    EXPECT_EQ(M.Module->FindFirstFileA("#K4:/data/*.tex", Find), nullptr);
    EXPECT_FALSE(M.Module->FindNextFileA(nullptr, Find));

    pFind = M.Module->FindFirstFileA("#K4:/*", Find);
    ASSERT_NE(pFind, nullptr);
    // FindFirstFileA already delivers an entry, so the list starts with it; a loop around
    // FindNextFileA alone would lose it.
    std::vector<std::string> Names{Find.FileName.GetText()};
    while (M.Module->FindNextFileA(pFind, Find))
        Names.push_back(Find.FileName.GetText());
    M.Module->FindClose(pFind);
    // The later folder comes first: SModule made data and then virt. data is still listed because
    // unmounting removed the mount and not the virtual folder.
    EXPECT_EQ(Names, (std::vector<std::string>{"virt", "data"}));
}

TEST(RKModule, SharedStreamCompressorAndProvider)
{
    SModule          M;
    IRKFileStream2 * pShared = M.Module->LockSharedMemoryStream();
    ASSERT_NE(pShared, nullptr);
    EXPECT_TRUE(M.Module->IsSharedMemoryStreamLocked());
    // The lock belongs to one user at a time and is not re-entrant: a second request gets null at
    // once, even on the same thread.
    EXPECT_EQ(M.Module->LockSharedMemoryStream(), nullptr);
    // Gives the stream some content, so that the size of 0 after the next lock proves it was
    // emptied.
    EXPECT_EQ(pShared->Write("abc", 3), 3u);
    M.Module->UnlockSharedMemoryStream();
    EXPECT_FALSE(M.Module->IsSharedMemoryStreamLocked());
    IRKFileStream2 * pAgain = M.Module->LockSharedMemoryStream();
    ASSERT_EQ(pAgain, pShared);
    SRKFileData Data{};
    ASSERT_TRUE(pAgain->GetFileInformation(Data));
    EXPECT_EQ(Data.FileSizeLow, 0u); // emptied when handed out
    M.Module->UnlockSharedMemoryStream();

    IRKCompressor2 * pCompressor = M.Module->GetCompressor();
    ASSERT_NE(pCompressor, nullptr);
    EXPECT_EQ(M.Module->GetCompressor(), pCompressor);

    struct CProvider : IRKVersionControlProvider2
    {
        bool HandleVersionControlAction(const SRKVersionControlAction & a_Action) override
        {
            // The answer depends on the action, so a refusal by the provider can be told apart
            // from the refusal when no provider is registered.
            return a_Action.Action == 1;
        }
    } First, Second;
    SRKVersionControlAction Action;
    Action.Action = 1;
    EXPECT_FALSE(M.Module->RequestVersionControlAction(Action));
    EXPECT_FALSE(M.Module->RegisterVersionControlProvider(nullptr));
    EXPECT_TRUE(M.Module->RegisterVersionControlProvider(&First));
    // There is room for one provider. A second is refused and does not replace the first, and only
    // the registered one can be taken out again.
    EXPECT_FALSE(M.Module->RegisterVersionControlProvider(&Second));
    EXPECT_TRUE(M.Module->RequestVersionControlAction(Action));
    Action.Action = 0;
    EXPECT_FALSE(M.Module->RequestVersionControlAction(Action)); // the provider's answer
    EXPECT_FALSE(M.Module->UnregisterVersionControlProvider(&Second));
    EXPECT_TRUE(M.Module->UnregisterVersionControlProvider(&First));
    EXPECT_TRUE(M.Module->RegisterVersionControlProvider(&Second));
}

TEST(RKModule, CacheMapThroughTheModule)
{
    SModule M;
    M.Tree.Dir("data/sub");
    // The map key drops the part from "%" up to the extension and ignores case, so this file is
    // found as "texture.dds". The path returned keeps the real name.
    M.Tree.File("data/sub/Texture%3.DDS");
    EXPECT_FALSE(M.Module->IsCacheEnabled());
    EXPECT_EQ(M.Module->GetFileMapStartPosition(), nullptr);
    // Enabling fills the map from the mounted folders: the file was made earlier and is found at
    // once.
    M.Module->EnableCache(true);
    EXPECT_TRUE(M.Module->IsCacheEnabled());
    bCString strOut;
    ASSERT_TRUE(M.Module->LookupCachedVirtualPath("texture.dds", strOut));
    EXPECT_STREQ(strOut.GetText(), "#K4:/data/sub/Texture%3.DDS");
    void * pPos = M.Module->GetFileMapStartPosition();
    ASSERT_NE(pPos, nullptr);
    IRKFileSystemNode2 * pNode = M.Module->GetNextFileMapNode(pPos);
    ASSERT_NE(pNode, nullptr);
    EXPECT_STREQ(pNode->GetName().GetText(), "Texture%3.DDS");
    // The second step gives null, as the map holds a single file so far.
    EXPECT_EQ(M.Module->GetNextFileMapNode(pPos), nullptr);
    // A file the module creates enters the map at once.
    IRKFileStream2 * pStream =
        M.Module->CreateFileA("#K4:/data/sub/new.bin", ERKFileCreate_CreateNew, ERKFileAccess_Write, 0, 0, nullptr);
    ASSERT_NE(pStream, nullptr);
    pStream->Release();
    EXPECT_TRUE(M.Module->LookupCachedPhysicalPath("NEW.bin", strOut));
    // A file made behind the module's back appears after a sync.
    M.Tree.File("data/sub/later.bin");
    // The mount is not watched, so nothing has told the map about the file yet.
    EXPECT_FALSE(M.Module->LookupCachedVirtualPath("later.bin", strOut));
    EXPECT_TRUE(M.Module->SyncCache("#K4:/data/sub"));
    EXPECT_TRUE(M.Module->LookupCachedVirtualPath("later.bin", strOut));
    // A plain virtual folder has no place on disk to read again, so there is nothing to sync.
    EXPECT_FALSE(M.Module->SyncCache("#K4:/virt"));
    M.Module->EnableCache(false);
    EXPECT_FALSE(M.Module->LookupCachedVirtualPath("texture.dds", strOut));
}

TEST(RKModuleThread, ShutdownWritesQueuedSavesThenStopsItsThreads)
{
    CRKFileAccessManager::Shutdown(); // nothing left from an earlier test of this process
    // The module is set up by hand here and not through SModule, because the test has to drop the
    // last reference itself and needs a watched mount.
    CDataTree Tree;
    Tree.Dir("data");
    Tree.File("data/in.txt", "input");
    // A thread started and joined first, so that helper threads of the
    // runtime (a sanitizer's) are among the threads before. Threads are told
    // apart by id: a thread of an earlier test that has ended may still be
    // listed now and gone later, which a count would take for a change.
    g_StartRuntimeThreads();
    const std::vector<int> ThreadsBefore = g_ThreadIds();

    IRKModuleArchivist * pModule = RKArchivist_QueryModule();
    ASSERT_NE(pModule, nullptr);
    ASSERT_TRUE(pModule->CreateVolume("K4"));
    ASSERT_TRUE(pModule->CreateDirectoryA("#K4:/data"));
    ASSERT_TRUE(pModule->MountDirectory("#K4:/data", Tree.Path("data").c_str(), 0));
    pModule->EnableCache(true); // the mount is watched from now on

    // With the module lock held, the file-access thread waits inside its
    // first request while the save is queued.
    SReadLog            Read;
    SRKAsynFileReadDesc ReadDesc = Read.Desc();
    SRKAsynFileReadDesc WriteDesc;
    // Taken before the first request, so the read cannot finish early and the save is sure to be
    // queued behind it. The lock is re-entrant, so the calls below still work on this thread.
    pModule->Lock();
    IRKFileStream2 * pRead =
        pModule->CreateFileA("#K4:/data/in.txt", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, &ReadDesc);
    IRKFileStream2 * pWrite =
        pModule->CreateFileA("#K4:/data/out.txt", ERKFileCreate_CreateAlways, ERKFileAccess_Write, 0, 0, &WriteDesc);
    ASSERT_NE(pRead, nullptr);
    ASSERT_NE(pWrite, nullptr);
    EXPECT_TRUE(CRKFileAccessManager::IsRunning());
    EXPECT_GE(g_CountThreadsSince(ThreadsBefore), 2); // file access and the watcher
    const std::string strSaved = "saved while shutting down";
    // The write is accepted in full while the file-access thread is held up, so the stream must
    // keep the bytes itself until it is closed.
    EXPECT_EQ(pWrite->Write(strSaved.data(), static_cast<TSU32>(strSaved.size())), strSaved.size());
    pWrite->Release(); // closed: the save is queued
    // Has to come before the Release below: shutdown waits for the queue to be worked off, and the
    // queued requests need the module lock.
    pModule->Unlock();

    // The last reference: the module shuts down. The save reached the disk,
    // the read was answered, and no thread of the module is left.
    pModule->Release();
    // Read without waiting: when Release returns, the queued save has to be on disk already.
    EXPECT_EQ(Tree.Read("data/out.txt"), strSaved);
    EXPECT_EQ(Read.Calls.load(), 1);
    EXPECT_FALSE(CRKFileAccessManager::IsRunning());
    // The threads have finished their work; the system removes them a moment
    // later.
    EXPECT_TRUE(g_WaitFor([&] { return g_CountThreadsSince(ThreadsBefore) == 0; }))
        << g_CountThreadsSince(ThreadsBefore) << " threads started by the test left: " << g_ThreadNames();
    // The stream outlives the module, since the test holds a reference of its own to it.
    pRead->Release();

    // A request after the module is gone fails; no module is made for it.
    SReadLog                    Late;
    CRKLazyBufferedFileStream * pLate =
        CRKLazyBufferedFileStream::Create(bCString("#K4:/data/in.txt"), ERKFileAccess_Read, Late.Desc());
    ASSERT_NE(pLate, nullptr);
    // A failed request calls back too, once and with a null stream, so a waiting caller is not
    // left hanging.
    EXPECT_TRUE(g_WaitFor([&] { return Late.Calls.load() == 1; }));
    EXPECT_FALSE(Late.bGotStream.load());
    pLate->Release();
    // Stops the thread the late request started, before the new module is made and before Late
    // goes out of scope.
    CRKFileAccessManager::Shutdown();
    IRKModuleArchivist * pFresh = RKArchivist_QueryModule();
    ASSERT_NE(pFresh, nullptr);
    EXPECT_EQ(pFresh->GetFirstVolumePosition(), nullptr); // a new module, made only now
    pFresh->Release();
}

TEST(RKModuleThread, LockKeepsOtherThreadsOutUntilUnlocked)
{
    SModule M;
    M.Tree.File("data/a.txt", "a");
    M.Module->Lock();
    M.Module->Lock(); // re-entrant for its owner
    EXPECT_NE(M.Module->GetFileAttributesA("#K4:/data/a.txt"), RK_ATTRIBUTES_UNKNOWN);
    std::atomic<bool> bDone{false};
    std::thread       Other(
        [&]
        {
            M.Module->GetFileAttributesA("#K4:/data/a.txt");
            bDone = true;
        });
    // Gives the other thread time to reach the lock. A slow machine can make the check below pass
    // too easily but cannot make it fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(bDone.load());
    M.Module->Unlock();
    // Two locks need two unlocks; after the first one this thread is still the owner.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(bDone.load()); // still held once
    M.Module->Unlock();
    // Joined only after the second unlock; earlier, both threads would wait for each other.
    Other.join();
    EXPECT_TRUE(bDone.load());
}

TEST(RKModule, StatisticsGiveFilesInsideVolumeFilesAVirtualPath)
{
    SModule           M;
    const std::string strData = M.PhysicalData(); // "\...\data\"
    // None of these files exist; the mapping works on the text. For "tex.pak\a\b.dds" the mount
    // gives "#K4:/data/", ".pak" is cut out and the separators are turned, which leaves
    // "tex/a/b.dds". The spelling is kept, so TEX stays TEX.
    struct
    {
        std::string  Physical;
        const char * Virtual;
    } const Cases[] = {
        {strData + "plain.txt", "#K4:/data/plain.txt"},
        {strData + "tex.pak\\a\\b.dds", "#K4:/data/tex/a/b.dds"},
        {strData + "TEX.PAK\\c.dds", "#K4:/data/TEX/c.dds"},
        {strData + "both.pak\\x.PAK\\y", "#K4:/data/both/x.PAK/y"}, // ".pak" is looked for first
        {strData + "sub\\deep.pak\\z", "#K4:/data/sub/deep/z"},
        {strData + "alone.pak", "#K4:/data/alone"},
        {"\\elsewhere\\out.pak\\a", ""}, // under no mount
    };
    CRKIOStatistics & Statistics = CRKIOStatistics::GetInstance();
    // The statistics are shared by the whole process: this drops what earlier tests left, and the
    // call at the end leaves nothing for later ones.
    Statistics.DropPending();
    for (const auto & Case : Cases)
        Statistics.Register(Case.Physical.c_str(), 1);
    std::vector<SRKFileStatistics> Records;
    M.Module->GetStatistics(Records);
    for (const auto & Case : Cases)
    {
        SCOPED_TRACE(Case.Physical);
        auto It = std::find_if(Records.begin(), Records.end(),
                               [&](const SRKFileStatistics & a_Record)
                               { return a_Record.PhysicalPath == bCString(Case.Physical.c_str()); });
        // Records are searched by physical path, so neither their order nor other entries matter.
        // The assertion has to come before It is used.
        ASSERT_NE(It, Records.end());
        EXPECT_STREQ(It->VirtualPath.GetText(), Case.Virtual);
    }
    Statistics.DropPending();
}
