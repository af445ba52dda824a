// The template file's fields. The header of a record, as written (version
// 219) and read (210 to 219):
//   u16 version | identifier | bool enabled | bool rendering |
//   bool reserved | [< 215: bool reserved] | bool picking | bool collision |
//   bool ignore processing range (meaningful from 219) | bool helper parent |
//   [>= 214: bool game relevant] | u8 has reference template |
//   [exactly 1: reference identifier] | f32 alpha | [>= 213: f32 view range] |
//   u16 insert type | [< 213: u8 reserved] | name | position | rotation |
//   [< 213: f32, bool reserved] | [< 212: bool reserved] |
//   [< 213: f32 reserved, view range 0] | modification time |
//   [< 213: bool reserved] | [< 217: f32 reserved] | [< 213: two bools] |
//   bool world tree boundary valid | bool world node boundary valid |
//   bool local node boundary valid | [>= 211: u8 scale grid] |
//   [>= 218: bool save-game relevant]

#include "engine/io/archivesystem/ts_templatefile.h"

#include "bedrock/kernel/ts_stream.h"

namespace
{
    // Up to eight bytes that mean nothing any more.
    void ReadIgnoredTemplateBytes(bCIStream & a_Stream, TSU32 a_u32Bytes)
    {
        // Callers pass at most 5 at once; a longer gap needs several calls or a larger buffer,
        // since the count is not checked against these eight bytes.
        TSU8 au8Bytes[8];
        a_Stream.Read(au8Bytes, a_u32Bytes);
    }
} // namespace

// A refusal is told by the return value alone: unlike the record and block readers, this one does
// not call SetFailed, so the caller must stop by itself.
eCTemplateFile::eEFileHead eCTemplateFile::ReadFileHead(bCIStream & a_Stream, TSU16 & a_u16Version, TSU32 & a_u32Count)
{
    TSU32 u32Magic1 = 0;
    TSU32 u32Magic2 = 0;
    a_u16Version    = 0;
    a_u32Count      = 0;
    a_Stream.Read(u32Magic1);
    a_Stream.Read(u32Magic2);
    a_Stream.Read(a_u16Version);
    a_Stream.Read(a_u32Count);
    // The magic is tested before the version and count, because in a foreign file those two
    // numbers mean nothing.
    if (a_Stream.IsFailed() || u32Magic1 != ms_u32MagicCode1 || u32Magic2 != ms_u32MagicCode2)
        return eEFileHead_Foreign;
    if (a_u16Version < ms_u16OldestVersion || a_u16Version > ms_u16Version)
        return eEFileHead_Version;
    // With 22 bytes as the least record, 100 bytes left admit a count of 4 (88 bytes) but refuse 5
    // (110 bytes).
    if (a_u32Count == 0 || CountExceeds(a_Stream, a_u32Count, ms_i64MinRecordSize))
        return eEFileHead_Count;
    return eEFileHead_Ok;
}

// The count precedes the records, so the caller must know it beforehand. A count of 0 is written
// as given, but ReadFileHead refuses such a file.
void eCTemplateFile::WriteFileHead(bCOStream & a_Stream, TSU32 a_u32Count)
{
    a_Stream.Write(ms_u32MagicCode1);
    a_Stream.Write(ms_u32MagicCode2);
    a_Stream.Write(ms_u16Version);
    a_Stream.Write(a_u32Count);
}

eCTemplateFile::eERecordHeader eCTemplateFile::ReadRecordHeader(bCIStream & a_Stream, eSRecordHeader & a_Header)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // Stored before the checks, so that a refused version still reaches the caller's report.
    a_Header.m_u16Version     = u16Version;
    eERecordHeader enuRefused = eERecordHeader_Ok;
    if (a_Stream.IsFailed())
        enuRefused = eERecordHeader_NoVersion;
    else if (u16Version < ms_u16OldestVersion)
        enuRefused = eERecordHeader_TooOld;
    else if (u16Version > ms_u16Version)
        enuRefused = eERecordHeader_TooNew;
    if (enuRefused != eERecordHeader_Ok)
    {
        a_Stream.SetFailed();
        return enuRefused;
    }
    // Read into a copy: a header cut short leaves the caller's as it was.
    eSRecordHeader Header = a_Header;
    Header.m_ID.Read(a_Stream);
    a_Stream.Read(Header.m_bEnabled);
    a_Stream.Read(Header.m_bRenderingEnabled);
    ReadIgnoredTemplateBytes(a_Stream, 1);
    // Versions 210 to 214 hold two reserved bytes in a row here, later ones a single byte.
    if (u16Version < 215)
        ReadIgnoredTemplateBytes(a_Stream, 1);
    a_Stream.Read(Header.m_bPickingEnabled);
    a_Stream.Read(Header.m_bCollisionEnabled);
    a_Stream.Read(Header.m_bIgnoreProcessingRange);
    a_Stream.Read(Header.m_bHelperParent);
    // For 210 to 213 the copy keeps the flag it took over from the caller's header.
    if (u16Version >= 214)
        a_Stream.Read(Header.m_bGameRelevant);
    Header.m_u8HasRefTemplate = 0;
    a_Stream.Read(Header.m_u8HasRefTemplate);
    // Cleared first, so a record without a reference does not keep an identifier left in the
    // caller's header.
    Header.m_RefTemplateID = bCPropertyID();
    // Only the value 1 is followed by an identifier. Reading one for another non-zero value would
    // shift every later field.
    if (Header.m_u8HasRefTemplate == 1)
        Header.m_RefTemplateID.Read(a_Stream);
    Header.m_fRenderAlpha = 1.0f;
    a_Stream.Read(Header.m_fRenderAlpha);
    if (u16Version >= 213)
        a_Stream.Read(Header.m_fViewRange);
    Header.m_u16InsertType = 0;
    a_Stream.Read(Header.m_u16InsertType);
    if (u16Version < 213)
        ReadIgnoredTemplateBytes(a_Stream, 1);
    Header.m_strName.Clear();
    a_Stream.Read(Header.m_strName);
    Header.m_vecPosition  = bCVector(0.0f);
    Header.m_quatRotation = bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
    // For these math types << reads from the stream and >> writes to it, the reverse of the usual
    // C++ stream direction.
    Header.m_vecPosition << a_Stream;
    Header.m_quatRotation << a_Stream;
    if (u16Version < 213)
        ReadIgnoredTemplateBytes(a_Stream, 4 + 1);
    // The gaps stay separate steps in file order, because their version limits differ: between
    // rotation and modification time, version 211 skips 5 + 1 + 4 = 10 bytes, version 212 skips 5
    // + 4 = 9, and 213 onwards none.
    if (u16Version < 212)
        ReadIgnoredTemplateBytes(a_Stream, 1);
    if (u16Version < 213)
    {
        ReadIgnoredTemplateBytes(a_Stream, 4);
        Header.m_fViewRange = 0.0f;
    }
    Header.m_Modified = bCDateTime();
    a_Stream.Read(Header.m_Modified);
    if (u16Version < 213)
        ReadIgnoredTemplateBytes(a_Stream, 1);
    // This limit is 217, not 213: after the modification time, version 212 skips 1 + 4 + 2 = 7
    // bytes, 213 to 216 skip 4, and 217 onwards none.
    if (u16Version < 217)
        ReadIgnoredTemplateBytes(a_Stream, 4);
    if (u16Version < 213)
        ReadIgnoredTemplateBytes(a_Stream, 2);
    a_Stream.Read(Header.m_bWorldTreeBoundaryValid);
    a_Stream.Read(Header.m_bWorldNodeBoundaryValid);
    a_Stream.Read(Header.m_bLocalNodeBoundaryValid);
    if (u16Version >= 211)
        a_Stream.Read(Header.m_u8ScaleGridPercentage);
    if (u16Version >= 218)
        a_Stream.Read(Header.m_bSaveGameRelevant);
    // One test covers all the field reads above; until it passes, nothing but the version has
    // reached a_Header.
    if (a_Stream.IsFailed())
    {
        a_Stream.SetFailed();
        return eERecordHeader_Cut;
    }
    a_Header = Header;
    return eERecordHeader_Ok;
}

// The fields carry no tags or sizes, so their order and widths must match what ReadRecordHeader
// takes for version 219. A field added or moved here needs the same change there, under a new
// version number.
void eCTemplateFile::WriteRecordHeader(bCOStream & a_Stream, eSRecordHeader const & a_Header)
{
    a_Stream.Write(ms_u16Version);
    a_Header.m_ID.Write(a_Stream);
    a_Stream.Write(a_Header.m_bEnabled);
    a_Stream.Write(a_Header.m_bRenderingEnabled);
    a_Stream.Write(false); // reserved
    a_Stream.Write(a_Header.m_bPickingEnabled);
    a_Stream.Write(a_Header.m_bCollisionEnabled);
    a_Stream.Write(a_Header.m_bIgnoreProcessingRange);
    a_Stream.Write(a_Header.m_bHelperParent);
    a_Stream.Write(a_Header.m_bGameRelevant);
    a_Stream.Write(a_Header.m_u8HasRefTemplate);
    // The same exact test as in the reader; the two must agree or the fields after it no longer
    // line up.
    if (a_Header.m_u8HasRefTemplate == 1)
        a_Header.m_RefTemplateID.Write(a_Stream);
    a_Stream.Write(a_Header.m_fRenderAlpha);
    a_Stream.Write(a_Header.m_fViewRange);
    a_Stream.Write(a_Header.m_u16InsertType);
    a_Stream.Write(a_Header.m_strName);
    a_Header.m_vecPosition >> a_Stream;
    a_Header.m_quatRotation >> a_Stream;
    a_Stream.Write(a_Header.m_Modified);
    a_Stream.Write(a_Header.m_bWorldTreeBoundaryValid);
    a_Stream.Write(a_Header.m_bWorldNodeBoundaryValid);
    a_Stream.Write(a_Header.m_bLocalNodeBoundaryValid);
    a_Stream.Write(a_Header.m_u8ScaleGridPercentage);
    a_Stream.Write(a_Header.m_bSaveGameRelevant);
}

TSBool eCTemplateFile::ReadBlockCount(bCIStream & a_Stream, TSU32 & a_u32Count)
{
    a_u32Count = 0;
    a_Stream.Read(a_u32Count);
    // Zero is a valid count here, unlike in the file head. With 12 bytes as the least block, 30
    // bytes left admit 2 blocks and refuse 3.
    if (!a_Stream.IsFailed() && !CountExceeds(a_Stream, a_u32Count, ms_i64MinBlockSize))
        return TSTrue;
    a_Stream.SetFailed();
    return TSFalse;
}

TSBool eCTemplateFile::ReadBlockHead(bCIStream & a_Stream, eSBlockHead & a_Head)
{
    a_Stream.Read(a_Head.m_u16Version);
    a_Stream.Read(a_Head.m_strClassName);
    a_Stream.Read(a_Head.m_u32Size);
    TSI64 const i64Remaining = a_Stream.GetRemainingSize();
    // A negative remaining size means the stream cannot tell, and the size then passes unchecked.
    // The bytes left still include the end marker: with 10 left, a size of 10 passes here and
    // ReadBlockEnd fails later. An oversized claim only returns false; ReadBlock is what fails the
    // stream.
    return !a_Stream.IsFailed() && (i64Remaining < 0 || a_Head.m_u32Size <= i64Remaining);
}

TSBool eCTemplateFile::ReadBlockEnd(bCIStream & a_Stream)
{
    TSU32 u32Marker = 0;
    a_Stream.Read(u32Marker);
    // A wrong marker has still been consumed, and the stream is not marked failed for it.
    return !a_Stream.IsFailed() && u32Marker == ms_u32EndMarker;
}

// After a failure a_arrData may hold part of the data, so its content only counts when the result
// is true.
TSBool eCTemplateFile::ReadBlock(bCIStream & a_Stream, eSBlockHead & a_Head, bTValArray<TSU8> & a_arrData)
{
    a_arrData.RemoveAll();
    TSBool bRead = ReadBlockHead(a_Stream, a_Head);
    if (bRead && a_Head.m_u32Size > 0)
    {
        // The size is known to fit the bytes left (or the stream cannot
        // tell): read in steps, so that a lying size of a stream without a
        // size fails at its end instead of reserving the whole claim.
        constexpr TSU32 u32Step = 65536;
        // A size of 150000 is read as 65536, 65536 and 18928 bytes; the first short part ends the
        // loop.
        for (TSU32 u32Left = a_Head.m_u32Size; bRead && u32Left > 0;)
        {
            TSU32 const u32Part = u32Left < u32Step ? u32Left : u32Step;
            TSI32 const iAt     = a_arrData.GetCount();
            a_arrData.SetCount(iAt + static_cast<TSI32>(u32Part));
            // The array pointer is fetched anew for each part, after SetCount, because growing may
            // move the storage.
            bRead = a_Stream.Read(a_arrData.GetArray() + iAt, u32Part) == u32Part && !a_Stream.IsFailed();
            u32Left -= u32Part;
        }
    }
    // ReadBlockEnd stands on the left so that it runs even after an earlier failure, which still
    // decides the result.
    bRead = ReadBlockEnd(a_Stream) && bRead;
    if (!bRead)
        a_Stream.SetFailed();
    return bRead;
}

// The size is written whether or not data follows, so a null a_pData belongs only with a size of
// 0.
void eCTemplateFile::WriteBlock(bCOStream & a_Stream, TSU16 a_u16Version, bCString const & a_strClassName,
                                TSU8 const * a_pData, TSU32 a_u32Size)
{
    a_Stream.Write(a_u16Version);
    a_Stream.Write(a_strClassName);
    a_Stream.Write(a_u32Size);
    if (a_pData && a_u32Size > 0)
        a_Stream.Write(a_pData, a_u32Size);
    a_Stream.Write(ms_u32EndMarker);
}

TSBool eCTemplateFile::CountExceeds(bCIStream & a_Stream, TSU32 a_u32Count, TSI64 a_i64MinSize)
{
    TSI64 const i64Remaining = a_Stream.GetRemainingSize();
    // The count is widened before multiplying: 0xFFFFFFFF records of 22 bytes need 94489280490,
    // which would wrap in 32 bits and could pass as small. An exact fit is accepted.
    return i64Remaining >= 0 && static_cast<TSI64>(a_u32Count) * a_i64MinSize > i64Remaining;
}

eCTemplateFile::eEChildLink eCTemplateFile::ReadChildLink(bCIStream & a_Stream, TSU32 & a_u32Parent, TSU32 & a_u32Child)
{
    a_u32Parent = 0;
    a_u32Child  = 0;
    a_Stream.Read(a_u32Parent);
    a_Stream.Read(a_u32Child);
    // Tested before the end mark, so that a short read is not taken for a link or a proper end.
    if (a_Stream.IsFailed())
        return eEChildLink_Cut;
    // Both halves must be the mark; a pair with only one of them comes back as a link, for the
    // caller's record check to judge.
    if (a_u32Parent == ms_u32NoLink && a_u32Child == ms_u32NoLink)
        return eEChildLink_End;
    return eEChildLink_Link;
}

void eCTemplateFile::WriteChildLink(bCOStream & a_Stream, TSU32 a_u32Parent, TSU32 a_u32Child)
{
    a_Stream.Write(a_u32Parent);
    a_Stream.Write(a_u32Child);
}

void eCTemplateFile::WriteChildLinksEnd(bCOStream & a_Stream)
{
    // Needed even when there are no links, because the file holds no link count and a reader stops
    // only at this pair.
    WriteChildLink(a_Stream, ms_u32NoLink, ms_u32NoLink);
}
