// The sky's environment cube map: five faces over five calls once the
// interval has passed, the face below never drawn, the step shared by all
// sky domes; the illumination admin's cube image, refreshed from the world's
// sky dome once a frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/components/environment/ts_skydome_ps.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccubesampler.h"
#include "tests/engine/ts_gfxadmintesting.h"
#include "tests/engine/ts_gfxtesting.h"
#include "ts_geometrytesting.h"

namespace
{
    class SkyCubemap : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            // The cube map step is static and outlives a sky dome, so a cycle left half done by an
            // earlier test would shift the faces expected here.
            eCSkydome_PS::ResetCubemapStep();
        }
        void TearDown() override
        {
            eCSkydome_PS::ResetCubemapStep();
            GfxAdminTest::TearDown();
        }
        // A render-target cube map of 16 texels a side.
        static eCGfxImageData * NewCube()
        {
            eCGfxShared::eSGfxLayersDesc Desc;
            Desc.m_u32Width        = 16;
            Desc.m_u32Height       = 16;
            Desc.m_u8CubeMap       = 1;
            Desc.m_u32MipLevels    = 1;
            Desc.m_u32Usage        = 1; // render target
            Desc.m_enuFormat       = eCGfxShared::eEColorFormat_A8R8G8B8;
            // Direct3D 9 accepts render targets only in the default pool.
            Desc.m_enuPool         = eCGfxShared::eEPoolType_Default;
            eCGfxImageData * pCube = new eCGfxImageData;
            EXPECT_EQ(pCube->Create(Desc), bEResult_Ok);
            // The caller owns the reference that came with new and gives it back with
            // ReleaseReference().
            return pCube;
        }
    };
} // namespace

TEST_F(SkyCubemap, FiveFacesInFiveCallsThenNoneUntilTheIntervalHasPassed)
{
    eCSkydome_PS *   pSky  = static_cast<eCSkydome_PS *>(eCSkydome_PS::CreateObject());
    eCGfxImageData * pCube = NewCube();
    // The refused call must not use up a step: the first row of the table still expects face 0 and
    // step 1.
    EXPECT_FALSE(pSky->StepSkydomeEnvCubemap(nullptr, 0.1f)) << "no image";

    struct Case
    {
        TSF32 m_fFrameTime;
        TSI32 m_iStep; // after the call
        // A negative face means that the call draws nothing and the last face is not compared.
        TSI32 m_iFace;
    };
    // The clock starts above the interval: the first call starts a cycle.
    Case const arrCases[] = {
        {0.1f, 1, 0},  {0.1f, 2, 1},  {0.1f, 3, 2}, {0.1f, 4, 4}, {0.1f, 0, 5},
        {5.0f, 0, -1}, {5.0f, 0, -1}, {0.1f, 1, 0}, {0.1f, 2, 1},
    };
    // Steps 0 to 4 draw faces 0, 1, 2, 4 and 5, and the fifth call sets the step back to 0.
    // Neither call of 5.0 starts a new cycle but the 0.1 after them does, so the waiting time adds
    // up over calls.
    TSI32 iCall = 0;
    for (Case const & C : arrCases)
    {
        // The result is true for the waiting calls as well, so it does not tell whether a face was
        // drawn; the step and the last face do.
        EXPECT_TRUE(pSky->StepSkydomeEnvCubemap(pCube, C.m_fFrameTime)) << iCall;
        EXPECT_EQ(eCSkydome_PS::GetCubemapStep(), C.m_iStep) << iCall;
        if (C.m_iFace >= 0)
        {
            EXPECT_EQ(pSky->GetLastCubemapFace(), C.m_iFace) << iCall;
        }
        ++iCall;
    }
    ASSERT_NE(pSky->GetCubemapCamera(), nullptr);
    bCMatrix const & matProjection = eCSkydome_PS::GetCubemapProjection();
    // A perspective projection with a 90 degree view: the scale of 1 in x and y is the cotangent
    // of 45 degrees, so the faces meet at their edges. The depth terms fit a near plane of 1 and a
    // far plane of 1,000, as 1000 / 999 = 1.001001.
    TSF32 const      arrRows[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1.001001f, 1}, {0, 0, -1.001001f, 0}};
    for (TSI32 r = 0; r < 4; ++r)
        for (TSI32 c = 0; c < 4; ++c)
            EXPECT_EQ(matProjection.GetElement(r, c), arrRows[r][c]) << r << " " << c;

    // A second sky dome goes on with the shared step.
    eCSkydome_PS * pOther = static_cast<eCSkydome_PS *>(eCSkydome_PS::CreateObject());
    // A running cycle needs no time to pass: with a frame time of 0 the step still goes from 2 to
    // 3 and face 2 is drawn.
    EXPECT_TRUE(pOther->StepSkydomeEnvCubemap(pCube, 0.0f));
    EXPECT_EQ(eCSkydome_PS::GetCubemapStep(), 3);
    EXPECT_EQ(pOther->GetLastCubemapFace(), 2);

    pOther->ReleaseReference();
    pSky->ReleaseReference();
    pCube->ReleaseReference();
}

namespace
{
    // The engine's start-up components with a recording device, so that the
    // illumination admin's cube image can be made.
    class SkyCubemapAdmin : public DynamicTest
    {
    protected:
        void SetUp() override
        {
            DynamicTest::SetUp();
            d3d9::ResetSystem();
            m_pDevice = eCRecordingDX9Device::Make();
            ASSERT_NE(m_pDevice, nullptr);
            // The device has to be in place before the test calls PostInitialize(), after which
            // the cube image is expected to have its data.
            eCTestContextAdmin::SetDevice(m_pDevice);
            eCSkydome_PS::ResetCubemapStep();
            m_pResources = eCResourceModule2::GetInstance();
            ASSERT_NE(m_pResources, nullptr);
            ASSERT_EQ(m_pResources->Initialize(), bEResult_Ok);
        }
        void TearDown() override
        {
            // The resource module is shut down while the device is still set, so that what it
            // holds is given back before the device goes.
            if (m_pResources)
                m_pResources->Shutdown();
            eCSkydome_PS::ResetCubemapStep();
            eCTestContextAdmin::SetDevice(nullptr);
            // A count of 0 shows that the fixture held the last reference and that nothing made
            // during the test still keeps the device.
            EXPECT_EQ(m_pDevice->Release(), 0u);
            eCTestDX9Device::sFinit();
            EXPECT_EQ(d3d9::GetLiveObjectCount(), 0u) << "the cube image was given back";
            d3d9::ResetSystem();
            DynamicTest::TearDown();
        }

        eCRecordingDX9Device * m_pDevice    = nullptr;
        eCResourceModule2 *    m_pResources = nullptr;
    };
} // namespace

TEST_F(SkyCubemapAdmin, EachFrameTheWorldSkyDrawsIntoTheAdminCubeImage)
{
    eCIlluminationAdmin * pAdmin = eCIlluminationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    eCIlluminationAdmin & Admin = *pAdmin;
    // The checks below look into the cube image, so a failure here ends the test.
    ASSERT_EQ(Admin.PostInitialize(), bEResult_Ok);

    // The cube image: 128 texels a side, one level, a render target.
    eCImageResource2 * pImage = Admin.GetSkydomeImage();
    ASSERT_NE(pImage, nullptr);
    ASSERT_NE(pImage->GetImageData(), nullptr);
    eCGfxShared::eSGfxLayersDesc Desc;
    ASSERT_EQ(pImage->GetImageData()->GetLayersDescription(Desc), bEResult_Ok);
    EXPECT_EQ(Desc.m_u32Width, 128u);
    EXPECT_EQ(Desc.m_u32Height, 128u);
    EXPECT_EQ(Desc.m_u8CubeMap, 1);
    EXPECT_EQ(Desc.m_u32MipLevels, 1u);
    EXPECT_EQ(Desc.m_u32Usage, 1u);
    EXPECT_EQ(Desc.m_enuFormat, eCGfxShared::eEColorFormat_A8R8G8B8);
    EXPECT_EQ(eCColorSrcSkydomeSampler::GetSkydomeImage(), pImage) << "the shaders sample the same cube";

    // A world without a sky dome: nothing is drawn.
    eCDynamicEntity * pWorld = NewEntity("World_MCP");
    ASSERT_EQ(m_pSceneAdmin->GetEntityByName(bCString("World_MCP")), pWorld);
    // Without a sky dome on the world entity the frame leaves the shared step alone, so the cycle
    // below starts from 0.
    Admin.Process();
    EXPECT_EQ(eCSkydome_PS::GetCubemapStep(), 0);

    eCSkydome_PS * pSky = static_cast<eCSkydome_PS *>(eCSkydome_PS::CreateObject());
    ASSERT_TRUE(pWorld->AddPropertySet(pSky));
    // The world entity keeps the property set alive from here on. pSky is used as a plain pointer
    // until the end, so pWorld must be released after its last use.
    pSky->ReleaseReference();
    ASSERT_EQ(Admin.GetSkydome(), pSky);

    struct SFrame
    {
        char const * m_pcWhat;
        // A plain function pointer, which a lambda converts to only if it captures nothing; the
        // admin is therefore passed in as an argument.
        void (*m_pfnBefore)(eCIlluminationAdmin & a_Admin);
        TSI32 m_iStep; // after the frame
        // Unlike in the first test this is compared after every frame, so frames that draw nothing
        // repeat the 5 of the last face drawn.
        TSI32 m_iFace; // the face last drawn
    };
    auto const   Nothing     = [](eCIlluminationAdmin &) {};
    SFrame const arrFrames[] = {
        {"a new sky starts a cycle at once", Nothing, 1, 0},
        {"second face", Nothing, 2, 1},
        {"third face", Nothing, 3, 2},
        {"the face below is skipped", Nothing, 4, 4},
        {"the cycle ends", Nothing, 0, 5},
        {"nothing until the interval has passed", Nothing, 0, 5},
        {"no image while the device is reset", [](eCIlluminationAdmin & a_Admin) { a_Admin.ResetResources(TSTrue); }, 0,
         5},
    };
    for (SFrame const & Frame : arrFrames)
    {
        Frame.m_pfnBefore(Admin);
        // The admin steps the sky dome at most once for each call, so one row of the table is one
        // frame.
        Admin.Process();
        EXPECT_EQ(eCSkydome_PS::GetCubemapStep(), Frame.m_iStep) << Frame.m_pcWhat;
        EXPECT_EQ(pSky->GetLastCubemapFace(), Frame.m_iFace) << Frame.m_pcWhat;
    }
    // Only the image data is gone; the image resource itself is still there. Direct3D 9 wants
    // default pool resources released before a device reset.
    EXPECT_EQ(Admin.GetSkydomeImage()->GetImageData(), nullptr) << "the reset dropped the cube";

    // The restore makes the cube again, and the refresh goes on with it.
    Admin.RestoreResources(TSTrue);
    // The restore fills the same resource object again, so a pointer to it taken before the reset,
    // such as pImage, remains good.
    ASSERT_EQ(Admin.GetSkydomeImage(), pImage);
    ASSERT_NE(pImage->GetImageData(), nullptr);
    ASSERT_EQ(pImage->GetImageData()->GetLayersDescription(Desc), bEResult_Ok);
    EXPECT_EQ(Desc.m_u8CubeMap, 1);
    // Stepping the sky dome directly lets the test choose the frame time. 11.0 is past the
    // interval in a single call, so a new cycle starts with face 0 in the restored cube.
    EXPECT_EQ(pSky->StepSkydomeEnvCubemap(pImage->GetImageData(), 11.0f), true);
    EXPECT_EQ(pSky->GetLastCubemapFace(), 0);

    // The shutdown has to clear the sampler's static pointer along with the admin's own, or the
    // sampler would go on naming an image that the admin has given up. It also comes before the
    // fixture's count of live device objects, which must be 0.
    Admin.Shutdown();
    EXPECT_EQ(Admin.GetSkydomeImage(), nullptr);
    EXPECT_EQ(eCColorSrcSkydomeSampler::GetSkydomeImage(), nullptr);
    pWorld->ReleaseReference();
}
