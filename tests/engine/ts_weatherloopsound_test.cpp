// The weather states' loop sound on the audio stand-in's mixer: started once
// the state weighs, followed in volume, stopped at weight 0; silent without
// volume, without its sound, in a copy and after the state's end.

#include <gtest/gtest.h>

#include "engine/components/audio/objects/ts_audiochannelgroup.h"
#include "engine/components/environment/ts_weatherstates.h"
#include "ts_soundtesting.h"

namespace
{
    using WeatherLoopSound = SoundTest;

    eCWeatherStates * NewRain(char const * a_pcSample, TSF32 a_fLoopVolume)
    {
        eCWeatherStates * const pState = static_cast<eCWeatherStates *>(eCWeatherStates::CreateObject());
        pState->SetName("Rain");
        pState->SetLoopSample(bCString(a_pcSample));
        pState->SetLoopVolume(a_fLoopVolume);
        return pState;
    }
} // namespace

TEST_F(WeatherLoopSound, FollowsTheWeightLoopingInTheAmbientGroupAndStopsAtZero)
{
    ASSERT_TRUE(WriteSound("rain_loop", Tone(100)));
    eCWeatherStates * const pRain = NewRain("rain_loop", 0.8f);
    pRain->SetBlendFactor(0.5f);
    pRain->UpdateLoopSound();
    eCAudioChannel * const pChannel = pRain->GetLoopChannel();
    ASSERT_NE(pChannel, nullptr);
    EXPECT_TRUE(pChannel->IsPlaying());
    EXPECT_FALSE(pChannel->IsPaused());
    TSF32 fVolume = 0.0f;
    pChannel->GetVolume(fVolume);
    EXPECT_FLOAT_EQ(fVolume, 0.4f) << "the weight times the loop volume";
    TSI32 iLoops = 0;
    pChannel->GetLoopCount(iLoops);
    EXPECT_EQ(iLoops, -1);
    TSU32 u32Mode = 0;
    pChannel->GetLoopMode(u32Mode);
    EXPECT_EQ(u32Mode & 7u, 2u);
    FMOD::ChannelGroup * pGroup = nullptr;
    ASSERT_EQ(pChannel->GetHandle()->getChannelGroup(&pGroup), FMOD_OK);
    EXPECT_EQ(pGroup, m_pAudio->GetChannelGroup(eEAudioChannelGroup_Ambient)->GetHandle());

    // A loop outlives its sound's length and keeps one channel.
    Advance(350);
    EXPECT_TRUE(pChannel->IsPlaying());
    EXPECT_GT(Peak(), 0.0f);
    pRain->SetBlendFactor(1.0f);
    pRain->UpdateLoopSound();
    EXPECT_EQ(pRain->GetLoopChannel(), pChannel);
    pChannel->GetVolume(fVolume);
    EXPECT_FLOAT_EQ(fVolume, 0.8f);

    // A copy plays nothing of its own until it is updated.
    eCWeatherStates * const pCopy = NewRain("", 0.0f);
    *pCopy                        = *pRain;
    EXPECT_EQ(pCopy->GetLoopChannel(), nullptr);
    pCopy->ReleaseReference();
    EXPECT_TRUE(pChannel->IsPlaying()) << "the copy's end leaves the original's loop";

    pRain->SetBlendFactor(0.0f);
    pRain->UpdateLoopSound();
    EXPECT_EQ(pRain->GetLoopChannel(), nullptr);
    Advance(50);
    EXPECT_EQ(Peak(), 0.0f);
    pRain->ReleaseReference();
}

TEST_F(WeatherLoopSound, SilentWithoutVolumeOrSoundAndFoundOnceTheSoundExists)
{
    ASSERT_TRUE(WriteSound("wind_loop", Tone(100)));
    eCWeatherStates * const pCalm = NewRain("wind_loop", 0.0f);
    pCalm->SetBlendFactor(1.0f);
    pCalm->UpdateLoopSound();
    EXPECT_EQ(pCalm->GetLoopChannel(), nullptr) << "no loop volume, never started";
    pCalm->ReleaseReference();

    eCWeatherStates * const pMissing = NewRain("storm_loop", 1.0f);
    pMissing->UpdateLoopSound();
    pMissing->UpdateLoopSound();
    EXPECT_EQ(pMissing->GetLoopChannel(), nullptr) << "no such sound: silent";
    pMissing->ReleaseReference();

    eCWeatherStates * const pStorm = NewRain("wind_loop", 1.0f);
    pStorm->UpdateLoopSound();
    ASSERT_NE(pStorm->GetLoopChannel(), nullptr);
    Advance(20);
    EXPECT_GT(Peak(), 0.0f);
    // The state's end stops its loop.
    pStorm->ReleaseReference();
    Advance(50);
    EXPECT_EQ(Peak(), 0.0f);
}
