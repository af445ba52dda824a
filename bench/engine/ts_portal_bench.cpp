// Point in room: the portal admin's room search with 1 M points against one
// room whose hull is a closed, convex 1,984-triangle sphere, against a plain
// test of every hull plane (the same planes, built once). Half the points lie
// inside the hull, half in the box around it.
//
// Occluders: the build from a closed, convex 9,940-triangle sphere (welding,
// adjacency with the (start, end, shape) hash, shapes, convexity), and the
// per-frame silhouettes of 50 such occluders of 960 triangles each against
// the facing test of their triangles alone.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bench/ts_benchscale.h"
#include "engine/components/visibility/ts_occluder_ps.h"
#include "engine/components/visibility/ts_portaladmin.h"
#include "engine/components/visibility/ts_portalroom_ps.h"

namespace
{
    // The hull test per point is the slowest loop under the sanitizers: a
    // debug tree takes a hundredth of the points.
    constexpr int ms_iPoints = 1000000 / (c_iSizeScale * c_iSizeScale);

    // A closed sphere of radius 100 around the origin: poles and rings, each
    // triangle wound so that (p1 - p0) x (p2 - p0) points out.
    eSPortalMeshData Sphere(int a_iSegments, int a_iRings, bCVector const & a_vecCentre = bCVector(0, 0, 0))
    {
        eSPortalMeshData Mesh;
        // The box starts out empty, so that the merge over all positions at the end makes it fit
        // the vertices alone, wherever a_vecCentre puts the sphere.
        Mesh.m_Box.Invalidate();
        TSF32 const fPi = 3.14159265f;
        Mesh.m_arrPositions.Add(a_vecCentre + bCVector(0, 0, 100));
        // Only the rings between the poles are laid out here, r from 1 to a_iRings - 1. With the
        // north pole at index 0, ring 1 starts at index 1; a 32 by 32 sphere has 31 rings of 32
        // vertices and 994 positions in all, the south pole last at index 993.
        for (int r = 1; r < a_iRings; ++r)
            for (int s = 0; s < a_iSegments; ++s)
            {
                TSF32 const fTheta = fPi * static_cast<TSF32>(r) / static_cast<TSF32>(a_iRings);
                TSF32 const fPhi   = 2.0f * fPi * static_cast<TSF32>(s) / static_cast<TSF32>(a_iSegments);
                Mesh.m_arrPositions.Add(a_vecCentre + bCVector(100.0f * std::sin(fTheta) * std::cos(fPhi),
                                                               100.0f * std::sin(fTheta) * std::sin(fPhi),
                                                               100.0f * std::cos(fTheta)));
            }
        Mesh.m_arrPositions.Add(a_vecCentre + bCVector(0, 0, -100));
        TSU32 const u32South = static_cast<TSU32>(Mesh.m_arrPositions.GetCount() - 1);
        // The index of vertex s on ring r. The modulo closes each ring: with 32 segments Ring(1,
        // 32) is 1, the same as Ring(1, 0), so the last segment shares the first one's vertices
        // and the hull has no seam.
        auto        Ring     = [a_iSegments](int r, int s)
        { return static_cast<TSU32>(1 + (r - 1) * a_iSegments + (s % a_iSegments)); };
        auto Add = [&Mesh](TSU32 a, TSU32 b, TSU32 c)
        {
            Mesh.m_arrIndices.Add(a);
            Mesh.m_arrIndices.Add(b);
            Mesh.m_arrIndices.Add(c);
        };
        // Each segment gives one triangle at either pole and two for each of the a_iRings - 2
        // bands between rings, so the sphere has 2 * a_iSegments * (a_iRings - 1) triangles: 2 *
        // 32 * 31 = 1,984 for the hull.
        for (int s = 0; s < a_iSegments; ++s)
        {
            Add(0, Ring(1, s), Ring(1, s + 1));
            for (int r = 1; r + 1 < a_iRings; ++r)
            {
                Add(Ring(r, s), Ring(r + 1, s), Ring(r + 1, s + 1));
                Add(Ring(r, s), Ring(r + 1, s + 1), Ring(r, s + 1));
            }
            // The neighbours come in the opposite order to those at the north pole; seen from
            // below the ring runs the other way round, and only so does the normal still point
            // out.
            Add(u32South, Ring(a_iRings - 1, s + 1), Ring(a_iRings - 1, s));
        }
        for (TSI32 i = 0; i < Mesh.m_arrPositions.GetCount(); ++i)
            Mesh.m_Box.Merge(Mesh.m_arrPositions[i]);
        // One sub-mesh takes in the whole index list, so its count can be set only after the last
        // triangle has been added.
        eSPortalMeshData::eSSubMesh Sub;
        Sub.m_u32IndexCount = static_cast<TSU32>(Mesh.m_arrIndices.GetCount());
        Mesh.m_arrSubMeshes.Add(Sub);
        return Mesh;
    }

    eSPortalMeshData const & Hull()
    {
        // Built on the first call and then shared: the room under test and the baseline's planes
        // come from the same triangles.
        static eSPortalMeshData const s_Mesh = Sphere(32, 32); // 1,984 triangles
        return s_Mesh;
    }

    // Hands out the hull whatever mesh name is asked for, so the name the room is given needs no
    // file behind it.
    TSBool ServeHull(bCString const &, eSPortalMeshData & a_Data)
    {
        a_Data = Hull();
        return TSTrue;
    }

    std::vector<bCVector> const & Points()
    {
        // The points are drawn once, from a fixed seed, so the room search and the baseline
        // classify the same points in the same order.
        static std::vector<bCVector> const s_arrPoints = []
        {
            std::vector<bCVector>                 arrPoints;
            std::mt19937                          Random(1234);
            std::uniform_real_distribution<TSF32> Coordinate(-110.0f, 110.0f);
            while (static_cast<int>(arrPoints.size()) < ms_iPoints)
            {
                bCVector const vecPoint(Coordinate(Random), Coordinate(Random), Coordinate(Random));
                // Keep the halves even: inside the sphere of radius 90, or
                // in the box around the hull beyond the radius 105.
                TSF32 const fLength = vecPoint.GetMagnitude();
                // The parity of the count says which kind is wanted next: an even count waits for
                // an outside point, an odd one for an inside point. A candidate of the wrong kind
                // is dropped without changing the count, so the two kinds strictly alternate. The
                // gap from 90 to 105 keeps points away from the flat faces, which dip slightly
                // below the radius of 100, so no result hangs on rounding.
                if (arrPoints.size() % 2 ? fLength < 90.0f : fLength > 105.0f)
                    arrPoints.push_back(vecPoint);
            }
            return arrPoints;
        }();
        return s_arrPoints;
    }

    struct SRoomSetup
    {
        eCPortalAdmin     m_Admin;
        eCPortalRoom_PS * m_pRoom;

        SRoomSetup()
        {
            // The mesh source is global. ServeHull takes its place just while the room is named
            // and read, and the former source is put back before anything else can ask for a mesh.
            eFPortalMeshSource pfnOld = g_SetPortalMeshSource(&ServeHull);
            m_pRoom                   = static_cast<eCPortalRoom_PS *>(eCPortalRoom_PS::CreateObject());
            m_pRoom->SetMeshFileName(bCString("hull"));
            m_pRoom->OnPostRead();
            g_SetPortalMeshSource(pfnOld);
            m_Admin.AddPortalRoom(m_pRoom);
        }
        // Gives up the reference from CreateObject. A destructor's body runs before the members
        // are destroyed, so m_Admin still exists at this point.
        ~SRoomSetup() { m_pRoom->ReleaseReference(); }
    };
} // namespace

static void BM_PortalAdmin_FindPortalRoom(benchmark::State & a_State)
{
    SRoomSetup                    Setup;
    std::vector<bCVector> const & arrPoints = Points();
    for (auto _ : a_State)
    {
        int iInside = 0;
        // Each hit adds one; handing the sum to DoNotOptimize keeps the compiler from dropping
        // searches whose results nobody reads.
        for (bCVector const & vecPoint : arrPoints)
            iInside += Setup.m_Admin.FindPortalRoom(vecPoint) != nullptr;
        benchmark::DoNotOptimize(iInside);
    }
    a_State.SetItemsProcessed(a_State.iterations() * ms_iPoints);
}
BENCHMARK(BM_PortalAdmin_FindPortalRoom)->Unit(benchmark::kMillisecond);

static void BM_Baseline_AllHullPlanes(benchmark::State & a_State)
{
    // The hull's planes, facing into the room as the hull tree's do.
    eSPortalMeshData const & Mesh = Hull();
    std::vector<bCPlane>     arrPlanes;
    for (TSI32 i = 0; i + 2 < Mesh.m_arrIndices.GetCount(); i += 3)
    {
        bCVector const & vecP0 = Mesh.m_arrPositions[Mesh.m_arrIndices[i]];
        bCVector const & vecP1 = Mesh.m_arrPositions[Mesh.m_arrIndices[i + 1]];
        bCVector const & vecP2 = Mesh.m_arrPositions[Mesh.m_arrIndices[i + 2]];
        // The cross product takes its factors in the reverse of the winding order, which turns the
        // outward normal round: a point inside the hull then has a distance of zero or more to
        // every plane.
        bCVector const   vecIn = (vecP2 - vecP0).GetCrossProduct(vecP1 - vecP0).GetNormalized();
        arrPlanes.push_back(bCPlane(vecIn, vecP0));
    }
    std::vector<bCVector> const & arrPoints = Points();
    for (auto _ : a_State)
    {
        int iInside = 0;
        for (bCVector const & vecPoint : arrPoints)
        {
            bool bInside = true;
            // The first plane with the point behind it settles the matter, so outside points leave
            // early, while an inside point is tested against all 1,984 planes. A point exactly on
            // a plane counts as inside.
            for (bCPlane const & Plane : arrPlanes)
                if (Plane.ClassifyPoint(vecPoint) < 0.0f)
                {
                    bInside = false;
                    break;
                }
            iInside += bInside;
        }
        benchmark::DoNotOptimize(iInside);
    }
    a_State.SetItemsProcessed(a_State.iterations() * ms_iPoints);
}
BENCHMARK(BM_Baseline_AllHullPlanes)->Unit(benchmark::kMillisecond);

static void BM_Occluder_BuildFrom10000Triangles(benchmark::State & a_State)
{
    // 9,940 triangles; a debug tree builds about a tenth (the build is
    // quadratic in a shape's size).
    static eSPortalMeshData const s_Mesh    = c_iSizeScale == 1 ? Sphere(71, 71) : Sphere(23, 23);
    eCOccluder_PS *               pOccluder = static_cast<eCOccluder_PS *>(eCOccluder_PS::CreateObject());
    for (auto _ : a_State)
    {
        // The same object is built anew in every iteration, so the check for one shape after the
        // loop looks at the result of a repeated build, not just of a first one.
        TSBool const bBuilt = pOccluder->BuildFromMesh(s_Mesh, bCMatrix::GetIdentity());
        benchmark::DoNotOptimize(bBuilt);
    }
    if (pOccluder->GetShapes().GetCount() != 1)
        a_State.SkipWithError("the sphere did not build into one shape");
    pOccluder->ReleaseReference();
    a_State.SetItemsProcessed(a_State.iterations() * s_Mesh.m_arrIndices.GetCount() / 3);
}
BENCHMARK(BM_Occluder_BuildFrom10000Triangles)->Unit(benchmark::kMillisecond);

namespace
{
    // A view with the same answers for every sphere, so that no occluder is treated differently
    // for its size or place. The camera sits at the origin and looks along z, towards the
    // occluders at z = 2000; the facing baseline uses the same camera position.
    class eCBenchView : public eIOccluderView
    {
    public:
        TSF32     CalculateAreaFactor(bCSphere const &) const override { return 1.0f; }
        TSI32     CullCamera(bCSphere const &) const override { return 1; }
        bCVector  GetCameraPosition() const override { return bCVector(0, 0, 0); }
        bCVector4 GetCameraZProjection() const override { return bCVector4(0, 0, 1, 0); }
    };

    struct SOccluders
    {
        std::vector<eCOccluder_PS *> m_arrOccluders;
        SOccluders()
        {
            // The spheres stand in a grid of 10 columns and 5 rows, 300 units apart, which leaves
            // 100 units between neighbours of radius 100. Number 23, for example, goes to x = 3 *
            // 300 - 1500 = -600 and y = 2 * 300 - 700 = -100.
            for (int i = 0; i < 50; ++i)
            {
                // 960 triangles each; a debug tree takes about a tenth.
                eSPortalMeshData const Mesh = Sphere(c_iSizeScale == 1 ? 24 : 8, c_iSizeScale == 1 ? 21 : 7,
                                                     bCVector(static_cast<TSF32>(i % 10) * 300.0f - 1500.0f,
                                                              static_cast<TSF32>(i / 10) * 300.0f - 700.0f, 2000.0f));
                eCOccluder_PS * pOccluder = static_cast<eCOccluder_PS *>(eCOccluder_PS::CreateObject());
                pOccluder->BuildFromMesh(Mesh, bCMatrix::GetIdentity());
                m_arrOccluders.push_back(pOccluder);
            }
        }
        ~SOccluders()
        {
            for (eCOccluder_PS * pOccluder : m_arrOccluders)
                pOccluder->ReleaseReference();
        }
    };
} // namespace

static void BM_Occluder_Silhouettes50(benchmark::State & a_State)
{
    SOccluders                 Occluders;
    eCBenchView const          View;
    bTValArray<eSOccluderDesc> arrDescs;
    bTValArray<TSU32>          arrIndices;
    for (auto _ : a_State)
    {
        // AddOccluder appends, so both lists are emptied for each frame; otherwise the count
        // checked after the loop would grow with the number of iterations.
        arrDescs.RemoveAll();
        arrIndices.RemoveAll();
        for (eCOccluder_PS * pOccluder : Occluders.m_arrOccluders)
            pOccluder->AddOccluder(View, arrDescs, arrIndices);
        benchmark::DoNotOptimize(arrDescs.GetCount());
    }
    if (arrDescs.GetCount() != 50)
        a_State.SkipWithError("not one polygon per occluder");
}
BENCHMARK(BM_Occluder_Silhouettes50)->Unit(benchmark::kMicrosecond);

static void BM_Baseline_FacingTestOnly50(benchmark::State & a_State)
{
    SOccluders        Occluders;
    bCVector const    vecCamera(0, 0, 0);
    std::vector<TSU8> arrFacing;
    for (auto _ : a_State)
    {
        int iFacing = 0;
        for (eCOccluder_PS * pOccluder : Occluders.m_arrOccluders)
        {
            bTValArray<eCOccluder_PS::eSTriangle> const & arrTriangles = pOccluder->GetTriangles();
            bTValArray<bCVector> const &                  arrVertices  = pOccluder->GetVertices();
            arrFacing.resize(static_cast<std::size_t>(arrTriangles.GetCount()));
            for (TSI32 t = 0; t < arrTriangles.GetCount(); ++t)
            {
                eCOccluder_PS::eSTriangle const & Triangle = arrTriangles[t];
                // A triangle faces the camera when the vector from the camera to one of its
                // vertices runs against its normal. For a vertex at (0, 0, 1900) and the normal
                // (0, 0, -1) the product is -1900, so the flag is 1; edge-on triangles, with a
                // product of 0, count as facing away.
                arrFacing[static_cast<std::size_t>(t)] =
                    (arrVertices[Triangle.m_arrVertices[0]] - vecCamera).GetDotProduct(Triangle.m_vecNormal) < 0.0f;
                iFacing += arrFacing[static_cast<std::size_t>(t)];
            }
        }
        benchmark::DoNotOptimize(iFacing);
    }
}
BENCHMARK(BM_Baseline_FacingTestOnly50)->Unit(benchmark::kMicrosecond);
