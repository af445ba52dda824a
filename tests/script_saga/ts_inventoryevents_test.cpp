// The scripts of the inventory-like pages: marking items of a stack by a
// click (asking the amount above the slider threshold), the other side
// taking them, drops into lists and slots, quick keys, the trade's button,
// theft, and the pick of one stack; and what each answers to an index that
// names no stack.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/hud/ts_hudrecords.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/input/ts_actionadmin.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/inventory/ts_recipe_ps.h"
#include "game/session/ts_session.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    class InventoryEvents : public CReactionWorld
    {
    protected:
        // A table for the items' focus names, so that the amount question's
        // caption shows them.
        InventoryEvents() : CReactionWorld({})
        {
            m_Game.Files().Write("data/compiled/loc.ini",
                                 "[strings]\r\nprefix=game\r\ncsv=#K4:/data/compiled/game.csv\r\n"
                                 "bin=#K4:/data/compiled/game.bin\r\n[focus]\r\nprefix=focus\r\n"
                                 "csv=#K4:/data/compiled/focus.csv\r\nbin=#K4:/data/compiled/focus.bin\r\n");
            m_Game.Files().Write("data/compiled/game.csv", "ID|English_Text\r\n");
            m_Game.Files().Write("data/compiled/focus.csv", "ID|English_Text\r\n");
        }

        void SetUp() override
        {
            CReactionWorld::SetUp();
            eCLocAdmin2::Shutdown();
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
            Panelkit::ResetAmountControls();
            PSInteraction::ForgetCurrentTargets();
            gSPlayerActionBuffer::Reset();
        }
        void TearDown() override
        {
            Panelkit::ResetAmountControls();
            PSInteraction::ForgetCurrentTargets();
            gSPlayerActionBuffer::Reset();
            if (gCSession * pSession = gCSession::GetInstance())
                pSession->SetTrader(nullptr);
            CReactionWorld::TearDown();
            eCLocAdmin2::Shutdown();
        }

        static gCInventory_PS * Inv(Entity const & a_Owner)
        {
            return static_cast<gCInventory_PS *>(a_Owner.GetInstance()->GetPropertySet(eEPropertySetType_Inventory));
        }
        // An item template of the category, its focus name the name
        // without its "It_", worth the gold a piece.
        eCTemplateEntity * Item(char const * a_pcName, gEItemCategory a_enuCategory, TSI32 a_iGold = 1,
                                bool a_bMission = false, gEItemUseType a_enuUse = gEItemUseType_None)
        {
            eCTemplateEntity * pTemplate = MakeItemTemplate(a_pcName, a_enuUse);
            auto *             pItem     = static_cast<gCItem_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Item));
            pItem->AccessCategory()      = a_enuCategory;
            pItem->SetGoldValue(a_iGold);
            pItem->AccessMissionItem()    = a_bMission;
            pItem->AccessEffectMaterial() = bCString("wood");
            std::string const strName     = a_pcName;
            std::string const strFocus    = strName.rfind("It_", 0) == 0 ? strName.substr(3) : strName;
            static_cast<gCInteraction_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Interaction))
                ->SetFocusName(bCUnicodeString(strFocus.c_str()));
            return pTemplate;
        }
        // The same with a use on the quick bar.
        eCTemplateEntity * QuickItem(char const * a_pcName)
        {
            eCTemplateEntity * pTemplate = Item(a_pcName, gEItemCategory_Consumable);
            auto *             pUse      = static_cast<gCInteraction *>(gCInteraction::CreateObject());
            pUse->AccessType()           = gEInteractionType_QuickUse_Player;
            static_cast<gCInteraction_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Interaction))
                ->AddInteraction(pUse);
            pUse->ReleaseReference();
            return pTemplate;
        }
        static TSI32 Stack(Entity const & a_Owner, eCTemplateEntity * a_pTemplate, TSU32 a_u32Amount,
                           gEStackType a_enuType = gEStackType_Normal)
        {
            return Inv(a_Owner)->CreateItems(a_pTemplate, a_u32Amount, a_enuType);
        }
        // A container with an inventory whose stacks are all selectable.
        Entity Chest(char const * a_pcName = "Chest")
        {
            Entity Result(Make(a_pcName));
            Add<gCInventory_PS>(Result);
            return Result;
        }
        static TSI32 Held(Entity const & a_Owner, char const * a_pcName)
        {
            gCInventory_PS const * pInventory = Inv(a_Owner);
            TSI32                  iAmount    = 0;
            for (TSI32 i = 0; i < pInventory->GetStackCount(); ++i)
            {
                eCTemplateEntity const * pTemplate = pInventory->GetStack(i)->GetTemplate().GetEntity();
                if (pTemplate && pTemplate->GetName() == a_pcName)
                    iAmount += pInventory->GetAmount(i);
            }
            return iAmount;
        }
        // The log lines of those operations since the last look.
        static std::vector<std::string> Logged(std::vector<std::string> const & a_arrPrefixes)
        {
            std::vector<std::string> arrLines;
            for (std::string const & strLine : ScriptLog::Take())
                for (std::string const & strPrefix : a_arrPrefixes)
                    if (strLine.rfind(strPrefix, 0) == 0)
                        arrLines.push_back(strLine);
            return arrLines;
        }
    };
} // namespace

// A click on a container's stack: above the threshold the amount is asked,
// from 1 to what is left, starting there, under the item's name; the
// player takes what was chosen (or one item at or below the threshold)
// and the move's effect starts on the container. A cancelled question
// moves nothing.
TEST_F(InventoryEvents, ALootClickAsksTheAmountOnlyAboveTheSliderThreshold)
{
    struct SCase
    {
        TSU32                    m_u32Amount;
        int                      m_iAnswerResult; // -1: no answer scripted
        int                      m_iAnswerValue;
        TSI32                    m_iTaken;
        std::vector<std::string> m_arrLog;
    };
    SCase const arrCases[] = {
        {10,
         1,
         4,
         4,
         {"ModalStackAmount:None:1:10:10:Arrow", "LootSelections:PC_Hero:Chest:1",
          "StartEffect:Chest:eff_item_wood_transfer_01"}},
        {10, 0, 4, 0, {"ModalStackAmount:None:1:10:10:Arrow"}},
        {3, -1, 0, 1, {"LootSelections:PC_Hero:Chest:1", "StartEffect:Chest:eff_item_wood_transfer_01"}},
        {5, -1, 0, 1, {"LootSelections:PC_Hero:Chest:1", "StartEffect:Chest:eff_item_wood_transfer_01"}},
        {6,
         1,
         6,
         6,
         {"ModalStackAmount:None:1:6:6:Arrow", "LootSelections:PC_Hero:Chest:1",
          "StartEffect:Chest:eff_item_wood_transfer_01"}},
    };
    Entity const       Player  = Hero();
    eCTemplateEntity * pArrow  = Item("It_Arrow", gEItemCategory_Weapon);
    int                iChests = 0;
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_u32Amount);
        std::string const strName = "Chest" + std::to_string(iChests++);
        Entity const      Box     = Chest(strName.c_str());
        TSI32 const       iStack  = Stack(Box, pArrow, Case.m_u32Amount);
        Inv(Box)->SetMaxSelectLimit();
        Panelkit::ResetAmountControls();
        if (Case.m_iAnswerResult >= 0)
            Panelkit::SetStackAmountAnswer(Case.m_iAnswerResult, Case.m_iAnswerValue);
        TSI32 const iBefore = Held(Player, "It_Arrow");
        ScriptLog::Take();
        EXPECT_EQ(CallWith("InvEvent_OnClick_LootItem", Box, None, iStack), 0);
        std::vector<std::string> arrExpected;
        for (std::string strLine : Case.m_arrLog)
        {
            std::size_t const uAt = strLine.find("Chest");
            if (uAt != std::string::npos)
                strLine.replace(uAt, 5, strName);
            arrExpected.push_back(strLine);
        }
        EXPECT_EQ(Logged({"ModalStackAmount:", "LootSelections:", "StartEffect:"}), arrExpected);
        EXPECT_EQ(Held(Player, "It_Arrow") - iBefore, Case.m_iTaken);
        EXPECT_EQ(Held(Box, "It_Arrow"), static_cast<TSI32>(Case.m_u32Amount) - Case.m_iTaken);
    }
}

// The amount question without a dialog to show counts as cancelled: the
// player never takes what he did not choose.
TEST_F(InventoryEvents, AnAmountQuestionWithoutItsDialogTakesNothing)
{
    Entity const Player = Hero();
    Entity const Box    = Chest();
    TSI32 const  iStack = Stack(Box, Item("It_Arrow", gEItemCategory_Weapon), 10);
    Inv(Box)->SetMaxSelectLimit();
    EXPECT_EQ(CallWith("InvEvent_OnClick_LootItem", Box, None, iStack), 0);
    EXPECT_EQ(Held(Player, "It_Arrow"), 0);
    EXPECT_EQ(Inv(Box)->GetSelection(iStack), 0);
}

// The player's own list: while looting a click gives the item to the
// container the player is at; otherwise it asks to use the stack (the
// request with its identifier).
TEST_F(InventoryEvents, AClickInThePlayersListGivesWhileLootingAndElseAsksToUse)
{
    Entity const Player = Hero();
    Entity const Box    = Chest();
    TSI32 const  iStack = Stack(Player, Item("It_Apple", gEItemCategory_Consumable), 2);
    Inv(Player)->SetMaxSelectLimit();

    EXPECT_EQ(CallWith("InvEvent_OnClick_Item", Player, None, iStack), 0);
    EXPECT_EQ(gSPlayerActionBuffer::GetAction(Player), 22);
    EXPECT_EQ(PSInventory(Player).IDToStack(gSPlayerActionBuffer::GetActionParam(Player)), iStack);
    EXPECT_EQ(Held(Player, "It_Apple"), 2);
    gSPlayerActionBuffer::Clear(Player);

    m_Hud.Open(gEHudPage_Loot);
    PSInteraction::SetCurrentTarget(Player, Box);
    ScriptLog::Take();
    EXPECT_EQ(CallWith("InvEvent_OnClick_Item", Player, None, iStack), 0);
    EXPECT_EQ(Held(Player, "It_Apple"), 1);
    EXPECT_EQ(Held(Box, "It_Apple"), 1);
    EXPECT_EQ(Logged({"StartEffect:"}), std::vector<std::string>{"StartEffect:PC_Hero:eff_item_wood_transfer_01"});
    EXPECT_EQ(gSPlayerActionBuffer::GetAction(Player), 0);
}

// The loot page closes itself once nothing of the container is left to
// take, and the take-all button empties the container and closes it.
TEST_F(InventoryEvents, TheLootPageClosesWhenTheContainerIsEmptied)
{
    Entity const Player = Hero();
    Entity const Box    = Chest();
    PSInteraction::SetCurrentTarget(Player, Box);
    TSI32 const iStack = Stack(Box, Item("It_Arrow", gEItemCategory_Weapon), 2);
    Stack(Box, Item("It_Ring", gEItemCategory_Magic), 1);
    Inv(Box)->SetMaxSelectLimit();
    m_Hud.Open(gEHudPage_Loot);
    EXPECT_EQ(CallWith("InvEvent_OnClick_LootItem", Box, None, iStack), 0);
    EXPECT_EQ(CallWith("InvEvent_OnStackChanged_Loot", Box, None, -1), 0);
    EXPECT_TRUE(m_Hud.IsPageOpen(gEHudPage_Loot)) << "items are left";

    // The list bounds what can be taken anew whenever a stack changes.
    Inv(Box)->SetMaxSelectLimit();
    EXPECT_EQ(CallWith("BtnEvent_OnClick_LootAll", None, None, 0), 0);
    EXPECT_EQ(Held(Player, "It_Arrow"), 2);
    EXPECT_EQ(Held(Player, "It_Ring"), 1);
    EXPECT_EQ(Inv(Box)->GetStackCount(), 0);
    EXPECT_FALSE(m_Hud.IsPageOpen(gEHudPage_Loot));

    m_Hud.Open(gEHudPage_Loot);
    EXPECT_EQ(CallWith("InvEvent_OnStackChanged_Loot", Box, None, -1), 0);
    EXPECT_FALSE(m_Hud.IsPageOpen(gEHudPage_Loot));
}

// A stack dropped into another list is taken over (asking the amount when
// more than one is left); a drop within the same list takes the stack off
// its equip slot and quick slot.
TEST_F(InventoryEvents, ADropTakesOverFromTheSourceOrReturnsAStackFromItsSlot)
{
    Entity const Player = Hero();
    Entity const Box    = Chest();
    TSI32 const  iArrow = Stack(Box, Item("It_Arrow", gEItemCategory_Weapon), 8);
    Inv(Box)->SetMaxSelectLimit();

    Panelkit::SetStackAmountAnswer(1, 3);
    EXPECT_EQ(CallWith("InvEvent_OnDrop_LootItem", Player, Box, iArrow), 1);
    EXPECT_EQ(Held(Player, "It_Arrow"), 3);
    Panelkit::SetStackAmountAnswer(0, 3);
    EXPECT_EQ(CallWith("InvEvent_OnDrop_LootItem", Player, Box, iArrow), 0) << "cancelled";
    EXPECT_EQ(Held(Player, "It_Arrow"), 3);

    TSI32 const iSword = Stack(Player, Item("It_Sword", gEItemCategory_Weapon, 1, false, gEItemUseType_1H), 1);
    ASSERT_TRUE(Inv(Player)->EquipStackToSlot(iSword, gEEquipSlot_MeleeWeapon));
    ScriptLog::Take();
    EXPECT_EQ(CallWith("InvEvent_OnDrop_Item", Player, Player, iSword), 1);
    EXPECT_FALSE(Inv(Player)->GetStack(iSword)->IsEquipped());
    EXPECT_EQ(Logged({"StartEffect:"}), std::vector<std::string>{"StartEffect:PC_Hero:eff_item_wood_transfer_01"});

    Entity const Other = Chest("Other");
    Stack(Other, Item("It_Stone", gEItemCategory_Misc), 1);
    EXPECT_EQ(CallWith("InvEvent_OnDrop_Item", Player, Other, 0), 1) << "other's stack: nothing more";
    EXPECT_EQ(Held(Player, "It_Stone"), 0);
    EXPECT_EQ(CallWith("InvEvent_OnDrop_Item", Player, Chest("Bare"), 0), 0) << "no such stack";
    EXPECT_EQ(CallWith("InvEvent_OnDrop_Item", Player, Entity(Make("NoInventory")), 0), 0);
}

// The number key held picks the quick slot: 3 to 9 slots 2 to 8, 0 slot 9;
// Escape alone takes the stack off the bar; keys 1 and 2 and no key at all
// assign nothing.
TEST_F(InventoryEvents, AQuickKeyOnAnItemAssignsItsSlot)
{
    struct SCase
    {
        std::vector<gEActionKey> m_arrHeld;
        TSI32                    m_iSlot; // -2: untouched
    };
    SCase const arrCases[] = {
        {{static_cast<gEActionKey>(gEActionKey_QuickUse0 + 3)}, 2},
        {{static_cast<gEActionKey>(gEActionKey_QuickUse0 + 9)}, 8},
        {{gEActionKey_QuickUse0}, 9},
        {{static_cast<gEActionKey>(gEActionKey_QuickUse0 + 4), static_cast<gEActionKey>(gEActionKey_QuickUse0 + 6)}, 5},
        {{static_cast<gEActionKey>(gEActionKey_QuickUse0 + 1)}, -2},
        {{static_cast<gEActionKey>(gEActionKey_QuickUse0 + 2)}, -2},
        {{}, -2},
        {{gEActionKey_Escape}, -1},
        {{gEActionKey_Escape, static_cast<gEActionKey>(gEActionKey_QuickUse0 + 5)}, 4},
    };
    Entity const       Player  = Hero();
    gCActionAdmin &    Keys    = *gCActionAdmin::GetInstance();
    eCTemplateEntity * pPotion = QuickItem("It_Potion");
    auto const         Release = [&Keys]()
    {
        for (TSU32 u32Key = gEActionKey_QuickUse0; u32Key <= gEActionKey_Escape; ++u32Key)
            Keys.KeyReleased(u32Key);
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_iSlot);
        Release();
        TSI32 const iStack = Stack(Player, pPotion, 1);
        ASSERT_GE(iStack, 0);
        Inv(Player)->GetStack(iStack)->SetQuickSlot(3);
        for (gEActionKey enuKey : Case.m_arrHeld)
            Keys.KeyPressed(enuKey);
        EXPECT_EQ(CallWith("InvEvent_OnKeyDown_SetQuickslot", Player, None, iStack), 0);
        EXPECT_EQ(Inv(Player)->GetStack(iStack)->GetQuickSlot(), Case.m_iSlot == -2 ? 3 : Case.m_iSlot);
        Inv(Player)->DeleteStack(iStack);
    }
    Release();
}

// Dropping a stack on an occupied quick slot swaps the two stacks' slots;
// an item without a quick use is refused at the drag already.
TEST_F(InventoryEvents, AQuickSlotDropOnAnOccupiedSlotSwapsTheStacks)
{
    Entity const Player  = Hero();
    TSI32 const  iPotion = Stack(Player, QuickItem("It_Potion"), 1);
    TSI32 const  iHerb   = Stack(Player, QuickItem("It_Herb"), 1);
    Inv(Player)->GetStack(iPotion)->SetQuickSlot(4);
    Inv(Player)->GetStack(iHerb)->SetQuickSlot(6);
    gSStackSlotArg Record{iPotion, 6};
    EXPECT_EQ(CallWith("InvEvent_OnDrop_QuickSlot", Player, Player, reinterpret_cast<std::intptr_t>(&Record)), 1);
    EXPECT_EQ(PSInventory(Player).FindStackIndexByQuickSlot(6), iPotion);
    EXPECT_EQ(PSInventory(Player).FindStackIndexByQuickSlot(4), iHerb);

    TSI32 const    iRock = Stack(Player, Item("It_Rock", gEItemCategory_Misc), 1);
    gSStackSlotArg Rock{iRock, 5};
    EXPECT_EQ(CallWith("Event_OnDragEnter_QuickSlot", Player, Player, reinterpret_cast<std::intptr_t>(&Rock)), 0);
    EXPECT_EQ(CallWith("InvEvent_OnDrop_QuickSlot", Player, Player, reinterpret_cast<std::intptr_t>(&Rock)), 0);
    EXPECT_EQ(PSInventory(Player).FindStackIndexByQuickSlot(5), -1);
    EXPECT_TRUE(Panelkit::IsLogMessagesEnabled()) << "the log lines are on again after the test";
}

// A quick-slot drop from a container takes the item over first; the slot
// then holds the player's stack of it.
TEST_F(InventoryEvents, AQuickSlotDropFromAContainerTakesTheItemOverFirst)
{
    Entity const Player  = Hero();
    Entity const Box     = Chest();
    TSI32 const  iPotion = Stack(Box, QuickItem("It_Potion"), 1);
    Inv(Box)->SetMaxSelectLimit();
    gSStackSlotArg Record{iPotion, 7};
    EXPECT_EQ(CallWith("InvEvent_OnDrop_QuickSlot", Player, Box, reinterpret_cast<std::intptr_t>(&Record)), 1);
    EXPECT_EQ(Held(Player, "It_Potion"), 1);
    TSI32 const iOwn = PSInventory(Player).FindStackIndexByQuickSlot(7);
    ASSERT_GE(iOwn, 0);
    EXPECT_EQ(Record.m_iStackIndex, iOwn);
}

// An equip slot asks the stack's own inventory whether it fits: a foreign
// stack's index is never read as one of self's stacks. A fitting foreign
// stack is taken over and equipped.
TEST_F(InventoryEvents, AnEquipSlotTestsAForeignStackInItsOwnInventory)
{
    Entity const Player = Hero();
    Entity const Box    = Chest();
    // Self's stack 0 fits the slot; the container's stack 0 does not.
    TSI32 const iOwnSword = Stack(Player, Item("It_Sword", gEItemCategory_Weapon, 1, false, gEItemUseType_1H), 1);
    TSI32 const iRock     = Stack(Box, Item("It_Rock", gEItemCategory_Misc), 1);
    ASSERT_EQ(iOwnSword, 0);
    ASSERT_EQ(iRock, 0);
    gSStackSlotArg Rock{iRock, gEEquipSlot_MeleeWeapon};
    EXPECT_EQ(CallWith("Event_OnDragEnter_EquipSlot", Player, Box, reinterpret_cast<std::intptr_t>(&Rock)), 0);
    EXPECT_EQ(CallWith("InvEvent_OnDrop_EquipSlot", Player, Box, reinterpret_cast<std::intptr_t>(&Rock)), 0);
    EXPECT_EQ(Held(Player, "It_Rock"), 0);

    gSStackSlotArg Own{iOwnSword, gEEquipSlot_MeleeWeapon};
    EXPECT_EQ(CallWith("Event_OnDragEnter_EquipSlot", Player, Player, reinterpret_cast<std::intptr_t>(&Own)), 1);

    TSI32 const iAxe = Stack(Box, Item("It_Axe", gEItemCategory_Weapon, 1, false, gEItemUseType_1H), 1);
    Inv(Box)->SetMaxSelectLimit();
    gSStackSlotArg Axe{iAxe, gEEquipSlot_MeleeWeapon};
    EXPECT_EQ(CallWith("InvEvent_OnDrop_EquipSlot", Player, Box, reinterpret_cast<std::intptr_t>(&Axe)), 1);
    EXPECT_EQ(Held(Player, "It_Axe"), 1);
    TSI32 const iEquipped = Inv(Player)->FindStackIndex(gEEquipSlot_MeleeWeapon);
    ASSERT_GE(iEquipped, 0);
    EXPECT_EQ(Inv(Player)->GetStack(iEquipped)->GetTemplate().GetEntity()->GetName(), bCString("It_Axe"));
}

// Theft takes the whole stack and tells the dialogue how it went (2 taken,
// 3 failed); the page closes either way.
TEST_F(InventoryEvents, StealingSetsTheResultAndClosesThePage)
{
    Entity const Player = Hero();
    Entity const Victim = Chest("Victim");
    TSI32 const  iPurse = Stack(Victim, Item("It_Purse", gEItemCategory_Misc), 3);
    Inv(Victim)->SetMaxSelectLimit();
    m_Hud.Open(gEHudPage_Pickpocket);
    EXPECT_EQ(CallWith("InvEvent_OnClick_StealItem", Victim, None, iPurse), 0);
    EXPECT_EQ(Held(Player, "It_Purse"), 3);
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("PickPocketResult")), 2);
    EXPECT_FALSE(m_Hud.IsPageOpen(gEHudPage_Pickpocket));

    // Nothing that may be taken: nothing moves, the theft failed.
    TSI32 const iRing = Stack(Victim, Item("It_Ring", gEItemCategory_Magic), 1);
    m_Hud.Open(gEHudPage_Pickpocket);
    EXPECT_EQ(CallWith("InvEvent_OnClick_StealItem", Victim, None, iRing), 0);
    EXPECT_EQ(Held(Player, "It_Ring"), 0);
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("PickPocketResult")), 3);
    EXPECT_FALSE(m_Hud.IsPageOpen(gEHudPage_Pickpocket));
}

// The trade lists: mission items can neither be clicked nor dragged into
// the offer, but taken back out of it; a drag between the two parties'
// lists is refused.
TEST_F(InventoryEvents, TradeSelectionsKeepMissionItemsAndEachPartysList)
{
    Entity const Player  = Hero();
    Entity const Trader  = Chest("Trader");
    TSI32 const  iLetter = Stack(Player, Item("It_Letter", gEItemCategory_Written, 5, true), 1);
    TSI32 const  iApple  = Stack(Player, Item("It_Apple", gEItemCategory_Consumable), 3);
    Inv(Player)->SetMaxSelectLimit();

    EXPECT_EQ(CallWith("InvEvent_OnClick_IncreaseSelection", Player, None, iLetter), 0);
    EXPECT_EQ(Inv(Player)->GetSelection(iLetter), 0);
    EXPECT_EQ(CallWith("InvEvent_OnDragEnter", Player, Player, iLetter), 0);
    EXPECT_EQ(CallWith("InvEvent_OnDrop_IncreaseSelection", Player, Player, iLetter), 0);
    EXPECT_EQ(Inv(Player)->GetSelection(iLetter), 0);
    Inv(Player)->SetSelection(iLetter, 1, TSTrue);
    EXPECT_EQ(CallWith("InvEvent_OnClick_DecreaseSelection", Player, None, iLetter), 0);
    EXPECT_EQ(Inv(Player)->GetSelection(iLetter), 0);

    EXPECT_EQ(CallWith("InvEvent_OnDragEnter", Trader, Player, iApple), 0) << "into the trader's list";
    EXPECT_EQ(CallWith("InvEvent_OnDragEnter", Player, Player, iApple), 1);
    EXPECT_EQ(CallWith("InvEvent_OnClick_IncreaseSelection", Player, None, iApple), 0);
    EXPECT_EQ(Inv(Player)->GetSelection(iApple), 1);
    Panelkit::SetStackAmountAnswer(1, 2);
    EXPECT_EQ(CallWith("InvEvent_OnDrop_IncreaseSelection", Player, Player, iApple), 1);
    EXPECT_EQ(Inv(Player)->GetSelection(iApple), 3);
    Panelkit::SetStackAmountAnswer(1, 2);
    EXPECT_EQ(CallWith("InvEvent_OnDrop_DecreaseSelection", Player, Player, iApple), 1);
    EXPECT_EQ(Inv(Player)->GetSelection(iApple), 1);
    EXPECT_EQ(CallWith("InvEvent_OnDrop_DecreaseSelection", Player, Player, iApple), 1) << "the last one: no question";
    EXPECT_EQ(Inv(Player)->GetSelection(iApple), 0);
    EXPECT_EQ(CallWith("InvEvent_OnDrop_DecreaseSelection", Player, Player, iApple), 0) << "nothing offered";

    Inv(Player)->SetSelection(iApple, 2, TSTrue);
    Inv(Trader)->SetSelection(Stack(Trader, Item("It_Bread", gEItemCategory_Consumable), 2), 1, TSTrue);
    gCSession::GetInstance()->SetTrader(static_cast<eCDynamicEntity *>(Trader.GetInstance()));
    EXPECT_EQ(CallWith("BtnEvent_OnClick_ResetTradeSelection", None, None, 0), 0);
    EXPECT_EQ(Inv(Player)->GetSelection(iApple), 0);
    EXPECT_EQ(Inv(Trader)->GetSelection(0), 0);
}

// The trade button: the tutorial's trade event ends whatever happens after
// the dialog; a balance the player cannot pay moves nothing; otherwise the
// gold is settled (the goods' values at the trader's factors) and the
// goods change hands. A trader whose dialogue says he does not trade is
// not even asked about; goods that would overflow the stack they join
// move nothing, and no gold is paid for them.
TEST_F(InventoryEvents, TheTradeButtonSettlesOnlyWhatThePlayerCanPay)
{
    TSI32 const iFull = static_cast<TSI32>(gCInventoryStack::ms_u32MaxCounter);
    struct SCase
    {
        TSI32        m_iGold;
        TSI32        m_iGoldAfter;
        bool         m_bTraded;
        bool         m_bAsked;
        int          m_iDialog; // 0 none, 1 trading, 2 not trading
        float        m_fSale;
        float        m_fPurchase;
        TSI32        m_iBowsHeld;
        char const * m_pcWhy;
    };
    SCase const arrCases[] = {
        {10, 10, false, true, 0, 1.0f, 1.0f, 0, "sells for 10, buys for 25 with 10 gold"},
        {15, 0, true, true, 0, 1.0f, 1.0f, 0, "exactly enough"},
        {40, 25, true, true, 0, 1.0f, 1.0f, 0, "enough"},
        {40, 25, true, true, 1, 1.0f, 1.0f, 0, "a trader at plain factors"},
        {40, 5, true, true, 1, 0.5f, 1.6f, 0, "sells for 5, buys for 40"},
        {40, 40, false, true, 1, 0.5f, 2.0f, 0, "sells for 5, buys for 50: 10 short"},
        {40, 40, false, false, 2, 1.0f, 1.0f, 0, "the trader does not trade"},
        {40, 40, false, true, 0, 1.0f, 1.0f, iFull, "his bows' stack is full"},
        {40, 25, true, true, 0, 1.0f, 1.0f, iFull - 1, "his bows' stack takes one more"},
    };
    Entity const       Player = Hero();
    eCTemplateEntity * pGold  = Item("It_Gold", gEItemCategory_None, 1);
    eCTemplateEntity * pFur   = Item("It_Fur", gEItemCategory_Misc, 10);
    eCTemplateEntity * pBow   = Item("It_Bow", gEItemCategory_Weapon, 25);
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhy);
        Entity const Trader = Chest("Trader");
        if (Case.m_iDialog > 0)
        {
            auto * pDialog = Add<gCDialog_PS>(Trader);
            pDialog->SetTradeEnabled(Case.m_iDialog == 1);
            pDialog->SetSaleModifier(Case.m_fSale);
            pDialog->SetPurchaseModifier(Case.m_fPurchase);
        }
        gCSession::GetInstance()->SetTrader(static_cast<eCDynamicEntity *>(Trader.GetInstance()));
        Inv(Player)->SetMinSelection();
        while (Inv(Player)->GetStackCount() > 0)
            Inv(Player)->DeleteStack(0);
        Stack(Player, pGold, static_cast<TSU32>(Case.m_iGold));
        if (Case.m_iBowsHeld > 0)
            Stack(Player, pBow, static_cast<TSU32>(Case.m_iBowsHeld));
        TSI32 const iFur = Stack(Player, pFur, 1);
        TSI32 const iBow = Stack(Trader, pBow, 1, gEStackType_Trade);
        Inv(Player)->SetMaxSelectLimit();
        Inv(Trader)->SetMaxSelectLimit();
        Inv(Player)->SetSelection(iFur, 1, TSTrue);
        Inv(Trader)->SetSelection(iBow, 1, TSTrue);
        ScriptLog::Take();
        eCButtonEventArgs * pArgs = eCButtonEventArgs::Spawn(nullptr, nullptr);
        EXPECT_EQ(CallWith("BtnEvent_OnClick_Trade", None, None,
                           reinterpret_cast<std::intptr_t>(static_cast<eCScriptEventArgs *>(pArgs))),
                  0);
        pArgs->Release();
        std::vector<std::string> const arrLog = Logged({"DoModal:", "StopEvent:", "StartEffect:"});
        std::vector<std::string>       arrExpected;
        if (Case.m_bAsked)
            arrExpected = {"DoModal:None:MOD_ACCEPTTRADE", "StopEvent:None:tradebuy:1"};
        if (Case.m_bTraded)
            arrExpected.push_back("StartEffect:PC_Hero:eff_ui_trade_01");
        EXPECT_EQ(arrLog, arrExpected);
        EXPECT_EQ(Held(Player, "It_Gold"), Case.m_iGoldAfter);
        EXPECT_EQ(Held(Player, "It_Bow"), Case.m_iBowsHeld + (Case.m_bTraded ? 1 : 0));
        EXPECT_EQ(Held(Trader, "It_Bow"), Case.m_bTraded ? 0 : 1);
        EXPECT_EQ(Held(Trader, "It_Fur"), Case.m_bTraded ? 1 : 0);
        Inv(Player)->SetMinSelection();
        gCSession::GetInstance()->SetTrader(nullptr);
    }
    // Not a button's event: nothing is asked.
    ScriptLog::Take();
    EXPECT_EQ(CallWith("BtnEvent_OnClick_Trade", None, None, 0), 0);
    EXPECT_TRUE(Logged({"DoModal:"}).empty());
}

// Picking one stack: the amount is asked under the item's name and its
// description when more than one may be picked, the page closing once the
// player accepted; a recipe names its result. A stack that may not be
// picked (limit 0) is passed over.
TEST_F(InventoryEvents, PickingAStackAsksUnderItsNameAndClosesThePage)
{
    Entity const       Player  = Hero();
    eCTemplateEntity * pResult = Item("It_Stew", gEItemCategory_Consumable);
    eCTemplateEntity * pRecipe = Item("It_Recipe_Stew", gEItemCategory_Written);
    auto *             pCraft  = new gCRecipe_PS;
    pCraft->SetCraft(bTPropertyContainer<gERecipeCategory>(gERecipeCategory_Cooking));
    pCraft->AccessResultItem().SetEntity(pResult);
    pRecipe->AddPropertySet(pCraft);
    pCraft->ReleaseReference();
    TSI32 const iRecipe = Stack(Player, pRecipe, 1);
    TSI32 const iHorn   = Stack(Player, Item("It_Horn", gEItemCategory_Misc), 4);

    m_Hud.Open(gEHudPage_CraftSelect);
    Inv(Player)->SetSelectLimit(iRecipe, 5, TSTrue);
    Panelkit::SetStackAmountAnswer(1, 3);
    ScriptLog::Take();
    EXPECT_EQ(CallWith("InvEvent_OnClick_CraftSelect", Player, None, iRecipe), 0);
    EXPECT_EQ(Logged({"ModalStackAmount:"}),
              std::vector<std::string>{"ModalStackAmount:None:1:5:5:Stew\nN/A: ITEMDESC_It_Stew"});
    EXPECT_EQ(Inv(Player)->GetSelection(iRecipe), 3);
    EXPECT_FALSE(m_Hud.IsPageOpen(gEHudPage_CraftSelect));

    m_Hud.Open(gEHudPage_ItemSelect);
    Inv(Player)->SetSelectLimit(iHorn, 1, TSTrue);
    EXPECT_EQ(CallWith("InvEvent_OnClick_ItemSelect", Player, None, iHorn), 0);
    EXPECT_TRUE(Logged({"ModalStackAmount:"}).empty()) << "one may be picked: no question";
    EXPECT_EQ(Inv(Player)->GetSelection(iHorn), 1);
    EXPECT_FALSE(m_Hud.IsPageOpen(gEHudPage_ItemSelect));

    m_Hud.Open(gEHudPage_ItemSelect);
    Inv(Player)->SetSelection(iHorn, 0, TSTrue);
    Inv(Player)->SetSelectLimit(iHorn, 4, TSTrue);
    Panelkit::SetStackAmountAnswer(0, 2);
    EXPECT_EQ(CallWith("InvEvent_OnClick_ItemSelect", Player, None, iHorn), 0);
    EXPECT_EQ(Logged({"ModalStackAmount:"}),
              std::vector<std::string>{"ModalStackAmount:None:1:4:4:Horn\nN/A: ITEMDESC_It_Horn"});
    EXPECT_EQ(Inv(Player)->GetSelection(iHorn), 0) << "cancelled";
    EXPECT_TRUE(m_Hud.IsPageOpen(gEHudPage_ItemSelect));

    Inv(Player)->SetSelectLimit(iHorn, 0, TSTrue);
    EXPECT_EQ(CallWith("InvEvent_OnClick_ItemSelect", Player, None, iHorn), 0);
    EXPECT_EQ(Inv(Player)->GetSelection(iHorn), 0);
    EXPECT_TRUE(m_Hud.IsPageOpen(gEHudPage_ItemSelect));
}

// An integer that names no stack (a foreign one, one past the stacks, a
// negative one, an address) or a null slot record: every script answers
// that nothing was done and no stack changes.
TEST_F(InventoryEvents, AnIndexNamingNoStackDoesNothing)
{
    Entity const Player = Hero();
    Entity const Box    = Chest();
    PSInteraction::SetCurrentTarget(Player, Box);
    Stack(Player, QuickItem("It_Potion"), 2);
    Stack(Box, Item("It_Arrow", gEItemCategory_Weapon), 2);
    Inv(Player)->SetMaxSelectLimit();
    Inv(Box)->SetMaxSelectLimit();
    m_Hud.Open(gEHudPage_Loot);
    std::intptr_t const arrBad[]     = {-1, 2, 99, 0x7fffffff, static_cast<std::intptr_t>(0x100000000LL)};
    char const * const  arrScripts[] = {"InvEvent_OnClick_Item",
                                        "InvEvent_OnDrop_Item",
                                        "InvEvent_OnKeyDown_SetQuickslot",
                                        "InvEvent_OnClick_LootItem",
                                        "InvEvent_OnDrop_LootItem",
                                        "InvEvent_OnClick_StealItem",
                                        "InvEvent_OnClick_IncreaseSelection",
                                        "InvEvent_OnClick_DecreaseSelection",
                                        "InvEvent_OnDragEnter",
                                        "InvEvent_OnDrop_IncreaseSelection",
                                        "InvEvent_OnDrop_DecreaseSelection",
                                        "InvEvent_OnClick_ItemSelect",
                                        "InvEvent_OnClick_CraftSelect"};
    for (char const * pcScript : arrScripts)
        for (std::intptr_t iBad : arrBad)
        {
            SCOPED_TRACE(std::string(pcScript) + " " + std::to_string(iBad));
            EXPECT_EQ(CallWith(pcScript, Player, Box, iBad), 0);
            EXPECT_EQ(CallWith(pcScript, Box, Player, iBad), 0);
        }
    for (char const * pcScript : {"Event_OnDragEnter_QuickSlot", "InvEvent_OnDrop_QuickSlot",
                                  "Event_OnDragEnter_EquipSlot", "InvEvent_OnDrop_EquipSlot"})
    {
        SCOPED_TRACE(pcScript);
        EXPECT_EQ(CallWith(pcScript, Player, Player, 0), 0);
        gSStackSlotArg Record{7, 3};
        EXPECT_EQ(CallWith(pcScript, Player, Box, reinterpret_cast<std::intptr_t>(&Record)), 0);
        EXPECT_EQ(CallWith(pcScript, Player, Player, reinterpret_cast<std::intptr_t>(&Record)), 0);
    }
    EXPECT_EQ(Held(Player, "It_Potion"), 2);
    EXPECT_EQ(Held(Box, "It_Arrow"), 2);
    EXPECT_EQ(Inv(Player)->GetSelection(0), 0);
    EXPECT_EQ(Inv(Box)->GetSelection(0), 0);
    EXPECT_EQ(gSPlayerActionBuffer::GetAction(Player), 0);
}
