#ifndef TS_PHYSICSHOOKS_H_INCLUDED
#define TS_PHYSICSHOOKS_H_INCLUDED

// eSPhysicsHooks: what the scene asks of the physics, which sits above it
// (engine/components/physics): the physics scene, a geometry entity's physic
// object, the entity's collision-shape component (its set of the type
// eEPropertySetType_CollisionShape, when that is an eCCollisionShape_PS) and
// the contact iterator handed to the contact callbacks. The scene only names
// those classes. The physics installs the hooks when the engine library
// loads (ts_physicobject.cpp); without them there is no physics scene, no
// collision shape is found and contacts are not rewound.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class bCMatrix;
class bCVector;
class eCContactIterator;
class eCEntity;
class eCGeometryEntity;
class eCPhysicObject;
template <typename T> class bTPtrArray;

struct ENGINE_EXPORT eSPhysicsHooks
{
    // What a collision shape is told of a contact.
    enum eEShapeContact : TSI32
    {
        eEShapeContact_PreTouch   = 0,
        eEShapeContact_PostTouch  = 1,
        eEShapeContact_PreUntouch = 2
    };

    // --- the physics scene ---------------------------------------------------------------
    TSBool (*m_pfnHasPhysicsScene)()                         = nullptr;
    TSBool (*m_pfnIsPlacingEntities)()                       = nullptr; // false without a scene
    void (*m_pfnAddPhysicObject)(eCPhysicObject * a_pObject) = nullptr; // nothing without a scene
    // Whether the ray from the origin along a_vecRay hits anything but the
    // entities ignored, with the query mask; false without a scene.
    TSBool (*m_pfnTraceRayFirstHit)(bTPtrArray<eCGeometryEntity *> & a_arrIgnore, bCVector const & a_vecOrigin,
                                    bCVector const & a_vecRay, TSU32 a_u32Mask) = nullptr;

    // --- the physic object ---------------------------------------------------------------
    eCPhysicObject * (*m_pfnCreatePhysicObject)(eCGeometryEntity & a_Entity)              = nullptr;
    void (*m_pfnDeletePhysicObject)(eCPhysicObject * a_pObject)                           = nullptr;
    void (*m_pfnSetPhysicObjectMatrix)(eCPhysicObject & a_Object, bCMatrix const & a_mat) = nullptr;

    // --- the collision-shape component ---------------------------------------------------
    // Tells the entity's shape of the contact; false (nothing told) without one.
    TSBool (*m_pfnShapeContact)(eCEntity & a_Entity, eEShapeContact a_enuContact, eCEntity * a_pOther,
                                eCContactIterator & a_Contacts) = nullptr;
    TSBool (*m_pfnHasCollisionShape)(eCEntity & a_Entity)       = nullptr;
    // Whether one of the shapes the entity's shape touches belongs to the other.
    TSBool (*m_pfnIsShapeTouching)(eCEntity & a_Entity, eCEntity * a_pOther) = nullptr;
    // Sets the shape's "DisableCollision" with its change notifications;
    // nothing without a shape.
    void (*m_pfnSetCollisionDisabled)(eCEntity & a_Entity, TSBool a_bDisabled) = nullptr;
    // Whether the entity has a shape whose range is not the processing range.
    TSBool (*m_pfnHasShapeBeyondProcessingRange)(eCEntity & a_Entity) = nullptr;

    // --- contacts ------------------------------------------------------------------------
    void (*m_pfnResetContacts)(eCContactIterator & a_Contacts)                  = nullptr;
    TSI32 (*m_pfnGetContactCollisionType)(eCContactIterator const & a_Contacts) = nullptr;

    static void                   Install(eSPhysicsHooks const & a_Hooks);
    static eSPhysicsHooks const & Get();
};

#endif
