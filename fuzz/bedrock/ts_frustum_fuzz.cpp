// Reads a frustum and a capsule from arbitrary bytes, then feeds arbitrary
// floats (NaN, infinities, huge values included) as boxes, spheres, lines and
// triangles to the frustum, box and line tests and the volumes. Nothing may
// crash; a frustum or capsule read without a fault writes back to the same
// bytes; a NaN anywhere makes the tests that promise it answer false.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_capsule.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_triangle.h"
#include "bedrock/math/ts_volume.h"

namespace
{
    // Compares raw bytes, not floats, because a NaN never equals itself and would fail a float
    // comparison even when it was kept exactly. The stream stands at its end after writing, so it
    // is set back to the start first. A null buffer counts as a failure, and just the first
    // a_u32Size bytes are compared.
    void CheckRoundTrip(bCMemoryStream & a_Written, std::uint8_t const * a_pExpected, TSU32 a_u32Size)
    {
        a_Written.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * pWritten = a_Written.GetBuffer(a_u32Size);
        if (!pWritten || std::memcmp(pWritten, a_pExpected, a_u32Size) != 0)
            std::abort();
    }

    // Infinities and huge values do not count here; only a NaN obliges a test to answer false.
    TSBool HasNaN(TSF32 const * a_pValues, TSI32 a_iCount)
    {
        for (TSI32 i = 0; i < a_iCount; ++i)
            if (std::isnan(a_pValues[i]))
                return TSTrue;
        return TSFalse;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    bCMemoryStream Stream;
    Stream.Write(a_pData, static_cast<TSU32>(a_Size));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);

    bCFrustum Frustum;
    Frustum.Clear();
    Frustum << Stream;
    if (!Stream.IsFailed())
    {
        bCMemoryStream Out;
        Frustum >> Out;
        // The frustum takes the first 96 bytes. Checking IsFailed first ensures that this many
        // input bytes exist to compare with.
        CheckRoundTrip(Out, a_pData, 96);
    }
    bCCapsule Capsule;
    Capsule << Stream;
    if (!Stream.IsFailed())
    {
        bCMemoryStream Out;
        Capsule >> Out;
        // The capsule follows the frustum directly, so its 56 bytes start at 96 and end at 152,
        // the offset where the float sets begin.
        CheckRoundTrip(Out, a_pData + 96, 56);
    }

    // The rest as sets of 15 floats: a box (6), a sphere (4) and a line (6),
    // the first nine also as a triangle.
    std::size_t const Offset = a_Size < 152 ? a_Size : 152;
    // Each step takes 64 bytes and at most 64 sets are read, which bounds the run time for large
    // inputs. An input of 216 bytes gives exactly one set (152 + 64); anything shorter gives none.
    for (std::size_t At = Offset; At + 16 * sizeof(TSF32) <= a_Size && At < Offset + 64 * 16 * sizeof(TSF32);
         At += 16 * sizeof(TSF32))
    {
        TSF32 arrValues[16];
        // Copied because a_pData + At need not be aligned for a float.
        std::memcpy(arrValues, a_pData + At, sizeof(arrValues));
        bCBox const       Box(bCVector(arrValues[0], arrValues[1], arrValues[2]),
                              bCVector(arrValues[3], arrValues[4], arrValues[5]));
        bCSphere const    Sphere(bCVector(arrValues[6], arrValues[7], arrValues[8]), arrValues[9]);
        // Takes values 0 to 8 as three packed vectors, so the triangle shares its numbers with the
        // box and the sphere's centre.
        bCTriangle const  Triangle(reinterpret_cast<bCVector const *>(arrValues));
        // The sixteenth value supplies the flags through its bits. Converting a NaN or a huge
        // float to an integer would be undefined; the bit cast is not, and the mask keeps 0 to 3.
        auto const        eFlags = static_cast<bCUnitedRay::bERayExtension>(std::bit_cast<TSU32>(arrValues[15]) & 3u);
        bCUnitedRay const Ray(bCVector(arrValues[10], arrValues[11], arrValues[12]),
                              bCVector(arrValues[13], arrValues[14], arrValues[6]), eFlags);
        TSBool const      bBoxNaN = HasNaN(arrValues, 6);
        // The third component of the ray's second vector is value 6, borrowed from the sphere, so
        // it is checked apart from values 10 to 14.
        TSBool const      bRayNaN = HasNaN(arrValues + 10, 5) || std::isnan(arrValues[6]);

        Frustum.Cull(Box);
        Frustum.Contains(Box);
        Frustum.Cull(Sphere);
        Frustum.Cull(Triangle);
        Frustum.Cull(Frustum);
        // The mask keeps the vertex index within 0 to 7 for any bit pattern.
        Frustum.GetNormalized().GetVertex(static_cast<TSI32>(std::bit_cast<TSU32>(arrValues[0]) & 7u));
        TSF32 fT = 0.0f;
        if (Ray.Intersects(Frustum, fT) && bRayNaN)
            std::abort();
        if (Ray.Intersects(Box, fT) && (bRayNaN || bBoxNaN))
            std::abort();
        if (Ray.Intersects(Sphere, fT) && (bRayNaN || HasNaN(arrValues + 6, 4)))
            std::abort();
        if (Ray.Intersects(Triangle, fT) && (bRayNaN || HasNaN(arrValues, 9)))
            std::abort();
        Ray.Intersects(bCPlane(arrValues[0], arrValues[1], arrValues[2], arrValues[3]), fT);
        Ray.IntersectsInRange(bCPlane(arrValues[0], arrValues[1], arrValues[2], arrValues[3]), fT);
        // Values 6 to 8 form the sweep vector and value 9 shifts the second box, so the check
        // covers 6 to 9 besides the box itself.
        if (Box.IntersectsSweep(bCVector(arrValues[6], arrValues[7], arrValues[8]), Box.GetTranslated(arrValues[9]),
                                fT) &&
            (bBoxNaN || HasNaN(arrValues + 6, 4)))
            std::abort();
        // Only a NaN in the box counts here; one in values 6 to 8 reaches the triangle alone and
        // is not checked.
        if (Box.Intersects(Triangle) && bBoxNaN)
            std::abort();
        Box.Intersects(Sphere);
        Box.Intersects(bCPlane(arrValues[6], arrValues[7], arrValues[8], arrValues[9]));
        Box.GetIntersection(Box.GetShrunk(arrValues[9]));
        Triangle.Intersects(Triangle.GetTranslated(bCVector(arrValues[9])));

        bTVolume<bCFrustum> const volFrustum(Frustum);
        bTVolume<bCBox> const     volBox(Box);
        volFrustum.GetCenter();
        volFrustum.Intersects(static_cast<bCVolume const &>(volBox));
        volBox.Intersects(Ray);
    }
    return 0;
}
