// The filter buttons: the scope their filters reach (the parent, or the
// outermost of a chain of panels), a click that sets every filter in the
// first control holding a slot of its type, and the check state computed
// afresh when the page is shown.
#include <gtest/gtest.h>

#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "game/hud/controls/ts_filterbutton.h"
#include "tests/engine/ts_guicontroltesting.h"

namespace
{
    // A control with one filter slot of a type, answering both filter
    // messages as the HUD's list controls do.
    class CFilterSlot : public eCGuiStatic2
    {
    public:
        // Parameter A is the address of a string, written to for a get and read from for a set;
        // parameter B is the filter type. Returning true marks the message as taken, and a slot of
        // another type leaves it to the base class.
        TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override
        {
            bool const bFilter =
                a_iID == gEGUIFilterMessage_GetFilterScript || a_iID == gEGUIFilterMessage_SetFilterScript;
            if (!bFilter || a_iParamB != m_iType)
                return eCGuiStatic2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
            if (a_iID == gEGUIFilterMessage_GetFilterScript)
                *reinterpret_cast<bCString *>(a_iParamA) = m_strScript;
            else
                m_strScript = *reinterpret_cast<bCString const *>(a_iParamA);
            return TSTrue;
        }
        // Compared with parameter B; a slot answers for this one type only.
        TSI32    m_iType = gEGUIFilterType_Category;
        bCString m_strScript;
    };

    // Builds small window trees of pages, slots and buttons. A click on a button and the page's
    // show message then travel through the real parent and child links.
    class FilterButton : public GuiControlTest
    {
    protected:
        // Creates a window under an existing parent, so trees must be built from the outside in.
        // It is added to m_arrOwned before creation, so the fixture knows about it even if Create
        // fails.
        template <class T> T * Child(eCGuiWindow2 * a_pParent)
        {
            T * pWindow = new T;
            m_arrOwned.push_back(pWindow);
            pWindow->PostInitializeProperties();
            EXPECT_TRUE(pWindow->Create("", bCPoint(0, 0), a_pParent->GetHandle()));
            return pWindow;
        }
        // The filters are added after the window exists, so the check state says nothing about
        // them until the page is shown.
        gCFilterButton * Button(eCGuiWindow2 * a_pParent, std::vector<gCGUIFilter> const & a_arrFilters)
        {
            gCFilterButton * pButton = Child<gCFilterButton>(a_pParent);
            for (gCGUIFilter const & Filter : a_arrFilters)
                pButton->AccessFilters().Add(Filter);
            return pButton;
        }
        CFilterSlot * Slot(eCGuiWindow2 * a_pParent, TSI32 a_iType)
        {
            CFilterSlot * pSlot = Child<CFilterSlot>(a_pParent);
            pSlot->m_iType      = a_iType;
            return pSlot;
        }
        static bool Checked(gCFilterButton * a_pButton)
        {
            return a_pButton->GetCheckState().GetValue() == eECheckState_Checked;
        }
        // What the HUD sends a page when it is shown.
        static void ShowPage(eCGuiWindow2 * a_pPage) { a_pPage->SendGameMessage(0x8039, 0, 0); }
    };

    // Both constants have the same type and differ in the script, so they compete for the same
    // slot and at most one of them can match it.
    gCGUIFilter const s_Weapon("InvFilter_Category_Weapon", gEGUIFilterType_Category);
    gCGUIFilter const s_Armor("InvFilter_Category_Armor", gEGUIFilterType_Category);
} // namespace

TEST(GuiFilter, EqualityIsTheExactScriptNameAndTheType)
{
    struct SCase
    {
        gCGUIFilter m_Other;
        bool        m_bEqual;
    };
    // The rows change one thing at a time: nothing, the letter case, the type, and finally
    // everything, by way of a default filter whose script is empty.
    for (SCase const & Case :
         {SCase{gCGUIFilter("InvFilter_Category_Weapon", gEGUIFilterType_Category), true},
          SCase{gCGUIFilter("invfilter_category_weapon", gEGUIFilterType_Category), false},
          SCase{gCGUIFilter("InvFilter_Category_Weapon", gEGUIFilterType_Status), false}, SCase{gCGUIFilter(), false}})
        EXPECT_EQ(s_Weapon == Case.m_Other, Case.m_bEqual) << Case.m_Other.GetFilterScript().GetText();
    gCGUIFilter Copy;
    EXPECT_TRUE(Copy.GetFilterScript().IsEmpty());
    Copy = s_Weapon;
    // Assignment has to carry both the script and the type, because equality looks at both.
    EXPECT_TRUE(Copy == s_Weapon);
    Copy.SetFilterType(gEGUIFilterType_Details);
    EXPECT_EQ(Copy.GetFilterType().GetValue(), gEGUIFilterType_Details);
}

TEST_F(FilterButton, AClickSetsTheListsFilterAndTheShownPageChecksWhileItHolds)
{
    eCGuiFrame2 *    pPage   = Child<eCGuiFrame2>(m_pParent);
    CFilterSlot *    pList   = Slot(pPage, gEGUIFilterType_Category);
    gCFilterButton * pWeapon = Button(pPage, {s_Weapon});
    gCFilterButton * pArmor  = Button(pPage, {s_Armor});
    gCFilterButton * pNone   = Button(pPage, {});
    // The caption is set to show later that clicking and recomputing the check state leave it
    // alone.
    pWeapon->SetText(bCUnicodeString("Weapons"));

    // Command code 0 is the one that acts as a click. It writes the filter into the list at once,
    // but the buttons catch up only when the page is shown.
    pWeapon->OnWndCmd(0);
    EXPECT_EQ(std::string(pList->m_strScript.GetText()), "InvFilter_Category_Weapon");
    ShowPage(pPage);
    EXPECT_TRUE(Checked(pWeapon));
    EXPECT_FALSE(Checked(pArmor));
    EXPECT_TRUE(Checked(pNone)) << "a button without filters is always checked";
    EXPECT_EQ(std::string(bCString(pWeapon->GetText()).GetText()), "Weapons");

    // The list holds a single script, so setting the armor filter replaces the weapon one and the
    // weapon button loses its check.
    pArmor->OnWndCmd(0);
    ShowPage(pPage);
    EXPECT_FALSE(Checked(pWeapon));
    EXPECT_TRUE(Checked(pArmor));
    // Another command code sends nothing.
    pWeapon->OnWndCmd(5);
    // Had code 5 been treated as a click, the list would have gone back to the weapon filter.
    EXPECT_EQ(std::string(pList->m_strScript.GetText()), "InvFilter_Category_Armor");
}

TEST_F(FilterButton, EveryFilterMustMatchExactlyAndATypeNoControlTakesNeverDoes)
{
    eCGuiFrame2 *     pPage     = Child<eCGuiFrame2>(m_pParent);
    // Two slots of different types, so the button's two filters are answered by two different
    // controls.
    CFilterSlot *     pStatus   = Slot(pPage, gEGUIFilterType_Status);
    CFilterSlot *     pLocation = Slot(pPage, gEGUIFilterType_Location);
    gCGUIFilter const Status("LogFilter_Status_QuestRunning", gEGUIFilterType_Status);
    gCGUIFilter const Location("LogFilter_Location_Town", gEGUIFilterType_Location);
    gCFilterButton *  pBoth = Button(pPage, {Status, Location});
    struct SCase
    {
        char const * m_pcName;
        char const * m_pcStatus;
        char const * m_pcLocation;
        bool         m_bChecked;
    };
    // The checked row comes first, so the following rows also prove that an old check is taken
    // away again.
    for (SCase const & Case : {SCase{"both", "LogFilter_Status_QuestRunning", "LogFilter_Location_Town", true},
                               SCase{"one", "LogFilter_Status_QuestRunning", "LogFilter_Location_Sea", false},
                               SCase{"case", "logfilter_status_questrunning", "LogFilter_Location_Town", false},
                               SCase{"none", "", "", false}})
    {
        SCOPED_TRACE(Case.m_pcName);
        // Written straight into the slots instead of by a click, so the comparison is tested apart
        // from the setting.
        pStatus->m_strScript   = bCString(Case.m_pcStatus);
        pLocation->m_strScript = bCString(Case.m_pcLocation);
        ShowPage(pPage);
        EXPECT_EQ(Checked(pBoth), Case.m_bChecked);
    }
    // The page has no slot of this type. The click finds no taker, and a filter nobody answers
    // counts as not matching, so the button stays unchecked.
    gCFilterButton * pNpc = Button(pPage, {gCGUIFilter("Npc", gEGUIFilterType_NPCInfoType)});
    pNpc->OnWndCmd(0);
    ShowPage(pPage);
    EXPECT_FALSE(Checked(pNpc));
    // An unset filter is of that type too.
    gCFilterButton * pUnset = Button(pPage, {gCGUIFilter()});
    ShowPage(pPage);
    // A button with one unset filter differs from a button with no filters: the first has
    // something to match and fails, the second is checked.
    EXPECT_FALSE(Checked(pUnset));
}

TEST_F(FilterButton, TheScopeIsTheOutermostPanelOfTheChain)
{
    // page (a top-level frame) > outer panel > inner panel > button and a
    // list; another list on the page outside both panels.
    eCGuiFrame2 * pPage = new eCGuiFrame2;
    // The page has no parent window, so Child cannot make it and its registration with the fixture
    // is repeated by hand.
    m_arrOwned.push_back(pPage);
    pPage->PostInitializeProperties();
    // The cast picks the Create overload that takes a window; a bare nullptr would not say which
    // pointer type is meant.
    ASSERT_TRUE(pPage->Create("page", bCPoint(0, 0), static_cast<IRKGuiWnd2 *>(nullptr)));
    CFilterSlot *    pAside  = Slot(pPage, gEGUIFilterType_Category);
    eCGuiPanel2 *    pOuter  = Child<eCGuiPanel2>(pPage);
    eCGuiPanel2 *    pInner  = Child<eCGuiPanel2>(pOuter);
    CFilterSlot *    pDeep   = Slot(pInner, gEGUIFilterType_Category);
    gCFilterButton * pButton = Button(pInner, {s_Weapon});
    // The climb does not stop at the nearest panel, nor does it go on to the page, which is a
    // frame and not a panel.
    EXPECT_EQ(pButton->GetFilterScope(), pOuter);
    pButton->OnWndCmd(0);
    EXPECT_EQ(std::string(pDeep->m_strScript.GetText()), "InvFilter_Category_Weapon");
    // This list lies on the page but outside the outer panel, so the click must not reach it.
    EXPECT_TRUE(pAside->m_strScript.IsEmpty());

    // Directly on the page the page itself is the scope, and only the first
    // control of the walk that holds the type takes the filter.
    gCFilterButton * pOnPage = Button(pPage, {s_Armor});
    EXPECT_EQ(pOnPage->GetFilterScope(), pPage);
    pOnPage->OnWndCmd(0);
    std::string const strAside = pAside->m_strScript.GetText();
    std::string const strDeep  = pDeep->m_strScript.GetText();
    // Exactly one of the two lists has to hold the armor filter; which one depends on the order of
    // the walk, and the test leaves that open. The deep list may still hold the weapon filter from
    // before, so both are compared with the armor name.
    EXPECT_TRUE((strAside == "InvFilter_Category_Armor") != (strDeep == "InvFilter_Category_Armor"))
        << strAside << " / " << strDeep;
}

TEST_F(FilterButton, OnlyACheckedButtonDrawsItsOverlayOpaqueOverItself)
{
    eCGuiFrame2 *    pPage   = Child<eCGuiFrame2>(m_pParent);
    gCFilterButton * pButton = Button(pPage, {});
    pButton->AccessImgFilterActive().SetName(bCString("icon_red"));
    // Cast to the bitmap interface before it becomes a plain address: an object with several bases
    // can have a different address for each, and the recorded pointer is compared with this one.
    void const * pOverlay = static_cast<IRKGuiBitmap2 *>(pButton->GetImgFilterActive().GetBitmap());
    // Without this a null overlay could match a draw that was recorded with no object.
    ASSERT_NE(pOverlay, nullptr);
    struct SCase
    {
        eECheckState m_enuState;
        bool         m_bDrawn;
    };
    for (SCase const & Case : {SCase{eECheckState_Checked, true}, SCase{eECheckState_Unchecked, false}})
    {
        SCOPED_TRACE(Case.m_enuState);
        // Set directly, because the show message would check a button without filters in both
        // rows.
        pButton->SetCheckState(Case.m_enuState);
        // Clears the calls of the previous row and those caused by the state change, leaving just
        // the paint below.
        m_pDevice->Clear();
        EXPECT_EQ(pButton->GetHandle()->SendMessageW(WM_PAINT, 0, 0), 1);
        bool bDrawn = false;
        // The button may draw other bitmaps as well; only draws of the overlay count, and these
        // must use full white with full alpha.
        for (SDeviceCall const & Call : m_pDevice->Calls("DrawImage", "bitmap"))
            if (Call.m_pObject == pOverlay)
            {
                bDrawn = true;
                EXPECT_EQ(Call.m_u32Colour, 0xFFFFFFFFu);
            }
        EXPECT_EQ(bDrawn, Case.m_bDrawn);
    }
}
