// RequestResource of names already known to a resource cache (113 buckets,
// the names' own hash, whole names compared without regard to case) against
// a case-insensitive std::unordered_map of the same names.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/ts_benchscale.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_resourcecache2.h"

namespace
{
    int const s_iNames = 20000 / c_iSizeScale;

    // Folds the letters A to Z only and leaves other bytes as they are, whatever the locale: 'Q'
    // becomes 'q', '_' stays.
    char Lower(char a_c)
    {
        return a_c >= 'A' && a_c <= 'Z' ? static_cast<char>(a_c + ('a' - 'A')) : a_c;
    }

    // Names as meshes are named, in the spelling their callers use.
    std::vector<bCString> const & Names()
    {
        // Lives to the end of the process, so the baseline's map may hold pointers to its
        // elements. Nothing may be added after the first call, as that could move them.
        static std::vector<bCString> s_arrNames = []
        {
            static char const * const s_apcParts[] = {"Hero_Body", "Wall_Stone", "Tree_Oak", "Barrel", "Door_Wood"};
            std::vector<bCString>     arrNames;
            for (int i = 0; i < s_iNames; ++i)
            {
                char acName[64];
                // Name 3 is "Barrel_00003_LOD0"; the index keeps the names distinct.
                std::snprintf(acName, sizeof(acName), "%s_%05d_LOD%d", s_apcParts[i % 5], i, i % 3);
                arrNames.emplace_back(acName);
            }
            return arrNames;
        }();
        return s_arrNames;
    }

    // The 64-bit FNV-1a hash over the folded characters. It must fold exactly as SNoCaseEqual
    // does, or names that compare equal could land in different buckets and not be found.
    struct SNoCaseHash
    {
        std::size_t operator()(std::string const & a_strName) const
        {
            std::size_t uHash = 14695981039346656037ull;
            // The cast to unsigned char keeps a character above 127 from being sign-extended,
            // which would flip the upper bits of the hash.
            for (char c : a_strName)
                uHash = (uHash ^ static_cast<unsigned char>(Lower(c))) * 1099511628211ull;
            return uHash;
        }
    };
    struct SNoCaseEqual
    {
        bool operator()(std::string const & a_strLeft, std::string const & a_strRight) const
        {
            // Different lengths can never match, and past this test one index is valid for both
            // strings.
            if (a_strLeft.size() != a_strRight.size())
                return false;
            for (std::size_t i = 0; i < a_strLeft.size(); ++i)
                if (Lower(a_strLeft[i]) != Lower(a_strRight[i]))
                    return false;
            return true;
        }
    };

    void BM_ResourceCache_RequestKnownNames(benchmark::State & a_State)
    {
        eSResourceCache Description;
        Description.m_strKindName    = "Mesh";
        Description.m_strCompiledExt = eCMeshResource2::GetClassCompiledExt();
        Description.m_pClass         = &eCMeshResource2::GetThisType();
        Description.m_u32SoftLimit   = 1 << 20;
        Description.m_u32HardLimit   = 1 << 21;
        eCResourceCache2 Cache;
        Cache.Create(Description);
        std::vector<bCString> const & arrNames = Names();
        // The first request for a name does the registering, so it is made before timing starts;
        // the loop below then measures look-ups of known names.
        for (bCString const & strName : arrNames)
            Cache.RequestResource(strName); // registered once (no file: Failed)
        // One pass requests the whole list in its original order, and the items reported are
        // names, as in the baseline.
        for (auto _ : a_State)
            for (bCString const & strName : arrNames)
                benchmark::DoNotOptimize(Cache.RequestResource(strName));
        a_State.SetItemsProcessed(a_State.iterations() * static_cast<std::int64_t>(arrNames.size()));
    }
    BENCHMARK(BM_ResourceCache_RequestKnownNames)->Unit(benchmark::kMillisecond);

    void BM_Baseline_NoCaseUnorderedMapLookup(benchmark::State & a_State)
    {
        std::vector<bCString> const &                                            arrNames = Names();
        std::unordered_map<std::string, void const *, SNoCaseHash, SNoCaseEqual> mapNames;
        std::vector<std::string>                                                 arrKeys;
        for (bCString const & strName : arrNames)
        {
            // The keys are turned into std::string ahead of the loop, so the conversion is not
            // timed. The map stores its own copy of the key, so growth of this vector does no
            // harm.
            arrKeys.emplace_back(strName.GetText(), static_cast<std::size_t>(strName.GetLength()));
            mapNames.emplace(arrKeys.back(), &strName);
        }
        // The keys are spelled as they were stored, so a hit still compares the whole name
        // character by character.
        for (auto _ : a_State)
            for (std::string const & strKey : arrKeys)
                benchmark::DoNotOptimize(mapNames.find(strKey));
        a_State.SetItemsProcessed(a_State.iterations() * static_cast<std::int64_t>(arrKeys.size()));
    }
    BENCHMARK(BM_Baseline_NoCaseUnorderedMapLookup)->Unit(benchmark::kMillisecond);
} // namespace
