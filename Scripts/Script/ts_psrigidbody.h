#ifndef TS_PSRIGIDBODY_H_INCLUDED
#define TS_PSRIGIDBODY_H_INCLUDED

// PSRigidBody: the scripting library's wrapper of an entity's rigid body
// component. IsValid tells whether the entity carries one.
//
// EnableControlByAI hands the body to the character's AI (or back) as the
// engine hands an attached body over: frozen and gravity-free without its
// response, the entity moved by its AI, not by the simulation; ending it
// restores the designer's flags and wakes the body.
//
// SetPose and SetPosition put the entity (and with it the body) at the
// pose, or at the position with its rotation kept. Nothing for none.
//
// SetFlag raises or clears body flags (the physics kit's bits: 1 no
// gravity, 126 frozen, 128 kinematic) in the stored flags and the actor's;
// SetPhysicObjectFlag the actor's flags (1 no collision, 2 no response);
// SetIsSleeping puts the body to sleep or wakes it; the velocities (in
// the component's centimetre units) reach the actor of a body in the
// simulation, and a linear velocity of a body outside it becomes its start
// velocity. A velocity that is not finite is dropped. On an entity without
// a rigid body (or with only the neutral base) nothing happens.
//
// Each operation also leaves a trace line (ts_scriptlog.h):
// "EnableControlByAI:entity:0|1", "RigidBodySetPose:entity:x:y:z",
// "RigidBodySetPosition:entity:x:y:z", "RigidBodyFlag:entity:flag:0|1",
// "PhysicObjectFlag:entity:flag:0|1", "SetIsSleeping:entity:0|1",
// "SetLinearVelocity:entity:x:y:z" and "SetAngularVelocity:entity:x:y:z".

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
    // second); logged ("HoverTo:self:x:y:z:speed"). A full body's mover
    // carries it, steered by the physics scene's hover pass; the goal
    // counts as reached once the mover has it (or is stuck), once the
    // entity stands within 10 of it, or when no goal was set.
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
