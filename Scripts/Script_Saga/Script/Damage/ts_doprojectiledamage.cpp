/*
 * Turns the hit of a projectile (self) on a victim (other) into damage and what follows from it.
 * The damage scripts first ask CanDoProjectileDamage, then work out their own amount and hand it
 * to DoDamage. Apart from frost, a hit that went through ends in ProjFinish, which tries
 * DownOrDeadByProjectile and falls back to a stumble script if the victim still stands. Frost
 * tries to freeze the victim and lets it stumble only if that fails. The scripts reach one another
 * by name, so the steps share nothing but the entities and the multiplier's address.
 */
#include <algorithm>
#include <cstdint>

#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psdamage.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psprojectile.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/Damage/ts_damagescripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/combat/ts_combatenums.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"

// Hits of arrows, bolts, thrown things and spells. A projectile of a
// character other than the player does not hurt a friendly or neutral
// bystander it was not aimed at. A victim at the end of its hit points
// dies and is pushed along the projectile's flight; one still standing
// stumbles away from the hit, lighter or heavier by the hit's multiplier.
// The stumble scripts receive the multiplier's address in their integer.

namespace
{
    // Upper limit of the push on a dying victim. With a force of 5 * damage + 2000 it is reached
    // at 600 damage; anything beyond that pushes no harder.
    constexpr float g_fProjectileKnockCap = 5000.0f;

    // Scripts are looked up by these strings. CanDoProjectileDamage, DownOrDeadByProjectile and
    // the two stumble scripts are registered at the end of this file, so a name changed here must
    // be changed there too.
    gCScriptByName const s_ProjCanDo("CanDoProjectileDamage");
    gCScriptByName const s_ProjDoDamage("DoDamage");
    gCScriptByName const s_ProjDownOrDead("DownOrDeadByProjectile");
    gCScriptByName const s_ProjStumble("DoProjectileStumble");
    gCScriptByName const s_ProjFireBallStumble("DoMagicFireBallStumble");
    gCScriptByName const s_ProjStopFrozen("StopFrozen");
    gCScriptByName const s_ProjStartFrozen("StartFrozen");
    gCScriptByName const s_ProjRagDollKill("RagDollKill");
    gCScriptByName const s_ProjRemoveNonCombatItems("RemoveNonCombatItems");
    gCScriptByName const s_ProjResumeAfterStumble("ResumeTaskAfterStumble");
    gCScriptByName const s_ProjGetAttitude("GetAttitude");

    gEAIMode ProjAIMode(Entity const & a_Entity)
    {
        return static_cast<gEAIMode>(static_cast<TSI32>(PSRoutine(a_Entity).PropertyAIMode));
    }

    // In a fight, between its attack's steps.
    bool ProjIsAttacking(Entity const & a_Entity)
    {
        // Only task positions 1 and 2 count as the middle of an attack. At position 0 or 3 the
        // character is treated like one that does not fight, even in attack mode.
        TSI32 const iPosition = PSRoutine(a_Entity).PropertyTaskPosition;
        return ProjAIMode(a_Entity) == gEAIMode_Attack && (iPosition == 1 || iPosition == 2);
    }

    // The address of the damage entity's multiplier, for the stumble
    // scripts; valid during the call that hands it over.
    std::intptr_t MultiplierAddress(float & a_fMultiplier)
    {
        // The integer only carries the pointer through the script signature. The float must be a
        // local of the caller that outlives the call, and the receiver must not keep the address.
        return reinterpret_cast<std::intptr_t>(&a_fMultiplier);
    }

    // Returns 1 if the hit may hurt, 0 if not. A projectile without a known attacker never hurts.
    std::intptr_t CanDoProjectileDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Entity const Attacker = DamageAttackerOf(Call.Self);
        if (Attacker == None)
            return 0;
        // The attitude matters only for a victim the attacker was not aiming at. A guard shooting
        // at a wolf spares a neutral farmer who steps in between, but hits that same farmer if he
        // is the current target.
        if (!Attacker.IsPlayer() && PSNpc(Attacker).GetCurrentTarget() != Call.Other)
        {
            TSI32 const iAttitude = s_ProjGetAttitude(Attacker, Call.Other, 0);
            if (iAttitude == gEAttitude_Friendly || iAttitude == gEAttitude_Neutral)
                return 0;
        }
        return 1;
    }

    // The hit's end: death with the push, else the stumble of the given
    // script with the multiplier's address.
    void ProjFinish(Entity const & a_Self, Entity const & a_Victim, TSI32 a_iForce, gCScriptByName const & a_Stumble)
    {
        // The result 1 means the victim was out of hit points and has been dealt with, so it must
        // not stumble as well. The force is used only in that case.
        if (s_ProjDownOrDead(a_Self, a_Victim, a_iForce) == 1)
            return;
        // A named local, not a temporary, because the stumble script reads the value through its
        // address.
        float fMultiplier = PSDamage(a_Self).GetDamageMultiplier();
        a_Stumble(a_Self, a_Victim, MultiplierAddress(fMultiplier));
    }

    // Arrows and bolts: the amount plus the archer's dexterity, and five
    // times his skill for a head shot, times the multiplier (at least 1).
    TSI32 ShotDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, gESkill a_enuSkill,
                     TSI32 a_iKnockBase)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (s_ProjCanDo(Call.Self, Call.Other, 0) == 0)
            return 0;
        PSDamage const Damage(Call.Self);
        Entity const   Attacker = DamageAttackerOf(Call.Self);
        PSSkills const Skills(Attacker);
        // Example: amount 40, dexterity 60 and skill 50 give 100 for a body hit and 100 + 250 =
        // 350 for a head shot. A multiplier of 0.5 makes that 175, and an arrow then pushes with 5
        // * 175 + 2000 = 2875.
        TSI32          iDamage = Damage.GetDamageAmount() + Skills.GetDexterity();
        if (PSAnimation(Call.Other).GetBoneName(Damage.GetHitBone()) == bCString("Bone_Head_Head_1"))
            iDamage += 5 * Skills.GetTotal(a_enuSkill);
        float fDamage = static_cast<float>(iDamage) * Damage.GetDamageMultiplier();
        // Written as a negated comparison so that a value that is not a number also becomes 1.
        if (!(fDamage > 1.0f))
            fDamage = 1.0f;
        TSI32 const iHit = g_TruncToI32(fDamage);
        // Done after the permission check, so a refused shot leaves a frozen victim frozen.
        s_ProjStopFrozen(Call.Other, None, 0);
        if (s_ProjDoDamage(Call.Self, Call.Other, iHit) == 0)
            return 0;
        ProjFinish(Call.Self, Call.Other, g_TruncToI32(5.0 * iHit + a_iKnockBase), s_ProjStumble);
        return 1;
    }

    std::intptr_t DoArrowDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        // The last number is the base of the push. For 100 damage an arrow pushes with 2500, a
        // bolt with its lower base of 1500 only with 2000.
        return ShotDamage(a_pUnit, a_pSelf, a_pOther, gESkill_Combat_Bow, 2000);
    }

    std::intptr_t DoBoltDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return ShotDamage(a_pUnit, a_pSelf, a_pOther, gESkill_Combat_CrossBow, 1500);
    }

    TSI32 ArgumentDamage(std::intptr_t a_iDamage)
    {
        // The script argument may be wider than 32 bits. Going through g_TruncToI32 saturates a
        // huge value instead of wrapping it around.
        return g_TruncToI32(static_cast<double>(a_iDamage));
    }

    std::intptr_t DoProjectileDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                     std::intptr_t a_iDamage)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (s_ProjCanDo(Call.Self, Call.Other, 0) == 0)
            return 0;
        // The amount is taken as given: neither skill nor multiplier changes it. The multiplier
        // only decides later how heavy the stumble is.
        TSI32 const iDamage = ArgumentDamage(a_iDamage);
        s_ProjStopFrozen(Call.Other, None, 0);
        if (s_ProjDoDamage(Call.Self, Call.Other, iDamage) == 0)
            return 0;
        ProjFinish(Call.Self, Call.Other, g_TruncToI32(5.0 * iDamage + 2000.0), s_ProjStumble);
        return 1;
    }

    std::intptr_t DoMagicMissileDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                       std::intptr_t a_iDamage)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (s_ProjCanDo(Call.Self, Call.Other, 0) == 0)
            return 0;
        // Example: an argument of 50 and a skill of 10 give 50 + 150 = 200 damage and a push of
        // 2500.
        TSI32 const iDamage =
            ArgumentDamage(a_iDamage) + 15 * PSSkills(DamageAttackerOf(Call.Self)).GetTotal(gESkill_Magic_Missile);
        s_ProjStopFrozen(Call.Other, None, 0);
        if (s_ProjDoDamage(Call.Self, Call.Other, iDamage) == 0)
            return 0;
        ProjFinish(Call.Self, Call.Other, g_TruncToI32(5.0 * iDamage + 1500.0), s_ProjStumble);
        return 1;
    }

    std::intptr_t DoMagicFireballDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t a_iDamage)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (s_ProjCanDo(Call.Self, Call.Other, 0) == 0)
            return 0;
        TSI32 iDamage = ArgumentDamage(a_iDamage);
        // The skill counts only from a multiplier of 1 upwards. With an argument of 100 and a
        // skill of 4 the hit does 200 at 1.0, but 100 at 0.9.
        if (PSDamage(Call.Self).GetDamageMultiplier() >= 1.0f)
            iDamage += 25 * PSSkills(DamageAttackerOf(Call.Self)).GetTotal(gESkill_Magic_Fireball);
        s_ProjStopFrozen(Call.Other, None, 0);
        // Started before the damage is dealt, so the victim shows the flames even if DoDamage then
        // refuses the hit. The script also returns 1 in that case.
        Call.Other.StartRuntimeEffect(bCString("eff_projectile_fireball_damage_01"));
        if (s_ProjDoDamage(Call.Self, Call.Other, iDamage) == 1)
            ProjFinish(Call.Self, Call.Other, g_TruncToI32(5.0 * iDamage + 3000.0), s_ProjFireBallStumble);
        return 1;
    }

    std::intptr_t DoMagicFrostDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                     std::intptr_t a_iDamage)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (s_ProjCanDo(Call.Self, Call.Other, 0) == 0)
            return 0;
        Entity const Attacker    = DamageAttackerOf(Call.Self);
        TSI32        iFrost      = PSSkills(Attacker).GetTotal(gESkill_Magic_Frost);
        TSI32 const  iProtection = PSSkills(Call.Other).GetProtIce();
        // A negative ice protection ends the hit here, before any damage or freezing.
        if (iProtection < 0)
            return 0;
        if (s_ProjDoDamage(Call.Self, Call.Other, ArgumentDamage(a_iDamage) + 15 * iFrost) == 0)
            return 0;
        // From here on iFrost is the strength of the freezing, no longer the skill. Skill 10
        // against protection 50 gives 10 + 3 - 5 = 8, and StartFrozen receives 24. The division
        // drops the remainder, so protection 19 takes off only 1.
        iFrost = iFrost + 3 - iProtection / 10;
        // At zero or less StartFrozen is not even called. Skill 2 against protection 50 gives 0,
        // so that victim shows the hit effect and stumbles instead.
        if (iFrost <= 0 || s_ProjStartFrozen(Call.Other, Attacker, 3 * iFrost) != 1)
        {
            EffectSystem::StartEffect(bCString("eff_hit_frozenprojectile_level"), Call.Self.GetPose());
            // The effect on the victim itself needs a valid template as its creator; a victim
            // without an instance yields a null one and is skipped.
            if (Template(Call.Other.GetInstance() ? Call.Other.GetInstance()->GetCreator() : nullptr).IsValid())
                Call.Other.StartRuntimeEffect(bCString("eff_hit_frozenprojectile_object"));
            float fMultiplier = PSDamage(Call.Self).GetDamageMultiplier();
            s_ProjStumble(Call.Self, Call.Other, MultiplierAddress(fMultiplier));
        }
        return 1;
    }

    std::intptr_t DownOrDeadByProjectile(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t a_iForce)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (PSSkills(Call.Other).GetHitPoints() >= 1)
            return 0;
        s_ProjRagDollKill(DamageAttackerOf(Call.Self), Call.Other, 0);
        // The push follows the Z axis of the projectile's pose, not its velocity, so one that has
        // already stopped in the body still pushes the right way.
        float const    fStrength = std::min(static_cast<float>(ArgumentDamage(a_iForce)), g_fProjectileKnockCap);
        bCMatrix const matPose   = Call.Self.GetPose();
        PSAnimation(Call.Other).AddForceAtPos(matPose.GetZAxis() * fStrength, Call.Self.GetPosition());
        DamageStartRagDollDead(Call.Other);
        return 1;
    }

    // The multiplier a stumble script was handed; 1 for no address.
    float StumbleMultiplier(std::intptr_t a_iAddress)
    {
        // Any value other than 0 is read as a pointer to a float, so callers must pass 0 or a live
        // address, never a plain number.
        return a_iAddress ? *reinterpret_cast<float const *>(a_iAddress) : 1.0f;
    }

    std::intptr_t ProjectileStumble(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                    std::intptr_t a_iAddress, bool a_bFireBall)
    {
        gSScriptCall   Call(a_pUnit, a_pSelf, a_pOther);
        Entity const   Victim   = Call.Other;
        Entity const   Attacker = DamageAttackerOf(Call.Self);
        PSCombatSystem Combat(Victim);
        // A stumble in progress is not restarted, and the hurt cry and the reaction are skipped
        // with it. The hit still counts as handled.
        if (Combat.IsStumbling())
            return 1;
        // If no spoken line was started, the hurt sound of the victim's species is used, its name
        // built from the species' effect name.
        if (!SaySVMLimitedSlot2(Victim, None, bCString("Hurt"), 5))
            Victim.StartRuntimeEffect(bCString("eff_creature_") + bCString(PSNpc(Victim).PropertyEffectSpecies) +
                                      bCString("_hurt_01"));
        s_ProjRemoveNonCombatItems(Victim, None, 0);
        PSRoutine Routine(Victim);
        // The player and a character in mid-attack only have their combat move stopped; everyone
        // else is stopped fully and is sent back to the task at the end.
        if (Victim.IsPlayer() || ProjIsAttacking(Victim))
            Routine.StopAICombatMove();
        else
            Routine.AIFullStop();
        PSProjectile const Projectile(Call.Self);
        // An arrow throws the victim along its own flight. A fireball pushes away from its centre,
        // as does a hit whose self is no valid projectile.
        bCVector           vecDirection = !a_bFireBall && Projectile.IsValid() ? Projectile.GetVelocity()
                                                                               : Victim.GetPosition() - Call.Self.GetPosition();
        // Height is removed before normalising, so a shot from above still gives a level
        // direction.
        vecDirection.SetY(0.0f);
        vecDirection.Normalize();
        float const  fMultiplier = StumbleMultiplier(a_iAddress);
        // The fireball has lower limits: a multiplier of 0.5 is a normal stumble for it, but a
        // light one for an arrow. Values exactly on a limit stay normal. Without an address the
        // multiplier is 1, which is normal for an arrow and heavy for a fireball.
        float const  fLight      = a_bFireBall ? 0.3f : 1.0f;
        float const  fHeavy      = a_bFireBall ? 0.6f : 1.5f;
        gECombatMove enuMove     = gECombatMove_StumbleOverlay;
        if (fMultiplier < fLight)
            enuMove = gECombatMove_StumbleOverlayLight;
        else if (fMultiplier > fHeavy)
            enuMove = gECombatMove_StumbleOverlayHeavy;
        Combat.StartStumble(enuMove, vecDirection);
        if (!Victim.IsPlayer())
        {
            // The stumble is started first, then the victim answers: an attacker reacts to the
            // damage at once, others take up their task again. The player gets neither.
            if (ProjIsAttacking(Victim))
                gSAIReaction::GetCurrent().TryStart(Victim, Attacker, bCString("AssessDamage"));
            else
                s_ProjResumeAfterStumble(Victim, Attacker, 0);
        }
        return 1;
    }

    std::intptr_t DoProjectileStumble(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                      std::intptr_t a_iAddress)
    {
        return ProjectileStumble(a_pUnit, a_pSelf, a_pOther, a_iAddress, false);
    }

    std::intptr_t DoMagicFireBallStumble(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t a_iAddress)
    {
        return ProjectileStumble(a_pUnit, a_pSelf, a_pOther, a_iAddress, true);
    }

    // These objects register the scripts when they are constructed at load time. The strings are
    // the names other scripts call, so they must stay in step with the lookups at the top.
    gCScriptRegistration const s_RegCanDoProjectileDamage("CanDoProjectileDamage", &CanDoProjectileDamage, __FILE__);
    gCScriptRegistration const s_RegDoArrowDamage("DoArrowDamage", &DoArrowDamage, __FILE__);
    gCScriptRegistration const s_RegDoBoltDamage("DoBoltDamage", &DoBoltDamage, __FILE__);
    gCScriptRegistration const s_RegDoProjectileDamage("DoProjectileDamage", &DoProjectileDamage, __FILE__);
    gCScriptRegistration const s_RegDoMagicMissileDamage("DoMagicMissileDamage", &DoMagicMissileDamage, __FILE__);
    gCScriptRegistration const s_RegDoMagicFireballDamage("DoMagicFireballDamage", &DoMagicFireballDamage, __FILE__);
    gCScriptRegistration const s_RegDoMagicFrostDamage("DoMagicFrostDamage", &DoMagicFrostDamage, __FILE__);
    gCScriptRegistration const s_RegDownOrDeadByProjectile("DownOrDeadByProjectile", &DownOrDeadByProjectile, __FILE__);
    gCScriptRegistration const s_RegDoProjectileStumble("DoProjectileStumble", &DoProjectileStumble, __FILE__);
    gCScriptRegistration const s_RegDoMagicFireBallStumble("DoMagicFireBallStumble", &DoMagicFireBallStumble, __FILE__);
} // namespace
