#ifndef TS_COLLISIONSHAPE_H_INCLUDED
#define TS_COLLISIONSHAPE_H_INCLUDED

// eCCollisionShape_PS: the entity component (property-set type 14) that
// gives an entity its collision geometry; eCCollisionShape: one collision
// primitive of such a component.
//
// For now only what entities ask of them exists: the range rule ("Range")
// that decides when the entity's physic object exists, the collision switch
// ("DisableCollision"), the list of other entities' shapes that touch the
// entity, and the touch hooks the entity calls around its components, which
// do nothing here. Shapes know the component they belong to and nothing
// else. The shape list, the SDK binding, the touch tracking and the editing
// come with the physics scene's full build.

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"

class eCContactIterator;
class eCCollisionShape_PS;

// When an entity's physic object exists.
enum eEPhysicRangeType : TSI32
{
    eEPhysicRangeType_World           = 0, // always; kept when leaving the processing range
    eEPhysicRangeType_ProcessingRange = 1, // while in the processing range
    eEPhysicRangeType_VisibilityRange = 2  // from cache-in; kept when leaving the processing range
};
TS_DECLARE_PROPERTY_ENUM(eEPhysicRangeType)

// The group of a collision shape, which decides what it collides with.
enum eEShapeGroup : TSI32
{
    eEShapeGroup_Undefined = 0,
    eEShapeGroup_Static    = 1,
    eEShapeGroup_Dynamic   = 2
};

class ENGINE_EXPORT eCCollisionShape
{
public:
    explicit eCCollisionShape(eCCollisionShape_PS * a_pSource = nullptr) : m_pSource(a_pSource) {}

    // The entity of the component the shape belongs to; null without one.
    eCEntity *            GetEntity() const;
    eCCollisionShape_PS * GetSourceComponent() const { return m_pSource; }
    void                  SetSourceComponent(eCCollisionShape_PS * a_pSource) { m_pSource = a_pSource; }

private:
    eCCollisionShape_PS * m_pSource;
};

class ENGINE_EXPORT eCCollisionShape_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCCollisionShape_PS, eCEntityPropertySet, eEPropertySetType_CollisionShape)

public:
    eCCollisionShape_PS();
    ~eCCollisionShape_PS() override;

public:
    TSU16  GetVersion() const override;       // 1
    TSBool IsPhysicRelevant() const override; // true

    bTPropertyContainer<eEPhysicRangeType> const & GetRange() const { return m_enuRange; }
    bTPropertyContainer<eEPhysicRangeType> &       AccessRange() { return m_enuRange; }
    // Between the change notifications of "Range".
    void         SetRange(bTPropertyContainer<eEPhysicRangeType> const & a_enuRange);
    bool const & GetDisableCollision() const { return m_bDisableCollision; }
    bool &       AccessDisableCollision() { return m_bDisableCollision; }
    // Between the change notifications of "DisableCollision".
    void SetDisableCollision(bool const & a_bDisable);

    // Called by the entity around the touch and untouch of its components.
    virtual void OnPreTouch(eCEntity * a_pOther, eCContactIterator & a_Contacts);
    virtual void OnPreUntouch(eCEntity * a_pOther, eCContactIterator & a_Contacts);
    virtual void OnPostTouch(eCEntity * a_pOther, eCContactIterator & a_Contacts);

    // The shapes of other entities that touch this entity. Adding null
    // fails; a shape is listed once.
    virtual TSBool     AddTouchingShape(eCCollisionShape * a_pShape);
    virtual void       RemoveTouchingShape(eCCollisionShape * a_pShape);
    TSU32              GetNumTouchingShapes() const;
    eCCollisionShape * GetTouchingShapeAtIndex(TSU32 a_u32Index) const;

private:
    bTPropertyContainer<eEPhysicRangeType> m_enuRange;
    bool                                   m_bDisableCollision = false;
    bTPtrArray<eCCollisionShape *>         m_arrTouchingShapes;
};

#endif
