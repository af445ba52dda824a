#ifndef TS_FOCUSCANDIDATES_H_INCLUDED
#define TS_FOCUSCANDIDATES_H_INCLUDED

// The records the focus system hands around: a focus candidate (an entity
// the player could act on, with its score), a target candidate (a point in
// the world the player aims at; valid when its score is above 0) and the
// context every collector is asked with. Either entity of the context may be
// null.

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_entityproxy.h"

class eCEntity;

struct gSFocusCandidate
{
    eCEntityProxy Entity;
    TSF32         Score = 0.0f;
};

struct gSTargetCandidate
{
    bCVector Position;
    bCVector Normal;
    TSF32    Score = 0.0f;

    bool IsValid() const { return Score > 0.0f; }
};

struct gSFocusContext
{
    eCEntity * Camera = nullptr;
    eCEntity * Player = nullptr;
    bCMatrix   Matrix;
};

#endif
