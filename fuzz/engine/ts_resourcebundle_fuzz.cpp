// Reads arbitrary bytes as a resource header bundle through a cache. Every
// resource it registers must be Unloaded, belong to the cache and be found
// under its name; no name may be registered twice; the chains must hold
// exactly the hashed count.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "archivist/ts_physicalfolder.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/resource/ts_resourcecache2.h"
#include "fuzz/engine/ts_fuzzfolder.h"
#include "winframe/ts_virtualfilesystem.h"

// A kind with the properties the seeds hold.
class eCBundleResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCBundleResource2, eCResource2)

public:
    // The same text is set as m_strCompiledExt in the cache description below, so the two have to
    // change together.
    bCString GetCompiledExt() const override { return bCString("._xtst"); }

public:
    TSI32    m_iQuality = 0;
    bCString m_strLabel;
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCBundleResource2, eCResource2)
{
    TS_PROPERTY_MEMBER(eCBundleResource2, m_iQuality, "Quality");
    TS_PROPERTY_MEMBER(eCBundleResource2, m_strLabel, "Label");
}

namespace
{
    // The fuzz folder mounted at #K4:/fuzz, with the file-name cache on.
    std::string const & Folder()
    {
        // The mount is set up on the first call, and later calls return the stored path. That path
        // ends in a slash, so callers append a bare file name.
        static std::string const s_strFolder = []
        {
            std::string const      strFolder = g_FuzzFolder("resourcebundle");
            CFXVirtualFileSystem & System    = CFXVirtualFileSystem::GetInstance();
            System.CreateVolume(bCString("K4"));
            System.CreateDirectoryA(bCString("#K4:/fuzz"));
            // After this the real folder and #K4:/fuzz are the same place: the fuzz entry point
            // writes through the real path and the cache reads through the mounted one.
            System.RemountDirectory(bCString("#K4:/fuzz"), bCString(strFolder.c_str()), RK_MOUNT_NO_WATCH);
            System.EnableCache(true);
            // An empty input.bin has to exist before SyncCache, so that the name cache lists it.
            // Later inputs change the content and not the name, which is why the sync is not
            // repeated.
            if (std::FILE * pFile = std::fopen((strFolder + "/input.bin").c_str(), "wb"))
                std::fclose(pFile);
            System.SyncCache(bCString("#K4:/fuzz"));
            return strFolder + "/";
        }();
        return s_strFolder;
    }

    // Folds ASCII letters alone, whatever the locale, so "Stone_A" and "stone_a" count as one name
    // in the duplicate test. The explicit length keeps a zero byte inside a name from cutting it
    // short.
    std::string Lower(bCString const & a_strName)
    {
        std::string strName(a_strName.GetText(), static_cast<std::size_t>(a_strName.GetLength()));
        for (char & c : strName)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + ('a' - 'A'));
        return strName;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    // Opening with "wb" empties the file, so no tail of a longer earlier input is left behind a
    // shorter one.
    std::FILE * pFile = std::fopen((Folder() + "input.bin").c_str(), "wb");
    if (!pFile)
        return 0;
    if (a_Size)
        std::fwrite(a_pData, 1, a_Size, pFile);
    // Closing flushes the buffered bytes, which must be in the file before LoadResources opens it.
    std::fclose(pFile);

    eSResourceCache Description;
    Description.m_strKindName      = "Fuzz";
    Description.m_strCompiledExt   = "._xtst";
    Description.m_pClass           = &eCBundleResource2::GetThisType();
    Description.m_u32SoftLimit     = 1 << 20;
    Description.m_u32HardLimit     = 1 << 21;
    // AddNew returns a reference into the description's own array, so the path set through it is
    // there when Create takes the description.
    eSResourceCacheBundle & Bundle = Description.m_arrBundles.AddNew();
    Bundle.m_strBundlePath         = "#K4:/fuzz/input.bin";
    eCResourceCache2 Cache;
    Cache.Create(Description);
    Cache.LoadResources();

    TSU32                 u32Chained = 0;
    // One set serves all buckets, so a name registered twice is caught even when its two resources
    // sit in different chains.
    std::set<std::string> setNames;
    for (TSU32 u32Bucket = 0; u32Bucket < eCResourceCache2::BucketCount; ++u32Bucket)
    {
        for (eCResource2 * pResource = Cache.GetBucketHead(u32Bucket); pResource; pResource = pResource->GetHashNext())
        {
            ++u32Chained;
            // The tests run left to right and stop at the first failure. The insert both records
            // the name and reports a repeat, and the request must return this very object, not
            // merely one of the same name.
            if (pResource->GetResourceState() != eEResourceState_Unloaded || pResource->GetCache() != &Cache ||
                eCResourceCache2::GetBucketIndex(pResource->GetFileTitleA()) != u32Bucket ||
                !setNames.insert(Lower(pResource->GetFileTitleA())).second ||
                Cache.RequestResource(pResource->GetFileTitleA()) != pResource)
                __builtin_trap();
        }
    }
    // Catches a resource that was counted but not chained, or the reverse: three found in the
    // chains against a count of two traps. A bundle that registers nothing passes with zero on
    // both sides.
    if (u32Chained != Cache.GetHashedCount())
        __builtin_trap();
    return 0;
}
