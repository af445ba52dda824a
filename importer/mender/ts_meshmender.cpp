/*
 * Computes tangents, binormals and, on request, normals for a mesh, and splits a vertex where the
 * faces around it differ too much to share one vector. Mend first makes a Triangle per face with
 * its own vectors and files the faces by exact corner position. At each position Process then
 * groups faces that are joined by edges and similar in direction, and gives each group its
 * averaged vector, copying vertices that an earlier group has already taken. Until the end only
 * the triangles hold the current indices, so they are written back after the last position, and a
 * final pass over the vertices adjusts tangents and binormals to the normal. The mapping grows by
 * one entry with each copied vertex and leads back to the input vertex.
 */
#include "importer/mender/ts_meshmender.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // A zero vector comes back as zero, not as NaN; CanSmoothVectors and the repair in
    // OrthogonalizeTangentsAndBinormals build on that.
    D3DXVECTOR3 Normalized(D3DXVECTOR3 const & a_vec)
    {
        D3DXVECTOR3 vecOut;
        D3DXVec3Normalize(&vecOut, &a_vec);
        return vecOut;
    }

    D3DXVECTOR3 Cross(D3DXVECTOR3 const & a_vecA, D3DXVECTOR3 const & a_vecB)
    {
        D3DXVECTOR3 vecOut;
        D3DXVec3Cross(&vecOut, &a_vecA, &a_vecB);
        return vecOut;
    }

    float Dot(D3DXVECTOR3 const & a_vecA, D3DXVECTOR3 const & a_vecB)
    {
        return D3DXVec3Dot(&a_vecA, &a_vecB);
    }

    float Length(D3DXVECTOR3 const & a_vec)
    {
        return std::sqrt(Dot(a_vec, a_vec));
    }

    // Compares directions only, so face area has no influence here. The limit is a cosine: 0.5
    // joins vectors up to 60 degrees apart. Two zero vectors, as from two degenerate faces, count
    // as alike; a single zero vector gives a dot product of 0 and joins only when the limit is 0
    // or less.
    bool CanSmoothVectors(D3DXVECTOR3 const & a_vecLeft, D3DXVECTOR3 const & a_vecRight, float a_fMinCos)
    {
        D3DXVECTOR3 const vecLeft  = Normalized(a_vecLeft);
        D3DXVECTOR3 const vecRight = Normalized(a_vecRight);
        D3DXVECTOR3 const vecZero(0.0f, 0.0f, 0.0f);
        if (vecLeft == vecZero && vecRight == vecZero)
            return true;
        return Dot(vecLeft, vecRight) >= a_fMinCos;
    }

    // -1, 0 or 1 for a total order of floats: numbers as numbers (0.0 and
    // -0.0 as one), NaNs after them by their bits.
    int CompareExact(float a_fLeft, float a_fRight)
    {
        if (a_fLeft < a_fRight)
            return -1;
        if (a_fLeft > a_fRight)
            return 1;
        // Past this test at least one of the two is a NaN, since every other pair has been
        // ordered.
        if (a_fLeft == a_fRight)
            return 0;
        bool const bLeftNaN = std::isnan(a_fLeft), bRightNaN = std::isnan(a_fRight);
        if (bLeftNaN != bRightNaN)
            return bLeftNaN ? 1 : -1;
        // Both are NaNs: their bits decide, because a map key needs a consistent order and NaN
        // comparisons alone would give none.
        std::uint32_t uLeft, uRight;
        std::memcpy(&uLeft, &a_fLeft, sizeof(uLeft));
        std::memcpy(&uRight, &a_fRight, sizeof(uRight));
        return uLeft < uRight ? -1 : uLeft > uRight ? 1 : 0;
    }

    // Agrees with PositionLess on ordinary numbers, 0.0 and -0.0 included, but a position with a
    // NaN is not even the same as itself. Process therefore writes nothing to such a vertex.
    bool SamePosition(D3DXVECTOR3 const & a_vecA, D3DXVECTOR3 const & a_vecB)
    {
        return a_vecA.x == a_vecB.x && a_vecA.y == a_vecB.y && a_vecA.z == a_vecB.z;
    }
} // namespace

// Orders positions by x, then y, then z, with no tolerance: vertices that differ in the last bit
// of one coordinate land under different keys and are never smoothed together.
bool eCMeshMender::PositionLess::operator()(D3DXVECTOR3 const & a_Left, D3DXVECTOR3 const & a_Right) const
{
    if (int const i = CompareExact(a_Left.x, a_Right.x))
        return i < 0;
    if (int const i = CompareExact(a_Left.y, a_Right.y))
        return i < 0;
    return CompareExact(a_Left.z, a_Right.z) < 0;
}

bool eCMeshMender::CanSmoothNormalsChecker::CanSmooth(Triangle const & a_Left, Triangle const & a_Right,
                                                      float a_fMinCos) const
{
    return CanSmoothVectors(a_Left.m_vecNormal, a_Right.m_vecNormal, a_fMinCos);
}

bool eCMeshMender::CanSmoothTangentsChecker::CanSmooth(Triangle const & a_Left, Triangle const & a_Right,
                                                       float a_fMinCos) const
{
    return CanSmoothVectors(a_Left.m_vecTangent, a_Right.m_vecTangent, a_fMinCos);
}

bool eCMeshMender::CanSmoothBinormalsChecker::CanSmooth(Triangle const & a_Left, Triangle const & a_Right,
                                                        float a_fMinCos) const
{
    return CanSmoothVectors(a_Left.m_vecBinormal, a_Right.m_vecBinormal, a_fMinCos);
}

eCMeshMender::eCMeshMender() = default;

eCMeshMender::~eCMeshMender() = default;

// The order of steps matters: the wrapping fix changes texture coordinates and indices, so it must
// come before the face vectors are computed from them, and the indices can be written back only
// when no more splits will follow. Without CALCULATE_NORMALS the vertices' own normals are kept
// and the last step uses them as they are, so they should arrive with unit length.
bool eCMeshMender::Mend(std::vector<Vertex> & a_arrVertices, std::vector<std::uint32_t> & a_arrIndices,
                        std::vector<std::uint32_t> & a_arrMappingNewToOld, float a_fMinNormalsCreaseCos,
                        float a_fMinTangentsCreaseCos, float a_fMinBinormalsCreaseCos, float a_fWeightNormalsByArea,
                        NormalCalcOption a_enuComputeNormals, ExistingSplitOption a_enuRespectExistingSplits,
                        CylindricalFixOption a_enuFixCylindricalWrapping)
{
    // All indices are checked before anything is changed, so a false answer leaves the caller's
    // arrays as they were. The steps below index the vertices without further checks.
    for (std::uint32_t uIndex : a_arrIndices)
        if (uIndex >= a_arrVertices.size())
            return false;
    m_fMinNormalsCreaseCos   = a_fMinNormalsCreaseCos;
    m_fMinTangentsCreaseCos  = a_fMinTangentsCreaseCos;
    m_fMinBinormalsCreaseCos = a_fMinBinormalsCreaseCos;
    m_fWeightNormalsByArea   = a_fWeightNormalsByArea;
    m_eExistingSplits        = a_enuRespectExistingSplits;
    m_arrTriangles.clear();
    m_mapPositionTriangles.clear();
    m_iInputVertexCount = static_cast<std::uint32_t>(a_arrVertices.size());
    // Input vertices map to themselves. Entries are appended and later looked up by vertex number,
    // so the mapping has to arrive empty.
    for (std::uint32_t i = 0; i < m_iInputVertexCount; ++i)
        a_arrMappingNewToOld.push_back(i);
    if (a_enuFixCylindricalWrapping == FIX_CYLINDRICAL)
        FixCylindricalWrapping(a_arrVertices, a_arrIndices, a_arrMappingNewToOld);
    SetUpData(a_arrVertices, a_arrIndices, a_enuComputeNormals);
    // The position passed on is the map's key, not a reference into the vertex array, and so stays
    // valid when copies make that array reallocate. The map itself is not changed during this
    // loop, which keeps the lists' addresses stable for m_pIndexedList.
    for (auto const & [vecPosition, arrList] : m_mapPositionTriangles)
    {
        if (a_enuComputeNormals == CALCULATE_NORMALS)
            ProcessNormals(arrList, a_arrVertices, a_arrMappingNewToOld, vecPosition);
        // Tangents run on the triangles as the normals step left them. Copies made there carry
        // their new normal along, so a further split here keeps it.
        ProcessTangents(arrList, a_arrVertices, a_arrMappingNewToOld, vecPosition);
        ProcessBinormals(arrList, a_arrVertices, a_arrMappingNewToOld, vecPosition);
    }
    UpdateTheIndicesWithFinalIndices(a_arrIndices);
    OrthogonalizeTangentsAndBinormals(a_arrVertices);
    return true;
}

void eCMeshMender::SetUpData(std::vector<Vertex> & a_arrVertices, std::vector<std::uint32_t> const & a_arrIndices,
                             NormalCalcOption a_enuComputeNormals)
{
    // One or two indices left over after the last full triangle are ignored here and stay
    // unchanged in the caller's array.
    for (size_t i = 0; i + 2 < a_arrIndices.size(); i += 3)
    {
        Triangle Face;
        Face.m_aiIndices[0] = a_arrIndices[i];
        Face.m_aiIndices[1] = a_arrIndices[i + 1];
        Face.m_aiIndices[2] = a_arrIndices[i + 2];
        // The ID is the triangle's place in m_arrTriangles; position lists and groups store it and
        // index with it, so the array must not be reordered afterwards.
        Face.m_iID          = static_cast<std::uint32_t>(m_arrTriangles.size());
        SetUpFaceVectors(Face, a_arrVertices, a_enuComputeNormals);
        m_arrTriangles.push_back(Face);
    }
    // A triangle is listed once per corner, so one with two corners at the same position appears
    // twice in that list; the handled flag lets Process start from it only once.
    for (Triangle const & Face : m_arrTriangles)
        for (std::uint32_t uIndex : Face.m_aiIndices)
            m_mapPositionTriangles[a_arrVertices[uIndex].m_vecPosition].push_back(Face.m_iID);
}

void eCMeshMender::SetUpFaceVectors(Triangle & a_Triangle, std::vector<Vertex> const & a_arrVertices,
                                    NormalCalcOption a_enuComputeNormals)
{
    Vertex const & V0 = a_arrVertices[a_Triangle.m_aiIndices[0]];
    Vertex const & V1 = a_arrVertices[a_Triangle.m_aiIndices[1]];
    Vertex const & V2 = a_arrVertices[a_Triangle.m_aiIndices[2]];
    if (a_enuComputeNormals == CALCULATE_NORMALS)
    {
        // The length of the cross product is twice the triangle's area, which is what makes larger
        // faces weigh more in a group's sum.
        D3DXVECTOR3 vecNormal = Cross(V1.m_vecPosition - V0.m_vecPosition, V2.m_vecPosition - V0.m_vecPosition);
        // Blends between the unit normal (weight 0) and the area-scaled one (weight 1). With a
        // cross product of length 4 and a weight of 0.25 the result has length 0.75 * 1 + 0.25 * 4
        // = 1.75. From 1 upwards the raw cross product is used.
        if (m_fWeightNormalsByArea < 1.0f)
            vecNormal = Normalized(vecNormal) * (1.0f - m_fWeightNormalsByArea) + vecNormal * m_fWeightNormalsByArea;
        a_Triangle.m_vecNormal = vecNormal;
    }
    GetGradients(V0, V1, V2, a_Triangle.m_vecTangent, a_Triangle.m_vecBinormal);
}

// Solves E1 = dU1 * T + dV1 * B and E2 = dU2 * T + dV2 * B for T and B, the directions in which U
// and V grow. With dU1 = 0.5, dV1 = 0, dU2 = 0 and dV2 = 0.5 the determinant is 0.25 and the
// factor 4, so T = E1 * 0.5 * 4 = 2 * E1 and likewise B = 2 * E2.
void eCMeshMender::GetGradients(Vertex const & a_V0, Vertex const & a_V1, Vertex const & a_V2,
                                D3DXVECTOR3 & a_vecTangent, D3DXVECTOR3 & a_vecBinormal) const
{
    D3DXVECTOR3 const vecE1 = a_V1.m_vecPosition - a_V0.m_vecPosition;
    D3DXVECTOR3 const vecE2 = a_V2.m_vecPosition - a_V0.m_vecPosition;
    float const       fDU1  = a_V1.m_fU - a_V0.m_fU;
    float const       fDU2  = a_V2.m_fU - a_V0.m_fU;
    float const       fDV1  = a_V1.m_fV - a_V0.m_fV;
    float const       fDV2  = a_V2.m_fV - a_V0.m_fV;
    float const       fD    = fDV2 * fDU1 - fDU2 * fDV1;
    // A determinant near zero means the triangle covers almost no texture area; the factor 1
    // avoids a division that would give huge or infinite vectors.
    float const       fF    = std::fabs(fD) <= 0.0001f ? 1.0f : 1.0f / fD;
    a_vecTangent            = (vecE1 * fDV2 - vecE2 * fDV1) * fF;
    a_vecBinormal           = (vecE2 * fDU1 - vecE1 * fDU2) * fF;
}

// The edge has no direction: (3, 7) matches a triangle side running from 7 to 3.
bool eCMeshMender::TriHasEdge(std::uint32_t a_uA, std::uint32_t a_uB, std::uint32_t a_uT0, std::uint32_t a_uT1,
                              std::uint32_t a_uT2) const
{
    auto const Is = [&](std::uint32_t a_uX, std::uint32_t a_uY)
    { return (a_uA == a_uX && a_uB == a_uY) || (a_uA == a_uY && a_uB == a_uX); };
    return Is(a_uT0, a_uT1) || Is(a_uT1, a_uT2) || Is(a_uT2, a_uT0);
}

bool eCMeshMender::TriHasEdge(D3DXVECTOR3 const & a_vecA, D3DXVECTOR3 const & a_vecB, D3DXVECTOR3 const & a_vecT0,
                              D3DXVECTOR3 const & a_vecT1, D3DXVECTOR3 const & a_vecT2) const
{
    auto const Is = [&](D3DXVECTOR3 const & a_vecX, D3DXVECTOR3 const & a_vecY)
    {
        return (SamePosition(a_vecA, a_vecX) && SamePosition(a_vecB, a_vecY)) ||
               (SamePosition(a_vecA, a_vecY) && SamePosition(a_vecB, a_vecX));
    };
    return Is(a_vecT0, a_vecT1) || Is(a_vecT1, a_vecT2) || Is(a_vecT2, a_vecT0);
}

// Compares the triangles' current indices, so splits made by earlier steps and positions separate
// faces just as those of the input do.
bool eCMeshMender::SharesEdgeRespectSplits(Triangle const * a_pLeft, Triangle const * a_pRight) const
{
    std::uint32_t const * l = a_pLeft->m_aiIndices;
    std::uint32_t const * r = a_pRight->m_aiIndices;
    return TriHasEdge(l[0], l[1], r[0], r[1], r[2]) || TriHasEdge(l[1], l[2], r[0], r[1], r[2]) ||
           TriHasEdge(l[2], l[0], r[0], r[1], r[2]);
}

// Decides what counts as connected: the same vertex indices when splits are respected, otherwise
// equal end positions, which lets smoothing cross a seam of duplicated vertices. MakeEdgeKey has
// to follow the same rule, or short and long lists would be grouped differently.
bool eCMeshMender::SharesEdge(Triangle const * a_pLeft, Triangle const * a_pRight,
                              std::vector<Vertex> const & a_arrVertices) const
{
    if (m_eExistingSplits == RESPECT_SPLITS)
        return SharesEdgeRespectSplits(a_pLeft, a_pRight);
    D3DXVECTOR3 const & l0 = a_arrVertices[a_pLeft->m_aiIndices[0]].m_vecPosition;
    D3DXVECTOR3 const & l1 = a_arrVertices[a_pLeft->m_aiIndices[1]].m_vecPosition;
    D3DXVECTOR3 const & l2 = a_arrVertices[a_pLeft->m_aiIndices[2]].m_vecPosition;
    D3DXVECTOR3 const & r0 = a_arrVertices[a_pRight->m_aiIndices[0]].m_vecPosition;
    D3DXVECTOR3 const & r1 = a_arrVertices[a_pRight->m_aiIndices[1]].m_vecPosition;
    D3DXVECTOR3 const & r2 = a_arrVertices[a_pRight->m_aiIndices[2]].m_vecPosition;
    return TriHasEdge(l0, l1, r0, r1, r2) || TriHasEdge(l1, l2, r0, r1, r2) || TriHasEdge(l2, l0, r0, r1, r2);
}

bool eCMeshMender::EdgeKey::operator==(EdgeKey const & a_Other) const
{
    return std::memcmp(m_aWords, a_Other.m_aWords, sizeof(m_aWords)) == 0;
}

namespace
{
    // Compares the words as plain unsigned numbers. For positions this is not the numeric order of
    // the floats, which does no harm: the index needs only some fixed order that puts equal keys
    // side by side.
    bool EdgeKeyLess(std::uint32_t const * a_pLeft, std::uint32_t const * a_pRight)
    {
        for (int i = 0; i < 6; ++i)
            if (a_pLeft[i] != a_pRight[i])
                return a_pLeft[i] < a_pRight[i];
        return false;
    }
} // namespace

// The unordered edge as a key: by vertex index when splits are respected,
// else by the two positions (exact: -0 as 0; an edge with a NaN coordinate
// equals nothing, not even itself, and has no key).
bool eCMeshMender::MakeEdgeKey(std::uint32_t a_uA, std::uint32_t a_uB, std::vector<Vertex> const & a_arrVertices,
                               EdgeKey & a_Key) const
{
    // The index form fills two words only, while comparisons cover all six; resetting the key
    // keeps the other words equal in every key.
    a_Key = EdgeKey();
    if (m_eExistingSplits == RESPECT_SPLITS)
    {
        a_Key.m_aWords[0] = std::min(a_uA, a_uB);
        a_Key.m_aWords[1] = std::max(a_uA, a_uB);
        return true;
    }
    std::uint32_t arrEnds[2][3];
    for (int e = 0; e < 2; ++e)
    {
        D3DXVECTOR3 const & vec = a_arrVertices[e == 0 ? a_uA : a_uB].m_vecPosition;
        for (int c = 0; c < 3; ++c)
        {
            float fValue = c == 0 ? vec.x : c == 1 ? vec.y : vec.z;
            if (std::isnan(fValue))
                return false;
            // Turns -0.0 into 0.0. The two compare equal but differ in their bits, and the key is
            // compared by bits.
            if (fValue == 0.0f)
                fValue = 0.0f;
            std::memcpy(&arrEnds[e][c], &fValue, sizeof(fValue));
        }
    }
    // Puts the two ends in a fixed order, so that an edge gets the same key from both triangles,
    // which usually run along it in opposite directions.
    int const iFirst = std::memcmp(arrEnds[0], arrEnds[1], sizeof(arrEnds[0])) <= 0 ? 0 : 1;
    std::memcpy(a_Key.m_aWords, arrEnds[iFirst], sizeof(arrEnds[0]));
    std::memcpy(a_Key.m_aWords + 3, arrEnds[1 - iFirst], sizeof(arrEnds[0]));
    return true;
}

// Builds the sorted edge table for one position's list: three entries per listed triangle, each
// with the triangle's place in the list. FindNeighbors can then look an edge up by binary search
// instead of testing every triangle in the list.
void eCMeshMender::IndexEdges(TriangleList const & a_arrList, std::vector<Vertex> const & a_arrVertices)
{
    m_arrEdges.clear();
    for (std::uint32_t uPos = 0; uPos < a_arrList.size(); ++uPos)
    {
        std::uint32_t const * pIndices = m_arrTriangles[a_arrList[uPos]].m_aiIndices;
        for (int k = 0; k < 3; ++k)
        {
            EdgeEntry Entry;
            Entry.m_uPosition = uPos;
            if (MakeEdgeKey(pIndices[k], pIndices[(k + 1) % 3], a_arrVertices, Entry.m_Key))
                m_arrEdges.push_back(Entry);
        }
    }
    std::sort(m_arrEdges.begin(), m_arrEdges.end(),
              [](EdgeEntry const & a_Left, EdgeEntry const & a_Right)
              {
                  if (EdgeKeyLess(a_Left.m_Key.m_aWords, a_Right.m_Key.m_aWords))
                      return true;
                  if (EdgeKeyLess(a_Right.m_Key.m_aWords, a_Left.m_Key.m_aWords))
                      return false;
                  // Equal keys are ordered by list place, which makes the table's order fully
                  // determined.
                  return a_Left.m_uPosition < a_Right.m_uPosition;
              });
    m_pIndexedList = &a_arrList;
}

// Yields at most two neighbours, even where more triangles share an edge, and null for those not
// found. Both ways below must give the same two, as the choice and its order steer the grouping.
void eCMeshMender::FindNeighbors(Triangle * a_pTriangle, TriangleList const & a_arrList, Triangle ** a_ppNeighbor1,
                                 Triangle ** a_ppNeighbor2, std::vector<Vertex> const & a_arrVertices)
{
    *a_ppNeighbor1 = nullptr;
    *a_ppNeighbor2 = nullptr;
    // A short list is walked: the first two triangles in list order that
    // share an edge with this one.
    if (a_arrList.size() <= 32)
    {
        for (std::uint32_t uID : a_arrList)
        {
            Triangle * pOther = &m_arrTriangles[uID];
            if (pOther == a_pTriangle || !SharesEdge(a_pTriangle, pOther, a_arrVertices))
                continue;
            if (!*a_ppNeighbor1)
                *a_ppNeighbor1 = pOther;
            else
            {
                *a_ppNeighbor2 = pOther;
                return;
            }
        }
        return;
    }
    // The table is built at the first need and reused for the rest of the list. That holds because
    // triangle indices do not change while groups are being built; Process makes its copies
    // afterwards.
    if (m_pIndexedList != &a_arrList)
        IndexEdges(a_arrList, a_arrVertices);
    // The list places of every triangle with one of this triangle's edges,
    // in list order: the walk of the list would meet them in that order.
    m_arrCandidates.clear();
    std::uint32_t const * pIndices = a_pTriangle->m_aiIndices;
    for (int k = 0; k < 3; ++k)
    {
        EdgeEntry Probe;
        if (!MakeEdgeKey(pIndices[k], pIndices[(k + 1) % 3], a_arrVertices, Probe.m_Key))
            continue;
        // Finds the first entry with this key. Only keys are compared, so the list place in Probe
        // plays no part.
        auto itEdge = std::lower_bound(m_arrEdges.begin(), m_arrEdges.end(), Probe,
                                       [](EdgeEntry const & a_Entry, EdgeEntry const & a_Key)
                                       { return EdgeKeyLess(a_Entry.m_Key.m_aWords, a_Key.m_Key.m_aWords); });
        for (; itEdge != m_arrEdges.end() && itEdge->m_Key == Probe.m_Key; ++itEdge)
            m_arrCandidates.push_back(itEdge->m_uPosition);
    }
    std::sort(m_arrCandidates.begin(), m_arrCandidates.end());
    // A triangle that shares two edges with this one was collected twice; without this step it
    // could fill both neighbour slots.
    m_arrCandidates.erase(std::unique(m_arrCandidates.begin(), m_arrCandidates.end()), m_arrCandidates.end());
    for (std::uint32_t uPos : m_arrCandidates)
    {
        Triangle * pOther = &m_arrTriangles[a_arrList[uPos]];
        if (pOther == a_pTriangle)
            continue;
        if (!*a_ppNeighbor1)
            *a_ppNeighbor1 = pOther;
        else
        {
            *a_ppNeighbor2 = pOther;
            return;
        }
    }
}

// Puts the starting triangle and those reachable from it through neighbours into groups. A
// triangle joins the group of a neighbour that already has one and is similar enough, else it
// opens a new group. Similarity is tested between neighbours only, so the first and last face of a
// gently curved fan may share a group though they differ by more than the limit.
void eCMeshMender::BuildGroups(Triangle * a_pTriangle, TriangleList const & a_arrList, GroupList & a_arrGroups,
                               CanSmoothChecker const & a_Checker, float a_fMinCos,
                               std::vector<Vertex> const & a_arrVertices)
{
    // Depth first as a recursion into the first neighbour would go, then on
    // with the second; the stack holds the second neighbours still to go,
    // so that a fan of any size cannot overflow the call stack.
    std::vector<Triangle *> arrPending;
    Triangle *              pTriangle = a_pTriangle;
    for (;;)
    {
        while (pTriangle && !pTriangle->m_bHandled)
        {
            Triangle *pNeighbor1 = nullptr, *pNeighbor2 = nullptr;
            FindNeighbors(pTriangle, a_arrList, &pNeighbor1, &pNeighbor2, a_arrVertices);
            // Neighbours without a group are passed over; they make their own choice when the walk
            // reaches them.
            for (Triangle * pNeighbor : {pNeighbor1, pNeighbor2})
                if (pNeighbor && pNeighbor->m_iGroup != -1 && a_Checker.CanSmooth(*pTriangle, *pNeighbor, a_fMinCos))
                {
                    a_arrGroups[static_cast<size_t>(pNeighbor->m_iGroup)].push_back(pTriangle->m_iID);
                    pTriangle->m_iGroup = pNeighbor->m_iGroup;
                }
            if (pTriangle->m_iGroup == -1)
            {
                a_arrGroups.push_back({pTriangle->m_iID});
                pTriangle->m_iGroup = static_cast<std::int32_t>(a_arrGroups.size() - 1);
            }
            // Set before moving on, so each triangle is expanded once and the walk ends even when
            // the faces form a closed ring.
            pTriangle->m_bHandled = true;
            // May be null or already handled by the time it is popped; the inner loop then skips
            // it.
            arrPending.push_back(pNeighbor2);
            pTriangle = pNeighbor1;
        }
        if (arrPending.empty())
            return;
        pTriangle = arrPending.back();
        arrPending.pop_back();
    }
}

// One routine serves normals, tangents and binormals: the member pointers select the face vector
// to read and the vertex field to write, and the checker and cosine go with them. Grouping is
// finished before any vertex is touched.
void eCMeshMender::Process(TriangleList const & a_arrList, std::vector<Vertex> & a_arrVertices,
                           std::vector<std::uint32_t> & a_arrMapping, D3DXVECTOR3 const & a_vecPosition,
                           D3DXVECTOR3 Triangle::*a_pFaceVector, D3DXVECTOR3 Vertex::*a_pVertexField,
                           CanSmoothChecker const & a_Checker, float a_fMinCos)
{
    for (std::uint32_t uID : a_arrList)
    {
        m_arrTriangles[uID].m_bHandled = false;
        m_arrTriangles[uID].m_iGroup   = -1;
    }
    // The triangles' indices change with every copy: the edges are indexed
    // again for each step at each position.
    m_pIndexedList = nullptr;
    GroupList arrGroups;
    for (std::uint32_t uID : a_arrList)
        if (!m_arrTriangles[uID].m_bHandled)
            BuildGroups(&m_arrTriangles[uID], a_arrList, arrGroups, a_Checker, a_fMinCos, a_arrVertices);
    std::vector<D3DXVECTOR3> arrGroupVectors;
    arrGroupVectors.reserve(arrGroups.size());
    for (std::vector<std::uint32_t> const & arrGroup : arrGroups)
    {
        D3DXVECTOR3 vecSum(0.0f, 0.0f, 0.0f);
        for (std::uint32_t uID : arrGroup)
            vecSum += m_arrTriangles[uID].*a_pFaceVector;
        // Vectors that cancel out leave a zero vector. For tangents and binormals
        // OrthogonalizeTangentsAndBinormals fills that in later.
        arrGroupVectors.push_back(Normalized(vecSum));
    }
    // The vertices already given a vector at this position: a stamp per
    // vertex, new for every call, so that nothing is cleared between calls.
    ++m_uStamp;
    std::vector<std::uint32_t> arrGroupVertices;
    // The first group to reach a vertex writes to it in place, later ones get a copy. With 10
    // vertices and vertex 5 used by groups 0 and 1, group 0 writes to 5; group 1 finds it stamped,
    // appends vertex 10, and its triangles change from 5 to 10.
    for (size_t g = 0; g < arrGroups.size(); ++g)
    {
        arrGroupVertices.clear();
        for (std::uint32_t uID : arrGroups[g])
            for (std::uint32_t & uIndex : m_arrTriangles[uID].m_aiIndices)
            {
                // Only the corner at this position is set; the triangle's other corners get their
                // turn at their own positions.
                if (!SamePosition(a_arrVertices[uIndex].m_vecPosition, a_vecPosition))
                    continue;
                // Copies made so far may have outgrown the stamps. The extra room saves a resize
                // at each copy, and new entries start at 0, which marks them as not yet given.
                if (m_arrGivenStamps.size() < a_arrVertices.size())
                    m_arrGivenStamps.resize(a_arrVertices.size() * 2 + 16, 0);
                if (m_arrGivenStamps[uIndex] != m_uStamp)
                    a_arrVertices[uIndex].*a_pVertexField = arrGroupVectors[g];
                else
                {
                    // The copy is taken by value first, since the push_back below may move the
                    // whole array.
                    Vertex Copy              = a_arrVertices[uIndex];
                    Copy.*a_pVertexField     = arrGroupVectors[g];
                    // uIndex refers into a triangle that UpdateIndices is about to rewrite, so the
                    // old number is saved here. Afterwards uIndex reads as the new vertex, and
                    // that is the one recorded for stamping.
                    std::uint32_t const uOld = uIndex;
                    std::uint32_t const uNew = static_cast<std::uint32_t>(a_arrVertices.size());
                    a_arrVertices.push_back(Copy);
                    AppendToMapping(uOld, a_arrMapping);
                    // Moves the whole group to the new vertex at once, so its other triangles find
                    // the copy unstamped and do not make one of their own.
                    UpdateIndices(uOld, uNew, arrGroups[g]);
                }
                arrGroupVertices.push_back(uIndex);
            }
        if (m_arrGivenStamps.size() < a_arrVertices.size())
            m_arrGivenStamps.resize(a_arrVertices.size() * 2 + 16, 0);
        // Stamped only once the group is done. Stamping earlier would make the group's second
        // triangle at a shared vertex take it for another group's and split it needlessly.
        for (std::uint32_t uIndex : arrGroupVertices)
            m_arrGivenStamps[uIndex] = m_uStamp;
    }
}

void eCMeshMender::ProcessNormals(TriangleList const & a_arrList, std::vector<Vertex> & a_arrVertices,
                                  std::vector<std::uint32_t> & a_arrMapping, D3DXVECTOR3 const & a_vecPosition)
{
    Process(a_arrList, a_arrVertices, a_arrMapping, a_vecPosition, &Triangle::m_vecNormal, &Vertex::m_vecNormal,
            CanSmoothNormalsChecker(), m_fMinNormalsCreaseCos);
}

void eCMeshMender::ProcessTangents(TriangleList const & a_arrList, std::vector<Vertex> & a_arrVertices,
                                   std::vector<std::uint32_t> & a_arrMapping, D3DXVECTOR3 const & a_vecPosition)
{
    Process(a_arrList, a_arrVertices, a_arrMapping, a_vecPosition, &Triangle::m_vecTangent, &Vertex::m_vecTangent,
            CanSmoothTangentsChecker(), m_fMinTangentsCreaseCos);
}

void eCMeshMender::ProcessBinormals(TriangleList const & a_arrList, std::vector<Vertex> & a_arrVertices,
                                    std::vector<std::uint32_t> & a_arrMapping, D3DXVECTOR3 const & a_vecPosition)
{
    Process(a_arrList, a_arrVertices, a_arrMapping, a_vecPosition, &Triangle::m_vecBinormal, &Vertex::m_vecBinormal,
            CanSmoothBinormalsChecker(), m_fMinBinormalsCreaseCos);
}

void eCMeshMender::UpdateIndices(std::uint32_t a_uOld, std::uint32_t a_uNew,
                                 std::vector<std::uint32_t> const & a_arrGroup)
{
    for (std::uint32_t uID : a_arrGroup)
        for (std::uint32_t & uIndex : m_arrTriangles[uID].m_aiIndices)
            if (uIndex == a_uOld)
                uIndex = a_uNew;
}

// Relies on triangle t having been built from indices 3t to 3t + 2, in that order. Vertices were
// only appended, so indices that never changed are still right.
void eCMeshMender::UpdateTheIndicesWithFinalIndices(std::vector<std::uint32_t> & a_arrIndices) const
{
    for (size_t t = 0; t < m_arrTriangles.size(); ++t)
        for (size_t k = 0; k < 3; ++k)
            a_arrIndices[3 * t + k] = m_arrTriangles[t].m_aiIndices[k];
}

// Call once for each appended vertex, in the same order, so that entry n belongs to vertex n. A
// copy of a copy takes over its source's entry: with 10 input vertices, if 10 was copied from 5
// and 11 from 10, entry 11 is 5 as well.
void eCMeshMender::AppendToMapping(std::uint32_t a_uOld, std::vector<std::uint32_t> & a_arrMapping) const
{
    a_arrMapping.push_back(a_uOld < m_iInputVertexCount ? a_uOld : a_arrMapping[a_uOld]);
}

// Lets a triangle that crosses the texture's wrap run on past 1 instead of back across the whole
// image. Corners with U of 0.05, 0.95 and 0.10 become 1.05, 0.95 and 1.10, so the gradients see
// small steps. U and V are treated separately.
void eCMeshMender::FixCylindricalWrapping(std::vector<Vertex> &        a_arrVertices,
                                          std::vector<std::uint32_t> & a_arrIndices,
                                          std::vector<std::uint32_t> & a_arrMapping)
{
    for (size_t t = 0; t + 2 < a_arrIndices.size(); t += 3)
    {
        bool bCopied[3] = {false, false, false};
        for (size_t k = 0; k < 3; ++k)
            for (float Vertex::*pCoordinate : {&Vertex::m_fU, &Vertex::m_fV})
            {
                size_t const uA = t + k, uB = t + (k + 1) % 3;
                float const  fA = a_arrVertices[a_arrIndices[uA]].*pCoordinate;
                float const  fB = a_arrVertices[a_arrIndices[uB]].*pCoordinate;
                // Coordinates outside 0 to 1 are left alone, and NaNs fail the test too. A raised
                // value is at least 1, so it cannot be picked as the low side again.
                if (!(fA >= 0.0f && fA <= 1.0f && fB >= 0.0f && fB <= 1.0f) || !(std::fabs(fA - fB) > 0.5f))
                    continue;
                size_t const uLow    = fA < fB ? uA : uB;
                size_t const uCorner = uLow - t;
                // This corner already has its own copy, from the other coordinate or another edge,
                // so it can be changed in place.
                if (bCopied[uCorner])
                {
                    a_arrVertices[a_arrIndices[uLow]].*pCoordinate += 1.0f;
                    continue;
                }
                // The vertex may be shared with triangles that do not wrap, so the shift goes into
                // a copy that only this corner uses.
                std::uint32_t const uSource = a_arrIndices[uLow];
                Vertex              Copy    = a_arrVertices[uSource];
                Copy.*pCoordinate += 1.0f;
                a_arrVertices.push_back(Copy);
                a_arrIndices[uLow] = static_cast<std::uint32_t>(a_arrVertices.size() - 1);
                bCopied[uCorner]   = true;
                AppendToMapping(uSource, a_arrMapping);
            }
    }
}

void eCMeshMender::OrthogonalizeTangentsAndBinormals(std::vector<Vertex> & a_arrVertices) const
{
    for (Vertex & V : a_arrVertices)
    {
        D3DXVECTOR3 const & N       = V.m_vecNormal;
        // Takes the part along the normal out of the tangent, leaving it in the surface's plane;
        // this presumes a normal of unit length.
        D3DXVECTOR3 const   vecS    = V.m_vecTangent - N * Dot(N, V.m_vecTangent);
        D3DXVECTOR3 const   vecT    = V.m_vecBinormal - N * Dot(N, V.m_vecBinormal) - vecS * Dot(vecS, V.m_vecBinormal);
        V.m_vecTangent              = Normalized(vecS);
        V.m_vecBinormal             = Normalized(vecT);
        // After normalizing, a usable vector has a length of about 1 and a vanished one 0, so the
        // limits 0.001 and 0.5 merely tell these two cases apart.
        float const fTangentLength  = Length(V.m_vecTangent);
        float const fBinormalLength = Length(V.m_vecBinormal);
        if (fTangentLength <= 0.001f || fBinormalLength <= 0.001f)
        {
            // One vector survived and the other is rebuilt from it and the normal. Both branches
            // agree on the handedness: with N = (0, 0, 1), a tangent of (1, 0, 0) gives the
            // binormal (0, 1, 0), and that binormal gives back the same tangent.
            if (fTangentLength > 0.5f)
                V.m_vecBinormal = Cross(N, V.m_vecTangent);
            else if (fBinormalLength > 0.5f)
                V.m_vecTangent = Cross(V.m_vecBinormal, N);
            else
            {
                D3DXVECTOR3 const vecAxis = N.y > N.x ? D3DXVECTOR3(1.0f, 0.0f, 0.0f) : D3DXVECTOR3(0.0f, 1.0f, 0.0f);
                V.m_vecTangent            = Cross(N, vecAxis);
                V.m_vecBinormal           = Cross(N, V.m_vecTangent);
            }
        }
        else if (Dot(V.m_vecTangent, V.m_vecBinormal) > 0.999f)
            V.m_vecBinormal = Cross(N, V.m_vecTangent);
    }
}
