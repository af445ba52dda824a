// The template file: loading, the lazy content read and saving of template
// trees. The file's fields are read and written by eCTemplateFile
// (engine/io/archivesystem/ts_templatefile.h, which lists the header's
// fields by version); this file makes the templates from them and names the
// file and the template in every fault report.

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
#include "engine/io/archivesystem/ts_templatefile.h"
#include "winframe/ts_memorystream.h"

namespace
{
    // The source name that the fault reports of this code carry; Report passes it on, and the
    // version check in ReadHeader hands it over directly.
    char const * const g_pcSource = "engine/components/scene/entity/ts_templateentity";

    // Both classes declare the version range and the no-link value. A change made in one alone
    // stops the build here, before files could be written by one rule and read by another.
    static_assert(eCTemplateEntity::ms_u16Version == eCTemplateFile::ms_u16Version &&
                      eCTemplateEntity::ms_u16OldestVersion == eCTemplateFile::ms_u16OldestVersion &&
                      eCTemplateEntity::ms_u32NoLink == eCTemplateFile::ms_u32NoLink,
                  "the template entity reads and writes the file's versions");

    // The line is a parameter because __LINE__ would otherwise name this helper: callers pass
    // their own, so the report points at the place that found the fault.
    void Report(char const * a_pcText, TSI32 a_iLine)
    {
        bCErrorAdmin::GetInstance().CallFaultError(a_pcText, g_pcSource, a_iLine);
    }

    // Reports, marks the stream as failed and returns false, so that a reader can leave with a
    // single return statement and whoever holds the stream can still see that the read broke off.
    TSBool Fail(bCIStream & a_Stream, char const * a_pcText, TSI32 a_iLine)
    {
        Report(a_pcText, a_iLine);
        a_Stream.SetFailed();
        return TSFalse;
    }

    typedef eCTemplateFile::eSBlockHead SBlockHead;

    // Reads the number of content blocks; false (reported) for a count the
    // bytes left cannot hold.
    TSBool ReadBlockCount(bCIStream & a_Stream, TSU32 & a_u32Count, char const * a_pcCaller,
                          bCString const & a_strTemplate)
    {
        if (eCTemplateFile::ReadBlockCount(a_Stream, a_u32Count))
            return TSTrue;
        // The precision in the format keeps a long or damaged name from crowding out the rest of
        // the message: at most 200 characters of the template's name go into the 1024 bytes.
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
        // The marker is read before a_bRead is looked at, so a block whose data could not be read
        // still has its marker consumed. Both must be good for the block to count as read, and one
        // message serves either fault.
        TSBool const bEnd = eCTemplateFile::ReadBlockEnd(a_Stream);
        if (a_bRead && bEnd)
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
        // The position in this list is the record number in the file. Save writes the records in
        // this order, ReadChildLinks insists on it when loading, and ReadAll relies on it to pair
        // the loaded templates with the records. Changing the order here would break all three.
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
        // The folder is left out of the name, so "a/x.tple" and "b/x.tple" yield the same registry
        // name, and Load takes the second for the first if that is already known.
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
        // The size serves only to reserve memory. A file of 4 GB or more does not fit the 32-bit
        // argument and reserves nothing; the loop below then lets the memory grow as chunks
        // arrive, until a read returns 0 bytes.
        TSU64 const u64Size = a_File.GetFileSize();
        a_Content.Reserve(static_cast<TSU32>(u64Size < 0xFFFFFFFFu ? u64Size : 0));
        TSU8 au8Chunk[65536];
        for (TSU32 u32Read; (u32Read = a_File.Read(au8Chunk, sizeof(au8Chunk))) > 0;)
            a_Content.Write(au8Chunk, u32Read);
        a_File.Close();
        // The same file object is opened again, now over the bytes in memory. From here on it
        // reads from a_Content, so the caller must keep a_Content alive for as long as it uses
        // a_File. Load and ReadAll declare the content before the file, which makes the file go
        // first on every return.
        if (!a_File.OpenFromStream(a_Content, bEArchiveFileAccessMode_Read))
            return TSFalse;
        // Each of the three refusals below has its own message; with any other result the stream
        // stands behind the head, at the first record, and the version and count are handed to the
        // caller.
        eCTemplateFile::eEFileHead const enuHead = eCTemplateFile::ReadFileHead(a_File, a_u16Version, a_u32Count);
        char                             acText[1024];
        if (enuHead == eCTemplateFile::eEFileHead_Foreign)
        {
            std::snprintf(acText, sizeof(acText), "eCTemplateEntity::Load - '%.300s' is no template file",
                          a_File.GetFilePath().GetText());
            Report(acText, __LINE__);
            return TSFalse;
        }
        if (enuHead == eCTemplateFile::eEFileHead_Version)
        {
            std::snprintf(acText, sizeof(acText),
                          "eCTemplateEntity::Load - the template file '%.300s' has the version %u; versions 210 to "
                          "219 are read",
                          a_File.GetFilePath().GetText(), static_cast<unsigned>(a_u16Version));
            Report(acText, __LINE__);
            return TSFalse;
        }
        if (enuHead == eCTemplateFile::eEFileHead_Count)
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
        // One mark for each record, set once it has been given a parent. A second link to the same
        // child is refused by it, since a template can hang under one parent only.
        TSU32 const       u32Count = static_cast<TSU32>(a_arrRecords.GetCount());
        std::vector<bool> arrParented(u32Count, false);
        char              acText[512];
        for (;;)
        {
            TSU32                             u32Parent = 0;
            TSU32                             u32Child  = 0;
            eCTemplateFile::eEChildLink const enuLink   = eCTemplateFile::ReadChildLink(a_File, u32Parent, u32Child);
            if (enuLink == eCTemplateFile::eEChildLink_Cut)
            {
                std::snprintf(acText, sizeof(acText),
                              "eCTemplateEntity::Load - the child links of '%.300s' end before their end mark",
                              a_File.GetFilePath().GetText());
                return Fail(a_File, acText, __LINE__);
            }
            if (enuLink == eCTemplateFile::eEChildLink_End)
                break;
            // The order of the tests matters. Both numbers are checked against the count before
            // either is used as an index, and AttachChild comes last because it changes the tree.
            // With 3 records, the link (0, 3) is refused by the range, (1, 0) because record 0 is
            // the root, and a second link to record 2 by its mark.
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
        // The links can be valid one by one and still make the wrong tree. With 3 records, the
        // links (0, 2) and (2, 1) give the pre-order 0, 2, 1 and are refused, because ReadAll
        // would later read record 1 into the template of record 2. A record left without a parent
        // is missing from the list, so the counts differ.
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
            // This extra reference keeps the template alive while its parent lets go of it. An
            // attached child holds three references at this point: its creation, its parent's and
            // this one. Detaching leaves two.
            a_arrRecords[i]->AddReference();
            a_arrRecords[i]->RemoveFromParent();
        }
        for (TSI32 i = 0; i < a_arrRecords.GetCount(); ++i)
        {
            // One release is for the reference added above, the other for the one from creation.
            // That one is still there because Load gives up the creation references of the
            // children only after the whole file was read.
            a_arrRecords[i]->ReleaseReference();
            a_arrRecords[i]->ReleaseReference();
        }
        a_arrRecords.RemoveAll();
    }
} // namespace

TSU32 eCTemplateEntity::GetMagicCode1()
{
    return eCTemplateFile::ms_u32MagicCode1;
}

TSU32 eCTemplateEntity::GetMagicCode2()
{
    return eCTemplateFile::ms_u32MagicCode2;
}

bCString eCTemplateEntity::GetFileExt()
{
    return bCString(".tple");
}

// The name of the root is the name of the file, so a template deep in a tree finds the file that
// holds it through its root. Load and Save keep the two equal by naming the root after the file.
// When the root is no template, the template's own name is used.
bCString eCTemplateEntity::GetFileName() const
{
    eCNode const * const           pRoot     = GetRoot();
    eCTemplateEntity const * const pTemplate = const_cast<eCNode *>(pRoot)->QueryTemplateEntity();
    return pTemplate ? pTemplate->GetName() : GetName();
}

// Empty when the archive manager finds no file for the name.
bCString eCTemplateEntity::GetFilePath() const
{
    eCArchiveFile File;
    if (!eCArchiveManager::GetInstance().GetFile(GetFileName(), File))
        return bCString();
    return File.GetFilePath();
}

// False as well when no file is found, so false alone does not tell that there is a file to write
// to.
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
    // The counterpart of ReadHeader: a field added here must be taken over there too, or it is
    // lost on the next load. The entity bits are stored as separate fields, so their positions in
    // the flag word are not part of the file.
    eCTemplateFile::eSRecordHeader Header;
    Header.m_ID                      = GetID();
    eSEntityFlags const & Flags      = GetEntityFlags();
    Header.m_bEnabled                = Flags.Has(eSEntityFlags::ms_u32Enabled);
    Header.m_bRenderingEnabled       = Flags.Has(eSEntityFlags::ms_u32RenderingEnabled);
    Header.m_bPickingEnabled         = Flags.Has(eSEntityFlags::ms_u32PickingEnabled);
    Header.m_bCollisionEnabled       = Flags.Has(eSEntityFlags::ms_u32CollisionEnabled);
    Header.m_bIgnoreProcessingRange  = Flags.Has(eSEntityFlags::ms_u32IgnoreProcessingRange);
    Header.m_bHelperParent           = m_bHelperParent;
    Header.m_bGameRelevant           = m_bGameRelevant;
    // Exactly 1 when there is a reference template, because ReadHeader compares with 1 and clears
    // the reference for any other value.
    Header.m_u8HasRefTemplate        = m_bHasRefTemplate ? 1 : 0;
    Header.m_RefTemplateID           = m_RefTemplateID;
    Header.m_fRenderAlpha            = m_fRenderAlphaValue;
    Header.m_fViewRange              = m_fViewRange;
    Header.m_u16InsertType           = static_cast<TSU16>(GetInsertType());
    Header.m_strName                 = GetName();
    Header.m_vecPosition             = m_vecPosition;
    Header.m_quatRotation            = m_quatRotation;
    Header.m_Modified                = GetDataChangedTimeStamp();
    Header.m_bWorldTreeBoundaryValid = Flags.Has(eSEntityFlags::ms_u32WorldTreeBoundaryValid);
    Header.m_bWorldNodeBoundaryValid = Flags.Has(eSEntityFlags::ms_u32WorldNodeBoundaryValid);
    Header.m_bLocalNodeBoundaryValid = Flags.Has(eSEntityFlags::ms_u32LocalNodeBoundaryValid);
    Header.m_u8ScaleGridPercentage   = m_u8ScaleGridPercentage;
    Header.m_bSaveGameRelevant       = Flags.Has(eSEntityFlags::ms_u32SaveGameRelevant);
    eCTemplateFile::WriteRecordHeader(a_Stream, Header);
}

void eCTemplateEntity::WriteContent(bCOStream & a_Stream)
{
    // The count stands before the blocks, so the sets are gone through twice. Both loops must
    // leave out the same ones, null sets and those not persistable; otherwise the reader would
    // expect more or fewer blocks than follow.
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
        // A block is the set's version, its class name, the size of its data, the data and an end
        // marker. The size lets a reader pass over a class it does not know, and the marker shows
        // whether it arrived at the right place.
        a_Stream.Write(pSet->GetVersion());
        a_Stream.Write(pSet->GetClassName());
        bCAccessorPropertyObject const Accessor(static_cast<bCObjectBase *>(pSet));
        // The position of the size field, or -1 for a stream that cannot seek, which chooses the
        // way through memory below.
        TSI64 const                    i64SizeAt = pTwoWay ? pTwoWay->GetPosition() : -1;
        if (i64SizeAt >= 0)
        {
            // The size is known once the set is written: a 0 now, the size
            // over it afterwards.
            a_Stream.Write(static_cast<TSU32>(0));
            Accessor.Write(a_Stream);
            TSI64 const i64End = pTwoWay->GetPosition();
            pTwoWay->Seek(i64SizeAt, bEStreamSeekMode_Begin);
            // The 4 is the size field itself, which does not count as data. With the field at 100
            // and the end of the set at 164, 164 - 100 - 4 = 60 is stored. The seek afterwards
            // returns to the end, so that the marker follows the data and does not overwrite it.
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
            // Writing left the position behind the data; it goes back to the start so that the
            // bytes are taken from the beginning.
            Data.SetPosition(0, bEStreamSeekMode_Begin);
            a_Stream.Write(u32Size);
            if (TSU8 const * pBytes = Data.GetBuffer(u32Size))
                a_Stream.Write(pBytes, u32Size);
        }
        a_Stream.Write(eCTemplateFile::ms_u32EndMarker);
    }
}

TSBool eCTemplateEntity::OnWrite(bCOStream & a_Stream)
{
    m_bContentLoaded = TSTrue;
    UpdateAll(TSFalse);
    WriteHeader(a_Stream);
    // A template with a reference template is stored as a header alone, without even a block
    // count. ReadSkipData, OnRead and ReadContent make the same test and expect no content then,
    // which keeps the stream in step with the records.
    if (!m_bHasRefTemplate)
        WriteContent(a_Stream);
    return !a_Stream.IsWriteFailed();
}

TSBool eCTemplateEntity::ReadHeader(bCIStream & a_Stream, TSU16 & a_u16Version, TSBool a_bSkipID)
{
    // Fields the record's version lacks keep the template's values.
    eCTemplateFile::eSRecordHeader Header;
    // These four go in before the read, since what the record does not store stays as it was in
    // the structure and is assigned back to the template further down. Without this an older
    // record would reset them to the structure's defaults.
    Header.m_bGameRelevant                       = m_bGameRelevant;
    Header.m_fViewRange                          = m_fViewRange;
    Header.m_u8ScaleGridPercentage               = m_u8ScaleGridPercentage;
    Header.m_bSaveGameRelevant                   = GetEntityFlags().Has(eSEntityFlags::ms_u32SaveGameRelevant);
    eCTemplateFile::eERecordHeader const enuRead = eCTemplateFile::ReadRecordHeader(a_Stream, Header);
    a_u16Version                                 = Header.m_u16Version;
    // Nothing of the template has been changed up to here, so a record that is cut off or has an
    // unsupported version leaves it as it was. Each failure also marks the stream as failed.
    switch (enuRead)
    {
    case eCTemplateFile::eERecordHeader_Ok:
        break;
    case eCTemplateFile::eERecordHeader_NoVersion:
        return Fail(a_Stream, "eCTemplateEntity::ReadHeader - the record ends before its version", __LINE__);
    case eCTemplateFile::eERecordHeader_TooOld:
        bCErrorAdmin::GetInstance().CallFaultError(
            "eCTemplateEntity::ReadHeader: fatal error: internal fileversion must be >= 210",
            "TSFalse == (a_u16Version >= 210)", g_pcSource, __LINE__);
        a_Stream.SetFailed();
        return TSFalse;
    case eCTemplateFile::eERecordHeader_TooNew:
    {
        char acText[256];
        std::snprintf(acText, sizeof(acText),
                      "eCTemplateEntity::ReadHeader - the record has the version %u, newer than this build reads",
                      static_cast<unsigned>(a_u16Version));
        return Fail(a_Stream, acText, __LINE__);
    }
    default:
        return Fail(a_Stream, "eCTemplateEntity::ReadHeader - the record ends inside its header", __LINE__);
    }
    TSU16 const u16Version = a_u16Version;

    // Everything arrived: the template takes it.
    TSBool const bWasLoaded = m_bContentLoaded;
    // The content flag is raised while the setters run and put back afterwards. A ReadAll reached
    // from one of them returns at once, and a template still waiting for its content goes on
    // waiting after its header was read.
    m_bContentLoaded        = TSTrue;
    // ReadAll passes true here, because the templates are already loaded and known by their
    // identifiers and names. Taking the stored name again could also undo the name Load gave the
    // root, and with it the way back to the file.
    if (!a_bSkipID)
        SetID(Header.m_ID);
    eSEntityFlags & Flags = GetEntityFlags();
    Flags.Set(eSEntityFlags::ms_u32Enabled, Header.m_bEnabled);
    Flags.Set(eSEntityFlags::ms_u32RenderingEnabled, Header.m_bRenderingEnabled);
    Flags.Set(eSEntityFlags::ms_u32PickingEnabled, Header.m_bPickingEnabled);
    Flags.Set(eSEntityFlags::ms_u32CollisionEnabled, Header.m_bCollisionEnabled);
    // Older writers stored a byte here that meant nothing.
    Flags.Set(eSEntityFlags::ms_u32IgnoreProcessingRange, u16Version >= 219 && Header.m_bIgnoreProcessingRange);
    m_bHelperParent = Header.m_bHelperParent;
    m_bGameRelevant = Header.m_bGameRelevant;
    if (Header.m_u8HasRefTemplate == 1)
        SetRefTemplateID(Header.m_RefTemplateID);
    else
        ClearRefTemplate();
    m_fRenderAlphaValue = Header.m_fRenderAlpha;
    m_fViewRange        = Header.m_fViewRange;
    // Only the low four bits are taken: a stored 0x12 becomes the insert type 2.
    SetInsertType(static_cast<eEInsertType>(Header.m_u16InsertType & 0xF));
    m_vecPosition  = Header.m_vecPosition;
    m_quatRotation = Header.m_quatRotation;
    m_quatRotation.Normalize();
    Flags.Set(eSEntityFlags::ms_u32WorldTreeBoundaryValid, Header.m_bWorldTreeBoundaryValid);
    Flags.Set(eSEntityFlags::ms_u32WorldNodeBoundaryValid, Header.m_bWorldNodeBoundaryValid);
    Flags.Set(eSEntityFlags::ms_u32LocalNodeBoundaryValid, Header.m_bLocalNodeBoundaryValid);
    m_u8ScaleGridPercentage = Header.m_u8ScaleGridPercentage;
    Flags.Set(eSEntityFlags::ms_u32SaveGameRelevant, Header.m_bSaveGameRelevant);
    if (!a_bSkipID)
        SetName(Header.m_strName);
    m_bContentLoaded = bWasLoaded;
    // Set after all other fields, so that the stored time stands whatever the setters before it
    // did to the time.
    SetDataChangedTimeStamp(Header.m_Modified);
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
        TSBool     bSkipped = eCTemplateFile::ReadBlockHead(a_Stream, Head);
        if (bSkipped)
        {
            // The window covers just the bytes of this set. Finishing it without reading moves the
            // stream past them to the end marker, so no object is made and the class need not be
            // known. Finish fails when the bytes cannot be passed over.
            eCBoundedIStream Window(a_Stream, Head.m_u32Size);
            bSkipped = Window.Finish();
        }
        if (!ReadBlockEnd(a_Stream, bSkipped, Head, a_pcCaller, GetName()))
            return TSFalse;
    }
    return TSTrue;
}

// Takes the header and passes over the content without marking it as loaded. Load uses it for
// files with several records, where the next header can be reached only by stepping over the
// blocks before it.
TSBool eCTemplateEntity::ReadSkipData(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    if (!ReadHeader(a_Stream, u16Version, TSFalse))
        return TSFalse;
    return m_bHasRefTemplate || SkipContent(a_Stream, "ReadSkipData");
}

// The same path as ReadSkipData; the different caller name makes a damaged block report name the
// template as well.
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
    // Raised before the sets are touched, so that a ReadAll reached from the calls below returns
    // at once and does not start a second read. Both failure exits lower it again. A template with
    // a reference template has no content in the file and counts as loaded right away.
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
    // The sets gather here and reach the template only once every block was read. If a later block
    // fails, the array lets go of those read so far and the template receives none of them.
    bTRefPtrArray<eCEntityPropertySet *> arrKept;
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        SBlockHead Head;
        TSBool     bRead = eCTemplateFile::ReadBlockHead(a_Stream, Head);
        if (bRead)
        {
            // A set of a class this build knows, stored by a class version it
            // reads, is read inside its frame; anything else is passed over.
            bCPropertyObjectTypeBase * const pType = bCPropertyObjectTypeBase::FromName(Head.m_strClassName);
            // The type is checked before an object is made, so a name that belongs to some other
            // class creates nothing. The object is then checked again before the cast, and one
            // that is no property set is discarded.
            bCObjectBase *                   pObject =
                pType && pType->IsDerivedFrom(&eCEntityPropertySet::GetThisType()) ? pType->CreateNewObject() : nullptr;
            eCEntityPropertySet * pSet = nullptr;
            if (pObject && pObject->IsKindOf(&eCEntityPropertySet::GetThisType()))
                pSet = static_cast<eCEntityPropertySet *>(pObject);
            else
                bCObjectBase::DiscardObject(pObject);
            // Data stored by a newer class version is not read. With a class at version 3 and a
            // block of version 4 the new set is released and the block passed over, which is no
            // fault: reading goes on with the next block. A set passed over is not kept, so it is
            // also absent when the template is saved again.
            if (pSet && pSet->GetVersion() < Head.m_u16Version)
            {
                pSet->ReleaseReference();
                pSet = nullptr;
            }
            eCBoundedIStream Window(a_Stream, Head.m_u32Size);
            if (pSet)
            {
                bCAccessorPropertyObject Accessor(static_cast<bCObjectBase *>(pSet));
                // The set reads from the window and not from the stream, so it cannot run into the
                // next block even if its data is damaged.
                bRead = Accessor.Read(Window) && !Window.IsFailed();
                if (bRead)
                    arrKept.Add(pSet);
                // Gives up the reference from creation. A set that was kept lives on through the
                // array; one that could not be read ends here.
                pSet->ReleaseReference();
            }
            // Finish stands first so that it runs even after a failed read. It also passes over
            // bytes the set left unread, which puts the stream at the end marker in either case.
            bRead = Window.Finish() && bRead;
        }
        if (!ReadBlockEnd(a_Stream, bRead, Head, "ReadContent", GetName()))
        {
            m_bContentLoaded = TSFalse;
            return TSFalse;
        }
    }
    SetPropertySets(arrKept);
    // Puts back the time saved at the start: reading the content is not a change of the template.
    SetDataChangedTimeStamp(Time);
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

eCTemplateEntity * eCTemplateEntity::Load(bCString const & a_strPath, TSBool a_bReadAll)
{
    // The name is looked up before any file is opened. A template already known is returned as it
    // is, so loading the same file twice does not make a second tree with the same identifiers.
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
        // Leaving the loop early needs no report here: the array then holds fewer templates than
        // the file has records, and the comparison after the loop turns that into a failure.
        if (!pTemplate)
            break;
        arrRecords.Add(pTemplate);
        // One template alone has its content read when it is needed.
        TSU16 u16RecordVersion = 0;
        // A single record has no next header to reach and no child links behind it, so reading can
        // stop after its header. With more records the blocks must be passed over, because the
        // next header and finally the links stand behind them.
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
    // A file may have been renamed since it was saved, and then the name stored in it is out of
    // date. The root takes the name of the file, because ReadAll uses that name to find the file
    // again.
    if (pRoot->GetName() != strName)
        pRoot->SetName(strName);
    // The result of the content read does not change what is returned: the caller gets the tree
    // with its headers either way.
    if (a_bReadAll)
        pRoot->ReadAll();
    return pRoot;
}

// Reads the content of the whole tree, not of one template: a call on a child climbs to the
// topmost template, since the records can only be read from the first one on. The result is 3 when
// the file is not found, and false when it cannot be opened, is damaged or no longer fits the
// tree.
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
    // Records and templates are matched by their position alone, so the counts must agree. If the
    // file has grown from 3 records to 4, the fourth would have no template to go to. The child
    // links are not read again, as the tree already stands.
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
        // The header is read again mainly to bring the stream to the content behind it; its other
        // fields are taken over once more, but the identifier and name are kept. The content must
        // follow directly, while the stream stands at its block count.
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

// Saving a child saves the tree it belongs to, from the topmost template down. The result is 3 for
// an empty path, 10 when no path to create the file at is found, and 4 when the file cannot be
// opened for writing, closed or stored.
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
    // Comes before the records are written, so that the root's header stores the new name and
    // later lookups by name lead to the new file.
    SetName(File.GetFileName());

    bTPtrArray<eCTemplateEntity *> arrTree;
    ListTree(this, arrTree);
    eCTemplateFile::WriteFileHead(File, static_cast<TSU32>(arrTree.GetCount()));
    for (TSI32 i = 0; i < arrTree.GetCount(); ++i)
        arrTree[i]->OnWrite(File);
    // Gives each template its record number, which the links below need to name a child. For a
    // root with the children A and B, where A has a child C, the records are root 0, A 1, C 2 and
    // B 3, and the links written are (0, 1), (0, 3) and (1, 2).
    std::unordered_map<eCNode const *, TSU32> mapRecords;
    for (TSI32 i = 0; i < arrTree.GetCount(); ++i)
        mapRecords.emplace(arrTree[i], static_cast<TSU32>(i));
    for (TSI32 i = 0; i < arrTree.GetCount(); ++i)
        for (eCNode * pChild = arrTree[i]->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
        {
            auto const itChild = mapRecords.find(pChild);
            // A child that is no template has no record and therefore gets no link.
            if (itChild == mapRecords.end())
                continue;
            eCTemplateFile::WriteChildLink(File, static_cast<TSU32>(i), itChild->second);
        }
    // The end mark is written even when there are no links. Without it, loading a file with
    // several records would report that the links end too early.
    eCTemplateFile::WriteChildLinksEnd(File);
    // The file is closed before its bytes are handed over, and a failed close keeps them from
    // being stored, so the old file stays in place.
    if (!File.Close() || !Manager.SaveFile(strPath, Content.GetData(), Content.GetSize()))
        return static_cast<bEResult>(4);
    return bEResult_Ok;
}

// Saves over the file the tree came from, found by the name of the root. The result is 10 when
// there is no such file yet; a new template needs the version that takes a path.
bEResult eCTemplateEntity::Save()
{
    eCArchiveFile File;
    if (!eCArchiveManager::GetInstance().GetFile(GetFileName(), File) || !File.Exists())
        return static_cast<bEResult>(10);
    return Save(File.GetFilePath());
}
