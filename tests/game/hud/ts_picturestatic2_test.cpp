// The full-screen picture: its texture made once and reused, and its paint
// on the recording device (sixteen pixels a line) into a 1024 x 768 desktop.

#include <gtest/gtest.h>

#include "engine/components/gui/resources/ts_guitexture2.h"
#include "game/hud/ts_picturestatic2.h"
#include "tests/engine/ts_guicontroltesting.h"
#include "tests/panelkit/ts_recordingdevice.h"

namespace
{
    class PictureStatic : public GuiControlTest
    {
    protected:
        // The fixture holds its own reference, taken in SetUp and given back in TearDown, so the
        // device lives through the whole test body.
        CRecordingDevice * m_pDevice = nullptr;
        void               SetUp() override
        {
            GuiControlTest::SetUp();
            m_pDevice = g_RKNewObject<CRecordingDevice>();
            m_pDevice->AddRef();
        }
        void TearDown() override
        {
            // The base teardown runs first, so the device is still alive while the base fixture
            // cleans up.
            GuiControlTest::TearDown();
            m_pDevice->Release();
        }
    };
} // namespace

TEST_F(PictureStatic, OneTextureServesEveryPictureAndAPictureWithoutDataStaysHidden)
{
    gCPictureStatic2 * pPicture = MakeLive<gCPictureStatic2>();
    pPicture->InitElements();
    EXPECT_EQ(pPicture->GetFont().CompareNoCase("FNT_SUBTITLE"), 0);
    // InitElements creates no texture; the first LoadPicture does, and it does so even when the
    // picture cannot be found.
    EXPECT_EQ(pPicture->GetTexture(), nullptr);
    EXPECT_FALSE(pPicture->LoadPicture(bCString("no_such_picture")));
    eCGuiTexture2 * pTexture = pPicture->GetTexture();
    ASSERT_NE(pTexture, nullptr);
    // The failed load leaves a texture object behind, so a non-null texture alone must not make
    // the picture visible.
    pPicture->UpdateVisibility();
    EXPECT_FALSE(pPicture->IsVisible());
    EXPECT_FALSE(pPicture->LoadPicture(bCString("another_missing_picture")));
    // Comparing pointers shows that a second load, also failing, keeps the same object instead of
    // making a new one.
    EXPECT_EQ(pPicture->GetTexture(), pTexture) << "the texture is reused";
}

TEST_F(PictureStatic, ThePaintDrawsThePictureOverTheDesktopAndTheCaptionNearItsBottom)
{
    gCPictureStatic2 * pPicture = MakeLive<gCPictureStatic2>();
    pPicture->InitElements();
    pPicture->SetText(bCUnicodeString(u"Under the picture"));
    bCRect const Desktop(0, 0, 1024, 768);

    // Without a texture the device gets no bitmap.
    pPicture->OnPaintPicture(m_pDevice, Desktop);
    EXPECT_TRUE(m_pDevice->Calls("DrawImage").empty());

    eCGuiTexture2 * pTexture = new eCGuiTexture2;
    pPicture->SetPicture(pTexture);
    // The test drops its creation reference before painting, so the picture must hold one of its
    // own for the next paint to use.
    pTexture->ReleaseReference();
    pPicture->OnPaintPicture(m_pDevice, Desktop);
    auto const arrImages = m_pDevice->Calls("DrawImage", "bitmap");
    // This must be an ASSERT, since the lines below index the first element.
    ASSERT_EQ(arrImages.size(), 1u);
    EXPECT_EQ(arrImages[0].m_Rect, Desktop);
    EXPECT_EQ(arrImages[0].m_u32Colour, 0xFFFFFFFFu);
    EXPECT_EQ(arrImages[0].m_u32Flags, 27u);

    pPicture->OnPaintCaption(m_pDevice, Desktop);
    auto const arrTexts = m_pDevice->Calls("DrawTextW");
    if (pPicture->GetResolvedFont())
    {
        ASSERT_EQ(arrTexts.size(), 1u);
        // With sixteen pixels a line, the caption box is three lines high, from 764 - 48 = 716
        // down to 764. That leaves 4 pixels below it and 10 at either side of the 1024 x 768
        // desktop.
        EXPECT_EQ(arrTexts[0].m_Rect, bCRect(10, 764 - 3 * CRecordingDevice::LineHeight, 1014, 764));
        EXPECT_EQ(arrTexts[0].m_u32Flags, 0x15u);
        EXPECT_EQ(arrTexts[0].m_u32Colour, 0xFFFFFFFFu);
        EXPECT_EQ(arrTexts[0].m_strText, u"Under the picture");
    }
    else
        EXPECT_TRUE(arrTexts.empty()) << "a font that does not resolve leaves the caption out";
}
