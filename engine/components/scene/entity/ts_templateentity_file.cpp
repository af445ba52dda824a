// The template file: records, headers, content blocks, loading, the lazy
// content read and saving (see ts_templateentity.h for the file's layout).
//
// The header of a record, as written (version 219) and read (210 to 219):
//   u16 version | identifier | bool enabled | bool rendering |
//   bool reserved | [< 215: bool reserved] | bool picking | bool collision |
//   bool ignore processing range (meaningful from 219) | bool helper parent |
//   [>= 214: bool game relevant] | u8 has reference template |
//   [exactly 1: reference identifier] | f32 alpha | [>= 213: f32 view range] |
//   u16 insert type | [< 213: u8 reserved] | name | position | rotation |
//   [< 213: f32, bool reserved] | [< 212: bool reserved] |
//   [< 213: f32 reserved, view range 0] | modification time |
//   [< 213: bool reserved] | [< 217: f32 reserved] | [< 213: two bools] |
//   bool flag 0x10000 | bool flag 0x8000 | bool flag 0x4000 |
//   [>= 211: u8 scale grid] | [>= 218: bool save-game relevant]

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/array/ts_refptrarray.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_boundedistream.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "winframe/ts_memorystream.h"

namespace
{
    char const * const g_pcSource = "engine/components/scene/entity/ts_templateentity";

    constexpr TSU32 g_u32EndMarker = 0xDEADC0DE;
    // The least a record takes: its header version and identifier.
    constexpr TSI64 g_i64MinRecordSize = 2 + 20;
    // The least a content block takes: version, class name, size, marker.
    constexpr TSI64 g_i64MinBlockSize = 2 + 2 + 4 + 4;

    void Report(char const * a_pcText, TSI32 a_iLine)
    {
        bCErrorAdmin::GetInstance().CallFaultError(a_pcText, g_pcSource, a_iLine);
    }

    TSBool Fail(bCIStream & a_Stream, char const * a_pcText, TSI32 a_iLine)
    {
        Report(a_pcText, a_iLine);
        a_Stream.SetFailed();
        return TSFalse;
    }

    // Up to eight bytes that mean nothing any more.
    void ReadIgnored(bCIStream & a_Stream, TSU32 a_u32Bytes)
    {
        TSU8 au8Bytes[8];
        a_Stream.Read(au8Bytes, a_u32Bytes);
    }

    // A count read from the stream that cannot fit the bytes left.
    TSBool CountExceeds(bCIStream & a_Stream, TSU32 a_u32Count, TSI64 a_i64MinSize)
    {
        TSI64 const i64Remaining = a_Stream.GetRemainingSize();
        return i64Remaining >= 0 && static_cast<TSI64>(a_u32Count) * a_i64MinSize > i64Remaining;
    }

    // The beginning of a content block: the set's version, its class name
    // and the size of its data.
    struct SBlockHead
    {
        TSU16    m_u16Version = 0;
        bCString m_strClassName;
        TSU32    m_u32Size = 0;

        // Whether the head arrived and its data fits the bytes left.
        TSBool Read(bCIStream & a_Stream)
        {
            a_Stream.Read(m_u16Version);
            a_Stream.Read(m_strClassName);
            a_Stream.Read(m_u32Size);
            TSI64 const i64Remaining = a_Stream.GetRemainingSize();
            return !a_Stream.IsFailed() && (i64Remaining < 0 || m_u32Size <= i64Remaining);
        }
    };

    // Reads the number of content blocks; false (reported) for a count the
    // bytes left cannot hold.
    TSBool ReadBlockCount(bCIStream & a_Stream, TSU32 & a_u32Count, char const * a_pcCaller,
                          bCString const & a_strTemplate)
    {
        a_u32Count = 0;
        a_Stream.Read(a_u32Count);
        if (!a_Stream.IsFailed() && !CountExceeds(a_Stream, a_u32Count, g_i64MinBlockSize))
            return TSTrue;
        char acText[1024];
        std::snprintf(acText, sizeof(acText), "eCTemplateEntity::%s - the propertyset count of '%.200s' is damaged",
                      a_pcCaller, a_strTemplate.GetText());
        return Fail(a_Stream, acText, __LINE__);
    }

    // Reads the block's end marker; false (reported) when the block could
    // not be read to its end or the marker is wrong.
    TSBool ReadBlockEnd(bCIStream & a_Stream, TSBool a_bRead, SBlockHead const & a_Head, char const * a_pcCaller,
                        bCString const & a_strTemplate)
    {
        TSU32 u32Marker = 0;
        a_Stream.Read(u32Marker);
        if (a_bRead && !a_Stream.IsFailed() && u32Marker == g_u32EndMarker)
            return TSTrue;
        char acText[1024];
        // The reader that only passes blocks over does not name the template.
        if (std::strcmp(a_pcCaller, "ReadSkipData") == 0)
            std::snprintf(acText, sizeof(acText),
                          "eCTemplateEntity::ReadSkipData - illegal block detected. Can\xB4t read propertyset '%.200s' "
                          "(Ver.%d) with size %" PRIu32 ". End block isn\xB4t correct !",
                          a_Head.m_strClassName.GetText(), static_cast<int>(a_Head.m_u16Version), a_Head.m_u32Size);
        else
            std::snprintf(acText, sizeof(acText),
                          "eCTemplateEntity::%s - illegal block detected. Can\xB4t read propertyset '%.200s' of "
                          "entity: %.200s (Ver.%d) with size %" PRIu32 ". End block isn\xB4t correct !",
                          a_pcCaller, a_Head.m_strClassName.GetText(), a_strTemplate.GetText(),
                          static_cast<int>(a_Head.m_u16Version), a_Head.m_u32Size);
        return Fail(a_Stream, acText, __LINE__);
    }

    // The tree below and with the root, depth first in pre-order.
    void ListTree(eCTemplateEntity * a_pRoot, bTPtrArray<eCTemplateEntity *> & a_arrTree)
    {
        a_arrTree.Add(a_pRoot);
        bTPtrArray<eCNode *> arrNodes;
        a_pRoot->CollectChildrenRecursive(arrNodes);
        for (TSI32 i = 0; i < arrNodes.GetCount(); ++i)
            if (eCTemplateEntity * pTemplate = arrNodes[i]->QueryTemplateEntity())
                a_arrTree.Add(pTemplate);
    }

    // The name a file's root is registered under: its name and extension.
    bCString RegistryName(bCString const & a_strPath)
    {
        bCString strTitle;
        bCString strExtension;
        eCArchiveManager::GetInstance().SplitPath(a_strPath, nullptr, &strTitle, &strExtension);
        return strTitle + strExtension;
    }

    // Opens the file and reads the magic, version and record count; false
    // (reported) for a foreign or damaged beginning.
    TSBool OpenTemplateFile(eCArchiveFile & a_File, CFXMemoryStream & a_Content, TSU16 & a_u16Version,
                            TSU32 & a_u32Count)
    {
        // The file is read whole first: its records are read and passed over
        // in many small steps, and each would ask the file system where the
        // file stands.
        if (!a_File.Open(bEArchiveFileAccessMode_Read, TSFalse))
            return TSFalse;
        TSU64 const u64Size = a_File.GetFileSize();
        a_Content.Reserve(static_cast<TSU32>(u64Size < 0xFFFFFFFFu ? u64Size : 0));
        TSU8 au8Chunk[65536];
        for (TSU32 u32Read; (u32Read = a_File.Read(au8Chunk, sizeof(au8Chunk))) > 0;)
            a_Content.Write(au8Chunk, u32Read);
        a_File.Close();
        if (!a_File.OpenFromStream(a_Content, bEArchiveFileAccessMode_Read))
            return TSFalse;
        TSU32 u32Magic1 = 0;
        TSU32 u32Magic2 = 0;
        a_File.Read(u32Magic1);
        a_File.Read(u32Magic2);
        a_File.Read(a_u16Version);
        a_File.Read(a_u32Count);
        char acText[1024];
        if (a_File.IsFailed() || u32Magic1 != eCTemplateEntity::GetMagicCode1() ||
            u32Magic2 != eCTemplateEntity::GetMagicCode2())
        {
            std::snprintf(acText, sizeof(acText), "eCTemplateEntity::Load - '%.300s' is no template file",
                          a_File.GetFilePath().GetText());
            Report(acText, __LINE__);
            return TSFalse;
        }
        if (a_u16Version < eCTemplateEntity::ms_u16OldestVersion || a_u16Version > eCTemplateEntity::ms_u16Version)
        {
            std::snprintf(acText, sizeof(acText),
                          "eCTemplateEntity::Load - the template file '%.300s' has the version %u; versions 210 to "
                          "219 are read",
                          a_File.GetFilePath().GetText(), static_cast<unsigned>(a_u16Version));
            Report(acText, __LINE__);
            return TSFalse;
        }
        if (a_u32Count == 0 || CountExceeds(a_File, a_u32Count, g_i64MinRecordSize))
        {
            std::snprintf(acText, sizeof(acText),
                          "eCTemplateEntity::Load - the template file '%.300s' claims %" PRIu32
                          " records: the file is damaged",
                          a_File.GetFilePath().GetText(), a_u32Count);
            Report(acText, __LINE__);
            return TSFalse;
        }
        return TSTrue;
    }

    // Reads the child links of the records and attaches each child. A link
    // out of range, to the root or the record itself, to a record that has
    // a parent already, a record left without parent, and a tree whose
    // pre-order is not the order of the records are refused.
    TSBool ReadChildLinks(eCArchiveFile & a_File, bTPtrArray<eCTemplateEntity *> & a_arrRecords)
    {
        TSU32 const       u32Count = static_cast<TSU32>(a_arrRecords.GetCount());
        std::vector<bool> arrParented(u32Count, false);
        char              acText[512];
        for (;;)
        {
            TSU32 u32Parent = 0;
            TSU32 u32Child  = 0;
            a_File.Read(u32Parent);
            a_File.Read(u32Child);
            if (a_File.IsFailed())
            {
                std::snprintf(acText, sizeof(acText),
                              "eCTemplateEntity::Load - the child links of '%.300s' end before their end mark",
                              a_File.GetFilePath().GetText());
                return Fail(a_File, acText, __LINE__);
            }
            if (u32Parent == eCTemplateEntity::ms_u32NoLink && u32Child == eCTemplateEntity::ms_u32NoLink)
                break;
            TSBool const bRefused = u32Parent >= u32Count || u32Child >= u32Count || u32Child == 0 ||
                                    u32Parent == u32Child || arrParented[u32Child] ||
                                    !a_arrRecords[u32Parent]->AttachChild(a_arrRecords[u32Child]);
            if (bRefused)
            {
                std::snprintf(acText, sizeof(acText),
                              "eCTemplateEntity::Load - the child link (%" PRIu32 ", %" PRIu32
                              ") of '%.300s' does not fit its %" PRIu32 " records: the file is damaged",
                              u32Parent, u32Child, a_File.GetFilePath().GetText(), u32Count);
                return Fail(a_File, acText, __LINE__);
            }
            arrParented[u32Child] = true;
        }
        bTPtrArray<eCTemplateEntity *> arrTree;
        ListTree(a_arrRecords[0], arrTree);
        TSBool bInOrder = arrTree.GetCount() == a_arrRecords.GetCount();
        for (TSI32 i = 0; bInOrder && i < arrTree.GetCount(); ++i)
            bInOrder = arrTree[i] == a_arrRecords[i];
        if (!bInOrder)
        {
            std::snprintf(acText, sizeof(acText),
                          "eCTemplateEntity::Load - the child links of '%.300s' do not make one tree of its records "
                          "in their order: the file is damaged",
                          a_File.GetFilePath().GetText());
            return Fail(a_File, acText, __LINE__);
        }
        return TSTrue;
    }

    // Drops the templates made for a file that could not be read.
    void DiscardRecords(bTPtrArray<eCTemplateEntity *> & a_arrRecords)
    {
        // Children go with their parents: detach them all first, so that
        // every template dies by its own creation reference.
        for (TSI32 i = a_arrRecords.GetCount() - 1; i >= 0; --i)
        {
            a_arrRecords[i]->AddReference();
            a_arrRecords[i]->RemoveFromParent();
        }
        for (TSI32 i = 0; i < a_arrRecords.GetCount(); ++i)
        {
            a_arrRecords[i]->ReleaseReference();
            a_arrRecords[i]->ReleaseReference();
        }
        a_arrRecords.RemoveAll();
    }
} // namespace

TSU32 eCTemplateEntity::GetMagicCode1()
{
    return 0x53534554; // "TESS"
}

TSU32 eCTemplateEntity::GetMagicCode2()
{
    return 0x50544C45; // "ELTP"
}

bCString eCTemplateEntity::GetFileExt()
{
    return bCString(".tple");
}

bCString eCTemplateEntity::GetFileName() const
{
    eCNode const * const           pRoot     = GetRoot();
    eCTemplateEntity const * const pTemplate = const_cast<eCNode *>(pRoot)->QueryTemplateEntity();
    return pTemplate ? pTemplate->GetName() : GetName();
}

bCString eCTemplateEntity::GetFilePath() const
{
    eCArchiveFile File;
    if (!eCArchiveManager::GetInstance().GetFile(GetFileName(), File))
        return bCString();
    return File.GetFilePath();
}

TSBool eCTemplateEntity::IsReadOnly() const
{
    eCArchiveFile File;
    return eCArchiveManager::GetInstance().GetFile(GetFileName(), File) && File.IsReadOnly();
}

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

void eCTemplateEntity::WriteHeader(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16Version);
    GetID().Write(a_Stream);
    eSEntityFlags const & Flags = GetEntityFlags();
    a_Stream.Write(Flags.Has(eSEntityFlags::ms_u32Enabled));
    a_Stream.Write(Flags.Has(eSEntityFlags::ms_u32RenderingEnabled));
    a_Stream.Write(false); // reserved
    a_Stream.Write(Flags.Has(eSEntityFlags::ms_u32PickingEnabled));
    a_Stream.Write(Flags.Has(eSEntityFlags::ms_u32CollisionEnabled));
    a_Stream.Write(Flags.Has(eSEntityFlags::ms_u32IgnoreProcessingRange));
    a_Stream.Write(static_cast<bool>(m_bHelperParent));
    a_Stream.Write(static_cast<bool>(m_bGameRelevant));
    a_Stream.Write(static_cast<bool>(m_bHasRefTemplate));
    if (m_bHasRefTemplate)
        m_RefTemplateID.Write(a_Stream);
    a_Stream.Write(m_fRenderAlphaValue);
    a_Stream.Write(m_fViewRange);
    a_Stream.Write(static_cast<TSU16>(GetInsertType()));
    a_Stream.Write(GetName());
    m_vecPosition >> a_Stream;
    m_quatRotation >> a_Stream;
    a_Stream.Write(GetDataChangedTimeStamp());
    a_Stream.Write(Flags.Has(eSEntityFlags::ms_u32WorldTreeBoundaryValid));
    a_Stream.Write(Flags.Has(eSEntityFlags::ms_u32WorldNodeBoundaryValid));
    a_Stream.Write(Flags.Has(eSEntityFlags::ms_u32LocalNodeBoundaryValid));
    a_Stream.Write(m_u8ScaleGridPercentage);
    a_Stream.Write(Flags.Has(eSEntityFlags::ms_u32SaveGameRelevant));
}

void eCTemplateEntity::WriteContent(bCOStream & a_Stream)
{
    TSU32 u32Count = 0;
    for (TSI32 i = 0; i < GetPropertySetCount(); ++i)
        if (eCEntityPropertySet * pSet = GetPropertySetAt(i); pSet && pSet->IsPersistable())
            ++u32Count;
    a_Stream.Write(u32Count);
    bCIOStream * const pTwoWay = a_Stream.AsSeekable();
    for (TSI32 i = 0; i < GetPropertySetCount(); ++i)
    {
        eCEntityPropertySet * const pSet = GetPropertySetAt(i);
        if (!pSet || !pSet->IsPersistable())
            continue;
        a_Stream.Write(pSet->GetVersion());
        a_Stream.Write(pSet->GetClassName());
        bCAccessorPropertyObject const Accessor(static_cast<bCObjectBase *>(pSet));
        TSI64 const                    i64SizeAt = pTwoWay ? pTwoWay->GetPosition() : -1;
        if (i64SizeAt >= 0)
        {
            // The size is known once the set is written: a 0 now, the size
            // over it afterwards.
            a_Stream.Write(static_cast<TSU32>(0));
            Accessor.Write(a_Stream);
            TSI64 const i64End = pTwoWay->GetPosition();
            pTwoWay->Seek(i64SizeAt, bEStreamSeekMode_Begin);
            a_Stream.Write(static_cast<TSU32>(i64End - i64SizeAt - 4));
            pTwoWay->Seek(i64End, bEStreamSeekMode_Begin);
        }
        else
        {
            // A one-way stream has no string table of its own: the set is
            // measured in memory.
            bCMemoryStream Data;
            Accessor.Write(Data);
            TSU32 const u32Size = static_cast<TSU32>(Data.GetSize());
            Data.SetPosition(0, bEStreamSeekMode_Begin);
            a_Stream.Write(u32Size);
            if (TSU8 const * pBytes = Data.GetBuffer(u32Size))
                a_Stream.Write(pBytes, u32Size);
        }
        a_Stream.Write(g_u32EndMarker);
    }
}

TSBool eCTemplateEntity::OnWrite(bCOStream & a_Stream)
{
    m_bContentLoaded = TSTrue;
    UpdateAll(TSFalse);
    WriteHeader(a_Stream);
    if (!m_bHasRefTemplate)
        WriteContent(a_Stream);
    return !a_Stream.IsWriteFailed();
}

TSBool eCTemplateEntity::ReadHeader(bCIStream & a_Stream, TSU16 & a_u16Version, TSBool a_bSkipID)
{
    a_u16Version = 0;
    a_Stream.Read(a_u16Version);
    if (a_Stream.IsFailed())
        return Fail(a_Stream, "eCTemplateEntity::ReadHeader - the record ends before its version", __LINE__);
    if (a_u16Version < ms_u16OldestVersion)
    {
        bCErrorAdmin::GetInstance().CallFaultError(
            "eCTemplateEntity::ReadHeader: fatal error: internal fileversion must be >= 210",
            "TSFalse == (a_u16Version >= 210)", g_pcSource, __LINE__);
        a_Stream.SetFailed();
        return TSFalse;
    }
    if (a_u16Version > ms_u16Version)
    {
        char acText[256];
        std::snprintf(acText, sizeof(acText),
                      "eCTemplateEntity::ReadHeader - the record has the version %u, newer than this build reads",
                      static_cast<unsigned>(a_u16Version));
        return Fail(a_Stream, acText, __LINE__);
    }
    TSU16 const  u16Version = a_u16Version;
    bCPropertyID ID;
    ID.Read(a_Stream);
    bool bEnabled = false, bRendering = false, bPicking = false, bCollision = false, bIgnoreRange = false;
    bool bHelper = false, bGameRelevant = m_bGameRelevant;
    a_Stream.Read(bEnabled);
    a_Stream.Read(bRendering);
    ReadIgnored(a_Stream, 1);
    if (u16Version < 215)
        ReadIgnored(a_Stream, 1);
    a_Stream.Read(bPicking);
    a_Stream.Read(bCollision);
    a_Stream.Read(bIgnoreRange);
    a_Stream.Read(bHelper);
    if (u16Version >= 214)
        a_Stream.Read(bGameRelevant);
    TSU8 u8HasRef = 0;
    a_Stream.Read(u8HasRef);
    bCPropertyID RefID;
    if (u8HasRef == 1)
        RefID.Read(a_Stream);
    TSF32 fAlpha     = 1.0f;
    TSF32 fViewRange = m_fViewRange;
    a_Stream.Read(fAlpha);
    if (u16Version >= 213)
        a_Stream.Read(fViewRange);
    TSU16 u16InsertType = 0;
    a_Stream.Read(u16InsertType);
    if (u16Version < 213)
        ReadIgnored(a_Stream, 1);
    bCString strName;
    a_Stream.Read(strName);
    bCVector     vecPosition(0.0f);
    bCQuaternion quatRotation(0.0f, 0.0f, 0.0f, 1.0f);
    vecPosition << a_Stream;
    quatRotation << a_Stream;
    if (u16Version < 213)
        ReadIgnored(a_Stream, 4 + 1);
    if (u16Version < 212)
        ReadIgnored(a_Stream, 1);
    if (u16Version < 213)
    {
        ReadIgnored(a_Stream, 4);
        fViewRange = 0.0f;
    }
    bCDateTime Time;
    a_Stream.Read(Time);
    if (u16Version < 213)
        ReadIgnored(a_Stream, 1);
    if (u16Version < 217)
        ReadIgnored(a_Stream, 4);
    if (u16Version < 213)
        ReadIgnored(a_Stream, 2);
    bool bTreeBoundary = false, bNodeBoundary = false, bLocalBoundary = false;
    a_Stream.Read(bTreeBoundary);
    a_Stream.Read(bNodeBoundary);
    a_Stream.Read(bLocalBoundary);
    TSU8 u8ScaleGrid = m_u8ScaleGridPercentage;
    if (u16Version >= 211)
        a_Stream.Read(u8ScaleGrid);
    bool bSaveGame = GetEntityFlags().Has(eSEntityFlags::ms_u32SaveGameRelevant);
    if (u16Version >= 218)
        a_Stream.Read(bSaveGame);
    if (a_Stream.IsFailed())
        return Fail(a_Stream, "eCTemplateEntity::ReadHeader - the record ends inside its header", __LINE__);

    // Everything arrived: the template takes it.
    TSBool const bWasLoaded = m_bContentLoaded;
    m_bContentLoaded        = TSTrue;
    if (!a_bSkipID)
        SetID(ID);
    eSEntityFlags & Flags = GetEntityFlags();
    Flags.Set(eSEntityFlags::ms_u32Enabled, bEnabled);
    Flags.Set(eSEntityFlags::ms_u32RenderingEnabled, bRendering);
    Flags.Set(eSEntityFlags::ms_u32PickingEnabled, bPicking);
    Flags.Set(eSEntityFlags::ms_u32CollisionEnabled, bCollision);
    // Older writers stored a byte here that meant nothing.
    Flags.Set(eSEntityFlags::ms_u32IgnoreProcessingRange, u16Version >= 219 && bIgnoreRange);
    m_bHelperParent = bHelper;
    m_bGameRelevant = bGameRelevant;
    if (u8HasRef == 1)
        SetRefTemplateID(RefID);
    else
        ClearRefTemplate();
    m_fRenderAlphaValue = fAlpha;
    m_fViewRange        = fViewRange;
    SetInsertType(static_cast<eEInsertType>(u16InsertType & 0xF));
    m_vecPosition = vecPosition;
    quatRotation.Normalize();
    m_quatRotation = quatRotation;
    Flags.Set(eSEntityFlags::ms_u32WorldTreeBoundaryValid, bTreeBoundary);
    Flags.Set(eSEntityFlags::ms_u32WorldNodeBoundaryValid, bNodeBoundary);
    Flags.Set(eSEntityFlags::ms_u32LocalNodeBoundaryValid, bLocalBoundary);
    m_u8ScaleGridPercentage = u8ScaleGrid;
    Flags.Set(eSEntityFlags::ms_u32SaveGameRelevant, bSaveGame);
    if (!a_bSkipID)
        SetName(strName);
    m_bContentLoaded = bWasLoaded;
    SetDataChangedTimeStamp(Time);
    return TSTrue;
}

TSBool eCTemplateEntity::SkipContent(bCIStream & a_Stream, char const * a_pcCaller)
{
    TSU32 u32Count = 0;
    if (!ReadBlockCount(a_Stream, u32Count, a_pcCaller, GetName()))
        return TSFalse;
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        SBlockHead Head;
        TSBool     bSkipped = Head.Read(a_Stream);
        if (bSkipped)
        {
            eCBoundedIStream Window(a_Stream, Head.m_u32Size);
            bSkipped = Window.Finish();
        }
        if (!ReadBlockEnd(a_Stream, bSkipped, Head, a_pcCaller, GetName()))
            return TSFalse;
    }
    return TSTrue;
}

TSBool eCTemplateEntity::ReadSkipData(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    if (!ReadHeader(a_Stream, u16Version, TSFalse))
        return TSFalse;
    return m_bHasRefTemplate || SkipContent(a_Stream, "ReadSkipData");
}

TSBool eCTemplateEntity::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    if (!ReadHeader(a_Stream, u16Version, TSFalse))
        return TSFalse;
    return m_bHasRefTemplate || SkipContent(a_Stream, "OnRead");
}

TSBool eCTemplateEntity::ReadContent(bCIStream & a_Stream, TSU16)
{
    // A content that cannot be read leaves the template without one, to be
    // read again at the next need.
    bCDateTime const Time = GetDataChangedTimeStamp();
    m_bContentLoaded      = TSTrue;
    if (m_bHasRefTemplate)
        return TSTrue;
    RemoveAllPropertySets();
    TSU32 u32Count = 0;
    if (!ReadBlockCount(a_Stream, u32Count, "ReadContent", GetName()))
    {
        m_bContentLoaded = TSFalse;
        return TSFalse;
    }
    bTRefPtrArray<eCEntityPropertySet *> arrKept;
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        SBlockHead Head;
        TSBool     bRead = Head.Read(a_Stream);
        if (bRead)
        {
            // A set of a class this build knows, stored by a class version it
            // reads, is read inside its frame; anything else is passed over.
            bCPropertyObjectTypeBase * const pType = bCPropertyObjectTypeBase::FromName(Head.m_strClassName.GetText());
            bCObjectBase *                   pObject =
                pType && pType->IsDerivedFrom(&eCEntityPropertySet::GetThisType()) ? pType->CreateNewObject() : nullptr;
            eCEntityPropertySet * pSet = nullptr;
            if (pObject && pObject->IsKindOf(&eCEntityPropertySet::GetThisType()))
                pSet = static_cast<eCEntityPropertySet *>(pObject);
            else
                bCObjectBase::DiscardObject(pObject);
            if (pSet && pSet->GetVersion() < Head.m_u16Version)
            {
                pSet->ReleaseReference();
                pSet = nullptr;
            }
            eCBoundedIStream Window(a_Stream, Head.m_u32Size);
            if (pSet)
            {
                bCAccessorPropertyObject Accessor(static_cast<bCObjectBase *>(pSet));
                bRead = Accessor.Read(Window) && !Window.IsFailed();
                if (bRead)
                    arrKept.Add(pSet);
                pSet->ReleaseReference();
            }
            bRead = Window.Finish() && bRead;
        }
        if (!ReadBlockEnd(a_Stream, bRead, Head, "ReadContent", GetName()))
        {
            m_bContentLoaded = TSFalse;
            return TSFalse;
        }
    }
    SetPropertySets(arrKept);
    SetDataChangedTimeStamp(Time);
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

eCTemplateEntity * eCTemplateEntity::Load(bCString const & a_strPath, TSBool a_bReadAll)
{
    bCString const strName = RegistryName(a_strPath);
    if (eCSceneAdmin * pAdmin = eCSceneAdmin::GetInstance())
        if (eCTemplateEntity * pKnown = pAdmin->GetTemplateEntityByName(strName, TSTrue, TSTrue, TSTrue))
        {
            if (a_bReadAll)
                pKnown->ReadAll();
            return pKnown;
        }

    CFXMemoryStream Content;
    eCArchiveFile   File;
    if (!eCArchiveManager::GetInstance().GetFile(a_strPath, File))
        return nullptr;
    TSU16 u16Version = 0;
    TSU32 u32Count   = 0;
    if (!OpenTemplateFile(File, Content, u16Version, u32Count))
        return nullptr;

    bTPtrArray<eCTemplateEntity *> arrRecords;
    TSBool                         bRead = TSTrue;
    for (TSU32 i = 0; bRead && i < u32Count; ++i)
    {
        eCTemplateEntity * const pTemplate = CreateNewEntity();
        if (!pTemplate)
            break;
        arrRecords.Add(pTemplate);
        // One template alone has its content read when it is needed.
        TSU16 u16RecordVersion = 0;
        bRead = u32Count == 1 ? pTemplate->ReadHeader(File, u16RecordVersion, TSFalse) : pTemplate->ReadSkipData(File);
    }
    bRead = bRead && arrRecords.GetCount() == static_cast<TSI32>(u32Count);
    if (bRead && u32Count > 1)
        bRead = ReadChildLinks(File, arrRecords);
    File.Close();
    if (!bRead)
    {
        char acText[1024];
        std::snprintf(acText, sizeof(acText), "eCTemplateEntity::Load - the template file '%.300s' is damaged",
                      File.GetFilePath().GetText());
        Report(acText, __LINE__);
        DiscardRecords(arrRecords);
        return nullptr;
    }
    // Parents hold their children now; the root keeps the reference it was
    // made with.
    for (TSI32 i = 1; i < arrRecords.GetCount(); ++i)
        arrRecords[i]->ReleaseReference();
    eCTemplateEntity * const pRoot = arrRecords[0];
    if (pRoot->GetName() != strName)
        pRoot->SetName(strName);
    if (a_bReadAll)
        pRoot->ReadAll();
    return pRoot;
}

bEResult eCTemplateEntity::ReadAll()
{
    if (m_bContentLoaded)
        return bEResult_Ok;
    if (eCNode * pParent = GetParent())
        if (eCTemplateEntity * pTemplate = pParent->QueryTemplateEntity())
            return pTemplate->ReadAll();
    CFXMemoryStream Content;
    eCArchiveFile   File;
    if (!eCArchiveManager::GetInstance().GetFile(GetFileName(), File))
        return static_cast<bEResult>(3);
    TSU16 u16Version = 0;
    TSU32 u32Count   = 0;
    if (!OpenTemplateFile(File, Content, u16Version, u32Count))
        return bEResult_False;
    bTPtrArray<eCTemplateEntity *> arrTree;
    ListTree(this, arrTree);
    char acText[1024];
    if (static_cast<TSU32>(arrTree.GetCount()) != u32Count)
    {
        std::snprintf(acText, sizeof(acText),
                      "eCTemplateEntity::ReadAll - '%.300s' holds %" PRIu32
                      " records, the loaded tree %d: the file changed since it was loaded",
                      File.GetFilePath().GetText(), u32Count, static_cast<int>(arrTree.GetCount()));
        Report(acText, __LINE__);
        return bEResult_False;
    }
    TSBool bRead = TSTrue;
    for (TSU32 i = 0; bRead && i < u32Count; ++i)
    {
        TSU16 u16RecordVersion = 0;
        bRead =
            arrTree[i]->ReadHeader(File, u16RecordVersion, TSTrue) && arrTree[i]->ReadContent(File, u16RecordVersion);
    }
    File.Close();
    if (!bRead)
    {
        std::snprintf(acText, sizeof(acText), "eCTemplateEntity::ReadAll - the template file '%.300s' is damaged",
                      File.GetFilePath().GetText());
        Report(acText, __LINE__);
        return bEResult_False;
    }
    return bEResult_Ok;
}

bEResult eCTemplateEntity::Save(bCString const & a_strPath)
{
    if (a_strPath.IsEmpty())
        return static_cast<bEResult>(3);
    if (eCNode * pParent = GetParent())
        if (eCTemplateEntity * pTemplate = pParent->QueryTemplateEntity())
            return pTemplate->Save(a_strPath);
    eCArchiveManager & Manager = eCArchiveManager::GetInstance();
    bCString const     strPath = Manager.GetCreatePath(a_strPath);
    if (strPath.IsEmpty())
        return static_cast<bEResult>(10);
    // The file is made in memory and written beside the old one, which it
    // replaces only once it is whole.
    CFXMemoryStream Content;
    eCArchiveFile   File(strPath);
    if (!File.OpenFromStream(Content, bEArchiveFileAccessMode_Write))
        return static_cast<bEResult>(4);
    SetName(File.GetFileName());

    bTPtrArray<eCTemplateEntity *> arrTree;
    ListTree(this, arrTree);
    File.Write(GetMagicCode1());
    File.Write(GetMagicCode2());
    File.Write(GetVersion());
    File.Write(static_cast<TSU32>(arrTree.GetCount()));
    for (TSI32 i = 0; i < arrTree.GetCount(); ++i)
        arrTree[i]->OnWrite(File);
    std::unordered_map<eCNode const *, TSU32> mapRecords;
    for (TSI32 i = 0; i < arrTree.GetCount(); ++i)
        mapRecords.emplace(arrTree[i], static_cast<TSU32>(i));
    for (TSI32 i = 0; i < arrTree.GetCount(); ++i)
        for (eCNode * pChild = arrTree[i]->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
        {
            auto const itChild = mapRecords.find(pChild);
            if (itChild == mapRecords.end())
                continue;
            File.Write(static_cast<TSU32>(i));
            File.Write(itChild->second);
        }
    File.Write(ms_u32NoLink);
    File.Write(ms_u32NoLink);
    if (!File.Close() || !Manager.SaveFile(strPath, Content.GetData(), Content.GetSize()))
        return static_cast<bEResult>(4);
    return bEResult_Ok;
}

bEResult eCTemplateEntity::Save()
{
    eCArchiveFile File;
    if (!eCArchiveManager::GetInstance().GetFile(GetFileName(), File) || !File.Exists())
        return static_cast<bEResult>(10);
    return Save(File.GetFilePath());
}
