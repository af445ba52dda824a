// The timed material elements and image sequences:
// - the per-frame time: SetTime of 1,000 timed elements (scrollers,
//   oscillators, rotators and animated texture samplers in turn, each
//   holding its registers in a vertex pool or its sampler in a sampler pool
//   of its own), as the admin hands every timed element the frame's time.
//   Baseline: 1,000 × (std::sin + std::floor) in the same run;
// - the resolution of a 100-image sequence from its first file name.
//   Baseline: snprintf of the 100 names and their std::unordered_set
//   look-ups.
// The images are found by name in a table installed as the sampler slots'
// image hooks.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bench/ts_benchscale.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstantpool.h"
#include "engine/components/shadermaterial/admin/ts_shadersamplerpool.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcoscillator.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcrotator.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcscroller.h"

namespace
{
    // Both the SetTime benchmark and its sine baseline take their count from here, so they stay
    // comparable at any scale: 1,000 with a scale of 1, 100 with a scale of 10. The result must
    // stay at 4 or more, as the timed loop reads the sampler pool at index 3.
    TSU32 TimedElements()
    {
        return 1000u / static_cast<TSU32>(c_iSizeScale);
    }

    // Not divided by the size scale, unlike the element count. The resolving benchmark and its
    // baseline both use it, so their items per second compare directly.
    TSI32 const g_iSequenceImages = 100;

    // Existing images by file name, the slots' image hooks while it lives.
    class CBenchImageTable
    {
    public:
        // One table may live at a time: the hooks find it through one static pointer, which the
        // destructor clears.
        CBenchImageTable()
        {
            // The hooks in force are saved before they are replaced. The table pointer is set
            // before the new hooks go in, because Find follows it without a null test.
            m_Saved   = eSShaderSampler::GetImageHooks();
            ms_pTable = this;
            eSShaderSampler::SetImageHooks({&Find, &Exists, nullptr, nullptr, nullptr});
        }
        // Puts the old hooks back first, so no look-up can reach Find once the table pointer is
        // null.
        ~CBenchImageTable()
        {
            eSShaderSampler::SetImageHooks(m_Saved);
            ms_pTable = nullptr;
        }
        // A copy would restore the hooks a second time, and its map would point into the other
        // table's images.
        CBenchImageTable(CBenchImageTable const &)             = delete;
        CBenchImageTable & operator=(CBenchImageTable const &) = delete;

        // Numbers start at 1 and carry no leading zeros: a stem of "water_a" with a count of 8
        // gives water_a1.tga to water_a8.tga.
        void AddSequence(char const * a_pcStem, TSI32 a_iCount)
        {
            // The map keeps the address of the image just appended. A deque leaves its elements in
            // place when it grows at the end, whereas a vector would move them and break the
            // earlier entries.
            for (TSI32 i = 1; i <= a_iCount; ++i)
                m_mapImages[std::string(a_pcStem) + std::to_string(i) + ".tga"] = &m_arrImages.emplace_back();
        }

    private:
        // The match is exact, including case and extension. An unknown name gives nullptr.
        static eCImageResource2 * Find(bCString const & a_strFile)
        {
            auto const it = ms_pTable->m_mapImages.find(a_strFile.GetText());
            return it == ms_pTable->m_mapImages.end() ? nullptr : it->second;
        }
        // Ignores its argument: Find hands out images the table itself holds, so there is nothing
        // to look up.
        static bool Exists(eCImageResource2 *) { return true; }

        // Static because the hooks are plain functions, with no argument through which a table
        // could be passed.
        static inline CBenchImageTable * ms_pTable = nullptr;

        eSShaderSampler::SImageHooks                        m_Saved;
        // Owns the images; the map below holds bare pointers into it.
        std::deque<eCImageResource2>                        m_arrImages;
        std::unordered_map<std::string, eCImageResource2 *> m_mapImages;
    };

    struct STimedSources
    {
        STimedSources()
        {
            // The names have to be in the table before the first sampler is given its file path,
            // since that is when the sequence is looked up.
            m_Images.AddSequence("water_a", 8);
            for (TSU32 i = 0; i < TimedElements(); ++i)
            {
                eCShaderEllementBase * pSource = nullptr;
                // The remainder picks the kind: 0 scroller, 1 oscillator, 2 rotator, 3 sampler. A
                // full 1,000 elements gives 250 of each, mixed so that neighbours differ in kind.
                switch (i % 4)
                {
                case 3:
                {
                    // The first sampler is element 3, and the timed loop reads the sampler pool of
                    // that index.
                    eCColorSrcSampler * pSampler = static_cast<eCColorSrcSampler *>(eCColorSrcSampler::CreateObject());
                    pSampler->SetImageFilePath(bCString("water_a1.tga"));
                    pSampler->SetAnimationSpeed(12.0f);
                    pSource = pSampler;
                    break;
                }
                case 0:
                    pSource = static_cast<eCShaderEllementBase *>(eCTexCoordSrcScroller::CreateObject());
                    break;
                case 1:
                    pSource = static_cast<eCShaderEllementBase *>(eCTexCoordSrcOscillator::CreateObject());
                    break;
                // Takes the remainder 2, and leaves no path on which pSource stays null.
                default:
                    pSource = static_cast<eCShaderEllementBase *>(eCTexCoordSrcRotator::CreateObject());
                    break;
                }
                // Pools are appended once per element, whatever its kind, so index i means the
                // same element in all three arrays.
                m_arrPools.emplace_back(new eCShaderConstantPool(eCShaderConstantRegisters::EKind_Vertex));
                m_arrPools.back()->Create(bCString("g_vShaderData"), 232, 20, 0);
                m_arrSamplers.emplace_back(new eCShaderSamplerPool);
                m_arrSamplers.back()->Create(bCString("g_SamplerData"), 9, 7);
                // Comes after both pools are created, because the element takes its registers or
                // its sampler from them here. The pixel pool is one for all elements.
                pSource->UpdateShaderConstants(*m_arrPools.back(), m_Pixel, *m_arrSamplers.back());
                m_arrSources.push_back(pSource);
            }
        }
        // The elements go before the constant pools they hold registers in. The sampler pools
        // follow after this body, when the members are destroyed in reverse order.
        ~STimedSources()
        {
            for (eCShaderEllementBase * pSource : m_arrSources)
                pSource->ReleaseReference();
            for (eCShaderConstantPool * pPool : m_arrPools)
                delete pPool;
        }
        // Two copies would release the same elements and delete the same pools twice.
        STimedSources(STimedSources const &)             = delete;
        STimedSources & operator=(STimedSources const &) = delete;

        // The images first: the sampler pools release theirs before they go.
        CBenchImageTable                                  m_Images;
        // One reference per element, given back in the destructor.
        std::vector<eCShaderEllementBase *>               m_arrSources;
        std::vector<eCShaderConstantPool *>               m_arrPools;
        std::vector<std::unique_ptr<eCShaderSamplerPool>> m_arrSamplers;
        eCShaderConstantPool                              m_Pixel{eCShaderConstantRegisters::EKind_Pixel};
    };

    void BM_TexCoordSrc_SetTime1000(benchmark::State & a_State)
    {
        // Built before the loop, so creating elements and pools is not timed.
        STimedSources Sources;
        TSF32         fSeconds = 0.0f;
        for (auto _ : a_State)
        {
            // The time moves on by 16 ms per iteration, so the elements get a new value each frame
            // instead of repeating one result.
            fSeconds += 0.016f;
            for (eCShaderEllementBase * pSource : Sources.m_arrSources)
                pSource->SetTime(fSeconds);
            // Reads one register of the first scroller's pool and the image of the first animated
            // sampler, so the work behind SetTime has a visible use.
            benchmark::DoNotOptimize(Sources.m_arrPools.front()->GetRegister(232));
            benchmark::DoNotOptimize(Sources.m_arrSamplers[3]->GetSampler(0).GetResource());
        }
        a_State.SetItemsProcessed(static_cast<std::int64_t>(a_State.iterations()) * TimedElements());
    }
    BENCHMARK(BM_TexCoordSrc_SetTime1000)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_SinFloor1000(benchmark::State & a_State)
    {
        std::vector<float> arrOut(TimedElements());
        float              fSeconds = 0.0f;
        for (auto _ : a_State)
        {
            fSeconds += 0.016f;
            // Multiplying by the index gives the elements different sine arguments, so one result
            // cannot serve for all. Writing to the array keeps them all in use.
            for (TSU32 i = 0; i < TimedElements(); ++i)
                arrOut[i] = std::sin(fSeconds * static_cast<float>(i)) + std::floor(fSeconds + static_cast<float>(i));
            benchmark::DoNotOptimize(arrOut.data());
        }
        a_State.SetItemsProcessed(static_cast<std::int64_t>(a_State.iterations()) * TimedElements());
    }
    BENCHMARK(BM_Baseline_SinFloor1000)->Unit(benchmark::kMicrosecond);

    void BM_ColorSrcSampler_ResolveSequence100(benchmark::State & a_State)
    {
        CBenchImageTable Images;
        Images.AddSequence("lava_a", g_iSequenceImages);
        eCColorSrcSampler * pSampler = static_cast<eCColorSrcSampler *>(eCColorSrcSampler::CreateObject());
        bCString const      strFirst("lava_a1.tga");
        for (auto _ : a_State)
        {
            pSampler->SetImageFilePath(strFirst);
            benchmark::DoNotOptimize(pSampler->GetImages().GetCount());
        }
        // Checked after the timing: a sequence that stopped early would look fast, so a count
        // other than 100 turns the result into an error.
        if (pSampler->GetImages().GetCount() != g_iSequenceImages)
            a_State.SkipWithError("the sequence did not resolve");
        // The sampler lets go of its images while the table that owns them still lives.
        pSampler->ReleaseReference();
        a_State.SetItemsProcessed(static_cast<std::int64_t>(a_State.iterations()) * g_iSequenceImages);
    }
    BENCHMARK(BM_ColorSrcSampler_ResolveSequence100)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_FormatAndFindNames100(benchmark::State & a_State)
    {
        std::unordered_set<std::string> setNames;
        for (TSI32 i = 1; i <= g_iSequenceImages; ++i)
            setNames.insert("lava_a" + std::to_string(i) + ".tga");
        // Room to spare: the longest name, lava_a101.tga, takes 13 characters and the terminator.
        char acName[64];
        for (auto _ : a_State)
        {
            TSI32 iFound = 0;
            // The first missing number ends it, as it ends a sequence.
            for (TSI32 i = 1; i <= g_iSequenceImages + 1; ++i)
            {
                std::snprintf(acName, sizeof(acName), "%s%i%s", "lava_a", i, ".tga");
                // The set is keyed by std::string, so each look-up also builds a temporary string;
                // that cost is part of the baseline. Number 101 is formatted and missed, so 101
                // look-ups yield 100 finds.
                if (setNames.find(acName) == setNames.end())
                    break;
                ++iFound;
            }
            benchmark::DoNotOptimize(iFound);
        }
        a_State.SetItemsProcessed(static_cast<std::int64_t>(a_State.iterations()) * g_iSequenceImages);
    }
    BENCHMARK(BM_Baseline_FormatAndFindNames100)->Unit(benchmark::kMicrosecond);
} // namespace
