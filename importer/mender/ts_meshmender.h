#ifndef TS_MESHMENDER_H_INCLUDED
#define TS_MESHMENDER_H_INCLUDED

// The tangent frames of an indexed, texture-mapped triangle mesh (and, on
// request, smooth vertex normals). The triangles around each exact
// position are grouped by which of them may be smoothed together; a vertex
// keeps the vector of the first group that reaches it and every further
// group at the same position gets a copy of it. The result: the input
// vertices followed by every copy, the same triangles pointing to the
// vertices they now use, and for every final vertex the input vertex it
// derives from.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "importer_export.h"
#include "platform/d3d9/ts_d3dxmath.h"

class IMPORTER_EXPORT eCMeshMender
{
public:
    struct Vertex
    {
        D3DXVECTOR3 m_vecPosition;
        D3DXVECTOR3 m_vecNormal;
        float       m_fU = 0.0f;
        float       m_fV = 0.0f;
        D3DXVECTOR3 m_vecTangent;
        D3DXVECTOR3 m_vecBinormal;
    };

    struct Triangle
    {
        std::uint32_t m_aiIndices[3] = {};
        D3DXVECTOR3   m_vecNormal{0.0f, 0.0f, 0.0f};
        D3DXVECTOR3   m_vecTangent{0.0f, 0.0f, 0.0f};
        D3DXVECTOR3   m_vecBinormal{0.0f, 0.0f, 0.0f};
        bool          m_bHandled = false;
        std::int32_t  m_iGroup   = -1;
        std::uint32_t m_iID      = 0;
    };

    // 1: on; anything else: off.
    enum NormalCalcOption
    {
        DONT_CALCULATE_NORMALS = 0,
        CALCULATE_NORMALS      = 1
    };
    enum ExistingSplitOption
    {
        DONT_RESPECT_SPLITS = 0,
        RESPECT_SPLITS      = 1
    };
    enum CylindricalFixOption
    {
        DONT_FIX_CYLINDRICAL = 0,
        FIX_CYLINDRICAL      = 1
    };

    class IMPORTER_EXPORT CanSmoothChecker
    {
    public:
        virtual ~CanSmoothChecker() = default;
        // True when the two triangles' vectors, normalised, have a dot
        // product of at least the threshold, or are both exactly zero.
        virtual bool CanSmooth(Triangle const & a_Left, Triangle const & a_Right, float a_fMinCos) const = 0;
    };
    class IMPORTER_EXPORT CanSmoothNormalsChecker : public CanSmoothChecker
    {
    public:
        bool CanSmooth(Triangle const & a_Left, Triangle const & a_Right, float a_fMinCos) const override;
    };
    class IMPORTER_EXPORT CanSmoothTangentsChecker : public CanSmoothChecker
    {
    public:
        bool CanSmooth(Triangle const & a_Left, Triangle const & a_Right, float a_fMinCos) const override;
    };
    class IMPORTER_EXPORT CanSmoothBinormalsChecker : public CanSmoothChecker
    {
    public:
        bool CanSmooth(Triangle const & a_Left, Triangle const & a_Right, float a_fMinCos) const override;
    };

    eCMeshMender();
    virtual ~eCMeshMender();

    // Mends the mesh in place (see above); mappingNewToOld, passed empty,
    // gains one entry per final vertex. Answers true; false (nothing
    // changed) only for an index outside the vertices.
    bool Mend(std::vector<Vertex> & a_arrVertices, std::vector<std::uint32_t> & a_arrIndices,
              std::vector<std::uint32_t> & a_arrMappingNewToOld, float a_fMinNormalsCreaseCos,
              float a_fMinTangentsCreaseCos, float a_fMinBinormalsCreaseCos, float a_fWeightNormalsByArea,
              NormalCalcOption a_enuComputeNormals, ExistingSplitOption a_enuRespectExistingSplits,
              CylindricalFixOption a_enuFixCylindricalWrapping = DONT_FIX_CYLINDRICAL);

    // Positions ordered by x, then y, then z, compared exactly; NaNs after
    // every number, among themselves by their bits.
    struct PositionLess
    {
        bool operator()(D3DXVECTOR3 const & a_Left, D3DXVECTOR3 const & a_Right) const;
    };
    typedef std::vector<std::uint32_t>                        TriangleList;
    typedef std::map<D3DXVECTOR3, TriangleList, PositionLess> PositionMap;
    typedef std::vector<std::vector<std::uint32_t>>           GroupList;

protected:
    void SetUpData(std::vector<Vertex> & a_arrVertices, std::vector<std::uint32_t> const & a_arrIndices,
                   NormalCalcOption a_enuComputeNormals);
    void SetUpFaceVectors(Triangle & a_Triangle, std::vector<Vertex> const & a_arrVertices,
                          NormalCalcOption a_enuComputeNormals);
    void GetGradients(Vertex const & a_V0, Vertex const & a_V1, Vertex const & a_V2, D3DXVECTOR3 & a_vecTangent,
                      D3DXVECTOR3 & a_vecBinormal) const;
    void FindNeighbors(Triangle * a_pTriangle, TriangleList const & a_arrList, Triangle ** a_ppNeighbor1,
                       Triangle ** a_ppNeighbor2, std::vector<Vertex> const & a_arrVertices);
    bool SharesEdge(Triangle const * a_pLeft, Triangle const * a_pRight,
                    std::vector<Vertex> const & a_arrVertices) const;
    bool SharesEdgeRespectSplits(Triangle const * a_pLeft, Triangle const * a_pRight) const;
    bool TriHasEdge(std::uint32_t a_uA, std::uint32_t a_uB, std::uint32_t a_uT0, std::uint32_t a_uT1,
                    std::uint32_t a_uT2) const;
    bool TriHasEdge(D3DXVECTOR3 const & a_vecA, D3DXVECTOR3 const & a_vecB, D3DXVECTOR3 const & a_vecT0,
                    D3DXVECTOR3 const & a_vecT1, D3DXVECTOR3 const & a_vecT2) const;
    void BuildGroups(Triangle * a_pTriangle, TriangleList const & a_arrList, GroupList & a_arrGroups,
                     CanSmoothChecker const & a_Checker, float a_fMinCos, std::vector<Vertex> const & a_arrVertices);
    void ProcessNormals(TriangleList const & a_arrList, std::vector<Vertex> & a_arrVertices,
                        std::vector<std::uint32_t> & a_arrMapping, D3DXVECTOR3 const & a_vecPosition);
    void ProcessTangents(TriangleList const & a_arrList, std::vector<Vertex> & a_arrVertices,
                         std::vector<std::uint32_t> & a_arrMapping, D3DXVECTOR3 const & a_vecPosition);
    void ProcessBinormals(TriangleList const & a_arrList, std::vector<Vertex> & a_arrVertices,
                          std::vector<std::uint32_t> & a_arrMapping, D3DXVECTOR3 const & a_vecPosition);
    void UpdateIndices(std::uint32_t a_uOld, std::uint32_t a_uNew, std::vector<std::uint32_t> const & a_arrGroup);
    void UpdateTheIndicesWithFinalIndices(std::vector<std::uint32_t> & a_arrIndices) const;
    void AppendToMapping(std::uint32_t a_uOld, std::vector<std::uint32_t> & a_arrMapping) const;
    void FixCylindricalWrapping(std::vector<Vertex> & a_arrVertices, std::vector<std::uint32_t> & a_arrIndices,
                                std::vector<std::uint32_t> & a_arrMapping);
    void OrthogonalizeTangentsAndBinormals(std::vector<Vertex> & a_arrVertices) const;

private:
    // The one algorithm of the three Process steps: the face vector summed,
    // the vertex field written and the checker differ.
    void Process(TriangleList const & a_arrList, std::vector<Vertex> & a_arrVertices,
                 std::vector<std::uint32_t> & a_arrMapping, D3DXVECTOR3 const & a_vecPosition,
                 D3DXVECTOR3 Triangle::*a_pFaceVector, D3DXVECTOR3 Vertex::*a_pVertexField,
                 CanSmoothChecker const & a_Checker, float a_fMinCos);

public:
    float                 m_fMinNormalsCreaseCos   = 0.3f;
    float                 m_fMinTangentsCreaseCos  = 0.0f;
    float                 m_fMinBinormalsCreaseCos = 0.0f;
    float                 m_fWeightNormalsByArea   = 0.0f;
    ExistingSplitOption   m_eExistingSplits        = DONT_RESPECT_SPLITS;
    std::vector<Triangle> m_arrTriangles;
    PositionMap           m_mapPositionTriangles;
    std::uint32_t         m_iInputVertexCount = 0;

private:
    // The edges of the triangles of the position being processed, each with
    // the list positions of the triangles that have it: the neighbour search
    // looks up a triangle's three edges instead of walking the whole list,
    // with the same answer (the first two in list order).
    struct EdgeKey
    {
        std::uint32_t m_aWords[6] = {};
        bool          operator==(EdgeKey const & a_Other) const;
    };
    struct EdgeEntry
    {
        EdgeKey       m_Key;
        std::uint32_t m_uPosition = 0; // in the position's triangle list
    };
    bool MakeEdgeKey(std::uint32_t a_uA, std::uint32_t a_uB, std::vector<Vertex> const & a_arrVertices,
                     EdgeKey & a_Key) const;
    void IndexEdges(TriangleList const & a_arrList, std::vector<Vertex> const & a_arrVertices);

    std::vector<std::uint32_t> m_arrGivenStamps;
    std::uint32_t              m_uStamp = 0;
    std::vector<EdgeEntry>     m_arrEdges; // sorted by key, then place
    TriangleList const *       m_pIndexedList = nullptr;
    std::vector<std::uint32_t> m_arrCandidates;
};

#endif
