#ifndef TS_REPRESENTATIVEMAP_H_INCLUDED
#define TS_REPRESENTATIVEMAP_H_INCLUDED

// The representative of every value of a list: equal values (every
// component compared exactly) share the index of one of them. The indices
// are sorted by the raw bytes of their values (byte-wise, lowest address
// first; ties by index) and walked once with a previous value, which starts
// as a sentinel that no real value should equal: a first value equal to it
// takes the representative 0.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"

namespace ts_representativemap
{
    // The value's bytes as unsigned integers whose order is the bytes'
    // order (the first byte the most significant).
    struct SKey
    {
        std::uint64_t m_u64High = 0;
        std::uint32_t m_u32Low  = 0;
        TSI32         m_iIndex  = 0;
        bool          operator<(SKey const & a_Other) const
        {
            if (m_u64High != a_Other.m_u64High)
                return m_u64High < a_Other.m_u64High;
            if (m_u32Low != a_Other.m_u32Low)
                return m_u32Low < a_Other.m_u32Low;
            return m_iIndex < a_Other.m_iIndex;
        }
    };

    template <typename T> SKey MakeKey(T const & a_Value, TSI32 a_iIndex)
    {
        static_assert(sizeof(T) <= 12, "values of up to 12 bytes");
        unsigned char arrBytes[12] = {};
        std::memcpy(arrBytes, &a_Value, sizeof(T));
        SKey Key;
        for (TSI32 i = 0; i < 8; ++i)
            Key.m_u64High = (Key.m_u64High << 8) | arrBytes[i];
        for (TSI32 i = 8; i < 12; ++i)
            Key.m_u32Low = (Key.m_u32Low << 8) | arrBytes[i];
        Key.m_iIndex = a_iIndex;
        return Key;
    }

    inline bool Equal(TSU32 a_uLeft, TSU32 a_uRight)
    {
        return a_uLeft == a_uRight;
    }
    inline bool Equal(bCVector2 const & a_Left, bCVector2 const & a_Right)
    {
        return a_Left.GetX() == a_Right.GetX() && a_Left.GetY() == a_Right.GetY();
    }
    inline bool Equal(bCVector const & a_Left, bCVector const & a_Right)
    {
        return a_Left.GetX() == a_Right.GetX() && a_Left.GetY() == a_Right.GetY() && a_Left.GetZ() == a_Right.GetZ();
    }
} // namespace ts_representativemap

template <typename T>
void g_BuildRepresentativeMap(bTValArray<T> const & a_arrValues, T const & a_Sentinel, bTValArray<TSI32> & a_arrMap)
{
    using namespace ts_representativemap;
    TSI32 const       iCount = a_arrValues.GetCount();
    std::vector<SKey> arrKeys(static_cast<size_t>(iCount));
    for (TSI32 i = 0; i < iCount; ++i)
        arrKeys[static_cast<size_t>(i)] = MakeKey(a_arrValues[i], i);
    std::sort(arrKeys.begin(), arrKeys.end());
    a_arrMap.RemoveAll();
    a_arrMap.SetCountExact(iCount);
    T     Previous        = a_Sentinel;
    TSI32 iRepresentative = 0;
    for (SKey const & Key : arrKeys)
    {
        T const & Value = a_arrValues[Key.m_iIndex];
        if (!Equal(Value, Previous))
        {
            iRepresentative = Key.m_iIndex;
            Previous        = Value;
        }
        a_arrMap[Key.m_iIndex] = iRepresentative;
    }
}

#endif
