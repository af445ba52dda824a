// The sample's equipment: items whose equip scripts are the script
// library's own (the requirement test, the modifiers put on and taken
// off, the shield beside the weapon, the bolts that follow the crossbow,
// one ring a slot) and whose uses are its inventory and quick-bar uses
// (the bolts fly as the arrows do, faster);
// the purses of gold, opened by the library's container uses; and food,
// drink and healing draughts, eaten and drunk by its consumable uses.

#include "tools/sampleworld/ts_sample_equipment.h"

#include <initializer_list>

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/combat/ts_damage_ps.h"
#include "game/combat/ts_flightpath.h"
#include "game/combat/ts_projectile2_ps.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/npc/ts_skillvalue.h"
#include "tools/sampleworld/ts_sample_itemicons.h"
#include "tools/sampleworld/ts_sample_magic.h"
#include "tools/sampleworld/ts_sample_ranged.h"
#include "tools/sampleworld/ts_sample_talk.h"

char const * const g_pcSampleMaceName         = "It_Sample_Mace";
char const * const g_pcSampleSwordRingName    = "It_Sample_SwordRing";
char const * const g_pcSampleShieldName       = "It_Sample_Shield";
char const * const g_pcSampleCrossbowName     = "It_Sample_Crossbow";
char const * const g_pcSampleBoltName         = "It_Bolt";
char const * const g_pcSampleLongbowName      = "It_Sample_Longbow";
char const * const g_pcSampleBroadArrowName   = "It_Sample_BroadArrow";
char const * const g_pcSampleStrawHatName     = "It_Sample_StrawHat";
char const * const g_arrSampleGoldBagNames[3] = {"It_Sample_GoldBagSmall", "It_Sample_GoldBagMedium",
                                                 "It_Sample_GoldBagLarge"};
char const * const g_pcSampleEmptyPurseName   = "It_Sample_EmptyPurse";
char const * const g_pcSampleTorchName        = "It_Torch";
char const * const g_pcSampleBurningTorchName = "It_Torch_Burning";
char const * const g_arrSampleFoodNames[9]    = {"It_Sample_Apple",    "It_Sample_Bread", "It_Sample_MilkJar",
                                                 "It_Sample_HerbPipe", "It_Sample_Ham",   "It_Sample_Herb",
                                                 "It_Sample_Cider",    "It_Sample_Stew",  "It_Sample_RoastFowl"};
char const * const g_arrSampleHealNames[3]    = {"It_Sample_HealDraughtSmall", "It_Sample_HealDraught",
                                                 "It_Sample_HealDraughtStrong"};

namespace
{
    // The script names an item's use names: its test and its AI function,
    // for the inventory's use and for the quick bar's (empty: none).
    struct SEquipUses
    {
        char const * m_pcInventoryTest;
        char const * m_pcInventoryUse;
        char const * m_pcQuickTest;
        char const * m_pcQuickUse;
    };

    struct SEquipItem
    {
        char const *   m_pcName;
        gEItemCategory m_enuCategory;
        gEItemUseType  m_enuUseType;
        TSI32          m_iGoldValue;
        char const *   m_pcMaterial;
        char const *   m_pcCanEquip; // empty: the item's default scripts
        char const *   m_pcEquip;
        char const *   m_pcUnEquip;
        SEquipUses     m_Uses;
    };

    SEquipUses const g_WeaponUses   = {"CanInventoryUse_Player_Weapon", "InventoryUse_Player_Weapon", "", ""};
    SEquipUses const g_WornUses     = {"CanInventoryUse_Player_Equipment", "InventoryUse_Player_Equipment",
                                       "CanQuickUse_Player", "QuickUse_Player"};
    SEquipUses const g_ShooterUses  = {"CanInventoryUse_Player_Weapon", "InventoryUse_Player_Weapon",
                                       "CanQuickUse_Player", "QuickUse_Player_RangedWeapon"};
    SEquipUses const g_WornOnlyUses = {"CanInventoryUse_Player_Equipment", "InventoryUse_Player_Equipment", "", ""};
    SEquipUses const g_TorchUses    = {"", "InventoryUse_Player_Torch", "", "QuickUse_PlayerTorch"};
    SEquipUses const g_HeldOnlyUses = {"", "", "", ""};

    SEquipItem const g_arrEquipItems[] = {
        {g_pcSampleMaceName, gEItemCategory_Weapon, gEItemUseType_1H, 70, "metal", "CanEquipMeleeWeapon",
         "OnEquipMeleeWeapon", "OnUnequipMeleeWeapon", g_WeaponUses},
        {g_pcSampleSwordRingName, gEItemCategory_Misc, gEItemUseType_Ring, 40, "metal", "", "OnEquipRing", "",
         g_WornUses},
        {g_pcSampleShieldName, gEItemCategory_Weapon, gEItemUseType_Shield, 45, "wood", "CanEquipShield",
         "OnEquipShield", "", g_WornUses},
        {g_pcSampleCrossbowName, gEItemCategory_Weapon, gEItemUseType_CrossBow, 90, "wood", "CanEquipRangedWeapon",
         "OnEquipCrossbow", "OnUnequipRangedWeapon", g_ShooterUses},
        {g_pcSampleBoltName, gEItemCategory_Weapon, gEItemUseType_Bolt, 1, "wood", "CanEquipBolt", "", "",
         g_HeldOnlyUses},
        {g_pcSampleLongbowName, gEItemCategory_Weapon, gEItemUseType_Bow, 80, "wood", "CanEquipRangedWeapon",
         "OnEquipBow", "OnUnequipRangedWeapon", g_WeaponUses},
        {g_pcSampleBroadArrowName, gEItemCategory_Weapon, gEItemUseType_Arrow, 2, "wood", "CanEquipArrow", "", "",
         g_WornOnlyUses},
        {g_pcSampleStrawHatName, gEItemCategory_Misc, gEItemUseType_Helmet, 3, "cloth", "CanEquipAmbientItem", "", "",
         g_WornOnlyUses},
        {g_arrSampleGoldBagNames[0],
         gEItemCategory_Misc,
         gEItemUseType_None,
         25,
         "cloth",
         "",
         "",
         "",
         {"", "InventoryUse_Player_GoldBagSmall", "", ""}},
        {g_arrSampleGoldBagNames[1],
         gEItemCategory_Misc,
         gEItemUseType_None,
         50,
         "cloth",
         "",
         "",
         "",
         {"", "InventoryUse_Player_GoldBagMedium", "", ""}},
        {g_arrSampleGoldBagNames[2],
         gEItemCategory_Misc,
         gEItemUseType_None,
         100,
         "cloth",
         "",
         "",
         "",
         {"", "InventoryUse_Player_GoldBagLarge", "", ""}},
        // Nothing in it: the test of its use has the player say so, and
        // the use refuses to open it (the purse stays).
        {g_pcSampleEmptyPurseName,
         gEItemCategory_Misc,
         gEItemUseType_None,
         1,
         "cloth",
         "",
         "",
         "",
         {"ContainerItem_Empty", "InventoryUse_Player_DoNotOpen", "", ""}},
        {g_pcSampleTorchName, gEItemCategory_Misc, gEItemUseType_Torch, 2, "wood", "", "", "", g_TorchUses},
        {g_pcSampleBurningTorchName, gEItemCategory_Misc, gEItemUseType_Torch, 0, "wood", "", "", "", g_HeldOnlyUses},
    };

    // Food, drink and the healing draughts, used up from the inventory by
    // the script library's consumable uses: each food restores the hit
    // points its modifier names (the pipe of herbs gives experience
    // instead, the draughts heal the party); the held-only items are what
    // the player holds while he eats the herb, the stew and the fowl, and a
    // talker while he drinks, eats and reads in a dialogue, and the loads a
    // porter carries, under the names the eating, the dialogue's and the
    // porter's scripts ask for.
    struct SConsumableItem
    {
        char const * m_pcName;
        TSI32        m_iGoldValue;
        char const * m_pcMaterial;
        char const * m_pcUse; // empty: only held
        TSI32        m_iHitPoints;
    };

    SConsumableItem const g_arrConsumableItems[] = {
        {g_arrSampleFoodNames[0], 3, "food", "InventoryUse_Player_ConsumeApple", 5},
        {g_arrSampleFoodNames[1], 4, "food", "InventoryUse_Player_ConsumeBread", 10},
        {g_arrSampleFoodNames[2], 5, "food", "InventoryUse_Player_ConsumeJar", 8},
        {g_arrSampleFoodNames[3], 6, "food", "InventoryUse_Player_ConsumeJoint", 0},
        {g_arrSampleFoodNames[4], 8, "food", "InventoryUse_Player_ConsumeMeat", 15},
        {g_arrSampleFoodNames[5], 5, "food", "InventoryUse_Player_ConsumePlant", 12},
        {g_arrSampleFoodNames[6], 4, "food", "InventoryUse_Player_ConsumePotion", 6},
        {g_arrSampleFoodNames[7], 9, "food", "InventoryUse_Player_ConsumeStew", 20},
        {g_arrSampleFoodNames[8], 12, "food", "InventoryUse_Player_ConsumeTurkey", 25},
        {"It_Plant_Eat", 0, "food", "", 0},
        {"It_Stew", 0, "food", "", 0},
        {"It_Chicken", 0, "food", "", 0},
        {"It_Rum", 0, "glass", "", 0},
        {"It_Beer", 0, "glass", "", 0},
        {"It_Meat_Fried", 0, "food", "", 0},
        {"It_FakeLetter", 0, "paper", "", 0},
        {"Carry_SmallBarrel", 0, "wood", "", 0},
        {"Carry_Crate", 0, "wood", "", 0},
        {g_arrSampleHealNames[0], 20, "glass", "InventoryUse_Player_HealMinor", 0},
        {g_arrSampleHealNames[1], 40, "glass", "InventoryUse_Player_HealMedium", 0},
        {g_arrSampleHealNames[2], 60, "glass", "InventoryUse_Player_HealEnhanced", 0},
    };

    // The mace asks for the sword skill at 2 and lends strength; the ring
    // lends a step of the sword skill.
    void EquipAddSkills(gCItem_PS & a_Item, char const * a_pcName)
    {
        bCString const strName(a_pcName);
        if (strName == g_pcSampleMaceName)
        {
            a_Item.AccessRequiredSkills().Add(gCSkillValue(gESkill_Combat_Sword, 2));
            a_Item.AccessModifySkills().Add(gCModifySkill(gESkill_Stat_STR, 5, gESkillModifier_AddValue));
        }
        else if (strName == g_pcSampleSwordRingName)
            a_Item.AccessModifySkills().Add(gCModifySkill(gESkill_Combat_Sword, 1, gESkillModifier_AddValue));
    }

    // Every item is held or worn, so each has the item use that spawns it
    // in its slot, then its inventory and quick-bar uses.
    bool EquipAddUses(eCTemplateEntity & a_Template, SEquipUses const & a_Uses)
    {
        bool const bInventory = *a_Uses.m_pcInventoryUse != '\0';
        bool const bQuick     = *a_Uses.m_pcQuickUse != '\0';
        if (bInventory && bQuick)
            g_SampleAddInteractionUse(a_Template, gEInteractionUseType_Item,
                                      {gEInteractionType_InventoryUse_Player, gEInteractionType_QuickUse_Player});
        else if (bInventory)
            g_SampleAddInteractionUse(a_Template, gEInteractionUseType_Item, {gEInteractionType_InventoryUse_Player});
        else
            g_SampleAddInteractionUse(a_Template, gEInteractionUseType_Item, {});
        auto * pUse = static_cast<gCInteraction_PS *>(a_Template.GetPropertySet(eEPropertySetType_Interaction));
        if (!pUse)
            return false;
        TSI32 iNext = 0;
        for (bool bUse : {bInventory, bQuick})
        {
            if (!bUse)
                continue;
            if (iNext >= pUse->GetInteractionCount())
                return false;
            gCInteraction * pInteraction = pUse->GetInteractionAt(iNext);
            char const *    pcTest       = iNext == 0 && bInventory ? a_Uses.m_pcInventoryTest : a_Uses.m_pcQuickTest;
            char const *    pcUse        = iNext == 0 && bInventory ? a_Uses.m_pcInventoryUse : a_Uses.m_pcQuickUse;
            if (*pcTest)
                pInteraction->SetCanInteractScript(eCScriptProxyScript(bCString(pcTest)));
            pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString(pcUse)));
            ++iNext;
        }
        return true;
    }

    // The bolt's flight, as the arrow's (straight, braked by the air, its hit
    // the arrow's) but faster; the crossbow's shot takes it from the hand.
    bool EquipAddBoltFlight(eCTemplateEntity & a_Template)
    {
        auto * pDamage = static_cast<gCDamage_PS *>(gCDamage_PS::CreateObject());
        pDamage->PostInitializeProperties();
        bool bDone = a_Template.AddPropertySet(pDamage) != TSFalse;
        pDamage->ReleaseReference();
        auto * pFlight = static_cast<gCProjectile2_PS *>(gCProjectile2_PS::CreateObject());
        pFlight->PostInitializeProperties();
        pFlight->SetStartVelocity(40.0f);
        gCFlightPathBallistic & Path      = pFlight->AccessFlightPathBallistic();
        Path.AccessGravity()              = 0.0f;
        Path.AccessVelocityLoss()         = 2.0f;
        Path.AccessDeactivationVelocity() = 1.0f;
        pFlight->SetShootScript(eCScriptProxyScript(bCString("OnShoot_Base")));
        pFlight->SetOnIntersectScript(eCScriptProxyScript(bCString("OnIntersect_Arrow")));
        bDone = a_Template.AddPropertySet(pFlight) != TSFalse && bDone;
        pFlight->ReleaseReference();
        return bDone;
    }

    // The item saved, then let go unless a_ppKeep takes it (its caller
    // lets it go).
    bool EquipWriteItem(SEquipItem const & a_Item, TSI32 a_iHitPoints = 0, eCTemplateEntity ** a_ppKeep = nullptr)
    {
        eCTemplateEntity * pTemplate =
            g_SampleCreateItemTemplate(a_Item.m_pcName, a_Item.m_enuCategory, a_Item.m_iGoldValue, a_Item.m_pcMaterial);
        if (!pTemplate)
            return false;
        bool   bDone = true;
        auto * pItem = static_cast<gCItem_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Item));
        if (!pItem)
            bDone = false;
        else
        {
            pItem->SetUseType(a_Item.m_enuUseType);
            if (*a_Item.m_pcCanEquip)
                pItem->AccessCanEquipScript() = eCScriptProxyScript(bCString(a_Item.m_pcCanEquip));
            if (*a_Item.m_pcEquip)
                pItem->AccessEquipScript() = eCScriptProxyScript(bCString(a_Item.m_pcEquip));
            if (*a_Item.m_pcUnEquip)
                pItem->AccessUnEquipScript() = eCScriptProxyScript(bCString(a_Item.m_pcUnEquip));
            EquipAddSkills(*pItem, a_Item.m_pcName);
            if (a_iHitPoints > 0)
                pItem->AccessModifySkills().Add(
                    gCModifySkill(gESkill_Atrib_HP, a_iHitPoints, gESkillModifier_AddValue));
        }
        if (bCString(a_Item.m_pcName) == g_pcSampleBoltName)
            bDone = EquipAddBoltFlight(*pTemplate) && bDone;
        bDone = EquipAddUses(*pTemplate, a_Item.m_Uses) && bDone;
        if (bCString(a_Item.m_pcName) == g_pcSampleBurningTorchName)
            bDone = g_SampleAddWorldTorchUses(*pTemplate) && bDone;
        bDone = g_SampleSaveItemTemplate(*pTemplate, a_Item.m_pcName) && bDone;
        if (a_ppKeep)
            *a_ppKeep = pTemplate;
        else
            g_SampleReleaseItemTemplate(pTemplate);
        return bDone;
    }
} // namespace

bool g_WriteSampleEquipmentTemplates()
{
    bool bDone = true;
    // The crossbow and its bolts are kept until the crossbowman who
    // carries them is written.
    eCTemplateEntity * pCrossbow = nullptr;
    eCTemplateEntity * pBolts    = nullptr;
    for (SEquipItem const & Item : g_arrEquipItems)
    {
        bCString const      strName(Item.m_pcName);
        eCTemplateEntity ** ppKeep = strName == g_pcSampleCrossbowName ? &pCrossbow
                                     : strName == g_pcSampleBoltName   ? &pBolts
                                                                       : nullptr;
        bDone                      = EquipWriteItem(Item, 0, ppKeep) && bDone;
    }
    bDone = g_WriteSampleCrossbowmanTemplate(pCrossbow, pBolts) && bDone;
    g_SampleReleaseItemTemplate(pCrossbow);
    g_SampleReleaseItemTemplate(pBolts);
    for (SConsumableItem const & Item : g_arrConsumableItems)
    {
        SEquipUses const Uses = {"", Item.m_pcUse, "", ""};
        SEquipItem const Equip{Item.m_pcName,
                               gEItemCategory_Consumable,
                               gEItemUseType_None,
                               Item.m_iGoldValue,
                               Item.m_pcMaterial,
                               "",
                               "",
                               "",
                               Uses};
        bDone = EquipWriteItem(Equip, Item.m_iHitPoints) && bDone;
    }
    return bDone;
}
