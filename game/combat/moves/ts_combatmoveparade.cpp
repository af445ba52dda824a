#include "game/combat/moves/ts_combatmoveparade.h"

#include <algorithm>
#include <cmath>

#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/combat/moves/ts_combatmoveconverters.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatMoveParade, gCCombatMove)
{
    bTPropertyContainer<gECombatMoveSide>::SetDefault(gECombatMoveSide_Right);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveParade, m_strBlendInAnimationFile,
                            bCPropertyTypeConverterAnimationMotionResource, "BlendInAnimationFile", "Move",
                            "The animation file to blend into the parade", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveParade, m_fBlendAniDuration, gCPropertyTypeConverterAnimationFrames,
                            "BlendAniDuration", "Move", "The duration of the animation", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveParade, m_fBlendInTime, "BlendInTime", "Move", "The time to blend the move in",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveParade, m_fBlendOutTime, "BlendOutTime", "Move",
                       "The duration needed for drawing it", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveParade, m_fHoldDuration, "HoldDuration", "Move",
                       "The duration between draw and undraw", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveParade, m_fParadeAngle, gCPropertyTypeConverterRadiusEx, "ParadeAngle", "Move",
                            "The parade angle", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveParade, m_PlayerHoldScript, "PlayerHoldScript", "Move",
                       "The script call to verify if the parade should be hold or not", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveParade, m_enuWeaponSide, "WeaponSide", "Move",
                       "The weapon side to hit or parade with", bEPropertyType_Default, 0)
        .AddEnumValue("gECombatMoveSide_Left", gECombatMoveSide_Left)
        .AddEnumValue("gECombatMoveSide_Right", gECombatMoveSide_Right);
    TS_PROPERTY_MEMBER(gCCombatMoveParade, m_vecEffectOffset, "EffectOffset", "Move",
                       "The offset to start the parade effect at", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveParade, m_bOverlayBlend, "OverlayBlend", "Move",
                       "The animation is played as overlay", bEPropertyType_Default, 0);
}

gCCombatMoveParade::gCCombatMoveParade() = default;

gCCombatMoveParade::gCCombatMoveParade(gCCombatMoveParade const & a_Source) : gCCombatMove(a_Source)
{
    *this = a_Source;
}

gCCombatMoveParade & gCCombatMoveParade::operator=(gCCombatMoveParade const & a_Source)
{
    if (this == &a_Source)
        return *this;
    gCCombatMove::operator=(a_Source);
    m_strBlendInAnimationFile = a_Source.m_strBlendInAnimationFile;
    m_fBlendAniDuration       = a_Source.m_fBlendAniDuration;
    m_fBlendInTime            = a_Source.m_fBlendInTime;
    m_fBlendOutTime           = a_Source.m_fBlendOutTime;
    m_fHoldDuration           = a_Source.m_fHoldDuration;
    m_fParadeAngle            = a_Source.m_fParadeAngle;
    m_PlayerHoldScript        = a_Source.m_PlayerHoldScript;
    m_enuWeaponSide           = a_Source.m_enuWeaponSide;
    m_vecEffectOffset         = a_Source.m_vecEffectOffset;
    m_bOverlayBlend           = a_Source.m_bOverlayBlend;
    return *this;
}

gCCombatMoveParade::~gCCombatMoveParade() = default;

bEResult gCCombatMoveParade::PostInitializeProperties()
{
    m_fBlendInTime = 0.2f;
    return gCCombatMove::PostInitializeProperties();
}

TSBool gCCombatMoveParade::OnSerialize(bCXMLParserNode * a_pNode)
{
    if (a_pNode)
    {
        bCString strText;
        gCPropertyTypeConverterRadiusEx::ValueToAttributeText(m_fParadeAngle, strText);
        a_pNode->SetAttribute(bCString("ParadeAngle"), strText);
    }
    return gCCombatMove::OnSerialize(a_pNode);
}

gECombatAction gCCombatMoveParade::GetCombatAction() const
{
    return gECombatAction_Parade;
}

eCGeometryEntity * gCCombatMoveParade::GetWeapon(gCCombatSystem_PS * a_pOwner) const
{
    eCEntity *   pEntity = a_pOwner ? a_pOwner->GetEntity() : nullptr;
    auto const * pInventory =
        pEntity ? static_cast<gCInventory_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Inventory)) : nullptr;
    if (!pInventory)
        return nullptr;
    if (m_enuWeaponSide == gECombatMoveSide_Right)
        return pInventory->GetStackFromSlot(gESlot_RightHand);
    if (m_enuWeaponSide == gECombatMoveSide_Left)
        return pInventory->GetStackFromSlot(gESlot_LeftHand);
    return nullptr;
}

void gCCombatMoveParade::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                         bTObjArray<eCTemplateEntityProxy> &)
{
    a_arrResources.Add(m_strBlendInAnimationFile);
}

bCString const & gCCombatMoveParade::GetWeaponMaterial(gCCombatSystem_PS * a_pOwner) const
{
    static bCString const s_strNone;
    if (!a_pOwner)
        return s_strNone;
    if (eCGeometryEntity * pWeapon = GetWeapon(a_pOwner))
        if (auto const * pItem = static_cast<gCItem_PS const *>(pWeapon->GetPropertySet(eEPropertySetType_Item)))
            return pItem->GetEffectMaterial();
    return a_pOwner->GetEffectMaterial();
}

void * gCCombatMoveParade::StartParadeEffect(gCCombatSystem_PS * a_pOwner, bCString const & a_strOtherMaterial,
                                             TSF32 a_fForce)
{
    char const * const pcSuffix = a_fForce < 0.9f ? "_01" : (a_fForce > 1.1f ? "_03" : "_02");
    bCMatrix           matOffset;
    matOffset.SetIdentity();
    matOffset.AccessTranslation()  = m_vecEffectOffset;
    bCString const & strOwn        = GetWeaponMaterial(a_pOwner);
    bCString         strBase       = "eff_hit_";
    bool const       bOtherIsFirst = a_strOtherMaterial.CompareNoCase(strOwn) < 0;
    strBase += bOtherIsFirst ? a_strOtherMaterial : strOwn;
    strBase += "_";
    strBase += bOtherIsFirst ? strOwn : a_strOtherMaterial;
    gCEffectModule * pModule = gCEffectModule::GetInstance();
    gCEffectSystem * pSystem = pModule ? pModule->GetSystem() : nullptr;
    eCEntity *       pEntity = a_pOwner ? a_pOwner->GetEntity() : nullptr;
    if (!pSystem)
        return nullptr;
    bCString strName = strBase;
    strName += pcSuffix;
    if (void * pHandle = pSystem->StartEffect(strName, pEntity, nullptr, &matOffset, TSFalse))
        return pHandle;
    strName = strBase;
    strName += "_01";
    return pSystem->StartEffect(strName, pEntity, nullptr, &matOffset, TSFalse);
}

TSBool gCCombatMoveParade::IsInParadeAngle(bCVector const & a_vecForward, bCVector const & a_vecTowardsAttacker) const
{
    bCVector vecForward = a_vecForward;
    bCVector vecTowards = a_vecTowardsAttacker;
    vecForward.SetY(0.0f);
    vecTowards.SetY(0.0f);
    vecForward.Normalize();
    vecTowards.Normalize();
    TSF32 const fDot = std::clamp(vecForward.GetDotProduct(vecTowards), -1.0f, 1.0f);
    return std::acos(fDot) <= m_fParadeAngle;
}
