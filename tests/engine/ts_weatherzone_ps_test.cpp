// The weather zone: its properties, the weights of its four shapes, its
// overwrites and blending, the script's veto, its sizing and editor snapping,
// its boundary, outlines and registration.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/environment/ts_weatherzone_ps.h"
#include "engine/components/scene/ts_camerabase.h"
#include "ts_geometrytesting.h"
#include "ts_scriptadmintesting.h"

namespace
{
    // Each test runs with its own weather, installed as the global instance, and with entities
    // that the fixture cleans up. Zones reach the weather through that instance, so it has to be
    // in place before a zone is used.
    class WeatherZone : public DynamicTest
    {
    protected:
        void SetUp() override
        {
            // The base fixture comes up first and goes down last, so the weather and the entities
            // live entirely within its lifetime.
            DynamicTest::SetUp();
            // A fixed seed makes every run draw the same random numbers, so a failure can be
            // repeated.
            bCMersenneTwister::SetSeed(5);
            m_pWeather = std::make_unique<eCWeatherAdmin>();
            eCWeatherAdmin::SetInstance(m_pWeather.get());
        }
        void TearDown() override
        {
            // The entities die while the weather is still installed, so a zone that is still
            // listed can take itself off the list.
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Kill();
                pEntity->ReleaseReference();
            }
            m_arrEntities.clear();
            // The global pointer is cleared before the weather is destroyed, so it never points at
            // a dead object.
            eCWeatherAdmin::SetInstance(nullptr);
            m_pWeather.reset();
            DynamicTest::TearDown();
        }

        // A zone of the shape on a new entity under the world matrix.
        eCWeatherZone_PS * NewZone(eEWeatherZoneShape a_enuShape, bCMatrix const & a_matWorld = bCMatrix::GetIdentity())
        {
            eCDynamicEntity * const pEntity = NewEntity("Zone");
            // The matrix is set before the zone joins, so the zone finds its entity in place from
            // the start.
            pEntity->SetWorldMatrix(a_matWorld);
            eCWeatherZone_PS * const pZone = static_cast<eCWeatherZone_PS *>(eCWeatherZone_PS::CreateObject());
            // The Access functions write the value directly; the snapping done by setters such as
            // SetInnerRadius does not take place.
            pZone->AccessShape()           = a_enuShape;
            EXPECT_TRUE(pEntity->AddPropertySet(pZone));
            // The entity keeps the zone alive from here on, so the reference from CreateObject is
            // given back. The pointer returned below is borrowed and good only as long as the
            // entity holds the zone.
            pZone->ReleaseReference();
            // The newest entity stands last, which the registration test relies on when it takes
            // its entity out with back().
            m_arrEntities.push_back(pEntity);
            return pZone;
        }

        // A state whose fog end and light intensity are constant.
        void AddState(char const * a_pcName, TSF32 a_fFogEnd, TSF32 a_fLight)
        {
            eCWeatherStates * const pState = static_cast<eCWeatherStates *>(eCWeatherStates::CreateObject());
            pState->SetName(a_pcName);
            // Create fills the curves with keys of its own; they must go first, or the single key
            // below would not make the curve constant.
            pState->GetFogEnd().RemoveAllItems();
            pState->GetFogEnd().InsertItem(0.0f, a_fFogEnd);
            pState->GetLightIntensity().RemoveAllItems();
            pState->GetLightIntensity().InsertItem(0.0f, a_fLight);
            // Setting the time evaluates the curves into the current record. The curves used here
            // are constant, so the hour chosen does not matter for them.
            pState->SetCurrentDayTime(0.25f);
            EXPECT_TRUE(m_pWeather->AddWeatherStates(pState));
            // The weather keeps its own hold on the state, which the tests later find again by
            // name.
            pState->ReleaseReference();
        }

        std::unique_ptr<eCWeatherAdmin> m_pWeather;
        // The fixture owns one reference to each entity. A test that kills an entity itself must
        // take it out of this list, or TearDown would kill and release it a second time.
        std::vector<eCDynamicEntity *>  m_arrEntities;
    };

    // The test script: lets the zone apply only west of x = 0, reading the
    // position through the address it is given.
    class eCBoundedEntity : public eCGeometryEntity
    {
    };

    // The parameter carries the address of the position as a number. The result is 1 to allow the
    // zone and 0 to veto it; x = 0 itself is vetoed, because the comparison is strict.
    std::intptr_t OnlyWest(std::intptr_t a_iParam)
    {
        bCVector const & vecPosition = *reinterpret_cast<bCVector const *>(a_iParam);
        return vecPosition[0] < 0.0f ? 1 : 0;
    }
} // namespace

TEST_F(WeatherZone, PropertiesStandInOrderWithTheirCategoriesAndResetValues)
{
    struct Row
    {
        char const * pcName;
        char const * pcCategory;
    };
    // The rows are compared by index and letter for letter, so a new, moved or renamed property
    // needs the same change here.
    std::vector<Row> const           arrRows = {{"Shape", "Shape"},
                                                {"InnerRadius", "Shape"},
                                                {"OuterRadius", "Shape"},
                                                {"InnerExtends", "Shape"},
                                                {"OuterExtends", "Shape"},
                                                {"WeatherEnvironment", "Environment"},
                                                {"LightIntensityOverwrite", "Light"},
                                                {"LightIntensity", "Light"},
                                                {"LightDiffuseOverwrite", "Light"},
                                                {"LightDiffuseColor", "Light"},
                                                {"LightSpecularOverwrite", "Light"},
                                                {"LightSpecularColor", "Light"},
                                                {"AmbientBackLightOverwrite", "Ambient"},
                                                {"AmbientBackLightColor", "Ambient"},
                                                {"AmbientGeneralOverwrite", "Ambient"},
                                                {"AmbientGeneralColor", "Ambient"},
                                                {"AmbientIntensityOverwrite", "Ambient"},
                                                {"AmbientIntensity", "Ambient"},
                                                {"FogColorOverwrite", "Fog"},
                                                {"FogColor", "Fog"},
                                                {"FogStartrOverwrite", "Fog"},
                                                {"FogStart", "Fog"},
                                                {"FogEndrOverwrite", "Fog"},
                                                {"FogEnd", "Fog"},
                                                {"FogDensityOverwrite", "Fog"},
                                                {"FogDensity", "Fog"},
                                                {"SkyColorOverwrite", "Sky"},
                                                {"SkyColor", "Sky"},
                                                {"HazeColorOverwrite", "Sky"},
                                                {"HazeColor", "Sky"},
                                                {"CloudColorOverwrite", "Sky"},
                                                {"CloudColor", "Sky"},
                                                {"CloudThicknessrOverwrite", "Sky"},
                                                {"CloudThickness", "Sky"},
                                                {"InZoneScript", "Shape"}};
    bCPropertyObjectTypeBase const & Type    = eCWeatherZone_PS::GetThisType();
    // An ASSERT, since the loop below uses the type's count to index arrRows and would run past
    // its end if the two differed.
    ASSERT_EQ(Type.GetPropertyTypeCount(), static_cast<TSI32>(arrRows.size()));
    for (TSI32 i = 0; i < Type.GetPropertyTypeCount(); ++i)
    {
        EXPECT_STREQ(Type.GetPropertyType(i).GetPropertyName().GetText(), arrRows[i].pcName) << i;
        EXPECT_STREQ(Type.GetPropertyType(i).GetPropertyCategory().GetText(), arrRows[i].pcCategory) << i;
    }

    // This zone has no entity, so its sizes show the plain reset values and nothing taken from a
    // boundary.
    eCWeatherZone_PS * const pZone = static_cast<eCWeatherZone_PS *>(eCWeatherZone_PS::CreateObject());
    EXPECT_EQ(pZone->GetPropertySetType(), 78);
    EXPECT_EQ(pZone->GetVersion(), 1);
    EXPECT_EQ(pZone->GetShape(), eEWeatherZoneShape_2D_Circle);
    EXPECT_EQ(pZone->GetFogEndrOverwrite(), eEWeatherZoneOverwrite_None);
    EXPECT_EQ(pZone->GetSkyColor(), bCFloatColor(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(pZone->GetOuterRadius(), 0.0f);
    EXPECT_FALSE(pZone->GetInZoneScript().IsValid());
    EXPECT_FALSE(pZone->IsReferencedByTemplate());
    EXPECT_TRUE(pZone->IsEntityListener());

    // The own part is the version alone; the whole zone reads back.
    bCMemoryStream Own;
    EXPECT_TRUE(pZone->OnWrite(Own));
    // The own part is just two bytes, the 16-bit version 1; the property values travel through
    // Write, tested next.
    EXPECT_EQ(g_StreamBytes(Own), ByteBuilder().U16(1).Get());
    // The four values set here all differ from the reset values, so finding them in pRead proves
    // that they came through the stream.
    pZone->SetShape(eEWeatherZoneShape_3D_Box);
    pZone->SetFogEndrOverwrite(eEWeatherZoneOverwrite_Modulate);
    pZone->SetCloudThickness(0.25f);
    pZone->SetWeatherEnvironment(bCString("Swamp"));
    bCMemoryStream Object;
    ASSERT_EQ(pZone->Write(Object), bEDoNotOverwriteMethod_True);
    Object.SetPosition(0, bEStreamSeekMode_Begin);
    eCWeatherZone_PS * const pRead = static_cast<eCWeatherZone_PS *>(eCWeatherZone_PS::CreateObject());
    ASSERT_EQ(pRead->Read(Object), bEDoNotOverwriteMethod_True);
    // The stream's own failure flag is checked as well as the result of Read, so neither can hide
    // an error of the other.
    EXPECT_FALSE(Object.IsFailed());
    EXPECT_EQ(pRead->GetShape(), eEWeatherZoneShape_3D_Box);
    EXPECT_EQ(pRead->GetFogEndrOverwrite(), eEWeatherZoneOverwrite_Modulate);
    EXPECT_EQ(pRead->GetCloudThickness(), 0.25f);
    EXPECT_EQ(pRead->GetWeatherEnvironment(), "Swamp");
    // A copy takes every property.
    eCWeatherZone_PS const Copy(*pRead);
    EXPECT_EQ(Copy.GetShape(), eEWeatherZoneShape_3D_Box);
    EXPECT_EQ(Copy.GetCloudThickness(), 0.25f);
    pRead->ReleaseReference();
    pZone->ReleaseReference();
}

TEST_F(WeatherZone, CircleAndSphereWeightsFallLinearlyBetweenTheRadii)
{
    bCMatrix const     matAt   = g_Translation(1000.0f, 50.0f, -2000.0f);
    eCWeatherZone_PS * pCircle = NewZone(eEWeatherZoneShape_2D_Circle, matAt);
    eCWeatherZone_PS * pSphere = NewZone(eEWeatherZoneShape_3D_Sphere, matAt);
    // Both shapes get the same place and radii, so any difference in their weights comes from the
    // way they treat height.
    for (eCWeatherZone_PS * pZone : {pCircle, pSphere})
    {
        pZone->AccessInnerRadius() = 500.0f;
        pZone->AccessOuterRadius() = 1000.0f;
    }
    struct Case
    {
        TSF32 fDistance;
        TSF32 fWeight;
    };
    // The weight is the part of the falloff still ahead: (1000 - distance) / (1000 - 500). At 750
    // that is 250 / 500 = 0.5, at the outer radius 0, and within the inner radius it stays at 1.
    for (Case const & Test : {Case{0, 1}, Case{400, 1}, Case{750, 0.5f}, Case{1000, 0}, Case{1001, 0}})
    {
        // The point moves along x at the zone's own height, so its distance is the same for the
        // circle and the sphere.
        bCVector const vecLevel(1000.0f + Test.fDistance, 50.0f, -2000.0f);
        EXPECT_FLOAT_EQ(pCircle->GetBlendFactor(vecLevel), Test.fWeight) << Test.fDistance;
        EXPECT_FLOAT_EQ(pSphere->GetBlendFactor(vecLevel), Test.fWeight) << Test.fDistance;
        // A circle reaches through all heights; a sphere does not.
        bCVector const vecHigh(1000.0f + Test.fDistance, 50.0f + 90000.0f, -2000.0f);
        EXPECT_FLOAT_EQ(pCircle->GetBlendFactor(vecHigh), Test.fWeight) << Test.fDistance;
        // 90000 units up is far beyond the sphere's outer radius of 1000, so even the point
        // straight above the centre weighs 0.
        EXPECT_EQ(pSphere->GetBlendFactor(vecHigh), 0.0f) << Test.fDistance;
    }

    // Inner = outer: full weight inside, nothing on the bound or beyond,
    // never a 0/0.
    pCircle->AccessInnerRadius() = 1000.0f;
    // The falloff has no width now: 999 lies inside the inner radius and gets 1, while 1000
    // already counts as outside and gets 0.
    for (Case const & Test : {Case{999, 1}, Case{1000, 0}, Case{1001, 0}})
    {
        // The height here is 0 and not the zone's 50, which makes no difference to a circle.
        TSF32 const fWeight = pCircle->GetBlendFactor(bCVector(1000.0f + Test.fDistance, 0.0f, -2000.0f));
        EXPECT_EQ(fWeight, Test.fWeight) << Test.fDistance;
    }
    // A zone of no size at its own centre weighs nothing.
    pCircle->AccessInnerRadius() = 0.0f;
    pCircle->AccessOuterRadius() = 0.0f;
    // The distance and both radii are 0, so the point lies on the outer bound, and the bound
    // counts as outside.
    EXPECT_EQ(pCircle->GetBlendFactor(bCVector(1000.0f, 50.0f, -2000.0f)), 0.0f);
}

TEST_F(WeatherZone, RectangleAndBoxWeightsFallAlongAnAxisAndEllipticallyInTheCorners)
{
    // The zone turned a quarter about y and moved: weights are measured in
    // its own frame.
    bCMatrix matWorld            = bCMatrix::GetIdentity();
    // Local x now points along world -z and local z along world x. The local point (150, 0, 50)
    // therefore lies at (5050, 0, -150) in the world.
    matWorld.AccessXAxis()       = bCVector(0.0f, 0.0f, -1.0f);
    matWorld.AccessZAxis()       = bCVector(1.0f, 0.0f, 0.0f);
    matWorld.AccessTranslation() = bCVector(5000.0f, 0.0f, 0.0f);
    eCWeatherZone_PS * pRect     = NewZone(eEWeatherZoneShape_2D_Rect, matWorld);
    eCWeatherZone_PS * pBox      = NewZone(eEWeatherZoneShape_3D_Box, matWorld);
    for (eCWeatherZone_PS * pZone : {pRect, pBox})
    {
        // Extends are measured from the centre, so on each axis the weight falls from 1 to 0
        // between 100 and 200.
        pZone->AccessInnerExtends() = bCVector(100.0f, 100.0f, 100.0f);
        pZone->AccessOuterExtends() = bCVector(200.0f, 200.0f, 200.0f);
    }
    // At 190 each axis has used (190 - 100) / 100 = 0.9 of its falloff, and 0.81 is the square of
    // that. The two parts combine as a length, sqrt(1.62), about 1.273, so the expected weight is
    // about -0.273 and not 0.
    TSF32 const fCorner = 1.0f - std::sqrt(0.81f + 0.81f);
    struct Case
    {
        bCVector vecLocal;
        TSF32    fRect;
        TSF32    fBox;
    };
    // With one axis past the inner bound that axis alone decides: x = 150 is halfway and gives
    // 0.5, x = 101 gives 0.99. The negative case shows that the sides mirror each other.
    for (Case const & Test : {
             Case{bCVector(0, 0, 0), 1, 1},
             Case{bCVector(150, 0, 50), 0.5f, 0.5f},
             Case{bCVector(-150, 0, -50), 0.5f, 0.5f},
             Case{bCVector(190, 0, 190), fCorner, fCorner},
             // Exactly on the inner edge the falloff measures nothing: 0.
             Case{bCVector(100, 0, 50), 0, 0},
             Case{bCVector(101, 0, 50), 0.99f, 0.99f},
             Case{bCVector(201, 0, 0), 0, 0},
             // Height counts for the box only.
             Case{bCVector(50, 150, 50), 1, 0.5f},
             Case{bCVector(50, 5000, 50), 1, 0},
         })
    {
        // The cases are written in the zone's frame, but GetBlendFactor takes world positions, so
        // each point goes through the world matrix first.
        bCVector const vecWorld = Test.vecLocal.GetTransformed(matWorld);
        // Turning the point into the world and back rounds a little, hence a tolerance in place of
        // equality.
        EXPECT_NEAR(pRect->GetBlendFactor(vecWorld), Test.fRect, 1e-4f) << Test.vecLocal[0] << " " << Test.vecLocal[2];
        EXPECT_NEAR(pBox->GetBlendFactor(vecWorld), Test.fBox, 1e-4f) << Test.vecLocal[0] << " " << Test.vecLocal[2];
    }
    // A shape outside the four weighs nothing.
    pRect->AccessShape() = static_cast<eEWeatherZoneShape>(7);
    // The point is the zone's centre, where any of the four shapes with these extends would give
    // 1.
    EXPECT_EQ(pRect->GetBlendFactor(bCVector(5000.0f, 0.0f, 0.0f)), 0.0f);
}

TEST_F(WeatherZone, OverwritesActInTheirModesAndOrder)
{
    struct Case
    {
        // Starting at 3 with a zone value of 2, the modes give 2 for overwrite, 3 * 2 = 6 for
        // modulate and 3 + 2 = 5 for add. None leaves the 3, and so does a mode outside the four.
        eEWeatherZoneOverwrite enuMode;
        TSF32                  fExpected;
        bCFloatColor           Expected;
    };
    bCFloatColor const Start(0.5f, 0.25f, 1.0f);
    // Colours are worked part by part: modulate gives (0.5 * 0, 0.25 * 2, 1 * 0.5) and add gives
    // (0.5, 2.25, 1.5), which is not cut at 1. All these numbers are exact as floats, so EXPECT_EQ
    // is fine.
    bCFloatColor const Zone(0.0f, 2.0f, 0.5f);
    for (Case const & Test : {
             Case{eEWeatherZoneOverwrite_None, 3.0f, Start},
             Case{eEWeatherZoneOverwrite_Overwrite, 2.0f, Zone},
             Case{eEWeatherZoneOverwrite_Modulate, 6.0f, bCFloatColor(0.0f, 0.5f, 0.5f)},
             Case{eEWeatherZoneOverwrite_Add, 5.0f, bCFloatColor(0.5f, 2.25f, 1.5f)},
             Case{static_cast<eEWeatherZoneOverwrite>(9), 3.0f, Start},
         })
    {
        TSF32 fValue = 3.0f;
        // DoOverwrite is static and changes its second argument in place, so both values start
        // afresh in every case.
        eCWeatherZone_PS::DoOverwrite(Test.enuMode, fValue, 2.0f);
        EXPECT_EQ(fValue, Test.fExpected) << Test.enuMode;
        bCFloatColor Colour = Start;
        eCWeatherZone_PS::DoOverwrite(Test.enuMode, Colour, Zone);
        EXPECT_EQ(Colour, Test.Expected) << Test.enuMode;
    }

    // Each value follows its own mode; a black modulating colour turns that
    // colour black and leaves the others.
    eCWeatherZone_PS * const pZone          = NewZone(eEWeatherZoneShape_2D_Circle);
    // The zone's sky colour is left at its black reset value, which makes this the black
    // modulating colour.
    pZone->AccessSkyColorOverwrite()        = eEWeatherZoneOverwrite_Modulate;
    pZone->AccessFogEndrOverwrite()         = eEWeatherZoneOverwrite_Overwrite;
    pZone->AccessFogEnd()                   = 800.0f;
    pZone->AccessCloudThicknessrOverwrite() = eEWeatherZoneOverwrite_Add;
    pZone->AccessCloudThickness()           = 0.5f;
    eCWeatherStates::eCWeatherState State;
    State.SkyColor       = bCFloatColor(0.3f, 0.6f, 0.9f);
    State.HazeColor      = bCFloatColor(0.3f, 0.6f, 0.9f);
    State.FogEnd         = 20000.0f;
    // FogStart and HazeColor have no mode set on the zone, so they must come out exactly as they
    // went in.
    State.FogStart       = 100.0f;
    State.CloudThickness = 1.0f;
    // The sky becomes 0, the fog end is replaced by 800 and the cloud thickness becomes 1 + 0.5 =
    // 1.5, each by its own mode and in a single call.
    pZone->DoOverwrites(State);
    EXPECT_EQ(State.SkyColor, bCFloatColor(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(State.HazeColor, bCFloatColor(0.3f, 0.6f, 0.9f));
    EXPECT_EQ(State.FogEnd, 800.0f);
    EXPECT_EQ(State.FogStart, 100.0f);
    EXPECT_EQ(State.CloudThickness, 1.5f);
}

TEST_F(WeatherZone, BlendingAddsTheZonesWeatherOrNothingWhenItsEnvironmentHasNone)
{
    AddState("Clear", 20000.0f, 1.0f);
    AddState("Fog", 2000.0f, 0.5f);
    eCWeatherEnvironment * const pSwamp = new eCWeatherEnvironment;
    pSwamp->SetName("Swamp");
    // Fog is the environment's only state, so once the environment runs its weather is Fog's: fog
    // end 2000 and light 0.5.
    pSwamp->OnWeatherStatesAdded("Fog", 1.0f);
    ASSERT_TRUE(m_pWeather->AddWeatherEnvironment(pSwamp));

    eCWeatherZone_PS * const pZone  = NewZone(eEWeatherZoneShape_2D_Circle);
    // Only the fog end is changed by the zone; the light has no mode and shows the weighting
    // alone.
    pZone->AccessFogEndrOverwrite() = eEWeatherZoneOverwrite_Modulate;
    pZone->AccessFogEnd()           = 0.5f;
    // AddWeatherStateBlending adds into the record it is given, so Accumulated is kept as the
    // starting point and Sum is copied from it for each case.
    eCWeatherStates::eCWeatherState Accumulated;
    Accumulated.FogEnd         = 10000.0f;
    Accumulated.LightIntensity = 2.0f;

    // No environment: the accumulated weather, changed by the zone, weighted.
    eCWeatherStates::eCWeatherState Sum = Accumulated;
    EXPECT_TRUE(pZone->AddWeatherStateBlending(0.5f, Sum));
    // The zone halves the fog end to 5000 and adds half of that, giving 12500; the unchanged light
    // of 2 adds its half and becomes 3.
    EXPECT_FLOAT_EQ(Sum.FogEnd, 10000.0f + 0.5f * 5000.0f);
    EXPECT_FLOAT_EQ(Sum.LightIntensity, 2.0f + 0.5f * 2.0f);
    // A name the weather does not know acts the same.
    pZone->AccessWeatherEnvironment() = bCString("Desert");
    Sum                               = Accumulated;
    // The result is true for an unknown name, because the zone still contributes; false is kept
    // for the case below where it adds nothing.
    EXPECT_TRUE(pZone->AddWeatherStateBlending(0.5f, Sum));
    EXPECT_FLOAT_EQ(Sum.FogEnd, 12500.0f);

    // An environment without current weather yet adds nothing: false, and
    // the weight stays with the global weather.
    pZone->AccessWeatherEnvironment() = bCString("Swamp");
    Sum                               = Accumulated;
    EXPECT_FALSE(pZone->AddWeatherStateBlending(0.5f, Sum));
    // A refused call must leave the sum untouched, as the caller goes on using it; the next call
    // here starts from it as well.
    EXPECT_EQ(Sum.FogEnd, 10000.0f);
    EXPECT_EQ(pSwamp->GetCurrentBlendFactor(), 0.0f);

    // Once it runs, its weather comes in, changed and weighted, and the
    // environment learns the weight it was given.
    pSwamp->Process(0.0f);
    // Sum still equals Accumulated, since the refused call added nothing, and a Process over no
    // time was enough to give the environment its weather.
    EXPECT_TRUE(pZone->AddWeatherStateBlending(0.25f, Sum));
    // Fog's 2000 is halved by the zone and weighted with 0.25, so 250 is added and the sum is
    // 10250. The light adds 0.25 * 0.5 and reaches 2.125.
    EXPECT_FLOAT_EQ(Sum.FogEnd, 10000.0f + 0.25f * (2000.0f * 0.5f));
    EXPECT_FLOAT_EQ(Sum.LightIntensity, 2.0f + 0.25f * 0.5f);
    EXPECT_FLOAT_EQ(pSwamp->GetCurrentBlendFactor(), 0.25f);
    // The weight is added to the state's own factor of 1 and does not replace it, so the state
    // ends at 1.25.
    EXPECT_FLOAT_EQ(m_pWeather->GetWeatherStatesByName("Fog")->GetBlendFactor(), 1.0f + 0.25f);
}

TEST_F(WeatherZone, TheScriptGetsThePositionsAddressAndAZeroVetoesTheZone)
{
    eCWeatherZone_PS * const pZone = NewZone(eEWeatherZoneShape_2D_Circle);
    // The position is one that the script vetoes further down, so the different answers come from
    // the script alone.
    EXPECT_TRUE(pZone->IsAllowedByScript(bCVector(100.0f, 0.0f, 0.0f))) << "no script, no veto";

    // The custom deleter runs even when an ASSERT leaves the test early, so the script admin does
    // not stay behind.
    std::unique_ptr<gCScriptAdmin, void (*)(gCScriptAdmin *)> Admin(new gCScriptAdmin,
                                                                    [](gCScriptAdmin * a_pAdmin)
                                                                    {
                                                                        a_pAdmin->ReleaseReference();
                                                                        // Releasing the admin is not enough: its component
                                                                        // row is removed too, so that a later test does not
                                                                        // meet it.
                                                                        g_RemoveComponentRows(&gCScriptAdmin::ms_Row);
                                                                    });
    pZone->SetInZoneScript(eCScriptProxyScript(bCString("OnTestWeatherZoneWest")));
    // The proxy was given just a name, and GetScript finds or makes the entry for it. The test
    // then fills in by hand the function and the module that runs it.
    eSScriptBase * const pEntry = pZone->AccessInZoneScript().GetScript();
    ASSERT_NE(pEntry, nullptr);
    // The cast fits OnlyWest to the type the entry stores; OnlyWest expects the position's address
    // as its parameter.
    pEntry->m_pfnFunction   = reinterpret_cast<eSScriptBase::eFScriptFunction>(&OnlyWest);
    pEntry->m_pScriptModule = Admin.get();
    EXPECT_TRUE(pZone->IsAllowedByScript(bCVector(-100.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(pZone->IsAllowedByScript(bCVector(100.0f, 0.0f, 0.0f)));
    // Two calls, one per check with a script: the check without one asked nobody.
    ASSERT_EQ(Admin->m_arrCalls.size(), 2u);
    EXPECT_EQ(Admin->m_arrCalls[0].pSelf, pZone->GetEntity()) << "the zone's entity acts";
    EXPECT_EQ(Admin->m_arrCalls[0].pOther, nullptr);
    // Admin ends with this test, so the entry must not keep pointing at it or at the test's
    // function.
    pEntry->m_pfnFunction   = nullptr;
    pEntry->m_pScriptModule = nullptr;
}

TEST_F(WeatherZone, ANewZoneTakesItsSizesFromItsEntityAndTheEditorKeepsInnerInsideOuter)
{
    // An entity without bounds gives no sizes.
    eCWeatherZone_PS * const pUnsized = NewZone(eEWeatherZoneShape_2D_Circle);
    EXPECT_EQ(pUnsized->GetOuterRadius(), 0.0f);
    EXPECT_EQ(pUnsized->GetOuterExtends(), bCVector(0.0f));

    // This entity is not in the fixture's list, so its deleter gives the reference back however
    // the test ends.
    std::unique_ptr<eCGeometryEntity, void (*)(eCGeometryEntity *)> Entity(
        new eCBoundedEntity, [](eCGeometryEntity * a_pEntity) { a_pEntity->ReleaseReference(); });
    eCGeometryEntity * const pEntity = Entity.get();
    pEntity->Create();
    // The boundary has to be there before the zone is added, because the zone takes its sizes at
    // that moment.
    pEntity->SetWorldTreeBoundary(g_Box(-300, -50, -400, 300, 50, 400));
    eCWeatherZone_PS * const pZone = static_cast<eCWeatherZone_PS *>(eCWeatherZone_PS::CreateObject());
    ASSERT_TRUE(pEntity->AddPropertySet(pZone));
    pZone->ReleaseReference();
    // The box runs from -300 to 300, -50 to 50 and -400 to 400, so its full size is (600, 100,
    // 800).
    bCVector const vecSize(600.0f, 100.0f, 800.0f);
    // The radius is the length of the whole diagonal, sqrt(1010000), about 1005, whereas the
    // extends are half the size: (300, 50, 400). Inner and outer start equal, so a new zone has no
    // falloff.
    EXPECT_FLOAT_EQ(pZone->GetOuterRadius(), vecSize.GetMagnitude());
    EXPECT_FLOAT_EQ(pZone->GetInnerRadius(), vecSize.GetMagnitude());
    EXPECT_EQ(pZone->GetOuterExtends(), vecSize * 0.5f);
    EXPECT_EQ(pZone->GetInnerExtends(), vecSize * 0.5f);

    // Another set's arrival changes nothing; other events are handled.
    pZone->AccessOuterRadius() = 10.0f;
    // Sizing again would bring back the radius of about 1005, so the 10 set above shows whether
    // this event leaves the sizes alone.
    EXPECT_FALSE(
        pZone->OnListenEntityEvent(eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_PropertySetAdded, pEntity)));
    EXPECT_TRUE(pZone->OnListenEntityEvent(eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_NameChanged, nullptr)));
    EXPECT_EQ(pZone->GetOuterRadius(), 10.0f);

    // The editor's changes snap the inner bound back inside the outer one.
    pZone->SetOuterRadius(1000.0f);
    // The outer radius is set first, so 2000 is measured against 1000 and cut down to it.
    pZone->SetInnerRadius(2000.0f);
    EXPECT_EQ(pZone->GetInnerRadius(), 1000.0f);
    pZone->SetOuterExtends(bCVector(100.0f, 500.0f, 100.0f));
    pZone->SetInnerExtends(bCVector(50.0f, 600.0f, 300.0f));
    // Each axis is cut on its own: x stays at 50, y goes from 600 to 500 and z from 300 to 100.
    EXPECT_EQ(pZone->GetInnerExtends(), bCVector(50.0f, 500.0f, 100.0f));

    // A stored zone keeps what it stored, even an inner bound outside.
    pZone->AccessInnerRadius() = 3000.0f;
    bCMemoryStream Stream;
    ASSERT_EQ(pZone->Write(Stream), bEDoNotOverwriteMethod_True);
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    eCWeatherZone_PS * const pStored = NewZone(eEWeatherZoneShape_2D_Circle);
    // Reading must not snap the way the setters do, or the inner radius would come back as 1000
    // instead of 3000.
    ASSERT_EQ(pStored->Read(Stream), bEDoNotOverwriteMethod_True);
    EXPECT_EQ(pStored->GetInnerRadius(), 3000.0f);
    EXPECT_EQ(pStored->GetOuterRadius(), 1000.0f);
}

TEST_F(WeatherZone, BoundaryOutlinesAndRegistration)
{
    struct Case
    {
        eEWeatherZoneShape enuShape;
        bCBox              Expected;
    };
    // The zone stands away from the origin, yet the boxes expected below are centred on 0:
    // GetBoundary answers in the zone's own frame.
    eCWeatherZone_PS * const pZone = NewZone(eEWeatherZoneShape_2D_Circle, g_Translation(10.0f, 20.0f, 30.0f));
    // Radii and extends all differ, so a shape that used the inner value or the wrong kind of size
    // would give another box.
    pZone->AccessInnerRadius()     = 50.0f;
    pZone->AccessOuterRadius()     = 100.0f;
    pZone->AccessInnerExtends()    = bCVector(5.0f, 6.0f, 7.0f);
    pZone->AccessOuterExtends()    = bCVector(10.0f, 20.0f, 30.0f);
    // The outer sizes alone make the box. The two flat shapes reach from -1e18 to 1e18 in height,
    // which matches weights that ignore height.
    for (Case const & Test : {
             Case{eEWeatherZoneShape_2D_Circle, g_Box(-100, -1e18f, -100, 100, 1e18f, 100)},
             Case{eEWeatherZoneShape_2D_Rect, g_Box(-10, -1e18f, -30, 10, 1e18f, 30)},
             Case{eEWeatherZoneShape_3D_Sphere, g_Box(-100, -100, -100, 100, 100, 100)},
             Case{eEWeatherZoneShape_3D_Box, g_Box(-10, -20, -30, 10, 20, 30)},
         })
    {
        pZone->AccessShape() = Test.enuShape;
        // A new box for every shape, so nothing from the shape before can carry over.
        bCBox Box;
        pZone->GetBoundary(Box, TSFalse);
        EXPECT_EQ(Box, Test.Expected) << Test.enuShape;
    }
    pZone->AccessShape() = static_cast<eEWeatherZoneShape>(4);
    bCBox Unknown;
    pZone->GetBoundary(Unknown, TSFalse);
    EXPECT_FALSE(Unknown.IsValid());

    // Outlines: round shapes at the entity's position scaled by the radii,
    // square ones under the world matrix scaled by the extends.
    bCMatrix matInner;
    bCMatrix matOuter;
    // The shape is still the unknown value 4, so there is no outline to give and the call says so.
    EXPECT_FALSE(pZone->GetOutlineMatrices(matInner, matOuter));
    pZone->AccessShape() = eEWeatherZoneShape_3D_Sphere;
    ASSERT_TRUE(pZone->GetOutlineMatrices(matInner, matOuter));
    // A unit step along x grows to the inner radius 50 and moves by the entity's 10, giving 60;
    // the outer radius gives 110.
    EXPECT_EQ(bCVector(1.0f, 0.0f, 0.0f).GetTransformed(matInner), bCVector(60.0f, 20.0f, 30.0f));
    EXPECT_EQ(bCVector(1.0f, 0.0f, 0.0f).GetTransformed(matOuter), bCVector(110.0f, 20.0f, 30.0f));
    pZone->AccessShape() = eEWeatherZoneShape_3D_Box;
    ASSERT_TRUE(pZone->GetOutlineMatrices(matInner, matOuter));
    // The inner extends (5, 6, 7) plus the position (10, 20, 30) make (15, 26, 37), and the outer
    // ones make (20, 40, 60).
    EXPECT_EQ(bCVector(1.0f, 1.0f, 1.0f).GetTransformed(matInner), bCVector(15.0f, 26.0f, 37.0f));
    EXPECT_EQ(bCVector(1.0f, 1.0f, 1.0f).GetTransformed(matOuter), bCVector(20.0f, 40.0f, 60.0f));
    // Outside the editor a ray finds nothing, and says so.
    eSRayIntersectionDesc Desc;
    // The pointer starts as a made-up address that is never followed, so a null afterwards proves
    // that IntersectsRay cleared it.
    eCCollisionDesc *     pCollision = reinterpret_cast<eCCollisionDesc *>(0x1);
    EXPECT_FALSE(pZone->IntersectsRay(Desc, bCMatrix::GetIdentity(), &pCollision));
    EXPECT_EQ(pCollision, nullptr);

    // Registration follows the processing range; a zone that dies listed
    // leaves the list.
    pZone->OnEnterProcessingRange();
    EXPECT_EQ(m_pWeather->GetWeatherZoneCount(), 1);
    EXPECT_FALSE(m_pWeather->RegisterWeatherZone(pZone)) << "listed once";
    pZone->OnExitProcessingRange();
    EXPECT_EQ(m_pWeather->GetWeatherZoneCount(), 0);
    // Leaving the range already took the zone off the list, so taking it off again must fail.
    EXPECT_FALSE(m_pWeather->UnregisterWeatherZone(pZone));
    // The zone is listed once more, so that its death below happens while the weather still knows
    // it.
    pZone->OnEnterProcessingRange();
    eCDynamicEntity * const pEntity = m_arrEntities.back();
    // Taken out of the fixture's list, since the test kills and releases this entity itself.
    m_arrEntities.pop_back();
    pEntity->Kill();
    pEntity->ReleaseReference();
    // The zone's pointer may no longer be used here, so only the weather is asked.
    EXPECT_EQ(m_pWeather->GetWeatherZoneCount(), 0);
}

namespace
{
    // The stock test application with one answer changed: it reports a running editor, which is
    // what lets a zone be picked.
    class eCZoneEditorApplication : public eCTestApplication
    {
    public:
        TSBool IsEditorRunning() override { return TSTrue; }
    };
} // namespace

TEST_F(WeatherZone, InTheEditorAPickFindsTheInnerAndTheOuterOutline)
{
    // The zone is never handed this application, so it has to exist before the first pick for the
    // zone to see an editor.
    std::unique_ptr<eCZoneEditorApplication> pApp = std::make_unique<eCZoneEditorApplication>();
    // A flat rectangle at x 50: the outer square spans x -50 to 150, the
    // inner one 0 to 100; both lie on the screen's line y 100 (the camera
    // looks along z, the projection scales by 0.01 onto 200 x 200 pixels).
    eCWeatherZone_PS * const pZone = NewZone(eEWeatherZoneShape_2D_Rect, g_Translation(50.0f, 0.0f, 0.0f));
    pZone->AccessInnerExtends()    = bCVector(50.0f, 0.0f, 50.0f);
    pZone->AccessOuterExtends()    = bCVector(100.0f, 0.0f, 100.0f);
    eCCameraBase * const pCamera   = new eCCameraBase;
    pCamera->SetScreen(bCRect(0, 0, 200, 200));
    // With an identity view the camera looks along the rectangle's plane at height 0, so the
    // outlines shrink to the line y 100.
    pCamera->SetViewMatrix(bCMatrix::GetIdentity());
    bCMatrix matProjection;
    // A world x of 50 becomes 0.5 and lands on pixel 100 + 50 = 150. The outer outline thus begins
    // at pixel 50 and the inner one at pixel 100; both run on to the right.
    matProjection.SetToScaling(0.01f);
    pCamera->SetProjectionMatrix(matProjection);
    struct SCase
    {
        char const * m_pcWhat;
        TSI32        m_iX, m_iY;
        // A lower bound and not an exact count: the check below accepts this many intersections or
        // more.
        TSU32        m_u32Hits; // 0: missed
    } const arrCases[] = {
        {"the outer outline alone", 60, 100, 1},
        {"where both outlines lie", 140, 100, 1},
        {"off both", 60, 150, 0},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eSRayIntersectionDesc Desc;
        Desc.m_pCamera               = pCamera;
        Desc.m_ScreenPoint           = bCPoint(Case.m_iX, Case.m_iY);
        // Null at the start of each case, so a description found afterwards comes from this pick.
        eCCollisionDesc * pCollision = nullptr;
        EXPECT_EQ(pZone->IntersectsRay(Desc, bCMatrix::GetIdentity(), &pCollision), Case.m_u32Hits != 0);
        if (!Case.m_u32Hits)
        {
            EXPECT_EQ(pCollision, nullptr);
            // A miss leaves nothing to look at and nothing to release.
            continue;
        }
        // The inner and the outer outline add to one description.
        ASSERT_NE(pCollision, nullptr);
        // The type is checked before the static_cast below, which would not notice a description
        // of another kind.
        ASSERT_EQ(pCollision->GetCollisionDescType(), eCCollisionDesc::eECollisionDescType_Primitive);
        EXPECT_GE(static_cast<eCPrimitiveCollisionDesc *>(pCollision)->GetIntersectionCount(), Case.m_u32Hits);
        // The pick hands its description to the caller with a reference, which has to be given
        // back after every hit.
        pCollision->ReleaseReference();
    }
    pCamera->ReleaseReference();
    // The test application's end takes the initialised state the fixture's
    // end still needs.
    pApp.reset();
    // This must follow the reset above: if pApp went only at the end of the scope, its end would
    // take the state away again.
    eCTestApplication::SetInitialised(TSTrue);
}
