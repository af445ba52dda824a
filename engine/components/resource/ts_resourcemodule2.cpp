/*
 * Owns one cache per resource kind and routes each request to the right one. A constant table
 * describes the kinds; on initialization each row becomes a description and then a cache, stored
 * at the index of its enum value and entered in a map of lower-case extensions. A request splits
 * the virtual path, picks the cache by enum value or extension, and asks it for the file's title.
 * Process drives the caches and reports loading as finished once nothing is queued. The static
 * functions of eCResource2 at the end reach the caches through the module's instance and give null
 * or a failed state without one.
 */
#include "engine/components/resource/ts_resourcemodule2.h"

#include "archivist/ts_node.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/resource/ts_collisionmeshresource2.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/resource/ts_resourcecache2.h"
#include "engine/components/resource/ts_resourcestatistics2.h"
#include "engine/components/resource/ts_soundresource2.h"
#include "engine/components/resource/ts_speedtreeresource2.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "winframe/ts_virtualfilesystem.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCResourceModule2, eCEngineComponentBase)

char const * const eCResourceModule2::ms_pcPresetKey      = "/Engine/Cache/Preset";
char const * const eCResourceModule2::ms_pcDefaultPreset  = "High";
// Filled with the kind name, the preset and the limit's name, in that order; under the default
// preset a key ends in "/High/SoftLimit" or "/High/HardLimit".
char const * const eCResourceModule2::ms_pcLimitKeyFormat = "/Engine/Cache/Presets/%s/%s/%s";

namespace
{
    // The application's states of loading (which the game requests while it
    // prefetches a world) and of loading finished.
    constexpr TSU32 g_u32AppStateLoading  = 2;
    constexpr TSU32 g_u32AppStateFinished = 16;

    // The constants of one kind. Class and revision are kept as function pointers, so they are
    // asked for when a description is built and not while the table itself is set up.
    struct SKindRow
    {
        char const * pcCompiledExt;
        bCPropertyObjectTypeBase & (*pfnClass)();
        TSU32 (*pfnRevision)();
        TSU32        u32SoftLimit;
        TSU32        u32HardLimit;
        // Holds five extensions and the null that ends the loop in GetCacheDescription. The image
        // row already fills all six slots, so a further extension there needs a larger array.
        char const * apcRawExts[6];  // null-terminated
        char const * pcBundle;       // the general bundle
        char const * pcSpeechSuffix; // appended to a speech folder's bundle base; null: no speech bundles
    };

    // Gives each kind a plain function of the same signature, so that the table can hold them in
    // one pointer type although the classes differ.
    template <typename T> bCPropertyObjectTypeBase & ClassOf()
    {
        return T::GetThisType();
    }
    template <typename T> TSU32 RevisionOf()
    {
        return T::GetClassDataRevision();
    }

    // Indexed directly by eEResourceType, so the rows must stand in the order of the enum. A row
    // out of place would give a kind the class, extensions and bundles of another.
    SKindRow const g_arrKinds[eEResourceType_Count] = {
        {"._ximg",
         &ClassOf<eCImageResource2>,
         &RevisionOf<eCImageResource2>,
         205520896,
         268435456,
         {".dds", ".tga", ".jpg", ".bmp", ".png", nullptr},
         "#K4:/data/compiled/images/compiled_images.bin",
         nullptr},
        {"._xmat",
         &ClassOf<eCMaterialResource2>,
         &RevisionOf<eCMaterialResource2>,
         1048576,
         2097152,
         {".xshmat", nullptr},
         "#K4:/data/compiled/materials/compiled_materials.bin",
         nullptr},
        {"._xmsh",
         &ClassOf<eCMeshResource2>,
         &RevisionOf<eCMeshResource2>,
         100663296,
         134217728,
         {".xmsh", nullptr},
         "#K4:/data/common/meshes/compiled_meshes.bin",
         nullptr},
        {"._xmot",
         &ClassOf<eCMotionResource2>,
         &RevisionOf<eCMotionResource2>,
         41943040,
         52428800,
         {".xsm", ".xpm", nullptr},
         "#K4:/data/compiled/animations/compiled_motions.bin",
         "_motions.bin"},
        {"._xmac",
         &ClassOf<eCMotionActorResource2>,
         &RevisionOf<eCMotionActorResource2>,
         2097152,
         4194304,
         {".xac", nullptr},
         "#K4:/data/compiled/animations/compiled_motion_actors.bin",
         nullptr},
        {"._xsnd",
         &ClassOf<eCSoundResource2>,
         &RevisionOf<eCSoundResource2>,
         20971520,
         31457280,
         {".mp3", ".xma", ".wav", nullptr},
         "#K4:/data/compiled/sounds/compiled_sounds.bin",
         "_sounds.bin"},
        {"._xspt",
         &ClassOf<eCSpeedTreeResource2>,
         &RevisionOf<eCSpeedTreeResource2>,
         20971520,
         31457280,
         {".spt", nullptr},
         "#K4:/data/compiled/speedtrees/compiled_speedtrees.bin",
         nullptr},
        {"._xcom",
         &ClassOf<eCCollisionMeshResource2>,
         &RevisionOf<eCCollisionMeshResource2>,
         20971520,
         31457280,
         {".xnvmsh", nullptr},
         "#K4:/data/common/physics/compiled_collision_meshes.bin",
         nullptr},
    };

    // The cast to unsigned lets one comparison refuse both ends: -1 becomes 4294967295, which is
    // above the count.
    bool IsType(eEResourceType a_enuType)
    {
        return static_cast<TSU32>(a_enuType) < static_cast<TSU32>(eEResourceType_Count);
    }

    // The value of the key with the default; a key no layer holds is added
    // to the global layer with the default.
    template <typename T> T ReadOrAdd(bCString const & a_strKey, T const & a_Default)
    {
        eCConfigAdmin & Admin = eCConfigAdmin::GetInstance();
        T               Value = a_Default;
        // The default is written only when the lookup reports no value, so a configured setting is
        // not overwritten.
        if (!Admin.GetValue(a_strKey, Value, a_Default))
            Admin.SetValue(eECfgLayer_Global, a_strKey, a_Default);
        return Value;
    }
} // namespace

// --- the table -----------------------------------------------------------------------------

void eCResourceModule2::GetSpeechFolders(bTObjArray<eSMount> const & a_arrMounts,
                                         bTObjArray<SSpeechFolder> & a_arrFolders)
{
    // A mount at "/data/compiled/speech_english" gives the bundle base
    // "/data/compiled/speech_english/compiled_speech_english", to which GetCacheDescription adds a
    // suffix such as "_sounds.bin". The marker is matched in any case, and mounts without it are
    // passed over.
    static char const  s_acMarker[] = "compiled/speech_";
    static TSI32 const s_iCompiled  = 9; // "compiled/"
    for (TSI32 i = 0; i < a_arrMounts.GetCount(); ++i)
    {
        bCString const & strPath = a_arrMounts[i].m_strVirtualPath;
        TSI32 const      iMarker = strPath.FindNoCase(s_acMarker, 0);
        if (iMarker < 0)
            continue;
        // Steps over "compiled/" only, so the "speech_" part stays in the folder name that is cut
        // out below.
        TSI32 const iStart = iMarker + s_iCompiled;
        // The name ends at the next slash or, without one, at the end of the path, so a mount
        // given with a trailing slash yields the same name as one without.
        TSI32       iEnd   = strPath.Find('/', iStart);
        if (iEnd < 0)
            iEnd = strPath.GetLength();
        // Entries are appended and the array is not cleared first, so a caller that wants only
        // these folders passes an empty one.
        SSpeechFolder & Folder = a_arrFolders.AddNew();
        Folder.m_strPathFilter = strPath;
        Folder.m_strBundleBase = strPath;
        Folder.m_strBundleBase.MakeLower();
        if (Folder.m_strBundleBase.IsEmpty() || Folder.m_strBundleBase[Folder.m_strBundleBase.GetLength() - 1] != '/')
            Folder.m_strBundleBase += "/";
        Folder.m_strBundleBase += bCString("compiled_") + strPath.Mid(iStart, iEnd - iStart);
    }
}

bool eCResourceModule2::GetCacheDescription(eEResourceType                    a_enuType,
                                            bTObjArray<SSpeechFolder> const & a_arrSpeechFolders,
                                            eSResourceCache &                 a_Description)
{
    // A value outside the enum is refused before it can index the table; the description is then
    // left as it was.
    if (!IsType(a_enuType))
        return false;
    SKindRow const & Row           = g_arrKinds[a_enuType];
    a_Description.m_strKindName    = g_ppszResourceTypes[a_enuType];
    a_Description.m_strCompiledExt = Row.pcCompiledExt;
    // Both arrays of the description are emptied before they are filled, so a description used for
    // one kind can be used again for another without keeping its entries.
    a_Description.m_arrRawExts.RemoveAll();
    for (TSI32 i = 0; Row.apcRawExts[i]; ++i)
        a_Description.m_arrRawExts.Add(bCString(Row.apcRawExts[i]));
    a_Description.m_pClass          = &Row.pfnClass();
    a_Description.m_u32DataRevision = Row.pfnRevision();
    a_Description.m_u32SoftLimit    = Row.u32SoftLimit;
    a_Description.m_u32HardLimit    = Row.u32HardLimit;
    a_Description.m_arrBundles.RemoveAll();
    // Only kinds with a speech suffix get a bundle per speech folder. With two speech folders the
    // sound kind ends up with three bundles and the image kind with one.
    if (Row.pcSpeechSuffix)
        for (TSI32 i = 0; i < a_arrSpeechFolders.GetCount(); ++i)
        {
            eSResourceCacheBundle & Bundle = a_Description.m_arrBundles.AddNew();
            Bundle.m_strPathFilter         = a_arrSpeechFolders[i].m_strPathFilter;
            Bundle.m_strBundlePath         = a_arrSpeechFolders[i].m_strBundleBase + Row.pcSpeechSuffix;
        }
    // The general bundle is added last, after any speech bundles, and no path filter is assigned
    // to it.
    eSResourceCacheBundle & General = a_Description.m_arrBundles.AddNew();
    General.m_strBundlePath         = Row.pcBundle;
    return true;
}

// --- life ----------------------------------------------------------------------------------

eCResourceModule2 * eCResourceModule2::GetInstance()
{
    static eTModuleAccessor<eCResourceModule2> s_Accessor("eCResourceModule2");
    return s_Accessor.Get();
}

// Immediate mode is a static setting shared by the caches, so it can be turned off here before any
// cache exists. The caches themselves are made later, in Initialize.
eCResourceModule2::eCResourceModule2() : m_Processor(ms_u8ProcessingPriority, ms_u32ProcessingMask)
{
    eCResourceCache2::SetImmediateMode(false);
    g_RegisterEngineComponent(*this, "eCResourceModule2");
    m_Processor.SetOwner(this);
}

// The processor is unregistered before the caches are deleted, so it cannot be run for a module
// that is being taken apart. After a regular Shutdown the second DestroyCaches finds an empty
// array and does nothing.
eCResourceModule2::~eCResourceModule2()
{
    eCProcessor::GetInstance().Unregister(&m_Processor);
    DestroyCaches();
}

// The caches must exist before they can be populated, and ApplyConfiguration needs them too
// because it sets limits on each one. Until that last step they run with the limits of the kind
// table.
bEResult eCResourceModule2::Initialize()
{
    CreateCaches();
    PopulateCaches();
    eCImageResource2::StaticInit();
    ApplyConfiguration();
    return bEResult_Ok;
}

// Flushes the caches while they still exist; Shutdown deletes them.
bEResult eCResourceModule2::PreShutdown()
{
    FlushCaches();
    return bEResult_Ok;
}

// The caches go before the image class's static shutdown, so image resources owned by a cache are
// not deleted after it.
bEResult eCResourceModule2::Shutdown()
{
    DestroyCaches();
    eCImageResource2::StaticShutdown();
    return bEResult_Ok;
}

// Can be called again after a change of preset: the preset and both limits are read anew for each
// cache, and the pair is handed over in one call.
void eCResourceModule2::ApplyConfiguration()
{
    eCImageResource2::ApplyConfiguration();
    eCSoundResource2::ApplyConfiguration();
    for (TSI32 i = 0; i < m_arrCaches.GetCount(); ++i)
    {
        eCResourceCache2 * pCache = m_arrCaches[i];
        if (!pCache)
            continue;
        bCString const strPreset = GetPreset();
        bCString       strKey;
        strKey.Format(ms_pcLimitKeyFormat, pCache->GetKindName().GetText(), strPreset.GetText(), "SoftLimit");
        // The limit now in force serves as the default, so a key that is missing for this preset
        // is added with that value and the cache keeps its limit.
        TSU32 const u32Soft = ReadOrAdd(strKey, static_cast<TSU32>(pCache->GetSoftLimit()));
        strKey.Format(ms_pcLimitKeyFormat, pCache->GetKindName().GetText(), strPreset.GetText(), "HardLimit");
        TSU32 const u32Hard = ReadOrAdd(strKey, static_cast<TSU32>(pCache->GetHardLimit()));
        pCache->SetLimits(u32Soft, u32Hard);
    }
}

// Reading the preset can also write it: when the key is missing, "High" is stored and returned.
bCString eCResourceModule2::GetPreset()
{
    return ReadOrAdd(bCString(ms_pcPresetKey), bCString(ms_pcDefaultPreset));
}

// Reset and restore concern the image kind alone; the flag is not used, and the image class's
// result is passed on unchanged.
bEResult eCResourceModule2::ResetResources(TSBool)
{
    return eCImageResource2::ResetResources();
}

bEResult eCResourceModule2::RestoreResources(TSBool)
{
    return eCImageResource2::RestoreResources();
}

// Runs the caches first, so the test below sees the queues as this pass left them.
void eCResourceModule2::Process()
{
    ProcessCaches();
    eCRuntimeState * pRuntime = eCRuntimeState::GetInstance();
    // The finished state is requested only out of the loading state, so empty queues during normal
    // play change nothing. A single queued byte in any cache holds the request back until a later
    // pass.
    if (pRuntime && pRuntime->GetAppState() == g_u32AppStateLoading && GetTotalNumQueuedBytes() == 0)
        pRuntime->RequestAppState(g_u32AppStateFinished);
}

// Makes a new object on each call and keeps no pointer to it. The statistic is given a reference
// to this module.
eCStatistic * eCResourceModule2::CreateStatistics()
{
    return new eCResourceModuleStatistic(*this);
}

// --- caches --------------------------------------------------------------------------------

void eCResourceModule2::CreateCache(eSResourceCache const & a_Description)
{
    // The cache is owned by m_arrCaches alone; the map entries made below are further pointers to
    // the same object and must not be deleted.
    eCResourceCache2 * pCache = new eCResourceCache2;
    pCache->Create(a_Description);
    m_arrCaches.Add(pCache);
    for (TSI32 i = 0; i < a_Description.m_arrRawExts.GetCount(); ++i)
    {
        // Works on a copy because MakeLower changes the string in place and the description is
        // const. Keys have to be lower case, since lookups are made with lower-case extensions.
        bCString strExtension = a_Description.m_arrRawExts[i];
        m_mapExtensions.SetAt(strExtension.MakeLower(), pCache);
    }
    bCString strCompiled = a_Description.m_strCompiledExt;
    m_mapExtensions.SetAt(strCompiled.MakeLower(), pCache);
}

void eCResourceModule2::CreateCaches()
{
    // Clears any earlier set first, so a repeated call neither leaks caches nor shifts the new
    // ones away from their enum index.
    DestroyCaches();
    bTObjArray<SSpeechFolder> arrSpeechFolders;
    // The speech folders are taken from the mounts present at this moment; a folder mounted later
    // gets no bundle until the caches are created again.
    GetSpeechFolders(eCVirtualFileSystem::GetInstance().GetMounts(), arrSpeechFolders);
    for (TSI32 i = 0; i < eEResourceType_Count; ++i)
    {
        eSResourceCache Description;
        // The result needs no test because i stays within the enum. Adding a cache for every value
        // in turn is what makes the array index equal to the kind, on which GetCache relies.
        GetCacheDescription(static_cast<eEResourceType>(i), arrSpeechFolders, Description);
        CreateCache(Description);
    }
}

void eCResourceModule2::DestroyCaches()
{
    // Last kind first: a kind may hold resources of the kinds before it (a
    // motion actor the materials it made), which must outlive it.
    for (TSI32 i = m_arrCaches.GetCount() - 1; i >= 0; --i)
        delete m_arrCaches[i];
    // Array and map are emptied together, so that later lookups give null and not a pointer to a
    // deleted cache.
    m_arrCaches.RemoveAll();
    m_mapExtensions.RemoveAll();
}

void eCResourceModule2::PopulateCaches()
{
    for (TSI32 i = 0; i < m_arrCaches.GetCount(); ++i)
        m_arrCaches[i]->LoadResources();
}

void eCResourceModule2::ProcessCaches()
{
    for (TSI32 i = 0; i < m_arrCaches.GetCount(); ++i)
        m_arrCaches[i]->Process();
}

void eCResourceModule2::FlushCaches()
{
    for (TSI32 i = 0; i < m_arrCaches.GetCount(); ++i)
        m_arrCaches[i]->Flush();
}

eCResourceCache2 * eCResourceModule2::GetCache(eEResourceType a_enuType) const
{
    // The count is tested as well as the enum range because the array is empty before Initialize
    // and after Shutdown; a valid kind then gives null.
    return IsType(a_enuType) && a_enuType < m_arrCaches.GetCount() ? m_arrCaches[a_enuType] : nullptr;
}

// The text is looked up exactly as given, dot included, so callers pass it in lower case: ".dds"
// finds the image cache. An unknown extension gives null.
eCResourceCache2 * eCResourceModule2::GetCacheForExtension(bCString const & a_strExtension) const
{
    eCResourceCache2 * pCache = nullptr;
    return m_mapExtensions.Lookup(a_strExtension, pCache) ? pCache : nullptr;
}

// Changes the static setting of the cache class, so it applies to all kinds at once and does not
// need the caches to exist.
void eCResourceModule2::SetImmediateMode(bool a_bImmediate)
{
    eCResourceCache2::SetImmediateMode(a_bImmediate);
}

bool eCResourceModule2::GetImmediateMode() const
{
    return eCResourceCache2::GetImmediateMode();
}

// Process takes a total of 0 as the sign that loading is done. Without caches the total is 0 as
// well.
TSU32 eCResourceModule2::GetTotalNumQueuedBytes() const
{
    TSU32 u32Total = 0;
    for (TSI32 i = 0; i < m_arrCaches.GetCount(); ++i)
        u32Total += m_arrCaches[i]->GetQueuedBytes();
    return u32Total;
}

bCString eCResourceModule2::FormatTotalNumQueuedBytes() const
{
    return g_FormatResourceSize(GetTotalNumQueuedBytes());
}

// Opens and closes the file itself, so it is passed in unopened; if it cannot be opened, no cache
// is dumped.
void eCResourceModule2::DumpCaches(eCArchiveFile & a_File)
{
    if (!a_File.Open(bEArchiveFileAccessMode_Write, TSFalse))
        return;
    for (TSI32 i = 0; i < m_arrCaches.GetCount(); ++i)
        m_arrCaches[i]->Dump(a_File);
    a_File.Close();
}

// --- requests ------------------------------------------------------------------------------

eCResource2 * eCResourceModule2::CreateResource(eEResourceType a_enuType)
{
    eCResourceCache2 * pCache = GetCache(a_enuType);
    return pCache ? pCache->CreateResource() : nullptr;
}

// The common end of the lookups below. It accepts a null cache, so they can hand over a failed
// search without testing it.
eCResource2 * eCResourceModule2::GetResource(bCString const & a_strName, eCResourceCache2 * a_pCache)
{
    return a_pCache ? a_pCache->RequestResource(a_strName) : nullptr;
}

// The kind alone decides the cache and the extension of the path is ignored: a path ending in
// ".spt" asked for as an image still goes to the image cache, under its title.
eCResource2 * eCResourceModule2::GetResource(eEResourceType a_enuType, bCString const & a_strFile)
{
    eCResourceCache2 * pCache = GetCache(a_enuType);
    bCString           strTitle;
    if (!pCache ||
        !CFXVirtualFileSystem::GetInstance().SplitVirtualPath(a_strFile, nullptr, nullptr, &strTitle, nullptr))
        return nullptr;
    return GetResource(strTitle, pCache);
}

namespace
{
    // The cache a file's extension names (compared in lower case, trailing
    // blanks left out) and the file's title, the name its cache knows it by;
    // null for a path that does not split.
    eCResourceCache2 * CacheAndTitleOf(eCResourceModule2 const & a_Module, bCString const & a_strFile,
                                       bCString & a_strTitle)
    {
        bCString strExtension;
        if (!CFXVirtualFileSystem::GetInstance().SplitVirtualPath(a_strFile, nullptr, nullptr, &a_strTitle,
                                                                  &strExtension))
            return nullptr;
        // Brings the extension into the form of the map's keys; "DDS" or a blank after it would
        // otherwise miss the entry.
        strExtension.MakeLower();
        strExtension.TrimRight();
        return a_Module.GetCacheForExtension(strExtension);
    }
} // namespace

eCResource2 * eCResourceModule2::GetResource(bCString const & a_strFile)
{
    bCString strTitle;
    // The title is passed by reference and filled while the second argument is evaluated, so it is
    // complete by the time the called overload reads it, whichever argument is handled first.
    return GetResource(strTitle, CacheAndTitleOf(*this, a_strFile, strTitle));
}

// Finds cache and title as GetResource does but asks the cache to refresh. The result is null for
// a path that does not split or an extension without a cache.
eCResource2 * eCResourceModule2::RefreshResource(bCString const & a_strFile)
{
    bCString                 strTitle;
    eCResourceCache2 * const pCache = CacheAndTitleOf(*this, a_strFile, strTitle);
    return pCache ? pCache->RefreshResource(strTitle) : nullptr;
}

// Walks the whole file map and requests each file whose extension the kind's cache knows, so the
// cost grows with the number of files and not with the size of the kind. The listener may be null.
void eCResourceModule2::LoadResources(eEResourceType a_enuType, eIResourceLoadListener * a_pListener)
{
    eCResourceCache2 * pCache = GetCache(a_enuType);
    if (!pCache)
        return;
    CFXVirtualFileSystem & System    = CFXVirtualFileSystem::GetInstance();
    void *                 pPosition = System.GetFileMapStartPosition();
    while (pPosition)
    {
        IRKFileSystemNode2 * pNode = System.GetNextFileMapNode(pPosition);
        if (!pNode)
            continue;
        bCString strTitle, strExtension;
        System.SplitVirtualPath(pNode->GetPath(), nullptr, nullptr, &strTitle, &strExtension);
        strExtension.MakeLower();
        if (!pCache->IsKnownExt(strExtension))
            continue;
        // Requests go by title, without the folder. Two matching files with the same title
        // therefore lead to two requests for one name and, if these succeed, two calls of the
        // listener.
        eCResource2 * pResource = pCache->RequestResource(strTitle);
        if (pResource && a_pListener)
            a_pListener->OnResourceLoaded(pResource);
    }
}

// --- the resource base's static access -----------------------------------------------------

namespace
{
    // Calls the given query member on the resource, with a null resource giving null, so the
    // accessors below can chain a failed lookup straight into it.
    template <typename T> T * QueryKind(eCResource2 * a_pResource, T * (eCResource2::*a_pfnQuery)())
    {
        return a_pResource ? (a_pResource->*a_pfnQuery)() : nullptr;
    }

    // Asks for the data only when the query gave a typed resource. The pointer is returned
    // whatever becomes of that request, so it does not tell that the data is there.
    template <typename T>
    T * LoadKind(eCResource2 * a_pResource, T * (eCResource2::*a_pfnQuery)(), eEResourceLoadMode a_enuMode)
    {
        T * pTyped = QueryKind(a_pResource, a_pfnQuery);
        if (pTyped)
            pTyped->RequestData(a_enuMode);
        return pTyped;
    }
} // namespace

// Like the two lookups after it, gives null while there is no module instance, so callers need not
// test for the module themselves.
eCResource2 * eCResource2::CreateResource(eEResourceType a_enuType)
{
    eCResourceModule2 * pModule = eCResourceModule2::GetInstance();
    return pModule ? pModule->CreateResource(a_enuType) : nullptr;
}

eCResource2 * eCResource2::GetResource(eEResourceType a_enuType, bCString const & a_strFile)
{
    eCResourceModule2 * pModule = eCResourceModule2::GetInstance();
    return pModule ? pModule->GetResource(a_enuType, a_strFile) : nullptr;
}

eCResource2 * eCResource2::GetResource(bCString const & a_strFile)
{
    eCResourceModule2 * pModule = eCResourceModule2::GetInstance();
    return pModule ? pModule->GetResource(a_strFile) : nullptr;
}

// Defines the three static accessors of one kind. CREATE and GET only find the resource and
// convert it, while LOAD also requests its data in the given mode. The mesh line, for instance,
// yields CreateMesh, GetMesh and LoadMesh.
#define TS_RESOURCE_KIND_ACCESS(KIND, TYPE, CREATE, GET, LOAD, QUERY)                                                  \
    KIND * eCResource2::CREATE()                                                                                       \
    {                                                                                                                  \
        return QueryKind(CreateResource(TYPE), &eCResource2::QUERY);                                                   \
    }                                                                                                                  \
    KIND * eCResource2::GET(bCString const & a_strFile)                                                                \
    {                                                                                                                  \
        return QueryKind(GetResource(TYPE, a_strFile), &eCResource2::QUERY);                                           \
    }                                                                                                                  \
    KIND * eCResource2::LOAD(bCString const & a_strFile, eEResourceLoadMode a_enuMode)                                 \
    {                                                                                                                  \
        return LoadKind(GetResource(TYPE, a_strFile), &eCResource2::QUERY, a_enuMode);                                 \
    }

// In each line the enum value and the query must name the same kind: the first picks the cache,
// the second converts what that cache returns.
TS_RESOURCE_KIND_ACCESS(eCImageResource2, eEResourceType_Image, CreateImage, GetImage, LoadImageA, QueryImage)
TS_RESOURCE_KIND_ACCESS(eCMaterialResource2, eEResourceType_Material, CreateMaterial, GetMaterial, LoadMaterial,
                        QueryMaterial)
TS_RESOURCE_KIND_ACCESS(eCMeshResource2, eEResourceType_Mesh, CreateMesh, GetMesh, LoadMesh, QueryMesh)
TS_RESOURCE_KIND_ACCESS(eCMotionResource2, eEResourceType_Motion, CreateMotion, GetMotion, LoadMotion, QueryMotion)
TS_RESOURCE_KIND_ACCESS(eCMotionActorResource2, eEResourceType_MotionActor, CreateMotionActor, GetMotionActor,
                        LoadMotionActor, QueryMotionActor)
TS_RESOURCE_KIND_ACCESS(eCSoundResource2, eEResourceType_Sound, CreateSound, GetSound, LoadSound, QuerySound)
TS_RESOURCE_KIND_ACCESS(eCSpeedTreeResource2, eEResourceType_SpeedTree, CreateSpeedTree, GetSpeedTree, LoadSpeedTree,
                        QuerySpeedTree)
TS_RESOURCE_KIND_ACCESS(eCCollisionMeshResource2, eEResourceType_CollisionMesh, CreateCollisionMesh, GetCollisionMesh,
                        LoadCollisionMesh, QueryCollisionMesh)

#undef TS_RESOURCE_KIND_ACCESS

void eCResource2::ReleaseResource(eCResource2 * a_pResource)
{
    // The module is tested first because it owns the caches: without it m_pCache is not followed.
    // A null resource, one that is not static or one without a cache is left alone.
    if (eCResourceModule2::GetInstance() && a_pResource && a_pResource->IsStatic() && a_pResource->m_pCache)
        a_pResource->m_pCache->ReleaseResource(a_pResource);
}

// Finds the resource by its extension and title, then reloads it. The pointer is returned even if
// the reload fails, since its outcome is not examined here.
eCResource2 * eCResource2::ReloadResource(bCString const & a_strFile)
{
    eCResource2 * pResource = GetResource(a_strFile);
    if (pResource)
        pResource->Reload();
    return pResource;
}

eEResourceState eCResource2::PrefetchResource(bCString const & a_strFile, TSI32 a_iParam, eEResourceLoadMode a_enuMode,
                                              eFResourcePrefetchCallback a_pfnCallback)
{
    eCResource2 * pResource = GetResource(a_strFile);
    // Without a resource the answer is Failed at once and the callback is not called from here;
    // otherwise parameter, callback and mode pass to the resource, which decides the state
    // returned.
    return pResource ? pResource->PrefetchData(a_iParam, a_pfnCallback, a_enuMode) : eEResourceState_Failed;
}
