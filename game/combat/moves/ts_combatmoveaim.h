#ifndef TS_COMBATMOVEAIM_H_INCLUDED
#define TS_COMBATMOVEAIM_H_INCLUDED

// gCCombatMoveAim: the archer draws and holds. Two up/down blends of the
// archer (relaxed on overlay track 5, stretched on track 4) stand still and
// are positioned every frame by the elevation; their weights follow the
// raise and the stretch; the bow's own animation (its track 0) follows the
// stretch. The move never ends by itself: the attack combo (once its window
// opened), the fight AI's choice for a non-player fighter or the combat
// component replaces it, and it hands the next move a ranged combo record
// with the elevation angle and the shot power reached.
//
// The timing ranges are scaled by the speed factor of OnGetSpeedFactor (the
// minimum without a script). Stored data: the combat object's properties,
// then the fourteen below in registration order.

#include "bedrock/math/ts_range.h"
#include "engine/components/scene/entity/ts_knownentityentry.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/combat/ts_combatmove.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

class eCAnimation_PS;
class eCWrapper_emfx3ActorInstance;
class gCInventory_PS;

class GAME_EXPORT gCCombatMoveAim : public gCCombatMove
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatMoveAim, gCCombatMove)

public:
    // One run: the two effect handles (null when none started) and where
    // the aim lies in ElevationAngle (0 the minimum, 1 the maximum).
    struct GAME_EXPORT gSCombatMoveInstanceAim : public gSCombatMoveInstance
    {
        gSCombatMoveInstanceAim();
        ~gSCombatMoveInstanceAim() override;

        void * m_pArcherEffectHandle = nullptr;
        void * m_pBowEffectHandle    = nullptr;
        TSF32  m_fElevationBlend     = 0.5f;
        // The archer's registry entry, noted after each frame's script
        // calls and offered before the next frame's (see
        // ts_knownentityentry.h): the first call of the frame takes the
        // archer as self without the registry.
        eSKnownEntityEntry m_KnownArcher;
        // The owner's entity (as itself and as the archer) and the archer's
        // inventory and animation sets as they answered for the frame
        // before, kept with the owner and the count of every change of
        // which sets entities hold and which entity a set belongs to
        // (ts_propertysetchanges.h) at the time: asked again once either
        // moved.
        gCCombatSystem_PS * m_pKeptOwner        = nullptr;
        eCEntity *          m_pKeptSelf         = nullptr;
        eCGeometryEntity *  m_pKeptArcher       = nullptr;
        gCInventory_PS *    m_pKeptInventory    = nullptr;
        eCAnimation_PS *    m_pKeptAnimation    = nullptr;
        TSU32               m_u32KeptSetChanges = 0;

        // The kept answers stand for this owner.
        bool KeepsFor(gCCombatSystem_PS const * a_pOwner) const;
    };

    // What every call works on, built from the record each time: the
    // owner's entity and the archer's sets as the record kept them while
    // they stand (an aim frame's), the actors and the bow asked afresh (a
    // fighter may lose or change its bow between frames). A missing source
    // leaves its field and the fields that depend on it null.
    struct gSCombatMoveInstanceAimData
    {
        gSCombatMoveInstance *         m_pInstance        = nullptr;
        eCEntity *                     m_pSelf            = nullptr; // the owner's entity
        eCGeometryEntity *             m_pArcher          = nullptr;
        gCInventory_PS *               m_pArcherInventory = nullptr;
        eCAnimation_PS *               m_pArcherAnimation = nullptr;
        eCWrapper_emfx3ActorInstance * m_pArcherActor     = nullptr;
        eCGeometryEntity *             m_pBow             = nullptr;
        eCAnimation_PS *               m_pBowAnimation    = nullptr;
        eCWrapper_emfx3ActorInstance * m_pBowActor        = nullptr;
        TSF32                          m_fRaise           = 0.0f;
        TSF32                          m_fStretch         = 0.0f;

        bool IsArcherReady() const { return m_pArcher && m_pArcherAnimation && m_pArcherActor; }
        bool IsBowReady() const { return m_pBow && m_pBowAnimation && m_pBowActor; }
    };

public:
    gCCombatMoveAim();
    gCCombatMoveAim(gCCombatMoveAim const & a_Source);
    gCCombatMoveAim & operator=(gCCombatMoveAim const & a_Source);
    ~gCCombatMoveAim() override;

public:
    // ElevationAngle -90..90, OnCalcAimAngle bound to "OnCalcAimAngle"; the
    // other ranges 0..0.
    bEResult PostInitializeProperties() override;

public:
    gECombatAction GetCombatAction() const override; // None
    // Attack: ComboAttack ("style": the style's attack move); MoveGoTo: the
    // style's; null for every other key.
    gCCombatMove * GetMove(gCCombatSystem_PS * a_pOwner, gECombatMove a_enuKey) const override;
    // From the scaled ComboAttackBeginTime on, whatever the key.
    TSBool CanStartComboMove(gSCombatMoveInstance * a_pInstance, gECombatMove a_enuKey) const override;
    // False before the window; a key without a move finishes the aim
    // (true); else the owner starts the move.
    TSBool StartCombo(gSCombatMoveInstance * a_pInstance, gECombatMove a_enuKey) override;
    // A new record, never null (but for memory); the archer's blends, the
    // bow's animation and their effects start when they can.
    gSCombatMoveInstance * Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                 gSComboData * a_pComboData) override;
    void                   Stop(gSCombatMoveInstance * a_pInstance) override; // finishes
    // The archer's blends fade out over the scaled LowerDuration; both
    // effects stop; the bow's animation is left for the shot.
    void Finish(gSCombatMoveInstance * a_pInstance) override;
    // Raise, stretch and elevation, the blends and the bow, then the fight
    // AI of a non-player fighter. Always true.
    TSBool Update(gSCombatMoveInstance * a_pInstance) override;
    TSF32  GetFAIWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pTarget, gSFAIMoveDesc & a_Desc,
                        gSComboData * a_pComboData) override; // 1
    // A ranged record {the aim, its time, 0, false, the angle, the power}.
    gSComboData * CreateComboData(gSCombatMoveInstance * a_pInstance) override;
    // The bow's, the relaxed and the stretched animation, then the effects'
    // dependencies.
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrNames,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

public:
    // Time / scaled StretchDuration clamped to 0..1; 1 for a scaled 0.
    TSF32 CalcShootPower(gSCombatMoveInstance * a_pInstance) const;
    // The elevation in degrees of a blend: min + (max - min) x blend.
    TSF32 GetAimAngle(TSF32 a_fElevationBlend) const;
    TSF32 GetSpeedFactor(gCCombatSystem_PS * a_pOwner) const;
    TSF32 GetSpeedScaledValue(gCCombatSystem_PS * a_pOwner, bCRange1 const & a_Range) const;
    void  BuildAimData(gSCombatMoveInstance * a_pInstance, gSCombatMoveInstanceAimData & a_Data) const;
    static gSCombatMoveInstanceAim * GetAimInstance(gSCombatMoveInstance * a_pInstance);
    // A record of exactly the aim's own type that this move started: the
    // frame's quick answer of GetAimInstance (false leaves it to that).
    TSBool IsOwnRecord(gSCombatMoveInstance * a_pInstance) const;

private:
    // BuildAimData with the archer's sets taken from what the record kept
    // (null: asked of the archer).
    static void BuildAimData(gSCombatMoveInstance * a_pInstance, gSCombatMoveInstanceAimData & a_Data,
                             gSCombatMoveInstanceAim * a_pKeeper);
    void        StartArcher(gSCombatMoveInstanceAimData & a_Data);
    void        StartBow(gSCombatMoveInstanceAimData & a_Data);
    void        UpdateCommon(gSCombatMoveInstanceAimData & a_Data);
    void        UpdateArcher(gSCombatMoveInstanceAimData & a_Data);
    void        UpdateBow(gSCombatMoveInstanceAimData & a_Data);
    void        UpdateAI(gSCombatMoveInstanceAimData & a_Data);
    void        StopArcher(gSCombatMoveInstanceAimData & a_Data);
    void        StopBow(gSCombatMoveInstanceAimData & a_Data);

public:
    TS_COMPONENT_PROPERTY(bCString, RelaxedAnimationFile, m_strRelaxedAnimationFile)
    TS_COMPONENT_PROPERTY(bCString, StretchedAnimationFile, m_strStretchedAnimationFile)
    TS_COMPONENT_PROPERTY(bCString, BowAnimationFile, m_strBowAnimationFile)
    TS_COMPONENT_PROPERTY(bCRange1, ElevationAngle, m_ElevationAngle)
    TS_COMPONENT_PROPERTY(bCRange1, StretchDuration, m_StretchDuration)
    TS_COMPONENT_PROPERTY(bCRange1, RaiseDuration, m_RaiseDuration)
    TS_COMPONENT_PROPERTY(bCRange1, LowerDuration, m_LowerDuration)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnCalcAimAngle, m_OnCalcAimAngle)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnCalcAimStretch, m_OnCalcAimStretch)
    TS_COMPONENT_PROPERTY(bCString, ComboAttack, m_strComboAttack)
    TS_COMPONENT_PROPERTY(bCRange1, ComboAttackBeginTime, m_ComboAttackBeginTime)
    TS_COMPONENT_PROPERTY(bCString, ArcherEffect, m_strArcherEffect)
    TS_COMPONENT_PROPERTY(bCString, BowEffect, m_strBowEffect)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnGetSpeedFactor, m_OnGetSpeedFactor)

private:
    bCString            m_strRelaxedAnimationFile;
    bCString            m_strStretchedAnimationFile;
    bCString            m_strBowAnimationFile;
    bCRange1            m_ElevationAngle;
    bCRange1            m_StretchDuration;
    bCRange1            m_RaiseDuration;
    bCRange1            m_LowerDuration;
    eCScriptProxyScript m_OnCalcAimAngle;
    eCScriptProxyScript m_OnCalcAimStretch;
    bCString            m_strComboAttack;
    bCRange1            m_ComboAttackBeginTime;
    bCString            m_strArcherEffect;
    bCString            m_strBowEffect;
    eCScriptProxyScript m_OnGetSpeedFactor;
};

#endif
