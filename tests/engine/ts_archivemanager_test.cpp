#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/io/archivesystem/ts_archivemanager.h"
#include "ts_filesandbox.h"

namespace
{
    eCArchiveManager & Manager()
    {
        return eCArchiveManager::GetInstance();
    }

    class ArchiveManager : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Sandbox.Write("data/a/a.xml", "a");
            m_Sandbox.Write("data/a/sub/b.BIN", "b");
            m_Sandbox.Write("data/a/sub/c.bin", "c");
            m_Sandbox.Write("data/a/sub/d.txt", "d");
            m_Sandbox.MakeFolder("data/empty");
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
        }

        static std::string Paths(bTObjArray<eCArchiveFile> const & a_arrFiles)
        {
            std::string strText;
            for (eCArchiveFile const & File : a_arrFiles)
                strText += std::string(File.GetFilePath().GetText()) + ";";
            return strText;
        }

        CEngineFileSandbox m_Sandbox;
    };
} // namespace

TEST_F(ArchiveManager, GetFileFindsANameWhereverItLies)
{
    eCArchiveFile File;
    EXPECT_TRUE(Manager().GetFile(bCString("#K4:/anything/else/a.xml"), File));
    EXPECT_STREQ(File.GetFilePath().GetText(), "#K4:/data/a/a.xml");
    EXPECT_FALSE(File.IsOpen());
    EXPECT_STREQ(Manager().GetFile(bCString("A.XML")).GetFilePath().GetText(), "#K4:/data/a/a.xml");

    // A name the cache does not hold is not found, even on disk; the file
    // given is left as it was.
    m_Sandbox.Write("data/a/late.xml", "written behind the cache's back");
    EXPECT_FALSE(Manager().GetFile(bCString("#K4:/data/a/late.xml"), File));
    EXPECT_STREQ(File.GetFilePath().GetText(), "#K4:/data/a/a.xml");
    EXPECT_FALSE(Manager().GetFile(bCString(""), File));

    // A physical path is taken as it is, whether or not it exists.
    EXPECT_TRUE(Manager().GetFile(bCString("/x/y.bin"), File));
    EXPECT_STREQ(File.GetFilePath().GetText(), "/x/y.bin");
}

TEST_F(ArchiveManager, CreateFileMakesTheFoldersAndAnEmptyFileWithoutHeader)
{
    eCArchiveFile File;
    EXPECT_TRUE(Manager().CreateFileA(bCString("#K4:/data/new/dir/z.bin"), File));
    EXPECT_FALSE(File.IsOpen());
    EXPECT_STREQ(File.GetFilePath().GetText(), "#K4:/data/new/dir/z.bin");
    EXPECT_EQ(m_Sandbox.Read("data/new/dir/z.bin"), "");

    // The caller writes the header when it opens the file to write.
    ASSERT_TRUE(File.Open(bEArchiveFileAccessMode_Write));
    EXPECT_TRUE(File.Close());
    EXPECT_EQ(m_Sandbox.Read("data/new/dir/z.bin").substr(0, 8), "TESSLFLE");
    EXPECT_TRUE(Manager().GetFile(bCString("z.bin"), File)); // the cache knows the new file

    EXPECT_FALSE(Manager().CreateFileA(bCString(""), File));
    EXPECT_TRUE(Manager().CreateFileA(bCString(m_Sandbox.Path("phys/made/p.bin").c_str()), File));
    EXPECT_TRUE(m_Sandbox.Exists("phys/made/p.bin"));
}

TEST_F(ArchiveManager, CreateFileHonoursAnExplicitFolderAndResolvesOnlyABareName)
{
    eCArchiveFile File;
    // Another a.xml elsewhere is not touched.
    EXPECT_TRUE(Manager().CreateFileA(bCString("#K4:/data/other/a.xml"), File));
    EXPECT_STREQ(File.GetFilePath().GetText(), "#K4:/data/other/a.xml");
    EXPECT_EQ(m_Sandbox.Read("data/a/a.xml"), "a");
    EXPECT_TRUE(m_Sandbox.Exists("data/other/a.xml"));
    // A bare name the cache knows is created over that file.
    EXPECT_TRUE(Manager().CreateFileA(bCString("c.bin"), File));
    EXPECT_STREQ(File.GetFilePath().GetText(), "#K4:/data/a/sub/c.bin");
    EXPECT_EQ(m_Sandbox.Read("data/a/sub/c.bin"), "");
    // A bare name it does not know goes under the volume root.
    EXPECT_STREQ(Manager().GetCreatePath(bCString("fresh.bin")).GetText(), "#K4:/fresh.bin");
}

TEST_F(ArchiveManager, FindFiles)
{
    bTObjArray<eCArchiveFile> arrFiles;
    EXPECT_TRUE(Manager().FindFiles(bCString("data/empty"), arrFiles, TSTrue));
    EXPECT_EQ(arrFiles.GetCount(), 0);
    EXPECT_TRUE(Manager().FindFiles(bCString("data/a"), arrFiles, TSFalse));
    EXPECT_EQ(Paths(arrFiles), "#K4:/data/a/a.xml;");
    arrFiles.RemoveAll();
    EXPECT_TRUE(Manager().FindFiles(bCString("#K4:/data/a"), arrFiles, TSTrue));
    EXPECT_EQ(Paths(arrFiles), "#K4:/data/a/a.xml;#K4:/data/a/sub/b.BIN;#K4:/data/a/sub/c.bin;#K4:/data/a/sub/d.txt;");
    arrFiles.RemoveAll();
    EXPECT_TRUE(Manager().FindFilesWithExt(bCString("data/"), bCString(".Bin"), arrFiles, TSTrue));
    EXPECT_EQ(Paths(arrFiles), "#K4:/data/a/sub/b.BIN;#K4:/data/a/sub/c.bin;");
}

TEST_F(ArchiveManager, PathParts)
{
    bCString strFolder, strTitle, strExtension;
    EXPECT_TRUE(Manager().SplitPath(bCString("#K4:/data/a/x.tar.gz"), &strFolder, &strTitle, &strExtension));
    EXPECT_STREQ(strFolder.GetText(), "#K4:/data/a/");
    EXPECT_STREQ(strTitle.GetText(), "x.tar");
    EXPECT_STREQ(strExtension.GetText(), ".gz");
    EXPECT_TRUE(Manager().SplitPath(bCString("plain"), nullptr, &strTitle, nullptr));
    EXPECT_STREQ(strTitle.GetText(), "plain");
    EXPECT_STREQ(Manager().PathGetFileName(bCString("#K4:/data/a/x.xml")).GetText(), "x.xml");
    EXPECT_STREQ(Manager().PathGetFileTitle(bCString("#K4:/data/a/x.xml")).GetText(), "x");
}

TEST_F(ArchiveManager, SaveFileReplacesTheWholeFile)
{
    char const acText[] = "new content";
    EXPECT_TRUE(Manager().SaveFile(bCString("#K4:/data/a/a.xml"), acText, sizeof(acText) - 1));
    EXPECT_EQ(m_Sandbox.Read("data/a/a.xml"), "new content");
    EXPECT_FALSE(m_Sandbox.Exists("data/a/a.xml.new"));
    EXPECT_TRUE(Manager().SaveFile(bCString("#K4:/data/made/here/n.txt"), acText, 3));
    EXPECT_EQ(m_Sandbox.Read("data/made/here/n.txt"), "new");
}

TEST_F(ArchiveManager, SaveSharedFileWritesThroughATemporaryOfItsOwnProcess)
{
    // Another writer's temporary under the one shared name (here a folder
    // that cannot be replaced) neither stops the write nor is touched.
    m_Sandbox.MakeFolder("data/a/a.xml.new");
    char const acText[] = "shared content";
    EXPECT_FALSE(Manager().SaveFile(bCString("#K4:/data/a/a.xml"), acText, sizeof(acText) - 1));
    EXPECT_EQ(m_Sandbox.Read("data/a/a.xml"), "a");
    EXPECT_TRUE(Manager().SaveSharedFile(bCString("#K4:/data/a/a.xml"), acText, sizeof(acText) - 1));
    EXPECT_EQ(m_Sandbox.Read("data/a/a.xml"), "shared content");
    EXPECT_TRUE(m_Sandbox.Exists("data/a/a.xml.new"));
    std::string const strOwn = "data/a/a.xml." + std::to_string(::getpid()) + ".new";
    EXPECT_FALSE(m_Sandbox.Exists(strOwn.c_str()));

    // Its own temporary blocked: nothing is written and the old file stays.
    m_Sandbox.MakeFolder(strOwn.c_str());
    EXPECT_FALSE(Manager().SaveSharedFile(bCString("#K4:/data/a/a.xml"), "x", 1));
    EXPECT_EQ(m_Sandbox.Read("data/a/a.xml"), "shared content");
    EXPECT_TRUE(Manager().SaveSharedFile(bCString("#K4:/data/made/there/s.txt"), acText, 6));
    EXPECT_EQ(m_Sandbox.Read("data/made/there/s.txt"), "shared");
}

TEST_F(ArchiveManager, SaveChangedFileWritesOnlyBytesThatDiffer)
{
    // The shared temporary blocked by a folder: any write fails, so a true
    // answer shows that nothing was written.
    m_Sandbox.MakeFolder("data/a/a.xml.new");
    EXPECT_TRUE(Manager().SaveChangedFile(bCString("#K4:/data/a/a.xml"), "a", 1));
    EXPECT_TRUE(Manager().SaveChangedFile(m_Sandbox.PathText("data/a/a.xml"), "a", 1)) << "a physical path";
    // A byte changed, more bytes after the same ones, fewer bytes: each is
    // written (and fails here), the old file staying as it was.
    struct SCase
    {
        char const * pcBytes;
        TSU32        u32Size;
    };
    for (SCase const & Case : {SCase{"b", 1}, SCase{"ab", 2}, SCase{"", 0}})
    {
        EXPECT_FALSE(Manager().SaveChangedFile(bCString("#K4:/data/a/a.xml"), Case.pcBytes, Case.u32Size))
            << Case.u32Size;
        EXPECT_EQ(m_Sandbox.Read("data/a/a.xml"), "a");
    }

    // Unblocked: a different file is replaced; a file not there is made
    // with its folders, and an empty file once it is there is left alone.
    std::filesystem::remove(m_Sandbox.Path("data/a/a.xml.new"));
    EXPECT_TRUE(Manager().SaveChangedFile(bCString("#K4:/data/a/a.xml"), "ab", 2));
    EXPECT_EQ(m_Sandbox.Read("data/a/a.xml"), "ab");
    EXPECT_TRUE(Manager().SaveChangedFile(bCString("#K4:/data/made/here/e.txt"), "", 0));
    EXPECT_TRUE(m_Sandbox.Exists("data/made/here/e.txt"));
    m_Sandbox.MakeFolder("data/made/here/e.txt.new");
    EXPECT_TRUE(Manager().SaveChangedFile(bCString("#K4:/data/made/here/e.txt"), "", 0));
    EXPECT_FALSE(Manager().SaveChangedFile(bCString("#K4:/data/made/here/e.txt"), "e", 1));
    EXPECT_EQ(m_Sandbox.Read("data/made/here/e.txt"), "");
}
