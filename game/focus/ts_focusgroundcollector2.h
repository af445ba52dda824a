#ifndef TS_FOCUSGROUNDCOLLECTOR2_H_INCLUDED
#define TS_FOCUSGROUNDCOLLECTOR2_H_INCLUDED

// gCFocusGroundCollector2: the target collector that finds the ground point
// the camera looks at. A ray of 100000 cm along the camera's Z axis finds
// the point; a surface steeper than 49 degrees is walkable only when ground
// just below, in front of it, is (searched 65 cm down from 5 cm, then 20 cm
// in front); with TestForFreeSpace the space above the point must hold an
// upright capsule free of entities. A valid point scores 1.0 and is handed
// to OnRateTarget (the candidate's address as the integer), which may
// rewrite it. The target list becomes exactly the one candidate: score 0
// when nothing valid is found, at the player's position without a hit, at
// (0, 0, 0) without a player. Keeps no state between calls.

#include "engine/core/ts_scriptproxy.h"
#include "game/focus/ts_focuscollector2.h"

class GAME_EXPORT gCFocusGroundCollector2 : public gCFocusCollector2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusGroundCollector2, gCFocusCollector2)

public:
    static constexpr TSU32 ms_u32TraceFlags      = 0x100A1;
    static constexpr TSF32 ms_fRayLength         = 100000.0f;
    static constexpr TSF32 ms_fWalkableDeg       = 49.0f;
    static constexpr TSF32 ms_fStepDown          = 65.0f;
    static constexpr TSF32 ms_fFirstStepOut      = 5.0f;
    static constexpr TSF32 ms_fSecondStepOut     = 20.0f;
    static constexpr TSU32 ms_u32FreeSpaceShapes = 3;

    gCFocusGroundCollector2();
    ~gCFocusGroundCollector2() override;

public:
    bEResult PostInitializeProperties() override;
    void     CollectTargets(gSFocusContext const & a_Context, bTObjArray<gSTargetCandidate> & a_arrCandidates) override;

    // Whether nothing overlaps the test capsule over the point.
    bool TestFreeSpace(bCVector const & a_vecPoint) const;

    bool                        GetTestForFreeSpace() const { return m_bTestForFreeSpace; }
    void                        SetTestForFreeSpace(bool a_bTest) { m_bTestForFreeSpace = a_bTest; }
    TSF32                       GetTestCapsuleRadius() const { return m_fTestCapsuleRadius; }
    void                        SetTestCapsuleRadius(TSF32 a_fRadius) { m_fTestCapsuleRadius = a_fRadius; }
    TSF32                       GetTestCapsuleHeight() const { return m_fTestCapsuleHeight; }
    void                        SetTestCapsuleHeight(TSF32 a_fHeight) { m_fTestCapsuleHeight = a_fHeight; }
    eCScriptProxyScript &       AccessOnRateTarget() { return m_OnRateTarget; }
    eCScriptProxyScript const & GetOnRateTarget() const { return m_OnRateTarget; }

private:
    bool                m_bTestForFreeSpace  = true;
    TSF32               m_fTestCapsuleRadius = 50.0f;
    TSF32               m_fTestCapsuleHeight = 100.0f;
    eCScriptProxyScript m_OnRateTarget;
};

#endif
