// The sample's smithy: the forge, the anvil, the cooling trough and the
// grind stone of the player's production scripts (their test asks for the
// smithing skill, a recipe of the station's kind he carries and, at the
// anvil, the smith's hammer; their use walks him to the station, takes the
// recipe chosen on the craft-select page or the piece he holds, plays the
// work and crafts the result, which he holds in his left hand for the next
// station), the blacksmith who teaches the skill, and the goldsmith's
// bench, the cauldron, the campfire and the stove of the same scripts
// (their tools in the hands and the work's phases their own; no skill for
// the kitchen's three), and west of the forge the alchemy bench and the
// scroll desk with the alchemist who teaches their skills.

#include "tools/sampleworld/ts_sample_smithy.h"

#include <initializer_list>
#include <iterator>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandcreateitem.h"
#include "game/infos/ts_infocommandteach.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/inventory/ts_recipe_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/npc/ts_skillvalue.h"
#include "tools/sampleworld/ts_sample_crafts.h"
#include "tools/sampleworld/ts_sample_itemicons.h"
#include "tools/sampleworld/ts_sample_loot.h"
#include "tools/sampleworld/ts_sample_mechanisms.h"
#include "tools/sampleworld/ts_sample_place.h"
#include "tools/sampleworld/ts_sample_sleep.h"
#include "tools/sampleworld/ts_sample_talk.h"

char const * const g_pcSampleBlacksmithName   = "Sample_Blacksmith";
char const * const g_pcSampleBladePlanName    = "It_Sample_BladePlan";
char const * const g_pcSampleSmithedSwordName = "It_Sample_SmithedSword";
char const * const g_pcSampleAlchemistName    = "Sample_Alchemist";

namespace
{
    char const * const g_pcSmithyForgeMesh  = "Sample_SmithForge._xmsh";
    char const * const g_pcSmithyAnvilMesh  = "Sample_SmithAnvil._xmsh";
    char const * const g_pcSmithyTroughMesh = "Sample_SmithTrough._xmsh";
    char const * const g_pcSmithyStoneMesh  = "Sample_SmithGrindStone._xmsh";
    char const * const g_pcSmithyBenchMesh  = "Sample_SmithBench._xmsh";
    char const * const g_pcSmithyPotMesh    = "Sample_SmithCauldron._xmsh";
    char const * const g_pcSmithyFireMesh   = "Sample_SmithCampfire._xmsh";
    char const * const g_pcSmithyStoveMesh  = "Sample_SmithStove._xmsh";
    char const * const g_pcSmithyDeskMesh   = "Sample_SmithDesk._xmsh";

    // The smithy: 34 m south and 10 m west of the start, south of the
    // shrine, off every way and picture of the other stories and within the
    // focus's reach of the start (see the thieving yard). The smithing
    // chain's four stations, then the goldsmith's bench and the kitchen's
    // cauldron, campfire and stove stand two and a half metres apart on a
    // row running east.
    constexpr TSF32 g_fSmithyX       = -1400.0f;
    constexpr TSF32 g_fSmithyZ       = -3300.0f;
    constexpr TSF32 g_fSmithySpacing = 250.0f;
    // Each step of the chain takes this much iron ore.
    constexpr TSU32 g_u32SmithyOre = 3;

    // The chain's pieces in their order: the plan, what each station makes,
    // and the hammer.
    enum ESmithyItem
    {
        ESmithyItem_Plan,
        ESmithyItem_Blank,
        ESmithyItem_Blade,
        ESmithyItem_DullBlade,
        ESmithyItem_Sword,
        ESmithyItem_Hammer,
        ESmithyItem_RingPlan,
        ESmithyItem_Ring,
        ESmithyItem_GoldHammer,
        ESmithyItem_Tong,
        ESmithyItem_StewRecipe,
        ESmithyItem_Turnip,
        ESmithyItem_Stew,
        ESmithyItem_Scoop,
        ESmithyItem_RawMeat,
        ESmithyItem_FriedMeat,
        ESmithyItem_Pan,
        ESmithyItem_PotionRecipe,
        ESmithyItem_Mushroom,
        ESmithyItem_Potion,
        ESmithyItem_Rune,
        ESmithyItem_BlankScroll,
        ESmithyItem_WrittenScroll,
        ESmithyItem_Quill,
        ESmithyItem_Count
    };

    struct SSmithyItem
    {
        char const *   m_pcName;
        gEItemCategory m_enuCategory;
        TSI32          m_iGoldValue;
    };

    SSmithyItem const g_arrSmithyItems[ESmithyItem_Count] = {
        {g_pcSampleBladePlanName, gEItemCategory_Written, 40},
        {"It_Sample_GlowingBlank", gEItemCategory_Misc, 10},
        {"It_Sample_GlowingBlade", gEItemCategory_Misc, 20},
        {"It_Sample_DullBlade", gEItemCategory_Misc, 30},
        {g_pcSampleSmithedSwordName, gEItemCategory_Misc, 80},
        {"It_SmithHammer", gEItemCategory_Misc, 15},
        {"It_Sample_RingPlan", gEItemCategory_Written, 40},
        {"It_Sample_GoldRing", gEItemCategory_Misc, 90},
        {"It_Goldsmith_Hammer", gEItemCategory_Misc, 15},
        {"It_Goldsmith_Tong", gEItemCategory_Misc, 10},
        {"It_Sample_StewRecipe", gEItemCategory_Written, 20},
        {"It_Sample_Turnip", gEItemCategory_Misc, 2},
        {"It_Sample_TurnipStew", gEItemCategory_Misc, 8},
        {"It_Scoop", gEItemCategory_Misc, 5},
        {"It_Sample_RawMeat", gEItemCategory_Misc, 3},
        {"It_Sample_FriedMeat", gEItemCategory_Misc, 6},
        {"It_Pan", gEItemCategory_Misc, 10},
        {"It_Sample_PotionRecipe", gEItemCategory_Written, 30},
        {"It_Sample_Mushroom", gEItemCategory_Misc, 3},
        {"It_Sample_MushroomPotion", gEItemCategory_Misc, 25},
        {"It_Sample_Rune", gEItemCategory_Written, 50},
        {"It_Sample_BlankScroll", gEItemCategory_Misc, 5},
        {"It_Sample_WrittenScroll", gEItemCategory_Misc, 40},
        {"It_Quill", gEItemCategory_Misc, 5},
    };

    eCTemplateEntity * g_arrSmithyTemplates[ESmithyItem_Count] = {};

    // The stations in their order, each with the category of the recipes it
    // works and its player scripts.
    struct SSmithyStation
    {
        char const *         m_pcName;
        char const *         m_pcMesh;
        gEInteractionUseType m_enuUseType;
        SSamplePlayerUse     m_Use;
    };

    SSmithyStation const g_arrSmithyStations[] = {
        {"Sample_SmithForge",
         g_pcSmithyForgeMesh,
         gEInteractionUseType_Forge,
         {"CanInteract_Player_Forge", "PreInteract_Player_Forge", "Interact_Player_Forge"}},
        {"Sample_SmithAnvil",
         g_pcSmithyAnvilMesh,
         gEInteractionUseType_Anvil,
         {"CanInteract_Player_Anvil", "PreInteract_Player_Anvil", "Interact_Player_Anvil"}},
        {"Sample_SmithTrough",
         g_pcSmithyTroughMesh,
         gEInteractionUseType_CoolWeapon,
         {"CanInteract_Player_CoolWeapon", "PreInteract_Player_CoolWeapon", "Interact_Player_CoolWeapon"}},
        {"Sample_SmithGrindStone",
         g_pcSmithyStoneMesh,
         gEInteractionUseType_GrindStone,
         {"CanInteract_Player_GrindStone", "PreInteract_Player_GrindStone", "Interact_Player_GrindStone"}},
        {"Sample_SmithGoldsmith",
         g_pcSmithyBenchMesh,
         gEInteractionUseType_Goldsmith,
         {"CanInteract_Player_Goldsmith", "PreInteract_Player_Goldsmith", "Interact_Player_Goldsmith"}},
        {"Sample_SmithCauldron",
         g_pcSmithyPotMesh,
         gEInteractionUseType_Cauldron,
         {"CanInteract_Player_Cauldron", "PreInteract_Player_Cauldron", "Interact_Player_Cauldron"}},
        {"Sample_SmithCampfire",
         g_pcSmithyFireMesh,
         gEInteractionUseType_Campfire,
         {"CanInteract_Player_Campfire", "PreInteract_Player_Campfire", "Interact_Player_Campfire"}},
        {"Sample_SmithStove",
         g_pcSmithyStoveMesh,
         gEInteractionUseType_Stove,
         {"CanInteract_Player_Stove", "PreInteract_Player_Stove", "Interact_Player_Stove"}},
    };

    // West of the forge the alchemy bench and the scroll desk, which ask
    // the alchemist's skills.
    SSmithyStation const g_arrSmithyWestStations[] = {
        {"Sample_SmithAlchemy",
         g_pcSmithyBenchMesh,
         gEInteractionUseType_Alchemy,
         {"CanInteract_Player_Alchemy", "PreInteract_Player_Alchemy", "Interact_Player_Alchemy"}},
        {"Sample_SmithScrollDesk",
         g_pcSmithyDeskMesh,
         gEInteractionUseType_WriteScroll,
         {"CanInteract_Player_WriteScroll", "PreInteract_Player_WriteScroll", "Interact_Player_WriteScroll"}},
    };

    // The alchemist's lines and the player's, each with its sound.
    SSampleVoiceLine const g_arrAlchemistLines[] = {
        {"INFO_Sample_Alchemist_Lesson", {210.0, 200.0, 220.0}, 5},
        {"INFO_Sample_Alchemist_Lesson_Ask", {175.0, 185.0}, 3},
        {"INFO_Sample_Alchemist_Farewell", {180.0}, 2},
    };

    // The blacksmith's lines and the player's, each with its sound.
    SSampleVoiceLine const g_arrSmithyLines[] = {
        {"INFO_Sample_Blacksmith_Lesson", {140.0, 130.0, 150.0}, 5},
        {"INFO_Sample_Blacksmith_Lesson_Ask", {180.0, 190.0}, 3},
        {"INFO_Sample_Blacksmith_Farewell", {185.0}, 2},
    };

    // The recipe of a station's kind that turns the ingredient (that many)
    // into one of the result.
    void SmithyAddRecipe(eCTemplateEntity & a_Recipe, gERecipeCategory a_enuCraft, eCTemplateEntity & a_Ingredient,
                         TSU32 a_u32Amount, eCTemplateEntity & a_Result)
    {
        auto * pRecipe = static_cast<gCRecipe_PS *>(gCRecipe_PS::CreateObject());
        pRecipe->SetCraft(bTPropertyContainer<gERecipeCategory>(a_enuCraft));
        gCCraftIngredient Ingredient;
        Ingredient.AccessItemTemplate().SetEntity(&a_Ingredient);
        Ingredient.SetItemAmount(a_u32Amount);
        pRecipe->AccessCraftIngredients().Add(Ingredient);
        pRecipe->AccessResultItem().SetEntity(&a_Result);
        pRecipe->SetResultAmount(1);
        a_Recipe.AddPropertySet(pRecipe);
        pRecipe->ReleaseReference(); // the template holds its own reference
    }

    gCInfo * NewTeacherChoice(char const * a_pcTeacher, gEInfoCondType a_enuCondition, TSU32 a_u32SortID)
    {
        auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
        pInfo->SetOwner(bCString(a_pcTeacher));
        pInfo->SetType(gEInfoType_Info);
        pInfo->SetConditionType(a_enuCondition);
        pInfo->SetSortID(a_u32SortID);
        return pInfo;
    }

    void SmithyAddTeach(gCInfo & a_Info, gESkill a_enuSkill)
    {
        auto * pTeach = static_cast<gCInfoCommandTeach *>(gCInfoCommandTeach::CreateObject());
        pTeach->SetEntity1(bCString("player"));
        pTeach->SetTeachSkill(gCSkillValue(a_enuSkill, 1));
        a_Info.InsertComSeqItem(pTeach);
        pTeach->ReleaseReference();
    }

    void SmithyAddGive(gCInfo & a_Info, eCTemplateEntity * a_pItem)
    {
        auto * pGive = static_cast<gCInfoCommandCreateItem *>(gCInfoCommandCreateItem::CreateObject());
        pGive->SetEntity1(bCString("player"));
        pGive->SetItem(eCTemplateEntityProxy(a_pItem));
        pGive->SetAmount(1);
        a_Info.InsertComSeqItem(pGive);
        pGive->ReleaseReference();
    }
} // namespace

bool g_WriteSampleSmithyTemplates()
{
    g_ReleaseSampleSmithyTemplates(); // those of an earlier layer's writing
    if (!g_SampleCraftIronOreTemplate())
        g_WriteSampleCraftTemplates();
    eCTemplateEntity * pOre = g_SampleCraftIronOreTemplate();
    if (!pOre)
        return false;
    for (size_t i = 0; i < std::size(g_arrSmithyItems); ++i)
    {
        SSmithyItem const & Item = g_arrSmithyItems[i];
        g_arrSmithyTemplates[i]  = g_SampleCreateItemTemplate(Item.m_pcName, Item.m_enuCategory, Item.m_iGoldValue,
                                                             i == ESmithyItem_Plan ? "wood" : "metal");
        if (!g_arrSmithyTemplates[i])
            return false;
        // Each is held in the hand at a station: an item spawned there
        // needs the item use.
        g_SampleAddInteractionUse(*g_arrSmithyTemplates[i], gEInteractionUseType_Item, {});
    }
    eCTemplateEntity ** arrItems = g_arrSmithyTemplates;
    SmithyAddRecipe(*arrItems[ESmithyItem_Plan], gERecipeCategory_Smith_Forge, *pOre, g_u32SmithyOre,
                    *arrItems[ESmithyItem_Blank]);
    SmithyAddRecipe(*arrItems[ESmithyItem_Blank], gERecipeCategory_Smith_Anvil, *arrItems[ESmithyItem_Blank], 1,
                    *arrItems[ESmithyItem_Blade]);
    SmithyAddRecipe(*arrItems[ESmithyItem_Blade], gERecipeCategory_Smith_CoolWeapon, *arrItems[ESmithyItem_Blade], 1,
                    *arrItems[ESmithyItem_DullBlade]);
    SmithyAddRecipe(*arrItems[ESmithyItem_DullBlade], gERecipeCategory_Smith_GrindStone,
                    *arrItems[ESmithyItem_DullBlade], 1, *arrItems[ESmithyItem_Sword]);
    // The goldsmith's plan makes a ring of three pieces of gold ore, the
    // stew recipe a stew of a turnip; a piece of raw meat is its own recipe
    // at the campfire and the stove. (One of each is made at a time: the
    // player carries no more than that, and the page asks no amount.)
    if (eCTemplateEntity * pGold = g_SampleCraftGoldOreTemplate())
        SmithyAddRecipe(*arrItems[ESmithyItem_RingPlan], gERecipeCategory_Goldsmith, *pGold, g_u32SmithyOre,
                        *arrItems[ESmithyItem_Ring]);
    SmithyAddRecipe(*arrItems[ESmithyItem_StewRecipe], gERecipeCategory_Cooking, *arrItems[ESmithyItem_Turnip], 1,
                    *arrItems[ESmithyItem_Stew]);
    SmithyAddRecipe(*arrItems[ESmithyItem_RawMeat], gERecipeCategory_Frying, *arrItems[ESmithyItem_RawMeat], 1,
                    *arrItems[ESmithyItem_FriedMeat]);
    // The alchemist's recipe brews a potion of a mushroom; the rune writes
    // a scroll on a blank one.
    SmithyAddRecipe(*arrItems[ESmithyItem_PotionRecipe], gERecipeCategory_Alchemy, *arrItems[ESmithyItem_Mushroom], 1,
                    *arrItems[ESmithyItem_Potion]);
    SmithyAddRecipe(*arrItems[ESmithyItem_Rune], gERecipeCategory_WriteScroll, *arrItems[ESmithyItem_BlankScroll], 1,
                    *arrItems[ESmithyItem_WrittenScroll]);
    bool bDone = true;
    for (size_t i = 0; i < std::size(g_arrSmithyItems); ++i)
        bDone = g_SampleSaveItemTemplate(*g_arrSmithyTemplates[i], g_arrSmithyItems[i].m_pcName) && bDone;
    return bDone;
}

void g_ReleaseSampleSmithyTemplates()
{
    for (eCTemplateEntity *& pTemplate : g_arrSmithyTemplates)
        g_SampleReleaseItemTemplate(pTemplate);
}

bool g_WriteSampleSmithyMeshes()
{
    // The forge: a brick hearth waist high; the anvil: a low iron block;
    // the trough: a long tub; the grind stone: a wheel on its frame.
    bool bDone =
        g_SampleWriteBoxMesh(g_pcSmithyForgeMesh, bCBox(bCVector(-60.0f, 0.0f, 0.0f), bCVector(60.0f, 100.0f, 80.0f)));
    bDone =
        g_SampleWriteBoxMesh(g_pcSmithyAnvilMesh, bCBox(bCVector(-35.0f, 0.0f, 0.0f), bCVector(35.0f, 70.0f, 25.0f))) &&
        bDone;
    bDone = g_SampleWriteBoxMesh(g_pcSmithyTroughMesh,
                                 bCBox(bCVector(-70.0f, 0.0f, 0.0f), bCVector(70.0f, 60.0f, 40.0f))) &&
            bDone;
    bDone = g_SampleWriteBoxMesh(g_pcSmithyStoneMesh,
                                 bCBox(bCVector(-40.0f, 0.0f, 0.0f), bCVector(40.0f, 110.0f, 30.0f))) &&
            bDone;
    // The goldsmith's bench: a work table; the cauldron: a pot on its
    // tripod; the campfire: a low ring of stones; the stove: an iron box.
    bDone =
        g_SampleWriteBoxMesh(g_pcSmithyBenchMesh, bCBox(bCVector(-60.0f, 0.0f, 0.0f), bCVector(60.0f, 90.0f, 50.0f))) &&
        bDone;
    bDone =
        g_SampleWriteBoxMesh(g_pcSmithyPotMesh, bCBox(bCVector(-40.0f, 0.0f, 0.0f), bCVector(40.0f, 80.0f, 60.0f))) &&
        bDone;
    bDone =
        g_SampleWriteBoxMesh(g_pcSmithyFireMesh, bCBox(bCVector(-40.0f, 0.0f, 0.0f), bCVector(40.0f, 25.0f, 60.0f))) &&
        bDone;
    // The scroll desk: a slanted writing desk.
    bDone =
        g_SampleWriteBoxMesh(g_pcSmithyDeskMesh, bCBox(bCVector(-45.0f, 0.0f, 0.0f), bCVector(45.0f, 110.0f, 45.0f))) &&
        bDone;
    return g_SampleWriteBoxMesh(g_pcSmithyStoveMesh,
                                bCBox(bCVector(-45.0f, 0.0f, 0.0f), bCVector(45.0f, 100.0f, 60.0f))) &&
           bDone;
}

bool g_AddSampleSmithy(gCDynamicLayer & a_Layer)
{
    bool  bDone = true;
    TSF32 fX    = g_fSmithyX;
    for (SSmithyStation const & Station : g_arrSmithyStations)
    {
        eCDynamicEntity * pStation =
            g_SamplePlaceWorkedObject(a_Layer, Station.m_pcName, Station.m_pcMesh, fX, g_fSmithyZ);
        bDone = pStation && g_SampleAddPlayerUses(*pStation, Station.m_enuUseType, {Station.m_Use}) && bDone;
        fX += g_fSmithySpacing;
    }
    fX = g_fSmithyX;
    for (SSmithyStation const & Station : g_arrSmithyWestStations)
    {
        fX -= g_fSmithySpacing;
        eCDynamicEntity * pStation =
            g_SamplePlaceWorkedObject(a_Layer, Station.m_pcName, Station.m_pcMesh, fX, g_fSmithyZ);
        bDone = pStation && g_SampleAddPlayerUses(*pStation, Station.m_enuUseType, {Station.m_Use}) && bDone;
    }
    // The walks to the stations are navigated ones.
    eCDynamicEntity * pZone = g_SamplePlaceAt(a_Layer, "Sample_SmithyZone", g_fSmithyX, g_fSmithyZ);
    return pZone &&
           g_SampleAddNavZone(*pZone, {bCVector(-900.0f, 0.0f, -400.0f), bCVector(1950.0f, 0.0f, -400.0f),
                                       bCVector(1950.0f, 0.0f, 300.0f), bCVector(-900.0f, 0.0f, 300.0f)}) &&
           bDone;
}

bool g_WriteSampleSmithyDocuments()
{
    bool bDone = g_SampleWriteVoiceLines(g_arrSmithyLines);
    bDone      = g_SampleWriteVoiceLines(g_arrAlchemistLines) && bDone;
    bDone      = g_SampleWriteTalkerTemplate(g_pcSampleBlacksmithName) && bDone;
    bDone      = g_SampleWriteTalkerTemplate(g_pcSampleAlchemistName) && bDone;
    // The lesson's plan and hammer: the templates the world's writing
    // made, else those made here.
    if (!g_arrSmithyTemplates[ESmithyItem_Plan])
        bDone = g_WriteSampleSmithyTemplates() && bDone;
    if (!g_SampleMakeRawFolder(gCInfo::GetClassRawPath()) || !g_arrSmithyTemplates[ESmithyItem_Plan] ||
        !g_arrSmithyTemplates[ESmithyItem_Hammer])
        return false;
    // The lesson: the player asks, the blacksmith answers, raises his
    // smithing skill by one and hands him the plan and the hammer. Told
    // once.
    {
        gCInfo * pInfo = NewTeacherChoice(g_pcSampleBlacksmithName, gEInfoCondType_General, 40);
        g_SampleAddSay(*pInfo, "player", g_SampleInfoLineKey(g_arrSmithyLines[1].m_pcKey));
        g_SampleAddSay(*pInfo, "npc", g_SampleInfoLineKey(g_arrSmithyLines[0].m_pcKey));
        SmithyAddTeach(*pInfo, gESkill_Misc_Smith);
        SmithyAddGive(*pInfo, g_arrSmithyTemplates[ESmithyItem_Plan]);
        SmithyAddGive(*pInfo, g_arrSmithyTemplates[ESmithyItem_Hammer]);
        bDone = g_SampleSaveInfo(pInfo, "Sample_Blacksmith_Lesson") && bDone;
    }
    // The farewell ends the talk, as often as it is chosen.
    {
        gCInfo * pInfo = NewTeacherChoice(g_pcSampleBlacksmithName, gEInfoCondType_End, 41);
        pInfo->SetPermanent(true);
        g_SampleAddSay(*pInfo, "player", g_SampleInfoLineKey(g_arrSmithyLines[2].m_pcKey));
        bDone = g_SampleSaveInfo(pInfo, "Sample_Blacksmith_Farewell") && bDone;
    }
    // The alchemist's lesson: the alchemy and the scribe's skills, his
    // potion recipe, a rune and a quill. Told once; the farewell as often
    // as chosen.
    {
        gCInfo * pInfo = NewTeacherChoice(g_pcSampleAlchemistName, gEInfoCondType_General, 40);
        g_SampleAddSay(*pInfo, "player", g_SampleInfoLineKey(g_arrAlchemistLines[1].m_pcKey));
        g_SampleAddSay(*pInfo, "npc", g_SampleInfoLineKey(g_arrAlchemistLines[0].m_pcKey));
        SmithyAddTeach(*pInfo, gESkill_Misc_Alchemy);
        SmithyAddTeach(*pInfo, gESkill_Misc_Scribe);
        for (ESmithyItem enuItem : {ESmithyItem_PotionRecipe, ESmithyItem_Rune, ESmithyItem_Quill})
            SmithyAddGive(*pInfo, g_arrSmithyTemplates[enuItem]);
        bDone = g_SampleSaveInfo(pInfo, "Sample_Alchemist_Lesson") && bDone;
    }
    {
        gCInfo * pInfo = NewTeacherChoice(g_pcSampleAlchemistName, gEInfoCondType_End, 41);
        pInfo->SetPermanent(true);
        g_SampleAddSay(*pInfo, "player", g_SampleInfoLineKey(g_arrAlchemistLines[2].m_pcKey));
        bDone = g_SampleSaveInfo(pInfo, "Sample_Alchemist_Farewell") && bDone;
    }
    return bDone;
}
