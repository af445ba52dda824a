/*
 * Carries a melee hit from the weapon's script to the victim's reaction. The sword, axe, staff and
 * fist scripts share one routine that works out the amount and passes it to DoMeleeDamage if
 * CanDoMeleeDamage agrees. DoMeleeDamage takes the hit points through the general DoDamage script,
 * then asks DownOrDeadByMeleeWeapon whether the victim is finished and calls DoMeleeStumble if
 * not. That order matters, because the second step reads the hit points the first has left. Self
 * is the damage entity and Other the victim along the whole chain.
 */
#include <algorithm>
#include <cstdint>

#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psdamage.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/Damage/ts_damagescripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"

// Melee hits: a weapon of a character other than the player hurts only
// the one it fights. The weapon's amount grows by the attacker's strength
// (and the berserker's rage); a victim at the end of its hit points falls
// unconscious in a fight between people and dies as a thrown rag-doll
// where a monster takes part; one still standing stumbles.

namespace
{
    constexpr int   g_iMeleeBerserkerBonus = 50;
    constexpr int   g_iMeleeBerserkerSlot  = 8;
    // The cap limits the part of the push that grows with damage, and the base is added
    // afterwards, so the strongest push is 5000.
    constexpr float g_fMeleeKnockCap       = 2500.0f;
    constexpr float g_fMeleeKnockBase      = 2500.0f;
    constexpr float g_fMeleePushHeight     = 150.0f;

    gCScriptByName const s_MeleeCanDoMeleeDamage("CanDoMeleeDamage");
    gCScriptByName const s_MeleeDoMeleeDamage("DoMeleeDamage");
    gCScriptByName const s_MeleeDoDamage("DoDamage");
    gCScriptByName const s_MeleeDownOrDead("DownOrDeadByMeleeWeapon");
    gCScriptByName const s_MeleeStumble("DoMeleeStumble");
    gCScriptByName const s_MeleeStopFrozen("StopFrozen");
    gCScriptByName const s_MeleeInterrupt("Interrupt");
    gCScriptByName const s_MeleeRagDollKill("RagDollKill");
    gCScriptByName const s_MeleeRemoveNonCombatItems("RemoveNonCombatItems");

    bool IsMonster(Entity const & a_Entity)
    {
        // What counts as a monster is the damage calculation type, not the species.
        return static_cast<gEDamageCalculationType>(static_cast<TSI32>(
                   PSNpc(a_Entity).PropertyDamageCalculationType)) == gEDamageCalculationType_Monster;
    }

    std::intptr_t CanDoMeleeDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Entity const Attacker = DamageAttackerOf(Call.Self);
        if (Attacker == None)
            return 0;
        // A swing that passes through a bystander does nothing, as only the attacker's current
        // target counts. The player has no such limit and can hit whatever the weapon meets.
        if (!Attacker.IsPlayer() && PSNpc(Attacker).GetCurrentTarget() != Call.Other)
            return 0;
        return 1;
    }

    // The weapons' one routine; the special monster's hit is its amount
    // alone.
    TSI32 MeleeWeaponDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, bool a_bMonster)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // The check comes before DoMeleeDamage, so a refused swing doesn't even end a victim's
        // freeze.
        if (s_MeleeCanDoMeleeDamage(Call.Self, Call.Other, 0) == 0)
            return 0;
        PSDamage const Damage(Call.Self);
        int            iDamage = Damage.GetDamageAmount();
        if (!a_bMonster)
        {
            Entity const Attacker = DamageAttackerOf(Call.Self);
            PSNpc const  Npc(Attacker);
            // Slot 8 must have time left and also hold this effect by name; a different effect in
            // the slot adds nothing.
            if (Npc.GetStatusEffectDuration(g_iMeleeBerserkerSlot) > 0 &&
                Npc.GetStatusEffectName(g_iMeleeBerserkerSlot) == bCString("Berserker"))
                iDamage += g_iMeleeBerserkerBonus;
            iDamage += PSSkills(Attacker).GetStrength();
        }
        // The multiplier scales the whole sum, not just the weapon's share: a weapon of 40 with
        // strength 60 and the rage's 50 makes 150, and a multiplier of 0.5 turns that into 75.
        // DoDamage later uses the same multiplier again for its floor.
        TSI32 const iHit = g_TruncToI32(Damage.GetDamageMultiplier() * static_cast<float>(iDamage));
        return s_MeleeDoMeleeDamage(Call.Self, Call.Other, iHit);
    }

    std::intptr_t DoWeaponDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        // The swing's own argument is ignored; the amount comes from the damage entity and the
        // attacker.
        return MeleeWeaponDamage(a_pUnit, a_pSelf, a_pOther, false);
    }

    std::intptr_t DoSpecialMonsterDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t)
    {
        return MeleeWeaponDamage(a_pUnit, a_pSelf, a_pOther, true);
    }

    std::intptr_t DoMeleeDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                std::intptr_t a_iDamage)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // The freeze ends before the harm is tried, so it is gone even when DoDamage refuses the
        // hit.
        s_MeleeStopFrozen(Call.Other, None, 0);
        if (s_MeleeDoDamage(Call.Self, Call.Other, a_iDamage) != 1)
            return 0;
        // A result of 1 means the victim has been put into its down or dead state, and a stumble
        // after that would replace the state.
        if (s_MeleeDownOrDead(Call.Self, Call.Other, a_iDamage) != 1)
            s_MeleeStumble(Call.Self, Call.Other, 0);
        return 1;
    }

    std::intptr_t DownOrDeadByMeleeWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                          std::intptr_t a_iDamage)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Entity const Victim = Call.Other;
        if (PSSkills(Victim).GetHitPoints() >= 1)
            return 0;
        Entity const Attacker = DamageAttackerOf(Call.Self);
        // One monster on either side is enough for death; the unconscious state needs both to be
        // something else.
        if (IsMonster(Attacker) || IsMonster(Victim))
        {
            s_MeleeRagDollKill(Attacker, Victim, 0);
            // The body flies from the attacker away past the weapon; when
            // both stand at one point the push has no direction and none.
            bCVector const vecPoint     = Call.Self.GetPosition() + bCVector(0.0f, g_fMeleePushHeight, 0.0f);
            // The direction runs from the attacker to a point 150 above the weapon, so the push is
            // tilted upwards. Normalizing leaves the strength below as the only measure of its
            // force.
            bCVector       vecDirection = vecPoint - Attacker.GetPosition();
            vecDirection.Normalize();
            float const fDamage   = static_cast<float>(g_TruncToI32(static_cast<double>(a_iDamage)));
            // The amount is the hit before protection and difficulty, since DoDamage changes only
            // its own copy. A hit of 30 gives 300 + 2500 = 2800, and from 250 upwards the result
            // stays at 5000.
            float const fStrength = std::min(10.0f * fDamage, g_fMeleeKnockCap) + g_fMeleeKnockBase;
            PSAnimation(Victim).AddForceAtPos(vecDirection * fStrength, vecPoint);
            DamageStartRagDollDead(Victim);
        }
        else
        {
            s_MeleeInterrupt(Victim, None, 0);
            // The mode Down makes CanDoDamage refuse later hits, so a victim lying unconscious
            // can't be beaten to death by this chain.
            StartAIState(Victim, None, gEAIMode_Down, bCString("ZS_Unconscious"));
        }
        return 1;
    }

    std::intptr_t DoMeleeStumble(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Entity const Victim = Call.Other;
        // The hurt effect stands in when no voice line is said. Its name is built from the
        // victim's effect species, so a value of Abc asks for eff_creature_Abc_hurt_01, and a new
        // species needs an effect named to match.
        if (!SaySVMLimitedSlot2(Victim, None, bCString("Hurt"), 5))
            Victim.StartRuntimeEffect(bCString("eff_creature_") + bCString(PSNpc(Victim).PropertyEffectSpecies) +
                                      bCString("_hurt_01"));
        // The player's stumble goes through the combat system, which is given the attacker, after
        // items and combat movement are dealt with. Other victims get a routine state instead,
        // once their current action is interrupted.
        if (Victim.IsPlayer())
        {
            s_MeleeRemoveNonCombatItems(Victim, None, 0);
            PSRoutine(Victim).StopAICombatMove();
            PSCombatSystem(Victim).StartStumble(DamageAttackerOf(Call.Self));
        }
        else
        {
            s_MeleeInterrupt(Victim, None, 0);
            PSRoutine(Victim).AISetState(bCString("ZS_Stumble"));
        }
        return 1;
    }

    gCScriptRegistration const s_RegCanDoMeleeDamage("CanDoMeleeDamage", &CanDoMeleeDamage, __FILE__);
    // Four weapon names lead to the same function, so a change to DoWeaponDamage reaches them all.
    // A weapon that needs its own rule needs its own function here.
    gCScriptRegistration const s_RegDoSwordDamage("DoSwordDamage", &DoWeaponDamage, __FILE__);
    gCScriptRegistration const s_RegDoAxeDamage("DoAxeDamage", &DoWeaponDamage, __FILE__);
    gCScriptRegistration const s_RegDoStaffDamage("DoStaffDamage", &DoWeaponDamage, __FILE__);
    gCScriptRegistration const s_RegDoFistDamage("DoFistDamage", &DoWeaponDamage, __FILE__);
    gCScriptRegistration const s_RegDoSpecialMonsterDamage("DoSpecialMonsterDamage", &DoSpecialMonsterDamage, __FILE__);
    // DoMeleeDamage and the two steps after it are reached by these names from the handles above,
    // so renaming one means changing both strings.
    gCScriptRegistration const s_RegDoMeleeDamage("DoMeleeDamage", &DoMeleeDamage, __FILE__);
    gCScriptRegistration const s_RegDownOrDeadByMeleeWeapon("DownOrDeadByMeleeWeapon", &DownOrDeadByMeleeWeapon,
                                                            __FILE__);
    gCScriptRegistration const s_RegDoMeleeStumble("DoMeleeStumble", &DoMeleeStumble, __FILE__);
} // namespace
