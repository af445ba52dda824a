#ifndef TS_RESOURCE2_H_INCLUDED
#define TS_RESOURCE2_H_INCLUDED

// eCResource2: the base of every resource kind (images, materials, meshes,
// motions, motion actors, sounds, trees, collision meshes). A resource is
// known by its name (a file title without folder and extension, which may
// carry a passive part from its first '%'). Its header (the reflective
// properties of its class) is in memory once the resource is known; its
// data is loaded on demand by the cache of its kind, which owns the object,
// and may be evicted again. Resources are locked, not reference counted.
//
// Both parts live in one compiled file: the 40-byte "GR01" header
// (ts_resourcefile.h), the property block and the data block. Reading one
// reports an eEResourceFileState. The header's offsets and sizes are checked
// against the file before either block is touched (an inconsistent file is
// "compiled file invalid"), and a header read fills the object only when the
// whole property block was read, so a failed read never leaves a half
// updated header. Writing builds the whole file in memory and replaces the
// old file only when everything was written, so a failed write never
// destroys a good file.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkfile.h"
#include "engine/components/resource/ts_resourcetypes.h"
#include "engine_export.h"

class CFXVirtualFile;
class bCMemoryStream;
class eCResourceCache2;
class eCResourceInputStream2;
class eCResourceOutputStream2;
class eCImageResource2;
class eCMaterialResource2;
class eCMeshResource2;
class eCMotionResource2;
class eCMotionActorResource2;
class eCSoundResource2;
class eCSpeedTreeResource2;
class eCCollisionMeshResource2;
class eCTemplateEntityProxy;
template <typename T> class bTObjArray;
struct eSResourceFileHeader;

class eCResource2;
// Called when a prefetch request finds the data loaded, with the request's parameter.
typedef void (*eFResourcePrefetchCallback)(eCResource2 * a_pResource, TSI32 a_iParam);

class ENGINE_EXPORT eCResource2 : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(eCResource2, bCObjectBase)

public:
    // The four-character data revisions of the kinds, read as little-endian u32.
    static constexpr TSU32 MakeRevision(char a_c0, char a_c1, char a_c2, char a_c3)
    {
        return static_cast<TSU32>(static_cast<TSU8>(a_c0)) | static_cast<TSU32>(static_cast<TSU8>(a_c1)) << 8 |
               static_cast<TSU32>(static_cast<TSU8>(a_c2)) << 16 | static_cast<TSU32>(static_cast<TSU8>(a_c3)) << 24;
    }
    static TSU32    GetClassDataRevision() { return 1; }
    static bCString GetClassCompiledExt() { return bCString(); }

    // --- through the resource module (null, Failed or nothing while there is none) -------------

    // New Static resources of the kind, owned by the caller until released.
    static eCImageResource2 *         CreateImage();
    static eCMaterialResource2 *      CreateMaterial();
    static eCMeshResource2 *          CreateMesh();
    static eCMotionResource2 *        CreateMotion();
    static eCMotionActorResource2 *   CreateMotionActor();
    static eCSoundResource2 *         CreateSound();
    static eCSpeedTreeResource2 *     CreateSpeedTree();
    static eCCollisionMeshResource2 * CreateCollisionMesh();
    // The resource of a file whose extension (raw or compiled, any case)
    // names the kind; null for an extension of no kind.
    static eCResource2 * GetResource(bCString const & a_strFile);
    // The resource of the file's title in the kind's cache (folder and
    // extension are dropped).
    static eCImageResource2 *         GetImage(bCString const & a_strFile);
    static eCMaterialResource2 *      GetMaterial(bCString const & a_strFile);
    static eCMeshResource2 *          GetMesh(bCString const & a_strFile);
    static eCMotionResource2 *        GetMotion(bCString const & a_strFile);
    static eCMotionActorResource2 *   GetMotionActor(bCString const & a_strFile);
    static eCSoundResource2 *         GetSound(bCString const & a_strFile);
    static eCSpeedTreeResource2 *     GetSpeedTree(bCString const & a_strFile);
    static eCCollisionMeshResource2 * GetCollisionMesh(bCString const & a_strFile);
    // The same, then its data requested in the mode.
    static eCImageResource2 *         LoadImageA(bCString const & a_strFile, eEResourceLoadMode a_enuMode);
    static eCMaterialResource2 *      LoadMaterial(bCString const & a_strFile, eEResourceLoadMode a_enuMode);
    static eCMeshResource2 *          LoadMesh(bCString const & a_strFile, eEResourceLoadMode a_enuMode);
    static eCMotionResource2 *        LoadMotion(bCString const & a_strFile, eEResourceLoadMode a_enuMode);
    static eCMotionActorResource2 *   LoadMotionActor(bCString const & a_strFile, eEResourceLoadMode a_enuMode);
    static eCSoundResource2 *         LoadSound(bCString const & a_strFile, eEResourceLoadMode a_enuMode);
    static eCSpeedTreeResource2 *     LoadSpeedTree(bCString const & a_strFile, eEResourceLoadMode a_enuMode);
    static eCCollisionMeshResource2 * LoadCollisionMesh(bCString const & a_strFile, eEResourceLoadMode a_enuMode);
    // Destroys a Static resource through its cache; any other is left alone.
    static void ReleaseResource(eCResource2 * a_pResource);
    // GetResource(file), then Reload.
    static eCResource2 * ReloadResource(bCString const & a_strFile);
    // GetResource(file), then PrefetchData; Failed when there is none.
    static eEResourceState PrefetchResource(bCString const & a_strFile, TSI32 a_iParam, eEResourceLoadMode a_enuMode,
                                            eFResourcePrefetchCallback a_pfnCallback);

public:
    eCResource2();
    // Copies every member, the cache links included, as the kinds' own
    // assignments expect.
    eCResource2(eCResource2 const & a_Source);
    eCResource2 & operator=(eCResource2 const & a_Source);
    ~eCResource2() override;

public:
    // Resources are owned by their cache, not counted.
    TSU32 AddReference() override { return 0; }
    TSU32 ReleaseReference() override { return 0; }

    // --- the kinds' hooks ---------------------------------------------------------------

    // The compiled extension with its leading "._" ("._xmsh"); empty here.
    virtual bCString GetCompiledExt() const;
    // Adjusts the footprint figures of CalculateFootprint; no change here.
    virtual void                       OnCalculateFootprint(TSU32 & a_u32Data, TSU32 & a_u32Overhead) const;
    virtual eCImageResource2 *         QueryImage();
    virtual eCMaterialResource2 *      QueryMaterial();
    virtual eCMeshResource2 *          QueryMesh();
    virtual eCMotionResource2 *        QueryMotion();
    virtual eCMotionActorResource2 *   QueryMotionActor();
    virtual eCSoundResource2 *         QuerySound();
    virtual eCSpeedTreeResource2 *     QuerySpeedTree();
    virtual eCCollisionMeshResource2 * QueryCollisionMesh();
    // 1 here; the kinds return their four-character revision.
    virtual TSU32 GetDataRevision() const;
    // Raw source to compiled data; false here.
    virtual bool OnImportData(eCResourceInputStream2 & a_Raw, eCResourceOutputStream2 & a_Out);
    // Builds the in-memory data from the data block; false here.
    virtual bool OnLoadData(eCResourceInputStream2 & a_Data);
    // Writes the data block; nothing here. A kind that cannot write its
    // block reports it and marks the stream write-failed, which fails the
    // save as an empty block does.
    virtual void OnSaveData(eCResourceOutputStream2 & a_Out);
    virtual void OnPrefetchData(TSI32 a_iParam);
    virtual void OnUnloadData();
    // Appends what the resource needs (other resources' files, templates); nothing here.
    virtual void GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> & a_arrMoreFiles,
                                 bTObjArray<eCTemplateEntityProxy> & a_arrTemplates);

    // --- state ---------------------------------------------------------------------------

    bool                Exists() const { return m_enuState != eEResourceState_Failed; }
    bool                IsStatic() const { return m_enuState == eEResourceState_Static; }
    bool                IsDataLoaded() const { return m_enuState == eEResourceState_Loaded; }
    bool                IsDataPending() const { return m_enuState == eEResourceState_Pending; }
    bool                IsDataUnloaded() const { return m_enuState == eEResourceState_Unloaded; }
    eEResourceState     GetResourceState() const { return m_enuState; }
    TSU32               GetCacheFrame() const { return m_u32CacheFrame; }
    TSU32               GetDataSize() const { return m_u32DataSize; }
    TSU32               GetCachedSize() const { return m_u32CachedSize; }
    eCResourceCache2 *  GetCache() const { return m_pCache; }
    SRKFileTime const & GetRawFileTime() const { return m_RawFileTime; }
    SRKFileTime const & GetCompiledFileTime() const { return m_CompiledFileTime; }
    // The cache's chains: the next resource of the same hash bucket, and the
    // neighbours in the list of loaded resources (older: toward the least
    // recently used end).
    eCResource2 * GetHashNext() const { return m_pHashNext; }
    eCResource2 * GetOlderLoaded() const { return m_pOlder; }
    eCResource2 * GetNewerLoaded() const { return m_pNewer; }

    // The new count; Unlock stays at 0.
    TSU32 Lock();
    TSU32 Unlock();
    bool  IsLocked() const { return m_u32LockCount != 0; }
    TSU32 GetLockCount() const { return m_u32LockCount; }

    // --- names ---------------------------------------------------------------------------

    bCString const & GetFileTitleA() const { return m_strName; }
    // Name plus compiled extension; empty for an empty name.
    bCString GetFileName() const;
    // The full virtual path of GetFileName through the file-name cache; empty when unknown.
    bCString GetFilePath() const;
    // From the name's first '%' on ("oak%_2d": "%_2d"); empty when there is none or the name starts with it.
    bCString GetPassiveName() const;

    // data = data size, overhead = name length + 60, then the kind's adjustment.
    void CalculateFootprint(TSU32 & a_u32Data, TSU32 & a_u32Overhead) const;

    // --- through the owning cache (nothing without one) -------------------------------------

    eEResourceState RequestData(eEResourceLoadMode a_enuMode);
    eEResourceState PrefetchData(TSI32 a_iParam, eFResourcePrefetchCallback a_pfnCallback,
                                 eEResourceLoadMode a_enuMode);
    void            Reload();

    // --- writing ----------------------------------------------------------------------------

    // Writes the compiled file at GetFilePath (the data from OnSaveData,
    // without raw source, stamped now); false when it cannot be written.
    bool Save();
    // The same at another path; the resource of that path is then reloaded
    // where the resource module knows it.
    bool SaveCopyAs(bCString const & a_strPath);
    // The same, and a_Written then holds the whole file as it was written
    // (emptied first; empty when the save failed), for a caller that keeps
    // the file's bytes without reading the file back.
    bool SaveCopyAs(bCString const & a_strPath, bCMemoryStream & a_Written);

private:
    friend class eCResourceCache2;

    static eCResource2 * CreateResource(eEResourceType a_enuType);
    static eCResource2 * GetResource(eEResourceType a_enuType, bCString const & a_strFile);
    // White-box tests reach the file operations through it; the product has no such class.
    friend class eCResource2TestAccess;

    // The header part: the property block, data size and raw file time. The
    // object changes only on success.
    eEResourceFileState Load(bool a_bCheck);
    // The data part, from a compiled file opened for reading.
    eEResourceFileState LoadData(CFXVirtualFile & a_File, bool a_bCheck);
    // The compiled file's magic and header check, without reading it.
    eEResourceFileState GetFileState() const;
    void                UpdateCompiledTime();
    // Compiles from the raw file of the name with that extension; the
    // compiled file goes where the first "/raw/" of the raw path becomes
    // "/compiled/", with the raw extension replaced at its end.
    bool Import(bCString const & a_strRawExtension);
    // An extension that does not fit the header's 8-byte field (7
    // characters and the terminator) is refused.
    // The file is assembled in a_pFile when given (emptied first), else in
    // a stream of its own.
    bool Save(bCString const & a_strPath, bCString const & a_strRawExtension, SRKFileTime const & a_RawTime,
              eCResourceOutputStream2 & a_Data, bCMemoryStream * a_pFile = nullptr);
    bool SaveAs(bCString const & a_strPath, bool a_bReload, bCMemoryStream * a_pFile = nullptr);

    void CopyMembers(eCResource2 const & a_Source);
    // Reads a property-object record up to its class name: the class when it
    // is a resource class, else null (absent record, unknown or foreign class).
    static bCPropertyObjectTypeBase * ReadResourceClass(bCIStream & a_Stream);
    // Revision, then the raw file's presence and time.
    eEResourceFileState CheckHeader(eSResourceFileHeader const & a_Header) const;
    // Opens the compiled file and reads its 40-byte header; FileMissing or
    // VersionMismatch when that fails. The file stays open in a_File, at the
    // header's end.
    eEResourceFileState ReadFileHeader(bCString & a_strPath, CFXVirtualFile & a_File,
                                       eSResourceFileHeader & a_Header) const;
    // A fault report naming the compiled file.
    void ReportInvalid(bCString const & a_strPath, char const * a_pcWhat) const;

    bool ImportData(eCResourceInputStream2 & a_Raw, eCResourceOutputStream2 & a_Out)
    {
        return OnImportData(a_Raw, a_Out);
    }
    bool LoadData(eCResourceInputStream2 & a_Data) { return OnLoadData(a_Data); }
    void SaveData(eCResourceOutputStream2 & a_Out) { OnSaveData(a_Out); }
    void UnloadData() { OnUnloadData(); }

private:
    eCResource2 *      m_pHashNext     = nullptr; // next resource in the same bucket of the cache's name hash
    eCResource2 *      m_pOlder        = nullptr; // toward the least recently used end of the loaded list
    eCResource2 *      m_pNewer        = nullptr; // toward the most recently used end
    TSU32              m_u32CacheFrame = 0;       // the cache's frame when last used
    TSU32              m_u32LockCount  = 0;
    TSU32              m_u32DataSize   = 0; // size of the data block, from the header
    TSU32              m_u32CachedSize = 0; // bytes charged to the cache while loaded
    eCResourceCache2 * m_pCache        = nullptr;
    eEResourceState    m_enuState      = eEResourceState_Unloaded;
    bCString           m_strName;
    SRKFileTime        m_RawFileTime      = {};
    SRKFileTime        m_CompiledFileTime = {};
};

#endif
