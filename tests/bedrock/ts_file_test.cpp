/*
 * Fixes what the file and file system base classes do by themselves. Operations that need a real
 * device report failure and leave their output arguments alone, so a derived class can rely on
 * these defaults for whatever it does not override. Two small file classes stand in for real ones:
 * one keeps the defaults, the other returns chosen positions and records seeks. The path functions
 * work on text alone and are tested with tables of inputs and results.
 */
#include "bedrock/kernel/ts_file.h"

#include <gtest/gtest.h>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"

namespace
{
    // The smallest concrete file: it supplies the one abstract operation.
    class PlainFile : public bCFile
    {
    public:
        using bCFile::Seek;
        // Declaring this overload would hide the const Seek of the base; the using declaration
        // keeps that one callable. It returns true, so a failing SeekToBegin on a PlainFile shows
        // that the const overload was used.
        TSBool Seek(TSI64, bEStreamSeekMode) override { return TSTrue; }
    };

    // A file whose position and length the test sets, to see what Eof and
    // the const seeks are built on.
    class FakeFile : public PlainFile
    {
    public:
        TSI64                    m_i64Position   = 0;
        TSI64                    m_i64Length     = 0;
        // Mutable because the const Seek records its arguments here. The start values are ones
        // that neither SeekToBegin nor SeekToEnd passes, so a call that never arrives is noticed.
        mutable TSI64            m_i64SeekOffset = -100;
        mutable bEStreamSeekMode m_enuSeekMode   = bEStreamSeekMode_Current;

        using PlainFile::Seek;
        TSI64  GetPosition() const override { return m_i64Position; }
        TSI64  GetLength() const override { return m_i64Length; }
        TSBool Seek(TSI64 a_i64Offset, bEStreamSeekMode a_enuMode) const override
        {
            m_i64SeekOffset = a_i64Offset;
            m_enuSeekMode   = a_enuMode;
            return TSTrue;
        }
    };
} // namespace

TEST(File, DefaultsReportFailure)
{
    PlainFile File;
    // -1 means unknown, which keeps it apart from a valid position or length of 0.
    EXPECT_EQ(-1, File.GetPosition());
    EXPECT_EQ(-1, File.GetLength());
    EXPECT_FALSE(File.IsValid());
    EXPECT_FALSE(File.IsOpen());
    EXPECT_FALSE(File.Open(bCString("a.txt"), bEFileCreationMode_Read));
    EXPECT_FALSE(File.Close());
    PlainFile const & ConstFile = File;
    EXPECT_FALSE(ConstFile.Seek(0, bEStreamSeekMode_Begin));
    EXPECT_FALSE(File.SeekToBegin());
    EXPECT_FALSE(File.SeekToEnd());
    EXPECT_TRUE(File.Eof()); // position -1 has reached length -1
    char c = 0;
    EXPECT_EQ(0u, File.Read(&c, 1));
    EXPECT_EQ(0u, File.Write(&c, 1));
}

TEST(File, EofComparesPositionAndLength)
{
    struct Case
    {
        TSI64  i64Position;
        TSI64  i64Length;
        TSBool bEof;
    };
    // The end is reached at position >= length, not only at equality: 11 of 10 counts as the end,
    // and an empty file is at its end from the start.
    Case const arrCases[] = {{0, 10, false}, {9, 10, false}, {10, 10, true}, {11, 10, true}, {0, 0, true}};
    for (Case const & c : arrCases)
    {
        FakeFile File;
        File.m_i64Position = c.i64Position;
        File.m_i64Length   = c.i64Length;
        EXPECT_EQ(c.bEof, File.Eof()) << c.i64Position << "/" << c.i64Length;
    }
}

TEST(File, SeekToBeginAndEndGoThroughTheConstSeek)
{
    FakeFile File;
    EXPECT_TRUE(File.SeekToEnd());
    EXPECT_EQ(0, File.m_i64SeekOffset);
    EXPECT_EQ(bEStreamSeekMode_End, File.m_enuSeekMode);
    EXPECT_TRUE(File.SeekToBegin());
    EXPECT_EQ(bEStreamSeekMode_Begin, File.m_enuSeekMode);
}

TEST(FileSystem, DefaultsReportFailureOrNothing)
{
    bCFileSystem FileSystem;
    bCString     strPath("a.txt");
    // The preset text and the array element added below show that failing calls neither clear nor
    // fill their outputs.
    bCString     strResult("untouched");
    EXPECT_EQ(0, FileSystem.GetResult());
    EXPECT_TRUE(FileSystem.GetCurrentDirPath().IsEmpty());
    EXPECT_FALSE(FileSystem.DeleteFileA(strPath));
    EXPECT_FALSE(FileSystem.CopyFileA(strPath, strPath));
    EXPECT_FALSE(FileSystem.RenameFile(strPath, strPath));
    EXPECT_FALSE(FileSystem.ExistsFile(strPath));
    EXPECT_EQ(-1, FileSystem.GetFileSize(strPath));
    EXPECT_FALSE(FileSystem.MakeAbsolutePath(strResult, strPath));
    EXPECT_FALSE(FileSystem.MakePath(strResult, strPath, strPath, strPath, strPath));
    EXPECT_TRUE(strResult == "untouched");
    EXPECT_FALSE(FileSystem.ChangeDir(strPath));
    EXPECT_FALSE(FileSystem.MakeDir(strPath));
    EXPECT_FALSE(FileSystem.DeleteDir(strPath));
    bTObjArray<bCString> arrFound;
    arrFound.Add(bCString("kept"));
    EXPECT_FALSE(FileSystem.FindFiles(bCString("*.*"), arrFound));
    EXPECT_FALSE(FileSystem.FindDirectories(bCString("*.*"), arrFound));
    // Asserted rather than expected, because the next line reads element 0.
    ASSERT_EQ(1, arrFound.GetCount());
    EXPECT_TRUE(arrFound[0] == "kept");
}

TEST(FileSystem, SplitPath)
{
    struct Case
    {
        char const * pcPath;
        char const * pcDrive;
        char const * pcDirectory;
        char const * pcName;
        char const * pcExtension;
    };
    // Backslashes become slashes and doubled ones collapse. The last slash ends the directory, and
    // the last dot after it starts the extension, so "file.tar.gz" keeps "file.tar" as its name
    // and the dot in "dir.d/" is ignored. A drive is a letter and a colon at the start of the
    // directory; "1:/" stays a directory.
    Case const arrCases[] = {
        {"C:\\data\\file.tar.gz", "C:", "/data/", "file.tar", ".gz"},
        {"file", "", "", "file", ""},
        {"C:file.txt", "", "", "C:file", ".txt"}, // a drive only comes from a directory
        {"a/b/", "", "a/b/", "", ""},
        {"z:/x", "z:", "/", "x", ""},
        {"1:/x", "", "1:/", "x", ""},
        {"dir.d/name", "", "dir.d/", "name", ""},
        {"a\\\\b.c", "", "a/", "b", ".c"},
        {"", "", "", "", ""},
    };
    bCFileSystem FileSystem;
    for (Case const & c : arrCases)
    {
        // Filled beforehand so that a part missing from the path must be written as empty, not
        // just skipped.
        bCString strDrive("x"), strDirectory("x"), strName("x"), strExtension("x");
        EXPECT_TRUE(FileSystem.SplitPath(bCString(c.pcPath), strDrive, strDirectory, strName, strExtension));
        EXPECT_STREQ(c.pcDrive, strDrive.GetText()) << c.pcPath;
        EXPECT_STREQ(c.pcDirectory, strDirectory.GetText()) << c.pcPath;
        EXPECT_STREQ(c.pcName, strName.GetText()) << c.pcPath;
        EXPECT_STREQ(c.pcExtension, strExtension.GetText()) << c.pcPath;
    }
    // The outputs may be the input itself.
    bCString strPath("C:\\d\\n.e");
    bCString strDrive, strDirectory, strExtension;
    // The path serves as input and as name output, so all parts must come from the original text
    // even once the name is stored.
    FileSystem.SplitPath(strPath, strDrive, strDirectory, strPath, strExtension);
    EXPECT_STREQ("n", strPath.GetText());
    EXPECT_STREQ("/d/", strDirectory.GetText());
}

TEST(FileSystem, MakePathDirAndCommonFilename)
{
    struct Case
    {
        char const * pcIn;
        char const * pcOut;
    };
    bCFileSystem FileSystem;
    // Either kind of slash at the end is accepted and kept; otherwise "/" is appended, which turns
    // the empty path into "/".
    Case const   arrDirs[] = {{"a", "a/"}, {"a\\", "a\\"}, {"a/", "a/"}, {"", "/"}};
    for (Case const & c : arrDirs)
    {
        bCString strPath(c.pcIn);
        EXPECT_TRUE(FileSystem.MakePathDir(strPath));
        EXPECT_STREQ(c.pcOut, strPath.GetText()) << c.pcIn;
    }
    // Pairs of slashes are replaced in a single pass without looking at the result again: "///" is
    // one pair plus one slash and gives "//", "////" is two pairs and also gives "//". The outcome
    // can thus still hold a double slash.
    Case const arrNames[] = {{"a\\\\b", "a/b"}, {"a///b", "a//b"}, {"a////b", "a//b"}, {"a\\b/c", "a/b/c"}};
    for (Case const & c : arrNames)
    {
        bCString strPath(c.pcIn);
        FileSystem.MakeCommonFilename(strPath);
        EXPECT_STREQ(c.pcOut, strPath.GetText()) << c.pcIn;
    }
}
