/*
 * Builds the one shared set of animation settings on first use, tying each option to its
 * configuration key and to a default value.
 */
#include "engine/components/animation2/ts_animationoptions.h"

eSAnimationOptions & eSAnimationOptions::GetInstance()
{
    // Constructed by the first call and, by the C++11 rule for local statics, once even if threads
    // race; callers share this object by reference.
    static eSAnimationOptions s_Options;
    return s_Options;
}

eSAnimationOptions::eSAnimationOptions()
    : m_DefaultFadeTime("/Engine/Animation/DefaultFadeTime", 0.2f),
      m_RagDollManualSleepDetection("/Engine/Animation/RagDollManualSleepDetection", true),
      m_RagDollSleepDetectInterval("/Engine/Animation/RagDollSleepDetectInterval", 0.5f),
      m_RagDollSleepDetectThreshold("/Engine/Animation/RagDollSleepDetectThreshold", 0.0005f),
      m_RagDollDeathPoseThreshold("/Engine/Animation/RagDollDeathPoseThreshold", 1.0f),
      m_RagDollDampingThreshold("/Engine/Animation/RagDollDampingThreshold", 1.0f),
      m_RagDollStartDampingTime("/Engine/Animation/RagDollStartDampingTime", 20.0f),
      m_RagDollDampPerSecond("/Engine/Animation/RagDollDampPerSecond", 10.0f),
      m_RagDollMaxDamping("/Engine/Animation/RagDollMaxDamping", 100.0f),
      m_RagDollForceDistribution("/Engine/Animation/RagDollForceDistribution", 5)
{
}
