// The image kinds of an image list beyond the plain image: split images cut
// into nine pieces, animated sheets, layered images; and bitmap lists, the
// image lists of separately named bitmaps.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/gui/resources/ts_guibitmaplist2.h"
#include "engine/components/gui/resources/ts_guiimagelist2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/gui/ts_sprite.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/core/ts_timer.h"
#include "tests/bedrock/ts_faultcapture.h"
#include "tests/engine/ts_gfxadmintesting.h"

namespace
{
    // Common ground for the image tests: a graphics device from the base fixture, the resource and
    // gui modules, a gui device and one sprite. No pixels are read back; the tests draw into
    // m_Sprite and check the records that each call adds.
    class GuiImageKinds : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            m_pApplication = std::make_unique<eCTestApplication>();
            eCTestApplication::SetInitialised(TSTrue);
            m_pResources = std::make_unique<eCResourceModule2>();
            ASSERT_EQ(m_pResources->Initialize(), bEResult_Ok);
            m_pModule = std::make_unique<eCGuiModule2>();
            m_pDevice = std::make_unique<eCGuiDevice2>();
            // The gui device gets only the sprite's address and the module only the device's. The
            // fixture keeps owning both, so TearDown has to take them apart in a fixed order.
            m_pDevice->SetSprite(&m_Sprite);
            m_pModule->SetGuiDevice(m_pDevice.get());
            // An empty sleep callback stands in for a real wait, so fixed frame times cost the
            // tests no time.
            eCTimer::GetInstance().SetSleep([](TSU32, void *) {}, nullptr);
            // The sprite stays open for the whole test, until End in TearDown. Records pile up
            // over several draws, which is why tests note GetRecordCount first and index from
            // there.
            ASSERT_TRUE(m_Sprite.Begin(0));
        }
        void TearDown() override
        {
            m_Sprite.End();
            // The timer is a singleton that outlives the fixture, so a fixed frame time left in it
            // would carry over into later tests.
            eCTimer::GetInstance().SetFixedFrameTime(0.0f);
            // The module lives a few lines longer than the device; without this it would hold a
            // pointer to a destroyed object.
            m_pModule->SetGuiDevice(nullptr);
            m_pDevice.reset();
            m_Sprite.Destroy();
            m_pModule.reset();
            m_pResources->Shutdown();
            m_pResources.reset();
            m_pApplication.reset();
            GfxAdminTest::TearDown();
        }

        // The next frames last the milliseconds.
        static void SetKindsFrameTime(TSF32 a_fMilliseconds)
        {
            eCTimer & Timer = eCTimer::GetInstance();
            Timer.SetFixedFrameTime(a_fMilliseconds);
            // The fixed time shows up as the current frame time only after an update. It is set in
            // milliseconds and read in seconds: 45 becomes 0.045.
            Timer.Update(TSFalse);
            ASSERT_FLOAT_EQ(Timer.GetFrameTimeInSeconds(), a_fMilliseconds / 1000.0f);
        }

        // A list over a white texture of the size, made in memory.
        static eCGuiImageList2 * NewKindsList(TSU32 a_u32Width, TSU32 a_u32Height)
        {
            // The new list starts with the reference that the caller must give back with Release.
            // The check below is an EXPECT because gtest's ASSERT macros need a function returning
            // void.
            eCGuiImageList2 * pList = new eCGuiImageList2;
            EXPECT_TRUE(pList->CreateBitmap(a_u32Width, a_u32Height, 0xFFFFFFFF));
            return pList;
        }

        std::unique_ptr<eCTestApplication> m_pApplication;
        std::unique_ptr<eCResourceModule2> m_pResources;
        std::unique_ptr<eCGuiModule2>      m_pModule;
        std::unique_ptr<eCGuiDevice2>      m_pDevice;
        eCSprite                           m_Sprite;
    };

    bool IsRect(tagRECT const & a_Rect, TSI32 a_iL, TSI32 a_iT, TSI32 a_iR, TSI32 a_iB)
    {
        // tagRECT is a plain Windows structure without a comparison operator, so the four sides
        // are compared one by one.
        return a_Rect.left == a_iL && a_Rect.top == a_iT && a_Rect.right == a_iR && a_Rect.bottom == a_iB;
    }

    // A target of 32 by 32 away from the origin, so target coordinates cannot be mistaken for
    // source coordinates that start at zero.
    tagRECT const g_KindsTarget = {10, 20, 42, 52};
} // namespace

// --- split images --------------------------------------------------------------------------------

TEST_F(GuiImageKinds, SplitImagesDrawNinePiecesWithTheirFillCodesAndAngleZero)
{
    eCGuiImageList2 *  pList  = NewKindsList(16, 16);
    // AddSplitImage returns an index and GetImage the base type; the downcast holds because this
    // entry was just added as a split image. The image belongs to the list and is not released on
    // its own.
    eCGuiSplitImage2 * pSplit = static_cast<eCGuiSplitImage2 *>(pList->GetImage(pList->AddSplitImage({0, 0, 16, 16})));
    ASSERT_NE(pSplit, nullptr);
    EXPECT_EQ(pSplit->GetDrawStyle(), eESplitImageStyle_Repeat);
    // Four texels off each side of the 16 by 16 image leave a centre from 4 to 12 both ways. In
    // the 100 by 50 target the centre runs from 4 to 96 and from 4 to 46.
    pSplit->SetFrameIndent(bCRect(4, 4, 4, 4));

    eCGuiSplitImage2::SPiece arrPieces[9];
    // The low bits of the caller's flags give way to the fill code and the high bits stay. For the
    // centre, 0x2000F becomes 0x20000 with 0x24, not 0x2002F as a plain OR would give.
    pSplit->CalcPieces(tagRECT{0, 0, 100, 50}, 0x2000F, arrPieces);
    struct Expected
    {
        tagRECT Target;
        tagRECT Source;
        TSU32   u32Flags;
    };
    // The order matters as well as the values: Draw emits its records in this order, and the style
    // loop below picks centre, side, edge and corner by the indices 0, 1, 3 and 8.
    Expected const arrExpected[9] = {
        {{4, 4, 96, 46}, {4, 4, 12, 12}, 0x20024},     // centre: the style
        {{0, 4, 4, 46}, {0, 4, 4, 12}, 0x20023},       // left: scaled across, the style's vertical code
        {{96, 4, 100, 46}, {12, 4, 16, 12}, 0x20023},  // right
        {{4, 0, 96, 4}, {4, 0, 12, 4}, 0x2001C},       // top: the style's horizontal code, scaled across
        {{4, 46, 96, 50}, {4, 12, 12, 16}, 0x2001C},   // bottom
        {{0, 0, 4, 4}, {0, 0, 4, 4}, 0x2001B},         // top-left: 27
        {{96, 0, 100, 4}, {12, 0, 16, 4}, 0x2001B},    // top-right
        {{0, 46, 4, 50}, {0, 12, 4, 16}, 0x2001B},     // bottom-left
        {{96, 46, 100, 50}, {12, 12, 16, 16}, 0x2001B} // bottom-right
    };
    // Example for the right piece, index 2: its target starts at 100 - 4 = 96 and its source at 16
    // - 4 = 12, while top and bottom are those of the centre.
    for (TSI32 i = 0; i < 9; ++i)
    {
        tagRECT const & T = arrExpected[i].Target;
        tagRECT const & S = arrExpected[i].Source;
        EXPECT_TRUE(IsRect(arrPieces[i].m_Target, T.left, T.top, T.right, T.bottom)) << i;
        EXPECT_TRUE(IsRect(arrPieces[i].m_Source, S.left, S.top, S.right, S.bottom)) << i;
        EXPECT_EQ(arrPieces[i].m_u32Flags, arrExpected[i].u32Flags) << i;
    }

    // Each style's codes for the centre, the sides and the edges.
    struct StyleCase
    {
        eESplitImageStyle enuStyle;
        // Side stands for the left and right pieces, edge for top and bottom. A side can only
        // repeat downwards and an edge only across, so each follows the style in one direction and
        // scales in the other.
        TSU32             u32Centre, u32Side, u32Edge;
    };
    // Here 27 goes with scaling both ways, 28 with repeating across and 35 with repeating down.
    // The default style, repeating both ways, gave 0x24 in the table above.
    for (StyleCase const & c :
         {StyleCase{eESplitImageStyle_Scale, 27, 27, 27}, StyleCase{eESplitImageStyle_ScaleX_RepeatY, 35, 35, 27},
          StyleCase{eESplitImageStyle_RepeatX_ScaleY, 28, 27, 28}})
    {
        pSplit->AccessDrawStyle() = c.enuStyle;
        // With no flags from the caller, the result is the bare fill code.
        pSplit->CalcPieces(tagRECT{0, 0, 100, 50}, 0, arrPieces);
        EXPECT_EQ(arrPieces[0].m_u32Flags, c.u32Centre) << c.enuStyle;
        EXPECT_EQ(arrPieces[1].m_u32Flags, c.u32Side) << c.enuStyle;
        EXPECT_EQ(arrPieces[3].m_u32Flags, c.u32Edge) << c.enuStyle;
        // Corners keep 27 under every style: they are as large in the target as in the source
        // here, so there is nothing to repeat.
        EXPECT_EQ(arrPieces[8].m_u32Flags, 27u) << c.enuStyle;
    }
    pSplit->AccessDrawStyle() = eESplitImageStyle_Scale;

    // Drawn with a source and an angle: neither has any effect, and the
    // first quad is the centre's corner, unrotated.
    tagRECT const  Source  = {1, 1, 2, 2};
    TSI32 const    iBefore = m_Sprite.GetRecordCount();
    // Draw is called through the interface pointer, as it is for the other image kinds in these
    // tests.
    eIGuiBitmap2 * pBitmap = pSplit;
    EXPECT_TRUE(pBitmap->Draw(&m_Sprite, &Source, tagRECT{0, 0, 100, 50}, 0xFFFFFFFF, 0x2000F, 1.0f));
    // One record for each piece, centre first. Corner 0 is the top left and corner 3 the bottom
    // right, so an angle of 1.0 that took effect would move them away from 4, 4 and 96, 46.
    ASSERT_EQ(m_Sprite.GetRecordCount(), iBefore + 9);
    eCSprite::SRecord const & Centre = m_Sprite.GetRecord(iBefore);
    EXPECT_FLOAT_EQ(Centre.m_arrCorners[0][0], 4.0f);
    EXPECT_FLOAT_EQ(Centre.m_arrCorners[0][1], 4.0f);
    EXPECT_FLOAT_EQ(Centre.m_arrCorners[3][0], 96.0f);
    EXPECT_FLOAT_EQ(Centre.m_arrCorners[3][1], 46.0f);
    pList->Release();
}

TEST_F(GuiImageKinds, SplitImagesWithoutIndentsOrRoomOrListDrawWhatThePiecesGive)
{
    eCGuiImageList2 *  pList  = NewKindsList(16, 16);
    eCGuiSplitImage2 * pSplit = static_cast<eCGuiSplitImage2 *>(pList->GetImage(pList->AddSplitImage({0, 0, 16, 16})));
    eCGuiSplitImage2::SPiece arrPieces[9];

    // No indents: the centre is the whole image into the whole target, the
    // border pieces are empty.
    pSplit->CalcPieces(g_KindsTarget, 0, arrPieces);
    EXPECT_TRUE(IsRect(arrPieces[0].m_Target, 10, 20, 42, 52));
    EXPECT_TRUE(IsRect(arrPieces[0].m_Source, 0, 0, 16, 16));
    // Empty means zero width or zero height. The left piece, for instance, runs from 10 to 10
    // across yet keeps the full height.
    for (TSI32 i = 1; i < 9; ++i)
        EXPECT_TRUE(arrPieces[i].m_Target.left == arrPieces[i].m_Target.right ||
                    arrPieces[i].m_Target.top == arrPieces[i].m_Target.bottom)
            << i;

    // A target smaller than the indents: no clamping, the corners keep
    // their size and overlap.
    pSplit->SetFrameIndent(bCRect(4, 4, 4, 4));
    // With indents of 4 in a target of 6, the centre starts at 4 and ends at 6 - 4 = 2, so it is
    // inside out. The top-left corner ends at 4 while the bottom-right one starts at 2, an overlap
    // of two pixels.
    pSplit->CalcPieces(tagRECT{0, 0, 6, 6}, 0, arrPieces);
    EXPECT_TRUE(IsRect(arrPieces[0].m_Target, 4, 4, 2, 2));
    EXPECT_TRUE(IsRect(arrPieces[5].m_Target, 0, 0, 4, 4));
    EXPECT_TRUE(IsRect(arrPieces[8].m_Target, 2, 2, 6, 6));

    // The indents are edited as four named integers bound to the sides.
    bCPropertyTypeBase const * pIndent = eCGuiSplitImage2::GetThisType().FindPropertyTemplate(bCString("FrameIndent"));
    ASSERT_NE(pIndent, nullptr);
    // The converter is bound to this image, so a value set through one of its children lands in
    // pSplit itself.
    bCPropertyConverterPtr const pConverter = pIndent->GetConverter(pSplit);
    ASSERT_EQ(pConverter->GetChildCount(), 4);
    char const * const arrNames[4] = {"1. Left", "2. Top", "3. Right", "4. Bottom"};
    // Four different values, so that a child bound to the wrong side is noticed: child i must read
    // i + 1.
    pSplit->SetFrameIndent(bCRect(1, 2, 3, 4));
    for (TSI32 i = 0; i < 4; ++i)
    {
        bCPropertyConverterPtr const pChild = pConverter->GetChild(i);
        ASSERT_TRUE(pChild.GetInstance() != nullptr) << i;
        EXPECT_EQ(pChild->GetPropertyName(), arrNames[i]);
        bCString strValue;
        ASSERT_TRUE(pChild->GetValueAsString(strValue));
        EXPECT_EQ(strValue, bCString::GetFormattedString("%d", i + 1)) << i;
    }
    // Child 2 is the right side. Setting it from text must change that side alone and leave the
    // other three as they were.
    EXPECT_TRUE(pConverter->GetChild(2)->SetValueFromString(bCString("9")));
    EXPECT_EQ(pSplit->GetFrameIndent(), bCRect(1, 2, 9, 4));
    bCString strText;
    ASSERT_TRUE(pConverter->GetValueAsString(strText));
    EXPECT_EQ(strText, "1; 2; 9; 4");

    // Written under its own tag, style by name.
    bCXMLParserNode Node;
    // Serialize sets the tag of the node it is given as well as the attributes. The style was not
    // touched in this test, so the default is what gets written.
    ASSERT_TRUE(pSplit->Serialize(&Node));
    EXPECT_EQ(Node.GetTag(), "SplitImage");
    bCString strStyle;
    ASSERT_TRUE(Node.GetAttribute(bCString("DrawStyle"), strStyle));
    EXPECT_EQ(strStyle, "eESplitImageStyle_Repeat");

    // Without a list nothing is drawn.
    eCGuiSplitImage2 * pLonely = static_cast<eCGuiSplitImage2 *>(eCGuiSplitImage2::CreateObject());
    EXPECT_EQ(pLonely->GetDrawStyle(), eESplitImageStyle_Repeat);
    TSI32 const iBefore = m_Sprite.GetRecordCount();
    EXPECT_FALSE(static_cast<eIGuiBitmap2 *>(pLonely)->Draw(&m_Sprite, nullptr, g_KindsTarget, 0, 0, 0.0f));
    EXPECT_EQ(m_Sprite.GetRecordCount(), iBefore);
    pLonely->Release();
    pList->Release();
}

// --- animated images ---------------------------------------------------------------------------

TEST_F(GuiImageKinds, AnimatedImagesStepThroughTheirCellsWithTheFrameTime)
{
    eCGuiImageList2 * pList = NewKindsList(64, 64);
    eCGuiAnimImage2 * pAnim = static_cast<eCGuiAnimImage2 *>(pList->GetImage(pList->AddAnimImage({0, 0, 64, 64})));
    ASSERT_NE(pAnim, nullptr);
    // The subdivisions count cuts, not cells: one cut each way makes two columns and two rows,
    // four cells of 32 by 32.
    EXPECT_EQ(pAnim->GetNumUSubdivisions(), 1);
    EXPECT_EQ(pAnim->GetNumVSubdivisions(), 1);
    EXPECT_FALSE(pAnim->GetSubdivisionRowMajor());
    EXPECT_FLOAT_EQ(pAnim->GetFramesPerSecond(), 25.0f);
    // At 25 frames a second, 45 ms are 1.125 cells. The draws reach 1.125, 2.25, 3.375 and 4.5, so
    // the cells are 1, 2, 3 and 4 modulo 4, which is 0. A 40 ms frame would land right on the cell
    // borders, where rounding decides.
    SetKindsFrameTime(45.0f);
    eIGuiBitmap2 * pBitmap = pAnim;

    struct Step
    {
        TSI32 iL, iT, iR, iB;
    };
    // Down the column first: frames 1, 2, 3, 0.
    for (Step const & s : {Step{0, 32, 32, 64}, Step{32, 0, 64, 32}, Step{32, 32, 64, 64}, Step{0, 0, 32, 32}})
    {
        // Draw is what moves the time on; CalcFrameSource only reports the cell for the time
        // reached. The first draw therefore already leaves the image at cell 1, not 0.
        EXPECT_TRUE(pBitmap->Draw(&m_Sprite, nullptr, g_KindsTarget, 0xFFFFFFFF, 0, 0.0f));
        EXPECT_TRUE(IsRect(pAnim->CalcFrameSource(), s.iL, s.iT, s.iR, s.iB)) << s.iL << "," << s.iT;
    }
    // Along the row first: frames 1 and 2 of a new run.
    eCGuiAnimImage2 * pRow = static_cast<eCGuiAnimImage2 *>(pList->GetImage(pList->AddAnimImage({0, 0, 64, 64})));
    pRow->SetSubdivisionRowMajor(true);
    // Counting along the row, cell 1 is the right one of the top row and cell 2 the left one of
    // the bottom row. Column first, these two are swapped.
    for (Step const & s : {Step{32, 0, 64, 32}, Step{0, 32, 32, 64}})
    {
        EXPECT_TRUE(static_cast<eIGuiBitmap2 *>(pRow)->Draw(&m_Sprite, nullptr, g_KindsTarget, 0, 0, 0.0f));
        EXPECT_TRUE(IsRect(pRow->CalcFrameSource(), s.iL, s.iT, s.iR, s.iB)) << s.iL << "," << s.iT;
    }

    // No cuts: the whole rectangle, yet the time runs.
    pRow->SetNumUSubdivisions(0);
    pRow->SetNumVSubdivisions(0);
    TSF32 const fBefore = pRow->GetElapsedTime();
    EXPECT_TRUE(static_cast<eIGuiBitmap2 *>(pRow)->Draw(&m_Sprite, nullptr, g_KindsTarget, 0, 0, 0.0f));
    EXPECT_TRUE(IsRect(pRow->CalcFrameSource(), 0, 0, 64, 64));
    EXPECT_GT(pRow->GetElapsedTime(), fBefore);

    // No rate: the plain image with the caller's source, the time stands.
    pRow->SetFramesPerSecond(0.0f);
    TSF32 const   fStill  = pRow->GetElapsedTime();
    tagRECT const Source  = {0, 0, 8, 8};
    TSI32 const   iBefore = m_Sprite.GetRecordCount();
    // Only without a rate does the caller's source count; otherwise the current cell takes its
    // place.
    EXPECT_TRUE(static_cast<eIGuiBitmap2 *>(pRow)->Draw(&m_Sprite, &Source, g_KindsTarget, 0, 0, 0.0f));
    EXPECT_EQ(pRow->GetElapsedTime(), fStill);
    ASSERT_EQ(m_Sprite.GetRecordCount(), iBefore + 1);
    // The left edge at 0 is moved in by half a texel of the 64 wide texture.
    EXPECT_FLOAT_EQ(m_Sprite.GetRecord(iBefore).m_fU0, 0.5f / 64.0f);
    pList->Release();
}

TEST_F(GuiImageKinds, AnimatedCellsDropTheRemainderAndHugeSheetsStayInRange)
{
    SetKindsFrameTime(45.0f);
    // One cut splits both widths into cells of 35, since 71 / 2 drops the remainder. Cell 1 spans
    // 35 to 70 either way, and the last texel column of the wider sheet belongs to no cell.
    for (TSU32 u32Width : {70u, 71u})
    {
        eCGuiImageList2 * pList = NewKindsList(u32Width, 64);
        eCGuiAnimImage2 * pAnim =
            static_cast<eCGuiAnimImage2 *>(pList->GetImage(pList->AddAnimImage({0, 0, TSI32(u32Width), 64})));
        pAnim->SetSubdivisionRowMajor(true);
        // No cut downwards, so the cells keep the full height of 64.
        pAnim->SetNumVSubdivisions(0);
        EXPECT_TRUE(static_cast<eIGuiBitmap2 *>(pAnim)->Draw(&m_Sprite, nullptr, g_KindsTarget, 0, 0, 0.0f));
        EXPECT_TRUE(IsRect(pAnim->CalcFrameSource(), 35, 0, 70, 64)) << u32Width;
        pList->Release();
    }

    // Subdivisions from data that multiply beyond 32 bits, and a rate that
    // makes the frame count leave every integer range.
    eCGuiImageList2 * pList = NewKindsList(64, 64);
    eCGuiAnimImage2 * pAnim = static_cast<eCGuiAnimImage2 *>(pList->GetImage(pList->AddAnimImage({0, 0, 64, 64})));
    // One more than INT32_MAX no longer fits 32 signed bits, and the product of both cell counts
    // is about 2 to the power of 62.
    pAnim->SetNumUSubdivisions(INT32_MAX);
    pAnim->SetNumVSubdivisions(INT32_MAX);
    // 0.045 s at this rate is 4.5e28 cells, far above the 9.2e18 of a signed 64-bit integer. C++
    // leaves such a float to integer conversion undefined, so the value has to be brought into
    // range before it is converted.
    pAnim->SetFramesPerSecond(1e30f);
    EXPECT_TRUE(static_cast<eIGuiBitmap2 *>(pAnim)->Draw(&m_Sprite, nullptr, g_KindsTarget, 0, 0, 0.0f));
    tagRECT const Cell = pAnim->CalcFrameSource();
    // With more cells than texels the exact cell says little, so only the bounds of the sheet are
    // checked.
    EXPECT_GE(Cell.left, 0);
    EXPECT_LE(Cell.right, 64);
    // Minus one cut would make zero cells, a count that must not be used as a divisor. The draw
    // still has to succeed.
    pAnim->SetNumUSubdivisions(-1);
    EXPECT_TRUE(static_cast<eIGuiBitmap2 *>(pAnim)->Draw(&m_Sprite, nullptr, g_KindsTarget, 0, 0, 0.0f));
    pList->Release();

    eCGuiAnimImage2 * pLonely = static_cast<eCGuiAnimImage2 *>(eCGuiAnimImage2::CreateObject());
    EXPECT_FALSE(static_cast<eIGuiBitmap2 *>(pLonely)->Draw(&m_Sprite, nullptr, g_KindsTarget, 0, 0, 0.0f));
    // The draw gives up for want of a list before it adds any time.
    EXPECT_EQ(pLonely->GetElapsedTime(), 0.0f);
    pLonely->Release();
}

// --- layered images ----------------------------------------------------------------------------

TEST_F(GuiImageKinds, LayeredImagesDrawTheBackgroundThenTheOverlayWithTheirBlends)
{
    // A layered image holds only names. They are looked up in this cache, so both lists must be
    // added to it before the layers can be drawn.
    eCGuiBitmapCache2 & Cache     = m_pDevice->AccessBitmapCache();
    eCGuiImageList2 *   pBack     = NewKindsList(16, 16);
    eCGuiImageList2 *   pOver     = NewKindsList(8, 8);
    pBack->AccessTextureName()    = "backs";
    pOver->AccessTextureName()    = "overs";
    eCGuiImage2 * pBackImage      = pBack->GetImage(pBack->AddImage({0, 0, 16, 16}));
    eCGuiImage2 * pOverImage      = pOver->GetImage(pOver->AddImage({0, 0, 8, 8}));
    pBackImage->AccessImageName() = "Back";
    pOverImage->AccessImageName() = "Over";
    // Only the background gets a blend of its own; the overlay keeps its default. The two records
    // can thus be told apart by blend as well as by texture.
    pBackImage->AccessBlendMode() = eEImageBlend_Modulate;
    ASSERT_TRUE(Cache.AddBitmap(pBack, eEGuiCache_Permanent));
    ASSERT_TRUE(Cache.AddBitmap(pOver, eEGuiCache_Permanent));

    // The 4 by 4 texture of this list never shows up in the records: both layers draw from the
    // textures of the lists their names lead to.
    eCGuiImageList2 *    pList = NewKindsList(4, 4);
    eCGuiLayeredImage2 * pLayered =
        static_cast<eCGuiLayeredImage2 *>(pList->GetImage(pList->AddLayeredImage({0, 0, 4, 4})));
    EXPECT_EQ(pLayered->GetBackgroundBlendMode(), eEImageLayerBlend_FromImage);
    EXPECT_EQ(pLayered->GetOverlayBlendMode(), eEImageLayerBlend_FromImage);
    eIGuiBitmap2 * pBitmap = pLayered;

    // Nothing named: nothing drawn, and still true.
    TSI32 iBefore = m_Sprite.GetRecordCount();
    EXPECT_TRUE(pBitmap->Draw(&m_Sprite, nullptr, g_KindsTarget, 0xFFFFFFFF, 0, 0.0f));
    EXPECT_EQ(m_Sprite.GetRecordCount(), iBefore);

    // Names resolve through the device by their lower-cased file name, and
    // are kept as they were given.
    pLayered->SetBackgroundImage(bCString("icons/BACK"));
    pLayered->SetOverlayImage(bCString("Over"));
    EXPECT_EQ(pLayered->GetBackgroundImage(), "icons/BACK");
    struct BlendCase
    {
        eEImageLayerBlend enuLayer;
        TSU32             u32Blend;
    };
    // FromImage takes the blend of the image itself, here Modulate with 0x3000. Any other layer
    // mode replaces it, without changing the image.
    for (BlendCase const & c :
         {BlendCase{eEImageLayerBlend_FromImage, 0x3000}, BlendCase{eEImageLayerBlend_Add, 0x1000},
          BlendCase{eEImageLayerBlend_Overwrite, 0x5000}})
    {
        pLayered->SetBackgroundBlendMode(c.enuLayer);
        iBefore = m_Sprite.GetRecordCount();
        EXPECT_TRUE(pBitmap->Draw(&m_Sprite, nullptr, g_KindsTarget, 0xFFFFFFFF, 0, 0.0f));
        ASSERT_EQ(m_Sprite.GetRecordCount(), iBefore + 2);
        // The background comes first so that the overlay lies on top of it. Textures are compared
        // by identity through QueryImageData.
        eCSprite::SRecord const & First = m_Sprite.GetRecord(iBefore);
        EXPECT_EQ(First.GetImage(), pBack->QueryImageData(false)) << "the background first";
        EXPECT_EQ(First.GetBlend(), c.u32Blend) << c.enuLayer;
        EXPECT_EQ(m_Sprite.GetRecord(iBefore + 1).GetImage(), pOver->QueryImageData(false));
        // The overlay's blend stays 0 in each round, so the background's mode does not spill over
        // to it.
        EXPECT_EQ(m_Sprite.GetRecord(iBefore + 1).GetBlend(), 0u);
    }

    // Written with both names and both blends by name.
    bCXMLParserNode Node;
    ASSERT_TRUE(pLayered->Serialize(&Node));
    EXPECT_EQ(Node.GetTag(), "LayeredImage");
    bCString strValue;
    ASSERT_TRUE(Node.GetAttribute(bCString("OverlayImage"), strValue));
    EXPECT_EQ(strValue, "Over");
    ASSERT_TRUE(Node.GetAttribute(bCString("BackgroundBlendMode"), strValue));
    // Overwrite is the mode the last round of the loop left behind.
    EXPECT_EQ(strValue, "eEImageLayerBlend_Overwrite");
    bCPropertyTypeBase const * pName =
        eCGuiLayeredImage2::GetThisType().FindPropertyTemplate(bCString("BackgroundImage"));
    ASSERT_NE(pName, nullptr);
    // The name is stored as text, but its converter reports a bitmap type of its own and not a
    // plain string.
    EXPECT_EQ(pName->GetConverter(pLayered)->GetValueTypeName(), "eCGuiBitmapTypeConverter");

    pList->Release();
    pBack->Release();
    pOver->Release();
}

// --- bitmap lists ------------------------------------------------------------------------------

namespace
{
    // Counts the change notifications of the bitmap list's properties.
    class CountingBitmapList : public eCGuiBitmapList2
    {
    public:
        // Enter and exit go into the same list, so one announced change leaves two entries with
        // the same name. Both overrides pass the call on, and the base class behaves as usual.
        TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            // Building a std::string from a null pointer is undefined, so a missing name is
            // recorded as an empty one.
            m_arrNotified.push_back(a_pcName ? a_pcName : "");
            return eCGuiBitmapList2::OnNotifyPropertyValueChangedEnterEx(a_pcName, a_bFromStream);
        }
        TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            m_arrNotified.push_back(a_pcName ? a_pcName : "");
            return eCGuiBitmapList2::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
        }
        std::vector<std::string> m_arrNotified;
    };

    void AddBitmapNames(eCGuiBitmapList2 & a_List, std::vector<char const *> const & a_arrNames)
    {
        // AddNew returns the new entry by reference and it is named in place. Only the name is
        // set; no bitmap has to exist yet.
        for (char const * pcName : a_arrNames)
            a_List.AccessBitmaps().AddNew().SetName(bCString(pcName));
    }
} // namespace

TEST_F(GuiImageKinds, BitmapListsCheckIndicesUnsignedAndKeepOverlaysInMemory)
{
    CountingBitmapList * pList = new CountingBitmapList;
    AddBitmapNames(*pList, {"Sword", "Shield", "Helm"});
    EXPECT_EQ(pList->GetImageCount(), 3);
    // Taken as unsigned, -1 becomes 4294967295, so one comparison with the count turns away both
    // negative and too large indices. Index 0 is in range and fails only because no bitmap answers
    // to "Sword".
    for (TSI32 iIndex : {3, -1, 0})
        EXPECT_FALSE(pList->Draw(&m_Sprite, iIndex, g_KindsTarget, 0, 0, 0.0f)) << iIndex; // 0: nothing bound

    // An image bound to the second name reports its rectangle on its texture.
    eCGuiImageList2 * pIcons    = NewKindsList(64, 128);
    pIcons->AccessTextureName() = "iconsheet";
    eCGuiImage2 * pShield       = pIcons->GetImage(pIcons->AddImage({32, 64, 48, 80}));
    pShield->AccessImageName()  = "shield";
    // The icons reach the cache after the entries were named, so entry 1 can only find its bitmap
    // later, when it is asked for. Its name "Shield" matches "shield" regardless of case.
    ASSERT_TRUE(m_pDevice->AccessBitmapCache().AddBitmap(pIcons, eEGuiCache_Permanent));
    // Recognisable values, to show whether the call writes to the rectangle or leaves it alone.
    tagRECT Rect = {1, 2, 3, 4};
    EXPECT_TRUE(pList->GetImageRect(1, Rect));
    EXPECT_TRUE(IsRect(Rect, 32, 64, 48, 80));
    tagUI_IMAGEINFO Info;
    ASSERT_TRUE(pList->GetImageInfo(1, &Info));
    // The record holds the interface pointer of the entry's bitmap, hence the cast before the
    // comparison.
    EXPECT_EQ(Info.pImage, static_cast<IRKGuiBitmap2 *>(pList->GetBitmaps()[1].GetBitmap()));
    EXPECT_TRUE(IsRect(Info.rcImage, 32, 64, 48, 80));
    EXPECT_TRUE(pList->Draw(&m_Sprite, 1, g_KindsTarget, 0, 0, 0.0f));
    // Unbound: a zero rectangle in the record, the caller's left alone.
    ASSERT_TRUE(pList->GetImageInfo(0, &Info));
    EXPECT_TRUE(IsRect(Info.rcImage, 0, 0, 0, 0));
    Rect = tagRECT{1, 2, 3, 4};
    // The result tells whether the index is valid, not whether a bitmap was found. A caller must
    // fill in the rectangle beforehand to notice an unbound entry.
    EXPECT_TRUE(pList->GetImageRect(0, Rect));
    EXPECT_TRUE(IsRect(Rect, 1, 2, 3, 4));
    EXPECT_FALSE(pList->GetImageInfo(0, nullptr));
    EXPECT_FALSE(pList->GetImageInfo(-1, &Info));
    EXPECT_FALSE(pList->GetImageRect(3, Rect));

    // Removal moves the later entries down.
    EXPECT_FALSE(pList->RemoveImage(-1));
    EXPECT_FALSE(pList->RemoveImage(3));
    EXPECT_TRUE(pList->RemoveImage(1));
    ASSERT_EQ(pList->GetImageCount(), 2);
    // "Helm" moves from index 2 to 1, so indices kept by a caller from before the removal no
    // longer fit.
    EXPECT_EQ(pList->GetBitmaps()[1].GetName(), "Helm");

    // Overlays: none, then set, then replaced.
    EXPECT_EQ(pList->GetOverlayImage(5), -1);
    // The image comes first, the overlay number second. Image 12 is accepted although the list has
    // two entries left: overlays are not checked against the count.
    pList->SetOverlayImage(12, 5);
    EXPECT_EQ(pList->GetOverlayImage(5), 12);
    pList->SetOverlayImage(7, 5);
    EXPECT_EQ(pList->GetOverlayImage(5), 7);
    // An overlay number that was never set answers -1, and negative numbers are no exception.
    EXPECT_EQ(pList->GetOverlayImage(-5), -1);

    // The icon size goes in quietly; the property setter announces it.
    EXPECT_TRUE(pList->SetIconSize(bCPoint(16, 16)));
    EXPECT_TRUE(pList->m_arrNotified.empty());
    EXPECT_EQ(pList->GetIconSize(), bCPoint(16, 16));
    pList->SetImageSize(bCPoint(24, 24));
    // The two entries are the enter and the exit of a single change.
    EXPECT_EQ(pList->m_arrNotified, (std::vector<std::string>{"ImageSize", "ImageSize"}));

    void * pOut = nullptr;
    // QueryInterface adds a reference, so the list needs two Release calls: the first gives this
    // one back, the second the one from new. SaveImageList in between still works on a live
    // object.
    EXPECT_EQ(pList->QueryInterface(IID_IRKGuiImageList2, &pOut), RK_S_OK);
    EXPECT_EQ(pOut, static_cast<IRKGuiImageList2 *>(pList));
    pList->Release();
    EXPECT_FALSE(pList->SaveImageList()); // no name
    pList->Release();
    pIcons->Release();
}

TEST_F(GuiImageKinds, BitmapListsWriteTheirRawFormAndReadItBack)
{
    eCGuiBitmapList2 * pList = new eCGuiBitmapList2;
    AddBitmapNames(*pList, {"Sword", "Shield"});
    pList->SetImageSize(bCPoint(16, 16));
    pList->SetBitmapListName(bCString("N"));
    bCXMLParserNode Root;
    ASSERT_TRUE(pList->Serialize(&Root));
    EXPECT_EQ(Root.GetTag(), "BitmapList");
    bCString strValue;
    ASSERT_TRUE(Root.GetAttribute(bCString("ClassName"), strValue));
    EXPECT_EQ(strValue, "eCGuiBitmapList2");
    ASSERT_TRUE(Root.GetAttribute(bCString("ImageSize"), strValue));
    EXPECT_EQ(strValue, "16; 16");
    ASSERT_TRUE(Root.GetAttribute(bCString("BitmapListName"), strValue));
    EXPECT_EQ(strValue, "N");
    // Entries sit below a child node of their own, one Item each with the name in its Value
    // attribute.
    bCXMLParserNode * pBitmaps = Root.GetChild(bCString("Bitmaps"));
    ASSERT_NE(pBitmaps, nullptr);
    ASSERT_EQ(pBitmaps->GetChildCount(), 2);
    ASSERT_TRUE(pBitmaps->GetFirstChild()->GetAttribute(bCString("Value"), strValue));
    EXPECT_EQ(strValue, "Sword");
    EXPECT_EQ(pBitmaps->GetFirstChild()->GetTag(), "Item");

    // Another tag among the items is passed over.
    bCXMLParserNode * pNote = pBitmaps->InsertChild();
    pNote->SetTag(bCString("Note"));
    pNote->SetAttribute(bCString("Value"), bCString("ignored"));
    bCXMLParserNode * pThird = pBitmaps->InsertChild();
    pThird->SetTag(bCString("Item"));
    pThird->SetAttribute(bCString("Value"), bCString("Helm"));
    eCGuiBitmapList2 * pBack = new eCGuiBitmapList2;
    ASSERT_TRUE(pBack->Deserialize(&Root));
    ASSERT_EQ(pBack->GetImageCount(), 3);
    EXPECT_EQ(pBack->GetBitmaps()[0].GetName(), "Sword");
    EXPECT_EQ(pBack->GetBitmaps()[2].GetName(), "Helm");
    EXPECT_EQ(pBack->GetBitmapListName(), "N");
    // The list interface reports the same name as the property.
    EXPECT_EQ(pBack->GetImageListNameA(), "N");

    // The compiled form of the entries: u8 1, u32 count, the names.
    bCMemoryStream Stream;
    pList->GetBitmaps().Write(Stream);
    // Two bytes stand before the characters of each name and no terminator follows: 1 + 4 + 7 + 8
    // = 20 bytes for "Sword" and "Shield".
    EXPECT_EQ(Stream.GetSize(), 1 + 4 + (2 + 5) + (2 + 6));
    // Writing leaves the position at the end, so the stream is rewound before it is read.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    bTObjArray<eCGuiBitmapProxy2> arrRead;
    ASSERT_TRUE(arrRead.Read(Stream));
    ASSERT_EQ(arrRead.GetCount(), 2);
    EXPECT_TRUE(arrRead[1] == pList->GetBitmaps()[1]);
    pBack->Release();
    pList->Release();
}

TEST_F(GuiImageKinds, StoredBitmapListsRefuseCountsBeyondTheirBytesOrTheCap)
{
    struct Case
    {
        TSU32 u32Count;
        TSI32 iBytes;
    };
    // Three names need at least 6 bytes for their prefixes and only 4 follow. 70000 names need
    // 140000 and have 200000, so only the cap can refuse them. The last count would be -1 if taken
    // as signed, and twice its value overflows 32 bits.
    for (Case const & c : {Case{3, 4}, Case{70000, 200000}, Case{0xFFFFFFFFu, 16}})
    {
        // A new capture for each case, so the report of one case cannot satisfy the check of the
        // next.
        FaultCapture   Capture;
        bCMemoryStream Bad;
        // The same leading byte as in the written form, so that reading gets as far as the count.
        Bad.Write(static_cast<TSU8>(1));
        Bad.Write(c.u32Count);
        for (TSI32 i = 0; i < c.iBytes; ++i)
            Bad.Write(static_cast<TSU8>(0));
        Bad.SetPosition(0, bEStreamSeekMode_Begin);
        bTObjArray<eCGuiBitmapProxy2> arrRead;
        EXPECT_FALSE(arrRead.Read(Bad)) << c.u32Count;
        // The stream itself is marked as failed, so whoever reads on from it can tell, and the
        // array stays empty without a partial result.
        EXPECT_TRUE(Bad.IsFailed());
        EXPECT_EQ(arrRead.GetCount(), 0);
        // The count is reported as unsigned; the last case must read 4294967295 and not -1.
        EXPECT_TRUE(Capture.Reported(bCString::GetFormattedString("counts %u names", c.u32Count).GetText()))
            << g_strReport;
    }
}
