// The effect system's frame pass and its start by name.
//
// BM_EffectSystem_Process1000: gCEffectSystem::Process over 1,000 running
// permanent effects of 10 commands each, half of the commands waiting for
// their time offset and half running (their step answers true). Baseline:
// a loop over a std::vector of 10,000 records calling one trivial virtual
// per record.
//
// BM_EffectSystem_StartEffectLookup5000: StartEffect by a mixed-case name in
// a library of 5,000 sequences; each sequence is for the player only and the
// target is another entity, so the start is refused right after the name is
// found (the look-up alone, no effect is made; the target is only compared,
// never read). Baseline: std::unordered_map<std::string, T *>::find on a
// lower-cased copy of the name.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bench/ts_benchscale.h"
#include "game/effects/ts_effect.h"
#include "game/effects/ts_effectcommand.h"
#include "game/effects/ts_effectcommandsequence2.h"
#include "game/effects/ts_effectsystem.h"

// A command that keeps running.
class gCBenchEffectCommand : public gCEffectCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCBenchEffectCommand, gCEffectCommand)

protected:
    TSBool OnProcess(gSEffectCommandInstance &) const override { return TSTrue; }
};
TS_IMPLEMENT_PROPERTYOBJECT(gCBenchEffectCommand, gCEffectCommand)

namespace
{
    constexpr int s_iEffects   = 1000 / c_iSizeScale;
    constexpr int s_iCommands  = 10;
    constexpr int s_iSequences = 5000 / c_iSizeScale;

    gCEffectCommandSequence2 * EffectBenchSequence(char const * a_pcTitle, TSBool a_bPlayerOnly)
    {
        auto * pSequence = static_cast<gCEffectCommandSequence2 *>(gCEffectCommandSequence2::CreateObject());
        pSequence->SetFileTitleA(bCString(a_pcTitle));
        pSequence->SetPlayerOnly(a_bPlayerOnly);
        for (int i = 0; i < s_iCommands; ++i)
        {
            auto * pCommand = static_cast<gCEffectCommand *>(gCBenchEffectCommand::CreateObject());
            // Odd commands wait for an offset the clock never reaches.
            pCommand->SetTimeOffset(i % 2 ? 1.0e9f : 0.0f);
            pSequence->InsertItem(pCommand);
            pCommand->ReleaseReference();
        }
        return pSequence;
    }
} // namespace

static void BM_EffectSystem_Process1000(benchmark::State & a_State)
{
    gCEffectSystem             System;
    gCEffectCommandSequence2 * pSequence = EffectBenchSequence("Bench_Running", TSFalse);
    System.GetItems().Add(pSequence);
    pSequence->ReleaseReference();
    for (int i = 0; i < s_iEffects; ++i)
        if (!System.StartEffect(bCString("Bench_Running"), nullptr, nullptr, &bCMatrix::GetIdentity(), TSTrue))
            a_State.SkipWithError("an effect did not start");
    for (auto _ : a_State)
    {
        System.Process(0.02f);
        benchmark::ClobberMemory();
    }
    a_State.SetItemsProcessed(a_State.iterations() * s_iEffects * s_iCommands);
}
BENCHMARK(BM_EffectSystem_Process1000)->Unit(benchmark::kMicrosecond);

namespace
{
    struct SEffectBenchRecord
    {
        virtual ~SEffectBenchRecord() = default;
        virtual bool Step(float a_fTime) const { return a_fTime >= m_fOffset; }
        float        m_fOffset = 0.0f;
    };
} // namespace

static void BM_Baseline_VirtualPerRecord10000(benchmark::State & a_State)
{
    std::vector<std::unique_ptr<SEffectBenchRecord>> arrRecords;
    for (int i = 0; i < s_iEffects * s_iCommands; ++i)
    {
        arrRecords.push_back(std::make_unique<SEffectBenchRecord>());
        arrRecords.back()->m_fOffset = i % 2 ? 1.0e9f : 0.0f;
    }
    float fTime = 0.0f;
    for (auto _ : a_State)
    {
        fTime += 0.02f;
        int iAlive = 0;
        for (auto const & pRecord : arrRecords)
            iAlive += pRecord->Step(fTime) ? 1 : 0;
        benchmark::DoNotOptimize(iAlive);
    }
    a_State.SetItemsProcessed(a_State.iterations() * s_iEffects * s_iCommands);
}
BENCHMARK(BM_Baseline_VirtualPerRecord10000)->Unit(benchmark::kMicrosecond);

namespace
{
    std::vector<std::string> EffectBenchNames()
    {
        std::vector<std::string> arrNames;
        for (int i = 0; i < s_iSequences; ++i)
            arrNames.push_back("Eff_Bench_Sequence_" + std::to_string(i));
        return arrNames;
    }
} // namespace

static void BM_EffectSystem_StartEffectLookup5000(benchmark::State & a_State)
{
    gCEffectSystem                 System;
    std::vector<std::string> const arrNames = EffectBenchNames();
    for (std::string const & strName : arrNames)
    {
        auto * pSequence = static_cast<gCEffectCommandSequence2 *>(gCEffectCommandSequence2::CreateObject());
        pSequence->SetFileTitleA(bCString(strName.c_str()));
        pSequence->SetPlayerOnly(TSTrue);
        System.GetItems().Add(pSequence);
        pSequence->ReleaseReference();
    }
    std::vector<bCString> arrAsked;
    for (int i = 0; i < s_iSequences; i += 7)
    {
        std::string strName = arrNames[static_cast<std::size_t>(i)];
        std::transform(strName.begin(), strName.end(), strName.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        arrAsked.push_back(bCString(strName.c_str()));
    }
    // Compared with the player (none), never read.
    alignas(16) static char s_acNotAnEntity[16];
    auto *                  pTarget = reinterpret_cast<eCEntity *>(s_acNotAnEntity);
    std::size_t             i       = 0;
    for (auto _ : a_State)
    {
        void * pHandle = System.StartEffect(arrAsked[i], pTarget, nullptr, nullptr, TSFalse);
        benchmark::DoNotOptimize(pHandle);
        i = (i + 1) % arrAsked.size();
    }
    if (!System.GetRunningEffects().IsEmpty())
        a_State.SkipWithError("an effect started");
}
BENCHMARK(BM_EffectSystem_StartEffectLookup5000);

static void BM_Baseline_LowerCaseMapFind5000(benchmark::State & a_State)
{
    std::vector<std::string> const                 arrNames = EffectBenchNames();
    std::unordered_map<std::string, std::string *> mapNames;
    std::vector<std::unique_ptr<std::string>>      arrValues;
    for (std::string const & strName : arrNames)
    {
        std::string strKey = strName;
        std::transform(strKey.begin(), strKey.end(), strKey.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        arrValues.push_back(std::make_unique<std::string>(strName));
        mapNames.emplace(strKey, arrValues.back().get());
    }
    std::vector<std::string> arrAsked;
    for (int i = 0; i < s_iSequences; i += 7)
    {
        std::string strName = arrNames[static_cast<std::size_t>(i)];
        std::transform(strName.begin(), strName.end(), strName.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        arrAsked.push_back(strName);
    }
    std::size_t i = 0;
    for (auto _ : a_State)
    {
        std::string strKey = arrAsked[i];
        std::transform(strKey.begin(), strKey.end(), strKey.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        auto It = mapNames.find(strKey);
        benchmark::DoNotOptimize(It);
        i = (i + 1) % arrAsked.size();
    }
}
BENCHMARK(BM_Baseline_LowerCaseMapFind5000);
