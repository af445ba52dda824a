/*
 * Checks how the engine's GUI window classes sit on top of the module windows they wrap: what is
 * stored in the engine object, what lives in the module window, and what is left when there is no
 * window at all. Tests build reference-counted panels under a fake device, change them through one
 * side and read them back through the other. GuiWindowOps supplies the panels and clears the
 * shared dispatch list; GuiWindowScript adds an application and a script admin so that plain
 * functions can stand in for scripts. References are handed back by hand, so the order of release
 * calls is often the very thing under test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "engine/components/gui/resources/cursor/ts_guicursor2.h"
#include "engine/components/gui/resources/ts_guiinterfaces2.h"
#include "engine/components/gui/resources/window/ts_guidragdrop2.h"
#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/gui/resources/window/ts_guitooltipctrl2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "engine/core/ts_scriptproxy.h"
#include "panelkit/ts_guidevice.h"
#include "panelkit/ts_guitooltip.h"
#include "panelkit/ts_guiwnd.h"
#include "platform/wintypes/ts_wincontrols.h"
#include "tests/winframe/ts_guitesting.h"
#include "ts_enginetesting.h"
#include "ts_scriptadmintesting.h"
#include "winframe/ts_wnd.h"

namespace
{
    // Records the passes that reach it, by its name.
    class CPassPanel : public eCGuiPanel2
    {
    public:
        // The log is held by reference and shared by several panels, so the order of its entries
        // shows the order of the passes across the tree. The vector must outlive the panels that
        // write to it.
        explicit CPassPanel(std::vector<std::string> & a_arrLog, char const * a_pcName)
            : m_arrLog(a_arrLog), m_strName(a_pcName)
        {
        }
        // The three hooks only write to the log and do not call the base versions, so an entry
        // shows that the pass arrived and nothing else happens in the panel.
        void OnPopulate() override { m_arrLog.push_back("populate " + m_strName); }
        void OnEdit(TSBool a_bOn) override { m_arrLog.push_back((a_bOn ? "edit on " : "edit off ") + m_strName); }
        void OnInitialize() override { m_arrLog.push_back("initialize " + m_strName); }

    private:
        std::vector<std::string> & m_arrLog;
        std::string                m_strName;
    };

    class GuiWindowOps : public CWinframeGuiTest
    {
    protected:
        // The dispatch list belongs to the class, not to one window, so entries left by one test
        // would still be there in the next. It is emptied before the base fixture takes its own
        // setup down.
        void TearDown() override
        {
            eCGuiWindow2::ClearDispatchList();
            CWinframeGuiTest::TearDown();
        }

        // Returns a panel with one reference that the caller must give back with ReleaseReference.
        // A null parent makes a top-level window. A failed Create is reported with EXPECT because
        // ASSERT needs a function that returns void, so the panel is returned even then.
        static eCGuiPanel2 * MakePanel(eCGuiWindow2 * a_pParent, char const * a_pcName)
        {
            eCGuiPanel2 * pPanel = new eCGuiPanel2;
            EXPECT_TRUE(
                pPanel->Create(bCString(a_pcName), bCPoint(0, 0), a_pParent ? a_pParent->GetHandle() : nullptr));
            return pPanel;
        }
    };
} // namespace

TEST_F(GuiWindowOps, WithoutAWindowEverythingAnswersNeutrallyAndSetsNothing)
{
    // Create is never called on this panel, so it has no module window. The setters run first: the
    // neutral answers that follow then prove that the values were dropped, not merely that nothing
    // had been set.
    eCGuiPanel2 Panel;
    Panel.SetID(7);
    Panel.SetText(bCUnicodeString(u"text"));
    Panel.SetBorderExtent(bCRect(1, 2, 3, 4));
    Panel.SetFontColor(0, bCByteAlphaColor(1, 2, 3, 4));
    // The answer is the no-window value 0xFFFF and not the 7 passed to SetID above, because the
    // identifier is kept by the module window.
    EXPECT_EQ(Panel.GetID(), 0xFFFF);
    // 27 is the answer whenever the element cannot be reached; a panel with a window gives the
    // same for an index past its last element.
    EXPECT_EQ(Panel.GetImageStyle(3), 27u);
    EXPECT_EQ(bCString(Panel.GetText()), bCString());
    EXPECT_EQ(Panel.GetPosition(), bCPoint(0, 0));
    EXPECT_EQ(Panel.GetBorderExtent(), bCRect(0, 0, 0, 0));
    EXPECT_EQ(Panel.GetFontColor(0).GetColor_RGBA_8888(), 0u);
    EXPECT_EQ(Panel.GetImage(0, 0), bCString());
    EXPECT_EQ(Panel.GetTextStyle(0), 0);
    EXPECT_FALSE(Panel.GetBorder());
    EXPECT_FALSE(Panel.GetVisible());
    EXPECT_FALSE(Panel.GetTransparent());
    // Without a window the loop is never entered: the call comes back at once with -1, and the
    // panel does not count as modal afterwards.
    EXPECT_EQ(Panel.RunModal(0), -1);
    EXPECT_FALSE(Panel.IsModal());
    EXPECT_FALSE(Panel.SetFocus());
    EXPECT_FALSE(Panel.HasFocus());
    EXPECT_EQ(Panel.GetParent(), nullptr);
    EXPECT_EQ(Panel.GetFirstChild(), nullptr);
    // The names stay with their holders.
    Panel.SetFont(bCString("fnt_big"));
    Panel.SetCursor(bCString("IDC_HAND"));
    // Unlike the identifier, text and colours, these two names are stored in the engine object, so
    // they can be set before Create and still read back.
    EXPECT_EQ(Panel.GetFont(), bCString("fnt_big"));
    EXPECT_EQ(Panel.GetCursor(), bCString("IDC_HAND"));
    // The base makes no window of its own.
    eCGuiWindow2 Base;
    // Create fails on the plain base class, while the derived panel and frame succeed with the
    // same kind of arguments elsewhere in these tests. Clone gives null for the same class, so
    // callers must check its result.
    EXPECT_FALSE(Base.Create(bCString("b"), bCPoint(0, 0), nullptr));
    EXPECT_EQ(Base.GetWindowClass(), bCUnicodeString(u"Generic"));
    EXPECT_FALSE(Base.IsChildInsertAllowed());
    // Nor does it make a clone.
    EXPECT_EQ(Base.Clone(), nullptr);
    EXPECT_EQ(Base.GetRawExt(), bCString(".xwnd"));
}

TEST_F(GuiWindowOps, TheElementsAreTheModuleWindowsOwn)
{
    eCGuiPanel2 * pPanel = MakePanel(nullptr, "p");
    IRKGuiWnd2 *  pWnd   = pPanel->GetHandle();
    // The border checks further down index elements up to 6, so the test stops here if fewer than
    // seven exist.
    ASSERT_GE(pWnd->GetElementCount(), 7);

    // The text colours InitElements gave, read from element 0 of the module.
    SRKGuiElementState State{};
    // GetState fills the structure and returns true only when the element has that state. The
    // result has to be checked before the colour is used, since a failed call may leave values
    // from an earlier element in State.
    ASSERT_TRUE(pWnd->GetElement(0)->GetState(0, &State));
    EXPECT_EQ(bCByteAlphaColor(State.m_Color).GetColor_RGBA_8888(),
              bCByteAlphaColor(227, 170, 0, 255).GetColor_RGBA_8888());
    EXPECT_EQ(pPanel->GetFontColorDisabled().GetColor_RGBA_8888(),
              bCByteAlphaColor(127, 127, 127, 255).GetColor_RGBA_8888());
    EXPECT_EQ(pPanel->GetFont(), bCString("fnt_small"));

    // A colour goes to every element that has the state.
    pPanel->SetFontColorHot(bCByteAlphaColor(10, 20, 30, 40));
    // Elements without state 1 are skipped, not counted as failures. The index is streamed into
    // the message so a failing element can be told from the others.
    for (TSI32 i = 0; i < pWnd->GetElementCount(); ++i)
        if (pWnd->GetElement(static_cast<TSU32>(i))->GetState(1, &State))
        {
            EXPECT_EQ(bCByteAlphaColor(State.m_Color).GetColor_RGBA_8888(),
                      bCByteAlphaColor(10, 20, 30, 40).GetColor_RGBA_8888())
                << i;
        }

    // Every byte of every channel comes back as it was set, from the getter
    // and, as the colour types turn it into floats, from each element; the
    // other states keep theirs, and a state no element has reads as none.
    bCByteAlphaColor const Hot = pPanel->GetFontColorHot();
    // Each round gives the channels different values, so swapped channels would show. For iByte
    // 200 the colour is 200, 55, 100, 120: 255 - 200 is 55, half of 200 is 100, and 1400 & 0xFF is
    // 120. As 7 is odd, the alpha term takes each of the 256 byte values once.
    for (TSI32 iByte = 0; iByte < 256; ++iByte)
    {
        bCByteAlphaColor const Colour(static_cast<TSU8>(iByte), static_cast<TSU8>(255 - iByte),
                                      static_cast<TSU8>(iByte / 2), static_cast<TSU8>((iByte * 7) & 0xFF));
        pPanel->SetFontColor(2, Colour);
        ASSERT_EQ(pPanel->GetFontColor(2).GetColor_RGBA_8888(), Colour.GetColor_RGBA_8888()) << iByte;
        // The expected floats come from the same byte-to-float conversion the colour types offer,
        // which is why the channels can be compared for exact equality with no tolerance.
        bCFloatAlphaColor const Expected(Colour);
        for (TSI32 i = 0; i < pWnd->GetElementCount(); ++i)
        {
            // State 2 must exist on every element, in contrast to the loop for state 1, which
            // tolerates elements without it.
            ASSERT_TRUE(pWnd->GetElement(static_cast<TSU32>(i))->GetState(2, &State)) << i;
            EXPECT_EQ(State.m_Color.GetRed(), Expected.GetRed()) << iByte << " " << i;
            EXPECT_EQ(State.m_Color.GetGreen(), Expected.GetGreen()) << iByte << " " << i;
            EXPECT_EQ(State.m_Color.GetBlue(), Expected.GetBlue()) << iByte << " " << i;
            EXPECT_EQ(State.m_Color.GetAlpha(), Expected.GetAlpha()) << iByte << " " << i;
        }
    }
    // Hot was read before the 256 writes to state 2, so equality shows that those writes did not
    // spill into state 1.
    EXPECT_EQ(pPanel->GetFontColorHot().GetColor_RGBA_8888(), Hot.GetColor_RGBA_8888());
    // Setting a state that no element has is silently ignored and reads back as 0, and a negative
    // index is treated the same way instead of reaching into the elements.
    pPanel->SetFontColor(9, bCByteAlphaColor(1, 2, 3, 4));
    EXPECT_EQ(pPanel->GetFontColor(9).GetColor_RGBA_8888(), 0u);
    EXPECT_EQ(pPanel->GetFontColor(-1).GetColor_RGBA_8888(), 0u);

    // The alignment keeps the other format bits, the single-line bit too.
    struct SCase
    {
        TSU32 m_u32Before;
        TSI32 m_iAlign;
        TSU32 m_u32After;
    };
    // The alignment replaces the low four bits and leaves the rest. 0x25 with 2 loses its 5, keeps
    // 0x20 and becomes 0x22; 0x0F with 0 is emptied; 0x120 with 9 becomes 0x129. The first and
    // last rows carry 0x20, the single-line bit, through the change.
    SCase const aCases[] = {{0x25, 2, 0x22}, {0x0F, 0, 0x00}, {0x120, 9, 0x129}};
    for (SCase const & Case : aCases)
    {
        pWnd->GetElement(0)->SetTextFormat(Case.m_u32Before);
        pPanel->SetTextStyle(0, Case.m_iAlign);
        EXPECT_EQ(pWnd->GetElement(0)->GetTextFormat(), Case.m_u32After) << Case.m_u32Before;
        EXPECT_EQ(pPanel->GetTextStyle(0), Case.m_iAlign);
    }
    // Builds on the format the last row left behind: 0x129 without the single-line bit 0x20 is
    // 0x109, with the alignment 9 and the bit 0x100 untouched. Reordering the rows would change
    // the expected value.
    pPanel->SetElementSingleline(0, TSFalse);
    EXPECT_EQ(pWnd->GetElement(0)->GetTextFormat(), 0x109u);

    // The border pieces 0, 2, 4 and 6 keep their other metric.
    pWnd->GetElement(0)->SetSize(5, 50);
    pWnd->GetElement(2)->SetSize(60, 6);
    pPanel->SetBorderExtent(bCRect(1, 2, 3, 4));
    EXPECT_EQ(pWnd->GetElement(0)->GetSize(), bCPoint(1, 50));
    EXPECT_EQ(pWnd->GetElement(2)->GetSize(), bCPoint(60, 2));
    EXPECT_EQ(pWnd->GetElement(4)->GetSize().GetX(), 3);
    EXPECT_EQ(pWnd->GetElement(6)->GetSize().GetY(), 4);
    EXPECT_EQ(pPanel->GetBorderExtent(), bCRect(1, 2, 3, 4));

    // An element that is not there.
    EXPECT_EQ(pPanel->GetImageStyle(pWnd->GetElementCount()), 27u);
    pPanel->ReleaseReference();
}

TEST_F(GuiWindowOps, TheWindowBackedValuesAreTheModuleWindowsStylesAndIdentifier)
{
    eCGuiPanel2 * pPanel = MakePanel(nullptr, "p");
    IRKGuiWnd2 *  pWnd   = pPanel->GetHandle();
    // A row pairs a setter and getter, as member pointers, with the bit they must control in the
    // module window. m_bExtended picks the word that holds the bit: the extended style or the
    // ordinary one.
    struct SCase
    {
        char const * m_pcName;
        void (eCGuiWindow2::*m_pfnSet)(TSBool const &);
        TSBool (eCGuiWindow2::*m_pfnGet)() const;
        TSU32  m_u32Bit;
        TSBool m_bExtended;
    };
    SCase const aCases[] = {
        {"Border", &eCGuiWindow2::SetBorder, &eCGuiWindow2::GetBorder, 0x00800000, TSFalse},
        {"Disabled", &eCGuiWindow2::SetDisabled, &eCGuiWindow2::GetDisabled, 0x08000000, TSFalse},
        {"Transparent", &eCGuiWindow2::SetTransparent, &eCGuiWindow2::GetTransparent, 0x20, TSTrue},
    };
    // Switching on and then off shows that the setter can clear its bit as well as set it. The
    // module's word and the engine's getter are checked separately, so a getter that only
    // remembered the last call would not be enough.
    for (SCase const & Case : aCases)
        for (TSBool bOn : {TSTrue, TSFalse})
        {
            (pPanel->*Case.m_pfnSet)(bOn);
            TSU32 const u32Word = Case.m_bExtended ? pWnd->GetExStyle() : pWnd->GetStyle();
            EXPECT_EQ((u32Word & Case.m_u32Bit) != 0, bOn) << Case.m_pcName;
            EXPECT_EQ((pPanel->*Case.m_pfnGet)(), bOn) << Case.m_pcName;
        }
    pPanel->SetID(42);
    EXPECT_EQ(pWnd->GetDlgCtrlID(), 42u);
    EXPECT_EQ(pPanel->GetID(), 42);
    pPanel->SetText(bCUnicodeString(u"Hello"));
    bCUnicodeString strText;
    // The text is read from the module window itself, not through the panel's getter, to show that
    // SetText really reached it.
    pWnd->GetWindowTextW(strText);
    EXPECT_EQ(bCString(strText), bCString("Hello"));
    pPanel->ReleaseReference();
}

TEST_F(GuiWindowOps, TheTreeStepsOverWindowsOfOthers)
{
    eCGuiPanel2 * pParent = MakePanel(nullptr, "parent");
    eCGuiPanel2 * pFirst  = MakePanel(pParent, "first");
    // A module window without an engine window in between.
    IRKGuiWnd2 *  pForeign = MakeModuleWindow(pParent->GetHandle(), 9);
    // Created last, with the foreign window between it and the first panel. Newer windows stand in
    // front, so the module's order is second, foreign, first, and a step from either panel to the
    // other has to pass over the foreign one.
    eCGuiPanel2 * pSecond  = MakePanel(pParent, "second");
    pSecond->SetID(5);
    ASSERT_NE(pForeign, nullptr);
    EXPECT_EQ(pFirst->GetParent(), pParent);
    EXPECT_EQ(pParent->GetParent(), nullptr);
    // The newest stands first.
    EXPECT_EQ(pParent->GetFirstChild(), pSecond);
    EXPECT_EQ(pSecond->GetNextSibling(), pFirst);
    EXPECT_EQ(pFirst->GetPrevSibling(), pSecond);
    EXPECT_EQ(pParent->GetLastChild(), pFirst);
    EXPECT_EQ(pFirst->GetFirstSibling(), pSecond);
    EXPECT_EQ(pSecond->GetLastSibling(), pFirst);
    EXPECT_EQ(pParent->GetDlgItem(5), pSecond);
    // A module window with identifier 9 does exist under this parent, but it has no engine window
    // to return, so the lookup gives null just as if nothing had matched.
    EXPECT_EQ(pParent->GetDlgItem(9), nullptr);
    EXPECT_EQ(eCGuiWindow2::FromHandle(pForeign), nullptr);

    // Moving a window to another parent.
    eCGuiPanel2 * pOther = MakePanel(nullptr, "other");
    EXPECT_TRUE(pFirst->SetParent(pOther));
    EXPECT_EQ(pFirst->GetParent(), pOther);
    // Neither null nor the window itself is accepted as a new parent; the call reports failure. A
    // window that already has a parent therefore cannot be turned into a top-level one this way.
    EXPECT_FALSE(pFirst->SetParent(nullptr));
    EXPECT_FALSE(pFirst->SetParent(pFirst));

    pFirst->ReleaseReference();
    pSecond->ReleaseReference();
    pParent->ReleaseReference();
    pOther->ReleaseReference();
}

TEST_F(GuiWindowOps, PopulateReachesTheDirectChildrenAndEditTheWholeTree)
{
    std::vector<std::string> arrLog;
    CPassPanel *             pRoot  = new CPassPanel(arrLog, "root");
    CPassPanel *             pChild = new CPassPanel(arrLog, "child");
    CPassPanel *             pGrand = new CPassPanel(arrLog, "grand");
    ASSERT_TRUE(pRoot->Create(bCString("r"), bCPoint(0, 0), nullptr));
    ASSERT_TRUE(pChild->Create(bCString("c"), bCPoint(0, 0), pRoot->GetHandle()));
    ASSERT_TRUE(pGrand->Create(bCString("g"), bCPoint(0, 0), pChild->GetHandle()));
    // The test gives up its references to both descendants right after creating them. The passes
    // below still reach them, so a window created under a parent stays alive without a reference
    // held by the caller.
    pChild->ReleaseReference();
    pGrand->ReleaseReference();

    pRoot->Populate();
    // Children come before their parent, and the grandchild is missing because this pass goes down
    // one level only.
    EXPECT_EQ(arrLog, (std::vector<std::string>{"populate child", "populate root"}));
    arrLog.clear();
    pRoot->Edit(TSTrue);
    // Edit goes all the way down and reports from the innermost window outwards, so a parent's
    // hook can count on its descendants having been handled. Initialize follows the same order.
    EXPECT_EQ(arrLog, (std::vector<std::string>{"edit on grand", "edit on child", "edit on root"}));
    arrLog.clear();
    pRoot->Initialize();
    EXPECT_EQ(arrLog, (std::vector<std::string>{"initialize grand", "initialize child", "initialize root"}));
    pRoot->ReleaseReference();
}

TEST_F(GuiWindowOps, AWindowReleasedByItsOwnModalLoopStepStaysWholeUntilTheLoopReturns)
{
    eCGuiPanel2 * pPanel     = MakePanel(nullptr, "modal");
    TSI32         iSteps     = 0;
    // The device calls this from within RunModal, which makes it the place to act while the loop
    // is running. It captures by reference, so the locals above must stay alive until RunModal
    // returns.
    m_pDevice->m_fnModalStep = [&]
    {
        // A further step would use a panel that the first step has already released, so it leaves
        // at once. The count checked after the loop shows whether such a step happened.
        if (++iSteps > 1)
            return;
        EXPECT_TRUE(pPanel->IsModal());
        // The result has to be set while the reference is still held. After the release below,
        // only the running loop can be keeping the panel alive.
        pPanel->EndModal(17);
        // The caller lets go of its reference inside the loop.
        pPanel->ReleaseReference();
    };
    // RunModal is still executing on the panel after its caller's reference has gone, and must
    // still deliver 17. The test does not release the panel again, since that reference was used
    // up inside the step.
    EXPECT_EQ(pPanel->RunModal(0), 17);
    EXPECT_EQ(iSteps, 1);
}

TEST_F(GuiWindowOps, ACloneCopiesThePropertiesAndTheChildrenUnderACopiedTitle)
{
    eCGuiFrame2 * pMain = new eCGuiFrame2;
    ASSERT_TRUE(pMain->Create(bCString("Main"), bCPoint(30, 40), nullptr));
    // File title and name start out equal so that the clone can tell them apart: only the file
    // title gets the "Copy of " prefix, while the name is taken over as it is.
    pMain->SetFileTitleA(bCString("Main"));
    pMain->SetName(bCString("Main"));
    pMain->SetAutoSize(TSTrue);
    for (char const * pcName : {"a", "b"})
    {
        eCGuiPanel2 * pChild = MakePanel(pMain, pcName);
        // An unusual size marks the children, so that finding it in the clone's children shows
        // their properties were copied and not just their number.
        pChild->SetSize(bCPoint(11, 12));
        pChild->ReleaseReference();
    }
    // The clone is called through the base pointer yet has the frame's class. It comes with its
    // own reference and its own children, so it is released separately from the source.
    eCGuiWindow2 * pCopy = pMain->Clone();
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetClassName(), bCString("eCGuiFrame2"));
    EXPECT_EQ(pCopy->GetFileTitleA(), bCString("Copy of Main"));
    EXPECT_EQ(pCopy->GetName(), bCString("Main"));
    EXPECT_TRUE(pCopy->GetAutoSize());
    EXPECT_EQ(pCopy->GetPosition(), bCPoint(30, 40));
    TSI32 iChildren = 0;
    for (eCGuiWindow2 * pChild = pCopy->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        EXPECT_EQ(pChild->GetSize(), bCPoint(11, 12));
        ++iChildren;
    }
    EXPECT_EQ(iChildren, 2);

    // Without a file title the copy has none.
    eCGuiPanel2 *  pUntitled     = MakePanel(nullptr, "u");
    eCGuiWindow2 * pUntitledCopy = pUntitled->Clone();
    ASSERT_NE(pUntitledCopy, nullptr);
    // The prefix is added only to an existing title; an empty one stays empty and does not turn
    // into "Copy of " alone.
    EXPECT_EQ(pUntitledCopy->GetFileTitleA(), bCString());
    pUntitledCopy->ReleaseReference();
    pUntitled->ReleaseReference();
    pCopy->ReleaseReference();
    pMain->ReleaseReference();
}

TEST_F(GuiWindowOps, ACopyTakesTheStoredValuesButNoWindowOrGroup)
{
    eCGuiPanel2 * pSource = MakePanel(nullptr, "s");
    pSource->SetName(bCString("Source"));
    pSource->SetToolTip(bCString("tips"));
    pSource->SetDock(eEDock_Right);
    pSource->SetDispatchID(3);
    pSource->SetFont(bCString("fnt_copy"));
    eCGuiPanel2 Copy;
    // The cast selects the assignment of the window base class instead of the panel's own, so this
    // checks what the base copies by itself.
    static_cast<eCGuiWindow2 &>(Copy) = *pSource;
    EXPECT_EQ(Copy.GetName(), bCString("Source"));
    EXPECT_EQ(Copy.GetToolTip(), bCString("tips"));
    EXPECT_EQ(Copy.GetDock(), eEDock_Right);
    EXPECT_EQ(Copy.GetFont(), bCString("fnt_copy"));
    // State tied to one particular live window is left out: the copy has no module window, and its
    // dispatch identifier is 0 although the source had 3. Two windows therefore never share a
    // handle or a dispatch entry through assignment.
    EXPECT_FALSE(Copy.IsWindow());
    EXPECT_EQ(Copy.GetDispatchID(), 0u);
    EXPECT_EQ(Copy.GetLayoutState(), eELayoutState_Idle);
    pSource->ReleaseReference();
}

TEST_F(GuiWindowOps, TheClassIsTheOneComputedProperty)
{
    // The frame is never created, so the property must work without a module window. Its value
    // comes from the object's class, which is why it can be read as text but refuses to be set.
    eCGuiFrame2 Frame;
    ASSERT_EQ(Frame.GetNativePropertyCount(), 1);
    bCPropertyConverterPtr pClass = Frame.GetNativePropertyAt(0);
    ASSERT_TRUE(pClass.IsValid());
    EXPECT_EQ(pClass->GetPropertyName(), bCString("Class"));
    bCString strText;
    pClass->GetPropertyCategory(strText);
    EXPECT_EQ(strText, bCString("Design"));
    pClass->GetPropertyDescription(strText);
    EXPECT_EQ(strText, bCString("Class name"));
    EXPECT_TRUE(pClass->IsReadOnly());
    ASSERT_TRUE(pClass->GetValueAsString(strText));
    EXPECT_EQ(strText, bCString("eCGuiFrame2"));
    EXPECT_FALSE(pClass->SetValueFromString(bCString("eCGuiPanel2")));
    // Only index 0 is valid. The first index past the end and a negative one give an invalid
    // pointer, which callers must test before use.
    EXPECT_FALSE(Frame.GetNativePropertyAt(1).IsValid());
    EXPECT_FALSE(Frame.GetNativePropertyAt(-1).IsValid());
}

TEST_F(GuiWindowOps, TheDragDefaults)
{
    struct SCase
    {
        TSBool m_bEscape;
        TSU32  m_u32Keys;
        TSU32  m_u32Answer;
    };
    // Keys are looked at before escape. Key value 1 together with escape still answers 0x00040100,
    // as 2 does without it; escape gives 0x00040101 when no key is down. With neither, or with key
    // value 4 alone, the answer is 0 and the drag goes on.
    SCase const aCases[] = {
        {TSTrue, 1, 0x00040100}, {TSFalse, 2, 0x00040100}, {TSTrue, 0, 0x00040101}, {TSFalse, 0, 0}, {TSFalse, 4, 0},
    };
    // The window base's own defaults (a static shows its background instead).
    eCGuiWindow2 Panel;
    for (SCase const & Case : aCases)
        EXPECT_EQ(Panel.OnQueryContinueDrag(Case.m_bEscape, Case.m_u32Keys), Case.m_u32Answer) << Case.m_u32Keys;
    tagPOINT Point{};
    // The base accepts a drag that enters or moves over it but refuses the drop itself, so a
    // window that wants the data has to override OnDrop.
    EXPECT_FALSE(Panel.OnDrop(nullptr, 0, Point, nullptr));
    EXPECT_TRUE(Panel.OnDragEnter(nullptr, 0, Point, nullptr));
    EXPECT_TRUE(Panel.OnDragOver(0, Point, nullptr));
    EXPECT_EQ(Panel.CreateDragData(), nullptr);
    EXPECT_TRUE(Panel.PlaySoundA(bCString()));
    // Without a drag cursor of the module the feedback changes nothing.
    EXPECT_TRUE(Panel.OnGiveFeedback(nullptr, 0));
    EXPECT_TRUE(Panel.OnDragLeave());

    // The cursor arrives with one reference owned by the caller. The two arguments become its hot
    // spot.
    IRKGuiCursor2 * pDrag = Panel.CreateDragCursor(4, 2);
    ASSERT_NE(pDrag, nullptr);
    void * pEngine = nullptr;
    ASSERT_EQ(pDrag->QueryInterface(IID_eIGuiCursor2, &pEngine), RK_S_OK);
    // A void pointer must first be cast back to the exact interface that QueryInterface answered
    // for. Only from there can dynamic_cast find the implementing class; a direct cast to the
    // class could give a wrong address.
    auto * pCursor = dynamic_cast<eCGuiCursor2 *>(static_cast<eIGuiCursor2 *>(pEngine));
    ASSERT_NE(pCursor, nullptr);
    EXPECT_EQ(pCursor->GetHotSpot(), bCPoint(4, 2));
    EXPECT_EQ(pCursor->GetIconSize(), bCPoint(32, 32));
    EXPECT_EQ(static_cast<eEGuiCursorSize>(pCursor->GetCursorSize()), eEGuiCursorSize_Independent);
    // One reference from CreateDragCursor and one from QueryInterface. Both are given back below,
    // and the last Release must report 0, so nothing else is still holding the cursor.
    EXPECT_EQ(pCursor->GetReferenceCount(), 2u);
    static_cast<eIGuiCursor2 *>(pEngine)->Release();
    EXPECT_EQ(pDrag->Release(), 0u);
}

namespace
{
    // The window a test script lets go of, and what the scripts saw.
    eCGuiWindow2 * g_pScriptWindow = nullptr;
    std::string    g_strScriptSaw;

    class GuiWindowScript : public GuiWindowOps
    {
    protected:
        void SetUp() override
        {
            GuiWindowOps::SetUp();
            m_pApp = std::make_unique<eCTestApplication>();
            eCTestApplication::SetInitialised(TSTrue);
            m_pAdmin        = new gCScriptAdmin;
            // The globals outlive a single test, so they are reset here to keep one script's
            // traces out of the next test.
            g_pScriptWindow = nullptr;
            g_strScriptSaw.clear();
        }
        void TearDown() override
        {
            // The entries went with the tests' proxies.
            m_pAdmin->ReleaseReference();
            g_RemoveComponentRows(&gCScriptAdmin::ms_Row);
            m_pApp.reset();
            GuiWindowOps::TearDown();
        }

        // A proxy bound to the test function.
        void Bind(eCScriptProxyScript & a_Proxy, gCScriptAdmin::eFTestScript a_pfnScript)
        {
            // The entry is borrowed from the proxy and is overwritten in place, so the proxy must
            // stay alive as long as the script may be called. The cast only changes the pointer's
            // type to the one the entry stores; the function takes and returns an integer wide
            // enough for a pointer.
            m_pEntry                  = a_Proxy.GetScript();
            m_pEntry->m_pfnFunction   = reinterpret_cast<eSScriptBase::eFScriptFunction>(a_pfnScript);
            m_pEntry->m_pScriptModule = m_pAdmin;
        }

        std::unique_ptr<eCTestApplication> m_pApp;
        gCScriptAdmin *                    m_pAdmin = nullptr;
        eSScriptBase *                     m_pEntry = nullptr;
    };
} // namespace

TEST_F(GuiWindowScript, AScriptChangesTheArgumentsAndTheWindowTakesThemBack)
{
    eCGuiPanel2 * pPanel = MakePanel(nullptr, "w");
    pPanel->SetVisible(TSTrue);
    pPanel->SetID(12);

    // No script bound: nothing happens, the result stays.
    eCScriptProxyScript Unbound(bCString("OnTestGuiUnbound"));
    // The arguments are a snapshot of the window's state, taken after visibility and identifier
    // were set above. The same object serves both calls below and is released at the end of its
    // part of the test.
    eCScriptEventArgs * pArgs   = pPanel->GenerateEventArgs();
    // 99 is neither a default nor the script's answer, so finding it unchanged shows that the
    // result was not written when no script is bound.
    TSI32               iResult = 99;
    ASSERT_NE(pArgs, nullptr);
    EXPECT_FALSE(pPanel->CallScriptEvent(Unbound, pArgs, &iResult));
    EXPECT_EQ(iResult, 99);

    eCScriptProxyScript Proxy(bCString("OnTestGuiEvent"));
    Bind(Proxy,
         [](std::intptr_t a_iParam) -> std::intptr_t
         {
             auto * pSeen   = reinterpret_cast<eCScriptEventArgs *>(a_iParam);
             // Writes down what the script sees before changing it. The text is "w" because
             // MakePanel's name became the window's title, which gives "w 12 visible enabled".
             g_strScriptSaw = bCString(pSeen->GetControlText()).GetText() + std::string(" ") +
                              std::to_string(pSeen->GetWindowID()) + (pSeen->GetVisible() ? " visible" : " hidden") +
                              (pSeen->GetEnabled() ? " enabled" : " disabled");
             pSeen->SetVisible(false);
             pSeen->SetEnabled(false);
             return 42;
         });
    EXPECT_TRUE(pPanel->CallScriptEvent(Proxy, pArgs, &iResult));
    EXPECT_EQ(iResult, 42);
    EXPECT_EQ(g_strScriptSaw, "w 12 visible enabled");
    // The script changed only the argument object; CallScriptEvent carried both values over to the
    // window after the script returned. Enabled false comes back as Disabled true.
    EXPECT_FALSE(pPanel->GetVisible());
    EXPECT_TRUE(pPanel->GetDisabled());
    // The same object is the data object of a drag.
    void * pData = nullptr;
    EXPECT_EQ(pArgs->QueryInterface(IID_IRKGuiDataObject2, &pData), RK_S_OK);
    EXPECT_EQ(pData, static_cast<IRKGuiDataObject2 *>(pArgs));
    static_cast<IRKGuiDataObject2 *>(pData)->Release();
    // A request for an unsupported interface must also clear the output pointer, which still held
    // the value of the successful query above.
    EXPECT_EQ(pArgs->QueryInterface(IID_IRKGuiWnd2, &pData), RK_E_NOINTERFACE);
    EXPECT_EQ(pData, nullptr);
    // Zero here means that neither the script call nor the queries left a reference behind.
    EXPECT_EQ(pArgs->Release(), 0u);

    // Without a window the arguments keep their defaults.
    eCGuiPanel2         Windowless;
    // Spawn accepts a window that was never created. The identifier is then 32 bits of ones,
    // unlike the 0xFFFF that GetID gives, and the script data pointer is handed back unchanged.
    eCScriptEventArgs * pDefaults = eCScriptEventArgs::Spawn(&Windowless, &iResult);
    EXPECT_EQ(pDefaults->GetWindowID(), 0xFFFFFFFFu);
    EXPECT_EQ(pDefaults->GetDlgResult(), -1);
    EXPECT_EQ(pDefaults->GetMsgID(), -1);
    EXPECT_EQ(pDefaults->GetScriptData(), &iResult);
    EXPECT_FALSE(pDefaults->GetVisible());
    pDefaults->Release();
    pPanel->ReleaseReference();
}

TEST_F(GuiWindowScript, ADialogueResultEndsTheWindowsModalLoop)
{
    eCGuiPanel2 *       pPanel = MakePanel(nullptr, "dlg");
    eCScriptProxyScript Proxy(bCString("OnTestGuiClose"));
    Bind(Proxy,
         [](std::intptr_t a_iParam) -> std::intptr_t
         {
             auto * pSeen = reinterpret_cast<eCScriptEventArgs *>(a_iParam);
             // The window takes over visibility and enabling from the arguments after the script,
             // so both are set to true to keep it usable. The 5 replaces the default result of -1.
             pSeen->SetVisible(true);
             pSeen->SetEnabled(true);
             pSeen->SetDlgResult(5);
             return 0;
         });
    TSI32 iSteps             = 0;
    m_pDevice->m_fnModalStep = [&]
    {
        if (++iSteps > 1)
            return;
        eCScriptEventArgs * pArgs = pPanel->GenerateEventArgs();
        // A caller that does not need the script's return value may pass null for it.
        pPanel->CallScriptEvent(Proxy, pArgs, nullptr);
        pArgs->Release();
    };
    // The loop ends with the dialogue result 5 and not with the script's return value 0, so the
    // two travel separately.
    EXPECT_EQ(pPanel->RunModal(0), 5);
    pPanel->ReleaseReference();
}

TEST_F(GuiWindowScript, AScriptMayReleaseTheWindowItServes)
{
    g_pScriptWindow = MakePanel(nullptr, "closing");
    eCScriptProxyScript Proxy(bCString("OnTestGuiRelease"));
    Bind(Proxy,
         [](std::intptr_t a_iParam) -> std::intptr_t
         {
             reinterpret_cast<eCScriptEventArgs *>(a_iParam)->SetVisible(true);
             // This gives up the only reference the test holds while CallScriptEvent is still
             // working on the window. The call has to keep the window alive until it has finished
             // with it.
             g_pScriptWindow->ReleaseReference();
             return 1;
         });
    eCScriptEventArgs * pArgs = g_pScriptWindow->GenerateEventArgs();
    // OnScriptEvent still runs on a whole window; it goes afterwards.
    EXPECT_TRUE(g_pScriptWindow->CallScriptEvent(Proxy, pArgs, nullptr));
    pArgs->Release();
}

namespace
{
    // Records the tool registrations it receives; a default tip on demand.
    class CRecordingToolTip : public eCGuiToolTipCtrl2
    {
    public:
        TSBool IsDefaultTip() const override { return m_bDefault; }
        TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override
        {
            // Only messages that carry a tool structure are recorded. The null check is needed
            // because the pointer is read on the next line.
            if ((a_u32Message == TTM_ADDTOOLW || a_u32Message == TTM_TRACKACTIVATE) && a_lParam)
            {
                tagUI_TTTOOLINFOW const & Tool = *reinterpret_cast<tagUI_TTTOOLINFOW const *>(a_lParam);
                // The structure is copied, since the sender's own may not last beyond the message.
                // A pointer kept here could not be checked later.
                m_arrCalls.push_back({a_u32Message, static_cast<TSU32>(a_wParam), Tool});
            }
            // The message still goes on to the base, so recording does not change how the tooltip
            // behaves.
            return eCGuiToolTipCtrl2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
        }
        struct SCall
        {
            TSU32             m_u32Message;
            TSU32             m_u32WParam;
            tagUI_TTTOOLINFOW m_Tool;
        };
        std::vector<SCall> m_arrCalls;
        TSBool             m_bDefault = TSFalse;
    };
} // namespace

TEST_F(GuiWindowOps, AWindowRegistersWithTheTooltipThatServesIt)
{
    struct SCase
    {
        char const * m_pcToolTip;
        TSBool       m_bDefaultTip;
        char const * m_pcTextKey;
        TSBool       m_bServed;
    };
    // A named tooltip serves when the names match, regardless of case: "Tips" finds "tips" and
    // needs no text. With no name given, the tooltip must be the default one and the window must
    // have a text key; the last two rows each lack one of these.
    SCase const aCases[] = {
        {"Tips", TSFalse, "", TSTrue}, {"Other", TSFalse, "", TSFalse},          {"", TSTrue, "document:TIP_1", TSTrue},
        {"", TSTrue, "", TSFalse},     {"", TSFalse, "document:TIP_1", TSFalse},
    };
    for (SCase const & Case : aCases)
    {
        CRecordingToolTip * pTip = new CRecordingToolTip;
        ASSERT_TRUE(pTip->Create(bCString("t"), bCPoint(0, 0), nullptr));
        pTip->SetName(bCString("tips"));
        pTip->m_bDefault     = Case.m_bDefaultTip;
        eCGuiPanel2 * pPanel = MakePanel(nullptr, "p");
        pPanel->SetToolTip(bCString(Case.m_pcToolTip));
        eCTipLocString Text;
        Text.SetID(bCString(Case.m_pcTextKey));
        pPanel->SetToolTipText(Text);
        pPanel->AttachToolTip(pTip);
        if (!Case.m_bServed)
            EXPECT_TRUE(pTip->m_arrCalls.empty()) << Case.m_pcToolTip;
        else
        {
            // Two entries are required before they are indexed. The tool is registered first and
            // activated second, with a first parameter of 0 and then 1.
            ASSERT_EQ(pTip->m_arrCalls.size(), 2u) << Case.m_pcToolTip;
            EXPECT_EQ(pTip->m_arrCalls[0].m_u32Message, 0x0432u);
            EXPECT_EQ(pTip->m_arrCalls[0].m_u32WParam, 0u);
            EXPECT_EQ(pTip->m_arrCalls[1].m_u32Message, 0x0411u);
            EXPECT_EQ(pTip->m_arrCalls[1].m_u32WParam, 1u);
            tagUI_TTTOOLINFOW const & Tool = pTip->m_arrCalls[0].m_Tool;
            EXPECT_EQ(Tool.cbSize, sizeof(tagUI_TTTOOLINFOW));
            EXPECT_EQ(Tool.uFlags, 0x31u);
            EXPECT_EQ(Tool.hwnd, pPanel->GetHandle());
            // The tool is identified by the window handle itself, so the same value appears as
            // owner and as identifier.
            EXPECT_EQ(Tool.uId, reinterpret_cast<std::uintptr_t>(pPanel->GetHandle()));
            EXPECT_EQ(Tool.lpszText, nullptr);
        }
        IRKGuiDataObject2 * pData = pPanel->CreateToolTipData();
        // Whether data is made depends on the text key alone, not on being served. The first row
        // is served but yields null, while the last is not served and still yields data.
        EXPECT_EQ(pData != nullptr, *Case.m_pcTextKey != 0) << Case.m_pcTextKey;
        if (pData)
        {
            void * pSame = nullptr;
            EXPECT_EQ(pData->QueryInterface(IID_IRKGuiDataObject2, &pSame), RK_S_OK);
            EXPECT_EQ(dynamic_cast<eCGuiTooltipData2 *>(static_cast<IRKGuiDataObject2 *>(pSame))->GetToolWindow(),
                      pPanel);
            static_cast<IRKGuiDataObject2 *>(pSame)->Release();
            EXPECT_EQ(pData->Release(), 0u);
        }
        pPanel->ReleaseReference();
        pTip->ReleaseReference();
    }
    // A tooltip without a window serves nobody.
    eCGuiToolTipCtrl2 Windowless;
    eCGuiPanel2 *     pPanel = MakePanel(nullptr, "p");
    // There is no result to compare here; the call only has to return without using the missing
    // module window.
    pPanel->AttachToolTip(&Windowless);
    EXPECT_FALSE(Windowless.IsDefaultTip());
    EXPECT_EQ(Windowless.GetWindowClass(), bCUnicodeString(u"ToolTip"));
    pPanel->ReleaseReference();
}

namespace
{
    // A window whose drop hooks refuse and record.
    class CRefusingPanel : public eCGuiPanel2
    {
    public:
        TSBool OnDragEnter(IRKGuiDataObject2 *, TSU32, tagPOINT, TSU32 *) override
        {
            ++m_iCalls;
            return TSFalse;
        }
        TSU32 OnQueryContinueDrag(TSBool, TSU32) override
        {
            // Both hooks share one counter, and 7 is an answer the default rule never gives in
            // these tests, so a forwarded call can be told from a default one.
            ++m_iCalls;
            return 7;
        }
        TSI32 m_iCalls = 0;
    };
} // namespace

TEST_F(GuiWindowOps, ADropSourceWithoutOwnerAppliesTheDefaultRule)
{
    eCGuiDropSource2 * pSource = eCGuiDropSource2::Spawn(nullptr);
    ASSERT_NE(pSource, nullptr);
    EXPECT_TRUE(pSource->GiveFeedback(0));
    struct SCase
    {
        bool  m_bEscape;
        TSU32 m_u32Keys;
        TSU32 m_u32Answer;
    };
    // The same rule as the window's own default, now applied by the source itself because it has
    // no owner to ask. Escape with key value 1 again answers 0x40100, so the key wins.
    SCase const aCases[] = {
        {false, 0, 0}, {false, 1, 0x40100}, {false, 2, 0x40100}, {true, 0, 0x40101}, {true, 1, 0x40100}};
    for (SCase const & Case : aCases)
        EXPECT_EQ(pSource->QueryContinueDrag(Case.m_bEscape, Case.m_u32Keys), Case.m_u32Answer) << Case.m_u32Keys;
    void * pOut = nullptr;
    EXPECT_EQ(pSource->QueryInterface(IID_IRKGuiDataObject2, &pOut), RK_E_NOINTERFACE);
    EXPECT_EQ(pOut, nullptr);
    ASSERT_EQ(pSource->QueryInterface(IID_IRKGuiDropSource2, &pOut), RK_S_OK);
    static_cast<IRKGuiDropSource2 *>(pOut)->Release();
    EXPECT_EQ(pSource->Release(), 0u);
}

TEST_F(GuiWindowOps, DropParticipantsForwardToTheirWindowAndOutliveItOwnerless)
{
    // No module window, no target.
    eCGuiPanel2 Windowless;
    EXPECT_EQ(eCGuiDropTarget2::Spawn(&Windowless), nullptr);

    CRefusingPanel * pPanel = new CRefusingPanel;
    ASSERT_TRUE(pPanel->Create(bCString("p"), bCPoint(0, 0), nullptr));
    eCGuiDropTarget2 * pTarget = eCGuiDropTarget2::Spawn(pPanel);
    eCGuiDropSource2 * pSource = eCGuiDropSource2::Spawn(pPanel);
    ASSERT_NE(pTarget, nullptr);
    // The target knows its window but must not be relied on to keep it alive: the release further
    // down still ends the window while both participants exist.
    EXPECT_EQ(pTarget->GetOwner(), pPanel);
    tagPOINT Point{};
    TSU32    u32Effect = 2;
    EXPECT_FALSE(pTarget->DragEnter(nullptr, 0, Point, &u32Effect));
    EXPECT_EQ(pSource->QueryContinueDrag(false, 1), 7u);
    // One call came through the target and one through the source, so both really reached the
    // window's hooks.
    EXPECT_EQ(pPanel->m_iCalls, 2);

    // The window goes first: both answer as ownerless from then on.
    pPanel->ReleaseReference();
    // The panel pointer is invalid from here on. The participants noticed its end and dropped
    // their link, so they can be called without reaching into a destroyed window.
    EXPECT_EQ(pTarget->GetOwner(), nullptr);
    EXPECT_EQ(pSource->GetOwner(), nullptr);
    EXPECT_TRUE(pTarget->DragEnter(nullptr, 0, Point, &u32Effect));
    // An ownerless target accepts the drop, although a window's own default OnDrop refuses it.
    // DragEnter likewise turns from the panel's refusal into acceptance, and the source's 7 gives
    // way to the default 0x40100.
    EXPECT_TRUE(pTarget->Drop(nullptr, 1, Point, &u32Effect));
    EXPECT_EQ(pSource->QueryContinueDrag(false, 1), 0x40100u);
    pSource->Release();
    pTarget->Release();
}
