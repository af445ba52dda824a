#ifndef TS_RESOURCEMODULE2_H_INCLUDED
#define TS_RESOURCEMODULE2_H_INCLUDED

// eCResourceModule2: the engine component that owns the resource caches,
// one per kind, built from the table of kinds at start-up (level 22). It
// fills them from their header bundles, sets their limits from the
// configuration's cache preset, drives them once per frame, flushes them
// before shutdown and destroys them at shutdown. It is what the static
// access functions of eCResource2 go through: it maps kind numbers and file
// extensions (raw or compiled, lower case with the dot) to caches.
//
// The table of kinds, in type order:
//   kind            compiled  soft limit  hard limit  raw extensions
//   Image           ._ximg    196 MiB     256 MiB     .dds .tga .jpg .bmp .png
//   Material        ._xmat      1 MiB       2 MiB     .xshmat
//   Mesh            ._xmsh     96 MiB     128 MiB     .xmsh
//   Motion          ._xmot     40 MiB      50 MiB     .xsm .xpm
//   MotionActor     ._xmac      2 MiB       4 MiB     .xac
//   Sound           ._xsnd     20 MiB      30 MiB     .mp3 .xma .wav
//   SpeedTree       ._xspt     20 MiB      30 MiB     .spt
//   CollisionMesh   ._xcom     20 MiB      30 MiB     .xnvmsh
// Each kind has one general header bundle (empty filter); motions and
// sounds first have one per speech folder, a mount whose virtual path
// contains "compiled/speech_".
//
// Configuration: "/Engine/Cache/Preset" (default "High") names the preset;
// "/Engine/Cache/Presets/<kind>/<preset>/SoftLimit" and ".../HardLimit" give
// a kind's limits in bytes, defaulting to the cache's current ones. A key
// missing from every layer is added to "global:" with its default.
//
// Every frame the caches run in type order; while the application is in
// state 2 (loading) and no cache has a read queued, the module requests
// state 16, which ends the loading phase.
//
// Main thread only.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/map/ts_stringmap.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/components/resource/ts_resourcetypes.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_processor.h"
#include "engine_export.h"

class eCArchiveFile;
class eCResource2;
class eCResourceCache2;
struct eSMount;
struct eSResourceCache;

// Told of each resource LoadResources registers.
class ENGINE_EXPORT eIResourceLoadListener
{
public:
    virtual void OnResourceLoaded(eCResource2 * a_pResource) = 0;

protected:
    ~eIResourceLoadListener() = default;
};

class ENGINE_EXPORT eCResourceModule2 : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCResourceModule2, eCEngineComponentBase)

public:
    static constexpr TSU8  ms_u8ProcessingPriority = 48;
    static constexpr TSU32 ms_u32ProcessingMask    = 0xFFFFFFFF;

    // A speech folder among the mounts: the mount's virtual path (the
    // bundles' filter) and the base of its bundle paths, to which
    // "_motions.bin" and "_sounds.bin" are appended.
    struct SSpeechFolder
    {
        bCString m_strPathFilter;
        bCString m_strBundleBase;
    };

    // The preset key, its default, and the format of a kind's limit key
    // (kind name, preset, "SoftLimit" or "HardLimit").
    static char const * const ms_pcPresetKey;
    static char const * const ms_pcDefaultPreset;
    static char const * const ms_pcLimitKeyFormat;

public:
    // The registered module; null while the application is not initialised.
    static eCResourceModule2 * GetInstance();

    // Speech folders of the mounts, in mount order: a mount whose virtual
    // path contains "compiled/speech_" (ignoring case) names the folder from
    // just after "compiled/" to the next '/'; its bundle base is the virtual
    // path in lower case, ending in '/', followed by "compiled_" and the folder.
    static void GetSpeechFolders(bTObjArray<eSMount> const & a_arrMounts, bTObjArray<SSpeechFolder> & a_arrFolders);
    // The row of the table for a type, its bundles made with the speech
    // folders; false, with the description unchanged, outside 0-7.
    static bool GetCacheDescription(eEResourceType a_enuType, bTObjArray<SSpeechFolder> const & a_arrSpeechFolders,
                                    eSResourceCache & a_Description);

    // Registers with the module registry (level 22) and its processible with
    // the processor (priority 48, every state).
    eCResourceModule2();
    ~eCResourceModule2() override;
    eCResourceModule2(eCResourceModule2 const &)             = delete;
    eCResourceModule2 & operator=(eCResourceModule2 const &) = delete;

public:
    bEResult      Initialize() override;
    bEResult      PreShutdown() override;
    bEResult      Shutdown() override;
    void          ApplyConfiguration() override;
    bEResult      ResetResources(TSBool a_bFull) override;
    bEResult      RestoreResources(TSBool a_bFull) override;
    void          Process() override;
    eCStatistic * CreateStatistics() override;

public:
    // The kind's cache CreateResource (a new Static resource); null for a
    // type out of range.
    eCResource2 * CreateResource(eEResourceType a_enuType);
    // The resource of the file's title in the kind's cache; null for a type
    // out of range or without a file system.
    eCResource2 * GetResource(eEResourceType a_enuType, bCString const & a_strFile);
    // The resource of the file's title in the cache its extension (lower
    // case, trailing blanks dropped) maps to; null for an unknown extension.
    eCResource2 * GetResource(bCString const & a_strFile);
    // The same resource as the file is now, after it was written: the
    // cache's RefreshResource.
    eCResource2 * RefreshResource(bCString const & a_strFile);
    // Every file of the file system whose extension is a raw or the compiled
    // one of the kind is requested, and the listener (when given) told.
    void LoadResources(eEResourceType a_enuType, eIResourceLoadListener * a_pListener);

    void FlushCaches();
    void SetImmediateMode(bool a_bImmediate);
    bool GetImmediateMode() const;

    TSU32    GetTotalNumQueuedBytes() const;
    bCString FormatTotalNumQueuedBytes() const;
    // Writes every cache's report, in type order, to the file (opened for
    // writing without the archive header, closed at the end).
    void DumpCaches(eCArchiveFile & a_File);

    // --- what statistics, bundles and tests read ---------------------------------------------

    TSI32              GetCacheCount() const { return m_arrCaches.GetCount(); }
    eCResourceCache2 * GetCache(eEResourceType a_enuType) const;
    // The cache of an extension as given (lower case, with its dot); null when unknown.
    eCResourceCache2 * GetCacheForExtension(bCString const & a_strExtension) const;
    // The current value of "/Engine/Cache/Preset", added with "High" when missing.
    static bCString GetPreset();

private:
    typedef eTOwnedProcessible<eCResourceModule2> CProcessor;

    eCResource2 * GetResource(bCString const & a_strName, eCResourceCache2 * a_pCache);
    void          CreateCaches();
    void          CreateCache(eSResourceCache const & a_Description);
    void          DestroyCaches();
    void          PopulateCaches();
    void          ProcessCaches();

private:
    CProcessor                         m_Processor;
    bTPtrArray<eCResourceCache2 *>     m_arrCaches;
    bTStringValMap<eCResourceCache2 *> m_mapExtensions;
};

#endif
