/*
 * Runs a focus mode by passing each call on to the collectors or indicators that its two name
 * lists resolve to. Collecting goes through the collector list; candidates, rendering and
 * activation go through the indicator list. The lists are stored as plain names through a
 * converter, and the documents behind them are looked up through the proxies at each call, so a
 * document that is replaced or gone is noticed without touching the mode.
 */
#include "game/focus/ts_focusmode2.h"

#include <string>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/focus/ts_focuscollector2.h"
#include "game/focus/ts_focusindicator2.h"

// A proxy is a name in every stored form, not an object body: in XML each
// list entry is an "Item" whose "Value" is the name.
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCFocusCollectorProxy2)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCFocusIndicatorProxy2)
template <> inline constexpr bool g_bPropertyObjectValue<gCFocusCollectorProxy2> = false;
template <> inline constexpr bool g_bPropertyObjectValue<gCFocusIndicatorProxy2> = false;

namespace
{
    // Supplies two pairs of conversions, and overload resolution picks between them: one for a
    // single entry, whose text is its name, and one for the whole list.
    template <typename TProxy> struct gTFocusProxyListConverter
    {
        typedef gTFocusProxyListConverter bCElementConverter;
        static constexpr bool             ms_bHasTextForm = true;

        static void   ValueToText(TProxy const & a_Proxy, bCString & a_strText) { a_strText = a_Proxy.GetName(); }
        // Any text is accepted, even a name that no document carries; such an entry stays in the
        // list and is skipped when the mode runs.
        static TSBool TextToValue(bCString const & a_strText, TProxy & a_Proxy)
        {
            a_Proxy.SetName(a_strText);
            return TSTrue;
        }
        // The list's own text is its count, as for every array.
        static void ValueToText(bTObjArray<TProxy> const & a_arrList, bCString & a_strText)
        {
            // A list of three entries gives "Array[3]".
            a_strText = "Array[";
            a_strText += bCString(std::to_string(a_arrList.GetCount()).c_str());
            a_strText += "]";
        }
        // The count does not say which names the list held, so a list cannot be rebuilt from its
        // own text and the conversion reports failure.
        static TSBool TextToValue(bCString const &, bTObjArray<TProxy> &) { return TSFalse; }
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFocusMode2, gCFocusObject2)
{
    TS_PROPERTY_MEMBER_CONV(gCFocusMode2, m_arrCollectors, gTFocusProxyListConverter<gCFocusCollectorProxy2>,
                            "Collectors");
    TS_PROPERTY_MEMBER_CONV(gCFocusMode2, m_arrIndicators, gTFocusProxyListConverter<gCFocusIndicatorProxy2>,
                            "Indicators");
}

namespace
{
    // Over the count taken at the start, skipping what does not resolve.
    template <typename TFunction>
    void ForEachFocusCollector(bTObjArray<gCFocusCollectorProxy2> & a_arrList, TFunction && a_Function)
    {
        TSI32 const iCount = a_arrList.GetCount();
        // Both bounds are needed because a callback may change the list. If it grows from 3 to 4,
        // the new entry waits for the next call; if it shrinks to 2, the loop ends before reading
        // past the end.
        for (TSI32 i = 0; i < iCount && i < a_arrList.GetCount(); ++i)
            if (gCFocusCollector2 * pCollector = a_arrList[i].GetCollector())
                a_Function(*pCollector);
    }

    template <typename TFunction>
    void ForEachFocusIndicator(bTObjArray<gCFocusIndicatorProxy2> & a_arrList, TFunction && a_Function)
    {
        TSI32 const iCount = a_arrList.GetCount();
        for (TSI32 i = 0; i < iCount && i < a_arrList.GetCount(); ++i)
            if (gCFocusIndicator2 * pIndicator = a_arrList[i].GetIndicator())
                a_Function(*pIndicator);
    }
} // namespace

gCFocusMode2::gCFocusMode2() = default;

gCFocusMode2::~gCFocusMode2()
{
    // The indicators' proxies go first, then the collectors'.
    m_arrIndicators.RemoveAll();
    m_arrCollectors.RemoveAll();
}

bCString gCFocusMode2::GetRawExt() const
{
    return GetClassRawExt();
}

bCString gCFocusMode2::GetRawPath() const
{
    return GetClassRawPath();
}

void gCFocusMode2::CollectFocus(gSFocusContext const & a_Context, bTObjArray<gSFocusCandidate> & a_arrCandidates)
{
    ForEachFocusCollector(m_arrCollectors, [&](gCFocusCollector2 & a_Collector)
                          { a_Collector.CollectFocus(a_Context, a_arrCandidates); });
}

void gCFocusMode2::CollectTargets(gSFocusContext const & a_Context, bTObjArray<gSTargetCandidate> & a_arrCandidates)
{
    // All collectors write to one array, so list order matters: gCFocusLookAtCollector2 sets the
    // count itself and thereby replaces what earlier collectors put there.
    ForEachFocusCollector(m_arrCollectors, [&](gCFocusCollector2 & a_Collector)
                          { a_Collector.CollectTargets(a_Context, a_arrCandidates); });
}

void gCFocusMode2::SetFocusCandidate(gSFocusCandidate const & a_Candidate)
{
    ForEachFocusIndicator(m_arrIndicators,
                          [&](gCFocusIndicator2 & a_Indicator) { a_Indicator.SetFocusCandidate(a_Candidate); });
}

void gCFocusMode2::SetTargetCandidate(gSTargetCandidate const & a_Candidate)
{
    ForEachFocusIndicator(m_arrIndicators,
                          [&](gCFocusIndicator2 & a_Indicator) { a_Indicator.SetTargetCandidate(a_Candidate); });
}

void gCFocusMode2::OnPostRender()
{
    ForEachFocusIndicator(m_arrIndicators, [](gCFocusIndicator2 & a_Indicator) { a_Indicator.OnPostRender(); });
}

void gCFocusMode2::Activate()
{
    // An indicator named twice in the list is activated twice, and Deactivate likewise reaches it
    // twice.
    ForEachFocusIndicator(m_arrIndicators, [](gCFocusIndicator2 & a_Indicator) { a_Indicator.Activate(); });
}

void gCFocusMode2::Deactivate()
{
    // Indicators are reached through their handles, so this must run while the list is intact and
    // the documents are still bound; an indicator already gone from its map is passed over.
    ForEachFocusIndicator(m_arrIndicators, [](gCFocusIndicator2 & a_Indicator) { a_Indicator.Deactivate(); });
}

bCString gCFocusMode2::GetClassRawExt()
{
    // The leading dot matters: gCFocusModule2 puts "*" in front to form the watch pattern
    // "*.xfocmod".
    return ".xfocmod";
}

bCString gCFocusMode2::GetClassRawPath()
{
    return c_pcFocusRawPath;
}

gCFocusMode2 * gCFocusMode2::LoadRaw(bCString const & a_strName)
{
    // The inherited loader is not specific to modes, so its result is narrowed to this class
    // before it is returned.
    return g_FocusDocumentOnly<gCFocusMode2>(eCDocObject::LoadRaw(a_strName));
}

gCFocusMode2 * gCFocusMode2::LoadBinary(bCIStream & a_Stream)
{
    return g_FocusDocumentOnly<gCFocusMode2>(eCDocObject::LoadBinary(a_Stream));
}
