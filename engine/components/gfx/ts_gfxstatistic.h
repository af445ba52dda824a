#ifndef TS_GFXSTATISTIC_H_INCLUDED
#define TS_GFXSTATISTIC_H_INCLUDED

// The "Gfx" pages of the statistics browser: the gauge counters since the
// previous update, as text lines. A drawing page ("Gfx") carries three
// children of the other kinds: "Locks", "Switches" and "Executes".
//
// A view of these pages keeps the gauges counting everything (modus 3)
// while it is open and puts back the modus it found when it closes; views
// nest, each restoring what it found.

#include "engine/core/ts_statistic.h"

class eCGfxGaugeAdmin;

class ENGINE_EXPORT eCStatisticGfxAdmin : public eCStatisticText
{
public:
    enum eEKind : TSI32
    {
        eEKind_Drawing  = 0,
        eEKind_Locks    = 1,
        eEKind_Switches = 2,
        eEKind_Executes = 3
    };

    // A drawing page adds its three children.
    eCStatisticGfxAdmin(bCString const & a_strTitle, TSI32 a_iKind, eCGfxGaugeAdmin & a_Gauge);
    ~eCStatisticGfxAdmin() override;

    // The gauge view: a text view that keeps the gauges counting while it
    // lives.
    eCStatisticView * CreateView(eCGuiWindow2 * a_pParent) override;
    // Copies the gauge values, resets the counters and lists the page's
    // kind: a header line, then one line per counter. A kind outside 0 to 3
    // lists nothing.
    void Update() override;

    TSI32 GetKind() const { return m_iKind; }

private:
    TSI32             m_iKind;
    eCGfxGaugeAdmin & m_Gauge;
};

#endif
