/*
 * Checks that packed folder and file nodes agree byte for byte with the directory encoder. STree
 * encodes a small directory through CRKPackDirectory, its slices are put into memory streams, and
 * the nodes read them and, where they can, write them back for comparison. Later tests feed in cut
 * or malformed records, run whole trees through ReadTree and WriteTree, and send proxy files
 * through WriteContent and back through g_RKPackDecodeContent. The byte counters passed to the
 * read and write calls are added to, not set, so a test resets its counter wherever it checks an
 * exact size. Tests that use STree first assert its size of 146 bytes, because the slices depend
 * on it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archivist/ts_bytearray.h"
#include "archivist/ts_filestream.h"
#include "archivist/ts_packedfolder.h"
#include "archivist/ts_packformat.h"
#include "ts_pakbytes.h"
#include "ts_testsupport.h"

namespace
{
    // A node or stream with one reference, released at the end of the test.
    template <class T> struct SOwned
    {
        SOwned() : p(g_RKNewObject<T>()) { p->AddRef(); }
        ~SOwned() { p->Release(); }
        // A copy would hold the same pointer without an AddRef of its own, and the two destructors
        // would then release one reference twice.
        SOwned(const SOwned &)             = delete;
        SOwned & operator=(const SOwned &) = delete;
        T *      operator->() const { return p; }
        T *      p;
    };

    // Copies the stream's whole buffer whatever its position is, so it can be called right after a
    // write without rewinding.
    std::vector<TSU8> Bytes(CRKMemoryStream * a_pStream)
    {
        return std::vector<TSU8>(a_pStream->GetBuffer(), a_pStream->GetBuffer() + a_pStream->GetLength());
    }

    void Fill(CRKMemoryStream * a_pStream, const std::vector<TSU8> & a_Bytes)
    {
        // Emptying comes first so that a shorter record does not keep the tail of a longer one.
        // Without that, the tests with cut records could find the missing bytes still in the
        // stream.
        a_pStream->SetSize(0);
        a_pStream->Write(a_Bytes.data(), static_cast<TSU32>(a_Bytes.size()));
        // The write leaves the position behind the last byte, so a read without this rewind would
        // find nothing.
        a_pStream->SetPosition(0, ERKFileSeek_Begin);
    }

    class CProgressLog : public IRKPackProgress
    {
    public:
        bool OnPackProgress(SRKPackProgress * a_pProgress) override
        {
            // Stores a copy, so the log does not depend on how long the caller keeps its report.
            Reports.push_back(*a_pProgress);
            return true;
        }
        std::vector<SRKPackProgress> Reports;
    };

    // The directory of root -> "Sub" -> "a.txt", and where each record lies in
    // its encoded bytes: root head [0, 32), its child count and Sub's
    // attribute word, Sub's head [40, 76), count and the file's word, the
    // file's record [84, 146).
    struct STree
    {
        // Gives every time value a different number, so that swapped or shifted fields show up in
        // the comparisons. If adding or encoding fails, All stays empty and the size check at the
        // start of each test stops it.
        STree()
        {
            Directory.AccessEntry(CRKPackDirectory::ms_Root).CreationTime = SRKFileTime{0x11, 0x12};
            TSU32 Sub = Directory.AddFolder(CRKPackDirectory::ms_Root, "Sub", 0x20010, SRKFileTime{1, 2},
                                            SRKFileTime{3, 4}, SRKFileTime{5, 6});
            // The source path need not exist: encoding the directory writes only the record and
            // does not open the file.
            File = Directory.AddFile(Sub, "a.txt", "/nonexistent", 0x20020, 1, 2, SRKFileTime{7, 8}, SRKFileTime{9, 10},
                                     SRKFileTime{11, 12});
            SRKPackEntry & Entry = Directory.AccessEntry(File);
            // No content is written here, so the offset and sizes are set by hand to values the
            // tests can recognise.
            Entry.DataOffset     = 48;
            Entry.StoredSize     = 10;
            Entry.DecodedSize    = 30;
            CRKByteArray Encoded;
            if (Sub != CRKPackDirectory::ms_Invalid && File != CRKPackDirectory::ms_Invalid &&
                Directory.EncodeDirectory(Encoded, nullptr))
                All.assign(Encoded.GetBuffer(), Encoded.GetBuffer() + Encoded.GetLength());
        }
        // Takes the half-open range [a_Begin, a_End) without a bounds check, so All must already
        // be known to hold 146 bytes.
        std::vector<TSU8> Slice(std::size_t a_Begin, std::size_t a_End) const
        {
            return std::vector<TSU8>(All.begin() + a_Begin, All.begin() + a_End);
        }
        // A head is a 4-byte name length, the name with its terminator, and 28 more bytes. "Sub"
        // gives 4 + 4 + 28 = 36. The nameless root stores no terminator either and gives 4 + 28 =
        // 32.
        std::vector<TSU8> Root() const { return Slice(0, 32); }
        std::vector<TSU8> SubFolder() const { return Slice(40, 76); }
        // The file's record is 4 + 6 + 52 = 62 bytes, the 6 being "a.txt" and its terminator. The
        // slices leave out [32, 40) and [76, 84), because ReadEntry takes neither the child count
        // nor the attribute word before a record.
        std::vector<TSU8> FileRecord() const { return Slice(84, 146); }

        CRKPackDirectory  Directory;
        TSU32             File = CRKPackDirectory::ms_Invalid;
        std::vector<TSU8> All;
    };
} // namespace

TEST(RKPackedNode, FolderRecordsRoundTripAgainstTheDirectoryBytes)
{
    STree Tree;
    ASSERT_EQ(Tree.All.size(), 146u);
    SOwned<CRKMemoryStream> In;
    SOwned<CRKMemoryStream> Out;

    // The nameless root record, read by a folder without a parent.
    SOwned<CRKPackedFolder> Root;
    Fill(In.p, Tree.Root());
    // Starting at 5 shows that ReadEntry adds its 32 bytes to the counter instead of overwriting
    // it.
    TSI32 Count = 5;
    ASSERT_TRUE(Root->ReadEntry(In.p, Count));
    EXPECT_EQ(Count, 5 + 32);
    EXPECT_TRUE(Root->GetNameRef().IsEmpty());
    SRKFileTime Time{};
    ASSERT_TRUE(Root->GetCreationTime(Time));
    EXPECT_EQ(Time.LowDateTime, 0x11u);
    EXPECT_EQ(Time.HighDateTime, 0x12u);
    Count = 0;
    ASSERT_TRUE(Root->WriteEntry(Out.p, Count, nullptr));
    EXPECT_EQ(Count, 32);
    EXPECT_EQ(Bytes(Out.p), Tree.Root());

    // "Sub", written with a progress callback.
    SOwned<CRKPackedFolder> Sub;
    Fill(In.p, Tree.SubFolder());
    Count = 0;
    ASSERT_TRUE(Sub->ReadEntry(In.p, Count));
    EXPECT_EQ(Count, 36);
    EXPECT_STREQ(Sub->GetNameRef().GetText(), "Sub");
    EXPECT_EQ(Sub->GetAttributes(), 0x20010u);
    ASSERT_TRUE(Sub->GetLastWriteTime(Time));
    EXPECT_EQ(Time.LowDateTime, 5u);
    EXPECT_EQ(Time.HighDateTime, 6u);
    CProgressLog Log;
    // Drops the root's 32 bytes written above, since the comparison below takes the whole stream
    // and must see only Sub's 36.
    Out->SetSize(0);
    Count = 0;
    ASSERT_TRUE(Sub->WriteEntry(Out.p, Count, &Log));
    EXPECT_EQ(Count, 36);
    EXPECT_EQ(Bytes(Out.p), Tree.SubFolder());
    ASSERT_EQ(Log.Reports.size(), 1u);
    // A folder's record is reported as Kind 1 and a file's as Kind 2. Phase 1 belongs to writing
    // records; WriteContent reports Phase 2.
    EXPECT_EQ(Log.Reports[0].Kind, 1u);
    EXPECT_EQ(Log.Reports[0].Phase, 1u);
    EXPECT_EQ(Log.Reports[0].Step, 0u);
    EXPECT_STREQ(Log.Reports[0].Name.GetText(), "Sub");
}

TEST(RKPackedNode, FileRecordsRoundTripAndSparseFilesKeepWhatTheyNeed)
{
    STree Tree;
    ASSERT_EQ(Tree.All.size(), 146u);
    SOwned<CRKMemoryStream> In;
    SOwned<CRKMemoryStream> Out;

    SOwned<CRKCompletePackedContentFile> Complete;
    Fill(In.p, Tree.FileRecord());
    TSI32 Count = 0;
    ASSERT_TRUE(Complete->ReadEntry(In.p, Count));
    EXPECT_EQ(Count, 62);
    EXPECT_STREQ(Complete->GetNameRef().GetText(), "a.txt");
    EXPECT_EQ(Complete->GetDataOffset(), 48u);
    EXPECT_EQ(Complete->GetStoredSize(), 10u);
    EXPECT_EQ(Complete->GetDecodedSize(), 30u);
    EXPECT_EQ(Complete->GetEncryption(), 1u);
    EXPECT_EQ(Complete->GetCompression(), 2u);
    // The stored attributes are the record's word as it stands, without the encrypted and
    // compressed flags that the sparse file adds in GetAttributes below.
    EXPECT_EQ(Complete->GetStoredAttributes(), 0x20020u);
    SRKFileTime Time{};
    ASSERT_TRUE(Complete->GetLastAccessTime(Time));
    EXPECT_EQ(Time.LowDateTime, 9u);
    EXPECT_EQ(Time.HighDateTime, 10u);
    // Outside a volume no stored range can be checked.
    EXPECT_FALSE(Complete->IsReadable());

    CProgressLog Log;
    Count = 0;
    ASSERT_TRUE(Complete->WriteEntry(Out.p, Count, &Log));
    EXPECT_EQ(Count, 62);
    EXPECT_EQ(Bytes(Out.p), Tree.FileRecord());
    ASSERT_EQ(Log.Reports.size(), 1u);
    EXPECT_EQ(Log.Reports[0].Kind, 2u);
    EXPECT_EQ(Log.Reports[0].Phase, 1u);
    EXPECT_EQ(Log.Reports[0].Step, 0u);
    EXPECT_STREQ(Log.Reports[0].Name.GetText(), "a.txt");

    SOwned<CRKSparsePackedContentFile> Sparse;
    // The complete file has consumed the stream, so the same record is filled in again for the
    // sparse one.
    Fill(In.p, Tree.FileRecord());
    Count = 0;
    ASSERT_TRUE(Sparse->ReadEntry(In.p, Count));
    EXPECT_EQ(Count, 62);
    EXPECT_STREQ(Sparse->GetNameRef().GetText(), "a.txt");
    EXPECT_EQ(Sparse->GetDataOffset(), 48u);
    EXPECT_EQ(Sparse->GetStoredSize(), 10u);
    EXPECT_EQ(Sparse->GetDecodedSize(), 30u);
    // The record itself holds only 0x20020. The two flags follow from the file's encryption of 1
    // and compression of 2, which the sparse file still reports.
    EXPECT_EQ(Sparse->GetAttributes(), 0x20020u | RK_PACK_ATTRIBUTE_ENCRYPTED | RK_PACK_ATTRIBUTE_COMPRESSED);
    EXPECT_EQ(Sparse->GetEncryption(), 1u);
    EXPECT_EQ(Sparse->GetCompression(), 2u);
    // The call succeeds although a sparse file does not keep the record's times. Time still held 9
    // and 10 from the complete file, so the zeros show that the call really wrote to it.
    ASSERT_TRUE(Sparse->GetCreationTime(Time));
    EXPECT_EQ(Time.LowDateTime, 0u);
    EXPECT_EQ(Time.HighDateTime, 0u);
    // A sparse file has no record of its own to write.
    Count = 0;
    EXPECT_FALSE(Sparse->WriteEntry(Out.p, Count, nullptr));
}

TEST(RKPackedNode, CutAndBadRecordsAreRefused)
{
    STree Tree;
    ASSERT_EQ(Tree.All.size(), 146u);
    SOwned<CRKMemoryStream> In;

    // Every proper prefix of a record fails, and says how much it consumed.
    for (std::size_t Cut = 0; Cut < 62; ++Cut)
    {
        std::vector<TSU8> Record = Tree.FileRecord();
        Record.resize(Cut);
        SOwned<CRKCompletePackedContentFile> File;
        Fill(In.p, Record);
        TSI32 Count = 0;
        EXPECT_FALSE(File->ReadEntry(In.p, Count)) << "file cut at " << Cut;
        // The counter may stop short of the cut, but must not claim bytes the stream did not have.
        EXPECT_LE(Count, static_cast<TSI32>(Cut));
    }
    for (std::size_t Cut = 0; Cut < 36; ++Cut)
    {
        std::vector<TSU8> Record = Tree.SubFolder();
        Record.resize(Cut);
        SOwned<CRKPackedFolder> Folder;
        Fill(In.p, Record);
        TSI32 Count = 0;
        EXPECT_FALSE(Folder->ReadEntry(In.p, Count)) << "folder cut at " << Cut;
    }

    // Builds a file record whose length word is given apart from the name's bytes, so the two can
    // disagree. The length does not count the terminator, which a case has to put into the bytes
    // itself.
    auto WithName = [](TSU32 a_Length, const std::string & a_strBytes)
    {
        // The length, the name's bytes, then the zeroed rest of the record.
        std::vector<TSU8> Record(4 + a_strBytes.size() + 8 + RK_PACK_FILE_BLOCK_SIZE, 0);
        // Stores the length with its lowest byte first, so 3 becomes 03 00 00 00.
        for (int i = 0; i < 4; ++i)
            Record[i] = static_cast<TSU8>(a_Length >> (8 * i));
        if (!a_strBytes.empty())
            std::memcpy(Record.data() + 4, a_strBytes.data(), a_strBytes.size());
        return Record;
    };
    struct
    {
        const char *      Label;
        std::vector<TSU8> Record;
    } Cases[] = {
        {"empty name", WithName(0, "")},
        {"no terminator", WithName(3, std::string("abc") + 'x')},
        {"invalid character", WithName(3, std::string("a/c") + '\0')},
        {"dot dot", WithName(2, std::string("..") + '\0')},
        {"beyond the name limit", WithName(RK_PACK_MAX_NAME_LENGTH + 1, std::string(RK_PACK_MAX_NAME_LENGTH + 2, 'a'))},
        {"huge length", WithName(0xFFFFFFFFu, "a")},
    };
    for (const auto & Case : Cases)
    {
        SOwned<CRKCompletePackedContentFile> File;
        Fill(In.p, Case.Record);
        TSI32 Count = 0;
        EXPECT_FALSE(File->ReadEntry(In.p, Count)) << Case.Label;
        SOwned<CRKSparsePackedContentFile> Sparse;
        Fill(In.p, Case.Record);
        // Both kinds of file must apply the same name rules. Count simply runs on here, as only
        // the result matters.
        EXPECT_FALSE(Sparse->ReadEntry(In.p, Count)) << Case.Label;
    }
    // A folder below another must carry a name; only the root may not.
    SOwned<CRKPackedFolder> Parent;
    // Held by a plain pointer because the test does not release the child after inserting it,
    // which SOwned would do at the end of the scope.
    CRKPackedFolder *       pChild = g_RKNewObject<CRKPackedFolder>();
    pChild->AddRef();
    ASSERT_TRUE(pChild->SetName("x"));
    ASSERT_TRUE(Parent->InsertFirstChild(pChild));
    // These are the same 32 bytes that a folder without a parent accepts in the first test, so the
    // parent alone makes the difference.
    Fill(In.p, Tree.Root());
    TSI32 Count = 0;
    EXPECT_FALSE(pChild->ReadEntry(In.p, Count));
    EXPECT_FALSE(pChild->ReadEntry(nullptr, Count));
}

TEST(RKPackedNode, ContentFromDiskRefusesWriteContentAndProxiesStoreTheirSource)
{
    SOwned<CRKMemoryStream> Out;
    SOwned<CRKMemoryStream> Scratch;
    // Position is the place in the volume where the next content goes, and DataSize sums the bytes
    // written. WriteContent advances both.
    TSU64                   Position = 48;
    TSU32                   DataSize = 0;

    SOwned<CRKCompletePackedContentFile> Complete;
    SOwned<CRKSparsePackedContentFile>   Sparse;
    EXPECT_FALSE(Complete->WriteContent(Out.p, Scratch.p, Position, DataSize, nullptr));
    EXPECT_FALSE(Sparse->WriteContent(Out.p, Scratch.p, Position, DataSize, nullptr));

    // A folder holding a mounted file fails at it.
    SOwned<CRKPackedFolder>        Mounted;
    CRKCompletePackedContentFile * pFile = g_RKNewObject<CRKCompletePackedContentFile>();
    pFile->AddRef();
    ASSERT_TRUE(pFile->SetName("m.bin"));
    ASSERT_TRUE(Mounted->InsertFirstChild(pFile));
    EXPECT_FALSE(Mounted->WriteContent(Out.p, Scratch.p, Position, DataSize, nullptr));
    // The refusal must come before anything is written, so both the stream and the position are as
    // they were.
    EXPECT_EQ(Out->GetLength(), 0u);
    EXPECT_EQ(Position, 48u);

    // Proxies write their coded source in child order (the newest first).
    CTempFolder             Temp;
    std::string             strText(5000, 'k');
    std::vector<TSU8>       Source(strText.begin(), strText.end());
    std::string             strSource = Temp.Write("source.txt", Source);
    SOwned<CRKPackedFolder> Building;
    ASSERT_TRUE(Building->AddProxyFile("plain.txt", strSource.c_str(), 0, 0, 0));
    ASSERT_TRUE(Building->AddProxyFile("gone.txt", "", RKFILE_ATTRIBUTE_DELETED, 0, 0));
    // The last two arguments are encryption and compression, so this file passes through both
    // steps while plain.txt is stored as it is.
    ASSERT_TRUE(Building->AddProxyFile("coded.txt", strSource.c_str(), 0, 1, 2));
    CProgressLog Log;
    ASSERT_TRUE(Building->WriteContent(Out.p, Scratch.p, Position, DataSize, &Log));
    EXPECT_EQ(Position, 48u + Out->GetLength());
    EXPECT_EQ(DataSize, Out->GetLength());
    // The scratch stream is only for work in between and must be empty again when the write is
    // done.
    EXPECT_EQ(Scratch->GetLength(), 0u);

    auto * pCoded = dynamic_cast<CRKPackedProxyFile *>(Building->FindChild("coded.txt"));
    auto * pGone  = dynamic_cast<CRKPackedProxyFile *>(Building->FindChild("gone.txt"));
    auto * pPlain = dynamic_cast<CRKPackedProxyFile *>(Building->FindChild("plain.txt"));
    ASSERT_TRUE(pCoded && pGone && pPlain);
    EXPECT_EQ(pCoded->GetDataOffset(), 48u);
    // 5000 equal bytes compress well, so the stored size must be smaller while the decoded size
    // remains 5000.
    EXPECT_LT(pCoded->GetStoredSize(), 5000u);
    EXPECT_EQ(pCoded->GetDecodedSize(), 5000u);
    // The offsets run on from child to child. If coded.txt took 100 bytes, gone.txt would lie at
    // 148 with no bytes, plain.txt would therefore also lie at 148, and DataSize would be 5100.
    EXPECT_EQ(pGone->GetDataOffset(), 48u + pCoded->GetStoredSize());
    EXPECT_EQ(pGone->GetStoredSize(), 0u);
    EXPECT_EQ(pPlain->GetDataOffset(), pGone->GetDataOffset());
    EXPECT_EQ(pPlain->GetStoredSize(), 5000u);
    EXPECT_EQ(DataSize, pCoded->GetStoredSize() + 5000u);

    // The written bytes decode back to the source through the volume reader.
    std::vector<TSU8> Volume(48, 0);
    std::vector<TSU8> Written = Bytes(Out.p);
    Volume.insert(Volume.end(), Written.begin(), Written.end());
    CRKPackMemorySource Memory(Volume.data(), Volume.size());
    for (CRKPackedProxyFile * pProxy : {pCoded, pPlain})
    {
        SRKPackContent Content;
        Content.DataOffset  = pProxy->GetDataOffset();
        Content.StoredSize  = pProxy->GetStoredSize();
        Content.DecodedSize = pProxy->GetDecodedSize();
        Content.Encryption  = pProxy->GetEncryption();
        Content.Compression = pProxy->GetCompression();
        SOwned<CRKMemoryStream> Decoded;
        ASSERT_TRUE(g_RKPackDecodeContent(Memory, Content, *Decoded.p));
        EXPECT_EQ(Bytes(Decoded.p), Source);
    }

    // Reports of the coded file: compressing, scrambling, writing; the plain
    // one: writing only; none for the deleted one.
    std::vector<std::pair<TSU32, TSU32>> Steps;
    for (const SRKPackProgress & Report : Log.Reports)
    {
        EXPECT_EQ(Report.Kind, 2u);
        Steps.push_back({Report.Phase, Report.Step});
    }
    // The pairs are phase and step. The first three come from coded.txt and the last from
    // plain.txt, which also confirms the child order.
    EXPECT_EQ(Steps, (std::vector<std::pair<TSU32, TSU32>>{{2, 2}, {2, 1}, {2, 0}, {2, 0}}));

    // A source that vanished fails the write.
    SOwned<CRKPackedFolder> Lost;
    std::string             strLost = Temp.Write("lost.txt", Source);
    ASSERT_TRUE(Lost->AddProxyFile("lost.txt", strLost.c_str(), 0, 0, 0));
    // The source is removed only after AddProxyFile has accepted it, so the failure below belongs
    // to WriteContent.
    ASSERT_EQ(::unlink(strLost.c_str()), 0);
    EXPECT_FALSE(Lost->WriteContent(Out.p, Scratch.p, Position, DataSize, nullptr));
}

TEST(RKPackedNode, TreesReadExactlyTheirOwnRecords)
{
    // The whole tree, then other data in the same stream.
    STree Tree;
    ASSERT_EQ(Tree.All.size(), 146u);
    const std::vector<TSU8> Tail{'T', 'A', 'I', 'L'};
    std::vector<TSU8>       Stream = Tree.All;
    Stream.insert(Stream.end(), Tail.begin(), Tail.end());
    SOwned<CRKMemoryStream> In;
    // The same bytes must give the same tree in both modes; only the class of the file nodes
    // differs.
    for (TSU32 MountFlags : {0u, RK_PACK_MOUNT_SPARSE})
    {
        SCOPED_TRACE(MountFlags);
        Fill(In.p, Stream);
        SOwned<CRKPackedFolder> Root;
        TSI32                   Count = 3;
        ASSERT_TRUE(Root->ReadTree(In.p, Count, MountFlags));
        EXPECT_EQ(Count, 3 + 146);
        TSI64 Position = 0;
        ASSERT_TRUE(In->GetPosition(Position));
        // The reader must stop exactly behind its last record, without reading ahead, so that
        // whoever uses the stream next finds its own data.
        EXPECT_EQ(Position, 146);
        char acRest[8] = {};
        EXPECT_EQ(In->Read(acRest, sizeof(acRest)), 4u);
        EXPECT_EQ(std::string(acRest, 4), "TAIL");

        CRKFolder * pSub = Root->FindChildFolder("Sub");
        ASSERT_NE(pSub, nullptr);
        EXPECT_EQ(Root->GetFirstChildNode(), pSub);
        EXPECT_EQ(pSub->GetNextSiblingNode(), nullptr);
        auto * pFile = dynamic_cast<CRKPackedFile *>(pSub->FindChild("a.txt"));
        ASSERT_NE(pFile, nullptr);
        EXPECT_EQ(dynamic_cast<CRKSparsePackedFile *>(pFile) != nullptr, MountFlags == RK_PACK_MOUNT_SPARSE);
        EXPECT_EQ(pFile->GetDecodedSize(), 30u);
        EXPECT_FALSE(pFile->IsReadable()); // outside a volume

        // Reading again replaces the children, and a complete tree writes
        // back to the same bytes.
        Fill(In.p, Stream);
        Count = 0;
        ASSERT_TRUE(Root->ReadTree(In.p, Count, MountFlags));
        // Had the first read's "Sub" been kept, the root would now have a second child or the
        // repeated name would have been refused.
        EXPECT_EQ(Root->GetFirstChildNode()->GetNextSiblingNode(), nullptr);
        // Only the complete tree is written back, as sparse files refuse to write a record.
        if (MountFlags == 0)
        {
            SOwned<CRKMemoryStream> Out;
            Count = 0;
            ASSERT_TRUE(Root->WriteTree(Out.p, Count, nullptr));
            EXPECT_EQ(Count, 146);
            EXPECT_EQ(Bytes(Out.p), Tree.All);
        }
    }

    // A file's tree is its record: it reads 62 bytes and leaves the rest.
    std::vector<TSU8> FileThenTail = Tree.FileRecord();
    FileThenTail.insert(FileThenTail.end(), Tail.begin(), Tail.end());
    SOwned<CRKCompletePackedContentFile> Complete;
    SOwned<CRKSparsePackedContentFile>   Sparse;
    // The casts give both pointers one type, which a braced list in a range-based for needs. The
    // mount flags are 0 for both, since the class of an existing node is already settled.
    for (CRKPackedFile * pFile : {static_cast<CRKPackedFile *>(Complete.p), static_cast<CRKPackedFile *>(Sparse.p)})
    {
        Fill(In.p, FileThenTail);
        TSI32 Count = 0;
        ASSERT_TRUE(pFile->ReadTree(In.p, Count, 0));
        EXPECT_EQ(Count, 62);
        EXPECT_STREQ(pFile->GetNameRef().GetText(), "a.txt");
        char acRest[8] = {};
        EXPECT_EQ(In->Read(acRest, sizeof(acRest)), 4u);
    }
    SOwned<CRKMemoryStream> Out;
    TSI32                   Count = 0;
    ASSERT_TRUE(Complete->WriteTree(Out.p, Count, nullptr));
    EXPECT_EQ(Count, 62);
    EXPECT_EQ(Bytes(Out.p), Tree.FileRecord());
    Count = 0;
    EXPECT_FALSE(Sparse->WriteTree(Out.p, Count, nullptr)); // a sparse file writes no record
}

TEST(RKPackedNode, BadTreesAreRefusedAndKeepWhatWasRead)
{
    STree Tree;
    ASSERT_EQ(Tree.All.size(), 146u);
    SOwned<CRKMemoryStream> In;
    // Every proper prefix of the tree fails.
    for (std::size_t Cut = 0; Cut < Tree.All.size(); ++Cut)
    {
        // Inside this loop the name hides the helper function Bytes().
        std::vector<TSU8> Bytes = Tree.All;
        Bytes.resize(Cut);
        Fill(In.p, Bytes);
        // A failed read keeps the children it has read, so each cut starts with a new root.
        SOwned<CRKPackedFolder> Root;
        TSI32                   Count = 0;
        EXPECT_FALSE(Root->ReadTree(In.p, Count, 0)) << "cut at " << Cut;
        EXPECT_LE(Count, static_cast<TSI32>(Cut));
    }

    // One name twice (case ignored) is refused; the children read stay.
    CPakBytes Twice;
    // The last argument is the number of children that follow. Each child is then led by its
    // attribute word, as in the layout described at STree.
    Twice.Folder("", 0x20010, 2);
    Twice.U32(0x20020).File("same", 48, 0x20020, 0, 0, 0, 0);
    Twice.U32(0x20020).File("SAME", 48, 0x20020, 0, 0, 0, 0);
    Fill(In.p, Twice.Bytes);
    SOwned<CRKPackedFolder> Root;
    TSI32                   Count = 0;
    EXPECT_FALSE(Root->ReadTree(In.p, Count, 0));
    // "same" was read and inserted before "SAME" was refused, so a failed ReadTree does not leave
    // the folder empty.
    EXPECT_NE(Root->GetFirstChildNode(), nullptr);

    // A child count far beyond the records fails at the first short read.
    CPakBytes Huge;
    Huge.Folder("", 0x20010, 0xFFFFFFFFu);
    Huge.U32(0x20020).File("one", 48, 0x20020, 0, 0, 0, 0);
    Fill(In.p, Huge.Bytes);
    Count = 0;
    EXPECT_FALSE(Root->ReadTree(In.p, Count, 0));
    // The one child is read in full and the next attribute word finds no bytes, so the counter
    // ends at the stream's size: 32 + 4 + 4 + 60 = 100.
    EXPECT_EQ(static_cast<std::size_t>(Count), Huge.Size());

    // Folders nested deeper than the limit.
    CPakBytes Deep;
    Deep.Folder("", 0x20010, 1);
    // Together with the folder after the loop this puts RK_PACK_MAX_DEPTH + 1 folders below the
    // root; a limit of 3 would give four.
    for (TSU32 i = 0; i < RK_PACK_MAX_DEPTH; ++i)
        Deep.U32(0x10).Folder("d", 0x20010, 1);
    // The innermost folder announces no children, so the records are complete and only their depth
    // can cause the refusal.
    Deep.U32(0x10).Folder("d", 0x20010, 0);
    Fill(In.p, Deep.Bytes);
    Count = 0;
    EXPECT_FALSE(Root->ReadTree(In.p, Count, 0));
    EXPECT_FALSE(Root->ReadTree(nullptr, Count, 0));
}
