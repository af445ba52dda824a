// Sleepers whose sleeping point is a bed or a place on the ground that
// names the NPC sleep scripts, so that their routine's night starts the
// interaction frame there: the walk, the lying down, the sleep.

#include "tools/sampleworld/ts_sample_slumber.h"

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "tools/sampleworld/ts_sample_crafts.h"
#include "tools/sampleworld/ts_sample_loot.h"
#include "tools/sampleworld/ts_sample_night.h"
#include "tools/sampleworld/ts_sample_sleep.h"
#include "tools/sampleworld/ts_sample_talk.h"

char const * const g_pcSampleBedSleeperName    = "Sample_BedSleeper";
char const * const g_pcSampleGroundSleeperName = "Sample_GroundSleeper";

namespace
{
    // East of the crafts' site, out of its pictures, two north-south rows
    // in a navigation zone of their own: the bookstand north, the sleeping
    // place 8 m south of it.
    constexpr TSF32 g_fSlumberZoneX  = 4450.0f;
    constexpr TSF32 g_fSlumberZoneZ  = -1500.0f;
    constexpr TSF32 g_fSlumberDayZ   = -1100.0f;
    constexpr TSF32 g_fSlumberNightZ = -1900.0f;
    constexpr TSF32 g_fSlumberStartZ = -1300.0f;

    struct SSlumber
    {
        char const *         m_pcSleeper;
        char const *         m_pcBookstand;
        char const *         m_pcPlace;
        gEInteractionUseType m_enuUseType;
        char const *         m_pcPreInteract;
        char const *         m_pcMesh; // nullptr: nothing drawn, a spot on the ground
        TSF32                m_fX;
    };

    gCInteraction_PS * SlumberUse(eCDynamicEntity & a_Place)
    {
        return static_cast<gCInteraction_PS *>(a_Place.GetPropertySet(eEPropertySetType_Interaction));
    }

    bool SlumberAdd(gCDynamicLayer & a_Layer, SSlumber const & a_Slumber)
    {
        eCDynamicEntity * pBookstand =
            g_SamplePlaceAt(a_Layer, a_Slumber.m_pcBookstand, a_Slumber.m_fX, g_fSlumberDayZ);
        eCDynamicEntity * pPlace   = g_SamplePlaceAt(a_Layer, a_Slumber.m_pcPlace, a_Slumber.m_fX, g_fSlumberNightZ);
        eCDynamicEntity * pSleeper = g_SamplePlaceAt(a_Layer, a_Slumber.m_pcSleeper, a_Slumber.m_fX, g_fSlumberStartZ);
        if (!pBookstand || !pPlace || !pSleeper)
            return false;
        // By day the bookstand's own task, the study.
        g_SampleAddInteractionUse(*pBookstand, gEInteractionUseType_Bookstand, {gEInteractionType_Interact_NPC});
        gCInteraction_PS * pStudy = SlumberUse(*pBookstand);
        // At night the place's scripts, under the interaction frame.
        g_SampleAddInteractionUse(*pPlace, a_Slumber.m_enuUseType, {gEInteractionType_Interact_NPC});
        gCInteraction_PS * pSleep = SlumberUse(*pPlace);
        if (!pStudy || !pSleep || pSleep->GetInteractionCount() < 1)
            return false;
        pStudy->AccessRoutineTask()  = gCScriptProxyAIState(bCString("ZS_Study"));
        gCInteraction * pInteraction = pSleep->GetInteractionAt(0);
        pInteraction->SetPreInteractScript(gCScriptProxyAIFunction(bCString(a_Slumber.m_pcPreInteract)));
        pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString("Interact_NPC_Sleep")));
        if (a_Slumber.m_pcMesh)
            g_SampleAddMesh(*pPlace, a_Slumber.m_pcMesh);
        return g_SampleMakeDailySleeper(*pSleeper, *pBookstand, *pPlace);
    }
} // namespace

bool g_AddSampleSlumber(gCDynamicLayer & a_Layer)
{
    SSlumber const arrSlumbers[] = {
        {g_pcSampleBedSleeperName, "Sample_BedSleeperBookstand", "Sample_SlumberBed", gEInteractionUseType_Bed,
         "PreInteract_NPC_SleepBed", g_pcSampleBedMesh, 4300.0f},
        {g_pcSampleGroundSleeperName, "Sample_GroundSleeperBookstand", "Sample_SlumberGround",
         gEInteractionUseType_SleepGround, "PreInteract_NPC_SleepGround", nullptr, 4600.0f},
    };
    bool bAdded = true;
    for (SSlumber const & Slumber : arrSlumbers)
        bAdded = SlumberAdd(a_Layer, Slumber) && bAdded;
    eCDynamicEntity * pZone = g_SamplePlaceAt(a_Layer, "Sample_SlumberZone", g_fSlumberZoneX, g_fSlumberZoneZ);
    return pZone &&
           g_SampleAddNavZone(*pZone, {bCVector(-450.0f, 0.0f, -600.0f), bCVector(450.0f, 0.0f, -600.0f),
                                       bCVector(450.0f, 0.0f, 600.0f), bCVector(-450.0f, 0.0f, 600.0f)}) &&
           bAdded;
}
