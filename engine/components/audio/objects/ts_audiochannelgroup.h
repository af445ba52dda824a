#ifndef TS_AUDIOCHANNELGROUP_H_INCLUDED
#define TS_AUDIOCHANNELGROUP_H_INCLUDED

// eCAudioChannelGroup: a mixing group of the audio library with a volume
// scale factor. The group plays at factor x the volume it is given and
// reports the volume it was given: a factor of 0.4 and SetVolume(1.0) play
// at 0.4 and report 1.0; a factor of 0 (or below) plays silent and reports
// 0. A new factor counts from the next SetVolume.
//
// Every operation that answers eEAudioResult answers 64 without a handle,
// but the factor's getter and setter, which never call the library and
// answer 0. Destroy releases the library group. Main thread only.

#include <cstddef>

#include "bedrock/kernel/ts_objectbase.h"
#include "engine/components/audio/objects/ts_audiotypes.h"
#include "engine_export.h"

class ENGINE_EXPORT eCAudioChannelGroup : public bCObjectRefBase
{
    friend class eCAudioModule;

public:
    eCAudioChannelGroup();
    eCAudioChannelGroup(eCAudioChannelGroup const & a_Source);
    eCAudioChannelGroup & operator=(eCAudioChannelGroup const & a_Source);
    ~eCAudioChannelGroup() override;

public:
    void Destroy() override;

    FMOD::ChannelGroup * GetHandle() const { return m_pHandle; }

    eEAudioResult SetVolume(TSF32 a_fVolume);
    eEAudioResult GetVolume(TSF32 & a_fVolume);
    eEAudioResult SetVolumeScaleFactor(TSF32 a_fFactor);
    eEAudioResult GetVolumeScaleFactor(TSF32 & a_fFactor);
    eEAudioResult GetPitch(TSF32 & a_fPitch);
    eEAudioResult SetPitch(TSF32 a_fPitch);
    eEAudioResult SetMute(TSBool a_bMute);

protected:
    void Attach(FMOD::ChannelGroup * a_pHandle) { m_pHandle = a_pHandle; }
    void Invalidate();

private:
    void ReleaseHandle();

    FMOD::ChannelGroup * m_pHandle;
    TSF32                m_fVolumeScaleFactor;
};

#endif
