#include <cstdlib>
#include <cstring>

#include "bedrock/container/array/ts_arraybase.h"

int g_ArraySortDefaultCompare(void const * a_pA, void const * a_pB)
{
    TSU32 u32A;
    TSU32 u32B;
    std::memcpy(&u32A, a_pA, sizeof(u32A));
    std::memcpy(&u32B, a_pB, sizeof(u32B));
    if (u32A < u32B)
        return -1;
    return u32A > u32B ? 1 : 0;
}

void g_ArrayInsertionSort(void * a_pData, unsigned int a_u32Count, unsigned int a_u32ElementSize,
                          bFArrayCompare a_pCompare, bool a_bGiveUp)
{
    if (!a_pData || !a_pCompare || a_u32Count < 2 || a_u32ElementSize == 0)
        return;
    if (a_u32ElementSize > 24)
    {
        std::qsort(a_pData, a_u32Count, a_u32ElementSize, a_pCompare);
        return;
    }
    // Small elements are swapped through a scratch area of the caller's own
    // stack, so that sorts on several threads do not meet.
    unsigned char         Scratch[24];
    unsigned char * const pBytes   = static_cast<unsigned char *>(a_pData);
    std::size_t const     Size     = a_u32ElementSize;
    TSU64                 u64Swaps = 0;
    for (unsigned int i = 1; i < a_u32Count; ++i)
    {
        for (unsigned int j = i; j > 0; --j)
        {
            unsigned char * pRight = pBytes + j * Size;
            unsigned char * pLeft  = pRight - Size;
            if (a_pCompare(pRight, pLeft) >= 0)
                break;
            std::memcpy(Scratch, pRight, Size);
            std::memcpy(pRight, pLeft, Size);
            std::memcpy(pLeft, Scratch, Size);
            ++u64Swaps;
        }
        // Disordered input: the swaps outgrow the budget of a nearly sorted
        // array, and quicksort takes over.
        if (a_bGiveUp && u64Swaps > 10 + 5 * static_cast<TSU64>(i - 1))
        {
            std::qsort(a_pData, a_u32Count, Size, a_pCompare);
            return;
        }
    }
}
