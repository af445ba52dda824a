// Small meshes from the bytes (positions and texture values from a palette
// with NaN, infinity and repeated values, so that positions are shared and
// mappings degenerate): the mender keeps the index count, every index names
// a vertex, and the mapping has one entry per vertex naming an input one.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "importer/mender/ts_meshmender.h"

// Builds one small mesh from the input, runs Mend over it once and traps when a result breaks a
// rule. Byte 0 gives the vertex count, two bytes shape each vertex, and the bytes left become
// indices. The last byte picks the options as well as serving in whatever role its place gives it.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size < 4)
        return 0;
    // Eight entries, so any three bits are a valid index. -0.0f equals 0.0f yet differs in its
    // bits, and NaN is unequal even to itself.
    static float const                s_arrPalette[8] = {0.0f,
                                                         1.0f,
                                                         -1.0f,
                                                         0.5f,
                                                         2.0f,
                                                         -0.0f,
                                                         std::numeric_limits<float>::quiet_NaN(),
                                                         std::numeric_limits<float>::infinity()};
    std::size_t const                 uVertices       = 1 + a_pData[0] % 16;
    std::vector<eCMeshMender::Vertex> arrVertices(uVertices);
    std::size_t                       uAt  = 1;
    // Past the end this yields 0, so a short input still fills every vertex.
    auto const                        Next = [&]() -> std::uint8_t { return uAt < a_Size ? a_pData[uAt++] : 0; };
    for (eCMeshMender::Vertex & Vertex : arrVertices)
    {
        std::uint8_t const a = Next(), b = Next();
        Vertex.m_vecPosition = D3DXVECTOR3(s_arrPalette[a & 7], s_arrPalette[(a >> 3) & 7], s_arrPalette[b & 7]);
        Vertex.m_vecNormal   = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
        Vertex.m_fU          = s_arrPalette[(b >> 3) & 7] * 0.45f;
        // The two top bits of a and bit 6 of b form the index; the mask drops bit 7 of b. With a =
        // 0xC0 and b = 0x40 it is 3 | 4 = 7, infinity.
        Vertex.m_fV          = s_arrPalette[((a >> 6) | ((b >> 6) << 2)) & 7] * 0.45f;
        Vertex.m_vecTangent = Vertex.m_vecBinormal = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    }
    std::vector<std::uint32_t> arrIndices;
    while (uAt < a_Size && arrIndices.size() < 3 * 64)
        arrIndices.push_back(Next() % uVertices);
    // Drops an unfinished triangle: 7 indices become 6, and 2 become none.
    arrIndices.resize(arrIndices.size() / 3 * 3);
    std::uint8_t const         u8Options = a_pData[a_Size - 1];
    std::size_t const          uIndices  = arrIndices.size();
    std::vector<std::uint32_t> arrMapping;
    eCMeshMender               Mender;
    Mender.Mend(arrVertices, arrIndices, arrMapping, 0.0f, (u8Options & 1) ? 0.6f : -1.0f, 0.0f, 1.0f,
                (u8Options & 2) ? eCMeshMender::CALCULATE_NORMALS : eCMeshMender::DONT_CALCULATE_NORMALS,
                (u8Options & 4) ? eCMeshMender::RESPECT_SPLITS : eCMeshMender::DONT_RESPECT_SPLITS,
                (u8Options & 8) ? eCMeshMender::FIX_CYLINDRICAL : eCMeshMender::DONT_FIX_CYLINDRICAL);
    if (arrIndices.size() != uIndices || arrMapping.size() != arrVertices.size())
        __builtin_trap();
    for (std::uint32_t uIndex : arrIndices)
        if (uIndex >= arrVertices.size())
            __builtin_trap();
    // Compared with the count from before the call, since arrVertices may have another size by
    // now.
    for (std::uint32_t uSource : arrMapping)
        if (uSource >= uVertices)
            __builtin_trap();
    return 0;
}
