// The united ray and the unit-direction ray as values: conversions,
// normalisation, modifiers, transforms and stream forms.

#include "bedrock/math/ts_ray.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_quaternion.h"
#include "ts_mathcheck.h"

using mathcheck::ExpectNear;

namespace
{
    // Compares origin and direction within a tolerance. The extension flags are not looked at, so
    // tests that care about them check them separately.
    void ExpectRay(bCVector const & a_vecOrigin, bCVector const & a_vecDirection, bCUnitedRay const & a_Ray,
                   TSF32 a_fTol = 1e-5f)
    {
        ExpectNear(a_vecOrigin, a_Ray.GetOrigin(), a_fTol);
        ExpectNear(a_vecDirection, a_Ray.GetDirection(), a_fTol);
    }

    // Reads the whole stream from its start and leaves the position at the end, so a caller that
    // wants to read the stream again must rewind it first.
    std::vector<TSU8> Bytes(bCMemoryStream & a_Stream)
    {
        std::vector<TSU8> arrBytes(static_cast<size_t>(a_Stream.GetSize()));
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        a_Stream.Read(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
        return arrBytes;
    }

    // Builds the expected bytes low byte first by shifting the bit pattern, which makes the result
    // independent of the byte order of the host. For 1.0f, which is 0x3F800000, it appends 00 00
    // 80 3F.
    void AppendFloats(std::vector<TSU8> & a_arrBytes, std::vector<TSF32> const & a_arrValues)
    {
        for (TSF32 const fValue : a_arrValues)
            for (TSI32 b = 0; b < 4; ++b)
                a_arrBytes.push_back(static_cast<TSU8>(std::bit_cast<TSU32>(fValue) >> (8 * b)));
    }

    // Combines a rotation, an uneven scaling and a translation. The uneven scaling makes the
    // inverse differ from the transpose, so an inverse transform that merely transposed would be
    // noticed. The translation goes into row 3 after the product has been set, since the product
    // fills matResult.
    bCMatrix GeneralAffine()
    {
        bCMatrix matRotation;
        matRotation.SetToRotationAxisY(0.7f);
        bCMatrix matScale;
        matScale.SetToScaling(bCVector(2, 3, 0.5f));
        bCMatrix matResult;
        matResult.SetToProduct(matRotation, matScale);
        matResult.AccessElement(3, 0) = 5.0f;
        matResult.AccessElement(3, 2) = -2.0f;
        return matResult;
    }
} // namespace

TEST(UnitedRay, DefaultIsAZeroSegment)
{
    bCUnitedRay const ray;
    EXPECT_EQ(bCUnitedRay::bERayExtension_None, ray.GetExtensionFlags());
    EXPECT_EQ(bCVector(0, 0, 0), ray.GetOrigin());
    EXPECT_EQ(bCVector(0, 0, 0), ray.GetDirection());
}

TEST(UnitedRay, ConversionsSetTheFlags)
{
    // A stretch is given by its two end points and its direction is their difference, (4 - 1, 6 -
    // 2, 3 - 3) = (3, 4, 0). The length 5 is kept, which is why the parameter 0.5 means the
    // midpoint.
    bCUnitedRay const rayStretch(bCStretch(bCVector(1, 2, 3), bCVector(4, 6, 3)));
    EXPECT_EQ(bCUnitedRay::bERayExtension_None, rayStretch.GetExtensionFlags());
    ExpectRay(bCVector(1, 2, 3), bCVector(3, 4, 0), rayStretch);
    ExpectNear(bCVector(2.5f, 4, 3), rayStretch.GetPoint(0.5f));

    // The second argument of bCRay is a target, not a direction: (1, 0, 5) - (1, 0, 0) = (0, 0,
    // 5), stored as the unit vector (0, 0, 1).
    bCUnitedRay const rayRay(bCRay(bCVector(1, 0, 0), bCVector(1, 0, 5)));
    EXPECT_EQ(bCUnitedRay::bERayExtension_Positive, rayRay.GetExtensionFlags());
    ExpectRay(bCVector(1, 0, 0), bCVector(0, 0, 1), rayRay);

    // The second argument of bCLine is a direction, and its length 7 survives the conversion.
    bCUnitedRay const rayLine(bCLine(bCVector(0, 1, 0), bCVector(0, 0, 7)));
    EXPECT_EQ(bCUnitedRay::bERayExtension_Both, rayLine.GetExtensionFlags());
    ExpectRay(bCVector(0, 1, 0), bCVector(0, 0, 7), rayLine);
}

TEST(UnitedRay, NormalizeLeavesSegmentsAlone)
{
    bCUnitedRay ray(bCStretch(bCVector(1, 2, 3), bCVector(4, 6, 3)));
    // Without extension the direction also carries the length of the segment, so normalising it
    // would cut the segment from 5 to 1.
    ExpectRay(bCVector(1, 2, 3), bCVector(3, 4, 0), ray.GetNormalized());
    for (auto eFlags :
         {bCUnitedRay::bERayExtension_Positive, bCUnitedRay::bERayExtension_Negative, bCUnitedRay::bERayExtension_Both})
    {
        ray.SetExtensionFlags(eFlags);
        // With an extension in either direction the length has no such meaning, and (3, 4, 0) / 5
        // = (0.6, 0.8, 0). GetNormalized returns a copy, so the loop can go on with the same ray.
        ExpectRay(bCVector(1, 2, 3), bCVector(0.6f, 0.8f, 0), ray.GetNormalized());
    }
    // A zero direction stays zero rather than turning into NaN.
    bCUnitedRay rayZero(bCVector(1, 1, 1), bCVector(0, 0, 0), bCUnitedRay::bERayExtension_Positive);
    rayZero.Normalize();
    EXPECT_EQ(bCVector(0, 0, 0), rayZero.GetDirection());
}

TEST(UnitedRay, ModifiersKeepTheFlags)
{
    bCUnitedRay const ray(bCVector(1, 2, 3), bCVector(0, 0, 2), bCUnitedRay::bERayExtension_Negative);
    // Its flags differ from those of ray, so the sum and the difference show that the flags come
    // from the left operand.
    bCUnitedRay const rayOther(bCVector(1, 1, 1), bCVector(1, 0, 0), bCUnitedRay::bERayExtension_Both);
    // The rows separate operations that are easily confused. Inverting flips the direction alone,
    // while negating flips origin and direction. A factor scales both parts, and adding a vector
    // moves the origin alone.
    struct Case
    {
        char const * pName;
        bCUnitedRay  rayResult;
        bCVector     vecOrigin, vecDirection;
    };
    Case const arrCases[] = {
        {"invert", -ray, {1, 2, 3}, {0, 0, -2}},
        {"negate", ray.GetNegated(), {-1, -2, -3}, {0, 0, -2}},
        {"add", ray + rayOther, {2, 3, 4}, {1, 0, 2}},
        {"sub", ray - rayOther, {0, 1, 2}, {-1, 0, 2}},
        {"scale", ray * 2.0f, {2, 4, 6}, {0, 0, 4}},
        {"invscale", ray / 4.0f, {0.25f, 0.5f, 0.75f}, {0, 0, 0.5f}},
        {"translate", ray + bCVector(1, 0, 0), {2, 2, 3}, {0, 0, 2}},
        {"invtranslate", ray - bCVector(1, 0, 0), {0, 2, 3}, {0, 0, 2}},
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(c.pName);
        ExpectRay(c.vecOrigin, c.vecDirection, c.rayResult);
        EXPECT_EQ(bCUnitedRay::bERayExtension_Negative, c.rayResult.GetExtensionFlags());
    }

    // The steps cancel in pairs, so the ray must come back to its start. The comparison has a
    // tolerance because the scaling steps may round.
    bCUnitedRay rayInPlace = ray;
    rayInPlace += rayOther;
    rayInPlace -= rayOther;
    rayInPlace *= 3.0f;
    rayInPlace /= 3.0f;
    rayInPlace += bCVector(0, 1, 0);
    rayInPlace -= bCVector(0, 1, 0);
    ExpectRay(ray.GetOrigin(), ray.GetDirection(), rayInPlace);
}

TEST(UnitedRay, TransformsMoveTheOriginOnly)
{
    bCMatrix matMove;
    matMove.SetToTranslation(bCVector(5, 0, 0));
    bCUnitedRay const ray(bCVector(1, 2, 3), bCVector(0, 1, 0), bCUnitedRay::bERayExtension_Positive);
    ExpectRay(bCVector(6, 2, 3), bCVector(0, 1, 0), ray * matMove);
    // Division applies the inverse matrix: 1 - 5 = -4 in x. The direction has no position and is
    // untouched by a translation.
    ExpectRay(bCVector(-4, 2, 3), bCVector(0, 1, 0), ray / matMove);

    // Transform and InvTransform cancel for affine matrices.
    bCMatrix const    matGeneral = GeneralAffine();
    bCUnitedRay const rayMoved   = ray.GetTransformed(matGeneral);
    ExpectNear(ray.GetOrigin().GetTransformed(matGeneral), rayMoved.GetOrigin());
    // Two passes through float matrices add up rounding, so the tolerance is ten times wider than
    // the default of ExpectRay.
    ExpectRay(ray.GetOrigin(), ray.GetDirection(), rayMoved.GetInvTransformed(matGeneral), 1e-4f);

    // A 3x3 matrix has no room for the translation, so this part covers the linear transform
    // alone.
    bCMatrix3 const matLinear = matGeneral.GetRotation3();
    bCUnitedRay     ray3      = ray;
    ray3.Transform(matLinear);
    ExpectNear(ray.GetOrigin().GetTransformed(matLinear), ray3.GetOrigin());
    ray3.InvTransform(matLinear);
    ExpectRay(ray.GetOrigin(), ray.GetDirection(), ray3, 1e-4f);
}

TEST(UnitedRay, RotationByQuaternion)
{
    bCMatrix3 matRotation;
    matRotation.SetToRotationAxisZ(mathcheck::kPi / 2.0f);
    // The quaternion is built from the matrix and the expected values come from that same matrix,
    // so the test does not depend on which way a positive angle turns.
    bCQuaternion const quatRotation(matRotation);
    bCUnitedRay const  ray(bCVector(1, 0, 0), bCVector(0, 1, 0), bCUnitedRay::bERayExtension_Both);
    bCUnitedRay const  rayTurned = ray.GetRotated(quatRotation);
    ExpectRay(ray.GetOrigin().GetTransformed(matRotation), ray.GetDirection().GetTransformed(matRotation), rayTurned);
    // A quarter turn about z carries (1, 0, 0) onto the y axis, whichever the sign. Had matrix and
    // quaternion both been the identity, the comparison above would have passed as well.
    EXPECT_GT(std::fabs(rayTurned.GetOrigin().GetY()), 0.9f); // it did turn
    ExpectRay(ray.GetOrigin(), ray.GetDirection(), rayTurned.GetInvRotated(quatRotation));
}

TEST(UnitedRay, StreamFormIsFlagsThenSixFloats)
{
    bCUnitedRay const ray(bCVector(1, 2, 3), bCVector(4, 5, 6), bCUnitedRay::bERayExtension_Both);
    bCMemoryStream    stream;
    ray >> stream;
    // The flags take four bytes, low byte first, with Both stored as 3; six floats follow, 28
    // bytes in total.
    std::vector<TSU8> arrExpected = {3, 0, 0, 0};
    AppendFloats(arrExpected, {1, 2, 3, 4, 5, 6});
    std::vector<TSU8> const arrBytes = Bytes(stream);
    EXPECT_EQ(arrExpected, arrBytes);

    stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCUnitedRay rayRead;
    rayRead << stream;
    EXPECT_FALSE(stream.IsFailed());
    EXPECT_EQ(0, std::memcmp(&ray, &rayRead, sizeof(ray)));

    // Cut inside the flags and inside the direction: nothing changes.
    for (TSU32 u32Length : {3u, 27u})
    {
        // Three bytes end inside the four bytes of the flags. 27 bytes end one short of the full
        // 28, inside the last float, when flags and origin could already have been read.
        bCMemoryStream streamShort;
        streamShort.Write(arrBytes.data(), u32Length);
        streamShort.SetPosition(0, bEStreamSeekMode_Begin);
        // A default ray is the reference, since rayShort starts as one too; a partly filled ray
        // would differ from it.
        bCUnitedRay const rayCleared;
        bCUnitedRay       rayShort;
        rayShort << streamShort;
        EXPECT_TRUE(streamShort.IsFailed()) << u32Length;
        EXPECT_EQ(0, std::memcmp(&rayCleared, &rayShort, sizeof(rayShort))) << u32Length;
    }
}

TEST(Ray, KeepsAUnitDirection)
{
    bCRay const ray(bCVector(0, 0, 0), bCVector(0, 0, 10));
    EXPECT_EQ(bCVector(0, 0, 1), ray.GetDirection());
    // With a unit direction the parameter of GetPoint is a distance: 3 gives the point 3 units
    // from the origin, not 3 times the distance of 10 to the target.
    EXPECT_EQ(bCVector(0, 0, 3), ray.GetPoint(3.0f));

    bCRay rayCopy(&ray);
    EXPECT_EQ(ray.GetDirection(), rayCopy.GetDirection());
    // The setter normalises as the constructor does: (3, 0, 4) has length 5.
    rayCopy.SetDirection(bCVector(3, 0, 4));
    ExpectNear(bCVector(0.6f, 0, 0.8f), rayCopy.GetDirection());
    // SetRay also takes origin and target: (1, -1, 1) - (1, 1, 1) = (0, -2, 0), which becomes (0,
    // -1, 0).
    rayCopy.SetRay(bCVector(1, 1, 1), bCVector(1, -1, 1));
    EXPECT_EQ(bCVector(1, 1, 1), rayCopy.GetOrigin());
    EXPECT_EQ(bCVector(0, -1, 0), rayCopy.GetDirection());

    // Origin and target the same: a zero direction, not NaN.
    bCRay const rayZero(bCVector(2, 2, 2), bCVector(2, 2, 2));
    EXPECT_EQ(bCVector(0, 0, 0), rayZero.GetDirection());
}

TEST(Ray, MovesAndTransforms)
{
    bCRay const ray(bCVector(1, 2, 3), bCVector(1, 2, 4));
    EXPECT_EQ(bCVector(2, 2, 3), (ray + bCVector(1, 0, 0)).GetOrigin());
    EXPECT_EQ(bCVector(0, 2, 3), (ray - bCVector(1, 0, 0)).GetOrigin());

    bCMatrix matMove;
    matMove.SetToTranslation(bCVector(5, 0, 0));
    bCRay const rayMoved = ray * matMove;
    EXPECT_EQ(bCVector(6, 2, 3), rayMoved.GetOrigin());
    EXPECT_EQ(bCVector(0, 0, 1), rayMoved.GetDirection());

    // A scaling transform does not renormalise; InvTransform undoes it.
    bCRay rayScaled = ray;
    rayScaled *= GeneralAffine();
    EXPECT_GT(std::fabs(rayScaled.GetDirection().GetMagnitude() - 1.0f), 0.1f);
    // The changed length must have been kept for this to work: dividing the scaling out of a
    // renormalised direction would not lead back to length 1.
    rayScaled.InvTransform(GeneralAffine());
    ExpectNear(ray.GetOrigin(), rayScaled.GetOrigin(), 1e-4f);
    ExpectNear(ray.GetDirection(), rayScaled.GetDirection(), 1e-4f);
}

TEST(Ray, StreamFormIsNotRenormalised)
{
    std::vector<TSU8> arrBytes;
    // This form is six floats without flags, 24 bytes. The direction (0, 0, 5) is not of unit
    // length, so a normalising step on reading or writing would show.
    AppendFloats(arrBytes, {1, 2, 3, 0, 0, 5});
    bCMemoryStream stream;
    stream.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
    stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCRay ray(bCVector(0, 0, 0), bCVector(1, 0, 0));
    ray << stream;
    EXPECT_FALSE(stream.IsFailed());
    EXPECT_EQ(bCVector(1, 2, 3), ray.GetOrigin());
    EXPECT_EQ(bCVector(0, 0, 5), ray.GetDirection());

    bCMemoryStream streamOut;
    ray >> streamOut;
    // Loading and saving must reproduce the stored bytes, whatever length the direction has.
    EXPECT_EQ(arrBytes, Bytes(streamOut));

    bCMemoryStream streamShort;
    // 20 of the 24 bytes end just before the last float; the direction given to the constructor
    // must then survive whole.
    streamShort.Write(arrBytes.data(), 20);
    streamShort.SetPosition(0, bEStreamSeekMode_Begin);
    bCRay rayShort(bCVector(0, 0, 0), bCVector(1, 0, 0));
    rayShort << streamShort;
    EXPECT_TRUE(streamShort.IsFailed());
    EXPECT_EQ(bCVector(1, 0, 0), rayShort.GetDirection());
}
