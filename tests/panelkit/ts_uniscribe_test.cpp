// The text-shaping stand-in: one cluster per code point, advances from the
// context's font, and its handles checked.

#include <gtest/gtest.h>

#include "platform/softgdi/ts_softgdi.h"
#include "platform/uniscribe/ts_uniscribe.h"

namespace
{
    // Exercises the text-shaping calls on software drawing contexts. A helper shapes a string on
    // its own small surface and keeps the analysis handle; the tests then turn that handle into
    // caret and pixel positions, send requests and handles that must be refused, and read glyph
    // maps from contexts with a chosen font. Expected positions are multiples of the average
    // character width, which the helper reads from the same context just before shaping. The
    // helper's destructor frees a handle it still holds, and does so before its surface goes,
    // because members are destroyed after the destructor's body.
    struct SShaped
    {
        SoftSurface            m_Surface{8, 8};
        SCRIPT_STRING_ANALYSIS m_Analysis = nullptr;
        TSI32                  m_iAdvance = 0;

        HRESULT Shape(TSWChar const * a_pText, TSI32 a_iCount, TSI32 a_iGlyphs)
        {
            TEXTMETRICW Metrics = {};
            softgdi::GetTextMetricsW(m_Surface.GetHDC(), &Metrics);
            m_iAdvance = Metrics.tmAveCharWidth;
            SCRIPT_CONTROL Control;
            SCRIPT_STATE   State;
            // Control and State are declared without values, so this call has to fill them before
            // the analysis reads them.
            EXPECT_EQ(ScriptApplyDigitSubstitution(nullptr, &Control, &State), S_OK);
            // The result overwrites m_Analysis without freeing an earlier handle, so free a
            // successful one before shaping again with the same object.
            return ScriptStringAnalyse(m_Surface.GetHDC(), a_pText, a_iCount, a_iGlyphs, -1,
                                       SSA_GLYPHS | SSA_FALLBACK | SSA_BREAK | SSA_LINK, 0, &Control, &State, nullptr,
                                       nullptr, nullptr, &m_Analysis);
        }
        ~SShaped()
        {
            if (m_Analysis)
                ScriptStringFree(&m_Analysis);
        }
    };
} // namespace

TEST(UniscribeTest, CaretsAndPixelsMapThroughClusters)
{
    // 'a', a surrogate pair (one cluster), 'b', the terminating zero.
    TSWChar const aText[] = {u'a', 0xD83D, 0xDE00, u'b', 0};
    SShaped       Shaped;
    // Five units get room for 5 * 3 / 2 + 16 = 23 glyphs, since the integer division gives 7.
    ASSERT_EQ(Shaped.Shape(aText, 5, 5 * 3 / 2 + 16), S_OK);
    TSI32 A = Shaped.m_iAdvance;
    ASSERT_GT(A, 0);
    struct SCase
    {
        TSI32 m_iCp;
        bool  m_bTrailing;
        TSI32 m_iX;
    };
    // Units 1 and 2 form one cluster, so the leading edge of either is A and the trailing edge of
    // unit 2 is 2 * A. The terminating zero at unit 4 has no width: both its edges are 3 * A.
    for (SCase Case : {SCase{0, false, 0}, SCase{0, true, A}, SCase{1, false, A}, SCase{2, false, A},
                       SCase{2, true, 2 * A}, SCase{3, false, 2 * A}, SCase{4, false, 3 * A}, SCase{4, true, 3 * A}})
    {
        TSI32 iX = -1;
        ASSERT_EQ(ScriptStringCPtoX(Shaped.m_Analysis, Case.m_iCp, Case.m_bTrailing, &iX), S_OK);
        EXPECT_EQ(iX, Case.m_iX) << Case.m_iCp << Case.m_bTrailing;
    }
    struct SPixel
    {
        TSI32 m_iX;
        TSI32 m_iCp;
        TSI32 m_iTrailing;
    };
    // The cluster under x; a pair answers its first unit.
    for (SPixel Case : {SPixel{0, 0, 0}, SPixel{A - 1, 0, 1}, SPixel{A, 1, 0}, SPixel{2 * A - 1, 1, 1},
                        SPixel{2 * A, 3, 0}, SPixel{-1, -1, 1}, SPixel{3 * A, 5, 0}, SPixel{1000, 5, 0}})
    {
        // -7 is no expected answer, so an output left unwritten fails the comparison.
        TSI32 iCp = -7, iTrailing = -7;
        ASSERT_EQ(ScriptStringXtoCP(Shaped.m_Analysis, Case.m_iX, &iCp, &iTrailing), S_OK);
        EXPECT_EQ(iCp, Case.m_iCp) << Case.m_iX;
        EXPECT_EQ(iTrailing, Case.m_iTrailing) << Case.m_iX;
    }
    TSI32 iX = 0;
    // The string has units 0 to 4, so 5 is refused here, although ScriptStringXtoCP answers 5 for
    // an x at or past the end.
    EXPECT_EQ(ScriptStringCPtoX(Shaped.m_Analysis, 5, false, &iX), E_INVALIDARG);
    EXPECT_EQ(ScriptStringCPtoX(Shaped.m_Analysis, -1, false, &iX), E_INVALIDARG);
}

TEST(UniscribeTest, BadRequestsAndHandlesAreRefused)
{
    SShaped Shaped;
    // Four units with room for three glyphs fail, and the handle has to stay null so that the
    // destructor frees nothing.
    EXPECT_EQ(Shaped.Shape(u"abc", 4, 3), E_OUTOFMEMORY);
    EXPECT_EQ(Shaped.m_Analysis, nullptr);
    EXPECT_EQ(Shaped.Shape(u"", 0, 16), E_INVALIDARG);
    EXPECT_EQ(Shaped.Shape(nullptr, 1, 16), E_INVALIDARG);
    // The refused null string is still recorded: its count of 1 replaced the 0 of the call before
    // it. The flags are the four that Shape combines.
    uniscribe::SAnalyseRequest Request = uniscribe::GetLastAnalyseRequest();
    EXPECT_EQ(Request.m_iString, 1);
    EXPECT_EQ(Request.m_iGlyphs, 16);
    EXPECT_EQ(Request.m_u32Flags, 0x10E0u);

    // A context that is gone fails glyph shaping.
    SCRIPT_STRING_ANALYSIS Analysis = nullptr;
    HDC                    hGone    = nullptr;
    {
        SoftSurface Temporary(2, 2);
        // The handle value outlives Temporary, whose surface ends with this block.
        hGone = Temporary.GetHDC();
    }
    EXPECT_EQ(ScriptStringAnalyse(hGone, u"a", 2, 16, -1, SSA_GLYPHS, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  &Analysis),
              E_INVALIDARG);

    ASSERT_EQ(Shaped.Shape(u"ab", 3, 19), S_OK);
    // ScriptStringFree clears the pointer it is given, so a copy is needed to try the freed value
    // again.
    SCRIPT_STRING_ANALYSIS Copy = Shaped.m_Analysis;
    ASSERT_EQ(ScriptStringFree(&Shaped.m_Analysis), S_OK);
    EXPECT_EQ(Shaped.m_Analysis, nullptr);
    // A freed or invented handle is refused, not used.
    TSI32 iX = 0, iCp = 0, iTrailing = 0;
    EXPECT_EQ(ScriptStringFree(&Copy), E_INVALIDARG);
    EXPECT_EQ(ScriptStringCPtoX(Copy, 0, false, &iX), E_INVALIDARG);
    EXPECT_EQ(ScriptStringXtoCP(&iX, 0, &iCp, &iTrailing), E_INVALIDARG);
}

TEST(UniscribeTest, CharacterMapsFollowTheFaceOfTheContextsFont)
{
    char16_t const Text[] = {u'K', 0x3B1, u'!'};
    struct SCase
    {
        char16_t const * m_pFace;
        HRESULT          m_Result;
        TSU16            m_u16Alpha;
    };
    // Both faces map 'K' and '!' to their own code units. Only the first lacks the alpha, which
    // turns the result into S_FALSE and that glyph into the default one.
    for (SCase const & Case : {SCase{u"Courier", S_FALSE, softgdi::DefaultGlyph}, SCase{u"Kalder Sans", S_OK, 0x3B1}})
    {
        LOGFONTW Log = {};
        Log.lfHeight = -12;
        // Log was zeroed, so the copied name ends in a zero without copying one.
        for (TSI32 i = 0; Case.m_pFace[i]; ++i)
            Log.lfFaceName[i] = Case.m_pFace[i];
        HFONT        hFont = softgdi::CreateFontIndirectW(&Log);
        HDC          hDC   = softgdi::CreateCompatibleDC(nullptr);
        HGDIOBJ      hOld  = softgdi::SelectObject(hDC, hFont);
        SCRIPT_CACHE Cache = nullptr;
        TSU16        arrGlyphs[3];
        EXPECT_EQ(ScriptGetCMap(hDC, &Cache, Text, 3, 0, arrGlyphs), Case.m_Result);
        EXPECT_EQ(arrGlyphs[0], u'K');
        EXPECT_EQ(arrGlyphs[1], Case.m_u16Alpha);
        EXPECT_EQ(arrGlyphs[2], u'!');

        SCRIPT_FONTPROPERTIES Properties = {};
        Properties.cBytes                = 16;
        EXPECT_EQ(ScriptGetFontProperties(hDC, &Cache, &Properties), S_OK);
        EXPECT_EQ(Properties.wgBlank, softgdi::BlankGlyph);
        EXPECT_EQ(Properties.wgDefault, softgdi::DefaultGlyph);
        // The caller states the record's size in cBytes: 16 was accepted above, 14 is too small.
        Properties.cBytes = 14;
        EXPECT_EQ(ScriptGetFontProperties(hDC, &Cache, &Properties), E_INVALIDARG);

        EXPECT_EQ(ScriptGetCMap(hDC, &Cache, nullptr, 3, 0, arrGlyphs), E_INVALIDARG);
        EXPECT_EQ(ScriptGetCMap(hDC, &Cache, Text, 3, 1, arrGlyphs), E_INVALIDARG);
        // A null context answers E_PENDING even though earlier calls with a context were given the
        // same cache.
        EXPECT_EQ(ScriptGetCMap(nullptr, &Cache, Text, 3, 0, arrGlyphs), E_PENDING);
        // The old font goes back first, so that hFont is no longer selected when it is deleted.
        softgdi::SelectObject(hDC, hOld);
        softgdi::DeleteDC(hDC);
        softgdi::DeleteObject(hFont);
    }
}
