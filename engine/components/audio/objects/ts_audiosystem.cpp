/*
 * Brings up the audio library's system object, holds its handle and passes queries and settings on
 * to it. Create works in a fixed order: memory callbacks, system object, version check, the
 * settings the library takes before init, init itself, then the clock and the 3D scale. Later
 * operations test the handle first and leave their outputs untouched without one. The handle and
 * the init flags are cleared together on release, so a failed or destroyed system can be created
 * anew. Listener changes reach the mix through Update, which has to keep running while sound
 * plays.
 */
#include "engine/components/audio/objects/ts_audiosystem.h"

#include <cstdint>
#include <cstring>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/audio/objects/ts_audiolibrary.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_timer.h"

// Indexed by the speaker mode's number, so the order must match eEAudioSpeakerMode: mode 5 gives
// "5Point1".
char const * const g_ppszAudioSpeakerModes[eEAudioSpeakerMode_Count] = {
    "Raw", "Mono", "Stereo", "Quadrophonic", "Surround", "5Point1", "7Point1", "ProLogic"};

using namespace audiolibrary;

namespace
{
    // Indexed by the library's own output-type number, so entries must keep the library's order:
    // type 6 gives "FMOD_OUTPUTTYPE_DSOUND".
    char const * const g_arrOutputTypes[eCAudioSystem::ms_iOutputTypeCount] = {
        "FMOD_OUTPUTTYPE_AUTODETECT",   "FMOD_OUTPUTTYPE_UNKNOWN",     "FMOD_OUTPUTTYPE_NOSOUND",
        "FMOD_OUTPUTTYPE_WAVWRITER",    "FMOD_OUTPUTTYPE_NOSOUND_NRT", "FMOD_OUTPUTTYPE_WAVWRITER_NRT",
        "FMOD_OUTPUTTYPE_DSOUND",       "FMOD_OUTPUTTYPE_WINMM",       "FMOD_OUTPUTTYPE_ASIO",
        "FMOD_OUTPUTTYPE_OSS",          "FMOD_OUTPUTTYPE_ALSA",        "FMOD_OUTPUTTYPE_ESD",
        "FMOD_OUTPUTTYPE_SOUNDMANAGER", "FMOD_OUTPUTTYPE_COREAUDIO",   "FMOD_OUTPUTTYPE_XBOX",
        "FMOD_OUTPUTTYPE_PS2",          "FMOD_OUTPUTTYPE_PS3",         "FMOD_OUTPUTTYPE_GC",
        "FMOD_OUTPUTTYPE_XBOX360",      "FMOD_OUTPUTTYPE_PSP",         "FMOD_OUTPUTTYPE_OPENAL",
        "FMOD_OUTPUTTYPE_WII",          "FMOD_OUTPUTTYPE_MAX"};

    // The memory-type mask the library is given: every kind of its memory.
    constexpr FMOD_MEMORY_TYPE g_u32MemoryTypes = 0x00100000;

    // The library's mixer follows the engine timer: the time stamp of its
    // last update, so a frame's audio is mixed by the frame's update.
    unsigned int EngineClock(void *)
    {
        return eCTimer::GetInstance().GetTotalTime();
    }

    // A null target is skipped, which lets GetListenerAttributes pass on its optional pointers
    // without testing each one.
    void FromLibrary(FMOD_VECTOR const & a_Value, bCVector * a_pOut)
    {
        if (a_pOut)
            a_pOut->SetVector(a_Value.x, a_Value.y, a_Value.z);
    }

    void DebugLine(bCString const & a_strLine)
    {
        g_OutputDebugString((a_strLine + "\n").GetText());
    }
} // namespace

// Both ends are checked because the number comes from the library: 22 gives the last name, while
// -1 and 23 give the empty string.
char const * eCAudioSystem::GetOutputTypeName(TSI32 a_iType)
{
    return a_iType >= 0 && a_iType < ms_iOutputTypeCount ? g_arrOutputTypes[a_iType] : "";
}

eCAudioSystem::eCAudioSystem() : m_pHandle(nullptr), m_u32InitFlags(0) {}

eCAudioSystem::eCAudioSystem(eCAudioSystem const & a_Source)
    : bCObjectRefBase(a_Source), m_pHandle(a_Source.m_pHandle), m_u32InitFlags(a_Source.m_u32InitFlags)
{
}

eCAudioSystem & eCAudioSystem::operator=(eCAudioSystem const & a_Source)
{
    if (this != &a_Source)
    {
        bCObjectRefBase::operator=(a_Source);
        m_pHandle      = a_Source.m_pHandle;
        m_u32InitFlags = a_Source.m_u32InitFlags;
    }
    return *this;
}

eCAudioSystem::~eCAudioSystem()
{
    // The library system goes before the base part is torn down. After an earlier Destroy the
    // handle is null and nothing is released twice.
    ReleaseHandle();
    bCObjectRefBase::Destroy();
}

void eCAudioSystem::ReleaseHandle()
{
    if (m_pHandle)
        m_pHandle->release();
    Invalidate();
}

// The flags describe the init of the held handle, so neither may outlive the other.
void eCAudioSystem::Invalidate()
{
    m_pHandle      = nullptr;
    m_u32InitFlags = 0;
}

// The three callbacks must stay a set on the same memory admin: a block allocated here comes back
// through FModReallocMemory or FModFreeMemory. The library's memory type is ignored.
void * eCAudioSystem::FModAllocMemory(TSU32 a_u32Size, TSU32)
{
    return bCMemoryAdmin::GetInstance().Malloc(a_u32Size, nullptr, nullptr, nullptr, -1);
}

void * eCAudioSystem::FModReallocMemory(void * a_pBlock, TSU32 a_u32Size, TSU32)
{
    return bCMemoryAdmin::GetInstance().Realloc(a_pBlock, a_u32Size, nullptr, nullptr, nullptr, -1);
}

void eCAudioSystem::FModFreeMemory(void * a_pBlock, TSU32)
{
    bCMemoryAdmin::GetInstance().Free(a_pBlock);
}

bEResult eCAudioSystem::Create()
{
    // A second Create keeps the running system and does not read the options again. Changed init
    // options take effect only after Destroy and a new Create.
    if (m_pHandle)
        return bEResult_Ok;
    // The library wants its memory functions before any system object exists, as a block must be
    // freed by the allocator that made it.
    FMOD_Memory_Initialize(nullptr, 0, &FModAllocMemory, &FModReallocMemory, &FModFreeMemory, g_u32MemoryTypes);
    FMOD::System * pSystem = nullptr;
    FMOD_System_Create(&pSystem);
    if (!pSystem)
        return static_cast<bEResult>(5);
    // Stored before init so that the failure paths below can give the system back through
    // ReleaseHandle.
    m_pHandle = pSystem;

    // Starting at 0 makes an unread version count as too old, so Create then fails instead of
    // going on.
    unsigned int u32Version = 0;
    m_pHandle->getVersion(&u32Version);
    if (u32Version < ms_u32MinVersion)
    {
        ReleaseHandle();
        return static_cast<bEResult>(5);
    }

    // These results are not checked, so the starting values serve as the fallback: no capabilities
    // and stereo. Speaker mode, buffer size and software format must all be set before init.
    FMOD_CAPS        u32Caps           = 0;
    FMOD_SPEAKERMODE iControlPanelMode = FMOD_SPEAKERMODE_STEREO;
    m_pHandle->getDriverCaps(0, &u32Caps, nullptr, nullptr, &iControlPanelMode);
    m_pHandle->setSpeakerMode(iControlPanelMode);
    // Emulated hardware mixes on the processor and needs more reserve against gaps: 10 buffers of
    // 1024 samples are 10240 samples, about 213 ms at 48000 Hz.
    if (u32Caps & FMOD_CAPS_HARDWARE_EMULATED)
        m_pHandle->setDSPBufferSize(1024, 10);

    // A failed query leaves the name empty and the test below finds nothing. The last byte is
    // forced to 0 so that strstr stops inside the buffer even when a long name was cut.
    char acName[256] = {};
    m_pHandle->getDriverInfo(0, acName, sizeof(acName), nullptr);
    acName[sizeof(acName) - 1] = 0;
    if (std::strstr(acName, "SigmaTel"))
        m_pHandle->setSoftwareFormat(48000, FMOD_SOUND_FORMAT_PCMFLOAT, 0, 0, FMOD_DSP_RESAMPLER_LINEAR);

    // Virtual voices are always on and the options add their bits. With low-pass and occlusion on
    // and profiling off the word is 0x80 + 0x10 + 0x08 = 0x98.
    eSAudioOptions const & Options  = eSAudioOptions::GetInstance();
    TSU32                  u32Flags = ms_u32InitVirtualVoices;
    if (Options.m_LowPassFilter.Get())
        u32Flags |= ms_u32InitLowPassFilter;
    if (Options.m_SoftwareOcclusion.Get())
        u32Flags |= ms_u32InitSoftwareOcclusion;
    if (Options.m_EnableProfiling.Get())
        u32Flags |= ms_u32InitProfiling;

    FMOD_RESULT enuInit = m_pHandle->init(Options.m_MaxChannels.Get(), u32Flags, nullptr);
    if (enuInit == FMOD_ERR_OUTPUT_SPEAKERMODE)
    {
        // The device cannot play the driver's mode: stereo, once. A second
        // refusal leaves no device, and that is a failure, not a success.
        m_pHandle->setSpeakerMode(FMOD_SPEAKERMODE_STEREO);
        enuInit = m_pHandle->init(Options.m_MaxChannels.Get(), u32Flags, nullptr);
    }
    // Reached after the first init or the stereo retry; any error other than the speaker-mode one
    // gets no second attempt.
    if (enuInit != FMOD_OK)
    {
        ReleaseHandle();
        return static_cast<bEResult>(5);
    }
    // Must precede DumpConfiguration, which reads the switches from this member and would
    // otherwise print all of them as disabled.
    m_u32InitFlags = u32Flags;
    FMOD_System_SetClock(m_pHandle, &EngineClock, nullptr);
    // Doppler and roll-off scales stay at 1; the middle value sets 100 engine units to the metre,
    // so a speed of 250 units per second counts as 2.5 m/s.
    m_pHandle->set3DSettings(1.0f, 100.0f, 1.0f);
    DumpConfiguration();
    return bCObjectRefBase::Create();
}

void eCAudioSystem::Destroy()
{
    ReleaseHandle();
    bCObjectRefBase::Destroy();
}

void eCAudioSystem::ApplyConfiguration()
{
    if (!m_pHandle)
        return;
    // The dump that follows reads the mode back from the library, so it shows the mode in force,
    // not the one the option asked for.
    m_pHandle->setSpeakerMode(eSAudioOptions::GetInstance().m_SpeakerMode.Get());
    DumpConfiguration();
}

void eCAudioSystem::DumpConfiguration()
{
    if (!m_pHandle)
        return;
    // If a query fails the 0 stays, and the dump shows entry 0 of the tables:
    // "FMOD_OUTPUTTYPE_AUTODETECT" and "Raw".
    FMOD_OUTPUTTYPE  iOutput = 0;
    FMOD_SPEAKERMODE iMode   = 0;
    m_pHandle->getOutput(&iOutput);
    m_pHandle->getSpeakerMode(&iMode);
    char const * const pcSeparator =
        "eCAudioSystem::DumpConfiguration -> -------------------------------------------------------------------";
    // Tests the flags init was given, not the current options. For 0x98 profiling (0x20) prints
    // "disabled", the other two "enabled".
    auto Switch = [this](TSU32 a_u32Flag) { return (m_u32InitFlags & a_u32Flag) ? "enabled" : "disabled"; };
    DebugLine(bCString(pcSeparator));
    DebugLine(bCString::GetFormattedString("eCAudioSystem::DumpConfiguration -> Output type : %s",
                                           GetOutputTypeName(iOutput)));
    DebugLine(bCString::GetFormattedString(
        "eCAudioSystem::DumpConfiguration -> Speaker mode: %s",
        iMode >= 0 && iMode < eEAudioSpeakerMode_Count ? g_ppszAudioSpeakerModes[iMode] : ""));
    DebugLine(bCString(pcSeparator));
    DebugLine(bCString::GetFormattedString("eCAudioSystem::DumpConfiguration -> Profiling         : %s",
                                           Switch(ms_u32InitProfiling)));
    DebugLine(bCString::GetFormattedString("eCAudioSystem::DumpConfiguration -> Low-Pass Filter   : %s",
                                           Switch(ms_u32InitLowPassFilter)));
    DebugLine(bCString::GetFormattedString("eCAudioSystem::DumpConfiguration -> Software Occlusion: %s",
                                           Switch(ms_u32InitSoftwareOcclusion)));
    DebugLine(bCString(pcSeparator));
}

eEAudioResult eCAudioSystem::GetCPUUsage(TSF32 & a_fSignal, TSF32 & a_fStream, TSF32 & a_fUpdate, TSF32 & a_fTotal)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    return ToResult(m_pHandle->getCPUUsage(&a_fSignal, &a_fStream, &a_fUpdate, &a_fTotal));
}

eEAudioResult eCAudioSystem::GetRAMUsage(TSI32 & a_iAllocated, TSI32 & a_iMaximum, TSI32 & a_iDevice)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    return ToResult(m_pHandle->getSoundRAM(&a_iAllocated, &a_iMaximum, &a_iDevice));
}

eEAudioResult eCAudioSystem::GetPlayingChannelCount(TSI32 & a_iCount)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    return ToResult(m_pHandle->getChannelsPlaying(&a_iCount));
}

// Only the hardware query decides the result. The total is the MaxChannels option, not a library
// count, and is written even when that query fails.
eEAudioResult eCAudioSystem::GetChannelCounts(TSI32 & a_iTotal, TSI32 & a_iSoftware, TSI32 & a_iHardware)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    m_pHandle->getSoftwareChannels(&a_iSoftware);
    // A failed query leaves 0 and so reports 0. A count of 33 becomes 32, while 1 and 0 both
    // become 0.
    TSI32             iHardware = 0;
    FMOD_RESULT const enuResult = m_pHandle->getHardwareChannels(nullptr, nullptr, &iHardware);
    // The library counts one hardware channel it keeps for itself; a device
    // without any must not show -1.
    a_iHardware = iHardware > 0 ? iHardware - 1 : 0;
    a_iTotal    = eSAudioOptions::GetInstance().m_MaxChannels.Get();
    return ToResult(enuResult);
}

eEAudioResult eCAudioSystem::GetSpeakerMode(eEAudioSpeakerMode & a_enuMode)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    // Read into a local so that the caller's value changes only on success.
    FMOD_SPEAKERMODE  iMode     = 0;
    FMOD_RESULT const enuResult = m_pHandle->getSpeakerMode(&iMode);
    if (enuResult == FMOD_OK)
        a_enuMode = static_cast<eEAudioSpeakerMode>(iMode);
    return ToResult(enuResult);
}

eEAudioResult eCAudioSystem::SetSpeakerMode(eEAudioSpeakerMode a_enuMode)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    return ToResult(m_pHandle->setSpeakerMode(a_enuMode));
}

eEAudioResult eCAudioSystem::GetListenerAttributes(TSI32 a_iListener, bCVector * a_pPosition, bCVector * a_pVelocity,
                                                   bCVector * a_pForward, bCVector * a_pUp)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    // Null is passed on for each attribute the caller does not want, and the caller's vectors are
    // written only after the whole query succeeded.
    FMOD_VECTOR       Position{}, Velocity{}, Forward{}, Up{};
    FMOD_RESULT const enuResult = m_pHandle->get3DListenerAttributes(
        a_iListener, a_pPosition ? &Position : nullptr, a_pVelocity ? &Velocity : nullptr,
        a_pForward ? &Forward : nullptr, a_pUp ? &Up : nullptr);
    if (enuResult == FMOD_OK)
    {
        FromLibrary(Position, a_pPosition);
        FromLibrary(Velocity, a_pVelocity);
        FromLibrary(Forward, a_pForward);
        FromLibrary(Up, a_pUp);
    }
    return ToResult(enuResult);
}

// The library expects forward and up to be of unit length and at right angles; nothing here
// normalises them, so the caller must.
eEAudioResult eCAudioSystem::SetListenerAttributes(TSI32 a_iListener, bCVector const * a_pPosition,
                                                   bCVector const * a_pVelocity, bCVector const * a_pForward,
                                                   bCVector const * a_pUp)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    // The zero vectors only fill the locals: for a null argument the library gets null, not zero,
    // and keeps that attribute's present value.
    FMOD_VECTOR Position = a_pPosition ? ToLibrary(*a_pPosition) : FMOD_VECTOR{};
    FMOD_VECTOR Velocity = a_pVelocity ? ToLibrary(*a_pVelocity) : FMOD_VECTOR{};
    FMOD_VECTOR Forward  = a_pForward ? ToLibrary(*a_pForward) : FMOD_VECTOR{};
    FMOD_VECTOR Up       = a_pUp ? ToLibrary(*a_pUp) : FMOD_VECTOR{};
    return ToResult(m_pHandle->set3DListenerAttributes(a_iListener, a_pPosition ? &Position : nullptr,
                                                       a_pVelocity ? &Velocity : nullptr,
                                                       a_pForward ? &Forward : nullptr, a_pUp ? &Up : nullptr));
}

// The axes go on as the matrix gives them, so the rule of unit length and right angles holds for
// the space too. With a null velocity the listener keeps its previous one.
eEAudioResult eCAudioSystem::SetListenerAttributes(TSI32 a_iListener, bCMatrix const & a_matSpace,
                                                   bCVector const * a_pVelocity)
{
    return SetListenerAttributes(a_iListener, &a_matSpace.GetTranslation(), a_pVelocity, &a_matSpace.GetZAxis(),
                                 &a_matSpace.GetYAxis());
}

// Meant to be called regularly, once a frame, after the listener is set: the library applies 3D
// changes and reassigns virtual voices in this call.
eEAudioResult eCAudioSystem::Update()
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    return ToResult(m_pHandle->update());
}
