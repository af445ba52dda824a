// The lists' filter scripts: which stacks an inventory list shows with how
// many items and what may be marked of them, which log entries pass, what
// the log's selection tells the log page, and which map item the map page
// shows (its address as the script's whole result).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hud/ts_hudrecords.h"
#include "game/infos/ts_npcinfo.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/inventory/ts_map_ps.h"
#include "game/inventory/ts_recipe_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // Builds item, recipe and map templates, puts them as stacks into an entity's inventory and
    // calls the filter scripts by name on them. A test passes its argument through Filter as one
    // pointer-sized integer: a stack index for the inventory lists, the address of a log entry or
    // map request for the others. The result comes back in the same width, so it can be a row
    // amount, a flag or an address. Inventory filters also write the stack's select limit, so the
    // tests plant a limit before the call and read it back afterwards. Log and map filters are
    // judged by their result, or by the messages they leave in ScriptLog.
    class ListFilters : public CReactionWorld
    {
    protected:
        ListFilters() : CReactionWorld({}) {}

        // The result is used unchecked by the callers, so the owner must have both an instance and
        // an inventory property set.
        static gCInventory_PS * Inv(Entity const & a_Owner)
        {
            return static_cast<gCInventory_PS *>(a_Owner.GetInstance()->GetPropertySet(eEPropertySetType_Inventory));
        }
        // Category and mission flag are written into the template's own item property set, so they
        // have to be in place before a filter reads a stack made from it. The use type goes
        // through MakeItemTemplate instead.
        eCTemplateEntity * Item(char const * a_pcName, gEItemCategory a_enuCategory, bool a_bMission = false,
                                gEItemUseType a_enuUse = gEItemUseType_None)
        {
            eCTemplateEntity * pTemplate = MakeItemTemplate(a_pcName, a_enuUse);
            auto *             pItem     = static_cast<gCItem_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Item));
            pItem->AccessCategory()      = a_enuCategory;
            pItem->AccessMissionItem()   = a_bMission;
            return pTemplate;
        }
        // A recipe of the station's category that takes two of the
        // ingredient a time.
        eCTemplateEntity * Recipe(char const * a_pcName, gERecipeCategory a_enuCraft, eCTemplateEntity * a_pIngredient,
                                  gEItemCategory a_enuCategory = gEItemCategory_Written)
        {
            // The recipe is an ordinary item first; the craft data is a second property set on the
            // same template. The category can therefore be chosen freely, which the altar test
            // uses to make recipes filed as miscellaneous.
            eCTemplateEntity * pRecipe = Item(a_pcName, a_enuCategory);
            auto *             pCraft  = new gCRecipe_PS;
            pCraft->SetCraft(bTPropertyContainer<gERecipeCategory>(a_enuCraft));
            pCraft->AccessResultItem().SetEntity(Item("It_Result", gEItemCategory_Misc));
            gCCraftIngredient Ingredient;
            Ingredient.AccessItemTemplate().SetEntity(a_pIngredient);
            // Two per craft makes the arithmetic of the craft filters visible: 10 ore give 10 / 2
            // = 5 crafts, and an owner without the ingredient gets 0.
            Ingredient.SetItemAmount(2);
            pCraft->AccessCraftIngredients().Add(Ingredient);
            pRecipe->AddPropertySet(pCraft);
            // Gives up the reference held since new, once the template has taken the set; pCraft
            // must not be used after this.
            pCraft->ReleaseReference();
            return pRecipe;
        }
        // A written map item around the origin (where the hero stands) or
        // far from it, of that priority.
        eCTemplateEntity * MapItem(char const * a_pcName, bool a_bAroundHero, TSU32 a_u32Priority)
        {
            eCTemplateEntity * pTemplate = Item(a_pcName, gEItemCategory_Written);
            auto *             pMap      = new gCMap_PS;
            // The offset moves the whole square of 200 by 200 along both axes. With 0 it spans
            // -100 to 100 and covers the origin; with 1000 it spans 900 to 1100 and leaves the
            // origin out.
            float const        fOff      = a_bAroundHero ? 0.0f : 1000.0f;
            // The second coordinate grows upwards on the map: the top left corner has the smaller
            // first and the larger second value, the bottom right corner the reverse. Swapped
            // corners would give a rectangle of negative extent.
            pMap->AccessMapTopLeft()     = bCVector2(fOff - 100.0f, fOff + 100.0f);
            pMap->AccessMapBottomRight() = bCVector2(fOff + 100.0f, fOff - 100.0f);
            pMap->AccessPriority()       = a_u32Priority;
            pTemplate->AddPropertySet(pMap);
            pMap->ReleaseReference();
            return pTemplate;
        }
        // Returns what CreateItems returns, which the tests use as the stack's index for the
        // filters and the limit calls.
        static TSI32 Stack(Entity const & a_Owner, eCTemplateEntity * a_pTemplate, TSU32 a_u32Amount,
                           gEStackType a_enuType = gEStackType_Normal)
        {
            return Inv(a_Owner)->CreateItems(a_pTemplate, a_u32Amount, a_enuType);
        }
        // Calls the script with a_Self as its first entity and no second one. The result stays a
        // std::intptr_t because some scripts answer with an address, which a 32-bit integer would
        // cut on a 64-bit platform.
        static std::intptr_t Filter(char const * a_pcScript, Entity const & a_Self, std::intptr_t a_iArg)
        {
            return eCScriptProxyScript(bCString(a_pcScript)).CallScript(a_Self.GetInstance(), nullptr, a_iArg);
        }
        static std::intptr_t AddressOf(eCTemplateEntity * a_pTemplate)
        {
            // Converts to the eCEntity base before taking the number, since a base pointer may
            // differ in value from the derived one. The map filters' results are compared with
            // exactly this number.
            return reinterpret_cast<std::intptr_t>(static_cast<eCEntity *>(a_pTemplate));
        }
    };
} // namespace

// Each inventory filter on stacks of every kind: the row's amount (what is
// left to mark; -1 leaves the stack out) and the limit it sets.
TEST_F(ListFilters, EachInventoryFilterShowsItsStacksWithTheirLimits)
{
    Entity const Player = Hero();
    // One kind of stack to test: category, stack type and mission flag are the properties the
    // filters tell stacks apart by, and m_iSelection is how many of the five are already marked.
    struct SStack
    {
        char const *   m_pcName;
        gEItemCategory m_enuCategory;
        gEStackType    m_enuType;
        bool           m_bMission;
        TSI32          m_iSelection;
    };
    // Five of each; the selections are marked after the filters set a limit.
    SStack const arrStacks[] = {
        {"It_Sword", gEItemCategory_Weapon, gEStackType_Normal, false, 2},
        {"It_Helmet", gEItemCategory_Armor, gEStackType_Normal, false, 0},
        {"It_Apple", gEItemCategory_Consumable, gEStackType_Trade, false, 0},
        {"It_Rune", gEItemCategory_Magic, gEStackType_Normal, false, 0},
        {"It_Rope", gEItemCategory_Misc, gEStackType_Normal, false, 0},
        {"It_Book", gEItemCategory_Written, gEStackType_Normal, false, 0},
        {"It_Gold", gEItemCategory_None, gEStackType_Normal, false, 0},
        {"It_Relic", gEItemCategory_None, gEStackType_Normal, true, 0},
        {"It_Hidden", gEItemCategory_Misc, gEStackType_Trade, true, 0},
    };
    for (SStack const & Def : arrStacks)
    {
        TSI32 const iStack = Stack(Player, Item(Def.m_pcName, Def.m_enuCategory, Def.m_bMission), 5, Def.m_enuType);
        // The limit is raised to the whole amount first, so that the sword's selection of 2 lies
        // within it.
        Inv(Player)->SetSelectLimit(iStack, 5, TSFalse);
        Inv(Player)->SetSelection(iStack, Def.m_iSelection, TSFalse);
    }
    // Finds a stack by the name of its template, so the cases below can speak of names and need
    // not keep the indexes from creation. Answers -1 when no stack has the name.
    auto const Index = [&](char const * a_pcName) -> TSI32
    {
        for (TSI32 i = 0; i < Inv(Player)->GetStackCount(); ++i)
            if (Inv(Player)->GetStack(i)->GetTemplate().GetEntity()->GetName() == a_pcName)
                return i;
        return -1;
    };
    struct SCase
    {
        char const *              m_pcFilter;
        std::vector<char const *> m_arrShown;  // every other stack: -1
        // Stays 0 and unread for the filters that leave the sword out.
        TSI32                     m_iRowSword; // the row of the sword when it is shown
    };
    // The relic and the hidden item separate rules that look alike. The list without a category
    // filter drops gold and relic, which have no category, but keeps the hidden mission item. Loot
    // and pickpocket drop the apple, a trade stack, yet keep the hidden item, which is a trade
    // stack too but also a mission item.
    SCase const arrCases[] = {
        {"InvFilter_Category_None",
         {"It_Sword", "It_Helmet", "It_Apple", "It_Rune", "It_Rope", "It_Book", "It_Hidden"},
         3},
        {"InvFilter_Category_Weapon", {"It_Sword"}, 3},
        {"InvFilter_Category_Armor", {"It_Helmet"}, 0},
        {"InvFilter_Category_Consumable", {"It_Apple"}, 0},
        {"InvFilter_Category_Magic", {"It_Rune"}, 0},
        {"InvFilter_Category_Misc", {"It_Rope", "It_Hidden"}, 0},
        {"InvFilter_Category_Written", {"It_Book"}, 0},
        {"InvFilter_Trade", {"It_Apple", "It_Hidden"}, 0},
        {"InvFilter_Loot",
         {"It_Sword", "It_Helmet", "It_Rune", "It_Rope", "It_Book", "It_Gold", "It_Relic", "It_Hidden"},
         3},
        {"InvFilter_Pickpocket",
         {"It_Sword", "It_Helmet", "It_Rune", "It_Rope", "It_Book", "It_Gold", "It_Relic", "It_Hidden"},
         3},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcFilter);
        for (SStack const & Def : arrStacks)
        {
            SCOPED_TRACE(Def.m_pcName);
            TSI32 const iStack = Index(Def.m_pcName);
            // 99 is a value no filter would set for a stack of five, so finding it again after the
            // call shows that the filter did not touch the limit. It is planted anew for each pair
            // because an earlier filter may have set 5.
            Inv(Player)->SetSelectLimit(iStack, 99, TSFalse);
            bool bShown = false;
            for (char const * pcShown : Case.m_arrShown)
                bShown = bShown || std::string(pcShown) == Def.m_pcName;
            std::intptr_t const iRow = Filter(Case.m_pcFilter, Player, iStack);
            // The sword has 2 of 5 marked, so its row reads 5 - 2 = 3 where it is shown. The other
            // stacks have nothing marked and read 5.
            TSI32 const iExpected    = !bShown ? -1 : (std::string(Def.m_pcName) == "It_Sword" ? Case.m_iRowSword : 5);
            EXPECT_EQ(iRow, iExpected);
            // The limit is the full 5 even for the sword, whose row says 3: what is already marked
            // lowers the row but not the limit.
            EXPECT_EQ(Inv(Player)->GetSelectLimit(iStack), bShown ? 5 : 99) << "the limit is the amount";
        }
    }
    // The base: the amount of every stack of a category; the selection: what is marked.
    EXPECT_EQ(Filter("InvFilter_Base", Player, Index("It_Sword")), 5);
    // Gold has no category, which is enough for the base filter to leave it out.
    EXPECT_EQ(Filter("InvFilter_Base", Player, Index("It_Gold")), -1);
    EXPECT_EQ(Filter("InvFilter_Selection", Player, Index("It_Sword")), 2);
    // Nothing is marked of the helmet, and the selection list answers -1 for that instead of a row
    // with 0.
    EXPECT_EQ(Filter("InvFilter_Selection", Player, Index("It_Helmet")), -1);
}

// The trader's list shows only what the trade rules say he sells: his
// armour stays out although it lies in his trade stacks, while the player's
// own armour is offered like anything else.
TEST_F(ListFilters, TheTradeListShowsWhatTheOwnerSells)
{
    Entity const Player = Hero();
    Entity const Trader = Fighter("Trader");
    // The four cases share category and stack type and differ in use type and owner, so the
    // refusal of the trader's mail cannot come from its category.
    struct SCase
    {
        char const *  m_pcItem;
        gEItemUseType m_enuUse;
        bool          m_bPlayer;
        TSI32         m_iRow;
    };
    SCase const arrCases[] = {
        {"It_TraderMail", gEItemUseType_Armor, false, -1},
        {"It_TraderApple", gEItemUseType_None, false, 4},
        {"It_TraderSword", gEItemUseType_1H, false, 4},
        {"It_PlayerMail", gEItemUseType_Armor, true, 4},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcItem);
        Entity const Owner = Case.m_bPlayer ? Player : Trader;
        TSI32 const  iStack =
            Stack(Owner, Item(Case.m_pcItem, gEItemCategory_Armor, false, Case.m_enuUse), 4, gEStackType_Trade);
        // A failed creation ends the test here, because the index is the argument of both scripts
        // below.
        ASSERT_GE(iStack, 0);
        EXPECT_EQ(Filter("InvFilter_Trade", Owner, iStack), Case.m_iRow);
        // The selling rule answers 0 or 1 for the same stack and index. Checking it beside the
        // list catches a change to one of them that the other does not follow.
        EXPECT_EQ(Filter("OnWantsToSell", Owner, iStack), Case.m_iRow < 0 ? 0 : 1) << "the list follows the rules";
    }
}

// A stack of which nothing is left to mark is left out of the lists that
// show the remaining count.
TEST_F(ListFilters, AStackWhollyMarkedIsLeftOut)
{
    Entity const Player = Hero();
    TSI32 const  iSword = Stack(Player, Item("It_Sword", gEItemCategory_Weapon), 3);
    // All three are allowed and then all three are marked, so the remaining count is 3 - 3 = 0.
    // The filters must turn that into -1, as a row with 0 would still be a row.
    Inv(Player)->SetSelectLimit(iSword, 3, TSFalse);
    Inv(Player)->SetSelection(iSword, 3, TSFalse);
    for (char const * pcFilter : {"InvFilter_Category_Weapon", "InvFilter_Category_None", "InvFilter_Loot"})
        EXPECT_EQ(Filter(pcFilter, Player, iSword), -1) << pcFilter;
    // The same stack does appear in the selection list, which counts what is marked and not what
    // is left.
    EXPECT_EQ(Filter("InvFilter_Selection", Player, iSword), 3);
}

// The stations' filters list their own recipes only, with how often they
// can be made; the smiths' stations at most once, and a recipe that cannot
// be made at all with 0.
TEST_F(ListFilters, CraftFiltersListTheirRecipesWithWhatCanBeMade)
{
    Entity const       Player  = Hero();
    eCTemplateEntity * pOre    = Item("It_Ore", gEItemCategory_Misc);
    // The herb serves only as the potion's ingredient and is never put into the inventory, which
    // is what makes the potion's count 0.
    eCTemplateEntity * pHerb   = Item("It_Herb", gEItemCategory_Misc);
    TSI32 const        iBlade  = Stack(Player, Recipe("It_Recipe_Blade", gERecipeCategory_Smith_Forge, pOre), 1);
    TSI32 const        iPotion = Stack(Player, Recipe("It_Recipe_Potion", gERecipeCategory_Alchemy, pHerb), 1);
    TSI32 const        iRing   = Stack(Player, Recipe("It_Recipe_Ring", gERecipeCategory_Goldsmith, pOre), 1);
    // The ore goes in after the recipes, and the last check of this test relies on it being the
    // last stack.
    Stack(Player, pOre, 10);
    struct SCase
    {
        char const * m_pcFilter;
        TSI32        m_iStack;
        TSI32        m_iResult;
    };
    // Blade and ring both need two ore and there are 10, enough for five of each. The goldsmith's
    // filter answers 5, while the forge caps the same count at 1. The potion gets 0 from its own
    // station and -1 from a foreign one: 0 keeps the row, -1 removes it.
    SCase const arrCases[] = {
        {"InvFilter_Craft_Forge", iBlade, 1},       {"InvFilter_Craft_Anvil", iBlade, -1},
        {"InvFilter_Craft_CoolWeapon", iBlade, -1}, {"InvFilter_Craft_GrindStone", iBlade, -1},
        {"InvFilter_Craft_Alchemy", iPotion, 0},    {"InvFilter_Craft_Cooking", iPotion, -1},
        {"InvFilter_Craft_Goldsmith", iRing, 5},    {"InvFilter_Craft_Frying", iRing, -1},
        {"InvFilter_Craft_WriteScroll", iRing, -1}, {"InvFilter_Craft_Alchemy", iRing, -1},
        {"InvFilter_Craft_Forge", iRing, -1},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string(Case.m_pcFilter) + " " + std::to_string(Case.m_iStack));
        // 77 is none of the expected counts, so it shows whether the filter wrote a limit at all.
        Inv(Player)->SetSelectLimit(Case.m_iStack, 77, TSFalse);
        EXPECT_EQ(Filter(Case.m_pcFilter, Player, Case.m_iStack), Case.m_iResult);
        // A count of 0 is written as the limit too, so nothing can be marked of a recipe that
        // lacks its ingredients. Only a rejected stack keeps its 77.
        EXPECT_EQ(Inv(Player)->GetSelectLimit(Case.m_iStack), Case.m_iResult >= 0 ? Case.m_iResult : 77);
    }
    EXPECT_EQ(Filter("InvFilter_Craft_Forge", Player, Inv(Player)->GetStackCount() - 1), -1) << "ore is no recipe";
}

// The altar takes miscellaneous things one at a time, but neither the saw,
// the creature recipes, staffs nor recipes other than the goldsmith's.
TEST_F(ListFilters, TheAltarTakesMiscellaneousOfferingsOnly)
{
    Entity const       Player = Hero();
    eCTemplateEntity * pOre   = Item("It_Ore", gEItemCategory_Misc);
    struct SCase
    {
        eCTemplateEntity * m_pTemplate;
        TSI32              m_iResult;
    };
    // The feather is the plain case that passes. The saw and the creature recipes are made just
    // like it and carry no recipe property set, so their names alone must keep them out. Ring and
    // stew differ in craft category, and sword and coin fail by item category.
    SCase const arrCases[] = {
        {Item("It_Feather", gEItemCategory_Misc), 1},
        {Item("It_Saw", gEItemCategory_Misc), -1},
        {Item("It_Recipe_Horn", gEItemCategory_Misc), -1},
        {Item("It_Recipe_Rotworm", gEItemCategory_Misc), -1},
        {Item("It_Recipe_Sting", gEItemCategory_Misc), -1},
        {Item("It_Recipe_Tusk", gEItemCategory_Misc), -1},
        {Item("It_Recipe_Wing", gEItemCategory_Misc), -1},
        {Item("It_Staff", gEItemCategory_Misc, false, gEItemUseType_Staff), -1},
        {Recipe("It_Recipe_Ring", gERecipeCategory_Goldsmith, pOre, gEItemCategory_Misc), 1},
        {Recipe("It_Recipe_Stew", gERecipeCategory_Cooking, pOre, gEItemCategory_Misc), -1},
        {Item("It_Sword", gEItemCategory_Weapon), -1},
        {Item("It_Coin", gEItemCategory_None), -1},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pTemplate->GetName().GetText());
        // Four of each are put in, so that an answer of 1 is a real cap and not simply the amount.
        TSI32 const iStack = Stack(Player, Case.m_pTemplate, 4);
        EXPECT_EQ(Filter("InvFilter_Altar", Player, iStack), Case.m_iResult);
        if (Case.m_iResult >= 0)
        {
            // The limit has to follow the row here: with the stack's amount of 4 as limit, more
            // than one could be offered at a time.
            EXPECT_EQ(Inv(Player)->GetSelectLimit(iStack), 1);
        }
    }
}

// An integer that names no stack, or an owner without inventory: every
// inventory filter leaves it out and sets nothing.
TEST_F(ListFilters, AnIndexNamingNoStackIsLeftOut)
{
    Entity const Player = Hero();
    Entity const Rock(Make("Rock"));
    // A single stack makes 0 the one valid index and 1 the first one past the end.
    Stack(Player, Item("It_Sword", gEItemCategory_Weapon), 1);
    char const * const arrFilters[] = {"InvFilter_Base",
                                       "InvFilter_Category_None",
                                       "InvFilter_Category_Weapon",
                                       "InvFilter_Category_Armor",
                                       "InvFilter_Category_Consumable",
                                       "InvFilter_Category_Magic",
                                       "InvFilter_Category_Misc",
                                       "InvFilter_Category_Written",
                                       "InvFilter_Trade",
                                       "InvFilter_Selection",
                                       "InvFilter_Craft_Alchemy",
                                       "InvFilter_Craft_Cooking",
                                       "InvFilter_Craft_Frying",
                                       "InvFilter_Craft_Goldsmith",
                                       "InvFilter_Craft_WriteScroll",
                                       "InvFilter_Craft_Forge",
                                       "InvFilter_Craft_Anvil",
                                       "InvFilter_Craft_CoolWeapon",
                                       "InvFilter_Craft_GrindStone",
                                       "InvFilter_Altar",
                                       "InvFilter_Pickpocket",
                                       "InvFilter_Loot"};
    for (char const * pcFilter : arrFilters)
        for (std::intptr_t iBad : {std::intptr_t(-1), std::intptr_t(1), std::intptr_t(0x100000000LL)})
        {
            SCOPED_TRACE(std::string(pcFilter) + " " + std::to_string(iBad));
            EXPECT_EQ(Filter(pcFilter, Player, iBad), -1);
            // Index 0 is valid for the player, so this rejection can only come from the owner.
            EXPECT_EQ(Filter(pcFilter, Rock, 0), -1);
        }
}

// The log's filters by the kind of entry, the quests' status and the
// location; only exactly -1 rejects.
TEST_F(ListFilters, LogFiltersPassTheirEntries)
{
    auto * pRunning = static_cast<gCQuest *>(gCQuest::CreateObject());
    pRunning->SetStatus(bTPropertyContainer<gEQuestStatus>(gEQuestStatus_Running));
    pRunning->AccessLocationInfo() = gEInfoLocation_Harbor;
    auto * pDone                   = static_cast<gCQuest *>(gCQuest::CreateObject());
    pDone->SetStatus(bTPropertyContainer<gEQuestStatus>(gEQuestStatus_Success));
    pDone->AccessLocationInfo() = gEInfoLocation_Main;
    // No location is set on this quest. The table below expects it under the main location, so
    // that is what an untouched quest counts as.
    auto * pSilent              = static_cast<gCQuest *>(gCQuest::CreateObject());
    pSilent->SetStatus(bTPropertyContainer<gEQuestStatus>(gEQuestStatus_Running));
    pSilent->AccessSilent() = true;
    gSNPCInfo Teacher;
    Teacher.m_enuType     = gEInfoNPCType_Teacher;
    Teacher.m_enuLocation = gEInfoLocation_Monastery;
    gSNPCInfo Vendor;
    Vendor.m_enuType     = gEInfoNPCType_Vendor;
    Vendor.m_enuLocation = gEInfoLocation_Don;

    // An entry holds two pointers, the quest first and the note second, with one of them null.
    // They point at the objects above, which therefore have to live until the last filter call.
    gSLogSubject const Running{pRunning, nullptr}, Done{pDone, nullptr}, Silent{pSilent, nullptr},
        TeacherEntry{nullptr, &Teacher}, VendorEntry{nullptr, &Vendor};
    gSLogSubject const * const arrEntries[] = {&Running, &Done, &Silent, &TeacherEntry, &VendorEntry};
    struct SCase
    {
        char const * m_pcFilter;
        // The order must match arrEntries, since both are read with the same index.
        TSI32        m_arrResults[5]; // running, done, silent, teacher, vendor
    };
    // The status filters judge quests only, so both notes pass them. The silent quest fails both,
    // although its status is running, but still passes the type and location filters that fit it.
    SCase const arrCases[] = {
        {"LogFilter_None", {1, 1, 1, 1, 1}},
        {"LogFilter_Type_Quest", {1, 1, 1, -1, -1}},
        {"LogFilter_Type_Teacher", {-1, -1, -1, 1, -1}},
        {"LogFilter_Type_Vendor", {-1, -1, -1, -1, 1}},
        {"LogFilter_Status_QuestRunning", {1, -1, -1, 1, 1}},
        {"LogFilter_Status_QuestSuccess", {-1, 1, -1, 1, 1}},
        {"LogFilter_Loaction_Main", {-1, 1, 1, -1, -1}},
        {"LogFilter_Loaction_Harbor", {1, -1, -1, -1, -1}},
        {"LogFilter_Loaction_Monastery", {-1, -1, -1, 1, -1}},
        {"LogFilter_Loaction_Don", {-1, -1, -1, -1, 1}},
    };
    for (SCase const & Case : arrCases)
        for (int i = 0; i < 5; ++i)
        {
            SCOPED_TRACE(std::string(Case.m_pcFilter) + " entry " + std::to_string(i));
            // The entry travels as its address and the call has no self entity, so a log filter
            // has nothing but the entry to decide by.
            EXPECT_EQ(Filter(Case.m_pcFilter, None, reinterpret_cast<std::intptr_t>(arrEntries[i])),
                      Case.m_arrResults[i]);
        }
    EXPECT_EQ(Filter("HintFilter_Yes", None, 0), 1);
    // 12345 is no address of an entry, so the script must answer without following its argument.
    EXPECT_EQ(Filter("HintFilter_No", None, 12345), -1);
    pRunning->ReleaseReference();
    pDone->ReleaseReference();
    pSilent->ReleaseReference();
}

// Picking a log entry tells the log page's visible windows the quest
// (32841) or the note (32842) by address, with 1, letting go with 0; an
// entry with neither, or none, tells nothing.
TEST_F(ListFilters, TheLogsSelectionTellsTheLogPage)
{
    auto *             pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
    gSNPCInfo          Note;
    gSLogSubject const Quest{pQuest, nullptr}, NoteEntry{nullptr, &Note}, Empty{nullptr, nullptr};
    // The script log holds text, so the expected addresses are written as decimal numbers in the
    // same form.
    std::string const  strQuest = std::to_string(reinterpret_cast<std::intptr_t>(pQuest));
    std::string const  strNote  = std::to_string(reinterpret_cast<std::intptr_t>(&Note));
    // Empties the log of whatever building the world has left there, so that only the calls below
    // are counted.
    ScriptLog::Take();
    EXPECT_EQ(Filter("LogEvent_OnItemSelect", None, reinterpret_cast<std::intptr_t>(&Quest)), 0);
    EXPECT_EQ(Filter("LogEvent_OnItemDeselect", None, reinterpret_cast<std::intptr_t>(&Quest)), 0);
    EXPECT_EQ(Filter("LogEvent_OnItemSelect", None, reinterpret_cast<std::intptr_t>(&NoteEntry)), 0);
    EXPECT_EQ(Filter("LogEvent_OnItemDeselect", None, reinterpret_cast<std::intptr_t>(&NoteEntry)), 0);
    // The entry exists but names neither quest nor note; the next call passes no entry at all.
    // Both must return 0 like the others, without a message and without following a null pointer.
    EXPECT_EQ(Filter("LogEvent_OnItemSelect", None, reinterpret_cast<std::intptr_t>(&Empty)), 0);
    EXPECT_EQ(Filter("LogEvent_OnItemSelect", None, 0), 0);
    std::vector<std::string> arrSent;
    for (std::string const & strLine : ScriptLog::Take())
        if (strLine.rfind("SendGameMessage:", 0) == 0)
            arrSent.push_back(strLine);
    // Compares the whole list in order, so it also proves that the last two of the six calls sent
    // nothing. Each message carries its number, the address and then 1 for picking or 0 for
    // letting go.
    EXPECT_EQ(arrSent, (std::vector<std::string>{"SendGameMessage:None:32841:" + strQuest + ":1:4:1",
                                                 "SendGameMessage:None:32841:" + strQuest + ":0:4:1",
                                                 "SendGameMessage:None:32842:" + strNote + ":1:4:1",
                                                 "SendGameMessage:None:32842:" + strNote + ":0:4:1"}));
    pQuest->ReleaseReference();
}

// The world map: the second one when the player has it, else the first,
// else none; the answer is the map item's address, whole.
TEST_F(ListFilters, TheWorldMapFilterAnswersTheBestWorldMap)
{
    Entity const       Player  = Hero();
    eCTemplateEntity * pFirst  = MapItem("It_Map_World_OW1", true, 1);
    // Both world maps have the same area and priority, so neither can decide between them.
    eCTemplateEntity * pSecond = MapItem("It_Map_World_OW2", true, 1);
    // Without a map the answer is 0, a null address, and not the -1 that the list filters use for
    // leaving something out.
    EXPECT_EQ(Filter("MapFilter_Location_World", Player, 0), 0);
    TSI32 const iFirst = Stack(Player, pFirst, 1);
    EXPECT_EQ(Filter("MapFilter_Location_World", Player, 0), AddressOf(pFirst));
    Stack(Player, pSecond, 1);
    EXPECT_EQ(Filter("MapFilter_Location_World", Player, 0), AddressOf(pSecond));
    // With the first map gone the second must still be found, so the choice may not depend on
    // having both.
    Inv(Player)->DeleteStack(iFirst);
    EXPECT_EQ(Filter("MapFilter_Location_World", Player, 0), AddressOf(pSecond));
    EXPECT_EQ(Filter("MapFilter_None", Player, 0), 0);
    // The detail filters answer a plain flag, 1 or 0, where the location filters answer an
    // address.
    EXPECT_EQ(Filter("MapFilter_Details_Yes", Player, 0), 1);
    EXPECT_EQ(Filter("MapFilter_Details_No", Player, 0), 0);
}

// The local map: of the usable maps with the hero on them the one of the
// highest priority (the later one of equal priorities), never a world map;
// for a log request also with the quest's and the entity's places on it,
// and none for a quest the player no longer follows.
TEST_F(ListFilters, TheLocalMapFiltersChooseByPriorityAndRequest)
{
    Entity const       Player = Hero();
    // The world map and the far map get the highest priorities, 9 and 8. If either were wrongly
    // admitted to the local choice, it would beat every other map and show up at once.
    eCTemplateEntity * pWorld = MapItem("It_Map_World_OW2", true, 9);
    eCTemplateEntity * pFar   = MapItem("It_Map_Far", false, 8);
    eCTemplateEntity * pLow   = MapItem("It_Map_Low", true, 2);
    eCTemplateEntity * pHigh  = MapItem("It_Map_High", true, 5);
    eCTemplateEntity * pTie   = MapItem("It_Map_Tie", true, 5);
    Stack(Player, pWorld, 1);
    Stack(Player, pFar, 1);
    EXPECT_EQ(Filter("MapFilter_Local_Priority", Player, 0), 0) << "the world map and a map elsewhere";
    Stack(Player, pLow, 1);
    EXPECT_EQ(Filter("MapFilter_Local_Priority", Player, 0), AddressOf(pLow));
    Stack(Player, pHigh, 1);
    // Added after the high map with the same priority of 5, so the expected answer moves to this
    // one only if a later equal replaces an earlier one.
    Stack(Player, pTie, 1);
    EXPECT_EQ(Filter("MapFilter_Local_Priority", Player, 0), AddressOf(pTie));

    // A smith near the hero and a quest about him.
    Make("Smith", bCVector(10.0f, 0.0f, 10.0f));
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    ASSERT_NE(pManager, nullptr);
    auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
    pQuest->SetFileTitleA(bCString("Q_Smith"));
    pQuest->SetStatus(bTPropertyContainer<gEQuestStatus>(gEQuestStatus_Running));
    ASSERT_TRUE(pManager->AddQuest(pQuest));
    // The manager keeps the quest from here on. The test fetches it again by name further down
    // instead of using this pointer.
    pQuest->ReleaseReference();

    // The filter receives the request by address. The same object is changed between the calls, so
    // each call sees its present names.
    gSMapFilterRequest Request;
    EXPECT_EQ(Filter("MapFilter_Local_LogInfo", Player, reinterpret_cast<std::intptr_t>(&Request)), 0)
        << "an empty request";
    EXPECT_EQ(Filter("MapFilter_Local_LogInfo", Player, 0), 0);
    Request.entityName = "Smith";
    // The world map's 9 now beats the 5 of the local maps, whereas the priority filter above
    // passed over it.
    EXPECT_EQ(Filter("MapFilter_Local_LogInfo", Player, reinterpret_cast<std::intptr_t>(&Request)), AddressOf(pWorld))
        << "the world map counts for a request";
    // The entity's name is cleared so that the next answer rests on the quest alone.
    Request.entityName = "";
    Request.questName  = "Q_Smith";
    EXPECT_EQ(Filter("MapFilter_Local_LogInfo", Player, reinterpret_cast<std::intptr_t>(&Request)), AddressOf(pWorld));
    gCQuest * pKnown = pManager->GetQuest(bCString("Q_Smith"));
    ASSERT_NE(pKnown, nullptr);
    // Only the status changes while request and maps stay the same, so the drop from the world map
    // to 0 is due to the finished quest.
    pKnown->SetStatus(bTPropertyContainer<gEQuestStatus>(gEQuestStatus_Success));
    EXPECT_EQ(Filter("MapFilter_Local_LogInfo", Player, reinterpret_cast<std::intptr_t>(&Request)), 0)
        << "a finished quest";
    // Set back to running first, so that the silent flag is the only reason left for the filter to
    // answer 0.
    pKnown->SetStatus(bTPropertyContainer<gEQuestStatus>(gEQuestStatus_Running));
    pKnown->AccessSilent() = true;
    EXPECT_EQ(Filter("MapFilter_Local_LogInfo", Player, reinterpret_cast<std::intptr_t>(&Request)), 0)
        << "a silent quest";
}
