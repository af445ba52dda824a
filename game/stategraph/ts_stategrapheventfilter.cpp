/*
 * Decides whether state graph events pass a filter, and registers the settings of those filters as
 * properties. FilterEvent receives the event type, the entity on the graph's side, the other
 * entity and an untyped data pointer, and answers TSTrue to let the event pass. What the data
 * pointer refers to depends on the event type, so the tests that read it look at the type before
 * they cast it. The tests leave the filter's own settings unchanged; the setters write them, with
 * a pair of property notifications around each assignment.
 */
#include "game/stategraph/ts_stategrapheventfilter.h"

#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/physics/admin/ts_contactiterator.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/combat/ts_entityproxytext.h"
#include "game/session/ts_session.h"

namespace
{
    // The registration below reads this table with the numeric enum value as the index, so the
    // entries have to stand in the order of eEShapeGroup. The first entry is not registered, but
    // it keeps the later names at their places. A new group needs its name here at the matching
    // position, and the loop's upper bound must be moved if it comes after Door.
    char const * const s_arrStateGraphFilterGroupNames[] = {"eEShapeGroup_Undefined",
                                                            "eEShapeGroup_Static",
                                                            "eEShapeGroup_Dynamic",
                                                            "eEShapeGroup_Shield",
                                                            "eEShapeGroup_MeleeWeapon",
                                                            "eEShapeGroup_Projectile",
                                                            "eEShapeGroup_Movement",
                                                            "eEShapeGroup_WeaponTrigger",
                                                            "eEShapeGroup_ParadeSphere",
                                                            "eEShapeGroup_Tree_Trunk",
                                                            "eEShapeGroup_Tree_Branches",
                                                            "eEShapeGroup_Camera",
                                                            "eEShapeGroup_Movement_ZoneNPC",
                                                            "eEShapeGroup_HeightRepulsor",
                                                            "eEShapeGroup_Cloth",
                                                            "eEShapeGroup_PhysicalBodyPart",
                                                            "eEShapeGroup_KeyframedBodyPart",
                                                            "eEShapeGroup_Camera_Obstacle",
                                                            "eEShapeGroup_Projectile_Level",
                                                            "eEShapeGroup_Trigger",
                                                            "eEShapeGroup_Door"};
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphEventFilterCollisionShape, gCStateGraphEventFilter)
{
    // The physics' own defaults (Static, None), set here too for the case
    // that this class registers first.
    bTPropertyContainer<eEShapeGroup>::SetDefault(eEShapeGroup_Static);
    bTPropertyContainer<eEShapeMaterial>::SetDefault(eEShapeMaterial_None);
    {
        // The macro yields a reference to the property just registered, which is kept so that the
        // loop can attach the selectable names to it.
        auto & Group = TS_PROPERTY_MEMBER(gCStateGraphEventFilterCollisionShape, m_enuGroup, "Group", "Filter",
                                          "The shape group of the touch or untouch events collision shape",
                                          bEPropertyType_Default, 0);
        // Starts at Static, so Undefined, the value that switches the group test off in
        // FilterEvent, gets no name here. The upper bound is inclusive: Door is the last one
        // added.
        for (TSI32 i = eEShapeGroup_Static; i <= eEShapeGroup_Door; ++i)
            Group.AddEnumValue(s_arrStateGraphFilterGroupNames[i], static_cast<eEShapeGroup>(i));
    }
    // The material names come from a shared helper instead of a local table. It gets the property
    // that the inner macro registers, so the registration happens first.
    g_AddShapeMaterialEnumValues(TS_PROPERTY_MEMBER(
        gCStateGraphEventFilterCollisionShape, m_enuMaterial, "Material", "Filter",
        "The shape material of the touch or untouch events collision shape", bEPropertyType_Default, 0));
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphEventFilterDamageAmount, gCStateGraphEventFilter)
{
    // The name given here is the one SetDamageAmount passes to its notifications; the two strings
    // have to stay equal. The same holds for the other properties and their setters.
    TS_PROPERTY_MEMBER(gCStateGraphEventFilterDamageAmount, m_iDamageAmount, "DamageAmount", "Filter",
                       "The damage amount to filter", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributePatchable);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphEventFilterIsEntity, gCStateGraphEventFilter)
{
    // Registered with an explicit text converter for the entity reference, and with attribute 0
    // instead of the patchable attribute that the damage amount, the script and the creator
    // template carry.
    TS_PROPERTY_MEMBER_CONV(gCStateGraphEventFilterIsEntity, m_Entity, gCEntityProxyTextConverter, "Entity", "Filter",
                            "This filter determines if the event entity is equal to this one", bEPropertyType_Default,
                            0);
}

// These two filters have no settings, so they use the macro form without a property block.
TS_IMPLEMENT_PROPERTYOBJECT(gCStateGraphEventFilterIsNPC, gCStateGraphEventFilter)
TS_IMPLEMENT_PROPERTYOBJECT(gCStateGraphEventFilterIsPlayer, gCStateGraphEventFilter)

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphEventFilterScript, gCStateGraphEventFilter)
{
    TS_PROPERTY_MEMBER(gCStateGraphEventFilterScript, m_Script, "Script", "Filter", "The script to filter the event",
                       bEPropertyType_Default, bCPropertyTypeBase::ms_u8AttributePatchable);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphEventFilterTemplate, gCStateGraphEventFilter)
{
    TS_PROPERTY_MEMBER(gCStateGraphEventFilterTemplate, m_CreatorTemplate, "CreatorTemplate", "Filter",
                       "This filter determines if the event entity has the given creator template",
                       bEPropertyType_Default, bCPropertyTypeBase::ms_u8AttributePatchable);
}

// Create and Destroy of every filter only forward to the base.
#define TS_STATEGRAPH_FILTER_LIFE(CLASS)                                                                               \
    CLASS::CLASS()  = default;                                                                                         \
    CLASS::~CLASS() = default;                                                                                         \
    bEResult CLASS::Create()                                                                                           \
    {                                                                                                                  \
        return gCStateGraphEventFilter::Create();                                                                      \
    }                                                                                                                  \
    void CLASS::Destroy()                                                                                              \
    {                                                                                                                  \
        gCStateGraphEventFilter::Destroy();                                                                            \
    }

// Each filter class needs one line here for its constructor, destructor, Create and Destroy,
// besides its registration above and its own FilterEvent below. Leaving a class out makes the link
// fail, since the header only declares these members.
TS_STATEGRAPH_FILTER_LIFE(gCStateGraphEventFilterCollisionShape)
TS_STATEGRAPH_FILTER_LIFE(gCStateGraphEventFilterDamageAmount)
TS_STATEGRAPH_FILTER_LIFE(gCStateGraphEventFilterIsEntity)
TS_STATEGRAPH_FILTER_LIFE(gCStateGraphEventFilterIsNPC)
TS_STATEGRAPH_FILTER_LIFE(gCStateGraphEventFilterIsPlayer)
TS_STATEGRAPH_FILTER_LIFE(gCStateGraphEventFilterScript)
TS_STATEGRAPH_FILTER_LIFE(gCStateGraphEventFilterTemplate)

#undef TS_STATEGRAPH_FILTER_LIFE

// --- CollisionShape ------------------------------------------------------

void gCStateGraphEventFilterCollisionShape::SetGroup(bTPropertyContainer<eEShapeGroup> const & a_enuGroup)
{
    // The assignment has to sit between the Enter and the Exit call, so that listeners are told
    // both before and after the value changes. Writing through AccessGroup skips both calls. The
    // other setters in this file follow the same pattern.
    NotifyPropertyValueChangedEnterEx("Group", TSFalse);
    m_enuGroup = a_enuGroup;
    NotifyPropertyValueChangedExitEx("Group", TSFalse);
}

void gCStateGraphEventFilterCollisionShape::SetMaterial(bTPropertyContainer<eEShapeMaterial> const & a_enuMaterial)
{
    // The string names the changed property, so it must be the registered name "Material" and not
    // the name of the member.
    NotifyPropertyValueChangedEnterEx("Material", TSFalse);
    m_enuMaterial = a_enuMaterial;
    NotifyPropertyValueChangedExitEx("Material", TSFalse);
}

// Works in stages: events of other types pass, then a filter with both tests off passes, then
// missing contact data fails, and only after that are the shapes walked. The order matters,
// because a filter with nothing to test passes even when no data comes with the event.
TSBool gCStateGraphEventFilterCollisionShape::FilterEvent(gEStateGraphEventType a_enuType, eCEntity * a_pSelf,
                                                          eCEntity *, void *                          a_pData)
{
    // Must come before the cast below: with other event types the data pointer refers to something
    // else, for damage to an array of integers.
    if (a_enuType != gEStateGraphEventType_Touch && a_enuType != gEStateGraphEventType_Untouch)
        return TSTrue;
    eEShapeGroup const    enuGroup    = m_enuGroup.GetValue();
    eEShapeMaterial const enuMaterial = m_enuMaterial.GetValue();
    // A test that is off counts as met from the start.
    TSBool bGroup    = enuGroup == eEShapeGroup_Undefined;
    // With group Shield and material None, for example, this starts as TSTrue and bGroup as
    // TSFalse, so the result hangs on the group alone.
    TSBool bMaterial = enuMaterial == eEShapeMaterial_None;
    if (bGroup && bMaterial)
        return TSTrue;
    // The cast is unchecked and relies on touch and untouch events carrying a contact iterator. At
    // this point at least one test is still open, so without an iterator the answer can only be
    // no.
    auto * pContacts = static_cast<eCContactIterator *>(a_pData);
    if (!pContacts)
        return TSFalse;
    // The two tests are independent (the group may be found on one shape,
    // the material on another) but ask nothing that moves the walk: one
    // walk answers both, and leaves the iterator at its end as the walk of
    // each would.
    pContacts->MatchOtherShapes(a_pSelf, enuGroup, bGroup, enuMaterial, bMaterial);
    // Both flags went into the walk with their starting values and are read again here, so a test
    // that was off from the start cannot make the filter fail.
    return bGroup && bMaterial;
}

// --- DamageAmount --------------------------------------------------------

void gCStateGraphEventFilterDamageAmount::SetDamageAmount(bTPropertyInt<-1> const & a_iAmount)
{
    NotifyPropertyValueChangedEnterEx("DamageAmount", TSFalse);
    m_iDamageAmount = a_iAmount;
    NotifyPropertyValueChangedExitEx("DamageAmount", TSFalse);
}

// Unlike the collision shape filter, this one rejects events of other types instead of letting
// them pass. Put next to a touch filter in a list where all must agree, it would therefore block
// touch events.
TSBool gCStateGraphEventFilterDamageAmount::FilterEvent(gEStateGraphEventType a_enuType, eCEntity *, eCEntity *,
                                                        void *                a_pData)
{
    if (a_enuType != gEStateGraphEventType_Damage || !a_pData)
        return TSFalse;
    // The amount is the first integer of the damage data; whatever follows it is not looked at.
    TSI32 const iAmount = static_cast<TSI32 const *>(a_pData)[0];
    // The threshold itself passes: with DamageAmount 10, a hit of 10 is let through and one of 9
    // is not. A threshold of -1 lets through every amount from -1 upwards, including 0.
    return iAmount >= static_cast<TSI32>(m_iDamageAmount);
}

// --- IsEntity ------------------------------------------------------------

void gCStateGraphEventFilterIsEntity::SetEntity(eCEntityProxy const & a_Entity)
{
    NotifyPropertyValueChangedEnterEx("Entity", TSFalse);
    m_Entity = a_Entity;
    NotifyPropertyValueChangedExitEx("Entity", TSFalse);
}

TSBool gCStateGraphEventFilterIsEntity::FilterEvent(gEStateGraphEventType, eCEntity *, eCEntity * a_pOther, void *)
{
    // The reference is resolved anew for each event and compared by pointer, so the answer follows
    // whatever the proxy resolves to at that moment. Event type and data play no part.
    return a_pOther == m_Entity.GetEntity();
}

// --- IsNPC ---------------------------------------------------------------

TSBool gCStateGraphEventFilterIsNPC::FilterEvent(gEStateGraphEventType, eCEntity *, eCEntity * a_pOther, void *)
{
    // The null test has to stand first, since events may come without another entity; such events
    // fail here.
    return a_pOther && a_pOther->HasPropertySet(eEPropertySetType_NPC);
}

// --- IsPlayer ------------------------------------------------------------

TSBool gCStateGraphEventFilterIsPlayer::FilterEvent(gEStateGraphEventType, eCEntity *, eCEntity * a_pOther, void *)
{
    // The player is fetched for each event and not stored, so a change of session or player takes
    // effect with the next event. A missing session is treated like a missing player: both give a
    // null pointer.
    gCSession *       pSession = gCSession::GetInstance();
    eCDynamicEntity * pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
    // The cast to the base class is made explicit so that both sides are compared as eCEntity
    // pointers; a null player stays null through it.
    return a_pOther == static_cast<eCEntity *>(pPlayer);
}

// --- Script --------------------------------------------------------------

void gCStateGraphEventFilterScript::SetScript(eCScriptProxyScript const & a_Script)
{
    NotifyPropertyValueChangedEnterEx("Script", TSFalse);
    m_Script = a_Script;
    NotifyPropertyValueChangedExitEx("Script", TSFalse);
}

// Hands the decision to a script, which gets both entities and the event type but not the event's
// data. A script that needs the damage amount or the contacts cannot get them through this call.
TSBool gCStateGraphEventFilterScript::FilterEvent(gEStateGraphEventType a_enuType, eCEntity * a_pSelf,
                                                  eCEntity * a_pOther, void *)
{
    // Tested before the call, so an unresolved script blocks the event instead of being run.
    if (!m_Script.IsScriptValid())
        return TSFalse;
    // The event type travels as a pointer-sized integer, so scripts depend on the numeric values
    // of gEStateGraphEventType. Any non-zero result counts as yes, negative ones included.
    return m_Script.CallScript(a_pSelf, a_pOther, static_cast<std::intptr_t>(a_enuType)) != 0;
}

// --- Template ------------------------------------------------------------

void gCStateGraphEventFilterTemplate::SetCreatorTemplate(eCTemplateEntityProxy const & a_Template)
{
    NotifyPropertyValueChangedEnterEx("CreatorTemplate", TSFalse);
    m_CreatorTemplate = a_Template;
    NotifyPropertyValueChangedExitEx("CreatorTemplate", TSFalse);
}

// Compares the template the other entity was created from, not the entity itself, so different
// entities made from one template all pass.
TSBool gCStateGraphEventFilterTemplate::FilterEvent(gEStateGraphEventType, eCEntity *, eCEntity * a_pOther, void *)
{
    // Keeps GetCreator from being called on a null pointer. Events without another entity
    // therefore fail here even when the template reference is empty, which differs from the
    // IsEntity filter.
    if (!a_pOther)
        return TSFalse;
    // A plain pointer comparison: when neither side yields a template, the two null pointers are
    // equal and the event passes.
    return a_pOther->GetCreator() == m_CreatorTemplate.GetEntity();
}
