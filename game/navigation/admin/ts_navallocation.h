#ifndef TS_NAVALLOCATION_H_INCLUDED
#define TS_NAVALLOCATION_H_INCLUDED

// The class-level allocation of the navigation admin's workers, defined in
// their sources (each header declares the four operators): a block from the
// memory admin under the caller's type, object, file and line; without one
// the fatal "Critical memory error" names the class's header path and the
// process ends, so no constructor runs on a null block.

#include <cstddef>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_types.h"
#include "engine/core/ts_objectallocation.h"

#define TS_NAV_DEFINE_ALLOCATION(CLASS, PATH)                                                                          \
    void * CLASS::operator new(std::size_t a_Size) noexcept                                                            \
    {                                                                                                                  \
        return g_NewObjectOrEnd(a_Size, nullptr, nullptr, nullptr, 0, PATH, __LINE__);                                 \
    }                                                                                                                  \
    void * CLASS::operator new(std::size_t a_Size, char const * a_pcTypeName, char const * a_pcObjectName,             \
                               char const * a_pcFile, TSI32 a_iLine) noexcept                                          \
    {                                                                                                                  \
        return g_NewObjectOrEnd(a_Size, a_pcTypeName, a_pcObjectName, a_pcFile, a_iLine, PATH, __LINE__);              \
    }                                                                                                                  \
    void CLASS::operator delete(void * a_pBlock) noexcept                                                              \
    {                                                                                                                  \
        if (a_pBlock)                                                                                                  \
            bCMemoryAdmin::GetInstance().DeleteObject(a_pBlock);                                                       \
    }                                                                                                                  \
    void CLASS::operator delete(void * a_pBlock, char const *, char const *, char const *, TSI32) noexcept             \
    {                                                                                                                  \
        CLASS::operator delete(a_pBlock);                                                                              \
    }

#endif
