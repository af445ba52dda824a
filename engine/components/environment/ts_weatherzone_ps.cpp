/*
 * Describes a region of the world that changes the weather inside it, with an inner bound of full
 * effect and a band out to the outer bound where the effect fades. While the zone is in processing
 * range it is listed with the weather admin. GetBlendFactor turns a world position into a strength
 * from the entity's world matrix and the shape, IsAllowedByScript can veto that position, and
 * AddWeatherStateBlending mixes the zone's values into a weather state at a given weight.
 * Boundary, debug outlines and editor picking are derived from the same shape, radii and extents,
 * so a new shape has to be added to each of their switches.
 */
#include "engine/components/environment/ts_weatherzone_ps.h"

#include <cmath>
#include <cstring>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_debugprimitives.h"
#include "engine/components/editor/ts_iteratorprimitive.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrctext.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"
#include "engine/core/ts_runtimestate.h"

namespace
{
    // Written by OnWrite and reported by GetVersion. OnRead consumes the stored number without
    // branching on it, so a change of layout needs a test there as well.
    constexpr TSU16 g_u16WeatherZoneVersion = 1;

    // The debug outlines' depth test (less or equal), depth writing and alpha.
    constexpr eCGfxShared::eECmpFunc g_enuOutlineDepthTest = eCGfxShared::eECmpFunc_LessEqual;
    constexpr bool                   g_bOutlineDepthWrite  = true;
    constexpr TSU8                   g_u8OutlineAlpha      = 255;

    // The falloff of a rectangle or box over the axes given: 1 - sqrt(s),
    // s summing (distance past the inner bound / band width)^2 of every axis
    // whose distance and band are both above epsilon.
    TSF32 ExtendsFalloff(bCVector const & a_vecLocal, bCVector const & a_vecInner, bCVector const & a_vecOuter,
                         TSI32 const * a_piAxes, TSI32 a_iAxisCount)
    {
        // With an inner bound of 10 and an outer one of 20 on two axes, a point at 13 and 14 gives
        // ratios 0.3 and 0.4, a sum of 0.25 and so a falloff of 0.5. Summing squares rounds the
        // fade at the corners instead of taking the worst axis alone.
        TSF32 fSum = 0.0f;
        for (TSI32 i = 0; i < a_iAxisCount; ++i)
        {
            // The axis list lets the rectangle leave out height while the box uses all three axes.
            TSI32 const iAxis = a_piAxes[i];
            TSF32 const fBand = a_vecOuter[iAxis] - a_vecInner[iAxis];
            TSF32 const fInto = a_vecLocal[iAxis] - a_vecInner[iAxis];
            // An axis on which the point is still within the inner bound has a negative distance
            // and must not add to the sum once squared. The test on the band keeps the division
            // below from running on a width of 0.
            if (fInto > g_fEpsilon && fBand > g_fEpsilon)
            {
                TSF32 const fRatio = fInto / fBand;
                fSum += fRatio * fRatio;
            }
        }
        return fSum > 0.0f ? 1.0f - std::sqrt(fSum) : 0.0f;
    }

    // The falloff of a circle or sphere for the squared distance q.
    TSF32 RadiusFalloff(TSF32 a_fSquare, TSF32 a_fInner, TSF32 a_fOuter)
    {
        // Comparing squares spares the square root for points outside the outer or within the
        // inner bound; only points in the band pay for it.
        TSF32 const fOuterSquare = a_fOuter * a_fOuter;
        // Outside, or no comparison possible (outer 0 at the centre): 0. A
        // zone whose inner bound equals its outer one ends here on the bound
        // too, so the band's width is never 0 below.
        if (!(a_fSquare < fOuterSquare))
            return 0.0f;
        // With inner 10 and outer 20, a square of 81 ends here with 1. A square of 225 goes on to
        // the last line, where the distance 15 lies halfway through the band and gives 1 - 5 / 10
        // = 0.5.
        if (a_fSquare < a_fInner * a_fInner)
            return 1.0f;
        return 1.0f - (std::sqrt(a_fSquare) - a_fInner) / (a_fOuter - a_fInner);
    }
} // namespace

#define TS_WEATHERZONE_PROPERTY(MEMBER, NAME, CATEGORY)                                                                \
    TS_PROPERTY_MEMBER(eCWeatherZone_PS, MEMBER, NAME, CATEGORY, "", bEPropertyType_Category, 0)
// Colours go through the eCFloatColorText converter, unlike the plain values registered by the
// macro above.
#define TS_WEATHERZONE_COLOR(MEMBER, NAME, CATEGORY)                                                                   \
    TS_PROPERTY_MEMBER_CONV(eCWeatherZone_PS, MEMBER, eCFloatColorText, NAME, CATEGORY, "", bEPropertyType_Category, 0)
// Every overwrite mode offers the same four choices. The chain ends without a semicolon, so the
// line using the macro closes the statement.
#define TS_WEATHERZONE_OVERWRITE(MEMBER, NAME, CATEGORY)                                                               \
    TS_WEATHERZONE_PROPERTY(MEMBER, NAME, CATEGORY)                                                                    \
        .AddEnumValue("eEWeatherZoneOverwrite_None", eEWeatherZoneOverwrite_None)                                      \
        .AddEnumValue("eEWeatherZoneOverwrite_Overwrite", eEWeatherZoneOverwrite_Overwrite)                            \
        .AddEnumValue("eEWeatherZoneOverwrite_Modulate", eEWeatherZoneOverwrite_Modulate)                              \
        .AddEnumValue("eEWeatherZoneOverwrite_Add", eEWeatherZoneOverwrite_Add)

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCWeatherZone_PS, eCEntityPropertySet)
{
    // These defaults are set on the container type, not on a member, so the one for
    // eEWeatherZoneOverwrite covers all the overwrite modes below: a new zone changes nothing
    // until a mode is chosen.
    bTPropertyContainer<eEWeatherZoneShape>::SetDefault(eEWeatherZoneShape_2D_Circle);
    bTPropertyContainer<eEWeatherZoneOverwrite>::SetDefault(eEWeatherZoneOverwrite_None);
    TS_WEATHERZONE_PROPERTY(m_enuShape, "Shape", "Shape")
        .AddEnumValue("eEWeatherZoneShape_2D_Circle", eEWeatherZoneShape_2D_Circle)
        .AddEnumValue("eEWeatherZoneShape_2D_Rect", eEWeatherZoneShape_2D_Rect)
        .AddEnumValue("eEWeatherZoneShape_3D_Sphere", eEWeatherZoneShape_3D_Sphere)
        .AddEnumValue("eEWeatherZoneShape_3D_Box", eEWeatherZoneShape_3D_Box);
    // OnNotifyPropertyValueChangedExitEx compares the text of this name and the next three.
    // Renaming one here without changing it there would stop the clamping and the boundary update
    // for that property.
    TS_WEATHERZONE_PROPERTY(m_fInnerRadius, "InnerRadius", "Shape");
    TS_WEATHERZONE_PROPERTY(m_fOuterRadius, "OuterRadius", "Shape");
    TS_WEATHERZONE_PROPERTY(m_vecInnerExtends, "InnerExtends", "Shape");
    TS_WEATHERZONE_PROPERTY(m_vecOuterExtends, "OuterExtends", "Shape");
    TS_WEATHERZONE_PROPERTY(m_strWeatherEnvironment, "WeatherEnvironment", "Environment");
    TS_WEATHERZONE_OVERWRITE(m_enuLightIntensityOverwrite, "LightIntensityOverwrite", "Light");
    TS_WEATHERZONE_PROPERTY(m_fLightIntensity, "LightIntensity", "Light");
    TS_WEATHERZONE_OVERWRITE(m_enuLightDiffuseOverwrite, "LightDiffuseOverwrite", "Light");
    TS_WEATHERZONE_COLOR(m_LightDiffuseColor, "LightDiffuseColor", "Light");
    TS_WEATHERZONE_OVERWRITE(m_enuLightSpecularOverwrite, "LightSpecularOverwrite", "Light");
    TS_WEATHERZONE_COLOR(m_LightSpecularColor, "LightSpecularColor", "Light");
    TS_WEATHERZONE_OVERWRITE(m_enuAmbientBackLightOverwrite, "AmbientBackLightOverwrite", "Ambient");
    TS_WEATHERZONE_COLOR(m_AmbientBackLightColor, "AmbientBackLightColor", "Ambient");
    TS_WEATHERZONE_OVERWRITE(m_enuAmbientGeneralOverwrite, "AmbientGeneralOverwrite", "Ambient");
    TS_WEATHERZONE_COLOR(m_AmbientGeneralColor, "AmbientGeneralColor", "Ambient");
    TS_WEATHERZONE_OVERWRITE(m_enuAmbientIntensityOverwrite, "AmbientIntensityOverwrite", "Ambient");
    TS_WEATHERZONE_PROPERTY(m_fAmbientIntensity, "AmbientIntensity", "Ambient");
    TS_WEATHERZONE_OVERWRITE(m_enuFogColorOverwrite, "FogColorOverwrite", "Fog");
    TS_WEATHERZONE_COLOR(m_FogColor, "FogColor", "Fog");
    TS_WEATHERZONE_OVERWRITE(m_enuFogStartOverwrite, "FogStartrOverwrite", "Fog");
    TS_WEATHERZONE_PROPERTY(m_fFogStart, "FogStart", "Fog");
    TS_WEATHERZONE_OVERWRITE(m_enuFogEndOverwrite, "FogEndrOverwrite", "Fog");
    TS_WEATHERZONE_PROPERTY(m_fFogEnd, "FogEnd", "Fog");
    TS_WEATHERZONE_OVERWRITE(m_enuFogDensityOverwrite, "FogDensityOverwrite", "Fog");
    TS_WEATHERZONE_PROPERTY(m_fFogDensity, "FogDensity", "Fog");
    TS_WEATHERZONE_OVERWRITE(m_enuSkyColorOverwrite, "SkyColorOverwrite", "Sky");
    TS_WEATHERZONE_COLOR(m_SkyColor, "SkyColor", "Sky");
    TS_WEATHERZONE_OVERWRITE(m_enuHazeColorOverwrite, "HazeColorOverwrite", "Sky");
    TS_WEATHERZONE_COLOR(m_HazeColor, "HazeColor", "Sky");
    TS_WEATHERZONE_OVERWRITE(m_enuCloudColorOverwrite, "CloudColorOverwrite", "Sky");
    TS_WEATHERZONE_COLOR(m_CloudColor, "CloudColor", "Sky");
    TS_WEATHERZONE_OVERWRITE(m_enuCloudThicknessOverwrite, "CloudThicknessrOverwrite", "Sky");
    TS_WEATHERZONE_PROPERTY(m_fCloudThickness, "CloudThickness", "Sky");
    TS_WEATHERZONE_PROPERTY(m_InZoneScript, "InZoneScript", "Shape");
}

#undef TS_WEATHERZONE_OVERWRITE
#undef TS_WEATHERZONE_COLOR
#undef TS_WEATHERZONE_PROPERTY

// The engine's registry builds the class-wide outlines in one order.
#define TS_WEATHERZONE_PRIMITIVE(TYPE, NAME)                                                                           \
    TYPE & eCWeatherZone_PS::NAME = eCDebugPrimitiveRegistry::GetEngineRegistry().Get<TYPE>("eCWeatherZone_PS", #NAME);
// The class holds references to objects owned elsewhere, and the registry finds them by class name
// and member name. All zones share these eight outlines, so nothing belonging to one zone may be
// kept in them; place and size come from the matrix passed with each call.
TS_WEATHERZONE_PRIMITIVE(eCPrimitiveWeatherZoneRadius, ms_CircleInnerRadiusPrimitive)
TS_WEATHERZONE_PRIMITIVE(eCPrimitiveWeatherZoneRadius, ms_CircleOuterRadiusPrimitive)
TS_WEATHERZONE_PRIMITIVE(eCPrimitivePointLightRadius, ms_SphereInnerRadiusPrimitive)
TS_WEATHERZONE_PRIMITIVE(eCPrimitivePointLightRadius, ms_SphereOuterRadiusPrimitive)
TS_WEATHERZONE_PRIMITIVE(eCPrimitiveWeatherZoneRect, ms_RectInnerExtendsPrimitive)
TS_WEATHERZONE_PRIMITIVE(eCPrimitiveWeatherZoneRect, ms_RectOuterExtendsPrimitive)
TS_WEATHERZONE_PRIMITIVE(eCPrimitiveWeatherZoneBox, ms_BoxInnerExtendsPrimitive)
TS_WEATHERZONE_PRIMITIVE(eCPrimitiveWeatherZoneBox, ms_BoxOuterExtendsPrimitive)
#undef TS_WEATHERZONE_PRIMITIVE

#define TS_WEATHERZONE_SETTER(TYPE, NAME, MEMBER) TS_PROPERTYSET_SETTER(eCWeatherZone_PS, TYPE, NAME, MEMBER)
TS_WEATHERZONE_SETTER(eCWeatherZone_PS::eCShape, Shape, m_enuShape)
TS_WEATHERZONE_SETTER(TSF32, InnerRadius, m_fInnerRadius)
TS_WEATHERZONE_SETTER(TSF32, OuterRadius, m_fOuterRadius)
TS_WEATHERZONE_SETTER(bCVector, InnerExtends, m_vecInnerExtends)
TS_WEATHERZONE_SETTER(bCVector, OuterExtends, m_vecOuterExtends)
TS_WEATHERZONE_SETTER(bCString, WeatherEnvironment, m_strWeatherEnvironment)
TS_WEATHERZONE_SETTER(eCWeatherZone_PS::eCOverwrite, LightIntensityOverwrite, m_enuLightIntensityOverwrite)
TS_WEATHERZONE_SETTER(TSF32, LightIntensity, m_fLightIntensity)
TS_WEATHERZONE_SETTER(eCWeatherZone_PS::eCOverwrite, LightDiffuseOverwrite, m_enuLightDiffuseOverwrite)
TS_WEATHERZONE_SETTER(bCFloatColor, LightDiffuseColor, m_LightDiffuseColor)
TS_WEATHERZONE_SETTER(eCWeatherZone_PS::eCOverwrite, LightSpecularOverwrite, m_enuLightSpecularOverwrite)
TS_WEATHERZONE_SETTER(bCFloatColor, LightSpecularColor, m_LightSpecularColor)
TS_WEATHERZONE_SETTER(eCWeatherZone_PS::eCOverwrite, AmbientBackLightOverwrite, m_enuAmbientBackLightOverwrite)
TS_WEATHERZONE_SETTER(bCFloatColor, AmbientBackLightColor, m_AmbientBackLightColor)
TS_WEATHERZONE_SETTER(eCWeatherZone_PS::eCOverwrite, AmbientGeneralOverwrite, m_enuAmbientGeneralOverwrite)
TS_WEATHERZONE_SETTER(bCFloatColor, AmbientGeneralColor, m_AmbientGeneralColor)
TS_WEATHERZONE_SETTER(eCWeatherZone_PS::eCOverwrite, AmbientIntensityOverwrite, m_enuAmbientIntensityOverwrite)
TS_WEATHERZONE_SETTER(TSF32, AmbientIntensity, m_fAmbientIntensity)
TS_WEATHERZONE_SETTER(eCWeatherZone_PS::eCOverwrite, FogColorOverwrite, m_enuFogColorOverwrite)
TS_WEATHERZONE_SETTER(bCFloatColor, FogColor, m_FogColor)
TS_WEATHERZONE_SETTER(eCWeatherZone_PS::eCOverwrite, FogStartrOverwrite, m_enuFogStartOverwrite)
TS_WEATHERZONE_SETTER(TSF32, FogStart, m_fFogStart)
TS_WEATHERZONE_SETTER(eCWeatherZone_PS::eCOverwrite, FogEndrOverwrite, m_enuFogEndOverwrite)
TS_WEATHERZONE_SETTER(TSF32, FogEnd, m_fFogEnd)
TS_WEATHERZONE_SETTER(eCWeatherZone_PS::eCOverwrite, FogDensityOverwrite, m_enuFogDensityOverwrite)
TS_WEATHERZONE_SETTER(TSF32, FogDensity, m_fFogDensity)
TS_WEATHERZONE_SETTER(eCWeatherZone_PS::eCOverwrite, SkyColorOverwrite, m_enuSkyColorOverwrite)
TS_WEATHERZONE_SETTER(bCFloatColor, SkyColor, m_SkyColor)
TS_WEATHERZONE_SETTER(eCWeatherZone_PS::eCOverwrite, HazeColorOverwrite, m_enuHazeColorOverwrite)
TS_WEATHERZONE_SETTER(bCFloatColor, HazeColor, m_HazeColor)
TS_WEATHERZONE_SETTER(eCWeatherZone_PS::eCOverwrite, CloudColorOverwrite, m_enuCloudColorOverwrite)
TS_WEATHERZONE_SETTER(bCFloatColor, CloudColor, m_CloudColor)
TS_WEATHERZONE_SETTER(eCWeatherZone_PS::eCOverwrite, CloudThicknessrOverwrite, m_enuCloudThicknessOverwrite)
TS_WEATHERZONE_SETTER(TSF32, CloudThickness, m_fCloudThickness)
TS_WEATHERZONE_SETTER(eCScriptProxyScript, InZoneScript, m_InZoneScript)
#undef TS_WEATHERZONE_SETTER

eCWeatherZone_PS::eCWeatherZone_PS() = default;

// The base is default constructed and the values arrive through CopyFrom. The copy is not listed
// with the weather admin by this; that happens when it enters the processing range itself.
eCWeatherZone_PS::eCWeatherZone_PS(eCWeatherZone_PS const & a_Source) : eCEntityPropertySet()
{
    CopyFrom(a_Source, TSFalse);
}

// This runs even if OnExitProcessingRange has already taken the zone off the list or it was never
// on it, so UnregisterWeatherZone has to cope with a zone it does not hold. The admin itself may
// be missing, hence the null test.
eCWeatherZone_PS::~eCWeatherZone_PS()
{
    // A zone that dies in the processing range must not stay listed.
    if (eCWeatherAdmin * const pWeather = eCWeatherAdmin::GetInstance())
        pWeather->UnregisterWeatherZone(this);
}

TSU16 eCWeatherZone_PS::GetVersion() const
{
    return g_u16WeatherZoneVersion;
}

TSBool eCWeatherZone_PS::OnRead(bCIStream & a_Stream)
{
    // The number has to be read although it is not used: OnWrite put it into the stream, and
    // leaving it there would shift whatever is read next.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool eCWeatherZone_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16WeatherZoneVersion);
    return TSTrue;
}

bEResult eCWeatherZone_PS::Create()
{
    // The base is created only while the set is not yet valid, so a repeated call does not create
    // it again and still reports success.
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

bEResult eCWeatherZone_PS::PostInitializeProperties()
{
    return bEResult_Ok;
}

// Keeps the inner bound from exceeding the outer one after an edit. Values coming from a stream
// are taken as stored, and a set without an entity is left alone because there is no boundary to
// refresh. The base class is told in every case, after any correction has been made.
TSBool eCWeatherZone_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    eCEntity * const pEntity = GetEntity();
    if (pEntity && !a_bFromStream && a_pcName)
    {
        bool const bRadius  = !std::strcmp(a_pcName, "InnerRadius") || !std::strcmp(a_pcName, "OuterRadius");
        bool const bExtends = !std::strcmp(a_pcName, "InnerExtends") || !std::strcmp(a_pcName, "OuterExtends");
        if (bRadius || bExtends)
        {
            // The inner value always gives way. With inner 40 and outer 50, lowering the outer
            // radius to 30 pulls the inner one to 30, while raising the inner one to 60 brings it
            // back to 50. Radii and extents are both checked whichever of the four properties
            // changed.
            if (m_fInnerRadius > m_fOuterRadius)
                m_fInnerRadius = m_fOuterRadius;
            for (TSI32 i = 0; i < 3; ++i)
                if (m_vecInnerExtends[i] > m_vecOuterExtends[i])
                    m_vecInnerExtends[i] = m_vecOuterExtends[i];
            // GetBoundary is computed from the outer radius or extents, so the entity's stored
            // bounds would be out of date without this call. It comes after the clamping so that
            // the final values are used.
            pEntity->UpdateBoundary();
        }
    }
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TSBool eCWeatherZone_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

// Goes with OnListenEntityEvent, which gives a newly added zone its first size.
TSBool eCWeatherZone_PS::IsEntityListener() const
{
    return TSTrue;
}

// Puts the zone on the weather admin's list. OnExitProcessingRange and the destructor are the two
// places that take it off again, and the admin holds a plain pointer to this object in between.
void eCWeatherZone_PS::OnEnterProcessingRange()
{
    if (eCWeatherAdmin * const pWeather = eCWeatherAdmin::GetInstance())
        pWeather->RegisterWeatherZone(this);
}

void eCWeatherZone_PS::OnExitProcessingRange()
{
    if (eCWeatherAdmin * const pWeather = eCWeatherAdmin::GetInstance())
        pWeather->UnregisterWeatherZone(this);
}

// Builds the world matrices that bring the shared outlines to this zone's place and size, for both
// drawing and picking. On false, for want of a geometry entity or a known shape, neither matrix
// has been written and the caller must not use them.
bool eCWeatherZone_PS::GetOutlineMatrices(bCMatrix & a_matInner, bCMatrix & a_matOuter) const
{
    eCGeometryEntity const * const pGeometry = GetGeometryEntity();
    if (!pGeometry)
        return false;
    bCMatrix const & matWorld = pGeometry->GetWorldMatrix();
    switch (m_enuShape.GetValue())
    {
    case eEWeatherZoneShape_2D_Circle:
    case eEWeatherZoneShape_3D_Sphere:
        // Round outlines ignore the entity's turn and scale: its position
        // only, scaled by the radius.
        a_matInner.SetToTranslation(matWorld.GetTranslation());
        // SetToTranslation replaces the whole matrix, so the scaling has to follow it.
        a_matInner.Scale(m_fInnerRadius);
        a_matOuter.SetToTranslation(matWorld.GetTranslation());
        a_matOuter.Scale(m_fOuterRadius);
        return true;
    case eEWeatherZoneShape_2D_Rect:
    case eEWeatherZoneShape_3D_Box:
        // Starting from the full world matrix makes the outline turn and scale with the entity.
        // This agrees with the rectangle and box blend factors, which measure in the entity's
        // local space.
        a_matInner = matWorld;
        a_matInner.Scale(m_vecInnerExtends);
        a_matOuter = matWorld;
        a_matOuter.Scale(m_vecOuterExtends);
        return true;
    default:
        return false;
    }
}

void eCWeatherZone_PS::OnRenderDebug()
{
    // Outlines are drawn only while the admin has debug rendering switched on; without an admin
    // there is nothing to ask and nothing is drawn.
    eCWeatherAdmin * const pWeather = eCWeatherAdmin::GetInstance();
    if (!pWeather || !pWeather->IsRenderDebugEnabled())
        return;
    bCMatrix matInner;
    bCMatrix matOuter;
    if (!GetOutlineMatrices(matInner, matOuter))
        return;
    eCIteratorPrimitiveLineList * pInner = nullptr;
    eCIteratorPrimitiveLineList * pOuter = nullptr;
    switch (m_enuShape.GetValue())
    {
    case eEWeatherZoneShape_2D_Circle:
        pInner = &ms_CircleInnerRadiusPrimitive;
        pOuter = &ms_CircleOuterRadiusPrimitive;
        break;
    case eEWeatherZoneShape_3D_Sphere:
        pInner = &ms_SphereInnerRadiusPrimitive;
        pOuter = &ms_SphereOuterRadiusPrimitive;
        break;
    case eEWeatherZoneShape_2D_Rect:
        pInner = &ms_RectInnerExtendsPrimitive;
        pOuter = &ms_RectOuterExtendsPrimitive;
        break;
    // Only the box can arrive here, since GetOutlineMatrices has already returned false for an
    // unknown shape. A new shape accepted there needs its own case here, or it would be drawn as a
    // box.
    default:
        pInner = &ms_BoxInnerExtendsPrimitive;
        pOuter = &ms_BoxOuterExtendsPrimitive;
        break;
    }
    pInner->Render(&matInner, g_enuOutlineDepthTest, g_bOutlineDepthWrite, g_u8OutlineAlpha);
    pOuter->Render(&matOuter, g_enuOutlineDepthTest, g_bOutlineDepthWrite, g_u8OutlineAlpha);
}

// Gives the bounds around the entity's own origin, from the outer values only, as the zone has no
// effect beyond them. The box is invalidated first, so an unknown shape leaves it invalid instead
// of keeping the caller's old contents.
void eCWeatherZone_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    a_Box.Invalidate();
    switch (m_enuShape.GetValue())
    {
    case eEWeatherZoneShape_2D_Circle:
        a_Box.SetBox(bCVector(0.0f), m_fOuterRadius);
        // The flat shapes ignore height when blending, so their bounds must not end in height
        // either. A circle of outer radius 50 spans -50 to 50 on x and z and -g_fHuge to g_fHuge
        // on y. This has to follow SetBox, which fills in all three axes.
        a_Box.AccessMin()[1] = -g_fHuge;
        a_Box.AccessMax()[1] = g_fHuge;
        break;
    case eEWeatherZoneShape_2D_Rect:
        a_Box.SetBox(-m_vecOuterExtends, m_vecOuterExtends);
        a_Box.AccessMin()[1] = -g_fHuge;
        a_Box.AccessMax()[1] = g_fHuge;
        break;
    case eEWeatherZoneShape_3D_Sphere:
        a_Box.SetBox(bCVector(0.0f), m_fOuterRadius);
        break;
    case eEWeatherZoneShape_3D_Box:
        // The extents are half sizes measured from the centre: an outer value of 20 on an axis
        // makes the box 40 wide there.
        a_Box.SetBox(-m_vecOuterExtends, m_vecOuterExtends);
        break;
    default:
        break;
    }
}

// Lets the zone be picked by its outlines, and only while the editor is running. The matrix passed
// in is ignored, because round outlines need one without the entity's turn and scale;
// GetOutlineMatrices supplies the right one for each shape.
TSBool eCWeatherZone_PS::IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const &,
                                       eCCollisionDesc **      a_ppCollision) const
{
    bCMatrix matInner;
    bCMatrix matOuter;
    if (!eCRuntimeState::sIsEditorRunning() || !GetOutlineMatrices(matInner, matOuter))
    {
        // The caller's pointer is cleared on a miss too, so it never keeps an old description.
        if (a_ppCollision)
            *a_ppCollision = nullptr;
        return TSFalse;
    }
    eCIteratorPrimitiveLineList const * pInner = nullptr;
    eCIteratorPrimitiveLineList const * pOuter = nullptr;
    // The pairs must match those in OnRenderDebug, or a click would be tested against lines other
    // than the ones drawn.
    switch (m_enuShape.GetValue())
    {
    case eEWeatherZoneShape_2D_Circle:
        pInner = &ms_CircleInnerRadiusPrimitive;
        pOuter = &ms_CircleOuterRadiusPrimitive;
        break;
    case eEWeatherZoneShape_3D_Sphere:
        pInner = &ms_SphereInnerRadiusPrimitive;
        pOuter = &ms_SphereOuterRadiusPrimitive;
        break;
    case eEWeatherZoneShape_2D_Rect:
        pInner = &ms_RectInnerExtendsPrimitive;
        pOuter = &ms_RectOuterExtendsPrimitive;
        break;
    default:
        pInner = &ms_BoxInnerExtendsPrimitive;
        pOuter = &ms_BoxOuterExtendsPrimitive;
        break;
    }
    // Both outlines add to one description.
    eCPrimitiveCollisionDesc * pCollision = nullptr;
    // The pointer starts as null and goes to both calls, so a hit on either outline is enough. The
    // second call runs even after a hit on the first.
    pInner->IntersectsRay(a_Desc, matInner, &pCollision);
    pOuter->IntersectsRay(a_Desc, matOuter, &pCollision);
    // A caller that passed a pointer takes over the reference to the description. Otherwise it is
    // released here, and afterwards the pointer is only compared with null.
    if (a_ppCollision)
        *a_ppCollision = pCollision;
    else if (pCollision)
        pCollision->ReleaseReference();
    return pCollision != nullptr;
}

// Sizes a zone from its entity's bounds when it is added. Other kinds of event are answered with
// true and ignored; the addition of a different property set, or a missing geometry entity, is
// answered with false.
TSBool eCWeatherZone_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    if (a_Event.m_enuEvent != eSEntityListenerEvent::eEEvent_PropertySetAdded)
        return TSTrue;
    eCGeometryEntity * const pGeometry = GetGeometryEntity();
    if (!pGeometry || a_Event.GetParameter<eCEntityPropertySet>() != this)
        return TSFalse;
    bCBox const &  LocalBox = pGeometry->GetLocalNodeBoundary();
    bCVector const vecSize  = LocalBox.GetMax() - LocalBox.GetMin();
    // An entity without bounds (an invalid box) has no size to give: the
    // zone would otherwise become infinite.
    if (!LocalBox.IsValid() || !std::isfinite(vecSize[0]) || !std::isfinite(vecSize[1]) || !std::isfinite(vecSize[2]))
        return TSTrue;
    // Direct stores: sizing a new zone sends no change notifications.
    if (m_fOuterRadius == 0.0f)
    {
        // The radius is the length of the whole diagonal: a box of 2 by 3 by 6 gives sqrt(4 + 9 +
        // 36) = 7. An outer radius of exactly 0 stands for "not sized yet", so a zone that already
        // has one keeps it.
        m_fOuterRadius = vecSize.GetMagnitude();
        // Equal bounds leave no fading band, so a new zone has a hard edge until someone lowers
        // the inner value.
        m_fInnerRadius = m_fOuterRadius;
    }
    if (m_vecOuterExtends.HasZeroMagnitude())
    {
        // Half the size, because extents count from the centre: the 2 by 3 by 6 box gives 1, 1.5
        // and 3. Radius and extents are filled in independently, so both are ready if the shape is
        // switched later.
        m_vecOuterExtends = vecSize * 0.5f;
        m_vecInnerExtends = m_vecOuterExtends;
    }
    return TSTrue;
}

// Takes a world position and hands it to the test for the current shape. The result is 1 well
// inside the inner bound and 0 beyond the outer one; an unknown shape gives 0 and so has no
// effect.
TSF32 eCWeatherZone_PS::GetBlendFactor(bCVector const & a_vecPosition) const
{
    switch (m_enuShape.GetValue())
    {
    case eEWeatherZoneShape_2D_Circle:
        return GetCircleBlendFactor(a_vecPosition);
    case eEWeatherZoneShape_2D_Rect:
        return GetRectBlendFactor(a_vecPosition);
    case eEWeatherZoneShape_3D_Sphere:
        return GetSphereBlendFactor(a_vecPosition);
    case eEWeatherZoneShape_3D_Box:
        return GetBoxBlendFactor(a_vecPosition);
    default:
        return 0.0f;
    }
}

TSF32 eCWeatherZone_PS::GetCircleBlendFactor(bCVector const & a_vecPosition) const
{
    eCGeometryEntity const * const pGeometry = GetGeometryEntity();
    if (!pGeometry)
        return 0.0f;
    bCVector vecOffset = a_vecPosition - pGeometry->GetWorldMatrix().GetTranslation();
    // Dropping the height turns the circle into an endless upright cylinder. With inner 10 and
    // outer 20, an offset of (9, 500, 12) counts as distance 15 and gives 0.5.
    vecOffset[1]       = 0.0f;
    return RadiusFalloff(vecOffset.GetSquareMagnitude(), m_fInnerRadius, m_fOuterRadius);
}

TSF32 eCWeatherZone_PS::GetSphereBlendFactor(bCVector const & a_vecPosition) const
{
    eCGeometryEntity const * const pGeometry = GetGeometryEntity();
    if (!pGeometry)
        return 0.0f;
    // Height counts here, so the offset (9, 500, 12) that lies in the circle's band is far outside
    // a sphere of the same radii. As with the circle, only the entity's position matters, not its
    // turn or scale.
    bCVector const vecOffset = a_vecPosition - pGeometry->GetWorldMatrix().GetTranslation();
    return RadiusFalloff(vecOffset.GetSquareMagnitude(), m_fInnerRadius, m_fOuterRadius);
}

TSF32 eCWeatherZone_PS::GetRectBlendFactor(bCVector const & a_vecPosition) const
{
    eCGeometryEntity const * const pGeometry = GetGeometryEntity();
    if (!pGeometry)
        return 0.0f;
    // The inverse world matrix brings the position into the entity's space, where the rectangle
    // lies along the axes. The extents therefore follow the entity's turn and scale: on an entity
    // scaled by 2, an outer extent of 10 reaches 20 in the world.
    bCVector vecLocal = pGeometry->GetWorldMatrix().GetInverted() * a_vecPosition;
    // The zone is symmetric about its centre, so absolute values let one comparison per axis cover
    // both sides.
    for (TSI32 i = 0; i < 3; ++i)
        vecLocal[i] = std::fabs(vecLocal[i]);
    // One axis beyond its outer bound is enough to be outside, whereas full strength needs both
    // axes within the inner bound. Height on axis 1 is not looked at in either test.
    if (vecLocal[0] > m_vecOuterExtends[0] || vecLocal[2] > m_vecOuterExtends[2])
        return 0.0f;
    if (vecLocal[0] < m_vecInnerExtends[0] && vecLocal[2] < m_vecInnerExtends[2])
        return 1.0f;
    static TSI32 const s_arrAxes[2] = {0, 2};
    return ExtendsFalloff(vecLocal, m_vecInnerExtends, m_vecOuterExtends, s_arrAxes, 2);
}

TSF32 eCWeatherZone_PS::GetBoxBlendFactor(bCVector const & a_vecPosition) const
{
    eCGeometryEntity const * const pGeometry = GetGeometryEntity();
    if (!pGeometry)
        return 0.0f;
    bCVector vecLocal = pGeometry->GetWorldMatrix().GetInverted() * a_vecPosition;
    for (TSI32 i = 0; i < 3; ++i)
        vecLocal[i] = std::fabs(vecLocal[i]);
    // Stays true only if the point is strictly within the inner bound on all three axes. The loop
    // cannot return 1 early, as a later axis may still lie beyond its outer bound.
    bool bInside = true;
    for (TSI32 i = 0; i < 3; ++i)
    {
        if (vecLocal[i] > m_vecOuterExtends[i])
            return 0.0f;
        if (!(vecLocal[i] < m_vecInnerExtends[i]))
            bInside = false;
    }
    if (bInside)
        return 1.0f;
    static TSI32 const s_arrAxes[3] = {0, 1, 2};
    return ExtendsFalloff(vecLocal, m_vecInnerExtends, m_vecOuterExtends, s_arrAxes, 3);
}

// Changes one value by the zone's own. With a target of 10 and a value of 2, Overwrite gives 2,
// Modulate 20 and Add 12; None, or an unknown mode, leaves 10.
void eCWeatherZone_PS::DoOverwrite(eEWeatherZoneOverwrite a_enuMode, TSF32 & a_fTarget, TSF32 const & a_fValue)
{
    switch (a_enuMode)
    {
    case eEWeatherZoneOverwrite_Overwrite:
        a_fTarget = a_fValue;
        break;
    case eEWeatherZoneOverwrite_Modulate:
        a_fTarget *= a_fValue;
        break;
    case eEWeatherZoneOverwrite_Add:
        a_fTarget += a_fValue;
        break;
    default:
        break;
    }
}

// Applies the mode to red, green and blue separately through the overload for single numbers.
// Alpha is left as the target had it, and sums are not limited here.
void eCWeatherZone_PS::DoOverwrite(eEWeatherZoneOverwrite a_enuMode, bCFloatColor & a_Target,
                                   bCFloatColor const & a_Value)
{
    DoOverwrite(a_enuMode, a_Target.AccessRed(), a_Value.GetRed());
    DoOverwrite(a_enuMode, a_Target.AccessGreen(), a_Value.GetGreen());
    DoOverwrite(a_enuMode, a_Target.AccessBlue(), a_Value.GetBlue());
}

// Runs each pair of mode and value against its field of the state. No two lines touch the same
// field, so their order does not matter, but a new weather value needs its line here as well as
// its registration.
void eCWeatherZone_PS::DoOverwrites(eCWeatherStates::eCWeatherState & a_State) const
{
    DoOverwrite(m_enuLightIntensityOverwrite.GetValue(), a_State.LightIntensity, m_fLightIntensity);
    DoOverwrite(m_enuLightDiffuseOverwrite.GetValue(), a_State.LightDiffuseColor, m_LightDiffuseColor);
    DoOverwrite(m_enuLightSpecularOverwrite.GetValue(), a_State.LightSpecularColor, m_LightSpecularColor);
    DoOverwrite(m_enuAmbientBackLightOverwrite.GetValue(), a_State.AmbientBackLightColor, m_AmbientBackLightColor);
    DoOverwrite(m_enuAmbientGeneralOverwrite.GetValue(), a_State.AmbientGeneralColor, m_AmbientGeneralColor);
    DoOverwrite(m_enuAmbientIntensityOverwrite.GetValue(), a_State.AmbientIntensity, m_fAmbientIntensity);
    DoOverwrite(m_enuFogColorOverwrite.GetValue(), a_State.FogColor, m_FogColor);
    DoOverwrite(m_enuFogStartOverwrite.GetValue(), a_State.FogStart, m_fFogStart);
    DoOverwrite(m_enuFogEndOverwrite.GetValue(), a_State.FogEnd, m_fFogEnd);
    DoOverwrite(m_enuFogDensityOverwrite.GetValue(), a_State.FogDensity, m_fFogDensity);
    DoOverwrite(m_enuSkyColorOverwrite.GetValue(), a_State.SkyColor, m_SkyColor);
    DoOverwrite(m_enuHazeColorOverwrite.GetValue(), a_State.HazeColor, m_HazeColor);
    DoOverwrite(m_enuCloudColorOverwrite.GetValue(), a_State.CloudColor, m_CloudColor);
    DoOverwrite(m_enuCloudThicknessOverwrite.GetValue(), a_State.CloudThickness, m_fCloudThickness);
}

// Adds this zone's share to the weather being summed up. True means the weight has been used;
// false means a_Accumulated is unchanged and the weight is still free.
bool eCWeatherZone_PS::AddWeatherStateBlending(TSF32 a_fWeight, eCWeatherStates::eCWeatherState & a_Accumulated)
{
    // The lookup needs both a name and an admin. An empty name, a missing admin and a name the
    // admin cannot resolve all end in a null pointer and take the second path below.
    eCWeatherAdmin * const          pWeather     = eCWeatherAdmin::GetInstance();
    eCWeatherEnvironment * const    pEnvironment = !m_strWeatherEnvironment.IsEmpty() && pWeather
                                                       ? pWeather->GetWeatherEnvironmentByName(m_strWeatherEnvironment)
                                                       : nullptr;
    eCWeatherStates::eCWeatherState State;
    if (pEnvironment)
    {
        // An environment with no current weather yet adds nothing; the
        // weight then belongs to the global weather.
        if (!pEnvironment->GetCurrentWeatherStates(State))
            return false;
        // The overwrites must come before the weighting, so that the zone's values are weighted
        // too. An Add of 10 at weight 0.5 contributes 5 this way; applied after the scaling it
        // would contribute the full 10.
        DoOverwrites(State);
        State *= a_fWeight;
        a_Accumulated += State;
        // Tells the environment how large a share it had in the result; the path without an
        // environment has nobody to tell.
        pEnvironment->AddWeatherStateBlendFactor(a_fWeight);
        return true;
    }
    // No environment (or one the weather does not know): the weather
    // accumulated so far, changed by the zone.
    State = a_Accumulated;
    // State is a copy, so the sum is read in full before it is added to. An intensity of 2
    // overwritten with 5 at weight 0.5 adds 2.5 and leaves 4.5, as the sum itself is not scaled
    // down here. Each such zone starts from what earlier ones left, so the order of the calls
    // matters.
    DoOverwrites(State);
    State *= a_fWeight;
    a_Accumulated += State;
    return true;
}

bool eCWeatherZone_PS::IsAllowedByScript(bCVector const & a_vecPosition) const
{
    // A zone without a script is allowed everywhere; with one, any result other than 0 allows the
    // position.
    if (!m_InZoneScript.IsValid())
        return true;
    // The position lives for the call; the script reads it through the
    // address in its integer.
    bCVector const   vecPosition = a_vecPosition;
    // The cast is needed because CallScript is handed a non-const entity while this method is
    // const.
    eCEntity * const pEntity     = const_cast<eCWeatherZone_PS *>(this)->GetEntity();
    return m_InZoneScript.CallScript(pEntity, nullptr, reinterpret_cast<std::intptr_t>(&vecPosition)) != 0;
}
