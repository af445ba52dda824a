#ifndef TS_TYPES_H_INCLUDED
#define TS_TYPES_H_INCLUDED

// The base types of the whole system. Every width that reaches a file, a
// stream or another library is spelled with these names; the plain word
// `long` is not used anywhere (it was 32 bits wide on the original target).

#include <cstddef>
#include <cstdint>

#include "bedrock_export.h"

typedef std::int8_t   TSI8;
typedef std::int16_t  TSI16;
typedef std::int32_t  TSI32;
typedef std::int64_t  TSI64;
typedef std::uint8_t  TSU8;
typedef std::uint16_t TSU16;
typedef std::uint32_t TSU32;
typedef std::uint64_t TSU64;
typedef float         TSF32;
typedef double        TSF64;
typedef char          TSChar;  // 8-bit text: bytes, ISO 8859-1 where it matters
typedef char16_t      TSWChar; // wide text: UTF-16 code units

typedef bool     TSBool;
constexpr TSBool TSTrue  = true;
constexpr TSBool TSFalse = false;

static_assert(sizeof(TSF32) == 4 && sizeof(TSF64) == 8, "IEEE single and double precision expected");

// Float-to-integer conversions with the result the original x86 target gave
// for values that do not fit (and for NaN): the "integer indefinite" value
// 0x80000000 (or 0x8000000000000000), without undefined behaviour.
inline TSI32 g_TruncToI32(TSF64 a_dValue)
{
    if (!(a_dValue > -2147483649.0 && a_dValue < 2147483648.0))
        return INT32_MIN;
    return static_cast<TSI32>(a_dValue);
}

inline TSI64 g_TruncToI64(TSF64 a_dValue)
{
    if (!(a_dValue >= -9223372036854775808.0 && a_dValue < 9223372036854775808.0))
        return INT64_MIN;
    return static_cast<TSI64>(a_dValue);
}

// Unsigned 32-bit results as the original compiler produced them: through a
// 64-bit signed conversion, keeping the low 32 bits.
inline TSU32 g_TruncToU32(TSF64 a_dValue)
{
    return static_cast<TSU32>(static_cast<TSU64>(g_TruncToI64(a_dValue)));
}

#endif
