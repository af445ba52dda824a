#include <gtest/gtest.h>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_volume.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/editor/ts_iteratorprimitive.h"
#include "engine/components/environment/ts_billboard.h"
#include "engine/components/scene/ts_camerabase.h"
#include "ts_gfxadmintesting.h"

namespace
{
    // A camera looking along +z from the origin (identity view): the camera
    // plane is the world's x-y plane.
    class BillboardPick : public testing::Test
    {
    protected:
        void SetUp() override
        {
            m_pCamera = new eCCameraBase;
            m_pCamera->SetScreen(bCRect(0, 0, 200, 200));
            m_pCamera->SetViewMatrix(bCMatrix::GetIdentity());
            m_pCamera->SetProjectionMatrix(bCMatrix::GetIdentity());
        }
        void TearDown() override { m_pCamera->ReleaseReference(); }

        eSRayIntersectionDesc Ray(TSF32 a_fX, TSF32 a_fY, TSU32 a_u32Mode = 0, bool a_bCamera = true) const
        {
            eSRayIntersectionDesc Desc;
            Desc.m_WorldRay = bCUnitedRay(bCVector(a_fX, a_fY, 0.0f), bCVector(0.0f, 0.0f, 1.0f),
                                          bCUnitedRay::bERayExtension_Positive);
            Desc.m_HitMode  = a_u32Mode;
            Desc.m_pCamera  = a_bCamera ? m_pCamera : nullptr;
            return Desc;
        }

        eCCameraBase * m_pCamera = nullptr;
    };

    std::vector<TSF32> DistancesOf(eCCollisionDesc const * a_pDesc)
    {
        std::vector<TSF32> arrOut;
        if (auto const * pPrimitive = static_cast<eCPrimitiveCollisionDesc const *>(a_pDesc))
            for (TSI32 i = 0; i < pPrimitive->GetIntersectionDistances().GetCount(); ++i)
                arrOut.push_back(pPrimitive->GetIntersectionDistances()[i]);
        return arrOut;
    }
} // namespace

TEST(Billboard, AQuadKeepsItsCentreAndCornerOffsetsTurnedByTheAngle)
{
    eCBillboard Set;
    Set.SetBillboardCount(2);
    Set.SetBillboard(0, bCVector(1.0f, 2.0f, 3.0f), bCVector2(4.0f, 2.0f), 0.0f);
    eCBillboard::eSBillboardMesh const & Quad               = Set.GetMeshes()[0];
    TSF32 const                          arrOffsets[4][2]   = {{-4, -2}, {4, -2}, {4, 2}, {-4, 2}};
    TSF32 const                          arrTexCoords[4][2] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    for (TSI32 c = 0; c < 4; ++c)
    {
        SCOPED_TRACE(c);
        EXPECT_EQ(Quad.m_arrVertices[c].m_vecCentre, bCVector(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(Quad.m_arrVertices[c].m_vecOffset.GetX(), arrOffsets[c][0]);
        EXPECT_EQ(Quad.m_arrVertices[c].m_vecOffset.GetY(), arrOffsets[c][1]);
        EXPECT_EQ(Quad.m_arrVertices[c].m_vecTexCoord.GetX(), arrTexCoords[c][0]);
        EXPECT_EQ(Quad.m_arrVertices[c].m_vecTexCoord.GetY(), arrTexCoords[c][1]);
    }
    EXPECT_EQ(sizeof(eCBillboard::eSBillboardMesh), 208u);

    // Turned by pi an offset (x, y) becomes (y, -x) (up to float error).
    Set.SetBillboard(1, bCVector(0.0f), bCVector2(4.0f, 2.0f), g_fPI);
    eCBillboard::eSBillboardMesh const & Turned = Set.GetMeshes()[1];
    EXPECT_NEAR(Turned.m_arrVertices[0].m_vecOffset.GetX(), -2.0f, 1e-5f);
    EXPECT_NEAR(Turned.m_arrVertices[0].m_vecOffset.GetY(), 4.0f, 1e-5f);

    Set.SetPosition(bCVector(9.0f), 1);
    EXPECT_EQ(Set.GetPosition(1), bCVector(9.0f));
    EXPECT_EQ(Set.GetPosition(7), bCVector(0.0f)) << "outside the quads";
    Set.SetBillboardCount(1);
    EXPECT_EQ(Set.GetBillboardCount(), 1);
}

TEST_F(BillboardPick, TheCameraFacingQuadIsHitOnEitherSideAndOnlyWithACamera)
{
    eCBillboard Set;
    Set.SetBillboardCount(1);
    Set.SetBillboard(0, bCVector(0.0f, 0.0f, 50.0f), bCVector2(10.0f, 10.0f), 0.0f);
    struct SCase
    {
        char const *          m_pcWhat;
        eSRayIntersectionDesc m_Desc;
        TSBool                m_bHit;
    } const arrCases[] = {
        {"through the centre", Ray(0.0f, 0.0f), TSTrue},
        {"inside a corner", Ray(9.0f, -9.0f), TSTrue},
        {"beside it", Ray(11.0f, 0.0f), TSFalse},
        {"without a camera", Ray(0.0f, 0.0f, 0, false), TSFalse},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eSRayIntersectionDesc Desc       = Case.m_Desc;
        eCCollisionDesc *     pCollision = nullptr;
        EXPECT_EQ(Set.IntersectsRay(Desc, &pCollision), Case.m_bHit);
        // One distance per quad, also through its diagonal.
        EXPECT_EQ(DistancesOf(pCollision).size(), Case.m_bHit ? 1u : 0u);
        if (pCollision)
            pCollision->ReleaseReference();
    }

    // Nearest hit keeps one distance and lowers the limit.
    eSRayIntersectionDesc Desc       = Ray(0.0f, 0.0f, 2);
    eCCollisionDesc *     pCollision = nullptr;
    EXPECT_TRUE(Set.IntersectsRay(Desc, &pCollision));
    EXPECT_EQ(DistancesOf(pCollision), std::vector<TSF32>{50.0f});
    EXPECT_EQ(Desc.m_fMaxDistance, 50.0f);
    pCollision->ReleaseReference();
}

TEST_F(BillboardPick, TheBillboardPrimitiveDefaultsCopiesAndPicksThroughTheEnvironmentsHooks)
{
    ASSERT_NE(eCIteratorPrimitiveBillboard::GetBillboardHooks(), nullptr)
        << "the world environment installs them with the engine library";
    eCIteratorPrimitiveBillboard Icon(bCString("EditorBilboard_PointLight.tga"));
    EXPECT_EQ(Icon.GetTexture(), bCString("EditorBilboard_PointLight.tga"));
    EXPECT_EQ(Icon.GetBlendMode(), eEShaderMaterialBlendMode_Masked);
    ASSERT_NE(Icon.GetBillboard(), nullptr);
    ASSERT_EQ(Icon.GetBillboard()->GetBillboardCount(), 1);
    EXPECT_EQ(Icon.GetBillboard()->GetPosition(0), bCVector(0.0f));
    EXPECT_EQ(Icon.GetBillboard()->GetMeshes()[0].m_arrVertices[2].m_vecOffset.GetX(), 40.0f);

    // The ray test moves the quad to the matrix's translation first.
    bCMatrix matAt;
    matAt.SetToTranslation(bCVector(100.0f, 0.0f, 30.0f));
    eSRayIntersectionDesc      Desc       = Ray(100.0f, 0.0f);
    eCPrimitiveCollisionDesc * pCollision = nullptr;
    EXPECT_TRUE(Icon.IntersectsRay(Desc, matAt, &pCollision));
    EXPECT_EQ(DistancesOf(pCollision), std::vector<TSF32>{30.0f});
    EXPECT_EQ(Icon.GetBillboard()->GetPosition(0), bCVector(100.0f, 0.0f, 30.0f));
    // A second primitive test into the same description appends.
    eCIteratorPrimitiveBillboard Other;
    bCMatrix                     matFar;
    matFar.SetToTranslation(bCVector(100.0f, 0.0f, 80.0f));
    EXPECT_TRUE(Other.IntersectsRay(Desc, matFar, &pCollision));
    EXPECT_EQ(DistancesOf(pCollision), (std::vector<TSF32>{30.0f, 80.0f}));
    pCollision->ReleaseReference();

    // A volume never touches it.
    bTVolume<bCSphere> Volume(bCSphere(bCVector(100.0f, 0.0f, 30.0f), 100.0f));
    EXPECT_FALSE(Icon.IntersectsVolume(Volume, matAt, TSFalse));

    // A copy takes the billboard only: not the name, not the blend mode.
    Icon.SetBlendMode(eEShaderMaterialBlendMode_AlphaBlend);
    eCIteratorPrimitiveBillboard Copy(Icon);
    EXPECT_EQ(Copy.GetTexture(), bCString());
    EXPECT_EQ(Copy.GetBlendMode(), eEShaderMaterialBlendMode_Masked);
    EXPECT_EQ(Copy.GetBillboard()->GetPosition(0), bCVector(100.0f, 0.0f, 30.0f));
    Copy.Destroy();
    EXPECT_EQ(Copy.GetBillboard()->GetPosition(0), bCVector(0.0f)) << "reset to the one quad at the origin";
}

TEST_F(BillboardPick, WithoutTheHooksABillboardPrimitiveIsNeverHitAndDrawsNothing)
{
    eSBillboardPrimitiveHooks const * const pHooks = eCIteratorPrimitiveBillboard::GetBillboardHooks();
    eCIteratorPrimitiveBillboard::SetBillboardHooks(nullptr);
    {
        eCIteratorPrimitiveBillboard Icon(bCString("Icon.tga"));
        EXPECT_EQ(Icon.GetBillboard(), nullptr);
        eSRayIntersectionDesc      Desc       = Ray(0.0f, 0.0f);
        eCPrimitiveCollisionDesc * pCollision = nullptr;
        bCMatrix                   matAt;
        matAt.SetToTranslation(bCVector(0.0f, 0.0f, 30.0f));
        EXPECT_FALSE(Icon.IntersectsRay(Desc, matAt, &pCollision));
        EXPECT_EQ(pCollision, nullptr);
        Icon.Render(&matAt, eCGfxShared::eECmpFunc_LessEqual, true, 0xFF);
        Icon.SetTexture(bCString("Other.tga"));
        EXPECT_EQ(Icon.GetTexture(), bCString("Other.tga"));
    }
    eCIteratorPrimitiveBillboard::SetBillboardHooks(pHooks);
}

namespace
{
    class BillboardRender : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            ASSERT_EQ(m_pD3D->BeginScene(), D3D_OK);
        }
        void TearDown() override
        {
            if (m_pAdmin)
                m_pAdmin->ReleaseReference();
            EXPECT_EQ(m_pD3D->EndScene(), D3D_OK);
            GfxAdminTest::TearDown();
        }
        eCBillboardAdmin * m_pAdmin = nullptr;
    };
} // namespace

TEST_F(BillboardRender, ThePrimitiveDrawsThroughTheBillboardModuleOnlyWhenOneIsRegistered)
{
    eCIteratorPrimitiveBillboard Icon(bCString("Icon.tga"));
    bCMatrix                     matAt;
    matAt.SetToTranslation(bCVector(0.0f, 0.0f, 30.0f));
    ASSERT_EQ(eCBillboardAdmin::GetInstance(), nullptr) << "nothing registers the module yet";
    d3d9::ClearCalls();
    Icon.Render(&matAt, eCGfxShared::eECmpFunc_LessEqual, true, 0xFF);
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawPrimitiveUP), 0u);

    m_pAdmin = new eCBillboardAdmin;
    g_RegisterEngineComponent(*m_pAdmin, "eCBillboardAdmin");
    ASSERT_EQ(eCBillboardAdmin::GetInstance(), m_pAdmin);
    EXPECT_FALSE(m_pAdmin->RenderBillboard(nullptr, nullptr, eEShaderMaterialBlendMode_Masked, 0, true, 1.0f));
    d3d9::ClearCalls();
    Icon.Render(&matAt, eCGfxShared::eECmpFunc_LessEqual, true, 0xFF);
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawPrimitiveUP), 1u);
    EXPECT_EQ(Icon.GetBillboard()->GetPosition(0), bCVector(0.0f, 0.0f, 30.0f));
}
