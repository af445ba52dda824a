// The flexible vertex format (fields, sizes, offsets) and the vertex cursor
// with its checked reads and writes.

#include "bedrock/math/ts_flexiblevertex.h"

#include <bit>
#include <cstring>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/math/ts_vector4.h"

namespace
{
    constexpr TSU32 XYZ       = bEFlexibleVertexFormat_XYZ;
    constexpr TSU32 XYZRHW    = bEFlexibleVertexFormat_XYZRHW;
    constexpr TSU32 Normal    = bEFlexibleVertexFormat_Normal;
    constexpr TSU32 PointSize = bEFlexibleVertexFormat_PointSize;
    constexpr TSU32 Diffuse   = bEFlexibleVertexFormat_Diffuse;
    constexpr TSU32 Specular  = bEFlexibleVertexFormat_Specular;

    // The stage count sits in the format word from bit 8 up: Stages(3) is 0x300. Fifteen, the
    // largest count used here, fills bits 8 to 11.
    constexpr TSU32 Stages(TSU32 a_u32Count)
    {
        return a_u32Count << 8;
    }

    // Each stage has a two-bit size code, starting at bit 16 + 2 * stage. Code 0 stands for two
    // floats, so a stage without a StageSize has two.
    constexpr TSU32 StageSize(TSI32 a_iStage, bEFlexibleVertexTexCoordSize a_eSize)
    {
        return bCFlexibleVertexFormat::TexCoordSizeBits(a_iStage, a_eSize);
    }

    // Reads the raw bytes without going through the cursor, so a wrong offset cannot cancel out
    // between write and read. memcpy avoids alignment and aliasing trouble; the caller must keep
    // offset + 4 within the array, as nothing is checked here.
    TSF32 FloatAt(std::vector<TSU8> const & a_arrBytes, std::size_t a_Offset)
    {
        TSF32 fValue;
        std::memcpy(&fValue, a_arrBytes.data() + a_Offset, 4);
        return fValue;
    }

    TSU32 WordAt(std::vector<TSU8> const & a_arrBytes, std::size_t a_Offset)
    {
        TSU32 u32Value;
        std::memcpy(&u32Value, a_arrBytes.data() + a_Offset, 4);
        return u32Value;
    }
} // namespace

// One format code with the layout expected from it. The offsets stand in memory order, and a field
// that is absent gets the offset where it would have been, which is also where the next field
// starts. A byte count of 0 marks an invalid format.
struct FormatCase
{
    TSU32 u32Code;
    TSI32 iBytes;
    TSI32 iWeights;
    bool  bRHW;
    TSI32 iNormal, iPointSize, iDiffuse, iSpecular, iTexCoords;
};

class FlexibleVertexFormatLayout : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FlexibleVertexFormatLayout, SizesAndOffsetsFollowTheFieldsPresent)
{
    FormatCase const &           Case = GetParam();
    bCFlexibleVertexFormat const Format(Case.u32Code);
    EXPECT_EQ(Case.iBytes, Format.GetVertexByteCount());
    EXPECT_EQ(Case.iBytes != 0, Format.IsValid());
    EXPECT_EQ(Case.iWeights, Format.GetWeightCount());
    EXPECT_EQ(Case.bRHW, Format.HasRHW());
    EXPECT_EQ(Case.bRHW, Format.IsTransformedAndLit());
    EXPECT_EQ(Case.iNormal, Format.GetOffsetNormal());
    EXPECT_EQ(Case.iPointSize, Format.GetOffsetPointSize());
    EXPECT_EQ(Case.iDiffuse, Format.GetOffsetDiffuse());
    EXPECT_EQ(Case.iSpecular, Format.GetOffsetSpecular());
    EXPECT_EQ(Case.iTexCoords, Format.GetOffsetTextureCoords());
    // Holds without any stage too: stage 0 then reports the place where texture coordinates would
    // begin.
    EXPECT_EQ(Case.iTexCoords, Format.GetOffsetTextureCoords(0));
}

// Traced for XYZ | Normal | Diffuse | Stages(1): 12 bytes of position, 12 of normal, 4 of colour
// and 8 for two texture floats make 36. The point size is absent, so its offset 24 equals that of
// the diffuse colour. With XYZB5 the five weights follow the position, 12 + 5 * 4 = 32, and the
// point size starts there. Too many stages make the size 0, but the offsets of the fields before
// the coordinates stay usable.
INSTANTIATE_TEST_SUITE_P(
    Codes, FlexibleVertexFormatLayout,
    ::testing::Values(FormatCase{XYZ, 12, 0, false, 12, 12, 12, 12, 12},
                      FormatCase{XYZ | Normal | Diffuse, 28, 0, false, 12, 24, 24, 28, 28},
                      FormatCase{XYZ | Normal | Diffuse | Stages(1), 36, 0, false, 12, 24, 24, 28, 28},
                      FormatCase{XYZRHW, 16, 0, true, 16, 16, 16, 16, 16},
                      FormatCase{bEFlexibleVertexFormat_XYZB3, 24, 3, false, 24, 24, 24, 24, 24},
                      FormatCase{bEFlexibleVertexFormat_XYZB5 | PointSize | Specular, 40, 5, false, 32, 32, 36, 36, 40},
                      // Without a position the first present field starts at 0.
                      FormatCase{Normal, 12, 0, false, 0, 12, 12, 12, 12},
                      FormatCase{Diffuse | Stages(1), 12, 0, false, 0, 0, 0, 4, 4},
                      FormatCase{0, 0, 0, false, 0, 0, 0, 0, 0},
                      // A stage count above 8 names stage codes that do not exist.
                      FormatCase{XYZ | Stages(9), 0, 0, false, 12, 12, 12, 12, 12},
                      FormatCase{XYZ | Normal | Stages(15), 0, 0, false, 12, 24, 24, 24, 24}));

TEST(FlexibleVertexFormat, TextureStagesWithMixedSizes)
{
    bCFlexibleVertexFormat const Format(
        XYZ | PointSize | Specular | Stages(3) | StageSize(0, bEFlexibleVertexTexCoordSize_Three) |
        StageSize(1, bEFlexibleVertexTexCoordSize_One) | StageSize(2, bEFlexibleVertexTexCoordSize_Four));
    EXPECT_EQ(3, Format.GetTextureStageCount());
    EXPECT_EQ(3, Format.GetTextureCoordCount(0));
    EXPECT_EQ(1, Format.GetTextureCoordCount(1));
    EXPECT_EQ(4, Format.GetTextureCoordCount(2));
    // Stages beyond the count or below zero have no coordinates, whatever bits lie at their place.
    EXPECT_EQ(0, Format.GetTextureCoordCount(3));
    EXPECT_EQ(0, Format.GetTextureCoordCount(-1));
    EXPECT_EQ(12, Format.GetOffsetPointSize());
    EXPECT_EQ(16, Format.GetOffsetSpecular());
    // 12 bytes of position, 4 of point size and 4 of specular put stage 0 at 20. Its three floats
    // lead to 32, the single float of stage 1 to 36, and the four of stage 2 to the total of 52.
    EXPECT_EQ(20, Format.GetOffsetTextureCoords(0));
    EXPECT_EQ(32, Format.GetOffsetTextureCoords(1));
    EXPECT_EQ(36, Format.GetOffsetTextureCoords(2));
    // The last float of stage 2: 36 + 3 * 4.
    EXPECT_EQ(48, Format.GetOffsetTextureCoord(2, 3));
    EXPECT_EQ(52, Format.GetVertexByteCount());

    // Two stages set: the third stage's code counts for nothing.
    bCFlexibleVertexFormat const Two(XYZ | Stages(2) | StageSize(2, bEFlexibleVertexTexCoordSize_Four));
    EXPECT_EQ(0, Two.GetTextureCoordCount(2));
    // 12 + 2 * 8; the four-float code of the unused stage adds nothing.
    EXPECT_EQ(28, Two.GetVertexByteCount());

    // Fifteen stages in the count field: only eight codes exist.
    bCFlexibleVertexFormat const Fifteen(XYZ | Stages(15) | StageSize(7, bEFlexibleVertexTexCoordSize_One));
    EXPECT_EQ(15, Fifteen.GetTextureStageCount());
    EXPECT_EQ(1, Fifteen.GetTextureCoordCount(7));
    // Stage 8 would need bits 32 and 33 of a 32-bit word, so the query has to stop at stage 7 even
    // though the count says 15.
    for (TSI32 iStage = 8; iStage < 16; ++iStage)
        EXPECT_EQ(0, Fifteen.GetTextureCoordCount(iStage)) << iStage;
    EXPECT_FALSE(Fifteen.IsValid());
}

TEST(FlexibleVertexFormat, SettersWriteTheFields)
{
    bCFlexibleVertexFormat Format;
    EXPECT_EQ(0u, Format.GetFormat());
    EXPECT_FALSE(Format.HasXYZ());
    // Weights are part of the position code, so setting them also brings in the position.
    // HasWeight takes an index from 0: with three weights, index 2 exists and 3 does not.
    for (TSI32 iCount = 1; iCount <= 5; ++iCount)
    {
        Format.SetWeightCount(iCount);
        EXPECT_EQ(iCount, Format.GetWeightCount());
        EXPECT_TRUE(Format.HasXYZ());
        EXPECT_FALSE(Format.HasRHW());
        EXPECT_TRUE(Format.HasWeight(iCount - 1));
        EXPECT_FALSE(Format.HasWeight(iCount));
        EXPECT_EQ(12 + 4 * iCount, Format.GetVertexByteCount());
    }
    // A count outside 1 to 5 removes the position altogether; 0 does not mean a plain XYZ without
    // weights.
    for (TSI32 iCount : {0, 6, -1})
    {
        Format.SetWeightCount(iCount);
        EXPECT_FALSE(Format.HasXYZ()) << iCount;
    }

    Format.EnableRHW(TSTrue);
    EXPECT_EQ(XYZRHW, Format.GetFormat());
    // Switching RHW off falls back to the plain position instead of leaving none.
    Format.EnableRHW(TSFalse);
    EXPECT_EQ(XYZ, Format.GetFormat());
    Format.EnableNormal(TSTrue);
    Format.EnablePointSize(TSTrue);
    Format.EnableDiffuse(TSTrue);
    Format.EnableSpecular(TSTrue);
    EXPECT_EQ(XYZ | Normal | PointSize | Diffuse | Specular, Format.GetFormat());
    Format.EnablePointSize(TSFalse);
    EXPECT_EQ(XYZ | Normal | Diffuse | Specular, Format.GetFormat());

    Format.SetTextureStageCount(8);
    EXPECT_EQ(8, Format.GetTextureStageCount());
    // A count that is too large is stored as 0, not cut down to 8.
    Format.SetTextureStageCount(9);
    EXPECT_EQ(0, Format.GetTextureStageCount());
    Format.SetTextureStageCount(1);

    // Stage codes: 1 -> 3, 3 -> 1, 4 -> 2, anything else -> 0 (two floats).
    Format.SetTextureCoordCount(0, 1);
    EXPECT_EQ(3u, (Format.GetFormat() >> 16) & 3u);
    EXPECT_EQ(1, Format.GetTextureCoordCount(0));
    for (auto const & [iCount, u32Code, iCoords] :
         {std::tuple{3, 1u, 3}, std::tuple{4, 2u, 4}, std::tuple{2, 0u, 2}, std::tuple{7, 0u, 2}})
    {
        Format.SetTextureCoordCount(0, iCount);
        EXPECT_EQ(u32Code, (Format.GetFormat() >> 16) & 3u) << iCount;
        EXPECT_EQ(iCoords, Format.GetTextureCoordCount(0)) << iCount;
    }
    // The code can be written for a stage beyond the current count of one. Stage 7 uses the two
    // topmost bits, 30 and 31.
    Format.SetTextureCoordCount(7, 1);
    EXPECT_EQ(3u, Format.GetFormat() >> 30);
    TSU32 const u32Before = Format.GetFormat();
    // Stages outside 0 to 7 must leave the word alone, since their shift would hit other fields or
    // leave the word.
    Format.SetTextureCoordCount(8, 1);
    Format.SetTextureCoordCount(-1, 1);
    EXPECT_EQ(u32Before, Format.GetFormat());

    // The whole mask has to be present: XYZ alone does not satisfy XYZ | PointSize.
    EXPECT_TRUE(Format.MatchesMask(XYZ | Normal));
    EXPECT_FALSE(Format.MatchesMask(XYZ | PointSize));
    // The first argument lists the bits to remove, the second those to add.
    Format.ModifyStyle(Normal | Diffuse, PointSize);
    EXPECT_EQ((u32Before & ~(Normal | Diffuse)) | PointSize, Format.GetFormat());
    EXPECT_EQ(Format.GetFormat(), static_cast<TSU32>(Format));
    EXPECT_EQ(8, bCFlexibleVertexFormat::GetMaxTextureStages());
}

// --- cursor -------------------------------------------------------------------

TEST(FlexibleVertexPtr, WithoutBufferReadsZeroAndStays)
{
    bCFlexibleVertexPtr Ptr;
    EXPECT_FALSE(Ptr.IsValid());
    EXPECT_EQ(0.0f, Ptr.GetX());
    EXPECT_EQ(bCVector(0, 0, 0), Ptr.GetPosition());
    // The form with an output argument leaves it unchanged when there is nothing to read, while
    // the returning form gives zeros.
    bCVector vecOut(1, 2, 3);
    Ptr.GetPosition(vecOut);
    EXPECT_EQ(bCVector(1, 2, 3), vecOut);

    Ptr.SetFormat(XYZ | Normal);
    EXPECT_TRUE(Ptr.IsFormatValid());
    EXPECT_FALSE(Ptr.IsBufferValid());
    // The format has a size of 24 bytes, yet stepping must not turn the null buffer into a
    // non-null address that would then pass for a real one.
    ++Ptr;
    Ptr += 5;
    EXPECT_EQ(nullptr, Ptr.GetBuffer());
    Ptr.SetX(4.0f); // nothing to write to
    EXPECT_EQ(0.0f, Ptr.GetX());
}

TEST(FlexibleVertexPtr, WritesAndWalksThroughABuffer)
{
    bCFlexibleVertexFormat const Format(XYZ | Normal | Diffuse | Stages(1));
    ASSERT_EQ(36, Format.GetVertexByteCount());
    std::vector<TSU8>   arrBytes(3 * 36, 0);
    bCFlexibleVertexPtr Ptr;
    Ptr.AttachTo(Format, arrBytes.data());
    ASSERT_TRUE(Ptr.IsValid());
    // The third increment leaves the cursor one past the last vertex, at byte 108, so it has to be
    // set back to the start before it reads again.
    for (TSI32 i = 0; i < 3; ++i, ++Ptr)
    {
        TSF32 const f = static_cast<TSF32>(i);
        // Halves and quarters are exact in binary, which allows the checks below to compare
        // without tolerance.
        Ptr.SetPosition(bCVector(f, f + 0.5f, f + 0.25f));
        Ptr.SetNormal(bCVector(0, 1, f));
        Ptr.SetDiffuse(0xFF000000u + static_cast<TSU32>(i));
        Ptr.SetTextureCoords(0, bCVector2(f * 2, f * 3));
    }
    // The bytes lie where the layout says.
    for (std::size_t i = 0; i < 3; ++i)
    {
        std::size_t const Base = 36 * i;
        TSF32 const       f    = static_cast<TSF32>(i);
        EXPECT_EQ(f, FloatAt(arrBytes, Base + 0));
        EXPECT_EQ(f + 0.5f, FloatAt(arrBytes, Base + 4));
        EXPECT_EQ(f + 0.25f, FloatAt(arrBytes, Base + 8));
        EXPECT_EQ(1.0f, FloatAt(arrBytes, Base + 16));
        EXPECT_EQ(f, FloatAt(arrBytes, Base + 20));
        EXPECT_EQ(0xFF000000u + i, WordAt(arrBytes, Base + 24));
        EXPECT_EQ(f * 2, FloatAt(arrBytes, Base + 28));
        EXPECT_EQ(f * 3, FloatAt(arrBytes, Base + 32));
    }

    Ptr.SetBuffer(arrBytes.data());
    // Postfix increment hands back a copy still at the old vertex; the cursor itself moves on by
    // 36 bytes.
    bCFlexibleVertexPtr const Old = Ptr++;
    EXPECT_EQ(arrBytes.data(), Old.GetBuffer());
    EXPECT_EQ(arrBytes.data() + 36, Ptr.GetBuffer());
    EXPECT_EQ(1.0f, Ptr.GetX());
    EXPECT_EQ(bCVector(1, 1.5f, 1.25f), Ptr.GetPosition());
    EXPECT_EQ(bCVector(0, 1, 1), Ptr.GetNormal());
    EXPECT_EQ(0xFF000001u, Ptr.GetDiffuse());
    bCVector2 vecUV(9, 9);
    Ptr.GetTextureCoords(0, vecUV);
    EXPECT_EQ(bCVector2(2, 3), vecUV);
    // Adding and subtracting give a new cursor and leave this one at byte 36, so the next line
    // starts from there again.
    EXPECT_EQ(arrBytes.data() + 72, (Ptr + 1).GetBuffer());
    EXPECT_EQ(arrBytes.data(), (Ptr - 1).GetBuffer());
    bCFlexibleVertexPtr const Before = Ptr--;
    EXPECT_EQ(arrBytes.data() + 36, Before.GetBuffer());
    EXPECT_EQ(arrBytes.data(), Ptr.GetBuffer());
    // Two vertices forward to byte 72, one back to 36.
    Ptr.Advance(2);
    Ptr.Rewind(1);
    EXPECT_EQ(arrBytes.data() + 36, Ptr.GetBuffer());

    // The unchecked references point at the same places.
    EXPECT_EQ(static_cast<void *>(arrBytes.data() + 36), static_cast<void *>(&Ptr.AccessX()));
    // Counted from vertex 1 at byte 36: the normal at +12, the colour at +24 and the texture
    // coordinates at +28.
    EXPECT_EQ(static_cast<void *>(arrBytes.data() + 48), static_cast<void *>(&Ptr.AccessNormal()));
    EXPECT_EQ(static_cast<void *>(arrBytes.data() + 60), static_cast<void *>(&Ptr.AccessDiffuse()));
    EXPECT_EQ(static_cast<void *>(arrBytes.data() + 64), static_cast<void *>(&Ptr.AccessTextureCoords2(0)));
    Ptr.AccessY() = -7.0f;
    EXPECT_EQ(-7.0f, Ptr.GetY());
}

TEST(FlexibleVertexPtr, MissingComponentsAreNeitherReadNorWritten)
{
    // A filler other than zero reveals a stray write even when the value written is zero.
    std::vector<TSU8>       arrBytes(64, 0xAB);
    std::vector<TSU8> const arrUntouched = arrBytes;
    bCFlexibleVertexPtr Ptr(bCFlexibleVertexFormat(XYZ | Stages(2) | StageSize(1, bEFlexibleVertexTexCoordSize_One)),
                            arrBytes.data());
    Ptr.SetRHW(1.0f);
    Ptr.SetNormal(bCVector(1, 2, 3));
    Ptr.SetPointSize(2.0f);
    Ptr.SetDiffuse(1u);
    Ptr.SetSpecular(2u);
    Ptr.SetWeight(0, 1.0f);
    Ptr.SetAllWeights(1.0f);
    // Three floats from offset 12 would end at byte 24 and run over stage 1, whose only float lies
    // at 20. The write is dropped as a whole, not shortened to two floats.
    Ptr.SetTextureCoords(0, bCVector(1, 2, 3)); // stage 0 has two floats
    Ptr.SetTextureCoords(2, bCVector2(1, 2));   // no stage 2
    EXPECT_EQ(arrUntouched, arrBytes);
    EXPECT_EQ(0.0f, Ptr.GetRHW());
    EXPECT_EQ(0u, Ptr.GetSpecular());
    EXPECT_EQ(0.0f, Ptr.GetWeight(0));
    EXPECT_EQ(bCVector(0, 0, 0), Ptr.GetNormal());
    bCVector4 vecOut(5, 5, 5, 5);
    // Asking for four floats from a two-float stage leaves the output as it was, with no partial
    // fill.
    Ptr.GetTextureCoords(0, vecOut);
    EXPECT_EQ(5.0f, vecOut.GetX());

    // Every stage with at least two floats; the one-float stage is left.
    Ptr.SetAllTextureCoords(bCVector2(0.5f, 0.75f));
    EXPECT_EQ(0.5f, FloatAt(arrBytes, 12));
    EXPECT_EQ(0.75f, FloatAt(arrBytes, 16));
    // Byte 20 is the first one of stage 1.
    EXPECT_EQ(arrUntouched[20], arrBytes[20]);
}

TEST(FlexibleVertexPtr, FormatWithoutPositionKeepsItsOwnOffsets)
{
    std::vector<TSU8>   arrBytes(32, 0);
    bCFlexibleVertexPtr Ptr(bCFlexibleVertexFormat(Normal | Diffuse), arrBytes.data());
    ASSERT_EQ(16, Ptr.GetFormat().GetVertexByteCount());
    Ptr.SetNormal(bCVector(1, 2, 3));
    Ptr.SetDiffuse(0x11223344u);
    // Without a position, offset 0 belongs to the normal, so the setters must check for the field
    // and not just use its usual place.
    Ptr.SetX(99.0f);
    Ptr.SetPosition(bCVector(99, 99, 99));
    EXPECT_EQ(1.0f, FloatAt(arrBytes, 0)); // the normal, not overwritten by X
    EXPECT_EQ(3.0f, FloatAt(arrBytes, 8));
    EXPECT_EQ(0x11223344u, WordAt(arrBytes, 12));
    EXPECT_EQ(0.0f, Ptr.GetX());
    EXPECT_EQ(bCVector(0, 0, 0), Ptr.GetPosition());
    EXPECT_EQ(bCVector(1, 2, 3), Ptr.GetNormal());
}

TEST(FlexibleVertexPtr, WeightsRhwAndOutOfRangeStageCount)
{
    std::vector<TSU8>   arrBytes(64, 0);
    // Position 12 bytes, two weights at 12 and 16, then the point size at 20. A third weight would
    // fall on the point size, which is why the index is checked against the weight count.
    bCFlexibleVertexPtr Ptr(bCFlexibleVertexFormat(bEFlexibleVertexFormat_XYZB2 | PointSize), arrBytes.data());
    Ptr.SetAllWeights(0.5f);
    Ptr.SetWeight(1, 0.25f);
    Ptr.SetWeight(2, 9.0f); // no third weight
    Ptr.SetPointSize(3.0f);
    EXPECT_EQ(0.5f, FloatAt(arrBytes, 12));
    EXPECT_EQ(0.25f, FloatAt(arrBytes, 16));
    EXPECT_EQ(3.0f, FloatAt(arrBytes, 20));
    EXPECT_EQ(0.25f, Ptr.GetWeight(1));
    EXPECT_EQ(0.0f, Ptr.GetWeight(2));

    // Changing the format keeps the buffer and its bytes and only reads them differently: RHW now
    // lies at 12, where weight 0 was.
    Ptr.SetFormat(XYZRHW);
    Ptr.SetRHW(0.125f);
    EXPECT_EQ(0.125f, Ptr.GetRHW());
    EXPECT_EQ(0.125f, FloatAt(arrBytes, 12));

    // A stage count above 8: no vertex, no access, no movement.
    Ptr.SetFormat(XYZ | Stages(12));
    EXPECT_FALSE(Ptr.IsValid());
    Ptr.SetX(5.0f);
    EXPECT_EQ(0.0f, FloatAt(arrBytes, 0));
    // An invalid format has a vertex size of 0, so there is no distance to step by.
    TSU8 * const pBefore = Ptr.GetBuffer();
    ++Ptr;
    EXPECT_EQ(pBefore, Ptr.GetBuffer());
}

TEST(FlexibleVertexPtr, EqualityComparesFormatAndCurrentBytes)
{
    bCFlexibleVertexFormat const Format(XYZ | Diffuse);
    std::vector<TSU8>            arrA(16, 0);
    std::vector<TSU8>            arrB(16, 0);
    bCFlexibleVertexPtr          A(Format, arrA.data());
    bCFlexibleVertexPtr          B(Format, arrB.data());
    EXPECT_TRUE(A == B);
    // Both cursors point into separate arrays, so equality is about the bytes of the current
    // vertex, not about addresses.
    B.SetDiffuse(1u);
    EXPECT_TRUE(A != B);
    A.SetDiffuse(1u);
    EXPECT_TRUE(A == B);
    // Bytes and vertex size are still the same, with the colour at offset 12 in both; only the
    // format tells them apart.
    B.SetFormat(XYZ | Specular);
    EXPECT_FALSE(A == B);

    bCFlexibleVertexPtr Empty;
    bCFlexibleVertexPtr OtherEmpty;
    EXPECT_TRUE(Empty == OtherEmpty);
    // The formats now agree, but one cursor has a buffer and the other has none, and that counts
    // as different.
    Empty.SetFormat(Format);
    EXPECT_FALSE(Empty == A);
    // Drops format and buffer pointer together. The memory itself still belongs to the vector.
    A.Invalidate();
    EXPECT_EQ(0u, A.GetFormat().GetFormat());
    EXPECT_EQ(nullptr, A.GetBuffer());
}
