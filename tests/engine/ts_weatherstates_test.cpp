// A weather state: defaults, Create's curves, evaluation at the time of
// day, the record arithmetic, the body round trip, old bodies and renaming
// inside the weather module.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/environment/ts_weatherstates.h"

namespace
{
    // A weather holding a given list of states, recording renames.
    class CWeatherStatesTestAdmin : public eCWeatherAdmin
    {
    public:
        // Reset and SetPlayerPosition do nothing, so this weather does no more than serve its list
        // and record renames.
        void              Reset() override {}
        void              SetPlayerPosition(bCVector const &) override {}
        TSI32             GetWeatherStatesCount() const override { return static_cast<TSI32>(m_arrStates.size()); }
        // The index is not checked, so a caller must stay between 0 and GetWeatherStatesCount() -
        // 1.
        eCWeatherStates * GetWeatherStatesAt(TSI32 a_iIndex) const override { return m_arrStates[a_iIndex]; }
        // A plain search from the front: the first state with the name wins, and a name nobody
        // bears gives nullptr.
        eCWeatherStates * GetWeatherStatesByName(bCString const & a_strName) const override
        {
            for (eCWeatherStates * pState : m_arrStates)
                if (pState->GetName() == a_strName)
                    return pState;
            return nullptr;
        }
        // Joining both names with ">" lets one string comparison check the old name, the new name
        // and their order, as in "Clear>Sunny".
        void OnWeatherStatesRenamed(bCString const & a_strOld, bCString const & a_strNew) override
        {
            m_arrRenames.push_back(a_strOld + ">" + a_strNew);
        }

        // Plain pointers without a reference taken, so the test that fills the list still has to
        // release its states.
        std::vector<eCWeatherStates *> m_arrStates;
        // Gets one entry per notification, so an empty list proves that nobody was told of a
        // rename.
        std::vector<bCString>          m_arrRenames;
    };

    // A state as the class registry makes it: Create's curves in place.
    eCWeatherStates * NewWeatherStates()
    {
        // The caller receives the reference that CreateObject made and must give it back through
        // Release.
        eCWeatherStates * const pState = static_cast<eCWeatherStates *>(eCWeatherStates::CreateObject());
        return pState;
    }

    void Release(eCWeatherStates * a_pState)
    {
        a_pState->ReleaseReference();
    }

    TSF32 FloatAt(eCFloatScale const & a_Scale, TSF32 a_fTime)
    {
        // The value starts at 0, so the helper has a defined result even if CalcValue were to
        // leave its output alone.
        TSF32 fValue = 0.0f;
        a_Scale.CalcValue(a_fTime, fValue);
        return fValue;
    }

    // A body of version a_u16Version: the name and then a_iCurves float or
    // colour curves as that version lists them; each curve holds one key
    // (0, a_fValue).
    void WriteFloatCurve(bCMemoryStream & a_Stream, TSF32 a_fValue)
    {
        // With a single key the curve gives a_fValue at whatever time it is asked, so a test can
        // find it again without knowing the key's time.
        eCFloatScale Scale;
        Scale.InsertItem(0.0f, a_fValue);
        Scale.Write(a_Stream);
    }
    void WriteColorCurve(bCMemoryStream & a_Stream, TSF32 a_fValue)
    {
        // The three colour parts are equal, so reading one of them is enough to tell which curve
        // was taken from the stream.
        eCColorScale Scale;
        Scale.InsertItem(0.0f, bCFloatAlphaColor(a_fValue, a_fValue, a_fValue, 1.0f));
        Scale.Write(a_Stream);
    }
} // namespace

TEST(WeatherStates, DefaultsAndCreatedCurves)
{
    eCWeatherStates * const pState = NewWeatherStates();
    EXPECT_EQ(pState->GetVersion(), 15);
    EXPECT_EQ(pState->GetSpeedMinMax().GetX(), 800.0f);
    EXPECT_EQ(pState->GetSpeedMinMax().GetY(), 1000.0f);
    EXPECT_FLOAT_EQ(pState->GetSize().GetX(), 0.2f);
    EXPECT_EQ(pState->GetSpawnPointDizzer(), 20.0f);
    EXPECT_EQ(pState->GetSplashSizeScale().GetY(), 1.0f);
    EXPECT_EQ(pState->GetLoopVolume(), 1.0f);
    EXPECT_EQ(pState->GetThunderDuration(), 1.0f);
    EXPECT_EQ(pState->GetThunderIntesity().GetMin(), 15.0f);
    EXPECT_EQ(pState->GetThunderIntesity().GetMax(), 30.0f);
    EXPECT_EQ(pState->GetWindPower(), 1.0f);
    EXPECT_EQ(pState->GetEffectProbability(), 0.0f);
    EXPECT_EQ(pState->GetBlendFactor(), 1.0f);

    // Both the number of keys and a value at 0.4 are checked, as the count alone would not show
    // what the curve gives between its keys.
    EXPECT_EQ(pState->GetFogStart().GetItemCount(), 2);
    EXPECT_EQ(FloatAt(pState->GetFogStart(), 0.4f), 5000.0f);
    EXPECT_EQ(FloatAt(pState->GetFogEnd(), 0.4f), 25000.0f);
    EXPECT_EQ(pState->GetTemperature().GetItemCount(), 0);
    // Temperature is the one checked here that clamps; the negative times of day further down rely
    // on it, because a repeating curve would wrap them round instead of holding the first key.
    EXPECT_EQ(pState->GetTemperature().GetWrapMode(), eCFloatScale::eEWrapMode_Clamp);
    EXPECT_EQ(pState->GetShadowDensity().GetWrapMode(), eCFloatScale::eEWrapMode_Repeat);
    EXPECT_EQ(pState->GetTintColor().GetWrapMode(), eCColorScale::eEWrapMode_Repeat);

    // Evaluation: the haze runs from sky blue at 0 to orange at 1; an empty
    // Temperature gives 1; 3.75 is evaluated at 0.75.
    pState->SetCurrentDayTime(3.75f);
    eCWeatherStates::eCWeatherState const & State = pState->GetCurrentState();
    // At 0.75 the red part is 0.65 + 0.35 * 0.75 = 0.9125, and the blue part falls to 0.94 - 0.6 *
    // 0.75 = 0.49. The tolerance allows for rounding in the interpolation.
    EXPECT_NEAR(State.HazeColor.GetRed(), 0.65f + (1.0f - 0.65f) * 0.75f, 1e-5f);
    EXPECT_NEAR(State.HazeColor.GetBlue(), 0.94f + (0.34f - 0.94f) * 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(State.SkyColor.GetGreen(), 0.79f);
    EXPECT_EQ(State.Temperature, 1.0f);
    EXPECT_EQ(State.FogStart, 5000.0f);
    EXPECT_EQ(State.BloomThreshold, 1.5f);
    EXPECT_EQ(State.WindPower, 1.0f);
    EXPECT_EQ(State.AmbientIndoorColor.GetRed(), 0.0f);

    // The time of day is fmod(t, 1) exactly, whole days and all: a
    // temperature rising from 0 at midnight to 1 at the next shows it (a
    // negative time of day lies before the first key and gives 0).
    pState->GetTemperature().InsertItem(0.0f, 0.0f);
    // With keys (0, 0) and (1, 1) the curve's value equals its time, so Temperature reads back the
    // very time of day that was used.
    pState->GetTemperature().InsertItem(1.0f, 1.0f);
    // The list mixes plain fractions, whole days (2.0 gives 0), a float too large to have a
    // fraction (1.0e9 gives 0) and times before zero.
    for (TSF32 const fTime : {0.3f, 3.75f, 2.0f, 365.123f, 1.0e9f, -0.25f, -7.5f})
    {
        pState->SetCurrentDayTime(fTime);
        // std::fmod is exact and keeps the sign of its first argument: 365.123f loses just its
        // whole days, while -7.5 becomes -0.5, for which the clamped curve gives 0. That is why
        // the comparison can ask for equality.
        TSF32 const fOfDay = std::fmod(fTime, 1.0f);
        EXPECT_EQ(pState->GetCurrentState().Temperature, fOfDay < 0.0f ? 0.0f : fOfDay) << fTime;
    }
    Release(pState);
}

// Each operator is checked on fields of both kinds, numbers and colours, and on a field set in one
// record alone, so a field left out of an operator has a chance to show.
TEST(WeatherStates, RecordArithmeticIsFieldWise)
{
    eCWeatherStates::eCWeatherState A;
    EXPECT_EQ(A.FogEnd, 0.0f);
    EXPECT_EQ(A.TintColor.GetBlue(), 0.0f);
    A.FogEnd            = 100.0f;
    A.WindPower         = 2.0f;
    A.TintColor         = bCFloatColor(0.5f, 1.0f, 2.0f);
    // B leaves this colour at its zero default, so a sum must keep A's share of it and a product
    // must turn it to 0.
    A.LightDiffuseColor = bCFloatColor(1.0f, 1.0f, 1.0f);
    eCWeatherStates::eCWeatherState B;
    B.FogEnd    = 50.0f;
    B.WindPower = 3.0f;
    B.TintColor = bCFloatColor(2.0f, 2.0f, 2.0f);

    eCWeatherStates::eCWeatherState const Mix = A * 0.25f + B * 0.75f;
    // 100 * 0.25 + 50 * 0.75 = 62.5; in the same way the wind gives 0.5 + 2.25 = 2.75 and the red
    // tint 0.125 + 1.5 = 1.625.
    EXPECT_FLOAT_EQ(Mix.FogEnd, 62.5f);
    EXPECT_FLOAT_EQ(Mix.WindPower, 2.75f);
    EXPECT_FLOAT_EQ(Mix.TintColor.GetRed(), 1.625f);
    EXPECT_FLOAT_EQ(Mix.LightDiffuseColor.GetGreen(), 0.25f);
    eCWeatherStates::eCWeatherState const Product = A * B;
    EXPECT_FLOAT_EQ(Product.TintColor.GetBlue(), 4.0f);
    EXPECT_FLOAT_EQ(Product.LightDiffuseColor.GetRed(), 0.0f);
    eCWeatherStates::eCWeatherState const Difference = A - B;
    EXPECT_FLOAT_EQ(Difference.WindPower, -1.0f);
    // The chained form works only if += returns C itself: (100 + 50) * 2 = 300. Were it to return
    // a copy, the doubling would be lost and C would stay at 150.
    eCWeatherStates::eCWeatherState C = A;
    (C += B) *= 2.0f;
    EXPECT_FLOAT_EQ(C.FogEnd, 300.0f);
    C.Reset();
    EXPECT_EQ(C.FogEnd, 0.0f);
    EXPECT_EQ(C.TintColor.GetRed(), 0.0f);

    // The blend and the scaled sum give bit for bit what the operators
    // give, also into one of their own inputs.
    A.SkyColor = bCFloatColor(0.1f, 0.7f, 0.3f);
    B.SkyColor = bCFloatColor(0.9f, 0.2f, 0.6f);
    // Both ends and a factor between them; 0.3 has no exact float, so a blend that rounds in
    // another order than the operators can differ there in the last bit.
    for (TSF32 const fFactor : {0.0f, 0.3f, 1.0f})
    {
        eCWeatherStates::eCWeatherState const Expected = A * (1.0f - fFactor) + B * fFactor;
        eCWeatherStates::eCWeatherState       Blend;
        Blend.SetBlend(A, B, fFactor);
        eCWeatherStates::eCWeatherState Into = B;
        // Into is the second input and the output at once, so SetBlend must read a field of B
        // before it writes that field.
        Into.SetBlend(A, Into, fFactor);
        for (eCWeatherStates::eCWeatherState const * pResult : {&Blend, &Into})
        {
            // EXPECT_EQ is needed here, since EXPECT_FLOAT_EQ would let a difference of a few last
            // bits pass.
            EXPECT_EQ(pResult->FogEnd, Expected.FogEnd) << fFactor;
            EXPECT_EQ(pResult->WindPower, Expected.WindPower) << fFactor;
            EXPECT_EQ(pResult->SkyColor, Expected.SkyColor) << fFactor;
            EXPECT_EQ(pResult->TintColor, Expected.TintColor) << fFactor;
        }
        // AddScaled changes its own record, so the sum starts from a copy and A stays as it is for
        // the next factor.
        eCWeatherStates::eCWeatherState Sum = A;
        Sum.AddScaled(B, fFactor);
        eCWeatherStates::eCWeatherState const SumExpected = A + B * fFactor;
        EXPECT_EQ(Sum.FogEnd, SumExpected.FogEnd) << fFactor;
        EXPECT_EQ(Sum.SkyColor, SumExpected.SkyColor) << fFactor;
    }
}

TEST(WeatherStates, BodyRoundTripThroughTheRegistry)
{
    eCWeatherStates * const pState = NewWeatherStates();
    pState->SetName("Storm");
    pState->SetParticlesPerSecond(400);
    pState->SetLoopSample("rain_loop");
    // The extra keys make these curves differ from the ones Create puts in place, so a copy that
    // merely kept its defaults would fail the comparisons below.
    pState->GetTemperature().InsertItem(0.5f, 12.0f);
    pState->GetFogStart().InsertItem(0.5f, 800.0f);
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, pState);
    // The same stream is written and then read, so it has to go back to its start first.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    // ReadObject is given no type, so it has to find the class from what WriteObject put into the
    // stream.
    bCObjectBase * const pRead = bCPropertyObjectTypeBase::ReadObject(Stream);
    ASSERT_NE(pRead, nullptr);
    // The kind is checked with an ASSERT because the static_cast below does not check anything
    // itself.
    ASSERT_TRUE(pRead->IsKindOf(&eCWeatherStates::GetThisType()));
    eCWeatherStates * const pCopy = static_cast<eCWeatherStates *>(pRead);
    EXPECT_EQ(pCopy->GetName(), bCString("Storm"));
    EXPECT_EQ(pCopy->GetParticlesPerSecond(), 400);
    EXPECT_EQ(pCopy->GetLoopSample(), bCString("rain_loop"));
    EXPECT_TRUE(pCopy->GetTemperature() == pState->GetTemperature());
    EXPECT_TRUE(pCopy->GetFogStart() == pState->GetFogStart());
    EXPECT_EQ(pCopy->GetTemperature().GetWrapMode(), eCFloatScale::eEWrapMode_Clamp);
    EXPECT_EQ(pCopy->GetFogStart().GetWrapMode(), eCFloatScale::eEWrapMode_Repeat);
    // Nothing left over means that reading took exactly as many bytes as writing produced.
    EXPECT_EQ(Stream.GetRemainingSize(), 0);
    Release(pCopy);
    Release(pState);
}

// The curves are written without their names, so the version and the order alone decide which
// curve OnRead fills. One skipped or added curve shifts all that follow.
TEST(WeatherStates, OldBodiesFollowTheVersionTable)
{
    // Version 12: a dropped colour curve after AmbientBackLightColor, no
    // ShadowDensity, no Bloom curves, no Saturation and TintColor.
    {
        bCMemoryStream Stream;
        // The version stands first and must be 16 bits wide, as OnRead needs it before it can tell
        // which curves come after the name.
        Stream.Write(static_cast<TSU16>(12));
        Stream.Write(bCString("Old12"));
        WriteColorCurve(Stream, 0.1f);    // LightDiffuseColor
        WriteColorCurve(Stream, 0.1f);    // LightSpecularColor
        WriteFloatCurve(Stream, 3.0f);    // LightIntensity
        WriteColorCurve(Stream, 0.2f);    // AmbientIndoorColor (v > 10)
        WriteColorCurve(Stream, 0.3f);    // AmbientBackLightColor
        // 0.9 lies between 0.3 and 0.4, so a reader that fails to drop this curve gives
        // AmbientGeneralColor 0.9 instead of 0.4.
        WriteColorCurve(Stream, 0.9f);    // dropped
        WriteColorCurve(Stream, 0.4f);    // AmbientGeneralColor
        WriteFloatCurve(Stream, 2.0f);    // AmbientIntensity
        WriteColorCurve(Stream, 0.5f);    // FogColor
        WriteFloatCurve(Stream, 700.0f);  // FogStart
        WriteColorCurve(Stream, 0.6f);    // SkyColor
        WriteColorCurve(Stream, 0.7f);    // HazeColor
        WriteFloatCurve(Stream, 9000.0f); // FogEnd
        WriteFloatCurve(Stream, 0.5f);    // FogDensity
        WriteFloatCurve(Stream, 0.25f);   // CloudThickness
        WriteColorCurve(Stream, 0.8f);    // CloudColor
        WriteFloatCurve(Stream, 0.7f);    // Exposure
        WriteFloatCurve(Stream, 18.0f);   // Temperature
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCWeatherStates * const pState = NewWeatherStates();
        EXPECT_TRUE(pState->OnRead(Stream));
        EXPECT_EQ(Stream.GetRemainingSize(), 0);
        EXPECT_EQ(pState->GetName(), bCString("Old12"));
        // The body holds no ShadowDensity, and the state must still give a usable value: 1 here,
        // and 0.5 for BloomIntensity below.
        EXPECT_EQ(FloatAt(pState->GetShadowDensity(), 0.3f), 1.0f);
        // The stream held 0.7, yet the state ends up with a single key of 1: the stored exposure
        // of this version is read past and not kept.
        ASSERT_EQ(pState->GetExposure().GetItemCount(), 1);
        EXPECT_EQ(pState->GetExposure().GetItem(0).m_fValue, 1.0f);
        EXPECT_EQ(FloatAt(pState->GetBloomIntensity(), 0.3f), 0.5f);
        // Version 12 does store a temperature, so its 18 stays; the version 3 body below has none
        // and gets 25.
        EXPECT_EQ(FloatAt(pState->GetTemperature(), 0.3f), 18.0f);
        bCFloatAlphaColor Color;
        pState->GetAmbientGeneralColor().CalcValue(0.5f, Color);
        EXPECT_FLOAT_EQ(Color.GetRed(), 0.4f);
        Release(pState);
    }
    // Version 3: no AmbientIndoorColor, no FogDensity, a dropped float
    // curve, no Exposure and no Temperature.
    {
        bCMemoryStream Stream;
        Stream.Write(static_cast<TSU16>(3));
        Stream.Write(bCString("Old3"));
        WriteColorCurve(Stream, 0.1f);    // LightDiffuseColor
        WriteColorCurve(Stream, 0.1f);    // LightSpecularColor
        WriteFloatCurve(Stream, 3.0f);    // LightIntensity
        WriteColorCurve(Stream, 0.3f);    // AmbientBackLightColor
        WriteColorCurve(Stream, 0.4f);    // AmbientGeneralColor
        WriteFloatCurve(Stream, 2.0f);    // AmbientIntensity
        WriteColorCurve(Stream, 0.5f);    // FogColor
        WriteFloatCurve(Stream, 700.0f);  // FogStart
        WriteColorCurve(Stream, 0.6f);    // SkyColor
        WriteColorCurve(Stream, 0.7f);    // HazeColor
        WriteFloatCurve(Stream, 9000.0f); // FogEnd
        // 99 is easy to recognise: taken for FogDensity it would show there in place of 1, and
        // left unread it would show up in CloudThickness in place of 0.25.
        WriteFloatCurve(Stream, 99.0f);   // dropped
        WriteFloatCurve(Stream, 0.25f);   // CloudThickness
        WriteColorCurve(Stream, 0.8f);    // CloudColor
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCWeatherStates * const pState = NewWeatherStates();
        EXPECT_TRUE(pState->OnRead(Stream));
        EXPECT_EQ(Stream.GetRemainingSize(), 0);
        ASSERT_EQ(pState->GetExposure().GetItemCount(), 1);
        EXPECT_EQ(pState->GetExposure().GetItem(0).m_fValue, 1.0f);
        // The temperature that this version lacks arrives as one key of 25, not as the empty curve
        // a new state starts with.
        ASSERT_EQ(pState->GetTemperature().GetItemCount(), 1);
        EXPECT_EQ(pState->GetTemperature().GetItem(0).m_fValue, 25.0f);
        EXPECT_EQ(FloatAt(pState->GetCloudThickness(), 0.5f), 0.25f);
        EXPECT_EQ(FloatAt(pState->GetFogDensity(), 0.5f), 1.0f);
        Release(pState);
    }
    // A body cut short fails, so the reader can drop the state.
    {
        bCMemoryStream Stream;
        Stream.Write(static_cast<TSU16>(15));
        Stream.Write(bCString("Cut"));
        // Version 15 expects more than this one curve, so OnRead runs out of data in the middle of
        // the body and must report it.
        WriteColorCurve(Stream, 0.1f);
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCWeatherStates * const pState = NewWeatherStates();
        EXPECT_FALSE(pState->OnRead(Stream));
        // After a failed read the state is half filled but still a whole object, and its reference
        // is given back as usual.
        Release(pState);
    }
}

TEST(WeatherStates, RenamingInsideTheModule)
{
    CWeatherStatesTestAdmin Admin;
    // The weather is installed while its list is still empty, so the first names given below
    // belong to loose states and are not recorded.
    eCWeatherAdmin::SetInstance(&Admin);
    eCWeatherStates * const pClear = NewWeatherStates();
    eCWeatherStates * const pRain  = NewWeatherStates();
    eCWeatherStates * const pLoose = NewWeatherStates();
    pClear->SetName("Clear");
    pRain->SetName("Rain");
    Admin.m_arrStates = {pClear, pRain};
    // Taking the name it already has succeeds, as the state must not count itself as a rival for
    // the name.
    EXPECT_TRUE(pClear->SetName("Clear"));
    // Another held state bears this name, so the change is refused and the old name stays.
    EXPECT_FALSE(pClear->SetName("Rain"));
    EXPECT_EQ(pClear->GetName(), bCString("Clear"));
    // This covers the first naming, the unchanged name and the refused one: none of them sent a
    // notification.
    EXPECT_TRUE(Admin.m_arrRenames.empty());
    EXPECT_TRUE(pClear->SetName("Sunny"));
    ASSERT_EQ(Admin.m_arrRenames.size(), 1u);
    EXPECT_EQ(Admin.m_arrRenames[0], bCString("Clear>Sunny"));
    // A state the module does not hold takes any name, silently.
    EXPECT_TRUE(pLoose->SetName("Rain"));
    EXPECT_EQ(Admin.m_arrRenames.size(), 1u);
    // Admin is a local object, so the global pointer has to be cleared before it goes out of
    // scope.
    eCWeatherAdmin::SetInstance(nullptr);
    Release(pClear);
    Release(pRain);
    Release(pLoose);
}

TEST(WeatherStates, CopiesTakeCurvesAndModes)
{
    eCWeatherStates * const pState = NewWeatherStates();
    pState->SetName("Fog");
    pState->SetBlendFactor(0.25f);
    pState->SetJitterPower(3.0f);
    pState->GetFogEnd().InsertItem(0.5f, 2000.0f);
    // This state does not come from CreateObject, so what is checked on it below has to arrive
    // through the assignment. It lives on the stack and is not released.
    eCWeatherStates Assigned;
    Assigned = *pState;
    EXPECT_EQ(Assigned.GetName(), bCString("Fog"));
    EXPECT_EQ(Assigned.GetBlendFactor(), 0.25f);
    EXPECT_EQ(Assigned.GetJitterPower(), 3.0f);
    EXPECT_TRUE(Assigned.GetFogEnd() == pState->GetFogEnd());
    EXPECT_EQ(Assigned.GetFogEnd().GetWrapMode(), eCFloatScale::eEWrapMode_Repeat);
    // CopyFrom: curves and properties, but neither name nor blend factor.
    eCWeatherStates * const pOther = NewWeatherStates();
    pOther->CopyFrom(*pState, TSFalse);
    EXPECT_TRUE(pOther->GetName().IsEmpty());
    // 1 is the default, while the source has 0.25, so the factor was left alone; the jitter power
    // of 3 shows that the properties did come over.
    EXPECT_EQ(pOther->GetBlendFactor(), 1.0f);
    EXPECT_EQ(pOther->GetJitterPower(), 3.0f);
    EXPECT_TRUE(pOther->GetFogEnd() == pState->GetFogEnd());
    Release(pOther);
    Release(pState);
}
