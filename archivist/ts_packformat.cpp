/*
 * Reads, edits in memory and writes the packed volume format: a fixed header, the stored bytes of
 * the files, then a directory of nested records. The tree is a flat vector of entries that refer
 * to each other by index, with the root at ms_Root, and lookups go through a hash index rebuilt on
 * demand. Reading takes the header first, then locates, unscrambles and parses the directory; file
 * content is decoded later, by request. Writing runs the other way: content first, which fills in
 * each file's offset and sizes, then the directory that records them, then the header that records
 * where the directory lies. A new volume is built in a temporary file and moved over the target at
 * the end.
 */
#include "archivist/ts_packformat.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "archivist/ts_bytearray.h"
#include "archivist/ts_compressor.h"
#include "archivist/ts_filestream.h"
#include "bedrock/kernel/ts_codec.h"
#include "corekit/ts_rkthread.h"

namespace
{
    // Corekit's file handles are the descriptors themselves cast to pointers.
    int PackDescriptorOf(void * a_hFile)
    {
        // Gives -1 for a handle that is invalid or does not fit a non-negative int, so callers
        // need one test, iFd < 0, before any system call.
        if (!g_RKIsValidFileHandle(a_hFile))
            return -1;
        std::intptr_t iValue = reinterpret_cast<std::intptr_t>(a_hFile);
        return iValue < 0 || iValue > 0x7FFFFFFF ? -1 : static_cast<int>(iValue);
    }

    // Compares up to the first NUL with ASCII folding. The loop ends at the first difference or at
    // the end of the left text, so the strings match just when both pointers then stand on their
    // terminators: "Ab" and "aB" match, "ab" and "abc" do not.
    bool IsEqualNoCase(const bCString & a_strLeft, const char * a_pcRight)
    {
        const char * pcLeft = a_strLeft.GetText();
        while (*pcLeft && g_AsciiToLower(*pcLeft) == g_AsciiToLower(*a_pcRight))
        {
            ++pcLeft;
            ++a_pcRight;
        }
        return *pcLeft == 0 && *a_pcRight == 0;
    }

    // A strict order that agrees with IsEqualNoCase: two names of which neither is less are equal
    // without case. A prefix sorts first, since its terminator compares below any other byte. The
    // unsigned casts keep bytes above 127 after ASCII whether or not char is signed.
    bool IsLessNoCase(const bCString * a_pLeft, const bCString * a_pRight)
    {
        const char * pcLeft  = a_pLeft->GetText();
        const char * pcRight = a_pRight->GetText();
        while (*pcLeft && g_AsciiToLower(*pcLeft) == g_AsciiToLower(*pcRight))
        {
            ++pcLeft;
            ++pcRight;
        }
        return static_cast<unsigned char>(g_AsciiToLower(*pcLeft)) <
               static_cast<unsigned char>(g_AsciiToLower(*pcRight));
    }

    // The directory records in memory.
    class CRecordWriter
    {
    public:
        // Appends to an array owned by the caller, which must outlive the writer. What the array
        // already holds is kept.
        explicit CRecordWriter(CRKByteArray & a_Out) : m_Out(a_Out) {}

        bool Put(const void * a_pData, TSU32 a_Size)
        {
            // The free space is found by subtraction, because Length + a_Size could wrap in 32
            // bits. The old length must be taken before the array grows, as it is the place where
            // the new bytes go.
            TSU32 Length = m_Out.GetLength();
            if (a_Size > CRKByteArray::ms_MaxLength - Length || !m_Out.GrowForOverwrite(Length + a_Size))
                return false;
            if (a_Size)
                std::memcpy(m_Out.GetBuffer() + Length, a_pData, a_Size);
            return true;
        }
        bool PutU32(TSU32 a_Value)
        {
            TSU8 ab[4];
            g_PutU32LE(ab, a_Value);
            return Put(ab, 4);
        }
        bool PutU64(TSU64 a_Value)
        {
            TSU8 ab[8];
            g_PutU64LE(ab, a_Value);
            return Put(ab, 8);
        }
        bool PutString(const bCString & a_strText)
        {
            // The stored length leaves out the terminating zero, though the zero is written too:
            // "ab" takes 4 + 3 = 7 bytes. An empty name is just the four length bytes with no zero
            // behind them, and ReadName relies on that.
            TSU32 Length = static_cast<TSU32>(a_strText.GetLength());
            if (!PutU32(Length))
                return false;
            return Length == 0 || Put(a_strText.GetText(), Length + 1);
        }
        bool PutTimes(const SRKPackEntry & a_Entry)
        {
            return PutU32(a_Entry.CreationTime.LowDateTime) && PutU32(a_Entry.CreationTime.HighDateTime) &&
                   PutU32(a_Entry.LastAccessTime.LowDateTime) && PutU32(a_Entry.LastAccessTime.HighDateTime) &&
                   PutU32(a_Entry.LastWriteTime.LowDateTime) && PutU32(a_Entry.LastWriteTime.HighDateTime);
        }
        // A folder's record head (without its child count) or a file's record.
        bool PutRecord(const SRKPackEntry & a_Entry)
        {
            // The field order here must match DecodeFolderBlock and DecodeFileBlock. A file's data
            // offset comes right after the name, ahead of the times, which is why the reading side
            // takes it as a separate piece.
            if (a_Entry.bFolder)
                return PutString(a_Entry.Name) && PutTimes(a_Entry) && PutU32(a_Entry.Attributes);
            return PutString(a_Entry.Name) && PutU64(a_Entry.DataOffset) && PutTimes(a_Entry) &&
                   PutU32(a_Entry.Attributes) && PutU32(a_Entry.Encryption) && PutU32(a_Entry.Compression) &&
                   PutU32(a_Entry.StoredSize) && PutU32(a_Entry.DecodedSize);
        }

    private:
        CRKByteArray & m_Out;
    };

    bool WriteAll(void * a_hFile, const void * a_pData, TSU32 a_Size)
    {
        // A write that succeeds but stores fewer bytes than asked counts as a failure.
        TSU32 Written = 0;
        return g_RKWriteFile(a_hFile, a_pData, a_Size, &Written) && Written == a_Size;
    }

    void Report(IRKPackProgress * a_pProgress, SRKPackProgress & a_Record, TSU32 a_Phase, TSU32 a_Step)
    {
        // Without a callback the record is left untouched. The calls here use phase 3 before
        // writing starts, 2 for file content, 1 for the directory and 0 for the header; step 2
        // precedes compression and step 1 precedes scrambling.
        if (!a_pProgress)
            return;
        a_Record.Phase = a_Phase;
        a_Record.Step  = a_Step;
        a_pProgress->OnPackProgress(&a_Record);
    }

    SRKFileTime ReadTime(const TSU8 * a_pIn)
    {
        return SRKFileTime{g_GetU32LE(a_pIn), g_GetU32LE(a_pIn + 4)};
    }

    // The largest output a deflate stream can give per input byte.
    constexpr TSU64 ms_MaxInflateRatio = 1032;

    // Why the Length + 1 bytes of a stored name cannot be taken, or null.
    const char * CheckNameBytes(const TSU8 * a_pBytes, TSU32 a_Length)
    {
        // The caller must own a_Length + 1 bytes. The terminator is looked at first; the name
        // check then refuses a zero inside the name, so later code can use the text either by
        // length or as a C string.
        const char * pcName = reinterpret_cast<const char *>(a_pBytes);
        if (pcName[a_Length] != 0)
            return "a name lacks its terminating zero";
        if (!g_RKPackIsValidName(pcName, a_Length))
            return "an entry has an invalid name";
        return nullptr;
    }

    void DecodeFolderBlock(const TSU8 * a_pBlock, SRKPackEntry & a_Folder)
    {
        a_Folder.CreationTime   = ReadTime(a_pBlock);
        a_Folder.LastAccessTime = ReadTime(a_pBlock + 8);
        a_Folder.LastWriteTime  = ReadTime(a_pBlock + 16);
        // The kind comes from the word ahead of the record; the stored
        // attributes are made to agree, so that writing the tree again gives
        // the same kinds back.
        a_Folder.Attributes = g_GetU32LE(a_pBlock + 24) | RK_PACK_ATTRIBUTE_DIRECTORY;
    }

    void DecodeFileBlock(const TSU8 * a_pOffset, const TSU8 * a_pBlock, SRKPackEntry & a_File)
    {
        // The block is three 8-byte times followed by five 32-bit words, 44 bytes in all. The
        // directory bit is removed from the attributes so that they agree with bFolder, whatever
        // the record says.
        a_File.DataOffset     = g_GetU64LE(a_pOffset);
        a_File.CreationTime   = ReadTime(a_pBlock);
        a_File.LastAccessTime = ReadTime(a_pBlock + 8);
        a_File.LastWriteTime  = ReadTime(a_pBlock + 16);
        a_File.Attributes     = g_GetU32LE(a_pBlock + 24) & ~RK_PACK_ATTRIBUTE_DIRECTORY;
        a_File.Encryption     = g_GetU32LE(a_pBlock + 28);
        a_File.Compression    = g_GetU32LE(a_pBlock + 32);
        a_File.StoredSize     = g_GetU32LE(a_pBlock + 36);
        a_File.DecodedSize    = g_GetU32LE(a_pBlock + 40);
    }

    // Why a file's content cannot be had from a volume whose directory
    // starts at a_DirectoryStart, or null.
    const char * CheckFileRecord(const SRKPackEntry & a_File, TSU64 a_DirectoryStart)
    {
        // The order of the tests matters: the subtraction in the range test cannot wrap because
        // the offset is compared with the directory start first. With the directory at 100 and an
        // offset of 48, 52 stored bytes fit and 53 do not.
        if (a_File.Encryption != RK_PACK_ENCRYPTION_NONE && a_File.Encryption != RK_PACK_ENCRYPTION_SCRAMBLE)
            return "unknown encryption code";
        if (a_File.Compression != RK_PACK_COMPRESSION_NONE && a_File.Compression != RK_PACK_COMPRESSION_ZIP)
            return "unknown compression code";
        if (a_File.DataOffset < RK_PACK_HEADER_SIZE || a_File.DataOffset > a_DirectoryStart ||
            a_File.StoredSize > a_DirectoryStart - a_File.DataOffset)
            return "stored range outside the data region";
        // After this test a stored size of zero implies an empty file, which is the case
        // g_RKPackDecodeContent answers without reading anything.
        if (a_File.StoredSize == 0 && a_File.DecodedSize != 0)
            return "no stored bytes for a non-empty file";
        // Scrambling works in place and keeps the length, so only compression can make the two
        // sizes differ.
        if (a_File.Compression == RK_PACK_COMPRESSION_NONE && a_File.StoredSize != a_File.DecodedSize)
            return "stored and decoded sizes differ without compression";
        // Keeps a small record from asking for a huge buffer at decode time. For 100 stored bytes
        // the limit is 100 * 1032 + 64 = 103264. The product is formed in 64 bits, since a large
        // stored size would wrap it in 32.
        if (a_File.DecodedSize > CRKByteArray::ms_MaxLength ||
            static_cast<TSU64>(a_File.DecodedSize) > static_cast<TSU64>(a_File.StoredSize) * ms_MaxInflateRatio + 64)
            return "decoded size beyond what the stored bytes can give";
        return nullptr;
    }
} // namespace

// ---------------------------------------------------------------------------
// Header
// ---------------------------------------------------------------------------

void SRKPackedVolumeHeader::Encode(TSU8 (&a_Bytes)[RK_PACK_HEADER_SIZE]) const
{
    // The layout is six 32-bit words and three 64-bit positions, little-endian on every platform.
    // The word at byte 20 brings the positions to multiples of eight and is written as zero,
    // whatever Padding holds.
    g_PutU32LE(a_Bytes + 0, Version);
    g_PutU32LE(a_Bytes + 4, Reserved0);
    g_PutU32LE(a_Bytes + 8, Reserved1);
    g_PutU32LE(a_Bytes + 12, ScrambleDirectory);
    g_PutU32LE(a_Bytes + 16, Reserved2);
    g_PutU32LE(a_Bytes + 20, 0);
    g_PutU64LE(a_Bytes + 24, DataStart);
    g_PutU64LE(a_Bytes + 32, DirectoryStart);
    g_PutU64LE(a_Bytes + 40, DirectoryEnd);
}

// Copies the fields without judging them. The version is checked by CRKPackDirectory::ReadHeader
// and the positions by ReadDirectory.
void SRKPackedVolumeHeader::Decode(const TSU8 (&a_Bytes)[RK_PACK_HEADER_SIZE])
{
    Version           = g_GetU32LE(a_Bytes + 0);
    Reserved0         = g_GetU32LE(a_Bytes + 4);
    Reserved1         = g_GetU32LE(a_Bytes + 8);
    ScrambleDirectory = g_GetU32LE(a_Bytes + 12);
    Reserved2         = g_GetU32LE(a_Bytes + 16);
    Padding           = g_GetU32LE(a_Bytes + 20);
    DataStart         = g_GetU64LE(a_Bytes + 24);
    DirectoryStart    = g_GetU64LE(a_Bytes + 32);
    DirectoryEnd      = g_GetU64LE(a_Bytes + 40);
}

// ---------------------------------------------------------------------------
// Sources
// ---------------------------------------------------------------------------

bool CRKPackMemorySource::ReadAt(TSU64 a_Offset, void * a_pBuffer, TSU32 a_Size)
{
    // Written as a subtraction so that a large offset plus size cannot wrap. A read of zero bytes
    // at the very end succeeds.
    if (a_Offset > m_Size || a_Size > m_Size - a_Offset)
        return false;
    // The copy is skipped for size zero because memcpy must not be given null pointers, even for
    // no bytes.
    if (a_Size)
        std::memcpy(a_pBuffer, m_pData + a_Offset, a_Size);
    return true;
}

// Every failure gives 0, which ReadHeader then refuses as a file shorter than its header.
TSU64 CRKPackFileSource::GetSize()
{
    int         iFd = PackDescriptorOf(m_hFile);
    struct stat Stat;
    if (iFd < 0 || ::fstat(iFd, &Stat) != 0 || Stat.st_size < 0)
        return 0;
    return static_cast<TSU64>(Stat.st_size);
}

// Uses positioned reads, which neither use nor move the descriptor's file offset, so several
// readers can share one handle. Success means that the whole range was read; on failure the buffer
// may be partly filled.
bool CRKPackFileSource::ReadAt(TSU64 a_Offset, void * a_pBuffer, TSU32 a_Size)
{
    int iFd = PackDescriptorOf(m_hFile);
    // Keeps a_Offset + Done within the signed 64-bit range, as the sum is cast to off_t below.
    if (iFd < 0 || a_Offset > static_cast<TSU64>(INT64_MAX) - a_Size)
        return false;
    TSU32 Done = 0;
    while (Done < a_Size)
    {
        ssize_t iRead =
            ::pread(iFd, static_cast<char *>(a_pBuffer) + Done, a_Size - Done, static_cast<off_t>(a_Offset + Done));
        if (iRead < 0)
        {
            // A signal before any byte was read is no error; the same range is asked for again.
            if (errno == EINTR)
                continue;
            return false;
        }
        if (iRead == 0)
            return false; // the file ends before the range does
        Done += static_cast<TSU32>(iRead);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Names and entries
// ---------------------------------------------------------------------------

bool g_RKPackIsValidName(const char * a_pcName, TSU32 a_Length)
{
    // The one rule for names, used both by Link when a tree is built and by the parser when one is
    // read, so a tree made here can be read back. The length is in bytes, without the terminator.
    if (!a_pcName || a_Length == 0 || a_Length > RK_PACK_MAX_NAME_LENGTH)
        return false;
    // Refuses "." and "..", which would look like the current and the parent folder in a path.
    // Names such as "..." or ".a" pass this test.
    if ((a_Length == 1 && a_pcName[0] == '.') || (a_Length == 2 && a_pcName[0] == '.' && a_pcName[1] == '.'))
        return false;
    for (TSU32 i = 0; i < a_Length; ++i)
    {
        char c = a_pcName[i];
        if (c == 0 || std::strchr(g_pcIllegalNameCharacters, c))
            return false;
    }
    return true;
}

// Reorders the caller's vector. After sorting, equal names stand side by side, so comparing
// neighbours is enough: "b", "a", "B" has the two forms of b adjacent, and neither is less than
// the other. The strings pointed to must stay in place during the call.
bool g_RKPackHasRepeatedName(std::vector<const bCString *> & a_Names)
{
    std::sort(a_Names.begin(), a_Names.end(), IsLessNoCase);
    for (std::size_t i = 1; i < a_Names.size(); ++i)
        if (!IsLessNoCase(a_Names[i - 1], a_Names[i]))
            return true;
    return false;
}

// The compressed and encrypted bits are derived from the codes here, because AddFile strips them
// from the stored attributes. A folder's attributes pass through as they are.
TSU32 SRKPackEntry::GetReportedAttributes() const
{
    if (bFolder)
        return Attributes;
    TSU32 Reported = Attributes;
    if (Encryption != 0)
        Reported |= RK_PACK_ATTRIBUTE_ENCRYPTED;
    if (Compression != 0)
        Reported |= RK_PACK_ATTRIBUTE_COMPRESSED;
    return Reported;
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

class CRKPackDirectory::CParser
{
public:
    // Borrows the directory, the bytes and the label, which must outlive the parser; the label
    // must not be null, as it goes straight into the log format. The directory must already hold
    // its root entry.
    CParser(CRKPackDirectory & a_Directory, const TSU8 * a_pData, TSU32 a_Size, const char * a_pcLabel)
        : m_Directory(a_Directory), m_pData(a_pData), m_Size(a_Size), m_Position(0), m_pcLabel(a_pcLabel)
    {
    }

    // The root differs from the other folders: no attribute word precedes it, its name may be
    // empty, and its entry exists already instead of being appended.
    bool ReadRoot()
    {
        bCString strName;
        if (!ReadName(strName, true))
            return false;
        SRKPackEntry & Root = m_Directory.m_Entries[ms_Root];
        Root.Name           = strName;
        return ReadFolderBody(ms_Root, 0);
    }

private:
    bool Refuse(const char * a_pcReason)
    {
        // The position is where reading stopped, not where the faulty record begins. A Take that
        // fails does not advance, while a refused name has already been passed.
        m_Directory.m_strRefusal = bCString::GetFormattedString("%s at directory byte %u", a_pcReason, m_Position);
        g_RKTraceF("Archivist: packed volume \"%s\" refused: %s\n", m_pcLabel, m_Directory.m_strRefusal.GetText());
        return false;
    }

    // Cannot wrap, because Take is the one place that advances m_Position, and it does so only
    // within m_Size.
    TSU32 Left() const { return m_Size - m_Position; }

    // Hands out a pointer into the buffer and steps over the bytes, or gives null and leaves the
    // position alone. All reading goes through here, so this is the parser's bounds check.
    const TSU8 * Take(TSU32 a_Size)
    {
        if (a_Size > Left())
            return nullptr;
        const TSU8 * p = m_pData + m_Position;
        m_Position += a_Size;
        return p;
    }

    bool ReadU32(TSU32 & a_Value)
    {
        const TSU8 * p = Take(4);
        if (!p)
            return Refuse("the directory ends inside a record");
        a_Value = g_GetU32LE(p);
        return true;
    }

    bool ReadName(bCString & a_strName, bool a_bRoot)
    {
        // The length is bounded before anything is taken by it, and the zero behind the name is
        // consumed together with the text. An empty name has no such zero, so there the next field
        // follows at once.
        TSU32 Length = 0;
        if (!ReadU32(Length))
            return false;
        if (Length == 0)
        {
            if (!a_bRoot)
                return Refuse("an entry has an empty name");
            a_strName.Clear();
            return true;
        }
        if (Length > RK_PACK_MAX_NAME_LENGTH)
            return Refuse("a name is longer than the name limit");
        // Length + 1 cannot wrap: the length is bounded above.
        const TSU8 * p = Take(Length + 1);
        if (!p)
            return Refuse("a name runs past the end of the directory");
        if (const char * pcFault = CheckNameBytes(p, Length))
            return Refuse(pcFault);
        a_strName.SetText(reinterpret_cast<const char *>(p), static_cast<TSI32>(Length));
        return true;
    }

    bool ReadFolderBody(TSU32 a_Folder, TSU32 a_Depth)
    {
        // Folders are passed by index, not by reference: reading children appends to m_Entries,
        // which can move every entry.
        const TSU8 * pBlock = Take(RK_PACK_FOLDER_BLOCK_SIZE);
        if (!pBlock)
            return Refuse("the directory ends inside a folder record");
        DecodeFolderBlock(pBlock, m_Directory.m_Entries[a_Folder]);
        TSU32 Count = 0;
        if (!ReadU32(Count))
            return false;
        // The smallest child: its attribute word and a folder record with a
        // one-character name.
        constexpr TSU32 ms_MinChild = 4 + 4 + 2 + RK_PACK_FOLDER_BLOCK_SIZE + 4;
        // Refuses impossible counts before the reserve below turns them into memory. If the folder
        // block is the 28 bytes the writer emits, the smallest child takes 42, so 100 bytes left
        // allow at most 2 children.
        if (Count > Left() / ms_MinChild)
            return Refuse("a child count exceeds the bytes left");
        // Bounds the recursion, and with it the stack used. The root has depth 0 and its
        // subfolders depth 1; a folder at the limit is still accepted when it has no children.
        if (Count && a_Depth + 1 > RK_PACK_MAX_DEPTH)
            return Refuse("folders nest deeper than the depth limit");
        m_Directory.m_Entries[a_Folder].Children.reserve(Count);
        for (TSU32 i = 0; i < Count; ++i)
        {
            TSU32 Word = 0xFFFFFFFFu;
            if (!ReadU32(Word))
                return false;
            // The directory bit of the word decides the kind, and so which record layout is read
            // next. Its other bits are not kept, since the record has its own attributes.
            SRKPackEntry Child;
            Child.Parent  = a_Folder;
            Child.bFolder = (Word & RK_PACK_ATTRIBUTE_DIRECTORY) != 0;
            if (!ReadName(Child.Name, false))
                return false;
            // The entry is appended before its own children are read, so a parent's index is lower
            // than that of its children. The parser refers to the entry by index from here on.
            TSU32 Index = static_cast<TSU32>(m_Directory.m_Entries.size());
            m_Directory.m_Entries.push_back(std::move(Child));
            m_Directory.m_Entries[a_Folder].Children.push_back(Index);
            if (m_Directory.m_Entries[Index].bFolder)
            {
                if (!ReadFolderBody(Index, a_Depth + 1))
                    return false;
            }
            else if (!ReadFileBody(Index))
            {
                return false;
            }
        }
        // Runs once all children are in place; subfolders have checked their own names by then.
        // Lookups ignore case, so two names differing only in case would leave one entry out of
        // reach.
        return CheckUniqueNames(a_Folder);
    }

    bool ReadFileBody(TSU32 a_File)
    {
        // The second piece is taken only when the first was there, so one test of pBlock covers
        // both.
        const TSU8 * pOffset = Take(8);
        const TSU8 * pBlock  = pOffset ? Take(RK_PACK_FILE_BLOCK_SIZE) : nullptr;
        if (!pBlock)
            return Refuse("the directory ends inside a file record");
        SRKPackEntry & File = m_Directory.m_Entries[a_File];
        DecodeFileBlock(pOffset, pBlock, File);
        // A bad file record does not refuse the volume. The record's size does not depend on its
        // values, so parsing goes on with the next entry, and bReadable keeps DecodeContent away
        // from this one.
        if (const char * pcFault = CheckFileRecord(File, m_Directory.m_Header.DirectoryStart))
        {
            File.bReadable = false;
            g_RKTraceF("Archivist: packed volume \"%s\": entry \"%s\" is unreadable: %s\n", m_pcLabel,
                       File.Name.GetText(), pcFault);
        }
        return true;
    }

    bool CheckUniqueNames(TSU32 a_Folder)
    {
        // The reference and the name pointers gathered below stay valid because nothing is
        // appended to m_Entries in this method.
        const std::vector<TSU32> & Children = m_Directory.m_Entries[a_Folder].Children;
        if (Children.size() < 2)
            return true;
        std::vector<const bCString *> Names;
        Names.reserve(Children.size());
        for (TSU32 Child : Children)
            Names.push_back(&m_Directory.m_Entries[Child].Name);
        if (g_RKPackHasRepeatedName(Names))
            return Refuse("a folder holds one name twice");
        return true;
    }

    CRKPackDirectory & m_Directory;
    const TSU8 *       m_pData;
    TSU32              m_Size;
    TSU32              m_Position;
    const char *       m_pcLabel;
};

CRKPackDirectory::CRKPackDirectory()
{
    // Creates the root entry too, so ms_Root is a valid index from construction on.
    Clear();
}

// Resets the header and the tree but leaves m_strRefusal, so the reason for a refused volume can
// still be asked for after Read has cleared up.
void CRKPackDirectory::Clear()
{
    m_Header = SRKPackedVolumeHeader();
    ClearEntries();
}

// Keeps the header, because ReadDirectory calls this after ReadHeader has filled it. The index
// goes together with the entries it points to, and with m_IndexedCount at 0 against one entry the
// next lookup rebuilds it.
void CRKPackDirectory::ClearEntries()
{
    m_Entries.clear();
    m_ChildIndex.clear();
    m_IndexedCount = 0;
    SRKPackEntry Root;
    Root.bFolder    = true;
    Root.Attributes = RK_PACK_ATTRIBUTE_DIRECTORY | RKFILE_ATTRIBUTE_PACKED;
    m_Entries.push_back(std::move(Root));
}

// Both steps or nothing: a refused volume leaves an empty tree with a default header, not a
// half-read one.
bool CRKPackDirectory::Read(CRKPackSource & a_Source, const char * a_pcLabel)
{
    if (ReadHeader(a_Source, a_pcLabel) && ReadDirectory(a_Source, a_pcLabel))
        return true;
    Clear();
    return false;
}

bool CRKPackDirectory::Refuse(const char * a_pcLabel, const char * a_pcReason)
{
    m_strRefusal = a_pcReason;
    g_RKTraceF("Archivist: packed volume \"%s\" refused: %s\n", a_pcLabel ? a_pcLabel : "", a_pcReason);
    return false;
}

bool CRKPackDirectory::ReadHeader(CRKPackSource & a_Source, const char * a_pcLabel)
{
    // Drops any earlier tree and refusal, so that the reason found after a failure belongs to this
    // call.
    Clear();
    m_strRefusal = bCString();
    TSU8 abHeader[RK_PACK_HEADER_SIZE];
    if (a_Source.GetSize() < RK_PACK_HEADER_SIZE || !a_Source.ReadAt(0, abHeader, RK_PACK_HEADER_SIZE))
        return Refuse(a_pcLabel, "the file is shorter than its header");
    // Decoded into a local first, so that m_Header keeps its defaults when the version is refused.
    SRKPackedVolumeHeader Header;
    Header.Decode(abHeader);
    if (Header.Version != RK_PACK_VERSION)
        return Refuse(a_pcLabel, "unknown version");
    m_Header = Header;
    return true;
}

// Needs the header from ReadHeader, or one set up by writing. It can be run again on the same
// header, since the tree is emptied first; on failure the tree is back to the bare root and the
// header is kept.
bool CRKPackDirectory::ReadDirectory(CRKPackSource & a_Source, const char * a_pcLabel)
{
    ClearEntries();
    m_strRefusal = bCString();
    if (!a_pcLabel)
        a_pcLabel = "";
    const TSU64 u64FileSize = a_Source.GetSize();
    // The two position tests must come before the subtraction below: with start <= end <= file
    // size the difference cannot wrap, and the range lies inside the file.
    if (m_Header.DirectoryStart < RK_PACK_HEADER_SIZE || m_Header.DirectoryStart > u64FileSize)
        return Refuse(a_pcLabel, "the directory starts outside the file");
    if (m_Header.DirectoryEnd < m_Header.DirectoryStart || m_Header.DirectoryEnd > u64FileSize)
        return Refuse(a_pcLabel, "the directory ends outside the file");
    TSU64 u64DirectorySize = m_Header.DirectoryEnd - m_Header.DirectoryStart;
    if (u64DirectorySize > CRKByteArray::ms_MaxLength)
        return Refuse(a_pcLabel, "the directory is too large");
    TSU32        DirectorySize = static_cast<TSU32>(u64DirectorySize);
    CRKByteArray Directory;
    if (!Directory.GrowForOverwrite(DirectorySize))
        return Refuse(a_pcLabel, "no memory for the directory");
    if (!a_Source.ReadAt(m_Header.DirectoryStart, Directory.GetBuffer(), DirectorySize))
        return Refuse(a_pcLabel, "the directory cannot be read whole");
    // Only the value 1 means scrambled, the same test WriteDirectory makes. Any other value leaves
    // the bytes as they were read.
    if (m_Header.ScrambleDirectory == 1)
    {
        CRKInternalEncryptor Scrambler;
        if (!Scrambler.Decrypt(Directory.GetBuffer(), DirectorySize))
            return Refuse(a_pcLabel, "the directory cannot be unscrambled");
    }
    CParser Parser(*this, Directory.GetBuffer(), DirectorySize, a_pcLabel);
    // The parser has already stored and logged its reason, so only the partly built tree is
    // removed here.
    if (!Parser.ReadRoot())
    {
        ClearEntries();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Lookup and building
// ---------------------------------------------------------------------------

namespace
{
    // The index key: the folder and the name folded as IsEqualNoCase
    // compares it (up to the first NUL).
    TSU64 ChildKey(TSU32 a_Folder, const char * a_pcName)
    {
        // The folder fills the upper 32 bits, so children of different folders cannot share a key.
        // Two names in one folder may hash alike, which is why FindChild compares the names as
        // well. The folding must stay the same as in IsEqualNoCase, or names equal without case
        // would land under different keys.
        TSU32 u32Hash = 2166136261u;
        for (; *a_pcName; ++a_pcName)
            u32Hash = (u32Hash ^ static_cast<unsigned char>(g_AsciiToLower(*a_pcName))) * 16777619u;
        return (static_cast<TSU64>(a_Folder) << 32) | u32Hash;
    }
} // namespace

void CRKPackDirectory::IndexEntry(TSU32 a_Entry) const
{
    m_ChildIndex.emplace(ChildKey(m_Entries[a_Entry].Parent, m_Entries[a_Entry].Name.GetText()), a_Entry);
}

// Const, yet it may rebuild the index, so a lookup can write to the object. The entry count is the
// sole sign of a stale index: entries appended by the parser are noticed, while a name changed in
// place would not be unless m_IndexedCount is reset too.
void CRKPackDirectory::RefreshIndex() const
{
    if (m_IndexedCount == m_Entries.size())
        return;
    m_ChildIndex.clear();
    m_ChildIndex.reserve(m_Entries.size());
    for (TSU32 Folder = 0; Folder < m_Entries.size(); ++Folder)
        for (TSU32 Child : m_Entries[Folder].Children)
            if (Child < m_Entries.size())
                m_ChildIndex.emplace(ChildKey(Folder, m_Entries[Child].Name.GetText()), Child);
    m_IndexedCount = m_Entries.size();
}

TSU32 CRKPackDirectory::FindChild(TSU32 a_Folder, const char * a_pcName) const
{
    // An index out of range, a file in place of a folder and a null name all count as not found,
    // so FindPath needs no checks of its own when a path leads through a file.
    if (a_Folder >= m_Entries.size() || !m_Entries[a_Folder].bFolder || !a_pcName)
        return ms_Invalid;
    RefreshIndex();
    // Names are unique in a folder; of several matches (names differing in
    // case only, which a check refuses) the first in child order.
    TSU32 Found = ms_Invalid;
    auto  Range = m_ChildIndex.equal_range(ChildKey(a_Folder, a_pcName));
    // The multimap does not promise the order of equal keys, so the lowest index is picked
    // explicitly.
    for (auto it = Range.first; it != Range.second; ++it)
        if (IsEqualNoCase(m_Entries[it->second].Name, a_pcName) && (Found == ms_Invalid || it->second < Found))
            Found = it->second;
    return Found;
}

// Accepts both slashes and skips empty parts: "/a//b/" finds the same entry as "a\b". An empty
// path, or one of separators alone, gives the root. A trailing slash after a file's name is
// accepted as well.
TSU32 CRKPackDirectory::FindPath(const char * a_pcPath) const
{
    if (!a_pcPath)
        return ms_Invalid;
    TSU32        Current = ms_Root;
    std::string  strPart;
    const char * pc = a_pcPath;
    while (*pc)
    {
        const char * pcEnd = pc;
        while (*pcEnd && *pcEnd != '/' && *pcEnd != '\\')
            ++pcEnd;
        strPart.assign(pc, pcEnd);
        if (!strPart.empty())
        {
            Current = FindChild(Current, strPart.c_str());
            if (Current == ms_Invalid)
                return ms_Invalid;
        }
        // Steps over the separator, but not past the terminating zero, where the outer loop has to
        // stop.
        pc = *pcEnd ? pcEnd + 1 : pcEnd;
    }
    return Current;
}

// The one way in for new entries, and it applies the rules the parser applies to stored ones: the
// parent is a folder, the name is valid, and no sibling has the name in any case. On ms_Invalid
// nothing has changed and a_Entry has not been moved from.
TSU32 CRKPackDirectory::Link(TSU32 a_Folder, SRKPackEntry && a_Entry)
{
    if (a_Folder >= m_Entries.size() || !m_Entries[a_Folder].bFolder ||
        !g_RKPackIsValidName(a_Entry.Name.GetText(), static_cast<TSU32>(a_Entry.Name.GetLength())) ||
        FindChild(a_Folder, a_Entry.Name.GetText()) != ms_Invalid)
        return ms_Invalid;
    // The index is taken before the push, and the parent is reached by index after it, since
    // push_back may move the entries.
    TSU32 Index    = static_cast<TSU32>(m_Entries.size());
    a_Entry.Parent = a_Folder;
    m_Entries.push_back(std::move(a_Entry));
    m_Entries[a_Folder].Children.push_back(Index);
    // FindChild brought the index up to date just now.
    IndexEntry(Index);
    // Records that the index covers the new entry. Without this, the next lookup would rebuild the
    // whole index, and adding many entries in a row would cost quadratic time.
    m_IndexedCount = m_Entries.size();
    return Index;
}

TSU32 CRKPackDirectory::AddFolder(TSU32 a_Folder, const bCString & a_strName, TSU32 a_Attributes,
                                  const SRKFileTime & a_Creation, const SRKFileTime & a_LastAccess,
                                  const SRKFileTime & a_LastWrite)
{
    SRKPackEntry Entry;
    Entry.Name    = a_strName;
    Entry.bFolder = true;
    // The directory bit is forced on because the writer puts these attributes ahead of the record,
    // and the reader tells folders from files by that bit.
    Entry.Attributes =
        (a_Attributes & ~RKFILE_ATTRIBUTE_VIRTUAL) | RKFILE_ATTRIBUTE_PACKED | RK_PACK_ATTRIBUTE_DIRECTORY;
    Entry.CreationTime   = a_Creation;
    Entry.LastAccessTime = a_LastAccess;
    Entry.LastWriteTime  = a_LastWrite;
    return Link(a_Folder, std::move(Entry));
}

TSU32 CRKPackDirectory::AddFile(TSU32 a_Folder, const bCString & a_strName, const bCString & a_strSourcePath,
                                TSU32 a_Attributes, TSU32 a_Encryption, TSU32 a_Compression,
                                const SRKFileTime & a_Creation, const SRKFileTime & a_LastAccess,
                                const SRKFileTime & a_LastWrite)
{
    SRKPackEntry Entry;
    Entry.Name       = a_strName;
    Entry.SourcePath = a_strSourcePath;
    // The compressed and encrypted bits come from the codes instead, so a source that is itself
    // compressed on disk does not make the packed entry look compressed. Dropping the directory
    // bit keeps the entry from being read back as a folder.
    Entry.Attributes =
        (a_Attributes & ~(RK_PACK_ATTRIBUTE_DIRECTORY | RK_PACK_ATTRIBUTE_COMPRESSED | RK_PACK_ATTRIBUTE_ENCRYPTED |
                          RKFILE_ATTRIBUTE_VIRTUAL | RKFILE_ATTRIBUTE_CACHED)) |
        RKFILE_ATTRIBUTE_PACKED;
    Entry.Encryption     = a_Encryption;
    Entry.Compression    = a_Compression;
    Entry.CreationTime   = a_Creation;
    Entry.LastAccessTime = a_LastAccess;
    Entry.LastWriteTime  = a_LastWrite;
    return Link(a_Folder, std::move(Entry));
}

bCString CRKPackDirectory::GetPath(TSU32 a_Entry) const
{
    // Climbs from the entry to the root and then joins the names in reverse. Folders end in a
    // slash and files do not, as in "a/b/" and "a/b/c.txt"; the root gives an empty path. The
    // index must be valid.
    std::vector<TSU32> Chain;
    for (TSU32 i = a_Entry; i != ms_Root; i = m_Entries[i].Parent)
        Chain.push_back(i);
    std::string strPath;
    for (auto it = Chain.rbegin(); it != Chain.rend(); ++it)
    {
        strPath += m_Entries[*it].Name.GetText();
        if (m_Entries[*it].bFolder)
            strPath += '/';
    }
    return bCString(strPath.c_str());
}

void CRKPackDirectory::FillProgress(TSU32 a_Entry, SRKPackProgress & a_Progress) const
{
    // Leaves Phase and Step to Report. PhysicalPath is empty for entries without a source, folders
    // included.
    const SRKPackEntry & Entry = m_Entries[a_Entry];
    a_Progress.Kind            = Entry.bFolder ? 1 : 2;
    a_Progress.Name            = Entry.Name;
    a_Progress.Path            = GetPath(a_Entry);
    a_Progress.PhysicalPath    = Entry.SourcePath;
}

// ---------------------------------------------------------------------------
// Encoding and decoding
// ---------------------------------------------------------------------------

bool CRKPackDirectory::EncodeDirectory(CRKByteArray & a_Out, IRKPackProgress * a_pProgress) const
{
    // The array is emptied, not appended to, so its final length is the directory's size.
    a_Out.SetLength(0);
    CRecordWriter   Writer(a_Out);
    SRKPackProgress Progress;
    // Depth-first with an explicit stack: each folder writes its head and
    // child count, then each child (newest link first) its attribute word
    // and record.
    struct SFrame
    {
        TSU32 Folder;
        TSU32 Next; // children left, counted from the back
    };
    std::vector<SFrame> Stack;
    auto                WriteFolderHead = [&](TSU32 a_Folder)
    {
        // The count must follow the head at once and equal the number of children the loop writes,
        // because the reader finds the end of a folder by this count alone.
        const SRKPackEntry & Folder = m_Entries[a_Folder];
        if (a_pProgress)
        {
            FillProgress(a_Folder, Progress);
            Report(a_pProgress, Progress, 1, 0);
        }
        return Writer.PutRecord(Folder) && Writer.PutU32(static_cast<TSU32>(Folder.Children.size()));
    };
    if (!WriteFolderHead(ms_Root))
        return false;
    Stack.push_back({ms_Root, static_cast<TSU32>(m_Entries[ms_Root].Children.size())});
    while (!Stack.empty())
    {
        SFrame & Top = Stack.back();
        if (Top.Next == 0)
        {
            Stack.pop_back();
            continue;
        }
        // Next is lowered before any push, since pushing a frame can move the stack and leave Top
        // dangling; Top is fetched anew on each round. Three children are written as 2, 1, 0, so a
        // volume read back lists them in reverse.
        TSU32                Index = m_Entries[Top.Folder].Children[--Top.Next];
        const SRKPackEntry & Child = m_Entries[Index];
        // This word goes ahead of the record and carries the kind together with the derived
        // compressed and encrypted bits. The record then holds the plain attributes.
        if (!Writer.PutU32(Child.GetReportedAttributes()))
            return false;
        if (Child.bFolder)
        {
            if (!WriteFolderHead(Index))
                return false;
            // The subfolder's children come right after its head, before its remaining siblings,
            // which is the nesting ReadFolderBody expects.
            Stack.push_back({Index, static_cast<TSU32>(Child.Children.size())});
            continue;
        }
        if (a_pProgress)
        {
            FillProgress(Index, Progress);
            Report(a_pProgress, Progress, 1, 0);
        }
        if (!Writer.PutRecord(Child))
            return false;
    }
    return true;
}

bool g_RKPackEncodeRecord(const SRKPackEntry & a_Entry, CRKByteArray & a_Out)
{
    // Appends one record to what a_Out holds. The attribute word ahead of it and a folder's child
    // count are left to the caller.
    CRecordWriter Writer(a_Out);
    return Writer.PutRecord(a_Entry);
}

bool g_RKPackReadRecord(IRKFileStream2 * a_pIn, SRKPackEntry & a_Entry, bool a_bAllowEmptyName, TSU64 a_DirectoryStart,
                        TSI32 & a_ByteCount)
{
    // The caller sets a_Entry.bFolder beforehand, as the record does not tell its own kind.
    // a_ByteCount is added to and not reset, and it also counts the bytes of a read that came up
    // short, so it tells how far the stream has moved.
    if (!a_pIn)
        return false;
    auto ReadExactly = [&](void * a_pBuffer, TSU32 a_Size)
    {
        TSU32 Read = a_pIn->Read(a_pBuffer, a_Size);
        a_ByteCount += static_cast<TSI32>(Read);
        return Read == a_Size;
    };
    TSU8 abLength[4];
    if (!ReadExactly(abLength, 4))
        return false;
    TSU32 Length = g_GetU32LE(abLength);
    if (Length == 0)
    {
        if (!a_bAllowEmptyName)
            return false;
        a_Entry.Name.Clear();
    }
    else
    {
        if (Length > RK_PACK_MAX_NAME_LENGTH)
            return false;
        // Length + 1 cannot wrap: the length is bounded above.
        TSU8 abName[RK_PACK_MAX_NAME_LENGTH + 1];
        if (!ReadExactly(abName, Length + 1) || CheckNameBytes(abName, Length))
            return false;
        a_Entry.Name.SetText(reinterpret_cast<const char *>(abName), static_cast<TSI32>(Length));
    }
    if (a_Entry.bFolder)
    {
        TSU8 abBlock[RK_PACK_FOLDER_BLOCK_SIZE];
        if (!ReadExactly(abBlock, sizeof(abBlock)))
            return false;
        DecodeFolderBlock(abBlock, a_Entry);
        return true;
    }
    TSU8 abRecord[8 + RK_PACK_FILE_BLOCK_SIZE];
    if (!ReadExactly(abRecord, sizeof(abRecord)))
        return false;
    DecodeFileBlock(abRecord, abRecord + 8, a_Entry);
    // As in the parser, a record with a bad range or code still counts as read; only bReadable
    // shows that its content cannot be had.
    a_Entry.bReadable = CheckFileRecord(a_Entry, a_DirectoryStart) == nullptr;
    return true;
}

bool g_RKPackDecodeContent(CRKPackSource & a_Source, const SRKPackContent & a_File, CRKMemoryStream & a_Target)
{
    // The target is empty after every failure, so a caller cannot mistake part of a file for its
    // content.
    a_Target.SetSize(0);
    if ((a_File.Encryption != RK_PACK_ENCRYPTION_NONE && a_File.Encryption != RK_PACK_ENCRYPTION_SCRAMBLE) ||
        (a_File.Compression != RK_PACK_COMPRESSION_NONE && a_File.Compression != RK_PACK_COMPRESSION_ZIP))
        return false;
    // An empty file has no stored bytes at all, not even with the zip code, so the decompressor
    // must not be run for it.
    if (a_File.StoredSize == 0)
        return a_File.DecodedSize == 0;
    CRKByteArray & Target = a_Target.AccessArray();
    auto           Fail   = [&a_Target]()
    {
        a_Target.SetSize(0);
        return false;
    };
    if (a_File.Compression == RK_PACK_COMPRESSION_NONE)
    {
        // Without compression the bytes go straight into the target and are unscrambled there,
        // with no second buffer. The sizes are compared again because a_File need not have passed
        // CheckFileRecord.
        if (a_File.StoredSize != a_File.DecodedSize || !Target.GrowForOverwrite(a_File.StoredSize) ||
            !a_Source.ReadAt(a_File.DataOffset, Target.GetBuffer(), a_File.StoredSize))
            return Fail();
        if (a_File.Encryption == RK_PACK_ENCRYPTION_SCRAMBLE)
        {
            CRKInternalEncryptor Scrambler;
            if (!Scrambler.Decrypt(Target.GetBuffer(), a_File.StoredSize))
                return Fail();
        }
        return true;
    }
    CRKByteArray Stored;
    if (!Stored.GrowForOverwrite(a_File.StoredSize) ||
        !a_Source.ReadAt(a_File.DataOffset, Stored.GetBuffer(), a_File.StoredSize))
        return Fail();
    // Unscrambling comes before decompression, the reverse of g_RKPackEncodeSource, which
    // compresses first and scrambles the result.
    if (a_File.Encryption == RK_PACK_ENCRYPTION_SCRAMBLE)
    {
        CRKInternalEncryptor Scrambler;
        if (!Scrambler.Decrypt(Stored.GetBuffer(), a_File.StoredSize))
            return Fail();
    }
    CRKZipCompressor Zip;
    // Exactly DecodedSize bytes, or failure: output shorter than announced is
    // corrupt content, not a file padded with zeros.
    if (!Zip.DecompressBuffer(Stored.GetBuffer(), a_File.StoredSize, Target, a_File.DecodedSize))
        return Fail();
    return true;
}

bool CRKPackDirectory::DecodeContent(CRKPackSource & a_Source, TSU32 a_Entry, CRKMemoryStream & a_Target) const
{
    // Emptied before the checks, so the refusals below also leave no old content behind. Folders,
    // unreadable records and deleted entries give no content.
    a_Target.SetSize(0);
    if (a_Entry >= m_Entries.size())
        return false;
    const SRKPackEntry & File = m_Entries[a_Entry];
    if (File.bFolder || !File.bReadable || (File.Attributes & RKFILE_ATTRIBUTE_DELETED))
        return false;
    SRKPackContent Content;
    Content.DataOffset  = File.DataOffset;
    Content.StoredSize  = File.StoredSize;
    Content.DecodedSize = File.DecodedSize;
    Content.Encryption  = File.Encryption;
    Content.Compression = File.Compression;
    return g_RKPackDecodeContent(a_Source, Content, a_Target);
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

bool g_RKPackEncodeSource(const bCString & a_strSource, TSU32 a_Encryption, TSU32 a_Compression,
                          CRKByteArray & a_Scratch, CRKByteArray & a_Packed, const CRKByteArray *& a_pData,
                          TSU32 & a_Size, IRKPackProgress * a_pProgress, SRKPackProgress & a_Progress)
{
    // On success a_pData points to a_Scratch or a_Packed and holds the bytes to store, so it is
    // good until those arrays are used again. a_Size is the source's own size, not the stored one.
    // An empty source is a success with a null a_pData, so callers must test a_Size first.
    a_pData   = nullptr;
    a_Size    = 0;
    auto Fail = [&a_strSource](const char * a_pcReason)
    {
        g_RKTraceF("Archivist: packing \"%s\" failed: %s\n", a_strSource.GetText(), a_pcReason);
        return false;
    };
    void * hSource =
        g_RKCreateFile(a_strSource.GetText(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 3, 0x80, nullptr);
    if (!g_RKIsValidFileHandle(hSource))
        return Fail("the source cannot be opened");
    SRKFileData Data;
    bool        bInfo = g_RKGetFileInformation(hSource, Data);
    // Sizes are stored in 32 bits, so any high part means the file cannot be described. The handle
    // is closed on each way out from here on.
    if (!bInfo || Data.FileSizeHigh != 0)
    {
        g_RKCloseFile(hSource);
        return Fail(bInfo ? "the source is 4 GiB or larger" : "the source's size cannot be had");
    }
    TSU32 Size = Data.FileSizeLow;
    if (Size == 0)
    {
        g_RKCloseFile(hSource);
        return true;
    }
    // Read, not mapped: a source cut short meanwhile gives a short read
    // instead of a fault.
    TSU32 Read  = 0;
    // The size is tested before the array grows, and the read must give exactly the size found
    // above. A source that shrank in between fails here.
    bool  bRead = Size <= CRKByteArray::ms_MaxLength && a_Scratch.GrowForOverwrite(Size) &&
                 g_RKReadFile(hSource, a_Scratch.GetBuffer(), Size, &Read) && Read == Size;
    g_RKCloseFile(hSource);
    if (!bRead)
        return Fail("the source changed since it was added");
    // The array is reused from file to file, and both the scrambler and the caller take the length
    // from it, so it must be this file's size exactly.
    a_Scratch.SetLength(Size);
    CRKByteArray * pData = &a_Scratch;
    // Compression must come before scrambling, because the decoder undoes the two in the opposite
    // order.
    if (a_Compression == RK_PACK_COMPRESSION_ZIP)
    {
        Report(a_pProgress, a_Progress, 2, 2);
        CRKZipCompressor Zip;
        if (!Zip.CompressBuffer(a_Scratch.GetBuffer(), Size, a_Packed))
            return Fail("compression failed");
        pData = &a_Packed;
    }
    if (a_Encryption == RK_PACK_ENCRYPTION_SCRAMBLE)
    {
        Report(a_pProgress, a_Progress, 2, 1);
        CRKInternalEncryptor Scrambler;
        if (!Scrambler.Encrypt(pData->GetBuffer(), pData->GetLength()))
            return Fail("scrambling failed");
    }
    Report(a_pProgress, a_Progress, 2, 0);
    a_pData = pData;
    a_Size  = Size;
    return true;
}

bool CRKPackDirectory::WriteContent(TSU32 a_Entry, void * a_hFile, TSU64 & a_Position, CRKByteArray & a_Scratch,
                                    CRKByteArray & a_Packed, IRKPackProgress * a_pProgress)
{
    SRKPackEntry & File = m_Entries[a_Entry];
    // Set before any way out, so that deleted and empty files are recorded with the current
    // position and zero sizes. That passes CheckFileRecord when the volume is read.
    File.DataOffset     = a_Position;
    File.StoredSize     = 0;
    File.DecodedSize    = 0;
    if (File.Attributes & RKFILE_ATTRIBUTE_DELETED)
        return true;
    SRKPackProgress Progress;
    if (a_pProgress)
        FillProgress(a_Entry, Progress);
    const CRKByteArray * pData = nullptr;
    TSU32                Size  = 0;
    if (!g_RKPackEncodeSource(File.SourcePath, File.Encryption, File.Compression, a_Scratch, a_Packed, pData, Size,
                              a_pProgress, Progress))
        return false;
    if (Size == 0)
        return true;
    TSU32 Length = pData->GetLength();
    if (!WriteAll(a_hFile, pData->GetBuffer(), Length))
    {
        g_RKTraceF("Archivist: packing \"%s\" failed: the volume cannot be written\n", File.SourcePath.GetText());
        return false;
    }
    // The position moves by the stored length. A 1000-byte source that compresses to 300 at
    // position 48 gets offset 48, stored size 300 and decoded size 1000, and the next file starts
    // at 348.
    a_Position += Length;
    File.StoredSize  = Length;
    File.DecodedSize = Size;
    return true;
}

bool CRKPackDirectory::WriteData(void * a_hFile, IRKPackProgress * a_pProgress)
{
    // WriteContent writes at the file pointer and passes no offset, so the pointer and u64Position
    // must start at the same place and advance together.
    if (!g_RKSetFilePointer(a_hFile, static_cast<TSI64>(m_Header.DataStart), nullptr, ERKFileSeek_Begin))
    {
        g_RKTrace("Archivist: writing a packed volume failed: seek to the data region failed\n");
        return false;
    }
    // Shared by all files, so the memory is allocated for the largest ones instead of anew for
    // each.
    CRKByteArray Scratch;
    CRKByteArray Packed;
    TSU64        u64Position = m_Header.DataStart;
    struct SFrame
    {
        TSU32 Folder;
        TSU32 Next;
    };
    std::vector<SFrame> Stack;
    Stack.push_back({ms_Root, static_cast<TSU32>(m_Entries[ms_Root].Children.size())});
    while (!Stack.empty())
    {
        SFrame & Top = Stack.back();
        if (Top.Next == 0)
        {
            Stack.pop_back();
            continue;
        }
        // The same walk as in EncodeDirectory, last child first, so content lies in the order of
        // its records. Reading does not depend on this, as each record has its own offset.
        TSU32 Index = m_Entries[Top.Folder].Children[--Top.Next];
        if (m_Entries[Index].bFolder)
        {
            Stack.push_back({Index, static_cast<TSU32>(m_Entries[Index].Children.size())});
            continue;
        }
        if (!WriteContent(Index, a_hFile, u64Position, Scratch, Packed, a_pProgress))
            return false;
    }
    // The directory begins where the content ended. Its end is not known yet and is set by
    // WriteDirectory.
    m_Header.DirectoryStart = u64Position;
    m_Header.DirectoryEnd   = u64Position;
    return true;
}

bool CRKPackDirectory::WriteDirectory(void * a_hFile, IRKPackProgress * a_pProgress, SRKPackVolumeProgress & a_Volume)
{
    auto Fail = [](const char * a_pcReason)
    {
        g_RKTraceF("Archivist: writing a packed volume failed: %s\n", a_pcReason);
        return false;
    };
    // Has to follow WriteData, which sets DirectoryStart and the offsets and sizes that the
    // records contain.
    if (!g_RKSetFilePointer(a_hFile, static_cast<TSI64>(m_Header.DirectoryStart), nullptr, ERKFileSeek_Begin))
        return Fail("seek to the directory failed");
    CRKByteArray Directory;
    if (!EncodeDirectory(Directory, a_pProgress))
        return Fail("the directory cannot be encoded");
    // The whole directory is scrambled as one block after encoding, just as ReadDirectory
    // unscrambles it in one piece before parsing.
    if (m_Header.ScrambleDirectory == 1)
    {
        Report(a_pProgress, a_Volume, 1, 1);
        CRKInternalEncryptor Scrambler;
        if (!Scrambler.Encrypt(Directory.GetBuffer(), Directory.GetLength()))
            return Fail("the directory cannot be scrambled");
    }
    if (!WriteAll(a_hFile, Directory.GetBuffer(), Directory.GetLength()))
        return Fail("the directory cannot be written");
    m_Header.DirectoryEnd = m_Header.DirectoryStart + Directory.GetLength();
    return true;
}

bool CRKPackDirectory::WriteHeader(void * a_hFile, IRKPackProgress * a_pProgress, SRKPackVolumeProgress & a_Volume)
{
    // Comes last because the header holds the directory's start and end, which are known only once
    // the other two steps are done. It fills the space kept free by starting the data at
    // RK_PACK_HEADER_SIZE.
    Report(a_pProgress, a_Volume, 0, 0);
    TSU8 abHeader[RK_PACK_HEADER_SIZE];
    m_Header.Encode(abHeader);
    if (!g_RKSetFilePointer(a_hFile, 0, nullptr, ERKFileSeek_Begin) ||
        !WriteAll(a_hFile, abHeader, RK_PACK_HEADER_SIZE))
    {
        g_RKTrace("Archivist: writing a packed volume failed: the header cannot be written\n");
        return false;
    }
    return true;
}

bool CRKPackDirectory::CheckSources(const bCString & a_strPath) const
{
    // Checked before any file is created. Entries read from a volume have no source path; deleted
    // ones are let through, since WriteContent stores no bytes for them.
    for (const SRKPackEntry & Entry : m_Entries)
        if (!Entry.bFolder && Entry.SourcePath.IsEmpty() && !(Entry.Attributes & RKFILE_ATTRIBUTE_DELETED))
        {
            g_RKTraceF("Archivist: saving packed volume \"%s\" failed: a file has no physical source (content of a "
                       "mounted volume cannot be written again)\n",
                       a_strPath.GetText());
            return false;
        }
    return true;
}

bCString g_RKPackTemporaryPath(const bCString & a_strPath)
{
    // The suffix goes on the full path, so "a.pak" gives "a.pak.tmp" in the same folder, and the
    // final move does not have to cross folders.
    return a_strPath + ".tmp";
}

bool g_RKPackCommitTemporary(const bCString & a_strPath, bool a_bWritten)
{
    // The target stays untouched until the complete temporary file is moved over it. Both failure
    // paths delete the temporary file and log, so callers can return the answer as it is. The file
    // must be closed before this is called.
    const bCString strTemporary = g_RKPackTemporaryPath(a_strPath);
    if (!a_bWritten)
    {
        g_RKDeleteFile(strTemporary.GetText());
        g_RKTraceF("Archivist: saving packed volume \"%s\" failed\n", a_strPath.GetText());
        return false;
    }
    if (!g_RKMoveFile(strTemporary.GetText(), a_strPath.GetText(), false))
    {
        g_RKDeleteFile(strTemporary.GetText());
        g_RKTraceF("Archivist: saving packed volume \"%s\" failed: the temporary file cannot replace the target\n",
                   a_strPath.GetText());
        return false;
    }
    return true;
}

bool CRKPackDirectory::Write(const bCString & a_strPath, const SRKPackOptions & a_Options,
                             IRKPackProgress * a_pProgress, SRKPackVolumeProgress * a_pVolumeProgress)
{
    if (a_strPath.IsEmpty())
    {
        g_RKTrace("Archivist: saving a packed volume failed: no path\n");
        return false;
    }
    if (!CheckSources(a_strPath))
        return false;

    SRKPackVolumeProgress   LocalProgress;
    // The caller may pass its own progress record; otherwise a local one serves for this call.
    // NodeCount is set before the first report, so the callback knows the total from the start.
    SRKPackVolumeProgress & Volume = a_pVolumeProgress ? *a_pVolumeProgress : LocalProgress;
    Volume.Kind                    = 0;
    Volume.NodeCount               = static_cast<TSI32>(CountNodes());
    Report(a_pProgress, Volume, 3, 0);

    m_Header.Version           = RK_PACK_VERSION;
    m_Header.Reserved0         = a_Options.Reserved0;
    m_Header.Reserved1         = a_Options.Reserved1;
    m_Header.ScrambleDirectory = a_Options.ScrambleDirectory;
    m_Header.Reserved2         = a_Options.Reserved2;
    // All three positions start right behind the header. WriteData reads DataStart and moves the
    // other two on as the content grows.
    m_Header.DataStart = m_Header.DirectoryStart = m_Header.DirectoryEnd = RK_PACK_HEADER_SIZE;

    void * hFile = g_RKCreateFile(g_RKPackTemporaryPath(a_strPath).GetText(), ERKFileCreate_CreateAlways,
                                  ERKFileAccess_ReadWrite, 1, 0x80, nullptr);
    // Goes through the commit as a failure, which gives the same clean-up and log line as a write
    // that breaks off later.
    if (!g_RKIsValidFileHandle(hFile))
        return g_RKPackCommitTemporary(a_strPath, false);
    bool bWritten = WriteData(hFile, a_pProgress) && WriteDirectory(hFile, a_pProgress, Volume) &&
                    WriteHeader(hFile, a_pProgress, Volume);
    // The close stands first in the expression so that it runs even after a failed write. A close
    // that fails also makes the save fail, since the last bytes may not have reached the file.
    bWritten = g_RKCloseFile(hFile) && bWritten;
    return g_RKPackCommitTemporary(a_strPath, bWritten);
}
