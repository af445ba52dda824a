// The credits roll on a recording device whose text is ten pixels a
// character and sixteen a line: reading the file format, the layout, the
// roll's timing and hooks and the drawing.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_timer.h"
#include "game/hud/controls/ts_creditslabel2.h"
#include "game/script/ts_scriptadmin.h"
#include "tests/engine/ts_guicontroltesting.h"
#include "tests/game/hud/ts_hudfixture.h"
#include "tests/panelkit/ts_recordingdevice.h"

namespace
{
    // Ten pixels a character, one line of sixteen.
    class CCreditsDevice : public CRecordingDevice
    {
    public:
        // Makes every layout position in these tests easy to work out: "Title" measures 5 * 10 =
        // 50 by 16. Empty text returns a height of 0, and the rectangle may be null when the
        // caller wants just the height.
        TSI32 CalcTextRectW(IRKGuiFont2 *, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect, TSU32,
                            TSU32) override
        {
            std::u16string const strText = g_TestText(a_pText, a_iLength);
            if (a_pRect)
            {
                a_pRect->right  = a_pRect->left + static_cast<TSI32>(strText.size()) * 10;
                a_pRect->bottom = a_pRect->top + LineHeight;
            }
            return strText.empty() ? 0 : LineHeight;
        }
    };

    // The label over the test device, with the fonts "" and "fnt_medium" (its own) and
    // "fnt_big", and the images "logo" (40 x 20) and "broken" (no size).
    class CCreditsUnderTest : public gCCreditsLabel2
    {
    public:
        // Not owned; the fixture sets it after creating the label and keeps the device alive
        // longer than the label.
        CCreditsDevice * m_pDevice = nullptr;
        CTestFont        m_OwnFont{"own"};
        CTestFont        m_BigFont{"fnt_big"};
        CTestBitmap      m_Logo{"logo"};
        // The width of 100 decides where centred, justified and right-aligned pieces go; the
        // height of 200 is what a page of space adds.
        bCRect           m_Area{0, 0, 100, 200};
        bool             m_bOwnFont = true;

    protected:
        IRKGuiDevice2 * GetCreditsDevice() const override { return m_pDevice; }
        // An unknown name gives null, which lets the tests see what the label does then. Clearing
        // m_bOwnFont takes away the label's own font under both of its names.
        IRKGuiFont2 *   FindCreditsFont(bCString const & a_strName) override
        {
            if (a_strName.IsEmpty() || a_strName == bCString("fnt_medium"))
                return m_bOwnFont ? &m_OwnFont : nullptr;
            return a_strName == bCString("fnt_big") ? &m_BigFont : nullptr;
        }
        // Every name but "logo" is unknown here, "broken" included. The size is optional, so the
        // pointer is checked before it is written.
        IRKGuiBitmap2 * FindCreditsImage(bCString const & a_strName, bCPoint * a_pSize) override
        {
            if (a_strName != bCString("logo"))
                return nullptr;
            if (a_pSize)
                *a_pSize = bCPoint(40, 20);
            return &m_Logo;
        }
        bCRect GetCreditsArea() const override { return m_Area; }
    };

    // Writes each character as two bytes, the low one first, so u"A" becomes 0x41 0x00. That is
    // the form in which the label reads its file.
    std::string CreditsUtf16(std::u16string const & a_strText, bool a_bBom = false)
    {
        std::string strBytes;
        if (a_bBom)
            strBytes += "\xFF\xFE";
        for (char16_t c : a_strText)
        {
            strBytes += static_cast<char>(c & 0xFF);
            strBytes += static_cast<char>(c >> 8);
        }
        return strBytes;
    }

    // Global because the message callback is a plain function with no fixture to store into; SetUp
    // clears it so that no test sees lines of the one before.
    std::vector<std::string> g_arrCreditsLog;
    TSBool CreditsLogCallback(bEMessageTypes, char const * a_pcText, char const *, std::uintptr_t, char const *, TSI32,
                              TSI32)
    {
        // Keeps the lines that begin with "credits:" and passes over all other messages, so
        // unrelated logging cannot upset the counts.
        if (std::string(a_pcText).rfind("credits:", 0) == 0)
            g_arrCreditsLog.push_back(a_pcText);
        return TSTrue;
    }

    class CreditsLabel : public HudFixture
    {
    protected:
        CCreditsUnderTest * m_pLabel  = nullptr;
        CCreditsDevice *    m_pDevice = nullptr;

        void SetUp() override
        {
            HudFixture::SetUp();
            m_pDevice = g_RKNewObject<CCreditsDevice>();
            // The test holds its own reference, so the device outlives the label that points at
            // it. It is given back last in TearDown, after the base fixture has finished.
            m_pDevice->AddRef();
            m_pLabel = MakeLive<CCreditsUnderTest>();
            ASSERT_EQ(m_pLabel->PostInitializeProperties(), bEResult_Ok);
            m_pLabel->m_pDevice = m_pDevice;
            g_arrCreditsLog.clear();
            bCMessageAdmin::GetInstance().RegisterCallback(&CreditsLogCallback, bEMessageCallbackPriority_Low, 0);
        }
        void TearDown() override
        {
            bCMessageAdmin::GetInstance().UnregisterCallback(&CreditsLogCallback);
            HudFixture::TearDown();
            m_pDevice->Release();
        }
        void Read(std::u16string const & a_strText) { ReadBytes(CreditsUtf16(a_strText)); }
        // Takes raw bytes so that a test can also feed a file that does not end on a whole
        // character. The stream is set back to its start because writing leaves the position at
        // the end.
        void ReadBytes(std::string const & a_strBytes)
        {
            bCMemoryStream Stream;
            Stream.Write(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
            Stream.SetPosition(0, bEStreamSeekMode_Begin);
            m_pLabel->ReadCredits(Stream);
        }
        std::string Text(TSI32 a_iIndex) const
        {
            bCUnicodeString const & strText = m_pLabel->GetElements()[a_iIndex].m_strText;
            return bCString(strText).GetText();
        }
        bCRect const & Rect(TSI32 a_iIndex) const { return m_pLabel->GetElements()[a_iIndex].m_Rect; }
    };
} // namespace

TEST_F(CreditsLabel, PropertiesTakeTheirDefaults)
{
    EXPECT_TRUE(m_pLabel->GetEnableFading());
    EXPECT_EQ(m_pLabel->GetScrollSpeed(), 35.0f);
    EXPECT_EQ(m_pLabel->GetPostScrollDelay(), 5.0f);
    EXPECT_EQ(m_pLabel->GetTrackTransitionTime(), 2.0f);
    // The transition time has to reach the play list as well, not just the label's own property.
    EXPECT_EQ(m_pLabel->AccessPlayList().GetTransition(), 2.0f);
    EXPECT_STREQ(m_pLabel->GetTextFile().GetText(), "Kalder Credits.txt");
    EXPECT_EQ(m_pLabel->GetScrollStart(), gEScrollStart_Bottom);
    EXPECT_STREQ(m_pLabel->GetFont().GetText(), "fnt_medium");
    EXPECT_EQ(m_pLabel->GetFontColorNormal().GetColor_ARGB_8888(), 0xFF423000u);
}

TEST_F(CreditsLabel, ColoursReadOnlyDigitsAndCapitalHexLetters)
{
    struct SCase
    {
        char16_t const * m_pValue;
        TSU32            m_u32Color;
    };
    // Up to eight digits are read from the left and missing ones count as 0, so "12" gives
    // 0x12000000. A character that is no valid digit also counts as 0: the small "a" in "80a0C0E0"
    // turns the second byte into 00. Digits after the eighth are ignored.
    for (SCase const & Case : {SCase{u"80a0C0E0", 0x8000C0E0u}, SCase{u"FF00FF00", 0xFF00FF00u},
                               SCase{u"12", 0x12000000u}, SCase{u"ZZZZZZZZ", 0u}, SCase{u"0123456789", 0x01234567u}})
        EXPECT_EQ(gCCreditsLabel2::ReadColor(Case.m_pValue), Case.m_u32Color) << bCString(Case.m_pValue).GetText();

    Read(u"[color=80a0C0E0]A\n[color=]B\n");
    ASSERT_EQ(m_pLabel->GetElements().GetCount(), 2);
    EXPECT_EQ(m_pLabel->GetElements()[0].m_u32Color, 0x8000C0E0u);
    EXPECT_EQ(m_pLabel->GetElements()[1].m_u32Color, 0xFF423000u) << "back to the normal font colour";
}

TEST_F(CreditsLabel, JustificationPlacesThePiecesOfALine)
{
    // A and B ten pixels wide in a width of 100.
    Read(u"[format=justify]A  B\n[format=center]Title\n[format=left]A[format=right]B\n");
    ASSERT_EQ(m_pLabel->GetElements().GetCount(), 5);
    struct SCase
    {
        char const * m_pcText;
        TSI32        m_iLeft;
        TSI32        m_iTop;
    };
    // Justified: 100 - 20 leaves 80 pixels for three gaps of 26, so A is at 26 and B at 26 + 10 +
    // 26 = 62. Centred: (100 - 50) / 2 = 25. The right-aligned B lands at 100 - 10 = 90 on a line
    // of its own, because changing the format inside a line ends that line.
    SCase const aCases[] = {{"A", 26, 0}, {"B", 62, 0}, {"Title", 25, 16}, {"A", 0, 32}, {"B", 90, 48}};
    for (TSI32 i = 0; i < 5; ++i)
    {
        EXPECT_EQ(Text(i), aCases[i].m_pcText) << i;
        EXPECT_EQ(Rect(i).GetLeft(), aCases[i].m_iLeft) << i;
        EXPECT_EQ(Rect(i).GetTop(), aCases[i].m_iTop) << i;
        EXPECT_EQ(Rect(i).GetHeight(), 16) << i;
    }
    // Four lines of 16: the third source line takes two.
    EXPECT_EQ(m_pLabel->GetContentHeight(), 64);
}

TEST_F(CreditsLabel, LinesAddTheirHeightOrNothing)
{
    struct SCase
    {
        char const *     m_pcName;
        char16_t const * m_pText;
        TSI32            m_iHeight;
        TSI32            m_iElements;
    };
    // Heights follow from 16 a line: "A[space=30]" gives 16 + 30 = 46, and a page gives the area's
    // 200. The literals with a mark are split because A and B are hexadecimal digits and would
    // otherwise be read as part of the escape before them.
    SCase const aCases[] = {
        {"an empty line adds one line of the own font", u"\n", 16, 0},
        {"a comment-only line adds nothing", u"/* hello */\n", 0, 0},
        {"'/*/' is a whole comment", u"/*/A\n", 16, 1},
        {"an unclosed comment runs to the end", u"A/* B\n", 16, 1},
        {"a '[' without ']' skips the line", u"A [font=x\n", 0, 0},
        {"a line of tags only adds nothing", u"[font=fnt_big][color=FF000000]\n", 0, 0},
        {"a space of pixels ends the line first", u"A[space=30]\n", 46, 1},
        {"a negative space adds nothing", u"[space=-30]\n", 0, 0},
        {"a space that is no number adds nothing", u"[space=abc]\n", 0, 0},
        {"a page adds the area's height", u"[space=page]\n", 200, 0},
        {"carriage returns are ignored", u"A\r\n\r\n", 32, 1},
        {"a mark at the start of a line is dropped",
         u"\xFEFF"
         u"A\n\xFEFF"
         u"B\n",
         32, 2},
        {"a line of only a mark is no empty line", u"\xFEFF\n", 0, 0},
        {"a tag without separator is dropped with its text", u"A[bold]B\n", 16, 2},
        {"a separator before the first tag stays text", u"x=y\\z\n", 16, 1},
        {"the last line needs no line end", u"A\nB", 32, 2},
    };
    for (SCase const & Case : aCases)
    {
        // One label reads all the cases in turn. Each read has to replace the earlier layout, or
        // heights and counts would add up from case to case.
        Read(Case.m_pText);
        EXPECT_EQ(m_pLabel->GetContentHeight(), Case.m_iHeight) << Case.m_pcName;
        EXPECT_EQ(m_pLabel->GetElements().GetCount(), Case.m_iElements) << Case.m_pcName;
    }
    // The counts above do not show what was kept, so the text itself is checked for the two cases
    // where a separator or a dropped tag could have changed it.
    Read(u"x=y\\z\n");
    EXPECT_EQ(Text(0), "x=y\\z");
    Read(u"A[bold]B\n");
    EXPECT_EQ(Text(0), "A");
    EXPECT_EQ(Text(1), "B");
}

TEST_F(CreditsLabel, FontsImagesAndEvents)
{
    eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
    // The word 'Language' in a track name is replaced by this setting, so it must be set before
    // the credits are read.
    ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, bCString("/Game/Language/VoiceLanguage"),
                                                      bCString("English")));
    Read(u"[music=theme][font=fnt_big]Big[font=nosuch]Small[font=]Own\n"
         u"[image=logo][image=broken][track=Narrator_'Language'_01][music=]\n"
         u"[Format\\Center]C\n");
    // Three texts, the logo and the C. The image "broken" is not found and leaves no element.
    ASSERT_EQ(m_pLabel->GetElements().GetCount(), 5);
    EXPECT_STREQ(m_pLabel->GetElements()[0].m_strFont.GetText(), "fnt_big");
    EXPECT_STREQ(m_pLabel->GetElements()[1].m_strFont.GetText(), "") << "an unknown font measures in the own";
    EXPECT_STREQ(m_pLabel->GetElements()[2].m_strFont.GetText(), "fnt_medium");
    EXPECT_EQ(m_pLabel->GetElements()[3].m_iKind, gECreditsElement_Image);
    EXPECT_EQ(Rect(3).GetWidth(), 40);
    EXPECT_EQ(Rect(3).GetTop(), 16);
    // (100 - 10) / 2 = 45, so the centring took effect although the tag is written with other
    // capitals and another separator.
    EXPECT_EQ(Rect(4).GetLeft(), 45) << "the keyword and its name in any case, after '\\'";
    // The empty music tag counts as an event too; it is kept with an empty name.
    ASSERT_EQ(m_pLabel->GetEvents().GetCount(), 3);
    EXPECT_EQ(m_pLabel->GetEvents()[0].m_iKind, gECreditsEvent_Music);
    EXPECT_STREQ(m_pLabel->GetEvents()[0].m_strName.GetText(), "theme");
    EXPECT_EQ(m_pLabel->GetEvents()[0].m_u32Position, 0u);
    EXPECT_EQ(m_pLabel->GetEvents()[1].m_iKind, gECreditsEvent_Track);
    EXPECT_STREQ(m_pLabel->GetEvents()[1].m_strName.GetText(), "Narrator_English_01");
    EXPECT_EQ(m_pLabel->GetEvents()[1].m_u32Position, 16u) << "the top of its line";
    EXPECT_STREQ(m_pLabel->GetEvents()[2].m_strName.GetText(), "");
}

TEST_F(CreditsLabel, HostileFilesAreCutWithOneLogLine)
{
    // A line of a million characters: nothing of it, one log line.
    Read(u"A\n" + std::u16string(1u << 20, u'x') + u"\nB\n");
    EXPECT_EQ(m_pLabel->GetElements().GetCount(), 1);
    EXPECT_EQ(g_arrCreditsLog.size(), 1u);

    g_arrCreditsLog.clear();
    // 120,000 words in justify mode: the first 100,000 stay.
    std::u16string strLine = u"[format=justify]";
    // One line has 30,000 words, so the four lines below ask for 120,000 pieces. The cut falls
    // inside the last line and must be logged once, not once for each piece dropped.
    for (int i = 0; i < 30000; ++i)
        strLine += u"w ";
    Read(strLine + u"\n" + strLine + u"\n" + strLine + u"\n" + strLine + u"\n");
    EXPECT_EQ(m_pLabel->GetElements().GetCount(), gCCreditsLabel2::ms_iMaxPieces);
    EXPECT_EQ(g_arrCreditsLog.size(), 1u);

    // An odd final byte is no character.
    g_arrCreditsLog.clear();
    // Five bytes: two whole characters and one byte left over. The leftover is dropped without a
    // log line.
    ReadBytes(CreditsUtf16(u"AB") + "C");
    ASSERT_EQ(m_pLabel->GetElements().GetCount(), 1);
    EXPECT_EQ(Text(0), "AB");
    EXPECT_TRUE(g_arrCreditsLog.empty());
}

TEST_F(CreditsLabel, TheRollScrollsAtItsSpeedAndStopsAfterTheDelay)
{
    std::vector<std::intptr_t> arrStops;
    // The scroll handler captures this by reference, so the test can switch its answer while the
    // roll runs.
    std::intptr_t              iScrollAnswer = 1;
    m_pScripts->Bind("Test_OnStop",
                     [&](std::intptr_t a_iOffset)
                     {
                         arrStops.push_back(a_iOffset);
                         return 0;
                     });
    m_pScripts->Bind("Test_OnScroll", [&](std::intptr_t) { return iScrollAnswer; });
    m_pLabel->AccessOnStop().SetScript(bCString("Test_OnStop"));
    m_pLabel->AccessOnScroll().SetScript(bCString("Test_OnScroll"));
    m_pLabel->SetPostScrollDelay(1.0f);
    Read(u"A\nB\nC\nD\nE\n"); // 80 pixels
    EXPECT_FALSE(m_pLabel->Update(0.5f)) << "not running";
    ASSERT_TRUE(m_pLabel->Play());
    EXPECT_FALSE(m_pLabel->Play()) << "a running roll is not restarted";
    EXPECT_TRUE(m_pLabel->Update(0.5f));
    EXPECT_TRUE(m_pLabel->Update(0.5f));
    // Two updates of half a second at the default speed of 35 pixels a second.
    EXPECT_EQ(m_pLabel->GetScrollOffset(), 35u);
    // An OnScroll of 0 freezes the roll and the paint.
    iScrollAnswer = 0;
    EXPECT_FALSE(m_pLabel->Update(0.5f));
    EXPECT_EQ(m_pLabel->GetScrollOffset(), 35u);
    iScrollAnswer = 1;
    // 35 + 2 * 35 would be 105, but the roll ends at the content height of 80. Reaching the end
    // starts the delay timer; the stop script must not run yet.
    m_pLabel->Update(2.0f);
    EXPECT_EQ(m_pLabel->GetScrollOffset(), 80u) << "capped at the content height";
    EXPECT_EQ(m_pLabel->GetTimerState(), gCCreditsLabel2::ETimerState_Running);
    EXPECT_TRUE(arrStops.empty());
    // The delay runs on the engine's frame time: frames of 100 ms on a
    // test clock end it after about ten updates, never after two.
    TSU32     u32Now = 0;
    eCTimer & Timer  = eCTimer::GetInstance();
    // The lambda captures nothing, so it can serve as a plain function pointer, and the time
    // reaches it through the context pointer.
    Timer.SetClock([](void * a_pContext) { return *static_cast<TSU32 *>(a_pContext); }, &u32Now);
    int iUpdates = 0;
    // The limit of 200 ends the loop if the roll should never stop; the check after it then fails
    // instead of the test hanging.
    while (m_pLabel->IsRolling() && iUpdates < 200)
    {
        u32Now += 100;
        Timer.Update(TSFalse);
        m_pLabel->Update(0.1f);
        ++iUpdates;
    }
    // The timer is shared and holds a pointer to the local u32Now, so the test clock must be taken
    // out before that variable goes away.
    Timer.SetClock(nullptr, nullptr);
    EXPECT_FALSE(m_pLabel->IsRolling());
    EXPECT_GT(iUpdates, 2);
    EXPECT_EQ(m_pLabel->GetTimerState(), gCCreditsLabel2::ETimerState_Idle);
    ASSERT_EQ(arrStops.size(), 1u);
    // The script receives the final scroll offset, here the full height of 80.
    EXPECT_EQ(arrStops[0], 80);
    EXPECT_EQ(m_pLabel->GetElements().GetCount(), 5) << "the layout stays";
}

TEST_F(CreditsLabel, WithoutPostScrollDelayTheRollStaysUntilThePageHides)
{
    m_pLabel->SetPostScrollDelay(0.0f);
    Read(u"A\n");
    ASSERT_TRUE(m_pLabel->Play());
    // Twenty seconds, while 16 pixels at 35 a second take less than half of one: the roll is long
    // at its end and still counts as rolling.
    for (int i = 0; i < 20; ++i)
        m_pLabel->Update(1.0f);
    EXPECT_TRUE(m_pLabel->IsRolling());
    EXPECT_EQ(m_pLabel->GetTimerState(), gCCreditsLabel2::ETimerState_Idle);
    // Hiding the page throws the layout away as well, unlike a stop after the delay, so Play has
    // nothing to start with.
    m_pLabel->OnGameMessage(gCCreditsLabel2::ms_iPageHidden, 0, 0);
    EXPECT_FALSE(m_pLabel->IsRolling());
    EXPECT_EQ(m_pLabel->GetElements().GetCount(), 0);
    EXPECT_FALSE(m_pLabel->Play()) << "nothing left to roll";
}

TEST_F(CreditsLabel, TrackEventsAskCanPlayAudioWhenItIsSet)
{
    std::vector<std::string> arrAsked;
    m_pScripts->Bind("Test_CanPlay",
                     [&](std::intptr_t a_iName)
                     {
                         // The script's argument is the address of the track name; it is copied
                         // because the vector outlives the call.
                         std::string const strName = reinterpret_cast<bCString const *>(a_iName)->GetText();
                         arrAsked.push_back(strName);
                         return strName == "allowed" ? 1 : 0;
                     });
    m_pLabel->AccessCanPlayAudio().SetScript(bCString("Test_CanPlay"));
    // The first two events lie at position 0 and the third at 32, the top of the third line.
    Read(u"[track=allowed][track=refused]A\nB\n[track=later]C\n");
    ASSERT_TRUE(m_pLabel->Play());
    m_pLabel->Update(0.1f);
    EXPECT_EQ(arrAsked, (std::vector<std::string>{"allowed", "refused"})) << "events at 0 fire on the first update";
    m_pLabel->Update(0.1f);
    EXPECT_EQ(arrAsked.size(), 2u) << "each event fires once";
    // 0.1 + 0.1 + 1.0 seconds at 35 pixels a second give 42. The further short update makes the
    // check hold whether events are looked at before or after the offset moves.
    m_pLabel->Update(1.0f); // offset 42 passes 32
    m_pLabel->Update(0.1f);
    EXPECT_EQ(arrAsked.back(), "later");
    // The script refused this track, and the event is marked as fired all the same: a refusal is
    // final and is not asked again.
    EXPECT_TRUE(m_pLabel->GetEvents()[2].m_bFired);
    m_pLabel->Stop();
}

TEST_F(CreditsLabel, PaintingMovesClipsAndFadesAtTheEdges)
{
    Read(u"A\nB\n[image=logo]\n");
    ASSERT_EQ(m_pLabel->GetElements().GetCount(), 3);
    ASSERT_TRUE(m_pLabel->Play());
    // 100 by 40 at (10, 100), away from the origin, so that a missing offset would show in the
    // rectangles. The content has A at 0, B at 16 and the logo from 32 to 52.
    bCRect const Client(10, 100, 110, 140);
    // From the bottom: at offset 0 nothing is inside yet.
    m_pLabel->OnPaintCredits(m_pDevice, Client, Client);
    EXPECT_TRUE(m_pDevice->Calls("DrawTextW").empty());
    // Offset 8: half of A shows at the bottom, alpha 255 * 0.125.
    m_pLabel->SetScrollSpeed(8000.0f);
    m_pLabel->Update(0.000999f);
    ASSERT_EQ(m_pLabel->GetScrollOffset(), 15u);
    m_pLabel->SetScrollSpeed(35.0f);
    // The device records every call, so it is cleared before each paint to count the calls of that
    // paint alone.
    m_pDevice->Clear();
    m_pLabel->OnPaintCredits(m_pDevice, Client, Client);
    auto arrTexts = m_pDevice->Calls("DrawTextW");
    ASSERT_EQ(arrTexts.size(), 1u);
    // Rolling in from the bottom, A starts at 140 - 15 = 125. Its full height would reach 141, so
    // the rectangle is cut at the client's edge.
    EXPECT_EQ(arrTexts[0].m_Rect, bCRect(10, 125, 20, 140));
    EXPECT_EQ(arrTexts[0].m_u32Flags, 0x20u);
    // 15 of the 16 rows are visible. The alpha follows the cube of that share: 0.9375 cubed is
    // about 0.824, times 255 gives 210 after truncation. The colour part stays as it was.
    TSF32 const f = 15.0f / 16.0f;
    EXPECT_EQ(arrTexts[0].m_u32Colour >> 24, static_cast<TSU32>(255.0f * (f * f * f)));
    EXPECT_EQ(arrTexts[0].m_u32Colour & 0xFFFFFFu, 0x423000u);

    // From the top, offset 15: A leaves above (bottom-aligned), B and the
    // image whole.
    m_pLabel->SetScrollStart(gEScrollStart_Top);
    m_pDevice->Clear();
    m_pLabel->OnPaintCredits(m_pDevice, Client, Client);
    arrTexts = m_pDevice->Calls("DrawTextW");
    ASSERT_EQ(arrTexts.size(), 2u);
    // From the top, A runs from 100 - 15 = 85 to 101, so a single row is left inside. The extra
    // flag bit 0x8 aligns the text to the bottom, so that its last row is the one drawn there.
    EXPECT_EQ(arrTexts[0].m_Rect, bCRect(10, 100, 20, 101));
    EXPECT_EQ(arrTexts[0].m_u32Flags, 0x28u);
    EXPECT_EQ(arrTexts[1].m_Rect, bCRect(10, 101, 20, 117));
    // B lies wholly inside, from 101 to 117, and keeps its full alpha.
    EXPECT_EQ(arrTexts[1].m_u32Colour, 0xFF423000u);
    auto const arrImages = m_pDevice->Calls("DrawImage", "bitmap");
    ASSERT_EQ(arrImages.size(), 1u);
    // The logo's top is 85 + 32 = 117 and its height 20, which still fits above 140, so it is
    // drawn uncut.
    EXPECT_EQ(arrImages[0].m_Rect, bCRect(10, 117, 50, 137));
    EXPECT_EQ(arrImages[0].m_u32Flags, 0u);

    // Without fading the alpha stays; without the own font no text is drawn.
    m_pLabel->SetEnableFading(false);
    m_pDevice->Clear();
    m_pLabel->OnPaintCredits(m_pDevice, Client, Client);
    // The first text is still the one with a single visible row, which would be almost transparent
    // if fading were on.
    EXPECT_EQ(m_pDevice->Calls("DrawTextW")[0].m_u32Colour >> 24, 255u);
    m_pLabel->m_bOwnFont = false;
    m_pDevice->Clear();
    m_pLabel->OnPaintCredits(m_pDevice, Client, Client);
    EXPECT_TRUE(m_pDevice->Calls("DrawTextW").empty());
    // Images need no font, so the logo must still be drawn when the texts are left out.
    EXPECT_EQ(m_pDevice->Calls("DrawImage", "bitmap").size(), 1u);
    m_pLabel->Stop();
}
