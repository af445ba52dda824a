/*
 * Turns a kind, four script names, a source and a duration into an effect record and hands it to
 * the character's PSNpc. The other functions serve the processing scripts while an effect runs.
 * The damage step keeps no state of its own: the second it last charged for sits in the effect's
 * user data on the character.
 */
#include "Scripts/Script_Saga/Script/StatusEffects/ts_statuseffect.h"

#include <cstdint>
#include <limits>

#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "game/npc/ts_npc_ps.h"

TSI32 g_StatusEffectSeconds(std::intptr_t a_iArgument)
{
    // Both ends are tested at full pointer width, before the cast, so the narrowing never changes
    // a value: -5 gives 0 and 90 stays 90.
    if (a_iArgument < 0)
        return 0;
    if (a_iArgument > static_cast<std::intptr_t>(std::numeric_limits<TSI32>::max()))
        return std::numeric_limits<TSI32>::max();
    return static_cast<TSI32>(a_iArgument);
}

bool g_BeginStatusEffect(Entity const & a_Character, gEStatusEffectKind a_enuKind,
                         gSStatusEffectScripts const & a_Scripts, Entity const & a_Source, TSI32 a_iSeconds)
{
    PSNpc Npc(a_Character);
    if (!Npc.IsValid())
        return false;
    gSNPCStatusEffect Effect;
    Effect.m_enuStatusEffect = static_cast<gEStatusEffect>(a_enuKind);
    Effect.m_strName         = bCString(a_Scripts.m_pcName);
    Effect.m_OnBeginScript   = eCScriptProxyScript(bCString(a_Scripts.m_pcOnBegin));
    Effect.m_OnProcessScript = eCScriptProxyScript(bCString(a_Scripts.m_pcOnProcess));
    Effect.m_OnEndScript     = eCScriptProxyScript(bCString(a_Scripts.m_pcOnEnd));
    Effect.m_Other.SetEntity(a_Source.GetInstance());
    // Tested before the cast, since -1 as unsigned would become a duration of over four billion
    // seconds.
    Effect.m_u32Duration = a_iSeconds < 0 ? 0u : static_cast<TSU32>(a_iSeconds);
    Effect.m_u32UserData = 0;
    return Npc.BeginStatusEffect(Effect);
}

void g_StopInAntimagicArea(Entity const & a_Character, char const * a_pcStopScript)
{
    if (a_Character.IsInAreaWithProperty(bCString("Antimagic")))
        eCScriptProxyScript(bCString(a_pcStopScript)).CallScript(a_Character.GetInstance(), nullptr, 0);
}

void g_DealStatusEffectDamage(Entity const & a_Character, Entity const & a_Source, gEStatusEffectKind a_enuKind,
                              TSI32 a_iPerSecond)
{
    static gCScriptByName const s_DoDamage("DoDamage");
    PSNpc                       Npc(a_Character);
    // With 50 per second, last 3 and now 5, one call deals 50 * 2 = 100, so a skipped second is
    // made up for.
    TSI32 const                 iNow  = Npc.GetStatusEffectTime(a_enuKind);
    TSI32 const                 iLast = Npc.GetStatusEffectUserData(a_enuKind);
    if (iNow == iLast)
        return;
    // A clock that went back (a loaded game) deals nothing: the damage
    // counts only the seconds that passed.
    if (iNow > iLast)
        s_DoDamage(a_Source, a_Character, static_cast<std::intptr_t>(a_iPerSecond) * (iNow - iLast));
    // Stored after a backward step too, so counting resumes from the new time.
    Npc.SetStatusEffectUserData(a_enuKind, iNow);
}
