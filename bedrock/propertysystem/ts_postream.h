#ifndef TS_POSTREAM_H_INCLUDED
#define TS_POSTREAM_H_INCLUDED

// bCPOStream: the memory stream in which property objects are compiled.
// Out of legacy mode it writes each string as a u16 index into a string
// table, and the main stream writes a file form with the table ahead of
// the body:
//
//   u16 1 | u8 1, u32 count, count strings in full | u32 body size | body
//
// The first property-object stream made while none is main becomes the main
// stream and owns the table and the map from string to index. The static
// members are the documented interface to that table: every stream (the
// temporaries made inside the main one too) reads and writes strings
// through them. Legacy mode (strings in full) is on until the main stream
// reads a file or DisableLegacyMode is called; a stream in forced legacy
// mode always writes strings in full.
//
// The table holds at most 65,536 strings, the reach of a u16 index: a
// further new string is refused (nothing written, the write flag set, a
// fault reported). A stored index outside the table sets the fail flag.
//
// The statics are process-wide and unlocked: property-object streams are
// used on one thread at a time.
//
// bCNullStream counts the bytes written to it and stores none.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/map/ts_stringmap.h"
#include "bedrock/kernel/ts_memorystream.h"

class BEDROCK_EXPORT bCPOStream : public bCMemoryStream
{
public:
    static constexpr TSI32 ms_iMaxStrings = 65536;

public:
    // Becomes the main stream when none is, then Create.
    bCPOStream();
    // A copy has the bytes and the forced-legacy flag; it is never main.
    bCPOStream(bCPOStream const & a_Source);
    bCPOStream & operator=(bCPOStream const & a_Source);
    ~bCPOStream() override;

public:
    using bCMemoryStream::Read;
    using bCMemoryStream::Write;

    // A string in full in (forced) legacy mode, else its u16 table index.
    TSU32 Write(bCString const & a_strValue) override;
    TSU32 Read(bCString & a_strValue) override;

    // When main: the string map to 109 empty buckets. Forced legacy off.
    void Create();
    // When main: gives the table up (legacy mode on again). Forced legacy
    // off; the buffer is freed.
    void Destroy();

    // Main stream only (false otherwise, nothing written): the file form.
    TSBool WriteFile(bCOStream & a_Stream);
    // Main stream only: reads the file form into the table and this
    // stream's buffer, positions it at 0 and turns legacy mode off. False,
    // with the table and the buffer as they were, when not main, when the
    // version is not 1 or when the data is short or corrupt.
    TSBool ReadFile(bCIStream & a_Stream);

    void   ForceLegacyMode() { m_bForcedLegacy = TSTrue; }
    TSBool IsForcedLegacyMode() const { return m_bForcedLegacy; }
    void   Invalidate() { m_bForcedLegacy = TSFalse; }
    TSBool IsMain() const { return m_bMain; }
    // Sets this stream's main flag without touching the statics.
    void FakeMainPOStream(TSBool a_bMain) { m_bMain = a_bMain; }

    static TSBool IsInLegacyMode() { return ms_bLegacyMode; }
    static void   DisableLegacyMode() { ms_bLegacyMode = TSFalse; }
    static void   GetStringList(bTObjArray<bCString> *& a_parrStrings, bTStringValMap<TSI32> *& a_pmapIndices);
    static void   SetStringList(bTObjArray<bCString> * a_parrStrings, bTStringValMap<TSI32> * a_pmapIndices);
    // Empties the map (43 buckets) and the table, when they exist.
    void ClearStringHeaderMap();

    // Changes whenever the table or the map may give a string another index
    // than before (a table read, emptied, replaced or handed out); adding a
    // string leaves it. Writers that remember indices check it.
    static TSU32 GetTableGeneration() { return ms_u32TableGeneration; }
    // The index the table gives a string out of legacy mode, adding it when
    // new: what Write puts into the stream. -1, with the fault reported, when
    // there is no table or it is full.
    static TSI32 IndexString(bCString const & a_strValue);

public:
    static bCPOStream *            ms_pMainPOStream;
    static TSBool                  ms_bLegacyMode;
    static bTObjArray<bCString> *  ms_parrStringList;
    static bTStringValMap<TSI32> * ms_pmapStringSaveHashmap;

private:
    void        ReleaseTable();
    static void TableChanged() { ++ms_u32TableGeneration; }

    static TSU32 ms_u32TableGeneration;

    TSBool m_bMain;
    TSBool m_bForcedLegacy;
    // The table a main stream owns (the statics point at it).
    bTObjArray<bCString> *  m_parrOwnStrings;
    bTStringValMap<TSI32> * m_pmapOwnIndices;
};

class BEDROCK_EXPORT bCNullStream : public bCIOStream
{
public:
    bCNullStream();
    bCNullStream(bCNullStream const &)             = delete;
    bCNullStream & operator=(bCNullStream const &) = delete;
    ~bCNullStream() override;

public:
    using bCIOStream::Read;
    using bCIOStream::Write;

    // Adds the count to the bytes written and returns it.
    TSU32 Write(void const * a_pSource, TSU32 a_u32Count) override;
    // Grows the scratch buffer towards the count (at most 64 KB) and reads
    // nothing: 0.
    TSU32 Read(void * a_pDestination, TSU32 a_u32Count) override;
    // Always 0: nothing is kept, so nothing can be patched.
    TSI64  GetPosition() const override;
    TSBool Seek(TSI64 a_i64Offset, bEStreamSeekMode a_enuMode) override;

    TSU32 GetBytesWritten() const { return m_u32BytesWritten; }
    void  Clear();
    void  ReallocBuffer(TSU32 a_u32Size);

private:
    static constexpr TSU32 ms_u32ScratchLimit = 65536;

    TSU32  m_u32BytesWritten;
    void * m_pScratch;
    TSU32  m_u32ScratchSize;
};

#endif
