// The trade rules of the HUD's inventory screens: what a trader sells,
// which transfers the player may make and the price of a stack.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "engine/core/ts_debugmodule.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/hud/ts_hudrecords.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/inventory/ts_recipe_ps.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    class HudRules : public CReactionWorld
    {
    protected:
        HudRules() : CReactionWorld({"IsInPlayerParty"}) {}
        static gCInventory_PS * InventoryOf(Entity const & a_Owner)
        {
            return static_cast<gCInventory_PS *>(a_Owner.GetInstance()->GetPropertySet(eEPropertySetType_Inventory));
        }
        TSI32 StackOf(Entity const & a_Owner, char const * a_pcName, gEItemUseType a_enuUse, TSI32 a_iGold)
        {
            eCTemplateEntity * pTemplate = MakeItemTemplate(a_pcName, a_enuUse);
            auto *             pItem     = static_cast<gCItem_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Item));
            pItem->SetGoldValue(a_iGold);
            return InventoryOf(a_Owner)->CreateItems(pTemplate, 1, gEStackType_Normal);
        }
        // An item whose interaction component offers one use of that type.
        eCTemplateEntity * UsableItem(char const * a_pcName, gEItemUseType a_enuUse, gEInteractionType a_enuType)
        {
            eCTemplateEntity * pTemplate = MakeItemTemplate(a_pcName, a_enuUse);
            auto *             pUse      = static_cast<gCInteraction *>(gCInteraction::CreateObject());
            pUse->AccessType()           = a_enuType;
            pUse->AccessInteractScript() = gCScriptProxyAIFunction(bCString("InventoryUse_Player_Test"));
            static_cast<gCInteraction_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Interaction))
                ->AddInteraction(pUse);
            pUse->ReleaseReference();
            return pTemplate;
        }
        static TSI32 QuickSlotOf(Entity const & a_Owner, TSI32 a_iStack)
        {
            return InventoryOf(a_Owner)->GetStack(a_iStack)->GetQuickSlot();
        }
        static TSI32 AssignKey(Entity const & a_Owner, TSI32 a_iStack, TSI32 a_iSlot)
        {
            gSStackSlotArg Arg{a_iStack, a_iSlot};
            return CallWith("OnPlayerAssignStackKey", a_Owner, None, reinterpret_cast<std::intptr_t>(&Arg));
        }
        // The game-log lines since the last look, "type:text", but for the
        // subtitles of voice lines (type 2).
        std::vector<std::string> GameLog()
        {
            std::vector<std::string> arrLines;
            CHudLogLines const       arrLog = HudLogLines(m_Hud);
            for (TSI32 i = m_iLogSeen; i < arrLog.GetCount(); ++i)
                if (static_cast<int>(arrLog[i].m_enuType) != 2)
                    arrLines.push_back(std::to_string(static_cast<int>(arrLog[i].m_enuType)) + ":" +
                                       arrLog[i].m_strText.GetAnsiText().GetText());
            m_iLogSeen = arrLog.GetCount();
            return arrLines;
        }
        TSI32 m_iLogSeen = 0;
    };
} // namespace

// A trader keeps his armour; the player sells anything.
TEST_F(HudRules, WantsToSell)
{
    Entity const Player = Hero();
    Entity const Trader = Fighter("Trader");
    TSI32 const  iArmor = StackOf(Trader, "It_Armor", gEItemUseType_Armor, 100);
    TSI32 const  iSword = StackOf(Trader, "It_Sword", gEItemUseType_1H, 100);
    EXPECT_EQ(Call("OnWantsToSell", Trader, None, iArmor), 0);
    EXPECT_EQ(Call("OnWantsToSell", Trader, None, iSword), 1);
    EXPECT_EQ(Call("OnWantsToSell", Player, None, StackOf(Player, "It_Mail", gEItemUseType_Armor, 100)), 1);
    EXPECT_EQ(Call("OnWantsToSell", Trader, None, -1), 0) << "a stack that is none is not for sale";
}

// The player fills containers but hands nothing to people; others may.
TEST_F(HudRules, CanTransfer)
{
    Entity const Player = Hero();
    Entity const Trader = Fighter("Trader");
    Entity const Chest(Make("Chest"));
    EXPECT_EQ(Call("OnPlayerCanTransfer", Player, Trader), 0);
    EXPECT_EQ(Call("OnPlayerCanTransfer", Player, Chest), 1);
    EXPECT_EQ(Call("OnPlayerCanTransfer", Trader, Player), 1);
}

// The price: the gold value, 0.3 of it when the player sells, truncated
// and never below 1.
TEST_F(HudRules, GoldCost)
{
    Entity const Player = Hero();
    Entity const Trader = Fighter("Trader");
    struct SCase
    {
        bool  m_bPlayer;
        TSI32 m_iGold;
        TSI32 m_iPrice;
    };
    for (SCase const Case : {SCase{true, 1, 1}, SCase{true, 10, 3}, SCase{true, 19, 5}, SCase{true, 0, 1},
                             SCase{false, 1, 1}, SCase{false, 19, 19}, SCase{false, 0, 1}})
    {
        Entity const Owner  = Case.m_bPlayer ? Player : Trader;
        TSI32 const  iStack = StackOf(Owner, "It_Goods", gEItemUseType_1H, Case.m_iGold);
        EXPECT_EQ(Call("OnPlayerGetGoldCost", None, Owner, iStack), Case.m_iPrice)
            << Case.m_bPlayer << " " << Case.m_iGold;
    }
    EXPECT_EQ(Call("OnPlayerGetGoldCost", None, Trader, 99), 1) << "an index naming no stack";
}

// A station's recipes are known when a recipe of its category lies in one
// of the owner's stacks that are not hidden.
TEST_F(HudRules, HasRecipes)
{
    Entity const       Player = Hero();
    Entity const       Station(Make("Cauldron"));
    eCTemplateEntity * pRecipe = MakeItemTemplate("It_Recipe_Potion", gEItemUseType_None);
    auto *             pCraft  = new gCRecipe_PS;
    pCraft->SetCraft(bTPropertyContainer<gERecipeCategory>(gERecipeCategory_Alchemy));
    pRecipe->AddPropertySet(pCraft);
    pCraft->ReleaseReference();
    EXPECT_EQ(Call("HasRecipes", Player, Station, gERecipeCategory_Alchemy), 0) << "no interaction at the station";
    Add<gCInteraction_PS>(Station);
    EXPECT_EQ(Call("HasRecipes", Player, Station, gERecipeCategory_Alchemy), 0) << "no recipe yet";
    InventoryOf(Player)->CreateItems(pRecipe, 1, gEStackType_Hidden);
    EXPECT_EQ(Call("HasRecipes", Player, Station, gERecipeCategory_Alchemy), 0) << "a hidden recipe does not count";
    InventoryOf(Player)->CreateItems(pRecipe, 1, gEStackType_Normal);
    EXPECT_EQ(Call("HasRecipes", Player, Station, gERecipeCategory_Alchemy), 1);
    EXPECT_EQ(Call("HasRecipes", Player, Station, gERecipeCategory_Cooking), 0);
}

// Using a stack begins its item's inventory use, the stack index as the
// use's integer; an item without such a use, or an index naming no stack,
// is not used.
TEST_F(HudRules, UseStack)
{
    Entity const Player = Hero();
    Add<gCInteraction_PS>(Player);
    TSI32 const iPotion = InventoryOf(Player)->CreateItems(
        UsableItem("It_Potion", gEItemUseType_None, gEInteractionType_InventoryUse_Player), 1, gEStackType_Normal);
    TSI32 const iCharm = InventoryOf(Player)->CreateItems(
        UsableItem("It_Charm", gEItemUseType_None, gEInteractionType_QuickUse_Player), 1, gEStackType_Normal);
    for (TSI32 const iStack : {iCharm, TSI32(99), TSI32(-1)})
        EXPECT_EQ(Call("OnPlayerUseStack", Player, None, iStack), 0) << iStack;
    EXPECT_EQ(Get<gCInteraction_PS>(Player)->GetCurrentTargetInteraction(), nullptr);
    EXPECT_EQ(Call("OnPlayerUseStack", Player, None, iPotion), 1);
    gCInteraction_PS const * pUser = Get<gCInteraction_PS>(Player);
    ASSERT_NE(pUser->GetCurrentTargetInteraction(), nullptr);
    EXPECT_EQ(pUser->GetCurrentTargetInteraction()->GetType().GetValue(), gEInteractionType_InventoryUse_Player);
    EXPECT_EQ(pUser->GetCurrentIntParam(), iPotion);
    Entity const Nobody = Fighter("Nobody");
    EXPECT_EQ(Call("OnPlayerUseStack", Nobody, None, 0), 0) << "a user without an interaction component";
}

// A quick slot's key begins the quick use of the item on the slot, the
// slot as the use's integer (the quick-use functions find the stack by
// it); an empty slot, an item with no quick use and a user without an
// interaction component use nothing.
TEST_F(HudRules, UseQuickSlot)
{
    Entity const Player = Hero();
    Add<gCInteraction_PS>(Player);
    PSInventory Inventory(Player);
    TSI32 const iPotion = InventoryOf(Player)->CreateItems(
        UsableItem("It_Potion", gEItemUseType_None, gEInteractionType_InventoryUse_Player), 1, gEStackType_Normal);
    TSI32 const iCharm = InventoryOf(Player)->CreateItems(
        UsableItem("It_Charm", gEItemUseType_None, gEInteractionType_QuickUse_Player), 1, gEStackType_Normal);
    ASSERT_TRUE(Inventory.AssignStackToQuickSlot(iPotion, 3));
    ASSERT_TRUE(Inventory.AssignStackToQuickSlot(iCharm, 6));
    gCInteraction_PS const * pUser = Get<gCInteraction_PS>(Player);
    for (TSI32 const iSlot : {3, 5, 9})
    {
        EXPECT_EQ(Call("PlayerUseQuickSlot", Player, None, iSlot), 0) << iSlot;
        EXPECT_EQ(pUser->GetCurrentTargetInteraction(), nullptr) << iSlot;
    }
    EXPECT_EQ(Call("PlayerUseQuickSlot", Player, None, 6), 1);
    ASSERT_NE(pUser->GetCurrentTargetInteraction(), nullptr);
    EXPECT_EQ(pUser->GetCurrentTargetInteraction()->GetType().GetValue(), gEInteractionType_QuickUse_Player);
    EXPECT_EQ(pUser->GetCurrentIntParam(), 6);
    Entity const Nobody = Fighter("Nobody");
    EXPECT_FALSE(PSInteraction(Nobody).PlayerUseQuickSlot(6)) << "a user without an interaction component";
}

namespace
{
    // The rules with the crafting screen's texts and a table for focus
    // names.
    class HudCrafting : public HudRules
    {
    protected:
        HudCrafting()
        {
            m_Game.Files().Write("data/compiled/loc.ini",
                                 "[strings]\r\nprefix=game\r\ncsv=#K4:/data/compiled/game.csv\r\n"
                                 "bin=#K4:/data/compiled/game.bin\r\n[focus]\r\nprefix=focus\r\n"
                                 "csv=#K4:/data/compiled/focus.csv\r\nbin=#K4:/data/compiled/focus.bin\r\n");
            m_Game.Files().Write("data/compiled/game.csv", "ID|English_Text\r\nHUD_Production|Made $(value)of "
                                                           "$(name)\r\nHUD_MissingSkill|Not skilled\r\n"
                                                           "HUD_NoIngredients|Nothing to work with\r\n");
            m_Game.Files().Write("data/compiled/focus.csv", "ID|English_Text\r\n");
        }
        void SetUp() override
        {
            HudRules::SetUp();
            eCLocAdmin2::Shutdown();
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
        }
        void TearDown() override
        {
            HudRules::TearDown();
            eCLocAdmin2::Shutdown();
        }
    };
} // namespace

// Crafting n logs the production with the result's focus name and "n "; a
// missing skill or missing ingredients are said and logged as such, and
// nothing is crafted.
TEST_F(HudCrafting, SynthRecipe)
{
    Entity const       Player  = Hero();
    eCTemplateEntity * pResult = MakeItemTemplate("It_Stew", gEItemUseType_None);
    static_cast<gCInteraction_PS *>(pResult->GetPropertySet(eEPropertySetType_Interaction))
        ->SetFocusName(bCUnicodeString("Stew"));
    eCTemplateEntity * pRecipe = MakeItemTemplate("It_Recipe_Stew", gEItemUseType_None);
    auto *             pCraft  = new gCRecipe_PS;
    pCraft->SetResultItem(eCTemplateEntityProxy(pResult));
    pRecipe->AddPropertySet(pCraft);
    pCraft->ReleaseReference();
    GameLog();
    Logged("Synthesize");
    EXPECT_EQ(CallWith("OnPlayerSynthRecipe", Player, Entity(pRecipe), 3), 1);
    EXPECT_EQ(GameLog(), std::vector<std::string>{"0:Made 3 of Stew"});
    EXPECT_EQ(Logged("Synthesize"), std::vector<std::string>{"Synthesize:PC_Hero:It_Recipe_Stew:3:3"});
    TSI32 const iStew = InventoryOf(Player)->FindStackIndex(pResult, -1);
    ASSERT_GE(iStew, 0);
    EXPECT_EQ(InventoryOf(Player)->GetAmount(iStew), 3);

    struct SCase
    {
        std::intptr_t m_iCount;
        char const *  m_pcLine;
        char const *  m_pcLog;
    };
    double fNow = 2000.0;
    for (SCase const Case :
         {SCase{-1, "MissingSkill", "1:Not skilled"}, SCase{0, "MissingIngredients", "1:Nothing to work with"}})
    {
        // The player's lines have a pause between them.
        SetPlayingTime(fNow += 10.0);
        EXPECT_EQ(CallWith("OnPlayerSynthRecipe", Player, Entity(pRecipe), Case.m_iCount), 0) << Case.m_iCount;
        EXPECT_EQ(GameLog(), std::vector<std::string>{Case.m_pcLog}) << Case.m_iCount;
        EXPECT_EQ(Spoken(), std::vector<std::string>{std::string("PC_Hero:PC_Hero:") + Case.m_pcLine + ":0:0"})
            << Case.m_iCount;
    }
    EXPECT_EQ(InventoryOf(Player)->GetAmount(iStew), 3) << "nothing more crafted";
}

// Quick slot 0 equips the melee weapon (or the shield), 1 the ranged
// weapon (or the ammunition); the quick bar takes what can be used from
// it, moving the hold slot along with the stack; a stack already in the
// slot, a record that is none or an index naming no stack changes nothing.
TEST_F(HudRules, AssignStackKey)
{
    Entity const     Player     = Hero();
    gCInventory_PS * pInventory = InventoryOf(Player);
    TSI32 const      iSword     = StackOf(Player, "It_Sword", gEItemUseType_1H, 10);
    TSI32 const      iBow       = StackOf(Player, "It_Bow", gEItemUseType_Bow, 10);
    TSI32 const      iPotion    = pInventory->CreateItems(
                UsableItem("It_QuickPotion", gEItemUseType_None, gEInteractionType_QuickUse_Player), 1, gEStackType_Normal);
    TSI32 const iStone = StackOf(Player, "It_Stone", gEItemUseType_None, 1);

    EXPECT_EQ(AssignKey(Player, iSword, 0), 1);
    EXPECT_EQ(pInventory->FindStackIndex(gEEquipSlot_MeleeWeapon), iSword);
    EXPECT_EQ(AssignKey(Player, iBow, 1), 1);
    EXPECT_EQ(pInventory->FindStackIndex(gEEquipSlot_RangedWeapon), iBow);
    EXPECT_EQ(AssignKey(Player, iStone, 0), 0) << "a stone is no weapon";
    EXPECT_EQ(AssignKey(Player, iStone, 4), 0) << "nor can it be used from the quick bar";
    EXPECT_EQ(QuickSlotOf(Player, iStone), -1);

    Logged("ArrangeStacks");
    EXPECT_EQ(AssignKey(Player, iPotion, 4), 1);
    EXPECT_EQ(QuickSlotOf(Player, iPotion), 4);
    EXPECT_EQ(Logged("ArrangeStacks"), std::vector<std::string>{"ArrangeStacks:PC_Hero"});
    EXPECT_EQ(AssignKey(Player, iPotion, 4), 0) << "already in that slot";

    // The hold slot names the potion's slot: it follows the potion.
    Call("SetCurrentHoldQuickSlot", None, None, 4);
    EXPECT_EQ(AssignKey(Player, iPotion, 6), 1);
    EXPECT_EQ(QuickSlotOf(Player, iPotion), 6);
    EXPECT_EQ(Call("GetCurrentHoldQuickSlot", None, None, 0), 6);
    EXPECT_EQ(AssignKey(Player, iPotion, -1), 1);
    EXPECT_EQ(QuickSlotOf(Player, iPotion), -1);
    EXPECT_EQ(Call("GetCurrentHoldQuickSlot", None, None, 0), 0) << "off the bar: the hold slot becomes 0";
    // Another stack's slot is taken from it.
    EXPECT_EQ(AssignKey(Player, iPotion, 5), 1);
    TSI32 const iTonic = pInventory->CreateItems(
        UsableItem("It_Tonic", gEItemUseType_None, gEInteractionType_QuickUse_Player), 1, gEStackType_Normal);
    EXPECT_EQ(AssignKey(Player, iTonic, 5), 1);
    EXPECT_EQ(QuickSlotOf(Player, iTonic), 5);
    EXPECT_EQ(QuickSlotOf(Player, iPotion), -1);

    for (TSI32 const iStack : {TSI32(99), TSI32(-1)})
        EXPECT_EQ(AssignKey(Player, iStack, 3), 0) << "index " << iStack;
    EXPECT_EQ(CallWith("OnPlayerAssignStackKey", Player, None, 0), 0) << "no record";
}

// The entity debug display flips with each call.
TEST_F(HudRules, ToggleEntityDebug)
{
    eCDebugModule * pDebug = eCDebugModule::GetInstance();
    ASSERT_NE(pDebug, nullptr);
    bool const bWas = pDebug->IsVisibleEntities();
    EXPECT_EQ(Call("OnToggleEntityDebug", None), 1);
    EXPECT_NE(pDebug->IsVisibleEntities(), bWas);
    EXPECT_EQ(Call("OnToggleEntityDebug", None), 1);
    EXPECT_EQ(pDebug->IsVisibleEntities(), bWas);
}
