/*
 * Decides whether a dragged stack may go into a quick or equipment slot, carries out the drop, and
 * marks an amount of a stack picked from a selection list. A drop follows a fixed path: the
 * matching drag-enter script accepts or refuses, a stack from another inventory is taken over with
 * the loot drop script, and only then is the slot assigned or the stack equipped. The stack and
 * slot record travels by address and is rewritten on the way, so after a take-over it names self's
 * stack. The selection clicks move nothing; they set the selection and close their page.
 */
#include <cstdint>

#include "Scripts/Script/ts_psrecipe.h"
#include "Scripts/Script_Saga/Script/GUI/ts_guiinventory.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "engine/core/ts_locstring.h"
#include "game/hud/ts_hudrecords.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/interaction/ts_interaction.h"

// The quick slots and equipment slots of the character page, and the lists
// from which the player picks one stack (an altar's offering, a recipe to
// craft). A drop from another inventory first takes the item over.

namespace
{
    // Both scripts are reached by name, but their integer arguments differ: this one expects the
    // address of a record, the loot drop a plain stack index.
    gCScriptByName const s_SlotsAssignStackKey("OnPlayerAssignStackKey");
    gCScriptByName const s_SlotsDropLootItem("InvEvent_OnDrop_LootItem");

    // The script argument carries the record's address as an integer. A zero argument becomes a
    // null pointer, so callers test the result before they read through it.
    gSStackSlotArg * SlotsRecordOf(std::intptr_t a_iArg)
    {
        return reinterpret_cast<gSStackSlotArg *>(a_iArg);
    }

    // The log lines that asking a stack would print are not wanted while
    // a drag is only being weighed.
    class CSlotsQuietLog
    {
    public:
        // The silence lasts as long as the object lives, so it ends on every return path. The
        // destructor switches messages on without looking at the earlier state, so two of these
        // must not be nested.
        CSlotsQuietLog() { Panelkit::SetEnableLogMessages(false); }
        ~CSlotsQuietLog() { Panelkit::SetEnableLogMessages(true); }
        // A copy would switch the messages back on when it is destroyed, while the first object
        // still needs them off.
        CSlotsQuietLog(CSlotsQuietLog const &)             = delete;
        CSlotsQuietLog & operator=(CSlotsQuietLog const &) = delete;
    };

    // Accepts a stack whose item has a quick use interaction for the player. The index is checked
    // against the other inventory, where the drag started; self only needs a valid inventory. The
    // target slot is not looked at.
    std::intptr_t Event_OnDragEnter_QuickSlot(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                              std::intptr_t a_iRecord)
    {
        gSStackSlotArg const * pRecord = SlotsRecordOf(a_iRecord);
        PSInventory            Source(GuiOther(a_pUnit, a_pOther));
        if (!pRecord || !PSInventory(GuiSelf(a_pUnit, a_pSelf)).IsValid() ||
            !GuiNamesStack(Source, pRecord->m_iStackIndex))
            return 0;
        // Has to be a named local: an unnamed temporary would be destroyed at the end of this
        // statement, and the query below would run with messages on.
        CSlotsQuietLog const Quiet;
        return PSInteraction(Source.GetTemplateItem(pRecord->m_iStackIndex))
                       .HasInteractionOfType(gEInteractionType_QuickUse_Player)
                   ? 1
                   : 0;
    }

    // An item from another inventory is taken into self's first; the
    // record then names self's stack of that item. False when it could
    // not be taken.
    bool SlotsTakeOver(Entity const & a_Self, Entity const & a_Other, gSStackSlotArg & a_Record)
    {
        // The index already belongs to self's inventory, so the record stays as it is.
        if (a_Self == a_Other)
            return true;
        // Read before the transfer, since afterwards the index may no longer name this item in the
        // other inventory.
        Template const Item = PSInventory(a_Other).GetTemplateItem(a_Record.m_iStackIndex);
        // This can ask the player for an amount; when that question returns false, the script
        // yields 0 and the drop ends here.
        if (s_SlotsDropLootItem(a_Self, a_Other, a_Record.m_iStackIndex) == 0)
            return false;
        // An index counts only within its own inventory, so the item is looked up again by its
        // template. If the other's stack 6 is found as self's stack 2, the record's index changes
        // from 6 to 2 and its slot is left alone.
        a_Record.m_iStackIndex = PSInventory(a_Self).FindStackIndex(Item, -1, true);
        return a_Record.m_iStackIndex >= 0;
    }

    // A drop the slot's drag-enter script accepts, with the stack taken
    // over into self's inventory when it came from another: the record
    // then names self's stack. False: nothing to drop.
    bool SlotsAcceptDrop(gCScriptByName const & a_DragEnter, Entity const & a_Self, Entity const & a_Other,
                         std::intptr_t a_iRecord, gSStackSlotArg & a_Record)
    {
        gSStackSlotArg * pRecord = SlotsRecordOf(a_iRecord);
        // The drag-enter script runs before anything moves, so a refused slot leaves both
        // inventories as they were. It reads the caller's record, which at this point still holds
        // the source's index.
        if (!pRecord || a_DragEnter(a_Self, a_Other, a_iRecord) == 0)
            return false;
        // The work is done on a copy that is written back only on success, so a failed take-over
        // leaves the caller's record unchanged.
        a_Record = *pRecord;
        if (!SlotsTakeOver(a_Self, a_Other, a_Record))
            return false;
        *pRecord = a_Record;
        return true;
    }

    std::intptr_t InvEvent_OnDrop_QuickSlot(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                            std::intptr_t a_iRecord)
    {
        static gCScriptByName const s_DragEnter("Event_OnDragEnter_QuickSlot");
        Entity const                Self  = GuiSelf(a_pUnit, a_pSelf);
        Entity const                Other = GuiOther(a_pUnit, a_pOther);
        gSStackSlotArg              Record{};
        if (!SlotsAcceptDrop(s_DragEnter, Self, Other, a_iRecord, Record))
            return 0;
        PSInventory Inventory(Self);
        // Both lookups come before any assignment, because the swap changes what they would
        // return. Suppose stack 4 sits in slot 2 and is dropped on slot 5, held by stack 7: the
        // swap sends {7, 2}, then the record sends {4, 5}. If stack 4 had no quick slot, iOldSlot
        // is -1 and only the record is sent.
        int const   iOldSlot  = Inventory.GetQuickslotFromStack(Record.m_iStackIndex);
        int const   iOccupant = Inventory.FindStackIndexByQuickSlot(Record.m_iSlot);
        if (iOldSlot != -1 && iOccupant != -1)
        {
            // The stack in the target slot moves to the slot the dropped one leaves.
            gSStackSlotArg Swap{iOccupant, iOldSlot};
            s_SlotsAssignStackKey(Self, Other, reinterpret_cast<std::intptr_t>(&Swap));
        }
        bCString const strEffect = GuiTransferEffectOf(Inventory, Record.m_iStackIndex);
        // A result of 0 or below means the slot was not assigned; the drop then reports 0 and no
        // effect is started.
        if (s_SlotsAssignStackKey(Self, Other, reinterpret_cast<std::intptr_t>(&Record)) <= 0)
            return 0;
        GuiStartTransferEffect(strEffect, Self);
        return 1;
    }

    // Whether the stack fits the slot. A stack dragged from another
    // inventory is asked of its own inventory: its index names nothing of
    // self's.
    std::intptr_t Event_OnDragEnter_EquipSlot(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                              std::intptr_t a_iRecord)
    {
        gSStackSlotArg const * pRecord = SlotsRecordOf(a_iRecord);
        Entity const           Self    = GuiSelf(a_pUnit, a_pSelf);
        Entity const           Other   = GuiOther(a_pUnit, a_pOther);
        PSInventory            Inventory(Self);
        PSInventory            Source(Other);
        // Self needs a valid inventory even when the question goes to the source, because self is
        // where the stack would be equipped.
        if (!pRecord || !Inventory.IsValid() || !GuiNamesStack(Source, pRecord->m_iStackIndex))
            return 0;
        CSlotsQuietLog const Quiet;
        if (Self == Other)
            return Inventory.CanEquipStackToSlot(pRecord->m_iStackIndex, pRecord->m_iSlot) ? 1 : 0;
        return Source.CanEquipStackToSlot(pRecord->m_iStackIndex, pRecord->m_iSlot) ? 1 : 0;
    }

    // By the time the stack is equipped, the record holds self's own index, unlike in the
    // drag-enter script, which may have to ask the source. The slot comes unchanged from the
    // caller's record.
    std::intptr_t InvEvent_OnDrop_EquipSlot(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                            std::intptr_t a_iRecord)
    {
        // Calling the test by its registered name makes the drop obey the same rule as the drag
        // before it.
        static gCScriptByName const s_DragEnter("Event_OnDragEnter_EquipSlot");
        Entity const                Self  = GuiSelf(a_pUnit, a_pSelf);
        Entity const                Other = GuiOther(a_pUnit, a_pOther);
        gSStackSlotArg              Record{};
        if (!SlotsAcceptDrop(s_DragEnter, Self, Other, a_iRecord, Record))
            return 0;
        PSInventory    Inventory(Self);
        bCString const strEffect = GuiTransferEffectOf(Inventory, Record.m_iStackIndex);
        if (!Inventory.EquipStackToSlot(Record.m_iStackIndex, Record.m_iSlot))
            return 0;
        GuiStartTransferEffect(strEffect, Self);
        return 1;
    }

    // --- choosing one stack ---

    // The item's focus name over its description.
    bCUnicodeString SlotsSelectCaption(Template const & a_Item)
    {
        bCUnicodeString strCaption = PSInteraction(a_Item).GetFocusName();
        strCaption += bCString("\n").GetUnicodeText();
        // The text key is the prefix plus the template's name: an item named Apple is looked up as
        // ITEMDESC_Apple.
        strCaption += eCLocString(bCString("ITEMDESC_") + a_Item.GetName()).GetText();
        return strCaption;
    }

    // The selection left on the stack is the whole result of a choice. An invalid index, a limit
    // of 0 or an amount question that returns false leaves both selection and page as they were,
    // so the player can pick again. The recipe flag changes only the caption.
    void SlotsChoose(Entity const & a_Self, std::intptr_t a_iStack, bool a_bRecipe, int a_iPage)
    {
        PSInventory Inventory(a_Self);
        int const   iStack = GuiStackOf(Inventory, a_iStack);
        if (iStack < 0 || Inventory.GetSelectLimit(iStack) == 0)
            return;
        Template const Item = Inventory.GetTemplateItem(iStack);
        int const      iNew = Inventory.GetSelection(iStack) + 1;
        // With a limit of 10 and nothing marked, 1 < 10 asks, and an answer of 4 sets 0 + 4 = 4.
        // With a limit of 1, 1 < 1 fails and the single item is marked without a question.
        if (iNew < Inventory.GetSelectLimit(iStack))
        {
            int iAmount = 0;
            // For a recipe the question describes the item it makes, while the amount still counts
            // against the recipe's own stack.
            if (!GuiAskAmount(Inventory.GetSelectRemain(iStack),
                              SlotsSelectCaption(a_bRecipe ? PSRecipe(Item).GetResultItem() : Item), iAmount))
                return;
            Inventory.SetSelection(iStack, Inventory.GetSelection(iStack) + iAmount);
        }
        else
            Inventory.SetSelection(iStack, iNew);
        Panelkit::Close(a_iPage);
    }

    std::intptr_t InvEvent_OnClick_ItemSelect(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void *,
                                              std::intptr_t a_iStack)
    {
        SlotsChoose(GuiSelf(a_pUnit, a_pSelf), a_iStack, false, gEHudPage_ItemSelect);
        return 0;
    }

    // Shares the path of the item selection; the flag and the page belong together, since the page
    // passed here is the one closed after the choice.
    std::intptr_t InvEvent_OnClick_CraftSelect(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void *,
                                               std::intptr_t a_iStack)
    {
        SlotsChoose(GuiSelf(a_pUnit, a_pSelf), a_iStack, true, gEHudPage_CraftSelect);
        return 0;
    }

    // The drop callbacks look up the two drag-enter scripts by these texts, so each name must stay
    // the same in both places.
    gCScriptRegistration const s_RegEventOnDragEnterQuickSlot("Event_OnDragEnter_QuickSlot",
                                                              &Event_OnDragEnter_QuickSlot, __FILE__);
    gCScriptRegistration const s_RegInvEventOnDropQuickSlot("InvEvent_OnDrop_QuickSlot", &InvEvent_OnDrop_QuickSlot,
                                                            __FILE__);
    gCScriptRegistration const s_RegEventOnDragEnterEquipSlot("Event_OnDragEnter_EquipSlot",
                                                              &Event_OnDragEnter_EquipSlot, __FILE__);
    gCScriptRegistration const s_RegInvEventOnDropEquipSlot("InvEvent_OnDrop_EquipSlot", &InvEvent_OnDrop_EquipSlot,
                                                            __FILE__);
    gCScriptRegistration const s_RegInvEventOnClickItemSelect("InvEvent_OnClick_ItemSelect",
                                                              &InvEvent_OnClick_ItemSelect, __FILE__);
    gCScriptRegistration const s_RegInvEventOnClickCraftSelect("InvEvent_OnClick_CraftSelect",
                                                               &InvEvent_OnClick_CraftSelect, __FILE__);
} // namespace
