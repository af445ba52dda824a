// The tutorial label draws its text five times (four shadow passes and the
// main pass), laid out by the text renderer with the token hook, then the
// names of the bound keys on their pictures.
//
// BM_TutorialLabel_DrawTokens: a 200-character text with four action
// tokens (two bound to keyboard keys, one to a mouse button, one unbound)
// through the label's shadow, main and key-name passes.
//
// BM_Baseline_DrawTextFiveTimes: the same text drawn five times by the GUI
// device's plain text drawing, without the hook, in the same font.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/game/ts_benchgameenv.h"
#include "corekit/ts_rkunknown.h"
#include "engine/components/gui/resources/ts_guiinterfaces2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/gui/ts_textrenderer.h"
#include "engine/core/ts_inputadmin.h"
#include "game/hud/controls/ts_tutoriallabel2.h"
#include "game/movement/ts_movementtypes.h"

namespace
{
    // Every character 8 pixels wide, 16 high; glyphs cost what a renderer
    // without sheets costs.
    class CLabelBenchGlyphs : public eIGlyphProvider
    {
    public:
        TSI32 GetFontHeight() override { return 16; }
        bool  IsBreakCharW(TSWChar a_Char) override { return a_Char == u' '; }
        bool  PreloadTextW(TSWChar const *, TSI32) override { return true; }
        bool  CharToGlyphDescW(TSWChar a_Char, eSGlyph & a_Glyph) override
        {
            a_Glyph             = {};
            a_Glyph.m_iAdvanceX = 8;
            a_Glyph.m_iLeft     = a_Char;
            a_Glyph.m_iBottom   = 16;
            a_Glyph.m_iSheet    = -1;
            return true;
        }
        bool DrawGlyph(eCSprite *, eSGlyph const & a_Glyph, tagPOINT & a_Pen, tagRECT *, TSU32 a_u32Color) override
        {
            m_u32Sum += static_cast<TSU32>(a_Glyph.m_iLeft) ^ a_u32Color;
            a_Pen.x += a_Glyph.m_iAdvanceX;
            return true;
        }
        TSU32 m_u32Sum = 0;
    };

    class CLabelBenchFont : public CRKUnknown, public eIGuiFont2
    {
    public:
        TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override
        {
            if (a_ppOut && a_ID == IID_eIGuiFont2)
                return g_RKAnswerInterface(static_cast<eIGuiFont2 *>(this), a_ppOut);
            if (a_ppOut && a_ID == IID_IRKGuiFont2)
                return g_RKAnswerInterface(static_cast<IRKGuiFont2 *>(this), a_ppOut);
            return CRKUnknown::QueryInterface(a_ID, a_ppOut);
        }
        bCString        GetFontNameA() override { return bCString("label_bench"); }
        bCUnicodeString GetFontNameW() override { return bCString("label_bench").GetUnicodeText(); }
        bool            DrawTextA(eCSprite *, char const *, TSI32, tagRECT *, TSU32, TSU32, TSU32, eFGuiTextTagCallback,
                                  void *) override
        {
            return false;
        }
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
            a_iOut =
                eCTextRenderer::CalcTextRectW(&m_Glyphs, a_pText, a_iLength, a_pRect,
                                              a_u32Format | eCTextRenderer::eEFormat_CalcRect, a_pfnTag, a_pContext);
            return true;
        }
        bool CalcFontHeight(TSI32 & a_iOut, TSU32) override
        {
            a_iOut = 16;
            return true;
        }
        bool CalcCharWidth(TSI32 & a_iOut, TSU32) override
        {
            a_iOut = 8;
            return true;
        }
        bool Analyze(TSWChar const *, void *& a_pAnalysis) override
        {
            a_pAnalysis = nullptr;
            return false;
        }
        CLabelBenchGlyphs m_Glyphs;
    };

    class CBenchTutorialLabel : public gCTutorialLabel2
    {
    public:
        CLabelBenchFont * m_pFont = nullptr;

    protected:
        IRKGuiFont2 * GetLabelFont() const override { return m_pFont; }
        IRKGuiFont2 * GetTokenFont() const override { return m_pFont; }
    };

    // 200 characters with four tokens.
    bCUnicodeString LabelBenchText()
    {
        std::string strText = "Press <PrimaryAction> to strike, <Inventory> to open your pack, <QuickUse3> to drink "
                              "and <NoSuchAction> for nothing at all; the rest of this line is plain words.";
        while (strText.size() < 200)
            strText += " more";
        strText.resize(200);
        return bCString(strText.c_str()).GetUnicodeText();
    }

    struct SLabelBench
    {
        SLabelBench()
        {
            g_BenchGameEnvironment();
            // The label draws on the device of the GUI module the process
            // has (another benchmark of the run may have made it through the
            // engine's components), or of one made for it.
            if (!eCGuiModule2::GetInstance())
                pModule = std::make_unique<eCGuiModule2>();
            pPreviousDevice = eCGuiModule2::GetDevice();
            eCGuiModule2::GetInstance()->SetGuiDevice(&Device);
            Font.AddRef();
            if (eCInputAdmin * pInput = eCInputAdmin::GetInstance())
            {
                pInput->AddKeyAction(0x12, gEActionKey_Inventory, 0);
                pInput->AddKeyAction(0x04, static_cast<TSU32>(gEActionKey_QuickUse0 + 3), 0);
                pInput->AddKeyAction(eEScanCode_MouseLeft, gEActionKey_PrimaryAction, 0);
            }
            Label.m_pFont = &Font;
            Label.PostInitializeProperties();
            // The text lives in the label's window.
            if (!Label.Create(bCString("label"), bCPoint(0, 0), static_cast<IRKGuiWnd2 *>(nullptr)))
                std::abort();
            Label.SetText(LabelBenchText());
            if (Label.GetText().GetLength() != 200)
                std::abort();
        }
        ~SLabelBench() { eCGuiModule2::GetInstance()->SetGuiDevice(pPreviousDevice); }
        std::unique_ptr<eCGuiModule2> pModule;
        eCGuiDevice2 *                pPreviousDevice = nullptr;
        eCGuiDevice2                  Device;
        CLabelBenchFont               Font;
        CBenchTutorialLabel           Label;
        tagRECT                       Rect{0, 0, 1200, 200};
    };
} // namespace

static void BM_TutorialLabel_DrawTokens(benchmark::State & a_State)
{
    SLabelBench Bench;
    for (auto _ : a_State)
    {
        Bench.Label.DrawShadow(&Bench.Device, Bench.Rect);
        if (Bench.Label.DrawMainText(&Bench.Device, Bench.Rect) > 0)
            Bench.Label.DrawTokenTags(&Bench.Device, Bench.Rect);
    }
    benchmark::DoNotOptimize(Bench.Font.m_Glyphs.m_u32Sum);
    if (Bench.Label.GetTokenRects().size() != 4)
        a_State.SkipWithError("the four tokens were not drawn");
}
BENCHMARK(BM_TutorialLabel_DrawTokens);

static void BM_Baseline_DrawTextFiveTimes(benchmark::State & a_State)
{
    SLabelBench           Bench;
    bCUnicodeString const strText = LabelBenchText();
    for (auto _ : a_State)
        for (int i = 0; i < 5; ++i)
        {
            tagRECT Rect = Bench.Rect;
            Bench.Device.DrawTextW(&Bench.Font, strText.GetText(), -1, &Rect, 0xFFFFFFFF, 0xFFFFFFFF, 0x10, 0, nullptr,
                                   nullptr);
        }
    benchmark::DoNotOptimize(Bench.Font.m_Glyphs.m_u32Sum);
}
BENCHMARK(BM_Baseline_DrawTextFiveTimes);
