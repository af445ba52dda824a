/*
 * Ties an entity to a bone of an animated actor, moves it there and lets it go again. Create
 * releases the former binding through Destroy, takes a physics-driven entity over and runs the
 * first Process. Process works in a fixed order: life time, callback, entity, bone lookup,
 * placement; the flag byte says which optional steps apply. The owner is a plain pointer, so
 * Destroy must run before the owner goes away.
 */
#include "engine/components/animation2/ts_actorattachment.h"

#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/ts_rigidbody_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_timer.h"
#include "platform/emfx/ts_emfx.h"

namespace
{
    // A dynamic entity under physics: the attachment moves it, so physics must not.
    TSBool AttachmentTakesPhysics(eCEntity const & a_Entity)
    {
        return a_Entity.GetEntityFlags().Has(eSEntityFlags::ms_u32Dynamic) && a_Entity.IsPhysicRelevant();
    }

    eCRigidBody_PS * AttachmentRigidBody(eCEntity & a_Entity)
    {
        eCEntityPropertySet * pSet = a_Entity.GetPropertySet(eEPropertySetType_RigidBody);
        return pSet && pSet->IsKindOf(&eCRigidBody_PS::GetThisType()) ? static_cast<eCRigidBody_PS *>(pSet) : nullptr;
    }
} // namespace

eCActorAttachment::eCActorAttachment()
{
    m_matOffset.SetIdentity();
}

// Gives nothing back to physics: attachments can be copied by value, and a copy that goes away
// leaves the entity's state alone. Only Destroy releases it.
eCActorAttachment::~eCActorAttachment() = default;

void eCActorAttachment::Create(eCAnimation_PS * a_pOwner, eCGeometryEntity * a_pEntity, bCString const & a_strBone,
                               bCMatrix const * a_pOffset, TSU32 a_u32LifeTime, TSBool a_bOwned)
{
    if (!a_pOwner)
        return;
    // Keeps the bone name and the callback, so a callback set earlier already runs in the Process
    // call at the end.
    Destroy();
    m_pOwner  = a_pOwner;
    m_strBone = a_strBone;
    m_Entity.SetEntity(static_cast<eCEntity *>(a_pEntity));
    if (a_pEntity && AttachmentTakesPhysics(*a_pEntity))
    {
        if (eCRigidBody_PS * pBody = AttachmentRigidBody(*a_pEntity))
            pBody->EnableMovementControlByAI(true, false, false);
        eCGeometryEntity * pOwnerEntity = a_pOwner->GetGeometryEntity();
        eCPhysicsScene *   pScene       = eCPhysicsScene::GetInstance();
        if (pOwnerEntity && pScene)
            pScene->SetEntitiesCanCollide(*pOwnerEntity, *a_pEntity, TSFalse, TSTrue);
    }
    if (a_pOffset && !a_pOffset->IsIdentity())
    {
        m_matOffset = *a_pOffset;
        m_u8Flags |= ms_u8HasOffset;
    }
    TSU32 const u32Now = eCTimer::GetInstance().GetGameTime();
    // With now = 5000 and a life time of 2000 the end is 7000; Process compares strictly, so the
    // entity decays at 7001, not at 7000.
    m_u32LifeEnd       = u32Now + a_u32LifeTime;
    // A life time makes the attachment owned whatever a_bOwned says; without one, a temporary
    // entity does the same.
    if (a_u32LifeTime != 0)
        m_u8Flags |= ms_u8HasLifeTime | ms_u8Owned;
    else
    {
        m_u8Flags &= static_cast<TSU8>(~ms_u8HasLifeTime);
        TSBool const bOwned =
            a_bOwned || (a_pEntity && a_pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32Temporary));
        m_u8Flags = static_cast<TSU8>(bOwned ? (m_u8Flags | ms_u8Owned) : (m_u8Flags & ~ms_u8Owned));
    }
    Process(u32Now);
}

TSBool eCActorAttachment::Process(TSU32 a_u32GameTime)
{
    eCEntity * pEntity = m_Entity.GetEntity();
    if ((m_u8Flags & ms_u8HasLifeTime) && m_u32LifeEnd < a_u32GameTime)
    {
        if (pEntity)
            pEntity->Decay();
        // Cleared so that the expiry calls Decay once; the steps below still run in this update.
        m_u8Flags &= static_cast<TSU8>(~ms_u8HasLifeTime);
    }
    if (m_pfnCallback && !m_pfnCallback(this))
    {
        // Read anew, because the callback receives this attachment and may have changed its
        // entity.
        if (eCEntity * pLeft = m_Entity.GetEntity())
            pLeft->Decay();
        m_Entity.SetEntity(static_cast<eCEntity *>(nullptr));
        return TSFalse;
    }
    eCDynamicEntity * pDynamic = m_Entity.GetDynamicEntity();
    if (!pDynamic)
    {
        // Drops the offset and life time bits. An attachment that is not owned keeps its entity
        // reference, and follows without offset if that yields a dynamic entity later.
        m_u8Flags &= ms_u8Owned;
        if (m_u8Flags & ms_u8Owned)
            m_Entity.SetEntity(static_cast<eCEntity *>(nullptr));
        return TSFalse;
    }
    eCGeometryEntity *       pOwnerEntity = m_pOwner ? m_pOwner->GetGeometryEntity() : nullptr;
    AnimKit::ActorInstance * pInstance    = m_pOwner ? m_pOwner->GetActorWrapper().GetInstance() : nullptr;
    if (!pInstance)
    {
        // A node index is valid for one actor only; -1 forces a new lookup by name once there is
        // an instance again.
        m_iBoneNode = -1;
        if (pOwnerEntity)
            pDynamic->SetToWorldMatrix(pOwnerEntity->GetWorldMatrix());
        return TSFalse;
    }
    if (m_iBoneNode == -1)
    {
        m_iBoneNode = static_cast<TSI32>(pInstance->GetActor()->FindNodeIndex(m_strBone.GetText()));
        if (m_iBoneNode < 0)
        {
            m_iBoneNode = -1;
            if (pOwnerEntity)
                pDynamic->SetToWorldMatrix(pOwnerEntity->GetWorldMatrix());
            return TSTrue;
        }
    }
    bCMatrix const * pWorld = m_pOwner->GetActorWrapper().GetWorldMatrices();
    // Keeps a cached index from reading past the matrices of an actor with fewer nodes; the entity
    // then stays where it was.
    if (!pWorld || static_cast<TSU32>(m_iBoneNode) >= pInstance->GetNumNodes())
        return TSFalse;
    bCMatrix matBone = pWorld[m_iBoneNode];
    if (m_u8Flags & ms_u8HasOffset)
        matBone *= m_matOffset;
    pDynamic->SetToWorldMatrix(matBone);
    return TSTrue;
}

void eCActorAttachment::Destroy()
{
    eCEntity * pEntity = m_Entity.GetEntity();
    // Needs owner and entity, so it comes before the reset. Only the dynamic flag is asked, so an
    // entity that is no longer physic-relevant is released too.
    if (pEntity && pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32Dynamic))
    {
        if (eCRigidBody_PS * pBody = AttachmentRigidBody(*pEntity))
            pBody->EnableMovementControlByAI(false, false, false);
        eCGeometryEntity * pOwnerEntity = m_pOwner ? m_pOwner->GetGeometryEntity() : nullptr;
        eCPhysicsScene *   pScene       = eCPhysicsScene::GetInstance();
        eCGeometryEntity * pGeometry    = m_Entity.GetGeometryEntity();
        if (pOwnerEntity && pScene && pGeometry)
            pScene->SetEntitiesCanCollide(*pOwnerEntity, *pGeometry, TSTrue, TSTrue);
    }
    m_iBoneNode = -1;
    m_Entity.SetEntity(static_cast<eCEntity *>(nullptr));
    m_matOffset.SetIdentity();
    m_u8Flags    = 0;
    m_u32LifeEnd = 0;
    m_pOwner     = nullptr;
}

void eCActorAttachment::SetTransform(bCMatrix const & a_matOffset)
{
    m_matOffset = a_matOffset;
    m_u8Flags =
        static_cast<TSU8>(a_matOffset.IsIdentity() ? (m_u8Flags & ~ms_u8HasOffset) : (m_u8Flags | ms_u8HasOffset));
}

void eCActorAttachment::SetLifeTime(TSU32 a_u32LifeTime)
{
    // Unlike in Create, the owned bit stays as it is.
    m_u32LifeEnd = eCTimer::GetInstance().GetGameTime() + a_u32LifeTime;
    m_u8Flags =
        static_cast<TSU8>(a_u32LifeTime != 0 ? (m_u8Flags | ms_u8HasLifeTime) : (m_u8Flags & ~ms_u8HasLifeTime));
}
