#ifndef TS_WATERZONE_PS_H_INCLUDED
#define TS_WATERZONE_PS_H_INCLUDED

// gCWaterZone_PS: the component of a body of water (type 91). Only what the
// navigation admin's water test and the character movement ask of it is
// here so far: whether characters in it wade (true for a new zone), how
// deep below the surface a point still touches it (200 cm), and the
// per-surface queries of the test, each taking the surface's index first.
// The surfaces themselves (their polygons, centres and rectangles), the
// zone's properties, its stored form, its contact script and its emitter
// come with the water zones' own work, which completes the class in place;
// until then a zone has no surface, every index is out of range and the
// queries give the neutral answers (false, depth 0).

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

class bCVector;

class GAME_EXPORT gCWaterZone_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCWaterZone_PS, eCEntityPropertySet, eEPropertySetType_WaterZone)

public:
    static constexpr TSF32 ms_fDefaultDepthRange = 200.0f; // cm

public:
    gCWaterZone_PS();
    ~gCWaterZone_PS() override;

public:
    TSBool GetUseWadeMovement() const { return m_bUseWadeMovement; }
    void   SetUseWadeMovement(TSBool a_bWade) { m_bUseWadeMovement = a_bWade; }
    TSF32  GetDepthRange() const { return m_fDepthRange; }
    void   SetDepthRange(TSF32 a_fRange) { m_fDepthRange = a_fRange; }

    // The number of water surfaces (none yet).
    virtual TSI32 GetSubZoneCount() const;
    // The point's horizontal distance from the surface's centre is within
    // its radius; height is ignored.
    virtual TSBool Test3DPointInWaterRadius(TSI32 a_iSubZone, bCVector const & a_vecPoint) const;
    // The point lies within the surface's horizontal rectangle, bounds
    // included.
    virtual TSBool Test3DPointInWaterAABBox(TSI32 a_iSubZone, bCVector const & a_vecPoint) const;
    // The point lies over the surface's polygon.
    virtual TSBool Test3DPointInCoveringZone(TSI32 a_iSubZone, bCVector const & a_vecPoint) const;
    // The point's height over the surface: negative below it.
    virtual TSF32 GetUnderWaterDepth(TSI32 a_iSubZone, bCVector const & a_vecPoint) const;

private:
    TSBool m_bUseWadeMovement = TSTrue;
    TSF32  m_fDepthRange      = ms_fDefaultDepthRange;
};

#endif
