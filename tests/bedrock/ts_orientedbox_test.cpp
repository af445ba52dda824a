// The oriented box: value, numbering tables, fits, merging, transformation,
// stream form, and its containment and intersection tests.

#include "bedrock/math/ts_orientedbox.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_triangle.h"
#include "ts_mathcheck.h"

using mathcheck::ExpectNear;

namespace
{
    // With no orientation given the box is axis-aligned. Center, extent and orientation are all
    // set here, so no test depends on what the default constructor leaves in them.
    bCOrientedBox MakeBox(bCVector const & a_vecCenter, bCVector const & a_vecExtent,
                          bCMatrix3 const & a_matOrientation = bCMatrix3::GetIdentity())
    {
        bCOrientedBox Box;
        Box.SetCenter(a_vecCenter);
        Box.SetExtent(a_vecExtent);
        Box.SetOrientation(a_matOrientation);
        return Box;
    }

    // The angle is in radians, as callers pass multiples of kPi. Points are row vectors
    // throughout, written vecPoint * matrix, so the rows of the result are the images of the x, y
    // and z axes.
    bCMatrix3 RotationY(TSF32 a_fAngle)
    {
        bCMatrix3 matResult;
        matResult.SetToRotationAxisY(a_fAngle);
        return matResult;
    }

    bCMatrix3 RotationX(TSF32 a_fAngle)
    {
        bCMatrix3 matResult;
        matResult.SetToRotationAxisX(a_fAngle);
        return matResult;
    }

    bCMatrix3 RotationZ(TSF32 a_fAngle)
    {
        bCMatrix3 matResult;
        matResult.SetToRotationAxisZ(a_fAngle);
        return matResult;
    }

    // Compares the dot product of every pair of rows with the identity matrix, so unit length and
    // perpendicularity are checked together. Handedness is not covered: a mirrored set of axes
    // passes as well.
    void ExpectOrthonormal(bCMatrix3 const & a_matAxes, TSF32 a_fTolerance = 1e-5f)
    {
        for (TSI32 i = 0; i < 3; ++i)
            for (TSI32 j = 0; j < 3; ++j)
                EXPECT_NEAR(i == j ? 1.0f : 0.0f, a_matAxes.GetRow(i).GetDotProduct(a_matAxes.GetRow(j)), a_fTolerance)
                    << "rows " << i << ", " << j;
    }

    // Contains with a little room for the rounding of a fit.
    void ExpectHoldsAll(bCOrientedBox const & a_Box, std::vector<bCVector> const & a_arrPoints, TSF32 a_fSlack)
    {
        // Works on a copy because the caller's box is const. The slack is added to the half
        // extents, so it is an absolute distance by which each face moves outward, not a fraction
        // of the size.
        bCOrientedBox Grown = a_Box;
        Grown.AccessExtent() += bCVector(a_fSlack);
        for (bCVector const & vecPoint : a_arrPoints)
            EXPECT_TRUE(Grown.Contains(vecPoint))
                << vecPoint.GetX() << " " << vecPoint.GetY() << " " << vecPoint.GetZ();
    }

    // The spread is applied along x, y and z before the turn and the offset, so a_vecSpread holds
    // the half sizes of the cloud in its own frame and the rows of a_matTurn are that frame's
    // axes. The cloud is filled uniformly, so a fit comes out close to those half sizes rather
    // than exactly on them. A fixed seed gives the same points again on the next run.
    std::vector<bCVector> RandomCloud(TSI32 a_iCount, bCVector const & a_vecSpread, bCMatrix3 const & a_matTurn,
                                      bCVector const & a_vecOffset, unsigned a_uSeed)
    {
        std::mt19937                          Engine(a_uSeed);
        std::uniform_real_distribution<TSF32> Unit(-1.0f, 1.0f);
        std::vector<bCVector>                 arrPoints;
        for (TSI32 i = 0; i < a_iCount; ++i)
        {
            bCVector vecPoint(Unit(Engine) * a_vecSpread.GetX(), Unit(Engine) * a_vecSpread.GetY(),
                              Unit(Engine) * a_vecSpread.GetZ());
            arrPoints.push_back(vecPoint * a_matTurn + a_vecOffset);
        }
        return arrPoints;
    }
} // namespace

// --- value -----------------------------------------------------------------

TEST(OrientedBox, InvalidMarkerAndValidity)
{
    // The center is set to distinct values so that the checks after Invalidate can show that it is
    // left alone.
    bCOrientedBox Box = MakeBox(bCVector(1, 2, 3), bCVector(0, 0, 0));
    EXPECT_TRUE(Box.IsValid()); // an extent of exactly 0 is valid
    Box.Invalidate();
    EXPECT_FALSE(Box.IsValid());
    // Compared as raw bits, which pins the exact marker written into all three extents and not
    // merely some negative number.
    for (TSI32 i = 0; i < 3; ++i)
        EXPECT_EQ(0xFF7FFFFFu, std::bit_cast<TSU32>(Box.GetExtent()[i]));
    EXPECT_EQ(bCVector(1, 2, 3), Box.GetCenter());
    EXPECT_TRUE(Box.GetOrientation().IsIdentity());

    // One negative component is enough to make the box invalid, even when the other two are
    // positive. The new extent also replaces the marker, so the result comes from the sign of
    // -0.001 and not from the earlier Invalidate.
    Box.SetExtent(bCVector(1, -0.001f, 1));
    EXPECT_FALSE(Box.IsValid());
}

// Changes one field at a time and restores the copy from Box in between, so each inequality has a
// single cause. A comparison that skipped a field would fail at exactly one of the three steps.
TEST(OrientedBox, EqualityComparesAllThreeFields)
{
    bCOrientedBox const Box = MakeBox(bCVector(1, 2, 3), bCVector(4, 5, 6), RotationY(0.3f));
    bCOrientedBox       Other(Box);
    EXPECT_TRUE(Box == Other);
    // Row 2 of a rotation about Y has no y component, so this entry goes from 0 to 0.5, far beyond
    // any rounding.
    Other.AccessAxis(2)[1] += 0.5f;
    EXPECT_TRUE(Box != Other);
    Other                   = Box;
    Other.AccessExtent()[0] = 4.5f;
    EXPECT_FALSE(Box.IsEqual(Other));
    Other                   = Box;
    Other.AccessCenter()[2] = -3.0f;
    EXPECT_FALSE(Box == Other);
}

TEST(OrientedBox, CreateReadsTheBoxInTheRotatedFrame)
{
    // From min (1, 2, 3) and max (3, 6, 5) follow the half sizes (1, 2, 1) and the middle (2, 4,
    // 4). The extent is taken over unchanged, while the middle is multiplied by the matrix,
    // because the source coordinates are read as coordinates in the turned frame.
    bCBox const         Source(bCVector(1, 2, 3), bCVector(3, 6, 5));
    bCMatrix3 const     matTurn = RotationY(0.7f);
    bCOrientedBox const Box(Source, matTurn);
    EXPECT_EQ(bCVector(1, 2, 1), Box.GetExtent());
    EXPECT_EQ(matTurn, Box.GetOrientation());
    // The corners tested next lie exactly on the surface, so after rounding they may fall slightly
    // outside. The check relies on the small tolerance of Contains, which PointToleranceTable pins
    // down.
    ExpectNear(bCVector(2, 4, 4) * matTurn, Box.GetCenter());
    // Every corner of the source box, carried by the same matrix, is a vertex.
    for (TSI32 k = 0; k < 8; ++k)
        EXPECT_TRUE(Box.Contains(Source.GetVertex(k) * matTurn)) << k;
}

TEST(OrientedBox, VertexEdgeAndFaceNumbering)
{
    // Center and extent differ on all three axes, so a swapped axis or sign changes a coordinate.
    // Vertex 0 is (11, 22, 33) and vertex 6 is (9, 18, 27). These whole numbers are exact in a
    // float, which allows exact comparison.
    bCOrientedBox const Box            = MakeBox(bCVector(10, 20, 30), bCVector(1, 2, 3));
    // Vertices 0 to 3 go round the +A2 face and 4 to 7 repeat the same cycle on the -A2 face, so k
    // and k + 4 differ only in the third sign.
    TSF32 const         arrSigns[8][3] = {{1, 1, 1},  {1, -1, 1},  {-1, -1, 1},  {-1, 1, 1},
                                          {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}};
    bCVector            arrVertices[8];
    Box.GetVertices(arrVertices);
    for (TSI32 k = 0; k < 8; ++k)
    {
        bCVector const vecExpected(10 + arrSigns[k][0], 20 + 2 * arrSigns[k][1], 30 + 3 * arrSigns[k][2]);
        EXPECT_EQ(vecExpected, Box.GetVertex(k)) << k;
        EXPECT_EQ(vecExpected, arrVertices[k]) << k;
    }

    // Edges 0 to 3 lie on the +A2 face, 4 to 7 on the -A2 face, and 8 to 11 join the two. The
    // direction is part of the contract: edge 4 runs from vertex 5 to vertex 4, and swapping its
    // ends would fail the start and end checks below.
    TSI32 const arrEdges[12][2] = {{0, 1}, {3, 0}, {2, 3}, {1, 2}, {5, 4}, {4, 7},
                                   {7, 6}, {6, 5}, {3, 7}, {6, 2}, {4, 0}, {1, 5}};
    bCStretch   arrStretches[12];
    Box.GetEdges(arrStretches);
    for (TSI32 i = 0; i < 12; ++i)
    {
        EXPECT_EQ(arrVertices[arrEdges[i][0]], Box.GetEdge(i).GetStart()) << i;
        EXPECT_EQ(arrVertices[arrEdges[i][1]], Box.GetEdge(i).GetEnd()) << i;
        EXPECT_EQ(Box.GetEdge(i).GetStart(), arrStretches[i].GetStart());
        EXPECT_EQ(Box.GetEdge(i).GetEnd(), arrStretches[i].GetEnd());
        // Every edge runs along one axis: its two ends differ in one sign.
        TSI32 iDiffering = 0;
        // Counts the sign changes between the two ends as a check on the table itself. Edge 0 goes
        // from (1, 1, 1) to (1, -1, 1), one change; a face diagonal would give two.
        for (TSI32 j = 0; j < 3; ++j)
            iDiffering += arrSigns[arrEdges[i][0]][j] != arrSigns[arrEdges[i][1]][j] ? 1 : 0;
        EXPECT_EQ(1, iDiffering) << i;
    }

    // Out of range: untouched.
    bCVector  vecUntouched(7, 8, 9);
    // The outputs start with recognisable values, so any write made for a bad index shows up.
    // Callers must therefore not expect an out-of-range index to clear the output.
    bCStretch Untouched(bCVector(1, 1, 1), bCVector(2, 2, 2));
    Box.GetVertex(8, vecUntouched);
    Box.GetVertex(-1, vecUntouched);
    Box.GetEdge(12, Untouched);
    EXPECT_EQ(bCVector(7, 8, 9), vecUntouched);
    EXPECT_EQ(bCVector(1, 1, 1), Untouched.GetStart());
    EXPECT_EQ(bCVector(2, 2, 2), Untouched.GetEnd());
    bCPlane PlaneUntouched(1, 2, 3, 4);
    Box.GetPlane(6, PlaneUntouched);
    Box.GetPlane(-1, PlaneUntouched);
    EXPECT_EQ(bCVector(1, 2, 3), PlaneUntouched.GetNormal());
    EXPECT_EQ(4.0f, PlaneUntouched.GetDistance());

    // Faces: 2k outward along +Ak, 2k + 1 along -Ak, through the face.
    bCPlane arrPlanes[6];
    // A point x on a plane satisfies normal . x + distance = 0. The +A0 face is at x = 11, which
    // gives -11; the -A0 face is at x = 9 with normal (-1, 0, 0), which gives -9 + 9 = 0 and so a
    // distance of +9.
    Box.GetPlanes(arrPlanes);
    bCVector const arrNormals[6]   = {bCVector(1, 0, 0),  bCVector(-1, 0, 0), bCVector(0, 1, 0),
                                      bCVector(0, -1, 0), bCVector(0, 0, 1),  bCVector(0, 0, -1)};
    TSF32 const    arrDistances[6] = {-11, 9, -22, 18, -33, 27};
    for (TSI32 f = 0; f < 6; ++f)
    {
        EXPECT_EQ(arrNormals[f], arrPlanes[f].GetNormal()) << f;
        EXPECT_EQ(arrDistances[f], arrPlanes[f].GetDistance()) << f;
        EXPECT_EQ(arrPlanes[f].GetNormal(), Box.GetPlane(f).GetNormal());
        // With outward normals the inside is the negative side. The four vertices of the face
        // itself give exactly 0, hence the comparison with less or equal.
        for (bCVector const & vecVertex : arrVertices)
            EXPECT_LE(arrPlanes[f].GetNormal().GetDotProduct(vecVertex) + arrPlanes[f].GetDistance(), 0.0f);
    }
}

TEST(OrientedBox, SpheresAndEnclosingBox)
{
    // The inner sphere is limited by the smallest half extent, 1. The outer one reaches a corner,
    // at sqrt(9 + 1 + 4) = sqrt(14). Neither depends on the orientation.
    bCOrientedBox const Box = MakeBox(bCVector(1, 0, 0), bCVector(3, 1, 2), RotationZ(mathcheck::kPi / 4));
    EXPECT_EQ(1.0f, Box.GetInSphere().GetRadius());
    EXPECT_EQ(bCVector(1, 0, 0), Box.GetInSphere().GetPosition());
    EXPECT_FLOAT_EQ(std::sqrt(14.0f), Box.GetCircumSphere().GetRadius());

    bCBox const Around = Box.GetCircumAxisBox();
    // 45 degrees about Z: x and y reach (3 + 1)/sqrt(2) from the centre.
    TSF32 const fReach = 4.0f / std::sqrt(2.0f);
    // The turn about Z leaves z alone, so that reach stays 2. In x the bounds are 1 - 2.83 and 1 +
    // 2.83, because the box is centered at x = 1.
    ExpectNear(bCVector(1 - fReach, -fReach, -2), Around.GetMin(), 1e-5f);
    ExpectNear(bCVector(1 + fReach, fReach, 2), Around.GetMax(), 1e-5f);
    // The magnitude holds full side lengths, twice the half extents (3, 1, 2).
    EXPECT_EQ(bCVector(6, 2, 4), Box.GetMagnitude());
}

// --- arithmetic and transformation ------------------------------------------

TEST(OrientedBox, ScaleAndTranslateCopies)
{
    bCOrientedBox const Box = MakeBox(bCVector(1, 2, 3), bCVector(2, 4, 6), RotationY(0.2f));
    bCOrientedBox       Out;
    // Scaling acts on the extents about the box's own center, so the center stays at (1, 2, 3) and
    // does not move toward the origin. The result must carry all fields, since Out held none of
    // them before the call.
    Box.GetInvScaled(Out, 2.0f);
    EXPECT_EQ(bCVector(1, 2, 3), Out.GetExtent());
    EXPECT_EQ(Box.GetCenter(), Out.GetCenter());
    EXPECT_EQ(Box.GetOrientation(), Out.GetOrientation());
    // Out still holds the halved extents (1, 2, 3) from the previous call. Finding (2, 4, 6) in it
    // afterwards proves that the whole box is written and not just the shifted center.
    Box.GetInvTranslated(Out, bCVector(1, 1, 1));
    EXPECT_EQ(bCVector(0, 1, 2), Out.GetCenter());
    EXPECT_EQ(Box.GetExtent(), Out.GetExtent());

    EXPECT_EQ(bCVector(4, 8, 12), (Box * 2.0f).GetExtent());
    EXPECT_EQ(bCVector(2, 12, 6), Box.GetScaled(bCVector(1, 3, 1)).GetExtent());
    EXPECT_EQ(bCVector(2, 2, 2), Box.GetInvScaled(bCVector(1, 2, 3)).GetExtent());
    // A single number shifts all three coordinates by that amount: (1, 2, 3) becomes (3, 4, 5).
    EXPECT_EQ(bCVector(3, 4, 5), Box.GetTranslated(2.0f).GetCenter());
    EXPECT_EQ(bCVector(0, 1, 2), Box.GetInvTranslated(1.0f).GetCenter());
    EXPECT_EQ(bCVector(2, 2, 2), (Box + bCVector(1, 0, -1)).GetCenter());
    bCOrientedBox Moved = Box;
    // The in-place operators must change the box itself: subtracting its center brings it to the
    // origin, and dividing by 2 turns the extents (2, 4, 6) into (1, 2, 3).
    Moved -= bCVector(1, 2, 3);
    Moved /= 2.0f;
    EXPECT_EQ(bCVector(0, 0, 0), Moved.GetCenter());
    EXPECT_EQ(bCVector(1, 2, 3), Moved.GetExtent());
}

TEST(OrientedBox, TransformScalesExtentsByRowLengths)
{
    bCOrientedBox const Box = MakeBox(bCVector(1, 1, 1), bCVector(1, 1, 1));
    bCMatrix3           matScale;
    // The lengths of the rows, 2, 3 and 4, multiply the extents and are then divided out of the
    // matrix. Nothing but the identity is left to act on the center, which is why it stays at (1,
    // 1, 1) instead of moving to (2, 3, 4).
    matScale.SetToScaling(bCVector(2, 3, 4));
    bCOrientedBox const Scaled = Box * matScale;
    EXPECT_EQ(bCVector(2, 3, 4), Scaled.GetExtent());
    EXPECT_EQ(bCVector(1, 1, 1), Scaled.GetCenter()); // normalised rows: the identity
    EXPECT_TRUE(Scaled.GetOrientation().IsIdentity());

    // Rotated and scaled rows: the centre turns but is not scaled.
    bCMatrix3 matTurnScale = RotationY(0.5f);
    // Scaling whole rows keeps them perpendicular, so normalising them gives back RotationY(0.5f),
    // the matrix the expected center and axes are built from.
    matTurnScale.AccessRow(0) *= 2.0f;
    matTurnScale.AccessRow(1) *= 3.0f;
    matTurnScale.AccessRow(2) *= 4.0f;
    bCOrientedBox const Turned = Box.GetTransformed(matTurnScale);
    ExpectNear(bCVector(1, 1, 1) * RotationY(0.5f), Turned.GetCenter());
    ExpectNear(bCVector(2, 3, 4), Turned.GetExtent());
    ExpectNear(RotationY(0.5f), Turned.GetOrientation());
}

TEST(OrientedBox, TransformTurnsTheAxesAsTheCentre)
{
    // Axis 0 along world Y; the matrix takes Y to Z.
    bCMatrix3 matAxes;
    // Both matrices are permutations of the axes, so the expected rows can be read off by hand.
    // Box axis 0 is Y and goes to Z, axis 1 is Z and goes to -Y, axis 2 is X and stays.
    // Multiplying in the opposite order would leave axis 0 at (0, 1, 0), so the test tells the two
    // orders apart.
    matAxes.SetRow(0, bCVector(0, 1, 0));
    matAxes.SetRow(1, bCVector(0, 0, 1));
    matAxes.SetRow(2, bCVector(1, 0, 0));
    bCMatrix3 matYToZ;
    matYToZ.SetRow(0, bCVector(1, 0, 0));
    matYToZ.SetRow(1, bCVector(0, 0, 1));
    matYToZ.SetRow(2, bCVector(0, -1, 0));
    bCOrientedBox Box = MakeBox(bCVector(0, 5, 0), bCVector(1, 2, 3), matAxes);
    Box *= matYToZ;
    ExpectNear(bCVector(0, 0, 1), Box.GetAxis(0));
    ExpectNear(bCVector(0, -1, 0), Box.GetAxis(1));
    ExpectNear(bCVector(1, 0, 0), Box.GetAxis(2));
    ExpectNear(bCVector(0, 0, 5), Box.GetCenter());

    // Every vertex moves as a point does.
    bCOrientedBox const Original = MakeBox(bCVector(1, -2, 0.5f), bCVector(1, 2, 3), RotationX(0.4f));
    // Two rotations about different axes do not commute, so this also catches a wrong order of
    // factors. Comparing vertex k with vertex k additionally requires the numbering to survive the
    // transformation.
    bCMatrix3 const     matTurn  = RotationY(1.1f) * RotationZ(-0.3f);
    bCOrientedBox const Moved    = Original.GetTransformed(matTurn);
    for (TSI32 k = 0; k < 8; ++k)
        ExpectNear(Original.GetVertex(k) * matTurn, Moved.GetVertex(k), 1e-5f);
}

TEST(OrientedBox, TransformByFourByFourAndInverses)
{
    bCOrientedBox const Box = MakeBox(bCVector(1, -2, 0.5f), bCVector(1, 2, 3), RotationX(0.4f));
    // The matrix combines a rotation with a translation. Vertices transformed as points must match
    // those of the moved box, so the translation has to reach the center while leaving axes and
    // extents alone.
    bCMatrix            matMove(bCQuaternion(RotationY(0.8f)), bCVector(10, 20, 30));
    bCOrientedBox const Moved = Box * matMove;
    for (TSI32 k = 0; k < 8; ++k)
        ExpectNear(Box.GetVertex(k) * matMove, Moved.GetVertex(k), 1e-4f);

    // The center passes through coordinates of up to about 30 and loses some precision when they
    // are subtracted again, so its tolerance is looser than those of the extents and the
    // orientation.
    bCOrientedBox const Back = Moved.GetInvTransformed(matMove);
    ExpectNear(Box.GetCenter(), Back.GetCenter(), 1e-4f);
    ExpectNear(Box.GetExtent(), Back.GetExtent(), 1e-5f);
    ExpectNear(Box.GetOrientation(), Back.GetOrientation(), 1e-5f);

    bCMatrix3 const     matTurn = RotationZ(0.9f);
    // The round trip multiplies by matTurn and then undoes it with the same matrix, so the caller
    // passes the forward matrix and not its inverse.
    bCOrientedBox const Back3   = (Box * matTurn).GetInvTransformed(matTurn);
    ExpectNear(Box.GetCenter(), Back3.GetCenter(), 1e-5f);
    ExpectNear(Box.GetOrientation(), Back3.GetOrientation(), 1e-5f);
}

// --- merging ------------------------------------------------------------------

TEST(OrientedBox, MergeWithItselfKeepsTheBox)
{
    // Averaging two equal orientations must give that orientation back, and the merged extents
    // must not grow. The oblique turn makes sure that the result is not fitted to the world axes.
    bCOrientedBox const Box    = MakeBox(bCVector(1, 2, 3), bCVector(1, 2, 3), RotationY(0.6f) * RotationX(0.2f));
    bCOrientedBox const Merged = Box.GetMerged(Box);
    ExpectNear(Box.GetCenter(), Merged.GetCenter(), 1e-5f);
    ExpectNear(Box.GetExtent(), Merged.GetExtent(), 1e-5f);
    ExpectNear(Box.GetOrientation(), Merged.GetOrientation(), 1e-5f);
}

TEST(OrientedBox, MergeAveragesOnTheShorterArc)
{
    // +170 and -170 degrees about Y: their quaternions point apart; the
    // mean orientation is 180 degrees, not the identity.
    TSF32 const         fAngle = 170.0f * mathcheck::kPi / 180.0f;
    // The half angles are +85 and -85 degrees, so the dot product of the two quaternions is cos
    // 170, about -0.98. Added as they are, their Y parts cancel and the identity remains. With one
    // of them negated, the real parts cancel instead and the sum is a turn of 180 degrees about Y.
    bCOrientedBox const A      = MakeBox(bCVector(0, 0, 0), bCVector(1, 1, 1), RotationY(fAngle));
    bCOrientedBox const B      = MakeBox(bCVector(4, 0, 0), bCVector(1, 1, 1), RotationY(-fAngle));
    bCOrientedBox       Merged = A;
    Merged |= B;
    ExpectNear(RotationY(mathcheck::kPi), Merged.GetOrientation(), 1e-5f);
    // Merging in the other order must give the same orientation, so it must not matter which of
    // the two quaternions gets negated.
    ExpectNear(Merged.GetOrientation(), B.GetMerged(A).GetOrientation(), 1e-5f);
    for (TSI32 k = 0; k < 8; ++k)
    {
        // The merged box has to enclose both inputs. The extra 1e-4 covers rounding, because the
        // outermost vertices lie on its surface.
        bCOrientedBox Grown = Merged;
        Grown.AccessExtent() += bCVector(1e-4f);
        EXPECT_TRUE(Grown.Contains(A.GetVertex(k))) << k;
        EXPECT_TRUE(Grown.Contains(B.GetVertex(k))) << k;
    }
    // The two boxes are mirror images of each other about x = 2, so the center of the union falls
    // halfway between 0 and 4.
    ExpectNear(bCVector(2, 0, 0), Merged.GetCenter(), 1e-4f);
}

// --- fits ---------------------------------------------------------------------

TEST(OrientedBox, FitsOfNoPointsInvalidateOnly)
{
    bCVector const      arrPoints[1] = {bCVector(1, 1, 1)};
    bCOrientedBox const Start        = MakeBox(bCVector(5, 6, 7), bCVector(1, 1, 1), RotationY(0.3f));
    // A negative count must act like zero rather than be used as a length. The array pointer is
    // valid here, so the count alone decides.
    for (TSI32 iCount : {0, -4})
    {
        bCOrientedBox Box = Start;
        Box.SetOuterBoxFromPoints(arrPoints, iCount);
        EXPECT_FALSE(Box.IsValid());
        EXPECT_EQ(Start.GetCenter(), Box.GetCenter());
        EXPECT_EQ(Start.GetOrientation(), Box.GetOrientation());
        // The outer fit has just invalidated the box, so it is restored first. Otherwise the inner
        // fit could do nothing and still pass.
        Box = Start;
        Box.SetInnerBoxFromPoints(arrPoints, iCount);
        EXPECT_FALSE(Box.IsValid());
        EXPECT_EQ(Start.GetCenter(), Box.GetCenter());
        EXPECT_EQ(Start.GetOrientation(), Box.GetOrientation());
    }
    bCOrientedBox Box = Start;
    // The opposite case: the count is positive but the pointer is null, so the pointer has to be
    // checked before any point is read.
    Box.SetOuterBoxFromPoints(nullptr, 3);
    EXPECT_FALSE(Box.IsValid());
}

TEST(OrientedBox, OuterFitOfOnePointIsThatPoint)
{
    // The smallest input that is accepted. Both comparisons are exact: the extents must be 0 and
    // not a tiny negative value, which would make the box invalid.
    bCVector const arrPoints[1] = {bCVector(1.5f, -2, 3)};
    bCOrientedBox  Box;
    Box.SetOuterBoxFromPoints(arrPoints, 1);
    EXPECT_EQ(bCVector(0, 0, 0), Box.GetExtent());
    EXPECT_EQ(arrPoints[0], Box.GetCenter());
    EXPECT_TRUE(Box.IsValid());
}

TEST(OrientedBox, OuterFitAxesFollowTheSpreadPermuted)
{
    // Largest spread along X, middle along Z, least along Y: A1 takes the
    // largest, A0 the middle and A2 the least.
    std::vector<bCVector> const arrPoints =
        RandomCloud(2000, bCVector(10, 1, 4), bCMatrix3::GetIdentity(), bCVector(3, 4, 5), 11);
    // Spreads of 10, 1 and 4 are far enough apart for the three directions to be told apart
    // reliably, so the order of the axes is settled by the data.
    bCOrientedBox Box;
    Box.SetOuterBoxFromPoints(arrPoints.data(), static_cast<TSI32>(arrPoints.size()));
    ExpectOrthonormal(Box.GetOrientation());
    // The absolute value is taken because an axis and its opposite describe the same box, so the
    // fit may return either sign.
    EXPECT_NEAR(1.0f, std::fabs(Box.GetAxis(0).GetZ()), 1e-2f);
    EXPECT_NEAR(1.0f, std::fabs(Box.GetAxis(1).GetX()), 1e-2f);
    EXPECT_NEAR(1.0f, std::fabs(Box.GetAxis(2).GetY()), 1e-2f);
    // The extents follow their axes: 4 from z, 10 from x and 1 from y. The tolerances allow for
    // random points that stop short of the limits and for a slight tilt of the fitted axes.
    EXPECT_NEAR(4.0f, Box.GetExtent().GetX(), 0.2f);
    EXPECT_NEAR(10.0f, Box.GetExtent().GetY(), 0.5f);
    EXPECT_NEAR(1.0f, Box.GetExtent().GetZ(), 0.1f);
    ExpectHoldsAll(Box, arrPoints, 1e-4f);
}

TEST(OrientedBox, OuterFitHoldsTurnedCloudsTightly)
{
    // The spreads 8, 3 and 1 belong to the cloud's own axes, so after the same permutation the
    // extents should read 3, 8 and 1. The offset puts z near 100, where neighbouring floats are
    // about 8e-6 apart, which calls for more slack than in the previous test.
    bCMatrix3 const             matTurn   = RotationY(0.7f) * RotationX(-0.4f);
    std::vector<bCVector> const arrPoints = RandomCloud(5000, bCVector(8, 3, 1), matTurn, bCVector(-20, 7, 100), 12);
    bCOrientedBox               Box;
    Box.SetOuterBoxFromPoints(arrPoints.data(), static_cast<TSI32>(arrPoints.size()));
    ExpectOrthonormal(Box.GetOrientation());
    ExpectHoldsAll(Box, arrPoints, 1e-3f);
    // The box is the cloud's own: close to its spread, not an axis-aligned hull.
    EXPECT_NEAR(3.0f, Box.GetExtent().GetX(), 0.1f);
    EXPECT_NEAR(8.0f, Box.GetExtent().GetY(), 0.1f);
    EXPECT_NEAR(1.0f, Box.GetExtent().GetZ(), 0.1f);
}

TEST(OrientedBox, OuterFitOfCollinearAndPlanarPoints)
{
    // The direction has length 1, as sqrt(1 + 4 + 4) = 3, so the points are one unit apart. The
    // steps run from -3 to 7, a length of 10 and a half extent of 5.
    bCVector const        vecDirection = bCVector(1, 2, -2) / 3.0f;
    std::vector<bCVector> arrLine;
    for (TSI32 i = 0; i < 11; ++i)
        arrLine.push_back(bCVector(1, 1, 1) + vecDirection * static_cast<TSF32>(i - 3));
    bCOrientedBox Box;
    Box.SetOuterBoxFromPoints(arrLine.data(), static_cast<TSI32>(arrLine.size()));
    // The points fix only the direction of the line; the two axes across it are arbitrary. They
    // must still form an orthonormal set, even though there is no spread to derive them from.
    ExpectOrthonormal(Box.GetOrientation());
    EXPECT_NEAR(0.0f, Box.GetExtent().GetX(), 1e-5f);
    EXPECT_NEAR(5.0f, Box.GetExtent().GetY(), 1e-5f);
    EXPECT_NEAR(0.0f, Box.GetExtent().GetZ(), 1e-5f);
    ExpectHoldsAll(Box, arrLine, 0.0f);

    // A spread of 0 in y gives a flat cloud, which the turn about Z then tilts. The least spread
    // belongs to A2, so the third extent is the one that must vanish. Box still holds the fit of
    // the line, which the new fit has to replace completely.
    std::vector<bCVector> const arrPlane = RandomCloud(500, bCVector(5, 0, 2), RotationZ(0.3f), bCVector(0, 0, 0), 13);
    Box.SetOuterBoxFromPoints(arrPlane.data(), static_cast<TSI32>(arrPlane.size()));
    EXPECT_NEAR(0.0f, Box.GetExtent().GetZ(), 1e-5f);
    ExpectHoldsAll(Box, arrPlane, 1e-5f);
}

// One row for the inner fit. Axis signs are not recorded, since the test compares absolute
// components.
struct InnerFitCase
{
    TSF32    arrSpread[3]; // reach along x, y, z
    bCVector vecExtent;    // the box's extents after the reorder
    TSI32    arrAxis[3];   // the world axis of each box axis
};

class OrientedBoxInnerFit : public ::testing::TestWithParam<InnerFitCase>
{
};

TEST_P(OrientedBoxInnerFit, TurnsTheAxesOnceCyclically)
{
    InnerFitCase const & Case = GetParam();
    // Six points on the axes: a diagonal covariance, eigenvectors x, y, z.
    std::vector<bCVector> arrPoints;
    // Each axis gets a pair of points at plus and minus its spread, so the offsets cancel and the
    // mean is exactly (2, 3, 4). The products of different coordinates are all 0, which keeps the
    // covariance diagonal.
    for (TSI32 j = 0; j < 3; ++j)
        for (TSF32 fSign : {1.0f, -1.0f})
        {
            bCVector vecPoint(0, 0, 0);
            vecPoint[j] = fSign * Case.arrSpread[j];
            arrPoints.push_back(vecPoint + bCVector(2, 3, 4));
        }
    bCOrientedBox Box;
    Box.SetInnerBoxFromPoints(arrPoints.data(), static_cast<TSI32>(arrPoints.size()));
    EXPECT_EQ(bCVector(2, 3, 4), Box.GetCenter());
    ExpectNear(Case.vecExtent, Box.GetExtent(), 1e-6f);
    // An exact 1 can be asked for because the eigenvectors are the world axes themselves, with no
    // rotation to compute and so nothing to round. Their sign stays open.
    for (TSI32 j = 0; j < 3; ++j)
        EXPECT_EQ(1.0f, std::fabs(Box.GetAxis(j)[Case.arrAxis[j]])) << "axis " << j;
    ExpectHoldsAll(Box, arrPoints, 0.0f);
}

// The rows cover both cyclic shifts and the case without one. This is not a sort by size: spreads
// {5, 1, 3} give extents (3, 5, 1), with box axis 0 on z, axis 1 on x and axis 2 on y, so the
// largest ends up second. A cyclic shift also preserves the handedness of the axes, which swapping
// two of them would not.
INSTANTIATE_TEST_SUITE_P(Orders, OrientedBoxInnerFit,
                         ::testing::Values(InnerFitCase{{5, 1, 3}, bCVector(3, 5, 1), {2, 0, 1}},
                                           InnerFitCase{{1, 2, 3}, bCVector(3, 1, 2), {2, 0, 1}},
                                           InnerFitCase{{2, 3, 1}, bCVector(3, 1, 2), {1, 2, 0}},
                                           InnerFitCase{{3, 2, 1}, bCVector(3, 2, 1), {0, 1, 2}}));

TEST(OrientedBox, InnerFitHoldsEveryPoint)
{
    // Despite its name the inner fit must enclose the points too. An oblique cloud makes the
    // covariance non-diagonal, which the six-point cases above do not exercise.
    std::vector<bCVector> const arrPoints =
        RandomCloud(3000, bCVector(6, 2, 1), RotationZ(0.5f) * RotationY(0.25f), bCVector(1, 2, 3), 14);
    bCOrientedBox Box;
    Box.SetInnerBoxFromPoints(arrPoints.data(), static_cast<TSI32>(arrPoints.size()));
    ExpectOrthonormal(Box.GetOrientation(), 1e-4f);
    ExpectHoldsAll(Box, arrPoints, 1e-4f);
}

// --- stream form --------------------------------------------------------------

TEST(OrientedBox, StreamFormIsSixtyBytesOfFields)
{
    bCOrientedBox Box    = MakeBox(bCVector(1, -2, 3.5f), bCVector(0.25f, 4, 1e-3f), RotationY(0.3f));
    // Negative zero compares equal to zero but differs in its bits, so it reveals a stream form
    // that does not keep the exact value. The axes are no longer a rotation after this, which does
    // not matter as the fields are written as they stand.
    Box.AccessAxis(2)[0] = -0.0f;
    bCMemoryStream Stream;
    Box >> Stream;
    ASSERT_EQ(60, Stream.GetSize());

    // Expected bytes built field by field.
    TSF32 arrFloats[15];
    // The order in the stream is center, extent, orientation: 3 + 3 + 9 = 15 floats of 4 bytes
    // each, which makes the 60 bytes checked above. Reordering the fields would break data already
    // written.
    for (TSI32 i = 0; i < 3; ++i)
    {
        arrFloats[i]     = Box.GetCenter()[i];
        arrFloats[3 + i] = Box.GetExtent()[i];
    }
    for (TSI32 i = 0; i < 9; ++i)
        arrFloats[6 + i] = Box.GetOrientation()[i];
    std::vector<TSU8> arrExpected;
    // Shifting takes the lowest byte first, so the expected bytes are little-endian whatever the
    // byte order of the machine running the test.
    for (TSF32 fValue : arrFloats)
        for (TSI32 b = 0; b < 4; ++b)
            arrExpected.push_back(static_cast<TSU8>(std::bit_cast<TSU32>(fValue) >> (8 * b)));
    // Writing leaves the position at the end, so the stream is rewound before its bytes are looked
    // at, and once more before the box is read back.
    ASSERT_TRUE(Stream.Seek(0, bEStreamSeekMode_Begin));
    TSU8 const * pBytes = Stream.GetBuffer(60);
    ASSERT_NE(nullptr, pBytes);
    EXPECT_EQ(0, std::memcmp(arrExpected.data(), pBytes, 60));

    ASSERT_TRUE(Stream.Seek(0, bEStreamSeekMode_Begin));
    bCOrientedBox Read;
    Read << Stream;
    EXPECT_FALSE(Stream.IsFailed());
    // Bits are compared because the equality of boxes further down would accept +0 in place of the
    // -0 stored above.
    for (TSI32 i = 0; i < 9; ++i)
        EXPECT_EQ(std::bit_cast<TSU32>(Box.GetOrientation()[i]), std::bit_cast<TSU32>(Read.GetOrientation()[i]));
    EXPECT_EQ(Box, Read);
}

TEST(OrientedBox, ShortStreamLeavesTheBox)
{
    bCMemoryStream Stream;
    // One byte less than a box needs. The bytes are all zero and Before has no zero in its center
    // or extent, so a read that stored the leading fields before noticing the shortage would be
    // caught.
    TSU8 const     arrBytes[59] = {};
    Stream.Write(arrBytes, 59);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCOrientedBox const Before = MakeBox(bCVector(1, 2, 3), bCVector(4, 5, 6));
    bCOrientedBox       Box    = Before;
    Box << Stream;
    // The failure is reported through the stream. A caller has to ask the stream, since the box
    // looks the same as before.
    EXPECT_TRUE(Stream.IsFailed());
    EXPECT_EQ(Before, Box);
}

// --- containment ----------------------------------------------------------------

TEST(OrientedBoxContains, PointToleranceTable)
{
    bCMatrix3 const     matTurn = RotationY(0.6f);
    bCOrientedBox const Box     = MakeBox(bCVector(0, 0, 0), bCVector(1, 1, 1));
    // A box without size still contains its own center. The turned orientation makes the last row
    // step along one of the box's own axes.
    bCOrientedBox const Zero    = MakeBox(bCVector(1, 2, 3), bCVector(0, 0, 0), matTurn);
    struct
    {
        // The rows bracket the tolerance on a half extent of 1: an excess of 0.00001 still counts
        // as inside and 0.0001 does not. The zero box rejects a distance of 0.0001 as well, so the
        // tolerance does not vanish or grow with its size.
        bCOrientedBox const * pBox;
        bCVector              vecPoint;
        bool                  bInside;
    } const arrCases[] = {
        {&Box, bCVector(1.0f + 0.00001f, 0, 0), true},
        {&Box, bCVector(0, -(1.0f + 0.00001f), 0), true},
        {&Box, bCVector(1.0001f, 0, 0), false},
        {&Box, bCVector(0, 0, -1.0001f), false},
        {&Box, bCVector(1, 1, 1), true},
        {&Zero, bCVector(1, 2, 3), true},
        {&Zero, bCVector(1, 2, 3) + matTurn.GetRow(0) * 0.0001f, false},
    };
    for (auto const & Case : arrCases)
        EXPECT_EQ(Case.bInside, Case.pBox->Contains(Case.vecPoint))
            << Case.vecPoint.GetX() << " " << Case.vecPoint.GetY() << " " << Case.vecPoint.GetZ();
}

TEST(OrientedBoxContains, CompoundShapes)
{
    bCMatrix3 const     matTurn = RotationY(mathcheck::kPi / 4);
    // The turn about Y leaves the limit in y at 1, while the corners in the x-z plane now point
    // along the world axes and reach 2 * sqrt(2), about 2.83. The triangle corner at z = 2.9 lies
    // just beyond: it measures 2.9 / sqrt(2) = 2.05 along a box axis, more than 2.
    bCOrientedBox const Box     = MakeBox(bCVector(0, 0, 0), bCVector(2, 1, 2), matTurn);

    EXPECT_TRUE(Box.Contains(bCStretch(bCVector(-1, 0, 0), bCVector(1, 0.5f, 0))));
    EXPECT_FALSE(Box.Contains(bCStretch(bCVector(-1, 0, 0), bCVector(1, 1.5f, 0))));
    EXPECT_TRUE(Box.Contains(bCTriangle(bCVector(0, 0, 0), bCVector(1, 0, 0), bCVector(0, 0.9f, 1))));
    EXPECT_FALSE(Box.Contains(bCTriangle(bCVector(0, 0, 0), bCVector(1, 0, 0), bCVector(0, 0, 2.9f))));

    // Only a segment; a united ray with any extension is never contained.
    bCUnitedRay Ray(bCVector(0, 0, 0), bCVector(0.01f, 0, 0), bCUnitedRay::bERayExtension_None);
    EXPECT_TRUE(Box.Contains(Ray));
    for (auto eFlags :
         {bCUnitedRay::bERayExtension_Positive, bCUnitedRay::bERayExtension_Negative, bCUnitedRay::bERayExtension_Both})
    {
        Ray.SetExtensionFlags(eFlags);
        EXPECT_FALSE(Box.Contains(Ray)) << eFlags;
    }
    // Without an extension the far end still counts: y = 3 is beyond the half extent of 1.
    EXPECT_FALSE(Box.Contains(bCUnitedRay(bCVector(0, 0, 0), bCVector(0, 3, 0), bCUnitedRay::bERayExtension_None)));

    // An axis-aligned box: all eight corners must be inside. In a long thin
    // box turned by 45 degrees, the square of half 1.9 has the corners of one
    // diagonal inside (on the long axis), the other two outside.
    EXPECT_TRUE(Box.Contains(bCBox(bCVector(-1, -0.9f, -1), bCVector(1, 0.9f, 1))));
    // The corners at (1.9, 1.9) in x and z are 1.9 * sqrt(2) = 2.69 from the center. Along the
    // long axis that is within 3, across it far more than 0.5. Two corners at two heights give the
    // 4 counted below, so a test that looked at only one diagonal would wrongly succeed.
    bCOrientedBox const Long = MakeBox(bCVector(0, 0, 0), bCVector(3, 1, 0.5f), matTurn);
    bCBox const         Diagonal(bCVector(-1.9f, -0.5f, -1.9f), bCVector(1.9f, 0.5f, 1.9f));
    TSI32               iInside = 0;
    for (TSI32 k = 0; k < 8; ++k)
        iInside += Long.Contains(Diagonal.GetVertex(k)) ? 1 : 0;
    EXPECT_EQ(4, iInside);
    EXPECT_FALSE(Long.Contains(Diagonal));

    // The same box inside when turned with the container, not when upright.
    EXPECT_TRUE(Box.Contains(MakeBox(bCVector(0, 0, 0), bCVector(1.5f, 0.5f, 1.5f), matTurn)));
    // Upright, the corners of half size 1.5 reach 1.5 * sqrt(2) = 2.12 along an axis of the
    // container, past its 2.
    EXPECT_FALSE(Box.Contains(MakeBox(bCVector(0, 0, 0), bCVector(1.5f, 0.5f, 1.5f))));
}

TEST(OrientedBoxContains, Frustums)
{
    // Frustums with the faces of a box: their corners are the box's corners.
    bCOrientedBox const Box = MakeBox(bCVector(0, 0, 0), bCVector(2, 1, 2), RotationY(mathcheck::kPi / 4));
    // The corners at y = 1 and y = -1 lie on the faces of the box, so this also requires the
    // surface to count as inside. In x and z they reach only 0.71 of the permitted 2.
    EXPECT_TRUE(Box.Contains(bCFrustum(bCBox(bCVector(-0.5f, -1, -0.5f), bCVector(0.5f, 1, 0.5f)))));
    // Only the corners at y = 1.5 are outside.
    EXPECT_FALSE(Box.Contains(bCFrustum(bCBox(bCVector(-0.5f, -1, -0.5f), bCVector(0.5f, 1.5f, 0.5f)))));
    // Inside along Y, but its X-Z corners reach 1.9 * sqrt(2) along a box axis.
    EXPECT_FALSE(Box.Contains(bCFrustum(bCBox(bCVector(-1.9f, -1, -1.9f), bCVector(1.9f, 1, 1.9f)))));
}

TEST(OrientedBoxContains, Spheres)
{
    bCOrientedBox const Box = MakeBox(bCVector(0, 0, 0), bCVector(2, 1, 3), RotationZ(0.3f));
    // Touching the +A1 face from inside.
    EXPECT_TRUE(Box.Contains(bCSphere(Box.GetAxis(1) * 0.5f, 0.5f)));
    // This sphere touches both A1 faces at once, as the smallest half extent is 1. The last sphere
    // has its center inside, but 1.8 + 0.3 = 2.1 exceeds the half extent of 2, so testing the
    // center alone would not be enough.
    EXPECT_TRUE(Box.Contains(bCSphere(bCVector(0, 0, 0), 1.0f)));
    // Near the -A0 face, reaching beyond it.
    EXPECT_FALSE(Box.Contains(bCSphere(Box.GetAxis(0) * -1.8f, 0.3f)));
}

// --- intersection ---------------------------------------------------------------

TEST(OrientedBoxIntersects, Planes)
{
    bCOrientedBox const Box = MakeBox(bCVector(1, 2, 3), bCVector(1, 2, 3), RotationX(0.5f));
    // Through a vertex, and along a face.
    bCVector const vecNormal = bCVector(1, 1, 1).GetNormalized();
    // Vertex 3 is not the farthest vertex along this normal, so the plane really cuts the box. The
    // face plane in the next check merely touches it, and touching counts as an intersection.
    EXPECT_TRUE(Box.Intersects(bCPlane(vecNormal, Box.GetVertex(3))));
    EXPECT_TRUE(Box.Intersects(Box.GetPlane(2)));
    // Parallel to face 4 (normal +A2) at e2 + 0.001 from the centre.
    bCVector const & vecA2 = Box.GetAxis(2);
    // The box reaches 3 along A2, so the offsets 3.001 and 2.999 lie on either side of the limit.
    EXPECT_FALSE(Box.Intersects(bCPlane(vecA2, Box.GetCenter() + vecA2 * 3.001f)));
    EXPECT_TRUE(Box.Intersects(bCPlane(vecA2, Box.GetCenter() + vecA2 * 2.999f)));
}

TEST(OrientedBoxIntersects, Spheres)
{
    // Sphere centers are given along the box's own axes, which makes the distances to this unit
    // cube easy to work out even though it is turned.
    bCOrientedBox const Box = MakeBox(bCVector(0, 0, 0), bCVector(1, 1, 1), RotationY(0.4f));
    bCVector const &    a0  = Box.GetAxis(0);
    bCVector const &    a1  = Box.GetAxis(1);
    bCVector const &    a2  = Box.GetAxis(2);
    // The radii lie just above and below the true distance: 0.5 to the face, 1.414 to the edge,
    // 1.732 to the corner. Comparing axis by axis would not do: beyond the edge the gap is 1 on
    // two axes, so a radius of 1.40 covers each of them and still misses.
    struct
    {
        bCVector vecCenter;
        TSF32    fRadius;
        bool     bHit;
    } const arrCases[] = {
        {bCVector(0.2f, 0.1f, 0), 0.01f, true}, // centre inside
        {a0 * 1.5f, 0.51f, true},               // beyond one face
        {a0 * 1.5f, 0.49f, false},
        {a0 * 2.0f + a1 * 2.0f, 1.42f, true}, // beyond an edge: sqrt(2)
        {a0 * 2.0f + a1 * 2.0f, 1.40f, false},
        {(a0 + a1 + a2) * 2.0f, 1.74f, true}, // beyond a corner: sqrt(3)
        {(a0 + a1 + a2) * 2.0f, 1.72f, false},
    };
    for (auto const & Case : arrCases)
        EXPECT_EQ(Case.bHit, Box.Intersects(bCSphere(Case.vecCenter, Case.fRadius))) << Case.fRadius;
}

TEST(OrientedBoxIntersects, BoxesByFaceAndEdgeAxes)
{
    bCOrientedBox const Unit = MakeBox(bCVector(0, 0, 0), bCVector(1, 1, 1));
    // All edges are pairwise parallel or perpendicular here, so some cross products are zero
    // vectors. Such an axis must not be taken as one that separates the boxes.
    EXPECT_TRUE(Unit.Intersects(Unit));
    // Faces touching, parallel axes: decided by the face axes.
    EXPECT_TRUE(Unit.Intersects(MakeBox(bCVector(2, 0, 0), bCVector(1, 1, 1))));
    // The half extents add up to 2, so a center distance of 2 touches and 2.001 leaves a gap.
    EXPECT_FALSE(Unit.Intersects(MakeBox(bCVector(2.001f, 0, 0), bCVector(1, 1, 1))));
    EXPECT_TRUE(Unit.Intersects(MakeBox(bCVector(1.5f, 1.5f, 1.5f), bCVector(1, 1, 1))));

    // Edge against edge: A turned about Z, B about X, B above A so that
    // their edges cross; Y is no face axis of either, and only the edge
    // axis Z x X = Y parts them.
    TSF32 const         fRoot2 = std::sqrt(2.0f);
    // Each box reaches sqrt(2) along Y, so they part at a distance of 2 * sqrt(2). For the upper
    // box, A's face axis (X + Y) / sqrt(2) sees a center distance of 2.07 against reaches of 1 +
    // 1.71, an overlap. Testing face axes alone would therefore report a hit.
    bCOrientedBox const A      = MakeBox(bCVector(0, 0, 0), bCVector(1, 1, 1), RotationZ(mathcheck::kPi / 4));
    bCOrientedBox const Apart =
        MakeBox(bCVector(0, 2 * fRoot2 + 0.1f, 0), bCVector(1, 1, 1), RotationX(mathcheck::kPi / 4));
    bCOrientedBox const Into =
        MakeBox(bCVector(0, 2 * fRoot2 - 0.1f, 0), bCVector(1, 1, 1), RotationX(mathcheck::kPi / 4));
    // Asked from both sides, because exchanging the boxes exchanges the roles of their axes and
    // must not change the answer.
    EXPECT_FALSE(A.Intersects(Apart));
    EXPECT_FALSE(Apart.Intersects(A));
    EXPECT_TRUE(A.Intersects(Into));

    // Axis-aligned boxes go through the same test.
    EXPECT_FALSE(A.Intersects(bCBox(bCVector(-0.5f, 1.5f, -0.5f), bCVector(0.5f, 2.5f, 0.5f))));
    // The top edge of A is at y = sqrt(2), about 1.41, so a box starting at 1.5 misses it and one
    // starting at 1.0 is hit.
    EXPECT_TRUE(A.Intersects(bCBox(bCVector(-0.5f, 1.0f, -0.5f), bCVector(0.5f, 2.5f, 0.5f))));
}

TEST(OrientedBoxIntersects, ProjectedExtent)
{
    bCOrientedBox const Box  = MakeBox(bCVector(1, 2, 3), bCVector(1, 2, 3), RotationY(0.3f));
    TSF32               fMin = 0.0f;
    TSF32               fMax = 0.0f;
    // Along one of its own unit axes the box covers the projected center plus and minus that
    // axis's half extent, here 1. The world origin is the zero point, not the box center.
    Box.GetProjectedExtent(Box.GetAxis(0), fMin, fMax);
    TSF32 const fMiddle = Box.GetCenter().GetDotProduct(Box.GetAxis(0));
    EXPECT_NEAR(fMiddle - 1.0f, fMin, 1e-5f);
    EXPECT_NEAR(fMiddle + 1.0f, fMax, 1e-5f);
    // Scaled with the direction; the interval holds every vertex.
    bCVector const vecDirection(0.5f, -2.0f, 1.0f);
    // The direction has length sqrt(5.25), about 2.29, and is not normalised, so the interval is
    // longer by that factor than a true distance. Intervals can be compared with each other only
    // if they use the same direction.
    Box.GetProjectedExtent(vecDirection, fMin, fMax);
    // The reference interval is found by projecting all eight vertices. The start values lie far
    // outside any projection, so the first vertex replaces both. The interval has to match at both
    // ends, so one that is merely large enough fails.
    TSF32 fLow  = 1e30f;
    TSF32 fHigh = -1e30f;
    for (TSI32 k = 0; k < 8; ++k)
    {
        TSF32 const fS = Box.GetVertex(k).GetDotProduct(vecDirection);
        fLow           = std::min(fLow, fS);
        fHigh          = std::max(fHigh, fS);
    }
    EXPECT_NEAR(fLow, fMin, 1e-4f);
    EXPECT_NEAR(fHigh, fMax, 1e-4f);
}
