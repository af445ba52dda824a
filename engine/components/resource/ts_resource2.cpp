/*
 * Reads and writes compiled resource files, which hold a fixed-size header, a property block with
 * the object's record and a data block in the derived class's own form. Load takes in the header
 * and the properties, LoadData the data block; both can first compare the header with the class's
 * revision and the raw file's time. Import and SaveAs fill an output stream and hand it to Save,
 * which assembles the file in memory before storing it. Requests for data go to the cache in
 * m_pCache, and the virtual hooks here are defaults for derived classes to replace.
 */
#include "engine/components/resource/ts_resource2.h"

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/resource/ts_resourcecache2.h"
#include "engine/components/resource/ts_resourcefile.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "winframe/ts_virtualfile.h"
#include "winframe/ts_virtualfilesystem.h"

#include <memory>

TS_IMPLEMENT_PROPERTYOBJECT(eCResource2, bCObjectBase)

namespace
{
    struct SObjectDeleter
    {
        void operator()(bCObjectBase * a_pObject) const { delete a_pObject; }
    };
} // namespace

eCResource2::eCResource2() = default;

// Reads a record head at the stream's position and gives its type, or null when the head is
// unreadable, the class is unknown or it does not derive from eCResource2. The position moves on,
// so a caller that wants the object itself must go back to the start of the record, as Load does.
bCPropertyObjectTypeBase * eCResource2::ReadResourceClass(bCIStream & a_Stream)
{
    bCString strClass;
    if (!bCPropertyObjectTypeBase::ReadRecordHead(a_Stream, strClass))
        return nullptr;
    bCPropertyObjectTypeBase * pType = bCPropertyObjectTypeBase::FromName(strClass.GetText());
    return pType && pType->IsKindOf(&eCResource2::GetThisType()) ? pType : nullptr;
}

eCResource2::eCResource2(eCResource2 const & a_Source) : bCObjectBase(a_Source)
{
    CopyMembers(a_Source);
}

eCResource2 & eCResource2::operator=(eCResource2 const & a_Source)
{
    if (this == &a_Source)
        return *this;
    bCObjectBase::operator=(a_Source);
    CopyMembers(a_Source);
    return *this;
}

// The copy constructor and the assignment both rely on this list, so a new member is copied by
// either only once it is added here.
void eCResource2::CopyMembers(eCResource2 const & a_Source)
{
    m_pHashNext        = a_Source.m_pHashNext;
    m_pOlder           = a_Source.m_pOlder;
    m_pNewer           = a_Source.m_pNewer;
    m_u32CacheFrame    = a_Source.m_u32CacheFrame;
    m_u32LockCount     = a_Source.m_u32LockCount;
    m_u32DataSize      = a_Source.m_u32DataSize;
    m_u32CachedSize    = a_Source.m_u32CachedSize;
    m_pCache           = a_Source.m_pCache;
    m_enuState         = a_Source.m_enuState;
    m_strName          = a_Source.m_strName;
    m_RawFileTime      = a_Source.m_RawFileTime;
    m_CompiledFileTime = a_Source.m_CompiledFileTime;
}

eCResource2::~eCResource2() = default;

bCString eCResource2::GetCompiledExt() const
{
    return GetClassCompiledExt();
}

// Doing nothing is a valid answer, because CalculateFootprint fills both values before it calls
// this hook.
void eCResource2::OnCalculateFootprint(TSU32 &, TSU32 &) const {}

// Each Query method answers null here, and a derived class overrides the one of its kind to return
// itself, as eCMotionResource2 does with QueryMotion. Callers thus get a typed pointer without a
// cast and must expect null.
eCImageResource2 * eCResource2::QueryImage()
{
    return nullptr;
}

eCMaterialResource2 * eCResource2::QueryMaterial()
{
    return nullptr;
}

eCMeshResource2 * eCResource2::QueryMesh()
{
    return nullptr;
}

eCMotionResource2 * eCResource2::QueryMotion()
{
    return nullptr;
}

eCMotionActorResource2 * eCResource2::QueryMotionActor()
{
    return nullptr;
}

eCSoundResource2 * eCResource2::QuerySound()
{
    return nullptr;
}

eCSpeedTreeResource2 * eCResource2::QuerySpeedTree()
{
    return nullptr;
}

eCCollisionMeshResource2 * eCResource2::QueryCollisionMesh()
{
    return nullptr;
}

TSU32 eCResource2::GetDataRevision() const
{
    return GetClassDataRevision();
}

// False is the answer of a class without a raw form; a class that can be imported has to override
// this.
bool eCResource2::OnImportData(eCResourceInputStream2 &, eCResourceOutputStream2 &)
{
    return false;
}

bool eCResource2::OnLoadData(eCResourceInputStream2 &)
{
    return false;
}

void eCResource2::OnSaveData(eCResourceOutputStream2 &) {}

void eCResource2::OnPrefetchData(TSI32) {}

void eCResource2::OnUnloadData() {}

void eCResource2::GetDependencies(bTObjArray<bCString> &, bTObjArray<bCString> &, bTObjArray<eCTemplateEntityProxy> &)
{
}

TSU32 eCResource2::Lock()
{
    return ++m_u32LockCount;
}

TSU32 eCResource2::Unlock()
{
    // The count stops at 0, so an Unlock without a matching Lock does not wrap round to
    // 0xFFFFFFFF.
    if (m_u32LockCount != 0)
        --m_u32LockCount;
    return m_u32LockCount;
}

bCString eCResource2::GetFileName() const
{
    // Without this test a nameless resource would answer with the bare extension. With a name, a
    // motion called "walk" gives "walk._xmot".
    if (m_strName.IsEmpty())
        return bCString();
    return m_strName + GetCompiledExt();
}

bCString eCResource2::GetFilePath() const
{
    bCString strPath;
    bCString strName = GetFileName();
    // An empty path stands for both a missing name and a file the virtual file system does not
    // know; Save and UpdateCompiledTime depend on that.
    if (strName.IsEmpty() || !CFXVirtualFileSystem::GetInstance().LookupCachedVirtualPath(strName, strPath))
        return bCString();
    return strPath;
}

bCString eCResource2::GetPassiveName() const
{
    TSI32 const iPassive = m_strName.Find('%');
    // The result keeps the percent sign: "wood%old" gives "%old". A name without the sign, or one
    // that starts with it, has no passive part.
    if (iPassive <= 0)
        return bCString();
    return m_strName.Mid(iPassive);
}

void eCResource2::CalculateFootprint(TSU32 & a_u32Data, TSU32 & a_u32Overhead) const
{
    a_u32Data     = m_u32DataSize;
    // The overhead is a flat 60 plus the length of the name, so a name of 20 characters gives 80.
    // Both values are set before the hook, which may then change them.
    a_u32Overhead = static_cast<TSU32>(m_strName.GetLength()) + 60;
    OnCalculateFootprint(a_u32Data, a_u32Overhead);
}

eEResourceState eCResource2::RequestData(eEResourceLoadMode a_enuMode)
{
    // A resource that belongs to no cache cannot fetch its data this way, and the request fails at
    // once.
    return m_pCache ? m_pCache->RequestData(this, a_enuMode) : eEResourceState_Failed;
}

eEResourceState eCResource2::PrefetchData(TSI32 a_iParam, eFResourcePrefetchCallback a_pfnCallback,
                                          eEResourceLoadMode a_enuMode)
{
    return m_pCache ? m_pCache->PrefetchData(this, a_iParam, a_pfnCallback, a_enuMode) : eEResourceState_Failed;
}

void eCResource2::Reload()
{
    if (m_pCache)
        m_pCache->ReloadResource(this);
}

// --- reading ------------------------------------------------------------------------------

eEResourceFileState eCResource2::CheckHeader(eSResourceFileHeader const & a_Header) const
{
    // The revision comes first because it needs no file access; a file of another revision is
    // reported as such even when its raw file is missing too.
    if (a_Header.m_u32DataRevision != GetDataRevision())
        return eEResourceFileState_RevisionMismatch;
    // A file saved without a raw extension, as SaveAs does, has no source to be compared with and
    // counts as up to date.
    if (!a_Header.HasRawExtension())
        return eEResourceFileState_Ok;
    CFXVirtualFileSystem & System = CFXVirtualFileSystem::GetInstance();
    bCString               strRawPath;
    SRKFileTime            RawTime = {};
    if (!System.LookupCachedVirtualPath(m_strName + a_Header.GetRawExtension(), strRawPath) ||
        !System.GetFileTimes(strRawPath, nullptr, &RawTime, nullptr))
        return eEResourceFileState_RawFileMissing;
    // Any difference counts, so a raw file replaced by an older one also makes the compiled file
    // outdated.
    if (!g_RKIsEqualFileTime(RawTime, a_Header.m_RawTime))
        return eEResourceFileState_FileOutdated;
    return eEResourceFileState_Ok;
}

eEResourceFileState eCResource2::ReadFileHeader(bCString & a_strPath, CFXVirtualFile & a_File,
                                                eSResourceFileHeader & a_Header) const
{
    bCString const strName = GetFileName();
    if (strName.IsEmpty() || !CFXVirtualFileSystem::GetInstance().LookupCachedVirtualPath(strName, a_strPath))
        return eEResourceFileState_FileMissing;
    // On success the file stays open in the caller's object, so that Load can read on from the
    // same file; the path is handed back for its fault reports.
    a_File = CFXVirtualFile(a_strPath);
    if (!a_File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80))
        return eEResourceFileState_FileMissing;
    // The zeros stand in for whatever a short file does not deliver, so no undefined bytes are
    // decoded.
    TSU8 au8Bytes[eSResourceFileHeader::Size] = {};
    a_File.Read(au8Bytes, eSResourceFileHeader::Size);
    a_Header.Decode(au8Bytes, eSResourceFileHeader::Size);
    // Only the magic is tested here. The revision and the raw time are left to CheckHeader and the
    // block ranges to Validate.
    if (a_Header.m_u32Magic != eSResourceFileHeader::Magic)
        return eEResourceFileState_VersionMismatch;
    return eEResourceFileState_Ok;
}

void eCResource2::ReportInvalid(bCString const & a_strPath, char const * a_pcWhat) const
{
    g_RKReportDataFault(bCString::GetFormattedString("Engine: compiled resource file \"%s\" is invalid: %s",
                                                     a_strPath.GetText(), a_pcWhat)
                            .GetText(),
                        "engine/components/resource/ts_resource2", __LINE__);
}

eEResourceFileState eCResource2::Load(bool a_bCheck)
{
    // The file is opened once: the header, then both blocks from it.
    bCString             strPath;
    CFXVirtualFile       File;
    eSResourceFileHeader Header;
    eEResourceFileState  enuState = ReadFileHeader(strPath, File, Header);
    if (enuState != eEResourceFileState_Ok)
        return enuState;
    // With a_bCheck false, a file of another revision or with a changed raw file is still read.
    // The check comes before Validate, so an outdated file is not reported as invalid.
    if (a_bCheck && (enuState = CheckHeader(Header)) != eEResourceFileState_Ok)
        return enuState;
    // This has to precede any use of the header's offsets and sizes, since the property size
    // decides how much memory is asked for below.
    if (Header.Validate(File.GetFileSize()) != eEResourceFileState_Ok)
    {
        ReportInvalid(strPath, "its blocks do not lie inside the file");
        return eEResourceFileState_FileInvalid;
    }
    // The whole property block, read first into a fresh object, so a cut or
    // foreign block leaves this one as it was.
    bCMemoryStream Block;
    TSU8 *         pBlock = Block.AccessBuffer(Header.m_u32PropertySize);
    if (!pBlock || !File.SetPosition(Header.m_u32PropertyOffset, ERKFileSeek_Begin) ||
        File.Read(pBlock, Header.m_u32PropertySize) != Header.m_u32PropertySize)
    {
        ReportInvalid(strPath, "its property block cannot be read");
        return eEResourceFileState_FileInvalid;
    }
    // The record must name a class derived from the resource base (reading
    // would accept any base of the object's own class, even one that is no
    // resource at all).
    Block.SetPosition(0, bEStreamSeekMode_Begin);
    if (!ReadResourceClass(Block))
    {
        ReportInvalid(strPath, "its property block names no resource class");
        return eEResourceFileState_FileInvalid;
    }
    std::unique_ptr<bCObjectBase, SObjectDeleter> pFresh(GetObjectType()->CreateNewObject());
    // Each reader moves the position, so the block is rewound before this trial read and again
    // before the final one.
    Block.SetPosition(0, bEStreamSeekMode_Begin);
    if (!pFresh || !bCPropertyObjectTypeBase::ReadObject(Block, *pFresh) || Block.IsFailed())
    {
        ReportInvalid(strPath, "its property block holds no object of the resource's class");
        return eEResourceFileState_FileInvalid;
    }
    Block.SetPosition(0, bEStreamSeekMode_Begin);
    // The fresh object has just accepted the same bytes, so this read now fills the resource
    // itself.
    if (!bCPropertyObjectTypeBase::ReadObject(Block, *this))
        return eEResourceFileState_FileInvalid;
    // The size is known from here on, although the data block has not been read; that is the task
    // of LoadData.
    m_u32DataSize = Header.m_u32DataSize;
    m_RawFileTime = Header.m_RawTime;
    UpdateCompiledTime();
    return eEResourceFileState_Ok;
}

eEResourceFileState eCResource2::LoadData(CFXVirtualFile & a_File, bool a_bCheck)
{
    TSU8 au8Bytes[eSResourceFileHeader::Size] = {};
    // The header is read anew from the start of the file handed in, so nothing depends on an
    // earlier Load or on where the file's position was.
    a_File.SetPosition(0, ERKFileSeek_Begin);
    a_File.Read(au8Bytes, eSResourceFileHeader::Size);
    eSResourceFileHeader Header;
    Header.Decode(au8Bytes, eSResourceFileHeader::Size);
    if (Header.m_u32Magic != eSResourceFileHeader::Magic)
        return eEResourceFileState_VersionMismatch;
    eEResourceFileState enuState = eEResourceFileState_Ok;
    if (a_bCheck && (enuState = CheckHeader(Header)) != eEResourceFileState_Ok)
        return enuState;
    if (Header.Validate(a_File.GetFileSize()) != eEResourceFileState_Ok)
    {
        ReportInvalid(a_File.GetVirtualFilePath(), "its blocks do not lie inside the file");
        return eEResourceFileState_FileInvalid;
    }
    // The stream covers only the data block. It carries the file's revision along, so a class can
    // still refuse a foreign one when a_bCheck is false, as eCMotionResource2::OnLoadData does.
    eCResourceInputStream2 Data(a_File, Header.m_u32DataOffset, Header.m_u32DataSize, Header.m_u32DataRevision);
    if (!Data.GetBuffer() || !LoadData(Data))
        return eEResourceFileState_FileInvalid;
    return eEResourceFileState_Ok;
}

eEResourceFileState eCResource2::GetFileState() const
{
    bCString             strPath;
    CFXVirtualFile       File;
    eSResourceFileHeader Header;
    eEResourceFileState  enuState = ReadFileHeader(strPath, File, Header);
    if (enuState != eEResourceFileState_Ok)
        return enuState;
    // The comparison needs only the decoded header, so the file is not kept open while the raw
    // file is looked up.
    File.Close();
    return CheckHeader(Header);
}

void eCResource2::UpdateCompiledTime()
{
    bCString    strPath = GetFilePath();
    SRKFileTime Time    = {};
    // If the path or its time cannot be found, the time stored earlier stays.
    if (!strPath.IsEmpty() && CFXVirtualFileSystem::GetInstance().GetFileTimes(strPath, nullptr, &Time, nullptr))
        m_CompiledFileTime = Time;
}

// --- writing ------------------------------------------------------------------------------

bool eCResource2::Save(bCString const & a_strPath, bCString const & a_strRawExtension, SRKFileTime const & a_RawTime,
                       eCResourceOutputStream2 & a_Data, bCMemoryStream * a_pFile)
{
    bCMemoryStream   Own;
    // A caller that passes a stream gets the bytes of the whole file in it; otherwise a local one
    // serves. It is cleared first, because the offsets below are positions counted from its start.
    bCMemoryStream & File = a_pFile ? *a_pFile : Own;
    File.Clear();
    eSResourceFileHeader Header;
    if (!Header.SetRawExtension(a_strRawExtension) || a_strPath.IsEmpty())
        return false;
    // A writer that refused its block (or a write that failed) marks the
    // stream: what it holds is not the resource's data.
    if (a_Data.IsWriteFailed())
        return false;
    TSU32 const u32DataSize = static_cast<TSU32>(a_Data.GetSize());
    // Writing has left the position at the end, so it goes back before the buffer is taken.
    a_Data.SetPosition(0, bEStreamSeekMode_Begin);
    TSU8 const * pData = a_Data.GetBuffer(u32DataSize);
    // An empty data block is refused here, before anything is assembled.
    if (u32DataSize == 0 || !pData)
        return false;

    // The whole file is assembled here and replaces the old one only once
    // it is complete.
    TSU8 const au8Zero[eSResourceFileHeader::Size] = {};
    // This holds the header's place: the offsets are known only after both blocks are written, and
    // the real header then overwrites these zeros.
    File.Write(au8Zero, eSResourceFileHeader::Size);
    TSU32 const u32PropertyOffset = static_cast<TSU32>(File.GetPosition());
    bCPropertyObjectTypeBase::WriteObject(File, this);
    TSU32 const u32DataOffset = static_cast<TSU32>(File.GetPosition());
    if (File.Write(pData, u32DataSize) != u32DataSize)
        return false;
    TSU32 const u32End = static_cast<TSU32>(File.GetPosition());

    Header.m_u32Magic          = eSResourceFileHeader::Magic;
    Header.m_u32DataRevision   = GetDataRevision();
    Header.m_u32PropertyOffset = u32PropertyOffset;
    // The sizes come from the positions around each block: if the properties start at 200 and the
    // data at 300, the property size is 100, however much WriteObject wrote.
    Header.m_u32PropertySize   = u32DataOffset - u32PropertyOffset;
    Header.m_u32DataOffset     = u32DataOffset;
    Header.m_u32DataSize       = u32End - u32DataOffset;
    Header.m_RawTime           = a_RawTime;
    if (Header.m_u32DataSize == 0 || Header.m_u32DataSize != u32DataSize)
        return false;
    TSU8 au8Header[eSResourceFileHeader::Size];
    Header.Encode(au8Header);
    File.SetPosition(0, bEStreamSeekMode_Begin);
    File.Write(au8Header, eSResourceFileHeader::Size);
    // The position stands behind the header at this point, so it is rewound for the buffer to
    // cover the whole file up to u32End.
    File.SetPosition(0, bEStreamSeekMode_Begin);
    TSU8 const * pFile = File.GetBuffer(u32End);
    // Compiled files are shared by every program on the volume: two runs at
    // once may compile the same raw file.
    if (!pFile || !eCArchiveManager::GetInstance().SaveSharedFile(a_strPath, pFile, u32End))
        return false;

    // The resource's own size and times change only after the file is stored, so a failed save
    // leaves them alone.
    m_u32DataSize = Header.m_u32DataSize;
    m_RawFileTime = a_RawTime;
    UpdateCompiledTime();
    return true;
}

bool eCResource2::Save()
{
    // No refresh is asked for, since the file was written from this very object. When the resource
    // has no known file, the path is empty and Save refuses it.
    return SaveAs(GetFilePath(), false);
}

bool eCResource2::SaveCopyAs(bCString const & a_strPath)
{
    return SaveAs(a_strPath, true);
}

bool eCResource2::SaveCopyAs(bCString const & a_strPath, bCMemoryStream & a_Written)
{
    return SaveAs(a_strPath, true, &a_Written);
}

bool eCResource2::SaveAs(bCString const & a_strPath, bool a_bReload, bCMemoryStream * a_pFile)
{
    eCResourceOutputStream2 Data;
    SaveData(Data);
    SRKFileTime Now = {};
    // There is no raw file behind this save, so the current time is stored and the raw extension
    // stays empty.
    g_RKGetCurrentFileTime(Now);
    if (!Save(a_strPath, bCString(), Now, Data, a_pFile))
    {
        // Save can fail after it has begun to fill the stream, so it is emptied to keep a caller
        // from using an incomplete file.
        if (a_pFile)
            a_pFile->Clear();
        return false;
    }
    // The module finds (and registers) the resource of the saved path in
    // the cache of its kind, which reads it again; one it did not know yet
    // is read once, as it is registered.
    if (a_bReload)
        if (eCResourceModule2 * pModule = eCResourceModule2::GetInstance())
            pModule->RefreshResource(a_strPath);
    return true;
}

bool eCResource2::Import(bCString const & a_strRawExtension)
{
    // An extension too long for the header's field is refused up front, before the raw file is
    // read and converted.
    if (a_strRawExtension.GetLength() >= static_cast<TSI32>(eSResourceFileHeader::RawExtensionSize))
        return false;
    bCString strRawPath;
    if (!CFXVirtualFileSystem::GetInstance().LookupCachedVirtualPath(m_strName + a_strRawExtension, strRawPath))
        return false;
    eCResourceInputStream2  Raw;
    eCResourceOutputStream2 Out;
    // Nothing is stored until the raw file has been opened, read and converted, so a failure here
    // leaves an existing compiled file in place.
    if (!Raw.Open(strRawPath) || !Raw.GetBuffer() || !ImportData(Raw, Out))
        return false;
    // The time is taken while the raw file is still open. It goes into the header, where
    // CheckHeader later compares it with the raw file's time to tell whether the compiled file is
    // outdated.
    SRKFileTime const RawTime = Raw.GetFileTime();
    Raw.Close();
    return Save(g_ResourceCompiledPath(strRawPath, a_strRawExtension, GetCompiledExt()), a_strRawExtension, RawTime,
                Out);
}
