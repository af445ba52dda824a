#ifndef TS_MORPHIMPORTER_H_INCLUDED
#define TS_MORPHIMPORTER_H_INCLUDED

// Turns an actor file of the animation kit with exactly one morph target
// into a compiled mesh whose vertices carry the base position and the morph
// offset (32 bytes: position, offset, texture coordinate), and one compiled
// material per sub-mesh material that does not exist yet.

#include <cstddef>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"
#include "importer_export.h"

// What an actor file gives the mesh: eight floats a vertex (position,
// morph offset, texture coordinate), the indices, the sub-meshes and the
// materials they name.
struct IMPORTER_EXPORT iSMorphSubMesh
{
    TSU32 m_u32FirstIndex  = 0;
    TSU32 m_u32IndexCount  = 0;
    TSU32 m_u32FirstVertex = 0;
    TSU32 m_u32VertexCount = 0;
    TSU32 m_u32Material    = 0; // into the materials; past them: none
};

struct IMPORTER_EXPORT iSMorphMaterial
{
    bCString m_strName;
    TSU32    m_u32Type  = 0;
    TSBool   m_bLayered = TSFalse; // it has a layer of type 2
    bCString m_strTexture;         // the first such layer's texture name
};

struct IMPORTER_EXPORT iSMorphMesh
{
    std::vector<TSF32>           m_arrVertices;
    std::vector<TSU32>           m_arrIndices;
    std::vector<iSMorphSubMesh>  m_arrSubMeshes;
    std::vector<iSMorphMaterial> m_arrMaterials;
};

class IMPORTER_EXPORT iCMorphImporter
{
public:
    iCMorphImporter()                        = default;
    iCMorphImporter(iCMorphImporter const &) = default;
    // Has no state: assignment does nothing.
    iCMorphImporter & operator=(iCMorphImporter const &) { return *this; }

    // True when the mesh was saved as a_strMeshFile. An empty material path
    // stands for "#K4:/data/common/materials/".
    TSBool Import(bCString const & a_strActorFile, bCString const & a_strMeshFile, bCString const & a_strMaterialPath,
                  TSF32 a_fScale);

    // Saves what an actor file gave as the compiled mesh a_strMeshFile (and
    // its materials), as Import does. A mesh the engine's mesh reader would
    // refuse (see CheckMorphMesh) writes nothing: a fault report naming the
    // file and the reason, and false.
    static TSBool SaveMorphMesh(iSMorphMesh const & a_Mesh, bCString const & a_strMeshFile,
                                bCString const & a_strMaterialPath);
    // Why the mesh cannot be saved, or null: no whole vertex, no index or
    // no sub-mesh, buffers past 32-bit sizes, an index past the vertices, or
    // a sub-mesh's index or vertex range past the mesh's.
    static char const * CheckMorphMesh(iSMorphMesh const & a_Mesh);

    // Reads an actor file's bytes: false when the kit refuses it, when no
    // node has a mesh at level 0, when it holds other than one morph target
    // or when the mesh has no sub-mesh.
    static TSBool ReadMorphMesh(void const * a_pData, std::size_t a_Size, TSF32 a_fScale, iSMorphMesh & a_Mesh);

    // How often this process started the kit's core for an import.
    static TSI32 GetCoreStarts();
};

#endif
