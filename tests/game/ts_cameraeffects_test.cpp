#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/app/ts_application.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/core/ts_timer.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/camera/ts_cameraeffectseismic.h"
#include "game/camera/ts_camerastate.h"
#include "game/camera/ts_cameratypebase.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gametesting.h"

namespace
{
    template <typename T> struct SEffectHeld
    {
        SEffectHeld() : p(static_cast<T *>(T::CreateObject())) {}
        ~SEffectHeld() { p->ReleaseReference(); }
        SEffectHeld(SEffectHeld const &)             = delete;
        SEffectHeld & operator=(SEffectHeld const &) = delete;
        T *           operator->() const { return p; }
        T *           p;
    };

    void SetEffectFrameTime(TSF32 a_fMilliseconds)
    {
        eCTimer & Timer = eCTimer::GetInstance();
        Timer.SetSleep([](TSU32, void *) {}, nullptr);
        Timer.SetFixedFrameTime(a_fMilliseconds);
        Timer.Update(TSFalse);
    }

    gCCameraEffectSeismicSource * AddSource(gCCameraEffectSeismicArray & a_Effect, bCVector const & a_vecAmplitude,
                                            TSF32 a_fFrequency)
    {
        auto * pSource = static_cast<gCCameraEffectSeismicSource *>(gCCameraEffectSeismicSource::CreateObject());
        pSource->SetAmplitude(a_vecAmplitude);
        pSource->SetFrequency(a_fFrequency);
        a_Effect.AccessSeismicSources().Add(pSource);
        pSource->ReleaseReference();
        return pSource;
    }

    // A game with a main camera, an admin and a shake of one source
    // (0, 10, 0) at 1 Hz, 2 s long, inner radius 100 and outer 500 about
    // the origin; the camera stands at (0, 0, -300), its target at the
    // distance from the origin.
    class CameraShake : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            m_pMain = eCApplication::GetInstance() ? eCApplication::GetInstance()->GetMainCamera() : nullptr;
            ASSERT_NE(m_pMain, nullptr);
            m_Effect->SetActive(true);
            m_Effect->SetDuration(2.0f);
            m_Effect->SetInnerRadius(100.0f);
            m_Effect->SetOuterRadius(500.0f);
            m_Effect->SetLookAtDistance(1000.0f);
            AddSource(*m_Effect.p, bCVector(0.0f, 10.0f, 0.0f), 1.0f);
            m_State.Frame.Pose.SetToTranslation(bCVector(0.0f, 0.0f, -300.0f));
            m_State.Target.TargetSpace.SetIdentity();
        }
        void TearDown() override { eCTimer::GetInstance().SetFixedFrameTime(0.0f); }

        // Runs the record at the elapsed time with the target at the distance
        // from the origin; the main camera's offset from the pose, or none
        // when the camera was not touched (its position is reset first).
        TSBool Run(TSF32 a_fElapsed, TSF32 a_fDistance, bCVector & a_vecOffset)
        {
            m_State.Target.TargetSpace.SetToTranslation(bCVector(a_fDistance, 0.0f, 0.0f));
            m_Running.Elapsed = a_fElapsed;
            m_pMain->SetPosition(bCVector(-1.0f, -1.0f, -1.0f));
            TSBool const bGoesOn = m_Effect->RunEffect(m_State, m_Running);
            a_vecOffset          = m_pMain->GetPosition() - m_State.Frame.Pose.GetTranslation();
            return bGoesOn;
        }
        bool Untouched() const { return m_pMain->GetPosition() == bCVector(-1.0f, -1.0f, -1.0f); }

        CGameSandbox                            m_Game;
        gCCameraAdmin                           m_Admin;
        eCCameraBase *                          m_pMain = nullptr;
        SEffectHeld<gCCameraEffectSeismicArray> m_Effect;
        gSCameraState                           m_State;
        gSRunningCameraEffect                   m_Running;
    };

    // The same, with the sample world's raw camera library mounted.
    class CameraShakeSample : public CameraShake
    {
    protected:
        void SetUp() override
        {
            m_Game.MountRawLibraries();
            CameraShake::SetUp();
        }
    };
} // namespace

TEST(CameraEffectDocuments, PropertyTablesAndTheSourceArrayType)
{
    struct SCase
    {
        bCPropertyObjectTypeBase const * pType;
        std::vector<char const *>        arrNames;
    } const arrCases[] = {
        {&gCCameraEffectBase::GetThisType(),
         {"Active", "UpdateCameraData", "Duration", "WarmUpTime", "CoolDownTime", "InnerRadius", "OuterRadius"}},
        {&gCCameraEffectSeismicArray::GetThisType(), {"LookAtDistance", "LookAtDistorsion", "SeismicSources"}},
        {&gCCameraEffectSeismicSource::GetThisType(),
         {"Amplitude", "Frequency", "AdditionalWarmUpTime", "AdditionalCoolDownTime"}},
    };
    for (SCase const & Case : arrCases)
    {
        ASSERT_EQ(Case.pType->GetPropertyTypeCount(), static_cast<TSI32>(Case.arrNames.size())) << Case.arrNames[0];
        for (size_t i = 0; i < Case.arrNames.size(); ++i)
            EXPECT_STREQ(Case.pType->GetPropertyType(static_cast<TSI32>(i)).GetPropertyName().GetText(),
                         Case.arrNames[i]);
    }
    EXPECT_STREQ(gCCameraEffectSeismicArray::GetThisType().GetPropertyType(2).GetValueTypeName().GetText(),
                 "bTRefPropertyArray<class gCCameraEffectSeismicSource *>");

    // Unset values start at zero and false; the amplitude is cleared.
    SEffectHeld<gCCameraEffectSeismicArray>  Effect;
    SEffectHeld<gCCameraEffectSeismicSource> Source;
    EXPECT_FALSE(Effect->GetActive());
    EXPECT_FALSE(Effect->GetUpdateCameraData());
    EXPECT_EQ(Effect->GetDuration(), 0.0f);
    EXPECT_EQ(Effect->GetLookAtDistorsion(), 0.0f);
    EXPECT_EQ(Effect->GetSeismicSources().GetCount(), 0);
    EXPECT_TRUE(Source->GetAmplitude() == bCVector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Source->GetFrequency(), 0.0f);
    EXPECT_STREQ(Effect->GetRawExt().GetText(), ".xcae");
    EXPECT_STREQ(Effect->GetRawPath().GetText(), "#K4:/data/raw/library/cameratypes/");
    // The registry makes both by name; the array is a camera effect.
    bCObjectBase * const pMade = bCPropertyObjectTypeBase::QueryNewObject("gCCameraEffectSeismicArray");
    ASSERT_NE(pMade, nullptr);
    EXPECT_TRUE(pMade->IsKindOf(&gCCameraEffectBase::GetThisType()));
    pMade->ReleaseReference();
}

TEST(CameraEffectDocuments, TheDistanceAndTimeFactors)
{
    struct SDistance
    {
        TSF32 fDistance, fInner, fOuter, fFactor;
    } const arrDistances[] = {
        {150.0f, 100.0f, 500.0f, 1.0f},
        {200.0f, 100.0f, 500.0f, 1.0f},
        {300.0f, 100.0f, 500.0f, 0.75f},
        {499.0f, 100.0f, 500.0f, 0.2525f},
        {500.0f, 100.0f, 500.0f, 0.0f},
        {900.0f, 100.0f, 500.0f, 0.0f},
        // Twice the inner radius beyond the outer: full strength below it.
        {450.0f, 300.0f, 500.0f, 1.0f},
        // An outer radius inside the inner one: full strength, then none.
        {150.0f, 300.0f, 200.0f, 1.0f},
        {200.0f, 300.0f, 200.0f, 0.0f},
        // A radius of 0 switches the attenuation off.
        {5000.0f, 0.0f, 500.0f, 1.0f},
        {5000.0f, 100.0f, 0.0f, 1.0f},
    };
    for (SDistance const & Case : arrDistances)
        EXPECT_NEAR(gCCameraEffectSeismicArray::GetDistanceFactor(Case.fDistance, Case.fInner, Case.fOuter),
                    Case.fFactor, 1e-4f)
            << Case.fDistance << " " << Case.fInner << " " << Case.fOuter;

    struct STime
    {
        TSF32 fElapsed, fDuration, fWarmUp, fCoolDown, fFactor;
    } const arrTimes[] = {
        {0.25f, 2.0f, 1.0f, 0.0f, 0.25f}, {1.5f, 2.0f, 1.0f, 0.0f, 1.0f}, {1.75f, 2.0f, 0.0f, 1.0f, 0.25f},
        {2.0f, 2.0f, 0.0f, 1.0f, 0.0f},   {2.0f, 2.0f, 0.0f, 0.0f, 1.0f}, {0.5f, 2.0f, 1.0f, 1.8f, 0.5f},
    };
    for (STime const & Case : arrTimes)
        EXPECT_NEAR(
            gCCameraEffectSeismicArray::GetTimeFactor(Case.fElapsed, Case.fDuration, Case.fWarmUp, Case.fCoolDown),
            Case.fFactor, 1e-5f)
            << Case.fElapsed << " " << Case.fWarmUp << " " << Case.fCoolDown;
}

TEST_F(CameraShake, TheShakeWeakensWithTheTargetsDistance)
{
    // A quarter of a second: sin(2 pi 0.25) = 1, the offset is the
    // amplitude times the distance factor.
    struct SCase
    {
        TSF32 fDistance;
        TSF32 fOffsetY;
        bool  bTouched;
    } const arrCases[] = {{150.0f, 10.0f, true}, {300.0f, 7.5f, true}, {499.0f, 2.525f, true}, {500.0f, 0.0f, false}};
    for (SCase const & Case : arrCases)
    {
        bCVector vecOffset;
        EXPECT_TRUE(Run(0.25f, Case.fDistance, vecOffset)) << Case.fDistance;
        EXPECT_EQ(!Untouched(), Case.bTouched) << Case.fDistance;
        if (Case.bTouched)
        {
            EXPECT_NEAR(vecOffset.GetY(), Case.fOffsetY, 1e-3f) << Case.fDistance;
            EXPECT_NEAR(vecOffset.GetX(), 0.0f, 1e-4f);
        }
    }
    // The record's own radii win when they are 0 or more: an inner radius
    // of 0 switches the attenuation off.
    m_Running.InnerRadius = 0.0f;
    bCVector vecOffset;
    EXPECT_TRUE(Run(0.25f, 5000.0f, vecOffset));
    EXPECT_NEAR(vecOffset.GetY(), 10.0f, 1e-3f);
    // The record's scale multiplies the offset.
    m_Running.Weight = 0.5f;
    EXPECT_TRUE(Run(0.25f, 5000.0f, vecOffset));
    EXPECT_NEAR(vecOffset.GetY(), 5.0f, 1e-3f);
    // The camera looks ahead along its view; without distortion the look-at
    // point moves with the camera, so the camera does not turn although it
    // is 5 up (its turn is read from its angles, as below).
    EXPECT_NEAR(m_pMain->GetRotation().GetX(), 0.0f, 1e-6f);
    EXPECT_NEAR(m_pMain->GetRotation().GetY(), 0.0f, 1e-6f);
    // With distortion the look-at point moves along the offset, 50 times
    // as far: the view tilts towards the shake, (0, 250, 1000) ahead.
    m_Effect->SetLookAtDistorsion(50.0f);
    EXPECT_TRUE(Run(0.25f, 5000.0f, vecOffset));
    EXPECT_NEAR(vecOffset.GetY(), 5.0f, 1e-3f);
    // (The camera's turn is read from its angles: a headless camera does
    // not compute its view matrix.)
    EXPECT_NEAR(m_pMain->GetRotation().GetX(), std::atan2(250.0f, 1000.0f), 1e-4f);
    EXPECT_NEAR(m_pMain->GetRotation().GetY(), 0.0f, 1e-4f);
}

TEST_F(CameraShake, TheEndOfTheRunAndTheFades)
{
    bCVector vecOffset;
    // At the end exactly the record stays; without a cool-down the shake
    // still applies (sin(2 pi 2) is about 0), with one the camera is left.
    EXPECT_TRUE(Run(2.0f, 0.0f, vecOffset));
    EXPECT_FALSE(Untouched());
    m_Effect->SetCoolDownTime(0.5f);
    EXPECT_TRUE(Run(2.0f, 0.0f, vecOffset));
    EXPECT_TRUE(Untouched());
    // Beyond it the effect ends.
    EXPECT_FALSE(Run(2.001f, 0.0f, vecOffset));
    // A record's duration wins over the document's.
    m_Running.Duration = 3.0f;
    EXPECT_TRUE(Run(2.5f, 0.0f, vecOffset));
    m_Running.Duration = -1.0f;
    m_Effect->SetCoolDownTime(0.0f);

    // The warm-up: a quarter of it gone, a quarter of the shake.
    m_Effect->SetWarmUpTime(1.0f);
    EXPECT_TRUE(Run(0.25f, 0.0f, vecOffset));
    EXPECT_NEAR(vecOffset.GetY(), 2.5f, 1e-3f);
    m_Effect->SetWarmUpTime(0.0f);
    // The source's own warm-up multiplies in.
    m_Effect->AccessSeismicSources()[0]->SetAdditionalWarmUpTime(0.5f);
    EXPECT_TRUE(Run(0.25f, 0.0f, vecOffset));
    EXPECT_NEAR(vecOffset.GetY(), 5.0f, 1e-3f);
    m_Effect->AccessSeismicSources()[0]->SetAdditionalWarmUpTime(0.0f);

    // A source of frequency 0 adds nothing, but the camera is still set.
    m_Effect->AccessSeismicSources()[0]->SetFrequency(0.0f);
    EXPECT_TRUE(Run(0.25f, 0.0f, vecOffset));
    EXPECT_FALSE(Untouched());
    EXPECT_NEAR(vecOffset.GetMagnitude(), 0.0f, 1e-5f);

    // An inactive effect ends at once.
    m_Effect->SetActive(false);
    EXPECT_FALSE(Run(0.25f, 0.0f, vecOffset));
}

TEST_F(CameraShake, AFixedCameraMeasuresFromTheCameraAndTheShakeCanStay)
{
    // The target by the origin, the camera 300 away: under a fixed camera
    // the distance is the camera's (0.75).
    m_Admin.SetCurrentCameraByName(bCString("none"), false, false);
    bCMatrix matSpace;
    matSpace.SetToTranslation(bCVector(0.0f, 0.0f, 0.0f));
    m_Admin.SetFixCamera(matSpace, bCVector(0.0f, 0.0f, -300.0f), true, 60.0f, 30.0f, 500.0f, 360.0f, 1000.0f, 1000.0f,
                         30.0f, 180.0f, false);
    ASSERT_TRUE(m_Admin.IsFixCameraActive());
    bCVector vecOffset;
    EXPECT_TRUE(Run(0.25f, 0.0f, vecOffset));
    EXPECT_NEAR(vecOffset.GetY(), 7.5f, 1e-3f);
    m_Admin.StopFixCamera();

    // With the camera data updated the state's pose is the shaken camera.
    m_Effect->SetUpdateCameraData(true);
    EXPECT_TRUE(Run(0.25f, 0.0f, vecOffset));
    EXPECT_NEAR(m_State.Frame.Pose.GetTranslation().GetY(), 10.0f, 1e-3f);
    EXPECT_NEAR(m_State.Frame.Pose.GetTranslation().GetZ(), -300.0f, 1e-3f);
}

TEST_F(CameraShake, StartedByNameItMovesTheCameraAndRestoresIt)
{
    // The admin's frames: a plain camera type holds the camera; the shake
    // of one second runs over it and then ends.
    SEffectHeld<gCCameraTypeBase> Type;
    Type->SetFileTitleA(bCString("cam_normal"));
    Type->SetCamTargetMinDistance(300.0f);
    Type->SetCamTargetMaxDistance(300.0f);
    m_Admin.GetCameraTypes().Add(Type.p);
    m_Admin.SetCurrentCameraByName(bCString("cam_normal"), true, false);
    m_Effect->SetFileTitleA(bCString("Quake_Small"));
    m_Effect->SetInnerRadius(0.0f);
    m_Effect->SetDuration(1.0f);
    m_Admin.GetCameraEffects().Add(m_Effect.p);
    bCMatrix matSpace;
    matSpace.SetToTranslation(bCVector(0.0f, 170.0f, 0.0f));
    m_Admin.SetCameraTargetSpace(matSpace);
    SetEffectFrameTime(20.0f);
    for (TSI32 i = 0; i < 20; ++i)
        m_Admin.Process();

    bCMatrix matOrigin;
    matOrigin.SetIdentity();
    ASSERT_TRUE(m_Admin.StartCameraEffect(matOrigin, bCString("Quake_Small"), 1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f));
    TSF32 fLargest    = 0.0f;
    TSI32 iLastShaken = -1;
    for (TSI32 iFrame = 0; iFrame < 60; ++iFrame)
    {
        m_Admin.Process();
        TSF32 const fOff = (m_pMain->GetPosition() - m_Admin.GetCameraPose().GetTranslation()).GetMagnitude();
        fLargest         = std::max(fLargest, fOff);
        if (fOff > 1e-3f)
            iLastShaken = iFrame;
    }
    EXPECT_GT(fLargest, 5.0f);
    EXPECT_GE(iLastShaken, 40);
    EXPECT_LT(iLastShaken, 50);
    EXPECT_EQ(m_Admin.GetRunningCameraEffects().GetCount(), 0);
    EXPECT_NEAR((m_pMain->GetPosition() - m_Admin.GetCameraPose().GetTranslation()).GetMagnitude(), 0.0f, 1e-3f);
}

TEST_F(CameraShakeSample, TheSampleLibrarysQuakeShakesTheCameraAndEnds)
{
    // The sample library's "Quake_Small": two sources, 2 s, started by name
    // within its inner radius over 60 frames of 40 ms; it leaves the camera
    // where it found it.
    ASSERT_TRUE(g_WriteSampleWorldWithStory());
    ASSERT_TRUE(m_Admin.ReadCameraDocs());
    auto const * const pQuake =
        dynamic_cast<gCCameraEffectSeismicArray const *>(m_Admin.GetCameraEffects().Find(bCString("quake_small")));
    ASSERT_NE(pQuake, nullptr);
    EXPECT_EQ(pQuake->GetSeismicSources().GetCount(), 2);
    EXPECT_FALSE(pQuake->GetUpdateCameraData());

    SEffectHeld<gCCameraTypeBase> Type;
    Type->SetFileTitleA(bCString("cam_shaken"));
    Type->SetCamTargetMinDistance(300.0f);
    Type->SetCamTargetMaxDistance(300.0f);
    m_Admin.GetCameraTypes().Add(Type.p);
    m_Admin.SetCurrentCameraByName(bCString("cam_shaken"), true, false);
    bCMatrix matSpace;
    matSpace.SetToTranslation(bCVector(0.0f, 170.0f, 0.0f));
    m_Admin.SetCameraTargetSpace(matSpace);
    SetEffectFrameTime(40.0f);
    for (TSI32 i = 0; i < 20; ++i)
        m_Admin.Process();

    bCMatrix matOrigin;
    matOrigin.SetIdentity();
    ASSERT_TRUE(m_Admin.StartCameraEffect(matOrigin, bCString("Quake_Small"), 1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f));
    TSF32 fLargest    = 0.0f;
    TSI32 iLastShaken = -1;
    for (TSI32 iFrame = 0; iFrame < 60; ++iFrame)
    {
        m_Admin.Process();
        TSF32 const fOff = (m_pMain->GetPosition() - m_Admin.GetCameraPose().GetTranslation()).GetMagnitude();
        fLargest         = std::max(fLargest, fOff);
        if (fOff > 1e-3f)
            iLastShaken = iFrame;
    }
    EXPECT_GT(fLargest, 1.0f);
    EXPECT_GE(iLastShaken, 35);
    EXPECT_LT(iLastShaken, 52);
    EXPECT_EQ(m_Admin.GetRunningCameraEffects().GetCount(), 0);
    EXPECT_NEAR((m_pMain->GetPosition() - m_Admin.GetCameraPose().GetTranslation()).GetMagnitude(), 0.0f, 1e-3f);
}
