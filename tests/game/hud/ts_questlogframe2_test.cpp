// The quest log frame over the game's quests: its own properties, the
// scroll range a quest change sets, the order, colours and formats of the
// drawn log, the cut lines of a scrolled log, and emptying on a
// deselection and on the hidden page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/hud/controls/ts_questlogframe2.h"
#include "panelkit/ts_guiwnd.h"
#include "tests/engine/ts_guicontroltesting.h"
#include "tests/game/hud/ts_hudlogtesting.h"

namespace
{
    class QuestLog : public CHudLogWorld
    {
    protected:
        // Each text drawn at the last paint as "text|colour|format|top"
        // with the top relative to the frame's client area.
        std::vector<std::string> Paint(gCQuestLogFrame2 * a_pFrame)
        {
            m_pDevice->Clear();
            a_pFrame->GetHandle()->SendMessageW(15, 0, 0);
            tagRECT Client{0, 0, 0, 0};
            a_pFrame->GetHandle()->GetClientRect(Client);
            a_pFrame->GetHandle()->ClientToScreen(Client);
            std::vector<std::string> arrDrawn;
            for (SDeviceCall const & Call : m_pDevice->Calls("DrawTextW"))
            {
                // The frame's own caption.
                if (Call.m_strText.empty())
                    continue;
                char acLine[64];
                std::snprintf(acLine, sizeof(acLine), "|%08X|%X|%d", Call.m_u32Colour, Call.m_u32Flags,
                              Call.m_Rect.GetTop() - Client.top);
                arrDrawn.push_back(Narrow(Call.m_strText) + acLine);
            }
            return arrDrawn;
        }
        static tagUI_SCROLLINFO Scroll(gCQuestLogFrame2 * a_pFrame)
        {
            tagUI_SCROLLINFO Info{};
            Info.cbSize = sizeof(Info);
            Info.fMask  = 31;
            EXPECT_TRUE(a_pFrame->GetHandle()->GetScrollInfo(1, &Info));
            return Info;
        }
        static void Select(gCQuestLogFrame2 * a_pFrame, gCQuest * a_pQuest, TSI32 a_iSelected)
        {
            EXPECT_FALSE(a_pFrame->OnGameMessage(0x8049, reinterpret_cast<std::intptr_t>(a_pQuest), a_iSelected));
        }
    };
    typedef std::vector<std::string> CDrawn;
} // namespace

TEST_F(QuestLog, ItsPropertiesAreTheThreeColoursAndTheQuestName)
{
    ExpectPropertyTable(gCQuestLogFrame2::GetThisType(),
                        {{"AuthorColor", "Setup", "bCByteAlphaColor", bEPropertyType_Default, {}},
                         {"TextColor", "Setup", "bCByteAlphaColor", bEPropertyType_Default, {}},
                         {"InfoColor", "Setup", "bCByteAlphaColor", bEPropertyType_Default, {}},
                         {"QuestName", "Setup", "bCString", bEPropertyType_Default, {}}});
    gCQuestLogFrame2 * pFrame = MakeLive<gCQuestLogFrame2>();
    EXPECT_EQ(pFrame->GetAuthorColor().GetColor_ARGB_8888(), 0xFFDB8D18u);
    EXPECT_EQ(pFrame->GetTextColor().GetColor_ARGB_8888(), 0xFFE4D6B8u);
    EXPECT_EQ(pFrame->GetInfoColor().GetColor_ARGB_8888(), 0xFFBABABAu);
    EXPECT_TRUE(pFrame->GetQuestName().IsEmpty());
}

TEST_F(QuestLog, EntriesWithoutAnAuthorComeFirstThenEachAuthorLineAndItsText)
{
    gCQuest *          pQuest = AddQuest("Q_Wolves", "TOPIC_Wolves", gEInfoLocation_Harbor,
                                         {{"", "LOG_First"}, {"LOG_Author", "LOG_Said"}, {"", "LOG_Second"}});
    gCQuestLogFrame2 * pFrame = MakeLive<gCQuestLogFrame2>(400, 200);
    Select(pFrame, pQuest, 1);
    EXPECT_STREQ(pFrame->GetQuestName().GetText(), "Q_Wolves");
    // One line per text and an empty line after each: 16 px lines.
    EXPECT_EQ(Paint(pFrame), (CDrawn{"The farmer lost sheep.|FFBABABA|15|0", "Wolves were seen.|FFBABABA|15|32",
                                     "Farmer|FFDB8D18|35|64", "Kill them all.|FFE4D6B8|15|80"}));
    // Three texts, an author line and the empty lines between the texts.
    tagUI_SCROLLINFO const Info = Scroll(pFrame);
    EXPECT_EQ(Info.nMin, 0);
    EXPECT_EQ(Info.nMax, 6);
    EXPECT_EQ(Info.nPos, 0);
    // The lines of the client area; the bar holds no page beyond its range.
    EXPECT_EQ(Info.nPage, std::min(static_cast<TSU32>(pFrame->GetClientRect().GetHeight() / 16), 7u));
}

TEST_F(QuestLog, EntriesWithOnlyAnAuthorOrWithNeitherText)
{
    struct SCase
    {
        std::string m_strAuthor;
        std::string m_strText;
        TSI32       m_iLines;
        CDrawn      m_arrDrawn;
    };
    for (SCase const & Case : {SCase{"LOG_Author", "", 1, {"Farmer|FFDB8D18|35|0"}}, SCase{"", "", 0, {}},
                               // A key without text counts as it stands, and draws nothing.
                               SCase{"LOG_Author", "NO_SUCH_KEY", 1, {"Farmer|FFDB8D18|35|0"}}})
    {
        std::string const strName = "Q_" + Case.m_strAuthor + "_" + Case.m_strText;
        gCQuest *         pQuest =
            AddQuest(strName.c_str(), "TOPIC_Wolves", gEInfoLocation_Harbor, {{Case.m_strAuthor, Case.m_strText}});
        gCQuestLogFrame2 * pFrame = MakeLive<gCQuestLogFrame2>(400, 200);
        Select(pFrame, pQuest, 1);
        EXPECT_EQ(Paint(pFrame), Case.m_arrDrawn) << strName;
        EXPECT_EQ(Scroll(pFrame).nMax, Case.m_iLines) << strName;
    }
}

TEST_F(QuestLog, AScrolledLogDrawsOnlyWhatOverlapsTheFrameAndCutsTheEdges)
{
    std::vector<std::pair<std::string, std::string>> arrLog;
    for (int i = 0; i < 6; ++i)
        arrLog.push_back({"", i % 2 == 0 ? "LOG_First" : "LOG_Second"});
    gCQuest *          pQuest = AddQuest("Q_Long", "TOPIC_Wolves", gEInfoLocation_Harbor, arrLog);
    gCQuestLogFrame2 * pFrame = MakeLive<gCQuestLogFrame2>(400, 100);
    // A client area whose bottom falls inside the fifth block (80 to 96).
    pFrame->SetSize(bCPoint(400, 100 + 90 - pFrame->GetClientRect().GetHeight()));
    ASSERT_EQ(pFrame->GetClientRect().GetHeight(), 90);
    Select(pFrame, pQuest, 1);
    // Half a line above the frame at the start of the text of the entry
    // cut there.
    tagUI_SCROLLINFO Info{};
    Info.cbSize = sizeof(Info);
    Info.fMask  = 4;
    Info.nPos   = 3;
    pFrame->GetHandle()->SetScrollInfo(1, &Info);
    CDrawn const arrDrawn = Paint(pFrame);
    // Entries start every 32 px at -48: the first lies above the frame,
    // the second's block (-16 to 0) touches the top with its bottom edge
    // and is cut there, the fifth reaches below the frame and is cut at
    // its bottom, the sixth lies below.
    EXPECT_EQ(arrDrawn, (CDrawn{"Wolves were seen.|FFBABABA|19|0", "The farmer lost sheep.|FFBABABA|15|16",
                                "Wolves were seen.|FFBABABA|15|48", "The farmer lost sheep.|FFBABABA|11|80"}));
}

TEST_F(QuestLog, ADeselectionAndTheHiddenPageEmptyTheFrame)
{
    gCQuest * pQuest = AddQuest("Q_Wolves", "TOPIC_Wolves", gEInfoLocation_Harbor, {{"", "LOG_First"}});
    for (TSI32 iMessage : {0x8049, 0x803A})
    {
        gCQuestLogFrame2 * pFrame = MakeLive<gCQuestLogFrame2>(400, 200);
        Select(pFrame, pQuest, 1);
        ASSERT_FALSE(Paint(pFrame).empty());
        if (iMessage == 0x8049)
            Select(pFrame, pQuest, 0);
        else
            pFrame->OnGameMessage(0x803A, 0, 0);
        EXPECT_TRUE(pFrame->GetQuestName().IsEmpty()) << iMessage;
        EXPECT_TRUE(Paint(pFrame).empty()) << iMessage;
        EXPECT_EQ(Scroll(pFrame).nMax, 0) << iMessage;
        EXPECT_EQ(Scroll(pFrame).nPage, 1u) << iMessage;
    }
    // An unknown quest name shows nothing with the same empty range.
    gCQuestLogFrame2 * pFrame = MakeLive<gCQuestLogFrame2>(400, 200);
    pFrame->SetQuestName(bCString("Q_Nowhere"));
    EXPECT_TRUE(Paint(pFrame).empty());
    EXPECT_EQ(Scroll(pFrame).nMax, 0);
    EXPECT_EQ(Scroll(pFrame).nPage, 1u);
}

namespace
{
    // A device whose fonts have no height, as when a font is missing.
    class CFlatFontDevice : public CRecordingDevice
    {
    public:
        TSI32 CalcFontHeight(IRKGuiFont2 *, TSU32) override { return 0; }
    };
} // namespace

TEST_F(QuestLog, AFontWithoutHeightCountsNoLinesAndAPageOfOne)
{
    gCQuest * pQuest =
        AddQuest("Q_Wolves", "TOPIC_Wolves", gEInfoLocation_Harbor, {{"", "LOG_First"}, {"LOG_Author", "LOG_Said"}});
    CFlatFontDevice * pFlat = g_RKNewObject<CFlatFontDevice>();
    pFlat->AddRef();
    m_pModule->SetDevice(pFlat);
    gCQuestLogFrame2 * pFrame = MakeLive<gCQuestLogFrame2>(400, 200);
    Select(pFrame, pQuest, 1);
    EXPECT_EQ(Scroll(pFrame).nMax, 0);
    EXPECT_EQ(Scroll(pFrame).nPage, 1u);
    // Every entry still draws, one on top of the other.
    pFrame->GetHandle()->SendMessageW(15, 0, 0);
    std::vector<std::string> arrTexts;
    for (SDeviceCall const & Call : pFlat->Calls("DrawTextW"))
        if (!Call.m_strText.empty())
            arrTexts.push_back(Narrow(Call.m_strText));
    EXPECT_EQ(arrTexts, (CDrawn{"The farmer lost sheep.", "Farmer", "Kill them all."}));
    m_pModule->SetDevice(m_pDevice);
    pFlat->Release();
}
