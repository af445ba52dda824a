#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "bedrock/math/ts_point.h"
#include "importer/readers/sce/ts_scefilereader.h"

// The placeholder meshes of a navigation scene, generated: posts and fences
// along zone outlines, cylinders for round holes, ribbons for paths, marker
// figures for the test character and the flags, a textured ground. Every
// corner's position, normal (and, for the ground, texture) index is the
// same vertex index.

namespace
{
    constexpr TSF32 g_fTwoPi = 6.28318530718f;
    constexpr TSF32 g_fPi    = 3.14159265359f;

    // Collects one mesh before it is committed. Positions and normals grow in step, and corners
    // and materials grow in step with three entries per triangle. Texture coordinates are not
    // filled by Vertex: a builder that wants them must supply one per vertex itself.
    class CMeshOut
    {
    public:
        std::vector<bCVector>  m_arrPositions;
        std::vector<bCVector>  m_arrNormals;
        std::vector<bCVector2> m_arrUVs;
        std::vector<TSI32>     m_arrCorners;
        std::vector<TSI32>     m_arrMaterials;

        // Returns the new vertex's index. Most callers ignore it and compute indices from the
        // append order instead, so an extra vertex put in the middle of a figure shifts every
        // fixed number after it.
        TSI32 Vertex(bCVector const & a_vecPosition, bCVector const & a_vecNormal)
        {
            m_arrPositions.push_back(a_vecPosition);
            m_arrNormals.push_back(a_vecNormal);
            return static_cast<TSI32>(m_arrPositions.size() - 1);
        }
        // The corner order carries the facing: throughout these meshes the cross product (B - A) x
        // (C - A) points against the outward normal. A triangle added in the opposite order would
        // face inwards. The material id is stored once per corner, not once per triangle.
        void Triangle(TSI32 a_iA, TSI32 a_iB, TSI32 a_iC, TSI32 a_iMaterial = 0)
        {
            for (TSI32 i : {a_iA, a_iB, a_iC})
            {
                m_arrCorners.push_back(i);
                m_arrMaterials.push_back(a_iMaterial);
            }
        }
        // Rows r = 0 ... R-1, columns c = 0 ... m-1: v = b + s·r + c gives
        // (v, v+s+1, v+s) and (v+1, v+s+1, v).
        void BandGrid(TSI32 a_iStride, TSI32 a_iColumns, TSI32 a_iRows, TSI32 a_iBase, TSI32 a_iMaterial = 0)
        {
            // Needs one more vertex row than a_iRows, and a stride of at least a_iColumns + 1,
            // because a closed band repeats its first column at the seam. With stride 41 and base
            // 0, row 1 and column 2 give v = 43 and the triangles (43, 85, 84) and (44, 85, 43).
            for (TSI32 r = 0; r < a_iRows; ++r)
                for (TSI32 c = 0; c < a_iColumns; ++c)
                {
                    TSI32 const v = a_iBase + a_iStride * r + c;
                    Triangle(v, v + a_iStride + 1, v + a_iStride, a_iMaterial);
                    Triangle(v + 1, v + a_iStride + 1, v, a_iMaterial);
                }
        }
        void LowerCap(TSI32 a_iCentre, TSI32 a_iFirst, TSI32 a_iCount, TSI32 a_iMaterial = 0)
        {
            // Cap rings have no repeated seam vertex, so the modulo closes the fan: with 40 ring
            // vertices starting at 247, the last triangle joins 286 back to 247.
            for (TSI32 j = 0; j < a_iCount; ++j)
                Triangle(a_iCentre, a_iFirst + j, a_iFirst + (j + 1) % a_iCount, a_iMaterial);
        }
        // Same fan as LowerCap with the two ring corners swapped, which turns it to face the other
        // way.
        void UpperCap(TSI32 a_iCentre, TSI32 a_iFirst, TSI32 a_iCount, TSI32 a_iMaterial = 0)
        {
            for (TSI32 j = 0; j < a_iCount; ++j)
                Triangle(a_iCentre, a_iFirst + (j + 1) % a_iCount, a_iFirst + j, a_iMaterial);
        }
        // A cylinder block of 40 segments and 5 bands at the vertex base
        // (the current vertex count), moved by the offset (positions only).
        void CylinderBlock(TSF32 a_fRadius, TSF32 a_fHeight, bCVector const & a_vecOffset)
        {
            // Taken before anything is appended, so blocks can be stacked in one mesh. Each block
            // adds 328 vertices: 246 for the wall (6 rows of 41), then 41 for each cap. Its wall
            // has 400 triangles and its caps 80.
            TSI32 const b = static_cast<TSI32>(m_arrPositions.size());
            for (TSI32 k = 0; k <= 5; ++k)
            {
                // Rows run from the top down to 0, which BandGrid's corner order relies on to face
                // outwards. A height of 10 gives rows at 10, 8, 6, 4, 2 and 0.
                TSF32 const fHeight = a_fHeight - a_fHeight * static_cast<TSF32>(k) / 5.0f;
                TSF32       fAngle  = 0.0f;
                for (TSI32 c = 0; c <= 40; ++c, fAngle += g_fTwoPi / 40.0f)
                    Vertex(bCVector(a_fRadius * std::sin(fAngle), fHeight, a_fRadius * std::cos(fAngle)) + a_vecOffset,
                           bCVector(std::sin(fAngle), 0.0f, std::cos(fAngle)));
            }
            // The caps get their own vertices instead of sharing the wall's rim, since their
            // normals point straight down or up while the wall's point sideways. The bottom ring
            // must come first: it occupies 246 to 286 and the top ring 287 to 327, counted from b.
            Ring(a_fRadius, 0.0f, 40, a_vecOffset, bCVector(0.0f, -1.0f, 0.0f));
            Ring(a_fRadius, a_fHeight, 40, a_vecOffset, bCVector(0.0f, 1.0f, 0.0f));
            BandGrid(41, 40, 5, b);
            LowerCap(b + 246, b + 247, 40);
            UpperCap(b + 287, b + 288, 40);
        }
        // A cap's centre and its ring of m vertices.
        void Ring(TSF32 a_fRadius, TSF32 a_fHeight, TSI32 a_iCount, bCVector const & a_vecAt,
                  bCVector const & a_vecNormal)
        {
            Vertex(bCVector(0.0f, a_fHeight, 0.0f) + a_vecAt, a_vecNormal);
            TSF32 fAngle = 0.0f;
            for (TSI32 j = 0; j < a_iCount; ++j, fAngle += g_fTwoPi / static_cast<TSF32>(a_iCount))
                Vertex(bCVector(a_fRadius * std::sin(fAngle), a_fHeight, a_fRadius * std::cos(fAngle)) + a_vecAt,
                       a_vecNormal);
        }
    };

    // Copies a finished mesh into the shared import buffers. Each buffer is allocated before it is
    // copied into, and the channel bits are added with OR, so bits already set stay set. With
    // a_bTexture the mesh must hold at least as many texture coordinates as positions, because
    // that many are read.
    void Commit(iCBaseFileReader & a_Reader, CMeshOut const & a_Mesh, bool a_bTexture)
    {
        iSImportMeshBuffers & B        = iSImportMeshBuffers::GetInstance();
        TSI32 const           iCorners = static_cast<TSI32>(a_Mesh.m_arrCorners.size());
        TSI32 const           iVerts   = static_cast<TSI32>(a_Mesh.m_arrPositions.size());
        a_Reader.BeginMesh(static_cast<TSU32>(iCorners / 3));
        a_Reader.AllocImportBuffer(iEImportBuffer_PositionIndices, static_cast<TSU32>(iCorners));
        a_Reader.AllocImportBuffer(iEImportBuffer_MaterialIds, static_cast<TSU32>(iCorners));
        a_Reader.AllocImportBuffer(iEImportBuffer_NormalIndices, static_cast<TSU32>(iCorners));
        B.m_dwChannels |= iEImportBuffer_PositionIndices | iEImportBuffer_MaterialIds | iEImportBuffer_NormalIndices;
        if (a_bTexture)
        {
            a_Reader.AllocImportBuffer(iEImportBuffer_UVIndices0, static_cast<TSU32>(iCorners));
            B.m_dwChannels |= iEImportBuffer_UVIndices0;
        }
        // Whole blocks at a time: a figure has thousands of corners.
        std::copy_n(a_Mesh.m_arrCorners.begin(), iCorners, B.m_arrPositionIndices.GetArray());
        // One corner list serves as position, normal and texture indices alike. This holds only
        // because every vertex has its own normal, so a sharp edge needs separate vertices at the
        // same place.
        std::copy_n(a_Mesh.m_arrCorners.begin(), iCorners, B.m_arrNormalIndices.GetArray());
        std::copy_n(a_Mesh.m_arrMaterials.begin(), iCorners, B.m_arrMaterialIds.GetArray());
        if (a_bTexture)
            std::copy_n(a_Mesh.m_arrCorners.begin(), iCorners, B.m_arrUVIndices[0].GetArray());
        B.m_iVertexCount = iVerts;
        a_Reader.AllocImportBuffer(iEImportBuffer_Positions, static_cast<TSU32>(iVerts));
        B.m_iNormalCount = iVerts;
        a_Reader.AllocImportBuffer(iEImportBuffer_Normals, static_cast<TSU32>(iVerts));
        B.m_dwChannels |= iEImportBuffer_Positions | iEImportBuffer_Normals;
        std::copy_n(a_Mesh.m_arrPositions.begin(), iVerts, B.m_arrPositionSets[0].GetArray());
        std::copy_n(a_Mesh.m_arrNormals.begin(), iVerts, B.m_arrNormals.GetArray());
        if (a_bTexture)
        {
            B.m_iUVCount[0]      = iVerts;
            B.m_iUVComponents[0] = 2;
            a_Reader.AllocImportBuffer(iEImportBuffer_UV0, static_cast<TSU32>(iVerts));
            B.m_dwChannels |= iEImportBuffer_UV0;
            std::copy_n(a_Mesh.m_arrUVs.begin(), iVerts, B.m_arrUVSets[0].GetArray());
        }
    }

    bCVector Normalized(bCVector a_vec)
    {
        a_vec.Normalize();
        return a_vec;
    }

    // Replaces the Y value instead of adding to it, so the point's former height is lost.
    bCVector Lifted(bCVector a_vec, TSF32 a_fY)
    {
        a_vec.SetY(a_fY);
        return a_vec;
    }
} // namespace

TSBool iCSCEFileReader::BuildCylinderMesh(TSF32 a_fRadius, TSF32 a_fHeight)
{
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // radii. The height is not checked.
    if (!(a_fRadius > 0.0f))
        return TSFalse;
    CMeshOut Mesh;
    Mesh.CylinderBlock(a_fRadius, a_fHeight, bCVector(0.0f, 0.0f, 0.0f));
    Commit(*this, Mesh, false);
    return TSTrue;
}

TSBool iCSCEFileReader::BuildTwoCircleMesh(bCVector2 const & a_vecCentreA, TSF32 a_fRadiusA, TSF32 a_fHeightA,
                                           bCVector2 const & a_vecCentreB, TSF32 a_fRadiusB, TSF32 a_fHeightB)
{
    // Refuses only when neither radius is positive; one positive radius is enough to go on.
    if (!(a_fRadiusA > 0.0f) && !(a_fRadiusB > 0.0f))
        return TSFalse;
    bCVector const K(a_vecCentreA.GetX(), 0.0f, a_vecCentreA.GetY());
    bCVector const L(a_vecCentreB.GetX(), 0.0f, a_vecCentreB.GetY());
    CMeshOut       Blocks;
    Blocks.CylinderBlock(a_fRadiusA, a_fHeightA, K);
    Blocks.CylinderBlock(a_fRadiusB, a_fHeightB, L);
    // The bridge: bottom, top and the two sides of the band between the
    // circles, a little outside the blocks.
    bCVector const N  = Normalized(bCVector::CrossProduct(K - L, bCVector(0.0f, 1.0f, 0.0f)));
    // N is horizontal and at right angles to the line between the centres, so these are the points
    // where the bridge's edges meet each circle. With K at the origin and L at (10, 0, 0), N is
    // (0, 0, -1), and KP lies at Z = -a_fRadiusA, KM at Z = +a_fRadiusA.
    bCVector const KP = K + N * a_fRadiusA, KM = K - N * a_fRadiusA;
    bCVector const LP = L + N * a_fRadiusB, LM = L - N * a_fRadiusB;
    bCVector const Down(0.0f, -1.0f, 0.0f), Up(0.0f, 1.0f, 0.0f);
    // The bridge reaches 0.01 below and above the caps; at equal heights its faces would lie in
    // the same planes as the caps and overlap them.
    TSF32 const    fLow = -0.01f, fTopA = a_fHeightA + 0.01f, fTopB = a_fHeightB + 0.01f;
    // A cross product with Up drops the Y part of the other vector, so both side normals are
    // horizontal whatever the heights. They follow the slanted edge when the radii differ: in the
    // example above, vecLeft points along (a_fRadiusA - a_fRadiusB, 0, 10).
    bCVector const vecLeft  = Normalized(bCVector::CrossProduct(Up, KM - Lifted(LM, LM.GetY() + a_fHeightB)));
    bCVector const vecRight = Normalized(bCVector::CrossProduct(Up, Lifted(LP, LP.GetY() + a_fHeightB) - KP));
    // Keeps the vertices of both blocks at 0 to 655 but drops their triangles, so that the
    // bridge's triangles can go first in the corner list. The blocks' triangles are appended again
    // afterwards with indices that are still valid.
    CMeshOut       Mesh     = Blocks;
    Mesh.m_arrCorners.clear();
    Mesh.m_arrMaterials.clear();
    Mesh.Vertex(Lifted(KP, fLow), Down);
    Mesh.Vertex(Lifted(KM, fLow), Down);
    Mesh.Vertex(Lifted(LM, fLow), Down);
    Mesh.Vertex(Lifted(LP, fLow), Down);
    Mesh.Vertex(Lifted(KP, fTopA), Up);
    Mesh.Vertex(Lifted(KM, fTopA), Up);
    Mesh.Vertex(Lifted(LM, fTopB), Up);
    Mesh.Vertex(Lifted(LP, fTopB), Up);
    Mesh.Vertex(Lifted(KM, fLow), vecLeft);
    Mesh.Vertex(Lifted(KM, fTopA), vecLeft);
    Mesh.Vertex(Lifted(LM, fTopB), vecLeft);
    Mesh.Vertex(Lifted(LM, fLow), vecLeft);
    Mesh.Vertex(Lifted(KP, fLow), vecRight);
    Mesh.Vertex(Lifted(KP, fTopA), vecRight);
    Mesh.Vertex(Lifted(LP, fTopB), vecRight);
    Mesh.Vertex(Lifted(LP, fLow), vecRight);
    // Two triangles each for bottom, top, left and right side. The numbers start at 656 = 2 x 328,
    // behind the two cylinder blocks, and follow the sixteen Vertex calls above in order.
    static TSI32 const s_arrBridge[8][3] = {{656, 657, 658}, {656, 658, 659}, {660, 662, 661}, {660, 663, 662},
                                            {664, 665, 666}, {664, 666, 667}, {668, 670, 669}, {668, 671, 670}};
    for (auto const & arrTriangle : s_arrBridge)
        Mesh.Triangle(arrTriangle[0], arrTriangle[1], arrTriangle[2]);
    Mesh.m_arrCorners.insert(Mesh.m_arrCorners.end(), Blocks.m_arrCorners.begin(), Blocks.m_arrCorners.end());
    Mesh.m_arrMaterials.insert(Mesh.m_arrMaterials.end(), Blocks.m_arrMaterials.begin(), Blocks.m_arrMaterials.end());
    Commit(*this, Mesh, false);
    return TSTrue;
}

TSBool iCSCEFileReader::BuildZoneMesh(bTValArray<bCVector> const & a_arrPoints)
{
    TSI32 const n = a_arrPoints.GetCount();
    CMeshOut    Mesh;
    // A pentagonal stake at every point.
    for (TSI32 i = 0; i < n; ++i)
    {
        bCVector const & P = a_arrPoints[i];
        // A stake takes 30 vertices: 18 for its sides (3 rows of 6), 6 for the bottom cap and 6
        // for the top cap. The cap offsets 18 and 24 below follow from this.
        TSI32 const      b = 30 * i;
        for (TSI32 k = 0; k < 3; ++k)
        {
            TSF32 const fHeight = 50.0f - static_cast<TSF32>(k) * 50.0f * 0.5f;
            TSF32       fAngle  = 0.0f;
            for (TSI32 j = 0; j <= 5; ++j, fAngle += g_fTwoPi / 5.0f)
                Mesh.Vertex(P + bCVector(std::sin(fAngle), fHeight, std::cos(fAngle)),
                            bCVector(std::sin(fAngle), 0.0f, std::cos(fAngle)));
        }
        Mesh.Ring(1.0f, 0.0f, 5, P, bCVector(0.0f, -1.0f, 0.0f));
        Mesh.Ring(1.0f, 50.0f, 5, P, bCVector(0.0f, 1.0f, 0.0f));
        Mesh.BandGrid(6, 5, 2, b);
        Mesh.LowerCap(b + 18, b + 19, 5);
        Mesh.UpperCap(b + 24, b + 25, 5);
    }
    // A wall from every point to the next, the last joined to the first.
    for (TSI32 i = 0; i < n; ++i)
    {
        bCVector const & P = a_arrPoints[i];
        // Each point gets its lower and upper wall vertex twice, one pair for each side of the
        // wall.
        Mesh.Vertex(P + bCVector(0.0f, 3.0f, 0.0f), bCVector(0.0f, 1.0f, 0.0f));
        Mesh.Vertex(P + bCVector(0.0f, 47.0f, 0.0f), bCVector(0.0f, 1.0f, 0.0f));
        Mesh.Vertex(P + bCVector(0.0f, 3.0f, 0.0f), bCVector(0.0f, 1.0f, 0.0f));
        Mesh.Vertex(P + bCVector(0.0f, 47.0f, 0.0f), bCVector(0.0f, 1.0f, 0.0f));
    }
    for (TSI32 i = 0; i < n; ++i)
    {
        // Wall vertices start behind all stakes. With four points they start at 120, and the last
        // wall (i = 3) runs from w = 132 back to v = 120. The first two triangles face one way and
        // the last two the other, so the wall shows from both sides; material 1 sets it apart from
        // the stakes' 0.
        TSI32 const w = 30 * n + 4 * i, v = 30 * n + 4 * ((i + 1) % n);
        Mesh.Triangle(w, w + 1, v, 1);
        Mesh.Triangle(w + 1, v + 1, v, 1);
        Mesh.Triangle(w + 2, v + 2, w + 3, 1);
        Mesh.Triangle(w + 3, v + 2, v + 3, 1);
    }
    Commit(*this, Mesh, false);
    return TSTrue;
}

TSBool iCSCEFileReader::BuildPathMesh(bTValArray<bCVector> const & a_arrPoints, bTValArray<TSF32> const & a_arrRadii,
                                      bTValArray<TSF32> const &)
{
    TSI32 const n = a_arrPoints.GetCount();
    // Without a vertex the ribbon has no shape (and its count no meaning).
    if (n < 1 || a_arrRadii.GetCount() < n)
        return TSFalse;
    CMeshOut       Mesh;
    bCVector const Up(0.0f, 1.0f, 0.0f);
    for (TSI32 j = 0; j < n; ++j)
    {
        // A flat disc 1.5 above each point rounds off the ribbon's ends and joints. It takes 41
        // vertices, the centre first, hence the 41 * j below.
        Mesh.Ring(a_arrRadii[j], 1.5f, 40, a_arrPoints[j], Up);
        for (TSI32 k = 0; k < 40; ++k)
            Mesh.Triangle(41 * j, 41 * j + 1 + (k + 1) % 40, 41 * j + 1 + k);
    }
    // One quad per pair of neighbouring points, so a single point gives just its disc. The quad
    // tapers from one radius to the next. With n = 2 the discs fill 0 to 81 and the quad starts at
    // 82.
    for (TSI32 j = 0; j + 1 < n; ++j)
    {
        bCVector const & P0 = a_arrPoints[j];
        bCVector const & P1 = a_arrPoints[j + 1];
        // The cross product with Up discards any height difference, so the ribbon's width stays
        // horizontal even on a slope.
        bCVector const   H  = Normalized(bCVector::CrossProduct(P0 - P1, Up));
        bCVector const   Lift(0.0f, 1.5f, 0.0f);
        TSI32 const      a = 41 * n + 4 * j;
        Mesh.Vertex(P0 + H * a_arrRadii[j] + Lift, Up);
        Mesh.Vertex(P0 - H * a_arrRadii[j] + Lift, Up);
        Mesh.Vertex(P1 - H * a_arrRadii[j + 1] + Lift, Up);
        Mesh.Vertex(P1 + H * a_arrRadii[j + 1] + Lift, Up);
        Mesh.Triangle(a, a + 2, a + 1);
        Mesh.Triangle(a, a + 3, a + 2);
    }
    Commit(*this, Mesh, false);
    return TSTrue;
}

namespace
{
    // A marker figure depends on its eight measures alone, and every scene
    // asks for the same few (the test character's, the flags'): each is
    // generated once and kept, and a scene only commits the kept figure.
    struct SMarkerFigure
    {
        std::array<TSF32, 8> m_arrMeasures;
        CMeshOut             m_Mesh;
    };
    constexpr std::size_t g_uMaxKeptMarkers = 8;

    // The lock guards the list. The figures are held by pointer so that a growing vector moves
    // only the pointers, and a figure found under the lock stays where it is after the lock is
    // released.
    struct SMarkerFigures
    {
        std::mutex                                  m_Lock;
        std::vector<std::unique_ptr<SMarkerFigure>> m_arrFigures;
    };
    SMarkerFigures & MarkerFigures()
    {
        // Created on first use, which C++ makes thread-safe, and never destroyed, so it remains
        // usable even while other static objects are being torn down at exit.
        static SMarkerFigures * s_pFigures = new SMarkerFigures;
        return *s_pFigures;
    }

    // The figure's vertices and triangles (the measures are checked first).
    void GenerateMarker(CMeshOut & Mesh, TSF32 a, TSF32 b, TSF32 c, TSF32 d, TSF32 e, TSF32 f, TSF32 g, TSF32 h);
} // namespace

TSBool iCSCEFileReader::BuildMarkerMesh(TSF32 a, TSF32 b, TSF32 c, TSF32 d, TSF32 e, TSF32 f, TSF32 g, TSF32 h)
{
    // The cone radius must be positive also because the cone's normals are divided by the slant
    // length, which could otherwise be zero. The other five measures are taken as they come.
    if (!(a > 0.0f) || !(f > 0.0f) || !(h > 0.0f))
        return TSFalse;
    std::array<TSF32, 8> const arrMeasures = {a, b, c, d, e, f, g, h};
    SMarkerFigures &           Figures     = MarkerFigures();
    SMarkerFigure const *      pFigure     = nullptr;
    {
        std::lock_guard<std::mutex> Guard(Figures.m_Lock);
        // Measures are compared bit for bit, so 0.0 and -0.0 count as different figures. A figure
        // is added only when no match was found, so at most one entry can match and the loop needs
        // no early exit.
        for (std::unique_ptr<SMarkerFigure> const & pKept : Figures.m_arrFigures)
            if (std::memcmp(pKept->m_arrMeasures.data(), arrMeasures.data(), sizeof(arrMeasures)) == 0)
                pFigure = pKept.get();
        if (!pFigure && Figures.m_arrFigures.size() < g_uMaxKeptMarkers)
        {
            auto pNew           = std::make_unique<SMarkerFigure>();
            pNew->m_arrMeasures = arrMeasures;
            // Generated while the lock is held, so two threads asking for the same new figure do
            // not both build it. It joins the list only once complete.
            GenerateMarker(pNew->m_Mesh, a, b, c, d, e, f, g, h);
            pFigure = pNew.get();
            Figures.m_arrFigures.push_back(std::move(pNew));
        }
    }
    // Kept figures are never changed or removed: committing needs no lock.
    if (pFigure)
    {
        Commit(*this, pFigure->m_Mesh, false);
        return TSTrue;
    }
    // Reached when the list is full and the measures are not in it: the figure is built afresh on
    // each such call and not kept. Nothing is evicted to make room.
    CMeshOut Mesh;
    GenerateMarker(Mesh, a, b, c, d, e, f, g, h);
    Commit(*this, Mesh, false);
    return TSTrue;
}

namespace
{
    // Expects an empty mesh, because the cone and ball use absolute vertex numbers: cone 0 to 286,
    // ball 287 to 767, pole from 768. The result has 1096 vertices and 1760 triangles.
    void GenerateMarker(CMeshOut & Mesh, TSF32 a, TSF32 b, TSF32 c, TSF32 d, TSF32 e, TSF32 f, TSF32 g, TSF32 h)
    {
        // The cone along +Z, its tip first.
        TSF32 const fSlant = std::sqrt(a * a + b * b);
        for (TSI32 k = 0; k <= 5; ++k)
        {
            TSF32 const fRadius = a * static_cast<TSF32>(k) / 5.0f;
            TSF32 const fZ      = d + b - b * static_cast<TSF32>(k) / 5.0f;
            TSF32       fAngle  = 0.0f;
            // The row k = 0 has radius 0, so its 41 vertices all sit on the tip and take the axis
            // as normal. The others get the normal of the slope: with a = 3 and b = 4 the slant is
            // 5, and at angle 0 the normal is (0.8, 0, 0.6).
            for (TSI32 j = 0; j <= 40; ++j, fAngle += g_fTwoPi / 40.0f)
                Mesh.Vertex(bCVector(fRadius * std::cos(fAngle), c + fRadius * std::sin(fAngle), fZ),
                            k == 0 ? bCVector(0.0f, 0.0f, 1.0f)
                                   : bCVector(b * std::cos(fAngle), b * std::sin(fAngle), a) * (1.0f / fSlant));
        }
        Mesh.Vertex(bCVector(0.0f, c, d), bCVector(0.0f, 0.0f, -1.0f));
        {
            TSF32 fAngle = 0.0f;
            for (TSI32 j = 0; j < 40; ++j, fAngle += g_fTwoPi / 40.0f)
                Mesh.Vertex(bCVector(a * std::cos(fAngle), c + a * std::sin(fAngle), d), bCVector(0.0f, 0.0f, -1.0f));
        }
        Mesh.BandGrid(41, 40, 5, 0);
        Mesh.LowerCap(246, 247, 40);
        // The ball on top.
        TSF32 const fCentre = e + g;
        // The pole point is repeated once for each of the 20 triangles that meet there, at 287 to
        // 306. The 21 rings between the poles then fill 307 to 747, and the lower pole's copies
        // 748 to 767.
        for (TSI32 j = 0; j < 20; ++j)
            Mesh.Vertex(bCVector(0.0f, fCentre + f, 0.0f), bCVector(0.0f, 1.0f, 0.0f));
        for (TSI32 i = 1; i <= 21; ++i)
        {
            // Steps of 1/22 of a half turn leave out both poles; i = 11 is the equator.
            TSF32 const fPolar = static_cast<TSF32>(i) * g_fPi / 22.0f;
            TSF32       fAngle = 0.0f;
            for (TSI32 j = 0; j <= 20; ++j, fAngle += g_fTwoPi / 20.0f)
            {
                bCVector const vecNormal(std::sin(fPolar) * std::sin(fAngle), std::cos(fPolar),
                                         std::sin(fPolar) * std::cos(fAngle));
                Mesh.Vertex(bCVector(0.0f, fCentre, 0.0f) + vecNormal * f, vecNormal);
            }
        }
        for (TSI32 j = 0; j < 20; ++j)
            Mesh.Vertex(bCVector(0.0f, fCentre - f, 0.0f), bCVector(0.0f, -1.0f, 0.0f));
        for (TSI32 j = 0; j < 20; ++j)
            Mesh.Triangle(287 + j, 308 + j, 307 + j);
        Mesh.BandGrid(21, 20, 20, 307);
        // 727 = 307 + 20 * 21 is the first vertex of the last ring, which these triangles join to
        // the lower pole.
        for (TSI32 j = 0; j < 20; ++j)
            Mesh.Triangle(748 + j, 727 + j, 728 + j);
        // The pole.
        Mesh.CylinderBlock(h, e, bCVector(0.0f, 0.0f, 0.0f));
    }
} // namespace

// Takes the two maxima before the two minima and accepts any values. The triangles face up as long
// as each maximum is greater than its minimum.
TSBool iCSCEFileReader::BuildGroundMesh(TSF32 a_fMaxX, TSF32 a_fMaxZ, TSF32 a_fMinX, TSF32 a_fMinZ)
{
    CMeshOut       Mesh;
    bCVector const Up(0.0f, 1.0f, 0.0f);
    Mesh.Vertex(bCVector(a_fMinX, 0.0f, a_fMinZ), Up);
    Mesh.Vertex(bCVector(a_fMinX, 0.0f, a_fMaxZ), Up);
    Mesh.Vertex(bCVector(a_fMaxX, 0.0f, a_fMaxZ), Up);
    Mesh.Vertex(bCVector(a_fMaxX, 0.0f, a_fMinZ), Up);
    Mesh.m_arrUVs = {bCVector2(0.0f, 0.0f), bCVector2(0.0f, a_fMaxZ / 75.0f),
                     bCVector2(a_fMinX / 75.0f, a_fMaxZ / 75.0f), bCVector2(a_fMinX / 75.0f, 0.0f)};
    Mesh.Triangle(0, 2, 1);
    Mesh.Triangle(0, 3, 2);
    Commit(*this, Mesh, true);
    return TSTrue;
}
