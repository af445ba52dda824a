// The tutorial label: its properties and defaults, the cross-fade from one
// event text to the next, the shadow passes, and the key tokens measured
// and placed by the text renderer (with a monospace test font) as key
// pictures with the bound key's name.

#include "tests/game/hud/ts_hudfixture.h"

#include <algorithm>

#include "corekit/ts_rkunknown.h"
#include "engine/components/gui/resources/ts_guiinterfaces2.h"
#include "engine/components/gui/ts_textrenderer.h"
#include "engine/core/ts_inputadmin.h"
#include "game/hud/controls/ts_tutoriallabel2.h"
#include "game/input/ts_actionadmin.h"

namespace
{
    // The tests bind this code to gEActionKey_Inventory through AddKeyAction, in the place where
    // eEScanCode_MouseLeft goes for the mouse button.
    constexpr TSU32 s_u32LabelKeyE = 0x12;

    // Every character 8 pixels wide, lines of the font's height.
    class CLabelGlyphs : public eIGlyphProvider
    {
    public:
        explicit CLabelGlyphs(TSI32 a_iHeight) : m_iHeight(a_iHeight) {}
        TSI32 GetFontHeight() override { return m_iHeight; }
        bool  IsBreakCharW(TSWChar a_Char) override { return a_Char == u' '; }
        bool  PreloadTextW(TSWChar const *, TSI32) override { return true; }
        // Answers for any character at all, so no text a test gives can fail for want of a glyph.
        bool  CharToGlyphDescW(TSWChar a_Char, eSGlyph & a_Glyph) override
        {
            a_Glyph             = {};
            a_Glyph.m_iAdvanceX = 8;
            // m_iLeft carries the character code instead of an offset: DrawGlyph gets only the
            // description and reads the character back from here to record it.
            a_Glyph.m_iLeft     = a_Char;
            a_Glyph.m_iBottom   = m_iHeight;
            a_Glyph.m_iSheet    = -1;
            return true;
        }
        // Puts nothing on the sprite. It notes the character and moves the pen by the advance, so
        // the next glyph starts 8 pixels further on.
        bool DrawGlyph(eCSprite *, eSGlyph const & a_Glyph, tagPOINT & a_Pen, tagRECT *, TSU32) override
        {
            m_strDrawn.push_back(static_cast<char16_t>(a_Glyph.m_iLeft));
            a_Pen.x += a_Glyph.m_iAdvanceX;
            return true;
        }
        TSI32          m_iHeight;
        // Grows over all draws with this font. Draw() does not empty it, so a test that counts
        // characters must clear it first.
        std::u16string m_strDrawn;
    };

    // One text the font was asked to draw.
    struct SLabelDraw
    {
        std::u16string m_strText;
        TSI32          m_iLeft, m_iTop;
        TSU32          m_u32Colour;
        TSU32          m_u32Format;
        bool           m_bHook;
    };

    // A font of the engine's kind laid out by the text renderer.
    class CLabelTestFont : public CRKUnknown, public eIGuiFont2
    {
    public:
        explicit CLabelTestFont(TSI32 a_iHeight) : m_Glyphs(a_iHeight) {}
        // The font has two bases, so the cast picks the sub-object that belongs to the ID asked
        // for; the plain address of the font need not be the right one for either interface.
        TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override
        {
            if (a_ppOut && a_ID == IID_eIGuiFont2)
                return g_RKAnswerInterface(static_cast<eIGuiFont2 *>(this), a_ppOut);
            if (a_ppOut && a_ID == IID_IRKGuiFont2)
                return g_RKAnswerInterface(static_cast<IRKGuiFont2 *>(this), a_ppOut);
            return CRKUnknown::QueryInterface(a_ID, a_ppOut);
        }
        bCString        GetFontNameA() override { return bCString("label_test"); }
        bCUnicodeString GetFontNameW() override { return bCString("label_test").GetUnicodeText(); }
        // Narrow text is refused and leaves no entry in m_arrDraws, so only what comes through
        // DrawTextW counts as drawn.
        bool            DrawTextA(eCSprite *, char const *, TSI32, tagRECT *, TSU32, TSU32, TSU32, eFGuiTextTagCallback,
                                  void *) override
        {
            return false;
        }
        bool DrawTextW(eCSprite * a_pSprite, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                       TSU32 a_u32Format, TSU32 a_u32Colour, TSU32 a_u32AltColour, eFGuiTextTagCallback a_pfnTag,
                       void * a_pContext) override
        {
            // Recorded before the renderer runs, so left and top are those of the rectangle as the
            // caller gave it. The text is copied up to its terminating zero, whatever a_iLength
            // says.
            m_arrDraws.push_back({std::u16string(reinterpret_cast<char16_t const *>(a_pText)), a_pRect->left,
                                  a_pRect->top, a_u32Colour, a_u32Format, a_pfnTag != nullptr});
            // The renderer only passes the sprite on.
            eCSprite * pSprite = a_pSprite ? a_pSprite : reinterpret_cast<eCSprite *>(&m_Glyphs);
            // The pointer made from m_Glyphs is no sprite and must never be dereferenced;
            // DrawGlyph takes its sprite unnamed and cannot touch it.
            eCTextRenderer::DrawTextW(&m_Glyphs, pSprite, a_pText, a_iLength, a_pRect, a_u32Format, a_u32Colour,
                                      a_u32AltColour, a_pfnTag, a_pContext);
            return true;
        }
        bool CalcTextRectA(char const *, TSI32, tagRECT *, TSU32, TSI32 &, eFGuiTextTagCallback, void *) override
        {
            return false;
        }
        bool CalcTextRectW(TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format,
                           TSI32 & a_iOut, eFGuiTextTagCallback a_pfnTag, void * a_pContext) override
        {
            // Measuring uses the same glyphs as drawing, so both see 8 pixels a character and the
            // same line height. The added flag asks the renderer for the size only.
            a_iOut =
                eCTextRenderer::CalcTextRectW(&m_Glyphs, a_pText, a_iLength, a_pRect,
                                              a_u32Format | eCTextRenderer::eEFormat_CalcRect, a_pfnTag, a_pContext);
            return true;
        }
        bool CalcFontHeight(TSI32 & a_iOut, TSU32) override
        {
            a_iOut = m_Glyphs.m_iHeight;
            return true;
        }
        bool CalcCharWidth(TSI32 & a_iOut, TSU32) override
        {
            // Must stay equal to m_iAdvanceX in CharToGlyphDescW, or widths worked out from this
            // value would disagree with the text as laid out.
            a_iOut = 8;
            return true;
        }
        bool Analyze(TSWChar const *, void *& a_pAnalysis) override
        {
            // Set to null before answering false, so that a caller who looks at the pointer anyway
            // finds no stray value.
            a_pAnalysis = nullptr;
            return false;
        }

        CLabelGlyphs            m_Glyphs;
        std::vector<SLabelDraw> m_arrDraws;
    };

    TSF32 & LabelFrameSeconds()
    {
        // The value sits in a static because LabelFrameSource is handed over as a plain function
        // and has no object to read it from.
        static TSF32 s_fSeconds = 0.0f;
        return s_fSeconds;
    }
    TSF32 LabelFrameSource()
    {
        return LabelFrameSeconds();
    }

    // The label with the event text and fonts a test gives.
    class CTestTutorialLabel : public gCTutorialLabel2
    {
    public:
        // Read through QueryEventText, so a change made here reaches the label with its next draw
        // message and not at once.
        bCUnicodeString  m_strEvent;
        CLabelTestFont * m_pFont      = nullptr;
        CLabelTestFont * m_pTokenFont = nullptr;

    protected:
        // These three overrides replace the label's own lookups. The last test makes a plain
        // gCTutorialLabel2 to run without them.
        bCUnicodeString QueryEventText() const override { return m_strEvent; }
        // Hands out the bare pointer without adding a reference; the fixture's reference keeps the
        // font alive as long as the label may ask for it.
        IRKGuiFont2 *   GetLabelFont() const override { return m_pFont; }
        IRKGuiFont2 *   GetTokenFont() const override { return m_pTokenFont; }
    };

    bCUnicodeString LabelText(char const * a_pcText)
    {
        return bCString(a_pcText).GetUnicodeText();
    }
    std::u16string LabelU16(char const * a_pcText)
    {
        std::string const strText(a_pcText);
        // Widens each char by itself, which is right for plain ASCII only; the expected texts must
        // stay within it.
        return std::u16string(strText.begin(), strText.end());
    }
} // namespace

// Gives each test two fonts of different height, 16 for the text and 10 for the key names, a frame
// time it can set and an input admin for bindings. The heights differ so that a picture measured
// with the wrong font misses the 16 the tests expect.
class HudTutorialLabel : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        m_pFont      = g_RKNewObject<CLabelTestFont>(16);
        m_pTokenFont = g_RKNewObject<CLabelTestFont>(10);
        // The fixture holds one reference of its own to each font, given back by the Release calls
        // in TearDown.
        m_pFont->AddRef();
        m_pTokenFont->AddRef();
        // The static outlives a test, so the time left by the test before must be cleared.
        LabelFrameSeconds() = 0.0f;
        gCTutorialLabel2::SetFrameTimeSource(&LabelFrameSource);
        // No label is handed this object. A binding added to it shows up in the static lookups of
        // gCActionAdmin, which the tests compare with the label's tokens.
        m_pInput = new eCInputAdmin;
    }
    void TearDown() override
    {
        // The source is a static setting of the label class and would otherwise stay in force
        // after this fixture is gone.
        gCTutorialLabel2::SetFrameTimeSource(nullptr);
        m_pInput->ReleaseReference();
        HudFixture::TearDown();
        // Released last: the labels hold bare pointers to the fonts, so the base fixture's
        // tear-down has to come first.
        m_pFont->Release();
        m_pTokenFont->Release();
    }
    CTestTutorialLabel * MakeLabel()
    {
        auto * pLabel = MakeLive<CTestTutorialLabel>();
        pLabel->PostInitializeProperties();
        pLabel->m_pFont      = m_pFont;
        pLabel->m_pTokenFont = m_pTokenFont;
        pLabel->SetSize(bCPoint(400, 40));
        return pLabel;
    }
    // One draw of the label as the GUI module asks for it.
    void Draw(CTestTutorialLabel * a_pLabel, TSF32 a_fFrameSeconds = 0.0f)
    {
        // Set before the message goes out, because the label asks the source for the frame time
        // while it handles the message. The default of 0 lets a test draw again without moving the
        // fade.
        LabelFrameSeconds() = a_fFrameSeconds;
        // Both lists are emptied here, so after the call they hold this draw alone.
        m_pFont->m_arrDraws.clear();
        m_pTokenFont->m_arrDraws.clear();
        TSU32 u32Record = 0;
        // Message 43 is WM_DRAWITEM. The last parameter must not be 0, since the label draws
        // nothing without a record.
        EXPECT_EQ(a_pLabel->MsgProcW(a_pLabel->GetHandle(), 43, 0, reinterpret_cast<LPARAM>(&u32Record)), 0);
    }
    // The main passes of the last draw: text and alpha.
    std::vector<std::string> MainPasses() const
    {
        std::vector<std::string> arrPasses;
        // Shadows are black, so their lower 24 bits are 0 and they drop out, while the text colour
        // 227, 214, 182 stays. An entry joins the text and the top byte of the colour: a colour
        // with alpha 127 gives "Old words@127".
        for (SLabelDraw const & Drawn : m_pFont->m_arrDraws)
            if ((Drawn.m_u32Colour & 0x00FFFFFFu) != 0)
                arrPasses.push_back(std::string(Drawn.m_strText.begin(), Drawn.m_strText.end()) + "@" +
                                    std::to_string(Drawn.m_u32Colour >> 24));
        return arrPasses;
    }

    CLabelTestFont * m_pFont      = nullptr;
    CLabelTestFont * m_pTokenFont = nullptr;
    eCInputAdmin *   m_pInput     = nullptr;
};

TEST_F(HudTutorialLabel, PropertiesAndDefaults)
{
    ExpectPropertyTable(gCTutorialLabel2::GetThisType(),
                        {{"Transparency", "Appearance", "char", bEPropertyType_Default, {}},
                         {"FontColorToken", "Font", "bCByteAlphaColor", bEPropertyType_Default, {}},
                         {"FontToken", "Font", "bCString", bEPropertyType_Default, {}},
                         {"VisibleMode",
                          "Appearance",
                          "bTPropertyContainer<enum gEPageMode>",
                          bEPropertyType_Default,
                          {"gEPageMode_UserMin", "gEPageMode_UserSlots", "gEPageMode_UserMax", "gEPageMode_None"}}});
    auto * pLabel = MakeLabel();
    EXPECT_EQ(pLabel->GetTransparency(), 255);
    EXPECT_EQ(pLabel->GetFontColorToken(), bCByteAlphaColor(64, 64, 64, 255));
    EXPECT_EQ(pLabel->GetFontColorNormal(), bCByteAlphaColor(227, 214, 182, 255));
    EXPECT_EQ(std::string(pLabel->GetFont().GetText()), "fnt_large");
    EXPECT_EQ(std::string(pLabel->GetFontToken().GetText()), "fnt_medium");
    EXPECT_EQ(static_cast<gEPageMode>(pLabel->GetVisibleMode()), gEPageMode_UserMin);
    // 1.0 means no fade is running, so a fresh label is ready to take its first text at the first
    // draw.
    EXPECT_EQ(pLabel->GetFade(), 1.0f);

    struct SCase
    {
        TSI32 m_iMode;
        bool  m_bVisible;
    };
    // By the names of g_GetPageModeName, 1, 2 and 3 are Panorama, CutScene and Dialog, where the
    // label hides. With the default VisibleMode, UserMin (4), it shows at 4, 5 and 7, and also at
    // 0, None.
    for (SCase const Case : {SCase{0, true}, SCase{1, false}, SCase{2, false}, SCase{3, false}, SCase{4, true},
                             SCase{5, true}, SCase{7, true}})
    {
        // The answer is false although the label acts on the message and changes its visibility.
        EXPECT_FALSE(pLabel->OnGameMessage(gEHudMessage_PageModeSwap, Case.m_iMode, 7));
        EXPECT_EQ(pLabel->IsVisible() != TSFalse, Case.m_bVisible) << Case.m_iMode;
    }
}

TEST_F(HudTutorialLabel, ANewTextCrossFadesOverOneSecondOfDrawnFrames)
{
    auto * pLabel      = MakeLabel();
    pLabel->m_strEvent = LabelText("Old words");
    // Taking the text sets the fade to 0, and a frame of 0 seconds leaves it there, so there is
    // nothing to see yet.
    Draw(pLabel);
    EXPECT_TRUE(MainPasses().empty()) << "the draw that takes the first text draws nothing";
    // Half a second brings the fade to 0.5, and 255 * 0.5 = 127.5 is cut to 127.
    Draw(pLabel, 0.5f);
    EXPECT_EQ(MainPasses(), (std::vector<std::string>{"Old words@127"}));
    // The second half second completes the fade; the draw after it adds no time and must still
    // show the text at full alpha.
    Draw(pLabel, 0.5f);
    Draw(pLabel);
    EXPECT_EQ(MainPasses(), (std::vector<std::string>{"Old words@255"}));

    // A change of letter case only is no new text.
    pLabel->m_strEvent = LabelText("OLD WORDS");
    Draw(pLabel);
    // Had the text counted as new, the fade would have gone back to 0 in this draw of 0 seconds.
    EXPECT_EQ(pLabel->GetFade(), 1.0f);

    pLabel->m_strEvent = LabelText("New words");
    // The new text is taken at fade 0. MainPasses would list a pass at alpha 0 as "New words@0",
    // so its absence shows that an invisible text is not drawn at all.
    Draw(pLabel);
    EXPECT_EQ(MainPasses(), (std::vector<std::string>{"Old words@255"}));
    // A text that comes while a fade runs waits for its end.
    pLabel->m_strEvent = LabelText("Newest words");
    Draw(pLabel, 0.5f);
    // The old text gets what the new one leaves: 255 - 127 = 128, so the two alphas always add up
    // to 255 here. The old text is drawn first and lies below.
    EXPECT_EQ(MainPasses(), (std::vector<std::string>{"Old words@128", "New words@127"}));
    EXPECT_EQ(pLabel->GetCurrentText(), LabelText("New words"));
    // 0.5 + 0.75 is more than 1, but the fade stops at 1.0: the alpha is 255 and the old text is
    // gone.
    Draw(pLabel, 0.75f);
    EXPECT_EQ(MainPasses(), (std::vector<std::string>{"New words@255"}));
    // By now the waiting text has been taken and the one just faded in has become the previous
    // text.
    Draw(pLabel);
    EXPECT_EQ(pLabel->GetCurrentText(), LabelText("Newest words"));
    EXPECT_EQ(pLabel->GetPreviousText(), LabelText("New words"));
    // Without a draw record nothing is drawn, but the fade goes on.
    m_pFont->m_arrDraws.clear();
    // The message is sent by hand because Draw always passes a record. The new fade had started at
    // 0, so a quarter of a second brings it to 0.25.
    LabelFrameSeconds() = 0.25f;
    pLabel->MsgProcW(pLabel->GetHandle(), 43, 0, 0);
    EXPECT_TRUE(m_pFont->m_arrDraws.empty());
    EXPECT_EQ(pLabel->GetFade(), 0.25f);
}

TEST_F(HudTutorialLabel, TheShadowLiesAroundTheTextInBlackAtTheLabelsAlpha)
{
    auto * pLabel      = MakeLabel();
    pLabel->m_strEvent = LabelText("Shadowed");
    Draw(pLabel);
    // A whole second ends the fade, so only one text is left to draw: four shadow passes and the
    // main pass make the five entries checked next.
    Draw(pLabel, 1.0f);
    ASSERT_EQ(m_pFont->m_arrDraws.size(), 5u);
    // The main pass comes last, so that the text lies on top of its shadows.
    SLabelDraw const & Main = m_pFont->m_arrDraws[4];
    struct SOffset
    {
        TSI32 m_iX, m_iY;
    };
    SOffset const arrOffsets[] = {{-1, 0}, {0, -1}, {1, 1}, {2, 2}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        SLabelDraw const & Shadow = m_pFont->m_arrDraws[i];
        EXPECT_EQ(Shadow.m_iLeft - Main.m_iLeft, arrOffsets[i].m_iX) << i;
        EXPECT_EQ(Shadow.m_iTop - Main.m_iTop, arrOffsets[i].m_iY) << i;
        // The top byte is the label's alpha, 255 here; the other three are black.
        EXPECT_EQ(Shadow.m_u32Colour, 0xFF000000u) << i;
        // The shadow passes need the tag callback and the same format as the main pass, so that a
        // key token takes up the same room in all of them.
        EXPECT_TRUE(Shadow.m_bHook);
        EXPECT_EQ(Shadow.m_u32Format, Main.m_u32Format);
    }
    EXPECT_EQ(Main.m_u32Colour, bCByteAlphaColor(227, 214, 182, 255).GetColor_ARGB_8888());
    // Read as Win32 DrawText flags, 0x10 is DT_WORDBREAK and 0x20 is DT_SINGLELINE: the first must
    // be set and the second clear.
    EXPECT_EQ(Main.m_u32Format & 0x30u, 0x10u) << "several lines break at words";
}

TEST_F(HudTutorialLabel, KeyTokensBecomeKeyPicturesWithTheBoundKeysName)
{
    m_pInput->AddKeyAction(eEScanCode_MouseLeft, gEActionKey_PrimaryAction, 0);
    m_pInput->AddKeyAction(s_u32LabelKeyE, gEActionKey_Inventory, 0);
    bCUnicodeString const strKeyE = gCActionAdmin::GetActionKeyTag(gEActionKey_Inventory, 0);
    // With an empty name the expected width would fall back to 16 and the Inventory case would no
    // longer tell a named key from an unnamed one.
    ASSERT_FALSE(strKeyE.IsEmpty());
    ASSERT_TRUE(gCActionAdmin::GetActionKeyTag(gEActionKey_PrimaryAction, 0).IsEmpty()) << "a mouse button";
    EXPECT_STREQ(gCActionAdmin::GetActionKeyImage(gEActionKey_PrimaryAction, 0), "img_sc_mouseleft");
    // A picture is as wide as the name plus 6 pixels, but at least 16, the line height. One
    // character gives 8 + 6 = 14 and so 16; two give 22.
    TSI32 const iKeyWidth = std::max<TSI32>(16, 8 * static_cast<TSI32>(strKeyE.GetLength()) + 6);

    struct SCase
    {
        char const *             m_pcText;
        std::vector<TSI32>       m_arrWidths; // of the key pictures, in order
        std::vector<std::string> m_arrNames;  // written on them
        char const *             m_pcDrawn;   // characters the font drew in the main pass
    };
    // A token leaves the text whole, so the spaces on both sides of <PrimaryAction> remain: "Press
    // now". An unknown action still gets a square without a name, a "<" that is never closed stays
    // text, and "&&" is drawn as one "&".
    SCase const arrCases[] = {
        {"Press <PrimaryAction> now", {16}, {""}, "Press  now"},
        {"Press <primaryaction>", {16}, {""}, "Press "},
        {"Open <Inventory>!", {iKeyWidth}, {bCString(strKeyE).GetText()}, "Open !"},
        {"<NoSuchAction> here", {16}, {""}, " here"},
        {"Less < than", {}, {}, "Less < than"},
        // The token runs to the first ">": its name is no action.
        {"a&&b <Inventory<PrimaryAction>", {16}, {""}, "a&b "},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcText);
        // A new label for each case, so no text of the case before is still there to fade out and
        // be drawn as well.
        auto * pLabel      = MakeLabel();
        pLabel->m_strEvent = LabelText(Case.m_pcText);
        Draw(pLabel);
        // The characters are cleared between the two draws, so that only those of the second, at
        // full alpha, are counted.
        m_pFont->m_Glyphs.m_strDrawn.clear();
        Draw(pLabel, 1.0f);
        std::vector<TSI32>       arrWidths;
        std::vector<std::string> arrNames;
        for (gCTutorialLabel2::TokenRect const & Token : pLabel->GetTokenRects())
        {
            arrWidths.push_back(Token.m_iRight - Token.m_iLeft);
            EXPECT_EQ(Token.m_iBottom - Token.m_iTop, 16) << "a line high";
            arrNames.push_back(bCString(Token.m_strKeyName).GetText());
        }
        EXPECT_EQ(arrWidths, Case.m_arrWidths);
        EXPECT_EQ(arrNames, Case.m_arrNames);
        // Four shadow passes and the main pass each draw the same characters.
        std::u16string const strOnce = LabelU16(Case.m_pcDrawn);
        // "Press  now" has 10 characters, so 50 are expected; the last 10, from index 40, are
        // those of the main pass.
        EXPECT_EQ(m_pFont->m_Glyphs.m_strDrawn.size(), 5 * strOnce.size());
        EXPECT_EQ(m_pFont->m_Glyphs.m_strDrawn.substr(4 * strOnce.size()), strOnce);
        // The names in the token font, centred on their pictures; a mouse
        // button's picture (an empty name) gets none.
        std::vector<gCTutorialLabel2::TokenRect> arrNamed;
        for (gCTutorialLabel2::TokenRect const & Token : pLabel->GetTokenRects())
            if (!Token.m_strKeyName.IsEmpty())
                arrNamed.push_back(Token);
        // Stops the case on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(m_pTokenFont->m_arrDraws.size(), arrNamed.size());
        for (std::size_t i = 0; i < arrNamed.size(); ++i)
        {
            SLabelDraw const & Written = m_pTokenFont->m_arrDraws[i];
            EXPECT_EQ(std::string(Written.m_strText.begin(), Written.m_strText.end()),
                      bCString(arrNamed[i].m_strKeyName).GetText());
            // 0x25 is 0x20 + 0x04 + 0x01, in Win32 terms one line, centred both ways. The text
            // gets the rectangle of the whole picture and the format does the centring, which is
            // why the left edges are equal.
            EXPECT_EQ(Written.m_u32Format, 0x25u);
            // The default FontColorToken: 64 is 0x40, at alpha 255.
            EXPECT_EQ(Written.m_u32Colour, 0xFF404040u);
            EXPECT_EQ(Written.m_iLeft, arrNamed[i].m_iLeft);
        }
    }
}

TEST_F(HudTutorialLabel, ATokenFollowsARebindingAtTheNextDraw)
{
    auto * pLabel      = MakeLabel();
    pLabel->m_strEvent = LabelText("Use <Inventory>");
    Draw(pLabel);
    // With no key bound the token still takes its place as a picture; only its name is empty.
    Draw(pLabel, 1.0f);
    ASSERT_EQ(pLabel->GetTokenRects().size(), 1u);
    EXPECT_TRUE(pLabel->GetTokenRects()[0].m_strKeyName.IsEmpty()) << "unbound";
    m_pInput->AddKeyAction(s_u32LabelKeyE, gEActionKey_Inventory, 0);
    // The event text is the same, so no new fade starts. The name changes because a draw looks the
    // binding up again instead of keeping the one found earlier.
    Draw(pLabel);
    ASSERT_EQ(pLabel->GetTokenRects().size(), 1u);
    EXPECT_EQ(pLabel->GetTokenRects()[0].m_strKeyName, gCActionAdmin::GetActionKeyTag(gEActionKey_Inventory, 0));
    // The destroy message frees the list.
    EXPECT_EQ(pLabel->MsgProcW(pLabel->GetHandle(), 2, 0, 0), 0);
    EXPECT_TRUE(pLabel->GetTokenRects().empty());
}

TEST_F(HudTutorialLabel, LongAndBrokenTokensStayTextOrSquaresAndNeverReadPastTheText)
{
    // A name of 600 characters tries the limit of whatever holds a token's name. Behind it come
    // three "<" without a ">" and a single "&" as the very last character, where a look at the
    // next one would leave the text.
    std::string strLong = "x <";
    strLong.append(600, 'Q');
    strLong += "> y <<< &";
    auto * pLabel      = MakeLabel();
    pLabel->m_strEvent = LabelText(strLong.c_str());
    Draw(pLabel);
    Draw(pLabel, 1.0f);
    // Only the long token is closed by a ">", so it alone gives a picture, a square of 16 since no
    // action has that name.
    ASSERT_EQ(pLabel->GetTokenRects().size(), 1u);
    EXPECT_EQ(pLabel->GetTokenRects()[0].m_iRight - pLabel->GetTokenRects()[0].m_iLeft, 16);
}

TEST_F(HudTutorialLabel, WithoutATutorialAdminTheLabelShowsNoText)
{
    // The plain class, without the test's text and fonts, so QueryEventText runs as the label
    // itself has it.
    auto * pLabel = MakeLive<gCTutorialLabel2>();
    pLabel->PostInitializeProperties();
    TSU32 u32Record = 0;
    pLabel->MsgProcW(pLabel->GetHandle(), 43, 0, reinterpret_cast<LPARAM>(&u32Record));
    EXPECT_TRUE(pLabel->GetCurrentText().IsEmpty());
    // An empty text is no change from the empty current text, so no fade starts.
    EXPECT_EQ(pLabel->GetFade(), 1.0f);
}
