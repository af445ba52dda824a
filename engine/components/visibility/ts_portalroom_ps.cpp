/*
 * Ties a room's hull tree and box to three sources: the property stream, the mesh resource and the
 * entity's world matrix. Reading fills both from the stream, and an invalid box afterwards is the
 * signal that makes OnPostRead build them from the mesh. Changing the mesh name or moving the
 * entity runs the same build, CreateFromMesh, and then refreshes the entity's boundary.
 * AddPortalTo cuts portals out of the hull tree, so it depends on a hull having been read or built
 * before. Constructors and destructor keep the admin's list of rooms in step.
 */
#include "engine/components/visibility/ts_portalroom_ps.h"

#include <algorithm>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/visibility/ts_portaladmin.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCPortalRoom_PS, eCPortalCell_PS)
{
    TS_PROPERTY_MEMBER(eCPortalRoom_PS, m_strReverbPreset, "ReverbPreset");
    TS_PROPERTY_FUNC_CONV(eCPortalRoom_PS, GetMeshFileName, SetMeshFileName, bCPropertyTypeConverterMeshResource,
                          "MeshFileName");
}

namespace
{
    constexpr TSU16 g_u16RoomVersion = 4;

    // Reads and drops a_u64Bytes, refusing more than the stream has left
    // when it can tell.
    TSBool Skip(bCIStream & a_Stream, TSU64 a_u64Bytes)
    {
        // A negative size means the stream cannot tell what is left; the loop below then finds the
        // end through a short read.
        TSI64 const i64Left = a_Stream.GetRemainingSize();
        if (i64Left >= 0 && a_u64Bytes > static_cast<TSU64>(i64Left))
        {
            a_Stream.SetFailed();
            return TSFalse;
        }
        char arrBuffer[1024];
        while (a_u64Bytes > 0 && !a_Stream.IsFailed())
        {
            // Taken in pieces of the buffer size: 2500 bytes go as 1024, 1024 and 452.
            TSU32 const u32Chunk = static_cast<TSU32>(std::min<TSU64>(a_u64Bytes, sizeof(arrBuffer)));
            if (a_Stream.Read(arrBuffer, u32Chunk) < u32Chunk)
                a_Stream.SetFailed();
            a_u64Bytes -= u32Chunk;
        }
        return !a_Stream.IsFailed();
    }

    // The lighting grid of version 3 rooms: u16 version, origin, cell size,
    // a sample array (u8 format, u32 count, 260 bytes each), four u16 (the
    // cells along x, y, z and their total), one u16 per cell.
    TSBool SkipLightingGrid(bCIStream & a_Stream)
    {
        if (!Skip(a_Stream, 2 + 12 + 12 + 1))
            return TSFalse;
        TSU32 u32Samples = 0;
        a_Stream.Read(u32Samples);
        // The 6 covers the three u16 cell counts before the total, so 10 samples skip 2606 bytes.
        // The product is formed in 64 bits because a large count times 260 would wrap in 32 and
        // slip past the size check.
        if (a_Stream.IsFailed() || !Skip(a_Stream, static_cast<TSU64>(u32Samples) * 260 + 6))
            return TSFalse;
        TSU16 u16Total = 0;
        a_Stream.Read(u16Total);
        return !a_Stream.IsFailed() && Skip(a_Stream, static_cast<TSU64>(u16Total) * 2);
    }
} // namespace

eCPortalRoom_PS::eCPortalRoom_PS()
{
    Invalidate();
    m_BSP.SetOwner(this);
    if (eCPortalAdmin * pAdmin = eCPortalAdmin::GetInstance())
        pAdmin->AddPortalRoom(this);
}

// The base is default-constructed rather than copied, so portals, box, hull and entity list do not
// come from the source. The box starts invalid.
eCPortalRoom_PS::eCPortalRoom_PS(eCPortalRoom_PS const & a_Source)
    : eCPortalCell_PS(), m_strReverbPreset(a_Source.m_strReverbPreset), m_strMeshFileName(a_Source.m_strMeshFileName)
{
    Invalidate();
    m_BSP.SetOwner(this);
    if (eCPortalAdmin * pAdmin = eCPortalAdmin::GetInstance())
        pAdmin->AddPortalRoom(this);
}

eCPortalRoom_PS::~eCPortalRoom_PS()
{
    if (eCPortalAdmin * pAdmin = eCPortalAdmin::GetInstance())
        pAdmin->RemovePortalRoom(this);
    // Drops pointers only; the entities belong to others.
    m_arrEntities.RemoveAll();
    m_BSP.Clear();
}

void eCPortalRoom_PS::Invalidate()
{
    m_BSP.SetOwner(this);
    m_boxRoom.Invalidate();
}

TSU16 eCPortalRoom_PS::GetVersion() const
{
    return g_u16RoomVersion;
}

// The order here is the stream layout OnRead expects. The version goes out as 32 bits although
// GetVersion returns 16.
TSBool eCPortalRoom_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU32>(g_u16RoomVersion));
    m_boxRoom >> a_Stream;
    m_BSP.Write(a_Stream);
    WriteCellPart(a_Stream);
    return TSTrue;
}

TSBool eCPortalRoom_PS::OnRead(bCIStream & a_Stream)
{
    TSU32 u32Version = 0;
    a_Stream.Read(u32Version);
    // Read for every version, even where the value is dropped next, to bring the stream to the
    // hull tree.
    m_boxRoom << a_Stream;
    if (a_Stream.IsFailed() || u32Version < 2)
        m_boxRoom.Invalidate();
    if (a_Stream.IsFailed() || !m_BSP.Read(a_Stream))
    {
        // Without a hull from the stream the box goes too, so that the hull
        // is built from the mesh after reading.
        m_BSP.Clear();
        m_boxRoom.Invalidate();
        ClearPortals();
        return TSFalse;
    }
    // The hull is complete by now, so a failing grid costs the portals but keeps box and hull, and
    // OnPostRead has nothing to rebuild.
    if (u32Version == 3 && !SkipLightingGrid(a_Stream))
    {
        ClearPortals();
        return TSFalse;
    }
    return ReadCellPart(a_Stream);
}

bEResult eCPortalRoom_PS::Create()
{
    if (!IsValid())
        eCPortalCell_PS::Create();
    return bEResult_Ok;
}

bEResult eCPortalRoom_PS::PostInitializeProperties()
{
    return Create();
}

void eCPortalRoom_PS::Destroy()
{
    eCPortalCell_PS::Destroy();
    Invalidate();
}

void eCPortalRoom_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    a_Box = m_boxRoom;
}

void eCPortalRoom_PS::OnPostRead()
{
    if (!m_boxRoom.IsValid())
        CreateFromMesh();
}

// The hull tree is stored in world space, so a moved entity needs it built anew; neither matrix
// argument is used, as CreateFromMesh asks the entity for its current one.
void eCPortalRoom_PS::OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &)
{
    if (eCEntity * pEntity = GetEntity())
    {
        CreateFromMesh();
        pEntity->UpdateBoundary();
    }
}

TSBool eCPortalRoom_PS::Intersects(bCFrustum & a_Volume) const
{
    return m_BSP.Intersects(a_Volume);
}

void eCPortalRoom_PS::AddPortalTo(bCFrustum const & a_Volume, eCPortalCell_PS * a_pTarget)
{
    eCPortalBSP::eSPortalRect Rect;
    // Tested before the array grows, so a volume that yields no rectangle leaves no empty portal
    // behind.
    if (!m_BSP.ComputePortalRect(a_Volume, Rect))
        return;
    eCPortal & Portal      = m_arrPortals.AddNew();
    Portal.GetPortalRect() = Rect;
    // The box is what occlusion and the opening tests read: a new portal
    // has it at once, not only after a write.
    Portal.UpdatePortalBox();
    Portal.SetCell(a_pTarget);
    Portal.SetArea(eCPortal::ComputeArea(Rect));
}

void eCPortalRoom_PS::SetMeshFileName(bCString const & a_strName)
{
    m_strMeshFileName = a_strName;
    if (eCEntity * pEntity = GetEntity())
    {
        CreateFromMesh();
        pEntity->UpdateBoundary();
    }
}

void eCPortalRoom_PS::AddEntity(eCGeometryEntity * a_pEntity)
{
    m_arrEntities.Add(a_pEntity);
}

// Takes out one occurrence per call, so an entity added twice needs two removals. An entity that
// is not listed changes nothing.
void eCPortalRoom_PS::RemoveEntity(eCGeometryEntity * a_pEntity)
{
    for (TSI32 i = m_arrEntities.GetCount() - 1; i >= 0; --i)
        if (m_arrEntities[i] == a_pEntity)
        {
            m_arrEntities.RemoveAt(i);
            return;
        }
}

void eCPortalRoom_PS::CreateFromMesh()
{
    eSPortalMeshData Mesh;
    if (!g_GetPortalMesh(m_strMeshFileName, Mesh))
        return;
    // Taken before the positions are transformed, which keeps the box in mesh space while the hull
    // goes to world space. Without a geometry entity the hull stays in mesh space too.
    m_boxRoom = Mesh.m_Box;
    if (eCGeometryEntity const * pEntity = GetGeometryEntity())
        for (TSI32 i = 0; i < Mesh.m_arrPositions.GetCount(); ++i)
            Mesh.m_arrPositions[i] *= pEntity->GetWorldMatrix();
    // An empty array has no element 0 to take the address of, so null goes with the count 0.
    m_BSP.Build(Mesh.m_arrPositions.GetCount() ? &Mesh.m_arrPositions[0] : nullptr, Mesh.m_arrPositions.GetCount(),
                Mesh.m_arrIndices);
}
