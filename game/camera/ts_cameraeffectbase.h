#ifndef TS_CAMERAEFFECTBASE_H_INCLUDED
#define TS_CAMERAEFFECTBASE_H_INCLUDED

// gCCameraEffectBase: a camera effect document (an earthquake's shake, ...)
// of the camera library. The camera admin runs each started effect once a
// frame through RunEffect until it answers false; the base effect has no
// motion of its own and ends at once.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"
#include "game/camera/ts_cameratypebase.h"
#include "game_export.h"

class bCIStream;
class gSCameraState;
struct gSRunningCameraEffect;

// A stored property's accessors; the setter notifies the change.
#define TS_CAMERAEFFECT_PROPERTY(TYPE, NAME, MEMBER)                                                                   \
    TYPE const & Get##NAME() const                                                                                     \
    {                                                                                                                  \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    void Set##NAME(TYPE const & a_Value)                                                                               \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

class GAME_EXPORT gCCameraEffectBase : public gCCameraObject
{
    TS_DECLARE_PROPERTYOBJECT(gCCameraEffectBase, gCCameraObject)

public:
    gCCameraEffectBase();
    ~gCCameraEffectBase() override;

public:
    bCString        GetRawExt() const override;  // ".xcae"
    bCString        GetRawPath() const override; // "#K4:/data/raw/library/cameratypes/"
    static bCString GetClassRawExt();
    static bCString GetClassRawPath();

    // The raw document of the file as a camera effect: a document of
    // another class is released and the answer is null.
    static gCCameraEffectBase * LoadRaw(bCString const & a_strPath);
    // A compiled effect record from the stream, the same way.
    static gCCameraEffectBase * LoadBinary(bCIStream & a_Stream);

    // One frame of the running effect; whether it goes on. The base answers
    // false.
    virtual TSBool RunEffect(gSCameraState & a_State, gSRunningCameraEffect & a_Running);

public:
    TS_CAMERAEFFECT_PROPERTY(bool, Active, m_bActive)
    TS_CAMERAEFFECT_PROPERTY(bool, UpdateCameraData, m_bUpdateCameraData)
    TS_CAMERAEFFECT_PROPERTY(TSF32, Duration, m_fDuration)
    TS_CAMERAEFFECT_PROPERTY(TSF32, WarmUpTime, m_fWarmUpTime)
    TS_CAMERAEFFECT_PROPERTY(TSF32, CoolDownTime, m_fCoolDownTime)
    TS_CAMERAEFFECT_PROPERTY(TSF32, InnerRadius, m_fInnerRadius)
    TS_CAMERAEFFECT_PROPERTY(TSF32, OuterRadius, m_fOuterRadius)

private:
    bool  m_bActive           = false;
    bool  m_bUpdateCameraData = false;
    TSF32 m_fDuration         = 0.0f;
    TSF32 m_fWarmUpTime       = 0.0f;
    TSF32 m_fCoolDownTime     = 0.0f;
    TSF32 m_fInnerRadius      = 0.0f;
    TSF32 m_fOuterRadius      = 0.0f;
};

#endif
