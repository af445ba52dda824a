#ifndef TS_PSPROJECTILE_H_INCLUDED
#define TS_PSPROJECTILE_H_INCLUDED

// PSProjectile: the scripting library's wrapper of an entity's projectile
// component. IsValid tells whether the entity carries one; without it the
// operations do nothing and the readers answer zero or None.
//
// Shoot sets the shooter and launches the projectile (logged "Shoot:self:
// shooter"). CheckFlightPath traces the segment and lets a hit run the hit
// script (logged "CheckFlightPath:self:x:y:z", the segment's end).
//
// A hit script receives, as its integer, the address of the component's hit
// record, valid during the call only. GetPointOfImpact reads the point from
// it; for 0 (a script called by name, not by a hit) the projectile's own
// position stands in. MoveToPointOfImpact puts the projectile there, so that
// a flight that goes on (a reflection) starts at the point it hit.
//
// Main thread only.

#include <cstdint>

#include "bedrock/math/ts_vector.h"
#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

class gCProjectile2_PS;

class SCRIPT_EXPORT PSProjectile
{
public:
    explicit PSProjectile(Entity const & a_Entity);
    PSProjectile(PSProjectile const &)             = delete;
    PSProjectile & operator=(PSProjectile const &) = delete;

public:
    bool               IsValid() const { return m_pComponent != nullptr; }
    gCProjectile2_PS * GetComponent() const { return m_pComponent; }

    void   Shoot(Entity const & a_Shooter);
    void   Deactivate();
    bool   IsActive() const;
    Entity GetShooter() const;
    void   SetShooter(Entity const & a_Shooter);
    // Metres per second, as the flight paths take it.
    bCVector GetVelocity() const;
    void     SetVelocity(bCVector const & a_vecVelocity);
    float    GetStartVelocity() const;
    void     SetStartVelocity(float a_fVelocity);
    bool     CheckFlightPath(bCVector const & a_vecStart, bCVector const & a_vecEnd);
    bCVector GetPointOfImpact(std::intptr_t a_iHit) const;
    bCVector MoveToPointOfImpact(std::intptr_t a_iHit);

private:
    Entity             m_Entity;
    gCProjectile2_PS * m_pComponent;
};

#endif
