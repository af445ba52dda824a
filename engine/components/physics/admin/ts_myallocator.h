#ifndef TS_MYALLOCATOR_H_INCLUDED
#define TS_MYALLOCATOR_H_INCLUDED

// eCMyAllocator: the physics SDK's allocator. Every block the SDK takes, on
// any thread, comes from the memory admin without source information, so SDK
// memory is counted like all other memory. A null release is ignored.

#include "engine_export.h"
#include "platform/physx/ts_physx.h"

class ENGINE_EXPORT eCMyAllocator : public NxUserAllocator
{
public:
    void * mallocDEBUG(size_t a_Size, char const * a_pcFile, int a_iLine) override;
    void * malloc(size_t a_Size) override;
    void * realloc(void * a_pMemory, size_t a_Size) override;
    void   free(void * a_pMemory) override;
    ~eCMyAllocator() override = default;
};

#endif
