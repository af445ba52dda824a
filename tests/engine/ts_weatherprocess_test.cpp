// The weather's frame: sun and moon over the day, the blending modes, zones
// sorted by size sharing the weight, thunder from the frame after it
// starts, the lights, sky and precipitation of "World_MCP" with their
// change notifications, the precipitation hand-over between states, and the
// editor's still mode.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/environment/ts_precipitation_ps.h"
#include "engine/components/environment/ts_skydome_ps.h"
#include "engine/components/environment/ts_speedtreeadmin.h"
#include "engine/components/environment/ts_vegetationadmin.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/environment/ts_weatherzone_ps.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/illumination/ts_directionallight_ps.h"
#include "engine/components/illumination/ts_hemisphere_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderskydome.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "ts_animationtesting.h"
#include "ts_geometrytesting.h"

namespace
{
    // Lights that count the change notifications they hear, by name.
    template <typename T> class eTCountingLight : public T
    {
    public:
        // Counts the call under its property name, then hands it on to the real light and returns
        // that light's answer, so counting leaves the light's own reaction in place.
        TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            ++m_mapExits[a_pcName];
            return T::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
        }
        // Reading a name with [] that was not heard inserts it with 0, so a missing notification
        // shows up as a count of 0. Checks for "nothing heard" use empty() and must come before
        // such reads or after a clear().
        std::map<std::string, TSI32> m_mapExits;
    };
    typedef eTCountingLight<eCDirectionalLight_PS> eCCountingSun;
    typedef eTCountingLight<eCHemisphere_PS>       eCCountingHemisphere;

    // Owns one weather, installed as the global instance, and the entities a test makes. The
    // helpers build states, the world entity and zones around that weather; each test then picks a
    // mode and calls Process() for one frame.
    class WeatherProcess : public DynamicTest
    {
    protected:
        void SetUp() override
        {
            DynamicTest::SetUp();
            // A fixed seed makes the random draws of a frame the same on each run.
            bCMersenneTwister::SetSeed(3);
            // The thunder time is static and outlives a weather object, so it is zeroed before and
            // after each test; otherwise a storm in one test would flash in the next.
            eCWeatherAdmin::SetThunderTimeLeft(0.0f);
            m_pWeather = std::make_unique<eCWeatherAdmin>();
            eCWeatherAdmin::SetInstance(m_pWeather.get());
        }
        void TearDown() override
        {
            // The entities go first, while the weather their zones were registered with still
            // exists. The instance is cleared after that, and the weather object is destroyed
            // last, so the global pointer does not outlast it.
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Kill();
                pEntity->ReleaseReference();
            }
            m_arrEntities.clear();
            eCWeatherAdmin::SetInstance(nullptr);
            m_pWeather.reset();
            eCWeatherAdmin::SetThunderTimeLeft(0.0f);
            DynamicTest::TearDown();
        }

        // A state with constant curves.
        eCWeatherStates * AddState(char const * a_pcName, TSF32 a_fFogEnd, TSF32 a_fLight,
                                   eCWeatherAdmin * a_pWeather = nullptr)
        {
            eCWeatherStates * const pState = static_cast<eCWeatherStates *>(eCWeatherStates::CreateObject());
            pState->SetName(a_pcName);
            // Emptying the curve and inserting a single key at time 0 gives the same value at each
            // time of day, so expected results don't depend on the clock unless a test sets one.
            pState->GetFogEnd().RemoveAllItems();
            pState->GetFogEnd().InsertItem(0.0f, a_fFogEnd);
            pState->GetLightIntensity().RemoveAllItems();
            pState->GetLightIntensity().InsertItem(0.0f, a_fLight);
            // EXPECT and not ASSERT, because a gtest ASSERT can't stand in a function that returns
            // a value.
            EXPECT_TRUE((a_pWeather ? a_pWeather : m_pWeather.get())->AddWeatherStates(pState));
            // The weather keeps the state alive from here. The returned pointer is borrowed and is
            // good for as long as the state stays in that weather.
            pState->ReleaseReference();
            return pState;
        }

        // Takes over the caller's reference, which TearDown() releases after Kill(). An entity
        // passed here must not be released by the test as well.
        eCDynamicEntity * Keep(eCDynamicEntity * a_pEntity)
        {
            m_arrEntities.push_back(a_pEntity);
            return a_pEntity;
        }

        // "World_MCP" with the lights, the sky and the precipitation.
        eCDynamicEntity * World()
        {
            eCDynamicEntity * pWorld = Keep(NewEntity("World_MCP"));
            // The two lights are made with new, not with CreateObject(), so that they are the
            // counting subclasses.
            m_pSun                   = new eCCountingSun;
            m_pHemisphere            = new eCCountingHemisphere;
            m_pSky                   = static_cast<eCSkydome_PS *>(eCSkydome_PS::CreateObject());
            m_pRain                  = static_cast<eCPrecipitation_PS *>(eCPrecipitation_PS::CreateObject());
            // The list type is spelled out because the four pointers have different types, from
            // which a plain braced list could not be deduced.
            for (eCEntityPropertySet * pSet :
                 std::initializer_list<eCEntityPropertySet *>{m_pSun, m_pHemisphere, m_pSky, m_pRain})
            {
                EXPECT_TRUE(pWorld->AddPropertySet(pSet));
                // The entity holds the set now; the m_p pointers are borrowed and end with the
                // world entity in TearDown().
                pSet->ReleaseReference();
            }
            return pWorld;
        }

        // Builds a circular zone that overrides the fog end. With an inner radius of 0 the weight
        // falls evenly from 1 at the centre to 0 at a_fOuter: at distance 600 of 2000 it is 0.7.
        eCWeatherZone_PS * NewZone(bCVector const & a_vecAt, TSF32 a_fOuter, TSF32 a_fFogEnd)
        {
            // Zones stand below a root: a root entity has no node box.
            if (!m_pZoneRoot)
                m_pZoneRoot = Keep(NewEntity("Zones"));
            eCDynamicEntity * const pEntity = NewEntity("Zone");
            m_pZoneRoot->AttachChild(pEntity);
            // The root holds the child after AttachChild(), so the zone entity is not put into
            // m_arrEntities, and a second release there would be one too many.
            pEntity->ReleaseReference();
            bCMatrix matAt;
            matAt.SetToTranslation(a_vecAt);
            eCWeatherZone_PS * const pZone = static_cast<eCWeatherZone_PS *>(eCWeatherZone_PS::CreateObject());
            pZone->AccessShape()           = eEWeatherZoneShape_2D_Circle;
            EXPECT_TRUE(pEntity->AddPropertySet(pZone));
            pZone->ReleaseReference();
            pZone->AccessInnerRadius()      = 0.0f;
            pZone->AccessOuterRadius()      = a_fOuter;
            pZone->AccessFogEndrOverwrite() = eEWeatherZoneOverwrite_Overwrite;
            pZone->AccessFogEnd()           = a_fFogEnd;
            // The zone's box, placed by the matrix.
            pEntity->SetLocalNodeBoundary(
                bCBox(bCVector(-a_fOuter, -100.0f, -a_fOuter), bCVector(a_fOuter, 100.0f, a_fOuter)));
            pEntity->SetLocalMatrix(matAt);
            // Zones enter the weather in the order of the NewZone() calls, which the sorting test
            // uses to register the larger one first.
            EXPECT_TRUE(m_pWeather->RegisterWeatherZone(pZone));
            return pZone;
        }

        std::unique_ptr<eCWeatherAdmin> m_pWeather;
        std::vector<eCDynamicEntity *>  m_arrEntities;
        eCCountingSun *                 m_pSun        = nullptr;
        eCCountingHemisphere *          m_pHemisphere = nullptr;
        eCSkydome_PS *                  m_pSky        = nullptr;
        eCPrecipitation_PS *            m_pRain       = nullptr;
        // Made by the first NewZone() call and shared by later ones.
        eCDynamicEntity *               m_pZoneRoot   = nullptr;
    };

    // Degrees to radians, for the angles that the tests give in degrees.
    constexpr TSF32 g_fWeatherRad = 3.14159265358979f / 180.0f;
} // namespace

TEST(WeatherSun, DayNightArcsAndTheirFade)
{
    struct SCase
    {
        // The time is a fraction of the day, 0 being midnight and 0.5 noon.
        TSF32 m_fTime;
        bool  m_bDay;
        TSF32 m_fYawDegrees;
        TSF32 m_fPitchDegrees;
        TSF32 m_fFade;
    };
    // The day's arc starts at 0.25 and lasts 0.6666667. Both arcs map progress to yaw as (progress
    // - 0.5) × 100 degrees: 0.975 of the day gives 47.5, and a quarter of the night gives -25. The
    // pitch stays at 60 by day and 50 by night.
    SCase const arrCases[] = {
        {0.25f, false, 50.0f, 50.0f, 0.0f},                      // 6:00 is still night, the moon at the end of its arc
        {0.5833333f, true, 0.0f, 60.0f, 1.0f},                   // 14:00: the sun at yaw 0
        {0.25f + 0.975f * 0.6666667f, true, 47.5f, 60.0f, 0.5f}, // near the end of the day
        {0.0f, false, -25.0f, 50.0f, 1.0f},                      // midnight, a quarter into the night
    };
    for (SCase const & Case : arrCases)
    {
        // A static function of the time alone, so this test needs neither the fixture nor a
        // weather.
        eCWeatherAdmin::SSunAndMoon const Sun = eCWeatherAdmin::GetSunAndMoon(Case.m_fTime);
        EXPECT_EQ(Sun.m_bIsDay, Case.m_bDay) << Case.m_fTime;
        EXPECT_NEAR(Sun.m_eaDirection.GetYaw(), Case.m_fYawDegrees * g_fWeatherRad, 1e-4f) << Case.m_fTime;
        EXPECT_NEAR(Sun.m_eaDirection.GetPitch(), Case.m_fPitchDegrees * g_fWeatherRad, 1e-5f) << Case.m_fTime;
        EXPECT_NEAR(Sun.m_fFade, Case.m_fFade, 1e-3f) << Case.m_fTime;
        // The body that is down stands beyond its arc.
        if (Case.m_bDay)
            EXPECT_FLOAT_EQ(Sun.m_fNightProgress, Sun.m_fDayProgress + 1.0f);
        else
            EXPECT_FLOAT_EQ(Sun.m_fDayProgress, Sun.m_fNightProgress + 1.0f);
    }
}

TEST_F(WeatherProcess, WithoutStatesNothingIsWrittenAndWithoutTheWorldEntityOnlyTheWeatherIsBlended)
{
    World();
    // A marker value: if a frame wrote to the sun, 42 would be gone.
    m_pSun->AccessIntensity() = 42.0f;
    m_pWeather->Process();
    EXPECT_EQ(m_pSun->GetIntensity(), 42.0f);
    EXPECT_TRUE(m_pSun->m_mapExits.empty());

    // A second weather over states, but no world entity of that name.
    m_arrEntities[0]->SetName(bCString("Elsewhere"));
    eCWeatherAdmin Other;
    // The instance points at the local weather for this part and is set back at the end of the
    // test, before Other is destroyed.
    eCWeatherAdmin::SetInstance(&Other);
    AddState("Clear", 5000.0f, 1.0f, &Other);
    Other.SetCurrentMode(eEWeatherAdminMode_Manual);
    Other.GetWeatherStatesAt(0)->SetBlendFactor(1.0f);
    Other.Process();
    // The blend is done without a world entity; what falls away is the writing to the lights, so
    // the sun keeps its 42.
    EXPECT_EQ(Other.GetCurrentStates().FogEnd, 5000.0f);
    EXPECT_EQ(m_pSun->GetIntensity(), 42.0f);
    eCWeatherAdmin::SetInstance(m_pWeather.get());
}

TEST_F(WeatherProcess, ManualModeWeighsByTheGivenFactorsAndFallsBackToTheFirstState)
{
    eCWeatherStates * pClear = AddState("Clear", 10000.0f, 1.0f);
    eCWeatherStates * pFog   = AddState("Fog", 2000.0f, 0.5f);
    m_pWeather->SetCurrentMode(eEWeatherAdminMode_Manual);
    // The factors need not add up to 1; they are divided by their sum. 3 and 1 become 0.75 and
    // 0.25, which gives a fog end of 7500 + 500 = 8000.
    pClear->SetBlendFactor(3.0f);
    pFog->SetBlendFactor(1.0f);
    m_pWeather->Process();
    EXPECT_FLOAT_EQ(m_pWeather->GetCurrentStates().FogEnd, 0.75f * 10000.0f + 0.25f * 2000.0f);
    EXPECT_EQ(pClear->GetBlendFactor(), 3.0f) << "the caller's factors stay";

    // With a sum of 0 there is nothing to divide by, and the state at index 0 gets the full
    // weight. That makes the order of the AddState() calls matter here.
    pClear->SetBlendFactor(0.0f);
    pFog->SetBlendFactor(0.0f);
    m_pWeather->Process();
    EXPECT_EQ(m_pWeather->GetCurrentStates().FogEnd, 10000.0f);
    EXPECT_EQ(m_pWeather->GetCurrentStates().LightIntensity, 1.0f);
}

TEST_F(WeatherProcess, TheBlendedWindPowerSetsTheTreesAndTheVegetationsWindEveryFrame)
{
    // Without either module the wind is set nowhere, and nothing fails.
    eCWeatherStates * pCalm = AddState("Calm", 10000.0f, 1.0f);
    m_pWeather->SetCurrentMode(eEWeatherAdminMode_Manual);
    pCalm->SetBlendFactor(1.0f);
    m_pWeather->Process();
    // Takes Calm out of the mix, so that Storm alone sets the wind below.
    pCalm->SetBlendFactor(0.0f);

    eCSpeedTreeAdmin Trees;
    Trees.Create();
    eCSpeedTreeAdmin::SetInstance(&Trees);
    eCVegetationAdmin Vegetation;
    eCVegetationAdmin::SetInstance(&Vegetation);
    // The first value is the base strength and the second scales the weather's wind: 2 × 1.5 +
    // 0.25 = 3.25 is expected below, while the trees get the 1.5 unchanged.
    Vegetation.SetWindParameters(0.25f, 2.0f, 0.002f, 2.0f);
    eCWeatherStates * pStorm  = AddState("Storm", 10000.0f, 1.0f);
    pStorm->AccessWindPower() = 1.5f;
    m_pWeather->SetCurrentMode(eEWeatherAdminMode_Manual);
    pStorm->SetBlendFactor(1.0f);
    m_pWeather->Process();
    EXPECT_FLOAT_EQ(m_pWeather->GetCurrentStates().WindPower, 1.5f);
    EXPECT_FLOAT_EQ(Vegetation.GetWindStrength(), 2.0f * 1.5f + 0.25f);
    EXPECT_FLOAT_EQ(Trees.GetWindPower(), 1.5f);
    // Both modules are locals, so the global pointers are cleared before the modules go out of
    // scope.
    eCVegetationAdmin::SetInstance(nullptr);
    eCSpeedTreeAdmin::SetInstance(nullptr);
    Trees.Shutdown();
}

TEST_F(WeatherProcess, AModeOutsideTheKnownOnesActsAsTheGame)
{
    // Two weathers alike, run from the same random sequence.
    std::vector<TSF32> arrFog;
    // 0 is the game's mode and 7 is no known mode; both passes must end with the same fog.
    for (TSI32 iMode : {0, 7})
    {
        eCWeatherAdmin Weather;
        eCWeatherAdmin::SetInstance(&Weather);
        AddState("Clear", 10000.0f, 1.0f, &Weather);
        AddState("Fog", 2000.0f, 0.5f, &Weather);
        Weather.SetCurrentMode(static_cast<eEWeatherAdminMode>(iMode));
        // A marker again: the manual mode would keep this 5, the game's blending replaces it.
        Weather.GetWeatherStatesAt(0)->SetBlendFactor(5.0f);
        // Seeded after the states are built, so that both passes enter their first frame at the
        // same point of the random sequence.
        bCMersenneTwister::SetSeed(9);
        for (TSI32 i = 0; i < 3; ++i)
            Weather.Process();
        arrFog.push_back(Weather.GetCurrentStates().FogEnd);
        EXPECT_NE(Weather.GetWeatherStatesAt(0)->GetBlendFactor(), 5.0f) << "the game's blending sets the factors";
    }
    eCWeatherAdmin::SetInstance(m_pWeather.get());
    // Exact equality is right here, as both passes do the same arithmetic on the same draws.
    EXPECT_EQ(arrFog[0], arrFog[1]);
}

TEST_F(WeatherProcess, TheSmallerZoneComesFirstAndTheSecondIsCutToTheWeightLeft)
{
    // The environment's state. Its fog end of 10000 and light of 1 would show in the results if
    // any weight were left for it.
    AddState("Clear", 10000.0f, 1.0f);
    // Registered first, twice the size: weight 1 - 600 / 2000 = 0.7.
    NewZone(bCVector(0.0f), 2000.0f, 3000.0f);
    // Weight 1 - 300 / 1000 = 0.7.
    NewZone(bCVector(300.0f, 0.0f, 0.0f), 1000.0f, 1000.0f);
    // The player is 600 from the large zone's centre and 300 from the small one's, so each would
    // weigh 0.7 alone. Sorted by size, the small zone takes 0.7 and the large one the remaining
    // 0.3, giving 1600. In the order of registration it would be 0.7 × 3000 + 0.3 × 1000 = 2400.
    m_pWeather->SetPlayerPosition(bCVector(600.0f, 0.0f, 0.0f));
    m_pWeather->Process();
    // 0.7 × 1000 from the small zone, then 0.3 × 3000; the environment adds
    // nothing.
    EXPECT_NEAR(m_pWeather->GetCurrentStates().FogEnd, 700.0f + 900.0f, 0.5f);
    // The zones override the fog end and not the light, and the environment has no weight left, so
    // nothing adds to the light.
    EXPECT_EQ(m_pWeather->GetCurrentStates().LightIntensity, 0.0f);
}

TEST_F(WeatherProcess, ThunderStartsOnTheFirstFrameWithADominantStateAndFlashesFromTheNext)
{
    eCWeatherStates * pStorm = AddState("Storm", 3000.0f, 1.0f);
    pStorm->SetThunderProbability(1.0f);
    pStorm->SetThunderDuration(10.0f);
    // Equal bounds leave the random draw one possible value, so the flash can be checked exactly.
    pStorm->AccessThunderIntesity().AccessMin() = 2.0f;
    pStorm->AccessThunderIntesity().AccessMax() = 2.0f;
    m_pWeather->SetCurrentMode(eEWeatherAdminMode_Manual);
    pStorm->SetBlendFactor(1.0f);
    m_pWeather->Process();
    EXPECT_GT(eCWeatherAdmin::GetThunderTimeLeft(), 0.0f);
    // The duration is an upper bound here: the time left may be anything above 0 and up to 10.
    EXPECT_LE(eCWeatherAdmin::GetThunderTimeLeft(), 10.0f);
    EXPECT_EQ(m_pWeather->GetCurrentStates().LightIntensity, 1.0f) << "no flash in the frame it starts";
    m_pWeather->Process();
    EXPECT_EQ(m_pWeather->GetCurrentStates().LightIntensity, 2.0f);

    // No dominant state: no thunder.
    eCWeatherAdmin::SetThunderTimeLeft(0.0f);
    // The blend still falls back to this state as the first one, but thunder goes by the state's
    // own factor, and 0 does not make it dominant.
    pStorm->SetBlendFactor(0.0f);
    m_pWeather->Process();
    EXPECT_EQ(eCWeatherAdmin::GetThunderTimeLeft(), 0.0f);
}

TEST_F(WeatherProcess, TheWorldsLightsAndSkyGetTheFramesWeatherWithTheirNotifications)
{
    World();
    eCWeatherStates * pClear = AddState("Clear", 10000.0f, 2.0f);
    pClear->GetShadowDensity().RemoveAllItems();
    pClear->GetShadowDensity().InsertItem(0.0f, 0.5f);
    pClear->GetCloudThickness().RemoveAllItems();
    pClear->GetCloudThickness().InsertItem(0.0f, 0.25f);
    m_pWeather->SetCurrentMode(eEWeatherAdminMode_Manual);
    pClear->SetBlendFactor(1.0f);
    // The whole part counts days and only the fraction sets the sun. At 14:00 the day's arc is
    // half done, with yaw 0 and a fade of 1.
    m_pWeather->SetCurrentDayTime(3.5833333f); // day 3, 14:00
    m_pWeather->Process();

    // The sun at full light: intensity × fade × shadow density.
    EXPECT_FLOAT_EQ(m_pSun->GetIntensity(), 2.0f * 1.0f * 0.5f);
    EXPECT_NEAR(m_pSun->GetDirectionOffset().GetYaw(), 0.0f, 1e-4f);
    EXPECT_NEAR(m_pSun->GetDirectionOffset().GetPitch(), 60.0f * g_fWeatherRad, 1e-5f);
    // Exactly one notification for each property: 0 would mean a silent write, 2 a repeated one in
    // the same frame.
    for (char const * pcName : {"Color", "SpecularColor", "Intensity", "DirectionOffset"})
        EXPECT_EQ(m_pSun->m_mapExits[pcName], 1) << pcName;
    for (char const * pcName : {"GeneralAmbient", "BackLight", "Intensity", "BackLightAxisDirectionOffset", "SunLight",
                                "SunLightAxisDirectionOffset", "IndoorAmbientColor"})
        EXPECT_EQ(m_pHemisphere->m_mapExits[pcName], 1) << pcName;
    // The hemisphere's intensity stays at 1 although the state's light is 2.
    EXPECT_EQ(m_pHemisphere->GetIntensity(), 1.0f);
    EXPECT_EQ(m_pHemisphere->GetBackLightAxisDirectionOffset().GetPitch(), 0.0f);

    // The sky: cloud values as properties, the sun's size factor at noon's
    // side of the arc, star colour from the time of day.
    EXPECT_EQ(m_pSky->GetCloudThickness(), 0.25f);
    // The distance from the middle of the day's arc, 0 in the middle and 1 at its ends. At 14:00
    // it is about 0, so the size factor is 0.3; at sunrise or sunset the formula gives 0.6.
    TSF32 const fSpread = std::fabs((0.5833333f - 0.25f) / 0.6666667f - 0.5f) * 2.0f;
    EXPECT_NEAR(m_pSky->GetSunSizeFactor(), 0.3f + 0.3f * fSpread * fSpread, 1e-5f);
    // At 14:00 this is about 0.167, and its square, about 0.028, is the expected red of the stars.
    TSF32 const fStars = (0.5833333f - 0.5f) * 2.0f;
    EXPECT_NEAR(m_pSky->GetStarsColor().GetRed(), fStars * fStars, 1e-3f);
    ASSERT_NE(m_pSky->GetSkyDomeShader(), nullptr);
    EXPECT_EQ(m_pSky->GetSkyDomeShader()->GetSunNormal(), m_pSky->GetSunMatrix().GetZAxis());
    EXPECT_FALSE(m_pSky->GetStarsMatrix() == bCMatrix::GetIdentity());

    // No weather without states: the next frame of an empty weather leaves
    // everything as it is.
    m_pWeather->RemoveWeatherStates(pClear);
    // Drops the counts of the first frame, so that anything in the map afterwards comes from the
    // empty weather's frame.
    m_pSun->m_mapExits.clear();
    m_pWeather->Process();
    EXPECT_TRUE(m_pSun->m_mapExits.empty());
}

TEST_F(WeatherProcess, TheRainOfANewStateWaitsUntilTheOldParticlesAreGone)
{
    World();
    eCWeatherStates * pRain = AddState("Rain", 3000.0f, 1.0f);
    pRain->SetParticlesPerSecond(1000);
    pRain->SetSpeedMinMax(bCVector2(500.0f, 600.0f));
    pRain->SetSplashDuration(0.25f);
    eCWeatherStates * pSnow = AddState("Snow", 3000.0f, 1.0f);
    pSnow->SetParticlesPerSecond(200);
    pSnow->SetBlendFactor(0.0f);
    m_pWeather->SetCurrentMode(eEWeatherAdminMode_Manual);

    // Blend 0.5 is not enough; 0.75 gives half the rate.
    struct SCase
    {
        TSF32 m_fRain;
        TSI32 m_iRate;
    };
    // The rate is the state's own rate × (factor - 0.5) × 2: 0.75 gives 1000 × 0.25 × 2 = 500. The
    // raw factor counts here, not its share of the sum; Rain's share is 1 in all three cases, as
    // Snow stands at 0.
    for (SCase const & Case : {SCase{0.5f, 0}, SCase{0.75f, 500}, SCase{1.0f, 1000}})
    {
        pRain->SetBlendFactor(Case.m_fRain);
        m_pWeather->Process();
        EXPECT_EQ(m_pRain->GetParticlesPerSecond(), Case.m_iRate) << Case.m_fRain;
    }
    EXPECT_EQ(m_pRain->GetSpeedMinMax(), bCVector2(500.0f, 600.0f));
    EXPECT_EQ(m_pRain->GetSplashDuration(), 0.25f);
    // The remembered state is the one whose particles may still be falling; another state's rain
    // has to wait for them.
    EXPECT_EQ(m_pWeather->GetLastPrecipitationState(), pRain);

    // Particles fall; the snow waits for them.
    m_pRain->Update(bCVector(0.0f), 1.0f / 60.0f);
    // Without living particles the hand-over below would happen at once and the waiting would go
    // untested.
    ASSERT_GT(m_pRain->GetNumParticlesAlive(), 0);
    pRain->SetBlendFactor(0.0f);
    pSnow->SetBlendFactor(1.0f);
    m_pWeather->Process();
    // Snow is at full weight, yet the rate is 0 and Rain stays remembered: no new particles appear
    // while old ones are alive.
    EXPECT_EQ(m_pRain->GetParticlesPerSecond(), 0);
    EXPECT_EQ(m_pWeather->GetLastPrecipitationState(), pRain);
    m_pRain->SetDirection(bCVector(0.0f, -1.0f, 0.0f)); // every particle gone
    m_pWeather->Process();
    EXPECT_EQ(m_pRain->GetParticlesPerSecond(), 200);
    EXPECT_EQ(m_pWeather->GetLastPrecipitationState(), pSnow);

    // Nothing above 0.5: no rain, and no state is remembered.
    pSnow->SetBlendFactor(0.4f);
    m_pWeather->Process();
    EXPECT_EQ(m_pRain->GetParticlesPerSecond(), 0);
    EXPECT_EQ(m_pWeather->GetLastPrecipitationState(), nullptr);
}

TEST_F(WeatherProcess, TheEditorsStillModeLightsTheWorldWithItsDefaultAtSevenTenths)
{
    World();
    eCWeatherStates * pRain = AddState("Rain", 3000.0f, 1.0f);
    pRain->SetParticlesPerSecond(1000);
    pRain->SetBlendFactor(1.0f);
    m_pWeather->SetCurrentMode(eEWeatherAdminMode_Editor);
    // A night time on purpose: 0.1 would put the moon at a yaw of about 5 degrees, while the 0.7
    // this mode uses puts the sun at about 17.5.
    m_pWeather->SetCurrentDayTime(0.1f);
    m_pWeather->Process();
    // Unlike the manual mode, this one overwrites the caller's factor with 0, which also keeps the
    // rain off.
    EXPECT_EQ(pRain->GetBlendFactor(), 0.0f);
    EXPECT_EQ(m_pWeather->GetCurrentStates().FogEnd, m_pWeather->GetEditorDefaultState().FogEnd);
    EXPECT_EQ(m_pRain->GetParticlesPerSecond(), 0);
    eCWeatherAdmin::SSunAndMoon const Sun = eCWeatherAdmin::GetSunAndMoon(0.7f);
    EXPECT_FLOAT_EQ(m_pSun->GetDirectionOffset().GetYaw(), Sun.m_eaDirection.GetYaw());
}

TEST_F(WeatherProcess, TheFogEndsAtTheFarClipAndItsColourIsClampedToBytes)
{
    World();
    eCWeatherStates * pMist = AddState("Mist", 20000.0f, 1.0f);
    pMist->GetFogStart().RemoveAllItems();
    pMist->GetFogStart().InsertItem(0.0f, 2000.0f);
    pMist->GetFogColor().RemoveAllItems();
    // A channel above 1 tests the clamp and 0.5 the rounding: 0.5 × 255 = 127.5 is cut to 127, the
    // 7F in the expected colour.
    pMist->GetFogColor().InsertItem(0.0f, bCFloatAlphaColor(1.0f, 0.5f, 2.0f, 1.0f));
    m_pWeather->SetCurrentMode(eEWeatherAdminMode_Manual);
    pMist->SetBlendFactor(1.0f);
    eCCameraBase * const pCamera = new eCCameraBase;
    // The frame writes the fog into the default camera's frustum database, so a camera must be set
    // before Process().
    m_App.SetDefaultCamera(pCamera);
    eCRenderSystemAdmin * pRender = eCRenderSystemAdmin::GetInstance();
    ASSERT_NE(pRender, nullptr);
    eCFrustumDatabase * pDatabase = pCamera->QueryFrustumDatabase();
    ASSERT_NE(pDatabase, nullptr);
    ASSERT_NE(pDatabase->GetFog(), nullptr);

    struct SCase
    {
        TSF32 m_fFar;
        TSF32 m_fStart;
        TSF32 m_fEnd;
    };
    // A far clip of 10000 is half of the fog end of 20000, so the end is cut to 10000 and the
    // start shrinks by the same half, from 2000 to 1000. At 50000 the fog fits and both values
    // stay.
    for (SCase const & Case : {SCase{10000.0f, 1000.0f, 10000.0f}, SCase{50000.0f, 2000.0f, 20000.0f}})
    {
        pRender->GetFrustumDatabaseCapsTemplate().FarClipDistance = Case.m_fFar;
        m_pWeather->Process();
        eCGfxFog::eSFog Fog;
        pDatabase->GetFog()->GetFog(Fog);
        EXPECT_TRUE(Fog.m_bEnabled);
        EXPECT_FALSE(Fog.m_bRangeFog);
        EXPECT_EQ(Fog.m_u32Kind, 1u);
        EXPECT_EQ(Fog.m_u32Mode, 3u);
        EXPECT_FLOAT_EQ(Fog.m_fStart, Case.m_fStart) << Case.m_fFar;
        EXPECT_FLOAT_EQ(Fog.m_fEnd, Case.m_fEnd) << Case.m_fFar;
        EXPECT_EQ(Fog.m_u32Colour, 0xFFFF7FFFu) << "blue above 1 is 255";
    }
    // The template belongs to the render system and not to this test, so it is not left at the
    // last case's 50000.
    pRender->GetFrustumDatabaseCapsTemplate().FarClipDistance = 10000.0f;
    // The default camera is unset before the test gives up its reference.
    m_App.SetDefaultCamera(nullptr);
    pCamera->ReleaseReference();
}

TEST_F(WeatherProcess, TheDominantStatesRandomEffectStartsAtThePlayerThroughTheGamesEffectModule)
{
    eCWeatherStates * pStorm = AddState("Storm", 3000.0f, 1.0f);
    pStorm->SetRandomEffect(bCString("Fx_Lightning"));
    // Above 1, so the start of the effect does not hang on the random draw.
    pStorm->SetEffectProbability(2.0f);
    m_pWeather->SetCurrentMode(eEWeatherAdminMode_Manual);
    pStorm->SetBlendFactor(1.0f);
    m_pWeather->SetPlayerPosition(bCVector(10.0f, 20.0f, 30.0f));
    // Without the effect module nothing starts, and nothing fails.
    m_pWeather->Process();

    gCEffectModule Module;
    Module.m_bPlaced = true;
    ASSERT_TRUE(eCModuleAdmin::GetInstance().RegisterModule(Module, 50, bCGuid()));
    // The weather can reach the module only if it is found as the effect module, so this is
    // checked before the frame.
    ASSERT_EQ(eCEffectModuleBase::Find(), &Module);
    m_pWeather->Process();
    // ASSERT, because the lines below read element 0 of the module's records.
    ASSERT_EQ(Module.m_arrStarted, std::vector<std::string>{"Fx_Lightning"});
    // No entity is given: the effect is placed at the player's position and not tied to an entity.
    EXPECT_EQ(Module.m_arrEntities[0], nullptr);
    EXPECT_EQ(Module.m_arrPlacedAt[0], bCVector(10.0f, 20.0f, 30.0f));

    // A probability of 0, an empty name, or no dominant state: none.
    struct SCase
    {
        TSF32        m_fProbability;
        char const * m_pcEffect;
        TSF32        m_fBlend;
    };
    // Each case breaks one condition and keeps the other two, so a start would point to the
    // condition that was ignored.
    for (SCase const & Case :
         {SCase{0.0f, "Fx_Lightning", 1.0f}, SCase{2.0f, "", 1.0f}, SCase{2.0f, "Fx_Lightning", 0.0f}})
    {
        pStorm->SetEffectProbability(Case.m_fProbability);
        pStorm->SetRandomEffect(bCString(Case.m_pcEffect));
        pStorm->SetBlendFactor(Case.m_fBlend);
        m_pWeather->Process();
    }
    // Still the one start from before the loop; a start in any of the three cases would raise the
    // count.
    EXPECT_EQ(Module.m_arrStarted.size(), 1u);
}
