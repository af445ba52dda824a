/*
 * Turns one SDK contact callback into messages to the entities behind the two actors. The callback
 * first deals with released actors, then resolves both sides through the actors' user data, picks
 * a receiver and perhaps a second one, and sends one round of messages for each event bit that is
 * set. The helpers above it answer null for a missing actor or entity, so one side may lack an
 * entity and the other still gets its message.
 */
#include "engine/components/physics/admin/ts_contactreport.h"

#include "engine/components/physics/admin/ts_contactiterator.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"

namespace
{
    eCGeometryEntity * ContactEntityOf(NxActor * a_pActor)
    {
        return a_pActor ? static_cast<eCGeometryEntity *>(a_pActor->userData) : nullptr;
    }

    // The entity as a dynamic one (entity flag 0x20000), else null.
    eCDynamicEntity * ContactDynamicOf(eCGeometryEntity * a_pEntity)
    {
        if (!a_pEntity || !a_pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32Dynamic))
            return nullptr;
        return a_pEntity->QueryDynamicEntity();
    }

    using FContactMessage = void (eCDynamicEntity::*)(eCEntity *, eCContactIterator &);

    // Handlers take the iterator by reference and may walk it, so the second receiver gets a fresh
    // one that starts before the first shape pair.
    void SendContact(NxContactPair & a_Pair, FContactMessage a_pfnMessage, eCDynamicEntity & a_Receiver,
                     eCGeometryEntity * a_pOther, eCDynamicEntity * a_pSecond)
    {
        {
            eCContactIterator Contacts(a_Pair);
            (a_Receiver.*a_pfnMessage)(a_pOther, Contacts);
        }
        if (a_pSecond)
        {
            eCContactIterator Contacts(a_Pair);
            (a_pSecond->*a_pfnMessage)(&a_Receiver, Contacts);
        }
    }
} // namespace

void eCContactReport::onContactNotify(NxContactPair & a_Pair, NxU32 a_u32Events)
{
    // This comes before any lookup of both entities, so the user data of a released actor is never
    // read. With actor 0 released, index 1 is the survivor.
    if (a_Pair.isDeletedActor[0] || a_Pair.isDeletedActor[1])
    {
        if (a_Pair.isDeletedActor[0] && a_Pair.isDeletedActor[1])
            return;
        // The survivor's touching shapes may name the released actor.
        eCGeometryEntity * const    pSurvivor = ContactEntityOf(a_Pair.actors[a_Pair.isDeletedActor[0] ? 1 : 0]);
        eCEntityPropertySet * const pSet =
            pSurvivor ? pSurvivor->GetPropertySet(eEPropertySetType_CollisionShape) : nullptr;
        // The kind check guards the static cast below it.
        if (pSet && pSet->IsKindOf(&eCCollisionShape_PS::GetThisType()))
            static_cast<eCCollisionShape_PS *>(pSet)->SetTouchingShapesDirty();
        return;
    }
    eCGeometryEntity * const pA = ContactEntityOf(a_Pair.actors[0]);
    eCGeometryEntity * const pB = ContactEntityOf(a_Pair.actors[1]);
    // Also true when neither actor has an entity, since both are then null.
    if (pA == pB)
        return;
    eCDynamicEntity *  pReceiver = ContactDynamicOf(pA);
    eCGeometryEntity * pOther    = pB;
    // With a static A and a dynamic B, B receives and A is the other; the second receiver is then
    // null. With both dynamic, A receives first and B second.
    if (!pReceiver)
    {
        pReceiver = ContactDynamicOf(pB);
        pOther    = pA;
    }
    if (!pReceiver || pReceiver->IsKilled() || (pOther && pOther->IsKilled()))
        return;
    eCDynamicEntity * const pSecond = ContactDynamicOf(pOther);
    // The bits are tested independently: a callback carrying several sends touch, then untouch,
    // then intersect.
    if (a_u32Events & NX_NOTIFY_ON_START_TOUCH)
        SendContact(a_Pair, &eCDynamicEntity::OnTouch, *pReceiver, pOther, pSecond);
    if (a_u32Events & NX_NOTIFY_ON_END_TOUCH)
        SendContact(a_Pair, &eCDynamicEntity::OnUntouch, *pReceiver, pOther, pSecond);
    if (a_u32Events & NX_NOTIFY_ON_TOUCH)
        SendContact(a_Pair, &eCDynamicEntity::OnIntersect, *pReceiver, pOther, pSecond);
}
