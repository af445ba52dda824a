// The sample's crafts: an ore vein of the player's mining scripts (their
// test asks for the mining skill and a pickaxe, their use walks him to the
// vein's face, holds the pickaxe, strikes three times and gives the ore),
// the miner who teaches the skill, and a lever of the player's lever
// scripts (thrown from "Up" to "Down" and back by hand).

#include "tools/sampleworld/ts_sample_crafts.h"

#include <iterator>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandcreateitem.h"
#include "game/infos/ts_infocommandteach.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "game/npc/ts_skillvalue.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "tools/sampleworld/ts_sample_itemicons.h"
#include "tools/sampleworld/ts_sample_loot.h"
#include "tools/sampleworld/ts_sample_place.h"
#include "tools/sampleworld/ts_sample_sleep.h"
#include "tools/sampleworld/ts_sample_talk.h"

char const * const g_pcSampleIronVeinName     = "Sample_IronVein";
char const * const g_pcSampleHandLeverName    = "Sample_HandLever";
char const * const g_pcSampleMinerName        = "Sample_Miner";
char const * const g_pcSamplePickaxeName      = "It_Pickaxe";
char const * const g_pcSampleIronOreName      = "It_IronOre";
char const * const g_pcSampleGoldVeinName     = "Sample_GoldVein";
char const * const g_pcSampleObsidianVeinName = "Sample_ObsidianVein";
char const * const g_pcSampleCrystalName      = "Sample_Crystal";

namespace
{
    char const * const g_pcVeinMesh  = "Sample_IronVein._xmsh";
    char const * const g_pcLeverMesh = "Sample_HandLever._xmsh";

    // The site: 30 m east and 15 m south of the start, off every way and
    // picture of the village story. The vein and the lever stand two
    // metres apart on a row running east, their markers 1.5 m south of
    // them.
    constexpr TSF32 g_fCraftsX            = 3000.0f;
    constexpr TSF32 g_fCraftsZ            = -1500.0f;
    constexpr TSF32 g_fLeverOffsetX       = 200.0f;
    constexpr TSF32 g_fCraftsStepDistance = 150.0f;
    // One works either this far before it.
    constexpr TSF32 g_fCraftsStandDistance = 80.0f;

    eCTemplateEntity * g_pPickaxeTemplate  = nullptr;
    eCTemplateEntity * g_pIronOreTemplate  = nullptr;
    eCTemplateEntity * g_pGoldOreTemplate  = nullptr;
    eCTemplateEntity * g_pObsidianTemplate = nullptr;

    // The miner's lines and the player's, each with its sound.
    SSampleVoiceLine const g_arrCraftLines[] = {
        {"INFO_Sample_Miner_Lesson", {150.0, 140.0, 160.0}, 5},
        {"INFO_Sample_Miner_Lesson_Ask", {180.0, 195.0}, 3},
        {"INFO_Sample_Miner_Farewell", {190.0}, 2},
    };

    // Where one stands to work the object: that far before it, facing it.
    bool CraftsAddStandPlace(eCDynamicEntity & a_Object)
    {
        auto *             pStand = static_cast<gCNavOffset_PS *>(gCNavOffset_PS::CreateObject());
        bCQuaternion const quatFacing(0.0f, 1.0f, 0.0f, 0.0f);
        pStand->AccessOffsetPose().Add(bCMotion(bCVector(0.0f, 0.0f, -g_fCraftsStandDistance), quatFacing));
        bool const bDone = a_Object.AddPropertySet(pStand);
        pStand->ReleaseReference(); // the entity holds its own reference
        return bDone;
    }

    // The player's interaction of the object, with its three scripts.
    bool CraftsAddPlayerUse(eCDynamicEntity & a_Object, gEInteractionUseType a_enuUseType, char const * a_pcCan,
                            char const * a_pcPre, char const * a_pcInteract)
    {
        g_SampleAddInteractionUse(a_Object, a_enuUseType, {gEInteractionType_Interact_Player});
        auto * pUse = static_cast<gCInteraction_PS *>(a_Object.GetPropertySet(eEPropertySetType_Interaction));
        if (!pUse || pUse->GetInteractionCount() < 1)
            return false;
        gCInteraction * pInteraction = pUse->GetInteractionAt(0);
        pInteraction->SetCanInteractScript(eCScriptProxyScript(bCString(a_pcCan)));
        pInteraction->SetPreInteractScript(gCScriptProxyAIFunction(bCString(a_pcPre)));
        pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString(a_pcInteract)));
        return true;
    }

    // The object, its mesh (the box the focus finds it by), its stand place
    // and its marker.
    eCDynamicEntity * PlaceCraftObject(gCDynamicLayer & a_Layer, char const * a_pcName, char const * a_pcMesh,
                                       TSF32 a_fX)
    {
        eCDynamicEntity * pObject = g_SamplePlaceAt(a_Layer, a_pcName, a_fX, g_fCraftsZ);
        eCDynamicEntity * pStep =
            g_SamplePlaceAt(a_Layer, (bCString(a_pcName) + "Step").GetText(), a_fX, g_fCraftsZ - g_fCraftsStepDistance);
        if (!pObject || !pStep)
            return nullptr;
        g_SampleAddMesh(*pObject, a_pcMesh);
        return CraftsAddStandPlace(*pObject) ? pObject : nullptr;
    }

    bool CraftsAddVein(gCDynamicLayer & a_Layer, char const * a_pcName, TSF32 a_fX, char const * a_pcInteract)
    {
        eCDynamicEntity * pVein = PlaceCraftObject(a_Layer, a_pcName, g_pcVeinMesh, a_fX);
        return pVein && CraftsAddPlayerUse(*pVein, gEInteractionUseType_PickOre, "CanInteract_Player_PickOre",
                                           "PreInteract_Player_PickOre", a_pcInteract);
    }

    // The iron vein, and further along the row a gold vein and an obsidian
    // vein; west of the cupboard a crystal, worked as a vein is but with
    // nothing to take.
    bool CraftsAddVeins(gCDynamicLayer & a_Layer)
    {
        bool bDone = CraftsAddVein(a_Layer, g_pcSampleIronVeinName, g_fCraftsX, "Interact_Player_PickOre");
        bDone =
            CraftsAddVein(a_Layer, g_pcSampleGoldVeinName, g_fCraftsX + 400.0f, "Interact_Player_PickGold") && bDone;
        bDone =
            CraftsAddVein(a_Layer, g_pcSampleObsidianVeinName, g_fCraftsX + 600.0f, "Interact_Player_PickObsidian") &&
            bDone;
        return CraftsAddVein(a_Layer, g_pcSampleCrystalName, g_fCraftsX - 600.0f, "Interact_Player_Crystal") && bDone;
    }

    // The lever stands up; each throw by hand moves it to the other state.
    bool CraftsAddHandLever(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pLever =
            PlaceCraftObject(a_Layer, g_pcSampleHandLeverName, g_pcLeverMesh, g_fCraftsX + g_fLeverOffsetX);
        if (!pLever)
            return false;
        auto *              pGraph = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
        gCStateGraphState * pUp    = pGraph->InsertNewState(bCString("Up"));
        gCStateGraphState * pDown  = pGraph->InsertNewState(bCString("Down"));
        bool const          bGraph = pUp && pDown;
        if (bGraph)
        {
            pUp->AddTransition(pDown);
            pDown->AddTransition(pUp);
        }
        pGraph->SetDefaultState(bCString("Up"));
        bool const bAdded = bGraph && pLever->AddPropertySet(pGraph);
        pGraph->ReleaseReference(); // the entity holds its own reference
        return CraftsAddPlayerUse(*pLever, gEInteractionUseType_Lever, "CanInteract_Player_Lever",
                                  "PreInteract_Player_Lever", "Interact_Player_Lever") &&
               bAdded;
    }

    gCInfo * NewMinerChoice(gEInfoCondType a_enuCondition, TSU32 a_u32SortID)
    {
        auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
        pInfo->SetOwner(bCString(g_pcSampleMinerName));
        pInfo->SetType(gEInfoType_Info);
        pInfo->SetConditionType(a_enuCondition);
        pInfo->SetSortID(a_u32SortID);
        return pInfo;
    }
} // namespace

bool g_WriteSampleCraftTemplates()
{
    g_ReleaseSampleCraftTemplates(); // those of an earlier layer's writing
    g_pPickaxeTemplate  = g_SampleCreateItemTemplate(g_pcSamplePickaxeName, gEItemCategory_Misc, 20, "metal");
    g_pIronOreTemplate  = g_SampleCreateItemTemplate(g_pcSampleIronOreName, gEItemCategory_Misc, 4, "stone");
    g_pGoldOreTemplate  = g_SampleCreateItemTemplate("It_GoldOre", gEItemCategory_Misc, 12, "stone");
    g_pObsidianTemplate = g_SampleCreateItemTemplate("It_Obsidian", gEItemCategory_Misc, 8, "stone");
    if (!g_pPickaxeTemplate || !g_pIronOreTemplate || !g_pGoldOreTemplate || !g_pObsidianTemplate)
        return false;
    bool const bOres = g_SampleSaveItemTemplate(*g_pGoldOreTemplate, "It_GoldOre") &&
                       g_SampleSaveItemTemplate(*g_pObsidianTemplate, "It_Obsidian");
    // The pickaxe is held in the hand while the player mines: an item
    // spawned there needs the item use.
    g_SampleAddInteractionUse(*g_pPickaxeTemplate, gEInteractionUseType_Item, {});
    bool const bPickaxe = g_SampleSaveItemTemplate(*g_pPickaxeTemplate, g_pcSamplePickaxeName);
    return g_SampleSaveItemTemplate(*g_pIronOreTemplate, g_pcSampleIronOreName) && bPickaxe && bOres;
}

void g_ReleaseSampleCraftTemplates()
{
    g_SampleReleaseItemTemplate(g_pPickaxeTemplate);
    g_SampleReleaseItemTemplate(g_pIronOreTemplate);
    g_SampleReleaseItemTemplate(g_pGoldOreTemplate);
    g_SampleReleaseItemTemplate(g_pObsidianTemplate);
}

bool g_WriteSampleCraftMeshes()
{
    // The vein: a rock face a metre and a half wide; the lever: a post.
    bool const bVein =
        g_SampleWriteBoxMesh(g_pcVeinMesh, bCBox(bCVector(-75.0f, 0.0f, 0.0f), bCVector(75.0f, 150.0f, 60.0f)));
    return g_SampleWriteBoxMesh(g_pcLeverMesh, bCBox(bCVector(-10.0f, 0.0f, -10.0f), bCVector(10.0f, 110.0f, 10.0f))) &&
           bVein;
}

bool g_AddSampleCrafts(gCDynamicLayer & a_Layer)
{
    bool const bVein  = CraftsAddVeins(a_Layer);
    bool const bLever = CraftsAddHandLever(a_Layer);
    // The walks to the vein and the lever are navigated ones.
    eCDynamicEntity * pZone = g_SamplePlaceAt(a_Layer, "Sample_CraftsZone", g_fCraftsX, g_fCraftsZ);
    bool const        bZone =
        pZone && g_SampleAddNavZone(*pZone, {bCVector(-700.0f, 0.0f, -500.0f), bCVector(700.0f, 0.0f, -500.0f),
                                             bCVector(700.0f, 0.0f, 500.0f), bCVector(-700.0f, 0.0f, 500.0f)});
    return bVein && bLever && bZone;
}

bool g_WriteSampleCraftDocuments()
{
    bool bDone = g_SampleWriteVoiceLines(g_arrCraftLines);
    bDone      = g_SampleWriteTalkerTemplate(g_pcSampleMinerName) && bDone;
    // The lesson's pickaxe: the template the world's writing made, else
    // one made here.
    if (!g_pPickaxeTemplate)
        bDone = g_WriteSampleCraftTemplates() && bDone;
    if (!g_SampleMakeRawFolder(gCInfo::GetClassRawPath()) || !g_pPickaxeTemplate)
        return false;
    // The lesson: the player asks, the miner answers, raises his mining
    // skill by one and hands him a pickaxe. Told once.
    {
        gCInfo * pInfo = NewMinerChoice(gEInfoCondType_General, 40);
        g_SampleAddSay(*pInfo, "player", g_SampleInfoLineKey(g_arrCraftLines[1].m_pcKey));
        g_SampleAddSay(*pInfo, "npc", g_SampleInfoLineKey(g_arrCraftLines[0].m_pcKey));
        auto * pTeach = static_cast<gCInfoCommandTeach *>(gCInfoCommandTeach::CreateObject());
        pTeach->SetEntity1(bCString("player"));
        pTeach->SetTeachSkill(gCSkillValue(gESkill_Misc_Mining, 1));
        pInfo->InsertComSeqItem(pTeach);
        pTeach->ReleaseReference();
        auto * pGive = static_cast<gCInfoCommandCreateItem *>(gCInfoCommandCreateItem::CreateObject());
        pGive->SetEntity1(bCString("player"));
        pGive->SetItem(eCTemplateEntityProxy(g_pPickaxeTemplate));
        pGive->SetAmount(1);
        pInfo->InsertComSeqItem(pGive);
        pGive->ReleaseReference();
        bDone = g_SampleSaveInfo(pInfo, "Sample_Miner_Lesson") && bDone;
    }
    // The farewell ends the talk, as often as it is chosen.
    {
        gCInfo * pInfo = NewMinerChoice(gEInfoCondType_End, 41);
        pInfo->SetPermanent(true);
        g_SampleAddSay(*pInfo, "player", g_SampleInfoLineKey(g_arrCraftLines[2].m_pcKey));
        bDone = g_SampleSaveInfo(pInfo, "Sample_Miner_Farewell") && bDone;
    }
    return bDone;
}

eCTemplateEntity * g_SampleCraftIronOreTemplate()
{
    return g_pIronOreTemplate;
}

eCTemplateEntity * g_SampleCraftGoldOreTemplate()
{
    return g_pGoldOreTemplate;
}
