#ifndef TS_PORTALCELL_PS_H_INCLUDED
#define TS_PORTALCELL_PS_H_INCLUDED

// Portals and the portal cell, the base of portal rooms and occluders.
//
// eCPortal: one opening of a cell's hull (four corners in cycle order and
// the normal of the hull polygon, world space) with its bounding box, the
// target cell (kept as an entity reference and resolved on first use) and
// its area. A portal whose corners are not finite numbers gets an empty box,
// so nothing ever enters it.
//
// Portal record, little-endian: u16 version (3), the four corners and the
// normal (15 floats, field by field), the target's entity reference, the box
// (version 2 on), the area (version 3 on). Older records get box and area
// from their corners.
//
// eCPortalCell_PS owns the portals. Cell part of its stream: u32 version
// (the object's class version), u8 array format (1, ignored on reading),
// u32 count, the portal records. Reading a version below 2 drops later
// portals that repeat an earlier one's target and corners. A count the bytes
// left cannot hold, or a damaged record, fails the read and leaves no
// portals.
//
// Areas come from half the cross product of each triangle's edges, which
// never gives NaN for a sliver.
//
// Debug drawing of the portals: a portal to no cell is drawn red
// (0x3FFF0000) from both sides, one with a target blue (0x3F0000FF), as
// pairs of triangles through the installed triangle sink (none: nothing).

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_box.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/visibility/ts_portalbsp.h"

class bCFrustum;
class bCString;
class eCMeshResource2;

// The triangles of a hull or occluder mesh as the cells read them: the
// mesh's box (mesh space), its vertex positions, its 32-bit index list and
// its sub-meshes as ranges of that list.
struct ENGINE_EXPORT eSPortalMeshData
{
    struct eSSubMesh
    {
        TSU32 m_u32FirstIndex = 0;
        TSU32 m_u32IndexCount = 0;
    };
    bCBox                 m_Box;
    bTValArray<bCVector>  m_arrPositions;
    bTValArray<TSU32>     m_arrIndices;
    bTValArray<eSSubMesh> m_arrSubMeshes;
};

// Where the cells get mesh geometry by resource name: fills the data and
// answers true, or answers false when the mesh is missing, of another kind
// or holds no data. The portal admin installs the compiled meshes' source
// (below); tools and tests may install their own.
typedef TSBool (*eFPortalMeshSource)(bCString const & a_strName, eSPortalMeshData & a_Data);
// Installs the source (null: none) and gives the one installed before.
ENGINE_EXPORT eFPortalMeshSource g_SetPortalMeshSource(eFPortalMeshSource a_pfnSource);
// The mesh of the name through the installed source; false without one.
ENGINE_EXPORT TSBool g_GetPortalMesh(bCString const & a_strName, eSPortalMeshData & a_Data);
// A loaded mesh's positions, indices, sub-meshes and boundary, in mesh
// space; false (and the data empty) for a mesh without positions or
// indices, or one whose indices name a vertex it lacks.
ENGINE_EXPORT TSBool g_ReadPortalMesh(eCMeshResource2 const & a_Mesh, eSPortalMeshData & a_Data);
// The source of the running engine: the compiled mesh resource of the name
// (its folder and extension are the resource cache's), loaded at once, as
// g_ReadPortalMesh reads it; false for a mesh that cannot be had. The
// portal admin installs it while it exists, unless another source was
// installed before it.
ENGINE_EXPORT TSBool g_ReadPortalMeshResource(bCString const & a_strName, eSPortalMeshData & a_Data);

class ENGINE_EXPORT eCPortal
{
public:
    static constexpr TSU16 ms_u16Version = 3;

public:
    eCPortal();
    eCPortal(eCPortal const & a_Source);
    eCPortal & operator=(eCPortal const & a_Source);
    ~eCPortal();

public:
    // The cached target; on first use resolved from the reference: the
    // entity's portal room, else its occluder; with neither the reference is
    // cleared. Null for a portal to no cell.
    class eCPortalCell_PS * GetCell() const;
    // Clears the reference, caches the cell and, for a cell, refers to its
    // entity.
    void                  SetCell(eCPortalCell_PS * a_pCell);
    void                  Clear();
    eCEntityProxy const & GetCellProxy() const { return m_CellProxy; }

    eCPortalBSP::eSPortalRect &       GetPortalRect() { return m_Rect; }
    eCPortalBSP::eSPortalRect const & GetPortalRect() const { return m_Rect; }
    bCBox const &                     GetPortalBox() const { return m_Box; }
    TSF32                             GetArea() const { return m_fArea; }
    void                              SetArea(TSF32 a_fArea) { m_fArea = a_fArea; }

    // The box of the four corners; empty when one of them is not finite.
    void UpdatePortalBox();
    // The area of the quadrilateral, split along c0-c2; 0 for corners that
    // are not finite.
    static TSF32 ComputeArea(eCPortalBSP::eSPortalRect const & a_Rect);

    // Recomputes the box, then writes the record.
    void Write(bCOStream & a_Stream);
    // False for a short or damaged record.
    TSBool      Read(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream);
    bCIStream & operator<<(bCIStream & a_Stream);

private:
    eCPortalBSP::eSPortalRect       m_Rect;
    bCBox                           m_Box;
    mutable class eCPortalCell_PS * m_pCell;
    mutable eCEntityProxy           m_CellProxy;
    TSF32                           m_fArea;
};

class ENGINE_EXPORT eCPortalCell_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCPortalCell_PS, eCEntityPropertySet, eEPropertySetType_PortalCell)

public:
    static constexpr TSU32 ms_u32DebugColourOpen   = 0x3FFF0000;
    static constexpr TSU32 ms_u32DebugColourLinked = 0x3F0000FF;

    // Where the portals' debug triangles go: each three points one triangle.
    typedef void (*eFDrawTriangles)(bTValArray<bCVector> const & a_arrTriangles, TSU32 a_u32Colour);
    // Installs the sink (null: none) and gives the one installed before.
    static eFDrawTriangles SetDebugTriangleSink(eFDrawTriangles a_pfnSink);

public:
    eCPortalCell_PS();
    ~eCPortalCell_PS() override;

public:
    TSU16    GetVersion() const override; // 3
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    void     OnRenderDebug() override;

    virtual TSBool Intersects(bCFrustum & a_Volume) const; // false
    virtual void   AddPortalTo(bCFrustum const & a_Volume, eCPortalCell_PS * a_pTarget);
    // Removes, from the last to the first, every portal that leads to the
    // cell.
    virtual void RemovePortalsTo(eCPortalCell_PS * a_pCell);

public:
    bTObjArray<eCPortal> const & GetPortals() const { return m_arrPortals; }
    TSBool                       HasPortalTo(eCPortalCell_PS * a_pCell) const;
    void                         ClearPortals();

    // The debug triangles of one portal for one of its passes (0, and 1 for
    // a portal to no cell, which is drawn from both sides) and their colour;
    // false when the portal has no such pass.
    static TSBool GetDebugTriangles(eCPortal const & a_Portal, TSI32 a_iPass, bTValArray<bCVector> & a_arrOut,
                                    TSU32 & a_u32Colour);

protected:
    void Invalidate();
    // The cell part: version, array format, count, records.
    TSBool ReadCellPart(bCIStream & a_Stream);
    void   WriteCellPart(bCOStream & a_Stream);

    bTObjArray<eCPortal> m_arrPortals;
};

#endif
