// A night in bed: the bed is an interactive object of the use type Bed
// whose player interaction runs the player's sleep scripts (lying down,
// then the bed's dialogue); the bed owns two choices of that dialogue, to
// sleep until morning (the sleep command with the hour, then the end of
// the talk) and to stay awake (the end of the talk).

#include "tools/sampleworld/ts_sample_sleep.h"

#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandend.h"
#include "game/infos/ts_infocommandroutine.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "tools/sampleworld/ts_sample_place.h"
#include "tools/sampleworld/ts_sample_talk.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"

char const * const g_pcSampleBedName         = "Sample_Bed";
char const * const g_pcSampleBedStepName     = "Sample_BedStep";
char const * const g_pcSampleBedMesh         = "Sample_Bed._xmsh";
unsigned const     g_u32SampleBedMorningHour = 8;

namespace
{
    // East of the start, inside the navigation zone (the walk to it is a
    // navigated one), away from the story's other places; its length lies
    // across the player's way to it.
    bCVector const g_vecSampleBed(700.0f, 0.0f, 500.0f);
    // The marker stands this far south of the bed's place: the bed's use
    // walks the player on from there to 75 before it.
    constexpr TSF32 g_fSampleBedStepDistance = 150.0f;

    // The player's lines, short, in his voice.
    SSampleVoiceLine const g_arrBedLines[] = {
        {"INFO_Sample_Bed_Morning", {180.0, 170.0}, 3},
        {"INFO_Sample_Bed_Awake", {190.0}, 2},
    };

    gCInfo * NewBedChoice(gEInfoCondType a_enuCondition, TSU32 a_u32SortID, char const * a_pcLine)
    {
        auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
        pInfo->SetOwner(bCString(g_pcSampleBedName));
        pInfo->SetType(gEInfoType_Info);
        pInfo->SetConditionType(a_enuCondition);
        pInfo->SetSortID(a_u32SortID);
        // A bed is slept in more than once.
        pInfo->SetPermanent(true);
        g_SampleAddSay(*pInfo, "player", bCString("info:") + a_pcLine);
        return pInfo;
    }

    bool SaveBedChoice(gCInfo * a_pInfo, char const * a_pcName)
    {
        bool const bDone = a_pInfo->SaveRawAs(bCString(a_pcName), gCInfo::GetClassRawPath());
        a_pInfo->ReleaseReference();
        return bDone;
    }
} // namespace

bool g_WriteSampleBedMesh()
{
    // The bed's place is the middle of its long side, where its user
    // stands: the box lies north of it.
    return g_SampleWriteBoxMesh(g_pcSampleBedMesh,
                                bCBox(bCVector(-100.0f, 0.0f, 0.0f), bCVector(100.0f, 50.0f, 90.0f)));
}

void g_AddSampleBed(gCDynamicLayer & a_Layer)
{
    eCDynamicEntity * pBed = g_SamplePlaceAt(a_Layer, g_pcSampleBedName, g_vecSampleBed);
    if (!pBed)
        return;
    // Its mesh gives it the box the focus finds it by.
    g_SampleAddMesh(*pBed, g_pcSampleBedMesh);
    g_SampleAddInteractionUse(*pBed, gEInteractionUseType_Bed, {gEInteractionType_Interact_Player});
    auto * pUse = static_cast<gCInteraction_PS *>(pBed->GetPropertySet(eEPropertySetType_Interaction));
    if (pUse && pUse->GetInteractionCount() > 0)
    {
        gCInteraction * pInteraction = pUse->GetInteractionAt(0);
        pInteraction->SetPreInteractScript(gCScriptProxyAIFunction(bCString("PreInteract_Player_Sleep")));
        pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString("Interact_Player_Sleep")));
    }
    // The marker faces north, towards the bed (the default heading).
    g_SamplePlaceAt(a_Layer, g_pcSampleBedStepName, g_vecSampleBed - bCVector(0.0f, 0.0f, g_fSampleBedStepDistance));
}

bool g_WriteSampleBedInfos()
{
    bool bDone = g_SampleWriteVoiceLines(g_arrBedLines);
    if (!g_SampleMakeRawFolder(gCInfo::GetClassRawPath()))
        return false;
    // Until morning: the player's line, the night passed in the sleep
    // command (on the player, to the morning hour), then the talk ends, so
    // that he gets up.
    {
        gCInfo * pInfo  = NewBedChoice(gEInfoCondType_General, 30, g_arrBedLines[0].m_pcKey);
        auto *   pSleep = static_cast<gCInfoCommandSleep *>(gCInfoCommandSleep::CreateObject());
        pSleep->SetEntity1(bCString("player"));
        pSleep->SetTargetHour(g_u32SampleBedMorningHour);
        pInfo->InsertComSeqItem(pSleep);
        pSleep->ReleaseReference();
        auto * pEnd = static_cast<gCInfoCommandEnd *>(gCInfoCommandEnd::CreateObject());
        pInfo->InsertComSeqItem(pEnd);
        pEnd->ReleaseReference();
        bDone = SaveBedChoice(pInfo, "Sample_Bed_Morning") && bDone;
    }
    // Staying awake ends the talk at once.
    bDone = SaveBedChoice(NewBedChoice(gEInfoCondType_End, 31, g_arrBedLines[1].m_pcKey), "Sample_Bed_Awake") && bDone;
    return bDone;
}
