#ifndef TS_COMBATSYSTEM_PS_H_INCLUDED
#define TS_COMBATSYSTEM_PS_H_INCLUDED

// gCCombatSystem_PS: the combat component (type 96) that makes an entity a
// fighter. It names the fighter's combat species, works out the style and
// the fight AI from the weapons in its hands on every call (only the
// species is cached, with a reference), runs at most one combat move and
// advances it every frame (processing bucket 57, mask 16, while the entity
// is in the processing range and class processing is on), keeps the
// current target and elects the one active attacker of a target.
//
// Properties in stream order (group): CombatSpecies "Species",
// ActiveFightAI and PassiveFightAI "AI", FightAIMode and ActiveAttacker
// "Intern" (read-only), FightVoice "Sound". Nothing else is streamed or
// saved: the stream is the property block and the component base's block.
//
// Ownership: the running instance is the component's and is deleted (its
// destructor runs) after the move's Finish; the current move and the style kept in the
// instance are held by one reference each from start to finish, so that a
// species reload cannot free them under a running move. A move that
// finishes or chains from inside its own Update has its instance detached
// at once but deleted only when Update returns. Destroy finishes a running
// move (so what it took over, such as a slowed game clock, is given back)
// before it deletes the instance; assignment copies the properties and the plain
// timers only (the species with its own reference, no move, no target).

#include <vector>

#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_processor.h"
#include "game/combat/ts_combatenums.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

class bCVector;
class eCEntity;
class eCGeometryEntity;
class gCCombatAI;
class gCCombatMove;
class gCCombatSpecies;
class gCCombatStyle;
struct gSAction;
struct gSCombatMoveInstance;
struct gSComboData;
enum gEItemUseType : TSI32;

enum gECombatFightAIMode : TSI32
{
    gECombatFightAIMode_Active  = 0,
    gECombatFightAIMode_Passive = 1
};
TS_DECLARE_PROPERTY_ENUM(gECombatFightAIMode)
extern template class GAME_EXPORT bTPropertyContainer<gECombatFightAIMode>;

class GAME_EXPORT gCCombatSystem_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCCombatSystem_PS, eCEntityPropertySet, eEPropertySetType_CombatSystem)

public:
    static constexpr TSU8  ms_u8ProcessingPriority = 57;
    static constexpr TSU32 ms_u32ProcessingMask    = 16;

    // The component's per-frame step while its entity is in range.
    class GAME_EXPORT CProcessor : public eCProcessible
    {
    public:
        CProcessor() = default;
        ~CProcessor() override;
        TSU8  GetProcessingPriority() const override { return ms_u8ProcessingPriority; }
        TSU32 GetProcessingMask() const override { return ms_u32ProcessingMask; }
        void  OnProcess() override;
        // Unregisters from an earlier component, then registers for a new one.
        void                SetComponent(gCCombatSystem_PS * a_pComponent);
        gCCombatSystem_PS * GetComponent() const { return m_pComponent; }

    private:
        gCCombatSystem_PS * m_pComponent = nullptr;
    };

public:
    gCCombatSystem_PS();
    // The properties copied (CopyFrom); nothing run-time.
    gCCombatSystem_PS(gCCombatSystem_PS const & a_Source);
    gCCombatSystem_PS & operator=(gCCombatSystem_PS const & a_Source);
    ~gCCombatSystem_PS() override;

public:
    TSU16    GetVersion() const override; // 1
    bEResult Create() override;
    void     Destroy() override;
    bEResult PostInitializeProperties() override;
    TSBool   OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool   IsReferencedByTemplate() const override; // true
    void     GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                             bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    TSBool   IsClassProcessible() const override; // true
    TSBool   IsClassProcessingEnabled() const override;
    void     EnableClassProcessing(TSBool a_bEnable) override;
    void     EnterProcessingRange() override;
    void     ExitProcessingRange() override;
    void     OnProcess() override;
    TSBool   OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

public:
    // --- look-ups ---------------------------------------------------------------------------
    // The species the name resolves to, kept once found. The kept answer
    // is inline: a blow's hit test asks every listed fighter for it.
    gCCombatSpecies * GetSpecies() { return m_pSpecies ? m_pSpecies : ResolveSpecies(); }
    // The style for the weapon pair: of the styles that accept it, the one
    // with the highest required skill amount (ties to the later style).
    gCCombatStyle * GetStyle(gEItemUseType a_enuLeft, gEItemUseType a_enuRight);
    // The style for the items in the hands (slot 2 left, slot 1 right).
    gCCombatStyle *  GetCurrentStyle();
    gCCombatAI *     GetCurrentFightAI();
    gECombatMode     GetCombatMode(gEItemUseType a_enuLeft, gEItemUseType a_enuRight);
    gECombatMode     GetCurrentCombatMode();
    TSF32            GetHitSufferRadius();
    bCString const & GetEffectMaterial() const; // empty without an NPC component

    // --- moves ------------------------------------------------------------------------------
    TSBool StartMove(gCCombatMove * a_pMove, gCCombatStyle * a_pStyle, gECombatMove a_enuMove);
    // The current style's move for the value, else the species'.
    virtual TSBool StartMove(gECombatMove a_enuMove);
    TSBool         StartComboMove(gECombatMove a_enuMove);
    // The attacker's running move decides the stumble.
    virtual TSBool StartStumble(eCEntity * a_pAttacker);
    // Away from the attacker; the back move when the attacker stands behind
    // facing the same way.
    virtual TSBool StartStumble(eCEntity * a_pAttacker, gECombatMove a_enuMove, gECombatMove a_enuBackMove);
    TSBool StartStumble(gECombatMove a_enuMove, bCVector const & a_vecAttackerForward, bCVector const & a_vecDirection);
    void   StopCurrentCombo();
    virtual void StopCurrentMove();
    void         InteruptCurrentMove();
    virtual void FinishCurrentMove();
    // The frame step; the move's Update result, false without a move.
    TSBool UpdateCurrentMove();
    // To the current move; nothing while none runs.
    virtual void           OnAction(gSAction const & a_Action);
    virtual gCCombatMove * GetCurrentMove() const;
    gSCombatMoveInstance * GetCurrentMoveInstance() const { return m_pMoveInstance; }
    gECombatMove           GetCurrentCombatMove() const { return m_enuCurrentCombatMove; }
    gECombatMove           GetLastAttackMove() const { return m_enuLastAttackMove; }
    TSF32                  GetLastAttackEnd() const { return m_fLastAttackEnd; }
    TSBool                 IsCurrentMoveInteruptable() const;
    TSBool                 IsInParade(gECombatParadeType a_enuType, bCVector const & a_vecDirection);
    TSBool                 IsInParade(gCCombatSystem_PS * a_pAttacker, bCVector const & a_vecDirection);
    TSBool                 HasMoveAttackCombo() const;
    TSBool                 CanCounterCurrentTarget(gECombatMove a_enuMove);

    // --- fight AI and targets ---------------------------------------------------------------
    TSBool       SelectNextMove(gECombatMove a_enuRequested);
    gECombatMove GetNextMove() const { return m_enuNextMove; }
    void         SetNextMove(gECombatMove a_enuMove) { m_enuNextMove = a_enuMove; }
    TSF32        GetNextWalkDuration() const { return m_fNextWalkDuration; }
    TSF32        GetNextAttackTimeStamp() const { return m_fNextAttackTimeStamp; }
    TSBool       IsToNear(TSF32 a_fOffset, TSF32 a_fLookAhead);
    TSBool       IsToFar(TSF32 a_fOffset, TSF32 a_fLookAhead);
    TSBool       IsToNearMeleeDistance(TSF32 a_fOffset, TSF32 a_fLookAhead);
    eCEntity *   GetCurrentTarget() const;
    TSBool       SetCurrentTarget(eCEntity * a_pEntity);
    TSBool       RequestActiveStatus();
    TSBool       DelegateActiveStatus();
    // 0.8 x facing + 0.2 x (1 - distance / 4000); 0 for a missing entity.
    static TSF32 GetAttackerScore(eCGeometryEntity const * a_pAttacker, eCGeometryEntity const * a_pTarget);

    TSBool IsProcessorRegistered() const { return m_Processor.IsRegistered(); }

public:
    TS_COMPONENT_PROPERTY(bCString, CombatSpecies, m_strCombatSpecies)
    TS_COMPONENT_PROPERTY(bCString, ActiveFightAI, m_strActiveFightAI)
    TS_COMPONENT_PROPERTY(bCString, PassiveFightAI, m_strPassiveFightAI)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gECombatFightAIMode>, FightAIMode, m_enuFightAIMode)
    TS_COMPONENT_PROPERTY(eCEntityProxy, ActiveAttacker, m_ActiveAttacker)
    TS_COMPONENT_PROPERTY(bCString, FightVoice, m_strFightVoice)

protected:
    // Clears the run-time pointers without releasing anything.
    void Invalidate();

private:
    void ReleaseSpecies();
    // Deletes an instance and releases the reference to its move.
    static void FreeInstance(gSCombatMoveInstance * a_pInstance, gCCombatMove * a_pMove);
    // Looks the species up by name and keeps it (with a reference).
    gCCombatSpecies * ResolveSpecies();
    // Takes the started instance in: the move and style it names held.
    void AdoptInstance(gSCombatMoveInstance * a_pInstance, gCCombatMove * a_pMove);
    // A finished instance: freed now, or when the running Update returns.
    void RetireInstance(gSCombatMoveInstance * a_pInstance, gCCombatMove * a_pMove, gCCombatStyle * a_pStyle);

    struct SRetired
    {
        gSCombatMoveInstance * m_pInstance;
        gCCombatMove *         m_pMove;
        gCCombatStyle *        m_pStyle;
    };

    bCString                                 m_strCombatSpecies;
    bCString                                 m_strActiveFightAI;
    bCString                                 m_strPassiveFightAI;
    bTPropertyContainer<gECombatFightAIMode> m_enuFightAIMode;
    eCEntityProxy                            m_ActiveAttacker;
    bCString                                 m_strFightVoice;

    CProcessor             m_Processor;
    gCCombatSpecies *      m_pSpecies             = nullptr;
    gSCombatMoveInstance * m_pMoveInstance        = nullptr;
    gCCombatMove *         m_pCurrentMove         = nullptr;
    gCCombatStyle *        m_pInstanceStyle       = nullptr; // the style held for the running instance
    gECombatMove           m_enuCurrentCombatMove = gECombatMove_None;
    eCEntityProxy          m_CurrentTarget;
    gECombatMove           m_enuNextMove          = gECombatMove_None;
    TSF32                  m_fNextWalkDuration    = 0.0f;
    gECombatMove           m_enuLastAttackMove    = gECombatMove_None;
    TSF32                  m_fLastAttackEnd       = 0.0f;
    TSF32                  m_fNextAttackTimeStamp = 0.0f;
    // Set while the current move's Update runs; instances finished then
    // wait here until it returns.
    TSI32                  m_iUpdateDepth = 0;
    gSCombatMoveInstance * m_pFinishing   = nullptr; // the instance whose Finish runs
    std::vector<SRetired>  m_arrRetired;
};

#endif
