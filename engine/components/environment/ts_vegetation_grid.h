#ifndef TS_VEGETATION_GRID_H_INCLUDED
#define TS_VEGETATION_GRID_H_INCLUDED

// eCVegetation_Grid: the placed plants of one vegetation component, spread
// over square cells of the ground plane (cell x along world x, cell y along
// world z). The cells form a dense rectangle (right and bottom exclusive)
// that grows when an entry falls outside it; each occupied cell holds a
// grid node. A world coordinate v lies in the cell round(v * (1 / size)),
// the reciprocal and the product each in single precision, halves to even.
//
// The grid also carries what the component hands down to the renderer: the
// cache range (how far around the camera cells are looked at) and the fade
// pair (where instances begin to fade, where they are gone).
//
// Limits: the rectangle never exceeds 4,194,304 cells. An insertion or a
// cell size that would make it larger is refused with a fault report (the
// insertion then answers false where it answers at all). Reading refuses a
// cell size that is not a positive finite number and a rectangle beyond the
// limit; a stored cell index outside the rectangle is read into a node that
// is then dropped, which keeps the stream in step, with a report.
//
// Stream form (version 2): u16 2, f32 cell size, 4 x i32 rectangle, u32 n,
// n x (u32 cell index, node record) in ascending index order, then the box
// (6 floats). Version 1 has no box: it is the union of the node boxes.
//
// Main thread only.

#include <vector>

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/environment/ts_vegetation_types.h"
#include "engine_export.h"

class bCVector;
class eCCameraBase;
class eCVegetation_GridNode;
class eCVegetation_PS;
class eCVegetationBrush_PS;
template <typename T> class bTObjArray;
template <typename T> class bTValArray;

class ENGINE_EXPORT eCVegetation_Grid : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCVegetation_Grid, bCObjectRefBase)

public:
    static constexpr TSI64 ms_i64MaxCells = 4194304;

public:
    eCVegetation_Grid();
    // Copies nothing: the grid has no declared property.
    eCVegetation_Grid(eCVegetation_Grid const & a_Source);
    eCVegetation_Grid & operator=(eCVegetation_Grid const & a_Source);
    ~eCVegetation_Grid() override;

public:
    TSU16  GetVersion() const override; // 2
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
    // Cell size 1000, every node released, the rectangle invalid, cache
    // range 5000, the box the cube of half-size 1; owner and fade pair stay.
    void Destroy() override;
    void Invalidate() { Destroy(); }
    using bCObjectRefBase::Create;
    // Destroy, then owner and cell size; always succeeds.
    virtual bEResult Create(eCVegetation_PS * a_pOwner, TSF32 a_fCellSize);

public:
    void  SetCacheRange(TSF32 a_fRange) { m_fCacheRange = a_fRange; }
    TSF32 GetCacheRange() const { return m_fCacheRange; }
    void  SetAlphaDisolve(TSF32 a_fFadeStart, TSF32 a_fRange) { m_vecFade = bCVector2(a_fFadeStart, a_fRange); }
    bCVector2 const & GetAlphaDisolve() const { return m_vecFade; }
    TSF32             GetNodeDimension() const { return m_fCellSize; }
    // Redistributes every entry over cells of the new size; false (with a
    // report, nothing changed) for a size that is not positive and finite
    // or that would need more cells than the limit.
    bool              SetNodeDimension(TSF32 a_fCellSize);
    bCRect const &    GetGridRect() const { return m_rectGrid; }
    bCBox const &     GetBoundingBox() const { return m_boxBounds; }
    eCVegetation_PS * GetOwner() const { return m_pOwner; }

    // Addressing; world positions are (world x, world z).
    void   WorldToGridSpace(bCVector2 const & a_vecWorld, bCPoint & a_Point) const;
    void   WorldToGridSpace(bCVector2 const & a_vecWorld, bCPoint & a_Point, bCVector2 & a_vecLocal) const;
    void   GridToWorldSpace(bCPoint const & a_Point, bCVector2 & a_vecWorld) const;
    void   GridToWorldSpace(bCPoint const & a_Point, bCVector2 const & a_vecOffset, bCVector2 & a_vecWorld) const;
    void   GetWorldOffset(bCVector2 & a_vecWorld) const;
    void   GetWorldDimension(bCVector2 & a_vecWorld) const;
    void   GetWorldRect(bCVector2 & a_vecMin, bCVector2 & a_vecMax) const;
    TSI32  GridToCellIndex(bCPoint const & a_Point) const { return GetGridWidth() * a_Point.GetY() + a_Point.GetX(); }
    void   CellIndexToGrid(TSI32 a_iIndex, bCPoint & a_Point) const;
    TSI32  GetCellCount() const { return static_cast<TSI32>(m_arrNodes.size()); }
    TSI32  GetGridWidth() const;
    TSI32  GetGridHeight() const;
    TSBool IsEmpty() const { return m_arrNodes.empty(); }
    eCVegetation_GridNode * GetNodeAt(TSI32 a_iIndex) const { return m_arrNodes[static_cast<size_t>(a_iIndex)]; }
    eCVegetation_GridNode * GetNodeAt(bCPoint const & a_Point) const;
    eCVegetation_GridNode * GetNodeAt(bCVector2 const & a_vecWorld) const;

    // A rectangle that is not valid empties the grid; false (with a report,
    // nothing changed) for one beyond the cell limit.
    bool ResizeGrid(bCRect const & a_rectTarget, TSBool a_bMerge);
    // False (with a report, nothing inserted) when the grid would exceed
    // the cell limit.
    bool   InsertEntry(eSVegetationNodeEntry const & a_Entry);
    TSBool InsertEntryCheckSpacing(eSVegetationNodeEntry const & a_Entry, TSBool a_bAllMeshes, TSBool a_bRemoveOthers);
    TSBool IntersectsMinSpacing(bCPoint const & a_Point, eSVegetationNodeEntry const & a_Entry, TSBool a_bAllMeshes,
                                bTValArray<TSI32> * a_pCollected);
    void   RemoveEntry(bCVector const & a_vecPosition);
    void   RemoveEntries(bCVector2 const & a_vecCenter, TSF32 a_fRadius,
                         bTObjArray<eSVegetationMeshID> const * a_pFilter = nullptr);
    void   RemoveEntries(eSVegetationMeshID a_MeshID);
    void   RemapMeshID(eSVegetationMeshID a_Old, eSVegetationMeshID a_New);
    void   CollectGridNodes(bTValArray<eCVegetation_GridNode *> & a_arrOut, bCVector2 const & a_vecCenter,
                            TSF32 a_fRadius) const;
    void   BuildMeshToEntryMaps();
    void   UpdateBounds(TSBool a_bRecomputeNodes);
    // The cells around the camera within the cache range (absolute cell
    // coordinates, not clipped to the grid).
    void CalculateCacheRect(eCCameraBase const & a_Camera, bCRect & a_rectOut) const;
    void CalculateCacheRect(bCVector const & a_vecCamera, bCRect & a_rectOut) const;

protected:
    friend class eCVegetationBrush_PS;

    eCVegetation_GridNode * GetOrCreateNodeAt(TSI32 a_iIndex);
    eCVegetation_GridNode * GetOrCreateNodeAt(bCPoint const & a_Point);
    eCVegetation_GridNode * GetOrCreateNodeAt(bCVector2 const & a_vecWorld);

private:
    // The absolute cell of a world coordinate by the cell rule.
    TSI32 ToCell(TSF32 a_fWorld) const;
    bool  IsRectValid() const;
    void  ReleaseNodes();
    // Calls the visitor with every node in the cell range of the square.
    template <typename F> void ForNodesInSquare(bCVector2 const & a_vecCenter, TSF32 a_fRadius, F && a_Visit) const;

    TSF32                                m_fCellSize   = 1000.0f;
    TSF32                                m_fCacheRange = 5000.0f;
    bCRect                               m_rectGrid;
    std::vector<eCVegetation_GridNode *> m_arrNodes;
    bCBox                                m_boxBounds;
    bCVector2                            m_vecFade = bCVector2(0.0f, 0.0f);
    eCVegetation_PS *                    m_pOwner  = nullptr;
};

#endif
