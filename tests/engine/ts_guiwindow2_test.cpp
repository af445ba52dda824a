#include <gtest/gtest.h>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/gui/ts_guiwindow2.h"
#include "panelkit/ts_guimodule.h"
#include "tests/winframe/ts_guitesting.h"
#include "winframe/ts_gui.h"
#include "winframe/ts_wnd.h"

namespace
{
    // The GUI module with a recording device, as the framework's window
    // tests set it up.
    class GuiWindow : public CWinframeGuiTest
    {
    protected:
        static bCRect Placed(eCGuiWindow2 const & a_Window, eCGuiWindow2 const & a_Parent)
        {
            bCRect Rect, Parent;
            a_Window.GetWnd()->GetWindowRect(Rect);
            a_Parent.GetWnd()->GetWindowRect(Parent);
            return bCRect(Rect.GetLeft() - Parent.GetLeft(), Rect.GetTop() - Parent.GetTop(),
                          Rect.GetRight() - Parent.GetLeft(), Rect.GetBottom() - Parent.GetTop());
        }
    };
} // namespace

TEST_F(GuiWindow, DockedChildrenTakeTheirSidesOfWhatIsLeftTheLastCreatedFirst)
{
    eCGuiPanel2 * pParent = new eCGuiPanel2;
    ASSERT_TRUE(pParent->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(0, 0), "Parent"));
    pParent->SetSize(bCPoint(400, 300));
    ASSERT_EQ(pParent->GetClientRect().GetMagnitude(), bCPoint(400, 300));

    struct SChild
    {
        eEDock  m_enuDock;
        bCPoint m_Size;
        bCRect  m_Expected;
    };
    // Created in this order; the last one is placed first.
    SChild const aChildren[] = {
        {eEDock_Fill, bCPoint(5, 5), bCRect(50, 20, 370, 270)},
        {eEDock_None, bCPoint(7, 9), bCRect(0, 0, 7, 9)},
        {eEDock_Bottom, bCPoint(10, 30), bCRect(50, 270, 370, 300)},
        {eEDock_Right, bCPoint(30, 10), bCRect(370, 20, 400, 300)},
        {eEDock_Top, bCPoint(10, 20), bCRect(50, 0, 400, 20)},
        {eEDock_Left, bCPoint(50, 10), bCRect(0, 0, 50, 300)},
    };
    eCGuiWindow2 * apWindows[6] = {};
    for (TSI32 i = 0; i < 6; ++i)
    {
        apWindows[i] = new eCGuiPanel2;
        ASSERT_TRUE(apWindows[i]->Create(pParent, bCPoint(0, 0), ""));
        apWindows[i]->SetSize(aChildren[i].m_Size);
        apWindows[i]->SetDock(aChildren[i].m_enuDock);
    }
    pParent->PerformLayout();
    for (TSI32 i = 0; i < 6; ++i)
    {
        bCRect const Rect = Placed(*apWindows[i], *pParent);
        EXPECT_EQ(Rect.GetTopLeft(), aChildren[i].m_Expected.GetTopLeft()) << i;
        EXPECT_EQ(Rect.GetBottomRight(), aChildren[i].m_Expected.GetBottomRight()) << i;
    }

    // Ending the parent ends the children's windows; their objects stay
    // until released and then do nothing.
    pParent->ReleaseReference();
    for (eCGuiWindow2 * pWindow : apWindows)
    {
        EXPECT_FALSE(pWindow->IsWindow());
        EXPECT_EQ(pWindow->GetSize(), bCPoint(0, 0));
        pWindow->PerformLayout();
        pWindow->ReleaseReference();
    }
}

TEST_F(GuiWindow, AWindowIsMadeOnceAndItsDockIsAProperty)
{
    eCGuiStatic2 * pStatic = new eCGuiStatic2;
    EXPECT_EQ(pStatic->GetDock(), eEDock_None);
    ASSERT_TRUE(pStatic->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(3, 4), "Label"));
    EXPECT_FALSE(pStatic->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(0, 0), "Again"));
    EXPECT_EQ(eCGuiWindow2::FromHandle(pStatic->GetHandle()), pStatic);
    EXPECT_EQ(pStatic->GetPosition(), bCPoint(3, 4));
    pStatic->SetVisible(TSFalse);
    EXPECT_FALSE(pStatic->IsVisible());
    // The font is asked of the device by its name; a device without it
    // leaves the default font, and the name is kept.
    pStatic->SetFont("fnt_small_shadow");
    EXPECT_EQ(pStatic->GetFontName(), bCString("fnt_small_shadow"));
    EXPECT_EQ(pStatic->GetFont(), nullptr);
    EXPECT_NE(eCGuiWindow2::GetThisType().FindPropertyTemplate("Dock"), nullptr);
    pStatic->Destroy();
    EXPECT_FALSE(pStatic->IsWindow());
    EXPECT_EQ(eCGuiWindow2::FromHandle(nullptr), nullptr);
    pStatic->ReleaseReference();
}

TEST_F(GuiWindow, TheGuiModuleTakesInputOnlyWhileItIsEnabled)
{
    eCGuiModule2  Module;
    eCGuiFrame2 * pFrame = new eCGuiFrame2;
    ASSERT_TRUE(pFrame->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(0, 0), "Frame"));
    pFrame->SetSize(bCPoint(200, 200));
    LPARAM const lPoint = (50 << 16) | 50;
    EXPECT_FALSE(Module.PreHandleMessage(WM_LBUTTONDOWN, 1, lPoint));
    Module.EnableInput(true);
    EXPECT_TRUE(Module.PreHandleMessage(WM_LBUTTONDOWN, 1, lPoint));
    EXPECT_TRUE(Module.PreHandleMessage(WM_LBUTTONUP, 0, lPoint));
    // Only input goes to the GUI.
    EXPECT_FALSE(Module.PreHandleMessage(WM_SIZE, 0, lPoint));
    EXPECT_FALSE(Module.DoHandleMessage(WM_LBUTTONDOWN, 1, lPoint));
    Module.EnableInput(false);
    EXPECT_FALSE(Module.PreHandleMessage(WM_LBUTTONDOWN, 1, lPoint));
    pFrame->ReleaseReference();
}
