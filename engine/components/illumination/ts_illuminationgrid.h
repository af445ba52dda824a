#ifndef TS_ILLUMINATIONGRID_H_INCLUDED
#define TS_ILLUMINATIONGRID_H_INCLUDED

// eCIlluminationGrid: the relighting grid of a room, a lattice of points
// whose light the static-light baker would keep for objects that move
// through the room. The engine defines no layout, storage or reader for it:
// the grid holds no entries and the baker's relighting pass computes
// nothing. It exists so that the pass and its entry update have their
// types.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class ENGINE_EXPORT eCIlluminationGrid
{
public:
    // One lattice point; nothing is stored in it.
    struct eSIlluminationGridEntry
    {
    };

public:
    // Always 0: a grid is never filled.
    TSI32 GetEntryCount() const { return 0; }
};

#endif
