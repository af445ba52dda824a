#ifndef TS_AUDIOMODULE_H_INCLUDED
#define TS_AUDIOMODULE_H_INCLUDED

// eCAudioModule: the engine component that owns audio at run time (level 20,
// GUID {0A9210CE-54FE-4d6f-B838-48E4B8B750DB}). Its Initialize creates the
// audio system and the fixed tree of ten channel groups (Master below the
// library's master group; Voice, Music, FX, Ambient, Credits and GUI below
// Master; Voice_NoOcclusion below Voice; Effect_FX and SVM below FX), a
// reverb that starts switched off, and the geometry settings. Every frame
// (processing bucket 112, every application state) it puts the listener on
// the current camera, switches the reverb by the portal room the camera is
// in, and runs the library's update.
//
// What a caller may rely on:
// - GetInstance answers null while the application is not initialised or
//   has no audio module. With audio off ("/Engine/Audio/DisableAudio", the
//   command-line option "noaudio") or after a failed start there is no
//   system, no group and no reverb; every operation then does nothing or
//   answers null, false, 0 or the zero vector, and the program goes on.
// - GetChannelGroup and GetChannelGroupPriority answer null and 0 for a
//   value outside 0 to 9.
// - Group volumes come from the volume options / 255, times the group's
//   scale factor (Music 0.4, Ambient and Effect_FX 0.5); they multiply down
//   the tree in the library.
// - Mute is ignored while the mute is locked; SuperMute (the application's
//   window activation) sets the library's master volume to 0 or 1, locked
//   or not.
// - UpdateOcclusion(channel) sets a 3D channel's occlusion from the portal
//   rooms of listener and source: (0, 0) in the same room, both outside, for
//   a 2D channel or one with pan level below 0.5; (1, 1) with no opening from
//   the source's room towards the listener's; else 0.8 t and 0.6 t with t the
//   distance from the listener to the nearest opening's box centre over 200,
//   clamped to 0 to 1. A channel of Voice_NoOcclusion keeps its occlusion.
// - The listener's velocity is its displacement over the frame time in
//   seconds; zero on the first update after EnableListenerAutoUpdate and
//   when the frame time is not positive.
// - Initialize loads the audio library (eCAudioPresetLibrary) with the
//   reverb and roll-off presets; rooms and 3D plays name them without regard
//   to case. A library that does not load leaves both sets empty: a room's
//   reverb name then changes nothing and GetRollOffPreset answers false.
// - GetRollOffPreset hands out mended values: a NaN volume is 1, a negative
//   or NaN minimum distance 0 (the library holds it at its own small
//   positive minimum), a NaN maximum 1000000, and an inverted range is
//   swapped. The preset itself keeps what its document says.
//
// Main thread only.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/audio/objects/ts_audiotypes.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_processor.h"

class eCAudioChannelGroup;
class eCAudioPresetLibrary;
class eCAudioSystem;
struct FMOD_REVERB_PROPERTIES;

class ENGINE_EXPORT eCAudioModule : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCAudioModule, eCEngineComponentBase)

public:
    // Runs the owner's Process every frame, in every application state.
    class ENGINE_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 112;
        static constexpr TSU32 ms_u32Mask    = 0xFFFFFFFF;

        CProcessor() : m_pOwner(nullptr) {}
        ~CProcessor() override = default;

        void            SetOwner(eCAudioModule * a_pOwner) { m_pOwner = a_pOwner; }
        eCAudioModule * GetOwner() const { return m_pOwner; }
        TSU8            GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32           GetProcessingMask() const override { return ms_u32Mask; }
        void            OnProcess() override;

    private:
        eCAudioModule * m_pOwner;
    };

    // The nearest opening counts fully from this distance (world units).
    static constexpr TSF32 ms_fOcclusionRange      = 200.0f;
    static constexpr TSF32 ms_fDirectOcclusionMax  = 0.8f;
    static constexpr TSF32 ms_fReverbOcclusionMax  = 0.6f;
    static constexpr TSU32 ms_u32ReverbFlags       = 0x33F;
    static constexpr TSF32 ms_fReverbMinDistance   = 1.0f;
    static constexpr TSF32 ms_fReverbMaxDistance   = 1000.0f;
    static constexpr TSI32 ms_iOcclusionBatchCount = 3;
    // The maximum distance a roll-off preset with a NaN maximum hands out.
    static constexpr TSF32 ms_fRollOffDefaultMaxDistance = 1000000.0f;

public:
    // The registered module; null while the application is not initialised
    // or when there is none.
    static eCAudioModule * GetInstance();

    // Registers with the module registry (level 20) and its processible
    // with the processor.
    eCAudioModule();
    // Releases what Shutdown did not and unregisters the processible.
    ~eCAudioModule() override;
    eCAudioModule(eCAudioModule const &)             = delete;
    eCAudioModule & operator=(eCAudioModule const &) = delete;

public:
    bEResult Initialize() override;
    bEResult PostInitialize() override;
    bEResult Shutdown() override;
    void     ApplyConfiguration() override;
    void     Process() override;
    // The "Audio" page (eCStatisticAudioModule); the caller owns it.
    eCStatistic * CreateStatistics() override;

    eCAudioSystem *       GetSystem() const { return m_pSystem; }
    eCAudioChannelGroup * GetChannelGroup(eEAudioChannelGroup a_enuGroup) const;
    TSU8                  GetChannelGroupPriority(eEAudioChannelGroup a_enuGroup) const;
    FMOD::Reverb *        GetReverb() const { return m_pReverb; }
    // The lower-case key of the reverb preset last given to the reverb.
    bCString const & GetCurrentReverbPreset() const { return m_strCurrentReverbPreset; }
    TSI32            GetOcclusionCursor() const { return m_iOcclusionCursor; }
    // The audio library; null before Initialize loaded it and without audio.
    eCAudioPresetLibrary * GetPresetLibrary() const { return m_pPresets; }

    void   Mute(TSBool a_bMute, eEAudioChannelGroup a_enuGroup);
    void   SuperMute(TSBool a_bMute);
    void   LockMute(TSBool a_bLock) { m_bMuteLocked = a_bLock; }
    TSBool IsMuteLocked() const { return m_bMuteLocked; }

    // Also forgets the previous listener space (the next velocity is zero).
    void   EnableListenerAutoUpdate(TSBool a_bEnable);
    TSBool IsListenerAutoUpdateEnabled() const { return m_bListenerAutoUpdate; }
    void   EnableOcclusionAutoUpdate(TSBool a_bEnable) { m_bOcclusionAutoUpdate = a_bEnable; }
    TSBool IsOcclusionAutoUpdateEnabled() const { return m_bOcclusionAutoUpdate; }

    // The library's listener 0; the zero vector without a system.
    bCVector GetListenerPosition() const;
    bCVector GetListenerFwdDir() const;

    // The roll-off preset of the (lower-cased) name: writes its volume,
    // distances and fall-off and answers true; false and nothing written
    // when there is none.
    TSBool GetRollOffPreset(bCString const & a_strName, TSF32 & a_fVolume, TSF32 & a_fMinDistance,
                            TSF32 & a_fMaxDistance, eEAudioChannelFallOff & a_enuFallOff) const;

    // Sets the channel's occlusion (see above); true when it set it or left
    // a Voice_NoOcclusion channel alone, false without system, with
    // occlusion auto-update off, for a null or unreadable channel.
    TSBool UpdateOcclusion(FMOD::Channel * a_pChannel) const;

protected:
    void   Invalidate();
    TSBool CreateChannelGroups();
    void   DestroyChannelGroups();
    // Loads the audio library (again); a failed load leaves it empty.
    void LoadPresets();
    void UpdateListener();
    void UpdateReverb();
    // Up to three playing channels from the occlusion cursor on.
    void UpdateOcclusion();
    // The reverb properties of the preset of the key (lower case); false
    // when the preset libraries hold none of that name.
    virtual TSBool FindReverbPreset(bCString const & a_strKey, FMOD_REVERB_PROPERTIES & a_Properties) const;

private:
    struct eSGroupEntry
    {
        eCAudioChannelGroup * m_pGroup     = nullptr;
        TSU8                  m_u8Priority = 0;
    };

    CProcessor             m_Processor;
    eCAudioSystem *        m_pSystem;
    TSBool                 m_bListenerAutoUpdate;
    TSBool                 m_bOcclusionAutoUpdate;
    TSI32                  m_iOcclusionCursor;
    TSBool                 m_bListenerHasPreviousSpace;
    TSBool                 m_bMuteLocked;
    bCMatrix               m_matPreviousListenerSpace;
    eSGroupEntry           m_arrGroups[eEAudioChannelGroup_Count];
    FMOD::Reverb *         m_pReverb;
    bCString               m_strCurrentReverbPreset;
    eCAudioPresetLibrary * m_pPresets;
};

#endif
