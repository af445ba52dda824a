// Query volumes of the three shapes, their double dispatch, and the zone
// raster value.

#include "bedrock/math/ts_volume.h"

#include <memory>

#include <gtest/gtest.h>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_triangle.h"
#include "ts_mathcheck.h"

using mathcheck::ExpectNear;

namespace
{
    // The sides differ in length, so a mixed-up axis shows in the centre, (1, 2, 3).
    bCBox const kBox(bCVector(0, 0, 0), bCVector(2, 4, 6));

    // Clone hands over a raw pointer that the caller must delete. Holding it this way frees it
    // even when an ASSERT leaves the test early; the delete goes through the base type and so
    // relies on a virtual destructor.
    struct VolumeDeleter
    {
        void operator()(bCVolume * a_pVolume) const { delete a_pVolume; }
    };
    using VolumePtr = std::unique_ptr<bCVolume, VolumeDeleter>;
} // namespace

TEST(Volume, CentresOfTheThreeShapes)
{
    bTVolume<bCBox> const     volBox(kBox);
    bTVolume<bCSphere> const  volSphere(bCSphere(bCVector(5, 6, 7), 2.0f));
    // The braces are needed: with parentheses the line would declare a function taking a bCFrustum
    // parameter named kBox.
    bTVolume<bCFrustum> const volFrustum{bCFrustum(kBox)};

    ExpectNear(bCVector(1, 2, 3), volBox.GetCenter());
    ExpectNear(bCVector(5, 6, 7), volSphere.GetCenter());
    bCVector vecCenter;
    volFrustum.GetCenter(vecCenter);
    ExpectNear(bCVector(1, 2, 3), vecCenter);

    // Called through the base.
    bCVolume const & Base = volFrustum;
    // The base reference knows nothing of the frustum, so the right centre shows that the call
    // reaches the derived class.
    ExpectNear(bCVector(1, 2, 3), Base.GetCenter());
}

TEST(Volume, ForwardsEveryQueryToItsShape)
{
    bCSphere const    sph(bCVector(1, 1, 1), 1.0f);
    bCFrustum const   Frustum(kBox);
    bCTriangle const  triInside(bCVector(0.5f, 0.5f, 0.5f), bCVector(1, 0.5f, 0.5f), bCVector(0.5f, 1, 0.5f));
    bCTriangle const  triFar(bCVector(50, 50, 50), bCVector(51, 50, 50), bCVector(50, 51, 50));
    // Starts at x = -1 and runs along +X through (1, 1, 1), a point inside all three shapes.
    // rayMiss runs parallel to it at y = 10, above the box and frustum, which end at y = 4, and
    // the sphere, which ends at y = 2.
    bCUnitedRay const rayHit(bCVector(-1, 1, 1), bCVector(1, 0, 0), bCUnitedRay::bERayExtension_Positive);
    bCUnitedRay const rayMiss(bCVector(-1, 10, 1), bCVector(1, 0, 0), bCUnitedRay::bERayExtension_Positive);

    bTVolume<bCBox> const     volBox(kBox);
    bTVolume<bCSphere> const  volSphere(sph);
    bTVolume<bCFrustum> const volFrustum(Frustum);
    bCVolume const *          arrVolumes[3] = {&volBox, &volSphere, &volFrustum};
    // Every query goes through a base pointer, with one hit and one miss each, so a forward to the
    // wrong overload or a constant answer would show up for at least one shape.
    for (bCVolume const * pVolume : arrVolumes)
    {
        EXPECT_TRUE(pVolume->Intersects(bCVector(1, 1, 1)));
        EXPECT_FALSE(pVolume->Intersects(bCVector(-5, 1, 1)));
        EXPECT_TRUE(pVolume->Intersects(bCPlane(1, 0, 0, -1)));  // x = 1 cuts all three
        EXPECT_FALSE(pVolume->Intersects(bCPlane(1, 0, 0, 20))); // x = -20
        // Starts negative, so the check below fails if a hit does not write the parameter.
        TSF32 fT = -7.0f;
        EXPECT_TRUE(pVolume->Intersects(rayHit, fT));
        EXPECT_GE(fT, 0.0f);
        EXPECT_TRUE(pVolume->Intersects(rayHit));
        EXPECT_FALSE(pVolume->Intersects(rayMiss));
        EXPECT_TRUE(pVolume->Intersects(triInside));
        EXPECT_FALSE(pVolume->Intersects(triFar));
        EXPECT_TRUE(pVolume->Intersects(bCBox(bCVector(0.5f, 0.5f, 0.5f), bCVector(1, 1, 1))));
        EXPECT_FALSE(pVolume->Intersects(bCBox(bCVector(30, 30, 30), bCVector(31, 31, 31))));
        EXPECT_TRUE(pVolume->Intersects(bCFrustum(bCBox(bCVector(0.5f, 0.5f, 0.5f), bCVector(1, 1, 1)))));
        EXPECT_FALSE(pVolume->Intersects(bCFrustum(bCBox(bCVector(30, 30, 30), bCVector(31, 31, 31)))));
        EXPECT_TRUE(pVolume->Intersects(bCSphere(bCVector(1, 1, 1), 0.25f)));
        EXPECT_FALSE(pVolume->Intersects(bCSphere(bCVector(30, 30, 30), 0.25f)));
    }
    // The distance-less ray query discards into a local, not the shape's
    // shared static.
    bCBox::m_fDummy     = 123.0f;
    bCSphere::m_fDummy  = 123.0f;
    bCFrustum::m_fDummy = 123.0f;
    EXPECT_TRUE(volBox.Intersects(rayHit) && volSphere.Intersects(rayHit) && volFrustum.Intersects(rayHit));
    EXPECT_EQ(123.0f, bCBox::m_fDummy);
    EXPECT_EQ(123.0f, bCSphere::m_fDummy);
    EXPECT_EQ(123.0f, bCFrustum::m_fDummy);

    // The ray parameters are each shape's own.
    TSF32 fBox = 0, fSphere = 0, fFrustum = 0;
    volBox.Intersects(rayHit, fBox);
    volSphere.Intersects(rayHit, fSphere);
    volFrustum.Intersects(rayHit, fFrustum);
    // The box face and the nearest point of the sphere both lie at x = 0, one unit from the start
    // at x = -1. The direction has unit length, so the parameter equals the distance.
    EXPECT_FLOAT_EQ(1.0f, fBox);
    EXPECT_FLOAT_EQ(1.0f, fSphere);
    EXPECT_FLOAT_EQ(1.0f, fFrustum);
}

TEST(Volume, DoubleDispatchAsksTheOtherVolumeAboutThisShape)
{
    // A sphere off the box's corner, missing it: the box test (against the
    // sphere's bounding cube) and the frustum's plane-by-plane test still
    // say yes. Each pairing gives the answer of the other volume's test of
    // this shape.
    bCBox const               box(bCVector(0, 0, 0), bCVector(1, 1, 1));
    // The centre is 0.8 * sqrt(3), about 1.39, from the corner (1, 1, 1), so a sphere of radius 1
    // misses it. Its bounding cube starts at 0.8, inside the box, and the centre is only 0.8
    // outside each of the three nearest planes, so both coarser tests answer yes.
    bCSphere const            sph(bCVector(1.8f, 1.8f, 1.8f), 1.0f);
    bTVolume<bCBox> const     volBox(box);
    bTVolume<bCSphere> const  volSphere(sph);
    bTVolume<bCFrustum> const volFrustum{bCFrustum(box)};

    // The cast selects the overload that takes a bCVolume, the one being tested. The expected side
    // asks the argument directly about this shape, the call that the dispatch has to end in.
    EXPECT_EQ(volSphere.Intersects(box), volBox.Intersects(static_cast<bCVolume const &>(volSphere)));
    EXPECT_EQ(volBox.Intersects(sph), volSphere.Intersects(static_cast<bCVolume const &>(volBox)));
    EXPECT_EQ(volFrustum.Intersects(sph), volSphere.Intersects(static_cast<bCVolume const &>(volFrustum)));
    EXPECT_EQ(volSphere.Intersects(bCFrustum(box)), volFrustum.Intersects(static_cast<bCVolume const &>(volSphere)));
    EXPECT_TRUE(volSphere.Intersects(static_cast<bCVolume const &>(volBox)));     // the box's cube test
    EXPECT_TRUE(volBox.Intersects(static_cast<bCVolume const &>(volSphere)));     // the sphere's box test, the same
    EXPECT_TRUE(volSphere.Intersects(static_cast<bCVolume const &>(volFrustum))); // the frustum's sphere test
    // Reaches down only to x = 1.1, past the box's face at x = 1. Here the bounding cube and the
    // plane tests miss too, so the answer is no in both directions.
    bTVolume<bCSphere> const volBeyond(bCSphere(bCVector(2.1f, 0.5f, 0.5f), 1.0f));
    EXPECT_FALSE(volBeyond.Intersects(static_cast<bCVolume const &>(volFrustum)));
    EXPECT_FALSE(volFrustum.Intersects(static_cast<bCVolume const &>(volBeyond)));
    EXPECT_FALSE(volBox.Intersects(static_cast<bCVolume const &>(volBeyond)));
    EXPECT_TRUE(volFrustum.Intersects(static_cast<bCVolume const &>(volBox)));
    EXPECT_TRUE(volBox.Intersects(static_cast<bCVolume const &>(volFrustum)));

    // The box moved by 10 along X, spanning 10 to 11, clear of the others.
    bTVolume<bCBox> const volFar(box + bCVector(10, 0, 0));
    EXPECT_FALSE(volFar.Intersects(static_cast<bCVolume const &>(volBox)));
    EXPECT_FALSE(volFrustum.Intersects(static_cast<bCVolume const &>(volFar)));
}

TEST(Volume, CloneIsIndependentAndMovesWithItsShape)
{
    bTVolume<bCSphere> volSphere(bCSphere(bCVector(1, 2, 3), 1.0f));
    VolumePtr          pClone(volSphere.Clone());
    ASSERT_NE(nullptr, pClone);
    // Moves the clone from x = 1 to x = 11; the original must stay, which shows that the shape was
    // copied and not shared.
    pClone->Translate(bCVector(10, 0, 0));
    ExpectNear(bCVector(11, 2, 3), pClone->GetCenter());
    ExpectNear(bCVector(1, 2, 3), volSphere.GetCenter());

    // The quaternion (0, 0, 0, 1) is the identity, so this matrix only moves things by 5 along Y.
    bCMatrix const matMove(bCQuaternion(0, 0, 0, 1), bCVector(0, 5, 0));
    pClone->Transform(matMove);
    ExpectNear(bCVector(11, 7, 3), pClone->GetCenter());
    volSphere.Transform(matMove);
    ExpectNear(bCVector(1, 7, 3), volSphere.GetCenter());

    bTVolume<bCBox> volBox(kBox);
    VolumePtr       pBoxClone(volBox.Clone());
    // AccessShape gives write access to the stored shape itself, so the volume moves with it. The
    // clone taken before must not.
    volBox.AccessShape().Translate(bCVector(1, 1, 1));
    ExpectNear(bCVector(1, 2, 3), pBoxClone->GetCenter());
    ExpectNear(bCVector(2, 3, 4), volBox.GetCenter());

    bTVolume<bCFrustum> volFrustum{bCFrustum(kBox)};
    VolumePtr           pFrustumClone(volFrustum.Clone());
    pFrustumClone->Translate(bCVector(0, 0, -3));
    ExpectNear(bCVector(1, 2, 0), pFrustumClone->GetCenter(), 1e-5f);
    // The changes add up: z went from 3 to 0 with the translation, and the matrix now takes y from
    // 2 to 7.
    pFrustumClone->Transform(matMove);
    ExpectNear(bCVector(1, 7, 0), pFrustumClone->GetCenter(), 1e-5f);
    ExpectNear(bCVector(1, 2, 3), volFrustum.GetCenter(), 1e-5f);

    // Assigning volumes copies the shape; the base part copies nothing.
    bTVolume<bCSphere> volOther(bCSphere(bCVector(0, 0, 0), 3.0f));
    volOther = volSphere;
    EXPECT_EQ(volSphere.GetShape(), volOther.GetShape());
    // Replaces the shape after the assignment, so the new centre shows that nothing of the
    // assigned sphere remains.
    volOther.SetShape(bCSphere(bCVector(9, 9, 9), 1.0f));
    ExpectNear(bCVector(9, 9, 9), volOther.GetCenter());
}

TEST(ZoneRaster, StartsEmptyAndAssignsElementByElement)
{
    bTValArray<bCVector> arrPoints;
    arrPoints.Add(bCVector(1, 2, 3));
    arrPoints.Add(bCVector(4, 5, 6));
    // The points passed in do not fill the lists; all three start empty.
    bCZoneRaster Raster(arrPoints);
    EXPECT_EQ(0, Raster.GetFirstList().GetCount());
    EXPECT_EQ(0, Raster.GetSecondList().GetCount());
    EXPECT_EQ(0, Raster.GetThirdList().GetCount());

    Raster.AccessValue(0) = 7;
    Raster.AccessValue(3) = -2;
    Raster.AccessFirstList().Add(bCZoneRaster::bSCell{{1, 2, 3, 4}});
    Raster.AccessSecondList().Add(bCZoneRaster::bSCell{{5, 6, 7, 8}});
    Raster.AccessSecondList().Add(bCZoneRaster::bSCell{{9, 10, 11, 12}});
    Raster.AccessThirdList().Add(bCZoneRaster::bSSpan{{1, 2, 3, 4, 5, 6, 7, 8}});

    // The copy constructor does not read its source.
    bCZoneRaster const Copied(Raster);
    EXPECT_EQ(0, Copied.GetSecondList().GetCount());
    EXPECT_EQ(0, Copied.GetValue(0));

    bCZoneRaster Assigned(arrPoints);
    // Two entries put in beforehand: the count of 1 after the assignment shows that the old
    // contents are replaced, not added to.
    Assigned.AccessThirdList().Add(bCZoneRaster::bSSpan{});
    Assigned.AccessThirdList().Add(bCZoneRaster::bSSpan{});
    Assigned = Raster;
    EXPECT_EQ(7, Assigned.GetValue(0));
    EXPECT_EQ(-2, Assigned.GetValue(3));
    ASSERT_EQ(1, Assigned.GetFirstList().GetCount());
    ASSERT_EQ(2, Assigned.GetSecondList().GetCount());
    ASSERT_EQ(1, Assigned.GetThirdList().GetCount());
    EXPECT_EQ(10.0f, Assigned.GetSecondList()[1].m_arrValues[1]);
    EXPECT_EQ(8.0f, Assigned.GetThirdList()[0].m_arrValues[7]);
    // Independent storage.
    Raster.AccessSecondList()[1].m_arrValues[1] = 99.0f;
    EXPECT_EQ(10.0f, Assigned.GetSecondList()[1].m_arrValues[1]);
    // Self-assignment must keep the contents: clearing the target before reading the source would
    // leave the lists empty.
    Assigned = Assigned;
    EXPECT_EQ(2, Assigned.GetSecondList().GetCount());
}
