// The weather's per-frame paths, each against a plain baseline:
// - BM_Weather_EvaluateStates32: 32 weather states whose 23 curves hold 8
//   keys each, evaluated at a new time of day (SetCurrentDayTime) for all
//   of them, 10,000 frames an iteration; the baseline walks the same key
//   arrays and interpolates linearly in a raw loop;
// - BM_Weather_Environments16: 16 environments running Process and handing
//   their mix and weight on (the record blend of the frame); the baseline
//   copies and scales the same 24-float records with memcpy and an axpy.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_random.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/environment/ts_weatherenvironment.h"
#include "engine/components/environment/ts_weatherstates.h"

namespace
{
    // Measures the cost of evaluating weather curves by time of day and of blending the resulting
    // records over several environments. NewBenchState builds states with equally filled curves,
    // which one benchmark evaluates directly and another hands to a weather that its environments
    // look up by name. The baselines do comparable arithmetic on flat float arrays, without the
    // engine's objects. Curve values are constant along the day, so the results hardly matter; the
    // work of finding and mixing keys is what counts.
    constexpr int g_iStates       = 32;
    constexpr int g_iCurves       = 23;
    constexpr int g_iKeys         = 8;
    constexpr int g_iFrames       = 10000;
    constexpr int g_iEnvironments = 16;

    void Clear(eCColorScale & a_Scale)
    {
        a_Scale.RemoveAllItems();
    }
    void Clear(eCFloatScale & a_Scale)
    {
        a_Scale.RemoveAllItems();
    }

    // Empties the curve first, so that keys it may already hold don't add to the count. The 8 keys
    // then lie at 0, 0.125 and so on up to 0.875; there is none at 1.0, and a time after the last
    // key falls between it and the first.
    template <typename SCALE, typename V> void FillScale(SCALE & a_Scale, V const & a_Value)
    {
        Clear(a_Scale);
        for (int k = 0; k < g_iKeys; ++k)
            a_Scale.InsertItem(static_cast<TSF32>(k) / g_iKeys, a_Value);
    }

    // The caller owns the reference of the returned state and must release it.
    eCWeatherStates * NewBenchState(int a_iIndex)
    {
        eCWeatherStates * const pState = static_cast<eCWeatherStates *>(eCWeatherStates::CreateObject());
        bCString                strName;
        // Gives State00, State01 and so on; the environments are later told of a state by this
        // name, so it must differ between states.
        strName.Format("State%02d", a_iIndex);
        pState->SetName(strName);
        bCFloatAlphaColor const Color(0.5f, 0.25f, 0.75f, 1.0f);
        // From here on 10 colour curves and 13 float curves are filled, which must stay in step
        // with g_iCurves and with the channel split of the raw baseline.
        FillScale(pState->GetLightDiffuseColor(), Color);
        FillScale(pState->GetLightSpecularColor(), Color);
        FillScale(pState->GetLightIntensity(), 1.0f);
        FillScale(pState->GetAmbientIndoorColor(), Color);
        FillScale(pState->GetAmbientBackLightColor(), Color);
        FillScale(pState->GetShadowDensity(), 1.0f);
        FillScale(pState->GetAmbientGeneralColor(), Color);
        FillScale(pState->GetAmbientIntensity(), 1.0f);
        FillScale(pState->GetFogColor(), Color);
        FillScale(pState->GetFogStart(), 5000.0f);
        FillScale(pState->GetSkyColor(), Color);
        FillScale(pState->GetHazeColor(), Color);
        FillScale(pState->GetFogEnd(), 25000.0f);
        FillScale(pState->GetFogDensity(), 1.0f);
        FillScale(pState->GetCloudThickness(), 1.0f);
        FillScale(pState->GetCloudColor(), Color);
        FillScale(pState->GetExposure(), 1.0f);
        FillScale(pState->GetBloomIntensity(), 0.5f);
        FillScale(pState->GetBloomThreshold(), 1.5f);
        FillScale(pState->GetBloomOffset(), 10.0f);
        FillScale(pState->GetTemperature(), 20.0f);
        FillScale(pState->GetSaturation(), 1.0f);
        FillScale(pState->GetTintColor(), Color);
        return pState;
    }

    void BM_Weather_EvaluateStates32(benchmark::State & a_State)
    {
        std::vector<eCWeatherStates *> arrStates;
        for (int i = 0; i < g_iStates; ++i)
            arrStates.push_back(NewBenchState(i));
        for (auto _ : a_State)
            for (int f = 0; f < g_iFrames; ++f)
            {
                // Runs from 0 to 0.9999 and changes with each frame, so that a state can't answer
                // from the time it was last given.
                TSF32 const fTime = static_cast<TSF32>(f) / g_iFrames;
                for (eCWeatherStates * pState : arrStates)
                    pState->SetCurrentDayTime(fTime);
                // Reading one field of one state is enough to keep a result of the evaluation in
                // use.
                benchmark::DoNotOptimize(arrStates[0]->GetCurrentState().FogEnd);
            }
        for (eCWeatherStates * pState : arrStates)
            pState->ReleaseReference();
    }
    BENCHMARK(BM_Weather_EvaluateStates32)->Unit(benchmark::kMillisecond);

    // The same curves as raw key arrays: time and up to four channels.
    struct SRawKey
    {
        TSF32 m_fTime;
        TSF32 m_arrValue[4];
    };

    void BM_Baseline_RawCurveLerps(benchmark::State & a_State)
    {
        // 10 colour curves (4 channels) and 13 float curves (1) per state.
        std::vector<SRawKey> arrKeys(static_cast<size_t>(g_iStates) * g_iCurves * g_iKeys);
        std::vector<int>     arrChannels;
        // Curve c of state s has index s * 23 + c, and the first 10 of each 23 have four channels.
        // That makes 32 * (10 * 4 + 13) = 1,696 interpolated values a frame.
        for (int s = 0; s < g_iStates; ++s)
            for (int c = 0; c < g_iCurves; ++c)
                arrChannels.push_back(c < 10 ? 4 : 1);
        // Key i belongs to curve i / 8 and sits at time (i % 8) / 8, the same spacing as in
        // FillScale.
        for (size_t i = 0; i < arrKeys.size(); ++i)
            arrKeys[i] = SRawKey{static_cast<TSF32>(i % g_iKeys) / g_iKeys, {0.5f, 0.25f, 0.75f, 1.0f}};
        // Four slots are kept for each curve, also for those with one channel, so that the output
        // index is simply c * 4 + ch.
        std::vector<TSF32> arrOut(static_cast<size_t>(g_iStates) * g_iCurves * 4);
        for (auto _ : a_State)
            for (int f = 0; f < g_iFrames; ++f)
            {
                TSF32 const fTime = static_cast<TSF32>(f) / g_iFrames;
                for (int c = 0; c < g_iStates * g_iCurves; ++c)
                {
                    SRawKey const * const pKeys = &arrKeys[static_cast<size_t>(c) * g_iKeys];
                    int                   iLow  = 0;
                    // Finds the last key at or before fTime. For 0.3 it stops at key 2 (0.25),
                    // since key 3 lies at 0.375; the first test keeps the index within the 8 keys.
                    while (iLow + 1 < g_iKeys && pKeys[iLow + 1].m_fTime <= fTime)
                        ++iLow;
                    SRawKey const & Low   = pKeys[iLow];
                    // After the last key the curve runs on to key 0, as the day wraps round.
                    SRawKey const & High  = pKeys[iLow + 1 < g_iKeys ? iLow + 1 : 0];
                    // The wrapped span ends at 1.0, because key 0 has time 0 and a plain
                    // difference would be negative. At 0.95 the span is 1 - 0.875 = 0.125 and the
                    // mix 0.075 / 0.125 = 0.6.
                    TSF32 const     fSpan = iLow + 1 < g_iKeys ? High.m_fTime - Low.m_fTime : 1.0f - Low.m_fTime;
                    TSF32 const     fMix  = (fTime - Low.m_fTime) / fSpan;
                    for (int ch = 0; ch < arrChannels[c]; ++ch)
                        arrOut[static_cast<size_t>(c) * 4 + ch] =
                            Low.m_arrValue[ch] + (High.m_arrValue[ch] - Low.m_arrValue[ch]) * fMix;
                }
                benchmark::DoNotOptimize(arrOut.data());
            }
    }
    BENCHMARK(BM_Baseline_RawCurveLerps)->Unit(benchmark::kMillisecond);

    // A weather holding the bench states, so that environments find them.
    class CBenchWeather : public eCWeatherAdmin
    {
    };

    void BM_Weather_Environments16(benchmark::State & a_State)
    {
        // A fixed seed makes the generator's sequence the same in each run, so that timings can be
        // compared.
        bCMersenneTwister::SetSeed(5);
        CBenchWeather Weather;
        // The instance points at a local object, so it is set back to null at the end, before
        // Weather is destroyed.
        eCWeatherAdmin::SetInstance(&Weather);
        for (int i = 0; i < 4; ++i)
        {
            eCWeatherStates * const pState = NewBenchState(i);
            // Evaluated once, at the middle of the day; the timed loop gives the states themselves
            // no new time.
            pState->SetCurrentDayTime(0.5f);
            Weather.AddWeatherStates(pState);
            // Gives up the reference from NewBenchState; after this the state is reached through
            // Weather.
            pState->ReleaseReference();
        }
        std::vector<eCWeatherEnvironment> arrEnvironments(g_iEnvironments);
        // Tells each environment of the same four states, with 0.25, 0.5, 0.75 and 1.0 as the
        // second argument.
        for (eCWeatherEnvironment & Environment : arrEnvironments)
            for (int i = 0; i < 4; ++i)
                Environment.OnWeatherStatesAdded(Weather.GetWeatherStatesAt(i)->GetName(), 0.25f * (i + 1));
        eCWeatherStates::eCWeatherState Current;
        eCWeatherStates::eCWeatherState Mix;
        TSF32                           fDay = 0.0f;
        for (auto _ : a_State)
        {
            // Carries on over the iterations without being folded back into 0 to 1, so that
            // successive Process calls get different times.
            fDay += 0.001f;
            // AddScaled accumulates, so the sum of the last iteration has to be cleared first.
            Current.Reset();
            for (eCWeatherEnvironment & Environment : arrEnvironments)
            {
                // Process comes before the mix is read, so that the record handed on belongs to
                // this time.
                Environment.Process(fDay);
                Environment.GetCurrentWeatherStates(Mix);
                Environment.AddWeatherStateBlendFactor(1.0f / g_iEnvironments);
                // 16 environments at 1/16 each add up to a full weight of 1.
                Current.AddScaled(Mix, 1.0f / g_iEnvironments);
            }
            benchmark::DoNotOptimize(Current.FogEnd);
        }
        eCWeatherAdmin::SetInstance(nullptr);
    }
    BENCHMARK(BM_Weather_Environments16);

    void BM_Baseline_WeatherRecordAxpy16(benchmark::State & a_State)
    {
        constexpr int      g_iFloats = 44; // the 24 fields: 10 colours of 3 and 14 floats
        // With 1 and 2 as the two ends, a mixed float is 1 + fBlend: 1.001 in the first iteration,
        // and the weighted sum of the 16 records comes to about the same.
        std::vector<TSF32> arrFrom(static_cast<size_t>(g_iEnvironments) * g_iFloats, 1.0f);
        std::vector<TSF32> arrTo(static_cast<size_t>(g_iEnvironments) * g_iFloats, 2.0f);
        std::vector<TSF32> arrMix(g_iFloats);
        std::vector<TSF32> arrCurrent(g_iFloats);
        TSF32              fBlend = 0.0f;
        for (auto _ : a_State)
        {
            fBlend += 0.001f;
            std::memset(arrCurrent.data(), 0, arrCurrent.size() * sizeof(TSF32));
            for (int e = 0; e < g_iEnvironments; ++e)
            {
                // Record e starts at float e * 44. Copying it first leaves arrFrom untouched, so
                // each iteration blends from the same values.
                std::memcpy(arrMix.data(), &arrFrom[static_cast<size_t>(e) * g_iFloats], g_iFloats * sizeof(TSF32));
                for (int i = 0; i < g_iFloats; ++i)
                    arrMix[i] = arrMix[i] * (1.0f - fBlend) + arrTo[static_cast<size_t>(e) * g_iFloats + i] * fBlend;
                // The counterpart of AddScaled, kept as a pass of its own after the blend.
                for (int i = 0; i < g_iFloats; ++i)
                    arrCurrent[i] += arrMix[i] * (1.0f / g_iEnvironments);
            }
            benchmark::DoNotOptimize(arrCurrent.data());
        }
    }
    BENCHMARK(BM_Baseline_WeatherRecordAxpy16);
} // namespace
