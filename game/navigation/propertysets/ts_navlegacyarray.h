#ifndef TS_NAVLEGACYARRAY_H_INCLUDED
#define TS_NAVLEGACYARRAY_H_INCLUDED

// Old class data of navigation components carries value arrays of its own:
// one byte (not checked), a u32 count, then the elements back to back as
// little-endian floats (a vector is three, a pose seven). The count comes from outside: a
// count above the cap or larger than the bytes left fails the stream before
// anything is allocated, and so does an array cut short; the target keeps
// its value then.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/math/ts_vector.h"

// The most elements an old array may hold.
constexpr TSU32 g_u32NavLegacyArrayCap = 65536;

namespace gNavLegacyArray
{
    inline TSBool ReadElement(bCIStream & a_Stream, TSF32 & a_fValue)
    {
        return a_Stream.Read(a_fValue) == sizeof(a_fValue);
    }
    inline TSBool ReadElement(bCIStream & a_Stream, bCVector & a_vecValue)
    {
        TSF32 arrXYZ[3] = {0.0f, 0.0f, 0.0f};
        for (TSF32 & fValue : arrXYZ)
            if (!ReadElement(a_Stream, fValue))
                return TSFalse;
        a_vecValue = bCVector(arrXYZ[0], arrXYZ[1], arrXYZ[2]);
        return TSTrue;
    }
    inline TSBool ReadElement(bCIStream & a_Stream, bCMotion & a_Pose)
    {
        TSF32 arrXYZW[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (!ReadElement(a_Stream, a_Pose.AccessPosition()))
            return TSFalse;
        for (TSF32 & fValue : arrXYZW)
            if (!ReadElement(a_Stream, fValue))
                return TSFalse;
        a_Pose.AccessRotation() = bCQuaternion(arrXYZW[0], arrXYZW[1], arrXYZW[2], arrXYZW[3]);
        return TSTrue;
    }
    template <typename T> constexpr TSI64 ElementBytes()
    {
        return static_cast<TSI64>(sizeof(T) / sizeof(TSF32)) * 4;
    }
} // namespace gNavLegacyArray

template <typename T> TSBool g_ReadNavLegacyArray(bCIStream & a_Stream, bTValArray<T> & a_arrTarget)
{
    TSU8  u8Version = 0;
    TSU32 u32Count  = 0;
    a_Stream.Read(u8Version);
    if (a_Stream.Read(u32Count) != sizeof(u32Count))
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    TSI64 const i64Left = a_Stream.GetRemainingSize();
    if (u32Count > g_u32NavLegacyArrayCap ||
        (i64Left >= 0 && static_cast<TSI64>(u32Count) * gNavLegacyArray::ElementBytes<T>() > i64Left))
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    bTValArray<T> arrValues;
    arrValues.Reserve(static_cast<TSI32>(u32Count));
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        T Value{};
        if (!gNavLegacyArray::ReadElement(a_Stream, Value))
        {
            a_Stream.SetFailed();
            return TSFalse;
        }
        arrValues.Add(Value);
    }
    a_arrTarget = arrValues;
    return TSTrue;
}

#endif
