#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/components/visibility/ts_beamtree.h"

namespace
{
    // A view-projection whose volume is the box -10 s <= x, y <= 10 s,
    // -100 s <= z <= 100 s (row vectors: clip = p M).
    bCMatrix BoxViewProjection(TSF32 a_fScale = 1.0f)
    {
        bCMatrix M;
        M.SetIdentity();
        M(0, 0) = 0.1f / a_fScale;
        M(1, 1) = 0.1f / a_fScale;
        M(2, 2) = 0.01f / a_fScale;
        return M;
    }

    bCBox Box(TSF32 a_fX0, TSF32 a_fY0, TSF32 a_fZ0, TSF32 a_fX1, TSF32 a_fY1, TSF32 a_fZ1)
    {
        return bCBox(bCVector(a_fX0, a_fY0, a_fZ0), bCVector(a_fX1, a_fY1, a_fZ1));
    }

    bCVector const  g_vecEye(0, 0, -50);
    bCVector4 const g_vecZProjection(0, 0, 1, 50); // depth from the eye along +z

    // A quad in z = 0 around the axis; wound so that its edge planes face
    // out of the beam (occluders) or into it (a_bWindow).
    void Quad(TSF32 a_fX0, TSF32 a_fY0, TSF32 a_fX1, TSF32 a_fY1, TSBool a_bWindow, bCVector (&a_arrOut)[4])
    {
        bCVector const aCorners[4] = {bCVector(a_fX0, a_fY0, 0), bCVector(a_fX0, a_fY1, 0), bCVector(a_fX1, a_fY1, 0),
                                      bCVector(a_fX1, a_fY0, 0)};
        for (TSI32 i = 0; i < 4; ++i)
            a_arrOut[i] = aCorners[a_bWindow ? (4 - i) % 4 : i];
    }
} // namespace

TEST(BeamTree, AnEmptyTreeCullsEverything)
{
    eCBeamTree Tree;
    EXPECT_TRUE(Tree.IsEmpty());
    EXPECT_EQ(Tree.Cull(Box(-1, -1, -1, 1, 1, 1)), eCBeamTree::eECull_Outside);
    EXPECT_EQ(Tree.Cull(bCSphere(bCVector(0, 0, 0), 1)), eCBeamTree::eECull_Outside);
    EXPECT_FALSE(Tree.Cull(bCVector(0, 0, 0)));
    bCVector       aQuad[4];
    eSOccluderPoly aOut[4];
    Quad(-1, -1, 1, 1, TSFalse, aQuad);
    EXPECT_EQ(Tree.Clip(aQuad, 4, aOut, 4, g_vecEye, TSFalse), 0);
    EXPECT_EQ(Tree.GetDistanceToNearPlane(Box(0, 0, 0, 1, 1, 1)), 0.0f);
}

TEST(BeamTree, TheFrustumTreeAnswersInsideOutsideAndPartlyWithTouchingRules)
{
    eCBeamTree Tree;
    Tree.Init(BoxViewProjection(), TSFalse);
    EXPECT_EQ(Tree.GetPlaneCount(), 6);
    EXPECT_TRUE(Tree.IsValid());
    // The near plane comes first: z >= -100.
    EXPECT_NEAR(Tree.GetPlane(0).m_Plane.GetNormal().GetZ(), 1.0f, 1e-5f);
    EXPECT_NEAR(Tree.GetDistanceToNearPlane(Box(0, 0, -100, 1, 1, -90)), 10.0f, 1e-3f);
    struct SCase
    {
        char const *       m_pcName;
        bCBox              m_Box;
        eCBeamTree::eECull m_enuBox;
    };
    SCase const aCases[] = {
        {"inside", Box(-1, -1, -1, 1, 1, 1), eCBeamTree::eECull_Inside},
        {"outside", Box(20, -1, -1, 30, 1, 1), eCBeamTree::eECull_Outside},
        {"straddling", Box(5, -1, -1, 15, 1, 1), eCBeamTree::eECull_Partial},
        {"touching from inside", Box(0, -1, -1, 10, 1, 1), eCBeamTree::eECull_Inside},
        {"touching from outside", Box(10, -1, -1, 15, 1, 1), eCBeamTree::eECull_Outside},
        {"behind the near plane", Box(-1, -1, -300, 1, 1, -200), eCBeamTree::eECull_Outside},
    };
    for (SCase const & Case : aCases)
        EXPECT_EQ(Tree.Cull(Case.m_Box), Case.m_enuBox) << Case.m_pcName;
    // A sphere touching a plane is on both sides.
    EXPECT_EQ(Tree.Cull(bCSphere(bCVector(15, 0, 0), 5)), eCBeamTree::eECull_Partial);
    EXPECT_EQ(Tree.Cull(bCSphere(bCVector(0, 0, 0), 5)), eCBeamTree::eECull_Inside);
    EXPECT_EQ(Tree.Cull(bCSphere(bCVector(30, 0, 0), 5)), eCBeamTree::eECull_Outside);
    EXPECT_TRUE(Tree.Cull(bCVector(10, 0, 0)));
    EXPECT_FALSE(Tree.Cull(bCVector(10.5f, 0, 0)));

    // With portal culling the near plane is left out.
    Tree.Init(BoxViewProjection(), TSTrue);
    EXPECT_EQ(Tree.GetPlaneCount(), 5);
    EXPECT_NEAR(Tree.GetPlane(0).m_Plane.GetNormal().GetZ(), -1.0f, 1e-5f);
    EXPECT_EQ(Tree.Cull(Box(-1, -1, -300, 1, 1, -200)), eCBeamTree::eECull_Inside);
}

namespace
{
    // Boxes inside a_Box from the lattice of its Min, middle and Max on
    // each axis: every pair of low and high coordinate, boxes without
    // extent and points among them.
    std::vector<bCBox> BoxesInside(bCBox const & a_Box)
    {
        std::vector<bCBox> arrOut;
        TSF32              aafAt[3][3];
        for (TSI32 i = 0; i < 3; ++i)
        {
            aafAt[i][0] = a_Box.GetMin()[i];
            aafAt[i][1] = 0.5f * (a_Box.GetMin()[i] + a_Box.GetMax()[i]);
            aafAt[i][2] = a_Box.GetMax()[i];
        }
        TSI32 const aaiPairs[6][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}};
        for (auto const & X : aaiPairs)
            for (auto const & Y : aaiPairs)
                for (auto const & Z : aaiPairs)
                    arrOut.push_back(Box(aafAt[0][X[0]], aafAt[1][Y[0]], aafAt[2][Z[0]], aafAt[0][X[1]], aafAt[1][Y[1]],
                                         aafAt[2][Z[1]]));
        return arrOut;
    }
} // namespace

// A box wholly on one side of every plane its walk reaches answers for
// every box inside it; a box that crosses a plane, or touches one with a
// face, does not: a box inside it that lies flat in the plane walks
// otherwise.
TEST(BeamTree, ABoxOnOneSideOfEveryPlaneAnswersForEveryBoxInsideIt)
{
    eCBeamTree Frustum;
    Frustum.Init(BoxViewProjection(), TSFalse);
    eCBeamTree Shadowed;
    Shadowed.Init(BoxViewProjection(), TSFalse);
    bCVector aQuad[4];
    Quad(-2, -2, 2, 2, TSFalse, aQuad);
    Shadowed.AddPoly(aQuad, 4, bCVector(0, 0, -1), g_vecEye, g_vecZProjection, TSFalse, nullptr, TSFalse);
    struct SCase
    {
        char const *       m_pcName;
        eCBeamTree const * m_pTree;
        bCBox              m_Box;
        bool               m_bAnswers;
        eCBeamTree::eECull m_enuCull; // when it answers
    };
    SCase const aCases[] = {
        {"inside", &Frustum, Box(-1, -1, -1, 1, 1, 1), true, eCBeamTree::eECull_Inside},
        {"beyond a side", &Frustum, Box(20, -1, -1, 30, 1, 1), true, eCBeamTree::eECull_Outside},
        {"behind the near plane", &Frustum, Box(-1, -1, -300, 1, 1, -200), true, eCBeamTree::eECull_Outside},
        {"straddling", &Frustum, Box(5, -1, -1, 15, 1, 1), false, eCBeamTree::eECull_Partial},
        {"touching from inside", &Frustum, Box(0, -1, -1, 10, 1, 1), false, eCBeamTree::eECull_Inside},
        {"touching from outside", &Frustum, Box(10, -1, -1, 15, 1, 1), false, eCBeamTree::eECull_Outside},
        {"in the shadow", &Shadowed, Box(-1, -1, 10, 1, 1, 11), true, eCBeamTree::eECull_Outside},
        {"across the shadow's edge", &Shadowed, Box(1, -1, 10, 4, 1, 11), false, eCBeamTree::eECull_Partial},
        {"between eye and occluder", &Shadowed, Box(-1, -1, -10, 1, 1, -9), true, eCBeamTree::eECull_Partial},
    };
    for (SCase const & Case : aCases)
    {
        eCBeamTree::eECull enuCull = eCBeamTree::eECull_Partial;
        ASSERT_EQ(Case.m_pTree->CullOneSided(Case.m_Box, enuCull), Case.m_bAnswers) << Case.m_pcName;
        EXPECT_EQ(Case.m_pTree->Cull(Case.m_Box), Case.m_enuCull) << Case.m_pcName;
        if (!Case.m_bAnswers)
            continue;
        EXPECT_EQ(enuCull, Case.m_enuCull) << Case.m_pcName;
        for (bCBox const & Inside : BoxesInside(Case.m_Box))
            EXPECT_EQ(Case.m_pTree->Cull(Inside), enuCull) << Case.m_pcName;
    }
    // Why a touching box cannot answer: the face in the plane x = 10, a box
    // inside the one touching from outside, is not outside.
    EXPECT_NE(Frustum.Cull(Box(10, -1, -1, 10, 1, 1)), eCBeamTree::eECull_Outside);
    // The empty tree culls every box, and says so for all inside.
    eCBeamTree         Empty;
    eCBeamTree::eECull enuEmpty = eCBeamTree::eECull_Inside;
    EXPECT_TRUE(Empty.CullOneSided(Box(-1, -1, -1, 1, 1, 1), enuEmpty));
    EXPECT_EQ(enuEmpty, eCBeamTree::eECull_Outside);
}

TEST(BeamTree, AnOccluderRemovesItsShadowOnlyBehindIt)
{
    eCBeamTree Tree;
    Tree.Init(BoxViewProjection(), TSFalse);
    bCVector aQuad[4];
    Quad(-2, -2, 2, 2, TSFalse, aQuad);
    Tree.AddPoly(aQuad, 4, bCVector(0, 0, -1), g_vecEye, g_vecZProjection, TSFalse, nullptr, TSFalse);
    EXPECT_GT(Tree.GetPlaneCount(), 6);
    struct SCase
    {
        char const *       m_pcName;
        bCBox              m_Box;
        eCBeamTree::eECull m_enuCull;
    };
    SCase const aCases[] = {
        {"in the shadow", Box(-1, -1, 10, 1, 1, 11), eCBeamTree::eECull_Outside},
        // Visible, but behind the plane of the shadow's far edge: a box
        // that reaches the negative side of any node is at best partly
        // inside.
        {"beside the shadow", Box(5, -1, 10, 6, 1, 11), eCBeamTree::eECull_Partial},
        {"across the shadow's edge", Box(1, -1, 10, 4, 1, 11), eCBeamTree::eECull_Partial},
        {"between eye and occluder", Box(-1, -1, -10, 1, 1, -9), eCBeamTree::eECull_Partial},
        {"off to the side, before the shadow's planes", Box(-9, 8, -99, -8, 9, -98), eCBeamTree::eECull_Inside},
    };
    for (SCase const & Case : aCases)
        EXPECT_EQ(Tree.Cull(Case.m_Box), Case.m_enuCull) << Case.m_pcName;
    EXPECT_FALSE(Tree.Cull(bCVector(0, 0, 20)));
    EXPECT_TRUE(Tree.Cull(bCVector(0, 0, -20)));

    // Clipping a polygon behind the occluder: nothing reaches an IN leaf,
    // all of it an OUT leaf.
    bCVector aBehind[4];
    Quad(-1, -1, 1, 1, TSFalse, aBehind);
    for (bCVector & vecCorner : aBehind)
        vecCorner.SetZ(20);
    eSOccluderPoly aOut[8];
    EXPECT_EQ(Tree.Clip(aBehind, 4, aOut, 8, g_vecEye, TSFalse), 0);
    EXPECT_GE(Tree.Clip(aBehind, 4, aOut, 8, g_vecEye, TSTrue), 1);
}

TEST(BeamTree, APortalSeenThroughTheVolumeBecomesTheTargetsVolume)
{
    eCBeamTree Tree;
    Tree.Init(BoxViewProjection(), TSTrue);
    bCVector aPortal[4];
    // Half of the portal lies beyond x = 10, outside the current volume.
    Quad(5, -2, 15, 2, TSTrue, aPortal);
    eCBeamTree Target;
    Tree.AddPoly(aPortal, 4, bCVector(0, 0, 1), g_vecEye, g_vecZProjection, TSFalse, &Target, TSTrue);
    EXPECT_FALSE(Target.IsEmpty());
    EXPECT_TRUE(Target.Cull(bCVector(7, 0, 1)));
    EXPECT_FALSE(Target.Cull(bCVector(12, 0, 1))); // the part outside was not seen
    EXPECT_FALSE(Target.Cull(bCVector(7, 0, -1))); // before the portal
    EXPECT_FALSE(Target.Cull(bCVector(0, 0, 10))); // beside it
    EXPECT_EQ(Target.Cull(Box(6, -1, 1, 8, 1, 2)), eCBeamTree::eECull_Inside);
    // The source tree is unchanged by a targeted insertion.
    EXPECT_EQ(Tree.GetPlaneCount(), 5);
}

TEST(BeamTree, APolygonOnANodePlaneIsDroppedAndAFullPoolStopsTheInsertion)
{
    eCBeamTree Tree;
    Tree.Init(BoxViewProjection(), TSFalse);
    TSU32 const u32Nodes = Tree.GetNodeCount();
    // Within 1.0 of the far plane z = 100 on every corner.
    bCVector aOnPlane[4];
    Quad(-2, -2, 2, 2, TSFalse, aOnPlane);
    for (bCVector & vecCorner : aOnPlane)
        vecCorner.SetZ(99.5f);
    Tree.AddPoly(aOnPlane, 4, bCVector(0, 0, -1), g_vecEye, g_vecZProjection, TSFalse, nullptr, TSFalse);
    EXPECT_EQ(Tree.GetNodeCount(), u32Nodes);

    // A grid of occluders: the pool runs out, the tree stays sound, the
    // first shadow stays and what lies away from the occluders stays
    // visible.
    Tree.Init(BoxViewProjection(10.0f), TSFalse);
    for (TSI32 i = 0; i < 100; ++i)
    {
        bCVector    aQuad[4];
        TSF32 const fX = -30.0f + 6.0f * static_cast<TSF32>(i % 10);
        TSF32 const fY = -30.0f + 6.0f * static_cast<TSF32>(i / 10);
        Quad(fX, fY, fX + 3.0f, fY + 3.0f, TSFalse, aQuad);
        Tree.AddPoly(aQuad, 4, bCVector(0, 0, -1), g_vecEye, g_vecZProjection, TSFalse, nullptr, TSFalse);
    }
    EXPECT_EQ(Tree.GetNodeCount(), static_cast<TSU32>(eCBeamTree::ms_iPoolSize));
    bCBox const Shadowed = Box(-29, -29, 1, -28.5f, -28.5f, 2);
    bCBox const Away     = Box(-10, 60, 10, 10, 70, 11);
    EXPECT_EQ(Tree.Cull(Shadowed), eCBeamTree::eECull_Outside);
    EXPECT_NE(Tree.Cull(Away), eCBeamTree::eECull_Outside);
    EXPECT_TRUE(Tree.Cull(bCVector(0, 65, 10)));

    // A copy answers the same and owns its nodes.
    eCBeamTree Copy(Tree);
    EXPECT_EQ(Copy.Cull(Shadowed), eCBeamTree::eECull_Outside);
    EXPECT_EQ(Copy.Cull(Away), Tree.Cull(Away));
    EXPECT_EQ(Copy.Cull(Box(2000, 5, 10, 2001, 6, 11)), eCBeamTree::eECull_Outside);
    Tree.Clear();
    EXPECT_TRUE(Tree.IsEmpty());
    EXPECT_FALSE(Copy.IsEmpty());
    EXPECT_TRUE(Copy.Cull(bCVector(0, 65, 10)));
}

TEST(BeamTree, AFrustumSweptAlongALightKeepsThePlanesFacingTheLight)
{
    bCFrustum const Frustum(Box(-10, -10, -10, 10, 10, 10));
    eCBeamTree      Tree;
    Tree.Init(Frustum, bCVector(0, 0, 1));
    // The plane z <= 10 and the four silhouette planes of its edges.
    EXPECT_EQ(Tree.GetPlaneCount(), 5);
    EXPECT_TRUE(Tree.Cull(bCVector(0, 0, 0)));
    EXPECT_TRUE(Tree.Cull(bCVector(0, 0, -500))); // towards the light
    EXPECT_FALSE(Tree.Cull(bCVector(0, 0, 20)));
    EXPECT_FALSE(Tree.Cull(bCVector(20, 0, -500)));
}

TEST(FrustumEx, CullsAndClipsAgainstItsPlanes)
{
    eCFrustumEx Empty;
    EXPECT_FALSE(Empty.Cull(bCVector(0, 0, 0)));
    EXPECT_EQ(Empty.Cull(bCSphere(bCVector(0, 0, 0), 1)), eCFrustumEx::eECull_Outside);
    EXPECT_EQ(Empty.Cull(Box(0, 0, 0, 1, 1, 1)), eCFrustumEx::eECull_Outside);
    eCFrustumEx::eSPoly Triangle, Out;
    Triangle.m_arrVertices[0] = bCVector(-1, -1, 0);
    Triangle.m_arrVertices[1] = bCVector(20, -1, 0);
    Triangle.m_arrVertices[2] = bCVector(-1, 20, 0);
    Triangle.m_iCount         = 3;
    EXPECT_FALSE(Empty.Clip(Triangle, Out));

    eCFrustumEx Volume;
    Volume.SetFrustum(bCFrustum(Box(-10, -10, -10, 10, 10, 10)));
    EXPECT_EQ(Volume.GetPlaneCount(), 6);
    EXPECT_TRUE(Volume.Cull(bCVector(10, 0, 0)));
    EXPECT_FALSE(Volume.Cull(bCVector(11, 0, 0)));
    EXPECT_EQ(Volume.Cull(bCSphere(bCVector(0, 0, 0), 2)), eCFrustumEx::eECull_Inside);
    EXPECT_EQ(Volume.Cull(bCSphere(bCVector(10, 0, 0), 2)), eCFrustumEx::eECull_Partial);
    EXPECT_EQ(Volume.Cull(bCSphere(bCVector(13, 0, 0), 2)), eCFrustumEx::eECull_Outside);
    EXPECT_EQ(Volume.Cull(Box(-1, -1, -1, 1, 1, 1)), eCFrustumEx::eECull_Inside);
    EXPECT_EQ(Volume.Cull(Box(5, -1, -1, 15, 1, 1)), eCFrustumEx::eECull_Partial);
    EXPECT_EQ(Volume.Cull(Box(15, -1, -1, 20, 1, 1)), eCFrustumEx::eECull_Outside);

    // The triangle clipped by x <= 10 and y <= 10: its long side cuts the
    // corner (10, 10), leaving a pentagon.
    ASSERT_TRUE(Volume.Clip(Triangle, Out));
    EXPECT_EQ(Out.m_iCount, 5);
    for (TSI32 i = 0; i < Out.m_iCount; ++i)
    {
        EXPECT_LE(Out.m_arrVertices[i].GetX(), 10.0f + 1e-4f) << i;
        EXPECT_LE(Out.m_arrVertices[i].GetY(), 10.0f + 1e-4f) << i;
    }
    // Nothing left: false and the output untouched.
    eCFrustumEx::eSPoly Far = Triangle;
    for (TSI32 i = 0; i < 3; ++i)
        Far.m_arrVertices[i].SetZ(50);
    EXPECT_FALSE(Volume.Clip(Far, Out));
    EXPECT_EQ(Out.m_iCount, 5);

    // A beam through a square seen from an eye.
    bCVector aSquare[4];
    Quad(-2, -2, 2, 2, TSTrue, aSquare);
    eCFrustumEx Beam;
    Beam.SetFrustum(aSquare, 4, bCVector(0, 0, 1), g_vecEye, TSFalse);
    EXPECT_EQ(Beam.GetPlaneCount(), 5);
    EXPECT_EQ(Beam.Cull(bCVector(0, 0, 10)), !Beam.Cull(bCVector(0, 0, -10)));
    eCFrustumEx Flipped;
    Flipped.SetFrustum(aSquare, 4, bCVector(0, 0, 1), g_vecEye, TSTrue);
    EXPECT_NE(Beam.Cull(bCVector(0, 0, 10)), Flipped.Cull(bCVector(0, 0, 10)));
}

TEST(FrustumEx, AClipThatWouldNeedMoreThanNineCornersKeepsThePolygonWhole)
{
    eCFrustumEx::eSPoly Nonagon, Out;
    for (TSI32 i = 0; i < 9; ++i)
    {
        TSF32 const fAngle       = 6.2831853f * static_cast<TSF32>(i) / 9.0f;
        Nonagon.m_arrVertices[i] = bCVector(10.0f * std::cos(fAngle), 10.0f * std::sin(fAngle), 0);
        Nonagon.m_iCount         = i + 1;
    }
    // Cuts off corner 0 only: ten corners would remain.
    eCFrustumEx::ClipToPlane(Nonagon, bCPlane(-1, 0, 0, 9.0f), Out);
    EXPECT_EQ(Out.m_iCount, 9);
    EXPECT_EQ(Out.m_arrVertices[0].GetX(), Nonagon.m_arrVertices[0].GetX());
    // A cut that removes more keeps within the limit.
    eCFrustumEx::ClipToPlane(Nonagon, bCPlane(-1, 0, 0, 0.0f), Out);
    EXPECT_GE(Out.m_iCount, 3);
    EXPECT_LE(Out.m_iCount, 9);
    for (TSI32 i = 0; i < Out.m_iCount; ++i)
        EXPECT_LE(Out.m_arrVertices[i].GetX(), 1e-4f);
}
