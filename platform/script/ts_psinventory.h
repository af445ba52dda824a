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
// - DropLeftHoldItem/DropRightHoldItem: the stack held in that hand is
//   dropped into the world (the inventory makes the world item); logged as
//   "DropLeftHoldItem:owner" and "DropRightHoldItem:owner".

#include "platform/script/ts_scriptentity.h"
#include "platform/script/ts_scripttemplate.h"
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
    bool        EquipStack(int a_iIndex);
    bool        HoldStacks(int a_iLeftIndex, int a_iRightIndex);
    bool        UpdateVisibility();
    int         GetLeftHoldStack() const;
    int         GetRightHoldStack() const;
    bool        DropLeftHoldItem();
    // The items the stack holds; 0 for an index without a stack.
    int GetAmount(int a_iIndex) const;
    // The first stack of the template (of that stack type; -1 any), -1
    // when none; the flag is the library's and not used here.
    int FindStackIndex(Template const & a_Template, int a_iStackType, bool a_bFlag) const;
    // Moves that many items of the stack to the other's inventory.
    bool   TransferAmountTo(Entity const & a_Other, int a_iIndex, int a_iAmount);
    bool   DropRightHoldItem();
    Entity GetLeftHandItem() const;
    Entity GetRightHandItem() const;
    // The stack equipped to that equip slot (gEEquipSlot), or -1.
    int GetEquipSlotStack(int a_iEquipSlot) const;

private:
    Entity           m_Owner;
    gCInventory_PS * m_pComponent;
};

#endif
