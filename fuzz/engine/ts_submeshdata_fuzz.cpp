// Reads arbitrary bytes as a sub-mesh's class data (its stored triangle
// hierarchy) behind an index count taken from the first four bytes. A
// hierarchy the reader keeps must describe nested ranges inside the
// sub-mesh: every skip link goes forward and no further than the sentinel,
// the values climb in whole triangles up to the index count, and a walk
// that skips every node ends within the node count. Written and read
// again, it comes back node for node.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/resource/ts_submesh.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"

namespace
{
    void Check(eCSubMesh const & a_SubMesh)
    {
        eCSubMesh::bCHierarchy const & Tree = a_SubMesh.GetHierarchy();
        if (Tree.IsEmpty())
            return;
        TSU32 const u32Nodes = Tree.GetNodeCount();
        for (TSU32 i = 0; i < u32Nodes; ++i)
        {
            auto const & Node = Tree.GetNode(i);
            if (Node.m_u32Skip <= i || Node.m_u32Skip > u32Nodes || Node.m_Value % 3 != 0 ||
                Node.m_Value > a_SubMesh.GetIndexCount() || Tree.GetNode(Node.m_u32Skip).m_Value < Node.m_Value)
                std::abort();
        }
        if (Tree.GetSentinel().m_Value != a_SubMesh.GetIndexCount())
            std::abort();
        // Entering every node visits each once; skipping from the root ends at once.
        TSU32 u32Steps = 0;
        for (TSU32 u32Node = 0; u32Node < u32Nodes; u32Node = Tree.GetNode(u32Node).m_u32Skip)
            if (++u32Steps > u32Nodes)
                std::abort();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    g_PrepareFuzzRun();
    if (a_uSize < 4)
        return 0;
    TSU32 u32IndexCount = 0;
    std::memcpy(&u32IndexCount, a_pData, 4);
    bCMemoryStream Stream;
    Stream.Write(a_pData + 4, static_cast<TSU32>(a_uSize - 4));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    eCSubMesh SubMesh;
    SubMesh.SetIndexCount(u32IndexCount);
    SubMesh.OnRead(Stream);
    Check(SubMesh);
    if (!SubMesh.HasHierarchy())
        return 0;
    bCMemoryStream Written;
    SubMesh.OnWrite(Written);
    Written.SetPosition(0, bEStreamSeekMode_Begin);
    eCSubMesh Again;
    Again.SetIndexCount(u32IndexCount);
    if (!Again.OnRead(Written) || Again.GetHierarchy().GetNodeCount() != SubMesh.GetHierarchy().GetNodeCount())
        std::abort();
    for (TSU32 i = 0; i < SubMesh.GetHierarchy().GetNodeCount(); ++i)
        if (Again.GetHierarchy().GetNode(i).m_u32Skip != SubMesh.GetHierarchy().GetNode(i).m_u32Skip ||
            Again.GetHierarchy().GetNode(i).m_Value != SubMesh.GetHierarchy().GetNode(i).m_Value)
            std::abort();
    return 0;
}
