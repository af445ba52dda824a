#ifndef TS_GUIINVENTORY_H_INCLUDED
#define TS_GUIINVENTORY_H_INCLUDED

// What the scripts of the inventory-like pages share: the reading of a
// stack index a control passes, the amount question and the effect of an
// item moved.

#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "bedrock/kernel/ts_string.h"

// The entities a caller handed a script, or the unit's where it handed none.
inline Entity GuiSelf(gCScriptProcessingUnit * a_pUnit, void * a_pSelf)
{
    return gSScriptCall(a_pUnit, a_pSelf, nullptr).Self;
}

inline Entity GuiOther(gCScriptProcessingUnit * a_pUnit, void * a_pOther)
{
    return gSScriptCall(a_pUnit, nullptr, a_pOther).Other;
}

// The stack index of a script integer when it names a stack of the
// inventory; -1 for any other value (a foreign integer, one beyond the
// stacks, an inventory that is none).
inline int GuiStackOf(PSInventory const & a_Inventory, std::intptr_t a_iArg)
{
    if (!a_Inventory.IsValid() || a_iArg < 0 || a_iArg >= a_Inventory.GetStackCount())
        return -1;
    return static_cast<int>(a_iArg);
}

inline bool GuiNamesStack(PSInventory const & a_Inventory, int a_iStack)
{
    return a_Inventory.IsValid() && a_iStack >= 0 && a_iStack < a_Inventory.GetStackCount();
}

// The effect of items of the stack moved, by its item's material; taken
// before the move, since the stack may go with it.
inline bCString GuiTransferEffectOf(PSInventory const & a_Inventory, int a_iStack)
{
    return bCString("eff_item_") + a_Inventory.GetEffectMaterial(a_iStack) + bCString("_transfer_01");
}

inline void GuiStartTransferEffect(bCString const & a_strEffect, Entity const & a_Entity)
{
    EffectSystem::StartEffect(a_strEffect, a_Entity);
}

// Asks how many, 1 to the maximum, starting at the maximum, under the
// caption; true with the amount when the player accepted.
inline bool GuiAskAmount(int a_iMaximum, bCUnicodeString const & a_strCaption, int & a_iAmount)
{
    int iValue = a_iMaximum;
    if (Panelkit::ModalStackAmount(1, a_iMaximum, iValue, a_strCaption) <= 0)
        return false;
    a_iAmount = iValue;
    return true;
}

// The same with the focus name of the stack's item as the caption.
inline bool GuiAskStackAmount(PSInventory const & a_Inventory, int a_iStack, int a_iMaximum, int & a_iAmount)
{
    return GuiAskAmount(a_iMaximum, PSInteraction(a_Inventory.GetTemplateItem(a_iStack)).GetFocusName(), a_iAmount);
}

// One more item of the stack marked, or, when more than the threshold are
// left, an asked amount of them; false when nothing is left to mark or the
// question was cancelled.
inline bool GuiSelectMore(PSInventory & a_Inventory, int a_iStack)
{
    int const iRemain = a_Inventory.GetSelectRemain(a_iStack);
    if (iRemain < 1)
        return false;
    int iAdd = 1;
    if (iRemain > Panelkit::GetSliderThreshold() && !GuiAskStackAmount(a_Inventory, a_iStack, iRemain, iAdd))
        return false;
    a_Inventory.SetSelection(a_iStack, a_Inventory.GetSelection(a_iStack) + iAdd);
    return true;
}

#endif
