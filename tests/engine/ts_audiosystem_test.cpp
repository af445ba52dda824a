#include <string>
#include <vector>

#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/core/ts_timer.h"
#include "ts_audiotesting.h"

namespace
{
    class AudioSystem : public AudioTest
    {
    protected:
        void TearDown() override
        {
            // Null in the tests that keep their system on the stack and never call NewSystem.
            if (m_pSystem)
                m_pSystem->ReleaseReference();
            AudioTest::TearDown();
        }

        // The fixture keeps the only pointer it will release, so call this at most once per test.
        // The caller must not release the result.
        eCAudioSystem * NewSystem()
        {
            m_pSystem = new eCAudioSystem;
            return m_pSystem;
        }

        eCAudioSystem * m_pSystem = nullptr;
    };

    // The function-local static lives as long as the process, so lines from an earlier use stay
    // until a test clears them.
    std::vector<std::string> & DebugLines()
    {
        static std::vector<std::string> s_arrLines;
        return s_arrLines;
    }

    // The text is copied into a string, so the sender's buffer need not outlive the call. The
    // context pointer is unused, as the lines go to the shared list.
    void CollectDebugLine(void *, char const * a_pcText)
    {
        DebugLines().emplace_back(a_pcText);
    }

    // Milliseconds. Time stands still for the engine until a test raises this value and updates
    // the timer.
    TSU32 g_u32EngineNow = 0;
    TSU32 EngineClock(void *)
    {
        return g_u32EngineNow;
    }
} // namespace

TEST_F(AudioSystem, TheLibraryVersionMustBeAtLeast4_24_00)
{
    struct SCase
    {
        TSU32    m_u32Version;
        bEResult m_enuResult;
    };
    // The limit itself, one above and one below: 0x000423FF is 0x00042400 minus 1, so a comparison
    // that is off by one fails in one of the rows.
    SCase const arrCases[] = {{0x00042400, bEResult_Ok}, {0x00042401, bEResult_Ok}, {0x000423FF, eEResult_Failed}};
    for (SCase const & Case : arrCases)
    {
        FMODTest_SetVersion(Case.m_u32Version);
        eCAudioSystem System;
        EXPECT_EQ(System.Create(), Case.m_enuResult) << std::hex << Case.m_u32Version;
        EXPECT_EQ(System.GetHandle() != nullptr, Case.m_enuResult == bEResult_Ok) << std::hex << Case.m_u32Version;
        EXPECT_EQ(System.IsValid(), Case.m_enuResult == bEResult_Ok);
    }
}

TEST_F(AudioSystem, TheInitFlagsFollowTheThreeOptions)
{
    // The rows add up bit by bit. With all options off 0x80 remains; low-pass adds 0x10, occlusion
    // 0x08 and profiling 0x20, so all three give 0x80 + 0x10 + 0x08 + 0x20 = 0xB8.
    struct SCase
    {
        bool  m_bLowPass, m_bOcclusion, m_bProfiling;
        TSU32 m_u32Flags;
    };
    SCase const            arrCases[] = {{false, false, false, 0x80},
                                         {true, true, true, 0xB8},
                                         {true, false, false, 0x90},
                                         {false, true, false, 0x88},
                                         {false, false, true, 0xA0}};
    eSAudioOptions const & Options    = eSAudioOptions::GetInstance();
    for (SCase const & Case : arrCases)
    {
        Set(Options.m_LowPassFilter, Case.m_bLowPass);
        Set(Options.m_SoftwareOcclusion, Case.m_bOcclusion);
        Set(Options.m_EnableProfiling, Case.m_bProfiling);
        // Each row needs a new system, since one that is already created would keep the flags of
        // the row before.
        eCAudioSystem System;
        ASSERT_EQ(System.Create(), bEResult_Ok);
        EXPECT_EQ(System.GetInitFlags(), Case.m_u32Flags);
    }
    // The defaults: low-pass and software occlusion on, profiling off.
    eCConfigAdmin::GetInstance().DropLayers();
    eCAudioSystem System;
    ASSERT_EQ(System.Create(), bEResult_Ok);
    // 0x80 + 0x10 for low-pass + 0x08 for occlusion.
    EXPECT_EQ(System.GetInitFlags(), 0x98u);
}

TEST_F(AudioSystem, ACreatedSystemKeepsItsHandleOnASecondCreate)
{
    eCAudioSystem * pSystem = NewSystem();
    ASSERT_EQ(pSystem->Create(), bEResult_Ok);
    FMOD::System * const pHandle  = pSystem->GetHandle();
    TSU32 const          u32Flags = pSystem->GetInitFlags();
    // Changed while the system is live, so a second Create that really initialised again would
    // show up in the flags.
    Set(eSAudioOptions::GetInstance().m_EnableProfiling, true);
    EXPECT_EQ(pSystem->Create(), bEResult_Ok);
    EXPECT_EQ(pSystem->GetHandle(), pHandle);
    EXPECT_EQ(pSystem->GetInitFlags(), u32Flags);
    // Destroy lets the library system go; a later Create starts again.
    pSystem->Destroy();
    EXPECT_EQ(pSystem->GetHandle(), nullptr);
    EXPECT_EQ(pSystem->GetInitFlags(), 0u);
    EXPECT_EQ(pSystem->Create(), bEResult_Ok);
    // The profiling option set earlier counts only now: the default 0x98 plus 0x20.
    EXPECT_EQ(pSystem->GetInitFlags(), 0xB8u);
}

TEST_F(AudioSystem, TheDriverDecidesSpeakerModeAndBufferAndARefusedModeFallsBackToStereoOnce)
{
    struct SCase
    {
        char const * m_pcName;
        TSU32        m_u32Caps;
        TSI32        m_iControlPanelMode;
        int          m_iForced57; // inits that answer 57 whatever the mode
        bEResult     m_enuResult;
        // The -1 and 0 in the refused row are fillers. That row leaves the loop before mode and
        // buffers are compared.
        TSI32        m_iSpeakerMode;
        unsigned int m_uBufferCount;
    };
    // A capability value of 0x2 raises the buffer count from 4 to 10, while the length stays at
    // 1024. In "57 once" the driver's mode 1 is refused and the retry with mode 2 succeeds; in "57
    // twice" the second refusal uses up the single retry and Create fails.
    SCase const arrCases[] = {
        {"mono driver", 0, 1, 0, bEResult_Ok, 1, 4},
        {"emulated driver", 0x2, 2, 0, bEResult_Ok, 2, 10},
        // 5.1 cannot be played here: the device answers 57, stereo follows.
        {"5.1 driver", 0, 5, 0, bEResult_Ok, 2, 4},
        {"57 once", 0, 1, 1, bEResult_Ok, 2, 4},
        // The retry is refused too: no device is no success.
        {"57 twice", 0, 2, 2, eEResult_Failed, -1, 0},
    };
    for (SCase const & Case : arrCases)
    {
        FMODTest_Reset();
        FMODTest_SetDriverCaps(Case.m_u32Caps);
        FMODTest_SetControlPanelSpeakerMode(Case.m_iControlPanelMode);
        for (int i = 0; i < Case.m_iForced57; ++i)
            FMODTest_ForceInitSpeakerModeError();
        eCAudioSystem System;
        ASSERT_EQ(System.Create(), Case.m_enuResult) << Case.m_pcName;
        if (Case.m_enuResult != bEResult_Ok)
        {
            EXPECT_EQ(System.GetHandle(), nullptr) << Case.m_pcName;
            EXPECT_FALSE(System.IsValid()) << Case.m_pcName;
            continue;
        }
        // No row expects Raw, so a getter that reports success without writing the mode is caught.
        eEAudioSpeakerMode enuMode = eEAudioSpeakerMode_Raw;
        EXPECT_EQ(System.GetSpeakerMode(enuMode), eEAudioResult_Ok);
        EXPECT_EQ(enuMode, Case.m_iSpeakerMode) << Case.m_pcName;
        unsigned int uLength = 0;
        int          iCount  = 0;
        System.GetHandle()->getDSPBufferSize(&uLength, &iCount);
        EXPECT_EQ(uLength, 1024u) << Case.m_pcName;
        EXPECT_EQ(static_cast<unsigned int>(iCount), Case.m_uBufferCount) << Case.m_pcName;
        // The world is in centimetres: 100 units to the metre.
        float fDoppler = 0, fDistance = 0, fRollOff = 0;
        System.GetHandle()->get3DSettings(&fDoppler, &fDistance, &fRollOff);
        EXPECT_EQ(fDoppler, 1.0f);
        EXPECT_EQ(fDistance, 100.0f);
        EXPECT_EQ(fRollOff, 1.0f);
    }
}

TEST_F(AudioSystem, AFailedInitLeavesNoHandleAndALaterCreateMayTryAgain)
{
    // Only the next init fails. The second Create below, on the same object, therefore meets a
    // working library.
    FMODTest_FailNext(FMODTEST_FAIL_INIT);
    eCAudioSystem System;
    EXPECT_EQ(System.Create(), eEResult_Failed);
    EXPECT_EQ(System.GetHandle(), nullptr);
    EXPECT_EQ(System.GetInitFlags(), 0u);
    EXPECT_EQ(System.Create(), bEResult_Ok);
    EXPECT_NE(System.GetHandle(), nullptr);
}

TEST_F(AudioSystem, ChannelCountsReportTheConfiguredTotalAndHardwareWithoutTheLibrarysOwn)
{
    Set(eSAudioOptions::GetInstance().m_MaxChannels, 48);
    struct SCase
    {
        int   m_iLibraryHardware;
        TSI32 m_iHardware;
    };
    // One channel is taken off the library's count, but never below zero: 5 gives 4, 1 gives 0,
    // and 0 stays 0 instead of becoming -1.
    SCase const arrCases[] = {{0, 0}, {1, 0}, {5, 4}};
    for (SCase const & Case : arrCases)
    {
        FMODTest_SetHardwareChannels(0, 0, Case.m_iLibraryHardware);
        eCAudioSystem System;
        ASSERT_EQ(System.Create(), bEResult_Ok);
        // Zero is a valid hardware count, so the outputs start at -1 to show whether they were
        // written.
        TSI32 iTotal = -1, iSoftware = -1, iHardware = -1;
        EXPECT_EQ(System.GetChannelCounts(iTotal, iSoftware, iHardware), eEAudioResult_Ok);
        EXPECT_EQ(iTotal, 48);
        EXPECT_EQ(iHardware, Case.m_iHardware) << Case.m_iLibraryHardware;
        int iLibrarySoftware = 0;
        System.GetHandle()->getSoftwareChannels(&iLibrarySoftware);
        EXPECT_EQ(iSoftware, iLibrarySoftware);
    }
    // The total is the configuration's even when it changes after init.
    eCAudioSystem System;
    ASSERT_EQ(System.Create(), bEResult_Ok);
    // Set after Create: the system was initialised with 48, yet the query answers 7, so the total
    // is read from the options at the time of the call.
    Set(eSAudioOptions::GetInstance().m_MaxChannels, 7);
    TSI32 iTotal = 0, iSoftware = 0, iHardware = 0;
    System.GetChannelCounts(iTotal, iSoftware, iHardware);
    EXPECT_EQ(iTotal, 7);
}

TEST_F(AudioSystem, ListenerAttributesPassThroughAndOnlyTheGivenOnesAreTouched)
{
    eCAudioSystem System;
    ASSERT_EQ(System.Create(), bEResult_Ok);
    bCVector const vecPosition(1, 2, 3), vecVelocity(4, 5, 6), vecForward(0, 0, 1), vecUp(0, 1, 0);
    ASSERT_EQ(System.SetListenerAttributes(0, &vecPosition, &vecVelocity, &vecForward, &vecUp), eEAudioResult_Ok);

    // A value that no setter here uses, so an output that was written by mistake is recognised.
    bCVector const vecUntouched(-7, -7, -7);
    bCVector       vecReadPosition = vecUntouched, vecReadVelocity = vecUntouched;
    bCVector       vecReadForward = vecUntouched, vecReadUp = vecUntouched;
    ASSERT_EQ(System.GetListenerAttributes(0, &vecReadPosition, nullptr, nullptr, nullptr), eEAudioResult_Ok);
    EXPECT_EQ(vecReadPosition, vecPosition);
    EXPECT_EQ(vecReadVelocity, vecUntouched);

    // A null pointer leaves that attribute as it was.
    bCVector const vecMoved(10, 20, 30);
    ASSERT_EQ(System.SetListenerAttributes(0, &vecMoved, nullptr, nullptr, nullptr), eEAudioResult_Ok);
    ASSERT_EQ(System.GetListenerAttributes(0, &vecReadPosition, &vecReadVelocity, &vecReadForward, &vecReadUp),
              eEAudioResult_Ok);
    EXPECT_EQ(vecReadPosition, vecMoved);
    EXPECT_EQ(vecReadVelocity, vecVelocity);
    EXPECT_EQ(vecReadForward, vecForward);
    EXPECT_EQ(vecReadUp, vecUp);

    // A space: its translation, Z axis forward, Y axis up.
    bCMatrix matSpace;
    // The axes below form a quarter turn about Y, which moves forward from (0, 0, 1) to (1, 0, 0).
    // Taking the X axis for forward would give (0, 0, -1) and fail.
    matSpace.SetIdentity();
    matSpace.AccessXAxis()       = bCVector(0, 0, -1);
    matSpace.AccessYAxis()       = bCVector(0, 1, 0);
    matSpace.AccessZAxis()       = bCVector(1, 0, 0);
    matSpace.AccessTranslation() = bCVector(100, 200, 300);
    // The null velocity follows the same rule as above, so the velocity from the first call must
    // still be there afterwards.
    ASSERT_EQ(System.SetListenerAttributes(0, matSpace, nullptr), eEAudioResult_Ok);
    ASSERT_EQ(System.GetListenerAttributes(0, &vecReadPosition, &vecReadVelocity, &vecReadForward, &vecReadUp),
              eEAudioResult_Ok);
    EXPECT_EQ(vecReadPosition, bCVector(100, 200, 300));
    EXPECT_EQ(vecReadForward, bCVector(1, 0, 0));
    EXPECT_EQ(vecReadUp, bCVector(0, 1, 0));
    EXPECT_EQ(vecReadVelocity, vecVelocity);
    // A listener the library does not have is its error.
    EXPECT_NE(System.GetListenerAttributes(3, &vecReadPosition, nullptr, nullptr, nullptr), eEAudioResult_Ok);
}

TEST_F(AudioSystem, WithoutAHandleEveryOperationAnswers64)
{
    eCAudioSystem System;
    // The same variables serve as several outputs at once, because only the result codes are
    // checked here.
    TSF32         f = 0;
    TSI32         i = 0;
    bCVector      vec;
    bCMatrix      mat;
    mat.SetIdentity();
    eEAudioSpeakerMode enuMode = eEAudioSpeakerMode_Raw;
    EXPECT_EQ(System.GetCPUUsage(f, f, f, f), eEAudioResult_InvalidHandle);
    EXPECT_EQ(System.GetRAMUsage(i, i, i), eEAudioResult_InvalidHandle);
    EXPECT_EQ(System.GetPlayingChannelCount(i), eEAudioResult_InvalidHandle);
    EXPECT_EQ(System.GetChannelCounts(i, i, i), eEAudioResult_InvalidHandle);
    EXPECT_EQ(System.GetSpeakerMode(enuMode), eEAudioResult_InvalidHandle);
    EXPECT_EQ(System.SetSpeakerMode(eEAudioSpeakerMode_Stereo), eEAudioResult_InvalidHandle);
    EXPECT_EQ(System.GetListenerAttributes(0, &vec, nullptr, nullptr, nullptr), eEAudioResult_InvalidHandle);
    EXPECT_EQ(System.SetListenerAttributes(0, &vec, nullptr, nullptr, nullptr), eEAudioResult_InvalidHandle);
    EXPECT_EQ(System.SetListenerAttributes(0, mat, nullptr), eEAudioResult_InvalidHandle);
    EXPECT_EQ(System.Update(), eEAudioResult_InvalidHandle);
    System.ApplyConfiguration(); // nothing to apply to
    EXPECT_EQ(System.GetHandle(), nullptr);
}

TEST_F(AudioSystem, TheConfigurationDumpNamesOutputSpeakerModeAndTheThreeSwitches)
{
    Set(eSAudioOptions::GetInstance().m_EnableProfiling, true);
    Set(eSAudioOptions::GetInstance().m_SoftwareOcclusion, false);
    // The list is shared by the process, and the count below relies on starting from zero.
    DebugLines().clear();
    bSDebugOutputSink const Previous = g_SetDebugOutputSink(bSDebugOutputSink{&CollectDebugLine, nullptr});
    {
        // The inner scope ends the system while the collecting sink is still installed, so lines
        // written during its destruction would be counted too.
        eCAudioSystem System;
        ASSERT_EQ(System.Create(), bEResult_Ok);
        // ApplyConfiguration hands the configured mode on and dumps again;
        // a running device keeps its mode (the library's answer, passed on
        // by SetSpeakerMode).
        Set(eSAudioOptions::GetInstance().m_SpeakerMode, 1);
        System.ApplyConfiguration();
        EXPECT_EQ(System.SetSpeakerMode(eEAudioSpeakerMode_Mono), FMOD_ERR_INITIALIZED);
        eEAudioSpeakerMode enuMode = eEAudioSpeakerMode_Raw;
        System.GetSpeakerMode(enuMode);
        EXPECT_EQ(enuMode, eEAudioSpeakerMode_Stereo);
    }
    g_SetDebugOutputSink(Previous);
    std::string const strSeparator =
        "eCAudioSystem::DumpConfiguration -> -------------------------------------------------------------------\n";
    std::vector<std::string> const arrDump = {
        strSeparator,
        "eCAudioSystem::DumpConfiguration -> Output type : FMOD_OUTPUTTYPE_NOSOUND_NRT\n",
        "eCAudioSystem::DumpConfiguration -> Speaker mode: Stereo\n",
        strSeparator,
        "eCAudioSystem::DumpConfiguration -> Profiling         : enabled\n",
        "eCAudioSystem::DumpConfiguration -> Low-Pass Filter   : enabled\n",
        "eCAudioSystem::DumpConfiguration -> Software Occlusion: disabled\n",
        strSeparator};
    // Two dumps of eight lines, one from Create and one from ApplyConfiguration. The assertion
    // must stop the test on a shorter list, since the ranges below reach eight lines in.
    ASSERT_EQ(DebugLines().size(), 16u);
    EXPECT_EQ(std::vector<std::string>(DebugLines().begin(), DebugLines().begin() + 8), arrDump);
    // Equal to the first dump although mode 1 was configured in between: the dump names the mode
    // the device runs in, not the configured one.
    EXPECT_EQ(std::vector<std::string>(DebugLines().begin() + 8, DebugLines().end()), arrDump);
}

TEST(AudioSystemNames, SpeakerModeAndOutputTypeNames)
{
    // The position is the enumeration value. A new speaker mode needs an entry here as well, or
    // the loop reads past the end.
    std::vector<std::string> const arrModes = {"Raw",      "Mono",    "Stereo",  "Quadrophonic",
                                               "Surround", "5Point1", "7Point1", "ProLogic"};
    for (TSI32 i = 0; i < eEAudioSpeakerMode_Count; ++i)
        EXPECT_EQ(g_ppszAudioSpeakerModes[i], arrModes[static_cast<std::size_t>(i)]);
    // Both ends of the table and one step beyond each: 22 is the last name, while 23 and -1 give
    // an empty string rather than null.
    EXPECT_STREQ(eCAudioSystem::GetOutputTypeName(0), "FMOD_OUTPUTTYPE_AUTODETECT");
    EXPECT_STREQ(eCAudioSystem::GetOutputTypeName(5), "FMOD_OUTPUTTYPE_WAVWRITER_NRT");
    EXPECT_STREQ(eCAudioSystem::GetOutputTypeName(22), "FMOD_OUTPUTTYPE_MAX");
    EXPECT_STREQ(eCAudioSystem::GetOutputTypeName(23), "");
    EXPECT_STREQ(eCAudioSystem::GetOutputTypeName(-1), "");
}

TEST_F(AudioSystem, TheMixerRunsOnTheEngineTimer)
{
    eCTimer & Timer = eCTimer::GetInstance();
    g_u32EngineNow  = 1000;
    Timer.SetClock(&EngineClock, nullptr);
    // Updated before Create, so that the mixer starts at 1000 and only the later 50 ms count: 50 *
    // 48 = 2,400 frames.
    Timer.Update(TSFalse);
    eCAudioSystem System;
    ASSERT_EQ(System.Create(), bEResult_Ok);
    FMODTestCounters Counters{};
    // 50 ms of the engine's frames are 2,400 frames at 48 kHz.
    g_u32EngineNow += 50;
    Timer.Update(TSFalse);
    ASSERT_EQ(System.Update(), eEAudioResult_Ok);
    FMODTest_GetCounters(System.GetHandle(), &Counters);
    EXPECT_EQ(Counters.framesMixed, 2400u);
    // Without a timer update no time passes for the mixer.
    ASSERT_EQ(System.Update(), eEAudioResult_Ok);
    FMODTest_GetCounters(System.GetHandle(), &Counters);
    EXPECT_EQ(Counters.framesMixed, 2400u);
    // Takes the test's clock off the process-wide timer before the fixture restarts it.
    Timer.SetClock(nullptr, nullptr);
}
