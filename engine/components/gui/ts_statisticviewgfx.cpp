/*
 * Holds a gauge admin in its device modus while a statistics text view lives, and registers the
 * factory that builds views of the gauge kind.
 */
#include "engine/components/gui/ts_statisticviewgfx.h"

#include "engine/components/gfx/ts_gfxgauge.h"

eCStatisticViewGfx::eCStatisticViewGfx(eCGfxGaugeAdmin & a_Gauge)
    : m_Gauge(a_Gauge), m_enuSavedModus(eCGfxShared::eEGaugeModus_Off)
{
    // Read before the next line overwrites it; the destructor hands this value back.
    m_Gauge.GetModus(m_enuSavedModus);
    m_Gauge.SetModus(eCGfxShared::eEGaugeModus_Device);
}

eCStatisticViewGfx::~eCStatisticViewGfx()
{
    m_Gauge.SetModus(m_enuSavedModus);
}

namespace
{
    // Without a gauge the page is shown as plain text.
    eCStatisticView * MakeGaugeView(eCStatistic & a_Statistic, eCGuiWindow2 * a_pParent, void * a_pContext)
    {
        eCStatisticViewText * pView =
            a_pContext ? new eCStatisticViewGfx(*static_cast<eCGfxGaugeAdmin *>(a_pContext)) : new eCStatisticViewText;
        pView->Create(a_pParent);
        pView->SetStatistic(&a_Statistic);
        return pView;
    }

    struct SGaugeViewRegistrar
    {
        // Runs at static initialisation, so the kind is known without an explicit call.
        SGaugeViewRegistrar() { eCStatistic::SetViewFactory(eEStatisticViewKind_Gauge, &MakeGaugeView); }
    } const s_GaugeViewRegistrar;
} // namespace
