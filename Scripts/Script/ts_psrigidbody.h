#ifndef TS_PSRIGIDBODY_H_INCLUDED
#define TS_PSRIGIDBODY_H_INCLUDED

// PSRigidBody: the scripting library's wrapper of an entity's rigid body
// component. IsValid tells whether the entity carries one;
// EnableControlByAI hands the body to the character's AI (or back) and is
// logged ("EnableControlByAI:entity:0|1") for the physics kit the game does
// not drive from here yet.
//
// SetPose and SetPosition put the entity (and with it the body) at the
// pose, or at the position with its rotation kept; logged as
// "RigidBodySetPose:entity:x:y:z" and "RigidBodySetPosition:entity:x:y:z"
// (the translation). Nothing for none.
//
// The flag, sleep and velocity operations are recorded for the physics kit
// as "RigidBodyFlag:entity:flag:0|1", "PhysicObjectFlag:entity:flag:0|1",
// "SetIsSleeping:entity:0|1", "SetLinearVelocity:entity:x:y:z" and
// "SetAngularVelocity:entity:x:y:z".

#include "Scripts/Script/ts_scriptentity.h"
#include "script_export.h"

class bCMatrix;
class eCEntityPropertySet;

class SCRIPT_EXPORT PSRigidBody
{
public:
    explicit PSRigidBody(Entity const & a_Entity);
    PSRigidBody(PSRigidBody const &)             = delete;
    PSRigidBody & operator=(PSRigidBody const &) = delete;

public:
    bool IsValid() const { return m_pComponent != nullptr; }
    void EnableControlByAI(bool a_bEnable);
    void SetPose(bCMatrix const & a_matPose);
    void SetPosition(bCVector const & a_vecPosition);
    void SetFlag(int a_iFlag, bool a_bSet);
    void SetPhysicObjectFlag(int a_iFlag, bool a_bSet);
    void SetIsSleeping(bool a_bSleeping);
    void SetLinearVelocity(bCVector const & a_vecVelocity);
    void SetAngularVelocity(bCVector const & a_vecVelocity);

    // --- hovering (ts_psrigidbodyhover.cpp) ---
    // The body floats towards the goal at that speed (centimetres a
    // second); logged ("HoverTo:self:x:y:z:speed"). The world's physics
    // moves it; the goal counts as reached once the entity stands within
    // 10 of it, or when no goal was set.
    void HoverTo(bCVector const & a_vecGoal, float a_fSpeed);
    bool HasHoverGoalReached() const;
    // The body's behaviour flag (0: free); logged ("SetBodyFlag:self:n").
    void SetBodyFlag(int a_iFlag);
    int  GetBodyFlag() const;
    // Forgets every goal and flag (a new game, a test).
    static void ForgetHovers();

private:
    Entity                m_Entity;
    eCEntityPropertySet * m_pComponent;
};

#endif
