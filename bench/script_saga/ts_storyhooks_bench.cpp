// The story scripts the world calls every frame or at every suitable
// moment.
//
// BM_ScriptSaga_DungeonWeatherZone200: one "IsDungeonWeatherZone" through
// the engine's script proxy with the address of a position inside the last
// of 200 rooms (the weather admin asks it per zone per frame): the room
// found by position, its name tested. Baseline: a raw loop over the same
// 200 room spheres and a strstr of the found room's name.
//
// BM_ScriptSaga_StartAutosaveScan1000: one "StartAutosave" through the
// proxy over 1,000 NPCs of which only the last attacks the player (the
// whole scan, and no save), within one frame (the NPC list is gathered
// once a frame). Baseline: a raw loop over 1,000 records of AI
// mode and target.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "bench/game/ts_benchgameenv.h"
#include "bench/script_saga/ts_benchscriptentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_scriptproxy.h"
#include "engine/core/ts_timer.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptregistry.h"
#include "game/session/ts_session.h"

namespace
{
    constexpr int g_iStoryRooms = 200;
    constexpr int g_iStoryNPCs  = 1000;

    struct SStorySetup
    {
        SStorySetup()
        {
            g_BenchGameEnvironment();
            if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
                pScene->GetAccessToEntityAdmin().EnableProcessing(TSTrue);
            gCScriptAdmin * pAdmin = gCScriptAdmin::GetInstance();
            if (!pAdmin)
                pAdmin = new gCScriptAdmin;
            pAdmin->RegisterScriptDLL(SagaDLL, *ScriptInit());
            for (int i = 0; i < g_iStoryRooms; ++i)
            {
                bCVector const vecCentre(static_cast<float>(i) * 1000.0f, 0.0f, 0.0f);
                std::string    strName = i % 3 ? "Harbour_Room_" : "Temple_Room_";
                strName += std::to_string(i);
                if (i == g_iStoryRooms - 1)
                    strName = "Dungeon_Blue_Hall";
                Entity const Room(g_BenchScriptEntity(arrEntities, bCString(strName.c_str()), vecCentre));
                Entity::SetRoomArea(Room, vecCentre, 400.0f);
                arrRooms.push_back({vecCentre, 400.0f, strName});
            }
            pSession     = new gCSession;
            auto * pHero = g_BenchScriptEntity(arrEntities, bCString("PC_Hero"), bCVector(0.0f));
            pSession->SetPlayer(eCEntityProxy(pHero));
            Player = Entity(pHero);
            for (int i = 0; i < g_iStoryNPCs; ++i)
            {
                auto * pEntity = g_BenchScriptEntity(
                    arrEntities, bCString::GetFormattedString("Npc_%04d", i),
                    bCVector(static_cast<float>(i % 40) * 100.0f, 0.0f, static_cast<float>(i / 40) * 100.0f));
                auto * pRoutine = new gCScriptRoutine_PS;
                pRoutine->SetAIMode(i == g_iStoryNPCs - 1 ? gEAIMode_Attack : gEAIMode_Routine);
                pEntity->AddPropertySet(pRoutine);
                pRoutine->ReleaseReference();
                auto * pNpc = new gCNPC_PS;
                pEntity->AddPropertySet(pNpc);
                pNpc->ReleaseReference();
                Entity const Npc(pEntity);
                PSNpc(Npc).SetCurrentTarget(i == g_iStoryNPCs - 1 ? Player : None);
            }
            // A running game's frame: the scripts' entity lists are gathered
            // once a frame, not at every call.
            eCTimer::GetInstance().IncreaseMasterFrameCounter();
        }

        struct SRoom
        {
            bCVector    vecCentre;
            float       fRadius;
            std::string strName;
        };

        gSScriptDLL                    SagaDLL;
        gCSession *                    pSession = nullptr;
        Entity                         Player;
        std::vector<SRoom>             arrRooms;
        std::vector<eCDynamicEntity *> arrEntities;
    };

    SStorySetup & StorySetup()
    {
        static SStorySetup * s_pSetup = new SStorySetup;
        return *s_pSetup;
    }

    void BM_ScriptSaga_DungeonWeatherZone200(benchmark::State & a_State)
    {
        SStorySetup &             Setup = StorySetup();
        eCScriptProxyScript const Test(bCString("IsDungeonWeatherZone"));
        bCVector const            vecAt = Setup.arrRooms.back().vecCentre + bCVector(100.0f, 0.0f, 0.0f);
        for (auto _ : a_State)
            benchmark::DoNotOptimize(Test(nullptr, nullptr, reinterpret_cast<std::intptr_t>(&vecAt)));
    }
    BENCHMARK(BM_ScriptSaga_DungeonWeatherZone200);

    void BM_Baseline_RoomSpheresStrstr200(benchmark::State & a_State)
    {
        SStorySetup &  Setup = StorySetup();
        bCVector const vecAt = Setup.arrRooms.back().vecCentre + bCVector(100.0f, 0.0f, 0.0f);
        for (auto _ : a_State)
        {
            int iHolds = 0;
            for (SStorySetup::SRoom const & Room : Setup.arrRooms)
                if ((vecAt - Room.vecCentre).GetMagnitude() <= Room.fRadius)
                {
                    iHolds = std::strstr(Room.strName.c_str(), "Dungeon") ? 1 : 0;
                    break;
                }
            benchmark::DoNotOptimize(iHolds);
        }
    }
    BENCHMARK(BM_Baseline_RoomSpheresStrstr200);

    void BM_ScriptSaga_StartAutosaveScan1000(benchmark::State & a_State)
    {
        StorySetup();
        eCScriptProxyScript const Start(bCString("StartAutosave"));
        for (auto _ : a_State)
            benchmark::DoNotOptimize(Start(nullptr, nullptr, 0));
    }
    BENCHMARK(BM_ScriptSaga_StartAutosaveScan1000);

    void BM_Baseline_AttackScan1000(benchmark::State & a_State)
    {
        struct SRecord
        {
            int          iMode;
            void const * pTarget;
        };
        int const            iPlayer = 0;
        std::vector<SRecord> arrRecords(g_iStoryNPCs, SRecord{gEAIMode_Routine, nullptr});
        arrRecords.back() = SRecord{gEAIMode_Attack, &iPlayer};
        for (auto _ : a_State)
        {
            int iResult = 1;
            for (SRecord const & Record : arrRecords)
                if (Record.iMode == gEAIMode_Attack && Record.pTarget == &iPlayer)
                {
                    iResult = 0;
                    break;
                }
            benchmark::DoNotOptimize(iResult);
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK(BM_Baseline_AttackScan1000);
} // namespace
