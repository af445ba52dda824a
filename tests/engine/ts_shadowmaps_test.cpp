/*
 * Checks shadow rendering from single depth maps up to the screen-space mask chain and the
 * lightmap baker, mostly through what a recording Direct3D 9 device was asked to do. A test first
 * sets which formats that device accepts, since this decides which maps can be made, then clears
 * the call log just before the step under test and reads clears and draws from it. Maps derived in
 * the tests replace the drawing of casters by recording faces and cameras. The baker and mask
 * tests swap static hooks or singletons, which are shared by the whole process, so they put the
 * old state back at the end.
 */
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/illumination/ts_cascadeshadowmap.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/illumination/ts_lightmappreprocessor.h"
#include "engine/components/illumination/ts_packedshadowmap.h"
#include "engine/components/illumination/ts_shadowmapdirectionallight2.h"
#include "engine/components/illumination/ts_shadowmappointlight.h"
#include "engine/components/illumination/ts_shadowoptions.h"
#include "engine/components/illumination/ts_staticambientlight_ps.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/imagefilter/ts_imagefiltercopy.h"
#include "engine/components/imagefilter/ts_imagefiltereffect.h"
#include "engine/components/imagefilter/ts_imagefiltershadowmask.h"
#include "engine/components/imagefilter/ts_imagefiltertexture.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_shadowmapbase.h"
#include "engine/core/ts_configadmin.h"
#include "ts_filesandbox.h"
#include "ts_gfxadmintesting.h"

namespace
{
    // The first character ends up in the lowest byte, so D, F, 1, 6 give 0x36314644. The cast
    // through TSU8 comes first because a plain char may be signed, and a negative one would fill
    // the upper bytes with ones.
    constexpr TSU32 FourCC(char a, char b, char c, char d)
    {
        return static_cast<TSU32>(static_cast<TSU8>(a)) | (static_cast<TSU32>(static_cast<TSU8>(b)) << 8) |
               (static_cast<TSU32>(static_cast<TSU8>(c)) << 16) | (static_cast<TSU32>(static_cast<TSU8>(d)) << 24);
    }
    constexpr TSU32 g_u32DF16 = FourCC('D', 'F', '1', '6');
    constexpr TSU32 g_u32DF24 = FourCC('D', 'F', '2', '4');
    constexpr TSU32 g_u32Null = FourCC('N', 'U', 'L', 'L');

    // The formats a depth map tries, from 8 down to 1.
    TSU32 const g_arrMapFormats[] = {111, 114, 80, 75, g_u32DF16, g_u32DF24, 112, 115};

    // A device and an illumination admin of the test's own, its shadow-map
    // memory given back before the device goes.
    class ShadowMapTest : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            // The admin is created after the device and becomes the live instance by its creation;
            // the maps take their memory from that instance rather than from a pointer passed in.
            m_pAdmin = static_cast<eCIlluminationAdmin *>(eCIlluminationAdmin::CreateObject());
            ASSERT_NE(m_pAdmin, nullptr);
            ASSERT_EQ(eCIlluminationAdmin::GetLiveInstance(), m_pAdmin);
            // Drops the calls made while setting up, so a test counts from zero.
            d3d9::ClearCalls();
        }
        void TearDown() override
        {
            // Null when SetUp stopped before the admin existed.
            if (m_pAdmin)
            {
                m_pAdmin->DeleteShadowMapBuffer();
                m_pAdmin->ReleaseReference();
            }
            // The format answers belong to the fake device layer and not to the fixture, so
            // answers left behind would decide which formats the next test gets.
            d3d9::ClearFormatAnswers();
            GfxAdminTest::TearDown();
        }

        // Every map format refused but those listed.
        static void SupportOnly(std::vector<TSU32> const & a_arrFormats, D3DRESOURCETYPE a_enuType = D3DRTYPE_TEXTURE)
        {
            d3d9::ClearFormatAnswers();
            for (TSU32 u32Format : g_arrMapFormats)
            {
                TSBool bListed = TSFalse;
                for (TSU32 u32Listed : a_arrFormats)
                    bListed = bListed || u32Listed == u32Format;
                d3d9::SetFormatAnswer(static_cast<D3DFORMAT>(u32Format), a_enuType, bListed != TSFalse);
            }
        }

        // The clears the device saw since the last ClearCalls: their flags.
        static std::vector<TSU32> ClearFlags()
        {
            std::vector<TSU32> arrFlags;
            for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
            {
                d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
                if (Record.m_enuCall == d3d9::ECall::Clear)
                    arrFlags.push_back(static_cast<TSU32>(Record.m_arrArgs[0]));
            }
            return arrFlags;
        }

        eCIlluminationAdmin * m_pAdmin = nullptr;
    };

    // A shadow map that records what it is asked to draw instead of
    // drawing casters.
    class eCProbeShadowMap : public eCShadowMapBase
    {
    public:
        // Returns true so that the base class goes on to draw the face. A flat map asks for face
        // 6, one past the six cube faces 0 to 5.
        TSBool UpdateCamera(G::eECubeMapFace a_enuFace) override
        {
            m_arrFaces.push_back(static_cast<TSI32>(a_enuFace));
            return TSTrue;
        }
        // Counts the scenes apart from the faces, so a face whose camera was set but whose scene
        // was skipped shows up as a difference.
        TSBool RenderShadowScene() override
        {
            ++m_iScenes;
            return TSTrue;
        }
        std::vector<TSI32> m_arrFaces;
        TSI32              m_iScenes = 0;
    };
} // namespace

// ---------------------------------------------------------------------------
// Depth maps
// ---------------------------------------------------------------------------

TEST_F(ShadowMapTest, ARequestedFormatTheDeviceRefusesFallsDownwardsToTheFirstItAccepts)
{
    struct SCase
    {
        char const *       m_pcWhat;
        std::vector<TSU32> m_arrSupported;
        eEDepthMapFormat   m_enuRequested;
        TSI32              m_iExpected;
    };
    // The expected numbers are positions in g_arrMapFormats counted from 1: 114 is 2, the two
    // vendor formats are 5 and 6, and 115 is 8; 0 is the unchecked fallback. With only 114
    // accepted, a request for 6 passes 6, 5, 4 and 3 and stops at 2. With only 115 accepted, a
    // request for D16 never gets as far up as 8 and ends at 0.
    std::vector<SCase> const arrCases = {
        {"only R32F: the vendor and plain depth formats are passed", {114}, eEDepthMapFormat_DF24, 2},
        {"nothing: A8R8G8B8 without a check", {}, eEDepthMapFormat_DF24, 0},
        {"the 16-bit vendor format below the 24-bit one", {g_u32DF16, 114}, eEDepthMapFormat_DF24, 5},
        {"the request itself when supported", {g_u32DF24}, eEDepthMapFormat_DF24, 6},
        {"nothing is tried above the request", {115}, eEDepthMapFormat_D16, 0},
        {"the materials' 'no format' (9) is refused and the search goes on",
         {115},
         static_cast<eEDepthMapFormat>(9),
         8},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        SupportOnly(Case.m_arrSupported);
        eCDepthMap Map;
        // Create succeeds even when no listed format is accepted, so a caller learns the format it
        // really got from GetFormat.
        ASSERT_EQ(Map.Create(256, TSFalse, Case.m_enuRequested, 0), bEResult_Ok);
        EXPECT_EQ(Map.GetFormat(), Case.m_iExpected);
        EXPECT_EQ(Map.GetSize(), 256);
    }
}

TEST_F(ShadowMapTest, TheRenderTargetComesFromThePoolAndIsDroppedOnlyWhenItsSizeChanges)
{
    SupportOnly({114});
    eCDepthMap Map;
    ASSERT_EQ(Map.Create(256, TSFalse, eEDepthMapFormat_R32F, 0), bEResult_Ok);
    ASSERT_TRUE(Map.CreateRenderTarget(TSFalse));
    eCGfxImageData * const pImage = Map.GetImage();
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->GetLayersDescription().m_enuFormat, 114);
    EXPECT_EQ(pImage->GetLayersDescription().m_u32Width, 256u);
    // R32F takes four bytes a texel, so the target counts 4 * 256 * 256 = 262144 bytes with the
    // admin.
    EXPECT_EQ(m_pAdmin->GetUsedShadowMapTotalBytes(), 4u * 256u * 256u);

    Map.SetSize(256);
    EXPECT_EQ(Map.GetImage(), pImage) << "the same size keeps the target";
    // The image isn't destroyed but handed to the admin's pool. The pool matches on the
    // description, so the next request, for 128, has to get an image of its own.
    Map.SetSize(128);
    EXPECT_EQ(Map.GetImage(), nullptr) << "a new size drops it";
    EXPECT_EQ(m_pAdmin->GetPooledShadowMapImageCount(), 1) << "into the pool";
    ASSERT_TRUE(Map.CreateRenderTarget(TSFalse));
    EXPECT_NE(Map.GetImage(), pImage) << "the pooled 256 image does not serve 128";

    Map.SetSize(0);
    EXPECT_FALSE(Map.CreateRenderTarget(TSFalse)) << "no target of size 0";
    // The width in the image description is unsigned, so -4 would turn into 4294967292 there. The
    // size has to be refused while it is still signed.
    Map.SetSize(-4);
    EXPECT_FALSE(Map.CreateRenderTarget(TSFalse)) << "nor of a negative size";
}

TEST_F(ShadowMapTest, ACubeMapDrawsItsSixFacesAndAFlatMapItsWholeImageOnce)
{
    struct SCase
    {
        char const *       m_pcWhat;
        TSBool             m_bCube;
        eEDepthMapFormat   m_enuFormat;
        std::vector<TSI32> m_arrFaces;
        TSU32              m_u32ClearFlags;
    };
    // SupportOnly wipes the earlier answers, so the cube answer has to follow it.
    SupportOnly({114, 75}, D3DRTYPE_TEXTURE);
    d3d9::SetFormatAnswer(static_cast<D3DFORMAT>(114), D3DRTYPE_CUBETEXTURE, true);
    // The clear flags depend on the format: a colour map clears target, depth and stencil (1 + 2 +
    // 4 = 7), while a depth map leaves the colour bit out (2 + 4 = 6).
    std::vector<SCase> const arrCases = {
        {"a colour cube: target, depth and stencil cleared", TSTrue, eEDepthMapFormat_R32F, {0, 1, 2, 3, 4, 5}, 7},
        {"a colour map: face 6 once", TSFalse, eEDepthMapFormat_R32F, {6}, 7},
        {"a depth map: depth and stencil only", TSFalse, eEDepthMapFormat_D24S8, {6}, 6},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eCProbeShadowMap Map;
        ASSERT_EQ(Map.Create(256, Case.m_bCube, Case.m_enuFormat, 0x00FFFFFF, TSFalse), bEResult_Ok);
        ASSERT_EQ(Map.GetFormat(), Case.m_enuFormat);
        // Placed after Create, so the log holds only what RenderShadowMap itself does.
        d3d9::ClearCalls();
        ASSERT_TRUE(Map.RenderShadowMap());
        EXPECT_EQ(Map.m_arrFaces, Case.m_arrFaces);
        EXPECT_EQ(Map.m_iScenes, static_cast<TSI32>(Case.m_arrFaces.size()));
        std::vector<TSU32> const arrClears = ClearFlags();
        // The counts are compared before the flags; an empty list of clears would otherwise pass
        // the loop below without checking anything.
        ASSERT_EQ(arrClears.size(), Case.m_arrFaces.size()) << "one clear per face";
        for (TSU32 u32Flags : arrClears)
            EXPECT_EQ(u32Flags, Case.m_u32ClearFlags);
    }
}

namespace
{
    // What a face's camera looked like when the map drew the face.
    struct SFaceShot
    {
        // The values are copied out of the camera and the frustum database while the face is
        // drawn, because the next face may already have changed both.
        TSI32     m_iFace;
        bCVector  m_vecPosition;
        TSF32     m_fFieldOfView;
        bCVector2 m_vecClipDepth;
        bCMatrix  m_matView;
        TSF32     m_fViewRange;
        bool      m_bIgnoreViewRange;
        bool      m_bPerspective;
        bool      m_bCasters;
    };

    // Wraps the map class under test. Its own UpdateCamera still runs, so the camera is the real
    // one, and only the drawing of the scene is replaced by a snapshot. The this-> in front of
    // inherited calls is needed because the base class depends on the template parameter.
    template <typename MAP> class eTShotShadowMap : public MAP
    {
    public:
        TSBool UpdateCamera(eCGfxShared::eECubeMapFace a_enuFace) override
        {
            m_iFace = static_cast<TSI32>(a_enuFace);
            return MAP::UpdateCamera(a_enuFace);
        }
        TSBool RenderShadowScene() override
        {
            // Without a camera the face counts as failed and no shot is stored, so the tests
            // notice it by the number of shots.
            eCCameraBase const * pCamera = this->GetShadowMapCamera();
            if (!pCamera)
                return TSFalse;
            eCFrustumDatabase const * pDatabase = this->QueryFrustumDatabase();
            // A view range of -1 marks a map without a frustum database. The caster flag tells
            // whether a caster list was attached at this moment, even if the list was empty.
            m_arrShots.push_back({m_iFace, pCamera->GetPosition(), pCamera->GetFieldOfView(), pCamera->GetClipDepth(),
                                  pCamera->GetViewMatrix(), pDatabase ? pDatabase->GetCaps().FarClipDistance : -1.0f,
                                  pDatabase && pDatabase->GetCaps().IgnoreViewRange, pCamera->GetPerspective(),
                                  this->GetShadowCaster() != nullptr});
            return TSTrue;
        }
        TSI32                  m_iFace = -1;
        std::vector<SFaceShot> m_arrShots;
    };
} // namespace

TEST_F(ShadowMapTest, APointLightsCubeMapLooksAlongTheSixAxesFromTheLightWithItsCasters)
{
    SupportOnly({114, 75}, D3DRTYPE_TEXTURE);
    d3d9::SetFormatAnswer(static_cast<D3DFORMAT>(114), D3DRTYPE_CUBETEXTURE, true);
    eTShotShadowMap<eCShadowMapPointLight> Map;
    ASSERT_EQ(Map.Create(256, eEDepthMapFormat_R32F), bEResult_Ok);
    EXPECT_TRUE(Map.IsCubeMap());
    EXPECT_EQ(Map.GetClearColour(), 0x00FFFFFFu);
    EXPECT_EQ(Map.GetRenderPassType(), eEShaderMaterialSpecialPassType_PointShadowMap);
    EXPECT_TRUE(Map.IsShadowCusterCullingEnabled());
    EXPECT_EQ(Map.GetLightRange(), 100.0f) << "the range of a new map";
    Map.SetLightPos(bCVector(10.0f, 20.0f, 30.0f));
    Map.SetLightRange(500.0f);
    bTValArray<eCGeometryEntity *> arrCasters;
    d3d9::ClearCalls();
    // The list is empty but its address is not null, so the shots can tell that the casters were
    // attached while drawing. After the call the map has let go of the pointer, which would
    // otherwise outlive the caller's array.
    ASSERT_TRUE(Map.RenderShadowMap(&arrCasters));
    EXPECT_EQ(Map.GetShadowCaster(), nullptr) << "the casters are held only while it draws";
    ASSERT_EQ(Map.m_arrShots.size(), 6u);
    EXPECT_EQ(ClearFlags(), std::vector<TSU32>(6, 7u)) << "each face bound and cleared";
    // The view direction of each face: +X, -X, +Y, -Y, +Z, -Z.
    bCVector const arrViews[6] = {bCVector(1, 0, 0),  bCVector(-1, 0, 0), bCVector(0, 1, 0),
                                  bCVector(0, -1, 0), bCVector(0, 0, 1),  bCVector(0, 0, -1)};
    // Six views of 90 degrees (pi / 2) cover all directions around the light without gap or
    // overlap. The light's range is used twice, as the far clip distance and as the view range of
    // the frustum database, and the near distance is 1.
    for (TSI32 i = 0; i < 6; ++i)
    {
        SFaceShot const & Shot = Map.m_arrShots[static_cast<size_t>(i)];
        EXPECT_EQ(Shot.m_iFace, i);
        EXPECT_EQ(Shot.m_vecPosition, bCVector(10.0f, 20.0f, 30.0f)) << "face " << i;
        EXPECT_FLOAT_EQ(Shot.m_fFieldOfView, 1.57079632679f) << "face " << i;
        EXPECT_EQ(Shot.m_vecClipDepth, bCVector2(1.0f, 500.0f)) << "face " << i;
        EXPECT_EQ(Shot.m_fViewRange, 500.0f) << "face " << i;
        EXPECT_TRUE(Shot.m_bIgnoreViewRange) << "face " << i;
        EXPECT_TRUE(Shot.m_bPerspective) << "face " << i;
        EXPECT_TRUE(Shot.m_bCasters) << "face " << i;
        // The matrix is also available without a map, from the face number and the light position;
        // its Z axis is the view direction.
        bCMatrix const matFace = eCShadowMapPointLight::GetFaceMatrix(static_cast<eCGfxShared::eECubeMapFace>(i),
                                                                      bCVector(10.0f, 20.0f, 30.0f));
        EXPECT_EQ(matFace.GetZAxis(), arrViews[i]) << "face " << i;
        // A point one unit along the face's view lies straight ahead of its camera.
        bCVector vecAhead;
        // Checks the view matrix by effect rather than by element. For face 0 the point (11, 20,
        // 30) must come out as (0, 0, 1): no sideways offset, and a distance of one.
        vecAhead.SetTransformed(bCVector(10.0f, 20.0f, 30.0f) + arrViews[i], Shot.m_matView);
        EXPECT_NEAR(vecAhead.GetX(), 0.0f, 1e-5f) << "face " << i;
        EXPECT_NEAR(vecAhead.GetY(), 0.0f, 1e-5f) << "face " << i;
        EXPECT_NEAR(vecAhead.GetZ(), 1.0f, 1e-5f) << "face " << i;
    }
    // The face table's other axes, as the map's consumer reads them.
    EXPECT_EQ(eCShadowMapPointLight::GetFaceMatrix(eCGfxShared::eECubeMapFace_PositiveY, bCVector(0, 0, 0)).GetYAxis(),
              bCVector(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(eCShadowMapPointLight::GetFaceMatrix(eCGfxShared::eECubeMapFace_NegativeX, bCVector(0, 0, 0)).GetXAxis(),
              bCVector(0.0f, 0.0f, 1.0f));
}

TEST_F(ShadowMapTest, ASpotMapDrawsItsOneViewIntoEveryFaceOnlyOnceItHasACone)
{
    SupportOnly({114, 75}, D3DRTYPE_TEXTURE);
    d3d9::SetFormatAnswer(static_cast<D3DFORMAT>(114), D3DRTYPE_CUBETEXTURE, true);
    eTShotShadowMap<eCShadowMapSpotLight> Map;
    ASSERT_EQ(Map.Create(128, eEDepthMapFormat_R32F), bEResult_Ok);
    EXPECT_TRUE(Map.IsCubeMap());
    EXPECT_EQ(Map.GetRenderPassType(), eEShaderMaterialSpecialPassType_ProjectedShadowMap);
    EXPECT_EQ(Map.GetLightConeAngle(), 0.0f);
    d3d9::ClearCalls();
    // A new map has cone angle 0, which gives no field of view to project with. The call fails
    // before any clear, so the old content of the target is left alone.
    EXPECT_FALSE(Map.RenderShadowMap()) << "no cone, no projection";
    EXPECT_TRUE(Map.m_arrShots.empty());
    EXPECT_TRUE(ClearFlags().empty());
    // Comparisons with NaN are false, so a guard that only asked whether the angle is 0 or less
    // would let this value through.
    Map.SetLightConeAngle(std::nanf(""));
    EXPECT_FALSE(Map.RenderShadowMap()) << "nor with one that is no number";

    // Placed at (5, 0, 0), turned a quarter about Y (looking along +X), scaled.
    bCMatrix matTransform;
    matTransform.SetToRotationAxisY(1.57079632679f);
    bCMatrix matScale;
    matScale.SetToScaling(bCVector(2.0f, 2.0f, 2.0f));
    matTransform                     = matTransform * matScale;
    // The translation is set after rotation and scale have been multiplied, so the light stands at
    // exactly x = 5 and its position is not scaled.
    matTransform.AccessTranslation() = bCVector(5.0f, 0.0f, 0.0f);
    Map.SetLightWorldTransform(matTransform);
    Map.SetLightRange(300.0f);
    Map.SetLightConeAngle(0.8f);
    ASSERT_TRUE(Map.RenderShadowMap());
    ASSERT_EQ(Map.m_arrShots.size(), 6u);
    // A spot light has a single direction, yet its map is a cube. All six shots must therefore
    // carry the same view matrix, which is compared exactly with that of the first face.
    for (SFaceShot const & Shot : Map.m_arrShots)
    {
        EXPECT_EQ(Shot.m_vecPosition, bCVector(5.0f, 0.0f, 0.0f)) << "face " << Shot.m_iFace;
        EXPECT_FLOAT_EQ(Shot.m_fFieldOfView, 0.8f);
        EXPECT_EQ(Shot.m_vecClipDepth, bCVector2(1.0f, 300.0f));
        EXPECT_EQ(Shot.m_fViewRange, 300.0f);
        EXPECT_EQ(Shot.m_matView, Map.m_arrShots[0].m_matView) << "one view for every face";
    }
    bCVector vecAhead;
    // The scaled transform has a Z axis of length 2, so half of it is one unit along +X and the
    // tested point is (6, 0, 0). It must lie at depth 1; a view that had kept the scale of 2 would
    // give another depth.
    vecAhead.SetTransformed(bCVector(5.0f, 0.0f, 0.0f) + matTransform.GetZAxis() * 0.5f, Map.m_arrShots[0].m_matView);
    EXPECT_NEAR(vecAhead.GetZ(), 1.0f, 1e-5f) << "the scale is taken out of the view";
}

TEST_F(ShadowMapTest, AColourMapBeyondTheSharedDepthBufferIsNotDrawnIntoAnUnboundTarget)
{
    SupportOnly({114});
    eCProbeShadowMap Map;
    // 2048 is more than the shared depth buffer of the admin serves; the next test shows its limit
    // of 1024.
    ASSERT_EQ(Map.Create(2048, TSFalse, eEDepthMapFormat_R32F, 0x00FFFFFF, TSFalse), bEResult_Ok);
    // Skipping a face is not an error: the call returns true, and only the skip counter and the
    // missing scene tell that nothing was drawn. No clear may happen either, since it would hit
    // whatever target is bound at that time.
    EXPECT_TRUE(Map.RenderShadowMap());
    EXPECT_EQ(Map.m_iScenes, 0);
    EXPECT_EQ(Map.GetSkippedFaceCount(), 1u);
    EXPECT_TRUE(ClearFlags().empty());

    // The map's own depth buffer isn't bound by the shared limit, so the same 2048 map is drawn on
    // the next call without being created again.
    Map.SetStoreDepthBuffer(TSTrue);
    EXPECT_TRUE(Map.RenderShadowMap());
    EXPECT_EQ(Map.m_iScenes, 1) << "with a depth buffer of its own the map draws";
    EXPECT_NE(Map.GetOwnDepthBuffer(), nullptr);
}

// ---------------------------------------------------------------------------
// The admin's shadow-map memory
// ---------------------------------------------------------------------------

TEST_F(ShadowMapTest, TheSharedDepthBufferServesUpTo1024TexelsAndOnlyGrows)
{
    // Both refused requests return null and leave the byte count at 0, so a refusal allocates
    // nothing.
    EXPECT_EQ(m_pAdmin->GetShadowMapDepthBuffer(2048), nullptr);
    EXPECT_EQ(m_pAdmin->GetShadowMapDepthBuffer(0), nullptr);
    EXPECT_EQ(m_pAdmin->GetUsedShadowMapTotalBytes(), 0u);
    void * const p512 = m_pAdmin->GetShadowMapDepthBuffer(512);
    ASSERT_NE(p512, nullptr);
    // Four bytes a texel: 4 * 512 * 512 = 1048576.
    EXPECT_EQ(m_pAdmin->GetUsedShadowMapTotalBytes(), 4u * 512u * 512u);
    EXPECT_EQ(m_pAdmin->GetShadowMapDepthBuffer(256), p512) << "a larger buffer serves a smaller request";
    void * const p1024 = m_pAdmin->GetShadowMapDepthBuffer(1024);
    ASSERT_NE(p1024, nullptr);
    // After growing, the larger buffer also answers the smaller request. The pointer to the 512
    // buffer must not be used any more, as that buffer was replaced.
    EXPECT_EQ(m_pAdmin->GetShadowMapDepthBuffer(512), p1024);
    // 4194304 bytes for the 1024 buffer alone. Had the replaced one stayed in the sum, it would be
    // 5242880.
    EXPECT_EQ(m_pAdmin->GetUsedShadowMapTotalBytes(), 4u * 1024u * 1024u) << "the replaced buffer is not counted";
    m_pAdmin->DeleteShadowMapBuffer();
    EXPECT_EQ(m_pAdmin->GetUsedShadowMapTotalBytes(), 0u);
}

TEST_F(ShadowMapTest, TheWorkingBufferTakesTheFirstFormatTheDeviceAccepts)
{
    struct SCase
    {
        char const *       m_pcWhat;
        std::vector<TSU32> m_arrRefused;
        TSU32              m_u32Expected; // 0: none
    };
    std::vector<SCase> const arrCases = {
        {"a target without memory first", {}, g_u32Null},
        {"then 16-bit colour", {g_u32Null}, 23},
        {"then 32-bit colour", {g_u32Null, 23}, 22},
        {"none", {g_u32Null, 23, 22}, 0},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // The working buffer is kept per edge length, so without this the second case would get
        // the buffer of the first and no format would be tried.
        m_pAdmin->DeleteShadowMapBuffer();
        d3d9::ClearFormatAnswers();
        // The answer for the memoryless format is set to yes first, and the refusals of the case
        // then overwrite it. The other way round, a case could not refuse it.
        d3d9::SetFormatAnswer(static_cast<D3DFORMAT>(g_u32Null), D3DRTYPE_TEXTURE, true);
        for (TSU32 u32Format : Case.m_arrRefused)
            d3d9::SetFormatAnswer(static_cast<D3DFORMAT>(u32Format), D3DRTYPE_TEXTURE, false);
        eCGfxImageData * const pBuffer = m_pAdmin->GetShadowMapWorkingBuffer(256);
        if (!Case.m_u32Expected)
        {
            EXPECT_EQ(pBuffer, nullptr);
            EXPECT_EQ(m_pAdmin->GetUsedShadowMapTotalBytes(), 0u);
            continue;
        }
        ASSERT_NE(pBuffer, nullptr);
        EXPECT_EQ(static_cast<TSU32>(pBuffer->GetLayersDescription().m_enuFormat), Case.m_u32Expected);
        // The working buffer is counted at four bytes a texel in each of the three formats,
        // including the 16-bit one and the one without memory: 262144 bytes for 256.
        EXPECT_EQ(m_pAdmin->GetUsedShadowMapTotalBytes(), 4u * 256u * 256u);
        EXPECT_EQ(m_pAdmin->GetShadowMapWorkingBuffer(256), pBuffer) << "one buffer per edge length";
    }
}

TEST_F(ShadowMapTest, PooledImagesAreCountedByTheirFormatOnceAndHandedOutAgain)
{
    struct SCase
    {
        TSU32 m_u32Format;
        TSU32 m_u32Bytes;
    };
    // An image of 512 by 512 has 262144 texels. Formats 114 and 22 take 4 bytes each (1048576),
    // 111 and 80 take 2 (524288), and 115 takes 8 (2097152).
    SCase const arrCases[] = {{114, 1048576}, {111, 524288}, {115, 2097152}, {22, 1048576}, {80, 524288}};
    d3d9::SetFormatAnswer(static_cast<D3DFORMAT>(80), D3DRTYPE_TEXTURE, true);
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_u32Format);
        // Empties the pool, so each format starts from zero bytes and no image of the previous
        // format is left.
        m_pAdmin->DeleteShadowMapBuffer();
        eCGfxShared::eSGfxLayersDesc Desc;
        Desc.m_u32Width     = 512;
        Desc.m_u32Height    = 512;
        Desc.m_u32MipLevels = 1;
        // Format 80 is a depth format, and Direct3D creates it only with depth-stencil usage; the
        // others are render targets.
        Desc.m_u32Usage     = Case.m_u32Format == 80 ? eCDepthMap::ms_u32UsageDepth : eCDepthMap::ms_u32UsageTarget;
        Desc.m_enuFormat    = static_cast<eCGfxShared::eEColorFormat>(Case.m_u32Format);
        Desc.m_enuPool      = static_cast<eCGfxShared::eEPoolType>(0); // render targets live in video memory
        eCGfxImageData * const pImage = m_pAdmin->AllocateShadowMapImage(Desc);
        ASSERT_NE(pImage, nullptr);
        EXPECT_EQ(m_pAdmin->GetUsedShadowMapTotalBytes(), Case.m_u32Bytes);
        // Freeing moves the image into the pool, where it still takes memory, so the count stays.
        // A second request with the same description gets the same image back, and it must not be
        // added to the count again.
        m_pAdmin->FreeShadowMapImage(pImage);
        EXPECT_EQ(m_pAdmin->GetUsedShadowMapTotalBytes(), Case.m_u32Bytes) << "freeing keeps the memory";
        EXPECT_EQ(m_pAdmin->AllocateShadowMapImage(Desc), pImage) << "the pooled image again";
        EXPECT_EQ(m_pAdmin->GetUsedShadowMapTotalBytes(), Case.m_u32Bytes) << "not counted twice";
        m_pAdmin->FreeShadowMapImage(pImage);
    }
    // Null is ignored and does not enter the pool. The one pooled image left is that of the last
    // format, since each round began by emptying the pool.
    m_pAdmin->FreeShadowMapImage(nullptr);
    EXPECT_EQ(m_pAdmin->GetPooledShadowMapImageCount(), 1);
}

TEST_F(ShadowMapTest, AShadowCellIsCulledOnlyWhenItLiesWhollyOutsideAPlane)
{
    bCFrustum const Frustum(bCBox(bCVector(-10.0f, -10.0f, -10.0f), bCVector(10.0f, 10.0f, 10.0f)));
    struct SCase
    {
        char const * m_pcWhat;
        bCVector     m_vecCentre;
        TSBool       m_bExpected;
    };
    // The cell reaches one unit to each side of its centre. At x = 10.5 it spans 9.5 to 11.5 and
    // still overlaps the box, which ends at 10; at x = 30 it spans 29 to 31 and lies wholly beyond
    // that plane.
    SCase const arrCases[] = {
        {"inside", bCVector(0.0f, 0.0f, 0.0f), TSTrue},      {"across a face", bCVector(10.5f, 0.0f, 0.0f), TSTrue},
        {"beyond +x", bCVector(30.0f, 0.0f, 0.0f), TSFalse}, {"beyond -y", bCVector(0.0f, -30.0f, 0.0f), TSFalse},
        {"beyond +z", bCVector(0.0f, 0.0f, 30.0f), TSFalse},
    };
    for (SCase const & Case : arrCases)
    {
        // The cell is the box centre ± 1 (z from the centre to centre + 1).
        bCMatrix matToCell;
        matToCell.SetIdentity();
        // The matrix takes world positions into the cell, so it subtracts the centre. The offset
        // sits in the fourth row.
        matToCell.AccessElement(3, 0) = -Case.m_vecCentre.GetX();
        matToCell.AccessElement(3, 1) = -Case.m_vecCentre.GetY();
        matToCell.AccessElement(3, 2) = -Case.m_vecCentre.GetZ();
        // Despite its name the function returns true for a cell that is kept and false for one
        // that is culled.
        EXPECT_EQ(eCIlluminationAdmin::CullShadowCell(matToCell, Frustum), Case.m_bExpected) << Case.m_pcWhat;
    }
}

TEST_F(ShadowMapTest, WithoutADepthMapTheMaterialsGetNoMaskAndNoFilterRuns)
{
    // Constructing the admin makes it the instance that GetInstance returns, and the illumination
    // admin reaches the materials through that instance.
    eCShaderMaterialAdmin * const pMaterials = new eCShaderMaterialAdmin;
    ASSERT_EQ(eCShaderMaterialAdmin::GetInstance(), pMaterials);
    // Static, because the hook is a plain function pointer: a lambda that captures locals can't
    // convert to one, but it may use static variables without capturing them.
    static TSI32                                 s_iMasks = 0;
    static eCGfxImageData *                      s_pMask  = nullptr;
    eCIlluminationAdmin::eSShadowMaskHooks const Old      = eCIlluminationAdmin::GetShadowMaskHooks();
    eCIlluminationAdmin::eSShadowMaskHooks       Hooks    = Old;
    Hooks.m_pfnUpdateShadowMask = [](eCIlluminationAdmin &, eCGfxImageData *) -> eCGfxImageData *
    {
        ++s_iMasks;
        return s_pMask;
    };
    eCIlluminationAdmin::SetShadowMaskHooks(Hooks);

    eCGfxImageData * const pDepth = new eCGfxImageData;
    s_pMask                       = new eCGfxImageData;
    // Any image serves as the old mask. It has to be non-null so that the null afterwards shows an
    // update that removed a stale mask, not one that did nothing.
    pMaterials->SetShadowMask(pDepth);
    s_iMasks = 0;
    m_pAdmin->UpdateShadowMask();
    EXPECT_EQ(pMaterials->GetShadowMask(), nullptr) << "no depth map: no mask";
    EXPECT_EQ(s_iMasks, 0);

    pMaterials->SetDepthmap(pDepth);
    bCMatrix matIdentity;
    matIdentity.SetIdentity();
    // The packed map needs its size before a cell can be placed in it. The cell is added so that
    // the update has something to clear away.
    m_pAdmin->GetPackedShadowMap().SetSize(1024);
    ASSERT_TRUE(m_pAdmin->AddPackedShadowCell(1, matIdentity, matIdentity, matIdentity, bCVector2(10.0f, 100.0f),
                                              0.003f, 0xFF00));
    m_pAdmin->UpdateShadowMask();
    EXPECT_EQ(s_iMasks, 1);
    EXPECT_EQ(pMaterials->GetShadowMask(), s_pMask);
    EXPECT_TRUE(m_pAdmin->GetPackedShadowMap().GetCells().IsEmpty()) << "the cells are gathered anew each frame";

    // The hooks go back before the images are released, and the materials let go of both images
    // before they are deleted. The static pointer is reset at the end because it outlives this
    // test body.
    eCIlluminationAdmin::SetShadowMaskHooks(Old);
    pMaterials->SetShadowMask(nullptr);
    pMaterials->SetDepthmap(nullptr);
    delete pMaterials;
    pDepth->ReleaseReference();
    s_pMask->ReleaseReference();
    s_pMask = nullptr;
}

// ---------------------------------------------------------------------------
// Packed shadow map
// ---------------------------------------------------------------------------

namespace
{
    struct SCellRequest
    {
        // The position and size are what an accepted request should get, in texels; for a refused
        // request they are not looked at.
        TSU8   m_u8Level;
        TSBool m_bAccepted;
        TSI32  m_iX, m_iY, m_iSize;
    };

    // Plays the requests one after another into the same map, so each result depends on all the
    // requests before it. The text names the case in failure messages.
    void PlayCells(eCPackedShadowMap & a_Map, std::vector<SCellRequest> const & a_arrRequests,
                   std::string const & a_strWhat)
    {
        bCMatrix matIdentity;
        matIdentity.SetIdentity();
        for (size_t i = 0; i < a_arrRequests.size(); ++i)
        {
            SCellRequest const & Request = a_arrRequests[i];
            TSI32 const          iBefore = a_Map.GetCells().GetCount();
            EXPECT_EQ(a_Map.AddCell(Request.m_u8Level, matIdentity, matIdentity, matIdentity, bCVector2(10.0f, 50.0f),
                                    0.003f, 0xFF00),
                      Request.m_bAccepted)
                << a_strWhat << ", request " << i;
            // A refused request must leave the cell list as it was. It is no reason to stop, since
            // later requests may still fit.
            if (!Request.m_bAccepted)
            {
                EXPECT_EQ(a_Map.GetCells().GetCount(), iBefore) << a_strWhat << ", request " << i;
                continue;
            }
            ASSERT_EQ(a_Map.GetCells().GetCount(), iBefore + 1);
            // An accepted cell is appended, so it is found at the old count.
            eCPackedShadowMap::eSShadowMapCell const & Cell = a_Map.GetCells()[iBefore];
            EXPECT_EQ(Cell.m_Offset.GetX(), Request.m_iX) << a_strWhat << ", request " << i;
            EXPECT_EQ(Cell.m_Offset.GetY(), Request.m_iY) << a_strWhat << ", request " << i;
            EXPECT_EQ(Cell.m_Size.GetX(), Request.m_iSize) << a_strWhat << ", request " << i;
            EXPECT_EQ(Cell.m_Size.GetY(), Request.m_iSize) << a_strWhat << ", request " << i;
        }
    }
} // namespace

TEST(PackedShadowMap, CellsFillTheQuadTreeSlotBySlotAndDeeperCellsGoUnderAPartlyFilledNode)
{
    struct SCase
    {
        char const *              m_pcWhat;
        std::vector<SCellRequest> m_arrRequests;
    };
    // A level halves the edge once: in a map of 1024, level 1 is 512, level 2 is 256 and level 3
    // is 128. The four slots of a node are filled clockwise: top left, top right, bottom right,
    // bottom left. In the second case the fifth cell opens the node at (512, 0), so the level-1
    // request that follows must pass this partly used node and take (512, 512). Level 7 leaves 8 -
    // 6 = 2 texels inside the border; level 8 would be 4 wide and leave none.
    std::vector<SCase> const arrCases = {
        {"four level-1 cells fill the map; nothing fits after them",
         {{1, TSTrue, 0, 0, 512},
          {1, TSTrue, 512, 0, 512},
          {1, TSTrue, 512, 512, 512},
          {1, TSTrue, 0, 512, 512},
          {1, TSFalse, 0, 0, 0},
          {2, TSFalse, 0, 0, 0},
          {5, TSFalse, 0, 0, 0}}},
        {"level-2 cells share a level-1 node before a new one opens",
         {{2, TSTrue, 0, 0, 256},
          {2, TSTrue, 256, 0, 256},
          {2, TSTrue, 256, 256, 256},
          {2, TSTrue, 0, 256, 256},
          {2, TSTrue, 512, 0, 256},
          {1, TSTrue, 512, 512, 512}}},
        {"a deeper cell goes under the node one level up first",
         {{3, TSTrue, 0, 0, 128}, {2, TSTrue, 256, 0, 256}, {3, TSTrue, 128, 0, 128}}},
        {"level 0 is the root itself", {{0, TSFalse, 0, 0, 0}, {1, TSTrue, 0, 0, 512}}},
        {"level 7 is 8 texels, level 8 would have nothing inside its border",
         {{7, TSTrue, 0, 0, 8}, {8, TSFalse, 0, 0, 0}, {31, TSFalse, 0, 0, 0}, {255, TSFalse, 0, 0, 0}}},
    };
    for (SCase const & Case : arrCases)
    {
        // A new map for each case; a leftover cell would shift the expected positions.
        eCPackedShadowMap Map;
        Map.SetSize(1024);
        PlayCells(Map, Case.m_arrRequests, Case.m_pcWhat);
        Map.ClearCells();
        EXPECT_TRUE(Map.GetCells().IsEmpty());
        // Clearing has to reset the tree as well as the list. With the old nodes still marked, the
        // first cell would not come back to (0, 0).
        PlayCells(Map, {{1, TSTrue, 0, 0, 512}}, std::string(Case.m_pcWhat) + ", after clearing");
    }
}

TEST(PackedShadowMap, ACellsProjectionKeepsABorderAndItsMatrixLandsInsideItsRectangle)
{
    eCPackedShadowMap Map;
    Map.SetSize(1024);
    bCMatrix matIdentity;
    matIdentity.SetIdentity();
    for (TSI32 i = 0; i < 4; ++i)
        ASSERT_TRUE(Map.AddCell(1, matIdentity, matIdentity, matIdentity, bCVector2(10.0f, 50.0f), 0.003f, 0xFF00));
    eCPackedShadowMap::eSShadowMapCell const & First = Map.GetCells()[0];
    // The border is 3 texels on each side, so the projection shrinks to (512 - 6) / 512 and is
    // moved by 3 / 512. With the other matrices at identity, the cell's projection shows the
    // border alone.
    EXPECT_FLOAT_EQ(First.m_matProjection.GetElement(0, 0), 506.0f / 512.0f);
    EXPECT_FLOAT_EQ(First.m_matProjection.GetElement(1, 1), 506.0f / 512.0f);
    EXPECT_FLOAT_EQ(First.m_matProjection.GetElement(3, 0), 3.0f / 512.0f);
    EXPECT_FLOAT_EQ(First.m_matProjection.GetElement(3, 1), 3.0f / 512.0f);
    for (TSI32 i = 0; i < 4; ++i)
    {
        eCPackedShadowMap::eSShadowMapCell const & Cell    = Map.GetCells()[i];
        // The cell's rectangle in texture coordinates, 0 to 1 over the whole map of 1024 texels.
        TSF32 const                                fLeft   = static_cast<TSF32>(Cell.m_Offset.GetX()) / 1024.0f;
        TSF32 const                                fTop    = static_cast<TSF32>(Cell.m_Offset.GetY()) / 1024.0f;
        TSF32 const                                fExtent = static_cast<TSF32>(Cell.m_Size.GetX()) / 1024.0f;
        // Sends the four corners of the clip square through the matrix; strictly inside means that
        // filtering at the edge has room before it reaches a neighbour. For the first cell x = -1
        // lands at 5 / 1024 and x = 1 at 511 / 1024, inside 0 to 512 / 1024.
        for (TSF32 fX : {-1.0f, 1.0f})
            for (TSF32 fY : {-1.0f, 1.0f})
            {
                bCVector vecTexture;
                vecTexture.SetTransformed(bCVector(fX, fY, 0.5f), Cell.m_matShadowMap);
                EXPECT_GT(vecTexture.GetX(), fLeft) << "cell " << i;
                EXPECT_LT(vecTexture.GetX(), fLeft + fExtent) << "cell " << i;
                EXPECT_GT(vecTexture.GetY(), fTop) << "cell " << i;
                EXPECT_LT(vecTexture.GetY(), fTop + fExtent) << "cell " << i;
                EXPECT_FLOAT_EQ(vecTexture.GetZ(), 0.5f - 0.003f) << "the depth less the bias";
            }
        EXPECT_EQ(Cell.m_u32ChannelMask, 0xFF00u);
    }
}

namespace
{
    // A cell's matrices as the general products make them: the border
    // squeezed onto the projection, the texture matrix carried through it
    // and the view.
    struct SExpectedCell
    {
        bCMatrix m_matProjection;
        bCMatrix m_matShadowMap;
    };

    // Computes the two matrices with ordinary matrix products. The results are compared bit for
    // bit, so the order of the operations here is part of the expectation: an algebraically equal
    // form may round differently in the last bit.
    SExpectedCell ExpectedCell(eCPackedShadowMap::eSShadowMapCell const & a_Cell, TSI32 a_iMapSize,
                               bCMatrix const & a_matView, bCMatrix const & a_matProjection, TSF32 a_fBias)
    {
        TSF32 const fWidth  = static_cast<TSF32>(a_Cell.m_Size.GetX());
        TSF32 const fHeight = static_cast<TSF32>(a_Cell.m_Size.GetY());
        bCMatrix    matBorder;
        matBorder.SetIdentity();
        // Three texels are kept free on each side, hence 6 in the scale and 3 in the shift. A cell
        // of width 128 gets 122 / 128 and 3 / 128.
        matBorder.AccessElement(0, 0) = (fWidth - 6.0f) / fWidth;
        matBorder.AccessElement(1, 1) = (fHeight - 6.0f) / fHeight;
        matBorder.AccessElement(3, 0) = 3.0f / fWidth;
        matBorder.AccessElement(3, 1) = 3.0f / fHeight;
        matBorder *= a_matProjection;
        TSF32 const fMap    = static_cast<TSF32>(a_iMapSize);
        TSF32 const fScaleX = fWidth / fMap;
        TSF32 const fScaleY = fHeight / fMap;
        bCMatrix    matTexture;
        matTexture.SetIdentity();
        // Takes clip positions from -1..1 to the cell's part of the map. The factor for y is
        // negative because texture coordinates grow downwards while clip coordinates grow upwards.
        matTexture.AccessElement(0, 0) = 0.5f * fScaleX;
        matTexture.AccessElement(1, 1) = -0.5f * fScaleY;
        matTexture.AccessElement(3, 0) =
            static_cast<TSF32>(a_Cell.m_Offset.GetX()) / fMap + 0.5f * fScaleX + 0.5f / fMap;
        // Offset of the cell, plus half its extent to bring the centre of clip space to the cell's
        // centre, plus half a texel for the way Direct3D 9 places texel centres.
        matTexture.AccessElement(3, 1) =
            static_cast<TSF32>(a_Cell.m_Offset.GetY()) / fMap + 0.5f * fScaleY + 0.5f / fMap;
        // Subtracts the bias from the depth, so a surface does not shadow itself through rounding.
        matTexture.AccessElement(3, 2) = -a_fBias;
        // A position has to pass the view, then the projection with its border, and last the
        // texture step, so the texture matrix is combined with the other two in this order.
        matTexture *= matBorder;
        matTexture *= a_matView;
        return {matBorder, matTexture};
    }

    // Every element the same bits (the sign of a zero included), or both
    // no number (which one of them a sum hands on is the processor's).
    bool SameBits(bCMatrix const & a_matA, bCMatrix const & a_matB)
    {
        for (TSI32 i = 0; i < 16; ++i)
        {
            TSF32 const fA = a_matA.GetElement(i), fB = a_matB.GetElement(i);
            // memcmp tells 0 from -0, which == would treat as equal. When the first value is NaN,
            // the second only has to be NaN too; when only the second is NaN, the bytes differ and
            // the matrices count as different.
            if (std::isnan(fA) ? !std::isnan(fB) : std::memcmp(&fA, &fB, sizeof(TSF32)) != 0)
                return false;
        }
        return true;
    }

    // The elements are given row by row, sixteen of them, so the last four hold the translation.
    bCMatrix MatrixOf(std::initializer_list<TSF32> a_Elements)
    {
        bCMatrix matOut;
        TSI32    i = 0;
        for (TSF32 fElement : a_Elements)
            matOut.AccessElement(i++) = fElement;
        return matOut;
    }
} // namespace

TEST(PackedShadowMap, ACellsMatricesAreTheGeneralProductsBitForBitWhateverItsProjectionAndSize)
{
    // Negative zeros, elements whose products round, and numbers that are
    // no numbers: a product that skipped a term or summed in another order
    // would differ in some bit.
    TSF32 const fNaN = std::nanf(""), fInf = INFINITY;
    bCMatrix    matPerspective;
    matPerspective.SetIdentity();
    // An ordinary perspective projection with near distance 10 and far distance 1000: depth 10
    // maps to 0 and depth 1000 to 1 after the division by w, which (2, 3) sets to the view depth.
    matPerspective(2, 2)  = 1000.0f / 990.0f;
    matPerspective(2, 3)  = 1.0f;
    matPerspective(3, 2)  = -10.0f * 1000.0f / 990.0f;
    matPerspective(3, 3)  = 0.0f;
    bCMatrix const matOdd = MatrixOf({0.1f, -0.0f, 3.7f, -1e-3f, 1e7f, 0.3f, -0.0f, 2.5f, -0.0f, -0.0f, 1.0f / 3.0f,
                                      1.0f, 7.25f, -9e-8f, 0.7f, 0.0f});
    // Infinity and NaN sit next to zeros on purpose. Infinity times 0 is NaN, so a product that
    // left out terms with a zero factor would give an ordinary number where the full sum gives
    // NaN.
    bCMatrix const matUnruly =
        MatrixOf({fInf, 0.0f, 0.0f, 0.0f, 0.0f, -0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, fNaN, 1.0f, 2.0f, 3.0f, 1.0f});
    bCMatrix const matView = MatrixOf(
        {0.0f, -0.0f, 1.0f, 0.0f, -0.0f, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, -0.0f, -123.456f, 789.01f, 1.0f});
    struct SCell
    {
        TSU8             m_u8Level;
        bCMatrix const * m_pProjection;
        bCMatrix const * m_pView;
        TSF32            m_fBias;
    };
    // Runs of one projection and size, and changes of each alone.
    SCell const arrCells[] = {
        {3, &matPerspective, &matView, 0.003f}, {3, &matPerspective, &matOdd, 0.003f},
        {3, &matPerspective, &matView, 0.5f},   {4, &matPerspective, &matView, 0.003f},
        {4, &matOdd, &matView, 0.003f},         {4, &matOdd, &matUnruly, -0.0f},
        {2, &matUnruly, &matOdd, 0.003f},       {2, &matPerspective, &matView, 0.003f},
        {4, &matPerspective, &matView, 0.003f}, {1, &matOdd, &matOdd, 1e-9f},
    };
    // A size that is no power of two divides by it where the others may
    // take its exact inverse.
    for (TSI32 iMapSize : {1024, 512, 1000})
    {
        // All ten cells go into one map, one after another, so anything kept from one cell to the
        // next is put to use. The fourth cell, for example, has the projection of the third but
        // another size, and the fifth the same size with another projection.
        eCPackedShadowMap Map;
        Map.SetSize(iMapSize);
        for (SCell const & Cell : arrCells)
            ASSERT_TRUE(Map.AddCell(Cell.m_u8Level, *Cell.m_pView, *Cell.m_pProjection, matOdd, bCVector2(10.0f, 50.0f),
                                    Cell.m_fBias, 0xFF00));
        // The loop below reads arrCells and the map's cells by the same index, which only holds if
        // each cell was accepted and appended in order.
        ASSERT_EQ(Map.GetCells().GetCount(), static_cast<TSI32>(sizeof(arrCells) / sizeof(arrCells[0])));
        for (TSI32 i = 0; i < Map.GetCells().GetCount(); ++i)
        {
            eCPackedShadowMap::eSShadowMapCell const & Cell = Map.GetCells()[i];
            SExpectedCell const                        Expected =
                ExpectedCell(Cell, iMapSize, *arrCells[i].m_pView, *arrCells[i].m_pProjection, arrCells[i].m_fBias);
            EXPECT_TRUE(SameBits(Cell.m_matProjection, Expected.m_matProjection)) << "cell " << i << " of " << iMapSize;
            EXPECT_TRUE(SameBits(Cell.m_matShadowMap, Expected.m_matShadowMap)) << "cell " << i << " of " << iMapSize;
            // The view and the view-projection are stored as they were passed in. In particular
            // the view-projection isn't computed from the other two: matOdd, which is not their
            // product, comes back unchanged.
            EXPECT_TRUE(SameBits(Cell.m_matView, *arrCells[i].m_pView)) << "cell " << i;
            EXPECT_TRUE(SameBits(Cell.m_matViewProjection, matOdd)) << "cell " << i;
        }
        // A map of another size after clearing: the sizes it keeps follow.
        Map.ClearCells();
        // The size changes only after the cells are gone, and the next cell must be built with the
        // new one. At twice 1024, level 3 is 256 texels wide instead of 128.
        Map.SetSize(iMapSize * 2);
        ASSERT_TRUE(Map.AddCell(3, matView, matPerspective, matOdd, bCVector2(10.0f, 50.0f), 0.003f, 0xFF00));
        SExpectedCell const Expected = ExpectedCell(Map.GetCells()[0], iMapSize * 2, matView, matPerspective, 0.003f);
        EXPECT_TRUE(SameBits(Map.GetCells()[0].m_matProjection, Expected.m_matProjection));
        EXPECT_TRUE(SameBits(Map.GetCells()[0].m_matShadowMap, Expected.m_matShadowMap));
    }
}

// ---------------------------------------------------------------------------
// Directional and cascaded maps
// ---------------------------------------------------------------------------

TEST(CascadeShadowMap, SplitsStartBetweenTheLogarithmicAndTheLinearCutByTheFactor)
{
    struct SCase
    {
        char const * m_pcWhat;
        TSF32        m_fFactor;
        TSF32        m_fMaxDistance;
        TSF32        m_arrStarts[4];
        TSF32        m_fEnd;
    };
    // With near 1 and far 10000, the logarithmic cuts are 10000^(k/4): 1, 10, 100, 1000. The
    // linear ones are 1 + 9999 * k / 4: 1, 2500.75, 5000.5, 7500.25. The factor blends from the
    // first to the second, so at 0.5 split 1 starts at (10 + 2500.75) / 2 = 1255.375. A NaN factor
    // falls back to 0.5, and a NaN or too short reach to the far clip distance passed to
    // ComputeSplitDistances.
    SCase const arrCases[] = {
        {"purely logarithmic", 0.0f, 10000.0f, {1.0f, 10.0f, 100.0f, 1000.0f}, 10000.0f},
        {"halfway", 0.5f, 10000.0f, {1.0f, 1255.375f, 2550.25f, 4250.125f}, 10000.0f},
        {"purely linear", 1.0f, 10000.0f, {1.0f, 2500.75f, 5000.5f, 7500.25f}, 10000.0f},
        {"no number counts as halfway", std::nanf(""), 10000.0f, {1.0f, 1255.375f, 2550.25f, 4250.125f}, 10000.0f},
        {"a reach below the near distance takes the camera's far clip",
         1.0f,
         0.5f,
         {1.0f, 2500.75f, 5000.5f, 7500.25f},
         10000.0f},
        {"no reach at all takes it too", 1.0f, std::nanf(""), {1.0f, 2500.75f, 5000.5f, 7500.25f}, 10000.0f},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eCCascadeShadowMap * const pCascade = static_cast<eCCascadeShadowMap *>(eCCascadeShadowMap::CreateObject());
        ASSERT_NE(pCascade, nullptr);
        pCascade->SetShadowMapSize(512);
        EXPECT_EQ(pCascade->GetSplitMapCount(), 0) << "the size alone makes no split";
        // The split maps are made by SetSplitCount, so the size is set before it.
        pCascade->SetSplitCount(4);
        ASSERT_EQ(pCascade->GetSplitMapCount(), 4);
        pCascade->SetMaxDistance(Case.m_fMaxDistance);
        pCascade->SetLogSplitFactor(Case.m_fFactor);
        // The first argument is the camera's far clip distance, which matters only when the reach
        // set above can't be used.
        pCascade->ComputeSplitDistances(10000.0f, nullptr);
        for (TSI32 k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(pCascade->GetSplitDistance(k), Case.m_arrStarts[k]) << "split " << k;
        EXPECT_EQ(pCascade->GetSplitDistance(4), Case.m_fEnd) << "beyond the count: the reach";
        // An index far beyond the count is answered like the first one past it, so the end of
        // split k can be read as the start of split k + 1, even for the last split.
        EXPECT_EQ(pCascade->GetSplitDistance(17), Case.m_fEnd);
        pCascade->ReleaseReference();
    }
}

TEST(CascadeShadowMap, EverySplitIsMadeAnewWithItsOwnBiasAndTheDefaultsAreSet)
{
    eCCascadeShadowMap * const pCascade = static_cast<eCCascadeShadowMap *>(eCCascadeShadowMap::CreateObject());
    ASSERT_NE(pCascade, nullptr);
    EXPECT_FLOAT_EQ(pCascade->GetLogSplitFactor(), 0.5f);
    // The length of (0.5, -1, 0) is about 1.118, so the default direction is about (0.447, -0.894,
    // 0).
    bCVector vecExpected(0.5f, -1.0f, 0.0f);
    vecExpected.Normalize();
    EXPECT_FLOAT_EQ(pCascade->GetLightDirection().GetX(), vecExpected.GetX());
    EXPECT_FLOAT_EQ(pCascade->GetLightDirection().GetY(), vecExpected.GetY());

    pCascade->SetShadowMapSize(256);
    pCascade->SetSplitCount(4);
    // The bias grows by 0.00003 with each split, starting at 0.0001.
    TSF32 const arrBiases[] = {0.0001f, 0.00013f, 0.00016f, 0.00019f};
    for (TSI32 i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(pCascade->GetSplitShadowMap(i).GetDepthBias(), arrBiases[i]) << "split " << i;
        EXPECT_EQ(pCascade->GetSplitShadowMap(i).GetSize(), 256);
        EXPECT_EQ(pCascade->GetSplitShadowMap(i).GetClearColour(), 0x00FFFFFFu);
        ASSERT_NE(pCascade->GetSplitShadowMap(i).QueryFrustumDatabase(), nullptr);
        EXPECT_EQ(pCascade->GetSplitShadowMap(i).QueryFrustumDatabase()->GetCaps().SceneTreeFlagValue, 8u);
        EXPECT_EQ(pCascade->GetSplitShadowMap(i).QueryFrustumDatabase()->GetCaps().SceneTreeFlagMask, 10u);
    }
    // A lower count drops the surplus splits, and a negative one is treated as 0 rather than being
    // used as an array size.
    pCascade->SetSplitCount(2);
    EXPECT_EQ(pCascade->GetSplitMapCount(), 2);
    pCascade->SetSplitCount(-1);
    EXPECT_EQ(pCascade->GetSplitMapCount(), 0) << "a negative count makes no split";
    // Moved away from its default first; otherwise the check after Destroy would pass without a
    // reset.
    pCascade->SetLogSplitFactor(0.9f);
    // Destroy resets the settings but doesn't free the object, which is why it can still be read
    // afterwards and needs ReleaseReference.
    pCascade->Destroy();
    EXPECT_FLOAT_EQ(pCascade->GetLogSplitFactor(), 0.5f);
    pCascade->ReleaseReference();
}

TEST(DirectionalShadowMap, TheProjectionMapsTheBoxOntoTheClipCubeOnTexelBoundaries)
{
    // The box measures 200 by 200 by 500, hence the scales 2 / 200 for x and y, whose clip range
    // is -1 to 1, and 1 / 500 for z, whose range is 0 to 1.
    bCBox const Box(bCVector(-100.0f, -50.0f, 10.0f), bCVector(100.0f, 150.0f, 510.0f));
    struct SCase
    {
        char const * m_pcWhat;
        bCVector     m_vecOrigin; // the world origin in light space
    };
    // One texel is 200 / 512 = 0.390625 light-space units. An origin at x = 0.37 lies at 0.0037 in
    // clip space, about 0.95 texels of 2 / 512, so the projection has to shift it onto a whole
    // texel.
    SCase const arrCases[] = {
        {"the origin on a texel boundary already", bCVector(0.0f, 0.0f, 0.0f)},
        {"the origin between texels", bCVector(0.37f, -1.21f, 3.0f)},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        bCMatrix matView;
        matView.SetIdentity();
        matView.AccessTranslation() = Case.m_vecOrigin;
        bCMatrix matProjection;
        ASSERT_TRUE(eCShadowMapDirectionalLight2::GetSnappedProjection(Box, matView, 512, matProjection));
        EXPECT_FLOAT_EQ(matProjection.GetElement(0, 0), 2.0f / 200.0f);
        EXPECT_FLOAT_EQ(matProjection.GetElement(1, 1), 2.0f / 200.0f);
        EXPECT_FLOAT_EQ(matProjection.GetElement(2, 2), 1.0f / 500.0f);
        bCVector vecMin, vecMax, vecOrigin;
        vecMin.SetTransformed(Box.GetMin(), matProjection);
        vecMax.SetTransformed(Box.GetMax(), matProjection);
        // Depth is not snapped: the near and far faces of the box must land on 0 and 1. Only x and
        // y may move, and that by less than a texel.
        EXPECT_NEAR(vecMin.GetZ(), 0.0f, 1e-6f);
        EXPECT_NEAR(vecMax.GetZ(), 1.0f, 1e-6f);
        EXPECT_NEAR(vecMax.GetX() - vecMin.GetX(), 2.0f, 1e-5f);
        EXPECT_NEAR(vecMin.GetX(), -1.0f, 2.0f / 512.0f) << "moved by less than a texel";
        // Aligning the projected world origin with the texel grid keeps the samples at the same
        // world places while the box moves with the camera, so shadow edges don't crawl. Dividing
        // by 2 / 512 turns the clip position into texels, which must be nearly a whole number.
        vecOrigin.SetTransformed(Case.m_vecOrigin, matProjection);
        TSF32 const fTexels = vecOrigin.GetX() / (2.0f / 512.0f);
        EXPECT_NEAR(fTexels, std::round(fTexels), 1e-2f) << "the origin on a texel boundary";
    }
    bCMatrix matIdentity;
    matIdentity.SetIdentity();
    bCMatrix matUnused;
    // The box has no height, so its y scale would be 2 / 0. The function reports failure instead
    // of returning a matrix with infinity in it; the NaN corner below is refused in the same way.
    EXPECT_FALSE(eCShadowMapDirectionalLight2::GetSnappedProjection(
        bCBox(bCVector(0.0f, 0.0f, 0.0f), bCVector(10.0f, 0.0f, 10.0f)), matIdentity, 512, matUnused))
        << "a box without extent on an axis has no projection";
    EXPECT_FALSE(eCShadowMapDirectionalLight2::GetSnappedProjection(
        bCBox(bCVector(0.0f, 0.0f, 0.0f), bCVector(std::nanf(""), 1.0f, 1.0f)), matIdentity, 512, matUnused));

    eCShadowMapDirectionalLight2 Map;
    // The same empty box given to a real map. No device is created in this test, so the map has to
    // give up before it asks for a target.
    Map.SetLightData(matIdentity, bCBox(bCVector(0.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(Map.RenderShadowMap()) << "not drawn that frame";
    EXPECT_EQ(Map.GetRenderPassType(), eEShaderMaterialSpecialPassType_DirectionalShadow);
    eCShadowMapDirectionalLight2VS Variance;
    EXPECT_EQ(Variance.GetRenderPassType(), eEShaderMaterialSpecialPassType_DirectionalVariance);
    EXPECT_EQ(eCPackedShadowMap().GetRenderPassType(), eEShaderMaterialSpecialPassType_ProjectedShadowMap);
}

// ---------------------------------------------------------------------------
// The shadow mask's filter chain
// ---------------------------------------------------------------------------

namespace
{
    // Gives null both for an input index the filter doesn't have and for an input without a
    // source, so the tests can list an unconnected slot as null.
    eCImageFilterBase * InputSource(eCImageFilterBase & a_Filter, TSI32 a_iIndex)
    {
        eCImageFilterBase::eSInput Input;
        return a_Filter.GetInputAt(a_iIndex, Input) ? Input.GetSource() : nullptr;
    }
} // namespace

namespace
{
    // The chain's effect file in small: its four inputs and three
    // techniques, each pass reading its inputs.
    char const * const g_pcShadowChainEffect = R"(
texture DepthTexture : TEXTURE0;
texture DepthCopyTexture : TEXTURE1;
texture NoiseTexture : TEXTURE2;
texture InputTexture : TEXTURE3;
sampler2D DepthSampler = sampler_state { Texture = <DepthTexture>; };
sampler2D DepthCopySampler = sampler_state { Texture = <DepthCopyTexture>; };
sampler2D NoiseSampler = sampler_state { Texture = <NoiseTexture>; };
sampler2D InputSampler = sampler_state { Texture = <InputTexture>; };
float4 SSAOPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    return tex2D(DepthSampler, vTexCoord) + tex2D(DepthCopySampler, vTexCoord) + tex2D(NoiseSampler, vTexCoord);
}
float4 BlurPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    return tex2D(InputSampler, vTexCoord);
}
technique SSAO { pass P0 { PixelShader = compile ps_2_0 SSAOPS(); } }
technique BlurSSAO { pass P0 { PixelShader = compile ps_2_0 BlurPS(); } }
technique Blur { pass P0 { PixelShader = compile ps_2_0 BlurPS(); } }
)";
} // namespace

TEST_F(ShadowMapTest, TheConfigurationBuildsTheMaskChainAndTheShadowMapsFromTheSettings)
{
    // Declared first, so it is destroyed last, when the sandbox is already gone.
    SDropConfigLayers const Drop; // the layer and the defaults the options add go with the test
    CEngineFileSandbox      Sandbox;
    Sandbox.Write("data/fx/post_SSM.fx", g_pcShadowChainEffect);
    ASSERT_TRUE(Sandbox.Mount(CEngineFileSandbox::DataMountList()));
    // Both admins become the current instances by being constructed; the asserts make sure that
    // the chain will find these two and not others.
    eCImageFilterAdmin * const    pFilters   = new eCImageFilterAdmin;
    eCShaderMaterialAdmin * const pMaterials = new eCShaderMaterialAdmin;
    ASSERT_EQ(eCImageFilterAdmin::GetInstance(), pFilters);
    ASSERT_EQ(eCShaderMaterialAdmin::GetInstance(), pMaterials);
    eCConfigAdmin & Config = eCConfigAdmin::GetInstance();
    Config.CreateConfig(eECfgLayer_Global); // false when it exists already
    eSRenderOptions & Render    = eSRenderOptions::GetInstance();
    // The quality setting is kept for the end of the test, since the options object is a singleton
    // that other tests read too.
    bCString const    strBefore = Render.m_ShadowsQuality.Get();
    // The quality name selects the group of shadow settings that is read. A name of the test's own
    // keeps its values apart from the real quality levels, and Options below writes to the same
    // group.
    Render.m_ShadowsQuality.Set(eECfgLayer_Global, bCString("ChainProbe"));
    eSShadowOptions const Options{bCString("ChainProbe")};

    SupportOnly({114});
    eCGfxShared::eSGfxLayersDesc DepthDesc;
    // Not square on purpose: the mask must take its size, 256 by 128, from this depth map and not
    // from one of the square shadow maps.
    DepthDesc.m_u32Width          = 256;
    DepthDesc.m_u32Height         = 128;
    DepthDesc.m_u32MipLevels      = 1;
    DepthDesc.m_u32Usage          = eCDepthMap::ms_u32UsageTarget;
    DepthDesc.m_enuFormat         = eCGfxShared::eEColorFormat_R32F;
    DepthDesc.m_enuPool           = static_cast<eCGfxShared::eEPoolType>(0);
    eCGfxImageData * const pDepth = new eCGfxImageData;
    ASSERT_EQ(pDepth->Create(DepthDesc), bEResult_Ok);

    struct SCase
    {
        TSBool m_bSSAO;
        TSBool m_bSoft;
        TSI32  m_iCount;
        TSI32  m_iSplits;
    };
    // The cases run on the same admin, so each one must also undo the one before: the second has
    // to disconnect the ambient occlusion that the first connected. A split count of 12 is limited
    // to 8, and 0 leaves the cascade without splits.
    SCase const arrCases[] = {
        {TSTrue, TSTrue, 4, 4}, {TSFalse, TSFalse, 2, 2}, {TSTrue, TSFalse, 12, 8}, {TSFalse, TSTrue, 0, 0}};
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string("SSAO ") + (Case.m_bSSAO ? "on" : "off") + ", soft shadows " +
                     (Case.m_bSoft ? "on" : "off") + ", splits " + std::to_string(Case.m_iCount));
        Options.m_ScreenSpaceAmbientOcclison.Set(eECfgLayer_Global, Case.m_bSSAO != TSFalse);
        Options.m_SoftShadows.Set(eECfgLayer_Global, Case.m_bSoft != TSFalse);
        Options.m_DetailShadowMapCount.Set(eECfgLayer_Global, Case.m_iCount);
        Options.m_DetailShadowMapSize.Set(eECfgLayer_Global, 512);
        Options.m_DetailShadowMapViewRange.Set(eECfgLayer_Global, 8000.0f);
        // Applies what was just written to the options; the checks that follow read the filters it
        // built or changed.
        m_pAdmin->ApplyConfiguration();

        eCIlluminationAdmin::eSShadowMaskFilters const & Chain = m_pAdmin->AccessShadowMaskFilters();
        ASSERT_NE(Chain.m_pShadowMask, nullptr);
        ASSERT_EQ(m_pAdmin->GetShadowMaskImageFilter(), Chain.m_pShadowMask);
        EXPECT_EQ(Chain.m_pCopy->GetColorFormat().GetValue(), eCGfxShared::eEColorFormat_R32F);
        EXPECT_EQ(Chain.m_pCopy->GetSizeMode().GetValue(), eEIFSizeMode_Relative);
        // The copy of the depth is a quarter of the input's width, and the ambient occlusion below
        // works at half.
        EXPECT_EQ(Chain.m_pCopy->GetInputSizeScale().GetX(), 0.25f);
        EXPECT_EQ(InputSource(*Chain.m_pCopy, 0), Chain.m_pDepthInput);
        struct SPass
        {
            eCImageFilterEffect *            m_pFilter;
            char const *                     m_pcTechnique;
            std::vector<eCImageFilterBase *> m_arrInputs;
        };
        // The position in a list is the input index, which has to agree with the texture numbers
        // of the effect file. The blur passes read the depth at 0 and their picture at 3, so 1 and
        // 2 stay unconnected. The chain runs from the occlusion to its first blur, then to the
        // second.
        std::vector<SPass> const arrPasses = {
            {Chain.m_pSSAO, "SSAO", {Chain.m_pDepthInput, Chain.m_pCopy, Chain.m_pRandom}},
            {Chain.m_pSSAOBlur1, "BlurSSAO", {Chain.m_pDepthInput, nullptr, nullptr, Chain.m_pSSAO}},
            {Chain.m_pSSAOBlur2, "BlurSSAO", {Chain.m_pDepthInput, nullptr, nullptr, Chain.m_pSSAOBlur1}},
            {Chain.m_pSoftBlur, "Blur", {Chain.m_pDepthInput, nullptr, nullptr, Chain.m_pShadowMask}},
        };
        for (SPass const & Pass : arrPasses)
        {
            EXPECT_EQ(Pass.m_pFilter->GetEffectFileName(), bCString("post_SSM.fx")) << Pass.m_pcTechnique;
            EXPECT_EQ(Pass.m_pFilter->GetTechinque(), bCString(Pass.m_pcTechnique));
            for (size_t i = 0; i < Pass.m_arrInputs.size(); ++i)
                EXPECT_EQ(InputSource(*Pass.m_pFilter, static_cast<TSI32>(i)), Pass.m_arrInputs[i])
                    << Pass.m_pcTechnique << " input " << i;
        }
        EXPECT_EQ(Chain.m_pSSAO->GetInputSizeScale().GetX(), 0.5f);
        eCImageFilterShadowMask & Mask = *Chain.m_pShadowMask;
        EXPECT_EQ(Mask.GetEnableSSAO(), Case.m_bSSAO);
        EXPECT_EQ(Mask.GetHighQuality(), Case.m_bSoft);
        EXPECT_EQ(Mask.GetClearColor(), 0xFFFFFFFFu);
        EXPECT_EQ(InputSource(Mask, 0), Chain.m_pDepthInput);
        EXPECT_EQ(InputSource(Mask, 1), Chain.m_pCopy);
        EXPECT_EQ(InputSource(Mask, 2), Chain.m_pRandom);
        // Input 3 is the mask's way to the blurred occlusion; disconnecting it is what keeps the
        // three passes before it from being evaluated.
        EXPECT_EQ(InputSource(Mask, 3), Case.m_bSSAO ? Chain.m_pSSAOBlur2 : nullptr);
        EXPECT_EQ(Mask.GetPackedShadowMaps(), &m_pAdmin->GetPackedShadowMap());
        EXPECT_EQ(Mask.GetPackedShadowMapCount(), 1);
        EXPECT_EQ(m_pAdmin->GetPackedShadowMap().GetSize(), 1024);

        ASSERT_NE(m_pAdmin->GetCascadeShadowMap(), nullptr);
        EXPECT_EQ(Mask.GetCascadeShadowMap(), m_pAdmin->GetCascadeShadowMap());
        EXPECT_EQ(m_pAdmin->GetCascadeShadowMap()->GetShadowMapSize(), 512);
        EXPECT_EQ(m_pAdmin->GetCascadeShadowMap()->GetSplitMapCount(), Case.m_iSplits);
        EXPECT_EQ(m_pAdmin->GetCascadeShadowMap()->GetMaxDistance(), 8000.0f);
        ASSERT_NE(m_pAdmin->GetTerrainShadowMap(), nullptr);
        EXPECT_EQ(Mask.GetTerrainsShadowMap(), m_pAdmin->GetTerrainShadowMap());
        EXPECT_EQ(m_pAdmin->GetTerrainShadowMap()->GetSize(), 1024);

        // One frame's mask: the mask is evaluated once; without the
        // occlusion its base is its target filled with the clear colour
        // (with it, the upscaled occlusion); with soft shadows on the soft
        // blur, which has its effect, draws over it and is the output.
        ASSERT_NE(Chain.m_pSoftBlur->GetEffect(), nullptr);
        // The counters keep running across the cases, so each is compared with its value just
        // before this frame.
        TSU32 const u32MaskBefore   = Mask.GetEvaluationCount();
        TSU32 const u32SoftBefore   = Chain.m_pSoftBlur->GetEvaluationCount();
        TSU32 const u32ClearBefore  = Mask.GetClearCount();
        TSU32 const arrSSAOBefore[] = {Chain.m_pSSAO->GetEvaluationCount(), Chain.m_pSSAOBlur1->GetEvaluationCount(),
                                       Chain.m_pSSAOBlur2->GetEvaluationCount()};
        d3d9::ClearCalls();
        // Without a depth map UpdateShadowMask would do no filtering at all, as an earlier test
        // shows.
        pMaterials->SetDepthmap(pDepth);
        m_pAdmin->UpdateShadowMask();
        // With ambient occlusion its three passes run first, each once,
        // feeding the mask's input 3; without it none runs.
        TSU32 const arrSSAOAfter[] = {Chain.m_pSSAO->GetEvaluationCount(), Chain.m_pSSAOBlur1->GetEvaluationCount(),
                                      Chain.m_pSSAOBlur2->GetEvaluationCount()};
        for (TSI32 i = 0; i < 3; ++i)
            EXPECT_EQ(arrSSAOAfter[i], arrSSAOBefore[i] + (Case.m_bSSAO ? 1u : 0u)) << "ambient-occlusion pass " << i;
        // Both kinds of draw call are counted, so the result doesn't depend on how a filter draws
        // its rectangle. The four cases expect 4, 0, 3 and 1 draws; the mask filter and the depth
        // copy add none to that.
        TSU32 u32Draws = 0;
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        {
            d3d9::ECall const enuCall = d3d9::GetCallLogEntry(i).m_enuCall;
            u32Draws += enuCall == d3d9::ECall::DrawIndexedPrimitive || enuCall == d3d9::ECall::DrawPrimitive ? 1u : 0u;
        }
        EXPECT_EQ(u32Draws, (Case.m_bSSAO ? 3u : 0u) + (Case.m_bSoft ? 1u : 0u))
            << "the frame's draw calls: one per effect pass of the chain";
        EXPECT_EQ(Mask.GetEvaluationCount(), u32MaskBefore + 1);
        EXPECT_EQ(Chain.m_pSoftBlur->GetEvaluationCount(), u32SoftBefore + (Case.m_bSoft ? 1u : 0u));
        EXPECT_EQ(Mask.GetClearCount(), u32ClearBefore + (Case.m_bSSAO ? 0u : 1u)) << "the base is cleared to white";
        // The last filter that ran holds the final mask: the soft blur when it is on, otherwise
        // the mask filter itself. The materials must be given that filter's target.
        eCImageFilterEffect const & Output = Case.m_bSoft ? static_cast<eCImageFilterEffect &>(*Chain.m_pSoftBlur)
                                                          : static_cast<eCImageFilterEffect &>(Mask);
        EXPECT_EQ(Output.GetLastEvaluation().m_Size, bCPoint(256, 128));
        ASSERT_FALSE(Mask.GetLastEvaluation().m_arrInputImages.empty());
        EXPECT_EQ(Mask.GetLastEvaluation().m_arrInputImages[0], pDepth) << "the depth map feeds input 0";
        EXPECT_EQ(pMaterials->GetShadowMask(), Output.GetLastEvaluation().m_pTarget);
        EXPECT_NE(pMaterials->GetShadowMask(), nullptr);
        EXPECT_EQ(Chain.m_pDepthInput->GetTexture(), nullptr) << "the depth input lets the map go";
        // The depth map and the mask are taken back from the materials, so the next case starts
        // without a mask from this one.
        pMaterials->SetDepthmap(nullptr);
        pMaterials->SetShadowMask(nullptr);
    }

    // The settings switched off: no cascade and no terrain map.
    Options.m_EnableDetailShadows.Set(eECfgLayer_Global, false);
    Options.m_EnableTerrainShadows.Set(eECfgLayer_Global, false);
    m_pAdmin->ApplyConfiguration();
    EXPECT_EQ(m_pAdmin->GetCascadeShadowMap(), nullptr);
    EXPECT_EQ(m_pAdmin->GetTerrainShadowMap(), nullptr);
    EXPECT_EQ(m_pAdmin->GetShadowMaskImageFilter()->GetCascadeShadowMap(), nullptr);

    m_pAdmin->Shutdown();
    EXPECT_EQ(m_pAdmin->GetShadowMaskImageFilter(), nullptr) << "the filters are released at shut-down";
    EXPECT_EQ(eCFrustumDatabase::GetRenderModules().m_pfnUpdateShadowMask, nullptr);
    pDepth->ReleaseReference();
    // The values were written to the global layer of a configuration that outlives the test, so
    // they are removed key by key, under the group named by the probe quality.
    char const * const arrKeys[] = {
        "EnableTerrainShadows",       "TerrainShadowMapSize",       "EnableDetailShadows",
        "DetailShadowMapSize",        "DetailShadowMapCount",       "DetailShadowMapViewRange",
        "DetailShadowMapSplitFactor", "ScreenSpaceAmbientOcclison", "SoftShadows"};
    for (char const * pcKey : arrKeys)
        Config.RemoveValue(eECfgLayer_Global, bCString("/Engine/Render/Shadows/ChainProbe/") + pcKey);
    // Restored only after the probe's keys are gone, while the old name was still at hand from the
    // start of the test.
    Render.m_ShadowsQuality.Set(eECfgLayer_Global, strBefore);
    delete pMaterials;
    delete pFilters;
}

// ---------------------------------------------------------------------------
// The lightmap baker's shadows of ambient lights
// ---------------------------------------------------------------------------

namespace
{
    // Adds no behaviour. The using declarations make inherited members public, so the tests can
    // call single bake steps and look at the targets without going through a full bake.
    class eCShadowTestPreprocessor : public eCLightmapPreprocessor
    {
    public:
        using eCLightmapPreprocessor::CreateImageFilter;
        using eCLightmapPreprocessor::GetLightDirTarget;
        using eCLightmapPreprocessor::GetRadiosityAccumulation;
        using eCLightmapPreprocessor::GetRadiosityImage;
        using eCLightmapPreprocessor::GetRadiosityReflectance;
        using eCLightmapPreprocessor::GetSamplingCamera;
        using eCLightmapPreprocessor::GetShadowMap;
        using eCLightmapPreprocessor::RenderAmbientTextures;
        using eCLightmapPreprocessor::RenderLightDirTexture;
        using eCLightmapPreprocessor::RenderRadiosityPass;
        using eCLightmapPreprocessor::RenderRadiositySample;
        using eCLightmapPreprocessor::RenderShadowMap;
    };

    // The ambient passes' parameters as the filter got them, in order.
    struct SBakeParameter
    {
        // The bytes are copied, since the hook gets a pointer to a value of the caller's that may
        // be gone when the test reads the list.
        std::string       m_strName;
        std::vector<TSU8> m_arrBytes;
    };
    // Global because the hooks are function pointers and can't capture a test's variables. Each
    // test clears both lists before the step it looks at.
    std::vector<SBakeParameter> g_arrBakeParameters;
    std::vector<std::string>    g_arrBakeTechniques;

    // Replaces the baker's way to its effect filter. The filter is a real object but gets no
    // effect, and each parameter and technique is noted and reported as successful, so the bake
    // runs through all its steps without drawing its passes.
    eCLightmapPreprocessor::eSLightmapHooks RecordingBakeHooks()
    {
        eCLightmapPreprocessor::eSLightmapHooks Hooks;
        Hooks.m_pfnCreateFilter = [](bCString const &) -> eCImageFilterEffect *
        { return static_cast<eCImageFilterEffect *>(eCImageFilterEffect::CreateObject()); };
        Hooks.m_pfnReleaseFilter = [](eCImageFilterEffect * a_pFilter)
        {
            // The baker may release a filter it doesn't have, so null is let through.
            if (a_pFilter)
                a_pFilter->ReleaseReference();
        };
        Hooks.m_pfnSetParameter = [](eCImageFilterEffect *, bCString const & a_strName, void const * a_pData,
                                     TSU32 a_u32Size) -> TSBool
        {
            TSU8 const * pBytes = static_cast<TSU8 const *>(a_pData);
            g_arrBakeParameters.push_back({a_strName.GetText(), std::vector<TSU8>(pBytes, pBytes + a_u32Size)});
            return TSTrue;
        };
        Hooks.m_pfnRender = [](eCImageFilterEffect *, bCString const & a_strTechnique) -> TSBool
        {
            g_arrBakeTechniques.push_back(a_strTechnique.GetText());
            return TSTrue;
        };
        return Hooks;
    }

    // The values the parameter of that name was given, in order.
    template <typename T> std::vector<T> BakeValues(char const * a_pcName)
    {
        std::vector<T> arrValues;
        // Values are picked by name and size. Asking with the wrong type therefore gives an empty
        // or shorter list, not bytes read as something else, and memcpy avoids reading a T from
        // memory that isn't aligned for it.
        for (SBakeParameter const & Parameter : g_arrBakeParameters)
            if (Parameter.m_strName == a_pcName && Parameter.m_arrBytes.size() == sizeof(T))
            {
                T Value;
                std::memcpy(&Value, Parameter.m_arrBytes.data(), sizeof(T));
                arrValues.push_back(Value);
            }
        return arrValues;
    }

    // A static ambient light at its stored position.
    eCStaticAmbientLight_PS * NewBakeLight(bCVector const & a_vecAt, TSF32 a_fRange, TSBool a_bShadows)
    {
        // Returns a light with one reference, which the caller has to release.
        auto * const pLight         = static_cast<eCStaticAmbientLight_PS *>(eCStaticAmbientLight_PS::CreateObject());
        pLight->AccessColor()       = bCFloatColor(1.0f, 1.0f, 1.0f);
        pLight->AccessRange()       = a_fRange;
        pLight->AccessCastShadows() = a_bShadows;
        // The position isn't set through an accessor but read from a stream: a 16-bit number
        // followed by three floats. Writing leaves the stream at its end, so it is set back to the
        // start before the light reads it.
        bCMemoryStream Trailer;
        Trailer.Write(TSU16(2));
        for (TSI32 i = 0; i < 3; ++i)
            Trailer.Write(a_vecAt[i]);
        Trailer.SetPosition(0, bEStreamSeekMode_Begin);
        pLight->OnRead(Trailer);
        return pLight;
    }
} // namespace

TEST_F(ShadowMapTest, AnAmbientLightThatCastsShadowsIsBakedWithItsCubeShadowMapOnlyWhileShadowsAreOn)
{
    // The map is a cube of format 114, and cube answers are separate from those for flat textures.
    // The cube answer comes second because SupportOnly drops what was set before.
    SupportOnly({114, 75}, D3DRTYPE_TEXTURE);
    d3d9::SetFormatAnswer(static_cast<D3DFORMAT>(114), D3DRTYPE_CUBETEXTURE, true);
    eCLightmapPreprocessor::eSLightmapHooks const Old = eCLightmapPreprocessor::GetLightmapHooks();
    eCLightmapPreprocessor::SetLightmapHooks(RecordingBakeHooks());
    eCGfxMixerAdmin * const pMixer = eCGfxMixerAdmin::GetInstance();
    ASSERT_NE(pMixer, nullptr);

    struct SCase
    {
        char const * m_pcWhat;
        TSBool       m_bCastShadows;
        TSBool       m_bShadowSwitch;
        TSI32        m_iEnabled; // "EnableShadows" of every pass
    };
    // Both the light and the baker have a switch, and a shadow needs both. Each of the last two
    // cases turns off just one of them.
    SCase const arrCases[] = {
        {"a shadow-casting light with shadows on", TSTrue, TSTrue, 1},
        {"a shadow-casting light with shadows off", TSTrue, TSFalse, 0},
        {"a light without shadows, shadows on", TSFalse, TSTrue, 0},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        g_arrBakeParameters.clear();
        g_arrBakeTechniques.clear();
        // Made anew for each case, so a shadow map from the first case can't be found in the
        // others. It also goes at the end of each round, while the recording hooks are still in
        // place.
        eCShadowTestPreprocessor Preprocessor;
        Preprocessor.EnableShadows(Case.m_bShadowSwitch);
        ASSERT_TRUE(Preprocessor.CreateImageFilter());
        eCStaticAmbientLight_PS * const pLight =
            NewBakeLight(bCVector(10.0f, 20.0f, 30.0f), 400.0f, Case.m_bCastShadows);
        eCLightmapPreprocessor::eSLightmapImage Page;
        Page.m_strName = "World_0";
        Page.m_arrAmbientLights.Add(pLight);
        void * pTargetBefore = nullptr;
        // The bake binds targets of its own, for the passes as well as for the cube faces, and
        // must leave the mixer with the target it found.
        pMixer->GetRenderTargetAt(pTargetBefore, 0);
        d3d9::ClearCalls();

        Preprocessor.RenderAmbientTextures(Page);

        EXPECT_EQ(g_arrBakeTechniques, (std::vector<std::string>{"AccumulateBendNormalAmbient", "LightMapAmbientLight1",
                                                                 "LightMapAmbientLight2"}));
        // The light's parameters are set for each of the two passes.
        EXPECT_EQ(BakeValues<TSI32>("EnableShadows"), std::vector<TSI32>(2, Case.m_iEnabled));
        std::vector<TSU32> arrCubeClears;
        // The shadow faces clear colour, depth and stencil together (7), which tells them apart
        // from the other clears of the bake.
        for (TSU32 u32Flags : ClearFlags())
            if (u32Flags == 7)
                arrCubeClears.push_back(u32Flags);
        void * pTargetAfter = nullptr;
        pMixer->GetRenderTargetAt(pTargetAfter, 0);
        EXPECT_EQ(pTargetAfter, pTargetBefore) << "the bound target comes back";
        if (Case.m_iEnabled)
        {
            eCShadowMapPointLight * const pMap = Preprocessor.GetShadowMap();
            ASSERT_NE(pMap, nullptr);
            EXPECT_TRUE(pMap->IsCubeMap());
            EXPECT_EQ(pMap->GetSize(), 512);
            EXPECT_EQ(pMap->GetFormat(), eEDepthMapFormat_R32F);
            EXPECT_EQ(pMap->GetLightPos(), bCVector(10.0f, 20.0f, 30.0f));
            EXPECT_EQ(pMap->GetLightRange(), 400.0f);
            ASSERT_NE(pMap->GetImage(), nullptr);
            EXPECT_EQ(BakeValues<eCGfxImageData *>("ShadowTexture"), std::vector<eCGfxImageData *>(2, pMap->GetImage()))
                << "each pass reads the map drawn for it";
            // The map is drawn again for the second pass and not reused, so there are 2 * 6 = 12
            // clears.
            EXPECT_EQ(arrCubeClears.size(), 12u) << "six faces drawn before each of the two passes";
        }
        else
        {
            EXPECT_EQ(Preprocessor.GetShadowMap(), nullptr) << "no map is made for an unshadowed bake";
            EXPECT_TRUE(BakeValues<eCGfxImageData *>("ShadowTexture").empty());
            EXPECT_TRUE(arrCubeClears.empty());
        }
        pLight->ReleaseReference();
    }
    // The hooks are static members of the baker; left in place they would record the bakes of
    // later tests and draw nothing.
    eCLightmapPreprocessor::SetLightmapHooks(Old);
}

TEST_F(ShadowMapTest, TheLightDirectionsAreEncodedFromTheBentNormalsIntoATargetOfTheirOwn)
{
    eCLightmapPreprocessor::eSLightmapHooks const Old = eCLightmapPreprocessor::GetLightmapHooks();
    eCLightmapPreprocessor::SetLightmapHooks(RecordingBakeHooks());
    eCGfxMixerAdmin * const pMixer = eCGfxMixerAdmin::GetInstance();
    ASSERT_NE(pMixer, nullptr);
    g_arrBakeParameters.clear();
    g_arrBakeTechniques.clear();
    eCShadowTestPreprocessor Preprocessor;
    ASSERT_TRUE(Preprocessor.CreateImageFilter());
    eCStaticAmbientLight_PS * const         pLight = NewBakeLight(bCVector(1.0f, 2.0f, 3.0f), 50.0f, TSFalse);
    eCLightmapPreprocessor::eSLightmapImage Page;
    Page.m_strName = "World_0";
    Page.m_arrAmbientLights.Add(pLight);
    // The encoding step reads the bent normals that this step accumulates, so the ambient textures
    // have to be rendered first.
    Preprocessor.RenderAmbientTextures(Page);
    // Taken from the recorded parameters: the image the ambient passes read as bent normals is the
    // one the encoding has to read later.
    std::vector<eCGfxImageData *> const arrBent = BakeValues<eCGfxImageData *>("BendNormalTexture");
    ASSERT_FALSE(arrBent.empty());
    ASSERT_NE(arrBent.front(), nullptr);
    void * pTargetBefore = nullptr;
    pMixer->GetRenderTargetAt(pTargetBefore, 0);

    eCGfxImageData * pFirst = nullptr;
    // Run twice to tell a target that is kept from one that is made for each call.
    for (TSI32 iRun = 0; iRun < 2; ++iRun)
    {
        SCOPED_TRACE(iRun == 0 ? "the first encoding" : "the second encoding");
        g_arrBakeParameters.clear();
        g_arrBakeTechniques.clear();
        d3d9::ClearCalls();
        Preprocessor.RenderLightDirTexture(Page);
        EXPECT_EQ(g_arrBakeTechniques, std::vector<std::string>{"EncodeBendNormal"});
        EXPECT_EQ(BakeValues<eCGfxImageData *>("BendNormalTexture"), std::vector<eCGfxImageData *>{arrBent.front()})
            << "it reads the page's bent normals";
        eCGfxImageData * const pTarget = Preprocessor.GetLightDirTarget();
        ASSERT_NE(pTarget, nullptr);
        EXPECT_EQ(pTarget->GetLayersDescription().m_u32Width, 1024u);
        EXPECT_EQ(pTarget->GetLayersDescription().m_u32Height, 1024u);
        EXPECT_EQ(pTarget->GetLayersDescription().m_enuFormat, eCGfxShared::eEColorFormat_A8R8G8B8);
        if (iRun == 0)
            pFirst = pTarget;
        else
            EXPECT_EQ(pTarget, pFirst) << "made once, then kept";
        // Flag 1 is the colour target alone; the encoding is one full-screen pass and needs no
        // depth.
        EXPECT_EQ(ClearFlags(), std::vector<TSU32>{1u}) << "one clear of the colour alone";
        void * pTargetAfter = nullptr;
        pMixer->GetRenderTargetAt(pTargetAfter, 0);
        EXPECT_EQ(pTargetAfter, pTargetBefore) << "the bound target comes back";
    }
    pLight->ReleaseReference();
    eCLightmapPreprocessor::SetLightmapHooks(Old);
}

TEST_F(ShadowMapTest, AFinalGatherThatSeesNothingIsBlackWithFullAlpha)
{
    struct SRasterising
    {
        // The member is initialised before the constructor's body runs, so it holds the old
        // setting. The destructor restores it on each way out, including a failed ASSERT.
        bool const m_bWas = d3d9::IsRasterising();
        SRasterising() { d3d9::SetRasterising(true); }
        ~SRasterising() { d3d9::SetRasterising(m_bWas); }
    } const Rasterising;
    eCGfxMixerAdmin * const pMixer = eCGfxMixerAdmin::GetInstance();
    ASSERT_NE(pMixer, nullptr);
    void * pTargetBefore = nullptr;
    pMixer->GetRenderTargetAt(pTargetBefore, 0);
    // The runtime state may not exist in this set-up, so both uses of it are guarded.
    eCRuntimeState * const           pState        = eCRuntimeState::GetInstance();
    eCCameraBase * const             pCameraBefore = pState ? pState->GetCurrentCamera() : nullptr;
    eCShadowTestPreprocessor         Preprocessor;
    bTSphericalHarmonics3<bCVector4> SH;
    d3d9::ClearCalls();

    // There is no scene to draw, so the six faces keep their clear colour. Rasterising is on
    // because the result is computed from the texels read back.
    bCVector4 const vecGathered = Preprocessor.FinalGatherAmbient(bCVector(5.0f, 6.0f, 7.0f), SH);

    EXPECT_EQ(vecGathered[0], 0.0f);
    EXPECT_EQ(vecGathered[1], 0.0f);
    EXPECT_EQ(vecGathered[2], 0.0f);
    EXPECT_NEAR(vecGathered[3], 1.0f, 1e-5f) << "every texel is the clear colour, black with alpha 255";
    // The harmonics carry the weighted alpha, scaled like the result: the
    // constant term 4/17 of 4π × 0.2.
    EXPECT_NEAR(SH[0][3], 4.0f / 17.0f * 4.0f * 3.14159265f * 0.2f, 1e-3f);
    for (TSI32 i = 0; i < 9; ++i)
        EXPECT_EQ(SH[i][0] + SH[i][1] + SH[i][2], 0.0f) << "no colour, coefficient " << i;
    std::vector<TSU32> arrFaceClears;
    for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
    {
        d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
        if (Record.m_enuCall == d3d9::ECall::Clear)
        {
            // The second recorded argument of Clear is the colour, alpha in the top byte. The
            // alpha of 255 is what makes the gathered fourth component 1.
            EXPECT_EQ(static_cast<TSU32>(Record.m_arrArgs[1]), 0xFF000000u) << "cleared black with full alpha";
            arrFaceClears.push_back(static_cast<TSU32>(Record.m_arrArgs[0]));
        }
    }
    // Flag 3 is colour plus depth, without stencil.
    EXPECT_EQ(arrFaceClears, std::vector<TSU32>(6, 3u)) << "colour and depth of each of the six faces";
    ASSERT_NE(Preprocessor.GetSamplingCamera(), nullptr);
    void * pTargetAfter = nullptr;
    pMixer->GetRenderTargetAt(pTargetAfter, 0);
    EXPECT_EQ(pTargetAfter, pTargetBefore) << "the bound target comes back";
    if (pState)
    {
        EXPECT_EQ(pState->GetCurrentCamera(), pCameraBefore) << "the current camera comes back";
    }
}

TEST_F(ShadowMapTest, ARadiosityPassLeavesPagesAndMeshesOutsideRadiosityAlone)
{
    eCLightmapPreprocessor::eSLightmapHooks const Old = eCLightmapPreprocessor::GetLightmapHooks();
    eCLightmapPreprocessor::SetLightmapHooks(RecordingBakeHooks());
    struct SCase
    {
        char const * m_pcWhat;
        TSBool       m_bPage;
        TSBool       m_bMesh;
        TSBool       m_bImages;
        size_t       m_uSamples; // "RadiositySample" or accumulations drawn
    } const arrCases[] = {
        {"a page outside radiosity", TSFalse, TSTrue, TSFalse, 0},
        {"a radiosity page whose mesh is outside", TSTrue, TSFalse, TSTrue, 0},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        g_arrBakeParameters.clear();
        g_arrBakeTechniques.clear();
        eCShadowTestPreprocessor                 Preprocessor;
        eCLightmapPreprocessor::eSLightmap       Lightmap;
        // Mesh is a reference into the array and the page entry below keeps its address, so the
        // mesh array must not grow after this point.
        eCLightmapPreprocessor::eSLightmapMesh & Mesh  = Lightmap.m_arrMeshes.AddNew();
        Mesh.m_bRadiosity                              = Case.m_bMesh;
        Mesh.m_boxWorld                                = bCBox(bCVector(-1.0f), bCVector(1.0f));
        eCLightmapPreprocessor::eSLightmapImage & Page = Lightmap.m_arrImages.AddNew();
        Page.m_strName                                 = "World_0";
        Page.m_bRadiosity                              = Case.m_bPage;
        Page.m_arrEntries.AddNew().m_pMesh             = &Mesh;

        // Called without CreateImageFilter, directly on the page; the third argument is the number
        // of the pass.
        Preprocessor.RenderRadiosityPass(Page, Lightmap, 0);

        // The images depend on the page alone. In the second case they are made although its only
        // mesh takes no part and no sample is drawn.
        EXPECT_EQ(Preprocessor.GetRadiosityImage() != nullptr, Case.m_bImages);
        EXPECT_EQ(Preprocessor.GetRadiosityAccumulation() != nullptr, Case.m_bImages);
        EXPECT_EQ(g_arrBakeTechniques.size(), Case.m_uSamples);
        if (Case.m_bImages)
        {
            // 4 * pi / 128 * 0.2, about 0.0196.
            EXPECT_NEAR(Preprocessor.GetRadiosityReflectance(), 4.0f * 3.14159265f / 128.0f * 0.2f, 1e-6f);
            EXPECT_EQ(BakeValues<eCGfxImageData *>("MeshIDRefTexture").size(), 1u) << "the pass's textures are set";
            EXPECT_TRUE(BakeValues<TSF32>("MeshID").empty()) << "no entry of a radiosity mesh";
        }
        else
            EXPECT_TRUE(g_arrBakeParameters.empty()) << "nothing is set for a page outside radiosity";
    }
    eCLightmapPreprocessor::SetLightmapHooks(Old);
}

TEST_F(ShadowMapTest, ARadiositySamplePeelsUntilALayerDrawsNothingAndAtMostTwentyOneLayers)
{
    eCLightmapPreprocessor::eSLightmapHooks const Old = eCLightmapPreprocessor::GetLightmapHooks();
    eCLightmapPreprocessor::SetLightmapHooks(RecordingBakeHooks());
    struct SCase
    {
        TSU32 m_u32Pixels;
        TSI32 m_iLayers;
    } const arrCases[] = {{0, 1}, {5, 21}};
    // The fake device reports a fixed pixel count for each occlusion query. With 0 the first layer
    // is cleared and drawn, found empty, and ends the peeling. With 5 no layer ever comes out
    // empty, so only the limit of 21 stops it.
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_u32Pixels);
        eCShadowTestPreprocessor                 Preprocessor;
        eCLightmapPreprocessor::eSLightmap       Lightmap;
        eCLightmapPreprocessor::eSLightmapMesh & Mesh  = Lightmap.m_arrMeshes.AddNew();
        Mesh.m_boxWorld                                = bCBox(bCVector(-1.0f), bCVector(1.0f));
        eCLightmapPreprocessor::eSLightmapImage & Page = Lightmap.m_arrImages.AddNew();
        Page.m_strName                                 = "World_0";
        Page.m_bRadiosity                              = TSTrue;
        Page.m_arrEntries.AddNew().m_pMesh             = &Mesh;
        // The pass makes the targets (its one mesh takes no part).
        Preprocessor.RenderRadiosityPass(Page, Lightmap, 1);
        ASSERT_NE(Preprocessor.GetRadiosityImage(), nullptr);
        // Emptied after the pass above has made the targets, so the lists hold only what the
        // single sample sets and draws.
        g_arrBakeParameters.clear();
        g_arrBakeTechniques.clear();
        d3d9::SetOcclusionPixelCount(Case.m_u32Pixels);
        d3d9::ClearCalls();

        Preprocessor.RenderRadiositySample(Mesh, 1, bCVector(0.0f, 0.0f, 1.0f));

        TSI32 iLayerClears = 0;
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        {
            d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
            // Flags 3, colour and depth, mark the start of a layer; other clears of the sample are
            // not counted.
            if (Record.m_enuCall == d3d9::ECall::Clear && Record.m_arrArgs[0] == 3)
                ++iLayerClears;
        }
        EXPECT_EQ(iLayerClears, Case.m_iLayers) << "one colour-and-depth clear per layer";
        // A layer without pixels is not accumulated, so the first case expects no
        // "RadiositySample" and the second 21 of them. The two closing accumulations run in both
        // cases, after all the layers.
        std::vector<std::string> arrExpected(Case.m_u32Pixels != 0 ? Case.m_iLayers : 0, "RadiositySample");
        arrExpected.push_back("AccumulateRadiositySamples");
        arrExpected.push_back("AccumulateRadiosityNormals");
        EXPECT_EQ(g_arrBakeTechniques, arrExpected);
        std::vector<TSF32> const arrDirection = BakeValues<TSF32>("TextureSize");
        EXPECT_EQ(arrDirection, std::vector<TSF32>{1024.0f});
        // The list is built around its own first value, so the check fixes that there are exactly
        // two settings and that the second is the radiosity image.
        EXPECT_EQ(BakeValues<eCGfxImageData *>("RadiosityTexture"),
                  (std::vector<eCGfxImageData *>{BakeValues<eCGfxImageData *>("RadiosityTexture").front(),
                                                 Preprocessor.GetRadiosityImage()}))
            << "the samples' colour while peeling, then the radiosity image for the accumulation";
        EXPECT_EQ(BakeValues<TSF32>("RadiosityReflactance"),
                  std::vector<TSF32>{Preprocessor.GetRadiosityReflectance()});
    }
    // Ends the fixed pixel count, which is a setting of the device layer and would otherwise reach
    // into later tests.
    d3d9::CountOcclusionPixels();
    eCLightmapPreprocessor::SetLightmapHooks(Old);
}

TEST_F(ShadowMapTest, TheBakersShadowMapRefusesARangeThatReachesNothing)
{
    SupportOnly({114, 75}, D3DRTYPE_TEXTURE);
    d3d9::SetFormatAnswer(static_cast<D3DFORMAT>(114), D3DRTYPE_CUBETEXTURE, true);
    struct SCase
    {
        char const * m_pcWhat;
        TSF32        m_fRange;
        TSBool       m_bDrawn;
    };
    // The range becomes the far clip distance of the six faces. Infinity is greater than 0, and
    // only a check that the number is finite refuses it; in far / (far - near) it would give
    // infinity / infinity, which is NaN.
    SCase const arrCases[] = {
        {"a positive range", 250.0f, TSTrue},     {"range 0", 0.0f, TSFalse},
        {"a negative range", -5.0f, TSFalse},     {"range NaN", std::nanf(""), TSFalse},
        {"an infinite range", INFINITY, TSFalse},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // A new baker each time, so a refused range can't be answered with the map of the first
        // case.
        eCShadowTestPreprocessor Preprocessor;
        d3d9::ClearCalls();
        EXPECT_EQ(Preprocessor.RenderShadowMap(bCVector(0.0f, 0.0f, 0.0f), Case.m_fRange), Case.m_bDrawn);
        // Six clears, one for each cube face, or none: a range is refused before the first face is
        // touched.
        EXPECT_EQ(ClearFlags().size(), Case.m_bDrawn ? 6u : 0u);
    }
}
