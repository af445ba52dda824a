// The game log: its properties, line timing and paging on a clock the test
// sets, the fade and the effect of a fully shown line, the loot line of an
// item, clearing, and the draws of one line (icon centred, four black
// shadow copies, the text) on a recording device.

#include "tests/game/hud/ts_hudfixture.h"

#include <limits>
#include <string>
#include <vector>

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "engine/ts_loctesting.h"
#include "game/hud/controls/ts_lootstatic2.h"
#include "game/inventory/ts_item_ps.h"

namespace
{
    // Milliseconds, as the default item delay of 0.2 puts line starts 200 apart. It lives at file
    // scope because the log takes its clock as a plain function pointer, which cannot carry a test
    // object.
    TSU32 s_u32GameLogNow = 0;
    TSU32 GameLogClock()
    {
        return s_u32GameLogNow;
    }

    // Records images and texts with their rectangles and colours; every
    // font is 16 pixels high.
    class CGameLogDevice : public eCGuiDevice2
    {
    public:
        // The field order matters: the draw methods and the expected tables fill it by position.
        // The defaulted comparison covers every field, so a whole paint can be checked with one
        // vector comparison.
        struct SDraw
        {
            std::string m_strWhat;
            TSI32       m_iLeft, m_iTop, m_iRight, m_iBottom;
            TSU32       m_u32Colour;
            // The image flags for an image and the text format for a text, which lets PaintAt tell
            // the two apart.
            TSU32       m_u32Flags;
            bool        operator==(SDraw const &) const = default;
        };
        using eCGuiDevice2::DrawImage;
        using eCGuiDevice2::DrawTextW;
        // A null bitmap is still recorded, as "no image", so a line without an icon shows where
        // its icon would go.
        void DrawImage(IRKGuiBitmap2 * a_pBitmap, bCRect const & a_Rect, TSU32 a_u32Colour, TSU32 a_u32Flags) override
        {
            m_arrDraws.push_back({a_pBitmap ? "image" : "no image", a_Rect.GetLeft(), a_Rect.GetTop(),
                                  a_Rect.GetRight(), a_Rect.GetBottom(), a_u32Colour, a_u32Flags});
        }
        // Exactly a_iLength characters are copied into the record, so it stays valid after the
        // caller's buffer is gone.
        void DrawTextW(IRKGuiFont2 *, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Colour,
                       TSU32 a_u32Format, TSU32) override
        {
            m_arrDraws.push_back({bCString(bCUnicodeString(a_pText, a_iLength)).GetText(), a_pRect->left, a_pRect->top,
                                  a_pRect->right, a_pRect->bottom, a_u32Colour, a_u32Format});
        }
        TSI32 CalcFontHeight(IRKGuiFont2 *, TSU32) override { return m_iFontHeight; }

        // Line height follows the larger of this and the icon with its margins; a test raises it
        // to 40 to make the font decide.
        TSI32              m_iFontHeight = 16;
        std::vector<SDraw> m_arrDraws;
    };

    // A log that records the effects it starts instead of starting them.
    class CRecordingGameLog : public gCLootStatic2
    {
    public:
        std::vector<std::string> m_arrEffects;

    protected:
        // Runs in place of the real start, so the order and number of entries show when and how
        // often the log asked for an effect.
        void StartLineEffect(bCString const & a_strEffect) override { m_arrEffects.push_back(a_strEffect.GetText()); }
    };
} // namespace

// Puts the recording device and the test clock under the log. Tests send it messages, move the
// clock by painting at a chosen time, and compare what was drawn or which lines are left.
class HudGameLog : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        // The module lets go of the old device before the assignment below destroys it, so it
        // holds no dangling pointer in between.
        m_pEngineModule->SetGuiDevice(nullptr);
        m_pEngineDevice = std::make_unique<CGameLogDevice>();
        m_pEngineModule->SetGuiDevice(m_pEngineDevice.get());
        // Every test starts at this time; the expected start times below are counted from it.
        s_u32GameLogNow = 100000;
        gCLootStatic2::SetClockSource(&GameLogClock);
    }
    void TearDown() override
    {
        // The clock source is static and would otherwise carry over into tests that do not set it.
        gCLootStatic2::SetClockSource(nullptr);
        HudFixture::TearDown();
    }
    // The cast holds only after SetUp has put a CGameLogDevice into m_pEngineDevice.
    CGameLogDevice & Device() { return static_cast<CGameLogDevice &>(*m_pEngineDevice); }

    // The log sits at (10, 20), so its first line is drawn at top 20. The height decides how many
    // lines fit: at 28 each, 400 holds the five lines of the timing test and 100 holds three.
    CRecordingGameLog * MakeLog(TSI32 a_iHeight)
    {
        CRecordingGameLog * pLog = MakeLive<CRecordingGameLog>("log", bCPoint(10, 20));
        pLog->PostInitializeProperties();
        pLog->SetSize(bCPoint(300, a_iHeight));
        return pLog;
    }
    static void Print(gCLootStatic2 * a_pLog, char const * a_pcText, char * a_pcEffect = nullptr)
    {
        // The record lives on this stack frame and its address travels as the first message
        // parameter, so the log has to take what it needs before OnGameMessage returns.
        gSGameLogLine Line;
        Line.m_strText  = bCString(a_pcText).GetUnicodeText();
        Line.m_pcEffect = a_pcEffect;
        EXPECT_TRUE(a_pLog->OnGameMessage(gEHudMessage_GameLog, reinterpret_cast<std::intptr_t>(&Line), 0));
    }
    static std::vector<TSU32> Starts(gCLootStatic2 const * a_pLog)
    {
        std::vector<TSU32> arrStarts;
        for (TSI32 i = 0; i < a_pLog->GetLines().GetCount(); ++i)
            arrStarts.push_back(a_pLog->GetLines()[i].m_u32Start);
        return arrStarts;
    }
    // The texts drawn (shadows included) by one paint at the time.
    std::vector<std::string> PaintAt(gCLootStatic2 * a_pLog, TSU32 a_u32Now)
    {
        // The clock moves before the paint because the log reads it while drawing. It stays at
        // this time afterwards, so a later Print starts from here.
        s_u32GameLogNow = a_u32Now;
        Device().m_arrDraws.clear();
        tagDRAWITEMSTRUCT Record{};
        // Painting is one direct call, so all its draws are recorded when it returns. Message 43
        // carries the address of the draw record, which needs no content here.
        EXPECT_EQ(a_pLog->MsgProcW(a_pLog->GetHandle(), 43, 0, reinterpret_cast<LPARAM>(&Record)), 0);
        // Only texts with a colour other than black are kept, which leaves out the images and the
        // black shadows and gives one entry per line, such as "b@48". Alpha is masked off, so an
        // empty list means that no text was drawn, not that it was drawn transparent.
        std::vector<std::string> arrTexts;
        for (auto const & Draw : Device().m_arrDraws)
            if (Draw.m_u32Flags == gCLootStatic2::ms_u32TextFormat && (Draw.m_u32Colour & 0x00FFFFFFu) != 0)
                arrTexts.push_back(Draw.m_strWhat + "@" + std::to_string(Draw.m_iTop));
        return arrTexts;
    }
};

TEST_F(HudGameLog, PropertiesAndDefaults)
{
    bCPropertyObjectTypeBase const & Type = gCLootStatic2::GetThisType();
    struct SRow
    {
        char const * m_pcName;
        char const * m_pcDescription;
    };
    // The rows stand in the order in which the type lists its properties, as the loop compares
    // them by index.
    SRow const arrRows[] = {{"LargeFont", ""},
                            {"IconSize", "Size of an icon"},
                            {"IconBorder", "Border around icons"},
                            {"LargeIconSize", "Size of an icon"},
                            {"LargeIconBorder", "Border around icons"},
                            {"PageDuration", ""},
                            {"ItemDelay", ""},
                            {"VisibleMode", ""}};
    // This has to stop the test on a mismatch, since the loop runs to the type's count and indexes
    // arrRows with it.
    ASSERT_EQ(Type.GetPropertyTypeCount(), static_cast<TSI32>(std::size(arrRows)));
    for (TSI32 i = 0; i < Type.GetPropertyTypeCount(); ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_EQ(std::string(Property.GetPropertyName().GetText()), arrRows[i].m_pcName);
        EXPECT_EQ(std::string(Property.GetPropertyCategory().GetText()), "Setup");
        EXPECT_EQ(std::string(Property.GetPropertyDescription().GetText()), arrRows[i].m_pcDescription);
    }
    gCLootStatic2 Log;
    Log.PostInitializeProperties();
    EXPECT_EQ(Log.GetIconSize(), bCPoint(20, 20));
    EXPECT_EQ(Log.GetIconBorder(), bCRect(4, 4, 4, 4));
    EXPECT_EQ(Log.GetLargeIconSize(), bCPoint(32, 32));
    EXPECT_EQ(Log.GetLargeIconBorder(), bCRect(4, 4, 4, 4));
    EXPECT_FLOAT_EQ(Log.GetPageDuration(), 5.0f);
    EXPECT_FLOAT_EQ(Log.GetItemDelay(), 0.2f);
    EXPECT_EQ(static_cast<gEPageMode>(Log.GetVisibleMode()), gEPageMode_UserMin);
    EXPECT_EQ(Log.GetLargeFont(), bCString());

    // The using declaration makes the method callable from the test without creating a window.
    struct CCreating : gCLootStatic2
    {
        using gCLootStatic2::PreCreateWindowW;
    } Creating;
    tagUI_CREATESTRUCTW Record{};
    // Two bits go in to show that only 0x20 is taken out: 0x21 becomes 0x01.
    Record.dwExStyle = 0x21;
    EXPECT_TRUE(Creating.PreCreateWindowW(Record));
    EXPECT_EQ(Record.style & 0x1F, 0x0Du) << "owner-drawn";
    EXPECT_EQ(Record.dwExStyle, 0x01u);
}

TEST_F(HudGameLog, LinesOfOneFrameStartItemDelayApartAndExpiredOnesKeepTheirPlace)
{
    CRecordingGameLog * pLog = MakeLog(400);
    for (char const * pcText : {"a", "b", "c", "d", "e"})
        Print(pLog, pcText);
    // All five are printed at 100000. Each start is the previous one plus the delay of 200, so "e"
    // begins at 100800 and, with a page of 5000, ends at 105800.
    EXPECT_EQ(Starts(pLog), (std::vector<TSU32>{100000, 100200, 100400, 100600, 100800}));

    // Lines are 28 high (icon 20 and its margins over the 16 of the font).
    struct SCase
    {
        TSU32                    m_u32Now;
        std::vector<std::string> m_arrTexts;
    };
    // At 100300 "a" is fully shown, "b" has been fading in for 100 and "c" starts only at 100400.
    // At 105700 "d" has ended at 105600, while "e" is in its last 100.
    SCase const arrCases[] = {
        {100000, {}}, // nothing faded in yet, later lines still waiting
        {100300, {"a@20", "b@48"}},
        {103000, {"a@20", "b@48", "c@76", "d@104", "e@132"}},
        {105100, {"b@48", "c@76", "d@104", "e@132"}}, // a has run out but keeps its place
        {105700, {"e@132"}},
    };
    for (SCase const & Case : arrCases)
    {
        EXPECT_EQ(PaintAt(pLog, Case.m_u32Now), Case.m_arrTexts) << Case.m_u32Now;
        // A line that has run out is not removed while a later one still lives; removing it would
        // move the lines below it up.
        EXPECT_EQ(pLog->GetLines().GetCount(), 5) << Case.m_u32Now;
    }
    EXPECT_EQ(PaintAt(pLog, 105801), std::vector<std::string>{});
    EXPECT_EQ(pLog->GetLines().GetCount(), 0) << "all run out: all removed";
}

TEST_F(HudGameLog, ALineThatDoesNotFitWaitsForTheNewestToRunOutAndIsDrawnAtTheTop)
{
    CRecordingGameLog * pLog = MakeLog(100);
    for (char const * pcText : {"a", "b", "c"})
        Print(pLog, pcText);
    EXPECT_EQ(PaintAt(pLog, 101000), (std::vector<std::string>{"a@20", "b@48", "c@76"}));
    Print(pLog, "d");
    // Three lines take 84 of the 100 and a fourth would need 112, so "d" does not start 200 after
    // "c" but when "c" ends: 100400 + 5000 = 105400.
    EXPECT_EQ(Starts(pLog), (std::vector<TSU32>{100000, 100200, 100400, 105400}));
    EXPECT_EQ(PaintAt(pLog, 105300), (std::vector<std::string>{"c@76"}));
    // By now "a", "b" and "c" have all run out and are removed, so "d" is the only line left and
    // takes the top place.
    EXPECT_EQ(PaintAt(pLog, 105600), (std::vector<std::string>{"d@20"}));
    EXPECT_EQ(pLog->GetLines().GetCount(), 1);

    // A clear request takes the waiting lines too.
    Print(pLog, "e");
    Print(pLog, "f");
    // A first parameter of zero means there is no line to add and the log is emptied. The second
    // is -1 here and 1 in the effect test.
    EXPECT_TRUE(pLog->OnGameMessage(gEHudMessage_GameLog, 0, -1));
    EXPECT_EQ(pLog->GetLines().GetCount(), 0);
}

TEST_F(HudGameLog, TheFadeFollowsTheDelayAndADelayOfZeroDoesNotDivide)
{
    struct SCase
    {
        TSF32 m_fElapsed, m_fPage, m_fDelay, m_fFade;
    };
    // Times are in seconds. The fade is the smaller of elapsed / delay and (page - elapsed) /
    // delay, held between 0 and 1: at 4.9 of 5.0 with a delay of 0.2 it is 0.1 / 0.2 = 0.5. With a
    // delay of zero or less it is 1 up to and including the end of the page, then 0.
    SCase const arrCases[] =
        {
            {0.0f, 5.0f, 0.2f, 0.0f},        {0.1f, 5.0f, 0.2f, 0.5f},  {0.2f, 5.0f, 0.2f, 1.0f},
            {4.9f, 5.0f, 0.2f, 0.5f},        {5.0f, 5.0f, 0.2f, 0.0f},  {6.0f, 5.0f, 0.2f, 0.0f},
            {0.3f, 0.4f, 0.3f, 1.0f / 3.0f}, // a page shorter than two delays never reaches 1
            {0.0f, 5.0f, 0.0f, 1.0f},        {5.0f, 5.0f, 0.0f, 1.0f},  {5.1f, 5.0f, 0.0f, 0.0f},
            {1.0f, 5.0f, -1.0f, 1.0f},       {1.0f, -5.0f, 0.2f, 0.0f},
        };
    for (SCase const & Case : arrCases)
        EXPECT_NEAR(gCLootStatic2::CalcFade(Case.m_fElapsed, Case.m_fPage, Case.m_fDelay), Case.m_fFade, 1e-5f)
            << Case.m_fElapsed << " " << Case.m_fPage << " " << Case.m_fDelay;

    CRecordingGameLog * pLog = MakeLog(400);
    // Without a delay both lines start at once and are already fully shown at their start time.
    pLog->SetItemDelay(0.0f);
    Print(pLog, "a");
    Print(pLog, "b");
    EXPECT_EQ(Starts(pLog), (std::vector<TSU32>{100000, 100000}));
    EXPECT_EQ(PaintAt(pLog, 100000), (std::vector<std::string>{"a@20", "b@48"}));
}

TEST_F(HudGameLog, AFullyShownLineStartsItsOwnCopyOfTheEffectOnce)
{
    CRecordingGameLog * pLog = MakeLog(400);
    {
        // The caller's text goes before the line is shown.
        char acEffect[] = "eff_script_levelup_01";
        Print(pLog, "a", acEffect);
        // Changing the buffer after Print would show up as "Xff_script_levelup_01" if the log had
        // kept the pointer.
        acEffect[0] = 'X';
    }
    PaintAt(pLog, 100100);
    EXPECT_TRUE(pLog->m_arrEffects.empty()) << "half faded in";
    // The fade first reaches 1 at 100200. The second paint finds it still at 1 and must not start
    // the effect again.
    PaintAt(pLog, 100200);
    PaintAt(pLog, 101000);
    EXPECT_EQ(pLog->m_arrEffects, std::vector<std::string>{"eff_script_levelup_01"});

    // Never fully shown: cleared first, or a page too short.
    char acOther[] = "eff_other";
    Print(pLog, "b", acOther);
    EXPECT_TRUE(pLog->OnGameMessage(gEHudMessage_GameLog, 0, 1));
    // With a page of 0.3 and a delay of 0.2 the fade peaks halfway, at 0.15 / 0.2 = 0.75. The loop
    // paints every 50 to pass over that peak.
    pLog->SetPageDuration(0.3f);
    Print(pLog, "c", acOther);
    for (TSU32 u32Now = 101000; u32Now <= 101400; u32Now += 50)
        PaintAt(pLog, u32Now);
    EXPECT_EQ(pLog->m_arrEffects, std::vector<std::string>{"eff_script_levelup_01"});
}

TEST_F(HudGameLog, ALineDrawsItsIconCentredAndItsTextOverFourBlackShadows)
{
    CRecordingGameLog * pLog = MakeLog(400);
    // Higher than the 28 of the icon with its margins, so the font sets the line height and the
    // icon has room to be centred: (40 - 20) / 2 = 10.
    Device().m_iFontHeight   = 40;
    gSGameLogLine Line;
    Line.m_strText = bCString("Gold").GetUnicodeText();
    Line.m_Color   = bCFloatAlphaColor(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(pLog->OnGameMessage(gEHudMessage_GameLog, reinterpret_cast<std::intptr_t>(&Line), 0));
    s_u32GameLogNow = 100100;
    Device().m_arrDraws.clear();
    tagDRAWITEMSTRUCT Record{};
    pLog->MsgProcW(pLog->GetHandle(), 43, 0, reinterpret_cast<LPARAM>(&Record));
    tagRECT Client{};
    pLog->GetHandle()->GetClientRect(Client);
    // The device receives screen coordinates, so the expected rectangles are built from the client
    // area moved to the screen.
    pLog->GetHandle()->ClientToScreen(Client);
    TSI32 const iL = Client.left, iT = Client.top, iR = Client.right;
    // Half faded in: alpha 127; the icon (20 high in a 40-high line) at 10.
    TSU32 const                              u32A        = 0x7F000000u;
    // The icon begins after its left margin of 4, and the text at 4 + 20 + 4 = 28. The shadows are
    // the text rectangle moved by (-1, 0), (0, -1), (1, 1) and (2, 2). The text comes last so that
    // it lies on top, and all draws share the line's alpha.
    std::vector<CGameLogDevice::SDraw> const arrExpected = {
        {"no image", iL + 4, iT + 10, iL + 24, iT + 30, u32A | 0xFFFFFF, 27},
        {"Gold", iL + 27, iT, iR - 1, iT + 40, u32A, 0x124},
        {"Gold", iL + 28, iT - 1, iR, iT + 39, u32A, 0x124},
        {"Gold", iL + 29, iT + 1, iR + 1, iT + 41, u32A, 0x124},
        {"Gold", iL + 30, iT + 2, iR + 2, iT + 42, u32A, 0x124},
        {"Gold", iL + 28, iT, iR, iT + 40, u32A | 0xFF0000, 0x124},
    };
    EXPECT_EQ(Device().m_arrDraws, arrExpected);

    // Requests without a device are dropped.
    m_pEngineModule->SetGuiDevice(nullptr);
    // Both the new line and the clear still return true but change nothing: the first line stays,
    // and the received count remains at 1.
    EXPECT_TRUE(pLog->OnGameMessage(gEHudMessage_GameLog, reinterpret_cast<std::intptr_t>(&Line), 0));
    EXPECT_TRUE(pLog->OnGameMessage(gEHudMessage_GameLog, 0, 0));
    m_pEngineModule->SetGuiDevice(m_pEngineDevice.get());
    EXPECT_EQ(pLog->GetLines().GetCount(), 1);
    EXPECT_EQ(pLog->GetReceivedCount(), 1);
}

TEST_F(HudGameLog, TheTimingHoldsAcrossTheClocksWrap)
{
    CRecordingGameLog * pLog = MakeLog(400);
    s_u32GameLogNow          = 0xFFFFFF80u;
    Print(pLog, "a");
    Print(pLog, "b");
    // 0xFFFFFF80 + 200 passes the 32-bit limit and gives 0x48, so the later line has the smaller
    // start value.
    EXPECT_EQ(Starts(pLog), (std::vector<TSU32>{0xFFFFFF80u, 0x00000048u}));
    // "b" is 8 ahead of the clock. Taken as a plain unsigned difference that would be 0xFFFFFFF8,
    // an enormous age, and the line would count as long run out.
    EXPECT_EQ(PaintAt(pLog, 0x00000040u), (std::vector<std::string>{"a@20"})) << "b still to come";
    EXPECT_EQ(PaintAt(pLog, 0x00000400u), (std::vector<std::string>{"a@20", "b@48"}));
    EXPECT_EQ(pLog->GetLines().GetCount(), 2);
}

TEST_F(HudGameLog, ALootLineNamesAmountAndItemAndPicksTheGoldEffect)
{
    eCSceneAdmin * pScene = new eCSceneAdmin;
    pScene->Create();
    struct SCase
    {
        char const * m_pcName;
        bool         m_bItem;
        char const * m_pcEffect;
    };
    // The two items differ only in name, so the name alone decides between the gold effect and the
    // general one. The last entity has no item property set.
    SCase const arrCases[] = {
        {"It_Gold", true, "eff_script_goldgiven_01"},
        {"It_Apple", true, "eff_script_itemgiven_01"},
        {"It_Nothing", false, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        // The paint at the end of the previous case left the clock at 101000.
        s_u32GameLogNow             = 100000;
        CRecordingGameLog * pLog    = MakeLog(400);
        eCDynamicEntity *   pEntity = new eCDynamicEntity;
        pEntity->Create();
        pEntity->SetName(bCString(Case.m_pcName));
        if (Case.m_bItem)
        {
            eCEntityPropertySet * pItem = static_cast<eCEntityPropertySet *>(gCItem_PS::CreateObject());
            ASSERT_TRUE(pEntity->AddPropertySet(pItem));
            // Gives up the test's own reference; the entity the set was added to keeps it in use.
            pItem->ReleaseReference();
        }
        // The first parameter is the entity and the second the amount.
        EXPECT_TRUE(pLog->OnGameMessage(gEHudMessage_ItemLog, reinterpret_cast<std::intptr_t>(pEntity), 3));
        // An entity that is not an item adds no line, yet the message is still answered with true,
        // as is the one below without an entity.
        if (!Case.m_bItem)
            EXPECT_EQ(pLog->GetLines().GetCount(), 0) << Case.m_pcName;
        else
        {
            ASSERT_EQ(pLog->GetLines().GetCount(), 1) << Case.m_pcName;
            std::string const strText = bCString(pLog->GetLines()[0].m_strText).GetText();
            // Without a string table the key shows as missing; nothing is
            // left unreplaced that the table would have carried.
            EXPECT_NE(strText.find("HUD2_Log_Loot"), std::string::npos) << strText;
            EXPECT_EQ(std::string(pLog->GetLines()[0].m_strEffect.GetText()), Case.m_pcEffect);
            EXPECT_EQ(bCByteAlphaColor(pLog->GetLines()[0].m_Colour).GetColor_ARGB_8888(), 0xFFFFFFFFu);
            // The effect starts on painting, not on the message, so the log is painted once while
            // the line is fully shown.
            PaintAt(pLog, 101000);
            EXPECT_EQ(pLog->m_arrEffects, std::vector<std::string>{Case.m_pcEffect});
        }
        EXPECT_TRUE(pLog->OnGameMessage(gEHudMessage_ItemLog, 0, 3));
        pEntity->Destroy();
        pEntity->ReleaseReference();
    }
    pScene->Destroy();
    pScene->ReleaseReference();
}

TEST_F(HudGameLog, APageModeShowsTheLogFromItsVisibleModeOn)
{
    CRecordingGameLog * pLog = MakeLog(400);
    for (TSI32 iMode = 0; iMode < 8; ++iMode)
    {
        EXPECT_FALSE(pLog->OnGameMessage(gEHudMessage_PageModeSwap, iMode, 0));
        // Under the default visible mode the log is hidden for modes 1 to 3 and shown for 0 and
        // for 4 upwards. The message returns false, unlike the log messages, which return true.
        EXPECT_EQ(pLog->IsVisible() != TSFalse, iMode == 0 || iMode >= 4) << iMode;
    }
    pLog->SetVisibleMode(gEPageMode_Dialog);
    // Mode 3 hid the log in the loop; with gEPageMode_Dialog as the visible mode it is shown.
    EXPECT_FALSE(pLog->OnGameMessage(gEHudMessage_PageModeSwap, 3, 0));
    EXPECT_TRUE(pLog->IsVisible());
}

TEST_F(HudGameLog, TheLootTextTakesTheAmountThenTheItemsLocalisedName)
{
    CEngineFileSandbox Files;
    // The first row names the columns. The item's name is found under "FO_" followed by the
    // entity's name, here FO_It_Gold.
    ASSERT_TRUE(g_MountLocSandbox(Files, g_LocIni("hud2"),
                                  "ID|English_Text|English_StageDir\r\n"
                                  "HUD2_Log_Loot|<amount> x <name> (<amount>)|\r\n"
                                  "FO_It_Gold|Gold <amount>|\r\n"));
    eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
    eCSceneAdmin * pScene = new eCSceneAdmin;
    pScene->Create();
    eCDynamicEntity * pGold = new eCDynamicEntity;
    pGold->Create();
    pGold->SetName(bCString("It_Gold"));
    eCEntityPropertySet * pItem = static_cast<eCEntityPropertySet *>(gCItem_PS::CreateObject());
    ASSERT_TRUE(pGold->AddPropertySet(pItem));
    pItem->ReleaseReference();
    CRecordingGameLog * pLog = MakeLog(400);
    // With an amount of 12 the text becomes "12 x <name> (12)" first, and only then is the name
    // put in. The other order would also replace the placeholder inside the name.
    EXPECT_TRUE(pLog->OnGameMessage(gEHudMessage_ItemLog, reinterpret_cast<std::intptr_t>(pGold), 12));
    ASSERT_EQ(pLog->GetLines().GetCount(), 1);
    // Every "<amount>" first, then the name (whose own "<amount>" stays).
    EXPECT_EQ(std::string(bCString(pLog->GetLines()[0].m_strText).GetText()), "12 x Gold <amount> (12)");
    pGold->Destroy();
    pGold->ReleaseReference();
    pScene->Destroy();
    pScene->ReleaseReference();
    // The string table belongs to a singleton and would outlive this test, while the loot line
    // test above expects the key to show as missing.
    eCLocAdmin2::Shutdown();
}

TEST_F(HudGameLog, HugeIconSizesAndMarginsDrawClampedWithoutOverflow)
{
    constexpr TSI32     iMax = std::numeric_limits<TSI32>::max();
    CRecordingGameLog * pLog = MakeLog(400);
    // Icon size plus margins no longer fits into 32 bits, so every sum the log makes from them has
    // to stop at the limit instead of wrapping to a negative value.
    pLog->SetIconSize(bCPoint(iMax, iMax));
    pLog->SetIconBorder(bCRect(iMax, iMax, iMax, iMax));
    Print(pLog, "a");
    Print(pLog, "b");
    // "a" starts at once although it is taller than the log, because the log is empty. "b" finds
    // no room and waits until "a" ends at 105000.
    EXPECT_EQ(Starts(pLog), (std::vector<TSU32>{100000, 105000})) << "a line taller than the log waits";
    Device().m_arrDraws.clear();
    PaintAt(pLog, 101000);
    // All six belong to "a": the icon, four shadows and the text. The indices 0 and 5 below rely
    // on that order.
    ASSERT_EQ(Device().m_arrDraws.size(), 6u);
    EXPECT_EQ(Device().m_arrDraws[0].m_iLeft, iMax) << "the icon's place, clamped";
    EXPECT_EQ(Device().m_arrDraws[5].m_iLeft, iMax) << "the text's place, clamped";
    EXPECT_EQ(Device().m_arrDraws[5].m_iBottom, iMax);
}
