// The float curve: sorted keys, clamping and repeating evaluation, the
// stream form and what a damaged stream leaves.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/particles/ts_floatscale.h"

namespace
{
    // Rewinds before copying so the buffer starts at the first byte, and again afterwards, so that
    // a test can hand the same stream straight to Read.
    std::vector<TSU8> FloatScaleBytes(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const *      pBytes = a_Stream.GetBuffer(u32Size);
        std::vector<TSU8> arrBytes(pBytes, pBytes + u32Size);
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        return arrBytes;
    }

    // The parameter type fixes each word at four bytes, whatever integer the caller's list holds.
    void WriteU32(bCMemoryStream & a_Stream, TSU32 a_u32Value)
    {
        a_Stream.Write(a_u32Value);
    }
} // namespace

TEST(FloatScale, InsertKeepsOrderAndRefusesOutsideOrTakenTimes)
{
    eCFloatScale Scale;
    // The result is the index at which the key landed: 0.0 goes in front of 0.5, 1.0 behind both,
    // and 0.25 between them at 1.
    EXPECT_EQ(Scale.InsertItem(0.5f, 2.0f), 0);
    EXPECT_EQ(Scale.InsertItem(0.0f, 1.0f), 0);
    EXPECT_EQ(Scale.InsertItem(1.0f, 3.0f), 2);
    EXPECT_EQ(Scale.InsertItem(0.25f, 4.0f), 1);
    // A taken time is refused and the key already there keeps its value, 2.0, as checked below.
    // Both ends of the range, 0 and 1, are allowed.
    EXPECT_EQ(Scale.InsertItem(0.5f, 9.0f), -1);
    EXPECT_EQ(Scale.InsertItem(-0.01f, 9.0f), -1);
    EXPECT_EQ(Scale.InsertItem(1.01f, 9.0f), -1);
    // NaN compares false with everything, so a test for "below 0 or above 1" alone would let it in
    // and break the sorting.
    EXPECT_EQ(Scale.InsertItem(std::numeric_limits<float>::quiet_NaN(), 9.0f), -1);
    ASSERT_EQ(Scale.GetItemCount(), 4);
    float const arrTimes[] = {0.0f, 0.25f, 0.5f, 1.0f};
    for (TSI32 i = 0; i < 4; ++i)
        EXPECT_EQ(Scale.GetItem(i).m_fTime, arrTimes[i]);
    EXPECT_EQ(Scale.GetItem(2).m_fValue, 2.0f);

    // SetItem moves a key to its sorted place; onto a taken time it is lost.
    Scale.SetItem(0, eCFloatScale::SItem{0.75f, 5.0f});
    // Without the key at 0 the times are 0.25, 0.5 and 1, so 0.75 lands at index 2.
    EXPECT_EQ(Scale.GetItemIndex(eCFloatScale::SItem{0.75f, 5.0f}), 2);
    // Index 0 is now the key at 0.25. It is taken out before the refused insertion, so the count
    // drops from 4 to 3.
    Scale.SetItem(0, eCFloatScale::SItem{0.5f, 7.0f});
    EXPECT_EQ(Scale.GetItemCount(), 3);
    float fTime = 0.0f, fValue = 0.0f;
    EXPECT_FALSE(Scale.GetItem(-1, fTime, fValue));
    EXPECT_FALSE(Scale.GetItem(3, fTime, fValue));
    EXPECT_TRUE(Scale.GetItem(0, fTime, fValue));
    EXPECT_EQ(fTime, 0.5f);
    EXPECT_FALSE(Scale.RemoveItem(3));
    EXPECT_TRUE(Scale.RemoveItem(0));
    Scale.RemoveAllItems();
    EXPECT_EQ(Scale.GetItemCount(), 0);
}

TEST(FloatScale, EvaluatesByWrapMode)
{
    eCFloatScale Scale;
    float        fValue = 0.0f;
    // The result is written even without keys: fValue started at 0.
    Scale.CalcValue(0.3f, fValue);
    EXPECT_EQ(fValue, 1.0f); // no keys
    Scale.InsertItem(0.2f, 10.0f);
    Scale.InsertItem(0.8f, 20.0f);
    struct SCase
    {
        eCFloatScale::eEWrapMode enuMode;
        float                    fTime;
        float                    fExpected;
    };
    // Clamp holds the end values outside the keys. Repeat blends across the gap from 0.8 round to
    // 0.2, which is 0.4 long: 0.9 lies a quarter into it, 20 - 2.5 = 17.5, and 0.1 three quarters,
    // 20 - 7.5 = 12.5.
    SCase const arrCases[] = {
        {eCFloatScale::eEWrapMode_Clamp, 0.1f, 10.0f},  {eCFloatScale::eEWrapMode_Clamp, 0.9f, 20.0f},
        {eCFloatScale::eEWrapMode_Clamp, 0.5f, 15.0f},  {eCFloatScale::eEWrapMode_Clamp, 0.8f, 20.0f},
        {eCFloatScale::eEWrapMode_Repeat, 0.9f, 17.5f}, {eCFloatScale::eEWrapMode_Repeat, 0.1f, 12.5f},
        {eCFloatScale::eEWrapMode_Repeat, 0.5f, 15.0f}, {eCFloatScale::eEWrapMode_Repeat, 0.2f, 10.0f},
    };
    for (SCase const & Case : arrCases)
    {
        Scale.SetWrapMode(Case.enuMode);
        Scale.CalcValue(Case.fTime, fValue);
        EXPECT_NEAR(fValue, Case.fExpected, 1e-4f) << Case.enuMode << " at " << Case.fTime;
    }
    // One key in repeat mode: that key's value everywhere.
    eCFloatScale One;
    One.SetWrapMode(eCFloatScale::eEWrapMode_Repeat);
    One.InsertItem(0.0f, 5000.0f);
    One.CalcValue(0.6f, fValue);
    EXPECT_EQ(fValue, 5000.0f);
}

TEST(FloatScale, StreamRoundTripAndEmptyForm)
{
    eCFloatScale Scale;
    Scale.InsertItem(0.0f, 1.5f);
    Scale.InsertItem(1.0f, -2.0f);
    bCMemoryStream Stream;
    Scale.Write(Stream);
    std::vector<TSU8> const arrBytes = FloatScaleBytes(Stream);
    // Three header words of 4 bytes and two keys of 8 bytes: 12 + 16 = 28.
    ASSERT_EQ(arrBytes.size(), 28u);
    TSU32 arrHead[3];
    std::memcpy(arrHead, arrBytes.data(), sizeof(arrHead));
    EXPECT_EQ(arrHead[0], 1u);
    EXPECT_EQ(arrHead[1], 16u);
    EXPECT_EQ(arrHead[2], 2u);
    eCFloatScale Read;
    // This key must be gone after the read: loading replaces the keys and does not merge them.
    Read.InsertItem(0.5f, 3.0f);
    EXPECT_TRUE(Read.Read(Stream));
    EXPECT_TRUE(Read == Scale);

    // Empty: exactly the values 1 and 0; reading it keeps the keys held.
    eCFloatScale   Empty;
    bCMemoryStream EmptyStream;
    Empty.Write(EmptyStream);
    // Two words only; the empty form has no count word.
    EXPECT_EQ(EmptyStream.GetSize(), 8);
    EmptyStream.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(Read.Read(EmptyStream));
    EXPECT_EQ(Read.GetItemCount(), 2);

    // Byte-wise equality: -0 differs from 0.
    eCFloatScale A, B;
    // The two zeros compare equal as floats; only the sign bit tells them apart.
    A.InsertItem(0.0f, 0.0f);
    B.InsertItem(0.0f, -0.0f);
    EXPECT_TRUE(A != B);
}

TEST(FloatScale, DamagedStreamsKeepTheKeysAndFail)
{
    struct SCase
    {
        char const *       pcName;
        std::vector<TSU32> arrWords;
    };
    // The words are version, byte size, count, then keys. The second and third cases have sizes
    // that agree with their counts (80 = 8 x 10), so only a check against the bytes left in the
    // stream catches them.
    SCase const arrCases[] = {
        {"size not 8 x count", {1, 12, 1, 0, 0}},
        {"count beyond the bytes", {1, 80, 10, 0, 0}},
        {"huge count", {1, 0x80000000u, 0x10000000u}},
        {"cut before the count", {1, 8}},
        {"foreign version, size beyond the bytes", {2, 400, 0}},
    };
    for (SCase const & Case : arrCases)
    {
        bCMemoryStream Stream;
        for (TSU32 u32Word : Case.arrWords)
            WriteU32(Stream, u32Word);
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCFloatScale Scale;
        // A key held beforehand shows that a failed read changes nothing.
        Scale.InsertItem(0.5f, 7.0f);
        EXPECT_FALSE(Scale.Read(Stream)) << Case.pcName;
        EXPECT_TRUE(Stream.IsFailed()) << Case.pcName;
        ASSERT_EQ(Scale.GetItemCount(), 1) << Case.pcName;
        EXPECT_EQ(Scale.GetItem(0).m_fValue, 7.0f) << Case.pcName;
    }
    // A foreign version that fits is passed over and empties the scale.
    bCMemoryStream Stream;
    // Version 2 announces 4 bytes, so one word is skipped and the position ends at 4 + 4 + 4 = 12,
    // with the last two words unread.
    for (TSU32 u32Word : {2u, 4u, 0xDEADBEEFu, 1u, 0u})
        WriteU32(Stream, u32Word);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    eCFloatScale Scale;
    Scale.InsertItem(0.5f, 7.0f);
    EXPECT_TRUE(Scale.Read(Stream));
    EXPECT_EQ(Scale.GetItemCount(), 0);
    EXPECT_EQ(Stream.GetPosition(), 12);
}
