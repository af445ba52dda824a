#ifndef TS_ZS_TITAN_H_INCLUDED
#define TS_ZS_TITAN_H_INCLUDED

// The state of the final fight against the Titan, one for the program: the
// tutorial hints still due, the laser sweep under way, the projectiles the
// Titan holds and how it aims and turns. The arena, the Titan's states and
// its weapons all read and write it; tests reset it between cases.

#include "Scripts/Script/ts_scriptentity.h"

#include "bedrock/math/ts_vector.h"

struct gSTitanFightState
{
    // The "bossfight_evade", "_jump", "_attack" and "_parade" hints are due.
    bool m_bHintEvade  = true;
    bool m_bHintJump   = true;
    bool m_bHintAttack = true;
    bool m_bHintParade = true;

    // The current laser sweep: whether it hit the player, its direction
    // (+1 or -1) and the distance of the beam's end point (1000 or 1300).
    bool   m_bLaserHit    = false;
    float  m_fLaserSign   = 0.0f;
    float  m_fLaserLength = 0.0f;
    Entity m_LaserBeam;
    Entity m_LaserImpact;

    // The projectiles hanging at the Titan's five attachment slots.
    static int const s_iProjectileSlotCount = 5;
    Entity           m_arrProjectileSlots[s_iProjectileSlotCount];

    // Added to the target's position when shooting, and how far ahead of a
    // moving target to aim.
    bCVector m_vecAimOffset = bCVector(0.0f, 0.0f, 0.0f);
    float    m_fLeadFactor  = 0.0f;
    // Radians per second of the current turn, and the seconds the player has
    // spent far behind the Titan.
    float m_fTurnSpeed  = 0.0f;
    float m_fAlignTimer = 0.0f;
};

gSTitanFightState & GetTitanFightState();
// Back to the initial state (a new fight, or between test cases).
void ResetTitanFightState();

#endif
