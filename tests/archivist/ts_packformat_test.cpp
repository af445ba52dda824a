/*
 * Exercises the packed volume format from both sides: trees built through CRKPackDirectory are
 * written and compared with bytes assembled by CPakBytes, and volumes assembled by CPakBytes are
 * read, decoded or refused. Content takes the path AddFile, Write, Read, FindPath, DecodeContent;
 * the directory knows where the data lies and a CRKPackSource supplies the bytes. Deflate and
 * Scramble repeat the two content transformations outside the directory class, so stored data can
 * be compared exactly. The corruption tests start from one good volume, damage it in one place and
 * check the result together with the log lines gathered by CLogCapture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "archivist/ts_bytearray.h"
#include "archivist/ts_compressor.h"
#include "archivist/ts_filestream.h"
#include "archivist/ts_packformat.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "ts_pakbytes.h"
#include "ts_testsupport.h"

namespace
{
    // The stream buffer iterators take the bytes raw, without skipping whitespace. A file that
    // cannot be opened gives an empty vector and no error, so a caller notices it through the
    // comparison that follows.
    std::vector<TSU8> ReadWholeFile(const std::string & a_strPath)
    {
        std::ifstream In(a_strPath, std::ios::binary);
        return std::vector<TSU8>(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }

    bool Exists(const std::string & a_strPath)
    {
        struct stat Stat;
        return ::stat(a_strPath.c_str(), &Stat) == 0;
    }

    std::vector<TSU8> Deflate(const std::vector<TSU8> & a_Data)
    {
        // compress2 takes Size as the capacity of the buffer and replaces it with the number of
        // bytes produced. compressBound gives the worst case, so the vector starts at that size
        // and is cut down afterwards.
        uLongf            Size = compressBound(static_cast<uLong>(a_Data.size()));
        std::vector<TSU8> Out(Size);
        // The level matters: the content tests compare these bytes with the ones Write stored, and
        // another level may give a different but equally valid stream.
        compress2(Out.data(), &Size, a_Data.data(), static_cast<uLong>(a_Data.size()), Z_DEFAULT_COMPRESSION);
        Out.resize(Size);
        return Out;
    }

    // The parameter is a copy, so encrypting in place leaves the caller's bytes alone. The length
    // does not change, which is why content that is scrambled but not compressed keeps its size in
    // the volume.
    std::vector<TSU8> Scramble(std::vector<TSU8> a_Data)
    {
        CRKInternalEncryptor Scrambler;
        Scrambler.Encrypt(a_Data.data(), static_cast<TSU32>(a_Data.size()));
        return a_Data;
    }

    // Names of a folder's children in enumeration order.
    std::vector<std::string> ChildNames(const CRKPackDirectory & a_Directory, TSU32 a_Folder)
    {
        std::vector<std::string>   Names;
        const std::vector<TSU32> & Children = a_Directory.GetEntry(a_Folder).Children;
        // Children holds the entries in the order they were linked, while enumeration starts with
        // the newest, so the walk runs from the back. Records stored as A, B, C come out as C, B,
        // A.
        for (auto it = Children.rbegin(); it != Children.rend(); ++it)
            Names.push_back(a_Directory.GetEntry(*it).Name.GetText());
        return Names;
    }

    // Decodes into a new memory stream and copies the bytes out before the stream goes away with
    // Target. The bytes are returned on failure too, so a caller can check that a failed decode
    // left nothing behind.
    std::vector<TSU8> Decode(const CRKPackDirectory & a_Directory, CRKPackSource & a_Source, TSU32 a_Entry,
                             bool & a_bOk)
    {
        TRef<CRKMemoryStream> Target;
        a_bOk = a_Directory.DecodeContent(a_Source, a_Entry, *Target.Get());
        return std::vector<TSU8>(Target->GetBuffer(), Target->GetBuffer() + Target->GetLength());
    }

    // Serves where a test does not look at the times; it also matches the default a_Time of 0 in
    // the CPakBytes records.
    const SRKFileTime ms_Zero = {0, 0};

    // Collects the module's log lines while it lives.
    class CLogCapture
    {
    public:
        // The setter hands back the sink that was in place, and the destructor restores it.
        // Captures that overlap must therefore end in the reverse order of their start.
        CLogCapture() { m_Old = g_SetDebugOutputSink(bSDebugOutputSink{&CLogCapture::Write, this}); }
        ~CLogCapture() { g_SetDebugOutputSink(m_Old); }
        std::string Text;

    private:
        // The sink pairs a function with a context pointer, so this member is static and recovers
        // its object from the pointer given in the constructor.
        static void Write(void * a_pContext, const char * a_pcText)
        {
            static_cast<CLogCapture *>(a_pContext)->Text += a_pcText;
        }
        bSDebugOutputSink m_Old;
    };
} // namespace

// ---------------------------------------------------------------------------
// Byte layout of written volumes
// ---------------------------------------------------------------------------

TEST(RKPackFormat, EmptyTreeWithPlainDirectoryEndsAt84)
{
    CTempFolder      Folder;
    CRKPackDirectory Directory;
    SRKPackOptions   Options;
    Options.ScrambleDirectory = 0;
    // Two different values show that the reserved words reach the header unchanged and do not
    // trade places.
    Options.Reserved0         = 0x11;
    Options.Reserved2         = 0x22;
    std::string strPath       = Folder.Path("empty.pak");
    ASSERT_TRUE(Directory.Write(strPath.c_str(), Options, nullptr));

    CPakBytes Expected;
    // The header is six 32-bit words and three 64-bit offsets, 24 + 24 = 48 bytes. Without content
    // the directory starts where the data does, at 48. The root record takes 4 bytes for its empty
    // name, 24 for three times and 8 for attributes and child count, so the volume ends at 48 + 36
    // = 84.
    Expected.U32(1).U32(0x11).U32(0).U32(0).U32(0x22).U32(0).U64(48).U64(48).U64(84);
    Expected.Folder("", 0x20010, 0);
    EXPECT_EQ(ReadWholeFile(strPath), Expected.Bytes);
    EXPECT_FALSE(Exists(strPath + ".tmp"));
}

TEST(RKPackFormat, NameIsLengthCharactersAndZero)
{
    CTempFolder      Folder;
    CRKPackDirectory Directory;
    // Six different numbers make a swapped time, or swapped halves of one time, visible in the
    // expected record.
    ASSERT_NE(Directory.AddFolder(CRKPackDirectory::ms_Root, "abc", 0, SRKFileTime{1, 2}, SRKFileTime{3, 4},
                                  SRKFileTime{5, 6}),
              CRKPackDirectory::ms_Invalid);
    SRKPackOptions Options;
    Options.ScrambleDirectory = 0;
    std::string strPath       = Folder.Path("abc.pak");
    ASSERT_TRUE(Directory.Write(strPath.c_str(), Options, nullptr));

    std::vector<TSU8> Bytes = ReadWholeFile(strPath);
    ASSERT_GE(Bytes.size(), 48u + 36u + 4u + 8u);
    // Root record, the child's attribute word, then the name.
    const std::vector<TSU8> Name = {0x03, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63, 0x00};
    // The name starts at 48 + 36 + 4 = 88. Its length 3 is stored as four little-endian bytes and
    // does not count the closing zero.
    EXPECT_EQ(std::vector<TSU8>(Bytes.begin() + 48 + 36 + 4, Bytes.begin() + 48 + 36 + 4 + 8), Name);

    CPakBytes Directory2;
    // The folder was added with attributes 0. The word in front of the record and the one inside
    // it both come out as 0x20010, with the packed and directory bits set.
    Directory2.Folder("", 0x20010, 1).U32(0x20010).Str("abc");
    Directory2.U32(1).U32(2).U32(3).U32(4).U32(5).U32(6).U32(0x20010).U32(0);
    EXPECT_EQ(Bytes, g_MakeVolume({}, Directory2.Bytes));
}

// A record carries a data offset even when it has no content. The five bytes of full occupy 48 to
// 52, so the next entry gets 53, and since it stores nothing the one after it gets 53 as well.
TEST(RKPackFormat, ZeroByteAndDeletedFilesShareTheRunningOffset)
{
    CTempFolder      Folder;
    std::string      strEmpty = Folder.Write("empty.bin", {});
    std::string      strFull  = Folder.Write("full.bin", {'h', 'e', 'l', 'l', 'o'});
    CRKPackDirectory Directory;
    // Linked as first child each: enumeration is full, deleted, empty.
    ASSERT_NE(Directory.AddFile(0, "empty", strEmpty.c_str(), 0x20, 0, 0, ms_Zero, ms_Zero, ms_Zero),
              CRKPackDirectory::ms_Invalid);
    // The source path is empty here; Write must accept that, because a deleted entry has no bytes
    // to fetch.
    ASSERT_NE(Directory.AddFile(0, "gone", "", RKFILE_ATTRIBUTE_DELETED, 0, 0, ms_Zero, ms_Zero, ms_Zero),
              CRKPackDirectory::ms_Invalid);
    ASSERT_NE(Directory.AddFile(0, "full", strFull.c_str(), 0x20, 0, 0, ms_Zero, ms_Zero, ms_Zero),
              CRKPackDirectory::ms_Invalid);
    SRKPackOptions Options;
    Options.ScrambleDirectory = 0;
    std::string strPath       = Folder.Path("v.pak");
    ASSERT_TRUE(Directory.Write(strPath.c_str(), Options, nullptr));

    CPakBytes Expected;
    Expected.Folder("", 0x20010, 3);
    Expected.U32(0x20020).File("full", 48, 0x20020, 0, 0, 5, 5);
    Expected.U32(0x28000).File("gone", 53, 0x28000, 0, 0, 0, 0);
    Expected.U32(0x20020).File("empty", 53, 0x20020, 0, 0, 0, 0);
    EXPECT_EQ(ReadWholeFile(strPath), g_MakeVolume({'h', 'e', 'l', 'l', 'o'}, Expected.Bytes));
}

// Reading puts each record in front of its earlier siblings, and encoding follows the enumeration
// order. One load and save thus turns A, B, C into C, B, A, and a second one would turn it back.
TEST(RKPackFormat, ChildrenReadBackReversedAndRewriteInThatOrder)
{
    CPakBytes Stored;
    Stored.Folder("", 0x20010, 3);
    for (const char * pcName : {"A", "B", "C"})
        Stored.U32(0x20010).Folder(pcName, 0x20010, 0);
    std::vector<TSU8>   Volume = g_MakeVolume({}, Stored.Bytes, 1);
    CRKPackMemorySource Source(Volume.data(), Volume.size());
    CRKPackDirectory    Directory;
    ASSERT_TRUE(Directory.Read(Source));
    EXPECT_EQ(ChildNames(Directory, 0), (std::vector<std::string>{"C", "B", "A"}));

    CRKByteArray Encoded;
    // The volume was scrambled when it was read, yet EncodeDirectory yields plain records, so the
    // expected bytes are built without scrambling.
    ASSERT_TRUE(Directory.EncodeDirectory(Encoded, nullptr));
    CPakBytes Rewritten;
    Rewritten.Folder("", 0x20010, 3);
    for (const char * pcName : {"C", "B", "A"})
        Rewritten.U32(0x20010).Folder(pcName, 0x20010, 0);
    EXPECT_EQ(std::vector<TSU8>(Encoded.GetBuffer(), Encoded.GetBuffer() + Encoded.GetLength()), Rewritten.Bytes);
}

// ---------------------------------------------------------------------------
// Content codes
// ---------------------------------------------------------------------------

struct SCodeCase
{
    // The cases use 0 or 1 for Encryption and ScrambleDirectory, and 0 or 2 for Compression.
    TSU32 Encryption;
    TSU32 Compression;
    TSU32 ScrambleDirectory;
};

class RKPackFormatCodes : public ::testing::TestWithParam<SCodeCase>
{
};

// Takes one file through a full write and read, then decodes it from memory and from disk. The
// stored bytes are checked besides the decoded ones, because a writer and a reader sharing one
// mistake would still agree with each other.
TEST_P(RKPackFormatCodes, WrittenContentDecodesToTheSource)
{
    const SCodeCase & Case = GetParam();
    CTempFolder       Folder;
    std::vector<TSU8> Content   = g_MakeBytes(70000, 7);
    std::string       strSource = Folder.Write("src.bin", Content);
    CRKPackDirectory  Directory;
    TSU32             Sub = Directory.AddFolder(0, "sub", 0, ms_Zero, ms_Zero, ms_Zero);
    ASSERT_NE(Directory.AddFile(Sub, "data.bin", strSource.c_str(), 0, Case.Encryption, Case.Compression, ms_Zero,
                                ms_Zero, ms_Zero),
              CRKPackDirectory::ms_Invalid);
    SRKPackOptions Options;
    Options.ScrambleDirectory = Case.ScrambleDirectory;
    std::string strPath       = Folder.Path("codes.pak");
    ASSERT_TRUE(Directory.Write(strPath.c_str(), Options, nullptr));

    std::vector<TSU8>   Volume = ReadWholeFile(strPath);
    CRKPackMemorySource Source(Volume.data(), Volume.size());
    CRKPackDirectory    Read;
    ASSERT_TRUE(Read.Read(Source));
    EXPECT_EQ(Read.GetHeader().ScrambleDirectory, Case.ScrambleDirectory);
    // The entry was added as sub/data.bin, so the lookup has to ignore case.
    TSU32 File = Read.FindPath("SUB/Data.bin");
    ASSERT_NE(File, CRKPackDirectory::ms_Invalid);
    const SRKPackEntry & Entry = Read.GetEntry(File);
    EXPECT_EQ(Entry.Encryption, Case.Encryption);
    EXPECT_EQ(Entry.Compression, Case.Compression);
    EXPECT_EQ(Entry.DecodedSize, Content.size());
    // The content codes are reported as attribute bits, 0x4000 for encryption and 0x800 for
    // compression. Codes 1 and 2 together give 0x4800; codes 0 and 0 leave nothing under the mask.
    EXPECT_EQ(Entry.GetReportedAttributes() & 0x4800u,
              (Case.Encryption ? 0x4000u : 0u) | (Case.Compression ? 0x800u : 0u));
    // Scrambling keeps the length, so the stored size departs from the content size only through
    // compression.
    if (Case.Compression == 0)
        EXPECT_EQ(Entry.StoredSize, Content.size());
    else
        EXPECT_LT(Entry.StoredSize, Content.size());
    // Compress first, then scramble: the stored bytes are exactly that.
    std::vector<TSU8> Stored(Volume.begin() + static_cast<std::ptrdiff_t>(Entry.DataOffset),
                             Volume.begin() + static_cast<std::ptrdiff_t>(Entry.DataOffset + Entry.StoredSize));
    std::vector<TSU8> Expected = Case.Compression ? Deflate(Content) : Content;
    if (Case.Encryption)
        Expected = Scramble(Expected);
    EXPECT_EQ(Stored, Expected);

    bool bOk = false;
    EXPECT_EQ(Decode(Read, Source, File, bOk), Content);
    EXPECT_TRUE(bOk);
    // The same through positioned reads on the file itself.
    void * hFile = g_RKCreateFile(strPath.c_str(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80, nullptr);
    ASSERT_TRUE(g_RKIsValidFileHandle(hFile));
    // The source is an argument of the decode call, so a directory read from memory can fetch the
    // same content through a file handle.
    CRKPackFileSource FileSource(hFile);
    EXPECT_EQ(Decode(Read, FileSource, File, bOk), Content);
    EXPECT_TRUE(bOk);
    g_RKCloseFile(hFile);
}

// Scrambled directories go with encrypted content and plain directories with unencrypted content,
// which makes four of the eight possible combinations.
INSTANTIATE_TEST_SUITE_P(AllCodes, RKPackFormatCodes,
                         ::testing::Values(SCodeCase{0, 0, 0}, SCodeCase{1, 0, 1}, SCodeCase{0, 2, 0},
                                           SCodeCase{1, 2, 1}));

// ---------------------------------------------------------------------------
// Corruption corpus
// ---------------------------------------------------------------------------

namespace
{
    // A valid volume: data "0123456789" stored plain for x.bin, the same
    // deflated as z.bin, in folder d.
    struct SGoodVolume
    {
        // Both contents back to back: the ten digits at volume offsets 48 to 57, the deflated copy
        // from 58 on.
        std::vector<TSU8> Data;
        std::vector<TSU8> Plain = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
        std::vector<TSU8> Packed;

        SGoodVolume()
        {
            Packed = Deflate(Plain);
            Data   = Plain;
            Data.insert(Data.end(), Packed.begin(), Packed.end());
        }
        // The defaults describe x.bin correctly, and the parameters reach that record alone. z.bin
        // keeps its right offset and sizes whatever is passed, so it can serve as the undamaged
        // neighbour.
        CPakBytes Directory(TSU64 a_XOffset = 48, TSU32 a_XStored = 10, TSU32 a_XDecoded = 10, TSU32 a_XEnc = 0,
                            TSU32 a_XComp = 0) const
        {
            CPakBytes Dir;
            Dir.Folder("", 0x20010, 1).U32(0x20010).Folder("d", 0x20010, 2);
            Dir.U32(0x20020).File("x.bin", a_XOffset, 0x20020, a_XEnc, a_XComp, a_XStored, a_XDecoded);
            // The offset 58 is 48 plus the ten plain bytes. The word before the record carries the
            // compression bit 0x800, while inside the record code 2 says the same.
            Dir.U32(0x20820).File("z.bin", 58, 0x20020, 0, 2, static_cast<TSU32>(Packed.size()), 10);
            return Dir;
        }
    };

    // The point at which damage shows. Refused means that Read returns false. Unreadable means
    // that Read succeeds but marks x.bin as not readable. DecodeFails means that the record is
    // plausible, bReadable stays true and the fault appears when the content is unpacked.
    enum EOutcome
    {
        Refused,
        Unreadable,
        DecodeFails
    };

    struct SCorruptCase
    {
        // Points to string literals, which outlive the corpus. For the bad names the literal is
        // both the title and the name under test.
        const char *      Name;
        std::vector<TSU8> Volume;
        EOutcome          Outcome;
    };

    std::vector<SCorruptCase> MakeCorpus()
    {
        SGoodVolume               Good;
        std::vector<SCorruptCase> Corpus;
        // Builds a new volume on each call, so a patch made for one case does not carry over to
        // the next.
        auto                      Base = [&Good](TSU32 a_Scramble = 0)
        { return g_MakeVolume(Good.Data, Good.Directory().Bytes, a_Scramble); };

        {
            std::vector<TSU8> v = Base();
            // One byte less than the 48-byte header.
            v.resize(47);
            Corpus.push_back({"shorter than the header", v, Refused});
        }
        Corpus.push_back({"version 0", g_MakeVolume(Good.Data, Good.Directory().Bytes, 0, 0), Refused});
        Corpus.push_back({"version 2", g_MakeVolume(Good.Data, Good.Directory().Bytes, 0, 2), Refused});
        {
            std::vector<TSU8> v = Base();
            // Byte 32 holds the directory start: six 32-bit words take 24 bytes and the data start
            // another 8. The directory end follows at byte 40.
            g_PatchU64(v, 32, 40);
            Corpus.push_back({"directory starts inside the header", v, Refused});
        }
        {
            std::vector<TSU8> v = Base();
            g_PatchU64(v, 32, v.size() + 1);
            Corpus.push_back({"directory starts beyond the end", v, Refused});
        }
        {
            std::vector<TSU8> v = Base();
            g_PatchU64(v, 40, 49);
            Corpus.push_back({"directory ends before it starts", v, Refused});
        }
        {
            std::vector<TSU8> v = Base();
            // The directory starts at 58 plus the packed size, so its length comes to 2^32 less
            // the packed size. That still fits 32 bits but lies far beyond the bytes present.
            g_PatchU64(v, 40, 58 + 0x100000000ull);
            Corpus.push_back({"directory of 4 GiB", v, Refused});
        }
        {
            std::vector<TSU8> v = Base(1);
            // The header still announces the full directory, so its end now lies 5 bytes past the
            // end of the volume.
            v.resize(v.size() - 5);
            Corpus.push_back({"scrambled directory cut short", v, Refused});
        }
        {
            std::vector<TSU8> v = Base();
            // Leaves a directory of 20 bytes, too short for the 36 bytes of the root record. The
            // bytes behind it are still in the volume, so the announced end has to be the limit,
            // not the buffer.
            g_PatchU64(v, 40, 48 + Good.Data.size() + 20);
            Corpus.push_back({"plain directory cut short", v, Refused});
        }
        auto WithDirectory = [&Good](const CPakBytes & a_Dir) { return g_MakeVolume(Good.Data, a_Dir.Bytes); };
        {
            CPakBytes Dir;
            // Adding one for the closing zero would wrap this length to 0 in 32-bit arithmetic and
            // let it pass a comparison with the bytes left.
            Dir.Folder("", 0x20010, 1).U32(0x20010).U32(0xFFFFFFFFu).Raw({'a', 0});
            Corpus.push_back({"name length all ones", WithDirectory(Dir), Refused});
        }
        {
            CPakBytes Dir;
            Dir.Folder("", 0x20010, 1).U32(0x20010).U32(200).Raw({'a', 'b', 0});
            Corpus.push_back({"name longer than the bytes left", WithDirectory(Dir), Refused});
        }
        {
            CPakBytes Dir;
            // The 2000 characters and one more byte are present, so a comparison with the bytes
            // left does not catch this name.
            Dir.Folder("", 0x20010, 1).U32(0x20010).U32(2000);
            Dir.Raw(std::vector<TSU8>(2001, 'a'));
            Corpus.push_back({"name beyond the name limit", WithDirectory(Dir), Refused});
        }
        {
            CPakBytes Dir;
            // The directory ends right after the root record, so none of the announced children
            // has a byte to its name. The count must be checked before it is used to reserve
            // memory or to loop.
            Dir.Folder("", 0x20010, 0x10000000);
            Corpus.push_back({"child count beyond the bytes left", WithDirectory(Dir), Refused});
        }
        {
            CPakBytes Dir;
            Dir.Folder("", 0x20010, 1);
            // Each folder holds one child and the last holds none, so the records are complete and
            // the depth of 300 is what gets the volume refused.
            for (int i = 0; i < 300; ++i)
                Dir.U32(0x20010).Folder("n", 0x20010, i + 1 < 300 ? 1 : 0);
            Corpus.push_back({"nesting beyond the depth limit", WithDirectory(Dir), Refused});
        }
        // Dot names, both kinds of slash, the colon and a wildcard: such names could not be told
        // apart from path syntax or a search pattern.
        for (const char * pcName : {".", "..", "a/b", "a\\b", "a:b", "a*b"})
        {
            CPakBytes Dir;
            Dir.Folder("", 0x20010, 1).U32(0x20010).Folder(pcName, 0x20010, 0);
            Corpus.push_back({pcName, WithDirectory(Dir), Refused});
        }
        {
            CPakBytes Dir;
            // A length of 0 has no characters and no closing zero. The 32 zero bytes complete the
            // folder record: 24 for the times, 8 for attributes and child count.
            Dir.Folder("", 0x20010, 1).U32(0x20010).U32(0).Raw(std::vector<TSU8>(32, 0));
            Corpus.push_back({"empty child name", WithDirectory(Dir), Refused});
        }
        {
            CPakBytes Dir;
            // Length and closing zero are right here, but text handled as a C string would end
            // after the first character and show a different name.
            Dir.Folder("", 0x20010, 1).U32(0x20010).U32(3).Raw({'a', 0, 'b', 0}).Raw(std::vector<TSU8>(32, 0));
            Corpus.push_back({"NUL inside a name", WithDirectory(Dir), Refused});
        }
        {
            CPakBytes Dir;
            Dir.Folder("", 0x20010, 1).U32(0x20010).U32(1).Raw({'a', 'x'}).Raw(std::vector<TSU8>(32, 0));
            Corpus.push_back({"name without its zero", WithDirectory(Dir), Refused});
        }
        {
            CPakBytes Dir;
            // The two differ in case and in kind, one being a file and the other a folder.
            // Siblings share one set of names, compared without case.
            Dir.Folder("", 0x20010, 2).U32(0x20020).File("Same", 48, 0x20020, 0, 0, 10, 10);
            Dir.U32(0x20010).Folder("sAME", 0x20010, 0);
            Corpus.push_back({"one name twice", WithDirectory(Dir), Refused});
        }
        {
            CPakBytes Dir = Good.Directory();
            // Cuts into the decoded size of z.bin, the last field of the last record.
            Dir.Bytes.resize(Dir.Bytes.size() - 3);
            Corpus.push_back({"file record cut short", WithDirectory(Dir), Refused});
        }
        const TSU32 DirectoryStart = static_cast<TSU32>(48 + Good.Data.size());
        Corpus.push_back({"offset inside the header", WithDirectory(Good.Directory(20)), Unreadable});
        Corpus.push_back(
            {"offset inside the directory", WithDirectory(Good.Directory(DirectoryStart + 2)), Unreadable});
        // The range begins 5 bytes before the directory and is 10 long, so its second half would
        // be directory bytes.
        Corpus.push_back({"range past the data region", WithDirectory(Good.Directory(DirectoryStart - 5)), Unreadable});
        // The end is 48 + 0xFFFFFFF0 = 2^32 + 32, which would wrap to 32 in 32-bit arithmetic and
        // look like a small range.
        Corpus.push_back({"range past the end of the file", WithDirectory(Good.Directory(48, 0xFFFFFFF0u, 0xFFFFFFF0u)),
                          Unreadable});
        Corpus.push_back({"no stored bytes, decoded bytes", WithDirectory(Good.Directory(48, 0, 10)), Unreadable});
        // With compression code 0 the stored bytes are the content, so the two sizes have to be
        // equal.
        Corpus.push_back({"plain sizes differ", WithDirectory(Good.Directory(48, 10, 9)), Unreadable});
        Corpus.push_back({"encryption code 7", WithDirectory(Good.Directory(48, 10, 10, 7, 0)), Unreadable});
        Corpus.push_back({"compression code 7", WithDirectory(Good.Directory(48, 10, 10, 0, 7)), Unreadable});
        // Ten stored bytes announce 3 GiB. The entry has to be marked while the directory is read,
        // before a decode would need a buffer of that size.
        Corpus.push_back(
            {"decoded size of gigabytes", WithDirectory(Good.Directory(48, 10, 0xC0000000u, 0, 2)), Unreadable});
        // Declares the plain digits as compressed. The low four bits of the first zlib byte must
        // be 8, while the character '0' is 0x30, so inflating fails at once.
        Corpus.push_back({"corrupt zlib stream", WithDirectory(Good.Directory(48, 10, 10, 0, 2)), DecodeFails});
        {
            const TSU32 PackedSize = static_cast<TSU32>(Good.Packed.size());
            // Points x.bin at the packed bytes of z.bin, which inflate to ten. Announcing 9 here
            // and 11 in the next case covers both directions of a wrong size.
            Corpus.push_back({"inflates longer than announced", WithDirectory(Good.Directory(58, PackedSize, 9, 0, 2)),
                              DecodeFails});
            Corpus.push_back({"inflates shorter than announced",
                              WithDirectory(Good.Directory(58, PackedSize, 11, 0, 2)), DecodeFails});
            // A zlib stream ends with a 4-byte checksum. Without the last 3 bytes the ten
            // characters may still come out, but the stream is not complete and must count as
            // failed.
            Corpus.push_back(
                {"truncated zlib stream", WithDirectory(Good.Directory(58, PackedSize - 3, 10, 0, 2)), DecodeFails});
        }
        return Corpus;
    }
} // namespace

// Checks first that the undamaged volume works, since otherwise a reader that refused everything
// would pass the cases. Each case then gets its own directory and log, so nothing is left over
// from the one before.
TEST(RKPackFormat, CorruptionCorpusIsRefusedOrFailsCleanly)
{
    // The unharmed volume reads and decodes both files.
    {
        SGoodVolume         Good;
        std::vector<TSU8>   v = g_MakeVolume(Good.Data, Good.Directory().Bytes, 1);
        CRKPackMemorySource Source(v.data(), v.size());
        CRKPackDirectory    Directory;
        ASSERT_TRUE(Directory.Read(Source));
        bool bOk = false;
        EXPECT_EQ(Decode(Directory, Source, Directory.FindPath("d/x.bin"), bOk), Good.Plain);
        EXPECT_TRUE(bOk);
        EXPECT_EQ(Decode(Directory, Source, Directory.FindPath("d/z.bin"), bOk), Good.Plain);
        EXPECT_TRUE(bOk);
    }
    for (const SCorruptCase & Case : MakeCorpus())
    {
        SCOPED_TRACE(Case.Name);
        CRKPackMemorySource Source(Case.Volume.data(), Case.Volume.size());
        CRKPackDirectory    Directory;
        CLogCapture         Log;
        // The second argument is the name that the refusal message is expected to quote.
        bool                bRead = Directory.Read(Source, "corpus.pak");
        if (Case.Outcome == Refused)
        {
            EXPECT_FALSE(bRead);
            EXPECT_NE(Log.Text.find("Archivist: packed volume \"corpus.pak\" refused: "), std::string::npos)
                << Log.Text;
            // A refused volume leaves an empty tree behind.
            EXPECT_EQ(Directory.GetEntryCount(), 1u);
            continue;
        }
        ASSERT_TRUE(bRead);
        TSU32 File = Directory.FindPath("d/x.bin");
        ASSERT_NE(File, CRKPackDirectory::ms_Invalid);
        // For DecodeFails the entry must still count as readable, and the log must not call it
        // unreadable.
        EXPECT_EQ(Directory.GetEntry(File).bReadable, Case.Outcome != Unreadable);
        EXPECT_EQ(Log.Text.find("\"x.bin\" is unreadable") != std::string::npos, Case.Outcome == Unreadable)
            << Log.Text;
        // Starts as true so that the check below proves the decode has set it to false.
        bool bOk = true;
        // Output must be empty even when inflating had already produced some bytes before it
        // failed.
        EXPECT_TRUE(Decode(Directory, Source, File, bOk).empty());
        EXPECT_FALSE(bOk);
        // The sound neighbour still decodes.
        EXPECT_EQ(Decode(Directory, Source, Directory.FindPath("d/z.bin"), bOk), SGoodVolume().Plain);
        EXPECT_TRUE(bOk);
    }
}

// Of x.bin, stored at 48 to 57, two bytes remain after the cut at 50, and z.bin at 58 lies wholly
// past the end. The directory was read before the cut and still holds the old ranges, so the short
// read has to be noticed during the decode.
TEST(RKPackFormat, VolumeCutShortAfterReadingFailsTheReadInsteadOfFaulting)
{
    CTempFolder       Folder;
    SGoodVolume       Good;
    std::vector<TSU8> Bytes   = g_MakeVolume(Good.Data, Good.Directory().Bytes, 1);
    std::string       strPath = Folder.Write("cut.pak", Bytes);
    void * hFile = g_RKCreateFile(strPath.c_str(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80, nullptr);
    ASSERT_TRUE(g_RKIsValidFileHandle(hFile));
    CRKPackFileSource Source(hFile);
    CRKPackDirectory  Directory;
    ASSERT_TRUE(Directory.Read(Source));
    // Another process cuts the volume inside the data region.
    ASSERT_EQ(::truncate(strPath.c_str(), 50), 0);
    bool bOk = true;
    EXPECT_TRUE(Decode(Directory, Source, Directory.FindPath("d/x.bin"), bOk).empty());
    EXPECT_FALSE(bOk);
    EXPECT_TRUE(Decode(Directory, Source, Directory.FindPath("d/z.bin"), bOk).empty());
    EXPECT_FALSE(bOk);
    g_RKCloseFile(hFile);
}

TEST(RKPackFormat, DeletedAndFolderEntriesHaveNoContent)
{
    CPakBytes Dir;
    Dir.Folder("", 0x20010, 2).U32(0x28020).File("gone", 48, 0x28020, 0, 0, 0, 0).U32(0x20010).Folder("f", 0x20010, 0);
    std::vector<TSU8>   v = g_MakeVolume({}, Dir.Bytes);
    CRKPackMemorySource Source(v.data(), v.size());
    CRKPackDirectory    Directory;
    ASSERT_TRUE(Directory.Read(Source));
    bool bOk = true;
    Decode(Directory, Source, Directory.FindPath("gone"), bOk);
    EXPECT_FALSE(bOk);
    Decode(Directory, Source, Directory.FindPath("f"), bOk);
    EXPECT_FALSE(bOk);
    // The tree has three entries, the root and two children, so 99 is an index out of range and
    // must fail like the others.
    Decode(Directory, Source, 99, bOk);
    EXPECT_FALSE(bOk);
}

// ---------------------------------------------------------------------------
// Writer
// ---------------------------------------------------------------------------

TEST(RKPackFormat, SaveRefusesContentWithoutSourceBeforeTouchingTheDisk)
{
    CTempFolder         Folder;
    SGoodVolume         Good;
    std::vector<TSU8>   v = g_MakeVolume(Good.Data, Good.Directory().Bytes);
    CRKPackMemorySource Source(v.data(), v.size());
    CRKPackDirectory    Directory;
    // Entries read from a volume know their place in it but have no source file on disk, so Write
    // has nothing to take their content from.
    ASSERT_TRUE(Directory.Read(Source));
    std::string strTarget = Folder.Write("target.pak", {1, 2, 3});
    EXPECT_FALSE(Directory.Write(strTarget.c_str(), SRKPackOptions(), nullptr));
    EXPECT_EQ(ReadWholeFile(strTarget), (std::vector<TSU8>{1, 2, 3}));
    EXPECT_FALSE(Exists(strTarget + ".tmp"));
}

TEST(RKPackFormat, SourceRemovedBeforeSaveKeepsTheOldTarget)
{
    CTempFolder      Folder;
    std::string      strSource = Folder.Write("a.bin", g_MakeBytes(100));
    std::string      strTarget = Folder.Write("target.pak", {9, 9});
    CRKPackDirectory Directory;
    ASSERT_NE(Directory.AddFile(0, "a.bin", strSource.c_str(), 0, 0, 2, ms_Zero, ms_Zero, ms_Zero),
              CRKPackDirectory::ms_Invalid);
    // AddFile has already accepted the path, so the missing file comes to light in Write. The
    // target must keep its old bytes and no temporary file may remain.
    ASSERT_EQ(::unlink(strSource.c_str()), 0);
    EXPECT_FALSE(Directory.Write(strTarget.c_str(), SRKPackOptions(), nullptr));
    EXPECT_EQ(ReadWholeFile(strTarget), (std::vector<TSU8>{9, 9}));
    EXPECT_FALSE(Exists(strTarget + ".tmp"));
}

TEST(RKPackFormat, AddRefusesInvalidAndTakenNames)
{
    CRKPackDirectory Directory;
    TSU32            Sub = Directory.AddFolder(0, "Sub", 0x10000, ms_Zero, ms_Zero, ms_Zero);
    ASSERT_NE(Sub, CRKPackDirectory::ms_Invalid);
    EXPECT_EQ(Directory.GetEntry(Sub).Attributes, 0x20010u); // virtual cleared, packed and directory set
    EXPECT_EQ(Directory.AddFolder(0, "sub", 0, ms_Zero, ms_Zero, ms_Zero), CRKPackDirectory::ms_Invalid);
    // Files and folders compete for the same names, and case does not separate them.
    EXPECT_EQ(Directory.AddFile(0, "SUB", "/x", 0, 0, 0, ms_Zero, ms_Zero, ms_Zero), CRKPackDirectory::ms_Invalid);
    for (const char * pcName : {"", ".", "..", "a/b", "a:b", "a?b"})
        EXPECT_EQ(Directory.AddFile(Sub, pcName, "/x", 0, 0, 0, ms_Zero, ms_Zero, ms_Zero),
                  CRKPackDirectory::ms_Invalid)
            << pcName;
    // The argument is 0x54831. Of these bits 0x21 is kept, the packed bit 0x20000 is added and the
    // rest is dropped. The reported value adds 0x4000 and 0x800 again, taken from the codes 1 and
    // 2 and not from the argument.
    TSU32 File = Directory.AddFile(Sub, "f", "/x", 0x4810 | 0x50000 | 0x21, 1, 2, ms_Zero, ms_Zero, ms_Zero);
    ASSERT_NE(File, CRKPackDirectory::ms_Invalid);
    EXPECT_EQ(Directory.GetEntry(File).Attributes, 0x20021u);
    EXPECT_EQ(Directory.GetEntry(File).GetReportedAttributes(), 0x24821u);
    // A file cannot be a parent, even for a valid and unused name.
    EXPECT_EQ(Directory.AddFile(File, "g", "/x", 0, 0, 0, ms_Zero, ms_Zero, ms_Zero), CRKPackDirectory::ms_Invalid);
}

namespace
{
    // Turns each call into text of the form kind:phase:step:name, such as 2:2:1:f, so a whole run
    // can be compared as one list. Returning true lets the write go on.
    class CRecordingProgress : public IRKPackProgress
    {
    public:
        bool OnPackProgress(SRKPackProgress * a_pProgress) override
        {
            Records.push_back(std::to_string(a_pProgress->Kind) + ":" + std::to_string(a_pProgress->Phase) + ":" +
                              std::to_string(a_pProgress->Step) + ":" + a_pProgress->Name.GetText());
            return true;
        }
        std::vector<std::string> Records;
    };
} // namespace

TEST(RKPackFormat, ProgressFollowsTheWritingOrder)
{
    CTempFolder      Folder;
    std::string      strSource = Folder.Write("a.bin", g_MakeBytes(300));
    CRKPackDirectory Directory;
    TSU32            Sub = Directory.AddFolder(0, "d", 0, ms_Zero, ms_Zero, ms_Zero);
    ASSERT_NE(Directory.AddFile(Sub, "f", strSource.c_str(), 0, 1, 2, ms_Zero, ms_Zero, ms_Zero),
              CRKPackDirectory::ms_Invalid);
    CRecordingProgress    Progress;
    SRKPackVolumeProgress Volume;
    Volume.Name = "vol";
    ASSERT_TRUE(Directory.Write(Folder.Path("p.pak").c_str(), SRKPackOptions(), &Progress, &Volume));
    // Kind 0 reports carry the volume name, kind 1 a folder and kind 2 a file. The content of f is
    // reported first, with steps counting down from 2 to 0, and the directory records follow: the
    // root with its empty name, then d, then f.
    EXPECT_EQ(Progress.Records, (std::vector<std::string>{"0:3:0:vol", "2:2:2:f", "2:2:1:f", "2:2:0:f",
                                                          "1:1:0:", "1:1:0:d", "2:1:0:f", "0:1:1:vol", "0:0:0:vol"}));
    // Counts d and f; the root is not included.
    EXPECT_EQ(Volume.NodeCount, 2);
    EXPECT_EQ(Volume.MinusOne, -1);
}

TEST(RKPackFormat, StoredAttributesAgreeWithTheRecordKind)
{
    // A folder record stored without the directory bit, a file record with it:
    // writing the tree again must not turn one into the other.
    CPakBytes Dir;
    // The word in front of a record decides its kind: 0x10 makes f a folder although its own
    // attributes lack that bit, and 0 makes g a file although its attributes 0x20030 contain it.
    // Read then corrects the stored bit, giving 0x20010 and 0x20020.
    Dir.Folder("", 0x20010, 2).U32(0x10).Folder("f", 0x20000, 0).U32(0x0).File("g", 48, 0x20030, 0, 0, 0, 0);
    std::vector<TSU8>   v = g_MakeVolume({}, Dir.Bytes);
    CRKPackMemorySource Source(v.data(), v.size());
    CRKPackDirectory    Directory;
    ASSERT_TRUE(Directory.Read(Source));
    EXPECT_EQ(Directory.GetEntry(Directory.FindPath("f")).Attributes, 0x20010u);
    EXPECT_EQ(Directory.GetEntry(Directory.FindPath("g")).Attributes, 0x20020u);
}
