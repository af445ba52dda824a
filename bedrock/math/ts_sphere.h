#ifndef TS_SPHERE_H_INCLUDED
#define TS_SPHERE_H_INCLUDED

#include "bedrock/math/ts_vector.h"

class bCIStream;
class bCOStream;
class bCMatrix;
class bCMatrix3;
class bCBox;
class bCPlane;
class bCTriangle;
class bCFrustum;
class bCUnitedRay;
class bCRay;
class bCLine;
class bCStretch;

// The bounding sphere: a radius and a centre. The invalid (empty) sphere has
// the radius g_fNegInfinity and the centre (0, 0, 0); it is the identity of
// merging. Every other radius, negative ones included, counts as valid.
// Operations other than Merge, IsValid and the copies give no meaningful
// result for the invalid sphere. The default constructor leaves it unset.
class BEDROCK_EXPORT bCSphere
{
public:
    bCSphere() = default;
    bCSphere(bCVector const & a_vecCenter, TSF32 a_fRadius) : m_fRadius(a_fRadius), m_vecPosition(a_vecCenter) {}
    bCSphere(bCSphere const &)             = default;
    bCSphere & operator=(bCSphere const &) = default;
    ~bCSphere()                            = default;

public:
    TSF32 &          AccessRadius() { return m_fRadius; }
    bCVector &       AccessPosition() { return m_vecPosition; }
    TSF32            GetRadius() const { return m_fRadius; }
    void             GetRadius(TSF32 & a_fOut) const { a_fOut = m_fRadius; }
    bCVector const & GetPosition() const { return m_vecPosition; }
    void             GetPosition(bCVector & a_vecOut) const { a_vecOut = m_vecPosition; }
    void             SetRadius(TSF32 a_fRadius) { m_fRadius = a_fRadius; }
    void             SetPosition(bCVector const & a_vecPosition) { m_vecPosition = a_vecPosition; }
    void             SetSphere(bCVector const & a_vecCenter, TSF32 a_fRadius);
    void             SetSphere(bCSphere const & a_Source) { *this = a_Source; }

    void   Invalidate();
    void   Clear(); // the invalid sphere as well
    TSBool IsValid() const;
    // Exact comparison; a NaN makes spheres unequal.
    TSBool IsEqual(bCSphere const & a_Other) const;
    TSBool operator==(bCSphere const & a_Other) const { return IsEqual(a_Other); }
    TSBool operator!=(bCSphere const & a_Other) const { return !IsEqual(a_Other); }
    TSF32  GetVolume() const;

public:
    // The smallest sphere enclosing both; a point merges as radius 0.
    void       Merge(bCSphere const & a_Other);
    void       Merge(bCVector const & a_vecPoint);
    bCSphere   GetMerged(bCSphere const & a_Other) const;
    bCSphere   GetMerged(bCVector const & a_vecPoint) const;
    bCSphere & operator|=(bCSphere const & a_Other);
    bCSphere & operator|=(bCVector const & a_vecPoint);
    bCSphere   operator|(bCSphere const & a_Other) const { return GetMerged(a_Other); }
    bCSphere   operator|(bCVector const & a_vecPoint) const { return GetMerged(a_vecPoint); }
    // The sphere on the circle where both surfaces meet, the smaller sphere
    // when one lies inside the other, the invalid sphere when they are apart.
    void       Intersect(bCSphere const & a_Other);
    bCSphere   GetIntersected(bCSphere const & a_Other) const;
    bCSphere & operator&=(bCSphere const & a_Other);
    bCSphere   operator&(bCSphere const & a_Other) const { return GetIntersected(a_Other); }

    void     Widen(TSF32 a_fAmount) { m_fRadius += a_fAmount; }
    bCSphere GetWidened(TSF32 a_fAmount) const;
    void     Shrink(TSF32 a_fAmount) { m_fRadius -= a_fAmount; }
    bCSphere GetShrunk(TSF32 a_fAmount) const;

    // Scaling is about the origin.
    void       Scale(TSF32 a_fFactor);
    bCSphere   GetScaled(TSF32 a_fFactor) const;
    bCSphere & operator*=(TSF32 a_fFactor);
    bCSphere   operator*(TSF32 a_fFactor) const { return GetScaled(a_fFactor); }
    void       InvScale(TSF32 a_fFactor);
    bCSphere   GetInvScaled(TSF32 a_fFactor) const;
    bCSphere & operator/=(TSF32 a_fFactor);
    bCSphere   operator/(TSF32 a_fFactor) const { return GetInvScaled(a_fFactor); }

    void       Translate(TSF32 a_fOffset); // by (t, t, t)
    void       Translate(bCVector const & a_vecOffset);
    bCSphere   GetTranslated(TSF32 a_fOffset) const;
    bCSphere   GetTranslated(bCVector const & a_vecOffset) const;
    bCSphere & operator+=(bCVector const & a_vecOffset);
    bCSphere   operator+(bCVector const & a_vecOffset) const { return GetTranslated(a_vecOffset); }
    void       InvTranslate(TSF32 a_fOffset);
    void       InvTranslate(bCVector const & a_vecOffset);
    bCSphere   GetInvTranslated(TSF32 a_fOffset) const;
    bCSphere   GetInvTranslated(bCVector const & a_vecOffset) const;
    bCSphere & operator-=(bCVector const & a_vecOffset);
    bCSphere   operator-(bCVector const & a_vecOffset) const { return GetInvTranslated(a_vecOffset); }

    // Only the centre is transformed (as a point by the 4x4 matrix); the
    // radius stays, whatever scale the matrix holds.
    void       Transform(bCMatrix3 const & a_matTransform);
    void       Transform(bCMatrix const & a_matTransform);
    bCSphere   GetTransformed(bCMatrix3 const & a_matTransform) const;
    bCSphere   GetTransformed(bCMatrix const & a_matTransform) const;
    bCSphere & operator*=(bCMatrix3 const & a_matTransform);
    bCSphere & operator*=(bCMatrix const & a_matTransform);
    bCSphere   operator*(bCMatrix3 const & a_matTransform) const { return GetTransformed(a_matTransform); }
    bCSphere   operator*(bCMatrix const & a_matTransform) const { return GetTransformed(a_matTransform); }

public:
    // Tests are strict: a point on the surface is outside, touching spheres
    // or a touching plane do not intersect. A NaN coordinate makes them false.
    TSBool Contains(bCVector const & a_vecPoint) const;
    TSBool Intersects(bCVector const & a_vecPoint) const;
    TSBool Cull(bCVector const & a_vecPoint) const;
    TSBool Contains(bCVector const * const a_pTriangle) const; // three points
    TSBool Contains(bCTriangle const & a_Triangle) const;
    TSBool Contains(bCStretch const & a_Stretch) const;
    TSBool Contains(bCBox const & a_Box) const;
    TSBool Contains(bCFrustum const & a_Frustum) const;
    TSBool Contains(bCUnitedRay const & a_Ray) const; // segments only
    TSBool Contains(bCSphere const & a_Other) const;

    TSBool Intersects(bCSphere const & a_Other) const;
    TSBool Cull(bCSphere const & a_Other) const;
    TSBool Intersects(bCPlane const & a_Plane) const;
    TSBool Cull(bCPlane const & a_Plane) const;
    // Against the sphere's bounding cube (the box's sphere test).
    TSBool Intersects(bCBox const & a_Box) const;
    TSBool Cull(bCBox const & a_Box) const;
    TSBool Intersects(bCFrustum const & a_Frustum) const;
    TSBool Cull(bCFrustum const & a_Frustum) const;
    // Triangle: tests the one axis from the centre to the triangle's centroid,
    // so it answers true whenever some corner lies within the sphere's reach
    // along that axis (a coarse test).
    TSBool Intersects(bCVector const * const a_pTriangle) const;
    TSBool Intersects(bCTriangle const & a_Triangle) const;
    TSBool Intersects(bCVector const & a_vecA, bCVector const & a_vecB, bCVector const & a_vecC) const;
    TSBool Cull(bCVector const * const a_pTriangle) const;
    TSBool Cull(bCTriangle const & a_Triangle) const;
    TSBool Cull(bCVector const & a_vecA, bCVector const & a_vecB, bCVector const & a_vecC) const;

    // Straight lines through the united ray's sphere test.
    TSBool Intersects(bCUnitedRay const & a_Ray, TSF32 & a_fT) const;
    TSBool Intersects(bCRay const & a_Ray, TSF32 & a_fT) const;
    TSBool Intersects(bCLine const & a_Line, TSF32 & a_fT) const;
    TSBool Intersects(bCStretch const & a_Stretch, TSF32 & a_fT) const;
    // t of Intersects(ray), or -1.0 on a miss.
    TSF32 GetIntersectionDistance(bCRay const & a_Ray) const;

    // One-sided: every point (the whole box) lies beyond the sphere on the
    // positive side of the axis. True for no points.
    TSBool Separates(bCVector const * a_pPoints, TSI32 a_iCount, bCVector const & a_vecAxis) const;
    TSBool Separates(bCBox const & a_Box, bCVector const & a_vecAxis) const;

public:
    // Stream form: 16 bytes, the radius then centre x, y, z as little-endian
    // IEEE singles, no tag or version. A short read leaves the sphere
    // unchanged and marks the stream failed.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

public:
    // Kept for callers that name it; nothing writes it.
    static TSF32 m_fDummy;

private:
    TSF32    m_fRadius;
    bCVector m_vecPosition;
};

#endif
