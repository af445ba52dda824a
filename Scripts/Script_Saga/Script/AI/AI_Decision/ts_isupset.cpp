/*
 * Judges what an NPC remembers of the player: both scripts read stamps from its NPC properties and
 * compare them with the playing time. They answer 1 or 0 and change nothing, and a stamp of 0
 * stands for "not set". The weapon stamp is the one AssessJoinFights writes for a witness near the
 * player.
 */
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

// Whether an NPC holds a grudge against the player, and whether it still
// accepts his drawn weapon.

namespace
{
    constexpr float g_fUpsetSeconds          = 60.0f;
    constexpr float g_fUpsetToleratedSeconds = 10.0f;

    std::intptr_t IsUpset(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        if (!Call.Other.IsPlayer())
            return 0;
        PSNpc const    Self(Call.Self);
        gEReason const enuReason = Self.PropertyLastPlayerAR;
        gEFight const  enuFight  = Self.PropertyLastFightAgainstPlayer;
        // Unlike the grudge below, a cancelled fight for the reason Kill has no time limit.
        if (enuReason == gEReason_Kill && enuFight == gEFight_Cancel)
            return 1;
        // Example for a cancelled fight whose reason counts: with both stamps at 100 the answer is
        // 1 at second 159 and 0 from 160 on. With the player's stamp at 120 it is 0 at once.
        TSF32 const fStamp = Self.PropertyLastFightTimestamp;
        // A fight the player had later (with someone else) does not keep
        // this one's grudge alive.
        if (fStamp != 0.0f && static_cast<TSF32>(PSNpc(Call.Other).PropertyLastFightTimestamp) <= fStamp &&
            enuFight == gEFight_Cancel && enuReason != gEReason_None && enuReason != gEReason_Duel &&
            enuReason != gEReason_Arena && Entity::GetPlayingTimeInSeconds() - fStamp < g_fUpsetSeconds)
            return 1;
        return 0;
    }

    std::intptr_t WantToToleratePlayerWeapon(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                             std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        TSF32 const        fStamp = PSNpc(Call.Self).PropertyPlayerWeaponTimestamp;
        return fStamp != 0.0f && Entity::GetPlayingTimeInSeconds() - fStamp < g_fUpsetToleratedSeconds ? 1 : 0;
    }

    gCScriptRegistration const s_RegIsUpset("IsUpset", &IsUpset, __FILE__);
    gCScriptRegistration const s_RegWantToToleratePlayerWeapon("WantToToleratePlayerWeapon",
                                                               &WantToToleratePlayerWeapon, __FILE__);
} // namespace
