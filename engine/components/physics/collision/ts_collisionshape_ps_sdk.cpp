// The collision-shape component's side of the physics SDK: making the SDK
// shapes of its shapes on the entity's actor, removing them, and telling the
// scene that the actor's shapes changed. The state buffer calls these under
// the scene's lock, never while a step runs.

#include <memory>

#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/ts_physicobject.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "platform/physx/ts_physx.h"

namespace
{
    // The entity's actor, or null.
    NxActor * ActorOf(eCGeometryEntity const * a_pEntity)
    {
        eCPhysicObject const * const pObject = a_pEntity ? a_pEntity->GetPhysicObject() : nullptr;
        return pObject ? pObject->GetActor() : nullptr;
    }

    // The SDK kind the component makes for a shape kind; none for the kinds
    // without an SDK shape.
    bool SDKKindOf(eECollisionShapeType a_enuType, NxShapeType & a_enuOut)
    {
        switch (a_enuType)
        {
        case eECollisionShapeType_TriMesh:
            a_enuOut = NX_SHAPE_MESH;
            return true;
        case eECollisionShapeType_Box:
            a_enuOut = NX_SHAPE_BOX;
            return true;
        case eECollisionShapeType_Capsule:
            a_enuOut = NX_SHAPE_CAPSULE;
            return true;
        case eECollisionShapeType_Sphere:
            a_enuOut = NX_SHAPE_SPHERE;
            return true;
        case eECollisionShapeType_ConvexHull:
            a_enuOut = NX_SHAPE_CONVEX;
            return true;
        default:
            return false;
        }
    }

    // Releases the actor's shapes that match, the last first; when they are
    // all the actor has and it is static, the entity is cached out instead.
    template <typename F> void RemoveMatching(eCGeometryEntity * a_pEntity, F a_Match)
    {
        NxActor * const pActor = ActorOf(a_pEntity);
        if (!pActor)
            return;
        NxU32 const u32Count = pActor->getNbShapes();
        NxU32       u32Match = 0;
        for (NxU32 u = 0; u < u32Count; ++u)
            u32Match += a_Match(*pActor->getShapes()[u]) ? 1 : 0;
        if (u32Match == 0)
            return;
        if (u32Match == u32Count && !pActor->isDynamic())
        {
            a_pEntity->CacheOut();
            return;
        }
        for (NxU32 u = u32Count; u-- > 0;)
        {
            NxShape * const pShape = pActor->getShapes()[u];
            if (a_Match(*pShape))
                pActor->releaseShape(*pShape);
        }
    }
} // namespace

void eCCollisionShape_PS::SetProprietaryShapes()
{
    eCPhysicsScene * const   pScene  = eCPhysicsScene::GetInstance();
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    if (!pScene || !pScene->GetIsPhysicsEnabled() || !pEntity)
        return;
    if (!pEntity->GetPhysicObject())
    {
        // The new object builds its actor from every shape.
        if (IsPhysicRelevant())
            pEntity->CreatePhysicObject();
        return;
    }
    NxActor * const pActor = ActorOf(pEntity);
    if (!pActor)
        return;
    for (eCCollisionShape * pShape : m_arrShapes)
    {
        if (!pShape || pShape->GetIsCachedIn())
            continue;
        std::unique_ptr<NxShapeDesc> const pDesc(eCPhysicObject::NewShapeDesc(*pShape, *pEntity, m_bIgnoredByTraceRay));
        if (!pDesc)
            continue;
        // A shape the SDK refuses is tried again at the next call.
        NxShape * const pSDK = pActor->createShape(*pDesc);
        if (!pSDK)
            continue;
        pShape->SetIsCachedIn(TSTrue);
        pShape->SetProprietaryShape(pSDK);
    }
}

void eCCollisionShape_PS::OnProprietaryShapesChanged()
{
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    eCPhysicObject * const   pObject = pEntity ? pEntity->GetPhysicObject() : nullptr;
    if (!pObject)
        return;
    if (NxActor * const pActor = pObject->GetActor())
    {
        if (pActor->isDynamic() && pActor->getNbShapes() > 0)
            pActor->updateMassFromShapes(0.0f, pActor->getMass());
        pActor->setGroup(static_cast<NxActorGroup>(m_enuGroup.GetValue() & 0xFFFF));
    }
    if (eCPhysicsScene * pScene = eCPhysicsScene::GetInstance())
        pScene->AddPhysicObject(pObject);
}

NxShape * eCCollisionShape_PS::GetProprietaryShapeAtIndex(TSU32 a_uIndex) const
{
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    if (!pEntity || !pEntity->IsInProcessingRange())
        return nullptr;
    NxActor const * const pActor = ActorOf(pEntity);
    return pActor && a_uIndex < pActor->getNbShapes() ? pActor->getShapes()[a_uIndex] : nullptr;
}

void eCCollisionShape_PS::RemoveShapesInternal()
{
    RemoveMatching(GetGeometryEntity(), [](NxShape const &) { return true; });
}

void eCCollisionShape_PS::RemoveShapesInternal(eEShapeGroup a_enuGroup)
{
    RemoveMatching(GetGeometryEntity(), [a_enuGroup](NxShape const & a_Shape)
                   { return a_Shape.getGroup() == static_cast<NxCollisionGroup>(a_enuGroup); });
}

void eCCollisionShape_PS::RemoveShapesInternal(eECollisionShapeType a_enuType)
{
    NxShapeType enuKind = NX_SHAPE_BOX;
    if (!SDKKindOf(a_enuType, enuKind))
        return;
    RemoveMatching(GetGeometryEntity(), [enuKind](NxShape const & a_Shape) { return a_Shape.getType() == enuKind; });
}

void eCCollisionShape_PS::RemoveShapesInternal(NxShape * a_pShape)
{
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    NxActor * const          pActor  = ActorOf(pEntity);
    if (!pActor || !a_pShape || pActor->getNbShapes() == 0)
        return;
    if (pActor->getNbShapes() == 1 && !pActor->isDynamic())
    {
        pEntity->CacheOut();
        return;
    }
    // Only a shape of this actor.
    for (NxU32 u = 0; u < pActor->getNbShapes(); ++u)
        if (pActor->getShapes()[u] == a_pShape)
        {
            pActor->releaseShape(*a_pShape);
            return;
        }
}
