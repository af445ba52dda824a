#ifndef TS_SCENE_NODE_H_INCLUDED
#define TS_SCENE_NODE_H_INCLUDED

// eCNode: a node of the scene tree and the base of every entity. A node has
// a parent and an ordered list of children; a parent holds exactly one
// reference on each child, a child none on its parent, so a tree is kept
// alive from its root. A newly attached child goes to the end of the list.
//
// Attaching a node that has a parent moves it (its reference count stays
// what it was). Attaching the node itself or one of its ancestors is
// refused: the tree never gets a cycle. Detaching a node that is not a child
// changes nothing and answers true; a node whose only reference was its
// parent's is destroyed when it is detached.
//
// The hooks tell the entity classes of changes: OnParentChanged on the
// child (it learns its new parent before it is linked into the list),
// OnAttachChild / OnDetachChild on the parent once the child is fully linked
// or unlinked, OnReadContent before a lazy node's content is needed,
// UpdateParentBoundaries once all children were removed.
//
// Clones: Clone makes an empty object of the node's own class (DoClone),
// copies the data into it and attaches it as the last child of the root;
// CloneSubgraph also clones the children that were there when it started;
// CloneIntoWorld then moves the copy beside the original. A class that
// cannot be cloned answers null from DoClone, and every clone of it is null.
//
// The node's part of the entity stream is its version alone (u16 210); the
// links are not streamed. The class is registered as "eCNode" and streamed
// only through its own OnRead/OnWrite.
//
// The child list is linked both ways, so a child leaves it in one step: a
// parent with many children loses each in constant time, in any order.
//
// The change log: a reader that keeps a copy of what it read of the tree
// (each parent's children, their boundaries and components) learns from it
// what to read again. A node is logged when its child list changes (a child
// linked, unlinked, every child removed), and when what a walk reads of the
// node itself changes: its world boundary or sphere, the components the
// entity classes give it, whether it has children. The log holds the
// entries since its reader last cleared it; past its cap it drops them all
// and says so, and the reader then forgets everything it kept. One reader
// at a time; the log never touches a logged node, which may be gone when it
// is read.
//
// Main thread only; reference counts are plain.

#include <cstdint>

#include "bedrock/kernel/ts_objectbase.h"
#include "engine_export.h"

class eCEntity;
class eCGeometryEntity;
class eCDynamicEntity;
class eCTemplateEntity;
struct eSEntityID;
template <typename T> class bTPtrArray;
class eCNode;

// One entry of the tree's change log: a node, and whether its child list
// changed (which changes whether it has children too) or only what a walk
// reads of the node itself. One word: the log is written on every move.
struct eSNodeChange
{
    std::uintptr_t m_uBits;

    eCNode const * GetNode() const { return reinterpret_cast<eCNode const *>(m_uBits & ~std::uintptr_t(1)); }
    bool           IsChildList() const { return (m_uBits & 1) != 0; }
};

class ENGINE_EXPORT eCNode : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCNode, bCObjectRefBase)

public:
    // A forward iterator over the children of one node.
    class eCIterator
    {
    public:
        eCIterator() : m_pNode(nullptr) {}
        explicit eCIterator(eCNode * a_pNode) : m_pNode(a_pNode) {}

        eCNode *     operator*() const { return m_pNode; }
        eCNode *     operator->() const { return m_pNode; }
        eCIterator & operator++()
        {
            m_pNode = m_pNode ? m_pNode->GetNextNeighbour() : nullptr;
            return *this;
        }
        eCIterator operator++(int)
        {
            eCIterator Old(*this);
            ++*this;
            return Old;
        }
        bool operator==(eCIterator const & a_Other) const { return m_pNode == a_Other.m_pNode; }
        bool operator!=(eCIterator const & a_Other) const { return m_pNode != a_Other.m_pNode; }

    private:
        eCNode * m_pNode;
    };

    static constexpr TSU16 ms_u16Version = 210;

public:
    // Reference count 1, no links.
    eCNode();
    // No links; the data through CopyFrom (which copies no links).
    eCNode(eCNode const & a_Source);
    eCNode & operator=(eCNode const & a_Source);
    ~eCNode() override;

public:
    TSU16  GetVersion() const override; // 210
    TSBool IsValid() const override;    // true
    // The node's part of the entity stream: u16 210. A version below 210 is
    // reported as a fault and reading goes on; a short stream fails.
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // Detaches every child, clears the links, then the base's Destroy. The
    // node is not unlinked from its parent: a node reaches Destroy only when
    // its parent's reference is gone.
    void   Destroy() override;
    TSBool OnCopyFrom(bCObjectBase const & a_Source) override;
    // At the last reference: Destroy, then the memory is freed. A release
    // of a tree is a loop, not a recursion, so a chain of any depth fits the
    // stack: a child whose last reference its parent gives up while a node is
    // being released waits in a list, and the outermost release takes the
    // waiting nodes one by one after its own node is gone, each node's
    // children before its later siblings. So every node starts its Destroy
    // in the order a recursion would (parents first, then depth first, in
    // child order); only the end of a parent's Destroy comes before its
    // children's release where it came after it.
    TSU32 ReleaseReference() override;

    // What kind of node this is: null here; each class answers itself.
    virtual eCEntity *         QueryEntity();
    virtual eCGeometryEntity * QueryGeometryEntity();
    virtual eCDynamicEntity *  QueryDynamicEntity();
    virtual eCTemplateEntity * QueryTemplateEntity();
    // The scene admin's registry entry of the node; null here.
    virtual eSEntityID * GetEntityID() const;
    // Called before content that may be loaded lazily is needed.
    virtual void OnReadContent();
    virtual void OnParentChanged(eCNode * a_pNewParent);
    virtual void OnAttachChild(eCNode * a_pChild);
    virtual void OnDetachChild(eCNode * a_pChild);
    virtual void UpdateParentBoundaries();
    virtual void UpdateChildDependencies();
    // The moments the child list itself changes: a child was linked in (at
    // the end) or unlinked, before any other hook hears of it. A node that
    // keeps something per child list keeps it exact here. Nothing here.
    virtual void OnChildLinked(eCNode * a_pChild);
    virtual void OnChildUnlinked(eCNode * a_pChild);
    // A new, empty object of the node's own class, or null for a class that
    // cannot be cloned (this one).
    virtual eCNode * DoClone() const;

public:
    eCNode *       GetParent() { return m_pParent; }
    eCNode const * GetParent() const { return m_pParent; }
    eCNode *       GetNextNeighbour() { return m_pNextSibling; }
    eCNode const * GetNextNeighbour() const { return m_pNextSibling; }
    eCNode *       GetFirstChild() { return m_pFirstChild; }
    eCNode const * GetFirstChild() const { return m_pFirstChild; }
    eCNode *       GetLastChild() { return m_pLastChild; }
    eCNode const * GetLastChild() const { return m_pLastChild; }
    // The node without parent above this one (the node itself for a root).
    eCNode *       GetRoot();
    eCNode const * GetRoot() const;
    // The number of ancestors: 0 for a root.
    TSI32  GetLevel() const;
    TSBool IsRoot() const { return m_pParent == nullptr; }
    TSBool HasParent() const { return m_pParent != nullptr; }
    TSBool HasSingleChild() const { return m_pFirstChild && !m_pFirstChild->m_pNextSibling; }
    TSBool HasMultiChildren() const { return m_pFirstChild && m_pFirstChild->m_pNextSibling; }
    // Whether the node is a proper ancestor of this one (this one does not
    // count); false for null.
    TSBool ContainsParent(eCNode const * a_pNode) const;

    eCIterator        GetChildIterator() const { return eCIterator(m_pFirstChild); }
    static eCIterator EndIterator() { return eCIterator(); }
    // Appends every descendant, depth first in pre-order (a child, then its
    // descendants, then the next child); neither this node nor a clearing.
    void CollectChildrenRecursive(bTPtrArray<eCNode *> & a_arrNodes) const;

    // True when the child was attached or moved here; false for null, for
    // this node and for any ancestor of it.
    TSBool AttachChild(eCNode * a_pChild);
    // False for null; true otherwise, also when it is no child (then nothing
    // changes).
    TSBool DetachChild(eCNode * a_pChild);
    // Unlinks the node from its parent, which drops its reference (that may
    // destroy the node: a caller that still needs it holds a reference).
    void RemoveFromParent();
    // Detaches every child in list order, then UpdateParentBoundaries.
    void RemoveAllChildren();
    // Raw: the parent link and OnParentChanged, no child list touched.
    void SetParent(eCNode * a_pParent);

    eCNode * Clone() const;
    eCNode * CloneSubgraph() const;
    eCNode * CloneIntoWorld() const;

    // The change log (see above). Every write of a node's world boundary or
    // sphere, of its components or of its links logs it.
    static void LogNodeChanged(eCNode const * a_pNode);
    static void LogChildListChanged(eCNode const * a_pNode);
    // The entries in the order they were logged; a_bDropped tells that
    // entries were dropped since the last clear (then the reader starts
    // over).
    static eSNodeChange const * GetChangeLog(TSI32 & a_iCount, TSBool & a_bDropped);
    static void                 ClearChangeLog();

protected:
    // Moves the node under a new parent (to the end of its list), keeping it
    // alive in between. False, with nothing changed, for null, for the node
    // itself and for any of its descendants.
    TSBool MoveToNode(eCNode * a_pNewParent);
    // The three links to null.
    void Invalidate();

private:
    // Whether the node stands in this node's child list.
    TSBool IsListedChild(eCNode const * a_pChild) const;
    // Takes a listed child out of this node's list.
    void Unlink(eCNode * a_pChild);
    // The steps after unlinking: the child forgets the parent, hears of it,
    // the parent hears of it, the parent's reference goes.
    void FinishDetach(eCNode * a_pChild);
    // Clones the children the node has now onto the copy.
    void CloneChildrenOnto(eCNode & a_Copy) const;

    eCNode * m_pParent;
    eCNode * m_pNextSibling;
    eCNode * m_pPrevSibling;
    eCNode * m_pFirstChild;
    // The list's end, so that appending does not walk the list.
    eCNode * m_pLastChild;
};

#endif
