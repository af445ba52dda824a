#ifndef TS_SCENENEW_H_INCLUDED
#define TS_SCENENEW_H_INCLUDED

// The allocation of entities and components with allocation information
// (type name, object name, source file and line). Running out of memory here
// is a fatal error with the module text "Critical memory error"; when the
// report returns, the caller gets null and constructs nothing.
//
// And the release of a reflective object the class registry made, whatever
// its class: counted objects through their last reference, others deleted.

#include <cstddef>

#include "bedrock/kernel/ts_types.h"

void * g_NewSceneObject(std::size_t a_Size, char const * a_pcTypeName, char const * a_pcObjectName,
                        char const * a_pcFile, TSI32 a_iLine) noexcept;

class bCObjectBase;
void g_DiscardSceneObject(bCObjectBase * a_pObject);

#endif
