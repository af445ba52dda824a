/*
 * Sorts bounding spheres into levels by radius, links them into a tree, and tells slots when
 * leaves start or stop passing their tests. AddLeaf and Update store the sphere at once but leave
 * the tree's shape to two queues: ProcessRecomputeQueue shrinks or frees inner nodes, and
 * ProcessIntegrationQueue sends waiting nodes down from the root through Integrate. Walk then
 * compares a slot's test with the bit kept in each node it reaches and calls back for leaves where
 * the two differ. Create has to run first, because without a root AddLeaf refuses every sphere and
 * Walk, Visit and Reset do nothing. Links, queues and the free list all hold node indices, with -1
 * for none.
 */
#include "engine/components/scene/ts_spheretree.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    TSF32 const g_fInfinite = std::numeric_limits<TSF32>::infinity();

    // Integrate ranks containing candidates by the squared value, which orders them just as the
    // distance would.
    TSF32 DistanceSquared(bCVector const & a_vecA, bCVector const & a_vecB)
    {
        TSF32 const fX = a_vecA.GetX() - a_vecB.GetX();
        TSF32 const fY = a_vecA.GetY() - a_vecB.GetY();
        TSF32 const fZ = a_vecA.GetZ() - a_vecB.GetZ();
        return fX * fX + fY * fY + fZ * fZ;
    }

    bCSphere Grown(bCSphere const & a_Sphere, TSF32 a_fAmount)
    {
        return bCSphere(a_Sphere.GetPosition(), a_Sphere.GetRadius() + a_fAmount);
    }

    // Slot 0 gives 0x0001 and slot 15 gives 0x8000, the top bit of the 16-bit mask. Callers check
    // the slot with IsValidSlot first or loop inside the range.
    TSU16 SlotBit(TSI32 a_iSlot)
    {
        return static_cast<TSU16>(1u << a_iSlot);
    }

    TSBool IsValidSlot(TSI32 a_iSlot)
    {
        return a_iSlot >= 0 && a_iSlot < eCSphereTreeBase::ms_iSlotCount;
    }
} // namespace

namespace
{
    // The last stamp handed out, by any tree (main thread only).
    TSU64 g_u64LastChangeStamp = 0;
} // namespace

// The counter is raised before it is copied, so the first stamp is 1 and two trees changed in turn
// get different stamps. Methods that change nodes call this themselves, and one operation may use
// up several stamps.
void eCSphereTreeBase::NoteChange()
{
    m_u64ChangeStamp = ++g_u64LastChangeStamp;
}

// Leaves the tree without a root until Create. The default object is copied as bytes, so
// AllocateNode does not depend on the caller's pointer later.
eCSphereTreeBase::eCSphereTreeBase(TSU32 a_u32ObjectSize, void const * a_pDefaultObject)
    : m_fMargin(0.0f), m_fMaxRadius(0.0f), m_fMinRadius(0.0f), m_iFreeHead(ms_iNone), m_iRoot(ms_iNone),
      m_iNodeCount(0), m_arrSlots(), m_u32ObjectSize(a_u32ObjectSize)
{
    m_arrDefaultObject.SetCount(static_cast<TSI32>(a_u32ObjectSize));
    if (a_u32ObjectSize)
        std::memcpy(m_arrDefaultObject.GetArray(), a_pDefaultObject, a_u32ObjectSize);
    NoteChange();
}

eCSphereTreeBase::~eCSphereTreeBase() = default;

// ---------------------------------------------------------------------------
// Figures
// ---------------------------------------------------------------------------

TSBool eCSphereTreeBase::IsPlaceable(bCSphere const & a_Sphere)
{
    bCVector const & vecCentre = a_Sphere.GetPosition();
    TSF32 const      fRadius   = a_Sphere.GetRadius();
    return std::isfinite(fRadius) && fRadius > 0.0f && std::isfinite(vecCentre.GetX()) &&
           std::isfinite(vecCentre.GetY()) && std::isfinite(vecCentre.GetZ());
}

// Halving the radius moves a sphere one level down. With a maximum of 100, radius 100 gives level
// 1, radius 60 gives ceil(0.74) + 1 = 2, and radius 10 gives ceil(3.32) + 1 = 5.
TSU8 eCSphereTreeBase::GetLevelOfRadius(TSF32 a_fRadius) const
{
    TSF32 fRadius = a_fRadius;
    // Written as a negated comparison so that a NaN radius also becomes the minimum.
    if (!(fRadius >= m_fMinRadius))
        fRadius = m_fMinRadius;
    if (fRadius > m_fMaxRadius)
        fRadius = m_fMaxRadius;
    // Single precision throughout, so that radii near a power of two fall
    // on the same side every time.
    volatile TSF32 const fLog   = std::log10(m_fMaxRadius / fRadius);
    volatile TSF32 const fLog2  = std::log10(2.0f);
    TSF32 const          fLevel = std::ceil(fLog / fLog2);
    // Catches a NaN quotient as well as a negative one, for which the cast to an integer below
    // would have no useful result.
    if (!(fLevel >= 0.0f))
        return 1;
    // Level 255 is the largest the node's byte can hold, so the result is capped before the 1 is
    // added.
    if (fLevel > 254.0f)
        return 255;
    return static_cast<TSU8>(static_cast<TSI32>(fLevel) + 1);
}

// The inverse of the level formula at the lower edge of a band: with a maximum of 100, level 4
// gives 100 / 8 = 12.5. Integrate uses it as the cap an inner node of that level has to stay below
// when it is chosen for growing.
TSF32 eCSphereTreeBase::GetLevelRadius(TSI32 a_iLevel) const
{
    if (a_iLevel <= 0)
        return g_fInfinite;
    TSF32 const fRadius = std::ldexp(m_fMaxRadius, -(a_iLevel - 1));
    return fRadius > m_fMinRadius ? fRadius : m_fMinRadius;
}

// ---------------------------------------------------------------------------
// Nodes and links
// ---------------------------------------------------------------------------

TSI32 eCSphereTreeBase::AllocateNode()
{
    NoteChange();
    TSI32 iNode = m_iFreeHead;
    if (iNode != ms_iNone)
        m_iFreeHead = m_arrNodes[iNode].m_iNext;
    else
    {
        iNode = m_arrNodes.GetCount();
        m_arrNodes.AddNew();
        // Keeps the object bytes in step with the nodes: after node 4 is appended with 12-byte
        // objects, the array holds 60 bytes.
        m_arrObjects.SetCount(static_cast<TSI32>(ObjectOffset(iNode + 1)));
    }
    SNode & NewNode            = Node(iNode);
    NewNode.m_Sphere           = bCSphere(bCVector(0.0f, 0.0f, 0.0f), 0.0f);
    NewNode.m_iChildCount      = 0;
    NewNode.m_iPrevious        = ms_iNone;
    NewNode.m_iNext            = ms_iNone;
    NewNode.m_iParent          = ms_iNone;
    NewNode.m_iFirstChild      = ms_iNone;
    NewNode.m_iIntegrationSlot = ms_iNone;
    NewNode.m_iRecomputeSlot   = ms_iNone;
    NewNode.m_u16SlotMask      = 0;
    NewNode.m_u8Level          = 0;
    // Clearing the flags also drops the free mark, and from here on IsInUse accepts the node.
    NewNode.m_u8Flags          = 0;
    // A reused node still has the bytes of its former object, so the default is written for every
    // allocation.
    if (m_u32ObjectSize)
        std::memcpy(AccessObjectBytes(iNode), m_arrDefaultObject.GetArray(), m_u32ObjectSize);
    ++m_iNodeCount;
    return iNode;
}

// The caller sets the Integrate flag; the recorded place counts only while that flag is set.
void eCSphereTreeBase::QueueForIntegration(TSI32 a_iNode)
{
    Node(a_iNode).m_iIntegrationSlot = m_arrIntegrationQueue.GetCount();
    m_arrIntegrationQueue.Add(a_iNode);
}

// The entry becomes a hole (-1) that the queue's pass steps over: the entries
// after it keep their places and their order.
void eCSphereTreeBase::RemoveFromQueue(bTValArray<TSI32> & a_arrQueue, TSI32 a_iSlot, TSI32 a_iNode)
{
    // The entry is checked against the node, so a place that no longer belongs to it cannot wipe
    // out another node's entry.
    if (a_iSlot >= 0 && a_iSlot < a_arrQueue.GetCount() && a_arrQueue[a_iSlot] == a_iNode)
        a_arrQueue[a_iSlot] = ms_iNone;
}

// The node must be detached first, because its next link is overwritten here with the free list's
// link and its siblings would lose their chain.
void eCSphereTreeBase::FreeNode(TSI32 a_iNode)
{
    NoteChange();
    SNode & Freed = Node(a_iNode);
    if (Freed.m_u8Flags & eENodeFlag_Integrate)
        RemoveFromQueue(m_arrIntegrationQueue, Freed.m_iIntegrationSlot, a_iNode);
    if (Freed.m_u8Flags & eENodeFlag_Recompute)
        RemoveFromQueue(m_arrRecomputeQueue, Freed.m_iRecomputeSlot, a_iNode);
    // Assigned rather than added, so the leaf and queue flags go too.
    Freed.m_u8Flags     = eENodeFlag_Free;
    // ClearSlot runs over free nodes as well; an empty mask makes it pass them by.
    Freed.m_u16SlotMask = 0;
    Freed.m_iNext       = m_iFreeHead;
    m_iFreeHead         = a_iNode;
    --m_iNodeCount;
}

// Moves the child from any old parent to the front of the new parent's list, so children attached
// as A, B, C are met as C, B, A. Only links and counts change: spheres, levels and slot masks are
// left to the caller.
void eCSphereTreeBase::AttachChild(TSI32 a_iParent, TSI32 a_iChild)
{
    NoteChange();
    if (Node(a_iChild).m_iParent == a_iParent)
        return;
    if (Node(a_iChild).m_iParent != ms_iNone)
        DetachChild(a_iChild);
    SNode & Parent    = Node(a_iParent);
    SNode & Child     = Node(a_iChild);
    Child.m_iParent   = a_iParent;
    Child.m_iPrevious = ms_iNone;
    Child.m_iNext     = Parent.m_iFirstChild;
    if (Parent.m_iFirstChild != ms_iNone)
        Node(Parent.m_iFirstChild).m_iPrevious = a_iChild;
    Parent.m_iFirstChild = a_iChild;
    ++Parent.m_iChildCount;
}

// Does not queue the parent for refitting. Callers that want this mark the parent beforehand,
// while the child's link to it still exists.
void eCSphereTreeBase::DetachChild(TSI32 a_iChild)
{
    NoteChange();
    SNode &     Child   = Node(a_iChild);
    TSI32 const iParent = Child.m_iParent;
    if (iParent == ms_iNone)
        return;
    if (Child.m_iPrevious != ms_iNone)
        Node(Child.m_iPrevious).m_iNext = Child.m_iNext;
    if (Child.m_iNext != ms_iNone)
        Node(Child.m_iNext).m_iPrevious = Child.m_iPrevious;
    SNode & Parent = Node(iParent);
    if (Parent.m_iFirstChild == a_iChild)
        Parent.m_iFirstChild = Child.m_iNext;
    --Parent.m_iChildCount;
    Child.m_iParent   = ms_iNone;
    Child.m_iPrevious = ms_iNone;
    Child.m_iNext     = ms_iNone;
}

// The flag keeps a node from being queued twice. The root is skipped because its infinite sphere
// is never refitted, and -1 is accepted so that callers can pass a parent link unchecked.
void eCSphereTreeBase::MarkForRecompute(TSI32 a_iNode)
{
    if (a_iNode == ms_iNone)
        return;
    SNode & Marked = Node(a_iNode);
    if (Marked.m_u8Flags & (eENodeFlag_Recompute | eENodeFlag_Root))
        return;
    Marked.m_u8Flags |= eENodeFlag_Recompute;
    Marked.m_iRecomputeSlot = m_arrRecomputeQueue.GetCount();
    m_arrRecomputeQueue.Add(a_iNode);
}

// ---------------------------------------------------------------------------
// Life
// ---------------------------------------------------------------------------

void eCSphereTreeBase::Create(TSF32 a_fMargin, TSF32 a_fMinRadius, TSF32 a_fMaxRadius)
{
    for (SSlot & Slot : m_arrSlots)
        Slot = SSlot();
    m_fMargin    = a_fMargin;
    m_fMinRadius = a_fMinRadius;
    m_fMaxRadius = a_fMaxRadius;
    m_arrNodes.RemoveAll();
    m_arrObjects.RemoveAll();
    m_arrIntegrationQueue.RemoveAll();
    m_arrRecomputeQueue.RemoveAll();
    // The old free list points into the emptied array; with it cleared, AllocateNode appends and
    // the root becomes node 0.
    m_iFreeHead    = ms_iNone;
    m_iNodeCount   = 0;
    m_iRoot        = AllocateNode();
    SNode & Root   = Node(m_iRoot);
    Root.m_Sphere  = bCSphere(bCVector(0.0f, 0.0f, 0.0f), g_fInfinite);
    Root.m_u8Flags = eENodeFlag_Root;
    Root.m_u8Level = 0;
}

// No slot bit is set here, so a slot's enter callback comes with a later Walk or SetSlotBit. A
// null object leaves the default object in place.
TSI32 eCSphereTreeBase::AddLeaf(bCSphere const & a_Sphere, void const * a_pObject)
{
    if (m_iRoot == ms_iNone || !IsPlaceable(a_Sphere))
        return ms_iNone;
    TSI32 const iNode = AllocateNode();
    if (m_u32ObjectSize && a_pObject)
        std::memcpy(AccessObjectBytes(iNode), a_pObject, m_u32ObjectSize);
    SNode & Leaf  = Node(iNode);
    Leaf.m_Sphere = a_Sphere;
    Leaf.m_u8Flags |= eENodeFlag_Leaf | eENodeFlag_Integrate;
    Leaf.m_u8Level = GetLevelOfRadius(a_Sphere.GetRadius());
    // Under the root until the queue places it: walks and visits open the
    // root always, so they find the leaf at once.
    AttachChild(m_iRoot, iNode);
    QueueForIntegration(iNode);
    return iNode;
}

// The old parent has to be marked before AttachChild replaces the link to it. The node's slot bits
// stay, so moving it causes no exit or enter by itself.
void eCSphereTreeBase::Reintegrate(TSI32 a_iNode)
{
    MarkForRecompute(Node(a_iNode).m_iParent);
    AttachChild(m_iRoot, a_iNode);
    Node(a_iNode).m_u8Flags |= eENodeFlag_Integrate;
    QueueForIntegration(a_iNode);
}

// Chooses the cheapest sufficient step. With a maximum of 100, going from radius 60 to 70 stays on
// level 2 and may only mark the parent, while going to 40 changes to level 3 and needs a new
// place.
TSBool eCSphereTreeBase::Update(TSI32 a_iNode, bCSphere const & a_Sphere)
{
    if (!IsInUse(a_iNode) || a_iNode == m_iRoot || !IsPlaceable(a_Sphere))
        return TSFalse;
    NoteChange();
    SNode & Updated  = Node(a_iNode);
    Updated.m_Sphere = a_Sphere;
    // The level band of a node is the set of radii its level formula maps
    // to its level.
    TSU8 const   u8Level           = GetLevelOfRadius(a_Sphere.GetRadius());
    TSBool const bQueuedOrDetached = (Updated.m_u8Flags & eENodeFlag_Integrate) || Updated.m_iParent == ms_iNone;
    if (u8Level != Updated.m_u8Level)
    {
        Updated.m_u8Level = u8Level;
        // A node that is already queued needs no second entry: Integrate reads its level and
        // sphere when the queue runs.
        if (!bQueuedOrDetached)
            Reintegrate(a_iNode);
        return TSTrue;
    }
    if (bQueuedOrDetached)
        return TSTrue;
    TSI32 const iParent = Updated.m_iParent;
    // The parent still holds the node, but may now be larger than its children need, so it is only
    // queued for shrinking.
    if (Node(iParent).m_Sphere.Contains(a_Sphere))
        MarkForRecompute(iParent);
    else
        Reintegrate(a_iNode);
    return TSTrue;
}

// Detaching always takes the first child, so the loop ends when the list is empty. The node is
// freed last, after the exit callbacks, which can therefore still read its object and sphere.
TSBool eCSphereTreeBase::Remove(TSI32 a_iNode)
{
    if (!IsInUse(a_iNode) || a_iNode == m_iRoot)
        return TSFalse;
    TSI32 const iParent = Node(a_iNode).m_iParent;
    while (Node(a_iNode).m_iFirstChild != ms_iNone)
    {
        TSI32 const iChild = Node(a_iNode).m_iFirstChild;
        DetachChild(iChild);
        if (iParent != ms_iNone)
            AttachChild(iParent, iChild);
    }
    if (Node(a_iNode).m_u8Flags & eENodeFlag_Leaf)
        for (TSI32 iSlot = 0; iSlot < ms_iSlotCount; ++iSlot)
            if (Node(a_iNode).m_u16SlotMask & SlotBit(iSlot))
            {
                // The bit is cleared before the call, so a callback that removes or clears the
                // same node does not get this exit twice.
                Node(a_iNode).m_u16SlotMask &= static_cast<TSU16>(~SlotBit(iSlot));
                CallExit(a_iNode, iSlot);
            }
    // An exit callback may have removed the node already.
    if (!IsInUse(a_iNode))
        return TSTrue;
    // The parent is read again instead of using iParent, since a callback may have moved the node.
    MarkForRecompute(Node(a_iNode).m_iParent);
    DetachChild(a_iNode);
    FreeNode(a_iNode);
    return TSTrue;
}

// Rebuilds the free list and the root's child list in one pass over the array. No callbacks run;
// ProcessIntegrationQueue later carries the kept leaf masks up to the new inner nodes.
void eCSphereTreeBase::Reset()
{
    if (m_iRoot == ms_iNone)
        return;
    NoteChange();
    m_arrIntegrationQueue.RemoveAll();
    m_arrRecomputeQueue.RemoveAll();
    SNode & Root       = Node(m_iRoot);
    Root.m_iFirstChild = ms_iNone;
    Root.m_iChildCount = 0;
    Root.m_u8Flags     = eENodeFlag_Root;
    m_iFreeHead        = ms_iNone;
    // Counts the root; the loop adds the leaves.
    m_iNodeCount       = 1;
    for (TSI32 i = 0; i < m_arrNodes.GetCount(); ++i)
    {
        if (i == m_iRoot)
            continue;
        SNode & Each       = Node(i);
        Each.m_iChildCount = 0;
        Each.m_iPrevious   = ms_iNone;
        Each.m_iNext       = ms_iNone;
        Each.m_iParent     = ms_iNone;
        Each.m_iFirstChild = ms_iNone;
        if ((Each.m_u8Flags & eENodeFlag_Free) || !(Each.m_u8Flags & eENodeFlag_Leaf))
        {
            Each.m_u8Flags     = eENodeFlag_Free;
            Each.m_u16SlotMask = 0;
            Each.m_iNext       = m_iFreeHead;
            m_iFreeHead        = i;
        }
        else
        {
            Each.m_u8Flags = eENodeFlag_Leaf | eENodeFlag_Integrate;
            // Attaching touches only the root, this leaf and the former first child, which has a
            // lower index and is already done, so clearing links further on cannot damage the
            // list.
            AttachChild(m_iRoot, i);
            QueueForIntegration(i);
            ++m_iNodeCount;
        }
    }
}

// ---------------------------------------------------------------------------
// Queues
// ---------------------------------------------------------------------------

void eCSphereTreeBase::ProcessRecomputeQueue()
{
    // Entries added on the way (parents of freed nodes) run in this pass.
    for (TSI32 i = 0; i < m_arrRecomputeQueue.GetCount(); ++i)
    {
        TSI32 const iNode = m_arrRecomputeQueue[i];
        if (iNode == ms_iNone)
            continue;
        // Cleared before the work, so that the node can be queued again later in this same pass.
        Node(iNode).m_u8Flags &= static_cast<TSU8>(~eENodeFlag_Recompute);
        TSU8 const u8Flags = Node(iNode).m_u8Flags;
        if (u8Flags & (eENodeFlag_Root | eENodeFlag_Leaf | eENodeFlag_Free))
            continue;
        // Freeing an empty node may empty its parent, which is queued in turn. If a chain of inner
        // nodes on levels 4 to 1 held one removed leaf, all four go in this pass, and it ends at
        // the root, which is never queued.
        if (Node(iNode).m_iFirstChild == ms_iNone)
        {
            MarkForRecompute(Node(iNode).m_iParent);
            DetachChild(iNode);
            FreeNode(iNode);
            continue;
        }
        bCSphere Fitted;
        Fitted.Invalidate();
        // Only direct children are merged, since each of them already stands for its own subtree.
        for (TSI32 iChild = Node(iNode).m_iFirstChild; iChild != ms_iNone; iChild = Node(iChild).m_iNext)
            Fitted.Merge(Node(iChild).m_Sphere);
        Fitted.Widen(m_fMargin);
        // Only a sphere inside the current one replaces it: a smaller sphere
        // around another centre could reach out of the parent, and walks
        // would then miss leaves that lie inside their query.
        bCSphere const & Current = Node(iNode).m_Sphere;
        if (Fitted.GetRadius() < Current.GetRadius() && Current.Contains(Fitted))
        {
            NoteChange();
            // The parent is not queued: it held the larger sphere and so still holds this one.
            Node(iNode).m_Sphere = Fitted;
        }
    }
    m_arrRecomputeQueue.RemoveAll();
}

void eCSphereTreeBase::ProcessIntegrationQueue()
{
    for (TSI32 i = 0; i < m_arrIntegrationQueue.GetCount(); ++i)
    {
        TSI32 const iNode = m_arrIntegrationQueue[i];
        if (iNode == ms_iNone)
            continue;
        Integrate(iNode, m_iRoot);
        // Has to follow Integrate, which decides the ancestors and may create new ones with empty
        // masks.
        PropagateSlotMask(iNode);
    }
    m_arrIntegrationQueue.RemoveAll();
}

// Descends from the start node to the level just above the node, picking one child per level, and
// attaches it there. If no child fits on the way, it wraps the node in a new inner node one level
// up and places that instead by recursion.
void eCSphereTreeBase::Integrate(TSI32 a_iNode, TSI32 a_iStart)
{
    NoteChange();
    TSI32       iCurrent = a_iStart;
    TSI32 const iLevel   = Node(a_iNode).m_u8Level;
    TSI32       iCurrentLevel;
    while ((iCurrentLevel = Node(iCurrent).m_u8Level) < iLevel - 1)
    {
        bCSphere const & Sphere        = Node(a_iNode).m_Sphere;
        TSF32 const      fRadius       = Sphere.GetRadius();
        TSF32 const      fMaxRadius    = GetLevelRadius(iCurrentLevel + 1);
        // Each level between adds one margin, so a high ancestor needs room for all of them. For a
        // level 5 node seen from the root with margin 2 this is 4 * 2 = 8, and a radius of 10 is
        // tested as 18.
        TSF32 const      fExtra        = static_cast<TSF32>(iLevel - iCurrentLevel - 1) * m_fMargin;
        bCSphere const   Extended      = Grown(Sphere, fExtra);
        TSI32            iContaining   = ms_iNone;
        TSF32            fBestDistance = FLT_MAX;
        TSI32            iGrowing      = ms_iNone;
        TSF32            fBestGrowth   = FLT_MAX;
        for (TSI32 iChild = Node(iCurrent).m_iFirstChild; iChild != ms_iNone; iChild = Node(iChild).m_iNext)
        {
            SNode const & Child = Node(iChild);
            // Leaves cannot take children, and childless inner nodes are left for
            // ProcessRecomputeQueue to free.
            if ((Child.m_u8Flags & eENodeFlag_Leaf) || Child.m_iChildCount == 0)
                continue;
            TSF32 const fChildRadius = Child.m_Sphere.GetRadius();
            TSF32 const fDistance2   = DistanceSquared(Child.m_Sphere.GetPosition(), Sphere.GetPosition());
            TSF32 const fDistance    = std::sqrt(fDistance2);
            TSF32 const fInside      = fChildRadius - fRadius;
            // Among children with enough room the one with the nearest centre wins. A child of
            // radius 50 takes a node of radius 10 with an extra of 8 only at distances below 50 -
            // 18 = 32.
            if (fRadius <= fChildRadius && fDistance2 < fBestDistance && fInside * fInside >= fDistance2 &&
                fChildRadius > fDistance + fRadius + fExtra)
            {
                iContaining   = iChild;
                fBestDistance = fDistance2;
            }
            if (iContaining == ms_iNone)
            {
                // Measures how far the node sticks out of the child; the smallest value wins,
                // provided the merged sphere stays below the level's cap. This candidate counts
                // only if no child contains the node.
                TSF32 const fGrowth = fDistance + fRadius - fChildRadius;
                if (fGrowth < fBestGrowth && Extended.GetMerged(Child.m_Sphere).GetRadius() < fMaxRadius)
                {
                    iGrowing    = iChild;
                    fBestGrowth = fGrowth;
                }
            }
        }
        TSI32 const iNext = iContaining != ms_iNone ? iContaining : iGrowing;
        // The break leaves iCurrent and iCurrentLevel describing the same node, which the level
        // test below relies on.
        if (iNext == ms_iNone)
            break;
        iCurrent = iNext;
    }
    Node(a_iNode).m_u8Flags &= static_cast<TSU8>(~eENodeFlag_Integrate);
    if (iLevel == iCurrentLevel + 1)
    {
        // The root's infinite sphere holds everything as it is.
        if (iCurrent != m_iRoot)
            Node(iCurrent).m_Sphere.Merge(Grown(Node(a_iNode).m_Sphere, m_fMargin));
        AttachChild(iCurrent, a_iNode);
        // The grown node is integrated again from its own parent, normally one level up, so the
        // loop is skipped and the parent grows in turn. This repeats up to the root and keeps
        // every ancestor around the new sphere.
        if (iCurrent != m_iRoot)
            Integrate(iCurrent, Node(iCurrent).m_iParent);
        return;
    }
    // In an empty tree a level 5 leaf of radius 10 with margin 2 gets inner nodes of radius 12,
    // 14, 16 and 18 on levels 4 to 1, the last one under the root.
    TSI32 const iInner = AllocateNode();
    SNode &     Inner  = Node(iInner);
    Inner.m_Sphere     = Grown(Node(a_iNode).m_Sphere, m_fMargin);
    Inner.m_u8Level    = static_cast<TSU8>(iLevel - 1);
    AttachChild(iInner, a_iNode);
    Integrate(iInner, iCurrent);
}

// Walk goes into a node only if it passes the test or has the bit, so a leaf whose ancestors lack
// its bit could miss its exit.
void eCSphereTreeBase::PropagateSlotMask(TSI32 a_iNode)
{
    TSU16 const u16Mask = Node(a_iNode).m_u16SlotMask;
    for (TSI32 iAncestor = Node(a_iNode).m_iParent; iAncestor != ms_iNone; iAncestor = Node(iAncestor).m_iParent)
    {
        SNode & Ancestor = Node(iAncestor);
        // Stops at the first ancestor that has all the bits, taking those above it to have them
        // too. A leaf mask of 0x5 turns a parent's 0x1 into 0x5 and climbs on; an empty mask stops
        // at once.
        if ((Ancestor.m_u16SlotMask & u16Mask) == u16Mask)
            break;
        Ancestor.m_u16SlotMask |= u16Mask;
    }
}

// ---------------------------------------------------------------------------
// Slots, walks and visits
// ---------------------------------------------------------------------------

void eCSphereTreeBase::SetSlot(TSI32 a_iSlot, eFCallback a_pfnEnter, eFCallback a_pfnExit, eFTest a_pfnTest,
                               void * a_pUserData)
{
    if (!IsValidSlot(a_iSlot))
        return;
    m_arrSlots[a_iSlot] = SSlot{a_pfnEnter, a_pfnExit, a_pfnTest, a_pUserData};
}

void eCSphereTreeBase::CallEnter(TSI32 a_iNode, TSI32 a_iSlot)
{
    SSlot const & Slot = m_arrSlots[a_iSlot];
    if (Slot.m_pfnEnter)
        Slot.m_pfnEnter(a_iNode, Slot.m_pUserData);
}

void eCSphereTreeBase::CallExit(TSI32 a_iNode, TSI32 a_iSlot)
{
    SSlot const & Slot = m_arrSlots[a_iSlot];
    if (Slot.m_pfnExit)
        Slot.m_pfnExit(a_iNode, Slot.m_pUserData);
}

TSBool eCSphereTreeBase::IsSlotSet(TSI32 a_iNode, TSI32 a_iSlot) const
{
    return IsInUse(a_iNode) && IsValidSlot(a_iSlot) && (m_arrNodes[a_iNode].m_u16SlotMask & SlotBit(a_iSlot));
}

// The bit is set before the callback, so IsSlotSet answers true inside it. Inner nodes change
// without a call.
void eCSphereTreeBase::SetSlotBit(TSI32 a_iNode, TSI32 a_iSlot)
{
    if (!IsInUse(a_iNode) || !IsValidSlot(a_iSlot) || (Node(a_iNode).m_u16SlotMask & SlotBit(a_iSlot)))
        return;
    Node(a_iNode).m_u16SlotMask |= SlotBit(a_iSlot);
    if (Node(a_iNode).m_u8Flags & eENodeFlag_Leaf)
        CallEnter(a_iNode, a_iSlot);
}

void eCSphereTreeBase::ClearSlotBit(TSI32 a_iNode, TSI32 a_iSlot)
{
    if (!IsSlotSet(a_iNode, a_iSlot))
        return;
    Node(a_iNode).m_u16SlotMask &= static_cast<TSU16>(~SlotBit(a_iSlot));
    if (Node(a_iNode).m_u8Flags & eENodeFlag_Leaf)
        CallExit(a_iNode, a_iSlot);
}

void eCSphereTreeBase::ClearSlot(TSI32 a_iSlot)
{
    if (!IsValidSlot(a_iSlot))
        return;
    TSU16 const u16Bit = SlotBit(a_iSlot);
    // Goes over the array instead of the tree, so the parents' bits do not matter. The count is
    // read each time because a callback may add nodes.
    for (TSI32 i = 0; i < m_arrNodes.GetCount(); ++i)
    {
        if (!(Node(i).m_u16SlotMask & u16Bit))
            continue;
        Node(i).m_u16SlotMask &= static_cast<TSU16>(~u16Bit);
        if (IsLeafInUse(i))
            CallExit(i, a_iSlot);
    }
}

// Opens nodes from a stack and tests their children; the root itself is never tested. A slot
// without a test counts everything as outside, so the leaves reached with the bit set get their
// exit.
void eCSphereTreeBase::Walk(TSI32 a_iSlot)
{
    if (!IsValidSlot(a_iSlot) || m_iRoot == ms_iNone)
        return;
    TSU16 const  u16Bit    = SlotBit(a_iSlot);
    // Read once, so a SetSlot from a callback does not change the test of this walk, though later
    // enter and exit calls use the new callbacks.
    eFTest const pfnTest   = m_arrSlots[a_iSlot].m_pfnTest;
    void * const pUserData = m_arrSlots[a_iSlot].m_pUserData;
    // A callback may start another walk: it works above this one's base.
    TSI32 const iBase = m_arrStack.GetCount();
    m_arrStack.Add(m_iRoot);
    while (m_arrStack.GetCount() > iBase)
    {
        TSI32 const iNode = m_arrStack.GetLast();
        m_arrStack.SetCount(m_arrStack.GetCount() - 1);
        // A callback may have freed the node while it waited on the stack.
        if (!IsInUse(iNode))
            continue;
        TSI32 iNext = ms_iNone;
        for (TSI32 iChild = Node(iNode).m_iFirstChild; iChild != ms_iNone; iChild = iNext)
        {
            iNext                = Node(iChild).m_iNext;
            TSBool const bInside = pfnTest && pfnTest(iChild, pUserData);
            // The test is also outside code and may have removed the child.
            if (!IsInUse(iChild))
                continue;
            TSBool const bHadBit = (Node(iChild).m_u16SlotMask & u16Bit) != 0;
            if (!bInside && !bHadBit)
                continue;
            // Comes before the comparison below, because descendants can change even if this
            // node's own state does not.
            if (Node(iChild).m_iChildCount > 0)
                m_arrStack.Add(iChild);
            if (bInside == bHadBit)
                continue;
            if (bInside)
            {
                // Set before the callback, so a walk started from it does not report the same
                // enter again.
                Node(iChild).m_u16SlotMask |= u16Bit;
                if (Node(iChild).m_u8Flags & eENodeFlag_Leaf)
                    CallEnter(iChild, a_iSlot);
            }
            else
            {
                Node(iChild).m_u16SlotMask &= static_cast<TSU16>(~u16Bit);
                if (Node(iChild).m_u8Flags & eENodeFlag_Leaf)
                    CallExit(iChild, a_iSlot);
            }
        }
    }
}

void eCSphereTreeBase::Visit(eFVisit a_pfnVisit, void * a_pUserData) const
{
    if (a_pfnVisit)
        VisitInline([a_pfnVisit, a_pUserData](TSI32 a_iNode) { return a_pfnVisit(a_iNode, a_pUserData); });
}
