// Material macro list: 60 declarations of a material's elements (20
// interpolators with 10 distinct vertex expressions, 20 pixel fragments
// naming them, 20 plain switches) remapped, deduplicated and sorted into
// the compiler's list, against std::sort of the same 60 name/value pairs
// as std::string. Both copy their input each iteration, since the remap
// rewrites the declarations it is given.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermacrolist.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"

namespace
{
    // Times how 60 macro declarations become the shader's macro list, and how long a plain string
    // sort takes on the same pairs. MacroPairs builds the pairs once and both benchmarks read them
    // from there, so the two figures rest on identical text. The first benchmark loads them into a
    // declaration array ahead of its loop; the copies that follow are made inside the timed loops
    // and count towards both results.
    class eCBenchMacroShader : public eCShaderBase
    {
    };

    std::vector<std::pair<std::string, std::string>> const & MacroPairs()
    {
        static std::vector<std::pair<std::string, std::string>> const s_arrPairs = []
        {
            std::vector<std::pair<std::string, std::string>> arrPairs;
            for (int i = 0; i < 20; ++i)
            {
                // i % 10 fixes i % 2 as well, so the 20 names share 10 values: i = 3 and i = 13
                // both give "IN.vTexCoord1 * 3".
                arrPairs.emplace_back("XFX_VS_TEX" + std::to_string(i),
                                      "IN.vTexCoord" + std::to_string(i % 2) + " * " + std::to_string(i % 10));
                arrPairs.emplace_back("XFX_PS_SAMPLE" + std::to_string(i), "tex2D( g_SamplerData[" +
                                                                               std::to_string(i % 7) + "], XFX_PS_TEX" +
                                                                               std::to_string(i) + " )");
                // The switches go in from 19 down to 0, so this group arrives in descending order;
                // i = 0 adds XFX_SWITCH19 with "false".
                arrPairs.emplace_back("XFX_SWITCH" + std::to_string(19 - i), i % 2 ? "true" : "false");
            }
            return arrPairs;
        }();
        return s_arrPairs;
    }

    void BM_ShaderBase_SetupShaderMacrosRemap60(benchmark::State & a_State)
    {
        bTObjArray<eSShaderMaterialDeclaration> arrSource;
        for (auto const & Pair : MacroPairs())
        {
            eSShaderMaterialDeclaration & Declaration = arrSource.AddNew();
            Declaration.m_strName                     = bCString(Pair.first.c_str());
            Declaration.m_strValue                    = bCString(Pair.second.c_str());
        }
        eCBenchMacroShader * pShader = new eCBenchMacroShader;
        eCShaderMacroList    List;
        for (auto _ : a_State)
        {
            bTObjArray<eSShaderMaterialDeclaration> arrDeclarations(arrSource);
            // List lives across the iterations, so the count reported after the loop is what the
            // last call left in it.
            pShader->SetupShaderMacros(List, arrDeclarations, true);
            benchmark::DoNotOptimize(List.GetMacros());
        }
        a_State.counters["macros"] = static_cast<double>(List.GetCount());
        pShader->ReleaseReference();
    }
    BENCHMARK(BM_ShaderBase_SetupShaderMacrosRemap60);

    void BM_Baseline_SortStringPairs60(benchmark::State & a_State)
    {
        for (auto _ : a_State)
        {
            // std::sort works in place; without a new copy, each pass after the first would sort
            // pairs already in order.
            std::vector<std::pair<std::string, std::string>> arrPairs(MacroPairs());
            std::sort(arrPairs.begin(), arrPairs.end());
            benchmark::DoNotOptimize(arrPairs.data());
        }
    }
    BENCHMARK(BM_Baseline_SortStringPairs60);
} // namespace
