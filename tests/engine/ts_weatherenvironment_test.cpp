// A weather environment: the probability map's order, choosing the first
// and the next state, the blend over a transition, removal and renaming of
// states, its stream and save forms and what damaged streams get.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_random.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/environment/ts_weatherenvironment.h"
#include "engine/components/environment/ts_weatherstates.h"

namespace
{
    // A weather reduced to a plain vector of states, so a test decides exactly which names exist.
    // It adds no rules and sends no notices; a test that removes a state has to tell the
    // environment itself. The vector's references are released by the fixture, not by this class.
    class CEnvironmentTestAdmin : public eCWeatherAdmin
    {
    public:
        void              Reset() override {}
        void              SetPlayerPosition(bCVector const &) override {}
        TSI32             GetWeatherStatesCount() const override { return static_cast<TSI32>(m_arrStates.size()); }
        // The index is not checked; callers keep it below GetWeatherStatesCount.
        eCWeatherStates * GetWeatherStatesAt(TSI32 a_iIndex) const override { return m_arrStates[a_iIndex]; }
        // Returns the first state of that name, or null. The null is what an environment gets for
        // an entry whose state does not exist, as with "Nowhere" below.
        eCWeatherStates * GetWeatherStatesByName(bCString const & a_strName) const override
        {
            for (eCWeatherStates * pState : m_arrStates)
                if (pState->GetName() == a_strName)
                    return pState;
            return nullptr;
        }

        std::vector<eCWeatherStates *> m_arrStates;
    };

    // A weather holding states of the given names, installed while it lives.
    class WeatherEnvironment : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            bCMersenneTwister::SetSeed(1234);
            eCWeatherAdmin::SetInstance(&m_Admin);
        }
        // The instance is taken away before the states are released, so none of them can be found
        // through it any more. Each state in the vector is released once; a test that releases one
        // itself must erase it from the vector first.
        void TearDown() override
        {
            eCWeatherAdmin::SetInstance(nullptr);
            for (eCWeatherStates * pState : m_Admin.m_arrStates)
                pState->ReleaseReference();
        }
        // The vector takes over the reference from CreateObject, so the returned pointer is only
        // borrowed. With a single item in the fog end curve, the state's current fog end is
        // a_fFogEnd itself, and the mixes below can be worked out by hand.
        eCWeatherStates * AddState(char const * a_pcName, TSF32 a_fFogEnd)
        {
            eCWeatherStates * const pState = static_cast<eCWeatherStates *>(eCWeatherStates::CreateObject());
            pState->SetName(a_pcName);
            pState->GetFogEnd().RemoveAllItems();
            pState->GetFogEnd().InsertItem(0.0f, a_fFogEnd);
            pState->SetCurrentDayTime(0.5f);
            m_Admin.m_arrStates.push_back(pState);
            return pState;
        }
        // The entry has to be created first, because SetProbability changes nothing for a name it
        // does not know. The second call then replaces the default durations.
        static void Add(eCWeatherEnvironment & a_Environment, char const * a_pcName, TSF32 a_fProbability, TSF32 a_fMin,
                        TSF32 a_fMax)
        {
            a_Environment.OnWeatherStatesAdded(a_pcName, a_fProbability);
            a_Environment.SetProbability(a_pcName, eCWeatherEnvironment::eSProbability{a_fProbability, a_fMin, a_fMax});
        }

        CEnvironmentTestAdmin m_Admin;
    };
} // namespace

TEST_F(WeatherEnvironment, TiesGoByIterationOrderWithinABucket)
{
    // "A" (65) and "l" (108) share bucket 22; the newest heads the chain.
    AddState("A", 1.0f);
    AddState("l", 2.0f);
    // Runs both orders of insertion, so the result is shown to follow the order and not the
    // letter.
    for (bool bAFirst : {true, false})
    {
        eCWeatherEnvironment Environment;
        char const * const   pcFirst  = bAFirst ? "A" : "l";
        char const * const   pcSecond = bAFirst ? "l" : "A";
        // Equal probabilities make a tie, which only the order of the map can decide.
        Add(Environment, pcFirst, 0.5f, 0.1f, 0.2f);
        Add(Environment, pcSecond, 0.5f, 0.1f, 0.2f);
        std::vector<bCString>                            arrNames;
        std::vector<eCWeatherEnvironment::eSProbability> arrValues;
        Environment.GetProbabilities(arrNames, arrValues);
        ASSERT_EQ(arrNames.size(), 2u);
        EXPECT_EQ(arrNames[0], bCString(pcSecond));
        Environment.Process(0.0f);
        ASSERT_NE(Environment.GetFromState(), nullptr);
        // Of two equally likely states the one met first wins, and that is the one added last.
        EXPECT_EQ(Environment.GetFromState()->GetName(), bCString(pcSecond));
        ASSERT_NE(Environment.GetToState(), nullptr);

        // A copy inserts in iteration order: within the bucket it runs the
        // other way.
        eCWeatherEnvironment Copy(Environment);
        // The arrays are reused: had the call appended to them, index 0 would still hold pcSecond.
        Copy.GetProbabilities(arrNames, arrValues);
        EXPECT_EQ(arrNames[0], bCString(pcFirst));
        // Pointers to the chosen states are copied with the rest, so a copy carries on with the
        // same transition whatever its map order.
        EXPECT_EQ(Copy.GetFromState(), Environment.GetFromState());
    }
}

TEST_F(WeatherEnvironment, StartStateSingleStateAndBlending)
{
    eCWeatherStates * const pClear = AddState("Clear", 1000.0f);
    eCWeatherStates * const pStorm = AddState("Storm", 3000.0f);
    {
        // The start state wins over a likelier one, for its MaxDuration.
        eCWeatherEnvironment Environment;
        Add(Environment, "Clear", 0.1f, 0.25f, 0.5f);
        Add(Environment, "Storm", 0.9f, 0.25f, 0.5f);
        Environment.SetStartWeatherState("Clear");
        Environment.Process(2.0f);
        EXPECT_EQ(Environment.GetFromState(), pClear);
        // A transition starts at the time passed to Process, not at zero.
        EXPECT_EQ(Environment.GetStartTime(), 2.0f);
        // The to state is a random choice, so both outcomes are checked. Staying on the same state
        // lasts exactly its MaxDuration; a change takes a random time between the two limits.
        if (Environment.GetToState() == pClear)
            EXPECT_EQ(Environment.GetDuration(), 0.5f);
        else
        {
            EXPECT_EQ(Environment.GetToState(), pStorm);
            EXPECT_GE(Environment.GetDuration(), 0.25f);
            EXPECT_LE(Environment.GetDuration(), 0.5f);
        }
    }
    {
        // One state of probability 1: from and to, its MaxDuration, and the
        // whole weight.
        eCWeatherEnvironment Environment;
        Add(Environment, "Clear", 0.0f, 0.25f, 0.5f);
        Add(Environment, "Storm", 1.0f, 0.125f, 0.25f);
        Environment.Process(1.0f);
        EXPECT_EQ(Environment.GetFromState(), pStorm);
        EXPECT_EQ(Environment.GetToState(), pStorm);
        // MaxDuration, not the MinDuration of 0.125, because from and to are the same state.
        EXPECT_EQ(Environment.GetDuration(), 0.25f);
        Environment.Process(1.125f);
        // (1.125 - 1.0) / 0.25 = 0.5.
        EXPECT_FLOAT_EQ(Environment.GetBlendFactor(), 0.5f);
        eCWeatherStates::eCWeatherState Mix;
        ASSERT_TRUE(Environment.GetCurrentWeatherStates(Mix));
        // Both ends of the transition are Storm, so the mix is 3000 whatever the blend factor is.
        EXPECT_FLOAT_EQ(Mix.FogEnd, 3000.0f);
        // Set to zero first because the next call adds to the state's factor. Storm gets its share
        // twice, 0.75 · 0.5 as from and 0.75 · 0.5 as to, which makes the full 0.75.
        pStorm->SetBlendFactor(0.0f);
        EXPECT_TRUE(Environment.AddWeatherStateBlendFactor(0.75f));
        EXPECT_FLOAT_EQ(pStorm->GetBlendFactor(), 0.75f);
        EXPECT_FLOAT_EQ(Environment.GetCurrentBlendFactor(), 0.75f);
        // Time going back starts a new transition at once.
        Environment.Process(0.5f);
        EXPECT_EQ(Environment.GetStartTime(), 0.5f);
        EXPECT_EQ(Environment.GetBlendFactor(), 0.0f);
        EXPECT_EQ(Environment.GetCurrentBlendFactor(), 0.0f);
    }
    {
        // Between two states the mix follows the blend factor.
        eCWeatherEnvironment Environment;
        // Equal limits leave no room for a random duration: each transition lasts 0.5.
        Add(Environment, "Clear", 0.5f, 0.5f, 0.5f);
        Add(Environment, "Storm", 1.0f, 0.5f, 0.5f);
        Environment.SetStartWeatherState("Clear");
        Environment.Process(0.0f);
        // Fatal, because the numbers below hold only for the pair Clear and Storm.
        ASSERT_EQ(Environment.GetToState(), pStorm);
        // 0.125 / 0.5 gives a blend factor of 0.25, so the fog end is 750 + 750 = 1500.
        Environment.Process(0.125f);
        eCWeatherStates::eCWeatherState Mix;
        ASSERT_TRUE(Environment.GetCurrentWeatherStates(Mix));
        EXPECT_FLOAT_EQ(Mix.FogEnd, 1000.0f * 0.75f + 3000.0f * 0.25f);
        pClear->SetBlendFactor(0.0f);
        pStorm->SetBlendFactor(0.0f);
        // The full weight is divided like the mix: 0.75 to the from state and 0.25 to the to
        // state.
        Environment.AddWeatherStateBlendFactor(1.0f);
        EXPECT_FLOAT_EQ(pClear->GetBlendFactor(), 0.75f);
        EXPECT_FLOAT_EQ(pStorm->GetBlendFactor(), 0.25f);
    }
}

TEST_F(WeatherEnvironment, ZeroDurationSwitchesAtOnceAndMissingStatesGiveNothing)
{
    AddState("Clear", 1000.0f);
    eCWeatherEnvironment Environment;
    // Both durations are zero, so elapsed time over duration would be 0 / 0, which is NaN. The
    // blend factor has to come out as 1 instead, and the mix as plain 1000.
    Add(Environment, "Clear", 1.0f, 0.0f, 0.0f);
    Environment.Process(0.0f);
    EXPECT_EQ(Environment.GetBlendFactor(), 1.0f);
    eCWeatherStates::eCWeatherState Mix;
    ASSERT_TRUE(Environment.GetCurrentWeatherStates(Mix));
    EXPECT_FALSE(std::isnan(Mix.FogEnd));
    EXPECT_EQ(Mix.FogEnd, 1000.0f);

    // The entry exists but the weather has no state of that name. The choice yields no state, so
    // there is nothing to mix, no state to add a weight to, and the current factor stays 0.
    eCWeatherEnvironment Ghosts;
    Add(Ghosts, "Nowhere", 1.0f, 0.1f, 0.2f);
    Ghosts.Process(0.0f);
    EXPECT_FALSE(Ghosts.GetCurrentWeatherStates(Mix));
    EXPECT_FALSE(Ghosts.AddWeatherStateBlendFactor(1.0f));
    EXPECT_EQ(Ghosts.GetCurrentBlendFactor(), 0.0f);
}

TEST_F(WeatherEnvironment, RemovedAndRenamedStates)
{
    eCWeatherStates * const pClear = AddState("Clear", 1000.0f);
    AddState("Storm", 3000.0f);
    eCWeatherEnvironment Environment;
    // Only Clear gets an entry. Storm is known to the weather but not yet to this environment.
    Add(Environment, "Clear", 1.0f, 0.5f, 0.5f);
    Environment.Process(0.0f);
    ASSERT_EQ(Environment.GetFromState(), pClear);
    Environment.Process(0.25f);
    // Halfway, at 0.25 of 0.5: the state is to be removed while its transition is still running.
    ASSERT_LT(Environment.GetBlendFactor(), 1.0f);

    // The weather removes and releases the state: no pointer is left and
    // the next Process starts over.
    Environment.OnWeatherStatesRemoved("Clear");
    // Clear was added first, so it is at the front. Left in the vector, it would be released a
    // second time in TearDown.
    m_Admin.m_arrStates.erase(m_Admin.m_arrStates.begin());
    pClear->ReleaseReference();
    EXPECT_EQ(Environment.GetFromState(), nullptr);
    EXPECT_EQ(Environment.GetToState(), nullptr);
    // 1 marks a finished transition, which is what makes the next Process begin a new one.
    EXPECT_EQ(Environment.GetBlendFactor(), 1.0f);
    eCWeatherEnvironment::eSProbability Probability;
    EXPECT_FALSE(Environment.GetProbability("Clear", Probability));
    // 0.3 would still lie inside the old transition from 0 to 0.5, so the new start time proves
    // the restart, even though the environment has no entry left.
    Environment.Process(0.3f);
    EXPECT_EQ(Environment.GetStartTime(), 0.3f);

    // Renaming moves the entry; a name without entry gets the default.
    Add(Environment, "Storm", 0.7f, 0.1f, 0.3f);
    Environment.OnWeatherStatesRenamed("Storm", "Gale");
    EXPECT_FALSE(Environment.GetProbability("Storm", Probability));
    ASSERT_TRUE(Environment.GetProbability("Gale", Probability));
    EXPECT_EQ(Probability.Probability, 0.7f);
    EXPECT_EQ(Probability.MaxDuration, 0.3f);
    // No entry exists to be moved, so one is created under the new name with probability 0 and the
    // default durations.
    Environment.OnWeatherStatesRenamed("Unknown", "Fresh");
    ASSERT_TRUE(Environment.GetProbability("Fresh", Probability));
    EXPECT_EQ(Probability.Probability, 0.0f);
    EXPECT_FLOAT_EQ(Probability.MinDuration, 1.0f / 24.0f);
    EXPECT_FLOAT_EQ(Probability.MaxDuration, 1.0f / 12.0f);
    // SetProbability of an unknown name creates nothing.
    Environment.SetProbability("Ghost", Probability);
    EXPECT_FALSE(Environment.GetProbability("Ghost", Probability));
}

TEST_F(WeatherEnvironment, StreamFormsRoundTrip)
{
    eCWeatherStates * const pClear = AddState("Clear", 1000.0f);
    eCWeatherEnvironment    Environment;
    Environment.SetName("Valley");
    Add(Environment, "Clear", 0.5f, 0.25f, 0.5f);
    Environment.SetStartWeatherState("Clear");
    bCMemoryStream Stream;
    // The string lengths are u16, which accounts for each 2 + n in the sum; the whole form is 45
    // bytes.
    Environment.Write(Stream);
    // u16 5, "Valley", u8 1, u32 1, "Clear" + 3 floats, i32 0, "Clear".
    EXPECT_EQ(Stream.GetSize(), 2 + (2 + 6) + 1 + 4 + (2 + 5) + 12 + 4 + (2 + 5));
    Stream.Seek(0, bEStreamSeekMode_Begin);
    eCWeatherEnvironment Read;
    EXPECT_TRUE(Read.Read(Stream));
    EXPECT_EQ(Read.GetName(), bCString("Valley"));
    EXPECT_EQ(Read.GetStartWeatherState(), bCString("Clear"));
    eCWeatherEnvironment::eSProbability Probability;
    ASSERT_TRUE(Read.GetProbability("Clear", Probability));
    EXPECT_EQ(Probability.MinDuration, 0.25f);

    // Save form: from and to by name; an empty name keeps the pointer.
    Environment.Process(1.0f);
    bCMemoryStream Save;
    Environment.WriteSaveGame(Save);
    Save.Seek(0, bEStreamSeekMode_Begin);
    eCWeatherEnvironment Loaded;
    // Loaded is empty and has no entry for Clear; the names in the stream are looked up in the
    // installed weather.
    EXPECT_TRUE(Loaded.ReadSaveGame(Save));
    EXPECT_EQ(Loaded.GetFromState(), pClear);
    EXPECT_EQ(Loaded.GetToState(), pClear);
    EXPECT_EQ(Loaded.GetStartTime(), 1.0f);
    EXPECT_EQ(Loaded.GetDuration(), 0.5f);

    // Cut short: nothing changes.
    bCMemoryStream Cut;
    // Two floats are 8 bytes, less than the numbers of the save form alone. The values are taken
    // over only after the whole form was read, so the blend factor keeps its initial 1.
    Cut.Write(0.5f);
    Cut.Write(0.25f);
    Cut.Seek(0, bEStreamSeekMode_Begin);
    eCWeatherEnvironment Untouched;
    EXPECT_FALSE(Untouched.ReadSaveGame(Cut));
    EXPECT_EQ(Untouched.GetBlendFactor(), 1.0f);
}

TEST_F(WeatherEnvironment, OldAndDamagedStreams)
{
    {
        // Version 1: a name and a map, no start state.
        bCMemoryStream Stream;
        // The version comes first and decides which fields follow. This form ends after the map,
        // hence the empty start state and no bytes left over.
        Stream.Write(static_cast<TSU16>(1));
        Stream.Write(bCString("Old"));
        Stream.Write(static_cast<TSU8>(1));
        Stream.Write(static_cast<TSU32>(1));
        Stream.Write(bCString("Rain"));
        Stream.Write(0.5f);
        Stream.Write(0.1f);
        Stream.Write(0.2f);
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCWeatherEnvironment Environment;
        EXPECT_TRUE(Environment.Read(Stream));
        EXPECT_EQ(Environment.GetName(), bCString("Old"));
        EXPECT_TRUE(Environment.GetStartWeatherState().IsEmpty());
        // No state "Rain" exists in the weather here: reading keeps the entry by name and does not
        // look the state up.
        EXPECT_EQ(Environment.GetProbabilityCount(), 1);
        EXPECT_EQ(Stream.GetRemainingSize(), 0);
    }
    {
        // A count far above the bytes left stops at once.
        bCMemoryStream Stream;
        Stream.Write(static_cast<TSU16>(5));
        Stream.Write(bCString("Big"));
        Stream.Write(static_cast<TSU8>(1));
        // Over two thousand million entries are announced and only one name follows. The stream
        // itself is marked as failed too, so whoever reads on from it can notice.
        Stream.Write(static_cast<TSU32>(0x7FFFFFFF));
        Stream.Write(bCString("Rain"));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCWeatherEnvironment Environment;
        EXPECT_FALSE(Environment.Read(Stream));
        EXPECT_TRUE(Stream.IsFailed());
    }
    {
        // A later version is read as 5.
        bCMemoryStream Stream;
        // 9 is above the newest known form, so the fields of version 5 are expected: an empty map,
        // the i32 and then the start state. Reaching "Rain" shows that they were read in that
        // order.
        Stream.Write(static_cast<TSU16>(9));
        Stream.Write(bCString("New"));
        Stream.Write(static_cast<TSU8>(1));
        Stream.Write(static_cast<TSU32>(0));
        Stream.Write(static_cast<TSI32>(0));
        Stream.Write(bCString("Rain"));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCWeatherEnvironment Environment;
        EXPECT_TRUE(Environment.Read(Stream));
        EXPECT_EQ(Environment.GetStartWeatherState(), bCString("Rain"));
    }
}
