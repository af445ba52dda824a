// The scene side of the debug primitives: the state-graph line resolves its
// trigger targets through entity proxies, which the editor's helpers cannot
// name.

#include "bedrock/math/ts_box.h"
#include "engine/components/editor/ts_debugprimitives.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_geometryentity.h"

void eCPrimitiveStateGraphLine::SetupTriggerTargets(eCGeometryEntity *                a_pEntity,
                                                    bTObjArray<eCEntityProxy> const & a_arrTargets)
{
    bTValArray<bCVector> & arrVertices = GetLineList();
    arrVertices.RemoveAll();
    if (a_arrTargets.GetCount() == 0 || !a_pEntity)
        return;
    bCVector const vecFrom = a_pEntity->GetWorldNodeBoundary().GetCenter();
    for (TSI32 i = 0; i < a_arrTargets.GetCount(); ++i)
        if (eCGeometryEntity const * const pTarget = a_arrTargets[i].GetGeometryEntity())
        {
            arrVertices.Add(vecFrom);
            arrVertices.Add(pTarget->GetWorldNodeBoundary().GetCenter());
        }
}
