/*
 * Keeps the pairs in one array with the newest at index 0, each piece's lengths being stored on
 * its newer pair. PushPair measures a step, may bend it into several pieces and hands each to
 * Insert, while RemoveOldest and Shrink work at the other end. Piece lengths and totals have to
 * change together, because the getters divide one by the other. PushPair also leaves the last
 * direction of each edge for the next curve.
 */
#include "engine/components/environment/ts_stripsegmentchain.h"

#include <cstring>

namespace
{
    // Normalised when long enough to have a direction, else unchanged.
    bCVector StripChainDirection(bCVector const & a_vecDelta)
    {
        TSF32 const fSquare = a_vecDelta.GetSquareMagnitude();
        if (fSquare > g_fEpsilon)
            return a_vecDelta * (1.0f / g_Sqrt(fSquare));
        return a_vecDelta;
    }

    bool StripChainSamePoints(bCVector const & a_vecA, bCVector const & a_vecB)
    {
        return a_vecA.GetX() == a_vecB.GetX() && a_vecA.GetY() == a_vecB.GetY() && a_vecA.GetZ() == a_vecB.GetZ();
    }

    TSF32 StripChainStep(TSF32 a_fLength, TSF32 a_fTotal)
    {
        return a_fTotal != 0.0f ? a_fLength / a_fTotal : 0.0f;
    }
} // namespace

eCStripSegmentChain::eCStripSegmentChain() : m_vecLastLeftDirection(0.0f), m_vecLastRightDirection(0.0f)
{
    SetCapacity(ms_iStartCapacity);
}

eCStripSegmentChain::~eCStripSegmentChain()
{
    delete[] m_pPairs;
}

void eCStripSegmentChain::SetCapacity(TSI32 a_iCapacity)
{
    delete[] m_pPairs;
    m_pPairs    = nullptr;
    m_iCount    = 0;
    m_iCapacity = 0;
    if (a_iCapacity <= 0)
        return;
    m_pPairs    = new eSStripVertexPair[static_cast<size_t>(a_iCapacity)]();
    m_iCapacity = a_iCapacity;
}

void eCStripSegmentChain::Clear()
{
    m_iCount      = 0;
    m_fTotalLeft  = 0.0f;
    m_fTotalRight = 0.0f;
}

eSStripVertexPair const * eCStripSegmentChain::GetPair(TSI32 a_iIndex) const
{
    // As an unsigned value a negative index is huge, so one comparison refuses both ends.
    if (static_cast<TSU32>(a_iIndex) >= static_cast<TSU32>(m_iCount))
        return nullptr;
    return &m_pPairs[static_cast<size_t>(a_iIndex)];
}

bool eCStripSegmentChain::GetPairPoints(TSI32 a_iIndex, bCVector & a_vecLeft, bCVector & a_vecRight) const
{
    eSStripVertexPair const * pPair = GetPair(a_iIndex);
    if (!pPair)
        return false;
    a_vecLeft  = pPair->m_vecLeft;
    a_vecRight = pPair->m_vecRight;
    return true;
}

bool eCStripSegmentChain::GetPairEdgeSteps(TSI32 a_iIndex, TSF32 & a_fLeftStep, TSF32 & a_fRightStep) const
{
    eSStripVertexPair const * pPair = GetPair(a_iIndex);
    if (!pPair)
        return false;
    a_fLeftStep  = StripChainStep(pPair->m_fLeftLength, m_fTotalLeft);
    a_fRightStep = StripChainStep(pPair->m_fRightLength, m_fTotalRight);
    return true;
}

bool eCStripSegmentChain::GetPairVertexData(TSI32 a_iIndex, bCVector & a_vecLeft, bCVector & a_vecRight,
                                            TSF32 & a_fLeftStep, TSF32 & a_fRightStep, TSF32 & a_fAlpha) const
{
    eSStripVertexPair const * pPair = GetPair(a_iIndex);
    if (!pPair)
        return false;
    a_vecLeft    = pPair->m_vecLeft;
    a_vecRight   = pPair->m_vecRight;
    a_fLeftStep  = StripChainStep(pPair->m_fLeftLength, m_fTotalLeft);
    a_fRightStep = StripChainStep(pPair->m_fRightLength, m_fTotalRight);
    a_fAlpha     = pPair->m_fAlpha;
    return true;
}

// Checks no capacity: PushPair makes sure of a free place first. The argument must not refer into
// the array, since the move would change it before it is stored.
void eCStripSegmentChain::Insert(eSStripVertexPair const & a_Pair)
{
    // One block move makes room at the front.
    if (m_iCount)
        std::memmove(&m_pPairs[1], &m_pPairs[0], static_cast<size_t>(m_iCount) * sizeof(eSStripVertexPair));
    m_pPairs[0] = a_Pair;
    ++m_iCount;
}

bool eCStripSegmentChain::PushPair(bCVector const & a_vecLeft, bCVector const & a_vecRight, TSF32 a_fSegmentLength,
                                   TSF32 a_fAlpha)
{
    if (m_iCount >= m_iCapacity)
        return false;
    if (!m_iCount)
    {
        Insert({a_vecLeft, a_vecRight, 0.0f, 0.0f, a_fAlpha});
        return true;
    }
    // A copy, not a reference: Insert shifts the array, and the curve below needs this pair as its
    // start until the last piece.
    eSStripVertexPair const Newest = m_pPairs[0];
    if (StripChainSamePoints(a_vecLeft, Newest.m_vecLeft) && StripChainSamePoints(a_vecRight, Newest.m_vecRight))
        return true;

    bCVector const vecDeltaLeft  = a_vecLeft - Newest.m_vecLeft;
    bCVector const vecDeltaRight = a_vecRight - Newest.m_vecRight;
    TSF32 const    fLeft         = vecDeltaLeft.GetMagnitude();
    TSF32 const    fRight        = vecDeltaRight.GetMagnitude();
    // With one pair there is no direction of travel yet, and a segment length of 0 would be a
    // divisor below. Both cases take the straight cut.
    if (m_iCount == 1 || a_fSegmentLength == 0.0f)
    {
        m_vecLastLeftDirection  = StripChainDirection(vecDeltaLeft);
        m_vecLastRightDirection = StripChainDirection(vecDeltaRight);
        m_fTotalLeft += fLeft;
        m_fTotalRight += fRight;
        Insert({a_vecLeft, a_vecRight, fLeft, fRight, a_fAlpha});
        return true;
    }

    // A curve that leaves the newest pair in the last direction of travel.
    TSF32 const fPieces = (fLeft > fRight ? fLeft : fRight) / a_fSegmentLength;
    // A negative or unusable segment length gives one piece.
    TSI32 iPieces = 1;
    // The count is truncated: a longer edge of 7 with a segment length of 2 gives 3.5 and so 3
    // pieces. NaN fails this test and leaves 1. The upper limit is tested before the cast, which
    // is undefined for values beyond the integer's range.
    if (fPieces >= 1.0f)
        iPieces = fPieces < 2147483520.0f ? static_cast<TSI32>(fPieces) : 0x7FFFFFFF;
    TSI32 const iFree = m_iCapacity - m_iCount;
    if (iPieces > iFree)
        iPieces = iFree;
    if (iPieces < 1)
        iPieces = 1;
    // The mean of the start, the start carried on in the old direction by the step's length, and
    // the target. For a straight run from 0 to 3 that is (0 + 3 + 3) / 3 = 2; after a turn it
    // pulls the curve towards the old direction.
    bCVector const vecControlLeft =
        (Newest.m_vecLeft + (Newest.m_vecLeft + m_vecLastLeftDirection * fLeft) + a_vecLeft) * ms_fOneThird;
    bCVector const vecControlRight =
        (Newest.m_vecRight + (Newest.m_vecRight + m_vecLastRightDirection * fRight) + a_vecRight) * ms_fOneThird;
    TSF32 const fStep        = 1.0f / static_cast<TSF32>(iPieces);
    TSF32       t            = fStep;
    bCVector    vecPreviousL = Newest.m_vecLeft;
    bCVector    vecPreviousR = Newest.m_vecRight;
    for (TSI32 i = 0; i < iPieces; ++i)
    {
        // Quadratic Bezier weights, which add up to 1. Start 0, control 2 and target 3 at t = 0.5
        // give 0 + 1 + 0.75 = 1.75.
        TSF32 const    s       = 1.0f - t;
        bCVector const vecAtL  = Newest.m_vecLeft * (s * s) + vecControlLeft * (2.0f * t * s) + a_vecLeft * (t * t);
        bCVector const vecAtR  = Newest.m_vecRight * (s * s) + vecControlRight * (2.0f * t * s) + a_vecRight * (t * t);
        TSF32 const    fPieceL = (vecAtL - vecPreviousL).GetMagnitude();
        TSF32 const    fPieceR = (vecAtR - vecPreviousR).GetMagnitude();
        // The totals grow by the pieces as laid along the curve, not by the straight distance.
        m_fTotalLeft += fPieceL;
        m_fTotalRight += fPieceR;
        Insert({vecAtL, vecAtR, fPieceL, fPieceR, a_fAlpha});
        vecPreviousL = vecAtL;
        vecPreviousR = vecAtR;
        t += fStep;
    }
    // What is kept is the direction of the whole straight step, not that of the last curve piece.
    m_vecLastLeftDirection  = StripChainDirection(vecDeltaLeft);
    m_vecLastRightDirection = StripChainDirection(vecDeltaRight);
    return true;
}

bool eCStripSegmentChain::RemoveOldest()
{
    if (!m_iCount)
        return false;
    --m_iCount;
    // The pair that is now oldest has no older neighbour, so its piece leaves the totals and its
    // lengths become 0. When the last pair goes, there is no piece left to subtract.
    if (m_iCount)
    {
        eSStripVertexPair & Oldest = m_pPairs[static_cast<size_t>(m_iCount - 1)];
        m_fTotalLeft -= Oldest.m_fLeftLength;
        m_fTotalRight -= Oldest.m_fRightLength;
        Oldest.m_fLeftLength  = 0.0f;
        Oldest.m_fRightLength = 0.0f;
    }
    return true;
}

void eCStripSegmentChain::Shrink(TSF32 a_fDistance)
{
    // A negative distance would lengthen the trail: nothing happens.
    if (!(a_fDistance >= 0.0f))
        return;
    TSF32 fLeft = a_fDistance;
    while (m_iCount >= 2)
    {
        eSStripVertexPair & Oldest = m_pPairs[static_cast<size_t>(m_iCount - 1)];
        eSStripVertexPair & Newer  = m_pPairs[static_cast<size_t>(m_iCount - 2)];
        TSF32 const fLonger = Newer.m_fLeftLength > Newer.m_fRightLength ? Newer.m_fLeftLength : Newer.m_fRightLength;
        m_fTotalLeft -= Newer.m_fLeftLength;
        m_fTotalRight -= Newer.m_fRightLength;
        // A piece goes whole once the distance covers its longer edge: 5 taken from pieces of 2
        // and then 4 removes the first and leaves 3 for the second. A piece of length 0 also goes
        // here.
        if (fLeft >= fLonger)
        {
            Newer.m_fLeftLength  = 0.0f;
            Newer.m_fRightLength = 0.0f;
            --m_iCount;
            fLeft -= fLonger;
            continue;
        }
        // The distance is below fLonger here, so the divisor is above 0. With 3 to take from edges
        // of 4 and 2, fKeep is 0.25 and the edges become 1 and 0.5; the oldest points then move in
        // to match.
        TSF32 const fKeep = 1.0f - fLeft / fLonger;
        Newer.m_fLeftLength *= fKeep;
        Newer.m_fRightLength *= fKeep;
        Oldest.m_vecLeft =
            Newer.m_vecLeft + StripChainDirection(Oldest.m_vecLeft - Newer.m_vecLeft) * Newer.m_fLeftLength;
        Oldest.m_vecRight =
            Newer.m_vecRight + StripChainDirection(Oldest.m_vecRight - Newer.m_vecRight) * Newer.m_fRightLength;
        m_fTotalLeft += Newer.m_fLeftLength;
        m_fTotalRight += Newer.m_fRightLength;
        return;
    }
}

void eCStripSegmentChain::MoveEdges(TSF32 a_fLeft, TSF32 a_fRight)
{
    for (TSI32 i = 0; i < m_iCount; ++i)
    {
        eSStripVertexPair & Pair   = m_pPairs[static_cast<size_t>(i)];
        // Points from right to left. A pair whose two points coincide gives a zero vector and
        // stays where it is.
        bCVector const      vecDir = StripChainDirection(Pair.m_vecLeft - Pair.m_vecRight);
        Pair.m_vecLeft += vecDir * a_fLeft;
        Pair.m_vecRight += vecDir * a_fRight;
    }
}
