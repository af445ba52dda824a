#ifndef TS_NAVREGISTRATIONLIST_H_INCLUDED
#define TS_NAVREGISTRATIONLIST_H_INCLUDED

// The registration rule of the navigation lists: a pointer is listed at
// most once (0 for a second registration), and leaves from the end of the
// list with the order of the rest kept (0 when it is not listed).

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_result.h"

template <typename T> bEResult g_NavListRegister(bTValArray<T *> & a_arrList, T * a_pObject)
{
    for (TSI32 i = 0; i < a_arrList.GetCount(); ++i)
        if (a_arrList[i] == a_pObject)
            return bEResult_False;
    a_arrList.Add(a_pObject);
    return bEResult_Ok;
}

template <typename T> bEResult g_NavListDeregister(bTValArray<T *> & a_arrList, T * a_pObject)
{
    for (TSI32 i = a_arrList.GetCount() - 1; i >= 0; --i)
        if (a_arrList[i] == a_pObject)
        {
            a_arrList.RemoveAt(i);
            return bEResult_Ok;
        }
    return bEResult_False;
}

#endif
