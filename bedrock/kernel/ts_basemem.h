#ifndef TS_BASEMEM_H_INCLUDED
#define TS_BASEMEM_H_INCLUDED

// The one allocator of the process. Every library allocates and frees its
// blocks, objects and object arrays through bCMemoryAdmin::GetInstance(), so
// a block made by one library may be freed by another. Each call carries an
// object name, a function name, a source file and a line for the tracking
// mode; callers without them pass null strings and line -1.

#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_types.h"

struct hpPool;

// Kind of an allocation; the names are the texts the reports print.
enum bEMemoryAllocationType : TSI32
{
    bEMemoryAllocationType_Malloc      = 0, // "malloc"
    bEMemoryAllocationType_Calloc      = 1, // "calloc"
    bEMemoryAllocationType_New         = 2, // "new"
    bEMemoryAllocationType_NewArray    = 3, // "new[]"
    bEMemoryAllocationType_Realloc     = 4, // "realloc"
    bEMemoryAllocationType_Delete      = 5, // "delete"
    bEMemoryAllocationType_DeleteArray = 6, // "delete[]"
    bEMemoryAllocationType_Free        = 7, // "free"
    bEMemoryAllocationType_Count       = 8
};

// The subsystem to which a tracked block is attributed. "All" names the
// totals record and means every subsystem where an operation takes one.
enum bEMemorySubSystem : TSI32
{
    bEMemorySubSystem_None           = 0,
    bEMemorySubSystem_Global         = 1,
    bEMemorySubSystem_PropertySystem = 2,
    bEMemorySubSystem_FileSystem     = 3,
    bEMemorySubSystem_Material       = 4,
    bEMemorySubSystem_Animation      = 5,
    bEMemorySubSystem_Mesh           = 6,
    bEMemorySubSystem_Audio          = 7,
    bEMemorySubSystem_Physics        = 8,
    bEMemorySubSystem_Rendering      = 9,
    bEMemorySubSystem_Scene          = 10,
    bEMemorySubSystem_ResourceCache  = 11,
    bEMemorySubSystem_Localization   = 12,
    bEMemorySubSystem_Navigation     = 13,
    bEMemorySubSystem_GUI            = 14,
    bEMemorySubSystem_All            = 15,
    bEMemorySubSystem_Count          = 16
};

// A stack of subsystem tags: 256 entries and an 8-bit top index that wraps.
// The bottom entry is "Global" and a pop never removes it.
class BEDROCK_EXPORT bCMemorySubSystemStack
{
public:
    bCMemorySubSystemStack();

public:
    void              PushMemorySubSystem(bEMemorySubSystem a_enuSubSystem);
    void              PopMemorySubSystem();
    bEMemorySubSystem GetActualMemorySubSystem() const;
    TSBool            IsSubSystemActual(bEMemorySubSystem a_enuSubSystem) const;
    // The name of a tag; "" for a value outside the table.
    static char const * GetMemorySubSystemName(bEMemorySubSystem a_enuSubSystem);

private:
    bEMemorySubSystem m_arrSubSystems[256];
    TSU8              m_u8Top;
};

// Makes a subsystem current for its lifetime: pushes the tag on the calling
// thread's stack unless it is current already, and pops only what it pushed.
class BEDROCK_EXPORT bCMemoryGuard
{
public:
    explicit bCMemoryGuard(bEMemorySubSystem a_enuSubSystem);
    ~bCMemoryGuard();

    bCMemoryGuard(bCMemoryGuard const &)             = delete;
    bCMemoryGuard & operator=(bCMemoryGuard const &) = delete;

public:
    bEMemorySubSystem GetMemorySubSystem() const;

private:
    bEMemorySubSystem m_enuSubSystem;
    TSBool            m_bWasActual;
};

// Thin wrapper over the one process-wide heap pool. The pool is created by
// the first wrapper and released when the last wrapper goes.
class BEDROCK_EXPORT bCMemPool
{
public:
    bCMemPool();
    ~bCMemPool();

    bCMemPool(bCMemPool const &) = delete;
    bCMemPool & operator=(bCMemPool const &); // the wrapper has no state of its own

public:
    void * Allocate(TSU32 a_u32Size);
    void   Free(void * a_pBlock);
    // Resizes in place when the heap can, else moves the contents; null on
    // failure with the old block still valid. A null block is an allocation.
    void * Reallocate(void * a_pBlock, TSU32 a_u32Size);

public:
    static TSBool IsPoolCreated();
    // The process-wide pool of the heap library, or null.
    static hpPool * GetPoolHandle();
};

// The allocation entry behind every `new` of the system's objects: never
// returns null. When the heap is exhausted it raises a fatal error.
extern "C" BEDROCK_EXPORT void * TS_new(TSU32 a_u32Size, char const * a_pcFunctionName, char const * a_pcObjectName,
                                        char const * a_pcFile, TSI32 a_iLine);

class BEDROCK_EXPORT bCMemoryAdmin
{
public:
    static TSBool ms_bInitialized; // true from Create until Destroy
    // Bytes ahead of an array from NewObjectArray; its element count is in
    // the last 4 of them. 16 keeps the elements aligned for any type.
    static constexpr TSU32 ms_u32ArrayHeaderSize = 16;

public:
    static bCMemoryAdmin & GetInstance();
    static TSBool          IsMemoryAdminInitialized();
    // The report text of an allocation kind; "" outside the table.
    static char const * GetAllocationTypeName(bEMemoryAllocationType a_enuType);

public:
    bCMemoryAdmin();
    explicit bCMemoryAdmin(TSBool a_bTracking);
    ~bCMemoryAdmin();

    bCMemoryAdmin(bCMemoryAdmin const &)             = delete;
    bCMemoryAdmin & operator=(bCMemoryAdmin const &) = delete;

public:
    void * Malloc(TSU32 a_u32Size, char const * a_pcObjectName = nullptr, char const * a_pcFunctionName = nullptr,
                  char const * a_pcFile = nullptr, TSI32 a_iLine = -1);
    // Contents kept up to the smaller size; null on failure, and the old block
    // then stays valid. A null block makes a new one.
    void * Realloc(void * a_pBlock, TSU32 a_u32Size, char const * a_pcObjectName = nullptr,
                   char const * a_pcFunctionName = nullptr, char const * a_pcFile = nullptr, TSI32 a_iLine = -1);
    void   Free(void * a_pBlock);
    // Note the order of the two names: function first, then object.
    void * NewObject(TSU32 a_u32Size, char const * a_pcFunctionName = nullptr, char const * a_pcObjectName = nullptr,
                     char const * a_pcFile = nullptr, TSI32 a_iLine = -1);
    void   DeleteObject(void * a_pBlock);
    // Allocates a_u32Size bytes behind a header, stores the element count in
    // the 4 bytes just ahead of the returned address.
    void * NewObjectArray(TSU32 a_u32Size, TSI32 a_iCount, char const * a_pcObjectName = nullptr,
                          char const * a_pcFunctionName = nullptr, char const * a_pcFile = nullptr, TSI32 a_iLine = -1);
    void   DeleteObjectArray(void * a_pArray);
    // The element count stored ahead of an array from NewObjectArray; 0 for null.
    TSI32 GetArrayBlockCount(void const * a_pArray) const;

    // The calling thread's subsystem stack.
    bCMemorySubSystemStack & GetMemorySubSystemStack();
    TSBool                   IsPoolValid() const;
    void                     EnableMemoryLeakReport(TSBool a_bEnable);
    void                     EnableAllocationReport(TSBool a_bEnable);
    TSBool                   IsTracking() const;
    // The lock a tracking admin holds around every allocation, reallocation
    // and free. An untracked admin leaves it out: the heap below is
    // thread-safe by itself.
    bCCriticalSection & GetLock();
    // Releases the pool. The process-wide admin empties g_strDefault first and
    // clears ms_bInitialized afterwards; later frees leave memory alone.
    void Destroy();

protected:
    void   Create();
    void   Invalidate();
    void * AllocatePure(char const * a_pcFile, TSI32 a_iLine, char const * a_pcObjectName,
                        char const * a_pcFunctionName, bEMemoryAllocationType a_enuType, TSU32 a_u32Size);
    void * ReallocPure(char const * a_pcFile, TSI32 a_iLine, char const * a_pcObjectName, char const * a_pcFunctionName,
                       bEMemoryAllocationType a_enuType, TSU32 a_u32Size, void * a_pBlock);
    void   FreePure(void * a_pBlock);

private:
    struct bSProcessInstance
    {
    };
    explicit bCMemoryAdmin(bSProcessInstance);

    friend void * ::TS_new(TSU32, char const *, char const *, char const *, TSI32);

    TSBool            m_bAllocationReport;
    TSBool            m_bTracking;
    TSBool            m_bLeakReport;
    TSBool            m_bOwnsProcessState; // this admin set ms_bInitialized
    bCMemPool *       m_pPool;
    bCCriticalSection m_Lock;
};

#endif
