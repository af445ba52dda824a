#ifndef TS_COMBATMOVESCRIPTARGS_H_INCLUDED
#define TS_COMBATMOVESCRIPTARGS_H_INCLUDED

// The small records the ranged moves hand to their scripts by address (the
// script's integer argument is pointer-wide). Each lives on the caller's
// stack for the duration of one call; a script reads and may overwrite the
// fields named below through these types, never by byte offsets. Nothing
// streams them.

#include <type_traits>

#include "bedrock/kernel/ts_types.h"

// The aim's stretch script: the aim's run time and the stretch (0..1); the
// script may overwrite the stretch.
struct gSCombatMoveAimStretchArgs
{
    TSF32 m_fTime;
    TSF32 m_fStretch;
};

// The aim's angle script: the run time, the shot power (0..1) and the aim
// elevation in degrees; the script may overwrite the elevation.
struct gSCombatMoveAimAngleArgs
{
    TSF32 m_fTime;
    TSF32 m_fShootPower;
    TSF32 m_fAngle;
};

// The shoot script: the shot's power and the precision of the shooter's
// ranged fight AI (1 without one).
struct gSCombatMoveShootArgs
{
    TSF32 m_fPower;
    TSF32 m_fPrecision;
};

static_assert(std::is_standard_layout_v<gSCombatMoveAimStretchArgs>);
static_assert(std::is_standard_layout_v<gSCombatMoveAimAngleArgs>);
static_assert(std::is_standard_layout_v<gSCombatMoveShootArgs>);

#endif
