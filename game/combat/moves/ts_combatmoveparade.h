#ifndef TS_COMBATMOVEPARADE_H_INCLUDED
#define TS_COMBATMOVEPARADE_H_INCLUDED

// gCCombatMoveParade: the fighter's block. While it runs, melee attacks of a
// type the style parries that come from within ParadeAngle of the
// fighter's facing are parried. Its stored data is final: the combat
// object's properties, then the ten below in registration order.
//
// Built here: the data, the parrying weapon and its material, the parade
// cone and the parade effect that a parried melee blow starts. The run
// itself (Start, Update, Finish, the combos, the fight AI's weight, the
// hold script) keeps the base answers for now.

#include "bedrock/math/ts_vector.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/combat/moves/ts_combatmovemelee.h"
#include "game/combat/ts_combatmove.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

class GAME_EXPORT gCCombatMoveParade : public gCCombatMove
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatMoveParade, gCCombatMove)

public:
    gCCombatMoveParade();
    gCCombatMoveParade(gCCombatMoveParade const & a_Source);
    gCCombatMoveParade & operator=(gCCombatMoveParade const & a_Source);
    ~gCCombatMoveParade() override;

public:
    bEResult PostInitializeProperties() override; // BlendInTime 0.2
    // The XML attribute of ParadeAngle holds the plain number of degrees.
    TSBool OnSerialize(bCXMLParserNode * a_pNode) override;

public:
    gECombatAction GetCombatAction() const override; // Parade
    // The item in the right hand (WeaponSide Right) or the left hand; null
    // for any other side or without inventory.
    eCGeometryEntity * GetWeapon(gCCombatSystem_PS * a_pOwner) const override;
    // The resource names get the blend-in motion (also when empty).
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrNames,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

public:
    // The parrying weapon's "EffectMaterial" (also when empty), else the
    // owner's.
    bCString const & GetWeaponMaterial(gCCombatSystem_PS * a_pOwner) const;
    // Starts "eff_hit_" + the two materials in alphabetical order (case
    // ignored in the comparison, kept in the name) + the strength suffix
    // ("_01" below 0.9, "_03" above 1.1, else "_02") at the owner, offset by
    // EffectOffset; an unknown name falls back to the "_01" variant, and a
    // second refusal is silent. The handle started, or null.
    void * StartParadeEffect(gCCombatSystem_PS * a_pOwner, bCString const & a_strOtherMaterial, TSF32 a_fForce);

protected:
    // The two directions, flattened and normalised (zero stays zero), are
    // at most ParadeAngle apart.
    TSBool IsInParadeAngle(bCVector const & a_vecForward, bCVector const & a_vecTowardsAttacker) const;

public:
    TS_COMPONENT_PROPERTY(bCString, BlendInAnimationFile, m_strBlendInAnimationFile)
    TS_COMPONENT_PROPERTY(TSF32, BlendAniDuration, m_fBlendAniDuration)
    TS_COMPONENT_PROPERTY(TSF32, BlendInTime, m_fBlendInTime)
    TS_COMPONENT_PROPERTY(TSF32, BlendOutTime, m_fBlendOutTime)
    TS_COMPONENT_PROPERTY(TSF32, HoldDuration, m_fHoldDuration)
    TS_COMPONENT_PROPERTY(TSF32, ParadeAngle, m_fParadeAngle)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, PlayerHoldScript, m_PlayerHoldScript)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gECombatMoveSide>, WeaponSide, m_enuWeaponSide)
    TS_COMPONENT_PROPERTY(bCVector, EffectOffset, m_vecEffectOffset)
    TS_COMPONENT_PROPERTY(bool, OverlayBlend, m_bOverlayBlend)

private:
    bCString                              m_strBlendInAnimationFile;
    TSF32                                 m_fBlendAniDuration = 0.0f;
    TSF32                                 m_fBlendInTime      = 0.2f;
    TSF32                                 m_fBlendOutTime     = 0.0f;
    TSF32                                 m_fHoldDuration     = 0.0f;
    TSF32                                 m_fParadeAngle      = 0.0f;
    eCScriptProxyScript                   m_PlayerHoldScript;
    bTPropertyContainer<gECombatMoveSide> m_enuWeaponSide;
    bCVector                              m_vecEffectOffset = bCVector(0.0f);
    bool                                  m_bOverlayBlend   = false;
};

#endif
