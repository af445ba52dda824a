#include "engine/components/physics/ts_physicobject.h"

#include "bedrock/container/array/ts_ptrarray.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_physicshooks.h"

eCPhysicObject::eCPhysicObject(eCGeometryEntity & a_Entity)
    : m_pEntity(&a_Entity), m_matWorld(a_Entity.GetWorldMatrix())
{
}

eCPhysicObject::~eCPhysicObject() = default;

void eCPhysicObject::SetWorldMatrix(bCMatrix const & a_matWorld)
{
    m_matWorld = a_matWorld;
}

namespace
{
    eCCollisionShape_PS * CollisionShapeOf(eCEntity & a_Entity)
    {
        eCEntityPropertySet * const pSet = a_Entity.GetPropertySet(eEPropertySetType_CollisionShape);
        return pSet && pSet->IsKindOf(&eCCollisionShape_PS::GetThisType()) ? static_cast<eCCollisionShape_PS *>(pSet)
                                                                           : nullptr;
    }

    // The scene below reaches the physics through these.
    eSPhysicsHooks MakePhysicsHooks()
    {
        eSPhysicsHooks Hooks;
        Hooks.m_pfnHasPhysicsScene   = []() { return eCPhysicsScene::GetInstance() ? TSTrue : TSFalse; };
        Hooks.m_pfnIsPlacingEntities = []()
        {
            eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
            return pScene && pScene->IsPlacingEntities() ? TSTrue : TSFalse;
        };
        Hooks.m_pfnAddPhysicObject = [](eCPhysicObject * a_pObject)
        {
            if (eCPhysicsScene * pScene = eCPhysicsScene::GetInstance())
                pScene->AddPhysicObject(a_pObject);
        };
        Hooks.m_pfnTraceRayFirstHit = [](bTPtrArray<eCGeometryEntity *> & a_arrIgnore, bCVector const & a_vecOrigin,
                                         bCVector const & a_vecRay, TSU32 a_u32Mask)
        {
            eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
            if (!pScene)
                return TSFalse;
            pScene->SetQueryIgnoreEntities(a_arrIgnore);
            return pScene->TraceRayFirstHit(a_vecOrigin, a_vecRay, nullptr, a_u32Mask, nullptr,
                                            eEPropertySetType_StaticLight, eEShapeGroup_Undefined);
        };
        Hooks.m_pfnCreatePhysicObject    = [](eCGeometryEntity & a_Entity) { return new eCPhysicObject(a_Entity); };
        Hooks.m_pfnDeletePhysicObject    = [](eCPhysicObject * a_pObject) { delete a_pObject; };
        Hooks.m_pfnSetPhysicObjectMatrix = [](eCPhysicObject & a_Object, bCMatrix const & a_matWorld)
        { a_Object.SetWorldMatrix(a_matWorld); };
        Hooks.m_pfnShapeContact = [](eCEntity & a_Entity, eSPhysicsHooks::eEShapeContact a_enuContact,
                                     eCEntity * a_pOther, eCContactIterator & a_Contacts)
        {
            eCCollisionShape_PS * const pShape = CollisionShapeOf(a_Entity);
            if (!pShape)
                return TSFalse;
            if (a_enuContact == eSPhysicsHooks::eEShapeContact_PreTouch)
                pShape->OnPreTouch(a_pOther, a_Contacts);
            else if (a_enuContact == eSPhysicsHooks::eEShapeContact_PostTouch)
                pShape->OnPostTouch(a_pOther, a_Contacts);
            else
                pShape->OnPreUntouch(a_pOther, a_Contacts);
            return TSTrue;
        };
        Hooks.m_pfnHasCollisionShape = [](eCEntity & a_Entity)
        { return CollisionShapeOf(a_Entity) ? TSTrue : TSFalse; };
        Hooks.m_pfnIsShapeTouching = [](eCEntity & a_Entity, eCEntity * a_pOther)
        {
            eCCollisionShape_PS * const pShape = CollisionShapeOf(a_Entity);
            for (TSU32 i = 0; pShape && i < pShape->GetNumTouchingShapes(); ++i)
            {
                eCCollisionShape const * const pTouching = pShape->GetTouchingShapeAtIndex(i);
                if (pTouching && pTouching->GetEntity() == a_pOther)
                    return TSTrue;
            }
            return TSFalse;
        };
        Hooks.m_pfnSetCollisionDisabled = [](eCEntity & a_Entity, TSBool a_bDisabled)
        {
            if (eCCollisionShape_PS * pShape = CollisionShapeOf(a_Entity))
            {
                pShape->NotifyPropertyValueChangedEnterEx("DisableCollision", TSFalse);
                pShape->AccessDisableCollision() = a_bDisabled;
                pShape->NotifyPropertyValueChangedExitEx("DisableCollision", TSFalse);
            }
        };
        Hooks.m_pfnHasShapeBeyondProcessingRange = [](eCEntity & a_Entity)
        {
            eCCollisionShape_PS const * const pShape = CollisionShapeOf(a_Entity);
            return pShape && pShape->GetRange() != eEPhysicRangeType_ProcessingRange ? TSTrue : TSFalse;
        };
        Hooks.m_pfnResetContacts           = [](eCContactIterator & a_Contacts) { a_Contacts.ResetIterator(); };
        Hooks.m_pfnGetContactCollisionType = [](eCContactIterator const & a_Contacts)
        { return static_cast<TSI32>(a_Contacts.GetCollisionType()); };
        return Hooks;
    }

    [[maybe_unused]] bool const g_bPhysicsHooksInstalled = (eSPhysicsHooks::Install(MakePhysicsHooks()), true);
} // namespace
