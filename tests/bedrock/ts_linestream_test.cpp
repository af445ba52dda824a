// Stream forms of the line pieces, one row a type: the value's exact bytes, a
// bit-for-bit read back, and every shortened form failing without touching
// the value it was read into.

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_line.h"

#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
    typedef std::vector<TSU8> Bytes;

    Bytes Floats(std::initializer_list<TSF32> a_Values)
    {
        Bytes arrBytes;
        for (TSF32 fValue : a_Values)
            for (TSI32 b = 0; b < 4; ++b)
                arrBytes.push_back(static_cast<TSU8>(std::bit_cast<TSU32>(fValue) >> (8 * b)));
        return arrBytes;
    }

    Bytes Content(bCMemoryStream & a_Stream)
    {
        TSI64 const i64Size = a_Stream.GetSize();
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * pData = a_Stream.GetBuffer(static_cast<TSU32>(i64Size));
        return Bytes(pData, pData + i64Size);
    }

    struct ReadOutcome
    {
        bool  bFailed;
        bool  bIsValue;  // the target holds the row's value, bit for bit
        bool  bIsBefore; // the target still holds what it held before the read
        TSI64 i64Left;
    };

    struct StreamFormRow
    {
        std::string                               strName;
        Bytes                                     arrExpected;
        std::function<Bytes(bool &)>              Write; // the bytes; sets its argument when the write failed
        std::function<ReadOutcome(Bytes const &)> Read;  // reads the bytes into a target that differs from the value
    };

    template <typename T>
    StreamFormRow Row(std::string a_strName, T const & a_Value, T const & a_Before, Bytes a_arrExpected)
    {
        auto Write = [a_Value](bool & a_bWriteFailed)
        {
            bCMemoryStream Stream;
            a_Value >> Stream;
            a_bWriteFailed = Stream.IsWriteFailed();
            return Content(Stream);
        };
        auto Read = [a_Value, a_Before](Bytes const & a_arrBytes)
        {
            bCMemoryStream Stream;
            Stream.Write(a_arrBytes.data(), static_cast<TSU32>(a_arrBytes.size()));
            Stream.SetPosition(0, bEStreamSeekMode_Begin);
            T Target(a_Before);
            Target << Stream;
            return ReadOutcome{Stream.IsFailed() != TSFalse, std::memcmp(&Target, &a_Value, sizeof(T)) == 0,
                               std::memcmp(&Target, &a_Before, sizeof(T)) == 0, Stream.GetRemainingSize()};
        };
        return StreamFormRow{std::move(a_strName), std::move(a_arrExpected), Write, Read};
    }
} // namespace

TEST(LineStreamForms, ExactBytesRoundTripAndShortReads)
{
    TSF32 const fNaN = std::numeric_limits<TSF32>::quiet_NaN();
    // Start x, y, z, End x, y, z: the segment (1, 2, 3)-(4, 5, 6) as its documented bytes.
    Bytes const         arrStretch = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40,
                                      0x00, 0x00, 0x80, 0x40, 0x00, 0x00, 0xA0, 0x40, 0x00, 0x00, 0xC0, 0x40};
    StreamFormRow const arrRows[]  = {
         Row("stretch", bCStretch(bCVector(1, 2, 3), bCVector(4, 5, 6)), bCStretch(bCVector(9.0f), bCVector(8.0f)),
             arrStretch),
         // Origin x, y, z, Direction x, y, z; the direction goes as it is, not normalised, and odd bit
         // patterns (negative zero, a denormal, NaN) come back unchanged.
         Row("line", bCLine(bCVector(-0.0f, 1e-40f, 3.5f), bCVector(fNaN, -2.0f, 0.25f)),
             bCLine(bCVector(7.0f), bCVector(6.0f)), Floats({-0.0f, 1e-40f, 3.5f, fNaN, -2.0f, 0.25f})),
    };

    for (StreamFormRow const & Case : arrRows)
    {
        SCOPED_TRACE(Case.strName);
        ASSERT_EQ(24u, Case.arrExpected.size());
        bool bWriteFailed = true;
        EXPECT_EQ(Case.arrExpected, Case.Write(bWriteFailed));
        EXPECT_FALSE(bWriteFailed);

        ReadOutcome const Whole = Case.Read(Case.arrExpected);
        EXPECT_FALSE(Whole.bFailed);
        EXPECT_TRUE(Whole.bIsValue);
        EXPECT_EQ(0, Whole.i64Left);

        for (size_t uCut = 0; uCut < Case.arrExpected.size(); ++uCut)
        {
            ReadOutcome const Short = Case.Read(Bytes(Case.arrExpected.begin(), Case.arrExpected.begin() + uCut));
            EXPECT_TRUE(Short.bFailed) << uCut << " bytes";
            EXPECT_TRUE(Short.bIsBefore) << uCut << " bytes";
        }
    }
}
