#ifndef TS_GIZMOBASE_H_INCLUDED
#define TS_GIZMOBASE_H_INCLUDED

// The editor's gizmos: interactive handles with which an editor host moves
// entities and resizes component shapes, and the pick record that links a
// hit handle to the entity and component it belongs to.
//
// For now only the switch that entities ask exists, and it allows the
// gizmos of every component; the gizmo kinds, their drawing, picking and
// dragging come with the editor's full build.

#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine_export.h"

enum eEGizmoType : TSI32
{
    eEGizmoType_None = 0
};

// Filled by picking, read by dragging.
struct eSGizmoPickInfo
{
    eEGizmoType       m_enuGizmoType = eEGizmoType_None;
    eCEntityProxy     m_Entity;
    eEPropertySetType m_enuPropertySetType = eEPropertySetType_StaticLight;
    TSI32             m_iHandleIndex       = -1;
    void *            m_pReserved          = nullptr;

    void Clear() { *this = eSGizmoPickInfo(); }
};

class ENGINE_EXPORT eCGizmoBase
{
public:
    // Whether gizmos of components of the type are shown and handled.
    static TSBool IsGizmoForPropertySetEnabled(eEPropertySetType a_enuType);
};

#endif
