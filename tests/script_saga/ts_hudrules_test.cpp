// The trade rules of the HUD's inventory screens: what a trader sells,
// which transfers the player may make and the price of a stack.

#include <gtest/gtest.h>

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
