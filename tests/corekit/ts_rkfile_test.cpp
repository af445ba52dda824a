#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "corekit/ts_rkfile.h"
#include "support/ts_scopedenv.h"
#include "support/ts_tempfolder.h"

namespace
{
    // A private temporary folder that is the current directory of the test.
    class RKFileTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(m_Folder.IsMade());
            m_strRoot = m_Folder.Path();
            ASSERT_FALSE(m_Previous.Previous().empty());
            ASSERT_EQ(::chdir(m_strRoot.c_str()), 0);
        }

        static void WriteFile(const char * a_pcPath, const std::string & a_strContent)
        {
            int iFd = ::open(a_pcPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE(iFd, 0) << a_pcPath;
            ASSERT_EQ(::write(iFd, a_strContent.data(), a_strContent.size()),
                      static_cast<ssize_t>(a_strContent.size()));
            ::close(iFd);
        }

        static std::string ReadFile(const char * a_pcPath)
        {
            std::string strContent;
            int         iFd = ::open(a_pcPath, O_RDONLY);
            if (iFd < 0)
                return "<missing>";
            char    acBuffer[4096];
            ssize_t iRead;
            while ((iRead = ::read(iFd, acBuffer, sizeof(acBuffer))) > 0)
                strContent.append(acBuffer, static_cast<std::size_t>(iRead));
            ::close(iFd);
            return strContent;
        }

        static bool Exists(const char * a_pcPath)
        {
            struct stat Stat;
            return ::stat(a_pcPath, &Stat) == 0;
        }

        // Made in this order and gone in the other: the current folder is
        // the one before again when the folder is removed.
        CScopedTempFolder    m_Folder{"corekit_test_"};
        CScopedCurrentFolder m_Previous;
        std::string          m_strRoot;
    };

    struct SCapturedBox
    {
        int         Count = 0;
        std::string Caption;
        std::string Text;
    };

    TSI32 CaptureBox(void * a_pContext, const char * a_pcText, const char * a_pcCaption, TSU32)
    {
        auto * pBox = static_cast<SCapturedBox *>(a_pContext);
        ++pBox->Count;
        pBox->Caption = a_pcCaption ? a_pcCaption : "";
        pBox->Text    = a_pcText ? a_pcText : "";
        return IDOK;
    }
} // namespace

TEST_F(RKFileTest, WriteReadSeekAndTruncate)
{
    void * hFile = g_RKCreateFile("file.bin", ERKFileCreate_CreateAlways, ERKFileAccess_ReadWrite, 0, 0, nullptr);
    ASSERT_TRUE(g_RKIsValidFileHandle(hFile));
    TSU32 Written = 0;
    ASSERT_TRUE(g_RKWriteFile(hFile, "0123456789", 10, &Written));
    EXPECT_EQ(Written, 10u);
    TSI64 iPos = -1;
    ASSERT_TRUE(g_RKGetFilePointer(hFile, iPos));
    EXPECT_EQ(iPos, 10);

    TSI64 iNew = 0;
    ASSERT_TRUE(g_RKSetFilePointer(hFile, 2, &iNew, ERKFileSeek_End));
    EXPECT_EQ(iNew, 12); // the system adds the offset to the end
    ASSERT_TRUE(g_RKSetFilePointer(hFile, -4, &iNew, ERKFileSeek_Current));
    EXPECT_EQ(iNew, 8);
    ASSERT_TRUE(g_RKSetFilePointer(hFile, 3, nullptr, ERKFileSeek_Begin));
    char  acBuffer[16] = {};
    TSU32 Read         = 0;
    ASSERT_TRUE(g_RKReadFile(hFile, acBuffer, 16, &Read));
    EXPECT_EQ(Read, 7u);
    EXPECT_STREQ(acBuffer, "3456789");

    // An unknown origin fails and leaves the caller's position alone.
    iNew = 777;
    EXPECT_FALSE(g_RKSetFilePointer(hFile, 0, &iNew, static_cast<ERKFileSeek>(3)));
    EXPECT_EQ(iNew, 777);
    EXPECT_FALSE(g_RKSetFilePointer(hFile, -100, &iNew, ERKFileSeek_Begin));

    ASSERT_TRUE(g_RKSetFilePointer(hFile, 4, nullptr, ERKFileSeek_Begin));
    ASSERT_TRUE(g_RKSetEndOfFile(hFile));
    TSI64 iSize = 0;
    ASSERT_TRUE(g_RKGetFileSize(hFile, iSize));
    EXPECT_EQ(iSize, 4);
    EXPECT_TRUE(g_RKCloseFile(hFile));
    EXPECT_EQ(ReadFile("file.bin"), "0123");
}

TEST_F(RKFileTest, CreationDispositions)
{
    WriteFile("existing", "data");
    struct
    {
        TSI32        Create;
        const char * Name;
        bool         Opens;
        const char * ContentAfter; // null: the file must not exist
    } const Cases[] = {
        {0, "existing", false, "data"},
        {6, "existing", false, "data"},
        {ERKFileCreate_CreateNew, "existing", false, "data"},
        {ERKFileCreate_CreateNew, "fresh1", true, ""},
        {ERKFileCreate_OpenExisting, "missing1", false, nullptr},
        {ERKFileCreate_OpenExisting, "existing", true, "data"},
        {ERKFileCreate_OpenAlways, "fresh2", true, ""},
        {ERKFileCreate_TruncateExisting, "missing2", false, nullptr},
        {ERKFileCreate_CreateAlways, "existing", true, ""},
    };
    for (const auto & Case : Cases)
    {
        void * hFile =
            g_RKCreateFile(Case.Name, static_cast<ERKFileCreate>(Case.Create), ERKFileAccess_ReadWrite, 0, 0, nullptr);
        EXPECT_EQ(g_RKIsValidFileHandle(hFile), Case.Opens) << Case.Create << " " << Case.Name;
        if (g_RKIsValidFileHandle(hFile))
            g_RKCloseFile(hFile);
        if (Case.ContentAfter)
            EXPECT_EQ(ReadFile(Case.Name), Case.ContentAfter) << Case.Create << " " << Case.Name;
        else
            EXPECT_FALSE(Exists(Case.Name)) << Case.Create << " " << Case.Name;
    }
}

TEST_F(RKFileTest, AccessModesAreEnforced)
{
    WriteFile("f", "abc");
    void * hRead = g_RKCreateFile("f", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr);
    ASSERT_TRUE(g_RKIsValidFileHandle(hRead));
    TSU32 Written = 99;
    EXPECT_FALSE(g_RKWriteFile(hRead, "x", 1, &Written));
    EXPECT_EQ(Written, 0u);
    g_RKCloseFile(hRead);
    // Any access value other than read or write means both.
    void * hBoth = g_RKCreateFile("f", ERKFileCreate_OpenExisting, static_cast<ERKFileAccess>(77), 0, 0, nullptr);
    ASSERT_TRUE(g_RKIsValidFileHandle(hBoth));
    EXPECT_TRUE(g_RKWriteFile(hBoth, "x", 1, &Written));
    g_RKCloseFile(hBoth);
    // A folder is not a file.
    ASSERT_TRUE(g_RKCreateDirectory("folder"));
    EXPECT_FALSE(
        g_RKIsValidFileHandle(g_RKCreateFile("folder", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr)));
}

TEST_F(RKFileTest, HandleValidity)
{
    EXPECT_TRUE(g_RKIsValidFileHandle(nullptr));
    void * h = nullptr;
    g_RKInvalidateFileHandle(h);
    EXPECT_FALSE(g_RKIsValidFileHandle(h));
    EXPECT_EQ(h, RK_INVALID_HANDLE_VALUE);
    EXPECT_FALSE(g_RKCloseFile(h));
    TSU32 Read = 5;
    char  c;
    EXPECT_FALSE(g_RKReadFile(h, &c, 1, &Read));
    void * f = nullptr;
    EXPECT_TRUE(g_RKIsValidFindHandle(f));
    g_RKInvalidateFindHandle(f);
    EXPECT_FALSE(g_RKIsValidFindHandle(f));
}

TEST_F(RKFileTest, PathsResolveWithoutRegardToCase)
{
    ASSERT_EQ(::mkdir("Data", 0755), 0);
    ASSERT_EQ(::mkdir("Data/Sub", 0755), 0);
    WriteFile("Data/Sub/File.TXT", "hello");
    void * hFile = g_RKCreateFile("data\\SUB\\file.txt", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr);
    ASSERT_TRUE(g_RKIsValidFileHandle(hFile));
    char  acBuffer[8] = {};
    TSU32 Read        = 0;
    EXPECT_TRUE(g_RKReadFile(hFile, acBuffer, 8, &Read));
    EXPECT_STREQ(acBuffer, "hello");
    g_RKCloseFile(hFile);

    // A new file lands in the existing folder of another case.
    hFile = g_RKCreateFile("DATA/sub/New.txt", ERKFileCreate_CreateNew, ERKFileAccess_Write, 0, 0, nullptr);
    ASSERT_TRUE(g_RKIsValidFileHandle(hFile));
    g_RKCloseFile(hFile);
    EXPECT_TRUE(Exists("Data/Sub/New.txt"));

    // The exact spelling wins over another that differs only in case.
    WriteFile("Data/Sub/file.txt", "exact");
    hFile = g_RKCreateFile("Data/Sub/file.txt", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr);
    std::memset(acBuffer, 0, sizeof(acBuffer));
    g_RKReadFile(hFile, acBuffer, 8, &Read);
    g_RKCloseFile(hFile);
    EXPECT_STREQ(acBuffer, "exact");

    EXPECT_TRUE(g_RKIsFile("DATA\\SUB\\FILE.TXT"));
    EXPECT_TRUE(g_RKIsDirectory("data/sub"));
    EXPECT_FALSE(g_RKIsDirectory("data/sub/file.txt"));
    // An absolute path with a leading '/' resolves too.
    std::string strAbsolute = m_strRoot + "/DATA/SUB/FILE.TXT";
    EXPECT_TRUE(g_RKIsFile(strAbsolute.c_str()));
}

TEST_F(RKFileTest, EachPartOfAPathIsResolvedWithItsOwnFolderSpellings)
{
    // Part after part: "top" is spelt "Top" on the disk, "Mid" is exact, and
    // the last "Mid" is spelt "mid" in its folder. The kept listings answer
    // once the folders have settled (the second round), and each part's
    // spellings are its own folder's, never the part before's.
    ASSERT_EQ(::mkdir("Top", 0755), 0);
    ASSERT_EQ(::mkdir("Top/Mid", 0755), 0);
    WriteFile("Top/Mid/mid", "leaf");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int iRound = 0; iRound < 2; ++iRound)
    {
        EXPECT_TRUE(g_RKIsFile("top/Mid/Mid")) << iRound;
        EXPECT_TRUE(g_RKIsDirectory("TOP/mid")) << iRound;
        EXPECT_FALSE(g_RKIsFile("top/Mid/Top")) << iRound;
        EXPECT_FALSE(g_RKIsFile("top/Mid/Mid/x")) << iRound;
    }
    void * hFile = g_RKCreateFile("top/MID/MID", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr);
    ASSERT_TRUE(g_RKIsValidFileHandle(hFile));
    char  acBuffer[8] = {};
    TSU32 Read        = 0;
    EXPECT_TRUE(g_RKReadFile(hFile, acBuffer, 8, &Read));
    g_RKCloseFile(hFile);
    EXPECT_STREQ(acBuffer, "leaf");
}

TEST_F(RKFileTest, NamesHoldingBackslashesAreSkipped)
{
    ASSERT_EQ(::mkdir("dir", 0755), 0);
    WriteFile("dir/A\\B", "x");
    // "a\b" is read as the folder "a" holding "b": the odd name is not found.
    EXPECT_FALSE(g_RKIsFile("dir\\a\\b"));
}

TEST_F(RKFileTest, DirectoryChain)
{
    ASSERT_TRUE(g_RKCreateDirectoryChain("a\\b\\c"));
    EXPECT_TRUE(g_RKIsDirectory("a"));
    EXPECT_TRUE(g_RKIsDirectory("a/b"));
    EXPECT_FALSE(Exists("a/b/c"));
    ASSERT_TRUE(g_RKCreateDirectoryChain("x/y/z/"));
    EXPECT_TRUE(g_RKIsDirectory("x/y/z"));
    // A Linux absolute path: the empty first prefix is the root.
    std::string strAbsolute = m_strRoot + "/abs/deep/";
    ASSERT_TRUE(g_RKCreateDirectoryChain(strAbsolute.c_str()));
    EXPECT_TRUE(g_RKIsDirectory("abs/deep"));
    // ".." inside the chain is fine while it stays below the start...
    ASSERT_TRUE(g_RKCreateDirectoryChain("p\\..\\q\\"));
    EXPECT_TRUE(g_RKIsDirectory("p"));
    EXPECT_TRUE(g_RKIsDirectory("q"));
    // ...and refused when it climbs above it; nothing is created then.
    EXPECT_FALSE(g_RKCreateDirectoryChain("m\\..\\..\\escape\\"));
    EXPECT_FALSE(Exists("m"));
    EXPECT_FALSE(Exists("../escape"));
    // A file in the way stops the chain.
    WriteFile("blocker", "");
    EXPECT_FALSE(g_RKCreateDirectoryChain("blocker/sub/"));
}

TEST_F(RKFileTest, DirectoriesAndCurrentDirectory)
{
    EXPECT_TRUE(g_RKCreateDirectory("one"));
    EXPECT_FALSE(g_RKCreateDirectory("ONE"));
    WriteFile("one/f", "");
    EXPECT_FALSE(g_RKRemoveDirectory("one"));
    EXPECT_TRUE(g_RKDeleteFile("ONE/F"));
    EXPECT_TRUE(g_RKSetCurrentDirectory("One"));
    char  acCwd[4096];
    TSU32 Length = g_RKGetCurrentDirectory(acCwd, sizeof(acCwd));
    EXPECT_EQ(std::string(acCwd, Length), m_strRoot + "/one");
    char acSmall[4];
    EXPECT_GT(g_RKGetCurrentDirectory(acSmall, sizeof(acSmall)), sizeof(acSmall));
    EXPECT_TRUE(g_RKSetCurrentDirectory(".."));
    EXPECT_TRUE(g_RKRemoveDirectory("one"));
    EXPECT_FALSE(g_RKIsDirectory("one"));
    EXPECT_FALSE(g_RKDeleteFile("one"));
}

TEST_F(RKFileTest, AttributesTimesAndInformation)
{
    WriteFile("f.txt", "12345");
    ASSERT_TRUE(g_RKCreateDirectory("d"));
    EXPECT_EQ(g_RKGetFileAttributes("missing"), 0xFFFFFFFFu);
    EXPECT_TRUE(g_RKGetFileAttributes("d") & FILE_ATTRIBUTE_DIRECTORY);
    TSU32 Attributes = g_RKGetFileAttributes("F.TXT");
    EXPECT_FALSE(Attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(Attributes & FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(g_RKSetFileAttributes("f.txt", FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(g_RKGetFileAttributes("f.txt") & FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(g_RKSetFileAttributes("f.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_FALSE(g_RKGetFileAttributes("f.txt") & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(g_RKSetFileAttributes("missing", 0));

    void * hFile = g_RKCreateFile("f.txt", ERKFileCreate_OpenExisting, ERKFileAccess_ReadWrite, 0, 0, nullptr);
    ASSERT_TRUE(g_RKIsValidFileHandle(hFile));
    SRKFileTime Write  = g_RKFileTimeFromU64(132000000000000000ULL + 1234567); // sub-second part kept to 100 ns
    SRKFileTime Access = g_RKFileTimeFromU64(131000000000000000ULL);
    ASSERT_TRUE(g_RKSetFileTime(hFile, nullptr, &Access, &Write));
    SRKFileTime ReadWrite{}, ReadAccess{}, ReadCreation{};
    ASSERT_TRUE(g_RKGetFileTime(hFile, &ReadCreation, &ReadAccess, &ReadWrite));
    EXPECT_EQ(g_RKFileTimeToU64(ReadWrite), g_RKFileTimeToU64(Write));
    EXPECT_EQ(g_RKFileTimeToU64(ReadAccess), g_RKFileTimeToU64(Access));
    EXPECT_NE(g_RKFileTimeToU64(ReadCreation), 0u);
    // A null time stays as it is.
    SRKFileTime Other = g_RKFileTimeFromU64(133000000000000000ULL);
    ASSERT_TRUE(g_RKSetFileTime(hFile, nullptr, nullptr, &Other));
    ASSERT_TRUE(g_RKGetFileTime(hFile, nullptr, &ReadAccess, nullptr));
    EXPECT_EQ(g_RKFileTimeToU64(ReadAccess), g_RKFileTimeToU64(Access));

    SRKFileData Data;
    Data.Reserved0 = 0xAAAA;
    Data.Reserved1 = 0xBBBB;
    ASSERT_TRUE(g_RKGetFileInformation(hFile, Data));
    EXPECT_EQ(Data.FileSizeHigh, 0u);
    EXPECT_EQ(Data.FileSizeLow, 5u);
    EXPECT_EQ(g_RKFileTimeToU64(Data.LastWriteTime), g_RKFileTimeToU64(Other));
    EXPECT_EQ(Data.Reserved0, 0xAAAAu);
    EXPECT_EQ(Data.Reserved1, 0xBBBBu);
    g_RKCloseFile(hFile);
}

TEST_F(RKFileTest, CopyMoveDelete)
{
    WriteFile("src", "source");
    WriteFile("dst", "old");
    EXPECT_FALSE(g_RKCopyFile("src", "dst", true));
    EXPECT_EQ(ReadFile("dst"), "old");
    EXPECT_TRUE(g_RKCopyFile("SRC", "dst", false));
    EXPECT_EQ(ReadFile("dst"), "source");
    EXPECT_FALSE(g_RKCopyFile("missing", "x", false));
    EXPECT_FALSE(Exists("x"));
    EXPECT_FALSE(g_RKCopyFile("src", "src", false));
    EXPECT_EQ(ReadFile("src"), "source");

    WriteFile("m", "moved");
    EXPECT_FALSE(g_RKMoveFile("m", "dst", true));
    EXPECT_EQ(ReadFile("m"), "moved");
    EXPECT_TRUE(g_RKMoveFile("M", "dst", false));
    EXPECT_EQ(ReadFile("dst"), "moved");
    EXPECT_FALSE(Exists("m"));
    EXPECT_TRUE(g_RKMoveFile("dst", "renamed", true));
    EXPECT_TRUE(g_RKDeleteFile("renamed"));
    EXPECT_FALSE(g_RKDeleteFile("renamed"));
}

TEST_F(RKFileTest, MoveAcrossFileSystemsCopiesThenDeletes)
{
    // A folder on another file system (the shared-memory one), else skipped.
    char acOther[] = "/dev/shm/corekit_move_XXXXXX";
    if (!::mkdtemp(acOther))
        GTEST_SKIP() << "no folder can be made on /dev/shm";
    const std::string strOther = acOther;
    struct stat       Here, There;
    if (::stat(".", &Here) != 0 || ::stat(strOther.c_str(), &There) != 0 || Here.st_dev == There.st_dev)
    {
        ::rmdir(strOther.c_str());
        GTEST_SKIP() << "/dev/shm is on the same file system as the test folder";
    }
    const std::string strContent(100000, 'c');
    WriteFile("far", strContent);
    const std::string strTarget = strOther + "/far";
    ASSERT_TRUE(g_RKMoveFile("far", strTarget.c_str(), true));
    EXPECT_EQ(ReadFile(strTarget.c_str()), strContent);
    EXPECT_FALSE(Exists("far"));

    // Back again onto a file that exists: refused with fail-if-exists, and
    // both files stay as they were; replaced without it.
    WriteFile("near", "kept");
    EXPECT_FALSE(g_RKMoveFile(strTarget.c_str(), "near", true));
    EXPECT_EQ(ReadFile("near"), "kept");
    EXPECT_EQ(ReadFile(strTarget.c_str()), strContent);
    EXPECT_TRUE(g_RKMoveFile(strTarget.c_str(), "near", false));
    EXPECT_EQ(ReadFile("near"), strContent);
    EXPECT_FALSE(Exists(strTarget.c_str()));
    ::rmdir(strOther.c_str());
}

TEST_F(RKFileTest, FindListsSortedWithDotsFirst)
{
    ASSERT_TRUE(g_RKCreateDirectory("dir"));
    for (const char * pcName : {"b.txt", "A.TXT", "c.doc", "a.bin", "Zeta.txt"})
        WriteFile((std::string("dir/") + pcName).c_str(), "x");
    ASSERT_TRUE(g_RKCreateDirectory("dir/sub"));

    auto List = [](const char * a_pcPattern)
    {
        std::vector<std::string> Names;
        SRKFileFind              Find;
        void *                   hFind = g_RKFindFirstFile(a_pcPattern, Find);
        if (!g_RKIsValidFindHandle(hFind))
            return Names;
        do
            Names.push_back(Find.FileName.GetText());
        while (g_RKFindNextFile(hFind, Find));
        EXPECT_TRUE(g_RKFindClose(hFind));
        return Names;
    };
    EXPECT_EQ(List("dir\\*"),
              (std::vector<std::string>{".", "..", "a.bin", "A.TXT", "b.txt", "c.doc", "sub", "Zeta.txt"}));
    EXPECT_EQ(List("DIR/*.*"),
              (std::vector<std::string>{".", "..", "a.bin", "A.TXT", "b.txt", "c.doc", "sub", "Zeta.txt"}));
    EXPECT_EQ(List("dir/*.txt"), (std::vector<std::string>{"A.TXT", "b.txt", "Zeta.txt"}));
    EXPECT_EQ(List("dir/*.doc;*.bin"), (std::vector<std::string>{"a.bin", "c.doc"}));
    EXPECT_EQ(List("dir/zeta.TXT"), (std::vector<std::string>{"Zeta.txt"}));
}

TEST_F(RKFileTest, FindFillsTheRecordAndKeepsItAtTheEnd)
{
    ASSERT_TRUE(g_RKCreateDirectory("dir"));
    WriteFile("dir/only.dat", "1234567");
    SRKFileFind Find;
    Find.PhysicalPath = "untouched";
    void * hFind      = g_RKFindFirstFile("dir/*.dat", Find);
    ASSERT_TRUE(g_RKIsValidFindHandle(hFind));
    EXPECT_STREQ(Find.FileName.GetText(), "only.dat");
    EXPECT_EQ(Find.FileSizeLow, 7u);
    EXPECT_EQ(Find.FileSizeHigh, 0u);
    EXPECT_FALSE(Find.Attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_NE(g_RKFileTimeToU64(Find.LastWriteTime), 0u);
    EXPECT_STREQ(Find.PhysicalPath.GetText(), "untouched");
    EXPECT_FALSE(g_RKFindNextFile(hFind, Find));
    EXPECT_STREQ(Find.FileName.GetText(), "only.dat");
    EXPECT_TRUE(g_RKFindClose(hFind));

    // Nothing found: the invalid handle, the record untouched.
    SRKFileFind Empty;
    Empty.FileName    = "keep";
    Empty.FileSizeLow = 42;
    EXPECT_FALSE(g_RKIsValidFindHandle(g_RKFindFirstFile("dir/*.none", Empty)));
    EXPECT_FALSE(g_RKIsValidFindHandle(g_RKFindFirstFile("nodir/*", Empty)));
    EXPECT_STREQ(Empty.FileName.GetText(), "keep");
    EXPECT_EQ(Empty.FileSizeLow, 42u);
}

TEST_F(RKFileTest, SpecialFolders)
{
    CScopedEnvironment const Environment{"HOME", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    ::setenv("HOME", m_strRoot.c_str(), 1);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    ::setenv("XDG_CONFIG_HOME", (m_strRoot + "/cfg").c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    char acPath[RK_MAX_PATH];
    struct
    {
        ERKSpecialFolder Folder;
        std::string      Expected;
    } const Cases[] = {
        {ERKSpecialFolder_User, m_strRoot},
        {ERKSpecialFolder_MyDocuments, m_strRoot + "/Documents"},
        {ERKSpecialFolder_AppData, m_strRoot + "/cfg"},
        {ERKSpecialFolder_LocalAppData, m_strRoot + "/.local/share"},
        {ERKSpecialFolder_SavedGames, m_strRoot + "/Documents"},
    };
    for (const auto & Case : Cases)
    {
        ASSERT_TRUE(g_RKGetSpecialDirectory(Case.Folder, acPath, sizeof(acPath))) << Case.Folder;
        EXPECT_EQ(std::string(acPath), Case.Expected) << Case.Folder;
    }
    ::setenv("XDG_DOCUMENTS_DIR", "/docs", 1);
    ASSERT_TRUE(g_RKGetSpecialDirectory(ERKSpecialFolder_MyDocuments, acPath, sizeof(acPath)));
    EXPECT_STREQ(acPath, "/docs");

    std::memset(acPath, 'q', sizeof(acPath));
    EXPECT_FALSE(g_RKGetSpecialDirectory(static_cast<ERKSpecialFolder>(6), acPath, sizeof(acPath)));
    EXPECT_FALSE(g_RKGetSpecialDirectory(static_cast<ERKSpecialFolder>(-1), acPath, sizeof(acPath)));
    EXPECT_FALSE(g_RKGetSpecialDirectory(ERKSpecialFolder_System, acPath, sizeof(acPath)));
    EXPECT_EQ(acPath[0], 'q');
    // A path longer than the caller's buffer is refused, never cut or overrun.
    char acSmall[5];
    std::memset(acSmall, 'q', sizeof(acSmall));
    EXPECT_FALSE(g_RKGetSpecialDirectory(ERKSpecialFolder_MyDocuments, acSmall, sizeof(acSmall)));
    EXPECT_EQ(acSmall[0], 'q');
}

TEST_F(RKFileTest, MappingsAndViews)
{
    TSU32 Page = 0, Granularity = 0;
    ASSERT_TRUE(g_RKGetSystemPageSize(Page));
    ASSERT_TRUE(g_RKGetSystemAllocationGranularity(Granularity));
    EXPECT_EQ(Granularity, static_cast<TSU32>(::sysconf(_SC_PAGESIZE)));

    std::string strContent(Granularity * 2 + 100, '\0');
    for (std::size_t i = 0; i < strContent.size(); ++i)
        strContent[i] = static_cast<char>(i * 7);
    WriteFile("map.bin", strContent);
    void * hFile    = g_RKCreateFile("map.bin", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr);
    void * hMapping = g_RKCreateFileMapping(hFile, ERKFileMapProtection_ReadOnly, 0, nullptr);
    ASSERT_NE(hMapping, nullptr);
    const char * pView = static_cast<const char *>(g_RKMapViewOfFile(hMapping, FILE_MAP_READ, Granularity, 0));
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(std::memcmp(pView, strContent.data() + Granularity, Granularity + 100), 0);
    EXPECT_FALSE(g_RKUnmapViewOfFile(pView + 1));
    EXPECT_TRUE(g_RKUnmapViewOfFile(pView));
    EXPECT_FALSE(g_RKUnmapViewOfFile(pView));

    SCapturedBox     Box;
    bSMessageBoxSink Previous = g_SetMessageBoxSink(bSMessageBoxSink{&CaptureBox, &Box});
    EXPECT_EQ(g_RKMapViewOfFile(hMapping, FILE_MAP_READ, 1, 10), nullptr);              // unaligned
    EXPECT_EQ(g_RKMapViewOfFile(hMapping, FILE_MAP_READ, 0, Granularity * 3), nullptr); // past the end
    EXPECT_EQ(g_RKMapViewOfFile(hMapping, FILE_MAP_WRITE, 0, 10), nullptr);             // read-only mapping
    EXPECT_EQ(Box.Count, 3);
    EXPECT_EQ(Box.Caption, "Error");
    EXPECT_FALSE(Box.Text.empty());
    EXPECT_TRUE(g_RKCloseFileMapping(hMapping));

    // A file that shrank after the mapping was made: the view is refused
    // instead of faulting on access.
    void * hWrite = g_RKCreateFile("map.bin", ERKFileCreate_OpenExisting, ERKFileAccess_ReadWrite, 0, 0, nullptr);
    hMapping      = g_RKCreateFileMapping(hWrite, ERKFileMapProtection_ReadOnly, 0, nullptr);
    ASSERT_NE(hMapping, nullptr);
    ASSERT_EQ(::ftruncate(static_cast<int>(reinterpret_cast<std::intptr_t>(hWrite)), 10), 0);
    EXPECT_EQ(g_RKMapViewOfFile(hMapping, FILE_MAP_READ, Granularity, 0), nullptr);
    EXPECT_TRUE(g_RKCloseFileMapping(hMapping));

    // An empty file has no mapping.
    WriteFile("empty.bin", "");
    void * hEmpty = g_RKCreateFile("empty.bin", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr);
    int    iBoxes = Box.Count;
    EXPECT_EQ(g_RKCreateFileMapping(hEmpty, ERKFileMapProtection_ReadOnly, 0, nullptr), nullptr);
    EXPECT_EQ(Box.Count, iBoxes + 1);
    g_SetMessageBoxSink(Previous);

    g_RKCloseFile(hEmpty);
    g_RKCloseFile(hWrite);
    g_RKCloseFile(hFile);
}

TEST_F(RKFileTest, WritableMappingGrowsTheFileAndWritesThrough)
{
    WriteFile("rw.bin", "abc");
    void * hFile    = g_RKCreateFile("rw.bin", ERKFileCreate_OpenExisting, ERKFileAccess_ReadWrite, 0, 0, nullptr);
    void * hMapping = g_RKCreateFileMapping(hFile, ERKFileMapProtection_ReadWrite, 8, nullptr);
    ASSERT_NE(hMapping, nullptr);
    char * pView = static_cast<char *>(g_RKMapViewOfFile(hMapping, FILE_MAP_WRITE | FILE_MAP_READ, 0, 0));
    ASSERT_NE(pView, nullptr);
    std::memcpy(pView + 3, "defgh", 5);
    EXPECT_TRUE(g_RKUnmapViewOfFile(pView));
    EXPECT_TRUE(g_RKCloseFileMapping(hMapping));
    g_RKCloseFile(hFile);
    EXPECT_EQ(ReadFile("rw.bin"), "abcdefgh");
    EXPECT_EQ(g_RKZeroMemory(pView = nullptr, 0), nullptr);
    char acBuffer[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(g_RKZeroMemory(acBuffer, 3), acBuffer);
    EXPECT_EQ(std::string(acBuffer, 4), std::string("\0\0\0d", 4));
}

// Listings of folders that have settled are kept and checked against the
// folder's change time: finds of one name and opens in another case must
// give what a fresh listing gives, every spelling and the byte-wise smallest
// one, also after names come and go.
TEST_F(RKFileTest, KeptListingsAnswerLikeFreshOnesAfterEveryChange)
{
    ASSERT_EQ(::mkdir("Store", 0755), 0);
    WriteFile("Store/Data.txt", "upper first");
    WriteFile("Store/DATA.TXT", "all upper");
    ::usleep(300000); // the folder settles: its listing may be kept from now on

    auto const FindNames = [](const char * a_pcPattern)
    {
        std::vector<std::string> arrNames;
        SRKFileFind              Find;
        void *                   hFind = g_RKFindFirstFile(a_pcPattern, Find);
        if (!g_RKIsValidFindHandle(hFind))
            return arrNames;
        do
            arrNames.push_back(Find.FileName.GetText());
        while (g_RKFindNextFile(hFind, Find));
        g_RKFindClose(hFind);
        return arrNames;
    };
    auto const OpenContent = [](const char * a_pcPath)
    {
        void * hFile = g_RKCreateFile(a_pcPath, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr);
        if (!g_RKIsValidFileHandle(hFile))
            return std::string("<missing>");
        char  acBuffer[64] = {};
        TSU32 u32Read      = 0;
        g_RKReadFile(hFile, acBuffer, sizeof(acBuffer) - 1, &u32Read);
        g_RKCloseFile(hFile);
        return std::string(acBuffer, u32Read);
    };

    for (int iRound = 0; iRound < 2; ++iRound) // listed, then from the kept listing
    {
        EXPECT_EQ(FindNames("Store/data.txt"), (std::vector<std::string>{"DATA.TXT", "Data.txt"}));
        EXPECT_EQ(OpenContent("store/dAtA.tXt"), "all upper");   // the byte-wise smallest spelling
        EXPECT_EQ(OpenContent("Store/Data.txt"), "upper first"); // the exact spelling wins
        EXPECT_EQ(OpenContent("Store/nothing.txt"), "<missing>");
    }

    // A name that comes, in yet another case, changes the folder's time.
    WriteFile("Store/data.txt", "lower");
    EXPECT_EQ(FindNames("Store/DATA.txt"), (std::vector<std::string>{"DATA.TXT", "Data.txt", "data.txt"}));
    EXPECT_EQ(OpenContent("Store/data.txt"), "lower");
    ::usleep(300000);
    EXPECT_EQ(FindNames("Store/DATA.txt"), (std::vector<std::string>{"DATA.TXT", "Data.txt", "data.txt"}));
    // One that goes, and a rename.
    ASSERT_EQ(::unlink("Store/DATA.TXT"), 0);
    EXPECT_EQ(OpenContent("STORE/DATA.TXT"), "upper first");
    ::usleep(300000);
    ASSERT_EQ(::rename("Store/Data.txt", "Store/Moved.txt"), 0);
    EXPECT_EQ(FindNames("Store/data.TXT"), (std::vector<std::string>{"data.txt"}));
    EXPECT_EQ(OpenContent("store/MOVED.txt"), "upper first");
    EXPECT_EQ(FindNames("Store/Data.txt.missing"), std::vector<std::string>{});
}

namespace
{
    bool CreateEmpty(const std::string & a_strPath)
    {
        void * hFile = g_RKCreateFile(a_strPath.c_str(), ERKFileCreate_CreateNew, ERKFileAccess_Write, 0, 0, nullptr);
        if (!g_RKIsValidFileHandle(hFile))
            return false;
        g_RKWriteFile(hFile, a_strPath.data(), static_cast<TSU32>(a_strPath.size()), nullptr);
        return g_RKCloseFile(hFile);
    }

    // What the file opened by a path holds, "<missing>" when none is found.
    std::string ContentAt(const std::string & a_strPath)
    {
        void * hFile = g_RKCreateFile(a_strPath.c_str(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr);
        if (!g_RKIsValidFileHandle(hFile))
            return "<missing>";
        char  acBuffer[128] = {};
        TSU32 u32Read       = 0;
        g_RKReadFile(hFile, acBuffer, sizeof(acBuffer) - 1, &u32Read);
        g_RKCloseFile(hFile);
        return std::string(acBuffer, u32Read);
    }
} // namespace

// The process's own creations, renames and removals are entered into the
// folder's kept listing: a look-up in another case right after finds what
// the disk holds without reading the folder again, and so does the next
// creation there. An updated listing is trusted only for a moment, so a
// round the busy machine slowed past it is tried again.
TEST_F(RKFileTest, OwnChangesAreFoundInAnotherCaseWithoutListingTheFolderAgain)
{
    ASSERT_EQ(::mkdir("Out", 0755), 0);
    bool bTimelyRound = false;
    for (int iRound = 0; iRound < 20 && !bTimelyRound; ++iRound)
    {
        std::string const strRound = std::to_string(iRound);
        auto const        Start    = std::chrono::steady_clock::now();
        ASSERT_TRUE(CreateEmpty("Out/File" + strRound + ".Dat"));
        TSU64 const u64Listings = g_RKFolderListingCount();

        std::string const strFound = ContentAt("Out/FILE" + strRound + ".dAT");
        bool const        bSecond  = CreateEmpty("Out/Second" + strRound + ".dat");
        bool const        bMoved =
            g_RKMoveFile(("Out/second" + strRound + ".DAT").c_str(), ("Out/Moved" + strRound + ".dat").c_str(), true);
        std::string const strMoved   = ContentAt("Out/MOVED" + strRound + ".DAT");
        std::string const strOldName = ContentAt("Out/SECOND" + strRound + ".dat");
        bool const        bDeleted   = g_RKDeleteFile(("Out/file" + strRound + ".dat").c_str());
        std::string const strDeleted = ContentAt("Out/File" + strRound + ".DAT");
        // A find names its folder with the closing slash ("Out/"), the
        // changes without it: both are the one listing.
        std::vector<std::string> arrFound;
        for (std::string const & strPattern : {"Out/moved" + strRound + ".DAT", "Out/FILE" + strRound + ".dat"})
        {
            SRKFileFind  Find;
            void * const hFind = g_RKFindFirstFile(strPattern.c_str(), Find);
            arrFound.push_back(g_RKIsValidFindHandle(hFind) ? Find.FileName.GetText() : "<missing>");
            if (g_RKIsValidFindHandle(hFind))
                g_RKFindClose(hFind);
        }
        TSU64 const u64After = g_RKFolderListingCount();

        // What was found is what the disk holds, however fast the round.
        EXPECT_EQ(strFound, "Out/File" + strRound + ".Dat");
        EXPECT_TRUE(bSecond);
        EXPECT_TRUE(bMoved);
        EXPECT_EQ(strMoved, "Out/Second" + strRound + ".dat");
        EXPECT_EQ(strOldName, "<missing>");
        EXPECT_TRUE(bDeleted);
        EXPECT_EQ(strDeleted, "<missing>");
        EXPECT_EQ(arrFound, (std::vector<std::string>{"Moved" + strRound + ".dat", "<missing>"}));
        struct stat Stat;
        EXPECT_EQ(::stat(("Out/Moved" + strRound + ".dat").c_str(), &Stat), 0);
        EXPECT_NE(::stat(("Out/File" + strRound + ".Dat").c_str(), &Stat), 0);
        EXPECT_NE(::stat(("Out/Second" + strRound + ".dat").c_str(), &Stat), 0);

        if (std::chrono::steady_clock::now() - Start < std::chrono::milliseconds(100))
        {
            bTimelyRound = true;
            EXPECT_EQ(u64After, u64Listings) << "the folder was read again in round " << iRound;
        }
    }
    EXPECT_TRUE(bTimelyRound) << "no round finished within 0.1 s";
}

// Another writer's change (plain system calls behind the layer's back) in a
// folder whose kept listing holds the process's own changes is still seen:
// at once when it moves the folder's time, and a moment later when it falls
// in the same tick of the file system's clock as the process's own change.
TEST_F(RKFileTest, AnotherWritersChangeBesideTheProcessOwnIsSeen)
{
    ASSERT_EQ(::mkdir("Out", 0755), 0);
    ASSERT_TRUE(CreateEmpty("Out/Mine.dat"));
    EXPECT_EQ(ContentAt("Out/MINE.DAT"), "Out/Mine.dat");
    struct stat Folder;
    ASSERT_EQ(::stat("Out", &Folder), 0);
    for (;;)
    {
        // The clock the file system stamps changes with has passed the
        // folder's time: the next change moves it.
        struct timespec Now;
        ::clock_gettime(CLOCK_REALTIME_COARSE, &Now);
        if (Now.tv_sec > Folder.st_mtim.tv_sec ||
            (Now.tv_sec == Folder.st_mtim.tv_sec && Now.tv_nsec > Folder.st_mtim.tv_nsec))
            break;
        ::usleep(1000);
    }
    WriteFile("Out/Theirs.DAT", "theirs");
    EXPECT_EQ(ContentAt("Out/theirs.dat"), "theirs");
    // A creation of the process's own would go beside the other's file of
    // another case; the other's file is used instead.
    void * hFile = g_RKCreateFile("Out/THEIRS.dat", ERKFileCreate_OpenAlways, ERKFileAccess_Read, 0, 0, nullptr);
    ASSERT_TRUE(g_RKIsValidFileHandle(hFile));
    g_RKCloseFile(hFile);
    struct stat Stat;
    EXPECT_NE(::stat("Out/THEIRS.dat", &Stat), 0);

    // Right after a creation of the process's own, in the same tick of the
    // clock: the folder keeps the time the process's change gave it.
    ASSERT_TRUE(CreateEmpty("Out/Second.dat"));
    ASSERT_EQ(::stat("Out", &Folder), 0);
    WriteFile("Out/Behind.DAT", "behind");
    struct timespec const Times[2] = {{0, UTIME_OMIT}, Folder.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, "Out", Times, 0), 0);
    ::usleep(250000);
    EXPECT_EQ(ContentAt("Out/behind.dat"), "behind");
    SRKFileFind Find;
    void *      hFind = g_RKFindFirstFile("Out/BEHIND.dat", Find);
    ASSERT_TRUE(g_RKIsValidFindHandle(hFind));
    EXPECT_STREQ(Find.FileName.GetText(), "Behind.DAT");
    EXPECT_FALSE(g_RKFindNextFile(hFind, Find));
    g_RKFindClose(hFind);
}
