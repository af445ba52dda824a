/*
 * Gives scripts access to an entity's projectile component, found once at construction, and to the
 * hit record that a hit script receives as an integer. The flight calls go to the component, while
 * the hit readers need only the integer and work without one. Two answers, the point of impact and
 * the shoot direction, can be replaced by test values held in one static object that is shared by
 * all wrappers. A replacement stays in force until ForgetTestControls empties it.
 */
#include "Scripts/Script/ts_psprojectile.h"

#include <optional>
#include <utility>

#include "Scripts/Script/ts_scriptlog.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/resource/ts_shapematerial.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/combat/ts_flightpath.h"
#include "game/combat/ts_projectile2_ps.h"

namespace
{
    // Asks the set for its class before the cast, so a set of another class stored under the
    // projectile type gives null and the wrapper counts as invalid. A null entity is accepted too.
    gCProjectile2_PS * ProjectileOf(eCEntity * a_pEntity)
    {
        eCEntityPropertySet * pSet = a_pEntity ? a_pEntity->GetPropertySet(eEPropertySetType_Projectile2) : nullptr;
        return pSet && pSet->IsKindOf(&gCProjectile2_PS::GetThisType()) ? static_cast<gCProjectile2_PS *>(pSet)
                                                                        : nullptr;
    }

    std::string ProjectileNumber(float a_fValue)
    {
        // %g keeps six significant digits and drops trailing zeros, so 1.50 is logged as 1.5 and
        // 1234567 as 1.23457e+06. Trace comparisons have to expect that form.
        return bCString::GetFormattedString("%g", a_fValue).GetText();
    }

    // Only 0 means no hit. Any other value is taken as the record's address, so a script must pass
    // on the integer it received unchanged and must not keep it after the call.
    gCProjectile2_PS::gSHitInfo const * ProjectileHit(std::intptr_t a_iHit)
    {
        return a_iHit != 0 ? reinterpret_cast<gCProjectile2_PS::gSHitInfo const *>(a_iHit) : nullptr;
    }

    struct SProjectileTestControls
    {
        // An empty optional means that no test value is set, which keeps a zero vector usable as a
        // test point.
        std::optional<bCVector>                  m_PointOfImpact;
        // Three states: empty asks the real flight path, a pair with false answers that there is
        // no solution, and a pair with true answers its vector.
        std::optional<std::pair<bool, bCVector>> m_ShootDirection;
    };

    SProjectileTestControls & ProjectileControls()
    {
        // Created on first use and kept for the rest of the run, so a value set by one test is
        // still seen by the next unless it is forgotten in between.
        static SProjectileTestControls s_Controls;
        return s_Controls;
    }
} // namespace

PSProjectile::PSProjectile(Entity const & a_Entity)
    : m_Entity(a_Entity), m_pComponent(ProjectileOf(a_Entity.GetInstance()))
{
}

void PSProjectile::Shoot(Entity const & a_Shooter)
{
    if (!m_pComponent)
        return;
    // Recorded after the component check, so a shot on an entity without a projectile leaves no
    // trace line.
    ScriptLog::Record("Shoot", m_Entity, {ScriptLog::NameOf(a_Shooter)});
    // The shooter is set before the launch, so the component already has it when Shoot runs.
    m_pComponent->SetShooter(a_Shooter.GetInstance());
    m_pComponent->Shoot(a_Shooter.GetInstance());
}

void PSProjectile::Deactivate()
{
    if (m_pComponent)
        m_pComponent->Deactivate();
}

bool PSProjectile::IsActive() const
{
    return m_pComponent && m_pComponent->IsActive();
}

Entity PSProjectile::GetShooter() const
{
    return m_pComponent ? Entity(m_pComponent->GetShooter().GetEntity()) : None;
}

void PSProjectile::SetShooter(Entity const & a_Shooter)
{
    if (m_pComponent)
        m_pComponent->SetShooter(a_Shooter.GetInstance());
}

bCVector PSProjectile::GetVelocity() const
{
    return m_pComponent ? m_pComponent->GetVelocity() : bCVector(0.0f);
}

void PSProjectile::SetVelocity(bCVector const & a_vecVelocity)
{
    if (m_pComponent)
        m_pComponent->SetVelocity(a_vecVelocity);
}

float PSProjectile::GetStartVelocity() const
{
    return m_pComponent ? m_pComponent->GetStartVelocity() : 0.0f;
}

void PSProjectile::SetStartVelocity(float a_fVelocity)
{
    if (m_pComponent)
        m_pComponent->SetStartVelocity(a_fVelocity);
}

bool PSProjectile::CheckFlightPath(bCVector const & a_vecStart, bCVector const & a_vecEnd)
{
    if (!m_pComponent)
        return false;
    // Recorded before the path is checked, so this line comes ahead of whatever a hit script logs
    // during the check. The start point is left out of it.
    ScriptLog::Record(
        "CheckFlightPath", m_Entity,
        {ProjectileNumber(a_vecEnd.GetX()), ProjectileNumber(a_vecEnd.GetY()), ProjectileNumber(a_vecEnd.GetZ())});
    return m_pComponent->CheckFlightPath(a_vecStart, a_vecEnd);
}

bCVector PSProjectile::GetPointOfImpact(std::intptr_t a_iHit) const
{
    if (a_iHit != 0)
        return reinterpret_cast<gCProjectile2_PS::gSHitInfo const *>(a_iHit)->m_vecPoint;
    // Needs the entity only, so it answers even when there is no projectile component.
    return m_Entity.GetPosition();
}

bCVector PSProjectile::MoveToPointOfImpact(std::intptr_t a_iHit)
{
    // Read before the component check, so the caller gets the point even when nothing can be
    // moved.
    bCVector const vecPoint = GetPointOfImpact(a_iHit);
    if (!m_pComponent)
        return vecPoint;
    // The flight position and the geometry's world matrix are written by separate calls. Both have
    // to receive the same point, or the flight and the visible projectile would disagree.
    m_pComponent->SetFlightPosition(vecPoint);
    if (eCGeometryEntity * pGeometry = m_pComponent->GetGeometryEntity())
    {
        bCMatrix matWorld = pGeometry->GetWorldMatrix();
        // Replaces only the translation in a copy of the current matrix, which keeps the
        // projectile's rotation and scale as they were at the hit.
        matWorld.ModifyTranslation(vecPoint);
        pGeometry->SetToWorldMatrix(matWorld);
    }
    return vecPoint;
}

bCVector PSProjectile::MoveToPointOfImpact(std::intptr_t a_iHit, bool a_bStop)
{
    ScriptLog::Record("MoveToPointOfImpact", m_Entity, {a_bStop ? "1" : "0"});
    return MoveToPointOfImpact(a_iHit);
}

int PSProjectile::GetBoneIndex(std::intptr_t a_iHit) const
{
    gCProjectile2_PS::gSHitInfo const * pHit = ProjectileHit(a_iHit);
    // -1 stands for no hit because 0 can be a real bone index.
    return pHit ? pHit->m_iBone : -1;
}

float PSProjectile::GetHitAngle(std::intptr_t a_iHit) const
{
    gCProjectile2_PS::gSHitInfo const * pHit = ProjectileHit(a_iHit);
    return pHit ? pHit->m_fAngle : 0.0f;
}

int PSProjectile::GetMaterial(std::intptr_t a_iHit) const
{
    gCProjectile2_PS::gSHitInfo const * pHit = ProjectileHit(a_iHit);
    return pHit ? static_cast<int>(pHit->m_enuMaterial) : static_cast<int>(eEShapeMaterial_None);
}

bCVector PSProjectile::GetSurfaceNormal(std::intptr_t a_iHit) const
{
    gCProjectile2_PS::gSHitInfo const * pHit = ProjectileHit(a_iHit);
    return pHit ? pHit->m_vecNormal : bCVector(0.0f);
}

void PSProjectile::AttachToBone(Entity const & a_Other, std::intptr_t a_iHit)
{
    // The bone is read through GetBoneIndex, so a call with 0 as the hit ends its trace line in
    // -1. The line is written even without a component.
    ScriptLog::Record("AttachToBone", m_Entity, {ScriptLog::NameOf(a_Other), std::to_string(GetBoneIndex(a_iHit))});
    if (m_pComponent)
        m_pComponent->Deactivate();
}

bCVector PSProjectile::FindPointOfImpact(bCVector const &, bCVector const & a_vecTo) const
{
    std::optional<bCVector> const & Point = ProjectileControls().m_PointOfImpact;
    return Point ? *Point : a_vecTo;
}

bool PSProjectile::GetShootDirection(Entity const & a_Target, float a_fPower, float a_fPrecision,
                                     bCVector & a_vecDirection) const
{
    // The projectile's own position is the start point; the test answer and the checks are handled
    // in the other method, so both behave alike.
    return GetShootDirectionFrom(m_Entity.GetPosition(), a_Target, a_fPower, a_fPrecision, a_vecDirection);
}

bool PSProjectile::GetShootDirectionFrom(bCVector const & a_vecFrom, Entity const & a_Target, float a_fPower, float,
                                         bCVector & a_vecDirection) const
{
    // The test answer comes before the component and target checks, so a test can get a direction
    // without a real projectile or target.
    if (auto const & Answer = ProjectileControls().m_ShootDirection)
    {
        // With a false answer the caller's vector is left as it was, the same as on the failing
        // paths below.
        if (Answer->first)
            a_vecDirection = Answer->second;
        return Answer->first;
    }
    if (!m_pComponent || !a_Target.GetInstance())
        return false;
    // The search writes into a local vector, so a failed search cannot leave a half-made direction
    // with the caller.
    bCVector vecDirection(0.0f);
    // The power scales the launch speed: a start velocity of 40 with a power of 0.5 searches for a
    // direction at speed 20. A power of 0 asks for a launch at speed 0.
    if (!m_pComponent->GetFlightPath().FindInitialDirection(vecDirection, m_pComponent->GetStartVelocity() * a_fPower,
                                                            a_vecFrom, a_Target.GetPosition(), bCVector(0.0f)))
        return false;
    a_vecDirection = vecDirection;
    return true;
}

float PSProjectile::GetDistanceToImpact() const
{
    return m_pComponent ? m_pComponent->GetDistanceToImpact() : 0.0f;
}

void PSProjectile::SetDistanceToImpact(float a_fDistance)
{
    if (m_pComponent)
        m_pComponent->SetDistanceToImpact(a_fDistance);
}

float PSProjectile::GetGravity() const
{
    return m_pComponent ? m_pComponent->GetFlightPathBallistic().GetGravity() : 0.0f;
}

void PSProjectile::SetGravity(float a_fGravity)
{
    if (m_pComponent)
        m_pComponent->AccessFlightPathBallistic().SetGravity(a_fGravity);
}

float PSProjectile::GetVelocityLoss() const
{
    return m_pComponent ? m_pComponent->GetFlightPathBallistic().GetVelocityLoss() : 0.0f;
}

void PSProjectile::SetVelocityLoss(float a_fLoss)
{
    if (m_pComponent)
        m_pComponent->AccessFlightPathBallistic().SetVelocityLoss(a_fLoss);
}

void PSProjectile::SetTestPointOfImpact(bCVector const & a_vecPoint)
{
    ProjectileControls().m_PointOfImpact = a_vecPoint;
}

void PSProjectile::SetTestShootDirection(bool a_bFound, bCVector const & a_vecDirection)
{
    // Storing false still fills the optional. It forces the answer "no solution" and does not
    // bring back the real search; only ForgetTestControls does that.
    ProjectileControls().m_ShootDirection = std::make_pair(a_bFound, a_vecDirection);
}

void PSProjectile::ForgetTestControls()
{
    // Assigning a fresh object empties both optionals at once, so a control added to the struct is
    // reset here too as long as its default means unset.
    ProjectileControls() = SProjectileTestControls();
}
