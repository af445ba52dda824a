/*
 * Checks the engine's frame window by comparing what the frame object reports with what its
 * underlying GUI window holds. The fixture builds an application, a GUI module and a device in
 * that order. Most tests then create one frame through the fixture, take its window handle, write
 * through the frame's setters and read back from both the window's elements or style and the
 * frame's getters. Two tests do without the fixture's frame: one uses a frame that was never
 * created, the other reads only the static property type. Most tests are tables of cases walked by
 * one loop, with the element number, style mask or row index added to the failure message.
 */
#include <gtest/gtest.h>

#include <memory>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "panelkit/ts_guidevice.h"
#include "panelkit/ts_guiwnd.h"
#include "tests/engine/ts_enginetesting.h"
#include "tests/winframe/ts_guitesting.h"
#include "winframe/ts_gui.h"
#include "winframe/ts_wnd.h"

namespace
{
    // The frame on the GUI module, with an engine device that resolves
    // bitmap names to deferred bitmaps.
    class GuiFrame : public CWinframeGuiTest
    {
    protected:
        void SetUp() override
        {
            // The base fixture comes up first and goes down last, so everything built here lives
            // inside its lifetime.
            CWinframeGuiTest::SetUp();
            m_pApplication = std::make_unique<eCTestApplication>();
            eCTestApplication::SetInitialised(TSTrue);
            m_pEngineModule = std::make_unique<eCGuiModule2>();
            m_pEngineDevice = std::make_unique<eCGuiDevice2>();
            // The module is handed a raw pointer, while the fixture's unique_ptr keeps ownership.
            // The device therefore has to be detached from the module before it is destroyed,
            // which TearDown does.
            m_pEngineModule->SetGuiDevice(m_pEngineDevice.get());
            // A failed assertion here skips the test body, but GoogleTest still runs TearDown, by
            // which time all three objects exist.
            ASSERT_EQ(eCGuiModule2::GetDevice(), m_pEngineDevice.get());
        }
        // Takes things down in the reverse order of SetUp: frame, device link, device, module,
        // application, base fixture.
        void TearDown() override
        {
            // The pointer is null in tests that never call MakeFrame. The frame goes first, while
            // the module and device it was created with are still there.
            if (m_pFrame)
                m_pFrame->ReleaseReference();
            // Detaching before the reset keeps the module from holding a pointer to a destroyed
            // device.
            m_pEngineModule->SetGuiDevice(nullptr);
            m_pEngineDevice.reset();
            m_pEngineModule.reset();
            m_pApplication.reset();
            CWinframeGuiTest::TearDown();
        }

        // Creates the frame a test works on and stores it so that TearDown can release it. Call it
        // at most once per test: a second call would overwrite the pointer, and the first frame
        // would never be released.
        eCGuiFrame2 * MakeFrame()
        {
            m_pFrame = new eCGuiFrame2;
            // EXPECT is used because GoogleTest's ASSERT macros need a function returning void.
            // The frame is returned even if creation failed, so a test that depends on the handle
            // can assert on it itself.
            EXPECT_TRUE(m_pFrame->Create("f", bCPoint(0, 0), nullptr));
            return m_pFrame;
        }

        // The bitmap name of state 0 of an element of the window, read from
        // the GUI module.
        static bCString ElementImage(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Element)
        {
            // The marker texts differ from the empty name, so a missing window, element or state
            // can't pass for an element whose picture is merely cleared. The index is cast to
            // match the signed element count, and an index equal to the count is already out of
            // range.
            if (!a_pWnd || static_cast<TSI32>(a_u32Element) >= a_pWnd->GetElementCount())
                return bCString("<no element>");
            SRKGuiElementState State{};
            if (!a_pWnd->GetElement(a_u32Element)->GetState(0, &State))
                return bCString("<no state>");
            // A state without an image yields an empty name, which is what the tests expect of a
            // cleared picture.
            return State.m_pImage ? State.m_pImage->GetBitmapNameA() : bCString();
        }

        std::unique_ptr<eCTestApplication> m_pApplication;
        std::unique_ptr<eCGuiModule2>      m_pEngineModule;
        std::unique_ptr<eCGuiDevice2>      m_pEngineDevice;
        // Held by reference count, not by a unique_ptr; TearDown gives up the reference with
        // ReleaseReference.
        eCGuiFrame2 *                      m_pFrame = nullptr;
    };
} // namespace

TEST_F(GuiFrame, CreateMakesAnInvisibleTransparentFrameOf800By600)
{
    eCGuiFrame2 * pFrame = MakeFrame();
    IRKGuiWnd2 *  pWnd   = pFrame->GetHandle();
    ASSERT_NE(pWnd, nullptr);
    bCUnicodeString strClass;
    pWnd->GetClassNameW(strClass);
    EXPECT_EQ(strClass, bCUnicodeString(u"Frame"));
    // The value is the union of five masks from the style switch test: 0x00C00000 caption,
    // 0x00080000 system menu, 0x00040000 size box, 0x00020000 minimize and 0x00010000 maximize.
    // The two scroll bar bits are absent.
    EXPECT_EQ(pWnd->GetStyle(), 0x00CF0000u);
    EXPECT_EQ(pWnd->GetExStyle(), 0x20u);
    EXPECT_EQ(pWnd->GetDlgCtrlID(), 0u);
    EXPECT_FALSE(pWnd->IsWindowVisible());
    tagRECT Rect{};
    pWnd->GetWindowRect(Rect);
    // The rectangle holds edges, so the differences give the size whatever the window's position.
    EXPECT_EQ(Rect.right - Rect.left, 800);
    EXPECT_EQ(Rect.bottom - Rect.top, 600);
    bCString strText;
    pWnd->GetWindowTextA(strText);
    EXPECT_EQ(strText, bCString("f"));
    // A second creation is refused.
    EXPECT_FALSE(pFrame->Create("g", bCPoint(0, 0), nullptr));
    EXPECT_TRUE(pFrame->IsChildInsertAllowed());
    EXPECT_EQ(pFrame->GetWindowClass(), bCUnicodeString(u"Frame"));
}

TEST_F(GuiFrame, TheDefaultPicturesAreTheVerticalScrollBarsAndNoOthers)
{
    eCGuiFrame2 * pFrame = MakeFrame();
    IRKGuiWnd2 *  pWnd   = pFrame->GetHandle();
    // Index 0 is the horizontal bar and 1 the vertical one. Both exist as windows even though the
    // frame is created with neither shown, so their pictures can be read and set beforehand.
    IRKGuiWnd2 *  pHorz  = pWnd->GetScrollBar(0);
    IRKGuiWnd2 *  pVert  = pWnd->GetScrollBar(1);
    ASSERT_NE(pHorz, nullptr);
    ASSERT_NE(pVert, nullptr);
    struct SCase
    {
        IRKGuiWnd2 * m_pWnd;
        TSU32        m_u32Element;
        char const * m_pcImage;
    };
    // Vertical: up 8, down 9, thumb 13, track 15; horizontal: left 10,
    // right 11, thumb 12, track 14; the frame's caption parts 8 to 13, the
    // client area 15 and the size grip 16.
    SCase const aCases[] = {
        {pVert, 8, "gui_scroller_vertical_arrowup"},
        {pVert, 9, "gui_scroller_vertical_arrowdown"},
        {pVert, 13, "gui_scroller_vertical_inlay"},
        {pVert, 15, "gui_scroller_vertical_bar"},
        {pHorz, 10, ""},
        {pHorz, 11, ""},
        {pHorz, 12, ""},
        {pHorz, 14, ""},
        {pWnd, 8, ""},
        {pWnd, 9, ""},
        {pWnd, 10, ""},
        {pWnd, 11, ""},
        {pWnd, 12, ""},
        {pWnd, 13, ""},
        {pWnd, 15, ""},
        {pWnd, 16, ""},
    };
    // Element numbers repeat between windows: 10 is an arrow on the horizontal bar and a caption
    // part on the frame. That is why each case carries its window along with the number.
    for (SCase const & Case : aCases)
        EXPECT_EQ(ElementImage(Case.m_pWnd, Case.m_u32Element), bCString(Case.m_pcImage)) << Case.m_u32Element;
    EXPECT_EQ(pFrame->GetImgVertScrollBarThumb(), bCString("gui_scroller_vertical_inlay"));
    EXPECT_EQ(pFrame->GetImgVertScrollBarTrack(), bCString("gui_scroller_vertical_bar"));
    EXPECT_EQ(pFrame->GetImgHorzScrollBarThumb(), bCString());
    // Neither scroll bar is shown.
    EXPECT_FALSE(pFrame->GetHorizontalScrollBar());
    EXPECT_FALSE(pFrame->GetVerticalScrollBar());
}

TEST_F(GuiFrame, InitElementsLeavesTheBackgroundAlone)
{
    eCGuiFrame2 * pFrame = MakeFrame();
    // Two pictures are set so that the effect of InitElements shows both ways: the caption
    // (element 8) has to fall back to empty while the background (element 14) has to survive.
    pFrame->SetImgBackground("gui_frame_background");
    pFrame->SetImgCaption("gui_frame_caption");
    ASSERT_EQ(ElementImage(pFrame->GetHandle(), 14), bCString("gui_frame_background"));
    pFrame->InitElements();
    EXPECT_EQ(ElementImage(pFrame->GetHandle(), 14), bCString("gui_frame_background"));
    EXPECT_EQ(ElementImage(pFrame->GetHandle(), 8), bCString());
    EXPECT_EQ(pFrame->GetImgCaption(), bCString());
}

TEST_F(GuiFrame, EachPictureGoesToItsElementAndReadsBackFromIt)
{
    eCGuiFrame2 * pFrame = MakeFrame();
    IRKGuiWnd2 *  pWnd   = pFrame->GetHandle();
    struct SCase
    {
        void (eCGuiFrame2::*m_pfnSet)(bCString const &);
        bCString (eCGuiFrame2::*m_pfnGet)() const;
        TSI32 m_iBar; // -1: the frame itself
        TSU32 m_u32Element;
    };
    // Setter, getter and element are paired by hand. The same number means different things per
    // window: 8 is the caption with bar -1 but the up arrow with bar 1.
    SCase const aCases[] = {
        {&eCGuiFrame2::SetImgCaption, &eCGuiFrame2::GetImgCaption, -1, 8},
        {&eCGuiFrame2::SetImgIcon, &eCGuiFrame2::GetImgIcon, -1, 9},
        {&eCGuiFrame2::SetImgMinimize, &eCGuiFrame2::GetImgMinimize, -1, 10},
        {&eCGuiFrame2::SetImgRestore, &eCGuiFrame2::GetImgRestore, -1, 11},
        {&eCGuiFrame2::SetImgMaximize, &eCGuiFrame2::GetImgMaximize, -1, 12},
        {&eCGuiFrame2::SetImgClose, &eCGuiFrame2::GetImgClose, -1, 13},
        {&eCGuiFrame2::SetImgBackground, &eCGuiFrame2::GetImgBackground, -1, 14},
        {&eCGuiFrame2::SetImgClientArea, &eCGuiFrame2::GetImgClientArea, -1, 15},
        {&eCGuiFrame2::SetImgSizeGrip, &eCGuiFrame2::GetImgSizeGrip, -1, 16},
        {&eCGuiFrame2::SetImgHorzScrollBarLeft, &eCGuiFrame2::GetImgHorzScrollBarLeft, 0, 10},
        {&eCGuiFrame2::SetImgHorzScrollBarRight, &eCGuiFrame2::GetImgHorzScrollBarRight, 0, 11},
        {&eCGuiFrame2::SetImgHorzScrollBarThumb, &eCGuiFrame2::GetImgHorzScrollBarThumb, 0, 12},
        {&eCGuiFrame2::SetImgHorzScrollBarTrack, &eCGuiFrame2::GetImgHorzScrollBarTrack, 0, 14},
        {&eCGuiFrame2::SetImgVertScrollBarUp, &eCGuiFrame2::GetImgVertScrollBarUp, 1, 8},
        {&eCGuiFrame2::SetImgVertScrollBarDown, &eCGuiFrame2::GetImgVertScrollBarDown, 1, 9},
        {&eCGuiFrame2::SetImgVertScrollBarThumb, &eCGuiFrame2::GetImgVertScrollBarThumb, 1, 13},
        {&eCGuiFrame2::SetImgVertScrollBarTrack, &eCGuiFrame2::GetImgVertScrollBarTrack, 1, 15},
    };
    for (SCase const & Case : aCases)
    {
        // A negative bar selects the frame's own window. For example, {-1, 14} is the frame
        // background, while {0, 14} is the track of the horizontal bar.
        IRKGuiWnd2 * pTarget = Case.m_iBar < 0 ? pWnd : pWnd->GetScrollBar(Case.m_iBar);
        (pFrame->*Case.m_pfnSet)("gui_test_picture");
        // The window's element is checked before the getter, so a setter and getter that agreed
        // with each other on the wrong element would still fail.
        EXPECT_EQ(ElementImage(pTarget, Case.m_u32Element), bCString("gui_test_picture")) << Case.m_u32Element;
        EXPECT_EQ((pFrame->*Case.m_pfnGet)(), bCString("gui_test_picture")) << Case.m_u32Element;
        // An empty name resolves to nothing and clears the picture.
        (pFrame->*Case.m_pfnSet)("");
        EXPECT_EQ(ElementImage(pTarget, Case.m_u32Element), bCString()) << Case.m_u32Element;
        EXPECT_EQ((pFrame->*Case.m_pfnGet)(), bCString()) << Case.m_u32Element;
    }
    // Scroll-bar pictures outside the bars, elements or states do nothing.
    pFrame->SetScrollBarImage(2, 8, 0, nullptr);
    pFrame->SetScrollBarImage(1, 999, 0, nullptr);
    pFrame->SetScrollBarImage(1, 8, 99, nullptr);
    EXPECT_EQ(pFrame->GetScrollBarImage(2, 8, 0), bCString());
    EXPECT_EQ(pFrame->GetScrollBarImage(1, 999, 0), bCString());
    EXPECT_EQ(pFrame->GetScrollBarImage(1, 8, -1), bCString());
    // Empty because the loop cleared this picture in its last round for the up arrow, replacing
    // the default name it had after creation.
    EXPECT_EQ(pFrame->GetImgVertScrollBarUp(), bCString());
}

TEST_F(GuiFrame, TheStyleSwitchesAreTheWindowsStyleBits)
{
    eCGuiFrame2 * pFrame = MakeFrame();
    IRKGuiWnd2 *  pWnd   = pFrame->GetHandle();
    struct SCase
    {
        TSBool (eCGuiFrame2::*m_pfnGet)() const;
        void (eCGuiFrame2::*m_pfnSet)(TSBool const &);
        TSU32 m_u32Bit;
    };
    // The caption mask covers two bits and the others one each, so a switch counts as on only if
    // all bits of its mask are set.
    SCase const aCases[] = {
        {&eCGuiFrame2::GetCaption, &eCGuiFrame2::SetCaption, 0x00C00000},
        {&eCGuiFrame2::GetSysMenu, &eCGuiFrame2::SetSysMenu, 0x00080000},
        {&eCGuiFrame2::GetMinimizeBox, &eCGuiFrame2::SetMinimizeBox, 0x00020000},
        {&eCGuiFrame2::GetMaximizeBox, &eCGuiFrame2::SetMaximizeBox, 0x00010000},
        {&eCGuiFrame2::GetSizeBox, &eCGuiFrame2::SetSizeBox, 0x00040000},
        {&eCGuiFrame2::GetHorizontalScrollBar, &eCGuiFrame2::SetHorizontalScrollBar, 0x00100000},
        {&eCGuiFrame2::GetVerticalScrollBar, &eCGuiFrame2::SetVerticalScrollBar, 0x00200000},
    };
    for (SCase const & Case : aCases)
    {
        // Derives the expected starting state from the creation style. The caption gives
        // 0x00CF0000 & 0x00C00000 = 0x00C00000, equal to the mask, hence on; the horizontal bar
        // gives 0x00CF0000 & 0x00100000 = 0, hence off.
        TSBool const bCreated = (0x00CF0000u & Case.m_u32Bit) == Case.m_u32Bit;
        EXPECT_EQ((pFrame->*Case.m_pfnGet)(), bCreated) << std::hex << Case.m_u32Bit;
        (pFrame->*Case.m_pfnSet)(!bCreated);
        EXPECT_EQ((pWnd->GetStyle() & Case.m_u32Bit) == Case.m_u32Bit, !bCreated) << std::hex << Case.m_u32Bit;
        EXPECT_EQ((pFrame->*Case.m_pfnGet)(), !bCreated) << std::hex << Case.m_u32Bit;
        (pFrame->*Case.m_pfnSet)(bCreated);
        // Each case flips its switch and then puts it back, so the next case again starts from the
        // creation style on which bCreated is based.
        EXPECT_EQ((pFrame->*Case.m_pfnGet)(), bCreated) << std::hex << Case.m_u32Bit;
    }
}

TEST_F(GuiFrame, TheCaptionSizesAreTheElementMetrics)
{
    eCGuiFrame2 * pFrame = MakeFrame();
    IRKGuiWnd2 *  pWnd   = pFrame->GetHandle();
    struct SCase
    {
        bCPoint (eCGuiFrame2::*m_pfnGet)() const;
        void (eCGuiFrame2::*m_pfnSet)(bCPoint const &);
        TSU32 m_u32Element;
    };
    SCase const aCases[] = {
        {&eCGuiFrame2::GetSizeCaption, &eCGuiFrame2::SetSizeCaption, 8},
        {&eCGuiFrame2::GetSizeIcon, &eCGuiFrame2::SetSizeIcon, 9},
        {&eCGuiFrame2::GetSizeMinimize, &eCGuiFrame2::SetSizeMinimize, 10},
        {&eCGuiFrame2::GetSizeRestore, &eCGuiFrame2::SetSizeRestore, 11},
        {&eCGuiFrame2::GetSizeMaximize, &eCGuiFrame2::SetSizeMaximize, 12},
        {&eCGuiFrame2::GetSizeClose, &eCGuiFrame2::SetSizeClose, 13},
    };
    for (SCase const & Case : aCases)
    {
        // Before anything is set, the getter already has to match the element's own size, whatever
        // default that is.
        EXPECT_EQ((pFrame->*Case.m_pfnGet)(), pWnd->GetElement(Case.m_u32Element)->GetSize()) << Case.m_u32Element;
        // Gives each element its own width, from 25 for element 8 to 30 for element 13, so a size
        // that ended up on or was read from a neighbouring element doesn't match.
        bCPoint const Size(17 + static_cast<TSI32>(Case.m_u32Element), 5);
        (pFrame->*Case.m_pfnSet)(Size);
        EXPECT_EQ(pWnd->GetElement(Case.m_u32Element)->GetSize(), Size) << Case.m_u32Element;
        EXPECT_EQ((pFrame->*Case.m_pfnGet)(), Size) << Case.m_u32Element;
    }
}

TEST_F(GuiFrame, WithoutAWindowTheFrameAnswersNeutrallyAndKeepsTheNames)
{
    // Lives on the stack without Create, so it has no window. The fixture's m_pFrame stays null
    // and TearDown releases nothing.
    eCGuiFrame2 Frame;
    Frame.SetCaption(TSTrue);
    EXPECT_FALSE(Frame.GetCaption());
    EXPECT_FALSE(Frame.GetVerticalScrollBar());
    Frame.SetImgCaption("gui_frame_caption");
    // The getter reads from the window's element and so finds nothing, while the name itself is
    // kept in the image holder, as the next check shows.
    EXPECT_EQ(Frame.GetImgCaption(), bCString());
    EXPECT_EQ(Frame.GetImageHolderName(eCGuiFrame2::eEImage_Caption), bCString("gui_frame_caption"));
    Frame.SetSizeClose(bCPoint(3, 4));
    // Unlike picture names, a size set without a window is not remembered: (3, 4) reads back as
    // (0, 0).
    EXPECT_EQ(Frame.GetSizeClose(), bCPoint(0, 0));
    EXPECT_EQ(Frame.GetScrollBarImage(1, 8, 0), bCString());
    EXPECT_FALSE(Frame.GetScrollInfo(1, nullptr));
    EXPECT_FALSE(Frame.SetScrollInfo(1, nullptr));
}

TEST_F(GuiFrame, ThePropertiesStandInTheirOrderWithTheirCategories)
{
    struct SRow
    {
        char const * m_pcName;
        char const * m_pcCategory;
    };
    // Row order is part of the check, since row i is compared with property i. A property that is
    // added, removed or moved needs the same change here.
    SRow const aRows[] = {
        {"Caption", "Caption"},
        {"SysMenu", "Caption"},
        {"MinimizeBox", "Caption"},
        {"MaximizeBox", "Caption"},
        {"SizeBox", "Appearance"},
        {"HorizontalScrollBar", "Scrolling"},
        {"VerticalScrollBar", "Scrolling"},
        {"ImgCaption", "Images.Caption"},
        {"ImgIcon", "Images.Caption"},
        {"ImgMinimize", "Images.Caption"},
        {"ImgRestore", "Images.Caption"},
        {"ImgMaximize", "Images.Caption"},
        {"ImgClose", "Images.Caption"},
        {"ImgBackground", "Images.Frame"},
        {"ImgClientArea", "Images.Frame"},
        {"ImgSizeGrip", "Images.Caption"},
        {"ImgHorzScrollBarLeft", "Images.Scrolling"},
        {"ImgHorzScrollBarRight", "Images.Scrolling"},
        {"ImgHorzScrollBarThumb", "Images.Scrolling"},
        {"ImgHorzScrollBarTrack", "Images.Scrolling"},
        {"ImgVertScrollBarUp", "Images.Scrolling"},
        {"ImgVertScrollBarDown", "Images.Scrolling"},
        {"ImgVertScrollBarThumb", "Images.Scrolling"},
        {"ImgVertScrollBarTrack", "Images.Scrolling"},
        {"SizeCaption", "Images.Caption"},
        {"SizeIcon", "Images.Caption"},
        {"SizeMinimize", "Images.Caption"},
        {"SizeRestore", "Images.Caption"},
        {"SizeMaximize", "Images.Caption"},
        {"SizeClose", "Images.Caption"},
    };
    bCPropertyObjectTypeBase const & Type = eCGuiFrame2::GetThisType();
    // Has to be fatal: the loop runs to the type's own count and indexes aRows with it, so a
    // larger count would read past the end of the table. The 30 rows are 7 style switches, 17
    // pictures and 6 sizes.
    ASSERT_EQ(Type.GetPropertyTypeCount(), static_cast<TSI32>(std::size(aRows)));
    for (TSI32 i = 0; i < Type.GetPropertyTypeCount(); ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_EQ(Property.GetPropertyName(), bCString(aRows[i].m_pcName)) << i;
        EXPECT_EQ(Property.GetPropertyCategory(), bCString(aRows[i].m_pcCategory)) << i;
        // All the properties are expected to have an empty description and to be writable, so
        // neither needs a column in the table.
        EXPECT_EQ(Property.GetPropertyDescription(), bCString()) << i;
        EXPECT_FALSE(Property.IsReadOnly()) << i;
    }
}
