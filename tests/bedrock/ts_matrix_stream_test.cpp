// Stream forms of the matrices and rotations: the floats in order as
// little-endian IEEE singles, nothing else.

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_axisangle.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix2.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_sphericalrotation.h"

namespace
{
    // The expected bytes, built float by float.
    std::vector<TSU8> LittleEndian(std::vector<TSF32> const & a_arrValues)
    {
        std::vector<TSU8> arrBytes;
        for (TSF32 fValue : a_arrValues)
        {
            // Shifting the bit pattern puts the lowest byte first on any host: −2.0f is 0xC0000000
            // and becomes 00 00 00 C0.
            TSU32 const u32Bits = std::bit_cast<TSU32>(fValue);
            for (TSI32 b = 0; b < 4; ++b)
                arrBytes.push_back(static_cast<TSU8>(u32Bits >> (8 * b)));
        }
        return arrBytes;
    }

    std::vector<TSU8> Contents(bCMemoryStream & a_Stream)
    {
        // Writing leaves the position at the end, so the stream is rewound before the read, which
        // then takes it to the end again.
        TSI64 const i64Size = a_Stream.GetSize();
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        std::vector<TSU8> arrBytes(static_cast<size_t>(i64Size));
        EXPECT_EQ(static_cast<TSU32>(i64Size), a_Stream.Read(arrBytes.data(), static_cast<TSU32>(i64Size)));
        return arrBytes;
    }

    // Writes a_Value, checks the bytes, reads them back into a_Target
    // (which starts different) and checks every bit; then reads a stream
    // one byte short and checks that nothing changes but the fail flag.
    template <typename T> void CheckStreamForm(T const & a_Value, T a_Target, std::vector<TSF32> const & a_arrFields)
    {
        // The value goes out through >> and comes in through <<, the reverse of the standard
        // streams.
        bCMemoryStream streamOut;
        a_Value >> streamOut;
        EXPECT_FALSE(streamOut.IsWriteFailed());
        std::vector<TSU8> const arrBytes = Contents(streamOut);
        EXPECT_EQ(LittleEndian(a_arrFields), arrBytes);

        bCMemoryStream streamIn;
        streamIn.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
        streamIn.SetPosition(0, bEStreamSeekMode_Begin);
        // Kept because the read below overwrites a_Target, and the short read has to start from
        // the same differing value.
        T const targetBefore = a_Target;
        a_Target << streamIn;
        EXPECT_FALSE(streamIn.IsFailed());
        EXPECT_EQ(streamIn.GetSize(), streamIn.GetPosition());
        // Bytes are compared, not values: NaN would never equal itself, and −0 would pass for +0.
        // This needs a T made of floats without padding.
        EXPECT_EQ(0, std::memcmp(&a_Value, &a_Target, sizeof(T)));

        bCMemoryStream streamShort;
        // Dropping one byte cuts into the last float alone. The fields before it are complete, but
        // must not reach the target either: a read is all or nothing.
        streamShort.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size() - 1));
        streamShort.SetPosition(0, bEStreamSeekMode_Begin);
        T targetShort = targetBefore;
        targetShort << streamShort;
        EXPECT_TRUE(streamShort.IsFailed());
        EXPECT_EQ(0, std::memcmp(&targetBefore, &targetShort, sizeof(T)));
    }
} // namespace

TEST(MathStreamForm, QuaternionIsSixteenBytes)
{
    bCQuaternion quatIdentity;
    quatIdentity.Clear();
    // Clear sets the identity (0, 0, 0, 1), not four zeros.
    CheckStreamForm(quatIdentity, bCQuaternion(1, 2, 3, 4), {0.0f, 0.0f, 0.0f, 1.0f});
    // Twelve zero bytes, then 00 00 80 3F.
    EXPECT_EQ((std::vector<TSU8>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F}),
              LittleEndian({0.0f, 0.0f, 0.0f, 1.0f}));
    // −0 and NaN show that the bits travel untouched.
    CheckStreamForm(bCQuaternion(-0.0f, 0.5f, std::numeric_limits<TSF32>::quiet_NaN(), -2.0f), bCQuaternion(0, 0, 0, 1),
                    {-0.0f, 0.5f, std::numeric_limits<TSF32>::quiet_NaN(), -2.0f});
}

TEST(MathStreamForm, RotationFormsAreTheirFieldsInOrder)
{
    CheckStreamForm(bCEulerAngles(0.25f, -1.5f, 3.0f), bCEulerAngles(0, 0, 0), {0.25f, -1.5f, 3.0f});
    CheckStreamForm(bCAxisAngle(bCVector(0.0f, 1.0f, -2.0f), 0.75f), bCAxisAngle(bCVector(9, 9, 9), 9.0f),
                    {0.0f, 1.0f, -2.0f, 0.75f});
    CheckStreamForm(bCSphericalRotation(0.1f, 0.2f, 0.3f), bCSphericalRotation(0, 0, 0), {0.1f, 0.2f, 0.3f});
}

TEST(MathStreamForm, MatricesAreTheirElementsRowByRow)
{
    std::vector<TSF32> arrElements;
    // Sixteen different values from −7 to 11.75, each exact in single precision, so a swapped pair
    // of elements shows up.
    for (TSI32 i = 0; i < 16; ++i)
        arrElements.push_back(static_cast<TSF32>(i) * 1.25f - 7.0f);
    CheckStreamForm(bCMatrix(arrElements.data()), bCMatrix(0.5f), arrElements);
    // The 3x3 and 2x2 forms take the first nine and the first four of the same values.
    CheckStreamForm(bCMatrix3(arrElements.data()), bCMatrix3(0.5f),
                    std::vector<TSF32>(arrElements.begin(), arrElements.begin() + 9));
    CheckStreamForm(bCMatrix2(arrElements.data()), bCMatrix2(0.5f),
                    std::vector<TSF32>(arrElements.begin(), arrElements.begin() + 4));
}

TEST(MathStreamForm, ValuesFollowEachOtherInOneStream)
{
    bCMemoryStream stream;
    bCMatrix       matOut(bCMatrix::GetIdentity());
    matOut.ModifyTranslation(bCVector(1, 2, 3));
    bCQuaternion const quatOut(0.0f, 1.0f, 0.0f, 0.0f);
    matOut >> stream;
    quatOut >> stream;
    // Sixteen floats and four floats: 64 + 16 = 80 bytes, with no header or padding between them.
    EXPECT_EQ(80, stream.GetSize());
    stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCMatrix     matIn(0.0f);
    bCQuaternion quatIn(0, 0, 0, 0);
    // Nothing in the stream marks the type, so values must be read in the order they were written.
    matIn << stream;
    quatIn << stream;
    EXPECT_EQ(matOut, matIn);
    EXPECT_EQ(quatOut, quatIn);
    EXPECT_FALSE(stream.IsFailed());
    // Nothing left: the next read fails and changes nothing.
    quatIn << stream;
    EXPECT_TRUE(stream.IsFailed());
    EXPECT_EQ(quatOut, quatIn);
}
