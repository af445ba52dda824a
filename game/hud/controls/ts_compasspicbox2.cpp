/*
 * Draws the compass picture turned against the player's heading and switches its visibility with
 * the page mode. Each paint runs from OnPaintPicture through GetPlayerRoseRotation, which finds
 * the player's forward axis, to GetRoseRotation, which does the geometry. No angle is stored
 * between paints.
 */
#include "game/hud/controls/ts_compasspicbox2.h"

#include <algorithm>
#include <cmath>

#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_sceneadmin.h"

namespace
{
    constexpr TSU32 s_u32CompassTint = 0xFFFFFFFF;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCompassPicbox2, eCGuiPictureBox2)
{
    TS_PROPERTY_MEMBER(gCCompassPicbox2, m_enuVisibleMode, "VisibleMode", "UserConfig", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEPageMode_UserMin", gEPageMode_UserMin)
        .AddEnumValue("gEPageMode_UserSlots", gEPageMode_UserSlots)
        .AddEnumValue("gEPageMode_UserMax", gEPageMode_UserMax)
        // Last, the enumeration's default: a default object must write a
        // name that reads back.
        .AddEnumValue("gEPageMode_None", gEPageMode_None);
}

gCCompassPicbox2::gCCompassPicbox2()
{
    m_enuVisibleMode = gEPageMode_UserMax;
}

gCCompassPicbox2::~gCCompassPicbox2() = default;

bEResult gCCompassPicbox2::PostInitializeProperties()
{
    m_enuVisibleMode = gEPageMode_UserMax;
    return eCGuiPictureBox2::PostInitializeProperties();
}

TSBool gCCompassPicbox2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID != gEHudMessage_PageModeSwap)
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    TSI32 const iMode = static_cast<TSI32>(a_iParamA);
    // The comparison relies on the numeric order of gEPageMode; gEPageMode_None is let through
    // separately, whatever "VisibleMode" holds.
    SetVisible(iMode == gEPageMode_None || iMode >= static_cast<TSI32>(m_enuVisibleMode));
    return TSFalse;
}

TSF32 gCCompassPicbox2::GetRoseRotation(bCVector const & a_vecForward)
{
    bCVector const vecNorth(0.0f, 0.0f, 1.0f);
    bCVector       vecForward = a_vecForward;
    // The height is removed before normalising, so that looking up or down does not change the
    // heading: (0, 1, 1) becomes (0, 0, 1) and gives 0.
    vecForward.AccessY()      = 0.0f;
    vecForward.Normalize();
    // Rounding can push the product of two unit vectors just past 1, where acos would return NaN.
    TSF32 const fCos     = std::clamp(vecForward.GetDotProduct(vecNorth), -1.0f, 1.0f);
    TSF32       fHeading = std::acos(fCos);
    // acos gives 0 to pi without telling the sides apart, so the sign comes from X. An axis of (1,
    // 0, 0) has heading pi/2 and returns -pi/2; (-1, 0, 0) returns pi/2.
    if (vecForward.GetX() < 0.0f)
        fHeading = -fHeading;
    return -fHeading;
}

TSF32 gCCompassPicbox2::GetPlayerRoseRotation()
{
    bCVector       vecForward(0.0f, 0.0f, 1.0f);
    eCSceneAdmin * pScene  = eCSceneAdmin::GetInstance();
    // The entity is looked up by name on every call, so no pointer is held that could outlive it.
    eCEntity *     pEntity = pScene ? pScene->GetEntityByName(bCString("PC_Hero")) : nullptr;
    // The type test must come before the cast, as only a geometry entity may be treated as one.
    if (pEntity && pEntity->IsKindOf(&eCGeometryEntity::GetThisType()))
        vecForward = static_cast<eCGeometryEntity *>(pEntity)->GetWorldMatrix().GetZAxis();
    return GetRoseRotation(vecForward);
}

void gCCompassPicbox2::OnPaintPicture(eCGuiDevice2 * a_pDevice, eCDeferredGuiBitmap2 * a_pBitmap, bCRect const & a_Rect,
                                      TSI32 a_iStyle)
{
    if (!a_pBitmap || !a_pDevice)
        return;
    a_pDevice->DrawImage(static_cast<IRKGuiBitmap2 *>(a_pBitmap), a_Rect, s_u32CompassTint,
                         static_cast<TSU32>(a_iStyle), GetPlayerRoseRotation());
}
