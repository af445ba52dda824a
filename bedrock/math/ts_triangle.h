#ifndef TS_TRIANGLE_H_INCLUDED
#define TS_TRIANGLE_H_INCLUDED

#include "bedrock/math/ts_vector.h"

class bCIStream;
class bCOStream;
class bCMatrix;
class bCMatrix3;
class bCBox;
class bCSphere;
class bCPlane;
class bCFrustum;
class bCUnitedRay;
class bCRay;
class bCLine;
class bCStretch;

// The triangle A, B, C; the corners lie consecutively, so a triangle passes
// as three consecutive bCVectors and the other way round. Its normal points
// along (C - A) x (B - A), the opposite of bCPlane(A, B, C). The default
// constructor leaves the corners unset.
class BEDROCK_EXPORT bCTriangle
{
public:
    // The faces a line test accepts, named after the triangle's own normal:
    // Front takes lines whose direction points against the normal.
    enum bESides : TSI32
    {
        bESides_Front = 1,
        bESides_Back  = 2,
        bESides_Both  = 3
    };

public:
    bCTriangle() = default;
    bCTriangle(bCVector const & a_vecA, bCVector const & a_vecB, bCVector const & a_vecC)
        : m_arrCorners{a_vecA, a_vecB, a_vecC}
    {
    }
    explicit bCTriangle(bCVector const * const a_pCorners) : m_arrCorners{a_pCorners[0], a_pCorners[1], a_pCorners[2]}
    {
    }
    bCTriangle(bCTriangle const &)             = default;
    bCTriangle & operator=(bCTriangle const &) = default;
    ~bCTriangle()                              = default;

public:
    // Corner index 0, 1, 2 is A, B, C; it is not checked.
    bCVector &       AccessA() { return m_arrCorners[0]; }
    bCVector &       AccessB() { return m_arrCorners[1]; }
    bCVector &       AccessC() { return m_arrCorners[2]; }
    bCVector &       AccessVector(TSI32 a_iIndex) { return m_arrCorners[a_iIndex]; }
    bCVector &       operator[](TSI32 a_iIndex) { return m_arrCorners[a_iIndex]; }
    bCVector *       AccessVectors() { return m_arrCorners; }
    bCVector const & GetA() const { return m_arrCorners[0]; }
    bCVector const & GetB() const { return m_arrCorners[1]; }
    bCVector const & GetC() const { return m_arrCorners[2]; }
    bCVector const & GetVector(TSI32 a_iIndex) const { return m_arrCorners[a_iIndex]; }
    bCVector const & operator[](TSI32 a_iIndex) const { return m_arrCorners[a_iIndex]; }
    bCVector const * GetVectors() const { return m_arrCorners; }
    void             GetA(bCVector & a_vecOut) const { a_vecOut = m_arrCorners[0]; }
    void             GetB(bCVector & a_vecOut) const { a_vecOut = m_arrCorners[1]; }
    void             GetC(bCVector & a_vecOut) const { a_vecOut = m_arrCorners[2]; }
    void             GetVector(TSI32 a_iIndex, bCVector & a_vecOut) const { a_vecOut = m_arrCorners[a_iIndex]; }
    void             SetA(bCVector const & a_vecA) { m_arrCorners[0] = a_vecA; }
    void             SetB(bCVector const & a_vecB) { m_arrCorners[1] = a_vecB; }
    void             SetC(bCVector const & a_vecC) { m_arrCorners[2] = a_vecC; }
    void             SetTriangle(bCVector const & a_vecA, bCVector const & a_vecB, bCVector const & a_vecC);
    void             SetTriangle(bCVector const * const a_pCorners);
    void             SetTriangle(bCTriangle const & a_Source) { *this = a_Source; }
    void             CopyFrom(bCTriangle const & a_Source) { *this = a_Source; }
    void             CopyTo(bCTriangle & a_Target) const { a_Target = *this; }
    void             Clear();

    // |(C - A) x (B - A)|^2 < 0.00001: twice the area below about 0.00316.
    // A NaN corner also counts as degenerate.
    TSBool IsDegenerated() const;
    // (A + B + C) * 0.33333334.
    void     GetCenter(bCVector & a_vecOut) const;
    bCVector GetCenter() const;
    // (C - A) x (B - A) normalised; a degenerate triangle gets (1, 0, 0).
    bCVector CalcNormal() const;
    void     CalcNormal(bCVector & a_vecOut) const { a_vecOut = CalcNormal(); }

public:
    void       Translate(bCVector const & a_vecOffset);
    bCTriangle GetTranslated(bCVector const & a_vecOffset) const;
    void GetTranslated(bCTriangle & a_Out, bCVector const & a_vecOffset) const { a_Out = GetTranslated(a_vecOffset); }
    void InvTranslate(bCVector const & a_vecOffset);
    bCTriangle GetInvTranslated(bCVector const & a_vecOffset) const;
    void       GetInvTranslated(bCTriangle & a_Out, bCVector const & a_vecOffset) const
    {
        a_Out = GetInvTranslated(a_vecOffset);
    }

    // Corners as points; the Inv forms use the inverse (the affine inverse
    // for 4x4 matrices). A singular matrix is not reported.
    void       Transform(bCMatrix3 const & a_matTransform);
    void       Transform(bCMatrix const & a_matTransform);
    bCTriangle GetTransformed(bCMatrix3 const & a_matTransform) const;
    bCTriangle GetTransformed(bCMatrix const & a_matTransform) const;
    void       GetTransformed(bCTriangle & a_Out, bCMatrix3 const & a_matTransform) const;
    void       GetTransformed(bCTriangle & a_Out, bCMatrix const & a_matTransform) const;
    bCTriangle operator*(bCMatrix3 const & a_matTransform) const { return GetTransformed(a_matTransform); }
    bCTriangle operator*(bCMatrix const & a_matTransform) const { return GetTransformed(a_matTransform); }
    void       InvTransform(bCMatrix3 const & a_matTransform);
    void       InvTransform(bCMatrix const & a_matTransform);
    bCTriangle GetInvTransformed(bCMatrix3 const & a_matTransform) const;
    bCTriangle GetInvTransformed(bCMatrix const & a_matTransform) const;
    void       GetInvTransformed(bCTriangle & a_Out, bCMatrix3 const & a_matTransform) const;
    void       GetInvTransformed(bCTriangle & a_Out, bCMatrix const & a_matTransform) const;
    bCTriangle operator/(bCMatrix3 const & a_matTransform) const { return GetInvTransformed(a_matTransform); }
    bCTriangle operator/(bCMatrix const & a_matTransform) const { return GetInvTransformed(a_matTransform); }

public:
    // NOT a true triangle-triangle test: this triangle's bounding box against
    // the other triangle on the three coordinate axes only, so it is true
    // whenever the two triangles' bounding boxes touch or overlap. Meant for
    // coarse culling.
    TSBool Intersects(bCTriangle const & a_Other) const;
    TSBool Intersects(bCVector const * const a_pOther) const;
    TSBool Cull(bCTriangle const & a_Other) const;      // the same bounding-box test
    TSBool Cull(bCVector const * const a_pOther) const; // the same bounding-box test

    // The corners are not all on one side: false when all n·p + D are below
    // 0 or all are 0 or above (touching from the positive side misses,
    // touching from the negative side hits). NaN corners give false.
    TSBool Intersects(bCPlane const & a_Plane) const;
    TSBool Cull(bCPlane const & a_Plane) const;
    TSBool Intersects(bCSphere const & a_Sphere) const; // the sphere's triangle test
    TSBool Cull(bCSphere const & a_Sphere) const;
    TSBool Intersects(bCBox const & a_Box) const; // the box's triangle test
    TSBool Cull(bCBox const & a_Box) const;
    TSBool Intersects(bCFrustum const & a_Frustum) const;
    TSBool Cull(bCFrustum const & a_Frustum) const;

    // Straight lines through the united ray's triangle test; both sides where
    // none are given. A triangle without area (the test's determinant within
    // +-2^-23) or with a NaN corner is never hit.
    TSBool Intersects(bCUnitedRay const & a_Ray, TSF32 & a_fT) const;
    TSBool Intersects(bCUnitedRay const & a_Ray, bESides a_eSides, TSF32 & a_fT) const;
    TSBool Intersects(bCRay const & a_Ray, TSF32 & a_fT) const;
    TSBool Intersects(bCRay const & a_Ray, bESides a_eSides, TSF32 & a_fT) const;
    TSBool Intersects(bCLine const & a_Line, TSF32 & a_fT) const;
    TSBool Intersects(bCLine const & a_Line, bESides a_eSides, TSF32 & a_fT) const;
    TSBool Intersects(bCStretch const & a_Stretch, TSF32 & a_fT) const;
    TSBool Intersects(bCStretch const & a_Stretch, bESides a_eSides, TSF32 & a_fT) const;
    TSBool Cull(bCUnitedRay const & a_Ray) const;
    TSBool Cull(bCRay const & a_Ray) const;
    TSBool Cull(bCLine const & a_Line) const;
    TSBool Cull(bCStretch const & a_Stretch) const;
    // t of the matching Intersects (both sides), or -1.0 on a miss.
    TSF32 GetIntersectionDistance(bCStretch const & a_Stretch) const;
    TSF32 GetIntersectionDistance(bCRay const & a_Ray) const;
    TSF32 GetIntersectionDistance(bCLine const & a_Line) const;

    // A triangle never reports a separating axis: always false.
    TSBool Separates(bCVector const * a_pPoints, TSI32 a_iCount, bCVector const & a_vecAxis) const;

public:
    // Stream form: 36 bytes, A, B, C x, y, z as little-endian IEEE singles,
    // no tag or version. A short read leaves the triangle unchanged and marks
    // the stream failed.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

public:
    // Kept for callers that name it; nothing writes it.
    static TSF32 m_fDummy;

private:
    bCVector m_arrCorners[3];
};

#endif
