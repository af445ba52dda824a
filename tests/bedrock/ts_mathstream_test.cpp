#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_range.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/math/ts_vector4.h"

#include <bit>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

// The stream forms of the plain math values: their fields as little-endian
// 32-bit numbers, no version or tag.

namespace
{
    typedef std::vector<TSU8> Bytes;

    void AppendU32(Bytes & a_arrBytes, TSU32 a_u32Value)
    {
        for (TSI32 i = 0; i < 4; ++i)
            a_arrBytes.push_back(static_cast<TSU8>(a_u32Value >> (8 * i)));
    }

    Bytes Floats(std::initializer_list<float> a_Values)
    {
        Bytes arrBytes;
        for (float fValue : a_Values)
            AppendU32(arrBytes, std::bit_cast<TSU32>(fValue));
        return arrBytes;
    }

    Bytes Ints(std::initializer_list<TSI32> a_Values)
    {
        Bytes arrBytes;
        for (TSI32 iValue : a_Values)
            AppendU32(arrBytes, static_cast<TSU32>(iValue));
        return arrBytes;
    }

    Bytes Content(bCMemoryStream & a_Stream)
    {
        TSI64 const i64Size = a_Stream.GetSize();
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * pData = a_Stream.GetBuffer(static_cast<TSU32>(i64Size));
        return Bytes(pData, pData + i64Size);
    }

    void Fill(bCMemoryStream & a_Stream, Bytes const & a_arrBytes)
    {
        a_Stream.Write(a_arrBytes.data(), static_cast<TSU32>(a_arrBytes.size()));
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
    }

    // Writes a_Value and compares the bytes; reads them back into a copy of
    // a_Other; then reads every shortened form into a_Other and expects the
    // fail flag and a_Other unchanged.
    template <typename T> void CheckStreamForm(T const & a_Value, T const & a_Other, Bytes const & a_arrExpected)
    {
        bCMemoryStream Out;
        a_Value >> Out;
        EXPECT_FALSE(Out.IsWriteFailed());
        EXPECT_EQ(a_arrExpected, Content(Out));

        bCMemoryStream In;
        Fill(In, a_arrExpected);
        T Read(a_Other);
        Read << In;
        EXPECT_FALSE(In.IsFailed());
        EXPECT_TRUE(std::memcmp(&a_Value, &Read, sizeof(T)) == 0);
        EXPECT_EQ(0, In.GetRemainingSize());

        for (size_t uCut = 0; uCut < a_arrExpected.size(); ++uCut)
        {
            bCMemoryStream Short;
            Fill(Short, Bytes(a_arrExpected.begin(), a_arrExpected.begin() + uCut));
            T Kept(a_Other);
            Kept << Short;
            EXPECT_TRUE(Short.IsFailed()) << uCut << " bytes";
            EXPECT_TRUE(std::memcmp(&a_Other, &Kept, sizeof(T)) == 0) << uCut << " bytes";
        }
    }

    bCRange1 Range1(float a_fMin, float a_fMax)
    {
        bCRange1 Range;
        Range.SetMinMax(a_fMin, a_fMax);
        return Range;
    }

    template <typename R, typename V> R VectorRange(V const & a_vecMin, V const & a_vecMax)
    {
        R Range;
        Range.SetMinMax(a_vecMin, a_vecMax);
        return Range;
    }
} // namespace

TEST(MathStreamForms, Vector)
{
    // The documented bytes of (1, 2, 3).
    CheckStreamForm(bCVector(1.0f, 2.0f, 3.0f), bCVector(9.0f),
                    Bytes{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40});
    CheckStreamForm(bCVector(-0.5f, g_fPosInfinity, 1e-40f), bCVector(0.0f), Floats({-0.5f, g_fPosInfinity, 1e-40f}));
}

TEST(MathStreamForms, Vector2And4)
{
    CheckStreamForm(bCVector2(1.5f, -2.0f), bCVector2(7.0f), Floats({1.5f, -2.0f}));
    CheckStreamForm(bCVector4(1.0f, 2.0f, 3.0f, 4.0f), bCVector4(0.0f), Floats({1.0f, 2.0f, 3.0f, 4.0f}));
}

TEST(MathStreamForms, PointAndRect)
{
    CheckStreamForm(bCPoint(3, -5), bCPoint(0, 0), Ints({3, -5}));
    CheckStreamForm(bCRect(2147483647, 2147483647, -1, -1), bCRect(1, 2, 3, 4), Ints({2147483647, 2147483647, -1, -1}));
}

TEST(MathStreamForms, Ranges)
{
    CheckStreamForm(Range1(-1.0f, 8.5f), Range1(0.0f, 0.0f), Floats({-1.0f, 8.5f}));
    CheckStreamForm(VectorRange<bCRange2>(bCVector2(1.0f, 2.0f), bCVector2(3.0f, 4.0f)),
                    VectorRange<bCRange2>(bCVector2(0.0f), bCVector2(0.0f)), Floats({1.0f, 2.0f, 3.0f, 4.0f}));
    CheckStreamForm(VectorRange<bCRange3>(bCVector(1.0f, 2.0f, 3.0f), bCVector(4.0f, 5.0f, 6.0f)),
                    VectorRange<bCRange3>(bCVector(0.0f), bCVector(0.0f)),
                    Floats({1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}));
    CheckStreamForm(VectorRange<bCRange4>(bCVector4(1.0f, 2.0f, 3.0f, 4.0f), bCVector4(5.0f, 6.0f, 7.0f, 8.0f)),
                    VectorRange<bCRange4>(bCVector4(0.0f), bCVector4(0.0f)),
                    Floats({1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f}));
}

TEST(MathStreamForms, ValuesFollowEachOtherInOneStream)
{
    bCMemoryStream Stream;
    bCVector(1.0f, 2.0f, 3.0f) >> Stream;
    bCPoint(4, 5) >> Stream;
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCVector vec(0.0f);
    bCPoint  pt(0, 0);
    vec << Stream;
    pt << Stream;
    EXPECT_EQ(bCVector(1.0f, 2.0f, 3.0f), vec);
    EXPECT_EQ(bCPoint(4, 5), pt);
    EXPECT_FALSE(Stream.IsFailed());
    // Nothing left: the next read fails.
    pt << Stream;
    EXPECT_TRUE(Stream.IsFailed());
    EXPECT_EQ(bCPoint(4, 5), pt);
}
