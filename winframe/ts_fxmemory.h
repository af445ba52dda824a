#ifndef TS_FXMEMORY_H_INCLUDED
#define TS_FXMEMORY_H_INCLUDED

// Objects of the framework that another library may free live in memory of
// the base library's memory administrator. Internal to Winframe.

#include <new>
#include <utility>

#include "bedrock/kernel/ts_basemem.h"

template <class T, class... A> T * g_FXNew(A &&... a_Args)
{
    void * pMemory = bCMemoryAdmin::GetInstance().NewObject(static_cast<TSU32>(sizeof(T)));
    if (!pMemory)
        throw std::bad_alloc();
    try
    {
        return ::new (pMemory) T(std::forward<A>(a_Args)...);
    }
    catch (...)
    {
        bCMemoryAdmin::GetInstance().DeleteObject(pMemory);
        throw;
    }
}

template <class T> void g_FXDelete(T * a_pObject)
{
    if (!a_pObject)
        return;
    a_pObject->~T();
    bCMemoryAdmin::GetInstance().DeleteObject(a_pObject);
}

#endif
