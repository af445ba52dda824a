#ifndef TS_AUDIOSOUND_H_INCLUDED
#define TS_AUDIOSOUND_H_INCLUDED

// eCAudioSound: a sound of the audio library (a decoded sample or a
// stream), created from memory, with its defaults, sync points and play.
//
// What a caller may rely on:
// - Create answers 2 while there is no audio system (audio off or absent),
//   5 when the library cannot make the sound, 1 when it did; on 2 and 5 the
//   sound held before stays.
// - Every other operation that answers eEAudioResult answers 64 without a
//   handle; GetLength and GetSyncPointCount answer 0.
// - Play into a channel group writes the group's priority into the sound's
//   defaults (it stays for later plays), attaches whatever channel the
//   library returned to the wrapper (also when playing failed), puts the
//   channel into the group and updates its occlusion.
// - Destroy releases the library sound.
//
// Main thread only.

#include <cstddef>

#include "bedrock/kernel/ts_objectbase.h"
#include "engine/components/audio/objects/ts_audiotypes.h"
#include "engine_export.h"

class bCString;
class eCAudioChannel;

class ENGINE_EXPORT eCAudioSound : public bCObjectRefBase
{
public:
    // What Create reads: the bytes (a file name or a block in memory, as
    // the mode says: the library opens no file and refuses a name), their
    // length and the library's sound-mode bits.
    struct SCreateFromMemory
    {
        void const * m_pData     = nullptr;
        TSU32        m_u32Length = 0;
        TSU32        m_u32Mode   = 0;
    };

    // The starting values of a sound's defaults when the library leaves
    // them unread.
    static constexpr TSF32 ms_fDefaultFrequency = 44100.0f;
    static constexpr TSF32 ms_fDefaultVolume    = 1.0f;
    static constexpr TSF32 ms_fDefaultPan       = 0.0f;
    static constexpr TSU8  ms_u8DefaultPriority = 128;

public:
    eCAudioSound();
    eCAudioSound(eCAudioSound const & a_Source);
    eCAudioSound & operator=(eCAudioSound const & a_Source);
    ~eCAudioSound() override;

public:
    using bCObjectRefBase::Create;
    void Destroy() override;

    FMOD::Sound * GetHandle() const { return m_pHandle; }

    bEResult Create(SCreateFromMemory const & a_Description);

    eEAudioResult GetDefaults(TSF32 & a_fFrequency, TSF32 & a_fVolume, TSF32 & a_fPan, TSU8 & a_u8Priority);
    // Null pointers are not written.
    eEAudioResult GetDefaults(TSF32 * a_pFrequency, TSF32 * a_pVolume, TSF32 * a_pPan, TSU8 * a_pPriority);
    eEAudioResult SetDefaults(TSF32 a_fFrequency, TSF32 a_fVolume, TSF32 a_fPan, TSU8 a_u8Priority);
    // Replaces the values whose pointers are given and keeps the others.
    eEAudioResult SetDefaults(TSF32 const * a_pFrequency, TSF32 const * a_pVolume, TSF32 const * a_pPan,
                              TSU8 const * a_pPriority);
    eEAudioResult GetVariations(TSF32 & a_fFrequency, TSF32 & a_fVolume, TSF32 & a_fPan);
    eEAudioResult SetVariations(TSF32 a_fFrequency, TSF32 a_fVolume, TSF32 a_fPan);
    eEAudioResult GetLoopCount(TSI32 & a_iCount);
    eEAudioResult SetLoopCount(TSI32 a_iCount);
    eEAudioResult GetCone(TSF32 & a_fInsideAngle, TSF32 & a_fOutsideAngle, TSF32 & a_fOutsideVolume);
    eEAudioResult SetCone(TSF32 a_fInsideAngle, TSF32 a_fOutsideAngle, TSF32 a_fOutsideVolume);
    eEAudioResult GetMinMaxDistance(TSF32 & a_fMin, TSF32 & a_fMax);
    eEAudioResult SetMinMaxDistance(TSF32 a_fMin, TSF32 a_fMax);
    eEAudioResult GetMode(TSU32 & a_u32Mode);
    eEAudioResult SetMode(TSU32 a_u32Mode);
    // The mode without the removed bits, plus the added ones.
    eEAudioResult ModifyMode(TSU32 a_u32Remove, TSU32 a_u32Add);
    TSU32         GetLength(eEAudioTimeUnit a_enuUnit) const;
    eEAudioResult GetFormat(eEAudioSoundType * a_pType, eEAudioSoundFormat * a_pFormat, TSI32 * a_pChannels,
                            TSI32 * a_pBits);
    eEAudioResult Lock(TSU32 a_u32Offset, TSU32 a_u32Length, void ** a_ppFirst, void ** a_ppSecond,
                       TSU32 * a_pFirstLength, TSU32 * a_pSecondLength);
    eEAudioResult Unlock(void * a_pFirst, void * a_pSecond, TSU32 a_u32FirstLength, TSU32 a_u32SecondLength);

    TSI32 GetSyncPointCount() const;
    // Offset and name (at most 255 characters) are written only on success.
    eEAudioResult GetSyncPointInfo(TSI32 a_iIndex, eEAudioTimeUnit a_enuUnit, TSU32 & a_u32Offset,
                                   bCString & a_strName);
    eEAudioResult AddSyncPoint(TSU32 a_u32Offset, eEAudioTimeUnit a_enuUnit);
    eEAudioResult DeleteSyncPoint(TSI32 a_iIndex);
    // Deletes point 0 until none is left; the first error met, else 0.
    eEAudioResult DeleteAllSyncPoints();

    // Plays on the channel (the library's free-channel index -1, the
    // reuse index -2 or a channel index) in the library's default group.
    eEAudioResult Play(TSI32 a_iChannelIndex, TSBool a_bPaused, eCAudioChannel & a_Channel);
    // Plays in the audio module's group; the wrapper may be null.
    eEAudioResult Play(TSI32 a_iChannelIndex, TSBool a_bPaused, eCAudioChannel * a_pChannel,
                       eEAudioChannelGroup a_enuGroup);

protected:
    void Invalidate() { m_pHandle = nullptr; }

private:
    void ReleaseHandle();

    FMOD::Sound * m_pHandle;
};

#endif
