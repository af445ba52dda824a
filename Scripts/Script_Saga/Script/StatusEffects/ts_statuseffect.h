#ifndef TS_STATUSEFFECT_H_INCLUDED
#define TS_STATUSEFFECT_H_INCLUDED

// What the status-effect scripts share: the kinds (bit values; a character
// runs at most one effect per kind, and the spell effects share one kind),
// the building of an effect's record and the Antimagic test of the spell
// effects' processing.

#include <cstdint>

#include "Scripts/Script/ts_scriptentity.h"

enum gEStatusEffectKind : TSI32
{
    gEStatusEffectKind_Burning  = 1,
    gEStatusEffectKind_Frozen   = 2,
    gEStatusEffectKind_Poisoned = 4,
    gEStatusEffectKind_Spell    = 8
};

struct gSStatusEffectScripts
{
    char const * m_pcName;
    char const * m_pcOnBegin;
    char const * m_pcOnProcess;
    char const * m_pcOnEnd;
};

// A duration argument as whole seconds: negatives and values past the
// 32-bit range are cut to its ends.
TSI32 g_StatusEffectSeconds(std::intptr_t a_iArgument);

// Begins the effect on the character (empty user data); false when the
// character has no NPC component, already runs an effect of the kind, or
// there is no world clock.
bool g_BeginStatusEffect(Entity const & a_Character, gEStatusEffectKind a_enuKind,
                         gSStatusEffectScripts const & a_Scripts, Entity const & a_Source, TSI32 a_iSeconds);

// The processing of the spell effects: in an "Antimagic" area the stop
// script runs on the character.
void g_StopInAntimagicArea(Entity const & a_Character, char const * a_pcStopScript);

// The damage over time of burning and poison: when the effect's elapsed
// whole seconds moved on since the last look (kept in its user data),
// "DoDamage" runs with the source as self, the character as other and the
// damage per second times the seconds passed.
void g_DealStatusEffectDamage(Entity const & a_Character, Entity const & a_Source, gEStatusEffectKind a_enuKind,
                              TSI32 a_iPerSecond);

#endif
