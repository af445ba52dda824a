// Reads arbitrary bytes as a tree file of the tree kit. Bad input must fail
// with a reason, never crash or allocate without bound; a version-1 file
// that loads must write bytes that load again into the same box and maps;
// any tree that loads computes, answers its levels and geometry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/speedtree/ts_speedtree.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    TreeKit::SpeedTreeRT Tree;
    std::string          strError;
    if (!Tree.LoadTree(a_pData, a_Size, &strError))
    {
        if (strError.empty() || Tree.IsLoaded())
            std::abort();
        return 0;
    }
    // The box as read, before the computation scales it.
    float afBox[6] = {};
    Tree.GetBoundingBox(afBox);
    std::vector<unsigned char> arrWritten;
    TreeKit::SpeedTreeRT::WriteTree(afBox, Tree.GetMapBank(), arrWritten);
    if (!Tree.Compute(100.0f))
        std::abort();
    TreeKit::SLodValues Values;
    for (float fLevel : {0.0f, 0.3f, 1.0f})
    {
        Tree.GetLodValues(Values, fLevel);
        if (Values.m_nBranchLevel >= Tree.GetNumBranchLodLevels() ||
            Values.m_anLeafLevels[0] >= Tree.GetNumLeafLodLevels())
            std::abort();
    }
    TreeKit::SGeometry Geometry;
    Tree.GetGeometry(Geometry, TreeKit::EGeometry_All);
    std::uint32_t u32Version = 0;
    std::memcpy(&u32Version, a_pData + 4, 4);
    if (u32Version != 1)
        return 0;
    if (arrWritten.size() != a_Size || std::memcmp(arrWritten.data(), a_pData, a_Size) != 0)
        std::abort();
    return 0;
}
