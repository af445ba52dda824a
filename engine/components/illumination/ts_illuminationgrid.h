#ifndef TS_ILLUMINATIONGRID_H_INCLUDED
#define TS_ILLUMINATIONGRID_H_INCLUDED

// eCIlluminationGrid: the relighting grid of a room, a lattice of points
// over a box whose light a baker may keep for objects that move through
// the room. Each lattice point is an entry: its position, its ambient
// light as the seven packed harmonics vectors the shaders read (the form of
// the illumination record's static harmonics), an outdoor factor and
// whether a baker has filled it. The static-light baker's relighting pass
// visits entries through ForEachEntry with its entry update, which fills
// nothing today, so a grid keeps the neutral light it was made with
// (harmonics zero, outdoor factor 1, not filled).
//
// The lattice spans the box corner to corner: n = floor(size / spacing) + 1
// points an axis (one point for a flat axis), the last one on the maximum
// only when the spacing divides the size. Entries run x fastest, then y,
// then z. A grid has at most ms_u32MaxEntries entries: a box and spacing
// that would give more are refused, and so is an invalid box or a spacing
// that is not a positive number.
//
// Stored form (class version 1): u16 1, the box (minimum, maximum: six f32),
// the spacing f32, u32 counts x, y, z, then each entry: position (three
// f32), 7 × 4 f32 harmonics, outdoor factor f32, u8 filled. A reader checks
// the counts against the cap and the bytes left before it allocates; a
// short or inconsistent stream fails (the stream's fail flag set, a fault
// reported) and leaves the grid empty.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector4.h"
#include "engine_export.h"

class ENGINE_EXPORT eCIlluminationGrid : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCIlluminationGrid, bCObjectRefBase)

public:
    static constexpr TSI32 ms_iSHVectorCount = 7;
    static constexpr TSU32 ms_u32MaxEntries  = 65536;

    // One lattice point.
    struct eSIlluminationGridEntry
    {
        bCVector  m_vecPosition;
        bCVector4 m_arrSH[ms_iSHVectorCount];
        TSF32     m_fOutdoorFactor = 1.0f;
        TSBool    m_bFilled        = TSFalse;

        eSIlluminationGridEntry();
    };

    // Called for each entry with the caller's data; true when it changed the
    // entry.
    typedef TSBool (*eFEntryUpdate)(eSIlluminationGridEntry & a_Entry, void * a_pData);

public:
    eCIlluminationGrid();
    eCIlluminationGrid(eCIlluminationGrid const &)             = delete;
    eCIlluminationGrid & operator=(eCIlluminationGrid const &) = delete;
    ~eCIlluminationGrid() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // No entries, no box.
    void Destroy() override;

    // The lattice over the box at the spacing, every entry neutral; false
    // (the grid left empty) for an invalid box, a spacing that is not a
    // positive number, or more than ms_u32MaxEntries entries.
    TSBool Create(bCBox const & a_Box, TSF32 a_fSpacing);

    bCBox const & GetBox() const { return m_Box; }
    TSF32         GetSpacing() const { return m_fSpacing; }
    TSU32         GetCountX() const { return m_arrCounts[0]; }
    TSU32         GetCountY() const { return m_arrCounts[1]; }
    TSU32         GetCountZ() const { return m_arrCounts[2]; }
    TSI32         GetEntryCount() const { return m_arrEntries.GetCount(); }

    // Bounds-checked: null outside the lattice.
    eSIlluminationGridEntry *       GetEntry(TSI32 a_iIndex);
    eSIlluminationGridEntry const * GetEntry(TSI32 a_iIndex) const;
    eSIlluminationGridEntry *       GetEntryAt(TSU32 a_u32X, TSU32 a_u32Y, TSU32 a_u32Z);
    // The entry of the lattice point nearest the position (clamped into the
    // box); null for an empty grid.
    eSIlluminationGridEntry const * FindNearestEntry(bCVector const & a_vecPosition) const;

    // Runs the update on every entry in order; the number of entries it
    // changed. A null update visits nothing.
    TSI32 ForEachEntry(eFEntryUpdate a_pfnUpdate, void * a_pData);

private:
    // The entry index of a lattice point inside the counts.
    TSI32 CellIndex(TSU32 a_u32X, TSU32 a_u32Y, TSU32 a_u32Z) const
    {
        return static_cast<TSI32>((a_u32Z * m_arrCounts[1] + a_u32Y) * m_arrCounts[0] + a_u32X);
    }

    bCBox                               m_Box;
    TSF32                               m_fSpacing     = 0.0f;
    TSU32                               m_arrCounts[3] = {0, 0, 0};
    bTObjArray<eSIlluminationGridEntry> m_arrEntries;
};

#endif
