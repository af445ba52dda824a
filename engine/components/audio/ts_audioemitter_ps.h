#ifndef TS_AUDIOEMITTER_PS_H_INCLUDED
#define TS_AUDIOEMITTER_PS_H_INCLUDED

// eCAudioEmitter_PS: the component that gives an entity a sound source. It
// plays a named sound resource once, keeps it looping, or repeats it after
// random silences with a random chance, at the entity's position or, for a
// box emitter, at the point of its box nearest to the listener.
//
// What a caller may rely on:
// - While the entity is in the processing range the emitter is processed
//   once per frame (bucket 112, state mask 16), while the class-wide
//   processing switch is on. It looks its sound resource up by name, asks
//   for its data asynchronously and does nothing until the data is loaded.
// - Repeat waits only while silent: after each sound it waits an interval
//   drawn from SecondsBetweenRepeats, then plays with a chance drawn from
//   RepeatProbability; a failed chance draws a new interval. With
//   UseMaxRepeats it plays at most the drawn limit + 1 sounds. Once plays one
//   sound; Loop starts a new looping sound whenever its sound has stopped.
// - A spawn counts even when the sound could not be started.
// - Every setter resets the emitter when AutoReset is on (the sound stops
//   and spawning starts over); a change of Sound always stops the sound.
// - Decay fades the playing sound out linearly within one second, then
//   reports decayed; a temporary entity whose emitter has nothing more to
//   play (Once, or Repeat with UseMaxRepeats) is killed.
// - The sound resource is held by pointer and looked up again by name once
//   any sound resource has been destroyed, so the emitter never touches a
//   resource its cache has freed.
// - A box emitter with an invalid (inverted) box sounds as a point emitter.
//
// Stream form: the properties, then u16 1; reading accepts any word.
//
// Main thread only.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_range.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/audio/objects/ts_audiotypes.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_processor.h"

class bCMatrix;
class eCAudioChannel;
class eCSoundResource2;

enum eEAudioEmitterMode : TSI32
{
    eEAudioEmitterMode_Once   = 0,
    eEAudioEmitterMode_Loop   = 1,
    eEAudioEmitterMode_Repeat = 2
};

enum eEAudioEmitterShape : TSI32
{
    eEAudioEmitterShape_Point = 0,
    eEAudioEmitterShape_Box   = 1
};

TS_DECLARE_PROPERTY_ENUM(eEAudioEmitterMode)
TS_DECLARE_PROPERTY_ENUM(eEAudioEmitterShape)

class ENGINE_EXPORT eCAudioEmitter_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCAudioEmitter_PS, eCEntityPropertySet, eEPropertySetType_AudioEmitter)

public:
    // The emitter's per-frame processible.
    class ENGINE_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 112;
        static constexpr TSU32 ms_u32Mask    = 16;

    public:
        CProcessor() = default;
        ~CProcessor() override;

    public:
        TSU8                GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32               GetProcessingMask() const override { return ms_u32Mask; }
        void                OnProcess() override;
        void                SetOwner(eCAudioEmitter_PS * a_pOwner) { m_pOwner = a_pOwner; }
        eCAudioEmitter_PS * GetOwner() const { return m_pOwner; }

    private:
        eCAudioEmitter_PS * m_pOwner = nullptr;
    };

    // The debug display's colours and the gizmo scale per centimetre.
    static constexpr TSU32 ms_u32GizmoBoxColour    = 0x3F999900;
    static constexpr TSU32 ms_u32DebugBoxColour    = 0x9F999900;
    static constexpr TSU32 ms_u32DebugSphereColour = 0x9F009999;
    static constexpr TSF32 ms_fGizmoScaling        = 0.002f;

    static TSBool GetRenderDebug();
    static void   SetRenderDebug(TSBool a_bRender);

public:
    eCAudioEmitter_PS();
    eCAudioEmitter_PS(eCAudioEmitter_PS const & a_Source);
    eCAudioEmitter_PS & operator=(eCAudioEmitter_PS const & a_Source);
    ~eCAudioEmitter_PS() override;

public:
    TSU16    GetVersion() const override { return 1; }
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;
    bEResult PostInitializeProperties() override;
    TSBool   OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;

    TSBool IsReferencedByTemplate() const override { return TSFalse; }
    TSBool IsTriggerable() const override { return TSTrue; }
    void   GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                           bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    void   OnTrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override;
    void   OnUntrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override;
    void   OnTouch(eCEntity * a_pEntity, eCContactIterator & a_Contacts) override;
    TSBool IsClassProcessible() const override { return TSTrue; }
    TSBool IsClassProcessingEnabled() const override;
    void   EnableClassProcessing(TSBool a_bEnable) override;
    void   EnterProcessingRange() override;
    void   ExitProcessingRange() override;
    TSBool IsAutoKillEnabled() const override;
    void   Decay() override;
    void   OnRenderDebug() override;
    void   RenderGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass) override;
    void   RenderAlphaGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass) override;
    TSBool PickGizmo(eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo, TSI32 a_iPass) override;
    TSBool OnMoveGizmo(eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera, bCPoint const & a_Mouse,
                       TSF32 a_fValue, TSI32 a_iPass) override;
    void   GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void   OnProcess() override;
    void   OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old) override;
    void   OnCacheIn() override;
    void   OnCacheOut() override;
    void   OnPrefetch(bCVector const & a_Position) override;

    // --- spawning ---------------------------------------------------------------------------

    // Finds the sound resource and requests its data; true once it is loaded.
    TSBool CreateSound();
    // Starts one sound and draws the next waiting interval.
    void SpawnSound();
    // Places and shapes the playing sound; true when nothing plays.
    TSBool UpdateSound();
    void   StopSound();
    void   Reset();
    void   ApplyDefaults();
    void   DoAutoKill();
    void   UpdateDecay(TSF32 a_fFrameSeconds);
    void   OnSoundChanged();
    // Forgets channel and sound resource without releasing either.
    void Invalidate();

    // --- editing ----------------------------------------------------------------------------

    // 0.002 per centimetre from the camera; 1 without a camera.
    TSF32 GetGizmoScaling(eCCameraBase * a_pCamera);
    void  GetGizmoTrafoSpaceWorldMatrix(eCCameraBase * a_pCamera, bCMatrix & a_matOut);
    // The box to and from a translate-and-scale box gizmo (null does nothing).
    void SetGizmoData(void * a_pGizmo);
    void GetGizmoData(void * a_pGizmo);

    // --- state ------------------------------------------------------------------------------

    eCAudioChannel *   GetAudioChannel() const { return m_pAudioChannel; }
    eCSoundResource2 * GetSoundResource() const { return m_pSoundResource; }
    TSF32              GetRepeatTimer() const { return m_fRepeatTimer; }
    TSI32              GetSpawnCount() const { return m_iSpawnCount; }
    TSI32              GetMaxRepeats() const { return m_iMaxRepeats; }
    CProcessor const & GetProcessor() const { return m_Processor; }

    // --- properties -------------------------------------------------------------------------

    bCString const &                                   GetSound() const { return m_strSound; }
    bCString &                                         AccessSound() { return m_strSound; }
    void                                               SetSound(bCString const & a_strValue);
    bool const &                                       GetEnabled() const { return m_bEnabled; }
    bool &                                             AccessEnabled() { return m_bEnabled; }
    void                                               SetEnabled(bool const & a_bValue);
    bool const &                                       GetAutoReset() const { return m_bAutoReset; }
    bool &                                             AccessAutoReset() { return m_bAutoReset; }
    void                                               SetAutoReset(bool const & a_bValue);
    TSF32 const &                                      GetVolume() const { return m_fVolume; }
    TSF32 &                                            AccessVolume() { return m_fVolume; }
    void                                               SetVolume(TSF32 const & a_fValue);
    TSF32 const &                                      GetMinDistance() const { return m_fMinDistance; }
    TSF32 &                                            AccessMinDistance() { return m_fMinDistance; }
    void                                               SetMinDistance(TSF32 const & a_fValue);
    TSF32 const &                                      GetMaxDistance() const { return m_fMaxDistance; }
    TSF32 &                                            AccessMaxDistance() { return m_fMaxDistance; }
    void                                               SetMaxDistance(TSF32 const & a_fValue);
    bTPropertyContainer<eEAudioChannelFallOff> const & GetFallOff() const { return m_enuFallOff; }
    bTPropertyContainer<eEAudioChannelFallOff> &       AccessFallOff() { return m_enuFallOff; }
    void             SetFallOff(bTPropertyContainer<eEAudioChannelFallOff> const & a_enuValue);
    bCString const & GetRollOffPreset() const { return m_strRollOffPreset; }
    bCString &       AccessRollOffPreset() { return m_strRollOffPreset; }
    void             SetRollOffPreset(bCString const & a_strValue);
    bool const &     GetUseRollOffPreset() const { return m_bUseRollOffPreset; }
    bool &           AccessUseRollOffPreset() { return m_bUseRollOffPreset; }
    void             SetUseRollOffPreset(bool const & a_bValue);
    bool const &     GetUseVolumeFromPreset() const { return m_bUseVolumeFromPreset; }
    bool &           AccessUseVolumeFromPreset() { return m_bUseVolumeFromPreset; }
    void             SetUseVolumeFromPreset(bool const & a_bValue);
    bTPropertyContainer<eEAudioEmitterMode> const & GetSpawningMode() const { return m_enuSpawningMode; }
    bTPropertyContainer<eEAudioEmitterMode> &       AccessSpawningMode() { return m_enuSpawningMode; }
    void             SetSpawningMode(bTPropertyContainer<eEAudioEmitterMode> const & a_enuValue);
    bCRange1 const & GetSecondsBetweenRepeats() const { return m_SecondsBetweenRepeats; }
    bCRange1 &       AccessSecondsBetweenRepeats() { return m_SecondsBetweenRepeats; }
    void             SetSecondsBetweenRepeats(bCRange1 const & a_Value);
    bCRange1 const & GetRepeatProbability() const { return m_RepeatProbability; }
    bCRange1 &       AccessRepeatProbability() { return m_RepeatProbability; }
    void             SetRepeatProbability(bCRange1 const & a_Value);
    bool const &     GetUseMaxRepeats() const { return m_bUseMaxRepeats; }
    bool &           AccessUseMaxRepeats() { return m_bUseMaxRepeats; }
    void             SetUseMaxRepeats(bool const & a_bValue);
    bCRange1 const & GetMaxNumRepeats() const { return m_MaxNumRepeats; }
    bCRange1 &       AccessMaxNumRepeats() { return m_MaxNumRepeats; }
    void             SetMaxNumRepeats(bCRange1 const & a_Value);
    bTPropertyContainer<eEAudioEmitterShape> const & GetShape() const { return m_enuShape; }
    bTPropertyContainer<eEAudioEmitterShape> &       AccessShape() { return m_enuShape; }
    void             SetShape(bTPropertyContainer<eEAudioEmitterShape> const & a_enuValue);
    bCBox const &    GetBoxShape() const { return m_BoxShape; }
    bCBox &          AccessBoxShape() { return m_BoxShape; }
    void             SetBoxShape(bCBox const & a_Value);
    bCRange1 const & GetSpread() const { return m_Spread; }
    bCRange1 &       AccessSpread() { return m_Spread; }
    void             SetSpread(bCRange1 const & a_Value);

private:
    // The sound resource, looked up again when a sound resource was destroyed since.
    eCSoundResource2 * CurrentSoundResource();
    // The channel stopped and let go.
    void ReleaseChannel();
    // Whether the box shape is in force (Box with a valid box).
    TSBool IsBoxShaped() const;

private:
    static TSBool ms_bClassProcessing;
    static TSBool ms_bRenderDebug;

    bCString                                   m_strSound;
    bool                                       m_bEnabled     = false;
    bool                                       m_bAutoReset   = false;
    TSF32                                      m_fVolume      = 0.0f;
    TSF32                                      m_fMinDistance = 0.0f;
    TSF32                                      m_fMaxDistance = 0.0f;
    bTPropertyContainer<eEAudioChannelFallOff> m_enuFallOff;
    bCString                                   m_strRollOffPreset;
    bool                                       m_bUseRollOffPreset    = false;
    bool                                       m_bUseVolumeFromPreset = false;
    bTPropertyContainer<eEAudioEmitterMode>    m_enuSpawningMode;
    bCRange1                                   m_SecondsBetweenRepeats;
    bCRange1                                   m_RepeatProbability;
    bool                                       m_bUseMaxRepeats = false;
    bCRange1                                   m_MaxNumRepeats;
    bTPropertyContainer<eEAudioEmitterShape>   m_enuShape;
    bCBox                                      m_BoxShape;
    bCRange1                                   m_Spread;

    CProcessor         m_Processor;
    eCAudioChannel *   m_pAudioChannel      = nullptr; // one reference held
    eCSoundResource2 * m_pSoundResource     = nullptr; // owned by its cache
    TSU32              m_u32SoundGeneration = 0;       // eCSoundResource2::GetGeneration when it was found
    TSF32              m_fRepeatTimer       = 0.0f;
    TSI32              m_iSpawnCount        = 0;
    TSI32              m_iMaxRepeats        = 0;
    TSF32              m_fDecayStartVolume  = 0.0f;
    TSF32              m_fDecayTime         = 0.0f;
};

#endif
