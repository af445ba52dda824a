// Audio emitters: one frame of 1,000 point emitters whose looping sounds
// play (each emitter's per-frame step: decay and enabled checks, the
// resource's data request, the channel's playing state and one placement:
// pan level, spread and location), against 1,000 direct SetLocation calls
// on the same channels.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "archivist/ts_physicalfolder.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bench/engine/ts_benchapplication.h"
#include "engine/components/audio/objects/ts_audiochannel.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/audio/ts_audioemitter_ps.h"
#include "engine/components/resource/ts_resourcefile.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/resource/ts_soundresource2.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_engineoptions.h"
#include "tests/support/ts_tempfolder.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    constexpr int c_iEmitters = 1000;

    // Appends the low a_iSize bytes of the value, lowest byte first, as WAV files need: 0x1234
    // with size 2 becomes 34 12. Higher bytes are dropped.
    void Put(std::vector<TSU8> & a_Bytes, std::uint32_t a_u32Value, int a_iSize)
    {
        for (int i = 0; i < a_iSize; ++i)
            a_Bytes.push_back(static_cast<TSU8>(a_u32Value >> (8 * i)));
    }

    // A compiled sound file: the resource header, the sound resource's
    // properties and a tenth of a second of a 16-bit mono WAV as its data.
    std::vector<TSU8> CompiledSound()
    {
        std::vector<TSU8>   Wav;
        // Copies exactly four characters without the terminating zero, so a shorter tag has to be
        // padded, as "fmt " is.
        auto const          Tag       = [&](char const * a_pcTag) { Wav.insert(Wav.end(), a_pcTag, a_pcTag + 4); };
        std::uint32_t const u32Frames = 2205;
        Tag("RIFF");
        // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of remaining header
        // plus 4,410 bytes of samples make 4,446, for a file of 4,454 bytes.
        Put(Wav, 36 + u32Frames * 2, 4);
        Tag("WAVE");
        Tag("fmt ");
        // The format chunk's 16 bytes: PCM, one channel, 22,050 frames a second, 44,100 bytes a
        // second, 2 bytes a frame and 16 bits a sample. The byte rate and frame size follow from
        // the others and must change with them.
        Put(Wav, 16, 4);
        Put(Wav, 1, 2);
        Put(Wav, 1, 2);
        Put(Wav, 22050, 4);
        Put(Wav, 44100, 4);
        Put(Wav, 2, 2);
        Put(Wav, 16, 2);
        Tag("data");
        Put(Wav, u32Frames * 2, 4);
        // The sine is negative half the time, and converting a negative double straight to an
        // unsigned type is undefined, hence the step through a signed integer. The mask then
        // leaves the 16-bit two's complement form, so -1 is stored as FF FF.
        for (std::uint32_t i = 0; i < u32Frames; ++i)
            Put(Wav, static_cast<std::uint32_t>(static_cast<std::int32_t>(8000.0 * std::sin(i * 0.06))) & 0xFFFFu, 2);

        eCSoundResource2 Resource;
        bCMemoryStream   File;
        // Zeros hold the header's place, because its offsets and sizes are known only after the
        // resource object has been written.
        TSU8 const       au8Zero[eSResourceFileHeader::Size] = {};
        File.Write(au8Zero, eSResourceFileHeader::Size);
        bCPropertyObjectTypeBase::WriteObject(File, &Resource);
        // Taken right after the object is written and before the samples are, so it is both the
        // end of the properties and the start of the data.
        TSU32 const u32DataOffset = static_cast<TSU32>(File.GetPosition());
        File.Write(Wav.data(), static_cast<TSU32>(Wav.size()));
        eSResourceFileHeader Header;
        Header.m_u32Magic          = eSResourceFileHeader::Magic;
        Header.m_u32DataRevision   = eCSoundResource2::GetClassDataRevision();
        Header.m_u32PropertyOffset = eSResourceFileHeader::Size;
        Header.m_u32PropertySize   = u32DataOffset - eSResourceFileHeader::Size;
        Header.m_u32DataOffset     = u32DataOffset;
        Header.m_u32DataSize       = static_cast<TSU32>(Wav.size());
        TSU8 au8Header[eSResourceFileHeader::Size];
        Header.Encode(au8Header);
        // Goes back to write the real header over the zeros. It has the same size, so the offsets
        // noted in it stay right.
        File.SetPosition(0, bEStreamSeekMode_Begin);
        File.Write(au8Header, eSResourceFileHeader::Size);
        TSU32 const u32Size = static_cast<TSU32>(File.GetSize());
        File.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = File.GetBuffer(u32Size);
        // The bytes are copied out because the stream that holds them ends with this function.
        return std::vector<TSU8>(pBytes, pBytes + u32Size);
    }

    // 1,000 entities in a row, each with a looping emitter of the sound,
    // every sound started; made by the first benchmark that asks.
    struct SScene
    {
        // Made first, so that it goes last.
        eCBenchEngine                    m_Engine;
        // Destroyed after the destructor body has removed the volume mounted on it, and before the
        // engine.
        CScopedTempFolder                m_Folder{"bench_audioemitter_"};
        std::vector<eCBenchGeometry *>   m_arrEntities;
        std::vector<eCAudioEmitter_PS *> m_arrEmitters;
        // Stays false if the constructor returns early or if any sound fails to play, so the
        // benchmarks must test it before they touch the emitters.
        bool                             m_bReady = false;

        SScene()
        {
            std::string const       strFolder = m_Folder.Path();
            std::vector<TSU8> const Bytes     = CompiledSound();
            // The temporary stream is closed at the end of this statement, so the file is complete
            // before its folder is mounted and the cache synchronized.
            std::ofstream(strFolder + "/bench_hum._xsnd", std::ios::binary)
                .write(reinterpret_cast<char const *>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
            CFXVirtualFileSystem & System = CFXVirtualFileSystem::GetInstance();
            System.Startup();
            // Removing the volume first clears away one that may be left under this name, so that
            // each scene starts with a fresh mount.
            System.RemoveVolume(bCString("K4"));
            System.CreateVolume(bCString("K4"));
            System.CreateDirectoryA(bCString("#K4:/bench"));
            // On failure the lists are still empty, so the destructor has no entities to release.
            if (!System.RemountDirectory(bCString("#K4:/bench"), bCString(strFolder.c_str()), RK_MOUNT_NO_WATCH))
                return;
            System.EnableCache(true);
            System.SyncCache(bCString("#K4:/bench"));

            eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Override);
            // Twice as many channels as emitters, so that each can have its own. The option is set
            // before the audio module is initialized, and a module already running is shut down
            // first so that it starts again with this limit.
            eSAudioOptions::GetInstance().m_MaxChannels.Set(eECfgLayer_Override, 2 * c_iEmitters);
            eCAudioModule * pAudio = eCAudioModule::GetInstance();
            if (pAudio->GetSystem())
                pAudio->Shutdown();
            pAudio->Initialize();
            eCResourceModule2 * pResources = eCResourceModule2::GetInstance();
            pResources->Initialize();
            // Set before any emitter asks for its sound, since each gets a single OnProcess below
            // before its channel is checked.
            pResources->SetImmediateMode(true);
            for (int i = 0; i < c_iEmitters; ++i)
            {
                eCBenchGeometry * pEntity = new eCBenchGeometry;
                pEntity->Create();
                bCMatrix matWorld;
                // A grid of 40 by 25 entities, 100 units apart: entity 85 stands at x = 500, z =
                // 200.
                matWorld.SetToTranslation(
                    bCVector(static_cast<TSF32>(i % 40) * 100.0f, 0.0f, static_cast<TSF32>(i / 40) * 100.0f));
                pEntity->SetWorldMatrix(matWorld);
                auto * pEmitter = static_cast<eCAudioEmitter_PS *>(eCAudioEmitter_PS::CreateObject());
                // The properties are initialized first, so that the sound and mode set next are
                // not overwritten.
                pEmitter->PostInitializeProperties();
                pEmitter->AccessSound()        = "bench_hum";
                pEmitter->AccessSpawningMode() = eEAudioEmitterMode_Loop;
                pEntity->AddPropertySet(pEmitter);
                // The entity holds the emitter from here on; the pointers kept in m_arrEmitters do
                // not own it.
                pEmitter->ReleaseReference();
                // This first step starts the sound, so the timed loop finds it already playing.
                pEmitter->OnProcess();
                m_arrEntities.push_back(pEntity);
                m_arrEmitters.push_back(pEmitter);
            }
            m_bReady = true;
            // Checked only after all emitters have started, so a sound that a later one had cut
            // off would be noticed too. One failure keeps the result false, and the channel is
            // tested for null before it is used.
            for (eCAudioEmitter_PS * pEmitter : m_arrEmitters)
                m_bReady = m_bReady && pEmitter->GetAudioChannel() && pEmitter->GetAudioChannel()->IsPlaying();
        }
        ~SScene()
        {
            for (eCBenchGeometry * pEntity : m_arrEntities)
                g_BenchReleaseEntity(pEntity);
            CFXVirtualFileSystem::GetInstance().RemoveVolume(bCString("K4"));
        }
        // A copy would release the same entities a second time.
        SScene(SScene const &)             = delete;
        SScene & operator=(SScene const &) = delete;
    };

} // namespace

static void BM_AudioEmitter_Process1000PlayingPointEmitters(benchmark::State & a_State)
{
    SScene Setup;
    // Without playing sounds the loop would time a different, shorter path, so the run is skipped
    // instead of giving a misleading figure.
    if (!Setup.m_bReady)
    {
        a_State.SkipWithError("the emitters' sounds do not all play");
        return;
    }
    for (auto _ : a_State)
        for (eCAudioEmitter_PS * pEmitter : Setup.m_arrEmitters)
            pEmitter->OnProcess();
    // A spawn count of 1 proves that the sound started during setup looped through the whole run.
    // A restart would have put the cost of starting sounds into the measured time.
    for (eCAudioEmitter_PS * pEmitter : Setup.m_arrEmitters)
        if (pEmitter->GetSpawnCount() != 1)
            a_State.SkipWithError("an emitter started another sound");
    a_State.SetItemsProcessed(a_State.iterations() * c_iEmitters);
}
BENCHMARK(BM_AudioEmitter_Process1000PlayingPointEmitters)->Unit(benchmark::kMicrosecond);

static void BM_Baseline_SetLocation1000Channels(benchmark::State & a_State)
{
    SScene Setup;
    if (!Setup.m_bReady)
    {
        a_State.SkipWithError("the emitters' sounds do not all play");
        return;
    }
    // Entities and emitters were added in pairs, so index i names the same one in both lists. The
    // channels are not null, as m_bReady has checked them; fetching the channel and the position
    // is timed along with SetLocation.
    for (auto _ : a_State)
        for (std::size_t i = 0; i < Setup.m_arrEmitters.size(); ++i)
            Setup.m_arrEmitters[i]->GetAudioChannel()->SetLocation(Setup.m_arrEntities[i]->GetWorldPosition());
    // Counted per emitter as in the other benchmark, so the two rates can be set side by side.
    a_State.SetItemsProcessed(a_State.iterations() * c_iEmitters);
}
BENCHMARK(BM_Baseline_SetLocation1000Channels)->Unit(benchmark::kMicrosecond);
