// The header bundles of a resource cache and the maintenance operations
// that keep bundles and compiled files current.
//
// A bundle is an engine archive file (header and string table) whose body is
// "GH04", a record count and the records: the data revision, the resource as
// a property-object record, its name, data size, raw and compiled file times.
// Reading registers every resource Unloaded without opening its compiled
// file. A damaged bundle is reported and keeps the records read before the
// damage; a name met again replaces the idle resource of that name, so each
// name is registered once and the later record is the one kept.
//
// Writing builds the whole bundle in memory and replaces the old file only
// when everything was written, so a failed write never destroys a good
// bundle; the bundle then stays dirty. The writer and the maintenance
// operations are tools' work: nothing in a game run reaches them.

#include "engine/components/resource/ts_resourcecache2.h"

#include "archivist/ts_node.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"
#include "engine/io/archivesystem/ts_archivefileformat.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "winframe/ts_memorystream.h"
#include "winframe/ts_virtualfilesystem.h"

#include <memory>
#include <vector>

namespace
{
    constexpr TSU32 s_u32BundleMagic = 0x34304847; // "GH04"
    // Far beyond any bundle (20,000 headers take about 1.5 MB).
    constexpr TSU32 s_u32MaxBundleSize = 1u << 30;

    void ReportBundle(bCString const & a_strPath, char const * a_pcWhat, TSI32 a_iLine)
    {
        g_RKReportDataFault(
            bCString::GetFormattedString("Engine: resource header bundle \"%s\" %s", a_strPath.GetText(), a_pcWhat)
                .GetText(),
            "engine/components/resource/ts_resourcecache2_bundles", a_iLine);
    }

    bool ContainsNoCase(bCString const & a_strText, bCString const & a_strPart)
    {
        return a_strPart.IsEmpty() || a_strText.FindNoCase(a_strPart.GetText()) >= 0;
    }

    bool ReadFileTime(bCIStream & a_Stream, SRKFileTime & a_Time)
    {
        a_Stream.Read(a_Time.LowDateTime);
        a_Stream.Read(a_Time.HighDateTime);
        return !a_Stream.IsFailed();
    }

    void WriteFileTime(bCOStream & a_Stream, SRKFileTime const & a_Time)
    {
        a_Stream.Write(a_Time.LowDateTime);
        a_Stream.Write(a_Time.HighDateTime);
    }

    struct SObjectDeleter
    {
        void operator()(bCObjectBase * a_pObject) const { delete a_pObject; }
    };
} // namespace

// --- reading -------------------------------------------------------------------------------

void eCResourceCache2::LoadResources()
{
    for (TSI32 i = 0; i < m_arrBundles.GetCount(); ++i)
        LoadResources(m_arrBundles[i]);
}

bool eCResourceCache2::RegisterBundleResource(eCResource2 * a_pResource)
{
    eCResource2 * pEarlier = FindResourceA(a_pResource->m_strName);
    if (pEarlier)
    {
        // Data in memory, a read on its way, a lock or a prefetch request
        // that will call back with it: the resource is in use and stays; the
        // record is dropped.
        if (pEarlier->IsLocked() || IsPrefetchRequested(pEarlier) ||
            (pEarlier->m_enuState != eEResourceState_Unloaded && pEarlier->m_enuState != eEResourceState_Failed))
            return false;
        ForgetReads(pEarlier);
        UnregisterResource(pEarlier);
        delete pEarlier;
    }
    RegisterResource(a_pResource);
    return true;
}

void eCResourceCache2::LoadResources(SCompiledFile & a_Bundle)
{
    // The bundle is read into memory whole first: its records are read a
    // few bytes at a time.
    CFXMemoryStream Bytes;
    {
        eCArchiveFile Source;
        if (!eCArchiveManager::GetInstance().GetFile(a_Bundle.m_strBundlePath, Source) || !Source.IsValid() ||
            !Source.Open(bEArchiveFileAccessMode_Read, TSFalse))
            return;
        TSU64 const u64Size = Source.GetFileSize();
        if (u64Size > s_u32MaxBundleSize)
        {
            ReportBundle(a_Bundle.m_strBundlePath, "is too large to be a header bundle", __LINE__);
            return;
        }
        Bytes.Reserve(static_cast<TSU32>(u64Size));
        std::vector<TSU8> arrChunk(1 << 16);
        TSU32             u32Read = 0;
        while ((u32Read = Source.Read(arrChunk.data(), static_cast<TSU32>(arrChunk.size()))) > 0)
            Bytes.Write(arrChunk.data(), u32Read);
        if (Source.IsFailed() || Bytes.GetSize() != u64Size)
        {
            ReportBundle(a_Bundle.m_strBundlePath, "cannot be read", __LINE__);
            return;
        }
    }
    eCArchiveFile File(a_Bundle.m_strBundlePath);
    if (!File.OpenFromStream(Bytes, bEArchiveFileAccessMode_Read, TSTrue))
        return;
    // The body ends where the string table begins: a record that runs on
    // into the table is cut, whatever its bytes would read as.
    TSI64 i64BodyEnd = static_cast<TSI64>(File.GetFileSize());
    if (!File.IsInLegacyMode())
    {
        TSU32 u32Trailer = 0;
        File.Seek(eSArchiveFileFormat::TrailerOffsetAt, bEStreamSeekMode_Begin);
        File.Read(u32Trailer);
        File.Seek(eSArchiveFileFormat::HeaderSize, bEStreamSeekMode_Begin);
        i64BodyEnd = u32Trailer;
    }
    TSU32 u32Magic = 0;
    TSU32 u32Count = 0;
    File.Read(u32Magic);
    if (File.IsFailed() || u32Magic != s_u32BundleMagic)
    {
        ReportBundle(a_Bundle.m_strBundlePath, "is no header bundle: its magic is not \"GH04\"", __LINE__);
        return;
    }
    File.Read(u32Count);
    // Records are read one by one as the file holds them: the count only
    // says when to stop, and nothing is allocated by it.
    for (TSU32 u32Record = 0; u32Record < u32Count; ++u32Record)
    {
        if (File.GetPosition() >= i64BodyEnd)
        {
            ReportBundle(a_Bundle.m_strBundlePath, "holds fewer records than its count", __LINE__);
            return;
        }
        TSU32 u32Revision = 0;
        File.Read(u32Revision);
        bCPropertyObjectTypeBase * pType = File.IsFailed() ? nullptr : eCResource2::ReadResourceClass(File);
        if (!pType)
        {
            ReportBundle(a_Bundle.m_strBundlePath,
                         File.IsFailed() ? "ends before its last record" : "holds a record that is no resource",
                         __LINE__);
            return;
        }
        std::unique_ptr<bCObjectBase, SObjectDeleter> pObject(pType->ReadNewObject(File));
        if (!pObject || File.IsFailed() || File.GetPosition() > i64BodyEnd)
        {
            ReportBundle(a_Bundle.m_strBundlePath, "holds a resource record that cannot be read", __LINE__);
            return;
        }
        eCResource2 * pResource = static_cast<eCResource2 *>(pObject.get());
        File.Read(pResource->m_strName);
        File.Read(pResource->m_u32DataSize);
        ReadFileTime(File, pResource->m_RawFileTime);
        ReadFileTime(File, pResource->m_CompiledFileTime);
        if (File.IsFailed() || File.GetPosition() > i64BodyEnd)
        {
            ReportBundle(a_Bundle.m_strBundlePath, "ends inside a record", __LINE__);
            return;
        }
        pResource->m_pCache   = this;
        pResource->m_enuState = eEResourceState_Unloaded;
        if (RegisterBundleResource(pResource))
            pObject.release();
    }
    a_Bundle.m_bDirty = false;
}

// --- writing -------------------------------------------------------------------------------

bool eCResourceCache2::IsHeaderDirty() const
{
    for (TSI32 i = 0; i < m_arrBundles.GetCount(); ++i)
        if (m_arrBundles[i].m_bDirty)
            return true;
    return false;
}

void eCResourceCache2::SaveResources(bool a_bOnlyDirty)
{
    if (a_bOnlyDirty && !IsHeaderDirty())
        return;
    bTValArray<SFetchedResource> arrResources;
    arrResources.Reserve(static_cast<TSI32>(m_u32HashedCount));
    for (TSU32 u32Bucket = 0; u32Bucket < BucketCount; ++u32Bucket)
        for (eCResource2 * pResource = m_apBuckets[u32Bucket]; pResource; pResource = pResource->m_pHashNext)
            if (pResource->m_enuState != eEResourceState_Failed)
                arrResources.Add(SFetchedResource{pResource, false});
    CFXVirtualFileSystem const & System = CFXVirtualFileSystem::GetInstance();
    for (TSI32 i = 0; i < m_arrBundles.GetCount(); ++i)
    {
        SCompiledFile & Bundle = m_arrBundles[i];
        // A bundle left alone takes none of the resources, so a later bundle
        // whose filter matches them too writes them.
        if (!a_bOnlyDirty || Bundle.m_bDirty || !System.PathExists(Bundle.m_strBundlePath))
            SaveResources(Bundle, arrResources);
    }
}

bool eCResourceCache2::SaveResources(SCompiledFile & a_Bundle, bTValArray<SFetchedResource> & a_arrResources)
{
    bCString strFilter = a_Bundle.m_strPathFilter;
    strFilter.ToLower();
    strFilter.Replace("raw", "compiled");

    CFXMemoryStream Content;
    eCArchiveFile   File(a_Bundle.m_strBundlePath);
    if (!File.OpenFromStream(Content, bEArchiveFileAccessMode_Write, TSTrue))
        return false;
    File.Write(s_u32BundleMagic);
    TSI64 const i64CountPosition = File.GetPosition();
    File.Write(static_cast<TSU32>(0));

    bTValArray<TSI32> arrTaken;
    for (TSI32 i = 0; i < a_arrResources.GetCount(); ++i)
    {
        SFetchedResource & Entry = a_arrResources[i];
        if (Entry.m_bWritten)
            continue;
        eCResource2 * pResource = Entry.m_pResource;
        if (!strFilter.IsEmpty() && !ContainsNoCase(pResource->GetFilePath(), strFilter))
            continue;
        File.Write(pResource->GetDataRevision());
        bCPropertyObjectTypeBase::WriteObject(File, pResource);
        File.Write(pResource->m_strName);
        File.Write(pResource->m_u32DataSize);
        WriteFileTime(File, pResource->m_RawFileTime);
        WriteFileTime(File, pResource->m_CompiledFileTime);
        Entry.m_bWritten = true;
        arrTaken.Add(i);
    }

    TSI64 const i64End = File.GetPosition();
    File.Seek(i64CountPosition, bEStreamSeekMode_Begin);
    File.Write(static_cast<TSU32>(arrTaken.GetCount()));
    File.Seek(i64End, bEStreamSeekMode_Begin);
    bool const bWritten = File.Close() && eCArchiveManager::GetInstance().SaveFile(
                                              a_Bundle.m_strBundlePath, Content.GetData(), Content.GetSize());
    if (!bWritten)
    {
        ReportBundle(a_Bundle.m_strBundlePath, "could not be written; the old bundle is kept", __LINE__);
        for (TSI32 i = 0; i < arrTaken.GetCount(); ++i)
            a_arrResources[arrTaken[i]].m_bWritten = false;
        return false;
    }
    a_Bundle.m_bDirty = false;
    return true;
}

// --- maintenance ---------------------------------------------------------------------------

void eCResourceCache2::MarkBundles(bCString const & a_strPath)
{
    for (TSI32 i = 0; i < m_arrBundles.GetCount(); ++i)
    {
        SCompiledFile & Bundle = m_arrBundles[i];
        if (!Bundle.m_bDirty && ContainsNoCase(a_strPath, Bundle.m_strPathFilter))
            Bundle.m_bDirty = true;
    }
}

void eCResourceCache2::InitResource(IRKFileSystemNode2 * a_pNode)
{
    if (!a_pNode)
        return;
    bCString strTitle, strExtension;
    if (!CFXVirtualFileSystem::GetInstance().SplitVirtualPath(a_pNode->GetName(), nullptr, nullptr, &strTitle,
                                                              &strExtension))
        return;
    SRKFileTime NodeTime = {};
    a_pNode->GetLastWriteTime(NodeTime);

    eCResource2 * pResource = FindResourceA(strTitle);
    if (!pResource)
    {
        RequestResource(strTitle);
    }
    else if (pResource->m_enuState != eEResourceState_Failed)
    {
        if (pResource->m_enuState != eEResourceState_Unloaded || !IsRawExt(strExtension) ||
            g_RKIsEqualFileTime(NodeTime, pResource->m_RawFileTime))
            return;
        LoadResource(pResource);
    }
    else if (IsCompiledExt(strExtension) && g_RKIsEqualFileTime(NodeTime, pResource->m_CompiledFileTime))
    {
        pResource->m_enuState = eEResourceState_Unloaded;
        return;
    }
    else
    {
        LoadResource(pResource);
    }
    MarkBundles(a_pNode->GetPath());
}

void eCResourceCache2::VerifyResources()
{
    for (TSU32 u32Bucket = 0; u32Bucket < BucketCount; ++u32Bucket)
    {
        for (eCResource2 * pResource = m_apBuckets[u32Bucket]; pResource; pResource = pResource->m_pHashNext)
        {
            if (pResource->GetFileState() != eEResourceFileState_RevisionMismatch)
                continue;
            if (pResource->m_enuState == eEResourceState_Unloaded || pResource->m_enuState == eEResourceState_Pending)
                LoadData(pResource, pResource->m_strName + m_strCompiledExt);
            else if (pResource->m_enuState == eEResourceState_Loaded)
                CacheResource(pResource);
            if (pResource->m_enuState != eEResourceState_Loaded)
                continue;
            pResource->SaveAs(pResource->GetFilePath(), false);
            ++m_u32Frame;
        }
    }
}

bool eCResourceCache2::ImportResource(eCResource2 * a_pResource)
{
    // A Static resource's data belongs to its caller.
    if (!a_pResource || a_pResource->IsStatic())
        return false;
    bool bImported = false;
    for (TSI32 i = 0; i < m_arrRawExts.GetCount() && !bImported; ++i)
        bImported = a_pResource->Import(m_arrRawExts[i]);
    // What the import built is dropped; loaded data leaves the cache's list
    // and budget with it, and a read of the old file still on its way is
    // dropped when it arrives.
    if (bImported)
        ForgetReads(a_pResource);
    if (a_pResource->m_enuState == eEResourceState_Loaded)
        FlushResource(a_pResource);
    else
        a_pResource->UnloadData();
    if (bImported)
        a_pResource->m_enuState = eEResourceState_Unloaded;
    return bImported;
}
