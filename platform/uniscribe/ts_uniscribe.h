#ifndef TS_UNISCRIBE_H_INCLUDED
#define TS_UNISCRIBE_H_INCLUDED

// A stand-in for the platform's string shaping calls, with their names,
// arguments and results. Shaping is one cluster per code point (a surrogate
// pair is one cluster); every cluster advances by the average character
// width of the font selected into the device context (the software GDI's),
// except control characters below U+0020, which take no room. Digit
// substitution changes nothing.
//
// Analyses are handles of their own: one that was never made here or was
// freed already makes a call fail with E_INVALIDARG.

#include "platform/wintypes/ts_wintypes.h"
#include "uniscribe_export.h"

typedef TSI32     HRESULT;
constexpr HRESULT S_OK          = 0;
constexpr HRESULT S_FALSE       = 1;
constexpr HRESULT E_PENDING     = static_cast<HRESULT>(0x8000000A);
constexpr HRESULT E_INVALIDARG  = static_cast<HRESULT>(0x80070057);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);

// Analysis flags.
constexpr TSU32 SSA_FALLBACK = 0x00000020;
constexpr TSU32 SSA_BREAK    = 0x00000040;
constexpr TSU32 SSA_GLYPHS   = 0x00000080;
constexpr TSU32 SSA_LINK     = 0x00001000;

struct SCRIPT_CONTROL
{
    TSU32 u32Bits;
};
struct SCRIPT_STATE
{
    TSU16 u16Bits;
};
struct SCRIPT_DIGITSUBSTITUTE
{
    TSU16 NationalDigitLanguage;
    TSU16 TraditionalDigitLanguage;
    TSU8  DigitSubstitute;
    TSU32 dwReserved;
};
typedef void * SCRIPT_STRING_ANALYSIS;

// Fills the control and state for the substitution (null: the user's
// default); both out pointers must be given.
UNISCRIBE_EXPORT HRESULT ScriptApplyDigitSubstitution(SCRIPT_DIGITSUBSTITUTE const * a_pSubstitute,
                                                      SCRIPT_CONTROL * a_pControl, SCRIPT_STATE * a_pState);
// Shapes cString units of UTF-16 text (charset -1) with the context's font.
// E_INVALIDARG for a null text or out pointer, a count below 1, another
// charset, or no valid context while SSA_GLYPHS is asked; E_OUTOFMEMORY when
// the glyph buffer is smaller than the count. Width limits, tab definitions,
// input classes and digit widths are not supported and must be null or -1/0.
UNISCRIBE_EXPORT HRESULT ScriptStringAnalyse(HDC a_hDC, void const * a_pString, TSI32 a_iString, TSI32 a_iGlyphs,
                                             TSI32 a_iCharset, TSU32 a_u32Flags, TSI32 a_iReqWidth,
                                             SCRIPT_CONTROL * a_pControl, SCRIPT_STATE * a_pState, TSI32 const * a_piDx,
                                             void * a_pTabdef, TSU8 const * a_pbInClass,
                                             SCRIPT_STRING_ANALYSIS * a_pOut);
// Frees the analysis and clears the handle.
UNISCRIBE_EXPORT HRESULT ScriptStringFree(SCRIPT_STRING_ANALYSIS * a_pAnalysis);
// The leading (or trailing) edge of the cluster holding the character.
UNISCRIBE_EXPORT HRESULT ScriptStringCPtoX(SCRIPT_STRING_ANALYSIS a_Analysis, TSI32 a_iCp, bool a_bTrailing,
                                           TSI32 * a_piX);
// The character whose cluster lies under x, and whether x is in its
// trailing half. Before the text: -1 and trailing; behind it: the count and
// leading.
UNISCRIBE_EXPORT HRESULT ScriptStringXtoCP(SCRIPT_STRING_ANALYSIS a_Analysis, TSI32 a_iX, TSI32 * a_piCh,
                                           TSI32 * a_piTrailing);

// The font a shaping call works with; the stand-in keeps the context's
// font handle in it.
typedef void * SCRIPT_CACHE;

struct SCRIPT_FONTPROPERTIES
{
    TSI32 cBytes; // must be 16
    TSU16 wgBlank;
    TSU16 wgDefault;
    TSU16 wgInvalid;
    TSU16 wgKashida;
    TSI32 iKashidaWidth;
};
static_assert(sizeof(SCRIPT_FONTPROPERTIES) == 16, "the platform's record");

// Glyph indices of the software GDI font selected into the context, one per
// UTF-16 unit: S_OK when the font has every character, S_FALSE when some
// got the default glyph; E_INVALIDARG for a null text, cache or out array
// or a count below 0, E_PENDING without a valid context. Flags are not
// supported and must be 0.
UNISCRIBE_EXPORT HRESULT ScriptGetCMap(HDC a_hDC, SCRIPT_CACHE * a_pCache, TSWChar const * a_pChars, TSI32 a_iChars,
                                       TSU32 a_u32Flags, TSU16 * a_pGlyphs);
// The blank and default glyphs of that font (cBytes must be 16, else
// E_INVALIDARG); E_PENDING without a valid context.
UNISCRIBE_EXPORT HRESULT ScriptGetFontProperties(HDC a_hDC, SCRIPT_CACHE * a_pCache,
                                                 SCRIPT_FONTPROPERTIES * a_pProperties);

namespace uniscribe
{
    // What the last ScriptStringAnalyse was asked, for tests.
    struct SAnalyseRequest
    {
        TSI32 m_iString;
        TSI32 m_iGlyphs;
        TSI32 m_iCharset;
        TSU32 m_u32Flags;
    };
    UNISCRIBE_EXPORT SAnalyseRequest GetLastAnalyseRequest();
} // namespace uniscribe

#endif
