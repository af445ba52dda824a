#ifndef TS_PORTALROOM_PS_H_INCLUDED
#define TS_PORTALROOM_PS_H_INCLUDED

// eCPortalRoom_PS (type 98): an indoor room. Its hull mesh, named by
// "MeshFileName", gives the room box (mesh space) and the hull tree (world
// space, through the entity's world matrix); "ReverbPreset" names the
// room's audio reverb. The room keeps the geometry entities that stand in it
// (not owned; their render records add and remove them).
//
// The room registers with the portal admin from construction to
// destruction. Copying a room copies its two properties only.
//
// Room stream, little-endian: u32 version (4), the room box, the hull tree,
// then the cell part. Version 3 carries a lighting grid between tree and
// cell part, which is skipped; a grid whose counts exceed the bytes left
// fails the read. Below version 2 the box is dropped after reading, so the
// hull is rebuilt from the mesh. A damaged hull tree fails the read and
// leaves the room to rebuild its hull from the mesh.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/visibility/ts_portalcell_ps.h"

class eCFrustumElementItem;

class ENGINE_EXPORT eCPortalRoom_PS : public eCPortalCell_PS
{
    TS_DECLARE_PROPERTYSET(eCPortalRoom_PS, eCPortalCell_PS, eEPropertySetType_PortalRoom)

public:
    eCPortalRoom_PS();
    // Copies the two properties only, and registers the copy.
    eCPortalRoom_PS(eCPortalRoom_PS const & a_Source);
    eCPortalRoom_PS & operator=(eCPortalRoom_PS const & a_Source) = delete;
    ~eCPortalRoom_PS() override;

public:
    TSU16    GetVersion() const override; // 4
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    bEResult PostInitializeProperties() override;
    void     Destroy() override;
    void     GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void     OnPostRead() override;
    void     OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old) override;
    TSBool   Intersects(bCFrustum & a_Volume) const override;
    // A portal over the rectangle the volume cuts out of the hull, to the
    // target (null: to no cell); nothing when the hull offers none.
    void AddPortalTo(bCFrustum const & a_Volume, eCPortalCell_PS * a_pTarget) override;

public:
    bCString const & GetReverbPreset() const { return m_strReverbPreset; }
    bCString &       AccessReverbPreset() { return m_strReverbPreset; }
    void             SetReverbPreset(bCString const & a_strPreset) { m_strReverbPreset = a_strPreset; }
    bCString         GetMeshFileName() const { return m_strMeshFileName; }
    // Stores the name; while attached, rebuilds the hull and lets the entity
    // recompute its boundary.
    void SetMeshFileName(bCString const & a_strName);

    eCPortalBSP &                          GetPortalBSP() { return m_BSP; }
    eCPortalBSP const &                    GetPortalBSP() const { return m_BSP; }
    bCBox const &                          GetRoomBox() const { return m_boxRoom; }
    bTValArray<eCGeometryEntity *> const & GetEntities() const { return m_arrEntities; }

protected:
    friend class eCFrustumElementItem;
    void AddEntity(eCGeometryEntity * a_pEntity);
    // Removes the last occurrence, when any.
    void RemoveEntity(eCGeometryEntity * a_pEntity);
    // Builds box and hull from the mesh; a room whose mesh cannot be had
    // keeps what it had.
    void CreateFromMesh();
    void Invalidate();

private:
    bCString                       m_strReverbPreset;
    bCString                       m_strMeshFileName;
    bCBox                          m_boxRoom;
    eCPortalBSP                    m_BSP;
    bTValArray<eCGeometryEntity *> m_arrEntities;
};

#endif
