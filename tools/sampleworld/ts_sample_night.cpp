// The sample's night: a character whose routine has a sleeping point, a bed
// whose routine task is the sleep, so that the hour of the night leads him
// there.

#include "tools/sampleworld/ts_sample_night.h"

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "tools/sampleworld/ts_sample_loot.h"
#include "tools/sampleworld/ts_sample_place.h"
#include "tools/sampleworld/ts_sample_sleep.h"
#include "tools/sampleworld/ts_sample_slumber.h"
#include "tools/sampleworld/ts_sample_talk.h"

char const * const g_pcSampleSleeperName    = "Sample_Sleeper";
char const * const g_pcSampleSleeperBedName = "Sample_SleeperBed";

namespace
{
    // East of the crafts' vein and lever, inside their zone: the bookstand
    // north, the bed 8 m south of it, the sleeper between them.
    constexpr TSF32 g_fNightX       = 3600.0f;
    constexpr TSF32 g_fBookstandZ   = -1100.0f;
    constexpr TSF32 g_fBedZ         = -1900.0f;
    constexpr TSF32 g_fSleeperStart = -1300.0f;

    // A place for characters of the use type, whose routine task is that
    // state.
    eCDynamicEntity * NightAddPlace(gCDynamicLayer & a_Layer, char const * a_pcName, gEInteractionUseType a_enuUseType,
                                    TSF32 a_fZ, char const * a_pcTask)
    {
        eCDynamicEntity * pPlace = g_SamplePlaceAt(a_Layer, a_pcName, g_fNightX, a_fZ);
        if (!pPlace)
            return nullptr;
        g_SampleAddInteractionUse(*pPlace, a_enuUseType, {gEInteractionType_Interact_NPC});
        auto * pUse = static_cast<gCInteraction_PS *>(pPlace->GetPropertySet(eEPropertySetType_Interaction));
        if (!pUse)
            return nullptr;
        pUse->AccessRoutineTask() = gCScriptProxyAIState(bCString(a_pcTask));
        return pPlace;
    }
} // namespace

bool g_SampleMakeDailySleeper(eCDynamicEntity & a_Sleeper, eCDynamicEntity & a_Day, eCDynamicEntity & a_Night)
{
    auto *                      pNpc      = new gCNPC_PS;
    auto *                      pRoute    = new gCNavigation_PS;
    eCEntityPropertySet * const arrSets[] = {new gCCharacterMovement_PS, pNpc, new gCSkills_PS, new gCScriptRoutine_PS,
                                             pRoute};
    bool                        bAdded    = true;
    for (eCEntityPropertySet * pSet : arrSets)
    {
        pSet->PostInitializeProperties();
        if (pSet == pNpc)
            pNpc->AccessSpecies() = gESpecies_Human;
        bAdded = a_Sleeper.AddPropertySet(pSet) && bAdded;
        pSet->ReleaseReference(); // the entity holds its own reference
    }
    // He is the user of the places he takes.
    g_SampleAddInteractionUse(a_Sleeper, gEInteractionUseType_NPC, {});
    g_SampleAddMesh(a_Sleeper, "Sample_Villager._xmsh");
    // His routine: the day's place by day and in the evening, the night's
    // at night.
    bTObjArray<gCNavigation_PS::gSRoutine> & arrRoutines = pRoute->AccessRoutines();
    if (arrRoutines.IsEmpty())
        arrRoutines.Add(gCNavigation_PS::gSRoutine());
    arrRoutines[0].m_WorkingPoint.SetEntity(&a_Day);
    arrRoutines[0].m_RelaxingPoint.SetEntity(&a_Day);
    arrRoutines[0].m_SleepingPoint.SetEntity(&a_Night);
    pRoute->AccessCurrentRoutine() = 0;
    return bAdded;
}

bool g_AddSampleNight(gCDynamicLayer & a_Layer)
{
    eCDynamicEntity * pBookstand =
        NightAddPlace(a_Layer, "Sample_SleeperBookstand", gEInteractionUseType_Bookstand, g_fBookstandZ, "ZS_Study");
    eCDynamicEntity * pBed =
        NightAddPlace(a_Layer, g_pcSampleSleeperBedName, gEInteractionUseType_Bed, g_fBedZ, "ZS_Sleep");
    eCDynamicEntity * pSleeper = g_SamplePlaceAt(a_Layer, g_pcSampleSleeperName, g_fNightX, g_fSleeperStart);
    if (!pBookstand || !pBed || !pSleeper)
        return false;
    g_SampleAddMesh(*pBed, g_pcSampleBedMesh);
    bool const bAdded = g_SampleMakeDailySleeper(*pSleeper, *pBookstand, *pBed);
    // Beside him, the sleepers of the interaction frame's bed and ground.
    return g_AddSampleSlumber(a_Layer) && g_AddSampleWorkers(a_Layer) && bAdded;
}
