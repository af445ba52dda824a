// Shader pool: 100,000 finds of one material variant by its source key (the
// key digested from file, entry, target and ten macros, then two map
// look-ups), against std::unordered_map<std::string, int>::find on the same
// key bytes concatenated; and the read of a pool file of 2,000 entries, half
// of them for another shader version (skipped by their size), against a
// memcpy of the same bytes out of the memory stream.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bench/engine/ts_benchdx9device.h"
#include "bench/ts_benchscale.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/gfx/ts_gfxshadersource.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/admin/ts_shaderpoolellement.h"

namespace
{
    // Measures the shader pool's look-up by source and its reading of a pool file, each beside a
    // plain counterpart. SSource supplies one shader source with its macros; the look-up benchmark
    // compiles it once, enters its source key by hand and then asks for it repeatedly.
    // MakePoolFile compiles the same source, writes a pool of one element and multiplies that
    // entry into a large file, which both file benchmarks load into a memory stream. Whatever
    // compiles needs a current device, so SCurrentDevice is declared ahead of the admin there.
    typedef eCShaderMaterialAdmin A;

    TSU32 const g_u32Hits    = 100000 / c_iSizeScale;
    TSU32 const g_u32Entries = 2000;

    class CBenchContexts : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    // The device current for the shaders while it lives.
    struct SCurrentDevice
    {
        // m_Device is built before this body runs and destroyed after the destructor's body, so
        // the shared pointer is set only once the device exists and is cleared before it goes.
        SCurrentDevice() { CBenchContexts::SetDevice(m_Device.m_pDevice); }
        ~SCurrentDevice() { CBenchContexts::SetDevice(nullptr); }
        SBenchDevice m_Device;
    };

    char const g_acShader[] = "float4 tint;\nsampler2D base : register(s0);\n"
                              "float4 PS_Main(float2 uv : TEXCOORD0) : COLOR0 { return tex2D(base, uv) * tint; }\n";

    // Holds pointers into itself: m_arrMacros points at the characters of the two string vectors,
    // and m_Src at the macro array. A member-wise copy would still point into the original, so
    // build it where it is used and leave the vectors alone afterwards.
    struct SSource
    {
        SSource()
        {
            for (int i = 0; i < 10; ++i)
            {
                m_arrNames.push_back("XFX_MACRO_NUMBER_" + std::to_string(i));
                m_arrValues.push_back("tex2D( g_SamplerData[" + std::to_string(i % 7) + "], XFX_PS_TEX0 )");
            }
            // Runs only after both string vectors are full, because a push_back that reallocates
            // can move the strings and leave earlier c_str() pointers dangling.
            for (std::size_t i = 0; i < m_arrNames.size(); ++i)
                m_arrMacros.push_back({m_arrNames[i].c_str(), m_arrValues[i].c_str()});
            // The null pair ends the list, since m_Src carries no macro count. It has to be added
            // before data() is taken below, as this push_back may also reallocate.
            m_arrMacros.push_back({nullptr, nullptr});
            m_Src.m_strSource       = g_acShader;
            m_Src.m_strEntryPoint   = "PS_Main";
            m_Src.m_u32ProfileIndex = 4;
            m_Src.m_pMacros         = m_arrMacros.data();
        }
        std::string Concatenated() const
        {
            // The four bytes are profile index 4 as a little-endian 32-bit value. The explicit
            // length keeps the three zero bytes, which a plain literal would lose at the first of
            // them.
            std::string str = std::string(g_acShader) + "PS_Main" + std::string("\4\0\0\0", 4);
            for (std::size_t i = 0; i < m_arrNames.size(); ++i)
                str += m_arrNames[i] + m_arrValues[i];
            return str;
        }
        std::vector<std::string>             m_arrNames;
        std::vector<std::string>             m_arrValues;
        std::vector<eCGfxShared::eSGfxMacro> m_arrMacros;
        eCGfxShared::eSGfxHLSLShaderSrc      m_Src;
    };

    void BM_ShaderPool_SourceKeyHit100k(benchmark::State & a_State)
    {
        SCurrentDevice Device;
        A *            pAdmin = new A;
        SSource const  Source;
        // The variant compiled once and known by its source key.
        eCShaderPoolEllement * pEllement =
            pAdmin->CompileShaderPoolEllement(Source.m_Src, pAdmin->AccessShaderPoolEllements(A::eEShaderPool_User));
        if (!pEllement)
        {
            a_State.SkipWithError("no compiled shader");
            delete pAdmin;
            return;
        }
        // Links the source key to the element's own key, so the timed call can go from source to
        // key and from key to element.
        pAdmin->AccessShaderPoolSources(A::eEShaderPool_User)
            .SetAt(A::MakeSourceKey(Source.m_Src), pEllement->GetKey());
        TSU32 u32Found = 0;
        // Each call adds 1 only if it returns the very element compiled above, so "found" equals
        // g_u32Hits when every look-up hits.
        for (auto _ : a_State)
            for (TSU32 i = 0; i < g_u32Hits; ++i)
                u32Found +=
                    pAdmin->CompileShaderPoolEllement(Source.m_Src, eEShaderMaterialVersion_2_0, 0x404) == pEllement;
        a_State.counters["found"] = static_cast<double>(u32Found) / static_cast<double>(a_State.iterations());
        delete pAdmin;
    }
    BENCHMARK(BM_ShaderPool_SourceKeyHit100k)->Unit(benchmark::kMillisecond);

    void BM_Baseline_StringKeyFind100k(benchmark::State & a_State)
    {
        SSource const                        Source;
        std::unordered_map<std::string, int> mapKeys;
        mapKeys[Source.Concatenated()] = 1;
        // The 64 extra keys repeat the whole searched key and differ only in the digits at the
        // end, giving a map of 65 entries.
        for (int i = 0; i < 64; ++i)
            mapKeys[Source.Concatenated() + std::to_string(i)] = i + 2;
        TSU32 u32Found = 0;
        for (auto _ : a_State)
            for (TSU32 i = 0; i < g_u32Hits; ++i)
            {
                // The key's bytes are put together each time, as the pool
                // digests them each time.
                std::string const strKey = Source.Concatenated();
                u32Found += mapKeys.find(strKey) != mapKeys.end();
            }
        a_State.counters["found"] = static_cast<double>(u32Found) / static_cast<double>(a_State.iterations());
    }
    BENCHMARK(BM_Baseline_StringKeyFind100k)->Unit(benchmark::kMillisecond);

    // A pool file of 2,000 entries built from one compiled element: each
    // entry its own key, every second one for version 1_4 only (a fresh
    // admin runs quality 2 and, before its start-up, version 1_1).
    std::string MakePoolFile(A & a_Admin)
    {
        SSource const    Source;
        A::eCEllementMap One;
        A::eCKeyMap      NoPairs;
        // An empty string tells the caller that nothing was compiled.
        if (!a_Admin.CompileShaderPoolEllement(Source.m_Src, One))
            return std::string();
        bCMemoryStream Stream;
        a_Admin.WriteShaderPool(Stream, One, NoPairs);
        // The elements are released by hand once the stream holds their bytes; the local map is
        // not used after this.
        for (auto & Node : One)
            Node.GetValue()->Release();
        TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
        Stream.Seek(0, bEStreamSeekMode_Begin);
        std::string const strOne(reinterpret_cast<char const *>(Stream.GetBuffer(u32Size)), u32Size);
        // Cuts the single entry out of the file: 14 leading bytes and a 4-byte entry count come
        // before it, 4 bytes follow it. A file of N bytes thus yields an entry of N - 22.
        std::string const strEntry = strOne.substr(18, strOne.size() - 18 - 4);
        std::string       strFile  = strOne.substr(0, 14);
        strFile.append(reinterpret_cast<char const *>(&g_u32Entries), 4);
        for (TSU32 i = 0; i < g_u32Entries; ++i)
        {
            std::string strCopy = strEntry;
            // Odd entries get 0x402 and even ones 0x401, 1000 of each, written over the entry's
            // first four bytes.
            TSU32 const u32Deps = i % 2 ? 0x402u : 0x401u;
            std::memcpy(strCopy.data(), &u32Deps, 4);
            // i = 2 puts the value 2 into bytes 10 to 13 of its copy. Without this, all entries
            // would carry the same key.
            std::memcpy(strCopy.data() + 8 + 2, &i, 4); // a key of its own
            strFile += strCopy;
        }
        // The closing four bytes belong once at the end of the file, which is why they were cut
        // from the entry before it was repeated.
        strFile.append(4, '\0');
        return strFile;
    }

    void BM_ShaderPool_ReadFile2000(benchmark::State & a_State)
    {
        SCurrentDevice    Device;
        A *               pAdmin  = new A;
        std::string const strFile = MakePoolFile(*pAdmin);
        if (strFile.empty())
        {
            a_State.SkipWithError("no compiled shader");
            delete pAdmin;
            return;
        }
        bCMemoryStream Stream;
        Stream.Write(strFile.data(), static_cast<TSU32>(strFile.size()));
        TSI32 iLoaded = 0;
        for (auto _ : a_State)
        {
            // The previous read left the stream further on, so each iteration starts again from
            // the first byte.
            Stream.Seek(0, bEStreamSeekMode_Begin);
            A::eCEllementMap Ellements;
            A::eCKeyMap      Sources;
            benchmark::DoNotOptimize(pAdmin->ReadShaderPool(Stream, Ellements, Sources, true));
            // Taken before the elements are released; the counter shows the count from the last
            // iteration.
            iLoaded = Ellements.GetCount();
            // Releasing the elements is kept out of the timing, but the two maps are destroyed at
            // the end of the loop body, after timing has resumed.
            a_State.PauseTiming();
            for (auto & Node : Ellements)
                Node.GetValue()->Release();
            a_State.ResumeTiming();
        }
        a_State.counters["loaded"] = iLoaded;
        a_State.counters["bytes"]  = static_cast<double>(strFile.size());
        delete pAdmin;
    }
    BENCHMARK(BM_ShaderPool_ReadFile2000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_MemcpyPoolFile2000(benchmark::State & a_State)
    {
        SCurrentDevice    Device;
        A *               pAdmin  = new A;
        std::string const strFile = MakePoolFile(*pAdmin);
        // The file's bytes are already in strFile, so the admin can go before the timing starts.
        delete pAdmin;
        bCMemoryStream Stream;
        Stream.Write(strFile.data(), static_cast<TSU32>(strFile.size()));
        // Allocated once outside the loop, so that only the rewind and the copy are timed.
        std::vector<char> arrCopy(strFile.size());
        for (auto _ : a_State)
        {
            Stream.Seek(0, bEStreamSeekMode_Begin);
            benchmark::DoNotOptimize(Stream.Read(arrCopy.data(), static_cast<TSU32>(arrCopy.size())));
            benchmark::ClobberMemory();
        }
        a_State.counters["bytes"] = static_cast<double>(strFile.size());
    }
    BENCHMARK(BM_Baseline_MemcpyPoolFile2000)->Unit(benchmark::kMillisecond);
} // namespace
