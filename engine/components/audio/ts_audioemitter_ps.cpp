/*
 * Gives an entity an ambient sound that is advanced once per processed frame. CProcessor hands the
 * frame to OnProcess, which finishes a running fade first; otherwise CreateSound finds and
 * requests the resource, UpdateSound places the playing channel, and SpawnSound starts another
 * sound once UpdateSound reports silence. Spawn count, repeat timer and drawn repeat limit carry
 * the state between frames, and Reset clears them and draws a new limit. Triggers, a changed sound
 * name and Reset all drop both the channel and the resource pointer, so the next frame begins
 * again with the lookup. The last part serves the editor, which reads and writes the box through a
 * gizmo.
 */
#include "engine/components/audio/ts_audioemitter_ps.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/audio/objects/ts_audiochannel.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/audio/objects/ts_audiorangetext.h"
#include "engine/components/editor/ts_gizmobase.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/resource/ts_boxtext.h"
#include "engine/components/resource/ts_soundresource2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_gizmopickinfo.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/core/ts_timer.h"

// Both switches are shared by all emitters, so EnableClassProcessing on one object affects every
// other. Turning processing off does not stop sounds that already play; they are just no longer
// placed, repeated or faded.
TSBool eCAudioEmitter_PS::ms_bClassProcessing = TSTrue;
TSBool eCAudioEmitter_PS::ms_bRenderDebug     = TSFalse;

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCAudioEmitter_PS, eCEntityPropertySet)
{
    // Shape and BoxShape at the end of the list pass 0 instead of this attribute. The names given
    // here must stay the same as the NAME arguments of the setter macro below, since those become
    // the strings in the change notifications.
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TS_PROPERTY_MEMBER(eCAudioEmitter_PS, m_strSound, "Sound", "General", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(eCAudioEmitter_PS, m_bEnabled, "Enabled", "General", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(eCAudioEmitter_PS, m_bAutoReset, "AutoReset", "General", "", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER(eCAudioEmitter_PS, m_fVolume, "Volume", "Audibility", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(eCAudioEmitter_PS, m_fMinDistance, "MinDistance", "Audibility", "", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER(eCAudioEmitter_PS, m_fMaxDistance, "MaxDistance", "Audibility", "", bEPropertyType_Default,
                       u8Patchable);
    // The fall-off's default (logarithmic) is the roll-off preset's.
    TS_PROPERTY_MEMBER(eCAudioEmitter_PS, m_enuFallOff, "FallOff", "Audibility", "", bEPropertyType_Default,
                       u8Patchable)
        .AddEnumValue("eEAudioChannelFallOff_Logarithmic", eEAudioChannelFallOff_Logarithmic)
        .AddEnumValue("eEAudioChannelFallOff_Linear", eEAudioChannelFallOff_Linear);
    TS_PROPERTY_MEMBER(eCAudioEmitter_PS, m_strRollOffPreset, "RollOffPreset", "Audibility", "", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER(eCAudioEmitter_PS, m_bUseRollOffPreset, "UseRollOffPreset", "Audibility", "",
                       bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(eCAudioEmitter_PS, m_bUseVolumeFromPreset, "UseVolumeFromPreset", "Audibility", "",
                       bEPropertyType_Default, u8Patchable);
    // SetDefault belongs to the enum's container type, not to this one property. It is separate
    // from ApplyDefaults, which puts Repeat into a new emitter, so a change in one place does not
    // reach the other.
    bTPropertyContainer<eEAudioEmitterMode>::SetDefault(eEAudioEmitterMode_Once);
    TS_PROPERTY_MEMBER(eCAudioEmitter_PS, m_enuSpawningMode, "SpawningMode", "Spawning", "", bEPropertyType_Default,
                       u8Patchable)
        .AddEnumValue("eEAudioEmitterMode_Once", eEAudioEmitterMode_Once)
        .AddEnumValue("eEAudioEmitterMode_Loop", eEAudioEmitterMode_Loop)
        .AddEnumValue("eEAudioEmitterMode_Repeat", eEAudioEmitterMode_Repeat);
    TS_PROPERTY_MEMBER_CONV(eCAudioEmitter_PS, m_SecondsBetweenRepeats, eCRange1Text, "SecondsBetweenRepeats",
                            "Spawning", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER_CONV(eCAudioEmitter_PS, m_RepeatProbability, eCRange1Text, "RepeatProbability", "Spawning", "",
                            bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(eCAudioEmitter_PS, m_bUseMaxRepeats, "UseMaxRepeats", "Spawning", "", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER_CONV(eCAudioEmitter_PS, m_MaxNumRepeats, eCRange1Text, "MaxNumRepeats", "Spawning", "",
                            bEPropertyType_Default, u8Patchable);
    bTPropertyContainer<eEAudioEmitterShape>::SetDefault(eEAudioEmitterShape_Point);
    TS_PROPERTY_MEMBER(eCAudioEmitter_PS, m_enuShape, "Shape", "Shape", "", bEPropertyType_Default, 0)
        .AddEnumValue("eEAudioEmitterShape_Point", eEAudioEmitterShape_Point)
        .AddEnumValue("eEAudioEmitterShape_Box", eEAudioEmitterShape_Box);
    TS_PROPERTY_MEMBER_CONV(eCAudioEmitter_PS, m_BoxShape, eCBoxText, "BoxShape", "Shape", "", bEPropertyType_Default,
                            0);
    TS_PROPERTY_MEMBER_CONV(eCAudioEmitter_PS, m_Spread, eCRange1Text, "Spread", "Shape", "", bEPropertyType_Default,
                            u8Patchable);
}

// --- the processible ------------------------------------------------------------------------

eCAudioEmitter_PS::CProcessor::~CProcessor()
{
    // The emitter's own destructor and ExitProcessingRange unregister earlier. This covers a
    // processible destroyed while still registered, which would leave eCProcessor with a pointer
    // to a dead object.
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
}

// The class-wide switch is tested here and not in the emitter's OnProcess, so a direct call of the
// latter runs even while the switch is off. The owner is null before EnterProcessingRange and
// after ExitProcessingRange.
void eCAudioEmitter_PS::CProcessor::OnProcess()
{
    if (ms_bClassProcessing && m_pOwner)
        m_pOwner->OnProcess();
}

// --- class-wide -----------------------------------------------------------------------------

TSBool eCAudioEmitter_PS::GetRenderDebug()
{
    return ms_bRenderDebug;
}

void eCAudioEmitter_PS::SetRenderDebug(TSBool a_bRender)
{
    ms_bRenderDebug = a_bRender;
}

TSBool eCAudioEmitter_PS::IsClassProcessingEnabled() const
{
    return ms_bClassProcessing;
}

void eCAudioEmitter_PS::EnableClassProcessing(TSBool a_bEnable)
{
    ms_bClassProcessing = a_bEnable;
}

// --- life -----------------------------------------------------------------------------------

eCAudioEmitter_PS::eCAudioEmitter_PS()
{
    // Interim values only: ApplyDefaults below overwrites all four ranges and the box.
    m_SecondsBetweenRepeats.SetMinMax(0.0f, 0.0f);
    m_RepeatProbability.SetMinMax(0.0f, 0.0f);
    m_MaxNumRepeats.SetMinMax(0.0f, 0.0f);
    m_Spread.SetMinMax(0.0f, 0.0f);
    m_BoxShape = bCBox(bCVector(0.0f), bCVector(0.0f));
    // As the class registry's binding leaves a new object.
    ApplyDefaults();
}

// Delegates to the default constructor first, so every member has a defined value before CopyFrom
// runs.
eCAudioEmitter_PS::eCAudioEmitter_PS(eCAudioEmitter_PS const & a_Source) : eCAudioEmitter_PS()
{
    CopyFrom(a_Source, TSFalse);
}

eCAudioEmitter_PS & eCAudioEmitter_PS::operator=(eCAudioEmitter_PS const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

eCAudioEmitter_PS::~eCAudioEmitter_PS()
{
    // Reset already stops and releases the channel, which makes the ReleaseChannel after it a
    // no-op. The processible is unregistered here, while the emitter is still whole, because its
    // owner pointer leads back to this object.
    Reset();
    ReleaseChannel();
    m_pSoundResource = nullptr;
    if (m_Processor.IsRegistered())
        eCProcessor::GetInstance().Unregister(&m_Processor);
}

TSBool eCAudioEmitter_PS::OnRead(bCIStream & a_Stream)
{
    // The word is read only to move the stream past the two bytes OnWrite puts there; its value is
    // not used.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // The properties may now name another sound, so the pointer is dropped and CreateSound looks
    // the name up again.
    m_pSoundResource = nullptr;
    return TSTrue;
}

TSBool eCAudioEmitter_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU16>(1));
    return TSTrue;
}

bEResult eCAudioEmitter_PS::Create()
{
    // A second Create on a valid emitter skips the base class and still reports success.
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void eCAudioEmitter_PS::Destroy()
{
    // The channel has to be released while its pointer is still held. The assignments after the
    // base class's Destroy only clear pointers and release nothing.
    Reset();
    m_pSoundResource = nullptr;
    ReleaseChannel();
    eCEntityPropertySet::Destroy();
    m_pAudioChannel  = nullptr;
    m_pSoundResource = nullptr;
}

TSBool eCAudioEmitter_PS::OnCopyFrom(bCObjectBase const & a_Source)
{
    // The copied name may differ from the one this pointer was found by. A sound already playing
    // is left alone here.
    m_pSoundResource = nullptr;
    return eCEntityPropertySet::OnCopyFrom(a_Source);
}

bEResult eCAudioEmitter_PS::PostInitializeProperties()
{
    bEResult const enuResult = eCEntityPropertySet::PostInitializeProperties();
    if (enuResult != bEResult_Ok)
        return enuResult;
    m_pAudioChannel  = nullptr;
    m_pSoundResource = nullptr;
    // The order matters: Reset draws m_iMaxRepeats from m_MaxNumRepeats, so the defaults (0 to 5)
    // must be in place first.
    ApplyDefaults();
    Reset();
    return bEResult_Ok;
}

// Writes the members directly, without change notifications, so no reset follows by itself. A
// caller that needs the repeat limit drawn from the new range has to call Reset afterwards, as
// PostInitializeProperties does.
void eCAudioEmitter_PS::ApplyDefaults()
{
    m_strSound.Clear();
    m_bEnabled     = true;
    m_bAutoReset   = true;
    m_fVolume      = 1.0f;
    m_fMinDistance = 1000.0f;
    m_fMaxDistance = 1000000.0f;
    m_enuFallOff   = eEAudioChannelFallOff_Logarithmic;
    m_strRollOffPreset.Clear();
    m_bUseRollOffPreset    = false;
    m_bUseVolumeFromPreset = false;
    m_enuSpawningMode      = eEAudioEmitterMode_Repeat;
    m_SecondsBetweenRepeats.SetMinMax(1.0f, 5.0f);
    m_RepeatProbability.SetMinMax(1.0f, 1.0f);
    m_bUseMaxRepeats = false;
    m_MaxNumRepeats.SetMinMax(0.0f, 5.0f);
    m_enuShape = eEAudioEmitterShape_Point;
    m_BoxShape = bCBox(bCVector(0.0f), 1000.0f);
    m_Spread.SetMinMax(0.0f, 0.0f);
}

// --- property changes -----------------------------------------------------------------------

TSBool eCAudioEmitter_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Values arriving from a stream neither stop the sound nor restart spawning.
    if (!a_bFromStream)
    {
        if (a_pcName && bCString(a_pcName) == "Sound")
            OnSoundChanged();
        // The new value is already stored when this test runs, so switching AutoReset on resets at
        // once and switching it off does not. With AutoReset off, a new Volume is heard only from
        // the next spawn, and clearing Enabled lets the current sound play to its end, because
        // OnProcess merely stops attending to it.
        if (m_bAutoReset)
            Reset();
    }
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// Stores the value between the enter and exit notifications; the exit handler reads the members,
// so the assignment must come before it. There is no comparison with the old value: setting the
// same value again also triggers the reset. The Access functions hand out a plain reference and
// bypass all of this.
#define TS_AUDIOEMITTER_SETTER(NAME, TYPE, MEMBER)                                                                     \
    void eCAudioEmitter_PS::Set##NAME(TYPE const & a_Value)                                                            \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

TS_AUDIOEMITTER_SETTER(Sound, bCString, m_strSound)
TS_AUDIOEMITTER_SETTER(Enabled, bool, m_bEnabled)
TS_AUDIOEMITTER_SETTER(AutoReset, bool, m_bAutoReset)
TS_AUDIOEMITTER_SETTER(Volume, TSF32, m_fVolume)
TS_AUDIOEMITTER_SETTER(MinDistance, TSF32, m_fMinDistance)
TS_AUDIOEMITTER_SETTER(MaxDistance, TSF32, m_fMaxDistance)
TS_AUDIOEMITTER_SETTER(FallOff, bTPropertyContainer<eEAudioChannelFallOff>, m_enuFallOff)
TS_AUDIOEMITTER_SETTER(RollOffPreset, bCString, m_strRollOffPreset)
TS_AUDIOEMITTER_SETTER(UseRollOffPreset, bool, m_bUseRollOffPreset)
TS_AUDIOEMITTER_SETTER(UseVolumeFromPreset, bool, m_bUseVolumeFromPreset)
TS_AUDIOEMITTER_SETTER(SpawningMode, bTPropertyContainer<eEAudioEmitterMode>, m_enuSpawningMode)
TS_AUDIOEMITTER_SETTER(SecondsBetweenRepeats, bCRange1, m_SecondsBetweenRepeats)
TS_AUDIOEMITTER_SETTER(RepeatProbability, bCRange1, m_RepeatProbability)
TS_AUDIOEMITTER_SETTER(UseMaxRepeats, bool, m_bUseMaxRepeats)
TS_AUDIOEMITTER_SETTER(MaxNumRepeats, bCRange1, m_MaxNumRepeats)
TS_AUDIOEMITTER_SETTER(Shape, bTPropertyContainer<eEAudioEmitterShape>, m_enuShape)
TS_AUDIOEMITTER_SETTER(BoxShape, bCBox, m_BoxShape)
TS_AUDIOEMITTER_SETTER(Spread, bCRange1, m_Spread)

#undef TS_AUDIOEMITTER_SETTER

// --- spawning -------------------------------------------------------------------------------

eCSoundResource2 * eCAudioEmitter_PS::CurrentSoundResource()
{
    // The pointer may already dangle, so the generations are compared before anything dereferences
    // it. GetSoundResource returns the pointer without this check.
    if (m_pSoundResource && m_u32SoundGeneration != eCSoundResource2::GetGeneration())
        m_pSoundResource = nullptr;
    return m_pSoundResource;
}

void eCAudioEmitter_PS::ReleaseChannel()
{
    // Without a channel nothing happens, so callers may release repeatedly.
    if (!m_pAudioChannel)
        return;
    // Stop comes first because giving up the reference may end the channel's life, and if someone
    // else still holds one, the sound would otherwise play on.
    m_pAudioChannel->Stop();
    m_pAudioChannel->ReleaseReference();
    m_pAudioChannel = nullptr;
}

TSBool eCAudioEmitter_PS::IsBoxShaped() const
{
    return m_enuShape == eEAudioEmitterShape_Box && m_BoxShape.IsValid();
}

TSBool eCAudioEmitter_PS::CreateSound()
{
    if (!CurrentSoundResource())
    {
        m_pSoundResource     = eCResource2::GetSound(m_strSound);
        // Stored together with the pointer, since CurrentSoundResource judges the pointer by this
        // number. If the lookup fails, the pointer stays null and the next frame tries again.
        m_u32SoundGeneration = eCSoundResource2::GetGeneration();
        if (!m_pSoundResource)
            return TSFalse;
    }
    // OnProcess comes here each frame while enabled, also during playback, so the request is
    // repeated until the state is Loaded.
    return m_pSoundResource->RequestData(eEResourceLoadMode_Lazy) == eEResourceState_Loaded;
}

// Builds a play request from the current properties and starts it on the emitter's one channel,
// which is created on first use and reused for later spawns. If the data is not loaded, nothing is
// counted, but a new interval is still drawn.
void eCAudioEmitter_PS::SpawnSound()
{
    eCSoundResource2 * pSound = CurrentSoundResource();
    if (pSound && pSound->IsDataLoaded())
    {
        if (!m_pAudioChannel)
            m_pAudioChannel = new eCAudioChannel;
        eCSoundResource2::SPlay3D Play;
        if (eCGeometryEntity * pEntity = GetGeometryEntity())
            Play.m_vecPosition = pEntity->GetWorldPosition();
        Play.m_enuChannelGroup      = eEAudioChannelGroup_Ambient;
        // These values are handed over once per spawn. Later changes to volume, distances or
        // preset do not reach a sound that is already playing through this request.
        Play.m_fVolume              = m_fVolume;
        Play.m_fMinDistance         = m_fMinDistance;
        Play.m_fMaxDistance         = m_fMaxDistance;
        Play.m_enuFallOff           = m_enuFallOff;
        Play.m_strRollOffPreset     = m_strRollOffPreset;
        Play.m_bUseRollOffPreset    = m_bUseRollOffPreset;
        Play.m_bUseVolumeFromPreset = m_bUseVolumeFromPreset;
        Play.m_bLoop                = m_enuSpawningMode == eEAudioEmitterMode_Loop;
        pSound->Play3D(Play, m_pAudioChannel);
        ++m_iSpawnCount;
        // Places the sound in the same frame, so a box emitter does not spend its first frame at
        // the entity's position.
        UpdateSound();
    }
    // The interval is drawn at the start of the sound but counts down only after it ends, because
    // OnProcess returns early while UpdateSound reports a playing channel.
    m_fRepeatTimer = m_SecondsBetweenRepeats.GetRandom();
}

TSBool eCAudioEmitter_PS::UpdateSound()
{
    // True is what lets OnProcess go on to spawn; each path below returns false because a sound is
    // still playing.
    if (!m_pAudioChannel || !m_pAudioChannel->IsPlaying())
        return TSTrue;
    eCGeometryEntity * pEntity = GetGeometryEntity();
    bCVector const     vecPosition(pEntity ? pEntity->GetWorldPosition() : bCVector(0.0f));
    if (!IsBoxShaped() || !pEntity)
    {
        // Pan level and spread are set again each time because the channel is reused and may still
        // carry values from when the emitter had a box shape.
        m_pAudioChannel->Set3DPanLevel(1.0f);
        m_pAudioChannel->Set3DSpread(0.0f);
        m_pAudioChannel->SetLocation(vecPosition);
        return TSFalse;
    }
    eCAudioModule *  pModule     = eCAudioModule::GetInstance();
    bCVector const   vecListener = pModule ? pModule->GetListenerPosition() : bCVector(0.0f);
    bCMatrix const & matWorld    = pEntity->GetWorldMatrix();
    // In the entity's local space the box is aligned to the axes, so clamping each coordinate
    // gives its nearest point. For a box from -1000 to 1000 on all axes, a listener at (1500, 200,
    // -3000) gives (1000, 200, -1000). Without an audio module the listener counts as standing at
    // the world origin.
    bCVector const   vecLocal    = vecListener.GetTransformed(matWorld.GetInverted());
    bCVector const & vecMin      = m_BoxShape.GetMin();
    bCVector const & vecMax      = m_BoxShape.GetMax();
    bCVector         vecNearest;
    for (TSI32 i = 0; i < 3; ++i)
    {
        TSF32 fValue = vecLocal[i];
        if (fValue < vecMin[i])
            fValue = vecMin[i];
        if (fValue > vecMax[i])
            fValue = vecMax[i];
        vecNearest[i] = fValue;
    }
    bCVector const vecWorldNearest = vecNearest.GetTransformed(matWorld);
    m_pAudioChannel->SetLocation(vecWorldNearest);
    // Inside the box the nearest point is the listener's own position, which gives no direction,
    // so the positional share drops to 0.
    if (m_BoxShape.Contains(vecLocal))
    {
        m_pAudioChannel->Set3DPanLevel(0.0f);
        return TSFalse;
    }
    // Measured in world space, so a scaled entity still compares real distance with MinDistance.
    TSF32 const fDistance = (vecWorldNearest - vecListener).GetMagnitude();
    // A MinDistance of 0 (or NaN) makes the sound fully positional at once.
    TSF32 fT = m_fMinDistance > 0.0f ? fDistance / m_fMinDistance : 1.0f;
    // Written as a negated comparison so that a NaN ratio also ends up as 1.
    if (!(fT < 1.0f))
        fT = 1.0f;
    // Spread and pan change gradually as the listener walks away from the box. With MinDistance
    // 1000 and a distance of 250, fT is 0.25: a quarter of the way through the Spread range and
    // 25% positional. From 1000 on, the sound is fully positional.
    m_pAudioChannel->Set3DSpread(m_Spread.GetLerp(fT));
    m_pAudioChannel->Set3DPanLevel(fT);
    return TSFalse;
}

void eCAudioEmitter_PS::StopSound()
{
    ReleaseChannel();
}

// A timer of 0 means the first Repeat sound after a reset waits for no interval, only for its
// chance. The decay state is not touched.
void eCAudioEmitter_PS::Reset()
{
    m_fRepeatTimer      = 0.0f;
    m_iSpawnCount       = 0;
    m_iMaxRepeats       = m_MaxNumRepeats.GetRandomInt();
    m_fDecayStartVolume = 0.0f;
    m_fDecayTime        = 0.0f;
    ReleaseChannel();
    m_pSoundResource = nullptr;
}

// Unlike Reset, this keeps spawn count and timer. With AutoReset off, a Once emitter that has
// already played therefore stays silent after its sound is renamed.
void eCAudioEmitter_PS::OnSoundChanged()
{
    ReleaseChannel();
    m_pSoundResource = nullptr;
}

void eCAudioEmitter_PS::Invalidate()
{
    m_pAudioChannel  = nullptr;
    m_pSoundResource = nullptr;
}

void eCAudioEmitter_PS::OnProcess()
{
    TSF32 const fFrameSeconds = eCTimer::GetInstance().GetFrameTimeInSeconds();
    // Comes before the Enabled test, so a fade runs to its end even in a disabled emitter, and
    // nothing new spawns meanwhile.
    if (GetDecayState() == eEDecayState_Decaying)
    {
        UpdateDecay(fFrameSeconds);
        return;
    }
    // The order of the tests counts: UpdateSound is reached only with loaded data, and the
    // spawning code only when the channel is silent.
    if (!m_bEnabled || !CreateSound() || !UpdateSound())
        return;
    switch (static_cast<TSI32>(m_enuSpawningMode))
    {
    case eEAudioEmitterMode_Once:
        // A sound that has ended leaves the count at 1, so later frames come to DoAutoKill, which
        // does nothing for an entity that is not temporary.
        if (m_iSpawnCount != 0)
            DoAutoKill();
        else
            SpawnSound();
        return;
    case eEAudioEmitterMode_Repeat:
    {
        // With a drawn limit of 2, sounds start at counts 0, 1 and 2; at 3 the test holds and the
        // emitter stays quiet until a reset.
        if (m_bUseMaxRepeats && m_iSpawnCount > m_iMaxRepeats)
        {
            DoAutoKill();
            return;
        }
        // The frame that brings the timer to 0 still returns; the chance is drawn on the next one.
        // With 0.05 s left and frames of 0.02 s, three frames count down and the fourth draws.
        if (m_fRepeatTimer > 0.0f)
        {
            m_fRepeatTimer -= fFrameSeconds;
            if (m_fRepeatTimer < 0.0f)
                m_fRepeatTimer = 0.0f;
            return;
        }
        // Two draws: one picks the chance from its range, the other decides against it. The
        // comparison is strict, so a draw equal to the chance fails.
        TSF32 const fChance = m_RepeatProbability.GetRandom();
        TSF32 const fDrawn  = bCMersenneTwister::GetInstance().RandF();
        if (fDrawn < fChance)
            SpawnSound();
        else
            m_fRepeatTimer = m_SecondsBetweenRepeats.GetRandom();
        return;
    }
    default:
        // Serves Loop and any value outside the enum. Only Loop sets the looping flag in
        // SpawnSound; another value starts a single sound again after each silence.
        SpawnSound();
        return;
    }
}

// --- triggers, range, cache, decay ------------------------------------------------------------

void eCAudioEmitter_PS::OnTrigger(eCEntity *, eCEntity *)
{
    // A trigger on an enabled emitter does not restart its sound.
    if (m_bEnabled)
        return;
    // Written directly, not through SetEnabled, so AutoReset plays no part and spawn count and
    // timer survive. A Once emitter that has already played does not play again when triggered.
    m_bEnabled = true;
    ReleaseChannel();
    m_pSoundResource = nullptr;
}

void eCAudioEmitter_PS::OnUntrigger(eCEntity *, eCEntity *)
{
    if (!m_bEnabled)
        return;
    // The sound is cut off at once, without the fade that Decay gives.
    m_bEnabled = false;
    ReleaseChannel();
    m_pSoundResource = nullptr;
}

void eCAudioEmitter_PS::OnTouch(eCEntity * a_pEntity, eCContactIterator & a_Contacts)
{
    eCEntityPropertySet::OnTouch(a_pEntity, a_Contacts);
}

void eCAudioEmitter_PS::OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old)
{
    eCEntityPropertySet::OnUpdatedWorldMatrix(a_New, a_Old);
}

void eCAudioEmitter_PS::EnterProcessingRange()
{
    eCProcessor & Processor = eCProcessor::GetInstance();
    // Entering twice without leaving would otherwise register the same processible a second time.
    if (m_Processor.IsRegistered())
        Processor.Unregister(&m_Processor);
    // The owner is set before registration, so the processible has its target as soon as it can be
    // called.
    m_Processor.SetOwner(this);
    Processor.Register(&m_Processor);
    eCEntityPropertySet::EnterProcessingRange();
}

void eCAudioEmitter_PS::ExitProcessingRange()
{
    // Leaving the range does not release the channel; a playing sound goes on unattended until
    // something such as OnCacheOut resets the emitter.
    if (m_Processor.IsRegistered())
        eCProcessor::GetInstance().Unregister(&m_Processor);
    m_Processor.SetOwner(nullptr);
    eCEntityPropertySet::ExitProcessingRange();
}

// Nothing to restore: once processed again, the emitter finds its resource by name.
void eCAudioEmitter_PS::OnCacheIn() {}

void eCAudioEmitter_PS::OnCacheOut()
{
    // Here a temporary entity is killed even if its emitter still has sounds to play, since
    // IsAutoKillEnabled does not look at the spawn count.
    if (IsAutoKillEnabled())
        DoAutoKill();
    Reset();
}

TSBool eCAudioEmitter_PS::IsAutoKillEnabled() const
{
    eCEntity const * pEntity = GetEntity();
    if (!pEntity || !pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32Temporary))
        return TSFalse;
    // Only modes that come to an end qualify; Loop and unlimited Repeat would have no last sound.
    // Whether that end is reached is for the caller to check, as OnProcess does with the spawn
    // count.
    return m_enuSpawningMode == eEAudioEmitterMode_Once ||
           (m_enuSpawningMode == eEAudioEmitterMode_Repeat && m_bUseMaxRepeats);
}

void eCAudioEmitter_PS::DoAutoKill()
{
    // The test also guarantees that GetEntity is not null for the call to Kill.
    if (IsAutoKillEnabled())
        GetEntity()->Kill();
}

void eCAudioEmitter_PS::Decay()
{
    // Takes the entity away from its parent and puts it under the root, so the rest of the fade
    // does not depend on that parent. An entity that is itself the root stays where it is.
    if (eCGeometryEntity * pEntity = GetGeometryEntity())
        if (!pEntity->IsRoot())
            if (eCNode * pRoot = pEntity->GetRoot())
                pEntity->MoveToWorldNode(pRoot->QueryGeometryEntity());
    if (m_pAudioChannel)
    {
        m_fDecayTime        = 0.0f;
        // Set to 0 first, so the start volume is defined even if GetVolume writes nothing. A start
        // volume of 0 ends the fade at the first update.
        m_fDecayStartVolume = 0.0f;
        m_pAudioChannel->GetVolume(m_fDecayStartVolume);
        SetDecayState(eEDecayState_Decaying);
    }
    else
        SetDecayState(eEDecayState_Decayed);
}

void eCAudioEmitter_PS::UpdateDecay(TSF32 a_fFrameSeconds)
{
    // A sound that ends by itself during the fade completes the decay early.
    if (!m_pAudioChannel || !m_pAudioChannel->IsPlaying())
    {
        SetDecayState(eEDecayState_Decayed);
        return;
    }
    m_fDecayTime += a_fFrameSeconds;
    // Computed from the start volume each time, not from the last value, so frame lengths do not
    // distort the slope. From 0.8, after 0.25 s, it gives 0.75 * 0.8 = 0.6.
    TSF32 fVolume = (1.0f - m_fDecayTime) * m_fDecayStartVolume;
    // The last frame usually overshoots one second. The clamp keeps the volume from going negative
    // and makes the exact comparison with 0 below dependable.
    if (fVolume < 0.0f)
        fVolume = 0.0f;
    m_pAudioChannel->SetVolume(fVolume);
    if (fVolume == 0.0f)
        SetDecayState(eEDecayState_Decayed);
}

// --- what the entity asks -------------------------------------------------------------------

void eCAudioEmitter_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    // The box is in the entity's local space whatever the flag asks for. A point emitter gets one
    // around its origin, sized from MinDistance: the default of 1000 passes 10000.
    if (m_enuShape == eEAudioEmitterShape_Box)
        a_Box = m_BoxShape;
    else
        a_Box = bCBox(bCVector(0.0f), 10.0f * m_fMinDistance);
}

void eCAudioEmitter_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                        bTObjArray<eCTemplateEntityProxy> &)
{
    a_arrResources.Add(m_strSound);
}

void eCAudioEmitter_PS::OnPrefetch(bCVector const &)
{
    // Only warms up the data. The pointer is not kept, so CreateSound still does its own lookup.
    if (eCResource2 * pResource = eCResource2::GetResource(m_strSound))
        pResource->PrefetchData(0, nullptr, eEResourceLoadMode_Lazy);
}

// --- editing --------------------------------------------------------------------------------

TSF32 eCAudioEmitter_PS::GetGizmoScaling(eCCameraBase * a_pCamera)
{
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!a_pCamera || !pEntity)
        return 1.0f;
    // The scale grows in step with the distance to the camera, which keeps the handles about
    // equally large on screen in a perspective view. At a distance of 500 it is 1.0.
    return pEntity->GetWorldPosition().GetTransformed(a_pCamera->GetViewMatrix()).GetMagnitude() * ms_fGizmoScaling;
}

void eCAudioEmitter_PS::GetGizmoTrafoSpaceWorldMatrix(eCCameraBase * a_pCamera, bCMatrix & a_matOut)
{
    eCGeometryEntity * pEntity = GetGeometryEntity();
    // Set before the entity check, so the caller gets a usable matrix even without an entity.
    a_matOut.SetIdentity();
    if (!pEntity)
        return;
    switch (eCGizmoBase::GetTransformSpace())
    {
    case eETransformSpace_Local:
        a_matOut = pEntity->GetWorldMatrix();
        break;
    case eETransformSpace_Parent:
    {
        eCNode *           pParent       = pEntity->GetParent();
        eCGeometryEntity * pParentEntity = pParent ? pParent->QueryGeometryEntity() : nullptr;
        // Takes the parent's axes but the entity's own position. Without a parent entity the axes
        // stay those of the world.
        if (pParentEntity)
            a_matOut = pParentEntity->GetWorldMatrix();
        a_matOut.AccessTranslation() = pEntity->GetWorldPosition();
        break;
    }
    default:
        a_matOut.AccessTranslation() = pEntity->GetWorldPosition();
        break;
    }
    // Must come before the camera scale is applied, since it would remove that scale again. It
    // also keeps the entity's own scaling out of the gizmo's size.
    a_matOut.Orthonormalize();
    bCMatrix matBox;
    matBox.SetToTranslation(m_BoxShape.GetCenter());
    matBox.Scale(GetGizmoScaling(a_pCamera));
    a_matOut *= matBox;
}

void eCAudioEmitter_PS::SetGizmoData(void * a_pGizmo)
{
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!a_pGizmo || !pEntity)
        return;
    // The gizmo's data holds the centre moved by the entity's local matrix and, on the diagonal,
    // the full edge lengths without the entity's scale. GetGizmoData has to undo exactly this.
    bCVector const vecCenter = m_BoxShape.GetCenter().GetTransformed(pEntity->GetLocalMatrix());
    bCVector const vecSize   = m_BoxShape.GetMax() - m_BoxShape.GetMin();
    bCMatrix       matData;
    matData.SetIdentity();
    matData(0, 0)               = vecSize[0];
    matData(1, 1)               = vecSize[1];
    matData(2, 2)               = vecSize[2];
    matData.AccessTranslation() = vecCenter;
    static_cast<eCGizmoTranslateAndScaleBox *>(a_pGizmo)->SetLocalData(matData);
}

void eCAudioEmitter_PS::GetGizmoData(void * a_pGizmo)
{
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!a_pGizmo || !pEntity)
        return;
    bCMatrix matData;
    static_cast<eCGizmoTranslateAndScaleBox *>(a_pGizmo)->GetLocalData(matData);
    bCVector const vecCenter = matData.GetTranslation().GetTransformed(pEntity->GetLocalMatrix().GetInverted());
    // Half the edge length on each side of the centre gives back the box. With an identity local
    // matrix, -100 to 300 on one axis travels as centre 100 and size 400 and returns as 100 - 200
    // and 100 + 200.
    bCVector const vecHalf   = matData.GetPureScaling() * 0.5f;
    // Assigned without a notification, so dragging the box does not reset the emitter, and a
    // playing box sound follows the new shape at its next update.
    m_BoxShape               = bCBox(vecCenter - vecHalf, vecCenter + vecHalf);
}

void eCAudioEmitter_PS::RenderGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass)
{
    RenderAlphaGizmo(a_pCamera, a_iPass);
}

void eCAudioEmitter_PS::RenderAlphaGizmo(eCCameraBase * a_pCamera, TSI32)
{
    if (!eCGizmoBase::IsGizmoForPropertySetEnabled(eEPropertySetType_AudioEmitter))
        return;
    auto * pGizmo =
        static_cast<eCGizmoTranslateAndScaleBox *>(eCGizmoBase::GetInstance(eEGizmoType_TranslateAndScaleBox));
    if (!pGizmo)
        return;
    // The gizmo is fetched by type and not owned by the emitter, so drawing, picking and moving
    // each load this emitter's box and scale before using it.
    pGizmo->SetBox(m_BoxShape, GetGizmoScaling(a_pCamera));
    bCMatrix matGizmo;
    GetGizmoTrafoSpaceWorldMatrix(a_pCamera, matGizmo);
    pGizmo->RenderAlpha(matGizmo);
    pGizmo->RenderShape(matGizmo, ms_u32GizmoBoxColour);
}

TSBool eCAudioEmitter_PS::PickGizmo(eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo, TSI32)
{
    if (!a_pInfo || !eCGizmoBase::IsGizmoForPropertySetEnabled(eEPropertySetType_AudioEmitter))
        return TSFalse;
    auto * pGizmo =
        static_cast<eCGizmoTranslateAndScaleBox *>(eCGizmoBase::GetInstance(eEGizmoType_TranslateAndScaleBox));
    if (!pGizmo)
        return TSFalse;
    pGizmo->SetBox(m_BoxShape, GetGizmoScaling(a_Desc.m_pCamera));
    bCMatrix matGizmo;
    GetGizmoTrafoSpaceWorldMatrix(a_Desc.m_pCamera, matGizmo);
    if (!pGizmo->Pick(matGizmo, a_Desc, a_pInfo))
        return TSFalse;
    // The pick info is completed only on a hit; after a miss, nothing here has written to it.
    a_pInfo->m_enuGizmoType = eEGizmoType_TranslateAndScaleBox;
    a_pInfo->m_Entity.SetEntity(GetEntity());
    a_pInfo->m_enuPropertySetType = eEPropertySetType_AudioEmitter;
    return TSTrue;
}

TSBool eCAudioEmitter_PS::OnMoveGizmo(eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera,
                                      bCPoint const & a_Mouse, TSF32 a_fValue, TSI32)
{
    if (!eCGizmoBase::IsGizmoForPropertySetEnabled(eEPropertySetType_AudioEmitter))
        return TSFalse;
    auto * pGizmo =
        static_cast<eCGizmoTranslateAndScaleBox *>(eCGizmoBase::GetInstance(eEGizmoType_TranslateAndScaleBox));
    if (!pGizmo)
        return TSFalse;
    pGizmo->SetBox(m_BoxShape, GetGizmoScaling(a_pCamera));
    bCMatrix matGizmo;
    GetGizmoTrafoSpaceWorldMatrix(a_pCamera, matGizmo);
    // The drag works on the gizmo's copy of the box: SetGizmoData must load it before OnMove, and
    // GetGizmoData stores the result afterwards. matGizmo was built from the box as it was before
    // this move.
    SetGizmoData(pGizmo);
    pGizmo->OnMove(matGizmo, a_pInfo, a_pCamera, a_Mouse, a_fValue);
    GetGizmoData(pGizmo);
    return TSTrue;
}

void eCAudioEmitter_PS::OnRenderDebug()
{
    if (!ms_bRenderDebug)
        return;
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!pEntity)
        return;
    if (m_enuShape == eEAudioEmitterShape_Box)
    {
        auto * pGizmo =
            static_cast<eCGizmoTranslateAndScaleBox *>(eCGizmoBase::GetInstance(eEGizmoType_TranslateAndScaleBox));
        if (pGizmo)
        {
            // Drawn with scale 1 and the entity's full world matrix, not the camera-dependent
            // gizmo matrix, because this outline is only looked at and has no handles to grab.
            pGizmo->SetBox(m_BoxShape, 1.0f);
            pGizmo->RenderShape(pEntity->GetWorldMatrix(), ms_u32DebugBoxColour);
        }
    }
    // Where the sound plays, relative to the entity, as big as MinDistance.
    if (!m_pAudioChannel)
        return;
    auto * pSphere =
        static_cast<eCGizmoTranslateAndScaleSphere *>(eCGizmoBase::GetInstance(eEGizmoType_TranslateAndScaleSphere));
    if (!pSphere)
        return;
    // Preset to the origin, so the position is defined even if GetLocation writes nothing.
    bCVector vecLocation(0.0f);
    m_pAudioChannel->GetLocation(vecLocation);
    pSphere->SetSphere(bCSphere(vecLocation - pEntity->GetWorldPosition(), m_fMinDistance), 1.0f);
    pSphere->RenderShape(pEntity->GetWorldMatrix(), ms_u32DebugSphereColour);
}
