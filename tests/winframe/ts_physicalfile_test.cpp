/*
 * Exercises the physical file classes against real files in a temporary folder: streams, mappings,
 * searches, path splitting, directory trees and read-ahead. Each test builds its files through the
 * fixture's folder, calls the wrapper under test, and then compares return values, positions and
 * contents with figures worked out from what was written. The file system object is a singleton
 * shared by the tests, while the folder belongs to one test. Within a test the order of calls
 * matters, because file positions, search state and open mappings carry over from one check to the
 * next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "corekit/ts_rkwin.h"
#include "winframe/ts_physicalfile.h"
#include "winframe/ts_physicalfilesystem.h"
#include "winframe/ts_testfolder.h"

namespace
{
    // GoogleTest builds a new fixture object for each test, so m_Folder is new every time, while
    // m_System refers to the one instance that outlives them.
    class FXPhysical : public ::testing::Test
    {
    protected:
        CWFTestFolder           m_Folder;
        CFXPhysicalFileSystem & m_System = CFXPhysicalFileSystem::GetInstance();
    };

    // Counts what reaches the message-box sink while it lives.
    struct SBoxCounter
    {
        // Installing the sink hands back the one before it, which the destructor restores, so
        // nested counters must end in reverse order. The sink holds this object's address, so a
        // counter has to stay where it was made. m_iBoxes is declared before m_Previous and is
        // therefore zero before the sink can be called.
        SBoxCounter() : m_Previous(g_SetMessageBoxSink(bSMessageBoxSink{&Count, this})) {}
        ~SBoxCounter() { g_SetMessageBoxSink(m_Previous); }
        // A static member fits the plain callback signature; the object comes back through the
        // context pointer given at installation.
        static TSI32 Count(void * a_pContext, const char *, const char *, TSU32)
        {
            ++static_cast<SBoxCounter *>(a_pContext)->m_iBoxes;
            return 1;
        }
        int              m_iBoxes = 0;
        bSMessageBoxSink m_Previous;
    };
} // namespace

TEST_F(FXPhysical, FileWriteReadAndQueries)
{
    CFXPhysicalFile File(m_Folder.Path("data.txt"));
    EXPECT_FALSE(File.IsOpen());
    EXPECT_FALSE(File.Exists());
    EXPECT_TRUE(File.IsPhysical()); // no attributes, yet physical
    EXPECT_FALSE(File.IsDirectory());
    EXPECT_EQ(File.GetFileSize(), 0u);

    ASSERT_TRUE(File.Open(ERKFileCreate_CreateAlways, ERKFileAccess_ReadWrite, 3, FILE_ATTRIBUTE_NORMAL));
    // The count includes the line end: five characters and two more bytes make 7. ReadLine below
    // also counts 7 but hands back the text without the line end.
    EXPECT_EQ(File.WriteLine(bCString("hello")), 7u);
    // The cast selects the four-byte overload, which brings the file to 7 + 4 = 11 bytes.
    EXPECT_EQ(File.Write(static_cast<TSU32>(0xDEADBEEF)), 4u);
    EXPECT_EQ(File.GetFileSize(), 11u);
    EXPECT_TRUE(File.SetPosition(0, ERKFileSeek_Begin));
    bCString strLine;
    EXPECT_EQ(File.ReadLine(strLine), 7u);
    EXPECT_EQ(strLine, bCString("hello"));
    TSU32 u32Value = 0;
    EXPECT_EQ(File.Read(u32Value), 4u);
    EXPECT_EQ(u32Value, 0xDEADBEEFu);
    // An origin outside the accepted ones must give false, even with an offset of 0 that would be
    // valid from the beginning.
    EXPECT_FALSE(File.SetPosition(0, static_cast<ERKFileSeek>(3)));
    File.Close();

    EXPECT_TRUE(File.Exists());
    EXPECT_TRUE(File.IsPhysical());
    EXPECT_FALSE(File.IsDirectory());
    // The size is still available after Close, so it cannot depend on an open stream.
    EXPECT_EQ(File.GetFileSize(), 11u);
    SRKFileTime Modified{};
    EXPECT_TRUE(File.GetModificationTime(Modified));
    EXPECT_NE(g_RKFileTimeToU64(Modified), 0u);
    EXPECT_EQ(File.GetFileName(), bCString("data.txt"));
    EXPECT_EQ(File.GetFileTitleA(), bCString("data"));
    EXPECT_EQ(File.GetFileTitle2(), File.GetFileTitleA());
    EXPECT_EQ(File.GetFileExtension(), bCString(".txt"));
}

TEST_F(FXPhysical, ClosedStreamsFailQuietly)
{
    CFXPhysicalFile File(m_Folder.Path("missing.bin"));
    // OpenExisting does not create the file, so the object stays closed. The calls that follow
    // must report 0 or false in that state instead of failing harder.
    EXPECT_FALSE(File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 3, 0));
    char  acBuffer[4];
    TSI64 i64Position = 0;
    EXPECT_EQ(File.Read(acBuffer, 4), 0u);
    EXPECT_EQ(File.Write(acBuffer, 4), 0u);
    EXPECT_FALSE(File.GetPosition(i64Position));
    EXPECT_FALSE(File.SetPosition(0, ERKFileSeek_Begin));
    // This stream was never given a path at all, unlike the file above, whose opening failed.
    CFXPhysicalFileStream Stream;
    SRKFileData           Data{};
    EXPECT_FALSE(Stream.GetFileInformation(Data));
    EXPECT_EQ(Stream.CreateMapping(ERKFileMapProtection_ReadOnly, 0), nullptr);
}

TEST_F(FXPhysical, CopiesTakeOnlyThePath)
{
    CFXPhysicalFile Open(m_Folder.Path("a.txt"));
    ASSERT_TRUE(Open.Open(ERKFileCreate_CreateAlways, ERKFileAccess_Write, 3, 0));
    // The copy knows the path but has no stream of its own, so two objects do not share one open
    // handle or its position.
    CFXPhysicalFile Copy(Open);
    EXPECT_FALSE(Copy.IsOpen());
    EXPECT_EQ(Copy.GetPhysicalFilePath(), Open.GetPhysicalFilePath());

    CFXPhysicalFile Other(m_Folder.Path("b.txt"));
    ASSERT_TRUE(Other.Open(ERKFileCreate_CreateAlways, ERKFileAccess_Write, 3, 0));
    // Assignment also closes the stream the target had open on b.txt. The source keeps its own
    // stream, as the last check shows.
    Other = Open;
    EXPECT_FALSE(Other.IsOpen());
    EXPECT_EQ(Other.GetPhysicalFilePath(), Open.GetPhysicalFilePath());
    EXPECT_TRUE(Open.IsOpen());
}

TEST_F(FXPhysical, MappingAndViews)
{
    std::string strContent(8192, 'm');
    m_Folder.Write("map.bin", strContent);
    CFXPhysicalFileStream Stream;
    ASSERT_TRUE(Stream.Create(m_Folder.Path("map.bin"), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0));
    // The mapping object takes over the handle that CreateMapping returns. A size of 0 stands for
    // the whole file, and a view length of 0 likewise reaches to the end, which the comparison of
    // 8192 bytes relies on.
    CFXPhysicalFileMapping Mapping(Stream.CreateMapping(ERKFileMapProtection_ReadOnly, 0));
    ASSERT_TRUE(Mapping.IsOpen());
    const char * pView = static_cast<const char *>(Mapping.MapView(FILE_MAP_READ, 0, 0));
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(std::memcmp(pView, strContent.data(), strContent.size()), 0);
    EXPECT_TRUE(Mapping.UnmapView(pView));
    // A view can be released once; the same address given again is no longer a view and yields
    // false.
    EXPECT_FALSE(Mapping.UnmapView(pView));
    Mapping.Close();
    EXPECT_FALSE(Mapping.IsOpen());
    EXPECT_EQ(Mapping.MapView(FILE_MAP_READ, 0, 0), nullptr);

    // An empty file has nothing to map.
    m_Folder.Write("empty.bin", "");
    CFXPhysicalFileStream Empty;
    ASSERT_TRUE(Empty.Create(m_Folder.Path("empty.bin"), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0));
    EXPECT_EQ(Empty.CreateMapping(ERKFileMapProtection_ReadOnly, 0), nullptr);
}

TEST_F(FXPhysical, RefusedMappingsAndViewsShowNothing)
{
    m_Folder.Write("small.bin", std::string(100, 's'));
    m_Folder.Write("empty.bin", "");
    CFXPhysicalFileStream Small, Empty;
    ASSERT_TRUE(Small.Create(m_Folder.Path("small.bin"), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0));
    ASSERT_TRUE(Empty.Create(m_Folder.Path("empty.bin"), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0));
    // Counting starts after both files are open, so the zero checked below concerns the mapping
    // and view calls. Refusals must be reported by the return value alone, without a message box.
    SBoxCounter Boxes;
    EXPECT_EQ(Empty.CreateMapping(ERKFileMapProtection_ReadOnly, 0), nullptr);
    EXPECT_EQ(Small.CreateMapping(ERKFileMapProtection_ReadOnly, 1000), nullptr); // past the end, read-only
    EXPECT_EQ(Small.CreateMapping(static_cast<ERKFileMapProtection>(3), 0), nullptr);
    CFXPhysicalFileMapping Mapping(Small.CreateMapping(ERKFileMapProtection_ReadOnly, 0));
    ASSERT_TRUE(Mapping.IsOpen());
    EXPECT_EQ(Mapping.MapView(FILE_MAP_READ, 1, 10), nullptr);  // unaligned
    EXPECT_EQ(Mapping.MapView(FILE_MAP_READ, 0, 200), nullptr); // past the end
    EXPECT_EQ(Mapping.MapView(FILE_MAP_WRITE, 0, 10), nullptr); // read-only mapping
    EXPECT_EQ(Boxes.m_iBoxes, 0);
    // The refused requests leave the mapping usable, and a view of exactly 100 bytes, the file's
    // full size, is still within range.
    void * pView = Mapping.MapView(FILE_MAP_READ, 0, 100);
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(Mapping.UnmapView(pView));
}

TEST_F(FXPhysical, FindLooksAheadSoTheLastEntryIsExaminedAfterFalse)
{
    m_System.CreateDirectoryA(m_Folder.Path("dir"));
    m_Folder.Write("dir/a.x", "1");
    m_Folder.Write("dir/b.x", "22");
    CFXPhysicalFileFind Find;
    ASSERT_TRUE(Find.FindFile(m_Folder.Path("dir/a.x")));
    // FindNext makes the entry already fetched the current one and returns whether another follows
    // it. With a single match the first call is therefore false, although a.x can be examined.
    EXPECT_FALSE(Find.FindNext());
    EXPECT_EQ(Find.GetFileName(), bCString("a.x"));

    ASSERT_TRUE(Find.FindFile(m_Folder.Path("dir/*.x")));
    EXPECT_TRUE(Find.FindNext());
    EXPECT_EQ(Find.GetFileName(), bCString("a.x"));
    EXPECT_FALSE(Find.FindNext());
    EXPECT_EQ(Find.GetFileName(), bCString("b.x"));
    SRKFileData Data{};
    EXPECT_TRUE(Find.GetFileData(Data));
    // The file b.x holds "22", so a size of 2 proves that the data belongs to the current entry
    // and not to a.x, which has one byte.
    EXPECT_EQ(Data.FileSizeLow, 2u);
    EXPECT_FALSE(Find.IsDirectory());
    Find.Close();
    EXPECT_FALSE(Find.FindNext());
    EXPECT_TRUE(Find.GetPhysicalRootPath().IsEmpty());
}

TEST_F(FXPhysical, FindInADirectoryWithAnEmptyMaskListsEverything)
{
    m_System.CreateDirectoryA(m_Folder.Path("data"));
    m_Folder.Write("data/x.txt", "x");
    CFXPhysicalFileFind Find;
    ASSERT_TRUE(Find.FindFile(m_Folder.Path("data"), bCString()));
    bCString strExpectedRoot = m_Folder.Path("data");
    // The search reports its root in this normalized form, ending in a separator, so a file name
    // can be appended directly, as the check in the loop does.
    g_RKPathMakeWindowsDir(strExpectedRoot);
    EXPECT_EQ(Find.GetPhysicalRootPath(), strExpectedRoot);
    bool bMore, bSawFile = false;
    // The body has to run before the result is tested, because the last entry arrives together
    // with false. A loop of the form while (FindNext()) would skip it.
    do
    {
        bMore = Find.FindNext();
        // The entry is recognized by name, so the test does not depend on the order of the listing
        // or on what else it contains.
        if (Find.GetFileName() == bCString("x.txt"))
        {
            bSawFile = true;
            EXPECT_EQ(Find.GetPhysicalFilePath(), strExpectedRoot + "x.txt");
            EXPECT_EQ(Find.GetFileExtension(), bCString(".txt"));
        }
    } while (bMore);
    EXPECT_TRUE(bSawFile);
    EXPECT_FALSE(Find.FindFile(m_Folder.Path("nothing_here"), bCString()));
}

TEST_F(FXPhysical, PathOperations)
{
    bCString strOut;
    EXPECT_TRUE(m_System.PathGetRootDirectory(bCString("C:\\a\\b.txt"), strOut));
    // The root directory here is the drive with the whole directory part and its trailing
    // backslash, not just "C:\".
    EXPECT_EQ(strOut, bCString("C:\\a\\"));
    EXPECT_TRUE(m_System.PathGetFileName(bCString("C:\\a\\b.txt"), strOut));
    EXPECT_EQ(strOut, bCString("b.txt"));
    EXPECT_TRUE(m_System.PathGetFileTitle(bCString("C:\\a\\b.txt"), strOut));
    EXPECT_EQ(strOut, bCString("b"));
    EXPECT_TRUE(m_System.PathGetFileExtension(bCString("C:\\a\\b.txt"), strOut));
    EXPECT_EQ(strOut, bCString(".txt"));
    // The old content makes an untouched output visible: a path without an extension must succeed
    // and clear the string.
    strOut = "junk";
    EXPECT_TRUE(m_System.PathGetFileExtension(bCString("C:\\a\\noext"), strOut));
    EXPECT_TRUE(strOut.IsEmpty());
}

TEST_F(FXPhysical, SplitAndMakeKeepEveryPartWhole)
{
    // Parts longer than any fixed buffer come back whole, and true.
    const std::string strDirectory = "\\" + std::string(300, 'd') + "\\";
    const std::string strTitle(300, 't');
    bCString          strDrive, strDir, strTitleOut, strExtension;
    // The input is 2 + 302 + 300 + 4 = 608 characters long, and the drive keeps its colon, the
    // directory both backslashes and the extension its dot. Joining the parts again therefore
    // gives the same path.
    EXPECT_TRUE(m_System.SplitPhysicalPath(bCString(("C:" + strDirectory + strTitle + ".ext").c_str()), &strDrive,
                                           &strDir, &strTitleOut, &strExtension));
    EXPECT_EQ(strDrive, bCString("C:"));
    EXPECT_EQ(strDir, bCString(strDirectory.c_str()));
    EXPECT_EQ(strTitleOut, bCString(strTitle.c_str()));
    EXPECT_EQ(strExtension, bCString(".ext"));
    // Each output is optional, so a caller may pass null for the parts it does not want.
    EXPECT_TRUE(m_System.SplitPhysicalPath(bCString("name"), nullptr, nullptr, nullptr, nullptr));

    bCString strPath("junk");
    EXPECT_TRUE(m_System.MakePhysicalPath(strPath, &strDrive, &strDir, &strTitleOut, &strExtension));
    EXPECT_EQ(strPath, bCString(("C:" + strDirectory + strTitle + ".ext").c_str()));
    const bCString strD("D"), strSub("sub"), strExt("txt");
    // Missing separators are filled in: "D" becomes "D:", "sub" becomes "sub\" and "txt" becomes
    // ".txt". The null title adds nothing, and the previous content of strPath is replaced.
    EXPECT_TRUE(m_System.MakePhysicalPath(strPath, &strD, &strSub, nullptr, &strExt));
    EXPECT_EQ(strPath, bCString("D:sub\\.txt"));
    EXPECT_TRUE(m_System.MakePhysicalPath(strPath, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(strPath.IsEmpty());
    EXPECT_TRUE(m_System.PathGetRootDirectory(bCString(("C:" + strDirectory + "x.txt").c_str()), strPath));
    EXPECT_EQ(strPath, bCString(("C:" + strDirectory).c_str()));
}

TEST_F(FXPhysical, NoVolumes)
{
    // The position is deliberately not null and points at no real record, so the call must return
    // false without following it.
    void * pPosition = reinterpret_cast<void *>(1);
    // The record's layout belongs to the file-system module; the physical
    // file system never touches it.
    alignas(16) unsigned char acInfo[1024] = {};
    SRKVolumeInfo &           Info         = *reinterpret_cast<SRKVolumeInfo *>(acInfo);
    EXPECT_TRUE(m_System.GetCurrentVolume().IsEmpty());
    EXPECT_FALSE(m_System.SetCurrentVolume(bCString("#K4:")));
    EXPECT_EQ(m_System.GetFirstVolumePosition(), nullptr);
    EXPECT_FALSE(m_System.GetNextVolumeInfo(pPosition, Info));
    EXPECT_FALSE(m_System.GetVolumeInfo(bCString("#K4:"), Info));
}

TEST_F(FXPhysical, MakeDirCreatesEveryLevelAndDeleteDirRemovesBottomUp)
{
    bCString strDeep = m_Folder.Path("t/u/v");
    EXPECT_TRUE(m_System.MakeDir(strDeep));
    EXPECT_FALSE(m_System.MakeDir(strDeep)); // the last level exists already
    // One file on each level keeps every directory from being empty, so each must be cleared
    // before it can be removed.
    m_Folder.Write("t/f1", "1");
    m_Folder.Write("t/u/f2", "2");
    m_Folder.Write("t/u/v/f3", "3");
    EXPECT_TRUE(m_System.DeleteDir(m_Folder.Path("t")));
    EXPECT_FALSE(m_System.PathExists(m_Folder.Path("t")));
}

TEST_F(FXPhysical, DeleteDirNeverFollowsSymbolicLinks)
{
    m_System.MakeDir(m_Folder.Path("keep/inner"));
    m_Folder.Write("keep/inner/precious", "p");
    m_Folder.Write("keep/file", "f");
    m_System.MakeDir(m_Folder.Path("tree"));
    // One link leads to a directory and one to a file. Deleting the tree must remove the links
    // themselves without descending into or deleting what they point to.
    ASSERT_EQ(::symlink(m_Folder.Path("keep").GetText(), m_Folder.Path("tree/dirlink").GetText()), 0);
    ASSERT_EQ(::symlink(m_Folder.Path("keep/file").GetText(), m_Folder.Path("tree/filelink").GetText()), 0);

    EXPECT_TRUE(m_System.DeleteDir(m_Folder.Path("tree")));
    EXPECT_FALSE(m_System.PathExists(m_Folder.Path("tree")));
    EXPECT_TRUE(m_System.PathExists(m_Folder.Path("keep/inner/precious")));
    EXPECT_TRUE(m_System.PathExists(m_Folder.Path("keep/file")));

    // A link given as the top is refused, and its target left alone.
    ASSERT_EQ(::symlink(m_Folder.Path("keep").GetText(), m_Folder.Path("toplink").GetText()), 0);
    EXPECT_FALSE(m_System.DeleteDir(m_Folder.Path("toplink")));
    EXPECT_TRUE(m_System.PathExists(m_Folder.Path("keep/inner/precious")));
}

TEST_F(FXPhysical, DeleteDirRefusesRootsAndEmptyPaths)
{
    // These strings name no directory below a root, or just the working directory. They go to the
    // real file system, so the refusal has to come before anything is deleted.
    for (const char * pcPath : {"", "/", "\\", "C:", "C:\\", "."})
        EXPECT_FALSE(m_System.DeleteDir(bCString(pcPath))) << pcPath;
    EXPECT_FALSE(m_System.DeleteDir(m_Folder.Path("does_not_exist")));
}

TEST_F(FXPhysical, GetFileSizeAndTimesByPath)
{
    m_Folder.Write("sized", std::string(1000, 's'));
    EXPECT_EQ(m_System.GetFileSize(m_Folder.Path("sized")), 1000u);
    // A missing file gives 0, the same as an empty one; callers who need the difference must ask
    // whether the path exists.
    EXPECT_EQ(m_System.GetFileSize(m_Folder.Path("nope")), 0u);
    SRKFileTime Creation{}, Modification{}, Access{};
    EXPECT_TRUE(m_System.GetFileTimes(m_Folder.Path("sized"), &Creation, &Modification, &Access));
    EXPECT_NE(g_RKFileTimeToU64(Modification), 0u);
    // Times that are not wanted may be passed as null; here the call fails because the file is
    // missing.
    EXPECT_FALSE(m_System.GetFileTimes(m_Folder.Path("nope"), &Creation, nullptr, nullptr));
}

TEST_F(FXPhysical, ReadAheadKeepsPositionsSeeksAndWritesExact)
{
    // Byte i is the letter 'a' + i % 26, so the expected value at any position can be read from
    // the string.
    std::string strContent;
    for (int i = 0; i < 200000; ++i)
        strContent.push_back(static_cast<char>('a' + i % 26));
    m_Folder.Write("big.bin", strContent);
    CFXPhysicalFile File(m_Folder.Path("big.bin"));
    ASSERT_TRUE(File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_ReadWrite, 3, 0));

    char acSmall[10] = {};
    ASSERT_EQ(File.Read(acSmall, 10), 10u);
    TSI64 i64Position = 0;
    ASSERT_TRUE(File.GetPosition(i64Position));
    // The logical position counts the bytes handed out, not those already fetched into the block.
    EXPECT_EQ(i64Position, 10);
    // From 10 back by 5 is position 5, and the one-byte read moves it to 6. The next relative seek
    // therefore ends at 100006, which shows that it starts from the logical position.
    EXPECT_TRUE(File.SetPosition(-5, ERKFileSeek_Current)); // inside the block
    ASSERT_EQ(File.Read(acSmall, 1), 1u);
    EXPECT_EQ(acSmall[0], strContent[5]);
    EXPECT_TRUE(File.SetPosition(100000, ERKFileSeek_Current)); // beyond it
    ASSERT_TRUE(File.GetPosition(i64Position));
    EXPECT_EQ(i64Position, 100006);
    ASSERT_EQ(File.Read(acSmall, 1), 1u);
    EXPECT_EQ(acSmall[0], strContent[100006]);

    // A write lands at the logical position, not at the end of the block.
    EXPECT_EQ(File.Write("XYZ", 3), 3u);
    // The one-byte read left the position at 100007, so the three bytes written occupy 100007 to
    // 100009.
    ASSERT_TRUE(File.GetPosition(i64Position));
    EXPECT_EQ(i64Position, 100010);
    // A read larger than the block, across what was read ahead.
    ASSERT_TRUE(File.SetPosition(0, ERKFileSeek_Begin));
    std::string strBack(strContent.size() + 10, '\0');
    ASSERT_EQ(File.Read(strBack.data(), 3), 3u);
    // The request is for 200007 bytes but 199997 remain after the first three, so a read that
    // meets the end returns the shorter count.
    EXPECT_EQ(File.Read(strBack.data() + 3, static_cast<TSU32>(strBack.size() - 3)), strContent.size() - 3);
    strBack.resize(strContent.size());
    // The expected text gets the same change at the same offset. The length stays equal, since the
    // write replaced bytes in place.
    strContent.replace(100007, 3, "XYZ");
    EXPECT_EQ(strBack, strContent);
    EXPECT_FALSE(File.SetPosition(-1, ERKFileSeek_Begin));
    File.Close();
    // Reading through the folder helper after Close checks what reached the disk, independent of
    // the stream's block.
    EXPECT_EQ(m_Folder.Read("big.bin"), strContent);
}

TEST_F(FXPhysical, SeekBackAfterAReadPastTheBlockFindsTheFileBytes)
{
    std::string strContent;
    // The extra i / 26 shifts the pattern by one letter every 26 bytes, so being off by 26 gives
    // different letters. A plain alphabet would hide such an error.
    for (int i = 0; i < 300000; ++i)
        strContent.push_back(static_cast<char>('a' + (i * 7 + i / 26) % 26));
    m_Folder.Write("past.bin", strContent);
    CFXPhysicalFile File(m_Folder.Path("past.bin"));
    ASSERT_TRUE(File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 3, 0));
    std::string strBuffer(150000, '\0');
    ASSERT_EQ(File.Read(strBuffer.data(), 3), 3u);           // fills the block
    ASSERT_EQ(File.Read(strBuffer.data(), 150000), 150000u); // the rest of it, then straight from the file
    // The position is 3 + 150000 = 150003, and the seek goes back to 149998. Those bytes came
    // straight from the file, so the block filled earlier must not be taken for the data just
    // before the position.
    ASSERT_TRUE(File.SetPosition(-5, ERKFileSeek_Current));
    ASSERT_EQ(File.Read(strBuffer.data(), 5), 5u);
    EXPECT_EQ(strBuffer.substr(0, 5), strContent.substr(150003 - 5, 5));
    TSI64 i64Position = 0;
    ASSERT_TRUE(File.GetPosition(i64Position));
    EXPECT_EQ(i64Position, 150003);
}
