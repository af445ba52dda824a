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
#include "bench/script_saga/ts_benchscriptentity.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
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

// Gives a bench entity the parts of a human NPC: the routine handed in (its
// mode, if the benchmark sets one, set before it joins), then navigation and
// an NPC record of the human species. The entity keeps the only references.
inline gCNavigation_PS * g_AddBenchHumanParts(eCDynamicEntity & a_Entity, gCScriptRoutine_PS * a_pRoutine)
{
    a_Entity.AddPropertySet(a_pRoutine);
    a_pRoutine->ReleaseReference();
    auto * pNavigation = new gCNavigation_PS;
    a_Entity.AddPropertySet(pNavigation);
    pNavigation->ReleaseReference();
    auto * pNpc = new gCNPC_PS;
    a_Entity.AddPropertySet(pNpc);
    pNpc->ReleaseReference();
    pNpc->SetSpecies(bTPropertyContainer<gESpecies>(gESpecies_Human));
    return pNavigation;
}

// Clears the village and builds one of a_iKind: a_iSize human NPCs named
// "<prefix>_0000" on, 300 apart on the smallest square that holds them, each
// with a script routine, navigation and an NPC record. Their modes, states
// and the processing range are the benchmark's to set.
inline void g_BuildBenchVillage(SBenchVillage & a_Village, int a_iKind, int a_iSize, char const * a_pcPrefix)
{
    g_ClearBenchVillage(a_Village);
    a_Village.m_iKind = a_iKind;
    int iSide         = 1;
    while (iSide * iSide < a_iSize)
        ++iSide;
    for (int i = 0; i < a_iSize; ++i)
    {
        eCDynamicEntity * pEntity = g_BenchScriptEntity(
            a_Village.m_arrEntities, bCString::GetFormattedString("%s_%04d", a_pcPrefix, i),
            bCVector(static_cast<float>(i % iSide) * 300.0f, 0.0f, static_cast<float>(i / iSide) * 300.0f));
        g_AddBenchHumanParts(*pEntity, new gCScriptRoutine_PS);
    }
    a_Village.m_iSize = a_iSize;
}

#endif
