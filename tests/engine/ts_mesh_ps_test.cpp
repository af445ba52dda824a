#include "engine/components/mesh/ts_mesh_ps.h"

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/mesh/ts_rendercontextmesh.h"
#include "engine/components/resource/ts_collisiondescmesh.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "tests/engine/ts_frustumdatabasetesting.h"
#include "tests/engine/ts_gfxtesting.h"
#include "tests/engine/ts_meshpstesting.h"
#include "tests/engine/ts_meshtesting.h"
#include "tests/engine/ts_resourcetesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
    // A material shader that answers one pass per draw and can be blended;
    // it keeps the matrices it is given (their x translation and slot) and
    // what each draw asked for.
    class eCMeshTestShader : public eCShaderBase
    {
        TS_DECLARE_PROPERTYOBJECT(eCMeshTestShader, eCShaderBase)

    public:
        struct SDraw
        {
            TSI32                          iSwitchValue;
            eSShaderMaterialIllumination * pIllumination;
            bool                           bInstanced;
            TSU8                           u8VisualState;
        };

        bool IsBlended() const override { return m_bBlended; }
        TSU8 GetMaxInstanceCount() const override { return m_u8Capacity; }
        void SetWorldMatrix(bCMatrix const & a_matWorld, TSI32 a_iSlot) override
        {
            m_arrMatrices.push_back({a_matWorld.GetTranslation()[0], a_iSlot});
        }
        bool OnGetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32 a_iSwitchValue,
                         eSShaderMaterialIllumination * a_pIllumination, eEShaderMaterialLightmapCombi,
                         bool a_bInstanced, TSU8 a_u8VisualState) override
        {
            a_arrPasses.AddNew();
            m_arrSwitchValues.push_back(a_iSwitchValue);
            m_arrDraws.push_back({a_iSwitchValue, a_pIllumination, a_bInstanced, a_u8VisualState});
            return true;
        }
        bool ExecutePass(TSI32) override { return true; }
        // With m_bDepthPasses the depth pass is set up as the test says:
        // the plain one always, the instanced one when it is offered and
        // m_bInstancedSetUp; each call's option is kept.
        bool HasInstancedSpecialPass() const override { return m_bInstancedDepth; }
        bool ExecuteSpecialPass(bool a_bFlag) override
        {
            m_arrSpecialPasses.push_back(a_bFlag);
            if (!m_bDepthPasses)
                return eCShaderBase::ExecuteSpecialPass(a_bFlag);
            return !a_bFlag || (m_bInstancedDepth && m_bInstancedSetUp);
        }

        bool                                 m_bBlended        = false;
        TSU8                                 m_u8Capacity      = 0;
        bool                                 m_bDepthPasses    = false;
        bool                                 m_bInstancedDepth = false;
        bool                                 m_bInstancedSetUp = true;
        std::vector<bool>                    m_arrSpecialPasses;
        std::vector<TSI32>                   m_arrSwitchValues;
        std::vector<std::pair<TSF32, TSI32>> m_arrMatrices;
        std::vector<SDraw>                   m_arrDraws;
    };

    // A geometry entity whose world node sphere a test places.
    class eCMeshTestEntity : public eCGeometryEntity
    {
    public:
        bCSphere const & GetWorldNodeSphere() const override { return m_Sphere; }
        bCSphere         m_Sphere = bCSphere(bCVector(0.0f, 0.0f, 0.0f), 10.0f);
    };

    // Two triangles (one quad) per sub-mesh, sub-meshes one after the other.
    SMeshBlock Quads(TSU32 a_u32SubMeshes, bool a_bInstancing)
    {
        std::vector<TSF32> arrPositions;
        std::vector<TSF32> arrUVs;
        std::vector<TSU32> arrIndices;
        for (TSU32 s = 0; s < a_u32SubMeshes; ++s)
        {
            TSU32 const u32Base = static_cast<TSU32>(arrPositions.size() / 3);
            for (TSU32 v = 0; v < 4; ++v)
            {
                arrPositions.insert(arrPositions.end(),
                                    {static_cast<TSF32>(v & 1), static_cast<TSF32>(v >> 1), static_cast<TSF32>(s)});
                arrUVs.insert(arrUVs.end(), {static_cast<TSF32>(v & 1), static_cast<TSF32>(v >> 1)});
            }
            for (TSU32 i : {0u, 1u, 2u, 2u, 1u, 3u})
                arrIndices.push_back(u32Base + i);
        }
        SMeshBlock Block  = SMeshBlock::Triangles(arrPositions, arrUVs, arrIndices);
        Block.bInstancing = a_bInstancing;
        return Block;
    }

    std::vector<TSU32> Values(bTValArray<eCRenderOp2> const & a_arrOps)
    {
        std::vector<TSU32> arrValues;
        for (TSI32 i = 0; i < a_arrOps.GetCount(); ++i)
            arrValues.push_back(a_arrOps[i].GetRenderContextDesc());
        return arrValues;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT(eCMeshTestShader, eCShaderBase)

TEST(Mesh_PS, TheLoDTableAnswersTheLastRangeAsUnboundedAndIgnoresLevelsOutsideIt)
{
    eCMesh_PS Set;
    Set.PostInitializeProperties();
    eCMeshResource2 aMeshes[3];
    eCMesh_PSTestAccess::SetLoDs(Set, {&aMeshes[0], &aMeshes[1], &aMeshes[2]});
    Set.SetLoDRange(0, 1000.0f);
    Set.SetLoDRange(1, 3000.0f);
    Set.SetLoDRange(2, 5.0f);
    Set.SetLoDRange(3, 7.0f); // no fourth range: ignored
    EXPECT_EQ(1000.0f, Set.GetLoDRange(0));
    EXPECT_EQ(3000.0f, Set.GetLoDRange(1));
    // The last level covers every distance, whatever its stored range.
    EXPECT_EQ(3.4028235e38f, Set.GetLoDRange(2));
    EXPECT_EQ(5.0f, Set.GetLevelOfDetailRange2());
    EXPECT_EQ(3.4028235e38f, Set.GetLoDRange(7));
    EXPECT_EQ(&aMeshes[2], Set.GetMeshResource(2));
    EXPECT_EQ(nullptr, Set.GetMeshResource(3));
    EXPECT_EQ(nullptr, Set.GetMeshResource(4));
    EXPECT_EQ(nullptr, Set.LoadMesh(4, eEResourceLoadMode_Direct));
    EXPECT_EQ(nullptr, Set.LoadMesh(-1, eEResourceLoadMode_Direct));

    // The defaults the component sets itself.
    EXPECT_EQ(1000, Set.GetMaxSubMeshTriangles());
    EXPECT_EQ(25.0f, Set.GetUnitsPerLightmapTexel());
    EXPECT_TRUE(Set.GetEnableDecals());
    EXPECT_TRUE(Set.GetHitByProjectile());
    EXPECT_EQ(eEPropertySetType_Mesh, Set.GetPropertySetType());
    EXPECT_EQ(3, Set.GetVersion());
}

TEST(Mesh_PS, WithoutAResourceModuleAMeshNameFindsNothingAndCountsOneLevel)
{
    eCMesh_PS Set;
    for (char const * pcName : {"RockL01._xmsh", "Rockl01._xmsh", "Rock._xmsh", ""})
    {
        Set.SetMeshFileName(bCString(pcName));
        EXPECT_EQ(bCString(pcName), Set.GetMeshFileName());
        EXPECT_EQ(nullptr, Set.GetMeshResource(0)) << pcName;
        bCBox Box;
        Set.GetBoundary(Box, TSFalse);
        EXPECT_FALSE(Box.IsValid()) << pcName;
        EXPECT_EQ(0, Set.GetRandomPointsOnMesh(nullptr, 3, nullptr, 0.0f)) << pcName;
    }
    EXPECT_EQ(1, Set.GetLoDCount());
}

TEST(Mesh_PS, AVersion2StreamSkipsItsBoxAndVersion3IsWrittenWithoutOne)
{
    for (TSU16 u16Version : {TSU16(2), TSU16(3)})
    {
        bCMemoryStream Stream;
        Stream.Write(u16Version);
        if (u16Version == 2)
            bCBox(bCVector(1.0f), bCVector(2.0f)) >> Stream;
        Stream.Write(TSU16(2)); // the component base: version 2, rendering off
        Stream.Write(false);
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCMesh_PS Set;
        EXPECT_TRUE(Set.OnRead(Stream)) << u16Version;
        EXPECT_EQ(Stream.GetSize(), Stream.GetPosition()) << u16Version;
    }
    eCMesh_PS      Set;
    bCMemoryStream Written;
    ASSERT_TRUE(Set.OnWrite(Written));
    Written.Seek(0, bEStreamSeekMode_Begin);
    TSU16 u16Version = 0;
    Written.Read(u16Version);
    EXPECT_EQ(3, u16Version);
    EXPECT_EQ(5, Written.GetSize()); // u16 3, then the base's u16 and flag
}

class MeshComponentTest : public GfxObjectTest
{
protected:
    void SetUp() override
    {
        GfxObjectTest::SetUp();
        m_pShader = new eCMeshTestShader;
        m_Material.SetShader(m_pShader);
        m_pShader->ReleaseReference();
        eCResource2TestAccess::SetState(m_Material, eEResourceState_Loaded);
    }
    void TearDown() override
    {
        for (eCMeshTestEntity * pEntity : m_arrEntities)
        {
            pEntity->GetFrustumElementItem().SetIlluminationPS(nullptr);
            pEntity->ReleaseReference();
        }
        for (eCRenderContext * pContext : m_arrContexts)
            delete pContext;
        for (eCIlluminated_PS * pIlluminated : m_arrIlluminated)
            pIlluminated->ReleaseReference();
        m_Mesh.OnUnloadData();
        eCResource2TestAccess::SetState(m_Mesh, eEResourceState_Unloaded);
        m_Material.OnUnloadData();
        m_Database.Destroy();
        GfxObjectTest::TearDown();
    }
    void LoadMesh(TSU32 a_u32SubMeshes, bool a_bInstancing = false)
    {
        std::string const strBlock = Quads(a_u32SubMeshes, a_bInstancing).Version2();
        bCMemoryStream    Stream;
        Stream.Write(strBlock.data(), static_cast<TSU32>(strBlock.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        ASSERT_TRUE(m_Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("well._xmsh")));
        eCResource2TestAccess::SetState(m_Mesh, eEResourceState_Loaded);
        for (TSU32 s = 0; s < a_u32SubMeshes; ++s)
        {
            eCSubMesh & SubMesh = m_Mesh.AccessSubMeshes().AddNew();
            SubMesh.SetMaterial(&m_Material);
            SubMesh.SetFirstIndex(6 * s);
            SubMesh.SetIndexCount(6);
            SubMesh.SetFirstVertex(4 * s);
            SubMesh.SetVertexCount(4);
        }
        m_Mesh.UpdateSubMeshes();
    }
    // An entity with a mesh component drawing the mesh, and its context.
    eCRenderContextMesh * AddEntity(bool a_bIlluminated = false, bool a_bCulling = false, TSI32 a_iMaterialSwitch = 0)
    {
        eCMeshTestEntity * pEntity = new eCMeshTestEntity;
        pEntity->Create();
        bCMatrix matWorld;
        matWorld.SetIdentity();
        pEntity->SetWorldMatrix(matWorld);
        eCMesh_PS * pSet = new eCMesh_PS;
        pSet->PostInitializeProperties();
        pSet->SetSubMeshCulling(a_bCulling ? TSTrue : TSFalse);
        pSet->SetMaterialSwitch(a_iMaterialSwitch);
        eCMesh_PSTestAccess::SetLoDs(*pSet, {&m_Mesh});
        EXPECT_TRUE(pEntity->AddPropertySet(pSet));
        pSet->ReleaseReference(); // the entity holds it
        if (a_bIlluminated)
        {
            m_arrIlluminated.push_back(new eCIlluminated_PS);
            pEntity->GetFrustumElementItem().SetIlluminationPS(m_arrIlluminated.back());
        }
        m_arrEntities.push_back(pEntity);
        eCRenderContext * pContext = pSet->CreateRenderContext();
        EXPECT_NE(nullptr, pContext);
        m_arrContexts.push_back(pContext);
        return static_cast<eCRenderContextMesh *>(pContext);
    }

    eCMaterialResource2             m_Material;
    eCMeshTestShader *              m_pShader = nullptr;
    eCMeshResource2                 m_Mesh;
    eCFrustumDatabase               m_Database;
    std::vector<eCMeshTestEntity *> m_arrEntities;
    std::vector<eCRenderContext *>  m_arrContexts;
    std::vector<eCIlluminated_PS *> m_arrIlluminated;
};

TEST_F(MeshComponentTest, AnOpaqueMeshGetsSolidOpsPerSubMeshAndOneMergedDepthOpThatDraw)
{
    LoadMesh(2);
    eCRenderContextMesh * pContext = AddEntity();
    EXPECT_EQ(&m_Mesh, pContext->GetCurrentMesh());
    EXPECT_EQ(0x027F, pContext->GetPassMask());
    // The main view's passes: solid, alpha, depth, shadow, refracted.
    pContext->RequestRenderOps(m_Database, 1.0f, 0x003F);
    EXPECT_EQ((std::vector<TSU32>{0, 1}), Values(m_Database.GetRenderElementsSolid()));
    EXPECT_EQ(std::vector<TSU32>{255}, Values(m_Database.GetRenderElementsZPass()));
    EXPECT_TRUE(Values(m_Database.GetRenderElementsAlpha()).empty());
    // The lock taken while requesting is given back.
    EXPECT_EQ(0u, m_Mesh.GetLockCount());

    // Each solid op draws its own sub-mesh once.
    d3d9::ClearCalls();
    for (TSI32 i = 0; i < m_Database.GetRenderElementsSolid().GetCount(); ++i)
        m_Database.GetRenderElementsSolid()[i].Render(m_Database);
    ASSERT_EQ(2u, Calls(d3d9::ECall::DrawIndexedPrimitive));
    std::vector<TSU32> arrStarts;
    for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        if (d3d9::GetCallLogEntry(i).m_enuCall == d3d9::ECall::DrawIndexedPrimitive)
            arrStarts.push_back(static_cast<TSU32>(d3d9::GetCallLogEntry(i).m_arrArgs[2]));
    EXPECT_EQ((std::vector<TSU32>{0, 6}), arrStarts);
}

TEST_F(MeshComponentTest, EachDrawAsksTheMaterialForPassesWithTheComponentsMaterialSwitch)
{
    LoadMesh(2);
    eCRenderContextMesh * pContext = AddEntity(false, false, 2);
    pContext->RequestRenderOps(m_Database, 1.0f, eERenderRequest_Solid);
    ASSERT_EQ((std::vector<TSU32>{0, 1}), Values(m_Database.GetRenderElementsSolid()));
    m_pShader->m_arrSwitchValues.clear();
    for (TSI32 i = 0; i < m_Database.GetRenderElementsSolid().GetCount(); ++i)
        m_Database.GetRenderElementsSolid()[i].Render(m_Database);
    EXPECT_EQ((std::vector<TSI32>{2, 2}), m_pShader->m_arrSwitchValues);
}

TEST_F(MeshComponentTest, AFadingEntityOrABlendedMaterialGivesAlphaOpsOnly)
{
    LoadMesh(1);
    struct SCase
    {
        char const * pcWhat;
        TSF32        fFade;
        bool         bBlended;
    };
    for (SCase const & Case : {SCase{"fading", 0.5f, false}, SCase{"blended", 1.0f, true}})
    {
        m_pShader->m_bBlended          = Case.bBlended;
        eCRenderContextMesh * pContext = AddEntity();
        m_Database.GetRenderElementsSolid().RemoveAll();
        m_Database.GetRenderElementsAlpha().RemoveAll();
        m_Database.GetRenderElementsZPass().RemoveAll();
        pContext->RequestRenderOps(m_Database, Case.fFade, 0x003F);
        EXPECT_TRUE(Values(m_Database.GetRenderElementsSolid()).empty()) << Case.pcWhat;
        EXPECT_TRUE(Values(m_Database.GetRenderElementsZPass()).empty()) << Case.pcWhat;
        ASSERT_EQ(std::vector<TSU32>{0}, Values(m_Database.GetRenderElementsAlpha())) << Case.pcWhat;
        EXPECT_EQ(Case.fFade, m_Database.GetRenderElementsAlpha()[0].GetFadeOutValue()) << Case.pcWhat;
    }
}

TEST_F(MeshComponentTest, TenEntitiesOfAnInstancedMeshGiveOneSolidOpAndTenInstances)
{
    LoadMesh(1, true);
    ASSERT_TRUE(m_Mesh.IsInstancingEnabled());
    m_Database.Update(); // a time stamp the mesh has not seen
    for (TSI32 i = 0; i < 10; ++i)
        AddEntity(true)->RequestRenderOps(m_Database, 1.0f, eERenderRequest_Solid);
    EXPECT_EQ(std::vector<TSU32>{0xFFFFFF00u}, Values(m_Database.GetRenderElementsSolid()));
    EXPECT_EQ(10u, m_Mesh.GetRenderInstanceCount());
    EXPECT_EQ(m_Database.GetCurrentTimeStamp(), m_Mesh.GetRenderInstancesTimeStamp());
    // Drawing the op sorts and draws the instances, then clears the stamp.
    d3d9::ClearCalls();
    m_Database.GetRenderElementsSolid()[0].Render(m_Database);
    EXPECT_EQ(0u, m_Mesh.GetRenderInstancesTimeStamp());
    EXPECT_GE(Calls(d3d9::ECall::DrawIndexedPrimitive), 1u);
    // The next frame starts the collection again.
    m_Database.Update();
    m_Database.GetRenderElementsSolid().RemoveAll();
    AddEntity(true)->RequestRenderOps(m_Database, 1.0f, eERenderRequest_Solid);
    EXPECT_EQ(1u, m_Mesh.GetRenderInstanceCount());
}

TEST_F(MeshComponentTest, CopiesOfAnInstancedMeshReachTheDeviceAsOneDrawOfTheSameGeometryAndMatrices)
{
    // What reached the device and the material in one frame of five copies
    // at x = 0 ... 4, all lit alike.
    struct SFrame
    {
        std::vector<std::vector<std::uintptr_t>> arrDraws;       // type, base vertex, start index, primitives
        std::vector<std::pair<TSU32, TSU32>>     arrFrequencies; // streams 0-2 as the device gets them
        std::vector<std::pair<TSF32, TSI32>>     arrMatrices;    // x translation, instance slot
        std::vector<eCMeshTestShader::SDraw>     arrPasses;
        TSI32                                    iSolidOps = 0;
    };
    m_pShader->m_u8Capacity = 8;
    auto const Frame        = [&](bool a_bInstancing)
    {
        m_Mesh.OnUnloadData();
        m_Mesh.AccessSubMeshes().RemoveAll();
        LoadMesh(1, a_bInstancing);
        EXPECT_EQ(a_bInstancing, m_Mesh.IsInstancingEnabled());
        m_Database.Update();
        m_Database.GetRenderElementsSolid().RemoveAll();
        for (TSI32 i = 0; i < 5; ++i)
        {
            eCRenderContextMesh * pContext = AddEntity(true, false, 1);
            bCMatrix              matWorld;
            matWorld.SetToTranslation(bCVector(static_cast<TSF32>(i), 0.0f, 0.0f));
            m_arrEntities.back()->SetWorldMatrix(matWorld);
            pContext->RequestRenderOps(m_Database, 1.0f, eERenderRequest_Solid);
        }
        SFrame Seen;
        Seen.iSolidOps = m_Database.GetRenderElementsSolid().GetCount();
        m_pShader->m_arrMatrices.clear();
        m_pShader->m_arrDraws.clear();
        d3d9::ClearCalls();
        for (TSI32 i = 0; i < m_Database.GetRenderElementsSolid().GetCount(); ++i)
            m_Database.GetRenderElementsSolid()[i].Render(m_Database);
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        {
            d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
            if (Record.m_enuCall == d3d9::ECall::DrawIndexedPrimitive)
                Seen.arrDraws.push_back(
                    {Record.m_arrArgs[0], Record.m_arrArgs[1], Record.m_arrArgs[2], Record.m_arrArgs[3]});
            if (Record.m_enuCall == d3d9::ECall::SetStreamSourceFreq && Record.m_arrArgs[0] < 3)
                Seen.arrFrequencies.push_back(
                    {static_cast<TSU32>(Record.m_arrArgs[0]), static_cast<TSU32>(Record.m_arrArgs[1])});
        }
        Seen.arrMatrices = m_pShader->m_arrMatrices;
        Seen.arrPasses   = m_pShader->m_arrDraws;
        return Seen;
    };

    SFrame const Alone = Frame(false);
    SFrame const Batch = Frame(true);
    // Alone: a solid op, a draw and a matrix in slot 0 per copy.
    EXPECT_EQ(5, Alone.iSolidOps);
    std::vector<std::uintptr_t> const arrQuad = {4, 0, 0, 2}; // triangle list, the quad's 6 indices
    EXPECT_EQ(std::vector<std::vector<std::uintptr_t>>(5, arrQuad), Alone.arrDraws);
    EXPECT_TRUE(Alone.arrFrequencies.empty());
    EXPECT_EQ((std::vector<std::pair<TSF32, TSI32>>{{0.0f, 0}, {1.0f, 0}, {2.0f, 0}, {3.0f, 0}, {4.0f, 0}}),
              Alone.arrMatrices);
    // Batched: one op and one draw of the same index range, repeated five
    // times by the frequency of the geometry stream (the one bound) set for
    // the draw; the same five matrices, one an instance slot.
    EXPECT_EQ(1, Batch.iSolidOps);
    EXPECT_EQ(std::vector<std::vector<std::uintptr_t>>(1, arrQuad), Batch.arrDraws);
    EXPECT_EQ((std::vector<std::pair<TSU32, TSU32>>{{0, 0x40000005u}}), Batch.arrFrequencies);
    EXPECT_EQ((std::vector<std::pair<TSF32, TSI32>>{{0.0f, 0}, {1.0f, 1}, {2.0f, 2}, {3.0f, 3}, {4.0f, 4}}),
              Batch.arrMatrices);
    // The material is asked for the same passes: the component's switch, the
    // visual state and an illumination lit as each copy's.
    ASSERT_EQ(5u, Alone.arrPasses.size());
    ASSERT_EQ(1u, Batch.arrPasses.size());
    for (eCMeshTestShader::SDraw const & Draw : Alone.arrPasses)
    {
        EXPECT_EQ(1, Draw.iSwitchValue);
        EXPECT_FALSE(Draw.bInstanced);
        EXPECT_EQ(0, Draw.u8VisualState);
    }
    EXPECT_EQ(1, Batch.arrPasses[0].iSwitchValue);
    EXPECT_TRUE(Batch.arrPasses[0].bInstanced);
    EXPECT_EQ(0, Batch.arrPasses[0].u8VisualState);
    ASSERT_NE(nullptr, Batch.arrPasses[0].pIllumination);
    EXPECT_EQ(Alone.arrPasses[0].pIllumination->m_pLightList, Batch.arrPasses[0].pIllumination->m_pLightList);
    EXPECT_EQ(Alone.arrPasses[0].pIllumination->m_fOutdoorFactor, Batch.arrPasses[0].pIllumination->m_fOutdoorFactor);
}

TEST_F(MeshComponentTest, CopiesOfAnInstancedMeshWriteTheirDepthInBatchesWhereTheMaterialsDepthPassAllowsIt)
{
    // Five lit copies at x = 0 ... 4 of an instanced one-quad mesh; the
    // copy at x = 2 is asked for the solid pass only and writes no depth.
    struct SCase
    {
        char const *                         pcWhat;
        bool                                 bInstancedDepth;
        bool                                 bInstancedSetUp;
        TSU8                                 u8Capacity;
        std::vector<TSU32>                   arrDepthOps;
        TSU32                                u32Draws;
        std::vector<TSU32>                   arrFrequencies; // stream 0's frequency at each draw
        std::vector<std::pair<TSF32, TSI32>> arrMatrices;    // x translation, instance slot
        std::vector<bool>                    arrSpecialPasses;
    };
    std::vector<std::pair<TSF32, TSI32>> const arrAlone = {{0.0f, 0}, {1.0f, 0}, {3.0f, 0}, {4.0f, 0}};
    std::vector<TSU32> const                   arrOwnOps(4, eCRenderContextMesh::ms_u32AllSubMeshes);
    std::vector<TSU32> const                   arrOnce(4, 1u);
    for (SCase const & Case :
         {SCase{"batched in twos",
                true,
                true,
                2,
                {0xFFFFFFFFu},
                2,
                {0x40000002u, 0x40000002u},
                {{0.0f, 0}, {1.0f, 1}, {3.0f, 0}, {4.0f, 1}},
                {true, true}},
          SCase{"in one batch",
                true,
                true,
                8,
                {0xFFFFFFFFu},
                1,
                {0x40000004u},
                {{0.0f, 0}, {1.0f, 1}, {3.0f, 2}, {4.0f, 3}},
                {true}},
          SCase{"a depth pass without instancing",
                false,
                true,
                8,
                arrOwnOps,
                4,
                arrOnce,
                arrAlone,
                {false, false, false, false}},
          SCase{"a capacity of one copy", true, true, 1, arrOwnOps, 4, arrOnce, arrAlone, {false, false, false, false}},
          // The instanced pass cannot be set up: each copy is drawn by
          // itself with the plain pass, after the batch's matrices were given.
          SCase{"an instanced pass that fails",
                true,
                false,
                8,
                {0xFFFFFFFFu},
                4,
                arrOnce,
                {{0.0f, 0}, {1.0f, 1}, {3.0f, 2}, {4.0f, 3}, {0.0f, 0}, {1.0f, 0}, {3.0f, 0}, {4.0f, 0}},
                {true, false, false, false, false}}})
    {
        m_pShader->m_bDepthPasses    = true;
        m_pShader->m_bInstancedDepth = Case.bInstancedDepth;
        m_pShader->m_bInstancedSetUp = Case.bInstancedSetUp;
        m_pShader->m_u8Capacity      = Case.u8Capacity;
        m_Mesh.OnUnloadData();
        m_Mesh.AccessSubMeshes().RemoveAll();
        LoadMesh(1, true);
        m_Database.Update();
        m_Database.GetRenderElementsSolid().RemoveAll();
        m_Database.GetRenderElementsZPass().RemoveAll();
        for (TSI32 i = 0; i < 5; ++i)
        {
            eCRenderContextMesh * pContext = AddEntity(true);
            bCMatrix              matWorld;
            matWorld.SetToTranslation(bCVector(static_cast<TSF32>(i), 0.0f, 0.0f));
            m_arrEntities.back()->SetWorldMatrix(matWorld);
            pContext->RequestRenderOps(
                m_Database, 1.0f,
                static_cast<TSU16>(eERenderRequest_Solid | (i == 2 ? 0 : TSU32(eERenderRequest_ZPass))));
        }
        EXPECT_EQ(std::vector<TSU32>{0xFFFFFF00u}, Values(m_Database.GetRenderElementsSolid())) << Case.pcWhat;
        EXPECT_EQ(Case.arrDepthOps, Values(m_Database.GetRenderElementsZPass())) << Case.pcWhat;
        m_pShader->m_arrMatrices.clear();
        m_pShader->m_arrSpecialPasses.clear();
        d3d9::ClearCalls();
        for (TSI32 i = 0; i < m_Database.GetRenderElementsZPass().GetCount(); ++i)
            m_Database.GetRenderElementsZPass()[i].RenderZPass(m_Database);
        std::vector<TSU32> arrFrequencies;
        TSU32              u32Draws     = 0;
        TSU32              u32Frequency = 1;
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        {
            d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
            if (Record.m_enuCall == d3d9::ECall::DrawIndexedPrimitive)
            {
                ++u32Draws;
                arrFrequencies.push_back(u32Frequency);
                // Every draw is the quad's range as a triangle list.
                EXPECT_EQ((std::vector<std::uintptr_t>{4, 0, 0, 2}),
                          (std::vector<std::uintptr_t>{Record.m_arrArgs[0], Record.m_arrArgs[1], Record.m_arrArgs[2],
                                                       Record.m_arrArgs[3]}))
                    << Case.pcWhat;
            }
            if (Record.m_enuCall == d3d9::ECall::SetStreamSourceFreq && Record.m_arrArgs[0] == 0)
                u32Frequency = static_cast<TSU32>(Record.m_arrArgs[1]);
        }
        EXPECT_EQ(Case.u32Draws, u32Draws) << Case.pcWhat;
        EXPECT_EQ(Case.arrFrequencies, arrFrequencies) << Case.pcWhat;
        EXPECT_EQ(Case.arrMatrices, m_pShader->m_arrMatrices) << Case.pcWhat;
        EXPECT_EQ(Case.arrSpecialPasses, m_pShader->m_arrSpecialPasses) << Case.pcWhat;
    }
}

TEST_F(MeshComponentTest, TheBatchedDepthOperationIsQueuedOnceAFrameAndAgainAfterTheQueueStartsOver)
{
    m_pShader->m_bDepthPasses    = true;
    m_pShader->m_bInstancedDepth = true;
    m_pShader->m_u8Capacity      = 8;
    LoadMesh(1, true);
    TSU16 const u16Passes = static_cast<TSU16>(eERenderRequest_Solid | eERenderRequest_ZPass);
    m_Database.Update();
    for (TSI32 i = 0; i < 3; ++i)
        AddEntity(true)->RequestRenderOps(m_Database, 1.0f, u16Passes);
    EXPECT_EQ(std::vector<TSU32>{0xFFFFFFFFu}, Values(m_Database.GetRenderElementsZPass()));
    EXPECT_EQ(3u, m_Mesh.GetRenderInstanceCount());
    // The solid operation draws the copies and starts the queue over: a
    // request after it queues both operations again, as the next frame does.
    m_Database.GetRenderElementsSolid()[0].Render(m_Database);
    m_Database.GetRenderElementsSolid().RemoveAll();
    m_Database.GetRenderElementsZPass().RemoveAll();
    AddEntity(true)->RequestRenderOps(m_Database, 1.0f, u16Passes);
    EXPECT_EQ(std::vector<TSU32>{0xFFFFFF00u}, Values(m_Database.GetRenderElementsSolid()));
    EXPECT_EQ(std::vector<TSU32>{0xFFFFFFFFu}, Values(m_Database.GetRenderElementsZPass()));
    m_Database.Update();
    m_Database.GetRenderElementsSolid().RemoveAll();
    m_Database.GetRenderElementsZPass().RemoveAll();
    AddEntity(true)->RequestRenderOps(m_Database, 1.0f, u16Passes);
    AddEntity(true)->RequestRenderOps(m_Database, 1.0f, u16Passes);
    EXPECT_EQ(std::vector<TSU32>{0xFFFFFFFFu}, Values(m_Database.GetRenderElementsZPass()));
    EXPECT_EQ(2u, m_Mesh.GetRenderInstanceCount());
    // An entity without illumination is no render instance: its depth op is its own.
    AddEntity(false)->RequestRenderOps(m_Database, 1.0f, u16Passes);
    EXPECT_EQ((std::vector<TSU32>{0xFFFFFFFFu, eCRenderContextMesh::ms_u32AllSubMeshes}),
              Values(m_Database.GetRenderElementsZPass()));
}

TEST_F(MeshComponentTest, AnEntityWithoutIlluminationShowingAnInstancedMeshIsDrawnByItself)
{
    LoadMesh(1, true);
    m_Database.Update();
    AddEntity(true)->RequestRenderOps(m_Database, 1.0f, eERenderRequest_Solid);
    AddEntity(false)->RequestRenderOps(m_Database, 1.0f, eERenderRequest_Solid);
    EXPECT_EQ((std::vector<TSU32>{0xFFFFFF00u, 0}), Values(m_Database.GetRenderElementsSolid()));
    EXPECT_EQ(1u, m_Mesh.GetRenderInstanceCount());
    m_pShader->m_arrDraws.clear();
    for (TSI32 i = 0; i < m_Database.GetRenderElementsSolid().GetCount(); ++i)
        m_Database.GetRenderElementsSolid()[i].Render(m_Database);
    // The one instance takes the plain path; the other entity draws itself, without illumination.
    ASSERT_EQ(2u, m_pShader->m_arrDraws.size());
    EXPECT_NE(nullptr, m_pShader->m_arrDraws[0].pIllumination);
    EXPECT_EQ(nullptr, m_pShader->m_arrDraws[1].pIllumination);
}

TEST_F(MeshComponentTest, WithoutALoadedMeshNothingIsRequestedAndTestsAnswerNothing)
{
    LoadMesh(1);
    eCRenderContextMesh * pContext = AddEntity();
    eCResource2TestAccess::SetState(m_Mesh, eEResourceState_Failed);
    pContext->RequestRenderOps(m_Database, 1.0f, 0x027F);
    EXPECT_TRUE(Values(m_Database.GetRenderElementsSolid()).empty());
    eSRayIntersectionDesc Desc;
    Desc.m_LocalRay =
        bCUnitedRay(bCVector(0.5f, 0.5f, -5.0f), bCVector(0.0f, 0.0f, 1.0f), bCUnitedRay::bERayExtension_Positive);
    eCMesh_PS const & Set = static_cast<eCMesh_PS const &>(*pContext->GetPropertySet());
    EXPECT_FALSE(Set.IntersectsRay(Desc, bCMatrix::GetIdentity(), nullptr));
    eSRayIntersectionDesc Loaded = Desc;
    eCResource2TestAccess::SetState(m_Mesh, eEResourceState_Loaded);
    eCCollisionDesc * pHit = nullptr;
    bCMatrix          matWorld;
    matWorld.SetToTranslation(bCVector(0.0f, 0.0f, 100.0f));
    ASSERT_TRUE(Set.IntersectsRay(Loaded, matWorld, &pHit));
    ASSERT_NE(nullptr, pHit);
    // The hit record takes the world matrix: its world polygon lies at z 100.
    eCCollisionDescMesh * pMeshHit = static_cast<eCCollisionDescMesh *>(pHit);
    EXPECT_FLOAT_EQ(100.0f, pMeshHit->GetWorldPolygon(0)[0].GetZ());
    pHit->ReleaseReference();
}

TEST_F(MeshComponentTest, CullingPiecewiseEmitsTheRootOfAFullyVisibleSubMesh)
{
    LoadMesh(1);
    eCCameraBase * pCamera = g_MakeTestCamera(bCVector(0.5f, 0.5f, -50.0f), 1.5f, 1.0f, 1000.0f);
    m_Database.SetCamera(pCamera);
    m_Database.GetFrustumFilter().UpdateFrameDependencies(*pCamera, TSFalse);
    eCRenderContextMesh * pContext = AddEntity(false, true);
    EXPECT_EQ(1000, pContext->GetCullingLimit());
    pContext->RequestRenderOps(m_Database, 1.0f, eERenderRequest_Solid | eERenderRequest_ZPass);
    // One op per pass for the root (node 0 in bits 8-31).
    EXPECT_EQ(std::vector<TSU32>{0}, Values(m_Database.GetRenderElementsSolid()));
    EXPECT_EQ(std::vector<TSU32>{0}, Values(m_Database.GetRenderElementsZPass()));
    // Looking away, the sub-mesh is culled.
    m_Database.GetRenderElementsSolid().RemoveAll();
    m_Database.GetRenderElementsZPass().RemoveAll();
    eCCameraBase * pAway = g_MakeTestCamera(bCVector(0.5f, 0.5f, 50.0f), 1.5f, 1.0f, 1000.0f);
    m_Database.GetFrustumFilter().UpdateFrameDependencies(*pAway, TSFalse);
    pContext->RequestRenderOps(m_Database, 1.0f, eERenderRequest_Solid | eERenderRequest_ZPass);
    EXPECT_TRUE(Values(m_Database.GetRenderElementsSolid()).empty());
    m_Database.SetCamera(nullptr);
    pCamera->ReleaseReference();
    pAway->ReleaseReference();
}

TEST(Mesh_PS, TheComponentTravelsAsAPropertyObject)
{
    eCMesh_PS Set;
    Set.PostInitializeProperties();
    Set.SetMaterialSwitch(2);
    Set.SetLoDRange(1, 2500.0f);
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, &Set);
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    std::unique_ptr<bCObjectBase> pRead(bCPropertyObjectTypeBase::ReadObject(Stream));
    ASSERT_NE(nullptr, pRead);
    ASSERT_TRUE(pRead->IsKindOf(&eCMesh_PS::GetThisType()));
    eCMesh_PS const & Read = static_cast<eCMesh_PS const &>(*pRead);
    EXPECT_EQ(2, Read.GetMaterialSwitch());
    EXPECT_EQ(2500.0f, Read.GetLevelOfDetailRange1());
    EXPECT_EQ(1000, Read.GetMaxSubMeshTriangles());
}

TEST_F(MeshComponentTest, TheDrawnLevelIsTheFinestLoadedOneWhoseRangeCoversTheCameraDistance)
{
    eCMeshResource2       aLoDs[3];
    eCRenderContextMesh * pContext = AddEntity();
    eCMesh_PS &           Set      = static_cast<eCMesh_PS &>(*pContext->GetPropertySet());
    eCMesh_PSTestAccess::SetLoDs(Set, {&aLoDs[0], &aLoDs[1], &aLoDs[2]});
    Set.SetLoDRange(0, 1000.0f);
    Set.SetLoDRange(1, 3000.0f);
    Set.SetLoDRange(2, 1.0f); // the last level covers every distance whatever it holds
    struct SCase
    {
        TSF32 fDistance;
        bool  abLoaded[3];
        TSI32 iDrawn; // -1: none
    };
    SCase const aCases[] = {
        {500.0f, {true, true, true}, 0},       {2000.0f, {true, true, true}, 1},   {10000.0f, {true, true, true}, 2},
        {500.0f, {false, false, true}, 2},     {2000.0f, {true, false, false}, 0}, {500.0f, {false, true, false}, 1},
        {10000.0f, {false, false, false}, -1},
    };
    for (SCase const & Case : aCases)
    {
        for (TSI32 i = 0; i < 3; ++i)
            eCResource2TestAccess::SetState(aLoDs[i],
                                            Case.abLoaded[i] ? eEResourceState_Loaded : eEResourceState_Unloaded);
        eCCameraBase * pCamera = g_MakeTestCamera(bCVector(0.0f, 0.0f, -Case.fDistance), 1.5f, 1.0f, 100000.0f);
        m_Database.SetCamera(pCamera);
        pContext->UpdateLoD(m_Database);
        EXPECT_EQ(Case.iDrawn < 0 ? nullptr : &aLoDs[Case.iDrawn], pContext->GetCurrentMesh())
            << Case.fDistance << " " << Case.abLoaded[0] << Case.abLoaded[1] << Case.abLoaded[2];
        m_Database.SetCamera(nullptr);
        pCamera->ReleaseReference();
    }
    for (eCMeshResource2 & LoD : aLoDs)
        eCResource2TestAccess::SetState(LoD, eEResourceState_Unloaded);
}
