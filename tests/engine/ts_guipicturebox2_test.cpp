// The picture box: its properties, the fit of the picture, the layers of a
// paint in each overlay mode, and dragging the picture away.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/cursor/ts_guicursor2.h"
#include "engine/components/gui/resources/ts_guiimage2.h"
#include "engine/components/gui/resources/ts_guitexture2.h"
#include "engine/components/gui/resources/window/ts_guidragdrop2.h"
#include "engine/components/gui/resources/window/ts_guipicturebox2.h"
#include "tests/engine/ts_guicontroltesting.h"

namespace
{
    // A texture of a given size and no pixels.
    class CPictureBoxTexture : public eCGuiTexture2
    {
    public:
        // The sizes are plain copies, so a test can build the texture with any size, zero
        // included.
        CPictureBoxTexture(TSI32 a_iWidth, TSI32 a_iHeight) : m_iWidth(a_iWidth), m_iHeight(a_iHeight) {}
        bool GetBitmapRect(tagRECT & a_Out) const override
        {
            // The rectangle is built anew from the two members at each call, with its origin at
            // 0,0. A size changed after the texture was attached is therefore what the next caller
            // sees.
            a_Out = tagRECT{0, 0, m_iWidth, m_iHeight};
            return true;
        }
        // Public and not const, because the fit test resizes one attached texture between its
        // cases.
        TSI32 m_iWidth;
        TSI32 m_iHeight;
    };

    // Records the layers it is asked to paint and the drags' outcomes.
    class CRecordingPictureBox : public eCGuiPictureBox2
    {
    public:
        // One entry for each paint call, in call order: the layer's name, a space and the style or
        // text format as a decimal number. Comparing the whole list checks order, count and flags
        // at once.
        std::vector<std::string> m_arrLayers;
        std::vector<TSU32>       m_arrResults;

        using eCGuiPictureBox2::RunDragDrop;

    protected:
        // None of these overrides calls the base, so a paint leaves only its record here and draws
        // nothing in these layers.
        void OnPaintBackground(eCGuiDevice2 *, eCDeferredGuiBitmap2 *, bCRect const &, TSI32 a_iStyle) override
        {
            m_arrLayers.push_back("background " + std::to_string(a_iStyle));
        }
        void OnPaintPicture(eCGuiDevice2 *, eCDeferredGuiBitmap2 *, bCRect const &, TSI32 a_iStyle) override
        {
            m_arrLayers.push_back("picture " + std::to_string(a_iStyle));
        }
        void OnPaintOverlay(eCGuiDevice2 *, eCDeferredGuiBitmap2 *, bCRect const &, TSI32 a_iStyle) override
        {
            m_arrLayers.push_back("overlay " + std::to_string(a_iStyle));
        }
        void OnPaintText(eCGuiDevice2 *, bCUnicodeString &, bCRect const &, TSI32 a_iFormat) override
        {
            m_arrLayers.push_back("text " + std::to_string(a_iFormat));
        }
        // One entry for each finished drag, so the list's length also tells how many drags ended.
        void OnDragResult(IRKGuiDataObject2 *, TSU32 a_u32Result) override { m_arrResults.push_back(a_u32Result); }
    };

    class GuiPictureBox : public GuiControlTest
    {
    protected:
        void SetUp() override
        {
            // The base fixture goes first, since the next line already uses its parent window.
            GuiControlTest::SetUp();
            m_pParent->SetSize(bCPoint(800, 600));
        }
        void TearDown() override
        {
            // Windows go before the bitmaps that their pictures name. Clearing the list afterwards
            // leaves the base TearDown no pointer to a window released here.
            for (eCGuiWindow2 * pWindow : m_arrOwned)
                pWindow->ReleaseReference();
            m_arrOwned.clear();
            // Gives back the reference that Attach kept for each name.
            for (eCDeferredGuiBitmap2 * pBitmap : m_arrBitmaps)
                pBitmap->Release();
            GuiControlTest::TearDown();
        }
        // The bitmap name shows the texture.
        void Attach(char const * a_pcName, CPictureBoxTexture & a_Texture)
        {
            // A failed ASSERT leaves only this helper, not the test that called it, and the bitmap
            // is listed for TearDown only once the texture is attached.
            eCDeferredGuiBitmap2 * pDeferred = m_pEngineDevice->AccessBitmapCache().GetDeferredBitmap(a_pcName);
            ASSERT_NE(pDeferred, nullptr);
            ASSERT_TRUE(pDeferred->Attach(&a_Texture));
            m_arrBitmaps.push_back(pDeferred);
        }
        static bCRect ClientOnScreen(eCGuiWindow2 & a_Window)
        {
            // GetClientRect gives a rectangle that starts at 0,0. ClientToScreen moves it to
            // screen coordinates, the space in which GetPictureRect is compared.
            tagRECT Rect{};
            a_Window.GetHandle()->GetClientRect(Rect);
            a_Window.GetHandle()->ClientToScreen(Rect);
            return bCRect(Rect);
        }
        std::vector<eCDeferredGuiBitmap2 *> m_arrBitmaps;
    };
} // namespace

TEST_F(GuiPictureBox, ThePropertiesStandInTheirOrder)
{
    // Each row gives name, group, type name, kind of property and, for an enumeration, its labels
    // in order. Moving a property or a label breaks the test.
    ExpectPropertyTable(
        eCGuiPictureBox2::GetThisType(),
        {
            {"EnableDragDrop", "Setup", "bool", bEPropertyType_Default, {}},
            {"ImgPicture", "Images", "bCString", bEPropertyType_Default, {}},
            {"ImgOverlay", "Images", "eCGuiBitmapProxy2", bEPropertyType_Category, {}},
            {"PictureMode",
             "Setup",
             "bTPropertyContainer<enum eEPictureMode>",
             bEPropertyType_Default,
             {"eEPictureMode_Scale", "eEPictureMode_Center", "eEPictureMode_Repeat", "eEPictureMode_Fit"}},
            {"OverlayMode",
             "Setup",
             "bTPropertyContainer<enum eEOverlayMode>",
             bEPropertyType_Default,
             {"eEOverlayMode_Disabled", "eEOverlayMode_Background", "eEOverlayMode_Picture", "eEOverlayMode_Text"}},
        });
}

TEST_F(GuiPictureBox, TheFitKeepsThePicturesRatioInsideTheClientArea)
{
    struct SCase
    {
        // A 200x100 picture in a 100x100 client area shrinks to 100x50; the 50 spare rows split
        // into 25 above and 25 below. With a client height of 101 there are 51 spare rows, and
        // both margins are still 25, so the rectangle is 51 high. A zero width or height of the
        // client area or the picture leaves the client rectangle whole.
        TSI32 m_iClientW, m_iClientH, m_iPictureW, m_iPictureH;
        // What the client rectangle loses at left, top, right, bottom.
        TSI32 m_iLeft, m_iTop, m_iRight, m_iBottom;
    };
    SCase const aCases[] = {
        {100, 100, 200, 100, 0, 25, 0, 25}, {100, 100, 100, 200, 25, 0, 25, 0}, {100, 101, 100, 50, 0, 25, 0, 25},
        {100, 50, 200, 100, 0, 0, 0, 0},    {100, 100, 0, 50, 0, 0, 0, 0},      {100, 100, 50, 0, 0, 0, 0, 0},
        {0, 100, 50, 50, 0, 0, 0, 0},
    };
    CPictureBoxTexture Texture(1, 1);
    Attach("pic", Texture);
    for (SCase const & Case : aCases)
    {
        // A new box for each case, so the check below sees the rectangle before its first update:
        // all zeros.
        eCGuiPictureBox2 * pBox = MakeLive<eCGuiPictureBox2>("", bCPoint(10, 20));
        EXPECT_EQ(pBox->GetPictureRect(), bCRect(0, 0, 0, 0));
        pBox->SetSize(bCPoint(Case.m_iClientW, Case.m_iClientH));
        // The texture gets its new size before the box is told its picture and before the
        // rectangle is worked out.
        Texture.m_iWidth  = Case.m_iPictureW;
        Texture.m_iHeight = Case.m_iPictureH;
        pBox->SetImgPicture(bCString("pic"));
        bTPropertyContainer<eEPictureMode> enuMode;
        enuMode = eEPictureMode_Fit;
        pBox->SetPictureMode(enuMode);
        // The rectangle is read only after this call; size, picture and mode are all set by then.
        pBox->UpdatePictureRect();
        bCRect const Client = ClientOnScreen(*pBox);
        // The margins are taken off the client rectangle on screen, so the expected value moves
        // with the box's place at 10,20 in the parent.
        bCRect const Expected(Client.GetLeft() + Case.m_iLeft, Client.GetTop() + Case.m_iTop,
                              Client.GetRight() - Case.m_iRight, Client.GetBottom() - Case.m_iBottom);
        EXPECT_EQ(pBox->GetPictureRect(), Expected)
            << Case.m_iClientW << "x" << Case.m_iClientH << " " << Case.m_iPictureW << "x" << Case.m_iPictureH;
        // Any other mode takes the client rectangle.
        enuMode = eEPictureMode_Center;
        pBox->SetPictureMode(enuMode);
        // Updating again must drop the margins of the fit made just before on the same box.
        pBox->UpdatePictureRect();
        EXPECT_EQ(pBox->GetPictureRect(), Client);
    }
}

TEST_F(GuiPictureBox, APaintDrawsTheLayersInTheOrderOfTheOverlayMode)
{
    struct SCase
    {
        // Both modes are plain numbers so that the last row can pass 9 and 7, which lie outside
        // the listed modes. It paints the same layers as the row with 0 and 0.
        TSI32                    m_iOverlayMode;
        TSI32                    m_iPictureMode;
        TSBool                   m_bSingleline;
        // Picture modes 0 and 3 both paint with 27, while 1 gives 18 and 2 gives 36. The text
        // format is 10 + 16 = 26 for several lines and 10 + 32 = 42 for a single line.
        std::vector<std::string> m_arrLayers;
    };
    // Alignment Right_Bottom (10): the text format adds 0x10, or 0x20 for
    // a single line.
    std::vector<SCase> const arrCases = {
        {0, 0, TSFalse, {"background 0", "picture 27", "text 26"}},
        {1, 1, TSFalse, {"background 0", "overlay 0", "picture 18", "text 26"}},
        {2, 2, TSTrue, {"background 0", "picture 36", "overlay 0", "text 42"}},
        {3, 3, TSFalse, {"background 0", "picture 27", "text 26", "overlay 0"}},
        {9, 7, TSFalse, {"background 0", "picture 27", "text 26"}},
    };
    for (SCase const & Case : arrCases)
    {
        // Each case has its own box, so its list of layers starts empty.
        CRecordingPictureBox *           pBox = MakeLive<CRecordingPictureBox>("words");
        bTPropertyContainer<eETextAlign> enuAlign;
        enuAlign = eETextAlign_Right_Bottom;
        pBox->SetTextAlign(enuAlign);
        pBox->SetSingleline(Case.m_bSingleline);
        bTPropertyContainer<eEOverlayMode> enuOverlay;
        enuOverlay = static_cast<eEOverlayMode>(Case.m_iOverlayMode);
        pBox->SetOverlayMode(enuOverlay);
        bTPropertyContainer<eEPictureMode> enuPicture;
        enuPicture = static_cast<eEPictureMode>(Case.m_iPictureMode);
        pBox->SetPictureMode(enuPicture);
        // SendMessageW returns after the message is handled, so the layers are complete on the
        // next line.
        pBox->GetHandle()->SendMessageW(WM_PAINT, 0, 0);
        EXPECT_EQ(pBox->m_arrLayers, Case.m_arrLayers) << Case.m_iOverlayMode;
    }
}

TEST_F(GuiPictureBox, ThePictureBecomesTheDragCursorOnlyWhileDragAndDropIsOn)
{
    CPictureBoxTexture Texture(40, 40);
    Attach("pic", Texture);
    eCGuiPictureBox2 * pBox = MakeLive<eCGuiPictureBox2>();
    pBox->SetImgPicture(bCString("pic"));
    // Drag and drop is still off, so setting a picture makes no cursor.
    EXPECT_EQ(pBox->GetDragCursor(), nullptr);
    pBox->SetEnableDragDrop(TSTrue);
    // Switching on makes the drop target at once but no cursor from the picture already set; that
    // takes another SetImgPicture.
    EXPECT_EQ(pBox->GetDragCursor(), nullptr);
    ASSERT_NE(pBox->GetDropTarget(), nullptr);
    // The same name again must still have its effect: a setter that skipped equal names would
    // leave the cursor null.
    pBox->SetImgPicture(bCString("pic"));
    ASSERT_NE(pBox->GetDragCursor(), nullptr);
    EXPECT_EQ(static_cast<eEGuiCursorSize>(pBox->GetDragCursor()->GetCursorSize()), eEGuiCursorSize_FromSystem);
    EXPECT_EQ(pBox->GetDragCursor()->GetImgImage(), bCString("pic"));
    // No picture takes the cursor away.
    pBox->SetImgPicture(bCString());
    EXPECT_EQ(pBox->GetDragCursor(), nullptr);
    // Off releases the control's drop target.
    pBox->SetEnableDragDrop(TSFalse);
    EXPECT_EQ(pBox->GetDropTarget(), nullptr);
}

TEST_F(GuiPictureBox, ADragStartsPastTheDragDistanceAndHoldsTheCursorWhereItWasGrabbed)
{
    CPictureBoxTexture Texture(40, 40);
    Attach("pic", Texture);
    CRecordingPictureBox * pBox = MakeLive<CRecordingPictureBox>();
    pBox->SetSize(bCPoint(200, 100));
    // This must come before SetImgPicture, which makes the drag cursor only while drag and drop is
    // on.
    pBox->SetEnableDragDrop(TSTrue);
    pBox->SetImgPicture(bCString("pic"));
    ASSERT_NE(pBox->GetDragCursor(), nullptr);
    // A value no real hot spot has here, so a step that never ran would show in the comparison.
    bCPoint HotSpot(-1, -1);
    TSI32   iSteps           = 0;
    // Runs inside the drag's modal loop. The hot spot is read while the drag is on, then Escape
    // cancels it; without that key the loop would have nothing to end it.
    m_pDevice->m_fnModalStep = [&]
    {
        ++iSteps;
        HotSpot         = pBox->GetDragCursor()->GetHotSpot();
        LRESULT lResult = 0;
        m_pModule->ProcessMessage(WM_KEYDOWN, VK_ESCAPE, 0, &lResult);
    };
    IRKGuiWnd2 * pWnd = pBox->GetHandle();
    pWnd->SendMessageW(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(47, 20));
    EXPECT_EQ(pBox->GetDragState(), 1);
    // Three pixels are below the distance of four.
    pWnd->SendMessageW(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 23));
    EXPECT_EQ(iSteps, 0);
    // Four pixels down are enough although the move across is only three. The call comes back once
    // the modal loop has ended.
    pWnd->SendMessageW(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 24));
    m_pDevice->m_fnModalStep = nullptr;
    EXPECT_EQ(iSteps, 1);
    EXPECT_EQ(pBox->GetDragState(), 2);
    // 32 wide at 50 of 200: 8; 32 high at 24 of 100: 7.
    EXPECT_EQ(HotSpot, bCPoint(8, 7));
    EXPECT_EQ(pBox->m_arrResults, std::vector<TSU32>{DRAGDROP_S_CANCEL});
    // With drag and drop off the press reaches the base untouched.
    pBox->SetEnableDragDrop(TSFalse);
    pWnd->SendMessageW(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(47, 20));
    // A press that the picture box handled would set the state to 1, as above; the 2 left by the
    // drag shows that it did not.
    EXPECT_EQ(pBox->GetDragState(), 2);
}

TEST_F(GuiPictureBox, ADragWhoseWindowGoesMeanwhileEndsWithoutItsOwner)
{
    // Made with new and kept out of the fixture's list, because the first modal step gives up this
    // reference itself.
    auto * pBox = new CRecordingPictureBox;
    ASSERT_TRUE(pBox->Create("", bCPoint(0, 0), m_pParent->GetHandle()));
    pBox->SetEnableDragDrop(TSTrue);
    TSI32 iSteps             = 0;
    // The first step removes the window in the middle of the drag and returns at once, so pBox is
    // not used after its release. Later steps send the button event that lets the drag end.
    m_pDevice->m_fnModalStep = [&]
    {
        LRESULT lResult = 0;
        if (++iSteps == 1)
        {
            // The window goes and its last outside reference with it.
            pBox->DeleteWindow();
            pBox->ReleaseReference();
            return;
        }
        // An ownerless source drops at the first button event, and no
        // window under the pointer takes it.
        m_pModule->ProcessMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5), &lResult);
        // A stop for a drag that will not end: from the fourth step on it is cancelled, so the
        // test fails on the step count instead of hanging.
        if (iSteps > 3)
            static_cast<IRKModulePanelkit *>(*CFXGui::GetInstance())->CancelDragDrop();
    };
    // The result must still be Ok although the box lost its window during the call. pBox is not
    // used again after this line.
    EXPECT_EQ(pBox->RunDragDrop(tagPOINT{1, 1}), bEResult_Ok);
    m_pDevice->m_fnModalStep = nullptr;
    EXPECT_EQ(iSteps, 2);
}
