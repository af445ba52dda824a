/*
 * Wraps one FMOD channel handle and translates the library's results into the engine's through
 * ToResult. Methods that return a result answer eEAudioResult_InvalidHandle when the handle is
 * null, while the plain queries fall back to false or 0, so their callers cannot tell an error
 * from a real no or zero. The handle and the event sink are borrowed pointers, and forgetting them
 * neither stops the channel nor frees the sink. Control also runs the other way: library events
 * enter through OnSyncPoint and OnEndOfSound and go on to the sink if they concern this object's
 * channel.
 */
#include "engine/components/audio/objects/ts_audiochannel.h"

#include <cstdint>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/audio/objects/ts_audiochannelgroup.h"
#include "engine/components/audio/objects/ts_audiolibrary.h"
#include "engine/components/audio/objects/ts_audiomodule.h"

using namespace audiolibrary;

namespace
{

    // The channel's roll-off bits.
    constexpr FMOD_MODE g_u32LogRollOff    = 0x00100000;
    constexpr FMOD_MODE g_u32LinearRollOff = 0x00200000;
    // The low three bits of the mode word: GetLoopMode reports only these and SetLoopMode replaces
    // only these.
    constexpr FMOD_MODE g_u32LoopBits      = 0x7;
} // namespace

eCAudioChannel::eCAudioChannel() : m_pHandle(nullptr), m_pEventSink(nullptr) {}

// A copy addresses the same library channel and the same sink as its source, so a volume or pause
// set through one is heard through both.
eCAudioChannel::eCAudioChannel(eCAudioChannel const & a_Source)
    : bCObjectRefBase(a_Source), m_pHandle(a_Source.m_pHandle), m_pEventSink(a_Source.m_pEventSink)
{
}

eCAudioChannel & eCAudioChannel::operator=(eCAudioChannel const & a_Source)
{
    if (this != &a_Source)
    {
        bCObjectRefBase::operator=(a_Source);
        m_pHandle    = a_Source.m_pHandle;
        m_pEventSink = a_Source.m_pEventSink;
    }
    return *this;
}

// Clears the pointers without a call to Stop, so an owner that wants the sound to end calls Stop
// while the handle is still held.
eCAudioChannel::~eCAudioChannel()
{
    bCObjectRefBase::Destroy();
    Invalidate();
}

void eCAudioChannel::Destroy()
{
    bCObjectRefBase::Destroy();
    Invalidate();
}

// Once both pointers are null, every setter returns the invalid-handle result and both event
// methods do nothing.
void eCAudioChannel::Invalidate()
{
    m_pHandle    = nullptr;
    m_pEventSink = nullptr;
}

// Without a handle the out value is not written; the other one-line getters behave the same, so
// callers check the result before using the value.
eEAudioResult eCAudioChannel::GetPan(TSF32 & a_fPan)
{
    return m_pHandle ? ToResult(m_pHandle->getPan(&a_fPan)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::SetPan(TSF32 a_fPan)
{
    return m_pHandle ? ToResult(m_pHandle->setPan(a_fPan)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::GetVolume(TSF32 & a_fVolume)
{
    return m_pHandle ? ToResult(m_pHandle->getVolume(&a_fVolume)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::SetVolume(TSF32 a_fVolume)
{
    return m_pHandle ? ToResult(m_pHandle->setVolume(a_fVolume)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::GetFrequency(TSF32 & a_fFrequency)
{
    return m_pHandle ? ToResult(m_pHandle->getFrequency(&a_fFrequency)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::SetFrequency(TSF32 a_fFrequency)
{
    return m_pHandle ? ToResult(m_pHandle->setFrequency(a_fFrequency)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::GetLoopMode(TSU32 & a_u32Mode)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    // Read into a local so that a_u32Mode changes only on success. A mode word of 0x00200002 gives
    // 2: the mask drops the roll-off bit.
    FMOD_MODE         u32Mode   = 0;
    FMOD_RESULT const enuResult = m_pHandle->getMode(&u32Mode);
    if (enuResult == FMOD_OK)
        a_u32Mode = u32Mode & g_u32LoopBits;
    return ToResult(enuResult);
}

eEAudioResult eCAudioChannel::SetLoopMode(TSU32 a_u32Mode)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    // The current mode is read first so that bits outside the loop mask survive. With 0x00200001
    // set and 2 requested, the new word is 0x00200002; request bits above the low three are
    // ignored.
    FMOD_MODE         u32Mode   = 0;
    FMOD_RESULT const enuResult = m_pHandle->getMode(&u32Mode);
    if (enuResult != FMOD_OK)
        return ToResult(enuResult);
    FMOD_MODE const u32New = (u32Mode & ~g_u32LoopBits) | (a_u32Mode & g_u32LoopBits);
    // An unchanged word needs no library call and counts as success.
    if (u32New == u32Mode)
        return eEAudioResult_Ok;
    return ToResult(m_pHandle->setMode(u32New));
}

eEAudioResult eCAudioChannel::GetLoopCount(TSI32 & a_iCount)
{
    return m_pHandle ? ToResult(m_pHandle->getLoopCount(&a_iCount)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::SetLoopCount(TSI32 a_iCount)
{
    return m_pHandle ? ToResult(m_pHandle->setLoopCount(a_iCount)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::GetPriority(TSU8 & a_u8Priority)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    // The library works with an int, the engine with a byte. a_u8Priority is assigned even when
    // the call fails, and is then 128 if the library wrote nothing.
    TSI32             iPriority = 128;
    FMOD_RESULT const enuResult = m_pHandle->getPriority(&iPriority);
    a_u8Priority                = static_cast<TSU8>(iPriority & 0xFF);
    return ToResult(enuResult);
}

eEAudioResult eCAudioChannel::SetPriority(TSU8 a_u8Priority)
{
    return m_pHandle ? ToResult(m_pHandle->setPriority(a_u8Priority)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::GetDelay(TSU32 & a_u32High, TSU32 & a_u32Low)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    // The locals start with the caller's values, so a failing call that writes nothing hands them
    // back unchanged. High and low are the two halves of one 64-bit DSP clock value, the time at
    // which the channel starts.
    unsigned int      u32High   = a_u32High;
    unsigned int      u32Low    = a_u32Low;
    FMOD_RESULT const enuResult = m_pHandle->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &u32High, &u32Low);
    a_u32High                   = u32High;
    a_u32Low                    = u32Low;
    return ToResult(enuResult);
}

eEAudioResult eCAudioChannel::SetDelay(TSU32 a_u32High, TSU32 a_u32Low)
{
    return m_pHandle ? ToResult(m_pHandle->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, a_u32High, a_u32Low))
                     : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::GetLocation(bCVector & a_vecPosition)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    FMOD_VECTOR       Position{};
    // Passing null for the velocity asks for the position alone. The caller's vector is touched
    // only on success.
    FMOD_RESULT const enuResult = m_pHandle->get3DAttributes(&Position, nullptr);
    if (enuResult == FMOD_OK)
        a_vecPosition.SetVector(Position.x, Position.y, Position.z);
    return ToResult(enuResult);
}

eEAudioResult eCAudioChannel::GetVelocity(bCVector & a_vecVelocity)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    FMOD_VECTOR       Velocity{};
    // The mirror of GetLocation: null in the first place skips the position.
    FMOD_RESULT const enuResult = m_pHandle->get3DAttributes(nullptr, &Velocity);
    if (enuResult == FMOD_OK)
        a_vecVelocity.SetVector(Velocity.x, Velocity.y, Velocity.z);
    return ToResult(enuResult);
}

eEAudioResult eCAudioChannel::SetLocation(bCVector const & a_vecPosition)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    FMOD_VECTOR const Position  = ToLibrary(a_vecPosition);
    // The null velocity leaves the channel's current velocity alone, so place and speed can be set
    // independently. A failure returns before the occlusion update, since the channel has not
    // moved.
    FMOD_RESULT const enuResult = m_pHandle->set3DAttributes(&Position, nullptr);
    if (enuResult != FMOD_OK)
        return ToResult(enuResult);
    // The occlusion follows the new place; what the update found does not
    // change that the channel was placed.
    UpdateOcclusion();
    return eEAudioResult_Ok;
}

eEAudioResult eCAudioChannel::SetVelocity(bCVector const & a_vecVelocity)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    FMOD_VECTOR const Velocity = ToLibrary(a_vecVelocity);
    return ToResult(m_pHandle->set3DAttributes(nullptr, &Velocity));
}

eEAudioResult eCAudioChannel::Get3DPanLevel(TSF32 & a_fLevel)
{
    return m_pHandle ? ToResult(m_pHandle->get3DPanLevel(&a_fLevel)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::Set3DPanLevel(TSF32 a_fLevel)
{
    return m_pHandle ? ToResult(m_pHandle->set3DPanLevel(a_fLevel)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::Set3DSpread(TSF32 a_fAngle)
{
    return m_pHandle ? ToResult(m_pHandle->set3DSpread(a_fAngle)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::GetMinMaxDistance(TSF32 & a_fMin, TSF32 & a_fMax)
{
    return m_pHandle ? ToResult(m_pHandle->get3DMinMaxDistance(&a_fMin, &a_fMax)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::SetMinMaxDistance(TSF32 a_fMin, TSF32 a_fMax)
{
    return m_pHandle ? ToResult(m_pHandle->set3DMinMaxDistance(a_fMin, a_fMax)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::GetCone(TSF32 & a_fInsideAngle, TSF32 & a_fOutsideAngle, TSF32 & a_fOutsideVolume)
{
    return m_pHandle ? ToResult(m_pHandle->get3DConeSettings(&a_fInsideAngle, &a_fOutsideAngle, &a_fOutsideVolume))
                     : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::SetCone(TSF32 a_fInsideAngle, TSF32 a_fOutsideAngle, TSF32 a_fOutsideVolume)
{
    return m_pHandle ? ToResult(m_pHandle->set3DConeSettings(a_fInsideAngle, a_fOutsideAngle, a_fOutsideVolume))
                     : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::GetConeOrientation(bCVector & a_vecOrientation)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    FMOD_VECTOR       Orientation{};
    FMOD_RESULT const enuResult = m_pHandle->get3DConeOrientation(&Orientation);
    if (enuResult == FMOD_OK)
        a_vecOrientation.SetVector(Orientation.x, Orientation.y, Orientation.z);
    return ToResult(enuResult);
}

eEAudioResult eCAudioChannel::SetConeOrientation(bCVector const & a_vecOrientation)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    // Not const, because the library's setter takes a pointer to a writable vector.
    FMOD_VECTOR Orientation = ToLibrary(a_vecOrientation);
    return ToResult(m_pHandle->set3DConeOrientation(&Orientation));
}

eEAudioResult eCAudioChannel::GetSpeakerLevels(eEAudioSpeaker a_enuSpeaker, TSF32 * a_pLevels, TSI32 a_iCount)
{
    // a_pLevels must have room for a_iCount values; the count is passed on unchecked.
    return m_pHandle ? ToResult(m_pHandle->getSpeakerLevels(a_enuSpeaker, a_pLevels, a_iCount))
                     : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::SetSpeakerLevels(eEAudioSpeaker a_enuSpeaker, TSF32 const * a_pLevels, TSI32 a_iCount)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    // The library takes a writable array and only reads it.
    return ToResult(m_pHandle->setSpeakerLevels(a_enuSpeaker, const_cast<TSF32 *>(a_pLevels), a_iCount));
}

eEAudioResult eCAudioChannel::SetChannelGroup(eCAudioChannelGroup * a_pGroup)
{
    // Both sides need a live library object: a missing group and a group without a handle give the
    // same result as a missing channel handle. The null test on a_pGroup has to come before
    // GetHandle.
    if (!m_pHandle || !a_pGroup || !a_pGroup->GetHandle())
        return eEAudioResult_InvalidHandle;
    return ToResult(m_pHandle->setChannelGroup(a_pGroup->GetHandle()));
}

eEAudioResult eCAudioChannel::SetFallOff(eEAudioChannelFallOff a_enuFallOff)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    // Any value other than linear selects the logarithmic roll-off. Just the one roll-off bit is
    // passed, without reading the mode first as SetLoopMode does.
    return ToResult(
        m_pHandle->setMode(a_enuFallOff == eEAudioChannelFallOff_Linear ? g_u32LinearRollOff : g_u32LogRollOff));
}

eEAudioResult eCAudioChannel::SetPosition(eEAudioTimeUnit a_enuUnit, TSU32 a_u32Position)
{
    // The library takes the position before the unit, the reverse of this method's parameters.
    return m_pHandle ? ToResult(m_pHandle->setPosition(a_u32Position, a_enuUnit)) : eEAudioResult_InvalidHandle;
}

TSBool eCAudioChannel::IsVirtual() const
{
    // The call order matters: the handle is tested first, then the result, then the answer, so a
    // missing handle or a failed call reads as false.
    bool bAnswer = false;
    return m_pHandle && m_pHandle->isVirtual(&bAnswer) == FMOD_OK && bAnswer;
}

TSBool eCAudioChannel::IsPlaying() const
{
    // A channel whose handle the library no longer accepts, for instance after its sound ended,
    // fails the call and so counts as not playing.
    bool bAnswer = false;
    return m_pHandle && m_pHandle->isPlaying(&bAnswer) == FMOD_OK && bAnswer;
}

TSBool eCAudioChannel::IsPaused() const
{
    bool bAnswer = false;
    return m_pHandle && m_pHandle->getPaused(&bAnswer) == FMOD_OK && bAnswer;
}

TSBool eCAudioChannel::IsMuted() const
{
    bool bAnswer = false;
    return m_pHandle && m_pHandle->getMute(&bAnswer) == FMOD_OK && bAnswer;
}

TSF32 eCAudioChannel::GetAudibility() const
{
    TSF32 fAudibility = 0.0f;
    // Reset after a failure so that nothing the library may have written gets out.
    if (m_pHandle && m_pHandle->getAudibility(&fAudibility) != FMOD_OK)
        fAudibility = 0.0f;
    return fAudibility;
}

TSU32 eCAudioChannel::GetDuration(eEAudioTimeUnit a_enuUnit) const
{
    // The length belongs to the sound, not the channel, so the current sound is fetched first. A
    // channel with no sound gives 0, as does a failed length query.
    FMOD::Sound * pSound = nullptr;
    if (!m_pHandle || m_pHandle->getCurrentSound(&pSound) != FMOD_OK || !pSound)
        return 0;
    unsigned int u32Length = 0;
    return pSound->getLength(&u32Length, a_enuUnit) == FMOD_OK ? u32Length : 0;
}

TSU32 eCAudioChannel::GetPosition(eEAudioTimeUnit a_enuUnit) const
{
    unsigned int u32Position = 0;
    if (!m_pHandle || m_pHandle->getPosition(&u32Position, a_enuUnit) != FMOD_OK)
        return 0;
    return u32Position;
}

eEAudioResult eCAudioChannel::GetWaveData(TSF32 * a_pValues, TSI32 a_iCount, TSI32 a_iChannelOffset)
{
    // The caller provides a_pValues with space for a_iCount floats.
    return m_pHandle ? ToResult(m_pHandle->getWaveData(a_pValues, a_iCount, a_iChannelOffset))
                     : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::GetDirectOcclusion(TSF32 & a_fOcclusion)
{
    // The library keeps a direct and a reverb occlusion and returns them in that order; null skips
    // the one not wanted, here the reverb value and in GetReverbOcclusion the direct one.
    return m_pHandle ? ToResult(m_pHandle->get3DOcclusion(&a_fOcclusion, nullptr)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::GetReverbOcclusion(TSF32 & a_fOcclusion)
{
    return m_pHandle ? ToResult(m_pHandle->get3DOcclusion(nullptr, &a_fOcclusion)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::Mute(TSBool a_bMute)
{
    // The comparison turns TSBool into a C++ bool, so any nonzero value mutes. Pause converts its
    // flag the same way.
    return m_pHandle ? ToResult(m_pHandle->setMute(a_bMute != TSFalse)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::Pause(TSBool a_bPause)
{
    return m_pHandle ? ToResult(m_pHandle->setPaused(a_bPause != TSFalse)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannel::Stop()
{
    // m_pHandle stays set afterwards, so later calls still reach the library and report its answer
    // instead of stopping at the null test.
    return m_pHandle ? ToResult(m_pHandle->stop()) : eEAudioResult_InvalidHandle;
}

TSBool eCAudioChannel::UpdateOcclusion()
{
    // The module does the work; without a module instance the answer is TSFalse. SetLocation calls
    // this after each successful move and ignores the answer.
    eCAudioModule * pModule = eCAudioModule::GetInstance();
    return pModule ? pModule->UpdateOcclusion(m_pHandle) : TSFalse;
}

void eCAudioChannel::OnSyncPoint(FMOD::Channel * a_pChannel, TSI32 a_iIndex)
{
    // The channel comparison drops events for a channel other than the one held now, such as a
    // late event after the handle was replaced or cleared.
    if (m_pEventSink && a_pChannel == m_pHandle)
        m_pEventSink->OnSyncPoint(this, a_iIndex);
}

void eCAudioChannel::OnEndOfSound(FMOD::Channel * a_pChannel)
{
    // The handle is not cleared here. Nothing in this object is read after the sink returns, so
    // the sink may change the object's state during the call.
    if (m_pEventSink && a_pChannel == m_pHandle)
        m_pEventSink->OnEndOfSound(this);
}
