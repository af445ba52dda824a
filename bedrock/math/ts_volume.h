#ifndef TS_VOLUME_H_INCLUDED
#define TS_VOLUME_H_INCLUDED

#include <cstddef>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_vector.h"

class bCMatrix;
class bCPlane;
class bCTriangle;

// The abstract query volume: code that collects what lies in a volume asks it
// about planes, lines, triangles, boxes, frustums, spheres, points and other
// volumes without knowing its shape. Volumes are allocated through the memory
// admin (class-level new and delete), so a Clone is released with delete.
class BEDROCK_EXPORT bCVolume
{
public:
    bCVolume() = default;
    bCVolume(bCVolume const &) {}
    // Copies nothing: the shape belongs to the derived volume.
    bCVolume & operator=(bCVolume const &) { return *this; }
    virtual ~bCVolume();

public:
    virtual bCVector GetCenter() const                    = 0;
    virtual void     GetCenter(bCVector & a_vecOut) const = 0;
    // A new volume of the same shape; the caller owns it.
    virtual bCVolume * Clone() const                                             = 0;
    virtual void       Transform(bCMatrix const & a_matTransform)                = 0;
    virtual void       Translate(bCVector const & a_vecOffset)                   = 0;
    virtual TSBool     Intersects(bCPlane const & a_Plane) const                 = 0;
    virtual TSBool     Intersects(bCUnitedRay const & a_Ray, TSF32 & a_fT) const = 0;
    virtual TSBool     Intersects(bCUnitedRay const & a_Ray) const               = 0;
    virtual TSBool     Intersects(bCTriangle const & a_Triangle) const           = 0;
    virtual TSBool     Intersects(bCBox const & a_Box) const                     = 0;
    virtual TSBool     Intersects(bCFrustum const & a_Frustum) const             = 0;
    virtual TSBool     Intersects(bCSphere const & a_Sphere) const               = 0;
    virtual TSBool     Intersects(bCVector const & a_vecPoint) const             = 0;
    // Double dispatch: the other volume is asked about this volume's shape.
    virtual TSBool Intersects(bCVolume const & a_Other) const = 0;

public:
    // Through bCMemoryAdmin; a failed allocation gives null.
    static void * operator new(std::size_t a_Size) noexcept;
    static void   operator delete(void * a_pBlock) noexcept;
};

// A volume of one shape, T being bCBox, bCSphere or bCFrustum: every
// operation forwards to the shape's member of the same meaning. The centre is
// the box's centre, the sphere's position or the mean of the frustum's eight
// corners.
template <typename T> class BEDROCK_EXPORT bTVolume : public bCVolume
{
public:
    bTVolume() = default;
    explicit bTVolume(T const & a_Shape) : m_Shape(a_Shape) {}
    bTVolume(bTVolume const &)             = default;
    bTVolume & operator=(bTVolume const &) = default;
    ~bTVolume() override                   = default;

public:
    T &       AccessShape() { return m_Shape; }
    T const & GetShape() const { return m_Shape; }
    void      SetShape(T const & a_Shape) { m_Shape = a_Shape; }

public:
    bCVector GetCenter() const override
    {
        bCVector vecResult;
        GetCenter(vecResult);
        return vecResult;
    }
    void       GetCenter(bCVector & a_vecOut) const override;
    bCVolume * Clone() const override { return new bTVolume(*this); }
    void       Transform(bCMatrix const & a_matTransform) override { m_Shape.Transform(a_matTransform); }
    void       Translate(bCVector const & a_vecOffset) override { m_Shape.Translate(a_vecOffset); }
    TSBool     Intersects(bCPlane const & a_Plane) const override { return m_Shape.Intersects(a_Plane); }
    TSBool     Intersects(bCUnitedRay const & a_Ray, TSF32 & a_fT) const override
    {
        return m_Shape.Intersects(a_Ray, a_fT);
    }
    TSBool Intersects(bCUnitedRay const & a_Ray) const override
    {
        TSF32 fDiscarded;
        return m_Shape.Intersects(a_Ray, fDiscarded);
    }
    TSBool Intersects(bCTriangle const & a_Triangle) const override { return m_Shape.Intersects(a_Triangle); }
    TSBool Intersects(bCBox const & a_Box) const override { return m_Shape.Intersects(a_Box); }
    TSBool Intersects(bCFrustum const & a_Frustum) const override { return m_Shape.Intersects(a_Frustum); }
    TSBool Intersects(bCSphere const & a_Sphere) const override { return m_Shape.Intersects(a_Sphere); }
    TSBool Intersects(bCVector const & a_vecPoint) const override { return m_Shape.Intersects(a_vecPoint); }
    TSBool Intersects(bCVolume const & a_Other) const override { return a_Other.Intersects(m_Shape); }

private:
    T m_Shape;
};

template <> BEDROCK_EXPORT void bTVolume<bCBox>::GetCenter(bCVector & a_vecOut) const;
template <> BEDROCK_EXPORT void bTVolume<bCSphere>::GetCenter(bCVector & a_vecOut) const;
template <> BEDROCK_EXPORT void bTVolume<bCFrustum>::GetCenter(bCVector & a_vecOut) const;

// A value class kept for the zone data it may one day carry: four values and
// three lists, with construction, assignment and destruction only. Nothing
// computes a raster yet.
class BEDROCK_EXPORT bCZoneRaster
{
public:
    struct bSCell // a 16-byte record
    {
        TSF32 m_arrValues[4];
    };
    struct bSSpan // a 32-byte record
    {
        TSF32 m_arrValues[8];
    };

public:
    // The point list is not read; the lists start empty.
    explicit bCZoneRaster(bTValArray<bCVector> const & a_arrPoints);
    // The source is not read: the lists start empty.
    bCZoneRaster(bCZoneRaster const & a_Source);
    // Copies the four values and every list element by element.
    bCZoneRaster & operator=(bCZoneRaster const & a_Source);
    // Frees the third, second and first list.
    ~bCZoneRaster();

public:
    TSI32 &                    AccessValue(TSI32 a_iIndex) { return m_arrValues[a_iIndex]; }
    TSI32                      GetValue(TSI32 a_iIndex) const { return m_arrValues[a_iIndex]; }
    bTValArray<bSCell> &       AccessFirstList() { return m_arrFirst; }
    bTValArray<bSCell> &       AccessSecondList() { return m_arrSecond; }
    bTValArray<bSSpan> &       AccessThirdList() { return m_arrThird; }
    bTValArray<bSCell> const & GetFirstList() const { return m_arrFirst; }
    bTValArray<bSCell> const & GetSecondList() const { return m_arrSecond; }
    bTValArray<bSSpan> const & GetThirdList() const { return m_arrThird; }

private:
    // Zero at construction, so that assigning a fresh raster copies defined
    // values.
    TSI32              m_arrValues[4] = {0, 0, 0, 0};
    bTValArray<bSCell> m_arrFirst;
    bTValArray<bSCell> m_arrSecond;
    bTValArray<bSSpan> m_arrThird;
};

#endif
