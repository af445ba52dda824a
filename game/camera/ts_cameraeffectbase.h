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

class gSCameraState;
struct gSRunningCameraEffect;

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

    // One frame of the running effect; whether it goes on. The base answers
    // false.
    virtual TSBool RunEffect(gSCameraState & a_State, gSRunningCameraEffect & a_Running);

public:
    bool  GetActive() const { return m_bActive; }
    bool  GetUpdateCameraData() const { return m_bUpdateCameraData; }
    TSF32 GetDuration() const { return m_fDuration; }
    TSF32 GetWarmUpTime() const { return m_fWarmUpTime; }
    TSF32 GetCoolDownTime() const { return m_fCoolDownTime; }
    TSF32 GetInnerRadius() const { return m_fInnerRadius; }
    TSF32 GetOuterRadius() const { return m_fOuterRadius; }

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
