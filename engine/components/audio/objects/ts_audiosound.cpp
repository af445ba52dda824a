/*
 * Wraps one library sound and plays it. Create builds the sound from memory through the audio
 * module's system; the accessors forward to the handle and, while there is none, answer
 * eEAudioResult_InvalidHandle or 0. Both Play overloads start a channel and then bring its
 * occlusion up to date. The last part serves the sound resources through four hooks, registered
 * during static initialisation. A resource played that way is locked until the library reports the
 * end of its channel, and a map from channel to resource finds it again.
 */
#include "engine/components/audio/objects/ts_audiosound.h"

#include <cstdint>
#include <unordered_map>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/components/audio/objects/ts_audiochannel.h"
#include "engine/components/audio/objects/ts_audiochannelgroup.h"
#include "engine/components/audio/objects/ts_audiolibrary.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/audio/objects/ts_audiosystem.h"
#include "engine/components/resource/ts_soundresource2.h"

using namespace audiolibrary;

eCAudioSound::eCAudioSound() : m_pHandle(nullptr) {}

eCAudioSound::eCAudioSound(eCAudioSound const & a_Source) : bCObjectRefBase(a_Source), m_pHandle(a_Source.m_pHandle) {}

eCAudioSound & eCAudioSound::operator=(eCAudioSound const & a_Source)
{
    if (this != &a_Source)
    {
        bCObjectRefBase::operator=(a_Source);
        m_pHandle = a_Source.m_pHandle;
    }
    return *this;
}

eCAudioSound::~eCAudioSound()
{
    ReleaseHandle();
    bCObjectRefBase::Destroy();
}

void eCAudioSound::Destroy()
{
    ReleaseHandle();
    bCObjectRefBase::Destroy();
}

// Leaves the reference state alone, so Create can use it to swap sounds. The null handle makes a
// second call, such as the destructor's after Destroy, do nothing.
void eCAudioSound::ReleaseHandle()
{
    if (m_pHandle)
        m_pHandle->release();
    m_pHandle = nullptr;
}

// Builds the new sound completely before it lets go of the old one, so a failed call leaves the
// present sound in place. Without a module or a running system it answers eEResult_NotInitialised.
bEResult eCAudioSound::Create(SCreateFromMemory const & a_Description)
{
    eCAudioModule * pModule = eCAudioModule::GetInstance();
    eCAudioSystem * pSystem = pModule ? pModule->GetSystem() : nullptr;
    if (!pSystem || !pSystem->GetHandle())
        return eEResult_NotInitialised;
    // The library checks cbsize to know the structure's layout and takes the size of in-memory
    // data from length; the other fields must be zero to count as not given.
    FMOD_CREATESOUNDEXINFO Info{};
    Info.cbsize                 = static_cast<int>(sizeof(Info));
    Info.length                 = a_Description.m_u32Length;
    FMOD::Sound *     pNew      = nullptr;
    FMOD_RESULT const enuResult = pSystem->GetHandle()->createSound(static_cast<char const *>(a_Description.m_pData),
                                                                    a_Description.m_u32Mode, &Info, &pNew);
    if (enuResult != FMOD_OK)
    {
        // A sound handed out together with an error has no other owner, so it is released here.
        if (pNew)
            pNew->release();
        return eEResult_Failed;
    }
    if (!pNew)
        return eEResult_Failed;
    // From here on nothing can fail: the old sound goes and the new one takes its place.
    ReleaseHandle();
    bCObjectRefBase::Create();
    m_pHandle = pNew;
    return bEResult_Ok;
}

eEAudioResult eCAudioSound::GetDefaults(TSF32 & a_fFrequency, TSF32 & a_fVolume, TSF32 & a_fPan, TSU8 & a_u8Priority)
{
    return GetDefaults(&a_fFrequency, &a_fVolume, &a_fPan, &a_u8Priority);
}

// The library writes the priority as an int, so it passes through a local and is cut to its low
// eight bits. Without a handle nothing is written.
eEAudioResult eCAudioSound::GetDefaults(TSF32 * a_pFrequency, TSF32 * a_pVolume, TSF32 * a_pPan, TSU8 * a_pPriority)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    TSI32             iPriority = ms_u8DefaultPriority;
    FMOD_RESULT const enuResult = m_pHandle->getDefaults(a_pFrequency, a_pVolume, a_pPan, &iPriority);
    if (a_pPriority)
        *a_pPriority = static_cast<TSU8>(iPriority & 0xFF);
    return ToResult(enuResult);
}

eEAudioResult eCAudioSound::SetDefaults(TSF32 a_fFrequency, TSF32 a_fVolume, TSF32 a_fPan, TSU8 a_u8Priority)
{
    return m_pHandle ? ToResult(m_pHandle->setDefaults(a_fFrequency, a_fVolume, a_fPan, a_u8Priority))
                     : eEAudioResult_InvalidHandle;
}

// Changes only the values whose pointer is not null. The library sets all four at once, so the
// current ones are read first and written back: passing just a volume of 0.5 for a sound at 44100
// Hz, pan 0 and priority 128 writes (44100, 0.5, 0, 128).
eEAudioResult eCAudioSound::SetDefaults(TSF32 const * a_pFrequency, TSF32 const * a_pVolume, TSF32 const * a_pPan,
                                        TSU8 const * a_pPriority)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    TSF32               fFrequency = ms_fDefaultFrequency;
    TSF32               fVolume    = ms_fDefaultVolume;
    TSF32               fPan       = ms_fDefaultPan;
    TSU8                u8Priority = ms_u8DefaultPriority;
    // A failed read ends the call here, so the placeholder defaults above are never written to the
    // sound.
    eEAudioResult const enuRead    = GetDefaults(fFrequency, fVolume, fPan, u8Priority);
    if (enuRead != eEAudioResult_Ok)
        return enuRead;
    if (a_pFrequency)
        fFrequency = *a_pFrequency;
    if (a_pVolume)
        fVolume = *a_pVolume;
    if (a_pPan)
        fPan = *a_pPan;
    if (a_pPriority)
        u8Priority = *a_pPriority;
    return SetDefaults(fFrequency, fVolume, fPan, u8Priority);
}

eEAudioResult eCAudioSound::GetVariations(TSF32 & a_fFrequency, TSF32 & a_fVolume, TSF32 & a_fPan)
{
    return m_pHandle ? ToResult(m_pHandle->getVariations(&a_fFrequency, &a_fVolume, &a_fPan))
                     : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioSound::SetVariations(TSF32 a_fFrequency, TSF32 a_fVolume, TSF32 a_fPan)
{
    return m_pHandle ? ToResult(m_pHandle->setVariations(a_fFrequency, a_fVolume, a_fPan))
                     : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioSound::GetLoopCount(TSI32 & a_iCount)
{
    return m_pHandle ? ToResult(m_pHandle->getLoopCount(&a_iCount)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioSound::SetLoopCount(TSI32 a_iCount)
{
    return m_pHandle ? ToResult(m_pHandle->setLoopCount(a_iCount)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioSound::GetCone(TSF32 & a_fInsideAngle, TSF32 & a_fOutsideAngle, TSF32 & a_fOutsideVolume)
{
    return m_pHandle ? ToResult(m_pHandle->get3DConeSettings(&a_fInsideAngle, &a_fOutsideAngle, &a_fOutsideVolume))
                     : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioSound::SetCone(TSF32 a_fInsideAngle, TSF32 a_fOutsideAngle, TSF32 a_fOutsideVolume)
{
    return m_pHandle ? ToResult(m_pHandle->set3DConeSettings(a_fInsideAngle, a_fOutsideAngle, a_fOutsideVolume))
                     : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioSound::GetMinMaxDistance(TSF32 & a_fMin, TSF32 & a_fMax)
{
    return m_pHandle ? ToResult(m_pHandle->get3DMinMaxDistance(&a_fMin, &a_fMax)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioSound::SetMinMaxDistance(TSF32 a_fMin, TSF32 a_fMax)
{
    return m_pHandle ? ToResult(m_pHandle->set3DMinMaxDistance(a_fMin, a_fMax)) : eEAudioResult_InvalidHandle;
}

// Reads into a local, so a_u32Mode keeps its value when the library reports an error; ModifyMode
// relies on the result, not on the value.
eEAudioResult eCAudioSound::GetMode(TSU32 & a_u32Mode)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    FMOD_MODE         u32Mode   = 0;
    FMOD_RESULT const enuResult = m_pHandle->getMode(&u32Mode);
    if (enuResult == FMOD_OK)
        a_u32Mode = u32Mode;
    return ToResult(enuResult);
}

eEAudioResult eCAudioSound::SetMode(TSU32 a_u32Mode)
{
    return m_pHandle ? ToResult(m_pHandle->setMode(a_u32Mode)) : eEAudioResult_InvalidHandle;
}

// Removes first and adds afterwards, so a bit named in both arguments ends up set. With mode 0x09,
// remove 0x01 and add 0x02 the sound gets 0x0A. Nothing is written when the mode cannot be read.
eEAudioResult eCAudioSound::ModifyMode(TSU32 a_u32Remove, TSU32 a_u32Add)
{
    TSU32               u32Mode = 0;
    eEAudioResult const enuRead = GetMode(u32Mode);
    if (enuRead != eEAudioResult_Ok)
        return enuRead;
    return SetMode((u32Mode & ~a_u32Remove) | a_u32Add);
}

// Answers 0 for a missing handle and for a library error alike, so a caller cannot tell these from
// an empty sound.
TSU32 eCAudioSound::GetLength(eEAudioTimeUnit a_enuUnit) const
{
    unsigned int u32Length = 0;
    if (!m_pHandle || m_pHandle->getLength(&u32Length, a_enuUnit) != FMOD_OK)
        return 0;
    return u32Length;
}

// Type and format pass through locals because the library's types differ from the engine's enums;
// a null a_pType or a_pFormat skips that value.
eEAudioResult eCAudioSound::GetFormat(eEAudioSoundType * a_pType, eEAudioSoundFormat * a_pFormat, TSI32 * a_pChannels,
                                      TSI32 * a_pBits)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    FMOD_SOUND_TYPE   iType     = 0;
    FMOD_SOUND_FORMAT iFormat   = 0;
    FMOD_RESULT const enuResult = m_pHandle->getFormat(&iType, &iFormat, a_pChannels, a_pBits);
    if (a_pType)
        *a_pType = static_cast<eEAudioSoundType>(iType);
    if (a_pFormat)
        *a_pFormat = static_cast<eEAudioSoundFormat>(iFormat);
    return ToResult(enuResult);
}

// The library answers two parts when the range runs past the end of the buffer: 200 bytes from
// offset 900 of a 1000-byte sound come as 100 bytes at the end and 100 from the start. Hand the
// same pointers and lengths to Unlock when done.
eEAudioResult eCAudioSound::Lock(TSU32 a_u32Offset, TSU32 a_u32Length, void ** a_ppFirst, void ** a_ppSecond,
                                 TSU32 * a_pFirstLength, TSU32 * a_pSecondLength)
{
    return m_pHandle ? ToResult(m_pHandle->lock(a_u32Offset, a_u32Length, a_ppFirst, a_ppSecond, a_pFirstLength,
                                                a_pSecondLength))
                     : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioSound::Unlock(void * a_pFirst, void * a_pSecond, TSU32 a_u32FirstLength, TSU32 a_u32SecondLength)
{
    return m_pHandle ? ToResult(m_pHandle->unlock(a_pFirst, a_pSecond, a_u32FirstLength, a_u32SecondLength))
                     : eEAudioResult_InvalidHandle;
}

TSI32 eCAudioSound::GetSyncPointCount() const
{
    TSI32 iCount = 0;
    if (!m_pHandle || m_pHandle->getNumSyncPoints(&iCount) != FMOD_OK)
        return 0;
    return iCount;
}

// Looks the point up by index and then asks for its details; a_u32Offset and a_strName are written
// only when both steps succeed.
eEAudioResult eCAudioSound::GetSyncPointInfo(TSI32 a_iIndex, eEAudioTimeUnit a_enuUnit, TSU32 & a_u32Offset,
                                             bCString & a_strName)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    FMOD_SYNCPOINT * pPoint    = nullptr;
    FMOD_RESULT      enuResult = m_pHandle->getSyncPoint(a_iIndex, &pPoint);
    if (enuResult != FMOD_OK)
        return ToResult(enuResult);
    char         acName[256] = {};
    unsigned int u32Offset   = 0;
    enuResult                = m_pHandle->getSyncPointInfo(pPoint, acName, sizeof(acName), &u32Offset, a_enuUnit);
    if (enuResult == FMOD_OK)
    {
        // Forces an end into the buffer, so a name is at most 255 characters long, whatever the
        // library wrote.
        acName[sizeof(acName) - 1] = 0;
        a_u32Offset                = u32Offset;
        a_strName                  = acName;
    }
    return ToResult(enuResult);
}

// The point gets no name, and its library handle is not kept: later calls find it by index.
eEAudioResult eCAudioSound::AddSyncPoint(TSU32 a_u32Offset, eEAudioTimeUnit a_enuUnit)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    FMOD_SYNCPOINT * pPoint = nullptr;
    return ToResult(m_pHandle->addSyncPoint(a_u32Offset, a_enuUnit, nullptr, &pPoint));
}

eEAudioResult eCAudioSound::DeleteSyncPoint(TSI32 a_iIndex)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    FMOD_SYNCPOINT *  pPoint    = nullptr;
    FMOD_RESULT const enuResult = m_pHandle->getSyncPoint(a_iIndex, &pPoint);
    if (enuResult != FMOD_OK || !pPoint)
        return ToResult(enuResult);
    return ToResult(m_pHandle->deleteSyncPoint(pPoint));
}

// Deletes from the front, because the remaining points move down one index each time. Three points
// take three passes at index 0, and a fourth pass sees the count at 0 and ends.
eEAudioResult eCAudioSound::DeleteAllSyncPoints()
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    for (;;)
    {
        TSI32 iCount = 0;
        if (m_pHandle->getNumSyncPoints(&iCount) != FMOD_OK || iCount < 1)
            return eEAudioResult_Ok;
        eEAudioResult const enuResult = DeleteSyncPoint(0);
        if (enuResult != eEAudioResult_Ok)
            return enuResult;
    }
}

// Plays through the system the sound itself belongs to, without asking the module for one. Channel
// group and default priority stay as they are; the other overload sets both.
eEAudioResult eCAudioSound::Play(TSI32 a_iChannelIndex, TSBool a_bPaused, eCAudioChannel & a_Channel)
{
    FMOD::System * pSystem = nullptr;
    if (!m_pHandle || m_pHandle->getSystemObject(&pSystem) != FMOD_OK || !pSystem)
        return eEAudioResult_InvalidHandle;
    FMOD::Channel *   pChannel  = a_Channel.GetHandle();
    // The present handle goes in because the library reads it when the index asks for a channel to
    // be reused; otherwise it is only overwritten.
    FMOD_RESULT const enuResult = pSystem->playSound(a_iChannelIndex, m_pHandle, a_bPaused != TSFalse, &pChannel);
    a_Channel.Attach(pChannel);
    if (enuResult == FMOD_OK)
        a_Channel.UpdateOcclusion();
    return ToResult(enuResult);
}

// Plays the sound in a channel group with that group's priority. a_pChannel may be null when the
// caller does not need the channel afterwards.
eEAudioResult eCAudioSound::Play(TSI32 a_iChannelIndex, TSBool a_bPaused, eCAudioChannel * a_pChannel,
                                 eEAudioChannelGroup a_enuGroup)
{
    FMOD::System * pSystem = nullptr;
    if (!m_pHandle || m_pHandle->getSystemObject(&pSystem) != FMOD_OK || !pSystem)
        return eEAudioResult_InvalidHandle;
    eCAudioModule *       pModule    = eCAudioModule::GetInstance();
    eCAudioChannelGroup * pGroup     = pModule ? pModule->GetChannelGroup(a_enuGroup) : nullptr;
    TSU8 const            u8Priority = pModule ? pModule->GetChannelGroupPriority(a_enuGroup) : 0;

    TSF32 fFrequency = ms_fDefaultFrequency;
    TSF32 fVolume    = ms_fDefaultVolume;
    TSF32 fPan       = ms_fDefaultPan;
    TSU8  u8Own      = ms_u8DefaultPriority;
    // A channel takes its priority from the sound's defaults when it starts, so the group's
    // priority has to be written before playSound. Frequency, volume and pan go back as they were
    // read, and u8Own is dropped. The new priority stays with the sound after this call.
    if (GetDefaults(fFrequency, fVolume, fPan, u8Own) == eEAudioResult_Ok)
        SetDefaults(fFrequency, fVolume, fPan, u8Priority);

    FMOD::Channel *   pChannel  = a_pChannel ? a_pChannel->GetHandle() : nullptr;
    FMOD_RESULT const enuResult = pSystem->playSound(a_iChannelIndex, m_pHandle, a_bPaused != TSFalse, &pChannel);
    if (a_pChannel)
        a_pChannel->Attach(pChannel);
    if (enuResult != FMOD_OK)
        return ToResult(enuResult);
    // Without a module or a valid group the channel stays in the library's master group, and the
    // call still succeeds.
    if (pChannel && pGroup && pGroup->GetHandle())
        pChannel->setChannelGroup(pGroup->GetHandle());
    // Follows the group assignment because the module's occlusion update treats channels of
    // Voice_NoOcclusion differently, which it can only see once the group is set.
    if (a_pChannel)
        a_pChannel->UpdateOcclusion();
    return eEAudioResult_Ok;
}

// --- what the sound resource plays through ------------------------------------------------

namespace
{
    // The channels that sound resources started and hold a lock for, by
    // library handle. The library hands a channel's end to its callback once
    // the handle has gone stale, so the handle (unique per voice and use) is
    // the key, not the channel's user data.
    std::unordered_map<FMOD::Channel *, eCSoundResource2 *> & PlayingResources()
    {
        // Built on first use, so it does not depend on the order in which static objects are set
        // up.
        static std::unordered_map<FMOD::Channel *, eCSoundResource2 *> s_mapPlaying;
        return s_mapPlaying;
    }

    // The library calls this for several kinds of channel event; only the end of a channel matters
    // here. A handle that is not in the map has no lock to give back.
    FMOD_RESULT OnResourceChannelEnd(FMOD::Channel * a_pChannel, FMOD_CHANNEL_CALLBACKTYPE a_enuType, void *, void *)
    {
        if (a_enuType != FMOD_CHANNEL_CALLBACKTYPE_END)
            return FMOD_OK;
        auto & mapPlaying = PlayingResources();
        auto   itEntry    = mapPlaying.find(a_pChannel);
        if (itEntry == mapPlaying.end())
            return FMOD_OK;
        eCSoundResource2 * pResource = itEntry->second;
        // The entry goes before the resource is touched, so the map no longer holds the ended
        // channel whatever the calls below lead to.
        mapPlaying.erase(itEntry);
        // A resource destroyed while its channel played is gone: nothing to let go.
        if (eCSoundResource2::IsAlive(pResource))
        {
            // Gives back the lock that PlayResourceSound took for this channel.
            pResource->Unlock();
            pResource->RequestData(eEResourceLoadMode_Lazy);
        }
        return FMOD_OK;
    }

    // Answers a sound that holds a library handle, or null. The caller owns the reference and
    // gives it back through DeleteResourceSound; on failure it is dropped here.
    eCAudioSound * CreateResourceSound(void const * a_pData, TSU32 a_u32Size, TSU32 a_u32Mode)
    {
        eCAudioSound *                  pSound = new eCAudioSound;
        eCAudioSound::SCreateFromMemory Description;
        Description.m_pData     = a_pData;
        Description.m_u32Length = a_u32Size;
        Description.m_u32Mode   = a_u32Mode;
        if (pSound->Create(Description) == bEResult_Ok && pSound->GetHandle())
            return pSound;
        pSound->ReleaseReference();
        return nullptr;
    }

    // Destroy frees the library sound at once, even if someone else still holds a reference to the
    // wrapper; only then is this reference given up.
    void DeleteResourceSound(eCAudioSound * a_pSound)
    {
        a_pSound->Destroy();
        a_pSound->ReleaseReference();
    }

    FMOD::Sound * ResourceSoundHandle(eCAudioSound * a_pSound)
    {
        return a_pSound ? a_pSound->GetHandle() : nullptr;
    }

    // Starts the sound paused, sets the channel up and lets it run last, so nothing is heard with
    // the wrong volume, position or distances. Answers false when the resource has no sound data
    // or the start fails. Without a_pPlay3D only volume and loop count are set.
    bool PlayResourceSound(eCSoundResource2 & a_Resource, eEAudioChannelGroup a_enuGroup, eCAudioChannel * a_pChannel,
                           TSF32 a_fVolume, eCSoundResource2::SPlay3D const * a_pPlay3D)
    {
        eCAudioSound * pSound = a_Resource.GetSoundData();
        if (!pSound)
            return false;
        // Stands in when the caller passes no channel, so the set-up below needs no null checks.
        eCAudioChannel   Temporary;
        eCAudioChannel & Channel = a_pChannel ? *a_pChannel : Temporary;
        // Index -1 lets the library choose a free channel.
        if (pSound->Play(-1, TSTrue, &Channel, a_enuGroup) != eEAudioResult_Ok)
            return false;
        if (FMOD::Channel * pHandle = Channel.GetHandle())
        {
            pHandle->setUserData(&a_Resource);
            // The lock is taken only when the callback is in place, because the callback is what
            // gives it back; otherwise the resource would stay locked for good.
            if (pHandle->setCallback(&OnResourceChannelEnd) == FMOD_OK)
            {
                PlayingResources()[pHandle] = &a_Resource;
                a_Resource.Lock();
            }
        }
        if (!a_pPlay3D)
        {
            Channel.SetVolume(a_fVolume);
            Channel.SetLoopCount(0);
            Channel.Pause(TSFalse);
            return true;
        }
        TSF32                 fVolume    = a_fVolume;
        TSF32                 fMin       = a_pPlay3D->m_fMinDistance;
        TSF32                 fMax       = a_pPlay3D->m_fMaxDistance;
        eEAudioChannelFallOff enuFallOff = a_pPlay3D->m_enuFallOff;
        // The library refuses a NaN distance and would keep the voice's old
        // ones: a NaN minimum becomes its smallest, a NaN maximum the widest.
        if (fMin != fMin)
            fMin = 0.0f;
        // Only NaN is unequal to itself, so the test catches nothing else.
        if (fMax != fMax)
            fMax = eCAudioModule::ms_fRollOffDefaultMaxDistance;
        if (a_pPlay3D->m_bUseRollOffPreset)
        {
            eCAudioModule * pModule       = eCAudioModule::GetInstance();
            TSF32           fPresetVolume = 1.0f;
            // The order of the conditions matters: GetRollOffPreset writes distances and fall-off
            // as soon as it finds the preset, and only the volume depends on the last flag. With
            // a_fVolume 0.7 and a preset volume of 0.5, the flag off gives 0.7 with the preset's
            // distances, the flag on gives 0.5. An unknown preset leaves the caller's values in
            // force.
            if (pModule &&
                pModule->GetRollOffPreset(a_pPlay3D->m_strRollOffPreset, fPresetVolume, fMin, fMax, enuFallOff) &&
                a_pPlay3D->m_bUseVolumeFromPreset)
                fVolume = fPresetVolume;
        }
        Channel.SetVolume(fVolume);
        Channel.SetLocation(a_pPlay3D->m_vecPosition);
        Channel.SetMinMaxDistance(fMin, fMax);
        Channel.SetFallOff(enuFallOff);
        // A loop count of -1 repeats without end, 0 plays once.
        Channel.SetLoopCount(a_pPlay3D->m_bLoop ? -1 : 0);
        Channel.SetLoopMode(a_pPlay3D->m_bLoop ? 2u : 1u);
        Channel.Pause(TSFalse);
        return true;
    }

    // Its constructor hands the four functions to eCSoundResource2 when the static object below is
    // set up, so the hooks are in place without a call from the audio module's Initialize.
    // PlayResourceSound looks the module up at each play instead.
    struct SSoundResourceHooksRegistrar
    {
        SSoundResourceHooksRegistrar()
        {
            eCSoundResource2::SAudioHooks Hooks;
            Hooks.m_pfnCreateSound = &CreateResourceSound;
            Hooks.m_pfnDeleteSound = &DeleteResourceSound;
            Hooks.m_pfnGetHandle   = &ResourceSoundHandle;
            Hooks.m_pfnPlay        = &PlayResourceSound;
            eCSoundResource2::SetAudioHooks(Hooks);
        }
    } const g_SoundResourceHooksRegistrar;
} // namespace
