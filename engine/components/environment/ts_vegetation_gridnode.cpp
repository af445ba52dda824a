/*
 * Keeps the plants of one grid cell in a single array ordered by mesh slot, so that the plants of
 * one mesh form a contiguous run found through a table of ranges. Edits only mark that order as
 * stale; the next lookup that needs it sorts the array and rebuilds the table. Spacing, mesh count
 * and mesh boxes come from the owning component, and without an owner spacings are zero, boxes are
 * points and the table is empty. The bounding box is kept apart from the order: adding grows it,
 * while shrinking it takes a full recomputation.
 */
#include "engine/components/environment/ts_vegetation_gridnode.h"

#include <algorithm>
#include <cinttypes>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/environment/ts_vegetation_mesh.h"
#include "engine/components/environment/ts_vegetation_ps.h"
#include "engine/components/resource/ts_meshresource2.h"

TS_IMPLEMENT_PROPERTYOBJECT_EX(eCVegetation_GridNode, bCObjectRefBase,
                               bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming, nullptr, nullptr)

namespace
{
    constexpr TSU16 g_u16GridNodeVersion = 1;
    // Entries go to and from the stream as raw memory, so a change to the layout of the entry
    // struct changes the stream form as well.
    constexpr TSU32 g_u32EntrySize       = sizeof(eSVegetationNodeEntry);

    bool SlotLess(eSVegetationNodeEntry const & a_Left, eSVegetationNodeEntry const & a_Right)
    {
        return a_Left.m_MeshID.GetSlotIndex() < a_Right.m_MeshID.GetSlotIndex();
    }
} // namespace

eCVegetation_GridNode::eCVegetation_GridNode()
{
    m_boxBounds.Invalidate();
}

// Takes over the base part only: the new node starts without entries or owner.
eCVegetation_GridNode::eCVegetation_GridNode(eCVegetation_GridNode const & a_Source) : bCObjectRefBase(a_Source)
{
    m_boxBounds.Invalidate();
}

// The target keeps its own entries, box and owner.
eCVegetation_GridNode & eCVegetation_GridNode::operator=(eCVegetation_GridNode const & a_Source)
{
    bCObjectRefBase::operator=(a_Source);
    return *this;
}

eCVegetation_GridNode::~eCVegetation_GridNode() = default;

TSU16 eCVegetation_GridNode::GetVersion() const
{
    return g_u16GridNodeVersion;
}

bEResult eCVegetation_GridNode::Create()
{
    return bEResult_Ok;
}

// The owner stays set. Clearing the stale mark is sound because an empty range table already
// answers every slot lookup with zero or null.
void eCVegetation_GridNode::Destroy()
{
    m_arrEntries.clear();
    m_arrEntries.shrink_to_fit();
    m_arrRanges.clear();
    m_arrRanges.shrink_to_fit();
    m_bStale = false;
    m_boxBounds.Invalidate();
}

// Called by const readers too, so a mere lookup can reorder the entries and invalidate indices or
// pointers taken before the last edit.
void eCVegetation_GridNode::EnsureSorted() const
{
    if (!m_bStale)
        return;
    // Stable: entries of one slot keep the order in which they came, which
    // keeps the stream's bytes the same from run to run.
    if (!std::is_sorted(m_arrEntries.begin(), m_arrEntries.end(), SlotLess))
        std::stable_sort(m_arrEntries.begin(), m_arrEntries.end(), SlotLess);
    m_bStale             = false;
    TSU32 const u32Slots = m_pOwner ? static_cast<TSU32>(m_pOwner->GetMeshIDCount()) : 0u;
    m_arrRanges.assign(u32Slots, SRange());
    // One pass closes a run whenever the slot changes. With three slots and entries in slots 0, 0,
    // 2, the third entry gives slot 0 the count 2 and slot 2 the first index 2; the step after the
    // loop gives slot 2 the count 1, and slot 1 keeps its default range.
    TSU32 u32Current = 0;
    TSU32 u32Run     = 0;
    for (size_t i = 0; i < m_arrEntries.size(); ++i)
    {
        TSU32 const u32Slot = m_arrEntries[i].m_MeshID.GetSlotIndex();
        if (u32Slot != u32Current)
        {
            if (u32Current < u32Slots)
                m_arrRanges[u32Current].m_u32Count = u32Run;
            u32Current = u32Slot;
            // A slot the owner does not have belongs to no range.
            if (u32Current < u32Slots)
                m_arrRanges[u32Current].m_u32First = static_cast<TSU32>(i);
            u32Run = 0;
        }
        ++u32Run;
    }
    if (u32Current < u32Slots)
        m_arrRanges[u32Current].m_u32Count = u32Run;
}

// Sorts nothing yet, so a series of edits costs one sort at the next lookup. It is also needed
// after a removal that keeps the order, because the ranges behind the removed entry shift.
void eCVegetation_GridNode::SortEntries()
{
    m_bStale = true;
}

// Forces the rebuild even if no entry changed. The table is sized from the owner's mesh count at
// the time of the rebuild, so it has to be renewed when that count changes.
void eCVegetation_GridNode::BuildMeshToEntryMap()
{
    m_bStale = true;
    EnsureSorted();
}

eSVegetationNodeEntry const & eCVegetation_GridNode::GetEntry(TSI32 a_iIndex) const
{
    EnsureSorted();
    return m_arrEntries[static_cast<size_t>(a_iIndex)];
}

// A caller that changes the mesh ID through this reference must call SortEntries, and one that
// changes position, rotation or scale must call UpdateBounds; neither is noticed here.
eSVegetationNodeEntry & eCVegetation_GridNode::AccessEntry(TSI32 a_iIndex)
{
    EnsureSorted();
    return m_arrEntries[static_cast<size_t>(a_iIndex)];
}

TSU32 eCVegetation_GridNode::GetEntryCountFromMeshID(TSI32 a_iSlot) const
{
    EnsureSorted();
    if (a_iSlot < 0 || static_cast<size_t>(a_iSlot) >= m_arrRanges.size())
        return 0;
    return m_arrRanges[static_cast<size_t>(a_iSlot)].m_u32Count;
}

// Points to the first of GetEntryCountFromMeshID consecutive entries, and holds only until entries
// are added, removed or sorted again.
eSVegetationNodeEntry const * eCVegetation_GridNode::GetEntriesFromMeshID(TSI32 a_iSlot) const
{
    EnsureSorted();
    if (a_iSlot < 0 || static_cast<size_t>(a_iSlot) >= m_arrRanges.size() ||
        m_arrRanges[static_cast<size_t>(a_iSlot)].m_u32Count == 0)
        return nullptr;
    return m_arrEntries.data() + m_arrRanges[static_cast<size_t>(a_iSlot)].m_u32First;
}

TSF32 eCVegetation_GridNode::GetMinSpacing(eSVegetationMeshID a_MeshID) const
{
    eCVegetation_Mesh const * pMesh = m_pOwner ? m_pOwner->GetMesh(a_MeshID) : nullptr;
    return pMesh ? pMesh->GetMinSpacing() : 0.0f;
}

bCBox eCVegetation_GridNode::GetEntryBox(eSVegetationNodeEntry const & a_Entry) const
{
    bCVector const            vecPosition(a_Entry.m_arrPosition[0], a_Entry.m_arrPosition[1], a_Entry.m_arrPosition[2]);
    eCVegetation_Mesh const * pMesh     = m_pOwner ? m_pOwner->GetMesh(a_Entry.m_MeshID) : nullptr;
    eCMeshResource2 *         pResource = pMesh ? pMesh->GetMeshResource() : nullptr;
    // A mesh whose file is missing (or whose box is not known) stands as
    // a point.
    if (!pResource || !pResource->Exists() || !pResource->GetBoundary().IsValid())
        return bCBox(vecPosition, vecPosition);
    bCMatrix matPlace;
    // An entry stores two scales: the first serves both horizontal axes, the second the height.
    matPlace.SetMatrix(vecPosition,
                       bCQuaternion(a_Entry.m_arrRotation[0], a_Entry.m_arrRotation[1], a_Entry.m_arrRotation[2],
                                    a_Entry.m_arrRotation[3]),
                       bCVector(a_Entry.m_arrScale[0], a_Entry.m_arrScale[1], a_Entry.m_arrScale[0]));
    return pResource->GetBoundary().GetTransformed(matPlace);
}

// Only ever grows the box, which is enough for an added entry but not for a removed or moved one.
void eCVegetation_GridNode::UpdateBounds(eSVegetationNodeEntry const & a_Entry)
{
    m_boxBounds.Merge(GetEntryBox(a_Entry));
}

void eCVegetation_GridNode::UpdateBounds()
{
    m_boxBounds.Invalidate();
    for (eSVegetationNodeEntry const & Entry : m_arrEntries)
        UpdateBounds(Entry);
}

TSI32 eCVegetation_GridNode::AddEntry(eSVegetationNodeEntry const & a_Entry)
{
    m_arrEntries.push_back(a_Entry);
    UpdateBounds(a_Entry);
    SortEntries();
    return static_cast<TSI32>(m_arrEntries.size()) - 1;
}

void eCVegetation_GridNode::RemoveEntryAt(TSI32 a_iIndex)
{
    EnsureSorted();
    if (a_iIndex >= 0 && static_cast<size_t>(a_iIndex) < m_arrEntries.size())
        m_arrEntries.erase(m_arrEntries.begin() + a_iIndex);
    SortEntries();
}

// Erasing keeps the relative order of the rest, so no sort is needed beforehand.
void eCVegetation_GridNode::RemoveEntries(eSVegetationMeshID a_MeshID)
{
    size_t const uBefore = m_arrEntries.size();
    std::erase_if(m_arrEntries, [&](eSVegetationNodeEntry const & a_Entry) { return a_Entry.m_MeshID == a_MeshID; });
    if (m_arrEntries.size() != uBefore)
        UpdateBounds();
    SortEntries();
}

// Compares the coordinates exactly, without tolerance, and removes at most one entry: of several
// at the same position, the last in slot order.
void eCVegetation_GridNode::RemoveEntry(bCVector const & a_vecPosition)
{
    EnsureSorted();
    for (size_t i = m_arrEntries.size(); i-- > 0;)
    {
        eSVegetationNodeEntry const & Entry = m_arrEntries[i];
        if (Entry.m_arrPosition[0] == a_vecPosition.GetX() && Entry.m_arrPosition[1] == a_vecPosition.GetY() &&
            Entry.m_arrPosition[2] == a_vecPosition.GetZ())
        {
            m_arrEntries.erase(m_arrEntries.begin() + static_cast<std::ptrdiff_t>(i));
            UpdateBounds();
            break;
        }
    }
    SortEntries();
}

// Measures in the ground plane, so height plays no part and the centre's Y is world z. The mesh's
// spacing widens the radius: with radius 100 and spacing 50, an entry at distance 149 is selected
// and one at 150 is not. A null or empty filter admits every mesh.
bool eCVegetation_GridNode::SelectedByRadius(eSVegetationNodeEntry const & a_Entry, bCVector2 const & a_vecCenter,
                                             TSF32 a_fRadius, bTObjArray<eSVegetationMeshID> const * a_pFilter) const
{
    TSF32 const fX     = a_Entry.m_arrPosition[0] - a_vecCenter.GetX();
    TSF32 const fZ     = a_Entry.m_arrPosition[2] - a_vecCenter.GetY();
    TSF32 const fLimit = a_fRadius + GetMinSpacing(a_Entry.m_MeshID);
    if (!(fX * fX + fZ * fZ < fLimit * fLimit))
        return false;
    return !a_pFilter || a_pFilter->IsEmpty() || a_pFilter->Contains(a_Entry.m_MeshID);
}

void eCVegetation_GridNode::RemoveEntries(bCVector2 const & a_vecCenter, TSF32 a_fRadius,
                                          bTObjArray<eSVegetationMeshID> const * a_pFilter)
{
    EnsureSorted();
    bool bRemoved = false;
    // Runs backwards, because erasing shifts only the entries behind the index, which have been
    // tested already.
    for (size_t i = m_arrEntries.size(); i-- > 0;)
        if (SelectedByRadius(m_arrEntries[i], a_vecCenter, a_fRadius, a_pFilter))
        {
            m_arrEntries.erase(m_arrEntries.begin() + static_cast<std::ptrdiff_t>(i));
            bRemoved = true;
        }
    if (bRemoved)
        UpdateBounds();
    SortEntries();
}

// Appends to the output without clearing it. The pointers lead into the entry array and become
// invalid with the next insertion, removal or sort.
void eCVegetation_GridNode::CollectEntries(bTValArray<eSVegetationNodeEntry *> & a_arrOut,
                                           bCVector2 const & a_vecCenter, TSF32 a_fRadius,
                                           bTObjArray<eSVegetationMeshID> const * a_pFilter)
{
    EnsureSorted();
    for (size_t i = m_arrEntries.size(); i-- > 0;)
        if (SelectedByRadius(m_arrEntries[i], a_vecCenter, a_fRadius, a_pFilter))
            a_arrOut.Add(&m_arrEntries[i]);
}

// Tests the distance in all three axes against the sum of both spacings: 100 and 50 conflict below
// 150, not at 150.
TSBool eCVegetation_GridNode::IntersectsMinSpacing(eSVegetationNodeEntry const & a_Entry, TSBool a_bAllMeshes,
                                                   bTValArray<TSI32> * a_pCollected)
{
    EnsureSorted();
    TSF32 const fNewSpacing = GetMinSpacing(a_Entry.m_MeshID);
    for (size_t i = m_arrEntries.size(); i-- > 0;)
    {
        eSVegetationNodeEntry const & Other = m_arrEntries[i];
        bool const                    bSame = Other.m_MeshID == a_Entry.m_MeshID;
        if (!a_bAllMeshes && !bSame)
            continue;
        TSF32 const fX     = Other.m_arrPosition[0] - a_Entry.m_arrPosition[0];
        TSF32 const fY     = Other.m_arrPosition[1] - a_Entry.m_arrPosition[1];
        TSF32 const fZ     = Other.m_arrPosition[2] - a_Entry.m_arrPosition[2];
        TSF32 const fLimit = GetMinSpacing(Other.m_MeshID) + fNewSpacing;
        if (!(fX * fX + fY * fY + fZ * fZ < fLimit * fLimit))
            continue;
        // A conflict with the same mesh always ends the search with true, even if other meshes
        // were collected before it. With a list given, conflicts with other meshes are only noted,
        // so false can come with a filled list. Its indices descend, so removing them in that
        // order leaves the remaining ones valid.
        if (!a_pCollected || bSame)
            return TSTrue;
        a_pCollected->Add(static_cast<TSI32>(i));
    }
    return TSFalse;
}

void eCVegetation_GridNode::RemapMeshID(eSVegetationMeshID a_Old, eSVegetationMeshID a_New)
{
    // The slot stays when only the type changes, so the order holds; a new
    // slot is sorted in when the entries are next looked at.
    bool bSlotMoved = false;
    for (eSVegetationNodeEntry & Entry : m_arrEntries)
        if (Entry.m_MeshID == a_Old)
        {
            bSlotMoved     = bSlotMoved || a_Old.GetSlotIndex() != a_New.GetSlotIndex();
            Entry.m_MeshID = a_New;
        }
    if (bSlotMoved)
        SortEntries();
}

// Sorting first puts the entries into the stream in slot order. The record is version, box, entry
// count, then the raw entries.
TSBool eCVegetation_GridNode::OnWrite(bCOStream & a_Stream)
{
    EnsureSorted();
    a_Stream.Write(g_u16GridNodeVersion);
    m_boxBounds >> a_Stream;
    a_Stream.Write(static_cast<TSU32>(m_arrEntries.size()));
    if (!m_arrEntries.empty())
        a_Stream.Write(m_arrEntries.data(), static_cast<TSU32>(m_arrEntries.size()) * g_u32EntrySize);
    return TSTrue;
}

TSBool eCVegetation_GridNode::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0; // any version is read
    a_Stream.Read(u16Version);
    // Held aside until all entries have arrived, so that a failed read of the entries does not
    // leave the node with a box that describes nothing.
    bCBox boxStored;
    boxStored.Invalidate();
    boxStored << a_Stream;
    TSU32 u32Count = 0;
    a_Stream.Read(u32Count);
    m_arrEntries.clear();
    m_bStale = true;
    if (a_Stream.IsFailed())
        return TSFalse;
    // A negative size means the stream cannot tell, and the check is skipped. Dividing the bytes
    // left, instead of multiplying the count, keeps a huge count from overflowing.
    TSI64 const i64Left = a_Stream.GetRemainingSize();
    if (i64Left >= 0 && static_cast<TSI64>(u32Count) > i64Left / g_u32EntrySize)
    {
        g_RKReportDataFault(
            bCString::GetFormattedString("eCVegetation_GridNode: %u entries claimed, more than the %" PRId64
                                         " bytes left can hold",
                                         u32Count, i64Left)
                .GetText(),
            __FILE__, __LINE__);
        a_Stream.SetFailed();
        m_boxBounds.Invalidate();
        return TSFalse;
    }
    // Read in pieces, so that a stream that cannot tell its size never
    // makes the node reserve what it does not deliver.
    constexpr TSU32 u32Piece = 4096;
    // A count of 10000 is read as 4096, 4096 and 1808 entries. A short piece drops those already
    // read as well, so the node ends up empty rather than partly filled.
    for (TSU32 u32Done = 0; u32Done < u32Count;)
    {
        TSU32 const  u32Now = std::min(u32Piece, u32Count - u32Done);
        size_t const uAt    = m_arrEntries.size();
        m_arrEntries.resize(uAt + u32Now);
        if (a_Stream.Read(m_arrEntries.data() + uAt, u32Now * g_u32EntrySize) != u32Now * g_u32EntrySize)
        {
            m_arrEntries.clear();
            a_Stream.SetFailed();
            m_boxBounds.Invalidate();
            return TSFalse;
        }
        u32Done += u32Now;
    }
    // The stored box is adopted as it is, so reading does not ask the meshes for their boundaries.
    m_boxBounds = boxStored;
    EnsureSorted();
    return TSTrue;
}
