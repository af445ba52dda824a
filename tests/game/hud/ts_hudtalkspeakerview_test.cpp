// The talk's subtitle view: the text it shows for a speaker and a key (the
// speaker's name from the string tables or his entity name, the line's text
// or the tables' mark of a missing one), a line replaced by the next and
// cleared, and the talk line message it takes without consuming it.

#include "tests/game/hud/ts_hudfixture.h"

#include <string>

#include "engine/io/physical/ts_locadmin2.h"
#include "engine/ts_loctesting.h"
#include "game/hud/controls/ts_talkspeakerview.h"

class HudTalkSpeakerView : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        // The tables are read anew from this sandbox.
        eCLocAdmin2::Shutdown();
        ASSERT_TRUE(g_MountLocSandbox(m_Files, g_LocIni("info"),
                                      "ID|English_Text|English_StageDir\r\n"
                                      "INFO_Ask|Can I help you?|\r\n"
                                      "INFO_Answer|Take my books to the courier.|\r\n"
                                      "FO_Scholar|The scholar|\r\n"));
        eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
        m_pView = MakeLive<gCTalkSpeakerView>("subtitle", bCPoint(10, 20));
        m_pView->PostInitializeProperties();
    }
    void TearDown() override
    {
        eCLocAdmin2::Shutdown();
        HudFixture::TearDown();
    }
    // What the view shows: hidden or shown, and its window's text.
    std::string Shown() const
    {
        return std::string(m_pView->IsVisible() ? "shown:" : "hidden:") + bCString(m_pView->GetText()).GetText();
    }
    bool Send(char const * a_pcSpeaker, char const * a_pcKey)
    {
        gSTalkLine Line;
        Line.m_strSpeaker = bCString(a_pcSpeaker);
        Line.m_strTextKey = bCString(a_pcKey);
        return m_pView->OnGameMessage(gCTalkSpeakerView::ms_iTalkLineMessage, reinterpret_cast<std::intptr_t>(&Line),
                                      0) != TSFalse;
    }

    CEngineFileSandbox  m_Files;
    gCTalkSpeakerView * m_pView = nullptr;
};

TEST_F(HudTalkSpeakerView, ALineShowsTheSpeakersNameBeforeItsText)
{
    struct SCase
    {
        char const * m_pcSpeaker;
        char const * m_pcKey;
        char const * m_pcSubtitle; // empty: no line, the view hidden
    };
    SCase const aCases[] = {
        // The name from the tables, the text of the key with its prefix.
        {"Scholar", "info:INFO_Answer", "The scholar: Take my books to the courier."},
        // No name in the tables: the entity's own name.
        {"PC_Hero", "info:INFO_Ask", "PC_Hero: Can I help you?"},
        // Nobody named: the text alone.
        {"", "info:INFO_Ask", "Can I help you?"},
        // A key without a text shows the tables' mark of it.
        {"Scholar", "info:INFO_Nowhere", "The scholar: N/A: info:INFO_Nowhere"},
        // No key: no line.
        {"Scholar", "", ""},
    };
    for (SCase const & Case : aCases)
    {
        ASSERT_FALSE(Send("Scholar", "info:INFO_Ask"));
        // Every view of the page takes the message: none consumes it.
        EXPECT_FALSE(Send(Case.m_pcSpeaker, Case.m_pcKey)) << Case.m_pcKey;
        bool const bLine = *Case.m_pcSubtitle != '\0';
        EXPECT_EQ(Shown(), (bLine ? "shown:" : "hidden:") + std::string(Case.m_pcSubtitle))
            << Case.m_pcSpeaker << " " << Case.m_pcKey;
        EXPECT_EQ(m_pView->HasLine(), bLine) << Case.m_pcKey;
        EXPECT_STREQ(bCString(m_pView->GetSubtitle()).GetText(), Case.m_pcSubtitle) << Case.m_pcKey;
    }
}

TEST_F(HudTalkSpeakerView, TheNextLineReplacesTheShownOneAndTheEndClearsIt)
{
    EXPECT_FALSE(m_pView->HasLine()) << "a new view holds no line";
    EXPECT_STREQ(bCString(m_pView->GetSubtitle()).GetText(), "");
    ASSERT_FALSE(Send("PC_Hero", "info:INFO_Ask"));
    ASSERT_FALSE(Send("Scholar", "info:INFO_Answer"));
    EXPECT_EQ(Shown(), "shown:The scholar: Take my books to the courier.");
    EXPECT_STREQ(m_pView->GetSpeaker().GetText(), "Scholar");
    EXPECT_STREQ(m_pView->GetTextKey().GetText(), "info:INFO_Answer");
    // The message without a record ends the line.
    EXPECT_FALSE(m_pView->OnGameMessage(gCTalkSpeakerView::ms_iTalkLineMessage, 0, 0));
    EXPECT_EQ(Shown(), "hidden:");
    EXPECT_FALSE(m_pView->HasLine());
    EXPECT_STREQ(m_pView->GetSpeaker().GetText(), "");
    EXPECT_STREQ(m_pView->GetTextKey().GetText(), "");
    // Another message leaves the line alone.
    ASSERT_FALSE(Send("Scholar", "info:INFO_Answer"));
    m_pView->OnGameMessage(gEHudMessage_PageShown, 0, 0);
    EXPECT_EQ(Shown(), "shown:The scholar: Take my books to the courier.");
}
