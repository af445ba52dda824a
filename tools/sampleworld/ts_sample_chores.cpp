// The sample's everyday chores beside the story: the shed's door, which the
// player opens with the elder's key through the swing-door interaction, and
// the place before it where he starts.

#include "tools/sampleworld/ts_sample_chores.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/tutorial/ts_tutorialevent.h"
#include "tools/sampleworld/ts_sample_place.h"

char const * const g_pcSampleShedDoorStepName  = "Sample_ShedDoorStep";
char const * const g_pcSampleShedDoorFrameName = "Sample_ShedDoorFrame";
char const * const g_pcSampleAutoSaveHint      = "autosave";
char const * const g_pcSampleQuickSaveHint     = "quicksave";

namespace
{
    constexpr TSF32 g_fSampleShedDoorHinge = 50.0f;
} // namespace

bool g_AddSampleShedDoorSets(eCDynamicEntity & a_Frame, eCDynamicEntity & a_Door)
{
    // Frame and door are both placed in the same space (the layer's).
    bCVector const vecDoor = a_Door.GetLocalMatrix().GetTranslation();
    bCMatrix       matFrame;
    matFrame.SetToTranslation(vecDoor - bCVector(0.0f, 0.0f, g_fSampleShedDoorHinge));
    a_Frame.SetLocalMatrix(matFrame);
    if (!a_Frame.AttachChild(&a_Door))
        return false;
    bCMatrix matHinge;
    matHinge.SetToTranslation(bCVector(0.0f, 0.0f, g_fSampleShedDoorHinge));
    a_Door.SetLocalMatrix(matHinge);
    // Its leaf: the standing pane of the sample's light streaks.
    auto * pLeaf = new eCMesh_PS;
    pLeaf->PostInitializeProperties();
    pLeaf->SetMeshFileName(bCString("Sample_StreakPane._xmsh"));
    bool const bLeaf = a_Door.AddPropertySet(pLeaf);
    pLeaf->ReleaseReference(); // the entity holds its own reference
    auto *              pGraph  = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
    gCStateGraphState * pClosed = pGraph->InsertNewState(bCString("Closed"));
    gCStateGraphState * pOpened = pGraph->InsertNewState(bCString("Opened"));
    bool const          bStates = pClosed && pOpened;
    if (bStates)
    {
        pClosed->AddTransition(pOpened);
        pOpened->AddTransition(pClosed);
    }
    bool const bGraph = bStates && a_Door.AddPropertySet(pGraph);
    // Closed from the start (the default state is also the current one).
    pGraph->SetDefaultState(bCString("Closed"));
    pGraph->ReleaseReference(); // the entity holds its own reference
    auto * pUse = static_cast<gCInteraction_PS *>(a_Door.GetPropertySet(eEPropertySetType_Interaction));
    if (!pUse || pUse->GetInteractionCount() < 1)
        return false;
    gCInteraction * pInteraction = pUse->GetInteractionAt(0);
    pInteraction->SetCanInteractScript(eCScriptProxyScript(bCString("CanInteract_Player_SwingDoor")));
    pInteraction->SetPreInteractScript(gCScriptProxyAIFunction(bCString("PreInteract_Player_SwingDoor")));
    pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString("Interact_Player_SwingDoor")));
    return bLeaf && bGraph;
}

bool g_AddSampleShedDoorFrame(gCDynamicLayer & a_Layer, eCDynamicEntity & a_Door)
{
    eCDynamicEntity * pFrame = a_Layer.CreateDynamicEntity();
    if (!pFrame)
        return false;
    pFrame->SetName(bCString(g_pcSampleShedDoorFrameName));
    return g_AddSampleShedDoorSets(*pFrame, a_Door);
}

void g_AddSampleChores(gCDynamicLayer & a_Layer)
{
    // Two metres before the shed's door, facing it: a console "goto" brings
    // the player here, and the door's use walks him on to where it is
    // opened from (75 before its frame, which stands half a metre before
    // the door).
    eCDynamicEntity * pStep = g_SamplePlaceAt(a_Layer, g_pcSampleShedDoorStepName, bCVector(700.0f, 0.0f, 1300.0f));
    if (!pStep)
        return;
}

bool g_WriteSampleTutorialEvents()
{
    bCString const strFolder = gCTutorialEvent::GetClassRawPath();
    bCString       strPath   = strFolder;
    if (!eCVirtualFileSystem::GetInstance().MakeAbsPhysicalPath(strPath))
        return false;
    std::string strPhysical(strPath.GetText());
    for (char & c : strPhysical)
        if (c == '\\')
            c = '/';
    std::error_code Error;
    std::filesystem::create_directories(strPhysical, Error);
    if (Error)
        return false;
    // The hints a save starts, the automatic one and the player's quick
    // save, and the one a talk's tutorial command starts, to open the
    // inventory (the event's name is its file's): started by the scripts,
    // not by a condition of their own, shown whether or not the player keeps
    // the tutorials on, for ten seconds, and again after a later start.
    bool bSaved = true;
    for (char const * pcEvent : {g_pcSampleAutoSaveHint, g_pcSampleQuickSaveHint, "openinventory"})
    {
        auto * pEvent = static_cast<gCTutorialEvent *>(gCTutorialEvent::CreateObject());
        if (!pEvent)
            return false;
        pEvent->AccessAutoTrigger() = false;
        pEvent->AccessShowAlways()  = true;
        pEvent->AccessIsPermanent() = true;
        pEvent->AccessDuration()    = 10;
        pEvent->AccessDescription().SetID(bCString("TUT_") + bCString(pcEvent));
        bSaved = pEvent->SaveRawAs(bCString(pcEvent), strFolder) && bSaved;
        pEvent->ReleaseReference();
    }
    return bSaved;
}
