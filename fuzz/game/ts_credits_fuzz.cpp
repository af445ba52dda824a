// Reads arbitrary bytes as a credits text file, starts the roll and runs 50
// updates, each followed by a paint, on a device that measures ten pixels a
// character and sixteen a line and draws nothing. Whatever the bytes, the
// reading ends, the pieces stay within their limit, every piece of text has
// characters and the paint clips into the client area.
//
// The seeds (the sample credits text, each tag, comments, unbalanced
// brackets, marks, an odd length) are written into the folder named by
// KALDER_CREDITS_SEEDS when that is set:
//
//   KALDER_CREDITS_SEEDS=fuzz/corpus/credits build/test/bin/fuzz_credits -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "corekit/ts_rkunknown.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/hud/controls/ts_creditslabel2.h"

namespace
{
    // The same rectangle serves as the label's credits area, as both rectangles given to the paint
    // and as the bounds in Check, so drawn rectangles compare with it directly. Changing it in one
    // of these places alone would make Check abort on correct drawing.
    bCRect const g_FuzzCreditsClient(0, 0, 320, 240);

    class CFuzzCreditsFont : public CRKUnknown, public IRKGuiFont2
    {
    public:
        bCString        GetFontNameA() override { return bCString("fuzz"); }
        bCUnicodeString GetFontNameW() override { return bCUnicodeString(u"fuzz"); }
    };

    // Measures monospace, draws nothing, and checks every drawn rectangle.
    class CFuzzCreditsDevice : public eCGuiDevice2
    {
    public:
        using eCGuiDevice2::DrawImage;
        using eCGuiDevice2::DrawTextW;
        // Only right and bottom are written; left and top must be set by the caller. Three
        // characters measured from left 5, top 0 give right 35 and bottom 16.
        TSI32 CalcTextRectW(IRKGuiFont2 *, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect, TSU32,
                            TSU32) override
        {
            TSI32 iLength = a_iLength;
            // A negative length means the text ends at its zero character, so it is counted here;
            // a null pointer counts as empty.
            if (iLength < 0)
                for (iLength = 0; a_pText && a_pText[iLength]; ++iLength)
                {
                }
            a_pRect->right  = a_pRect->left + iLength * 10;
            a_pRect->bottom = a_pRect->top + 16;
            // Empty text reports height 0, although the rectangle still gets its 16 pixels.
            return iLength > 0 ? 16 : 0;
        }
        TSI32 CalcFontHeight(IRKGuiFont2 *, TSU32) override { return 16; }
        void  DrawTextW(IRKGuiFont2 *, TSWChar const *, TSI32, tagRECT * a_pRect, TSU32, TSU32, TSU32) override
        {
            Check(bCRect(*a_pRect));
        }
        void DrawImage(IRKGuiBitmap2 *, bCRect const & a_Rect, TSU32, TSU32) override { Check(a_Rect); }

    private:
        static void Check(bCRect const & a_Rect)
        {
            // Touching an edge is allowed: a right of 320 passes and 321 aborts. A rectangle
            // without width or height also aborts, so a piece clipped away entirely must not be
            // drawn at all.
            if (a_Rect.GetLeft() < g_FuzzCreditsClient.GetLeft() || a_Rect.GetTop() < g_FuzzCreditsClient.GetTop() ||
                a_Rect.GetRight() > g_FuzzCreditsClient.GetRight() ||
                a_Rect.GetBottom() > g_FuzzCreditsClient.GetBottom() || a_Rect.GetWidth() <= 0 ||
                a_Rect.GetHeight() <= 0)
                std::abort();
        }
    };

    // Overrides the label's lookups of device, font, image and area, so reading and painting
    // depend on nothing but the objects set here. Both pointers must be set before ReadCredits and
    // are not released by this class.
    class CFuzzCreditsLabel : public gCCreditsLabel2
    {
    public:
        CFuzzCreditsDevice * m_pDevice = nullptr;
        CFuzzCreditsFont *   m_pFont   = nullptr;

    protected:
        IRKGuiDevice2 * GetCreditsDevice() const override { return m_pDevice; }
        IRKGuiFont2 *   FindCreditsFont(bCString const & a_strName) override
        {
            // Any other name finds no font, which lets the input reach the label's handling of a
            // missing one.
            return a_strName.IsEmpty() || a_strName == bCString("fnt_big") ? m_pFont : nullptr;
        }
        IRKGuiBitmap2 * FindCreditsImage(bCString const &, bCPoint *) override { return nullptr; }
        bCRect          GetCreditsArea() const override { return g_FuzzCreditsClient; }
    };

    // Writes each unit low byte first, whatever the host's byte order: 0xFEFF becomes FF FE. The
    // text ends at its first zero unit, so a seed cannot contain one.
    std::string FuzzCreditsUtf16(char16_t const * a_pText)
    {
        std::string strBytes;
        for (; *a_pText; ++a_pText)
        {
            strBytes += static_cast<char>(*a_pText & 0xFF);
            strBytes += static_cast<char>(*a_pText >> 8);
        }
        return strBytes;
    }

    void WriteCreditsSeeds(char const * a_pcFolder)
    {
        struct SSeed
        {
            char const *     m_pcName;
            char16_t const * m_pText;
        };
        // The literal of "marks" is split before its A because a hex escape takes every hex digit
        // that follows, and A is one.
        SSeed const aSeeds[] = {
            {"sample", u"\xFEFF[music=credits_theme][format=center][font=fnt_big]KALDER\n\n[font=]Made by\n"
                       u"[format=justify]Many  hands[format=left]\n[space=40][track=Narrator_'Language'_01]\n"
                       u"[color=FF80C0E0]The end[color=]\n[space=page][music=]\n"},
            {"font", u"[font=fnt_big]Big[font=]Own\n"},
            {"color", u"[color=80a0C0E0]A[color=12]B[color=]C\n"},
            {"format", u"A[format=right]B[format=center]C[format=justify]D E[format=odd]F\n"},
            {"image", u"[image=logo]A[image=]\n"},
            {"space", u"[space=20]A[space=-5][space=page][space=x]\n"},
            {"track", u"[track=a][track=][track=b'Language'c]\n"},
            {"music", u"[music=theme]A\n[music=]B\n"},
            {"comments", u"/*/A/* B */C/* D\n/**/\n"},
            {"unbalanced", u"[font=x\nA]B\n[[a=b]]\n"},
            {"marks", u"\xFEFF\n\xFEFF"
                      u"A\r\n\r\n"},
        };
        for (SSeed const & Seed : aSeeds)
            g_WriteFuzzSeed(a_pcFolder, Seed.m_pcName, FuzzCreditsUtf16(Seed.m_pText));
        // Two characters make four bytes; the extra C makes five, leaving half a unit at the end.
        g_WriteFuzzSeed(a_pcFolder, "odd", FuzzCreditsUtf16(u"AB") + "C");
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The per-input function does not prepare the scene itself, so it has to happen here, before
    // any label exists.
    g_PrepareFuzzScene();
    if (char const * pcFolder = std::getenv("KALDER_CREDITS_SEEDS"))
        WriteCreditsSeeds(pcFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    // Device and font are made once and shared by all inputs; the label is new for each, so no
    // roll state carries over.
    static CFuzzCreditsDevice * const s_pDevice = new CFuzzCreditsDevice;
    static CFuzzCreditsFont * const   s_pFont   = new CFuzzCreditsFont;
    bCMemoryStream                    Stream;
    Stream.Write(a_pData, static_cast<TSU32>(a_Size));
    // Writing leaves the position at the end; without the rewind the label would find nothing to
    // read.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);

    CFuzzCreditsLabel * pLabel = new CFuzzCreditsLabel;
    pLabel->m_pDevice          = s_pDevice;
    pLabel->m_pFont            = s_pFont;
    pLabel->SetScrollSpeed(400.0f);
    pLabel->SetPostScrollDelay(0.0f);
    pLabel->ReadCredits(Stream);
    // Each list is held to the limit separately, and reaching it exactly is allowed.
    if (pLabel->GetElements().GetCount() > gCCreditsLabel2::ms_iMaxPieces ||
        pLabel->GetEvents().GetCount() > gCCreditsLabel2::ms_iMaxPieces)
        std::abort();
    for (TSI32 i = 0; i < pLabel->GetElements().GetCount(); ++i)
        if (pLabel->GetElements()[i].m_iKind == gECreditsElement_Text && pLabel->GetElements()[i].m_strText.IsEmpty())
            std::abort();
    pLabel->Play();
    for (int iStep = 0; iStep < 50; ++iStep)
    {
        // Even steps select the bottom and odd ones the top, so the start changes while the roll
        // is running.
        pLabel->SetScrollStart(iStep % 2 ? gEScrollStart_Top : gEScrollStart_Bottom);
        if (pLabel->Update(0.05f))
            pLabel->OnPaintCredits(s_pDevice, g_FuzzCreditsClient, g_FuzzCreditsClient);
        // The offset is unsigned, so one that slipped below zero would wrap to a huge value and be
        // caught here too.
        if (pLabel->GetScrollOffset() > static_cast<TSU32>(pLabel->GetContentHeight()))
            std::abort();
    }
    pLabel->Stop();
    pLabel->ReleaseReference();
    return 0;
}
