/*
 * Covers billboards from the stored quad to the draw call. A corner is kept as the quad's centre
 * plus an offset, so picking needs a camera to give the plane in which the offsets lie. The editor
 * primitive gets its billboard through installed hooks and draws through the registered billboard
 * module. That module queues opaque sets, sorts them and draws them in batches of at most 1,000
 * quads, while translucent sets are drawn at once. Hooks, module instance and render slot are
 * global, so the tests put them back or shut the module down.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_volume.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/editor/ts_iteratorprimitive.h"
#include "engine/components/environment/ts_billboard.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "tests/engine/ts_resourcetesting.h"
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

        // A ray from the z = 0 plane straight along +z, so the distance of a hit equals the quad's
        // z. The camera can be left out to try picking without one. Mode 0 collects the hits and
        // mode 2 keeps the nearest.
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

    // No description gives an empty list: the cast keeps a null pointer null and the condition
    // then fails. The cast itself is unchecked, so the argument must really be an
    // eCPrimitiveCollisionDesc.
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
    // The size is half the extent: (4, 2) puts the corners at x = -4 and 4 and y = -2 and 2. They
    // go round the quad, and the texture runs against the offsets, with its origin at corner 2.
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
    // Four vertices of 52 bytes, the same stride on which the module's vertex buffer of 4,000 * 52
    // bytes rests; a field added to the vertex changes both.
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
    // A square from -10 to 10 on both axes at z = 50, so (9, -9) lies just inside and x = 11 just
    // outside.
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
        // A hit creates the description and leaves its release to the caller; a miss leaves the
        // pointer null.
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
    // Corner 2 has both offsets positive, so the default size reaches 40 to each side of the
    // centre.
    EXPECT_EQ(Icon.GetBillboard()->GetMeshes()[0].m_arrVertices[2].m_vecOffset.GetX(), 40.0f);

    // The ray test moves the quad to the matrix's translation first.
    bCMatrix matAt;
    matAt.SetToTranslation(bCVector(100.0f, 0.0f, 30.0f));
    eSRayIntersectionDesc      Desc       = Ray(100.0f, 0.0f);
    eCPrimitiveCollisionDesc * pCollision = nullptr;
    EXPECT_TRUE(Icon.IntersectsRay(Desc, matAt, &pCollision));
    EXPECT_EQ(DistancesOf(pCollision), std::vector<TSF32>{30.0f});
    // The move stays after the call, so a ray test changes the primitive and is not a mere query.
    EXPECT_EQ(Icon.GetBillboard()->GetPosition(0), bCVector(100.0f, 0.0f, 30.0f));
    // A second primitive test into the same description appends.
    eCIteratorPrimitiveBillboard Other;
    bCMatrix                     matFar;
    matFar.SetToTranslation(bCVector(100.0f, 0.0f, 80.0f));
    // Mode 0 does not lower the limit, so the quad at 80 counts although 30 was already hit. Both
    // calls share the one description, which is why it is released once.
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
    // The pointer is shared by the whole program, so it is kept here and put back at the end. The
    // inner block makes the primitive end its life while the hooks are still out, so destruction
    // without them is tried as well.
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
        // Has to return quietly without a billboard. The texture name is independent of it and can
        // still be set and read.
        Icon.Render(&matAt, eCGfxShared::eECmpFunc_LessEqual, true, 0xFF);
        Icon.SetTexture(bCString("Other.tga"));
        EXPECT_EQ(Icon.GetTexture(), bCString("Other.tga"));
    }
    eCIteratorPrimitiveBillboard::SetBillboardHooks(pHooks);
}

namespace
{
    // Leaves the module to the test, so the time before it exists can be tried; m_pAdmin may
    // therefore still be null in TearDown. The scene is opened and closed here because Direct3D 9
    // draw calls belong between BeginScene and EndScene.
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
    ASSERT_EQ(eCBillboardAdmin::GetInstance(), nullptr) << "no module yet";
    d3d9::ClearCalls();
    Icon.Render(&matAt, eCGfxShared::eECmpFunc_LessEqual, true, 0xFF);
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawPrimitiveUP), 0u);
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawIndexedPrimitive), 0u);

    // The module registers itself; the primitive's quad goes into its
    // buffer (the alpha pass: drawn at once, never queued).
    m_pAdmin = new eCBillboardAdmin;
    ASSERT_EQ(eCBillboardAdmin::GetInstance(), m_pAdmin);
    EXPECT_FALSE(m_pAdmin->RenderBillboard(nullptr, nullptr, eEShaderMaterialBlendMode_Masked, 0, true, 1.0f));
    Icon.Render(&matAt, eCGfxShared::eECmpFunc_LessEqual, true, 0xFF);
    EXPECT_EQ(Icon.GetBillboard()->GetPosition(0), bCVector(0.0f, 0.0f, 30.0f));
    EXPECT_EQ(m_pAdmin->GetRenderQueue().GetCount(), 0);
    ASSERT_NE(m_pAdmin->GetVertexData(), nullptr);
    TSU8 * pBytes = nullptr;
    ASSERT_EQ(m_pAdmin->GetVertexData()->LockBuffer(0, 0, 0, &pBytes), bEResult_Ok);
    // The buffer begins with the quad in the very layout of its vertices. All four corners carry
    // the same centre, so looking at index 3 shows that the last corner arrived too.
    eCBillboard::eSBillboardVertex const * pVertex = reinterpret_cast<eCBillboard::eSBillboardVertex const *>(pBytes);
    EXPECT_EQ(pVertex[3].m_vecCentre, bCVector(0.0f, 0.0f, 30.0f));
    m_pAdmin->GetVertexData()->UnlockBuffer();
}

TEST(Billboard, TheAngleTurnsEveryOffsetUnlessItIsExactlyZero)
{
    // For corner 1, (4, -2), at pi: x sin - y cos is 0 - 2 = -2, and x cos + y sin is -4 - 0 = -4.
    struct Case
    {
        char const * m_pcName;
        TSF32        m_fAngle;
        // Corner 1's offset (4, -2) turned.
        TSF32 m_fX;
        TSF32 m_fY;
    };
    // (x sin - y cos, x cos + y sin): pi / 2 keeps (x, y), pi gives (y, -x)
    // and a tiny angle nearly (-y, x); exactly 0 is not turned at all.
    Case const arrCases[] = {
        {"zero", 0.0f, 4.0f, -2.0f},
        {"a quarter turn", g_fPIDiv2, 4.0f, -2.0f},
        {"a half turn", g_fPI, -2.0f, -4.0f},
        {"a tiny angle", 1e-6f, 2.0f, 4.0f},
    };
    // The jump from (4, -2) at zero to (2, 4) at 1e-6 is part of the rule, so the comparison with
    // zero must be exact: a tolerance there would change the last row.
    for (Case const & C : arrCases)
    {
        eCBillboard Set;
        Set.SetBillboardCount(1);
        Set.SetBillboard(0, bCVector(0.0f), bCVector2(4.0f, 2.0f), C.m_fAngle);
        bCVector2 const & vecOffset = Set.GetMeshes()[0].m_arrVertices[1].m_vecOffset;
        EXPECT_NEAR(vecOffset.GetX(), C.m_fX, 1e-4f) << C.m_pcName;
        EXPECT_NEAR(vecOffset.GetY(), C.m_fY, 1e-4f) << C.m_pcName;
    }
}

namespace
{
    // A material shader answering one pass per draw.
    class eCBillboardTestShader : public eCShaderBase
    {
        TS_DECLARE_PROPERTYOBJECT(eCBillboardTestShader, eCShaderBase)

    public:
        // One pass, whatever the arguments, and ExecutePass accepts it. A run of quads with one
        // material and switch therefore costs exactly one draw call, and the draw counts below can
        // be read as runs.
        bool OnGetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32 a_iSwitch,
                         eSShaderMaterialIllumination *, eEShaderMaterialLightmapCombi, bool, TSU8) override
        {
            a_arrPasses.AddNew();
            m_arrSwitches.push_back(a_iSwitch);
            return true;
        }
        bool ExecutePass(TSI32) override { return true; }

        std::vector<TSI32> m_arrSwitches;
    };

    class BillboardQueue : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            ASSERT_EQ(m_pD3D->BeginScene(), D3D_OK);
            m_pAdmin = new eCBillboardAdmin;
            // Makes the vertex and index buffers, so it has to come after CreateDevice; the first
            // test reads their descriptions straight away.
            ASSERT_EQ(m_pAdmin->PostInitialize(), bEResult_Ok);
            for (eCMaterialResource2 & Material : m_arrMaterials)
            {
                // The material keeps the shader, so the fixture gives up its own reference. The
                // state is forced to loaded because no file is read for these materials, and a
                // failed one is not drawn.
                eCBillboardTestShader * pShader = new eCBillboardTestShader;
                Material.SetShader(pShader);
                pShader->ReleaseReference();
                eCResource2TestAccess::SetState(Material, eEResourceState_Loaded);
            }
        }
        void TearDown() override
        {
            // The module goes first, while the device and the materials it draws with are still
            // there.
            m_pAdmin->Shutdown();
            m_pAdmin->ReleaseReference();
            for (eCMaterialResource2 & Material : m_arrMaterials)
                Material.OnUnloadData();
            EXPECT_EQ(m_pD3D->EndScene(), D3D_OK);
            GfxAdminTest::TearDown();
        }
        // A set of n quads with the material (or none).
        eCBillboard & AddSet(TSI32 a_iQuads, eCMaterialResource2 * a_pMaterial)
        {
            // Held by pointer, so the returned reference stays good as the vector grows. Queue
            // entries point at the sets, so a set must live until the queue has been drawn.
            m_arrSets.push_back(std::make_unique<eCBillboard>());
            eCBillboard & Set = *m_arrSets.back();
            Set.SetBillboardCount(a_iQuads);
            for (TSI32 i = 0; i < a_iQuads; ++i)
                Set.SetBillboard(i, bCVector(static_cast<TSF32>(i), 0.0f, 10.0f), bCVector2(1.0f, 1.0f), 0.0f);
            Set.SetMaterial(a_pMaterial);
            return Set;
        }
        TSU64 Draws() const { return d3d9::GetCallCount(d3d9::ECall::DrawIndexedPrimitive); }

        eCBillboardAdmin *                        m_pAdmin = nullptr;
        eCMaterialResource2                       m_arrMaterials[2];
        std::vector<std::unique_ptr<eCBillboard>> m_arrSets;
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT(eCBillboardTestShader, eCShaderBase)

TEST_F(BillboardQueue, OpaqueSetsAreQueuedAndDrawnInBatchesOfAThousandQuads)
{
    EXPECT_EQ(eCFrustumDatabase::GetRenderModules().m_pfnRenderBillboards != nullptr, true);
    eCGfxShared::eSGfxVertexBufDesc VertexDesc;
    m_pAdmin->GetVertexData()->GetBufferDescription(VertexDesc);
    // Room for 1,000 quads: four vertices of 52 bytes each here and six indices of two bytes each
    // below. The highest vertex is 3,999, so 16-bit indices are enough.
    EXPECT_EQ(VertexDesc.m_u32Size, 4000u * 52u);
    EXPECT_EQ(VertexDesc.m_u32Usage, 520u);
    eCGfxShared::eSGfxIndexBufDesc IndexDesc;
    m_pAdmin->GetIndexData()->GetBufferDescription(IndexDesc);
    EXPECT_EQ(IndexDesc.m_u32Size, 6000u * 2u);

    // The three lists run side by side, one entry for each set. A batch is up to 1,000 quads put
    // in the buffers together; a draw is a run within it that shares material and switch. With
    // materials 0, 1, 0 sorting brings the two sets of material 0 together, hence two draws and
    // not three.
    struct Case
    {
        char const *       m_pcName;
        std::vector<TSI32> m_arrQuads;
        std::vector<TSI32> m_arrMaterial; // index, or -1 for none
        std::vector<TSU32> m_arrSwitch;
        TSU32              m_u32Batches;
        TSU32              m_u32Draws;
    };
    // 600 and 500 quads are 1,100 and do not fit one batch, and 2,500 are cut into 1,000, 1,000
    // and 500. A set with neither material nor texture still counts as a batch but draws nothing.
    std::vector<Case> const arrCases = {
        {"one material: one draw", {3, 4}, {0, 0}, {0, 0}, 1, 1},
        {"600 then 500: two batches", {600, 500}, {0, 0}, {0, 0}, 2, 2},
        {"two materials: two draws", {3, 4, 5}, {0, 1, 0}, {0, 0, 0}, 1, 2},
        {"two switches: two draws", {3, 4}, {0, 0}, {0, 7}, 1, 2},
        {"neither material nor texture: nothing drawn", {3}, {-1}, {0}, 1, 0},
        {"an empty set is skipped", {0, 2}, {0, 0}, {0, 0}, 1, 1},
        {"a set of 2,500 in pieces of 1,000", {2500}, {0}, {0}, 3, 3},
    };
    for (Case const & C : arrCases)
    {
        // The old sets can go because the queue was emptied at the end of the case before.
        m_arrSets.clear();
        for (size_t i = 0; i < C.m_arrQuads.size(); ++i)
        {
            eCBillboard & Set =
                AddSet(C.m_arrQuads[i], C.m_arrMaterial[i] < 0 ? nullptr : &m_arrMaterials[C.m_arrMaterial[i]]);
            // Alpha 1 outside the alpha pass means queued. Empty and undrawable sets are accepted
            // too and drop out only when the queue is drawn.
            EXPECT_TRUE(m_pAdmin->RenderBillboard(&Set, nullptr, eEShaderMaterialBlendMode_Normal, C.m_arrSwitch[i],
                                                  false, 1.0f))
                << C.m_pcName;
        }
        EXPECT_EQ(m_pAdmin->GetRenderQueue().GetCount(), static_cast<TSI32>(C.m_arrQuads.size())) << C.m_pcName;
        d3d9::ClearCalls();
        EXPECT_TRUE(m_pAdmin->RenderBillboards()) << C.m_pcName;
        EXPECT_EQ(m_pAdmin->GetLastBatchCount(), C.m_u32Batches) << C.m_pcName;
        EXPECT_EQ(m_pAdmin->GetLastDrawCount(), C.m_u32Draws) << C.m_pcName;
        EXPECT_EQ(Draws(), C.m_u32Draws) << C.m_pcName;
        EXPECT_EQ(m_pAdmin->GetRenderQueue().GetCount(), 0) << C.m_pcName;
    }

    // The packed indices of the second quad of a batch.
    m_arrSets.clear();
    eCBillboard & Set = AddSet(2, &m_arrMaterials[0]);
    ASSERT_TRUE(m_pAdmin->RenderBillboard(&Set, nullptr, eEShaderMaterialBlendMode_Normal, 0, false, 1.0f));
    ASSERT_TRUE(m_pAdmin->RenderBillboards());
    TSU8 * pBytes = nullptr;
    ASSERT_EQ(m_pAdmin->GetIndexData()->LockBuffer(0, 0, 0, &pBytes), bEResult_Ok);
    TSU16 const * pIndices = reinterpret_cast<TSU16 const *>(pBytes);
    // Indices 6 to 11 belong to the second quad, whose vertices start at 4. Less that base they
    // are 0, 1, 3 and 1, 2, 3: two triangles sharing the diagonal from corner 1 to corner 3.
    EXPECT_EQ((std::vector<TSU16>(pIndices + 6, pIndices + 12)), (std::vector<TSU16>{4, 5, 7, 5, 6, 7}));
    m_pAdmin->GetIndexData()->UnlockBuffer();
}

TEST_F(BillboardQueue, TranslucentSetsAndTheAlphaPassAreDrawnAtOnce)
{
    struct Case
    {
        char const * m_pcName;
        bool         m_bAlphaPass;
        TSF32        m_fAlpha;
        bool         m_bLoaded;
        bool         m_bResult;
        TSU64        m_u64Draws;
    };
    Case const arrCases[] = {
        {"alpha 0.5", false, 0.5f, true, true, 1},
        {"the alpha pass", true, 1.0f, true, true, 1},
        {"a material not loaded", true, 1.0f, false, false, 0},
    };
    for (Case const & C : arrCases)
    {
        // All rows share this material, so its state is set anew each time and put back to loaded
        // after the loop.
        eCResource2TestAccess::SetState(m_arrMaterials[1],
                                        C.m_bLoaded ? eEResourceState_Loaded : eEResourceState_Failed);
        eCBillboard & Set = AddSet(2, &m_arrMaterials[1]);
        d3d9::ClearCalls();
        // Either reason, an alpha below 1 or the alpha pass, is enough to draw at once. With no
        // queue in between, the failure of an unloaded material comes back as the result of this
        // very call.
        EXPECT_EQ(m_pAdmin->RenderBillboard(&Set, nullptr, eEShaderMaterialBlendMode_AlphaBlend, 0, C.m_bAlphaPass,
                                            C.m_fAlpha),
                  C.m_bResult)
            << C.m_pcName;
        EXPECT_EQ(Draws(), C.m_u64Draws) << C.m_pcName;
        EXPECT_EQ(m_pAdmin->GetRenderQueue().GetCount(), 0) << C.m_pcName << ": never queued";
    }
    // A set of 1,500 drawn at once goes in two pieces.
    eCResource2TestAccess::SetState(m_arrMaterials[1], eEResourceState_Loaded);
    d3d9::ClearCalls();
    EXPECT_TRUE(m_pAdmin->RenderBillboard(&AddSet(1500, &m_arrMaterials[1]), nullptr,
                                          eEShaderMaterialBlendMode_AlphaBlend, 0, true, 0.5f));
    EXPECT_EQ(Draws(), 2u);
    EXPECT_FALSE(m_pAdmin->RenderBillboard(nullptr, nullptr, eEShaderMaterialBlendMode_Normal, 0, false, 1.0f));
}

TEST_F(BillboardQueue, TheQueueIsEmptiedWhenTheBuffersCannotBeMadeAndTheSlotGoesWithShutdown)
{
    eCBillboard & Set = AddSet(3, &m_arrMaterials[0]);
    m_pAdmin->ResetResources(TSFalse);
    EXPECT_EQ(m_pAdmin->GetVisual(), nullptr);
    // Queueing needs no buffers, so it works after ResetResources has dropped them;
    // RenderBillboards is the call that tries to make them again.
    ASSERT_TRUE(m_pAdmin->RenderBillboard(&Set, nullptr, eEShaderMaterialBlendMode_Normal, 0, false, 1.0f));
    // The buffers cannot be made: the queue is dropped all the same, so a
    // frame that cannot draw does not let it grow.
    d3d9::FailNext(d3d9::ECall::CreateVertexBuffer, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_FALSE(m_pAdmin->RenderBillboards());
    EXPECT_EQ(m_pAdmin->GetVisual(), nullptr);
    EXPECT_EQ(m_pAdmin->GetRenderQueue().GetCount(), 0);
    // The device back, the buffers are made again.
    m_pAdmin->RestoreResources(TSFalse);
    EXPECT_NE(m_pAdmin->GetVisual(), nullptr);
    // TearDown calls Shutdown once more, so a second call must do no harm.
    m_pAdmin->Shutdown();
    EXPECT_EQ(eCFrustumDatabase::GetRenderModules().m_pfnRenderBillboards, nullptr);
}

TEST(BillboardQueueOrder, TheSortIsAStrictWeakOrderOverMaterialTextureLightSetAndSwitch)
{
    eCMaterialResource2                               arrMaterials[2];
    std::vector<std::unique_ptr<eCBillboard>>         arrSets;
    std::vector<eCBillboardAdmin::eSRenderQueueEntry> arrQueue;
    // A fixed seed gives the same 40 entries on each run. The keys drawn from it take just two or
    // three values each, so equal keys are frequent and the later ones have to decide.
    std::mt19937                                      Random(7);
    for (TSI32 i = 0; i < 40; ++i)
    {
        arrSets.push_back(std::make_unique<eCBillboard>());
        TSI32 const iMaterial = static_cast<TSI32>(Random() % 3);
        arrSets.back()->SetMaterial(iMaterial < 2 ? &arrMaterials[iMaterial] : nullptr);
        eCBillboardAdmin::eSRenderQueueEntry Entry;
        Entry.m_pBillboard        = arrSets.back().get();
        // Made-up addresses 0, 8 and 16: no light set lies there, so the order may compare the
        // pointers but must not follow them.
        Entry.m_pLightSet         = reinterpret_cast<eCLightSet *>(static_cast<std::uintptr_t>(8 * (Random() % 3)));
        Entry.m_u32MaterialSwitch = Random() % 2;
        Entry.m_enuBlendMode      = static_cast<eEShaderMaterialBlendMode>(Random() % 3);
        arrQueue.push_back(Entry);
    }
    // Sorting relies on these rules; with std::sort, for one, breaking them is undefined
    // behaviour. Entries are checked against themselves, in pairs for both directions, and in all
    // 40 * 40 * 40 = 64,000 triples for transitivity.
    auto Less = &eCBillboardAdmin::SortRenderQueue;
    for (auto const & A : arrQueue)
    {
        EXPECT_FALSE(Less(A, A));
        for (auto const & B : arrQueue)
        {
            EXPECT_FALSE(Less(A, B) && Less(B, A));
            for (auto const & C : arrQueue)
                if (Less(A, B) && Less(B, C))
                {
                    EXPECT_TRUE(Less(A, C));
                }
        }
    }
}
