#ifndef TS_FLIGHTPATH_H_INCLUDED
#define TS_FLIGHTPATH_H_INCLUDED

// Flight paths: how a projectile moves during one fixed sub-step and in
// which direction it must be launched to reach a point. Positions are in
// world units (centimetres), velocities in metres per second: a step moves
// by velocity x 100 x time.
//
// - gCFlightPathBase: no properties, version 201. MoveProjectile moves
//   nothing and answers true; FindInitialDirection answers false.
// - gCFlightPathBallistic: linear drag ("VelocityLoss" 0.1 per second), a
//   stop speed ("DeactivationVelocity" 0.01, compared with the squared
//   speed) and gravity along -Y ("Gravity" 9.81). Its aim solves the flat
//   trajectory analytically and leads a moving target by one iteration.
// - gCFlightPathSeeking: homes in on "TargetEntity" (the spine bone
//   "Bone_Spine_Spine_1" of an animated target, else the centre of the
//   target's world node sphere), turning fully every step, no gravity or
//   drag; without a target it stops.
//
// The paths add nothing to a stream beyond their properties (no own block).
// operator== compares the class and every parameter bit for bit (floats by
// their 32-bit patterns, so -0.0 differs from 0.0 and equal NaNs are equal;
// the target by its stored identifier).

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game_export.h"

class bCVector;

enum gEFlightPathType : TSI32
{
    gEFlightPathType_Ballistic = 0,
    gEFlightPathType_Seeking   = 1
};

TS_DECLARE_PROPERTY_ENUM(gEFlightPathType)
extern template class GAME_EXPORT bTPropertyContainer<gEFlightPathType>;

class GAME_EXPORT gCFlightPathBase : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(gCFlightPathBase, bCObjectBase)

public:
    gCFlightPathBase();
    gCFlightPathBase(gCFlightPathBase const & a_Source);
    gCFlightPathBase & operator=(gCFlightPathBase const & a_Source);
    ~gCFlightPathBase() override;

    // Same class (the parameters of the derived paths compare in theirs).
    bool operator==(gCFlightPathBase const & a_Other) const;

public:
    TSBool   OnRead(bCIStream & a_Stream) override;  // nothing, true
    TSBool   OnWrite(bCOStream & a_Stream) override; // nothing, true
    bEResult Create() override;
    void     Destroy() override;
    bEResult PostInitializeProperties() override;

    // Advances the position and velocity by the time step (seconds); false
    // when the projectile can fly no further.
    virtual TSBool MoveProjectile(bCVector & a_vecPosition, bCVector & a_vecVelocity, TSF32 a_fTimeStep);
    // The unit launch direction for a shot at the speed (metres per second)
    // from one point to another, the target moving with its velocity (world
    // units per second, zero for a still target); false when there is none.
    virtual TSBool FindInitialDirection(bCVector & a_vecDirection, TSF32 a_fSpeed, bCVector const & a_vecFrom,
                                        bCVector const & a_vecTo, bCVector const & a_vecTargetVelocity);

protected:
    void Invalidate() {}
};

class GAME_EXPORT gCFlightPathBallistic : public gCFlightPathBase
{
    TS_DECLARE_PROPERTYOBJECT(gCFlightPathBallistic, gCFlightPathBase)

public:
    gCFlightPathBallistic();
    gCFlightPathBallistic(gCFlightPathBallistic const & a_Source);
    gCFlightPathBallistic & operator=(gCFlightPathBallistic const & a_Source);
    ~gCFlightPathBallistic() override;

    bool operator==(gCFlightPathBallistic const & a_Other) const;

public:
    void     Destroy() override;
    bEResult PostInitializeProperties() override;
    TSBool   MoveProjectile(bCVector & a_vecPosition, bCVector & a_vecVelocity, TSF32 a_fTimeStep) override;
    // False with drag, for a speed that is not a positive finite number, for
    // no horizontal distance (with gravity) and out of reach.
    TSBool FindInitialDirection(bCVector & a_vecDirection, TSF32 a_fSpeed, bCVector const & a_vecFrom,
                                bCVector const & a_vecTo, bCVector const & a_vecTargetVelocity) override;

    TSF32 const & GetVelocityLoss() const { return m_fVelocityLoss; }
    TSF32 &       AccessVelocityLoss() { return m_fVelocityLoss; }
    void          SetVelocityLoss(TSF32 const & a_fValue);
    TSF32 const & GetDeactivationVelocity() const { return m_fDeactivationVelocity; }
    TSF32 &       AccessDeactivationVelocity() { return m_fDeactivationVelocity; }
    void          SetDeactivationVelocity(TSF32 const & a_fValue);
    TSF32 const & GetGravity() const { return m_fGravity; }
    TSF32 &       AccessGravity() { return m_fGravity; }
    void          SetGravity(TSF32 const & a_fValue);

protected:
    // All three parameters 0.
    void Invalidate();

private:
    TSF32 m_fVelocityLoss         = 0.0f;
    TSF32 m_fDeactivationVelocity = 0.0f;
    TSF32 m_fGravity              = 0.0f;
};

class GAME_EXPORT gCFlightPathSeeking : public gCFlightPathBase
{
    TS_DECLARE_PROPERTYOBJECT(gCFlightPathSeeking, gCFlightPathBase)

public:
    gCFlightPathSeeking();
    gCFlightPathSeeking(gCFlightPathSeeking const & a_Source);
    gCFlightPathSeeking & operator=(gCFlightPathSeeking const & a_Source);
    ~gCFlightPathSeeking() override;

    bool operator==(gCFlightPathSeeking const & a_Other) const;

public:
    void     Destroy() override;
    bEResult PostInitializeProperties() override;
    TSBool   MoveProjectile(bCVector & a_vecPosition, bCVector & a_vecVelocity, TSF32 a_fTimeStep) override;
    // The straight direction; speed and target velocity are not used.
    TSBool FindInitialDirection(bCVector & a_vecDirection, TSF32 a_fSpeed, bCVector const & a_vecFrom,
                                bCVector const & a_vecTo, bCVector const & a_vecTargetVelocity) override;

    eCEntityProxy const & GetTargetEntity() const { return m_TargetEntity; }
    eCEntityProxy &       AccessTargetEntity() { return m_TargetEntity; }
    void                  SetTargetEntity(eCEntityProxy const & a_Target);

protected:
    // No target.
    void Invalidate();

private:
    eCEntityProxy m_TargetEntity;
};

// Held by value in the projectile component.
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCFlightPathBallistic)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCFlightPathSeeking)

#endif
