#ifndef TS_STATEGRAPHACTIONSCRIPT_H_INCLUDED
#define TS_STATEGRAPHACTIONSCRIPT_H_INCLUDED

// Two actions that hand work to other subsystems.
//
// gCStateGraphActionCallScript calls EnterScript when it becomes active,
// ProcessScript every processed frame (its integer is the state time in
// milliseconds, truncated; 0 in the state's first frame) and ExitScript when
// the state is left. Each script gets the graph's entity and the entity of
// the event that activated the action (none for an action active from the
// entry). Scripts run only while a game runs. With Wait the state is held
// while ProcessScript answers non-zero.
//
// gCStateGraphActionStartEffect starts Effect at its graph's entity, moved
// by Offset, in the first frame whose state time reaches TimeOffset, at most
// once per visit. With StopEffect or Wait the effect is kept (permanent) and
// its handle stored: Wait holds the state until the effect has finished,
// then stops it; StopEffect stops a kept effect when the state is left.
// Destroy and Invalidate stop a kept effect before they forget it, so no
// permanent effect outlives its action.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/stategraph/ts_stategraphaction.h"

class GAME_EXPORT gCStateGraphActionCallScript : public gCStateGraphAction
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphActionCallScript, gCStateGraphAction)

public:
    gCStateGraphActionCallScript();
    gCStateGraphActionCallScript(gCStateGraphActionCallScript const & a_Source);
    gCStateGraphActionCallScript & operator=(gCStateGraphActionCallScript const & a_Source);
    ~gCStateGraphActionCallScript() override;

public:
    void   GetDescription(bCString & a_strText) const override;
    void   GetActionDescription(bCString & a_strText) const override; // ProcessScript's name
    void   OnEnter() override;
    TSBool OnProcess() override;
    void   OnExit() override;
    void   OnEvent(gEStateGraphEventType a_enuType, eCEntity * a_pOther, void * a_pData) override;

    eCScriptProxyScript const & GetEnterScript() const { return m_EnterScript; }
    eCScriptProxyScript &       AccessEnterScript() { return m_EnterScript; }
    void                        SetEnterScript(eCScriptProxyScript const & a_Script);
    eCScriptProxyScript const & GetExitScript() const { return m_ExitScript; }
    eCScriptProxyScript &       AccessExitScript() { return m_ExitScript; }
    void                        SetExitScript(eCScriptProxyScript const & a_Script);
    eCScriptProxyScript const & GetProcessScript() const { return m_ProcessScript; }
    eCScriptProxyScript &       AccessProcessScript() { return m_ProcessScript; }
    void                        SetProcessScript(eCScriptProxyScript const & a_Script);
    TSBool const &              GetWait() const { return m_bWait; }
    TSBool &                    AccessWait() { return m_bWait; }
    void                        SetWait(TSBool const & a_bWait);

    eCEntityProxy const & GetEventEntity() const { return m_EventEntity; }

    // The process script's integer for a state time: milliseconds, truncated
    // toward zero; a time beyond the 32-bit range (about 24.8 days) gives
    // the largest integer, NaN gives 0.
    static TSI32 GetProcessParam(TSF32 a_fStateTime);

protected:
    // Calls the script with the graph's entity and the event entity when it
    // resolves and a game runs; false when nothing was called.
    TSBool CallScript(eCScriptProxyScript const & a_Script, std::intptr_t a_iParam, TSI32 & a_iResult) const;

private:
    eCScriptProxyScript m_EnterScript;
    eCScriptProxyScript m_ExitScript;
    eCScriptProxyScript m_ProcessScript;
    TSBool              m_bWait = TSFalse;
    eCEntityProxy       m_EventEntity;
};

class GAME_EXPORT gCStateGraphActionStartEffect : public gCStateGraphAction
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphActionStartEffect, gCStateGraphAction)

public:
    gCStateGraphActionStartEffect();
    // A copy begins without the effect handle: the effect stays with the
    // action that started it.
    gCStateGraphActionStartEffect(gCStateGraphActionStartEffect const & a_Source);
    gCStateGraphActionStartEffect & operator=(gCStateGraphActionStartEffect const & a_Source);
    ~gCStateGraphActionStartEffect() override;

public:
    void   Destroy() override;
    void   GetDescription(bCString & a_strText) const override;
    void   GetActionDescription(bCString & a_strText) const override; // Effect
    void   OnEnter() override;
    TSBool OnProcess() override;
    void   OnExit() override;
    void   GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                           bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

    TSF32 const &    GetTimeOffset() const { return m_fTimeOffset; }
    TSF32 &          AccessTimeOffset() { return m_fTimeOffset; }
    void             SetTimeOffset(TSF32 const & a_fSeconds);
    bCString const & GetEffect() const { return m_strEffect; }
    bCString &       AccessEffect() { return m_strEffect; }
    void             SetEffect(bCString const & a_strName);
    TSBool const &   GetStopEffect() const { return m_bStopEffect; }
    TSBool &         AccessStopEffect() { return m_bStopEffect; }
    void             SetStopEffect(TSBool const & a_bStop);
    TSBool const &   GetWait() const { return m_bWait; }
    TSBool &         AccessWait() { return m_bWait; }
    void             SetWait(TSBool const & a_bWait);
    bCVector const & GetOffset() const { return m_vecOffset; }
    bCVector &       AccessOffset() { return m_vecOffset; }
    void             SetOffset(bCVector const & a_vecOffset);

    // The stored handle of a kept effect; null without one.
    void * GetEffectHandle() const { return m_pEffect; }
    TSBool IsEffectStarted() const { return m_bStarted; }

protected:
    // Stops a kept effect (when the effect system exists) and forgets it.
    void Invalidate();

private:
    TSF32    m_fTimeOffset = 0.0f;
    bCString m_strEffect;
    TSBool   m_bStopEffect = TSFalse;
    TSBool   m_bWait       = TSFalse;
    bCVector m_vecOffset   = bCVector(0.0f);
    TSBool   m_bStarted    = TSFalse;
    void *   m_pEffect     = nullptr;
};

#endif
