/*
 * Creates an entity in the given layer, names it and gives it a local matrix that only translates;
 * the (x, z) form goes through the vector form at height 0.
 */
#include "tools/sampleworld/ts_sample_place.h"

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/layers/ts_dynamiclayer.h"

eCDynamicEntity * g_SamplePlaceAt(gCDynamicLayer & a_Layer, char const * a_pcName, bCVector const & a_vecAt)
{
    eCDynamicEntity * pEntity = a_Layer.CreateDynamicEntity();
    if (!pEntity)
        return nullptr;
    pEntity->SetName(bCString(a_pcName));
    bCMatrix matWorld;
    matWorld.SetToTranslation(a_vecAt);
    pEntity->SetLocalMatrix(matWorld);
    return pEntity;
}

eCDynamicEntity * g_SamplePlaceAt(gCDynamicLayer & a_Layer, char const * a_pcName, TSF32 a_fX, TSF32 a_fZ)
{
    // The sleeper's bed at x 3600, z -1900 gets the position (3600, 0, -1900).
    return g_SamplePlaceAt(a_Layer, a_pcName, bCVector(a_fX, 0.0f, a_fZ));
}
