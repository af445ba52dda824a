#ifndef TS_WEATHERSTATES_H_INCLUDED
#define TS_WEATHERSTATES_H_INCLUDED

// eCWeatherStates: one named kind of weather ("clear", "storm"): 23 day
// curves giving light, ambience, fog, sky, clouds and post-processing for
// every time of day (0 midnight, 0.5 noon), plus fixed settings for the
// precipitation, the looping ambient sound, thunder, a random effect and
// wind. The weather module holds every state by reference, evaluates them
// at the time of day and blends their current states (eCWeatherState) by
// their blend factors.
//
// Stream: the declared properties, then the body: u16 version 15, the
// name, the 23 curves in stream order. Older bodies are read by the
// version table of OnRead. A curve's wrap mode is not streamed: Create
// makes every curve but Temperature cyclic and reading keeps that.
//
// A copy made with operator= is silent: it owns no channel and no sound
// resource until its own UpdateLoopSound (otherwise both would stop and
// release them).
//
// The loop sound follows BlendFactor × LoopVolume: above 0 it plays (found
// by the name LoopSample on first use, started once the sound's data is
// loaded: paused at volume 0 in the ambient group, then looped endlessly
// from its start and resumed) at that volume; otherwise it is stopped and
// its channel released. The audio objects sit above the environment and
// install SLoopSoundHooks; without them every state stays silent.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_range.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/particles/ts_floatscale.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorscale.h"

class eCAudioChannel;
class eCSoundResource2;

class ENGINE_EXPORT eCWeatherStates : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCWeatherStates, bCObjectRefBase)

public:
    // What the loop sound asks of the audio objects.
    struct SLoopSoundHooks
    {
        // A new channel with one reference for the caller.
        eCAudioChannel * (*m_pfnCreateChannel)() = nullptr;
        // Pauses the started channel, loops it endlessly (loop mode 2, count
        // -1) from position 0 and resumes it.
        void (*m_pfnLoop)(eCAudioChannel & a_Channel)                       = nullptr;
        void (*m_pfnSetVolume)(eCAudioChannel & a_Channel, TSF32 a_fVolume) = nullptr;
        // Stops the channel and gives the caller's reference back.
        void (*m_pfnStopAndRelease)(eCAudioChannel & a_Channel) = nullptr;
    };
    static void                    SetLoopSoundHooks(SLoopSoundHooks const & a_Hooks);
    static SLoopSoundHooks const & GetLoopSoundHooks();

    // The evaluated (or blended) weather: one field per curve, colours
    // without alpha, and the state's wind power. A new record is all zero.
    class ENGINE_EXPORT eCWeatherState
    {
    public:
        eCWeatherState() = default;

        eCWeatherState & operator+=(eCWeatherState const & a_Other);
        eCWeatherState & operator-=(eCWeatherState const & a_Other);
        eCWeatherState & operator*=(TSF32 a_fFactor);
        eCWeatherState & operator*=(eCWeatherState const & a_Other);
        eCWeatherState   operator+(eCWeatherState const & a_Other) const;
        eCWeatherState   operator-(eCWeatherState const & a_Other) const;
        eCWeatherState   operator*(TSF32 a_fFactor) const;
        eCWeatherState   operator*(eCWeatherState const & a_Other) const;
        void             Reset();
        // Field by field: this += other × factor.
        eCWeatherState & AddScaled(eCWeatherState const & a_Other, TSF32 a_fFactor);
        // Field by field: this = from × (1 − factor) + to × factor, the same
        // values as the operators give, without their temporaries.
        eCWeatherState & SetBlend(eCWeatherState const & a_From, eCWeatherState const & a_To, TSF32 a_fFactor);

    public:
        bCFloatColor LightDiffuseColor;
        bCFloatColor LightSpecularColor;
        TSF32        LightIntensity = 0.0f;
        bCFloatColor AmbientIndoorColor;
        bCFloatColor AmbientBackLightColor;
        TSF32        ShadowDensity = 0.0f;
        bCFloatColor AmbientGeneralColor;
        TSF32        AmbientIntensity = 0.0f;
        bCFloatColor FogColor;
        TSF32        FogStart   = 0.0f;
        TSF32        FogEnd     = 0.0f;
        TSF32        FogDensity = 0.0f;
        bCFloatColor SkyColor;
        bCFloatColor HazeColor;
        TSF32        CloudThickness = 0.0f;
        bCFloatColor CloudColor;
        TSF32        Exposure       = 0.0f;
        TSF32        BloomIntensity = 0.0f;
        TSF32        BloomThreshold = 0.0f;
        TSF32        BloomOffset    = 0.0f;
        TSF32        Temperature    = 0.0f;
        TSF32        WindPower      = 0.0f;
        TSF32        Saturation     = 0.0f;
        bCFloatColor TintColor;
    };

public:
    eCWeatherStates();
    eCWeatherStates(eCWeatherStates const & a_Source);
    eCWeatherStates & operator=(eCWeatherStates const & a_Source);
    ~eCWeatherStates() override;

public:
#define TS_WEATHERSTATES_PROPERTY(TYPE, NAME, MEMBER)                                                                  \
    TYPE const & Get##NAME() const                                                                                     \
    {                                                                                                                  \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    TYPE & Access##NAME()                                                                                              \
    {                                                                                                                  \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    void Set##NAME(TYPE const & a_Value)                                                                               \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }
    TS_WEATHERSTATES_PROPERTY(TSI32, ParticlesPerSecond, m_iParticlesPerSecond)
    TS_WEATHERSTATES_PROPERTY(bCVector2, SpeedMinMax, m_vecSpeedMinMax)
    TS_WEATHERSTATES_PROPERTY(bCVector2, Size, m_vecSize)
    TS_WEATHERSTATES_PROPERTY(TSF32, DirectionScale, m_fDirectionScale)
    TS_WEATHERSTATES_PROPERTY(TSI32, CurrentTextureTile, m_iCurrentTextureTile)
    TS_WEATHERSTATES_PROPERTY(TSF32, SpawnPointDizzer, m_fSpawnPointDizzer)
    TS_WEATHERSTATES_PROPERTY(TSF32, JitterPower, m_fJitterPower)
    TS_WEATHERSTATES_PROPERTY(TSF32, JitterSpeed, m_fJitterSpeed)
    TS_WEATHERSTATES_PROPERTY(TSF32, SplashDuration, m_fSplashDuration)
    TS_WEATHERSTATES_PROPERTY(TSI32, SplashTextureTile, m_iSplashTextureTile)
    TS_WEATHERSTATES_PROPERTY(bCVector2, SplashSizeScale, m_vecSplashSizeScale)
    TS_WEATHERSTATES_PROPERTY(bCString, LoopSample, m_strLoopSample)
    TS_WEATHERSTATES_PROPERTY(TSF32, LoopVolume, m_fLoopVolume)
    TS_WEATHERSTATES_PROPERTY(TSF32, ThunderProbability, m_fThunderProbability)
    TS_WEATHERSTATES_PROPERTY(TSF32, ThunderDuration, m_fThunderDuration)
    TS_WEATHERSTATES_PROPERTY(bCRange1, ThunderIntesity, m_ThunderIntesity)
    TS_WEATHERSTATES_PROPERTY(bCString, RandomEffect, m_strRandomEffect)
    TS_WEATHERSTATES_PROPERTY(TSF32, EffectProbability, m_fEffectProbability)
    TS_WEATHERSTATES_PROPERTY(TSF32, WindPower, m_fWindPower)
#undef TS_WEATHERSTATES_PROPERTY

#define TS_WEATHERSTATES_CURVE(TYPE, NAME)                                                                             \
    TYPE & Get##NAME()                                                                                                 \
    {                                                                                                                  \
        return m_##NAME;                                                                                               \
    }                                                                                                                  \
    TYPE const & Get##NAME() const                                                                                     \
    {                                                                                                                  \
        return m_##NAME;                                                                                               \
    }
    TS_WEATHERSTATES_CURVE(eCColorScale, LightDiffuseColor)
    TS_WEATHERSTATES_CURVE(eCColorScale, LightSpecularColor)
    TS_WEATHERSTATES_CURVE(eCFloatScale, LightIntensity)
    TS_WEATHERSTATES_CURVE(eCColorScale, AmbientIndoorColor)
    TS_WEATHERSTATES_CURVE(eCColorScale, AmbientBackLightColor)
    TS_WEATHERSTATES_CURVE(eCFloatScale, ShadowDensity)
    TS_WEATHERSTATES_CURVE(eCColorScale, AmbientGeneralColor)
    TS_WEATHERSTATES_CURVE(eCFloatScale, AmbientIntensity)
    TS_WEATHERSTATES_CURVE(eCColorScale, FogColor)
    TS_WEATHERSTATES_CURVE(eCFloatScale, FogStart)
    TS_WEATHERSTATES_CURVE(eCColorScale, SkyColor)
    TS_WEATHERSTATES_CURVE(eCColorScale, HazeColor)
    TS_WEATHERSTATES_CURVE(eCFloatScale, FogEnd)
    TS_WEATHERSTATES_CURVE(eCFloatScale, FogDensity)
    TS_WEATHERSTATES_CURVE(eCFloatScale, CloudThickness)
    TS_WEATHERSTATES_CURVE(eCColorScale, CloudColor)
    TS_WEATHERSTATES_CURVE(eCFloatScale, Exposure)
    TS_WEATHERSTATES_CURVE(eCFloatScale, BloomIntensity)
    TS_WEATHERSTATES_CURVE(eCFloatScale, BloomThreshold)
    TS_WEATHERSTATES_CURVE(eCFloatScale, BloomOffset)
    TS_WEATHERSTATES_CURVE(eCFloatScale, Temperature)
    TS_WEATHERSTATES_CURVE(eCFloatScale, Saturation)
    TS_WEATHERSTATES_CURVE(eCColorScale, TintColor)
#undef TS_WEATHERSTATES_CURVE

    bCString const & GetName() const
    {
        return m_strName;
    }
    // False when another state of the weather module bears the name.
    bool SetName(bCString const & a_strName);

    TSF32 GetBlendFactor() const
    {
        return m_fBlendFactor;
    }
    void SetBlendFactor(TSF32 a_fFactor)
    {
        m_fBlendFactor = a_fFactor;
    }

    // Starts, follows or stops the loop sound by BlendFactor × LoopVolume.
    void             UpdateLoopSound();
    eCAudioChannel * GetLoopChannel() const
    {
        return m_pLoopChannel;
    }

    // The record of every curve at fmod(a_fTime, 1). The curves are
    // evaluated when the record is next read, not here: a frame sets the
    // time of every state but reads only the few its environments, zones
    // and modes blend. A curve changed between the two shows in the record.
    void                   SetCurrentDayTime(TSF32 a_fTime);
    eCWeatherState const & GetCurrentState() const
    {
        if (m_bCurrentStatePending)
            EvaluateCurrentState();
        return m_CurrentState;
    }

public:
    TSU16    GetVersion() const override;
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;
    bEResult PostInitializeProperties() override;

protected:
    void StartSound();
    void StopSound();

private:
    void CopyCurves(eCWeatherStates const & a_Source);

private:
    TSI32     m_iParticlesPerSecond = 0;
    bCVector2 m_vecSpeedMinMax;
    bCVector2 m_vecSize;
    TSF32     m_fDirectionScale     = 0.0f;
    TSI32     m_iCurrentTextureTile = 0;
    TSF32     m_fSpawnPointDizzer   = 0.0f;
    TSF32     m_fJitterPower        = 0.0f;
    TSF32     m_fJitterSpeed        = 0.0f;
    TSF32     m_fSplashDuration     = 0.0f;
    TSI32     m_iSplashTextureTile  = 0;
    bCVector2 m_vecSplashSizeScale;
    bCString  m_strLoopSample;
    TSF32     m_fLoopVolume         = 0.0f;
    TSF32     m_fThunderProbability = 0.0f;
    TSF32     m_fThunderDuration    = 0.0f;
    bCRange1  m_ThunderIntesity;
    bCString  m_strRandomEffect;
    TSF32     m_fEffectProbability = 0.0f;
    TSF32     m_fWindPower         = 0.0f;

    bCString     m_strName;
    eCColorScale m_LightDiffuseColor;
    eCColorScale m_LightSpecularColor;
    eCFloatScale m_LightIntensity;
    eCColorScale m_AmbientIndoorColor;
    eCColorScale m_AmbientBackLightColor;
    eCFloatScale m_ShadowDensity;
    eCColorScale m_AmbientGeneralColor;
    eCFloatScale m_AmbientIntensity;
    eCColorScale m_FogColor;
    eCFloatScale m_FogStart;
    eCColorScale m_SkyColor;
    eCColorScale m_HazeColor;
    eCFloatScale m_FogEnd;
    eCFloatScale m_FogDensity;
    eCFloatScale m_CloudThickness;
    eCColorScale m_CloudColor;
    eCFloatScale m_Exposure;
    eCFloatScale m_BloomIntensity;
    eCFloatScale m_BloomThreshold;
    eCFloatScale m_BloomOffset;
    eCFloatScale m_Temperature;
    eCFloatScale m_Saturation;
    eCColorScale m_TintColor;

    TSF32                  m_fBlendFactor = 1.0f;
    mutable eCWeatherState m_CurrentState;
    mutable bool           m_bCurrentStatePending = false;
    TSF32                  m_fCurrentStateTime    = 0.0f;

    void EvaluateCurrentState() const;

    // The playing loop (one reference) and the sound it plays, with the
    // sound resources' generation it was found at (the cache owns it).
    eCAudioChannel *   m_pLoopChannel           = nullptr;
    eCSoundResource2 * m_pLoopSound             = nullptr;
    TSU32              m_u32LoopSoundGeneration = 0;
};

#endif
