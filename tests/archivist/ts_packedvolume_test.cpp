/*
 * Puts packed volumes through a round trip on real temporary files: sources are packed by a
 * builder, saved, opened again alone, in a chain or through the module, and the bytes read back
 * are compared with what went in. BuildVolume makes the ordinary volumes, while CPakBytes and
 * g_MakeVolume lay out a directory by hand where a test needs chosen offsets, sizes or times.
 * Streams and builders held by raw pointer are references the code releases itself; TRef holders
 * let go at the end of their scope. Some tests also call the header, data and directory steps one
 * by one and check their order, results and refusals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <thread>
#include <unistd.h>

#include "archivist/ts_fileaccess.h"
#include "archivist/ts_filestream.h"
#include "archivist/ts_findfile.h"
#include "archivist/ts_module.h"
#include "archivist/ts_packedfolder.h"
#include "archivist/ts_packedvolume.h"
#include "ts_pakbytes.h"
#include "ts_testsupport.h"

namespace
{
    // The default-constructed iterator marks the end of input. A file that cannot be opened gives
    // an empty vector without an error, so a caller that indexes the bytes has to check the size
    // first.
    std::vector<TSU8> ReadWholeFile(const std::string & a_strPath)
    {
        std::ifstream In(a_strPath, std::ios::binary);
        return std::vector<TSU8>(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }

    // Reads until Read returns 0, so a stream that ends early shows up as a shorter text.
    // Appending by count keeps zero bytes in the content. The stream is not released here; that
    // stays with the caller.
    std::string ReadStream(IRKFileStream2 * a_pStream)
    {
        std::string strText;
        char        acBuffer[4096];
        while (TSU32 Read = a_pStream->Read(acBuffer, sizeof(acBuffer)))
            strText.append(acBuffer, Read);
        return strText;
    }

    std::vector<TSU8> Text(const std::string & a_strText)
    {
        return std::vector<TSU8>(a_strText.begin(), a_strText.end());
    }

    // One file for BuildVolume, filled by position: {"data/gone", "", 0, 0,
    // RKFILE_ATTRIBUTE_DELETED} sets path, content, encryption, compression and attributes.
    // Changing the field order would silently change the meaning of the lists in the tests.
    struct SFile
    {
        std::string Path;
        std::string Content;
        TSU32       Encryption  = 0;
        TSU32       Compression = 0;
        TSU32       Attributes  = 0;
    };

    // Builds a volume through the builder interface: folders first, then the
    // files from sources written into the temporary folder.
    bool BuildVolume(CTempFolder & a_Folder, const std::string & a_strName, const std::vector<std::string> & a_Folders,
                     const std::vector<SFile> & a_Files, TSU32 a_ScrambleDirectory = 1)
    {
        IRKPackedVolume2 * pVolume = g_RKGetPackedServices().CreatePackFile();
        if (!pVolume)
            return false;
        // After the first failure the && chains skip the remaining builder calls, but control
        // still reaches Release, so the builder is not leaked.
        bool        bOk = true;
        SRKFileData Data{};
        for (const std::string & strFolder : a_Folders)
            bOk = bOk && pVolume->AddFolder(strFolder.c_str(), Data);
        int iSource = 0;
        // The running index gives each source its own name, v.pak.src0, v.pak.src1 and so on, so
        // files with the same leaf name in different folders do not overwrite each other's source.
        for (const SFile & File : a_Files)
        {
            std::string strSource =
                a_Folder.Write((a_strName + ".src" + std::to_string(iSource++)).c_str(), Text(File.Content));
            bOk = bOk && pVolume->AddFile(File.Path.c_str(), strSource.c_str(), File.Attributes, File.Encryption,
                                          File.Compression);
        }
        SRKPackOptions Options;
        Options.ScrambleDirectory = a_ScrambleDirectory;
        bOk                       = bOk && pVolume->Save(a_Folder.Path(a_strName.c_str()).c_str(), Options);
        pVolume->Release();
        return bOk;
    }

    // Gives a stream the caller must release, or null when the path cannot be opened. Starting
    // from a CRKFolder lets the same helper serve a chain, a single volume and a volume's root
    // folder.
    IRKFileStream2 * Open(CRKFolder * a_pFolder, const char * a_pcPath, TSU32 a_Flags = 0, bool a_bBuffered = false)
    {
        return a_pFolder->CreateFile(a_pcPath, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, a_Flags, a_bBuffered);
    }

    std::string ReadPath(CRKFolder * a_pFolder, const char * a_pcPath)
    {
        IRKFileStream2 * pStream = Open(a_pFolder, a_pcPath);
        if (!pStream)
            return "<none>";
        std::string strText = ReadStream(pStream);
        pStream->Release();
        return strText;
    }
} // namespace

// Covers the plain case: build, mount, read and query. The big file is larger than ReadStream's
// buffer: 50000 bytes at up to 4096 a call take at least 13 reads, so decoding has to carry on
// correctly from one call to the next.
TEST(RKPackedVolume, BuiltVolumeMountsAndReads)
{
    CTempFolder Folder;
    std::string strBig(50000, 'z');
    ASSERT_TRUE(
        BuildVolume(Folder, "v.pak", {"data", "data/sub"},
                    {{"data/a.txt", "alpha"}, {"data/sub/b.bin", strBig, 1, 2}, {"data/c.txt", "scrambled", 1, 0}}));
    TRef<CRKPackedVolumeChain> Chain;
    std::string                strPak = Folder.Path("v.pak");
    ASSERT_TRUE(Chain->MountPack(strPak.c_str(), 0));
    EXPECT_FALSE(Chain->MountPack(strPak.c_str(), 0)); // once per chain
    EXPECT_EQ(ReadPath(Chain.Get(), "data/a.txt"), "alpha");
    // Lookup ignores case in folder names as well as in the file name.
    EXPECT_EQ(ReadPath(Chain.Get(), "DATA/SUB/B.BIN"), strBig);
    EXPECT_EQ(ReadPath(Chain.Get(), "data/c.txt"), "scrambled");
    // The mask looks at four bits: 0x20000, 0x4000 and 0x800 must be set for this file, stored
    // with encryption 1 and compression 2, and the directory bit 0x10 must be clear.
    EXPECT_EQ(Chain->GetFileAttributes("data/sub/b.bin") & 0x24810u, 0x24800u);
    EXPECT_EQ(Chain->GetFileAttributes("data/sub"), 0x20010u);
    EXPECT_EQ(Chain->GetFileAttributes("data/missing"), RK_ATTRIBUTES_UNKNOWN);
    EXPECT_EQ(Open(Chain.Get(), "data/missing"), nullptr);
    // A chain is read-only.
    EXPECT_FALSE(Chain->CreateDirectory("data/new"));
    EXPECT_FALSE(Chain->DeleteFile("data/a.txt"));
    EXPECT_EQ(Chain->GetAttributes(), 0x20010u);
}

// Checks the builder's rules on names and parents. Each refused call must leave the volume usable,
// since the later calls work on the same object.
TEST(RKPackedVolume, AddFileBeforeItsFolderFailsAndNamesAreChecked)
{
    CTempFolder        Folder;
    std::string        strSource = Folder.Write("s", Text("x"));
    IRKPackedVolume2 * pVolume   = g_RKGetPackedServices().CreatePackFile();
    ASSERT_NE(pVolume, nullptr);
    SRKFileData Data{};
    Data.Attributes = 0x10000 | 0x1;
    EXPECT_FALSE(pVolume->AddFile("a/b/c.txt", strSource.c_str(), 0, 0, 0));
    EXPECT_FALSE(pVolume->AddFolder("a/b", Data)); // parents first
    ASSERT_TRUE(pVolume->AddFolder("a", Data));
    // Both slashes separate path parts: the folder added as a\b is the one that a/B collides with
    // and that a/b/c.txt is put into.
    ASSERT_TRUE(pVolume->AddFolder("a\\b", Data));
    EXPECT_FALSE(pVolume->AddFolder("a/B", Data)); // taken, case ignored
    EXPECT_TRUE(pVolume->AddFile("a/b/c.txt", strSource.c_str(), 0, 0, 0));
    EXPECT_FALSE(pVolume->AddFile("a/b/c.txt", strSource.c_str(), 0, 0, 0));
    EXPECT_FALSE(pVolume->AddFile("a/b/..", strSource.c_str(), 0, 0, 0));
    EXPECT_FALSE(pVolume->AddFile("a/missing.txt", Folder.Path("none").c_str(), 0, 0, 0));
    EXPECT_FALSE(pVolume->AddFile("a/code.txt", strSource.c_str(), 0, 7, 0)); // unknown code
    // The same missing source was refused above; with the deleted attribute the entry is accepted,
    // so a deleted record needs no content file.
    EXPECT_TRUE(pVolume->AddFile("a/gone.txt", Folder.Path("none").c_str(), RKFILE_ATTRIBUTE_DELETED, 0, 0));
    // The builder interface lacks the folder calls used below, so the object is reached through
    // its concrete class. The cast adds no reference, and the one Release through pVolume is
    // enough.
    CRKPackedVolume * pPacked = dynamic_cast<CRKPackedVolume *>(pVolume);
    ASSERT_NE(pPacked, nullptr);
    // Data.Attributes went in as 0x10001: 0x10000 is dropped, 0x1 is kept, and 0x20000 and 0x10
    // are added, which gives 0x20011.
    EXPECT_EQ(pPacked->GetFileAttributes("a/b"), 0x20011u); // virtual cleared, packed directory set
    EXPECT_TRUE(pPacked->CreateDirectory("a/b/d"));
    EXPECT_FALSE(pPacked->RemoveDirectory("a/b")); // still has children
    EXPECT_TRUE(pPacked->RemoveDirectory("a/b/d"));
    pVolume->Release();
}

// Checks which stream class an open returns. Both classes must deliver the same bytes, so the
// class is tested by dynamic_cast and the content separately.
TEST(RKPackedVolume, StreamKindFollowsFlagsCodesAndMountFlags)
{
    CTempFolder Folder;
    ASSERT_TRUE(BuildVolume(Folder, "k.pak", {}, {{"plain", "plain bytes"}, {"packed", "packed bytes", 0, 2}}));
    std::string strPak = Folder.Path("k.pak");
    // Direct is the expected outcome; the other fields are inputs. Each content is its name
    // followed by " bytes", which lets the loop work out the expected text from Name.
    struct SCase
    {
        TSU32        MountFlags;
        const char * Name;
        bool         Buffered;
        TSU32        Flags;
        bool         Direct;
    };
    const SCase Cases[] = {
        {0, "plain", false, 0, true},   // the volume adds the direct flag
        {0, "plain", true, 0, false},   // buffered asked
        {0, "packed", false, 0, false}, // compressed content is decoded
        {2, "plain", false, 0, false},  // mount flag 2: never direct
        {1, "plain", false, 0, true},   // sparse records read the same
    };
    for (const SCase & Case : Cases)
    {
        SCOPED_TRACE(std::string(Case.Name) + " mount " + std::to_string(Case.MountFlags));
        // Mount flags are given to Open, so each case needs a volume of its own.
        TRef<CRKPackedVolume> Volume;
        ASSERT_TRUE(Volume->Open(strPak.c_str(), Case.MountFlags));
        IRKFileStream2 * pStream = Open(Volume.Get(), Case.Name, Case.Flags, Case.Buffered);
        ASSERT_NE(pStream, nullptr);
        EXPECT_EQ(dynamic_cast<CRKPackedDirectFileStream *>(pStream) != nullptr, Case.Direct);
        EXPECT_EQ(ReadStream(pStream), std::string(Case.Name) + " bytes");
        pStream->Release();
    }
    // Straight on the packed folder, the direct flag decides.
    TRef<CRKPackedVolume> Volume;
    ASSERT_TRUE(Volume->Open(strPak.c_str(), 0));
    // The same unbuffered open with flags 0 gave a direct stream through the volume in the first
    // case. Here it does not, because going to the root folder bypasses the volume's own
    // CreateFile, where the flag is added.
    IRKFileStream2 * pBuffered = Open(Volume->GetRootFolder(), "plain", 0, false);
    IRKFileStream2 * pDirect   = Open(Volume->GetRootFolder(), "plain", RK_PACK_FLAG_DIRECT, false);
    ASSERT_NE(pBuffered, nullptr);
    ASSERT_NE(pDirect, nullptr);
    EXPECT_EQ(dynamic_cast<CRKPackedDirectFileStream *>(pBuffered), nullptr);
    EXPECT_NE(dynamic_cast<CRKPackedDirectFileStream *>(pDirect), nullptr);
    pBuffered->Release();
    pDirect->Release();
}

// B is mounted after A and so is asked first. The three names cover the possible outcomes: x is in
// both volumes, onlyA is in A alone, and gone is live in A but marked deleted in B.
TEST(RKPackedVolume, NewestVolumeWinsAndDeletedEntriesFallThrough)
{
    CTempFolder Folder;
    ASSERT_TRUE(BuildVolume(Folder, "A.pak", {"data"},
                            {{"data/x", "from A"}, {"data/onlyA", "only in A"}, {"data/gone", "A keeps it"}}));
    ASSERT_TRUE(BuildVolume(Folder, "B.pak", {"data"},
                            {{"data/x", "from B, longer"}, {"data/gone", "", 0, 0, RKFILE_ATTRIBUTE_DELETED}}));
    TRef<CRKPackedVolumeChain> Chain;
    ASSERT_TRUE(Chain->MountPack(Folder.Path("A.pak").c_str(), 0));
    ASSERT_TRUE(Chain->MountPack(Folder.Path("B.pak").c_str(), 0));
    EXPECT_EQ(ReadPath(Chain.Get(), "data/x"), "from B, longer");
    EXPECT_EQ(ReadPath(Chain.Get(), "data/onlyA"), "only in A");
    // B marks the file deleted: its attributes answer, but its stream does
    // not, so opening falls through to A.
    EXPECT_TRUE(Chain->GetFileAttributes("data/gone") & RKFILE_ATTRIBUTE_DELETED);
    EXPECT_EQ(ReadPath(Chain.Get(), "data/gone"), "A keeps it");

    // A find reports each path once, from the volume a lookup would choose.
    SRKFileFind                  Find;
    // A multiset keeps duplicates, so a path reported by both volumes would appear twice and fail
    // the comparison; a set would hide it.
    std::multiset<std::string>   Names;
    std::map<std::string, TSU32> Sizes;
    CRKFindFile *                pFind = Chain->FindFirst("data/*", Find, nullptr);
    ASSERT_NE(pFind, nullptr);
    // FindFirst has already filled Find with the first match, so the body must run once before
    // FindNext is asked for another.
    do
    {
        Names.insert(Find.FileName.GetText());
        Sizes[Find.FileName.GetText()] = Find.FileSizeLow;
    } while (Chain->FindNext(pFind, Find));
    pFind->Release();
    EXPECT_EQ(Names, (std::multiset<std::string>{"x", "onlyA", "gone"}));
    // "from B, longer" has 14 characters and "from A" has 6, so the size shows which volume the
    // record came from.
    EXPECT_EQ(Sizes["x"], 14u);
    EXPECT_EQ(Sizes["onlyA"], 9u);
    EXPECT_EQ(Sizes["gone"], 0u); // B's deleted record

    // Unmounting ignores case; the older volume serves again.
    std::string strUpper = Folder.Path("B.pak");
    std::transform(strUpper.begin(), strUpper.end(), strUpper.begin(), ::toupper);
    // C.pak was not mounted, so unmounting it reports false and leaves the others in place: B can
    // still be unmounted on the next line.
    EXPECT_FALSE(Chain->UnmountPack(Folder.Path("C.pak").c_str()));
    EXPECT_TRUE(Chain->UnmountPack(strUpper.c_str()));
    EXPECT_EQ(ReadPath(Chain.Get(), "data/x"), "from A");
    EXPECT_TRUE(Chain->UnmountAllPacks());
    EXPECT_EQ(Chain->GetFileAttributes("data/x"), RK_ATTRIBUTES_UNKNOWN);
}

// Uses a hand-made directory to fix offsets and times. The data region starts at 48 and holds two
// bytes, so A is the byte at 48, B the byte at 49, and C is an empty file at 50, right at the end
// of the region.
TEST(RKPackedVolume, ReadingKeepsReverseOrderAndSparseRecords)
{
    CTempFolder Folder;
    CPakBytes   Dir;
    Dir.Folder("", 0x20010, 3);
    Dir.U32(0x20020).File("A", 48, 0x20020, 0, 0, 1, 1, 0x1111);
    Dir.U32(0x20020).File("B", 49, 0x20020, 0, 0, 1, 1, 0x2222);
    Dir.U32(0x20820).File("C", 50, 0x20020, 0, 2, 0, 0, 0x3333);
    std::string strPak = Folder.Write("r.pak", g_MakeVolume({'a', 'b'}, Dir.Bytes, 1));
    for (TSU32 MountFlags : {0u, 1u})
    {
        SCOPED_TRACE(MountFlags);
        TRef<CRKPackedVolume> Volume;
        ASSERT_TRUE(Volume->Open(strPak.c_str(), MountFlags));
        std::vector<std::string> Names;
        for (CRKNode * pNode = Volume->GetRootFolder()->GetFirstChildNode(); pNode; pNode = pNode->GetNextSiblingNode())
            Names.push_back(pNode->GetNameRef().GetText());
        // The records are stored as A, B, C, yet the children come out reversed under both mount
        // flags. Code that walks siblings must not expect the stored order.
        EXPECT_EQ(Names, (std::vector<std::string>{"C", "B", "A"}));
        CRKNode *   pC = Volume->GetRootFolder()->FindChild("C");
        // Starts from a value that is neither expected result, so the check fails if
        // GetCreationTime leaves Time untouched.
        SRKFileTime Time{1, 1};
        EXPECT_TRUE(pC->GetCreationTime(Time));
        // Mount flag 1 makes the records sparse: the stored time 0x3333 is not kept and reads as
        // 0, while the attributes checked next are still there.
        EXPECT_EQ(g_RKFileTimeToU64(Time), MountFlags ? 0u : 0x3333u);
        EXPECT_EQ(pC->GetAttributes() & 0x800u, 0x800u);
        EXPECT_EQ(Volume->GetPhysicalPath(), bCString(strPak.c_str()));
        EXPECT_EQ(pC->GetPhysicalPath(), bCString((strPak + "\\C").c_str()));
        // Writing the folder's records again keeps C, B, A.
        TRef<CRKMemoryStream> Out;
        TSI32                 Count = 0;
        ASSERT_TRUE(Volume->GetRootFolder()->WriteTree(Out.Get(), Count, nullptr));
        // Count is the number of bytes written, not the number of records.
        EXPECT_EQ(static_cast<TSU32>(Count), Out->GetLength());
        std::string strRecords(reinterpret_cast<const char *>(Out->GetBuffer()), Out->GetLength());
        // A name is stored as a four-byte length, low byte first, and then its characters. The
        // explicit size 5 is needed because the string would otherwise end at the first zero byte,
        // and the literal is split because C and A are hex digits that would be taken into the
        // \x00 escape.
        EXPECT_LT(strRecords.find(std::string("\x01\x00\x00\x00"
                                              "C",
                                              5)),
                  strRecords.find(std::string("\x01\x00\x00\x00"
                                              "A",
                                              5)));
    }
}

namespace
{
    // Turns each progress call into "Kind:Phase:Step:Name", so a whole save can be compared as one
    // list. For example, "2:2:1:f" is kind 2, phase 2, step 1 for the node f.
    class CProgressRecorder : public IRKPackProgress
    {
    public:
        bool OnPackProgress(SRKPackProgress * a_pProgress) override
        {
            Records.push_back(std::to_string(a_pProgress->Kind) + ":" + std::to_string(a_pProgress->Phase) + ":" +
                              std::to_string(a_pProgress->Step) + ":" + a_pProgress->Name.GetText());
            if (a_pProgress->Kind == 0)
            {
                // The cast is valid for kind 0 records alone, so the test on Kind must come first.
                // Several such records arrive in one save, and the fields keep the values of the
                // last.
                auto * pVolume = static_cast<SRKPackVolumeProgress *>(a_pProgress);
                VolumePath     = a_pProgress->PhysicalPath.GetText();
                NodeCount      = pVolume->NodeCount;
            }
            return true;
        }
        std::vector<std::string> Records;
        std::string              VolumePath;
        TSI32                    NodeCount = 0;
    };

    // Reads eight bytes, low byte first, by starting at the highest one: 30 00 00 00 00 00 00 00
    // in hex gives 48. Indexing is unchecked, so a_Offset + 7 must lie inside the vector.
    TSU64 U64At(const std::vector<TSU8> & a_Bytes, std::size_t a_Offset)
    {
        TSU64 Value = 0;
        for (int i = 7; i >= 0; --i)
            Value = Value << 8 | a_Bytes[a_Offset + i];
        return Value;
    }
} // namespace

// Saves one folder and one encrypted, compressed file, then checks the sequence of steps, the
// state of the volume afterwards and the header bytes on disk.
TEST(RKPackedVolume, SavingRunsTheNamedWriteSteps)
{
    // Without a file being written, no step runs.
    TRef<CRKPackedVolume> Idle;
    ASSERT_TRUE(Idle->Reset(0, 0));
    EXPECT_FALSE(Idle->WriteVolume());
    EXPECT_FALSE(Idle->WriteData());
    EXPECT_FALSE(Idle->WriteDirectory());
    EXPECT_FALSE(Idle->WriteHeader());

    CTempFolder        Folder;
    std::string        strSource = Folder.Write("src", Text(std::string(3000, 'q')));
    IRKPackedVolume2 * pBuilder  = g_RKGetPackedServices().CreatePackFile();
    ASSERT_NE(pBuilder, nullptr);
    SRKFileData Data{};
    ASSERT_TRUE(pBuilder->AddFolder("d", Data));
    ASSERT_TRUE(pBuilder->AddFile("d/f", strSource.c_str(), 0, 1, 2));
    CProgressRecorder Progress;
    pBuilder->SetProgressCallback(&Progress);
    SRKPackOptions Options;
    Options.Reserved0  = 7;
    std::string strPak = Folder.Path("steps.pak");
    ASSERT_TRUE(pBuilder->Save(strPak.c_str(), Options));
    // WriteVolume's start, WriteData's content steps, WriteDirectory's
    // records and scrambling, WriteHeader.
    EXPECT_EQ(Progress.Records, (std::vector<std::string>{"0:3:0:", "2:2:2:f", "2:2:1:f", "2:2:0:f",
                                                          "1:1:0:", "1:1:0:d", "2:1:0:f", "0:1:1:", "0:0:0:"}));
    EXPECT_EQ(Progress.VolumePath, strPak);
    // The folder d and the file f are counted; the unnamed root is not, although it has a progress
    // record of its own.
    EXPECT_EQ(Progress.NodeCount, 2);
    CRKPackedVolume * pSaved = dynamic_cast<CRKPackedVolume *>(pBuilder);
    ASSERT_NE(pSaved, nullptr);
    EXPECT_EQ(pSaved->GetPhysicalPath(), bCString(strPak.c_str()));
    EXPECT_EQ(pSaved->GetFileStream(), nullptr); // no open file afterwards
    // Nothing is left under the .tmp name once the save has succeeded.
    EXPECT_EQ(::access((strPak + ".tmp").c_str(), F_OK), -1);

    // The header the steps wrote.
    std::vector<TSU8> Bytes = ReadWholeFile(strPak);
    // The header takes 48 bytes, and the last field read below covers offsets 40 to 47, so this
    // must stop the test before any indexing goes out of range.
    ASSERT_GT(Bytes.size(), 48u);
    EXPECT_EQ(Bytes[0], 1);
    EXPECT_EQ(Bytes[4], 7);  // Reserved0 from the options
    EXPECT_EQ(Bytes[12], 1); // scrambled directory
    EXPECT_EQ(U64At(Bytes, 24), 48u);
    const SRKPackedVolumeHeader & Header = pSaved->GetHeader();
    EXPECT_EQ(U64At(Bytes, 32), Header.DirectoryStart);
    // The directory is the last part of the file, so its end, stored at offset 40, equals the file
    // size.
    EXPECT_EQ(U64At(Bytes, 40), Bytes.size());
    EXPECT_EQ(Header.DirectoryEnd, Bytes.size());
    EXPECT_LT(Header.DirectoryStart, Header.DirectoryEnd);
    pBuilder->Release();
}

// Runs ReadHeader and ReadDirectory on a closed volume, again on an open one, and on a file cut
// short.
TEST(RKPackedVolume, OpeningRunsTheNamedReadSteps)
{
    TRef<CRKPackedVolume> Closed;
    ASSERT_TRUE(Closed->Reset(0, 0));
    EXPECT_FALSE(Closed->ReadHeader());
    EXPECT_FALSE(Closed->ReadDirectory());

    CTempFolder Folder;
    // The directory is saved unscrambled so that its bytes can be taken from the file further down
    // and given to ReadTree as they are.
    ASSERT_TRUE(BuildVolume(Folder, "r.pak", {"data"}, {{"data/a.txt", "alpha"}, {"b.txt", "beta", 1, 2}}, 0));
    std::string           strPak = Folder.Path("r.pak");
    TRef<CRKPackedVolume> Volume;
    ASSERT_TRUE(Volume->Open(strPak.c_str(), 0));
    // A copy, not a reference, so the old values are still there to compare with after ReadHeader
    // has run again.
    const SRKPackedVolumeHeader Header = Volume->GetHeader();
    EXPECT_EQ(Header.ScrambleDirectory, 0u);
    // The steps again on the open file: the same header, the same tree.
    ASSERT_TRUE(Volume->ReadHeader());
    EXPECT_EQ(Volume->GetHeader().DirectoryStart, Header.DirectoryStart);
    ASSERT_TRUE(Volume->ReadDirectory());
    int iChildren = 0;
    for (CRKNode * pNode = Volume->GetRootFolder()->GetFirstChildNode(); pNode; pNode = pNode->GetNextSiblingNode())
        ++iChildren;
    // The two are data and b.txt; a.txt lies one level down. A second ReadDirectory must replace
    // the tree, as adding to it would give four.
    EXPECT_EQ(iChildren, 2);
    EXPECT_TRUE(Volume->GetRootFolder()->GetNameRef().IsEmpty());
    EXPECT_EQ(ReadPath(Volume.Get(), "data/a.txt"), "alpha");

    // The root's own tree read from the directory bytes inside the volume:
    // the stored ranges are checked against this volume, so files read.
    std::vector<TSU8>     Bytes = ReadWholeFile(strPak);
    TRef<CRKMemoryStream> Records;
    Records->Write(Bytes.data() + Header.DirectoryStart,
                   static_cast<TSU32>(Header.DirectoryEnd - Header.DirectoryStart));
    // Go back to the first record after the write, as ReadTree reads from the current position.
    Records->SetPosition(0, ERKFileSeek_Begin);
    TSI32 Count = 0;
    ASSERT_TRUE(Volume->GetRootFolder()->ReadTree(Records.Get(), Count, 0));
    // The tree must use up the directory exactly; a smaller count would mean records left unread.
    EXPECT_EQ(static_cast<TSU64>(Count), Header.DirectoryEnd - Header.DirectoryStart);
    EXPECT_EQ(ReadPath(Volume.Get(), "b.txt"), "beta");
    EXPECT_EQ(ReadPath(Volume.Get(), "data/a.txt"), "alpha");

    // A header that passes whose directory lies past the end of the file.
    std::vector<TSU8> Cut = Bytes;
    // Keeps the header, the content and three bytes of the directory, so the stored DirectoryEnd
    // now points beyond the file.
    Cut.resize(Header.DirectoryStart + 3);
    std::string           strCut = Folder.Write("cut.pak", Cut);
    TRef<CRKPackedVolume> Refused;
    // Open fails as a whole, and the two calls after it show which step refuses: the header still
    // reads, the directory does not.
    EXPECT_FALSE(Refused->Open(strCut.c_str(), 0));
    EXPECT_TRUE(Refused->ReadHeader());
    EXPECT_FALSE(Refused->ReadDirectory());
}

// Separates three failures: a bad entry costs that entry alone, a bad volume does not open at all,
// and a file that shrinks while mounted gives failed or short reads.
TEST(RKPackedVolume, BadEntriesAndCutVolumesFailCleanly)
{
    CTempFolder Folder;
    CPakBytes   Dir;
    Dir.Folder("", 0x20010, 2);
    Dir.U32(0x20020).File("good", 48, 0x20020, 0, 0, 4, 4);
    // From offset 48 this entry would run to 4048, but the data region holds four bytes. The range
    // is not enforced while the directory is read, so the entry is listed and the refusal comes at
    // open.
    Dir.U32(0x20020).File("bad", 48, 0x20020, 0, 0, 4000, 4000); // past the data region
    std::string           strPak = Folder.Write("b.pak", g_MakeVolume(Text("good"), Dir.Bytes));
    TRef<CRKPackedVolume> Volume;
    ASSERT_TRUE(Volume->Open(strPak.c_str(), 0));
    EXPECT_NE(Volume->GetFileAttributes("bad"), RK_ATTRIBUTES_UNKNOWN); // listed
    EXPECT_EQ(Open(Volume.Get(), "bad"), nullptr);
    EXPECT_EQ(ReadPath(Volume.Get(), "good"), "good");

    // A refused volume does not open.
    std::string           strWrong = Folder.Write("w.pak", g_MakeVolume(Text("good"), Dir.Bytes, 0, 2));
    TRef<CRKPackedVolume> Wrong;
    EXPECT_FALSE(Wrong->Open(strWrong.c_str(), 0));
    TRef<CRKPackedVolumeChain> Chain;
    EXPECT_FALSE(Chain->MountPack(strWrong.c_str(), 0));
    // A failed mount must not leave a half-added volume in the chain.
    EXPECT_EQ(Chain->GetFirstChildNode(), nullptr);

    // The volume file cut by another process: buffered opens fail, direct
    // reads end; nothing faults.
    ASSERT_EQ(::truncate(strPak.c_str(), 49), 0);
    EXPECT_EQ(Open(Volume.Get(), "good", 0, true), nullptr);
    IRKFileStream2 * pDirect = Open(Volume.Get(), "good", 0, false);
    // A direct open may or may not succeed on the cut file, and both are accepted. If it does, a
    // request for four bytes must return fewer.
    if (pDirect)
    {
        char acBuffer[8];
        EXPECT_LT(pDirect->Read(acBuffer, 4), 4u);
        pDirect->Release();
    }
}

// Mounted stays open for the whole test, because the second refusal depends on its file being
// mounted at that moment.
TEST(RKPackedVolume, SaveRefusesMountedContentAndMountedTargets)
{
    CTempFolder Folder;
    ASSERT_TRUE(BuildVolume(Folder, "m.pak", {}, {{"f", "content"}}));
    std::string           strPak = Folder.Path("m.pak");
    std::vector<TSU8>     Before = ReadWholeFile(strPak);
    TRef<CRKPackedVolume> Mounted;
    ASSERT_TRUE(Mounted->Open(strPak.c_str(), 0));
    // Its content files cannot be written again: refused before the disk.
    std::string strOther = Folder.Path("other.pak");
    EXPECT_FALSE(Mounted->Save(strOther.c_str(), SRKPackOptions()));
    EXPECT_EQ(::access(strOther.c_str(), F_OK), -1);
    // Nothing may be saved over a mounted volume file.
    IRKPackedVolume2 * pBuilder = g_RKGetPackedServices().CreatePackFile();
    EXPECT_FALSE(pBuilder->Save(strPak.c_str(), SRKPackOptions()));
    // Comparing all the bytes shows that the refused save did not touch the target, and the read
    // that follows shows that the mounted volume still works.
    EXPECT_EQ(ReadWholeFile(strPak), Before);
    EXPECT_EQ(ReadPath(Mounted.Get(), "f"), "content");
    pBuilder->Release();
}

TEST(RKPackedVolume, ModuleMountsCachesAndReadsAsynchronously)
{
    CTempFolder Folder;
    ASSERT_TRUE(BuildVolume(Folder, "mod.pak", {"tex"}, {{"tex/Stone.tex", "stone"}, {"tex/wood.tex", "wood", 1, 2}}));
    IRKModuleArchivist * pModule = RKArchivist_QueryModule();
    ASSERT_NE(pModule, nullptr);
    ASSERT_TRUE(pModule->CreateVolume("K4"));
    ASSERT_TRUE(pModule->CreateDirectoryA("#K4:/data"));
    // The cache is on before the mount, so the names from the pack can be found in it. A bare
    // stone.tex is then enough to get the full virtual path, with the case as stored.
    pModule->EnableCache(true);
    ASSERT_TRUE(pModule->MountPackFile("#K4:/data", Folder.Path("mod.pak").c_str(), 0));
    bCString strFound;
    EXPECT_TRUE(pModule->LookupCachedVirtualPath("stone.tex", strFound));
    EXPECT_STREQ(strFound.GetText(), "#K4:/data/tex/Stone.tex");
    IRKFileStream2 * pStream =
        pModule->CreateFileA("#K4:/data/tex/wood.tex", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0, nullptr);
    ASSERT_NE(pStream, nullptr);
    EXPECT_EQ(ReadStream(pStream), "wood");
    pStream->Release();

    // Asynchronous read through the module: the file-access thread opens
    // the packed file through the tree.
    struct SResult
    {
        std::atomic<int> Calls{0};
        std::string      Content;
    } Result;
    SRKAsynFileReadDesc Desc;
    Desc.UserData     = reinterpret_cast<std::uintptr_t>(&Result);
    Desc.ReadCallback = [](IRKFileStream2 * a_pStream, std::uintptr_t a_UserData, const bCString &)
    {
        SResult * pResult = reinterpret_cast<SResult *>(a_UserData);
        // A null stream leaves Content empty. Content is written before Calls is raised, so code
        // that sees Calls at 1 also sees the finished text.
        if (a_pStream)
            pResult->Content = ReadStream(a_pStream);
        pResult->Calls.fetch_add(1);
    };
    IRKFileStream2 * pLazy =
        pModule->CreateFileA("#K4:/data/tex/Stone.tex", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0, &Desc);
    ASSERT_NE(pLazy, nullptr);
    auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // State 1 ends the wait. The ten-second limit keeps a request that never finishes from hanging
    // the test; the checks below then report it.
    while (pLazy->GetState() != 1 && std::chrono::steady_clock::now() < Deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(Result.Calls.load(), 1);
    EXPECT_EQ(Result.Content, "stone");
    pLazy->Release();
    // Shut down file access before the pack it reads from is unmounted and before Result goes out
    // of scope.
    CRKFileAccessManager::Shutdown();

    ASSERT_TRUE(pModule->UnmountPackFiles("#K4:/data"));
    // Unmounting also takes the pack's names out of the cache, which is still enabled here.
    EXPECT_FALSE(pModule->LookupCachedVirtualPath("stone.tex", strFound));
    pModule->EnableCache(false);
    pModule->RemoveVolume("K4");
    pModule->Release();
}
