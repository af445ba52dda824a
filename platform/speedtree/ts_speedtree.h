#ifndef TS_SPEEDTREE_H_INCLUDED
#define TS_SPEEDTREE_H_INCLUDED

// The tree kit as the engine uses it: a tree model read from memory and
// computed at a transform, answering its geometry per level of detail, its
// billboard, its collision objects and its map bank; and a wind that bends
// branches and rocks leaves over time.
//
// Tree file ("KXST"), little-endian. Version 1: magic, u32 version, 6 f32
// box (minimum x y z, maximum x y z), then four lists of texture names
// (branch, composite, frond, leaf), each a u32 count (at most 16) and per
// name a u16 byte count (at most 1,024) and the bytes. It loads with no
// geometry. Version 2 adds, after the box:
//   f32 a, f32 b (the billboard transition values);
//   u32 n (<= 8), n x (f32 rock scalar, f32 rustle scalar), per leaf level;
//   five name lists: branch, composite, frond, leaf and billboard maps;
//   3 x 13 f32: the branch, frond and leaf materials;
//   branch geometry, then frond geometry, each:
//     u32 V (<= 65,535); V x 3 f32 positions, normals, tangents, binormals;
//     V x 2 f32 texcoords; V x f32 wind weight; V x u8 wind-matrix index;
//     V x f32 per-vertex scalar;
//     u32 levels (<= 8); per level u32 strips (<= 1,024); per strip u8
//     index size (2 or 4), u32 count and the indices (each < V);
//     f32 the per-geometry scalar;
//   u32 leaf levels (<= 8); per level u32 leaves (<= 65,535); per leaf
//     3 f32 centre, 4 x 3 f32 normals, tangents and binormals, u32 map
//     index, f32 wind weight, u8 wind-matrix index;
//   u32 card records (<= 256); per record f32 width, height, pivot x, y,
//     two angle offsets (degrees), 8 f32 texcoords, u8 has mesh; a mesh is
//     u32 V (<= 65,535), V x 3 f32 positions, normals, tangents, binormals,
//     V x 2 f32 texcoords, u32 index count and u32 indices (each < V);
//   u32 billboard images (<= 256), 8 f32 per image, f32 width, f32 height;
//   u32 collision objects (<= 1,024), per object u32 type (0 sphere,
//     1 capsule, 2 box), 3 f32 position, 3 f32 dimensions.
// Nothing may follow. Every count is checked against the bytes left and its
// cap; a leaf map index must name a card record; the first strip of every
// coarser level must be a leading part of level 0's first strip (the
// renderer draws coarser levels from level 0's indices). A file that breaks
// a rule does not load, with the reason in the error text.
//
// Levels of detail: level 1 is nearest, 0 farthest. ComputeLodLevel sets
// level = 1 - (d - near) / (far - near), clamped, d the distance from the
// process-wide camera to the tree position; with near = far it is 1 at or
// inside near, else 0. With n levels of a part, a level l gives index
// min(n - 1, floor((1 - l) * n)). The billboard transition level is
// m = 2 a (1 - b): below m (and always at level 0) while drop-to-billboard
// is on, branches and fronds answer -1, no leaf level is active and the
// billboard fade-out is (1 - l / m) * 1.5 clamped to 0..1 (1 when m <= 0).
// Leaves cross-fade: with x = (1 - l) * n and f = x - floor(x), the first
// leaf index is the level index with alpha-test value 84 + 171 f, the
// second is the next level (when there is one and f > 0) with value
// 255 - 171 f; branches and fronds answer alpha-test value 84.
//
// Wind: the matrices are rotations about the ground axis perpendicular to
// the wind direction, matrix i by strength * maximum bend (degrees) *
// (0.5 + 0.25 (sin(wx t + p) + sin(wy t + p))), p = 2 pi i / n, wx and wy
// the branch X and Y speeds (low + (high - low) * strength). Leaf angle k,
// in degrees, is A sin(w t + k pi / 2) with A and w the rocking (or
// rustling) angle and speed mixed the same way. Advance is a function of t
// alone, so two steps at one time change nothing. Gusting is stored only.
//
// No threads; every call on the caller's thread. The process-wide state
// (wind-matrix count, drop-to-billboard, texture flip, camera) and the
// counters are reset by ResetGlobals.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "speedtree_export.h"

namespace TreeKit
{
    struct MapBank
    {
        std::vector<std::string> m_arrBranchMaps;
        std::vector<std::string> m_arrCompositeMaps;
        std::vector<std::string> m_arrFrondMaps;
        std::vector<std::string> m_arrLeafMaps;
        std::vector<std::string> m_arrBillboardMaps;
    };

    // Branch or frond geometry, one vertex per array entry.
    struct BranchGeometry
    {
        std::vector<float>                                   m_arrPositions; // 3 per vertex
        std::vector<float>                                   m_arrNormals;   // 3 per vertex
        std::vector<float>                                   m_arrTangents;  // 3 per vertex
        std::vector<float>                                   m_arrBinormals; // 3 per vertex
        std::vector<float>                                   m_arrTexCoords; // 2 per vertex
        std::vector<float>                                   m_arrWindWeights;
        std::vector<std::uint8_t>                            m_arrWindMatrixIndices;
        std::vector<float>                                   m_arrScalars;
        std::vector<std::vector<std::vector<std::uint32_t>>> m_arrLevels; // level, strip, indices
        float                                                m_fScalar = 0.0f;

        std::uint32_t GetVertexCount() const { return static_cast<std::uint32_t>(m_arrWindWeights.size()); }
    };

    struct Leaf
    {
        float         m_afCentre[3]       = {};
        float         m_afNormals[4][3]   = {};
        float         m_afTangents[4][3]  = {};
        float         m_afBinormals[4][3] = {};
        std::uint32_t m_u32MapIndex       = 0;
        float         m_fWindWeight       = 0.0f;
        std::uint8_t  m_u8WindMatrixIndex = 0;
    };

    struct LeafMesh
    {
        std::vector<float>         m_arrPositions; // 3 per vertex
        std::vector<float>         m_arrNormals;   // 3 per vertex
        std::vector<float>         m_arrTangents;  // 3 per vertex
        std::vector<float>         m_arrBinormals; // 3 per vertex
        std::vector<float>         m_arrTexCoords; // 2 per vertex
        std::vector<std::uint32_t> m_arrIndices;
    };

    struct LeafCard
    {
        float    m_fWidth            = 0.0f;
        float    m_fHeight           = 0.0f;
        float    m_afPivot[2]        = {};
        float    m_afAngleOffsets[2] = {}; // degrees
        float    m_afTexCoords[8]    = {};
        bool     m_bHasMesh          = false;
        LeafMesh m_Mesh;
    };

    struct CollisionObject
    {
        std::uint32_t m_u32Type         = 0; // 0 sphere, 1 capsule, 2 box
        float         m_afPosition[3]   = {};
        float         m_afDimensions[3] = {};
    };

    // Everything a version-2 file holds; the builder of tests and sample data.
    struct TreeModel
    {
        float                                m_afBox[6]     = {};
        float                                m_fTransitionA = 0.0f;
        float                                m_fTransitionB = 0.0f;
        std::vector<std::pair<float, float>> m_arrLeafScalars; // (rock, rustle) per leaf level
        MapBank                              m_Maps;
        float                                m_aafMaterials[3][13] = {};
        BranchGeometry                       m_Branches;
        BranchGeometry                       m_Fronds;
        std::vector<std::vector<Leaf>>       m_arrLeafLevels;
        std::vector<LeafCard>                m_arrCards;
        std::uint32_t                        m_u32BillboardImages = 0;
        std::vector<float>                   m_arrBillboardTexCoords; // 8 per image
        float                                m_fBillboardWidth  = 0.0f;
        float                                m_fBillboardHeight = 0.0f;
        std::vector<CollisionObject>         m_arrCollisionObjects;
    };

    // What GetGeometry delivers: copies, with the texture flip applied.
    struct SGeometry
    {
        BranchGeometry                 m_Branches;
        BranchGeometry                 m_Fronds;
        std::vector<std::vector<Leaf>> m_arrLeafLevels;
        std::vector<LeafCard>          m_arrCards;
        std::uint32_t                  m_u32BillboardImages = 0;
        std::vector<float>             m_arrBillboardTexCoords;
        float                          m_fBillboardWidth   = 0.0f;
        float                          m_fBillboardHeight  = 0.0f;
        float                          m_fBillboardFadeOut = 0.0f;
    };

    struct SLodValues
    {
        int   m_nBranchLevel             = -1;
        float m_fBranchAlphaTestValue    = -1.0f;
        int   m_nFrondLevel              = -1;
        float m_fFrondAlphaTestValue     = -1.0f;
        int   m_anLeafLevels[2]          = {-1, -1};
        float m_afLeafAlphaTestValues[2] = {-1.0f, -1.0f};
        float m_fBillboardFadeOut        = 0.0f;
    };

    struct Counters
    {
        std::uint32_t m_u32Created    = 0;
        std::uint32_t m_u32Destroyed  = 0;
        std::uint32_t m_u32Computes   = 0;
        std::uint32_t m_u32Geometries = 0;
    };

    enum EGeometryMask : unsigned
    {
        EGeometry_Branches  = 1,
        EGeometry_Fronds    = 2,
        EGeometry_Leaves    = 4,
        EGeometry_Billboard = 8,
        EGeometry_All       = 15,
    };

    constexpr std::uint32_t g_u32MaxLevels   = 8;
    constexpr std::uint32_t g_u32MaxVertices = 65535;
    constexpr std::uint32_t g_u32MaxLeaves   = 65535;
    constexpr std::uint32_t g_u32MaxImages   = 256;

    SPEEDTREE_EXPORT void             SetNumWindMatrices(int a_nCount);
    SPEEDTREE_EXPORT int              GetNumWindMatrices();
    SPEEDTREE_EXPORT void             SetDropToBillboard(bool a_bOn);
    SPEEDTREE_EXPORT bool             GetDropToBillboard();
    SPEEDTREE_EXPORT void             SetTextureFlip(bool a_bOn);
    SPEEDTREE_EXPORT bool             GetTextureFlip();
    SPEEDTREE_EXPORT void             SetCamera(float const (&a_afPosition)[3], float const (&a_afDirection)[3]);
    SPEEDTREE_EXPORT void             GetCamera(float (&a_afPosition)[3], float (&a_afDirection)[3]);
    SPEEDTREE_EXPORT Counters const & GetCounters();
    // Process-wide state and counters as at process start.
    SPEEDTREE_EXPORT void ResetGlobals();

    class SPEEDTREE_EXPORT SpeedTreeRT
    {
    public:
        SpeedTreeRT();
        SpeedTreeRT(SpeedTreeRT const &)             = delete;
        SpeedTreeRT & operator=(SpeedTreeRT const &) = delete;
        ~SpeedTreeRT();

        // False, with the reason, on any rule of the file broken; the tree is then empty.
        bool LoadTree(void const * a_pData, std::size_t a_Size, std::string * a_pError = nullptr);
        bool IsLoaded() const { return m_pModel != nullptr; }
        // A new tree sharing this tree's model (null without one); it
        // starts with this tree's distances and keeps its own level.
        std::unique_ptr<SpeedTreeRT> MakeInstance() const;

        void SetBranchLightingMethod(int a_n) { m_anMethods[0] = a_n; }
        void SetLeafLightingMethod(int a_n) { m_anMethods[1] = a_n; }
        void SetFrondLightingMethod(int a_n) { m_anMethods[2] = a_n; }
        void SetBranchWindMethod(int a_n) { m_anMethods[3] = a_n; }
        void SetLeafWindMethod(int a_n) { m_anMethods[4] = a_n; }
        void SetFrondWindMethod(int a_n) { m_anMethods[5] = a_n; }
        void SetNumLeafRockingGroups(int a_n) { m_nRockingGroups = a_n; }
        int  GetNumLeafRockingGroups() const { return m_nRockingGroups; }
        void SetWind(bool a_bOn) { m_bWind = a_bOn; }
        bool GetWind() const { return m_bWind; }

        // Transforms the loaded model by the row-major matrix (row vectors,
        // translation in 12..14): positions, box, centres and collision
        // positions; sizes scale by the length of the matrix's x row. From
        // the file each time, so computing twice does not scale twice. False
        // without a model, or for an instance (it shares its model's result).
        bool Compute(float const (&a_afMatrix)[16], unsigned a_uSeed = 1, bool a_bCompositeFlag = true);
        // Compute with a uniform scale.
        bool Compute(float a_fScale);
        bool IsComputed() const;

        // Minimum x y z, maximum x y z.
        void            GetBoundingBox(float (&a_afBox)[6]) const;
        MapBank const & GetMapBank() const;
        // 13 floats each; zeros without a model.
        float const * GetBranchMaterial() const;
        float const * GetFrondMaterial() const;
        float const * GetLeafMaterial() const;
        void          GetTransitionValues(float & a_fA, float & a_fB) const;
        float         GetBillboardTransitionLevel() const;
        float         GetLeafRockScalar(int a_nLevel) const;
        float         GetLeafRustleScalar(int a_nLevel) const;

        int GetNumBranchLodLevels() const;
        int GetNumFrondLodLevels() const;
        int GetNumLeafLodLevels() const;

        void  SetTreePosition(float a_fX, float a_fY, float a_fZ);
        void  GetTreePosition(float (&a_afPosition)[3]) const;
        void  GetLodLimits(float & a_fNear, float & a_fFar) const;
        void  SetLodLimits(float a_fNear, float a_fFar);
        void  ComputeLodLevel();
        float GetLodLevel() const { return m_fLodLevel; }
        void  SetLodLevel(float a_fLevel);
        // The values for a level; below 0, the tree's current level.
        void GetLodValues(SLodValues & a_Values, float a_fLevel = -1.0f) const;

        // The parts of a_uMask (EGeometryMask) after Compute, at the current
        // level (billboard fade-out) and with the texture flip.
        void GetGeometry(SGeometry & a_Geometry, unsigned a_uMask = EGeometry_All) const;
        // The branch (or frond) arrays after Compute without a copy, their
        // texture coordinates as computed: the caller applies the texture
        // flip (GetTextureFlip). Counted as a GetGeometry call; null
        // without a model.
        BranchGeometry const * PeekBranchGeometry(bool a_bFronds) const;

        std::uint32_t           GetCollisionObjectCount() const;
        CollisionObject const * GetCollisionObject(std::uint32_t a_u32Index) const;

        // Version 1: a box and a map bank.
        static void WriteTree(float const (&a_afBox)[6], MapBank const & a_Maps, std::vector<unsigned char> & a_Out);
        // Version 2: everything.
        static void WriteTree(TreeModel const & a_Model, std::vector<unsigned char> & a_Out);

    private:
        struct SShared;

        std::shared_ptr<SShared> m_pModel;
        float                    m_afPosition[3]  = {};
        float                    m_fNear          = 5000.0f;
        float                    m_fFar           = 20000.0f;
        float                    m_fLodLevel      = 1.0f;
        int                      m_anMethods[6]   = {};
        int                      m_nRockingGroups = 1;
        bool                     m_bWind          = false;
        bool                     m_bInstance      = false;
    };

    class SPEEDTREE_EXPORT SpeedWind
    {
    public:
        struct SParams
        {
            float m_fStrength         = 0.0f;
            float m_afDirection[3]    = {1.0f, 0.0f, 0.0f};
            float m_fMaxBendAngle     = 0.0f;
            float m_fBranchExponent   = 1.0f;
            float m_fLeafExponent     = 1.0f;
            float m_afGust[5]         = {}; // strength min, max, frequency, duration min, max
            float m_afBranchX[4]      = {}; // low angle, high angle, low speed, high speed
            float m_afBranchY[4]      = {};
            float m_afLeafRocking[4]  = {};
            float m_afLeafRustling[4] = {};
        };

        SpeedWind();
        SpeedWind(SpeedWind const &)             = delete;
        SpeedWind & operator=(SpeedWind const &) = delete;
        ~SpeedWind();

        void SetQuantities(int a_nMatrices, int a_nLeafAngles);
        int  GetNumWindMatrices() const { return static_cast<int>(m_arrMatrices.size() / 16); }
        int  GetNumLeafAngles() const { return static_cast<int>(m_arrRockAngles.size()); }
        // A strength within 0 and 1 that the wind has already, or a unit
        // direction it has already, leaves everything as it is; the check
        // is made here, where a wind stepped each frame at a steady
        // strength and direction asks it of every component wind.
        void SetStrength(float a_fStrength)
        {
            if (a_fStrength >= 0.0f && a_fStrength <= 1.0f && SameBits(a_fStrength, m_Params.m_fStrength))
                return;
            StoreStrength(a_fStrength);
        }
        void SetDirection(float a_fX, float a_fY, float a_fZ)
        {
            float const * pfOwn = m_Params.m_afDirection;
            if (SameBits(a_fX, pfOwn[0]) && SameBits(a_fY, pfOwn[1]) && SameBits(a_fZ, pfOwn[2]) &&
                a_fX * a_fX + a_fY * a_fY + a_fZ * a_fZ == 1.0f)
                return;
            StoreDirection(a_fX, a_fY, a_fZ);
        }
        void SetMaxBendAngle(float a_fDegrees)
        {
            KeepAdvanced();
            m_Params.m_fMaxBendAngle = a_fDegrees;
        }
        void SetExponents(float a_fBranch, float a_fLeaf);
        void SetGusting(float a_fStrengthMin, float a_fStrengthMax, float a_fFrequency, float a_fDurationMin,
                        float a_fDurationMax);
        void SetBranchHorizontal(float a_fLowAngle, float a_fHighAngle, float a_fLowSpeed, float a_fHighSpeed);
        void SetBranchVertical(float a_fLowAngle, float a_fHighAngle, float a_fLowSpeed, float a_fHighSpeed);
        void SetLeafRocking(float a_fLowAngle, float a_fHighAngle, float a_fLowSpeed, float a_fHighSpeed);
        void SetLeafRustling(float a_fLowAngle, float a_fHighAngle, float a_fLowSpeed, float a_fHighSpeed);
        SParams const & GetParams() const { return m_Params; }

        // This wind's parameters become the weighted mean of the winds'
        // (weights summing to 0 or no winds: unchanged). Direction renormalised.
        // The check that the blend would give the parameters this wind has
        // (the same winds with the same weights, none of them changed since)
        // is made here, where a wind blended each frame from steady winds
        // asks it.
        void BlendParams(SpeedWind const * const * a_ppWinds, float const * a_pWeights, int a_nCount)
        {
            if (a_ppWinds && a_pWeights && a_nCount > 0 && BlendsAsLast(a_ppWinds, a_pWeights, a_nCount))
                return;
            StoreBlend(a_ppWinds, a_pWeights, a_nCount);
        }
        void Advance(float a_fTime, bool a_bUpdateMatrices, bool, float, float, float)
        {
            // A matrix update still owed keeps the time and the parameters
            // it was asked at, since this one leaves the matrices as they
            // are.
            if (m_bMatricesPending && !a_bUpdateMatrices)
                EvaluatePending();
            m_fTime            = a_fTime;
            m_bAdvancedShared  = true;
            m_bMatricesPending = a_bUpdateMatrices;
            m_bAnglesPending   = true;
        }
        float GetTime() const { return m_fTime; }

        // 16 floats, row-major; null beyond the count. The matrices and the
        // angles of the last Advance are computed when they are first read
        // after it, from the parameters Advance was given: a wind only
        // blended from is never computed.
        float const * GetWindMatrix(int a_nIndex) const
        {
            if (a_nIndex < 0 || a_nIndex >= GetNumWindMatrices())
                return nullptr;
            Evaluate();
            return &m_arrMatrices[static_cast<std::size_t>(a_nIndex) * 16];
        }
        float const * GetRockAngles() const
        {
            Evaluate();
            return m_arrRockAngles.data();
        }
        float const * GetRustleAngles() const
        {
            Evaluate();
            return m_arrRustleAngles.data();
        }

    private:
        void Evaluate() const
        {
            if (m_bMatricesPending || m_bAnglesPending)
                EvaluatePending();
        }
        void        EvaluatePending() const;
        void        StoreStrength(float a_fStrength);
        void        StoreDirection(float a_fX, float a_fY, float a_fZ);
        static bool SameBits(float a_fA, float a_fB)
        {
            std::uint32_t u32A = 0, u32B = 0;
            std::memcpy(&u32A, &a_fA, sizeof(u32A));
            std::memcpy(&u32B, &a_fB, sizeof(u32B));
            return u32A == u32B;
        }
        // Before the parameters change: the last Advance's parameters are
        // kept apart when they are still owed to an evaluation.
        void KeepAdvanced()
        {
            m_u64Stamp = NextStamp();
            if (m_bAdvancedShared)
            {
                if (m_bMatricesPending || m_bAnglesPending)
                    m_Advanced = m_Params;
                m_bAdvancedShared = false;
            }
        }
        SParams const & AdvancedParams() const { return m_bAdvancedShared ? m_Params : m_Advanced; }
        // A number no wind's parameters had before: a wind's stamp is new at
        // its making and before each change of its parameters.
        static std::uint64_t NextStamp();
        bool BlendsAsLast(SpeedWind const * const * a_ppWinds, float const * a_pWeights, int a_nCount) const
        {
            if (m_u64BlendStamp == 0 || m_u64BlendStamp != m_u64Stamp ||
                m_arrBlendSources.size() != static_cast<std::size_t>(a_nCount))
                return false;
            for (int i = 0; i < a_nCount; ++i)
            {
                SBlendSource const & Source = m_arrBlendSources[static_cast<std::size_t>(i)];
                SpeedWind const *    pWind  = a_ppWinds[i];
                if (Source.m_pWind != pWind || (pWind && Source.m_u64Stamp != pWind->m_u64Stamp) ||
                    Source.m_u32Weight != WeightBits(a_pWeights[i]))
                    return false;
            }
            return true;
        }
        static std::uint32_t WeightBits(float a_fWeight)
        {
            std::uint32_t u32Bits = 0;
            std::memcpy(&u32Bits, &a_fWeight, sizeof(u32Bits));
            return u32Bits;
        }
        void StoreBlend(SpeedWind const * const * a_ppWinds, float const * a_pWeights, int a_nCount);

        // One source of the last blend: the wind, its stamp, the weight's bits.
        struct SBlendSource
        {
            SpeedWind const * m_pWind     = nullptr;
            std::uint64_t     m_u64Stamp  = 0;
            std::uint32_t     m_u32Weight = 0;
        };

        SParams m_Params;
        // The parameters of the last Advance: the current ones until they
        // change after it (m_bAdvancedShared), then a copy.
        SParams                    m_Advanced;
        bool                       m_bAdvancedShared = false;
        mutable std::vector<float> m_arrMatrices;
        mutable std::vector<float> m_arrRockAngles;
        mutable std::vector<float> m_arrRustleAngles;
        std::vector<float>         m_arrPhases; // sine and cosine of each matrix's phase
        float                      m_fTime            = 0.0f;
        mutable bool               m_bMatricesPending = false;
        mutable bool               m_bAnglesPending   = false;
        std::uint64_t              m_u64Stamp         = NextStamp();
        // The last blend's sources and this wind's stamp after it (0: none
        // kept): the same sources, unchanged, give these parameters again.
        std::vector<SBlendSource> m_arrBlendSources;
        std::uint64_t             m_u64BlendStamp = 0;
        // The bend axis of the last direction evaluated: the direction's z
        // and -x as given, then normalised.
        mutable float m_afAxisFrom[2] = {0.0f, 0.0f};
        mutable float m_afAxis[2]     = {1.0f, 0.0f};
        mutable bool  m_bAxisKept     = false;
    };
} // namespace TreeKit

#endif
