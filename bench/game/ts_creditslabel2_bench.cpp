// The credits roll: reading its text file and one paint.
//
// BM_CreditsLabel_Read: a 200 KB UTF-16 credits text (lines of words with
// font, colour and format tags, every tenth line empty, comments) read
// into the layout, measured on a device of fixed metrics that draws
// nothing.
// BM_Baseline_CreditsSplitLines: the same bytes split into lines with the
// '[' of each line counted.
//
// BM_CreditsLabel_Paint: one paint of 2,000 laid-out text pieces half of
// which are inside the client area, on the same device.
// BM_Baseline_CreditsMoveClip: the same 2,000 rectangles moved by the
// scroll origin and clamped into the client area in a plain loop.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "corekit/ts_rkunknown.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "game/hud/controls/ts_creditslabel2.h"

namespace
{
    // Serves as the credits area of the label and as both rectangles given to the paint. The clamp
    // limits 800 and 600 in BM_Baseline_CreditsMoveClip repeat its size by hand, so change them
    // together.
    bCRect const s_CreditsBenchClient(0, 0, 800, 600);

    class CCreditsBenchFont : public CRKUnknown, public IRKGuiFont2
    {
    public:
        bCString        GetFontNameA() override { return bCString("bench"); }
        bCUnicodeString GetFontNameW() override { return bCUnicodeString(u"bench"); }
    };

    class CCreditsBenchDevice : public eCGuiDevice2
    {
    public:
        using eCGuiDevice2::DrawImage;
        using eCGuiDevice2::DrawTextW;
        // Fixed metrics: 9 pixels for each character and 18 for the height, whatever the font or
        // flags. "Credit" becomes 6 * 9 = 54 by 18, the size BM_Baseline_CreditsMoveClip gives its
        // rectangles.
        TSI32 CalcTextRectW(IRKGuiFont2 *, TSWChar const *, TSI32 a_iLength, tagRECT * a_pRect, TSU32, TSU32) override
        {
            a_pRect->right  = a_pRect->left + a_iLength * 9;
            a_pRect->bottom = a_pRect->top + 18;
            return 18;
        }
        TSI32 CalcFontHeight(IRKGuiFont2 *, TSU32) override { return 18; }
        // Draws nothing, but reads the rectangle through DoNotOptimize so that the compiler has to
        // keep the work which placed it.
        void  DrawTextW(IRKGuiFont2 *, TSWChar const *, TSI32, tagRECT * a_pRect, TSU32, TSU32, TSU32) override
        {
            benchmark::DoNotOptimize(a_pRect->top);
        }
    };

    class CCreditsBenchLabel : public gCCreditsLabel2
    {
    public:
        // Plain pointers into the shared CreditsBenchEnv. They are null until NewCreditsBenchLabel
        // sets them, which has to happen before the label reads or paints.
        CCreditsBenchDevice * m_pDevice = nullptr;
        CCreditsBenchFont *   m_pFont   = nullptr;

    protected:
        IRKGuiDevice2 * GetCreditsDevice() const override { return m_pDevice; }
        IRKGuiFont2 *   FindCreditsFont(bCString const &) override { return m_pFont; }
        IRKGuiBitmap2 * FindCreditsImage(bCString const &, bCPoint *) override { return nullptr; }
        bCRect          GetCreditsArea() const override { return s_CreditsBenchClient; }
    };

    std::string CreditsBenchBytes()
    {
        std::u16string strText;
        // Two bytes per code unit, so the loop ends with the first whole line that reaches 204,800
        // bytes; the text may run slightly past that size but never stops inside a line.
        for (int i = 0; strText.size() * 2 < 200u * 1024u; ++i)
        {
            // Of ten lines one is empty, one is a centred title with a comment and eight are names
            // with a colour tag that is opened and closed again.
            if (i % 10 == 0)
                strText += u"\n";
            else if (i % 10 == 1)
                strText += u"[format=center][font=fnt_big]Chapter title /* a note */\n";
            else
                strText += u"[format=left][color=FFC0C0C0]Name of someone[color=] and what they did here\n";
        }
        std::string strBytes;
        for (char16_t c : strText)
        {
            // Low byte first, then the high byte, with no byte order mark in front: 'N' (0x004E)
            // is written as 4E 00.
            strBytes += static_cast<char>(c & 0xFF);
            strBytes += static_cast<char>(c >> 8);
        }
        return strBytes;
    }

    struct SCreditsBenchEnv
    {
        CCreditsBenchDevice * m_pDevice = new CCreditsBenchDevice;
        CCreditsBenchFont *   m_pFont   = new CCreditsBenchFont;
    };
    SCreditsBenchEnv & CreditsBenchEnv()
    {
        // Built on the first call and shared by the labels of both label benchmarks. The struct
        // has no destructor that frees the device or the font, so both stay valid until the
        // process ends.
        static SCreditsBenchEnv s_Env;
        return s_Env;
    }

    // The caller owns the reference that comes with the new label and gives it back with
    // ReleaseReference at the end of its benchmark.
    CCreditsBenchLabel * NewCreditsBenchLabel()
    {
        CCreditsBenchLabel * pLabel = new CCreditsBenchLabel;
        pLabel->m_pDevice           = CreditsBenchEnv().m_pDevice;
        pLabel->m_pFont             = CreditsBenchEnv().m_pFont;
        return pLabel;
    }

    // Seven code units a line, the newline included: 2,000 lines give 2,000 * 7 * 2 = 28,000
    // bytes, in the same byte order as CreditsBenchBytes.
    std::string CreditsBenchLines(int a_iLines)
    {
        std::u16string strText;
        for (int i = 0; i < a_iLines; ++i)
            strText += u"Credit\n";
        std::string strBytes;
        for (char16_t c : strText)
        {
            strBytes += static_cast<char>(c & 0xFF);
            strBytes += static_cast<char>(c >> 8);
        }
        return strBytes;
    }
} // namespace

static void BM_CreditsLabel_Read(benchmark::State & a_State)
{
    std::string const    strBytes = CreditsBenchBytes();
    CCreditsBenchLabel * pLabel   = NewCreditsBenchLabel();
    for (auto _ : a_State)
    {
        // The stream is made and filled anew in each pass, so that cost is part of the measured
        // time. The baseline does the same, which keeps the two comparable.
        bCMemoryStream Stream;
        Stream.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        // Writing leaves the position behind the last byte; without the step back to the start the
        // reader would find nothing.
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        pLabel->ReadCredits(Stream);
        benchmark::DoNotOptimize(pLabel->GetContentHeight());
    }
    a_State.SetBytesProcessed(a_State.iterations() * static_cast<std::int64_t>(strBytes.size()));
    pLabel->ReleaseReference();
}
BENCHMARK(BM_CreditsLabel_Read);

static void BM_Baseline_CreditsSplitLines(benchmark::State & a_State)
{
    std::string const strBytes = CreditsBenchBytes();
    for (auto _ : a_State)
    {
        bCMemoryStream Stream;
        Stream.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        std::vector<char> arrCopy(strBytes.size());
        Stream.Read(arrCopy.data(), static_cast<TSU32>(arrCopy.size()));
        // Starts with one empty line so that back() is valid before the first newline. A text
        // ending in a newline therefore leaves an empty last entry: "a\n" gives two.
        std::vector<std::u16string> arrLines(1);
        std::size_t                 uBrackets = 0;
        // Steps by whole code units; the bound i + 1 keeps a single odd byte at the end from being
        // read as half of one.
        for (std::size_t i = 0; i + 1 < arrCopy.size(); i += 2)
        {
            // The casts to unsigned char come before the shift and the OR. Where char is signed, a
            // byte such as 0xC0 would otherwise widen to a negative number and fill the high byte
            // with ones.
            char16_t const c = static_cast<char16_t>(static_cast<unsigned char>(arrCopy[i]) |
                                                     (static_cast<unsigned char>(arrCopy[i + 1]) << 8));
            if (c == u'\n')
                arrLines.emplace_back();
            else
            {
                uBrackets += c == u'[';
                arrLines.back() += c;
            }
        }
        benchmark::DoNotOptimize(uBrackets);
        benchmark::DoNotOptimize(arrLines.data());
    }
    a_State.SetBytesProcessed(a_State.iterations() * static_cast<std::int64_t>(strBytes.size()));
}
BENCHMARK(BM_Baseline_CreditsSplitLines);

static void BM_CreditsLabel_Paint(benchmark::State & a_State)
{
    CCreditsBenchLabel * pLabel = NewCreditsBenchLabel();
    pLabel->SetScrollSpeed(1000.0f);
    pLabel->SetEnableFading(true);
    pLabel->SetScrollStart(gEScrollStart_Top);
    std::string const strBytes = CreditsBenchLines(2000);
    bCMemoryStream    Stream;
    Stream.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    pLabel->ReadCredits(Stream);
    pLabel->Play();
    // One step of one second at speed 1000, taken before the timed loop. The loop itself calls no
    // Update and so times the painting alone.
    pLabel->Update(1.0f); // 1000 pixels scrolled out above
    for (auto _ : a_State)
        pLabel->OnPaintCredits(CreditsBenchEnv().m_pDevice, s_CreditsBenchClient, s_CreditsBenchClient);
    pLabel->Stop();
    pLabel->ReleaseReference();
}
BENCHMARK(BM_CreditsLabel_Paint);

static void BM_Baseline_CreditsMoveClip(benchmark::State & a_State)
{
    std::vector<bCRect> arrRects;
    for (int i = 0; i < 2000; ++i)
        arrRects.emplace_back(0, i * 18, 54, i * 18 + 18);
    // The same 1,000 pixels that BM_CreditsLabel_Paint scrolls before its loop.
    TSI32 const iY0 = -1000;
    for (auto _ : a_State)
    {
        for (bCRect const & Rect : arrRects)
        {
            // Both edges are clamped, so a rectangle wholly outside collapses to height 0. Number
            // 54 spans 972 to 990, moves to -28 to -10 and becomes 0 to 0; number 55 moves to -10
            // to 8 and keeps 8 pixels.
            bCRect const Clipped(std::clamp(Rect.GetLeft(), 0, 800), std::clamp(Rect.GetTop() + iY0, 0, 600),
                                 std::clamp(Rect.GetRight(), 0, 800), std::clamp(Rect.GetBottom() + iY0, 0, 600));
            if (Clipped.GetHeight() <= 0)
                continue;
            benchmark::DoNotOptimize(Clipped);
        }
    }
}
BENCHMARK(BM_Baseline_CreditsMoveClip);
