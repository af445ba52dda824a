#ifndef TS_STRIPSEGMENTCHAIN_H_INCLUDED
#define TS_STRIPSEGMENTCHAIN_H_INCLUDED

// eCStripSegmentChain: the cross-sections of one trail strip in world
// space, newest first. Each cross-section is a vertex pair, one point on
// the left edge and one on the right; per edge the chain keeps the length
// of every piece between neighbouring pairs and the running total, so a
// texture coordinate along the ribbon follows each edge's own length.
//
// A step longer than the segment length is filled with a curve that goes
// on in the previous direction of travel instead of a straight cut; its
// pairs are limited to the free places. The storage is sized once per
// capacity and never grows while the trail runs: a full chain refuses new
// pairs, and its owner drops the oldest first.
//
// An edge whose points all coincide has a total length of 0: its steps
// are 0 then (no texture stretch), never a division by zero.
//
// Main thread only.

#include "bedrock/kernel/ts_types.h"
#include "bedrock/math/ts_vector.h"
#include "engine_export.h"

struct eSStripVertexPair
{
    bCVector m_vecLeft;
    bCVector m_vecRight;
    // To the next older pair's points; 0 for the oldest pair.
    TSF32 m_fLeftLength;
    TSF32 m_fRightLength;
    TSF32 m_fAlpha;
};

class ENGINE_EXPORT eCStripSegmentChain
{
public:
    static constexpr TSI32 ms_iStartCapacity = 10;
    // Single precision, one unit in the last place below a third.
    static constexpr TSF32 ms_fOneThird = 0.3333333f;

public:
    // Storage for ms_iStartCapacity pairs.
    eCStripSegmentChain();
    eCStripSegmentChain(eCStripSegmentChain const &)             = delete;
    eCStripSegmentChain & operator=(eCStripSegmentChain const &) = delete;
    ~eCStripSegmentChain();

public:
    // Frees the storage and reserves exactly n pairs (none for n <= 0);
    // the count becomes 0, totals and directions stay.
    void SetCapacity(TSI32 a_iCapacity);
    // Count and totals 0; storage and directions stay.
    void  Clear();
    TSI32 GetPairCount() const { return m_iCount; }
    TSI32 GetCapacity() const { return m_iCapacity; }
    TSI32 GetVertexCount() const { return 2 * m_iCount; }
    TSF32 GetTotalLeftLength() const { return m_fTotalLeft; }
    TSF32 GetTotalRightLength() const { return m_fTotalRight; }
    // Index 0 is the newest pair; null for a bad index.
    eSStripVertexPair const * GetPair(TSI32 a_iIndex) const;

    // False for an index not below the count.
    bool GetPairPoints(TSI32 a_iIndex, bCVector & a_vecLeft, bCVector & a_vecRight) const;
    // The pair's share of each edge's total length.
    bool GetPairEdgeSteps(TSI32 a_iIndex, TSF32 & a_fLeftStep, TSF32 & a_fRightStep) const;
    bool GetPairVertexData(TSI32 a_iIndex, bCVector & a_vecLeft, bCVector & a_vecRight, TSF32 & a_fLeftStep,
                           TSF32 & a_fRightStep, TSF32 & a_fAlpha) const;

    // Adds a newest pair, straight or along a curve of steps of about the
    // segment length; the same two points as the newest pair add nothing.
    // False only when the chain is full.
    bool PushPair(bCVector const & a_vecLeft, bCVector const & a_vecRight, TSF32 a_fSegmentLength, TSF32 a_fAlpha);
    // False for an empty chain.
    bool RemoveOldest();
    // Takes the distance off the old end, piece by piece; both edges of a
    // piece shrink by the fraction of its longer edge. The newest pair
    // always stays.
    void Shrink(TSF32 a_fDistance);
    // Moves every left point away from its right point by a, and every
    // right point towards its left point by b. Lengths stay.
    void MoveEdges(TSF32 a_fLeft, TSF32 a_fRight);

private:
    void Insert(eSStripVertexPair const & a_Pair);

private:
    // Owned (new[]); a plain pointer, so that the header stays free of
    // <memory>.
    eSStripVertexPair * m_pPairs    = nullptr;
    TSI32               m_iCount    = 0;
    TSI32               m_iCapacity = 0;
    bCVector            m_vecLastLeftDirection;
    bCVector            m_vecLastRightDirection;
    TSF32               m_fTotalLeft  = 0.0f;
    TSF32               m_fTotalRight = 0.0f;
};

#endif
