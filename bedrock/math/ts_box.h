#ifndef TS_BOX_H_INCLUDED
#define TS_BOX_H_INCLUDED

#include "bedrock/math/ts_vector.h"

class bCIStream;
class bCOStream;
class bCMatrix;
class bCMatrix3;
class bCSphere;
class bCPlane;
class bCTriangle;
class bCFrustum;
class bCUnitedRay;
class bCRay;
class bCLine;
class bCStretch;

// The axis-aligned box: two corners, Min and Max. The empty (invalid) box has
// Min at g_fPosInfinity and Max at g_fNegInfinity on every axis; it is the
// identity of merging, so a bounding box is built by invalidating a box and
// merging points or boxes into it. Nothing keeps Min <= Max; Normalize does
// it on request. Operations on an invalid box compute with the sentinels and
// do not keep the invalid state: test IsValid first where a box may be empty.
// The default constructor leaves the corners unset.
class BEDROCK_EXPORT bCBox
{
public:
    // What GetIntersection finds for two boxes.
    enum bEIntersection : TSI32
    {
        bEIntersection_None      = 0, // they do not meet
        bEIntersection_Contains  = 1, // this box contains the other (also for equal boxes)
        bEIntersection_Contained = 2, // the other box contains this one
        bEIntersection_Partial   = 3  // they overlap, neither contains the other
    };

public:
    bCBox() = default;
    bCBox(bCVector const & a_vecMin, bCVector const & a_vecMax) : m_vecMin(a_vecMin), m_vecMax(a_vecMax) {}
    bCBox(bCVector const & a_vecCenter, TSF32 a_fHalfSize) { SetBox(a_vecCenter, a_fHalfSize); }
    bCBox(bCBox const &)             = default;
    bCBox & operator=(bCBox const &) = default;
    ~bCBox()                         = default;

public:
    // Access. Coordinate index 0, 1, 2 are Min x, y, z; 3, 4, 5 Max x, y, z;
    // it is not checked.
    bCVector &       AccessMin() { return m_vecMin; }
    bCVector &       AccessMax() { return m_vecMax; }
    bCVector const & GetMin() const { return m_vecMin; }
    bCVector const & GetMax() const { return m_vecMax; }
    void             GetMin(bCVector & a_vecOut) const { a_vecOut = m_vecMin; }
    void             GetMax(bCVector & a_vecOut) const { a_vecOut = m_vecMax; }
    TSF32 &          AccessCoordinate(TSI32 a_iIndex);
    TSF32            GetCoordinate(TSI32 a_iIndex) const;
    void             GetCoordinate(TSI32 a_iIndex, TSF32 & a_fOut) const { a_fOut = GetCoordinate(a_iIndex); }
    void             SetCoordinate(TSI32 a_iIndex, TSF32 a_fValue) { AccessCoordinate(a_iIndex) = a_fValue; }
    void             SetMin(bCVector const & a_vecMin) { m_vecMin = a_vecMin; }
    void             SetMax(bCVector const & a_vecMax) { m_vecMax = a_vecMax; }
    void             SetBox(bCBox const & a_boxSource) { *this = a_boxSource; }
    void             SetBox(bCVector const & a_vecMin, bCVector const & a_vecMax);
    // A cube of edge 2 * half about the centre (a negative half gives Min > Max).
    void SetBox(bCVector const & a_vecCenter, TSF32 a_fHalfSize);
    // Moves the box so that its centre is c, keeping its size.
    void SetCenter(bCVector const & a_vecCenter);

    void   Invalidate();
    void   Clear(); // all six coordinates 0 (a valid box of size zero)
    TSBool IsValid() const;
    TSBool IsNormalized() const;
    void   Normalize(); // swaps Min and Max on each axis where Min > Max
    bCBox  GetNormalized() const;

    // Exact comparison of the six floats; a NaN makes boxes unequal.
    TSBool IsEqual(bCBox const & a_boxOther) const;
    TSBool operator==(bCBox const & a_boxOther) const { return IsEqual(a_boxOther); }
    TSBool operator!=(bCBox const & a_boxOther) const { return !IsEqual(a_boxOther); }

public:
    // Measures.
    TSF32    GetWidth() const { return m_vecMax.GetX() - m_vecMin.GetX(); }
    TSF32    GetHeight() const { return m_vecMax.GetY() - m_vecMin.GetY(); }
    TSF32    GetDepth() const { return m_vecMax.GetZ() - m_vecMin.GetZ(); }
    TSF32    GetVolume() const;
    bCVector GetMagnitude() const;
    void     GetMagnitude(bCVector & a_vecOut) const { a_vecOut = GetMagnitude(); }
    bCVector GetCenter() const;
    void     GetCenter(bCVector & a_vecOut) const { a_vecOut = GetCenter(); }
    // The centre of the lowest face (Y is up).
    bCVector GetCenterGround() const;
    void     GetCenterGround(bCVector & a_vecOut) const { a_vecOut = GetCenterGround(); }
    // Corners 0..7: 0 (Max,Max,Max), 1 (Max,Min,Max), 2 (Min,Min,Max),
    // 3 (Min,Max,Max), 4 (Max,Max,Min), 5 (Max,Min,Min), 6 (Min,Min,Min),
    // 7 (Min,Max,Min) for (x, y, z). An index outside 0..7 leaves the
    // out-parameter unchanged (the returning form then gives (0, 0, 0)).
    bCVector GetVertex(TSI32 a_iIndex) const;
    void     GetVertex(TSI32 a_iIndex, bCVector & a_vecOut) const;
    // Half the smallest edge; half the largest edge, never below 5e-6.
    TSF32 GetMinExtend() const;
    TSF32 GetMaxExtend() const;

public:
    // Modifiers. Each in-place form has a copying Get form and operators.
    // Merging uses strict comparisons, so a NaN coordinate changes nothing on
    // its axis and an invalid box merged in changes nothing.
    void    Merge(bCVector const & a_vecPoint);
    void    Merge(bCBox const & a_boxOther);
    bCBox   GetMerged(bCVector const & a_vecPoint) const;
    bCBox   GetMerged(bCBox const & a_boxOther) const;
    bCBox & operator|=(bCVector const & a_vecPoint);
    bCBox & operator|=(bCBox const & a_boxOther);
    bCBox   operator|(bCVector const & a_vecPoint) const { return GetMerged(a_vecPoint); }
    bCBox   operator|(bCBox const & a_boxOther) const { return GetMerged(a_boxOther); }
    // The common part; the invalid box when the boxes do not meet (touching
    // boxes give a box of zero thickness).
    void    Intersect(bCBox const & a_boxOther);
    bCBox   GetIntersected(bCBox const & a_boxOther) const;
    bCBox & operator&=(bCBox const & a_boxOther);
    bCBox   operator&(bCBox const & a_boxOther) const { return GetIntersected(a_boxOther); }

    void  Widen(TSF32 a_fAmount);
    void  Widen(bCVector const & a_vecAmount);
    bCBox GetWidened(TSF32 a_fAmount) const;
    bCBox GetWidened(bCVector const & a_vecAmount) const;
    void  Shrink(TSF32 a_fAmount);
    void  Shrink(bCVector const & a_vecAmount);
    bCBox GetShrunk(TSF32 a_fAmount) const;
    bCBox GetShrunk(bCVector const & a_vecAmount) const;

    // Scaling is about the origin, not about the centre.
    void    Scale(TSF32 a_fFactor);
    void    Scale(bCVector const & a_vecFactors);
    bCBox   GetScaled(TSF32 a_fFactor) const;
    bCBox   GetScaled(bCVector const & a_vecFactors) const;
    bCBox & operator*=(TSF32 a_fFactor);
    bCBox   operator*(TSF32 a_fFactor) const { return GetScaled(a_fFactor); }
    // The float form multiplies by the reciprocal; no check for zero.
    void    InvScale(TSF32 a_fFactor);
    void    InvScale(bCVector const & a_vecFactors);
    bCBox   GetInvScaled(TSF32 a_fFactor) const;
    bCBox   GetInvScaled(bCVector const & a_vecFactors) const;
    bCBox & operator/=(TSF32 a_fFactor);
    bCBox   operator/(TSF32 a_fFactor) const { return GetInvScaled(a_fFactor); }

    // The float forms move by (t, t, t).
    void    Translate(TSF32 a_fOffset);
    void    Translate(bCVector const & a_vecOffset);
    bCBox   GetTranslated(TSF32 a_fOffset) const;
    bCBox   GetTranslated(bCVector const & a_vecOffset) const;
    bCBox & operator+=(bCVector const & a_vecOffset);
    bCBox   operator+(bCVector const & a_vecOffset) const { return GetTranslated(a_vecOffset); }
    void    InvTranslate(TSF32 a_fOffset);
    void    InvTranslate(bCVector const & a_vecOffset);
    bCBox   GetInvTranslated(TSF32 a_fOffset) const;
    bCBox   GetInvTranslated(bCVector const & a_vecOffset) const;
    bCBox & operator-=(bCVector const & a_vecOffset);
    bCBox   operator-(bCVector const & a_vecOffset) const { return GetInvTranslated(a_vecOffset); }

    // The axis-aligned box around the transformed box. Affine matrices (last
    // column exactly (0, 0, 0, 1)) go by centre and |M|-scaled half-size;
    // projective ones through the eight corners.
    void    Transform(bCMatrix3 const & a_matTransform);
    void    Transform(bCMatrix const & a_matTransform);
    bCBox   GetTransformed(bCMatrix3 const & a_matTransform) const;
    bCBox   GetTransformed(bCMatrix const & a_matTransform) const;
    bCBox & operator*=(bCMatrix3 const & a_matTransform);
    bCBox & operator*=(bCMatrix const & a_matTransform);
    bCBox   operator*(bCMatrix3 const & a_matTransform) const { return GetTransformed(a_matTransform); }
    bCBox   operator*(bCMatrix const & a_matTransform) const { return GetTransformed(a_matTransform); }

public:
    // Containment (inclusive: the boundary is inside). Intersects and Cull of
    // a point are the same test.
    TSBool Contains(bCVector const & a_vecPoint) const;
    TSBool Intersects(bCVector const & a_vecPoint) const;
    TSBool Cull(bCVector const & a_vecPoint) const;
    TSBool Contains(bCBox const & a_boxOther) const;
    TSBool Contains(bCVector const * const a_pTriangle) const; // three points
    TSBool Contains(bCTriangle const & a_Triangle) const;
    TSBool Contains(bCStretch const & a_Stretch) const;
    TSBool Contains(bCSphere const & a_Sphere) const;
    TSBool Contains(bCFrustum const & a_Frustum) const;
    // Only a segment (extension flags 0) can be contained.
    TSBool Contains(bCUnitedRay const & a_Ray) const;

    // Intersection. Touching boxes intersect; not exclusively.
    TSBool         Intersects(bCBox const & a_boxOther) const;
    TSBool         Cull(bCBox const & a_boxOther) const;
    TSBool         IntersectsExclusive(bCBox const & a_boxOther) const;
    bEIntersection GetIntersection(bCBox const & a_boxOther) const;
    // Against the sphere's bounding cube, not the sphere itself.
    TSBool Intersects(bCSphere const & a_Sphere) const;
    TSBool Cull(bCSphere const & a_Sphere) const;
    // The plane passes strictly through the box; touching is not enough. The
    // invalid box meets no plane.
    TSBool Intersects(bCPlane const & a_Plane) const;
    TSBool Cull(bCPlane const & a_Plane) const;
    // Tests only the three box axes: true whenever the triangle's bounding
    // box touches or overlaps this box, a coarse test for broad culling.
    // False for the invalid box and for a NaN corner.
    TSBool Intersects(bCVector const * const a_pTriangle) const;
    TSBool Intersects(bCTriangle const & a_Triangle) const;
    TSBool Cull(bCVector const * const a_pTriangle) const;
    TSBool Cull(bCTriangle const & a_Triangle) const;
    TSBool Intersects(bCFrustum const & a_Frustum) const;
    TSBool Cull(bCFrustum const & a_Frustum) const;

    // Straight lines: t is the entry parameter in direction units (the
    // segment's fraction for a bCStretch). An invalid box is never hit and
    // leaves t untouched.
    TSBool Intersects(bCUnitedRay const & a_Ray, TSF32 & a_fT) const;
    TSBool Intersects(bCRay const & a_Ray, TSF32 & a_fT) const;
    TSBool Intersects(bCLine const & a_Line, TSF32 & a_fT) const;
    TSBool Intersects(bCStretch const & a_Stretch, TSF32 & a_fT) const;
    TSBool Cull(bCUnitedRay const & a_Ray) const;
    TSBool Cull(bCRay const & a_Ray) const;
    TSBool Cull(bCLine const & a_Line) const;
    TSBool Cull(bCStretch const & a_Stretch) const;
    // t of the matching Intersects, or -1.0 on a miss.
    TSF32 GetIntersectionDistance(bCRay const & a_Ray) const;
    TSF32 GetIntersectionDistance(bCLine const & a_Line) const;
    TSF32 GetIntersectionDistance(bCStretch const & a_Stretch) const;

    // The n points lie strictly on one side of the box along the axis.
    TSBool Separates(bCVector const * a_pPoints, TSI32 a_iCount, bCVector const & a_vecAxis) const;

    // Swept box: this box moved by a_vecMove first touches the other box at
    // the fraction t of the movement in [0, 1] (0 when they overlap at the
    // start); a miss, a graze or a NaN leaves t = 2.0. The end-box forms take
    // the movements from the Min corners alone.
    TSBool IntersectsSweep(bCVector const & a_vecMove, bCBox const & a_boxOther, TSF32 & a_fT) const;
    TSBool IntersectsSweep(bCVector const & a_vecMove, bCBox const & a_boxOther, bCVector const & a_vecOtherMove,
                           TSF32 & a_fT) const;
    TSBool IntersectsSweep(bCBox const & a_boxEnd, bCBox const & a_boxOtherStart, bCBox const & a_boxOtherEnd,
                           TSF32 & a_fT) const;
    TSBool IntersectsSweep(bCBox const & a_boxEnd, bCBox const & a_boxOther, TSF32 & a_fT) const;

public:
    // Stream form: 24 bytes, Min x, y, z then Max x, y, z as little-endian
    // IEEE singles, no tag or version; an invalid box reads back invalid. A
    // short read leaves the box unchanged and marks the stream failed.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

public:
    // Kept for callers that name it; the Cull forms discard their distances
    // into locals, so nothing writes it.
    static TSF32 m_fDummy;

private:
    bCVector m_vecMin;
    bCVector m_vecMax;
};

#endif
