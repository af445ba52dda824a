#ifndef TS_STATICLIGHTPREPROCESSOR_H_INCLUDED
#define TS_STATICLIGHTPREPROCESSOR_H_INCLUDED

// eCStaticLightPreprocessor: the offline baking of the static lights (static
// point and static ambient lights) into the world, entity by entity. It
// reads the entities' mesh components (whether they are lightmapped, their
// levels of detail), which is why it lives with them.
//
// - The instance pass fills the static part of the illumination record of
//   every entity whose illumination component is Static and whose mesh is
//   not lightmapped: the two lights of the highest score
//   (3 r + 5.9 g + 1.1 b) × (1 − t²) × visibility, t = (distance − 0.3 box
//   diagonals) / range, go into the two static slots (an ambient light's
//   colour × 4), every further light into the spherical harmonics, weighted
//   by 1 − d² / range² at the box centre; the outdoor factor is measured
//   with 16 rays. With visibility asked for, each light's visibility is the
//   share of 8 segments from random points of the box to the light that no
//   static shadow caster (but those of caster type Object) blocks; else 1.
// - The lightmap pass hands every level of detail i of a lightmapped Static
//   entity's mesh to the lightmap preprocessor (density 1 / (i + 1) /
//   "UnitsPerLightmapTexel"), under one lightmap per world context, with the
//   current camera moved to the entity meanwhile and put back; the record's
//   static part is cleared (the lightmap carries the light). FlushResults
//   renders the lightmaps.
// - The relighting pass walks the entities and fills no relighting grid
//   (eCIlluminationGrid): its entry update changes no entry.
//
// A light whose range is not a positive number reaches nothing: it scores
// 0 and adds nothing to the harmonics. A ray hit without a mesh description
// counts as a ray that escapes. The random numbers come from the engine's
// generator. Main thread only; never copied.

#include "bedrock/kernel/ts_types.h"
#include "engine/components/illumination/ts_illuminationgrid.h"
#include "engine_export.h"

class bCBox;
class bCVector;
class eCContextBase;
class eCGeometryEntity;
class eCLightmapPreprocessor;
class eCPortalRoom_PS;
struct eSShaderMaterialIllumination;

class ENGINE_EXPORT eCStaticLightPreprocessor
{
public:
    static constexpr TSF32 ms_fLuminanceRed   = 3.0f;
    static constexpr TSF32 ms_fLuminanceGreen = 5.9f;
    static constexpr TSF32 ms_fLuminanceBlue  = 1.1f;
    static constexpr TSF32 ms_fNearAllowance  = 0.3f;
    static constexpr TSI32 ms_iRecordSlots    = 2;
    static constexpr TSF32 ms_fAmbientFactor  = 4.0f;
    static constexpr TSI32 ms_iVisibilityRays = 8;
    static constexpr TSI32 ms_iOutdoorRays    = 16;
    static constexpr TSF32 ms_fOutdoorLength  = 10000.0f;
    static constexpr TSU32 ms_u32RayHitType   = 47;

public:
    eCStaticLightPreprocessor() = default;
    virtual ~eCStaticLightPreprocessor();
    eCStaticLightPreprocessor(eCStaticLightPreprocessor const &)             = delete;
    eCStaticLightPreprocessor & operator=(eCStaticLightPreprocessor const &) = delete;

public:
    void Create() {}
    // The lightmap preprocessor destroyed.
    void Destroy();
    // Made on first use.
    eCLightmapPreprocessor * GetLightmapPreProcessor();

    // The instance pass over the entity (and its subtree); false when a
    // child's pass fails.
    TSBool ComputeInstanceLighting(eCGeometryEntity * a_pEntity, TSBool a_bRecurse, TSBool a_bComputeVisibility);
    // The lightmap pass over the context's graph under a lightmap named
    // after the context's file; false without a context or graph.
    TSBool ComputeLightmapLighting(eCContextBase * a_pContext);
    TSBool ComputeLightmapLighting(eCGeometryEntity * a_pEntity, TSI32 a_iLightmap, TSBool a_bRecurse);
    // The lightmaps rendered (a_bReuse: read from their incremental files);
    // nothing before any lightmap pass.
    void FlushResults(TSBool a_bReuse);
    // Walks the entities; computes nothing.
    TSBool ComputeRelightingGrid(eCGeometryEntity * a_pEntity, TSBool a_bRecurse, TSBool a_bFlag);

    eCLightmapPreprocessor * GetLightmapPreProcessorIfMade() const { return m_pLightmapPreprocessor; }

protected:
    void Invalidate() { m_pLightmapPreprocessor = nullptr; }
    // The static part of one record for an object in the box (outdoors
    // without a room); false, the record untouched, for an invalid box.
    TSBool        ComputeInstanceLighting(bCBox const & a_Box, eCPortalRoom_PS * a_pRoom,
                                          eSShaderMaterialIllumination & a_Record, TSBool a_bComputeVisibility);
    TSBool        ComputeRelightingGrid(eCPortalRoom_PS * a_pRoom, TSBool a_bFlag);
    static TSBool UpdateRelightingGridEntry(eCIlluminationGrid::eSIlluminationGridEntry & a_Entry, void * a_pData);

    // The share of a_iSamples segments from random points of the box to the
    // light that no static shadow caster blocks (1 for no samples).
    static TSF32 EstimateLightVisibility(bCBox const & a_Box, bCVector const & a_vecLight, TSI32 a_iSamples);
    // The mean openness around the point: an escaping ray 1, a ray ending on
    // a lightmapped mesh the mean alpha of the hit triangle's second
    // vertex colours (1 for no samples).
    static TSF32 EstimateOutdoor(bCVector const & a_vecPoint, TSF32 a_fLength, TSI32 a_iSamples);

private:
    eCLightmapPreprocessor * m_pLightmapPreprocessor = nullptr;
};

#endif
