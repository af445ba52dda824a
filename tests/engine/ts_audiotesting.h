#ifndef TS_AUDIOTESTING_H_INCLUDED
#define TS_AUDIOTESTING_H_INCLUDED

// Shared pieces of the audio tests: a fixture with an empty override layer
// for the audio options, the audio stand-in reset to its defaults on the
// memory sink, and the audio module (with a portal admin) made and started
// on demand; the mixer then runs on the stand-in's test clock. Sounds are
// WAV files built in memory.

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/ts_startupcomponents.h"
#include "engine/components/audio/objects/ts_audiochannel.h"
#include "engine/components/audio/objects/ts_audiochannelgroup.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/audio/objects/ts_audiosound.h"
#include "engine/components/audio/objects/ts_audiosystem.h"
#include "engine/components/visibility/ts_portaladmin.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_timer.h"
#include "fmod/ts_fmodtesthelp.h"
#include "ts_enginetesting.h"

class AudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FMODTest_Reset();
        FMODTest_SetSink(FMODTEST_SINK_MEMORY, nullptr, 4800);
        eCConfigAdmin::GetInstance().DropLayers();
        ASSERT_TRUE(eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Override));
    }

    void TearDown() override
    {
        if (m_pModule)
            m_pModule->Shutdown();
        eCTestApplication::SetInitialised(TSFalse);
        m_Components.Destroy();
        eCConfigAdmin::GetInstance().DropLayers();
        // Tests drive the process's timer on their own clock.
        eCTimer::GetInstance().Restart();
        FMODTest_Reset();
    }

    template <typename T> static void Set(eTCfgOption<T> const & a_Option, T a_Value)
    {
        ASSERT_TRUE(a_Option.Set(eECfgLayer_Override, a_Value));
    }

    // The audio module (the given one, else one made from the start-up
    // row) and a portal admin, made and the module started; the library
    // then runs on its test clock. The result of Initialize.
    bEResult StartModule(eCAudioModule * a_pOwn = nullptr)
    {
        static eSStartupComponent const s_arrRows[] = {{"eCPortalAdmin", &eCPortalAdmin::CreateObject},
                                                       {"eCAudioModule", &eCAudioModule::CreateObject}};
        m_Components.Create(s_arrRows, a_pOwn ? 1 : 2);
        eCTestApplication::SetInitialised(TSTrue);
        m_pModule = eCAudioModule::GetInstance();
        EXPECT_NE(m_pModule, nullptr);
        if (a_pOwn)
        {
            EXPECT_EQ(m_pModule, a_pOwn);
        }
        if (!m_pModule)
            return bEResult_False;
        bEResult const enuResult = m_pModule->Initialize();
        if (Library())
            FMOD_System_SetClock(Library(), nullptr, nullptr);
        return enuResult;
    }

    FMOD::System * Library() const
    {
        return m_pModule && m_pModule->GetSystem() ? m_pModule->GetSystem()->GetHandle() : nullptr;
    }

    // Mixes the milliseconds on the test clock.
    void Advance(unsigned int a_uMilliseconds)
    {
        ASSERT_NE(Library(), nullptr);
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

    // A sound from the bytes, in the mode (from memory, as a sample).
    static eCAudioSound * NewSound(fmodtest::Bytes const & a_Bytes, TSU32 a_u32Mode)
    {
        eCAudioSound *                  pSound = new eCAudioSound;
        eCAudioSound::SCreateFromMemory Description;
        Description.m_pData     = a_Bytes.data();
        Description.m_u32Length = static_cast<TSU32>(a_Bytes.size());
        Description.m_u32Mode   = a_u32Mode | FMOD_OPENMEMORY | FMOD_CREATESAMPLE | FMOD_SOFTWARE;
        EXPECT_EQ(pSound->Create(Description), bEResult_Ok);
        return pSound;
    }

    eCStartupComponents m_Components;
    eCAudioModule *     m_pModule = nullptr;
};

#endif
