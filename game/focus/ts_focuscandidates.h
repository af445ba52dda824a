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

#include <cstddef>

class eCEntity;

struct gSFocusCandidate
{
    eCEntityProxy Entity;
    TSF32         Score = 0.0f;
};

// The score follows the position: a rating script that the ground
// collector calls with the candidate's address may read it as a record of
// a position and its rating (the magic rating does), and the normal comes
// after the two.
struct gSTargetCandidate
{
    bCVector Position;
    TSF32    Score = 0.0f;
    bCVector Normal;

    bool IsValid() const { return Score > 0.0f; }
};
static_assert(offsetof(gSTargetCandidate, Score) == 3 * sizeof(TSF32),
              "a rating script reads the score right after the position's three floats");

struct gSFocusContext
{
    eCEntity * Camera = nullptr;
    eCEntity * Player = nullptr;
    bCMatrix   Matrix;
};

#endif
