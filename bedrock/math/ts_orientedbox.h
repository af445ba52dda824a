#ifndef TS_ORIENTEDBOX_H_INCLUDED
#define TS_ORIENTEDBOX_H_INCLUDED

#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_vector.h"

class bCIStream;
class bCOStream;
class bCMatrix;
class bCBox;
class bCSphere;
class bCPlane;
class bCStretch;
class bCUnitedRay;
class bCTriangle;
class bCFrustum;

// The box of arbitrary orientation: a centre C, half lengths (e0, e1, e2)
// along three unit axes A0, A1, A2 stored as the rows of the orientation.
// The geometric operations take the rows as orthonormal; nothing enforces it.
// A box is valid when no extent is below 0; the invalid marker is the lowest
// finite float in all three extents. The default constructor leaves the
// fields unset.
//
// Vertex k = C + s0 e0 A0 + s1 e1 A1 + s2 e2 A2 with the signs
//   k:  0   1   2   3   4   5   6   7
//   s0: +   +   -   -   +   +   -   -
//   s1: +   -   -   +   +   -   -   +
//   s2: +   +   +   +   -   -   -   -
// Edges (from, to): 0-1 3-0 2-3 1-2 5-4 4-7 7-6 6-5 3-7 6-2 4-0 1-5.
// Face 2k has the outward normal +Ak, face 2k + 1 the outward normal -Ak.
class BEDROCK_EXPORT bCOrientedBox
{
public:
    bCOrientedBox()                      = default;
    bCOrientedBox(bCOrientedBox const &) = default;
    bCOrientedBox(bCBox const & a_Box, bCMatrix3 const & a_matOrientation) { Create(a_Box, a_matOrientation); }
    bCOrientedBox & operator=(bCOrientedBox const &) = default;
    ~bCOrientedBox()                                 = default;

public:
    void Create(bCOrientedBox const & a_Source) { *this = a_Source; }
    // Centre and half size of the axis-aligned box read in the frame of M:
    // the axes become the rows of M and the centre is transformed by M.
    void Create(bCBox const & a_Box, bCMatrix3 const & a_matOrientation);

    bCVector const &  GetCenter() const { return m_vecCenter; }
    bCVector const &  GetExtent() const { return m_vecExtent; }
    bCMatrix3 const & GetOrientation() const { return m_matOrientation; }
    bCVector &        AccessCenter() { return m_vecCenter; }
    bCVector &        AccessExtent() { return m_vecExtent; }
    bCMatrix3 &       AccessOrientation() { return m_matOrientation; }
    // Axis i (0..2, not checked) is row i of the orientation.
    bCVector const & GetAxis(TSI32 a_iAxis) const { return m_matOrientation.GetRow(a_iAxis); }
    bCVector &       AccessAxis(TSI32 a_iAxis) { return m_matOrientation.AccessRow(a_iAxis); }

    void SetCenter(bCVector const & a_vecCenter) { m_vecCenter = a_vecCenter; }
    void SetExtent(bCVector const & a_vecExtent) { m_vecExtent = a_vecExtent; }
    void SetOrientation(bCMatrix3 const & a_matOrientation) { m_matOrientation = a_matOrientation; }
    void SetAxis(TSI32 a_iAxis, bCVector const & a_vecAxis) { m_matOrientation.SetRow(a_iAxis, a_vecAxis); }

    // Writes the invalid marker into the extents; centre and orientation
    // keep their values.
    void   Invalidate();
    TSBool IsValid() const;

    TSBool IsEqual(bCOrientedBox const & a_Other) const;
    TSBool operator==(bCOrientedBox const & a_Other) const { return IsEqual(a_Other); }
    TSBool operator!=(bCOrientedBox const & a_Other) const { return !IsEqual(a_Other); }

    // The full edge lengths (2 e0, 2 e1, 2 e2).
    void     GetMagnitude(bCVector & a_vecOut) const { a_vecOut = GetMagnitude(); }
    bCVector GetMagnitude() const { return m_vecExtent * 2.0f; }

public:
    // Arithmetic. Scaling changes only the extents, translation only the
    // centre. The copying Get forms copy the whole box first.
    bCOrientedBox & Scale(TSF32 a_fFactor);
    bCOrientedBox & Scale(bCVector const & a_vecFactors);
    bCOrientedBox & InvScale(TSF32 a_fDivisor);
    bCOrientedBox & InvScale(bCVector const & a_vecDivisors);
    bCOrientedBox & Translate(TSF32 a_fOffset);
    bCOrientedBox & Translate(bCVector const & a_vecOffset);
    bCOrientedBox & InvTranslate(TSF32 a_fOffset);
    bCOrientedBox & InvTranslate(bCVector const & a_vecOffset);
    // The rows of a copy of M are normalised; the centre and the axes turn by
    // that copy and each extent is scaled by the length of the matching row
    // of M. The 4x4 form also translates the centre.
    bCOrientedBox & Transform(bCMatrix3 const & a_matTransform);
    bCOrientedBox & Transform(bCMatrix const & a_matTransform);
    bCOrientedBox & InvTransform(bCMatrix3 const & a_matTransform);
    bCOrientedBox & InvTransform(bCMatrix const & a_matTransform);
    // This box becomes GetMerged(other).
    bCOrientedBox & Merge(bCOrientedBox const & a_Other);

    void GetScaled(bCOrientedBox & a_Out, TSF32 a_fFactor) const;
    void GetScaled(bCOrientedBox & a_Out, bCVector const & a_vecFactors) const;
    void GetInvScaled(bCOrientedBox & a_Out, TSF32 a_fDivisor) const;
    void GetInvScaled(bCOrientedBox & a_Out, bCVector const & a_vecDivisors) const;
    void GetTranslated(bCOrientedBox & a_Out, TSF32 a_fOffset) const;
    void GetTranslated(bCOrientedBox & a_Out, bCVector const & a_vecOffset) const;
    void GetInvTranslated(bCOrientedBox & a_Out, TSF32 a_fOffset) const;
    void GetInvTranslated(bCOrientedBox & a_Out, bCVector const & a_vecOffset) const;
    void GetTransformed(bCOrientedBox & a_Out, bCMatrix3 const & a_matTransform) const;
    void GetTransformed(bCOrientedBox & a_Out, bCMatrix const & a_matTransform) const;
    void GetInvTransformed(bCOrientedBox & a_Out, bCMatrix3 const & a_matTransform) const;
    void GetInvTransformed(bCOrientedBox & a_Out, bCMatrix const & a_matTransform) const;
    // The mean orientation of the two (their quaternions averaged, the
    // second negated when the two point apart) and the smallest box in it
    // that holds the sixteen vertices. Validity is not consulted.
    void GetMerged(bCOrientedBox & a_Out, bCOrientedBox const & a_Other) const;

    bCOrientedBox GetScaled(TSF32 a_fFactor) const;
    bCOrientedBox GetScaled(bCVector const & a_vecFactors) const;
    bCOrientedBox GetInvScaled(TSF32 a_fDivisor) const;
    bCOrientedBox GetInvScaled(bCVector const & a_vecDivisors) const;
    bCOrientedBox GetTranslated(TSF32 a_fOffset) const;
    bCOrientedBox GetTranslated(bCVector const & a_vecOffset) const;
    bCOrientedBox GetInvTranslated(TSF32 a_fOffset) const;
    bCOrientedBox GetInvTranslated(bCVector const & a_vecOffset) const;
    bCOrientedBox GetTransformed(bCMatrix3 const & a_matTransform) const;
    bCOrientedBox GetTransformed(bCMatrix const & a_matTransform) const;
    bCOrientedBox GetInvTransformed(bCMatrix3 const & a_matTransform) const;
    bCOrientedBox GetInvTransformed(bCMatrix const & a_matTransform) const;
    bCOrientedBox GetMerged(bCOrientedBox const & a_Other) const;

    bCOrientedBox & operator*=(TSF32 a_fFactor) { return Scale(a_fFactor); }
    bCOrientedBox & operator/=(TSF32 a_fDivisor) { return InvScale(a_fDivisor); }
    bCOrientedBox & operator+=(bCVector const & a_vecOffset) { return Translate(a_vecOffset); }
    bCOrientedBox & operator-=(bCVector const & a_vecOffset) { return InvTranslate(a_vecOffset); }
    bCOrientedBox & operator*=(bCMatrix3 const & a_matTransform) { return Transform(a_matTransform); }
    bCOrientedBox & operator*=(bCMatrix const & a_matTransform) { return Transform(a_matTransform); }
    bCOrientedBox & operator|=(bCOrientedBox const & a_Other) { return Merge(a_Other); }
    bCOrientedBox   operator*(TSF32 a_fFactor) const { return GetScaled(a_fFactor); }
    bCOrientedBox   operator/(TSF32 a_fDivisor) const { return GetInvScaled(a_fDivisor); }
    bCOrientedBox   operator+(bCVector const & a_vecOffset) const { return GetTranslated(a_vecOffset); }
    bCOrientedBox   operator-(bCVector const & a_vecOffset) const { return GetInvTranslated(a_vecOffset); }
    bCOrientedBox   operator*(bCMatrix3 const & a_matTransform) const { return GetTransformed(a_matTransform); }
    bCOrientedBox   operator*(bCMatrix const & a_matTransform) const { return GetTransformed(a_matTransform); }

public:
    // Fitting. Outer: the principal axes of the points' covariance and the
    // exact span of the points along them; a single point gives a box of
    // zero extent at it. Inner: a box centred on the mean, reaching along
    // each principal axis as far as the farthest point does. A count of 0
    // or below (or no points) writes the invalid marker and leaves centre
    // and orientation as they were.
    void SetOuterBoxFromPoints(bCVector const * a_pPoints, TSI32 a_iCount);
    void SetInnerBoxFromPoints(bCVector const * a_pPoints, TSI32 a_iCount);

public:
    // Derived shapes. An index outside 0..7 (vertex) or 0..11 (edge) leaves
    // the out-parameter untouched; the returning forms then give the zero
    // vector or a segment from and to the origin.
    void      GetVertex(TSI32 a_iIndex, bCVector & a_vecOut) const;
    bCVector  GetVertex(TSI32 a_iIndex) const;
    void      GetVertices(bCVector * const a_pOut) const; // eight vectors
    void      GetEdge(TSI32 a_iIndex, bCStretch & a_Out) const;
    bCStretch GetEdge(TSI32 a_iIndex) const;
    void      GetEdges(bCStretch * const a_pOut) const; // twelve segments
    // Face f in 0..5; another index leaves the out-parameter untouched (the
    // returning form then gives the plane (0, 0, 0, 0)).
    void     GetPlane(TSI32 a_iFace, bCPlane & a_Out) const;
    bCPlane  GetPlane(TSI32 a_iFace) const;
    void     GetPlanes(bCPlane * const a_pOut) const; // six planes
    void     GetInSphere(bCSphere & a_Out) const;
    bCSphere GetInSphere() const;
    void     GetCircumSphere(bCSphere & a_Out) const;
    bCSphere GetCircumSphere() const;
    void     GetCircumAxisBox(bCBox & a_Out) const;
    bCBox    GetCircumAxisBox() const;

public:
    // Containment and intersection; none consults IsValid. The point test
    // allows 0.00001 beyond each face; compound tests need every point of the
    // other shape inside and stop at the first that is not.
    TSBool Contains(bCVector const & a_vecPoint) const;
    TSBool Contains(bCStretch const & a_Stretch) const;
    // Only a segment (no extension flag) can be contained.
    TSBool Contains(bCUnitedRay const & a_Ray) const;
    TSBool Contains(bCTriangle const & a_Triangle) const;
    // The frustum's eight corners.
    TSBool Contains(bCFrustum const & a_Frustum) const;
    TSBool Contains(bCSphere const & a_Sphere) const;
    TSBool Contains(bCBox const & a_Box) const;
    TSBool Contains(bCOrientedBox const & a_Other) const;

    // Touching counts as intersecting.
    TSBool Intersects(bCPlane const & a_Plane) const;
    TSBool Intersects(bCSphere const & a_Sphere) const;
    TSBool Intersects(bCBox const & a_Box) const;
    // Separating axes: the six face axes, then (unless two axes are nearly
    // parallel) the nine edge cross products.
    TSBool Intersects(bCOrientedBox const & a_Other) const;

    // The interval [min, max] the box covers along d, scaled with |d|.
    void GetProjectedExtent(bCVector const & a_vecDirection, TSF32 & a_fMin, TSF32 & a_fMax) const;

public:
    // Stream form: 60 bytes, the fifteen floats centre, extent, orientation
    // rows as little-endian IEEE singles, no tag or version. A short read
    // leaves the box unchanged and marks the stream failed.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

private:
    bCVector  m_vecCenter;
    bCVector  m_vecExtent;
    bCMatrix3 m_matOrientation;
};

static_assert(sizeof(bCOrientedBox) == 60, "fifteen floats, no padding");

#endif
