#ifndef TS_PLANE_H_INCLUDED
#define TS_PLANE_H_INCLUDED

#include "bedrock/math/ts_vector.h"

class bCIStream;
class bCOStream;
class bCMatrix;
class bCMatrix3;
class bCQuaternion;
class bCBox;
class bCRay;

// The oriented plane n·p + D = 0. ClassifyPoint is positive on the side the
// normal points to. Nothing keeps the normal of unit length (Normalize does
// it on request); for a unit normal ClassifyPoint is the signed distance.
// The default constructor leaves the plane unset.
class BEDROCK_EXPORT bCPlane
{
public:
    bCPlane() = default;
    bCPlane(TSF32 a_fA, TSF32 a_fB, TSF32 a_fC, TSF32 a_fD) : m_vecNormal(a_fA, a_fB, a_fC), m_fDistance(a_fD) {}
    // Normal as given, through the point.
    bCPlane(bCVector const & a_vecNormal, bCVector const & a_vecPoint);
    // Through three points: the normal is the cross product of the two
    // normalised edges from p0, itself not normalised (its length is the sine
    // of the angle at p0). Counter-clockwise seen from the positive side in a
    // right-handed frame.
    bCPlane(bCVector const & a_vecP0, bCVector const & a_vecP1, bCVector const & a_vecP2);
    bCPlane(bCPlane const &)             = default;
    bCPlane & operator=(bCPlane const &) = default;
    ~bCPlane()                           = default;

public:
    bCVector &       AccessNormal() { return m_vecNormal; }
    TSF32 &          AccessDistance() { return m_fDistance; }
    bCVector const & GetNormal() const { return m_vecNormal; }
    void             GetNormal(bCVector & a_vecOut) const { a_vecOut = m_vecNormal; }
    TSF32            GetDistance() const { return m_fDistance; }
    void             GetDistance(TSF32 & a_fOut) const { a_fOut = m_fDistance; }
    void             SetNormal(bCVector const & a_vecNormal) { m_vecNormal = a_vecNormal; }
    void             SetDistance(TSF32 a_fDistance) { m_fDistance = a_fDistance; }
    void             SetPlane(bCPlane const & a_Source) { *this = a_Source; }
    void             Clear();

    // n·p + D.
    TSF32 ClassifyPoint(bCVector const & a_vecPoint) const;
    // n·v, the direction's component along the normal, without D.
    TSF32 ClassifyVector(bCVector const & a_vecDirection) const;

    // Normal and distance multiplied by 1/|n|; a zero normal is not guarded
    // (it gives non-finite values).
    void    Normalize();
    bCPlane GetNormalized() const;
    void    GetNormalized(bCPlane & a_Out) const { a_Out = GetNormalized(); }

    // t of bCRay::Intersects(plane), or -1.0 on a miss.
    TSF32 GetIntersectionDistance(bCRay const & a_Ray) const;
    // The box's plane test (strict).
    TSBool Intersects(bCBox const & a_Box) const;

public:
    // Modifiers; none renormalises.
    void    Invert(); // (-n, -D): the same plane, its sides swapped
    void    Negate(); // the same as Invert
    bCPlane GetInverted() const;
    bCPlane GetNegated() const;
    void    GetInverted(bCPlane & a_Out) const { a_Out = GetInverted(); }
    void    GetNegated(bCPlane & a_Out) const { a_Out = GetNegated(); }
    bCPlane operator-() const { return GetInverted(); }

    // The plane of the space scaled by s about the origin (unit normal).
    void      Scale(TSF32 a_fFactor);
    bCPlane   GetScaled(TSF32 a_fFactor) const;
    void      GetScaled(bCPlane & a_Out, TSF32 a_fFactor) const { a_Out = GetScaled(a_fFactor); }
    bCPlane & operator*=(TSF32 a_fFactor);
    bCPlane   operator*(TSF32 a_fFactor) const { return GetScaled(a_fFactor); }
    void      InvScale(TSF32 a_fFactor);
    bCPlane   GetInvScaled(TSF32 a_fFactor) const;
    void      GetInvScaled(bCPlane & a_Out, TSF32 a_fFactor) const { a_Out = GetInvScaled(a_fFactor); }
    bCPlane & operator/=(TSF32 a_fFactor);
    bCPlane   operator/(TSF32 a_fFactor) const { return GetInvScaled(a_fFactor); }

    // The plane moved by v.
    void      Translate(bCVector const & a_vecOffset);
    bCPlane   GetTranslated(bCVector const & a_vecOffset) const;
    void      GetTranslated(bCPlane & a_Out, bCVector const & a_vecOffset) const { a_Out = GetTranslated(a_vecOffset); }
    bCPlane & operator+=(bCVector const & a_vecOffset);
    bCPlane   operator+(bCVector const & a_vecOffset) const { return GetTranslated(a_vecOffset); }
    void      InvTranslate(bCVector const & a_vecOffset);
    bCPlane   GetInvTranslated(bCVector const & a_vecOffset) const;
    void      GetInvTranslated(bCPlane & a_Out, bCVector const & a_vecOffset) const
    {
        a_Out = GetInvTranslated(a_vecOffset);
    }
    bCPlane & operator-=(bCVector const & a_vecOffset);
    bCPlane   operator-(bCVector const & a_vecOffset) const { return GetInvTranslated(a_vecOffset); }

    // Rotation about the origin: the normal turns, D stays.
    void    Rotate(bCQuaternion const & a_quatRotation);
    bCPlane GetRotated(bCQuaternion const & a_quatRotation) const;
    void GetRotated(bCPlane & a_Out, bCQuaternion const & a_quatRotation) const { a_Out = GetRotated(a_quatRotation); }
    void InvRotate(bCQuaternion const & a_quatRotation);
    bCPlane GetInvRotated(bCQuaternion const & a_quatRotation) const;
    void    GetInvRotated(bCPlane & a_Out, bCQuaternion const & a_quatRotation) const
    {
        a_Out = GetInvRotated(a_quatRotation);
    }

    // InvTransform multiplies (n, D) by the transpose of the matrix (the 3x3
    // form the normal only). Transform does so with the inverse matrix, which
    // keeps transformed points on the transformed plane; a singular matrix is
    // not reported.
    void    InvTransform(bCMatrix3 const & a_matTransform);
    void    InvTransform(bCMatrix const & a_matTransform);
    bCPlane GetInvTransformed(bCMatrix3 const & a_matTransform) const;
    bCPlane GetInvTransformed(bCMatrix const & a_matTransform) const;
    void    GetInvTransformed(bCPlane & a_Out, bCMatrix3 const & a_matTransform) const;
    void    GetInvTransformed(bCPlane & a_Out, bCMatrix const & a_matTransform) const;
    bCPlane operator/(bCMatrix3 const & a_matTransform) const { return GetInvTransformed(a_matTransform); }
    bCPlane operator/(bCMatrix const & a_matTransform) const { return GetInvTransformed(a_matTransform); }
    void    Transform(bCMatrix3 const & a_matTransform);
    void    Transform(bCMatrix const & a_matTransform);
    bCPlane GetTransformed(bCMatrix3 const & a_matTransform) const;
    bCPlane GetTransformed(bCMatrix const & a_matTransform) const;
    void    GetTransformed(bCPlane & a_Out, bCMatrix3 const & a_matTransform) const;
    void    GetTransformed(bCPlane & a_Out, bCMatrix const & a_matTransform) const;
    bCPlane operator*(bCMatrix3 const & a_matTransform) const { return GetTransformed(a_matTransform); }
    bCPlane operator*(bCMatrix const & a_matTransform) const { return GetTransformed(a_matTransform); }

public:
    // Stream form: 16 bytes, normal x, y, z then the distance as
    // little-endian IEEE singles, no tag or version. A short read leaves the
    // plane unchanged and marks the stream failed.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

public:
    // Kept for callers that name it; nothing writes it.
    static TSF32 m_fDummy;

private:
    bCVector m_vecNormal;
    TSF32    m_fDistance;
};

#endif
