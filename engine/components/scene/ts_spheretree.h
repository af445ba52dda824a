#ifndef TS_SPHERETREE_H_INCLUDED
#define TS_SPHERETREE_H_INCLUDED

// eTSphereTree<T>: a loose hierarchy of bounding spheres whose leaves carry a
// small object of type T, built incrementally and asked by up to sixteen
// standing queries (slots). Each slot remembers per node whether the node is
// inside its query, so a walk reports changes only: a leaf that comes inside
// gets the slot's enter callback once, a leaf that leaves its exit callback
// once.
//
// Nodes live in one array and are linked by index; an index stays valid
// while its node is in use, and freed nodes are reused through a free list.
// The root (level 0) has an infinite radius. Level L >= 1 has the radius
// max(maximum / 2^(L-1), minimum), and a sphere of radius r goes to the
// level ceil(log2(maximum / r')) + 1, r' being r clamped to [minimum,
// maximum], computed in single precision. Every placed node but the root
// hangs under a parent one level up; a leaf added or moved since the last
// integration hangs under the root meanwhile, so walks find it. After the
// queues are processed an inner node's sphere holds its children grown by
// the margin.
//
// Changes are batched: Add and Update queue leaves for (re)integration and
// parents for refitting; ProcessRecomputeQueue then ProcessIntegrationQueue
// apply them. Refitting only ever shrinks a node; growth comes from
// integration.
//
// A sphere whose radius is not a positive finite number, or whose centre is
// not finite, is never placed in the tree: Add answers -1 and Update keeps
// the old sphere. Bad indices and slot numbers above 15 are ignored.
//
// The node logic is compiled once in eCSphereTreeBase; the template adds the
// typed objects, which the base keeps as raw bytes beside the nodes (T must
// be trivially copyable; a value-initialised T is the object of inner
// nodes). Main thread only. Callbacks may change the tree (move, add or
// remove leaves); a walk takes each child's successor before it calls.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_sphere.h"
#include "engine_export.h"

class ENGINE_EXPORT eCSphereTreeBase
{
public:
    // A slot's enter and exit callbacks, and the test that decides whether a
    // node is inside the slot's query.
    typedef void (*eFCallback)(TSI32 a_iNode, void * a_pUserData);
    typedef TSBool (*eFTest)(TSI32 a_iNode, void * a_pUserData);
    // Visit: 1 goes into the node's children, 2 ends the visit, anything
    // else skips the node's subtree.
    typedef TSI32 (*eFVisit)(TSI32 a_iNode, void * a_pUserData);

    enum eEVisitResult : TSI32
    {
        eEVisitResult_Skip  = 0,
        eEVisitResult_Enter = 1,
        eEVisitResult_Stop  = 2
    };

    enum eENodeFlag : TSU8
    {
        eENodeFlag_Integrate = 0x1,
        eENodeFlag_Recompute = 0x2,
        eENodeFlag_Leaf      = 0x4,
        eENodeFlag_Root      = 0x8,
        eENodeFlag_Free      = 0x10
    };

    static constexpr TSI32 ms_iSlotCount = 16;
    static constexpr TSI32 ms_iNone      = -1;

    struct SNode
    {
        bCSphere m_Sphere;
        TSI32    m_iChildCount;
        TSI32    m_iPrevious;
        TSI32    m_iNext; // also the free list's link
        TSI32    m_iParent;
        TSI32    m_iFirstChild;
        // Where the node's latest entry stands in the integration and the
        // recompute queue (meaningful while its flag for the queue is set):
        // a freed node leaves its entry as a hole without a search.
        TSI32 m_iIntegrationSlot;
        TSI32 m_iRecomputeSlot;
        TSU16 m_u16SlotMask;
        TSU8  m_u8Level;
        TSU8  m_u8Flags;
    };

public:
    virtual ~eCSphereTreeBase();
    eCSphereTreeBase(eCSphereTreeBase const &)             = delete;
    eCSphereTreeBase & operator=(eCSphereTreeBase const &) = delete;

public:
    // Clears the slots and every node, takes the figures and makes the root.
    void Create(TSF32 a_fMargin, TSF32 a_fMinRadius, TSF32 a_fMaxRadius);

    // Queues a new leaf with the sphere for integration; until the
    // integration queue runs it hangs under the root, where walks and
    // visits find it. -1 for a sphere the tree does not take.
    TSI32 AddLeaf(bCSphere const & a_Sphere, void const * a_pObject);
    // Moves or resizes a node; false (nothing changed) for a bad index or a
    // sphere the tree does not take.
    TSBool Update(TSI32 a_iNode, bCSphere const & a_Sphere);
    // Takes the node out: its children move to its parent, a leaf leaves
    // every slot it is inside (exit callbacks, slots 0 to 15), the parent is
    // queued for refitting. False for a bad index and for the root.
    TSBool Remove(TSI32 a_iNode);
    // Every leaf queued for integration again under the root, every inner
    // node freed; the slot masks of the leaves stay.
    void Reset();

    void ProcessRecomputeQueue();
    void ProcessIntegrationQueue();

    // Runs the slot's standing query over the tree.
    void Walk(TSI32 a_iSlot);
    // Clears the slot's bit everywhere; leaves that had it get the exit
    // callback.
    void ClearSlot(TSI32 a_iSlot);
    // Depth-first over the children of every entered node, starting at the
    // root's; slot masks are not touched.
    void Visit(eFVisit a_pfnVisit, void * a_pUserData) const;
    // Visit with the visitor called inline: a_Visitor(node) answers as the
    // callback does, and the nodes come in the same order.
    template <typename VISITOR> void VisitInline(VISITOR && a_Visitor) const;

    void   SetSlot(TSI32 a_iSlot, eFCallback a_pfnEnter, eFCallback a_pfnExit, eFTest a_pfnTest, void * a_pUserData);
    TSBool IsSlotSet(TSI32 a_iNode, TSI32 a_iSlot) const;
    // Setting a bit the node lacks calls a leaf's enter callback, clearing a
    // bit it has the exit callback.
    void SetSlotBit(TSI32 a_iNode, TSI32 a_iSlot);
    void ClearSlotBit(TSI32 a_iNode, TSI32 a_iSlot);

    // A node in use: not free, and inside the node array.
    // Inline: the walks of ray and volume queries ask it of every node.
    TSBool IsInUse(TSI32 a_iNode) const
    {
        return a_iNode >= 0 && a_iNode < m_arrNodes.GetCount() && !(m_arrNodes[a_iNode].m_u8Flags & eENodeFlag_Free);
    }
    TSBool IsLeafInUse(TSI32 a_iNode) const
    {
        return IsInUse(a_iNode) && (m_arrNodes[a_iNode].m_u8Flags & eENodeFlag_Leaf);
    }
    SNode const &    GetNode(TSI32 a_iNode) const { return m_arrNodes[a_iNode]; }
    bCSphere const & GetSphere(TSI32 a_iNode) const { return m_arrNodes[a_iNode].m_Sphere; }
    TSU8             GetLevel(TSI32 a_iNode) const { return m_arrNodes[a_iNode].m_u8Level; }
    TSU8             GetFlags(TSI32 a_iNode) const { return m_arrNodes[a_iNode].m_u8Flags; }
    // Nodes of the array, free ones included (the bound of index loops).
    TSI32 GetNodeArraySize() const { return m_arrNodes.GetCount(); }
    // Nodes in use, the root included.
    TSI32 GetNodeCount() const { return m_iNodeCount; }
    TSI32 GetRoot() const { return m_iRoot; }
    TSF32 GetMargin() const { return m_fMargin; }
    // Moves on with every change of the nodes, their spheres, their links
    // or their objects (AccessObject included), and never comes back: no
    // two states of any trees share one. A caller that kept what a visit
    // found may keep it while the stamp stays.
    TSU64 GetChangeStamp() const { return m_u64ChangeStamp; }
    TSF32 GetMinRadius() const { return m_fMinRadius; }
    TSF32 GetMaxRadius() const { return m_fMaxRadius; }

    // The level a sphere of the radius belongs to, and a level's radius
    // (infinite for level 0).
    TSU8  GetLevelOfRadius(TSF32 a_fRadius) const;
    TSF32 GetLevelRadius(TSI32 a_iLevel) const;
    // A positive finite radius and a finite centre.
    static TSBool IsPlaceable(bCSphere const & a_Sphere);

protected:
    eCSphereTreeBase(TSU32 a_u32ObjectSize, void const * a_pDefaultObject);

    void * AccessObjectBytes(TSI32 a_iNode)
    {
        NoteChange();
        return m_arrObjects.GetArray() + ObjectOffset(a_iNode);
    }
    void const * GetObjectBytes(TSI32 a_iNode) const { return m_arrObjects.GetArray() + ObjectOffset(a_iNode); }

private:
    struct SSlot
    {
        eFCallback m_pfnEnter;
        eFCallback m_pfnExit;
        eFTest     m_pfnTest;
        void *     m_pUserData;
    };

    std::size_t ObjectOffset(TSI32 a_iNode) const
    {
        return static_cast<std::size_t>(a_iNode) * static_cast<std::size_t>(m_u32ObjectSize);
    }
    SNode & Node(TSI32 a_iNode) { return m_arrNodes[a_iNode]; }
    // A new stamp, above every stamp any tree had.
    void  NoteChange();
    TSI32 AllocateNode();
    void  FreeNode(TSI32 a_iNode);
    void  QueueForIntegration(TSI32 a_iNode);
    void  RemoveFromQueue(bTValArray<TSI32> & a_arrQueue, TSI32 a_iSlot, TSI32 a_iNode);
    void  AttachChild(TSI32 a_iParent, TSI32 a_iChild);
    void  DetachChild(TSI32 a_iChild);
    void  MarkForRecompute(TSI32 a_iNode);
    void  Reintegrate(TSI32 a_iNode);
    void  Integrate(TSI32 a_iNode, TSI32 a_iStart);
    void  PropagateSlotMask(TSI32 a_iNode);
    void  CallEnter(TSI32 a_iNode, TSI32 a_iSlot);
    void  CallExit(TSI32 a_iNode, TSI32 a_iSlot);

    TSF32             m_fMargin;
    TSF32             m_fMaxRadius;
    TSF32             m_fMinRadius;
    TSI32             m_iFreeHead;
    TSI32             m_iRoot;
    bTValArray<SNode> m_arrNodes;
    bTValArray<TSI32> m_arrIntegrationQueue;
    bTValArray<TSI32> m_arrRecomputeQueue;
    TSI32             m_iNodeCount;
    SSlot             m_arrSlots[ms_iSlotCount];
    // The objects, m_u32ObjectSize bytes per node, and the inner nodes' one.
    bTValArray<TSU8>          m_arrObjects;
    bTValArray<TSU8>          m_arrDefaultObject;
    TSU32                     m_u32ObjectSize;
    mutable bTValArray<TSI32> m_arrStack; // walks and visits; re-entrant
    TSU64                     m_u64ChangeStamp = 0;
};

template <typename VISITOR> void eCSphereTreeBase::VisitInline(VISITOR && a_Visitor) const
{
    if (m_iRoot == ms_iNone)
        return;
    // The nodes still to open wait on the shared stack above the entries of
    // the walks this one runs inside.
    TSI32 const iBase = m_arrStack.GetCount();
    m_arrStack.Add(m_iRoot);
    while (m_arrStack.GetCount() > iBase)
    {
        TSI32 const iNode = m_arrStack.GetLast();
        m_arrStack.SetCount(m_arrStack.GetCount() - 1);
        for (TSI32 iChild = m_arrNodes[iNode].m_iFirstChild; iChild != ms_iNone; iChild = m_arrNodes[iChild].m_iNext)
        {
            TSI32 const iResult = a_Visitor(iChild);
            if (iResult == eEVisitResult_Stop)
            {
                m_arrStack.SetCount(iBase);
                return;
            }
            if (iResult == eEVisitResult_Enter && m_arrNodes[iChild].m_iChildCount > 0)
                m_arrStack.Add(iChild);
        }
    }
}

template <typename T> class eTSphereTree : public eCSphereTreeBase
{
    static_assert(std::is_trivially_copyable_v<T>, "sphere-tree objects are stored as bytes");

public:
    eTSphereTree() : eCSphereTreeBase(sizeof(T), &ms_Default) {}
    ~eTSphereTree() override = default;

public:
    TSI32     Add(bCSphere const & a_Sphere, T const & a_Object) { return AddLeaf(a_Sphere, &a_Object); }
    T &       AccessObject(TSI32 a_iNode) { return *static_cast<T *>(AccessObjectBytes(a_iNode)); }
    T const & GetObject(TSI32 a_iNode) const { return *static_cast<T const *>(GetObjectBytes(a_iNode)); }

private:
    static inline T const ms_Default{};
};

#endif
