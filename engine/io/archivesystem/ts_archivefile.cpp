#include "engine/io/archivesystem/ts_archivefile.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "corekit/ts_rkthread.h"
#include "engine/io/archivesystem/ts_archivefileformat.h"
#include "winframe/ts_physicalfilesystem.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // Every string table made gets a number of its own (from 1), so that a
    // reader that learnt the indices of one table never takes them for those
    // of a later table at the same address. Archive files open on several
    // threads.
    TSU32 ArchiveNewTableSerial()
    {
        static std::atomic<TSU32> s_u32Tables{0};
        return ++s_u32Tables;
    }

    char const * const g_pcSource = "engine/io/archivesystem/ts_archivefile";

    constexpr TSU32 s_u32ShareReadWrite = 3;
    constexpr TSU32 s_u32NormalFile     = 128;

    // Copies a value's few bytes without a library call (the typed reads and
    // writes move 1 to 8 bytes at a time); longer runs go to memcpy.
    inline void CopyBytes(char * a_pcTo, char const * a_pcFrom, TSU32 a_u32Count)
    {
        switch (a_u32Count)
        {
        case 1:
            *a_pcTo = *a_pcFrom;
            return;
        case 2:
            std::memcpy(a_pcTo, a_pcFrom, 2);
            return;
        case 4:
            std::memcpy(a_pcTo, a_pcFrom, 4);
            return;
        case 8:
            std::memcpy(a_pcTo, a_pcFrom, 8);
            return;
        default:
            std::memcpy(a_pcTo, a_pcFrom, a_u32Count);
        }
    }

    // The hash by which the table's strings are found by their text: eight
    // bytes at a time, the last eight (or the few of a short text) read as
    // one word, with a mix that spreads every byte over the word. Values
    // written are mostly short, and each is hashed once.
    TSU64 HashText(char const * a_pcText, std::size_t a_uLength)
    {
        auto const Mix = [](TSU64 a_u64Hash, TSU64 a_u64Word)
        {
            TSU64 const u64Mixed = (a_u64Hash ^ a_u64Word) * 0xFF51AFD7ED558CCDull;
            return u64Mixed ^ (u64Mixed >> 32);
        };
        TSU64 u64Hash = 0x9E3779B97F4A7C15ull ^ a_uLength;
        if (a_uLength >= 8)
        {
            char const * pcText = a_pcText;
            for (std::size_t uLeft = a_uLength; uLeft > 8; pcText += 8, uLeft -= 8)
            {
                TSU64 u64Word = 0;
                std::memcpy(&u64Word, pcText, 8);
                u64Hash = Mix(u64Hash, u64Word);
            }
            TSU64 u64Last = 0;
            std::memcpy(&u64Last, a_pcText + a_uLength - 8, 8);
            u64Hash = Mix(u64Hash, u64Last);
        }
        else if (a_uLength >= 4)
        {
            TSU32 u32First = 0, u32Last = 0;
            std::memcpy(&u32First, a_pcText, 4);
            std::memcpy(&u32Last, a_pcText + a_uLength - 4, 4);
            u64Hash = Mix(u64Hash, u32First | static_cast<TSU64>(u32Last) << 32);
        }
        else if (a_uLength > 0)
        {
            TSU64 const u64Word = static_cast<unsigned char>(a_pcText[0]) |
                                  static_cast<TSU64>(static_cast<unsigned char>(a_pcText[a_uLength / 2])) << 8 |
                                  static_cast<TSU64>(static_cast<unsigned char>(a_pcText[a_uLength - 1])) << 16;
            u64Hash = Mix(u64Hash, u64Word);
        }
        u64Hash *= 0xC4CEB9FE1A85EC53ull;
        return u64Hash ^ (u64Hash >> 29);
    }

    // The bytes behind the position of an archive file that is not being
    // read from its block (or whose length is not known yet); -1 when it is
    // closed. Apart, so that the answer from the block stays a short call.
    [[gnu::noinline]] TSI64 RemainingInFile(eCArchiveFile const & a_File)
    {
        TSI64 const i64Position = a_File.eCArchiveFile::GetPosition();
        if (i64Position < 0)
            return -1;
        TSI64 const i64Length = static_cast<TSI64>(a_File.GetFileSize());
        return i64Length > i64Position ? i64Length - i64Position : 0;
    }

    // The size of a stream that is not a file: the end seen from a seek,
    // with the position put back.
    TSI64 GetStreamLength(CFXIOStream & a_Stream)
    {
        TSI64 i64Position = 0, i64End = 0;
        if (!a_Stream.GetPosition(i64Position) || !a_Stream.SetPosition(0, ERKFileSeek_End) ||
            !a_Stream.GetPosition(i64End))
            return -1;
        a_Stream.SetPosition(i64Position, ERKFileSeek_Begin);
        return i64End;
    }
} // namespace

// Every string written so far with its index. A lookup is one hash and a
// compare; the table's order (first write) is kept by the array.
//
// Most strings a writer passes share their text with a string already in
// the table (names of classes, properties and types are copies of a few
// stored strings). The table holds a reference to each text, and a shared
// text is never changed in place, so while the table lives no other string
// can have the same text block: a text block seen before is recognised by
// its address alone, in an open-addressed set of the table's text blocks,
// before any character is hashed.
struct eCArchiveFile::SStringIndex
{
    // One entry of an open-addressed set: a key and the table index + 1
    // (0: the slot is free).
    struct SSlot
    {
        TSU64 m_u64Key          = 0;
        TSU32 m_u32IndexPlusOne = 0;
    };

    struct SSet
    {
        std::vector<SSlot> m_arrSlots = std::vector<SSlot>(256);
        std::size_t        m_uCount   = 0;

        // The slot holding a key whose entry the predicate accepts, or the
        // free slot where it would go.
        template <typename Accept> SSlot & Find(TSU64 a_u64Key, Accept && a_Accept)
        {
            std::size_t const uMask = m_arrSlots.size() - 1;
            for (std::size_t uSlot = static_cast<std::size_t>((a_u64Key * 0x9E3779B97F4A7C15ull) >> 32);; ++uSlot)
            {
                SSlot & Slot = m_arrSlots[uSlot & uMask];
                if (!Slot.m_u32IndexPlusOne || (Slot.m_u64Key == a_u64Key && a_Accept(Slot.m_u32IndexPlusOne - 1)))
                    return Slot;
            }
        }
        // Adds an entry (the caller knows it is new); the set is kept at
        // most half full, so that a probe ends soon.
        void Add(TSU64 a_u64Key, TSU32 a_u32Index)
        {
            if (2 * (m_uCount + 1) > m_arrSlots.size())
            {
                std::vector<SSlot> arrOld(m_arrSlots.size() * 2);
                arrOld.swap(m_arrSlots);
                for (SSlot const & Old : arrOld)
                    if (Old.m_u32IndexPlusOne)
                        Find(Old.m_u64Key, [](TSU32) { return false; }) = Old;
            }
            SSlot & Slot           = Find(a_u64Key, [](TSU32) { return false; });
            Slot.m_u64Key          = a_u64Key;
            Slot.m_u32IndexPlusOne = a_u32Index + 1;
            ++m_uCount;
        }
    };

    SSet m_Texts;   // by the address of the table's text blocks
    SSet m_Strings; // by the hash of the characters
};

eCArchiveFile::eCArchiveFile()
    : m_pStream(nullptr), m_u32Access(eEAccess_None), m_pStringTable(nullptr), m_u32TableSerial(0),
      m_pStringIndex(nullptr), m_bWriteRefused(TSFalse), m_bBadIndexReported(TSFalse), m_pcBlock(nullptr),
      m_enuBlock(eEBlock_Empty), m_i64BlockStart(0), m_u32BlockFill(0), m_i64ReadLength(-1)
{
}

eCArchiveFile::eCArchiveFile(bCString const & a_strPath) : eCArchiveFile()
{
    m_File.Create(a_strPath);
}

eCArchiveFile::eCArchiveFile(eCArchiveFile const & a_Source) : eCArchiveFile()
{
    m_File.Create(a_Source.m_File.GetVirtualFilePath());
}

eCArchiveFile & eCArchiveFile::operator=(eCArchiveFile const & a_Source)
{
    if (this != &a_Source)
    {
        bCString const strPath = a_Source.m_File.GetVirtualFilePath();
        Close();
        m_File.Create(strPath);
    }
    return *this;
}

eCArchiveFile::~eCArchiveFile()
{
    Close();
    delete[] m_pcBlock;
}

TSBool eCArchiveFile::Create(bCString const & a_strPath)
{
    Close();
    m_File.Create(a_strPath);
    return TSTrue;
}

void eCArchiveFile::Destroy()
{
    Close();
    m_File.Destroy();
}

// --- opening ---------------------------------------------------------------------------

TSBool eCArchiveFile::BeginOpen(bEArchiveFileAccessMode a_enuMode)
{
    if (static_cast<TSU32>(a_enuMode) > static_cast<TSU32>(bEArchiveFileAccessMode_ReadExisting))
        return TSFalse;
    Close();
    return TSTrue;
}

TSBool eCArchiveFile::FinishOpen(TSU32 a_u32Access, TSBool a_bPostOpen)
{
    m_u32Access         = a_u32Access;
    m_bWriteRefused     = TSFalse;
    m_bBadIndexReported = TSFalse;
    ClearFailed();
    ClearWriteFailed();
    // The block starts where the stream stands.
    TSI64 i64Position = 0;
    if (!m_pStream->GetPosition(i64Position))
        i64Position = 0;
    ForgetBlock();
    m_i64BlockStart = i64Position;
    m_i64ReadLength = -1;
    if (PostOpen(a_bPostOpen))
        return TSTrue;
    // A damaged archive is not left half open: nothing is written to it.
    ForgetBlock();
    FreeTables();
    m_u32Access = eEAccess_None;
    m_File.Close();
    m_pStream = nullptr;
    return TSFalse;
}

TSBool eCArchiveFile::Open(bEArchiveFileAccessMode a_enuMode, TSBool a_bPostOpen)
{
    if (!IsValid() || !BeginOpen(a_enuMode))
        return TSFalse;
    TSBool const bCreate = a_enuMode == bEArchiveFileAccessMode_Write || a_enuMode == bEArchiveFileAccessMode_ReadWrite;
    if (!m_File.Open(bCreate ? ERKFileCreate_CreateAlways : ERKFileCreate_OpenExisting,
                     bCreate ? ERKFileAccess_ReadWrite : ERKFileAccess_Read, s_u32ShareReadWrite, s_u32NormalFile))
        return TSFalse;
    m_pStream = &m_File;
    return FinishOpen(bCreate ? (eEAccess_Read | eEAccess_Write) : eEAccess_Read, a_bPostOpen);
}

TSBool eCArchiveFile::OpenLazy(SRKAsynFileReadDesc * a_pDesc, bEArchiveFileAccessMode a_enuMode)
{
    if (!IsValid() || !BeginOpen(a_enuMode))
        return TSFalse;
    TSBool const bCreate = a_enuMode == bEArchiveFileAccessMode_Write || a_enuMode == bEArchiveFileAccessMode_ReadWrite;
    if (!m_File.Open(bCreate ? ERKFileCreate_CreateAlways : ERKFileCreate_OpenExisting,
                     bCreate ? ERKFileAccess_Write : ERKFileAccess_Read, s_u32ShareReadWrite, s_u32NormalFile, a_pDesc))
        return TSFalse;
    m_pStream = &m_File;
    return FinishOpen(bCreate ? eEAccess_Write : eEAccess_Read, TSFalse);
}

TSBool eCArchiveFile::OpenFromHandle(IRKFileStream2 * a_pStream, TSBool a_bPostOpen)
{
    if (!IsValid() || !a_pStream)
        return TSFalse;
    Close();
    bCString const strPath = m_File.GetVirtualFilePath();
    m_File                 = CFXVirtualFile(CFXVirtualFileStream(a_pStream), strPath);
    m_pStream              = &m_File;
    return FinishOpen(eEAccess_Read, a_bPostOpen);
}

TSBool eCArchiveFile::OpenFromStream(CFXIOStream & a_Stream, bEArchiveFileAccessMode a_enuMode, TSBool a_bPostOpen)
{
    if (!BeginOpen(a_enuMode))
        return TSFalse;
    TSBool const bCreate = a_enuMode == bEArchiveFileAccessMode_Write || a_enuMode == bEArchiveFileAccessMode_ReadWrite;
    if (!a_Stream.SetPosition(0, ERKFileSeek_Begin))
        return TSFalse;
    m_pStream = &a_Stream;
    return FinishOpen(bCreate ? (eEAccess_Read | eEAccess_Write) : eEAccess_Read, a_bPostOpen);
}

TSBool eCArchiveFile::PostOpen(TSBool a_bProcessHeader)
{
    if (!a_bProcessHeader || !IsOpen())
        return TSTrue;
    if (!IsOpenForWrite())
        return ReadHeader();
    // A new archive: header with an open trailer offset, an empty table.
    bCIOStream::Write(eSArchiveFileFormat::MagicLow);
    bCIOStream::Write(eSArchiveFileFormat::MagicHigh);
    bCIOStream::Write(eSArchiveFileFormat::Version);
    bCIOStream::Write(static_cast<TSU32>(0));
    m_pStringTable   = new bTObjArray<bCString>();
    m_u32TableSerial = ArchiveNewTableSerial();
    m_pStringIndex   = new SStringIndex();
    // Passed on at once, so that a stream that takes no bytes fails the open.
    FlushBlock();
    if (IsWriteFailed())
    {
        ReportFault("eCArchiveFile::PostOpen", "the archive header could not be written", __LINE__);
        return TSFalse;
    }
    return TSTrue;
}

TSBool eCArchiveFile::ReadHeader()
{
    TSU32 u32Low = 0, u32High = 0;
    if (Read(&u32Low, 4) != 4 || Read(&u32High, 4) != 4 || u32Low != eSArchiveFileFormat::MagicLow ||
        u32High != eSArchiveFileFormat::MagicHigh)
    {
        // No magic: an older plain stream, read from its first byte.
        Seek(0, bEStreamSeekMode_Begin);
        ClearFailed();
        return TSTrue;
    }
    TSU16 u16Version       = 0;
    TSU32 u32TrailerOffset = 0;
    bCIOStream::Read(u16Version);
    bCIOStream::Read(u32TrailerOffset);
    TSI64 const i64Length = static_cast<TSI64>(GetFileSize());
    // The trailer lies behind the header, and its fixed part inside the file.
    if (IsFailed() || u32TrailerOffset < eSArchiveFileFormat::HeaderSize ||
        static_cast<TSI64>(u32TrailerOffset) + eSArchiveFileFormat::TrailerFixedSize > i64Length ||
        !Seek(u32TrailerOffset, bEStreamSeekMode_Begin))
    {
        ReportBroken("Security token is missing", __LINE__);
        return TSFalse;
    }
    TSU32 u32Guard = 0;
    bCIOStream::Read(u32Guard);
    if (IsFailed() || u32Guard != eSArchiveFileFormat::TrailerGuard)
    {
        ReportBroken("Security token is missing", __LINE__);
        return TSFalse;
    }
    TSU8  u8TableVersion = 0;
    TSU32 u32Count       = 0;
    bCIOStream::Read(u8TableVersion);
    bCIOStream::Read(u32Count);
    // Every string takes at least its length: a count the bytes left cannot
    // hold is corrupt, and so is one no 16-bit index could reach.
    TSI64 const i64Left = i64Length - static_cast<TSI64>(u32TrailerOffset) - eSArchiveFileFormat::TrailerFixedSize;
    if (IsFailed() || u32Count > eSArchiveFileFormat::MaxStrings ||
        static_cast<TSI64>(u32Count) * eSArchiveFileFormat::MinStoredStringSize > i64Left)
    {
        ReportBroken("the string table does not fit the file", __LINE__);
        return TSFalse;
    }
    m_pStringTable   = new bTObjArray<bCString>();
    m_u32TableSerial = ArchiveNewTableSerial();
    m_pStringTable->SetCountExact(static_cast<TSI32>(u32Count));
    for (TSU32 i = 0; i < u32Count && !IsFailed(); ++i)
        bCIStream::Read((*m_pStringTable)[static_cast<TSI32>(i)]);
    if (IsFailed())
    {
        ReportBroken("the string table is cut short", __LINE__);
        return TSFalse;
    }
    Seek(eSArchiveFileFormat::HeaderSize, bEStreamSeekMode_Begin);
    return TSTrue;
}

// --- closing ---------------------------------------------------------------------------

TSBool eCArchiveFile::WriteTrailer()
{
    TSI64 i64End = 0;
    if (!Seek(0, bEStreamSeekMode_End) || (i64End = GetPosition()) < 0)
    {
        ReportFault("eCArchiveFile::Close", "the end of the archive could not be found", __LINE__);
        return TSFalse;
    }
    // The trailer's offset is 32 bits wide: a file reaching 4 GiB cannot say
    // where its trailer is. It is left without one (its trailer offset stays
    // 0), so that no reader takes it for complete.
    TSU32 const u32TableBytes = [this]
    {
        TSU32 u32Bytes = 0;
        for (bCString const & strValue : *m_pStringTable)
            u32Bytes += eSArchiveFileFormat::MinStoredStringSize + static_cast<TSU32>(strValue.GetLength());
        return u32Bytes;
    }();
    if (i64End + eSArchiveFileFormat::TrailerFixedSize + u32TableBytes > eSArchiveFileFormat::MaxTrailerOffset)
    {
        ReportFault("eCArchiveFile::Close", "the archive would reach 4 GiB, which its trailer offset cannot address",
                    __LINE__);
        return TSFalse;
    }
    TSU32 const u32Offset = static_cast<TSU32>(i64End);
    Seek(eSArchiveFileFormat::TrailerOffsetAt, bEStreamSeekMode_Begin);
    bCIOStream::Write(u32Offset);
    Seek(0, bEStreamSeekMode_End);
    bCIOStream::Write(eSArchiveFileFormat::TrailerGuard);
    // The table itself goes out in plain form, not as indices.
    bCIOStream::Write(eSArchiveFileFormat::StringTableVersion);
    bCIOStream::Write(static_cast<TSU32>(m_pStringTable->GetCount()));
    for (bCString const & strValue : *m_pStringTable)
        bCOStream::Write(strValue);
    FlushBlock();
    if (IsWriteFailed())
    {
        ReportFault("eCArchiveFile::Close", "the trailer could not be written", __LINE__);
        return TSFalse;
    }
    return TSTrue;
}

TSBool eCArchiveFile::Close()
{
    if (!IsOpen())
        return TSFalse;
    TSBool bResult = !m_bWriteRefused && !IsWriteFailed();
    if (IsOpenForWrite() && m_pStringTable && !WriteTrailer())
        bResult = TSFalse;
    // What the block still holds goes out; a caller's stream is left at the
    // archive file's position.
    if (!FlushBlock())
        bResult = TSFalse;
    ForgetBlock();
    delete[] m_pcBlock;
    m_pcBlock       = nullptr;
    m_i64ReadLength = -1;
    FreeTables();
    m_u32Access = eEAccess_None;
    m_File.Close();
    m_pStream = nullptr;
    return bResult;
}

void eCArchiveFile::FreeTables()
{
    delete m_pStringTable;
    delete m_pStringIndex;
    m_pStringTable = nullptr;
    m_pStringIndex = nullptr;
}

// --- the stream ---------------------------------------------------------------------------

// --- the block ------------------------------------------------------------------------------

void eCArchiveFile::SetBlock(eEBlock a_enuBlock, TSU32 a_u32Fill) const
{
    auto * pThis   = const_cast<eCArchiveFile *>(this);
    m_enuBlock     = a_enuBlock;
    m_u32BlockFill = a_u32Fill;
    pThis->SetReadWindow(nullptr, nullptr);
    pThis->SetWriteWindow(nullptr, nullptr);
    if (a_enuBlock == eEBlock_Reading)
        pThis->SetReadWindow(m_pcBlock, m_pcBlock + a_u32Fill);
    else if (a_enuBlock == eEBlock_Writing)
        pThis->SetWriteWindow(m_pcBlock, m_pcBlock, m_pcBlock + ms_u32BlockSize);
}

TSBool eCArchiveFile::FlushBlock() const
{
    if (!m_pStream)
        return TSTrue;
    TSBool      bWritten    = TSTrue;
    TSI64 const i64Position = GetBlockPosition();
    TSU32 const u32Fill     = GetBlockFill();
    TSI64       i64Stream   = m_i64BlockStart; // where the stream stands now
    if (m_enuBlock == eEBlock_Writing && u32Fill)
    {
        TSU32 const u32Written = m_pStream->Write(m_pcBlock, u32Fill);
        i64Stream += u32Written;
        if (u32Written < u32Fill)
        {
            // The file is incomplete: Close reports it.
            bWritten = TSFalse;
            const_cast<eCArchiveFile *>(this)->SetWriteFailed();
        }
    }
    else if (m_enuBlock == eEBlock_Reading)
        i64Stream += u32Fill;
    if (i64Stream != i64Position)
        m_pStream->SetPosition(i64Position, ERKFileSeek_Begin);
    SetBlock(eEBlock_Empty, 0);
    m_i64BlockStart = i64Position;
    return bWritten;
}

void eCArchiveFile::ForgetBlock()
{
    SetBlock(eEBlock_Empty, 0);
    m_i64BlockStart = 0;
}

// --- the stream ---------------------------------------------------------------------------

TSU32 eCArchiveFile::Read(void * a_pDestination, TSU32 a_u32Count)
{
    // Most reads are a value's few bytes from the block.
    if (m_enuBlock == eEBlock_Reading)
    {
        TSU32 const u32Cursor = GetBlockCursor();
        if (a_u32Count <= m_u32BlockFill - u32Cursor)
        {
            CopyBytes(static_cast<char *>(a_pDestination), m_pcBlock + u32Cursor, a_u32Count);
            SetBlockCursor(u32Cursor + a_u32Count);
            return a_u32Count;
        }
    }
    if (!m_pStream || !(m_u32Access & eEAccess_Read) || a_u32Count == 0)
        return 0;
    if (m_enuBlock == eEBlock_Writing)
        FlushBlock();
    char * const pcOut    = static_cast<char *>(a_pDestination);
    TSU32        u32Taken = 0;
    for (;;)
    {
        if (m_enuBlock == eEBlock_Reading)
        {
            TSU32 const u32Cursor = GetBlockCursor();
            TSU32 const u32Part   = std::min(m_u32BlockFill - u32Cursor, a_u32Count - u32Taken);
            std::memcpy(pcOut + u32Taken, m_pcBlock + u32Cursor, u32Part);
            u32Taken += u32Part;
            if (u32Taken == a_u32Count)
            {
                SetBlockCursor(u32Cursor + u32Part);
                return u32Taken;
            }
            // The block is used up; the stream stands at its end.
            m_i64BlockStart += m_u32BlockFill;
            SetBlock(eEBlock_Empty, 0);
        }
        TSU32 const u32Rest = a_u32Count - u32Taken;
        TSU32       u32Got  = 0;
        if (u32Rest >= ms_u32BlockSize)
        {
            u32Got = m_pStream->Read(pcOut + u32Taken, u32Rest);
            m_i64BlockStart += u32Got;
            u32Taken += u32Got;
        }
        else
        {
            if (!m_pcBlock)
                m_pcBlock = new char[ms_u32BlockSize];
            u32Got = m_pStream->Read(m_pcBlock, ms_u32BlockSize);
            if (u32Got)
                SetBlock(eEBlock_Reading, u32Got);
        }
        // A read error of the file is this stream's: every reader above sees it.
        if (m_pStream->IsFailed())
        {
            m_pStream->ClearFailed();
            SetFailed();
        }
        if (u32Got == 0 || u32Rest >= ms_u32BlockSize)
            return u32Taken;
    }
}

TSU32 eCArchiveFile::Write(void const * a_pSource, TSU32 a_u32Count)
{
    // Most writes are a value's few bytes into the block.
    if (m_enuBlock == eEBlock_Writing && a_u32Count <= ms_u32BlockSize - GetBlockCursor())
    {
        char * const pcNext = GetWriteWindowNext();
        CopyBytes(pcNext, static_cast<char const *>(a_pSource), a_u32Count);
        SetWriteWindow(m_pcBlock, pcNext + a_u32Count, m_pcBlock + ms_u32BlockSize);
        return a_u32Count;
    }
    if (!m_pStream || !(m_u32Access & eEAccess_Write))
        return 0;
    if (m_enuBlock == eEBlock_Reading)
        FlushBlock();
    if (a_u32Count >= ms_u32BlockSize)
    {
        FlushBlock();
        TSU32 const u32Written = m_pStream->Write(a_pSource, a_u32Count);
        m_i64BlockStart += u32Written;
        // A write that did not go through whole leaves the file incomplete:
        // Close reports it.
        if (u32Written < a_u32Count)
            SetWriteFailed();
        return u32Written;
    }
    if (m_enuBlock == eEBlock_Writing && GetBlockCursor() + a_u32Count > ms_u32BlockSize)
        FlushBlock();
    if (m_enuBlock == eEBlock_Empty)
    {
        if (!m_pcBlock)
            m_pcBlock = new char[ms_u32BlockSize];
        SetBlock(eEBlock_Writing, 0);
    }
    char * const pcNext = GetWriteWindowNext();
    CopyBytes(pcNext, static_cast<char const *>(a_pSource), a_u32Count);
    SetWriteWindow(m_pcBlock, pcNext + a_u32Count, m_pcBlock + ms_u32BlockSize);
    return a_u32Count;
}

bCString const * eCArchiveFile::ReadTableString(TSU32 & a_u32Read)
{
    TSU16 u16Index = 0;
    a_u32Read      = bCIOStream::Read(u16Index);
    if (a_u32Read < 2)
    {
        SetFailed();
        return nullptr;
    }
    if (u16Index < m_pStringTable->GetCount())
        return &(*m_pStringTable)[u16Index];
    // A stale value would pass for data: the string is emptied and the
    // stream failed, so the reader above sees the damage.
    SetFailed();
    if (!m_bBadIndexReported)
    {
        m_bBadIndexReported = TSTrue;
        ReportFault("eCArchiveFile::Read", "a string index lies beyond the string table", __LINE__);
    }
    return nullptr;
}

bTObjArray<bCString> const * eCArchiveFile::GetStringTable(TSU32 & a_u32TableSerial) const
{
    a_u32TableSerial = m_pStringTable ? m_u32TableSerial : 0;
    return m_pStringTable;
}

TSU32 eCArchiveFile::Read(bCString & a_strValue)
{
    if (!m_pStringTable)
        return bCIOStream::Read(a_strValue);
    TSU32 u32Read = 0;
    if (bCString const * pString = ReadTableString(u32Read))
        a_strValue = *pString;
    else
        a_strValue.Clear();
    return u32Read;
}

bCString const & eCArchiveFile::ReadStringRef(bCString & a_strBuffer)
{
    if (!m_pStringTable)
        return bCIOStream::ReadStringRef(a_strBuffer);
    TSU32 u32Read = 0;
    if (bCString const * pString = ReadTableString(u32Read))
        return *pString;
    a_strBuffer.Clear();
    return a_strBuffer;
}

TSU32 eCArchiveFile::Write(bCString const & a_strValue)
{
    if (!m_pStringTable)
        return bCIOStream::Write(a_strValue);
    if (static_cast<TSU32>(a_strValue.GetLength()) > eSArchiveFileFormat::MaxStringLength)
    {
        m_bWriteRefused = TSTrue;
        SetWriteFailed();
        ReportFault("eCArchiveFile::Write", "a string longer than 65535 bytes cannot be stored", __LINE__);
        return 0;
    }
    bTObjArray<bCString> const & arrTable = *m_pStringTable;
    char const * const           pcText   = a_strValue.GetText();
    TSU64 const                  u64Text  = reinterpret_cast<std::uintptr_t>(pcText);
    SStringIndex::SSlot const &  Known    = m_pStringIndex->m_Texts.Find(u64Text, [](TSU32) { return true; });
    if (Known.m_u32IndexPlusOne)
        return bCIOStream::Write(static_cast<TSU16>(Known.m_u32IndexPlusOne - 1));
    TSU64 const                 u64Hash = HashText(pcText, static_cast<std::size_t>(a_strValue.GetLength()));
    SStringIndex::SSlot const & Equal   = m_pStringIndex->m_Strings.Find(
          u64Hash, [&](TSU32 a_u32Index) { return arrTable[static_cast<TSI32>(a_u32Index)] == a_strValue; });
    TSU16 u16Index;
    if (Equal.m_u32IndexPlusOne)
    {
        u16Index = static_cast<TSU16>(Equal.m_u32IndexPlusOne - 1);
    }
    else
    {
        // An index of 16 bits reaches 65,536 strings; a further one would
        // wrap onto another string.
        if (static_cast<TSU32>(m_pStringTable->GetCount()) >= eSArchiveFileFormat::MaxStrings)
        {
            m_bWriteRefused = TSTrue;
            SetWriteFailed();
            ReportFault("eCArchiveFile::Write", "more than 65536 distinct strings cannot be stored", __LINE__);
            return 0;
        }
        u16Index = static_cast<TSU16>(m_pStringTable->GetCount());
        m_pStringTable->Add(a_strValue);
        m_pStringIndex->m_Strings.Add(u64Hash, u16Index);
    }
    // Remembered by the table's own text block, which the caller's string
    // shares when it is a copy.
    TSU64 const u64TableText = reinterpret_cast<std::uintptr_t>((*m_pStringTable)[u16Index].GetText());
    if (!m_pStringIndex->m_Texts.Find(u64TableText, [](TSU32) { return true; }).m_u32IndexPlusOne)
        m_pStringIndex->m_Texts.Add(u64TableText, u16Index);
    return bCIOStream::Write(u16Index);
}

TSI64 eCArchiveFile::GetRemainingSize() const
{
    // Readers ask before every counted read and every framed value: a file
    // read from its block with its length known answers from the two.
    if (m_enuBlock == eEBlock_Reading && m_i64ReadLength >= 0)
    {
        TSI64 const i64Position = m_i64BlockStart + (GetReadWindowNext() - m_pcBlock);
        return m_i64ReadLength > i64Position ? m_i64ReadLength - i64Position : 0;
    }
    return RemainingInFile(*this);
}

TSI64 eCArchiveFile::GetPosition() const
{
    return m_pStream ? GetBlockPosition() : -1;
}

TSBool eCArchiveFile::Seek(TSI64 a_i64Offset, bEStreamSeekMode a_enuMode)
{
    if (!m_pStream)
        return TSFalse;
    TSI64 i64Target = 0;
    switch (a_enuMode)
    {
    case bEStreamSeekMode_Begin:
        i64Target = a_i64Offset;
        break;
    case bEStreamSeekMode_Current:
        i64Target = GetBlockPosition() + a_i64Offset;
        break;
    case bEStreamSeekMode_End:
    {
        FlushBlock();
        TSI64 i64Position = 0;
        if (!m_pStream->SetPosition(a_i64Offset, ERKFileSeek_End) || !m_pStream->GetPosition(i64Position))
            return TSFalse;
        m_i64BlockStart = i64Position;
        return TSTrue;
    }
    default:
        return TSFalse;
    }
    // Inside the block (a size frame patched behind its data, a header read
    // again): only the cursor moves.
    if (m_enuBlock != eEBlock_Empty && i64Target >= m_i64BlockStart &&
        i64Target <= m_i64BlockStart + static_cast<TSI64>(GetBlockFill()))
    {
        SetBlockCursor(static_cast<TSU32>(i64Target - m_i64BlockStart));
        return TSTrue;
    }
    FlushBlock();
    if (!m_pStream->SetPosition(i64Target, ERKFileSeek_Begin))
        return TSFalse;
    m_i64BlockStart = i64Target;
    return TSTrue;
}

// --- the file ----------------------------------------------------------------------------

TSBool eCArchiveFile::IsClosedPhysical() const
{
    bCString const strPath = m_File.GetVirtualFilePath();
    return !m_File.IsOpen() && !strPath.IsEmpty() && strPath[0] != '#';
}

TSU32 eCArchiveFile::GetAttributes() const
{
    if (IsClosedPhysical())
        return CFXPhysicalFileSystem::GetInstance().GetFileAttributesA(m_File.GetVirtualFilePath());
    return m_File.GetAttributes();
}

TSBool eCArchiveFile::TestAttribute(TSU32 a_u32Bit) const
{
    TSU32 const u32Attributes = GetAttributes();
    return u32Attributes != 0xFFFFFFFFu && (u32Attributes & a_u32Bit) != 0;
}

TSBool eCArchiveFile::MatchesMask(TSU32 a_u32Mask) const
{
    TSU32 const u32Attributes = GetAttributes();
    return u32Attributes != 0xFFFFFFFFu && (u32Attributes & a_u32Mask) == a_u32Mask;
}

TSBool eCArchiveFile::Exists() const
{
    return m_File.IsOpen() || GetAttributes() != 0xFFFFFFFFu;
}

TSU64 eCArchiveFile::GetFileSize() const
{
    // A file open for reading only keeps its length: readers ask it for the
    // bytes left before every counted read.
    if (m_i64ReadLength >= 0)
        return static_cast<TSU64>(m_i64ReadLength);
    // Bytes still in the block belong to the file.
    if (m_enuBlock == eEBlock_Writing)
        FlushBlock();
    TSU64 u64Length = 0;
    if (m_pStream && m_pStream != &m_File)
    {
        TSI64 const i64Length = GetStreamLength(*m_pStream);
        u64Length             = i64Length < 0 ? 0 : static_cast<TSU64>(i64Length);
    }
    else if (IsClosedPhysical())
        return CFXPhysicalFileSystem::GetInstance().GetFileSize(m_File.GetVirtualFilePath());
    else
        u64Length = m_File.GetFileSize();
    if (m_pStream && m_u32Access == eEAccess_Read)
        m_i64ReadLength = static_cast<TSI64>(u64Length);
    return u64Length;
}

IRKFileStream2 * eCArchiveFile::GetHandle() const
{
    return m_pStream == &m_File ? m_File.GetStream().GetInterface() : nullptr;
}

TSBool eCArchiveFile::GetModificationTime(bCDateTime & a_Time) const
{
    SRKFileTime  Time{};
    TSBool const bRead =
        IsClosedPhysical()
            ? CFXPhysicalFileSystem::GetInstance().GetFileTimes(m_File.GetVirtualFilePath(), nullptr, &Time, nullptr)
            : m_File.GetModificationTime(Time);
    if (!bRead)
        return TSFalse;
    a_Time.SetDateTime(tagUI_FILETIME{Time.LowDateTime, Time.HighDateTime});
    return TSTrue;
}

bCDateTime eCArchiveFile::GetFileTime() const
{
    bCDateTime Time;
    Time.SetDateTime(static_cast<TSU64>(0));
    GetModificationTime(Time);
    return Time;
}

bCString eCArchiveFile::GetPhysicalFilePath() const
{
    bCString strPath;
    GetPhysicalPath(strPath);
    return strPath;
}

bCString eCArchiveFile::GetPhysicalRootPath() const
{
    bCString const strPath = GetVirtualFilePath();
    if (!strPath.IsEmpty() && strPath[0] != '#')
    {
        bCString strRoot;
        CFXVirtualFileSystem::GetInstance().PathGetRootDirectory(strPath, strRoot);
        return strRoot;
    }
    bCString strRoot = m_File.GetPhysicalRootPath();
    strRoot.Replace('\\', '/');
    return strRoot;
}

TSBool eCArchiveFile::GetPhysicalPath(bCString & a_strOut) const
{
    bCString const strPath = GetVirtualFilePath();
    // A file named by its physical path is its own physical path.
    if (!strPath.IsEmpty() && strPath[0] != '#')
    {
        a_strOut = strPath;
        return TSTrue;
    }
    // Physical paths are given with "/" on this system.
    a_strOut = m_File.GetPhysicalFilePath();
    a_strOut.Replace('\\', '/');
    return !a_strOut.IsEmpty();
}

// --- reports ------------------------------------------------------------------------------

bCString eCArchiveFile::GetReportName() const
{
    bCString const strPath = GetVirtualFilePath();
    return strPath.IsEmpty() ? bCString("<stream>") : strPath;
}

void eCArchiveFile::ReportBroken(char const * a_pcWhat, TSI32 a_iLine)
{
    bCString strText;
    strText.Format("eCArchiveFile::PostOpen - %s. Archive: %s is broken.", a_pcWhat, GetReportName().GetText());
    g_RKReportDataFault(strText.GetText(), g_pcSource, a_iLine);
}

void eCArchiveFile::ReportFault(char const * a_pcFunction, char const * a_pcWhat, TSI32 a_iLine)
{
    bCString strText;
    strText.Format("%s - %s. Archive: %s", a_pcFunction, a_pcWhat, GetReportName().GetText());
    g_RKReportDataFault(strText.GetText(), g_pcSource, a_iLine);
}
