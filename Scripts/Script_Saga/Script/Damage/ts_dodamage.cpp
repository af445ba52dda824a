/*
 * Turns a hit into lost hit points for its victim. In the script functions here Self is the damage
 * entity, whose component gives the type, multiplier and attacker, and Other is the victim.
 * DoInfernoDamage calls DoDamage, which asks CanDoDamage, and then DownOrDeadByInferno, which has
 * to come second because it reads the hit points left over. These calls go through script names,
 * so the strings in the handles and in the registrations at the end have to agree.
 */
#include <algorithm>
#include <cstdint>

#include "Scripts/Script/ts_psdamage.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/Damage/ts_damagescripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "engine/core/ts_configadmin.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"

// The harm every hit does: whether the victim can be hurt at all, the
// amount after protection with a floor of ten times the hit's multiplier
// and never below nothing (a hit does not heal), the difficulty's factor
// for the player and the halving for companions, and the attacker
// remembered by the victim. A burning victim at the end
// of its hit points dies as a rag-doll.

char const * const g_pcDamageDifficultyKey = "/Game/Difficulty";

int g_GetDamageDifficulty()
{
    int iDifficulty = 1;
    eCConfigAdmin::GetInstance().GetValue<int>(bCString(g_pcDamageDifficultyKey), iDifficulty, 1);
    return iDifficulty;
}

void g_AssureDamageDifficulty()
{
    eCConfigAdmin & Config      = eCConfigAdmin::GetInstance();
    int             iDifficulty = 1;
    // The return value decides here, not the number read, so a difficulty that is already stored
    // stays as it is.
    if (!Config.GetValue<int>(bCString(g_pcDamageDifficultyKey), iDifficulty, 1))
        Config.SetValue<int>(eECfgLayer_Global, bCString(g_pcDamageDifficultyKey), 1);
}

float g_GetDamageDifficultyFactor(int a_iDifficulty)
{
    // Any value other than 0 and 2 counts as normal, so a configured 7 gives 1.0.
    switch (a_iDifficulty)
    {
    case 0:
        return 0.5f;
    case 2:
        return 1.5f;
    default:
        return 1.0f;
    }
}

Entity DamageAttackerOf(Entity const & a_DamageEntity)
{
    return PSDamage(a_DamageEntity).GetAgressor();
}

void DamageStartRagDollDead(Entity const & a_Victim)
{
    // Dead is among the modes CanDoDamage refuses, so a victim in it takes no further hits through
    // DoDamage.
    StartAIState(a_Victim, None, gEAIMode_Dead, bCString("ZS_RagDollDead"));
}

namespace
{
    gCScriptByName const s_DamageCanDoDamage("CanDoDamage");
    gCScriptByName const s_DamageDoDamage("DoDamage");
    gCScriptByName const s_DamageDownOrDeadByInferno("DownOrDeadByInferno");
    gCScriptByName const s_DamageInterrupt("Interrupt");
    gCScriptByName const s_DamageRagDollKill("RagDollKill");

    // Out-of-range damage (a huge argument, a NaN multiplier's indefinite
    // value) saturates instead of overflowing.
    TSI32 SaturateToI32(TSI64 a_iValue)
    {
        // The lower bound is -INT32_MAX and not INT32_MIN, because negating INT32_MIN would
        // overflow and DoDamage negates the loss at its end.
        return static_cast<TSI32>(std::clamp<TSI64>(a_iValue, -INT32_MAX, INT32_MAX));
    }

    gEAIMode DamageAIMode(Entity const & a_Entity)
    {
        return static_cast<gEAIMode>(static_cast<TSI32>(PSRoutine(a_Entity).PropertyAIMode));
    }

    std::intptr_t CanDoDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Entity const Victim   = Call.Other;
        Entity const Attacker = DamageAttackerOf(Call.Self);
        if (!PSSkills(Victim).IsValid())
            return 0;
        if (static_cast<gESpecies>(static_cast<TSI32>(PSNpc(Victim).PropertySpecies)) == gESpecies_Ghost)
            return 0;
        // The player and the party spare each other in both directions, this check for the
        // player's hits and the next for a member's. Neither covers one member hitting another.
        if (Attacker.IsPlayer() && g_AIIsInPlayerParty(Victim, None) == 1)
            return 0;
        // A hit on the player may have no attacker, so None is ruled out before the party is
        // asked.
        if (Victim.IsPlayer() && Attacker != None && g_AIIsInPlayerParty(Attacker, None) == 1)
            return 0;
        // A victim in one of these modes can't be hurt, which also keeps one lying unconscious or
        // dead from being struck again.
        switch (DamageAIMode(Victim))
        {
        case gEAIMode_None:
        case gEAIMode_Sender:
        case gEAIMode_Talk:
        case gEAIMode_Down:
        case gEAIMode_Dead:
            return 0;
        default:
            return 1;
        }
    }

    std::intptr_t DoDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iDamage)
    {
        gSScriptCall   Call(a_pUnit, a_pSelf, a_pOther);
        Entity const   Victim = Call.Other;
        PSDamage const Damage(Call.Self);
        PSSkills       Skills(Victim);
        int const      iProtection = Skills.GetProtection(Damage.GetDamageType());
        TSI32          iDamage     = SaturateToI32(a_iDamage);
        // The subtraction is done in 64 bits and then saturated, so a huge amount with a negative
        // protection can't wrap around.
        if (Damage.IsValid())
            iDamage = SaturateToI32(static_cast<TSI64>(iDamage) - iProtection);
        if (s_DamageCanDoDamage(Call.Self, Victim, 0) == 0)
            return 0;
        // A hit never does less than ten times its multiplier.
        TSI32 const iFloor = SaturateToI32(g_TruncToI32(Damage.GetDamageMultiplier() * 10.0f));
        // With a multiplier of 1.0 the floor is 10: a hit of 80 against a protection of 60 stays
        // at 20, while one against 75 leaves 5 and is raised to 10.
        if (iDamage < iFloor)
            iDamage = iFloor;
        // Nor does it ever heal: where the protection exceeds the hit and
        // the multiplier leaves no floor (a blow or a blast below a tenth
        // of its force), or where the amount itself is below nothing, the
        // victim loses nothing instead of gaining the difference.
        if (iDamage < 0)
            iDamage = 0;
        bool const bImmortal =
            static_cast<gEDamageCalculationType>(static_cast<TSI32>(PSNpc(Victim).PropertyDamageCalculationType)) ==
            gEDamageCalculationType_Immortal;
        // This has to follow the floor, which would otherwise give the hit its minimum back. A
        // negative protection means full immunity here, not extra harm.
        if (iProtection < 0 || bImmortal || (Victim.IsPlayer() && Entity::IsCheatGodEnabled()))
            iDamage = 0;
        TSI32 iLoss = iDamage;
        if (Victim.IsPlayer())
        {
            // The overlay compares the amount before the difficulty's factor with the hit points
            // before the loss: at 100 points a hit of 26 shows it and one of 25 does not.
            if (iDamage > Skills.GetHitPoints() / 4)
                EffectSystem::StartImageEffect(bCString("OverlayHit"), 0.5f, 0.1f, 0.4f);
            // An amount of 20 costs the player 10 on easy, 20 on normal and 30 on hard.
            iLoss = SaturateToI32(
                g_TruncToI32(static_cast<float>(iDamage) * g_GetDamageDifficultyFactor(g_GetDamageDifficulty())));
        }
        else
        {
            bool const bGuide =
                static_cast<gEPartyMemberType>(static_cast<TSI32>(PSParty(Victim).PropertyPartyMemberType)) ==
                gEPartyMemberType_PlayerGuide;
            // A guide gets the halving even while outside the party. The division drops the
            // remainder, so 15 becomes 7.
            if (g_AIIsInPlayerParty(Victim, None) == 1 || bGuide)
                iLoss = iDamage / 2;
        }
        Entity const Attacker = DamageAttackerOf(Call.Self);
        if (Attacker != None)
        {
            PSNpc Npc(Victim);
            // The current attacker moves to last before it is overwritten. Hits by A and then B
            // leave A as last and B as current, and a second hit by B puts B in both. A hit
            // without an attacker changes neither.
            Npc.PropertyLastAttackerEntity    = static_cast<eCEntityProxy>(Npc.PropertyCurrentAttackerEntity);
            Npc.PropertyCurrentAttackerEntity = eCEntityProxy(Attacker.GetInstance());
        }
        Skills.SetHitPoints(-iLoss, gESkillModifier_AddValue);
        // The 1 says that the hit was accepted, not that points were lost: an immortal victim gets
        // it too, and the caller goes on to its reaction.
        return 1;
    }

    std::intptr_t DoToucheDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // The hit goes to the damage component's own DoDamage with the victim first, not directly
        // to the script of that name above. The result is 1 whatever comes of it.
        PSDamage(Call.Self).DoDamage(Call.Other, Call.Self);
        return 1;
    }

    std::intptr_t DownOrDeadByInferno(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // Hit points are whole numbers, so the end is reached at 0 or below.
        if (PSSkills(Call.Other).GetHitPoints() >= 1)
            return 0;
        s_DamageRagDollKill(DamageAttackerOf(Call.Self), Call.Other, 0);
        DamageStartRagDollDead(Call.Other);
        return 1;
    }

    std::intptr_t DoInfernoDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                  std::intptr_t a_iDamage)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // A refused hit ends here, with neither death nor stumbling.
        if (s_DamageDoDamage(Call.Self, Call.Other, a_iDamage) != 1)
            return 0;
        if (s_DamageDownOrDeadByInferno(Call.Self, Call.Other, a_iDamage) != 1)
        {
            // Only a survivor is interrupted and sent stumbling, since a dead victim already has
            // its rag-doll state, which this would replace.
            s_DamageInterrupt(Call.Other, None, 0);
            PSRoutine(Call.Other).AISetState(bCString("ZS_Stumble_Burn"));
        }
        return 1;
    }

    gCScriptRegistration const s_RegCanDoDamage("CanDoDamage", &CanDoDamage, __FILE__);
    gCScriptRegistration const s_RegDoDamage("DoDamage", &DoDamage, __FILE__);
    gCScriptRegistration const s_RegDoToucheDamage("DoToucheDamage", &DoToucheDamage, __FILE__);
    gCScriptRegistration const s_RegDownOrDeadByInferno("DownOrDeadByInferno", &DownOrDeadByInferno, __FILE__);
    gCScriptRegistration const s_RegDoInfernoDamage("DoInfernoDamage", &DoInfernoDamage, __FILE__);
} // namespace
