#ifndef TS_GIZMOPICKINFO_H_INCLUDED
#define TS_GIZMOPICKINFO_H_INCLUDED

// eSGizmoPickInfo: the record that links a gizmo handle hit by picking to
// the entity and the component it belongs to; filled by picking, read by
// dragging (engine/components/editor/ts_gizmobase.h has the gizmos).

#include "engine/components/editor/ts_gizmobase.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"

struct eSGizmoPickInfo
{
    eEGizmoType       m_enuGizmoType = eEGizmoType_None;
    eCEntityProxy     m_Entity;
    eEPropertySetType m_enuPropertySetType = eEPropertySetType_StaticLight;
    TSI32             m_iHandleIndex       = -1;
    void *            m_pReserved          = nullptr;

    void Clear() { *this = eSGizmoPickInfo(); }
};

#endif
