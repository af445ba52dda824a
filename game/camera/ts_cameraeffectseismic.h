#ifndef TS_CAMERAEFFECTSEISMIC_H_INCLUDED
#define TS_CAMERAEFFECTSEISMIC_H_INCLUDED

// gCCameraEffectSeismicArray: a camera shake made of sinusoidal sources
// (gCCameraEffectSeismicSource, each an amplitude in world axes and a
// frequency with a fade of its own). The shake fades in over the warm-up,
// out over the cool-down at the end of the run, and weakens with the
// distance of the camera target (of the camera under a fixed camera) from
// the effect's origin between the inner and the outer radius. A running
// record's values of 0 and more replace the document's.

#include "bedrock/container/array/ts_refpropertyarray.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "game/camera/ts_cameraeffectbase.h"

class GAME_EXPORT gCCameraEffectSeismicSource : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCameraEffectSeismicSource, bCObjectRefBase)

public:
    gCCameraEffectSeismicSource();
    ~gCCameraEffectSeismicSource() override;

public:
    TS_CAMERAEFFECT_PROPERTY(bCVector, Amplitude, m_vecAmplitude)
    TS_CAMERAEFFECT_PROPERTY(TSF32, Frequency, m_fFrequency)
    TS_CAMERAEFFECT_PROPERTY(TSF32, AdditionalWarmUpTime, m_fAdditionalWarmUpTime)
    TS_CAMERAEFFECT_PROPERTY(TSF32, AdditionalCoolDownTime, m_fAdditionalCoolDownTime)

private:
    // A source used before a document sets it stands still.
    bCVector m_vecAmplitude            = bCVector(0.0f, 0.0f, 0.0f);
    TSF32    m_fFrequency              = 0.0f;
    TSF32    m_fAdditionalWarmUpTime   = 0.0f;
    TSF32    m_fAdditionalCoolDownTime = 0.0f;
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCameraEffectSeismicSource)

class GAME_EXPORT gCCameraEffectSeismicArray : public gCCameraEffectBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCameraEffectSeismicArray, gCCameraEffectBase)

public:
    gCCameraEffectSeismicArray();
    ~gCCameraEffectSeismicArray() override;

public:
    // Shakes the main camera for the record's elapsed time; false once the
    // effect is inactive or its duration has passed. A frame of no strength
    // leaves the camera as it is and goes on.
    TSBool RunEffect(gSCameraState & a_State, gSRunningCameraEffect & a_Running) override;

    // The strength of the shake at the distance from the origin (1 up to
    // twice the inner radius, then falling, 0 from the outer radius on) and
    // at the time; exposed for the effect's callers and tests.
    static TSF32 GetDistanceFactor(TSF32 a_fDistance, TSF32 a_fInner, TSF32 a_fOuter);
    static TSF32 GetTimeFactor(TSF32 a_fElapsed, TSF32 a_fDuration, TSF32 a_fWarmUp, TSF32 a_fCoolDown);

public:
    TS_CAMERAEFFECT_PROPERTY(TSF32, LookAtDistance, m_fLookAtDistance)
    TS_CAMERAEFFECT_PROPERTY(TSF32, LookAtDistorsion, m_fLookAtDistorsion)
    bTRefPropertyArray<gCCameraEffectSeismicSource *> &       AccessSeismicSources() { return m_arrSeismicSources; }
    bTRefPropertyArray<gCCameraEffectSeismicSource *> const & GetSeismicSources() const { return m_arrSeismicSources; }

private:
    TSF32                                             m_fLookAtDistance   = 0.0f;
    TSF32                                             m_fLookAtDistorsion = 0.0f;
    bTRefPropertyArray<gCCameraEffectSeismicSource *> m_arrSeismicSources;
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCameraEffectSeismicArray)

#endif
