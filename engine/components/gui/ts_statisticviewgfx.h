#ifndef TS_STATISTICVIEWGFX_H_INCLUDED
#define TS_STATISTICVIEWGFX_H_INCLUDED

// The text view of a graphics statistics page: the gauges count everything
// (modus 3) while it lives and get back the modus it found afterwards;
// views nest, each restoring what it found. Statistics ask for it as the
// gauge view kind with the gauge admin as context.

#include "engine/components/gfx/ts_gfxshared.h"
#include "engine/components/gui/ts_statisticscreen.h"

class eCGfxGaugeAdmin;

class ENGINE_EXPORT eCStatisticViewGfx : public eCStatisticViewText
{
public:
    explicit eCStatisticViewGfx(eCGfxGaugeAdmin & a_Gauge);
    ~eCStatisticViewGfx() override;
    eCStatisticViewGfx(eCStatisticViewGfx const &)             = delete;
    eCStatisticViewGfx & operator=(eCStatisticViewGfx const &) = delete;

private:
    eCGfxGaugeAdmin &         m_Gauge;
    eCGfxShared::eEGaugeModus m_enuSavedModus;
};

#endif
