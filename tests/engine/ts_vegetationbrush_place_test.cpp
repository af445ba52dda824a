// The vegetation brush's place stroke: the spacing and the number of random
// candidates, the scatter's thinning (probability, shape, the meshes' own
// spacing, IDs without a mesh), the fixed points of the uniform scatter,
// the vertical ground probe against a ground of the scene (steep, missing
// and non-polygon ground drops a candidate) and the insertion under the
// placement rule, with the plant standing along the ground normal.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_triangle.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/environment/ts_vegetation_grid.h"
#include "engine/components/environment/ts_vegetation_gridnode.h"
#include "engine/components/environment/ts_vegetation_mesh.h"
#include "engine/components/environment/ts_vegetation_ps.h"
#include "engine/components/environment/ts_vegetationbrush_ps.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "ts_geometrytesting.h"

namespace
{
    using eSBrushEntry = eCVegetationBrush_PS::eSBrushEntry;

    // The hit on the test ground: one distance along the probe and the
    // ground's triangle.
    class PlaceGroundDesc : public eCPolyGeometryCollisionDesc
    {
    public:
        PlaceGroundDesc(TSF32 a_fDistance, bCTriangle const & a_Triangle)
            : m_fDistance(a_fDistance), m_Triangle(a_Triangle)
        {
        }
        // There is a single hit, so every method here that takes an index leaves it unnamed and
        // answers for that one hit whatever number is passed.
        TSU32 GetIntersectionCount() const override { return 1; }
        void  GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, bCVector & a_vecPoint, TSI32) const override
        {
            // The distance is the same fT the ground worked out from its ray, so the point is
            // right only when the caller passes that ray again. Another origin or direction would
            // give another point.
            a_vecPoint = a_Ray.GetPoint(m_fDistance);
        }
        bCVector GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, TSI32) override
        {
            return a_Ray.GetPoint(m_fDistance);
        }
        TSF32                 GetIntersectionDistance(TSI32) const override { return m_fDistance; }
        // The test ground has no material, so whoever asks for one has to cope with null.
        eCMaterialResource2 * GetIntersectionMaterial(TSI32) const override { return nullptr; }
        bool                  GetLocalPolygon(bCTriangle & a_Triangle, TSI32) const override
        {
            a_Triangle = m_Triangle;
            return true;
        }
        bCTriangle GetLocalPolygon(TSI32) override { return m_Triangle; }
        // The local and world polygons are the same triangle. The ground ignores the matrix it is
        // given and keeps its point and normal in world coordinates, so there is nothing to
        // transform.
        bool       GetWorldPolygon(bCTriangle & a_Triangle, TSI32) const override
        {
            a_Triangle = m_Triangle;
            return true;
        }
        bCTriangle GetWorldPolygon(TSI32) override { return m_Triangle; }

    private:
        TSF32      m_fDistance;
        bCTriangle m_Triangle;
    };

    // An endless ground plane through a point with a normal; a ray (the
    // probe is a segment) hit hands out the polygon description, or a
    // primitive one when asked to.
    class PlaceGroundSet : public eCMesh_PS
    {
    public:
        // Solves the plane equation along the ray: fT = (point - origin) · normal / (direction ·
        // normal). For a segment from y 350 down to y -250 over flat ground at y 0, that is -350 /
        // -600, about 0.583. The matrix is unused, so a test moves the ground by writing
        // m_vecPoint and not by moving its entity.
        TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const &,
                             eCCollisionDesc **      a_ppCollision) const override
        {
            bCUnitedRay const & Ray    = a_Desc.m_WorldRay;
            TSF32 const         fDenom = Ray.GetDirection().GetDotProduct(m_vecNormal);
            // A ray parallel to the plane would divide by almost zero below. A vertical probe
            // meets this case when the normal has no up part, so a wall counts as no ground at
            // all.
            if (std::fabs(fDenom) < 1.0e-6f)
                return TSFalse;
            TSF32 const fT = (m_vecPoint - Ray.GetOrigin()).GetDotProduct(m_vecNormal) / fDenom;
            // fT counts in lengths of the ray's direction, so 0 to 1 spans exactly the probe's
            // segment. Ground behind the start or past the end is a miss, which gives the probe
            // its limited reach.
            if (fT < 0.0f || fT > 1.0f)
                return TSFalse;
            if (a_Desc.m_HitMode == 2)
            {
                // In this mode a hit counts only when it is no farther than the best one so far.
                // It then becomes the new limit, so an object tested later has to be at least as
                // near to replace it.
                if (fT > a_Desc.m_fMaxDistance)
                    return TSFalse;
                a_Desc.m_fMaxDistance = fT;
            }
            if (m_bPrimitive)
            {
                // This description carries a distance but no triangle, so the caller learns that
                // something was hit without getting a ground normal from it. The set keeps no
                // pointer to the description once it is handed out.
                auto * pDesc = new eCPrimitiveCollisionDesc;
                pDesc->Create();
                pDesc->GetIntersectionDistances().Add(fT);
                *a_ppCollision = pDesc;
                return TSTrue;
            }
            // Two directions in the plane, ordered so that the triangle's
            // normal is the plane's.
            bCVector vecSide = m_vecNormal.GetCrossProduct(bCVector(0.0f, 0.0f, 1.0f));
            // The cross product vanishes when the normal runs along z, which would collapse the
            // triangle to a line. The x axis then serves instead, as it cannot be parallel to the
            // same normal.
            if (vecSide.GetSquareMagnitude() < 1.0e-6f)
                vecSide = m_vecNormal.GetCrossProduct(bCVector(1.0f, 0.0f, 0.0f));
            bCVector const vecOther = m_vecNormal.GetCrossProduct(vecSide);
            bCTriangle     Triangle(m_vecPoint, m_vecPoint + vecSide, m_vecPoint + vecOther);
            // Swapping two corners turns the winding round and with it the normal. The ground
            // therefore faces along m_vecNormal whichever winding CalcNormal takes as the front.
            // For a normal of (0, 1, 0) the two sides are (1, 0, 0) and (0, 0, -1).
            if (Triangle.CalcNormal().GetDotProduct(m_vecNormal) < 0.0f)
                Triangle = bCTriangle(m_vecPoint, m_vecPoint + vecOther, m_vecPoint + vecSide);
            auto * pDesc = new PlaceGroundDesc(fT, Triangle);
            pDesc->Create();
            *a_ppCollision = pDesc;
            return TSTrue;
        }
        // Uses the same extent as the entity's boundary in the fixture. The plane itself has no
        // end, but the tests have to keep their brush positions inside this box.
        void GetBoundary(bCBox & a_Box, TSBool) override { a_Box = bCBox(bCVector(-1.0e4f), bCVector(1.0e4f)); }

        // The tests write these three fields directly between strokes. The defaults are flat
        // ground at y 0 that hands out a polygon, which the placement rule test uses unchanged.
        bCVector m_vecPoint   = bCVector(0.0f);
        bCVector m_vecNormal  = bCVector(0.0f, 1.0f, 0.0f);
        bool     m_bPrimitive = false;
    };

    // A ground in the scene (a context with one entity in the sphere tree),
    // a target field with two kinds of plant and a brush on its own entity.
    class VegetationBrushPlace : public DynamicTest
    {
    protected:
        // Builds the ground's scene first and then the field and the brush. An ASSERT that fails
        // here leaves the function early with the later pointers still null, and TearDown runs all
        // the same.
        void SetUp() override
        {
            DynamicTest::SetUp();
            m_pContext = static_cast<eCEntityDynamicContext *>(eCEntityDynamicContext::CreateObject());
            m_pContext->Create();
            m_pRoot = NewEntity("Root");
            m_pContext->SetGraph(m_pRoot);
            // The context holds the root from here on, so the creating reference can go while
            // m_pRoot stays usable. The ground entity and the property sets are handed to their
            // owners in the same way.
            m_pRoot->ReleaseReference();
            eCDynamicEntity * pGround = NewEntity("Ground");
            m_pRoot->AttachChild(pGround);
            pGround->ReleaseReference();
            m_pGround = new PlaceGroundSet;
            // This set comes from a plain new and not from CreateObject as the vegetation and
            // brush sets do, so its properties are initialised by hand before it joins the entity.
            m_pGround->PostInitializeProperties();
            EXPECT_TRUE(pGround->AddPropertySet(m_pGround));
            m_pGround->ReleaseReference();
            pGround->SetLocalNodeBoundary(bCBox(bCVector(-1.0e4f), bCVector(1.0e4f)));
            m_pContext->OnUpdateInternals();
            m_pRoot->UpdateAll(TSTrue);
            eCPrefetchAdmin::eSSceneTreeObject Object;
            Object.m_pEntity = pGround;
            // The sphere has to enclose the ground's whole box. The corner of a box of half size
            // 10000 lies about 17321 from the centre, so a radius of 20000 covers it.
            m_iLeaf          = Tree().Add(bCSphere(bCVector(0.0f), 2.0e4f), Object);
            Tree().ProcessRecomputeQueue();
            Tree().ProcessIntegrationQueue();

            m_pField = NewEntity("Field");
            m_pSet   = static_cast<eCVegetation_PS *>(eCVegetation_PS::CreateObject());
            ASSERT_TRUE(m_pField->AddPropertySet(m_pSet));
            m_pSet->ReleaseReference();
            m_pMeshA = m_pSet->CreateMesh();
            m_pMeshB = m_pSet->CreateMesh();
            ASSERT_TRUE(m_pMeshA && m_pMeshB);
            // Both meshes ask for a spacing of 5. The placement rule test relies on this when it
            // stands a plant of mesh B only 2 units from the new one.
            m_pMeshA->SetMinSpacing(5.0f);
            m_pMeshB->SetMinSpacing(5.0f);
            m_pBrushEntity = NewEntity("Brush");
            m_pBrush       = static_cast<eCVegetationBrush_PS *>(eCVegetationBrush_PS::CreateObject());
            ASSERT_TRUE(m_pBrushEntity->AddPropertySet(m_pBrush));
            m_pBrush->ReleaseReference();
            m_pBrush->Create();
            m_pBrush->SetCurrentVegetationPS(m_pSet);
            // Mesh A is the only ID in the brush's list, so what the brush plants is known in
            // advance. Mesh B gets into the field only when a test inserts it directly.
            m_pBrush->GetVegetationIDs().Add(m_pMeshA->GetMeshID());
        }
        void TearDown() override
        {
            // The leaf holds a bare pointer to the ground entity, so it has to leave the scene's
            // tree before the context is destroyed. Otherwise the shared tree would carry a
            // dangling entry into the next test.
            Tree().Remove(m_iLeaf);
            Tree().ProcessRecomputeQueue();
            m_pContext->Destroy();
            m_pContext->ReleaseReference();
            // The brush goes before the field because it still points at the field's vegetation
            // set. The null checks cover a SetUp that stopped early.
            if (m_pBrushEntity)
                m_pBrushEntity->ReleaseReference();
            if (m_pField)
                m_pField->ReleaseReference();
            DynamicTest::TearDown();
        }

        static eCPrefetchAdmin::eCSceneTree & Tree()
        {
            return eCSceneAdmin::GetInstance()->GetPrefetchAdmin().AccessSceneTree();
        }

        // Every entry of the field's grid.
        std::vector<eSVegetationNodeEntry> Planted() const
        {
            std::vector<eSVegetationNodeEntry>  arrOut;
            bTValArray<eCVegetation_GridNode *> arrNodes;
            // The radius of one million around the origin takes in every position the tests plant
            // at, the farthest being x 10000. The entries are copied, so the result stays valid
            // when a later stroke changes the grid.
            m_pSet->GetGrid()->CollectGridNodes(arrNodes, bCVector2(0.0f, 0.0f), 1.0e6f);
            for (TSI32 n = 0; n < arrNodes.GetCount(); ++n)
                for (TSI32 e = 0; e < arrNodes[n]->GetEntryCount(); ++e)
                    arrOut.push_back(arrNodes[n]->GetEntry(e));
            return arrOut;
        }

        eCEntityDynamicContext * m_pContext     = nullptr;
        eCDynamicEntity *        m_pRoot        = nullptr;
        PlaceGroundSet *         m_pGround      = nullptr;
        TSI32                    m_iLeaf        = -1;
        eCDynamicEntity *        m_pField       = nullptr;
        eCVegetation_PS *        m_pSet         = nullptr;
        eCVegetation_Mesh *      m_pMeshA       = nullptr;
        eCVegetation_Mesh *      m_pMeshB       = nullptr;
        eCDynamicEntity *        m_pBrushEntity = nullptr;
        eCVegetationBrush_PS *   m_pBrush       = nullptr;
    };

    // Measures on the ground plane only and leaves out the height, so points at different heights
    // compare by x and z alone. The result is squared, so callers have to square their limits too.
    TSF32 PlaceDistanceSq(bCVector const & a_vecA, bCVector const & a_vecB)
    {
        TSF32 const fDX = a_vecA.GetX() - a_vecB.GetX();
        TSF32 const fDZ = a_vecA.GetZ() - a_vecB.GetZ();
        return fDX * fDX + fDZ * fDZ;
    }
} // namespace

TEST(VegetationBrushPlaceCount, TheSpacingAndTheNumberOfRandomCandidates)
{
    struct SCase
    {
        // The size reaches from the centre to the edge, so the footprint is twice as wide: a size
        // of 300 covers 600 units.
        TSF32 m_fSize;
        TSF32 m_fDensity;
        TSF32 m_fSpacing;
        TSI32 m_iCount;
    } const arrCases[] = {
        {300.0f, 0.2f, 50.0f, 144},      // the defaults
        {300.0f, 2.0f, 10.0f, 3600},     // 10 / 2 is below 10
        {15.0f, 0.2f, 10.0f, 9},         // half the size, 7.5, is below 10
        {300.0f, 0.0f, 150.0f, 16},      // no density: half the size
        {1.0f, 0.2f, 10.0f, 1},          // a tiny footprint still makes one
        {1.0e6f, 1.0f, 10.0f, 1000000},  // capped
        {std::nanf(""), 0.2f, 10.0f, 1}, // a NaN size makes one, not a huge count
    };
    for (SCase const & Case : arrCases)
    {
        // The spacing is 10 / density, at most half the size but never below 10. For 300 and 0.2
        // that is 50, and the count is (600 / 50)² = 144. For 15 and 0.2, 50 is cut to 7.5 and
        // raised to 10, which gives (30 / 10)² = 9.
        TSF32 const fSpacing = eCVegetationBrush_PS::CalcSpacing(Case.m_fSize, Case.m_fDensity);
        EXPECT_EQ(fSpacing, Case.m_fSpacing) << Case.m_fSize << " " << Case.m_fDensity;
        EXPECT_EQ(eCVegetationBrush_PS::CalcCandidateCount(Case.m_fSize, fSpacing), Case.m_iCount)
            << Case.m_fSize << " " << Case.m_fDensity;
    }
}

TEST_F(VegetationBrushPlace, TheScatterKeepsWhatTheProbabilityAndTheSpacingAllow)
{
    m_pBrushEntity->SetWorldPosition(bCVector(1000.0f, 40.0f, -500.0f));
    m_pBrush->SetSize(100.0f);
    m_pBrush->SetProbabilityFunction(eEVegetationBrushProbabilityFunction_None);
    // Replaces the fixture's 5, so that no candidate is lost for standing too close and the count
    // below can be exact.
    m_pMeshA->SetMinSpacing(0.0f);
    // An ID whose slot holds no mesh is never chosen.
    m_pBrush->GetVegetationIDs().Add(eSVegetationMeshID(77, 0));

    // Rect, no probability, no spacing: every candidate of (200 / 50)².
    m_pBrush->SetShape(eEVegetationBrushShape_Rect);
    bTValArray<eSBrushEntry> arrEntries;
    m_pBrush->CalcDistribution(arrEntries);
    ASSERT_EQ(arrEntries.GetCount(), 16);
    for (TSI32 i = 0; i < arrEntries.GetCount(); ++i)
    {
        eSBrushEntry const & Entry = arrEntries[i];
        EXPECT_LE(std::fabs(Entry.m_vecPosition.GetX() - 1000.0f), 100.0f);
        EXPECT_LE(std::fabs(Entry.m_vecPosition.GetZ() + 500.0f), 100.0f);
        // The scatter alone does not look at the ground, which lies at y 0 here. Its entries keep
        // the brush's height and a normal that points down until the probe sets both.
        EXPECT_EQ(Entry.m_vecPosition.GetY(), 40.0f) << "the brush's height";
        EXPECT_EQ(Entry.m_vecNormal, bCVector(0.0f, -1.0f, 0.0f));
        // The list holds two IDs. If the one without a mesh were picked and its entry dropped,
        // some of the 16 would be missing, so the exact count above checks the choice as well.
        EXPECT_EQ(Entry.m_MeshID, m_pMeshA->GetMeshID());
        EXPECT_LE(Entry.m_Color.GetRed(), 1.0f);
        EXPECT_GE(Entry.m_Color.GetRed(), 0.6f) << "between salt and pepper";
    }

    // Circle: only what lies within the size; the shape's probability falls
    // to 0 at the edge, so fewer stay on average.
    m_pBrush->SetShape(eEVegetationBrushShape_Circle);
    m_pBrush->SetDensity(2.0f); // spacing 10: 400 candidates
    arrEntries.RemoveAll();
    m_pBrush->CalcDistribution(arrEntries);
    TSI32 const iCircle = arrEntries.GetCount();
    // A disc fills π / 4 of its square, so about 314 of the 400 candidates should stay. The bounds
    // are wide enough for the chance in the scatter.
    EXPECT_GT(iCircle, 200);
    EXPECT_LT(iCircle, 400);
    for (TSI32 i = 0; i < iCircle; ++i)
        EXPECT_LE(PlaceDistanceSq(arrEntries[i].m_vecPosition, bCVector(1000.0f, 0.0f, -500.0f)), 100.0f * 100.0f);
    m_pBrush->SetProbabilityFunction(eEVegetationBrushProbabilityFunction_Shape);
    TSI32 iShaped = 0;
    for (TSI32 iRun = 0; iRun < 4; ++iRun)
    {
        arrEntries.RemoveAll();
        m_pBrush->CalcDistribution(arrEntries);
        iShaped += arrEntries.GetCount();
    }
    // The mean of 1 - d / S over a disc is 1/3, so four runs should keep about 4 * 105 = 420
    // entries. The limit is twice that, about 837 for 314 entries, which leaves room for chance.
    EXPECT_LT(iShaped, 4 * iCircle * 2 / 3) << "1 - d / S keeps about a third of a disc";

    // The meshes' own spacing: no two entries closer than 30 + 30.
    m_pBrush->SetProbabilityFunction(eEVegetationBrushProbabilityFunction_None);
    m_pMeshA->SetMinSpacing(30.0f);
    arrEntries.RemoveAll();
    m_pBrush->CalcDistribution(arrEntries);
    // At least two entries are needed, or the loop over the pairs would pass without comparing
    // anything. The upper limit is generous: discs of radius 30 around points within 100 fit at
    // most (130 / 30)², about 18 times.
    EXPECT_GT(arrEntries.GetCount(), 1);
    EXPECT_LT(arrEntries.GetCount(), 40);
    for (TSI32 i = 0; i < arrEntries.GetCount(); ++i)
        for (TSI32 j = i + 1; j < arrEntries.GetCount(); ++j)
            EXPECT_GE(PlaceDistanceSq(arrEntries[i].m_vecPosition, arrEntries[j].m_vecPosition), 60.0f * 60.0f)
                << i << " " << j;

    // An unknown shape value adds nothing; no target adds nothing.
    m_pBrush->SetShape(static_cast<eEVegetationBrushShape>(7));
    arrEntries.RemoveAll();
    m_pBrush->CalcDistribution(arrEntries);
    EXPECT_EQ(arrEntries.GetCount(), 0);
    // The shape is valid again, so the missing target is the only reason left for an empty result.
    // The array is still empty from the call before.
    m_pBrush->SetShape(eEVegetationBrushShape_Circle);
    m_pBrush->SetCurrentVegetationPS(nullptr);
    m_pBrush->CalcDistribution(arrEntries);
    EXPECT_EQ(arrEntries.GetCount(), 0);
}

TEST_F(VegetationBrushPlace, SingleShapesAndSizeZeroMakeOneEntryAndTheUniformScatterIsFixedInTheWorld)
{
    m_pBrushEntity->SetWorldPosition(bCVector(12.0f, 3.0f, 45.0f));
    struct SCase
    {
        // The rows reach the single entry in three ways: by the shape itself, by a size of zero
        // and by a negative size, which counts like zero.
        eEVegetationBrushShape m_enuShape;
        TSF32                  m_fSize;
    } const arrCases[] = {
        {eEVegetationBrushShape_Single, 300.0f},
        {eEVegetationBrushShape_Circle, 0.0f},
        {eEVegetationBrushShape_Rect, -5.0f},
    };
    for (SCase const & Case : arrCases)
    {
        m_pBrush->SetShape(Case.m_enuShape);
        m_pBrush->SetSize(Case.m_fSize);
        // Even a probability of 0 keeps the single entry.
        m_pBrush->SetProbabilityFunction(eEVegetationBrushProbabilityFunction_LatticeNoise);
        m_pBrush->SetProbabilityNoiseModify(bCVector2(-5.0f, 0.0f));
        bTValArray<eSBrushEntry> arrEntries;
        m_pBrush->CalcDistribution(arrEntries);
        ASSERT_EQ(arrEntries.GetCount(), 1) << Case.m_fSize;
        EXPECT_EQ(arrEntries[0].m_vecPosition, bCVector(12.0f, 3.0f, 45.0f));
        EXPECT_EQ(arrEntries[0].m_MeshID, m_pMeshA->GetMeshID());
    }

    // The grid's points do not follow the seed.
    m_pBrush->SetShape(eEVegetationBrushShape_Rect);
    m_pBrush->SetSize(100.0f);
    // The loop above left the noise probability on, which would thin the points, so it is switched
    // off before the grid is compared.
    m_pBrush->SetProbabilityFunction(eEVegetationBrushProbabilityFunction_None);
    m_pBrush->SetUniformDistribution(true);
    std::vector<bCVector> arrFirst;
    for (TSI32 iSeed : {1, 99999})
    {
        m_pBrush->SetSeed(iSeed);
        bTValArray<eSBrushEntry> arrEntries;
        m_pBrush->CalcDistribution(arrEntries);
        // Besides ruling out a match between two empty lists, this keeps arrFirst filled after the
        // first round. An empty arrFirst is how the loop recognises that round.
        ASSERT_GT(arrEntries.GetCount(), 4);
        std::vector<bCVector> arrPoints;
        for (TSI32 i = 0; i < arrEntries.GetCount(); ++i)
            arrPoints.push_back(arrEntries[i].m_vecPosition);
        if (arrFirst.empty())
            arrFirst = arrPoints;
        else
            EXPECT_EQ(arrPoints, arrFirst);
    }
}

TEST_F(VegetationBrushPlace, TheProbeSetsEachEntryOnTheGroundAndDropsSteepMissingOrUnknownGround)
{
    struct SCase
    {
        char const * m_pcName;
        TSF32        m_fUp;     // the ground normal's up part (tilted along x)
        TSF32        m_fHeight; // the ground's height under the brush at y 50
        bool         m_bAlign;
        bool         m_bPrimitive;
        bool         m_bPlaced;
    } const arrCases[] = {
        {"flat", 1.0f, 0.0f, true, false, true},
        {"tilted, aligned", 0.5f, 0.0f, true, false, true},
        {"tilted, upright", 0.5f, 0.0f, false, false, true},
        {"up 0.2001 kept", 0.2001f, 0.0f, true, false, true},
        {"up 0.19 dropped", 0.19f, 0.0f, true, false, false},
        {"a wall", 0.0f, 0.0f, true, false, false},
        {"within the size below", 1.0f, -240.0f, true, false, true},
        {"beyond the size below", 1.0f, -260.0f, true, false, false},
        {"beyond the size above", 1.0f, 360.0f, true, false, false},
        {"no polygon", 1.0f, 0.0f, true, true, false},
    };
    m_pBrush->SetShape(eEVegetationBrushShape_Single);
    // With a single shape the size no longer spreads candidates, but it still sets the probe's
    // reach. From y 50 it runs from 350 down to -250, so ground at -240 is found while -260 and
    // 360 are out of reach.
    m_pBrush->SetSize(300.0f);
    m_pBrush->SetRandomRotation(0.0f);
    m_pBrush->SetColorFunction(eEVegetationBrushColorFunction_Random);
    m_pBrush->SetColorNoiseModify(bCVector2(0.0f, 0.0f)); // the salt, white
    // The brush has to be enabled before its entity moves, because moving the entity is what
    // plants in this test.
    m_pBrush->Enable(true);
    TSF32 fX = 0.0f;
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        // Each row gets a place of its own, so plants of earlier rows are too far off to block the
        // new one and its x identifies it. The tenth row ends at x 10000, still within the
        // ground's box.
        fX += 1000.0f;
        // Keeps the normal at unit length: an up part of 0.5 needs a side part of about 0.866. The
        // up part is then the value the steepness limit sees, with 0.2001 kept and 0.19 dropped.
        TSF32 const    fSide = std::sqrt(1.0f - Case.m_fUp * Case.m_fUp);
        bCVector const vecNormal(fSide, Case.m_fUp, 0.0f);
        m_pGround->m_vecNormal  = vecNormal;
        m_pGround->m_vecPoint   = bCVector(fX, Case.m_fHeight, 0.0f);
        m_pGround->m_bPrimitive = Case.m_bPrimitive;
        m_pBrush->SetAlignRotation(Case.m_bAlign);
        std::size_t const nBefore = Planted().size();
        // This move is the stroke, so the ground, the alignment and the count before it all have
        // to be set by now.
        m_pBrushEntity->SetWorldPosition(bCVector(fX, 50.0f, 0.0f));
        std::vector<eSVegetationNodeEntry> const arrPlanted = Planted();
        ASSERT_EQ(arrPlanted.size(), nBefore + (Case.m_bPlaced ? 1u : 0u));
        if (!Case.m_bPlaced)
            continue;
        eSVegetationNodeEntry const * pNew = nullptr;
        // The exact comparison works because a single entry keeps the brush's x, and multiples of
        // 1000 are exact as floats. The pointer refers into arrPlanted, which lives until the end
        // of this round.
        for (eSVegetationNodeEntry const & Entry : arrPlanted)
            if (Entry.m_arrPosition[0] == fX)
                pNew = &Entry;
        ASSERT_NE(pNew, nullptr);
        // The ground's point lies straight under the brush, so the height is m_fHeight however the
        // plane is tilted. It comes from a computed hit and so gets a tolerance, unlike x and z.
        EXPECT_NEAR(pNew->m_arrPosition[1], Case.m_fHeight, 1.0e-3f);
        EXPECT_EQ(pNew->m_arrPosition[2], 0.0f);
        EXPECT_EQ(pNew->m_MeshID, m_pMeshA->GetMeshID());
        EXPECT_EQ(pNew->m_u32Color, 0xFFFFFFFFu);
        for (TSF32 fScale : pNew->m_arrScale)
        {
            EXPECT_GE(fScale, 0.8f);
            EXPECT_LE(fScale, 1.2f);
        }
        // The plant's up axis is the ground normal when aligned, else up;
        // the roll about it changes nothing there.
        bCQuaternion const quat(pNew->m_arrRotation[0], pNew->m_arrRotation[1], pNew->m_arrRotation[2],
                                pNew->m_arrRotation[3]);
        // Only the up axis is compared, as a turn about it leaves it in place. For the aligned
        // tilted row it should be (0.866, 0.5, 0), and for the upright one (0, 1, 0).
        bCVector const     vecUp   = bCMatrix3(quat).GetYAxis();
        bCVector const     vecWant = Case.m_bAlign ? vecNormal : bCVector(0.0f, 1.0f, 0.0f);
        EXPECT_NEAR(vecUp.GetX(), vecWant.GetX(), 1.0e-4f);
        EXPECT_NEAR(vecUp.GetY(), vecWant.GetY(), 1.0e-4f);
        EXPECT_NEAR(vecUp.GetZ(), vecWant.GetZ(), 1.0e-4f);
    }
}

TEST_F(VegetationBrushPlace, TheInsertionFollowsThePlacementRule)
{
    // A plant of mesh B stands where the brush places one of mesh A.
    struct SCase
    {
        // The old plant is of another mesh and too close. The first rule ignores other meshes and
        // keeps both plants, the second gives up the new one, and the third removes the old one to
        // make room.
        eEVegetationBrushPlace m_enuPlacement;
        bool                   m_bNewPlaced;
        bool                   m_bOldStays;
    } const arrCases[] = {
        {eEVegetationBrushPlace_DistanceSelf, true, true},
        {eEVegetationBrushPlace_DistanceOther, false, true},
        {eEVegetationBrushPlace_RemoveOther, true, false},
    };
    m_pBrush->SetShape(eEVegetationBrushShape_Single);
    m_pBrush->Enable(true);
    TSF32 fX = 0.0f;
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(static_cast<TSI32>(Case.m_enuPlacement));
        fX += 1000.0f;
        eSVegetationNodeEntry Old{};
        Old.m_MeshID         = m_pMeshB->GetMeshID();
        // Two units away is well inside the spacing of 5, yet far enough for the two plants to be
        // told apart by x.
        Old.m_arrPosition[0] = fX + 2.0f;
        // The entry starts out all zero, so it needs a rotation of unit length and a scale other
        // than zero before it can stand for a real plant.
        Old.m_arrRotation[3] = 1.0f;
        Old.m_arrScale[0]    = 1.0f;
        Old.m_arrScale[1]    = 1.0f;
        // Goes straight into the grid and not through the brush, so the old plant is there before
        // the rule under test is applied.
        ASSERT_TRUE(m_pSet->GetGrid()->InsertEntry(Old));
        m_pBrush->SetPlacement(Case.m_enuPlacement);
        m_pBrushEntity->SetWorldPosition(bCVector(fX, 10.0f, 0.0f));
        bool bNew = false, bOld = false;
        for (eSVegetationNodeEntry const & Entry : Planted())
        {
            // Position and mesh both have to match, so a plant of the wrong kind at the right
            // place does not count.
            bNew = bNew || (Entry.m_arrPosition[0] == fX && Entry.m_MeshID == m_pMeshA->GetMeshID());
            bOld = bOld || (Entry.m_arrPosition[0] == fX + 2.0f && Entry.m_MeshID == m_pMeshB->GetMeshID());
        }
        EXPECT_EQ(bNew, Case.m_bNewPlaced);
        EXPECT_EQ(bOld, Case.m_bOldStays);
    }
}
