// Reads arbitrary bytes as a tree file of the tree kit. Bad input must fail
// with a reason, never crash or allocate without bound; what loads must
// write bytes that load again into the same box and maps.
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
    float afBox[6] = {};
    Tree.GetBoundingBox(afBox);
    std::vector<unsigned char> arrWritten;
    TreeKit::SpeedTreeRT::WriteTree(afBox, Tree.GetMapBank(), arrWritten);
    if (arrWritten.size() != a_Size || std::memcmp(arrWritten.data(), a_pData, a_Size) != 0)
        std::abort();
    return 0;
}
