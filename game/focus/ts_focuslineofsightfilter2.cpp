/*
 * Passes a focus candidate only when the line of sight between it and the position source is free;
 * the direction entity, score and matrix go unused.
 */
#include "game/focus/ts_focuslineofsightfilter2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_geometryentity.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCFocusInteractLineOfSightFilter2, gCFocusInteractFilter2)

gCFocusInteractLineOfSightFilter2::gCFocusInteractLineOfSightFilter2() = default;

gCFocusInteractLineOfSightFilter2::~gCFocusInteractLineOfSightFilter2() = default;

bool gCFocusInteractLineOfSightFilter2::OnFilter(eCGeometryEntity * a_pPosition, eCGeometryEntity *,
                                                 eCGeometryEntity * a_pCandidate, TSF32 *, bCMatrix const *)
{
    // A missing entity counts as not visible, so the candidate fails.
    if (!a_pPosition || !a_pCandidate)
        return false;
    return a_pCandidate->IsFreeLOS(a_pPosition, TSFalse) != TSFalse;
}
