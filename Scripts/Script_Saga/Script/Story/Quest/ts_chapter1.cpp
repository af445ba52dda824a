#include <cstdint>

#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_item_ps.h"
#include "platform/script/ts_psinventory.h"
#include "platform/script/ts_scriptinfosystem.h"

// The inventory tests of the first chapter that dialogues ask as
// conditions: the player's raw meat against what he had when the count was
// taken, and whether a character carries or wields a melee weapon.

namespace
{
    int CountRawMeat(Entity a_Entity)
    {
        PSInventory const Inventory(a_Entity);
        int               iCount = 0;
        for (int i = 0; i < Inventory.GetStackCount(); ++i)
            if (Inventory.GetTemplateItem(i).GetName() == bCString("It_Meat_Raw"))
                iCount += Inventory.GetAmount(i);
        return iCount;
    }

    bool IsMeleeUseType(int a_iUseType)
    {
        switch (a_iUseType)
        {
        case gEItemUseType_1H:
        case gEItemUseType_2H:
        case gEItemUseType_BS:
        case gEItemUseType_Staff:
        case gEItemUseType_Axe:
            return true;
        default:
            return false;
        }
    }

    std::intptr_t SetRawMeatCount(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        InfoSystem::SetGameVariable(bCString("Sara_RawMeatCount"), CountRawMeat(Entity::GetPlayer()));
        return 1;
    }

    std::intptr_t Has_MoreRawMeat(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        int iCounted = 0;
        if (InfoSystem::ExistsGameVariable(bCString("Sara_RawMeatCount")))
            iCounted = InfoSystem::GetGameVariable(bCString("Sara_RawMeatCount"));
        return CountRawMeat(Entity::GetPlayer()) > iCounted ? 1 : 0;
    }

    std::intptr_t Has_MeleeWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSInventory const  Inventory(Call.Self);
        for (int i = 0; i < Inventory.GetStackCount(); ++i)
            if (IsMeleeUseType(Inventory.GetUseType(i)))
                return 1;
        return 0;
    }

    std::intptr_t HasNot_MeleeWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        static gCScriptByName const s_Has("Has_MeleeWeapon");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        return s_Has(Call.Self, None, 0) == 0 ? 1 : 0;
    }

    std::intptr_t Has_EquippedMeleeWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                          std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSInventory const  Inventory(Call.Self);
        int const          iStack = Inventory.GetEquipSlotStack(gEEquipSlot_MeleeWeapon);
        return iStack >= 0 && IsMeleeUseType(Inventory.GetUseType(iStack)) ? 1 : 0;
    }

    std::intptr_t HasNot_EquippedMeleeWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                             std::intptr_t)
    {
        static gCScriptByName const s_Has("Has_EquippedMeleeWeapon");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        return s_Has(Call.Self, None, 0) == 0 ? 1 : 0;
    }

    gCScriptRegistration const s_RegSetRawMeatCount("SetRawMeatCount", &SetRawMeatCount, __FILE__);
    gCScriptRegistration const s_RegHas_MoreRawMeat("Has_MoreRawMeat", &Has_MoreRawMeat, __FILE__);
    gCScriptRegistration const s_RegHas_MeleeWeapon("Has_MeleeWeapon", &Has_MeleeWeapon, __FILE__);
    gCScriptRegistration const s_RegHasNot_MeleeWeapon("HasNot_MeleeWeapon", &HasNot_MeleeWeapon, __FILE__);
    gCScriptRegistration const s_RegHas_EquippedMeleeWeapon("Has_EquippedMeleeWeapon", &Has_EquippedMeleeWeapon,
                                                            __FILE__);
    gCScriptRegistration const s_RegHasNot_EquippedMeleeWeapon("HasNot_EquippedMeleeWeapon",
                                                               &HasNot_EquippedMeleeWeapon, __FILE__);
} // namespace
