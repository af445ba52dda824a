#ifndef TS_SKIPTREE_H_INCLUDED
#define TS_SKIPTREE_H_INCLUDED

// bTSkipTree<K, V>: a tree stored as one array in pre-order, each node with
// a key, a value and a skip link to the node that follows its whole
// subtree. A walk either enters a node (goes on with the next node, its
// first child) or skips it (goes on at its skip target), so no stack is
// needed. The array ends with a sentinel that has no skip link; a node
// whose skip target is the very next node is a leaf.
//
// Links are kept as node numbers, so a tree copies and moves as a value.

#include <vector>

#include "bedrock/kernel/ts_types.h"

template <typename K, typename V> class bTSkipTree
{
public:
    // The sentinel's link.
    static constexpr TSU32 ms_u32NoLink = 0xFFFFFFFFu;

    struct bSNode
    {
        TSU32 m_u32Skip = ms_u32NoLink;
        K     m_Key{};
        V     m_Value{};
    };

public:
    // n nodes and the sentinel; every link still points to the sentinel.
    void Allocate(TSU32 a_u32Nodes)
    {
        m_arrNodes.assign(static_cast<std::size_t>(a_u32Nodes) + 1, bSNode());
        for (TSU32 i = 0; i < a_u32Nodes; ++i)
            m_arrNodes[i].m_u32Skip = a_u32Nodes;
    }
    void Release() { m_arrNodes.clear(); }

    bool IsEmpty() const { return m_arrNodes.size() < 2; }
    // The nodes without the sentinel.
    TSU32          GetNodeCount() const { return m_arrNodes.empty() ? 0 : static_cast<TSU32>(m_arrNodes.size() - 1); }
    bSNode &       AccessNode(TSU32 a_u32Node) { return m_arrNodes[a_u32Node]; }
    bSNode const & GetNode(TSU32 a_u32Node) const { return m_arrNodes[a_u32Node]; }
    bSNode const & GetSentinel() const { return m_arrNodes.back(); }
    bSNode &       AccessSentinel() { return m_arrNodes.back(); }
    bool           IsLeaf(TSU32 a_u32Node) const { return m_arrNodes[a_u32Node].m_u32Skip == a_u32Node + 1; }

private:
    std::vector<bSNode> m_arrNodes;
};

#endif
