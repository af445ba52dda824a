/*
 * Sorts vegetation entries into square cells over world X and Z, and grows its rectangle as
 * entries arrive outside it. The rectangle is in absolute cell numbers with right and bottom
 * exclusive; the node array covers it row by row, with null for a cell not yet used, and holds one
 * reference per node. ToCell decides the cell for inserting and for looking up, so both must go
 * through it. Inserting and removing leave the grid's own box alone until UpdateBounds is called.
 * Reading rebuilds rectangle, nodes and box in the order in which writing stored them.
 */
#include "engine/components/environment/ts_vegetation_grid.h"

#include <algorithm>
#include <cmath>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/environment/ts_vegetation_gridnode.h"
#include "engine/components/scene/ts_camerabase.h"

TS_IMPLEMENT_PROPERTYOBJECT_EX(eCVegetation_Grid, bCObjectRefBase,
                               bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming, nullptr, nullptr)

namespace
{
    constexpr TSU16 g_u16GridVersion = 2;
    // A cell index and the least node record (version, box, count).
    constexpr TSI64 g_i64MinStoredNode = 4 + 2 + 24 + 4;

    // Left and top lie beyond right and bottom, so IsRectValid fails and CellsOf gives -1. It must
    // not be merged with a real rectangle: for a cell at -5 the right edge -1 would win over -4.
    bCRect const g_rectInvalidGrid(0x7FFFFFFF, 0x7FFFFFFF, -1, -1);

    void ReportGrid(char const * a_pcText)
    {
        g_RKReportDataFault(a_pcText, __FILE__, __LINE__);
    }

    // Cells of a rectangle, in 64 bits; -1 for one of negative size.
    TSI64 CellsOf(bCRect const & a_Rect)
    {
        // Widened before subtracting, since the difference of two 32-bit edges may not fit in 32
        // bits. A rectangle from (0, 0) to (3, 2) gives 6, one without width gives 0.
        TSI64 const i64Width  = static_cast<TSI64>(a_Rect.GetRight()) - a_Rect.GetLeft();
        TSI64 const i64Height = static_cast<TSI64>(a_Rect.GetBottom()) - a_Rect.GetTop();
        if (i64Width < 0 || i64Height < 0)
            return -1;
        // A side above the cap is enough to refuse; it also keeps the
        // product inside 64 bits.
        if (i64Width > eCVegetation_Grid::ms_i64MaxCells || i64Height > eCVegetation_Grid::ms_i64MaxCells)
            return eCVegetation_Grid::ms_i64MaxCells + 1;
        return i64Width * i64Height;
    }

    bool IsValidCellSize(TSF32 a_fSize)
    {
        return std::isfinite(a_fSize) && a_fSize > 0.0f;
    }
} // namespace

eCVegetation_Grid::eCVegetation_Grid()
{
    m_rectGrid = g_rectInvalidGrid;
    m_boxBounds.SetBox(bCVector(-1.0f), bCVector(1.0f));
}

// A copy starts without nodes and without a rectangle; entries, cell size and owner are not taken
// from the source.
eCVegetation_Grid::eCVegetation_Grid(eCVegetation_Grid const & a_Source) : bCObjectRefBase(a_Source)
{
    m_rectGrid = g_rectInvalidGrid;
    m_boxBounds.SetBox(bCVector(-1.0f), bCVector(1.0f));
}

// Only the base part is assigned; this grid keeps its own nodes, rectangle and cell size.
eCVegetation_Grid & eCVegetation_Grid::operator=(eCVegetation_Grid const & a_Source)
{
    bCObjectRefBase::operator=(a_Source);
    return *this;
}

eCVegetation_Grid::~eCVegetation_Grid()
{
    ReleaseNodes();
}

TSU16 eCVegetation_Grid::GetVersion() const
{
    return g_u16GridVersion;
}

// Gives back the array's reference to each node and empties the array. The rectangle is not
// touched, so each caller that goes on using the grid sets it as well.
void eCVegetation_Grid::ReleaseNodes()
{
    for (eCVegetation_GridNode * pNode : m_arrNodes)
        if (pNode)
            pNode->ReleaseReference();
    m_arrNodes.clear();
    m_arrNodes.shrink_to_fit();
}

// Back to the starting values, except that the owner stays: OnRead calls this first and then needs
// m_pOwner for the nodes it makes.
void eCVegetation_Grid::Destroy()
{
    m_fCellSize = 1000.0f;
    ReleaseNodes();
    m_rectGrid    = g_rectInvalidGrid;
    m_fCacheRange = 5000.0f;
    m_boxBounds.SetBox(bCVector(-1.0f), bCVector(1.0f));
}

bEResult eCVegetation_Grid::Create(eCVegetation_PS * a_pOwner, TSF32 a_fCellSize)
{
    Destroy();
    m_pOwner    = a_pOwner;
    // Set after Destroy, which would put the size back to 1000. An unusable size falls back to
    // that value instead of failing.
    m_fCellSize = IsValidCellSize(a_fCellSize) ? a_fCellSize : 1000.0f;
    return bEResult_Ok;
}

bool eCVegetation_Grid::IsRectValid() const
{
    // Equal edges count as valid, so a valid rectangle can still have no cells; callers that need
    // nodes also test the array.
    return m_rectGrid.GetRight() >= m_rectGrid.GetLeft() && m_rectGrid.GetBottom() >= m_rectGrid.GetTop();
}

TSI32 eCVegetation_Grid::GetGridWidth() const
{
    // Reported as 0 while there are no nodes, whatever the rectangle holds, so range checks and
    // loops over the grid find nothing.
    return m_arrNodes.empty() ? 0 : m_rectGrid.GetRight() - m_rectGrid.GetLeft();
}

TSI32 eCVegetation_Grid::GetGridHeight() const
{
    return m_arrNodes.empty() ? 0 : m_rectGrid.GetBottom() - m_rectGrid.GetTop();
}

TSI32 eCVegetation_Grid::ToCell(TSF32 a_fWorld) const
{
    // The reciprocal and the product each rounded to single precision; the
    // rounding to the cell is to nearest, halves to even.
    volatile TSF32 const fReciprocal = 1.0f / m_fCellSize;
    volatile TSF32 const fProduct    = a_fWorld * fReciprocal;
    return g_RoundToInt(fProduct);
}

void eCVegetation_Grid::WorldToGridSpace(bCVector2 const & a_vecWorld, bCPoint & a_Point) const
{
    // In 64 bits and kept a little inside the 32-bit range, so that far
    // coordinates and their neighbour cells never overflow; such a cell
    // lies outside every grid anyway.
    auto const Relative = [](TSI32 a_iCell, TSI32 a_iOrigin)
    {
        TSI64 const i64Cell = static_cast<TSI64>(a_iCell) - a_iOrigin;
        return static_cast<TSI32>(std::clamp<TSI64>(i64Cell, INT32_MIN + 2ll, INT32_MAX - 2ll));
    };
    a_Point = bCPoint(Relative(ToCell(a_vecWorld.GetX()), m_rectGrid.GetLeft()),
                      Relative(ToCell(a_vecWorld.GetY()), m_rectGrid.GetTop()));
}

void eCVegetation_Grid::WorldToGridSpace(bCVector2 const & a_vecWorld, bCPoint & a_Point, bCVector2 & a_vecLocal) const
{
    WorldToGridSpace(a_vecWorld, a_Point);
    auto const Local = [this](TSF32 a_fValue)
    {
        // fmod keeps the sign of the value, so a negative rest is moved up by one cell: -250 with
        // a size of 1000 becomes 750.
        TSF32 fRest = std::fmod(a_fValue, m_fCellSize);
        if (fRest < 0.0f)
            fRest += m_fCellSize;
        return fRest;
    };
    a_vecLocal = bCVector2(Local(a_vecWorld.GetX()), Local(a_vecWorld.GetY()));
}

void eCVegetation_Grid::GridToWorldSpace(bCPoint const & a_Point, bCVector2 & a_vecWorld) const
{
    // The cell number is made absolute before it is scaled. Since ToCell rounds to nearest, the
    // result is the middle of the range that falls into the cell: column 3 of a grid starting at
    // -2, with size 1000, gives 1000.
    a_vecWorld = bCVector2(static_cast<TSF32>(a_Point.GetX() + m_rectGrid.GetLeft()) * m_fCellSize,
                           static_cast<TSF32>(a_Point.GetY() + m_rectGrid.GetTop()) * m_fCellSize);
}

void eCVegetation_Grid::GridToWorldSpace(bCPoint const & a_Point, bCVector2 const & a_vecOffset,
                                         bCVector2 & a_vecWorld) const
{
    GridToWorldSpace(a_Point, a_vecWorld);
    a_vecWorld = bCVector2(a_vecWorld.GetX() + a_vecOffset.GetX(), a_vecWorld.GetY() + a_vecOffset.GetY());
}

void eCVegetation_Grid::GetWorldOffset(bCVector2 & a_vecWorld) const
{
    a_vecWorld = bCVector2(static_cast<TSF32>(m_rectGrid.GetLeft()) * m_fCellSize,
                           static_cast<TSF32>(m_rectGrid.GetTop()) * m_fCellSize);
}

void eCVegetation_Grid::GetWorldDimension(bCVector2 & a_vecWorld) const
{
    a_vecWorld =
        bCVector2(static_cast<TSF32>(GetGridWidth()) * m_fCellSize, static_cast<TSF32>(GetGridHeight()) * m_fCellSize);
}

void eCVegetation_Grid::GetWorldRect(bCVector2 & a_vecMin, bCVector2 & a_vecMax) const
{
    bCVector2 vecSize;
    GetWorldOffset(a_vecMin);
    GetWorldDimension(vecSize);
    // Without nodes the dimension is 0, and both corners are the same.
    a_vecMax = bCVector2(a_vecMin.GetX() + vecSize.GetX(), a_vecMin.GetY() + vecSize.GetY());
}

void eCVegetation_Grid::CellIndexToGrid(TSI32 a_iIndex, bCPoint & a_Point) const
{
    TSI32 const iWidth = GetGridWidth();
    // Without cells there is nothing to divide by, and the caller's point stays unchanged. With a
    // width of 4, index 9 is column 1 of row 2.
    if (iWidth <= 0)
        return;
    a_Point = bCPoint(a_iIndex % iWidth, a_iIndex / iWidth);
}

// Null means either a cell outside the grid or one without a node yet.
eCVegetation_GridNode * eCVegetation_Grid::GetNodeAt(bCPoint const & a_Point) const
{
    if (a_Point.GetX() < 0 || a_Point.GetX() >= GetGridWidth() || a_Point.GetY() < 0 ||
        a_Point.GetY() >= GetGridHeight())
        return nullptr;
    return m_arrNodes[static_cast<size_t>(GridToCellIndex(a_Point))];
}

eCVegetation_GridNode * eCVegetation_Grid::GetNodeAt(bCVector2 const & a_vecWorld) const
{
    bCPoint Point;
    WorldToGridSpace(a_vecWorld, Point);
    return GetNodeAt(Point);
}

// Does not check the index, which must lie inside the array. The slot is taken by reference so
// that a new node is stored in it, and the array keeps the node's first reference.
eCVegetation_GridNode * eCVegetation_Grid::GetOrCreateNodeAt(TSI32 a_iIndex)
{
    eCVegetation_GridNode *& pNode = m_arrNodes[static_cast<size_t>(a_iIndex)];
    if (!pNode)
    {
        pNode = new eCVegetation_GridNode;
        pNode->SetOwner(m_pOwner);
    }
    return pNode;
}

eCVegetation_GridNode * eCVegetation_Grid::GetOrCreateNodeAt(bCPoint const & a_Point)
{
    return GetOrCreateNodeAt(GridToCellIndex(a_Point));
}

// Does not grow the grid: the position has to lie inside it already. InsertEntry is the way in for
// positions that may lie outside.
eCVegetation_GridNode * eCVegetation_Grid::GetOrCreateNodeAt(bCVector2 const & a_vecWorld)
{
    bCPoint Point;
    WorldToGridSpace(a_vecWorld, Point);
    return GetOrCreateNodeAt(Point);
}

// Gives the grid a new rectangle and carries over the nodes whose cells lie in it; the others are
// released with their entries. With a_bMerge the target is first widened to hold the old
// rectangle, so no node is lost. A target of negative size empties the grid and counts as success;
// too many cells change nothing.
bool eCVegetation_Grid::ResizeGrid(bCRect const & a_rectTarget, TSBool a_bMerge)
{
    bCRect rectTarget = a_rectTarget;
    if (a_bMerge && IsRectValid())
        rectTarget = bCRect(std::min(a_rectTarget.GetLeft(), m_rectGrid.GetLeft()),
                            std::min(a_rectTarget.GetTop(), m_rectGrid.GetTop()),
                            std::max(a_rectTarget.GetRight(), m_rectGrid.GetRight()),
                            std::max(a_rectTarget.GetBottom(), m_rectGrid.GetBottom()));
    TSI64 const i64Cells = CellsOf(rectTarget);
    if (i64Cells < 0)
    {
        ReleaseNodes();
        m_rectGrid = rectTarget;
        return true;
    }
    if (i64Cells > ms_i64MaxCells)
    {
        ReportGrid("eCVegetation_Grid: the grid would exceed 4,194,304 cells; it keeps its size");
        return false;
    }
    TSI32 const                          iWidth  = rectTarget.GetRight() - rectTarget.GetLeft();
    TSI32 const                          iHeight = rectTarget.GetBottom() - rectTarget.GetTop();
    std::vector<eCVegetation_GridNode *> arrNew(static_cast<size_t>(i64Cells), nullptr);
    if (IsRectValid() && !m_arrNodes.empty())
    {
        TSI32 const iOldWidth  = GetGridWidth();
        TSI32 const iOldHeight = GetGridHeight();
        // The shift from old to new columns and rows. When the left edge moves from 2 to 0, the
        // shift is -2 and old column 0 becomes column 2.
        TSI64 const i64Dx      = static_cast<TSI64>(rectTarget.GetLeft()) - m_rectGrid.GetLeft();
        TSI64 const i64Dy      = static_cast<TSI64>(rectTarget.GetTop()) - m_rectGrid.GetTop();
        for (TSI32 y = 0; y < iOldHeight; ++y)
            for (TSI32 x = 0; x < iOldWidth; ++x)
            {
                eCVegetation_GridNode *& pOld = m_arrNodes[static_cast<size_t>(y) * iOldWidth + x];
                TSI64 const              i64X = x - i64Dx;
                TSI64 const              i64Y = y - i64Dy;
                if (pOld && i64X >= 0 && i64X < iWidth && i64Y >= 0 && i64Y < iHeight)
                {
                    arrNew[static_cast<size_t>(i64Y * iWidth + i64X)] = pOld;
                    // The reference moves with the pointer. Clearing the old slot keeps
                    // ReleaseNodes, called below on the old array, from releasing a node that is
                    // still in use.
                    pOld                                              = nullptr;
                }
            }
    }
    ReleaseNodes();
    m_arrNodes.swap(arrNew);
    m_rectGrid = rectTarget;
    return true;
}

bool eCVegetation_Grid::InsertEntry(eSVegetationNodeEntry const & a_Entry)
{
    TSI32 const iX = ToCell(a_Entry.m_arrPosition[0]);
    TSI32 const iY = ToCell(a_Entry.m_arrPosition[2]);
    // Either end of the integer range is taken as a coordinate that fits no cell. Refusing the
    // upper end also keeps iX + 1 and iY + 1 below from overflowing.
    if (iX == INT32_MIN || iY == INT32_MIN || iX == INT32_MAX || iY == INT32_MAX)
    {
        ReportGrid("eCVegetation_Grid: an entry lies too far out for any cell; it is not inserted");
        return false;
    }
    bool const bInside = !m_arrNodes.empty() && iX >= m_rectGrid.GetLeft() && iX < m_rectGrid.GetRight() &&
                         iY >= m_rectGrid.GetTop() && iY < m_rectGrid.GetBottom();
    // Merging a single cell stretches the rectangle just far enough: columns 0 to 3 and an entry
    // in column 6 give columns 0 to 6. The origin may move in doing so, which is why the local
    // cell is computed only afterwards.
    if (!bInside && !ResizeGrid(bCRect(iX, iY, iX + 1, iY + 1), TSTrue))
        return false;
    GetOrCreateNodeAt(bCPoint(iX - m_rectGrid.GetLeft(), iY - m_rectGrid.GetTop()))->AddEntry(a_Entry);
    return true;
}

TSBool eCVegetation_Grid::IntersectsMinSpacing(bCPoint const & a_Point, eSVegetationNodeEntry const & a_Entry,
                                               TSBool a_bAllMeshes, bTValArray<TSI32> * a_pCollected)
{
    eCVegetation_GridNode * pNode = GetNodeAt(a_Point);
    return pNode ? pNode->IntersectsMinSpacing(a_Entry, a_bAllMeshes, a_pCollected) : TSFalse;
}

// Looks at the entry's cell and its eight neighbours, so conflicts farther away than that are not
// seen. On an empty grid the entry goes straight to InsertEntry.
TSBool eCVegetation_Grid::InsertEntryCheckSpacing(eSVegetationNodeEntry const & a_Entry, TSBool a_bAllMeshes,
                                                  TSBool a_bRemoveOthers)
{
    if (IsRectValid() && !m_arrNodes.empty())
    {
        bCPoint Point;
        WorldToGridSpace(bCVector2(a_Entry.m_arrPosition[0], a_Entry.m_arrPosition[2]), Point);
        // One list per cell, because the indices count within a node. The first pass only gathers,
        // so a refusal from a later cell leaves every entry in place; the second walks the cells
        // in the same order to match lists and nodes.
        bTValArray<TSI32> arrCollected[9];
        TSI32             iCell = 0;
        for (TSI32 dy = -1; dy <= 1; ++dy)
            for (TSI32 dx = -1; dx <= 1; ++dx, ++iCell)
                if (IntersectsMinSpacing(bCPoint(Point.GetX() + dx, Point.GetY() + dy), a_Entry, a_bAllMeshes,
                                         a_bRemoveOthers ? &arrCollected[iCell] : nullptr))
                    return TSFalse;
        if (a_bRemoveOthers)
        {
            iCell = 0;
            for (TSI32 dy = -1; dy <= 1; ++dy)
                for (TSI32 dx = -1; dx <= 1; ++dx, ++iCell)
                {
                    eCVegetation_GridNode * pNode = GetNodeAt(bCPoint(Point.GetX() + dx, Point.GetY() + dy));
                    if (!pNode)
                        continue;
                    for (TSI32 i = 0; i < arrCollected[iCell].GetCount(); ++i)
                        pNode->RemoveEntryAt(arrCollected[iCell][i]);
                    pNode->UpdateBounds();
                }
        }
    }
    return InsertEntry(a_Entry) ? TSTrue : TSFalse;
}

// Visits whole cells that the square touches, so an exact distance test is left to the visitor.
// The limits are fixed before the walk, hence the visitor must not resize the grid. A negative
// radius puts the last cell before or at the first and visits at most one.
template <typename F>
void eCVegetation_Grid::ForNodesInSquare(bCVector2 const & a_vecCenter, TSF32 a_fRadius, F && a_Visit) const
{
    if (m_arrNodes.empty())
        return;
    bCPoint First;
    bCPoint Last;
    WorldToGridSpace(bCVector2(a_vecCenter.GetX() - a_fRadius, a_vecCenter.GetY() - a_fRadius), First);
    WorldToGridSpace(bCVector2(a_vecCenter.GetX() + a_fRadius, a_vecCenter.GetY() + a_fRadius), Last);
    // Only the cells inside the grid are visited, so the walk costs no more
    // than the grid, however large the square.
    TSI32 const iTop    = std::max(First.GetY(), 0);
    TSI32 const iBottom = std::min(Last.GetY(), GetGridHeight() - 1);
    TSI32 const iLeft   = std::max(First.GetX(), 0);
    TSI32 const iRight  = std::min(Last.GetX(), GetGridWidth() - 1);
    for (TSI32 y = iTop; y <= iBottom; ++y)
        for (TSI32 x = iLeft; x <= iRight; ++x)
            if (eCVegetation_GridNode * pNode = m_arrNodes[static_cast<size_t>(y) * GetGridWidth() + x])
                a_Visit(*pNode);
}

// Searches only the cell that the position rounds to. The node stays in the grid even when it has
// no entries left.
void eCVegetation_Grid::RemoveEntry(bCVector const & a_vecPosition)
{
    if (eCVegetation_GridNode * pNode = GetNodeAt(bCVector2(a_vecPosition.GetX(), a_vecPosition.GetZ())))
        pNode->RemoveEntry(a_vecPosition);
}

void eCVegetation_Grid::RemoveEntries(bCVector2 const & a_vecCenter, TSF32 a_fRadius,
                                      bTObjArray<eSVegetationMeshID> const * a_pFilter)
{
    ForNodesInSquare(a_vecCenter, a_fRadius,
                     [&](eCVegetation_GridNode & a_Node) { a_Node.RemoveEntries(a_vecCenter, a_fRadius, a_pFilter); });
}

void eCVegetation_Grid::RemoveEntries(eSVegetationMeshID a_MeshID)
{
    for (eCVegetation_GridNode * pNode : m_arrNodes)
        if (pNode)
            pNode->RemoveEntries(a_MeshID);
}

void eCVegetation_Grid::RemapMeshID(eSVegetationMeshID a_Old, eSVegetationMeshID a_New)
{
    for (eCVegetation_GridNode * pNode : m_arrNodes)
        if (pNode)
            pNode->RemapMeshID(a_Old, a_New);
}

// Adds plain pointers without taking references; they hold only as long as the grid keeps the
// nodes.
void eCVegetation_Grid::CollectGridNodes(bTValArray<eCVegetation_GridNode *> & a_arrOut, bCVector2 const & a_vecCenter,
                                         TSF32 a_fRadius) const
{
    ForNodesInSquare(a_vecCenter, a_fRadius, [&](eCVegetation_GridNode & a_Node) { a_arrOut.Add(&a_Node); });
}

void eCVegetation_Grid::BuildMeshToEntryMaps()
{
    for (eCVegetation_GridNode * pNode : m_arrNodes)
        if (pNode)
            pNode->BuildMeshToEntryMap();
}

// The box starts invalid, so that only node boxes count in it. If no node gives a valid box, it
// falls back to the cube from -1 to 1 that a new grid has.
void eCVegetation_Grid::UpdateBounds(TSBool a_bRecomputeNodes)
{
    m_boxBounds.Invalidate();
    for (eCVegetation_GridNode * pNode : m_arrNodes)
    {
        if (!pNode)
            continue;
        if (a_bRecomputeNodes)
            pNode->UpdateBounds();
        m_boxBounds.Merge(pNode->GetBoundingBox());
    }
    if (!m_boxBounds.IsValid())
        m_boxBounds.SetBox(bCVector(-1.0f), bCVector(1.0f));
}

// Sorts all entries again at the new size. The old nodes are set aside and their entries copied
// out, so they remain complete for the way back. Smaller cells multiply quickly: 2000 by 2000
// cells cut to half size would need 16,000,000, above the limit.
bool eCVegetation_Grid::SetNodeDimension(TSF32 a_fCellSize)
{
    if (a_fCellSize == m_fCellSize)
        return true;
    if (!IsValidCellSize(a_fCellSize))
    {
        ReportGrid("eCVegetation_Grid: a cell size must be a positive number; the grid keeps its size");
        return false;
    }
    std::vector<eCVegetation_GridNode *> arrOld;
    arrOld.swap(m_arrNodes);
    bCRect const rectOld  = m_rectGrid;
    TSF32 const  fOldSize = m_fCellSize;
    // Rectangle and size change before the first insert, since ToCell uses the new size and the
    // grid has to grow from nothing. It ends up covering just the cells between the outermost
    // entries.
    m_rectGrid            = g_rectInvalidGrid;
    m_fCellSize           = a_fCellSize;
    bool bInsertedAll     = true;
    for (eCVegetation_GridNode * pNode : arrOld)
        if (pNode)
            for (TSI32 i = 0; i < pNode->GetEntryCount() && bInsertedAll; ++i)
                bInsertedAll = InsertEntry(pNode->GetEntry(i));
    if (!bInsertedAll)
    {
        // Too many cells at the new size: the grid stays as it was.
        ReleaseNodes();
        // ReleaseNodes has emptied the array of the new nodes, so the swap puts the old ones back
        // and leaves nothing to free in arrOld.
        m_arrNodes.swap(arrOld);
        m_rectGrid  = rectOld;
        m_fCellSize = fOldSize;
        return false;
    }
    for (eCVegetation_GridNode * pNode : arrOld)
        if (pNode)
            pNode->ReleaseReference();
    return true;
}

void eCVegetation_Grid::CalculateCacheRect(bCVector const & a_vecCamera, bCRect & a_rectOut) const
{
    TSF32 const fX = a_vecCamera.GetX();
    TSF32 const fZ = a_vecCamera.GetZ();
    TSF32 const fR = m_fCacheRange;
    // In absolute cell numbers and not cut to the grid. The added 1 makes right and bottom
    // exclusive: a camera at 0 with range 5000 and size 1000 gives -5 to 6, which is 11 columns.
    a_rectOut      = bCRect(ToCell(fX - fR), ToCell(fZ - fR), ToCell(fX + fR) + 1, ToCell(fZ + fR) + 1);
}

void eCVegetation_Grid::CalculateCacheRect(eCCameraBase const & a_Camera, bCRect & a_rectOut) const
{
    CalculateCacheRect(a_Camera.GetPosition(), a_rectOut);
}

TSBool eCVegetation_Grid::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16GridVersion);
    a_Stream.Write(m_fCellSize);
    a_Stream.Write(m_rectGrid.GetLeft());
    a_Stream.Write(m_rectGrid.GetTop());
    a_Stream.Write(m_rectGrid.GetRight());
    a_Stream.Write(m_rectGrid.GetBottom());
    TSU32 u32Nodes = 0;
    // Only cells with a node are stored, so the count goes first and each record begins with its
    // cell index. The index depends on the grid's width, which the reader knows from the rectangle
    // written before.
    for (eCVegetation_GridNode * pNode : m_arrNodes)
        u32Nodes += pNode ? 1u : 0u;
    a_Stream.Write(u32Nodes);
    for (size_t i = 0; i < m_arrNodes.size(); ++i)
        if (m_arrNodes[i])
        {
            a_Stream.Write(static_cast<TSU32>(i));
            m_arrNodes[i]->OnWrite(a_Stream);
        }
    m_boxBounds >> a_Stream;
    return TSTrue;
}

// The size and the rectangle are checked before anything is allocated, and a refusal there leaves
// the grid as Destroy made it. A failure among the nodes leaves those read so far in place with a
// result of TSFalse.
TSBool eCVegetation_Grid::OnRead(bCIStream & a_Stream)
{
    Destroy();
    TSU16 u16Version = 0;
    TSF32 fCellSize  = 0.0f;
    TSI32 arrRect[4] = {};
    a_Stream.Read(u16Version);
    a_Stream.Read(fCellSize);
    for (TSI32 & iValue : arrRect)
        a_Stream.Read(iValue);
    if (a_Stream.IsFailed())
        return TSFalse;
    if (!IsValidCellSize(fCellSize))
    {
        ReportGrid("eCVegetation_Grid: the stored cell size is not a positive number; the record is refused");
        a_Stream.SetFailed();
        return TSFalse;
    }
    bCRect const rectStored(arrRect[0], arrRect[1], arrRect[2], arrRect[3]);
    TSI64 const  i64Cells = CellsOf(rectStored);
    // A grid stored empty has the invalid rectangle, for which CellsOf gives -1. That passes here,
    // and ResizeGrid makes an empty grid of it.
    if (i64Cells > ms_i64MaxCells)
    {
        ReportGrid("eCVegetation_Grid: the stored rectangle holds more than 4,194,304 cells; the record is refused");
        a_Stream.SetFailed();
        return TSFalse;
    }
    m_fCellSize = fCellSize;
    ResizeGrid(rectStored, TSFalse);
    TSU32 u32Nodes = 0;
    a_Stream.Read(u32Nodes);
    TSI64 const i64Left = a_Stream.GetRemainingSize();
    // Bounds the loop before it runs. With 100 bytes left and at least 34 a node, no more than 2
    // nodes are believed; a negative remaining size skips that part of the test.
    if (a_Stream.IsFailed() || u32Nodes > m_arrNodes.size() ||
        (i64Left >= 0 && static_cast<TSI64>(u32Nodes) > i64Left / g_i64MinStoredNode))
    {
        if (!a_Stream.IsFailed())
            ReportGrid("eCVegetation_Grid: the stored node count exceeds the cells or the bytes left");
        a_Stream.SetFailed();
        return TSFalse;
    }
    for (TSU32 n = 0; n < u32Nodes; ++n)
    {
        TSU32 u32Index = 0;
        a_Stream.Read(u32Index);
        if (a_Stream.IsFailed())
            return TSFalse;
        if (u32Index >= m_arrNodes.size())
        {
            ReportGrid("eCVegetation_Grid: a stored cell lies outside the grid; its node is dropped");
            // The record still has to be read to its end, or the next index would be taken from
            // the middle of it. A throwaway node does that.
            eCVegetation_GridNode * pDropped = new eCVegetation_GridNode;
            TSBool const            bRead    = pDropped->OnRead(a_Stream);
            pDropped->ReleaseReference();
            if (!bRead)
                return TSFalse;
            continue;
        }
        // The index is below the array's size, so it fits the signed type. An index stored twice
        // reads into the same node again.
        if (!GetOrCreateNodeAt(static_cast<TSI32>(u32Index))->OnRead(a_Stream))
            return TSFalse;
    }
    // Records before version 2 carry no box, so it is put together from the boxes of the nodes
    // just read.
    if (u16Version >= 2)
        m_boxBounds << a_Stream;
    else
    {
        m_boxBounds.Invalidate();
        for (eCVegetation_GridNode * pNode : m_arrNodes)
            if (pNode)
                m_boxBounds.Merge(pNode->GetBoundingBox());
    }
    return a_Stream.IsFailed() ? TSFalse : TSTrue;
}
