#ifndef TS_WATERSUBZONE_PS_H_INCLUDED
#define TS_WATERSUBZONE_PS_H_INCLUDED

// gCWaterSubZone_PS: one flat water surface of a water zone, in world
// coordinates: the corner points of its polygon, their centre, the square
// of its radius on the ground plane around the centre, the horizontal
// rectangle of the points and the surface's upward normal. It is a value
// inside the water zone's list, streamed through its own record only:
//
//   u16 201, normal (3 x f32), u8 1, u32 n, n points (3 x f32 each),
//   f32 SquareRadius, centre (3 x f32), f32 MinX, MaxX, MinZ, MaxZ
//
// A record of version 1 or less ends after its version; the sub-zone keeps
// what it had. A point count that the bytes left cannot hold (or above
// 65,536) fails the read, and so does a record cut short; the sub-zone
// keeps what it had, and the refusal is counted for the water zone, whose
// own read then fails (GetRefusedReadCount). The centre radius (the root of SquareRadius) is
// worked out on first use and kept; it is not stored.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_result.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "game_export.h"

class GAME_EXPORT gCWaterSubZone_PS : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(gCWaterSubZone_PS, bCObjectBase)

public:
    static constexpr TSU16 ms_u16RecordVersion = 201;
    static constexpr TSU32 ms_u32MaxPoints     = 65536;

public:
    gCWaterSubZone_PS();
    gCWaterSubZone_PS(gCWaterSubZone_PS const & a_Source);
    gCWaterSubZone_PS & operator=(gCWaterSubZone_PS const & a_Source);
    ~gCWaterSubZone_PS() override;

    // The geometry is equal; the kept centre radius is not compared.
    TSBool operator==(gCWaterSubZone_PS const & a_Other) const;

public:
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
    void   Destroy() override {}

    // How many records this thread has refused so far. The list holding the
    // records reads inside a value frame that lets the reader go on behind
    // it; the water zone compares this count across its list to fail its
    // own read.
    static TSU32 GetRefusedReadCount();
    bEResult     PostInitializeProperties() override;

    // Fills the surface from its corner points: centre, normal, points,
    // square radius and rectangle. An empty list changes nothing and fails
    // (the centre would divide by zero).
    bEResult FillProperties(bTValArray<bCVector> const & a_arrPoints);

    // Ground-plane distance from the centre within the radius (bounds
    // included); height ignored. False for a radius or centre that is not
    // finite (corrupt data).
    TSBool Test3DPointInWaterRadius(bCVector const & a_vecPoint) const;
    // Within MinX..MaxX and MinZ..MaxZ, bounds included; height ignored.
    // False when a bound is not finite (corrupt data).
    TSBool Test3DPointInWaterAABBox(bCVector const & a_vecPoint) const;
    // The winding angle of the polygon around the point on the ground plane
    // exceeds pi. A point on the closing edge (last to first corner) or on
    // the first corner counts as outside, one on any other edge or corner
    // as inside; a surface without points covers every point. A corner
    // that is not finite leaves every point outside.
    TSBool Test3DPointInCoveringZone(bCVector const & a_vecPoint) const;
    // The point's height over the plane through the centre, along the
    // normal when it is near upright (y > 0.95), else along world up.
    TSF32 GetUnderWaterDepth(bCVector const & a_vecPoint) const;
    // The root of SquareRadius, worked out when the kept value is not
    // positive, then kept.
    TSF32 GetCenterRadius() const;

    bCVector const &             GetFaceNormal() const { return m_vecFaceNormal; }
    bCVector &                   AccessFaceNormal() { return m_vecFaceNormal; }
    void                         SetFaceNormal(bCVector const & a_vecNormal);
    bTValArray<bCVector> const & GetCoveringPoint() const { return m_arrCoveringPoint; }
    bTValArray<bCVector> &       AccessCoveringPoint() { return m_arrCoveringPoint; }
    void                         SetCoveringPoint(bTValArray<bCVector> const & a_arrPoints);
    TSF32 const &                GetSquareRadius() const { return m_fSquareRadius; }
    TSF32 &                      AccessSquareRadius() { return m_fSquareRadius; }
    void                         SetSquareRadius(TSF32 const & a_fSquareRadius);
    bCVector const &             GetRadiusOffset() const { return m_vecRadiusOffset; }
    bCVector &                   AccessRadiusOffset() { return m_vecRadiusOffset; }
    void                         SetRadiusOffset(bCVector const & a_vecCentre);
    TSF32 const &                GetMinX() const { return m_fMinX; }
    TSF32 &                      AccessMinX() { return m_fMinX; }
    void                         SetMinX(TSF32 const & a_fValue);
    TSF32 const &                GetMaxX() const { return m_fMaxX; }
    TSF32 &                      AccessMaxX() { return m_fMaxX; }
    void                         SetMaxX(TSF32 const & a_fValue);
    TSF32 const &                GetMinZ() const { return m_fMinZ; }
    TSF32 &                      AccessMinZ() { return m_fMinZ; }
    void                         SetMinZ(TSF32 const & a_fValue);
    TSF32 const &                GetMaxZ() const { return m_fMaxZ; }
    TSF32 &                      AccessMaxZ() { return m_fMaxZ; }
    void                         SetMaxZ(TSF32 const & a_fValue);

protected:
    // Upright normal, zero radius, centre and rectangle; no points; the
    // centre radius not yet worked out.
    void Invalidate();

public:
    bCVector             m_vecFaceNormal = bCVector(0.0f); // bound: (0, 1, 0)
    bTValArray<bCVector> m_arrCoveringPoint;
    TSF32                m_fSquareRadius   = 0.0f;
    bCVector             m_vecRadiusOffset = bCVector(0.0f);
    TSF32                m_fMinX           = 0.0f;
    TSF32                m_fMaxX           = 0.0f;
    TSF32                m_fMinZ           = 0.0f;
    TSF32                m_fMaxZ           = 0.0f;

private:
    mutable TSF32 m_fCenterRadius = -1.0f;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCWaterSubZone_PS)

#endif
