#ifndef TS_JITTEREDGRID_H_INCLUDED
#define TS_JITTEREDGRID_H_INCLUDED

// eCRandomTable: a fixed table of random floats in a range, drawn once.
// eCJitteredGrid: a square grid over the ground whose points are moved by
// offsets read from such a table, the table cell chosen by the grid cell's
// world coordinates (wrapping every table size cells), so the same ground
// cell always gets the same point while the table lives: painting twice
// over the same ground gives the same candidates, which the vegetation
// grid's spacing then rejects.
//
// The table is filled from a generator of its own seeded with its seed, so
// a brush's scatter repeats from run to run. A table of fewer than one
// value, and a grid table of more than 2,048 cells a side, are refused;
// GetPoints refuses a cell size that is not positive and never appends more
// than 1,000,000 points.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_types.h"
#include "bedrock/math/ts_vector2.h"
#include "engine_export.h"

class ENGINE_EXPORT eCRandomTable
{
public:
    eCRandomTable() = default;
    // The values only.
    eCRandomTable(eCRandomTable const & a_Source);
    eCRandomTable & operator=(eCRandomTable const & a_Source);
    virtual ~eCRandomTable();

public:
    // Destroy, count values in [minimum, maximum], Generate; false (and an
    // empty table) for a count below 1.
    virtual bool Create(TSF32 a_fMinimum, TSF32 a_fMaximum, TSI32 a_iCount);
    virtual void Destroy();
    // The values only; true.
    virtual bool CopyFrom(eCRandomTable const & a_Source);
    // Refills every value from the seed; true.
    virtual bool Generate();

    // A new seed refills the table; the same seed changes nothing.
    void          SetSeed(TSI32 a_iSeed);
    TSI32         GetSeed() const { return m_iSeed; }
    TSI32         GetCount() const { return m_arrValues.GetCount(); }
    TSF32 const * GetValues() const { return m_arrValues.GetCount() ? &m_arrValues[0] : nullptr; }
    TSF32         GetValueAt(TSI32 a_iIndex) const { return m_arrValues[a_iIndex]; }

private:
    TSI32             m_iSeed    = 0;
    bool              m_bSeeded  = false;
    TSF32             m_fMinimum = 0.0f;
    TSF32             m_fMaximum = 0.0f;
    bTValArray<TSF32> m_arrValues;
};

class ENGINE_EXPORT eCJitteredGrid
{
public:
    static constexpr TSI32 ms_iMaxPoints = 1000000;
    // 2 * 2,048² offsets are 32 MiB: larger tables are refused.
    static constexpr TSI32 ms_iMaxTableSize = 2048;

public:
    eCJitteredGrid() = default;
    // An empty table; nothing else is copied.
    eCJitteredGrid(eCJitteredGrid const & a_Source);
    eCJitteredGrid & operator=(eCJitteredGrid const & a_Source);
    virtual ~eCJitteredGrid();

public:
    // Destroy, the three values, then a table of 2 * n * n offsets in
    // [-1, 1]; false for a table size below 1.
    virtual bool Create(TSF32 a_fCellSize, TSI32 a_iTableSize, TSF32 a_fJitter);
    virtual void Destroy();
    // Copies nothing; true.
    virtual bool CopyFrom(eCJitteredGrid const & a_Source);

    void                  SetSeed(TSI32 a_iSeed) { m_Table.SetSeed(a_iSeed); }
    TSF32                 GetCellSize() const { return m_fCellSize; }
    void                  SetCellSize(TSF32 a_fCellSize) { m_fCellSize = a_fCellSize; }
    TSF32                 GetJitter() const { return m_fJitter; }
    void                  SetJitter(TSF32 a_fJitter) { m_fJitter = a_fJitter; }
    TSI32                 GetTableSize() const { return m_iTableSize; }
    eCRandomTable const & GetTable() const { return m_Table; }

    // Appends the jittered points of the rectangle (world x, world z), row
    // by row; false (nothing appended) for a cell size that is not
    // positive or without a table; the output stops at the point cap.
    bool GetPoints(bCVector2 const & a_vecMinimum, bCVector2 const & a_vecMaximum,
                   bTValArray<bCVector2> & a_arrPoints) const;

private:
    eCRandomTable m_Table;
    TSF32         m_fCellSize  = 0.0f;
    TSI32         m_iTableSize = 0;
    TSF32         m_fJitter    = 0.0f;
};

#endif
