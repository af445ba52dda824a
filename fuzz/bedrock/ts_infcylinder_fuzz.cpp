// Reads ground cylinders from arbitrary bytes and runs every test on them
// with arbitrary floats (NaN, infinities, huge values included), then samples
// the noise generators at such coordinates. Nothing may crash or hang; a
// shape read without a fault writes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_infdoublecylinder.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_noise.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_sphere.h"

namespace
{
    // Compares bytes so that NaN values can match too. a_pBytes must hold at least a_u32Size
    // bytes; the callers ensure this by testing IsFailed before they call. A null buffer yields
    // false before memcmp could touch it.
    template <typename T> bool ReadsBack(T const & a_Value, std::uint8_t const * a_pBytes, TSU32 a_u32Size)
    {
        bCMemoryStream Out;
        a_Value >> Out;
        Out.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * pWritten = Out.GetBuffer(a_u32Size);
        return pWritten && std::memcmp(pWritten, a_pBytes, a_u32Size) == 0;
    }

    // The preset 0.5 is what a read that stores nothing leaves behind, so a short input still runs
    // the tests below with defined numbers.
    TSF32 NextFloat(bCMemoryStream & a_Stream)
    {
        TSF32 fValue = 0.5f;
        a_Stream.Read(fValue);
        return fValue;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    bCMemoryStream Stream;
    Stream.Write(a_pData, static_cast<TSU32>(a_Size));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);

    // Both shapes start from fixed values, because the tests further down run on them even when
    // reading failed.
    bCInfDoubleCylinder Double(bCVector(0, 0, 0), 1.0f, bCVector(4, 0, 0), 2.0f);
    Double << Stream;
    // The double cylinder takes bytes 0 to 31. The failure test must come first, since an input
    // shorter than that has nothing to compare with.
    if (!Stream.IsFailed() && !ReadsBack(Double, a_pData, 32))
        std::abort();
    bCInfCylinder Single(bCVector(1, 0, 1), 1.0f);
    Single << Stream;
    // The offset of 32 holds only while the double cylinder reads exactly 32 bytes; a change to
    // its stream form moves this one as well.
    if (!Stream.IsFailed() && !ReadsBack(Single, a_pData + 32, 16))
        std::abort();

    // Nine floats follow the 48 bytes of the shapes, so 84 bytes fill everything. C++ leaves the
    // order of the three calls within one constructor open, so which float becomes which component
    // is not fixed; no check below relies on it.
    bCVector const  vecA(NextFloat(Stream), NextFloat(Stream), NextFloat(Stream));
    bCVector const  vecB(NextFloat(Stream), NextFloat(Stream), NextFloat(Stream));
    bCVector const  vecC(NextFloat(Stream), NextFloat(Stream), NextFloat(Stream));
    bCStretch const Walk(vecA, vecB);
    bCVector const  arrTriangle[3] = {vecA, vecB, vecC};
    bCPlane const   Plane(vecC.GetX(), vecC.GetY(), vecC.GetZ(), vecA.GetX());
    // The corners are passed as they come, with nothing sorting them, so the minimum may lie above
    // the maximum.
    bCBox const     Box(vecA, vecB);

    TSF32     fDistance = 0.0f;
    bCVector2 vecPoint(0.0f, 0.0f);
    TSF32     fWhere = 0.0f;
    // Runs each test with bQuick off and on. The outputs are shared between the calls and never
    // checked: what counts is that every call returns.
    for (TSBool bQuick : {TSFalse, TSTrue})
    {
        static_cast<void>(Single.Intersects(Walk, fDistance, vecPoint, bQuick, TSFalse));
        static_cast<void>(Double.Intersects(Walk, fDistance, vecPoint, bQuick, TSFalse));
        static_cast<void>(Single.Cull(vecC, bQuick));
        static_cast<void>(Double.Cull(vecC, bQuick, &fWhere));
    }
    static_cast<void>(Single.Intersects(Double));
    // Tests the shape against a copy of itself moved by an arbitrary vector, which may hold NaN or
    // infinities.
    static_cast<void>(Double.Intersects(Double.GetTranslated(vecC)));
    static_cast<void>(Double.Cull(bCSphere(vecA, vecB.GetX())));
    static_cast<void>(Single.Cull(arrTriangle) || Double.Cull(arrTriangle));
    static_cast<void>(Single.Intersects(Plane) || Double.Intersects(Plane));
    static_cast<void>(Single.Contains(Box) || Double.Contains(Box));
    static_cast<void>(Single.Separates(Box, vecC) || Double.Separates(Box, vecC));
    // Feeds the merged shape straight into the intersection, so results computed from extreme
    // values become inputs again.
    static_cast<void>(Single.GetMerged(Double.GetCylinderA()).GetIntersected(Double.GetCylinderB()));
    static_cast<void>(Double.GetMerged(Double.GetTranslated(vecA)).GetIntersected(Double));

    bCPerlinNoise const &  Perlin  = bCNoise::GetPerlinNoise();
    bCPeacheyNoise const & Peachey = bCNoise::GetPeacheyNoise();
    // The generators get the coordinates unclamped, and each call must return for NaN and infinity
    // too.
    static_cast<void>(Perlin.Noise(vecA.GetX(), vecA.GetY(), vecA.GetZ()));
    static_cast<void>(Perlin.Noise(vecB.GetX(), vecB.GetY()));
    static_cast<void>(Perlin.Noise(vecC.GetX()));
    static_cast<void>(Perlin.ImprovedNoise(vecA.GetX(), vecB.GetY(), vecC.GetZ()));
    static_cast<void>(bCNoise::GetEbertNoise().GetNoise(vecA));
    static_cast<void>(Peachey.VNoise(vecB.GetX(), vecB.GetY(), vecB.GetZ()));
    static_cast<void>(Peachey.GNoise(vecB.GetX(), vecB.GetY(), vecB.GetZ()));
    static_cast<void>(Peachey.VCNoise(vecC.GetX(), vecC.GetY(), vecC.GetZ()));
    static_cast<void>(Peachey.SCNoise(vecC.GetX(), vecC.GetY(), vecC.GetZ()));
    static_cast<void>(Perlin.GetTurbulence(vecA, 6, 0, bETurbulence_FractalAbsSum, bENoiseAmplitude_Frequency, 0.5f));
    return 0;
}
