// The sky's environment cube map: five faces over five calls once the
// interval has passed, the face below never drawn, the step shared by all
// sky domes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/components/environment/ts_skydome_ps.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "tests/engine/ts_gfxadmintesting.h"

namespace
{
    class SkyCubemap : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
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
            Desc.m_enuPool         = eCGfxShared::eEPoolType_Default;
            eCGfxImageData * pCube = new eCGfxImageData;
            EXPECT_EQ(pCube->Create(Desc), bEResult_Ok);
            return pCube;
        }
    };
} // namespace

TEST_F(SkyCubemap, FiveFacesInFiveCallsThenNoneUntilTheIntervalHasPassed)
{
    eCSkydome_PS *   pSky  = static_cast<eCSkydome_PS *>(eCSkydome_PS::CreateObject());
    eCGfxImageData * pCube = NewCube();
    EXPECT_FALSE(pSky->StepSkydomeEnvCubemap(nullptr, 0.1f)) << "no image";

    struct Case
    {
        TSF32 m_fFrameTime;
        TSI32 m_iStep; // after the call
        TSI32 m_iFace;
    };
    // The clock starts above the interval: the first call starts a cycle.
    Case const arrCases[] = {
        {0.1f, 1, 0},  {0.1f, 2, 1},  {0.1f, 3, 2}, {0.1f, 4, 4}, {0.1f, 0, 5},
        {5.0f, 0, -1}, {5.0f, 0, -1}, {0.1f, 1, 0}, {0.1f, 2, 1},
    };
    TSI32 iCall = 0;
    for (Case const & C : arrCases)
    {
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
    TSF32 const      arrRows[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1.001001f, 1}, {0, 0, -1.001001f, 0}};
    for (TSI32 r = 0; r < 4; ++r)
        for (TSI32 c = 0; c < 4; ++c)
            EXPECT_EQ(matProjection.GetElement(r, c), arrRows[r][c]) << r << " " << c;

    // A second sky dome goes on with the shared step.
    eCSkydome_PS * pOther = static_cast<eCSkydome_PS *>(eCSkydome_PS::CreateObject());
    EXPECT_TRUE(pOther->StepSkydomeEnvCubemap(pCube, 0.0f));
    EXPECT_EQ(eCSkydome_PS::GetCubemapStep(), 3);
    EXPECT_EQ(pOther->GetLastCubemapFace(), 2);

    pOther->ReleaseReference();
    pSky->ReleaseReference();
    pCube->ReleaseReference();
}
