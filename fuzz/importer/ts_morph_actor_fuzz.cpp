// Reads arbitrary bytes as an actor file for the morph importer: a refused
// file gives nothing, an accepted one eight floats a vertex and indices,
// and its sub-meshes are the kit's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "importer/morph/ts_morphimporter.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    iSMorphMesh Mesh;
    if (!iCMorphImporter::ReadMorphMesh(a_pData, a_Size, 1.5f, Mesh))
    {
        if (!Mesh.m_arrVertices.empty() || !Mesh.m_arrSubMeshes.empty())
            std::abort();
        return 0;
    }
    if (Mesh.m_arrVertices.size() % 8 != 0 || Mesh.m_arrSubMeshes.empty())
        std::abort();
    std::size_t const uVertices = Mesh.m_arrVertices.size() / 8;
    for (TSU32 u32Index : Mesh.m_arrIndices)
        if (u32Index >= uVertices)
            std::abort();
    return 0;
}
