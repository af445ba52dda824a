#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/ts_statistic.h"

namespace
{
    // Constructed minus destroyed CNode objects, shared by the tests in this file. A test that
    // leaks a node would upset a later exact count.
    TSI32 s_iLive = 0;

    // The views come with the GUI: these nodes make none.
    class CNode : public eCStatisticText
    {
    public:
        explicit CNode(char const * a_pcTitle) : eCStatisticText(bCString(a_pcTitle)) { ++s_iLive; }
        ~CNode() override { --s_iLive; }
        eCStatisticView * CreateView(eCGuiWindow2 *) override { return nullptr; }
        void              Update() override {}
    };

    // Walks only the direct children, from first to last sibling; grandchildren do not appear. The
    // titles are copied, so the result outlives the nodes.
    std::vector<std::string> Titles(eCStatistic const & a_Parent)
    {
        std::vector<std::string> arrTitles;
        for (eCStatistic * pChild = a_Parent.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
            arrTitles.push_back(pChild->GetTitle().GetText());
        return arrTitles;
    }

    // The text is borrowed, not copied: it must stay alive for as long as rows are built from the
    // cell.
    struct SCell
    {
        char const * m_pcText;
        TSI32        m_iData;
    };

    // A table of two columns whose rows and filter the test gives.
    class CTable : public eCStatisticList
    {
    public:
        CTable() : eCStatisticList(bCString("Table")) {}
        eCStatisticView * CreateView(eCGuiWindow2 *) override { return nullptr; }
        TSI32             GetColumnCount() override { return 2; }
        bCString          GetColumnName(TSI32 a_iColumn) override { return bCString(a_iColumn ? "Size" : "Name"); }
        // The answer comes from the flag and not from the row count, so a test can report an empty
        // iteration while m_arrRows is still filled.
        TSBool            FirstItem() override
        {
            m_iCurrent = 0;
            return m_bHasItems;
        }
        // Steps first and tests afterwards: with three rows the calls after FirstItem give true,
        // true, false.
        TSBool NextItem() override { return ++m_iCurrent < static_cast<TSI32>(m_arrRows.size()); }
        TSBool FilterItem() const override
        {
            // The bound is tested before the index, so a table without rows yields false here
            // instead of reading past the end.
            return m_iCurrent < static_cast<TSI32>(m_arrRows.size()) && m_arrRows[m_iCurrent].m_iData != m_iHidden;
        }
        bCString GetItemText(TSI32 a_iColumn) override
        {
            return a_iColumn == 0 ? bCString(m_arrRows[m_iCurrent].m_pcText)
                                  : bCString::GetFormattedString("%d", m_arrRows[m_iCurrent].m_iData);
        }
        TSI32 GetItemData(TSI32 a_iColumn) const override { return a_iColumn == 1 ? m_arrRows[m_iCurrent].m_iData : 0; }
        eEStatisticListSortMode GetSortMode(TSI32 a_iColumn) override
        {
            return a_iColumn == 1 ? m_enuNumberMode : eEStatisticListSortMode_String;
        }

        std::vector<SCell>      m_arrRows;
        TSBool                  m_bHasItems     = TSTrue;
        // No test row carries this number, so nothing is hidden until a test sets another value.
        TSI32                   m_iHidden       = -12345;
        TSI32                   m_iCurrent      = 0;
        // Applies to column 1 only; it can be changed to try a mode the sort does not know.
        eEStatisticListSortMode m_enuNumberMode = eEStatisticListSortMode_Number;
    };

    std::vector<std::string> Column(bTObjArray<eSStatisticRow> const & a_arrRows, TSI32 a_iColumn)
    {
        std::vector<std::string> arrOut;
        for (TSI32 i = 0; i < a_arrRows.GetCount(); ++i)
            arrOut.push_back(a_arrRows[i].m_arrTexts[a_iColumn].GetText());
        return arrOut;
    }
} // namespace

TEST(Statistic, ChildrenAreListedInReverseOrderAndDeletedWithTheirParent)
{
    {
        // Root lives in an inner block so that its destructor has run before the final count.
        CNode   Root("Root");
        CNode * pA = new CNode("A");
        CNode * pB = new CNode("B");
        CNode * pC = new CNode("C");
        Root.AddChild(pA);
        Root.AddChild(pB);
        Root.AddChild(pC);
        // Each new child goes to the front, so the last one added comes first and B has C before
        // it and A after it.
        EXPECT_EQ(Titles(Root), (std::vector<std::string>{"C", "B", "A"}));
        EXPECT_EQ(pB->GetParent(), &Root);
        EXPECT_EQ(pB->GetPrevSibling(), pC);
        EXPECT_EQ(pB->GetNextSibling(), pA);

        // Moving a child takes it from its former parent.
        pC->AddChild(pA);
        EXPECT_EQ(Titles(Root), (std::vector<std::string>{"C", "B"}));
        EXPECT_EQ(pA->GetParent(), pC);
        // A node never becomes its own descendant.
        pA->AddChild(&Root);
        pA->AddChild(pC);
        pA->AddChild(pA);
        // C is A's parent and Root its grandparent. Linking either below A would close a ring, so
        // all three calls must leave the links as they were.
        EXPECT_EQ(Root.GetParent(), nullptr);
        EXPECT_EQ(pC->GetParent(), &Root);
        EXPECT_EQ(pA->GetFirstChild(), nullptr);

        // Removing only unlinks the node. B then belongs to the caller, who has to delete it.
        Root.RemoveChild(pB);
        EXPECT_EQ(Titles(Root), std::vector<std::string>{"C"});
        EXPECT_EQ(pB->GetParent(), nullptr);
        delete pB;
        // Root, C and A remain. A now hangs below C, so the zero after the block shows that
        // deletion reaches grandchildren too.
        EXPECT_EQ(s_iLive, 3);
    }
    EXPECT_EQ(s_iLive, 0);
}

TEST(Statistic, AChildDeletedOnItsOwnLeavesItsParent)
{
    CNode   Root("Root");
    CNode * pA = new CNode("A");
    CNode * pB = new CNode("B");
    Root.AddChild(pA);
    Root.AddChild(pB);
    // The node must unlink itself here, or Root would later delete A a second time. The chain was
    // B, A, so B ends up last.
    delete pA;
    EXPECT_EQ(Titles(Root), std::vector<std::string>{"B"});
    EXPECT_EQ(pB->GetNextSibling(), nullptr);
}

TEST(StatisticText, LinesCarryTheirColourAndIndent)
{
    CNode Text("Text");
    Text.AddTopic(bCString("topic"));
    Text.AddValue(bCString("value"));
    Text.AddDetail(bCString("detail"));
    Text.AddValuePercentage(bCString("quarter"), 0.25f);
    Text.AddDetailPercentage(bCString("three quarters"), 0.75f);
    Text.AddDelimiter();
    // Stops the test on a wrong count, before the loop indexes six items.
    ASSERT_EQ(Text.GetItemCount(), 6);
    struct SExpected
    {
        char const * m_pcText;
        TSU32        m_u32Color;
        TSI32        m_iIndent;
    };
    // The percentage lines take the indent of their kind, 20 for a value and 40 for a detail, but
    // their colour from the gradient. The delimiter is a single space with colour 0.
    SExpected const arrExpected[] = {{"topic", 0xFFFFFF00, 0},           {"value", 0xFFFFFFFF, 20},
                                     {"detail", 0xFFFF8800, 40},         {"quarter", 0xFF7FFF00, 20},
                                     {"three quarters", 0xFFFF7F00, 40}, {" ", 0, 0}};
    for (TSI32 i = 0; i < 6; ++i)
    {
        EXPECT_STREQ(Text.GetItemAt(i).m_strText.GetText(), arrExpected[i].m_pcText);
        EXPECT_EQ(Text.GetItemAt(i).m_u32Color, arrExpected[i].m_u32Color) << i;
        EXPECT_EQ(Text.GetItemAt(i).m_iIndent, arrExpected[i].m_iIndent) << i;
    }
    Text.RemoveAllItems();
    EXPECT_EQ(Text.GetItemCount(), 0);
}

TEST(StatisticText, TheGradientRunsFromGreenOverYellowToRed)
{
    struct SCase
    {
        TSF32 m_fFraction;
        TSU32 m_u32Color;
    };
    // Up to one half red rises, after that green falls: 0.25 * 510 = 127.5 is cut to 0x7F. Outside
    // the range, -0.1 gives -51, whose low byte is 0xCD, and 2.0 gives a green of -510, whose low
    // byte is 0x02.
    SCase const arrCases[] = {{0.0f, 0xFF00FF00},
                              {0.5f, 0xFFFFFF00},
                              {1.0f, 0xFFFF0000},
                              {0.25f, 0xFF7FFF00},
                              {0.75f, 0xFFFF7F00},
                              {2.0f, 0xFFFF0200},
                              // Beyond the range the low 8 bits of the truncated value stay.
                              {-0.1f, 0xFFCDFF00},
                              {-1e30f, 0xFF00FF00}};
    for (SCase const & Case : arrCases)
        EXPECT_EQ(eCStatisticText::GetGradientColor(Case.m_fFraction), Case.m_u32Color) << Case.m_fFraction;
}

TEST(StatisticList, RowsFollowTheIterationAndTheFilter)
{
    CTable Table;
    Table.m_arrRows = {{"alpha", 3}, {"beta", 1}, {"gamma", 2}};
    Table.m_iHidden = 1;
    bTObjArray<eSStatisticRow> arrRows;
    Table.BuildRows(arrRows);
    EXPECT_EQ(Column(arrRows, 0), (std::vector<std::string>{"alpha", "gamma"}));
    EXPECT_EQ(Column(arrRows, 1), (std::vector<std::string>{"3", "2"}));
    // Row numbers count only the rows that passed the filter: row 1 is gamma, though it is the
    // third cell.
    EXPECT_EQ(arrRows[1].m_arrData[1], 2);

    Table.m_bHasItems = TSFalse;
    // The array still holds two rows from the first build, so this also shows that building
    // empties it first.
    Table.BuildRows(arrRows);
    EXPECT_EQ(arrRows.GetCount(), 0);
}

TEST(StatisticList, RowsSortByTextUnitsOrByDataTimesTheDirection)
{
    CTable Table;
    Table.m_arrRows = {{"b", 10}, {"B", INT_MIN}, {"\xE4", -5}, {"a", INT_MAX}, {"ab", 0}};
    bTObjArray<eSStatisticRow> arrRows;
    Table.BuildRows(arrRows);

    Table.SortRows(arrRows, 0, 1);
    // Bytes compare as unsigned: 0xE4 is 228 and comes after b, where a signed char would be -28
    // and come first. A prefix sorts before the longer text, so a precedes ab.
    EXPECT_EQ(Column(arrRows, 0), (std::vector<std::string>{"B", "a", "ab", "b", "\xE4"}));
    Table.SortRows(arrRows, 0, -1);
    EXPECT_EQ(Column(arrRows, 0), (std::vector<std::string>{"\xE4", "b", "ab", "a", "B"}));
    // The extremes do not overflow the comparison.
    Table.SortRows(arrRows, 1, 1);
    EXPECT_EQ(Column(arrRows, 0), (std::vector<std::string>{"B", "\xE4", "ab", "b", "a"}));
    // INT_MIN times -1 is one more than INT_MAX, and INT_MAX minus INT_MIN needs more than 32
    // bits, so neither may be computed in plain 32-bit arithmetic.
    Table.SortRows(arrRows, 1, -1);
    EXPECT_EQ(Column(arrRows, 0), (std::vector<std::string>{"a", "b", "ab", "\xE4", "B"}));
    // Another mode, or a column outside the table, keeps the order.
    Table.m_enuNumberMode = static_cast<eEStatisticListSortMode>(7);
    Table.SortRows(arrRows, 1, 1);
    Table.SortRows(arrRows, 2, 1);
    Table.SortRows(arrRows, -1, 1);
    // The rows were in descending order, so an ascending sort by number that did run would have
    // put B first.
    EXPECT_EQ(Column(arrRows, 0), (std::vector<std::string>{"a", "b", "ab", "\xE4", "B"}));
}

TEST(StatisticList, TextsCompareOnlyTheirFirst255Units)
{
    CTable            Table;
    // The two texts differ only in unit 256. A full comparison would move the one ending in a to
    // the front.
    std::string const strLongA = std::string(255, 'x') + "b";
    std::string const strLongB = std::string(255, 'x') + "a";
    Table.m_arrRows            = {{strLongA.c_str(), 0}, {strLongB.c_str(), 0}};
    bTObjArray<eSStatisticRow> arrRows;
    Table.BuildRows(arrRows);
    Table.SortRows(arrRows, 0, 1);
    // Equal in what is compared: the order stays.
    EXPECT_EQ(Column(arrRows, 0), (std::vector<std::string>{strLongA, strLongB}));
}
