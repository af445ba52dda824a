#ifndef TS_RAY_H_INCLUDED
#define TS_RAY_H_INCLUDED

#include "bedrock/math/ts_triangle.h"
#include "bedrock/math/ts_vector.h"

class bCIStream;
class bCOStream;
class bCMatrix;
class bCMatrix3;
class bCQuaternion;
class bCBox;
class bCSphere;
class bCPlane;
class bCFrustum;
class bCRay;
class bCLine;
class bCStretch;

// A segment, ray or infinite line as origin, direction and two extension
// bits: the points origin + t * direction for t in [tmin, tmax], where tmin
// is 0 (g_fNegInfinity with bit 1) and tmax is 1 (g_fPosInfinity with bit 0).
// Every straight-line test of the system runs on it; the parameters it
// reports are in units of the direction vector unless a test says otherwise.
// The default constructor clears it (a segment of length zero at the origin).
class BEDROCK_EXPORT bCUnitedRay
{
public:
    enum bERayExtension : TSU32
    {
        bERayExtension_None     = 0, // segment origin .. origin + direction
        bERayExtension_Positive = 1, // ray from the origin on through origin + direction
        bERayExtension_Negative = 2, // unbounded before the origin, ends at origin + direction
        bERayExtension_Both     = 3  // infinite line
    };

public:
    bCUnitedRay() { Clear(); }
    bCUnitedRay(bCUnitedRay const &)             = default;
    bCUnitedRay & operator=(bCUnitedRay const &) = default;
    ~bCUnitedRay()                               = default;
    explicit bCUnitedRay(bCStretch const & a_Stretch); // flags 0, direction end - start
    explicit bCUnitedRay(bCRay const & a_Ray);         // flags 1
    explicit bCUnitedRay(bCLine const & a_Line);       // flags 3
    bCUnitedRay(bCVector const & a_vecOrigin, bCVector const & a_vecDirection, bERayExtension a_eFlags)
        : m_eExtensionFlags(a_eFlags), m_vecOrigin(a_vecOrigin), m_vecDirection(a_vecDirection)
    {
    }

public:
    void Clear();
    void CopyFrom(bCUnitedRay const & a_Source) { *this = a_Source; }
    void CopyTo(bCUnitedRay & a_Target) const { a_Target = *this; }
    void SetUnitedRay(bCUnitedRay const & a_Source) { *this = a_Source; }

    bCVector &             AccessOrigin() { return m_vecOrigin; }
    bCVector &             AccessDirection() { return m_vecDirection; }
    bERayExtension &       AccessExtensionFlags() { return m_eExtensionFlags; }
    bCVector const &       GetOrigin() const { return m_vecOrigin; }
    bCVector const &       GetDirection() const { return m_vecDirection; }
    bERayExtension const & GetExtensionFlags() const { return m_eExtensionFlags; }
    void                   GetOrigin(bCVector & a_vecOut) const { a_vecOut = m_vecOrigin; }
    void                   GetDirection(bCVector & a_vecOut) const { a_vecOut = m_vecDirection; }
    void                   GetExtensionFlags(bERayExtension & a_eOut) const { a_eOut = m_eExtensionFlags; }
    void                   SetOrigin(bCVector const & a_vecOrigin) { m_vecOrigin = a_vecOrigin; }
    void                   SetDirection(bCVector const & a_vecDirection) { m_vecDirection = a_vecDirection; }
    void                   SetExtensionFlags(bERayExtension a_eFlags) { m_eExtensionFlags = a_eFlags; }

    // origin + direction * t.
    bCVector GetPoint(TSF32 a_fT) const;
    void     GetPoint(bCVector & a_vecOut, TSF32 a_fT) const { a_vecOut = GetPoint(a_fT); }

    // Normalises the direction, except for a segment (flags 0), whose length
    // is part of it. A zero direction stays zero.
    void        Normalize();
    bCUnitedRay GetNormalized() const;
    void        GetNormalized(bCUnitedRay & a_Out) const { a_Out = GetNormalized(); }

public:
    // Modifiers; the extension flags never change.
    void        Invert(); // direction reversed, origin kept
    bCUnitedRay GetInverted() const;
    void        GetInverted(bCUnitedRay & a_Out) const { a_Out = GetInverted(); }
    bCUnitedRay operator-() const { return GetInverted(); }
    void        Negate(); // origin and direction reversed
    bCUnitedRay GetNegated() const;
    void        GetNegated(bCUnitedRay & a_Out) const { a_Out = GetNegated(); }

    void          Add(bCUnitedRay const & a_Other);
    bCUnitedRay   GetSum(bCUnitedRay const & a_Other) const;
    void          GetSum(bCUnitedRay & a_Out, bCUnitedRay const & a_Other) const { a_Out = GetSum(a_Other); }
    bCUnitedRay & operator+=(bCUnitedRay const & a_Other);
    bCUnitedRay   operator+(bCUnitedRay const & a_Other) const { return GetSum(a_Other); }
    void          Sub(bCUnitedRay const & a_Other);
    bCUnitedRay   GetDifference(bCUnitedRay const & a_Other) const;
    void GetDifference(bCUnitedRay & a_Out, bCUnitedRay const & a_Other) const { a_Out = GetDifference(a_Other); }
    bCUnitedRay & operator-=(bCUnitedRay const & a_Other);
    bCUnitedRay   operator-(bCUnitedRay const & a_Other) const { return GetDifference(a_Other); }

    void          Scale(TSF32 a_fFactor);
    bCUnitedRay   GetScaled(TSF32 a_fFactor) const;
    void          GetScaled(bCUnitedRay & a_Out, TSF32 a_fFactor) const { a_Out = GetScaled(a_fFactor); }
    bCUnitedRay & operator*=(TSF32 a_fFactor);
    bCUnitedRay   operator*(TSF32 a_fFactor) const { return GetScaled(a_fFactor); }
    void          InvScale(TSF32 a_fFactor);
    bCUnitedRay   GetInvScaled(TSF32 a_fFactor) const;
    void          GetInvScaled(bCUnitedRay & a_Out, TSF32 a_fFactor) const { a_Out = GetInvScaled(a_fFactor); }
    bCUnitedRay & operator/=(TSF32 a_fFactor);
    bCUnitedRay   operator/(TSF32 a_fFactor) const { return GetInvScaled(a_fFactor); }

    void        Translate(bCVector const & a_vecOffset);
    bCUnitedRay GetTranslated(bCVector const & a_vecOffset) const;
    void GetTranslated(bCUnitedRay & a_Out, bCVector const & a_vecOffset) const { a_Out = GetTranslated(a_vecOffset); }
    bCUnitedRay & operator+=(bCVector const & a_vecOffset);
    bCUnitedRay   operator+(bCVector const & a_vecOffset) const { return GetTranslated(a_vecOffset); }
    void          InvTranslate(bCVector const & a_vecOffset);
    bCUnitedRay   GetInvTranslated(bCVector const & a_vecOffset) const;
    void          GetInvTranslated(bCUnitedRay & a_Out, bCVector const & a_vecOffset) const
    {
        a_Out = GetInvTranslated(a_vecOffset);
    }
    bCUnitedRay & operator-=(bCVector const & a_vecOffset);
    bCUnitedRay   operator-(bCVector const & a_vecOffset) const { return GetInvTranslated(a_vecOffset); }

    // 4x4: the origin as a point, the direction without translation. The
    // Inv forms use the inverse (the affine inverse for 4x4 matrices); a
    // singular matrix is not reported.
    void        Transform(bCMatrix3 const & a_matTransform);
    void        Transform(bCMatrix const & a_matTransform);
    bCUnitedRay GetTransformed(bCMatrix3 const & a_matTransform) const;
    bCUnitedRay GetTransformed(bCMatrix const & a_matTransform) const;
    void        GetTransformed(bCUnitedRay & a_Out, bCMatrix3 const & a_matTransform) const;
    void        GetTransformed(bCUnitedRay & a_Out, bCMatrix const & a_matTransform) const;
    bCUnitedRay operator*(bCMatrix3 const & a_matTransform) const { return GetTransformed(a_matTransform); }
    bCUnitedRay operator*(bCMatrix const & a_matTransform) const { return GetTransformed(a_matTransform); }
    void        InvTransform(bCMatrix3 const & a_matTransform);
    void        InvTransform(bCMatrix const & a_matTransform);
    bCUnitedRay GetInvTransformed(bCMatrix3 const & a_matTransform) const;
    bCUnitedRay GetInvTransformed(bCMatrix const & a_matTransform) const;
    void        GetInvTransformed(bCUnitedRay & a_Out, bCMatrix3 const & a_matTransform) const;
    void        GetInvTransformed(bCUnitedRay & a_Out, bCMatrix const & a_matTransform) const;
    bCUnitedRay operator/(bCMatrix3 const & a_matTransform) const { return GetInvTransformed(a_matTransform); }
    bCUnitedRay operator/(bCMatrix const & a_matTransform) const { return GetInvTransformed(a_matTransform); }
    void        Rotate(bCQuaternion const & a_quatRotation);
    bCUnitedRay GetRotated(bCQuaternion const & a_quatRotation) const;
    void        GetRotated(bCUnitedRay & a_Out, bCQuaternion const & a_quatRotation) const
    {
        a_Out = GetRotated(a_quatRotation);
    }
    void        InvRotate(bCQuaternion const & a_quatRotation);
    bCUnitedRay GetInvRotated(bCQuaternion const & a_quatRotation) const;
    void        GetInvRotated(bCUnitedRay & a_Out, bCQuaternion const & a_quatRotation) const
    {
        a_Out = GetInvRotated(a_quatRotation);
    }

public:
    // Triangle (Moeller-Trumbore): det within +-2^-23 (parallel or
    // degenerate) misses. t is written once the hit lies on the triangle,
    // also when the parameter range then rejects it. Edges count as inside.
    TSBool Intersects(bCVector const * const a_pCorners, bCTriangle::bESides a_eSides, TSF32 & a_fT) const;
    TSBool Intersects(bCTriangle const & a_Triangle, bCTriangle::bESides a_eSides, TSF32 & a_fT) const;
    TSBool Intersects(bCVector const & a_vecA, bCVector const & a_vecB, bCVector const & a_vecC,
                      bCTriangle::bESides a_eSides, TSF32 & a_fT) const;
    TSBool Intersects(bCVector const * const a_pCorners, TSF32 & a_fT) const;
    TSBool Intersects(bCTriangle const & a_Triangle, TSF32 & a_fT) const;
    TSBool Intersects(bCVector const & a_vecA, bCVector const & a_vecB, bCVector const & a_vecC, TSF32 & a_fT) const;

    // Plane. t is the signed WORLD distance from the origin to the plane
    // along the direction, not a parameter in direction units, and the range
    // rule is the reverse of the other tests': a segment (flags 0) reports
    // every crossing of its infinite line, a ray (flags 1) crossings with
    // t <= 1 (behind the origin too), a line (flags 3) crossings with
    // 0 <= t <= 1. Kept because callers rely on the world distance; new code
    // should use IntersectsInRange. A direction parallel to the plane misses
    // and leaves t untouched.
    TSBool Intersects(bCPlane const & a_Plane, TSF32 & a_fT) const;
    // Plane with the usual rules: t in direction units, a hit only inside
    // [tmin, tmax]. Parallel misses and leaves t untouched.
    TSBool IntersectsInRange(bCPlane const & a_Plane, TSF32 & a_fT) const;

    // Sphere: t is the entry parameter in direction units (the half-chord is
    // divided by the direction's length, so segments get the right t); a
    // start inside gives 0 for segments and rays. A zero direction or the
    // invalid sphere misses and leaves t untouched; other misses leave the
    // clamped closest parameter.
    TSBool Intersects(bCSphere const & a_Sphere, TSF32 & a_fT) const;
    // Box (slab method): t is the entry parameter; a start inside gives 0
    // for segments and rays, a line reports its entry even behind the
    // origin. An invalid box misses and leaves t untouched.
    TSBool Intersects(bCBox const & a_Box, TSF32 & a_fT) const;
    // Frustum: the parameter interval clipped by the six planes (a plane
    // parallel to the direction keeps the line only when the origin is on its
    // inner side); t is the start of the clipped interval, which must not be
    // empty (its end strictly above its start).
    //
    // A NaN coordinate in the ray or the shape makes every one of these tests
    // miss.
    TSBool Intersects(bCFrustum const & a_Frustum, TSF32 & a_fT) const;

public:
    // Stream form: 28 bytes, the flags as an unsigned 32-bit integer, then
    // origin x, y, z and direction x, y, z as little-endian IEEE singles. A
    // short read leaves the ray unchanged and marks the stream failed.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

public:
    // Kept for callers that name it; nothing writes it.
    static TSF32 m_fDummy;

private:
    bERayExtension m_eExtensionFlags;
    bCVector       m_vecOrigin;
    bCVector       m_vecDirection;
};

// The ray with a unit-length direction kept by its setters, so the parameters
// its tests report are distances. Copies and transforms do not renormalise,
// nor does reading it from a stream. The default constructor leaves it unset.
class BEDROCK_EXPORT bCRay
{
public:
    bCRay()                          = default;
    bCRay(bCRay const &)             = default;
    bCRay & operator=(bCRay const &) = default;
    ~bCRay()                         = default;
    explicit bCRay(bCRay const * a_pSource) : bCRay(*a_pSource) {}
    // Direction = target - origin, normalised (a zero one stays zero).
    bCRay(bCVector const & a_vecOrigin, bCVector const & a_vecTarget) { SetRay(a_vecOrigin, a_vecTarget); }

public:
    void SetRay(bCRay const & a_Source) { *this = a_Source; }
    void SetRay(bCRay const * a_pSource) { *this = *a_pSource; }
    void SetRay(bCVector const & a_vecOrigin, bCVector const & a_vecTarget);
    void SetOrigin(bCVector const & a_vecOrigin) { m_vecOrigin = a_vecOrigin; }
    void SetDirection(bCVector const & a_vecDirection); // normalised

    bCVector &       AccessOrigin() { return m_vecOrigin; }
    bCVector const & GetOrigin() const { return m_vecOrigin; }
    bCVector const & GetDirection() const { return m_vecDirection; }
    void             GetOrigin(bCVector & a_vecOut) const { a_vecOut = m_vecOrigin; }
    void             GetDirection(bCVector & a_vecOut) const { a_vecOut = m_vecDirection; }
    bCVector         GetPoint(TSF32 a_fT) const;
    void             GetPoint(bCVector & a_vecOut, TSF32 a_fT) const { a_vecOut = GetPoint(a_fT); }

    void    Translate(bCVector const & a_vecOffset);
    bCRay & operator+=(bCVector const & a_vecOffset);
    bCRay   operator+(bCVector const & a_vecOffset) const;
    void    InvTranslate(bCVector const & a_vecOffset);
    bCRay & operator-=(bCVector const & a_vecOffset);
    bCRay   operator-(bCVector const & a_vecOffset) const;
    // The origin as a point, the direction without translation; not
    // renormalised. InvTransform uses the affine inverse.
    void    Transform(bCMatrix const & a_matTransform);
    bCRay & operator*=(bCMatrix const & a_matTransform);
    bCRay   operator*(bCMatrix const & a_matTransform) const;
    void    InvTransform(bCMatrix const & a_matTransform);

public:
    // Through the united ray with flags 1 (see bCUnitedRay for each test).
    TSBool Intersects(bCVector const * const a_pCorners, bCTriangle::bESides a_eSides, TSF32 & a_fT) const;
    TSBool Intersects(bCTriangle const & a_Triangle, bCTriangle::bESides a_eSides, TSF32 & a_fT) const;
    TSBool Intersects(bCVector const * const a_pCorners, TSF32 & a_fT) const;
    TSBool Intersects(bCTriangle const & a_Triangle, TSF32 & a_fT) const;
    // The plane test keeps the united ray's world distance and reversed range.
    TSBool Intersects(bCPlane const & a_Plane, TSF32 & a_fT) const;
    TSBool Intersects(bCSphere const & a_Sphere, TSF32 & a_fT) const;
    TSBool Intersects(bCBox const & a_Box, TSF32 & a_fT) const;
    TSBool Intersects(bCFrustum const & a_Frustum, TSF32 & a_fT) const;
    // t of the matching Intersects (both sides for triangles), or -1.0.
    TSF32 GetIntersectionDistance(bCVector const * const a_pCorners) const;
    TSF32 GetIntersectionDistance(bCTriangle const & a_Triangle) const;
    TSF32 GetIntersectionDistance(bCPlane const & a_Plane) const;
    TSF32 GetIntersectionDistance(bCBox const & a_Box) const;

public:
    // Stream form: 24 bytes, origin x, y, z then direction x, y, z as
    // little-endian IEEE singles. A short read leaves the ray unchanged and
    // marks the stream failed.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

public:
    // Kept for callers that name it; nothing writes it.
    static TSF32 m_fDummy;

private:
    bCVector m_vecOrigin;
    bCVector m_vecDirection;
};

#endif
