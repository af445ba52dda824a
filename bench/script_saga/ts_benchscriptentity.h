#ifndef TS_BENCHSCRIPTENTITY_H_INCLUDED
#define TS_BENCHSCRIPTENTITY_H_INCLUDED

// The entities the script library's benchmarks place in the world: a
// dynamic entity of that name at the position, unturned, kept in the list
// (the benchmarks keep their worlds for the whole process).

#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"

inline eCDynamicEntity * g_BenchScriptEntity(std::vector<eCDynamicEntity *> & a_arrEntities, bCString const & a_strName,
                                             bCVector const & a_vecPosition)
{
    auto * pEntity = new eCDynamicEntity;
    pEntity->Create();
    pEntity->SetName(a_strName);
    bCMatrix matWorld;
    matWorld.SetToRotationAxisY(0.0f);
    matWorld.ModifyTranslation(a_vecPosition);
    pEntity->SetWorldMatrix(matWorld);
    a_arrEntities.push_back(pEntity);
    return pEntity;
}

#endif
