#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/math/ts_volume.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/illumination/ts_staticambientlight_ps.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/scene/ts_sceneiterator.h"
#include "engine/core/ts_runtimestate.h"
#include "support/ts_deathteststyle.h"
#include "ts_geometrytesting.h"

namespace
{
    constexpr TSF32 g_fNoLimit = 3.4028235e38f;

    eIterator::eEHitSubType HitSubType(TSI32 a_iValue)
    {
        return static_cast<eIterator::eEHitSubType>(a_iValue);
    }

    // A set that answers the exact tests with its entity's world box: a ray
    // hit hands out a primitive description with the box entry distance (in
    // the nearest-hit mode only within the limit, which it lowers).
    class IteratorTestSet : public eCMesh_PS
    {
    public:
        TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const &,
                             eCCollisionDesc **      a_ppCollision) const override
        {
            ++m_iRayTests;
            TSF32 fDistance = 0.0f;
            if (!a_Desc.m_WorldRay.Intersects(WorldBox(), fDistance))
                return TSFalse;
            if (a_Desc.m_HitMode == 2)
            {
                if (fDistance > a_Desc.m_fMaxDistance)
                    return TSFalse;
                a_Desc.m_fMaxDistance = fDistance;
            }
            auto * pDesc = new eCPrimitiveCollisionDesc;
            pDesc->Create();
            pDesc->GetIntersectionDistances().Add(fDistance);
            *a_ppCollision = pDesc;
            return TSTrue;
        }
        TSBool IntersectsVolume(bCVolume & a_Volume, bCMatrix const &, bTValArray<bCTriangle> *, TSBool) const override
        {
            return m_bVolumeHit && a_Volume.Intersects(WorldBox());
        }
        void GetBoundary(bCBox & a_Box, TSBool) override { a_Box = bCBox(bCVector(-1.0f), bCVector(1.0f)); }

        bCBox WorldBox() const
        {
            bCVector const vecAt = GetGeometryEntity()->GetWorldPosition();
            return bCBox(vecAt - bCVector(1.0f), vecAt + bCVector(1.0f));
        }

        mutable TSI32 m_iRayTests  = 0;
        TSBool        m_bVolumeHit = TSTrue;
    };

    // One context: its root R, the root's child A at x 10 and A's child B at
    // x 20, each a unit box (2 wide) with a test set. A and B are also leaves
    // of the scene sphere tree.
    class IteratorTest : public DynamicTest
    {
    protected:
        void SetUp() override
        {
            DynamicTest::SetUp();
            m_pContext = static_cast<eCEntityDynamicContext *>(eCEntityDynamicContext::CreateObject());
            m_pContext->Create();
            m_pRoot = NewEntity("R");
            m_pContext->SetGraph(m_pRoot);
            m_pRoot->ReleaseReference();
            m_pA = AddChild(*m_pRoot, "A", bCVector(10.0f, 0.0f, 0.0f));
            m_pB = AddChild(*m_pA, "B", bCVector(10.0f, 0.0f, 0.0f));
            Update();
        }
        void TearDown() override
        {
            for (TSI32 iLeaf : m_arrLeaves)
                Tree().Remove(iLeaf);
            Tree().ProcessRecomputeQueue();
            m_pContext->Destroy();
            m_pContext->ReleaseReference();
            DynamicTest::TearDown();
        }

        static eCPrefetchAdmin::eCSceneTree & Tree()
        {
            return eCSceneAdmin::GetInstance()->GetPrefetchAdmin().AccessSceneTree();
        }

        // A child at the local offset with a test set; the parent holds it.
        eCDynamicEntity * AddChild(eCEntity & a_Parent, char const * a_pcName, bCVector const & a_vecOffset,
                                   bool a_bInTree = true)
        {
            eCDynamicEntity * const pChild = NewEntity(a_pcName);
            a_Parent.AttachChild(pChild);
            pChild->ReleaseReference();
            pChild->SetLocalMatrix(g_Translation(a_vecOffset.GetX(), a_vecOffset.GetY(), a_vecOffset.GetZ()));
            AttachSet(*pChild);
            if (a_bInTree)
                m_arrPending.push_back(pChild);
            return pChild;
        }

        void AttachSet(eCDynamicEntity & a_Entity)
        {
            auto * pSet = new IteratorTestSet;
            pSet->PostInitializeProperties();
            EXPECT_TRUE(a_Entity.AddPropertySet(pSet));
            pSet->ReleaseReference();
            m_arrSets.push_back(pSet);
            a_Entity.SetLocalNodeBoundary(bCBox(bCVector(-1.0f), bCVector(1.0f)));
        }

        void Update()
        {
            m_pContext->OnUpdateInternals();
            m_pRoot->UpdateAll(TSTrue);
            for (eCDynamicEntity * pEntity : m_arrPending)
            {
                eCPrefetchAdmin::eSSceneTreeObject Object;
                Object.m_pEntity = pEntity;
                m_arrLeaves.push_back(Tree().Add(bCSphere(pEntity->GetWorldPosition(), 2.0f), Object));
            }
            m_arrPending.clear();
            Tree().ProcessRecomputeQueue();
            Tree().ProcessIntegrationQueue();
        }

        // "A:set" or "A" per report, in report order.
        static std::vector<std::string> Reports(eCIterator const & a_Iterator)
        {
            std::vector<std::string> arrOut;
            for (TSI32 i = 0; i < a_Iterator.GetIteratorReportCount(); ++i)
            {
                eCIteratorReport const & Report  = a_Iterator[i];
                eCEntity const *         pEntity = Report.GetCollisionEntity();
                std::string              strName =
                    pEntity ? const_cast<eCEntity *>(pEntity)->QueryDynamicEntity()->GetName().GetText() : "?";
                if (Report.GetCollisionPropertySet())
                    strName += ":set";
                if (Report.GetCollisionPSReport())
                    strName += "+desc";
                arrOut.push_back(strName);
            }
            return arrOut;
        }

        static std::vector<std::string> Sorted(std::vector<std::string> a_arrNames)
        {
            std::sort(a_arrNames.begin(), a_arrNames.end());
            return a_arrNames;
        }

        // Along +x from x -100, through R, A and B.
        static bCUnitedRay RayAlongX()
        {
            return bCUnitedRay(bCVector(-100.0f, 0.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f),
                               bCUnitedRay::bERayExtension_Positive);
        }

        eCEntityDynamicContext *       m_pContext = nullptr;
        eCDynamicEntity *              m_pRoot    = nullptr;
        eCDynamicEntity *              m_pA       = nullptr;
        eCDynamicEntity *              m_pB       = nullptr;
        std::vector<IteratorTestSet *> m_arrSets;
        std::vector<eCDynamicEntity *> m_arrPending;
        std::vector<TSI32>             m_arrLeaves;
    };

    bool IteratorRejectRootAndA(eCEntity * a_pEntity, eCIterator &)
    {
        std::string const strName = a_pEntity->QueryDynamicEntity()->GetName().GetText();
        return strName != "R" && strName != "A";
    }
} // namespace

TEST_F(IteratorTest, TheSceneIsSetUpWithValidBoundsOnBothSources)
{
    for (eCDynamicEntity * pEntity : {m_pRoot, m_pA, m_pB})
        EXPECT_TRUE(pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32WorldTreeBoundaryValid))
            << pEntity->GetName().GetText();
    EXPECT_EQ(m_pB->GetWorldPosition(), bCVector(20.0f, 0.0f, 0.0f));
    // A context's root holds its entities' boxes, and no box of its own:
    // it is never a candidate itself.
    EXPECT_FALSE(m_pRoot->GetWorldNodeBoundary().IsValid());
    EXPECT_GE(Tree().GetNodeCount(), 3) << "the root and the leaves of A and B";
}

TEST_F(IteratorTest, TheHitSubTypeChoosesTheSourceAndWhatIsReported)
{
    struct SCase
    {
        TSI32                    m_iHitSubType;
        std::vector<std::string> m_arrReports;
        bool                     m_bUnordered;
    } const arrCases[] = {
        {0x01, {}, false},
        {0x02, {"A", "B"}, false},
        {0x06, {"A:set", "B:set"}, false},
        {0x07, {"A:set", "B:set"}, false},
        // The sphere tree wins over the contexts; its walk order is the
        // tree's.
        {0x0A, {"A", "B"}, true},
        {0x2F, {"A:set+desc", "B:set+desc"}, true},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_iHitSubType);
        eCIterator Iterator;
        EXPECT_EQ(Iterator.TraceRay(RayAlongX(), HitSubType(Case.m_iHitSubType), nullptr, g_fNoLimit),
                  !Case.m_arrReports.empty());
        std::vector<std::string> const arrGot = Reports(Iterator);
        EXPECT_EQ(Case.m_bUnordered ? Sorted(arrGot) : arrGot, Case.m_arrReports);
        for (TSI32 i = 0; i < Iterator.GetIteratorReportCount(); ++i)
            EXPECT_EQ(Iterator[i].GetHitSubType(), Case.m_iHitSubType);

        // The same sources and kinds for a volume round all three.
        bTVolume<bCBox> Volume(bCBox(bCVector(-5.0f), bCVector(25.0f, 5.0f, 5.0f)));
        EXPECT_TRUE(Iterator.Collect(Volume, HitSubType(Case.m_iHitSubType), nullptr, false, -1.0f));
        std::vector<std::string> arrVolume = Reports(Iterator);
        std::vector<std::string> arrWanted = Case.m_arrReports;
        // A volume query never attaches a description.
        for (std::string & strName : arrWanted)
            if (strName.size() > 5 && strName.substr(strName.size() - 5) == "+desc")
                strName.resize(strName.size() - 5);
        EXPECT_EQ(Case.m_bUnordered ? Sorted(arrVolume) : arrVolume, arrWanted);
    }
}

TEST_F(IteratorTest, TheThreeHitModesOfARay)
{
    eCIterator Iterator;
    // Nearest hit: one report, the nearest exact hit; the limit came down.
    EXPECT_TRUE(Iterator.TraceRayNearestHit(RayAlongX(), HitSubType(0x06), nullptr, g_fNoLimit));
    EXPECT_EQ(Reports(Iterator), (std::vector<std::string>{"B:set"}))
        << "a coarse report does not lower the limit: the last accepted set wins";
    EXPECT_TRUE(Iterator.TraceRayNearestHit(RayAlongX(), HitSubType(0x02), nullptr, g_fNoLimit));
    EXPECT_EQ(Reports(Iterator), (std::vector<std::string>{"A"})) << "a whole entity lowers it to its box";
    EXPECT_TRUE(Iterator.TraceRayNearestHit(RayAlongX(), HitSubType(0x2F), nullptr, g_fNoLimit));
    ASSERT_EQ(Reports(Iterator), (std::vector<std::string>{"A:set+desc"}));
    eCPrimitiveCollisionDesc const * pDesc =
        static_cast<eCPrimitiveCollisionDesc const *>(Iterator[0].GetCollisionPSReport());
    EXPECT_EQ(pDesc->GetIntersectionDistance(0), 109.0f);

    // First hit: the first report in walk order ends the query.
    EXPECT_TRUE(Iterator.TraceRayFirstHit(RayAlongX(), HitSubType(0x02), nullptr, g_fNoLimit));
    EXPECT_EQ(Reports(Iterator), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(Iterator.TraceRayFirstHit(RayAlongX(), HitSubType(0x06), nullptr, g_fNoLimit));
    EXPECT_EQ(Reports(Iterator), (std::vector<std::string>{"A:set"}));

    // A volume query after a nearest-hit trace keeps every report, and
    // first-only keeps one.
    EXPECT_TRUE(Iterator.TraceRayNearestHit(RayAlongX(), HitSubType(0x02), nullptr, g_fNoLimit));
    bTVolume<bCBox> Volume(bCBox(bCVector(-5.0f), bCVector(25.0f, 5.0f, 5.0f)));
    Iterator.Collect(Volume, HitSubType(0x02), nullptr, false, -1.0f);
    EXPECT_EQ(Reports(Iterator), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Iterator.GetModeFlags() & eCIterator::ms_u16SingleReport, 0);
    Iterator.Collect(Volume, HitSubType(0x02), nullptr, true, -1.0f);
    EXPECT_EQ(Reports(Iterator), (std::vector<std::string>{"A"}));
}

TEST_F(IteratorTest, NearestHitTiesGoToTheLaterCandidateAndAHitAtTheLimitIsAccepted)
{
    // A twin of A at the same place: on the same distance the later in walk
    // order (the twin, A's younger sibling) is the report.
    AddChild(*m_pRoot, "Twin", bCVector(10.0f, 0.0f, 0.0f), false);
    Update();
    eCIterator                       Iterator;
    eCIterator::eFEntityFilter const pfnNoRoot = [](eCEntity * a_pEntity, eCIterator &)
    { return std::string(a_pEntity->QueryDynamicEntity()->GetName().GetText()) != "R"; };
    Iterator.EnableEntityFilter(true, pfnNoRoot);
    EXPECT_TRUE(Iterator.TraceRayNearestHit(RayAlongX(), HitSubType(0x02), nullptr, g_fNoLimit));
    EXPECT_EQ(Reports(Iterator), (std::vector<std::string>{"Twin"}));

    // A's box begins 109 along the ray: a limit of exactly 109 accepts it,
    // one just below does not.
    EXPECT_TRUE(Iterator.TraceRayNearestHit(RayAlongX(), HitSubType(0x02), nullptr, 109.0f));
    EXPECT_EQ(Reports(Iterator), (std::vector<std::string>{"Twin"}));
    EXPECT_FALSE(Iterator.TraceRayNearestHit(RayAlongX(), HitSubType(0x02), nullptr, 108.5f));
}

TEST_F(IteratorTest, TheSphereTreeWalkPrunesNoEntityARayMeets)
{
    // 144 more leaves in a 12 x 12 grid 150 apart at two heights, so the
    // tree has inner nodes far from each other to prune; rays of every extension, many of them near
    // the spheres' rims, must report exactly the entities whose boxes they
    // meet.
    std::vector<eCDynamicEntity *> arrEntities = {m_pA, m_pB};
    for (TSI32 i = 0; i < 144; ++i)
    {
        bCVector const vecAt(TSF32(i % 12) * 150.0f - 900.0f, TSF32(i % 2) * 9.0f, TSF32(i / 12) * 150.0f - 900.0f);
        std::string    strName = "G";
        strName += std::to_string(i);
        arrEntities.push_back(AddChild(*m_pRoot, strName.c_str(), vecAt));
    }
    Update();
    TSI32 iValid = 0;
    for (eCDynamicEntity * pEntity : arrEntities)
        iValid += pEntity->GetWorldNodeBoundary().IsValid() ? 1 : 0;
    ASSERT_EQ(iValid, TSI32(arrEntities.size())) << "every entity has its box";
    std::mt19937                          Random(7);
    std::uniform_real_distribution<float> Place(-1000.0f, 1000.0f);
    std::uniform_real_distribution<float> Scale(-1.5f, 1.5f);
    TSI32                                 iHits = 0;
    for (TSI32 r = 0; r < 600; ++r)
    {
        SCOPED_TRACE(r);
        bCVector const vecFrom(Place(Random), Place(Random) * 0.05f, Place(Random));
        // Half the rays aim at an entity's corner region, just past or
        // just short of its box, with the entity before the ray's start,
        // within its segment or beyond its end (only the extensions reach
        // the first and the last).
        bCVector vecDirection(Place(Random), Place(Random) * 0.05f, Place(Random));
        vecDirection -= vecFrom;
        if (r % 2 == 0)
        {
            bCVector const vecTo = arrEntities[std::size_t(r / 2) % arrEntities.size()]->GetWorldPosition() +
                                   bCVector(Place(Random), Place(Random), Place(Random)) * (1.8f / 1000.0f);
            vecDirection = (vecTo - vecFrom) * Scale(Random);
        }
        auto const               enuExtension = static_cast<bCUnitedRay::bERayExtension>((r / 2) % 4);
        bCUnitedRay const        Ray(vecFrom, vecDirection, enuExtension);
        std::vector<std::string> arrWanted;
        for (eCDynamicEntity * pEntity : arrEntities)
        {
            TSF32 fDistance = 0.0f;
            if (Ray.Intersects(pEntity->GetWorldNodeBoundary(), fDistance))
                arrWanted.push_back(pEntity->GetName().GetText());
        }
        iHits += TSI32(arrWanted.size());
        eCIterator Iterator;
        Iterator.TraceRay(Ray, HitSubType(0x08), nullptr, g_fNoLimit);
        EXPECT_EQ(Sorted(Reports(Iterator)), Sorted(arrWanted));
    }
    EXPECT_GT(iHits, 40) << "the rays meet entities often enough to show a pruned one";
}

TEST_F(IteratorTest, TheRangeBoxLimitsTheContextsButNotTheSphereTree)
{
    // B moved to x 200: the ray meets its box 299 along, outside the cube of
    // half size 150 around the ray's origin.
    m_pB->SetLocalMatrix(g_Translation(190.0f, 0.0f, 0.0f));
    for (TSI32 iLeaf : m_arrLeaves)
        if (Tree().GetObject(iLeaf).m_pEntity == m_pB)
            Tree().Update(iLeaf, bCSphere(bCVector(200.0f, 0.0f, 0.0f), 2.0f));
    Update();
    struct SCase
    {
        char const *             m_pcWhat;
        TSU32                    m_u32Mode;
        TSI32                    m_iHitSubType;
        std::vector<std::string> m_arrReports;
    } const arrCases[] = {
        {"all hits, contexts", 0, 0x02, {}},    {"all hits, sphere tree", 0, 0x0A, {"B"}},
        {"first hit, contexts", 1, 0x02, {}},   {"first hit, sphere tree", 1, 0x0A, {"B"}},
        {"nearest hit, contexts", 2, 0x02, {}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eCIterator Iterator;
        Iterator.EnableEntityFilter(true, &IteratorRejectRootAndA);
        eSRayIntersectionDesc Desc;
        Desc.m_WorldRay     = RayAlongX();
        Desc.m_HitMode      = Case.m_u32Mode;
        Desc.m_fMaxDistance = 150.0f;
        Iterator.Collect(Desc, HitSubType(Case.m_iHitSubType), nullptr);
        EXPECT_EQ(Reports(Iterator), Case.m_arrReports);
        EXPECT_NE(Iterator.GetModeFlags() & eCIterator::ms_u16RangeBox, 0);
        EXPECT_EQ(Iterator.GetRangeBox().GetMin(), bCVector(-250.0f, -150.0f, -150.0f));
    }
    // Without a limit B is found on the contexts too.
    eCIterator Iterator;
    Iterator.EnableEntityFilter(true, &IteratorRejectRootAndA);
    Iterator.TraceRay(RayAlongX(), HitSubType(0x02), nullptr, g_fNoLimit);
    EXPECT_EQ(Reports(Iterator), (std::vector<std::string>{"B"}));
}

TEST_F(IteratorTest, AKilledParentHidesItsChildOnTheContextsOnly)
{
    m_pA->GetEntityFlags().Set(eSEntityFlags::ms_u32Killed, TSTrue);
    eCIterator Iterator;
    Iterator.TraceRay(RayAlongX(), HitSubType(0x02), nullptr, g_fNoLimit);
    EXPECT_EQ(Reports(Iterator), std::vector<std::string>{});
    Iterator.TraceRay(RayAlongX(), HitSubType(0x0A), nullptr, g_fNoLimit);
    EXPECT_EQ(Sorted(Reports(Iterator)), (std::vector<std::string>{"A", "B"}));
    m_pA->GetEntityFlags().Set(eSEntityFlags::ms_u32Killed, TSFalse);

    // A disabled context is passed over.
    m_pContext->Enable(TSFalse);
    Iterator.TraceRay(RayAlongX(), HitSubType(0x02), nullptr, g_fNoLimit);
    EXPECT_EQ(Reports(Iterator), std::vector<std::string>{});
    m_pContext->Enable(TSTrue);
}

TEST_F(IteratorTest, TheTypeListAndTheFilters)
{
    eEPropertySetType const arrEnd[]  = {static_cast<eEPropertySetType>(106)};
    eEPropertySetType const arrMesh[] = {eEPropertySetType_Mesh, static_cast<eEPropertySetType>(200)};
    eCIterator              Iterator;
    EXPECT_FALSE(Iterator.TraceRay(RayAlongX(), HitSubType(0x06), arrEnd, g_fNoLimit));
    EXPECT_TRUE(Iterator.TraceRay(RayAlongX(), HitSubType(0x06), arrMesh, g_fNoLimit));
    EXPECT_EQ(Reports(Iterator), (std::vector<std::string>{"A:set", "B:set"}));

    // The property-set filter sees each set; a disabled filter is kept but
    // not asked.
    static TSI32 s_iAsked                         = 0;
    s_iAsked                                      = 0; // a repeated run of the test counts afresh
    eCIterator::eFPropertySetFilter const pfnNone = [](eCEntityPropertySet *, eCIterator &)
    {
        ++s_iAsked;
        return false;
    };
    Iterator.EnablePropertysetFilter(true, pfnNone);
    EXPECT_FALSE(Iterator.TraceRay(RayAlongX(), HitSubType(0x06), nullptr, g_fNoLimit));
    EXPECT_EQ(s_iAsked, 2);
    Iterator.EnablePropertysetFilter(false, pfnNone);
    EXPECT_TRUE(Iterator.TraceRay(RayAlongX(), HitSubType(0x06), nullptr, g_fNoLimit));
    EXPECT_EQ(s_iAsked, 2);

    // The context filter.
    eCIterator::eFContextFilter const pfnNoContext = [](eCContextBase *, eCIterator &) { return false; };
    Iterator.EnableContextFilter(true, pfnNoContext);
    EXPECT_FALSE(Iterator.TraceRay(RayAlongX(), HitSubType(0x02), nullptr, g_fNoLimit));
    EXPECT_EQ(Iterator.GetModeFlags() & 0x1F, eCIterator::ms_u16ContextFilter);

    // The exact volume test asks the set.
    for (IteratorTestSet * pSet : m_arrSets)
        pSet->m_bVolumeHit = TSFalse;
    bTVolume<bCBox> Volume(bCBox(bCVector(-5.0f), bCVector(25.0f, 5.0f, 5.0f)));
    Iterator.Collect(Volume, HitSubType(0x2F), nullptr, false, -1.0f);
    EXPECT_EQ(Iterator.GetIteratorReportCount(), 0);
}

// A static ambient light collects the entities of the scene's sphere tree
// whose mesh (or tree) its range reaches, behind what the array held.
TEST_F(IteratorTest, AStaticAmbientLightCollectsTheMeshesItsRangeReaches)
{
    // C stands in the tree within every range below, without a mesh.
    eCDynamicEntity * const pC = NewEntity("C");
    m_pRoot->AttachChild(pC);
    pC->ReleaseReference();
    pC->SetLocalMatrix(g_Translation(5.0f, 0.0f, 0.0f));
    pC->SetLocalNodeBoundary(bCBox(bCVector(-1.0f), bCVector(1.0f)));
    m_arrPending.push_back(pC);
    // The light's own entity is not in the tree.
    eCDynamicEntity * const pLamp = NewEntity("Lamp");
    m_pRoot->AttachChild(pLamp);
    pLamp->ReleaseReference();
    auto * pLight = static_cast<eCStaticAmbientLight_PS *>(eCStaticAmbientLight_PS::CreateObject());
    ASSERT_TRUE(pLamp->AddPropertySet(pLight));
    pLight->ReleaseReference();
    Update();
    ASSERT_EQ(pLight->GetPosition(), bCVector(0.0f));

    struct SCase
    {
        TSF32                    m_fRange;
        std::vector<std::string> m_arrFound; // after the entry already there
    } const arrCases[] = {
        {3.0f, {}},
        {15.0f, {"A"}},
        {25.0f, {"A", "B"}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_fRange);
        pLight->SetRange(Case.m_fRange);
        bTValArray<eCEntity *> arrOut;
        arrOut.Add(m_pRoot);
        TSI32 const iCount = pLight->CollectEntitiesInRange(arrOut);
        ASSERT_EQ(iCount, arrOut.GetCount());
        ASSERT_GE(iCount, 1);
        EXPECT_EQ(arrOut[0], m_pRoot) << "what the array held stays first";
        std::vector<std::string> arrNames;
        for (TSI32 i = 1; i < iCount; ++i)
            arrNames.push_back(arrOut[i]->QueryDynamicEntity()->GetName().GetText());
        EXPECT_EQ(Sorted(arrNames), Case.m_arrFound);
    }
}

TEST_F(IteratorTest, ReportsOfACopiedIteratorShareTheirDescriptionByReference)
{
    eCIterator * pIterator = new eCIterator;
    ASSERT_TRUE(pIterator->TraceRay(RayAlongX(), HitSubType(0x2F), nullptr, g_fNoLimit));
    eCCollisionDesc * const pDesc = pIterator->AccessIteratorReportAtIndex(0).GetCollisionPSReport();
    ASSERT_NE(pDesc, nullptr);
    EXPECT_EQ(pDesc->GetReferenceCount(), 1u) << "the test's own reference went once the report held one";
    eCIterator Copy(*pIterator);
    EXPECT_EQ(pDesc->GetReferenceCount(), 2u);
    delete pIterator;
    EXPECT_EQ(pDesc->GetReferenceCount(), 1u);
    EXPECT_EQ(Copy.GetIteratorReportCount(), 2);

    // Appending the entries of another iterator (here: itself) walks the
    // reports of the moment once.
    eSRayIntersectionDesc Desc;
    Desc.m_WorldRay = RayAlongX();
    EXPECT_EQ(Copy.CollectIteratorEntries(Desc, Copy), eCIterator::eEIteratorResult_Continue);
    EXPECT_EQ(Copy.GetIteratorReportCount(), 4);
    Copy.ClearIteratorReports();
    EXPECT_EQ(Copy.GetIteratorReportCount(), 0);
    EXPECT_EQ(Copy.GetHitSubType(), eIterator::eEHitSubType_None);
}

TEST_F(IteratorTest, AScreenRectangleNeedsACameraAndFindsWhatItsFrustumHolds)
{
    eCIterator Iterator;
    Iterator.TraceRay(RayAlongX(), HitSubType(0x02), nullptr, g_fNoLimit);
    bCRect Rect(0, 0, 100, 100);
    EXPECT_FALSE(Iterator.CollectScreenRect(Rect, HitSubType(0x02), nullptr, false, -1.0f));
    EXPECT_EQ(Reports(Iterator), (std::vector<std::string>{"A", "B"})) << "the reports stay";
    EXPECT_FALSE(Iterator.PickScene(bCPoint(50, 50), HitSubType(0x02), nullptr, g_fNoLimit))
        << "no camera of its own and none current";

    // Identity view and a projection that shrinks by 10 on a 200 by 200
    // screen: the right half of the screen is clip x 0 to 1, world x 0 to
    // 10, which holds A's box (9 to 11) and not B's.
    eCCameraBase * const pCamera = new eCCameraBase;
    pCamera->SetScreen(bCRect(0, 0, 200, 200));
    pCamera->SetViewMatrix(bCMatrix::GetIdentity());
    bCMatrix matShrink;
    matShrink.SetToScaling(0.1f);
    pCamera->SetProjectionMatrix(matShrink);
    Iterator.SetCamera(pCamera);
    bCRect Right(100, 0, 200, 200);
    EXPECT_TRUE(Iterator.CollectScreenRect(Right, HitSubType(0x02), nullptr, false, -1.0f));
    EXPECT_EQ(Reports(Iterator), (std::vector<std::string>{"A"}));
    bCRect Left(0, 0, 100, 200);
    EXPECT_TRUE(Iterator.CollectScreenRect(Left, HitSubType(0x02), nullptr, false, -1.0f));
    EXPECT_EQ(Reports(Iterator), std::vector<std::string>{});
    Iterator.SetCamera(nullptr);
    pCamera->ReleaseReference();
}

TEST_F(IteratorTest, TheWholeSceneAndTheResetsOfTheIterator)
{
    eCIterator Iterator;
    EXPECT_TRUE(Iterator.Collect(HitSubType(0x02), nullptr));
    EXPECT_EQ(Reports(Iterator), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Iterator.GetModeFlags() & (eCIterator::ms_u16FirstHit | eCIterator::ms_u16RangeBox), 0);

    Iterator.EnableEntityFilter(true, &IteratorRejectRootAndA);
    Iterator.SetPolygonBackfaceCulling(static_cast<bCTriangle::bESides>(1));
    int iData = 0;
    Iterator.SetUserData(&iData);
    Iterator.Create();
    EXPECT_EQ(Iterator.GetIteratorReportCount(), 0);
    EXPECT_EQ(Iterator.GetModeFlags(), 0);
    EXPECT_EQ(Iterator.GetPolygonBackfaceCulling(), static_cast<bCTriangle::bESides>(3));
    EXPECT_EQ(Iterator.GetUserData(), &iData) << "the user data is the caller's";
    EXPECT_TRUE(Iterator.Collect(HitSubType(0x02), nullptr));
    EXPECT_EQ(Iterator.GetIteratorReportCount(), 2) << "the filter went with Create";
}

TEST(IteratorWithoutScene, AQueryBeforeTheSceneAdminExistsMakesNoReport)
{
    eCIterator      Iterator;
    bTVolume<bCBox> Volume(bCBox(bCVector(-5.0f), bCVector(5.0f)));
    EXPECT_TRUE(Iterator.Collect(Volume, HitSubType(0x02), nullptr, false, -1.0f));
    EXPECT_TRUE(Iterator.Collect(HitSubType(0x0A), nullptr));
    EXPECT_EQ(Iterator.GetIteratorReportCount(), 0);
    bCUnitedRay const Ray(bCVector(0.0f), bCVector(1.0f, 0.0f, 0.0f), bCUnitedRay::bERayExtension_Positive);
    EXPECT_FALSE(Iterator.TraceRayNearestHit(Ray, HitSubType(0x2F), nullptr, g_fNoLimit));
    EXPECT_FALSE(Iterator.TraceRayFirstHit(Ray, HitSubType(0x02), nullptr, 10.0f));
    EXPECT_FALSE(Iterator.PickScene(bCPoint(1, 1), HitSubType(0x02), nullptr, g_fNoLimit));
    EXPECT_FALSE(Iterator.IsIteratorReportValid(0));
    EXPECT_FALSE(Iterator.IsIteratorReportValid(-1));
}

TEST_F(IteratorTest, APickTracesTheOpenRayThroughTheScreenPointOfTheIteratorsOrTheCurrentCamera)
{
    AddChild(*m_pRoot, "C", bCVector(0.0f, 0.0f, 50.0f), false);
    Update();
    // Identity view and projection on a 200 by 200 screen: the centre looks
    // along +z from the origin.
    eCCameraBase * const pCamera = new eCCameraBase;
    pCamera->SetScreen(bCRect(0, 0, 200, 200));
    pCamera->SetViewMatrix(bCMatrix::GetIdentity());
    pCamera->SetProjectionMatrix(bCMatrix::GetIdentity());
    eCIterator Iterator;
    Iterator.SetCamera(pCamera);
    EXPECT_TRUE(Iterator.PickScene(bCPoint(100, 100), HitSubType(0x02), nullptr, g_fNoLimit));
    EXPECT_EQ(Reports(Iterator), (std::vector<std::string>{"C"}));
    EXPECT_FALSE(Iterator.PickScene(bCPoint(190, 100), HitSubType(0x02), nullptr, g_fNoLimit));

    // Without a camera of its own the iterator takes the application's.
    Iterator.SetCamera(nullptr);
    m_App.SetDefaultCamera(pCamera);
    ASSERT_EQ(eCRuntimeState::sGetCurrentCamera(), pCamera);
    EXPECT_TRUE(Iterator.PickScene(bCPoint(100, 100), HitSubType(0x02), nullptr, g_fNoLimit));
    EXPECT_EQ(Reports(Iterator), (std::vector<std::string>{"C"}));
    m_App.SetDefaultCamera(nullptr);
    pCamera->ReleaseReference();
}

#ifndef NDEBUG
TEST(IteratorWithoutScene, AReportIndexOutsideTheReportsIsADebugAssertion)
{
    CThreadsafeDeathTests const FreshChild;
    eCIterator const            Iterator;
    EXPECT_DEATH((void)Iterator.GetIteratorReportAtIndex(0), "report index outside the reports");
    EXPECT_DEATH((void)Iterator[-1], "report index outside the reports");
}
#endif
