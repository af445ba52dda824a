#ifndef TS_PSNPC_H_INCLUDED
#define TS_PSNPC_H_INCLUDED

// PSNpc: the scripting library's wrapper of an entity's character
// component: its properties (Property<Name>, PropertyGuild the component's
// Guild) and whether the character is dead or down. IsValid tells whether
// the entity carries the component; without it properties read as their
// types' defaults and take no writes.

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptproperty.h"
#include "game/npc/ts_npc_ps.h"
#include "script_export.h"

class SCRIPT_EXPORT PSNpc
{
public:
    explicit PSNpc(Entity const & a_Entity);
    PSNpc(PSNpc const &)             = delete;
    PSNpc & operator=(PSNpc const &) = delete;

public:
    // The entity's character component, or null. A caller that reads one
    // property asks this: the wrapper writes a reference for each of its
    // properties when it is made.
    static gCNPC_PS * ComponentOf(Entity const & a_Entity)
    {
        return static_cast<gCNPC_PS *>(a_Entity.GetKeptPropertySet(Entity::EKeptSet_NPC));
    }

    bool       IsValid() const { return m_pComponent != nullptr; }
    gCNPC_PS * GetComponent() const { return m_pComponent; }
    bool       IsDead() const;
    bool       IsDown() const;
    // The current target (CurrentTargetEntity), None when there is none.
    Entity GetCurrentTarget() const;
    void   SetCurrentTarget(Entity const & a_Target);
    // Ends the status effect of that kind; -1 ends every active one. True
    // when an effect of the kind ran and its end script let it end.
    bool EndStatusEffect(int a_iKind);
    // The name of the running status effect of that kind; empty when none.
    bCString GetStatusEffectName(int a_iKind) const;
    // Its duration in seconds; 0 when none of that kind runs.
    int GetStatusEffectDuration(int a_iKind) const;
    // Whether a status effect named "Frozen" runs on the character.
    bool IsFrozen() const;
    // Begins the effect now; false when one of its kind runs, without the
    // component or without a world clock.
    bool BeginStatusEffect(gSNPCStatusEffect const & a_Effect);
    // Whether an effect of that kind runs.
    bool HasStatusEffect(int a_iKind) const
    {
        return m_pComponent && a_iKind > 0 && m_pComponent->HasStatusEffect(static_cast<gEStatusEffect>(a_iKind));
    }
    // The whole seconds the effect of that kind has run, and its user data;
    // 0 when none of that kind runs. Setting the time moves the effect's
    // start so that it has run that long; both setters do nothing without
    // such an effect.
    int  GetStatusEffectTime(int a_iKind) const;
    void SetStatusEffectTime(int a_iKind, int a_iSeconds);
    int  GetStatusEffectUserData(int a_iKind) const;
    void SetStatusEffectUserData(int a_iKind, int a_iData);

private:
    gCNPC_PS * m_pComponent;

#define TS_SCRIPT_PROPERTY(TYPE, NAME)                                                                                 \
    bTScriptProperty<gCNPC_PS, TYPE, &gCNPC_PS::Get##NAME, &gCNPC_PS::Set##NAME> Property##NAME{m_pComponent};
#define TS_SCRIPT_ENUM_PROPERTY(ENUM, NAME)                                                                            \
    bTScriptEnumProperty<gCNPC_PS, ENUM, &gCNPC_PS::Get##NAME, &gCNPC_PS::Set##NAME> Property##NAME{m_pComponent};

public:
    TS_SCRIPT_PROPERTY(bCString, Voice)
    TS_SCRIPT_PROPERTY(bCString, RoleDescription)
    TS_SCRIPT_ENUM_PROPERTY(gEGender, Gender)
    TS_SCRIPT_ENUM_PROPERTY(gEBraveryOverride, BraveryOverride)
    TS_SCRIPT_ENUM_PROPERTY(gESpecies, Species)
    TS_SCRIPT_ENUM_PROPERTY(gEAttitude, AttitudeLock)
    TS_SCRIPT_ENUM_PROPERTY(gECrime, LastPlayerCrime)
    TS_SCRIPT_ENUM_PROPERTY(gEComment, LastPlayerComment)
    TS_SCRIPT_ENUM_PROPERTY(gEReason, Reason)
    TS_SCRIPT_ENUM_PROPERTY(gEReason, LastReason)
    TS_SCRIPT_ENUM_PROPERTY(gEReason, LastPlayerAR)
    TS_SCRIPT_ENUM_PROPERTY(gEFight, LastFightAgainstPlayer)
    TS_SCRIPT_PROPERTY(TSF32, LastFightTimestamp)
    TS_SCRIPT_PROPERTY(TSF32, PlayerWeaponTimestamp)
    TS_SCRIPT_PROPERTY(TSF32, LastDistToTarget)
    TS_SCRIPT_PROPERTY(bool, DefeatedByPlayer)
    TS_SCRIPT_PROPERTY(bool, Ransacked)
    TS_SCRIPT_PROPERTY(bool, Discovered)
    TS_SCRIPT_PROPERTY(eCEntityProxy, CurrentTargetEntity)
    TS_SCRIPT_PROPERTY(eCEntityProxy, CurrentAttackerEntity)
    TS_SCRIPT_PROPERTY(eCEntityProxy, LastAttackerEntity)
    TS_SCRIPT_PROPERTY(eCEntityProxy, GuardPoint)
    TS_SCRIPT_ENUM_PROPERTY(gEGuardStatus, GuardStatus)
    TS_SCRIPT_PROPERTY(TSF32, LastDistToGuardPoint)
    TS_SCRIPT_PROPERTY(bCString, AnimationBearing)
    TS_SCRIPT_PROPERTY(eCEntityProxy, SpellTarget)
    TS_SCRIPT_ENUM_PROPERTY(gEDamageCalculationType, DamageCalculationType)
    TS_SCRIPT_ENUM_PROPERTY(gEGuild, Guild)
    TS_SCRIPT_PROPERTY(bCString, Group)
    TS_SCRIPT_PROPERTY(bCString, EffectSpecies)
    TS_SCRIPT_PROPERTY(bCString, EffectMaterial)
    TS_SCRIPT_PROPERTY(TSF32, LastCommentTimestamp)

#undef TS_SCRIPT_PROPERTY
#undef TS_SCRIPT_ENUM_PROPERTY
};

#endif
