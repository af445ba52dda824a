// The collision-shape component with compiled collision meshes: shapes made
// from a mesh resource, and the lock that cache-in takes on the first
// shape's mesh and cache-out gives back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "bedrock/math/ts_sphere.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/resource/ts_collisionmeshresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/core/ts_configadmin.h"
#include "platform/physx/ts_physx.h"
#include "platform/physx/ts_physxcontrol.h"
#include "tests/engine/ts_gfxtesting.h"
#include "tests/engine/ts_meshtesting.h"
#include "ts_enginetesting.h"
#include "ts_resourcetesting.h"

namespace
{
    class CollisionShapeMeshes : public CResourceFolderTest
    {
    protected:
        void SetUp() override
        {
            CResourceFolderTest::SetUp();
            if (SetUpStopped())
                return;
            eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
            m_pApplication = std::make_unique<eCTestApplication>();
            eCTestApplication::SetInitialised(TSTrue);
            ASSERT_EQ(eCResourceModule2::GetInstance(), &m_Module);
            ASSERT_EQ(bEResult_Ok, m_Module.Initialize());
            m_Module.SetImmediateMode(true);
            // A mesh reads its data only while physics has an SDK.
            PhysXTest_Reset();
            ms_pSDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &m_Allocator, nullptr, NxPhysicsSDKDesc(), nullptr);
            ASSERT_NE(ms_pSDK, nullptr);
            eCCollisionMeshResource2::SetSDKAccess([]() { return ms_pSDK; });
        }
        void TearDown() override
        {
            eCCollisionMeshResource2::SetSDKAccess(nullptr);
            if (ms_pSDK)
                ms_pSDK->release();
            ms_pSDK = nullptr;
            PhysXTest_Reset();
            m_Module.Shutdown();
            m_Module.SetImmediateMode(false);
            m_pApplication.reset();
            eCConfigAdmin::GetInstance().DropLayers();
        }

        // A compiled collision mesh of two parts: their boxes and material
        // bytes.
        bool WriteMesh(char const * a_pcFile)
        {
            eCCollisionMeshResource2 Mesh;
            bTObjArray<bCBox>        arrParts;
            arrParts.Add(bCBox(bCVector(0.0f), bCVector(1, 2, 3)));
            arrParts.Add(bCBox(bCVector(-5.0f), bCVector(5.0f)));
            Mesh.SetSubBoundaries(arrParts);
            eCResourceOutputStream2 Data;
            // No meshes of either kind, two material records: wood plain;
            // stone with every flag (ignored by rays, no collision, no
            // response).
            TSU32 const u32None = 0;
            Data.Write(&u32None, 4);
            Data.Write(&u32None, 4);
            TSU32 const u32Materials = 2;
            Data.Write(&u32Materials, 4);
            TSU8 const arrRecords[8] = {1, 0, 0, 0, 4, 1, 1, 1};
            Data.Write(arrRecords, 8);
            return eCResource2TestAccess::Save(Mesh, bCString("#K4:/data/") + a_pcFile, "", SRKFileTime{}, Data);
        }

        eCCollisionShape_PS * NewComponent()
        {
            return static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
        }

        class CAllocator : public NxUserAllocator
        {
        public:
            void * mallocDEBUG(size_t size, char const *, int) override { return std::malloc(size); }
            void * malloc(size_t size) override { return std::malloc(size); }
            void * realloc(void * p, size_t size) override { return std::realloc(p, size); }
            void   free(void * p) override { std::free(p); }
        };

        static inline NxPhysicsSDK *       ms_pSDK = nullptr;
        CAllocator                         m_Allocator;
        eCResourceModule2                  m_Module;
        std::unique_ptr<eCTestApplication> m_pApplication;
    };
} // namespace

TEST_F(CollisionShapeMeshes, AMeshResourceGivesOneShapePerPartWithItsMaterialBits)
{
    ASSERT_TRUE(WriteMesh("rock_COL._xcom"));
    eCCollisionShape_PS * pComponent = NewComponent();
    ASSERT_EQ(pComponent->AddShape(bCString("rock_COL._xcom"), true), bEResult_Ok);
    ASSERT_EQ(pComponent->GetNumShapes(), 2u);
    eCCollisionShape * pFirst  = pComponent->GetShapeAtIndex(0);
    eCCollisionShape * pSecond = pComponent->GetShapeAtIndex(1);
    EXPECT_EQ(pFirst->GetShapeType(), eECollisionShapeType_ConvexHull);
    EXPECT_EQ(pFirst->GetMeshResourceName(), bCString("rock_COL._xcom"));
    EXPECT_EQ(pSecond->GetResourceIndex(), 1);
    EXPECT_EQ(pFirst->GetOuterAABBLocal(), bCBox(bCVector(0.0f), bCVector(1, 2, 3)));
    EXPECT_EQ(pSecond->GetOuterAABBLocal(), bCBox(bCVector(-5.0f), bCVector(5.0f)));
    EXPECT_FLOAT_EQ(pFirst->GetSkinWidth(), 0.0001f);
    EXPECT_EQ(pFirst->GetSourceShapePS(), pComponent);
    EXPECT_EQ(pFirst->GetMaterial(), eEShapeMaterial_Wood);
    EXPECT_FALSE(pFirst->GetDisableCollision() || pFirst->GetDisableResponse() || pFirst->GetIgnoredByTraceRay());
    EXPECT_EQ(pSecond->GetMaterial(), eEShapeMaterial_Stone);
    EXPECT_TRUE(pSecond->GetDisableCollision());
    EXPECT_TRUE(pSecond->GetDisableResponse());
    EXPECT_TRUE(pSecond->GetIgnoredByTraceRay());
    // A name that no resource has, or of another kind, adds nothing.
    EXPECT_EQ(pComponent->AddShape(bCString("nothing_COL._xcom"), false), bEResult_False);
    EXPECT_EQ(pComponent->AddShape(bCString("stone.dds"), false), bEResult_False);
    EXPECT_EQ(pComponent->GetNumShapes(), 2u);
    pComponent->ReleaseReference();
}

TEST_F(CollisionShapeMeshes, CacheOutGivesBackExactlyTheLockThatCacheInTook)
{
    ASSERT_TRUE(WriteMesh("rock_COL._xcom"));
    eCCollisionMeshResource2 * pMesh = eCResource2::GetCollisionMesh(bCString("rock_COL._xcom"));
    ASSERT_NE(pMesh, nullptr);
    eCCollisionShape_PS * pComponent = NewComponent();
    pComponent->AddShape(eECollisionShapeType_TriMesh, eEShapeGroup_Static, bCVector(0.0f), bCVector(1.0f));
    pComponent->GetShapeAtIndex(0)->SetShape(bCString("rock_COL._xcom"), 0, TSFalse);

    pComponent->OnCacheIn();
    EXPECT_EQ(pMesh->GetLockCount(), 1u);
    // A second cache-in takes no second lock.
    pComponent->OnCacheIn();
    EXPECT_EQ(pMesh->GetLockCount(), 1u);
    pComponent->OnCacheOut();
    EXPECT_EQ(pMesh->GetLockCount(), 0u);
    // Out again: nothing more to give back.
    pComponent->OnCacheOut();
    EXPECT_EQ(pMesh->GetLockCount(), 0u);

    // The list changed in between: the lock taken is still the one given back.
    pComponent->OnCacheIn();
    pComponent->RemoveShapes();
    pComponent->AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, bCVector(0.0f), bCVector(1.0f));
    pComponent->OnCacheOut();
    EXPECT_EQ(pMesh->GetLockCount(), 0u);
    pComponent->ReleaseReference();
}

TEST_F(CollisionShapeMeshes, PrefetchLoadsTheMeshOfEveryMeshShapeAndNoOther)
{
    for (char const * pcFile : {"rock_COL._xcom", "stone_CV._xcom", "boulder_COL._xcom"})
        ASSERT_TRUE(WriteMesh(pcFile));
    eCCollisionMeshResource2 * pRock    = eCResource2::GetCollisionMesh(bCString("rock_COL._xcom"));
    eCCollisionMeshResource2 * pStone   = eCResource2::GetCollisionMesh(bCString("stone_CV._xcom"));
    eCCollisionMeshResource2 * pBoulder = eCResource2::GetCollisionMesh(bCString("boulder_COL._xcom"));
    ASSERT_TRUE(pRock && pStone && pBoulder);
    ASSERT_EQ(pRock->GetResourceState(), eEResourceState_Unloaded);
    ASSERT_EQ(pStone->GetResourceState(), eEResourceState_Unloaded);

    // A box first, then a convex and a mesh shape further down the list, and
    // a mesh shape whose resource does not exist.
    eCCollisionShape_PS * pComponent = NewComponent();
    pComponent->AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, bCVector(0.0f), bCVector(1.0f));
    pComponent->AddShape(eECollisionShapeType_ConvexHull, eEShapeGroup_Static, bCVector(0.0f), bCVector(1.0f));
    pComponent->GetShapeAtIndex(1)->SetShape(bCString("stone_CV._xcom"), 0, TSTrue);
    pComponent->AddShape(eECollisionShapeType_TriMesh, eEShapeGroup_Static, bCVector(0.0f), bCVector(1.0f));
    pComponent->GetShapeAtIndex(2)->SetShape(bCString("rock_COL._xcom"), 0, TSFalse);
    pComponent->AddShape(eECollisionShapeType_TriMesh, eEShapeGroup_Static, bCVector(0.0f), bCVector(1.0f));
    pComponent->GetShapeAtIndex(3)->SetShape(bCString("gone_COL._xcom"), 0, TSFalse);

    // The module loads at once here, so a prefetched mesh is loaded when the
    // call returns; nothing is locked by a prefetch.
    pComponent->OnPrefetch(bCVector(0.0f));
    EXPECT_TRUE(pRock->IsDataLoaded());
    EXPECT_TRUE(pStone->IsDataLoaded());
    EXPECT_EQ(pBoulder->GetResourceState(), eEResourceState_Unloaded);
    EXPECT_EQ(pRock->GetLockCount(), 0u);
    EXPECT_EQ(pStone->GetLockCount(), 0u);
    EXPECT_EQ(pComponent->GetNumShapes(), 4u);
    pComponent->ReleaseReference();
}

namespace
{
    // A new shape, released by the holder.
    struct SShapeHolder
    {
        SShapeHolder() : m_p(static_cast<eCCollisionShape *>(eCCollisionShape::CreateObject())) {}
        ~SShapeHolder() { m_p->ReleaseReference(); }
        eCCollisionShape * operator->() const { return m_p; }
        eCCollisionShape * m_p;
    };

    // The editor runs while one is alive (the fixture's application is put
    // aside meanwhile).
    class eCMeshNameEditorApplication : public eCTestApplication
    {
    public:
        eCMeshNameEditorApplication() { SetInitialised(TSTrue); }
        TSBool IsEditorRunning() override { return TSTrue; }
    };
} // namespace

TEST_F(CollisionShapeMeshes, TheEditorsMeshNameNeedsAnExistingMeshOfTheShapesKind)
{
    for (char const * pcFile : {"rock_COL._xcom", "stone_CV._xcom", "plain._xcom"})
        ASSERT_TRUE(WriteMesh(pcFile));
    // A render mesh whose data cannot be read: nothing can be generated
    // from it.
    {
        eCMeshResource2         Mesh;
        eCResourceOutputStream2 Data;
        TSU32 const             u32Nothing = 0;
        Data.Write(&u32Nothing, 4);
        ASSERT_TRUE(eCResource2TestAccess::Save(Mesh, bCString("#K4:/data/statue._xmsh"), "", SRKFileTime{}, Data));
    }
    ASSERT_NE(eCResource2::GetResource(bCString("statue._xmsh")), nullptr);

    SShapeHolder Mesh, Convex, Box;
    Mesh->SetShape(bCString("old_COL._xcom"), 0, TSFalse);
    Convex->SetShape(bCString("old_CV._xcom"), 0, TSTrue);
    Box->SetShape(bCSphere(bCVector(0.0f), 1.0f));

    // In a game run nothing is taken, whatever the name.
    Mesh->SetMeshResourceName(bCString("rock_COL._xcom"));
    Convex->SetMeshResourceName(bCString("stone_CV._xcom"));
    EXPECT_EQ(Mesh->GetMeshResourceName(), bCString("old_COL._xcom"));
    EXPECT_EQ(Convex->GetMeshResourceName(), bCString("old_CV._xcom"));

    m_pApplication.reset();
    m_pApplication = std::make_unique<eCMeshNameEditorApplication>();
    struct
    {
        char const * m_pcName;
        char const * m_pcMesh;   // what the TriMesh shape then names
        char const * m_pcConvex; // what the ConvexHull shape then names
    } const arrCases[] = {
        {"missing_COL._xcom", "old_COL._xcom", "old_CV._xcom"}, // no such resource
        {"plain._xcom", "old_COL._xcom", "old_CV._xcom"},       // a collision mesh without the marker
        {"statue._xmsh", "old_COL._xcom", "old_CV._xcom"},      // a render mesh that cannot be converted
        {"stone_CV._xcom", "old_COL._xcom", "stone_CV._xcom"},  // the convex marker only
        {"rock_COL._xcom", "rock_COL._xcom", "stone_CV._xcom"}, // the mesh marker only
    };
    for (auto const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        Mesh->SetMeshResourceName(bCString(Case.m_pcName));
        Convex->SetMeshResourceName(bCString(Case.m_pcName));
        Box->SetMeshResourceName(bCString(Case.m_pcName));
        EXPECT_EQ(Mesh->GetMeshResourceName(), bCString(Case.m_pcMesh));
        EXPECT_EQ(Convex->GetMeshResourceName(), bCString(Case.m_pcConvex));
        EXPECT_EQ(Box->GetShapeType(), eECollisionShapeType_Sphere);
        EXPECT_TRUE(Box->GetMeshResourceName().IsEmpty());
    }
    // The failed conversion left no generated file behind.
    eCCollisionMeshResource2 * const pGenerated = eCResource2::GetCollisionMesh(bCString("statue_CV._xcom"));
    EXPECT_TRUE(!pGenerated || pGenerated->GetResourceState() == eEResourceState_Failed);
}

namespace
{
    // The editor runs and the common physics folder is "#K4:/data/physics/"
    // while one is alive.
    class eCConvexEditorApplication : public eCTestApplication
    {
    public:
        eCConvexEditorApplication() { SetInitialised(TSTrue); }
        TSBool   IsEditorRunning() override { return TSTrue; }
        bCString GetCommonPhysicPath() override { return bCString("#K4:/data/physics/"); }
    };

    // The mesh fixture with a graphics device, so that render meshes load
    // their buffers.
    class CollisionShapeRenderMeshes : public CollisionShapeMeshes
    {
    protected:
        void SetUp() override
        {
            CollisionShapeMeshes::SetUp();
            if (HasFatalFailure() || SetUpStopped())
                return;
            d3d9::ResetSystem();
            m_pDevice = eCRecordingDX9Device::Make();
            ASSERT_NE(m_pDevice, nullptr);
            eCTestContextAdmin::SetDevice(m_pDevice);
        }
        void TearDown() override
        {
            if (m_pDevice)
            {
                m_Module.Shutdown();
                eCTestContextAdmin::SetDevice(nullptr);
                m_pDevice->Release();
                eCTestDX9Device::sFinit();
                d3d9::ResetSystem();
            }
            CollisionShapeMeshes::TearDown();
        }

        // A compiled render mesh of one sub-mesh, a tetrahedron of 1 m edges
        // (centimetres).
        bool WriteRenderMesh(char const * a_pcFile)
        {
            eCMeshResource2 Mesh;
            eCSubMesh &     Part = Mesh.AccessSubMeshes().AddNew();
            Part.SetFirstIndex(0);
            Part.SetIndexCount(12);
            Part.SetFirstVertex(0);
            Part.SetVertexCount(4);
            std::string const strBlock =
                SMeshBlock::Triangles({0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 100}, std::vector<TSF32>(8, 0.0f),
                                      {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2})
                    .Version2();
            eCResourceOutputStream2 Data;
            Data.Write(strBlock.data(), static_cast<TSU32>(strBlock.size()));
            return eCResource2TestAccess::Save(Mesh, bCString("#K4:/data/") + a_pcFile, "", SRKFileTime{}, Data);
        }

        eCRecordingDX9Device * m_pDevice = nullptr;
    };
} // namespace

// A convex shape given a render mesh in the editor gets a convex collision
// mesh made from it, saved as "<stem>_CV._xcom" under the common physics
// folder, and names that.
TEST_F(CollisionShapeRenderMeshes, AConvexShapeGivenARenderMeshInTheEditorNamesTheConvexMeshMadeFromIt)
{
    ASSERT_TRUE(WriteRenderMesh("statue._xmsh"));
    eCResource2 * const pRender = eCResource2::GetResource(bCString("statue._xmsh"));
    ASSERT_NE(pRender, nullptr);
    ASSERT_NE(pRender->QueryMesh(), nullptr);
    m_pApplication.reset();
    m_pApplication = std::make_unique<eCConvexEditorApplication>();

    SShapeHolder Convex, Mesh;
    Convex->SetShape(bCString("old_CV._xcom"), 0, TSTrue);
    Mesh->SetShape(bCString("old_COL._xcom"), 0, TSFalse);
    Convex->SetMeshResourceName(bCString("art/statue._xmsh"));
    EXPECT_EQ(Convex->GetMeshResourceName(), bCString("statue_CV._xcom"));
    // A triangle-mesh shape takes no render mesh.
    Mesh->SetMeshResourceName(bCString("statue._xmsh"));
    EXPECT_EQ(Mesh->GetMeshResourceName(), bCString("old_COL._xcom"));

    EXPECT_NE(ReadFile("physics/statue_CV._xcom"), "<missing>");
    eCCollisionMeshResource2 * const pConvex = eCResource2::GetCollisionMesh(bCString("statue_CV._xcom"));
    ASSERT_NE(pConvex, nullptr);
    pConvex->RequestData(eEResourceLoadMode_Direct);
    EXPECT_TRUE(pConvex->GetIsConvex());
    EXPECT_EQ(pConvex->GetNumConvexMeshes(), 1);
}
