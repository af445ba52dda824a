/*
 * Drives a camera through its public calls and compares the resulting matrices, vectors, rays,
 * frustum planes and notifications with values worked out by hand. Most tests share a fixture that
 * brings up the engine components and makes one camera; a second fixture adds a test device, so
 * that the viewport a camera sets can be read back. A typical test calls Init with a screen or
 * window, changes properties, then calls UpdateProjection or UpdateViewport before reading a
 * matrix, because setting or moving alone need not rebuild it. Tables of cases run the same steps
 * over normal and degenerate input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/app/ts_startupcomponents.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "ts_enginetesting.h"
#include "ts_gfxadmintesting.h"
#include "ts_gfxtesting.h"

namespace
{
    constexpr TSF32 g_fHalfPi = 1.57079633f;

    // An initialised application with a graphics module, so that cameras
    // recompute; the camera under test is made and created.
    class CameraTest : public ::testing::Test
    {
    protected:
        // The order matters: the components provide the graphics admin, and the application counts
        // as initialised before the camera is made. A failed ASSERT leaves SetUp at once, the test
        // body is then skipped, and TearDown still runs.
        void SetUp() override
        {
            m_Components.CreateEngineComponents();
            eCTestApplication::SetInitialised(TSTrue);
            ASSERT_NE(eCGfxAdmin::GetInstance(), nullptr);
            m_pCamera = static_cast<eCCameraBase *>(eCCameraBase::CreateObject());
            ASSERT_NE(m_pCamera, nullptr);
        }
        void TearDown() override
        {
            // The pointer is still null when SetUp stopped before the camera was made.
            if (m_pCamera)
            {
                // Destroy lets go of the graphics camera and the database binding, and
                // ReleaseReference then gives up the reference held since CreateObject. Both come
                // before the components are destroyed, while the graphics module still exists.
                m_pCamera->Destroy();
                m_pCamera->ReleaseReference();
            }
            eCTestApplication::SetInitialised(TSFalse);
            m_Components.Destroy();
        }

        // Init on a screen of the size, with the default field of view and
        // clip depths 1 to 2000.
        void InitScreen(TSI32 a_iWidth, TSI32 a_iHeight)
        {
            // The rectangle starts at 0, 0, so its right and bottom edges equal the width and
            // height. A failing ASSERT here returns from this helper only; the calling test
            // carries on.
            ASSERT_EQ(m_pCamera->Init(bCRect(0, 0, a_iWidth, a_iHeight), g_fFOV, 1.0f, 2000.0f), bEResult_Ok);
        }

        eCTestApplication   m_App;
        // Declared after m_App, so it is constructed after the application object and destructed
        // before it.
        eCStartupComponents m_Components;
        eCCameraBase *      m_pCamera = nullptr;
    };

    // Compares component by component, so a failure shows which axis is off, with a_strWhat naming
    // the case. A tolerance of 0 demands exact equality.
    void ExpectVector(bCVector const & a_vecValue, bCVector const & a_vecExpected, TSF32 a_fTolerance,
                      std::string const & a_strWhat)
    {
        EXPECT_NEAR(a_vecValue.GetX(), a_vecExpected.GetX(), a_fTolerance) << a_strWhat;
        EXPECT_NEAR(a_vecValue.GetY(), a_vecExpected.GetY(), a_fTolerance) << a_strWhat;
        EXPECT_NEAR(a_vecValue.GetZ(), a_vecExpected.GetZ(), a_fTolerance) << a_strWhat;
    }

    bCMatrix Identity()
    {
        bCMatrix matIdentity;
        matIdentity.SetIdentity();
        return matIdentity;
    }
} // namespace

TEST_F(CameraTest, ACameraStartsWithItsConstructionValuesAndThirteenProperties)
{
    // The starting view negates x and y and keeps z: the point (1, 2, 3) becomes (-1, -2, 3). In
    // the starting projection, element (2, 3) feeds z into w.
    bCMatrix matView       = Identity();
    matView(0, 0)          = -1.0f;
    matView(1, 1)          = -1.0f;
    bCMatrix matProjection = Identity();
    matProjection(2, 3)    = 1.0f;
    EXPECT_EQ(m_pCamera->GetViewMatrix(), matView);
    EXPECT_EQ(m_pCamera->GetProjectionMatrix(), matProjection);
    // Made by the factory, the camera is created (its database bound to it)
    // before it takes its construction values, the last of which is the
    // database taking the application's switches: the far clip depth is the
    // template's.
    eCRenderSystemAdmin const * pRenderSystem = eCRenderSystemAdmin::GetInstance();
    ASSERT_NE(pRenderSystem, nullptr);
    EXPECT_EQ(m_pCamera->GetFrustumDatabase().GetCamera(), m_pCamera);
    // X of the clip depth is the near distance and Y the far one. The far value is read from the
    // template rather than written as a number, so the check follows whatever the template holds.
    EXPECT_EQ(m_pCamera->GetClipDepth(),
              bCVector2(1.0f, pRenderSystem->GetFrustumDatabaseCapsTemplate().FarClipDistance));
    // 0.5235988 is π/6, a field of view of 30 degrees in radians.
    EXPECT_FLOAT_EQ(m_pCamera->GetFieldOfView(), 0.5235988f);
    EXPECT_EQ(m_pCamera->GetAspectRatio(), 1.0f);
    EXPECT_TRUE(m_pCamera->GetPerspective());
    EXPECT_FALSE(m_pCamera->IsOrthogonal());
    EXPECT_EQ(m_pCamera->GetScale(), bCVector(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(m_pCamera->GetDepthBias(), 0.0f);
    EXPECT_EQ(m_pCamera->GetGfxCamera(), nullptr);
    EXPECT_EQ(m_pCamera->GetAudioListenerSpace(), Identity());
    EXPECT_EQ(m_pCamera->GetAudioReverbSpace(), Identity());
    EXPECT_EQ(m_pCamera->GetVersion(), 1);

    // The names are compared as a whole list, so a property that is added, removed, renamed or
    // merely moved to another place makes the test fail.
    std::vector<std::string>         arrNames;
    bCPropertyObjectTypeBase const & Type = eCCameraBase::GetThisType();
    for (TSI32 i = 0; i < Type.GetPropertyTypeCount(); ++i)
        arrNames.push_back(Type.GetPropertyType(i).GetPropertyName().GetText());
    EXPECT_EQ(arrNames, (std::vector<std::string>{"ViewMatrix", "ProjectionMatrix", "Position", "Rotation", "Scale",
                                                  "ClipProjection", "ClipDepth", "Screen", "FieldOfView", "AspectRatio",
                                                  "Perspective", "DepthBias", "FocalRange"}));
}

TEST_F(CameraTest, InitWithoutAWindowMakesTheGraphicsCameraAndChangesNothingElse)
{
    // Kept as a copy, because the far distance at this point comes from the template and is no
    // fixed number.
    bCVector2 const vecClip = m_pCamera->GetClipDepth();
    // The null handle is cast so that the window overload of Init is chosen. The call reports the
    // missing window, yet the graphics camera exists afterwards, while the field of view 1 and the
    // depths 5 and 50 passed here are not taken over.
    EXPECT_EQ(m_pCamera->Init(static_cast<HWND>(nullptr), 1.0f, 5.0f, 50.0f), eCCameraBase::ms_enuResultNoWindow);
    EXPECT_NE(m_pCamera->GetGfxCamera(), nullptr);
    EXPECT_FLOAT_EQ(m_pCamera->GetFieldOfView(), 0.5235988f);
    EXPECT_EQ(m_pCamera->GetClipDepth(), vecClip);

    // A made-up handle that stands for no real window; the test only compares its value
    // afterwards.
    HWND const hWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
    EXPECT_EQ(m_pCamera->Init(hWindow, 1.0f, 5.0f, 50.0f), bEResult_Ok);
    EXPECT_EQ(m_pCamera->GetTargetWindow(), hWindow);
    EXPECT_EQ(m_pCamera->GetFieldOfView(), 1.0f);
    EXPECT_EQ(m_pCamera->GetClipDepth(), bCVector2(5.0f, 50.0f));

    // Destroy releases it, unbinds the database and goes back to the
    // construction values.
    m_pCamera->Destroy();
    EXPECT_EQ(m_pCamera->GetGfxCamera(), nullptr);
    EXPECT_EQ(m_pCamera->GetTargetWindow(), nullptr);
    EXPECT_EQ(m_pCamera->GetFrustumDatabase().GetCamera(), nullptr);
    // The far distance is now the fixed 2000, not the template's value that a newly created camera
    // has, since the database is no longer bound.
    EXPECT_EQ(m_pCamera->GetClipDepth(), bCVector2(1.0f, 2000.0f));
}

TEST_F(CameraTest, ThePerspectiveProjectionOfA1024By768Screen)
{
    // Set before Init, which computes the projection and hands it on, so that the bias already
    // counts in the matrices read below.
    m_pCamera->SetDepthBias(10.0f);
    InitScreen(1024, 768);
    bCMatrix const & matProjection = m_pCamera->GetProjectionMatrix();
    // The aspect ratio is height over width: 768 / 1024 = 0.75. The y scale is 1 / tan(15°) =
    // 3.7320508, half the 30 degree field of view, and the x scale is that times 0.75, which gives
    // 2.7990381.
    EXPECT_FLOAT_EQ(m_pCamera->GetAspectRatio(), 0.75f);
    EXPECT_NEAR(matProjection(1, 1), 3.7320508f, 1e-5f);
    EXPECT_NEAR(matProjection(0, 0), 2.7990381f, 1e-5f);
    EXPECT_NEAR(m_pCamera->GetClipProjection().GetX(), 2.7990381f, 1e-5f);
    // The clip projection repeats both scales, with y negated.
    EXPECT_NEAR(m_pCamera->GetClipProjection().GetY(), -3.7320508f, 1e-5f);
    // With near n = 1 and far f = 2000 the elements are f / (f - n) and -n·f / (f - n). A point at
    // z = 1 gets 2000/1999 - 2000/1999 = 0, and one at z = 2000 gets 2000, which division by w =
    // 2000 turns into 1. Depth therefore runs from 0 at the near plane to 1 at the far plane.
    EXPECT_FLOAT_EQ(matProjection(2, 2), 2000.0f / 1999.0f);
    EXPECT_FLOAT_EQ(matProjection(3, 2), -2000.0f / 1999.0f);
    // These two elements make w equal to the view depth, which is what produces the perspective
    // division.
    EXPECT_EQ(matProjection(2, 3), 1.0f);
    EXPECT_EQ(matProjection(3, 3), 0.0f);

    // The graphics camera has both, the depth-bias one with near and far
    // moved by the bias.
    eCGfxCamera const & Gfx = *m_pCamera->GetGfxCamera();
    EXPECT_EQ(Gfx.GetProjectionMatrix(), matProjection);
    // The bias of 10 moves near from 1 to 11 and far from 2000 to 2010. Their difference stays
    // 1999, so the elements become 2010 / 1999 and -11 · 2010 / 1999. The scales for x and y are
    // untouched.
    EXPECT_FLOAT_EQ(Gfx.GetDepthBiasProjectionMatrix()(2, 2), 2010.0f / 1999.0f);
    EXPECT_FLOAT_EQ(Gfx.GetDepthBiasProjectionMatrix()(3, 2), -11.0f * 2010.0f / 1999.0f);
    EXPECT_EQ(Gfx.GetDepthBiasProjectionMatrix()(1, 1), matProjection(1, 1));
}

// Each row drives one divisor of the projection to zero, apart from the plain orthographic row. In
// perspective a replacement value appears for the elements concerned; in orthographic mode the
// whole previous matrix stays, since no usable volume is left.
TEST_F(CameraTest, DegenerateProjectionsKeepTheirSafeValuesOrTheMatrixInForce)
{
    enum EExpect
    {
        Elements, // the elements listed
        Unchanged // the projection in force before stays
    };
    struct SCase
    {
        // The f fields name the matrix element by row and column, so m_f32 is element (3, 2). Rows
        // marked Unchanged list zeros there, which the loop skips. In the orthographic rows the
        // scale gives the width and height of the view volume: 800 by 600 yields 2/800 = 0.0025
        // and 2/600 = 1/300, whatever the screen size.
        char const * m_pcName;
        bool         m_bPerspective;
        TSI32        m_iWidth, m_iHeight;
        TSF32        m_fFoV, m_fNear, m_fFar;
        bCVector     m_vecScale;
        EExpect      m_enuExpect;
        TSF32        m_f00, m_f11, m_f22, m_f32, m_f23, m_f33;
    } const arrCases[] = {
        {"near = far", true, 1024, 768, g_fFOV, 50.0f, 50.0f, bCVector(1, 1, 1), Elements, 2.7990381f, 3.7320508f, 1.0f,
         0.0f, 1.0f, 0.0f},
        {"no field of view", true, 1024, 768, 0.0f, 1.0f, 2000.0f, bCVector(1, 1, 1), Elements, 1.0f, 1.0f,
         2000.0f / 1999.0f, -2000.0f / 1999.0f, 1.0f, 0.0f},
        {"width 0", true, 0, 768, g_fFOV, 1.0f, 2000.0f, bCVector(1, 1, 1), Elements, 3.7320508f * 3.84e7f, 3.7320508f,
         2000.0f / 1999.0f, -2000.0f / 1999.0f, 1.0f, 0.0f},
        {"orthographic 800 x 600", false, 1024, 768, g_fFOV, 1.0f, 2000.0f, bCVector(800, 600, 1), Elements, 0.0025f,
         1.0f / 300.0f, 1.0f / 1999.0f, 0.0f, 0.0f, 1.0f},
        {"orthographic, scale x 0", false, 1024, 768, g_fFOV, 1.0f, 2000.0f, bCVector(0, 600, 1), Unchanged, 0, 0, 0, 0,
         0, 0},
        {"orthographic, scale y 0", false, 1024, 768, g_fFOV, 1.0f, 2000.0f, bCVector(800, 0, 1), Unchanged, 0, 0, 0, 0,
         0, 0},
        {"orthographic, near = far", false, 1024, 768, g_fFOV, 7.0f, 7.0f, bCVector(800, 600, 1), Unchanged, 0, 0, 0, 0,
         0, 0},
    };
    for (SCase const & Case : arrCases)
    {
        // Every case starts from the same valid perspective projection on a 640 by 480 screen, so
        // nothing set by the previous row reaches matBefore. Perspective and scale have to be put
        // back before InitScreen computes the matrix.
        m_pCamera->SetPerspective(true);
        m_pCamera->SetScale(bCVector(1, 1, 1));
        InitScreen(640, 480);
        // Held by value: a reference would follow the recomputation below and the comparison for
        // the Unchanged rows would prove nothing.
        bCMatrix const matBefore = m_pCamera->GetProjectionMatrix();
        m_pCamera->SetPerspective(Case.m_bPerspective);
        m_pCamera->SetScale(Case.m_vecScale);
        m_pCamera->SetDepthBias(3.0f);
        m_pCamera->SetFieldOfView(Case.m_fFoV);
        m_pCamera->SetClipDepth(bCVector2(Case.m_fNear, Case.m_fFar));
        m_pCamera->SetScreen(bCRect(0, 0, Case.m_iWidth, Case.m_iHeight));
        // TSTrue recomputes the matrix from the properties and then forwards it to the graphics
        // camera; with TSFalse the matrix in force is forwarded as it is.
        m_pCamera->UpdateProjection(TSTrue);
        bCMatrix const & matProjection = m_pCamera->GetProjectionMatrix();
        bCMatrix const & matGfx        = m_pCamera->GetGfxCamera()->GetProjectionMatrix();
        bCMatrix const & matBias       = m_pCamera->GetGfxCamera()->GetDepthBiasProjectionMatrix();
        // The single index walks all 16 elements, so an infinity or a NaN from a zero divisor is
        // caught even in an element that the rows do not list. The depth-bias matrix is included
        // because it has a divisor of its own, far minus near.
        for (TSI32 i = 0; i < 16; ++i)
        {
            EXPECT_TRUE(std::isfinite(matProjection[i])) << Case.m_pcName << " element " << i;
            EXPECT_TRUE(std::isfinite(matBias[i])) << Case.m_pcName << " element " << i;
        }
        // Holds for the Unchanged rows as well: the graphics camera must agree with the camera
        // even when nothing new was computed.
        EXPECT_EQ(matGfx, matProjection) << Case.m_pcName;
        if (Case.m_enuExpect == Unchanged)
        {
            EXPECT_EQ(matProjection, matBefore) << Case.m_pcName;
            continue;
        }
        // The tolerance is relative here, since the zero width row expects about 1.43e8, where
        // neighbouring float values lie several units apart and a fixed 1e-5 would be meaningless.
        EXPECT_NEAR(matProjection(0, 0), Case.m_f00, std::fabs(Case.m_f00) * 1e-5f) << Case.m_pcName;
        EXPECT_NEAR(matProjection(1, 1), Case.m_f11, 1e-5f) << Case.m_pcName;
        EXPECT_FLOAT_EQ(matProjection(2, 2), Case.m_f22) << Case.m_pcName;
        EXPECT_FLOAT_EQ(matProjection(3, 2), Case.m_f32) << Case.m_pcName;
        EXPECT_EQ(matProjection(2, 3), Case.m_f23) << Case.m_pcName;
        EXPECT_EQ(matProjection(3, 3), Case.m_f33) << Case.m_pcName;
        if (!Case.m_bPerspective)
        {
            EXPECT_EQ(matBias, matProjection) << Case.m_pcName << ": the bias plays no part";
        }
    }
}

// A projection set by hand is passed on untouched, while its depth-bias twin gets its depth
// elements from the bias and the clip depths. That happens just in perspective, with a bias other
// than 0 and near different from far; otherwise the twin keeps the elements of the matrix that was
// set.
TEST_F(CameraTest, ForwardingTheProjectionDerivesTheDepthBiasUnlessNearEqualsFar)
{
    struct SCase
    {
        char const * m_pcName;
        bool         m_bPerspective;
        TSF32        m_fBias, m_fNear, m_fFar;
        TSF32        m_f22, m_f32; // of the depth-bias projection
    } const arrCases[] = {
        {"bias 10", true, 10.0f, 1.0f, 2000.0f, 2010.0f / 1999.0f, -11.0f * 2010.0f / 1999.0f},
        {"no bias", true, 0.0f, 1.0f, 2000.0f, 7.0f, 8.0f},
        {"orthographic", false, 10.0f, 1.0f, 2000.0f, 7.0f, 8.0f},
        {"near = far", true, 10.0f, 5.0f, 5.0f, 7.0f, 8.0f},
    };
    for (SCase const & Case : arrCases)
    {
        m_pCamera->SetPerspective(true);
        InitScreen(640, 480);
        // 7 and 8 are markers that no clip depth in the table produces, so the checks can tell
        // copied elements from derived ones.
        bCMatrix matSet = Identity();
        matSet(2, 2)    = 7.0f;
        matSet(3, 2)    = 8.0f;
        // Set after InitScreen, which would overwrite it with a computed projection.
        m_pCamera->SetProjectionMatrix(matSet);
        m_pCamera->SetPerspective(Case.m_bPerspective);
        m_pCamera->SetDepthBias(Case.m_fBias);
        m_pCamera->SetClipDepth(bCVector2(Case.m_fNear, Case.m_fFar));
        // TSFalse forwards without recomputing; TSTrue would replace matSet and its markers.
        m_pCamera->UpdateProjection(TSFalse);
        eCGfxCamera const & Gfx = *m_pCamera->GetGfxCamera();
        EXPECT_EQ(m_pCamera->GetProjectionMatrix(), matSet) << Case.m_pcName;
        EXPECT_EQ(Gfx.GetProjectionMatrix(), matSet) << Case.m_pcName;
        EXPECT_FLOAT_EQ(Gfx.GetDepthBiasProjectionMatrix()(2, 2), Case.m_f22) << Case.m_pcName;
        EXPECT_FLOAT_EQ(Gfx.GetDepthBiasProjectionMatrix()(3, 2), Case.m_f32) << Case.m_pcName;
    }
}

// Checks LookAt twice over: by the angles it stores, and by the view matrix built from them, which
// must put the eye at the origin and the target straight ahead at its true distance.
TEST_F(CameraTest, TheViewMatrixTurnsTheLookedAtPointOntoTheDepthAxis)
{
    InitScreen(640, 480);
    struct SCase
    {
        char const * m_pcName;
        // The target is an offset from the eye. For (30, 40, 0) the distance is 50, so the pitch
        // is asin(40 / 50) = asin(0.8) and the yaw is π/2, as for a target along +x. Rotation x is
        // pitch, y is yaw and z is roll.
        bCVector     m_vecTarget;
        bCVector     m_vecRotation;
    } const arrCases[] = {
        {"along +x", bCVector(100, 0, 0), bCVector(0, g_fHalfPi, 0)},
        {"along -x", bCVector(-100, 0, 0), bCVector(0, -g_fHalfPi, 0)},
        {"along +z", bCVector(0, 0, 100), bCVector(0, 0, 0)},
        {"up and to the side", bCVector(30, 40, 0), bCVector(std::asin(0.8f), g_fHalfPi, 0)},
    };
    bCVector const vecEye(10.0f, 20.0f, 30.0f);
    for (SCase const & Case : arrCases)
    {
        m_pCamera->SetPosition(vecEye);
        // A rotation that no case expects, so a component LookAt fails to write, the roll
        // included, shows up.
        m_pCamera->SetRotation(bCVector(1, 1, 1));
        bCVector const vecTarget = vecEye + Case.m_vecTarget;
        m_pCamera->LookAt(vecTarget);
        ExpectVector(m_pCamera->GetRotation(), Case.m_vecRotation, 1e-5f, Case.m_pcName);
        // Builds the view matrix from position and rotation and hands it to the graphics camera;
        // it has to run before either matrix is read.
        m_pCamera->UpdateViewport(TSTrue);
        EXPECT_EQ(m_pCamera->GetGfxCamera()->GetViewMatrix(), m_pCamera->GetViewMatrix()) << Case.m_pcName;
        TSF32 const fDistance = Case.m_vecTarget.GetMagnitude();
        ExpectVector(vecTarget.GetTransformed(m_pCamera->GetViewMatrix()), bCVector(0, 0, fDistance), 1e-3f,
                     Case.m_pcName);
        ExpectVector(vecEye.GetTransformed(m_pCamera->GetViewMatrix()), bCVector(0, 0, 0), 1e-3f, Case.m_pcName);
    }

    // Straight below: pitch -π/2, roll 0.
    m_pCamera->LookAt(vecEye - bCVector(0, 50, 0));
    // The yaw is not checked, as a vertical direction has no heading of its own.
    EXPECT_NEAR(m_pCamera->GetRotation().GetX(), -g_fHalfPi, 1e-5f);
    EXPECT_EQ(m_pCamera->GetRotation().GetZ(), 0.0f);
    // Its own position: nothing turns.
    m_pCamera->SetRotation(bCVector(0.1f, 0.2f, 0.3f));
    m_pCamera->LookAt(vecEye);
    // Compared exactly: with a zero distance there is no direction, and the rotation must stay as
    // it was, not merely close to it.
    EXPECT_EQ(m_pCamera->GetRotation(), bCVector(0.1f, 0.2f, 0.3f));
}

// The same scale has two roles. In perspective it multiplies view coordinates; in orthographic
// mode it sizes the projection volume instead and must not enter the view matrix a second time.
TEST_F(CameraTest, ScaleDoublesViewCoordinatesInPerspectiveOnly)
{
    InitScreen(640, 480);
    m_pCamera->SetPosition(bCVector(5, 6, 7));
    m_pCamera->SetRotation(bCVector(0.3f, -0.7f, 0.2f));
    bCVector const vecPoint(100, -50, 400);
    m_pCamera->UpdateViewport(TSTrue);
    // The reference result is taken at scale 1, the value a camera is created with.
    bCVector const vecPlain = vecPoint.GetTransformed(m_pCamera->GetViewMatrix());

    m_pCamera->SetScale(bCVector(2, 2, 2));
    m_pCamera->UpdateViewport(TSTrue);
    bCVector vecDoubled = vecPlain;
    vecDoubled *= 2.0f;
    ExpectVector(vecPoint.GetTransformed(m_pCamera->GetViewMatrix()), vecDoubled, 1e-2f, "perspective");

    // The scale stays at 2 here, so getting the plain coordinates back shows that the mode alone
    // decides whether it counts.
    m_pCamera->TogglePerspectiveOrthogonal();
    EXPECT_TRUE(m_pCamera->IsOrthogonal());
    m_pCamera->UpdateViewport(TSTrue);
    ExpectVector(vecPoint.GetTransformed(m_pCamera->GetViewMatrix()), vecPlain, 1e-3f, "orthographic");
}

TEST_F(CameraTest, MovementFollowsTheViewAxesWithoutRecomputing)
{
    InitScreen(640, 480);
    m_pCamera->UpdateViewport(TSTrue); // rotation 0: the view's columns are the world axes
    bCMatrix const matView = m_pCamera->GetViewMatrix();

    m_pCamera->Move(bCVector(1, 2, 3));
    // Move takes x and y as they are and runs against the view's z axis: a step of 3 leads from 0
    // to -3.
    EXPECT_EQ(m_pCamera->GetPosition(), bCVector(1, 2, -3));
    m_pCamera->MoveLocal(bCVector(10, 20, 30)); // sideways -x, height -y, forward -z
    // From (1, 2, -3) the step gives 1 - 10 = -9, 2 - 20 = -18 and -3 - 30 = -33.
    EXPECT_EQ(m_pCamera->GetPosition(), bCVector(-9, -18, -33));
    EXPECT_EQ(m_pCamera->GetViewMatrix(), matView) << "nothing is recomputed";

    m_pCamera->SetRotation(bCVector(0, 0, 0));
    m_pCamera->RotateAngularRel(bCVector(0.1f, 0.2f, 0.3f));
    // The first argument turns about y and the second about x, so (0.1, 0.2, 0.3) arrives as (0.2,
    // 0.1, 0.3). RotateAngularAbs below swaps its arguments in the same way.
    ExpectVector(m_pCamera->GetRotation(), bCVector(0.2f, 0.1f, 0.3f), 1e-6f, "relative");
    m_pCamera->RotateHeigth(1.0f);
    m_pCamera->RotateSideways(2.0f);
    m_pCamera->Roll(3.0f);
    // Each call adds to one component: height to x, 0.2 + 1; sideways to y, 0.1 + 2; roll to z,
    // 0.3 + 3.
    ExpectVector(m_pCamera->GetRotation(), bCVector(1.2f, 2.1f, 3.3f), 1e-6f, "single axes");
    m_pCamera->RotateAngularAbs(bCVector(4, 5, 6));
    EXPECT_EQ(m_pCamera->GetRotation(), bCVector(5, 4, 6));

    // Forward keeping the height: the step's y is dropped, and a step
    // straight up or down does not move at all.
    bCMatrix matTilted = Identity();
    // The forward step follows the negated third column. With (0, 0.6, -0.8) a distance of 10
    // gives (0, -6, 8).
    matTilted(1, 2)    = 0.6f;
    matTilted(2, 2)    = -0.8f;
    m_pCamera->SetViewMatrix(matTilted);
    m_pCamera->SetPosition(bCVector(0, 0, 0));
    m_pCamera->MoveForward(10.0f, TSTrue);
    // Once y is dropped the step is not stretched back to its full length, so the camera advances
    // 8 and not 10.
    EXPECT_EQ(m_pCamera->GetPosition(), bCVector(0, 0, 8));
    m_pCamera->MoveForward(10.0f, TSFalse);
    // Without the height lock the full step is added: (0, 0, 8) + (0, -6, 8).
    EXPECT_EQ(m_pCamera->GetPosition(), bCVector(0, -6, 16));
    bCMatrix matVertical = Identity();
    matVertical(1, 2)    = -1.0f;
    matVertical(2, 2)    = 0.0f;
    m_pCamera->SetViewMatrix(matVertical);
    m_pCamera->MoveForward(1.0f, TSTrue);
    // The step here is (0, 1, 0). Dropping its y leaves a zero vector, which cannot be normalised,
    // so the position must come through unchanged.
    EXPECT_EQ(m_pCamera->GetPosition(), bCVector(0, -6, 16));
}

TEST_F(CameraTest, ScreenAndWorldConversionsMeetAtTheCentre)
{
    InitScreen(800, 600);
    m_pCamera->SetPosition(bCVector(100, 50, -300));
    m_pCamera->LookAt(bCVector(100, 50, 0));
    m_pCamera->UpdateViewport(TSTrue);

    // A point ahead lands on the centre pixel.
    bCVector vecScreen(100, 50, 500);
    // The conversions overwrite their argument, so later checks use copies or fresh vectors.
    m_pCamera->WorldToScreen(vecScreen);
    EXPECT_NEAR(vecScreen.GetX(), 400.0f, 1e-3f);
    EXPECT_NEAR(vecScreen.GetY(), 300.0f, 1e-3f);
    bCVector const vecThroughMatrix = bCVector(100, 50, 500).GetTransformed(m_pCamera->GetWorldToScreenMatrix());
    // The matrix and the direct call are two routes to one result and must agree in depth as well
    // as in x and y.
    ExpectVector(vecThroughMatrix, vecScreen, 1e-3f, "matrix");
    ExpectVector(vecScreen.GetTransformed(m_pCamera->GetScreenToWorldMatrix()), bCVector(100, 50, 500), 0.5f, "back");

    // A point to the right and above: screen x grows, screen y shrinks.
    bCVector vecOff(150, 80, 500);
    m_pCamera->WorldToScreen(vecOff);
    EXPECT_GT(vecOff.GetX(), 400.0f);
    EXPECT_LT(vecOff.GetY(), 300.0f);

    // View and screen, relative to the centre, are inverses.
    bCVector vecView(30, -20, 200);
    bCVector vecCentred = vecView;
    m_pCamera->ViewToScreen(vecCentred);
    m_pCamera->ScreenToView(vecCentred);
    ExpectVector(vecCentred, vecView, 0.05f, "view round trip");

    // The ray through the centre pixel runs along the camera's forward axis.
    bCRay Ray;
    ASSERT_TRUE(m_pCamera->PointToRay(bCPoint(400, 300), Ray));
    // The inverse of the view matrix leads from view to world space, so its z axis is the camera's
    // forward direction in the world. It is normalised because a perspective scale would change
    // its length.
    bCMatrix const matInverse = m_pCamera->GetViewMatrix().GetInverted();
    bCVector       vecForward = matInverse.GetZAxis();
    vecForward.Normalize();
    ExpectVector(Ray.GetDirection(), vecForward, 1e-5f, "direction");
    // The ray begins at the eye itself, not on the near plane one unit ahead.
    ExpectVector(Ray.GetOrigin(), bCVector(100, 50, -300), 1e-3f, "origin");
    bCUnitedRay United;
    ASSERT_TRUE(m_pCamera->PointToRay(bCPoint(400, 300), United));
    ExpectVector(United.GetDirection(), vecForward, 1e-5f, "united direction");
}

TEST_F(CameraTest, AnEmptyScreenLeavesConversionsAndRaysUnchanged)
{
    struct SCase
    {
        char const * m_pcName;
        TSI32        m_iWidth, m_iHeight;
    } const arrCases[] = {{"width 0", 0, 480}, {"height 0", 640, 0}, {"both 0", 0, 0}};
    for (SCase const & Case : arrCases)
    {
        InitScreen(640, 480);
        // The screen is emptied after a valid Init, so the camera's matrices are still usable and
        // the zero size is the sole reason for a conversion to give up.
        m_pCamera->SetScreen(bCRect(0, 0, Case.m_iWidth, Case.m_iHeight));
        bCVector const vecPoint(12, 34, 56);
        bCVector       vecView = vecPoint;
        m_pCamera->ScreenToView(vecView);
        EXPECT_EQ(vecView, vecPoint) << Case.m_pcName;
        bCVector vecWorld = vecPoint;
        m_pCamera->ScreenToWorld(vecWorld);
        EXPECT_EQ(vecWorld, vecPoint) << Case.m_pcName;

        // The ray is built from two points, so its direction is (0, 0, 1). PointToRay must return
        // false and leave both parts of the caller's ray alone.
        bCRay Ray(bCVector(1, 2, 3), bCVector(1, 2, 4));
        EXPECT_FALSE(m_pCamera->PointToRay(bCPoint(5, 5), Ray)) << Case.m_pcName;
        EXPECT_EQ(Ray.GetOrigin(), bCVector(1, 2, 3)) << Case.m_pcName;
        EXPECT_EQ(Ray.GetDirection(), bCVector(0, 0, 1)) << Case.m_pcName;

        bCFrustum       Frustum(bCBox(bCVector(-1, -1, -1), bCVector(1, 1, 1)));
        bCFrustum const Before = Frustum;
        EXPECT_FALSE(m_pCamera->RectToFrustum(bCRect(0, 0, 10, 10), Frustum)) << Case.m_pcName;
        // Comparing the raw bytes covers all planes at once and notices even the smallest write
        // into the caller's frustum.
        EXPECT_EQ(std::memcmp(&Frustum, &Before, sizeof(bCFrustum)), 0) << Case.m_pcName;
    }
}

TEST_F(CameraTest, TheFrustumOfARectangleHasItsPlanesInOrder)
{
    InitScreen(800, 600);
    // Changed after InitScreen, so UpdateProjection has to run again before the frustum is taken.
    m_pCamera->SetClipDepth(bCVector2(10.0f, 1000.0f));
    m_pCamera->SetPosition(bCVector(0, 0, 0));
    m_pCamera->LookAt(bCVector(0, 0, 100));
    m_pCamera->UpdateProjection(TSTrue);
    m_pCamera->UpdateViewport(TSTrue);
    bCFrustum Frustum;
    ASSERT_TRUE(m_pCamera->RectToFrustum(bCRect(0, 0, 800, 600), Frustum));

    // A point inside, then points beyond each face: each lies on the other
    // side of exactly the plane of that face.
    bCVector const vecInside(0, 0, 500);
    // The test does not presume which side of a plane counts as inside. It takes the sign from
    // plane 0, and the loop then requires the other planes to face the same way.
    TSF32 const    fSide = Frustum.AccessClippingPlane(0).ClassifyPoint(vecInside) >= 0.0f ? 1.0f : -1.0f;
    for (TSI32 i = 0; i < 6; ++i)
        EXPECT_GT(Frustum.AccessClippingPlane(i).ClassifyPoint(vecInside) * fSide, 0.0f) << "plane " << i;
    struct SFace
    {
        // Each point breaks exactly one limit. Distances 5 and 1500 fall outside 10 to 1000, while
        // 500 lies within; pixels -200 and 1000 lie outside 0 to 800. Screen y grows downwards, so
        // 900 is below the bottom edge and -300 above the top.
        char const * m_pcName;
        TSI32        m_iPlane;
        bCPoint      m_Pixel;
        TSF32        m_fDistance;
    } const arrFaces[] = {
        {"near", 0, bCPoint(400, 300), 5.0f},     {"far", 1, bCPoint(400, 300), 1500.0f},
        {"left", 2, bCPoint(-200, 300), 500.0f},  {"right", 3, bCPoint(1000, 300), 500.0f},
        {"bottom", 4, bCPoint(400, 900), 500.0f}, {"top", 5, bCPoint(400, -300), 500.0f},
    };
    for (SFace const & Face : arrFaces)
    {
        bCRay Ray;
        // Pixels off the screen are accepted too, which is what makes points beyond the side
        // planes reachable.
        ASSERT_TRUE(m_pCamera->PointToRay(Face.m_Pixel, Ray));
        bCVector vecStep = Ray.GetDirection();
        vecStep *= Face.m_fDistance;
        bCVector const vecOutside = Ray.GetOrigin() + vecStep;
        // The expected value is true for every plane but the face's own, so a swapped pair such as
        // left and right fails on both.
        for (TSI32 i = 0; i < 6; ++i)
            EXPECT_EQ(Frustum.AccessClippingPlane(i).ClassifyPoint(vecOutside) * fSide > 0.0f, i != Face.m_iPlane)
                << Face.m_pcName << ", plane " << i;
    }
}

TEST_F(CameraTest, GoToEntityPlacesTheCameraInFrontOfIt)
{
    eCDynamicEntity * pEntity = new eCDynamicEntity;
    pEntity->Create();
    bCMatrix matWorld;
    matWorld.SetToTranslation(bCVector(1000, 0, 0));
    pEntity->SetWorldMatrix(matWorld);
    m_pCamera->GoToEntity(*pEntity);
    // The camera stands 200 units along +z from the entity's origin and is turned by π about y, so
    // that it looks back at it.
    EXPECT_EQ(m_pCamera->GetPosition(), bCVector(1000, 0, 200));
    ExpectVector(m_pCamera->GetRotation(), bCVector(0, g_fPI, 0), 0.0f, "rotation");

    // With a valid local boundary its centre is added.
    pEntity->SetLocalNodeBoundary(bCBox(bCVector(0, 0, 0), bCVector(20, 40, 60)));
    m_pCamera->GoToEntity(*pEntity);
    // The box from (0, 0, 0) to (20, 40, 60) has its centre at (10, 20, 30), which is added to
    // (1000, 0, 200). The distance of 200 does not grow with the box.
    EXPECT_EQ(m_pCamera->GetPosition(), bCVector(1010, 20, 230));
    pEntity->ReleaseReference();
}

TEST_F(CameraTest, ShadowMapsAndSingleEntitiesRenderThroughThisCameraAndRestoreTheCurrentOne)
{
    eCCameraBase * pCurrent = static_cast<eCCameraBase *>(eCCameraBase::CreateObject());
    m_App.SetCurrentCamera(pCurrent);
    // Read after pCurrent has become the current camera, so a reference the application may hold
    // is part of the baseline. Equal counts at the end show that swapping cameras neither leaks
    // nor drops a reference.
    TSU32 const u32Current = pCurrent->GetReferenceCount();
    TSU32 const u32Camera  = m_pCamera->GetReferenceCount();
    m_pCamera->RenderShadowMap(nullptr);
    EXPECT_EQ(m_App.GetCurrentCamera(), pCurrent);
    m_pCamera->RenderEntity(nullptr);
    EXPECT_EQ(m_App.GetCurrentCamera(), pCurrent);
    EXPECT_EQ(pCurrent->GetReferenceCount(), u32Current);
    EXPECT_EQ(m_pCamera->GetReferenceCount(), u32Camera);
    // Both application slots are cleared before the last release, so the application is not left
    // pointing at a camera that is gone.
    m_App.SetCurrentCamera(nullptr);
    m_App.SetMainCamera(nullptr);
    pCurrent->ReleaseReference();
}

TEST_F(CameraTest, CopiesTakePropertiesAndWindowButNotTheGraphicsCamera)
{
    HWND const hWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x42));
    // After this the source camera has a graphics camera, which gives the null checks on the
    // copies their meaning.
    ASSERT_EQ(m_pCamera->Init(hWindow, 1.0f, 2.0f, 3000.0f), bEResult_Ok);
    m_pCamera->SetPosition(bCVector(1, 2, 3));
    m_pCamera->SetFocalRange(bCVector(4, 5, 6));
    bCMatrix matAudio = Identity();
    matAudio(3, 0)    = 9.0f;
    m_pCamera->SetAudioListenerSpace(matAudio);

    // The copies live on the stack and end with the test body, before TearDown takes the engine
    // components down.
    eCCameraBase Copy(*m_pCamera);
    EXPECT_EQ(Copy.GetPosition(), bCVector(1, 2, 3));
    EXPECT_EQ(Copy.GetFocalRange(), bCVector(4, 5, 6));
    EXPECT_EQ(Copy.GetClipDepth(), bCVector2(2.0f, 3000.0f));
    EXPECT_EQ(Copy.GetTargetWindow(), hWindow);
    EXPECT_EQ(Copy.GetGfxCamera(), nullptr);

    eCCameraBase Assigned;
    Assigned = *m_pCamera;
    EXPECT_EQ(Assigned.GetAudioListenerSpace(), matAudio);
    EXPECT_EQ(Assigned.GetTargetWindow(), hWindow);
    EXPECT_EQ(Assigned.GetGfxCamera(), nullptr);
}

// ---------------------------------------------------------------------------
// On a device
// ---------------------------------------------------------------------------

namespace
{
    // Combines the device of the base fixture with the engine components and the mixer. It makes
    // no camera of its own, so a test has to destroy the one it creates before TearDown gives the
    // device back.
    class CameraDeviceTest : public GfxObjectTest
    {
    protected:
        void SetUp() override
        {
            GfxObjectTest::SetUp();
            m_Components.CreateEngineComponents();
            eCTestApplication::SetInitialised(TSTrue);
            ASSERT_NE(eCGfxAdmin::GetInstance(), nullptr);
            // The camera sets its viewport through the admin's mixer.
            ASSERT_EQ(eCGfxAdmin::GetInstance()->GetAccessToMixer().Create(), bEResult_Ok);
        }
        void TearDown() override
        {
            // The mixer goes first, while both the admin that holds it and the device are still
            // there.
            eCGfxAdmin::GetInstance()->GetAccessToMixer().Destroy();
            eCTestApplication::SetInitialised(TSFalse);
            GfxObjectTest::TearDown();
            // The graphics module goes once the test's device is given back.
            m_Components.Destroy();
        }
        eCTestApplication   m_App;
        eCStartupComponents m_Components;
    };
} // namespace

TEST_F(CameraDeviceTest, ExecutingTheCameraSetsItsScreenAsTheViewportWithDepthZeroToOne)
{
    // Inside the device's 64 x 32 back buffer.
    eCCameraBase * pCamera = static_cast<eCCameraBase *>(eCCameraBase::CreateObject());
    ASSERT_EQ(pCamera->Init(bCRect(10, 4, 58, 30), g_fFOV, 1.0f, 100.0f), bEResult_Ok);
    // A viewport that differs from the expected one in its rectangle and both depths, so none of
    // the checks can pass on leftover state.
    eCGfxShared::eSGfxViewport Viewport{bCRect(0, 0, 1, 1), 0.25f, 0.5f};
    ASSERT_EQ(m_pDevice->SetViewport(Viewport), bEResult_Ok);
    pCamera->UpdateViewport(TSTrue);
    // Sends the viewport and then the view and projection to the device; UpdateViewport has to
    // come first so that the graphics camera holds current matrices.
    pCamera->ExecuteGfxCamera();
    eCGfxShared::eSGfxViewport After{};
    ASSERT_EQ(m_pDevice->GetViewport(After), bEResult_Ok);
    EXPECT_EQ(After.m_Rect.GetLeft(), 10);
    EXPECT_EQ(After.m_Rect.GetTop(), 4);
    EXPECT_EQ(After.m_Rect.GetRight(), 58);
    EXPECT_EQ(After.m_Rect.GetBottom(), 30);
    EXPECT_EQ(After.m_fMinZ, 0.0f);
    EXPECT_EQ(After.m_fMaxZ, 1.0f);
    // The graphics camera went to the device.
    EXPECT_EQ(m_pDevice->m_arrCalls.back(), "ViewProjection");
    pCamera->Destroy();
    pCamera->ReleaseReference();
}

namespace
{
    // A camera that lists the property writes it was told of.
    class eCRecordingCamera : public eCCameraBase
    {
    public:
        TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            // The name is copied into a string, so the list does not depend on how long the
            // caller's text lives. Passing the call on keeps the base class behaviour and its
            // return value intact.
            m_arrEntered.push_back(a_pcName);
            return eCCameraBase::OnNotifyPropertyValueChangedEnterEx(a_pcName, a_bFromStream);
        }
        TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            // Counting is enough here: the names are checked on entry, and the count shows whether
            // each entry was matched by an exit.
            ++m_iExited;
            return eCCameraBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
        }
        std::vector<std::string> m_arrEntered;
        TSI32                    m_iExited = 0;
    };
} // namespace

TEST_F(CameraTest, OwnersHearOfSetsButNotOfMovesAndComputations)
{
    eCDynamicEntity * pEntity = new eCDynamicEntity;
    pEntity->Create();
    struct SCase
    {
        char const *                        m_pcName;
        std::function<void(eCCameraBase &)> m_fnDo;
        // The names in the order in which they are announced; an empty list means that the call
        // has to stay silent. Init announces five properties but not the projection matrix it
        // computes, and RotateAngularAbs announces the rotation while RotateAngularRel does not.
        std::vector<std::string>            m_arrNotified;
    } const arrCases[] = {
        {"SetPosition", [](eCCameraBase & a_Camera) { a_Camera.SetPosition(bCVector(1, 2, 3)); }, {"Position"}},
        {"RotateAngularAbs",
         [](eCCameraBase & a_Camera) { a_Camera.RotateAngularAbs(bCVector(1, 2, 3)); },
         {"Rotation"}},
        {"GoToEntity", [pEntity](eCCameraBase & a_Camera) { a_Camera.GoToEntity(*pEntity); }, {"Position", "Rotation"}},
        {"Init",
         [](eCCameraBase & a_Camera) { a_Camera.Init(bCRect(0, 0, 64, 32), 1.0f, 1.0f, 10.0f); },
         {"Screen", "FieldOfView", "ClipDepth", "AspectRatio", "ClipProjection"}},
        {"UpdateViewport", [](eCCameraBase & a_Camera) { a_Camera.UpdateViewport(TSTrue); }, {}},
        {"RotateAngularRel", [](eCCameraBase & a_Camera) { a_Camera.RotateAngularRel(bCVector(1, 2, 3)); }, {}},
        {"Move", [](eCCameraBase & a_Camera) { a_Camera.MoveLocal(bCVector(1, 2, 3)); }, {}},
        {"LookAt", [](eCCameraBase & a_Camera) { a_Camera.LookAt(bCVector(100, 0, 0)); }, {}},
        {"Toggle", [](eCCameraBase & a_Camera) { a_Camera.TogglePerspectiveOrthogonal(); }, {}},
    };
    for (SCase const & Case : arrCases)
    {
        eCRecordingCamera * pCamera = new eCRecordingCamera;
        // Made with new and not through CreateObject, which would yield a plain eCCameraBase, so
        // the property type is bound by hand.
        pCamera->BindPOType();
        pCamera->Init(bCRect(0, 0, 64, 32), 1.0f, 1.0f, 10.0f);
        // Init itself announces properties, so both records are emptied before the call under
        // test.
        pCamera->m_arrEntered.clear();
        pCamera->m_iExited = 0;
        Case.m_fnDo(*pCamera);
        EXPECT_EQ(pCamera->m_arrEntered, Case.m_arrNotified) << Case.m_pcName;
        EXPECT_EQ(pCamera->m_iExited, static_cast<TSI32>(Case.m_arrNotified.size())) << Case.m_pcName;
        pCamera->Destroy();
        pCamera->ReleaseReference();
    }
    pEntity->ReleaseReference();
}

TEST_F(CameraTest, ACameraStreamsItsPropertiesFollowedByItsOwnVersion)
{
    InitScreen(640, 480);
    m_pCamera->SetPosition(bCVector(1, 2, 3));
    m_pCamera->SetFieldOfView(0.7853982f);
    m_pCamera->SetDepthBias(2.5f);
    // The view matrix is streamed as a property, so it is brought up to date before writing; the
    // camera that is read back must show the same matrix without computing it.
    m_pCamera->UpdateViewport(TSTrue);
    bCMemoryStream Stream;
    *m_pCamera >> Stream;
    TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
    // Guards the index below: with fewer than two bytes, u32Size - 2 would wrap around to a huge
    // unsigned number.
    ASSERT_GE(u32Size, 2u);
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    TSU8 const * pBytes = Stream.GetBuffer(u32Size);
    // The last two bytes are the version 1 as a 16-bit number with the low byte first, matching
    // what GetVersion returns.
    EXPECT_EQ(pBytes[u32Size - 2], 1);
    EXPECT_EQ(pBytes[u32Size - 1], 0);

    // Rewound again so that reading starts at the first byte, wherever fetching the buffer left
    // the position.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    eCCameraBase * pRead = static_cast<eCCameraBase *>(eCCameraBase::CreateObject());
    *pRead << Stream;
    EXPECT_FALSE(Stream.IsFailed());
    EXPECT_EQ(pRead->GetPosition(), bCVector(1, 2, 3));
    EXPECT_EQ(pRead->GetFieldOfView(), 0.7853982f);
    EXPECT_EQ(pRead->GetDepthBias(), 2.5f);
    EXPECT_EQ(pRead->GetViewMatrix(), m_pCamera->GetViewMatrix());
    EXPECT_EQ(pRead->GetScreen().GetRight(), 640);
    pRead->ReleaseReference();
}

TEST_F(CameraTest, InitialValuesComeFromTheApplicationsCurrentCamera)
{
    eCCameraBase * pCurrent = static_cast<eCCameraBase *>(eCCameraBase::CreateObject());
    HWND const     hWindow  = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x99));
    ASSERT_EQ(pCurrent->Init(hWindow, 0.9f, 3.0f, 300.0f), bEResult_Ok);
    pCurrent->SetDepthBias(4.0f);
    m_App.SetCurrentCamera(pCurrent);
    m_pCamera->UpdateInitialValuesFromApp();
    EXPECT_EQ(m_pCamera->GetTargetWindow(), hWindow);
    EXPECT_EQ(m_pCamera->GetFieldOfView(), 0.9f);
    // Both depths come from the current camera here. The database test further down sets no
    // current camera, and there the far distance is the template's.
    EXPECT_EQ(m_pCamera->GetClipDepth(), bCVector2(3.0f, 300.0f));
    EXPECT_EQ(m_pCamera->GetDepthBias(), 4.0f);
    // This camera has had no Init call, so the graphics camera must have been made while the
    // values were taken over.
    EXPECT_NE(m_pCamera->GetGfxCamera(), nullptr);
    m_App.SetCurrentCamera(nullptr);
    m_App.SetMainCamera(nullptr);
    pCurrent->Destroy();
    pCurrent->ReleaseReference();
}

// Each camera owns its database, bound to it from Create to Destroy. An
// assignment takes the other camera's switches but keeps its own binding;
// taking the application's values refreshes the switches from the
// render-system admin's template, far clip distance included.
TEST_F(CameraTest, TheDatabaseStaysTheCamerasOwnAndTakesSwitchesFromTheOtherCameraOrTheApplication)
{
    eCCameraBase * pOther                                  = static_cast<eCCameraBase *>(eCCameraBase::CreateObject());
    // Values unlike the ones checked after the refresh below, so each step of the test leaves a
    // visible trace.
    pOther->GetFrustumDatabase().GetCaps().BoundingBoxMode = 2;
    pOther->GetFrustumDatabase().GetCaps().ShowChildLinks  = true;
    *m_pCamera                                             = *pOther;
    EXPECT_EQ(m_pCamera->GetFrustumDatabase().GetCaps().BoundingBoxMode, 2u);
    EXPECT_TRUE(m_pCamera->GetFrustumDatabase().GetCaps().ShowChildLinks);
    // Copying the binding along with the switches would make this database point at pOther, which
    // is destroyed a few lines below.
    EXPECT_EQ(m_pCamera->GetFrustumDatabase().GetCamera(), m_pCamera);
    EXPECT_EQ(pOther->GetFrustumDatabase().GetCamera(), pOther);
    pOther->Destroy();
    pOther->ReleaseReference();

    // A reference to the shared template, so the writes below change what the camera will read;
    // Saved is a copy by value.
    eSCaps &     Template    = eCRenderSystemAdmin::GetInstance()->GetFrustumDatabaseCapsTemplate();
    eSCaps const Saved       = Template;
    Template.BoundingBoxMode = 1;
    Template.FarClipDistance = 4321.0f;
    m_pCamera->UpdateInitialValuesFromApp();
    EXPECT_EQ(m_pCamera->GetFrustumDatabase().GetCaps().BoundingBoxMode, 1u);
    // The switch was true after the assignment, so false here shows that the refresh replaces it
    // along with the mode.
    EXPECT_FALSE(m_pCamera->GetFrustumDatabase().GetCaps().ShowChildLinks);
    EXPECT_EQ(m_pCamera->GetClipDepth().GetY(), 4321.0f);
    // The checks above are EXPECTs, which do not leave the function when they fail, so the
    // template is put back in that case too.
    Template = Saved;
}
