/*
 * Test data travels two ways here: values are chained into a little-endian byte string and loaded
 * into a memory stream for a read, or a written stream is drained into a string to compare with
 * such bytes. The byte builder returns itself from each append, so the order of the calls is the
 * stored layout. The other functions build the value lists, pure translations and random
 * identifiers that tests pass in.
 */
#ifndef TS_NAVTESTING_H_INCLUDED
#define TS_NAVTESTING_H_INCLUDED

// Helpers of the navigation component tests: stored bytes field by field,
// streams filled from and read into bytes, value lists, matrices and random
// identifiers.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyid.h"

// Little-endian bytes, field by field.
class CNavBytes
{
public:
    CNavBytes & U8(TSU8 a_u8Value)
    {
        m_strBytes.push_back(static_cast<char>(a_u8Value));
        return *this;
    }
    CNavBytes & U16(TSU16 a_u16Value) { return U8(a_u16Value & 0xFF).U8(a_u16Value >> 8); }
    CNavBytes & U32(TSU32 a_u32Value) { return U16(a_u32Value & 0xFFFF).U16(a_u32Value >> 16); }
    CNavBytes & U64(TSU64 a_u64Value) { return U32(a_u64Value & 0xFFFFFFFFu).U32(a_u64Value >> 32); }
    CNavBytes & F32(TSF32 a_fValue)
    {
        TSU32 u32Bits = 0;
        // Copies the bit pattern, where a cast would convert the value: 1.0f is 0x3F800000 and is
        // stored as 00 00 80 3F.
        std::memcpy(&u32Bits, &a_fValue, sizeof(u32Bits));
        return U32(u32Bits);
    }
    CNavBytes & Vec(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) { return F32(a_fX).F32(a_fY).F32(a_fZ); }
    CNavBytes & Bytes(std::string const & a_strBytes)
    {
        m_strBytes += a_strBytes;
        return *this;
    }
    std::string const & Get() const { return m_strBytes; }

private:
    std::string m_strBytes;
};

inline void g_NavFill(bCMemoryStream & a_Stream, std::string const & a_strBytes)
{
    a_Stream.Write(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
    // Without the rewind the next read would start behind the bytes just written.
    a_Stream.Seek(0, bEStreamSeekMode_Begin);
}

inline std::string g_NavContents(bCMemoryStream & a_Stream)
{
    std::string strBytes(static_cast<std::size_t>(a_Stream.GetSize()), '\0');
    a_Stream.Seek(0, bEStreamSeekMode_Begin);
    a_Stream.Read(strBytes.data(), static_cast<TSU32>(strBytes.size()));
    return strBytes;
}

template <typename T> bTValArray<T> g_NavList(std::vector<T> const & a_arrValues)
{
    bTValArray<T> arrResult;
    for (T const & Value : a_arrValues)
        arrResult.Add(Value);
    return arrResult;
}

inline bCMatrix g_NavTranslation(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
{
    bCMatrix matResult;
    matResult.SetIdentity();
    // Comes after SetIdentity, which would clear the offset again.
    matResult.AccessTranslation() = bCVector(a_fX, a_fY, a_fZ);
    return matResult;
}

inline bCPropertyID g_NavRandomID()
{
    bCPropertyID ID;
    // A failed creation is recorded, but the ID is still returned.
    EXPECT_TRUE(ID.CreateRandom());
    return ID;
}

// A stored modification time of no particular meaning.
constexpr TSU64 g_u64NavTestTime = 0x01D9ABCD12345678ull;

#endif
