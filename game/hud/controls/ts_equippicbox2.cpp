/*
 * Shows one equipment slot of a character as a picture, a count or a damage number, and takes part
 * in drag and drop. The control keeps no stack of its own: paint messages pass through
 * IsHiddenForPaint and OnPopulate, which look the stack up again through Inventory. Outgoing drags
 * and tooltips share MakePayload, while incoming drags share CallDropScript, where the configured
 * scripts give the answer. The one inventory change made directly here is the unequip in
 * OnDragResult.
 */
#include "game/hud/controls/ts_equippicbox2.h"

#include <cstdio>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/combat/ts_damage_ps.h"
#include "game/hud/ts_basedropdata.h"
#include "game/hud/ts_hudrecords.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"

namespace
{
    constexpr TSU32 s_u32EquipSlotPaint      = 15;
    constexpr TSU32 s_u32EquipSlotNoTarget   = 0x8000FFFF;
    constexpr TSU32 s_u32EquipSlotEffectNone = 0;
    constexpr TSU32 s_u32EquipSlotEffectMove = 2;

    bCUnicodeString EquipSlotNumberText(TSI32 a_iValue)
    {
        // The longest value, -2147483648, takes 11 characters and the terminator, so 16 are
        // enough.
        char acText[16];
        std::snprintf(acText, sizeof(acText), "%d", a_iValue);
        return bCUnicodeString(acText);
    }

    // The damage of a stack whose template has both an item and a damage
    // component; false otherwise.
    TSBool EquipSlotDamage(gCInventoryStack const * a_pStack, TSI32 & a_iDamage)
    {
        // A null stack is accepted, so the result of FindStack can be passed in untested. On
        // failure a_iDamage is not written; callers set it to 0 beforehand.
        eCTemplateEntity * pTemplate = a_pStack ? a_pStack->GetTemplate().GetEntity() : nullptr;
        if (!pTemplate || !pTemplate->GetPropertySet(eEPropertySetType_Item))
            return TSFalse;
        auto const * pDamage = static_cast<gCDamage_PS const *>(pTemplate->GetPropertySet(eEPropertySetType_Damage));
        if (!pDamage)
            return TSFalse;
        a_iDamage = pDamage->GetDamageAmount();
        return TSTrue;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCEquipPicbox2, eCGuiPictureBox2)
{
    // The slots' own equip slots and modes start at values they offer.
    bTPropertyContainer<gESlotEquipSlot>::SetDefault(static_cast<gESlotEquipSlot>(gEEquipSlot_MeleeWeapon));
    bTPropertyContainer<gESlotViewMode>::SetDefault(static_cast<gESlotViewMode>(gEViewMode_Icon));
    bTPropertyContainer<gESlotPageMode>::SetDefault(static_cast<gESlotPageMode>(gEPageMode_UserMin));
    TS_PROPERTY_MEMBER(gCEquipPicbox2, m_Character, "Character", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEquipPicbox2, m_OnDragEnter, "OnDragEnter", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEquipPicbox2, m_OnDrop, "OnDrop", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEquipPicbox2, m_bHideEmpty, "HideEmpty", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEquipPicbox2, m_enuEquipSlot, "EquipSlot", "UserConfig", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEEquipSlot_MeleeWeapon", gEEquipSlot_MeleeWeapon)
        .AddEnumValue("gEEquipSlot_MeleeShield", gEEquipSlot_MeleeShield)
        .AddEnumValue("gEEquipSlot_RangedWeapon", gEEquipSlot_RangedWeapon)
        .AddEnumValue("gEEquipSlot_RangedAmmo", gEEquipSlot_RangedAmmo)
        .AddEnumValue("gEEquipSlot_Amulet", gEEquipSlot_Amulet)
        .AddEnumValue("gEEquipSlot_Ring1", gEEquipSlot_Ring1)
        .AddEnumValue("gEEquipSlot_Ring2", gEEquipSlot_Ring2)
        .AddEnumValue("gEEquipSlot_Armor", gEEquipSlot_Armor)
        .AddEnumValue("gEEquipSlot_Helmet", gEEquipSlot_Helmet);
    TS_PROPERTY_MEMBER(gCEquipPicbox2, m_enuViewMode, "ViewMode", "UserConfig", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEViewMode_Value", gEViewMode_Value)
        .AddEnumValue("gEViewMode_Icon", gEViewMode_Icon)
        .AddEnumValue("gEViewMode_IconValue", gEViewMode_IconValue)
        .AddEnumValue("gEViewMode_Damage", gEViewMode_Damage);
    TS_PROPERTY_MEMBER(gCEquipPicbox2, m_enuVisibleMode, "VisibleMode", "UserConfig", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEPageMode_UserMin", gEPageMode_UserMin)
        .AddEnumValue("gEPageMode_UserSlots", gEPageMode_UserSlots)
        .AddEnumValue("gEPageMode_UserMax", gEPageMode_UserMax);
}

gCEquipPicbox2::gCEquipPicbox2()
{
    m_Character.SetEntity(bCString("PC_Hero"));
}

gCEquipPicbox2::~gCEquipPicbox2() = default;

bEResult gCEquipPicbox2::PostInitializeProperties()
{
    m_Character.SetEntity(bCString("PC_Hero"));
    m_bHideEmpty = TSFalse;
    SetEquipSlot(gEEquipSlot_MeleeWeapon);
    SetViewMode(gEViewMode_Icon);
    SetVisibleMode(gEPageMode_UserMin);
    return eCGuiPictureBox2::PostInitializeProperties();
}

TSBool gCEquipPicbox2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID != gEHudMessage_PageModeSwap)
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    TSI32 const iMode = static_cast<TSI32>(a_iParamA);
    // Modes are compared as numbers, so their order matters: a slot with visible mode 2 is hidden
    // in mode 1 and shown in modes 2 and 3. gEPageMode_None shows the slot whatever its own mode.
    SetVisible(iMode == gEPageMode_None || iMode >= static_cast<TSI32>(GetVisibleMode()));
    return TSFalse;
}

// Hands back the entity as well as its inventory, because MakePayload needs the owner even when no
// stack is found. Either may be null, and the entity is looked up on each call.
gCInventory_PS * gCEquipPicbox2::Inventory(eCEntity *& a_pEntity) const
{
    a_pEntity = m_Character.GetEntity();
    return a_pEntity ? static_cast<gCInventory_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Inventory)) : nullptr;
}

TSI32 gCEquipPicbox2::EquippedStackIndex(eCEntity *& a_pEntity) const
{
    gCInventory_PS const * pInventory = Inventory(a_pEntity);
    // Without an inventory the answer is -1, which callers treat like an empty slot by testing for
    // an index below 0.
    return pInventory ? pInventory->FindStackIndex(GetEquipSlot()) : -1;
}

void gCEquipPicbox2::OnPopulate()
{
    TSI32 const              iView = static_cast<TSI32>(GetViewMode());
    // The damage view starts from 0, so an empty slot or an item without a damage component still
    // shows a number; the other views start blank.
    bCUnicodeString          strText(iView == gEViewMode_Damage ? "0" : "");
    bCString                 strPicture;
    eCEntity *               pEntity    = nullptr;
    gCInventory_PS *         pInventory = Inventory(pEntity);
    gCInventoryStack const * pStack     = pInventory ? pInventory->FindStack(GetEquipSlot()) : nullptr;
    if (pStack)
    {
        // A stack of 20 shows its number, a single item shows none.
        if ((iView == gEViewMode_Value || iView == gEViewMode_IconValue) && pStack->GetAmount() > 1)
            strText = EquipSlotNumberText(pStack->GetAmount());
        if (iView == gEViewMode_Icon || iView == gEViewMode_IconValue)
            if (gCItem_PS const * pItem = pStack->GetItemComponent())
                strPicture = pItem->GetIconImage().GetName();
        TSI32 iDamage = 0;
        if (iView == gEViewMode_Damage && EquipSlotDamage(pStack, iDamage))
        {
            TSI32 iAmmo = 0;
            // Ammunition counts only for the ranged weapon slot: a weapon of 40 with ammunition of
            // 15 shows 55, and with an empty ammunition slot it shows 40.
            if (GetEquipSlot() == gEEquipSlot_RangedWeapon &&
                EquipSlotDamage(pInventory->FindStack(gEEquipSlot_RangedAmmo), iAmmo))
                iDamage += iAmmo;
            strText = EquipSlotNumberText(iDamage);
        }
    }
    // Both are set on every call, even when blank, so that the number or picture of an item no
    // longer in the slot does not remain.
    SetText(strText);
    SetImgPicture(strPicture);
}

TSBool gCEquipPicbox2::IsHiddenForPaint() const
{
    if (!m_bHideEmpty)
        return TSFalse;
    gCHudSystem2 const * pHud = gCHudSystem2::GetInstance();
    // While the inventory page is visible, empty slots are painted in spite of HideEmpty.
    if (pHud && pHud->IsVisible(gEHudPage_Inventory))
        return TSFalse;
    eCEntity *       pEntity    = nullptr;
    gCInventory_PS * pInventory = Inventory(pEntity);
    if (!pInventory)
        return TSTrue;
    TSI32 const  iView       = static_cast<TSI32>(GetViewMode());
    // The damage view is left out, so with an inventory present it is painted even for an empty
    // slot and shows its 0. Without an inventory the check above has already hidden every view.
    TSBool const bStackViews = iView == gEViewMode_Value || iView == gEViewMode_Icon || iView == gEViewMode_IconValue;
    return bStackViews && pInventory->FindStackIndex(GetEquipSlot()) < 0;
}

LRESULT gCEquipPicbox2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (a_u32Message == s_u32EquipSlotPaint)
    {
        // Returning before the base call leaves the slot unpainted. Otherwise the content is
        // refreshed first, so a change of equipment shows with the next paint and needs no message
        // of its own.
        if (IsHiddenForPaint())
            return 0;
        OnPopulate();
    }
    return eCGuiPictureBox2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}

IRKGuiDataObject2 * gCEquipPicbox2::MakePayload(TSBool a_bOnlyEquipped)
{
    eCEntity *  pEntity = nullptr;
    TSI32 const iStack  = EquippedStackIndex(pEntity);
    // A tooltip needs an equipped stack, but a drag from an empty slot still yields a payload,
    // with an index below 0.
    if (a_bOnlyEquipped && iStack < 0)
        return nullptr;
    gCBaseDropData * pData = gCBaseDropData::Spawn(iStack, this, eCEntityProxy(pEntity));
    return pData ? static_cast<IRKGuiDataObject2 *>(pData) : nullptr;
}

IRKGuiDataObject2 * gCEquipPicbox2::CreateDragData()
{
    return MakePayload(TSFalse);
}

IRKGuiDataObject2 * gCEquipPicbox2::CreateToolTipData()
{
    return MakePayload(TSTrue);
}

// Reports two things apart: a_bPayload says whether the data is of the kind this slot understands,
// and the return value is the script's answer. A known payload without a valid script gives 0,
// which both callers treat as a refusal.
std::intptr_t gCEquipPicbox2::CallDropScript(eCScriptProxyScript const & a_Script, IRKGuiDataObject2 * a_pData,
                                             TSBool & a_bPayload)
{
    a_bPayload             = TSFalse;
    gCBaseDropData * pData = gCBaseDropData::FromDataObject(a_pData);
    if (!pData)
        return 0;
    a_bPayload = TSTrue;
    if (!a_Script.IsScriptValid())
        return 0;
    // The record lives on this call's stack and is passed by address, so a script may use it only
    // until it returns. It pairs the dragged stack's index with this slot.
    gSStackSlotArg Record{pData->GetStackIndex(), static_cast<TSI32>(GetEquipSlot())};
    // The slot's character and the stack's owner are passed separately because the stack may come
    // from another entity's inventory, and the index is meaningful only together with that owner.
    return a_Script.CallScript(m_Character.GetEntity(), pData->GetStackOwner().GetEntity(),
                               reinterpret_cast<std::intptr_t>(&Record));
}

TSBool gCEquipPicbox2::OnDragEnter(IRKGuiDataObject2 * a_pData, TSU32, tagPOINT, TSU32 * a_pEffect)
{
    // Set first, so that an unknown payload or a refusing script leaves no effect behind from an
    // earlier call.
    if (a_pEffect)
        *a_pEffect = s_u32EquipSlotEffectNone;
    TSBool              bPayload = TSFalse;
    std::intptr_t const iResult  = CallDropScript(m_OnDragEnter, a_pData, bPayload);
    if (!bPayload)
        return TSFalse;
    if (iResult > 0 && a_pEffect)
        *a_pEffect = s_u32EquipSlotEffectMove;
    // True means the payload was recognised, even if the script refused it; whether it may be
    // dropped is told by the effect alone.
    return TSTrue;
}

TSBool gCEquipPicbox2::OnDrop(IRKGuiDataObject2 * a_pData, TSU32, tagPOINT, TSU32 *)
{
    TSBool              bPayload = TSFalse;
    std::intptr_t const iResult  = CallDropScript(m_OnDrop, a_pData, bPayload);
    return bPayload && m_OnDrop.IsScriptValid() && iResult > 0;
}

void gCEquipPicbox2::OnDragResult(IRKGuiDataObject2 * a_pData, TSU32 a_u32Effect)
{
    // Only this one effect value takes the item off. A drag that ended with the move effect leaves
    // the slot untouched here, and so does a payload of another kind.
    if (!gCBaseDropData::FromDataObject(a_pData) || a_u32Effect != s_u32EquipSlotNoTarget)
        return;
    eCEntity *       pEntity    = nullptr;
    gCInventory_PS * pInventory = Inventory(pEntity);
    if (pInventory)
        pInventory->UnEquipStackFromSlot(GetEquipSlot());
}
