/*
 * Checks the hull tree that divides a closed triangle mesh by planes: building it, asking it about
 * points, boxes and portal volumes, classifying and splitting its polygons, and storing it. Small
 * helpers turn sets of grid cells into meshes, and trees into byte vectors and back. The stream
 * tests write or patch node records byte by byte, so a change to the record layout has to be
 * carried into their helpers and offsets as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "engine/components/visibility/ts_portalbsp.h"
#include "ts_portaltesting.h"

namespace
{
    typedef eCPortalBSP::eSPolygon SPolygon;

    struct SMesh
    {
        std::vector<bCVector> m_arrPositions;
        bTValArray<TSU32>     m_arrIndices;

        // A quad p0..p3 (counter-clockwise seen from outside) as two
        // triangles whose (p1 - p0) x (p2 - p0) points outwards.
        void AddQuad(bCVector const & a_P0, bCVector const & a_P1, bCVector const & a_P2, bCVector const & a_P3)
        {
            TSU32 const u32Base = static_cast<TSU32>(m_arrPositions.size());
            for (bCVector const & P : {a_P0, a_P1, a_P2, a_P3})
                m_arrPositions.push_back(P);
            for (TSU32 u32Index : {0u, 1u, 2u, 0u, 2u, 3u})
                m_arrIndices.Add(u32Base + u32Index);
        }

        // The tree gets a raw pointer and a count, so the positions must lie in one contiguous
        // block, while the indices go over in the engine's own array type.
        TSBool Build(eCPortalBSP & a_Bsp) const
        {
            return a_Bsp.Build(m_arrPositions.data(), static_cast<TSI32>(m_arrPositions.size()), m_arrIndices);
        }
    };

    // The cells' closed mesh as the hull tree takes it.
    SMesh CellHull(std::set<std::pair<int, int>> const & a_setCells, TSF32 a_fSize)
    {
        // The data is copied out because the object returned by g_CellMesh is a temporary.
        eSPortalMeshData const Data = g_CellMesh(a_setCells, a_fSize).m_Data;
        SMesh                  Mesh;
        for (TSI32 i = 0; i < Data.m_arrPositions.GetCount(); ++i)
            Mesh.m_arrPositions.push_back(Data.m_arrPositions[i]);
        Mesh.m_arrIndices = Data.m_arrIndices;
        return Mesh;
    }

    // A missing node counts 0, which ends the recursion: an empty tree gives 0 and a lone leaf 1.
    TSI32 CountNodes(eCPortalBSP::eSNode const * a_pNode)
    {
        return a_pNode ? 1 + CountNodes(a_pNode->m_pBack) + CountNodes(a_pNode->m_pFront) : 0;
    }

    // Fans the polygon out from corner 0 and adds the cross products as vectors before taking half
    // the length. A unit square gives two unit vectors, so 0.5 * 2 = 1. With fewer than three
    // corners the loop does not run and the area is 0.
    TSF32 Area(SPolygon const & a_Polygon)
    {
        bCVector vecSum(0, 0, 0);
        for (TSI32 i = 1; i + 1 < a_Polygon.m_iCount; ++i)
            vecSum += (a_Polygon.m_arrVertices[i] - a_Polygon.m_arrVertices[0])
                          .GetCrossProduct(a_Polygon.m_arrVertices[i + 1] - a_Polygon.m_arrVertices[0]);
        return 0.5f * vecSum.GetMagnitude();
    }

    // The plane comes from the first three corners, so they must not lie on one line, and their
    // order decides which way the polygon faces. The tests pass three to nine corners.
    SPolygon MakePolygon(std::vector<bCVector> const & a_arrCorners)
    {
        SPolygon Polygon;
        Polygon.m_Plane = bCPlane(a_arrCorners[0], a_arrCorners[1], a_arrCorners[2]);
        Polygon.m_Plane.Normalize();
        for (bCVector const & vecCorner : a_arrCorners)
            Polygon.m_arrVertices[Polygon.m_iCount++] = vecCorner;
        return Polygon;
    }

    std::vector<TSU8> Bytes(eCPortalBSP const & a_Bsp)
    {
        bCMemoryStream Stream;
        a_Bsp.Write(Stream);
        std::vector<TSU8> arrBytes(static_cast<std::size_t>(Stream.GetSize()));
        // The write left the position at the end; without the rewind the read would find nothing.
        Stream.Seek(0, bEStreamSeekMode_Begin);
        Stream.Read(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
        return arrBytes;
    }

    TSBool ReadBytes(eCPortalBSP & a_Bsp, std::vector<TSU8> const & a_arrBytes)
    {
        bCMemoryStream Stream;
        // An empty vector writes nothing, which gives the reader a stream without even the
        // presence flag.
        if (!a_arrBytes.empty())
            Stream.Write(a_arrBytes.data(), static_cast<TSU32>(a_arrBytes.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        return a_Bsp.Read(Stream);
    }

    // A stream that cannot step back.
    class CForwardStream : public bCIStream
    {
    public:
        explicit CForwardStream(std::vector<TSU8> a_arrBytes) : m_arrBytes(std::move(a_arrBytes)) {}
        using bCIStream::Read;
        // Copies what is left and marks the stream failed when that is less than asked: with 10
        // bytes left, a request for 16 returns 10 and fails. Nothing here moves the position
        // backwards.
        TSU32 Read(void * a_pDestination, TSU32 a_u32Count) override
        {
            TSU32 const u32Left = static_cast<TSU32>(m_arrBytes.size() - m_Position);
            TSU32 const u32Copy = a_u32Count < u32Left ? a_u32Count : u32Left;
            std::memcpy(a_pDestination, m_arrBytes.data() + m_Position, u32Copy);
            m_Position += u32Copy;
            if (u32Copy < a_u32Count)
                SetFailed();
            return u32Copy;
        }

    private:
        std::vector<TSU8> m_arrBytes;
        std::size_t       m_Position = 0;
    };

    // Appends the value exactly as it lies in memory, in the machine's byte order. Callers passing
    // a plain literal name the type, as in Put<TSU8>, since an int would otherwise add four bytes.
    template <typename T> void Put(std::vector<TSU8> & a_arrOut, T a_Value)
    {
        TSU8 aBytes[sizeof(T)];
        std::memcpy(aBytes, &a_Value, sizeof(T));
        a_arrOut.insert(a_arrOut.end(), aBytes, aBytes + sizeof(T));
    }

    // A leaf node of the older layout (no magic, no version, no flags) with
    // one triangle.
    std::vector<TSU8> OldLeaf()
    {
        std::vector<TSU8> arrOut;
        for (TSF32 f : {0.0f, 0.0f, 1.0f, 0.0f}) // plane
            Put(arrOut, f);
        for (TSF32 f : {5.0f, 0.0f, 0.0f, 0.0f}) // sphere: radius, centre
            Put(arrOut, f);
        Put<TSU8>(arrOut, 1);
        // One polygon follows: its plane, nine corner slots, then the number of corners in use.
        Put<TSU32>(arrOut, 1);
        for (TSF32 f : {0.0f, 0.0f, 1.0f, 0.0f})
            Put(arrOut, f);
        // All nine slots of three floats are stored even though three corners count. The z of each
        // corner is 0, which puts them in the plane z = 0, and the first corner comes out as (0,
        // 1, 0).
        for (TSI32 i = 0; i < 27; ++i)
            Put(arrOut, static_cast<TSF32>(i % 3 == 2 ? 0 : i));
        Put<TSI32>(arrOut, 3);
        Put<TSU8>(arrOut, 1); // leaf
        return arrOut;
    }
} // namespace

// The room spans 0 to 20, so its centre is (10, 10, 10).
TEST(PortalBsp, ABoxHullIsOneLeafAndHoldsItsCentreAndItsWallsButNotWhatLiesOutside)
{
    SMesh const Box = CellHull({{0, 0}}, 20.0f);
    eCPortalBSP Bsp;
    EXPECT_FALSE(Bsp.Contains(bCVector(10, 10, 10))); // empty tree
    ASSERT_TRUE(Box.Build(Bsp));
    ASSERT_NE(Bsp.GetRoot(), nullptr);
    // A convex cell: no candidate divides.
    EXPECT_TRUE(Bsp.GetRoot()->m_bLeaf);
    // Six walls of two triangles each, all kept in the single leaf.
    EXPECT_EQ(Bsp.GetRoot()->m_arrPolygons.GetCount(), 12);
    // The reversed winding makes every normal face into the room.
    for (TSI32 i = 0; i < 12; ++i)
        EXPECT_GT(Bsp.GetRoot()->m_arrPolygons[i].m_Plane.ClassifyPoint(bCVector(10, 10, 10)), 0.0f) << i;
    struct SCase
    {
        bCVector m_vecPoint;
        TSBool   m_bInside;
    };
    // Points exactly on a wall, at x = 20 and x = 0, count as inside, while half a unit beyond is
    // already outside. The tolerance for points must therefore stay below 0.5.
    SCase const aCases[] = {{bCVector(10, 10, 10), TSTrue},     {bCVector(20, 10, 10), TSTrue},
                            {bCVector(20.5f, 10, 10), TSFalse}, {bCVector(10, -0.5f, 10), TSFalse},
                            {bCVector(0, 10, 10), TSTrue},      {bCVector(500, 10, 10), TSFalse}};
    for (SCase const & Case : aCases)
        EXPECT_EQ(Bsp.Contains(Case.m_vecPoint), Case.m_bInside)
            << Case.m_vecPoint.GetX() << " " << Case.m_vecPoint.GetY() << " " << Case.m_vecPoint.GetZ();
    EXPECT_TRUE(Bsp.IntersectsSphere(bCBox(bCVector(0, 0, 0), bCVector(1, 1, 1))));
    EXPECT_FALSE(Bsp.IntersectsSphere(bCBox(bCVector(100, 100, 100), bCVector(101, 101, 101))));
    // After clearing, the same box that was hit above must miss, because there is no root left to
    // supply a sphere.
    Bsp.Clear();
    EXPECT_FALSE(Bsp.IntersectsSphere(bCBox(bCVector(0, 0, 0), bCVector(1, 1, 1))));
}

TEST(PortalBsp, AnLShapedHullSplitsAndTellsTheArmsFromTheNotch)
{
    // Three cells of size 10 leave the square from 10 to 20 in x and y empty. The two walls
    // bordering that notch have parts of the hull on both sides of their planes, so the tree has
    // to divide.
    SMesh const L = CellHull({{0, 0}, {1, 0}, {0, 1}}, 10.0f);
    eCPortalBSP Bsp;
    ASSERT_TRUE(L.Build(Bsp));
    EXPECT_FALSE(Bsp.GetRoot()->m_bLeaf);
    EXPECT_GT(CountNodes(Bsp.GetRoot()), 1);
    EXPECT_TRUE(Bsp.Contains(bCVector(5, 5, 5)));
    EXPECT_TRUE(Bsp.Contains(bCVector(15, 5, 5)));
    EXPECT_TRUE(Bsp.Contains(bCVector(5, 15, 5)));
    EXPECT_FALSE(Bsp.Contains(bCVector(15, 15, 5))); // the notch
    // The hull is only 10 high, so a point at z = 12 above an arm lies outside.
    EXPECT_FALSE(Bsp.Contains(bCVector(5, 5, 12)));
    // The root sphere holds every corner.
    EXPECT_TRUE(Bsp.GetRoot()->m_Sphere.Contains(bCVector(20, 0, 10)));
    EXPECT_TRUE(Bsp.GetRoot()->m_Sphere.Contains(bCVector(0, 20, 0)));
}

TEST(PortalBsp, CoplanarPolygonsGoBehindOnlyWhenFacingExactlyAway)
{
    // The plane z = 0 facing +z, so a corner's z is its signed distance.
    bCPlane const Plane(0, 0, 1, 0);
    struct SCase
    {
        char const *          m_pcName;
        std::vector<bCVector> m_arrCorners;
        eCPortalBSP::EClass   m_enuClass;
    };
    // Corners 0.5 or 0.9 away still count as lying on the plane, corners 2 away do not. When all
    // three lie on it, the facing decides: the swapped corner order gives the normal -z and goes
    // behind, while the upright triangle's normal is -y, at right angles to the plane's, and stays
    // in front.
    SCase const aCases[] = {
        {"same way, within the tolerance",
         {bCVector(0, 0, 0.5f), bCVector(1, 0, 0.5f), bCVector(0, 1, 0.5f)},
         eCPortalBSP::EClass_Front},
        {"facing away", {bCVector(0, 0, 0.5f), bCVector(0, 1, 0.5f), bCVector(1, 0, 0.5f)}, eCPortalBSP::EClass_Back},
        {"across, within the tolerance",
         {bCVector(0, 0, -0.9f), bCVector(1, 0, -0.9f), bCVector(0, 0, 0.9f)},
         eCPortalBSP::EClass_Front},
        {"in front", {bCVector(0, 0, 2), bCVector(1, 0, 2), bCVector(0, 1, 3)}, eCPortalBSP::EClass_Front},
        {"behind", {bCVector(0, 0, -2), bCVector(1, 0, -2), bCVector(0, 1, -3)}, eCPortalBSP::EClass_Back},
        {"spanning", {bCVector(0, 0, -2), bCVector(1, 0, -2), bCVector(0, 0, 2)}, eCPortalBSP::EClass_Spanning},
    };
    for (SCase const & Case : aCases)
        EXPECT_EQ(eCPortalBSP::Classify(MakePolygon(Case.m_arrCorners), Plane), Case.m_enuClass) << Case.m_pcName;
}

TEST(PortalBsp, SplitPartsKeepTheAreaAndAtMostNineCorners)
{
    // A regular nonagon in the plane z = 0 cut so that eight corners stay in
    // front: the front part would have ten corners.
    std::vector<bCVector> arrCorners;
    for (TSI32 i = 0; i < 9; ++i)
    {
        // Corners sit 40 degrees apart: corner 0 at x = 100, corners 1 and 8 at about x = 76.6.
        TSF32 const fAngle = 6.2831853f * static_cast<TSF32>(i) / 9.0f;
        arrCorners.push_back(bCVector(100.0f * std::cos(fAngle), 100.0f * std::sin(fAngle), 0));
    }
    SPolygon const       Nonagon = MakePolygon(arrCorners);
    // The distance is 80 - x, so corner 0 is at -20 and its neighbours at about 3.4. The cut adds
    // two points to either part: 1 + 2 = 3 corners behind and 8 + 2 = 10 in front.
    bCPlane const        Cut(-1, 0, 0, 80.0f); // front: x < 80; only corner 0 (x = 100) behind
    bTObjArray<SPolygon> arrFront, arrBack;
    eCPortalBSP::Split(Nonagon, Cut, arrFront, arrBack);
    ASSERT_EQ(arrBack.GetCount(), 1);
    EXPECT_EQ(arrBack[0].m_iCount, 3);
    ASSERT_EQ(arrFront.GetCount(), 2); // ten corners as a fan of two
    TSF32 fFront = 0.0f;
    for (TSI32 i = 0; i < arrFront.GetCount(); ++i)
    {
        EXPECT_LE(arrFront[i].m_iCount, eCPortalBSP::ms_iMaxVertices);
        EXPECT_GE(arrFront[i].m_iCount, 3);
        // The parts are summed to show that the fan neither overlaps nor leaves a gap. The whole
        // nonagon measures about 28925, so the margin of 1 below covers rounding alone.
        fFront += Area(arrFront[i]);
    }
    EXPECT_NEAR(fFront + Area(arrBack[0]), Area(Nonagon), 1.0f);
}

TEST(PortalBsp, DegenerateAndOutOfRangeTrianglesAreSkipped)
{
    // The first three positions lie on one line and the fourth repeats the first.
    std::vector<bCVector> arrPositions = {bCVector(0, 0, 0), bCVector(1, 1, 1), bCVector(2, 2, 2), bCVector(0, 0, 0)};
    bTValArray<TSU32>     arrIndices;
    // Read in threes: 0 1 2 has no area, 0 3 1 uses the same point twice, 0 1 7 points past the
    // four positions, and the last index has no partners.
    for (TSU32 u32Index : {0u, 1u, 2u, 0u, 3u, 1u, 0u, 1u, 7u, 2u})
        arrIndices.Add(u32Index);
    eCPortalBSP Bsp;
    // Skipping every triangle is not a failure: the build succeeds and leaves a root without
    // polygons, which then contains no point.
    ASSERT_TRUE(Bsp.Build(arrPositions.data(), 4, arrIndices));
    ASSERT_NE(Bsp.GetRoot(), nullptr);
    EXPECT_EQ(Bsp.GetRoot()->m_arrPolygons.GetCount(), 0);
    EXPECT_FALSE(Bsp.Contains(bCVector(0, 0, 0)));
}

TEST(PortalBsp, APortalVolumeCutsTheRectangleOfTheWallItFaces)
{
    SMesh const               Box = CellHull({{0, 0}}, 20.0f);
    eCPortalBSP               Bsp;
    eCPortalBSP::eSPortalRect Rect;
    // Planes 0/1 z, 2/3 x, 4/5 y: the wall x = 20 (normal -x) faces plane 3.
    bCFrustum const Volume(bCBox(bCVector(18, 7, 6), bCVector(22, 13, 14)));
    EXPECT_FALSE(Bsp.ComputePortalRect(Volume, Rect)); // empty tree
    ASSERT_TRUE(Box.Build(Bsp));
    EXPECT_TRUE(Bsp.Intersects(Volume));
    ASSERT_TRUE(Bsp.ComputePortalRect(Volume, Rect));
    // The normal is the wall's own and points into the room.
    EXPECT_NEAR(Rect.m_vecNormal.GetX(), -1.0f, 1e-5f);
    // Plane 3's cycle is 0, 5, 1, 4: corners on (0, 5), (5, 1), (1, 4), (4, 0).
    bCVector const aExpected[4] = {bCVector(20, 13, 6), bCVector(20, 13, 14), bCVector(20, 7, 14), bCVector(20, 7, 6)};
    // The order of the corners matters as well as their place. Corner 0, for instance, lies on
    // planes 0 and 5, which are z = 6 and y = 13, and x = 20 comes from the wall.
    for (TSI32 k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(Rect.m_arrCorners[k].GetX(), aExpected[k].GetX(), 1e-3f) << k;
        EXPECT_NEAR(Rect.m_arrCorners[k].GetY(), aExpected[k].GetY(), 1e-3f) << k;
        EXPECT_NEAR(Rect.m_arrCorners[k].GetZ(), aExpected[k].GetZ(), 1e-3f) << k;
    }

    // A volume turned so that each of its faces meets the wall at more than
    // 45 degrees (every face normal at 1/sqrt(3) to the wall's).
    TSF32 const    fA = 1.0f / std::sqrt(3.0f), fB = 1.0f / std::sqrt(2.0f), fC = 1.0f / std::sqrt(6.0f);
    // Three unit vectors at right angles to one another, each with x = 0.577. That is below 0.707,
    // the cosine of 45 degrees, so no face is close enough to the wall's direction.
    bCVector const aAxes[3] = {bCVector(fA, fB, fC), bCVector(fA, -fB, fC), bCVector(fA, 0, -2.0f * fC)};
    bCVector const vecCentre(20, 10, 10);
    bCFrustum      Turned;
    for (TSI32 i = 0; i < 3; ++i)
    {
        // Moves the planes to the centre: at that point both planes of a pair give 3, so the
        // volume is a cube of side 6 whose normals point inwards.
        TSF32 const fAlong = aAxes[i].GetDotProduct(vecCentre);
        Turned.SetClippingPlane(2 * i, bCPlane(aAxes[i].GetX(), aAxes[i].GetY(), aAxes[i].GetZ(), 3.0f - fAlong));
        Turned.SetClippingPlane(2 * i + 1,
                                bCPlane(-aAxes[i].GetX(), -aAxes[i].GetY(), -aAxes[i].GetZ(), 3.0f + fAlong));
    }
    // The volume does reach the hull, so the refusal that follows comes from the angle and not
    // from a miss.
    EXPECT_TRUE(Bsp.Intersects(Turned));
    EXPECT_FALSE(Bsp.ComputePortalRect(Turned, Rect));

    // A volume away from the hull collects nothing.
    bTObjArray<SPolygon> arrParts;
    Bsp.CollectPolygons(bCFrustum(bCBox(bCVector(50, 50, 50), bCVector(60, 60, 60))), arrParts);
    EXPECT_EQ(arrParts.GetCount(), 0);
}

TEST(PortalBsp, TheStreamReadsBackToTheSameTreeAndTheOlderLayoutIsRead)
{
    SMesh const L = CellHull({{0, 0}, {1, 0}, {0, 1}}, 10.0f);
    eCPortalBSP Bsp;
    ASSERT_TRUE(L.Build(Bsp));
    std::vector<TSU8> const arrBytes = Bytes(Bsp);
    // Presence flag, then the root's magic "BSPN" and version 1.
    ASSERT_GT(arrBytes.size(), 7u);
    EXPECT_EQ(arrBytes[0], 1);
    EXPECT_EQ(std::vector<TSU8>(arrBytes.begin() + 1, arrBytes.begin() + 7),
              (std::vector<TSU8>{'B', 'S', 'P', 'N', 1, 0}));
    eCPortalBSP Copy;
    ASSERT_TRUE(ReadBytes(Copy, arrBytes));
    // Writing the copy again must give the same bytes, which compares the stored trees without
    // walking the nodes.
    EXPECT_EQ(Bytes(Copy), arrBytes);
    EXPECT_EQ(CountNodes(Copy.GetRoot()), CountNodes(Bsp.GetRoot()));
    EXPECT_FALSE(Copy.Contains(bCVector(15, 15, 5)));
    EXPECT_TRUE(Copy.Contains(bCVector(15, 5, 5)));

    // An empty tree is one byte.
    eCPortalBSP Empty;
    EXPECT_EQ(Bytes(Empty), (std::vector<TSU8>{0}));
    // Copy still holds the L-shaped tree here. Reading a zero presence flag is a success that
    // replaces it with an empty tree.
    ASSERT_TRUE(ReadBytes(Copy, {0}));
    EXPECT_EQ(Copy.GetRoot(), nullptr);

    // The older layout: no magic, the reader steps back over the plane.
    std::vector<TSU8>       arrOld  = {1};
    std::vector<TSU8> const arrLeaf = OldLeaf();
    arrOld.insert(arrOld.end(), arrLeaf.begin(), arrLeaf.end());
    // The record starts with the plane's first float, 0.0, where the newer layout has its magic.
    // Those bytes do not match, so the reader takes them as the plane after all.
    ASSERT_TRUE(ReadBytes(Copy, arrOld));
    ASSERT_NE(Copy.GetRoot(), nullptr);
    EXPECT_TRUE(Copy.GetRoot()->m_bLeaf);
    ASSERT_EQ(Copy.GetRoot()->m_arrPolygons.GetCount(), 1);
    EXPECT_EQ(Copy.GetRoot()->m_arrPolygons[0].m_iCount, 3);
    EXPECT_EQ(Copy.GetRoot()->m_Sphere.GetRadius(), 5.0f);
    // ... which needs a stream that can step back.
    CForwardStream Forward(arrOld);
    // The bytes are the ones just read successfully; the stream type alone makes the difference.
    // The failure also drops the tree Copy held before.
    EXPECT_FALSE(Copy.Read(Forward));
    EXPECT_EQ(Copy.GetRoot(), nullptr);
}

TEST(PortalBsp, DamagedStreamsFailTheReadAndLeaveTheTreeEmpty)
{
    SMesh const Box = CellHull({{0, 0}}, 20.0f);
    eCPortalBSP Bsp;
    ASSERT_TRUE(Box.Build(Bsp));
    std::vector<TSU8> const arrGood = Bytes(Bsp);
    // Offsets in the root record: magic 1, version 5, plane 7, sphere 23,
    // format 39, count 40, first polygon 44, its corner count 44 + 124.
    auto With = [&arrGood](std::size_t a_Offset, std::vector<TSU8> const & a_arrPatch)
    {
        // Works on a fresh copy, so one case's damage does not reach the next. The offsets add up
        // the field sizes: flag 1, magic 4, version 2, plane 16, sphere 16, format 1, count 4. A
        // polygon has its plane of 16 and nine corners of 12 bytes, 124 in all, before its corner
        // count.
        std::vector<TSU8> arrOut = arrGood;
        std::memcpy(arrOut.data() + a_Offset, a_arrPatch.data(), a_arrPatch.size());
        return arrOut;
    };
    // The tree's deepest chain: every node has a back child, 300 levels.
    std::vector<TSU8> arrDeep = {1};
    for (TSI32 i = 0; i < 300; ++i)
    {
        Put<TSU32>(arrDeep, eCPortalBSP::ms_u32NodeMagic);
        Put<TSU16>(arrDeep, 1);
        // Eight floats fill the plane and the sphere.
        for (TSI32 k = 0; k < 8; ++k)
            Put<TSF32>(arrDeep, 0.0f);
        Put<TSU8>(arrDeep, 1);
        // No polygons, so the leaf flag comes directly after the count.
        Put<TSU32>(arrDeep, 0);
        Put<TSU8>(arrDeep, 0); // not a leaf
        Put<TSU8>(arrDeep, 1); // back follows
    }
    struct SCase
    {
        char const *      m_pcName;
        std::vector<TSU8> m_arrBytes;
    };
    // Byte 60 falls inside the first polygon. Ten corners is one more than the slots hold, four
    // 0xFF bytes read as -1, and 00 CA 9A 3B is 1000000000 with the lowest byte first. The stream
    // holds far fewer polygons than that, so the read has to fail.
    SCase const aCases[] = {
        {"cut in the root", std::vector<TSU8>(arrGood.begin(), arrGood.begin() + 60)},
        {"cut before the end", std::vector<TSU8>(arrGood.begin(), arrGood.end() - 1)},
        {"ten corners", With(44 + 124, {10, 0, 0, 0})},
        {"negative corners", With(44 + 124, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"a billion polygons", With(40, {0x00, 0xCA, 0x9A, 0x3B})},
        {"unknown version", With(5, {2, 0})},
        {"too deep", arrDeep},
        {"nothing", {}},
    };
    for (SCase const & Case : aCases)
    {
        eCPortalBSP Target;
        // A good tree is loaded before the damaged bytes, so a null root afterwards shows that the
        // failed read removed the old contents as well as its own partial nodes.
        ASSERT_TRUE(ReadBytes(Target, arrGood));
        EXPECT_FALSE(ReadBytes(Target, Case.m_arrBytes)) << Case.m_pcName;
        EXPECT_EQ(Target.GetRoot(), nullptr) << Case.m_pcName;
    }
}
