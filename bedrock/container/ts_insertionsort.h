#ifndef TS_INSERTIONSORT_H_INCLUDED
#define TS_INSERTIONSORT_H_INCLUDED

// g_InsertionSort: a stable sort in place of a short range. Each element
// moves before the ones it is less than, so equal elements keep their
// order. Where a few elements are sorted often (the lights found for an
// object, a node's candidates, one group of names) the call and set-up of a
// library sort cost more than the sort; the reads stay inside the range.

template <typename T, typename Less> inline void g_InsertionSort(T * a_pFirst, T * a_pLast, Less a_Less)
{
    if (a_pFirst == a_pLast)
        return;
    for (T * pNext = a_pFirst + 1; pNext != a_pLast; ++pNext)
    {
        T   Value = static_cast<T &&>(*pNext);
        T * pHole = pNext;
        for (; pHole != a_pFirst && a_Less(Value, pHole[-1]); --pHole)
            *pHole = static_cast<T &&>(pHole[-1]);
        *pHole = static_cast<T &&>(Value);
    }
}

#endif
