// The vector and colour curves: sorted keys, the look-ups (walk and
// bisection), the colour's wrap modes, byte-wise equality, the stream form
// and what a damaged or foreign stream leaves.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/particles/ts_vectorscale.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorscale.h"

namespace
{
    // The two look-ups side by side.
    class eCExposedVectorScale : public eCVectorScale
    {
    public:
        // Both helpers end in the same CalcValueAt, so a difference between their results can come
        // only from the spot that the look-up found.
        bCVector Linear(TSF32 a_fTime) const
        {
            SSpot Spot;
            FindSpotLinear(a_fTime, Spot);
            bCVector vecValue;
            CalcValueAt(Spot, vecValue);
            return vecValue;
        }
        bCVector Binary(TSF32 a_fTime) const
        {
            SSpot Spot;
            FindSpotBinary(a_fTime, Spot);
            bCVector vecValue;
            CalcValueAt(Spot, vecValue);
            return vecValue;
        }
    };

    // Copies the whole stream whatever position it stands at. The rewind before GetBuffer makes
    // the copy start at the first byte; the one after it leaves the stream ready to be read, which
    // the stream test relies on when it passes the same stream on to Read.
    std::vector<TSU8> VectorScaleBytes(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const *      pBytes = a_Stream.GetBuffer(u32Size);
        std::vector<TSU8> arrBytes(pBytes, pBytes + u32Size);
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        return arrBytes;
    }

    void ExpectScaleVector(bCVector const & a_vecValue, bCVector const & a_vecExpected, char const * a_pcWhat)
    {
        EXPECT_NEAR(a_vecValue.GetX(), a_vecExpected.GetX(), 1e-5f) << a_pcWhat;
        EXPECT_NEAR(a_vecValue.GetY(), a_vecExpected.GetY(), 1e-5f) << a_pcWhat;
        EXPECT_NEAR(a_vecValue.GetZ(), a_vecExpected.GetZ(), 1e-5f) << a_pcWhat;
    }
} // namespace

TEST(VectorScale, InsertKeepsOrderAndRefusesOutsideOrTakenTimes)
{
    eCVectorScale Scale;
    // The rows build on one another in a single scale, so their order matters. The number expected
    // is the key's index at the moment it goes in: 0.2 lands at 0 and pushes 0.5 to 1, 0.8 then
    // lands at 2, and 1.0 lands at 4 behind four keys. A time below 0, above 1, already taken or
    // NaN gives -1 and adds nothing.
    struct
    {
        TSF32 m_fTime;
        TSI32 m_iExpected;
    } const arrCases[] = {
        {0.5f, 0},    {0.2f, 0},   {0.8f, 2},
        {-0.01f, -1}, {1.01f, -1}, {0.5f, -1},
        {0.0f, 0},    {1.0f, 4},   {std::numeric_limits<float>::quiet_NaN(), -1},
    };
    for (auto const & Case : arrCases)
        EXPECT_EQ(Scale.InsertItem(Case.m_fTime, bCVector(Case.m_fTime)), Case.m_iExpected) << Case.m_fTime;
    float const arrTimes[] = {0.0f, 0.2f, 0.5f, 0.8f, 1.0f};
    ASSERT_EQ(Scale.GetItemCount(), 5);
    for (TSI32 i = 0; i < 5; ++i)
        EXPECT_EQ(Scale.GetItem(i).m_fTime, arrTimes[i]);

    // SetItem moves a key; onto a taken time the key is gone.
    Scale.SetItem(0, eCVectorScale::SItem{0.6f, bCVector(6.0f)});
    // Key 0, at time 0.0, was moved to 0.6, so the times are now 0.2, 0.5, 0.6, 0.8 and 1.0 and
    // the moved key is found at index 2. An index therefore need not stay valid across SetItem.
    EXPECT_EQ(Scale.GetItemIndex(eCVectorScale::SItem{0.6f, bCVector(6.0f)}), 2);
    Scale.SetItem(0, eCVectorScale::SItem{0.8f, bCVector(1.0f)});
    EXPECT_EQ(Scale.GetItemCount(), 4);
    TSF32    fTime = 0.0f;
    bCVector vecValue;
    EXPECT_FALSE(Scale.GetItem(-1, fTime, vecValue));
    EXPECT_FALSE(Scale.GetItem(4, fTime, vecValue));
    EXPECT_FALSE(Scale.RemoveItem(4));
    EXPECT_TRUE(Scale.RemoveItem(0));
    EXPECT_EQ(Scale.GetItemCount(), 3);
}

TEST(VectorScale, EmptyAndSingleKeyValues)
{
    eCVectorScale Scale;
    bCVector      vecValue;
    Scale.CalcValue(0.3f, vecValue);
    ExpectScaleVector(vecValue, bCVector(1.0f, 1.0f, 1.0f), "no keys");
    Scale.InsertItem(0.4f, bCVector(2.0f, 3.0f, 4.0f));
    for (TSF32 fTime : {0.0f, 0.4f, 1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        Scale.CalcValue(fTime, vecValue);
        ExpectScaleVector(vecValue, bCVector(2.0f, 3.0f, 4.0f), "one key");
    }
}

TEST(VectorScale, BisectionEqualsTheWalkAndClampsAtTheEnds)
{
    eCExposedVectorScale Scale;
    for (TSI32 i = 0; i < 9; ++i)
    {
        // The keys run from 0.1 to 0.9. The x value grows as the square of the index, so the slope
        // differs from gap to gap and a spot in the wrong gap shows up in the result.
        TSF32 const fTime = 0.1f + 0.1f * static_cast<TSF32>(i);
        Scale.InsertItem(fTime, bCVector(static_cast<TSF32>(i * i), -static_cast<TSF32>(i), 1.0f));
    }
    ASSERT_EQ(Scale.GetItemCount(), 9);
    TSF32 const arrTimes[] = {-1.0f, 0.0f,   0.05f, 0.1f,  0.15f, 0.33f, 0.5f,
                              0.55f, 0.899f, 0.9f,  0.95f, 1.0f,  2.0f,  std::numeric_limits<float>::quiet_NaN()};
    for (TSF32 fTime : arrTimes)
    {
        bCVector const vecLinear = Scale.Linear(fTime);
        bCVector const vecBinary = Scale.Binary(fTime);
        // The comparison is exact. Since NaN is not equal to itself, the NaN entry passes only if
        // both look-ups give an ordinary number for it.
        EXPECT_EQ(vecLinear.GetX(), vecBinary.GetX()) << fTime;
        EXPECT_EQ(vecLinear.GetY(), vecBinary.GetY()) << fTime;
        bCVector vecValue;
        Scale.CalcValue(fTime, vecValue);
        EXPECT_EQ(vecValue.GetX(), vecBinary.GetX()) << "nine keys bisect, at " << fTime;
    }
    ExpectScaleVector(Scale.Binary(0.0f), bCVector(0.0f, 0.0f, 1.0f), "before the first key");
    ExpectScaleVector(Scale.Binary(1.0f), bCVector(64.0f, -8.0f, 1.0f), "after the last key");
    // 0.15 is halfway between the keys at 0.1, with (0, 0, 1), and 0.2, with (1, -1, 1).
    ExpectScaleVector(Scale.Binary(0.15f), bCVector(0.5f, -0.5f, 1.0f), "between the first two");

    // Unsorted keys from a stream neither loop nor leave the keys.
    eCExposedVectorScale Unsorted;
    for (TSI32 i = 0; i < 8; ++i)
        Unsorted.InsertItem(0.1f * static_cast<TSF32>(i), bCVector(static_cast<TSF32>(i)));
    bCMemoryStream Stream;
    Unsorted.Write(Stream);
    std::vector<TSU8> arrBytes = VectorScaleBytes(Stream);
    // Key 3's time becomes 0.95 (after the count, 16 bytes per key).
    TSF32 const fLate = 0.95f;
    // Byte 60 is the start of key 3, whose first four bytes are its time. It held 0.3, so the
    // times now run 0.0, 0.1, 0.2, 0.95, 0.4 and on to 0.7.
    std::memcpy(&arrBytes[12 + 3 * 16], &fLate, 4);
    bCMemoryStream Damaged;
    Damaged.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
    Damaged.Seek(0, bEStreamSeekMode_Begin);
    ASSERT_TRUE(Unsorted.Read(Damaged));
    for (TSF32 fTime : {0.0f, 0.25f, 0.5f, 0.99f})
    {
        bCVector vecValue;
        Unsorted.CalcValue(fTime, vecValue);
        EXPECT_GE(vecValue.GetX(), 0.0f) << fTime;
        EXPECT_LE(vecValue.GetX(), 7.0f) << fTime;
    }
}

// A spot found in one scale gives another with the same key times its own
// value to the bit, walked (four keys) or bisected (nine); key times that
// differ in a bit (0 and -0 included) or in count are not the same.
TEST(VectorScale, ASpotFoundInOneScaleGivesAnotherWithTheSameKeyTimesItsOwnValue)
{
    // Compares bit patterns rather than numbers: 0 and -0 count as different, and equal NaN
    // patterns count as equal.
    auto const Bits = [](bCVector const & a_vec)
    {
        std::vector<TSU32> arrBits(3);
        TSF32 const        arrValues[3] = {a_vec.GetX(), a_vec.GetY(), a_vec.GetZ()};
        std::memcpy(arrBits.data(), arrValues, sizeof(arrValues));
        return arrBits;
    };
    TSF32 const fNaN = std::numeric_limits<float>::quiet_NaN();
    for (TSI32 iKeys : {0, 1, 4, 9})
    {
        eCVectorScale Shape, Other;
        for (TSI32 i = 0; i < iKeys; ++i)
        {
            // Spreads the keys evenly from 0.05 to 0.95; four keys sit at 0.05, 0.35, 0.65 and
            // 0.95. The conditional divisor keeps a single key from dividing 0 by 0.
            TSF32 const fTime = static_cast<TSF32>(i) / static_cast<TSF32>(iKeys > 1 ? iKeys - 1 : 1) * 0.9f + 0.05f;
            TSF32 const f     = static_cast<TSF32>(i);
            Shape.InsertItem(fTime, bCVector(f * f, -f, 0.3f * f));
            // The same times but other values: a spot that carried any of Shape's values over
            // would give a result different from Other's own.
            Other.InsertItem(fTime, bCVector(1.0f / (f + 3.0f), f + 0.7f, -2.0f * f));
        }
        ASSERT_TRUE(Other.HasKeyTimesOf(Shape)) << iKeys;
        for (TSF32 fTime : {-1.0f, 0.0f, 0.05f, 0.1f, 0.333f, 0.5f, 0.77f, 0.95f, 1.0f, 3.0f, fNaN})
        {
            eCVectorScale::SSpot Spot;
            Shape.FindSpot(fTime, Spot);
            bCVector vecShared, vecOwn;
            Other.CalcValueAt(Spot, vecShared);
            Other.CalcValue(fTime, vecOwn);
            EXPECT_EQ(Bits(vecShared), Bits(vecOwn)) << iKeys << " keys at " << fTime;
        }
    }
    eCVectorScale A, B, C, D;
    for (TSF32 fTime : {0.0f, 0.5f})
    {
        A.InsertItem(fTime, bCVector(1.0f));
        B.InsertItem(fTime, bCVector(2.0f));
        D.InsertItem(fTime, bCVector(1.0f));
    }
    // -0.0f compares equal to 0.0f as a number, so the first times of A and C can be told apart
    // only by their bits.
    C.InsertItem(-0.0f, bCVector(1.0f));
    C.InsertItem(0.5f, bCVector(1.0f));
    D.InsertItem(0.75f, bCVector(1.0f));
    EXPECT_TRUE(A.HasKeyTimesOf(B));
    EXPECT_FALSE(A.HasKeyTimesOf(C)) << "-0 is not 0";
    EXPECT_FALSE(A.HasKeyTimesOf(D)) << "another count";
}

TEST(VectorScale, StreamFormsAndDamagedStreams)
{
    eCVectorScale Scale;
    Scale.InsertItem(0.0f, bCVector(1.0f, 2.0f, 3.0f));
    Scale.InsertItem(1.0f, bCVector(-1.0f, -2.0f, -3.0f));
    bCMemoryStream Stream;
    Scale.Write(Stream);
    std::vector<TSU8> const arrBytes = VectorScaleBytes(Stream);
    ASSERT_EQ(arrBytes.size(), 12u + 32u);
    TSU32 arrHead[3];
    std::memcpy(arrHead, arrBytes.data(), sizeof(arrHead));
    // The head is three 32-bit words: the version, the size of the keys in bytes and their number.
    // The size covers the keys alone, here 2 times 16, not the count word.
    EXPECT_EQ(arrHead[0], 1u);
    EXPECT_EQ(arrHead[1], 32u);
    EXPECT_EQ(arrHead[2], 2u);
    TSF32 arrKey[4];
    // Byte 28 is 12 bytes of head plus one key of 16, so this is the second key: its time, then x,
    // y and z.
    std::memcpy(arrKey, arrBytes.data() + 28, sizeof(arrKey));
    EXPECT_EQ(arrKey[0], 1.0f);
    EXPECT_EQ(arrKey[3], -3.0f);
    eCVectorScale Read;
    EXPECT_TRUE(Read.Read(Stream));
    EXPECT_TRUE(Read == Scale);

    // The empty form is exactly 01 00 00 00 00 00 00 00; reading it keeps keys.
    eCVectorScale  Empty;
    bCMemoryStream EmptyStream;
    Empty.Write(EmptyStream);
    std::vector<TSU8> const arrEmpty     = VectorScaleBytes(EmptyStream);
    std::vector<TSU8> const arrEmptyForm = {1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(arrEmpty, arrEmptyForm);
    // VectorScaleBytes left the stream at its start. The form has no keys to offer, so the two
    // keys read before stay as they were.
    EXPECT_TRUE(Read.Read(EmptyStream));
    EXPECT_EQ(Read.GetItemCount(), 2);

    // Damaged heads. A count that does not fit keys that are there: the
    // keys are passed over and the scale empties, the stream reads on.
    // Keys beyond the bytes left: the stream fails and the keys stay.
    // Nothing is allocated from the count.
    struct
    {
        char const * m_pcName;
        TSU32        m_u32Size;
        TSU32        m_u32Count;
        // The number of zero bytes really written behind the head, which can be fewer than
        // m_u32Size announces.
        TSU32        m_u32Payload;
        bool         m_bRead;
        TSI32        m_iKeysAfter;
    } const arrCases[] = {
        {"size not count times 16", 20, 1, 20, true, 0},
        {"count above the cap, its bytes there", 16u * 70000u, 70000, 16u * 70000u, true, 0},
        {"count beyond the bytes", 16u * 1000u, 1000, 16, false, 2},
        {"count beyond the cap and the bytes", 16u * 70000u, 70000, 0, false, 2},
    };
    for (auto const & Case : arrCases)
    {
        Read = Scale;
        bCMemoryStream Bad;
        Bad.Write(TSU32(1));
        Bad.Write(Case.m_u32Size);
        Bad.Write(Case.m_u32Count);
        for (TSU32 i = 0; i < Case.m_u32Payload; ++i)
            Bad.Write(TSU8(0));
        // A marker behind the payload. It can be read back only if Read consumed exactly the
        // number of bytes the size word named.
        Bad.Write(TSU32(0x1234));
        Bad.Seek(0, bEStreamSeekMode_Begin);
        EXPECT_EQ(Case.m_bRead, static_cast<bool>(Read.Read(Bad))) << Case.m_pcName;
        EXPECT_EQ(!Case.m_bRead, static_cast<bool>(Bad.IsFailed())) << Case.m_pcName;
        EXPECT_EQ(Read.GetItemCount(), Case.m_iKeysAfter) << Case.m_pcName;
        if (Case.m_bRead)
        {
            TSU32 u32Next = 0;
            Bad.Read(u32Next);
            EXPECT_EQ(u32Next, 0x1234u) << Case.m_pcName;
        }
    }

    // Another version: skipped, the scale empty, the stream after the payload.
    bCMemoryStream Foreign;
    Foreign.Write(TSU32(2));
    Foreign.Write(TSU32(5));
    for (TSU8 u8Byte : {1, 2, 3, 4, 5, 0xAB})
        Foreign.Write(u8Byte);
    Foreign.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(Read.Read(Foreign));
    EXPECT_EQ(Read.GetItemCount(), 0);
    // Two words of 4 bytes and a payload of 5 make 13, so the byte 0xAB is left for the next
    // reader. For an unknown version only the size word tells how much to skip.
    EXPECT_EQ(Foreign.GetPosition(), 13);
}

TEST(VectorScale, EqualityIsByteWise)
{
    eCVectorScale A, B;
    A.InsertItem(0.0f, bCVector(0.0f, 1.0f, 2.0f));
    B.InsertItem(0.0f, bCVector(-0.0f, 1.0f, 2.0f));
    EXPECT_TRUE(A != B);
    // GetItemIndex follows the same rule as the comparison: a key whose x is 0 is not found where
    // -0 is stored.
    EXPECT_EQ(B.GetItemIndex(eCVectorScale::SItem{0.0f, bCVector(0.0f, 1.0f, 2.0f)}), -1);
    eCVectorScale C = A;
    EXPECT_TRUE(C == A);
}

TEST(ColorScale, ValuesByWrapModeAndEmptyWhite)
{
    eCColorScale      Scale;
    bCFloatAlphaColor Color;
    Scale.CalcValue(0.5f, Color);
    EXPECT_EQ(Color.GetRed(), 1.0f);
    EXPECT_EQ(Color.GetAlpha(), 1.0f);
    // All four channels run from 0 to 1 between the two keys, so a channel reads directly as the
    // fraction of the way from the first key to the second.
    Scale.InsertItem(0.2f, bCFloatAlphaColor(0.0f, 0.0f, 0.0f, 0.0f));
    Scale.InsertItem(0.8f, bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f));
    struct
    {
        // Repeat joins the last key to the first across the ends of the range. That gap is 0.2 +
        // 0.2 = 0.4 wide: time 0.9 is 0.1 into it, a quarter of the way from 1 back to 0, hence
        // 0.75, and time 0.1 is 0.3 into it, hence 0.25. Between the keys both modes agree.
        eCColorScale::eEWrapMode m_enuMode;
        TSF32                    m_fTime;
        TSF32                    m_fExpected;
    } const arrCases[] = {
        {eCColorScale::eEWrapMode_Clamp, 0.0f, 0.0f},   {eCColorScale::eEWrapMode_Clamp, 0.5f, 0.5f},
        {eCColorScale::eEWrapMode_Clamp, 1.0f, 1.0f},   {eCColorScale::eEWrapMode_Repeat, 0.9f, 0.75f},
        {eCColorScale::eEWrapMode_Repeat, 0.1f, 0.25f}, {eCColorScale::eEWrapMode_Repeat, 0.5f, 0.5f},
    };
    for (auto const & Case : arrCases)
    {
        Scale.SetWrapMode(Case.m_enuMode);
        Scale.CalcValue(Case.m_fTime, Color);
        EXPECT_NEAR(Color.GetGreen(), Case.m_fExpected, 1e-5f) << Case.m_enuMode << " at " << Case.m_fTime;
        EXPECT_NEAR(Color.GetAlpha(), Case.m_fExpected, 1e-5f) << Case.m_enuMode << " at " << Case.m_fTime;
    }
}

TEST(ColorScale, KeysEqualityAndEdits)
{
    eCColorScale A, B;
    A.InsertItem(0.5f, bCFloatAlphaColor(1.0f, 0.0f, 0.0f, 1.0f));
    B.InsertItem(0.5f, bCFloatAlphaColor(1.0f, 0.0f, 0.0f, 1.0f));
    B.SetWrapMode(eCColorScale::eEWrapMode_Repeat);
    EXPECT_TRUE(A == B) << "the wrap mode takes no part";
    eCColorScale C;
    C.InsertItem(0.5f, bCFloatAlphaColor(1.0f, -0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(A != C) << "-0 and 0 differ";

    eCColorScale::SItem Key = A.GetItem(0);
    EXPECT_EQ(Key.GetColor().GetRed(), 1.0f);
    // Key is a copy; A does not change until SetItem hands it back.
    Key.SetColor(bCFloatAlphaColor(0.0f, 0.0f, 1.0f, 0.5f));
    Key.m_fTime = 0.25f;
    A.InsertItem(0.75f, bCFloatAlphaColor(0.0f, 1.0f, 0.0f, 1.0f));
    // The key moves from 0.5 to 0.25 and stays ahead of the one at 0.75, so its index is still 0.
    A.SetItem(0, Key);
    EXPECT_EQ(A.GetItemIndex(Key), 0);
    A.SetItem(0, eCColorScale::SItem{0.75f, 0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(A.GetItemCount(), 1) << "moved onto a taken time, the key is gone";
    TSF32             fTime = 0.0f;
    bCFloatAlphaColor Color;
    EXPECT_FALSE(A.GetItem(1, fTime, Color));
    EXPECT_TRUE(A.GetItem(0, fTime, Color));
    EXPECT_EQ(fTime, 0.75f);
    EXPECT_FALSE(A.RemoveItem(-1));
    A.RemoveAllItems();
    EXPECT_EQ(A.GetItemCount(), 0);
}
