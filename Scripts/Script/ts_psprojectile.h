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
// The hit readers (GetBoneIndex, GetHitAngle in degrees, GetMaterial,
// GetSurfaceNormal) read the same record; for 0 they answer -1, 0,
// eEShapeMaterial_None and the zero vector. AttachToBone sticks the
// projectile to the hit character's bone and stops it (logged
// "AttachToBone:self:other:bone").
//
// FindPointOfImpact answers the first obstacle on a segment: the test point
// when one is set, else the segment's end. GetShootDirection asks the
// projectile's flight path for the launch direction towards a target at the
// start velocity times the power; a test answer, when set, stands in (a
// direction, or no solution).
//
// Main thread only.

#include <cstdint>

#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/math/ts_vector.h"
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
    // The same, logged "MoveToPointOfImpact:self:0|1" with the flag the
    // script passes (whether the projectile comes to rest there).
    bCVector MoveToPointOfImpact(std::intptr_t a_iHit, bool a_bStop);

    int      GetBoneIndex(std::intptr_t a_iHit) const;
    float    GetHitAngle(std::intptr_t a_iHit) const;
    int      GetMaterial(std::intptr_t a_iHit) const;
    bCVector GetSurfaceNormal(std::intptr_t a_iHit) const;
    void     AttachToBone(Entity const & a_Other, std::intptr_t a_iHit);

    bCVector FindPointOfImpact(bCVector const & a_vecFrom, bCVector const & a_vecTo) const;
    bool     GetShootDirection(Entity const & a_Target, float a_fPower, float a_fPrecision,
                               bCVector & a_vecDirection) const;
    // The same from another start point than the projectile's position.
    bool GetShootDirectionFrom(bCVector const & a_vecFrom, Entity const & a_Target, float a_fPower, float a_fPrecision,
                               bCVector & a_vecDirection) const;

    float GetDistanceToImpact() const;
    void  SetDistanceToImpact(float a_fDistance);
    // The ballistic flight path's values.
    float GetGravity() const;
    void  SetGravity(float a_fGravity);
    float GetVelocityLoss() const;
    void  SetVelocityLoss(float a_fLoss);

    // Test controls: the point FindPointOfImpact answers, and the answer of
    // GetShootDirection (a direction, or false for no solution).
    static void SetTestPointOfImpact(bCVector const & a_vecPoint);
    static void SetTestShootDirection(bool a_bFound, bCVector const & a_vecDirection);
    static void ForgetTestControls();

private:
    Entity             m_Entity;
    gCProjectile2_PS * m_pComponent;
};

#endif
