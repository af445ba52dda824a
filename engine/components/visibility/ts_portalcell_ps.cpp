/*
 * Loads hull and occluder mesh geometry, and stores, links, saves and draws the portals through
 * which one cell leads to another. Mesh requests go by name through an installable function
 * pointer, which may be the resource reader defined here. A portal holds its target twice, as an
 * entity reference that goes to the stream and as a pointer cached by the first successful lookup.
 * The cell's stream code wraps the portals' own records, so the write and read sides of both
 * layers must keep the same field order. Mesh source and debug sink are file-wide state shared by
 * all cells.
 */
#include "engine/components/visibility/ts_portalcell_ps.h"

#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/components/resource/ts_vertexbufferarray.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/visibility/ts_portaladmin.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCPortalCell_PS, eCEntityPropertySet)

namespace
{
    constexpr TSU16 g_u16CellVersion = 3;
    // The shortest portal record: version, corners and normal, a proxy
    // without reference.
    constexpr TSI64 g_i64MinPortalRecord = 2 + 60 + 3;

    eCPortalCell_PS::eFDrawTriangles g_pfnDebugTriangles = nullptr;
    eFPortalMeshSource               g_pfnMeshSource     = nullptr;

    TSBool IsFinite(bCVector const & a_vecPoint)
    {
        return std::isfinite(a_vecPoint.GetX()) && std::isfinite(a_vecPoint.GetY()) && std::isfinite(a_vecPoint.GetZ());
    }

    TSBool AreCornersFinite(eCPortalBSP::eSPortalRect const & a_Rect)
    {
        for (bCVector const & vecCorner : a_Rect.m_arrCorners)
            if (!IsFinite(vecCorner))
                return TSFalse;
        return TSTrue;
    }

    TSF32 TriangleArea(bCVector const & a_vecA, bCVector const & a_vecB, bCVector const & a_vecC)
    {
        return 0.5f * bCVector::CrossProduct(a_vecB - a_vecA, a_vecC - a_vecA).GetMagnitude();
    }

    // Compares corner by corner at equal index, so the same rectangle stored from another starting
    // corner counts as different.
    TSBool SameCorners(eCPortal const & a_Left, eCPortal const & a_Right)
    {
        for (TSI32 i = 0; i < 4; ++i)
            if (a_Left.GetPortalRect().m_arrCorners[i] != a_Right.GetPortalRect().m_arrCorners[i])
                return TSFalse;
        return TSTrue;
    }
} // namespace

eFPortalMeshSource g_SetPortalMeshSource(eFPortalMeshSource a_pfnSource)
{
    eFPortalMeshSource pfnOld = g_pfnMeshSource;
    g_pfnMeshSource           = a_pfnSource;
    return pfnOld;
}

TSBool g_GetPortalMesh(bCString const & a_strName, eSPortalMeshData & a_Data)
{
    // On this early exit a_Data is left as the caller passed it; only an installed source gets to
    // fill or reset it.
    if (!g_pfnMeshSource || a_strName.IsEmpty())
        return TSFalse;
    return g_pfnMeshSource(a_strName, a_Data);
}

TSBool g_ReadPortalMesh(eCMeshResource2 const & a_Mesh, eSPortalMeshData & a_Data)
{
    // Starting from empty data means the early return below also hands back nothing left over from
    // an earlier mesh.
    a_Data                                        = eSPortalMeshData();
    eTVertexBufferArray<bCVector> const Positions = a_Mesh.GetPositionData(true);
    eTIndexBufferArray<TSU32> const     Indices   = a_Mesh.GetIndexData(true);
    if (!Positions.IsValid() || !Indices.IsValid() || !Positions.Lock())
        return TSFalse;
    for (TSU32 i = 0; i < Positions.GetCount(); ++i)
        a_Data.m_arrPositions.Add(Positions.Get(i));
    Positions.UnLock();
    if (!Indices.Lock())
    {
        a_Data = eSPortalMeshData();
        return TSFalse;
    }
    TSBool bInRange = TSTrue;
    for (TSU32 i = 0; i < Indices.GetCount(); ++i)
    {
        // The flag stays false after the first bad index, but the loop runs on so that the single
        // UnLock below is always reached. With 8 positions the highest accepted index is 7; an
        // index of 8 discards the whole mesh.
        bInRange = bInRange && Indices[i] < Positions.GetCount();
        a_Data.m_arrIndices.Add(Indices[i]);
    }
    Indices.UnLock();
    if (!bInRange)
    {
        a_Data = eSPortalMeshData();
        return TSFalse;
    }
    for (eCSubMesh const & SubMesh : a_Mesh.GetSubMeshes())
    {
        eSPortalMeshData::eSSubMesh Sub;
        Sub.m_u32FirstIndex = SubMesh.GetFirstIndex();
        Sub.m_u32IndexCount = SubMesh.GetIndexCount();
        a_Data.m_arrSubMeshes.Add(Sub);
    }
    a_Data.m_Box = a_Mesh.GetBoundary();
    return TSTrue;
}

TSBool g_ReadPortalMeshResource(bCString const & a_strName, eSPortalMeshData & a_Data)
{
    a_Data                        = eSPortalMeshData();
    eCMeshResource2 * const pMesh = a_strName.IsEmpty() ? nullptr : eCResource2::GetMesh(a_strName);
    // Both the result of the request and the state of the resource afterwards must be free of
    // failure before the buffers are read.
    if (!pMesh || pMesh->RequestData(eEResourceLoadMode_Direct) == eEResourceState_Failed ||
        pMesh->GetResourceState() == eEResourceState_Failed)
        return TSFalse;
    return g_ReadPortalMesh(*pMesh, a_Data);
}

// --- eCPortal ---------------------------------------------------------------

eCPortal::eCPortal() : m_pCell(nullptr), m_fArea(0.0f)
{
    // An invalid box is the empty state that UpdatePortalBox also starts from, so a portal without
    // corners encloses nothing.
    m_Box.Invalidate();
}

eCPortal::eCPortal(eCPortal const & a_Source)
    : m_Rect(a_Source.m_Rect), m_Box(a_Source.m_Box), m_pCell(a_Source.m_pCell), m_CellProxy(a_Source.m_CellProxy),
      m_fArea(a_Source.m_fArea)
{
}

eCPortal & eCPortal::operator=(eCPortal const & a_Source)
{
    m_Rect      = a_Source.m_Rect;
    m_Box       = a_Source.m_Box;
    m_pCell     = a_Source.m_pCell;
    m_CellProxy = a_Source.m_CellProxy;
    m_fArea     = a_Source.m_fArea;
    return *this;
}

eCPortal::~eCPortal()
{
    m_CellProxy.Clear();
}

// Resolves lazily, which is why the pointer and the proxy are mutable. While the proxy yields no
// entity the reference is kept, so a later call can try again; an entity without a suitable
// property set loses the reference for good. Once cached, the pointer is returned without
// consulting the proxy.
eCPortalCell_PS * eCPortal::GetCell() const
{
    if (m_pCell)
        return m_pCell;
    eCEntity * pEntity = m_CellProxy.GetEntity();
    if (!pEntity)
        return nullptr;
    eCEntityPropertySet * pSet = pEntity->GetPropertySet(eEPropertySetType_PortalRoom);
    if (!pSet)
        pSet = pEntity->GetPropertySet(eEPropertySetType_Occluder);
    m_pCell = dynamic_cast<eCPortalCell_PS *>(pSet);
    if (!m_pCell)
        m_CellProxy.Clear();
    return m_pCell;
}

void eCPortal::SetCell(eCPortalCell_PS * a_pCell)
{
    // The old reference goes first, so passing null leaves a portal with neither pointer nor
    // reference, which GetCell reports as open.
    m_CellProxy.Clear();
    m_pCell = a_pCell;
    if (a_pCell)
        m_CellProxy.SetEntity(a_pCell->GetEntity());
}

void eCPortal::Clear()
{
    m_CellProxy.Clear();
    m_pCell = nullptr;
}

void eCPortal::UpdatePortalBox()
{
    m_Box.Invalidate();
    if (!AreCornersFinite(m_Rect))
        return;
    for (bCVector const & vecCorner : m_Rect.m_arrCorners)
        m_Box.Merge(vecCorner);
}

TSF32 eCPortal::ComputeArea(eCPortalBSP::eSPortalRect const & a_Rect)
{
    // Example: corners (0,0,0), (2,0,0), (2,3,0), (0,3,0) give two triangles of area 3 each, so 6.
    // The corners must be in cycle order for the two halves to meet along c0-c2.
    if (!AreCornersFinite(a_Rect))
        return 0.0f;
    bCVector const * pC = a_Rect.m_arrCorners;
    return TriangleArea(pC[0], pC[1], pC[2]) + TriangleArea(pC[2], pC[3], pC[0]);
}

void eCPortal::Write(bCOStream & a_Stream)
{
    // Only the box is refreshed here. The area is written as last set or read, so code that
    // changes the corners must also call SetArea.
    UpdatePortalBox();
    a_Stream.Write(ms_u16Version);
    for (bCVector const & vecCorner : m_Rect.m_arrCorners)
        vecCorner >> a_Stream;
    m_Rect.m_vecNormal >> a_Stream;
    m_CellProxy.Write(a_Stream);
    m_Box >> a_Stream;
    a_Stream.Write(m_fArea);
}

TSBool eCPortal::Read(bCIStream & a_Stream)
{
    // Drops the cached pointer as well as the reference; GetCell prefers the pointer and would
    // otherwise keep returning the former target instead of the one read below.
    Clear();
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    for (bCVector & vecCorner : m_Rect.m_arrCorners)
        vecCorner << a_Stream;
    m_Rect.m_vecNormal << a_Stream;
    if (a_Stream.IsFailed() || !m_CellProxy.Read(a_Stream))
        return TSFalse;
    // A stored box must be consumed even when it is about to be replaced, or the area after it
    // would be read from the wrong bytes. It is replaced by an empty one when the corners are not
    // finite.
    if (u16Version >= 2)
        m_Box << a_Stream;
    if (u16Version < 2 || !AreCornersFinite(m_Rect))
        UpdatePortalBox();
    if (u16Version >= 3)
        a_Stream.Read(m_fArea);
    else
        m_fArea = ComputeArea(m_Rect);
    // Catches a stream that ended within the box or the area, after the earlier check had passed.
    return !a_Stream.IsFailed();
}

bCOStream & eCPortal::operator>>(bCOStream & a_Stream)
{
    Write(a_Stream);
    return a_Stream;
}

bCIStream & eCPortal::operator<<(bCIStream & a_Stream)
{
    // The result is not passed on here; a caller that needs it uses Read directly, as ReadCellPart
    // does.
    Read(a_Stream);
    return a_Stream;
}

// --- eCPortalCell_PS --------------------------------------------------------

eCPortalCell_PS::eFDrawTriangles eCPortalCell_PS::SetDebugTriangleSink(eFDrawTriangles a_pfnSink)
{
    eFDrawTriangles pfnOld = g_pfnDebugTriangles;
    g_pfnDebugTriangles    = a_pfnSink;
    return pfnOld;
}

eCPortalCell_PS::eCPortalCell_PS() = default;

eCPortalCell_PS::~eCPortalCell_PS() = default;

void eCPortalCell_PS::Invalidate() {}

TSU16 eCPortalCell_PS::GetVersion() const
{
    return g_u16CellVersion;
}

TSBool eCPortalCell_PS::OnRead(bCIStream & a_Stream)
{
    return ReadCellPart(a_Stream);
}

TSBool eCPortalCell_PS::OnWrite(bCOStream & a_Stream)
{
    WriteCellPart(a_Stream);
    return TSTrue;
}

bEResult eCPortalCell_PS::Create()
{
    // Repeated calls on a valid set skip the base class and still answer bEResult_Ok.
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void eCPortalCell_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
}

TSBool eCPortalCell_PS::Intersects(bCFrustum &) const
{
    return TSFalse;
}

void eCPortalCell_PS::AddPortalTo(bCFrustum const &, eCPortalCell_PS *) {}

// Going backwards keeps the indices still to be visited unchanged by a removal. The comparison
// goes through GetCell, so it resolves references not yet looked up, and a null argument removes
// the portals that currently resolve to no cell.
void eCPortalCell_PS::RemovePortalsTo(eCPortalCell_PS * a_pCell)
{
    for (TSI32 i = m_arrPortals.GetCount() - 1; i >= 0; --i)
        if (m_arrPortals[i].GetCell() == a_pCell)
            m_arrPortals.RemoveAt(i);
}

TSBool eCPortalCell_PS::HasPortalTo(eCPortalCell_PS * a_pCell) const
{
    for (TSI32 i = 0; i < m_arrPortals.GetCount(); ++i)
        if (m_arrPortals[i].GetCell() == a_pCell)
            return TSTrue;
    return TSFalse;
}

void eCPortalCell_PS::ClearPortals()
{
    m_arrPortals.RemoveAll();
}

void eCPortalCell_PS::WriteCellPart(bCOStream & a_Stream)
{
    // GetVersion is virtual, so a derived class that overrides it has its own number written here,
    // and ReadCellPart compares that number with 2 when deciding whether to drop repeats.
    a_Stream.Write(static_cast<TSU32>(GetVersion()));
    a_Stream.Write(static_cast<TSU8>(1));
    a_Stream.Write(static_cast<TSU32>(m_arrPortals.GetCount()));
    for (TSI32 i = 0; i < m_arrPortals.GetCount(); ++i)
        m_arrPortals[i].Write(a_Stream);
}

TSBool eCPortalCell_PS::ReadCellPart(bCIStream & a_Stream)
{
    ClearPortals();
    TSU32 u32Version = 0;
    TSU8  u8Format   = 0;
    TSU32 u32Count   = 0;
    a_Stream.Read(u32Version);
    a_Stream.Read(u8Format);
    a_Stream.Read(u32Count);
    if (a_Stream.IsFailed())
        return TSFalse;
    // A negative size means the stream cannot tell. Otherwise the count is checked against the
    // smallest possible record, 65 bytes: with 650 bytes left, 10 records pass and 11 fail before
    // any is read.
    TSI64 const i64Left = a_Stream.GetRemainingSize();
    if (i64Left >= 0 && static_cast<TSI64>(u32Count) > i64Left / g_i64MinPortalRecord)
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    // Records are read one at a time, so a stream that cannot tell its size
    // ends at its first short record rather than at a large allocation.
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        eCPortal Portal;
        if (!Portal.Read(a_Stream))
        {
            ClearPortals();
            return TSFalse;
        }
        m_arrPortals.Add(Portal);
    }
    // The first of several equal portals survives and the order of the rest is kept: A, B, A, A
    // becomes A, B. Targets are compared by entity ID, not through GetCell, so reading does not
    // have to resolve any entity.
    if (u32Version < 2)
    {
        for (TSI32 i = 0; i < m_arrPortals.GetCount(); ++i)
            for (TSI32 j = m_arrPortals.GetCount() - 1; j > i; --j)
                if (m_arrPortals[j].GetCellProxy().GetEntityID() == m_arrPortals[i].GetCellProxy().GetEntityID() &&
                    SameCorners(m_arrPortals[j], m_arrPortals[i]))
                    m_arrPortals.RemoveAt(j);
    }
    return TSTrue;
}

// Pass numbers run from 0 until the answer is false. A linked portal gives its front in pass 0 and
// ends at pass 1; an open one gives its back in pass 0, its front in pass 1 and ends at pass 2.
// The back lists the front's two triangles with reversed winding: c0, c1, c2 becomes c2, c1, c0.
// The output array is emptied even when the answer is false, while the colour is then left alone.
TSBool eCPortalCell_PS::GetDebugTriangles(eCPortal const & a_Portal, TSI32 a_iPass, bTValArray<bCVector> & a_arrOut,
                                          TSU32 & a_u32Colour)
{
    a_arrOut.RemoveAll();
    TSBool const     bOpen = a_Portal.GetCell() == nullptr;
    bCVector const * pC    = a_Portal.GetPortalRect().m_arrCorners;
    if (a_iPass == 0 && bOpen)
    {
        // The back side first.
        bCVector const arrBack[] = {pC[2], pC[1], pC[0], pC[3], pC[2], pC[0]};
        for (bCVector const & vecPoint : arrBack)
            a_arrOut.Add(vecPoint);
    }
    else if (a_iPass == 0 || (a_iPass == 1 && bOpen))
    {
        bCVector const arrFront[] = {pC[0], pC[1], pC[2], pC[0], pC[2], pC[3]};
        for (bCVector const & vecPoint : arrFront)
            a_arrOut.Add(vecPoint);
    }
    else
        return TSFalse;
    a_u32Colour = bOpen ? ms_u32DebugColourOpen : ms_u32DebugColourLinked;
    return TSTrue;
}

void eCPortalCell_PS::OnRenderDebug()
{
    eCPortalAdmin * pAdmin = eCPortalAdmin::GetInstance();
    if (!pAdmin || !pAdmin->IsRenderPortalsEnabled() || !g_pfnDebugTriangles)
        return;
    bTValArray<bCVector> arrTriangles;
    TSU32                u32Colour = 0;
    // The inner loop relies on GetDebugTriangles answering false at pass 1 or 2 to end, so a pass
    // added there is drawn without a change here.
    for (TSI32 i = 0; i < m_arrPortals.GetCount(); ++i)
        for (TSI32 iPass = 0; GetDebugTriangles(m_arrPortals[i], iPass, arrTriangles, u32Colour); ++iPass)
            g_pfnDebugTriangles(arrTriangles, u32Colour);
}
