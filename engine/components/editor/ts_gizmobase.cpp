#include "engine/components/editor/ts_gizmobase.h"

TSBool eCGizmoBase::IsGizmoForPropertySetEnabled(eEPropertySetType)
{
    return TSTrue;
}
