// Arbitrary wide text (the bytes as UTF-16 units, little-endian) through
// the tutorial label's shadow, main and key-name passes, laid out by the
// text renderer with the label's token hook: no crash, no read past the
// text, and every key picture at least a line high and a line wide.
//
// The seeds (each action token, unbalanced brackets, "&&", a token of
// 2,000 characters, far wider than the label) live in
// fuzz/corpus/hud_tutorial_tokens/. The layout's time follows the text's
// length and libFuzzer's inputs grow towards the longest seed, so that seed
// stays under 4 KiB (libFuzzer's least default for the longest input).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "corekit/ts_rkunknown.h"
#include "engine/components/gui/resources/ts_guiinterfaces2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/gui/ts_textrenderer.h"
#include "engine/core/ts_inputadmin.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/hud/controls/ts_tutoriallabel2.h"
#include "game/movement/ts_movementtypes.h"

namespace
{
    // The line height is shared by the glyphs, the font and the final check on key pictures, so
    // all three must go on using this one value.
    constexpr TSI32 s_iTokenFuzzLine = 16;

    // Gives every character the same size, so the layout depends on the text alone and needs no
    // font file.
    class CTokenFuzzGlyphs : public eIGlyphProvider
    {
    public:
        TSI32 GetFontHeight() override { return s_iTokenFuzzLine; }
        // Only a space offers a break, so a long run without one reaches the renderer as a single
        // word.
        bool  IsBreakCharW(TSWChar a_Char) override { return a_Char == u' '; }
        bool  PreloadTextW(TSWChar const *, TSI32) override { return true; }
        // Accepts every unit, lone surrogates and control characters included, so no input is
        // turned away for want of a glyph.
        bool  CharToGlyphDescW(TSWChar a_Char, eSGlyph & a_Glyph) override
        {
            a_Glyph             = {};
            a_Glyph.m_iAdvanceX = 8;
            a_Glyph.m_iLeft     = a_Char;
            a_Glyph.m_iBottom   = s_iTokenFuzzLine;
            a_Glyph.m_iSheet    = -1;
            return true;
        }
        // Only the pen moves, by 8 for each glyph: three glyphs take it from 0 to 24. The sprite
        // must stay untouched here, because DrawTextW may pass a pointer that is not a real one.
        bool DrawGlyph(eCSprite *, eSGlyph const & a_Glyph, tagPOINT & a_Pen, tagRECT *, TSU32) override
        {
            a_Pen.x += a_Glyph.m_iAdvanceX;
            return true;
        }
    };

    class CTokenFuzzFont : public CRKUnknown, public eIGuiFont2
    {
    public:
        // Each cast comes before the pointer is handed out, since with two base classes the
        // interface's address can differ from the object's own. A null output pointer falls
        // through to the base class.
        TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override
        {
            if (a_ppOut && a_ID == IID_eIGuiFont2)
                return g_RKAnswerInterface(static_cast<eIGuiFont2 *>(this), a_ppOut);
            if (a_ppOut && a_ID == IID_IRKGuiFont2)
                return g_RKAnswerInterface(static_cast<IRKGuiFont2 *>(this), a_ppOut);
            return CRKUnknown::QueryInterface(a_ID, a_ppOut);
        }
        bCString        GetFontNameA() override { return bCString("token_fuzz"); }
        bCUnicodeString GetFontNameW() override { return bCString("token_fuzz").GetUnicodeText(); }
        bool            DrawTextA(eCSprite *, char const *, TSI32, tagRECT *, TSU32, TSU32, TSU32, eFGuiTextTagCallback,
                                  void *) override
        {
            return false;
        }
        // Hands the callback and its context on unchanged, which is how the label's token hook
        // gets to run inside the renderer's layout. A null sprite is replaced by a non-null
        // address that serves as a marker only.
        bool DrawTextW(eCSprite * a_pSprite, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                       TSU32 a_u32Format, TSU32 a_u32Colour, TSU32 a_u32AltColour, eFGuiTextTagCallback a_pfnTag,
                       void * a_pContext) override
        {
            // The renderer only passes the sprite on.
            eCSprite * pSprite = a_pSprite ? a_pSprite : reinterpret_cast<eCSprite *>(&m_Glyphs);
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
            // The added flag makes this a measuring call whatever format the caller gave. It uses
            // the same glyphs as drawing, so both see the same widths.
            a_iOut =
                eCTextRenderer::CalcTextRectW(&m_Glyphs, a_pText, a_iLength, a_pRect,
                                              a_u32Format | eCTextRenderer::eEFormat_CalcRect, a_pfnTag, a_pContext);
            return true;
        }
        bool CalcFontHeight(TSI32 & a_iOut, TSU32) override
        {
            a_iOut = s_iTokenFuzzLine;
            return true;
        }
        bool CalcCharWidth(TSI32 & a_iOut, TSU32) override
        {
            // Must equal the advance in CharToGlyphDescW, or measured and drawn widths would
            // disagree.
            a_iOut = 8;
            return true;
        }
        bool Analyze(TSWChar const *, void *& a_pAnalysis) override
        {
            a_pAnalysis = nullptr;
            return false;
        }
        CTokenFuzzGlyphs m_Glyphs;
    };

    // Text and key pictures share one font, which is why a single line height can be checked for
    // both.
    class CTokenFuzzLabel : public gCTutorialLabel2
    {
    public:
        CTokenFuzzFont * m_pFont = nullptr;

    protected:
        IRKGuiFont2 * GetLabelFont() const override { return m_pFont; }
        IRKGuiFont2 * GetTokenFont() const override { return m_pFont; }
    };

    struct STokenFuzz
    {
        STokenFuzz()
        {
            g_PrepareFuzzScene();
            Module.SetGuiDevice(&Device);
            // The font is a member, not a heap object of its own. This extra reference is kept so
            // that paired AddRef and Release calls elsewhere never drop the last one.
            Font.AddRef();
            if (eCInputAdmin * pInput = eCInputAdmin::GetInstance())
            {
                // Two actions get a binding before any text is drawn, one of them on a mouse
                // button.
                pInput->AddKeyAction(0x12, gEActionKey_Inventory, 0);
                pInput->AddKeyAction(eEScanCode_MouseLeft, gEActionKey_PrimaryAction, 0);
            }
            pLabel          = new CTokenFuzzLabel;
            pLabel->m_pFont = &Font;
            pLabel->PostInitializeProperties();
            // Every input draws through this one label, so a failed setup stops the run at once.
            if (!pLabel->Create(bCString("label"), bCPoint(0, 0), static_cast<IRKGuiWnd2 *>(nullptr)))
                std::abort();
        }
        eCGuiModule2      Module;
        eCGuiDevice2      Device;
        CTokenFuzzFont    Font;
        CTokenFuzzLabel * pLabel = nullptr;
    };
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    // Built on the first input and never deleted, so the label and its bindings carry over from
    // one input to the next.
    static STokenFuzz * const s_pFuzz = new STokenFuzz;
    std::vector<TSWChar>      arrText;
    arrText.reserve(a_Size / 2 + 1);
    // An odd last byte is left out: 5 bytes give two units.
    for (std::size_t i = 0; i + 1 < a_Size; i += 2)
    {
        // The low byte comes first: 0x3D, 0x04 becomes 0x043D.
        TSWChar const Char = static_cast<TSWChar>(a_pData[i] | (a_pData[i + 1] << 8));
        if (Char == 0)
            break;
        arrText.push_back(Char);
    }
    // The string is built from a bare pointer, so it needs this terminator. An input of no bytes
    // becomes an empty text.
    arrText.push_back(0);
    s_pFuzz->pLabel->SetText(bCUnicodeString(arrText.data()));
    for (bool const bSingleLine : {false, true})
    {
        s_pFuzz->pLabel->SetSingleline(bSingleLine ? TSTrue : TSFalse);
        // Holds 80 glyphs across and 12 full lines down, so longer texts run past its edges.
        tagRECT const Rect{0, 0, 640, 200};
        s_pFuzz->pLabel->DrawShadow(&s_pFuzz->Device, Rect);
        // The key-name pass runs only when the main pass returns more than zero. The check below
        // runs either way, and an empty list passes it.
        if (s_pFuzz->pLabel->DrawMainText(&s_pFuzz->Device, Rect) > 0)
            s_pFuzz->pLabel->DrawTokenTags(&s_pFuzz->Device, Rect);
        for (gCTutorialLabel2::TokenRect const & Token : s_pFuzz->pLabel->GetTokenRects())
            if (Token.m_iRight - Token.m_iLeft < s_iTokenFuzzLine || Token.m_iBottom - Token.m_iTop != s_iTokenFuzzLine)
                std::abort();
    }
    return 0;
}
