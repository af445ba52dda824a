#ifndef TS_PSINVENTORY_H_INCLUDED
#define TS_PSINVENTORY_H_INCLUDED

// PSInventory: the scripting library's wrapper of an entity's inventory.
// Stack indices are the inventory's (0-based, -1 for none). IsValid tells
// whether the entity carries an inventory; without it there are no stacks
// and every operation answers -1 or false.
//
// - GetStackType: the stack's type; Hidden for an index without a stack,
//   so that no such index counts as a weapon the owner has.
// - AssureItems: the index of a stack of that template and type holding at
//   least the amount, topped up with new items when the stacks of that kind
//   hold fewer; -1 without the template.
// - EquipStack (-1 equips nothing and answers false), HoldStacks and
//   UpdateVisibility act on the inventory and are recorded
//   (ScriptLog: "EquipStack:owner:index", "HoldStacks:owner:left:right",
//   "UpdateVisibility:owner").
// - GetLeftHoldStack/GetRightHoldStack: the stack held in that hand, and
//   GetLeftHandItem/GetRightHandItem the item entity shown there.

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "script_export.h"

class gCInventory_PS;
enum gEStackType : TSI32;

class SCRIPT_EXPORT PSInventory
{
public:
    explicit PSInventory(Entity const & a_Entity);
    PSInventory(PSInventory const &)             = delete;
    PSInventory & operator=(PSInventory const &) = delete;

public:
    bool             IsValid() const { return m_pComponent != nullptr; }
    gCInventory_PS * GetComponent() const { return m_pComponent; }

    int         GetStackCount() const;
    gEStackType GetStackType(int a_iIndex) const;
    Template    GetTemplateItem(int a_iIndex) const;
    int         AssureItems(Template const & a_Template, int a_iAmount, gEStackType a_enuType);
    // That many new items of the template in a stack of that type: the
    // stack's index, -1 (nothing created) without inventory or template or
    // for an amount below 1. Logged ("CreateItems:owner:template:amount:
    // type", the template's name empty when it names none).
    int  CreateItems(Template const & a_Template, int a_iAmount, gEStackType a_enuType);
    bool EquipStack(int a_iIndex);
    bool HoldStacks(int a_iLeftIndex, int a_iRightIndex);
    bool UpdateVisibility();
    int  GetLeftHoldStack() const;
    int  GetRightHoldStack() const;
    // The first stack of the template (of that stack type; -1 any), -1
    // when none; the flag is the library's and not used here.
    int FindStackIndex(Template const & a_Template, int a_iStackType, bool a_bFlag) const;
    // How many items of the template the stacks hold together (0 without).
    int GetItemAmount(Template const & a_Template) const;
    // Moves that many items of the stack to the other's inventory.
    bool TransferAmountTo(Entity const & a_Other, int a_iIndex, int a_iAmount);
    // The right hand's item dropped into the world as DropLeftHoldItem
    // drops the left one's.
    Entity DropRightHoldItem();
    Entity GetLeftHandItem() const;
    Entity GetRightHandItem() const;
    // The stack equipped to that equip slot (gEEquipSlot), or -1.
    int GetEquipSlotStack(int a_iEquipSlot) const;
    // Takes the stack out of its equip slot (logged "UnEquipStack:owner:
    // index"); false when it was not equipped.
    bool UnEquipStack(int a_iIndex);
    // The index of the stack with that identifier (the serial the HUD
    // passes in its requests), or -1.
    int IDToStack(int a_iID) const;

    // --- what the item commands ask and move ---
    // A stack index that names no stack: not held, amount 0, use and hold
    // type 0, no effect material. The moves are logged ("HoldLeftStack:
    // owner:index", "HoldRightStack", "SwapHoldSlots", "SplitStack:owner:
    // index:amount", "MergeStacks", "ConsumeItems:owner:index:amount",
    // "SetAmount:owner:index:amount", "DropLeftHoldItem", "InsertStack:
    // owner:item").
    bool IsHoldingLeft(int a_iIndex) const;
    bool IsHoldingRight(int a_iIndex) const;
    bool IsHoldingStacks(int a_iLeftIndex, int a_iRightIndex) const;
    bool HoldLeftStack(int a_iIndex);
    bool HoldRightStack(int a_iIndex);
    void SwapHoldSlots();
    int  SplitStack(int a_iIndex, int a_iAmount);
    void MergeStacks();
    bool ConsumeItems(int a_iIndex, int a_iAmount);
    // Takes that many items out of the stack (the stack goes when it is
    // emptied); false, nothing taken, for an index naming no stack or an
    // amount the stack does not hold. Logged ("DeleteItems:owner:index:
    // amount").
    bool     DeleteItems(int a_iIndex, int a_iAmount);
    int      GetAmount(int a_iIndex) const;
    void     SetAmount(int a_iIndex, int a_iAmount);
    int      GetUseType(int a_iIndex) const;
    int      GetHoldType(int a_iIndex) const;
    bCString GetEffectMaterial(int a_iIndex) const;
    // The left hand's item dropped into the world (one of its stack); None
    // when nothing could be dropped.
    Entity DropLeftHoldItem();
    // The item entity taken into the inventory: its stack's index, -1.
    int InsertStack(Entity const & a_Item);

    // --- crafting (ts_psinventorycraft.cpp) ---
    // The template of a stack (as GetTemplateItem); no template for an
    // index without a stack.
    Template GetTemplate(int a_iIndex) const { return GetTemplateItem(a_iIndex); }
    // How many of the stack the player picked on a choosing page (the
    // craft-select page: how often to craft its recipe); 0 for an index
    // without a stack. SetSelection raises the stack's limit to the value.
    int  GetSelection(int a_iIndex) const;
    void SetSelection(int a_iIndex, int a_iValue);
    // Crafts the recipe of the item up to that many times: each time needs
    // every ingredient in its amount in the owner's stacks that are not
    // hidden, takes them away and adds the result's amount (at least one)
    // to a normal stack. Stops at the first time an ingredient is missing,
    // and after 999 times; the number of times crafted (0 without recipe, result or inventory).
    // Logged ("Synthesize:owner:recipe:count:crafted").
    int Synthesize(Template const & a_Recipe, int a_iCount);
    // Whether the owner holds at least that many of the template in stacks
    // that are not hidden.
    bool HasItems(Template const & a_Template, int a_iAmount) const;

    // --- quick slots and equip slots (ts_psinventoryquickslot.cpp) ---
    // The stack in that quick slot (0 the melee weapon, 1 the ranged
    // weapon, 2 to 9 the quick bar), or -1; -1 for a negative slot.
    int FindStackIndexByQuickSlot(int a_iSlot) const;
    // Equips the stack to that equip slot (a gEEquipSlot value); false for
    // an index naming no stack or a slot the stack's item does not fit.
    // Logged ("EquipStackToSlot:owner:index:slot").
    bool EquipStackToSlot(int a_iIndex, int a_iEquipSlot);
    // Gives the stack that quick slot, taking it from the stack that held
    // it; -1 takes the stack off its quick slot. False, nothing changed,
    // for an index naming no stack. Logged ("AssignStackToQuickSlot:owner:
    // index:slot").
    bool AssignStackToQuickSlot(int a_iIndex, int a_iSlot);
    // Puts the stacks in the order the inventory shows them; logged
    // ("ArrangeStacks:owner").
    void ArrangeStacks();

    // --- selections, trade and money (ts_psinventoryselect.cpp) ---
    // A stack's limit of what can be marked and what is left to mark (0
    // for an index without a stack); SetMinSelection clears every stack's
    // mark, SetMaxSelection marks every stack up to its limit.
    int  GetSelectLimit(int a_iIndex) const;
    void SetSelectLimit(int a_iIndex, int a_iValue);
    int  GetSelectRemain(int a_iIndex) const;
    void SetMinSelection();
    void SetMaxSelection();
    // The owner takes what is marked in the source's stacks, or trades the
    // marks of both sides with the trader; false when anything could not
    // move. Logged ("LootSelections:owner:source:0|1", "TradeSelections:
    // owner:trader:0|1").
    bool LootSelections(Entity const & a_Source);
    bool TradeSelections(Entity const & a_Trader);
    // Whether such a trade would keep every marked item (no stack it
    // merges into would overflow); false without both inventories.
    bool CanTradeSelections(Entity const & a_Trader) const;
    // What the owner's marked stacks fetch from the trader, what the
    // trader's marked stacks cost, the owner's gold; 0 without inventory.
    float GetSaleAmount(Entity const & a_Trader) const;
    float GetPurchaseAmount(Entity const & a_Trader) const;
    float GetMoneyAmount() const;
    // Logged ("SetMoneyAmount:owner:amount").
    void SetMoneyAmount(int a_iAmount);
    // The stack's identifier (as IDToStack reads it), -1 for no stack.
    int StackToID(int a_iIndex) const;
    // The stack's item category (a gEItemCategory value; None for no stack).
    int GetCategory(int a_iIndex) const;
    // Whether the stack's item fits that equip slot; false for no stack.
    bool CanEquipStackToSlot(int a_iIndex, int a_iEquipSlot) const;
    // The equip slot the stack sits in (None when it sits in none), and
    // the stack taken out of one (its index, -1 when the slot was empty;
    // logged "UnEquipStackFromSlot:owner:slot").
    int GetEquipSlotFromStack(int a_iIndex) const;
    int UnEquipStackFromSlot(int a_iEquipSlot);
    // The stack's quick slot, -1 for none or for no stack.
    int GetQuickslotFromStack(int a_iIndex) const;
    // How often the owner's stacks (not hidden) hold every ingredient of
    // the recipe, at most 999; 0 without recipe, result or inventory.
    int CanSynthesize(Template const & a_Recipe) const;

private:
    Entity           m_Owner;
    gCInventory_PS * m_pComponent;
};

#endif
