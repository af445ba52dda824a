#ifndef TS_PROPERTYSETCHANGES_H_INCLUDED
#define TS_PROPERTYSETCHANGES_H_INCLUDED

// The count of every change of which set an entity holds of a type, over
// all entities: a set added, replaced or removed, an entity's sets dropped
// or made unreadable (its index map let go), an entity freed; and of every
// change of the entity a set belongs to (its SetEntity, an assignment, its
// Invalidate). Whoever keeps what GetPropertySet answered for some entities,
// or what GetEntity answered for some sets, may use it while the count (and
// the scene admin's entry generation, for the entities themselves) stands.
// Main thread only, as the entities.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

ENGINE_EXPORT extern TSU32 g_u32PropertySetChanges;

#endif
