/*
 * Keeps strings in a process-wide table so that a property stream can store a u16 index in place
 * of the text, and saves or loads that table ahead of the stream's body. Streams reach the table
 * through the static pointers, while the main stream owns the objects behind them and deletes them
 * on Destroy. Write and Read choose between full text and index from two flags, the static legacy
 * mode and the per-stream forced one. A file must therefore pass through ReadFile, which fills the
 * table and ends legacy mode, before its body's indices can be resolved. A second, separate stream
 * discards what it receives and counts the bytes.
 */
#include "bedrock/propertysystem/ts_postream.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "bedrock/container/ts_containerstream.h"
#include "bedrock/kernel/ts_erroradmin.h"

bCPOStream *            bCPOStream::ms_pMainPOStream         = nullptr;
TSBool                  bCPOStream::ms_bLegacyMode           = TSTrue;
bTObjArray<bCString> *  bCPOStream::ms_parrStringList        = nullptr;
bTStringValMap<TSI32> * bCPOStream::ms_pmapStringSaveHashmap = nullptr;
// Raised by TableChanged before the table or map is replaced or emptied, so an index remembered
// under an older number must be looked up again.
TSU32                   bCPOStream::ms_u32TableGeneration    = 0;

namespace
{
    char const * const g_pcSource = "bedrock/propertysystem/ts_postream";

    constexpr TSI32 g_iCreateBucketCount = 109;
    constexpr TSI32 g_iClearBucketCount  = 43;
} // namespace

// ---------------------------------------------------------------------------
// bCPOStream
// ---------------------------------------------------------------------------

bCPOStream::bCPOStream()
    : m_bMain(TSFalse), m_bForcedLegacy(TSFalse), m_parrOwnStrings(nullptr), m_pmapOwnIndices(nullptr)
{
    // The first stream built while no main one is registered allocates the table. The statics are
    // set before Create runs because Create reaches the map through them.
    if (!ms_pMainPOStream)
    {
        m_bMain                  = TSTrue;
        ms_pMainPOStream         = this;
        ms_bLegacyMode           = TSTrue;
        m_parrOwnStrings         = new bTObjArray<bCString>;
        m_pmapOwnIndices         = new bTStringValMap<TSI32>;
        ms_parrStringList        = m_parrOwnStrings;
        ms_pmapStringSaveHashmap = m_pmapOwnIndices;
        TableChanged();
    }
    Create();
}

// The own-table pointers start null and the main flag off, so destroying a copy does not delete
// the table of the stream it came from.
bCPOStream::bCPOStream(bCPOStream const & a_Source)
    : bCMemoryStream(a_Source), m_bMain(TSFalse), m_bForcedLegacy(a_Source.m_bForcedLegacy), m_parrOwnStrings(nullptr),
      m_pmapOwnIndices(nullptr)
{
}

// The main flag and the owned table keep their values on the target: a main stream assigned from a
// temporary remains main.
bCPOStream & bCPOStream::operator=(bCPOStream const & a_Source)
{
    if (this != &a_Source)
    {
        bCMemoryStream::operator=(a_Source);
        m_bForcedLegacy = a_Source.m_bForcedLegacy;
    }
    return *this;
}

bCPOStream::~bCPOStream()
{
    Destroy();
}

void bCPOStream::Create()
{
    if (m_bMain && ms_pmapStringSaveHashmap)
    {
        ms_pmapStringSaveHashmap->RemoveAll();
        ms_pmapStringSaveHashmap->SetSize(g_iCreateBucketCount);
        TableChanged();
    }
    m_bForcedLegacy = TSFalse;
}

void bCPOStream::Destroy()
{
    // The main flag stays set afterwards, so the destructor of a stream already destroyed calls
    // ReleaseTable once more. The pointers nulled there turn those deletes into no-ops.
    if (m_bMain)
        ReleaseTable();
    m_bForcedLegacy = TSFalse;
    bCMemoryStream::Destroy();
}

void bCPOStream::ReleaseTable()
{
    TableChanged();
    // A stream flagged through FakeMainPOStream also gets here, but it is not the registered one
    // and must leave the real main stream's statics alone.
    if (ms_pMainPOStream == this)
    {
        ms_pMainPOStream         = nullptr;
        ms_bLegacyMode           = TSTrue;
        ms_parrStringList        = nullptr;
        ms_pmapStringSaveHashmap = nullptr;
    }
    delete m_parrOwnStrings;
    delete m_pmapOwnIndices;
    m_parrOwnStrings = nullptr;
    m_pmapOwnIndices = nullptr;
}

// Looks the string up in the map first and appends it to the array when absent. With three strings
// stored, a new one gets index 3, and asking for it again returns 3 without growing the table.
TSI32 bCPOStream::IndexString(bCString const & a_strValue)
{
    if (!ms_parrStringList || !ms_pmapStringSaveHashmap)
    {
        bCErrorAdmin::GetInstance().CallFaultError("bCPOStream::Write - no string table to index the string in",
                                                   g_pcSource, __LINE__);
        return -1;
    }
    TSI32 iIndex = 0;
    if (!ms_pmapStringSaveHashmap->Lookup(a_strValue, iIndex))
    {
        // Checked before adding: at 65536 entries the last index is 65535, the largest a u16
        // holds.
        if (ms_parrStringList->GetCount() >= ms_iMaxStrings)
        {
            bCErrorAdmin::GetInstance().CallFaultError(
                "bCPOStream::Write - the string table is full (65536 strings): a u16 index cannot name another one",
                g_pcSource, __LINE__);
            return -1;
        }
        ms_parrStringList->Add(a_strValue);
        iIndex = ms_parrStringList->GetCount() - 1;
        ms_pmapStringSaveHashmap->SetAt(a_strValue, iIndex);
    }
    return iIndex;
}

TSU32 bCPOStream::Write(bCString const & a_strValue)
{
    if (ms_bLegacyMode || m_bForcedLegacy)
        return bCMemoryStream::Write(a_strValue);
    TSI32 const iIndex = IndexString(a_strValue);
    // The test must precede the cast, since -1 turned into a u16 would be 65535 and look like a
    // real index.
    if (iIndex < 0)
    {
        SetWriteFailed();
        return 0;
    }
    return bCMemoryStream::Write(static_cast<TSU16>(iIndex));
}

// Nothing in the data says which form was used, so the reader must be in the same mode as the
// writer was. Otherwise a text length would be taken for an index, or the reverse.
TSU32 bCPOStream::Read(bCString & a_strValue)
{
    if (ms_bLegacyMode || m_bForcedLegacy)
        return bCMemoryStream::Read(a_strValue);
    TSU16       u16Index = 0;
    TSU32 const u32Read  = bCMemoryStream::Read(u16Index);
    if (u32Read < sizeof(u16Index))
        return 0;
    // A table of five strings accepts indices 0 to 4.
    if (!ms_parrStringList || u16Index >= ms_parrStringList->GetCount())
    {
        // The string stays as it was; the reader sees the failure.
        SetFailed();
        return 0;
    }
    a_strValue = (*ms_parrStringList)[u16Index];
    return u32Read;
}

// An empty table and a 10-byte body give 2 + 1 + 4 + 4 + 10 = 21 bytes. The stream's own position
// is moved to the start and not restored.
TSBool bCPOStream::WriteFile(bCOStream & a_Stream)
{
    if (!m_bMain)
        return TSFalse;
    a_Stream.Write(static_cast<TSU16>(1));
    TSI32 const iCount = ms_parrStringList ? ms_parrStringList->GetCount() : 0;
    bSContainerStream::WriteHeader(a_Stream, iCount);
    // The qualified call bypasses the virtual override. A bCPOStream as target, out of legacy
    // mode, would otherwise store indices into the very table being saved.
    for (TSI32 i = 0; i < iCount; ++i)
        a_Stream.bCOStream::Write((*ms_parrStringList)[i]); // in full, whatever stream it is
    TSI64 const i64Size = GetSize();
    a_Stream.Write(static_cast<TSU32>(i64Size));
    bCMemoryStream::Seek(0, bEStreamSeekMode_Begin);
    TSU8 const * pBody = GetBuffer(static_cast<TSU32>(i64Size));
    if (i64Size > 0 && (!pBody || a_Stream.Write(pBody, static_cast<TSU32>(i64Size)) != i64Size))
        a_Stream.SetWriteFailed();
    return !a_Stream.IsWriteFailed();
}

// Parses into locals first and touches the shared table after the last byte has arrived, so each
// early return leaves the table as it was.
TSBool bCPOStream::ReadFile(bCIStream & a_Stream)
{
    if (!m_bMain)
        return TSFalse;
    TSU16 u16Version = 0;
    if (a_Stream.Read(u16Version) != sizeof(u16Version) || u16Version != 1)
        return TSFalse;

    // Each string takes at least its u16 length.
    TSI32 iCount = 0;
    if (!bSContainerStream::ReadHeader(a_Stream, 2, iCount))
        return TSFalse;
    if (iCount > ms_iMaxStrings)
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    bTObjArray<bCString> arrStrings;
    if (!bSContainerStream::IsSizeUnknown(a_Stream))
        arrStrings.Reserve(iCount, -1);
    for (TSI32 i = 0; i < iCount; ++i)
    {
        bCString strEntry;
        // Qualified for the same reason as in WriteFile: the table's entries are stored in full,
        // whatever mode the source stream is in.
        a_Stream.bCIStream::Read(strEntry);
        if (a_Stream.IsFailed())
            return TSFalse;
        arrStrings.Add(std::move(strEntry));
    }

    TSU32 u32Size = 0;
    if (a_Stream.Read(u32Size) != sizeof(u32Size))
        return TSFalse;
    TSI64 const i64Remaining = a_Stream.GetRemainingSize();
    // A negative remaining size means unknown and skips this check. A declared size of 500 with
    // 200 bytes left fails here, before a buffer of that size is requested.
    if (i64Remaining >= 0 && static_cast<TSI64>(u32Size) > i64Remaining)
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    // An empty stream takes the body straight into its own block (a short
    // read leaves it empty again); otherwise the body is gathered aside so
    // that a failure leaves the stream's bytes as they were.
    TSBool const   bInPlace = i64Remaining >= 0 && bCMemoryStream::GetSize() == 0;
    bCMemoryStream Body;
    if (bInPlace)
    {
        bCMemoryStream::SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 * pBody = u32Size ? AccessBuffer(u32Size) : nullptr;
        if (u32Size && (!pBody || a_Stream.Read(pBody, u32Size) != u32Size))
        {
            bCMemoryStream::Clear();
            a_Stream.SetFailed();
            return TSFalse;
        }
    }
    else if (i64Remaining >= 0)
    {
        TSU8 * pBody = u32Size ? Body.AccessBuffer(u32Size) : nullptr;
        if (u32Size && (!pBody || a_Stream.Read(pBody, u32Size) != u32Size))
        {
            a_Stream.SetFailed();
            return TSFalse;
        }
    }
    else
    {
        // A stream that cannot tell its size: the body grows as it arrives.
        TSU8 arrPiece[4096];
        // A body of 10000 bytes arrives as 4096, 4096 and 1808, so memory grows with the data
        // received and not with the declared size.
        for (TSU32 u32Left = u32Size; u32Left > 0;)
        {
            TSU32 const u32Piece = u32Left < sizeof(arrPiece) ? u32Left : static_cast<TSU32>(sizeof(arrPiece));
            if (a_Stream.Read(arrPiece, u32Piece) != u32Piece || Body.Write(arrPiece, u32Piece) != u32Piece)
            {
                a_Stream.SetFailed();
                return TSFalse;
            }
            u32Left -= u32Piece;
        }
    }

    // Everything arrived: the table and the body take the new content.
    if (!ms_parrStringList || !ms_pmapStringSaveHashmap)
    {
        if (!m_parrOwnStrings)
            m_parrOwnStrings = new bTObjArray<bCString>;
        if (!m_pmapOwnIndices)
            m_pmapOwnIndices = new bTStringValMap<TSI32>;
        ms_parrStringList        = m_parrOwnStrings;
        ms_pmapStringSaveHashmap = m_pmapOwnIndices;
    }
    TableChanged();
    ms_parrStringList->Swap(arrStrings);
    ms_pmapStringSaveHashmap->RemoveAll();
    // The first occurrence wins for duplicates: from "a", "b", "a" the map holds a=0 and b=1,
    // while a stored index 2 still reads as "a" from the array.
    for (TSI32 i = 0; i < ms_parrStringList->GetCount(); ++i)
        if (!ms_pmapStringSaveHashmap->Contains((*ms_parrStringList)[i]))
            ms_pmapStringSaveHashmap->SetAt((*ms_parrStringList)[i], i);
    if (bInPlace)
    {
        // As a stream assigned from a new one: version and flags afresh.
        SetStreamVersion(0);
        ClearFailed();
        ClearWriteFailed();
    }
    else
        bCMemoryStream::operator=(Body);
    bCMemoryStream::Seek(0, bEStreamSeekMode_Begin);
    // Turned off last, once the table can resolve the body's indices.
    ms_bLegacyMode = TSFalse;
    return TSTrue;
}

void bCPOStream::GetStringList(bTObjArray<bCString> *& a_parrStrings, bTStringValMap<TSI32> *& a_pmapIndices)
{
    // The caller may change them.
    TableChanged();
    a_parrStrings = ms_parrStringList;
    a_pmapIndices = ms_pmapStringSaveHashmap;
}

// Just the pointers are swapped: nothing is deleted here, and the main stream still holds the
// table it allocated.
void bCPOStream::SetStringList(bTObjArray<bCString> * a_parrStrings, bTStringValMap<TSI32> * a_pmapIndices)
{
    TableChanged();
    ms_parrStringList        = a_parrStrings;
    ms_pmapStringSaveHashmap = a_pmapIndices;
}

// Array and map are emptied together, so the next string indexed gets 0 in both.
void bCPOStream::ClearStringHeaderMap()
{
    TableChanged();
    if (ms_pmapStringSaveHashmap)
    {
        ms_pmapStringSaveHashmap->RemoveAll();
        ms_pmapStringSaveHashmap->SetSize(g_iClearBucketCount);
    }
    if (ms_parrStringList)
        ms_parrStringList->RemoveAll();
}

// ---------------------------------------------------------------------------
// bCNullStream
// ---------------------------------------------------------------------------

bCNullStream::bCNullStream() : m_u32BytesWritten(0), m_pScratch(nullptr), m_u32ScratchSize(0) {}

bCNullStream::~bCNullStream()
{
    Clear();
}

// The source pointer is not touched. The 32-bit sum wraps to zero past 4294967295.
TSU32 bCNullStream::Write(void const *, TSU32 a_u32Count)
{
    m_u32BytesWritten += a_u32Count;
    return a_u32Count;
}

// A request for 100 bytes grows the block to 100, one for 1000000 to 65536; both return 0, which a
// caller sees as a short read.
TSU32 bCNullStream::Read(void *, TSU32 a_u32Count)
{
    // The scratch block is never filled: a count from untrusted data must
    // not make it large.
    ReallocBuffer(a_u32Count < ms_u32ScratchLimit ? a_u32Count : ms_u32ScratchLimit);
    return 0;
}

TSI64 bCNullStream::GetPosition() const
{
    return 0;
}

TSBool bCNullStream::Seek(TSI64, bEStreamSeekMode)
{
    return TSFalse;
}

// Leaves the object ready for reuse: with pointer and size reset together, the next ReallocBuffer
// allocates afresh.
void bCNullStream::Clear()
{
    m_u32BytesWritten = 0;
    std::free(m_pScratch);
    m_pScratch       = nullptr;
    m_u32ScratchSize = 0;
}

void bCNullStream::ReallocBuffer(TSU32 a_u32Size)
{
    if (a_u32Size <= m_u32ScratchSize)
        return;
    // The result goes through a local because a failed realloc leaves the old block allocated;
    // overwriting the member with null would leak it.
    void * pScratch = std::realloc(m_pScratch, a_u32Size);
    if (!pScratch)
        return;
    m_pScratch       = pScratch;
    m_u32ScratchSize = a_u32Size;
}
