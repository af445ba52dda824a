// Audio statistics: one walk of the "-> FX" channel list (the group filter:
// each row asks the library for the channel, its group and the group's
// parent) over 256 channels, against one walk of the "All" list, which takes
// every index as it is. A quarter of the channels play in FX or a child of
// it (FX, Effect_FX, SVM), the rest in Ambient, Voice and Music.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/engine/ts_benchapplication.h"
#include "engine/components/audio/objects/ts_audiochannel.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/audio/objects/ts_audiosound.h"
#include "engine/components/audio/objects/ts_statisticaudiochanellist.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_engineoptions.h"
#include "platform/fmod/ts_fmod.h"

namespace
{
    constexpr int c_iChannels = 256;

    void Put32(std::vector<unsigned char> & a_Bytes, std::uint32_t a_u32Value)
    {
        for (int i = 0; i < 4; ++i)
            a_Bytes.push_back(static_cast<unsigned char>(a_u32Value >> (8 * i)));
    }

    // A tenth of a second of a quiet mono float WAV at 44.1 kHz.
    std::vector<unsigned char> Wav()
    {
        std::vector<unsigned char> Data;
        for (int i = 0; i < 4410; ++i)
        {
            float const   fSample = 0.25f;
            std::uint32_t u32Bits = 0;
            std::memcpy(&u32Bits, &fSample, 4);
            Put32(Data, u32Bits);
        }
        std::vector<unsigned char> Bytes;
        auto                       Tag = [&](char const * a_pcTag) { Bytes.insert(Bytes.end(), a_pcTag, a_pcTag + 4); };
        Tag("RIFF");
        Put32(Bytes, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + Data.size()));
        Tag("WAVE");
        Tag("fmt ");
        Put32(Bytes, 16);
        Put32(Bytes, 3 | (1u << 16));
        Put32(Bytes, 44100);
        Put32(Bytes, 44100 * 4);
        Put32(Bytes, 4 | (32u << 16));
        Tag("data");
        Put32(Bytes, static_cast<std::uint32_t>(Data.size()));
        Bytes.insert(Bytes.end(), Data.begin(), Data.end());
        return Bytes;
    }

    // The module started anew with 256 channels, every one paused in a
    // group; made by the first benchmark that asks.
    struct SScene
    {
        // Made first, so that it goes last.
        eCBenchEngine               m_Engine;
        std::vector<eCAudioChannel> m_arrChannels;
        std::vector<unsigned char>  m_Bytes;
        eCAudioSound *              m_pSound = nullptr;
        eCStatisticAudioChanelList  m_FX{bCString("-> FX"), TSFalse, eEAudioChannelGroup_FX};
        eCStatisticAudioChanelList  m_All{bCString("All"), TSFalse, eEAudioChannelGroup_Count};
        int                         m_iFX = 0;

        SScene()
        {
            eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Override);
            eSAudioOptions::GetInstance().m_MaxChannels.Set(eECfgLayer_Override, c_iChannels);
            eCAudioModule * pModule = eCAudioModule::GetInstance();
            // Another benchmark's set-up may have started it already.
            if (pModule->GetSystem())
                pModule->Shutdown();
            pModule->Initialize();
            m_Bytes = Wav();
            eCAudioSound::SCreateFromMemory Description;
            Description.m_pData     = m_Bytes.data();
            Description.m_u32Length = static_cast<TSU32>(m_Bytes.size());
            Description.m_u32Mode   = FMOD_OPENMEMORY | FMOD_CREATESAMPLE | FMOD_SOFTWARE | FMOD_2D | FMOD_LOOP_NORMAL;
            m_pSound                = new eCAudioSound;
            m_pSound->Create(Description);
            eEAudioChannelGroup const arrGroups[8] = {eEAudioChannelGroup_FX,        eEAudioChannelGroup_Ambient,
                                                      eEAudioChannelGroup_Voice,     eEAudioChannelGroup_Music,
                                                      eEAudioChannelGroup_Effect_FX, eEAudioChannelGroup_Ambient,
                                                      eEAudioChannelGroup_Voice,     eEAudioChannelGroup_Music};
            m_arrChannels.resize(c_iChannels);
            for (int i = 0; i < c_iChannels; ++i)
            {
                eEAudioChannelGroup enuGroup = arrGroups[i % 8];
                if (i % 32 == 0)
                    enuGroup = eEAudioChannelGroup_SVM;
                m_pSound->Play(FMOD_CHANNEL_FREE, TSTrue, &m_arrChannels[static_cast<std::size_t>(i)], enuGroup);
                m_iFX += enuGroup == eEAudioChannelGroup_FX || enuGroup == eEAudioChannelGroup_Effect_FX ||
                         enuGroup == eEAudioChannelGroup_SVM;
            }
        }
        ~SScene()
        {
            for (eCAudioChannel & Channel : m_arrChannels)
                Channel.Stop();
            m_arrChannels.clear();
            if (m_pSound)
                m_pSound->ReleaseReference();
        }
        SScene(SScene const &)             = delete;
        SScene & operator=(SScene const &) = delete;
    };

    int Walk(eCStatisticAudioChanelList & a_List)
    {
        int iRows = 0;
        for (TSBool bMore = a_List.FirstItem(); bMore; bMore = a_List.NextItem())
            ++iRows;
        return iRows;
    }
} // namespace

static void BM_AudioStatistics_FXList256Channels(benchmark::State & a_State)
{
    SScene Setup;
    int    iRows = 0;
    for (auto _ : a_State)
    {
        iRows = Walk(Setup.m_FX);
        benchmark::DoNotOptimize(iRows);
    }
    if (iRows != Setup.m_iFX)
        a_State.SkipWithError("the FX list does not hold the FX channels");
    a_State.SetItemsProcessed(a_State.iterations() * c_iChannels);
}
BENCHMARK(BM_AudioStatistics_FXList256Channels)->Unit(benchmark::kMicrosecond);

static void BM_Baseline_AllList256Channels(benchmark::State & a_State)
{
    SScene Setup;
    int    iRows = 0;
    for (auto _ : a_State)
    {
        iRows = Walk(Setup.m_All);
        benchmark::DoNotOptimize(iRows);
    }
    if (iRows != c_iChannels)
        a_State.SkipWithError("the All list does not hold every channel");
    a_State.SetItemsProcessed(a_State.iterations() * c_iChannels);
}
BENCHMARK(BM_Baseline_AllList256Channels)->Unit(benchmark::kMicrosecond);
