/*
 * Plays, repeats and stops one effect per component through the effect system, and keeps a
 * separate list of named runtime effects. While the component is in processing range, its
 * registered CProcessor forwards each call to OnProcess, which guards the component's lifetime and
 * lets DoFrame decide between waiting, Restart and FinishRun. CreateEffect and DestroyEffect are
 * the two places that start and stop the own effect, and m_pEffect is its handle. A static
 * component skips the per-frame work and is started and stopped by the range events instead. The
 * repeat timer, count and limit steer the loop modes and are set up anew by Reset.
 */
#include "game/effects/ts_effect_ps.h"

#include <utility>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/audio/objects/ts_audiorangetext.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_mathtypenames.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_timer.h"
#include "game/effects/ts_effectmodule.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCEffect_PS, eCEntityPropertySet)
{
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TS_PROPERTY_MEMBER(gCEffect_PS, m_strEffect, "Effect", "LOD", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCEffect_PS, m_strEffectMedium, "EffectMedium", "LOD", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCEffect_PS, m_strEffectHigh, "EffectHigh", "LOD", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCEffect_PS, m_vecOffset, "Offset", "Placement", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCEffect_PS, m_bStatic, "Static", "Spawning", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCEffect_PS, m_bEnabled, "Enabled", "Spawning", "", bEPropertyType_Default, 0);
    // The default belongs to the container type, so it is set before the member using that type is
    // registered. ApplyDefaults assigns the same value again; a new default has to be entered in
    // both places. The same holds for the three enum defaults below.
    bTPropertyContainer<gEEffectTargetMode>::SetDefault(gEEffectTargetMode_Self);
    TS_PROPERTY_MEMBER(gCEffect_PS, m_enuTargetMode, "TargetMode", "Spawning", "", bEPropertyType_Default, u8Patchable)
        .AddEnumValue("gEEffectTargetMode_Self", gEEffectTargetMode_Self)
        .AddEnumValue("gEEffectTargetMode_Parent", gEEffectTargetMode_Parent)
        .AddEnumValue("gEEffectTargetMode_Script", gEEffectTargetMode_Script);
    TS_PROPERTY_MEMBER(gCEffect_PS, m_TargetScript, "TargetScript", "Spawning", "", bEPropertyType_Default,
                       u8Patchable);
    bTPropertyContainer<gEEffectLoopMode>::SetDefault(gEEffectLoopMode_Repeat);
    TS_PROPERTY_MEMBER(gCEffect_PS, m_enuLoopMode, "LoopMode", "Repeat", "", bEPropertyType_Default, u8Patchable)
        .AddEnumValue("gEEffectLoopMode_Once", gEEffectLoopMode_Once)
        .AddEnumValue("gEEffectLoopMode_Loop", gEEffectLoopMode_Loop)
        .AddEnumValue("gEEffectLoopMode_Repeat", gEEffectLoopMode_Repeat);
    bTPropertyContainer<gEEffectDecayMode>::SetDefault(gEEffectDecayMode_Decay);
    TS_PROPERTY_MEMBER(gCEffect_PS, m_enuDecayMode, "DecayMode", "Repeat", "", bEPropertyType_Default, u8Patchable)
        .AddEnumValue("gEEffectDecayMode_Decay", gEEffectDecayMode_Decay)
        .AddEnumValue("gEEffectDecayMode_Kill", gEEffectDecayMode_Kill);
    bTPropertyContainer<gEEffectStopMode>::SetDefault(gEEffectStopMode_Decay);
    TS_PROPERTY_MEMBER(gCEffect_PS, m_enuStopMode, "StopMode", "Repeat", "", bEPropertyType_Default, u8Patchable)
        .AddEnumValue("gEEffectStopMode_Decay", gEEffectStopMode_Decay)
        .AddEnumValue("gEEffectStopMode_Disable", gEEffectStopMode_Disable)
        .AddEnumValue("gEEffectStopMode_Kill", gEEffectStopMode_Kill);
    TS_PROPERTY_MEMBER_CONV(gCEffect_PS, m_SecondsBetweenRepeats, eCRange1Text, "SecondsBetweenRepeats", "Repeat", "",
                            bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER_CONV(gCEffect_PS, m_RepeatProbability, eCRange1Text, "RepeatProbability", "Repeat", "",
                            bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCEffect_PS, m_bUseMaxRepeats, "UseMaxRepeats", "Repeat", "", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER_CONV(gCEffect_PS, m_MaxNumRepeats, eCRange1Text, "MaxNumRepeats", "Repeat", "",
                            bEPropertyType_Default, u8Patchable);
}

namespace
{
    // Shared by every effect component; never destroyed.
    TSBool & EffectComponentClassProcessing()
    {
        // Handed out by reference, so the static accessors and the virtual ones work on this one
        // flag. Switching it through one component switches it for all of them.
        static TSBool s_bEnabled = TSTrue;
        return s_bEnabled;
    }
} // namespace

// --- the processible ------------------------------------------------------------------------

gCEffect_PS::CProcessor::~CProcessor()
{
    // The processor list must not keep a pointer to an object that is going away.
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
}

void gCEffect_PS::CProcessor::OnProcess()
{
    // The owner is null outside the processing range, because ExitProcessingRange clears it. With
    // the shared switch off, the processible stays registered but its calls end here, so timers
    // and counts stand still.
    if (EffectComponentClassProcessing() && m_pOwner)
        m_pOwner->OnProcess();
}

TSBool gCEffect_PS::GetClassProcessing()
{
    return EffectComponentClassProcessing();
}

void gCEffect_PS::SetClassProcessing(TSBool a_bEnable)
{
    EffectComponentClassProcessing() = a_bEnable;
}

TSBool gCEffect_PS::IsClassProcessingEnabled() const
{
    return EffectComponentClassProcessing();
}

void gCEffect_PS::EnableClassProcessing(TSBool a_bEnable)
{
    EffectComponentClassProcessing() = a_bEnable;
}

// --- life -----------------------------------------------------------------------------------

gCEffect_PS::gCEffect_PS()
{
    // The repeat limit is not drawn here and stays 0 until PostInitializeProperties, OnRead or
    // SetMaxNumRepeats draws one.
    ApplyDefaults();
}

gCEffect_PS::~gCEffect_PS()
{
    // Effects are stopped while the handles and the runtime list still exist; the members are
    // destroyed only after this body ends.
    StopEverything();
    if (m_Processor.IsRegistered())
        eCProcessor::GetInstance().Unregister(&m_Processor);
}

gCEffectSystem * gCEffect_PS::System()
{
    // Looked up on each call and null without a module, so callers test the result before using
    // it.
    gCEffectModule * pModule = gCEffectModule::GetInstance();
    return pModule ? pModule->GetSystem() : nullptr;
}

TSBool gCEffect_PS::OnRead(bCIStream & a_Stream)
{
    // The version is read to move the stream past it; its value selects nothing.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // The limit drawn when the defaults were made came from the default
    // range; the stored one decides.
    Reset();
    return !a_Stream.IsFailed();
}

TSBool gCEffect_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU16>(1));
    return TSTrue;
}

bEResult gCEffect_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCEffect_PS::StopEverything()
{
    DestroyEffect(TSFalse);
    StopAllRuntimeEffects(TSFalse);
    // StopAllRuntimeEffects returns early without an effect system and then leaves its entries in
    // place, so the list is emptied here in any case.
    m_arrRuntimeEffects.clear();
}

void gCEffect_PS::Destroy()
{
    // DoFrame is still running further up the stack and will touch members after the call that led
    // here, so only a flag is set. OnProcess repeats the call once its counter is back at 0.
    if (m_iInCall > 0)
    {
        // Torn down when the frame's work returns.
        m_bDestroyPending = TSTrue;
        return;
    }
    StopEverything();
    eCEntityPropertySet::Destroy();
    m_pEffect = nullptr;
}

TSBool gCEffect_PS::OnCopyFrom(bCObjectBase const & a_Source)
{
    // The old effect goes before the base copies, which also clears m_pEffect; a handle left there
    // would make CreateEffect return at once. Nothing is started again here.
    StopEverything();
    eCEntityPropertySet::OnCopyFrom(a_Source);
    return TSTrue;
}

bEResult gCEffect_PS::PostInitializeProperties()
{
    bEResult const enuResult = eCEntityPropertySet::PostInitializeProperties();
    if (enuResult != bEResult_Ok)
        return enuResult;
    // Offset keeps the zero vector the registry gives it.
    bCVector const vecOffset = m_vecOffset;
    ApplyDefaults();
    m_vecOffset = vecOffset;
    // Must follow ApplyDefaults, since the repeat limit is drawn from the MaxNumRepeats range set
    // there.
    Reset();
    return bEResult_Ok;
}

void gCEffect_PS::ApplyDefaults()
{
    m_strEffect.Clear();
    m_strEffectMedium.Clear();
    m_strEffectHigh.Clear();
    m_vecOffset = bCVector(0.0f, 0.0f, 0.0f);
    m_bStatic   = false;
    m_bEnabled  = true;
    m_enuTargetMode.SetValue(gEEffectTargetMode_Self);
    m_TargetScript = bCString();
    m_enuLoopMode.SetValue(gEEffectLoopMode_Repeat);
    m_enuDecayMode.SetValue(gEEffectDecayMode_Decay);
    m_enuStopMode.SetValue(gEEffectStopMode_Decay);
    m_SecondsBetweenRepeats.SetMinMax(1.0f, 5.0f);
    m_RepeatProbability.SetMinMax(1.0f, 1.0f);
    m_bUseMaxRepeats = false;
    m_MaxNumRepeats.SetMinMax(0.0f, 5.0f);
    // Forgets the handle without stopping the effect behind it. Code that may have an effect
    // running has to call DestroyEffect first.
    m_pEffect = nullptr;
}

void gCEffect_PS::Reset()
{
    m_fRepeatTimer = 0.0f;
    m_iRepeatCount = 0;
    // One draw serves a whole series of runs; it is not repeated for each run. The default range
    // gives a limit between 0 and 5.
    m_iRepeatLimit = m_MaxNumRepeats.GetRandomInt();
}

void gCEffect_PS::Invalidate()
{
    // Unlike DestroyEffect, this leaves the effect itself running and merely lets go of its
    // handle.
    m_pEffect = nullptr;
}

// --- save games -------------------------------------------------------------------------------

bEResult gCEffect_PS::ReadSaveGame(bCIStream & a_Stream)
{
    // Read into a local first, so a failed read leaves m_bEnabled as it was.
    TSBool bEnabled = TSTrue;
    a_Stream.Read(bEnabled);
    if (a_Stream.IsFailed())
        return bEResult_False;
    m_bEnabled = bEnabled != TSFalse;
    return bEResult_Ok;
}

bEResult gCEffect_PS::WriteSaveGame(bCOStream & a_Stream)
{
    // The member is a bool but the stream holds a TSBool. The cast keeps the written size equal to
    // what ReadSaveGame reads.
    a_Stream.Write(static_cast<TSBool>(m_bEnabled));
    return bEResult_Ok;
}

// --- the effect ---------------------------------------------------------------------------

bCString gCEffect_PS::GetEffectiveEffect(gEEffectQuality a_enuQuality) const
{
    switch (a_enuQuality)
    {
    case gEEffectQuality_Low:
        return m_strEffect;
    case gEEffectQuality_Medium:
        return m_strEffectMedium.IsEmpty() ? m_strEffect : m_strEffectMedium;
    case gEEffectQuality_High:
        if (!m_strEffectHigh.IsEmpty())
            return m_strEffectHigh;
        return m_strEffectMedium.IsEmpty() ? m_strEffect : m_strEffectMedium;
    // An unknown quality yields an empty name, which CreateEffect takes as nothing to play.
    default:
        return bCString();
    }
}

// Runs anew for each start, so a changed parent or a different script answer takes effect with the
// next run. Every failed choice falls back to the own entity, which can itself be null when the
// component has none.
eCEntity * gCEffect_PS::ChooseTarget()
{
    eCEntity * pOwn = GetEntity();
    switch (m_enuTargetMode.GetValue())
    {
    case gEEffectTargetMode_Parent:
    {
        eCNode * pParent = pOwn ? pOwn->GetParent() : nullptr;
        if (!pParent || pParent->IsRoot())
            return pOwn;
        eCEntity * pEntity = pParent->QueryEntity();
        return pEntity ? pEntity : pOwn;
    }
    case gEEffectTargetMode_Script:
    {
        if (!m_TargetScript.IsValid())
            return pOwn;
        // The script writes its choice into the proxy, valid only now.
        eCEntityProxy Chosen;
        TSI32 const   iAnswer = m_TargetScript.CallScript(nullptr, nullptr, reinterpret_cast<std::intptr_t>(&Chosen));
        eCEntity *    pEntity = iAnswer != 0 ? Chosen.GetEntity() : nullptr;
        return pEntity ? pEntity : pOwn;
    }
    default:
        return pOwn;
    }
}

void gCEffect_PS::CreateEffect()
{
    // One own effect at a time: even a finished one blocks a new start while its handle is kept,
    // which is why Restart calls DestroyEffect first. A decaying entity or a disabled component
    // starts nothing.
    if (m_pEffect || GetDecayState() != eEDecayState_None || !m_bEnabled)
        return;
    gCEffectSystem * pSystem = System();
    if (!pSystem)
        return;
    bCString const strName = GetEffectiveEffect(pSystem->GetEffectQuality());
    if (strName.IsEmpty())
        return;
    eCEntity * pTarget = ChooseTarget();
    bCMatrix   matTarget;
    matTarget.SetIdentity();
    matTarget.ModifyTranslation(m_vecOffset);
    // A null result leaves the component without an effect, and DoFrame then treats the run as
    // finished.
    m_pEffect = pSystem->StartEffect(strName, pTarget, nullptr, &matTarget, TSTrue);
}

void gCEffect_PS::DestroyEffect(TSBool a_bDecay)
{
    // The member is cleared before StopEffect is called, so code reached from that call finds no
    // handle and cannot stop the same effect twice. Without a system the handle is just dropped.
    void * pHandle = m_pEffect;
    m_pEffect      = nullptr;
    if (gCEffectSystem * pSystem = System(); pSystem && pHandle)
        pSystem->StopEffect(pHandle, a_bDecay);
}

void gCEffect_PS::Restart()
{
    DestroyEffect(TSFalse);
    CreateEffect();
    // Counts attempts: the number rises even if CreateEffect started nothing, for example because
    // of an empty name. Once and the repeat limit therefore still come to their end.
    ++m_iRepeatCount;
}

void gCEffect_PS::FinishRun()
{
    eCRuntimeState * pState = eCRuntimeState::GetInstance();
    if (pState && pState->IsEditorRunning() && !pState->IsGameRunning())
    {
        // No effect is started here. With count and timer at 0, the next processed frame begins
        // the series again, with a newly drawn limit.
        Reset();
        return;
    }
    switch (m_enuStopMode.GetValue())
    {
    case gEEffectStopMode_Decay:
        if (eCEntity * pEntity = GetEntity())
            pEntity->Decay();
        break;
    case gEEffectStopMode_Disable:
        m_bEnabled = false;
        break;
    case gEEffectStopMode_Kill:
        if (eCEntity * pEntity = GetEntity())
            pEntity->Kill();
        break;
    default:
        // A value outside the three stop modes keeps the effect going instead of ending it.
        Restart();
        break;
    }
}

void gCEffect_PS::OnProcess()
{
    // Held alive: a script or a stopped effect may destroy this component.
    AddReference();
    // A counter rather than a flag, so that with nested calls only the outermost one carries out a
    // pending Destroy.
    ++m_iInCall;
    DoFrame();
    --m_iInCall;
    if (m_iInCall == 0 && m_bDestroyPending)
    {
        // Cleared before Destroy, which now sees a counter of 0 and does the real teardown. The
        // reference is released last because it may be the one keeping this object alive, so no
        // member may be used after it.
        m_bDestroyPending = TSFalse;
        Destroy();
    }
    ReleaseReference();
}

void gCEffect_PS::DoFrame()
{
    // Static components are driven by OnEnterProcessingRange and OnExitProcessingRange. A disabled
    // one keeps its timer and count unchanged.
    if (m_bStatic || !m_bEnabled)
        return;
    gCEffectSystem * pSystem = System();
    // An effect that is gone counts as finished.
    if (pSystem && m_pEffect && !pSystem->IsEffectFinished(m_pEffect))
        return;
    switch (m_enuLoopMode.GetValue())
    {
    case gEEffectLoopMode_Once:
        // The first pass finds count 0 and restarts, making it 1. When that effect has finished,
        // the next pass finds 1 and ends the run.
        if (m_iRepeatCount == 1)
            FinishRun();
        else
            Restart();
        return;
    case gEEffectLoopMode_Loop:
        // Finished is not enough here: as long as the system still holds the handle valid, the
        // effect is left alone, and a new one starts only once it is gone.
        if (m_pEffect && pSystem && pSystem->IsEffectValid(m_pEffect))
            return;
        Restart();
        return;
    case gEEffectLoopMode_Repeat:
    {
        // The countdown runs only after the effect has finished, because a playing effect returns
        // further up. The frame that reaches zero also returns, so play resumes one frame later:
        // 0.01 s left minus a 0.016 s frame is clamped to 0, and the next frame goes on to the
        // draw.
        if (m_fRepeatTimer > 0.0f)
        {
            m_fRepeatTimer -= eCTimer::GetInstance().GetFrameTimeInSeconds();
            if (m_fRepeatTimer < 0.0f)
                m_fRepeatTimer = 0.0f;
            return;
        }
        // The count is the number of starts so far. With a limit of 2, starts happen at counts 0,
        // 1 and 2; at count 3 the test 3 > 2 holds, so three runs were played.
        TSBool const bLimit = m_bUseMaxRepeats && m_iRepeatCount > m_iRepeatLimit;
        // Set before the probability test, so a lost draw also waits a full interval before the
        // next try.
        m_fRepeatTimer      = m_SecondsBetweenRepeats.GetRandom();
        TSF32 const fChance = m_RepeatProbability.GetRandom();
        TSF32 const fDrawn  = bCMersenneTwister::GetInstance().Rand(0.0f, 1.0f);
        // With a chance of 0.25, a draw of 0.1 goes on and one of 0.6 returns. Ending the series
        // passes the same test, so at a low probability FinishRun may come several intervals after
        // the last run.
        if (fDrawn >= fChance)
            return;
        if (bLimit)
            FinishRun();
        else
            Restart();
        return;
    }
    default:
        Restart();
        return;
    }
}

// --- switching, range, events ------------------------------------------------------------------

void gCEffect_PS::OnTrigger(eCEntity *, eCEntity *)
{
    Start();
}

void gCEffect_PS::OnUntrigger(eCEntity *, eCEntity *)
{
    Stop();
}

void gCEffect_PS::Start()
{
    if (m_bEnabled)
        return;
    // Must be set before CreateEffect, which refuses to start for a disabled component. This start
    // does not pass through Restart, so it is not counted as a repeat.
    m_bEnabled = true;
    CreateEffect();
}

void gCEffect_PS::Stop()
{
    if (!m_bEnabled)
        return;
    // Only the own effect stops. Runtime effects go on, and the repeat timer and count keep their
    // values.
    DestroyEffect(TSFalse);
    m_bEnabled = false;
}

TSBool gCEffect_PS::StartEffect(bCString const & a_strName, TSBool a_bDecay)
{
    // An unchanged name returns at once, whether or not an effect is playing. True means that the
    // name is set, not that something was started: CreateEffect may still decline, for example
    // while disabled.
    if (a_strName == m_strEffect)
        return TSTrue;
    DestroyEffect(a_bDecay);
    m_strEffect = a_strName;
    CreateEffect();
    return TSTrue;
}

void gCEffect_PS::EnterProcessingRange()
{
    eCProcessor & Processor = eCProcessor::GetInstance();
    // Entering twice without leaving must not register the processible a second time. The owner is
    // set before registering, so that a first call already finds it.
    if (m_Processor.IsRegistered())
        Processor.Unregister(&m_Processor);
    m_Processor.SetOwner(this);
    Processor.Register(&m_Processor);
    eCEntityPropertySet::EnterProcessingRange();
}

void gCEffect_PS::ExitProcessingRange()
{
    // Taken off the processor before the owner is cleared, the reverse of entering.
    if (m_Processor.IsRegistered())
        eCProcessor::GetInstance().Unregister(&m_Processor);
    m_Processor.SetOwner(nullptr);
    eCEntityPropertySet::ExitProcessingRange();
}

void gCEffect_PS::OnEnterProcessingRange()
{
    if (m_bStatic && m_bEnabled)
        CreateEffect();
}

void gCEffect_PS::OnExitProcessingRange()
{
    // Effects of components that are not static play on here; only their per-frame processing ends
    // with the range.
    if (m_bStatic)
        DestroyEffect(TSFalse);
}

void gCEffect_PS::OnCacheOut()
{
    DestroyEffect(TSFalse);
}

void gCEffect_PS::Decay()
{
    m_enuDecayMode.SetValue(gEEffectDecayMode_Decay);
    DestroyEffect(TSFalse);
    eCEntityPropertySet::Decay();
}

void gCEffect_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    a_Box = bCBox(bCVector(0.0f), bCVector(0.0f));
    // The caller gets an invalid box, not a point at the origin, so the component reports no
    // extent of its own.
    a_Box.Invalidate();
}

void gCEffect_PS::OnPrefetch(bCVector const &)
{
    if (gCEffectSystem * pSystem = System())
        pSystem->PrefetchEffect(GetEffectiveEffect(pSystem->GetEffectQuality()));
}

void gCEffect_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                  bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    // Without an effect system the three arrays are left as they came in.
    if (gCEffectSystem * pSystem = System())
        pSystem->GetEffectDependencies(m_strEffect, a_arrResources, a_arrFiles, a_arrTemplates);
}

// --- runtime effects ------------------------------------------------------------------------

TSBool gCEffect_PS::StartRuntimeEffect(bCString const & a_strName, bCVector * a_pOffset)
{
    gCEffectSystem * pSystem = System();
    if (a_strName.IsEmpty() || !pSystem)
        return TSFalse;
    // A name already in the list is not started twice, and a new offset passed with it is ignored.
    // Neither Enabled nor TargetMode matters here: the effect is always attached to the own
    // entity.
    if (IsRuntimeEffectStarted(a_strName))
        return TSTrue;
    bCMatrix matTarget;
    matTarget.SetIdentity();
    if (a_pOffset)
        matTarget.ModifyTranslation(*a_pOffset);
    // Kept also without a handle: the name counts as started until stopped.
    void * pHandle = pSystem->StartEffect(a_strName, GetEntity(), nullptr, &matTarget, TSTrue);
    m_arrRuntimeEffects.emplace_back(a_strName, pHandle);
    return TSTrue;
}

TSBool gCEffect_PS::StopRuntimeEffect(bCString const & a_strName, TSBool a_bDecay)
{
    gCEffectSystem * pSystem = System();
    if (!pSystem)
        return TSFalse;
    for (auto It = m_arrRuntimeEffects.begin(); It != m_arrRuntimeEffects.end(); ++It)
    {
        if (It->first != a_strName)
            continue;
        // The handle is copied out because erase invalidates the iterator. Erasing before
        // StopEffect means that code reached from that call no longer finds the name as started.
        void * pHandle = It->second;
        m_arrRuntimeEffects.erase(It);
        if (pHandle)
            pSystem->StopEffect(pHandle, a_bDecay);
        return TSTrue;
    }
    return TSFalse;
}

TSBool gCEffect_PS::StopAllRuntimeEffects(TSBool a_bDecay)
{
    gCEffectSystem * pSystem = System();
    if (!pSystem)
        return TSFalse;
    std::vector<std::pair<bCString, void *>> arrStopping;
    // The entries move to a local list first, so a StopEffect call that leads back into the
    // runtime methods cannot change the vector being walked.
    arrStopping.swap(m_arrRuntimeEffects);
    for (auto const & Entry : arrStopping)
        if (Entry.second)
            pSystem->StopEffect(Entry.second, a_bDecay);
    return TSTrue;
}

TSBool gCEffect_PS::IsRuntimeEffectStarted(bCString const & a_strName)
{
    // Looks at the list alone. An effect that ended by itself is not removed, so its name still
    // answers true until it is stopped.
    for (auto const & Entry : m_arrRuntimeEffects)
        if (Entry.first == a_strName)
            return TSTrue;
    return TSFalse;
}

// --- accessors ------------------------------------------------------------------------------

void gCEffect_PS::SetEffect(bCString const & a_strValue)
{
    // The name passed along is the one the property is registered under, so the two must stay
    // equal. A playing effect is not replaced; the new value is read at the next start.
    AssignNotified("Effect", m_strEffect, a_strValue);
}

void gCEffect_PS::SetEffectMedium(bCString const & a_strValue)
{
    AssignNotified("EffectMedium", m_strEffectMedium, a_strValue);
}

void gCEffect_PS::SetEffectHigh(bCString const & a_strValue)
{
    AssignNotified("EffectHigh", m_strEffectHigh, a_strValue);
}

void gCEffect_PS::SetOffset(bCVector const & a_vecValue)
{
    AssignNotified("Offset", m_vecOffset, a_vecValue);
}

void gCEffect_PS::SetStatic(bool const & a_bValue)
{
    AssignNotified("Static", m_bStatic, a_bValue);
}

void gCEffect_PS::SetEnabled(bool const & a_bValue)
{
    // Sets the flag alone. Start and Stop are the calls that also start or stop the effect.
    AssignNotified("Enabled", m_bEnabled, a_bValue);
}

void gCEffect_PS::SetTargetMode(bTPropertyContainer<gEEffectTargetMode> const & a_enuValue)
{
    AssignNotified("TargetMode", m_enuTargetMode, a_enuValue);
}

void gCEffect_PS::SetTargetScript(eCScriptProxyScript const & a_Value)
{
    AssignNotified("TargetScript", m_TargetScript, a_Value);
}

void gCEffect_PS::SetLoopMode(bTPropertyContainer<gEEffectLoopMode> const & a_enuValue)
{
    // The next processed frame follows the new mode with the count and timer reached so far, as no
    // Reset happens here.
    AssignNotified("LoopMode", m_enuLoopMode, a_enuValue);
}

void gCEffect_PS::SetDecayMode(bTPropertyContainer<gEEffectDecayMode> const & a_enuValue)
{
    AssignNotified("DecayMode", m_enuDecayMode, a_enuValue);
}

void gCEffect_PS::SetStopMode(bTPropertyContainer<gEEffectStopMode> const & a_enuValue)
{
    AssignNotified("StopMode", m_enuStopMode, a_enuValue);
}

void gCEffect_PS::SetSecondsBetweenRepeats(bCRange1 const & a_Value)
{
    // A wait already under way keeps the length drawn for it; the new range counts from the next
    // draw.
    AssignNotified("SecondsBetweenRepeats", m_SecondsBetweenRepeats, a_Value);
}

void gCEffect_PS::SetRepeatProbability(bCRange1 const & a_Value)
{
    AssignNotified("RepeatProbability", m_RepeatProbability, a_Value);
}

void gCEffect_PS::SetUseMaxRepeats(bool const & a_bValue)
{
    AssignNotified("UseMaxRepeats", m_bUseMaxRepeats, a_bValue);
}

void gCEffect_PS::SetMaxNumRepeats(bCRange1 const & a_Value)
{
    AssignNotified("MaxNumRepeats", m_MaxNumRepeats, a_Value);
    // The count is kept, so a lower limit can end the series at the next successful draw: at count
    // 3, a new limit of 1 is already passed. Changing the range through AccessMaxNumRepeats does
    // not draw a new limit.
    m_iRepeatLimit = m_MaxNumRepeats.GetRandomInt();
}
