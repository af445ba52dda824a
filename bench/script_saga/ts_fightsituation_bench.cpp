// The fight situation the player's tick asks for every frame.
//
// BM_ScriptSaga_GetFightSituation500: one "GetFightSituation" per iteration
// through the script admin, over 500 NPCs (routine and character
// components) of which every seventh attacks and every eleventh threatens
// another NPC (never the player's side), so that no early answer cuts the
// walk short: per NPC its routine's mode, and for the fighters their target
// and the party asked by name ("IsInPlayerParty", a script answering 0).
// Baseline: a plain loop over 500 records comparing their three fields.

#include <benchmark/benchmark.h>

#include <vector>

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "bedrock/math/ts_matrix.h"
#include "bench/game/ts_benchgameenv.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptregistry.h"

namespace
{
    // Size of the NPC list and of the baseline's record list, so both walks have the same length.
    // Laid out 25 to a row it fills 20 rows.
    constexpr int s_iFightNPCs = 500;

    // Registered as "IsInPlayerParty" so that the fight script finds a function under that name.
    // It ignores its arguments and answers 0, so no target counts as one of the player's party.
    std::intptr_t Fight_NotInParty(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 0;
    }

    struct SFightSetup
    {
        // The script admin and its scripts come first, then the NPCs, then their targets in a
        // second loop, because a target is looked up in arrEntities by index.
        SFightSetup()
        {
            g_BenchGameEnvironment();
            if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
                pScene->GetAccessToEntityAdmin().EnableProcessing(TSTrue);
            // An admin that already exists is reused, which keeps the scripts registered with it.
            // A new one is made only when there is none, and it is not deleted here.
            pAdmin = gCScriptAdmin::GetInstance();
            if (!pAdmin)
                pAdmin = new gCScriptAdmin;
            gSScriptRegistryEntry Entry;
            Entry.m_strName     = "IsInPlayerParty";
            // The registry holds functions of different signatures under one pointer type, hence
            // the cast. The stub's four parameters must stay those of a script call.
            Entry.m_pfnFunction = reinterpret_cast<gFScriptRegistryFunction>(&Fight_NotInParty);
            Registry.m_arrScripts.Add(Entry);
            pAdmin->RegisterScriptDLL(StubDLL, Registry);
            pAdmin->RegisterScriptDLL(SagaDLL, *ScriptInit());
            for (int i = 0; i < s_iFightNPCs; ++i)
            {
                auto * pEntity = new eCDynamicEntity;
                pEntity->Create();
                pEntity->SetName(bCString::GetFormattedString("Fighter_%03d", i));
                bCMatrix matWorld;
                matWorld.SetToRotationAxisY(0.0f);
                // NPC 26, for example, stands in column 1 of row 1, at (150, 0, 150); the last,
                // 499, at (3600, 0, 2850).
                matWorld.ModifyTranslation(
                    bCVector(static_cast<float>(i % 25) * 150.0f, 0.0f, static_cast<float>(i / 25) * 150.0f));
                pEntity->SetWorldMatrix(matWorld);
                auto * pRoutine = new gCScriptRoutine_PS;
                // The attack test comes first, so a multiple of both, such as 77, attacks. That
                // makes 72 attackers, 39 threatening and 389 in routine. NPC 0 attacks too, but
                // gets no target, since the target loop starts at 1.
                pRoutine->SetAIMode(i % 7 == 0 ? gEAIMode_Attack : i % 11 == 0 ? gEAIMode_Threaten : gEAIMode_Routine);
                pEntity->AddPropertySet(pRoutine);
                // Gives up the creator's reference once the entity has the set; from then on the
                // entity keeps it alive.
                pRoutine->ReleaseReference();
                auto * pNpc = new gCNPC_PS;
                pEntity->AddPropertySet(pNpc);
                pNpc->ReleaseReference();
                arrEntities.push_back(pEntity);
            }
            // Each fighter's target is the NPC before it.
            for (int i = 1; i < s_iFightNPCs; ++i)
                static_cast<gCNPC_PS *>(arrEntities[i]->GetPropertySet(eEPropertySetType_NPC))
                    ->SetCurrentTargetEntity(eCEntityProxy(arrEntities[i - 1]));
        }

        gCScriptAdmin *                pAdmin = nullptr;
        // The registry and both DLL records are members, not locals of the constructor, so they
        // last as long as the setup.
        gSScriptRegistry               Registry{};
        gSScriptDLL                    StubDLL;
        gSScriptDLL                    SagaDLL;
        std::vector<eCDynamicEntity *> arrEntities;
    };

    // Built on the first call and never deleted, so no destructor takes the world apart at process
    // exit.
    SFightSetup & FightSetup()
    {
        static SFightSetup * s_pSetup = new SFightSetup;
        return *s_pSetup;
    }

    void BM_ScriptSaga_GetFightSituation500(benchmark::State & a_State)
    {
        FightSetup();
        eCScriptProxyScript const Script(bCString("GetFightSituation"));
        // An untimed call checks the answer first. Anything but 0 would mean that a fighter
        // counted against the player's side and the walk may have ended early; after SkipWithError
        // the timed loop makes no pass.
        TSI32                     iAnswer = Script.CallScript(nullptr, nullptr, 0);
        if (iAnswer != 0)
            a_State.SkipWithError("the fight situation is not 0");
        for (auto _ : a_State)
        {
            iAnswer = Script.CallScript(nullptr, nullptr, 0);
            benchmark::DoNotOptimize(iAnswer);
        }
    }
    BENCHMARK(BM_ScriptSaga_GetFightSituation500);

    struct SFightRecord
    {
        int    m_iMode;
        void * m_pTarget;
        int    m_iLastFight;
    };

    void BM_Baseline_FightRecords500(benchmark::State & a_State)
    {
        std::vector<SFightRecord> arrRecords(s_iFightNPCs);
        // Modes 2, 3 and 1 fall on the same indices as attack, threaten and routine in the setup.
        // The vector has its full size beforehand, so the addresses taken as targets stay valid;
        // record 0 has none.
        for (int i = 0; i < s_iFightNPCs; ++i)
            arrRecords[i] = {i % 7 == 0 ? 2 : i % 11 == 0 ? 3 : 1, i > 0 ? &arrRecords[i - 1] : nullptr, 0};
        int    iPlayer = 0;
        void * pPlayer = &iPlayer;
        // Hides the pointer's origin from the compiler, which could otherwise work out that no
        // record targets iPlayer and drop the comparisons.
        benchmark::DoNotOptimize(pPlayer);
        for (auto _ : a_State)
        {
            int iFight = 0;
            for (SFightRecord const & Record : arrRecords)
            {
                // An attack on the player settles the answer at 100 and ends the walk. A threat
                // sets only 50 and goes on, because a later record may still raise it. With this
                // data neither happens and the walk covers the 500 records.
                if (Record.m_iMode == 2 && (Record.m_pTarget == pPlayer || Record.m_iLastFight == 1))
                {
                    iFight = 100;
                    break;
                }
                if (Record.m_iMode == 3 && Record.m_pTarget == pPlayer)
                    iFight = 50;
            }
            benchmark::DoNotOptimize(iFight);
            // Makes the compiler assume that memory has changed, so that it reads the records
            // again in the next iteration.
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK(BM_Baseline_FightRecords500);
} // namespace
