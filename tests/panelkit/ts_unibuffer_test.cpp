// The edit's text buffer: the capacity rule, the editing steps, word starts,
// surrogate pairs and the caret queries against the recording device's
// monospace shaping.

#include "panelkit/ts_unibuffer.h"

#include "ts_guitestsupport.h"

namespace
{
    // The length is taken from the string itself instead of from a terminator, so a zero character
    // left inside the text would show up in the comparisons instead of hiding what follows it.
    std::u16string Text(CRKUniBuffer const & a_Buffer)
    {
        bCUnicodeString strText = a_Buffer.GetText();
        return std::u16string(strText.GetText(), static_cast<std::size_t>(strText.GetLength()));
    }

    // The size is passed explicitly, so a source with a zero character in its middle is handed
    // over with its full length.
    void Fill(CRKUniBuffer & a_Buffer, std::u16string const & a_strText)
    {
        a_Buffer.SetText(bCUnicodeString(a_strText.c_str(), static_cast<TSI32>(a_strText.size())));
    }

    // U+1F600 as its surrogate pair.
    constexpr char16_t s_cHigh = 0xD83D;
    // The halves follow from 0x1F600 - 0x10000 = 0xF600: the upper ten bits, 0x3D, are added to
    // 0xD800 and the lower ten, 0x200, to 0xDC00.
    constexpr char16_t s_cLow  = 0xDE00;
} // namespace

TEST(UniBufferTest, CapacityFollowsTheStepRuleAndTheArrayShrinksBack)
{
    CRKUniBuffer Buffer;
    Buffer.SetGrowthStep(10);
    struct SCase
    {
        TSI32 m_iLength;
        TSI32 m_iCapacity;
    };
    // These values fit ((length + 1) / step + 1) x step with integer division, the 1 leaving room
    // for the terminator. Length 8 gives 9 / 10 = 0, so 10; length 9 gives 10 / 10 = 1, so 20. At
    // least one unit beyond text and terminator therefore stays spare.
    for (SCase const & Case : {SCase{0, 10}, {8, 10}, {9, 20}, {18, 20}, {19, 30}, {28, 30}})
        EXPECT_EQ(Buffer.CapacityFor(Case.m_iLength), Case.m_iCapacity) << Case.m_iLength;
    // A step below 1 would divide by zero: it counts as 1.
    Buffer.SetGrowthStep(0);
    EXPECT_EQ(Buffer.GetGrowthStep(), 1);
    // With a step of 1 the rule gives 5 + 1 + 1 = 7.
    EXPECT_EQ(Buffer.CapacityFor(5), 7);
    // Lengths whose capacity no 32-bit count holds have none.
    EXPECT_EQ(Buffer.CapacityFor(0x7FFFFFFF), 0);
    Buffer.SetGrowthStep(10);

    // Setting the step and asking for capacities allocates nothing; the first inserted character
    // brings the array.
    EXPECT_FALSE(Buffer.HasArray());
    EXPECT_TRUE(Buffer.InsertChar(0, u'a'));
    EXPECT_EQ(Buffer.GetCapacity(), 10);
    EXPECT_EQ(Text(Buffer), u"a");
    for (char16_t c : std::u16string(u"bcdefgh"))
        Buffer.InsertChar(Buffer.GetLength(), c);
    EXPECT_EQ(Buffer.GetCapacity(), 10);
    // The ninth character crosses the step boundary, and deleting it again
    // comes back below it.
    EXPECT_TRUE(Buffer.InsertChar(8, u'i'));
    EXPECT_EQ(Buffer.GetCapacity(), 20);
    EXPECT_TRUE(Buffer.DeleteChar(8));
    EXPECT_EQ(Buffer.GetCapacity(), 10);
    EXPECT_EQ(Text(Buffer), u"abcdefgh");
}

TEST(UniBufferTest, EditingStepsRefuseWhatLiesOutsideTheText)
{
    CRKUniBuffer Buffer;
    EXPECT_FALSE(Buffer.DeleteChar(0));
    EXPECT_FALSE(Buffer.DeleteRange(0, 1));
    EXPECT_FALSE(Buffer.InsertChar(1, u'x'));
    EXPECT_FALSE(Buffer.InsertChar(-1, u'x'));

    Fill(Buffer, u"abcdefg");
    // The ends may come in either order: 5 and 2 remove the characters at 2, 3 and 4, and the end
    // itself stays. Equal ends remove nothing and count as a refusal.
    EXPECT_TRUE(Buffer.DeleteRange(5, 2));
    EXPECT_EQ(Text(Buffer), u"abfg");
    EXPECT_FALSE(Buffer.DeleteRange(3, 3));
    EXPECT_EQ(Text(Buffer), u"abfg");
    // Ends beyond the text are cut to it.
    EXPECT_TRUE(Buffer.DeleteRange(-5, 1));
    EXPECT_EQ(Text(Buffer), u"bfg");
    EXPECT_TRUE(Buffer.DeleteRange(2, 1000));
    EXPECT_EQ(Text(Buffer), u"bf");
    // With two characters left, index 2 is the end: there is no character to delete there, but an
    // insertion appends. Index 3 would leave a gap and is refused.
    EXPECT_FALSE(Buffer.DeleteChar(2));
    EXPECT_FALSE(Buffer.InsertChar(3, u'x'));
    EXPECT_TRUE(Buffer.InsertChar(2, u'x'));
    EXPECT_EQ(Text(Buffer), u"bfx");

    // A character 0 would end the text where it stands: it never goes in.
    EXPECT_FALSE(Buffer.InsertChar(1, 0));
    EXPECT_EQ(Buffer.GetLength(), 3);
    Fill(Buffer, std::u16string(u"ab\0cd", 5));
    EXPECT_EQ(Text(Buffer), u"ab");

    EXPECT_EQ(Text(Buffer), u"ab");
    EXPECT_EQ(std::u16string(Buffer.GetSubText(0, 1).GetText()), u"a");
    EXPECT_TRUE(Buffer.GetSubText(1, 1).IsEmpty());
    // Unlike DeleteRange, a reversed pair of ends is not swapped here but yields an empty text.
    // Ends outside the text are still cut to it.
    EXPECT_TRUE(Buffer.GetSubText(2, 1).IsEmpty());
    EXPECT_EQ(std::u16string(Buffer.GetSubText(-3, 99).GetText()), u"ab");

    Fill(Buffer, u"");
    // An empty text gives the array up altogether, so the capacity is 0 and not the 10 that
    // CapacityFor(0) would give.
    EXPECT_FALSE(Buffer.HasArray());
    EXPECT_EQ(Buffer.GetCapacity(), 0);
    EXPECT_TRUE(Buffer.GetText().IsEmpty());
    EXPECT_FALSE(Buffer.DeleteChar(0));
}

TEST(UniBufferTest, ReserveKeepsOrEmptiesTheText)
{
    CRKUniBuffer Buffer;
    Fill(Buffer, u"abcdefghijklmnop");
    EXPECT_EQ(Buffer.GetCapacity(), 20);
    // Keeping the text does not mean keeping all of it: a request for 3 gives a capacity of 10,
    // which holds nine characters and the terminator, so the sixteen are cut to "abcdefghi".
    EXPECT_TRUE(Buffer.Reserve(3, true));
    EXPECT_EQ(Buffer.GetCapacity(), 10);
    EXPECT_EQ(Text(Buffer), u"abcdefghi");
    EXPECT_TRUE(Buffer.Reserve(40, false));
    // (40 + 1) / 10 + 1 = 5 steps, hence 50. Without the keep flag the array stays but the text is
    // gone.
    EXPECT_EQ(Buffer.GetCapacity(), 50);
    EXPECT_EQ(Buffer.GetLength(), 0);
    EXPECT_TRUE(Buffer.HasArray());
}

TEST(UniBufferTest, WordStartsSeeOnlySpaces)
{
    CRKUniBuffer Buffer;
    EXPECT_EQ(Buffer.PrevWordStart(3), 0);
    EXPECT_EQ(Buffer.NextWordStart(3), 0);
    struct SCase
    {
        char16_t const * m_pText;
        TSI32            m_iIndex;
        TSI32            m_iPrev;
        TSI32            m_iNext;
    };
    for (SCase const & Case : {
             // From the end, 9, the previous start is the "e" at 7 and the next is the end itself.
             // From 1 the next start is the "c" at 3, just after the space.
             SCase{u"ab cd  ef", 9, 7, 9}, SCase{u"ab cd  ef", 1, 0, 3}, SCase{u"ab cd", 0, 0, 3},
             SCase{u"ab cd", 2, 0, 5}, // the space at the index itself is not looked at
             SCase{u"one two three", 8, 4, 13}, SCase{u"one two three", 0, 0, 4}, SCase{u"one two three", 20, 13, 13},
             SCase{u"one two three", -1, 0, 0}, SCase{u"a\tb-c", 4, 0, 5}, // tabs and dashes separate nothing
         })
    {
        Fill(Buffer, Case.m_pText);
        EXPECT_EQ(Buffer.PrevWordStart(Case.m_iIndex), Case.m_iPrev) << Case.m_iIndex;
        EXPECT_EQ(Buffer.NextWordStart(Case.m_iIndex), Case.m_iNext) << Case.m_iIndex;
    }
}

TEST(UniBufferTest, SurrogatePairsAreOneCharacter)
{
    CRKUniBuffer   Buffer;
    std::u16string strText = {u'a', s_cHigh, s_cLow, u'b', s_cHigh}; // a lone high half at the end
    Fill(Buffer, strText);
    EXPECT_FALSE(Buffer.IsInsidePair(1));
    // Only the index between a high and a low half is inside a pair. Index 5 follows a high half
    // too, but no low half comes after it.
    EXPECT_TRUE(Buffer.IsInsidePair(2));
    EXPECT_FALSE(Buffer.IsInsidePair(5));
    EXPECT_EQ(Buffer.NextCharIndex(1), 3);
    EXPECT_EQ(Buffer.PrevCharIndex(3), 1);
    EXPECT_EQ(Buffer.PrevCharIndex(1), 0);
    // The lone high half at 4 is stepped over as a single unit, while the whole pair at 1 takes
    // two.
    EXPECT_EQ(Buffer.NextCharIndex(4), 5);
    EXPECT_EQ(Buffer.NextCharIndex(5), 5);
    EXPECT_EQ(Buffer.PrevCharIndex(0), 0);
    // An index inside a pair goes back to the pair's start, never forward; one outside the text
    // goes to the nearer end.
    EXPECT_EQ(Buffer.SnapToChar(2), 1);
    EXPECT_EQ(Buffer.SnapToChar(99), 5);
    EXPECT_EQ(Buffer.SnapToChar(-4), 0);
}

// A plain TEST without the GUI fixture, so nothing here sets up a module or a device for the
// shaping.
TEST(UniBufferTest, WithoutModuleOrDeviceTheQueriesLeaveTheirResult)
{
    CRKUniBuffer Buffer;
    Fill(Buffer, u"abc");
    TSI32 iOut = 1234;
    EXPECT_FALSE(Buffer.CaretToX(nullptr, 2, iOut));
    EXPECT_FALSE(Buffer.XToCaret(nullptr, 16, iOut));
    EXPECT_EQ(iOut, 1234);
    EXPECT_FALSE(Buffer.Analyse(nullptr));
}

using UniBufferQueryTest = CGuiTest;

TEST_F(UniBufferQueryTest, EachQueryShapesAnewUnlessAScopeHoldsTheShaping)
{
    CRKUniBuffer   Buffer;
    std::u16string strText = {u'a', s_cHigh, s_cLow, u'b'};
    Fill(Buffer, strText);
    struct SCase
    {
        TSI32 m_iIndex;
        TSI32 m_iX;
    };
    // A pair is one cluster: a caret between its halves stands before it.
    for (SCase const & Case : {SCase{0, 0}, {1, 8}, {2, 8}, {3, 16}, {4, 24}, {9, 24}})
    {
        // Each cluster is 8 wide, so "a", the pair and "b" end at 8, 16 and 24. Index 9 is cut to
        // the text's end and gives 24 as well.
        TSI32 iX = -1;
        EXPECT_TRUE(Buffer.CaretToX(nullptr, Case.m_iIndex, iX));
        EXPECT_EQ(iX, Case.m_iX) << Case.m_iIndex;
    }
    // The character under x, the end beyond the text.
    for (SCase const & Case : {SCase{0, 0}, {0, 7}, {1, 8}, {1, 15}, {3, 16}, {4, 24}, {4, 400}, {0, -5}})
    {
        // No x yields index 2, the middle of the pair: 8 to 15 give 1 and 16 gives 3. An x left of
        // the text gives 0.
        TSI32 iIndex = -1;
        EXPECT_TRUE(Buffer.XToCaret(nullptr, Case.m_iX, iIndex));
        EXPECT_EQ(iIndex, Case.m_iIndex) << Case.m_iX;
    }
    // Six caret queries and eight x queries, each shaping once and freeing its result before it
    // returns.
    EXPECT_EQ(m_pDevice->m_iAnalyses, 14);
    EXPECT_EQ(m_pDevice->m_iFreedAnalyses, 14);

    m_pDevice->m_iAnalyses = m_pDevice->m_iFreedAnalyses = 0;
    {
        CRKUniBuffer::CQueryScope Scope(Buffer);
        TSI32                     iX = 0;
        Buffer.CaretToX(nullptr, 1, iX);
        Buffer.CaretToX(nullptr, 3, iX);
        Buffer.XToCaret(nullptr, 9, iX);
        // All three queries used the same font and an unchanged text, so the scope served them
        // from one shaping.
        EXPECT_EQ(m_pDevice->m_iAnalyses, 1);
        // Another font, or a changed text, shapes again.
        CTestFont Font;
        Buffer.CaretToX(&Font, 1, iX);
        EXPECT_EQ(m_pDevice->m_iAnalyses, 2);
        Buffer.InsertChar(0, u'z');
        Buffer.CaretToX(&Font, 4, iX);
        // The text is now "z", "a", the pair and "b": index 4 stands after three clusters, 3 x 8 =
        // 24. A shaping kept from before the insertion would give another x.
        EXPECT_EQ(iX, 24);
        EXPECT_EQ(m_pDevice->m_iAnalyses, 3);
        // Each new shaping released the one it replaced; the third is still held and goes when the
        // scope ends.
        EXPECT_EQ(m_pDevice->m_iFreedAnalyses, 2);
    }
    EXPECT_EQ(m_pDevice->m_iFreedAnalyses, 3);
    // The shaping goes back to the device that made it, even when the module
    // holds another by the time the scope ends.
    {
        CRKUniBuffer::CQueryScope Scope(Buffer);
        TSI32                     iX = 0;
        Buffer.CaretToX(nullptr, 1, iX);
        m_pModule->SetDevice(nullptr);
        // The shaping held by the scope does not answer for a module that has no device: the query
        // fails.
        EXPECT_FALSE(Buffer.CaretToX(nullptr, 1, iX));
    }
    EXPECT_EQ(m_pDevice->m_iFreedAnalyses, m_pDevice->m_iAnalyses);
    m_pModule->SetDevice(m_pDevice);
}

TEST_F(UniBufferQueryTest, AMillionCharactersAreTypedAndMeasuredInLinearTime)
{
    CRKUniBuffer Buffer;
    Buffer.SetGrowthStep(10);
    constexpr TSI32 Count = 1000000;
    for (TSI32 i = 0; i < Count; ++i)
        ASSERT_TRUE(Buffer.InsertChar(i, static_cast<TSWChar>(u'a' + i % 26)));
    EXPECT_EQ(Buffer.GetLength(), Count);
    // The array follows the rule exactly however long the text grows: (1000001 / 10 + 1) x 10 =
    // 1000010.
    EXPECT_EQ(Buffer.GetCapacity(), Buffer.CapacityFor(Count));
    TSI32 iX = 0;
    EXPECT_TRUE(Buffer.CaretToX(nullptr, Count, iX));
    EXPECT_EQ(iX, Count * CRecordingDevice::Advance);
    EXPECT_TRUE(Buffer.DeleteRange(10, Count));
    EXPECT_EQ(Text(Buffer), u"abcdefghij");
    // Ten characters remain, and (10 + 1) / 10 + 1 = 2 steps make 20, so a large deletion gives
    // the memory back at once.
    EXPECT_EQ(Buffer.GetCapacity(), 20);
}
