// The cloud absorption texels: the four wrapped averages of 32 texels'
// red, their channels, and images smaller than the reach.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/components/environment/ts_skydome_ps.h"

namespace
{
    // The averages as written: 128 reads a texel, float sums times 1/32,
    // truncated.
    std::vector<TSU32> StraightAbsorption(std::vector<TSU8> const & a_arrImage, TSU32 a_u32Width, TSU32 a_u32Height)
    {
        std::vector<TSU32> arrOut(static_cast<size_t>(a_u32Width) * a_u32Height);
        auto               Red = [&](TSI64 a_iX, TSI64 a_iY)
        {
            // The remainder takes the sign of its left side, so a negative coordinate needs the
            // width added and a second remainder: -1 in a width of 5 gives -1, then 4, then 4. The
            // coordinate has to be a signed 64-bit number; as a 32-bit one it would turn unsigned
            // beside the width.
            TSI64 const x = ((a_iX % a_u32Width) + a_u32Width) % a_u32Width;
            TSI64 const y = ((a_iY % a_u32Height) + a_u32Height) % a_u32Height;
            // Rows are packed at four bytes a texel, and red is the third byte of each.
            return static_cast<TSF32>(a_arrImage[static_cast<size_t>((y * a_u32Width + x) * 4 + 2)]);
        };
        for (TSI64 y = 0; y < a_u32Height; ++y)
            for (TSI64 x = 0; x < a_u32Width; ++x)
            {
                TSF32 fUp = 0.0f, fRight = 0.0f, fDown = 0.0f, fLeft = 0.0f;
                // Counting from 0 puts the texel itself into all four sums. In an image 5 wide,
                // the 32 reads to one side go round six times and take two texels more.
                for (TSI64 i = 0; i < 32; ++i)
                {
                    fUp += Red(x, y - i);
                    fRight += Red(x + i, y);
                    fDown += Red(x, y + i);
                    fLeft += Red(x - i, y);
                }
                // The float arithmetic is exact here: a sum is at most 32 * 255 = 8,160 and 1/32
                // is a power of two, so the cast truncates just as an integer division by 32
                // would. The largest result is 255, which keeps each average inside its own byte.
                arrOut[static_cast<size_t>(y * a_u32Width + x)] = (static_cast<TSU32>(fUp * (1.0f / 32.0f)) << 24) |
                                                                  (static_cast<TSU32>(fRight * (1.0f / 32.0f)) << 16) |
                                                                  (static_cast<TSU32>(fDown * (1.0f / 32.0f)) << 8) |
                                                                  static_cast<TSU32>(fLeft * (1.0f / 32.0f));
            }
        return arrOut;
    }

    std::vector<TSU32> BuiltAbsorption(std::vector<TSU8> const & a_arrImage, TSU32 a_u32Width, TSU32 a_u32Height)
    {
        // The non-zero filling makes a texel that was never written differ from the expected one,
        // even where that is 0.
        std::vector<TSU32> arrOut(static_cast<size_t>(a_u32Width) * a_u32Height, 0xDEADBEEFu);
        // Both pitches are in bytes, four for each texel of a row.
        EXPECT_TRUE(eCSkydome_PS::BuildAbsorptionTexels(a_arrImage.data(), 4 * a_u32Width, a_u32Width, a_u32Height,
                                                        reinterpret_cast<TSU8 *>(arrOut.data()), 4 * a_u32Width));
        return arrOut;
    }
} // namespace

TEST(SkyAbsorption, EachChannelAveragesThirtyTwoWrappedTexelsOfRed)
{
    // Full red: every channel 255.
    std::vector<TSU8> arrRed(16 * 8 * 4, 0);
    // Only the red bytes are set. Both sides are shorter than 32, so the sums wrap, yet stay at 32
    // * 255 and average to 255.
    for (size_t i = 2; i < arrRed.size(); i += 4)
        arrRed[i] = 255;
    for (TSU32 u32Texel : BuiltAbsorption(arrRed, 16, 8))
        EXPECT_EQ(u32Texel, 0xFFFFFFFFu);

    // One row of 64 texels whose red is its column: column 40 reads 40…63
    // and 0…7 to the right (1,264 / 32 → 39) and 40 down to 9 to the left
    // (784 / 32 → 24); up and down the row is itself (40).
    std::vector<TSU8> arrRamp(64 * 4, 0);
    for (TSU32 x = 0; x < 64; ++x)
        arrRamp[4 * x + 2] = static_cast<TSU8>(x);
    std::vector<TSU32> const arrRamped = BuiltAbsorption(arrRamp, 64, 1);
    EXPECT_EQ(arrRamped[40], (40u << 24) | (39u << 16) | (40u << 8) | 24u);
    EXPECT_EQ(arrRamp[4 * 40], 0u) << "only red is read";
}

TEST(SkyAbsorption, TheSlidingSumsGiveTheBytesOfTheStraightAverages)
{
    struct Case
    {
        TSU32 m_u32Width;
        TSU32 m_u32Height;
    };
    // Larger and smaller than the reach, square and not.
    Case const   arrCases[] = {{37, 45}, {5, 3}, {1, 1}, {64, 33}, {32, 2}};
    // The fixed seed gives the same images in each run, so a failure can be repeated.
    std::mt19937 Random(11);
    for (Case const & C : arrCases)
    {
        std::vector<TSU8> arrImage(static_cast<size_t>(C.m_u32Width) * C.m_u32Height * 4);
        for (TSU8 & u8Byte : arrImage)
            u8Byte = static_cast<TSU8>(Random());
        // The texels are compared exactly, with no tolerance, so the sliding sums must also
        // truncate the way the straight averages do.
        EXPECT_EQ(BuiltAbsorption(arrImage, C.m_u32Width, C.m_u32Height),
                  StraightAbsorption(arrImage, C.m_u32Width, C.m_u32Height))
            << C.m_u32Width << " x " << C.m_u32Height;
    }
}

TEST(SkyAbsorption, EmptyImagesAndShortPitchesAreRefused)
{
    std::vector<TSU8> arrImage(64, 7);
    // A known filling, so that the comparison after each refused call shows whether any byte of
    // the target was touched.
    std::vector<TSU8> arrOut(64, 0xAB);
    struct Case
    {
        char const * m_pcName;
        TSU32        m_u32Width, m_u32Height, m_u32SourcePitch, m_u32TargetPitch;
    };
    // A row of 4 texels takes 16 bytes, so pitches of 12 and 8 are too short. Each row breaks one
    // condition only; the 64-byte buffers would hold a full 4 x 4 image.
    Case const arrCases[] = {
        {"width 0", 0, 4, 16, 16},
        {"height 0", 4, 0, 16, 16},
        {"a source pitch short of a row", 4, 4, 12, 16},
        {"a target pitch short of a row", 4, 4, 16, 8},
    };
    for (Case const & C : arrCases)
    {
        EXPECT_FALSE(eCSkydome_PS::BuildAbsorptionTexels(arrImage.data(), C.m_u32SourcePitch, C.m_u32Width,
                                                         C.m_u32Height, arrOut.data(), C.m_u32TargetPitch))
            << C.m_pcName;
        EXPECT_EQ(arrOut, std::vector<TSU8>(64, 0xAB)) << C.m_pcName << ": nothing written";
    }
    // The sizes and pitches are valid here, which leaves the null source as the only reason to
    // refuse.
    EXPECT_FALSE(eCSkydome_PS::BuildAbsorptionTexels(nullptr, 16, 4, 4, arrOut.data(), 16));
}
