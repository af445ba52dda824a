// The capsule value: defaults, comparison order and stream form.

#include "bedrock/math/ts_capsule.h"

#include <bit>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"

namespace
{
    // Each group of fields gets recognisable values. The matrix is deliberately no symmetric one:
    // 0.5 at (0, 1) and -0.25 at (2, 0) make a transposed layout visible.
    bCCapsule Sample()
    {
        bCCapsule Capsule;
        Capsule.SetHeight(2.5f);
        Capsule.SetRadius(0.75f);
        bCMatrix3 matTurn;
        matTurn.SetIdentity();
        matTurn.AccessElement(0, 1) = 0.5f;
        matTurn.AccessElement(2, 0) = -0.25f;
        Capsule.SetOrientation(matTurn);
        Capsule.SetCenter(bCVector(1, 2, 3));
        return Capsule;
    }

    // Compares the stored bytes lowest first, independent of the host's byte order. a_pBytes must
    // hold at least 4 * a_iCount bytes.
    void ExpectFloats(TSF32 const * a_pExpected, TSU8 const * a_pBytes, TSI32 a_iCount)
    {
        for (TSI32 i = 0; i < a_iCount; ++i)
            for (TSI32 b = 0; b < 4; ++b)
                EXPECT_EQ(static_cast<TSU8>(std::bit_cast<TSU32>(a_pExpected[i]) >> (8 * b)), a_pBytes[4 * i + b])
                    << "float " << i;
    }
} // namespace

TEST(Capsule, DefaultsToIdentityOrientationAndZeroCentre)
{
    bCCapsule Capsule;
    // Height and radius are set before writing because this test counts on defaults for the
    // orientation and centre alone.
    Capsule.SetHeight(1.0f);
    Capsule.SetRadius(0.5f);
    bCMemoryStream stream;
    Capsule >> stream;
    // 14 floats of four bytes: height, radius, nine for the orientation and three for the centre.
    ASSERT_EQ(56, stream.GetSize());
    stream.SetPosition(0, bEStreamSeekMode_Begin);
    TSU8 arrBytes[56];
    ASSERT_EQ(56u, stream.Read(arrBytes, 56));
    TSF32 const arrExpected[14] = {1.0f, 0.5f, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    ExpectFloats(arrExpected, arrBytes, 14);

    // Destroy resets orientation and centre and keeps the measures.
    bCCapsule Used = Sample();
    // Create reports success and leaves a filled capsule as it is; it is no reset.
    EXPECT_EQ(bEResult_Ok, Used.Create());
    EXPECT_EQ(Sample(), Used);
    Used.Destroy();
    EXPECT_EQ(2.5f, Used.GetHeight());
    EXPECT_EQ(0.75f, Used.GetRadius());
    EXPECT_EQ(bCMatrix3::GetIdentity(), Used.GetOrientation());
    EXPECT_EQ(bCVector(0, 0, 0), Used.GetCenter());
}

TEST(Capsule, EqualityComparesEveryField)
{
    bCCapsule const Base = Sample();
    EXPECT_TRUE(Base == Sample());
    EXPECT_FALSE(Base != Sample());

    bCCapsule Other = Sample();
    Other.SetHeight(2.0f);
    EXPECT_NE(Base, Other);
    // Back to the sample each time, so that a single field is responsible for the inequality.
    Other = Sample();
    Other.SetRadius(1.0f);
    EXPECT_NE(Base, Other);
    Other                                      = Sample();
    // GetOrientation and GetCenter hand out references on a non-const capsule, so this writes into
    // the capsule itself.
    Other.GetOrientation().AccessElement(1, 2) = 0.125f;
    EXPECT_NE(Base, Other);
    Other = Sample();
    Other.GetCenter().SetZ(3.5f);
    EXPECT_FALSE(Base.IsEqual(Other));

    bCVector  vecCenter(1, 2, 3);
    bCMatrix3 matOrientation = Base.GetOrientation();
    bCCapsule Set;
    // The centre comes before the orientation here, whereas the stream holds the orientation
    // first.
    Set.SetCapsule(2.5f, 0.75f, vecCenter, matOrientation);
    EXPECT_EQ(Base, Set);
    bCCapsule Copy;
    Copy.SetCapsule(Base);
    EXPECT_EQ(Base, Copy);
}

TEST(Capsule, StreamFormRoundTripsBitForBit)
{
    bCCapsule const Capsule = Sample();
    bCMemoryStream  stream;
    Capsule >> stream;
    ASSERT_EQ(56, stream.GetSize());
    stream.SetPosition(0, bEStreamSeekMode_Begin);
    TSU8 arrBytes[56];
    ASSERT_EQ(56u, stream.Read(arrBytes, 56));
    // The matrix goes out row by row: element (0, 1) is the second of its nine floats and (2, 0)
    // the seventh.
    TSF32 const arrExpected[14] = {2.5f, 0.75f, 1, 0.5f, 0, 0, 1, 0, -0.25f, 0, 1, 1, 2, 3};
    ExpectFloats(arrExpected, arrBytes, 14);

    stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCCapsule Read;
    Read << stream;
    EXPECT_FALSE(stream.IsFailed());
    EXPECT_EQ(Capsule, Read);

    bCMemoryStream streamShort;
    // Just the last byte of the centre's z is missing.
    streamShort.Write(arrBytes, 55);
    streamShort.SetPosition(0, bEStreamSeekMode_Begin);
    bCCapsule Kept;
    // Differs from the 2.5 in the stream. That height arrives complete, so keeping 9 shows that no
    // field is taken over before the whole capsule has been read.
    Kept.SetHeight(9.0f);
    Kept.SetRadius(8.0f);
    Kept << streamShort;
    EXPECT_TRUE(streamShort.IsFailed());
    EXPECT_EQ(9.0f, Kept.GetHeight());
    EXPECT_EQ(bCVector(0, 0, 0), Kept.GetCenter());
}
