#ifndef TS_COLLISIONSHAPEBASE_PS_H_INCLUDED
#define TS_COLLISIONSHAPEBASE_PS_H_INCLUDED

// eCCollisionShapeBase_PS: the interface of an entity's collision-shape
// component (property-set type 14). It holds nothing: every entry answers
// as for a component without shapes, and eCCollisionShape_PS fills in what
// it holds.

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"

class eCCollisionShape;

class ENGINE_EXPORT eCCollisionShapeBase_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCCollisionShapeBase_PS, eCEntityPropertySet, eEPropertySetType_CollisionShape)

public:
    eCCollisionShapeBase_PS();
    ~eCCollisionShapeBase_PS() override;

public:
    TSU16 GetVersion() const override; // 1
    // The own part: u16 1, read back and not used.
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    bEResult PostInitializeProperties() override;
    TSBool   IsEditorRelevant() const override; // false

    // Failure (0) for the name entries; success (1) for AddShape of a shape.
    virtual bEResult           SetShape(bCString const & a_strName);
    virtual bEResult           SetShape(eCCollisionShape * a_pShape);
    virtual bEResult           AddShape(bCString const & a_strName);
    virtual bEResult           AddShape(eCCollisionShape * a_pShape);
    virtual TSU32              GetNumShapes() const;                  // 0
    virtual eCCollisionShape * GetShapeAtIndex(TSU32 a_uIndex) const; // none
    // Back to a component without shapes; nothing here.
    virtual void Invalidate();
};

#endif
