#ifndef TS_AUDIOSYSTEM_H_INCLUDED
#define TS_AUDIOSYSTEM_H_INCLUDED

// eCAudioSystem: the one audio library system of the process. Create routes
// the library's memory through the memory admin, checks the library version
// (at least 4.24.00), takes the driver's speaker mode and format, and
// initialises the device with the audio options (/Engine/Audio/MaxChannels,
// LowPassFilter, SoftwareOcclusion, EnableProfiling). The audio module makes
// the only instance and every other audio object reaches it through the
// module.
//
// What a caller may rely on:
// - Every operation that answers eEAudioResult answers 64 without a handle
//   and the library's result otherwise; ApplyConfiguration and
//   DumpConfiguration then do nothing.
// - Create answers 1 with a handle or 5 without one; it never reports a
//   failed device as success: when the device refuses the speaker mode
//   (result 57) the system tries stereo once, and when that fails too the
//   system is released and Create answers 5.
// - The library's mixer runs on the engine timer's clock (the time stamp of
//   its last update), so audio advances with the frames.
// - GetChannelCounts reports the configured channel count as the total and
//   the library's hardware channels minus one, never below 0.
// - The configuration dump goes to the debug output (g_OutputDebugString).
//
// Main thread only; the memory callbacks accept any thread.

#include <cstddef>

#include "bedrock/kernel/ts_objectbase.h"
#include "engine/components/audio/objects/ts_audiotypes.h"
#include "engine_export.h"

class bCMatrix;
class bCVector;

// The names of the speaker modes 0 to 7 ("Raw" ... "ProLogic"), for the
// script console's speaker-mode command.
ENGINE_EXPORT extern char const * const g_ppszAudioSpeakerModes[eEAudioSpeakerMode_Count];

class ENGINE_EXPORT eCAudioSystem : public bCObjectRefBase
{
public:
    // The oldest library version Create accepts (4.24.00).
    static constexpr TSU32 ms_u32MinVersion = 0x00042400;
    // The init flags: silent channels become virtual, occlusion filters,
    // software occlusion, profiling.
    static constexpr TSU32 ms_u32InitVirtualVoices     = 0x80;
    static constexpr TSU32 ms_u32InitLowPassFilter     = 0x10;
    static constexpr TSU32 ms_u32InitSoftwareOcclusion = 0x08;
    static constexpr TSU32 ms_u32InitProfiling         = 0x20;
    // The output-type names of the configuration dump (23 of them).
    static constexpr TSI32 ms_iOutputTypeCount = 23;
    static char const *    GetOutputTypeName(TSI32 a_iType); // "" outside the table

public:
    eCAudioSystem();
    // Shallow: the handle and the flags (nothing is transferred).
    eCAudioSystem(eCAudioSystem const & a_Source);
    eCAudioSystem & operator=(eCAudioSystem const & a_Source);
    // Releases the library system when one is held.
    ~eCAudioSystem() override;

public:
    bEResult Create() override;
    void     Destroy() override;
    // The configured speaker mode (/Engine/Audio/SpeakerMode), then the dump.
    void ApplyConfiguration();

    FMOD::System * GetHandle() const { return m_pHandle; }
    // The flag word given to the library's init; 0 until Create succeeded.
    TSU32 GetInitFlags() const { return m_u32InitFlags; }

    eEAudioResult GetCPUUsage(TSF32 & a_fSignal, TSF32 & a_fStream, TSF32 & a_fUpdate, TSF32 & a_fTotal);
    eEAudioResult GetRAMUsage(TSI32 & a_iAllocated, TSI32 & a_iMaximum, TSI32 & a_iDevice);
    eEAudioResult GetPlayingChannelCount(TSI32 & a_iCount);
    eEAudioResult GetChannelCounts(TSI32 & a_iTotal, TSI32 & a_iSoftware, TSI32 & a_iHardware);
    eEAudioResult GetSpeakerMode(eEAudioSpeakerMode & a_enuMode);
    eEAudioResult SetSpeakerMode(eEAudioSpeakerMode a_enuMode);
    // Any pointer may be null: that attribute is not read or not changed.
    eEAudioResult GetListenerAttributes(TSI32 a_iListener, bCVector * a_pPosition, bCVector * a_pVelocity,
                                        bCVector * a_pForward, bCVector * a_pUp);
    eEAudioResult SetListenerAttributes(TSI32 a_iListener, bCVector const * a_pPosition, bCVector const * a_pVelocity,
                                        bCVector const * a_pForward, bCVector const * a_pUp);
    // Position the space's translation, forward its Z axis, up its Y axis.
    eEAudioResult SetListenerAttributes(TSI32 a_iListener, bCMatrix const & a_matSpace, bCVector const * a_pVelocity);
    eEAudioResult Update();

protected:
    void Invalidate();
    void DumpConfiguration();

    static void * FModAllocMemory(TSU32 a_u32Size, TSU32 a_u32Type);
    static void * FModReallocMemory(void * a_pBlock, TSU32 a_u32Size, TSU32 a_u32Type);
    static void   FModFreeMemory(void * a_pBlock, TSU32 a_u32Type);

private:
    void ReleaseHandle();

    FMOD::System * m_pHandle;
    TSU32          m_u32InitFlags;
};

#endif
