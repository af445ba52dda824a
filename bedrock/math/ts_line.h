#ifndef TS_LINE_H_INCLUDED
#define TS_LINE_H_INCLUDED

#include "bedrock/math/ts_triangle.h"
#include "bedrock/math/ts_vector.h"

class bCIStream;
class bCOStream;
class bCMatrix;
class bCMatrix3;
class bCBox;
class bCSphere;
class bCPlane;
class bCFrustum;
class bCRay;

// The infinite line: an origin and a direction of any length (not
// normalised). Its tests run through the united ray with flags 3. The default
// constructor leaves it unset.
class BEDROCK_EXPORT bCLine
{
public:
    bCLine()                           = default;
    bCLine(bCLine const &)             = default;
    bCLine & operator=(bCLine const &) = default;
    ~bCLine()                          = default;
    bCLine(bCVector const & a_vecOrigin, bCVector const & a_vecDirection)
        : m_vecOrigin(a_vecOrigin), m_vecDirection(a_vecDirection)
    {
    }

public:
    void SetLine(bCLine const & a_Source) { *this = a_Source; }
    void SetLine(bCVector const & a_vecOrigin, bCVector const & a_vecDirection);
    void CopyFrom(bCLine const & a_Source) { *this = a_Source; }
    void CopyTo(bCLine & a_Target) const { a_Target = *this; }
    void SetOrigin(bCVector const & a_vecOrigin) { m_vecOrigin = a_vecOrigin; }
    void SetDirection(bCVector const & a_vecDirection) { m_vecDirection = a_vecDirection; }
    void Clear();

    bCVector &       AccessOrigin() { return m_vecOrigin; }
    bCVector &       AccessDirection() { return m_vecDirection; }
    bCVector const & GetOrigin() const { return m_vecOrigin; }
    bCVector const & GetDirection() const { return m_vecDirection; }
    void             GetOrigin(bCVector & a_vecOut) const { a_vecOut = m_vecOrigin; }
    void             GetDirection(bCVector & a_vecOut) const { a_vecOut = m_vecDirection; }

public:
    void     Translate(bCVector const & a_vecOffset);
    bCLine   GetTranslated(bCVector const & a_vecOffset) const;
    void     GetTranslated(bCLine & a_Out, bCVector const & a_vecOffset) const { a_Out = GetTranslated(a_vecOffset); }
    bCLine & operator+=(bCVector const & a_vecOffset);
    bCLine   operator+(bCVector const & a_vecOffset) const { return GetTranslated(a_vecOffset); }
    void     InvTranslate(bCVector const & a_vecOffset);
    bCLine   GetInvTranslated(bCVector const & a_vecOffset) const;
    void GetInvTranslated(bCLine & a_Out, bCVector const & a_vecOffset) const { a_Out = GetInvTranslated(a_vecOffset); }
    bCLine & operator-=(bCVector const & a_vecOffset);
    bCLine   operator-(bCVector const & a_vecOffset) const { return GetInvTranslated(a_vecOffset); }

    // 4x4: the origin as a point, the direction without translation. The
    // Inv forms use the inverse (the affine inverse for 4x4 matrices).
    void   Transform(bCMatrix3 const & a_matTransform);
    void   Transform(bCMatrix const & a_matTransform);
    bCLine GetTransformed(bCMatrix3 const & a_matTransform) const;
    bCLine GetTransformed(bCMatrix const & a_matTransform) const;
    void   GetTransformed(bCLine & a_Out, bCMatrix3 const & a_matTransform) const
    {
        a_Out = GetTransformed(a_matTransform);
    }
    void GetTransformed(bCLine & a_Out, bCMatrix const & a_matTransform) const
    {
        a_Out = GetTransformed(a_matTransform);
    }
    bCLine operator*(bCMatrix3 const & a_matTransform) const { return GetTransformed(a_matTransform); }
    bCLine operator*(bCMatrix const & a_matTransform) const { return GetTransformed(a_matTransform); }
    void   InvTransform(bCMatrix3 const & a_matTransform);
    void   InvTransform(bCMatrix const & a_matTransform);
    bCLine GetInvTransformed(bCMatrix3 const & a_matTransform) const;
    bCLine GetInvTransformed(bCMatrix const & a_matTransform) const;
    void   GetInvTransformed(bCLine & a_Out, bCMatrix3 const & a_matTransform) const
    {
        a_Out = GetInvTransformed(a_matTransform);
    }
    void GetInvTransformed(bCLine & a_Out, bCMatrix const & a_matTransform) const
    {
        a_Out = GetInvTransformed(a_matTransform);
    }
    bCLine operator/(bCMatrix3 const & a_matTransform) const { return GetInvTransformed(a_matTransform); }
    bCLine operator/(bCMatrix const & a_matTransform) const { return GetInvTransformed(a_matTransform); }

public:
    // Through the united ray with flags 3 (see bCUnitedRay for each test).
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
    TSF32 GetIntersectionDistance(bCTriangle const & a_Triangle) const;
    TSF32 GetIntersectionDistance(bCPlane const & a_Plane) const;
    TSF32 GetIntersectionDistance(bCSphere const & a_Sphere) const;
    TSF32 GetIntersectionDistance(bCBox const & a_Box) const;

public:
    // Stream form: 24 bytes, origin x, y, z then direction x, y, z as
    // little-endian IEEE singles. A short read leaves the line unchanged and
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

// The line segment from Start to End. Its tests run through the united ray
// with flags 0 and direction End - Start, so their parameters are fractions
// of the segment (0 at Start, 1 at End). The default constructor leaves it
// unset.
class BEDROCK_EXPORT bCStretch
{
public:
    bCStretch()                              = default;
    bCStretch(bCStretch const &)             = default;
    bCStretch & operator=(bCStretch const &) = default;
    ~bCStretch()                             = default;
    bCStretch(bCVector const & a_vecStart, bCVector const & a_vecEnd) : m_vecStart(a_vecStart), m_vecEnd(a_vecEnd) {}

public:
    void SetStretch(bCStretch const & a_Source) { *this = a_Source; }
    void SetStretch(bCVector const & a_vecStart, bCVector const & a_vecEnd);
    void CopyFrom(bCStretch const & a_Source) { *this = a_Source; }
    void CopyTo(bCStretch & a_Target) const { a_Target = *this; }
    void SetStart(bCVector const & a_vecStart) { m_vecStart = a_vecStart; }
    void SetEnd(bCVector const & a_vecEnd) { m_vecEnd = a_vecEnd; }
    void Clear();

    bCVector &       AccessStart() { return m_vecStart; }
    bCVector &       AccessEnd() { return m_vecEnd; }
    bCVector const & GetStart() const { return m_vecStart; }
    bCVector const & GetEnd() const { return m_vecEnd; }
    void             GetStart(bCVector & a_vecOut) const { a_vecOut = m_vecStart; }
    void             GetEnd(bCVector & a_vecOut) const { a_vecOut = m_vecEnd; }
    // End - Start.
    bCVector GetDirection() const;
    void     GetDirection(bCVector & a_vecOut) const { a_vecOut = GetDirection(); }

public:
    // Both points negated: a reflection through the origin, not a reversal.
    void      Invert();
    bCStretch GetInverted() const;
    void      GetInverted(bCStretch & a_Out) const { a_Out = GetInverted(); }
    bCStretch operator-() const { return GetInverted(); }

    void        Add(bCStretch const & a_Other);
    bCStretch   GetSum(bCStretch const & a_Other) const;
    void        GetSum(bCStretch & a_Out, bCStretch const & a_Other) const { a_Out = GetSum(a_Other); }
    bCStretch & operator+=(bCStretch const & a_Other);
    bCStretch   operator+(bCStretch const & a_Other) const { return GetSum(a_Other); }
    void        Sub(bCStretch const & a_Other);
    bCStretch   GetDifference(bCStretch const & a_Other) const;
    void        GetDifference(bCStretch & a_Out, bCStretch const & a_Other) const { a_Out = GetDifference(a_Other); }
    bCStretch & operator-=(bCStretch const & a_Other);
    bCStretch   operator-(bCStretch const & a_Other) const { return GetDifference(a_Other); }

    void        Scale(TSF32 a_fFactor);
    bCStretch   GetScaled(TSF32 a_fFactor) const;
    void        GetScaled(bCStretch & a_Out, TSF32 a_fFactor) const { a_Out = GetScaled(a_fFactor); }
    bCStretch & operator*=(TSF32 a_fFactor);
    bCStretch   operator*(TSF32 a_fFactor) const { return GetScaled(a_fFactor); }
    void        InvScale(TSF32 a_fFactor);
    bCStretch   GetInvScaled(TSF32 a_fFactor) const;
    void        GetInvScaled(bCStretch & a_Out, TSF32 a_fFactor) const { a_Out = GetInvScaled(a_fFactor); }
    bCStretch & operator/=(TSF32 a_fFactor);
    bCStretch   operator/(TSF32 a_fFactor) const { return GetInvScaled(a_fFactor); }

    void      Translate(bCVector const & a_vecOffset);
    bCStretch GetTranslated(bCVector const & a_vecOffset) const;
    void GetTranslated(bCStretch & a_Out, bCVector const & a_vecOffset) const { a_Out = GetTranslated(a_vecOffset); }
    bCStretch & operator+=(bCVector const & a_vecOffset);
    bCStretch   operator+(bCVector const & a_vecOffset) const { return GetTranslated(a_vecOffset); }
    void        InvTranslate(bCVector const & a_vecOffset);
    bCStretch   GetInvTranslated(bCVector const & a_vecOffset) const;
    void        GetInvTranslated(bCStretch & a_Out, bCVector const & a_vecOffset) const
    {
        a_Out = GetInvTranslated(a_vecOffset);
    }
    bCStretch & operator-=(bCVector const & a_vecOffset);
    bCStretch   operator-(bCVector const & a_vecOffset) const { return GetInvTranslated(a_vecOffset); }

    // Both points as points; the Inv forms use the inverse (the affine
    // inverse for 4x4 matrices).
    void      Transform(bCMatrix3 const & a_matTransform);
    void      Transform(bCMatrix const & a_matTransform);
    bCStretch GetTransformed(bCMatrix3 const & a_matTransform) const;
    bCStretch GetTransformed(bCMatrix const & a_matTransform) const;
    void      GetTransformed(bCStretch & a_Out, bCMatrix3 const & a_matTransform) const
    {
        a_Out = GetTransformed(a_matTransform);
    }
    void GetTransformed(bCStretch & a_Out, bCMatrix const & a_matTransform) const
    {
        a_Out = GetTransformed(a_matTransform);
    }
    bCStretch operator*(bCMatrix3 const & a_matTransform) const { return GetTransformed(a_matTransform); }
    bCStretch operator*(bCMatrix const & a_matTransform) const { return GetTransformed(a_matTransform); }
    void      InvTransform(bCMatrix3 const & a_matTransform);
    void      InvTransform(bCMatrix const & a_matTransform);
    bCStretch GetInvTransformed(bCMatrix3 const & a_matTransform) const;
    bCStretch GetInvTransformed(bCMatrix const & a_matTransform) const;
    void      GetInvTransformed(bCStretch & a_Out, bCMatrix3 const & a_matTransform) const
    {
        a_Out = GetInvTransformed(a_matTransform);
    }
    void GetInvTransformed(bCStretch & a_Out, bCMatrix const & a_matTransform) const
    {
        a_Out = GetInvTransformed(a_matTransform);
    }
    bCStretch operator/(bCMatrix3 const & a_matTransform) const { return GetInvTransformed(a_matTransform); }
    bCStretch operator/(bCMatrix const & a_matTransform) const { return GetInvTransformed(a_matTransform); }

public:
    // Through the united ray with flags 0 (see bCUnitedRay for each test).
    TSBool Intersects(bCVector const * const a_pCorners, bCTriangle::bESides a_eSides, TSF32 & a_fT) const;
    TSBool Intersects(bCTriangle const & a_Triangle, bCTriangle::bESides a_eSides, TSF32 & a_fT) const;
    TSBool Intersects(bCVector const * const a_pCorners, TSF32 & a_fT) const;
    TSBool Intersects(bCTriangle const & a_Triangle, TSF32 & a_fT) const;
    // The plane test keeps the united ray's world distance and reversed
    // range: every crossing of the segment's infinite line is reported.
    TSBool Intersects(bCPlane const & a_Plane, TSF32 & a_fT) const;
    TSBool Intersects(bCSphere const & a_Sphere, TSF32 & a_fT) const;
    TSBool Intersects(bCBox const & a_Box, TSF32 & a_fT) const;
    TSBool Intersects(bCFrustum const & a_Frustum, TSF32 & a_fT) const;
    // t of the matching Intersects (both sides for triangles), or -1.0.
    TSF32 GetIntersectionDistance(bCVector const * const a_pCorners) const;
    TSF32 GetIntersectionDistance(bCTriangle const & a_Triangle) const;
    TSF32 GetIntersectionDistance(bCPlane const & a_Plane) const;
    TSF32 GetIntersectionDistance(bCSphere const & a_Sphere) const;
    TSF32 GetIntersectionDistance(bCBox const & a_Box) const;

    // Squared closest distance to another segment or a ray; s is the
    // parameter of the closest point on this segment (0 at Start, 1 at End),
    // t that on the other. Parallel pieces take s = 0.5. Against a piece of
    // (nearly) zero length, s is the projection of its point, so the distance
    // is the true one.
    TSF32 GetSquareDistance(bCStretch const & a_Other, TSF32 & a_fS, TSF32 & a_fT) const;
    TSF32 GetSquareDistance(bCRay const & a_Other, TSF32 & a_fS, TSF32 & a_fT) const;
    TSF32 GetSquareDistance(bCStretch const & a_Other) const;
    TSF32 GetSquareDistance(bCRay const & a_Other) const;

public:
    // Stream form: 24 bytes, start x, y, z then end x, y, z as little-endian
    // IEEE singles. A short read leaves the segment unchanged and marks the
    // stream failed.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

public:
    // Kept for callers that name it; nothing writes it.
    static TSF32 m_fDummy;

private:
    bCVector m_vecStart;
    bCVector m_vecEnd;
};

#endif
