#ifndef TS_BENCHVILLAGE_H_INCLUDED
#define TS_BENCHVILLAGE_H_INCLUDED

// What the village benchmarks share: one script admin for the process (the
// library bound once, as the program does at start, state graphs processed
// by their class) and one village in the world at a time, so that a
// benchmark never measures the NPCs another one left behind.

#include <vector>

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "bench/game/ts_benchgameenv.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptregistry.h"
#include "game/stategraph/ts_stategraph_ps.h"

inline gCScriptAdmin & g_BenchVillageAdmin()
{
    static gCScriptAdmin * const s_pAdmin = []
    {
        g_BenchGameEnvironment();
        if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
            pScene->GetAccessToEntityAdmin().EnableProcessing(TSTrue);
        auto *             pAdmin = new gCScriptAdmin;
        static gSScriptDLL s_SagaDLL;
        pAdmin->RegisterScriptDLL(s_SagaDLL, *ScriptInit());
        Entity::InjectPlayingTime(1000.0f);
        gCScriptProcessingUnit::SetFrameSecondsSource([]() -> TSF32 { return 0.016f; });
        gCStateGraph_PS::SetClassProcessing(TSTrue);
        return pAdmin;
    }();
    return *s_pAdmin;
}

// The village in the world: which benchmark built it (its kind), its size
// and its NPCs.
struct SBenchVillage
{
    int                            m_iKind = 0;
    int                            m_iSize = 0;
    std::vector<eCDynamicEntity *> m_arrEntities;
};

inline SBenchVillage & g_BenchVillage()
{
    static SBenchVillage * const s_pVillage = new SBenchVillage;
    return *s_pVillage;
}

// Its NPCs leave the processing range and the world.
inline void g_ClearBenchVillage(SBenchVillage & a_Village)
{
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    for (eCDynamicEntity * pEntity : a_Village.m_arrEntities)
    {
        if (auto * pRoutine =
                static_cast<gCScriptRoutine_PS *>(pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine)))
            pRoutine->ExitProcessingRange();
        if (auto * pGraph = static_cast<gCStateGraph_PS *>(pEntity->GetPropertySet(eEPropertySetType_StateGraph)))
            pGraph->ExitProcessingRange();
        pEntity->Kill();
    }
    if (pScene)
        pScene->GetAccessToEntityAdmin().KillEntities();
    Entity::ClearEntityLists();
    // The village's own references go last, so that its NPCs are deleted
    // and leave the scene's registry: else every village built and cleared
    // before would stay in it, and each frame's entity list, gathered from
    // the registry, would grow with the villages run before.
    for (eCDynamicEntity * pEntity : a_Village.m_arrEntities)
        pEntity->ReleaseReference();
    a_Village.m_arrEntities.clear();
    a_Village.m_iSize = 0;
    a_Village.m_iKind = 0;
}

#endif
