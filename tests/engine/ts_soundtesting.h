#ifndef TS_SOUNDTESTING_H_INCLUDED
#define TS_SOUNDTESTING_H_INCLUDED

// Shared pieces of the sound-resource and audio-emitter tests: the dynamic
// entity fixture with #K4:/data mounted, the audio stand-in on its memory
// sink and test clock, and the engine's audio and resource modules started;
// compiled sound files ("._xsnd" with a WAV data block) written into the
// mounted folder.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bedrock/math/ts_random.h"
#include "engine/components/audio/objects/ts_audiochannel.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/audio/objects/ts_audiosystem.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/resource/ts_soundresource2.h"
#include "engine/core/ts_configadmin.h"
#include "fmod/ts_fmodtesthelp.h"
#include "ts_geometrytesting.h"
#include "ts_resourcetesting.h"

class SoundTest : public DynamicTest
{
protected:
    void SetUp() override
    {
        ::mkdir(m_Folder.Path("data").GetText(), 0755);
        ASSERT_TRUE(m_System.Startup());
        m_System.CreateVolume(bCString("K4"));
        m_System.CreateDirectoryA(bCString("#K4:/data"));
        ASSERT_TRUE(m_System.RemountDirectory(bCString("#K4:/data"), m_Folder.Path("data"), RK_MOUNT_NO_WATCH));
        m_System.EnableCache(true);
        FMODTest_Reset();
        FMODTest_SetSink(FMODTEST_SINK_MEMORY, nullptr, 4800);
        eCConfigAdmin::GetInstance().DropLayers();
        ASSERT_TRUE(eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global));
        ASSERT_TRUE(eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Override));
        bCMersenneTwister::SetSeed(5489u);
        DynamicTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pAudio = eCAudioModule::GetInstance();
        ASSERT_NE(m_pAudio, nullptr);
        ASSERT_EQ(m_pAudio->Initialize(), bEResult_Ok);
        ASSERT_NE(Library(), nullptr);
        FMOD_System_SetClock(Library(), nullptr, nullptr);
        m_pResources = eCResourceModule2::GetInstance();
        ASSERT_NE(m_pResources, nullptr);
        ASSERT_EQ(m_pResources->Initialize(), bEResult_Ok);
        // Every data request loads at once (the module's reads otherwise
        // finish on the file system's thread).
        m_pResources->SetImmediateMode(true);
    }

    void TearDown() override
    {
        if (m_pResources)
        {
            m_pResources->Shutdown();
            m_pResources->SetImmediateMode(false);
        }
        if (m_pAudio)
            m_pAudio->Shutdown();
        DynamicTest::TearDown();
        eCConfigAdmin::GetInstance().DropLayers();
        FMODTest_Reset();
        m_System.UnmountDirectory(bCString("#K4:/data"));
        m_System.RemoveDirectoryA(bCString("#K4:/data"));
    }

    FMOD::System * Library() const
    {
        return m_pAudio && m_pAudio->GetSystem() ? m_pAudio->GetSystem()->GetHandle() : nullptr;
    }

    // Mixes the milliseconds on the test clock (the end callbacks come at its end).
    void Advance(unsigned int a_uMilliseconds)
    {
        ASSERT_EQ(FMODTest_Advance(Library(), a_uMilliseconds), FMOD_OK);
        ASSERT_EQ(Library()->update(), FMOD_OK);
    }

    // The largest absolute sample of the last frames of the memory sink.
    float Peak(unsigned int a_uFrames = 480)
    {
        std::vector<float> arrOut(a_uFrames * 2);
        unsigned int       uWritten = 0;
        EXPECT_EQ(FMODTest_ReadOutput(Library(), arrOut.data(), a_uFrames, &uWritten), FMOD_OK);
        float fPeak = 0.0f;
        for (unsigned int i = 0; i < uWritten * 2; ++i)
            fPeak = std::max(fPeak, std::fabs(arrOut[i]));
        return fPeak;
    }

    // A constant tone of the milliseconds (48 kHz mono float WAV).
    static fmodtest::Bytes Tone(unsigned int a_uMilliseconds, float a_fLevel = 0.5f)
    {
        return fmodtest::FloatWav(fmodtest::Constant(a_uMilliseconds * 48u, a_fLevel));
    }

    // Writes "<name>._xsnd" with the bytes as its data block; the file-name
    // cache then finds it.
    bool WriteSound(char const * a_pcName, fmodtest::Bytes const & a_Bytes, TSU8 a_u8Flags = 0)
    {
        eCSoundResource2 Resource;
        eCResource2TestAccess::SetName(Resource, a_pcName);
        Resource.AccessFlags() = a_u8Flags;
        eCResourceOutputStream2 Data;
        Data.Write(a_Bytes.data(), static_cast<TSU32>(a_Bytes.size()));
        bool const bSaved = eCResource2TestAccess::Save(Resource, bCString("#K4:/data/") + a_pcName + "._xsnd", "",
                                                        SRKFileTime{}, Data);
        m_System.RemountDirectory(bCString("#K4:/data"), m_Folder.Path("data"), RK_MOUNT_NO_WATCH);
        return bSaved;
    }

    CWFTestFolder          m_Folder;
    CFXVirtualFileSystem & m_System     = CFXVirtualFileSystem::GetInstance();
    eCAudioModule *        m_pAudio     = nullptr;
    eCResourceModule2 *    m_pResources = nullptr;
};

#endif
