#include <cstdint>
#include <limits>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/Engine/Engine_States/ts_partycommands.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

// What the info system asks before it offers or starts an info: the gold a
// teacher wants for raising an attribute by the integer argument, and the
// conditions of the infos that depend on the player's situation.

namespace
{
    // (s + 1) + (s + 2) + ... + (s + n) in closed form: n comes from info
    // data, so a loop could run for seconds and the sum overflow; the sum is
    // taken in 64 bits and held at the largest 32-bit value.
    TSI32 InfoRisingGoldCost(gESkill a_enuSkill, std::intptr_t a_iPoints)
    {
        TSI64 const iPoints = static_cast<TSI32>(a_iPoints);
        if (iPoints <= 0)
            return 0;
        TSI64 const iStart = PSSkills(Entity::GetPlayer()).GetBase(a_enuSkill);
        TSI64 const iSum   = iPoints * iStart + iPoints * (iPoints + 1) / 2;
        TSI64 const iMax   = std::numeric_limits<TSI32>::max();
        return static_cast<TSI32>(iSum > iMax ? iMax : (iSum < -iMax ? -iMax : iSum));
    }

    std::intptr_t GetStrengthGoldCost(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iPoints)
    {
        return InfoRisingGoldCost(gESkill_Stat_STR, a_iPoints);
    }

    std::intptr_t GetDexterityGoldCost(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iPoints)
    {
        return InfoRisingGoldCost(gESkill_Stat_DEX, a_iPoints);
    }

    // Ten gold a point, held at the largest 32-bit value.
    std::intptr_t GetManaGoldCost(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iPoints)
    {
        TSI64 const iPoints = static_cast<TSI32>(a_iPoints);
        if (iPoints <= 0)
            return 0;
        TSI64 const iMax = std::numeric_limits<TSI32>::max();
        return static_cast<TSI32>(10 * iPoints > iMax ? iMax : 10 * iPoints);
    }

    // The infos of these situations are not offered in this game.
    std::intptr_t InfoNever(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 0;
    }

    // A companion offers healing while the player carries a health potion.
    std::intptr_t HasHealInfo(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        if (!g_IsInPlayerParty(Call.Self))
            return 0;
        Template const Potion(bCString("It_Potion_Health"));
        return PSInventory(Entity::GetPlayer()).FindStackIndex(Potion, -1, true) >= 0 ? 1 : 0;
    }

    gCScriptRegistration const s_RegGetStrengthGoldCost("GetStrengthGoldCost", &GetStrengthGoldCost, __FILE__);
    gCScriptRegistration const s_RegGetDexterityGoldCost("GetDexterityGoldCost", &GetDexterityGoldCost, __FILE__);
    gCScriptRegistration const s_RegGetManaGoldCost("GetManaGoldCost", &GetManaGoldCost, __FILE__);
    gCScriptRegistration const s_RegHasFightNews("HasFightNews", &InfoNever, __FILE__);
    gCScriptRegistration const s_RegHasCrimeRefuse("HasCrimeRefuse", &InfoNever, __FILE__);
    gCScriptRegistration const s_RegHasLongTimeNoSeeInfo("HasLongTimeNoSeeInfo", &InfoNever, __FILE__);
    gCScriptRegistration const s_RegHasMasterThiefInfo("HasMasterThiefInfo", &InfoNever, __FILE__);
    gCScriptRegistration const s_RegHasHealInfo("HasHealInfo", &HasHealInfo, __FILE__);
} // namespace
