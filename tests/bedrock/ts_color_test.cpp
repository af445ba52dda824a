/*
 * Fixes the observable behaviour of the colour types: conversion between bytes and floats, palette
 * lookup, arithmetic, packed and pixel layouts, HSV, and the stream form. Most expectations are
 * exact values, so a change in rounding, channel order or block layout shows up here. The stream
 * tests cover two levels: blocks written to plain arrays, then the operators that move such blocks
 * through a memory stream.
 */
#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_vector4.h"

#include <cstring>

#include <gtest/gtest.h>

TEST(Color, FloatToByteTruncatesAndSaturates)
{
    struct Case
    {
        TSF32 in;
        TSU8  out;
    };
    // The scale is 255 and the fraction is dropped: 0.999 * 255 = 254.745 gives 254, and 0.5 * 255
    // = 127.5 gives 127. Inputs below 0 or above 1 end at 0 or 255 instead of wrapping.
    Case const cases[] = {
        {1.0f, 255}, {0.999f, 254}, {0.5f, 127}, {0.0f, 0}, {1.5f, 255}, {-0.1f, 0}, {100.0f, 255},
    };
    for (Case const & c : cases)
        EXPECT_EQ(c.out, bCColorBase::FloatToByte(c.in)) << c.in;

    bCByteColor const Byte(bCFloatColor(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(bCByteColor(255, 127, 0), Byte);
    // The way back divides by 255, not 256: 128 / 255 = 0.50196.
    EXPECT_FLOAT_EQ(0.50196081f, bCColorBase::ByteToFloat(128));
}

TEST(Color, PaletteOutsideItsRangeIsBlack)
{
    EXPECT_EQ(bCByteColor(255, 255, 255), bCByteColor(bCColorBase::bEColor_White));
    EXPECT_EQ(bCByteColor(175, 0, 0), bCByteColor(bCColorBase::bEColor_Red175));
    EXPECT_EQ(bCByteColor(79, 0, 79), bCByteColor(static_cast<bCColorBase::bEColor>(32)));
    // 50 still names a colour, while 51 in the loop below is already black. 0 counts as outside
    // the range too.
    EXPECT_EQ(bCByteColor(240, 230, 140), bCByteColor(static_cast<bCColorBase::bEColor>(50)));
    for (TSI32 iValue : {0, 51, -1, 1000})
        EXPECT_EQ(bCByteColor(0, 0, 0), bCByteColor(static_cast<bCColorBase::bEColor>(iValue))) << iValue;

    bCFloatAlphaColor const Float(bCColorBase::bEColor_Gold);
    EXPECT_EQ(bCFloatAlphaColor(1.0f, 215 / 255.0f, 0.0f, 1.0f), Float);
    // A palette colour carries no alpha of its own; the types with alpha come out opaque.
    EXPECT_EQ(255, bCByteAlphaColor(bCColorBase::bEColor_Gold).GetAlpha());
}

TEST(Color, ByteArithmeticWrapsOrSaturates)
{
    bCByteColor const a(200, 100, 50);
    bCByteColor const b(100, 200, 250);
    // The plain operators work modulo 256: each channel sums to 300 here, and 300 - 256 = 44.
    // AddClamped stops at 255 for the same input.
    EXPECT_EQ(bCByteColor(44, 44, 44), a + b);
    bCByteColor Sat(a);
    Sat.AddClamped(b);
    EXPECT_EQ(bCByteColor(255, 255, 255), Sat);
    bCByteColor Sub(a);
    Sub.SubClamped(b);
    EXPECT_EQ(bCByteColor(100, 0, 0), Sub);
    // Subtraction wraps as well: 100 - 200 = -100 becomes 156, and 50 - 250 = -200 becomes 56.
    // SubClamped gives 0 for both.
    EXPECT_EQ(bCByteColor(100, 156, 56), a - b);
    // The complement is 255 minus the channel, so 200 becomes 55.
    EXPECT_EQ(bCByteColor(55, 155, 205), ~a);

    // Products scale by 255: 255 keeps a channel, division by 0 changes nothing.
    EXPECT_EQ(a, a * static_cast<TSU8>(255));
    // Division first turns the divisor into a byte factor and then multiplies, so it loses a
    // little: 200 * 127 / 255 = 99.6 gives 99, not 100. Dividing the channels directly would
    // change these results.
    EXPECT_EQ(bCByteColor(99, 49, 24), a / static_cast<TSU8>(2)); // factor 255 / 2 = 127
    EXPECT_EQ(a, a / static_cast<TSU8>(0));
}

TEST(Color, FloatArithmeticIncludesAlpha)
{
    bCFloatAlphaColor const a(0.5f, 0.25f, 1.0f, 0.5f);
    bCFloatAlphaColor const b(2.0f, 4.0f, 0.5f, 0.5f);
    EXPECT_EQ(bCFloatAlphaColor(1.0f, 1.0f, 0.5f, 0.25f), a.GetProduct(b));
    EXPECT_EQ(a.GetProduct(b), a * b);
    EXPECT_EQ(bCFloatAlphaColor(0.25f, 0.125f, 0.5f, 0.25f), a / 2.0f);
    // The raw sums are 2.5, 4.25, 1.5 and 1.0. Float addition does not limit them; GetClamped
    // does.
    EXPECT_EQ(bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f), (a + b).GetClamped());
    // Negation is the complement to 1, not a change of sign, and it covers alpha: 0.25 becomes
    // 0.75.
    EXPECT_EQ(bCFloatAlphaColor(0.5f, 0.75f, 0.0f, 0.5f), -a);

    EXPECT_EQ(bCFloatAlphaColor(1, 2, 3, 4), bCFloatAlphaColor(bCVector4(1, 2, 3, 4)));

    bCFloatAlphaColor Different(a);
    // Only alpha differs from here on, which shows that the comparison looks at it.
    Different.SetAlpha(0.75f);
    EXPECT_NE(a, Different);
}

TEST(Color, NormalizeSpansZeroToOneOnlyWhenOutside)
{
    struct Case
    {
        bCFloatColor in;
        bCFloatColor out;
    };
    // A colour with a channel outside 0 to 1 is mapped by (x - min) / (max - min): for (-1, 0, 1)
    // the middle channel becomes (0 + 1) / 2 = 0.5. A colour already inside stays as it is, even
    // if it does not span the range. With three equal channels outside, max - min is 0 and the
    // result is black.
    Case const cases[] = {
        {bCFloatColor(2, 1, 0), bCFloatColor(1, 0.5f, 0)},
        {bCFloatColor(0.2f, 0.4f, 0.6f), bCFloatColor(0.2f, 0.4f, 0.6f)},
        {bCFloatColor(3, 3, 3), bCFloatColor(0, 0, 0)},
        {bCFloatColor(-1, 0, 1), bCFloatColor(0, 0.5f, 1)},
    };
    for (Case const & c : cases)
        EXPECT_EQ(c.out, c.in.GetNormalized());

    // Alpha takes part in finding the range. Here min is 0.5 and max is 2, so the colour channels
    // fall to 0 and alpha becomes 1; looked at alone, the colour channels would have stayed at
    // 0.5.
    bCFloatAlphaColor WithAlpha(0.5f, 0.5f, 0.5f, 2.0f);
    WithAlpha.Normalize();
    EXPECT_EQ(bCFloatAlphaColor(0, 0, 0, 1), WithAlpha);
}

TEST(Color, PackedForms)
{
    bCByteAlphaColor White(255, 255, 255, 255);
    EXPECT_EQ(0xFFFF, White.GetColor_RGB_565());
    EXPECT_EQ(0x7FFF, White.GetColor_RGB_555());
    EXPECT_EQ(0xFFFF, White.GetColor_ARGB_1555());

    bCByteAlphaColor c;
    c.SetColor_RGB_565(0xFFFF);
    // Unpacking shifts the bits up and leaves the low ones zero: 31 << 3 = 248 and 63 << 2 = 252.
    // White therefore does not come back as 255. A format without alpha sets alpha to 255.
    EXPECT_EQ(bCByteAlphaColor(248, 252, 248, 255), c);
    c.SetColor_ARGB_1555(0x8000);
    // The single alpha bit becomes 128, not 255.
    EXPECT_EQ(bCByteAlphaColor(0, 0, 0, 128), c);
    c.SetColor_RGBA_4444(0x1234);
    // Each 4-bit digit lands in the upper half of its byte, so packing again returns the same
    // 0x1234.
    EXPECT_EQ(bCByteAlphaColor(0x10, 0x20, 0x30, 0x40), c);
    EXPECT_EQ(0x1234, c.GetColor_RGBA_4444());

    bCByteAlphaColor const d(1, 2, 3, 4);
    // The format name lists the channels from the highest byte down: alpha 4 is the top byte in
    // ARGB and the lowest in RGBA.
    EXPECT_EQ(0x04010203u, d.GetColor_ARGB_8888());
    EXPECT_EQ(0x01020304u, d.GetColor_RGBA_8888());
    bCByteAlphaColor e(9, 9, 9, 77);
    // Setting from a colour without alpha keeps the old alpha, unlike the 565 form above, which
    // makes it opaque.
    e.SetColor_RGB_888(bCByteColor(1, 2, 3));
    EXPECT_EQ(bCByteAlphaColor(1, 2, 3, 77), e);
}

TEST(Color, PixelFormats)
{
    bCByteAlphaColor c(9, 9, 9, 9);
    // Read low byte first this is 0xF800: the five red bits are set, and 31 << 3 = 248.
    TSU8 const       arr565[2] = {0x00, 0xF8};
    c.ReadPixel(bEPixelFormat::bEPixelFormat_RGB_565, arr565);
    EXPECT_EQ(bCByteAlphaColor(248, 0, 0, 255), c);

    bCByteAlphaColor const d(1, 2, 3, 4);
    // The fifth byte is a guard; a four-byte pixel must leave it at 0xEE.
    TSU8                   arrPixel[5] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    d.WritePixel(bEPixelFormat::bEPixelFormat_ARGB_8888, arrPixel);
    // The 32-bit value 0x04010203 is stored low byte first, so blue leads in memory and alpha
    // comes last.
    EXPECT_EQ(0, std::memcmp(arrPixel, "\x03\x02\x01\x04\xEE", 5));
    d.WritePixel(bEPixelFormat::bEPixelFormat_RGBA_8888, arrPixel);
    EXPECT_EQ(0, std::memcmp(arrPixel, "\x04\x03\x02\x01\xEE", 5));

    TSU8 arrRgb[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    d.WritePixel(bEPixelFormat::bEPixelFormat_RGB_888, arrRgb);
    // The 24-bit format is written in the order red, green, blue, not reversed like the 32-bit
    // ones, and takes exactly three bytes.
    EXPECT_EQ(0, std::memcmp(arrRgb, "\x01\x02\x03\xEE", 4));
    bCByteAlphaColor f(0, 0, 0, 99);
    f.ReadPixel(bEPixelFormat::bEPixelFormat_RGB_888, arrRgb);
    EXPECT_EQ(bCByteAlphaColor(1, 2, 3, 99), f);

    // Unknown formats touch neither the colour nor the pixel.
    for (TSI32 iFormat : {0, 8, -3})
    {
        TSU8 arrUntouched[4] = {0xAB, 0xAB, 0xAB, 0xAB};
        d.WritePixel(static_cast<bEPixelFormat>(iFormat), arrUntouched);
        EXPECT_EQ(0, std::memcmp(arrUntouched, "\xAB\xAB\xAB\xAB", 4));
        bCByteAlphaColor g(5, 6, 7, 8);
        g.ReadPixel(static_cast<bEPixelFormat>(iFormat), arrUntouched);
        EXPECT_EQ(bCByteAlphaColor(5, 6, 7, 8), g);
    }
}

TEST(Color, HsvConversions)
{
    struct Case
    {
        bCFloatColor    rgb;
        bCFloatColorHSV hsv;
    };
    // Hue is a fraction of the full circle, so green lies at 1/3 and blue at 2/3. Black and greys
    // have no hue and are marked with -1, with saturation 0.
    Case const cases[] = {
        {bCFloatColor(1, 0, 0), bCFloatColorHSV(0, 1, 1)},
        {bCFloatColor(0, 1, 0), bCFloatColorHSV(1.0f / 3.0f, 1, 1)},
        {bCFloatColor(0, 0, 1), bCFloatColorHSV(2.0f / 3.0f, 1, 1)},
        {bCFloatColor(1, 1, 0), bCFloatColorHSV(1.0f / 6.0f, 1, 1)},
        {bCFloatColor(0, 0, 0), bCFloatColorHSV(-1, 0, 0)},
        {bCFloatColor(0.5f, 0.5f, 0.5f), bCFloatColorHSV(-1, 0, 0.5f)},
    };
    for (Case const & c : cases)
    {
        bCFloatColorHSV const Hsv(c.rgb);
        EXPECT_FLOAT_EQ(c.hsv.GetHue(), Hsv.GetHue());
        EXPECT_FLOAT_EQ(c.hsv.GetSaturation(), Hsv.GetSaturation());
        EXPECT_FLOAT_EQ(c.hsv.GetValue(), Hsv.GetValue());
    }
    // Red is the largest channel and blue exceeds green, so the hue starts out negative: (0 - 0.5)
    // / 6 = -1/12. One full turn is added, which gives 11/12.
    EXPECT_FLOAT_EQ(11.0f / 12.0f, bCFloatColorHSV(bCFloatColor(1, 0, 0.5f)).GetHue());

    // Greys and black convert back to themselves; a hue of exactly 1 falls to the last case.
    EXPECT_EQ(bCFloatColor(0.5f, 0.5f, 0.5f), bCFloatColor(bCFloatColorHSV(bCFloatColor(0.5f, 0.5f, 0.5f))));
    EXPECT_EQ(bCFloatColor(0, 0, 0), bCFloatColor(bCFloatColorHSV(-1, 0, 0)));
    // Hue 1 is thus not treated as hue 0: it gives magenta, where 0 gives red.
    EXPECT_EQ(bCFloatColor(1, 0, 1), bCFloatColor(bCFloatColorHSV(1.0f, 1, 1)));
    EXPECT_EQ(bCByteColor(255, 0, 0), bCByteColor(bCFloatColorHSV(0, 1, 1)));

    bCFloatColorHSV const a(0.5f, 0.5f, 0.5f);
    EXPECT_EQ(bCFloatColorHSV(0.25f, 0.5f, 0.125f), a * bCFloatColorHSV(0.5f, 1.0f, 0.25f));
}

TEST(Color, StreamBlocksCarryADeadFieldOfZeros)
{
    TSU8 arrByte[bCByteColor::EStreamSize];
    bCByteColor(1, 2, 3).WriteBlock(arrByte);
    // Four zero bytes come first, then the three channels, then one filler byte that rounds the
    // block up to 8.
    EXPECT_EQ(0, std::memcmp(arrByte, "\0\0\0\0\x01\x02\x03\0", 8));
    arrByte[0] = 0x55; // the dead field and the filler are ignored on reading
    arrByte[7] = 0x66;
    bCByteColor Read;
    Read.ReadBlock(arrByte);
    EXPECT_EQ(bCByteColor(1, 2, 3), Read);

    TSU8 arrByteAlpha[bCByteAlphaColor::EStreamSize];
    bCByteAlphaColor(1, 2, 3, 4).WriteBlock(arrByteAlpha);
    // Alpha does not use the filler after blue; it sits at offset 8 with three fillers of its own,
    // which makes 12 bytes.
    EXPECT_EQ(0, std::memcmp(arrByteAlpha, "\0\0\0\0\x01\x02\x03\0\x04\0\0\0", 12));

    TSU8 arrFloat[bCFloatAlphaColor::EStreamSize];
    bCFloatAlphaColor(1.0f, 2.0f, 0.0f, -2.0f).WriteBlock(arrFloat);
    // Floats are stored low byte first, so 1.0 (0x3F800000) appears as 00 00 80 3F. Four leading
    // bytes and four floats make 20, without filler.
    EXPECT_EQ(0, std::memcmp(arrFloat, "\0\0\0\0\0\0\x80\x3F\0\0\0\x40\0\0\0\0\0\0\0\xC0", 20));
    bCFloatAlphaColor ReadFloat;
    ReadFloat.ReadBlock(arrFloat);
    EXPECT_EQ(bCFloatAlphaColor(1.0f, 2.0f, 0.0f, -2.0f), ReadFloat);
}

#include "bedrock/kernel/ts_memorystream.h"

TEST(Color, StreamOperatorsWriteOneBlockAndRefuseShortReads)
{
    bCMemoryStream Stream;
    // The colour stands on the left in both directions: >> sends it to the stream, and << fills it
    // from the stream.
    bCByteAlphaColor(1, 2, 3, 4) >> Stream;
    bCFloatColorHSV(0.5f, 0.25f, 1.0f) >> Stream;
    // 12 bytes for the byte colour with alpha, and 4 + 3 * 4 = 16 for the HSV colour.
    EXPECT_EQ(12 + 16, Stream.GetSize());

    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCByteAlphaColor Byte;
    bCFloatColorHSV  Hsv;
    Byte << Stream;
    Hsv << Stream;
    EXPECT_FALSE(Stream.IsFailed());
    EXPECT_EQ(bCByteAlphaColor(1, 2, 3, 4), Byte);
    EXPECT_EQ(bCFloatColorHSV(0.5f, 0.25f, 1.0f), Hsv);

    // Both blocks have been consumed, so this read finds the end of the stream. The values of 1
    // show that a failed read leaves the target alone.
    bCFloatAlphaColor Untouched(1, 1, 1, 1);
    Untouched << Stream; // nothing left
    EXPECT_TRUE(Stream.IsFailed());
    EXPECT_EQ(bCFloatAlphaColor(1, 1, 1, 1), Untouched);
}
