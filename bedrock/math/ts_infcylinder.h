#ifndef TS_INFCYLINDER_H_INCLUDED
#define TS_INFCYLINDER_H_INCLUDED

#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"

class bCIStream;
class bCOStream;
class bCMatrix;
class bCMatrix3;
class bCBox;
class bCSphere;
class bCPlane;
class bCTriangle;
class bCFrustum;
class bCUnitedRay;
class bCRay;
class bCLine;
class bCStretch;
class bCInfDoubleCylinder;

// A vertical cylinder of infinite height: a circle in the ground plane (X and
// Z) swept along Y. Navigation uses it as the collision circle of characters
// and objects. Every test works on X and Z alone: the Y of the position is
// stored, copied, transformed and streamed, but never compared.
//
// The invalid cylinder has the radius g_fNegInfinity (bits 0xFF7FFFFF); any
// other radius, negative ones included, counts as valid. The default
// constructor leaves the fields unset.
class BEDROCK_EXPORT bCInfCylinder
{
public:
    // The shrunk circle of the walk and point tests has 0.93 times the radius.
    static constexpr TSF32 ms_fShrink         = 0.93f;
    static constexpr TSF32 ms_fShrinkSquare   = 0.8649f; // 0.93²
    static constexpr TSF32 ms_fShrinkComplete = 0.1351f; // 1 − 0.93²

public:
    bCInfCylinder() = default;
    bCInfCylinder(bCVector const & a_vecPosition, TSF32 a_fRadius) : m_fRadius(a_fRadius), m_vecPosition(a_vecPosition)
    {
    }
    bCInfCylinder(bCInfCylinder const &)             = default;
    bCInfCylinder & operator=(bCInfCylinder const &) = default;
    ~bCInfCylinder()                                 = default;

public:
    void SetInfCylinder(bCVector const & a_vecPosition, TSF32 a_fRadius)
    {
        m_fRadius     = a_fRadius;
        m_vecPosition = a_vecPosition;
    }
    void SetInfCylinder(bCInfCylinder const & a_Source) { *this = a_Source; }

    TSF32            GetRadius() const { return m_fRadius; }
    void             GetRadius(TSF32 & a_fOut) const { a_fOut = m_fRadius; }
    TSF32 &          AccessRadius() { return m_fRadius; }
    void             SetRadius(TSF32 a_fRadius) { m_fRadius = a_fRadius; }
    bCVector const & GetPosition() const { return m_vecPosition; }
    void             GetPosition(bCVector & a_vecOut) const { a_vecOut = m_vecPosition; }
    bCVector &       AccessPosition() { return m_vecPosition; }
    void             SetPosition(bCVector const & a_vecPosition) { m_vecPosition = a_vecPosition; }

    void   Invalidate();
    TSBool IsValid() const;
    // Exact: radius, then x, then z; Y is not compared.
    TSBool IsEqual(bCInfCylinder const & a_Other) const;
    TSBool operator==(bCInfCylinder const & a_Other) const { return IsEqual(a_Other); }
    TSBool operator!=(bCInfCylinder const & a_Other) const { return !IsEqual(a_Other); }

public:
    void          Widen(TSF32 a_fAmount) { m_fRadius += a_fAmount; }
    bCInfCylinder GetWidened(TSF32 a_fAmount) const;
    void          Shrink(TSF32 a_fAmount) { m_fRadius -= a_fAmount; }
    bCInfCylinder GetShrunk(TSF32 a_fAmount) const;

    // Scaling is about the origin and scales all three components.
    void            Scale(TSF32 a_fFactor);
    bCInfCylinder   GetScaled(TSF32 a_fFactor) const;
    bCInfCylinder & operator*=(TSF32 a_fFactor);
    bCInfCylinder   operator*(TSF32 a_fFactor) const { return GetScaled(a_fFactor); }
    void            InvScale(TSF32 a_fFactor);
    bCInfCylinder   GetInvScaled(TSF32 a_fFactor) const;
    bCInfCylinder & operator/=(TSF32 a_fFactor);
    bCInfCylinder   operator/(TSF32 a_fFactor) const { return GetInvScaled(a_fFactor); }

    void            Translate(TSF32 a_fOffset); // by (t, t, t)
    void            Translate(bCVector const & a_vecOffset);
    bCInfCylinder   GetTranslated(TSF32 a_fOffset) const;
    bCInfCylinder   GetTranslated(bCVector const & a_vecOffset) const;
    bCInfCylinder & operator+=(bCVector const & a_vecOffset);
    bCInfCylinder   operator+(bCVector const & a_vecOffset) const { return GetTranslated(a_vecOffset); }
    void            InvTranslate(TSF32 a_fOffset);
    void            InvTranslate(bCVector const & a_vecOffset);
    bCInfCylinder   GetInvTranslated(TSF32 a_fOffset) const;
    bCInfCylinder   GetInvTranslated(bCVector const & a_vecOffset) const;
    bCInfCylinder & operator-=(bCVector const & a_vecOffset);
    bCInfCylinder   operator-(bCVector const & a_vecOffset) const { return GetInvTranslated(a_vecOffset); }

    // The position is transformed as a point; the radius stays.
    void            Transform(bCMatrix3 const & a_matTransform);
    void            Transform(bCMatrix const & a_matTransform);
    bCInfCylinder   GetTransformed(bCMatrix3 const & a_matTransform) const;
    bCInfCylinder   GetTransformed(bCMatrix const & a_matTransform) const;
    bCInfCylinder & operator*=(bCMatrix3 const & a_matTransform);
    bCInfCylinder & operator*=(bCMatrix const & a_matTransform);
    bCInfCylinder   operator*(bCMatrix3 const & a_matTransform) const { return GetTransformed(a_matTransform); }
    bCInfCylinder   operator*(bCMatrix const & a_matTransform) const { return GetTransformed(a_matTransform); }

    // The smallest circle holding both (a point merges as radius 0). Merging
    // into an invalid cylinder copies the other; an invalid one changes
    // nothing.
    void            Merge(bCInfCylinder const & a_Other);
    void            Merge(bCVector const & a_vecPoint);
    bCInfCylinder   GetMerged(bCInfCylinder const & a_Other) const;
    bCInfCylinder   GetMerged(bCVector const & a_vecPoint) const;
    bCInfCylinder & operator|=(bCInfCylinder const & a_Other);
    bCInfCylinder & operator|=(bCVector const & a_vecPoint);
    // The circle on the common chord; the smaller circle when one lies in the
    // other; the invalid cylinder when they are apart.
    void            Intersect(bCInfCylinder const & a_Other);
    bCInfCylinder   GetIntersected(bCInfCylinder const & a_Other) const;
    bCInfCylinder & operator&=(bCInfCylinder const & a_Other);

public:
    // Strictly inside: a point on the circle is outside.
    TSBool Contains(bCVector const & a_vecPoint) const;
    TSBool Intersects(bCVector const & a_vecPoint) const;
    // With shrink, against the circle of 0.93 times the radius.
    TSBool Cull(bCVector const & a_vecPoint, TSBool a_bShrink) const;
    TSBool Contains(bCVector const * const a_pTriangle) const; // three points
    TSBool Contains(bCTriangle const & a_Triangle) const;
    TSBool Contains(bCStretch const & a_Stretch) const;
    TSBool Contains(bCUnitedRay const & a_Ray) const; // segments only
    TSBool Contains(bCBox const & a_Box) const;
    TSBool Contains(bCFrustum const & a_Frustum) const; // its eight corners
    TSBool Contains(bCInfCylinder const & a_Other) const;
    TSBool Contains(bCInfDoubleCylinder const & a_Other) const;

    // Touching circles do not overlap.
    TSBool Intersects(bCInfCylinder const & a_Other) const;
    TSBool Cull(bCInfCylinder const & a_Other) const;
    TSBool Cull(bCSphere const & a_Sphere) const;
    // Any plane that is not vertical cuts every vertical cylinder.
    TSBool Intersects(bCPlane const & a_Plane) const;
    TSBool Cull(bCPlane const & a_Plane) const;
    // The circles of the double cylinder only (its band is not tried).
    TSBool Cull(bCInfDoubleCylinder const & a_Other) const;
    // The whole outline of the double cylinder, band included.
    TSBool Intersects(bCInfDoubleCylinder const & a_Other) const;

    // The walk from the stretch's start to its end, in the ground plane. True
    // when its line passes within the shrunk circle at a point of the walk.
    // Unless a_bQuick, a_vecPoint gets the ground position (x, z) to head for
    // so that the walk passes the circle tangentially, and a_fDistance the
    // tangent length from the start less the radius. The last flag is not
    // used. A walk that starts inside the shrunk circle still gives finite
    // outputs: it heads off at a right angle to the centre.
    TSBool Intersects(bCStretch const & a_Stretch, TSF32 & a_fDistance, bCVector2 & a_vecPoint, TSBool a_bQuick,
                      TSBool a_bUnused) const;
    TSBool Cull(bCStretch const & a_Stretch) const;

    // Triangles: one axis, from the position to the centroid.
    TSBool Cull(bCVector const * const a_pTriangle) const;
    TSBool Cull(bCTriangle const & a_Triangle) const;
    TSBool Intersects(bCVector const * const a_pTriangle) const;
    TSBool Intersects(bCTriangle const & a_Triangle) const;

    // One-sided: every point (the whole box) lies beyond the circle along
    // the axis, on the ground projections. True for no points.
    TSBool Separates(bCVector const * a_pPoints, TSI32 a_iCount, bCVector const & a_vecAxis) const;
    TSBool Separates(bCBox const & a_Box, bCVector const & a_vecAxis) const;

    // Not offered for this shape: false at once, outputs untouched.
    TSBool Cull(bCBox const &) const { return TSFalse; }
    TSBool Cull(bCFrustum const &) const { return TSFalse; }
    TSBool Cull(bCUnitedRay const &) const { return TSFalse; }
    TSBool Cull(bCRay const &) const { return TSFalse; }
    TSBool Cull(bCLine const &) const { return TSFalse; }
    TSBool Intersects(bCUnitedRay const &, TSF32 &) const { return TSFalse; }
    TSBool Intersects(bCRay const &, TSF32 &) const { return TSFalse; }
    TSBool Intersects(bCLine const &, TSF32 &) const { return TSFalse; }
    TSBool Intersects(bCBox const &) const { return TSFalse; }
    TSBool Intersects(bCFrustum const &) const { return TSFalse; }

public:
    // Stream form: 16 bytes, the radius then x, y, z as little-endian IEEE
    // singles. A short read leaves the cylinder unchanged and marks the
    // stream failed.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

public:
    // Scratch outputs for callers that discard them; nothing reads them.
    static TSF32     m_fDummy;
    static bCVector2 m_vecDummy;
    static TSBool    m_bDummy;

private:
    TSF32    m_fRadius;
    bCVector m_vecPosition;
};

#endif
