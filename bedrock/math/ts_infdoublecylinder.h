#ifndef TS_INFDOUBLECYLINDER_H_INCLUDED
#define TS_INFDOUBLECYLINDER_H_INCLUDED

#include "bedrock/math/ts_infcylinder.h"

// The vertical shape of infinite height spanned by two vertical cylinders A
// and B: in the ground plane (X and Z) the two circles and the band between
// them, whose half-width grows linearly from rA at A to rB at B. Navigation
// uses it as the outline of elongated obstacles. As for bCInfCylinder every
// test works on X and Z alone.
//
// Each half (radius, position) has the layout of a bCInfCylinder. Invalid
// when either radius is g_fNegInfinity. The default constructor leaves the
// fields unset.
class BEDROCK_EXPORT bCInfDoubleCylinder
{
public:
    bCInfDoubleCylinder() = default;
    bCInfDoubleCylinder(bCVector const & a_vecPositionA, TSF32 a_fRadiusA, bCVector const & a_vecPositionB,
                        TSF32 a_fRadiusB)
        : m_CylinderA(a_vecPositionA, a_fRadiusA), m_CylinderB(a_vecPositionB, a_fRadiusB)
    {
    }
    bCInfDoubleCylinder(bCInfDoubleCylinder const &)             = default;
    bCInfDoubleCylinder & operator=(bCInfDoubleCylinder const &) = default;
    ~bCInfDoubleCylinder()                                       = default;

public:
    void SetInfDoubleCylinder(bCVector const & a_vecPositionA, TSF32 a_fRadiusA, bCVector const & a_vecPositionB,
                              TSF32 a_fRadiusB)
    {
        m_CylinderA.SetInfCylinder(a_vecPositionA, a_fRadiusA);
        m_CylinderB.SetInfCylinder(a_vecPositionB, a_fRadiusB);
    }
    void SetInfDoubleCylinder(bCInfDoubleCylinder const & a_Source) { *this = a_Source; }

    TSF32            GetRadiusA() const { return m_CylinderA.GetRadius(); }
    TSF32            GetRadiusB() const { return m_CylinderB.GetRadius(); }
    void             GetRadiusA(TSF32 & a_fOut) const { a_fOut = GetRadiusA(); }
    void             GetRadiusB(TSF32 & a_fOut) const { a_fOut = GetRadiusB(); }
    TSF32 &          AccessRadiusA() { return m_CylinderA.AccessRadius(); }
    TSF32 &          AccessRadiusB() { return m_CylinderB.AccessRadius(); }
    void             SetRadiusA(TSF32 a_fRadius) { m_CylinderA.SetRadius(a_fRadius); }
    void             SetRadiusB(TSF32 a_fRadius) { m_CylinderB.SetRadius(a_fRadius); }
    bCVector const & GetPositionA() const { return m_CylinderA.GetPosition(); }
    bCVector const & GetPositionB() const { return m_CylinderB.GetPosition(); }
    void             GetPositionA(bCVector & a_vecOut) const { a_vecOut = GetPositionA(); }
    void             GetPositionB(bCVector & a_vecOut) const { a_vecOut = GetPositionB(); }
    bCVector &       AccessPositionA() { return m_CylinderA.AccessPosition(); }
    bCVector &       AccessPositionB() { return m_CylinderB.AccessPosition(); }
    void             SetPositionA(bCVector const & a_vecPosition) { m_CylinderA.SetPosition(a_vecPosition); }
    void             SetPositionB(bCVector const & a_vecPosition) { m_CylinderB.SetPosition(a_vecPosition); }
    // The halves as single cylinders.
    bCInfCylinder const & GetCylinderA() const { return m_CylinderA; }
    bCInfCylinder const & GetCylinderB() const { return m_CylinderB; }

    void   Invalidate();
    TSBool IsValid() const;
    // Exact: rA, A.x, A.z, rB, B.x, B.z; Y is not compared.
    TSBool IsEqual(bCInfDoubleCylinder const & a_Other) const;
    TSBool operator==(bCInfDoubleCylinder const & a_Other) const { return IsEqual(a_Other); }
    TSBool operator!=(bCInfDoubleCylinder const & a_Other) const { return !IsEqual(a_Other); }

public:
    // Each applies to both halves as bCInfCylinder does.
    void                Widen(TSF32 a_fAmount);
    bCInfDoubleCylinder GetWidened(TSF32 a_fAmount) const;
    void                Shrink(TSF32 a_fAmount);
    bCInfDoubleCylinder GetShrunk(TSF32 a_fAmount) const;

    void                  Scale(TSF32 a_fFactor);
    bCInfDoubleCylinder   GetScaled(TSF32 a_fFactor) const;
    bCInfDoubleCylinder & operator*=(TSF32 a_fFactor);
    bCInfDoubleCylinder   operator*(TSF32 a_fFactor) const { return GetScaled(a_fFactor); }
    void                  InvScale(TSF32 a_fFactor);
    bCInfDoubleCylinder   GetInvScaled(TSF32 a_fFactor) const;
    bCInfDoubleCylinder & operator/=(TSF32 a_fFactor);
    bCInfDoubleCylinder   operator/(TSF32 a_fFactor) const { return GetInvScaled(a_fFactor); }

    void                  Translate(TSF32 a_fOffset);
    void                  Translate(bCVector const & a_vecOffset);
    bCInfDoubleCylinder   GetTranslated(TSF32 a_fOffset) const;
    bCInfDoubleCylinder   GetTranslated(bCVector const & a_vecOffset) const;
    bCInfDoubleCylinder & operator+=(bCVector const & a_vecOffset);
    bCInfDoubleCylinder   operator+(bCVector const & a_vecOffset) const { return GetTranslated(a_vecOffset); }
    void                  InvTranslate(TSF32 a_fOffset);
    void                  InvTranslate(bCVector const & a_vecOffset);
    bCInfDoubleCylinder   GetInvTranslated(TSF32 a_fOffset) const;
    bCInfDoubleCylinder   GetInvTranslated(bCVector const & a_vecOffset) const;
    bCInfDoubleCylinder & operator-=(bCVector const & a_vecOffset);
    bCInfDoubleCylinder   operator-(bCVector const & a_vecOffset) const { return GetInvTranslated(a_vecOffset); }

    void                  Transform(bCMatrix3 const & a_matTransform);
    void                  Transform(bCMatrix const & a_matTransform);
    bCInfDoubleCylinder   GetTransformed(bCMatrix3 const & a_matTransform) const;
    bCInfDoubleCylinder   GetTransformed(bCMatrix const & a_matTransform) const;
    bCInfDoubleCylinder & operator*=(bCMatrix3 const & a_matTransform);
    bCInfDoubleCylinder & operator*=(bCMatrix const & a_matTransform);
    bCInfDoubleCylinder   operator*(bCMatrix3 const & a_matTransform) const { return GetTransformed(a_matTransform); }
    bCInfDoubleCylinder   operator*(bCMatrix const & a_matTransform) const { return GetTransformed(a_matTransform); }

    // Circle A with circle A, B with B. Merging into an invalid shape copies
    // the other; an invalid one changes nothing.
    void                  Merge(bCInfDoubleCylinder const & a_Other);
    void                  Merge(bCVector const & a_vecPoint);
    bCInfDoubleCylinder   GetMerged(bCInfDoubleCylinder const & a_Other) const;
    bCInfDoubleCylinder   GetMerged(bCVector const & a_vecPoint) const;
    bCInfDoubleCylinder & operator|=(bCInfDoubleCylinder const & a_Other);
    bCInfDoubleCylinder & operator|=(bCVector const & a_vecPoint);
    // Circle A with circle A, B with B; when either pair is apart, both radii
    // become invalid.
    void                  Intersect(bCInfDoubleCylinder const & a_Other);
    bCInfDoubleCylinder   GetIntersected(bCInfDoubleCylinder const & a_Other) const;
    bCInfDoubleCylinder & operator&=(bCInfDoubleCylinder const & a_Other);

public:
    // The point test. a_pWhere (when given) tells where the point was found:
    // 0 in circle A, 1 in circle B, the spine parameter t in the band, −1
    // outside. Circle A is tried first, then B, then the band; with shrink
    // the radii and half-widths are taken 0.93 times.
    TSBool Cull(bCVector const & a_vecPoint, TSBool a_bShrink, TSF32 * a_pWhere) const;
    TSBool Contains(bCVector const & a_vecPoint) const;
    TSBool Intersects(bCVector const & a_vecPoint) const;
    TSBool Contains(bCVector const * const a_pTriangle) const;
    TSBool Contains(bCTriangle const & a_Triangle) const;
    TSBool Contains(bCStretch const & a_Stretch) const;
    TSBool Contains(bCUnitedRay const & a_Ray) const; // segments only
    TSBool Contains(bCBox const & a_Box) const;
    TSBool Contains(bCFrustum const & a_Frustum) const; // its eight corners

    TSBool Intersects(bCPlane const & a_Plane) const;
    TSBool Cull(bCPlane const & a_Plane) const;
    TSBool Intersects(bCInfCylinder const & a_Cylinder) const;
    TSBool Intersects(bCInfDoubleCylinder const & a_Other) const;

    // The sphere's ground circle, or the other shape, overlaps this one (the
    // band taking part).
    TSBool Cull(bCSphere const & a_Sphere) const;
    TSBool Cull(bCInfCylinder const & a_Cylinder) const;
    TSBool Cull(bCInfDoubleCylinder const & a_Other) const;
    // A conservative containment: the circle (each circle of the other
    // shape) lies in circle A or circle B of this one; the band is not used.
    TSBool Contains(bCInfCylinder const & a_Cylinder) const;
    TSBool Contains(bCInfDoubleCylinder const & a_Other) const;

    // The walk test. Where the walk crosses the spine between the circles,
    // a_bQuick gives the way to the crossing in a_fDistance; otherwise the
    // bend around the end circle to pass. Without a crossing, the bends
    // around the circles the walk passes within their shrunk radius; of two,
    // the one that turns further from the walk. The last flag is not used.
    TSBool Intersects(bCStretch const & a_Stretch, TSF32 & a_fDistance, bCVector2 & a_vecPoint, TSBool a_bQuick,
                      TSBool a_bUnused) const;
    TSBool Cull(bCStretch const & a_Stretch) const;

    TSBool Separates(bCVector const * a_pPoints, TSI32 a_iCount, bCVector const & a_vecAxis) const;
    TSBool Separates(bCBox const & a_Box, bCVector const & a_vecAxis) const;
    TSBool Cull(bCVector const * const a_pTriangle) const;
    TSBool Cull(bCTriangle const & a_Triangle) const;
    TSBool Intersects(bCVector const * const a_pTriangle) const;
    TSBool Intersects(bCTriangle const & a_Triangle) const;

    // Not offered for this shape: false at once.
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
    // Stream form: 32 bytes, rA, A.x, A.y, A.z, rB, B.x, B.y, B.z as
    // little-endian IEEE singles. A short read leaves the shape unchanged and
    // marks the stream failed.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

public:
    // Scratch outputs for callers that discard them; nothing reads them.
    static TSF32     m_fDummy;
    static bCVector2 m_vecDummy;
    static TSBool    m_bDummy;

private:
    // The circle around the whole shape.
    bCInfCylinder GetBoundingCylinder() const;

    bCInfCylinder m_CylinderA;
    bCInfCylinder m_CylinderB;
};

#endif
