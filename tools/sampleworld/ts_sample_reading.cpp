// The sample's reading room: bookstands of the player's learning scripts.
// The scholar's bookstand hands over to the intelligence reading; the
// chronicle's use is the talking reading, which opens the chronicle's own
// dialogue while the player stands reading at it.

#include "tools/sampleworld/ts_sample_reading.h"

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/infos/ts_info.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "tools/sampleworld/ts_sample_crafts.h"
#include "tools/sampleworld/ts_sample_loot.h"
#include "tools/sampleworld/ts_sample_place.h"
#include "tools/sampleworld/ts_sample_sleep.h"
#include "tools/sampleworld/ts_sample_talk.h"

char const * const g_pcSampleWisdomBookstandName    = "Sample_WisdomBookstand";
char const * const g_pcSampleChronicleBookstandName = "Sample_ChronicleBookstand";

namespace
{
    char const * const g_pcReadingBookstandMesh = "Sample_ReadingBookstand._xmsh";

    // The room: 12 m south of the crafts, east of the thieving yard, off
    // every way and picture of the other stories. The two bookstands stand
    // three metres apart on a row running east, their markers 1.5 m south
    // of them.
    constexpr TSF32 g_fReadingX               = 3100.0f;
    constexpr TSF32 g_fReadingZ               = -2700.0f;
    constexpr TSF32 g_fReadingChronicleOffset = 300.0f;
    constexpr TSF32 g_fReadingStepDistance    = 150.0f;
    // One reads this far before a bookstand.
    constexpr TSF32 g_fReadingStandDistance = 70.0f;

    // The chronicle's page and the player's two choices, each with its
    // sound.
    SSampleVoiceLine const g_arrReadingLines[] = {
        {"INFO_Sample_Chronicle_Page", {130.0, 120.0, 140.0}, 3},
        {"INFO_Sample_Chronicle_Page_Ask", {185.0}, 1},
        {"INFO_Sample_Chronicle_Close", {195.0}, 1},
    };

    // Where one stands to read: that far before the bookstand, facing it.
    bool ReadingAddStandPlace(eCDynamicEntity & a_Bookstand)
    {
        auto *             pStand = static_cast<gCNavOffset_PS *>(gCNavOffset_PS::CreateObject());
        bCQuaternion const quatFacing(0.0f, 1.0f, 0.0f, 0.0f);
        pStand->AccessOffsetPose().Add(bCMotion(bCVector(0.0f, 0.0f, -g_fReadingStandDistance), quatFacing));
        bool const bDone = a_Bookstand.AddPropertySet(pStand);
        pStand->ReleaseReference(); // the entity holds its own reference
        return bDone;
    }

    // A bookstand of the player's with the reading that its use runs: the
    // test and the walk are those of every bookstand.
    bool ReadingAddBookstand(gCDynamicLayer & a_Layer, char const * a_pcName, TSF32 a_fX, char const * a_pcInteract)
    {
        eCDynamicEntity * pBookstand = g_SamplePlaceAt(a_Layer, a_pcName, a_fX, g_fReadingZ);
        eCDynamicEntity * pStep      = g_SamplePlaceAt(a_Layer, (bCString(a_pcName) + "Step").GetText(), a_fX,
                                                       g_fReadingZ - g_fReadingStepDistance);
        if (!pBookstand || !pStep)
            return false;
        g_SampleAddMesh(*pBookstand, g_pcReadingBookstandMesh);
        g_SampleAddInteractionUse(*pBookstand, gEInteractionUseType_Bookstand, {gEInteractionType_Interact_Player});
        auto * pUse = static_cast<gCInteraction_PS *>(pBookstand->GetPropertySet(eEPropertySetType_Interaction));
        if (!pUse || pUse->GetInteractionCount() < 1)
            return false;
        gCInteraction * pInteraction = pUse->GetInteractionAt(0);
        pInteraction->SetCanInteractScript(eCScriptProxyScript(bCString("CanInteract_Player")));
        pInteraction->SetPreInteractScript(gCScriptProxyAIFunction(bCString("PreInteract_Player_Bookstand")));
        pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString(a_pcInteract)));
        return ReadingAddStandPlace(*pBookstand);
    }

    gCInfo * NewChronicleChoice(gEInfoCondType a_enuCondition, TSU32 a_u32SortID)
    {
        auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
        pInfo->SetOwner(bCString(g_pcSampleChronicleBookstandName));
        pInfo->SetType(gEInfoType_Info);
        pInfo->SetConditionType(a_enuCondition);
        pInfo->SetSortID(a_u32SortID);
        return pInfo;
    }
} // namespace

bool g_WriteSampleReadingMeshes()
{
    // A lectern: a post as high as a man's chest with its book on top.
    return g_SampleWriteBoxMesh(g_pcReadingBookstandMesh,
                                bCBox(bCVector(-30.0f, 0.0f, -25.0f), bCVector(30.0f, 120.0f, 25.0f)));
}

bool g_AddSampleReading(gCDynamicLayer & a_Layer)
{
    bool const bWisdom =
        ReadingAddBookstand(a_Layer, g_pcSampleWisdomBookstandName, g_fReadingX, "Interact_Player_Bookstand");
    bool const bChronicle =
        ReadingAddBookstand(a_Layer, g_pcSampleChronicleBookstandName, g_fReadingX + g_fReadingChronicleOffset,
                            "Interact_Player_Bookstand_Talk");
    // The walks to the bookstands are navigated ones.
    eCDynamicEntity * pZone = g_SamplePlaceAt(a_Layer, "Sample_ReadingZone", g_fReadingX, g_fReadingZ);
    bool const        bZone =
        pZone && g_SampleAddNavZone(*pZone, {bCVector(-300.0f, 0.0f, -300.0f), bCVector(600.0f, 0.0f, -300.0f),
                                             bCVector(600.0f, 0.0f, 250.0f), bCVector(-300.0f, 0.0f, 250.0f)});
    return bWisdom && bChronicle && bZone;
}

bool g_WriteSampleReadingDocuments()
{
    bool bDone = g_SampleWriteVoiceLines(g_arrReadingLines);
    if (!g_SampleMakeRawFolder(gCInfo::GetClassRawPath()))
        return false;
    // The page: the player turns it and the chronicle reads it to him.
    // Read once: after it only the closing is left, and a later reading
    // finds nothing new.
    {
        gCInfo * pInfo = NewChronicleChoice(gEInfoCondType_General, 60);
        g_SampleAddSay(*pInfo, "player", g_SampleInfoLineKey(g_arrReadingLines[1].m_pcKey));
        g_SampleAddSay(*pInfo, "npc", g_SampleInfoLineKey(g_arrReadingLines[0].m_pcKey));
        bDone = g_SampleSaveInfo(pInfo, "Sample_Chronicle_Page") && bDone;
    }
    // The closing ends the reading, as often as it is chosen.
    {
        gCInfo * pInfo = NewChronicleChoice(gEInfoCondType_End, 61);
        pInfo->SetPermanent(true);
        g_SampleAddSay(*pInfo, "player", g_SampleInfoLineKey(g_arrReadingLines[2].m_pcKey));
        bDone = g_SampleSaveInfo(pInfo, "Sample_Chronicle_Close") && bDone;
    }
    return bDone;
}
