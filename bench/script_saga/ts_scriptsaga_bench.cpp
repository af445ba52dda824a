// The script library's reaction broadcast, AI command call and voice-line
// limiter.
//
// BM_AIReaction_BroadcastToNPCs200: one broadcast to 200 NPCs (navigation,
// routine and character components) of a subject, with a candidate script
// that decides nothing (the cheap case every perception call starts with):
// the per-mode count of who targets the subject, then for each NPC the
// record reset, the perception test and the candidate call by name.
// Baseline: the 200 x 200 distances between the same NPCs.
//
// BM_ScriptSaga_CallAICommand1000: 1,000 calls per iteration of an AI
// function that finishes at once, in the five steps every command call
// takes (record made, filled, CallAIFunction on the unit's stack, the
// element pushed, run through the admin and popped). Baseline: 1,000 direct
// calls of the function.
//
// BM_ScriptSaga_SaySVMLimited1000: 1,000 limited voice lines per iteration
// of a human speaker in a slot whose interval has not passed (the limiter's
// usual answer): the dialogue's end, the slot compared (the speaker's kind,
// "IsHumanoid" by name, is asked only of a slot that would take the line).
// Baseline: 1,000 array look-ups and compares.
//
// BM_ScriptSaga_AssessPlayer200: the perception tick of the player: the
// combined assessment AssessPlayer of each of the 200 NPCs toward a human
// player standing among them in a watched place (the room, looting,
// cows-head, news, weapon and sneaking candidates, each asked by name).
// Baseline: the 200 distance-and-room tests of the same handles.
//
// BM_ScriptSaga_FindNearestItem/1k·10k: the search of the nearest item two
// scripts accept (as a body's weapon is looked for) from the middle of a
// field of that many items, 100 apart on a square lattice, every 16th of
// them accepted, with the entity list kept for the frame; the nearest
// accepted lies within a few lattice steps. Baseline: the brute-force
// nearest of the same items (their handles kept in a list, one distance
// each), which any search that looks at every item pays at least.

#include <benchmark/benchmark.h>

#include <cmath>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/Player/Player_States/ts_ps_normal.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bench/game/ts_benchgameenv.h"
#include "bench/script_saga/ts_benchscriptentity.h"
#include "bench/script_saga/ts_benchvillage.h"
#include "bench/ts_benchscale.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_timer.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/navigation/propertysets/ts_anchor_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptprocessingunit.h"
#include "game/script/ts_scriptregistry.h"
#include "game/session/ts_session.h"

namespace
{
    constexpr int s_iNPCs  = 200;
    constexpr int s_iCalls = 1000;

    std::intptr_t Bench_Assess(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 0;
    }

    __attribute__((noinline)) TSBool Bench_Done(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
    {
        return TSTrue;
    }

    // The items the item tests accept (a test's second entity is the
    // candidate).
    std::unordered_set<eCEntity const *> & AcceptedItems()
    {
        static auto * const s_pAccepted = new std::unordered_set<eCEntity const *>;
        return *s_pAccepted;
    }

    std::intptr_t Bench_ItemTest(gCScriptProcessingUnit *, void *, void * a_pOther, std::intptr_t)
    {
        auto const * pItem = static_cast<Entity const *>(a_pOther);
        return pItem && AcceptedItems().count(pItem->GetInstance()) != 0 ? 1 : 0;
    }

    template <typename F> gSScriptRegistryEntry BenchEntry(char const * a_pcName, F a_pfnFunction)
    {
        gSScriptRegistryEntry Result;
        Result.m_strName     = a_pcName;
        Result.m_pfnFunction = reinterpret_cast<gFScriptRegistryFunction>(a_pfnFunction);
        return Result;
    }

    struct SSagaSetup
    {
        SSagaSetup()
        {
            g_BenchGameEnvironment();
            if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
                pScene->GetAccessToEntityAdmin().EnableProcessing(TSTrue);
            pAdmin = new gCScriptAdmin;
            Registry.m_arrScripts.Add(BenchEntry("Bench_Assess", &Bench_Assess));
            Registry.m_arrScripts.Add(BenchEntry("Bench_ItemTest", &Bench_ItemTest));
            Registry.m_arrAIFunctions.Add(BenchEntry("Bench_Done", &Bench_Done));
            pAdmin->RegisterScriptDLL(BenchDLL, Registry);
            pAdmin->RegisterScriptDLL(SagaDLL, *ScriptInit());
            for (int i = 0; i < s_iNPCs; ++i)
            {
                auto * pEntity = new eCDynamicEntity;
                pEntity->Create();
                pEntity->SetName(bCString::GetFormattedString("Npc_%03d", i));
                bCMatrix matWorld;
                matWorld.SetToRotationAxisY(0.0f);
                matWorld.ModifyTranslation(
                    bCVector(static_cast<float>(i % 20) * 150.0f, 0.0f, static_cast<float>(i / 20) * 150.0f));
                pEntity->SetWorldMatrix(matWorld);
                auto * pRoutine = new gCScriptRoutine_PS;
                pRoutine->SetAIMode(gEAIMode_Routine);
                pEntity->AddPropertySet(pRoutine);
                pRoutine->ReleaseReference();
                for (eCEntityPropertySet * pSet : {static_cast<eCEntityPropertySet *>(new gCNavigation_PS),
                                                   static_cast<eCEntityPropertySet *>(new gCNPC_PS)})
                {
                    pEntity->AddPropertySet(pSet);
                    pSet->ReleaseReference();
                }
                arrNPCs.push_back(Entity(pEntity));
                arrEntities.push_back(pEntity);
            }
            Entity::InjectPlayingTime(1000.0f);
        }

        gCScriptAdmin *                pAdmin = nullptr;
        gSScriptRegistry               Registry{};
        gSScriptDLL                    BenchDLL;
        gSScriptDLL                    SagaDLL;
        std::vector<Entity>            arrNPCs;
        std::vector<eCDynamicEntity *> arrEntities;
        gCScriptProcessingUnit         Unit;
    };

    SSagaSetup & SagaSetup()
    {
        static SSagaSetup * s_pSetup = new SSagaSetup;
        return *s_pSetup;
    }

    void BM_AIReaction_BroadcastToNPCs200(benchmark::State & a_State)
    {
        SSagaSetup &   Setup   = SagaSetup();
        Entity const   Subject = Setup.arrNPCs.front();
        bCString const strAssess("Bench_Assess");
        for (auto _ : a_State)
            benchmark::DoNotOptimize(gSAIReaction::GetCurrent().BroadcastToNPCs(Subject, strAssess));
    }
    BENCHMARK(BM_AIReaction_BroadcastToNPCs200);

    void BM_Baseline_PairDistances200(benchmark::State & a_State)
    {
        std::vector<bCVector> arrPositions;
        for (int i = 0; i < s_iNPCs; ++i)
            arrPositions.emplace_back(static_cast<float>(i % 20) * 150.0f, 0.0f, static_cast<float>(i / 20) * 150.0f);
        for (auto _ : a_State)
        {
            float fSum = 0.0f;
            for (bCVector const & vecA : arrPositions)
                for (bCVector const & vecB : arrPositions)
                    fSum += std::sqrt((vecB - vecA).GetSquareMagnitude());
            benchmark::DoNotOptimize(fSum);
        }
    }
    BENCHMARK(BM_Baseline_PairDistances200);

    void BM_ScriptSaga_CallAICommand1000(benchmark::State & a_State)
    {
        SSagaSetup &      Setup = SagaSetup();
        gCAICommand const Command("Bench_Done");
        eCEntity *        pSelf = Setup.arrEntities.front();
        for (auto _ : a_State)
            for (int i = 0; i < s_iCalls; ++i)
            {
                auto * pRecord = new (std::nothrow) gSAIScriptArgs(pSelf, nullptr);
                benchmark::DoNotOptimize(Command(Setup.Unit.GetStack(), &Setup.Unit, pRecord));
            }
    }
    BENCHMARK(BM_ScriptSaga_CallAICommand1000);

    void BM_Baseline_DirectAIFunction1000(benchmark::State & a_State)
    {
        SSagaSetup & Setup = SagaSetup();
        for (auto _ : a_State)
            for (int i = 0; i < s_iCalls; ++i)
                benchmark::DoNotOptimize(Bench_Done(Setup.Unit.GetStack(), &Setup.Unit));
    }
    BENCHMARK(BM_Baseline_DirectAIFunction1000);

    void BM_ScriptSaga_SaySVMLimited1000(benchmark::State & a_State)
    {
        SSagaSetup &   Setup   = SagaSetup();
        Entity const   Speaker = Setup.arrNPCs[1];
        Entity const   Other   = Setup.arrNPCs[2];
        bCString const strLine("Greet");
        // A human speaker, whose first line fills the slot: a speaker of no
        // humanoid kind never fills it, and every call would be refused by
        // its kind instead of by the slot.
        PSNpc           Npc(Speaker);
        gESpecies const enuKept = Npc.PropertySpecies;
        Npc.PropertySpecies     = gESpecies_Human;
        ResetVoiceLineMemory();
        SaySVMLimitedSlot1Single(Speaker, Other, strLine);
        for (auto _ : a_State)
            for (int i = 0; i < s_iCalls; ++i)
                benchmark::DoNotOptimize(SaySVMLimitedSlot1Single(Speaker, Other, strLine));
        Npc.PropertySpecies = enuKept;
        ResetVoiceLineMemory();
    }
    BENCHMARK(BM_ScriptSaga_SaySVMLimited1000);

    struct SBaselineSlot
    {
        int   m_iPriority = 0;
        float m_fTime     = 0.0f;
    };

    void BM_Baseline_SlotCompare1000(benchmark::State & a_State)
    {
        SBaselineSlot arrSlots[32] = {};
        arrSlots[1].m_fTime        = 1000.0f;
        volatile int   iSlot       = 1;
        volatile float fNow        = 1000.0f;
        for (auto _ : a_State)
            for (int i = 0; i < s_iCalls; ++i)
            {
                SBaselineSlot const & Slot = arrSlots[iSlot];
                benchmark::DoNotOptimize(fNow - Slot.m_fTime >= 3.0f || Slot.m_iPriority < 0);
            }
    }
    BENCHMARK(BM_Baseline_SlotCompare1000);

    // A session whose player, a human, stands in the middle of the NPCs in
    // a watched place.
    struct SPlayerSetup
    {
        SPlayerSetup()
        {
            SSagaSetup & Setup = SagaSetup();
            pSession           = new gCSession;
            auto * pPlayer     = new eCDynamicEntity;
            pPlayer->Create();
            pPlayer->SetName(bCString("PC_Hero"));
            bCMatrix matWorld;
            matWorld.SetToRotationAxisY(0.0f);
            matWorld.ModifyTranslation(bCVector(1425.0f, 0.0f, 675.0f));
            pPlayer->SetWorldMatrix(matWorld);
            auto * pRoutine = new gCScriptRoutine_PS;
            pRoutine->SetAIMode(gEAIMode_Routine);
            pPlayer->AddPropertySet(pRoutine);
            pRoutine->ReleaseReference();
            auto * pNPC = new gCNPC_PS;
            pNPC->SetSpecies(bTPropertyContainer<gESpecies>(gESpecies_Human));
            pPlayer->AddPropertySet(pNPC);
            pNPC->ReleaseReference();
            auto * pNavigation = new gCNavigation_PS;
            pPlayer->AddPropertySet(pNavigation);
            pNavigation->ReleaseReference();
            pSession->SetPlayer(eCEntityProxy(pPlayer));
            Player = Entity(pPlayer);
            Entity::SetListOfPropertyNames(Player, {bCString("SL_Watched")});
            for (eCDynamicEntity * pEntity : Setup.arrEntities)
                static_cast<gCNPC_PS *>(pEntity->GetPropertySet(eEPropertySetType_NPC))
                    ->SetSpecies(bTPropertyContainer<gESpecies>(gESpecies_Human));
        }

        gCSession * pSession = nullptr;
        Entity      Player;
    };

    SPlayerSetup & PlayerSetup()
    {
        static SPlayerSetup * s_pSetup = new SPlayerSetup;
        return *s_pSetup;
    }

    void BM_ScriptSaga_AssessPlayer200(benchmark::State & a_State)
    {
        SSagaSetup &              Setup  = SagaSetup();
        Entity const              Player = PlayerSetup().Player;
        eCScriptProxyScript const Assess(bCString("AssessPlayer"));
        for (auto _ : a_State)
        {
            TSI32 iApplied = 0;
            for (eCDynamicEntity * pNPC : Setup.arrEntities)
                iApplied += Assess.CallScript(pNPC, Player.GetInstance(), 0);
            benchmark::DoNotOptimize(iApplied);
        }
    }
    BENCHMARK(BM_ScriptSaga_AssessPlayer200);

    void BM_Baseline_DistanceAndRoom200(benchmark::State & a_State)
    {
        SSagaSetup & Setup  = SagaSetup();
        Entity const Player = PlayerSetup().Player;
        for (auto _ : a_State)
        {
            int iNear = 0;
            for (Entity const & Npc : Setup.arrNPCs)
                iNear += Npc.GetDistanceTo(Player) <= 1000.0f || Npc.GetRoom() == Player.GetRoom() ? 1 : 0;
            benchmark::DoNotOptimize(iNear);
        }
    }
    BENCHMARK(BM_Baseline_DistanceAndRoom200);

    // A field of items of the size, away from the NPCs, and its searcher in
    // the middle (a field for each size asked in the process).
    struct SItemField
    {
        explicit SItemField(int a_iItems)
        {
            SagaSetup();
            int const iSide = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(a_iItems))));
            // South of the NPCs and near the world's middle (a search's
            // margin grows with the distance from it); the smaller fields
            // west of the larger ones.
            float const fX0 = a_iItems > 2000 ? 0.0f : -5000.0f;
            float const fZ0 = -1000.0f - static_cast<float>(iSide) * 100.0f;
            for (int i = 0; i < a_iItems; ++i)
            {
                bCVector const    vecAt(fX0 + static_cast<float>(i % iSide) * 100.0f, 0.0f,
                                        fZ0 + static_cast<float>(i / iSide) * 100.0f);
                eCDynamicEntity * pItem =
                    g_BenchScriptEntity(arrEntities, bCString::GetFormattedString("Item_%05d", i), vecAt);
                auto * pSet = new gCItem_PS;
                pItem->AddPropertySet(pSet);
                pSet->ReleaseReference();
                arrItems.push_back(Entity(pItem));
                if (i % 16 == 15)
                    AcceptedItems().insert(pItem);
            }
            float const fMiddle = static_cast<float>(iSide) * 50.0f + 30.0f;
            Searcher            = Entity(
                           g_BenchScriptEntity(arrEntities, bCString("Searcher"), bCVector(fX0 + fMiddle, 0.0f, fZ0 + fMiddle)));
            // A frame has run, so that the entity list is kept for it as in
            // the running game.
            eCTimer::GetInstance().IncreaseMasterFrameCounter();
        }

        Entity                         Searcher;
        std::vector<Entity>            arrItems;
        std::vector<eCDynamicEntity *> arrEntities;
    };

    // Kept for the whole process, as the other worlds of these benchmarks.
    SItemField & ItemField(int a_iItems)
    {
        static auto * const s_pFields = new std::vector<std::pair<int, SItemField *>>;
        for (auto const & Field : *s_pFields)
            if (Field.first == a_iItems)
                return *Field.second;
        s_pFields->emplace_back(a_iItems, new SItemField(a_iItems));
        return *s_pFields->back().second;
    }

    void BM_ScriptSaga_FindNearestItem(benchmark::State & a_State)
    {
        SItemField &   Field = ItemField(static_cast<int>(a_State.range(0)) / c_iSizeScale);
        bCString const strTest("Bench_ItemTest");
        int            iFound = 0;
        for (auto _ : a_State)
            iFound += FindNearestItem(Field.Searcher, strTest, Field.Searcher, strTest) != None ? 1 : 0;
        benchmark::DoNotOptimize(iFound);
        if (iFound == 0)
            a_State.SkipWithError("no item was found");
    }
    BENCHMARK(BM_ScriptSaga_FindNearestItem)->Arg(1000)->Arg(10000);

    void BM_Baseline_NearestItemScan(benchmark::State & a_State)
    {
        SItemField & Field = ItemField(static_cast<int>(a_State.range(0)) / c_iSizeScale);
        for (auto _ : a_State)
        {
            Entity const * pNearest = nullptr;
            float          fNearest = 0.0f;
            for (Entity const & Item : Field.arrItems)
            {
                float const fDistance = Field.Searcher.GetDistanceTo(Item);
                if (!pNearest || fDistance < fNearest)
                {
                    pNearest = &Item;
                    fNearest = fDistance;
                }
            }
            benchmark::DoNotOptimize(pNearest);
        }
    }
    BENCHMARK(BM_Baseline_NearestItemScan)->Arg(1000)->Arg(10000);

    // The player in his ordinary state's loop, the forward key being
    // dispatched (the input script hands it on).
    gCScriptProcessingUnit & NormalLoopUnit()
    {
        Entity const Player = PlayerSetup().Player;
        auto *       pRoutine =
            static_cast<gCScriptRoutine_PS *>(Player.GetInstance()->GetPropertySet(eEPropertySetType_ScriptRoutine));
        gCScriptProcessingUnit & Unit = pRoutine->GetSPU();
        Unit.SetSelfEntity(Player.GetInstance());
        pRoutine->AISetState(bCString("PS_Normal_Loop"));
        Input::SetActionEvent(gSAction(gEActionKey_MoveForward, gEActionKind_Held, 1.0f));
        return Unit;
    }

    void BM_ScriptSaga_NormalLoopFrame(benchmark::State & a_State)
    {
        gCScriptProcessingUnit &  Unit   = NormalLoopUnit();
        Entity const              Player = PlayerSetup().Player;
        eCScriptProxyScript const Input(bCString("OnNormalHandleInput"));
        for (auto _ : a_State)
        {
            Unit.ProcessScript();
            benchmark::DoNotOptimize(Input.CallScript(Player.GetInstance(), nullptr, 0));
        }
    }
    BENCHMARK(BM_ScriptSaga_NormalLoopFrame);

    void BM_Baseline_DirectNormalLoopFrame(benchmark::State & a_State)
    {
        gCScriptProcessingUnit & Unit   = NormalLoopUnit();
        Entity                   Player = PlayerSetup().Player;
        for (auto _ : a_State)
        {
            // The unit starts the finished loop state over at its first step
            // every frame; the direct call must too, or it skips the
            // movement update after its first frame.
            if (Unit.GetStack().GetCount() > 0)
                Unit.GetStack().Top().m_iStep = 0;
            benchmark::DoNotOptimize(g_PS_Normal_Loop(Unit.GetStack(), &Unit));
            benchmark::DoNotOptimize(g_OnNormalHandleInput(&Unit, &Player, nullptr, 0));
        }
    }
    BENCHMARK(BM_Baseline_DirectNormalLoopFrame);
} // namespace

// The perception and fight scripts.
//
// BM_AIReaction_TryStartAssessActive200: one NPC perceives the 200 anew
// with AssessActive (its seven single assessments for each, by name) and
// starts nothing, inside a frame (the frame's NPC list, gathered once). Baseline: the 200 distance tests of a plain
// loop.
//
// BM_ZSAttack_LoopFrame100: one frame of 100 fighters in ZS_Attack_Loop
// with the combat fake: each enters the state and runs it through the
// admin (the target asked, the weapon choice, the fight AI's move asked,
// the next state set). Baseline: the same 100 runs by direct calls of the
// state function.
namespace
{
    constexpr int s_iReactionFighters = 100;

    // The first 100 NPCs fight the next one each.
    void ReactionPrepareFighters(SSagaSetup & a_Setup)
    {
        static bool s_bDone = false;
        if (s_bDone)
            return;
        s_bDone = true;
        for (int i = 0; i < s_iReactionFighters; ++i)
        {
            auto * pNpc = static_cast<gCNPC_PS *>(a_Setup.arrEntities[i]->GetPropertySet(eEPropertySetType_NPC));
            pNpc->SetCurrentTargetEntity(eCEntityProxy(a_Setup.arrEntities[i + 1]));
            auto * pRoutine = static_cast<gCScriptRoutine_PS *>(
                a_Setup.arrEntities[i]->GetPropertySet(eEPropertySetType_ScriptRoutine));
            pRoutine->SetAIMode(gEAIMode_Attack);
            pRoutine->GetSPU().SetSelfEntity(a_Setup.arrEntities[i]);
        }
    }

    gFScriptAIState ReactionStateFunction(char const * a_pcName)
    {
        gSScriptRegistry const * pRegistry = ScriptInit();
        for (TSI32 i = 0; i < pRegistry->m_arrAIStates.m_iCount; ++i)
            if (pRegistry->m_arrAIStates.m_pData[i].m_strName == a_pcName)
                return reinterpret_cast<gFScriptAIState>(pRegistry->m_arrAIStates.m_pData[i].m_pfnFunction);
        return nullptr;
    }

    void BM_AIReaction_TryStartAssessActive200(benchmark::State & a_State)
    {
        SSagaSetup &   Setup = SagaSetup();
        Entity const   Self  = Setup.arrNPCs[150];
        bCString const strAssess("AssessActive");
        // A perception runs inside a frame, where the NPC list is the
        // frame's (gathered once and shared by every perception of the
        // frame); before the first frame (mark 0) it is gathered anew on
        // every call, which the running game never does.
        if (eCTimer::GetInstance().GetMasterFrameCounter() == 0)
            eCTimer::GetInstance().IncreaseMasterFrameCounter();
        for (auto _ : a_State)
            benchmark::DoNotOptimize(gSAIReaction::GetCurrent().TryStartAmongNPCs(Self, strAssess));
    }
    BENCHMARK(BM_AIReaction_TryStartAssessActive200);

    void BM_Baseline_DistanceTests200(benchmark::State & a_State)
    {
        std::vector<bCVector> arrPositions;
        for (int i = 0; i < s_iNPCs; ++i)
            arrPositions.emplace_back(static_cast<float>(i % 20) * 150.0f, 0.0f, static_cast<float>(i / 20) * 150.0f);
        bCVector const vecSelf = arrPositions[150];
        for (auto _ : a_State)
        {
            int iNear = 0;
            for (bCVector const & vecOther : arrPositions)
                iNear += std::sqrt((vecOther - vecSelf).GetSquareMagnitude()) <= 1000.0f ? 1 : 0;
            benchmark::DoNotOptimize(iNear);
        }
    }
    BENCHMARK(BM_Baseline_DistanceTests200);

    void BM_ZSAttack_LoopFrame100(benchmark::State & a_State)
    {
        SSagaSetup & Setup = SagaSetup();
        ReactionPrepareFighters(Setup);
        bCString const strState("ZS_Attack_Loop");
        for (auto _ : a_State)
            for (int i = 0; i < s_iReactionFighters; ++i)
            {
                gCScriptProcessingUnit & Unit = static_cast<gCScriptRoutine_PS *>(Setup.arrEntities[i]->GetPropertySet(
                                                                                      eEPropertySetType_ScriptRoutine))
                                                    ->GetSPU();
                Unit.SetCurrentAIState(strState);
                benchmark::DoNotOptimize(Setup.pAdmin->RunScriptState(strState, Unit.GetStack(), &Unit));
            }
    }
    BENCHMARK(BM_ZSAttack_LoopFrame100);

    void BM_Baseline_DirectAttackLoop100(benchmark::State & a_State)
    {
        SSagaSetup & Setup = SagaSetup();
        ReactionPrepareFighters(Setup);
        gFScriptAIState const pfnState = ReactionStateFunction("ZS_Attack_Loop");
        bCString const        strState("ZS_Attack_Loop");
        for (auto _ : a_State)
            for (int i = 0; i < s_iReactionFighters; ++i)
            {
                gCScriptProcessingUnit & Unit = static_cast<gCScriptRoutine_PS *>(Setup.arrEntities[i]->GetPropertySet(
                                                                                      eEPropertySetType_ScriptRoutine))
                                                    ->GetSPU();
                Unit.SetCurrentAIState(strState);
                benchmark::DoNotOptimize(pfnState(Unit.GetStack(), &Unit));
            }
    }
    BENCHMARK(BM_Baseline_DirectAttackLoop100);
} // namespace

// The routine service.
//
// BM_Routine_OnProcessRoutine500: one frame of the navigation's routine
// service for 500 NPCs: OnProcessRoutine through the script admin for each
// (the destination chosen among the 10 points of one of 20 local anchors,
// the routine time and the species' task asked by name, the task started,
// the goto to the point). Each NPC's destination and the frame's gotos are
// cleared before the calls, so that every call chooses anew. Baseline: 500 calls of a script
// that does nothing, through the same admin.
namespace
{
    constexpr int s_iRoutineNPCs    = 500;
    constexpr int s_iRoutineAnchors = 20;
    constexpr int s_iRoutinePoints  = 10;

    struct SRoutineSetup
    {
        explicit SRoutineSetup(SSagaSetup & a_Saga)
        {
            std::vector<eCEntity *> arrPoints;
            for (int a = 0; a < s_iRoutineAnchors; ++a)
            {
                eCDynamicEntity * pAnchorEntity = RoutineMake(bCString::GetFormattedString("Anchor_%02d", a),
                                                              bCVector(static_cast<float>(a) * 500.0f, 0.0f, 0.0f));
                auto *            pAnchor       = new gCAnchor_PS;
                pAnchorEntity->AddPropertySet(pAnchor);
                pAnchor->ReleaseReference();
                for (int p = 0; p < s_iRoutinePoints; ++p)
                {
                    eCDynamicEntity * pPoint =
                        RoutineMake(bCString::GetFormattedString("Point_%02d_%02d", a, p),
                                    bCVector(static_cast<float>(a) * 500.0f, 0.0f, static_cast<float>(p) * 100.0f));
                    auto * pInteraction = new gCInteraction_PS;
                    pInteraction->SetUseType(bTPropertyContainer<gEInteractionUseType>(gEInteractionUseType_Bench));
                    pPoint->AddPropertySet(pInteraction);
                    pInteraction->ReleaseReference();
                    pInteraction->SetAnchorPoint(pAnchorEntity);
                    arrPoints.push_back(pPoint);
                }
            }
            for (int i = 0; i < s_iRoutineNPCs; ++i)
            {
                eCDynamicEntity * pEntity  = RoutineMake(bCString::GetFormattedString("Walker_%03d", i),
                                                         bCVector(static_cast<float>(i % 25) * 100.0f, 0.0f, 3000.0f));
                auto *            pRoutine = new gCScriptRoutine_PS;
                pRoutine->SetAIMode(gEAIMode_Routine);
                gCNavigation_PS * pNavigation = g_AddBenchHumanParts(*pEntity, pRoutine);
                pNavigation->AccessRoutines().Add(gCNavigation_PS::gSRoutine());
                pNavigation->AccessCurrentRoutine() = 0;
                // Each anchor's first point is the routine point of its 25
                // walkers, who all fit: the anchor takes as many as it has
                // points only while they are free, and nobody uses them.
                eCEntity * pPoint = arrPoints[static_cast<std::size_t>((i % s_iRoutineAnchors) * s_iRoutinePoints)];
                pNavigation->SetCurrentWorkingPoint(pPoint);
                pNavigation->SetCurrentRelaxingPoint(pPoint);
                pNavigation->SetCurrentSleepingPoint(pPoint);
                arrWalkers.push_back(Entity(pEntity));
            }
            (void)a_Saga;
        }

        eCDynamicEntity * RoutineMake(bCString const & a_strName, bCVector const & a_vecPosition)
        {
            return g_BenchScriptEntity(arrEntities, a_strName, a_vecPosition);
        }

        std::vector<Entity>            arrWalkers;
        std::vector<eCDynamicEntity *> arrEntities;
    };

    SRoutineSetup & RoutineSetup()
    {
        static SRoutineSetup * s_pSetup = new SRoutineSetup(SagaSetup());
        return *s_pSetup;
    }

    void BM_Routine_OnProcessRoutine500(benchmark::State & a_State)
    {
        SSagaSetup &    Saga  = SagaSetup();
        SRoutineSetup & Setup = RoutineSetup();
        bCString const  strScript("OnProcessRoutine");
        TSI32           iChosen = 0;
        for (auto _ : a_State)
        {
            // The frame before sent everyone on its way.
            PSNavigation::ForgetGotos();
            for (Entity & Walker : Setup.arrWalkers)
            {
                PSNavigation(Walker).SetCurrentDestinationPoint(None);
                iChosen += Saga.pAdmin->CallScriptFromScript(strScript, &Walker, nullptr, 0);
            }
        }
        benchmark::DoNotOptimize(iChosen);
        if (iChosen == 0)
            a_State.SkipWithError("no routine was served");
    }
    BENCHMARK(BM_Routine_OnProcessRoutine500);

    void BM_Baseline_EmptyScript500(benchmark::State & a_State)
    {
        SSagaSetup &    Saga  = SagaSetup();
        SRoutineSetup & Setup = RoutineSetup();
        bCString const  strScript("Bench_Assess");
        for (auto _ : a_State)
            for (Entity & Walker : Setup.arrWalkers)
                benchmark::DoNotOptimize(Saga.pAdmin->CallScriptFromScript(strScript, &Walker, nullptr, 0));
    }
    BENCHMARK(BM_Baseline_EmptyScript500);
} // namespace

// Step resumption.
//
// BM_ScriptSteps_Resume19Of20x1M: a million runs per iteration of an AI state
// of 20 steps resumed at step 19 (the cursor set back to 19 before each run):
// the 19 steps before it are passed over by the step machinery, step 19 does
// its work. Baseline: the same 20 steps as the cases of a switch on the
// cursor, falling through from the resumed one.
namespace
{
    constexpr int s_iStepRuns = 1000000;
    volatile int  g_iStepWork = 0;

    __attribute__((noinline)) TSBool StepsTwenty(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                                 gCScriptProcessingUnit *)
    {
        gCScriptSteps Steps(a_Stack);
        for (TSI32 i = 0; i < 20; ++i)
        {
            if (Steps.Run(i))
                g_iStepWork = g_iStepWork + i;
            if (Steps.IsOver())
                return TSTrue;
        }
        return TSTrue;
    }

    __attribute__((noinline)) TSBool SwitchTwenty(TSI32 & a_iStep)
    {
        switch (a_iStep)
        {
#define TS_BENCH_STEP_CASE(N)                                                                                          \
    case N:                                                                                                            \
        a_iStep     = N + 1;                                                                                           \
        g_iStepWork = g_iStepWork + N;                                                                                 \
        [[fallthrough]];
            TS_BENCH_STEP_CASE(0)
            TS_BENCH_STEP_CASE(1)
            TS_BENCH_STEP_CASE(2)
            TS_BENCH_STEP_CASE(3)
            TS_BENCH_STEP_CASE(4)
            TS_BENCH_STEP_CASE(5)
            TS_BENCH_STEP_CASE(6)
            TS_BENCH_STEP_CASE(7)
            TS_BENCH_STEP_CASE(8)
            TS_BENCH_STEP_CASE(9)
            TS_BENCH_STEP_CASE(10)
            TS_BENCH_STEP_CASE(11)
            TS_BENCH_STEP_CASE(12)
            TS_BENCH_STEP_CASE(13)
            TS_BENCH_STEP_CASE(14)
            TS_BENCH_STEP_CASE(15)
            TS_BENCH_STEP_CASE(16)
            TS_BENCH_STEP_CASE(17)
            TS_BENCH_STEP_CASE(18)
            TS_BENCH_STEP_CASE(19)
#undef TS_BENCH_STEP_CASE
        default:
            break;
        }
        return TSTrue;
    }

    void BM_ScriptSteps_Resume19Of20x1M(benchmark::State & a_State)
    {
        bTObjStack<gScriptRunTimeSingleState> Stack;
        Stack.PushNew();
        for (auto _ : a_State)
            for (int i = 0; i < s_iStepRuns; ++i)
            {
                Stack.Top().m_iStep = 19;
                benchmark::DoNotOptimize(StepsTwenty(Stack, nullptr));
            }
        if (Stack.Top().m_iStep != 20)
            a_State.SkipWithError("step 19 did not run");
    }
    BENCHMARK(BM_ScriptSteps_Resume19Of20x1M);

    void BM_Baseline_SwitchResume19Of20x1M(benchmark::State & a_State)
    {
        TSI32 iStep = 0;
        for (auto _ : a_State)
            for (int i = 0; i < s_iStepRuns; ++i)
            {
                iStep = 19;
                benchmark::DoNotOptimize(SwitchTwenty(iStep));
            }
        if (iStep != 20)
            a_State.SkipWithError("step 19 did not run");
    }
    BENCHMARK(BM_Baseline_SwitchResume19Of20x1M);
} // namespace
