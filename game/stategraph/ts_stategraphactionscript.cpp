/*
 * Calls scripts and starts effects as a state is entered, processed and left. The script action
 * sends its three scripts through one CallScript helper, which passes the action's own entity and
 * the one remembered from the last event. The effect action starts its effect in OnProcess once
 * the offset is reached, and keeps the handle only if it has to wait for the effect or stop it
 * later. A kept handle belongs to exactly one action, and Invalidate is the single place that ends
 * the effect and forgets the handle. For both, TSTrue from OnProcess holds the state.
 */
#include "game/stategraph/ts_stategraphactionscript.h"

#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/core/ts_runtimestate.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/script/ts_scriptinteger.h"
#include "game/stategraph/ts_stategraphstate.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphActionCallScript, gCStateGraphAction)
{
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TS_PROPERTY_MEMBER(gCStateGraphActionCallScript, m_EnterScript, "EnterScript", "Script",
                       "The script to call when enter the state", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionCallScript, m_ExitScript, "ExitScript", "Script",
                       "The script to call when exit the state", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionCallScript, m_ProcessScript, "ProcessScript", "Script",
                       "The script to call while processing the state, the script's int param is the state time in "
                       "miliseconds",
                       bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionCallScript, m_bWait, "Wait", "Time",
                       "Determines if the state should wait while the script returns true", bEPropertyType_Default,
                       u8Patchable);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphActionStartEffect, gCStateGraphAction)
{
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TS_PROPERTY_MEMBER_CONV(gCStateGraphActionStartEffect, m_fTimeOffset, bCPropertyTypeConverterTimeInSec,
                            "TimeOffset", "Time", "The time offset for this action", bEPropertyType_Default,
                            u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionStartEffect, m_strEffect, "Effect", "Action", "The effect to start",
                       bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionStartEffect, m_bStopEffect, "StopEffect", "Action",
                       "Determine if the effect should be stopped if the state was left", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER(gCStateGraphActionStartEffect, m_bWait, "Wait", "Time",
                       "Determines if the state should wait if the ani is still playing", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER_CONV(gCStateGraphActionStartEffect, m_vecOffset,
                            bTPropertyTypeConverterVector3<bCPropertyTypeConverterUnit>, "Offset", "Action",
                            "The effects positional offset", bEPropertyType_Default, u8Patchable);
}

namespace
{
    // No runtime state counts as a game that is not running, so scripts are then skipped.
    TSBool StateGraphScriptGameRuns()
    {
        eCRuntimeState * pRuntime = eCRuntimeState::GetInstance();
        return pRuntime && pRuntime->IsGameRunning();
    }

    // May return null, so each caller has to check the result before using it.
    gCEffectSystem * StateGraphEffectSystem()
    {
        gCEffectModule * pModule = gCEffectModule::GetInstance();
        return pModule ? pModule->GetSystem() : nullptr;
    }
} // namespace

// --- CallScript ----------------------------------------------------------

gCStateGraphActionCallScript::gCStateGraphActionCallScript() = default;

gCStateGraphActionCallScript::gCStateGraphActionCallScript(gCStateGraphActionCallScript const & a_Source)
    : gCStateGraphAction(a_Source)
{
    *this = a_Source;
}

// The event entity is copied along with the settings, so the copy passes the same second entity to
// its scripts until its own OnEvent or OnEnter replaces it.
gCStateGraphActionCallScript & gCStateGraphActionCallScript::operator=(gCStateGraphActionCallScript const & a_Source)
{
    if (this == &a_Source)
        return *this;
    gCStateGraphAction::operator=(a_Source);
    m_EnterScript   = a_Source.m_EnterScript;
    m_ExitScript    = a_Source.m_ExitScript;
    m_ProcessScript = a_Source.m_ProcessScript;
    m_bWait         = a_Source.m_bWait;
    m_EventEntity   = a_Source.m_EventEntity;
    return *this;
}

gCStateGraphActionCallScript::~gCStateGraphActionCallScript() = default;

void gCStateGraphActionCallScript::GetDescription(bCString & a_strText) const
{
    a_strText = "This action calls scripts.";
}

void gCStateGraphActionCallScript::GetActionDescription(bCString & a_strText) const
{
    // Only the process script is named; an action with just an enter or exit script does not show
    // it in its summary.
    a_strText = m_ProcessScript.GetScriptName();
}

void gCStateGraphActionCallScript::SetEnterScript(eCScriptProxyScript const & a_Script)
{
    NotifyPropertyValueChangedEnterEx("EnterScript", TSFalse);
    m_EnterScript = a_Script;
    NotifyPropertyValueChangedExitEx("EnterScript", TSFalse);
}

void gCStateGraphActionCallScript::SetExitScript(eCScriptProxyScript const & a_Script)
{
    NotifyPropertyValueChangedEnterEx("ExitScript", TSFalse);
    m_ExitScript = a_Script;
    NotifyPropertyValueChangedExitEx("ExitScript", TSFalse);
}

void gCStateGraphActionCallScript::SetProcessScript(eCScriptProxyScript const & a_Script)
{
    NotifyPropertyValueChangedEnterEx("ProcessScript", TSFalse);
    m_ProcessScript = a_Script;
    NotifyPropertyValueChangedExitEx("ProcessScript", TSFalse);
}

void gCStateGraphActionCallScript::SetWait(TSBool const & a_bWait)
{
    NotifyPropertyValueChangedEnterEx("Wait", TSFalse);
    m_bWait = a_bWait;
    NotifyPropertyValueChangedExitEx("Wait", TSFalse);
}

// Converts seconds to milliseconds, so 1.5 becomes 1500.0 before it is made an integer. The
// product is formed in TSF64 and passed through g_SaturateScriptInteger instead of a plain cast,
// because in C++ casting a floating value that does not fit the integer type is undefined.
TSI32 gCStateGraphActionCallScript::GetProcessParam(TSF32 a_fStateTime)
{
    return g_SaturateScriptInteger(static_cast<TSF64>(a_fStateTime) * 1000.0);
}

// The return value tells whether the script was called, not what it answered; that goes to
// a_iResult. The result is zeroed first, so a caller reads 0 and no stale value when the script is
// invalid or the game is not running.
TSBool gCStateGraphActionCallScript::CallScript(eCScriptProxyScript const & a_Script, std::intptr_t a_iParam,
                                                TSI32 & a_iResult) const
{
    a_iResult = 0;
    if (!a_Script.IsScriptValid() || !StateGraphScriptGameRuns())
        return TSFalse;
    a_iResult = a_Script.CallScript(GetEntity(), m_EventEntity.GetEntity(), a_iParam);
    return TSTrue;
}

// Only remembers the other entity; no script runs here. For the enter script to receive it, this
// has to be called before OnEnter.
void gCStateGraphActionCallScript::OnEvent(gEStateGraphEventType, eCEntity * a_pOther, void *)
{
    m_EventEntity.SetEntity(a_pOther);
}

void gCStateGraphActionCallScript::OnEnter()
{
    // An action without an event has no other entity, so one left from before must not reach its
    // scripts. With an event type the entity stored by OnEvent is kept for the enter, process and
    // exit scripts.
    if (GetEventType().GetValue() == gEStateGraphEventType_None)
        m_EventEntity.SetEntity(nullptr);
    TSI32 iResult = 0;
    CallScript(m_EnterScript, 0, iResult);
}

TSBool gCStateGraphActionCallScript::OnProcess()
{
    gCStateGraphState * pState     = GetState();
    TSF32 const         fStateTime = pState ? pState->GetStateTime() : 0.0f;
    TSI32               iResult    = 0;
    if (!CallScript(m_ProcessScript, GetProcessParam(fStateTime), iResult))
        return TSFalse;
    // Any nonzero result holds the state, but only with Wait; without it the script still runs on
    // each call and its answer is ignored.
    return m_bWait && iResult != 0;
}

void gCStateGraphActionCallScript::OnExit()
{
    TSI32 iResult = 0;
    CallScript(m_ExitScript, 0, iResult);
}

// --- StartEffect ---------------------------------------------------------

gCStateGraphActionStartEffect::gCStateGraphActionStartEffect() = default;

// The assignment ends in Invalidate, which reads m_pEffect, so that member must already be null
// when this body runs; otherwise an undefined handle would be passed on to be stopped.
gCStateGraphActionStartEffect::gCStateGraphActionStartEffect(gCStateGraphActionStartEffect const & a_Source)
    : gCStateGraphAction(a_Source)
{
    *this = a_Source;
}

gCStateGraphActionStartEffect & gCStateGraphActionStartEffect::operator=(gCStateGraphActionStartEffect const & a_Source)
{
    // More than a shortcut: without it, assigning an action to itself would reach Invalidate below
    // and end its own running effect.
    if (this == &a_Source)
        return *this;
    gCStateGraphAction::operator=(a_Source);
    m_fTimeOffset = a_Source.m_fTimeOffset;
    m_strEffect   = a_Source.m_strEffect;
    m_bStopEffect = a_Source.m_bStopEffect;
    m_bWait       = a_Source.m_bWait;
    m_vecOffset   = a_Source.m_vecOffset;
    // The flag is taken over without the handle. A copy of an action that has started its effect
    // therefore neither starts it again nor waits for it until its next OnEnter.
    m_bStarted    = a_Source.m_bStarted;
    // The handle stays with the action that started the effect; one this
    // action kept before is its own to end.
    Invalidate();
    return *this;
}

gCStateGraphActionStartEffect::~gCStateGraphActionStartEffect()
{
    Invalidate();
}

// Can be called repeatedly, since the handle is cleared and a second call returns at once; Destroy
// followed by the destructor relies on this. Without an effect system there is nothing to stop the
// effect with, and the handle is just forgotten.
void gCStateGraphActionStartEffect::Invalidate()
{
    if (!m_pEffect)
        return;
    if (gCEffectSystem * pSystem = StateGraphEffectSystem())
        pSystem->StopEffect(m_pEffect, TSTrue);
    m_pEffect = nullptr;
}

void gCStateGraphActionStartEffect::Destroy()
{
    // Done before the base class is torn down, while this action is still whole.
    Invalidate();
    gCStateGraphAction::Destroy();
}

void gCStateGraphActionStartEffect::GetDescription(bCString & a_strText) const
{
    a_strText = "This action starts the given effect.";
}

void gCStateGraphActionStartEffect::GetActionDescription(bCString & a_strText) const
{
    a_strText = m_strEffect;
}

void gCStateGraphActionStartEffect::SetTimeOffset(TSF32 const & a_fSeconds)
{
    NotifyPropertyValueChangedEnterEx("TimeOffset", TSFalse);
    m_fTimeOffset = a_fSeconds;
    NotifyPropertyValueChangedExitEx("TimeOffset", TSFalse);
}

void gCStateGraphActionStartEffect::SetEffect(bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx("Effect", TSFalse);
    m_strEffect = a_strName;
    NotifyPropertyValueChangedExitEx("Effect", TSFalse);
}

void gCStateGraphActionStartEffect::SetStopEffect(TSBool const & a_bStop)
{
    NotifyPropertyValueChangedEnterEx("StopEffect", TSFalse);
    m_bStopEffect = a_bStop;
    NotifyPropertyValueChangedExitEx("StopEffect", TSFalse);
}

void gCStateGraphActionStartEffect::SetWait(TSBool const & a_bWait)
{
    NotifyPropertyValueChangedEnterEx("Wait", TSFalse);
    m_bWait = a_bWait;
    NotifyPropertyValueChangedExitEx("Wait", TSFalse);
}

void gCStateGraphActionStartEffect::SetOffset(bCVector const & a_vecOffset)
{
    NotifyPropertyValueChangedEnterEx("Offset", TSFalse);
    m_vecOffset = a_vecOffset;
    NotifyPropertyValueChangedExitEx("Offset", TSFalse);
}

// Resets only the start flag. A handle kept from an earlier visit stays, and OnProcess replaces it
// when the new effect has started.
void gCStateGraphActionStartEffect::OnEnter()
{
    m_bStarted = TSFalse;
}

TSBool gCStateGraphActionStartEffect::OnProcess()
{
    gCStateGraphState * pState = GetState();
    // With offset 0.5 the state is held at time 0.4 and the effect starts in the first frame at
    // 0.5 or later. Without a state the offset counts as reached.
    if (pState && m_fTimeOffset > pState->GetStateTime())
        return TSTrue;
    gCEffectSystem * pSystem = StateGraphEffectSystem();
    if (!m_bStarted)
    {
        // The placement carries only the offset as its translation; the rest of the matrix stays
        // identity.
        bCMatrix matPlace            = bCMatrix::GetIdentity();
        matPlace.AccessTranslation() = m_vecOffset;
        // The handle is needed later only to wait for the effect or to stop it. With neither
        // option set, the returned handle is dropped and this action never ends the effect itself.
        TSBool const bKeep           = m_bWait || m_bStopEffect;
        void * pHandle = pSystem ? pSystem->StartEffect(m_strEffect, GetEntity(), nullptr, &matPlace, bKeep) : nullptr;
        if (pHandle && bKeep)
        {
            // A kept effect of an earlier visit that was not stopped ends
            // now: an action keeps one effect at most.
            Invalidate();
            m_pEffect = pHandle;
        }
        // Set even if no effect could be started, so a failed start is not tried again in each
        // following frame of the visit.
        m_bStarted = TSTrue;
    }
    // Wait holds the state while the kept effect plays, then ends it.
    if (m_bWait && m_pEffect)
    {
        // Without an effect system the end could never be observed, so the state is released
        // instead of being held forever.
        if (pSystem && !pSystem->IsEffectFinished(m_pEffect))
            return TSTrue;
        Invalidate();
    }
    return TSFalse;
}

// After a completed wait the handle is already null and nothing is left to do. If StopEffect is
// off and the state is left during a wait, the effect plays on and the handle is kept until a
// later start replaces it or the action is assigned to or destroyed.
void gCStateGraphActionStartEffect::OnExit()
{
    if (m_bStopEffect && m_pEffect)
        Invalidate();
}

// The effect system collects what the named effect needs into the three arrays; without a system
// they are left as they were passed in.
void gCStateGraphActionStartEffect::GetDependencies(bTObjArray<bCString> &              a_arrResources,
                                                    bTObjArray<bCString> &              a_arrFiles,
                                                    bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    if (gCEffectSystem * pSystem = StateGraphEffectSystem())
        pSystem->GetEffectDependencies(m_strEffect, a_arrResources, a_arrFiles, a_arrTemplates);
}
