/*
 * Answers clicks, drops and key presses on inventory lists through script callbacks that are
 * registered by name at the end. Callbacks for a single stack have its index checked before they
 * change anything. Items move between inventories in two steps: amounts are marked as a selection
 * on the source, then the receiver's LootSelections takes what is marked there. The loot drop runs
 * the plain drop script by name first and builds on its answer. Quick slot changes go through
 * another script, which is handed the address of a stack and slot record.
 */
#include <cstdint>

#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/GUI/ts_guiinventory.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/hud/ts_hudrecords.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/movement/ts_movementtypes.h"

// The player's inventory list, the looted container's list and the victim's
// list while pickpocketing: a click marks items of a stack and lets the
// other side take them, a drop takes over what is dragged in, a number key
// gives a stack its quick slot.

namespace
{
    // The request that has the player use a stack (its identifier first).
    constexpr TSI32 g_iInvEventsUseRequest = 22;
    // The info variable that tells the dialogue how a theft went.
    char const * const g_pcInvEventsPickPocketResult = "PickPocketResult";
    // The 2 is written only after LootSelections reported success; a limit of 0 or a failed take
    // writes the 3.
    constexpr int      g_iInvEventsStolen            = 2;
    constexpr int      g_iInvEventsCaught            = 3;

    // Takes the address of a gSStackSlotArg as its integer argument. Where the result is checked,
    // a value above 0 counts as success.
    gCScriptByName const s_InvEventsAssignStackKey("OnPlayerAssignStackKey");

    // Marks the stack and has the taker take what is marked of the owner's
    // stacks; the transfer's effect on the owner when anything moved.
    void InvEventsMarkAndMove(Entity const & a_Owner, int a_iStack, Entity const & a_Taker)
    {
        PSInventory Inventory(a_Owner);
        if (!GuiSelectMore(Inventory, a_iStack))
            return;
        // Read before the take, because the index may name another stack or none once items have
        // left the owner.
        bCString const strEffect = GuiTransferEffectOf(Inventory, a_iStack);
        if (PSInventory(a_Taker).LootSelections(a_Owner))
            GuiStartTransferEffect(strEffect, a_Owner);
    }

    // A click has two meanings: while loot is browsed, the stack goes from self to the entity
    // being interacted with, and otherwise self is asked to use it. The result is 0 in either
    // case, so it says nothing about success.
    std::intptr_t InvEvent_OnClick_Item(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void *,
                                        std::intptr_t a_iStack)
    {
        Entity const Self = GuiSelf(a_pUnit, a_pSelf);
        PSInventory  Inventory(Self);
        int const    iStack = GuiStackOf(Inventory, a_iStack);
        if (iStack < 0)
            return 0;
        if (Panelkit::IsBrowsingLoot())
            InvEventsMarkAndMove(Self, iStack, World::GetInteract());
        else
            gSPlayerActionBuffer::SetActionWithFirstParameter(Self, g_iInvEventsUseRequest,
                                                              Inventory.StackToID(iStack));
        return 0;
    }

    // For a drop from another inventory this only checks that self has a valid inventory and that
    // the index names a stack of the source, then answers 1 without moving anything.
    // InvEvent_OnDrop_LootItem relies on that answer before it takes the items. Only a drop within
    // one inventory changes something here.
    std::intptr_t InvEvent_OnDrop_Item(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                       std::intptr_t a_iStack)
    {
        Entity const Self  = GuiSelf(a_pUnit, a_pSelf);
        Entity const Other = GuiOther(a_pUnit, a_pOther);
        PSInventory  Source(Other);
        int const    iStack = GuiStackOf(Source, a_iStack);
        if (!PSInventory(Self).IsValid() || iStack < 0)
            return 0;
        if (Self == Other)
        {
            // Back from an equipment or quick slot into the list.
            bCString const strEffect = GuiTransferEffectOf(Source, iStack);
            // Both releases run without asking where the stack came from: first the equipment
            // slot, then the quick slot, where slot -1 means off the bar.
            Source.UnEquipStackFromSlot(Source.GetEquipSlotFromStack(iStack));
            gSStackSlotArg Record{iStack, -1};
            s_InvEventsAssignStackKey(Other, None, reinterpret_cast<std::intptr_t>(&Record));
            GuiStartTransferEffect(strEffect, Self);
        }
        return 1;
    }

    // The quick slot of the number key held: keys 3 to 9 the slots 2 to 8,
    // key 0 slot 9 (the last held wins); Escape alone takes the stack off
    // the bar; -2 when no key is held.
    int InvEventsHeldQuickSlot()
    {
        // Kept apart from -1, which is a real request to clear the slot.
        int iSlot = -2;
        // The loop counts on the quick use keys having consecutive values. Key 3 gives 3 - 1 =
        // slot 2; keys 1 and 2 are not looked at. With 3 and 7 held, the later pass overwrites the
        // earlier one and the result is slot 6.
        for (int iKey = gEActionKey_QuickUse0 + 3; iKey <= gEActionKey_QuickUse9; ++iKey)
            if (Input::IsKeyPressed(static_cast<gEActionKey>(iKey)))
                iSlot = iKey - gEActionKey_QuickUse0 - 1;
        if (Input::IsKeyPressed(gEActionKey_QuickUse0))
            iSlot = 9;
        if (iSlot == -2 && Input::IsKeyPressed(gEActionKey_Escape))
            iSlot = -1;
        return iSlot;
    }

    // The slot comes from polling the keys and not from the event's arguments, so this must run
    // while the key is still down. Slot -1 passes the check below and is sent on; only -2 stops
    // here.
    std::intptr_t InvEvent_OnKeyDown_SetQuickslot(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void *,
                                                  std::intptr_t a_iStack)
    {
        Entity const Self = GuiSelf(a_pUnit, a_pSelf);
        PSInventory  Inventory(Self);
        int const    iStack = GuiStackOf(Inventory, a_iStack);
        int const    iSlot  = InvEventsHeldQuickSlot();
        if (iStack < 0 || iSlot == -2)
            return 0;
        bCString const strEffect = GuiTransferEffectOf(Inventory, iStack);
        // The script receives the address of this local, so the record has to stay alive until the
        // call returns.
        gSStackSlotArg Record{iStack, iSlot};
        if (s_InvEventsAssignStackKey(Self, None, reinterpret_cast<std::intptr_t>(&Record)) > 0)
            GuiStartTransferEffect(strEffect, Self);
        return 0;
    }

    // --- the loot page ---

    std::intptr_t InvEvent_OnClick_LootItem(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void *,
                                            std::intptr_t a_iStack)
    {
        // Self is the container here, so the roles are the reverse of a click in the player's own
        // list: the container is the owner and the player takes.
        Entity const Container = GuiSelf(a_pUnit, a_pSelf);
        int const    iStack    = GuiStackOf(PSInventory(Container), a_iStack);
        if (iStack >= 0)
            InvEventsMarkAndMove(Container, iStack, Entity::GetPlayer());
        return 0;
    }

    // Takes the dragged stack into self's inventory, asking for an amount when more than one item
    // can still be marked. The slot scripts also call it by name before they assign or equip an
    // item from another inventory. A 0 tells them to give up the drop.
    std::intptr_t InvEvent_OnDrop_LootItem(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                           std::intptr_t a_iStack)
    {
        static gCScriptByName const s_DropItem("InvEvent_OnDrop_Item");
        Entity const                Self  = GuiSelf(a_pUnit, a_pSelf);
        Entity const                Other = GuiOther(a_pUnit, a_pOther);
        // The plain drop script has checked the index, which is why it can be cast below without a
        // new test. It has also done all the work when self and other are the same, hence the
        // early 1.
        if (s_DropItem(Self, Other, a_iStack) == 0)
            return 0;
        if (Self == Other)
            return 1;
        PSInventory Source(Other);
        int const   iStack = static_cast<int>(a_iStack);
        // Nothing of the stack is left to take: the drop takes nothing.
        if (Source.GetSelectRemain(iStack) < 1)
            return 0;
        // With a limit of 5 and 1 marked, 2 < 5 asks for an amount, and an answer of 3 marks 1 + 3
        // = 4. With 4 marked, 5 < 5 fails and the last item is marked without a question.
        int iSelection = Source.GetSelection(iStack) + 1;
        if (iSelection < Source.GetSelectLimit(iStack))
        {
            int iAmount = 0;
            if (!GuiAskStackAmount(Source, iStack, Source.GetSelectRemain(iStack), iAmount))
                return 0;
            iSelection = Source.GetSelection(iStack) + iAmount;
        }
        Source.SetSelection(iStack, iSelection);
        bCString const strEffect = GuiTransferEffectOf(Source, iStack);
        if (PSInventory(Self).LootSelections(Other))
            GuiStartTransferEffect(strEffect, Self);
        return 1;
    }

    // Closes the loot page once no stack has anything left to take. A single stack with a
    // remainder keeps it open; a container without stacks closes it at once, since the loop body
    // never runs.
    std::intptr_t InvEvent_OnStackChanged_Loot(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void *, std::intptr_t)
    {
        PSInventory Container(GuiSelf(a_pUnit, a_pSelf));
        for (int i = 0; i < Container.GetStackCount(); ++i)
            if (Container.GetSelectRemain(i) > 0)
                return 0;
        Panelkit::Close(gEHudPage_Loot);
        return 0;
    }

    // The arguments are ignored; the container is the entity the world reports as interacted with.
    // Marking has to come before the take, which works from the selection. The page closes
    // whatever the take returns.
    std::intptr_t BtnEvent_OnClick_LootAll(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        Entity const Container = World::GetInteract();
        PSInventory(Container).SetMaxSelection();
        PSInventory(Entity::GetPlayer()).LootSelections(Container);
        Panelkit::Close(gEHudPage_Loot);
        return 0;
    }

    // --- the pickpocket page ---

    std::intptr_t InvEvent_OnClick_StealItem(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void *,
                                             std::intptr_t a_iStack)
    {
        // An invalid index returns with the page and the result variable untouched. Any other
        // click ends the pickpocketing, whether the theft worked or not, and goes for the whole
        // permitted amount without a question.
        Entity const Victim = GuiSelf(a_pUnit, a_pSelf);
        PSInventory  Inventory(Victim);
        int const    iStack = GuiStackOf(Inventory, a_iStack);
        if (iStack < 0)
            return 0;
        // A stack of which nothing may be taken is no theft that worked.
        int const iLimit = Inventory.GetSelectLimit(iStack);
        Inventory.SetSelection(iStack, iLimit);
        bCString const strEffect = GuiTransferEffectOf(Inventory, iStack);
        // The limit is tested first, so with a limit of 0 nothing is taken and the result is 3.
        if (iLimit > 0 && PSInventory(Entity::GetPlayer()).LootSelections(Victim))
        {
            InfoSystem::SetGameVariable(bCString(g_pcInvEventsPickPocketResult), g_iInvEventsStolen);
            GuiStartTransferEffect(strEffect, Victim);
        }
        else
            InfoSystem::SetGameVariable(bCString(g_pcInvEventsPickPocketResult), g_iInvEventsCaught);
        // By now the result variable is set in both branches, so it can be read as soon as the
        // pickpocketing ends.
        Panelkit::Close(gEHudPage_Pickpocket);
        Panelkit::ClosePickpocket();
        return 0;
    }

    // The name strings are the link to callers: InvEvent_OnDrop_Item and InvEvent_OnDrop_LootItem
    // are called elsewhere by exactly these texts, so a changed name must be changed there too.
    gCScriptRegistration const s_RegInvEventOnClickItem("InvEvent_OnClick_Item", &InvEvent_OnClick_Item, __FILE__);
    gCScriptRegistration const s_RegInvEventOnDropItem("InvEvent_OnDrop_Item", &InvEvent_OnDrop_Item, __FILE__);
    gCScriptRegistration const s_RegInvEventOnKeyDownSetQuickslot("InvEvent_OnKeyDown_SetQuickslot",
                                                                  &InvEvent_OnKeyDown_SetQuickslot, __FILE__);
    gCScriptRegistration const s_RegInvEventOnClickLootItem("InvEvent_OnClick_LootItem", &InvEvent_OnClick_LootItem,
                                                            __FILE__);
    gCScriptRegistration const s_RegInvEventOnDropLootItem("InvEvent_OnDrop_LootItem", &InvEvent_OnDrop_LootItem,
                                                           __FILE__);
    gCScriptRegistration const s_RegInvEventOnStackChangedLoot("InvEvent_OnStackChanged_Loot",
                                                               &InvEvent_OnStackChanged_Loot, __FILE__);
    gCScriptRegistration const s_RegBtnEventOnClickLootAll("BtnEvent_OnClick_LootAll", &BtnEvent_OnClick_LootAll,
                                                           __FILE__);
    gCScriptRegistration const s_RegInvEventOnClickStealItem("InvEvent_OnClick_StealItem", &InvEvent_OnClick_StealItem,
                                                             __FILE__);
} // namespace
