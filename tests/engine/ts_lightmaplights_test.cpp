/*
 * Tests which static lights, mesh charts and shadow casters the lightmap preprocessor picks for a
 * bake, judged by distance alone in a small scene. The fixture builds one entity context with a
 * root, and its helpers hang lights and box-shaped entities under that root and refresh the world
 * bounds before they return. The static collecting functions get no scene argument, so the
 * fixture's context must be alive and updated before they are called. The pre-packing test also
 * needs a recording graphics device, which has to outlive the meshes read while it is set.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/illumination/ts_lightmappreprocessor.h"
#include "engine/components/illumination/ts_staticambientlight_ps.h"
#include "engine/components/illumination/ts_staticpointlight_ps.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "tests/engine/ts_gfxtesting.h"
#include "tests/engine/ts_meshtesting.h"
#include "ts_geometrytesting.h"

namespace
{
    class eCLightsTestPreprocessor : public eCLightmapPreprocessor
    {
    public:
        using eCLightmapPreprocessor::PrepareLightMap;
        // Casts away the const of the lightmap list so that a test can pass an entry to
        // PrepareLightMap and read the prepared charts back from it. The index is not checked
        // here, so the lightmap must have been added before.
        eSLightmap & AccessLightmap(TSI32 a_iIndex) { return const_cast<eSLightmap &>(GetLightmaps()[a_iIndex]); }
    };

    // One context whose root holds the lights, each an entity at its place
    // with a node box as large as its range.
    class LightmapLightsTest : public DynamicTest
    {
    protected:
        void SetUp() override
        {
            DynamicTest::SetUp();
            m_pContext = static_cast<eCEntityDynamicContext *>(eCEntityDynamicContext::CreateObject());
            m_pContext->Create();
            m_pRoot = NewEntity("root");
            m_pContext->SetGraph(m_pRoot);
            // Drops the creating reference once the context has the graph. m_pRoot is then a
            // borrowed pointer, good until TearDown destroys the context.
            m_pRoot->ReleaseReference();
        }
        void TearDown() override
        {
            // The context is emptied and released before the base fixture shuts down, the reverse
            // of the order in SetUp.
            m_pContext->Destroy();
            m_pContext->ReleaseReference();
            DynamicTest::TearDown();
        }

        // T can be any light property set that offers CreateObject, AccessRange, AccessColor and
        // OnBoundingSphereChanged. The returned light is borrowed: its entity holds it after
        // AddPropertySet, and the root holds the entity.
        template <typename T> T * AddLight(char const * a_pcName, bCVector const & a_vecAt, TSF32 a_fRange)
        {
            eCDynamicEntity * const pEntity = NewEntity(a_pcName);
            m_pRoot->AttachChild(pEntity);
            pEntity->ReleaseReference();
            pEntity->SetLocalMatrix(g_Translation(a_vecAt.GetX(), a_vecAt.GetY(), a_vecAt.GetZ()));
            pEntity->SetLocalNodeBoundary(bCBox(bCVector(-a_fRange), bCVector(a_fRange)));
            T * const pLight      = static_cast<T *>(T::CreateObject());
            pLight->AccessRange() = a_fRange;
            pLight->AccessColor() = bCFloatColor(1.0f, 1.0f, 1.0f);
            EXPECT_TRUE(pEntity->AddPropertySet(pLight));
            pLight->ReleaseReference();
            // The order counts: the context and the tree are updated first so that the entity's
            // world placement is current, and the light is told of its changed bounding sphere
            // after that.
            m_pContext->OnUpdateInternals();
            m_pRoot->UpdateAll(TSTrue);
            pLight->OnBoundingSphereChanged();
            return pLight;
        }

        // An entity of that size at the place, with an illumination
        // component that casts static shadows or not (none: no component).
        eCDynamicEntity * AddCaster(char const * a_pcName, bCVector const & a_vecAt, TSI32 a_iCasts)
        {
            eCDynamicEntity * const pEntity = NewEntity(a_pcName);
            m_pRoot->AttachChild(pEntity);
            pEntity->ReleaseReference();
            pEntity->SetLocalMatrix(g_Translation(a_vecAt.GetX(), a_vecAt.GetY(), a_vecAt.GetZ()));
            pEntity->SetLocalNodeBoundary(bCBox(bCVector(-5.0f), bCVector(5.0f)));
            // A negative value adds no component, 0 adds one with the shadow flag off, and a
            // positive value adds one with the flag on. The first two are different reasons for
            // not being a caster, and the tests cover both.
            if (a_iCasts >= 0)
            {
                auto * const pIlluminated = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
                pIlluminated->AccessCastStaticShadows() = a_iCasts != 0;
                EXPECT_TRUE(pEntity->AddPropertySet(pIlluminated));
                pIlluminated->ReleaseReference();
            }
            m_pContext->OnUpdateInternals();
            m_pRoot->UpdateAll(TSTrue);
            return pEntity;
        }

        eCEntityDynamicContext * m_pContext = nullptr;
        eCDynamicEntity *        m_pRoot    = nullptr;
    };

    // The recording device of the graphics objects, for the mesh's buffers.
    struct SMeshDevice
    {
        // Resets the fake Direct3D state first, so that the live object count checked in the
        // destructor starts afresh.
        SMeshDevice()
        {
            d3d9::ResetSystem();
            m_pDevice = eCRecordingDX9Device::Make();
            eCTestContextAdmin::SetDevice(m_pDevice);
        }
        ~SMeshDevice()
        {
            // The device is withdrawn from the admin before its last release, which must bring the
            // reference count to 0. The live object count is read after sFinit, so a graphics
            // object still held by a mesh at this point fails the test.
            eCTestContextAdmin::SetDevice(nullptr);
            if (m_pDevice)
            {
                EXPECT_EQ(m_pDevice->Release(), 0u);
            }
            eCTestDX9Device::sFinit();
            EXPECT_EQ(d3d9::GetLiveObjectCount(), 0u);
            d3d9::ResetSystem();
        }
        eCRecordingDX9Device * m_pDevice = nullptr;
    };

    // A cube centred on the x axis: BoxAround(10, 5) runs from 5 to 15 in x and from -5 to 5 in y
    // and z.
    bCBox BoxAround(TSF32 a_fX, TSF32 a_fHalf)
    {
        return bCBox(bCVector(a_fX - a_fHalf, -a_fHalf, -a_fHalf), bCVector(a_fX + a_fHalf, a_fHalf, a_fHalf));
    }
} // namespace

TEST_F(LightmapLightsTest, ThePagesLightsAreTheStaticLightsWhoseRangeReachesTheChartEachOnce)
{
    eCStaticAmbientLight_PS * const pNear = AddLight<eCStaticAmbientLight_PS>("near", bCVector(0.0f), 50.0f);
    eCStaticPointLight_PS * const   pPoint =
        AddLight<eCStaticPointLight_PS>("point", bCVector(100.0f, 0.0f, 0.0f), 60.0f);
    AddLight<eCStaticAmbientLight_PS>("far", bCVector(1000.0f, 0.0f, 0.0f), 50.0f);
    // Confirms that the light took over its entity's place, on which the distances in the cases
    // below rest.
    ASSERT_EQ(pNear->GetPosition(), bCVector(0.0f));

    struct SCase
    {
        char const *                           m_pcWhat;
        bCBox                                  m_Box;
        std::vector<eCStaticPointLight_PS *>   m_arrPoint;
        std::vector<eCStaticAmbientLight_PS *> m_arrAmbient;
    };
    // Along x the ambient light reaches from -50 to 50 and the point light from 40 to 160. The box
    // at 50 covers 45 to 55 and so meets both, the one at 120 covers 115 to 125 and meets the
    // point light alone, and the one at 500 meets neither these nor the far light, which begins at
    // 950.
    std::vector<SCase> const arrCases = {
        {"beside the ambient light", BoxAround(10.0f, 5.0f), {}, {pNear}},
        {"between both", BoxAround(50.0f, 5.0f), {pPoint}, {pNear}},
        {"beside the point light", BoxAround(120.0f, 5.0f), {pPoint}, {}},
        {"out of every range", BoxAround(500.0f, 5.0f), {}, {}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // Both lists live across the two passes. The expected result is the same in each pass, so
        // the return value tells whether a light reaches the box, not whether one was added.
        bTValArray<eCStaticPointLight_PS *>   arrPoint;
        bTValArray<eCStaticAmbientLight_PS *> arrAmbient;
        // Twice: a light already in the lists is not added again.
        for (TSI32 iPass = 0; iPass < 2; ++iPass)
            EXPECT_EQ(eCLightmapPreprocessor::CollectLights(Case.m_Box, arrPoint, arrAmbient),
                      !Case.m_arrPoint.empty() || !Case.m_arrAmbient.empty());
        EXPECT_EQ(std::vector<eCStaticPointLight_PS *>(arrPoint.GetArray(), arrPoint.GetArray() + arrPoint.GetCount()),
                  Case.m_arrPoint);
        EXPECT_EQ(std::vector<eCStaticAmbientLight_PS *>(arrAmbient.GetArray(),
                                                         arrAmbient.GetArray() + arrAmbient.GetCount()),
                  Case.m_arrAmbient);
    }
}

TEST_F(LightmapLightsTest, PrePackingCreatesOnlyTheChartsThatAStaticLightReaches)
{
    AddLight<eCStaticAmbientLight_PS>("near", bCVector(0.0f), 50.0f);
    // Two separate 10-unit squares, at x 0 and at x 400, each its own chart.
    std::vector<TSF32> arrPositions, arrUVs;
    std::vector<TSU32> arrIndices;
    for (TSF32 fX : {0.0f, 400.0f})
    {
        // Index of the square's first vertex, at three floats per vertex: 0 for the first square,
        // 12 / 3 = 4 for the second.
        TSU32 const u32First = TSU32(arrPositions.size() / 3);
        for (TSI32 v = 0; v < 4; ++v)
        {
            // Bit 0 of v picks the right side and bit 1 the upper one, giving the corners (0,0),
            // (10,0), (0,10) and (10,10) before the shift by fX.
            TSF32 const fPX = fX + ((v & 1) ? 10.0f : 0.0f), fPY = (v & 2) ? 10.0f : 0.0f;
            arrPositions.insert(arrPositions.end(), {fPX, fPY, 0.0f});
            // Dividing by 1000 keeps the squares apart in texture space too: u runs from 0 to 0.01
            // for the first and from 0.4 to 0.41 for the second.
            arrUVs.insert(arrUVs.end(), {fPX / 1000.0f, fPY / 1000.0f});
        }
        // Two triangles that share the edge 1-2. For the second square they become 4 5 6 and 6 5
        // 7.
        for (TSU32 k : {0u, 1u, 2u, 2u, 1u, 3u})
            arrIndices.push_back(u32First + k);
    }
    std::string const strBlock = SMeshBlock::Triangles(arrPositions, arrUVs, arrIndices, 6).Version2();
    SMeshDevice       Device;
    ASSERT_NE(Device.m_pDevice, nullptr);
    for (TSBool bPrePacking : {TSFalse, TSTrue})
    {
        SCOPED_TRACE(bPrePacking ? "pre-packing on" : "pre-packing off");
        bCMemoryStream Stream;
        Stream.Write(strBlock.data(), TSU32(strBlock.size()));
        // Writing leaves the position at the end, so the stream is rewound before the mesh reads
        // it.
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCMeshResource2 Mesh;
        ASSERT_TRUE(Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("wall._xmsh")));
        eCLightsTestPreprocessor Preprocessor;
        Preprocessor.EnablePrePacking(bPrePacking);
        Preprocessor.AddLightmap(bCString("World"));
        bCMatrix matWorld;
        // With the identity, mesh coordinates are world coordinates, so the light's reach of 50
        // covers the square at 0 and misses the one at 400.
        matWorld.SetIdentity();
        Preprocessor.AddMesh(0, &Mesh, 1.0f, matWorld, TSFalse);
        eCLightmapPreprocessor::eSLightmap & Lightmap = Preprocessor.AccessLightmap(0);
        ASSERT_TRUE(Preprocessor.PrepareLightMap(Lightmap));
        eCLightmapPreprocessor::eSLightmapMesh const & Prepared = Lightmap.m_arrMeshes[0];
        // Stops the test on a wrong count, so index 0 below is valid. Without pre-packing both
        // charts are made, and the lit one is still expected first.
        ASSERT_EQ(Prepared.m_arrCharts.GetCount(), bPrePacking ? 1 : 2);
        EXPECT_LT(Prepared.m_arrCharts[0].m_boxWorld.GetMax().GetX(), 50.0f) << "the chart the light reaches";
        EXPECT_EQ(Lightmap.m_arrImages.GetCount(), 1);
        // Unloads the mesh data while the device still exists, ahead of the device's check for
        // live objects.
        Mesh.OnUnloadData();
    }
}

TEST_F(LightmapLightsTest, TheBakersShadowCastersAreTheStaticShadowCastersWithinTheLightsRange)
{
    eCDynamicEntity * const pNear     = AddCaster("near", bCVector(50.0f, 0.0f, 0.0f), 1);
    eCDynamicEntity * const pFarther  = AddCaster("farther", bCVector(0.0f, 80.0f, 0.0f), 1);
    eCDynamicEntity * const pNoCaster = AddCaster("no caster", bCVector(0.0f, 0.0f, 60.0f), 0);
    // At 40 units this entity is nearer than the expected casters, so what keeps it out of the
    // result is the absent component, not its distance.
    AddCaster("no component", bCVector(-40.0f, 0.0f, 0.0f), -1);
    AddCaster("out of range", bCVector(900.0f, 0.0f, 0.0f), 1);
    // Makes sure that the component is there, so that this entity is left out for its flag.
    ASSERT_NE(pNoCaster->GetFrustumElementItem().GetIlluminationPS(), nullptr);

    // The ranges from the world boxes: just beyond the nearer caster's
    // nearest side, and just beyond the farther's.
    TSF32 const fNear    = pNear->GetWorldNodeBoundary().GetMin().GetX();
    TSF32 const fFarther = pFarther->GetWorldNodeBoundary().GetMin().GetY();
    // Guards the narrow case: a range of fNear + 1 must end before the farther caster begins. With
    // boxes reaching 5 units from their centres that is 46 against 75.
    ASSERT_LT(fNear + 1.0f, fFarther);
    ASSERT_LT(pNoCaster->GetWorldNodeBoundary().GetMax().GetZ(), fFarther) << "within the wider range, but no caster";
    struct SCase
    {
        char const *                    m_pcWhat;
        TSF32                           m_fRange;
        std::vector<eCGeometryEntity *> m_arrCasters;
    };
    // Zero and NaN must give an empty list and a count of 0, even though casters exist in the
    // scene.
    std::vector<SCase> const arrCases = {
        {"a range over both casters", fFarther + 1.0f, {pNear, pFarther}},
        {"a range over the nearer only", fNear + 1.0f, {pNear}},
        {"range 0", 0.0f, {}},
        {"range NaN", std::nanf(""), {}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        bTValArray<eCGeometryEntity *> arrCasters;
        EXPECT_EQ(eCLightmapPreprocessor::CollectShadowCasters(bCVector(0.0f), Case.m_fRange, arrCasters),
                  TSI32(Case.m_arrCasters.size()));
        std::vector<eCGeometryEntity *> arrFound(arrCasters.GetArray(), arrCasters.GetArray() + arrCasters.GetCount());
        // Both lists are sorted by pointer, so the test does not depend on the order in which
        // casters are found, while a duplicate would still show as a difference.
        std::sort(arrFound.begin(), arrFound.end());
        std::vector<eCGeometryEntity *> arrExpected = Case.m_arrCasters;
        std::sort(arrExpected.begin(), arrExpected.end());
        EXPECT_EQ(arrFound, arrExpected);
    }
}
