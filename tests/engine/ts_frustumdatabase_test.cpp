#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/components/visibility/ts_shadowmapbase.h"
#include "ts_frustumdatabasetesting.h"
#include "ts_portaltesting.h"

namespace
{
    constexpr TSF32 c_fQuarterTurn = 1.5707964f;

    typedef std::vector<std::string> CNames;

    CNames Sorted(CNames a_arrNames)
    {
        std::sort(a_arrNames.begin(), a_arrNames.end());
        return a_arrNames;
    }
} // namespace

TEST(FrustumDatabase, DatabasesStartTheirTimeStamps123456ApartAndCountOnePerPass)
{
    eCFrustumDatabase First;
    eCFrustumDatabase Second;
    EXPECT_EQ(Second.GetCurrentTimeStamp() - First.GetCurrentTimeStamp(), 123456u);

    // Every pass of any database moves the shared extraction counter; a
    // database's own stamp moves with its own passes only.
    TSU32 const u32Counter = eCFrustumDatabase::GetExtractionCounter();
    TSU32 const u32First   = First.GetCurrentTimeStamp();
    TSU32 const u32Second  = Second.GetCurrentTimeStamp();
    First.Update();
    Second.Update();
    Second.Update();
    EXPECT_EQ(eCFrustumDatabase::GetExtractionCounter() - u32Counter, 3u);
    EXPECT_EQ(First.GetCurrentTimeStamp() - u32First, 1u);
    EXPECT_EQ(Second.GetCurrentTimeStamp() - u32Second, 2u);

    // The fog a database starts with.
    ASSERT_NE(First.GetFog(), nullptr);
    eCGfxFog::eSFog Fog;
    First.GetFog()->GetFog(Fog);
    EXPECT_FALSE(Fog.m_bEnabled);
    EXPECT_FALSE(Fog.m_bRangeFog);
    EXPECT_EQ(Fog.m_u32Colour, 0x20202020u);
    EXPECT_EQ(Fog.m_u32Mode, 3u);
    EXPECT_EQ(Fog.m_fStart, 3000.0f);
    EXPECT_EQ(Fog.m_fEnd, 20000.0f);
    EXPECT_EQ(Fog.m_fDensity, 1.0f);
}

TEST(FrustumDatabase, SortsOrderSolidDepthAndAlphaOperations)
{
    eCRecordingRenderContext Context("ops");
    struct SOp
    {
        TSU32 m_u32Depth;
        TSU32 m_u32Priority;
        TSU32 m_u32Material;
    };
    // A nearly sorted list with a few ops out of place, as frame-to-frame
    // lists are.
    std::vector<SOp> arrInput;
    for (TSU32 i = 0; i < 2000; ++i)
        arrInput.push_back({i * 3 % 7000, i % 5 == 0 ? 1200u : 10u, i % 4});
    std::swap(arrInput[10], arrInput[1500]);
    bTValArray<eCRenderOp2> arrSolid, arrDepth, arrAlpha;
    for (SOp const & Op : arrInput)
    {
        eCRenderOp2 const Made = Context.MakeOp(Op.m_u32Depth, Op.m_u32Priority, Op.m_u32Material);
        arrSolid.Add(Made);
        arrDepth.Add(Made);
        arrAlpha.Add(Made);
    }
    eCFrustumDatabase::Sort(arrSolid);
    eCFrustumDatabase::DepthSort(arrDepth);
    eCFrustumDatabase::ReverseSort(arrAlpha);
    for (TSI32 i = 1; i < arrSolid.GetCount(); ++i)
    {
        eSSortID const & A = arrSolid[i - 1].GetSortID();
        eSSortID const & B = arrSolid[i].GetSortID();
        ASSERT_TRUE(A.GetHigh() < B.GetHigh() || (A.GetHigh() == B.GetHigh() && A.GetLow() <= B.GetLow())) << i;
        ASSERT_LE(arrDepth[i - 1].GetSortID().GetLow(), arrDepth[i].GetSortID().GetLow()) << i;
        eSSortID const & P = arrAlpha[i - 1].GetSortID();
        eSSortID const & Q = arrAlpha[i].GetSortID();
        // High priorities first, then far to near.
        if (P.GetRenderPriority() != Q.GetRenderPriority())
            ASSERT_GT(P.GetRenderPriority(), Q.GetRenderPriority()) << i;
        else
            ASSERT_GE(P.GetLow(), Q.GetLow()) << i;
    }
    EXPECT_EQ(arrAlpha[0].GetSortID().GetRenderPriority(), 1200u);
    bTValArray<eCRenderOp2> arrEmpty;
    eCFrustumDatabase::Sort(arrEmpty);
    EXPECT_TRUE(arrEmpty.IsEmpty());
}

class FrustumDatabaseTest : public PortalTest
{
protected:
    void SetUp() override
    {
        PortalTest::SetUp();
        g_RecordedCalls().clear();
        m_pWorld = NewEntity("world");
        // Looking along +z from the origin, 90 degrees wide.
        UseCamera(bCVector(0.0f, 0.0f, 0.0f));
    }

    void TearDown() override
    {
        m_Database.SetCamera(nullptr);
        m_App.SetCurrentCamera(nullptr);
        m_App.SetMainCamera(nullptr);
        if (m_pCamera)
            m_pCamera->ReleaseReference();
        eCPrefetchAdmin::eCSceneTree & Tree = m_pSceneAdmin->GetPrefetchAdmin().AccessSceneTree();
        for (TSI32 iLeaf : m_arrLeaves)
            Tree.Remove(iLeaf);
        for (auto it = m_arrEntities.rbegin(); it != m_arrEntities.rend(); ++it)
        {
            if ((*it)->IsCachedIn())
                (*it)->OnCacheOut();
            if (eCNode * pParent = (*it)->GetParent())
                pParent->DetachChild(*it);
            (*it)->ReleaseReference();
        }
        m_arrEntities.clear();
        if (m_pWorld)
            m_pWorld->ReleaseReference();
        PortalTest::TearDown();
    }

    void UseCamera(bCVector const & a_vecPosition)
    {
        if (m_pCamera)
            m_pCamera->ReleaseReference();
        m_pCamera = g_MakeTestCamera(a_vecPosition, c_fQuarterTurn, 1.0f, 10000.0f);
        m_App.SetCurrentCamera(m_pCamera);
        m_Database.SetCamera(m_pCamera);
    }

    // An entity with a recording context named after it and the box as its
    // boundary, rendering enabled and cached in (which puts it into the
    // room around its centre).
    eCDynamicEntity * Visual(char const * a_pcName, bCBox const & a_Box, TSU16 a_u16PassMask = 0xFFFF)
    {
        eCDynamicEntity * const  pEntity = Keep(NewEntity(a_pcName));
        gCRenderProbe_PS * const pSet    = g_AttachCell<gCRenderProbe_PS>(*pEntity);
        pSet->m_strLabel                 = a_pcName;
        pSet->m_u16PassMask              = a_u16PassMask;
        pSet->m_Box                      = a_Box;
        pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32RenderingEnabled, TSTrue);
        pEntity->UpdateBoundary();
        pEntity->OnCacheIn();
        EXPECT_TRUE(pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32WorldNodeBoundaryValid)) << a_pcName;
        return pEntity;
    }

    // A small cube around the point.
    eCDynamicEntity * VisualAt(char const * a_pcName, TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
    {
        return Visual(a_pcName, g_Box(a_fX - 1, a_fY - 1, a_fZ - 1, a_fX + 1, a_fY + 1, a_fZ + 1));
    }

    // A room over the box whose own entity is visual too.
    eCPortalRoom_PS * Room(char const * a_pcName, bCBox const & a_Box)
    {
        STestMesh Mesh;
        Mesh.AddBox(a_Box);
        m_Meshes.Add(a_pcName, Mesh);
        eCDynamicEntity * const pEntity = Keep(NewEntity(a_pcName));
        eCPortalRoom_PS * const pRoom   = g_AttachCell<eCPortalRoom_PS>(*pEntity);
        pRoom->SetMeshFileName(bCString(a_pcName));
        gCRenderProbe_PS * const pSet = g_AttachCell<gCRenderProbe_PS>(*pEntity);
        pSet->m_strLabel              = a_pcName;
        pSet->m_Box                   = a_Box;
        pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32RenderingEnabled, TSTrue);
        pEntity->UpdateBoundary();
        pEntity->OnCacheIn();
        return pRoom;
    }

    // A portal of the room over the rectangle the volume cuts from its
    // hull, with the box a stored portal has.
    void Link(eCPortalRoom_PS * a_pRoom, bCBox const & a_Volume, eCPortalCell_PS * a_pTarget)
    {
        TSI32 const iCount = a_pRoom->GetPortals().GetCount();
        a_pRoom->AddPortalTo(bCFrustum(a_Volume), a_pTarget);
        ASSERT_EQ(a_pRoom->GetPortals().GetCount(), iCount + 1);
        const_cast<eCPortal &>(a_pRoom->GetPortals()[iCount]).UpdatePortalBox();
    }

    // The entity's scene-tree leaf (cache-in made it) gets the flags; with
    // a_bExtraLeaf, or without a leaf, a leaf of its own is added.
    void AddToSceneTree(eCGeometryEntity * a_pEntity, TSU32 a_u32Flags, bool a_bExtraLeaf = false)
    {
        eCPrefetchAdmin &              Prefetch = m_pSceneAdmin->GetPrefetchAdmin();
        eCPrefetchAdmin::eCSceneTree & Tree     = Prefetch.AccessSceneTree();
        TSU32 const                    u32Leaf  = Prefetch.GetSceneTreeID(a_pEntity);
        if (u32Leaf != 0xFFFFFFFF && !a_bExtraLeaf)
        {
            Tree.AccessObject(static_cast<TSI32>(u32Leaf)).m_u32SceneFlags = a_u32Flags;
            Tree.ProcessRecomputeQueue();
            Tree.ProcessIntegrationQueue();
            return;
        }
        eCPrefetchAdmin::eSSceneTreeObject Object;
        Object.m_pEntity       = a_pEntity;
        Object.m_u32SceneFlags = a_u32Flags;
        TSI32 const iLeaf      = Tree.Add(a_pEntity->GetWorldNodeSphere(), Object);
        ASSERT_NE(iLeaf, -1);
        m_arrLeaves.push_back(iLeaf);
        Tree.ProcessRecomputeQueue();
        Tree.ProcessIntegrationQueue();
    }

    CNames Extracted() const
    {
        CNames                                     arrNames;
        bTValArray<eCFrustumElementItem *> const & arrItems = m_Database.GetExtractedItems();
        for (TSI32 i = 0; i < arrItems.GetCount(); ++i)
            arrNames.push_back(arrItems[i]->GetEntity()->GetName().GetText());
        return arrNames;
    }

    // Held until the test ends, under the world root (an entity's world
    // node boundary is kept below a root).
    eCDynamicEntity * Keep(eCDynamicEntity * a_pEntity)
    {
        m_arrEntities.push_back(a_pEntity);
        m_pWorld->AttachChild(a_pEntity);
        return a_pEntity;
    }

    eCFrustumDatabase              m_Database;
    eCCameraBase *                 m_pCamera = nullptr;
    eCDynamicEntity *              m_pWorld  = nullptr;
    std::vector<eCDynamicEntity *> m_arrEntities;
    std::vector<TSI32>             m_arrLeaves;
};

TEST_F(FrustumDatabaseTest, TheSceneTreeQueryTakesEntitiesInViewWhoseFlagsMatch)
{
    struct SCase
    {
        char const * m_pcName;
        TSF32        m_fX, m_fZ;
        TSU32        m_u32Flags;
        bool         m_bWithPortals;    // extracted while portal culling is on
        bool         m_bWithoutPortals; // extracted while it is off
    };
    SCase const arrCases[] = {
        {"ahead", 0, 500, 0x1, true, true},          {"far ahead", 300, 9000, 0x1, true, true},
        {"behind", 0, -500, 0x1, false, false},      {"aside", 2000, 500, 0x1, false, false},
        {"beyond far", 0, 20000, 0x1, false, false}, {"no contexts flag", 0, 600, 0x0, false, false},
        {"in a room", 0, 700, 0x3, false, true},     {"a room", 0, 800, 0x5, false, true},
    };
    CNames arrWith, arrWithout;
    for (SCase const & Case : arrCases)
    {
        AddToSceneTree(VisualAt(Case.m_pcName, Case.m_fX, 0, Case.m_fZ), Case.m_u32Flags);
        if (Case.m_bWithPortals)
            arrWith.push_back(Case.m_pcName);
        if (Case.m_bWithoutPortals)
            arrWithout.push_back(Case.m_pcName);
    }
    m_Database.Extract();
    EXPECT_EQ(Sorted(Extracted()), Sorted(arrWith));
    m_Database.GetCaps().EnablePortalCulling = false;
    m_Database.Extract();
    EXPECT_EQ(Sorted(Extracted()), Sorted(arrWithout));
}

TEST_F(FrustumDatabaseTest, AnEntityReachedTwiceInOnePassIsExtractedOnce)
{
    eCDynamicEntity * const pEntity = VisualAt("twice", 0, 0, 500);
    AddToSceneTree(pEntity, 0x1);
    AddToSceneTree(pEntity, 0x1, true);
    m_Database.Extract();
    EXPECT_EQ(Extracted(), CNames({"twice"}));
    // Asked again in the same pass: already there, not added again.
    EXPECT_TRUE(m_Database.ExtractFromEntity(pEntity, eCFrustumFilter::eECullStatus_Inside));
    EXPECT_EQ(Extracted(), CNames({"twice"}));

    // A second database in the same pass does not take it either; its own
    // pass does.
    eCFrustumDatabase Other;
    Other.SetCamera(m_pCamera);
    EXPECT_TRUE(Other.ExtractFromEntity(pEntity, eCFrustumFilter::eECullStatus_Inside));
    EXPECT_EQ(Other.GetExtractedItems().GetCount(), 0);
    Other.Extract();
    EXPECT_EQ(Other.GetExtractedItems().GetCount(), 1);
}

TEST_F(FrustumDatabaseTest, ExtractionTakesOnlyDrawableLiveEntitiesThatPassTheCull)
{
    bool bRefuse = false;
    struct SCase
    {
        char const *                  m_pcName;
        eCFrustumFilter::eECullStatus m_enuStatus;
        bool                          m_bExtracted;
    };
    SCase const arrCases[] = {
        {"visible", eCFrustumFilter::eECullStatus_Partial, true},
        {"behind, tested", eCFrustumFilter::eECullStatus_Partial, false},
        {"behind, known inside", eCFrustumFilter::eECullStatus_Inside, true},
        {"no contexts", eCFrustumFilter::eECullStatus_Inside, false},
        {"rendering off", eCFrustumFilter::eECullStatus_Inside, false},
        {"killed", eCFrustumFilter::eECullStatus_Inside, false},
        {"no world node boundary", eCFrustumFilter::eECullStatus_Inside, false},
        {"not cached in", eCFrustumFilter::eECullStatus_Inside, false},
        {"refused by the callback", eCFrustumFilter::eECullStatus_Inside, false},
    };
    m_Database.Update();
    for (SCase const & Case : arrCases)
    {
        std::string const strName = Case.m_pcName;
        TSF32 const       fZ      = strName.rfind("behind", 0) == 0 ? -500.0f : 500.0f;
        eCDynamicEntity * pEntity = VisualAt(Case.m_pcName, 0, 0, fZ);
        eSEntityFlags &   Flags   = pEntity->GetEntityFlags();
        bRefuse                   = strName == "refused by the callback";
        if (strName == "no contexts")
            pEntity->GetFrustumElementItem().CacheOut();
        if (strName == "rendering off")
            Flags.Set(eSEntityFlags::ms_u32RenderingEnabled, TSFalse);
        if (strName == "killed")
            Flags.Set(eSEntityFlags::ms_u32Killed, TSTrue);
        if (strName == "no world node boundary")
            Flags.Set(eSEntityFlags::ms_u32WorldNodeBoundaryValid, TSFalse);
        if (strName == "not cached in")
            Flags.Set(eSEntityFlags::ms_u32CachedIn, TSFalse);
        static bool * s_pbRefuse = nullptr;
        s_pbRefuse               = &bRefuse;
        m_Database.SetEntityCullCallback([](eCFrustumFilter *, eCGeometryEntity *) { return !*s_pbRefuse; });
        EXPECT_EQ(m_Database.ExtractFromEntity(pEntity, Case.m_enuStatus), Case.m_bExtracted) << Case.m_pcName;
        Flags.Set(eSEntityFlags::ms_u32Killed, TSFalse);
        Flags.Set(eSEntityFlags::ms_u32CachedIn, TSTrue);
    }
    m_Database.SetEntityCullCallback(nullptr);
    EXPECT_EQ(Extracted(), CNames({"visible", "behind, known inside"}));
}

TEST_F(FrustumDatabaseTest, ARoomWalkSeesThroughPortalsButNotPastThem)
{
    // Three rooms along +z; the camera stands in the first and looks down
    // the row through two doors of 20 x 20.
    eCPortalRoom_PS * pHall    = Room("hall", g_Box(-50, -50, -50, 50, 50, 100));
    eCPortalRoom_PS * pStore   = Room("store", g_Box(-50, -50, 100, 50, 50, 300));
    eCPortalRoom_PS * pCellar  = Room("cellar", g_Box(-50, -50, 300, 50, 50, 500));
    eCPortalRoom_PS * pCloset  = Room("closet", g_Box(50, -50, -50, 150, 50, 100));
    bCBox const       HallDoor = g_Box(-10, -10, 99, 10, 10, 101);
    Link(pHall, HallDoor, pStore);
    Link(pStore, HallDoor, pHall);
    bCBox const StoreDoor = g_Box(-10, -10, 299, 10, 10, 301);
    Link(pStore, StoreDoor, pCellar);
    Link(pCellar, StoreDoor, pStore);
    // A door in the hall's side wall: the closet behind it is seen, its
    // chair is not in line with the door.
    Link(pHall, g_Box(49, -10, 40, 51, 10, 60), pCloset);

    VisualAt("hall table", 30, 0, 50);
    VisualAt("store crate", 0, 0, 200);
    VisualAt("store corner", 45, 45, 120); // in the store, hidden by the hall's wall
    VisualAt("cellar barrel", 0, 0, 400);
    VisualAt("closet chair", 100, 0, 20);
    eCDynamicEntity * pOutside = VisualAt("tree outside", 0, 0, 2000);
    AddToSceneTree(pOutside, 0x1);

    m_Database.Extract();
    EXPECT_EQ(Sorted(Extracted()),
              Sorted({"hall", "hall table", "store", "store crate", "cellar", "cellar barrel", "closet"}));

    // A door from the cellar to the outside lets the outdoor tree in (in
    // line with both doors); without it the outside stays unseen.
    Link(pCellar, g_Box(-10, -10, 499, 10, 10, 501), nullptr);
    m_Database.Extract();
    CNames const arrSeen = Extracted();
    EXPECT_NE(std::find(arrSeen.begin(), arrSeen.end(), "tree outside"), arrSeen.end());
    EXPECT_EQ(std::find(arrSeen.begin(), arrSeen.end(), "store corner"), arrSeen.end());
}

TEST_F(FrustumDatabaseTest, ACameraStandingInADoorToTheOutsideSeesTheOutsideThroughTheWholeBeam)
{
    // The camera stands in the door itself, on the plane of the hull: a
    // beam clipped through the door from there would be empty.
    eCPortalRoom_PS * pHall = Room("hall", g_Box(-50, -50, -50, 50, 50, 100));
    Link(pHall, g_Box(-10, -10, 99, 10, 10, 101), nullptr);
    AddToSceneTree(VisualAt("tree ahead", 0, 0, 600), 0x1);
    AddToSceneTree(VisualAt("tree aside", 300, 0, 600), 0x1);
    AddToSceneTree(VisualAt("tree behind", 0, 0, -600), 0x1);
    UseCamera(bCVector(0.0f, 0.0f, 100.0f));
    m_Database.Extract();
    EXPECT_EQ(Sorted(Extracted()), Sorted({"hall", "tree ahead", "tree aside"}));

    // A step back into the hall: the outside is seen through the door only.
    UseCamera(bCVector(0.0f, 0.0f, 50.0f));
    m_Database.Extract();
    EXPECT_EQ(Sorted(Extracted()), Sorted({"hall", "tree ahead"}));
}

TEST_F(FrustumDatabaseTest, RoomsWhosePortalBoxesAllHoldTheCameraAreEachWalkedOnce)
{
    // Three rooms meet at the camera's place; each has a portal to the next
    // whose box holds the camera, the last leading back to the first.
    eCPortalRoom_PS * pA = Room("a", g_Box(-100, -50, -100, 0, 50, 0));
    eCPortalRoom_PS * pB = Room("b", g_Box(0, -50, -100, 100, 50, 0));
    eCPortalRoom_PS * pC = Room("c", g_Box(0, -50, 0, 100, 50, 100));
    Link(pA, g_Box(-1, -20, -20, 1, 20, 0), pB);
    Link(pB, g_Box(0, -20, -1, 20, 20, 1), pC);
    Link(pC, g_Box(-1, -20, 0, 1, 20, 20), pA);
    VisualAt("in c", 30, 0, 50);
    VisualAt("behind in b", 50, 0, -50); // culled by every beam

    // Each room's contents are tested once: the walk does not go round
    // again through the portal back to the first room, as many times as
    // it walks the rooms without that portal.
    eSFrustumDatabaseStatistics Statistics;
    eCFrustumDatabase::SetStatistics(&Statistics);
    m_Database.Extract();
    TSU32 const u32Culled = Statistics.m_u32PortalRoomCulled;
    EXPECT_EQ(Sorted(Extracted()), Sorted({"a", "b", "c", "in c"}));
    pC->ClearPortals();
    Statistics = eSFrustumDatabaseStatistics();
    m_Database.Extract();
    eCFrustumDatabase::SetStatistics(nullptr);
    EXPECT_EQ(Sorted(Extracted()), Sorted({"a", "b", "c", "in c"}));
    EXPECT_GT(u32Culled, 0u);
    EXPECT_EQ(u32Culled, Statistics.m_u32PortalRoomCulled);
}

TEST_F(FrustumDatabaseTest, AWalkThroughAChainOfRoomsStopsAtTheDepthCap)
{
    // Rooms in a row along the view, each door in line with the camera.
    TSI32 const                    iRooms = eCFrustumDatabase::ms_iMaxPortalDepth + 4;
    std::vector<eCPortalRoom_PS *> arrRooms;
    std::vector<std::string>       arrNames;
    for (TSI32 i = 0; i < iRooms; ++i)
    {
        arrNames.push_back("room " + std::to_string(i));
        TSF32 const fNear = -20.0f + 20.0f * static_cast<TSF32>(i);
        arrRooms.push_back(Room(arrNames.back().c_str(), g_Box(-50, -50, fNear, 50, 50, fNear + 20)));
    }
    for (TSI32 i = 0; i + 1 < iRooms; ++i)
    {
        TSF32 const fWall = 20.0f * static_cast<TSF32>(i);
        Link(arrRooms[i], g_Box(-10, -10, fWall - 1, 10, 10, fWall + 1), arrRooms[i + 1]);
    }
    UseCamera(bCVector(0.0f, 0.0f, -10.0f));
    m_Database.Extract();
    CNames const arrSeen = Extracted();
    // The camera's room and one room behind each of the first doors.
    CNames const arrExpected(arrNames.begin(), arrNames.begin() + eCFrustumDatabase::ms_iMaxPortalDepth + 1);
    EXPECT_EQ(Sorted(arrSeen), Sorted(arrExpected));
}

TEST_F(FrustumDatabaseTest, AnOccluderHidesWhatLiesBehindItOutdoors)
{
    STestMesh Wall;
    Wall.AddBox(g_Box(-50, -50, 100, 50, 50, 120));
    Wall.EndSubMesh();
    m_Meshes.Add("wall", Wall);
    eCDynamicEntity * const pRock     = Keep(NewEntity("rock"));
    eCOccluder_PS * const   pOccluder = g_AttachCell<eCOccluder_PS>(*pRock);
    pOccluder->SetMeshFileName(bCString("wall"));
    pRock->GetEntityFlags().Set(eSEntityFlags::ms_u32RenderingEnabled, TSTrue);
    pRock->OnCacheIn();
    pRock->UpdateBoundary();
    ASSERT_FALSE(pOccluder->GetShapes().IsEmpty());
    ASSERT_TRUE(pRock->GetEntityFlags().Has(eSEntityFlags::ms_u32WorldNodeBoundaryValid));

    AddToSceneTree(VisualAt("hidden", 0, 0, 1000), 0x1);
    AddToSceneTree(VisualAt("beside", 800, 0, 1000), 0x1);
    AddToSceneTree(VisualAt("before", 0, 0, 50), 0x1);
    m_Database.Extract();
    EXPECT_EQ(Sorted(Extracted()), Sorted({"beside", "before"}));

    // Without portal culling occluders take no part.
    m_Database.GetCaps().EnablePortalCulling = false;
    m_Database.Extract();
    EXPECT_EQ(Sorted(Extracted()), Sorted({"beside", "before", "hidden"}));
}

TEST_F(FrustumDatabaseTest, RequestComposesTheMaskFromTheSwitches)
{
    eCDynamicEntity * const pEntity = VisualAt("lamp", 0, 0, 500);
    struct SCase
    {
        char const * m_pcSwitch;
        bool eSCaps::*m_pSwitch;
        bool          m_bValue;
        char const *  m_pcMask;
    };
    SCase const arrCases[] = {
        {"defaults", nullptr, false, "0EF"},
        {"EnableAlpha off", &eSCaps::EnableAlpha, false, "0EB"},
        {"EnableRefraction off", &eSCaps::EnableRefraction, false, "0CF"},
        {"EnableLoDUpdate off", &eSCaps::EnableLoDUpdate, false, "0EE"},
        {"UpdateVisibilityStamps off", &eSCaps::UpdateVisibilityStamps, false, "0AF"},
        {"EnableIlluminationUpdate off", &eSCaps::EnableIlluminationUpdate, false, "06F"},
        {"EnableZPass off", &eSCaps::EnableZPass, false, "0E7"},
        {"EnableRenderDebug on", &eSCaps::EnableRenderDebug, true, "1EF"},
    };
    for (SCase const & Case : arrCases)
    {
        m_Database.GetCaps() = eSCaps();
        if (Case.m_pSwitch)
            m_Database.GetCaps().*Case.m_pSwitch = Case.m_bValue;
        m_Database.Update();
        m_Database.ClearExtractedItems();
        ASSERT_TRUE(m_Database.ExtractFromEntity(pEntity, eCFrustumFilter::eECullStatus_Inside));
        g_RecordedCalls().clear();
        m_Database.Request();
        EXPECT_NE(
            std::find(g_RecordedCalls().begin(), g_RecordedCalls().end(), std::string("lamp:Request ") + Case.m_pcMask),
            g_RecordedCalls().end())
            << Case.m_pcSwitch;
    }
    struct SVariant
    {
        char const * m_pcName;
        bool         m_bLoD;
        void (eCFrustumDatabase::*m_pfnRequest)();
        char const * m_pcMask;
    };
    SVariant const arrVariants[] = {
        {"shadow map", true, &eCFrustumDatabase::RequestShadowMap, "011"},
        {"shadow map without LoD", false, &eCFrustumDatabase::RequestShadowMap, "010"},
        {"radiosity", true, &eCFrustumDatabase::RequestRadiosityPass, "201"},
        {"radiosity without LoD", false, &eCFrustumDatabase::RequestRadiosityPass, "200"},
    };
    for (SVariant const & Variant : arrVariants)
    {
        m_Database.GetCaps()                 = eSCaps();
        m_Database.GetCaps().EnableLoDUpdate = Variant.m_bLoD;
        g_RecordedCalls().clear();
        (m_Database.*Variant.m_pfnRequest)();
        EXPECT_NE(std::find(g_RecordedCalls().begin(), g_RecordedCalls().end(),
                            std::string("lamp:Request ") + Variant.m_pcMask),
                  g_RecordedCalls().end())
            << Variant.m_pcName;
    }
    // The radiosity request lands in the solid list, the shadow request in
    // the Z-pass list.
    EXPECT_EQ(m_Database.GetSolidElementCount(), 1);
    EXPECT_EQ(m_Database.GetRenderElementsZPass().GetCount(), 0);
}

TEST_F(FrustumDatabaseTest, RequestsSkipFadedEntitiesAndLeaveThePrePassesAlone)
{
    eCDynamicEntity * const pNear   = VisualAt("near", 0, 0, 100);
    eCDynamicEntity * const pFading = VisualAt("fading", 0, 0, 950);
    eCDynamicEntity * const pFar    = VisualAt("far", 0, 0, 2000);
    for (eCDynamicEntity * pEntity : {pNear, pFading, pFar})
        pEntity->SetViewRange(1000.0f);
    m_Database.Update();
    // Known inside: no view-range test at extraction.
    for (eCDynamicEntity * pEntity : {pNear, pFading, pFar})
        ASSERT_TRUE(m_Database.ExtractFromEntity(pEntity, eCFrustumFilter::eECullStatus_Inside));
    EXPECT_EQ(m_Database.GetExtractedItems().GetCount(), 3);

    m_Database.PreExecute();
    EXPECT_EQ(m_Database.GetRenderPrePasses().GetCount(), 3);
    g_RecordedCalls().clear();
    m_Database.Request();
    CNames const & arrCalls = g_RecordedCalls();
    EXPECT_EQ(std::count_if(arrCalls.begin(), arrCalls.end(),
                            [](std::string const & a_strCall)
                            { return a_strCall.find(":Request ") != std::string::npos; }),
              2);
    EXPECT_EQ(std::find(arrCalls.begin(), arrCalls.end(), "far:Request 0EF"), arrCalls.end());
    // The fading entity is asked with its share of the fade.
    eCRecordingRenderContext const * pContext =
        static_cast<gCRenderProbe_PS *>(pFading->GetPropertySet(eEPropertySetType_Skydome))->m_pContext;
    EXPECT_GT(pContext->m_fLastFade, 0.0f);
    EXPECT_LT(pContext->m_fLastFade, 1.0f);
    EXPECT_EQ(m_Database.GetRenderPrePasses().GetCount(), 3);
    EXPECT_EQ(m_Database.GetSolidElementCount(), 2);

    // Pre-passes are drawn only while they are on.
    g_RecordedCalls().clear();
    m_Database.GetCaps().EnablePrePasses = false;
    m_Database.PreExecute();
    EXPECT_TRUE(g_RecordedCalls().empty());
    EXPECT_EQ(m_Database.GetRenderPrePasses().GetCount(), 3);
}

TEST_F(FrustumDatabaseTest, SingleEntityExtractionWalksOnlySubtreesWithValidBoundaries)
{
    eCDynamicEntity * const pRoot   = VisualAt("root", 0, 0, 500);
    eCDynamicEntity * const pChild  = VisualAt("child", 10, 0, 500);
    eCDynamicEntity * const pHidden = VisualAt("hidden child", 20, 0, 500);
    eCDynamicEntity * const pLeaf   = VisualAt("grandchild", 30, 0, 500);
    pRoot->AttachChild(pChild);
    pRoot->AttachChild(pHidden);
    pHidden->AttachChild(pLeaf);
    pRoot->UpdateBoundary();
    pHidden->GetEntityFlags().Set(eSEntityFlags::ms_u32WorldTreeBoundaryValid, TSFalse);
    m_Database.Update();
    m_Database.ExtractFromEntities(pRoot, eCFrustumFilter::eECullStatus_Partial);
    EXPECT_EQ(Sorted(Extracted()), Sorted({"root", "child"}));
    pHidden->GetEntityFlags().Set(eSEntityFlags::ms_u32WorldTreeBoundaryValid, TSTrue);
    pRoot->DetachChild(pChild);
    pRoot->DetachChild(pHidden);
    pHidden->DetachChild(pLeaf);
}

namespace
{
    class eCTestShadowMap : public eCShadowMapBase
    {
    public:
        void UpdateFrustumFilter(eCFrustumDatabase & a_Database) override
        {
            g_RecordedCalls().push_back("UpdateFrustumFilter");
            a_Database.SetCullingFlags(0x9, 0xB);
        }
        bTValArray<eCGeometryEntity *> const * GetShadowCaster() const override
        {
            return m_bList ? &m_arrCasters : nullptr;
        }
        bool IsShadowCusterCullingEnabled() const override { return m_bCull; }

        bTValArray<eCGeometryEntity *> m_arrCasters;
        bool                           m_bList = true;
        bool                           m_bCull = false;
    };
} // namespace

TEST_F(FrustumDatabaseTest, ShadowMapsExtractTheirCastersOrTheSceneTreeWithTheirFlags)
{
    eCDynamicEntity * const pFirst  = VisualAt("first", 0, 0, 500);
    eCDynamicEntity * const pSecond = VisualAt("second", 0, 0, -500); // behind the camera
    eCDynamicEntity * const pDark   = VisualAt("no contexts", 0, 0, 600);
    pDark->GetFrustumElementItem().CacheOut(); // casters need no contexts
    eCTestShadowMap ShadowMap;
    ShadowMap.m_arrCasters.Add(pFirst);
    ShadowMap.m_arrCasters.Add(pSecond);
    ShadowMap.m_arrCasters.Add(pDark);
    ShadowMap.m_arrCasters.Add(pFirst); // twice: taken once

    m_Database.ExtractShadowMap(&ShadowMap);
    EXPECT_EQ(Extracted(), CNames({"first", "no contexts", "second"}));
    ShadowMap.m_bCull = true;
    m_Database.ExtractShadowMap(&ShadowMap);
    EXPECT_EQ(Extracted(), CNames({"first", "no contexts"}));

    // Without a list the scene tree is asked with the flags the shadow map
    // set, room contents left to the portal walk as in the main view.
    AddToSceneTree(VisualAt("caster", 0, 0, 700), 0x9);
    AddToSceneTree(VisualAt("plain", 0, 0, 800), 0x1);
    AddToSceneTree(VisualAt("indoor caster", 0, 0, 900), 0xB); // in a room: the portal walk's

    ShadowMap.m_bList = false;
    m_Database.ExtractShadowMap(&ShadowMap);
    EXPECT_EQ(Extracted(), CNames({"caster"}));
    // No shadow map: the pass ends after the update with an empty list.
    m_Database.ExtractShadowMap(nullptr);
    EXPECT_TRUE(Extracted().empty());
}

TEST_F(FrustumDatabaseTest, TheAppTemplateGivesTheSwitchesAndTheCamerasFarClipDistance)
{
    // The process's admin when it has one, else one of the test's.
    std::unique_ptr<eCRenderSystemAdmin> pOwn;
    if (!eCRenderSystemAdmin::GetInstance())
        pOwn = std::make_unique<eCRenderSystemAdmin>();
    eCRenderSystemAdmin * const pAdmin = eCRenderSystemAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    eSCaps &     Template    = pAdmin->GetFrustumDatabaseCapsTemplate();
    eSCaps const Saved       = Template;
    Template.FarClipDistance = 5000.0f;
    Template.EnableAlpha     = false;
    Template.BoundingBoxMode = 2;

    // Without a camera only the switches are copied.
    m_Database.SetCamera(nullptr);
    m_Database.UpdateFromAppTemplate();
    EXPECT_FALSE(m_Database.GetCaps().EnableAlpha);
    EXPECT_EQ(m_Database.GetCaps().BoundingBoxMode, 2u);
    EXPECT_EQ(m_pCamera->GetClipDepth().GetY(), 10000.0f);

    // With one, its far clip depth follows; the near one stays.
    m_Database.SetCamera(m_pCamera);
    m_Database.GetCaps() = eSCaps();
    m_Database.UpdateFromAppTemplate();
    EXPECT_FALSE(m_Database.GetCaps().EnableAlpha);
    EXPECT_EQ(m_pCamera->GetClipDepth().GetX(), 1.0f);
    EXPECT_EQ(m_pCamera->GetClipDepth().GetY(), 5000.0f);
    Template = Saved;
}
