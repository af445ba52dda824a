/*
 * Checks the camera, its attached states and the fog: the matrices they derive, what Execute
 * sends, when a repeat is skipped, and what a copy takes over. Results are read from three sides:
 * the device wrapper's list of calls, the raw Direct3D state behind it, and a link object that
 * records what the shader admin is told. These classes keep static state such as the active and
 * master camera, the callback and the optimisation switch, so the fixture resets it around each
 * test. An object has to be created before Execute can reach the device.
 */
#include "engine/components/gfx/ts_gfxcamera.h"
#include "tests/engine/ts_gfxtesting.h"

#include <algorithm>

#include "bedrock/math/ts_vector.h"

namespace
{
    typedef eCGfxShared G;

    // The shader and material admin's side: remembers what it was told.
    class eCTestShaderAdminLink : public eCGfxShaderAdminLink
    {
    public:
        // Stores the bare pointer and takes no reference; the tests compare the addresses and
        // count the entries.
        void SetCamera(eCGfxCamera * a_pCamera) override { m_arrCameras.push_back(a_pCamera); }
        void SetFog(eCGfxFog * a_pFog) override { m_arrFogs.push_back(a_pFog); }

        std::vector<eCGfxCamera *> m_arrCameras;
        std::vector<eCGfxFog *>    m_arrFogs;
    };

    // A global, because the callback is a plain function without arguments and has no other place
    // to count.
    TSU32 g_u32CameraExecutes = 0;
    void  CountCameraExecute()
    {
        ++g_u32CameraExecutes;
    }

    // Puts the offsets into row 3, which fits points multiplied as row vectors: (1, 1, 1) moved by
    // (1, 2, 3) becomes (2, 3, 4).
    bCMatrix Translation(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
    {
        bCMatrix matResult;
        matResult.SetIdentity();
        matResult(3, 0) = a_fX;
        matResult(3, 1) = a_fY;
        matResult(3, 2) = a_fZ;
        return matResult;
    }

    class GfxCameraTest : public GfxObjectTest
    {
    protected:
        void SetUp() override
        {
            GfxObjectTest::SetUp();
            ResetClasses();
            eCGfxShaderAdminLink::sSetLink(&m_Link);
        }
        void TearDown() override
        {
            // The link is static while m_Link is a member of the fixture, so it has to be cleared
            // before the fixture dies or the classes would keep a dangling pointer.
            eCGfxShaderAdminLink::sSetLink(nullptr);
            ResetClasses();
            GfxObjectTest::TearDown();
        }
        // Runs before and after a test, since a master camera or callback left behind would change
        // the next one. Optimisation is switched off and the caches are reset, so the first
        // Execute sends.
        static void ResetClasses()
        {
            eCGfxCamera::sSetMasterCamera(nullptr);
            eCGfxCamera::sSetCameraExecuteCallback(nullptr);
            eCGfxCamera::sDisableOptimization();
            eCGfxCamera::sResetCachedStates();
            eCGfxCameraStates::sDisableOptimization();
            eCGfxCameraStates::sResetCachedStates();
            eCGfxFog::sDisableOptimization();
            eCGfxFog::sResetCachedStates();
            g_u32CameraExecutes = 0;
        }
        size_t CountCalls(std::string const & a_strCall) const
        {
            return static_cast<size_t>(
                std::count(m_pDevice->m_arrCalls.begin(), m_pDevice->m_arrCalls.end(), a_strCall));
        }
        TSU32 DeviceRenderState(D3DRENDERSTATETYPE a_enuState) const
        {
            // The marker makes a read that wrote nothing stand out instead of passing for a real
            // state such as 0 or 1.
            TSU32 u32Value = 0xDEADBEEF;
            m_pD3D->GetRenderState(a_enuState, &u32Value);
            return u32Value;
        }

        eCTestShaderAdminLink m_Link;
    };
} // namespace

TEST_F(GfxCameraTest, ViewProjectionAppliesTheViewFirstAndTheInverseViewFollowsOnlyTheView)
{
    eCGfxCamera Camera;
    // A view that moves and a projection that scales: applied in the other
    // order the point lands elsewhere.
    bCMatrix const matView = Translation(1.0f, 2.0f, 3.0f);
    bCMatrix       matProjection;
    matProjection.SetIdentity();
    matProjection(0, 0) = 2.0f;
    matProjection(1, 1) = 3.0f;
    matProjection(2, 2) = 4.0f;
    ASSERT_EQ(Camera.SetViewMatrix(matView), bEResult_Ok);
    ASSERT_EQ(Camera.SetProjectionMatrix(matProjection), bEResult_Ok);

    bCVector const vecPoint(1.0f, 1.0f, 1.0f);
    bCVector const vecThrough = vecPoint.GetTransformed(Camera.GetViewProjectionMatrix());
    // The view moves (1, 1, 1) to (2, 3, 4) and the projection scales that to (4, 9, 16). The
    // other way round the result would be (3, 5, 7).
    EXPECT_FLOAT_EQ(vecThrough.GetX(), 4.0f);
    EXPECT_FLOAT_EQ(vecThrough.GetY(), 9.0f);
    EXPECT_FLOAT_EQ(vecThrough.GetZ(), 16.0f);
    // The view is the right-hand factor although it is applied first; swapping the factors would
    // give the wrong order.
    EXPECT_EQ(Camera.GetViewProjectionMatrix(), matProjection * matView);

    // The inverse view undoes the view and stays when the projection moves.
    bCVector const vecBack = vecPoint.GetTransformed(matView).GetTransformed(Camera.GetInverseViewMatrix());
    EXPECT_FLOAT_EQ(vecBack.GetX(), 1.0f);
    EXPECT_FLOAT_EQ(vecBack.GetY(), 1.0f);
    EXPECT_FLOAT_EQ(vecBack.GetZ(), 1.0f);
    // A copy by value, so the comparison after the projection change is against the old matrix and
    // not against the camera's own.
    bCMatrix const matInverse = Camera.GetInverseViewMatrix();
    ASSERT_EQ(Camera.SetProjectionMatrix(Translation(0.0f, 0.0f, 9.0f)), bEResult_Ok);
    EXPECT_EQ(Camera.GetInverseViewMatrix(), matInverse);
    bCMatrix matRead;
    ASSERT_EQ(Camera.GetViewMatrix(matRead), bEResult_Ok);
    EXPECT_EQ(matRead, matView);

    // A fresh camera reads defined values before any setter.
    eCGfxCamera Fresh;
    EXPECT_TRUE(Fresh.GetViewMatrix().IsIdentity());
    EXPECT_TRUE(Fresh.GetViewProjectionMatrix().IsIdentity());
    EXPECT_TRUE(Fresh.GetInverseViewMatrix().IsIdentity());
}

TEST_F(GfxCameraTest, ExecuteSendsStatesThenMatricesAndTellsTheShaderAdmin)
{
    eCGfxCamera Camera;
    // Without a device nothing is sent, the callback does not run.
    eCGfxCamera::sSetCameraExecuteCallback(&CountCameraExecute);
    // The camera has not been created yet, so it has no device: the result is False and not an
    // error.
    EXPECT_EQ(Camera.Execute(), bEResult_False);
    EXPECT_EQ(g_u32CameraExecutes, 0u);
    EXPECT_TRUE(m_pDevice->m_arrCalls.empty());

    eCGfxCameraStates * pStates = new eCGfxCameraStates;
    ASSERT_EQ(pStates->Create(), bEResult_Ok);
    ASSERT_EQ(Camera.Create(), bEResult_Ok);
    ASSERT_EQ(Camera.AttachCameraStates(pStates), bEResult_Ok);
    // The camera holds its own reference from the attach, which is why pStates can still be used
    // further down.
    pStates->ReleaseReference();
    ASSERT_EQ(Camera.SetViewMatrix(Translation(0.0f, 0.0f, 7.0f)), bEResult_Ok);

    ASSERT_EQ(Camera.Execute(), bEResult_Ok);
    // The order is part of the check: the attached states go out before the matrices.
    EXPECT_EQ(m_pDevice->m_arrCalls, (std::vector<std::string>{"Stencil 1", "ViewProjection"}));
    EXPECT_EQ(g_u32CameraExecutes, 1u);
    EXPECT_EQ(eCGfxCamera::sGetActiveCamera(), &Camera);
    ASSERT_EQ(m_Link.m_arrCameras.size(), 1u);
    EXPECT_EQ(m_Link.m_arrCameras[0], &Camera);
    D3DMATRIX D3DView = {};
    m_pD3D->GetTransform(D3DTS_VIEW, &D3DView);
    EXPECT_EQ(D3DView.m[3][2], 7.0f);

    // Optimised and unchanged: no matrices, but the states still execute.
    // The first optimised execute still sends: it clears the reset.
    eCGfxCamera::sEnableOptimization();
    ASSERT_EQ(Camera.Execute(), bEResult_Ok);
    EXPECT_EQ(m_Link.m_arrCameras.size(), 2u);
    m_pDevice->m_arrCalls.clear();
    ASSERT_EQ(pStates->SetFullLighting(true), bEResult_Ok);
    ASSERT_EQ(Camera.Execute(), bEResult_Ok);
    // The camera skips its matrices, but optimisation of the camera states is a separate switch
    // that the fixture left off, so the stencil is sent again.
    EXPECT_EQ(m_pDevice->m_arrCalls, (std::vector<std::string>{"Stencil 1"}));
    EXPECT_EQ(m_Link.m_arrCameras.size(), 2u);
    // One count for each of the three successful executes, including the last, which sent no
    // matrices; the callback does not depend on the cache.
    EXPECT_EQ(g_u32CameraExecutes, 3u);
    // A reset forces the matrices out again.
    m_pDevice->m_arrCalls.clear();
    eCGfxCamera::sResetCachedStates();
    ASSERT_EQ(Camera.Execute(), bEResult_Ok);
    EXPECT_EQ(CountCalls("ViewProjection"), 1u);
}

TEST_F(GfxCameraTest, MasterCameraReplacesEveryCameraAndTheCallbackRunsPerCall)
{
    eCGfxCamera Camera;
    eCGfxCamera Master;
    ASSERT_EQ(Camera.Create(), bEResult_Ok);
    ASSERT_EQ(Master.Create(), bEResult_Ok);
    ASSERT_EQ(Master.SetViewMatrix(Translation(11.0f, 0.0f, 0.0f)), bEResult_Ok);
    eCGfxCamera::sSetMasterCamera(&Master);
    eCGfxCamera::sSetCameraExecuteCallback(&CountCameraExecute);
    eCGfxCamera::sEnableOptimization();

    // Both calls are made on Camera, but it is Master that gets sent. The first sends because the
    // caches were reset; the second finds Master unchanged and runs just the callback.
    ASSERT_EQ(Camera.Execute(), bEResult_Ok);
    ASSERT_EQ(Camera.Execute(), bEResult_Ok);
    EXPECT_EQ(g_u32CameraExecutes, 2u);
    EXPECT_EQ(CountCalls("ViewProjection"), 1u);
    EXPECT_EQ(eCGfxCamera::sGetActiveCamera(), &Master);
    ASSERT_EQ(m_Link.m_arrCameras.size(), 1u);
    EXPECT_EQ(m_Link.m_arrCameras[0], &Master);
    D3DMATRIX D3DView = {};
    m_pD3D->GetTransform(D3DTS_VIEW, &D3DView);
    EXPECT_EQ(D3DView.m[3][0], 11.0f);
}

// A refused camera or fog stays active but is sent again by the next
// execute, and the shader admin hears only of what the device holds.
TEST_F(GfxCameraTest, RefusedStateIsSentAgainByTheNextExecute)
{
    eCGfxCamera Camera;
    eCGfxFog    Fog;
    ASSERT_EQ(Camera.Create(), bEResult_Ok);
    ASSERT_EQ(Fog.Create(), bEResult_Ok);
    eCGfxCamera::sEnableOptimization();
    eCGfxFog::sEnableOptimization();

    m_pDevice->m_bRefuseStates = true;
    EXPECT_EQ(Camera.Execute(), bEResult_False);
    EXPECT_EQ(Fog.Execute(), bEResult_False);
    // The refused camera is already recorded as active, so being active is not enough reason for
    // the next execute to skip it.
    EXPECT_EQ(eCGfxCamera::sGetActiveCamera(), &Camera);
    EXPECT_EQ(eCGfxFog::sGetActiveFog(), &Fog);
    EXPECT_TRUE(m_Link.m_arrCameras.empty());
    EXPECT_TRUE(m_Link.m_arrFogs.empty());

    m_pDevice->m_bRefuseStates = false;
    EXPECT_EQ(Camera.Execute(), bEResult_Ok);
    EXPECT_EQ(Fog.Execute(), bEResult_Ok);
    // Two entries, because the refused attempt is logged as well: one from the refused execute and
    // one from the accepted one. The shader admin hears of the second alone.
    EXPECT_EQ(CountCalls("ViewProjection"), 2u);
    EXPECT_EQ(CountCalls("Fog"), 2u);
    EXPECT_EQ(m_Link.m_arrCameras.size(), 1u);
    EXPECT_EQ(m_Link.m_arrFogs.size(), 1u);
    // Held now: the next execute skips.
    EXPECT_EQ(Camera.Execute(), bEResult_Ok);
    EXPECT_EQ(Fog.Execute(), bEResult_Ok);
    EXPECT_EQ(CountCalls("ViewProjection"), 2u);
    EXPECT_EQ(CountCalls("Fog"), 2u);
}

TEST_F(GfxCameraTest, DefaultCameraStatesSendStencilOffWithKeepAlwaysAndFullMasks)
{
    eCGfxCameraStates   States;
    // Starts as On, and the shade mode below as Flat, the opposite of the defaults, so the getters
    // must really write their results.
    G::eEStencil        enuStencil = G::eEStencil_On;
    G::eSGfxStencilData Data       = {};
    ASSERT_EQ(States.GetStencilTesting(enuStencil, Data), bEResult_Ok);
    EXPECT_EQ(enuStencil, G::eEStencil_Off);
    // In Direct3D's numbering 1 is the keep operation and 8 the comparison that always passes.
    EXPECT_EQ(Data.m_u32Fail, 1u);
    EXPECT_EQ(Data.m_u32DepthFail, 1u);
    EXPECT_EQ(Data.m_u32Pass, 1u);
    EXPECT_EQ(Data.m_u32Func, 8u);
    EXPECT_EQ(Data.m_u32Reference, 0u);
    EXPECT_EQ(Data.m_u32Mask, 0xFFFFFFFFu);
    EXPECT_EQ(Data.m_u32WriteMask, 0xFFFFFFFFu);
    G::eEShadeMode enuShade = G::eEShadeMode_Flat;
    ASSERT_EQ(States.GetShadeMode(enuShade), bEResult_Ok);
    EXPECT_EQ(enuShade, G::eEShadeMode_Gouraud);

    // Only the stencil reaches the device: shade mode and lighting stay here.
    ASSERT_EQ(States.Create(), bEResult_Ok);
    ASSERT_EQ(States.SetShadeMode(G::eEShadeMode_Flat), bEResult_Ok);
    ASSERT_EQ(States.SetFullLighting(true), bEResult_Ok);
    // Data still holds the defaults read above, so the reference value is the one field that
    // changes.
    Data.m_u32Reference = 0x22;
    // The device's stencil master starts in force; release it.
    ASSERT_EQ(m_pDevice->SetMasterStencilTesting(G::eEMasterStencil_None, Data), bEResult_Ok);
    ASSERT_EQ(States.SetStencilTesting(G::eEStencil_On, Data), bEResult_Ok);
    d3d9::ClearCalls();
    ASSERT_EQ(States.Execute(), bEResult_Ok);
    EXPECT_EQ(m_pDevice->m_arrCalls, (std::vector<std::string>{"Stencil 2"}));
    EXPECT_EQ(DeviceRenderState(D3DRS_STENCILENABLE), 1u);
    EXPECT_EQ(DeviceRenderState(D3DRS_STENCILREF), 0x22u);
    // Flat was set on the states object, so a device that does not report flat shows that Execute
    // kept the shade mode back.
    EXPECT_NE(DeviceRenderState(D3DRS_SHADEMODE), static_cast<TSU32>(D3DSHADE_FLAT));
}

TEST_F(GfxCameraTest, FogReachesTheDeviceAndTheShaderAdmin)
{
    eCGfxFog        Fog;
    G::eSGfxFogData Data;
    Data.m_bEnabled  = true;
    Data.m_u32Colour = 0xFF102030u;
    Data.m_u32Kind   = 0;
    Data.m_u32Mode   = 3;
    Data.m_fStart    = 5.0f;
    Data.m_fEnd      = 50.0f;
    ASSERT_EQ(Fog.SetFog(Data), bEResult_Ok);
    // SetFog works without a device and just records the data; Execute fails until Create has
    // supplied one.
    EXPECT_EQ(Fog.Execute(), bEResult_False);

    ASSERT_EQ(Fog.Create(), bEResult_Ok);
    ASSERT_EQ(Fog.Execute(), bEResult_Ok);
    EXPECT_EQ(DeviceRenderState(D3DRS_FOGENABLE), 1u);
    EXPECT_EQ(DeviceRenderState(D3DRS_FOGCOLOR), 0xFF102030u);
    EXPECT_EQ(DeviceRenderState(D3DRS_FOGTABLEMODE), 3u);
    ASSERT_EQ(m_Link.m_arrFogs.size(), 1u);
    EXPECT_EQ(m_Link.m_arrFogs[0], &Fog);

    // Without a shader admin the fog still reaches the device.
    eCGfxShaderAdminLink::sSetLink(nullptr);
    Data.m_bEnabled = false;
    ASSERT_EQ(Fog.SetFog(Data), bEResult_Ok);
    ASSERT_EQ(Fog.Execute(), bEResult_Ok);
    EXPECT_EQ(DeviceRenderState(D3DRS_FOGENABLE), 0u);
    // The count stays at 1 from the earlier execute, so the removed link was not called again.
    EXPECT_EQ(m_Link.m_arrFogs.size(), 1u);

    // Destroy forgets device and record.
    Fog.Destroy();
    G::eSGfxFogData Read;
    // Preset to a value that is neither the default nor the 3 set before, so the 0 below has to
    // come from GetFog.
    Read.m_u32Mode = 9;
    ASSERT_EQ(Fog.GetFog(Read), bEResult_Ok);
    EXPECT_EQ(Read.m_u32Mode, 0u);
    EXPECT_EQ(Fog.GetAPIDevice(), nullptr);
}

TEST_F(GfxCameraTest, CopiesTakeStatesViewAndProjectionWithTheirDerivedMatricesButNotTheDepthBias)
{
    eCGfxCameraStates * pStates = new eCGfxCameraStates;
    eCGfxCamera         Source;
    ASSERT_EQ(Source.AttachCameraStates(pStates), bEResult_Ok);
    // Re-attaching the same states keeps them alive.
    ASSERT_EQ(Source.AttachCameraStates(pStates), bEResult_Ok);
    // One reference is the creator's and one the camera's. The second attach must not add a third,
    // nor drop the last one in between.
    EXPECT_EQ(pStates->GetReferenceCount(), 2u);
    ASSERT_EQ(Source.SetViewMatrix(Translation(1.0f, 0.0f, 0.0f)), bEResult_Ok);
    ASSERT_EQ(Source.SetProjectionMatrix(Translation(0.0f, 2.0f, 0.0f)), bEResult_Ok);
    // Set to something other than identity, so the identity found in the copy proves that this
    // matrix was left out.
    ASSERT_EQ(Source.SetDepthBiasProjectionMatrix(Translation(0.0f, 0.0f, 3.0f)), bEResult_Ok);
    {
        eCGfxCamera         Copy(Source);
        eCGfxCameraStates * pCopied = nullptr;
        ASSERT_EQ(Copy.GetAttachedCameraStates(pCopied), bEResult_Ok);
        EXPECT_EQ(pCopied, pStates);
        // The copy takes a reference of its own, which it gives back at the end of this scope.
        EXPECT_EQ(pStates->GetReferenceCount(), 3u);
        EXPECT_EQ(Copy.GetViewMatrix(), Source.GetViewMatrix());
        EXPECT_EQ(Copy.GetProjectionMatrix(), Source.GetProjectionMatrix());
        EXPECT_EQ(Copy.GetViewProjectionMatrix(), Source.GetViewProjectionMatrix());
        EXPECT_EQ(Copy.GetInverseViewMatrix(), Source.GetInverseViewMatrix());
        // Equality alone would also hold if both cameras had identity matrices, so the derived
        // ones are checked to be real values.
        EXPECT_FALSE(Copy.GetViewProjectionMatrix().IsIdentity());
        EXPECT_FALSE(Copy.GetInverseViewMatrix().IsIdentity());
        EXPECT_TRUE(Copy.GetDepthBiasProjectionMatrix().IsIdentity());
        EXPECT_TRUE(Copy.IsChanged());
    }
    {
        // A copy over a camera that had its own matrices replaces the derived ones too.
        eCGfxCamera Target;
        // Target gets its own view and projection first, so derived matrices that CopyFrom failed
        // to replace would differ from those of Source.
        ASSERT_EQ(Target.SetViewMatrix(Translation(0.0f, 0.0f, 7.0f)), bEResult_Ok);
        ASSERT_EQ(Target.SetProjectionMatrix(Translation(5.0f, 0.0f, 0.0f)), bEResult_Ok);
        Target.CopyFrom(Source, TSFalse);
        EXPECT_EQ(Target.GetViewProjectionMatrix(), Source.GetViewProjectionMatrix());
        EXPECT_EQ(Target.GetInverseViewMatrix(), Source.GetInverseViewMatrix());
    }
    // Copy is gone and Target went out of scope too, so the count is back to the creator and
    // Source.
    EXPECT_EQ(pStates->GetReferenceCount(), 2u);
    Source.Destroy();
    // Destroy gives up the camera's reference at once and does not wait for the destructor; the
    // one left belongs to this test and is released last.
    EXPECT_EQ(pStates->GetReferenceCount(), 1u);
    EXPECT_TRUE(Source.GetViewMatrix().IsIdentity());
    pStates->ReleaseReference();
}
