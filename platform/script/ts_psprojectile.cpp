/*
 * Lets scripts launch, steer and query an entity's projectile component. A flight check may run a
 * hit script, which hands the integer it received back to GetPointOfImpact or MoveToPointOfImpact
 * while the hit record still exists. Most operations go straight to the component, whose pointer
 * is settled once at construction.
 */
#include "platform/script/ts_psprojectile.h"

#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/combat/ts_projectile2_ps.h"
#include "platform/script/ts_scriptlog.h"

namespace
{
    // Null goes in and comes out as null, and a set of another class counts as no projectile,
    // which makes the cast valid.
    gCProjectile2_PS * ProjectileOf(eCEntity * a_pEntity)
    {
        eCEntityPropertySet * pSet = a_pEntity ? a_pEntity->GetPropertySet(eEPropertySetType_Projectile2) : nullptr;
        return pSet && pSet->IsKindOf(&gCProjectile2_PS::GetThisType()) ? static_cast<gCProjectile2_PS *>(pSet)
                                                                        : nullptr;
    }

    // %g keeps six significant digits and drops trailing zeros: 3.0 is logged as "3" and 1234.567
    // as "1234.57", so logged coordinates are rounded.
    std::string ProjectileNumber(float a_fValue)
    {
        return bCString::GetFormattedString("%g", a_fValue).GetText();
    }
} // namespace

PSProjectile::PSProjectile(Entity const & a_Entity)
    : m_Entity(a_Entity), m_pComponent(ProjectileOf(a_Entity.GetInstance()))
{
}

void PSProjectile::Shoot(Entity const & a_Shooter)
{
    // Tested before the record, so a shot without a component leaves no log line.
    if (!m_pComponent)
        return;
    ScriptLog::Record("Shoot", m_Entity, {ScriptLog::NameOf(a_Shooter)});
    // The shooter is set before the launch so that the component already has it when Shoot runs.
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
    // Recorded ahead of the trace, so this line comes before whatever a hit script logs during the
    // call.
    ScriptLog::Record(
        "CheckFlightPath", m_Entity,
        {ProjectileNumber(a_vecEnd.GetX()), ProjectileNumber(a_vecEnd.GetY()), ProjectileNumber(a_vecEnd.GetZ())});
    return m_pComponent->CheckFlightPath(a_vecStart, a_vecEnd);
}

bCVector PSProjectile::GetPointOfImpact(std::intptr_t a_iHit) const
{
    // Any value other than 0 is read as the address of a gSHitInfo, so a script must pass on the
    // integer it was given, unchanged, and must not keep it for later.
    if (a_iHit != 0)
        return reinterpret_cast<gCProjectile2_PS::gSHitInfo const *>(a_iHit)->m_vecPoint;
    return m_Entity.GetPosition();
}

bCVector PSProjectile::MoveToPointOfImpact(std::intptr_t a_iHit)
{
    // The point is worked out first because it is the answer even without a component.
    bCVector const vecPoint = GetPointOfImpact(a_iHit);
    if (!m_pComponent)
        return vecPoint;
    // The flight position and the geometry's matrix are separate and must move together; with only
    // one set, the projectile would be placed at one point and fly on from another. Without
    // geometry, only the flight position moves.
    m_pComponent->SetFlightPosition(vecPoint);
    if (eCGeometryEntity * pGeometry = m_pComponent->GetGeometryEntity())
    {
        bCMatrix matWorld = pGeometry->GetWorldMatrix();
        // Only the translation of the copied matrix is replaced, so the projectile keeps its
        // rotation.
        matWorld.ModifyTranslation(vecPoint);
        pGeometry->SetToWorldMatrix(matWorld);
    }
    return vecPoint;
}
