#ifndef TS_AUDIOCHANNEL_H_INCLUDED
#define TS_AUDIOCHANNEL_H_INCLUDED

// eCAudioChannel: one playing voice of the audio library, as the engine sees
// it. It holds the library's channel handle and turns each call into the
// library's call with engine types.
//
// What a caller may rely on:
// - Every operation that answers eEAudioResult answers 64 without a handle
//   and the library's result otherwise; the yes/no and number queries answer
//   false or 0 without a handle.
// - The voice belongs to the library, which frees or reuses it when the
//   sound ends: a handle that outlived its voice answers the library's
//   invalid-handle error, never a crash. Destroy forgets the handle and
//   leaves the voice playing.
// - SetLoopMode changes only the loop bits (1 off, 2 loop, 4 ping-pong) and
//   makes no library call when they are unchanged. SetFallOff sets linear
//   roll-off for eEAudioChannelFallOff_Linear and logarithmic for anything
//   else.
// - SetLocation asks the audio module to recompute the channel's occlusion
//   (when there is a module) and answers 0 once the position is set,
//   whatever that update found.
//
// Main thread only.

#include <cstddef>

#include "bedrock/kernel/ts_objectbase.h"
#include "engine/components/audio/objects/ts_audiotypes.h"
#include "engine_export.h"

class bCVector;
class eCAudioChannelGroup;
class eCAudioChannel;

// Told when the channel passes a sync point or its sound ends. Nothing in
// the engine sets one.
class ENGINE_EXPORT eIAudioChannelEventSink
{
public:
    virtual void OnSyncPoint(eCAudioChannel * a_pChannel, TSI32 a_iIndex) = 0;
    virtual void OnEndOfSound(eCAudioChannel * a_pChannel)                = 0;

protected:
    ~eIAudioChannelEventSink() = default;
};

class ENGINE_EXPORT eCAudioChannel : public bCObjectRefBase
{
    friend class eCAudioSound;

public:
    eCAudioChannel();
    eCAudioChannel(eCAudioChannel const & a_Source);
    eCAudioChannel & operator=(eCAudioChannel const & a_Source);
    ~eCAudioChannel() override;

public:
    void Destroy() override;

    FMOD::Channel * GetHandle() const { return m_pHandle; }

    eEAudioResult GetPan(TSF32 & a_fPan);
    eEAudioResult SetPan(TSF32 a_fPan);
    eEAudioResult GetVolume(TSF32 & a_fVolume);
    eEAudioResult SetVolume(TSF32 a_fVolume);
    eEAudioResult GetFrequency(TSF32 & a_fFrequency);
    eEAudioResult SetFrequency(TSF32 a_fFrequency);
    eEAudioResult GetLoopMode(TSU32 & a_u32Mode);
    eEAudioResult SetLoopMode(TSU32 a_u32Mode);
    eEAudioResult GetLoopCount(TSI32 & a_iCount);
    eEAudioResult SetLoopCount(TSI32 a_iCount);
    // 128 when the library leaves the priority unset.
    eEAudioResult GetPriority(TSU8 & a_u8Priority);
    eEAudioResult SetPriority(TSU8 a_u8Priority);
    // The start time on the mixer's sample clock, high and low words.
    eEAudioResult GetDelay(TSU32 & a_u32High, TSU32 & a_u32Low);
    eEAudioResult SetDelay(TSU32 a_u32High, TSU32 a_u32Low);
    eEAudioResult GetLocation(bCVector & a_vecPosition);
    eEAudioResult GetVelocity(bCVector & a_vecVelocity);
    eEAudioResult SetLocation(bCVector const & a_vecPosition);
    eEAudioResult SetVelocity(bCVector const & a_vecVelocity);
    eEAudioResult Get3DPanLevel(TSF32 & a_fLevel);
    eEAudioResult Set3DPanLevel(TSF32 a_fLevel);
    eEAudioResult Set3DSpread(TSF32 a_fAngle);
    eEAudioResult GetMinMaxDistance(TSF32 & a_fMin, TSF32 & a_fMax);
    eEAudioResult SetMinMaxDistance(TSF32 a_fMin, TSF32 a_fMax);
    eEAudioResult GetCone(TSF32 & a_fInsideAngle, TSF32 & a_fOutsideAngle, TSF32 & a_fOutsideVolume);
    eEAudioResult SetCone(TSF32 a_fInsideAngle, TSF32 a_fOutsideAngle, TSF32 a_fOutsideVolume);
    eEAudioResult GetConeOrientation(bCVector & a_vecOrientation);
    eEAudioResult SetConeOrientation(bCVector const & a_vecOrientation);
    eEAudioResult GetSpeakerLevels(eEAudioSpeaker a_enuSpeaker, TSF32 * a_pLevels, TSI32 a_iCount);
    eEAudioResult SetSpeakerLevels(eEAudioSpeaker a_enuSpeaker, TSF32 const * a_pLevels, TSI32 a_iCount);
    // 64 unless this channel and the group both have a handle.
    eEAudioResult SetChannelGroup(eCAudioChannelGroup * a_pGroup);
    eEAudioResult SetFallOff(eEAudioChannelFallOff a_enuFallOff);
    eEAudioResult SetPosition(eEAudioTimeUnit a_enuUnit, TSU32 a_u32Position);

    TSBool IsVirtual() const;
    TSBool IsPlaying() const;
    TSBool IsPaused() const;
    TSBool IsMuted() const;
    TSF32  GetAudibility() const;
    // The length of the channel's current sound; 0 without one.
    TSU32 GetDuration(eEAudioTimeUnit a_enuUnit) const;
    TSU32 GetPosition(eEAudioTimeUnit a_enuUnit) const;

    eEAudioResult GetWaveData(TSF32 * a_pValues, TSI32 a_iCount, TSI32 a_iChannelOffset);
    eEAudioResult GetDirectOcclusion(TSF32 & a_fOcclusion);
    eEAudioResult GetReverbOcclusion(TSF32 & a_fOcclusion);
    eEAudioResult Mute(TSBool a_bMute);
    eEAudioResult Pause(TSBool a_bPause);
    eEAudioResult Stop();

    // The audio module's occlusion update for this channel; false without a
    // module.
    TSBool UpdateOcclusion();

    void                      SetEventSink(eIAudioChannelEventSink * a_pSink) { m_pEventSink = a_pSink; }
    eIAudioChannelEventSink * GetEventSink() const { return m_pEventSink; }
    // Passed on to the sink when the library channel is this wrapper's.
    void OnSyncPoint(FMOD::Channel * a_pChannel, TSI32 a_iIndex);
    void OnEndOfSound(FMOD::Channel * a_pChannel);

protected:
    void Attach(FMOD::Channel * a_pHandle) { m_pHandle = a_pHandle; }
    void Invalidate();

private:
    FMOD::Channel *           m_pHandle;
    eIAudioChannelEventSink * m_pEventSink;
};

#endif
