/*
 * Runs the virtual file system wrapper against real files: the tests write through m_Folder to a
 * private disk folder and look at the same files through #K4:/data paths of m_System, or change
 * them there and check the disk. The fixture has the mount ready before a test body starts.
 * Shutdown takes the module with its mounts and open views away, so calls after it answer with
 * failure values until Startup and a new mount. Streams and pack builders are given back with
 * Release, while file views are closed by their address.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "archivist/ts_fileaccess.h"
#include "archivist/ts_filestream.h"
#include "archivist/ts_module.h"
#include "archivist/ts_packedvolume.h"
#include "archivist/ts_physicalfolder.h"
#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkwin.h"
#include "support/ts_threads.h"
#include "winframe/ts_mountedfolder.h"
#include "winframe/ts_testfolder.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // The wrapper of this test process with #K4:/data mounted on a private
    // folder (unwatched).
    class FXVirtualFileSystem : public CWFMountedFolderTest
    {
    };
} // namespace

TEST_F(FXVirtualFileSystem, BindsOnceAndFailsQuietlyAfterShutdown)
{
    // The fixture's object is the instance itself, so the address compared again after the
    // shutdown shows that GetInstance neither makes nor picks another one.
    EXPECT_EQ(&CFXVirtualFileSystem::GetInstance(), &m_System);
    m_Folder.Write("data/a.txt", "hello");
    EXPECT_EQ(m_System.GetFileSize(bCString("#K4:/data/a.txt")), 5u);
    EXPECT_TRUE(m_System.PathExists(bCString("#K4:/data/a.txt")));
    m_System.Shutdown();
    EXPECT_EQ(m_System.GetInterface(), nullptr);
    EXPECT_EQ(m_System.GetFileSize(bCString("#K4:/data/a.txt")), 0u);
    EXPECT_FALSE(m_System.PathExists(bCString("#K4:/data/a.txt")));
    // Failure is all bits set here, as with the Win32 call of the same name, and not 0 as for the
    // size.
    EXPECT_EQ(m_System.GetFileAttributesA(bCString("#K4:/data/a.txt")), 0xFFFFFFFFu);
    // Filled beforehand, so a failing call that cleared or overwrote its output would show.
    bCString strOut("kept");
    EXPECT_FALSE(m_System.PathGetFileExtension(bCString("#K4:/data/a.txt"), strOut));
    EXPECT_EQ(strOut, bCString("kept"));
    EXPECT_FALSE(m_System.MakeDir(bCString("#K4:/data/x")));
    EXPECT_FALSE(m_System.DeleteDir(bCString("#K4:/data")));
    TSU32 Size = 0;
    EXPECT_EQ(m_System.OpenFileView(bCString("#K4:/data/a.txt"), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0,
                                    0, Size, 0),
              nullptr);
    EXPECT_EQ(&CFXVirtualFileSystem::GetInstance(), &m_System); // never binds again
    EXPECT_EQ(m_System.GetInterface(), nullptr);
}

TEST_F(FXVirtualFileSystem, StartsAgainAfterShutdownWithAFreshModule)
{
    m_Folder.Write("data/a.txt", "hello");
    EXPECT_TRUE(m_System.Startup()); // held already: nothing changes
    m_System.Shutdown();
    ASSERT_EQ(m_System.GetInterface(), nullptr);
    ASSERT_TRUE(m_System.Startup());
    EXPECT_NE(m_System.GetInterface(), nullptr);
    // The module of the run before went with its last reference: no volume
    // or mount is left, and the new one mounts and reads as the first did.
    EXPECT_FALSE(m_System.PathExists(bCString("#K4:/data/a.txt")));
    // The fresh module knows no K4 volume, so volume, directory and mount are built up again in
    // this order before the path leads to the file.
    EXPECT_TRUE(m_System.CreateVolume(bCString("K4")));
    EXPECT_TRUE(m_System.CreateDirectoryA(bCString("#K4:/data")));
    ASSERT_TRUE(m_System.MountDirectory(bCString("#K4:/data"), m_Folder.Path("data"), RK_MOUNT_NO_WATCH));
    EXPECT_EQ(m_System.GetFileSize(bCString("#K4:/data/a.txt")), 5u);
}

TEST_F(FXVirtualFileSystem, ShutdownWritesAQueuedSaveAndEndsTheFileAccessThread)
{
    // A save handed to the module's file-access thread is on disk once the
    // wrapper has shut the module down, and that thread is gone.
    SRKAsynFileReadDesc Desc;
    // Desc is a local that stays in scope past Shutdown, so it outlives the queued save.
    IRKFileStream2 *    pSave = m_System.CreateFileA(bCString("#K4:/data/save.txt"), ERKFileCreate_CreateAlways,
                                                     ERKFileAccess_Write, 0, 0, &Desc);
    ASSERT_NE(pSave, nullptr);
    // Counted after the stream is open, when the file-access thread already runs: the count at the
    // end must be exactly one lower.
    const int         iThreadsRunning = g_CountThreads();
    const std::string strSaved        = "written before the module ended";
    EXPECT_EQ(pSave->Write(strSaved.data(), static_cast<TSU32>(strSaved.size())), strSaved.size());
    pSave->Release(); // closed: the save is queued
    m_System.Shutdown();
    // Read from the disk folder, since the wrapper has no module left to read through.
    EXPECT_EQ(m_Folder.Read("data/save.txt"), strSaved);
    // The thread has finished its work; the system removes it a moment later.
    EXPECT_TRUE(g_WaitFor([&] { return g_CountThreads() == iThreadsRunning - 1; })) << g_CountThreads();
}

TEST_F(FXVirtualFileSystem, PathOperations)
{
    bCString strOut;
    // A name without a dot is no failure: the call succeeds and the extension is empty.
    EXPECT_TRUE(m_System.PathGetFileExtension(bCString("#K4:/data/noext"), strOut));
    EXPECT_TRUE(strOut.IsEmpty());
    EXPECT_TRUE(m_System.PathGetFileExtension(bCString("#K4:/data/b.txt"), strOut));
    // The extension keeps its dot and the title has none, so "b" and ".txt" join to the file name
    // "b.txt".
    EXPECT_EQ(strOut, bCString(".txt"));
    EXPECT_TRUE(m_System.PathGetFileTitle(bCString("#K4:/data/b.txt"), strOut));
    EXPECT_EQ(strOut, bCString("b"));
    EXPECT_TRUE(m_System.PathGetFileName(bCString("#K4:/data/b.txt"), strOut));
    EXPECT_EQ(strOut, bCString("b.txt"));
    EXPECT_TRUE(m_System.PathGetRootDirectory(bCString("#K4:/data/b.txt"), strOut));
    // The result runs up to and including the last slash, so a file name can be appended directly.
    EXPECT_EQ(strOut, bCString("#K4:/data/"));
    // Changed in place: "./" drops out and "sub/../" cancels itself. Nothing here creates sub, so
    // the result doesn't depend on that folder existing.
    bCString strPath("#K4:/data/./sub/../b.txt");
    EXPECT_TRUE(m_System.PathCanonicalize(strPath));
    EXPECT_EQ(strPath, bCString("#K4:/data/b.txt"));
}

TEST_F(FXVirtualFileSystem, MakeDirAndDeleteDirBottomUp)
{
    // None of t, u and v exists yet: one call makes the whole chain.
    EXPECT_TRUE(m_System.MakeDir(bCString("#K4:/data/t/u/v")));
    // One file on each level, so the deletion has to empty v before u and u before t; a directory
    // that still has entries can't be removed.
    m_Folder.Write("data/t/f1", "1");
    m_Folder.Write("data/t/u/f2", "22");
    m_Folder.Write("data/t/u/v/f3", "333");
    EXPECT_TRUE(m_System.PathExists(bCString("#K4:/data/t/u/v/f3")));
    EXPECT_TRUE(m_System.DeleteDir(bCString("#K4:/data/t")));
    EXPECT_FALSE(m_System.PathExists(bCString("#K4:/data/t")));
    EXPECT_EQ(m_Folder.Read("data/t/f1"), "<missing>");
}

TEST_F(FXVirtualFileSystem, DeleteDirRefusesRootsMountPointsAndLinks)
{
    m_Folder.Write("data/keep.txt", "k");
    // The empty path, the bare volume and the mount point, the last two with and without a closing
    // slash. The file checked afterwards shows that nothing was deleted before the refusal.
    for (const char * pcPath : {"", "#K4:", "#K4:/", "#K4:/data", "#K4:/data/"})
        EXPECT_FALSE(m_System.DeleteDir(bCString(pcPath))) << pcPath;
    EXPECT_EQ(m_Folder.Read("data/keep.txt"), "k");

    // A link inside the tree is not followed.
    ::mkdir(m_Folder.Path("outside").GetText(), 0755);
    m_Folder.Write("outside/precious", "p");
    ::mkdir(m_Folder.Path("data/tree").GetText(), 0755);
    // An ASSERT, because without the link the checks below would pass without testing anything.
    ASSERT_EQ(::symlink(m_Folder.Path("outside").GetText(), m_Folder.Path("data/tree/link").GetText()), 0);
    m_Folder.Write("data/tree/own", "o");
    // The result is left unchecked on purpose of scope: what counts is that the tree's own file
    // goes and the link's target stays.
    m_System.DeleteDir(bCString("#K4:/data/tree"));
    EXPECT_EQ(m_Folder.Read("outside/precious"), "p");
    EXPECT_EQ(m_Folder.Read("data/tree/own"), "<missing>");
}

TEST_F(FXVirtualFileSystem, SizeAndTimesThroughAFind)
{
    m_Folder.Write("data/sized.bin", std::string(1234, 's'));
    EXPECT_EQ(m_System.GetFileSize(bCString("#K4:/data/sized.bin")), 1234u);
    // A missing file gives 0, the same as an empty one, so the size alone can't tell whether a
    // file exists.
    EXPECT_EQ(m_System.GetFileSize(bCString("#K4:/data/none.bin")), 0u);
    // Zeroed first, so a value other than 0 must come from the call. Null is passed for the times
    // that aren't wanted.
    SRKFileTime Modified{};
    EXPECT_TRUE(m_System.GetFileTimes(bCString("#K4:/data/sized.bin"), nullptr, &Modified, nullptr));
    EXPECT_NE(g_RKFileTimeToU64(Modified), 0u);
    EXPECT_FALSE(m_System.GetFileTimes(bCString("#K4:/data/none.bin"), nullptr, &Modified, nullptr));
}

TEST_F(FXVirtualFileSystem, RemountReplacesTheMount)
{
    ::mkdir(m_Folder.Path("other").GetText(), 0755);
    m_Folder.Write("other/o.txt", "o");
    // The caller doesn't unmount first; the path stays the same while the disk folder behind it
    // changes from data to other.
    EXPECT_TRUE(m_System.RemountDirectory(bCString("#K4:/data"), m_Folder.Path("other"), RK_MOUNT_NO_WATCH));
    EXPECT_TRUE(m_System.PathExists(bCString("#K4:/data/o.txt")));
}

TEST_F(FXVirtualFileSystem, PackChainNeedsAnExtensionAndAFirstVolume)
{
    // Three ways to fail: no extension, an extension that is only a dot, and a well-formed name
    // with no file behind it.
    EXPECT_FALSE(m_System.MountPackFileChain(bCString("#K4:/data"), m_Folder.Path("data"), 0));
    EXPECT_FALSE(m_System.MountPackFileChain(bCString("#K4:/data"), m_Folder.Path("pack."), 0));
    EXPECT_FALSE(m_System.MountPackFileChain(bCString("#K4:/data"), m_Folder.Path("missing.pak"), 0));
    // The position is handed to each step of the walk. A count of 1 shows that the refused chains
    // left no partial mount behind.
    void *       pPosition = m_System.GetFirstMountPosition();
    int          iMounts   = 0;
    SRKMountInfo Info;
    while (pPosition && m_System.GetNextMountInfo(pPosition, Info))
        ++iMounts;
    EXPECT_EQ(iMounts, 1); // only the folder mounted in SetUp
}

TEST_F(FXVirtualFileSystem, PackChainMountsNumberedVolumesUntilTheFirstGap)
{
    // data.pak, then data.p00 and data.p01 over it; data.p03 lies past the
    // missing data.p02 and is not mounted.
    struct SVolume
    {
        const char *                                       Name;
        std::vector<std::pair<const char *, const char *>> Files;
    } const Volumes[] = {
        {"packs/data.pak", {{"x.txt", "base"}, {"only.txt", "base only"}}},
        {"packs/data.p00", {{"x.txt", "p00"}}},
        {"packs/data.p01", {{"x.txt", "p01"}, {"new.txt", "p01 new"}}},
        {"packs/data.p03", {{"x.txt", "p03"}, {"late.txt", "past the gap"}}},
    };
    ::mkdir(m_Folder.Path("packs").GetText(), 0755);
    ::mkdir(m_Folder.Path("sources").GetText(), 0755);
    // Runs on across the volumes, so each packed file has a disk source of its own: 0 and 1 for
    // data.pak, 2 for data.p00, 3 and 4 for data.p01, 5 and 6 for data.p03. The texts for x.txt
    // thus never overwrite each other, whenever the builder reads them.
    int iSource = 0;
    for (const SVolume & Volume : Volumes)
    {
        IRKPackedVolume2 * pBuilder = m_System.CreatePackFile();
        ASSERT_NE(pBuilder, nullptr);
        for (const auto & File : Volume.Files)
        {
            std::string strSource = "sources/" + std::to_string(iSource++);
            m_Folder.Write(strSource.c_str(), File.second);
            EXPECT_TRUE(pBuilder->AddFile(bCString(File.first), m_Folder.Path(strSource.c_str()), 0, 0, 0));
        }
        EXPECT_TRUE(pBuilder->Save(m_Folder.Path(Volume.Name), SRKPackOptions()));
        pBuilder->Release();
    }
    // A directory apart from #K4:/data, so the names read below can come only from the packs.
    ASSERT_TRUE(m_System.CreateDirectoryA(bCString("#K4:/packs")));
    // Only the first volume is named; the numbered ones are found from its name.
    ASSERT_TRUE(m_System.MountPackFileChain(bCString("#K4:/packs"), m_Folder.Path("packs/data.pak"), 0));

    auto ReadText = [&](const char * a_pcPath)
    {
        IRKFileStream2 * pStream =
            m_System.CreateFileA(bCString(a_pcPath), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0, nullptr);
        if (!pStream)
            return std::string("<none>");
        char  acBuffer[64] = {};
        TSU32 Read         = pStream->Read(acBuffer, sizeof(acBuffer));
        // Released before returning, so no stream is still open when the packs are unmounted.
        pStream->Release();
        return std::string(acBuffer, Read);
    };
    // All four volumes hold x.txt: "p00" would mean a wrong order, "p03" that the gap was skipped.
    EXPECT_EQ(ReadText("#K4:/packs/x.txt"), "p01"); // the newest volume overrides
    EXPECT_EQ(ReadText("#K4:/packs/only.txt"), "base only");
    EXPECT_EQ(ReadText("#K4:/packs/new.txt"), "p01 new");
    EXPECT_EQ(ReadText("#K4:/packs/late.txt"), "<none>");
    // One call has to remove the whole chain. If only the top volume went, x.txt would still read
    // "p00".
    EXPECT_TRUE(m_System.UnmountPackFiles(bCString("#K4:/packs")));
    EXPECT_EQ(ReadText("#K4:/packs/x.txt"), "<none>");
}

TEST_F(FXVirtualFileSystem, FileViewsAreManagedByAddress)
{
    // With pages of 4096 bytes this ends inside the third page, so a size rounded up to whole
    // pages would be 12288 and not 10000.
    std::string strContent(10000, 'v');
    m_Folder.Write("data/view.bin", strContent);
    TSU32  Size   = 0;
    void * pFirst = m_System.OpenFileView(bCString("#K4:/data/view.bin"), ERKFileCreate_OpenExisting,
                                          ERKFileAccess_Read, 1, 0, 0, Size, 0);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(Size, 10000u);
    EXPECT_EQ(std::memcmp(pFirst, strContent.data(), Size), 0);
    TSU32  SecondSize = 0;
    // The same file opened again gets an address of its own; with a shared one, closing by address
    // couldn't tell the two views apart.
    void * pSecond    = m_System.OpenFileView(bCString("#K4:/data/view.bin"), ERKFileCreate_OpenExisting,
                                              ERKFileAccess_Read, 1, 0, 0, SecondSize, 0);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_NE(pSecond, pFirst);
    EXPECT_EQ(m_System.GetFileViewCount(), 2);
    EXPECT_TRUE(m_System.CloseFileView(pFirst));
    // A closed address is no longer known, and null never was: both are refused and the count
    // falls by one only, from 2 to 1.
    EXPECT_FALSE(m_System.CloseFileView(pFirst));
    EXPECT_FALSE(m_System.CloseFileView(nullptr));
    EXPECT_EQ(m_System.GetFileViewCount(), 1);

    // A writable view writes through to the file.
    TSU32  WriteSize = 0;
    char * pWrite    = static_cast<char *>(m_System.OpenFileView(
           bCString("#K4:/data/view.bin"), ERKFileCreate_OpenExisting, ERKFileAccess_ReadWrite, 3, 0, 0, WriteSize, 0));
    ASSERT_NE(pWrite, nullptr);
    // Seven bytes without the terminator, matching the seven compared on disk after the view is
    // closed.
    std::memcpy(pWrite, "WRITTEN", 7);
    EXPECT_TRUE(m_System.CloseFileView(pWrite));
    EXPECT_EQ(m_Folder.Read("data/view.bin").substr(0, 7), "WRITTEN");

    // Nothing to map: an empty file, an offset beyond the end, a missing file.
    m_Folder.Write("data/empty.bin", "");
    TSU32 EmptySize = 0;
    EXPECT_EQ(m_System.OpenFileView(bCString("#K4:/data/empty.bin"), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1,
                                    0, 0, EmptySize, 0),
              nullptr);
    TSU32 FarSize = 0;
    // The offset 1 << 20 is 1048576, far past the 10000 bytes of the file; the size comes back as
    // 0 along with the null.
    EXPECT_EQ(m_System.OpenFileView(bCString("#K4:/data/view.bin"), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1,
                                    0, 1 << 20, FarSize, 0),
              nullptr);
    EXPECT_EQ(FarSize, 0u);
    EXPECT_EQ(m_System.OpenFileView(bCString("#K4:/data/none.bin"), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1,
                                    0, 0, FarSize, 0),
              nullptr);

    // Shutting down unmaps what is left open.
    m_System.Shutdown();
    // pSecond was never closed, so one view was still open until the shutdown; its address must
    // not be used after that.
    EXPECT_EQ(m_System.GetFileViewCount(), 0);
}
