#ifndef TS_TEMPLATEFILE_H_INCLUDED
#define TS_TEMPLATEFILE_H_INCLUDED

// eCTemplateFile: the fields of the template file (".tple") read and written
// one by one, without the entities they describe, so that a tool reads and
// writes the file with the format readers alone; the template entity
// (engine/components/scene/entity/ts_templateentity.h) makes its trees with
// it.
//
// The file, little-endian: "TESSELTP" as two u32, the u16 version (219
// written, 210 to 219 read), the u32 record count, one record per template
// (root first, then depth first in pre-order), then the child links as
// (u32 parent record, u32 child record) pairs ending with (0xFFFFFFFF,
// 0xFFFFFFFF). A record is its header (eSRecordHeader, the fields each
// version holds are listed in ts_templatefile.cpp) and, unless it refers to
// another template, its content: u32 block count, then per component a
// block "u16 version | class name | u32 size | the data | u32 0xDEADC0DE".
//
// The readers answer what they found and fail the stream on damage; they
// report nothing, because only the caller knows the file and the template
// to name in the fault report. Counts and sizes larger than the bytes left
// in the stream are refused before anything is made for them.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_datetime.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine_export.h"

class bCIStream;
class bCOStream;

class ENGINE_EXPORT eCTemplateFile
{
public:
    static constexpr TSU32 ms_u32MagicCode1    = 0x53534554; // "TESS"
    static constexpr TSU32 ms_u32MagicCode2    = 0x50544C45; // "ELTP"
    static constexpr TSU16 ms_u16Version       = 219;
    static constexpr TSU16 ms_u16OldestVersion = 210;
    // The end of the child links.
    static constexpr TSU32 ms_u32NoLink = 0xFFFFFFFF;
    // The end of a content block.
    static constexpr TSU32 ms_u32EndMarker = 0xDEADC0DE;
    // The least a record takes (its version and identifier) and the least a
    // content block takes (version, class name, size, marker).
    static constexpr TSI64 ms_i64MinRecordSize = 2 + 20;
    static constexpr TSI64 ms_i64MinBlockSize  = 2 + 2 + 4 + 4;

    enum eEFileHead : TSI32
    {
        eEFileHead_Ok      = 0,
        eEFileHead_Foreign = 1, // short, or not "TESSELTP"
        eEFileHead_Version = 2, // outside 210 to 219
        eEFileHead_Count   = 3  // no record, or more than the bytes left hold
    };

    enum eERecordHeader : TSI32
    {
        eERecordHeader_Ok        = 0,
        eERecordHeader_NoVersion = 1, // the stream ends before the version
        eERecordHeader_TooOld    = 2, // below 210
        eERecordHeader_TooNew    = 3, // above 219
        eERecordHeader_Cut       = 4  // the stream ends inside the header
    };

    enum eEChildLink : TSI32
    {
        eEChildLink_Link = 0,
        eEChildLink_End  = 1, // the end mark
        eEChildLink_Cut  = 2  // the stream ends before the end mark
    };

    // A record's header as the file holds it. Fields a version lacks keep
    // the value the caller put in before the read (the game-relevant flag
    // before 214, the scale grid before 211, the save-game flag before
    // 218); the view range of a record older than 213 reads as 0, the
    // ignore-processing-range flag only counts from 219.
    struct eSRecordHeader
    {
        TSU16        m_u16Version = ms_u16Version;
        bCPropertyID m_ID;
        bool         m_bEnabled               = false;
        bool         m_bRenderingEnabled      = false;
        bool         m_bPickingEnabled        = false;
        bool         m_bCollisionEnabled      = false;
        bool         m_bIgnoreProcessingRange = false;
        bool         m_bHelperParent          = false;
        bool         m_bGameRelevant          = false;
        // 1: the record refers to the template m_RefTemplateID and carries
        // no content of its own.
        TSU8         m_u8HasRefTemplate = 0;
        bCPropertyID m_RefTemplateID;
        TSF32        m_fRenderAlpha  = 1.0f;
        TSF32        m_fViewRange    = 0.0f;
        TSU16        m_u16InsertType = 0;
        bCString     m_strName;
        bCVector     m_vecPosition  = bCVector(0.0f);
        bCQuaternion m_quatRotation = bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
        bCDateTime   m_Modified;
        bool         m_bWorldTreeBoundaryValid = false;
        bool         m_bWorldNodeBoundaryValid = false;
        bool         m_bLocalNodeBoundaryValid = false;
        TSU8         m_u8ScaleGridPercentage   = 0;
        bool         m_bSaveGameRelevant       = false;
    };

    // The beginning of a content block: the component's version, its class
    // name and the size of its data.
    struct eSBlockHead
    {
        TSU16    m_u16Version = 0;
        bCString m_strClassName;
        TSU32    m_u32Size = 0;
    };

public:
    // --- the file's head -------------------------------------------------------------------
    // Magic, version and record count. The version and count are given
    // back as read whatever the answer.
    static eEFileHead ReadFileHead(bCIStream & a_Stream, TSU16 & a_u16Version, TSU32 & a_u32Count);
    // Magic, version 219 and the count.
    static void WriteFileHead(bCOStream & a_Stream, TSU32 a_u32Count);

    // --- records ---------------------------------------------------------------------------
    // Reads a header; anything but eERecordHeader_Ok fails the stream, and
    // a_Header then holds only the version (for the caller's report).
    static eERecordHeader ReadRecordHeader(bCIStream & a_Stream, eSRecordHeader & a_Header);
    // Writes a header in the form of version 219, whatever m_u16Version
    // says; the reference identifier only when m_u8HasRefTemplate is 1.
    static void WriteRecordHeader(bCOStream & a_Stream, eSRecordHeader const & a_Header);

    // --- content blocks --------------------------------------------------------------------
    // The block count; false (stream failed when it was short) for a count
    // the bytes left cannot hold.
    static TSBool ReadBlockCount(bCIStream & a_Stream, TSU32 & a_u32Count);
    // The head; false for a short stream or a size beyond the bytes left.
    static TSBool ReadBlockHead(bCIStream & a_Stream, eSBlockHead & a_Head);
    // The end marker; false for a short stream or a wrong marker.
    static TSBool ReadBlockEnd(bCIStream & a_Stream);
    // A whole block: head, data and end marker; false (stream failed) when
    // any of them is damaged.
    static TSBool ReadBlock(bCIStream & a_Stream, eSBlockHead & a_Head, bTValArray<TSU8> & a_arrData);
    // A whole block with the data's size in its head.
    static void WriteBlock(bCOStream & a_Stream, TSU16 a_u16Version, bCString const & a_strClassName,
                           TSU8 const * a_pData, TSU32 a_u32Size);
    // A count that cannot fit the bytes left when each entry takes at least
    // a_i64MinSize bytes (never for a stream that does not know its size).
    static TSBool CountExceeds(bCIStream & a_Stream, TSU32 a_u32Count, TSI64 a_i64MinSize);

    // --- child links -----------------------------------------------------------------------
    // One link or the end mark; whether the records named exist is the
    // caller's to check.
    static eEChildLink ReadChildLink(bCIStream & a_Stream, TSU32 & a_u32Parent, TSU32 & a_u32Child);
    static void        WriteChildLink(bCOStream & a_Stream, TSU32 a_u32Parent, TSU32 a_u32Child);
    static void        WriteChildLinksEnd(bCOStream & a_Stream);
};

#endif
