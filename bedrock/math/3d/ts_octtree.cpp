/*
 * Keeps boxed entries in a tree of cells, each cell split at its middle into up to eight children
 * made on demand. An entry rests in a node that suits its size or goes to every child its box
 * reaches, so one entry may stand in several nodes. The tree's methods grow the root where needed,
 * fill a bSOctTreeOperation on the stack and let it recurse from the root. Nodes are found again
 * through the entry's box, so a stored entry's box changes only through SetBox or MoveEntry. Touch
 * reports use mark links inside the entries, which are cleared when the operation ends.
 */
#include "bedrock/math/3d/ts_octtree.h"

#include <cmath>
#include <new>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/math/ts_plane.h"

namespace
{
    char const * const c_pcSourcePath   = "bedrock/math/3d/ts_octtree";
    // The node destructor and the tree destructor both report with this text, place and line, so a
    // leftover entry reads as the same error wherever it is noticed.
    char const * const c_pcLeftEntries  = "OctTree deleted, but had still entries!";
    char const * const c_pcNodeDtor     = "bCOctTreeNode::~bCOctTreeNode()";
    TSI32 const        c_iLeftEntryLine = 951;
    // Doubling a positive extent overflows the float range long before this.
    TSI32 const c_iMaxGrowthSteps = 512;

    // Never added to a tree: the end of every touched-marks list, so that a
    // marked entry always has a non-null mark link.
    bCOctTreeEntryBase s_MarkEnd;

    TSF32 Min(bCBox const & a_Box, TSI32 a_iAxis)
    {
        return a_Box.GetMin().GetCoordinate(a_iAxis);
    }

    TSF32 Max(bCBox const & a_Box, TSI32 a_iAxis)
    {
        return a_Box.GetMax().GetCoordinate(a_iAxis);
    }

    // Checked before a box reaches the tree: NaN fails every comparison, and no amount of doubling
    // makes a root that encloses an infinite box.
    TSBool IsFinite(bCBox const & a_Box)
    {
        for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
            if (!std::isfinite(Min(a_Box, iAxis)) || !std::isfinite(Max(a_Box, iAxis)))
                return TSFalse;
        return TSTrue;
    }

    // A on every axis: A.Min <= B.Max and B.Min < A.Max (one bound closed,
    // one open).
    TSBool Overlap(bCBox const & a_A, bCBox const & a_B)
    {
        // The order of the arguments matters when boxes only touch. With A = 0..4 and B = 4..8 on
        // one axis, 4 < 4 fails and they are apart; with A = 4..8 and B = 0..4 both tests hold and
        // they overlap.
        for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
            if (!(Min(a_A, iAxis) <= Max(a_B, iAxis) && Min(a_B, iAxis) < Max(a_A, iAxis)))
                return TSFalse;
        return TSTrue;
    }

    // Closed boxes meet: touching counts.
    TSBool Meet(bCBox const & a_A, bCBox const & a_B)
    {
        for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
            if (!(Min(a_A, iAxis) <= Max(a_B, iAxis) && Min(a_B, iAxis) <= Max(a_A, iAxis)))
                return TSFalse;
        return TSTrue;
    }

    // 0 apart, 1 the cell lies inside the box, 3 otherwise.
    TSI32 Classify(bCBox const & a_Cell, bCBox const & a_Box)
    {
        // The cell goes first, so a box that ends exactly on the cell's lower face still reaches
        // the cell, while one that starts on its upper face does not. ChildMask draws the line the
        // same way.
        if (!Overlap(a_Cell, a_Box))
            return 0;
        for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
            if (!(Min(a_Box, iAxis) <= Min(a_Cell, iAxis) && Max(a_Cell, iAxis) <= Max(a_Box, iAxis)))
                return 3;
        return 1;
    }

    // The cell comes first, the box second; faces that coincide still count as inside.
    TSBool Inside(bCBox const & a_Cell, bCBox const & a_Box)
    {
        for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
            if (!(Min(a_Cell, iAxis) <= Min(a_Box, iAxis) && Max(a_Box, iAxis) <= Max(a_Cell, iAxis)))
                return TSFalse;
        return TSTrue;
    }

    // ChildMask and ChildCell both split here, so the children chosen for a box and the cells
    // those children get agree exactly, rounding included.
    TSF32 Mid(bCBox const & a_Cell, TSI32 a_iAxis)
    {
        return (Min(a_Cell, a_iAxis) + Max(a_Cell, a_iAxis)) * 0.5f;
    }

    // The children of the cell that the box reaches, one bit per child.
    TSU32 ChildMask(bCBox const & a_Cell, bCBox const & a_Box)
    {
        // Bit 0 of a child's index means the upper half in x, bit 1 in y, bit 2 in z. 0x55
        // therefore keeps children 0, 2, 4 and 6, the lower x half, and 0xAA keeps the others.
        static TSU32 const s_arrLower[3] = {0x55, 0x33, 0x0F};
        static TSU32 const s_arrUpper[3] = {0xAA, 0xCC, 0xF0};
        TSU32              u32Mask       = 0xFF;
        for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
        {
            // In a cell 0..8, a box 5..6 in x and 1..2 in y and z gives 0xAA & 0x33 & 0x0F = 0x02,
            // child 1 alone. The box is not tested against the cell itself: one lying outside
            // still selects the children on its side.
            TSF32 const fMid = Mid(a_Cell, iAxis);
            // A box ending exactly at the middle keeps both halves, while one starting there keeps
            // the upper half only. An entry 2..4 in a cell 0..8 thus also stands in the upper
            // half, where a query 4..5 looks, so boxes that merely touch at the middle still find
            // each other.
            if (fMid > Max(a_Box, iAxis))
                u32Mask &= s_arrLower[iAxis];
            if (Min(a_Box, iAxis) >= fMid)
                u32Mask &= s_arrUpper[iAxis];
        }
        return u32Mask;
    }

    // ⌊v⌋ without undefined conversions: NaN counts as 0, huge values are
    // held at ±2^30.
    TSI64 SafeFloor(TSF64 a_dValue)
    {
        if (!(a_dValue == a_dValue))
            return 0;
        TSF64 const dLimit = 1073741824.0;
        // The bound keeps the conversion defined and the difference of two results, at most 2^31,
        // far within 64 bits. Infinite quotients, as from a step of zero, end here too.
        if (a_dValue > dLimit)
            return static_cast<TSI64>(dLimit);
        if (a_dValue < -dLimit)
            return -static_cast<TSI64>(dLimit);
        return static_cast<TSI64>(std::floor(a_dValue));
    }

    // How many sub-cells of edge f·(cell edge) the box touches (f = 0.25:
    // of the 4×4×4 sub-cells; f = 0.5: of the eight children).
    TSI64 CellCount(bCBox const & a_Cell, bCBox const & a_Box, TSF32 a_fFraction)
    {
        TSI64 i64Count = 1;
        for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
        {
            TSF32 const fStep = (Max(a_Cell, iAxis) - Min(a_Cell, iAxis)) * a_fFraction;
            TSF32 const fBase = Min(a_Cell, iAxis);
            // With a cell 0..8 and a fraction of 0.25 the step is 2; a box 1..3 gives floor(1.5) -
            // floor(0.5) + 1 = 2 on an axis, so 8 for a cube. A flat side counts 1. The box is not
            // clipped to the cell, so a box -8..16 counts 8 + 4 + 1 = 13 on that axis.
            TSI64 const iAxisN =
                SafeFloor((Max(a_Box, iAxis) - fBase) / fStep) - SafeFloor((Min(a_Box, iAxis) - fBase) / fStep) + 1;
            i64Count *= iAxisN;
            // Clamping after each axis keeps the next product within 64 bits and lets the result
            // fit the node's 16-bit threshold.
            if (i64Count > 0xFFFF)
                i64Count = 0xFFFF;
            else if (i64Count < -0xFFFF)
                i64Count = -0xFFFF;
        }
        return i64Count;
    }

    bCBox ChildCell(bCBox const & a_Cell, TSI32 a_iIndex)
    {
        bCVector vecMin = a_Cell.GetMin();
        bCVector vecMax = a_Cell.GetMax();
        for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
        {
            TSF32 const fMid = Mid(a_Cell, iAxis);
            // A set bit raises the minimum to the middle, a clear one lowers the maximum. Child 5
            // of a cell 0..8 is 4..8 in x, 0..4 in y and 4..8 in z.
            if (a_iIndex & (1 << iAxis))
                vecMin.SetCoordinate(iAxis, fMid);
            else
                vecMax.SetCoordinate(iAxis, fMid);
        }
        return bCBox(vecMin, vecMax);
    }

    // Plane test of a box: 3 inside every plane, 1 partly, 0 outside one.
    bCOctTree::bEOctTreeCull PlaneTest(bCPlane const * a_pPlanes, TSI32 a_iCount, bCBox const & a_Box)
    {
        bCVector const vecCenter = (a_Box.GetMin() + a_Box.GetMax()) * 0.5f;
        bCVector const vecHalf   = (a_Box.GetMax() - a_Box.GetMin()) * 0.5f;
        // Bit 1 stands for "inside all planes so far" and bit 0 for "not outside any". Planes can
        // only clear bits, so a later plane cannot undo an earlier result; with no planes the box
        // is inside.
        TSU32          u32Result = 3;
        for (TSI32 i = a_iCount - 1; i >= 0; --i)
        {
            bCVector const & vecNormal = a_pPlanes[i].GetNormal();
            TSF32 const      fValue    = vecNormal.GetDotProduct(vecCenter) + a_pPlanes[i].GetDistance();
            // The reach is half the box's length measured along the normal. For normal (0, 0, 1),
            // distance -2 and z from 1 to 5, the value is 3 - 2 = 1 and the reach 2: -1 is not
            // positive but 3 is, so the box is partly inside.
            TSF32 const      fReach    = std::fabs(vecNormal.GetX() * vecHalf.GetX()) +
                                 std::fabs(vecNormal.GetY() * vecHalf.GetY()) +
                                 std::fabs(vecNormal.GetZ() * vecHalf.GetZ());
            if (fValue - fReach > 0.0f)
                u32Result &= 3;
            else if (fValue + fReach > 0.0f)
                u32Result &= 1;
            else
                u32Result = 0;
        }
        if (u32Result & 2)
            return bCOctTree::bEOctTreeCull_Inside;
        return (u32Result & 1) ? bCOctTree::bEOctTreeCull_Partial : bCOctTree::bEOctTreeCull_Outside;
    }

    void ReportBadBox(char const * a_pcCondition, TSI32 a_iLine)
    {
        bCErrorAdmin::GetInstance().CallFaultError("OctTree: box is not finite, refused", a_pcCondition, c_pcSourcePath,
                                                   a_iLine);
    }
} // namespace

// The working state of one operation, kept on the caller's stack.
struct bSOctTreeOperation
{
    // Traversal.
    bCOctTree::bFVisitCallback   m_pfnVisit    = nullptr;
    bCOctTree::bFCullingCallback m_pfnCulling  = &bCOctTree::AcceptAll;
    bCPlane const *              m_pPlanes     = nullptr;
    TSI32                        m_iPlaneCount = 0;
    TSBool                       m_bPlanes     = TSFalse;
    // In a traversal this is the box asked for; in Update it spans the subject's old and new
    // boxes.
    bCBox                        m_QueryBox;
    TSBool                       m_bBoxMode = TSFalse;
    // TraverseWith sets this before TraverseNode reads it; it then points to the tree's own order
    // table.
    TSU8 const *                 m_pOrder   = nullptr;
    // Touch reports.
    bCOctTreeEntryBase *       m_pMarkHead = &s_MarkEnd;
    bCOctTreeEntryBase *       m_pSubject  = nullptr;
    bCBox                      m_OldBox;
    bCOctTree::bFTouchCallback m_pfnTouch    = nullptr;
    TSBool                     m_bTouchFlag  = TSFalse;
    TSBool                     m_bTouchVisit = TSFalse;

    // The marks are stored in the entries, so they have to be null again before another operation
    // can rely on them. Clearing here covers every way out of the operation's scope.
    ~bSOctTreeOperation() { ClearMarks(); }

    void Mark(bCOctTreeEntryBase * a_pEntry)
    {
        a_pEntry->m_pMarkLink = m_pMarkHead;
        m_pMarkHead           = a_pEntry;
    }

    void ClearMarks()
    {
        while (m_pMarkHead != &s_MarkEnd)
        {
            bCOctTreeEntryBase * pNext = m_pMarkHead->m_pMarkLink;
            m_pMarkHead->m_pMarkLink   = nullptr;
            m_pMarkHead                = pNext;
        }
    }

    // Touch mode leaves out the subject and reports another entry once, however many nodes hold
    // it. A plain traversal neither checks nor sets marks, so its callback gets an entry once for
    // each visited node that holds it.
    void Visit(bCOctTreeEntryBase * a_pEntry)
    {
        if (!m_bTouchVisit)
        {
            m_pfnVisit(a_pEntry);
            return;
        }
        if (a_pEntry == m_pSubject || a_pEntry->m_pMarkLink)
            return;
        m_pfnTouch(a_pEntry, m_pSubject, m_bTouchFlag);
        Mark(a_pEntry);
    }

    // Nodes

    static bCOctTreeNode * NewNode(bCBox const & a_Cell, bCOctTreeNode * a_pParent)
    {
        void * pMemory = bCMemoryAdmin::GetInstance().NewObject(sizeof(bCOctTreeNode), "bCOctTree::GetChild",
                                                                "bCOctTreeNode", c_pcSourcePath, __LINE__);
        if (!pMemory)
            return nullptr;
        return new (pMemory) bCOctTreeNode(a_Cell, a_pParent);
    }

    // The counterpart of NewNode: the memory came from the memory admin and placement new, so the
    // destructor is called by hand before the block goes back.
    static void DeleteNode(bCOctTreeNode * a_pNode)
    {
        a_pNode->~bCOctTreeNode();
        bCMemoryAdmin::GetInstance().DeleteObject(a_pNode);
    }

    // Makes a missing child on demand and links it both ways. The result is null when memory runs
    // out; the slot then stays empty and a later call tries again.
    static bCOctTreeNode * Child(bCOctTreeNode * a_pNode, TSI32 a_iIndex)
    {
        if (!a_pNode->m_arrChildren[a_iIndex])
            a_pNode->m_arrChildren[a_iIndex] = NewNode(ChildCell(a_pNode->m_Box, a_iIndex), a_pNode);
        return a_pNode->m_arrChildren[a_iIndex];
    }

    static TSBool Holds(bCOctTreeNode const * a_pNode, bCOctTreeEntryBase const * a_pEntry)
    {
        // Slots are filled from the front without gaps, so the first null slot ends the search.
        // The other loops over the slots and the test of the last slot for "full" depend on this
        // too.
        for (TSI32 i = 0; i < bCOctTreeNode::ms_iEntryCount && a_pNode->m_arrEntries[i]; ++i)
            if (a_pNode->m_arrEntries[i] == a_pEntry)
                return TSTrue;
        return TSFalse;
    }

    // Insertion: the entry stays here when it is large enough for this level
    // and there is room (or it displaces a smaller one); otherwise it goes
    // to every child its box reaches.
    static void Insert(bCOctTreeNode * a_pNode, bCOctTreeEntryBase * a_pEntry)
    {
        // The count is a measure of size relative to this cell, in quarter-edge sub-cells. The
        // same entry counts for more in a smaller cell, so one that is small here can be large
        // further down.
        TSI64 const             iCount      = CellCount(a_pNode->m_Box, a_pEntry->m_Box, 0.25f);
        TSI64 const             iThreshold  = a_pNode->m_u16Threshold;
        bCOctTreeNode * const * arrChildren = a_pNode->m_arrChildren;
        // An entry counting 1 or 2 may stay only while one of the children 0, 3, 5 and 6 is
        // missing; larger ones need only beat the threshold. A newly made node has no children, no
        // entries and a threshold of 0, so it takes an entry with a valid box and ends the
        // recursion.
        TSBool const            mayStay     = iCount > iThreshold &&
                               (iCount > 2 || !arrChildren[0] || !arrChildren[3] || !arrChildren[5] || !arrChildren[6]);
        bCOctTreeEntryBase * pInHand = a_pEntry;
        if (mayStay)
        {
            if (!a_pNode->m_arrEntries[bCOctTreeNode::ms_iEntryCount - 1])
            {
                TSI32 iSlot = 0;
                while (a_pNode->m_arrEntries[iSlot])
                    ++iSlot;
                a_pNode->m_arrEntries[iSlot] = a_pEntry;
                return;
            }
            // The node is full. A threshold above 0 means a smaller entry has already been
            // displaced here, and the new entry goes down without a further search.
            if (iThreshold == 0)
            {
                TSI64 iRunning = iCount;
                TSI32 iFound   = -1;
                for (TSI32 i = bCOctTreeNode::ms_iEntryCount - 1; i >= 0; --i)
                {
                    TSI64 const iStored = CellCount(a_pNode->m_Box, a_pNode->m_arrEntries[i]->m_Box, 0.5f);
                    // Looks for the smallest stored entry, comparing half-edge counts with the
                    // newcomer's quarter-edge count. With a newcomer of 8 and stored counts 8, 2,
                    // 4, 1 in search order, the running value goes 8, 2, 1: the entry counting 1
                    // is displaced and the threshold stays at 2, the value before the last step.
                    if (iStored <= iRunning)
                    {
                        a_pNode->m_u16Threshold = static_cast<TSU16>(iRunning < 0 ? 0 : iRunning);
                        iRunning                = iStored;
                        iFound                  = i;
                    }
                }
                if (iFound >= 0)
                {
                    pInHand                       = a_pNode->m_arrEntries[iFound];
                    a_pNode->m_arrEntries[iFound] = a_pEntry;
                }
            }
        }
        // What goes down is either the newcomer or the entry it displaced. The displaced one
        // remains within this subtree, so a search by its box still leads to it.
        PassDown(a_pNode, pInHand);
    }

    // The entry goes to all children its box reaches, not just to one; this is how it comes to
    // stand in several nodes. A child that cannot be made for want of memory is passed over.
    static void PassDown(bCOctTreeNode * a_pNode, bCOctTreeEntryBase * a_pEntry)
    {
        TSU32 const u32Mask = ChildMask(a_pNode->m_Box, a_pEntry->m_Box);
        for (TSI32 i = bCOctTreeNode::ms_iChildCount - 1; i >= 0; --i)
            if (u32Mask & (1u << i))
                if (bCOctTreeNode * pChild = Child(a_pNode, i))
                    Insert(pChild, a_pEntry);
    }

    static TSBool RemoveFromNode(bCOctTreeNode * a_pNode, bCOctTreeEntryBase * a_pEntry)
    {
        TSI32 iLast  = -1;
        TSI32 iFound = -1;
        for (TSI32 i = 0; i < bCOctTreeNode::ms_iEntryCount && a_pNode->m_arrEntries[i]; ++i)
        {
            if (a_pNode->m_arrEntries[i] == a_pEntry)
                iFound = i;
            iLast = i;
        }
        if (iFound < 0)
            return TSFalse;
        // The last entry fills the hole, which keeps the slots free of gaps but changes their
        // order. When the found entry is itself the last, the second assignment clears it.
        a_pNode->m_arrEntries[iFound] = a_pNode->m_arrEntries[iLast];
        a_pNode->m_arrEntries[iLast]  = nullptr;
        // With a slot free again the node may take entries of any size, and may displace a smaller
        // one the next time it is full.
        a_pNode->m_u16Threshold       = 0;
        return TSTrue;
    }

    // Follows the entry's present box, so that box must still be the one it was stored with. All
    // reached branches are searched, since the entry may stand in several; nodes emptied here stay
    // until CleanUp.
    static void RemoveFromSubtree(bCOctTreeNode * a_pNode, bCOctTreeEntryBase * a_pEntry)
    {
        TSU32 const u32Mask = ChildMask(a_pNode->m_Box, a_pEntry->m_Box);
        for (TSI32 i = bCOctTreeNode::ms_iChildCount - 1; i >= 0; --i)
            if ((u32Mask & (1u << i)) && a_pNode->m_arrChildren[i])
                RemoveFromSubtree(a_pNode->m_arrChildren[i], a_pEntry);
        RemoveFromNode(a_pNode, a_pEntry);
    }

    // Moving: reports the entries whose overlap with the subject changed,
    // and moves the subject to the nodes its new box reaches.
    void Update(bCOctTreeNode * a_pNode, TSBool a_bStoredAbove)
    {
        bCOctTreeEntryBase * const pSubject = m_pSubject;
        TSI32 const                iOld     = Classify(a_pNode->m_Box, m_OldBox);
        TSI32 const                iNew     = Classify(a_pNode->m_Box, pSubject->m_Box);
        // With both boxes clear of the cell, nothing below is affected. With the cell inside both,
        // an entry standing here touches the subject before and after, and the subject's storage
        // need not change.
        if (iOld == iNew && iNew != 3)
            return;
        for (TSI32 i = 0; i < bCOctTreeNode::ms_iEntryCount && a_pNode->m_arrEntries[i]; ++i)
        {
            bCOctTreeEntryBase * pOther = a_pNode->m_arrEntries[i];
            if (pOther->m_pMarkLink || pOther == pSubject)
                continue;
            TSBool const bNow    = Meet(pOther->m_Box, pSubject->m_Box);
            TSBool const bBefore = Meet(pOther->m_Box, m_OldBox);
            if (bNow != bBefore && m_pfnTouch)
                m_pfnTouch(pSubject, pOther, bNow);
            // Marked even when nothing changed, so that an entry standing in several nodes is
            // compared and reported once per move.
            Mark(pOther);
        }
        // Set when the nodes below need not take the subject in: it is held here or above, or its
        // old box missed this cell and it is inserted here as a whole further down. The children
        // then only take it out.
        TSBool const bChildFlag = a_bStoredAbove || iOld == 0 || Holds(a_pNode, pSubject);
        // Takes in the children of both boxes: those of the old box to remove the subject, those
        // of the new one to insert it. In a root 0..8 with the subject in child 0, a move from
        // 1..2 to 5..6 on all axes gives the mask 0xFF; child 7 goes from 0 to 3 and inserts it,
        // child 0 goes from 3 to 0 and removes it.
        TSU32 const  u32Mask    = ChildMask(a_pNode->m_Box, m_QueryBox);
        // Where the subject lies below this node, a child its new box reaches
        // may not exist yet (nothing was passed down there before); make it,
        // so that the subject is not lost on the way.
        TSU32 const u32Create = bChildFlag ? 0u : ChildMask(a_pNode->m_Box, pSubject->m_Box);
        for (TSI32 i = bCOctTreeNode::ms_iChildCount - 1; i >= 0; --i)
        {
            if (!(u32Mask & (1u << i)))
                continue;
            if (!a_pNode->m_arrChildren[i] && (u32Create & (1u << i)))
                Child(a_pNode, i);
            if (a_pNode->m_arrChildren[i])
                Update(a_pNode->m_arrChildren[i], bChildFlag);
        }
        // This has to follow the loop over the children. Insert may pass the subject down, and the
        // loop, running with the flag set, could take it out again.
        if (iNew == 0 || a_bStoredAbove)
            RemoveFromNode(a_pNode, pSubject);
        else if (iOld == 0)
            Insert(a_pNode, pSubject);
    }

    // Traversal

    void TraverseNode(bCOctTreeNode * a_pNode, TSBool a_bCullClient, TSBool a_bCullPlanes)
    {
        if (a_bCullClient)
        {
            bCOctTree::bEOctTreeCull const eAnswer = m_pfnCulling(a_pNode->m_Box);
            if (eAnswer == bCOctTree::bEOctTreeCull_Outside)
                return;
            // The flags are passed by value, so clearing one spares this node's entries and its
            // whole subtree further tests without affecting the node's siblings.
            if (eAnswer == bCOctTree::bEOctTreeCull_Inside)
                a_bCullClient = TSFalse;
        }
        if (a_bCullPlanes)
        {
            bCOctTree::bEOctTreeCull const eAnswer = PlaneTest(m_pPlanes, m_iPlaneCount, a_pNode->m_Box);
            if (eAnswer == bCOctTree::bEOctTreeCull_Outside)
                return;
            if (eAnswer == bCOctTree::bEOctTreeCull_Inside)
                a_bCullPlanes = TSFalse;
        }
        for (TSI32 i = 0; i < bCOctTreeNode::ms_iEntryCount && a_pNode->m_arrEntries[i]; ++i)
        {
            bCOctTreeEntryBase * pEntry = a_pNode->m_arrEntries[i];
            // Reached only while the node is partly inside: the cell's answer then says nothing
            // certain about a single entry, so its own box is tested.
            if (a_bCullClient && m_pfnCulling(pEntry->m_Box) == bCOctTree::bEOctTreeCull_Outside)
                continue;
            if (a_bCullPlanes && PlaneTest(m_pPlanes, m_iPlaneCount, pEntry->m_Box) == bCOctTree::bEOctTreeCull_Outside)
                continue;
            // A node's cell is usually larger than the query box, so standing in a reached node
            // does not yet mean meeting the box.
            if (m_bBoxMode && !Meet(pEntry->m_Box, m_QueryBox))
                continue;
            Visit(pEntry);
        }
        TSU32 const u32Mask = m_bBoxMode ? ChildMask(a_pNode->m_Box, m_QueryBox) : 0xFFu;
        for (TSI32 i = 0; i < bCOctTreeNode::ms_iChildCount; ++i)
        {
            TSI32 const iChild = m_pOrder[i];
            if ((u32Mask & (1u << iChild)) && a_pNode->m_arrChildren[iChild])
                TraverseNode(a_pNode->m_arrChildren[iChild], a_bCullClient, a_bCullPlanes);
        }
    }

    // Clean-up: true when the node ends up empty.
    static TSBool Clean(bCOctTreeNode * a_pNode)
    {
        TSBool bChildrenEmpty = TSTrue;
        for (TSI32 i = bCOctTreeNode::ms_iChildCount - 1; i >= 0; --i)
        {
            bCOctTreeNode * pChild = a_pNode->m_arrChildren[i];
            if (!pChild)
                continue;
            // Children are cleaned before their parent, so a branch that is empty throughout
            // disappears in one pass, from the bottom up.
            if (Clean(pChild))
            {
                pChild->m_pParent         = nullptr;
                a_pNode->m_arrChildren[i] = nullptr;
                DeleteNode(pChild);
            }
            else
                bChildrenEmpty = TSFalse;
        }
        // Small entries go down to the children.
        for (TSI32 i = 0; i < bCOctTreeNode::ms_iEntryCount && a_pNode->m_arrEntries[i];)
        {
            bCOctTreeEntryBase * pEntry = a_pNode->m_arrEntries[i];
            if (CellCount(a_pNode->m_Box, pEntry->m_Box, 0.25f) <= 2)
            {
                RemoveFromNode(a_pNode, pEntry);
                PassDown(a_pNode, pEntry);
            }
            else
                ++i;
        }
        // Read before entries come up from the children. That cannot falsify the result: entries
        // only come up where a child exists, and a child alone makes the result false.
        TSBool const bNoEntries = !a_pNode->m_arrEntries[0];
        // Large entries come up from the children while there is room.
        TSBool bAnyChild = TSFalse;
        for (TSI32 i = bCOctTreeNode::ms_iChildCount - 1; i >= 0; --i)
        {
            bCOctTreeNode * pChild = a_pNode->m_arrChildren[i];
            if (!pChild)
                continue;
            bAnyChild = TSTrue;
            while (!a_pNode->m_arrEntries[bCOctTreeNode::ms_iEntryCount - 1])
            {
                bCOctTreeEntryBase * pLarge = nullptr;
                for (TSI32 j = 0; j < bCOctTreeNode::ms_iEntryCount && pChild->m_arrEntries[j]; ++j)
                    if (CellCount(a_pNode->m_Box, pChild->m_arrEntries[j]->m_Box, 0.5f) > 4)
                    {
                        pLarge = pChild->m_arrEntries[j];
                        break;
                    }
                if (!pLarge)
                    break;
                // All copies below are removed first, not just the one in this child; Insert then
                // stores the entry once here. A child emptied this way remains until the next
                // clean-up.
                RemoveFromSubtree(a_pNode, pLarge);
                Insert(a_pNode, pLarge);
                // Sent down again (the node's threshold holds it off): stop
                // instead of moving it back and forth.
                if (!Holds(a_pNode, pLarge))
                    break;
            }
        }
        return bNoEntries && !bAnyChild && bChildrenEmpty;
    }

    // Detaches every entry of the subtree (clearing its owner) and counts
    // the slots that held one.
    static TSI32 Detach(bCOctTreeNode * a_pNode)
    {
        TSI32 iSlots = 0;
        for (TSI32 i = 0; i < bCOctTreeNode::ms_iChildCount; ++i)
            if (a_pNode->m_arrChildren[i])
                iSlots += Detach(a_pNode->m_arrChildren[i]);
        for (TSI32 i = 0; i < bCOctTreeNode::ms_iEntryCount; ++i)
            if (bCOctTreeEntryBase * pEntry = a_pNode->m_arrEntries[i])
            {
                pEntry->m_pOwner         = nullptr;
                pEntry->m_pMarkLink      = nullptr;
                a_pNode->m_arrEntries[i] = nullptr;
                ++iSlots;
            }
        return iSlots;
    }
};

// Entries

bCOctTreeEntryBase::bCOctTreeEntryBase()
    : m_Box(bCVector(0.0f), bCVector(0.0f)), m_pOwner(nullptr), m_pMarkLink(nullptr)
{
}

bCOctTreeEntryBase::bCOctTreeEntryBase(bCBox const & a_Box) : m_Box(a_Box), m_pOwner(nullptr), m_pMarkLink(nullptr) {}

// Only the box is copied. The copy belongs to no tree, even when the source does, and has to be
// added by itself.
bCOctTreeEntryBase::bCOctTreeEntryBase(bCOctTreeEntryBase const & a_Source)
    : m_Box(a_Source.m_Box), m_pOwner(nullptr), m_pMarkLink(nullptr)
{
}

// Takes over the box but keeps this entry's own tree; if it stands in one, it is moved there and
// touch reports may follow.
bCOctTreeEntryBase & bCOctTreeEntryBase::operator=(bCOctTreeEntryBase const & a_Source)
{
    if (this != &a_Source)
        SetBox(a_Source.m_Box);
    return *this;
}

// Removal can call the touch callback with this entry. Parts of a derived class are already
// destroyed by then, so the callback may use only the base part.
bCOctTreeEntryBase::~bCOctTreeEntryBase()
{
    if (m_pOwner)
        m_pOwner->RemoveEntry(this);
}

void bCOctTreeEntryBase::SetBox(bCBox const & a_Box)
{
    // A stored entry has to go through the tree, which needs the old box to find the nodes it
    // leaves. The tree refuses a box that is not finite, and the entry then keeps its old one.
    if (m_pOwner)
        m_pOwner->MoveEntry(this, a_Box);
    else
        m_Box = a_Box;
}

// Nodes

bCOctTreeNode::bCOctTreeNode(bCBox const & a_Cell, bCOctTreeNode * a_pParent)
    : m_Box(a_Cell), m_u16Threshold(0), m_pParent(a_pParent), m_arrChildren{}, m_arrEntries{}
{
}

// Deletes the subtree first, then leaves the parent, then reports each entry still held. The
// child's parent link is cleared before its deletion, so the child does not search the array that
// is being emptied here.
bCOctTreeNode::~bCOctTreeNode() noexcept(false)
{
    for (TSI32 i = 0; i < ms_iChildCount; ++i)
        if (bCOctTreeNode * pChild = m_arrChildren[i])
        {
            pChild->m_pParent = nullptr;
            m_arrChildren[i]  = nullptr;
            bSOctTreeOperation::DeleteNode(pChild);
        }
    if (m_pParent)
        for (TSI32 i = 0; i < ms_iChildCount; ++i)
            if (m_pParent->m_arrChildren[i] == this)
                m_pParent->m_arrChildren[i] = nullptr;
    for (TSI32 i = 0; i < ms_iEntryCount; ++i)
        if (bCOctTreeEntryBase * pEntry = m_arrEntries[i])
        {
            pEntry->m_pOwner    = nullptr;
            pEntry->m_pMarkLink = nullptr;
            m_arrEntries[i]     = nullptr;
            bCErrorAdmin::GetInstance().CallFatalError(c_pcLeftEntries, c_pcNodeDtor, c_pcSourcePath, c_iLeftEntryLine);
        }
}

TSI32 bCOctTreeNode::GetEntryCount() const
{
    TSI32 iCount = 0;
    while (iCount < ms_iEntryCount && m_arrEntries[iCount])
        ++iCount;
    return iCount;
}

// The tree

bCOctTree::bCOctTree(bCBox const & a_Box) : m_pRoot(nullptr), m_pfnTouch(nullptr), m_pfnCulling(&bCOctTree::AcceptAll)
{
    for (TSI32 i = 0; i < 8; ++i)
        m_arrOctantOrder[i] = static_cast<TSU8>(i);
    bCBox  Cell   = a_Box;
    TSBool bSound = IsFinite(a_Box);
    // A side of zero length stays zero however often it is doubled, so each axis needs a positive
    // extent.
    for (TSI32 iAxis = 0; bSound && iAxis < 3; ++iAxis)
        bSound = Max(a_Box, iAxis) - Min(a_Box, iAxis) > 0.0f;
    if (!bSound)
    {
        // The root could never grow from this cell.
        bCErrorAdmin::GetInstance().CallFaultError("OctTree: root box needs a finite, positive extent",
                                                   "bCOctTree::bCOctTree()", c_pcSourcePath, __LINE__);
        Cell = bCBox(bCVector(-1.0f), bCVector(1.0f));
    }
    m_pRoot = bSOctTreeOperation::NewNode(Cell, nullptr);
    if (!m_pRoot)
        bCErrorAdmin::GetInstance().CallFatalError("OctTree: out of memory for the root", "bCOctTree::bCOctTree()",
                                                   c_pcSourcePath, __LINE__);
}

bCOctTree::~bCOctTree() noexcept(false)
{
    m_pfnTouch = nullptr;
    if (!m_pRoot)
        return;
    // Entries are detached before the nodes are deleted, so the node destructors find none and
    // report nothing themselves. The reports come last, one per slot that was in use, when the
    // nodes have already been freed.
    TSI32 const     iSlots = bSOctTreeOperation::Detach(m_pRoot);
    bCOctTreeNode * pRoot  = m_pRoot;
    m_pRoot                = nullptr;
    bSOctTreeOperation::DeleteNode(pRoot);
    for (TSI32 i = 0; i < iSlots; ++i)
        bCErrorAdmin::GetInstance().CallFatalError(c_pcLeftEntries, c_pcNodeDtor, c_pcSourcePath, c_iLeftEntryLine);
}

bCOctTree::bFTouchCallback bCOctTree::SetTouchCallback(bFTouchCallback a_pfnCallback)
{
    bFTouchCallback const pfnOld = m_pfnTouch;
    m_pfnTouch                   = a_pfnCallback;
    return pfnOld;
}

bCOctTree::bFCullingCallback bCOctTree::SetCullingCallback(bFCullingCallback a_pfnCallback)
{
    bFCullingCallback const pfnOld = m_pfnCulling;
    // Null brings back AcceptAll, so the pointer is never null and traversals call it unchecked.
    // The returned pointer can be passed in again to restore the earlier state.
    m_pfnCulling                   = a_pfnCallback ? a_pfnCallback : &bCOctTree::AcceptAll;
    return pfnOld;
}

bCOctTree::bEOctTreeCull bCOctTree::AcceptAll(bCBox const &)
{
    // Answering "inside" for the root switches client culling off for the whole tree after a
    // single call.
    return bEOctTreeCull_Inside;
}

// Doubles the root on all three axes, downward where the argument is non-zero and upward
// otherwise. The old root keeps its cell and becomes a child of the new one, so stored entries do
// not move.
void bCOctTree::ExpandBox(TSI32 a_iX, TSI32 a_iY, TSI32 a_iZ)
{
    TSI32 const   arrDown[3] = {a_iX, a_iY, a_iZ};
    bCBox const & Old        = m_pRoot->m_Box;
    bCVector      vecMin     = Old.GetMin();
    bCVector      vecMax     = Old.GetMax();
    for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
    {
        TSF32 const fExtent = Max(Old, iAxis) - Min(Old, iAxis);
        if (arrDown[iAxis])
            vecMin.SetCoordinate(iAxis, Min(Old, iAxis) - fExtent);
        else
            vecMax.SetCoordinate(iAxis, Max(Old, iAxis) + fExtent);
    }
    bCOctTreeNode * pNewRoot = bSOctTreeOperation::NewNode(bCBox(vecMin, vecMax), nullptr);
    // The root is left as it was; IncludeBox recognises the failure by the unchanged pointer.
    if (!pNewRoot)
        return;
    // Growing down leaves the old cell in the upper half, hence the set bit. A root 0..8 grown
    // with (1, 0, 0) becomes -8..8 in x and 0..16 in y and z, and the old root is child 1.
    TSI32 const iIndex              = (a_iX ? 1 : 0) + (a_iY ? 2 : 0) + (a_iZ ? 4 : 0);
    pNewRoot->m_arrChildren[iIndex] = m_pRoot;
    m_pRoot->m_pParent              = pNewRoot;
    m_pRoot                         = pNewRoot;
}

TSBool bCOctTree::IncludeBox(bCBox const & a_Box)
{
    if (!IsFinite(a_Box))
    {
        ReportBadBox("bCOctTree::IncludeBox()", __LINE__);
        return TSFalse;
    }
    for (TSI32 iStep = 0; iStep < c_iMaxGrowthSteps; ++iStep)
    {
        bCBox const & Root = m_pRoot->m_Box;
        // Inside, and overlapping in both directions of the half-open test,
        // so that a flat box on a face of the root is stored and found.
        if (Inside(Root, a_Box) && Overlap(a_Box, Root) && Overlap(Root, a_Box))
            return TSTrue;
        TSI32 arrDown[3];
        // The second condition serves a box lying flat on the lower face: in a root 0..8 a box
        // 0..0 makes it grow down to -8..8, while a box 8..8 makes it grow up to 0..16. A box
        // -1..9 takes two steps, down to -8..8 and then up to -8..24.
        for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
            arrDown[iAxis] = Min(Root, iAxis) > Min(a_Box, iAxis) || Max(a_Box, iAxis) <= Min(Root, iAxis);
        bCOctTreeNode * const pOld = m_pRoot;
        ExpandBox(arrDown[0], arrDown[1], arrDown[2]);
        if (m_pRoot == pOld)
            return TSFalse;
    }
    return TSFalse;
}

// The entry must not stand in a tree yet, as it would be stored a second time. Null is ignored,
// and a box that is not finite leaves the entry without an owner.
void bCOctTree::AddEntry(bCOctTreeEntryBase * a_pEntry)
{
    if (!a_pEntry)
        return;
    if (!IsFinite(a_pEntry->m_Box))
    {
        ReportBadBox("bCOctTree::AddEntry()", __LINE__);
        return;
    }
    IncludeBox(a_pEntry->m_Box);
    a_pEntry->m_pOwner = this;
    // Runs before the entry is stored and reports, with the flag true, those entries already in
    // the tree whose boxes meet the new one.
    if (m_pfnTouch)
    {
        bSOctTreeOperation Operation;
        Operation.m_pSubject    = a_pEntry;
        Operation.m_pfnTouch    = m_pfnTouch;
        Operation.m_bTouchFlag  = TSTrue;
        Operation.m_bTouchVisit = TSTrue;
        Operation.m_QueryBox    = a_pEntry->m_Box;
        Operation.m_bBoxMode    = TSTrue;
        // Touch reports go by the boxes alone; the culling callback set by the client has no say
        // in them.
        Operation.m_pfnCulling  = &bCOctTree::AcceptAll;
        TraverseWith(Operation);
    }
    if (Overlap(a_pEntry->m_Box, m_pRoot->m_Box))
        bSOctTreeOperation::Insert(m_pRoot, a_pEntry);
}

void bCOctTree::RemoveEntry(bCOctTreeEntryBase * a_pEntry)
{
    if (!a_pEntry)
        return;
    // Cleared before the reports, so a callback already sees the entry as belonging to no tree
    // although the nodes still hold it.
    a_pEntry->m_pOwner = nullptr;
    if (m_pfnTouch)
    {
        bSOctTreeOperation Operation;
        Operation.m_pSubject    = a_pEntry;
        Operation.m_pfnTouch    = m_pfnTouch;
        Operation.m_bTouchFlag  = TSFalse;
        Operation.m_bTouchVisit = TSTrue;
        Operation.m_QueryBox    = a_pEntry->m_Box;
        Operation.m_bBoxMode    = TSTrue;
        Operation.m_pfnCulling  = &bCOctTree::AcceptAll;
        TraverseWith(Operation);
    }
    // The box is unchanged since the entry was stored or last moved, so it leads to the nodes that
    // hold it.
    if (Overlap(a_pEntry->m_Box, m_pRoot->m_Box))
        bSOctTreeOperation::RemoveFromSubtree(m_pRoot, a_pEntry);
}

void bCOctTree::MoveEntry(bCOctTreeEntryBase * a_pEntry, bCBox const & a_Box)
{
    if (!a_pEntry)
        return;
    if (!IsFinite(a_Box))
    {
        ReportBadBox("bCOctTree::MoveEntry()", __LINE__);
        return;
    }
    // The root grows before Update starts, since Update works only within the root's cell and
    // below. Growth adds nodes above the old root and leaves the entry where it stands.
    IncludeBox(a_Box);
    bSOctTreeOperation Operation;
    Operation.m_pSubject = a_pEntry;
    Operation.m_pfnTouch = m_pfnTouch;
    // The old box is saved before it is overwritten: Update needs both to tell which touches begin
    // or end and which nodes the entry leaves or enters. Callbacks already see the new box in the
    // entry.
    Operation.m_OldBox   = a_pEntry->m_Box;
    Operation.m_QueryBox = a_pEntry->m_Box;
    Operation.m_QueryBox.Merge(a_Box);
    a_pEntry->m_Box = a_Box;
    Operation.Update(m_pRoot, TSFalse);
}

void bCOctTree::TraverseWith(bSOctTreeOperation & a_Operation)
{
    a_Operation.m_pOrder = m_arrOctantOrder;
    a_Operation.TraverseNode(m_pRoot, TSTrue, a_Operation.m_bPlanes);
}

// Visits entries that meet the box, touching included, and that the culling callback lets through.
// The children come in the order left by the last traversal with planes, or 0 to 7 if there was
// none.
void bCOctTree::Traverse(bFVisitCallback a_pfnVisit, bCBox const & a_Box)
{
    if (!Overlap(a_Box, m_pRoot->m_Box))
        return;
    bSOctTreeOperation Operation;
    Operation.m_pfnVisit   = a_pfnVisit;
    Operation.m_pfnCulling = m_pfnCulling;
    Operation.m_QueryBox   = a_Box;
    Operation.m_bBoxMode   = TSTrue;
    TraverseWith(Operation);
}

void bCOctTree::Traverse(bFVisitCallback a_pfnVisit, bCVector const & a_vecPoint)
{
    Traverse(a_pfnVisit, bCBox(a_vecPoint, a_vecPoint));
}

void bCOctTree::Traverse(bFVisitCallback a_pfnVisit, bCPlane const * a_pPlanes, TSI32 a_iCount, bCPlane const & a_View)
{
    bCVector const & vecNormal = a_View.GetNormal();
    // Children are taken in the direction of the view normal, starting at the corner where it
    // comes from. A normal of (-1, 0, 1) gives a flip of 1 and the order 1, 0, 3, 2, 5, 4, 7, 6,
    // upper x half first. The view plane sets the order only and culls nothing.
    TSI32 const      iFlip =
        (vecNormal.GetX() < 0.0f ? 1 : 0) + (vecNormal.GetY() < 0.0f ? 2 : 0) + (vecNormal.GetZ() < 0.0f ? 4 : 0);
    for (TSI32 i = 0; i < 8; ++i)
        m_arrOctantOrder[i] = static_cast<TSU8>(i ^ iFlip);
    bSOctTreeOperation Operation;
    Operation.m_pfnVisit    = a_pfnVisit;
    Operation.m_pfnCulling  = m_pfnCulling;
    Operation.m_pPlanes     = a_pPlanes;
    Operation.m_iPlaneCount = a_iCount;
    Operation.m_bPlanes     = TSTrue;
    TraverseWith(Operation);
}

void bCOctTree::Traverse(bFVisitCallback a_pfnVisit, bCPlane const * a_pPlanes, TSI32 a_iCount)
{
    // The order is kept in the tree between calls, so an earlier traversal with a view plane has
    // to be undone here.
    for (TSI32 i = 0; i < 8; ++i)
        m_arrOctantOrder[i] = static_cast<TSU8>(i);
    bSOctTreeOperation Operation;
    Operation.m_pfnVisit    = a_pfnVisit;
    Operation.m_pfnCulling  = m_pfnCulling;
    Operation.m_pPlanes     = a_pPlanes;
    Operation.m_iPlaneCount = a_iCount;
    Operation.m_bPlanes     = TSTrue;
    TraverseWith(Operation);
}

void bCOctTree::CleanUp()
{
    // The result is not used: the root stays even when empty, because the other methods use it
    // without a check.
    bSOctTreeOperation::Clean(m_pRoot);
}
