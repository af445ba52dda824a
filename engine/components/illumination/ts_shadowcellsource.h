#ifndef TS_SHADOWCELLSOURCE_H_INCLUDED
#define TS_SHADOWCELLSOURCE_H_INCLUDED

// eIShadowCellSource: a light that offers packed shadow cells (one per
// cube face it sees) to the illumination admin: the point lights. The
// point-light render context finds the interface of its owner through the
// kinds registered here (the registry's kind test on the owner, then the
// kind's own cast), so the context needs no light class of its own.
//
// The level the context asks for is trunc((d − r) / r) + the source's
// level offset (2 for dynamic, 1 for static point lights), d the distance
// from the camera, r the range; a level of 6 or more asks for nothing.

#include "bedrock/math/ts_vector.h"
#include "engine_export.h"

class bCFrustum;
class bCPropertyObjectTypeBase;
class eCEntityPropertySet;

class ENGINE_EXPORT eIShadowCellSource
{
public:
    typedef eIShadowCellSource * (*eFCast)(eCEntityPropertySet & a_Owner);

    static constexpr TSI32 ms_iMaxLevel = 6;

    // Up to eight kinds; a kind registered twice keeps its first cast.
    static void                 RegisterKind(bCPropertyObjectTypeBase const & a_Type, eFCast a_pfnCast);
    static eIShadowCellSource * Find(eCEntityPropertySet * a_pOwner);
    // The level wanted at a distance; 255 for a range that is not positive.
    static TSU8 GetLevelFor(TSF32 a_fDistance, TSF32 a_fRange, TSU8 a_u8Offset);

public:
    virtual ~eIShadowCellSource() = default;

    // Offers the faces inside the frustum; true when one was accepted.
    virtual TSBool   AddShadowCells(TSU8 a_u8Level, bCFrustum const & a_Frustum) = 0;
    virtual bCVector GetShadowCellPosition() const                               = 0;
    virtual TSF32    GetShadowCellRange() const                                  = 0;
    virtual TSU8     GetShadowCellLevelOffset() const                            = 0;
};

#endif
