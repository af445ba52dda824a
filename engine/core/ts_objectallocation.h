#ifndef TS_OBJECTALLOCATION_H_INCLUDED
#define TS_OBJECTALLOCATION_H_INCLUDED

// The allocation behind the class-specific operator new of engine objects
// that must never be constructed on a null block (shader elements, the
// skeletal-motion wrapper): a block for one object from the memory admin;
// when it has none, the fatal error "Constructor: <object> (<type>) ->
// couldn´t allocate the specified object using new operator. File: <file> -
// #Line: <line>" titled "Critical memory error" under the caller's module
// path and line, and the process ends whatever the report's answer. The
// accent of "couldn´t" is the single byte 0xB4 unless a_bUtf8Text asks for
// its UTF-8 form (the shader elements' report).

#include <cstddef>

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

ENGINE_EXPORT void * g_NewObjectOrEnd(std::size_t a_Size, char const * a_pcTypeName, char const * a_pcObjectName,
                                      char const * a_pcFile, TSI32 a_iLine, char const * a_pcModulePath,
                                      TSI32 a_iModuleLine, bool a_bUtf8Text = false) noexcept;

#endif
