#ifndef TS_FRUSTUM_H_INCLUDED
#define TS_FRUSTUM_H_INCLUDED

#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_vector.h"

class bCIStream;
class bCOStream;
class bCMatrix;
class bCMatrix3;
class bCQuaternion;
class bCBox;
class bCSphere;
class bCTriangle;
class bCUnitedRay;
class bCRay;
class bCLine;
class bCStretch;

// A convex volume of six planes, the camera's view volume and the general
// culling primitive. Every normal points inwards: a point p is inside when
// n·p + d >= 0 for all six planes (0 counts as inside). Built from a
// view-projection matrix the planes are, by the clip coordinates
// (x, y, z, w) = p·M:
//   0: z + w >= 0   1: w - z >= 0   2: x + w >= 0
//   3: w - x >= 0   4: y + w >= 0   5: w - y >= 0
// Planes are not normalised unless Normalize is called; tests comparing a
// plane value with a radius give true distances only for normalised planes.
// Plane and corner indices are not checked. The default constructor leaves
// the planes unset.
//
// Cull(X) returns true when X survives culling, that is when it is at least
// partly inside. A NaN coordinate makes every test false.
class BEDROCK_EXPORT bCFrustum
{
public:
    bCFrustum()                              = default;
    bCFrustum(bCFrustum const &)             = default;
    bCFrustum & operator=(bCFrustum const &) = default;
    ~bCFrustum()                             = default;
    explicit bCFrustum(bCBox const & a_Box) { SetFrustum(a_Box); }

public:
    void SetFrustum(bCFrustum const & a_Source) { *this = a_Source; }
    void CopyFrom(bCFrustum const & a_Source) { *this = a_Source; }
    void CopyTo(bCFrustum & a_Target) const { a_Target = *this; }
    // The six planes from the columns Ci of a view-projection matrix:
    // 0 = C2 + C3, 1 = C3 - C2, 2 = C0 + C3, 3 = C3 - C0, 4 = C1 + C3,
    // 5 = C3 - C1 (normal from the first three numbers, distance from the
    // fourth). Nothing is normalised.
    void SetFrustum(bCMatrix const & a_matViewProjection);
    // The faces of the box, normals inwards: 0 z >= Min.z, 1 z <= Max.z,
    // 2 x >= Min.x, 3 x <= Max.x, 4 y >= Min.y, 5 y <= Max.y.
    void SetFrustum(bCBox const & a_Box);
    // The cube -1 <= x, y, z <= 1 with the X planes first (planes 0 and 1
    // face -x and +x, 2 and 3 -y and +y, 4 and 5 -z and +z): not the plane
    // roles of SetFrustum.
    void Clear();

    bCPlane &       AccessClippingPlane(TSI32 a_iIndex) { return m_arrPlanes[a_iIndex]; }
    bCPlane const & GetClippingPlane(TSI32 a_iIndex) const { return m_arrPlanes[a_iIndex]; }
    void            GetClippingPlane(TSI32 a_iIndex, bCPlane & a_Out) const { a_Out = m_arrPlanes[a_iIndex]; }
    void            SetClippingPlane(TSI32 a_iIndex, bCPlane const & a_Plane) { m_arrPlanes[a_iIndex] = a_Plane; }

    // Corner i (0..7), the point on three planes: plane 1 if bit 0 is set
    // else 0, plane 2 if bit 1 is set else 3, plane 4 if bit 2 is set else 5.
    // Three planes without a common point give (-d_a, -d_b, -d_c) unchanged.
    void     GetVertex(TSI32 a_iIndex, bCVector & a_vecOut) const;
    bCVector GetVertex(TSI32 a_iIndex) const;

    // The largest -(n·p + d) over the six planes: negative inside, positive
    // outside (a distance for normalised planes).
    TSF32 GetDistance(bCVector const & a_vecPoint) const;

public:
    TSBool Cull(bCVector const & a_vecPoint) const;
    TSBool Intersects(bCVector const & a_vecPoint) const;
    TSBool Contains(bCVector const & a_vecPoint) const;
    // Three points (a triangle's corners): false when all three lie below
    // one plane.
    TSBool Cull(bCVector const * a_pCorners) const;
    TSBool Intersects(bCVector const * a_pCorners) const;
    TSBool Cull(bCTriangle const & a_Triangle) const;
    TSBool Intersects(bCTriangle const & a_Triangle) const;
    TSBool Contains(bCVector const * a_pCorners) const;
    TSBool Contains(bCTriangle const & a_Triangle) const;
    // False when the centre lies below -radius for some plane.
    TSBool Cull(bCSphere const & a_Sphere) const;
    TSBool Intersects(bCSphere const & a_Sphere) const;
    // The centre lies at least the radius inside every plane; never the
    // invalid sphere.
    TSBool Contains(bCSphere const & a_Sphere) const;
    // Conservative: false only when the box lies entirely below one plane,
    // so a box near a corner of the frustum may pass although it is outside.
    // An invalid (empty) box never survives.
    TSBool Cull(bCBox const & a_Box) const;
    TSBool Intersects(bCBox const & a_Box) const;
    TSBool Contains(bCBox const & a_Box) const; // all eight corners inside
    // False when all eight corners of the other frustum lie below one plane.
    TSBool Cull(bCFrustum const & a_Other) const;
    TSBool Intersects(bCFrustum const & a_Other) const;
    TSBool Contains(bCFrustum const & a_Other) const;
    // The plane cuts this frustum: of the eight corners, some lie below it
    // and some on or above it.
    TSBool Cull(bCPlane const & a_Plane) const;
    TSBool Intersects(bCPlane const & a_Plane) const;

    // Straight lines through bCUnitedRay::Intersects(bCFrustum const &):
    // t is the start of the parameter interval clipped by the six planes.
    TSBool Intersects(bCUnitedRay const & a_Ray, TSF32 & a_fT) const;
    TSBool Intersects(bCRay const & a_Ray, TSF32 & a_fT) const;
    TSBool Intersects(bCLine const & a_Line, TSF32 & a_fT) const;
    TSBool Intersects(bCStretch const & a_Stretch, TSF32 & a_fT) const;
    TSBool Cull(bCUnitedRay const & a_Ray) const;
    TSBool Cull(bCRay const & a_Ray) const;
    TSBool Cull(bCLine const & a_Line) const;
    TSBool Cull(bCStretch const & a_Stretch) const;
    // Only a segment (extension flags 0) can be contained.
    TSBool Contains(bCUnitedRay const & a_Ray) const;
    TSBool Contains(bCStretch const & a_Stretch) const;

public:
    // Modifiers: the bCPlane operation of the same name on all six planes.
    // The Get forms and operators work on a copy.
    void      Invert();
    void      GetInverted(bCFrustum & a_Out) const;
    bCFrustum GetInverted() const;
    bCFrustum operator-() const { return GetInverted(); }
    void      Negate();
    void      GetNegated(bCFrustum & a_Out) const;
    bCFrustum GetNegated() const;

    void        Scale(TSF32 a_fFactor);
    void        GetScaled(bCFrustum & a_Out, TSF32 a_fFactor) const;
    bCFrustum   GetScaled(TSF32 a_fFactor) const;
    bCFrustum & operator*=(TSF32 a_fFactor);
    bCFrustum   operator*(TSF32 a_fFactor) const { return GetScaled(a_fFactor); }
    // Scale by the single-precision reciprocal.
    void        InvScale(TSF32 a_fFactor);
    void        GetInvScaled(bCFrustum & a_Out, TSF32 a_fFactor) const;
    bCFrustum   GetInvScaled(TSF32 a_fFactor) const;
    bCFrustum & operator/=(TSF32 a_fFactor);
    bCFrustum   operator/(TSF32 a_fFactor) const { return GetInvScaled(a_fFactor); }

    void        Translate(bCVector const & a_vecOffset);
    void        GetTranslated(bCFrustum & a_Out, bCVector const & a_vecOffset) const;
    bCFrustum   GetTranslated(bCVector const & a_vecOffset) const;
    bCFrustum & operator+=(bCVector const & a_vecOffset);
    bCFrustum   operator+(bCVector const & a_vecOffset) const { return GetTranslated(a_vecOffset); }
    void        InvTranslate(bCVector const & a_vecOffset);
    void        GetInvTranslated(bCFrustum & a_Out, bCVector const & a_vecOffset) const;
    bCFrustum   GetInvTranslated(bCVector const & a_vecOffset) const;
    bCFrustum & operator-=(bCVector const & a_vecOffset);
    bCFrustum   operator-(bCVector const & a_vecOffset) const { return GetInvTranslated(a_vecOffset); }

    void      Rotate(bCQuaternion const & a_quatRotation);
    void      GetRotated(bCFrustum & a_Out, bCQuaternion const & a_quatRotation) const;
    bCFrustum GetRotated(bCQuaternion const & a_quatRotation) const;
    void      InvRotate(bCQuaternion const & a_quatRotation);
    void      GetInvRotated(bCFrustum & a_Out, bCQuaternion const & a_quatRotation) const;
    bCFrustum GetInvRotated(bCQuaternion const & a_quatRotation) const;

    // InvTransform applies bCPlane::GetInvTransformed with the matrix;
    // Transform does so with the inverse matrix, which carries the planes
    // along with the matrix. A singular matrix is not reported.
    void      InvTransform(bCMatrix3 const & a_matTransform);
    void      InvTransform(bCMatrix const & a_matTransform);
    void      GetInvTransformed(bCFrustum & a_Out, bCMatrix3 const & a_matTransform) const;
    void      GetInvTransformed(bCFrustum & a_Out, bCMatrix const & a_matTransform) const;
    bCFrustum GetInvTransformed(bCMatrix3 const & a_matTransform) const;
    bCFrustum GetInvTransformed(bCMatrix const & a_matTransform) const;
    bCFrustum operator/(bCMatrix3 const & a_matTransform) const { return GetInvTransformed(a_matTransform); }
    bCFrustum operator/(bCMatrix const & a_matTransform) const { return GetInvTransformed(a_matTransform); }
    void      Transform(bCMatrix3 const & a_matTransform);
    void      Transform(bCMatrix const & a_matTransform);
    void      GetTransformed(bCFrustum & a_Out, bCMatrix3 const & a_matTransform) const;
    void      GetTransformed(bCFrustum & a_Out, bCMatrix const & a_matTransform) const;
    bCFrustum GetTransformed(bCMatrix3 const & a_matTransform) const;
    bCFrustum GetTransformed(bCMatrix const & a_matTransform) const;
    bCFrustum operator*(bCMatrix3 const & a_matTransform) const { return GetTransformed(a_matTransform); }
    bCFrustum operator*(bCMatrix const & a_matTransform) const { return GetTransformed(a_matTransform); }

    // Every plane with a normal longer than 0 gets normal and distance
    // multiplied by the single-precision 1/length; zero normals stay.
    void      Normalize();
    bCFrustum GetNormalized() const;

public:
    // Stream form: 96 bytes, the planes in the order 5, 4, 3, 2, 1, 0, each as
    // normal x, y, z and distance in little-endian IEEE singles. Reading uses
    // the same order. A short read leaves the frustum unchanged and marks the
    // stream failed.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

public:
    // Kept for callers that name it; the Cull forms discard their distances
    // into locals, so nothing writes it.
    static TSF32 m_fDummy;

private:
    bCPlane m_arrPlanes[6];
};

#endif
