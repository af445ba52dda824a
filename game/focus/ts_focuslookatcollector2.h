#ifndef TS_FOCUSLOOKATCOLLECTOR2_H_INCLUDED
#define TS_FOCUSLOOKATCOLLECTOR2_H_INCLUDED

// gCFocusLookAtCollector2: the target collector for aiming. The view ray
// (the camera's Z axis through the context's matrix, optionally jittered by
// the shared random generator along the camera's X and Y axes) meets the
// first surface; the target lies 200 cm beyond it along the camera's own Z
// axis, or 10000 cm ahead when nothing is hit, and is always valid. The
// target list becomes that one candidate, or empty without a camera or a
// player. The jitter offset is the only state kept between calls: a
// smoothness above 0 keeps it as it was (zero after the properties are
// initialised).

#include "game/focus/ts_focuscollector2.h"

class GAME_EXPORT gCFocusLookAtCollector2 : public gCFocusCollector2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusLookAtCollector2, gCFocusCollector2)

public:
    static constexpr TSU32 ms_u32TraceFlags = 0x1083;
    static constexpr TSF32 ms_fBeyondHit    = 200.0f;
    static constexpr TSF32 ms_fFarAhead     = 10000.0f;

    gCFocusLookAtCollector2();
    ~gCFocusLookAtCollector2() override;

public:
    bEResult PostInitializeProperties() override;
    void     CollectTargets(gSFocusContext const & a_Context, bTObjArray<gSTargetCandidate> & a_arrCandidates) override;

    bool             IsJitterEnabled() const { return m_bJitterEnabled; }
    void             SetJitterEnabled(bool a_bEnabled) { m_bJitterEnabled = a_bEnabled; }
    TSF32            GetJitterStrength() const { return m_fJitterStrength; }
    void             SetJitterStrength(TSF32 a_fStrength) { m_fJitterStrength = a_fStrength; }
    TSF32            GetJitterRadiusX() const { return m_fJitterRadiusX; }
    void             SetJitterRadiusX(TSF32 a_fRadius) { m_fJitterRadiusX = a_fRadius; }
    TSF32            GetJitterRadiusY() const { return m_fJitterRadiusY; }
    void             SetJitterRadiusY(TSF32 a_fRadius) { m_fJitterRadiusY = a_fRadius; }
    TSI32            GetJitterSmoothness() const { return m_iJitterSmoothness; }
    void             SetJitterSmoothness(TSI32 a_iSmoothness) { m_iJitterSmoothness = a_iSmoothness; }
    bCVector const & GetJitterOffset() const { return m_vecJitterOffset; }

private:
    bool     m_bJitterEnabled    = false;
    TSF32    m_fJitterStrength   = 0.00001f;
    TSF32    m_fJitterRadiusX    = 1.0f;
    TSF32    m_fJitterRadiusY    = 1.0f;
    TSI32    m_iJitterSmoothness = 0;
    bCVector m_vecJitterOffset;
};

#endif
