/*
 * Builds small window trees on the GUI module and checks where docking, anchoring and auto size
 * leave the children, when a layout runs, and which messages its moves send. The tests are mostly
 * tables: a case gives the setup and the expected rectangles, and a loop builds a new parent with
 * children, changes something, lays out and compares. The first fixture makes the windows and
 * holds a reference to them until teardown; a second one derives from it and adds a ready tree
 * whose parent lays out only on request. Panel classes between the tests override the message or
 * notification hooks to count, log or disturb a layout while it runs. Expected places are in the
 * parent's client coordinates, and the order of making decides the order of docking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "tests/winframe/ts_guitesting.h"
#include "winframe/ts_gui.h"
#include "winframe/ts_wnd.h"

namespace
{
    // Windows laid out on the GUI module with a recording device; children
    // are sent to the back as they are made, so child order (front to back)
    // is the order of making, as documents leave it.
    class GuiWindowLayout : public CWinframeGuiTest
    {
    protected:
        // Parents are pushed before the children made in them, so walking the list backwards gives
        // up children first. The base fixture is torn down last, after the windows have been
        // released.
        void TearDown() override
        {
            for (auto It = m_arrWindows.rbegin(); It != m_arrWindows.rend(); ++It)
                (*It)->ReleaseReference();
            m_arrWindows.clear();
            CWinframeGuiTest::TearDown();
        }

        // Makes a top-level window at (0, 0), a plain panel unless the caller passes another kind.
        // The fixture takes over the reference of a window passed in, so the caller must not
        // release it.
        eCGuiWindow2 * MakeParent(bCPoint const & a_Size, eCGuiWindow2 * a_pWindow = nullptr)
        {
            eCGuiWindow2 * pParent = a_pWindow ? a_pWindow : new eCGuiPanel2;
            // Pushed before Create, so that a window whose creation fails is still released in
            // TearDown.
            m_arrWindows.push_back(pParent);
            // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used
            // in a function that returns one.
            EXPECT_TRUE(pParent->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(0, 0), "Parent"));
            pParent->SetSize(a_Size);
            return pParent;
        }

        // a_Rect is in the parent's client coordinates. The move at the end also makes the child
        // record its anchor distances, so a child comes back with values that fit a_Rect and the
        // parent's size at that moment.
        eCGuiWindow2 * MakeChild(eCGuiWindow2 * a_pParent, bCRect const & a_Rect)
        {
            eCGuiWindow2 * pChild = new eCGuiPanel2;
            m_arrWindows.push_back(pChild);
            EXPECT_TRUE(pChild->Create(a_pParent, bCPoint(0, 0), ""));
            pChild->GetWnd()->SendToBack();
            pChild->GetWnd()->MoveWindow(a_Rect.GetLeft(), a_Rect.GetTop(), a_Rect.GetWidth(), a_Rect.GetHeight());
            return pChild;
        }

        // The child's rectangle in its parent's client area, as the GUI
        // module has it.
        static bCRect Placed(eCGuiWindow2 const & a_Window)
        {
            // The module gives the rectangle in screen coordinates; the parent's window turns it
            // into client coordinates. The window must therefore exist and have a parent: callers
            // check IsWindow first where a handler may have ended it.
            bCRect Rect;
            a_Window.GetWnd()->GetWindowRect(Rect);
            a_Window.GetWnd()->GetParent()->ScreenToClient(Rect);
            return Rect;
        }

        // Holds one reference for each entry, released in TearDown. Only windows made with new
        // belong here; one on the stack, or one a test releases itself, must stay out.
        std::vector<eCGuiWindow2 *> m_arrWindows;
    };

    // Compares the two corners separately, so that a failure shows whether the near edges, the far
    // edges or both are off.
    void ExpectRect(bCRect const & a_Actual, bCRect const & a_Expected, char const * a_pcWhat)
    {
        EXPECT_EQ(a_Actual.GetTopLeft(), a_Expected.GetTopLeft()) << a_pcWhat;
        EXPECT_EQ(a_Actual.GetBottomRight(), a_Expected.GetBottomRight()) << a_pcWhat;
    }
} // namespace

TEST_F(GuiWindowLayout, PixelAnchorsKeepFollowStretchOrCentreAsTheParentChanges)
{
    struct SCase
    {
        char const * m_pcWhat;
        TSBool       m_bLeft, m_bRight, m_bTop, m_bBottom;
        bCPoint      m_Growth;
        // With 20 on the left and 140 on the right, growing by 40 with both sides anchored puts
        // the right edge at 240 - 140 = 100. Without an anchor on an axis the child moves by half
        // the change, cut towards zero: 41 gives 20, so left is 40; -41 gives -20, so left is 0;
        // -31 gives -15, so top is 10 - 15 = -5.
        bCRect       m_Expected;
    };
    // A child at (20, 10) of 40 x 30 in a parent of 200 x 100.
    SCase const aCases[] = {
        {"left only", TSTrue, TSFalse, TSTrue, TSFalse, bCPoint(40, 0), bCRect(20, 10, 60, 40)},
        {"left and right", TSTrue, TSTrue, TSTrue, TSFalse, bCPoint(40, 0), bCRect(20, 10, 100, 40)},
        {"right only", TSFalse, TSTrue, TSTrue, TSFalse, bCPoint(40, 0), bCRect(60, 10, 100, 40)},
        {"no horizontal anchor, odd growth", TSFalse, TSFalse, TSTrue, TSFalse, bCPoint(41, 0), bCRect(40, 10, 80, 40)},
        {"no horizontal anchor, odd shrink", TSFalse, TSFalse, TSTrue, TSFalse, bCPoint(-41, 0), bCRect(0, 10, 40, 40)},
        {"top and bottom", TSTrue, TSFalse, TSTrue, TSTrue, bCPoint(0, 25), bCRect(20, 10, 60, 65)},
        {"bottom only", TSTrue, TSFalse, TSFalse, TSTrue, bCPoint(0, 25), bCRect(20, 35, 60, 65)},
        {"no vertical anchor, shrink", TSTrue, TSFalse, TSFalse, TSFalse, bCPoint(0, -31), bCRect(20, -5, 60, 25)},
        {"unchanged parent", TSFalse, TSTrue, TSFalse, TSTrue, bCPoint(0, 0), bCRect(20, 10, 60, 40)},
    };
    for (SCase const & Case : aCases)
    {
        // A new pair for each case, since a layout records new distances and would carry one
        // case's result into the next.
        eCGuiWindow2 * pParent = MakeParent(bCPoint(200, 100));
        eCGuiWindow2 * pChild  = MakeChild(pParent, bCRect(20, 10, 60, 40));
        pChild->SetAnchorLeft(Case.m_bLeft);
        pChild->SetAnchorRight(Case.m_bRight);
        pChild->SetAnchorTop(Case.m_bTop);
        pChild->SetAnchorBottom(Case.m_bBottom);
        // The move recorded the distances to the client edges.
        EXPECT_EQ(pChild->GetAnchorValueLeft(), 20.0f) << Case.m_pcWhat;
        // The right distance runs from the child's right edge to the client's, 200 - 60 = 140, and
        // the bottom one is 100 - 40 = 60. All four are recorded whichever sides are anchored, as
        // the expectations are the same for every case.
        EXPECT_EQ(pChild->GetAnchorValueRight(), 140.0f) << Case.m_pcWhat;
        EXPECT_EQ(pChild->GetAnchorValueTop(), 10.0f) << Case.m_pcWhat;
        EXPECT_EQ(pChild->GetAnchorValueBottom(), 60.0f) << Case.m_pcWhat;
        // A panel already lays out on its own size message, so the explicit call after this is a
        // second layout at the same size. It must leave the child alone and not apply the growth
        // twice.
        pParent->SetSize(bCPoint(200 + Case.m_Growth.GetX(), 100 + Case.m_Growth.GetY()));
        pParent->PerformLayout();
        bCRect const Rect = Placed(*pChild);
        ExpectRect(Rect, Case.m_Expected, Case.m_pcWhat);
        EXPECT_EQ(pChild->GetLayoutState(), eELayoutState_Idle) << Case.m_pcWhat;
        // The distances are recorded again for the new place.
        TSI32 const iClientWidth = pParent->GetClientRect().GetWidth();
        // For "left only" the client is now 240 wide and the child still ends at 60, so the right
        // distance becomes 180 where it was 140.
        EXPECT_EQ(pChild->GetAnchorValueLeft(), static_cast<TSF32>(Rect.GetLeft())) << Case.m_pcWhat;
        EXPECT_EQ(pChild->GetAnchorValueRight(), static_cast<TSF32>(iClientWidth - Rect.GetRight())) << Case.m_pcWhat;
    }
}

TEST_F(GuiWindowLayout, RelativeAnchorsScaleWithTheParentAndAnAxisWithoutAnchorsStays)
{
    struct SCase
    {
        char const * m_pcWhat;
        TSBool       m_bLeft, m_bRight;
        // The fractions are 0.25 on both sides, so at 800 the left edge goes to 200 and the right
        // one to 600. With one side anchored the width of 200 stays and the other edge follows:
        // 200 to 400, or 400 to 600. Without a horizontal anchor nothing is scaled and the child
        // stays at 100 to 300.
        bCRect       m_Expected;
    };
    // A child spanning 100..300 of a 400-wide parent, which grows to 800.
    SCase const aCases[] = {
        {"left and right", TSTrue, TSTrue, bCRect(200, 10, 600, 30)},
        {"left only", TSTrue, TSFalse, bCRect(200, 10, 400, 30)},
        {"right only", TSFalse, TSTrue, bCRect(400, 10, 600, 30)},
        {"no horizontal anchor", TSFalse, TSFalse, bCRect(100, 10, 300, 30)},
    };
    for (SCase const & Case : aCases)
    {
        eCGuiWindow2 * pParent = MakeParent(bCPoint(400, 100));
        eCGuiWindow2 * pChild  = MakeChild(pParent, bCRect(100, 10, 300, 30));
        pChild->SetAnchorLeft(Case.m_bLeft);
        pChild->SetAnchorRight(Case.m_bRight);
        // Changing the mode records the anchors again in the new unit, from pixels to fractions of
        // the client size: 100 / 400 = 0.25 on the left and (400 - 300) / 400 = 0.25 on the right.
        // Vertically it is 10 / 100 and (100 - 30) / 100.
        pChild->SetAnchorMode(eEAnchorMode_Relative);
        EXPECT_EQ(pChild->GetAnchorValueLeft(), 0.25f) << Case.m_pcWhat;
        EXPECT_EQ(pChild->GetAnchorValueRight(), 0.25f) << Case.m_pcWhat;
        EXPECT_EQ(pChild->GetAnchorValueTop(), 0.1f) << Case.m_pcWhat;
        EXPECT_EQ(pChild->GetAnchorValueBottom(), 0.7f) << Case.m_pcWhat;
        // Only the width doubles. The height stays 100, so the top fraction of 0.1 gives 10 again
        // and the child's vertical place is the same in the four cases.
        pParent->SetSize(bCPoint(800, 100));
        pParent->PerformLayout();
        ExpectRect(Placed(*pChild), Case.m_Expected, Case.m_pcWhat);
        // The fractions are kept, not recorded again from the new place.
        EXPECT_EQ(pChild->GetAnchorValueRight(), 0.25f) << Case.m_pcWhat;
    }
}

TEST_F(GuiWindowLayout, ARelativeChildOfAParentWithoutWidthKeepsThatAxis)
{
    eCGuiWindow2 * pParent = MakeParent(bCPoint(0, 100));
    // The test rests on a client area that really has no width. A window kind with a different
    // client size would make the zeros below meaningless, so the test stops here in that case.
    ASSERT_EQ(pParent->GetClientRect().GetWidth(), 0);
    eCGuiWindow2 * pChild = MakeChild(pParent, bCRect(10, 20, 50, 60));
    // Together with the left and top anchors a new window starts with, this anchors the child on
    // its four sides, so both axes would stretch if they could be scaled.
    pChild->SetAnchorRight(TSTrue);
    pChild->SetAnchorBottom(TSTrue);
    pChild->SetAnchorMode(eEAnchorMode_Relative);
    // A fraction of a width of zero has no meaning, so both horizontal values are recorded as 0
    // and there is no division by zero. The vertical axis is recorded as usual: 20 / 100 = 0.2 and
    // (100 - 60) / 100 = 0.4.
    EXPECT_EQ(pChild->GetAnchorValueLeft(), 0.0f);
    EXPECT_EQ(pChild->GetAnchorValueRight(), 0.0f);
    EXPECT_EQ(pChild->GetAnchorValueTop(), 0.2f);
    EXPECT_EQ(pChild->GetAnchorValueBottom(), 0.4f);
    pParent->PerformLayout();
    // If the recorded zeros were applied, the child would collapse to the parent's empty width; it
    // has to keep 10 to 50.
    ExpectRect(Placed(*pChild), bCRect(10, 20, 50, 60), "no width");
    // The height still scales.
    pParent->SetSize(bCPoint(0, 200));
    pParent->PerformLayout();
    // The top is 0.2 * 200 = 40 and the bottom edge 200 - 0.4 * 200 = 120, while the horizontal
    // place is still the one given by the move.
    ExpectRect(Placed(*pChild), bCRect(10, 40, 50, 120), "height doubled");
}

TEST_F(GuiWindowLayout, AWindowWithoutWindowOrModeRecordsNoDistances)
{
    eCGuiWindow2 * pParent = MakeParent(bCPoint(200, 100));
    eCGuiWindow2 * pChild  = MakeChild(pParent, bCRect(20, 10, 60, 40));
    ASSERT_EQ(pChild->GetAnchorValueRight(), 140.0f);
    // 7 stands for a mode the layout does not know. Setting it records again, and for such a mode
    // the values become 0, replacing the 20 and 140 that the move had left.
    pChild->SetAnchorMode(static_cast<eEAnchorMode>(7));
    EXPECT_EQ(pChild->GetAnchorValueLeft(), 0.0f);
    EXPECT_EQ(pChild->GetAnchorValueRight(), 0.0f);
    // An unknown mode is not anchored at all.
    pParent->SetSize(bCPoint(300, 100));
    // The right anchor is set so that there is something a known mode would act on: the parent has
    // grown by 100, yet the child must not follow.
    pChild->SetAnchorRight(TSTrue);
    pParent->PerformLayout();
    ExpectRect(Placed(*pChild), bCRect(20, 10, 60, 40), "unknown mode");

    // Back in the default mode the distances are there again; once the
    // window has ended they are cleared.
    pChild->SetAnchorMode(eEAnchorMode_Default);
    EXPECT_EQ(pChild->GetAnchorValueTop(), 10.0f);
    // Destroy ends the window but not the object, whose reference is still in m_arrWindows. That
    // is why the next two calls are allowed: both have to cope with an object that has no window,
    // and UpdateAnchors then leaves the distances at 0.
    pChild->Destroy();
    pChild->UpdateAnchors();
    pChild->PerformLayout();
    EXPECT_EQ(pChild->GetAnchorValueTop(), 0.0f);
    EXPECT_EQ(pChild->GetAnchorValueRight(), 0.0f);
}

TEST_F(GuiWindowLayout, DockingPlacesTheSidesFirstThenTheFillersOverVisibleChildren)
{
    struct SChild
    {
        eEDock  m_enuDock;
        bCPoint m_Size;
        TSBool  m_bVisible;
        // The sides take their strips in child order: left gets 0 to 50 over the full height, top
        // the 30 rows right of it, right 150 to 200 below the top, bottom 50 to 150 in the last 30
        // rows. Both fillers get the same remainder, (50, 30) to (150, 70), and lie over each
        // other. The hidden child takes no strip and is not moved, and an unknown dock value
        // counts as none.
        bCRect  m_Expected;
    };
    // In child order, in a client area of 200 x 100. The fillers come first
    // here, and still take what the sides leave.
    SChild const aChildren[] = {
        {eEDock_Fill, bCPoint(5, 5), TSTrue, bCRect(50, 30, 150, 70)},
        {eEDock_Left, bCPoint(50, 10), TSTrue, bCRect(0, 0, 50, 100)},
        {eEDock_Right, bCPoint(30, 10), TSFalse, bCRect(0, 0, 30, 10)},
        {eEDock_Top, bCPoint(10, 30), TSTrue, bCRect(50, 0, 200, 30)},
        {eEDock_Right, bCPoint(50, 10), TSTrue, bCRect(150, 30, 200, 100)},
        {eEDock_None, bCPoint(7, 9), TSTrue, bCRect(0, 0, 7, 9)},
        {eEDock_Bottom, bCPoint(10, 30), TSTrue, bCRect(50, 70, 150, 100)},
        {eEDock_Fill, bCPoint(9, 9), TSTrue, bCRect(50, 30, 150, 70)},
        {static_cast<eEDock>(9), bCPoint(8, 8), TSTrue, bCRect(0, 0, 8, 8)},
    };
    eCGuiWindow2 *              pParent = MakeParent(bCPoint(200, 100));
    std::vector<eCGuiWindow2 *> arrChildren;
    for (SChild const & Child : aChildren)
    {
        eCGuiWindow2 * pChild = MakeChild(pParent, bCRect(bCPoint(0, 0), Child.m_Size));
        // Visibility comes before the dock. Docked while still visible, the hidden child would be
        // placed at the right edge by the layout SetDock causes, and would not be left at (0, 0)
        // as expected.
        pChild->SetVisible(Child.m_bVisible);
        // Each change lays the parent out; the last layout decides.
        pChild->SetDock(Child.m_enuDock);
        arrChildren.push_back(pChild);
    }
    // Changes made for later children have laid out earlier ones several times by now. A side
    // keeps its own thickness through this, so the last layout gives the same result as a single
    // one would.
    pParent->PerformLayout();
    for (std::size_t i = 0; i < arrChildren.size(); ++i)
    {
        std::string const strWhat = "child " + std::to_string(i);
        ExpectRect(Placed(*arrChildren[i]), aChildren[i].m_Expected, strWhat.c_str());
        EXPECT_EQ(arrChildren[i]->GetLayoutState(), eELayoutState_Idle) << strWhat;
    }
}

TEST_F(GuiWindowLayout, AutoSizeTakesTheChildrensExtentPlusTheNonClientPart)
{
    struct SChild
    {
        eEDock m_enuDock;
        bCRect m_Rect;
        TSBool m_bVisible;
    };
    struct SCase
    {
        char const *        m_pcWhat;
        std::vector<SChild> m_arrChildren;
        // An undocked child counts up to its far corner: right edge 110 and bottom edge 60 give
        // 110 x 60. For a top child and a filler the heights add up, 15 + 20 = 35, and the width
        // is the filler's 30. A left child 40 wide does not widen the parent here, because the
        // undocked child already reaches 110.
        bCPoint             m_ClientExtent; // without the non-client part
    };
    SCase const aCases[] = {
        {"undocked only",
         {{eEDock_None, bCRect(10, 10, 110, 30), TSTrue}, {eEDock_None, bCRect(10, 40, 110, 60), TSTrue}},
         bCPoint(110, 60)},
        {"an invisible child is not counted",
         {{eEDock_None, bCRect(10, 10, 110, 30), TSTrue}, {eEDock_None, bCRect(0, 0, 500, 500), TSFalse}},
         bCPoint(110, 30)},
        // The docked child adds its width and is then placed at the left.
        {"docked left and undocked",
         {{eEDock_Left, bCRect(0, 0, 40, 10), TSTrue}, {eEDock_None, bCRect(10, 40, 110, 60), TSTrue}},
         bCPoint(110, 60)},
        {"docked top and fill",
         {{eEDock_Top, bCRect(0, 0, 10, 15), TSTrue}, {eEDock_Fill, bCRect(0, 0, 30, 20), TSTrue}},
         bCPoint(30, 35)},
    };
    for (SCase const & Case : aCases)
    {
        // A frame, unlike the plain panel used elsewhere, so that the window can be larger than
        // its client area and the difference has to be added.
        eCGuiWindow2 * pParent = MakeParent(bCPoint(300, 250), new eCGuiFrame2);
        bCRect         Window;
        pParent->GetWnd()->GetWindowRect(Window);
        // Measured on the window itself, so the expectation holds for whatever border sizes the
        // frame has. It is taken before the resize and used after it, as this part does not depend
        // on the window's size.
        bCPoint const NonClient = Window.GetMagnitude() - pParent->GetClientRect().GetMagnitude();
        for (SChild const & Child : Case.m_arrChildren)
        {
            eCGuiWindow2 * pChild = MakeChild(pParent, Child.m_Rect);
            pChild->SetVisible(Child.m_bVisible);
            pChild->SetDock(Child.m_enuDock);
            // Setting Dock docked the child; put it back where the case has it.
            pChild->GetWnd()->MoveWindow(Child.m_Rect.GetLeft(), Child.m_Rect.GetTop(), Child.m_Rect.GetWidth(),
                                         Child.m_Rect.GetHeight());
        }
        // Called directly, with AutoSize not set on the parent: the property decides whether a
        // layout resizes the window, not whether this method works.
        pParent->SizeToChildren();
        pParent->GetWnd()->GetWindowRect(Window);
        EXPECT_EQ(Window.GetMagnitude(), Case.m_ClientExtent + NonClient) << Case.m_pcWhat;
        // Auto size changes the extent only; the window's top left corner stays where MakeParent
        // put it.
        EXPECT_EQ(Window.GetTopLeft(), bCPoint(0, 0)) << Case.m_pcWhat;
    }
}

// Without a visible child there is no extent to take. The window then keeps its size and does not
// shrink to its non-client part.
TEST_F(GuiWindowLayout, AutoSizeWithoutVisibleChildrenKeepsTheWindowSize)
{
    eCGuiWindow2 * pParent = MakeParent(bCPoint(300, 250), new eCGuiFrame2);
    MakeChild(pParent, bCRect(10, 10, 60, 60))->SetVisible(TSFalse);
    pParent->SetAutoSize(TSTrue);
    pParent->PerformLayout();
    EXPECT_EQ(pParent->GetSize(), bCPoint(300, 250));
}

TEST_F(GuiWindowLayout, PerformLayoutRunsAutoSizeThenAnchorsThenDocksAndNothingWhileLoading)
{
    eCGuiWindow2 * pParent = MakeParent(bCPoint(200, 100));
    eCGuiWindow2 * pFill   = MakeChild(pParent, bCRect(0, 0, 10, 10));
    eCGuiWindow2 * pLoose  = MakeChild(pParent, bCRect(20, 20, 60, 40));
    pFill->SetDock(eEDock_Fill);
    ExpectRect(Placed(*pFill), bCRect(0, 0, 200, 100), "fill once its Dock is set");
    // Undoes the docking that SetDock just caused. The filler must be away from its docked place
    // for the checks below to tell whether a layout ran, and its 10 x 10 is also what auto size
    // will count.
    pFill->GetWnd()->MoveWindow(0, 0, 10, 10);
    // Setting AutoSize does not lay out by itself: the checks during loading still find the parent
    // at 200 x 100 and the filler at 10 x 10.
    pParent->SetAutoSize(TSTrue);

    // While the state is Load a layout returns without doing any of its steps, so neither the
    // parent's size nor the docked child changes.
    pParent->SetLayoutState(eELayoutState_Load);
    pParent->PerformLayout();
    ExpectRect(Placed(*pFill), bCRect(0, 0, 10, 10), "fill while loading");
    EXPECT_EQ(pParent->GetSize(), bCPoint(200, 100));

    pParent->SetLayoutState(eELayoutState_Idle);
    pParent->PerformLayout();
    // Auto size first: the filler's 10 x 10, then the loose child's extent
    // to (60, 40). Anchoring keeps the loose child at the left and top and
    // records its new distances; the filler then takes the client area.
    EXPECT_EQ(pParent->GetSize(), bCPoint(60, 40));
    ExpectRect(Placed(*pLoose), bCRect(20, 20, 60, 40), "anchored left and top");
    // The parent was shrunk to end exactly at the loose child's far corner, so its distances are
    // 60 - 60 and 40 - 40. The move recorded 140 and 60 before, so zeros mean they were taken
    // again after the parent's resize.
    EXPECT_EQ(pLoose->GetAnchorValueRight(), 0.0f);
    EXPECT_EQ(pLoose->GetAnchorValueBottom(), 0.0f);
    ExpectRect(Placed(*pFill), bCRect(0, 0, 60, 40), "fill");
}

TEST_F(GuiWindowLayout, NewWindowsAreAnchoredLeftAndTopInTheDefaultMode)
{
    // Made by the type's factory, the way an object is made from its type alone. The test owns the
    // reference and releases it below, so the object is not put into m_arrWindows. No window is
    // created: the defaults must hold before Create.
    bCObjectBase * pObject = eCGuiPanel2::GetThisType().GetFactory()();
    ASSERT_NE(pObject, nullptr);
    eCGuiWindow2 * pWindow = static_cast<eCGuiWindow2 *>(pObject);
    EXPECT_TRUE(pWindow->GetAnchorLeft());
    EXPECT_TRUE(pWindow->GetAnchorTop());
    EXPECT_FALSE(pWindow->GetAnchorRight());
    EXPECT_FALSE(pWindow->GetAnchorBottom());
    EXPECT_FALSE(pWindow->GetAutoSize());
    EXPECT_EQ(pWindow->GetAnchorMode(), eEAnchorMode_Default);
    EXPECT_EQ(pWindow->GetDock(), eEDock_None);
    EXPECT_EQ(pWindow->GetLayoutState(), eELayoutState_Idle);
    pWindow->ReleaseReference();

    struct SRow
    {
        char const * m_pcName;
        char const * m_pcCategory;
    };
    // Listed in the order in which the type must hold these templates. Other templates may stand
    // between them, since only the order of the indices is compared.
    SRow const aRows[] = {
        {"Dock", "Layout"},        {"AutoSize", "Layout"},  {"AnchorMode", "Layout"},   {"AnchorLeft", "Layout"},
        {"AnchorRight", "Layout"}, {"AnchorTop", "Layout"}, {"AnchorBottom", "Layout"},
    };
    bCPropertyObjectTypeBase const & Type  = eCGuiWindow2::GetThisType();
    // Starts below the first possible index, so that a template at 0 passes. After that each index
    // must be strictly greater than the one before, which also rules out the same template being
    // found twice.
    TSI32                            iLast = -1;
    for (SRow const & Row : aRows)
    {
        bCPropertyTypeBase const * pTemplate = Type.FindPropertyTemplate(Row.m_pcName);
        ASSERT_NE(pTemplate, nullptr) << Row.m_pcName;
        EXPECT_EQ(pTemplate->GetPropertyCategory(), bCString(Row.m_pcCategory)) << Row.m_pcName;
        EXPECT_EQ(pTemplate->GetPropertyDescription(), bCString()) << Row.m_pcName;
        TSI32 const iIndex = Type.GetPropertyTemplateIndex(*pTemplate);
        EXPECT_GT(iIndex, iLast) << Row.m_pcName;
        iLast = iIndex;
    }
}

namespace
{
    // Writes down the notifications around a property change and passes them on to the panel, so
    // that the change itself goes on as usual.
    class CNotifiedPanel : public eCGuiPanel2
    {
    public:
        TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            // The entry is written before the call goes on, so anything the base class sets off in
            // turn is listed after it. The suffix separates values read from a stream from values
            // set in code.
            m_arrCalls.push_back(std::string("enter ") + a_pcName + (a_bFromStream ? " stream" : ""));
            return eCGuiPanel2::OnNotifyPropertyValueChangedEnterEx(a_pcName, a_bFromStream);
        }
        TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            m_arrCalls.push_back(std::string("exit ") + a_pcName + (a_bFromStream ? " stream" : ""));
            return eCGuiPanel2::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
        }
        std::vector<std::string> m_arrCalls;
    };
} // namespace

TEST_F(GuiWindowLayout, LayoutSettersNotifyEvenWithoutChange)
{
    // On the stack, so it is not added to m_arrWindows, where TearDown would release it. It has no
    // window either: the setters have to work without one.
    CNotifiedPanel Window;
    // Each setter is given the value a new window already has, so a setter that returned early on
    // equal values would leave its pair out of the list.
    Window.SetDock(eEDock_None);
    Window.SetAutoSize(TSFalse);
    Window.SetAnchorLeft(TSTrue);
    Window.SetAnchorRight(TSFalse);
    Window.SetAnchorTop(TSTrue);
    Window.SetAnchorBottom(TSFalse);
    Window.SetAnchorMode(eEAnchorMode_Default);
    // Enter and exit must come in pairs without nesting, and without the stream suffix, as the
    // values are set from code.
    EXPECT_EQ(Window.m_arrCalls,
              (std::vector<std::string>{"enter Dock", "exit Dock", "enter AutoSize", "exit AutoSize",
                                        "enter AnchorLeft", "exit AnchorLeft", "enter AnchorRight", "exit AnchorRight",
                                        "enter AnchorTop", "exit AnchorTop", "enter AnchorBottom", "exit AnchorBottom",
                                        "enter AnchorMode", "exit AnchorMode"}));
}

TEST_F(GuiWindowLayout, ADockReadFromADocumentDoesNotLayTheParentOut)
{
    eCGuiWindow2 *  pParent = MakeParent(bCPoint(200, 100));
    // Made by hand and not through MakeChild, because Deserialize has to create the window from
    // the node's attributes. The test keeps its own reference and gives it up at the end.
    eCGuiPanel2 *   pChild  = new eCGuiPanel2;
    bCXMLParserNode Node;
    Node.SetTag(bCString("Window"));
    Node.SetAttribute(bCString("ClassName"), bCString("eCGuiPanel2"));
    Node.SetAttribute(bCString("Position"), bCString("5; 5"));
    Node.SetAttribute(bCString("Size"), bCString("20; 20"));
    Node.SetAttribute(bCString("Dock"), bCString("eEDock_Fill"));
    // The node asks for Fill, but the child stays at its written place, 5 + 20 = 25 on both axes.
    // A layout here would already have stretched it over the whole 200 x 100.
    EXPECT_TRUE(pChild->Deserialize(&Node, pParent));
    EXPECT_EQ(pChild->GetDock(), eEDock_Fill);
    ExpectRect(Placed(*pChild), bCRect(5, 5, 25, 25), "read");
    // The same value set from code lays the parent out.
    pChild->SetDock(eEDock_Fill);
    ExpectRect(Placed(*pChild), bCRect(0, 0, 200, 100), "set");
    // The parent holds the child from now on.
    pChild->ReleaseReference();
}

namespace
{
    // A panel that counts the question the module asks before each of its
    // moves; its kind says whether it answers that question itself.
    class CMoveAskedPanel : public eCGuiPanel2
    {
    public:
        explicit CMoveAskedPanel(TSBool a_bHandles) : m_bHandles(a_bHandles) {}
        // Tells the layout whether this kind wants the question. The panel counts it either way,
        // so a count of zero with TSFalse means that the message was not sent, not merely that it
        // was ignored.
        TSBool HandlesPositionChanging() const override { return m_bHandles; }
        // Counts and passes the message on unanswered, so the moves end where they would without
        // the counter.
        TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override
        {
            if (a_u32Message == WM_WINDOWPOSCHANGING)
                ++m_iAsked;
            return eCGuiPanel2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
        }
        // Runs on until a test sets it back to 0; the expected counts in the tests are therefore
        // totals and not differences.
        TSI32 m_iAsked = 0;

    private:
        TSBool const m_bHandles;
    };

    // Another procedure in front of the window's own: it hears everything.
    class CForwardingMsgProc : public IRKGuiMsgProc2
    {
    public:
        // Keeps a plain pointer and takes no reference. The next procedure must outlive this
        // object, and a window must be given its own procedure back before this object goes out of
        // scope.
        explicit CForwardingMsgProc(IRKGuiMsgProc2 * a_pNext) : m_pNext(a_pNext) {}
        LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override
        {
            return m_pNext->MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
        }

    private:
        IRKGuiMsgProc2 * m_pNext;
    };
} // namespace

TEST_F(GuiWindowLayout, ADockedWindowThatStaysIsAskedBeforeItsMoveOnlyWhereSomethingHearsTheQuestion)
{
    struct SCase
    {
        char const * m_pcWhat;
        TSBool       m_bHandles;
        TSBool       m_bOtherProc;
        // Questions after docking in place, after the parent grows (the
        // child follows) and after a layout in place. A move that changes
        // the rectangle leaves the question out as well where nothing but
        // the default would hear it.
        TSI32 m_aiAsked[3];
    };
    SCase const aCases[] = {
        {"a kind that leaves the question to the default", TSFalse, TSFalse, {0, 0, 0}},
        {"a kind that answers the question", TSTrue, TSFalse, {1, 2, 3}},
        {"another procedure in front", TSFalse, TSTrue, {1, 2, 3}},
    };
    for (SCase const & Case : aCases)
    {
        eCGuiWindow2 *    pParent = MakeParent(bCPoint(200, 100));
        CMoveAskedPanel * pChild  = new CMoveAskedPanel(Case.m_bHandles);
        m_arrWindows.push_back(pChild);
        ASSERT_TRUE(pChild->Create(pParent, bCPoint(0, 0), ""));
        // Already the place that docking to the left gives, 50 wide and 100 high, so that the
        // first step is a docking that moves nothing.
        pChild->GetWnd()->MoveWindow(0, 0, 50, 100);
        IRKGuiWnd2 * const pHandle = pChild->GetWnd()->GetSafeHandle();
        CForwardingMsgProc Forward(pChild);
        if (Case.m_bOtherProc)
            pHandle->SetMsgProc(&Forward);
        // Creating and placing the child may have asked already; the table counts from here.
        pChild->m_iAsked = 0;
        pChild->SetDock(eEDock_Left);
        EXPECT_EQ(pChild->m_iAsked, Case.m_aiAsked[0]) << Case.m_pcWhat;
        // The panel lays its children out on its own size message, so the count is read right
        // after this and before the explicit layout adds its own.
        pParent->SetSize(bCPoint(200, 120));
        EXPECT_EQ(pChild->m_iAsked, Case.m_aiAsked[1]) << Case.m_pcWhat;
        pParent->PerformLayout();
        EXPECT_EQ(pChild->m_iAsked, Case.m_aiAsked[2]) << Case.m_pcWhat;
        ExpectRect(Placed(*pChild), bCRect(0, 0, 50, 120), Case.m_pcWhat);
        // Forward ends with this turn of the loop, but the window lives until TearDown, so the
        // window's own procedure has to be back in place by then.
        if (Case.m_bOtherProc)
            pHandle->SetMsgProc(pChild);
    }
}

namespace
{
    // A panel that writes down the moved and sized messages it gets.
    class CMoveSizeLogPanel : public eCGuiPanel2
    {
    public:
        // Writes the message down before passing it on; the panel still handles it and records its
        // anchors.
        TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override
        {
            if (a_u32Message == WM_MOVE || a_u32Message == WM_SIZE)
                m_arrSeen.push_back(a_u32Message);
            return eCGuiPanel2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
        }
        std::vector<TSU32> m_arrSeen;
    };
} // namespace

TEST_F(GuiWindowLayout, ALayoutsMovesRecordEveryChildsAnchorsAndReachEveryHandlerOfTheMovedAndSizedMessages)
{
    eCGuiWindow2 * pParent = MakeParent(bCPoint(200, 100));
    // The entries are made inside the braced list, which is evaluated from left to right, so the
    // children made there follow each other in the listed order. The logging panel exists before
    // them and so comes first in child order, though it stands third in the list.
    struct SChild
    {
        char const *   m_pcWhat;
        eCGuiWindow2 * m_pWindow;
        eEDock         m_enuDock;
        // At 240 x 130 the bottom panel takes rows 120 to 130 first, then top takes rows 0 to 20,
        // right 210 to 240 and left 0 to 20 between them, which leaves (20, 20) to (210, 120) for
        // the filler. The last child had 100 pixels to its right at 200 wide, so its right edge
        // goes to 240 - 100 = 140 and its left stays at 60.
        bCRect         m_Expected;
    };
    auto * pLogged = new CMoveSizeLogPanel;
    m_arrWindows.push_back(pLogged);
    ASSERT_TRUE(pLogged->Create(pParent, bCPoint(0, 0), ""));
    pLogged->GetWnd()->SendToBack();
    pLogged->GetWnd()->MoveWindow(0, 0, 10, 10);
    // In child order (the logging panel, made first, is docked first); the
    // parent grows from 200 x 100 to 240 x 130.
    SChild const aChildren[] = {
        {"top", MakeChild(pParent, bCRect(0, 0, 10, 20)), eEDock_Top, bCRect(0, 0, 240, 20)},
        {"right", MakeChild(pParent, bCRect(0, 0, 30, 10)), eEDock_Right, bCRect(210, 20, 240, 120)},
        {"a kind that logs", pLogged, eEDock_Bottom, bCRect(0, 120, 240, 130)},
        {"left, another procedure in front", MakeChild(pParent, bCRect(0, 0, 20, 10)), eEDock_Left,
         bCRect(0, 20, 20, 120)},
        {"a filler with a child", MakeChild(pParent, bCRect(0, 0, 5, 5)), eEDock_Fill, bCRect(20, 20, 210, 120)},
        {"anchored right", MakeChild(pParent, bCRect(60, 40, 100, 50)), eEDock_None, bCRect(60, 40, 140, 50)},
    };
    aChildren[5].m_pWindow->SetAnchorRight(TSTrue);
    eCGuiWindow2 * const pInner = MakeChild(aChildren[4].m_pWindow, bCRect(0, 0, 3, 3));
    pInner->SetDock(eEDock_Fill);
    // The forwarding procedure is put in before the docks are set, so the moves under test reach
    // this child only through it.
    IRKGuiWnd2 * const pFronted = aChildren[3].m_pWindow->GetHandle();
    CForwardingMsgProc Forward(aChildren[3].m_pWindow);
    pFronted->SetMsgProc(&Forward);
    for (SChild const & Child : aChildren)
        Child.m_pWindow->SetDock(Child.m_enuDock);
    // Drops what the setup moves logged, so that the list below holds just the messages of the one
    // layout under test.
    pLogged->m_arrSeen.clear();
    // The only trigger: no explicit PerformLayout follows, because the log has to show one moved
    // and one sized message from a single layout. The logging panel goes from row 90 to 120 and
    // from 200 to 240 wide, so both messages are due.
    pParent->SetSize(bCPoint(240, 130));
    bCRect const Client = pParent->GetClientRect();
    ASSERT_EQ(Client.GetWidth(), 240);
    for (SChild const & Child : aChildren)
    {
        bCRect const Rect = Placed(*Child.m_pWindow);
        ExpectRect(Rect, Child.m_Expected, Child.m_pcWhat);
        // Each child's anchors are its distances to the client's edges as it
        // ended, whichever way its moved and sized messages went.
        EXPECT_EQ(Child.m_pWindow->GetAnchorValueLeft(), static_cast<TSF32>(Rect.GetLeft())) << Child.m_pcWhat;
        EXPECT_EQ(Child.m_pWindow->GetAnchorValueRight(), static_cast<TSF32>(Client.GetWidth() - Rect.GetRight()))
            << Child.m_pcWhat;
        EXPECT_EQ(Child.m_pWindow->GetAnchorValueTop(), static_cast<TSF32>(Rect.GetTop())) << Child.m_pcWhat;
        EXPECT_EQ(Child.m_pWindow->GetAnchorValueBottom(), static_cast<TSF32>(Client.GetHeight() - Rect.GetBottom()))
            << Child.m_pcWhat;
    }
    // A kind made from the panel gets its moved and sized messages in turn;
    // the filler's own child filled it as the filler's sized message laid
    // it out.
    EXPECT_EQ(pLogged->m_arrSeen, (std::vector<TSU32>{WM_MOVE, WM_SIZE}));
    // 210 - 20 = 190 wide and 120 - 20 = 100 high, the filler's new client area, though no layout
    // was asked for on the filler.
    ExpectRect(Placed(*pInner), bCRect(0, 0, 190, 100), "the filler's child");
    // Forward is a local and ends before TearDown releases the windows, so the child gets its own
    // procedure back first.
    pFronted->SetMsgProc(aChildren[3].m_pWindow);
}

namespace
{
    // A panel that runs a change of the tree once, on the first size
    // message it hears while armed (one of its parent's layout moves).
    class CTreeChangingPanel : public eCGuiPanel2
    {
    public:
        TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override
        {
            if (a_u32Message == WM_SIZE && m_pfnChange)
            {
                // Copied and cleared before it runs: the change may send this panel further size
                // messages, which would otherwise run it again.
                void (*pfnChange)(std::vector<eCGuiWindow2 *> const &) = m_pfnChange;
                m_pfnChange                                            = nullptr;
                pfnChange(*m_pSiblings);
            }
            return eCGuiPanel2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
        }
        // Being set is what arms the panel. m_pSiblings is read without a check once this is set,
        // so it has to be set first.
        void (*m_pfnChange)(std::vector<eCGuiWindow2 *> const &) = nullptr;
        // Points to the test's vector, in order of making; not owned, and it must live until the
        // change has run.
        std::vector<eCGuiWindow2 *> const * m_pSiblings          = nullptr;
    };
} // namespace

TEST_F(GuiWindowLayout, ALayoutGoesOnOverTheChildrenAsTheTreeIsAfterAHandlerChangedIt)
{
    struct SCase
    {
        char const * m_pcWhat;
        void (*m_pfnChange)(std::vector<eCGuiWindow2 *> const &);
        // Where each of the four children (made in this order, each docked
        // to the top, 10 high) is after the parent grew from 200 to 300
        // wide and the first one's handler changed the tree in that layout,
        // and after the next layout, which docks them in the tree's order.
        bCRect m_aExpected[4];
        // After the first case the tree's order is fourth, first, second, third, so the fourth
        // child moves to the top and the others go down by 10. In the other two cases the
        // interrupted layout already ended in the new order and the next one changes nothing. An
        // empty rectangle stands for the child whose window has ended.
        bCRect m_aNext[4];
    };
    SCase const aCases[] = {
        {"the last child brought to the front: the walk goes on after the first and misses it",
         [](std::vector<eCGuiWindow2 *> const & a_arrSiblings) { a_arrSiblings[3]->GetWnd()->BringToFront(); },
         {bCRect(0, 0, 300, 10), bCRect(0, 10, 300, 20), bCRect(0, 20, 300, 30), bCRect(0, 30, 200, 40)},
         {bCRect(0, 10, 300, 20), bCRect(0, 20, 300, 30), bCRect(0, 30, 300, 40), bCRect(0, 0, 300, 10)}},
        {"the third child's window ended: the walk passes from the second to the fourth",
         [](std::vector<eCGuiWindow2 *> const & a_arrSiblings) { a_arrSiblings[2]->DeleteWindow(); },
         {bCRect(0, 0, 300, 10), bCRect(0, 10, 300, 20), bCRect(0, 0, 0, 0), bCRect(0, 20, 300, 30)},
         {bCRect(0, 0, 300, 10), bCRect(0, 10, 300, 20), bCRect(0, 0, 0, 0), bCRect(0, 20, 300, 30)}},
        {"the second child sent to the back: the walk meets it again after the fourth",
         [](std::vector<eCGuiWindow2 *> const & a_arrSiblings) { a_arrSiblings[1]->GetWnd()->SendToBack(); },
         {bCRect(0, 0, 300, 10), bCRect(0, 30, 300, 40), bCRect(0, 10, 300, 20), bCRect(0, 20, 300, 30)},
         {bCRect(0, 0, 300, 10), bCRect(0, 30, 300, 40), bCRect(0, 10, 300, 20), bCRect(0, 20, 300, 30)}},
    };
    for (SCase const & Case : aCases)
    {
        eCGuiWindow2 *              pParent = MakeParent(bCPoint(200, 100));
        std::vector<eCGuiWindow2 *> arrChildren;
        CTreeChangingPanel *        pFirst = nullptr;
        for (TSI32 i = 0; i < 4; ++i)
        {
            // Only the first child can change the tree. Being docked first, it hears its size
            // message while the other three are still waiting for their turn in the walk.
            eCGuiWindow2 * pChild = i == 0 ? (pFirst = new CTreeChangingPanel) : new eCGuiPanel2;
            m_arrWindows.push_back(pChild);
            ASSERT_TRUE(pChild->Create(pParent, bCPoint(0, 0), ""));
            pChild->GetWnd()->SendToBack();
            pChild->GetWnd()->MoveWindow(0, 0, 10, 10);
            pChild->SetDock(eEDock_Top);
            arrChildren.push_back(pChild);
        }
        // Two layouts at the old width, so that the walk's copy is known.
        pParent->PerformLayout();
        pParent->PerformLayout();
        // Armed only after the setup layouts, so that the change happens in the layout caused by
        // the new width and in no earlier one. The siblings come before the change, as the handler
        // needs them.
        pFirst->m_pSiblings = &arrChildren;
        pFirst->m_pfnChange = Case.m_pfnChange;
        pParent->SetSize(bCPoint(300, 100));
        // The handler clears the pointer when it runs, so null proves that the change took place
        // during the layout. Without this check a case whose change never ran could fail in a
        // misleading way.
        EXPECT_EQ(pFirst->m_pfnChange, nullptr) << Case.m_pcWhat;
        for (std::size_t i = 0; i < arrChildren.size(); ++i)
        {
            std::string const strWhat = std::string(Case.m_pcWhat) + ", child " + std::to_string(i);
            // A child whose window has ended has no rectangle to ask for. The other branch checks
            // that the table expected this by its empty rectangle.
            if (arrChildren[i]->IsWindow())
                ExpectRect(Placed(*arrChildren[i]), Case.m_aExpected[i], strWhat.c_str());
            else
                EXPECT_EQ(Case.m_aExpected[i], bCRect(0, 0, 0, 0)) << strWhat;
        }
        pParent->PerformLayout();
        for (std::size_t i = 0; i < arrChildren.size(); ++i)
        {
            std::string const strWhat = std::string(Case.m_pcWhat) + ", next layout, child " + std::to_string(i);
            if (arrChildren[i]->IsWindow())
                ExpectRect(Placed(*arrChildren[i]), Case.m_aNext[i], strWhat.c_str());
        }
    }
}

namespace
{
    // A panel that leaves its moved and sized messages to the default, so
    // that no anchors are recorded when it moves.
    class CUnrecordingPanel : public eCGuiPanel2
    {
    public:
        TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override
        {
            // Returns before the panel's own handling, where the distances are recorded, and
            // reports the message as not handled. The window still moves, but nothing in the
            // object notes it.
            if (a_u32Message == WM_MOVE || a_u32Message == WM_SIZE)
                return TSFalse;
            return eCGuiPanel2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
        }
    };

    // A parent that keeps its layout to explicit calls (a panel lays out on
    // each of its own size messages), with four children in a client area of
    // 200 x 100: a left side 30 wide that counts the question before its
    // moves, a filler, one that records no anchors docked to the bottom 10
    // high, and a relative child left and top anchored at (106, 10) of 20 x
    // 20, whose left fraction (0.53) gives 105 at this width.
    class GuiWindowKeptLayout : public GuiWindowLayout
    {
    public:
        // Makes the parent and its children and lays them out twice.
        void Build()
        {
            // A static as the parent: resizing it does not lay out by itself, so a test can change
            // something and see the effect of exactly the layout it then asks for.
            m_pParent = MakeParent(bCPoint(200, 100), new eCGuiStatic2);
            m_pSide   = new CMoveAskedPanel(TSFalse);
            m_pFill   = new eCGuiPanel2;
            m_pBottom = new CUnrecordingPanel;
            m_pScaled = new eCGuiPanel2;
            // The order here is the child order and so the docking order of side and bottom. The
            // cast gives the list's first element the common base type, without which the list has
            // no single type to deduce.
            for (eCGuiWindow2 * pChild : {static_cast<eCGuiWindow2 *>(m_pSide), m_pFill, m_pBottom, m_pScaled})
            {
                m_arrWindows.push_back(pChild);
                ASSERT_TRUE(pChild->Create(m_pParent, bCPoint(0, 0), ""));
                pChild->GetWnd()->SendToBack();
            }
            m_pSide->GetWnd()->MoveWindow(0, 0, 30, 10);
            m_pBottom->GetWnd()->MoveWindow(0, 0, 10, 10);
            // 106 / 200 is 0.53, which as a float is slightly less, so the layout gets just under
            // 106 and cuts it to 105. The one pixel shows later whether a fraction was kept or
            // recorded again from the new place.
            m_pScaled->GetWnd()->MoveWindow(106, 10, 20, 20);
            // With a mode the layout does not know, this child has no anchors to fall back on; its
            // place comes from docking alone.
            m_pBottom->SetAnchorMode(static_cast<eEAnchorMode>(7));
            m_pScaled->SetAnchorMode(eEAnchorMode_Relative);
            // Written through the references and not the setters, which would lay the parent out.
            // The first layout of the tree is thus the explicit one below, with the three docks
            // already set.
            m_pSide->AccessDock()   = eEDock_Left;
            m_pFill->AccessDock()   = eEDock_Fill;
            m_pBottom->AccessDock() = eEDock_Bottom;
            m_pParent->PerformLayout();
            ExpectLaidOut("first layout");
            // A layout after one that changed nothing of what it reads.
            m_pParent->PerformLayout();
            ExpectLaidOut("second layout");
            m_pSide->m_iAsked = 0;
        }

        void ExpectLaidOut(char const * a_pcWhat)
        {
            // The side takes 30 columns over the full height, the bottom child the last 10 rows of
            // what is left, and the filler the rest, although it comes before the bottom child.
            // The relative child is outside of this and lies over the filler.
            ExpectRect(Placed(*m_pSide), bCRect(0, 0, 30, 100), a_pcWhat);
            ExpectRect(Placed(*m_pFill), bCRect(30, 0, 200, 90), a_pcWhat);
            ExpectRect(Placed(*m_pBottom), bCRect(30, 90, 200, 100), a_pcWhat);
            ExpectRect(Placed(*m_pScaled), bCRect(105, 10, 125, 30), a_pcWhat);
            // The side leaves the question to the default, so neither its setup nor the layouts
            // may have asked it.
            EXPECT_EQ(m_pSide->m_iAsked, 0) << a_pcWhat;
        }

        eCGuiWindow2 *    m_pParent = nullptr;
        CMoveAskedPanel * m_pSide   = nullptr;
        eCGuiWindow2 *    m_pFill   = nullptr;
        eCGuiWindow2 *    m_pBottom = nullptr;
        eCGuiWindow2 *    m_pScaled = nullptr;
    };

    bCPropertyTypeBase const & WindowProperty(char const * a_pcName)
    {
        bCPropertyTypeBase const * pProperty = eCGuiWindow2::GetThisType().FindPropertyTemplate(bCString(a_pcName));
        EXPECT_NE(pProperty, nullptr) << a_pcName;
        return *pProperty;
    }
} // namespace

// Every way of changing what the layout reads, made after a layout that left
// everything where a layout would leave it, is laid out by the next one.
TEST_F(GuiWindowKeptLayout, ALayoutAfterAChangeOfWhatItReadsLaysTheChangeOut)
{
    struct SCase
    {
        char const * m_pcWhat;
        // A plain function pointer, so the lambdas cannot capture; they get the fixture and reach
        // its windows through that.
        void (*m_pfnChange)(GuiWindowKeptLayout &);
        // The side, the filler, the bottom and the relative child after it.
        bCRect m_aExpected[4];
    };
    SCase const aCases[] = {
        {"a child's rectangle, by a child that records no anchors",
         [](GuiWindowKeptLayout & a_Test) { a_Test.m_pBottom->GetWnd()->MoveWindow(50, 20, 10, 10); },
         {bCRect(0, 0, 30, 100), bCRect(30, 0, 200, 90), bCRect(30, 90, 200, 100), bCRect(105, 10, 125, 30)}},
        {"a child hidden",
         [](GuiWindowKeptLayout & a_Test) { a_Test.m_pSide->SetVisible(TSFalse); },
         {bCRect(0, 0, 30, 100), bCRect(0, 0, 200, 90), bCRect(0, 90, 200, 100), bCRect(105, 10, 125, 30)}},
        {"the parent's client size",
         [](GuiWindowKeptLayout & a_Test) { a_Test.m_pParent->SetSize(bCPoint(300, 100)); },
         {bCRect(0, 0, 30, 100), bCRect(30, 0, 300, 90), bCRect(30, 90, 300, 100), bCRect(158, 10, 178, 30)}},
        {"a dock through its reference",
         [](GuiWindowKeptLayout & a_Test) { a_Test.m_pSide->AccessDock() = eEDock_None; },
         {bCRect(0, 0, 30, 100), bCRect(0, 0, 200, 90), bCRect(0, 90, 200, 100), bCRect(105, 10, 125, 30)}},
        {"the anchored sides through their references",
         [](GuiWindowKeptLayout & a_Test)
         {
             a_Test.m_pScaled->AccessAnchorLeft()  = TSFalse;
             a_Test.m_pScaled->AccessAnchorRight() = TSTrue;
         },
         {bCRect(0, 0, 30, 100), bCRect(30, 0, 200, 90), bCRect(30, 90, 200, 100), bCRect(106, 10, 126, 30)}},
        {"the anchored sides through their setters",
         [](GuiWindowKeptLayout & a_Test)
         {
             a_Test.m_pScaled->SetAnchorLeft(TSFalse);
             a_Test.m_pScaled->SetAnchorRight(TSTrue);
         },
         {bCRect(0, 0, 30, 100), bCRect(30, 0, 200, 90), bCRect(30, 90, 200, 100), bCRect(106, 10, 126, 30)}},
        {"the anchored sides through their properties",
         [](GuiWindowKeptLayout & a_Test)
         {
             EXPECT_TRUE(WindowProperty("AnchorLeft").SetValueFromText(a_Test.m_pScaled, bCString("False")));
             EXPECT_TRUE(WindowProperty("AnchorRight").SetValueFromText(a_Test.m_pScaled, bCString("True")));
         },
         {bCRect(0, 0, 30, 100), bCRect(30, 0, 200, 90), bCRect(30, 90, 200, 100), bCRect(106, 10, 126, 30)}},
        {"the anchors recorded again (0.525 of the width gives 104)",
         [](GuiWindowKeptLayout & a_Test) { a_Test.m_pScaled->UpdateAnchors(); },
         {bCRect(0, 0, 30, 100), bCRect(30, 0, 200, 90), bCRect(30, 90, 200, 100), bCRect(104, 10, 124, 30)}},
    };
    for (SCase const & Case : aCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // Makes a whole new tree for each case and points the members at it. The earlier trees
        // stay in m_arrWindows until TearDown.
        Build();
        Case.m_pfnChange(*this);
        m_pParent->PerformLayout();
        // In the order of m_aExpected. The hidden child is left out of the comparison below, since
        // a layout does not place it.
        eCGuiWindow2 * const apChildren[] = {m_pSide, m_pFill, m_pBottom, m_pScaled};
        for (std::size_t i = 0; i < 4; ++i)
            if (apChildren[i]->IsVisible())
                ExpectRect(Placed(*apChildren[i]), Case.m_aExpected[i], Case.m_pcWhat);
    }
}

TEST_F(GuiWindowKeptLayout, AnotherProcedureInFrontOfADockedChildHearsTheQuestionOfTheNextLayout)
{
    Build();
    IRKGuiWnd2 * const pHandle = m_pSide->GetWnd()->GetSafeHandle();
    CForwardingMsgProc Forward(m_pSide);
    pHandle->SetMsgProc(&Forward);
    // Nothing has moved since the last layout, so one that looked only at rectangles could skip
    // the side. The procedure in front is a reason of its own to go through the move and ask,
    // once.
    m_pParent->PerformLayout();
    EXPECT_EQ(m_pSide->m_iAsked, 1);
    pHandle->SetMsgProc(m_pSide);
    // With the window's own procedure back, the count stays at 1: the question is left out again
    // as before.
    m_pParent->PerformLayout();
    EXPECT_EQ(m_pSide->m_iAsked, 1);
}

TEST_F(GuiWindowKeptLayout, AModeChangeThatRecordsNewFractionsIsLaidOut)
{
    // At 53 of 200 the fraction's pixel is 52.
    Build();
    // In pixels the child can be put at 53 and stay there, as a distance of 53 is given back
    // exactly.
    m_pScaled->SetAnchorMode(eEAnchorMode_Default);
    m_pScaled->GetWnd()->MoveWindow(53, 10, 20, 20);
    m_pParent->PerformLayout();
    ExpectRect(Placed(*m_pScaled), bCRect(53, 10, 73, 30), "default mode");
    // Records 53 / 200 = 0.265, which as a float falls just short, so the next layout gives 52.
    // Had the fraction from Build been kept, the child would go back to 105.
    m_pScaled->SetAnchorMode(eEAnchorMode_Relative);
    m_pParent->PerformLayout();
    ExpectRect(Placed(*m_pScaled), bCRect(52, 10, 72, 30), "relative mode");
}

namespace
{
    // A panel that, on the first size message it hears while armed (its
    // parent's dock move), moves a window.
    class CMovingPanel : public eCGuiPanel2
    {
    public:
        TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override
        {
            if (a_u32Message == WM_SIZE && m_pMoved)
            {
                eCGuiWindow2 * const pMoved = m_pMoved;
                // Cleared before the move: when the panel moves itself, the move sends it another
                // size message, which would start the same move again.
                m_pMoved                    = nullptr;
                pMoved->GetWnd()->MoveWindow(5, 50, 10, 10);
            }
            return eCGuiPanel2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
        }
        eCGuiWindow2 * m_pMoved = nullptr;
    };
} // namespace

// A layout during which something else moved a child leaves it where the
// move put it, and the next layout lays it out again.
TEST_F(GuiWindowLayout, AWindowAHandlerMovedDuringALayoutIsLaidOutByTheNext)
{
    // The handler runs in the middle of the parent's layout, so the two cases differ in what it
    // disturbs: a sibling the layout has already placed, or the very window it is placing.
    for (TSBool bItself : {TSFalse, TSTrue})
    {
        char const *   pcWhat  = bItself ? "the moved child itself" : "a sibling laid out before";
        eCGuiWindow2 * pParent = MakeParent(bCPoint(200, 100));
        eCGuiWindow2 * pFirst  = MakeChild(pParent, bCRect(0, 0, 10, 10));
        CMovingPanel * pMover  = new CMovingPanel;
        m_arrWindows.push_back(pMover);
        ASSERT_TRUE(pMover->Create(pParent, bCPoint(0, 0), ""));
        pMover->GetWnd()->SendToBack();
        pMover->GetWnd()->MoveWindow(0, 0, 10, 10);
        pFirst->SetDock(eEDock_Top);
        pMover->SetDock(eEDock_Top);
        ExpectRect(Placed(*pFirst), bCRect(0, 0, 200, 10), pcWhat);
        ExpectRect(Placed(*pMover), bCRect(0, 10, 200, 20), pcWhat);
        // Armed after both docks are set, so that the layouts caused by the setup do not use it
        // up. The new width then sends the panel the size message it waits for.
        pMover->m_pMoved = bItself ? static_cast<eCGuiWindow2 *>(pMover) : pFirst;
        pParent->SetSize(bCPoint(300, 100));
        // Worked out again from the case, since the handler has cleared m_pMoved by now.
        eCGuiWindow2 * const pMoved = bItself ? static_cast<eCGuiWindow2 *>(pMover) : pFirst;
        ExpectRect(Placed(*pMoved), bCRect(5, 50, 15, 60), pcWhat);
        // The parent's size is the same as in the layout before, so this works only if the move
        // made by the handler counts as a change. Both children are still 10 high and go back to
        // rows 0 to 10 and 10 to 20, now 300 wide.
        pParent->PerformLayout();
        ExpectRect(Placed(*pFirst), bCRect(0, 0, 300, 10), pcWhat);
        ExpectRect(Placed(*pMover), bCRect(0, 10, 300, 20), pcWhat);
    }
}
