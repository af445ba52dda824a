/*
 * Checks the keyframe interpolators for positions and rotations in their linear, Bezier, Hermite
 * and TCB kinds. The tests put keys in with SetKey, change single fields on a copy from GetKey
 * that goes back through SetKeyAt, then set a time and compare the value with one worked out by
 * hand. Other tests compare written keys byte for byte, read back edited or too short streams, and
 * go through the text conversion and the editor's key list. Key indices follow time order, so an
 * index can mean another key once a time has changed.
 */
#include "engine/components/mover/ts_interpolator.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "../bedrock/ts_faultcapture.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"

namespace
{
    bCVector InterpVec(TSF32 a_fX, TSF32 a_fY = 0.0f, TSF32 a_fZ = 0.0f)
    {
        return bCVector(a_fX, a_fY, a_fZ);
    }

    // The quaternion of a turn about Z.
    bCQuaternion InterpTurnZ(TSF32 a_fAngle)
    {
        // A quaternion holds the sine and cosine of half the angle, so a turn of 1 radian is
        // stored as z = sin(0.5), w = cos(0.5). The length is 1 for any angle.
        return bCQuaternion(0.0f, 0.0f, std::sin(a_fAngle * 0.5f), std::cos(a_fAngle * 0.5f));
    }

    // SetTime changes the interpolator's state, including the segment it remembers, so this takes
    // a non-const reference and successive calls on one object depend on each other.
    template <typename I> bCVector InterpPositionAt(I & a_Interpolator, TSF32 a_fTime)
    {
        a_Interpolator.SetTime(a_fTime);
        return a_Interpolator.GetValue();
    }

    // The position goes back to the start so that the buffer covers the whole stream. Passing the
    // size keeps zero bytes in the string, and comparing two such strings compares the streams
    // byte for byte.
    std::string InterpBytes(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = a_Stream.GetBuffer(u32Size);
        return std::string(reinterpret_cast<char const *>(pBytes), u32Size);
    }

    template <typename I> std::string InterpWritten(I const & a_Interpolator)
    {
        bCMemoryStream Stream;
        a_Interpolator.Write(Stream);
        return InterpBytes(Stream);
    }

    void InterpExpectVector(bCVector const & a_vecActual, bCVector const & a_vecExpected, TSF32 a_fTolerance = 1e-5f)
    {
        EXPECT_NEAR(a_vecActual.GetX(), a_vecExpected.GetX(), a_fTolerance);
        EXPECT_NEAR(a_vecActual.GetY(), a_vecExpected.GetY(), a_fTolerance);
        EXPECT_NEAR(a_vecActual.GetZ(), a_vecExpected.GetZ(), a_fTolerance);
    }
} // namespace

TEST(Interpolator, LinearKeysEaseOnlyByTheFlagsOfTheSegmentsEndKey)
{
    struct SCase
    {
        bool  bEaseInA, bEaseOutA, bEaseInB, bEaseOutB;
        TSF32 fExpected;
    };
    TSF32 const fHalfPi    = 1.5707964f;
    // The time asked for is the middle of the segment from 0 to 10. Ease in alone gives (1 -
    // 0.7071) × 10 = 2.929, the mirror image of ease out at 7.071, and with both flags the two
    // halves meet at 5.
    SCase const arrCases[] = {
        {false, false, false, false, 5.0f},
        {false, false, false, true, std::sin(fHalfPi * 0.5f) * 10.0f}, // ease out: 7.071
        {true, true, false, false, 5.0f},                              // the first key's flags play no part
        {false, false, true, false, (std::sin(fHalfPi * 0.5f - fHalfPi) + 1.0f) * 10.0f},
        {false, false, true, true, 5.0f},
    };
    for (SCase const & Case : arrCases)
    {
        bCLinearPositionInterpolator Position;
        Position.SetKey(0.0f, InterpVec(0));
        Position.SetKey(2.0f, InterpVec(10));
        // Both keys are edited as copies; the interpolator sees the flags once SetKeyAt hands them
        // back.
        bSKeyFrameLinearEx<bCVector> KeyA = Position.GetKey(0);
        bSKeyFrameLinearEx<bCVector> KeyB = Position.GetKey(1);
        KeyA.EaseIn                       = Case.bEaseInA;
        KeyA.EaseOut                      = Case.bEaseOutA;
        KeyB.EaseIn                       = Case.bEaseInB;
        KeyB.EaseOut                      = Case.bEaseOutB;
        Position.SetKeyAt(0, KeyA);
        Position.SetKeyAt(1, KeyB);
        InterpExpectVector(InterpPositionAt(Position, 1.0f), InterpVec(Case.fExpected), 1e-4f);
    }
}

TEST(Interpolator, TheEndsClampAndOneKeyGivesItsValueEverywhere)
{
    bCLinearPositionInterpolator Position;
    EXPECT_FALSE(Position.IsValid());
    // The value 7 matches no key, so an interpolator that wrote a default or a zero vector would
    // show up.
    bCVector vecOut = InterpVec(7, 7, 7);
    Position.Interpolate(1.0f, vecOut);
    InterpExpectVector(vecOut, InterpVec(7, 7, 7)); // no keys: the value stays
    Position.SetKey(1.0f, InterpVec(3, 4, 5));
    for (TSF32 fTime : {-10.0f, 1.0f, 1.5f, 1e9f})
        InterpExpectVector(InterpPositionAt(Position, fTime), InterpVec(3, 4, 5));
    Position.SetKey(3.0f, InterpVec(5, 4, 5));
    InterpExpectVector(InterpPositionAt(Position, 0.0f), InterpVec(3, 4, 5));
    InterpExpectVector(InterpPositionAt(Position, 9.0f), InterpVec(5, 4, 5));
    EXPECT_EQ(Position.GetStartTime(), 1.0f);
    EXPECT_EQ(Position.GetEndTime(), 3.0f);
}

TEST(Interpolator, SetKeyReplacesAnEqualTimeAndInsertsInTimeOrder)
{
    bCLinearPositionInterpolator Position;
    // SetKey returns the index where the key ended up. The key at 0 s goes in front of the one at
    // 2 s and gets 0, the key at 1 s lands between them at 1, and setting 1 s again overwrites
    // that key, so the count stays at 3.
    EXPECT_EQ(Position.SetKey(2.0f, InterpVec(2)), 0);
    EXPECT_EQ(Position.SetKey(0.0f, InterpVec(0)), 0);
    EXPECT_EQ(Position.SetKey(1.0f, InterpVec(1)), 1);
    EXPECT_EQ(Position.SetKey(1.0f, InterpVec(9)), 1);
    ASSERT_EQ(Position.GetKeyCount(), 3);
    EXPECT_EQ(Position.GetKeyTime(2), 2.0f);
    InterpExpectVector(Position.GetKeyValue(1), InterpVec(9));
    // FindKey wants a key at the time itself. 2.5 s lies past the last key and gives -1, not the
    // nearest index.
    EXPECT_EQ(Position.FindKey(2.0f), 2);
    EXPECT_EQ(Position.FindKey(2.5f), -1);
    Position.RemoveKey(5); // outside: nothing
    Position.RemoveKey(-1);
    EXPECT_EQ(Position.GetKeyCount(), 3);
    // The times 0, 1, 2 become 1, 2, 5, so the moved key goes from index 0 to index 2 and takes
    // its value with it. Indices held from before the call are stale.
    Position.SetKeyTime(0, 5.0f); // sorted again
    EXPECT_EQ(Position.GetKeyTime(2), 5.0f);
    InterpExpectVector(Position.GetKeyValue(2), InterpVec(0));
}

TEST(Interpolator, ConsecutiveEvaluationsGiveWhatAFreshLookUpGives)
{
    bCLinearPositionInterpolator Cached;
    // Squares give each segment its own slope, so a wrong segment gives a wrong value. At 3.5 s
    // the result is 9 + 0.5 × (16 - 9) = 12.5.
    for (TSI32 i = 0; i < 50; ++i)
        Cached.SetKey(static_cast<TSF32>(i), InterpVec(static_cast<TSF32>(i * i)));
    // The order matters, because each look-up starts from the segment the previous one left
    // behind: twice in one segment (3.5, 3.75), long jumps both ways, one short step back over a
    // key (10.1 to 9.9), and both end keys exactly.
    for (TSF32 fTime : {0.25f, 3.5f, 3.75f, 48.5f, 10.1f, 9.9f, 0.0f, 49.0f, 25.5f})
    {
        bCLinearPositionInterpolator Fresh = Cached;
        Fresh.SetTime(0.0f); // another cached segment
        InterpExpectVector(InterpPositionAt(Cached, fTime), InterpPositionAt(Fresh, fTime));
        // The cached index names the key that starts the segment, so its time can't be later than
        // the time just evaluated. This holds at 49 s too, on the last key.
        TSI32 const iSegment = Cached.GetCachedSegment();
        EXPECT_LE(Cached.GetKeyTime(iSegment), fTime);
    }
}

TEST(Interpolator, UnsortedOrNaNTimesStayInsideTheKeysAndLeaveTheValue)
{
    TSF32 const                  fNaN = std::numeric_limits<TSF32>::quiet_NaN();
    bCLinearPositionInterpolator Position;
    Position.SetKey(0.0f, InterpVec(0));
    Position.SetKey(1.0f, InterpVec(1));
    Position.SetKey(2.0f, InterpVec(2));
    // A NaN time has no segment.
    bCVector vecOut = InterpVec(-5);
    // Comparisons with NaN are false, so neither the end clamping nor a search by time can place
    // it. The result is segment -1 and an untouched output value.
    Position.Interpolate(fNaN, vecOut);
    InterpExpectVector(vecOut, InterpVec(-5));
    EXPECT_EQ(Position.GetCachedSegment(), -1);
    // Keys out of order (as a stream may hold them): a time between them finds no segment.
    bSKeyFrameLinearEx<bCVector> Key = Position.GetKey(1);
    bCMemoryStream               Stream;
    // The stream starts with a byte of 1 and a 32-bit key count. Each linear key follows as time,
    // three floats of value and two flag bytes. The value's x is set equal to the time here, which
    // makes the results easy to read.
    Stream.Write(static_cast<TSU8>(1));
    Stream.Write(static_cast<TSU32>(3));
    for (TSF32 fTime : {0.0f, 5.0f, 2.0f})
    {
        Stream.Write(fTime);
        Stream.Write(fTime);
        Stream.Write(0.0f);
        Stream.Write(0.0f);
        Stream.Write(static_cast<TSU8>(0));
        Stream.Write(static_cast<TSU8>(0));
    }
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    ASSERT_TRUE(Position.Read(Stream));
    InterpExpectVector(InterpPositionAt(Position, 1.0f), InterpVec(1)); // from 0 s (0) to 5 s (5)
    // Time 3 also lies between the first two stored keys, where a blend would give 3. The expected
    // 2 shows that the test against the last key's time comes first.
    InterpExpectVector(InterpPositionAt(Position, 3.0f), InterpVec(2)); // at or after the last key's time
    // A single key with a NaN time: no crash, no segment.
    bCLinearPositionInterpolator Single;
    Key.Time = fNaN;
    Single.SetKey(0.0f, InterpVec(1));
    Single.SetKeyAt(0, Key);
    vecOut = InterpVec(-5);
    Single.Interpolate(1.0f, vecOut);
    InterpExpectVector(vecOut, InterpVec(-5));
    // Sorting puts NaN times last.
    Position.SetKey(7.0f, InterpVec(7));
    // A plain less-than is no valid sort order once NaN is among the times, so the sort needs a
    // rule of its own for it. Without the key at 0 s the order becomes 2, 5, 7, NaN.
    Position.SetKeyAt(0, Key);
    EXPECT_TRUE(std::isnan(Position.GetKeyTime(Position.GetKeyCount() - 1)));
    EXPECT_EQ(Position.GetKeyTime(0), 2.0f);
}

TEST(Interpolator, AZeroLengthSegmentUsesTheUndividedTimeDifference)
{
    bCLinearPositionInterpolator Position;
    Position.SetKey(0.0f, InterpVec(0));
    Position.SetKey(1.0f, InterpVec(10));
    bSKeyFrameLinearEx<bCVector> Key = Position.GetKey(1);
    // SetKey would replace a key of equal time, so the second key at 0 s has to be made by editing
    // the time and calling SetKeyAt. After that no key is left at 1 s, and the next SetKey inserts
    // a third one.
    Key.Time                         = 0.0f;
    Position.SetKeyAt(1, Key);
    Position.SetKey(1.0f, InterpVec(20));
    // Keys 0 s (0), 0 s (10), 1 s (20): the lookup places 0.5 in the last segment.
    InterpExpectVector(InterpPositionAt(Position, 0.5f), InterpVec(15));
}

TEST(Interpolator, BezierKeysSetWithoutControlPointsHaveZeroTangents)
{
    bCBezierPositionInterpolator Position;
    // A key set this way gets both control points equal to its value. Each tangent is three times
    // the difference between value and control point, hence zero.
    Position.SetKey(0.0f, InterpVec(0));
    Position.SetKey(1.0f, InterpVec(10));
    for (TSI32 i = 0; i < 2; ++i)
    {
        InterpExpectVector(Position.GetKey(i).TangentIn, InterpVec(0));
        InterpExpectVector(Position.GetKey(i).TangentOut, InterpVec(0));
    }
    // With zero tangents the cubic reduces to 3t² - 2t³ of the way: 1.5625 at 0.25, 5 at 0.5 and
    // 8.4375 at 0.75.
    for (TSF32 fT : {0.25f, 0.5f, 0.75f})
        InterpExpectVector(InterpPositionAt(Position, fT), InterpVec(10.0f * (3.0f * fT * fT - 2.0f * fT * fT * fT)));
    // Replacing a key's value recomputes its tangents from its unchanged control points.
    bSKeyFrameBezier<bCVector> Key = Position.GetKey(1);
    Key.ControlPointIn             = InterpVec(8);
    // For Bezier keys SetKeyAt stores the tangents as they are in the key; the SetKey after it
    // works them out anew. In is 3 × (12 - 8) = 12 and out is 3 × (10 - 12) = -6.
    Position.SetKeyAt(1, Key);
    Position.SetKey(1.0f, InterpVec(12));
    InterpExpectVector(Position.GetKey(1).TangentIn, InterpVec(12));
    InterpExpectVector(Position.GetKey(1).TangentOut, InterpVec(-6)); // control point out still at the old value 10
    // Quaternion keys: de Casteljau over the control points, ends exact.
    bCBezierRotationInterpolator Rotation;
    Rotation.SetKey(0.0f, InterpTurnZ(0.0f));
    Rotation.SetKey(1.0f, InterpTurnZ(1.0f));
    Rotation.SetTime(0.5f);
    // Half way turns half the angle (the short spherical steps blend linearly, so the length is not 1).
    EXPECT_NEAR(2.0f * std::atan2(Rotation.GetValue().GetZ(), Rotation.GetValue().GetW()), 0.5f, 1e-3f);
    // The end is compared for equality, without a tolerance, so the last key's value must come
    // back untouched by any blending.
    Rotation.SetTime(1.0f);
    EXPECT_EQ(Rotation.GetValue(), InterpTurnZ(1.0f));
}

TEST(Interpolator, HermiteTangentsPairTheInTangentWithTheFollowingInterval)
{
    bCHermitPositionInterpolator Position;
    // The intervals are deliberately unequal, 1 s and 2 s. With equal ones both scale factors
    // would be 1, and swapping them between the in and out tangents would go unnoticed.
    Position.SetKey(0.0f, InterpVec(0));
    Position.SetKey(1.0f, InterpVec(2));
    Position.SetKey(3.0f, InterpVec(4));
    // T = (2 - 0) × 0.5 + (4 - 2) × 0.5 = 2; in × 2·2/3, out × 2·1/3.
    bSKeyFrameHermitEx<bCVector> const & Middle = Position.GetKey(1);
    EXPECT_FLOAT_EQ(Middle.TangentIn.GetX(), 2.0f * (4.0f / 3.0f));
    EXPECT_FLOAT_EQ(Middle.TangentOut.GetX(), 2.0f * (2.0f / 3.0f));
    InterpExpectVector(Position.GetKey(0).TangentOut, InterpVec(0));
    InterpExpectVector(Position.GetKey(2).TangentIn, InterpVec(0));
    // New keys are linear: a plain blend until Linear is cleared.
    EXPECT_TRUE(Position.GetKey(0).Linear);
    InterpExpectVector(InterpPositionAt(Position, 0.5f), InterpVec(1));
    bSKeyFrameHermitEx<bCVector> Key = Position.GetKey(0);
    // The flag on the key that starts the segment decides. The key at 1 s stays linear, and the
    // segment before it still turns into a curve.
    Key.Linear                       = false;
    Position.SetKeyAt(0, Key);
    // The start value and start tangent are zero, so two Hermite terms remain: 2 × 0.5 = 1 for the
    // end value and 2.667 × (0.125 - 0.25) = -0.333 for its in-tangent, together 0.667.
    TSF32 const fT = 0.5f, fT2 = fT * fT, fT3 = fT2 * fT;
    InterpExpectVector(InterpPositionAt(Position, 0.5f),
                       InterpVec(2.0f * (3 * fT2 - 2 * fT3) + Middle.TangentIn.GetX() * (fT3 - fT2)));
    // Removing the middle key leaves two end keys without tangents.
    Position.RemoveKey(1);
    InterpExpectVector(Position.GetKey(0).TangentOut, InterpVec(0));
    InterpExpectVector(Position.GetKey(1).TangentIn, InterpVec(0));
}

TEST(Interpolator, TCBTangentsVanishWithTensionOneAndAtTheEnds)
{
    bCTCBPositionInterpolator Position;
    Position.SetKey(0.0f, InterpVec(0));
    Position.SetKey(1.0f, InterpVec(2));
    Position.SetKey(3.0f, InterpVec(8));
    // TCB keys start as curves, while Hermite keys start as linear.
    EXPECT_FALSE(Position.GetKey(1).Linear);
    // A = 2, B = 6. With tension, continuity and bias 0 the TCB rule is the
    // Hermite rule: T = 4, in × 2·2/3, out × 2·1/3.
    EXPECT_FLOAT_EQ(Position.GetKey(1).TangentIn.GetX(), 4.0f * (4.0f / 3.0f));
    EXPECT_FLOAT_EQ(Position.GetKey(1).TangentOut.GetX(), 4.0f * (2.0f / 3.0f));
    bSKeyFrameTCBEx<bCVector> Key = Position.GetKey(1);
    Key.Tension                   = 1.0f;
    // For TCB keys SetKeyAt recomputes the tangents from tension, continuity and bias and ignores
    // those in the key passed in. The loop below relies on this, as its key still holds old
    // tangents.
    Position.SetKeyAt(1, Key);
    InterpExpectVector(Position.GetKey(1).TangentIn, InterpVec(0));
    InterpExpectVector(Position.GetKey(1).TangentOut, InterpVec(0));
    struct SCase
    {
        TSF32 fContinuity, fBias, fIn, fOut;
    };
    // in = [B (1 + c)(1 - b) + A (1 - c)(1 + b)] × 0.5 × 4/3, out = [B (1 - c)(1 - b) + A (1 + c)(1 + b)] × 0.5 × 2/3
    SCase const arrCases[] = {
        {0.5f, 0.0f, 5.0f * (4.0f / 3.0f), 3.0f * (2.0f / 3.0f)},
        {0.0f, 0.5f, 3.0f * (4.0f / 3.0f), 3.0f * (2.0f / 3.0f)},
        {0.5f, 0.5f, 3.0f * (4.0f / 3.0f), 3.0f * (2.0f / 3.0f)},
    };
    // With A = 2 and B = 6, continuity 0.5 alone gives (6 × 1.5 + 2 × 0.5) × 0.5 = 5 for in and (6
    // × 0.5 + 2 × 1.5) × 0.5 = 3 for out, before the interval factors 4/3 and 2/3.
    for (SCase const & Case : arrCases)
    {
        Key.Tension    = 0.0f;
        Key.Continuity = Case.fContinuity;
        Key.Bias       = Case.fBias;
        Position.SetKeyAt(1, Key);
        EXPECT_FLOAT_EQ(Position.GetKey(1).TangentIn.GetX(), Case.fIn) << Case.fContinuity << " " << Case.fBias;
        EXPECT_FLOAT_EQ(Position.GetKey(1).TangentOut.GetX(), Case.fOut) << Case.fContinuity << " " << Case.fBias;
    }
    // Moving the interior key to the end leaves it without tangents.
    Position.SetKeyTime(1, 10.0f);
    // This makes sure that index 2 really is the moved key before its tangents are looked at; the
    // order is now 0, 3, 10.
    ASSERT_EQ(Position.GetKeyTime(2), 10.0f);
    InterpExpectVector(Position.GetKey(2).TangentIn, InterpVec(0));
    InterpExpectVector(Position.GetKey(2).TangentOut, InterpVec(0));
}

TEST(Interpolator, HermiteQuaternionsPassThroughTheirKeys)
{
    for (TSI32 iKind = 0; iKind < 2; ++iKind)
    {
        bCHermitRotationInterpolator       Hermite;
        bCTCBRotationInterpolator          TCB;
        // Working through the common base lets one body of calls drive both kinds. In each round
        // one of the two objects receives the keys.
        bTInterpolatorBase<bCQuaternion> & Rotation =
            iKind == 0 ? static_cast<bTInterpolatorBase<bCQuaternion> &>(Hermite) : TCB;
        Rotation.SetKey(0.0f, InterpTurnZ(0.0f));
        Rotation.SetKey(1.0f, InterpTurnZ(0.5f));
        Rotation.SetKey(2.0f, InterpTurnZ(1.0f));
        bSKeyFrameHermitEx<bCQuaternion> Key = Hermite.GetKey(0);
        Key.Linear                           = false;
        // Clearing the flag on key 0 makes the Hermite segment from 0 s to 1 s a curve. TCB keys
        // need no such step.
        if (iKind == 0)
            Hermite.SetKeyAt(0, Key);
        for (TSF32 fTime : {0.0f, 1.0f, 2.0f})
        {
            Rotation.SetTime(fTime);
            // The same rotation: q or -q.
            EXPECT_NEAR(std::fabs(Rotation.GetValue().GetDotProduct(InterpTurnZ(fTime * 0.5f))), 1.0f, 1e-4f)
                << iKind << " " << fTime;
        }
        // Between the keys the squad result is a unit quaternion turning about Z.
        Rotation.SetTime(0.5f);
        EXPECT_NEAR(Rotation.GetValue().GetSquareMagnitude(), 1.0f, 1e-4f);
        EXPECT_NEAR(Rotation.GetValue().GetX(), 0.0f, 1e-5f);
        // Taking absolute values folds q and -q into the same turn. The curve's exact angle is
        // left open; it has to lie strictly between the keys' 0 and 0.5.
        TSF32 const fTurn =
            2.0f * std::atan2(std::fabs(Rotation.GetValue().GetZ()), std::fabs(Rotation.GetValue().GetW()));
        EXPECT_GT(fTurn, 0.0f);
        EXPECT_LT(fTurn, 0.5f);
    }
}

TEST(Interpolator, KeysStreamFieldByFieldInTheirSizes)
{
    struct SCase
    {
        char const * pcName;
        TSU32        u32Vector;
        TSU32        u32Quaternion;
        TSU32        u32VectorKey;
        TSU32        u32QuaternionKey;
    };
    // The sizes are sums of 4-byte floats and 1-byte flags. A linear vector key is 4 + 12 + 2 =
    // 18; Bezier has five vectors, 4 + 5 × 12 = 64; Hermite has three and a flag, 4 + 36 + 1 = 41;
    // TCB adds three floats, 53. A quaternion adds 4 bytes for each vector it replaces.
    SCase const arrCases[] = {
        {"linear", bCLinearPositionInterpolator::GetKeyStreamSize(), bCLinearRotationInterpolator::GetKeyStreamSize(),
         18, 22},
        {"bezier", bCBezierPositionInterpolator::GetKeyStreamSize(), bCBezierRotationInterpolator::GetKeyStreamSize(),
         64, 84},
        {"hermite", bCHermitPositionInterpolator::GetKeyStreamSize(), bCHermitRotationInterpolator::GetKeyStreamSize(),
         41, 53},
        {"tcb", bCTCBPositionInterpolator::GetKeyStreamSize(), bCTCBRotationInterpolator::GetKeyStreamSize(), 53, 65},
    };
    for (SCase const & Case : arrCases)
    {
        EXPECT_EQ(Case.u32Vector, Case.u32VectorKey) << Case.pcName;
        EXPECT_EQ(Case.u32Quaternion, Case.u32QuaternionKey) << Case.pcName;
    }

    // A linear vector key and a TCB quaternion key, byte for byte.
    bCLinearPositionInterpolator Linear;
    Linear.SetKey(1.5f, InterpVec(1, 2, 3));
    bSKeyFrameLinearEx<bCVector> LinearKey = Linear.GetKey(0);
    LinearKey.EaseOut                      = true;
    Linear.SetKeyAt(0, LinearKey);
    bCMemoryStream Expected;
    Expected.Write(static_cast<TSU8>(1));
    Expected.Write(static_cast<TSU32>(1));
    for (TSF32 f : {1.5f, 1.0f, 2.0f, 3.0f})
        Expected.Write(f);
    // The ease-in byte comes before the ease-out byte. Setting just one of them makes a swap
    // visible.
    Expected.Write(static_cast<TSU8>(0));
    Expected.Write(static_cast<TSU8>(1));
    EXPECT_EQ(InterpWritten(Linear), InterpBytes(Expected));

    bCTCBRotationInterpolator TCB;
    TCB.SetKey(2.0f, bCQuaternion(0.0f, 0.0f, 0.6f, 0.8f));
    bSKeyFrameTCBEx<bCQuaternion> TCBKey = TCB.GetKey(0);
    // Three different values reveal the stream order, which is tension, bias, continuity. The
    // eight zeros in front of them are the two tangents, zero because a lone key has no
    // neighbours.
    TCBKey.Tension                       = 0.25f;
    TCBKey.Bias                          = 0.5f;
    TCBKey.Continuity                    = 0.75f;
    TCBKey.Linear                        = true;
    TCB.SetKeyAt(0, TCBKey);
    bCMemoryStream ExpectedTCB;
    ExpectedTCB.Write(static_cast<TSU8>(1));
    ExpectedTCB.Write(static_cast<TSU32>(1));
    for (TSF32 f : {2.0f, 0.0f, 0.0f, 0.6f, 0.8f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.5f, 0.75f})
        ExpectedTCB.Write(f);
    ExpectedTCB.Write(static_cast<TSU8>(1));
    EXPECT_EQ(InterpWritten(TCB), InterpBytes(ExpectedTCB));
}

TEST(Interpolator, ReadingKeepsTheStoredTangents)
{
    bCHermitPositionInterpolator Hermite;
    Hermite.SetKey(0.0f, InterpVec(0));
    Hermite.SetKey(1.0f, InterpVec(2));
    Hermite.SetKey(3.0f, InterpVec(4));
    bSKeyFrameHermitEx<bCVector> Key = Hermite.GetKey(1);
    bCMemoryStream               Stream;
    Hermite.Write(Stream);
    // The middle key's in-tangent (after time and value) made to (9, 9, 9).
    std::string strBytes = InterpBytes(Stream);
    // Skips the 5-byte header, the whole 41-byte first key, and the second key's time and value: 5
    // + 41 + 4 + 12 = 62.
    TSU32 const u32At    = 5 + bCHermitPositionInterpolator::GetKeyStreamSize() + 4 + 12;
    for (TSU32 i = 0; i < 3; ++i)
    {
        TSF32 const fNine = 9.0f;
        std::memcpy(&strBytes[u32At + 4 * i], &fNine, 4);
    }
    bCMemoryStream Edited;
    Edited.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
    Edited.SetPosition(0, bEStreamSeekMode_Begin);
    bCHermitPositionInterpolator Read;
    ASSERT_TRUE(Read.Read(Edited));
    ASSERT_EQ(Read.GetKeyCount(), 3);
    // Recomputing on read would give 2.667 here, so the 9 proves that the stored tangent is taken
    // over.
    InterpExpectVector(Read.GetKey(1).TangentIn, InterpVec(9, 9, 9));
    InterpExpectVector(Read.GetKey(1).TangentOut, Key.TangentOut);

    bCBezierPositionInterpolator Bezier;
    Bezier.SetKey(0.0f, InterpVec(1));
    bSKeyFrameBezier<bCVector> BezierKey = Bezier.GetKey(0);
    BezierKey.TangentIn                  = InterpVec(5); // not 3 × (value − control point)
    Bezier.SetKeyAt(0, BezierKey);
    bCMemoryStream BezierStream;
    Bezier.Write(BezierStream);
    BezierStream.SetPosition(0, bEStreamSeekMode_Begin);
    bCBezierPositionInterpolator BezierRead;
    ASSERT_TRUE(BezierRead.Read(BezierStream));
    InterpExpectVector(BezierRead.GetKey(0).TangentIn, InterpVec(5));
}

TEST(Interpolator, AKeyCountBeyondTheBytesLeftFailsBeforeAnythingIsResized)
{
    bCLinearPositionInterpolator Position;
    Position.SetKey(4.0f, InterpVec(4));
    // 2 is one key more than the stream holds, 36 bytes against 18. The other two are the largest
    // signed 32-bit number and one that turns into -1 when taken as signed, so a size check on a
    // signed count could be misled.
    for (TSU32 u32Count : {2u, 0x7FFFFFFFu, 0xFFFFFFFFu})
    {
        bCMemoryStream Stream;
        Stream.Write(static_cast<TSU8>(1));
        Stream.Write(u32Count);
        // One key's bytes only.
        for (TSF32 f : {0.0f, 1.0f, 2.0f, 3.0f})
            Stream.Write(f);
        Stream.Write(static_cast<TSU8>(0));
        Stream.Write(static_cast<TSU8>(0));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        FaultCapture Capture;
        EXPECT_FALSE(Position.Read(Stream)) << u32Count;
        EXPECT_TRUE(Stream.IsFailed());
        EXPECT_TRUE(Capture.Reported("do not fit")) << u32Count;
        // A failed read leaves the interpolator as it was, with its one key at 4 s. In contrast, a
        // count of zero below is a valid stream and does empty it.
        ASSERT_EQ(Position.GetKeyCount(), 1);
        EXPECT_EQ(Position.GetKeyTime(0), 4.0f);
    }
    // No keys: the interpolator is emptied.
    bCMemoryStream Cut;
    Cut.Write(static_cast<TSU8>(1));
    Cut.Write(static_cast<TSU32>(0));
    Cut.SetPosition(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(Position.Read(Cut));
    EXPECT_EQ(Position.GetKeyCount(), 0);
}

TEST(Interpolator, TheTextNamesTheKeyCountAndReadsBackOnlyThatCount)
{
    typedef bTPropertyTypeConverterInterpolatorGeneric<bCQuaternion, bSKeyFrameTCBEx<bCQuaternion>> CText;
    bCTCBRotationInterpolator                                                                       Rotation;
    Rotation.SetKey(0.0f, InterpTurnZ(0.0f));
    Rotation.SetKey(1.0f, InterpTurnZ(1.0f));
    bCString strText;
    CText::ValueToText(Rotation, strText);
    EXPECT_STREQ(strText.GetText(), "Positions[2]");
    // The text carries no key data, so reading it can't restore keys. It succeeds when the number
    // matches the keys already there, and 3 against 2 is refused.
    EXPECT_TRUE(CText::TextToValue(strText, Rotation));
    EXPECT_EQ(Rotation.GetKeyCount(), 2);
    EXPECT_FALSE(CText::TextToValue(bCString("Positions[3]"), Rotation));
}

TEST(Interpolator, TheEditorsKeyListAddsRemovesAndLabelsKeys)
{
    bCTCBRotationInterpolator Rotation;
    EXPECT_EQ(Rotation.AddEditorKey(nullptr), 0); // at 0 s, the identity
    EXPECT_EQ(Rotation.AddEditorKey(nullptr), 1); // 1 s after the last key
    EXPECT_EQ(Rotation.GetKeyTime(1), 1.0f);
    EXPECT_EQ(Rotation.GetKeyValue(1), bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    bSKeyFrameTCBEx<bCQuaternion> Key{};
    Key.Time  = 0.5f;
    Key.Value = InterpTurnZ(1.0f);
    // 0.5 s falls between the keys at 0 s and 1 s, so the new key gets index 1 and the one at 1 s
    // moves to index 2, whose label is checked next.
    EXPECT_EQ(Rotation.AddEditorKey(&Key), 1); // through SetKey: in time order
    EXPECT_STREQ(Rotation.GetEditorKeyLabel(2).GetText(), "00:00:01");
    // A rotation key shows its Euler angles: a turn about Z is a roll.
    bCEulerAngles Angles;
    ASSERT_TRUE(bTPropertyTypeConverter<bCEulerAngles>::TextToValue(Rotation.GetEditorKeyText(1), Angles));
    EXPECT_NEAR(Angles.GetYaw(), 0.0f, 1e-5f);
    EXPECT_NEAR(Angles.GetPitch(), 0.0f, 1e-5f);
    EXPECT_NEAR(Angles.GetRoll(), 1.0f, 1e-5f);
    EXPECT_TRUE(Rotation.GetEditorKeyText(7).IsEmpty());
    // Removal goes by time and returns the index the key had. With no key at that time it returns
    // -1 and removes nothing, which leaves two of the three keys.
    EXPECT_EQ(Rotation.RemoveEditorKey(0.5f), 1);
    EXPECT_EQ(Rotation.RemoveEditorKey(0.25f), -1);
    EXPECT_EQ(Rotation.GetKeyCount(), 2);

    bCBezierPositionInterpolator Position;
    Position.SetKey(0.0f, InterpVec(1));
    bSKeyFrameBezier<bCVector> Bezier = Position.GetKey(0);
    // The setters on the key itself update the tangent along with the control point. For the value
    // 1 that is 3 × (1 - 0) = 3 for in and 3 × (3 - 1) = 6 for out.
    Bezier.SetControlPointIn(InterpVec(0));
    Bezier.SetControlPointOut(InterpVec(3));
    InterpExpectVector(Bezier.TangentIn, InterpVec(3));
    InterpExpectVector(Bezier.TangentOut, InterpVec(6));
}
