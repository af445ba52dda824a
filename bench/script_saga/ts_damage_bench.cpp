// The damage every hit goes through.
//
// BM_ScriptSaga_DoDamageByName: one "DoDamage" per iteration through the
// script admin, a weapon (damage component: edge, multiplier 1) hitting a
// character (routine, NPC and skills components) for 40 against its
// protection of 5, the hit points set back before each hit: the victim's
// protection, "CanDoDamage" by name (skills, species, the party asked by
// name, the AI mode), the floor, the loss and the attacker bookkeeping.
// Baseline: the same reads and the hit-point change done directly on the
// components.

#include <benchmark/benchmark.h>

#include <vector>

#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "bench/game/ts_benchgameenv.h"
#include "bench/script_saga/ts_benchscriptentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/combat/ts_damage_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptregistry.h"

namespace
{
    // Times one weapon hit on a character, first through the script found by name and then as
    // direct calls on the same components. Both benchmarks share one lazily built setup holding
    // the attacker, the weapon and the victim, and both put the hit points back to 500 before each
    // hit. This function stands in for the party script and answers 0, so the victim counts as
    // outside the player's party. The script benchmark checks its result once before timing; the
    // direct one spells out the arithmetic.
    std::intptr_t Damage_NotInParty(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 0;
    }

    struct SDamageSetup
    {
        SDamageSetup()
        {
            g_BenchGameEnvironment();
            if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
                pScene->GetAccessToEntityAdmin().EnableProcessing(TSTrue);
            pAdmin = gCScriptAdmin::GetInstance();
            if (!pAdmin)
                pAdmin = new gCScriptAdmin;
            gSScriptRegistryEntry Entry;
            Entry.m_strName     = "IsInPlayerParty";
            // The cast hides the function's real type from the compiler, so its parameters have to
            // be kept in step with the way scripts are called.
            Entry.m_pfnFunction = reinterpret_cast<gFScriptRegistryFunction>(&Damage_NotInParty);
            Registry.m_arrScripts.Add(Entry);
            pAdmin->RegisterScriptDLL(StubDLL, Registry);
            pAdmin->RegisterScriptDLL(SagaDLL, *ScriptInit());

            pAttacker = g_BenchScriptEntity(arrEntities, bCString("Damage_Attacker"), bCVector(0.0f));
            pWeapon   = g_BenchScriptEntity(arrEntities, bCString("Damage_Weapon"), bCVector(0.0f));
            pDamage   = new gCDamage_PS;
            pWeapon->AddPropertySet(pDamage);
            pDamage->ReleaseReference();
            pDamage->SetDamageType(bTPropertyContainer<gEDamageType>(gEDamageType_Edge));
            pDamage->SetDamageMultiplier(1.0f);
            // The hit names just the weapon and the victim; the attacker is reached through this
            // link, which the baseline reads when it records who struck.
            pDamage->SetAgressor(eCEntityProxy(pAttacker));

            pVictim       = g_BenchScriptEntity(arrEntities, bCString("Damage_Victim"), bCVector(0.0f, 0.0f, 100.0f));
            auto * pRoute = new gCScriptRoutine_PS;
            // Any mode but Dead lets the hit count: in the baseline, gEAIMode_Dead would turn the
            // damage into 0.
            pRoute->SetAIMode(gEAIMode_Attack);
            pVictim->AddPropertySet(pRoute);
            pRoute->ReleaseReference();
            pNpc = new gCNPC_PS;
            pVictim->AddPropertySet(pNpc);
            pNpc->ReleaseReference();
            pSkills = new gCSkills_PS;
            pVictim->AddPropertySet(pSkills);
            pSkills->ReleaseReference();
            // Comes after the skills set has joined the victim, since the wrapper works on the
            // entity's skills. The edge protection of 5 matches the weapon's damage type and turns
            // a hit of 40 into 35.
            PSSkills Skills{Entity(pVictim)};
            Skills.Modify(gESkill_Stat_HP, 1000, gESkillModifier_SetToValue);
            Skills.Modify(gESkill_Prot_Edge, 5, gESkillModifier_SetToValue);
        }

        gCScriptAdmin *                pAdmin = nullptr;
        gSScriptRegistry               Registry{};
        gSScriptDLL                    StubDLL;
        gSScriptDLL                    SagaDLL;
        std::vector<eCDynamicEntity *> arrEntities;
        eCDynamicEntity *              pAttacker = nullptr;
        eCDynamicEntity *              pWeapon   = nullptr;
        eCDynamicEntity *              pVictim   = nullptr;
        // These three pointers own nothing: the setup released its references, and the entities
        // keep the components alive.
        gCDamage_PS *                  pDamage   = nullptr;
        gCNPC_PS *                     pNpc      = nullptr;
        gCSkills_PS *                  pSkills   = nullptr;
    };

    SDamageSetup & DamageSetup()
    {
        static SDamageSetup * s_pSetup = new SDamageSetup;
        return *s_pSetup;
    }

    void BM_ScriptSaga_DoDamageByName(benchmark::State & a_State)
    {
        SDamageSetup &            Setup = DamageSetup();
        PSSkills                  Skills{Entity(Setup.pVictim)};
        eCScriptProxyScript const Script(bCString("DoDamage"));
        Skills.Modify(gESkill_Atrib_HP, 500, gESkillModifier_SetToValue);
        // 500 - (40 - 5) = 465. A different result, or a return value other than 1, skips the
        // benchmark before anything is timed.
        if (Script.CallScript(Setup.pWeapon, Setup.pVictim, 40) != 1 || Skills.GetHitPoints() != 465)
            a_State.SkipWithError("the hit did not take 35 hit points");
        for (auto _ : a_State)
        {
            // Without the reset, hits of 35 would use up the 500 points: 14 hits leave 10, and the
            // next would no longer be the same work. The reset is timed here and in the baseline
            // alike.
            Skills.Modify(gESkill_Atrib_HP, 500, gESkillModifier_SetToValue);
            benchmark::DoNotOptimize(Script.CallScript(Setup.pWeapon, Setup.pVictim, 40));
        }
    }
    BENCHMARK(BM_ScriptSaga_DoDamageByName);

    void BM_Baseline_DirectDamage(benchmark::State & a_State)
    {
        SDamageSetup & Setup = DamageSetup();
        PSSkills       Skills{Entity(Setup.pVictim)};
        for (auto _ : a_State)
        {
            Skills.Modify(gESkill_Atrib_HP, 500, gESkillModifier_SetToValue);
            TSI32 const    iProtection = Skills.GetProtection(Setup.pDamage->GetDamageType().GetValue());
            TSI32          iDamage     = 40 - iProtection;
            // The least damage a hit does, ten times the multiplier: 1.0 gives 10. The 35 here
            // stays above it, but a protection of 35 would leave 5 and be raised to 10.
            TSI32 const    iFloor      = g_TruncToI32(Setup.pDamage->GetDamageMultiplier() * 10.0f);
            // The result of GetPropertySet is used without a null test, which relies on the setup
            // having given the victim a routine.
            gEAIMode const enuMode =
                static_cast<gCScriptRoutine_PS *>(Setup.pVictim->GetPropertySet(eEPropertySetType_ScriptRoutine))
                    ->GetAIMode()
                    .GetValue();
            if (iDamage < iFloor)
                iDamage = iFloor;
            // Has to follow the floor; the other way round, the floor would lift the 0 for a dead
            // or ghost victim back to 10.
            if (enuMode == gEAIMode_Dead || Setup.pNpc->GetSpecies().GetValue() == gESpecies_Ghost)
                iDamage = 0;
            // The current attacker moves to last before the next line overwrites it; swapped, both
            // would name the new one.
            Setup.pNpc->SetLastAttackerEntity(Setup.pNpc->GetCurrentAttackerEntity());
            Setup.pNpc->SetCurrentAttackerEntity(Setup.pDamage->GetAgressor());
            // The loss is added as a negative value, -35 here, which takes 500 to 465 as in the
            // script's check.
            Skills.SetHitPoints(-iDamage, gESkillModifier_AddValue);
            benchmark::DoNotOptimize(Skills.GetHitPoints());
        }
    }
    BENCHMARK(BM_Baseline_DirectDamage);
} // namespace
