/*
 * Turns one SDK trigger report into messages to the two entities involved. onTrigger looks up both
 * entities from the actors' user data and picks the message by status bit, and SendTrigger
 * delivers it to the trigger first and the other entity second.
 */
#include "engine/components/physics/admin/ts_triggerreport.h"

#include "engine/components/physics/admin/ts_contactiterator.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"

namespace
{
    // The dynamic entity of the shape's actor (by the entity's own kind
    // answer), else null.
    eCDynamicEntity * TriggerDynamicOf(NxShape & a_Shape)
    {
        eCGeometryEntity * const pEntity = static_cast<eCGeometryEntity *>(a_Shape.getActor().userData);
        return pEntity ? pEntity->QueryDynamicEntity() : nullptr;
    }

    using FTriggerMessage = void (eCDynamicEntity::*)(eCEntity *, eCContactIterator &);

    void SendTrigger(FTriggerMessage a_pfnMessage, eCDynamicEntity & a_Trigger, NxShape & a_TriggerShape,
                     eCDynamicEntity * a_pOther, NxShape & a_OtherShape)
    {
        {
            // Each receiver gets its own freshly built iterator, holding the shape it met and not
            // its own. The handler takes it by non-const reference, so sharing one would pass on
            // whatever state the first handler left.
            eCContactIterator Contacts(eEPropertySetType_CollisionShape, bCVector(0.0f),
                                       static_cast<eCCollisionShape *>(a_OtherShape.userData));
            (a_Trigger.*a_pfnMessage)(a_pOther, Contacts);
        }
        // The other entity is called after the trigger's handler has returned, so both entities
        // must still exist then.
        if (a_pOther)
        {
            eCContactIterator Contacts(eEPropertySetType_CollisionShape, bCVector(0.0f),
                                       static_cast<eCCollisionShape *>(a_TriggerShape.userData));
            (a_pOther->*a_pfnMessage)(&a_Trigger, Contacts);
        }
    }
} // namespace

void eCTriggerReport::onTrigger(NxShape & a_TriggerShape, NxShape & a_OtherShape, NxTriggerFlag a_Status)
{
    eCDynamicEntity * const pTrigger = TriggerDynamicOf(a_TriggerShape);
    if (!pTrigger)
        return;
    eCDynamicEntity * const pOther = TriggerDynamicOf(a_OtherShape);
    // The bits are tested one by one, so a status with several bits sends several messages, in the
    // order enter, leave, stay.
    if (a_Status & NX_TRIGGER_ON_ENTER)
        SendTrigger(&eCDynamicEntity::OnTouch, *pTrigger, a_TriggerShape, pOther, a_OtherShape);
    if (a_Status & NX_TRIGGER_ON_LEAVE)
        SendTrigger(&eCDynamicEntity::OnUntouch, *pTrigger, a_TriggerShape, pOther, a_OtherShape);
    if (a_Status & NX_TRIGGER_ON_STAY)
        SendTrigger(&eCDynamicEntity::OnIntersect, *pTrigger, a_TriggerShape, pOther, a_OtherShape);
}
