/*
 * Moves projectiles step by step and works out the direction to launch them in, with one class for
 * ballistic flight and one for homing flight over a base that does neither. FindInitialDirection
 * gives only a direction; MoveProjectile then changes the caller's position and velocity in place,
 * and the path object keeps no flight state of its own. One unit of velocity covers 100 units of
 * position per unit of time, hence the factors 100 and 0.01. A false answer means that no
 * direction was found or that the step was not carried out.
 */
#include "game/combat/ts_flightpath.h"

#include <cmath>
#include <cstring>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/combat/ts_entityproxytext.h"

template class bTPropertyContainer<gEFlightPathType>;

TS_IMPLEMENT_PROPERTYOBJECT(gCFlightPathBase, bCObjectBase)

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFlightPathBallistic, gCFlightPathBase)
{
    // Registered without defaults; the starting values come from PostInitializeProperties.
    TS_PROPERTY_MEMBER(gCFlightPathBallistic, m_fVelocityLoss, "VelocityLoss");
    TS_PROPERTY_MEMBER(gCFlightPathBallistic, m_fDeactivationVelocity, "DeactivationVelocity");
    TS_PROPERTY_MEMBER(gCFlightPathBallistic, m_fGravity, "Gravity");
}

// The converter lets text only clear the target, so a real target has to be set in code.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFlightPathSeeking, gCFlightPathBase)
{
    TS_PROPERTY_MEMBER_CONV(gCFlightPathSeeking, m_TargetEntity, gCEntityProxyTextConverter, "TargetEntity");
}

namespace
{
    // The seeking path aims at this bone when the target's animation can supply it.
    char const * const g_pcFlightPathSpineBone = "Bone_Spine_Spine_1";

    // Compares the stored bits instead of the values: a NaN equals the same NaN, while 0.0 and
    // -0.0 differ.
    bool FlightPathSameBits(TSF32 a_fA, TSF32 a_fB)
    {
        TSU32 u32A = 0;
        TSU32 u32B = 0;
        std::memcpy(&u32A, &a_fA, sizeof(u32A));
        std::memcpy(&u32B, &a_fB, sizeof(u32B));
        return u32A == u32B;
    }

    // An exact test without tolerance. It decides whether the aim has to lead a moving target, and
    // it ends the recursion in FindInitialDirection.
    bool FlightPathIsZero(bCVector const & a_vecValue)
    {
        return a_vecValue.GetX() == 0.0f && a_vecValue.GetY() == 0.0f && a_vecValue.GetZ() == 0.0f;
    }
} // namespace

// --- gCFlightPathBase --------------------------------------------------------------------------------------

gCFlightPathBase::gCFlightPathBase() = default;

gCFlightPathBase::gCFlightPathBase(gCFlightPathBase const & a_Source) : bCObjectBase(a_Source) {}

gCFlightPathBase & gCFlightPathBase::operator=(gCFlightPathBase const & a_Source)
{
    if (this != &a_Source)
        bCObjectBase::operator=(a_Source);
    return *this;
}

gCFlightPathBase::~gCFlightPathBase() = default;

// The base has no values to compare, so the class decides; the derived operators ask this first
// and then add their own members.
bool gCFlightPathBase::operator==(gCFlightPathBase const & a_Other) const
{
    return GetObjectType() == a_Other.GetObjectType();
}

// Takes nothing from the stream, matching OnWrite, which puts nothing in. Data added to one of
// them must be added to the other.
TSBool gCFlightPathBase::OnRead(bCIStream &)
{
    return TSTrue;
}

TSBool gCFlightPathBase::OnWrite(bCOStream &)
{
    return TSTrue;
}

bEResult gCFlightPathBase::Create()
{
    if (!IsValid())
        bCObjectBase::Create();
    return bEResult_Ok;
}

void gCFlightPathBase::Destroy()
{
    Invalidate();
    bCObjectBase::Destroy();
}

bEResult gCFlightPathBase::PostInitializeProperties()
{
    return bCObjectBase::PostInitializeProperties();
}

// Leaves position and velocity as they are and still reports a successful step.
TSBool gCFlightPathBase::MoveProjectile(bCVector &, bCVector &, TSF32)
{
    return TSTrue;
}

// Answers false and leaves the caller's direction untouched.
TSBool gCFlightPathBase::FindInitialDirection(bCVector &, TSF32, bCVector const &, bCVector const &, bCVector const &)
{
    return TSFalse;
}

// --- gCFlightPathBallistic ---------------------------------------------------------------------------------

gCFlightPathBallistic::gCFlightPathBallistic()
{
    // As the class registry's binding leaves a new object.
    gCFlightPathBallistic::PostInitializeProperties();
}

gCFlightPathBallistic::gCFlightPathBallistic(gCFlightPathBallistic const & a_Source)
    : gCFlightPathBase(a_Source), m_fVelocityLoss(a_Source.m_fVelocityLoss),
      m_fDeactivationVelocity(a_Source.m_fDeactivationVelocity), m_fGravity(a_Source.m_fGravity)
{
}

gCFlightPathBallistic & gCFlightPathBallistic::operator=(gCFlightPathBallistic const & a_Source)
{
    if (this != &a_Source)
    {
        gCFlightPathBase::operator=(a_Source);
        m_fVelocityLoss         = a_Source.m_fVelocityLoss;
        m_fDeactivationVelocity = a_Source.m_fDeactivationVelocity;
        m_fGravity              = a_Source.m_fGravity;
    }
    return *this;
}

gCFlightPathBallistic::~gCFlightPathBallistic() = default;

bool gCFlightPathBallistic::operator==(gCFlightPathBallistic const & a_Other) const
{
    return gCFlightPathBase::operator==(a_Other) && FlightPathSameBits(m_fVelocityLoss, a_Other.m_fVelocityLoss) &&
           FlightPathSameBits(m_fDeactivationVelocity, a_Other.m_fDeactivationVelocity) &&
           FlightPathSameBits(m_fGravity, a_Other.m_fGravity);
}

// Clears to zeros, which are not the defaults: a path in this state has neither loss nor gravity
// and flies straight.
void gCFlightPathBallistic::Invalidate()
{
    m_fVelocityLoss         = 0.0f;
    m_fDeactivationVelocity = 0.0f;
    m_fGravity              = 0.0f;
}

void gCFlightPathBallistic::Destroy()
{
    Invalidate();
    bCObjectBase::Destroy();
}

bEResult gCFlightPathBallistic::PostInitializeProperties()
{
    bEResult const enuResult = gCFlightPathBase::PostInitializeProperties();
    if (enuResult == bEResult_Ok)
    {
        // With this default loss FindInitialDirection answers false; a caller that needs an aimed
        // launch has to set the loss to 0 first.
        m_fVelocityLoss         = 0.1f;
        m_fDeactivationVelocity = 0.01f;
        m_fGravity              = 9.81f;
    }
    return enuResult;
}

TSBool gCFlightPathBallistic::MoveProjectile(bCVector & a_vecPosition, bCVector & a_vecVelocity, TSF32 a_fTimeStep)
{
    // The loss is a share of the velocity per unit of time: speed 20 with loss 0.1 and a step of
    // 0.05 drops by 0.1 to 19.9.
    a_vecVelocity -= a_vecVelocity * m_fVelocityLoss * a_fTimeStep;
    // The limit is compared with the squared speed, so the default 0.01 ends the flight at a speed
    // of 0.1 or less. The position is then unchanged, but the velocity has already been reduced.
    if (a_vecVelocity.GetSquareMagnitude() <= m_fDeactivationVelocity)
        return TSFalse;
    // Gravity acts before the move, so the position already advances with the new fall speed.
    a_vecVelocity.AccessY() -= a_fTimeStep * m_fGravity;
    a_vecPosition += a_vecVelocity * 100.0f * a_fTimeStep;
    return TSTrue;
}

TSBool gCFlightPathBallistic::FindInitialDirection(bCVector & a_vecDirection, TSF32 a_fSpeed,
                                                   bCVector const & a_vecFrom, bCVector const & a_vecTo,
                                                   bCVector const & a_vecTargetVelocity)
{
    // The formulas below describe a flight without loss and would miss with one.
    if (m_fVelocityLoss > 0.0f)
        return TSFalse;
    // A speed of 0 would give an infinite flight time and a NaN lead target.
    if (!(a_fSpeed > 0.0f) || !std::isfinite(a_fSpeed))
        return TSFalse;
    bCVector const vecZero(0.0f);
    // Without noticeable gravity the path is a straight line, and the angle formula, which divides
    // by gravity, is avoided. A negative gravity also ends up here.
    if (m_fGravity < g_fEpsilon)
    {
        bCVector const vecDelta = a_vecTo - a_vecFrom;
        a_vecDirection          = vecDelta.GetNormalized();
        // A distance of 1000 at speed 20 takes 1000 / 2000 = 0.5.
        TSF32 const fTime       = vecDelta.GetMagnitude() / (a_fSpeed * 100.0f);
        if (FlightPathIsZero(a_vecTargetVelocity))
            return TSTrue;
        // Aims again at the place the target reaches in that time. Its velocity is in position
        // units, without the factor 100: 300 x 0.5 moves the aim by 150. The zero velocity passed
        // on stops the recursion after this one correction.
        return FindInitialDirection(a_vecDirection, a_fSpeed, a_vecFrom, a_vecTo + a_vecTargetVelocity * fTime,
                                    vecZero);
    }
    TSF32 const fGravity = m_fGravity;
    // Converts to the units of speed and gravity, then splits the way into height and horizontal
    // distance.
    bCVector    vecDelta = (a_vecTo - a_vecFrom) * 0.01f;
    TSF32 const fHeight  = vecDelta.GetY();
    vecDelta.SetY(0.0f);
    // A target straight above or below has no horizontal direction, and the distance is a divisor
    // further down.
    if (vecDelta.GetSquareMagnitude() < g_fEpsilon)
        return TSFalse;
    TSF32 const fDistance = vecDelta.GetMagnitude();
    vecDelta.Normalize();
    TSF32 const fSpeed2 = a_fSpeed * a_fSpeed;
    // The radicand of the launch angle equation. Speed 20, distance 20 and height 0 with gravity
    // 9.81 give about 160000 - 38494 = 121506. A value of 0 or less is treated as out of reach,
    // and the negated test below also rejects NaN.
    TSF32 const fDisc   = fSpeed2 * fSpeed2 - fGravity * (fGravity * fDistance * fDistance + 2.0f * fHeight * fSpeed2);
    if (!(fDisc > 0.0f))
        return TSFalse;
    TSF32 const fRoot   = g_Sqrt(fDisc);
    TSF32 const fAngle1 = std::atan((fSpeed2 + fRoot) / (fGravity * fDistance));
    TSF32 const fAngle2 = std::atan((fSpeed2 - fRoot) / (fGravity * fDistance));
    // Two angles reach the target, and the flatter one is taken: in the example about 14.7 degrees
    // instead of 75.3.
    TSF32 const fAngle  = fAngle1 < fAngle2 ? fAngle1 : fAngle2;
    bCMatrix    matAim;
    matAim.SetIdentity();
    matAim.LookAt(vecDelta);
    // The Z axis first points along the horizontal direction; the negative angle tilts it upwards.
    matAim.RotateLocalAxisX(-fAngle);
    a_vecDirection = matAim.GetZAxis();
    if (FlightPathIsZero(a_vecTargetVelocity))
        return TSTrue;
    // The later of the two times at which the trajectory passes the target's
    // height; a radicand that rounding made negative counts as 0.
    TSF32 const fUp       = a_vecDirection.GetY() * a_fSpeed;
    TSF32       fRadicand = fUp * fUp / (fGravity * fGravity) - 2.0f * fHeight / fGravity;
    if (fRadicand < 0.0f)
        fRadicand = 0.0f;
    // In the example the upward speed is about 5.07, which gives a time of about 1.03 at equal
    // height.
    TSF32 const fTime = fUp / fGravity + g_Sqrt(fRadicand);
    // The result of the second pass counts. If the predicted place is out of reach the answer is
    // false, although the direction already holds the aim at the present place.
    return FindInitialDirection(a_vecDirection, a_fSpeed, a_vecFrom, a_vecTo + a_vecTargetVelocity * fTime, vecZero);
}

// The text must be the name the property was registered under. As in the other setters here, an
// equal value notifies too.
void gCFlightPathBallistic::SetVelocityLoss(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("VelocityLoss", TSFalse);
    m_fVelocityLoss = a_fValue;
    NotifyPropertyValueChangedExitEx("VelocityLoss", TSFalse);
}

void gCFlightPathBallistic::SetDeactivationVelocity(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("DeactivationVelocity", TSFalse);
    m_fDeactivationVelocity = a_fValue;
    NotifyPropertyValueChangedExitEx("DeactivationVelocity", TSFalse);
}

void gCFlightPathBallistic::SetGravity(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("Gravity", TSFalse);
    m_fGravity = a_fValue;
    NotifyPropertyValueChangedExitEx("Gravity", TSFalse);
}

// --- gCFlightPathSeeking -----------------------------------------------------------------------------------

gCFlightPathSeeking::gCFlightPathSeeking() = default;

gCFlightPathSeeking::gCFlightPathSeeking(gCFlightPathSeeking const & a_Source)
    : gCFlightPathBase(a_Source), m_TargetEntity(a_Source.m_TargetEntity)
{
}

gCFlightPathSeeking & gCFlightPathSeeking::operator=(gCFlightPathSeeking const & a_Source)
{
    if (this != &a_Source)
    {
        gCFlightPathBase::operator=(a_Source);
        m_TargetEntity = a_Source.m_TargetEntity;
    }
    return *this;
}

gCFlightPathSeeking::~gCFlightPathSeeking() = default;

bool gCFlightPathSeeking::operator==(gCFlightPathSeeking const & a_Other) const
{
    return gCFlightPathBase::operator==(a_Other) && m_TargetEntity == a_Other.m_TargetEntity;
}

void gCFlightPathSeeking::Invalidate()
{
    m_TargetEntity.SetEntity(static_cast<eCEntity *>(nullptr));
}

// Clears the target first, then goes straight to the object base, as the ballistic path does.
void gCFlightPathSeeking::Destroy()
{
    Invalidate();
    bCObjectBase::Destroy();
}

bEResult gCFlightPathSeeking::PostInitializeProperties()
{
    bEResult const enuResult = gCFlightPathBase::PostInitializeProperties();
    // A new path has no target, whatever the base answered, so MoveProjectile refuses until one is
    // set.
    Invalidate();
    return enuResult;
}

TSBool gCFlightPathSeeking::MoveProjectile(bCVector & a_vecPosition, bCVector & a_vecVelocity, TSF32 a_fTimeStep)
{
    // Looked up again at each step, so a target that can no longer be resolved ends the flight
    // with position and velocity unchanged.
    eCGeometryEntity * pTarget = m_TargetEntity.GetGeometryEntity();
    if (!pTarget)
        return TSFalse;
    // The centre of the bounding sphere serves as the aim when there is no animation or the bone
    // is not found.
    bCVector vecAim = pTarget->GetWorldNodeSphere().GetPosition();
    if (eCEntityPropertySet * pSet = pTarget->GetPropertySet(eEPropertySetType_Animation))
    {
        bCMatrix matBone;
        // The class is checked before the cast, because the set was fetched by its type number
        // only.
        if (pSet->IsKindOf(&eCAnimation_PS::GetThisType()) &&
            static_cast<eCAnimation_PS *>(pSet)->GetBoneMatrix(bCString(g_pcFlightPathSpineBone), matBone))
            vecAim = matBone.GetTranslation();
    }
    TSF32 const fSpeed = a_vecVelocity.GetMagnitude();
    // Turns the velocity fully towards the aim and keeps its speed; there is no limit on the turn.
    a_vecVelocity      = (vecAim - a_vecPosition).NormalizeSafe() * fSpeed;
    // The length of a step does not depend on the distance left: speed 20 and a step of 0.05
    // always cover 100 units.
    a_vecPosition += a_vecVelocity * 100.0f * a_fTimeStep;
    return TSTrue;
}

TSBool gCFlightPathSeeking::FindInitialDirection(bCVector & a_vecDirection, TSF32, bCVector const & a_vecFrom,
                                                 bCVector const & a_vecTo, bCVector const &)
{
    // Speed and target velocity are ignored, since each later step aims anew. The direction goes
    // to the given point, not to the stored target.
    a_vecDirection = (a_vecTo - a_vecFrom).GetNormalized();
    return TSTrue;
}

void gCFlightPathSeeking::SetTargetEntity(eCEntityProxy const & a_Target)
{
    NotifyPropertyValueChangedEnterEx("TargetEntity", TSFalse);
    m_TargetEntity = a_Target;
    NotifyPropertyValueChangedExitEx("TargetEntity", TSFalse);
}
