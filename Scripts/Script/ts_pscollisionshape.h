#ifndef TS_PSCOLLISIONSHAPE_H_INCLUDED
#define TS_PSCOLLISIONSHAPE_H_INCLUDED

// PSCollisionShape: the scripting library's wrapper of an entity's
// collision shape component: its collision group (an eECollisionGroup
// value) and the shapes of others it touches now, with each one's shape
// group (an eEShapeGroup value). IsValid tells whether the entity carries
// the component; without it the group reads 0 and nothing is touched.

#include "Scripts/Script/ts_scriptentity.h"
#include "script_export.h"

class eCCollisionShape_PS;

class SCRIPT_EXPORT PSCollisionShape
{
public:
    explicit PSCollisionShape(Entity const & a_Entity);
    PSCollisionShape(PSCollisionShape const &)             = delete;
    PSCollisionShape & operator=(PSCollisionShape const &) = delete;

public:
    bool                  IsValid() const { return m_pComponent != nullptr; }
    eCCollisionShape_PS * GetComponent() const { return m_pComponent; }

    int GetCollisionGroup() const;
    int GetNumTouchingShapes() const;
    // 0 for an index past the touching shapes.
    int GetTouchingShapeGroup(int a_iIndex) const;

private:
    eCCollisionShape_PS * m_pComponent;
};

#endif
