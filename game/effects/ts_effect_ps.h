#ifndef TS_EFFECT_PS_H_INCLUDED
#define TS_EFFECT_PS_H_INCLUDED

// gCEffect_PS: the entity component that plays an effect at its entity.
// It starts the effect name that fits the effect system's quality (High:
// EffectHigh, else EffectMedium, else Effect; Medium: EffectMedium, else
// Effect; Low: Effect) as a permanent effect at its target (its entity,
// the entity's parent unless that is the root, or the entity a target
// script names), the identity with Offset as the matrix. In each processed
// frame it then plays by LoopMode: Once plays one run, Loop keeps one
// effect alive, Repeat waits SecondsBetweenRepeats after each run and plays
// again with RepeatProbability, at most MaxNumRepeats + 1 times when
// UseMaxRepeats is set. When the run is over the entity decays, the
// component disables itself or the entity is killed (StopMode); in the
// editor without a running game it starts over instead.
//
// A static component plays only while its entity is in the processing
// range. Triggering switches it on, untriggering off (its effect stops and
// the effect's spawnees are killed). Other code starts further named
// effects at the entity (runtime effects), kept by exact name.
//
// The target script is called with no entities and, as its parameter, the
// address of an entity proxy valid during the call; the script sets it to
// the entity it chooses and answers non-zero. A script that is not bound,
// answers 0 or leaves the proxy empty gives the component's own entity.
//
// Stored: the properties, then u16 1; reading them draws the repeat limit
// from the stored MaxNumRepeats (the defaults' draw came from 0 to 5). Save games keep Enabled alone (one
// bool); effects, runtime effects and the repeat state start over.
//
// A component destroyed from inside its own frame (by a script or an
// effect it stops) holds itself alive and tears down when the frame's
// work returns. Main thread only.

#include <utility>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_range.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_mathtypenames.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/effects/ts_effectsystem.h"
#include "game_export.h"

enum gEEffectTargetMode : TSI32
{
    gEEffectTargetMode_Self   = 0,
    gEEffectTargetMode_Parent = 1,
    gEEffectTargetMode_Script = 2
};
enum gEEffectLoopMode : TSI32
{
    gEEffectLoopMode_Once   = 0,
    gEEffectLoopMode_Loop   = 1,
    gEEffectLoopMode_Repeat = 2
};
enum gEEffectDecayMode : TSI32
{
    gEEffectDecayMode_Decay = 0,
    gEEffectDecayMode_Kill  = 1
};
enum gEEffectStopMode : TSI32
{
    gEEffectStopMode_Decay   = 0,
    gEEffectStopMode_Disable = 1,
    gEEffectStopMode_Kill    = 2
};
TS_DECLARE_PROPERTY_ENUM(gEEffectTargetMode)
TS_DECLARE_PROPERTY_ENUM(gEEffectLoopMode)
TS_DECLARE_PROPERTY_ENUM(gEEffectDecayMode)
TS_DECLARE_PROPERTY_ENUM(gEEffectStopMode)

class GAME_EXPORT gCEffect_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCEffect_PS, eCEntityPropertySet, eEPropertySetType_Effect)

public:
    class GAME_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 112;
        static constexpr TSU32 ms_u32Mask    = 16;

    public:
        CProcessor() = default;
        ~CProcessor() override;

    public:
        TSU8          GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32         GetProcessingMask() const override { return ms_u32Mask; }
        void          OnProcess() override;
        void          SetOwner(gCEffect_PS * a_pOwner) { m_pOwner = a_pOwner; }
        gCEffect_PS * GetOwner() const { return m_pOwner; }

    private:
        gCEffect_PS * m_pOwner = nullptr;
    };

    // Shared by every effect component; on at start. Tests set it back.
    static TSBool GetClassProcessing();
    static void   SetClassProcessing(TSBool a_bEnable);

public:
    gCEffect_PS();
    ~gCEffect_PS() override;
    gCEffect_PS(gCEffect_PS const &)             = delete;
    gCEffect_PS & operator=(gCEffect_PS const &) = delete;

public:
    TSU16    GetVersion() const override { return 1; }
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;
    bEResult PostInitializeProperties() override;

    TSBool                IsReferencedByTemplate() const override { return TSFalse; }
    TSBool                IsEditorRelevant() const override { return TSTrue; }
    bEResult              ReadSaveGame(bCIStream & a_Stream) override;
    bEResult              WriteSaveGame(bCOStream & a_Stream) override;
    eEPSSaveGameRelevance GetSaveGameRelevance() override { return eEPSSaveGameRelevance_Data; }
    // The effect system's dependencies of Effect alone.
    void   GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                           bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    void   OnTrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override;
    void   OnUntrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override;
    TSBool IsClassProcessible() const override { return TSTrue; }
    TSBool IsClassProcessingEnabled() const override;
    void   EnableClassProcessing(TSBool a_bEnable) override;
    void   EnterProcessingRange() override;
    void   ExitProcessingRange() override;
    void   OnEnterProcessingRange() override;
    void   OnExitProcessingRange() override;
    TSBool IsAutoKillEnabled() const override { return TSTrue; }
    void   Decay() override;
    void   GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void   OnProcess() override;
    void   OnCacheOut() override;
    void   OnPrefetch(bCVector const & a_Position) override;

    void     Start(); // as a trigger
    void     Stop();  // as an untrigger
    TSBool   StartEffect(bCString const & a_strName, TSBool a_bDecay);
    bCString GetEffectiveEffect(gEEffectQuality a_enuQuality) const;

    TSBool StartRuntimeEffect(bCString const & a_strName, bCVector * a_pOffset);
    TSBool StopRuntimeEffect(bCString const & a_strName, TSBool a_bDecay);
    TSBool StopAllRuntimeEffects(TSBool a_bDecay);
    TSBool IsRuntimeEffectStarted(bCString const & a_strName);

    // The own effect's handle (null without one); the repeat state.
    void * GetEffectHandle() const { return m_pEffect; }
    TSF32  GetRepeatTimer() const { return m_fRepeatTimer; }
    TSI32  GetRepeatCount() const { return m_iRepeatCount; }
    TSI32  GetRepeatLimit() const { return m_iRepeatLimit; }

public:
    bCString const &                                GetEffect() const { return m_strEffect; }
    bCString &                                      AccessEffect() { return m_strEffect; }
    void                                            SetEffect(bCString const & a_strValue);
    bCString const &                                GetEffectMedium() const { return m_strEffectMedium; }
    bCString &                                      AccessEffectMedium() { return m_strEffectMedium; }
    void                                            SetEffectMedium(bCString const & a_strValue);
    bCString const &                                GetEffectHigh() const { return m_strEffectHigh; }
    bCString &                                      AccessEffectHigh() { return m_strEffectHigh; }
    void                                            SetEffectHigh(bCString const & a_strValue);
    bCVector const &                                GetOffset() const { return m_vecOffset; }
    bCVector &                                      AccessOffset() { return m_vecOffset; }
    void                                            SetOffset(bCVector const & a_vecValue);
    bool const &                                    GetStatic() const { return m_bStatic; }
    bool &                                          AccessStatic() { return m_bStatic; }
    void                                            SetStatic(bool const & a_bValue);
    bool const &                                    GetEnabled() const { return m_bEnabled; }
    bool &                                          AccessEnabled() { return m_bEnabled; }
    void                                            SetEnabled(bool const & a_bValue);
    bTPropertyContainer<gEEffectTargetMode> const & GetTargetMode() const { return m_enuTargetMode; }
    bTPropertyContainer<gEEffectTargetMode> &       AccessTargetMode() { return m_enuTargetMode; }
    void                        SetTargetMode(bTPropertyContainer<gEEffectTargetMode> const & a_enuValue);
    eCScriptProxyScript const & GetTargetScript() const { return m_TargetScript; }
    eCScriptProxyScript &       AccessTargetScript() { return m_TargetScript; }
    void                        SetTargetScript(eCScriptProxyScript const & a_Value);
    bTPropertyContainer<gEEffectLoopMode> const & GetLoopMode() const { return m_enuLoopMode; }
    bTPropertyContainer<gEEffectLoopMode> &       AccessLoopMode() { return m_enuLoopMode; }
    void                                          SetLoopMode(bTPropertyContainer<gEEffectLoopMode> const & a_enuValue);
    bTPropertyContainer<gEEffectDecayMode> const & GetDecayMode() const { return m_enuDecayMode; }
    bTPropertyContainer<gEEffectDecayMode> &       AccessDecayMode() { return m_enuDecayMode; }
    void SetDecayMode(bTPropertyContainer<gEEffectDecayMode> const & a_enuValue);
    bTPropertyContainer<gEEffectStopMode> const & GetStopMode() const { return m_enuStopMode; }
    bTPropertyContainer<gEEffectStopMode> &       AccessStopMode() { return m_enuStopMode; }
    void                                          SetStopMode(bTPropertyContainer<gEEffectStopMode> const & a_enuValue);
    bCRange1 const &                              GetSecondsBetweenRepeats() const { return m_SecondsBetweenRepeats; }
    bCRange1 &                                    AccessSecondsBetweenRepeats() { return m_SecondsBetweenRepeats; }
    void                                          SetSecondsBetweenRepeats(bCRange1 const & a_Value);
    bCRange1 const &                              GetRepeatProbability() const { return m_RepeatProbability; }
    bCRange1 &                                    AccessRepeatProbability() { return m_RepeatProbability; }
    void                                          SetRepeatProbability(bCRange1 const & a_Value);
    bool const &                                  GetUseMaxRepeats() const { return m_bUseMaxRepeats; }
    bool &                                        AccessUseMaxRepeats() { return m_bUseMaxRepeats; }
    void                                          SetUseMaxRepeats(bool const & a_bValue);
    bCRange1 const &                              GetMaxNumRepeats() const { return m_MaxNumRepeats; }
    bCRange1 &                                    AccessMaxNumRepeats() { return m_MaxNumRepeats; }
    // Draws the repeat limit from the new range.
    void SetMaxNumRepeats(bCRange1 const & a_Value);

protected:
    void CreateEffect();
    void DestroyEffect(TSBool a_bDecay);
    void ApplyDefaults();
    void Reset();
    void Invalidate();

private:
    static gCEffectSystem * System();
    eCEntity *              ChooseTarget();
    // Stops the own effect, starts it anew and counts the start.
    void Restart();
    // The run is over: start over in the editor, else the stop mode.
    void FinishRun();
    void StopEverything();
    void DoFrame();

    template <typename T> void AssignNotified(char const * a_pcName, T & a_Member, T const & a_Value)
    {
        NotifyPropertyValueChangedEnterEx(a_pcName, TSFalse);
        a_Member = a_Value;
        NotifyPropertyValueChangedExitEx(a_pcName, TSFalse);
    }

private:
    bCString                                m_strEffect;
    bCString                                m_strEffectMedium;
    bCString                                m_strEffectHigh;
    bCVector                                m_vecOffset = bCVector(0.0f, 0.0f, 0.0f);
    bool                                    m_bStatic   = false;
    bool                                    m_bEnabled  = true;
    bTPropertyContainer<gEEffectTargetMode> m_enuTargetMode;
    eCScriptProxyScript                     m_TargetScript;
    bTPropertyContainer<gEEffectLoopMode>   m_enuLoopMode;
    bTPropertyContainer<gEEffectDecayMode>  m_enuDecayMode;
    bTPropertyContainer<gEEffectStopMode>   m_enuStopMode;
    bCRange1                                m_SecondsBetweenRepeats;
    bCRange1                                m_RepeatProbability;
    bool                                    m_bUseMaxRepeats = false;
    bCRange1                                m_MaxNumRepeats;

    CProcessor m_Processor;
    void *     m_pEffect = nullptr;
    // By exact name, in the order of their start.
    std::vector<std::pair<bCString, void *>> m_arrRuntimeEffects;
    TSF32                                    m_fRepeatTimer = 0.0f;
    TSI32                                    m_iRepeatCount = 0;
    TSI32                                    m_iRepeatLimit = 0;
    // Inside OnProcess; a Destroy meanwhile waits for its end.
    TSI32  m_iInCall         = 0;
    TSBool m_bDestroyPending = TSFalse;
};

#endif
