/*
 * Checks the lightmap bitmap (pixels, stream form, filters, row spans) and the batcher that packs
 * charts into a page. The batcher's state is its horizon, one used-up-to column for each page row;
 * FindPlace picks a place and raises the rows it takes, Insert marks rows directly, and Clear,
 * Init and copying replace them. The fixed cases compare against numbers worked out by hand. The
 * last two tests run long pseudo-random sequences against a plain row-by-row search, so the
 * batcher's results must match that search at each step, whatever it keeps internally.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/illumination/ts_lightmapbatcher.h"
#include "engine/components/illumination/ts_lightmapbitmap.h"

namespace
{
    // Writes the low byte first, whatever the byte order of the host. The value goes through an
    // unsigned type so that the shifts also work on negative numbers: -1 becomes FF FF FF FF.
    void AppendI32(std::vector<TSU8> & a_arrBytes, TSI32 a_iValue)
    {
        TSU32 const u = static_cast<TSU32>(a_iValue);
        for (TSI32 i = 0; i < 4; ++i)
            a_arrBytes.push_back(TSU8(u >> (8 * i)));
    }

    // Copies the bit pattern instead of converting the value, so 1.0f is appended as 00 00 80 3F.
    void AppendF32(std::vector<TSU8> & a_arrBytes, TSF32 a_fValue)
    {
        TSU32 u = 0;
        std::memcpy(&u, &a_fValue, 4);
        AppendI32(a_arrBytes, static_cast<TSI32>(u));
    }

    // Returns a copy, so a horizon taken before a call can still be compared after the call has
    // changed the batcher.
    std::vector<TSU16> HorizonOf(eCLightmapBatcher const & a_Batcher)
    {
        std::vector<TSU16> arrOut;
        for (TSI32 i = 0; i < a_Batcher.GetHorizon().GetCount(); ++i)
            arrOut.push_back(a_Batcher.GetHorizon()[i]);
        return arrOut;
    }

    // A bitmap of the given size with every pixel set to a_u32Fill.
    void FillBitmap(eCLightmapBitmap & a_Bitmap, TSI32 a_iWidth, TSI32 a_iHeight, TSI32 a_iLayers, TSU32 a_u32Fill)
    {
        a_Bitmap.Create(a_iWidth, a_iHeight, a_iLayers);
        a_Bitmap.Alloc();
        // A fatal assertion inside a helper leaves the helper but not the calling test. Here it
        // keeps the loop below from writing through a null pointer.
        ASSERT_TRUE(a_Bitmap.HasPixels());
        TSU32 * const pPixels = a_Bitmap.GetBitmap(0);
        // The size is in bytes and covers all layers, which lie one after another, so a quarter of
        // it is the number of 32-bit pixels to fill.
        for (TSU32 i = 0; i < a_Bitmap.GetBitmapSize() / 4; ++i)
            pPixels[i] = a_u32Fill;
    }
} // namespace

// ---------------------------------------------------------------------------
// Bitmap
// ---------------------------------------------------------------------------

TEST(LightmapBitmap, ANewBitmapIsUnplacedEmptyAndHasNothingAllocated)
{
    eCLightmapBitmap Bitmap;
    EXPECT_EQ(Bitmap.GetOffsetX(), -1);
    EXPECT_EQ(Bitmap.GetOffsetY(), -1);
    EXPECT_EQ(Bitmap.GetWidth(), 0);
    EXPECT_EQ(Bitmap.GetHeight(), 0);
    EXPECT_EQ(Bitmap.GetLayerCount(), 1);
    EXPECT_EQ(Bitmap.GetScale(), 1.0f);
    EXPECT_EQ(Bitmap.GetBitmapSize(), 0u);
    EXPECT_FALSE(Bitmap.HasPixels());
    EXPECT_EQ(Bitmap.GetYHorizon(), nullptr);
    // Nothing to allocate for an empty size, nor a horizon without rows.
    Bitmap.Alloc();
    EXPECT_FALSE(Bitmap.HasPixels());
    EXPECT_FALSE(Bitmap.CreateYHorizon());
    EXPECT_FALSE(Bitmap.CreateYHorizonFromBitmap());
}

TEST(LightmapBitmap, CreateFreesThePixelsAndAllocYieldsZeroedPixelsOfTheNewSize)
{
    eCLightmapBitmap Bitmap;
    FillBitmap(Bitmap, 4, 4, 1, 0xFFFFFFFFu);
    // Gives the bitmap a horizon first, so that the null check after Create shows that it was
    // dropped along with the pixels.
    ASSERT_TRUE(Bitmap.CreateYHorizon());
    Bitmap.Create(3, 2, 2);
    EXPECT_FALSE(Bitmap.HasPixels());
    EXPECT_EQ(Bitmap.GetYHorizon(), nullptr);
    // Two layers of two rows of three pixels at four bytes each, 48 bytes. The size follows from
    // the description alone and is already known before Alloc.
    EXPECT_EQ(Bitmap.GetBitmapSize(), 2u * 2u * 3u * 4u);
    Bitmap.Alloc();
    ASSERT_TRUE(Bitmap.HasPixels());
    for (TSI32 i = 0; i < 12; ++i)
        EXPECT_EQ(Bitmap.GetBitmap(0)[i], 0u) << i;
    // The second layer starts a layer's pixels on.
    EXPECT_EQ(Bitmap.GetBitmap(1), Bitmap.GetBitmap(0) + 6);
    // Negative sizes are no size; an impossible size allocates nothing.
    Bitmap.Create(-5, 3, 1);
    EXPECT_EQ(Bitmap.GetWidth(), 0);
    // The byte count would be 2^30 * 2^30 * 4 layers * 4 bytes = 2^64, which wraps to 0 in 64-bit
    // arithmetic. Width and height are each valid on their own, so the product is what has to be
    // caught.
    Bitmap.Create(1 << 30, 1 << 30, 4);
    Bitmap.Alloc();
    EXPECT_FALSE(Bitmap.HasPixels());
}

TEST(LightmapBitmap, TheStreamFormIsTheDescriptionIn24LittleEndianBytes)
{
    eCLightmapBitmap Bitmap;
    Bitmap.Create(17, 9, 2);
    Bitmap.AccessOffsetX() = 300;
    Bitmap.AccessOffsetY() = -1;
    bCMemoryStream Stream;
    Bitmap >> Stream;
    std::vector<TSU8> arrExpected;
    // The list is in stream order: both offsets, width, height, layer count. With the scale
    // appended as a float, that makes six fields of four bytes.
    for (TSI32 iField : {300, -1, 17, 9, 2})
        AppendI32(arrExpected, iField);
    AppendF32(arrExpected, 1.0f);
    ASSERT_EQ(Stream.GetSize(), 24);
    // Writing left the position at the end, so the stream must be rewound before the bytes can be
    // read back.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    TSU8 const * const pBytes = Stream.GetBuffer(24);
    ASSERT_NE(pBytes, nullptr);
    EXPECT_EQ(std::vector<TSU8>(pBytes, pBytes + 24), arrExpected);

    Stream.Seek(0, bEStreamSeekMode_Begin);
    eCLightmapBitmap Back;
    Back << Stream;
    EXPECT_FALSE(Stream.IsFailed());
    EXPECT_EQ(Back.GetOffsetX(), 300);
    EXPECT_EQ(Back.GetOffsetY(), -1);
    EXPECT_EQ(Back.GetWidth(), 17);
    EXPECT_EQ(Back.GetHeight(), 9);
    EXPECT_EQ(Back.GetLayerCount(), 2);
    EXPECT_EQ(Back.GetScale(), 1.0f);

    // A short description fails the stream and leaves the bitmap alone.
    bCMemoryStream Short;
    // Twenty bytes hold the five integers completely and lack just the scale. A reader that stored
    // fields as they arrived would leave a width of 17 behind, so the checks below demand that
    // nothing is taken over until the whole description has been read.
    Short.Write(arrExpected.data(), 20);
    Short.Seek(0, bEStreamSeekMode_Begin);
    eCLightmapBitmap Untouched;
    Untouched << Short;
    EXPECT_TRUE(Short.IsFailed());
    EXPECT_EQ(Untouched.GetWidth(), 0);
    EXPECT_EQ(Untouched.GetOffsetX(), -1);
}

// The mask passed to FreeEmpty selects the bits that count as colour. With 0x00FFFFFF, 0x7F000000
// masks to 0 and the pixels go, while 0xFF000001 masks to 1 and a single such pixel keeps the
// whole bitmap.
TEST(LightmapBitmap, FreeEmptyFreesOnlyBitmapsWithoutAColouredPixel)
{
    struct SCase
    {
        char const * m_pcWhat;
        TSU32        m_u32Fill;
        TSU32        m_u32Odd; // one pixel of another value
        TSBool       m_bFreed;
    };
    SCase const arrCases[] = {
        {"all black, no alpha", 0x00000000u, 0x00000000u, TSTrue},
        {"all black with alpha", 0xFF000000u, 0x7F000000u, TSTrue},
        {"one pixel with a little blue", 0xFF000000u, 0xFF000001u, TSFalse},
        {"one red pixel without alpha", 0x00000000u, 0x00FF0000u, TSFalse},
    };
    for (SCase const & Case : arrCases)
    {
        eCLightmapBitmap Bitmap;
        FillBitmap(Bitmap, 4, 3, 2, Case.m_u32Fill);
        // In the second layer: every layer counts.
        Bitmap.GetBitmap(1)[5] = Case.m_u32Odd;
        Bitmap.FreeEmpty(0x00FFFFFFu);
        EXPECT_EQ(!Bitmap.HasPixels(), Case.m_bFreed) << Case.m_pcWhat;
    }
}

// A row's span is half-open and runs from its first covered column to one past its last. Columns 1
// and 3 give 1 to 4, with the uncovered column 2 swallowed. Coverage is decided by alpha alone:
// black with alpha counts, and an alpha of 1 is enough.
TEST(LightmapBitmap, TheRowHorizonSpansTheCoveredColumnsOfLayerZero)
{
    eCLightmapBitmap Bitmap;
    FillBitmap(Bitmap, 5, 3, 2, 0x00000000u);
    TSU32 * const pPixels          = Bitmap.GetBitmap(0);
    pPixels[0 * 5 + 1]             = 0xFF000000u; // row 0: column 1 and 3
    pPixels[0 * 5 + 3]             = 0x01FFFFFFu;
    pPixels[1 * 5 + 2]             = 0x00FFFFFFu; // row 1: white without alpha is not covered
    Bitmap.GetBitmap(1)[2 * 5 + 4] = 0xFF000000u; // row 2: only the second layer
    ASSERT_TRUE(Bitmap.CreateYHorizonFromBitmap());
    eCLightmapBatcher::eSHorizonRow const * const pRows = Bitmap.GetYHorizon();
    ASSERT_NE(pRows, nullptr);
    EXPECT_EQ(pRows[0].m_u16Start, 1);
    EXPECT_EQ(pRows[0].m_u16End, 4);
    // A row without coverage gets the width as start and 0 as end. Start is then not below end,
    // which is how an empty row is told apart from a real span.
    for (TSI32 iRow : {1, 2})
    {
        EXPECT_EQ(pRows[iRow].m_u16Start, 5) << iRow;
        EXPECT_EQ(pRows[iRow].m_u16End, 0) << iRow;
    }
}

TEST(LightmapBitmap, EdgeFillAveragesTheFilledNeighboursPerByteAndFillDebugMarksTheUncovered)
{
    eCLightmapBitmap Bitmap;
    FillBitmap(Bitmap, 3, 1, 1, 0x00000000u);
    Bitmap.GetBitmap(0)[0] = 0xFF102030u;
    Bitmap.GetBitmap(0)[1] = 0xFF204061u;
    // The argument is the value that marks a pixel as empty. Pixel 0 averages itself and pixel 1
    // byte by byte: 10 and 20 give 18, 20 and 40 give 30, 30 and 61 give 48 (hexadecimal, rounded
    // down). The empty pixel 2 does not pull the average of pixel 1 down, and itself takes the old
    // value of pixel 1.
    Bitmap.FillBitmapEdges(0x00000000u);
    // Each pixel from the copy: no pixel sees an average of averages.
    EXPECT_EQ(Bitmap.GetBitmap(0)[0], 0xFF183048u);
    EXPECT_EQ(Bitmap.GetBitmap(0)[1], 0xFF183048u);
    EXPECT_EQ(Bitmap.GetBitmap(0)[2], 0xFF204061u);

    eCLightmapBitmap Lonely;
    FillBitmap(Lonely, 4, 1, 1, 0x00000000u);
    Lonely.GetBitmap(0)[0] = 0xFFFFFFFFu;
    // One pass spreads colour by one pixel: pixel 1 turns white from pixel 0, while pixels 2 and 3
    // have only empty neighbours in the source copy and stay 0.
    Lonely.FillBitmapEdges(0x00000000u);
    EXPECT_EQ(Lonely.GetBitmap(0)[3], 0u) << "a neighbourhood of empty pixels keeps its value";
    // FillDebug leaves the white pixels alone, including the one the edge fill has just produced,
    // and paints the uncovered one red with an alpha of 0, so it still reads as uncovered.
    Lonely.FillDebug();
    EXPECT_EQ(Lonely.GetBitmap(0)[0], 0xFFFFFFFFu);
    EXPECT_EQ(Lonely.GetBitmap(0)[1], 0xFFFFFFFFu);
    EXPECT_EQ(Lonely.GetBitmap(0)[3], 0x00FF0000u);
}

// The result is the largest difference of a single channel, not a mean over the channels, which is
// why pure red against black gives the same 1.0 as white against black.
TEST(LightmapBitmap, TheGradientIsTheLargestGammaDifferenceOfCoveredNeighbours)
{
    struct SCase
    {
        char const * m_pcWhat;
        TSU32        m_u32Centre;
        TSU32        m_u32Corner; // pixel (0, 0)
        TSF32        m_fGradient;
    };
    SCase const arrCases[] = {
        {"flat", 0xFF808080u, 0xFF808080u, 0.0f},
        {"a white corner by a black centre", 0xFF000000u, 0xFFFFFFFFu, 1.0f},
        {"an uncovered corner does not count", 0xFF000000u, 0x00FFFFFFu, 0.0f},
        {"red only", 0xFF000000u, 0xFFFF0000u, 1.0f},
    };
    for (SCase const & Case : arrCases)
    {
        eCLightmapBitmap Bitmap;
        FillBitmap(Bitmap, 3, 3, 1, Case.m_u32Centre);
        Bitmap.GetBitmap(0)[0] = Case.m_u32Corner;
        EXPECT_FLOAT_EQ(Bitmap.GetMaxGradiant(), Case.m_fGradient) << Case.m_pcWhat;
    }
    eCLightmapBitmap Empty;
    EXPECT_EQ(Empty.GetMaxGradiant(), 0.0f);
}

// The outer ring of one pixel is not scaled, so a step s turns the width into (width - 2) / s + 2.
// For step 8 that is 16 / 8 + 2 = 4 columns and 8 / 8 + 2 = 3 rows, with a scale of 1/8.
TEST(LightmapBitmap, AFlatBitmapReducesToItsSmallestSizeAndADetailedOneStaysAsItWas)
{
    // A flat 18 × 10 chart: every step finds no detail until the height
    // would leave a single interior row.
    eCLightmapBitmap Flat;
    FillBitmap(Flat, 18, 10, 2, 0xFF336699u);
    ASSERT_TRUE(Flat.FilterDownByFrequ());
    // Step 2: 10 × 6; step 4: 6 × 4; step 8: 4 × 3 stops the search.
    EXPECT_EQ(Flat.GetWidth(), 4);
    EXPECT_EQ(Flat.GetHeight(), 3);
    EXPECT_FLOAT_EQ(Flat.GetScale(), 1.0f / 8.0f);
    ASSERT_TRUE(Flat.HasPixels());
    for (TSI32 iLayer = 0; iLayer < 2; ++iLayer)
        for (TSI32 i = 0; i < 12; ++i)
        {
            // In the 4 x 3 result the interior is just columns 1 and 2 of row 1. Those keep the
            // flat colour, and the ring around them is cleared to 0 in both layers.
            TSI32 const  iX      = i % 4;
            TSI32 const  iY      = i / 4;
            TSBool const bBorder = iX == 0 || iY == 0 || iX == 3 || iY == 2;
            EXPECT_EQ(Flat.GetBitmap(iLayer)[i], bBorder ? 0u : 0xFF336699u) << iLayer << " " << i;
        }

    // Alternating black and white columns: the first test already fails.
    eCLightmapBitmap Striped;
    FillBitmap(Striped, 8, 8, 1, 0xFF000000u);
    // The width is even, so even indices are even columns in every row and the stripes stand
    // upright.
    for (TSI32 i = 0; i < 64; i += 2)
        Striped.GetBitmap(0)[i] = 0xFFFFFFFFu;
    // Keeping the address allows a stronger check than comparing sizes: a refused reduction must
    // not even have replaced the pixel memory.
    TSU32 const * const pBefore = Striped.GetBitmap(0);
    EXPECT_FALSE(Striped.FilterDownByFrequ());
    EXPECT_EQ(Striped.GetWidth(), 8);
    EXPECT_EQ(Striped.GetHeight(), 8);
    EXPECT_EQ(Striped.GetScale(), 1.0f);
    EXPECT_EQ(Striped.GetBitmap(0), pBefore);

    eCLightmapBitmap Empty;
    EXPECT_FALSE(Empty.FilterDownByFrequ());
}

// ---------------------------------------------------------------------------
// Batcher
// ---------------------------------------------------------------------------

TEST(LightmapBatcher, ANewPageReservesItsFirstPixel)
{
    eCLightmapBatcher const Batcher(1024, 1024, 1);
    EXPECT_EQ(Batcher.GetFreePixelCount(), 1024 * 1024 - 1);
    eCLightmapBatcher Cleared(Batcher);
    Cleared.Clear(TSFalse);
    EXPECT_EQ(Cleared.GetFreePixelCount(), 1024 * 1024);
    EXPECT_EQ(Batcher.GetFreePixelCount(), 1024 * 1024 - 1) << "the copy has its own horizon";
    Cleared.Init(1024, 4, 1);
    Cleared.Clear(TSTrue);
    EXPECT_EQ(Cleared.GetFreePixelCount(), 4 * 1024 - 1);
}

// Each case starts on a fresh page whose row 0 stands at 1. Without row spans a chart is a full
// rectangle, so it starts at the largest horizon of its rows and wastes the gaps below that. In
// the third case x is 1 and seven rows waste one pixel each, 7 in total. Start rows are multiples
// of the alignment, and the end column is rounded up to it: 0 + 3 becomes 4 in the first case.
TEST(LightmapBatcher, PlacesAreTheLeastWastefulAlignedRows)
{
    struct SCase
    {
        char const *       m_pcWhat;
        TSI32              m_iAlignment;
        TSI32              m_iWidth;
        TSI32              m_iHeight;
        TSI32              m_iX;
        TSI32              m_iY;
        TSI32              m_iWaste;
        std::vector<TSU16> m_arrHorizon;
    };
    SCase const arrCases[] = {
        {"alignment 4: row 0 wastes the reserved pixel, row 4 nothing", 4, 3, 2, 0, 4, 0, {1, 0, 0, 0, 4, 4, 0, 0}},
        {"alignment 1: row 1 wastes nothing", 1, 3, 2, 0, 1, 0, {1, 3, 3, 0, 0, 0, 0, 0}},
        {"the whole height can only start at row 0", 1, 2, 8, 1, 0, 7, {3, 3, 3, 3, 3, 3, 3, 3}},
        {"the whole width skips row 0", 1, 8, 1, 0, 1, 0, {1, 8, 0, 0, 0, 0, 0, 0}},
    };
    for (SCase const & Case : arrCases)
    {
        eCLightmapBatcher Batcher(8, 8, Case.m_iAlignment);
        TSI32             iX = -1, iY = -1, iWaste = -1;
        ASSERT_TRUE(Batcher.FindPlace(Case.m_iWidth, Case.m_iHeight, iX, iY, nullptr, &iWaste)) << Case.m_pcWhat;
        EXPECT_EQ(iX, Case.m_iX) << Case.m_pcWhat;
        EXPECT_EQ(iY, Case.m_iY) << Case.m_pcWhat;
        EXPECT_EQ(iWaste, Case.m_iWaste) << Case.m_pcWhat;
        EXPECT_EQ(HorizonOf(Batcher), Case.m_arrHorizon) << Case.m_pcWhat;
    }
}

// A refusal must have no side effects: neither the horizon nor the caller's x may change. For the
// 7-wide chart the rows stand at 2 or 7, and even 2 + 7 = 9 exceeds the page width of 8.
TEST(LightmapBatcher, ChartsThatFitNowhereAreRefusedAndLeaveTheHorizon)
{
    struct SCase
    {
        char const * m_pcWhat;
        TSI32        m_iWidth;
        TSI32        m_iHeight;
    };
    SCase const arrCases[] = {
        {"taller than the page", 2, 9},
        {"wider than every row's free space", 7, 1},
        {"no width", 0, 2},
        {"a negative height", 2, -1},
    };
    for (SCase const & Case : arrCases)
    {
        eCLightmapBatcher Batcher(8, 8, 1);
        // Every row but the last two half used.
        for (TSI32 y = 0; y < 6; ++y)
            Batcher.Insert(2, 1, 0, y, nullptr);
        Batcher.Insert(7, 2, 0, 6, nullptr);
        std::vector<TSU16> const arrBefore = HorizonOf(Batcher);
        TSI32                    iX = -1, iY = -1;
        EXPECT_FALSE(Batcher.FindPlace(Case.m_iWidth, Case.m_iHeight, iX, iY, nullptr, nullptr)) << Case.m_pcWhat;
        EXPECT_EQ(HorizonOf(Batcher), arrBefore) << Case.m_pcWhat;
        EXPECT_EQ(iX, -1) << Case.m_pcWhat;
    }
}

// A start at row 1, 2 or 4 would include a row standing at 6, and 6 + 4 is past the width of 8.
// That leaves rows 0 and 3. The first call raises rows 0 and 1 to 6, which rules out row 0 for the
// second call.
TEST(LightmapBatcher, OnEqualWasteTheSmallerRowWins)
{
    eCLightmapBatcher Batcher(8, 6, 1);
    Batcher.Clear(TSFalse);
    // Rows 0..1 and 3..4 at 2 with a step at rows 2 and 5: two 2-row places
    // wasting nothing, rows 0 and 3.
    for (TSI32 y : {0, 1, 3, 4})
        Batcher.Insert(2, 1, 0, y, nullptr);
    for (TSI32 y : {2, 5})
        Batcher.Insert(6, 1, 0, y, nullptr);
    TSI32 iX = -1, iY = -1, iWaste = -1;
    ASSERT_TRUE(Batcher.FindPlace(4, 2, iX, iY, nullptr, &iWaste));
    EXPECT_EQ(iY, 0);
    EXPECT_EQ(iX, 2);
    EXPECT_EQ(iWaste, 0);
    // The same chart again no longer fits at row 0: the other equal place.
    ASSERT_TRUE(Batcher.FindPlace(4, 2, iX, iY, nullptr, &iWaste));
    EXPECT_EQ(iY, 3);
    EXPECT_EQ(iX, 2);
    EXPECT_EQ(iWaste, 0);
}

TEST(LightmapBatcher, ShapedBitmapsFollowTheirRowSpansAndEmptyRowsLeaveTheHorizon)
{
    eCLightmapBatcher Batcher(8, 4, 1);
    Batcher.Clear(TSFalse);
    Batcher.Insert(4, 1, 0, 1, nullptr); // row 1 used up to 4
    Batcher.Insert(5, 1, 0, 2, nullptr); // row 2 up to 5
    // A 4-row bitmap: row 0 covers 3..3, row 1 0..1, row 2 nothing, row 3
    // 0..3. Row 1 needs the shift of 4; the empty row 2 would need 5 if it
    // counted.
    eCLightmapBatcher::eSHorizonRow const arrRows[4] = {{3, 4}, {0, 2}, {6, 0}, {0, 4}};
    TSI32                                 iX = -1, iY = -1, iWaste = -1;
    // The bitmap is 6 wide and 4 + 6 would leave the page, yet it is accepted, because with row
    // spans the covered columns decide: the furthest end is 4 + 4 = 8.
    ASSERT_TRUE(Batcher.FindPlace(6, 4, iX, iY, arrRows, &iWaste));
    EXPECT_EQ(iY, 0);
    EXPECT_EQ(iX, 4);
    // Row 0: 3 + 4 − 0; row 1: 0 + 4 − 4; row 3: 0 + 4 − 0; row 2 nothing.
    EXPECT_EQ(iWaste, 11);
    // Each covered row moves to the shift plus its span's end: 4 + 4, 4 + 2 and 4 + 4. Row 2 keeps
    // its 5.
    EXPECT_EQ(HorizonOf(Batcher), (std::vector<TSU16>{8, 6, 5, 8}));

    // A span that ends past the page once shifted is refused.
    eCLightmapBatcher Other(8, 4, 1);
    Other.Clear(TSFalse);
    Other.Insert(4, 1, 0, 1, nullptr);
    std::vector<TSU16> const              arrBefore  = HorizonOf(Other);
    // Row 1 still forces a shift of 4, and the span of row 0 now ends at 4 + 6 = 10 on a page 8
    // wide.
    eCLightmapBatcher::eSHorizonRow const arrWide[4] = {{3, 6}, {0, 2}, {6, 0}, {0, 4}};
    EXPECT_FALSE(Other.FindPlace(6, 4, iX, iY, arrWide, nullptr));
    EXPECT_EQ(HorizonOf(Other), arrBefore);
}

TEST(LightmapBatcher, ASequenceOfChartsGetsThePlacesOfTheRowByRowSearch)
{
    // The search written out row by row: the largest horizon of the rows,
    // the summed distance to it, the least waste and the lowest row.
    struct SReference
    {
        TSI32              m_iWidth, m_iHeight, m_iAlignment;
        std::vector<TSI32> m_arrHorizon;
        bool               Find(TSI32 a_iW, TSI32 a_iH, TSI32 & a_iX, TSI32 & a_iY, TSI32 & a_iWaste)
        {
            // The page area is above any possible waste: a fitting chart has x below the page
            // width, so each of its rows wastes less than one full row. The first place that fits
            // is therefore taken.
            TSI64 iBest = TSI64(m_iWidth) * m_iHeight;
            a_iY        = -1;
            for (TSI32 y = 0; y <= m_iHeight - a_iH; y += m_iAlignment)
            {
                TSI32 x = 0;
                for (TSI32 i = 0; i < a_iH; ++i)
                    x = std::max(x, m_arrHorizon[std::size_t(y + i)]);
                if (x + a_iW > m_iWidth)
                    continue;
                TSI64 iWaste = 0;
                for (TSI32 i = 0; i < a_iH; ++i)
                    iWaste += x - m_arrHorizon[std::size_t(y + i)];
                // The strict comparison keeps the earlier place on equal waste, which makes the
                // lowest row win.
                if (iWaste < iBest)
                {
                    iBest    = iWaste;
                    a_iX     = x;
                    a_iY     = y;
                    a_iWaste = TSI32(iWaste);
                }
            }
            if (a_iY < 0)
                return false;
            // Rounding up may pass the page edge. With alignment 7 on a page 128 wide, an end of
            // 127 becomes 133, and such a row then refuses all further charts.
            for (TSI32 i = 0; i < a_iH; ++i)
                m_arrHorizon[std::size_t(a_iY + i)] = (a_iX + a_iW + m_iAlignment - 1) / m_iAlignment * m_iAlignment;
            return true;
        }
    };
    // Drawn charts in the drawn order and, as the preprocessor offers them,
    // tallest first (where most charts find a place without waste); a page
    // whose height is no multiple of eight rows too.
    struct SCase
    {
        TSI32 m_iWidth, m_iHeight, m_iAlignment;
        bool  m_bTallestFirst;
    };
    for (SCase const & Case :
         {SCase{128, 96, 1, false}, SCase{128, 96, 4, false}, SCase{128, 96, 7, false}, SCase{128, 96, 4, true},
          SCase{100, 61, 1, true}, SCase{100, 61, 3, true}, SCase{100, 61, 4, false}})
    {
        std::string const What = "page " + std::to_string(Case.m_iWidth) + " x " + std::to_string(Case.m_iHeight) +
                                 ", alignment " + std::to_string(Case.m_iAlignment) +
                                 (Case.m_bTallestFirst ? ", tallest first" : ", drawn order");
        eCLightmapBatcher Batcher(Case.m_iWidth, Case.m_iHeight, Case.m_iAlignment);
        SReference        Reference{Case.m_iWidth, Case.m_iHeight, Case.m_iAlignment,
                             std::vector<TSI32>(std::size_t(Case.m_iHeight), 0)};
        // Mirrors the pixel reserved by the batcher's constructor. It stays at 1 and is not
        // rounded to the alignment.
        Reference.m_arrHorizon[0]                     = 1;
        TSU32                                u32State = 99u;
        std::vector<std::pair<TSI32, TSI32>> arrCharts;
        for (TSI32 n = 0; n < 300; ++n)
        {
            // A linear congruential generator in wrapping unsigned arithmetic with a fixed seed,
            // so each run draws the same charts. Width and height come from the higher bits, since
            // the lowest bits of such a generator repeat after short periods. Both sizes lie in 1
            // to 40, so no chart is too large for an empty page.
            u32State = u32State * 1664525u + 1013904223u;
            arrCharts.emplace_back(TSI32((u32State >> 8) % 40u) + 1, TSI32((u32State >> 20) % 40u) + 1);
        }
        // A stable sort keeps charts of equal height in drawn order, so the sequence does not
        // depend on the library's sorting algorithm.
        if (Case.m_bTallestFirst)
            std::stable_sort(arrCharts.begin(), arrCharts.end(),
                             [](auto const & a_A, auto const & a_B) { return a_A.second > a_B.second; });
        for (std::size_t n = 0; n < arrCharts.size(); ++n)
        {
            TSI32 const iWidth = arrCharts[n].first, iHeight = arrCharts[n].second;
            TSI32       iX = -1, iY = -1, iWaste = -1, iRefX = -1, iRefY = -1, iRefWaste = -1;
            bool const  bFound    = Batcher.FindPlace(iWidth, iHeight, iX, iY, nullptr, &iWaste) != TSFalse;
            bool const  bRefFound = Reference.Find(iWidth, iHeight, iRefX, iRefY, iRefWaste);
            // These checks are fatal because both sides build on their earlier placements: after
            // one difference the horizons diverge and later mismatches would mean nothing.
            ASSERT_EQ(bFound, bRefFound) << What << ", chart " << n;
            if (!bFound)
                continue;
            ASSERT_EQ(iX, iRefX) << What << ", chart " << n;
            ASSERT_EQ(iY, iRefY) << What << ", chart " << n;
            ASSERT_EQ(iWaste, iRefWaste) << What << ", chart " << n;
        }
        // Placements alone may not reveal a wrongly marked row, so the final horizons are compared
        // row by row as well.
        for (TSI32 r = 0; r < Case.m_iHeight; ++r)
            EXPECT_EQ(TSI32(Batcher.GetHorizon()[r]), Reference.m_arrHorizon[std::size_t(r)]) << What << ", row " << r;
    }
}

TEST(LightmapBatcher, PlacesFollowTheRowsAcrossInsertsClearsCopiesAndResizes)
{
    // The least waste and the lowest row, found row by row on the page's
    // horizon as it is before each call: whatever the batcher keeps about
    // its rows between calls must follow every way they change.
    auto const Expected = [](eCLightmapBatcher const & a_Page, TSI32 a_iW, TSI32 a_iH, TSI32 & a_iX, TSI32 & a_iY)
    {
        std::vector<TSU16> const arrHorizon = HorizonOf(a_Page);
        TSI64                    iBest      = TSI64(a_Page.GetWidth()) * a_Page.GetHeight();
        a_iY                                = -1;
        for (TSI32 y = 0; y <= a_Page.GetHeight() - a_iH; y += a_Page.GetAlignment())
        {
            TSI32 x = 0;
            for (TSI32 i = 0; i < a_iH; ++i)
                x = std::max<TSI32>(x, arrHorizon[std::size_t(y + i)]);
            if (x + a_iW > a_Page.GetWidth())
                continue;
            TSI64 iWaste = 0;
            for (TSI32 i = 0; i < a_iH; ++i)
                iWaste += x - arrHorizon[std::size_t(y + i)];
            if (iWaste < iBest)
            {
                iBest = iWaste;
                a_iX  = x;
                a_iY  = y;
            }
        }
        return a_iY >= 0;
    };
    // 70 rows: two words of rows, the second partly used; then 140.
    eCLightmapBatcher Batcher(120, 70, 2);
    // Starts at another size, so the assignment at step 120 has to take over dimensions and
    // alignment along with the rows.
    eCLightmapBatcher Saved(1, 1, 1);
    TSU32             u32State = 7u;
    auto const        Next     = [&u32State](TSU32 a_u32Range)
    {
        u32State = u32State * 1664525u + 1013904223u;
        return TSI32((u32State >> 12) % a_u32Range);
    };
    for (TSI32 n = 0; n < 400; ++n)
    {
        std::string const What = "step " + std::to_string(n);
        // The saved copy sits through the inserts and the clear that follow and is put back at
        // step 220, so rows shared between the two pages would show up as wrong places.
        if (n == 120)
            Saved = Batcher;
        if (n == 160)
            Batcher.Clear(TSTrue);
        if (n == 220)
            Batcher = Saved; // back to the rows of step 120
        if (n == 300)
            Batcher.Init(120, 140, 2); // rows 70 to 139 added free
        // The start row runs from -10 to the page height + 9, and the end column can reach 99 + 30
        // = 129 on a page 120 wide. Nothing is checked here; the next searches compare against
        // whatever horizon this leaves.
        if (n % 9 == 4)
        {
            // A rectangle marked by hand, partly off the page at times.
            Batcher.Insert(Next(30) + 1, Next(40) + 1, Next(100), Next(Batcher.GetHeight() + 20) - 10, nullptr);
            continue;
        }
        if (n % 13 == 6)
        {
            // A shaped bitmap marked by hand: its empty rows keep theirs.
            eCLightmapBatcher::eSHorizonRow arrRows[6];
            // About a third of the rows are empty, with start 9 and end 0. The others start at 0
            // to 3 and end at 5 to 12, so their start is always below their end.
            for (eCLightmapBatcher::eSHorizonRow & Row : arrRows)
                Row = Next(3) == 0 ? eCLightmapBatcher::eSHorizonRow{9, 0}
                                   : eCLightmapBatcher::eSHorizonRow{TSU16(Next(4)), TSU16(Next(8) + 5)};
            // The expected horizon is built before the insert. Rows below the page and empty rows
            // are left out, and the others are assigned, not raised, so a row may also drop. The
            // end is rounded up to the alignment of 2: 10 + 5 gives 16.
            std::vector<TSU16> arrWant = HorizonOf(Batcher);
            TSI32 const        iX = Next(60), iY = Next(Batcher.GetHeight());
            for (TSI32 i = 0; i < 6; ++i)
                if (iY + i < Batcher.GetHeight() && arrRows[i].m_u16Start < arrRows[i].m_u16End)
                    arrWant[std::size_t(iY + i)] = TSU16((iX + arrRows[i].m_u16End + 1) / 2 * 2);
            Batcher.Insert(9, 6, iX, iY, arrRows);
            ASSERT_EQ(HorizonOf(Batcher), arrWant) << What;
            continue;
        }
        TSI32 const iW = Next(30) + 1, iH = Next(24) + 1;
        TSI32       iWantX = -1, iWantY = -1, iX = -1, iY = -1;
        // The expectation is taken first, from the horizon that FindPlace is about to search and
        // change.
        bool const  bWant = Expected(Batcher, iW, iH, iWantX, iWantY);
        ASSERT_EQ(Batcher.FindPlace(iW, iH, iX, iY, nullptr, nullptr) != TSFalse, bWant) << What;
        // Both sides agree that the chart does not fit. Clearing here keeps the remaining steps
        // from being refusals on a full page.
        if (!bWant)
        {
            // A full page starts again, with and without its first pixel.
            Batcher.Clear(n % 2 == 0);
            continue;
        }
        ASSERT_EQ(iX, iWantX) << What;
        ASSERT_EQ(iY, iWantY) << What;
    }
}
