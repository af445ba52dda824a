#ifndef TS_VEGETATION_GRIDNODE_H_INCLUDED
#define TS_VEGETATION_GRIDNODE_H_INCLUDED

// eCVegetation_GridNode: one occupied cell of a vegetation grid. It owns
// the placed plants whose position falls into the cell, keeps them sorted
// by mesh slot (entries of one slot keep the order in which they came), so
// that the renderer copies one mesh's instances of the node as one run, and
// keeps one (first index, count) pair per mesh slot of the owning component
// and the union of its entries' world boxes.
//
// Sorting is done when the entries are next looked at, not on every
// change, so that painting thousands of plants stays linear; what callers
// see is always the sorted array and its ranges. An entry whose slot lies
// beyond the owner's slot count stays in the array (and in the stream) but
// belongs to no range, so it is never drawn.
//
// The world box of an entry is its mesh resource's box scaled by (width,
// height, width), rotated and moved to the entry's position; an entry whose
// mesh has no resource takes the point box at its position.
//
// Stream form: u16 1, the node box (6 floats), u32 count, count raw 44-byte
// entries. Reading takes the box as stored; a count that the bytes left
// cannot hold fails the read with a report, leaving the node empty.
//
// The grid is the only caller of the changing operations. Main thread only.

#include <vector>

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/math/ts_box.h"
#include "engine/components/environment/ts_vegetation_types.h"
#include "engine_export.h"

class bCVector;
class bCVector2;
class eCVegetation_Grid;
class eCVegetation_PS;
template <typename T> class bTObjArray;
template <typename T> class bTValArray;

class ENGINE_EXPORT eCVegetation_GridNode : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCVegetation_GridNode, bCObjectRefBase)

public:
    eCVegetation_GridNode();
    // Copies nothing: the node has no declared property.
    eCVegetation_GridNode(eCVegetation_GridNode const & a_Source);
    eCVegetation_GridNode & operator=(eCVegetation_GridNode const & a_Source);
    ~eCVegetation_GridNode() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // Frees the entries and the ranges; the box becomes invalid.
    void Destroy() override;

public:
    TSI32                         GetEntryCount() const { return static_cast<TSI32>(m_arrEntries.size()); }
    eSVegetationNodeEntry const & GetEntry(TSI32 a_iIndex) const;
    bCBox const &                 GetBoundingBox() const { return m_boxBounds; }
    // The entries of one slot (0 and null for a slot the ranges do not hold).
    TSU32                         GetEntryCountFromMeshID(TSI32 a_iSlot) const;
    eSVegetationNodeEntry const * GetEntriesFromMeshID(TSI32 a_iSlot) const;
    // Appends the entries the radius test selects, the last entry first.
    void CollectEntries(bTValArray<eSVegetationNodeEntry *> & a_arrOut, bCVector2 const & a_vecCenter, TSF32 a_fRadius,
                        bTObjArray<eSVegetationMeshID> const * a_pFilter = nullptr);
    void BuildMeshToEntryMap();
    void UpdateBounds();

    eCVegetation_PS * GetOwner() const { return m_pOwner; }
    void              SetOwner(eCVegetation_PS * a_pOwner) { m_pOwner = a_pOwner; }

protected:
    friend class eCVegetation_Grid;
    friend class eCVegetationTestAccess;

    eSVegetationNodeEntry & AccessEntry(TSI32 a_iIndex);
    TSI32                   AddEntry(eSVegetationNodeEntry const & a_Entry);
    void                    RemoveEntryAt(TSI32 a_iIndex);
    void                    RemoveEntries(eSVegetationMeshID a_MeshID);
    void                    RemoveEntry(bCVector const & a_vecPosition);
    void                    RemoveEntries(bCVector2 const & a_vecCenter, TSF32 a_fRadius,
                                          bTObjArray<eSVegetationMeshID> const * a_pFilter);
    TSBool                  IntersectsMinSpacing(eSVegetationNodeEntry const & a_Entry, TSBool a_bAllMeshes,
                                                 bTValArray<TSI32> * a_pCollected);
    void                    RemapMeshID(eSVegetationMeshID a_Old, eSVegetationMeshID a_New);
    void                    SortEntries();
    void                    UpdateBounds(eSVegetationNodeEntry const & a_Entry);
    // The world box of one entry (see above).
    bCBox GetEntryBox(eSVegetationNodeEntry const & a_Entry) const;
    TSF32 GetMinSpacing(eSVegetationMeshID a_MeshID) const;

private:
    struct SRange
    {
        TSU32 m_u32First = 0;
        TSU32 m_u32Count = 0;
    };

    // Sorts and rebuilds the ranges when a change left them stale.
    void EnsureSorted() const;
    bool SelectedByRadius(eSVegetationNodeEntry const & a_Entry, bCVector2 const & a_vecCenter, TSF32 a_fRadius,
                          bTObjArray<eSVegetationMeshID> const * a_pFilter) const;

    mutable std::vector<eSVegetationNodeEntry> m_arrEntries;
    mutable std::vector<SRange>                m_arrRanges;
    mutable bool                               m_bStale = false;
    bCBox                                      m_boxBounds;
    eCVegetation_PS *                          m_pOwner = nullptr;
};

#endif
