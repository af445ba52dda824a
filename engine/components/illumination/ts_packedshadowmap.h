#ifndef TS_PACKEDSHADOWMAP_H_INCLUDED
#define TS_PACKEDSHADOWMAP_H_INCLUDED

// eCPackedShadowMap: the one shared target the point lights' shadow cells
// are packed into each frame. A cell of level l has the edge length
// size / 2^l; the cells sit in a quad tree whose root is the whole map
// (level 0, never a cell itself). A new cell goes under a node one level up
// that still has a free slot, and only when there is none does a branch
// open higher up; slots are filled (0, 0), (1, 0), (1, 1), (0, 1). Each cell
// keeps its camera (view, projection squeezed inside a border of 3 texels,
// clip depth) and the matrix from world positions to its rectangle of the
// packed texture; the map draws all cells in one pass, and the frame's
// shadow mask reads them before they are cleared for the next frame.
//
// A branch opens at a level only when that level has no node with a free
// slot left, so each level has at most one such node at a time: the map
// keeps it per level and a new cell finds its place without walking the
// tree. The nodes come from a pool that clearing hands back whole, so a
// frame of cells allocates nothing once the pool has grown.

#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/visibility/ts_shadowmapbase.h"

namespace eNMatrixRows
{
    struct SRows;
}

class ENGINE_EXPORT eCPackedShadowMap : public eCShadowMapBase
{
public:
    static constexpr TSU32 ms_u32ClearColour = 0x00FFFFFF;
    // Texels kept free around each cell.
    static constexpr TSI32 ms_iBorder = 3;

    struct eSQuadTreeNode
    {
        eSQuadTreeNode * m_arrChildren[4] = {nullptr, nullptr, nullptr, nullptr};
        bCPoint          m_Offset{0, 0};
        bCPoint          m_Size{0, 0};
        TSU8             m_u8Level    = 0;
        TSI32            m_iCellIndex = -1;
    };

    struct eSShadowMapCell
    {
        bCPoint   m_Offset;
        bCPoint   m_Size;
        bCMatrix  m_matView;
        bCMatrix  m_matProjection;
        bCMatrix  m_matViewProjection;
        bCMatrix  m_matShadowMap;
        TSF32     m_fDepthBias;
        bCVector2 m_vecClipDepth;
        TSU32     m_u32ChannelMask;
    };

public:
    eCPackedShadowMap();
    // The node pool is the map's own.
    eCPackedShadowMap(eCPackedShadowMap const &)             = delete;
    eCPackedShadowMap & operator=(eCPackedShadowMap const &) = delete;
    ~eCPackedShadowMap() override;

public:
    eEShaderMaterialSpecialPassType GetRenderPassType() const override;
    // The root takes the size first.
    void SetSize(TSI32 a_iSize) override;
    using eCShadowMapBase::Create;
    bEResult Create(TSI32 a_iSize, eEDepthMapFormat a_enuFormat);
    // Points the camera at the cell's rectangle.
    using eCShadowMapBase::UpdateCamera;
    virtual TSBool UpdateCamera(eSShadowMapCell const & a_Cell);
    // Binds, clears once, draws every cell into its rectangle, unbinds.
    // False without a render target.
    TSBool RenderShadowMap() override;

    // False for level 0, a level whose cells would be below one texel, or
    // when no room is left.
    TSBool AddCell(TSU8 a_u8Level, bCMatrix const & a_matView, bCMatrix const & a_matProjection,
                   bCMatrix const & a_matViewProjection, bCVector2 const & a_vecClipDepth, TSF32 a_fDepthBias,
                   TSU32 a_u32ChannelMask);
    // AddCell for up to a_iCount cells of the level, one after the other
    // as that many AddCell calls would, for a caller that writes its
    // matrices straight into the records: each cell that finds room gets
    // its offset and size, then a_Write(i, record) writes the view, the
    // combined matrix, the clip depth, the bias and the mask of the i-th,
    // then the record gets the projection inside the border and the
    // texture matrix, all of one projection (a light's faces), as AddCell
    // would have written them; a_Write answers the view's rows as it wrote
    // them. Answers the number that found room (the
    // first that finds none ends it). Defined in ts_packedshadowmapcells.h.
    template <class FWrite>
    TSI32 AddCells(TSU8 a_u8Level, TSI32 a_iCount, bCMatrix const & a_matProjection, FWrite const & a_Write);
    void  ClearCells();
    bTValArray<eSShadowMapCell> const & GetCells() const { return m_arrCells; }
    eSQuadTreeNode const &              GetRoot() const { return m_Root; }

    void Destroy();

private:
    static constexpr TSI32 ms_iLevels = 31;

    // Hidden: AddCells' calls of them are direct.
    ENGINE_NO_EXPORT eSQuadTreeNode * NewNode();
    // Whether a cell of the level can have room at all (inline, with the
    // cell steps).
    ENGINE_NO_EXPORT bool HasLevel(TSU8 a_u8Level) const;
    // One cell of a level HasLevel allows: its room and record (null for
    // none), and its projection and texture matrix once the caller has
    // written the rest (a_bSameProjection: the kept border is the
    // projection's, as it is after the call).
    ENGINE_NO_EXPORT eSShadowMapCell * OpenOne(TSU8 a_u8Level);
    // a_View: the rows of the record's view as written.
    ENGINE_NO_EXPORT void   CloseOne(eSShadowMapCell & a_Cell, eNMatrixRows::SRows const & a_View,
                                     bCMatrix const & a_matProjection, TSBool & a_bSameProjection);
    ENGINE_NO_EXPORT TSBool IsProjectionKept(bCMatrix const & a_matProjection) const;
    // The kept border and texture share of the projection for cells of
    // the size.
    ENGINE_NO_EXPORT void KeepBorder(TSI32 a_iWidth, TSI32 a_iHeight, bCMatrix const & a_matProjection);
    void                  ResetTree();

    bTValArray<eSShadowMapCell> m_arrCells;
    eSQuadTreeNode              m_Root;
    // Per level the one node with a free slot (null: none).
    eSQuadTreeNode *              m_arrFreeNodes[ms_iLevels] = {};
    std::vector<eSQuadTreeNode *> m_arrNodePool;
    size_t                        m_uUsedNodes = 0;
    // What the last cell's projection and size made of the border and of
    // the texture matrix, for the next cell of the same projection and size.
    bCMatrix m_matKeptProjection;
    bCMatrix m_matKeptBorderProjection;
    bCMatrix m_matKeptTexturePartial;
    // Half the cell's scale in x and y, half a texel, the map's size.
    TSF32   m_arrKeptPlace[4] = {};
    bCPoint m_KeptSize{0, 0};
    TSI32   m_iKeptMapSize = 0;
    TSBool  m_bBorderKept  = TSFalse;
    // The map size's inverse, and whether it is exact (a power of two).
    TSF32  m_fKeptInverseMap   = 0.0f;
    TSBool m_bKeptInverseExact = TSFalse;
};

#endif
