// Workers who are no humans: the places of a chest, a plunder, a stand, a
// seat on the ground and a bench name the generic NPC scripts, which send
// a gnome, a lizard or an ogre on to his species' variant of the work. Their
// routine's task is their species' own (the gnome's, the lizard's, the
// ogre's), which each time a work is over picks the next at random among
// the places of its kinds within ten metres: a worker keeps to the places
// of his own ground only while no other ground's lie that near.

#include "tools/sampleworld/ts_sample_workground.h"

#include <string>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "tools/sampleworld/ts_sample_crafts.h"
#include "tools/sampleworld/ts_sample_place.h"
#include "tools/sampleworld/ts_sample_talk.h"

namespace
{
    struct SGroundPlace
    {
        char const *         m_pcName; // "Sample_Work<name>"
        gEInteractionUseType m_enuUseType;
        char const *         m_pcInteract; // the generic script, which sends him on to his species' variant
        TSF32                m_fX;         // from the ground's middle
    };

    struct SGroundWorker
    {
        char const *       m_pcWorker; // "Sample_Worker<name>"
        gESpecies          m_enuSpecies;
        int                m_iGround; // of g_arrGroundsAt
        SGroundPlace const m_arrPlaces[2];
        int                m_iPlaces;
    };

    // Seven grounds 11.5 m apart in two columns in the east; a ground's
    // place in its middle (two places 60 cm either side of it). The
    // workers are templates: standing in the world, within the processing
    // range of other stories (the village's among them), their tasks would
    // draw the random numbers those stories' draws follow.
    struct SGroundAt
    {
        TSF32 m_fX;
        TSF32 m_fZ;
    };
    SGroundAt const g_arrGroundsAt[] = {{3500.0f, 4550.0f}, {4650.0f, 4550.0f}, {3500.0f, 3400.0f}, {4650.0f, 3400.0f},
                                        {3500.0f, 2250.0f}, {4650.0f, 2250.0f}, {4650.0f, 1100.0f}};

    constexpr TSF32 g_fGroundNear     = 60.0f;
    constexpr TSF32 g_fGroundZoneHalf = 300.0f;

    // The first ground's chest and plunder are the gnome's alone and its
    // bench the lizard's: neither's task picks the other's kind.
    SGroundWorker const g_arrGroundWorkers[] = {
        {"Sample_WorkerGnome",
         gESpecies_Gnome,
         0,
         {{"Sample_WorkGnomeChest", gEInteractionUseType_Chest, "Interact_NPC_Chest", -g_fGroundNear},
          {"Sample_WorkGnomePlunder", gEInteractionUseType_Plunder, "Interact_NPC_Plunder", g_fGroundNear}},
         2},
        {"Sample_WorkerLizardBench",
         gESpecies_Lizard,
         0,
         {{"Sample_WorkLizardBench", gEInteractionUseType_Bench, "Interact_NPC_Bench", 0.0f}},
         1},
        {"Sample_WorkerGnomeStand",
         gESpecies_Gnome,
         1,
         {{"Sample_WorkGnomeStand", gEInteractionUseType_Stand, "Interact_NPC_Stand", 0.0f}},
         1},
        {"Sample_WorkerGnomeSitGround",
         gESpecies_Gnome,
         2,
         {{"Sample_WorkGnomeSitGround", gEInteractionUseType_SitGround, "Interact_NPC_SitGround", 0.0f}},
         1},
        {"Sample_WorkerLizardStand",
         gESpecies_Lizard,
         3,
         {{"Sample_WorkLizardStand", gEInteractionUseType_Stand, "Interact_NPC_Stand", 0.0f}},
         1},
        {"Sample_WorkerLizardSitGround",
         gESpecies_Lizard,
         4,
         {{"Sample_WorkLizardSitGround", gEInteractionUseType_SitGround, "Interact_NPC_SitGround", 0.0f}},
         1},
        {"Sample_WorkerOgreStand",
         gESpecies_Ogre,
         5,
         {{"Sample_WorkOgreStand", gEInteractionUseType_Stand, "Interact_NPC_Stand", 0.0f}},
         1},
        {"Sample_WorkerOgreSitGround",
         gESpecies_Ogre,
         6,
         {{"Sample_WorkOgreSitGround", gEInteractionUseType_SitGround, "Interact_NPC_SitGround", 0.0f}},
         1},
    };

    // The place, its use's scripts those of the interaction frame; null
    // when it is missing.
    eCDynamicEntity * GroundAddPlace(gCDynamicLayer & a_Layer, SGroundWorker const & a_Worker,
                                     SGroundPlace const & a_Place)
    {
        SGroundAt const & At     = g_arrGroundsAt[a_Worker.m_iGround];
        eCDynamicEntity * pPlace = g_SamplePlaceAt(a_Layer, a_Place.m_pcName, At.m_fX + a_Place.m_fX, At.m_fZ);
        if (!pPlace)
            return nullptr;
        g_SampleAddInteractionUse(*pPlace, a_Place.m_enuUseType, {gEInteractionType_Interact_NPC});
        auto * pUse = static_cast<gCInteraction_PS *>(pPlace->GetPropertySet(eEPropertySetType_Interaction));
        if (!pUse || pUse->GetInteractionCount() < 1)
            return nullptr;
        gCInteraction * pInteraction = pUse->GetInteractionAt(0);
        pInteraction->SetCanInteractScript(eCScriptProxyScript(bCString("CanInteract_NPC")));
        pInteraction->SetPreInteractScript(gCScriptProxyAIFunction(bCString("PreInteract_NPC")));
        pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString(a_Place.m_pcInteract)));
        return pPlace;
    }

    // The worker's template, his routine's points the first of his places:
    // the sets of a villager of the plain daily routine and the villagers'
    // figure, of his own species; a wild one, whose kind would attack the
    // player on sight, held friendly to him: these work, they do not hunt.
    bool GroundWriteWorker(SGroundWorker const & a_Worker, eCDynamicEntity & a_First)
    {
        eCTemplateEntity * pTemplate = g_SampleCreateTemplate(a_Worker.m_pcWorker);
        if (!pTemplate)
            return false;
        auto *                      pNpc      = new gCNPC_PS;
        auto *                      pRoute    = new gCNavigation_PS;
        auto *                      pMesh     = new eCMesh_PS;
        eCEntityPropertySet * const arrSets[] = {new gCCharacterMovement_PS, pNpc,   new gCSkills_PS,
                                                 new gCScriptRoutine_PS,     pRoute, pMesh};
        bool                        bDone     = true;
        for (eCEntityPropertySet * pSet : arrSets)
        {
            pSet->PostInitializeProperties();
            bDone = pTemplate->AddPropertySet(pSet) && bDone;
            pSet->ReleaseReference(); // the template holds its own reference
        }
        pNpc->AccessSpecies()      = a_Worker.m_enuSpecies;
        pNpc->AccessAttitudeLock() = gEAttitude_Friendly;
        pMesh->SetMeshFileName(bCString("Sample_Villager._xmsh"));
        bTObjArray<gCNavigation_PS::gSRoutine> & arrRoutines = pRoute->AccessRoutines();
        if (arrRoutines.IsEmpty())
            arrRoutines.Add(gCNavigation_PS::gSRoutine());
        arrRoutines[0].m_WorkingPoint.SetEntity(&a_First);
        arrRoutines[0].m_RelaxingPoint.SetEntity(&a_First);
        arrRoutines[0].m_SleepingPoint.SetEntity(&a_First);
        pRoute->AccessCurrentRoutine() = 0;
        // He is the user of the places he takes.
        g_SampleAddInteractionUse(*pTemplate, gEInteractionUseType_NPC, {});
        return g_SampleSaveAndReleaseTemplate(pTemplate, a_Worker.m_pcWorker) && bDone;
    }

    bool GroundAddWorker(gCDynamicLayer & a_Layer, SGroundWorker const & a_Worker)
    {
        eCDynamicEntity * pFirst = nullptr;
        bool              bAdded = true;
        for (int i = 0; i < a_Worker.m_iPlaces; ++i)
        {
            eCDynamicEntity * pPlace = GroundAddPlace(a_Layer, a_Worker, a_Worker.m_arrPlaces[i]);
            bAdded                   = pPlace && bAdded;
            if (i == 0)
                pFirst = pPlace;
        }
        return pFirst && GroundWriteWorker(a_Worker, *pFirst) && bAdded;
    }
} // namespace

bool g_AddSampleWorkGround(gCDynamicLayer & a_Layer)
{
    bool bAdded = true;
    for (SGroundWorker const & Worker : g_arrGroundWorkers)
        bAdded = GroundAddWorker(a_Layer, Worker) && bAdded;
    // Each ground a navigation zone of its own: one zone round them all,
    // 17.5 m by 24 m, let the walks of the grounds at its edges find no way
    // (the navigation gave each up as cancelled).
    int iGround = 0;
    for (SGroundAt const & At : g_arrGroundsAt)
    {
        std::string const strName = "Sample_WorkGround" + std::to_string(++iGround);
        eCDynamicEntity * pZone   = g_SamplePlaceAt(a_Layer, strName.c_str(), At.m_fX, At.m_fZ);
        bAdded                    = pZone &&
                 g_SampleAddNavZone(*pZone, {bCVector(-g_fGroundZoneHalf, 0.0f, -g_fGroundZoneHalf),
                                             bCVector(g_fGroundZoneHalf, 0.0f, -g_fGroundZoneHalf),
                                             bCVector(g_fGroundZoneHalf, 0.0f, g_fGroundZoneHalf),
                                             bCVector(-g_fGroundZoneHalf, 0.0f, g_fGroundZoneHalf)}) &&
                 bAdded;
    }
    return bAdded;
}
