/*
 * Shows one quick slot from the inventory of the entity in m_Character and turns drags from and
 * onto it into script calls. A paint message first runs OnPopulate, which finds the stack bound to
 * the slot's number and sets text and picture, and then goes to the base class. The paint
 * overrides ask LooksEmpty whether that content is drawn at all. Drags and tooltips share one
 * payload builder, drops one script caller. This code never edits the inventory itself; binding
 * and unbinding are left to scripts. Slot numbers passed around count from 0.
 */
#include "game/hud/controls/ts_quickpicbox2.h"

#include <cstdio>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/hud/ts_basedropdata.h"
#include "game/hud/ts_hudrecords.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"

namespace
{
    constexpr TSU32 s_u32QuickSlotPaint      = 15;
    constexpr TSU32 s_u32QuickSlotNoTarget   = 0x8000FFFF;
    constexpr TSU32 s_u32QuickSlotOpaque     = 0xFFFFFFFF;
    constexpr TSU32 s_u32QuickSlotEffectNone = 0;
    constexpr TSU32 s_u32QuickSlotEffectMove = 2;

    // Formats both stack amounts and slot numbers. The longest 32-bit value, "-2147483648", takes
    // 11 characters and a terminator, so the 16-byte buffer cannot cut a number short.
    bCUnicodeString QuickSlotNumberText(TSI32 a_iValue)
    {
        char acText[16];
        std::snprintf(acText, sizeof(acText), "%d", a_iValue);
        return bCUnicodeString(acText);
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCQuickPicbox2, eCGuiPictureBox2)
{
    // The slots' own view and page modes start at values they offer.
    bTPropertyContainer<gESlotViewMode>::SetDefault(static_cast<gESlotViewMode>(gEViewMode_Icon));
    bTPropertyContainer<gESlotPageMode>::SetDefault(static_cast<gESlotPageMode>(gEPageMode_UserMin));
    TS_PROPERTY_MEMBER(gCQuickPicbox2, m_Character, "Character", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuickPicbox2, m_OnDragEnter, "OnDragEnter", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuickPicbox2, m_OnDrop, "OnDrop", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuickPicbox2, m_bHideEmpty, "HideEmpty", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuickPicbox2, m_ImgEmpty, "ImgEmpty", "Images", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuickPicbox2, m_enuQuickSlot, "QuickSlot", "UserConfig", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEQuickSlot_1", gEQuickSlot_1)
        .AddEnumValue("gEQuickSlot_2", gEQuickSlot_2)
        .AddEnumValue("gEQuickSlot_3", gEQuickSlot_3)
        .AddEnumValue("gEQuickSlot_4", gEQuickSlot_4)
        .AddEnumValue("gEQuickSlot_5", gEQuickSlot_5)
        .AddEnumValue("gEQuickSlot_6", gEQuickSlot_6)
        .AddEnumValue("gEQuickSlot_7", gEQuickSlot_7)
        .AddEnumValue("gEQuickSlot_8", gEQuickSlot_8)
        .AddEnumValue("gEQuickSlot_9", gEQuickSlot_9)
        .AddEnumValue("gEQuickSlot_10", gEQuickSlot_10);
    TS_PROPERTY_MEMBER(gCQuickPicbox2, m_enuViewMode, "ViewMode", "UserConfig", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEViewMode_Value", gEViewMode_Value)
        .AddEnumValue("gEViewMode_Icon", gEViewMode_Icon)
        .AddEnumValue("gEViewMode_IconValue", gEViewMode_IconValue)
        .AddEnumValue("gEViewMode_Hold", gEViewMode_Hold);
    TS_PROPERTY_MEMBER(gCQuickPicbox2, m_enuVisibleMode, "VisibleMode", "UserConfig", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEPageMode_UserMin", gEPageMode_UserMin)
        .AddEnumValue("gEPageMode_UserSlots", gEPageMode_UserSlots)
        .AddEnumValue("gEPageMode_UserMax", gEPageMode_UserMax);
}

gCQuickPicbox2::gCQuickPicbox2()
{
    m_Character.SetEntity(bCString("PC_Hero"));
    m_enuQuickSlot = gEQuickSlot_3;
}

gCQuickPicbox2::~gCQuickPicbox2() = default;

bEResult gCQuickPicbox2::PostInitializeProperties()
{
    // Sets the constructor's entity and slot again, so both hold these values whatever was
    // assigned in between. The base class runs last and its result is the one returned.
    m_Character.SetEntity(bCString("PC_Hero"));
    m_bHideEmpty   = TSFalse;
    m_enuQuickSlot = gEQuickSlot_3;
    SetViewMode(gEViewMode_Icon);
    SetVisibleMode(gEPageMode_UserMin);
    return eCGuiPictureBox2::PostInitializeProperties();
}

void gCQuickPicbox2::SetQuickSlot(bTPropertyContainer<gEQuickSlot> const & a_enuSlot)
{
    // The assignment has to stand between the two notifications: the exit handler builds its text
    // from m_enuQuickSlot and would show the old number if it were told first.
    NotifyPropertyValueChangedEnterEx("QuickSlot", TSFalse);
    m_enuQuickSlot = a_enuSlot;
    NotifyPropertyValueChangedExitEx("QuickSlot", TSFalse);
}

TSI32 gCQuickPicbox2::SlotNumber() const
{
    // The inner cast takes the enum out of its property container, the outer one makes it a number
    // from 0 (gEQuickSlot_1) to 9 (gEQuickSlot_10). The same number serves as hot key in the
    // inventory lookups and as slot in the script records.
    return static_cast<TSI32>(static_cast<gEQuickSlot>(m_enuQuickSlot));
}

TSBool gCQuickPicbox2::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // The name may be null and is compared without regard to case. With gEQuickSlot_3 the slot
    // number is 2 and the text becomes "3". The base class is told of every change, this one
    // included.
    if (a_pcName && bCString(a_pcName).CompareNoCase(bCString("QuickSlot")) == 0)
        SetText(QuickSlotNumberText(SlotNumber() + 1));
    return eCGuiPictureBox2::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TSBool gCQuickPicbox2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID != gEHudMessage_PageModeSwap)
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    TSI32 const iMode    = static_cast<TSI32>(a_iParamA);
    TSI32 const iVisible = static_cast<TSI32>(GetVisibleMode());
    // The separate test for gEPageMode_None keeps the slot visible in that mode even when its
    // threshold is higher; the comparison alone would hide it.
    SetVisible(iMode == gEPageMode_None || iMode >= iVisible);
    return TSFalse;
}

gCInventory_PS * gCQuickPicbox2::Inventory(eCEntity *& a_pEntity) const
{
    // The entity is handed out even when it has no inventory, so a caller can get a null result
    // together with a valid entity. Callers must test the returned inventory before using it.
    a_pEntity = m_Character.GetEntity();
    return a_pEntity ? static_cast<gCInventory_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Inventory)) : nullptr;
}

TSI32 gCQuickPicbox2::BoundStackIndex(eCEntity *& a_pEntity) const
{
    gCInventory_PS const * pInventory = Inventory(a_pEntity);
    return pInventory ? pInventory->FindStackIndexByHotKey(SlotNumber()) : -1;
}

TSBool gCQuickPicbox2::LooksEmpty() const
{
    // The order of the tests matters. With HideEmpty off the slot never counts as empty, and while
    // the inventory page is open it does not either, whatever it holds. Only after that does a
    // missing entity or inventory make it empty.
    if (!m_bHideEmpty)
        return TSFalse;
    gCHudSystem2 const * pHud = gCHudSystem2::GetInstance();
    if (pHud && pHud->IsVisible(gEHudPage_Inventory))
        return TSFalse;
    eCEntity *       pEntity    = nullptr;
    gCInventory_PS * pInventory = Inventory(pEntity);
    if (!pInventory)
        return TSTrue;
    TSI32 const iSlot = SlotNumber();
    // The first two slots are judged by equipment, and either item is enough: a shield without a
    // melee weapon fills slot 1, ammunition without a ranged weapon fills slot 2. The remaining
    // slots depend on a stack with their hot key.
    if (iSlot == gEQuickSlot_1)
        return !pInventory->FindStack(gEEquipSlot_MeleeWeapon) && !pInventory->FindStack(gEEquipSlot_MeleeShield);
    if (iSlot == gEQuickSlot_2)
        return !pInventory->FindStack(gEEquipSlot_RangedWeapon) && !pInventory->FindStack(gEEquipSlot_RangedAmmo);
    return pInventory->FindStackIndexByHotKey(iSlot) == -1;
}

void gCQuickPicbox2::OnPopulate()
{
    TSI32 const iView = static_cast<TSI32>(GetViewMode());
    // In hold view the control is only a marker: the overlay goes on when the script names this
    // slot, and text and picture are left as they are. The fallback of -1 can match no slot, since
    // slot numbers start at 0.
    if (iView == gEViewMode_Hold)
    {
        // Without the script no slot is held.
        eCScriptProxyScript const Held(bCString("GetCurrentHoldQuickSlot"));
        std::intptr_t const       iHeld = Held.IsScriptValid() ? Held.CallScript(nullptr, nullptr, 0) : -1;
        SetOverlayMode(iHeld == SlotNumber() ? eEOverlayMode_Picture : eEOverlayMode_Disabled);
        return;
    }
    bCUnicodeString          strText;
    bCString                 strPicture;
    eCEntity *               pEntity    = nullptr;
    gCInventory_PS *         pInventory = Inventory(pEntity);
    gCInventoryStack const * pStack =
        pInventory ? pInventory->GetStack(pInventory->FindStackIndexByHotKey(SlotNumber())) : nullptr;
    // Without a stack both strings stay empty, and the setters at the end then wipe whatever an
    // earlier stack left on the control.
    if (pStack)
    {
        TSBool const bValue = iView == gEViewMode_Value || iView == gEViewMode_IconValue;
        TSBool const bIcon  = iView == gEViewMode_Icon || iView == gEViewMode_IconValue;
        // A single item shows no number; a stack of 5 shows "5" in the value and icon-value views.
        if (bValue && pStack->GetAmount() > 1)
            strText = QuickSlotNumberText(pStack->GetAmount());
        // The item is fetched only for views with an icon, so a null here means either no icon
        // wanted or no item on the stack. The picture name stays empty in both cases.
        gCItem_PS const * pItem = bIcon ? pStack->GetItemComponent() : nullptr;
        if (pItem)
            strPicture = pItem->GetIconImage().GetName();
    }
    SetText(strText);
    SetImgPicture(strPicture);
}

LRESULT gCQuickPicbox2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // Populating must come before the base class handles the message, or the paint would show the
    // contents of the previous one.
    if (a_u32Message == s_u32QuickSlotPaint)
        OnPopulate();
    return eCGuiPictureBox2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}

IRKGuiDataObject2 * gCQuickPicbox2::MakePayload(TSBool a_bOnlyBound)
{
    eCEntity *  pEntity = nullptr;
    TSI32 const iStack  = BoundStackIndex(pEntity);
    // Tooltips ask for bound stacks only and get null for an empty slot. Drags do not, so dragging
    // an empty slot yields a payload with index -1, which OnDragResult recognises and ignores.
    if (a_bOnlyBound && iStack < 0)
        return nullptr;
    gCBaseDropData * pData = gCBaseDropData::Spawn(iStack, this, eCEntityProxy(pEntity));
    return pData ? static_cast<IRKGuiDataObject2 *>(pData) : nullptr;
}

IRKGuiDataObject2 * gCQuickPicbox2::CreateDragData()
{
    return MakePayload(TSFalse);
}

IRKGuiDataObject2 * gCQuickPicbox2::CreateToolTipData()
{
    return MakePayload(TSTrue);
}

std::intptr_t gCQuickPicbox2::CallDropScript(eCScriptProxyScript const & a_Script, IRKGuiDataObject2 * a_pData,
                                             TSBool & a_bValid)
{
    // The flag tells the caller whether the data was a stack payload at all. The return value
    // cannot, because 0 stands for a foreign payload, a missing script and a script that answered
    // 0 alike.
    a_bValid               = TSFalse;
    gCBaseDropData * pData = gCBaseDropData::FromDataObject(a_pData);
    if (!pData)
        return 0;
    a_bValid = TSTrue;
    if (!a_Script.IsScriptValid())
        return 0;
    // Stack 7 dropped on gEQuickSlot_3 gives {7, 2}. The script receives the address of this local
    // record, which is valid only for the duration of the call.
    gSStackSlotArg Record{pData->GetStackIndex(), SlotNumber()};
    return a_Script.CallScript(m_Character.GetEntity(), pData->GetStackOwner().GetEntity(),
                               reinterpret_cast<std::intptr_t>(&Record));
}

TSBool gCQuickPicbox2::OnDragEnter(IRKGuiDataObject2 * a_pData, TSU32, tagPOINT, TSU32 * a_pEffect)
{
    // Cleared first, so that a foreign payload, a missing script or a refusal all leave "no
    // effect" behind. The return value says only that the payload is a stack; the script's consent
    // shows in the effect.
    if (a_pEffect)
        *a_pEffect = s_u32QuickSlotEffectNone;
    TSBool              bPayload = TSFalse;
    std::intptr_t const iResult  = CallDropScript(m_OnDragEnter, a_pData, bPayload);
    if (!bPayload)
        return TSFalse;
    if (iResult > 0 && a_pEffect)
        *a_pEffect = s_u32QuickSlotEffectMove;
    return TSTrue;
}

TSBool gCQuickPicbox2::OnDrop(IRKGuiDataObject2 * a_pData, TSU32, tagPOINT, TSU32 *)
{
    TSBool              bPayload = TSFalse;
    std::intptr_t const iResult  = CallDropScript(m_OnDrop, a_pData, bPayload);
    // Unlike OnDragEnter, a drop is reported as taken only when the script answers with more than
    // 0.
    return bPayload && m_OnDrop.IsScriptValid() && iResult > 0;
}

void gCQuickPicbox2::OnDragResult(IRKGuiDataObject2 * a_pData, TSU32 a_u32Effect)
{
    gCBaseDropData * pData = gCBaseDropData::FromDataObject(a_pData);
    if (!pData || a_u32Effect != s_u32QuickSlotNoTarget || pData->GetStackIndex() < 0)
        return;
    // Slot -1 in the record means no slot: stack 7 is sent as {7, -1}. The earlier tests let only
    // a stack with a real index through, and only when the drag found no target.
    gSStackSlotArg Record{pData->GetStackIndex(), -1};
    eCScriptProxyScript(bCString("OnPlayerAssignStackKey"))
        .CallScript(m_Character.GetEntity(), nullptr, reinterpret_cast<std::intptr_t>(&Record));
}

void gCQuickPicbox2::OnPaintBackground(eCGuiDevice2 * a_pDevice, eCDeferredGuiBitmap2 * a_pBitmap,
                                       bCRect const & a_Rect, TSI32 a_iStyle)
{
    // The placeholder replaces the base background completely. Without a placeholder image an
    // empty slot still gets the normal background, while its picture and text stay suppressed.
    if (LooksEmpty() && m_ImgEmpty.GetBitmap())
    {
        a_pDevice->DrawImage(static_cast<IRKGuiBitmap2 *>(m_ImgEmpty.GetBitmap()), a_Rect, s_u32QuickSlotOpaque,
                             static_cast<TSU32>(a_iStyle));
        return;
    }
    eCGuiPictureBox2::OnPaintBackground(a_pDevice, a_pBitmap, a_Rect, a_iStyle);
}

void gCQuickPicbox2::OnPaintPicture(eCGuiDevice2 * a_pDevice, eCDeferredGuiBitmap2 * a_pBitmap, bCRect const & a_Rect,
                                    TSI32 a_iStyle)
{
    if (!LooksEmpty())
        eCGuiPictureBox2::OnPaintPicture(a_pDevice, a_pBitmap, a_Rect, a_iStyle);
}

void gCQuickPicbox2::OnPaintText(eCGuiDevice2 * a_pDevice, bCUnicodeString & a_strText, bCRect const & a_Rect,
                                 TSI32 a_iFormat)
{
    if (!LooksEmpty())
        eCGuiPictureBox2::OnPaintText(a_pDevice, a_strText, a_Rect, a_iFormat);
}
