/*
 * Drives the statistic screen through hand-made list notifications against a recording GUI device,
 * and checks the statistic trees that supply its lines and rows. Two small statistics defined
 * here, one of text and one of rows, have fixed contents, so the expected rows, sort orders and
 * painted lines can be written out literally. The window tests set an active statistic and show
 * the screen before they use its view, because a hidden screen has none. The tests of the memory
 * and general statistics call the statistic objects directly and need no window. The last test
 * joins both sides behind a configuration value that decides whether the screen opens at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bedrock/kernel/ts_unicodestring.h"
#include "engine/app/ts_globalstatistics.h"
#include "engine/components/gui/ts_statisticscreen.h"
#include "engine/core/ts_configadmin.h"
#include "panelkit/ts_guimodule.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "tests/winframe/ts_guitesting.h"
#include "ts_enginetesting.h"
#include "winframe/ts_controls.h"
#include "winframe/ts_gui.h"

namespace
{
    // A text statistic with one line of each kind. The paint test relies on the first two: the
    // topic is expected at the left edge, the value 20 pixels further right, each in its own
    // colour.
    class CTextStatistic : public eCStatisticText
    {
    public:
        explicit CTextStatistic(char const * a_pcTitle) : eCStatisticText(a_pcTitle) {}
        void Update() override
        {
            // Each update rebuilds the lines from nothing, so updating twice still leaves three.
            RemoveAllItems();
            AddTopic("one");
            AddValue("two");
            AddDetail("three");
        }
    };

    // Columns "Name" (by text), "Value" (by number) and "Note" (not sorted).
    class CListStatistic : public eCStatisticList
    {
    public:
        CListStatistic(std::vector<std::pair<std::string, TSI32>> a_arrRows)
            : eCStatisticList("List"), m_arrRows(std::move(a_arrRows))
        {
        }
        // The count bounds the column index of the methods below; GetColumnName indexes a table of
        // three names without a check, so the two must change together.
        TSI32    GetColumnCount() override { return 3; }
        bCString GetColumnName(TSI32 a_iColumn) override
        {
            char const * const apcNames[] = {"Name", "Value", "Note"};
            return apcNames[a_iColumn];
        }
        // Starts a walk over the rows and tells whether there is one to read. After a false result
        // the text and data methods must not be called, since they index m_arrRows with m_iRow
        // unchecked.
        TSBool FirstItem() override
        {
            m_iRow = 0;
            return !m_arrRows.empty();
        }
        // Steps first and compares afterwards: with three rows the calls give true, true, false.
        // After the false, m_iRow equals the size and names no row until FirstItem resets it.
        TSBool   NextItem() override { return ++m_iRow < static_cast<TSI32>(m_arrRows.size()); }
        bCString GetItemText(TSI32 a_iColumn) override
        {
            if (a_iColumn == 0)
                return m_arrRows[m_iRow].first.c_str();
            // "Value" prints the row's number and "Note" the negated row index, so the rows as
            // given carry the notes 0, -1 and -2.
            return bCString::GetFormattedString("%d", a_iColumn == 1 ? m_arrRows[m_iRow].second : -m_iRow);
        }
        // Only the "Value" column has a number behind its text; the other columns report 0.
        TSI32 GetItemData(TSI32 a_iColumn) const override { return a_iColumn == 1 ? m_arrRows[m_iRow].second : 0; }
        eEStatisticListSortMode GetSortMode(TSI32 a_iColumn) override
        {
            // The column index doubles as the sort mode. This relies on the enumeration starting
            // with text and then number, so that column 2 becomes a mode that is neither.
            return static_cast<eEStatisticListSortMode>(a_iColumn);
        }

    private:
        std::vector<std::pair<std::string, TSI32>> m_arrRows;
        TSI32                                      m_iRow = 0;
    };

    // Reaches the framework's list control behind the engine's window, for the item texts, item
    // data and header that the checks read.
    CFXListCtrl & ListOf(eCGuiListCtrl2 const & a_List)
    {
        CFXListCtrl * pList = a_List.GetWndAs<CFXListCtrl>();
        EXPECT_NE(pList, nullptr);
        return *pList;
    }

    std::string Text(eCGuiListCtrl2 const & a_List, TSI32 a_iRow, TSI32 a_iColumn)
    {
        // The temporary string lives until the end of the full expression, so its characters are
        // copied into the result before it goes.
        return bCString(ListOf(a_List).GetItemText(a_iRow, a_iColumn)).GetText();
    }

    // Each row as "text=data".
    std::vector<std::string> Rows(eCGuiListCtrl2 const & a_List)
    {
        std::vector<std::string> arrOut;
        for (TSI32 i = 0; i < a_List.GetItemCount(); ++i)
            arrOut.push_back(Text(a_List, i, 0) + "=" + std::to_string(ListOf(a_List).GetItemData(i, 0)));
        return arrOut;
    }

    std::vector<std::string> Column(eCGuiListCtrl2 const & a_List, TSI32 a_iColumn)
    {
        std::vector<std::string> arrOut;
        for (TSI32 i = 0; i < a_List.GetItemCount(); ++i)
            arrOut.push_back(Text(a_List, i, a_iColumn));
        return arrOut;
    }

    // The GUI module with a recording device, as the framework's window
    // tests set it up.
    class StatisticScreen : public CWinframeGuiTest
    {
    protected:
        // A list notification as the list control sends it to its parent.
        static void Notify(eCGuiWindow2 & a_Parent, eCGuiWindow2 & a_List, TSI32 a_iCode, TSI32 a_iItem,
                           TSI32 a_iSubItem = 0, TSU32 a_u32NewState = 0)
        {
            // The braces zero the whole record, so the fields not filled in below hold no random
            // values.
            tagUI_NMLISTVIEW Record{};
            Record.hdr.hwndFrom = a_List.GetHandle();
            Record.hdr.code     = a_iCode;
            Record.iItem        = a_iItem;
            Record.iSubItem     = a_iSubItem;
            Record.uNewState    = a_u32NewState;
            // SendMessageW returns only after the parent has handled the message. The record can
            // therefore live on the stack, and a test can check the outcome on its next line. The
            // sender is named only by the handle in the header, as wParam stays 0.
            a_Parent.SendMessageW(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&Record));
        }
    };
} // namespace

TEST_F(StatisticScreen, TheNavigationListWalksTheTreeAndSelectingOnlyChangesTheView)
{
    CTextStatistic   Root("Root");
    eCStatistic *    pA = new CTextStatistic("A");
    eCStatistic *    pB = new CTextStatistic("B");
    CTextStatistic * pC = new CTextStatistic("C");
    Root.AddChild(pA);
    Root.AddChild(pB);
    Root.AddChild(pC);
    pC->AddChild(new CTextStatistic("D"));

    // Declared after Root and therefore destroyed before it, so the statistic the screen points at
    // is still alive when the screen goes.
    eCStatisticScreen Screen;
    Screen.SetActiveStatistic(&Root);
    EXPECT_EQ(Screen.GetActiveView(), nullptr); // hidden: no view
    Screen.Show();
    ASSERT_TRUE(Screen.IsShown());
    // In the expected rows the data -1 marks the active statistic's own row, and the children are
    // numbered from 0. A trailing " .." marks a child that has children itself, here only C, which
    // holds D. A leading ".. " marks an own row that leads up to a parent.
    eCStatisticListCtrl & Navigation = *Screen.GetNavigationList();
    // Children in the reverse order of their adding; the root has no ".. ".
    EXPECT_EQ(Rows(Navigation), (std::vector<std::string>{"Root=-1", "C ..=0", "B=1", "A=2"}));
    ASSERT_NE(Screen.GetActiveView(), nullptr);
    EXPECT_EQ(Screen.GetActiveView()->GetStatistic(), &Root);

    // Selecting B shows its view; the list and the active statistic stay.
    Notify(*Screen.GetFrame(), Navigation, LVN_ITEMCHANGED, 2, 0, 2);
    // Row 2 is B. The new state 2 sent with it contains the selected bit, which the 0 sent with
    // the next change lacks.
    EXPECT_EQ(Screen.GetActiveView()->GetStatistic(), pB);
    EXPECT_EQ(Screen.GetActiveStatistic(), &Root);
    EXPECT_EQ(Rows(Navigation), (std::vector<std::string>{"Root=-1", "C ..=0", "B=1", "A=2"}));
    // A change that does not select shows nothing new.
    Notify(*Screen.GetFrame(), Navigation, LVN_ITEMCHANGED, 3, 0, 0);
    EXPECT_EQ(Screen.GetActiveView()->GetStatistic(), pB);

    // Activating C lists its children; its own row goes back up.
    Notify(*Screen.GetFrame(), Navigation, LVN_ITEMACTIVATE, 1);
    // Row 1 is C. Unlike a selection, an activation moves the active statistic, and the list and
    // the view follow it.
    EXPECT_EQ(Screen.GetActiveStatistic(), pC);
    EXPECT_EQ(Rows(Navigation), (std::vector<std::string>{".. C=-1", "D=0"}));
    EXPECT_EQ(Screen.GetActiveView()->GetStatistic(), pC);
    Notify(*Screen.GetFrame(), Navigation, LVN_ITEMACTIVATE, 0);
    EXPECT_EQ(Screen.GetActiveStatistic(), &Root);
    // At the root the first row leads nowhere.
    Notify(*Screen.GetFrame(), Navigation, LVN_ITEMACTIVATE, 0);
    EXPECT_EQ(Screen.GetActiveStatistic(), &Root);

    // Hiding keeps the active statistic; the next show opens there.
    Notify(*Screen.GetFrame(), Navigation, LVN_ITEMACTIVATE, 1);
    Screen.Hide();
    EXPECT_FALSE(Screen.IsShown());
    EXPECT_EQ(Screen.GetActiveView(), nullptr);
    EXPECT_EQ(Screen.GetActiveStatistic(), pC);
    Screen.Show();
    // The list is asked from the screen again, because the reference taken above dates from before
    // the screen was hidden.
    EXPECT_EQ(Rows(*Screen.GetNavigationList()), (std::vector<std::string>{".. C=-1", "D=0"}));

    // A null statistic gives an empty list and no view.
    Screen.SetActiveStatistic(nullptr);
    EXPECT_EQ(Screen.GetNavigationList()->GetItemCount(), 0);
    EXPECT_EQ(Screen.GetActiveView(), nullptr);
}

TEST_F(StatisticScreen, TheFrameFillsTheDesktopWithTheListOnTheLeftAndTheViewBesideIt)
{
    CTextStatistic    Root("Root");
    eCStatisticScreen Screen;
    Screen.SetActiveStatistic(&Root);
    Screen.Show();
    bCRect Desktop, Frame, List, Panel;
    CFXWnd::GetDesktopWindow()->GetWindowRect(Desktop);
    Screen.GetFrame()->GetWnd()->GetWindowRect(Frame);
    Screen.GetNavigationList()->GetWnd()->GetWindowRect(List);
    Screen.GetViewPanel()->GetWnd()->GetWindowRect(Panel);
    EXPECT_EQ(Frame.GetMagnitude(), Desktop.GetMagnitude());
    // Window rectangles are in screen coordinates and the client rectangle is in the frame's own,
    // so these two are compared by width and height alone. Edges are compared only between the
    // list and the panel, which are both in screen coordinates.
    bCRect const Client = Screen.GetFrame()->GetClientRect();
    EXPECT_EQ(List.GetWidth(), eCStatisticScreen::ms_iNavigationWidth);
    EXPECT_EQ(List.GetHeight(), Client.GetHeight());
    EXPECT_EQ(Panel.GetLeft(), List.GetRight());
    EXPECT_EQ(Panel.GetWidth(), Client.GetWidth() - eCStatisticScreen::ms_iNavigationWidth);
    EXPECT_EQ(Panel.GetHeight(), Client.GetHeight());
}

TEST_F(StatisticScreen, AListViewSortsByTheClickedColumnFirstDescendingThenFlipping)
{
    CListStatistic    List({{"b", 2}, {"a", 30}, {"c", 1}});
    eCStatisticScreen Screen;
    Screen.SetActiveStatistic(&List);
    Screen.Show();
    // The screen chooses the kind of view by the kind of statistic. The cast checks that choice
    // and gives access to the list control.
    auto * pView = dynamic_cast<eCStatisticViewList *>(Screen.GetActiveView());
    ASSERT_NE(pView, nullptr);
    eCStatisticsListCtrl & Control = *pView->GetControl();
    // Equal widths: the client width divided by the column count.
    ASSERT_NE(ListOf(Control).GetHeaderCtrl(), nullptr);
    ASSERT_EQ(ListOf(Control).GetHeaderCtrl()->GetItemCount(), 3);
    // The division drops the remainder: a client width of 1000 would give three columns of 333 and
    // leave one pixel over.
    TSI32 const iWidth = Control.GetClientRect().GetWidth() / 3;
    for (TSI32 i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<CFXListCtrl *>(Control.GetWnd())->GetColumnWidth(i), iWidth) << i;

    // The rows arrive as b, a, c and are already in order after the first update, before any
    // click. Checking two columns shows that whole rows moved and not single cells.
    Screen.Update();
    EXPECT_EQ(Column(Control, 0), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Column(Control, 1), (std::vector<std::string>{"30", "2", "1"}));

    eCGuiWindow2 & Panel = *Screen.GetViewPanel();
    // A column click carries no item, hence the -1; the column travels in the sub-item.
    Notify(Panel, Control, LVN_COLUMNCLICK, -1, 1);
    EXPECT_EQ(Control.GetSortColumn(), 1);
    EXPECT_EQ(Control.GetSortDirection(), -1);
    EXPECT_EQ(Column(Control, 0), (std::vector<std::string>{"a", "b", "c"})); // 30, 2, 1
    // The second click on the same column turns the direction, so the values run 1, 2, 30 and the
    // names c, b, a.
    Notify(Panel, Control, LVN_COLUMNCLICK, -1, 1);
    EXPECT_EQ(Column(Control, 0), (std::vector<std::string>{"c", "b", "a"}));
    // The update keeps the sort.
    Screen.Update();
    // The statistic still delivers b, a, c, so this order can only come from sorting again after
    // the rows were refilled.
    EXPECT_EQ(Column(Control, 0), (std::vector<std::string>{"c", "b", "a"}));
    // A column whose sort mode is neither text nor number keeps the order.
    Notify(Panel, Control, LVN_COLUMNCLICK, -1, 2);
    EXPECT_EQ(Column(Control, 0), (std::vector<std::string>{"c", "b", "a"}));
    // The first click on a fresh column sorts descending.
    Notify(Panel, Control, LVN_COLUMNCLICK, -1, 0);
    // The direction is 1 here. The next click on the same column leaves the names running from c
    // down to a.
    EXPECT_EQ(Control.GetSortDirection(), 1);
    Notify(Panel, Control, LVN_COLUMNCLICK, -1, 0);
    EXPECT_EQ(Column(Control, 0), (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(StatisticScreen, AListWithoutRowsShowsNoneAndAViewOfAnotherKindShowsNothing)
{
    CListStatistic    Empty({});
    eCStatisticScreen Screen;
    Screen.SetActiveStatistic(&Empty);
    Screen.Show();
    Screen.Update();
    auto * pView = dynamic_cast<eCStatisticViewList *>(Screen.GetActiveView());
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetControl()->GetItemCount(), 0);

    // A list view handed a text statistic empties its rows and stays quiet.
    CTextStatistic Text("Text");
    // The view is given its statistic directly, past the screen, which would have chosen a text
    // view for it.
    pView->SetStatistic(&Text);
    pView->Update();
    EXPECT_EQ(pView->GetControl()->GetItemCount(), 0);
}

TEST_F(StatisticScreen, TheTextViewPaintsLinesAtTheirIndentAndStopsBeforeALineThatDoesNotFit)
{
    CTextStatistic    Text("Text");
    eCStatisticScreen Screen;
    Screen.SetActiveStatistic(&Text);
    Screen.Show();
    Screen.Update();
    auto * pView = dynamic_cast<eCStatisticViewText *>(Screen.GetActiveView());
    ASSERT_NE(pView, nullptr);
    // The control does not draw by itself when asked here: the test plays the system's part and
    // sends the draw request to the panel, its parent.
    eCStatisticsStatic & Control = *pView->GetControl();
    EXPECT_EQ(Control.GetFontName(), bCString("FNT_SMALL_SHADOW"));
    EXPECT_EQ(Control.GetDock(), eEDock_Fill);

    IRKGuiDC2 * pDC = m_pModule->GetDCEx(Control.GetHandle(), 0);
    ASSERT_NE(pDC, nullptr);
    // Room for two lines of 16 pixels, not for the third.
    tagDRAWITEMSTRUCT Record{};
    Record.hwndItem = reinterpret_cast<HWND>(Control.GetHandle());
    Record.hDC      = reinterpret_cast<HDC>(pDC);
    // The height is 2 * 16 + 15 = 47 pixels. The third line would end at 48, one pixel too low, so
    // this is the tightest room that must still leave it out.
    Record.rcItem   = tagRECT{0, 0, 300, 2 * CRecordingDevice::LineHeight + 15};
    // Showing and updating the screen may have drawn already; clearing the record leaves only the
    // calls of the paint requested next.
    m_pDevice->Clear();
    Screen.GetViewPanel()->SendMessageW(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&Record));
    pDC->Release();

    std::vector<SDeviceCall> const arrCalls = m_pDevice->Calls("DrawTextA");
    // Fatal, because the checks below index both calls.
    ASSERT_EQ(arrCalls.size(), 2u);
    bCRect Window;
    Control.GetWnd()->GetWindowRect(Window);
    EXPECT_EQ(arrCalls[0].m_strText, u"one");
    EXPECT_EQ(arrCalls[0].m_u32Colour, eCStatisticText::ms_u32ColorTopic);
    // The recorded rectangles are compared with the control's window rectangle, so the paint is
    // expected in screen positions and not relative to the control.
    EXPECT_EQ(arrCalls[0].m_Rect.GetLeft(), Window.GetLeft());
    EXPECT_EQ(arrCalls[1].m_strText, u"two");
    EXPECT_EQ(arrCalls[1].m_u32Colour, eCStatisticText::ms_u32ColorValue);
    EXPECT_EQ(arrCalls[1].m_Rect.GetLeft(), Window.GetLeft() + 20);
    EXPECT_EQ(arrCalls[1].m_Rect.GetTop(), arrCalls[0].m_Rect.GetTop() + CRecordingDevice::LineHeight);
}

TEST(MemoryStatistics, SizesReadInBytesThenKilobytesMegabytesAndGigabytes)
{
    struct SCase
    {
        TSI64        m_iSize;
        char const * m_pcText;
    };
    // A unit is 1024 of the one below. 1023 still reads as whole bytes, while 1536 / 1024 gives
    // "1.50 KB". Negative sizes choose their unit by magnitude, so -5 stays in bytes and -2048
    // becomes kilobytes.
    SCase const aCases[] = {{0, "0 bytes"},      {1023, "1023 bytes"}, {1024, "1.00 KB"},
                            {1536, "1.50 KB"},   {1048576, "1.00 MB"}, {1073741824, "1.00 GB"},
                            {-2048, "-2.00 KB"}, {-5, "-5 bytes"},     {-1048576, "-1.00 MB"}};
    for (SCase const & Case : aCases)
    {
        // Negative sizes need the signed growth function; the others go through the unsigned one.
        bCString const strText = Case.m_iSize < 0 ? g_FormatMemoryGrowSize(static_cast<TSI32>(Case.m_iSize))
                                                  : g_FormatMemorySize(static_cast<TSU32>(Case.m_iSize));
        EXPECT_STREQ(strText.GetText(), Case.m_pcText) << Case.m_iSize;
    }
    // The loop gives the growth function negative sizes only, so a positive one is checked apart:
    // it carries no plus sign.
    EXPECT_STREQ(g_FormatMemoryGrowSize(2048).GetText(), "2.00 KB");
}

TEST(MemoryStatistics, TheTreeListsAllFirstAndGlobalLastWithLinesForTheFourteenSubsystems)
{
    eCMemoryStatistics       Memory;
    std::vector<std::string> arrTitles;
    for (eCStatistic * p = Memory.GetFirstChild(); p; p = p->GetNextSibling())
        arrTitles.push_back(p->GetTitle().GetText());
    // "All" and one entry for each of the 14 subsystems.
    ASSERT_EQ(arrTitles.size(), 15u);
    EXPECT_EQ(arrTitles.front(), "All");
    EXPECT_EQ(arrTitles.back(), "Global");
    std::vector<std::string> arrParts;
    for (eCStatistic * p = Memory.GetFirstChild()->GetFirstChild(); p; p = p->GetNextSibling())
        arrParts.push_back(p->GetTitle().GetText());
    EXPECT_EQ(arrParts, (std::vector<std::string>{"Clear", "Growing", "Overview"}));

    Memory.Update();
    ASSERT_EQ(Memory.GetItemCount(), 14 * 3);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // rest of the line is left open because it is not fixed.
    EXPECT_EQ(std::string(Memory.GetItemAt(0).m_strText.GetText()).rfind("Global ", 0), 0u);
    EXPECT_EQ(Memory.GetItemAt(0).m_u32Color, 0xFFFFFF00u);
    EXPECT_EQ(Memory.GetItemAt(0).m_iIndent, 0);
    EXPECT_EQ(std::string(Memory.GetItemAt(1).m_strText.GetText()).rfind("Ptr :", 0), 0u);
    EXPECT_EQ(Memory.GetItemAt(1).m_iIndent, 10);
    EXPECT_EQ(std::string(Memory.GetItemAt(2).m_strText.GetText()).rfind("Heap:", 0), 0u);
    EXPECT_EQ(std::string(Memory.GetItemAt(39).m_strText.GetText()).rfind("GUI v3.0 ", 0), 0u);

    // The Clear statistic has one red line.
    auto & Clear = dynamic_cast<eCStatisticText &>(*Memory.GetFirstChild()->GetFirstChild());
    Clear.Update();
    ASSERT_EQ(Clear.GetItemCount(), 1);
    EXPECT_EQ(Clear.GetItemAt(0).m_u32Color, 0xFFFF0000u);
    EXPECT_STREQ(Clear.GetItemAt(0).m_strText.GetText(),
                 "All GROW statistic values cleared. Open GROW list to view results.");
}

TEST(MemoryStatistics, TheListsShowTheirColumnsWithNumbersSortedByValue)
{
    struct SCase
    {
        TSBool                   m_bGrowing;
        std::vector<std::string> m_arrNames;
    };
    SCase const aCases[] = {
        {TSFalse,
         {"Object", "Function", "File", "Line", "Item Count", "Memory Size", "Heap Size", "Heap Overhead", "Max Peak"}},
        {TSTrue, {"Object", "Function", "File", "Line", "Grow Size", "Grow Count"}}};
    for (SCase const & Case : aCases)
    {
        eCMemorySubSystemList List(bEMemorySubSystem_All, Case.m_bGrowing);
        EXPECT_STREQ(List.GetTitle().GetText(), Case.m_bGrowing ? "Growing" : "Overview");
        std::vector<std::string> arrNames;
        for (TSI32 i = 0; i < List.GetColumnCount(); ++i)
        {
            arrNames.push_back(List.GetColumnName(i).GetText());
            // The first three columns sort as text; from "Line" on, in both lists, they sort as
            // numbers.
            EXPECT_EQ(List.GetSortMode(i), i < 3 ? eEStatisticListSortMode_String : eEStatisticListSortMode_Number);
        }
        EXPECT_EQ(arrNames, Case.m_arrNames);
        // The iteration starts without a current summary, which is not shown.
        EXPECT_TRUE(List.FirstItem());
        EXPECT_FALSE(List.FilterItem());
        bTObjArray<eSStatisticRow> arrRows;
        // No number of rows is expected, only that each row has one text per column. With no rows
        // the loop checks nothing.
        List.BuildRows(arrRows);
        for (TSI32 i = 0; i < arrRows.GetCount(); ++i)
            EXPECT_EQ(arrRows[i].m_arrTexts.GetCount(), List.GetColumnCount());
    }
}

TEST(GeneralStatistic, TheFrameLineStaysEmptyForTwentyUpdatesAndTheMemoryIsListedLast)
{
    // The frame samples belong to the class and not to an object, so samples from earlier updates
    // would shorten the 20 empty ones expected below.
    eCGeneralStatistic::ResetFrameSamples();
    eCGeneralStatistic Root;
    EXPECT_STREQ(Root.GetTitle().GetText(), "Application");
    eCStatistic * pLast = Root.GetFirstChild();
    while (pLast && pLast->GetNextSibling())
        pLast = pLast->GetNextSibling();
    ASSERT_NE(pLast, nullptr);
    EXPECT_STREQ(pLast->GetTitle().GetText(), "Memory");

    for (TSI32 i = 0; i < 20; ++i)
    {
        Root.Update();
        // The frame line exists even while it is empty, which keeps the memory line at index 1
        // from the first update on.
        ASSERT_EQ(Root.GetItemCount(), 2);
        EXPECT_STREQ(Root.GetItemAt(0).m_strText.GetText(), "") << i;
    }
    Root.Update();
    EXPECT_EQ(std::string(Root.GetItemAt(0).m_strText.GetText()).rfind("Fps: ", 0), 0u);
    EXPECT_EQ(std::string(Root.GetItemAt(1).m_strText.GetText()).rfind("Memusage: ", 0), 0u);
    EXPECT_EQ(Root.GetItemAt(1).m_u32Color, 0xFFFFFFFFu);
}

TEST_F(StatisticScreen, TheSwitchWorksOnlyInTestModeAndReopensWhereTheDeveloperLeft)
{
    SDropConfigLayers const Drop;
    eCConfigAdmin &         Config = eCConfigAdmin::GetInstance();
    Config.CreateConfig(eECfgLayer_Global);
    ASSERT_TRUE(Config.SetValue(eECfgLayer_Global, bCString("/Engine/Debug/TestMode"), bCString("false")));
    eCGlobalStatistics Statistics;
    Statistics.ToggleStatistics();
    // With the switch off the toggle does not even build the tree, hence the null root.
    EXPECT_FALSE(Statistics.IsShown());
    EXPECT_EQ(Statistics.GetRoot(), nullptr);

    // The same object obeys the new value, so the setting is read at the toggle and not once at
    // construction.
    ASSERT_TRUE(Config.SetValue(eECfgLayer_Global, bCString("/Engine/Debug/TestMode"), bCString("true")));
    Statistics.ToggleStatistics();
    EXPECT_TRUE(Statistics.IsShown());
    ASSERT_NE(Statistics.GetRoot(), nullptr);
    EXPECT_EQ(Statistics.GetScreen().GetActiveStatistic(), Statistics.GetRoot());
    EXPECT_TRUE(Statistics.GetScreen().IsShown());
    Statistics.UpdateStatistics();
    // The two lines are the frame and the memory line of the general statistic, which is the root
    // here.
    EXPECT_EQ(Statistics.GetRoot()->GetItemCount(), 2);

    Statistics.ToggleStatistics();
    EXPECT_FALSE(Statistics.GetScreen().IsShown());
    eCStatistic * pFirst = Statistics.GetRoot()->GetFirstChild();
    // Set while the screen is hidden, this stands for having left it at another statistic. The
    // next toggle must open there instead of going back to the root.
    Statistics.GetScreen().SetActiveStatistic(pFirst);
    Statistics.ToggleStatistics();
    EXPECT_TRUE(Statistics.GetScreen().IsShown());
    EXPECT_EQ(Statistics.GetScreen().GetActiveStatistic(), pFirst);

    // Called while the screen is open, so it has to close the screen as well as drop the tree.
    Statistics.Destroy();
    EXPECT_EQ(Statistics.GetRoot(), nullptr);
    EXPECT_FALSE(Statistics.GetScreen().IsShown());
}
