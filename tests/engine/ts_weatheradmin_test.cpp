// The weather module: its lists and their rules, the weather states file in
// its three forms and damaged, the save chunk and Reset.

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "ts_enginetesting.h"
#include "winframe/ts_memorystream.h"

namespace
{
    // Makes a state whose fog end curve holds a single item, so tests can recognise a state by
    // that number. The caller owns the reference from CreateObject and must release it, even after
    // adding the state to a weather.
    eCWeatherStates * NewState(char const * a_pcName, TSF32 a_fFogEnd)
    {
        eCWeatherStates * const pState = static_cast<eCWeatherStates *>(eCWeatherStates::CreateObject());
        pState->SetName(a_pcName);
        pState->GetFogEnd().RemoveAllItems();
        pState->GetFogEnd().InsertItem(0.0f, a_fFogEnd);
        return pState;
    }

    // Copies the whole content, wherever the stream stands, and leaves the stream at its start.
    // FileRoundTripIsFieldForField relies on that: it loads from the stream right after comparing
    // it, without a Seek of its own.
    std::vector<TSU8> AllBytes(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const *      pBytes = a_Stream.GetBuffer(u32Size);
        std::vector<TSU8> arrBytes(pBytes, pBytes + u32Size);
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        return arrBytes;
    }

    class WeatherAdmin : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fixed seed makes the random choice of weather states the same in each run.
            bCMersenneTwister::SetSeed(77);
            eCWeatherAdmin::SetInstance(&m_Admin);
        }
        // Runs before the fixture's members are destroyed, so the instance pointer never outlives
        // m_Admin.
        void TearDown() override { eCWeatherAdmin::SetInstance(nullptr); }

        // Two states and one environment over them.
        void Fill(eCWeatherAdmin & a_Admin)
        {
            for (auto const & Pair : {std::make_pair("Clear", 20000.0f), std::make_pair("Rain", 4000.0f)})
            {
                eCWeatherStates * const pState = NewState(Pair.first, Pair.second);
                EXPECT_TRUE(a_Admin.AddWeatherStates(pState));
                // Gives back the local reference only after the weather has taken the state; from
                // here on the state lives through the weather's list.
                pState->ReleaseReference();
            }
            eCWeatherEnvironment * const pValley = new eCWeatherEnvironment;
            pValley->SetName("Valley");
            // 0.8 and 0.2 are the probabilities that later checks look for. The start state makes
            // the first choice certain, so only the state that follows depends on the random
            // numbers.
            pValley->OnWeatherStatesAdded("Clear", 0.8f);
            pValley->OnWeatherStatesAdded("Rain", 0.2f);
            pValley->SetStartWeatherState("Clear");
            EXPECT_TRUE(a_Admin.AddWeatherEnvironment(pValley));
        }

        eCWeatherAdmin m_Admin;
    };
} // namespace

TEST_F(WeatherAdmin, ListsAndTheirRules)
{
    // Values of a weather nobody has filled yet, so they have to be checked before Fill.
    EXPECT_EQ(m_Admin.GetVersion(), 2);
    EXPECT_EQ(m_Admin.GetEditorDefaultState().LightIntensity, 2.0f);
    EXPECT_EQ(m_Admin.GetEditorDefaultState().FogEnd, 10000000.0f);
    EXPECT_FLOAT_EQ(m_Admin.GetEditorDefaultState().Saturation, 0.8f);
    Fill(m_Admin);
    ASSERT_EQ(m_Admin.GetWeatherStatesCount(), 2);
    // Another object under a name already in the list: the name decides, not the pointer.
    eCWeatherStates * const pDuplicate = NewState("Rain", 1.0f);
    EXPECT_FALSE(m_Admin.AddWeatherStates(pDuplicate));
    EXPECT_FALSE(m_Admin.AddWeatherStates(nullptr));
    // The default environment knows every state at probability 1.
    eCWeatherEnvironment::eSProbability Probability;
    ASSERT_TRUE(m_Admin.GetDefaultEnvironment().GetProbability("Rain", Probability));
    EXPECT_EQ(Probability.Probability, 1.0f);

    // Renaming through the state reaches the environments.
    eCWeatherStates * const pRain = m_Admin.GetWeatherStatesByName("Rain");
    ASSERT_NE(pRain, nullptr);
    // A state in the list cannot take the name of another one. The refusal leaves it as "Rain", so
    // the rename in the next line still starts from there.
    EXPECT_FALSE(pRain->SetName("Clear"));
    EXPECT_TRUE(pRain->SetName("Drizzle"));
    eCWeatherEnvironment * const pValley = m_Admin.GetWeatherEnvironmentByName("Valley");
    ASSERT_NE(pValley, nullptr);
    EXPECT_TRUE(pValley->GetProbability("Drizzle", Probability));
    // 0.2 is what Fill gave "Rain": the entry moved to the new name with its values and was not
    // created afresh.
    EXPECT_FLOAT_EQ(Probability.Probability, 0.2f);
    EXPECT_FALSE(pValley->GetProbability("Rain", Probability));

    // Removing: the entries go, a second removal fails.
    pRain->AddReference();
    EXPECT_TRUE(m_Admin.RemoveWeatherStates(pRain));
    EXPECT_FALSE(m_Admin.RemoveWeatherStates(pRain));
    EXPECT_FALSE(pValley->GetProbability("Drizzle", Probability));
    EXPECT_FALSE(m_Admin.GetDefaultEnvironment().GetProbability("Drizzle", Probability));
    pRain->ReleaseReference();
    pDuplicate->ReleaseReference();

    // Same name as the environment in the list but a different object. Adding fails because of the
    // name, and removing fails because this object was never added. It therefore never enters the
    // list and can live on the stack.
    eCWeatherEnvironment Second;
    Second.SetName("Valley");
    EXPECT_FALSE(m_Admin.AddWeatherEnvironment(&Second));
    EXPECT_FALSE(m_Admin.RemoveWeatherEnvironment(&Second));

    // Zones: once each.
    eCWeatherZone_PS * const pZone = reinterpret_cast<eCWeatherZone_PS *>(&Second);
    EXPECT_TRUE(m_Admin.RegisterWeatherZone(pZone));
    EXPECT_FALSE(m_Admin.RegisterWeatherZone(pZone));
    EXPECT_TRUE(m_Admin.UnregisterWeatherZone(pZone));
    EXPECT_FALSE(m_Admin.UnregisterWeatherZone(pZone));
}

TEST_F(WeatherAdmin, FileRoundTripIsFieldForField)
{
    Fill(m_Admin);
    bCMemoryStream Stream;
    EXPECT_TRUE(m_Admin.SaveWeatherStates(Stream));

    // The expected file written by hand, in the order the loader needs: four magic bytes, the u16
    // version 2, the u32 number of states, each state as a property object, the u32 number of
    // environments and then each environment through its own Write. A field added to the format,
    // moved or resized breaks the comparison.
    bCMemoryStream Expected;
    Expected.Write(static_cast<TSU8>('T'));
    Expected.Write(static_cast<TSU8>('S'));
    Expected.Write(static_cast<TSU8>('W'));
    Expected.Write(static_cast<TSU8>('S'));
    Expected.Write(static_cast<TSU16>(2));
    Expected.Write(static_cast<TSU32>(2));
    bCPropertyObjectTypeBase::WriteObject(Expected, m_Admin.GetWeatherStatesAt(0));
    bCPropertyObjectTypeBase::WriteObject(Expected, m_Admin.GetWeatherStatesAt(1));
    Expected.Write(static_cast<TSU32>(1));
    m_Admin.GetWeatherEnvironmentAt(0)->Write(Expected);
    EXPECT_EQ(AllBytes(Stream), AllBytes(Expected));

    eCWeatherAdmin Loaded;
    // The stream stands at its start because AllBytes left it there.
    EXPECT_TRUE(Loaded.LoadWeatherStates(Stream));
    ASSERT_EQ(Loaded.GetWeatherStatesCount(), 2);
    EXPECT_EQ(Loaded.GetWeatherStatesAt(1)->GetName(), bCString("Rain"));
    EXPECT_TRUE(Loaded.GetWeatherStatesAt(1)->GetFogEnd() == m_Admin.GetWeatherStatesAt(1)->GetFogEnd());
    ASSERT_EQ(Loaded.GetWeatherEnvironmentCount(), 1);
    EXPECT_EQ(Loaded.GetWeatherEnvironmentAt(0)->GetStartWeatherState(), bCString("Clear"));
    eCWeatherEnvironment::eSProbability Probability;
    // The file holds no default environment, so this entry shows that loading a state also makes
    // it known there.
    EXPECT_TRUE(Loaded.GetDefaultEnvironment().GetProbability("Clear", Probability));
    // Nothing is left over: loading consumes exactly the bytes that saving wrote.
    EXPECT_EQ(Stream.GetRemainingSize(), 0);
}

TEST_F(WeatherAdmin, OlderFormsAndDamagedFiles)
{
    // One state serves all the blocks below; each writes it into a stream of its own, and it is
    // released at the end.
    eCWeatherStates * const pState = NewState("Mist", 900.0f);
    {
        // Version 1: direct states, then environments.
        bCMemoryStream Stream;
        // The magic as one number: stored with the low byte first, 0x53575354 is the bytes 'T',
        // 'S', 'W', 'S' that the round trip test writes singly.
        Stream.Write(static_cast<TSU32>(0x53575354u));
        Stream.Write(static_cast<TSU16>(1));
        Stream.Write(static_cast<TSU32>(1));
        // Version 1 stores the state through its own Write, without the property object around it
        // that version 2 has.
        pState->Write(Stream);
        Stream.Write(static_cast<TSU32>(1));
        eCWeatherEnvironment Environment;
        Environment.SetName("Coast");
        Environment.Write(Stream);
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCWeatherAdmin Admin;
        EXPECT_TRUE(Admin.LoadWeatherStates(Stream));
        ASSERT_EQ(Admin.GetWeatherStatesCount(), 1);
        EXPECT_EQ(Admin.GetWeatherStatesAt(0)->GetName(), bCString("Mist"));
        ASSERT_EQ(Admin.GetWeatherEnvironmentCount(), 1);
        EXPECT_EQ(Admin.GetWeatherEnvironmentAt(0)->GetName(), bCString("Coast"));
    }
    {
        // The oldest form: the first u32 is the count, no environments.
        bCMemoryStream Stream;
        // 3 is not the magic, so the loader takes it as the number of states and reads them
        // directly.
        Stream.Write(static_cast<TSU32>(3));
        for (int i = 0; i < 3; ++i)
            pState->Write(Stream);
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCWeatherAdmin Admin;
        EXPECT_TRUE(Admin.LoadWeatherStates(Stream));
        EXPECT_EQ(Admin.GetWeatherStatesCount(), 3); // duplicate names kept
        EXPECT_EQ(Admin.GetWeatherEnvironmentCount(), 0);
    }
    // One damaged file. u32Count is written only when u32First is the magic, and iExpectedStates
    // is how many states stay in the weather although the load fails.
    struct SCase
    {
        char const * pcName;
        TSU32        u32First;
        TSU32        u32Count;
        TSI32        iExpectedStates;
    };
    // Without the magic, 0x7FFFFFFF is taken as a count. 5000 breaks the fixed limit of 4096,
    // while 900 is below it but has only four bytes behind it. In the last row one whole state is
    // read and kept before the environment count of 100000 fails.
    SCase const arrCases[] = {
        {"no magic, insane count", 0x7FFFFFFFu, 0, 0},
        {"state count above 4096", 0x53575354u, 5000, 0},
        {"state count above the bytes", 0x53575354u, 900, 0},
        {"environment count above the bytes", 0x53575354u, 1, 1},
    };
    for (SCase const & Case : arrCases)
    {
        bCMemoryStream Stream;
        Stream.Write(Case.u32First);
        if (Case.u32First == 0x53575354u)
        {
            Stream.Write(static_cast<TSU16>(2));
            Stream.Write(Case.u32Count);
            if (Case.u32Count == 1)
            {
                bCPropertyObjectTypeBase::WriteObject(Stream, pState);
                Stream.Write(static_cast<TSU32>(100000));
            }
        }
        // Leaves four bytes behind the last count, so the counts are refused for being too large
        // and not because the stream has already ended.
        Stream.Write(static_cast<TSU32>(0));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCWeatherAdmin Admin;
        EXPECT_FALSE(Admin.LoadWeatherStates(Stream)) << Case.pcName;
        EXPECT_EQ(Admin.GetWeatherStatesCount(), Case.iExpectedStates) << Case.pcName;
        EXPECT_EQ(Admin.GetWeatherEnvironmentCount(), 0) << Case.pcName;
    }
    {
        // A property object of another class is passed over.
        bCMemoryStream Stream;
        Stream.Write(static_cast<TSU32>(0x53575354u));
        Stream.Write(static_cast<TSU16>(2));
        Stream.Write(static_cast<TSU32>(2));
        // A weather is itself a property object, so it can stand in for a foreign class. The count
        // of 2 includes it, and the loader has to get past its bytes correctly to find "Mist"
        // behind it.
        eCWeatherAdmin Other;
        bCPropertyObjectTypeBase::WriteObject(Stream, &Other);
        bCPropertyObjectTypeBase::WriteObject(Stream, pState);
        Stream.Write(static_cast<TSU32>(0));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCWeatherAdmin Admin;
        EXPECT_TRUE(Admin.LoadWeatherStates(Stream));
        ASSERT_EQ(Admin.GetWeatherStatesCount(), 1);
        EXPECT_EQ(Admin.GetWeatherStatesAt(0)->GetName(), bCString("Mist"));
    }
    {
        // A state body cut short is dropped; the read fails.
        bCMemoryStream Full;
        bCPropertyObjectTypeBase::WriteObject(Full, pState);
        // The complete bytes are needed first, to know the length from which 40 bytes are cut off
        // the end. The count still promises one state, so the loader runs out of data inside it.
        std::vector<TSU8> const arrBody = AllBytes(Full);
        bCMemoryStream          Stream;
        Stream.Write(static_cast<TSU32>(0x53575354u));
        Stream.Write(static_cast<TSU16>(2));
        Stream.Write(static_cast<TSU32>(1));
        Stream.Write(arrBody.data(), static_cast<TSU32>(arrBody.size() - 40));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCWeatherAdmin Admin;
        EXPECT_FALSE(Admin.LoadWeatherStates(Stream));
        EXPECT_EQ(Admin.GetWeatherStatesCount(), 0);
    }
    pState->ReleaseReference();
}

TEST_F(WeatherAdmin, SaveChunkAndReset)
{
    Fill(m_Admin);
    eCWeatherEnvironment * const pValley = m_Admin.GetWeatherEnvironmentAt(0);
    // Starts a transition at 2.25, with "Clear" as the from state because Fill made it the start
    // state. The weather's day time is set to the same value, since both go into the chunk.
    pValley->Process(2.25f);
    m_Admin.SetCurrentDayTime(2.25f);
    bCMemoryStream Chunk;
    // Traced by size: 4 bytes of day time, 12 of the environment's numbers, a u16 length with the
    // 5 letters of "Clear", and the same for the to state. That one is chosen at random, so the
    // expectation asks for its length.
    m_Admin.WriteSaveGame(Chunk);
    // The day time and the one environment's form, no count.
    EXPECT_EQ(Chunk.GetSize(), 4 + 12 + (2 + 5) + static_cast<TSI64>(2 + pValley->GetToState()->GetName().GetLength()));

    // Clears day time and transition, so the values found after ReadSaveGame can only come from
    // the chunk.
    m_Admin.Reset();
    EXPECT_EQ(m_Admin.GetCurrentDayTime(), 0.0f);
    EXPECT_EQ(pValley->GetFromState(), nullptr);
    Chunk.Seek(0, bEStreamSeekMode_Begin);
    m_Admin.ReadSaveGame(Chunk);
    EXPECT_EQ(m_Admin.GetCurrentDayTime(), 2.25f);
    // The chunk stores names; reading turns them back into pointers to the states of this weather.
    EXPECT_EQ(pValley->GetFromState(), m_Admin.GetWeatherStatesByName("Clear"));
    // The Reset of the loaded session keeps it; the next one clears it.
    m_Admin.Reset();
    EXPECT_EQ(m_Admin.GetCurrentDayTime(), 2.25f);
    EXPECT_EQ(pValley->GetStartTime(), 2.25f);
    m_Admin.Reset();
    EXPECT_EQ(m_Admin.GetCurrentDayTime(), 0.0f);
    EXPECT_EQ(pValley->GetStartTime(), 0.0f);

    // A chunk cut inside the environment's form leaves it unchanged.
    bCMemoryStream Cut;
    // 1.5 is a whole day time and is taken over. The 0.5 behind it is only the beginning of the
    // environment's form, so it is dropped, and the blend factor keeps the 1.0 it had after Reset.
    Cut.Write(1.5f);
    Cut.Write(0.5f);
    Cut.Seek(0, bEStreamSeekMode_Begin);
    m_Admin.ReadSaveGame(Cut);
    EXPECT_EQ(m_Admin.GetCurrentDayTime(), 1.5f);
    EXPECT_EQ(pValley->GetBlendFactor(), 1.0f);
}

TEST(WeatherAdminProcessor, RunsInBucket48WhileTheModuleLives)
{
    // On the heap, so that the delete below marks the end of the module's life and not the end of
    // the scope.
    eCWeatherAdmin * const pAdmin = new eCWeatherAdmin;
    EXPECT_TRUE(pAdmin->GetProcessor().IsRegistered());
    EXPECT_EQ(pAdmin->GetProcessor().GetProcessingPriority(), 48);
    EXPECT_EQ(pAdmin->GetProcessor().GetProcessingMask(), 16u);
    // With no states a frame does nothing.
    pAdmin->Process();
    // The current values stay at zero; the editor's default state with its far fog end is not used
    // instead.
    EXPECT_EQ(pAdmin->GetCurrentStates().FogEnd, 0.0f);
    delete pAdmin;
}

TEST_F(WeatherAdmin, TheFileAsAnArchiveInMemory)
{
    Fill(m_Admin);
    CFXMemoryStream Archive;
    ASSERT_TRUE(m_Admin.WriteWeatherArchive(Archive));
    eCWeatherAdmin Loaded;
    // Reads the archive from the stream just as WriteWeatherArchive left it, with no Seek in
    // between.
    EXPECT_TRUE(Loaded.ReadWeatherArchive(Archive));
    EXPECT_EQ(Loaded.GetWeatherStatesCount(), 2);
    EXPECT_EQ(Loaded.GetWeatherEnvironmentCount(), 1);
    // An empty stream is no archive: nothing is loaded.
    CFXMemoryStream Empty;
    eCWeatherAdmin  None;
    EXPECT_FALSE(None.ReadWeatherArchive(Empty));
    EXPECT_EQ(None.GetWeatherStatesCount(), 0);
}

#ifndef NDEBUG
// Built only without NDEBUG, since the check belongs to debug builds. googletest runs suites whose
// names end in "DeathTest" before the others.
TEST(WeatherAdminThreadDeathTest, ADebugBuildStopsAWeatherDrivenFromAnotherThread)
{
    eCWeatherAdmin Admin;
    Admin.SetCurrentDayTime(0.5f);
    // The block runs in a child process, which is why the parent's weather still has 0.5
    // afterwards. The join matters: destroying a thread that is still joinable ends the process
    // through std::terminate, without the message expected here.
    EXPECT_DEATH(
        {
            std::thread Other([&Admin] { Admin.SetCurrentDayTime(0.75f); });
            Other.join();
        },
        "the weather runs on the main thread");
    EXPECT_EQ(Admin.GetCurrentDayTime(), 0.5f);
}
#endif

// Uses no fixture, because WeatherAdmin would install an instance of its own before the test
// begins.
TEST(WeatherAdminInstance, TheRegisteredModuleAnswersUnlessATestInstallsItsOwn)
{
    eCTestApplication App;
    // This flag is static and outlives App, so the last line of the test sets it back for the
    // tests that follow.
    eCTestApplication::SetInitialised(TSTrue);
    {
        eCWeatherAdmin Module;
        EXPECT_EQ(eCWeatherAdmin::GetInstance(), &Module) << "made, it registers";
        eCWeatherAdmin Installed;
        eCWeatherAdmin::SetInstance(&Installed);
        EXPECT_EQ(eCWeatherAdmin::GetInstance(), &Installed);
        // Null takes the installed weather away and the registered one answers again. Making
        // Installed while Module was alive has therefore not replaced Module's registration.
        eCWeatherAdmin::SetInstance(nullptr);
        EXPECT_EQ(eCWeatherAdmin::GetInstance(), &Module);
    }
    EXPECT_EQ(eCWeatherAdmin::GetInstance(), nullptr) << "gone, it is forgotten";
    eCTestApplication::SetInitialised(TSFalse);
}
