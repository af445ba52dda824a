// The particle emitter: its properties and defaults, its native scales and
// stored block, its reactions to property changes, and its simulation:
// ticks, births, moves, collisions, fades, cells and the tick cap.

#include "engine/components/particles/ts_particle_ps.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/particles/ts_particlemodule.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/visibility/ts_rendercontext.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_timer.h"
#include "ts_scenetesting.h"

namespace
{
    // A physics scene with one static floor: the plane z = 0 seen from
    // above. It reports the hit point with flag 0x80 and the surface normal
    // with 0x20, and tests static shapes only with flag 1.
    class eCFloorPhysicsScene : public eCPhysicsScene
    {
    public:
        // One recorded call of the ray test. The collision tests read the start, the length and
        // the filter bits the emitter asked with from it.
        struct STrace
        {
            bCVector m_vecStart;
            bCVector m_vecRay;
            TSU32    m_u32Flags;
        };

        // Works on z alone: the floor is endless, so x and y of the ray have no influence on
        // whether it hits.
        TSBool TraceRayNearestHit(bCVector const & a_vecStart, bCVector const & a_vecRay, eCGeometryEntity const *,
                                  TSU32 a_u32Flags, eCGeometryEntity const *, eEPropertySetType, eEShapeGroup) override
        {
            // The call is recorded before it is decided, so rays that miss are listed too. The
            // filter test relies on this with particles that fly level.
            m_arrTraces.push_back(STrace{a_vecStart, a_vecRay, a_u32Flags});
            // The report is created by the first trace and reused by later ones. Resetting it each
            // time keeps an earlier hit from showing through when the new ray misses.
            if (!GetQueryReport())
                Create();
            eCPhysicQueryReport & Report = *GetQueryReport();
            Report.Reset();
            TSF32 const fFrom = a_vecStart.GetZ();
            TSF32 const fTo   = a_vecStart.GetZ() + a_vecRay.GetZ();
            // The ray has to start on or above the floor and end below it. One that ends exactly
            // at z = 0 misses, and so does one that starts underneath or lacks flag 1.
            if (!(a_u32Flags & 1) || !(fFrom >= 0.0f && fTo < 0.0f))
                return TSFalse;
            // The share of the ray in front of the floor. From 10 down to -30 it is 10 / 40 =
            // 0.25. The divisor is above zero because the start is not negative and the end is.
            TSF32 const fShare = fFrom / (fFrom - fTo);
            Report.m_bHit      = TSTrue;
            if (a_u32Flags & 0x80)
                Report.m_vecImpact = a_vecStart + a_vecRay * fShare;
            if (a_u32Flags & 0x20)
                Report.m_vecFaceNormal = bCVector(0.0f, 0.0f, 1.0f);
            Report.m_fDistance = a_vecRay.GetMagnitude() * fShare;
            return TSTrue;
        }

        std::vector<STrace> m_arrTraces;
    };

    // The clock in milliseconds that the timer reads. It is shared by the tests and is not set
    // back between them, so a test may rely on differences but not on absolute times.
    TSU32 s_u32ParticleClock = 1000;
    TSU32 ParticleTestClock(void *)
    {
        return s_u32ParticleClock;
    }
    // Does nothing, so a frame limit in the timer cannot make the tests wait.
    void ParticleTestSleep(TSU32, void *) {}

    // Equal limits turn a range into a fixed value, which most of the tests use to make the random
    // draws predictable.
    bCRange1 EmitterRange1(TSF32 a_fMin, TSF32 a_fMax)
    {
        bCRange1 Range;
        Range.SetMinMax(a_fMin, a_fMax);
        return Range;
    }
    bCRange3 EmitterRange3(bCVector const & a_vecMin, bCVector const & a_vecMax)
    {
        bCRange3 Range;
        Range.SetMinMax(a_vecMin, a_vecMax);
        return Range;
    }

    // An emitter a test can set decaying (the entity's decay comes later).
    class eCDecayingParticle : public eCParticle_PS
    {
    public:
        void StartDecay() { SetDecayState(eEDecayState_Decaying); }
    };

    // The engine's components, a floor to bounce off, and a timer whose
    // frames the test gives.
    class Particle : public SceneTest
    {
    protected:
        void SetUp() override
        {
            // The floor is made before the base class sets up and released after it has torn down,
            // so it is there for everything the base makes in between.
            m_pFloor = new eCFloorPhysicsScene;
            SceneTest::SetUp();
            eCTimer & Timer = eCTimer::GetInstance();
            Timer.SetClock(&ParticleTestClock, nullptr);
            Timer.SetSleep(&ParticleTestSleep, nullptr);
            Timer.SetTimeScaling(1.0f);
            // A fixed seed gives the same random draws in each run, whichever tests ran before.
            bCMersenneTwister::SetSeed(5489u);
        }
        void TearDown() override
        {
            // Emitters and entities go while the scene still exists, and the base tears the scene
            // down after them.
            for (eCParticle_PS * pEmitter : m_arrEmitters)
                pEmitter->ReleaseReference();
            for (eCDynamicEntity * pEntity : m_arrEntities)
                pEntity->ReleaseReference();
            // The timer is a single shared object. Its clock, sleep function, scaling and fixed
            // frame time are put back here, so that a scaling of 0 set by one test does not reach
            // the next.
            eCTimer & Timer = eCTimer::GetInstance();
            Timer.SetFixedFrameTime(0.0f);
            Timer.SetTimeScaling(1.0f);
            Timer.SetClock(nullptr, nullptr);
            Timer.SetSleep(nullptr, nullptr);
            SceneTest::TearDown();
            m_pFloor->ReleaseReference();
        }

        // A new emitter, bound as the class registry makes one.
        eCParticle_PS * NewEmitter()
        {
            // The list owns the emitter's reference and TearDown releases it, so a test must not
            // release an emitter from here itself.
            m_arrEmitters.push_back(static_cast<eCParticle_PS *>(eCParticle_PS::CreateObject()));
            return m_arrEmitters.back();
        }

        // One frame of the given length: the game time moves on.
        static void Frame(TSF32 a_fMilliseconds)
        {
            // The clock and the fixed frame time are set before Update reads them. The clock
            // advances by whole milliseconds, so a fraction in the argument would reach the frame
            // time but not the clock.
            eCTimer & Timer = eCTimer::GetInstance();
            s_u32ParticleClock += static_cast<TSU32>(a_fMilliseconds);
            Timer.SetFixedFrameTime(a_fMilliseconds);
            Timer.IncreaseMasterFrameCounter();
            Timer.Update(TSFalse);
        }

        // Frames of 40 ms (one tick each at 25 per second) run on the emitter.
        static void Ticks(eCParticle_PS & a_Emitter, TSI32 a_iFrames)
        {
            // Each DoProcessV2 needs a new frame before it, because the emitter ignores a second
            // call at the same game time.
            for (TSI32 i = 0; i < a_iFrames; ++i)
            {
                Frame(40.0f);
                a_Emitter.DoProcessV2();
            }
        }

        eCFloorPhysicsScene *          m_pFloor = nullptr;
        // The references held for the running test, released in TearDown.
        std::vector<eCParticle_PS *>   m_arrEmitters;
        std::vector<eCDynamicEntity *> m_arrEntities;
    };
} // namespace

// --- properties ----------------------------------------------------------------------------------

TEST_F(Particle, RegistersTheNinetyFivePropertiesInOrderWithTheirDefaults)
{
    // The row number is the property's index in the type, so moving a row or a property breaks the
    // test. Ranges are written as minimum and then maximum: "0; 0; 1; 0; 0; 1" is the range from
    // (0, 0, 1) to (0, 0, 1).
    struct
    {
        char const * m_pcName;
        char const * m_pcCategory;
        char const * m_pcValue;
    } const arrDefaults[]               = {{"MaxNumParticles", "01. General", "25"},
                                           {"ParticlesPerSecond", "01. General", "5"},
                                           {"RespawnDeadParticles", "01. General", "True"},
                                           {"AutomaticSpawning", "01. General", "False"},
                                           {"AutoReset", "01. General", "False"},
                                           {"Enabled", "01. General", "True"},
                                           {"Lifetime", "00. Time", "5; 5"},
                                           {"InitialAge", "00. Time", "0; 0"},
                                           {"InitialDelay", "00. Time", "0; 0"},
                                           {"TicksPerSecond", "00. Time", "25"},
                                           {"SecondsBeforeInactive", "00. Time", "0"},
                                           {"RelativeWarmupTime", "00. Time", "0"},
                                           {"WarmupTicksPerSecond", "00. Time", "1"},
                                           {"StartLocationShape", "05. Location", "eELocationShape_Box"},
                                           {"StartLocationTarget", "05. Location", "eELocationTarget_Self"},
                                           {"StartBoxLocation", "05. Location", "0; 0; 0; 0; 0; 0"},
                                           {"StartSphereRadius", "05. Location", "500; 500"},
                                           {"StartLocationOffset", "05. Location", "0; 0; 0"},
                                           {"CoordinateSystem", "06. Movement", "eECoordinateSystem_Independent"},
                                           {"StartVelocity", "06. Movement", "100; 0; 0; 100; 0; 0"},
                                           {"VelocityLoss", "06. Movement", "0; 0; 0; 0; 0; 0"},
                                           {"Acceleration", "06. Movement", "0; 0; 0"},
                                           {"MaxAbsoluteVelocity", "06. Movement", "10000; 10000; 10000"},
                                           {"UseVelocityScale", "06. Movement", "False"},
                                           {"VelocityScaleRepeats", "06. Movement", "0"},
                                           {"VelocityDirectionFrom", "06. Movement", "eEVelocityDirectionFrom_None"},
                                           {"AddVelocityFromOwnerFactor", "06. Movement", "0"},
                                           {"Stiffness", "06. Movement", "0"},
                                           {"Target", "06. Movement", ""},
                                           {"SpinParticles", "07. Spin", "False"},
                                           {"StartSpin", "07. Spin", "0; 0; 0; 0; 0; 0"},
                                           {"SpinsPerSecond", "07. Spin", "0; 0; 1; 0; 0; 1"},
                                           {"SpinDirection", "07. Spin", "0.5"},
                                           {"FacingDirection", "07. Spin", "eEFacingDirection_AlongMovementFacingCamera"},
                                           {"ProjectionNormal", "07. Spin", "0; 1; 0"},
                                           {"RelativeSpinPivot", "07. Spin", "0; 0; 0"},
                                           {"UseRotationFrom", "15. Rotation", "eERotationFrom_None"},
                                           {"UseRevolution", "08. Revolution", "False"},
                                           {"RevolutionsPerSecond", "08. Revolution", "0; 1; 0; 0; 1; 0"},
                                           {"RevolutionCenterOffset", "08. Revolution", "0; 0; 0; 0; 0; 0"},
                                           {"UseRevolutionScale", "08. Revolution", "False"},
                                           {"RevolutionScaleRepeats", "08. Revolution", "0"},
                                           {"UniformSize", "03. Size", "False"},
                                           {"StartSize", "03. Size", "25; 25; 25; 25; 25; 25"},
                                           {"UseSizeScale", "03. Size", "False"},
                                           {"SizeScaleRepeats", "03. Size", "0"},
                                           {"StretchToEmitter", "03. Size", "False"},
                                           {"Material", "13. Material", ""},
                                           {"Texture", "02. Texture", ""},
                                           {"DrawStyle", "02. Texture", "eETextureDrawStyle_AlphaBlend"},
                                           {"NumUSubdivisions", "02. Texture", "0"},
                                           {"NumVSubdivisions", "02. Texture", "0"},
                                           {"SubdivisionStart", "02. Texture", "0"},
                                           {"SubdivisionEnd", "02. Texture", "0"},
                                           {"RandomSubdivision", "02. Texture", "False"},
                                           {"BlendBetweenSubdivisions", "02. Texture", "False"},
                                           {"SubdivisionRowMajor", "02. Texture", "False"},
                                           {"UseSubdivisionScale", "02. Texture", "False"},
                                           {"SubdivisionScaleRepeats", "02. Texture", "0"},
                                           {"FadeIn", "04. Color", "False"},
                                           {"FadeOut", "04. Color", "False"},
                                           {"FadeInEndTime", "04. Color", "0"},
                                           {"FadeOutStartTime", "04. Color", "0"},
                                           {"FaceInFactor", "04. Color", "1; 1; 1; 1"},
                                           {"FaceOutFactor", "04. Color", "1; 1; 1; 1"},
                                           {"UseColorScale", "04. Color", "False"},
                                           {"ColorScaleRepeats", "04. Color", "0"},
                                           {"DisableFogging", "10. Render", "True"},
                                           {"AlphaTest", "10. Render", "False"},
                                           {"AlphaReference", "10. Render", "127"},
                                           {"DepthTest", "10. Render", "False"},
                                           {"DepthWrite", "10. Render", "False"},
                                           {"Instanced", "10. Render", "False"},
                                           {"DepthSortOffset", "10. Render", "0"},
                                           {"LightingStyle", "12. Light", "eELightingStyle_Disabled"},
                                           {"ResetOnTrigger", "14. Trigger", "False"},
                                           {"TriggerNumParticles", "14. Trigger", "10; 10"},
                                           {"TriggerParticlesPerSecond", "14. Trigger", "10"},
                                           {"UseCollision", "09. Collision", "False"},
                                           {"UseMaxCollisions", "09. Collision", "True"},
                                           {"MaxCollisions", "09. Collision", "1; 1"},
                                           {"DampingFactor", "09. Collision", "0.2; 0.2; 0.2; 0.2; 0.2; 0.2"},
                                           {"UseRotationDamping", "09. Collision", "False"},
                                           {"RotationDampingFactor", "09. Collision", "0.2; 0.2; 0.2; 0.2; 0.2; 0.2"},
                                           {"ExtentMultiplier", "09. Collision", "1; 1; 1"},
                                           {"MinSquaredVelocity", "09. Collision", "0"},
                                           {"CollideWithCharacters", "09. Collision", "False"},
                                           {"CollideWithDynamic", "09. Collision", "False"},
                                           {"CollideWithStatic", "09. Collision", "True"},
                                           {"CollideWithTransparent", "09. Collision", "True"},
                                           {"SpawnFromOtherEmitter", "09. Collision", ""},
                                           {"SpawnNumParticles", "09. Collision", "10; 10"},
                                           {"UseSpawnedVelocityScale", "09. Collision", "False"},
                                           {"SpawnedVelocityScale", "09. Collision", "1; 1; 1; 1; 1; 1"},
                                           {"GlobalSizeScale", "16. Globals", "1; 1"}};
    eCParticle_PS *            pEmitter = NewEmitter();
    bCPropertyObjectTypeBase & Type     = eCParticle_PS::GetThisType();
    // Asserted, because the loop below uses 95 as its bound for both the type and the table.
    ASSERT_EQ(Type.GetPropertyTypeCount(), 95);
    EXPECT_EQ(std::string(Type.GetBase()->GetName()), "eCEntityPropertySet");
    for (TSI32 i = 0; i < 95; ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_STREQ(Property.GetPropertyName().GetText(), arrDefaults[i].m_pcName) << i;
        EXPECT_STREQ(Property.GetPropertyCategory().GetText(), arrDefaults[i].m_pcCategory) << arrDefaults[i].m_pcName;
        EXPECT_EQ(Property.GetPropertyType(), bEPropertyType_Category) << arrDefaults[i].m_pcName;
        // The values are compared as text, which checks each property's conversion together with
        // its default.
        bCString strValue;
        EXPECT_TRUE(Property.GetValueAsText(pEmitter, strValue)) << arrDefaults[i].m_pcName;
        EXPECT_STREQ(strValue.GetText(), arrDefaults[i].m_pcValue) << arrDefaults[i].m_pcName;
    }
    EXPECT_EQ(pEmitter->GetPropertySetType(), eEPropertySetType_Particle);
    EXPECT_EQ(pEmitter->GetVersion(), 3);
    EXPECT_TRUE(pEmitter->IsEditorRelevant());
    EXPECT_TRUE(pEmitter->IsTriggerable());
    // Its render context serves the solid, alpha and visible-stamp bits and
    // is bound to the emitter; the caller owns it.
    eCRenderContext * pContext = pEmitter->CreateRenderContext();
    ASSERT_NE(pContext, nullptr);
    // 70 is 64 + 4 + 2, one bit for each of the three kinds of pass.
    EXPECT_EQ(pContext->GetPassMask(), 70);
    EXPECT_EQ(pContext->GetPropertySet(), pEmitter);
    delete pContext;

    // A constructed emitter holds the same values as one the registry made.
    eCParticle_PS Constructed;
    for (TSI32 i = 0; i < 95; ++i)
    {
        bCString strMade, strConstructed;
        Type.GetPropertyType(i).GetValueAsText(pEmitter, strMade);
        Type.GetPropertyType(i).GetValueAsText(&Constructed, strConstructed);
        EXPECT_STREQ(strConstructed.GetText(), strMade.GetText()) << arrDefaults[i].m_pcName;
    }
}

TEST_F(Particle, ScalesAreFiveNativePropertiesWithTheirDefaultKeys)
{
    eCParticle_PS *      pEmitter    = NewEmitter();
    eCFloatScale const & Subdivision = pEmitter->GetSubdivisionScale();
    ASSERT_EQ(Subdivision.GetItemCount(), 3);
    // Pairs of time and value: the cell goes from 0 up to 1 at half life and back to 0.
    TSF32 const arrSubdivision[3][2] = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
    for (TSI32 i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Subdivision.GetItem(i).m_fTime, arrSubdivision[i][0]);
        EXPECT_EQ(Subdivision.GetItem(i).m_fValue, arrSubdivision[i][1]);
    }
    eCColorScale const & Color = pEmitter->GetColorScale();
    ASSERT_EQ(Color.GetItemCount(), 3);
    // Time first, then red, green, blue and alpha: red at birth, green at half life and blue at
    // the end, opaque throughout.
    TSF32 const arrColor[3][5] = {{0, 1, 0, 0, 1}, {0.5f, 0, 1, 0, 1}, {1, 0, 0, 1, 1}};
    for (TSI32 i = 0; i < 3; ++i)
    {
        eCColorScale::SItem const & Key = Color.GetItem(i);
        EXPECT_EQ(Key.m_fTime, arrColor[i][0]);
        EXPECT_EQ(Key.m_fRed, arrColor[i][1]);
        EXPECT_EQ(Key.m_fGreen, arrColor[i][2]);
        EXPECT_EQ(Key.m_fBlue, arrColor[i][3]);
        EXPECT_EQ(Key.m_fAlpha, arrColor[i][4]);
    }
    EXPECT_EQ(pEmitter->GetRevolutionScale().GetItemCount(), 0);
    EXPECT_EQ(pEmitter->GetVelocityScale().GetItemCount(), 0);
    EXPECT_EQ(pEmitter->GetSizeScale().GetItemCount(), 0);
    EXPECT_EQ(Subdivision.GetWrapMode(), eCFloatScale::eEWrapMode_Clamp);
    EXPECT_EQ(Color.GetWrapMode(), eCColorScale::eEWrapMode_Clamp);

    // The scales are not among the 95 registered properties but are reached by index through the
    // native interface. Their order is fixed by the table below.
    ASSERT_EQ(pEmitter->GetNativePropertyCount(), 5);
    struct
    {
        char const * m_pcName;
        char const * m_pcCategory;
        char const * m_pcDescription;
        char const * m_pcText;
    } const arrNative[] = {
        {"SubdivisionScale", "02. Texture", "Subdivision scale", "Values[3]"},
        {"RevolutionScale", "08. Revolution", "Revolution scale", "Vectors[0]"},
        {"VelocityScale", "06. Movement", "Velocity scale", "Vectors[0]"},
        {"ColorScale", "04. Color", "Color scale", "Colors[3]"},
        {"SizeScale", "03. Size", "Size scale", "Vectors[0]"},
    };
    for (TSI32 i = 0; i < 5; ++i)
    {
        bCPropertyConverterPtr Converter = pEmitter->GetNativePropertyAt(i);
        // An empty converter would be dereferenced by the lines that follow, so the test stops
        // here if there is none.
        ASSERT_TRUE(Converter) << i;
        EXPECT_STREQ(Converter->GetPropertyName().GetText(), arrNative[i].m_pcName);
        bCString strCategory, strDescription, strText;
        Converter->GetPropertyCategory(strCategory);
        Converter->GetPropertyDescription(strDescription);
        EXPECT_STREQ(strCategory.GetText(), arrNative[i].m_pcCategory);
        EXPECT_STREQ(strDescription.GetText(), arrNative[i].m_pcDescription);
        EXPECT_TRUE(Converter->GetValueAsString(strText));
        EXPECT_STREQ(strText.GetText(), arrNative[i].m_pcText);
        bCPropertyConverterPtr Parent = Converter->GetParent();
        ASSERT_TRUE(Parent);
        EXPECT_STREQ(Parent->GetPropertyName().GetText(), "ParticleSystem");
    }
    // An index just past the end or below zero yields an empty converter, which callers can test
    // for.
    EXPECT_FALSE(pEmitter->GetNativePropertyAt(5));
    EXPECT_FALSE(pEmitter->GetNativePropertyAt(-1));
}

TEST_F(Particle, ScalesShowTheirKeysAsElementsWithATimeAndAValue)
{
    eCParticle_PS * pEmitter = NewEmitter();
    // The size scale starts without keys, so this one becomes element 0, the key the second case
    // looks at.
    pEmitter->AccessSizeScale().InsertItem(0.25f, bCVector(1.0f, 2.0f, 3.0f));
    struct
    {
        TSI32        m_iNative;
        TSI32        m_iKey;
        char const * m_pcKeyText;
        char const * m_pcValueName;
        char const * m_pcValueText;
    } const arrCases[] = {
        {0, 1, "(0.5): 1", "Value", "1"},
        {4, 0, "(0.25): 1; 2; 3", "Vector", "1; 2; 3"},
    };
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcKeyText);
        bCPropertyConverterPtr Scale = pEmitter->GetNativePropertyAt(Case.m_iNative);
        ASSERT_TRUE(Scale);
        bCPropertyConverterPtr Key = Scale->GetChild(Case.m_iKey);
        ASSERT_TRUE(Key);
        // The element name carries the key's index with at least two digits, so key 1 is "Element
        // 01".
        EXPECT_STREQ(Key->GetPropertyName().GetText(),
                     bCString::GetFormattedString("Element %02i", Case.m_iKey).GetText());
        bCString strText;
        EXPECT_TRUE(Key->GetValueAsString(strText));
        EXPECT_STREQ(strText.GetText(), Case.m_pcKeyText);
        // A key has two children, first its time and then its value. The value's name depends on
        // the kind of scale: Value, Vector or Color.
        ASSERT_EQ(Key->GetChildCount(), 2);
        EXPECT_STREQ(Key->GetChild(0)->GetPropertyName().GetText(), "Time");
        bCPropertyConverterPtr Value = Key->GetChild(1);
        EXPECT_STREQ(Value->GetPropertyName().GetText(), Case.m_pcValueName);
        EXPECT_TRUE(Value->GetValueAsString(strText));
        EXPECT_STREQ(strText.GetText(), Case.m_pcValueText);
        // Asking for the child one past the last returns an empty converter instead of failing.
        EXPECT_FALSE(Scale->GetChild(Scale->GetChildCount()));
    }
    bCPropertyConverterPtr Colors = pEmitter->GetNativePropertyAt(3);
    ASSERT_EQ(Colors->GetChildCount(), 3);
    EXPECT_STREQ(Colors->GetChild(2)->GetChild(1)->GetPropertyName().GetText(), "Color");

    // A key's value written through the view lands in the scale; a time
    // written there moves the key into its sorted place.
    bCPropertyConverterPtr Subdivision = pEmitter->GetNativePropertyAt(0);
    // Child 1 of the scale is the key at 0.5, and child 1 of that key is its value, which goes
    // from 1 to 0.25 in place.
    EXPECT_TRUE(Subdivision->GetChild(1)->GetChild(1)->SetValueFromString(bCString("0.25")));
    EXPECT_EQ(pEmitter->GetSubdivisionScale().GetItem(1).m_fValue, 0.25f);
    // Changes the time of the first key from 0 to 0.75. It then belongs between 0.5 and 1, so the
    // indices of the keys change, and its value 0 moves along with it.
    EXPECT_TRUE(Subdivision->GetChild(0)->GetChild(0)->SetValueFromString(bCString("0.75")));
    eCFloatScale const & Keys = pEmitter->GetSubdivisionScale();
    ASSERT_EQ(Keys.GetItemCount(), 3);
    EXPECT_EQ(Keys.GetItem(0).m_fTime, 0.5f);
    EXPECT_EQ(Keys.GetItem(1).m_fTime, 0.75f);
    EXPECT_EQ(Keys.GetItem(1).m_fValue, 0.0f);
    EXPECT_EQ(Keys.GetItem(2).m_fTime, 1.0f);
}

// --- the stored block ----------------------------------------------------------------------------

TEST_F(Particle, WritesVersionThreeAndFiveScalesAndReadsThemBack)
{
    eCParticle_PS * pEmitter = NewEmitter();
    // The added size key makes the stream cover each layout: a float scale, a colour scale, a
    // vector scale with a key and two without.
    pEmitter->AccessSizeScale().InsertItem(0.5f, bCVector(2.0f, 3.0f, 4.0f));
    bCMemoryStream Stream;
    EXPECT_TRUE(pEmitter->OnWrite(Stream));
    ByteBuilder Expected;
    Expected.U16(3);
    // Subdivision: 3 float keys.
    Expected.U32(1).U32(24).U32(3);
    TSF32 const arrSubdivision[] = {0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 0.0f};
    for (TSF32 fValue : arrSubdivision)
        Expected.Raw(std::string(reinterpret_cast<char const *>(&fValue), 4));
    // A scale without keys ends after the size of 0 and has no count, which makes it 8 bytes long.
    Expected.U32(1).U32(0); // revolution
    Expected.U32(1).U32(0); // velocity
    // A colour key has five floats, its time and four channels, so three keys take 3 * 20 = 60
    // bytes.
    Expected.U32(1).U32(60).U32(3);
    TSF32 const arrColor[] = {0, 1, 0, 0, 1, 0.5f, 0, 1, 0, 1, 1, 0, 0, 1, 1};
    for (TSF32 fValue : arrColor)
        Expected.Raw(std::string(reinterpret_cast<char const *>(&fValue), 4));
    // A vector key has four floats, its time and three components, hence 16 bytes for one key.
    Expected.U32(1).U32(16).U32(1);
    TSF32 const arrSize[] = {0.5f, 2.0f, 3.0f, 4.0f};
    for (TSF32 fValue : arrSize)
        Expected.Raw(std::string(reinterpret_cast<char const *>(&fValue), 4));
    EXPECT_EQ(g_StreamBytes(Stream), Expected.Get());

    eCParticle_PS * pRead = NewEmitter();
    // The default colour keys equal the written ones. They are removed first, so that the
    // comparison at the end proves they came from the stream.
    pRead->AccessColorScale().RemoveAllItems();
    // The stream still stands at its end after the write and has to be rewound before it is read.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(pRead->OnRead(Stream));
    EXPECT_FALSE(Stream.IsFailed());
    EXPECT_TRUE(pRead->GetSizeScale() == pEmitter->GetSizeScale());
    EXPECT_TRUE(pRead->GetColorScale() == pEmitter->GetColorScale());
    EXPECT_TRUE(pRead->GetSubdivisionScale() == pEmitter->GetSubdivisionScale());
}

TEST_F(Particle, ReadsOlderBlocksAndStopsAtTheEndOfADamagedOne)
{
    // A scale without keys in its stored form, 8 bytes; five of them make the 40 bytes in the
    // expected positions below.
    std::string const strEmpty = ByteBuilder().U32(1).U32(0).Get();
    std::string       strFive;
    for (TSI32 i = 0; i < 5; ++i)
        strFive += strEmpty;
    // The consumed length shows where reading stopped. Version 2 takes 2 bytes of version, 40 of
    // scales, 8 of legacy header and 3 of content, and leaves the last byte 0xEE. Version 1 stops
    // after its 2 bytes although more follow.
    struct
    {
        char const * m_pcName;
        std::string  m_strBytes;
        TSI64        m_i64Consumed;
        TSBool       m_bFailed;
        TSI32        m_iColorKeys;
    } const arrCases[] = {
        {"version 2 with its legacy block",
         ByteBuilder().U16(2).Raw(strFive).U32(7).U32(3).U8(1).U8(2).U8(3).U8(0xEE).Get(), 2 + 40 + 8 + 3, TSFalse, 3},
        {"version 1: only the version", ByteBuilder().U16(1).Raw(strFive).Get(), 2, TSFalse, 3},
        {"version 2, legacy size beyond the bytes",
         ByteBuilder().U16(2).Raw(strFive).U32(0).U32(0x7FFFFFF0u).U8(9).Get(), 2 + 40 + 8 + 1, TSTrue, 3},
        {"a short version", ByteBuilder().U8(3).Get(), 1, TSTrue, 3},
        {"version 3, a foreign colour scale",
         ByteBuilder().U16(3).Raw(strEmpty).Raw(strEmpty).Raw(strEmpty).U32(9).U32(2).U8(0).U8(0).Raw(strEmpty).Get(),
         2 + 24 + 10 + 8, TSFalse, 0},
    };
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        eCParticle_PS * pEmitter             = NewEmitter();
        // A value unlike the default of 5, so that a read which touched the ordinary properties
        // would be noticed.
        pEmitter->AccessParticlesPerSecond() = 7.0f;
        bCMemoryStream Stream;
        g_FillStream(Stream, Case.m_strBytes);
        // OnRead reports success even for damaged blocks; the failure shows in the state of the
        // stream.
        EXPECT_TRUE(pEmitter->OnRead(Stream));
        EXPECT_EQ(Stream.GetPosition(), Case.m_i64Consumed);
        EXPECT_EQ(Stream.IsFailed(), Case.m_bFailed);
        // A stored scale without keys leaves the three default colour keys in place. A colour
        // scale that begins with 9 instead of 1 is skipped by its size and leaves the scale empty,
        // and the scale after it is still read.
        EXPECT_EQ(pEmitter->GetColorScale().GetItemCount(), Case.m_iColorKeys);
        EXPECT_EQ(pEmitter->GetParticleCount(), 0);
        EXPECT_TRUE(pEmitter->NeedsInitialization()) << "the emitter is reset after any read";
        EXPECT_EQ(pEmitter->GetParticlesPerSecond(), 7.0f);
    }
}

// --- property changes ----------------------------------------------------------------------------

TEST_F(Particle, SettersResetWithAutoResetAndCapacityChangesEmptyTheStore)
{
    eCParticle_PS * pEmitter            = NewEmitter();
    // With automatic spawning the store is filled to its capacity in the first tick, which gives
    // the test 25 particles to lose.
    pEmitter->AccessAutomaticSpawning() = true;
    Ticks(*pEmitter, 1);
    ASSERT_EQ(pEmitter->GetParticleCount(), 25);
    EXPECT_EQ(pEmitter->GetParticleCapacity(), 25);

    // Without AutoReset an equal value or another property leaves the store.
    pEmitter->SetParticlesPerSecond(5.0f);
    pEmitter->SetMaxNumParticles(25);
    EXPECT_EQ(pEmitter->GetParticleCount(), 25);
    // AccessX changes without any reaction.
    pEmitter->AccessAutoReset()       = true;
    pEmitter->AccessMaxNumParticles() = 10;
    EXPECT_EQ(pEmitter->GetParticleCount(), 25);
    // With AutoReset every setter empties the store, also with an equal value.
    pEmitter->AccessMaxNumParticles() = 25;
    pEmitter->SetParticlesPerSecond(5.0f);
    EXPECT_EQ(pEmitter->GetParticleCount(), 0);
    EXPECT_TRUE(pEmitter->NeedsInitialization());
    Ticks(*pEmitter, 1);
    EXPECT_EQ(pEmitter->GetParticleCount(), 25);

    // A new capacity empties the store; the next frame reserves it.
    pEmitter->AccessAutoReset() = false;
    pEmitter->SetMaxNumParticles(40);
    EXPECT_EQ(pEmitter->GetParticleCount(), 0);
    EXPECT_EQ(pEmitter->GetParticleCapacity(), 0);
    Ticks(*pEmitter, 1);
    EXPECT_EQ(pEmitter->GetParticleCapacity(), 40);
    EXPECT_EQ(pEmitter->GetParticleCount(), 40);

    // Instanced on an emitter without entity leaves the module's lists alone.
    eCParticleModule * pModule = eCParticleModule::GetInstance();
    ASSERT_NE(pModule, nullptr);
    // Instancing is registered with the module for an entity. This emitter has none, so the
    // module's list must stay empty.
    pEmitter->SetInstanced(true);
    EXPECT_EQ(pModule->GetInstanceEntryCount(), 0);
}

TEST_F(Particle, CapacityIsLimitedBelowAndAbove)
{
    // The capacity is held between 0 and 16383. A value of -3 gives 0 and 100000 gives 16383,
    // while the property keeps the number that was set.
    struct
    {
        TSI32 m_iMax;
        TSI32 m_iCapacity;
        TSI32 m_iBorn;
    } const arrCases[] = {{-3, 0, 0}, {0, 0, 0}, {7, 7, 7}, {16383, 16383, 16383}, {100000, 16383, 16383}};
    for (auto const & Case : arrCases)
    {
        eCParticle_PS * pEmitter            = NewEmitter();
        pEmitter->AccessAutomaticSpawning() = true;
        pEmitter->SetMaxNumParticles(Case.m_iMax);
        Ticks(*pEmitter, 1);
        EXPECT_EQ(pEmitter->GetParticleCapacity(), Case.m_iCapacity) << Case.m_iMax;
        EXPECT_EQ(pEmitter->GetParticleCount(), Case.m_iBorn) << Case.m_iMax;
        EXPECT_EQ(pEmitter->GetMaxNumParticles(), Case.m_iMax) << "the property keeps its value";
        // Without capacity there is nothing to set up, so the emitter still asks for its
        // initialization after a frame.
        EXPECT_EQ(pEmitter->NeedsInitialization(), Case.m_iCapacity == 0) << Case.m_iMax;
    }
}

// --- ticks ---------------------------------------------------------------------------------------

TEST_F(Particle, FramesAreCutIntoFixedTicks)
{
    // One particle per second: the emission accumulator counts 0.04 per tick.
    eCParticle_PS * pEmitter             = NewEmitter();
    pEmitter->AccessParticlesPerSecond() = 1.0f;
    // At 25 ticks per second a tick lasts 0.04 s. A frame of 0.1 s holds two of them, and the
    // remaining 0.02 s wait for the next frame.
    EXPECT_EQ(pEmitter->ProcessFrame(0.1f), 0);
    EXPECT_NEAR(pEmitter->GetEmissionAccumulator(), 0.08f, 1e-6f) << "two ticks";
    EXPECT_NEAR(pEmitter->GetTimeAccumulator(), 0.02f, 1e-6f);
    // The 0.02 s left over and these 0.03 s make 0.05 s: one more tick and a rest of 0.01 s.
    // Without the carried rest this frame would be too short for a tick.
    pEmitter->ProcessFrame(0.03f);
    EXPECT_NEAR(pEmitter->GetEmissionAccumulator(), 0.12f, 1e-6f) << "one tick";
    EXPECT_NEAR(pEmitter->GetTimeAccumulator(), 0.01f, 1e-6f);

    // A rate of 0: one tick of the frame's length.
    pEmitter->AccessTicksPerSecond() = 0.0f;
    // Reset clears the emission and time accumulators, so the next checks start from zero.
    pEmitter->Reset();
    pEmitter->ProcessFrame(0.37f);
    // The whole 0.37 s pass as one tick, so nothing remains in the time accumulator.
    EXPECT_NEAR(pEmitter->GetEmissionAccumulator(), 0.37f, 1e-6f);
    EXPECT_EQ(pEmitter->GetTimeAccumulator(), 0.0f);
    EXPECT_EQ(pEmitter->ProcessFrame(0.0f), 0);
}

TEST_F(Particle, TheTickCapDropsTheRestOfTheTimeWithOneLogLine)
{
    eCParticle_PS * pEmitter             = NewEmitter();
    // At this rate a frame of 0.1 s would need 100 million ticks, far more than the cap of 10,000.
    pEmitter->AccessTicksPerSecond()     = 1e9f;
    pEmitter->AccessParticlesPerSecond() = 1e6f;
    // The counter belongs to the class and counts on from emitter to emitter, so the test compares
    // it with its value from before the frame.
    TSI32 const iReports                 = eCParticle_PS::GetTickCapReports();
    pEmitter->ProcessFrame(0.1f);
    EXPECT_EQ(eCParticle_PS::GetTickCapReports(), iReports + 1);
    // The time beyond the cap is thrown away and not carried over; otherwise the backlog would
    // make the following frames reach the cap as well.
    EXPECT_EQ(pEmitter->GetTimeAccumulator(), 0.0f);
    // 10,000 ticks of 1e-9 s at a million per second.
    EXPECT_NEAR(pEmitter->GetEmissionAccumulator(), 10.0f, 0.01f);
}

TEST_F(Particle, EmitsAboutEveryFifthTickAndAutomaticSpawningFillsTheStore)
{
    eCParticle_PS *    pEmitter = NewEmitter();
    std::vector<TSI32> arrCounts;
    for (TSI32 i = 0; i < 11; ++i)
    {
        Ticks(*pEmitter, 1);
        // Entry i holds the count after i + 1 ticks.
        arrCounts.push_back(pEmitter->GetParticleCount());
    }
    // The accumulator grows by 0.2 per tick: births at about ticks 5 and 10.
    EXPECT_EQ(arrCounts[2], 0);
    EXPECT_EQ(arrCounts[3], 0);
    EXPECT_EQ(arrCounts[6], 1);
    EXPECT_EQ(arrCounts[10], 2);

    eCParticle_PS * pFull            = NewEmitter();
    pFull->AccessAutomaticSpawning() = true;
    // A life of 0.1 s lasts two ticks of 0.04 s and ends in the third, at 0.12 s.
    pFull->AccessLifetime()          = EmitterRange1(0.1f, 0.1f);
    Ticks(*pFull, 1);
    EXPECT_EQ(pFull->GetParticleCount(), 25) << "all slots in the first tick";
    // The first ones die in the third tick; the freed slots fill again.
    Ticks(*pFull, 3);
    EXPECT_EQ(pFull->GetParticleCount(), 25);
    // While automatic spawning fills the slots, the rate adds nothing to the accumulator, so no
    // births pile up for later.
    EXPECT_EQ(pFull->GetEmissionAccumulator(), 0.0f);
}

TEST_F(Particle, TriggersAskForParticlesAndPayTheirsFirst)
{
    eCParticle_PS * pEmitter = NewEmitter();
    // Each trigger draws its number from TriggerNumParticles, which is 10 to 10 by default, and
    // adds it to what is pending.
    pEmitter->OnTrigger(nullptr, nullptr);
    pEmitter->OnTrigger(nullptr, nullptr);
    EXPECT_EQ(pEmitter->GetPendingTriggerParticles(), 20.0f);

    eCParticle_PS * pBig = NewEmitter();
    // 200 slots leave room for the whole burst. The default of 25 would cut it short, which is the
    // case tested after this one.
    pBig->SetMaxNumParticles(200);
    pBig->OnTrigger(nullptr, nullptr);
    Ticks(*pBig, 1);
    EXPECT_EQ(pBig->GetParticleCount(), 100) << "10 pending times 10";
    EXPECT_EQ(pBig->GetPendingTriggerParticles(), 0.0f);
    // The tick's own rate adds 0.2. Of the 100 births the 10 pending ones are paid by the trigger
    // and the other 90 are charged to the accumulator, which holds back the regular emission until
    // it has caught up.
    EXPECT_NEAR(pBig->GetEmissionAccumulator(), 0.2f - 90.0f, 1e-4f);

    // Limited by the free room: 25 born, the 10 pending paid first.
    eCParticle_PS * pSmall = NewEmitter();
    pSmall->OnTrigger(nullptr, nullptr);
    Ticks(*pSmall, 1);
    EXPECT_EQ(pSmall->GetParticleCount(), 25);
    // The free room allows 25 births: 10 are paid by the trigger and 15 by the accumulator, which
    // ends at 0.2 - 15 = -14.8.
    EXPECT_NEAR(pSmall->GetEmissionAccumulator(), 0.2f - 15.0f, 1e-4f);

    // An untrigger switches the emitter off and empties it; a trigger does
    // not switch it on again.
    pSmall->AccessAutoReset() = true;
    pSmall->OnUntrigger(nullptr, nullptr);
    EXPECT_FALSE(pSmall->GetEnabled());
    EXPECT_EQ(pSmall->GetParticleCount(), 0);
    pSmall->OnTrigger(nullptr, nullptr);
    EXPECT_FALSE(pSmall->GetEnabled());
    // The trigger before this came while the emitter was off, so this tick must not turn it into
    // births.
    Ticks(*pSmall, 1);
    EXPECT_EQ(pSmall->GetParticleCount(), 0);
}

TEST_F(Particle, TheDelayAndTheWarmUp)
{
    eCParticle_PS * pEmitter             = NewEmitter();
    // At one particle per second the emission accumulator equals the seconds simulated so far,
    // which makes it a clock for the checks below.
    pEmitter->AccessParticlesPerSecond() = 1.0f;
    pEmitter->AccessInitialDelay()       = EmitterRange1(1.0f, 1.0f);
    // The delay is drawn when the emitter is reset, so the new range takes effect from here on.
    pEmitter->Reset();
    EXPECT_EQ(pEmitter->GetRemainingDelay(), 1.0f);
    // Two frames of 0.4 s take the delay from 1.0 down to 0.2 without running a tick.
    Frame(400.0f);
    pEmitter->DoProcessV2();
    Frame(400.0f);
    pEmitter->DoProcessV2();
    EXPECT_EQ(pEmitter->GetEmissionAccumulator(), 0.0f) << "idle for two frames";
    // This frame takes the delay 0.2 s below zero. The emitter simulates the full frame and the
    // overshoot on top, 0.4 + 0.2 = 0.6 s.
    Frame(400.0f);
    pEmitter->DoProcessV2();
    // 0.4 s and the 0.2 s overshoot: 15 ticks (or 14 and a rest below one).
    EXPECT_NEAR(pEmitter->GetEmissionAccumulator() + pEmitter->GetTimeAccumulator(), 0.6f, 0.041f);
    EXPECT_GE(pEmitter->GetEmissionAccumulator(), 0.56f - 1e-4f);
    EXPECT_EQ(pEmitter->GetRemainingDelay(), 0.0f);

    // Warm-up: five ticks of one second before the first frame's own tick.
    eCParticle_PS * pWarm             = NewEmitter();
    pWarm->AccessParticlesPerSecond() = 1.0f;
    // A warm-up of 1.0 is one default lifetime of 5 s. At the default of one warm-up tick per
    // second that makes five ticks and, with one birth per second, five particles.
    pWarm->AccessRelativeWarmupTime() = 1.0f;
    // The long delay keeps the frame's own tick from running, so the ages below come from the
    // warm-up alone.
    pWarm->AccessInitialDelay()       = EmitterRange1(10.0f, 10.0f);
    pWarm->Reset();
    Ticks(*pWarm, 1);
    ASSERT_EQ(pWarm->GetParticleCount(), 5) << "the warm-up runs before the delay";
    TSF32 fOldest = 0.0f;
    for (TSI32 i = 0; i < 5; ++i)
        fOldest = std::max(fOldest, pWarm->GetParticle(i).m_fAge);
    // The first particle is born at the end of the first warm-up tick with age 0 and grows older
    // in the four that follow.
    EXPECT_NEAR(fOldest, 4.0f, 1e-5f);
    EXPECT_EQ(pWarm->GetRemainingWarmup(), 0.0f);
}

TEST_F(Particle, TimeScalingSlowsMotionButNotTheRateEmission)
{
    eCParticle_PS * pEmitter            = NewEmitter();
    pEmitter->AccessAutomaticSpawning() = true;
    pEmitter->SetMaxNumParticles(1);
    Ticks(*pEmitter, 1);
    ASSERT_EQ(pEmitter->GetParticleCount(), 1);
    // Automatic spawning would keep the accumulator at zero, so the test turns it off once it has
    // its particle and gives the rate control.
    pEmitter->AccessAutomaticSpawning()  = false;
    pEmitter->AccessParticlesPerSecond() = 1.0f;
    TSF32 const fAge                     = pEmitter->GetParticle(0).m_fAge;
    TSF32 const fAccumulated             = pEmitter->GetEmissionAccumulator();
    // TearDown sets the scaling back to 1 for the tests that follow.
    eCTimer::GetInstance().SetTimeScaling(0.0f);
    pEmitter->ProcessTicks(1, 0.04f);
    // Even at a scaling of 0 the particles advance by a hundred-thousandth of the tick, so the
    // factor has a small lower limit. The emission gets the full 0.04 s.
    EXPECT_NEAR(pEmitter->GetParticle(0).m_fAge - fAge, 0.04f * 0.00001f, 1e-9f);
    EXPECT_NEAR(pEmitter->GetEmissionAccumulator() - fAccumulated, 0.04f, 1e-6f);
}

// --- moving --------------------------------------------------------------------------------------

TEST_F(Particle, MovesClampsAndDiesAtTheEndOfItsLife)
{
    eCParticle_PS * pEmitter            = NewEmitter();
    pEmitter->AccessAutomaticSpawning() = true;
    pEmitter->SetMaxNumParticles(1);
    pEmitter->AccessStartVelocity()       = EmitterRange3(bCVector(100.0f, 0.0f, 80.0f), bCVector(100.0f, 0.0f, 80.0f));
    // The speed limit per axis: x and y are left free by their 0, and z is held to 50.
    pEmitter->AccessMaxAbsoluteVelocity() = bCVector(0.0f, 0.0f, 50.0f);
    // A particle born in a tick is not moved in the same tick, so it still stands at its start
    // with its full velocity.
    Ticks(*pEmitter, 1);
    ASSERT_EQ(pEmitter->GetParticleCount(), 1);
    // From here on no new particle may take the place of the one that is watched.
    pEmitter->AccessAutomaticSpawning() = false;
    pEmitter->TickParticles(0.5f);
    eCParticle_PS::SParticle const & Moved = pEmitter->GetParticle(0);
    EXPECT_NEAR(Moved.m_vecPosition.GetX(), 50.0f, 1e-4f);
    // The z step is 80 * 0.5 = 40. Had the limit of 50 come first, it would have been 25.
    EXPECT_NEAR(Moved.m_vecPosition.GetZ(), 40.0f, 1e-4f) << "moved with the velocity before clamping";
    EXPECT_EQ(Moved.m_vecVelocity.GetX(), 100.0f) << "a limit of 0 leaves the axis free";
    EXPECT_EQ(Moved.m_vecVelocity.GetZ(), 50.0f);
    EXPECT_EQ(Moved.m_vecPreviousPosition.GetX(), 0.0f);

    // Past its lifetime it leaves the store (respawning), or stays as dead.
    EXPECT_EQ(pEmitter->TickParticles(5.0f), 0);
    EXPECT_EQ(pEmitter->GetParticleCount(), 0);

    eCParticle_PS * pKept               = NewEmitter();
    pKept->AccessAutomaticSpawning()    = true;
    pKept->AccessRespawnDeadParticles() = false;
    // Even with a lifetime of 0 the newborns survive their birth tick, since they are first aged
    // in the next one.
    pKept->AccessLifetime()             = EmitterRange1(0.0f, 0.0f);
    Ticks(*pKept, 1);
    EXPECT_EQ(pKept->GetParticleCount(), 25);
    EXPECT_EQ(pKept->TickParticles(0.04f), 25) << "lifetime 0: dead in the first tick";
    // The dead keep their slots when respawning is off, so the count alone does not tell how many
    // are alive.
    EXPECT_EQ(pKept->GetParticleCount(), 25);
}

TEST_F(Particle, WithoutRespawningTwentyFiveAreBornAndASpentTemporaryEntityIsKilled)
{
    eCDynamicEntity * pEntity = new eCDynamicEntity;
    pEntity->Create();
    // The entity goes to the list that TearDown releases. The emitter belongs to its entity, so
    // the test gives up its own reference and does not put it into the list of emitters.
    m_arrEntities.push_back(pEntity);
    eCParticle_PS * pEmitter = static_cast<eCParticle_PS *>(eCParticle_PS::CreateObject());
    ASSERT_TRUE(pEntity->AddPropertySet(pEmitter));
    pEmitter->ReleaseReference();
    pEmitter->AccessRespawnDeadParticles() = false;
    // 1000 per second ask for 40 births in a tick of 0.04 s, more than the 25 slots can take.
    pEmitter->AccessParticlesPerSecond()   = 1000.0f;
    pEmitter->AccessLifetime()             = EmitterRange1(0.2f, 0.2f);
    EXPECT_FALSE(pEmitter->IsAutoKillEnabled()) << "not temporary";
    pEntity->SetTemporary();
    EXPECT_TRUE(pEmitter->IsAutoKillEnabled());
    // Killing itself takes both a temporary entity and no respawning; either one alone is not
    // enough.
    pEmitter->AccessRespawnDeadParticles() = true;
    EXPECT_FALSE(pEmitter->IsAutoKillEnabled());
    pEmitter->AccessRespawnDeadParticles() = false;

    Ticks(*pEmitter, 1);
    EXPECT_EQ(pEmitter->GetParticleCount(), 25);
    // The particles are still alive here, so the entity must not be killed yet.
    EXPECT_FALSE(pEntity->IsKilled());
    // Eight ticks are 0.32 s, past the lifetime of 0.2 s. The dead stay in their slots, so no new
    // particle finds room, and once the last one has died the entity is spent.
    Ticks(*pEmitter, 8);
    EXPECT_EQ(pEmitter->GetParticleCount(), 25) << "no more than the capacity, ever";
    EXPECT_TRUE(pEntity->IsKilled());
}

TEST_F(Particle, CollisionsBounceThenKill)
{
    eCParticle_PS * pEmitter            = NewEmitter();
    pEmitter->AccessAutomaticSpawning() = true;
    pEmitter->SetMaxNumParticles(1);
    pEmitter->AccessUseCollision()     = true;
    // A cube of side 2 has a space diagonal of sqrt(12). Half of it, about 1.73, is the radius the
    // emitter uses for the collision.
    pEmitter->AccessStartSize()        = EmitterRange3(bCVector(2.0f), bCVector(2.0f));
    pEmitter->AccessStartBoxLocation() = EmitterRange3(bCVector(0.0f, 0.0f, 10.0f), bCVector(0.0f, 0.0f, 10.0f));
    pEmitter->AccessStartVelocity()    = EmitterRange3(bCVector(0.0f, 0.0f, -1000.0f), bCVector(0.0f, 0.0f, -1000.0f));
    Ticks(*pEmitter, 1);
    ASSERT_EQ(pEmitter->GetParticleCount(), 1);
    EXPECT_TRUE(m_pFloor->m_arrTraces.empty()) << "a newborn has not moved";
    pEmitter->AccessAutomaticSpawning() = false;

    // In 0.04 s the particle falls 40 units from a height of 10, so it would end up below the
    // floor.
    pEmitter->TickParticles(0.04f);
    ASSERT_EQ(m_pFloor->m_arrTraces.size(), 1u);
    eCFloorPhysicsScene::STrace const & Trace = m_pFloor->m_arrTraces[0];
    // 0xA9 is 0x80 for the hit point, 0x20 for the normal, 8 to leave characters out and 1 for
    // static shapes.
    EXPECT_EQ(Trace.m_u32Flags, 0xA9u) << "static, no characters, points and normals";
    TSF32 const fRadius = 0.5f * std::sqrt(12.0f);
    EXPECT_NEAR(Trace.m_vecStart.GetZ(), 10.0f, 1e-4f);
    // The ray is the step of the particle made longer by its radius, so that the hull and not the
    // centre meets the floor.
    EXPECT_NEAR(Trace.m_vecRay.GetZ(), -40.0f - fRadius, 1e-3f);
    ASSERT_EQ(pEmitter->GetParticleCount(), 1);
    eCParticle_PS::SParticle & Bounced = pEmitter->AccessParticle(0);
    EXPECT_NEAR(Bounced.m_vecVelocity.GetZ(), 800.0f, 1e-2f) << "reflected, then 0.2 lost";
    // After the bounce the particle rests its radius above the hit point, with a gap of 0.01.
    EXPECT_NEAR(Bounced.m_vecPosition.GetZ(), fRadius + 0.01f, 1e-3f);
    EXPECT_EQ(Bounced.m_u32CollisionCount, 1u);

    // Down again: the second hit is one more than MaxCollisions allows.
    Bounced.m_vecVelocity.SetVector(0.0f, 0.0f, -1000.0f);
    pEmitter->TickParticles(0.04f);
    EXPECT_EQ(pEmitter->GetParticleCount(), 0);

    // The filter bits follow the switches.
    struct
    {
        bool  m_bStatic, m_bDynamic, m_bCharacters, m_bTransparent;
        TSU32 m_u32Flags;
    } const arrFlags[] = {
        {true, false, false, true, 0xA9},
        {false, true, true, true, 0xA2},
        {true, true, false, false, 0xAF},
        {false, false, true, false, 0xA4},
    };
    for (auto const & Case : arrFlags)
    {
        eCParticle_PS * pOther            = NewEmitter();
        pOther->AccessAutomaticSpawning() = true;
        pOther->SetMaxNumParticles(1);
        pOther->AccessUseCollision()           = true;
        pOther->AccessCollideWithStatic()      = Case.m_bStatic;
        pOther->AccessCollideWithDynamic()     = Case.m_bDynamic;
        pOther->AccessCollideWithCharacters()  = Case.m_bCharacters;
        pOther->AccessCollideWithTransparent() = Case.m_bTransparent;
        Ticks(*pOther, 1);
        // The traces of the earlier cases must go, since the next line expects the one from this
        // tick.
        m_pFloor->m_arrTraces.clear();
        // The particle flies level along x with the default velocity, so it may hit nothing; the
        // floor records the request all the same.
        pOther->TickParticles(0.04f);
        ASSERT_EQ(m_pFloor->m_arrTraces.size(), 1u);
        EXPECT_EQ(m_pFloor->m_arrTraces[0].m_u32Flags, Case.m_u32Flags);
    }

    // A particle that does not move starts no trace.
    eCParticle_PS * pStill            = NewEmitter();
    pStill->AccessAutomaticSpawning() = true;
    pStill->SetMaxNumParticles(1);
    pStill->AccessUseCollision()  = true;
    // With no velocity, the previous and the new position are the same and there is no path to
    // test.
    pStill->AccessStartVelocity() = EmitterRange3(bCVector(0.0f), bCVector(0.0f));
    Ticks(*pStill, 1);
    m_pFloor->m_arrTraces.clear();
    pStill->TickParticles(0.04f);
    EXPECT_TRUE(m_pFloor->m_arrTraces.empty());
    EXPECT_EQ(pStill->GetParticleCount(), 1);
}

// --- births and values over life -----------------------------------------------------------------

TEST_F(Particle, SpinSignsUniformSizeAndSpherePoints)
{
    // Values above 1 make the 25 rates positive, and 0 or less makes them negative. The default of
    // 0.5 is not in the table, since these checks need one sign for the whole store.
    struct
    {
        TSF32 m_fSpinDirection;
        TSF32 m_fSign;
    } const arrCases[] = {{2.0f, 1.0f}, {1.01f, 1.0f}, {0.0f, -1.0f}, {-1.0f, -1.0f}};
    for (auto const & Case : arrCases)
    {
        eCParticle_PS * pEmitter            = NewEmitter();
        pEmitter->AccessAutomaticSpawning() = true;
        pEmitter->AccessSpinsPerSecond()    = EmitterRange3(bCVector(1.0f, 2.0f, 3.0f), bCVector(1.0f, 2.0f, 3.0f));
        pEmitter->AccessSpinDirection()     = Case.m_fSpinDirection;
        pEmitter->AccessUniformSize()       = true;
        // The ranges of x, y and z do not overlap, so equal sides can come about only if uniform
        // size copies the x draw to the other two.
        pEmitter->AccessStartSize()         = EmitterRange3(bCVector(5.0f, 10.0f, 20.0f), bCVector(6.0f, 12.0f, 24.0f));
        Ticks(*pEmitter, 1);
        ASSERT_EQ(pEmitter->GetParticleCount(), 25);
        for (TSI32 i = 0; i < 25; ++i)
        {
            eCParticle_PS::SParticle const & Born = pEmitter->GetParticle(i);
            // The range is a single value and the sign merely flips it, so the rates can be
            // compared exactly.
            EXPECT_EQ(Born.m_vecSpinRate.GetX(), Case.m_fSign * 1.0f);
            EXPECT_EQ(Born.m_vecSpinRate.GetZ(), Case.m_fSign * 3.0f);
            EXPECT_EQ(Born.m_vecStartSize.GetY(), Born.m_vecStartSize.GetX());
            EXPECT_EQ(Born.m_vecStartSize.GetZ(), Born.m_vecStartSize.GetX());
        }
    }

    eCParticle_PS * pSphere            = NewEmitter();
    pSphere->AccessStartSphereRadius() = EmitterRange1(100.0f, 200.0f);
    // Many draws, because one point inside the shell would prove little. The method needs no
    // particles and no tick.
    for (TSI32 i = 0; i < 200; ++i)
    {
        bCVector vecPoint;
        pSphere->GetRandomSpherePoint(vecPoint);
        TSF32 const fLength = vecPoint.GetMagnitude();
        EXPECT_GE(fLength, 100.0f - 1e-3f);
        EXPECT_LE(fLength, 200.0f + 1e-3f);
    }
}

TEST_F(Particle, FadesByAbsoluteAges)
{
    eCParticle_PS * pEmitter           = NewEmitter();
    pEmitter->AccessFadeIn()           = true;
    // The fade times are seconds of age and not shares of the life. Alpha rises from 0 at birth to
    // 1 at 0.5 s, then falls from 4 s to 0 at the lifetime of 5 s. Age 0.25 gives 0.25 / 0.5 and
    // age 4.5 gives (5 - 4.5) / (5 - 4), both 0.5.
    pEmitter->AccessFadeInEndTime()    = 0.5f;
    pEmitter->AccessFadeOut()          = true;
    pEmitter->AccessFadeOutStartTime() = 4.0f;
    struct
    {
        TSF32 m_fAge;
        TSF32 m_fAlpha;
    } const arrCases[] = {{0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 1.0f}, {2.0f, 1.0f}, {4.5f, 0.5f}, {5.0f, 0.0f}};
    for (auto const & Case : arrCases)
    {
        bCFloatAlphaColor Factor;
        pEmitter->CalcColorFactor(Case.m_fAge, 5.0f, Factor);
        EXPECT_NEAR(Factor.GetAlpha(), Case.m_fAlpha, 1e-6f) << Case.m_fAge;
        EXPECT_EQ(Factor.GetRed(), 1.0f) << "the default factors leave the colour";
    }
    // A colour factor at birth: half red at age 0.
    pEmitter->AccessFaceInFactor() = bCFloatAlphaColor(0.5f, 1.0f, 1.0f, 1.0f);
    bCFloatAlphaColor Factor;
    pEmitter->CalcColorFactor(0.0f, 5.0f, Factor);
    EXPECT_EQ(Factor.GetRed(), 0.5f);
}

TEST_F(Particle, TextureCellsStayInTheirRange)
{
    // A subdivision count of n stands for n + 1 cells on that side, so 1 by 1 gives cells 0 to 3
    // and 3 by 3 gives 16. Start and end are limited to these cells. Half way from 0 to 3 is 1.5,
    // which blending keeps and which is rounded to 2 without it.
    struct
    {
        char const * m_pcName;
        TSI32        m_iU, m_iV, m_iStart, m_iEnd;
        bool         m_bBlend;
        TSF32        m_fRelative;
        TSF32        m_fFrame;
        TSI32        m_iLowest, m_iHighest;
    } const arrCases[] = {
        {"one cell range", 3, 3, 2, 2, false, 0.7f, 2.0f, 2, 2},
        {"end beyond the cells", 1, 1, 0, 9, false, 1.0f, 3.0f, 0, 3},
        {"half way, rounded", 1, 1, 0, 9, false, 0.5f, 2.0f, 0, 3},
        {"half way, blended", 1, 1, 0, 9, true, 0.5f, 1.5f, 0, 3},
        {"negative counts are one cell", -5, -5, 0, 9, false, 0.5f, 0.0f, 0, 0},
        {"negative start", 1, 1, -4, 3, true, 0.0f, 0.0f, 0, 3},
        // Subdivisions from a document: a side stops at the drawing's cap
        // and the count of a huge sheet stays in range.
        {"a side stops at the drawing's cap", 2147483647, 0, 0, 100000, false, 1.0f, 65535.0f, 0, 65535},
        {"a sheet of more cells than 32 bits count", 50000, 50000, 0, 2000000000, true, 1.0f, 2000000000.0f, 0,
         2000000000},
    };
    for (auto const & Case : arrCases)
    {
        eCParticle_PS * pEmitter                   = NewEmitter();
        pEmitter->AccessNumUSubdivisions()         = Case.m_iU;
        pEmitter->AccessNumVSubdivisions()         = Case.m_iV;
        pEmitter->AccessSubdivisionStart()         = Case.m_iStart;
        pEmitter->AccessSubdivisionEnd()           = Case.m_iEnd;
        pEmitter->AccessBlendBetweenSubdivisions() = Case.m_bBlend;
        // Starts at a value that no case expects, so a frame that was not written would be
        // noticed.
        TSF32 fFrame                               = -1.0f;
        pEmitter->CalcFrame(Case.m_fRelative, fFrame);
        EXPECT_NEAR(fFrame, Case.m_fFrame, 1e-5f) << Case.m_pcName;
        // The random cell has to respect the same limits, so it is drawn often enough to reach the
        // ends of the small ranges.
        for (TSI32 i = 0; i < 50; ++i)
        {
            TSI32 iFrame = -1;
            pEmitter->GetRandomFrame(iFrame);
            EXPECT_GE(iFrame, Case.m_iLowest) << Case.m_pcName;
            EXPECT_LE(iFrame, Case.m_iHighest) << Case.m_pcName;
        }
    }
    // The subdivision scale gives the cell over life (0 → 1 → 0), plus 0.5.
    eCParticle_PS * pScaled              = NewEmitter();
    // The cell now comes from the scale and not from start and end. The subdivisions are 0 here
    // and the result still passes the first cell, so this path is not limited to the cells of the
    // sheet.
    pScaled->AccessUseSubdivisionScale() = true;
    TSF32 fFrame                         = 0.0f;
    pScaled->CalcFrame(0.5f, fFrame);
    EXPECT_EQ(fFrame, 1.5f);
    // One repeat means two passes, so an age of 0.25 reads the scale at (1 + 1) * 0.25 = 0.5, its
    // peak.
    pScaled->AccessSubdivisionScaleRepeats() = 1.0f;
    pScaled->CalcFrame(0.25f, fFrame);
    EXPECT_EQ(fFrame, 1.5f) << "two passes over the life";
}

TEST_F(Particle, ScaleValuesOverLife)
{
    eCParticle_PS *   pEmitter = NewEmitter();
    bCFloatAlphaColor Color;
    pEmitter->CalcColor(0.5f, Color);
    EXPECT_EQ(Color.GetGreen(), 1.0f);
    EXPECT_EQ(Color.GetRed(), 1.0f) << "switched off: white";
    pEmitter->AccessUseColorScale() = true;
    pEmitter->CalcColor(0.5f, Color);
    EXPECT_EQ(Color.GetRed(), 0.0f);
    EXPECT_EQ(Color.GetGreen(), 1.0f);
    // One pass at age 1.0 gives 1, whose fraction is 0. The scale is therefore read at its first
    // key, red, and not at its last, blue.
    pEmitter->CalcColor(1.0f, Color);
    EXPECT_EQ(Color.GetRed(), 1.0f) << "at the end of life the scale starts over";
    // Two repeats make three passes, and 3 * 0.5 = 1.5 leaves 0.5, the green key.
    pEmitter->AccessColorScaleRepeats() = 2.0f;
    pEmitter->CalcColor(0.5f, Color);
    EXPECT_NEAR(Color.GetGreen(), 1.0f, 1e-5f) << "three passes: half way is half way through the second";

    bCVector vecFactor;
    pEmitter->CalcSizeFactor(0.3f, vecFactor);
    EXPECT_EQ(vecFactor.GetX(), 1.0f);
    pEmitter->AccessUseSizeScale() = true;
    // Two keys from 0 to 2 are joined by a straight line, so a quarter of the life gives 0.5.
    pEmitter->AccessSizeScale().InsertItem(0.0f, bCVector(0.0f));
    pEmitter->AccessSizeScale().InsertItem(1.0f, bCVector(2.0f));
    pEmitter->CalcSizeFactor(0.25f, vecFactor);
    EXPECT_NEAR(vecFactor.GetY(), 0.5f, 1e-6f);
}

// --- processing and copies ------------------------------------------------------------------------

TEST_F(Particle, ProcessesOncePerGameTimeAndThroughItsProcessor)
{
    eCParticle_PS * pEmitter             = NewEmitter();
    pEmitter->AccessParticlesPerSecond() = 1.0f;
    Frame(40.0f);
    pEmitter->DoProcessV2();
    // The game time has not moved since the first call, so this one must have no effect; otherwise
    // an emitter reached in two ways in one frame would run at double speed.
    pEmitter->DoProcessV2();
    EXPECT_NEAR(pEmitter->GetEmissionAccumulator(), 0.04f, 1e-6f) << "once per game-time value";

    // Entering the range registers the emitter's processor, through which its frames come from
    // then on.
    pEmitter->EnterProcessingRange();
    eCParticle_PS::CProcessor const & Processor = pEmitter->GetProcessor();
    EXPECT_TRUE(Processor.IsRegistered());
    EXPECT_EQ(Processor.GetOwner(), pEmitter);
    EXPECT_EQ(Processor.GetProcessingPriority(), 112);
    EXPECT_EQ(Processor.GetProcessingMask(), 16u);
    Frame(40.0f);
    // The getter is constant, so the cast is needed to call the processor directly, without the
    // rest of the engine's processing.
    const_cast<eCParticle_PS::CProcessor &>(Processor).OnProcess();
    EXPECT_NEAR(pEmitter->GetEmissionAccumulator(), 0.08f, 1e-6f);
    // The class-wide switch gates every emitter.
    pEmitter->EnableClassProcessing(TSFalse);
    Frame(40.0f);
    const_cast<eCParticle_PS::CProcessor &>(Processor).OnProcess();
    pEmitter->EnableClassProcessing(TSTrue);
    EXPECT_NEAR(pEmitter->GetEmissionAccumulator(), 0.08f, 1e-6f);

    // Assignment copies values and particles; the target keeps its entry.
    eCParticle_PS * pTarget = NewEmitter();
    // The target is registered before the assignment. Copying the source's processor along with
    // the values would leave the wrong owner in the list.
    pTarget->EnterProcessingRange();
    pEmitter->AccessAutomaticSpawning() = true;
    Ticks(*pEmitter, 1);
    pEmitter->AccessSizeScale().InsertItem(0.5f, bCVector(3.0f));
    *pTarget = *pEmitter;
    EXPECT_EQ(pTarget->GetParticleCount(), 25);
    EXPECT_TRUE(pTarget->GetSizeScale() == pEmitter->GetSizeScale());
    EXPECT_TRUE(pTarget->GetAutomaticSpawning());
    EXPECT_EQ(pTarget->GetProcessor().GetOwner(), pTarget);
    EXPECT_TRUE(pTarget->GetProcessor().IsRegistered());
    pTarget->ExitProcessingRange();
    EXPECT_FALSE(pTarget->GetProcessor().IsRegistered());
    // Leaving the range clears the owner, so the processor no longer refers to the emitter.
    EXPECT_EQ(pTarget->GetProcessor().GetOwner(), nullptr);
    pEmitter->ExitProcessingRange();

    // The emitter reports its material, or else its texture, as a resource.
    bTObjArray<bCString>              arrResources, arrFiles;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    pEmitter->GetDependencies(arrResources, arrFiles, arrTemplates);
    // The arrays are not cleared by the call. The three calls in a row append one entry each,
    // which the indices below rely on.
    ASSERT_EQ(arrResources.GetCount(), 1) << "one empty name";
    EXPECT_TRUE(arrResources[0].IsEmpty());
    pEmitter->AccessTexture() = "smoke";
    pEmitter->GetDependencies(arrResources, arrFiles, arrTemplates);
    // The texture is still set at this point, so the third entry shows that the material has
    // precedence.
    pEmitter->AccessMaterial() = "fire";
    pEmitter->GetDependencies(arrResources, arrFiles, arrTemplates);
    ASSERT_EQ(arrResources.GetCount(), 3);
    EXPECT_STREQ(arrResources[1].GetText(), "smoke");
    EXPECT_STREQ(arrResources[2].GetText(), "fire");
}

TEST_F(Particle, ADecayingEmitterGivesBirthToNoneAndIsDecayedWhenItsStoreIsSpent)
{
    struct
    {
        char const * m_pcName;
        bool         m_bRespawn;
    } const arrCases[] = {{"respawning: the dead leave the store", true}, {"keeping its dead", false}};
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        // Lives on the stack and is not in the list of emitters. PostInitializeProperties is
        // called by hand because the registry did not make this one.
        eCDecayingParticle Emitter;
        Emitter.PostInitializeProperties();
        // Stays on during the decay, so it is the decay state that has to prevent the births.
        Emitter.AccessAutomaticSpawning()    = true;
        Emitter.AccessRespawnDeadParticles() = Case.m_bRespawn;
        Emitter.AccessLifetime()             = EmitterRange1(0.1f, 0.1f);
        Ticks(Emitter, 1);
        ASSERT_EQ(Emitter.GetParticleCount(), 25);
        Emitter.StartDecay();
        // The particles are 0.04 s old after this tick and live for 0.1 s, so the store is not
        // spent yet.
        Ticks(Emitter, 1);
        EXPECT_EQ(Emitter.GetDecayState(), eEDecayState_Decaying);
        // Two more ticks bring the age to 0.12 s, past the lifetime. The emitter counts as spent
        // when its store is empty and also when the particles left in it are dead.
        Ticks(Emitter, 2);
        EXPECT_EQ(Emitter.GetParticleCount(), Case.m_bRespawn ? 0 : 25) << "no births while decaying";
        EXPECT_EQ(Emitter.GetDecayState(), eEDecayState_Decayed);
        // Decayed: it no longer runs.
        TSF32 const fAccumulated = Emitter.GetTimeAccumulator();
        // A frame of 10 ms is shorter than a tick. If the emitter still ran, the 0.01 s would
        // appear in its time accumulator.
        Frame(10.0f);
        Emitter.DoProcessV2();
        EXPECT_EQ(Emitter.GetTimeAccumulator(), fAccumulated);
        // A reset ends the decay and makes the emitter usable again.
        Emitter.Reset();
        EXPECT_EQ(Emitter.GetDecayState(), eEDecayState_None);
    }
}

TEST_F(Particle, RevolutionTurnsAboutTheCentreByTheEulerRotation)
{
    eCParticle_PS * pEmitter            = NewEmitter();
    pEmitter->AccessAutomaticSpawning() = true;
    pEmitter->SetMaxNumParticles(1);
    pEmitter->AccessUseRevolution()          = true;
    pEmitter->AccessRevolutionsPerSecond()   = EmitterRange3(bCVector(0.5f, 1.0f, 0.25f), bCVector(0.5f, 1.0f, 0.25f));
    pEmitter->AccessRevolutionCenterOffset() = EmitterRange3(bCVector(0.0f, 0.0f, 10.0f), bCVector(0.0f, 0.0f, 10.0f));
    pEmitter->AccessStartBoxLocation() = EmitterRange3(bCVector(100.0f, 0.0f, 10.0f), bCVector(100.0f, 0.0f, 10.0f));
    // Without a velocity of its own the particle is moved by the revolution alone.
    pEmitter->AccessStartVelocity()    = EmitterRange3(bCVector(0.0f), bCVector(0.0f));
    Ticks(*pEmitter, 1);
    ASSERT_EQ(pEmitter->GetParticleCount(), 1);
    pEmitter->AccessAutomaticSpawning() = false;
    pEmitter->TickParticles(0.5f);
    // Radians per second (no turns): yaw 0.5, pitch 0.25, roll 0.125.
    bCMatrix3 matRotation;
    // The rates times 0.5 s give the angles in radians: 1.0 about y is the yaw of 0.5, 0.5 about x
    // the pitch of 0.25 and 0.25 about z the roll of 0.125.
    matRotation.SetToRotation(bCEulerAngles(0.5f, 0.25f, 0.125f));
    bCVector vecExpected(100.0f, 0.0f, 0.0f);
    vecExpected *= matRotation;
    // The start minus the centre is the arm (100, 0, 0). The arm is what is turned; the centre is
    // added back afterwards.
    vecExpected += bCVector(0.0f, 0.0f, 10.0f);
    bCVector const & vecPosition = pEmitter->GetParticle(0).m_vecPosition;
    EXPECT_NEAR(vecPosition.GetX(), vecExpected.GetX(), 1e-4f);
    EXPECT_NEAR(vecPosition.GetY(), vecExpected.GetY(), 1e-4f);
    EXPECT_NEAR(vecPosition.GetZ(), vecExpected.GetZ(), 1e-4f);
    EXPECT_NEAR((vecPosition - bCVector(0.0f, 0.0f, 10.0f)).GetMagnitude(), 100.0f, 1e-3f)
        << "the distance to the centre stays";
}

TEST_F(Particle, ARevolutionAboutOneAxisIsThePlaneTurnAboutItToTheBit)
{
    // Rates on one axis only (negative ones too): the two other angles are
    // zeros, so the arm turns in the plane about that axis by the library's
    // sine and cosine of the one angle, and its own coordinate on the axis
    // stays to the bit.
    struct
    {
        bCVector m_vecRate; // pitch about x, yaw about y, roll about z
    } const arrCases[] = {{bCVector(0.0f, 1.0f, 0.0f)},  {bCVector(0.0f, -0.7f, 0.0f)}, {bCVector(0.45f, 0.0f, 0.0f)},
                          {bCVector(-1.3f, 0.0f, 0.0f)}, {bCVector(0.0f, 0.0f, 0.8f)},  {bCVector(0.0f, 0.0f, -2.1f)}};
    bCVector const vecCentre(0.0f, 0.0f, 10.0f);
    // Seen from the centre the arm is (100, 5, 3), with no zero component, so a wrong axis or sign
    // changes the result.
    bCVector const vecStart(100.0f, 5.0f, 13.0f);
    TSF32 const    fSeconds = 0.5f;
    for (auto const & Case : arrCases)
    {
        eCParticle_PS * pEmitter            = NewEmitter();
        pEmitter->AccessAutomaticSpawning() = true;
        pEmitter->SetMaxNumParticles(1);
        pEmitter->AccessUseRevolution()          = true;
        pEmitter->AccessRevolutionsPerSecond()   = EmitterRange3(Case.m_vecRate, Case.m_vecRate);
        pEmitter->AccessRevolutionCenterOffset() = EmitterRange3(vecCentre, vecCentre);
        pEmitter->AccessStartBoxLocation()       = EmitterRange3(vecStart, vecStart);
        pEmitter->AccessStartVelocity()          = EmitterRange3(bCVector(0.0f), bCVector(0.0f));
        Ticks(*pEmitter, 1);
        ASSERT_EQ(pEmitter->GetParticleCount(), 1);
        pEmitter->AccessAutomaticSpawning() = false;
        // The arm is taken from the stored position by the same subtraction, so that rounding
        // there is the same as in the emitter.
        bCVector const vecArm               = pEmitter->GetParticle(0).m_vecPosition - vecCentre;
        pEmitter->TickParticles(fSeconds);
        TSF32 const fX = vecArm.GetX(), fY = vecArm.GetY(), fZ = vecArm.GetZ();
        bCVector    vecTurned;
        if (Case.m_vecRate.GetY() != 0.0f)
        {
            // For a rate of 1 about y the angle is 0.5 and the arm (100, 5, 3) becomes about
            // (89.2, 5, -45.3), with y untouched.
            TSF32 const fSin = std::sin(Case.m_vecRate.GetY() * fSeconds);
            TSF32 const fCos = std::cos(Case.m_vecRate.GetY() * fSeconds);
            vecTurned.SetVector(fX * fCos + fZ * fSin, fY, fX * -fSin + fZ * fCos);
        }
        else if (Case.m_vecRate.GetX() != 0.0f)
        {
            TSF32 const fSin = std::sin(Case.m_vecRate.GetX() * fSeconds);
            TSF32 const fCos = std::cos(Case.m_vecRate.GetX() * fSeconds);
            vecTurned.SetVector(fX, fY * fCos + fZ * -fSin, fY * fSin + fZ * fCos);
        }
        else
        {
            TSF32 const fSin = std::sin(Case.m_vecRate.GetZ() * fSeconds);
            TSF32 const fCos = std::cos(Case.m_vecRate.GetZ() * fSeconds);
            vecTurned.SetVector(fX * fCos + fY * -fSin, fX * fSin + fY * fCos, fZ);
        }
        bCVector const   vecExpected = vecCentre + vecTurned;
        bCVector const & vecPosition = pEmitter->GetParticle(0).m_vecPosition;
        // Compared for equality without a tolerance; a general matrix product with its extra
        // rounding would not pass.
        for (TSI32 k = 0; k < 3; ++k)
            EXPECT_EQ(vecPosition[k], vecExpected[k])
                << "rate " << Case.m_vecRate.GetX() << ", " << Case.m_vecRate.GetY() << ", " << Case.m_vecRate.GetZ()
                << ", component " << k;
    }
}

TEST_F(Particle, AStoreTicksEachParticleAsThatParticleAloneToTheBit)
{
    // A store of many particles against each of them ticked alone: the same
    // state to the bit, and with respawning the survivors in the order the
    // refills give (the last record fills a dead one's slot and is looked at
    // next). Deaths are scattered through the store, from its end too; the
    // ranges the step draws from are single values, so each draw gives the
    // same number whatever was drawn before it.
    struct
    {
        // Whether the dead leave the store and the last record takes their slot, or stay where
        // they are.
        bool     m_bRespawn;
        bool     m_bCollide;
        bool     m_bRevolve;
        bCVector m_vecRate; // revolutions per second about x, y, z
        bool     m_bLooks;  // fades and a range of cells, no colour curve
    } const arrCases[] = {
        {true, false, true, bCVector(0.0f, 0.8f, 0.0f), false},
        {false, false, true, bCVector(0.3f, 0.8f, 0.0f), true},
        {true, true, true, bCVector(0.3f, -0.8f, 0.5f), true},
        {false, true, true, bCVector(0.0f, 0.0f, -0.6f), false},
        {true, true, true, bCVector(-0.4f, 0.0f, 0.7f), false},
        {true, true, false, bCVector(0.0f), true},
        {false, true, true, bCVector(0.25f, 0.5f, 0.75f), true},
    };
    // Eight steps of 0.04 s make 0.32 s. The lifetimes set below run from 0.05 to 0.348 s, so most
    // particles die on the way and some are left at the end.
    TSI32 const iCount = 150;
    TSI32 const iSteps = 8;
    TSF32 const fStep  = 0.04f;
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(testing::Message() << "respawn " << Case.m_bRespawn << ", collide " << Case.m_bCollide
                                        << ", looks " << Case.m_bLooks << ", revolve " << Case.m_bRevolve << " at "
                                        << Case.m_vecRate.GetX() << ", " << Case.m_vecRate.GetY() << ", "
                                        << Case.m_vecRate.GetZ());
        // Sets up the store and the single emitters alike apart from the capacity, so a difference
        // in the result can come only from ticking many together.
        auto const Configure = [&Case](eCParticle_PS & a_Emitter, TSI32 a_iCapacity)
        {
            a_Emitter.AccessAutomaticSpawning() = true;
            a_Emitter.SetMaxNumParticles(a_iCapacity);
            a_Emitter.AccessRespawnDeadParticles() = Case.m_bRespawn;
            // Ranges that are used at birth may be wide. The single emitters get copies of the
            // store's records, so what they drew themselves does not matter.
            a_Emitter.AccessStartBoxLocation() =
                EmitterRange3(bCVector(-20.0f, -20.0f, 0.5f), bCVector(20.0f, 20.0f, 12.0f));
            a_Emitter.AccessStartVelocity() =
                EmitterRange3(bCVector(-30.0f, -30.0f, -250.0f), bCVector(30.0f, 30.0f, 40.0f));
            a_Emitter.AccessAcceleration()     = bCVector(0.0f, 0.0f, -10.0f);
            // Used in each step and therefore one fixed value, like the damping factors and the
            // collision limit below. A real range would give the store and the single emitters
            // different draws.
            a_Emitter.AccessVelocityLoss()     = EmitterRange3(bCVector(0.1f), bCVector(0.1f));
            a_Emitter.AccessSpinParticles()    = true;
            a_Emitter.AccessUseSizeScale()     = true;
            a_Emitter.AccessUseColorScale()    = !Case.m_bLooks;
            a_Emitter.AccessFadeIn()           = Case.m_bLooks;
            a_Emitter.AccessFadeOut()          = Case.m_bLooks;
            a_Emitter.AccessFadeInEndTime()    = 0.05f;
            a_Emitter.AccessFadeOutStartTime() = 0.1f;
            if (Case.m_bLooks)
            {
                a_Emitter.AccessNumUSubdivisions()         = 3;
                a_Emitter.AccessNumVSubdivisions()         = 2;
                a_Emitter.AccessSubdivisionStart()         = 1;
                a_Emitter.AccessSubdivisionEnd()           = 9;
                a_Emitter.AccessBlendBetweenSubdivisions() = Case.m_bRespawn;
            }
            a_Emitter.AccessUseVelocityScale() = true;
            a_Emitter.AccessSizeScale().InsertItem(1.0f, bCVector(3.0f));
            a_Emitter.AccessVelocityScale().InsertItem(1.0f, bCVector(0.5f));
            a_Emitter.AccessUseRevolution()          = Case.m_bRevolve;
            a_Emitter.AccessUseRevolutionScale()     = Case.m_bRevolve;
            a_Emitter.AccessRevolutionCenterOffset() = EmitterRange3(bCVector(-5.0f), bCVector(5.0f));
            a_Emitter.AccessRevolutionScale().InsertItem(1.0f, bCVector(0.25f));
            a_Emitter.AccessUseCollision()          = Case.m_bCollide;
            a_Emitter.AccessUseMaxCollisions()      = true;
            a_Emitter.AccessMaxCollisions()         = EmitterRange1(2.0f, 2.0f);
            a_Emitter.AccessDampingFactor()         = EmitterRange3(bCVector(0.2f), bCVector(0.2f));
            a_Emitter.AccessUseRotationDamping()    = true;
            a_Emitter.AccessRotationDampingFactor() = EmitterRange3(bCVector(0.5f), bCVector(0.5f));
        };
        eCParticle_PS * pStore = NewEmitter();
        Configure(*pStore, iCount);
        Ticks(*pStore, 1);
        ASSERT_EQ(pStore->GetParticleCount(), iCount);
        // A birth during the steps would put a particle into the store that has no single
        // counterpart.
        pStore->AccessAutomaticSpawning() = false;
        // Distinct lifetimes in a scattered order: deaths fall all through
        // the store, and a lifetime names its particle.
        std::vector<eCParticle_PS *> arrAlone;
        for (TSI32 k = 0; k < iCount; ++k)
        {
            eCParticle_PS::SParticle & Particle = pStore->AccessParticle(k);
            // 37 and 150 have no common divisor, so (k * 37) % 150 takes each value from 0 to 149
            // once. Particles 0, 1 and 2 get 0.05, 0.124 and 0.198 s.
            Particle.m_fLifetime                = 0.05f + 0.002f * static_cast<TSF32>((k * 37) % iCount);
            Particle.m_fAge                     = 0.0f;
            // Each particle revolves a little faster than the one before, so a rate taken from a
            // neighbour would show.
            Particle.m_vecRevolutionRate        = Case.m_vecRate * (1.0f + 0.01f * static_cast<TSF32>(k));
            eCParticle_PS * pAlone              = NewEmitter();
            Configure(*pAlone, 1);
            Ticks(*pAlone, 1);
            ASSERT_EQ(pAlone->GetParticleCount(), 1);
            pAlone->AccessAutomaticSpawning() = false;
            // Replaces the particle the single emitter bore by a copy of the store's record, after
            // the store's record has its final lifetime, age and rate.
            pAlone->AccessParticle(0)         = Particle;
            arrAlone.push_back(pAlone);
        }

        // The slots' particles by the refill rule, from the step each one
        // died in alone.
        std::vector<TSI32> arrOrder;
        for (TSI32 k = 0; k < iCount; ++k)
            arrOrder.push_back(k);
        for (TSI32 iStep = 0; iStep < iSteps; ++iStep)
        {
            pStore->TickParticles(fStep);
            std::vector<bool> arrDied(static_cast<size_t>(iCount), false);
            for (TSI32 k = 0; k < iCount; ++k)
            {
                // The count before the step is needed to tell a particle that dies now from one
                // that was already gone.
                TSI32 const iBefore = arrAlone[static_cast<size_t>(k)]->GetParticleCount();
                arrAlone[static_cast<size_t>(k)]->TickParticles(fStep);
                arrDied[static_cast<size_t>(k)] =
                    iBefore == 1 && arrAlone[static_cast<size_t>(k)]->GetParticleCount() == 0;
            }
            // Without respawning the dead keep their slots, so the order stays as it was at the
            // start.
            if (!Case.m_bRespawn)
                continue;
            // The index moves on only past a survivor, since the record moved into the gap may
            // have died as well. If 1 and 3 of the slots 0, 1, 2, 3 die, 3 comes into slot 1, is
            // found dead and is replaced by 2, which leaves 0, 2.
            for (size_t i = 0; i < arrOrder.size();)
                if (arrDied[static_cast<size_t>(arrOrder[i])])
                {
                    arrOrder[i] = arrOrder.back();
                    arrOrder.pop_back();
                }
                else
                    ++i;
        }
        if (Case.m_bRespawn)
        {
            // Makes sure the case tests something: both survivors and enough deaths are needed for
            // the refill order to matter.
            EXPECT_GT(arrOrder.size(), 0u) << "some live on";
            EXPECT_LT(arrOrder.size(), static_cast<size_t>(iCount) - 20) << "many died";
        }
        ASSERT_EQ(pStore->GetParticleCount(), static_cast<TSI32>(arrOrder.size()));
        // Compares the bytes, so 0 and -0 count as different and equal NaNs as the same, unlike a
        // comparison of the numbers.
        auto const Same = [](auto const & a_A, auto const & a_B) { return std::memcmp(&a_A, &a_B, sizeof a_A) == 0; };
        TSI32      iBounced = 0;
        for (size_t i = 0; i < arrOrder.size(); ++i)
        {
            eCParticle_PS const & Alone = *arrAlone[static_cast<size_t>(arrOrder[i])];
            ASSERT_EQ(Alone.GetParticleCount(), 1) << "slot " << i;
            eCParticle_PS::SParticle const & A = pStore->GetParticle(static_cast<TSI32>(i));
            eCParticle_PS::SParticle const & B = Alone.GetParticle(0);
            // The lifetimes are distinct, so this check fails first when the order is wrong and
            // tells that apart from a wrong calculation.
            EXPECT_TRUE(Same(A.m_fLifetime, B.m_fLifetime)) << "slot " << i << ": another particle";
            EXPECT_TRUE(Same(A.m_vecPosition, B.m_vecPosition)) << "slot " << i;
            EXPECT_TRUE(Same(A.m_vecPreviousPosition, B.m_vecPreviousPosition)) << "slot " << i;
            EXPECT_TRUE(Same(A.m_vecVelocity, B.m_vecVelocity)) << "slot " << i;
            EXPECT_TRUE(Same(A.m_vecVelocityFactor, B.m_vecVelocityFactor)) << "slot " << i;
            EXPECT_TRUE(Same(A.m_vecRevolutionRate, B.m_vecRevolutionRate)) << "slot " << i;
            EXPECT_TRUE(Same(A.m_vecSpinAngles, B.m_vecSpinAngles)) << "slot " << i;
            EXPECT_TRUE(Same(A.m_vecSpinRate, B.m_vecSpinRate)) << "slot " << i;
            EXPECT_TRUE(Same(A.m_vecSizeFactor, B.m_vecSizeFactor)) << "slot " << i;
            EXPECT_TRUE(Same(A.m_Color, B.m_Color)) << "slot " << i;
            EXPECT_TRUE(Same(A.m_FadeFactor, B.m_FadeFactor)) << "slot " << i;
            EXPECT_TRUE(Same(A.m_fAge, B.m_fAge)) << "slot " << i;
            EXPECT_TRUE(Same(A.m_fFrame, B.m_fFrame)) << "slot " << i;
            EXPECT_EQ(A.m_u32CollisionCount, B.m_u32CollisionCount) << "slot " << i;
            EXPECT_EQ(A.m_u32Flags, B.m_u32Flags) << "slot " << i;
            iBounced += A.m_u32CollisionCount > 0 ? 1 : 0;
            // A living particle's looks are the emitter's values at its age.
            if (A.IsDead())
                continue;
            // The age is the one after the last step, so the looks must have been worked out after
            // the particle was aged.
            TSF32 const       fRelative = A.m_fAge / A.m_fLifetime;
            TSF32             fFrame    = -1.0f;
            bCFloatAlphaColor Color, Fade;
            pStore->CalcFrame(fRelative, fFrame);
            pStore->CalcColor(fRelative, Color);
            pStore->CalcColorFactor(A.m_fAge, A.m_fLifetime, Fade);
            EXPECT_TRUE(Same(A.m_fFrame, fFrame)) << "slot " << i;
            EXPECT_TRUE(Same(A.m_Color, Color)) << "slot " << i;
            EXPECT_TRUE(Same(A.m_FadeFactor, Fade)) << "slot " << i;
        }
        if (Case.m_bCollide)
            EXPECT_GT(iBounced, 0) << "some bounced off the floor";
    }
}

TEST_F(Particle, ScalesThatShareTheVelocityScalesKeyTimesGiveTheirOwnValuesToTheBit)
{
    // Scales whose key times and repeats are the velocity scale's take the
    // look-up it made; the same emitter whose other scales start at -0 (the
    // same values everywhere, but not the same times) looks each scale up on
    // its own, and every record must come out the same to the bit. Ages
    // land on keys, between them and past the last, walked (four keys) and
    // bisected (nine).
    struct
    {
        // The velocity and revolution scales have no repeats. A case with other repeats for size
        // or colour makes these two scales look up their own place, while the revolution scale can
        // still share.
        TSI32 m_iKeys;
        TSF32 m_fSizeRepeats;
        TSF32 m_fColourRepeats;
    } const arrCases[] = {{4, 0.0f, 0.0f}, {9, 0.0f, 0.0f}, {4, 1.0f, 2.0f}, {9, 0.0f, 1.0f}};
    TSI32 const iCount = 64;
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(testing::Message() << Case.m_iKeys << " keys, size repeats " << Case.m_fSizeRepeats
                                        << ", colour repeats " << Case.m_fColourRepeats);
        auto const Configure = [&Case](eCParticle_PS & a_Emitter, TSF32 a_fFirst)
        {
            a_Emitter.AccessAutomaticSpawning() = true;
            a_Emitter.SetMaxNumParticles(iCount);
            a_Emitter.AccessStartVelocity() = EmitterRange3(bCVector(-3.0f, -2.0f, -1.0f), bCVector(3.0f, 2.0f, 4.0f));
            a_Emitter.AccessUseRevolution() = true;
            a_Emitter.AccessRevolutionsPerSecond() =
                EmitterRange3(bCVector(0.1f, 0.5f, -0.2f), bCVector(0.3f, 0.9f, 0.2f));
            a_Emitter.AccessRevolutionCenterOffset() = EmitterRange3(bCVector(-5.0f), bCVector(5.0f));
            a_Emitter.AccessUseVelocityScale()       = true;
            a_Emitter.AccessUseRevolutionScale()     = true;
            a_Emitter.AccessUseSizeScale()           = true;
            a_Emitter.AccessUseColorScale()          = true;
            a_Emitter.AccessSizeScaleRepeats()       = Case.m_fSizeRepeats;
            a_Emitter.AccessColorScaleRepeats()      = Case.m_fColourRepeats;
            // The vector scales are collected to be cleared in one loop, so that the keys inserted
            // below are the only ones and the key times match one by one.
            eCVectorScale * apScales[3] = {&a_Emitter.AccessVelocityScale(), &a_Emitter.AccessRevolutionScale(),
                                           &a_Emitter.AccessSizeScale()};
            a_Emitter.AccessColorScale().RemoveAllItems();
            for (eCVectorScale * pScale : apScales)
                pScale->RemoveAllItems();
            for (TSI32 k = 0; k < Case.m_iKeys; ++k)
            {
                // The keys lie evenly from 0 to 1: thirds for four keys and eighths for nine.
                TSF32 const fKey = static_cast<TSF32>(k) / static_cast<TSF32>(Case.m_iKeys - 1);
                // Only the first key takes the given time. The velocity scale keeps 0 in both
                // emitters, so -0 here makes the other scales' times differ from it in their bits
                // but not in their value.
                TSF32 const fAt  = k == 0 ? a_fFirst : fKey;
                TSF32 const f    = static_cast<TSF32>(k);
                a_Emitter.AccessVelocityScale().InsertItem(fKey, bCVector(1.0f + 0.1f * f, 0.5f, 2.0f - 0.3f * f));
                a_Emitter.AccessRevolutionScale().InsertItem(fAt, bCVector(0.7f * f, 1.0f, -0.2f * f));
                a_Emitter.AccessSizeScale().InsertItem(fAt, bCVector(1.0f / (f + 1.0f), f, 3.0f));
                a_Emitter.AccessColorScale().InsertItem(
                    fAt, bCFloatAlphaColor(0.1f * f, 1.0f - 0.1f * f, 0.5f, 1.0f / (f + 2.0f)));
            }
            // The tick gives birth to the particles. Their random values differ between the two
            // emitters, which is why the records are copied over afterwards.
            Ticks(a_Emitter, 1);
            a_Emitter.AccessAutomaticSpawning() = false;
        };
        eCParticle_PS * pShared = NewEmitter();
        eCParticle_PS * pOwn    = NewEmitter();
        Configure(*pShared, 0.0f);
        Configure(*pOwn, -0.0f);
        ASSERT_EQ(pShared->GetParticleCount(), iCount);
        ASSERT_EQ(pOwn->GetParticleCount(), iCount);
        for (TSI32 k = 0; k < iCount; ++k)
        {
            eCParticle_PS::SParticle & Particle = pShared->AccessParticle(k);
            // With a lifetime of 1 the age is also the relative age, so the ages below can be read
            // as positions on the scales.
            Particle.m_fLifetime                = 1.0f;
            // Every eighth on a key of the four or the nine.
            Particle.m_fAge         = k % 8 == 0 ? static_cast<TSF32>(k % 3) / 3.0f : static_cast<TSF32>(k) / 60.0f;
            pOwn->AccessParticle(k) = Particle;
        }
        // The step of 0 looks the scales up at exactly the ages set above. The others move the
        // ages off the keys and let more particles reach their end.
        for (TSF32 fStep : {0.0f, 0.004f, 0.25f})
        {
            pShared->TickParticles(fStep);
            pOwn->TickParticles(fStep);
            // Particles that die leave both stores, so equal counts are needed before the slots
            // are compared one by one.
            ASSERT_EQ(pShared->GetParticleCount(), pOwn->GetParticleCount());
            for (TSI32 k = 0; k < pShared->GetParticleCount(); ++k)
                EXPECT_EQ(
                    std::memcmp(&pShared->GetParticle(k), &pOwn->GetParticle(k), sizeof(eCParticle_PS::SParticle)), 0)
                    << "particle " << k << " at age " << pShared->GetParticle(k).m_fAge << " after a step of " << fStep;
        }
        // The look-ups themselves: the shared ones are each scale's own.
        for (TSI32 k = 0; k < pShared->GetParticleCount(); ++k)
        {
            eCParticle_PS::SParticle const & Particle = pShared->GetParticle(k);
            if (Particle.IsDead())
                continue;
            TSF32 const       fRelative = Particle.m_fAge / Particle.m_fLifetime;
            bCVector          vecSize;
            bCFloatAlphaColor Colour;
            // Worked out from the scale alone, without the tick that could share a look-up. This
            // catches an error that both emitters would make alike.
            pShared->CalcSizeFactor(fRelative, vecSize);
            pShared->CalcColor(fRelative, Colour);
            EXPECT_EQ(std::memcmp(&vecSize, &Particle.m_vecSizeFactor, sizeof(bCVector)), 0) << "particle " << k;
            EXPECT_EQ(std::memcmp(&Colour, &Particle.m_Color, sizeof(bCFloatAlphaColor)), 0) << "particle " << k;
        }
    }
}

TEST_F(Particle, AScaleIsReadAtTheFractionOfItsPassesThroughTheLife)
{
    // The time a scale is read at is (repeats + 1) x relative age less its
    // truncation, at the ends, between them and outside, with and without
    // repeats (-0 repeats are none), to the bit.
    eCParticle_PS * pEmitter           = NewEmitter();
    pEmitter->AccessUseVelocityScale() = true;
    // A reference to the emitter's own scale, so the keys inserted here are the ones
    // CalcVelocityFactor reads.
    eCVectorScale & Scale              = pEmitter->AccessVelocityScale();
    Scale.RemoveAllItems();
    // Keys at 0, 0.25, 0.5, 0.75 and 1. The first component grows as a square and the second
    // falls, so a wrong position on the scale gives a different value.
    for (TSI32 k = 0; k < 5; ++k)
        Scale.InsertItem(0.25f * static_cast<TSF32>(k), bCVector(static_cast<TSF32>(k * k), 1.0f / (k + 1.0f), -0.5f));
    TSF32 const fNaN      = std::numeric_limits<float>::quiet_NaN();
    // Holds both zeros, a number below the normal float range, values on a key and close to the
    // end, ages past the end and before the start, and NaN.
    TSF32 const arrAges[] = {-0.0f, 0.0f, 1e-40f, 1e-7f, 0.25f, 0.3f, 0.999999f, 1.0f, 1.0000001f, 1.75f, -0.25f, fNaN};
    TSF32 const arrTurns[] = {0.0f, -0.0f, 1.0f, 2.5f};
    for (TSF32 fRepeats : arrTurns)
        for (TSF32 fRelative : arrAges)
        {
            pEmitter->AccessVelocityScaleRepeats() = fRepeats;
            // With 2.5 repeats an age of 0.3 makes 3.5 * 0.3 = 1.05 passes and is read at 0.05.
            // Truncation goes towards zero, so -0.25 without repeats stays -0.25; rounding down
            // would make it 0.75.
            TSF32 const fPasses                    = (fRepeats + 1.0f) * fRelative;
            bCVector    vecExpected, vecFactor;
            Scale.CalcValue(fPasses - std::trunc(fPasses), vecExpected);
            pEmitter->CalcVelocityFactor(fRelative, vecFactor);
            // The bytes are compared because a NaN does not equal itself and would fail a
            // comparison of the numbers.
            EXPECT_EQ(std::memcmp(&vecFactor, &vecExpected, sizeof(bCVector)), 0)
                << "repeats " << fRepeats << ", relative age " << fRelative;
        }
}
