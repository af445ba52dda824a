/*
 * Works out where each character of a string sits horizontally and answers position queries from
 * that table. ScriptStringAnalyse builds an SAnalysis on the heap and hands its address out as an
 * opaque handle; ScriptStringCPtoX and ScriptStringXtoCP read it until ScriptStringFree deletes
 * it. One mutex-guarded state holds the set of live handles, against which handles are checked
 * before use, and the last analyse request. ScriptGetCMap and ScriptGetFontProperties stand apart
 * from this: they need no analysis and take glyph data straight from the software GDI context.
 */
#include "platform/uniscribe/ts_uniscribe.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/softgdi/ts_softgdi.h"

namespace
{
    struct SAnalysis
    {
        // Per UTF-16 unit: the cluster's left edge and its advance.
        std::vector<TSI32> m_arrLeft;
        // Both units of a surrogate pair hold the full advance of their cluster, so these entries
        // must not be summed to get the width; m_iWidth holds that.
        std::vector<TSI32> m_arrAdvance;
        TSI32              m_iWidth;
    };

    struct SState
    {
        std::mutex                 m_Mutex;
        std::unordered_set<void *> m_setLive;
        uniscribe::SAnalyseRequest m_LastRequest = {};
    };

    // The state is allocated once and never deleted, so calls made during static destruction still
    // find a valid mutex and set.
    SState & State()
    {
        static SState * s_pState = new SState();
        return *s_pState;
    }

    // Only the pointer value is compared with the live set; an unknown handle yields null without
    // being dereferenced.
    SAnalysis * Lookup(SCRIPT_STRING_ANALYSIS a_Analysis)
    {
        SState &                    S = State();
        std::lock_guard<std::mutex> Guard(S.m_Mutex);
        return S.m_setLive.count(a_Analysis) ? static_cast<SAnalysis *>(a_Analysis) : nullptr;
    }
} // namespace

HRESULT ScriptApplyDigitSubstitution(SCRIPT_DIGITSUBSTITUTE const *, SCRIPT_CONTROL * a_pControl,
                                     SCRIPT_STATE * a_pState)
{
    if (!a_pControl || !a_pState)
        return E_INVALIDARG;
    *a_pControl = {};
    *a_pState   = {};
    return S_OK;
}

HRESULT ScriptStringAnalyse(HDC a_hDC, void const * a_pString, TSI32 a_iString, TSI32 a_iGlyphs, TSI32 a_iCharset,
                            TSU32 a_u32Flags, TSI32 a_iReqWidth, SCRIPT_CONTROL *, SCRIPT_STATE *, TSI32 const * a_piDx,
                            void * a_pTabdef, TSU8 const * a_pbInClass, SCRIPT_STRING_ANALYSIS * a_pOut)
{
    {
        // The request is recorded before any argument is checked, so GetLastAnalyseRequest also
        // reports calls that were then refused.
        SState &                    S = State();
        std::lock_guard<std::mutex> Guard(S.m_Mutex);
        S.m_LastRequest = {a_iString, a_iGlyphs, a_iCharset, a_u32Flags};
    }
    if (!a_pOut)
        return E_INVALIDARG;
    *a_pOut = nullptr;
    if (!a_pString || a_iString < 1 || a_iCharset != -1 || a_piDx || a_pTabdef || a_pbInClass || a_iReqWidth > 0)
        return E_INVALIDARG;
    // Without SSA_GLYPHS the context is not consulted and the metrics stay zero, so every advance
    // and the total width come out as 0.
    TEXTMETRICW Metrics = {};
    if ((a_u32Flags & SSA_GLYPHS) && !softgdi::GetTextMetricsW(a_hDC, &Metrics))
        return E_INVALIDARG;
    // Checked last, so E_OUTOFMEMORY tells the caller that the other arguments were accepted and a
    // larger glyph count can succeed.
    if (a_iGlyphs < a_iString)
        return E_OUTOFMEMORY;

    auto const * pText     = static_cast<TSWChar const *>(a_pString);
    auto *       pAnalysis = new SAnalysis();
    pAnalysis->m_arrLeft.resize(static_cast<std::size_t>(a_iString));
    pAnalysis->m_arrAdvance.resize(static_cast<std::size_t>(a_iString));
    // The running position is 64 bits wide and is clamped to INT32_MAX only when stored, so a very
    // long text cannot wrap to negative edges. With an average width of 8, "A", a surrogate pair
    // and "B" give left edges 0, 8, 8, 16 and a width of 24.
    TSI64 iX = 0;
    for (TSI32 i = 0; i < a_iString; ++i)
    {
        // A high surrogate counts as a pair only if a low one follows within the text; a lone
        // surrogate is a cluster of its own.
        bool bPair = pText[i] >= 0xD800 && pText[i] < 0xDC00 && i + 1 < a_iString && pText[i + 1] >= 0xDC00 &&
                     pText[i + 1] < 0xE000;
        TSI32 iAdvance = pText[i] < 0x20 ? 0 : Metrics.tmAveCharWidth;
        TSI32 iLeft    = static_cast<TSI32>(std::min<TSI64>(iX, INT32_MAX));
        for (TSI32 iUnit = i; iUnit <= i + (bPair ? 1 : 0); ++iUnit)
        {
            pAnalysis->m_arrLeft[static_cast<std::size_t>(iUnit)]    = iLeft;
            pAnalysis->m_arrAdvance[static_cast<std::size_t>(iUnit)] = iAdvance;
        }
        iX += iAdvance;
        i += bPair ? 1 : 0;
    }
    pAnalysis->m_iWidth = static_cast<TSI32>(std::min<TSI64>(iX, INT32_MAX));
    {
        SState &                    S = State();
        std::lock_guard<std::mutex> Guard(S.m_Mutex);
        S.m_setLive.insert(pAnalysis);
    }
    *a_pOut = pAnalysis;
    return S_OK;
}

HRESULT ScriptStringFree(SCRIPT_STRING_ANALYSIS * a_pAnalysis)
{
    if (!a_pAnalysis || !*a_pAnalysis)
        return E_INVALIDARG;
    {
        SState &                    S = State();
        std::lock_guard<std::mutex> Guard(S.m_Mutex);
        // Erasing under the lock decides who owns the deletion: of two calls with the same handle
        // only one gets past here.
        if (!S.m_setLive.erase(*a_pAnalysis))
            return E_INVALIDARG;
    }
    delete static_cast<SAnalysis *>(*a_pAnalysis);
    *a_pAnalysis = nullptr;
    return S_OK;
}

HRESULT ScriptStringCPtoX(SCRIPT_STRING_ANALYSIS a_Analysis, TSI32 a_iCp, bool a_bTrailing, TSI32 * a_piX)
{
    SAnalysis * pAnalysis = Lookup(a_Analysis);
    if (!pAnalysis || !a_piX || a_iCp < 0 || static_cast<std::size_t>(a_iCp) >= pAnalysis->m_arrLeft.size())
        return E_INVALIDARG;
    auto Index = static_cast<std::size_t>(a_iCp);
    *a_piX     = pAnalysis->m_arrLeft[Index] + (a_bTrailing ? pAnalysis->m_arrAdvance[Index] : 0);
    return S_OK;
}

HRESULT ScriptStringXtoCP(SCRIPT_STRING_ANALYSIS a_Analysis, TSI32 a_iX, TSI32 * a_piCh, TSI32 * a_piTrailing)
{
    SAnalysis * pAnalysis = Lookup(a_Analysis);
    if (!pAnalysis || !a_piCh || !a_piTrailing)
        return E_INVALIDARG;
    TSI32 iCount = static_cast<TSI32>(pAnalysis->m_arrLeft.size());
    if (a_iX < 0)
    {
        *a_piCh       = -1;
        *a_piTrailing = 1;
        return S_OK;
    }
    if (a_iX >= pAnalysis->m_iWidth)
    {
        *a_piCh       = iCount;
        *a_piTrailing = 0;
        return S_OK;
    }
    // The cluster under x: the last unit that starts at or before x, moved
    // back to the first unit of its cluster (both units of a surrogate pair
    // share their edges).
    auto const & arrLeft = pAnalysis->m_arrLeft;
    // The edges never decrease, which the binary search needs. The first edge is 0 and x is at
    // least 0 here, so the index cannot fall below 0.
    TSI32        i = static_cast<TSI32>(std::upper_bound(arrLeft.begin(), arrLeft.end(), a_iX) - arrLeft.begin()) - 1;
    // The advance test stops the walk at zero-width control characters, which share the left edge
    // of the character after them. With width 10, "A", a tab and "B" have edges 0, 10, 10; x = 12
    // finds "B" at index 2 and stays there.
    while (i > 0 && arrLeft[static_cast<std::size_t>(i - 1)] == arrLeft[static_cast<std::size_t>(i)] &&
           pAnalysis->m_arrAdvance[static_cast<std::size_t>(i - 1)] > 0)
        --i;
    auto  Index    = static_cast<std::size_t>(i);
    TSI32 iAdvance = pAnalysis->m_arrAdvance[Index];
    *a_piCh        = i;
    *a_piTrailing  = iAdvance > 0 && (a_iX - arrLeft[Index]) * 2 >= iAdvance ? 1 : 0;
    return S_OK;
}

namespace uniscribe
{
    SAnalyseRequest GetLastAnalyseRequest()
    {
        SState &                    S = State();
        std::lock_guard<std::mutex> Guard(S.m_Mutex);
        return S.m_LastRequest;
    }
} // namespace uniscribe

HRESULT ScriptGetCMap(HDC a_hDC, SCRIPT_CACHE * a_pCache, TSWChar const * a_pChars, TSI32 a_iChars, TSU32 a_u32Flags,
                      TSU16 * a_pGlyphs)
{
    if (!a_pCache || !a_pChars || !a_pGlyphs || a_iChars < 0 || a_u32Flags != 0)
        return E_INVALIDARG;
    TEXTMETRICW Metrics;
    if (!a_hDC || !softgdi::GetTextMetricsW(a_hDC, &Metrics))
        return E_PENDING;
    // Missing characters come back marked as 0xFFFF, which lets the loop below tell them from real
    // glyphs and replace them.
    if (softgdi::GetGlyphIndicesW(a_hDC, a_pChars, a_iChars, a_pGlyphs, softgdi::GGI_MARK_NONEXISTING_GLYPHS) ==
        softgdi::GDI_ERROR)
        return E_INVALIDARG;
    *a_pCache       = a_hDC;
    bool bDefaulted = false;
    for (TSI32 i = 0; i < a_iChars; ++i)
        if (a_pGlyphs[i] == 0xFFFF)
        {
            a_pGlyphs[i] = softgdi::DefaultGlyph;
            bDefaulted   = true;
        }
    return bDefaulted ? S_FALSE : S_OK;
}

HRESULT ScriptGetFontProperties(HDC a_hDC, SCRIPT_CACHE * a_pCache, SCRIPT_FONTPROPERTIES * a_pProperties)
{
    // The caller must set cBytes beforehand; on a mismatch nothing is written to the record.
    if (!a_pCache || !a_pProperties || a_pProperties->cBytes != static_cast<TSI32>(sizeof(SCRIPT_FONTPROPERTIES)))
        return E_INVALIDARG;
    TEXTMETRICW Metrics;
    if (!a_hDC || !softgdi::GetTextMetricsW(a_hDC, &Metrics))
        return E_PENDING;
    *a_pCache                    = a_hDC;
    a_pProperties->wgBlank       = softgdi::BlankGlyph;
    a_pProperties->wgDefault     = softgdi::DefaultGlyph;
    a_pProperties->wgInvalid     = softgdi::DefaultGlyph;
    a_pProperties->wgKashida     = 0xFFFF;
    a_pProperties->iKashidaWidth = 0;
    return S_OK;
}
