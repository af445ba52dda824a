/*
 * Lets a body float towards a goal and remembers that goal, with a behaviour flag, in a static map
 * keyed by the entity's instance. HoverTo writes the entry, hands the goal to the body's mover and
 * registers the shape with the physics scene, which does the moving. HasHoverGoalReached then
 * combines the map, the mover and the distance. The state lives outside the wrapper, so a script
 * may set a goal through one PSRigidBody and ask about it through another.
 */
#include <map>
#include <string>

#include "Scripts/Script/ts_psrigidbody.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/ts_rigidbody_ps.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"

namespace
{
    struct SRigidBodyHover
    {
        bCVector m_vecGoal;
        // Tells a real goal from an entry that exists only because SetBodyFlag made it; without it
        // such an entity would seem to hover towards a default vector.
        bool     m_bGoal = false;
        int      m_iFlag = 0;
    };

    // By the entity's instance: the goals of the bodies that hover now.
    std::map<eCEntity const *, SRigidBodyHover> & RigidBodyHovers()
    {
        static std::map<eCEntity const *, SRigidBodyHover> s_mapHovers;
        return s_mapHovers;
    }

    // Distance from the goal, in the units of the entity's position, that still counts as arrived.
    constexpr float g_fRigidBodyHoverReach = 10.0f;

    // The entity's full rigid body (the property-set type is shared with
    // the neutral base), else null.
    eCRigidBody_PS * HoverBodyOf(eCEntityPropertySet * a_pComponent)
    {
        return a_pComponent && a_pComponent->IsKindOf(&eCRigidBody_PS::GetThisType())
                   ? static_cast<eCRigidBody_PS *>(a_pComponent)
                   : nullptr;
    }
} // namespace

void PSRigidBody::HoverTo(bCVector const & a_vecGoal, float a_fSpeed)
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("HoverTo", m_Entity,
                          {bCString::GetFormattedString("%g", a_vecGoal.GetX()).GetText(),
                           bCString::GetFormattedString("%g", a_vecGoal.GetY()).GetText(),
                           bCString::GetFormattedString("%g", a_vecGoal.GetZ()).GetText(),
                           bCString::GetFormattedString("%g", a_fSpeed).GetText()});
    if (eCEntity const * pEntity = m_Entity.GetInstance())
    {
        // Creates the entry or reuses it. A second HoverTo replaces the goal and leaves the
        // behaviour flag alone.
        SRigidBodyHover & Hover = RigidBodyHovers()[pEntity];
        Hover.m_vecGoal         = a_vecGoal;
        Hover.m_bGoal           = true;
    }
    // A body's mover carries it there: the physics scene's hover pass
    // steers it each frame until the mover has its goal (or is stuck).
    eCRigidBody_PS *   pBody   = HoverBodyOf(m_pComponent);
    eCEntity *         pEntity = m_Entity.GetInstance();
    eCGeometryEntity * pShape  = pEntity ? pEntity->QueryGeometryEntity() : nullptr;
    // The goal stays stored even when there is no full body or no shape, so HasHoverGoalReached
    // can still judge by distance if something else moves the entity.
    if (!pBody || !pShape)
        return;
    // The mover gets its goal before the scene learns of the shape, so the hover pass finds a goal
    // to steer to.
    pBody->SetMoverGoal(a_vecGoal, a_fSpeed);
    if (eCPhysicsScene * pScene = eCPhysicsScene::GetInstance())
        pScene->AddHoverEntity(pShape);
}

bool PSRigidBody::HasHoverGoalReached() const
{
    auto const It = RigidBodyHovers().find(m_Entity.GetInstance());
    // Both writers skip a null instance, so an entity without one is never found here and reads as
    // reached. A script that waits for the goal is then not held up.
    if (It == RigidBodyHovers().end() || !It->second.m_bGoal)
        return true;
    if (eCRigidBody_PS const * pBody = HoverBodyOf(m_pComponent); pBody && pBody->GetMoverGoalReached())
        return true;
    // The limit is inclusive: with the goal at (0, 0, 100) and the entity at (0, 6, 92) the
    // difference is (0, 6, -8), its length 10, and the goal counts as reached.
    return (m_Entity.GetPosition() - It->second.m_vecGoal).GetMagnitude() <= g_fRigidBodyHoverReach;
}

void PSRigidBody::SetBodyFlag(int a_iFlag)
{
    ScriptLog::Record("SetBodyFlag", m_Entity, {std::to_string(a_iFlag)});
    if (eCEntity const * pEntity = m_Entity.GetInstance())
        RigidBodyHovers()[pEntity].m_iFlag = a_iFlag;
}

int PSRigidBody::GetBodyFlag() const
{
    auto const It = RigidBodyHovers().find(m_Entity.GetInstance());
    // Looks up with find and not with [], so that asking for the flag does not add an entry; a
    // missing one reads as 0.
    return It == RigidBodyHovers().end() ? 0 : It->second.m_iFlag;
}

void PSRigidBody::ForgetHovers()
{
    // Clears only the map. Movers that already have a goal and shapes registered with the scene
    // are not touched.
    RigidBodyHovers().clear();
}
