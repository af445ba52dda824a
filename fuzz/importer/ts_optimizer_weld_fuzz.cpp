// Reader buffers built from the bytes (positions, normals and a texture set
// from a small palette, so that corners weld; sub-material ids), with
// consistent counts, and, when the first byte is odd, deliberately bad
// indices. With bit 2 of the first byte, three position indices more that
// no corner names (on the position that bits 5 to 7 pick), and the normal
// and texture index buffers as long as the corners unless bits 3 and 4
// stretch them to the records: a channel shorter than the records. The
// optimizer welds or refuses, never reads outside a buffer, and every
// output index names an output vertex.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "importer/helpers/ts_importhelper.h"
#include "tests/importer/support/ts_bufferreader.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size < 2)
        return 0;
    bool const  bBad   = a_pData[0] & 1;
    TSU32 const u32Tri = static_cast<TSU32>((a_Size - 1) / 3 > 200 ? 200 : (a_Size - 1) / 3);
    ResetImportBuffers();
    CBufferReader Reader;
    Reader.BeginMesh(u32Tri);
    TSU32 const           n       = u32Tri * 3;
    TSU32 const           u32More = (a_pData[0] & 4) ? 3 : 0;
    iSImportMeshBuffers & B       = iSImportMeshBuffers::GetInstance();
    Reader.AllocImportBuffer(iEImportBuffer_PositionIndices, n + u32More);
    Reader.AllocImportBuffer(iEImportBuffer_NormalIndices, (a_pData[0] & 8) ? n + u32More : n);
    Reader.AllocImportBuffer(iEImportBuffer_UVIndices0, (a_pData[0] & 16) ? n + u32More : n);
    Reader.AllocImportBuffer(iEImportBuffer_MaterialIds, n);
    for (TSU32 k = n; k < n + u32More; ++k)
        B.m_arrPositionIndices[static_cast<TSI32>(k)] = a_pData[0] >> 5;
    Reader.AllocImportBuffer(iEImportBuffer_Positions, 8);
    Reader.AllocImportBuffer(iEImportBuffer_Normals, 4);
    Reader.AllocImportBuffer(iEImportBuffer_UV0, 4);
    B.m_dwChannels |= 0x2 | 0x4 | 0x80 | 0x8000 | 0x10000 | 0x20000 | 0x400000;
    B.m_iUVComponents[0] = 2;
    for (TSI32 i = 0; i < 8; ++i)
        B.m_arrPositionSets[0][i] = bCVector(static_cast<TSF32>(i & 1), static_cast<TSF32>(i >> 1 & 1),
                                             i == 7 ? -0.0f : static_cast<TSF32>(i >> 2));
    for (TSI32 i = 0; i < 4; ++i)
    {
        B.m_arrNormals[i]   = bCVector(0.0f, 0.0f, i == 3 ? __builtin_nanf("") : 1.0f);
        B.m_arrUVSets[0][i] = bCVector2(static_cast<TSF32>(i) * 0.25f, 0.0f);
    }
    for (TSU32 k = 0; k < n; ++k)
    {
        std::uint8_t const u8                         = a_pData[1 + k];
        B.m_arrPositionIndices[static_cast<TSI32>(k)] = (bBad && u8 == 0xFF) ? 9 : u8 & 7;
        B.m_arrNormalIndices[static_cast<TSI32>(k)]   = (u8 >> 3) & 3;
        B.m_arrUVIndices[0][static_cast<TSI32>(k)]    = (bBad && u8 == 0xFE) ? -1 : (u8 >> 5) & 3;
        B.m_arrMaterialIds[static_cast<TSI32>(k)]     = u8 >> 7;
    }
    iCOptimizer Optimizer;
    if (Optimizer.RunMeshPass(0, TSFalse))
    {
        iSOptimizedMesh const & Out = iSOptimizedMesh::GetInstance();
        for (TSI32 i = 0; i < Out.m_iIndexCount; ++i)
            if (Out.m_arrIndices[i] < 0 || Out.m_arrIndices[i] >= Out.m_iPositionCount)
                __builtin_trap();
    }
    return 0;
}
