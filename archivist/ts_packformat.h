#ifndef TS_PACKFORMAT_H_INCLUDED
#define TS_PACKFORMAT_H_INCLUDED

// The packed volume file (".pak"): a 48-byte header, the data region with the
// stored bytes of every file, and the directory, one folder record holding
// the whole tree, plain or scrambled. Every integer is little-endian and every
// offset absolute. There is no magic string: a volume is known by its version
// word 1 at offset 0.
//
// This layer reads a volume into a directory in memory, checking every entry
// against the bytes that are really there, decodes a file's content with
// positioned reads (a volume cut short by another process gives a failed read,
// never a fault), and writes a volume from a directory whose files name their
// physical sources.

#include <unordered_map>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkfile.h"

class CRKByteArray;
class CRKMemoryStream;
class IRKFileStream2;

constexpr TSU32 RK_PACK_VERSION           = 1;
constexpr TSU32 RK_PACK_HEADER_SIZE       = 48;
constexpr TSU32 RK_PACK_FOLDER_BLOCK_SIZE = 28; // three times and the attributes
constexpr TSU32 RK_PACK_FILE_BLOCK_SIZE   = 44; // three times, attributes, codes, sizes
// Bounds that no volume this module writes comes near, checked when reading.
constexpr TSU32 RK_PACK_MAX_NAME_LENGTH = 1024;
constexpr TSU32 RK_PACK_MAX_DEPTH       = 256;

constexpr TSU32 RK_PACK_ATTRIBUTE_DIRECTORY  = 0x10;
constexpr TSU32 RK_PACK_ATTRIBUTE_COMPRESSED = 0x800;
constexpr TSU32 RK_PACK_ATTRIBUTE_ENCRYPTED  = 0x4000;

constexpr TSU32 RK_PACK_ENCRYPTION_NONE     = 0;
constexpr TSU32 RK_PACK_ENCRYPTION_SCRAMBLE = 1;
constexpr TSU32 RK_PACK_COMPRESSION_NONE    = 0;
constexpr TSU32 RK_PACK_COMPRESSION_ZIP     = 2;

struct SRKPackedVolumeHeader
{
    TSU32 Version           = RK_PACK_VERSION;
    TSU32 Reserved0         = 0;
    TSU32 Reserved1         = 0;
    TSU32 ScrambleDirectory = 1;
    TSU32 Reserved2         = 0;
    TSU32 Padding           = 0;
    TSU64 DataStart         = RK_PACK_HEADER_SIZE;
    TSU64 DirectoryStart    = RK_PACK_HEADER_SIZE;
    TSU64 DirectoryEnd      = RK_PACK_HEADER_SIZE;

    void Encode(TSU8 (&a_Bytes)[RK_PACK_HEADER_SIZE]) const;
    void Decode(const TSU8 (&a_Bytes)[RK_PACK_HEADER_SIZE]);
};

// The four words a saved volume copies into header bytes 4 to 19.
struct SRKPackOptions
{
    TSU32 Reserved0         = 0;
    TSU32 Reserved1         = 0;
    TSU32 ScrambleDirectory = 1;
    TSU32 Reserved2         = 0;
};

// A progress report while a volume is written. Kind: 0 volume, 1 folder,
// 2 file. Phase: 0 header, 1 directory, 2 data, 3 start. Step: 0 plain,
// 1 scrambling, 2 compressing.
struct SRKPackProgress
{
    TSU32    Kind  = 0;
    TSU32    One   = 1;
    TSU32    Phase = 0;
    TSU32    Step  = 0;
    bCString Name;
    bCString Path;
    bCString PhysicalPath;
};

// The volume's own report carries -1 and the number of nodes below it.
struct SRKPackVolumeProgress : public SRKPackProgress
{
    TSI32 MinusOne  = -1;
    TSI32 NodeCount = 0;
};

class IRKPackProgress
{
public:
    virtual bool OnPackProgress(SRKPackProgress * a_pProgress) = 0;

protected:
    ~IRKPackProgress() = default;
};

// Where the bytes of a volume come from: positioned reads that never move a
// shared file position, so several threads may decode from one volume.
class CRKPackSource
{
public:
    virtual ~CRKPackSource() = default;
    // The current size of the volume file.
    virtual TSU64 GetSize() = 0;
    // True only when all a_Size bytes at a_Offset were read.
    virtual bool ReadAt(TSU64 a_Offset, void * a_pBuffer, TSU32 a_Size) = 0;
};

// A volume held in memory (not owned).
class CRKPackMemorySource : public CRKPackSource
{
public:
    CRKPackMemorySource(const void * a_pData, TSU64 a_Size)
        : m_pData(static_cast<const TSU8 *>(a_pData)), m_Size(a_Size)
    {
    }
    TSU64 GetSize() override { return m_Size; }
    bool  ReadAt(TSU64 a_Offset, void * a_pBuffer, TSU32 a_Size) override;

private:
    const TSU8 * m_pData;
    TSU64        m_Size;
};

// A volume file open through a framework file handle (not owned).
class CRKPackFileSource : public CRKPackSource
{
public:
    explicit CRKPackFileSource(void * a_hFile) : m_hFile(a_hFile) {}
    TSU64 GetSize() override;
    bool  ReadAt(TSU64 a_Offset, void * a_pBuffer, TSU32 a_Size) override;

private:
    void * m_hFile;
};

// True for a name an entry may carry: not empty, not "." or "..", at most
// RK_PACK_MAX_NAME_LENGTH bytes, without NUL or any of \ / : * ? " < > |.
bool g_RKPackIsValidName(const char * a_pcName, TSU32 a_Length);

// Where a file's stored bytes lie and how they are coded.
struct SRKPackContent
{
    TSU64 DataOffset  = 0;
    TSU32 StoredSize  = 0;
    TSU32 DecodedSize = 0;
    TSU32 Encryption  = 0;
    TSU32 Compression = 0;
};

// The decoded content into the target (emptied first): read the stored bytes,
// unscramble, inflate. False for a short read, unknown codes, a corrupt stream
// or output of another size than DecodedSize; the target is then empty.
bool g_RKPackDecodeContent(CRKPackSource & a_Source, const SRKPackContent & a_Content, CRKMemoryStream & a_Target);

// One folder or file of a directory.
struct SRKPackEntry
{
    bCString Name;
    bool     bFolder = false;
    // False for a file whose record is unusable (its stored range or codes):
    // it is listed, but its content cannot be had.
    bool        bReadable      = true;
    SRKFileTime CreationTime   = {0, 0};
    SRKFileTime LastAccessTime = {0, 0};
    SRKFileTime LastWriteTime  = {0, 0};
    TSU32       Attributes     = 0;
    TSU64       DataOffset     = 0;
    TSU32       Encryption     = 0;
    TSU32       Compression    = 0;
    TSU32       StoredSize     = 0;
    TSU32       DecodedSize    = 0;
    TSU32       Parent         = 0;
    // Children in link order: the first linked comes first, and a folder
    // enumerates them from the back (the newest link first).
    std::vector<TSU32> Children;
    // Files being packed: the physical file whose content is stored.
    bCString SourcePath;

    // What the entry reports as its attributes: a file's stored attributes
    // with the encrypted and compressed bits of its codes.
    TSU32 GetReportedAttributes() const;
};

// Appends the record of one entry as the directory holds it: a folder's name
// and 28-byte block (its child count is not part of it), or a file's name,
// data offset and 44-byte block. False when the bytes cannot be held.
bool g_RKPackEncodeRecord(const SRKPackEntry & a_Entry, CRKByteArray & a_Out);
// Reads one record of the kind a_Entry.bFolder names from a stream, with the
// checks of the volume reader: a bounded, terminated, valid name (empty only
// when allowed), and every byte present. A file is marked unreadable when its
// stored range lies outside a data region ending at a_DirectoryStart or its
// codes are wrong. The bytes read are added to a_ByteCount.
bool g_RKPackReadRecord(IRKFileStream2 * a_pIn, SRKPackEntry & a_Entry, bool a_bAllowEmptyName, TSU64 a_DirectoryStart,
                        TSI32 & a_ByteCount);

// Reads a physical source and codes it for storing: deflated for the zip
// code, then scrambled for the scramble code, with a progress report (phase 2)
// before each step and before the write. On success a_pData points at the
// bytes to store (a_Scratch or a_Packed) and a_Size is the source size; an
// empty source gives size 0 and no data. False (logged) when the source
// cannot be opened or read whole, is 4 GiB or larger, or a step fails.
bool g_RKPackEncodeSource(const bCString & a_strSource, TSU32 a_Encryption, TSU32 a_Compression,
                          CRKByteArray & a_Scratch, CRKByteArray & a_Packed, const CRKByteArray *& a_pData,
                          TSU32 & a_Size, IRKPackProgress * a_pProgress, SRKPackProgress & a_Progress);

// True when two of the names are equal, case ignored (the names are sorted).
bool g_RKPackHasRepeatedName(std::vector<const bCString *> & a_Names);

// A volume is saved through "<path>.tmp", which replaces the target only when
// the whole volume was written. The temporary file must be closed: it is
// renamed over the target when a_bWritten, else removed. False (logged) when
// nothing was written or the rename fails.
bCString g_RKPackTemporaryPath(const bCString & a_strPath);
bool     g_RKPackCommitTemporary(const bCString & a_strPath, bool a_bWritten);

class CRKPackDirectory
{
public:
    static constexpr TSU32 ms_Root    = 0;
    static constexpr TSU32 ms_Invalid = 0xFFFFFFFFu;

    // An empty tree: a nameless root folder with attributes 0x20010.
    CRKPackDirectory();

    void Clear();

    // Reads the header and the directory of a volume (ReadHeader, then
    // ReadDirectory). False, with a log line, when the volume must be
    // refused; the directory is then empty again.
    bool Read(CRKPackSource & a_Source, const char * a_pcLabel = nullptr);
    // The first step: the 48 header bytes. False when the source is shorter
    // or the version is not 1. The tree is emptied.
    bool ReadHeader(CRKPackSource & a_Source, const char * a_pcLabel = nullptr);
    // The second step: the directory the header locates, unscrambled when
    // the header says so, into the tree. False when the directory bounds lie
    // outside the source, a record is cut short, a name or count does not
    // fit the bytes left, folders nest deeper than RK_PACK_MAX_DEPTH, or a
    // name is invalid or repeated; the tree is then empty and the header
    // kept. A file whose stored range or codes are wrong is kept but marked
    // unreadable (and logged). Stored attributes are made to agree with the
    // kind of record: folders get 0x10, files lose it.
    bool ReadDirectory(CRKPackSource & a_Source, const char * a_pcLabel = nullptr);
    // Why the last ReadHeader or ReadDirectory refused the volume (empty
    // after one that succeeded), for the caller that reports the file.
    const bCString & GetRefusal() const { return m_strRefusal; }

    const SRKPackedVolumeHeader & GetHeader() const { return m_Header; }
    SRKPackedVolumeHeader &       AccessHeader() { return m_Header; }
    TSU32                         GetEntryCount() const { return static_cast<TSU32>(m_Entries.size()); }
    const SRKPackEntry &          GetEntry(TSU32 a_Index) const { return m_Entries[a_Index]; }
    SRKPackEntry &                AccessEntry(TSU32 a_Index) { return m_Entries[a_Index]; }

    // The child of a folder with that name (case ignored); ms_Invalid when none.
    TSU32 FindChild(TSU32 a_Folder, const char * a_pcName) const;
    // Follows a '/'-separated path from the root; ms_Invalid when a part is
    // missing. An empty path is the root.
    TSU32 FindPath(const char * a_pcPath) const;

    // Links a new child as the first of its folder. ms_Invalid when the
    // folder is none, the name is invalid or taken.
    TSU32 AddFolder(TSU32 a_Folder, const bCString & a_strName, TSU32 a_Attributes, const SRKFileTime & a_Creation,
                    const SRKFileTime & a_LastAccess, const SRKFileTime & a_LastWrite);
    TSU32 AddFile(TSU32 a_Folder, const bCString & a_strName, const bCString & a_strSourcePath, TSU32 a_Attributes,
                  TSU32 a_Encryption, TSU32 a_Compression, const SRKFileTime & a_Creation,
                  const SRKFileTime & a_LastAccess, const SRKFileTime & a_LastWrite);

    // The directory records of the whole tree.
    bool EncodeDirectory(CRKByteArray & a_Out, IRKPackProgress * a_pProgress) const;

    // The decoded content of a file into the target (emptied first): read the
    // stored bytes, unscramble, inflate. False for a folder, an unreadable or
    // deleted entry, a short read, a corrupt stream or output of another size
    // than DecodedSize.
    bool DecodeContent(CRKPackSource & a_Source, TSU32 a_Entry, CRKMemoryStream & a_Target) const;

    // Writes the volume to a_strPath: data region, directory, header, with
    // the options' words in the header. Refuses before touching the disk when
    // a file has no source (CheckSources). Writes "<path>.tmp" and renames it
    // over the target on success; the temporary file is removed on failure.
    // Sets each file's DataOffset and sizes.
    bool Write(const bCString & a_strPath, const SRKPackOptions & a_Options, IRKPackProgress * a_pProgress,
               SRKPackVolumeProgress * a_pVolumeProgress = nullptr);
    // False (logged) when a file that is not deleted has no physical source:
    // content read from a volume cannot be written again.
    bool CheckSources(const bCString & a_strPath) const;

    // The steps of writing, on a new file open for reading and writing, in
    // this order after the header's three positions are set to 48. Each
    // logs its failure, which leaves the file as far as it got.
    // The data region: every file's stored bytes from DataStart on, in
    // child order; sets their DataOffset and sizes, and DirectoryStart.
    bool WriteData(void * a_hFile, IRKPackProgress * a_pProgress);
    // The directory at DirectoryStart, scrambled when the header says so
    // (reported with the volume's record); sets DirectoryEnd.
    bool WriteDirectory(void * a_hFile, IRKPackProgress * a_pProgress, SRKPackVolumeProgress & a_Volume);
    // The 48 header bytes at 0 (reported with the volume's record).
    bool WriteHeader(void * a_hFile, IRKPackProgress * a_pProgress, SRKPackVolumeProgress & a_Volume);

    // Nodes below the root.
    TSU32 CountNodes() const { return static_cast<TSU32>(m_Entries.size()) - 1; }

private:
    class CParser;

    bool     WriteContent(TSU32 a_Entry, void * a_hFile, TSU64 & a_Position, CRKByteArray & a_Scratch,
                          CRKByteArray & a_Packed, IRKPackProgress * a_pProgress);
    TSU32    Link(TSU32 a_Folder, SRKPackEntry && a_Entry);
    void     ClearEntries();
    void     FillProgress(TSU32 a_Entry, SRKPackProgress & a_Progress) const;
    bCString GetPath(TSU32 a_Entry) const;
    // Keeps the reason, traces it, and answers false.
    bool Refuse(const char * a_pcLabel, const char * a_pcReason);

    // The index of children by folder and case-folded name, brought up to
    // date by the first lookup after entries were read.
    void IndexEntry(TSU32 a_Entry) const;
    void RefreshIndex() const;

    SRKPackedVolumeHeader                         m_Header;
    std::vector<SRKPackEntry>                     m_Entries;
    mutable std::unordered_multimap<TSU64, TSU32> m_ChildIndex;
    mutable std::size_t                           m_IndexedCount = 0; // entries the index covers
    bCString                                      m_strRefusal;
};

#endif
