#ifndef TS_ANIMATIONOPTIONS_H_INCLUDED
#define TS_ANIMATIONOPTIONS_H_INCLUDED

// eSAnimationOptions: the animation settings, in this order, with their
// defaults (a key no layer holds is added to the global layer with it).

#include "engine/core/ts_engineoptions.h"

struct ENGINE_EXPORT eSAnimationOptions
{
    static eSAnimationOptions & GetInstance();
    eSAnimationOptions();

    eTCfgOption<TSF32> m_DefaultFadeTime;             // "/Engine/Animation/DefaultFadeTime", 0.2
    eTCfgOption<bool>  m_RagDollManualSleepDetection; // "/Engine/Animation/RagDollManualSleepDetection", true
    eTCfgOption<TSF32> m_RagDollSleepDetectInterval;  // 0.5
    eTCfgOption<TSF32> m_RagDollSleepDetectThreshold; // 0.0005
    eTCfgOption<TSF32> m_RagDollDeathPoseThreshold;   // 1.0
    eTCfgOption<TSF32> m_RagDollDampingThreshold;     // 1.0
    eTCfgOption<TSF32> m_RagDollStartDampingTime;     // 20.0
    eTCfgOption<TSF32> m_RagDollDampPerSecond;        // 10.0
    eTCfgOption<TSF32> m_RagDollMaxDamping;           // 100.0
    eTCfgOption<TSI32> m_RagDollForceDistribution;    // 5
};

#endif
