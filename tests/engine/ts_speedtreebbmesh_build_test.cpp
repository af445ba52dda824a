// Building the far trees' billboard mesh from tree entities: the trees
// sorted by model, every model's images once in the table, one quad of
// four vertices and six indices per tree with its register, images, fade
// and up axis, the sub-mesh runs and the generated billboard material; the
// refusals (no trees, a tree without component or model, more than 255
// sub-meshes) leave no mesh and no tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/environment/ts_rendercontextspeedtreebb.h"
#include "engine/components/environment/ts_speedtree_ps.h"
#include "engine/components/environment/ts_speedtreeadmin.h"
#include "engine/components/environment/ts_speedtreebbmesh_ps.h"
#include "engine/components/environment/ts_wraper_speedtreert.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_speedtreeresource2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_renderop2.h"
#include "platform/speedtree/ts_speedtree.h"
#include "tests/engine/ts_frustumdatabasetesting.h"
#include "tests/engine/ts_gfxtesting.h"
#include "ts_animationtesting.h"

namespace
{
    using eSBillboardVertex = eCSpeedTreeBBMesh_PS::eSBillboardVertex;

    // The list stands at file scope because the capture handed to SetDiagnosticCapture is a plain
    // function and gets no fixture pointer. SetUp empties it, so a test counts its own messages
    // alone.
    std::vector<std::string> s_arrBillboardDiagnostics;
    void                     CaptureBillboardDiagnostic(char const * a_pcText)
    {
        // The text is copied into a string, so the caller's buffer need not outlive the call.
        s_arrBillboardDiagnostics.emplace_back(a_pcText);
    }

    // A tree whose billboard shows the images; image k's first corner is
    // (0.1 k, 0.2) and its third (0.1 k + 0.1, 0.5).
    std::vector<unsigned char> BillboardTreeFile(TSU32 a_u32Images)
    {
        TreeKit::TreeModel Model;
        float const        afBox[6] = {-1, 0, -1, 1, 5, 1};
        std::memcpy(Model.m_afBox, afBox, sizeof(afBox));
        Model.m_fTransitionA            = 0.25f;
        Model.m_fTransitionB            = 0.5f;
        Model.m_Maps.m_arrBranchMaps    = {"bark.dds"};
        Model.m_Maps.m_arrBillboardMaps = {"Textures/OakBillboard.dds"};
        // This count has to agree with the loop below, which appends eight floats per image, a (u,
        // v) pair for each of the four corners.
        Model.m_u32BillboardImages      = a_u32Images;
        Model.m_fBillboardWidth         = 2.0f;
        Model.m_fBillboardHeight        = 5.0f;
        for (TSU32 k = 0; k < a_u32Images; ++k)
        {
            float const fU = 0.1f * static_cast<float>(k);
            // The corners run (u, v), (u + 0.1, v), (u + 0.1, v + 0.3), (u, v + 0.3). Image 1
            // gives 0.1, 0.2, 0.2, 0.2, 0.2, 0.5, 0.1, 0.5. The table test takes differences
            // between the first and third corner, so a new order here changes its expected signs.
            Model.m_arrBillboardTexCoords.insert(Model.m_arrBillboardTexCoords.end(),
                                                 {fU, 0.2f, fU + 0.1f, 0.2f, fU + 0.1f, 0.5f, fU, 0.5f});
        }
        std::vector<unsigned char> arrBytes;
        TreeKit::SpeedTreeRT::WriteTree(Model, arrBytes);
        return arrBytes;
    }

    // Reduces render ops to their context values, which can be compared and masked as plain
    // numbers. The tests read the sub-mesh index from the low byte.
    std::vector<TSU32> BillboardOpValues(bTValArray<eCRenderOp2> const & a_arrOps)
    {
        std::vector<TSU32> arrValues;
        for (TSI32 i = 0; i < a_arrOps.GetCount(); ++i)
            arrValues.push_back(a_arrOps[i].GetRenderContextDesc());
        return arrValues;
    }

    // Holds the device, the billboard component under test and the entities made by NewTree. Trees
    // reach the component through resource files: WriteTree saves one, Rescan makes it findable,
    // and NewTree refers to it by path.
    class TreeBillboardBuild : public CAnimationTest
    {
    protected:
        void SetUp() override
        {
            CAnimationTest::SetUp();
            // A stopped base set-up leaves m_pDevice and m_pBillboards null. GoogleTest still runs
            // TearDown then, which is why both are tested for null there.
            if (SetUpStopped())
                return;
            d3d9::ResetSystem();
            m_pDevice = eCRecordingDX9Device::Make();
            ASSERT_NE(m_pDevice, nullptr);
            // The recording device must be in place before a test builds a mesh or a render
            // context, since those work with the device of the context admin.
            eCTestContextAdmin::SetDevice(m_pDevice);
            TreeKit::ResetGlobals();
            s_arrBillboardDiagnostics.clear();
            eCSpeedTreeBBMesh_PS::SetDiagnosticCapture(&CaptureBillboardDiagnostic);
            // The object comes with a reference that the fixture owns and gives back in TearDown.
            m_pBillboards = static_cast<eCSpeedTreeBBMesh_PS *>(eCSpeedTreeBBMesh_PS::CreateObject());
            m_pBillboards->PostInitializeProperties();
        }
        void TearDown() override
        {
            // The order matters: the component, the entities with their trees and the spare tree
            // instance go first, while the base fixture and the device still exist. The device
            // goes last, when nothing should refer to it any more.
            if (m_pBillboards)
                m_pBillboards->ReleaseReference();
            for (eCDynamicEntity * pEntity : m_arrEntities)
                pEntity->ReleaseReference();
            eCSpeedTree_PS::DestroySpareInstance();
            // The capture is a static setting of the class, so it would otherwise stay on for
            // tests of other fixtures.
            eCSpeedTreeBBMesh_PS::SetDiagnosticCapture(nullptr);
            TreeKit::ResetGlobals();
            CAnimationTest::TearDown();
            eCTestContextAdmin::SetDevice(nullptr);
            if (m_pDevice)
            {
                // The fixture's reference has to be the last one. An object that still holds the
                // device makes the count non-zero and fails the test here.
                EXPECT_EQ(m_pDevice->Release(), 0u);
            }
            eCTestDX9Device::sFinit();
            d3d9::ResetSystem();
        }
        // Saves a tree model as a resource under the given name; the path for NewTree is that name
        // with "._xspt". With a_bRescan false the caller must call Rescan itself before using the
        // file, which spares a scan per file when many are written.
        void WriteTree(std::string const & a_strName, TSU32 a_u32Images, bool a_bRescan = true)
        {
            std::vector<unsigned char> const arrFile = BillboardTreeFile(a_u32Images);
            eCSpeedTreeResource2             Resource;
            eCResourceOutputStream2          Data;
            eCSpeedTreeResource2::WriteDataBlock(arrFile.data(), static_cast<TSU32>(arrFile.size()), Data);
            Resource.AccessBoundary() = bCBox(bCVector(-100.0f, 0.0f, -100.0f), bCVector(100.0f, 500.0f, 100.0f));
            // A failed ASSERT leaves this helper and not the calling test. The test then goes on
            // without the file or the rescan, so later failures may merely follow from this one.
            ASSERT_TRUE(eCResource2TestAccess::Save(Resource, bCString(("#K4:/data/" + a_strName + "._xspt").c_str()),
                                                    "", SRKFileTime{}, Data));
            if (a_bRescan)
                Rescan();
        }
        // An entity at the position, with a tree component of the path
        // (none for a null path); the fixture holds it.
        eCDynamicEntity * NewTree(char const * a_pcPath, bCVector const & a_vecAt)
        {
            // The creation reference goes into m_arrEntities and is released in TearDown. The
            // lists handed to CreateBillboardMesh hold bare pointers that live as long as the
            // test.
            auto * pEntity = new eCDynamicEntity;
            pEntity->Create();
            bCMatrix matWorld;
            matWorld.SetIdentity();
            // Row 3 of the world matrix is the translation; with the identity in the other rows,
            // the tree is neither turned nor scaled.
            matWorld.SetRow(3, a_vecAt);
            pEntity->SetWorldMatrix(matWorld);
            if (a_pcPath)
            {
                auto * pTree = static_cast<eCSpeedTree_PS *>(eCSpeedTree_PS::CreateObject());
                pTree->PostInitializeProperties();
                pTree->SetResourceFilePath(bCString(a_pcPath));
                EXPECT_TRUE(pEntity->AddPropertySet(pTree));
                // The entity keeps the component from here on, so the creation reference is given
                // up. Tests fetch the tree again through GetPropertySet.
                pTree->ReleaseReference();
            }
            m_arrEntities.push_back(pEntity);
            return pEntity;
        }
        // Copies the vertices out of the mesh's first stream. Without a mesh, a visual, a stream
        // or a lock it returns an empty list, which the caller's size check reports.
        std::vector<eSBillboardVertex> Vertices() const
        {
            std::vector<eSBillboardVertex> arrOut;
            eCMeshResource2 *              pMesh   = m_pBillboards->GetMeshResource();
            eCGfxVertexData *              pStream = nullptr;
            if (!pMesh || !pMesh->GetVisual() || pMesh->GetVisual()->GetAttachedVertexData(0, pStream) != bEResult_Ok ||
                !pStream)
                return arrOut;
            TSU8 * pBytes = nullptr;
            if (pStream->LockBuffer(0, 0, 0x10, &pBytes) != bEResult_Ok || !pBytes)
                return arrOut;
            arrOut.resize(pMesh->GetVertexCount());
            // The copy takes the stream as tightly packed eSBillboardVertex records. If the layout
            // of the stream and the struct part ways, each field checked by the tests is read from
            // the wrong place.
            std::memcpy(arrOut.data(), pBytes, arrOut.size() * sizeof(eSBillboardVertex));
            pStream->UnlockBuffer();
            return arrOut;
        }
        // Widens the index buffer to a plain list for comparing. An empty result can also mean
        // that there is no mesh, so callers check the size first.
        std::vector<TSU32> Indices() const
        {
            std::vector<TSU32> arrOut;
            eCMeshResource2 *  pMesh = m_pBillboards->GetMeshResource();
            if (!pMesh)
                return arrOut;
            eTIndexBufferArray<TSU32> const Indices = pMesh->GetIndexData(true);
            for (TSU32 i = 0; i < Indices.GetCount(); ++i)
                arrOut.push_back(Indices[i]);
            return arrOut;
        }

        eCRecordingDX9Device *         m_pDevice     = nullptr;
        eCSpeedTreeBBMesh_PS *         m_pBillboards = nullptr;
        // One reference is held per entity, in the order of the NewTree calls. A test can
        // therefore find its first tree at index 0 whatever order the build sorts the trees into.
        std::vector<eCDynamicEntity *> m_arrEntities;
    };
} // namespace

TEST_F(TreeBillboardBuild, TreesOfTwoModelsMakeOneSubMeshWithEveryImageOnce)
{
    WriteTree("oak", 2);
    WriteTree("elm", 3);
    // The models are given as oak, elm, oak on purpose: the oaks are neither together nor in
    // sorted place, so the checks below pass only if the build sorts.
    bTValArray<eCGeometryEntity *> arrTrees;
    arrTrees.Add(NewTree("oak._xspt", bCVector(100.0f, 0.0f, 0.0f)));
    arrTrees.Add(NewTree("elm._xspt", bCVector(0.0f, 0.0f, 500.0f)));
    arrTrees.Add(NewTree("oak._xspt", bCVector(-100.0f, 10.0f, 0.0f)));
    ASSERT_TRUE(m_pBillboards->CreateBillboardMesh(bCString("World"), bCString("SpeedTreeBillboardMesh_World._xmsh"),
                                                   arrTrees));
    EXPECT_EQ(std::string(m_pBillboards->GetMeshFileName().GetText()), "SpeedTreeBillboardMesh_World._xmsh");

    // The elm's three images, then the oak's two: (u0, v0, u0 - u2, v0 - v2),
    // v as the kit delivers it: negated by the texture flip of the load.
    std::vector<bCVector4> const & arrTable = m_pBillboards->GetTexCoords();
    ASSERT_EQ(arrTable.size(), 5u);
    // The elm's three images start at u = 0.0, 0.1 and 0.2, the oak's two at 0.0 and 0.1. Five
    // entries for three trees show that the second oak added none.
    TSF32 const afFirstU[5] = {0.0f, 0.1f, 0.2f, 0.0f, 0.1f};
    for (std::size_t i = 0; i < arrTable.size(); ++i)
    {
        EXPECT_FLOAT_EQ(arrTable[i].GetX(), afFirstU[i]) << i;
        EXPECT_FLOAT_EQ(arrTable[i].GetY(), -0.2f) << i;
        // The extent is first corner minus third, hence the signs: u gives 0.1 k - (0.1 k + 0.1) =
        // -0.1, and the flipped v gives -0.2 - (-0.5) = 0.3.
        EXPECT_FLOAT_EQ(arrTable[i].GetZ(), -0.1f) << i;
        EXPECT_FLOAT_EQ(arrTable[i].GetW(), 0.3f) << i;
    }
    ASSERT_EQ(m_pBillboards->GetSubMeshes().size(), 1u);
    EXPECT_EQ(m_pBillboards->GetSubMeshes()[0].m_u32Trees, 3u);
    EXPECT_EQ(m_pBillboards->GetSubMeshes()[0].m_u32First, 0u);
    EXPECT_EQ(m_pBillboards->GetSubMeshes()[0].m_u32Count, 5u);

    eCMeshResource2 * pMesh = m_pBillboards->GetMeshResource();
    ASSERT_NE(pMesh, nullptr);
    ASSERT_EQ(pMesh->GetSubMeshes().GetCount(), 1);
    eCSubMesh const & SubMesh = pMesh->GetSubMeshes()[0];
    EXPECT_EQ(SubMesh.GetFirstVertex(), 0u);
    // Three trees with four vertices and six indices make 12 and 18.
    EXPECT_EQ(SubMesh.GetVertexCount(), 12u);
    EXPECT_EQ(SubMesh.GetFirstIndex(), 0u);
    EXPECT_EQ(SubMesh.GetIndexCount(), 18u);

    // Sorted: the elm, then the oaks in their given order. The second tree
    // (the first oak) has its model's entries from register 3 + 5.
    std::vector<eSBillboardVertex> const arrVertices = Vertices();
    ASSERT_EQ(arrVertices.size(), 12u);
    TreeKit::SGeometry     Oak;
    // Entity 0 is the first oak, at x = 100. The expected sizes and fade values are read from its
    // loaded instance, not from the constants in BillboardTreeFile, so the test holds the mesh to
    // what the kit delivers.
    eCWraper_SpeedTreeRT * pOak =
        static_cast<eCSpeedTree_PS *>(m_arrEntities[0]->GetPropertySet(eEPropertySetType_SpeedTree))
            ->GetInstanceImmediate();
    ASSERT_NE(pOak, nullptr);
    pOak->GetBillboardGeometry(Oak);
    TSF32 fStart = 0.0f, fEnd = 0.0f;
    pOak->GetBillboardFadeValues(fStart, fEnd);
    // A zero width would make the horizontal corner checks below compare zero with zero and prove
    // nothing.
    EXPECT_GT(Oak.m_fBillboardWidth, 0.0f);
    // Factors for width and height, starting at the upper left and going round by the upper right.
    // A tree 2 wide and 5 high gets (-1, 5), (1, 5), (1, 0), (-1, 0): centred on its position and
    // standing on it.
    TSF32 const afCorners[4][2] = {{-0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.0f}, {-0.5f, 0.0f}};
    for (TSI32 k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        // The elm takes vertices 0 to 3, so the first oak has 4 to 7.
        eSBillboardVertex const & Vertex = arrVertices[4 + k];
        EXPECT_EQ(Vertex.m_arrPosition[0], 100.0f);
        // The fourth position component carries the corner number, 0 to 3, and not a homogeneous
        // 1.
        EXPECT_EQ(Vertex.m_arrPosition[3], static_cast<TSF32>(k));
        EXPECT_FLOAT_EQ(Vertex.m_arrCorner[0], afCorners[k][0] * Oak.m_fBillboardWidth);
        EXPECT_FLOAT_EQ(Vertex.m_arrCorner[1], afCorners[k][1] * Oak.m_fBillboardHeight);
        EXPECT_EQ(Vertex.m_arrImages[0], 8.0f);
        EXPECT_EQ(Vertex.m_arrImages[1], 2.0f);
        EXPECT_FLOAT_EQ(Vertex.m_arrImages[3], 3.14159265f);
        EXPECT_FLOAT_EQ(Vertex.m_arrFade[0], fStart);
        // The fade is stored as start and length, not as start and end: a fade from 100 to 150
        // would be 100 and 50.
        EXPECT_FLOAT_EQ(Vertex.m_arrFade[1], fEnd - fStart);
        EXPECT_FLOAT_EQ(Vertex.m_arrFade[2], 0.15f);
        EXPECT_EQ(Vertex.m_arrUp[1], 1.0f);
    }
    EXPECT_EQ(arrVertices[0].m_arrImages[0], 5.0f) << "the elm's entries start the sub-mesh";
    EXPECT_EQ(arrVertices[0].m_arrPosition[2], 500.0f);
    EXPECT_EQ(arrVertices[8].m_arrPosition[1], 10.0f) << "the second oak last";
    std::vector<TSU32> const arrIndices = Indices();
    ASSERT_EQ(arrIndices.size(), 18u);
    // The second quad's indices are the pattern 0, 2, 1, 0, 3, 2 raised by its first vertex, 4.
    // Both triangles share the diagonal 4 to 6 and have the same winding.
    EXPECT_EQ(std::vector<TSU32>(arrIndices.begin() + 6, arrIndices.begin() + 12),
              (std::vector<TSU32>{4, 6, 5, 4, 7, 6}));

    // The billboard material made for the first tree's billboard map.
    eCMaterialResource2 * pMaterial = SubMesh.GetMaterial();
    ASSERT_NE(pMaterial, nullptr);
    auto * pShader = dynamic_cast<eCShaderDefault *>(pMaterial->GetShader());
    ASSERT_NE(pShader, nullptr);
    EXPECT_EQ(pShader->GetTransformationType(), eEShaderMaterialTransformation_Tree_Billboards);
    EXPECT_EQ(pShader->GetBlendMode(), eEShaderMaterialBlendMode_Masked);
    EXPECT_EQ(pShader->GetMaskReference(), 80);
    EXPECT_FALSE(pShader->GetEnableSpecular());
    EXPECT_TRUE(m_pBillboards->UploadTexCoords(0));
    // The argument is a sub-mesh index. This mesh has one sub-mesh, so 1 is past the end and is
    // refused.
    EXPECT_FALSE(m_pBillboards->UploadTexCoords(1));
}

TEST_F(TreeBillboardBuild, WhatIsRefusedLeavesNoMeshAndNoTables)
{
    WriteTree("oak", 2);
    // An empty path means that no tree is added at all, while a null path adds an entity without a
    // tree component.
    struct SCase
    {
        char const * m_pcWhat;
        char const * m_pcPath; // null: no tree component
        bool         m_bNullEntity;
    } const arrCases[] = {
        {"no trees", "", false},
        {"a null entry", "oak._xspt", true},
        {"no tree component", nullptr, false},
        {"a model that does not exist", "birch._xspt", false},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // A good build first, so that a refusal must take its mesh away.
        bTValArray<eCGeometryEntity *> arrGood;
        arrGood.Add(NewTree("oak._xspt", bCVector(0.0f)));
        // From the second round on, this also shows that the same component can build again after
        // a refusal.
        ASSERT_TRUE(m_pBillboards->CreateBillboardMesh(bCString(), bCString("Good._xmsh"), arrGood));
        bTValArray<eCGeometryEntity *> arrTrees;
        if (Case.m_bNullEntity)
            arrTrees.Add(nullptr);
        // The null test comes first, so the character is read only from a real string. The null
        // entry case adds its oak as well, which puts a valid tree behind the null pointer.
        if (Case.m_pcPath == nullptr || Case.m_pcPath[0] != '\0')
            arrTrees.Add(NewTree(Case.m_pcPath, bCVector(0.0f)));
        EXPECT_FALSE(m_pBillboards->CreateBillboardMesh(bCString(), bCString("Bad._xmsh"), arrTrees));
        EXPECT_EQ(m_pBillboards->GetMeshResource(), nullptr);
        EXPECT_TRUE(m_pBillboards->GetTexCoords().empty());
        EXPECT_TRUE(m_pBillboards->GetSubMeshes().empty());
    }
}

TEST_F(TreeBillboardBuild, AModelThatWouldOpenThe256thSubMeshFailsTheBuild)
{
    // Every model fills a sub-mesh of its own (100 + 100 > 195).
    bTValArray<eCGeometryEntity *> arrTrees;
    for (TSI32 i = 0; i < 256; ++i)
    {
        // Counting from 1000 keeps the numbers at four digits, tree1000 to tree1255, so the names
        // sort in the same order as their numbers.
        std::string const strName = "tree" + std::to_string(1000 + i);
        WriteTree(strName, 100, false);
    }
    Rescan();
    for (TSI32 i = 0; i < 256; ++i)
        arrTrees.Add(NewTree(("tree" + std::to_string(1000 + i) + "._xspt").c_str(), bCVector(0.0f)));
    EXPECT_FALSE(m_pBillboards->CreateBillboardMesh(bCString(), bCString("Many._xmsh"), arrTrees));
    EXPECT_EQ(m_pBillboards->GetMeshResource(), nullptr);
    EXPECT_TRUE(m_pBillboards->GetSubMeshes().empty());
    // The size check shows that the build reports the overflow once and then stops, not once more
    // for the trees that remain.
    ASSERT_EQ(s_arrBillboardDiagnostics.size(), 1u);
    EXPECT_NE(s_arrBillboardDiagnostics[0].find("more than 255 sub-meshes"), std::string::npos);

    // One model fewer: 255 sub-meshes are built.
    arrTrees.RemoveAt(arrTrees.GetCount() - 1);
    ASSERT_TRUE(m_pBillboards->CreateBillboardMesh(bCString(), bCString("Many._xmsh"), arrTrees));
    EXPECT_EQ(m_pBillboards->GetSubMeshes().size(), 255u);
    // Sub-mesh 0 covers table entries 0 to 99 with its model's 100 images, so the next one starts
    // at 100.
    EXPECT_EQ(m_pBillboards->GetSubMeshes()[1].m_u32First, 100u);

    // A mesh that holds a 256th sub-mesh (as a loaded file may) draws the
    // first 255 only: a low byte of 255 would ask for every sub-mesh.
    eCMeshResource2 * pMesh = m_pBillboards->GetMeshResource();
    ASSERT_NE(pMesh, nullptr);
    // This is a copy and not a reference: AddNew may move the array's elements when it grows, and
    // a reference would then dangle.
    eCSubMesh const Last              = pMesh->GetSubMeshes()[254];
    pMesh->AccessSubMeshes().AddNew() = Last;
    // The context is made after the extra sub-mesh is added, so it meets a mesh with 256 of them.
    eCRenderContext * pContext        = m_pBillboards->CreateRenderContext();
    eCFrustumDatabase Database;
    eCCameraBase *    pCamera = g_MakeTestCamera(bCVector(0.0f, 100.0f, -500.0f), 1.5f, 1.0f, 10000.0f);
    Database.SetCamera(pCamera);
    Database.GetFrustumFilter().UpdateFrameDependencies(*pCamera, TSFalse);
    pContext->RequestRenderOps(Database, 1.0f, eERenderRequest_Solid);
    std::vector<TSU32> const arrValues = BillboardOpValues(Database.GetRenderElementsSolid());
    // At least 255, because a sub-mesh may give more than one op. The exact limit is checked
    // through the highest index.
    EXPECT_GE(arrValues.size(), 255u);
    TSU32 u32Highest = 0;
    for (TSU32 u32Value : arrValues)
        u32Highest = std::max(u32Highest, u32Value & 0xFFu);
    // Index 254 is the 255th sub-mesh. An op for the added one would show up as 255.
    EXPECT_EQ(u32Highest, 254u);
    Database.SetCamera(nullptr);
    pCamera->ReleaseReference();
    // The ops refer to the render context, so the list is emptied before the context is deleted.
    // The camera is likewise detached from the database before its reference is dropped.
    Database.GetRenderElementsSolid().RemoveAll();
    Database.Destroy();
    delete pContext;
}

TEST_F(TreeBillboardBuild, TheRenderContextAsksForTheVisibleNodesInTheSolidAndTheDepthList)
{
    WriteTree("oak", 2);
    bTValArray<eCGeometryEntity *> arrTrees;
    for (TSI32 i = 0; i < 3; ++i)
        arrTrees.Add(NewTree("oak._xspt", bCVector(50.0f * static_cast<TSF32>(i), 0.0f, 0.0f)));
    ASSERT_TRUE(m_pBillboards->CreateBillboardMesh(bCString(), bCString("Row._xmsh"), arrTrees));
    // This must come before CreateRenderContext, as the context keeps the value it finds at that
    // time.
    m_pBillboards->SetMaxSubMeshTriangles(7);
    eCRenderContext * pBase = m_pBillboards->CreateRenderContext();
    ASSERT_NE(pBase, nullptr);
    auto * pContext = static_cast<eCRenderContextSpeedTreeBB *>(pBase);
    EXPECT_EQ(pContext->GetPassMask(), 74);
    EXPECT_EQ(pContext->GetMaxSubMeshTriangles(), 7) << "taken when the context is made";

    eCFrustumDatabase Database;
    // The trees stand at x = 0, 50 and 100 with z = 0. A camera at z = -500 has them ahead, one at
    // z = 500 has them behind it. The third case repeats the good view, so the request mask alone
    // explains its empty lists.
    struct SCase
    {
        char const * m_pcWhat;
        bCVector     m_vecCamera;
        TSU16        m_u16Mask;
        bool         m_bOps;
    } const arrCases[] = {
        {"in view", bCVector(50.0f, 100.0f, -500.0f), eERenderRequest_Solid | eERenderRequest_ZPass, true},
        {"behind the camera", bCVector(50.0f, 100.0f, 500.0f), eERenderRequest_Solid | eERenderRequest_ZPass, false},
        {"the alpha pass only", bCVector(50.0f, 100.0f, -500.0f), eERenderRequest_Alpha, false},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eCCameraBase * pCamera = g_MakeTestCamera(Case.m_vecCamera, 1.5f, 1.0f, 10000.0f);
        Database.SetCamera(pCamera);
        Database.GetFrustumFilter().UpdateFrameDependencies(*pCamera, TSFalse);
        // One database serves all the cases. Ops left over from the first would otherwise make the
        // later cases, which expect none, fail.
        Database.GetRenderElementsSolid().RemoveAll();
        Database.GetRenderElementsZPass().RemoveAll();
        pContext->RequestRenderOps(Database, 1.0f, Case.m_u16Mask);
        std::vector<TSU32> const arrSolid = BillboardOpValues(Database.GetRenderElementsSolid());
        EXPECT_EQ(!arrSolid.empty(), Case.m_bOps);
        // Where no ops are expected this still checks something: the depth list has to be empty
        // too.
        EXPECT_EQ(BillboardOpValues(Database.GetRenderElementsZPass()), arrSolid) << "the same nodes in both lists";
        for (TSU32 u32Value : arrSolid)
            EXPECT_EQ(u32Value & 0xFFu, 0u) << "the one sub-mesh in the low byte";
        for (TSI32 i = 0; i < Database.GetRenderElementsSolid().GetCount(); ++i)
            EXPECT_EQ(Database.GetRenderElementsSolid()[i].GetRenderContext(), pContext);
        Database.SetCamera(nullptr);
        pCamera->ReleaseReference();
    }
    Database.GetRenderElementsSolid().RemoveAll();
    Database.GetRenderElementsZPass().RemoveAll();
    Database.Destroy();
    delete pContext;
}

TEST_F(TreeBillboardBuild, WithoutASceneTheTreeModuleFindsNoTreesAndAddsNoComponent)
{
    WriteTree("oak", 2);
    NewTree("oak._xspt", bCVector(0.0f));
    bTValArray<eCGeometryEntity *> arrTrees;
    // The tree entity exists but belongs to no scene, so the search finds nothing, returns false
    // and leaves the list empty.
    EXPECT_FALSE(eCSpeedTreeAdmin::CollectBBSpeedTrees(arrTrees));
    EXPECT_TRUE(arrTrees.IsEmpty());
    eCSpeedTreeAdmin Admin;
    Admin.Create();
    // This entity starts without any property set from NewTree, so a billboard component found on
    // it afterwards could only come from the failed call.
    eCDynamicEntity * pEntity = NewTree(nullptr, bCVector(0.0f));
    EXPECT_FALSE(Admin.CreateBillboardMesh(bCString("World"), pEntity));
    EXPECT_EQ(pEntity->GetPropertySet(eEPropertySetType_SpeedTreeBBMesh), nullptr);
    EXPECT_FALSE(Admin.CreateBillboardMesh(bCString("World"), nullptr));
    Admin.Shutdown();
}

TEST_F(TreeBillboardBuild, TheFrameRecordCountsTheColourDrawsOfTheCurrentStampOnly)
{
    WriteTree("oak", 2);
    bTValArray<eCGeometryEntity *> arrTrees;
    for (TSI32 i = 0; i < 3; ++i)
        arrTrees.Add(NewTree("oak._xspt", bCVector(50.0f * static_cast<TSF32>(i), 0.0f, 0.0f)));
    ASSERT_TRUE(m_pBillboards->CreateBillboardMesh(bCString(), bCString("Row._xmsh"), arrTrees));
    // The frame record is static and outlives contexts and tests. It is reset here and again at
    // the end, so that draws of another test are not counted.
    eCRenderContextSpeedTreeBB::ResetFrameRecord();
    eCRenderContext * pContext = m_pBillboards->CreateRenderContext();
    ASSERT_NE(pContext, nullptr);
    eCFrustumDatabase Database;
    eCCameraBase *    pCamera = g_MakeTestCamera(bCVector(50.0f, 100.0f, -500.0f), 1.5f, 1.0f, 10000.0f);
    Database.SetCamera(pCamera);
    // The update comes before the draws because the record is stamped with the extraction counter,
    // which is compared again below.
    Database.Update();
    Database.GetFrustumFilter().UpdateFrameDependencies(*pCamera, TSFalse);
    pContext->RequestRenderOps(Database, 1.0f, eERenderRequest_Solid | eERenderRequest_ZPass);
    bTValArray<eCRenderOp2> & arrSolid = Database.GetRenderElementsSolid();
    bTValArray<eCRenderOp2> & arrDepth = Database.GetRenderElementsZPass();
    // Without an op the draw loops would do nothing and the counts would agree at zero; the later
    // use of arrSolid[0] also needs one.
    ASSERT_GT(arrSolid.GetCount(), 0);

    // The depth pass does not count; every colour draw of this stamp does.
    for (TSI32 i = 0; i < arrDepth.GetCount(); ++i)
        pContext->RenderZPass(arrDepth[i], Database);
    EXPECT_EQ(eCRenderContextSpeedTreeBB::GetFrameDraws(), 0u);
    for (TSI32 i = 0; i < arrSolid.GetCount(); ++i)
        pContext->Render(arrSolid[i], Database);
    EXPECT_EQ(eCRenderContextSpeedTreeBB::GetFrameDraws(), static_cast<TSU32>(arrSolid.GetCount()));
    EXPECT_EQ(eCRenderContextSpeedTreeBB::GetFrameRecord().m_u32Stamp, eCFrustumDatabase::GetExtractionCounter());

    // The next frame drew no billboard: none, though the record still holds
    // the last one's; its first draw starts the count again.
    Database.Update();
    // The count is tied to the stamp: once the extraction counter has moved on, the stored draws
    // belong to an older frame and are reported as zero.
    EXPECT_EQ(eCRenderContextSpeedTreeBB::GetFrameDraws(), 0u);
    pContext->Render(arrSolid[0], Database);
    // The first draw under a new stamp replaces the old count. Had it been added, the result would
    // be the previous frame's draws plus one.
    EXPECT_EQ(eCRenderContextSpeedTreeBB::GetFrameDraws(), 1u);

    arrSolid.RemoveAll();
    arrDepth.RemoveAll();
    Database.SetCamera(nullptr);
    pCamera->ReleaseReference();
    Database.Destroy();
    delete pContext;
    eCRenderContextSpeedTreeBB::ResetFrameRecord();
}
