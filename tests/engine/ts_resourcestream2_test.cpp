/*
 * Checks how the resource streams read and write bytes. Tests on the ResourceStream fixture put
 * small files into the mounted folder, then reach them through eCResourceInputStream2, either as a
 * window (offset and size) into an open CFXVirtualFile or as a whole file opened by path. They
 * compare the bytes, position and size that reads and seeks leave behind, including at the limits
 * of the data. The output stream is tested alone, without a folder.
 */
#include "engine/components/resource/ts_resourcestream2.h"

#include "archivist/ts_physicalfolder.h"
#include "winframe/ts_mountedfolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
    class ResourceStream : public CWFMountedFolderTest
    {
    protected:
        // A file of 40 header bytes 'h' followed by the data block "0123456789".
        CFXVirtualFile CompiledFile(char const * a_pcName = "hero._xmsh")
        {
            // The file is 50 bytes long, so the data block covers offsets 40 to 49; the windows in
            // the tests are chosen against these numbers.
            m_Folder.Write((std::string("data/") + a_pcName).c_str(), std::string(40, 'h') + "0123456789");
            CFXVirtualFile File(bCString("#K4:/data/") + a_pcName);
            // EXPECT rather than ASSERT, because a fatal assertion returns without a value and
            // cannot stand in a function that returns one.
            EXPECT_TRUE(File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80));
            return File;
        }
    };
} // namespace

TEST_F(ResourceStream, ReadsTheDataBlockAndClampsAtItsEnd)
{
    if (SetUpStopped())
        return;
    CFXVirtualFile         File = CompiledFile();
    eCResourceInputStream2 Stream(File, 40, 10, 0x3230534D);
    EXPECT_EQ(0x3230534Du, Stream.GetDataRevision());
    char acBytes[16] = {};
    ASSERT_EQ(4u, Stream.Read(acBytes, 4));
    EXPECT_EQ(0, std::memcmp(acBytes, "0123", 4)); // the data block, not the header
    EXPECT_EQ(6, Stream.GetRemainingSize());
    EXPECT_EQ('4', *static_cast<char const *>(Stream.GetReadPointer()));
    // Sixteen bytes are asked for but only six are left after the first four, so the count is cut
    // to six and the position stops at 10.
    EXPECT_EQ(6u, Stream.Read(acBytes, 16));
    EXPECT_EQ(0, std::memcmp(acBytes, "456789", 6));
    EXPECT_EQ(10, Stream.GetPosition());
    EXPECT_EQ(0u, Stream.Read(acBytes, 1));

    // The buffer is mapped again after a release.
    Stream.ReleaseBuffer();
    ASSERT_TRUE(Stream.Seek(9, bEStreamSeekMode_Begin));
    EXPECT_EQ(1u, Stream.Read(acBytes, 1));
    EXPECT_EQ('9', acBytes[0]);
}

TEST_F(ResourceStream, SeeksOnlyInsideTheData)
{
    if (SetUpStopped())
        return;
    CFXVirtualFile File = CompiledFile();
    struct SCase
    {
        TSI64            i64Start;
        TSI64            i64Offset;
        bEStreamSeekMode enuMode;
        bool             bAccepted;
        TSI64            i64Expected;
    };
    // Accepted targets are 0 to 9 for the ten data bytes. The end mode subtracts the offset from
    // the size: 1 gives 9, 10 gives 0, and 11 would give -1 and is refused.
    SCase const aCases[] = {
        {0, 9, bEStreamSeekMode_Begin, true, 9},
        {0, 10, bEStreamSeekMode_Begin, false, 0}, // exactly the data size
        {3, -1, bEStreamSeekMode_Begin, false, 3},
        {3, 0, bEStreamSeekMode_End, false, 3}, // the end itself
        {3, 1, bEStreamSeekMode_End, true, 9},  // counted back from the end
        {3, 10, bEStreamSeekMode_End, true, 0},
        {3, 11, bEStreamSeekMode_End, false, 3},
        {3, -3, bEStreamSeekMode_Current, true, 0},
        {3, -4, bEStreamSeekMode_Current, false, 3},
        {3, 6, bEStreamSeekMode_Current, true, 9},
        {3, 7, bEStreamSeekMode_Current, false, 3},
        // An unknown mode keeps the position, which is inside the data, so it is accepted.
        {3, 1, static_cast<bEStreamSeekMode>(7), true, 3},
    };
    for (SCase const & Case : aCases)
    {
        // A new stream for each case, so that no position carries over from the case before.
        eCResourceInputStream2 Stream(File, 40, 10, 0);
        ASSERT_TRUE(Stream.Seek(Case.i64Start, bEStreamSeekMode_Begin));
        EXPECT_EQ(Case.bAccepted, Stream.Seek(Case.i64Offset, Case.enuMode))
            << Case.i64Offset << " mode " << Case.enuMode;
        // After a refused seek the position must still be the start value.
        EXPECT_EQ(Case.i64Expected, Stream.GetPosition()) << Case.i64Offset << " mode " << Case.enuMode;
    }
}

TEST_F(ResourceStream, AWindowOutsideTheFileIsNeverMapped)
{
    if (SetUpStopped())
        return;
    CFXVirtualFile File = CompiledFile();
    struct SCase
    {
        TSU32 u32Offset;
        TSU32 u32Size;
    };
    // Against the 50-byte file, 40+11 ends one byte too far and 51+0 starts behind the end. The
    // last two sums wrap in 32 bits, to 0x10 and 40, so a check on a wrapped sum would accept
    // them.
    SCase const aCases[] = {{40, 11}, {51, 0}, {0xFFFFFFF0, 0x20}, {41, 0xFFFFFFFF}};
    for (SCase const & Case : aCases)
    {
        eCResourceInputStream2 Stream(File, Case.u32Offset, Case.u32Size, 0);
        EXPECT_EQ(nullptr, Stream.GetBuffer()) << Case.u32Offset << "+" << Case.u32Size;
        EXPECT_EQ(nullptr, Stream.GetReadPointer());
        char c = 0;
        EXPECT_EQ(0u, Stream.Read(&c, 1));
    }
    // The window that ends with the file is readable.
    eCResourceInputStream2 Stream(File, 49, 1, 0);
    ASSERT_NE(nullptr, Stream.GetBuffer());
    EXPECT_EQ('9', *static_cast<char const *>(Stream.GetBuffer()));
}

TEST_F(ResourceStream, AnEmptyFileHasNoBuffer)
{
    if (SetUpStopped())
        return;
    m_Folder.Write("data/empty._xsnd", "");
    eCResourceInputStream2 Stream;
    ASSERT_TRUE(Stream.Open("#K4:/data/empty._xsnd"));
    EXPECT_EQ(0u, Stream.GetDataSize());
    EXPECT_EQ(nullptr, Stream.GetBuffer());
    // With no data even position 0 lies outside, so the seek is refused although the file opened.
    EXPECT_FALSE(Stream.Seek(0, bEStreamSeekMode_Begin));
    char c = 0;
    EXPECT_EQ(0u, Stream.Read(&c, 1));
}

TEST_F(ResourceStream, OpensAWholeRawFileAndSplitsItsPassiveName)
{
    if (SetUpStopped())
        return;
    m_Folder.Write("data/stone%_2d.wav", "RIFFdata");
    eCResourceInputStream2 Stream;
    EXPECT_FALSE(Stream.Open("#K4:/data/missing.wav"));
    ASSERT_TRUE(Stream.Open("#K4:/data/stone%_2d.wav"));
    EXPECT_EQ(0u, Stream.GetDataOffset());
    EXPECT_EQ(8u, Stream.GetDataSize());
    EXPECT_EQ(0u, Stream.GetDataRevision());
    EXPECT_EQ(8u, Stream.GetSize());
    EXPECT_STREQ("stone", Stream.GetFileTitleA().GetText());
    // The passive part runs from the percent sign up to the extension, and the title is what
    // stands before it.
    EXPECT_STREQ("%_2d", Stream.GetPassiveNamePart().GetText());
    EXPECT_STREQ(".wav", Stream.GetFileExtension().GetText());
    EXPECT_STREQ("stone%_2d.wav", Stream.GetFileName().GetText());
    SRKFileTime const Time = Stream.GetFileTime();
    EXPECT_NE(0u, Time.LowDateTime | Time.HighDateTime);
    char acBytes[8] = {};
    EXPECT_EQ(8u, Stream.Read(acBytes, 8));
    EXPECT_EQ(0, std::memcmp(acBytes, "RIFFdata", 8));

    Stream.Close();
    EXPECT_EQ(0u, Stream.GetDataSize());
    EXPECT_EQ(nullptr, Stream.GetBuffer());

    // The same stream object is opened again after Close; a name without a percent sign must give
    // an empty passive part, with nothing left from the earlier file.
    m_Folder.Write("data/oak.dds", "x");
    ASSERT_TRUE(Stream.Open("#K4:/data/oak.dds"));
    EXPECT_STREQ("oak", Stream.GetFileTitleA().GetText());
    EXPECT_TRUE(Stream.GetPassiveNamePart().IsEmpty());
}

TEST(ResourceOutputStream, CollectsTheWrittenBytes)
{
    eCResourceOutputStream2 Out;
    EXPECT_EQ(0, Out.GetSize());
    EXPECT_EQ(4u, Out.Write("GR01", 4));
    EXPECT_EQ(4, Out.GetSize());
}
