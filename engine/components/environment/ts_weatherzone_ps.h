#ifndef TS_WEATHERZONE_PS_H_INCLUDED
#define TS_WEATHERZONE_PS_H_INCLUDED

// eCWeatherZone_PS (type 78): a region of the world whose weather differs
// from the global weather. A circle or rectangle in the ground plane (they
// reach through all heights), a sphere or a box, each with an inner bound
// inside which the zone applies fully and an outer bound at which its weight
// has fallen to 0. The zone may name a weather environment whose current
// weather replaces the global one inside it, and it may overwrite, scale or
// add to single values of the weather (light, ambience, fog, sky, clouds).
// Its "InZoneScript" can veto it for a frame.
//
// While its entity is in the processing range the zone is registered with
// the weather module, which asks it once per frame for its weight at the
// evaluated position (GetBlendFactor) and its weighted contribution
// (AddWeatherStateBlending). The zone keeps no state between frames.
//
// What a caller may rely on:
// - Circle and sphere weights: 1 inside the inner radius, 0 from the outer
//   one on, linear between. With inner = outer a point exactly on the bound
//   gets 0 (never 0/0).
// - Rectangle and box weights fall off linearly along one axis and
//   elliptically in the corners, where they go below 0 (the module uses
//   only positive weights). A point exactly on an inner edge gets 0, a point
//   just outside it almost 1: the falloff measures only axes past the inner
//   bound by more than 1e-5.
// - AddWeatherStateBlending answers false when it added nothing: the named
//   environment has no current weather yet. The module then gives that
//   weight to the global weather.
// - A zone added to an entity without sizes takes them from the entity's
//   local bounds; in the editor a changed inner size is lowered to the outer
//   one. A zone read from a stream keeps what it read.
// - The property names keep their historical spellings
//   ("FogStartrOverwrite", "FogEndrOverwrite", "CloudThicknessrOverwrite").
//
// Own data behind the properties: u16 version (1); any version is read.
// Nothing goes to save games. Main thread only.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/environment/ts_weatherstates.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine/core/ts_scriptproxy.h"
#include "engine_export.h"

class bCMatrix;
class eCPrimitivePointLightRadius;
class eCPrimitiveWeatherZoneBox;
class eCPrimitiveWeatherZoneRadius;
class eCPrimitiveWeatherZoneRect;

enum eEWeatherZoneShape : TSI32
{
    eEWeatherZoneShape_2D_Circle = 0,
    eEWeatherZoneShape_2D_Rect   = 1,
    eEWeatherZoneShape_3D_Sphere = 2,
    eEWeatherZoneShape_3D_Box    = 3
};
TS_DECLARE_PROPERTY_ENUM(eEWeatherZoneShape)

// How a zone's value z acts on the weather's value v.
enum eEWeatherZoneOverwrite : TSI32
{
    eEWeatherZoneOverwrite_None      = 0, // v unchanged
    eEWeatherZoneOverwrite_Overwrite = 1, // v = z
    eEWeatherZoneOverwrite_Modulate  = 2, // v = v × z, per channel for colours
    eEWeatherZoneOverwrite_Add       = 3  // v = v + z, per channel for colours
};
TS_DECLARE_PROPERTY_ENUM(eEWeatherZoneOverwrite)

class ENGINE_EXPORT eCWeatherZone_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCWeatherZone_PS, eCEntityPropertySet, eEPropertySetType_WeatherZone)

public:
    typedef bTPropertyContainer<eEWeatherZoneShape>     eCShape;
    typedef bTPropertyContainer<eEWeatherZoneOverwrite> eCOverwrite;

    // The editor outlines, shared by all zones: inner bounds opaque red,
    // outer ones opaque green; circles and spheres of 32 segments.
    static eCPrimitiveWeatherZoneRadius & ms_CircleInnerRadiusPrimitive;
    static eCPrimitiveWeatherZoneRadius & ms_CircleOuterRadiusPrimitive;
    static eCPrimitivePointLightRadius &  ms_SphereInnerRadiusPrimitive;
    static eCPrimitivePointLightRadius &  ms_SphereOuterRadiusPrimitive;
    static eCPrimitiveWeatherZoneRect &   ms_RectInnerExtendsPrimitive;
    static eCPrimitiveWeatherZoneRect &   ms_RectOuterExtendsPrimitive;
    static eCPrimitiveWeatherZoneBox &    ms_BoxInnerExtendsPrimitive;
    static eCPrimitiveWeatherZoneBox &    ms_BoxOuterExtendsPrimitive;

public:
    eCWeatherZone_PS();
    // Copies every property through the property system.
    eCWeatherZone_PS(eCWeatherZone_PS const & a_Source);
    ~eCWeatherZone_PS() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    bEResult PostInitializeProperties() override; // sets nothing
    // Editor changes of a size keep the inner bound inside the outer one and
    // recompute the entity's boundary.
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool IsReferencedByTemplate() const override; // false
    TSBool IsEntityListener() const override;       // true
    void   OnEnterProcessingRange() override;       // registers with the weather module
    void   OnExitProcessingRange() override;        // unregisters
    // The outlines, while the weather's debug drawing is on.
    void OnRenderDebug() override;
    // The local box; circles and rectangles reach ±1e18 in y.
    void GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    // The outlines, only while the editor runs; the matrix argument is not
    // used.
    TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                         eCCollisionDesc ** a_ppCollision) const override;
    // On this zone being added: sizes still 0 come from the entity's bounds.
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

public:
    // The weight at a world position, by shape (0 for an unknown shape).
    TSF32 GetBlendFactor(bCVector const & a_vecPosition) const;
    // Adds the zone's weather, scaled by the weight, to the accumulated
    // weather; false when nothing was added.
    bool AddWeatherStateBlending(TSF32 a_fWeight, eCWeatherStates::eCWeatherState & a_Accumulated);
    // The script's verdict for the position: true without a script or when
    // it answered other than 0. The script gets the zone's entity and, in
    // its integer, the address of the position.
    bool IsAllowedByScript(bCVector const & a_vecPosition) const;
    // The matrices the inner and outer outlines are drawn and picked under;
    // false without a geometry entity or for an unknown shape.
    bool GetOutlineMatrices(bCMatrix & a_matInner, bCMatrix & a_matOuter) const;

    // The overwrites of the zone, in their fixed order.
    void        DoOverwrites(eCWeatherStates::eCWeatherState & a_State) const;
    static void DoOverwrite(eEWeatherZoneOverwrite a_enuMode, TSF32 & a_fTarget, TSF32 const & a_fValue);
    static void DoOverwrite(eEWeatherZoneOverwrite a_enuMode, bCFloatColor & a_Target, bCFloatColor const & a_Value);

protected:
    TSF32 GetCircleBlendFactor(bCVector const & a_vecPosition) const;
    TSF32 GetRectBlendFactor(bCVector const & a_vecPosition) const;
    TSF32 GetSphereBlendFactor(bCVector const & a_vecPosition) const;
    TSF32 GetBoxBlendFactor(bCVector const & a_vecPosition) const;

public:
    TS_PROPERTYSET_ACCESSORS(eCShape, Shape, m_enuShape)
    TS_PROPERTYSET_ACCESSORS(TSF32, InnerRadius, m_fInnerRadius)
    TS_PROPERTYSET_ACCESSORS(TSF32, OuterRadius, m_fOuterRadius)
    TS_PROPERTYSET_ACCESSORS(bCVector, InnerExtends, m_vecInnerExtends)
    TS_PROPERTYSET_ACCESSORS(bCVector, OuterExtends, m_vecOuterExtends)
    TS_PROPERTYSET_ACCESSORS(bCString, WeatherEnvironment, m_strWeatherEnvironment)
    TS_PROPERTYSET_ACCESSORS(eCOverwrite, LightIntensityOverwrite, m_enuLightIntensityOverwrite)
    TS_PROPERTYSET_ACCESSORS(TSF32, LightIntensity, m_fLightIntensity)
    TS_PROPERTYSET_ACCESSORS(eCOverwrite, LightDiffuseOverwrite, m_enuLightDiffuseOverwrite)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, LightDiffuseColor, m_LightDiffuseColor)
    TS_PROPERTYSET_ACCESSORS(eCOverwrite, LightSpecularOverwrite, m_enuLightSpecularOverwrite)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, LightSpecularColor, m_LightSpecularColor)
    TS_PROPERTYSET_ACCESSORS(eCOverwrite, AmbientBackLightOverwrite, m_enuAmbientBackLightOverwrite)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, AmbientBackLightColor, m_AmbientBackLightColor)
    TS_PROPERTYSET_ACCESSORS(eCOverwrite, AmbientGeneralOverwrite, m_enuAmbientGeneralOverwrite)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, AmbientGeneralColor, m_AmbientGeneralColor)
    TS_PROPERTYSET_ACCESSORS(eCOverwrite, AmbientIntensityOverwrite, m_enuAmbientIntensityOverwrite)
    TS_PROPERTYSET_ACCESSORS(TSF32, AmbientIntensity, m_fAmbientIntensity)
    TS_PROPERTYSET_ACCESSORS(eCOverwrite, FogColorOverwrite, m_enuFogColorOverwrite)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, FogColor, m_FogColor)
    TS_PROPERTYSET_ACCESSORS(eCOverwrite, FogStartrOverwrite, m_enuFogStartOverwrite)
    TS_PROPERTYSET_ACCESSORS(TSF32, FogStart, m_fFogStart)
    TS_PROPERTYSET_ACCESSORS(eCOverwrite, FogEndrOverwrite, m_enuFogEndOverwrite)
    TS_PROPERTYSET_ACCESSORS(TSF32, FogEnd, m_fFogEnd)
    TS_PROPERTYSET_ACCESSORS(eCOverwrite, FogDensityOverwrite, m_enuFogDensityOverwrite)
    TS_PROPERTYSET_ACCESSORS(TSF32, FogDensity, m_fFogDensity)
    TS_PROPERTYSET_ACCESSORS(eCOverwrite, SkyColorOverwrite, m_enuSkyColorOverwrite)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, SkyColor, m_SkyColor)
    TS_PROPERTYSET_ACCESSORS(eCOverwrite, HazeColorOverwrite, m_enuHazeColorOverwrite)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, HazeColor, m_HazeColor)
    TS_PROPERTYSET_ACCESSORS(eCOverwrite, CloudColorOverwrite, m_enuCloudColorOverwrite)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, CloudColor, m_CloudColor)
    TS_PROPERTYSET_ACCESSORS(eCOverwrite, CloudThicknessrOverwrite, m_enuCloudThicknessOverwrite)
    TS_PROPERTYSET_ACCESSORS(TSF32, CloudThickness, m_fCloudThickness)
    TS_PROPERTYSET_ACCESSORS(eCScriptProxyScript, InZoneScript, m_InZoneScript)

private:
    eCShape             m_enuShape;
    TSF32               m_fInnerRadius    = 0.0f;
    TSF32               m_fOuterRadius    = 0.0f;
    bCVector            m_vecInnerExtends = bCVector(0.0f);
    bCVector            m_vecOuterExtends = bCVector(0.0f);
    bCString            m_strWeatherEnvironment;
    eCOverwrite         m_enuLightIntensityOverwrite;
    TSF32               m_fLightIntensity = 0.0f;
    eCOverwrite         m_enuLightDiffuseOverwrite;
    bCFloatColor        m_LightDiffuseColor;
    eCOverwrite         m_enuLightSpecularOverwrite;
    bCFloatColor        m_LightSpecularColor;
    eCOverwrite         m_enuAmbientBackLightOverwrite;
    bCFloatColor        m_AmbientBackLightColor;
    eCOverwrite         m_enuAmbientGeneralOverwrite;
    bCFloatColor        m_AmbientGeneralColor;
    eCOverwrite         m_enuAmbientIntensityOverwrite;
    TSF32               m_fAmbientIntensity = 0.0f;
    eCOverwrite         m_enuFogColorOverwrite;
    bCFloatColor        m_FogColor;
    eCOverwrite         m_enuFogStartOverwrite;
    TSF32               m_fFogStart = 0.0f;
    eCOverwrite         m_enuFogEndOverwrite;
    TSF32               m_fFogEnd = 0.0f;
    eCOverwrite         m_enuFogDensityOverwrite;
    TSF32               m_fFogDensity = 0.0f;
    eCOverwrite         m_enuSkyColorOverwrite;
    bCFloatColor        m_SkyColor;
    eCOverwrite         m_enuHazeColorOverwrite;
    bCFloatColor        m_HazeColor;
    eCOverwrite         m_enuCloudColorOverwrite;
    bCFloatColor        m_CloudColor;
    eCOverwrite         m_enuCloudThicknessOverwrite;
    TSF32               m_fCloudThickness = 0.0f;
    eCScriptProxyScript m_InZoneScript;
};

#endif
