#ifndef TS_OCTTREE_H_INCLUDED
#define TS_OCTTREE_H_INCLUDED

#include "bedrock/math/ts_box.h"

class bCPlane;
class bCOctTree;
class bCOctTreeNode;

// The base of every object kept in a bCOctTree. The box comes first, so an
// entry converts to its bCBox. The tree neither owns nor deletes entries;
// an entry removes itself from its tree when it is destroyed.
class BEDROCK_EXPORT bCOctTreeEntryBase
{
public:
    bCOctTreeEntryBase();
    explicit bCOctTreeEntryBase(bCBox const & a_Box);
    // A copy has the box only; it is in no tree.
    bCOctTreeEntryBase(bCOctTreeEntryBase const & a_Source);
    // Takes the box as SetBox does; the tree membership stays.
    bCOctTreeEntryBase & operator=(bCOctTreeEntryBase const & a_Source);
    ~bCOctTreeEntryBase();

public:
    bCBox const & GetBox() const { return m_Box; }
                  operator bCBox const &() const { return m_Box; }
    // Moves the entry in its tree (MoveEntry), or just replaces the box.
    void        SetBox(bCBox const & a_Box);
    bCOctTree * GetOwner() const { return m_pOwner; }

private:
    friend class bCOctTree;
    friend class bCOctTreeNode;
    friend struct bSOctTreeOperation;

    bCBox                m_Box;
    bCOctTree *          m_pOwner;
    bCOctTreeEntryBase * m_pMarkLink; // non-null only while an operation has handled the entry
};

// A node of the tree: a cell, up to ten entries and up to eight children
// (index x + 2y + 4z, a set bit meaning the upper half on that axis). Owned
// by its parent; read access is for inspection.
class BEDROCK_EXPORT bCOctTreeNode
{
public:
    static constexpr TSI32 ms_iEntryCount = 10;
    static constexpr TSI32 ms_iChildCount = 8;

public:
    bCOctTreeNode(bCOctTreeNode const &)             = delete;
    bCOctTreeNode & operator=(bCOctTreeNode const &) = delete;

public:
    bCBox const &              GetBox() const { return m_Box; }
    TSU16                      GetThreshold() const { return m_u16Threshold; }
    bCOctTreeNode const *      GetParent() const { return m_pParent; }
    bCOctTreeNode const *      GetChild(TSI32 a_iIndex) const { return m_arrChildren[a_iIndex]; }
    bCOctTreeEntryBase const * GetEntry(TSI32 a_iSlot) const { return m_arrEntries[a_iSlot]; }
    TSI32                      GetEntryCount() const;

private:
    friend class bCOctTree;
    friend struct bSOctTreeOperation;

    bCOctTreeNode(bCBox const & a_Cell, bCOctTreeNode * a_pParent);
    // Destroys the children; every entry still held raises the fatal error
    // "OctTree deleted, but had still entries!" and loses its tree.
    ~bCOctTreeNode() noexcept(false);

    bCBox                m_Box;
    TSU16                m_u16Threshold;
    bCOctTreeNode *      m_pParent;
    bCOctTreeNode *      m_arrChildren[ms_iChildCount];
    bCOctTreeEntryBase * m_arrEntries[ms_iEntryCount];
};

// A dynamic octree of entries with axis-aligned boxes. The root cell grows
// by doubling towards any entry outside it. An optional touch callback hears
// when two entries start or stop overlapping because one was added, removed
// or moved; traversals enumerate the entries in a box, at a point, or inside
// a convex set of planes, with a client culling callback that can prune whole
// subtrees.
//
// Each operation keeps its working state on the stack of the call, so
// different trees may be used from different threads at once; one tree is
// used by one thread at a time, and callbacks must not call into the tree
// that called them.
class BEDROCK_EXPORT bCOctTree
{
public:
    // A culling answer for a box: outside (skip it and all below), partly
    // inside (test further), inside (accept it and all below untested). Any
    // answer other than 0 and 3 counts as partly inside.
    enum bEOctTreeCull : TSI32
    {
        bEOctTreeCull_Outside = 0,
        bEOctTreeCull_Partial = 1,
        bEOctTreeCull_Inside  = 3
    };

    // Adds and removes call it as (other, subject, added); moves as
    // (subject, other, overlapping now).
    typedef void (*bFTouchCallback)(bCOctTreeEntryBase * a_pA, bCOctTreeEntryBase * a_pB, TSBool a_bFlag);
    typedef bEOctTreeCull (*bFCullingCallback)(bCBox const & a_Box);
    typedef void (*bFVisitCallback)(bCOctTreeEntryBase * a_pEntry);

public:
    // The root cell; it needs a finite, positive extent on every axis (a bad
    // box is reported as a fault and replaced by the cube from -1 to 1).
    explicit bCOctTree(bCBox const & a_Box);
    // Entries still in the tree lose their owner, so that they no longer
    // refer to the tree; the nodes are freed, then each slot that still held
    // an entry raises the fatal error "OctTree deleted, but had still
    // entries!". In silent mode that error is thrown, so the destructor may
    // throw.
    ~bCOctTree() noexcept(false);
    // A tree owns its nodes: it is neither copied nor assigned.
    bCOctTree(bCOctTree const &)             = delete;
    bCOctTree & operator=(bCOctTree const &) = delete;

public:
    bFTouchCallback   SetTouchCallback(bFTouchCallback a_pfnCallback);
    bFCullingCallback SetCullingCallback(bFCullingCallback a_pfnCallback);
    // Answers inside for every box.
    static bEOctTreeCull AcceptAll(bCBox const & a_Box);

    // A box that is not finite is refused with a fault report; the tree and
    // the entry stay as they were.
    void AddEntry(bCOctTreeEntryBase * a_pEntry);
    void RemoveEntry(bCOctTreeEntryBase * a_pEntry);
    void MoveEntry(bCOctTreeEntryBase * a_pEntry, bCBox const & a_Box);
    // Grows the root until its cell holds the box; false (with a fault
    // report) for a box that is not finite.
    TSBool IncludeBox(bCBox const & a_Box);

    // The entries stored in nodes that the query reaches and whose boxes meet
    // it; an entry stored in several visited nodes is reported once per node.
    void Traverse(bFVisitCallback a_pfnVisit, bCBox const & a_Box);
    void Traverse(bFVisitCallback a_pfnVisit, bCVector const & a_vecPoint);
    // Inside the convex set of planes (n·p + d > 0 is inside); with a view
    // plane the octants are visited front to back for its normal.
    void Traverse(bFVisitCallback a_pfnVisit, bCPlane const * a_pPlanes, TSI32 a_iCount, bCPlane const & a_View);
    void Traverse(bFVisitCallback a_pfnVisit, bCPlane const * a_pPlanes, TSI32 a_iCount);

    // Frees empty nodes and moves entries to the level that suits their size.
    void CleanUp();
    void Check() {}

    bCOctTreeNode const * GetRoot() const { return m_pRoot; }

private:
    void ExpandBox(TSI32 a_iX, TSI32 a_iY, TSI32 a_iZ);
    void TraverseWith(struct bSOctTreeOperation & a_Operation);

    bCOctTreeNode *   m_pRoot;
    bFTouchCallback   m_pfnTouch;
    bFCullingCallback m_pfnCulling;
    // The octant order of the last plane traversal, also used by box
    // traversals of this tree.
    TSU8 m_arrOctantOrder[8];
};

#endif
