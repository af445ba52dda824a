/*
 * Supplies what the focus filters share: the registered settings with their defaults, a test that
 * passes everything, and for the interaction filters a use-type check and the point at which an
 * entity is measured. Derived filters override OnFilter and take their points from
 * GetFocusPosition, as the distance filter does.
 */
#include "game/focus/ts_focusfilter2.h"

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_geometryentity.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFocusFilter2, gCFocusObject2)
{
    TS_PROPERTY_MEMBER(gCFocusFilter2, m_fFactor, "Factor");
    TS_PROPERTY_MEMBER(gCFocusFilter2, m_bEnabled, "Enabled");
    TS_PROPERTY_MEMBER(gCFocusFilter2, m_bExclusive, "Exclusive");
}

gCFocusFilter2::gCFocusFilter2() = default;

gCFocusFilter2::~gCFocusFilter2() = default;

bEResult gCFocusFilter2::PostInitializeProperties()
{
    m_fFactor    = 1.0f;
    m_bEnabled   = true;
    m_bExclusive = true;
    return gCFocusObject2::PostInitializeProperties();
}

bCString gCFocusFilter2::GetRawExt() const
{
    return GetClassRawExt();
}

bCString gCFocusFilter2::GetRawPath() const
{
    return c_pcFocusRawPath;
}

bCString gCFocusFilter2::GetClassRawExt()
{
    return ".xfocfil";
}

bool gCFocusFilter2::OnFilter(eCGeometryEntity *, eCGeometryEntity *, eCGeometryEntity *, TSF32 * a_pScore,
                              bCMatrix const *)
{
    // Passing and scoring are separate results: the candidate is accepted although it scores 0,
    // and a caller that wants no score may give null.
    if (a_pScore)
        *a_pScore = 0.0f;
    return true;
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFocusInteractFilter2, gCFocusFilter2)
{
    // A static call on the container type, so this default belongs to the enum's container and not
    // to m_enuSource alone.
    bTPropertyContainer<gEFocusSource>::SetDefault(gEFocusSource_Player);
    TS_PROPERTY_MEMBER(gCFocusInteractFilter2, m_enuSource, "Source")
        .AddEnumValue("gEFocusSource_Camera", gEFocusSource_Camera)
        .AddEnumValue("gEFocusSource_Player", gEFocusSource_Player)
        .AddEnumValue("gEFocusSource_PlayerPosCameraDir", gEFocusSource_PlayerPosCameraDir)
        .AddEnumValue("gEFocusSource_CameraPosPlayerDir", gEFocusSource_CameraPosPlayerDir)
        .AddEnumValue("gEFocusSource_Auto", gEFocusSource_Auto);
    // The filters tell apart only the kinds the collector meets.
    TS_PROPERTY_MEMBER(gCFocusInteractFilter2, m_enuUseType, "UseType")
        .AddEnumValue("gEInteractionUseType_None", gEInteractionUseType_None)
        .AddEnumValue("gEInteractionUseType_Item", gEInteractionUseType_Item)
        .AddEnumValue("gEInteractionUseType_NPC", gEInteractionUseType_NPC);
}

gCFocusInteractFilter2::gCFocusInteractFilter2() = default;

gCFocusInteractFilter2::~gCFocusInteractFilter2() = default;

bEResult gCFocusInteractFilter2::PostInitializeProperties()
{
    m_enuSource  = gEFocusSource_Player;
    m_enuUseType = gEInteractionUseType_None;
    return gCFocusFilter2::PostInitializeProperties();
}

bool gCFocusInteractFilter2::IsUseTypeAccepted(TSI32 a_iUseType) const
{
    TSI32 const iOwn = static_cast<TSI32>(m_enuUseType.GetValue());
    // None is a wildcard only on the filter's side: a filter set to Item accepts Item and rejects
    // both NPC and None.
    return iOwn == gEInteractionUseType_None || iOwn == a_iUseType;
}

bCVector gCFocusInteractFilter2::GetFocusPosition(eCGeometryEntity const * a_pEntity)
{
    // Null yields the world origin and no error, so a caller that must reject a missing entity has
    // to test for it first.
    if (!a_pEntity)
        return bCVector(0.0f);
    bCBox const & boxWorld = a_pEntity->GetWorldNodeBoundary();
    // The centre of the bounds is used in preference to the entity's own origin: a box from (0, 0,
    // 0) to (100, 200, 40) gives (50, 100, 20). Without a valid box the origin has to serve.
    if (boxWorld.IsValid())
        return boxWorld.GetCenter();
    return a_pEntity->GetWorldMatrix().GetTranslation();
}
