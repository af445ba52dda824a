// The audio stand-in's system: the figures the engine reads at start-up, the
// test control, the memory callbacks and the sinks.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "tests/fmod/ts_fmodtesthelp.h"
#include "tests/support/ts_scopedenv.h"
#include "tests/support/ts_tempfolder.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The check is nested because a compiler without __has_feature could not parse the call in the
// same condition. Clang is recognised here, and compilers that define __SANITIZE_ADDRESS__ just
// below.
#define FMODTEST_HOOKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FMODTEST_HOOKS 1
#endif
#ifdef FMODTEST_HOOKS
#include <sanitizer/allocator_interface.h>
#endif

using namespace fmodtest;

namespace
{
    // The engine's side of the memory callbacks: counts what it hands out.
    int    g_Allocs = 0, g_Frees = 0, g_InCallback = 0;
    // Blocks handed out and not yet returned: Alloc adds one and Free takes one away. Realloc
    // leaves it alone, as a resized block is still one block.
    long   g_Live = 0;
    void * Alloc(unsigned int size, FMOD_MEMORY_TYPE)
    {
        ++g_Allocs;
        ++g_Live;
        // Raised around malloc so that OnMalloc can tell an allocation made for a callback from
        // one that went past it.
        ++g_InCallback;
        void * p = std::malloc(size);
        --g_InCallback;
        return p;
    }
    void Free(void * p, FMOD_MEMORY_TYPE)
    {
        ++g_Frees;
        --g_Live;
        ++g_InCallback;
        std::free(p);
        --g_InCallback;
    }
    void * Realloc(void * p, unsigned int size, FMOD_MEMORY_TYPE)
    {
        return std::realloc(p, size);
    }

    // Allocations that bypass the callbacks, seen through the sanitizer's hook.
    bool g_Watching = false;
#ifdef FMODTEST_HOOKS
    int  g_Bypassing = 0;
    // Runs inside the allocator, so it does no more than count: allocating here would call the
    // hook again.
    void OnMalloc(const volatile void *, size_t)
    {
        if (g_Watching && !g_InCallback)
            ++g_Bypassing;
    }
    // Installed because the sanitizer takes the two hooks as a pair; frees are not counted through
    // it.
    void OnFree(const volatile void *) {}
#endif

    // The time in milliseconds that Clock returns. Tests move it by hand, and as an unsigned value
    // it wraps to 0 after 4294967295.
    unsigned g_Now = 0;
    unsigned Clock(void *)
    {
        return g_Now;
    }
} // namespace

TEST(FmodSystem, EveryAllocationGoesThroughTheMemoryCallbacks)
{
    FMODTest_Reset();
    // The callbacks must be in place before the system is created; once one exists, the same call
    // is refused, as checked below.
    ASSERT_EQ(FMOD_OK, FMOD_Memory_Initialize(nullptr, 0, Alloc, Realloc, Free, 0x00100000));
#ifdef FMODTEST_HOOKS
    __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    // The hook is live: a plain allocation shows.
    g_Watching            = true;
    // The volatile pointer keeps the compiler from removing a malloc whose memory is never used.
    void * volatile probe = std::malloc(16);
    g_Watching            = false;
    std::free(probe);
    // Without this check, a hook that never ran would make the final count of 0 look like a
    // success.
    ASSERT_EQ(1, g_Bypassing);
    g_Bypassing = 0;
#endif
    // Built before g_Watching is set, because the vector takes its memory from the ordinary heap
    // and would be counted as a bypass.
    Bytes wav = FloatWav(Sine(4800, 440.0));
    wav.insert(wav.end(), 0); // keep the bytes built before watching
    g_Allocs = g_Frees    = 0;
    g_Live                = 0;
    g_Watching            = true;
    FMOD::System * system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD_System_Create(&system));
    EXPECT_EQ(FMOD_ERR_INITIALIZED, FMOD_Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, 0));
    ASSERT_EQ(FMOD_OK, system->init(8, FMOD_INIT_VOL0_BECOMES_VIRTUAL, nullptr));
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize         = sizeof info;
    // Leaves out the extra byte appended above, so the length is that of the WAV itself.
    info.length         = static_cast<unsigned>(wav.size() - 1);
    FMOD::Sound * sound = nullptr;
    ASSERT_EQ(FMOD_OK, system->createSound(reinterpret_cast<const char *>(wav.data()), FMOD_OPENMEMORY, &info, &sound));
    sound->addSyncPoint(10, FMOD_TIMEUNIT_PCM, "a", nullptr);
    FMOD::ChannelGroup * group = nullptr;
    system->createChannelGroup("group", &group);
    FMOD::Reverb * reverb = nullptr;
    system->createReverb(&reverb);
    FMOD::Channel * channel = nullptr;
    system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
    channel->setChannelGroup(group);
    // Lets 200 ms pass, so the next update has to mix. Allocations made while mixing are watched
    // as well as those made at creation.
    FMODTest_Advance(system, 200);
    system->update();
    group->release();
    // The sound, the reverb and the channel have not been released one by one. The balance below
    // therefore also shows that releasing the system frees what still belongs to it.
    ASSERT_EQ(FMOD_OK, system->release());
    // Ends before the checks, whose own allocations are not the library's.
    g_Watching = false;
#ifdef FMODTEST_HOOKS
    __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
    EXPECT_EQ(0, g_Bypassing);
#endif
    // Shows that the callbacks were used at all; the equal counts below would also hold with no
    // calls.
    EXPECT_GT(g_Allocs, 5);
    EXPECT_EQ(g_Allocs, g_Frees);
    EXPECT_EQ(0, g_Live);
    FMODTestCounters counters{};
    FMODTest_GetMemoryCounters(&counters);
    EXPECT_EQ(0u, counters.bytesOutstanding);
    // Null callbacks restore the default, so later tests do not go through the counters here.
    ASSERT_EQ(FMOD_OK, FMOD_Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, 0));
}

TEST(FmodSystem, DefaultFiguresAndTheTestControlsOverrides)
{
    FMODTest_Reset();
    FMOD::System * system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD_System_Create(&system));
    unsigned version = 0;
    ASSERT_EQ(FMOD_OK, system->getVersion(&version));
    EXPECT_EQ(0x00042400u, version);
    char name[256];
    ASSERT_EQ(FMOD_OK, system->getDriverInfo(0, name, 256, nullptr));
    EXPECT_STREQ("Null audio device", name);
    // Starts with values that are not the expected answers, so the calls must have written both
    // results.
    FMOD_CAPS        caps  = 9;
    FMOD_SPEAKERMODE panel = -1;
    ASSERT_EQ(FMOD_OK, system->getDriverCaps(0, &caps, nullptr, nullptr, &panel));
    EXPECT_EQ(0u, caps);
    EXPECT_EQ(FMOD_SPEAKERMODE_STEREO, panel);

    // The overrides are set after the system was created and are still seen by it: they belong to
    // the test control and not to one system.
    FMODTest_SetVersion(0x000423FF);
    FMODTest_SetDriverName("SigmaTel HD");
    FMODTest_SetDriverCaps(FMOD_CAPS_HARDWARE_EMULATED);
    FMODTest_SetControlPanelSpeakerMode(FMOD_SPEAKERMODE_5POINT1);
    FMODTest_SetHardwareChannels(1, 2, 3);
    system->getVersion(&version);
    // Eight bytes hold seven characters and the terminating zero.
    system->getDriverInfo(0, name, 8, nullptr);
    system->getDriverCaps(0, &caps, nullptr, nullptr, &panel);
    int hw2d = 0, hw3d = 0, hwTotal = 0;
    system->getHardwareChannels(&hw2d, &hw3d, &hwTotal);
    EXPECT_EQ(0x000423FFu, version);
    EXPECT_STREQ("SigmaTe", name); // cut to the buffer
    EXPECT_EQ(FMOD_CAPS_HARDWARE_EMULATED, caps);
    EXPECT_EQ(FMOD_SPEAKERMODE_5POINT1, panel);
    EXPECT_EQ(3, hwTotal);

    // The output cannot play 5.1: init answers 57, stereo then works.
    ASSERT_EQ(FMOD_OK, system->setSpeakerMode(panel));
    EXPECT_EQ(FMOD_ERR_OUTPUT_SPEAKERMODE, system->init(32, 0xB8, nullptr));
    // The refused init leaves the system open for changes, so another speaker mode can be chosen.
    // After an init that worked, the same setting is refused.
    ASSERT_EQ(FMOD_OK, system->setSpeakerMode(FMOD_SPEAKERMODE_STEREO));
    ASSERT_EQ(FMOD_OK, system->setDSPBufferSize(1024, 10));
    ASSERT_EQ(FMOD_OK, system->setSoftwareFormat(48000, FMOD_SOUND_FORMAT_PCMFLOAT, 0, 0, FMOD_DSP_RESAMPLER_LINEAR));
    ASSERT_EQ(FMOD_OK, system->init(32, 0xB8, nullptr));
    EXPECT_EQ(FMOD_ERR_INITIALIZED, system->init(32, 0xB8, nullptr));
    EXPECT_EQ(FMOD_ERR_INITIALIZED, system->setSpeakerMode(FMOD_SPEAKERMODE_MONO));

    FMOD_OUTPUTTYPE output = 0;
    // Starts as a non-null pointer, so the null expected below must come from the call.
    void *          handle = &output;
    ASSERT_EQ(FMOD_OK, system->getOutput(&output));
    ASSERT_EQ(FMOD_OK, system->getOutputHandle(&handle));
    EXPECT_EQ(FMOD_OUTPUTTYPE_NOSOUND_NRT, output);
    EXPECT_EQ(nullptr, handle);
    int software = 0;
    system->getSoftwareChannels(&software);
    EXPECT_EQ(32, software);
    float dsp = -1.0f, total = -1.0f;
    ASSERT_EQ(FMOD_OK, system->getCPUUsage(&dsp, nullptr, nullptr, &total));
    EXPECT_EQ(0.0f, dsp); // deterministic on the test clock
    EXPECT_EQ(0.0f, total);
    ASSERT_EQ(FMOD_OK, system->set3DSettings(1.0f, 100.0f, 1.0f));
    // A distance factor of 0 is refused, while the same call with 100 was accepted.
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, system->set3DSettings(1.0f, 0.0f, 1.0f));
    ASSERT_EQ(FMOD_OK, system->setGeometrySettings(200000.0f));
    float world = 0.0f;
    system->getGeometrySettings(&world);
    EXPECT_EQ(200000.0f, world);
    system->release();
    // Clears the version, driver name and other overrides, which would otherwise reach the next
    // test.
    FMODTest_Reset();
}

TEST(FmodSystem, TheTestControlMakesTheNextCallFailOnce)
{
    FMODTest_Reset();
    FMOD::System * system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD_System_Create(&system));
    FMODTest_ForceInitSpeakerModeError();
    // The three calls use the same system: each forced error is spent by one init, and a failed
    // init does not prevent a later one.
    EXPECT_EQ(FMOD_ERR_OUTPUT_SPEAKERMODE, system->init(8, 0, nullptr));
    FMODTest_FailNext(FMODTEST_FAIL_INIT);
    EXPECT_EQ(FMOD_ERR_TEST_FAILURE, system->init(8, 0, nullptr));
    ASSERT_EQ(FMOD_OK, system->init(8, 0, nullptr));

    Bytes                  wav = FloatWav(Constant(48, 0.5f));
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize         = sizeof info;
    info.length         = static_cast<unsigned>(wav.size());
    const char *  data  = reinterpret_cast<const char *>(wav.data());
    FMOD::Sound * sound = nullptr;
    FMODTest_FailNext(FMODTEST_FAIL_CREATESOUND);
    EXPECT_EQ(FMOD_ERR_TEST_FAILURE, system->createSound(data, FMOD_OPENMEMORY, &info, &sound));
    // The pointer is still null after the failure, so a caller cannot take it for a sound.
    EXPECT_EQ(nullptr, sound);
    // Hardware sounds are created as software unless hardware is refused.
    ASSERT_EQ(FMOD_OK, system->createSound(data, FMOD_OPENMEMORY | FMOD_HARDWARE, &info, &sound));
    FMOD_MODE mode = 0;
    sound->getMode(&mode);
    // The sound asked for in hardware reports the software flag, and the hardware flag is gone.
    EXPECT_EQ(FMOD_OPENMEMORY | FMOD_SOFTWARE, mode);
    // Unlike the one-shot failures, this is a switch: it refuses hardware sounds while software
    // sounds are still created.
    FMODTest_RefuseHardware(true);
    FMOD::Sound * refused = nullptr;
    EXPECT_EQ(FMOD_ERR_UNSUPPORTED, system->createSound(data, FMOD_OPENMEMORY | FMOD_HARDWARE, &info, &refused));
    EXPECT_EQ(FMOD_OK, system->createSound(data, FMOD_OPENMEMORY | FMOD_SOFTWARE, &info, &refused));

    FMOD::Channel * channel = nullptr;
    FMODTest_FailNext(FMODTEST_FAIL_PLAYSOUND);
    EXPECT_EQ(FMOD_ERR_TEST_FAILURE, system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    EXPECT_EQ(nullptr, channel);
    EXPECT_EQ(FMOD_OK, system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    int ram = 0;
    system->getSoundRAM(&ram, nullptr, nullptr);
    // 2 * 48 * 4 = 384 bytes. The failed and the refused creation have left nothing in the count.
    EXPECT_EQ(2 * 48 * 4, ram); // two sounds of 48 float frames
    system->release();
    FMODTest_Reset();
}

TEST(FmodSystem, AnInjectedClockDrivesTheMixAndItsWrapStillCountsForward)
{
    FMODTest_Reset();
    FMOD::System * system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD_System_Create(&system));
    // The clock starts at 0xFFFFFFFA and goes on by 10 to 4. An unsigned difference still gives 10
    // ms, which at 48000 Hz is 480 frames.
    g_Now = 0xFFFFFFFFu - 5; // wraps within the first update
    ASSERT_EQ(FMOD_OK, FMODTest_SetClock(system, Clock, nullptr));
    ASSERT_EQ(FMOD_OK, system->init(4, 0, nullptr));
    g_Now += 10;
    ASSERT_EQ(FMOD_OK, system->update());
    unsigned hi = 0, lo = 0;
    system->getDSPClock(&hi, &lo);
    EXPECT_EQ(480u, lo);
    ASSERT_EQ(FMOD_OK, system->update()); // no time passed: nothing mixed
    system->getDSPClock(&hi, &lo);
    EXPECT_EQ(480u, lo);
    FMODTestCounters counters{};
    ASSERT_EQ(FMOD_OK, FMODTest_GetCounters(system, &counters));
    // update was called twice, but the call in which no time had passed is not counted.
    EXPECT_EQ(1u, counters.updates);
    EXPECT_EQ(480u, counters.framesMixed);
    system->release();
}

TEST(FmodSystem, AnInjectedClockThatGoesBackMixesNothingAndGoesOnFromItsNewReading)
{
    FMODTest_Reset();
    FMOD::System * system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD_System_Create(&system));
    g_Now = 5000000;
    ASSERT_EQ(FMOD_OK, FMODTest_SetClock(system, Clock, nullptr));
    ASSERT_EQ(FMOD_OK, system->init(4, 0, nullptr));
    g_Now += 10;
    ASSERT_EQ(FMOD_OK, system->update());
    // The host's clock is replaced by one that starts at 0 (a fixed-step
    // timer): the first update mixes nothing, the next one its 20 ms.
    g_Now = 0;
    ASSERT_EQ(FMOD_OK, system->update());
    unsigned hi = 0, lo = 0;
    system->getDSPClock(&hi, &lo);
    EXPECT_EQ(0u, hi);
    EXPECT_EQ(480u, lo);
    g_Now += 20;
    ASSERT_EQ(FMOD_OK, system->update());
    system->getDSPClock(&hi, &lo);
    EXPECT_EQ(0u, hi);
    // The 480 frames from before the change and 20 ms, or 960 frames, counted from the new reading
    // of 0.
    EXPECT_EQ(480u + 960u, lo);
    system->release();
}

TEST(FmodSystem, ASystemHandedBackToTheTestClockGoesOnFromTheTimeItMixed)
{
    FMODTest_Reset();
    FMOD::System * system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD_System_Create(&system));
    g_Now = 1000;
    ASSERT_EQ(FMOD_OK, system->init(4, 0, nullptr));
    // Installed after init this time. The reading at that moment, 1000, is the starting point, so
    // the 100 ms added next give 4800 frames and the first 1000 ms are not mixed.
    ASSERT_EQ(FMOD_OK, FMOD_System_SetClock(system, Clock, nullptr));
    g_Now += 100;
    ASSERT_EQ(FMOD_OK, system->update());
    unsigned hi = 0, lo = 0;
    system->getDSPClock(&hi, &lo);
    EXPECT_EQ(4800u, lo);
    // Back on the test clock: neither a jump back (nothing mixed until it
    // catches up) nor a jump forward.
    ASSERT_EQ(FMOD_OK, FMOD_System_SetClock(system, nullptr, nullptr));
    ASSERT_EQ(FMOD_OK, system->update());
    system->getDSPClock(&hi, &lo);
    EXPECT_EQ(4800u, lo);
    ASSERT_EQ(FMOD_OK, FMODTest_Advance(system, 10));
    ASSERT_EQ(FMOD_OK, system->update());
    system->getDSPClock(&hi, &lo);
    // 4800 frames plus the 10 ms just advanced, 480 more.
    EXPECT_EQ(5280u, lo);
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, FMOD_System_SetClock(nullptr, Clock, nullptr));
    system->release();
}

TEST(FmodSystem, EachForcedSpeakerModeErrorRefusesOneInit)
{
    FMODTest_Reset();
    // Forced before a system exists and called twice: the errors add up and wait for the inits to
    // come.
    FMODTest_ForceInitSpeakerModeError();
    FMODTest_ForceInitSpeakerModeError();
    FMOD::System * system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD_System_Create(&system));
    EXPECT_EQ(FMOD_ERR_OUTPUT_SPEAKERMODE, system->init(4, 0, nullptr));
    EXPECT_EQ(FMOD_ERR_OUTPUT_SPEAKERMODE, system->init(4, 0, nullptr));
    EXPECT_EQ(FMOD_OK, system->init(4, 0, nullptr));
    system->release();
    // A reset forgets the ones not used.
    FMODTest_ForceInitSpeakerModeError();
    FMODTest_Reset();
    // The request made just before the reset is gone, so the first init of this system succeeds.
    ASSERT_EQ(FMOD_OK, FMOD_System_Create(&system));
    EXPECT_EQ(FMOD_OK, system->init(4, 0, nullptr));
    system->release();
}

TEST(FmodSystem, TheWavSinkWritesATemporaryFileAndRenamesItOnRelease)
{
    CScopedTempFolder const Folder("kalder-fmod-");
    ASSERT_TRUE(Folder.IsMade());
    std::string path = Folder.Path("mix.wav");
    FMODTest_Reset();
    // Chosen before the system is created, since the output is settled by the time init returns.
    FMODTest_SetSink(FMODTEST_SINK_WAV, path.c_str(), 0);
    FMOD::System * system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD_System_Create(&system));
    ASSERT_EQ(FMOD_OK, system->init(4, 0, nullptr));
    FMOD_OUTPUTTYPE output = 0;
    system->getOutput(&output);
    EXPECT_EQ(FMOD_OUTPUTTYPE_WAVWRITER_NRT, output);
    Bytes                  wav = FloatWav(Constant(48, 0.5f));
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize         = sizeof info;
    info.length         = static_cast<unsigned>(wav.size());
    FMOD::Sound * sound = nullptr;
    // The sound is 48 frames, or 1 ms, long. Looping makes it fill the whole 50 ms that are mixed.
    ASSERT_EQ(FMOD_OK, system->createSound(reinterpret_cast<const char *>(wav.data()),
                                           FMOD_OPENMEMORY | FMOD_LOOP_NORMAL, &info, &sound));
    FMOD::Channel * channel = nullptr;
    ASSERT_EQ(FMOD_OK, system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    // Full left, so the two channels of the file can be told apart when it is read back.
    channel->setPan(-1.0f);
    FMODTest_Advance(system, 50);
    system->update();
    // While the system runs, the mix is in the .tmp file. The final name appears on release, so
    // whoever finds it does not read a half-written file.
    EXPECT_EQ(0, access((path + ".tmp").c_str(), F_OK));
    EXPECT_NE(0, access(path.c_str(), F_OK)); // not there before release
    system->release();
    EXPECT_NE(0, access((path + ".tmp").c_str(), F_OK));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    Bytes         written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A header of 44 bytes, then 50 ms at 48000 Hz: 2400 stereo frames of two floats, 19244 bytes
    // together.
    ASSERT_EQ(44u + 2400u * 2u * 4u, written.size());

    // It reads back through the stand-in's own reader: left 0.5, right 0.
    FMODTest_Reset();
    FMOD::System * reader = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD_System_Create(&reader));
    ASSERT_EQ(FMOD_OK, reader->init(4, 0, nullptr));
    // The description is used again with the new size; sound is then overwritten, as the old one
    // went with its system.
    info.length = static_cast<unsigned>(written.size());
    ASSERT_EQ(FMOD_OK,
              reader->createSound(reinterpret_cast<const char *>(written.data()), FMOD_OPENMEMORY, &info, &sound));
    unsigned frames = 0;
    sound->getLength(&frames, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(2400u, frames);
    void *   p   = nullptr;
    unsigned len = 0;
    // 16 bytes are two stereo frames, in the order left, right, left, right.
    ASSERT_EQ(FMOD_OK, sound->lock(0, 16, &p, nullptr, &len, nullptr));
    float first[4];
    std::memcpy(first, p, 16);
    sound->unlock(p, nullptr, len, 0);
    EXPECT_EQ(0.5f, first[0]);
    EXPECT_EQ(0.0f, first[1]);
    EXPECT_EQ(0.5f, first[2]);
    reader->release();
}

TEST(FmodSystem, ReverbIsKeptAsStateAndGroupsKeepTheirNames)
{
    FMODTest_Reset();
    FMOD::System * system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD_System_Create(&system));
    ASSERT_EQ(FMOD_OK, system->init(4, 0, nullptr));
    FMOD::Reverb * reverb = nullptr;
    ASSERT_EQ(FMOD_OK, system->createReverb(&reverb));
    ASSERT_EQ(FMOD_OK, reverb->setActive(false));
    FMOD_REVERB_PROPERTIES props{};
    props.Environment = 3;
    props.DecayTime   = 1.5f;
    props.Flags       = 0x33F;
    ASSERT_EQ(FMOD_OK, reverb->setProperties(&props));
    FMOD_VECTOR at{1.0f, 2.0f, 3.0f};
    ASSERT_EQ(FMOD_OK, reverb->set3DAttributes(&at, 1.0f, 1000.0f));
    FMOD_REVERB_PROPERTIES back{};
    // Starts as the opposite of what was set, so the false expected below must come from the call.
    bool                   active = true;
    FMOD_VECTOR            where{};
    float                  mn = 0.0f, mx = 0.0f;
    reverb->getProperties(&back);
    reverb->getActive(&active);
    reverb->get3DAttributes(&where, &mn, &mx);
    EXPECT_EQ(3, back.Environment);
    EXPECT_EQ(1.5f, back.DecayTime);
    EXPECT_EQ(0x33Fu, back.Flags);
    EXPECT_FALSE(active);
    EXPECT_EQ(2.0f, where.y);
    EXPECT_EQ(1000.0f, mx);
    ASSERT_EQ(FMOD_OK, reverb->release());

    FMOD::ChannelGroup * group = nullptr;
    ASSERT_EQ(FMOD_OK, system->createChannelGroup("Voice_NoOcclusion", &group));
    // The name is longer than the buffer and is cut to seven characters and the terminating zero.
    char name[8];
    ASSERT_EQ(FMOD_OK, group->getName(name, sizeof name));
    EXPECT_STREQ("Voice_N", name);
    system->release();
}

TEST(FmodSystem, TheEnvironmentNamesAWavFileForTheNullSink)
{
    CScopedTempFolder const Folder("kalder-fmod-");
    ASSERT_TRUE(Folder.IsMade());
    std::string path = Folder.Path("env.wav");
    // The variable as it was before, also when an assertion ends the test.
    CScopedEnvironment const Environment{"KALDER_AUDIO_WAV"};
    FMODTest_Reset();
    // Set before the system is created. No sink is chosen through the test control here, so the
    // variable alone leads to the file.
    ASSERT_EQ(0, setenv("KALDER_AUDIO_WAV", path.c_str(), 1));
    FMOD::System * system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD_System_Create(&system));
    ASSERT_EQ(FMOD_OK, system->init(4, 0, nullptr));
    // Removed straight after init, which has the path by then: the file is still written below,
    // and the second system in this test does not see the variable.
    unsetenv("KALDER_AUDIO_WAV");
    FMOD_OUTPUTTYPE output = 0;
    system->getOutput(&output);
    EXPECT_EQ(FMOD_OUTPUTTYPE_WAVWRITER_NRT, output);
    FMODTest_Advance(system, 10);
    system->update();
    system->release();
    // Opened at its end, so tellg gives the size: 44 + 3840 = 3884 bytes for 10 ms. If the file is
    // missing, tellg gives -1 and the check fails.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    EXPECT_EQ(44 + 480 * 2 * 4, static_cast<int>(in.tellg()));

    // Without it the null sink only counts.
    ASSERT_EQ(FMOD_OK, FMOD_System_Create(&system));
    ASSERT_EQ(FMOD_OK, system->init(4, 0, nullptr));
    system->getOutput(&output);
    EXPECT_EQ(FMOD_OUTPUTTYPE_NOSOUND_NRT, output);
    float dummy[2];
    // The null sink keeps no frames, so there is nothing to read and the call is refused.
    EXPECT_EQ(FMOD_ERR_BADCOMMAND, FMODTest_ReadOutput(system, dummy, 1, nullptr));
    system->release();
}
